// The reader and queue threads as a pair, without the windows: every byte
// the device sends reaches the controller's OnRxChar once and in order,
// whether it comes as a steady stream or a byte at a time, and the end tag
// is told once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "platform/os/Files.h"
#include "platform/os/Sync.h"
#include "platform/testing/Sandbox.h"
#include "platform/usb/FakeFarEnd.h"
#include "platform/usb/UsbDevices.h"
#include "terminals/portalkv2/portalkusb_terminal/Algorithm.h"
#include "terminals/portalkv2/portalkusb_terminal/USBCharQueueThread.h"
#include "terminals/portalkv2/portalkusb_terminal/USBReaderThread.h"

namespace {

const portalkUSB::CCommandLineInfoUSB& NoSwitches() {
  static const portalkUSB::CCommandLineInfoUSB commandLine;
  return commandLine;
}

// Keeps what the queue thread hands it.
class CRecordingController : public portalkUSB::CAlgorithm {
 public:
  CRecordingController() : CAlgorithm(NoSwitches()) {}
  void OnRxChar(char c) override {
    std::lock_guard<std::mutex> hold(m_lock);
    m_received.push_back(c);
  }
  std::string Received() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_received;
  }

 private:
  std::mutex m_lock;
  std::string m_received;
};

// The window the reader tells of the end tag.
class CTagWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == portalkUSB::WM_USB_EXECUTED) {
      m_tags.fetch_add(1);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::atomic<int> m_tags{0};
};

class ReceivePath : public ::testing::Test {
 protected:
  void SetUp() override {
    root = (tw::testing::SandboxDir() / "usb").string();
    tw::usb::SetUsbRoot(root);
    tw::usb::SFakeUsbDevice twl97;
    twl97.vendorId = 0x0403;
    twl97.productId = 0x9670;
    twl97.serialNumber = "0970000042";
    far = std::make_unique<tw::usb::CFakeUsbFarEnd>(root, twl97, true);
    ASSERT_TRUE(far->Plugged()) << far->Error();
    device = CreateFileA(far->Link().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    ASSERT_GE(far->Descriptor(), 0);
    stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override {
    if (stop) CloseHandle(stop);
    if (device != INVALID_HANDLE_VALUE) CloseHandle(device);
    far.reset();
    tw::usb::SetUsbRoot("");
  }
  // Until the controller has `count` bytes (ten real seconds at most).
  bool WaitForBytes(CRecordingController& controller, std::size_t count) {
    for (int i = 0; i < 10000 && controller.Received().size() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return controller.Received().size() >= count;
  }

  std::string root;
  std::unique_ptr<tw::usb::CFakeUsbFarEnd> far;
  HANDLE device = INVALID_HANDLE_VALUE;
  HANDLE stop = nullptr;
};

TEST_F(ReceivePath, AStreamOfEveryByteValueReachesTheControllerWholeAndInOrder) {
  std::string sent;
  for (int i = 0; i < 300000; ++i) sent.push_back(static_cast<char>((i * 7) % 256));
  CRecordingController controller;
  portalkUSB::CUSBCharQueue queue(4096);  // smaller than the stream: the reader waits for room
  portalkUSB::CUSBCharQueueThread queueThread(&queue, &controller);
  portalkUSB::CUSBReaderThread reader(&queue, &device, &stop, nullptr, queueThread.GetSemaphore());
  ASSERT_TRUE(queueThread.StartThread());
  ASSERT_TRUE(reader.StartThread());
  far->Send(sent);
  EXPECT_TRUE(WaitForBytes(controller, sent.size()));
  SetEvent(stop);
  queue.Close();
  reader.WaitForThread();
  queueThread.StopThread();
  EXPECT_TRUE(controller.Received() == sent);
}

TEST_F(ReceivePath, BytesSentOneAtATimeAreHandedOnAtOnceAndTheTagIsToldOnce) {
  CRecordingController controller;
  portalkUSB::CUSBCharQueue queue;
  CTagWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "tags", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
  portalkUSB::CUSBCharQueueThread queueThread(&queue, &controller);
  portalkUSB::CUSBReaderThread reader(&queue, &device, &stop, window.GetSafeHwnd(), queueThread.GetSemaphore());
  ASSERT_TRUE(queueThread.StartThread());
  ASSERT_TRUE(reader.StartThread());
  // The reader tells the window with SendMessage: this thread answers while it waits.
  const auto pumpUntil = [&](auto done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  // Each byte alone reaches the controller without waiting for the queue
  // thread's look every 100 ms: twenty of them, which would take about a
  // second so, take well under half of that.
  std::string sent;
  const auto start = std::chrono::steady_clock::now();
  for (char c : std::string("GetSD\r\nGetCD\r\nGetEC\r\n\x1B")) {
    sent.push_back(c);
    far->Send(std::string(1, c));
    ASSERT_TRUE(pumpUntil([&] { return controller.Received() == sent; }));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
  far->Send("abc<Executed/>");
  sent += "abc<Executed/>";
  ASSERT_TRUE(pumpUntil([&] { return window.m_tags.load() == 1 && controller.Received() == sent; }));
  SetEvent(stop);
  queue.Close();
  reader.WaitForThread();
  queueThread.StopThread();
  EXPECT_EQ(window.m_tags.load(), 1);
  window.DestroyWindow();
}

}  // namespace
