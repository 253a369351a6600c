/*
 * Picks the device's link, type, serial number and firmware version out of the command line.
 * ParseParam tests each switch word against the shared name table, sets the matching flag and
 * keeps a length-limited copy of the text after "=".
 */
#include "terminals/portalkv2/portalkusb_terminal/CommandLineInfoUSB.h"

#include <strings.h>

#include <cstring>
#include <string>

namespace portalkUSB {

namespace {

// ParseParam picks these by index, so their order must stay as it is.
const char* const kSwitches[] = {"SymbolicLink=", "DeviceType=", "SerialNumber=", "FirmwareVersion="};

bool StartsWith(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

CString Bounded(const char* text, int most) { return CString(std::string(text).substr(0, static_cast<std::size_t>(most))); }

}  // namespace

BOOL CCommandLineInfoUSB::IsSwitch(const char* word) const {
  if (!word || (word[0] != '/' && word[0] != '-')) return FALSE;
  // Every "-" word counts as a switch, but a "/" word only with a known name, so a path like
  // "/tmp/x" does not.
  if (word[0] == '-') return TRUE;
  for (const char* name : kSwitches)
    if (StartsWith(word + 1, name)) return TRUE;
  return FALSE;
}

void CCommandLineInfoUSB::ParseParam(const char* param, BOOL flag, BOOL /*last*/) {
  if (!flag || !param) return;
  // Four tests of their own; the base's switches are not looked at.
  if (StartsWith(param, kSwitches[0])) {
    m_bSymbolicLink = TRUE;
    m_strSymbolicLink = Bounded(param + std::strlen(kSwitches[0]), kMaxLink);
  }
  if (StartsWith(param, kSwitches[1])) {
    m_bDeviceType = TRUE;
    m_strDeviceType = Bounded(param + std::strlen(kSwitches[1]), kMaxText);
  }
  if (StartsWith(param, kSwitches[2])) {
    m_bSerialNumber = TRUE;
    m_strSerialNumber = Bounded(param + std::strlen(kSwitches[2]), kMaxText);
  }
  if (StartsWith(param, kSwitches[3])) {
    m_bFirmwareVersion = TRUE;
    m_strFirmwareVersion = Bounded(param + std::strlen(kSwitches[3]), kMaxText);
  }
}

}  // namespace portalkUSB
