// The simulated USB instruments, through the USB layer as PortalkUSB opens
// them: found in a fake root by their identifiers, opened by their symbolic
// link, unplugged and plugged in again.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/UsbInstrument.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/Sync.h"
#include "platform/testing/Sandbox.h"
#include "platform/usb/UsbDevice.h"
#include "platform/usb/UsbDevices.h"

namespace {

using namespace tw::instruments;

// Opens the device for overlapped I/O, so each read and write on the handle needs an OVERLAPPED.
// The caller checks for INVALID_HANDLE_VALUE and closes the handle.
HANDLE OpenDevice(const std::string& link) {
  return CreateFileA(link.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE device, const std::string& text) {
  OVERLAPPED at{};
  tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  at.hEvent = event.Get();
  DWORD count = 0;
  // A pending write is not a failure: GetOverlappedResult then blocks until it is done, which
  // keeps `at` and the text alive for as long as the write uses them.
  if (!WriteFile(device, text.data(), static_cast<DWORD>(text.size()), &count, &at)) {
    if (GetLastError() != ERROR_IO_PENDING || !GetOverlappedResult(device, &at, &count, TRUE)) return false;
  }
  return count == text.size();
}

// Reads a byte at a time until `tail` has come; false when a read fails (the
// reason in *error) or five real seconds pass.
bool ReadUntil(HANDLE device, const std::string& tail, std::string* got, DWORD* error = nullptr) {
  // One OVERLAPPED and one manual-reset event serve all the reads, which works because a new read
  // starts only after the last one has finished.
  OVERLAPPED at{};
  tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  at.hEvent = event.Get();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Bytes are appended to *got and the tail is tested before reading. A string that still ends in
  // `tail` from an earlier reply therefore returns true without a read, so callers must clear it
  // first. Reading single bytes leaves whatever follows the tail for the next call.
  while (got->size() < tail.size() || got->compare(got->size() - tail.size(), tail.size(), tail) != 0) {
    char byte;
    DWORD count = 0;
    if (!ReadFile(device, &byte, 1, &count, &at)) {
      if (GetLastError() != ERROR_IO_PENDING) {
        if (error) *error = GetLastError();
        return false;
      }
      // Waits in slices of 10 ms so that the deadline is looked at while the device stays silent.
      // Giving up here leaves *error untouched, which lets a caller who set it to 0 tell a timeout
      // from a failed read.
      while (WaitForSingleObject(at.hEvent, 10) == WAIT_TIMEOUT)
        if (std::chrono::steady_clock::now() > giveUp) {
          CancelIo(device);
          return false;
        }
      // The event is already signalled, so there is no need to wait. A read that was pending when
      // the device went away reports its error here.
      if (!GetOverlappedResult(device, &at, &count, FALSE)) {
        if (error) *error = GetLastError();
        return false;
      }
    }
    got->push_back(byte);
  }
  return true;
}

// Gives each test a USB root in its sandbox. Tests plug instruments into it, list it by path and
// open devices by link.
class UsbInstrumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = (tw::testing::SandboxDir() / "usb").string();
    // A symbolic link does not name the root, so OpenDevice depends on this setting, while
    // ListUsbDevices is handed the root directly.
    tw::usb::SetUsbRoot(root);
  }
  void TearDown() override { tw::usb::SetUsbRoot(""); }

  // Starts an instrument on a socket or a pty node and hands it to the caller, who owns it. A
  // failed start is recorded with EXPECT_TRUE, since ASSERT_TRUE cannot be used in a function that
  // returns a value; the instrument is returned even then.
  std::unique_ptr<CUsbInstrument> Plug(const std::string& deviceType, const std::string& serial, bool socketNode) {
    SSimulatedInstrumentOptions options;
    options.identity.deviceType = deviceType;
    options.identity.serialNumber = serial;
    SUsbInstrumentOptions usb;
    usb.root = root;
    usb.socketNode = socketNode;
    auto instrument = std::make_unique<CUsbInstrument>(options, usb);
    std::string error;
    EXPECT_TRUE(instrument->Start(&error)) << error;
    return instrument;
  }

  std::string root;
};

TEST_F(UsbInstrumentTest, FoundByItsIdentifiersAndAnsweredWithTheExecutedTag) {
  for (const bool socketNode : {false, true}) {
    SCOPED_TRACE(socketNode ? "socket node" : "pty node");
    auto twl97 = Plug("TWL97", "0971234567", socketNode);
    auto twl83 = Plug("TWL83plus", "0831234", socketNode);
    const std::vector<tw::usb::SUsbDevice> listed = tw::usb::ListUsbDevices(root);
    // The instruments of the first pass are destroyed with its scope, so a count of two in the
    // second pass also shows that they left the root.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].symbolicLink, twl97->SymbolicLink());
    EXPECT_NE(listed[0].symbolicLink.find("vid_0403&pid_9670#0971234567#"), std::string::npos);
    EXPECT_EQ(listed[0].product, "TWL 97");
    EXPECT_NE(listed[1].symbolicLink.find("vid_1209&pid_0001#0831234#"), std::string::npos);

    HANDLE device = OpenDevice(twl97->SymbolicLink());
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
    ASSERT_TRUE(WriteAll(device, "GetHD\r\n"));
    std::string reply;
    ASSERT_TRUE(ReadUntil(device, "<Executed/>", &reply)) << reply;
    EXPECT_EQ(reply.rfind("\r\n<HardwareData DeviceType='TWL97' SerialNumber='0971234567'>", 0), 0u) << reply;
    // Over USB the Executed tag ends a reply, and the serial prompt must not appear.
    EXPECT_EQ(reply.find("S>"), std::string::npos);
    CloseHandle(device);
    // Closed and opened again, the device answers the next program.
    device = OpenDevice(twl97->SymbolicLink());
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(WriteAll(device, "Stop\r\n"));
    // Without this, `reply` would still end in the Executed tag and ReadUntil would return at
    // once.
    reply.clear();
    EXPECT_TRUE(ReadUntil(device, "<Executed/>", &reply));
    CloseHandle(device);
  }
}

TEST_F(UsbInstrumentTest, UnpluggedItsReadFailsAndPluggedInAgainItIsTheSameDevice) {
  for (const bool socketNode : {false, true}) {
    SCOPED_TRACE(socketNode ? "socket node" : "pty node");
    auto instrument = Plug("TWL97", "0970000042", socketNode);
    const std::string link = instrument->SymbolicLink();
    const std::string node = tw::usb::ListUsbDevices(root).at(0).node;
    HANDLE device = OpenDevice(link);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    // Unplugged while the handle is open, so that the next read has to report the loss.
    instrument->Unplug();
    EXPECT_TRUE(tw::usb::ListUsbDevices(root).empty());
    std::string nothing;
    DWORD error = 0;
    EXPECT_FALSE(ReadUntil(device, "<Executed/>", &nothing, &error));
    // A timeout would have left this at 0, so the value shows that the read itself failed.
    EXPECT_EQ(error, ERROR_DEVICE_NOT_CONNECTED);
    CloseHandle(device);
    EXPECT_EQ(OpenDevice(link), INVALID_HANDLE_VALUE);

    instrument->Replug();
    const std::vector<tw::usb::SUsbDevice> listed = tw::usb::ListUsbDevices(root);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].symbolicLink, link);
    EXPECT_EQ(listed[0].instanceId, "USB\\VID_0403&PID_9670\\1-1");
    // The old handle is closed and a new one opened: the link survives the replug, and the test
    // does not expect the handle to.
    device = OpenDevice(link);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(WriteAll(device, "GetSD\r\n"));
    std::string reply;
    // The longer tail also checks that the Executed tag directly follows the status data.
    EXPECT_TRUE(ReadUntil(device, "</StatusData>\r\n<Executed/>", &reply)) << reply;
    CloseHandle(device);
    instrument->Stop();
    EXPECT_TRUE(tw::usb::ListUsbDevices(root).empty());
  }
}

TEST_F(UsbInstrumentTest, AHangUpFaultPullsThePlugAtItsByte) {
  auto instrument = Plug("TWL83plus", "0831111", true);
  SFault fault;
  ASSERT_TRUE(ParseFault("hangup@20", &fault));
  // Set before the command is sent, so that the fault can act within the reply to GetHD.
  instrument->AddFault(fault);
  HANDLE device = OpenDevice(instrument->SymbolicLink());
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(WriteAll(device, "GetHD\r\n"));
  std::string reply;
  DWORD error = 0;
  EXPECT_FALSE(ReadUntil(device, "<Executed/>", &reply, &error));
  // Counted out: 2 for the line end, 13 for the tag's opening and name, 1 for the space and 4 for
  // "Devi".
  EXPECT_EQ(reply, "\r\n<HardwareData Devi");  // the 20 bytes before the plug was pulled
  EXPECT_EQ(error, ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_TRUE(tw::usb::ListUsbDevices(root).empty());
  CloseHandle(device);
}

// What PortalkUSB reads of a TWL 97 and a TWL 83plus, and the TWL 97's pages.
TEST_F(UsbInstrumentTest, LoggersAnswerWhatTheStateAndPagesNeed) {
  auto twl97 = Plug("TWL97", "0970000007", true);
  HANDLE device = OpenDevice(twl97->SymbolicLink());
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  // Captures `device` by reference, so once the variable is assigned the TWL 83plus's handle
  // further down, the same lambda talks to that logger.
  const auto ask = [&](const std::string& command) {
    std::string reply;
    EXPECT_TRUE(WriteAll(device, command + "\r\n"));
    EXPECT_TRUE(ReadUntil(device, "<Executed/>", &reply)) << command << ": " << reply;
    return reply;
  };
  const std::string status = ask("GetSD");
  // The figures hang together. A page of 512 bytes has a 20-byte header and 123 samples of 4
  // bytes. 1000 samples fill 9 pages, so 4000 + 9 x 20 = 4180 bytes are used, and 2097152 - 4180 =
  // 2092972 are free. SamplesFree counts whole unused pages: (4096 - 9) x 123 = 502701.
  for (const char* element :
       {"<DelayedStart>2000-01-01T00:00:00</DelayedStart>", "<EventSummary numEvents='3'/>",
        "<Battery>\r\n<Installed>2023-12-31T00:00:00</Installed>\r\n<Samples>1000</Samples>\r\n</Battery>",
        "<Bytes>4180</Bytes>", "<BytesFree>2092972</BytesFree>", "<Samples>1000</Samples>",
        "<SamplesFree>502701</SamplesFree>", "<SampleLength>4</SampleLength>",
        "<ADCRatio>\r\n<Ratio>10000.0</Ratio>\r\n</ADCRatio>"})
    EXPECT_NE(status.find(element), std::string::npos) << element << "\n" << status;
  EXPECT_NE(ask("GetCD").find("<Settings samplePeriod='60' syncMode='0'/>"), std::string::npos);
  const std::string calibration = ask("GetCC");
  EXPECT_NE(calibration.find("<CalDate>12-Mar-2013</CalDate>\r\n<A0>1.129148e-03</A0>"), std::string::npos);
  EXPECT_NE(ask("GetEC").find("<Event type='PowerOnReset' count='2'/>"), std::string::npos);
  // Compared whole, so anything left unread from the previous reply would show up in front.
  EXPECT_EQ(ask("SetFormat=1"), "\r\n<Executed/>");
  // Page 1 in binary: its header, then its first sample.
  const std::string page = ask("uploadData:512,512");
  const std::size_t data = page.find("<Data>") + 6;
  // When the tag is missing, npos + 6 wraps around to 5. Comparing with the same wrapped sum
  // catches that, as a real match gives at least 6.
  ASSERT_NE(data, std::string::npos + 6);
  // Reads four bytes as a little-endian number, highest byte first in the loop: 3C 00 00 00 gives
  // 60. The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended into the higher
  // bits.
  const auto word = [&](std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(page[data + at + static_cast<std::size_t>(i)]);
    return value;
  };
  EXPECT_EQ(word(0), 60u);                     // interval
  EXPECT_EQ(word(4), 1u);                      // logical page
  EXPECT_EQ(word(8), 123u);                    // first sample
  // 757382400 is 8766 days of 86400 seconds, that is 2024-01-01T00:00:00. Sample 123 comes 123 x
  // 60 = 7380 seconds later, at 02:03:00.
  EXPECT_EQ(word(16), 757382400u + 123 * 60);  // its time, seconds since 2000
  // word() is unsigned, so without the cast a negative sample would pass as a large positive one.
  EXPECT_GT(static_cast<int32_t>(word(20)), 0);
  // Memory ends with the last sample (1000 = 8 x 123 + 16): the ninth page
  // holds its header and 16 samples, and reads whole, erased after them;
  // nothing past the logger's 2 MB reads.
  const std::string last = ask("uploadData:4096,512");
  const std::size_t lastData = last.find("<Data>") + 6;
  ASSERT_NE(lastData, std::string::npos + 6);
  // The header and 16 samples take 20 + 16 x 4 = 84 bytes, so offset 83 is the last byte written
  // and the other 512 - 84 = 428 are erased.
  EXPECT_NE(last[lastData + 83], '\xFF');
  EXPECT_EQ(last.substr(lastData + 84, 428), std::string(428, '\xFF'));
  EXPECT_NE(ask("uploadData:2097152,1").find("<Error type='INVALID RANGE'"), std::string::npos);
  CloseHandle(device);

  auto twl83 = Plug("TWL83plus", "0830000009", false);
  // The TWL 97 is still plugged in, so the link decides which of the two loggers is opened.
  device = OpenDevice(twl83->SymbolicLink());
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  const std::string twl83Status = ask("GetSD");
  for (const char* element : {"<EventSummary numEvents='0'/>", "<Battery>", "<BytesFree>"})
    EXPECT_NE(twl83Status.find(element), std::string::npos) << element;
  EXPECT_NE(ask("GetEC").find("<EventCounters"), std::string::npos);
  CloseHandle(device);
}

// SimulateInstrument --usb in another process: it prints the symbolic link,
// a program here opens the device by it, the user signals unplug and plug it
// in again, and a stop unplugs it.
TEST_F(UsbInstrumentTest, SimulateInstrumentPlugsAUsbInstrumentIntoARoot) {
  tw::os::ProcessOptions options;
  options.output = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess program;
  ASSERT_TRUE(tw::os::StartProcess({tw::testing::BinPath("SimulateInstrument").string(), "--usb", root, "--type",
                                    "TWL97", "--serial", "0975550001", "--node", "socket"},
                                   options, &program));
  // The loop stops at the line end, at the end of the pipe or on a failed read, so a program that
  // exits early gives a short link and not a hang.
  std::string link;
  char c;
  DWORD got = 0;
  while (ReadFile(program.output, &c, 1, &got, nullptr) && got == 1 && c != '\n') link.push_back(c);
  EXPECT_EQ(link, "\\\\?\\usb#vid_0403&pid_9670#0975550001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
  HANDLE device = OpenDevice(link);
  ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_TRUE(WriteAll(device, "GetCD\r\n"));
  std::string reply;
  EXPECT_TRUE(ReadUntil(device, "<Executed/>", &reply)) << reply;
  CloseHandle(device);

  // SIGUSR1 unplugs it, SIGUSR2 plugs it in again at the same link.
  const auto listedLinks = [&] {
    std::vector<std::string> links;
    for (const tw::usb::SUsbDevice& d : tw::usb::ListUsbDevices(root)) links.push_back(d.symbolicLink);
    return links;
  };
  // Signals are handled in the other process at a time of its own, so the root is polled, up to
  // 5000 times with 1 ms between, and listed once more for the result.
  const auto waitFor = [&](const std::vector<std::string>& wanted) {
    for (int i = 0; i < 5000 && listedLinks() != wanted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return listedLinks() == wanted;
  };
  kill(static_cast<pid_t>(program.processId), SIGUSR1);
  // The unplugging must be seen before the next signal is sent; otherwise the listing could look
  // the same throughout and prove nothing.
  EXPECT_TRUE(waitFor({}));
  kill(static_cast<pid_t>(program.processId), SIGUSR2);
  EXPECT_TRUE(waitFor({link}));
  device = OpenDevice(link);
  ASSERT_NE(device, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_TRUE(WriteAll(device, "GetCD\r\n"));
  reply.clear();
  EXPECT_TRUE(ReadUntil(device, "<Executed/>", &reply)) << reply;
  CloseHandle(device);

  kill(static_cast<pid_t>(program.processId), SIGTERM);
  // The exit code is meaningful only after the process has ended. This wait has no time limit, so
  // the test depends on SIGTERM ending the program.
  WaitForSingleObject(program.process, INFINITE);
  // Starts as 1 so that a failed query is not taken for a clean exit.
  DWORD exitCode = 1;
  GetExitCodeProcess(program.process, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(tw::usb::ListUsbDevices(root).empty());
  CloseHandle(program.output);
  CloseHandle(program.process);
}

}  // namespace
