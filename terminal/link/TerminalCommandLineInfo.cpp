/*
 * Recognises the words of a terminal's command line and stores what each switch says in public
 * members for the program to read. IsSwitch judges a word with its '/' or '-' still on; ParseParam
 * then hands the text after it to ParseParamBase, which does the storing. IsTerminalSwitch and
 * ParseParamBase test the same names separately, so a new switch has to be added to both.
 */
#include "terminal/link/TerminalCommandLineInfo.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace TWTerminal {

namespace {

constexpr const char* kIniFile = "inifile=";
constexpr const char* kMaximumHeap = "Xmx";
constexpr const char* kInitialHeap = "Xms";
constexpr const char* kTimeZone = "Duser.timezone=";
constexpr const char* kConnectAtStartup = "ConnectAtStartup=";
// These must match the whole word, while the names above match as prefixes with a value behind
// them.
const char* const kFlags[] = {"cal", "loop", "debug"};

// Ignores case. A text shorter than the name fails at its closing zero, so "Xm" does not match
// "Xmx".
bool StartsWith(const char* text, const char* name) { return ::strncasecmp(text, name, std::strlen(name)) == 0; }

// A settings file title names a file in the settings folder: no path, no
// extension, nothing a profile file name may not hold.
bool IsValidTitle(const char* title) {
  return *title != '\0' && std::strpbrk(title, "*.\"/\\[]:;|=,\r\n") == nullptr;
}

// A Java option as the launcher passes it on: a blank, a minus and the switch.
CString WithDash(const char* param) {
  CString option(" -");
  option += param;
  return option;
}

}  // namespace

CTerminalCommandLineInfo* CTerminalCommandLineInfo::m_pGlobalInstance = nullptr;

bool CTerminalCommandLineInfo::IsTerminalSwitch(const char* name) {
  for (const char* prefix : {kIniFile, kMaximumHeap, kInitialHeap, kTimeZone, kConnectAtStartup})
    if (StartsWith(name, prefix)) return true;
  for (const char* flag : kFlags)
    if (::strcasecmp(name, flag) == 0) return true;
  return false;
}

BOOL CTerminalCommandLineInfo::IsSwitch(const char* word) const {
  if (word == nullptr) return FALSE;
  if (word[0] == '-') return CCommandLineInfo::IsSwitch(word);
  // "/loop" is a switch, but "/home/loop" is tested as "home/loop", matches nothing and stays a
  // path.
  return word[0] == '/' && IsTerminalSwitch(word + 1) ? TRUE : FALSE;
}

void CTerminalCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
  ParseParamBase(param, flag, last);
}

void CTerminalCommandLineInfo::ParseParamBase(const char* param, BOOL flag, BOOL) {
  if (!flag || param == nullptr) return;
  if (StartsWith(param, kIniFile)) {
    m_strIniFileTitle = param + std::strlen(kIniFile);
    // A title that fails the test is stored all the same, so the flag must be read before the
    // title is used.
    m_bIniFileTitleValid = IsValidTitle(m_strIniFileTitle.GetString()) ? 1 : 0;
  }
  if (StartsWith(param, kMaximumHeap)) {
    m_strJavaMaximumHeapOption = WithDash(param);
    m_bHasJavaMaximumHeapOption = 1;
  }
  if (StartsWith(param, kInitialHeap)) {
    m_strJavaInitialHeapOption = WithDash(param);
    m_bHasJavaInitialHeapOption = 1;
  }
  if (StartsWith(param, kTimeZone)) {
    m_strTimeZoneOption = WithDash(param);
    m_bHasTimeZoneOption = 1;
  }
  // atoi gives 0 for a value without leading digits, which counts as not connecting.
  if (StartsWith(param, kConnectAtStartup)) m_bConnectAtStartup = std::atoi(param + std::strlen(kConnectAtStartup));
  if (::strcasecmp(param, "cal") == 0) m_bCal = 1;
  if (::strcasecmp(param, "loop") == 0) m_bLoop = 1;
  if (::strcasecmp(param, "debug") == 0) m_bDebug = 1;
}

}  // namespace TWTerminal
