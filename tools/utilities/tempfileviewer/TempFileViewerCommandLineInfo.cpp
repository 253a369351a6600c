#include "tools/utilities/tempfileviewer/TempFileViewerCommandLineInfo.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Switch {
  const char* name;
  CString CTempFileViewerCommandLineInfo::*value;
};

const Switch kSwitches[] = {
    {"Path=", &CTempFileViewerCommandLineInfo::m_strPath},
    {"IniFile=", &CTempFileViewerCommandLineInfo::m_strIniFile},
    {"Section=", &CTempFileViewerCommandLineInfo::m_strSection},
    {"Key=", &CTempFileViewerCommandLineInfo::m_strKey},
    {"WindowTitle=", &CTempFileViewerCommandLineInfo::m_strWindowTitle},
    {"SaveFileName=", &CTempFileViewerCommandLineInfo::m_strSaveFileName},
};
constexpr const char* kDelete = "Delete=";

bool StartsWith(const char* text, const char* name) { return ::strncasecmp(text, name, std::strlen(name)) == 0; }

}  // namespace

BOOL CTempFileViewerCommandLineInfo::IsSwitch(const char* word) const {
  if (!word || (word[0] != '/' && word[0] != '-')) return FALSE;
  if (StartsWith(word + 1, kDelete)) return TRUE;
  for (const Switch& s : kSwitches)
    if (StartsWith(word + 1, s.name)) return TRUE;
  return FALSE;
}

void CTempFileViewerCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  if (!flag || !param) return;
  if (StartsWith(param, kDelete)) {
    m_nDelete = std::atoi(param + std::strlen(kDelete));
    return;
  }
  for (const Switch& s : kSwitches) {
    if (!StartsWith(param, s.name)) continue;
    std::string value = param + std::strlen(s.name);
    if (s.value == &CTempFileViewerCommandLineInfo::m_strSaveFileName && value.size() >= 2 && value.front() == '"' &&
        value.back() == '"')
      value = value.substr(1, value.size() - 2);
    this->*s.value = value.c_str();
    return;
  }
}
