/*
 * Finds the suite's settings file and moves a module's options and the shared diagnostics settings
 * between it and the members. The constructor settles the file path once, and the reads and writes
 * after it use that path. ReadIniSettings also loads the diagnostics settings, so it or
 * ReadDiagnostics has to run before StartLog, which takes the log path and level from the members.
 * WriteIniSettings saves the module's section alone; the diagnostics keys are saved by
 * WriteDiagnostics.
 */
#include "processing/framework/StepdeckSettings.h"

#include "platform/os/KnownFolders.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/Stepdeck.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

constexpr const char* kIniName = "StepdeckSuite.ini";
// Passed as the fallback of a read, so that a missing key can be told from one that is there but
// empty.
constexpr const char* kNotFound = "<<<Not Found>>>";
constexpr const char* kDiagnostics = "Diagnostics";
constexpr const char* kLogPathKey = "Path for diagnostics log";
constexpr const char* kKeepKey = "Keep diagnostics log for TWLZezuDozuessing";
constexpr const char* kLevelKey = "Level";

// An empty folder stays empty: a separator added to it would turn the current folder into the
// root.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// Holds up to 511 characters and the NUL; a longer value is cut off there.
std::string ReadString(const char* section, const char* key, const char* fallback, const std::string& file) {
  char value[512] = {};
  GetPrivateProfileString(section, key, fallback, value, sizeof value, file.c_str());
  return value;
}

// An option is on only when it says exactly "yes"; a missing one is on.
int ReadOption(const char* section, const char* key, const std::string& file) {
  return ReadString(section, key, "yes", file) == "yes" ? 1 : 0;
}

void WriteOption(const char* section, const char* key, int on, const std::string& file) {
  WritePrivateProfileString(section, key, on ? "yes" : "no", file.c_str());
}

}  // namespace

bool KindHasOverwriteWarning(int kind) { return kind != 15; }

// The read and the write both ask this, so a kind without the option neither takes it from its
// section nor puts it there.
bool KindHasInconsistentDataWarning(int kind) {
  switch (kind) {
    case 0: case 1: case 2: case 6: case 7: case 8: case 12: case 18: case 19: return true;
    default: return false;
  }
}

std::string CStepdeckSettings::FindIniPath() {
  // Comes before the folder lookup, so that a file still in the older folder is in its new place
  // before anything is read.
  TWUtility::CheckOldIniPath(kIniName);
  std::string folder;
  if (!TWUtility::GetIniFilesFolder(folder)) {
    char windows[260] = {};
    GetWindowsDirectory(windows, sizeof windows);
    folder = windows;
  }
  std::string path = WithSeparator(folder) + kIniName;
  if (path.size() > 511) path.resize(511);
  return path;
}

std::string CStepdeckSettings::ProcessingFolder() {
  static const char* const parts[] = {"LOCALAPPDATA", "Tarnwell", "TWLZezuDozuessing-Win32"};
  std::string folder;
  if (TWUtility::GetOrCreateFolder(folder, parts, 3)) return WithSeparator(folder);
  const auto profile = tw::os::EnvironmentVariable("USERPROFILE");
  return profile ? WithSeparator(*profile) : std::string();
}

CStepdeckSettings::CStepdeckSettings() : m_strIniPath(FindIniPath()) {}

// An option that the kind does not have is skipped, and its member keeps the value it had.
// `setupPath` may be null, which leaves the path unread even when `readSetupPath` is set.
void CStepdeckSettings::ReadIniSettings(const CStepdeck& module, bool readSetupPath, std::string* setupPath) {
  const char* section = module.DisplayName();
  const int kind = module.GetKind();
  if (readSetupPath && setupPath != nullptr) {
    *setupPath = ReadString(section, "program setup path", "PSU not found", m_strIniPath);
  }
  m_bConfirmPsuChanges = ReadOption(section, "confirm .PSU changes", m_strIniPath);
  if (Stepdeck::ModuleTakesConfiguration(kind)) {
    m_bConfirmConChanges = ReadOption(section, "confirm .CON changes", m_strIniPath);
  }
  if (KindHasOverwriteWarning(kind)) m_bOverwriteWarning = ReadOption(section, "overwrite output warning", m_strIniPath);
  if (KindHasInconsistentDataWarning(kind)) {
    m_bInconsistentWarning = ReadOption(section, "inconsistent data setup warning", m_strIniPath);
  }
  ReadDiagnostics();
}

void CStepdeckSettings::WriteIniSettings(const CStepdeck& module) const {
  const char* section = module.DisplayName();
  const int kind = module.GetKind();
  WritePrivateProfileString(section, "program setup path", module.m_strSetupFilePath.c_str(), m_strIniPath.c_str());
  WriteOption(section, "confirm .PSU changes", m_bConfirmPsuChanges, m_strIniPath);
  if (Stepdeck::ModuleTakesConfiguration(kind)) {
    WriteOption(section, "confirm .CON changes", m_bConfirmConChanges, m_strIniPath);
  }
  if (KindHasOverwriteWarning(kind)) WriteOption(section, "overwrite output warning", m_bOverwriteWarning, m_strIniPath);
  if (KindHasInconsistentDataWarning(kind)) {
    WriteOption(section, "inconsistent data setup warning", m_bInconsistentWarning, m_strIniPath);
  }
}

void CStepdeckSettings::ReadDiagnostics() {
  const char* file = m_strIniPath.c_str();
  m_nVistaStyleFileDialogs = static_cast<int>(GetPrivateProfileInt("Options", "VistaStyleFileDialogs", 0, file));
  const std::string path = ReadString(kDiagnostics, kLogPathKey, kNotFound, m_strIniPath);
  const std::string keep = ReadString(kDiagnostics, kKeepKey, kNotFound, m_strIniPath);
  const std::string level = ReadString(kDiagnostics, kLevelKey, kNotFound, m_strIniPath);
  m_strLogPath = path != kNotFound ? path : ProcessingFolder() + "StepdeckLog.txt";
  // Any number but 0 keeps the log, and text that is no number counts as 0. The level goes through
  // atoi as well: "7" becomes 2 on the next lines, while "abc" becomes 0.
  m_bKeepLog = keep != kNotFound ? (std::atoi(keep.c_str()) != 0 ? 1 : 0) : 1;
  m_nLogLevel = level != kNotFound ? std::atoi(level.c_str()) : 2;
  if (m_nLogLevel != 0 && m_nLogLevel != 1) m_nLogLevel = 2;
  // Has to follow the lines above, since it writes the members. With one key missing all three are
  // written, so a level of "7" in the file is then replaced by "2".
  if (path == kNotFound || keep == kNotFound || level == kNotFound) WriteDiagnostics();
}

void CStepdeckSettings::WriteDiagnostics() const {
  const char* file = m_strIniPath.c_str();
  WritePrivateProfileString(kDiagnostics, kLogPathKey, m_strLogPath.c_str(), file);
  WritePrivateProfileString(kDiagnostics, kKeepKey, m_bKeepLog ? "1" : "0", file);
  // The member is public and may have been set to something else since the read, so the range is
  // applied again before it reaches the file.
  const int level = m_nLogLevel == 0 || m_nLogLevel == 1 ? m_nLogLevel : 2;
  WritePrivateProfileString(kDiagnostics, kLevelKey, tw::os::CrtFormat("%d", level).c_str(), file);
}

void CStepdeckSettings::StartLog(const char* displayName) const {
  if (!m_bKeepLog) return;
  TWUtility::CDiagnostics::Initialize(m_strLogPath.c_str(), m_nLogLevel, 0);
  TWUtility::CDiagnostics::Log(
      tw::os::CrtFormat(m_pStartLogFormat, displayName, Stepdeck::kStepdeckVersion).c_str(),
      TWUtility::CDiagnostics::LOG_ERRORS);
}

// Asks the log itself and not m_bKeepLog, so a call without a started log does nothing, even if
// the option was changed in between.
void CStepdeckSettings::StopLog(const char* displayName) const {
  if (!TWUtility::CDiagnostics::IsInitialized()) return;
  TWUtility::CDiagnostics::Log(tw::os::CrtFormat("%s is shutting down.", displayName).c_str(),
                               TWUtility::CDiagnostics::LOG_ERRORS);
  TWUtility::CDiagnostics::Cleanup();
}
