/*
 * Adds one launcher switch to the shared ones: IsSwitch recognises the word with its slash,
 * ParseParam takes it without and sets the flag.
 */
#include "terminals/portalkv2/portalklaunch/CommandLineInfoLaunch.h"

#include <strings.h>

namespace portalkLaunch {

namespace {
constexpr const char* kTWL97CPlusPlus = "TWL97C++";
}  // namespace

BOOL CCommandLineInfoLaunch::IsSwitch(const char* word) const {
  if (word != nullptr && word[0] == '/' && ::strcasecmp(word + 1, kTWL97CPlusPlus) == 0) return TRUE;
  return CTerminalCommandLineInfo::IsSwitch(word);
}

void CCommandLineInfoLaunch::ParseParam(const char* param, BOOL flag, BOOL last) {
  if (flag && param != nullptr && ::strcasecmp(param, kTWL97CPlusPlus) == 0) {
    m_bTWL97CPlusPlus = 1;
    // Returning here keeps the word from the shared parser.
    return;
  }
  ParseParamBase(param, flag, last);
}

}  // namespace portalkLaunch
