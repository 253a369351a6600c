/*
 * Runs the whole terminal program on the test's own thread, with its settings, log and USB devices
 * kept in the sandbox. A test calls Plug first and then StartOnDevice, which hands the device's
 * link to StartProgram as the command line. The program advances only while messages are pumped,
 * so tests wait with PumpUntil and then look at the window texts, the log or the device's far end.
 * TearDown closes the program before it lets go of the device and the USB root.
 */
#pragma once
// PortalkUSB_Terminal started in the test's own process as start-up starts
// it, on a fake device of a fake USB root whose far end the test holds.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "platform/usb/FakeFarEnd.h"
#include "platform/usb/UsbDevices.h"
#include "terminal/link/Application.h"
#include "terminal/link/PortalkEdit.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalkusb_terminal/Algorithm.h"
#include "terminals/portalkv2/portalkusb_terminal/CommandView.h"
#include "terminals/portalkv2/portalkusb_terminal/PortalkUSB_App.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbterminaltest {

using tw::mfc::TestDriver;

// The two ids reappear in the device's link as vid_0403&pid_9670, which the expected captions are
// built on.
inline tw::usb::SFakeUsbDevice Twl97(const std::string& serial) {
  tw::usb::SFakeUsbDevice device;
  device.vendorId = 0x0403;
  device.productId = 0x9670;
  device.serialNumber = serial;
  device.product = "TWL 97";
  return device;
}

// The app is a member, so one test can start it several times. Between two starts the test has to
// call Close, destroy the thread's windows and clear m_pMainWnd.
class UsbTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before anything is started, so that whatever the driver reports as unexpected fails the
    // test with its text.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    root = (tw::testing::SandboxDir() / "usb").string();
    tw::usb::SetUsbRoot(root);
    // The application and the settings file are chosen before the writes below, which name only a
    // key.
    TWTerminal::SetApplication(8);
    TWTerminal::SetIniFileName("PortalkV2.ini");
    logPath = (tw::testing::SandboxDir() / "PortalkUSBTerminal.log").string();
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, logPath.c_str());
    Write(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
  }
  void TearDown() override {
    Close();
    // Comes after Close, since the program still logs its shutdown while closing.
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
    MSG msg;
    // Messages left over are dropped without being dispatched, so that none reaches the next test
    // on this thread.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    device.reset();
    tw::usb::SetUsbRoot("");
  }

  // Returns void because the ASSERT macros need it; Plug returns a reference and uses EXPECT
  // instead.
  static void Write(int key, const char* text) { ASSERT_TRUE(TWTerminal::WriteStringToIniFile(key, text)); }
  // Replaces any device plugged before. The fixture owns it, so the reference holds until the next
  // Plug or TearDown.
  tw::usb::CFakeUsbFarEnd& Plug(const std::string& serial = "0970000042", bool socketNode = true) {
    device = std::make_unique<tw::usb::CFakeUsbFarEnd>(root, Twl97(serial), socketNode);
    EXPECT_TRUE(device->Plugged()) << device->Error();
    return *device;
  }
  // Start-up as the program runs it, then the chain of messages until the
  // controller stands and the main window shows; the command sets are those
  // in `programFolder` (by default those installed beside the programs).
  void StartProgram(std::vector<std::string> arguments, const std::string& programFolder = TW_BIN_DIR) {
    app.m_arguments = std::move(arguments);
    ASSERT_TRUE(app.InitInstance());
    // Set before the pumping below, in which the rest of start-up runs.
    app.SetProgramFolder(programFolder);
    ASSERT_TRUE(PumpUntil([&] { return Controller() && Controller()->GetTerminalWindow() && Frame()->IsWindowVisible(); }));
  }
  // Needs a device from Plug, whose link it reads; the switches in `more` follow the link.
  void StartOnDevice(const std::vector<std::string>& more = {}, const std::string& programFolder = TW_BIN_DIR) {
    std::vector<std::string> arguments = {"/SymbolicLink=" + device->Link()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    StartProgram(arguments, programFolder);
    ASSERT_TRUE(Controller()->IsConnected());
    ASSERT_GE(device->Descriptor(), 0);
  }
  static bool PumpUntil(const std::function<bool()>& done, int seconds = 20) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      TestDriver::PumpPending();
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // One more round, so that messages posted along with the awaited change are handled before the
    // test looks.
    TestDriver::PumpPending();
    return true;
  }
  void Close() {
    // SendMessage returns only when the close has been handled. Without a frame nothing happens,
    // so TearDown may call this after a test already has.
    if (PT95::CPortalk95MainFrm* frame = Frame()) frame->SendMessage(WM_CLOSE);
  }
  void Type(const std::string& text) {
    // The cast through unsigned char keeps a byte such as 0xE9 at 233 where char is signed,
    // instead of a huge WPARAM.
    for (char c : text)
      Controller()->SendMessage(TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)),
                                0);
  }
  PT95::CPortalk95MainFrm* Frame() { return PT95::GetMainFrame(); }
  // Null while there is no frame or its controller is not of this type; StartProgram relies on
  // that while it waits.
  portalkUSB::CAlgorithm* Controller() {
    return Frame() ? dynamic_cast<portalkUSB::CAlgorithm*>(Frame()->GetController()) : nullptr;
  }
  portalkUSB::CCommandView* View() {
    return Frame() ? dynamic_cast<portalkUSB::CCommandView*>(Frame()->GetCommandView()) : nullptr;
  }
  std::string TerminalCaption() {
    CString title;
    Frame()->GetSerialPortFrame()->GetWindowText(title);
    return title.str();
  }
  std::string Status(int pane = 0) { return Frame()->GetStatusPaneText(pane).str(); }
  std::string TerminalText() {
    // A longer text is cut at 65535 characters, which leaves room for the closing zero.
    char text[65536] = {};
    ::GetWindowText(Controller()->GetTerminalWindow(), text, sizeof text);
    return text;
  }
  // Whether the menu command is enabled, as the frame's menu asks.
  bool Enabled(UINT command) {
    CCmdUI ui;
    ui.m_nID = command;
    // Both must hold: a handler took the update request, and it left the item enabled. A command
    // without a handler counts as disabled.
    return Frame()->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &ui, nullptr) && ui.m_bEnabled;
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  TestDriver driver;
  portalkUSB::CPortalkUSB_App app;
  std::string root;
  std::string logPath;
  // Null until Plug is called.
  std::unique_ptr<tw::usb::CFakeUsbFarEnd> device;
};

}  // namespace usbterminaltest
