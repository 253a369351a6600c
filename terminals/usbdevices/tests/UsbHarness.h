#pragma once
// What the tests of PortalkUSB's library share: a fake USB root in the
// sandbox, a window that records the messages the workers send and post,
// a far end the test scripts itself (a socket node it reads and writes), a
// worker that runs a script on its thread, and the diagnostics log.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/UsbInstrument.h"
#include "platform/mfc/Afx.h"
#include "platform/os/Messages.h"
#include "platform/testing/Sandbox.h"
#include "platform/usb/FakeFarEnd.h"
#include "platform/usb/FakeRoot.h"
#include "platform/usb/UsbDevices.h"
#include "terminals/usbdevices/CommandThread.h"
#include "terminals/usbdevices/LinkConnection.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbtest {

// Every message it gets, in order, with the text of those that carry one.
class CRecordingWindow : public CWnd {
 public:
  struct SMessage {
    UINT message;
    WPARAM wParam;
    std::string text;
  };
  CRecordingWindow() { EXPECT_TRUE(CreateEx(0, nullptr, "PortalkUSB", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr)); }
  ~CRecordingWindow() override { DestroyWindow(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER) {
      const bool carriesText = message == usbDevices::WM_PROGRESS_TEXT || message == usbDevices::WM_ALL_STATES_DONE;
      std::lock_guard<std::mutex> lock(m_lock);
      m_messages.push_back({message, wParam, carriesText && lParam ? reinterpret_cast<const char*>(lParam) : ""});
      if (onMessage) onMessage(message, wParam, lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int Count(UINT message) {
    std::lock_guard<std::mutex> lock(m_lock);
    int n = 0;
    for (const SMessage& m : m_messages) n += m.message == message;
    return n;
  }
  std::vector<SMessage> Messages() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_messages;
  }
  // Pumps the test thread's messages until `done` holds or five real seconds pass.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      tw::os::PumpUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  std::function<void(UINT, WPARAM, LPARAM)> onMessage;

 private:
  std::mutex m_lock;
  std::vector<SMessage> m_messages;
};

// The sandbox's fake root for the test, and the diagnostics log at level 3.
class CUsbFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root = (tw::testing::SandboxDir() / "usb").string();
    tw::usb::SetUsbRoot(root);
    logPath = (tw::testing::SandboxDir() / "PortalkUSB_Log.txt").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  }
  void TearDown() override {
    TWUtility::CDiagnostics::Cleanup();
    tw::usb::SetUsbRoot("");
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  int LogCount(const std::string& text) {
    const std::string log = Log();
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  // A simulated instrument of `type` for this root, with a socket node, not started yet.
  std::unique_ptr<tw::instruments::CUsbInstrument> MakeUsbInstrument(const std::string& type, const std::string& serial,
                                                                     const std::string& recordPath = "") {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.identity.deviceType = type;
    options.identity.serialNumber = serial;
    options.line.recordPath = recordPath;
    tw::instruments::SUsbInstrumentOptions usb;
    usb.root = root;
    usb.socketNode = true;
    return std::make_unique<tw::instruments::CUsbInstrument>(options, usb);
  }
  // The same, started (a failed start fails the test).
  std::unique_ptr<tw::instruments::CUsbInstrument> StartUsbInstrument(const std::string& type, const std::string& serial,
                                                                      const std::string& recordPath = "") {
    auto instrument = MakeUsbInstrument(type, serial, recordPath);
    std::string error;
    EXPECT_TRUE(instrument->Start(&error)) << error;
    return instrument;
  }

  std::string root;
  std::string logPath;
};

// A device whose far end the test holds: a socket node the program
// connects to, where the test reads what it wrote and answers.
class CScriptedDevice : public tw::usb::CFakeUsbFarEnd {
 public:
  CScriptedDevice(const std::string& root, const std::string& serial)
      : CFakeUsbFarEnd(root, Device(serial), true) {
    EXPECT_TRUE(Plugged()) << Error();
  }
  int Connection() { return Descriptor(); }

 private:
  static tw::usb::SFakeUsbDevice Device(const std::string& serial) {
    tw::usb::SFakeUsbDevice device;
    device.vendorId = 0x1209;
    device.productId = 0x0001;
    device.serialNumber = serial;
    return device;
  }
};

// A worker that runs the test's script on its thread.
class CScriptedWorker : public usbDevices::CCommandThread {
 public:
  using CCommandThread::CCommandThread;
  std::function<void(CScriptedWorker&)> script;
  std::atomic<bool> done{false};

 protected:
  DWORD ThreadFunction() override {
    if (script) script(*this);
    done = true;
    return 0;
  }
};

// A connection over `link` with a windowless parser and a scripted worker,
// the reader telling `window`.
class CScriptedLink {
 public:
  CScriptedLink(const std::string& link, HWND window) {
    parser = new TWTerminal::CCommandParserXML;
    EXPECT_TRUE(connection.Open(link.c_str()));
    reader = new usbDevices::CUSBReadWriteParse(&connection.m_hDevice, &connection.m_hEventShutdown,
                                                &connection.m_hEventSignalParserDone, window);
    worker = new CScriptedWorker(&connection.m_hDevice, &connection.m_hEventShutdown,
                                 &connection.m_hEventSignalParserDone, parser, reader, nullptr, 0);
    connection.m_pReader = reader;  // the connection deletes both, started or not
    connection.m_pWorker = worker;
  }
  ~CScriptedLink() {
    connection.Cleanup();
    delete parser;
  }
  void Run(std::function<void(CScriptedWorker&)> script) {
    worker->script = std::move(script);
    EXPECT_TRUE(connection.Start(reader, worker, "Failed to start the scripted worker."));
  }
  bool WaitDone() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!worker->done && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return worker->done;
  }

  TWTerminal::CCommandParserXML* parser;
  usbDevices::CLinkConnection connection;
  usbDevices::CUSBReadWriteParse* reader;
  CScriptedWorker* worker;
};

}  // namespace usbtest
