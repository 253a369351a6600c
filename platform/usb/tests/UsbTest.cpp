#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/testing/RunTestHelper.h"
#include "platform/testing/Sandbox.h"
#include "platform/usb/DeviceNotification.h"
#include "platform/usb/ByteReader.h"
#include "platform/usb/FakeFarEnd.h"
#include "platform/usb/FakeRoot.h"
#include "platform/usb/SetupApi.h"
#include "platform/usb/UsbDevice.h"
#include "platform/usb/UsbDevices.h"

namespace {

using tw::usb::SFakeUsbDevice;
using tw::usb::SFakeUsbEntry;

// The far end of a fake device, plugged in or failing the test.
class CFarEnd : public tw::usb::CFakeUsbFarEnd {
 public:
  CFarEnd(const std::string& root, const SFakeUsbDevice& device, bool socketNode)
      : CFakeUsbFarEnd(root, device, socketNode) {
    EXPECT_TRUE(Plugged()) << Error();
  }
};

SFakeUsbDevice Twl97(const std::string& serial) {
  SFakeUsbDevice device;
  device.vendorId = 0x0403;
  device.productId = 0x9670;
  device.serialNumber = serial;
  device.manufacturer = "Tarnwell";
  device.product = "TWL 97";
  device.interfaceDescription = "TWL 97 Data Interface";
  return device;
}

HANDLE OpenDevice(const std::string& link) {
  return CreateFileA(link.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
}

struct SListed {
  std::string instanceId;
  std::string friendlyName;
  std::string link;
};

// The two steps a program takes: the devices of the set and their instance
// IDs, then the interfaces with their paths and the names by their fallbacks.
std::vector<SListed> EnumerateAsAProgramDoes() {
  std::vector<SListed> listed;
  HDEVINFO set = SetupDiCreateDeviceInfoList(nullptr, nullptr);
  EXPECT_NE(set, reinterpret_cast<HDEVINFO>(INVALID_HANDLE_VALUE));
  EXPECT_EQ(SetupDiGetClassDevsExA(&GUID_DEVINTERFACE_USB_DEVICE, nullptr, nullptr,
                                   DIGCF_PRESENT | DIGCF_DEVICEINTERFACE, set, nullptr, nullptr),
            set);
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
    char id[260];
    EXPECT_TRUE(SetupDiGetDeviceInstanceIdA(set, &device, id, sizeof id, nullptr));
    listed.push_back({id, "", ""});
  }
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  SP_DEVICE_INTERFACE_DATA interface{};
  interface.cbSize = sizeof interface;
  for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &GUID_DEVINTERFACE_USB_DEVICE, i, &interface); ++i) {
    // Too small at first, as a long path is: the size needed comes back.
    std::vector<char> area(16);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(area.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    DWORD needed = 0;
    SP_DEVINFO_DATA ofInterface{};
    ofInterface.cbSize = sizeof ofInterface;
    EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailA(set, &interface, detail, 16, &needed, &ofInterface));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    area.resize(needed + 256);
    detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(area.data());
    EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailA(set, &interface, detail, needed, nullptr, &ofInterface));
    SListed& item = listed.at(i);
    item.link = detail->DevicePath;
    char name[256] = "";
    HKEY key = SetupDiOpenDeviceInterfaceRegKey(set, &interface, 0, KEY_READ);
    if (key != INVALID_HANDLE_VALUE) {
      DWORD type = 0, size = sizeof name;
      if (RegQueryValueExA(key, "FriendlyName", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) != 0)
        name[0] = '\0';
      RegCloseKey(key);
    }
    if (!name[0])
      SetupDiGetDeviceRegistryPropertyA(set, &ofInterface, SPDRP_FRIENDLYNAME, nullptr,
                                        reinterpret_cast<BYTE*>(name), sizeof name, nullptr);
    if (!name[0])
      SetupDiGetDeviceRegistryPropertyA(set, &ofInterface, SPDRP_DEVICEDESC, nullptr,
                                        reinterpret_cast<BYTE*>(name), sizeof name, nullptr);
    item.friendlyName = name;
  }
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
  return listed;
}

// A window that keeps the device-change notices it is sent.
class CNoticeWindow : public tw::os::WindowProcedure {
 public:
  CNoticeWindow() : m_window(tw::os::RegisterWindow(this)) {}
  ~CNoticeWindow() override { DestroyWindow(m_window); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_DEVICECHANGE) return 0;
    const auto* notice = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(lParam);
    EXPECT_EQ(notice->dbcc_devicetype, DBT_DEVTYP_DEVICEINTERFACE);
    notices.push_back((wParam == DBT_DEVICEARRIVAL ? "arrival " : "removal ") + std::string(notice->dbcc_name));
    return 0;
  }
  HWND Window() const { return m_window; }
  std::vector<std::string> notices;

 private:
  HWND m_window;
};

class UsbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = (tw::testing::SandboxDir() / "usb").string();
    tw::usb::SetUsbRoot(m_root);
  }
  void TearDown() override { tw::usb::SetUsbRoot(""); }

  // Runs one overlapped read of a byte to its end, as the programs' readers do.
  static bool ReadByte(HANDLE device, char* byte) {
    OVERLAPPED at{};
    tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    at.hEvent = event.Get();
    DWORD count = 0;
    if (ReadFile(device, byte, 1, &count, &at)) return count == 1;
    if (GetLastError() != ERROR_IO_PENDING) return false;
    return GetOverlappedResult(device, &at, &count, TRUE) && count == 1;
  }

  std::string m_root;
};

TEST_F(UsbTest, DevicesAreListedWithTheirIdsPathsAndNamesByEachFallback) {
  // Two devices of the id string "VID_0403&PID_9670" and one other; the
  // names come from the product, else the manufacturer (and product), else
  // the interface's description.
  SFakeUsbDevice first = Twl97("FT4ZA001");
  first.name = "1-1";
  SFakeUsbDevice second = Twl97("");  // no serial: the port path stands in the path
  second.name = "1-2.4";
  second.product = "";
  SFakeUsbDevice other;
  other.vendorId = 0x1209;
  other.productId = 0x0001;
  other.name = "2-1";
  other.interfaceDescription = "CDC Data";
  CFarEnd a(m_root, first, false), b(m_root, second, true), c(m_root, other, true);

  const std::vector<SListed> listed = EnumerateAsAProgramDoes();
  ASSERT_EQ(listed.size(), 3u);
  const struct {
    const char* instanceId;
    const char* friendlyName;
    const char* link;
  } expected[] = {
      {"USB\\VID_0403&PID_9670\\1-1", "TWL 97", "\\\\?\\usb#vid_0403&pid_9670#FT4ZA001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"},
      {"USB\\VID_0403&PID_9670\\1-2.4", "Tarnwell", "\\\\?\\usb#vid_0403&pid_9670#1-2.4#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"},
      {"USB\\VID_1209&PID_0001\\2-1", "CDC Data", "\\\\?\\usb#vid_1209&pid_0001#2-1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(listed[i].instanceId, expected[i].instanceId);
    EXPECT_EQ(listed[i].friendlyName, expected[i].friendlyName);
    EXPECT_EQ(listed[i].link, expected[i].link);
  }
  int matching = 0;
  for (const SListed& item : listed) {
    std::string upper = item.link;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    matching += upper.find("VID_0403&PID_9670") != std::string::npos;
  }
  EXPECT_EQ(matching, 2);
  // A serial number that would break the path is left out of it.
  EXPECT_EQ(tw::usb::InstancePart("FT#1", "1-1"), "1-1");
  EXPECT_EQ(tw::usb::InstancePart(std::string(600, 'A'), "1-1"), "1-1");
}

// A device folder whose name holds control characters: they are "?" in the
// instance ID and the symbolic link, as in every text read from the root.
TEST_F(UsbTest, ControlCharactersOfAFolderNameBecomeQuestionMarksInItsIdAndLink) {
  SFakeUsbDevice device = Twl97("");
  device.name = "1-\x01\x1F" "2\x7F";
  CFarEnd end(m_root, device, true);
  const std::vector<SListed> listed = EnumerateAsAProgramDoes();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].instanceId, "USB\\VID_0403&PID_9670\\1-??2?");
  EXPECT_EQ(listed[0].link, "\\\\?\\usb#vid_0403&pid_9670#1-??2?#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
  EXPECT_EQ(tw::usb::InstancePart("", "1-\n1"), "1-?1");
}

TEST_F(UsbTest, TheSystemsSysfsWithoutAUsbBusGivesAnEmptyListAndNoError) {
  tw::usb::SetUsbRoot("/sys");
  HDEVINFO set = SetupDiGetClassDevsExA(&GUID_DEVINTERFACE_USB_DEVICE, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE,
                                        reinterpret_cast<HDEVINFO>(INVALID_HANDLE_VALUE), nullptr, nullptr);
  ASSERT_NE(set, reinterpret_cast<HDEVINFO>(INVALID_HANDLE_VALUE));
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  std::error_code code;
  if (!std::filesystem::exists("/sys/bus/usb/devices", code)) {
    EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 0, &device));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
  }
  for (const tw::usb::SUsbDevice& listed : tw::usb::ListUsbDevices("/sys"))
    EXPECT_NE(listed.symbolicLink.find("#{a5dcbf10-"), std::string::npos);
  EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
  // A root not laid out at all is no error either.
  EXPECT_TRUE(tw::usb::ListUsbDevices(m_root + "/nothing-here").empty());
}

TEST_F(UsbTest, ArrivalAndRemovalAreToldWithTheirNamesWithinASecond) {
  CNoticeWindow window;
  DEV_BROADCAST_DEVICEINTERFACE_A filter{};
  filter.dbcc_size = 32;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
  HDEVNOTIFY notification = RegisterDeviceNotificationA(window.Window(), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  ASSERT_NE(notification, nullptr);

  const auto waitForNotices = [&](std::size_t count) {
    const auto start = std::chrono::steady_clock::now();
    while (window.notices.size() < count && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      tw::os::PumpFor(10);
    return std::chrono::steady_clock::now() - start;
  };
  auto device = std::make_unique<CFarEnd>(m_root, Twl97("FT4ZA001"), true);
  const std::string link = device->Link();
  EXPECT_LT(waitForNotices(1), std::chrono::seconds(1));
  device->Unplug();
  EXPECT_LT(waitForNotices(2), std::chrono::seconds(1));
  EXPECT_TRUE(UnregisterDeviceNotification(notification));
  const std::vector<std::string> expected = {"arrival " + link, "removal " + link};
  EXPECT_EQ(window.notices, expected);
  EXPECT_FALSE(UnregisterDeviceNotification(notification));
}

TEST_F(UsbTest, ASecondOpenIsRefusedInThisProcessAndAnother) {
  for (const bool socketNode : {false, true}) {
    CFarEnd device(m_root, Twl97(socketNode ? "FTSOCKET" : "FTPTY"), socketNode);
    HANDLE first = OpenDevice(device.Link());
    ASSERT_NE(first, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_EQ(OpenDevice(device.Link()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(tw::testing::RunTestHelper("usb_open_probe", {m_root, device.Link()}), 3);
    CloseHandle(first);
    EXPECT_EQ(tw::testing::RunTestHelper("usb_open_probe", {m_root, device.Link()}), 0);
  }
  EXPECT_EQ(OpenDevice("\\\\?\\usb#vid_0403&pid_9670#NOSUCH#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(UsbTest, AfterUnplugTheReadFailsOnceAndTheDeviceIsNotReadAgain) {
  for (const bool socketNode : {false, true}) {
    CFarEnd device(m_root, Twl97("FT0001"), socketNode);
    HANDLE handle = OpenDevice(device.Link());
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    ASSERT_EQ(write(device.Descriptor(), "A", 1), 1);
    char byte = 0;
    ASSERT_TRUE(ReadByte(handle, &byte));
    EXPECT_EQ(byte, 'A');

    // A read waits; the plug is pulled under it.
    OVERLAPPED at{};
    tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    at.hEvent = event.Get();
    DWORD count = 0;
    ASSERT_FALSE(ReadFile(handle, &byte, 1, &count, &at));
    ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_FALSE(GetOverlappedResult(handle, &at, &count, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);
    device.Unplug();
    ASSERT_EQ(WaitForSingleObject(at.hEvent, 5000), WAIT_OBJECT_0);
    EXPECT_FALSE(GetOverlappedResult(handle, &at, &count, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);

    tw::usb::SDeviceStatistics before, after;
    ASSERT_TRUE(tw::usb::GetDeviceStatistics(handle, &before));
    EXPECT_TRUE(before.gone);
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(ReadFile(handle, &byte, 1, &count, &at));
      EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
      EXPECT_FALSE(WriteFile(handle, "GetSD\r\n", 7, &count, &at));
      EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    }
    ASSERT_TRUE(tw::usb::GetDeviceStatistics(handle, &after));
    EXPECT_EQ(after.deviceReads, before.deviceReads);
    CloseHandle(handle);
  }
}

// The readers' step: a byte at hand, a byte after a wait (what runs before
// the wait runs once), a stop, and a device that went. Bytes read ahead are
// handed out before a stop is seen, as the device's own block would give them.
TEST_F(UsbTest, TheReadersStepGivesAByteAStopOrTheFailureInItsWords) {
  CFarEnd device(m_root, Twl97("FT0002"), true);
  HANDLE handle = OpenDevice(device.Link());
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  tw::os::UniqueHandle stop(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED at{};
  at.hEvent = event.Get();
  int waited = 0;
  const auto beforeWaiting = [&] { ++waited; };
  tw::usb::CByteReader reader;

  ASSERT_EQ(write(device.Descriptor(), "AB", 2), 2);
  std::string got;
  while (got.size() < 2) {
    const tw::usb::SByteRead read = reader.ReadByteOrStop(handle, &at, stop.Get(), beforeWaiting);
    ASSERT_EQ(read.result, tw::usb::SByteRead::kByte) << read.failure;
    EXPECT_EQ(read.failure, "");
    got.push_back(read.byte);
  }
  EXPECT_EQ(got, "AB");
  // The byte comes once the read pends.
  const int waitsBefore = waited;
  tw::usb::SByteRead read = reader.ReadByteOrStop(handle, &at, stop.Get(), [&] {
    beforeWaiting();
    EXPECT_EQ(write(device.Descriptor(), "C", 1), 1);
  });
  ASSERT_EQ(read.result, tw::usb::SByteRead::kByte) << read.failure;
  EXPECT_EQ(read.byte, 'C');
  EXPECT_EQ(waited, waitsBefore + 1);

  // Read ahead in one read of the device, the rest comes after the stop.
  ASSERT_EQ(write(device.Descriptor(), "DEF", 3), 3);
  read = reader.ReadByteOrStop(handle, &at, stop.Get(), beforeWaiting);
  ASSERT_EQ(read.result, tw::usb::SByteRead::kByte) << read.failure;
  EXPECT_EQ(read.byte, 'D');
  tw::usb::SDeviceStatistics statistics;
  ASSERT_TRUE(tw::usb::GetDeviceStatistics(handle, &statistics));
  EXPECT_EQ(statistics.bytesRead, 6u);
  SetEvent(stop.Get());
  got.clear();
  for (int i = 0; i < 2; ++i) {
    read = reader.ReadByteOrStop(handle, &at, stop.Get(), beforeWaiting);
    ASSERT_EQ(read.result, tw::usb::SByteRead::kByte) << read.failure;
    got.push_back(read.byte);
  }
  EXPECT_EQ(got, "EF");
  read = reader.ReadByteOrStop(handle, &at, stop.Get(), beforeWaiting);
  EXPECT_EQ(read.result, tw::usb::SByteRead::kStopped);
  EXPECT_EQ(read.failure, "");
  ResetEvent(stop.Get());

  // Unplugged under a pending read.
  read = reader.ReadByteOrStop(handle, &at, stop.Get(), [&] { device.Unplug(); });
  EXPECT_EQ(read.result, tw::usb::SByteRead::kFailed);
  EXPECT_EQ(read.failure, "GetOverlappedResult failed, reading from USB device.");
  EXPECT_EQ(read.error, static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  read = reader.ReadByteOrStop(handle, &at, stop.Get());
  EXPECT_EQ(read.result, tw::usb::SByteRead::kFailed);
  EXPECT_EQ(read.failure, "Failed to read from the device.");
  EXPECT_EQ(read.error, static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  CloseHandle(handle);
}

TEST_F(UsbTest, AMegabyteOfEveryByteValuePassesThroughBothKindsOfNode) {
  std::string sent(1 << 20, '\0');
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  for (const bool socketNode : {false, true}) {
    CFarEnd device(m_root, Twl97("FT1MB"), socketNode);
    HANDLE handle = OpenDevice(device.Link());
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const int far = device.Descriptor();
    ASSERT_GE(far, 0);
    // The far end sends every byte it receives back.
    std::atomic<bool> stop{false};
    std::thread echo([&] {
      std::string received;
      while (!stop && received.size() < sent.size()) {
        pollfd fd{far, POLLIN, 0};
        if (poll(&fd, 1, 20) != 1) continue;
        char buffer[8192];
        const ssize_t n = read(far, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t done = 0; done < n;) {
          const ssize_t put = write(far, buffer + done, static_cast<std::size_t>(n - done));
          if (put > 0) done += put;
          else poll(&fd, 0, 1);
        }
        received.append(buffer, static_cast<std::size_t>(n));
      }
    });
    std::thread writer([&] {
      for (std::size_t at = 0; at < sent.size(); at += 4096) {
        OVERLAPPED ov{};
        tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
        ov.hEvent = event.Get();
        DWORD count = 0;
        if (!WriteFile(handle, sent.data() + at, 4096, &count, &ov)) {
          ASSERT_EQ(GetLastError(), ERROR_IO_PENDING);
          ASSERT_TRUE(GetOverlappedResult(handle, &ov, &count, TRUE));
        }
        ASSERT_EQ(count, 4096u);
      }
    });
    std::string received;
    received.reserve(sent.size());
    char byte;
    while (received.size() < sent.size() && ReadByte(handle, &byte)) received.push_back(byte);
    writer.join();
    stop = true;
    echo.join();
    EXPECT_TRUE(received == sent) << (socketNode ? "socket" : "pty") << " node: " << received.size() << " bytes";
    tw::usb::SDeviceStatistics statistics;
    ASSERT_TRUE(tw::usb::GetDeviceStatistics(handle, &statistics));
    EXPECT_EQ(statistics.bytesRead, sent.size());
    EXPECT_LT(statistics.deviceReads, sent.size() / 4);  // reads took blocks
    CloseHandle(handle);
  }
}

TEST_F(UsbTest, APendingWriteEndsByCancelOrByItsLimit) {
  tw::os::ManualClock clock;
  CFarEnd device(m_root, Twl97("FTSTUCK"), true);
  HANDLE handle = OpenDevice(device.Link());
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  ASSERT_GE(device.Descriptor(), 0);  // connected, and never read
  const std::string big(8 << 20, 'x');
  const auto startWrite = [&](OVERLAPPED* at) {
    DWORD count = 0;
    EXPECT_FALSE(WriteFile(handle, big.data(), static_cast<DWORD>(big.size()), &count, at));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
  };
  tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  OVERLAPPED at{};
  at.hEvent = event.Get();
  startWrite(&at);
  EXPECT_TRUE(CancelIo(handle));
  DWORD count = 0;
  EXPECT_FALSE(GetOverlappedResult(handle, &at, &count, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_OPERATION_ABORTED);
  EXPECT_FALSE(CancelIo(handle));
  EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);

  // Another thread's operation is not this thread's to cancel.
  startWrite(&at);
  std::thread other([&] {
    EXPECT_FALSE(CancelIo(handle));
    EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
  });
  other.join();
  clock.Advance(tw::usb::kWriteLimitMs - 1);
  EXPECT_EQ(WaitForSingleObject(at.hEvent, 0), WAIT_TIMEOUT);
  clock.Advance(1);
  EXPECT_FALSE(GetOverlappedResult(handle, &at, &count, TRUE));
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_LT(count, big.size());  // what the full socket took before the limit
  CloseHandle(handle);
}

}  // namespace
