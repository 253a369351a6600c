/*
 * Turns the record, the settings file and the extra-parameter text into the option values that the
 * converters read during a run. Build fills the fields in that order and calls ParseHiddenOptions
 * last, so a hidden option overrides the same setting from the other two sources. An option that
 * is absent or has no readable number leaves the value already there.
 */
#include "processing/algorithms/unitize/UnitizeConsts.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/os/KnownFolders.h"
#include "platform/os/Profile.h"
#include "processing/algorithms/unitize/UnitizeData.h"
#include "processing/launchers/folders/Folders.h"

namespace UN2009 {

namespace {

// A missing key reads as "no". Only the word "yes", in any case, turns the option on; "1" or
// "true" does not.
bool IniSaysYes(const std::string& iniPath, const char* key) {
  if (iniPath.empty()) return false;
  char value[256] = {};
  GetPrivateProfileString("Data Conversion", key, "no", value, sizeof value, iniPath.c_str());
  return strcasecmp(value, "yes") == 0;
}

// Where the option's number would start, or npos when the option is absent.
std::size_t After(const std::string& text, const char* option) {
  const std::size_t at = text.find(option);
  return at == std::string::npos ? at : at + std::char_traits<char>::length(option);
}

}  // namespace

std::string GetStepdeckSuiteIniPath() {
  std::string folder;
  if (!TWUtility::GetIniFilesFolder(folder)) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectory(windows, sizeof windows);
    folder = windows;
  }
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + "StepdeckSuite.ini";
}

void SUnitizeConsts::ParseHiddenOptions(const std::string& extraParameters) {
  std::string text = extraParameters;
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t at;
  if ((at = After(text, "unitize:skip")) != std::string::npos) {
    long skip = 0;
    // The number must follow the option directly or after white space: "unitize:skip 25" sets 25,
    // while "unitize:skip=25" stops the scan at the equals sign and changes nothing.
    if (std::sscanf(text.c_str() + at, "%ld", &skip) == 1) m_nScansToSkip = static_cast<int>(skip);
  }
  if ((at = After(text, "unitize:t0pcor")) != std::string::npos) std::sscanf(text.c_str() + at, "%lf", &m_options.m_t0pcor);
  if ((at = After(text, "unitize:t1pcor")) != std::string::npos) std::sscanf(text.c_str() + at, "%lf", &m_options.m_t1pcor);
  if (After(text, "unitize:pump") != std::string::npos) m_options.m_bPump = 1;
  if (After(text, "unitize:nomatch") != std::string::npos) m_bNoSerialNumberCheck = 1;
  if ((at = After(text, "unitize:wrap71cond")) != std::string::npos)
    std::sscanf(text.c_str() + at, "%lf", &m_options.m_wrap71cond);
}

void SUnitizeConsts::Build(const SUnitizeData& record, const std::string& iniPath) {
  const int create = record.m_CreateFile;
  // 0 makes the .cnv file, 1 the .ros file and 2 both.
  m_bMakeCnv = create == 0 || create == 2 ? 1 : 0;
  m_bMakeRos = create == 1 || create == 2 ? 1 : 0;
  const std::string& input = record.m_strInputPath;
  m_bInputIsDat = input.size() >= 3 && strcasecmp(input.c_str() + input.size() - 3, "dat") == 0 ? 1 : 0;
  // StaticInitialization sets this later, when the configuration has been loaded.
  m_bInput72PlusXML = 0;
  m_bNoSerialNumberCheck = IniSaysYes(iniPath, "disable serial number check") ? 1 : 0;
  m_bLog69Interpolation = IniSaysYes(iniPath, "TWL 69 log reference scan interpolation") ? 1 : 0;
  m_nScansToSkip = record.m_nScansToSkip;
  m_options = Config2004::CCommandLineIniOptions();
  ParseHiddenOptions(record.m_strExtraParameters);
}

}  // namespace UN2009
