/*
 * Collects bytes into a line, and at the line feed checks the address, records the command and
 * sends the reply its kind has for it, if there is one. The record is guarded by a lock, so
 * Commands can be called from another thread.
 */
#include "platform/instruments/RemoteModem.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <utility>

namespace tw::instruments {

void CRemoteModem::OnReceived(char byte, uint64_t, IInstrumentOutput& out) {
  if (byte == 0x1B) {
    m_line.clear();
    return;
  }
  if (byte == '\r') return;
  if (byte != '\n') {
    // Bytes past 256 are dropped, but the line still ends at its line feed.
    if (m_line.size() < 256) m_line.push_back(byte);
    return;
  }
  const std::string line = std::exchange(m_line, std::string());
  char address[8];
  std::snprintf(address, sizeof address, "!%02d", m_settings.id % 100);
  // A line under three characters compares unequal too, which keeps the substr below in range.
  if (line.compare(0, 3, address) != 0) return;
  const std::string command = line.substr(3);
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_commands.push_back(command);
  }
  if (m_settings.kind == ERemoteModemKind::kImm && strcasecmp(command.c_str(), "GetHD") == 0) {
    out.Send("\r\n<RemoteReply><HardwareData DeviceType='IMM' SerialNumber='" + m_settings.serialNumber +
             "'><Manufacturer>Tarnwell Electronics</Manufacturer><FirmwareVersion>1.1</FirmwareVersion>"
             "</HardwareData></RemoteReply>\r\n");
  } else if (m_settings.kind == ERemoteModemKind::kObplus && strcasecmp(command.c_str(), "DS") == 0) {
    out.Send("\r\nOBplus IM V 1.1c  SERIAL NO. " + m_settings.serialNumber + "\r\n");
  }
}

std::vector<std::string> CRemoteModem::Commands() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_commands;
}

}  // namespace tw::instruments
