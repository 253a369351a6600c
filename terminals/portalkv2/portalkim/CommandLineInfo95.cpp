/*
 * Matches command-line words against three switch names and keeps the text after the equals sign,
 * so "/version=2" stores "2" in the version field.
 */
#include "terminals/portalkv2/portalkim/CommandLineInfo95.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/os/DebugOutput.h"

namespace pt66im {

namespace {

constexpr const char* kSwitches[] = {"DeviceType=", "Version=", "FirmwareVersion="};

// The index of the switch `param` begins with; -1 for none.
int SwitchOf(const char* param) {
  for (int i = 0; i < 3; ++i)
    if (::strncasecmp(param, kSwitches[i], std::strlen(kSwitches[i])) == 0) return i;
  return -1;
}

}  // namespace

BOOL CCommandLineInfo95::IsSwitch(const char* word) const {
  // The word still has its slash here, while ParseParam gets it without one.
  if (word && word[0] == '/' && SwitchOf(word + 1) >= 0) return TRUE;
  return CCommandLineInfo::IsSwitch(word);
}

void CCommandLineInfo95::ParseParam(const char* param, BOOL flag, BOOL) {
  if (!flag || !param) return;
  const int which = SwitchOf(param);
  if (which < 0) return;
  const char* value = param + std::strlen(kSwitches[which]);
  // Must stay in the order of `kSwitches`: the index found there picks the field here.
  CString* fields[] = {&m_strDeviceType, &m_strVersion, &m_strFirmwareVersion};
  *fields[which] = value;
  OutputDebugString((std::string(kSwitches[which]) + value + "\n").c_str());
}

}  // namespace pt66im
