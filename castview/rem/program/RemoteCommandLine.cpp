/*
 * Goes through the arguments once and fills the settings from the switches it knows; others are
 * skipped, and of a repeated InternalTest the last one counts.
 */
#include "castview/rem/program/RemoteCommandLine.h"

#include <strings.h>

namespace CVRem {

SRemoteCommandLine ParseRemoteCommandLine(const std::vector<std::string>& arguments) {
  constexpr std::string_view kInternalTest = "InternalTest=";
  SRemoteCommandLine line;
  for (const std::string& argument : arguments) {
    if (argument.empty() || (argument[0] != '/' && argument[0] != '-')) continue;
    const std::string parameter = argument.substr(1);
    // Matched in exact case, unlike QueueTest: "/InternalTest=a.psa" gives the path "a.psa", but
    // "/internaltest=a.psa" is ignored.
    if (parameter.compare(0, kInternalTest.size(), kInternalTest) == 0) {
      line.m_bInternalTest = 1;
      const std::string path = parameter.substr(kInternalTest.size());
      // A path too long is dropped whole and not cut, while m_bInternalTest stays set.
      line.m_strPsaPath = path.size() < 260 ? path : std::string();
    } else if (strcasecmp(parameter.c_str(), "QueueTest") == 0) {
      line.m_bQueueTest = 1;
    }
  }
  return line;
}

}  // namespace CVRem
