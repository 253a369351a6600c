#pragma once
// The fake device the benchmarks read from: a TWL 97 in a fresh root, opened
// as the programs open it, and a far end that writes as fast as its node
// takes it.
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Files.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/usb/FakeRoot.h"
#include "platform/usb/UsbDevice.h"
#include "platform/usb/UsbDevices.h"

namespace usb_link_bench {

// A fake TWL 97 in a fresh root, opened as the programs open it.
class CBenchDevice {
 public:
  explicit CBenchDevice(bool socketNode) {
    char folder[] = "/tmp/bench_usb_XXXXXX";
    m_root = mkdtemp(folder) ? folder : "";
    tw::usb::SetUsbRoot(m_root);
    if (!socketNode) m_pty = std::make_unique<tw::serial::CPseudoTerminal>();
    tw::usb::SFakeUsbDevice device;
    device.vendorId = 0x0403;
    device.productId = 0x9670;
    device.serialNumber = "BENCH";
    std::string error;
    if (!tw::usb::PlugFakeDevice(m_root, device, m_pty ? m_pty->SlaveName() : "", &m_entry, &error)) return;
    m_device = CreateFileA(m_entry.symbolicLink.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_pty) {
      m_far = m_pty->Master();
    } else {
      pollfd waiting{m_entry.listener, POLLIN, 0};
      if (poll(&waiting, 1, 5000) == 1) m_far = accept4(m_entry.listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
  }
  ~CBenchDevice() {
    if (m_device != INVALID_HANDLE_VALUE) CloseHandle(m_device);
    tw::usb::UnplugFakeDevice(m_root, m_entry);
    if (!m_pty && m_far >= 0) close(m_far);
    if (m_entry.listener >= 0) close(m_entry.listener);
    m_pty.reset();
    std::error_code code;
    std::filesystem::remove_all(m_root, code);
    tw::usb::SetUsbRoot("");
  }
  bool Valid() const { return m_device != INVALID_HANDLE_VALUE && m_far >= 0; }
  HANDLE Device() const { return m_device; }
  int Far() const { return m_far; }

 private:
  std::string m_root;
  std::unique_ptr<tw::serial::CPseudoTerminal> m_pty;
  tw::usb::SFakeUsbEntry m_entry;
  HANDLE m_device = INVALID_HANDLE_VALUE;
  int m_far = -1;
};

// Writes `count` bytes (every byte value in turn) to the far end as fast as
// it takes them.
inline void WriteAll(int far, std::size_t count) {
  std::vector<char> block(65536);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i);
  std::size_t sent = 0;
  while (sent < count) {
    const ssize_t n = write(far, block.data(), std::min(block.size(), count - sent));
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else {
      pollfd fd{far, POLLOUT, 0};
      poll(&fd, 1, 100);
    }
  }
}

}  // namespace usb_link_bench
