/*
 * Carries the log settings between the ini file, the running log and the dialog. Reading fills in
 * a default for each missing value, so the other functions get a complete set. The dialog starts
 * from what the file says, not from the state of the running log, and after OK the settings are
 * written back before the log is opened again.
 */
#include "castview/rem/program/RemoteDiagnostics.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "castview/hub/ClientManager.h"
#include "platform/builddlg/StandardDialogs.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Profile.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

namespace {

// One less than MAX_PATH (260), which leaves room for the terminating null.
constexpr std::size_t kMaxPath = 259;

// Falls back twice: to the current folder when the program's folder cannot be had, and to the bare
// file name, which is a relative path, when the current folder cannot be read either.
std::string DefaultLogPath() {
  std::string folder;
  const char* const names[] = {"LOCALAPPDATA", "Tarnwell", "CastviewRem"};
  if (!TWUtility::GetOrCreateFolder(folder, names, 3)) {
    std::error_code error;
    folder = std::filesystem::current_path(error).string();
    if (error) return "CRLog.txt";
  }
  // Adds a separator only where one is missing: "/a" and "/a/" both give "/a/CRLog.txt".
  if (!folder.empty() && !tw::os::IsPathSeparator(folder.back())) folder += '/';
  return (folder + "CRLog.txt").substr(0, kMaxPath);
}

}  // namespace

SRemoteLogSettings ReadRemoteLogSettings(const std::string& ini) {
  SRemoteLogSettings settings;
  settings.keepLog = static_cast<int>(GetPrivateProfileInt(kRemoteDiagnosticsSection, "Log", 1, ini.c_str()));
  settings.level = static_cast<int>(GetPrivateProfileInt(kRemoteDiagnosticsSection, "Level", 2, ini.c_str()));
  char stored[MAX_PATH] = {};
  GetPrivateProfileString(kRemoteDiagnosticsSection, "Path", "", stored, sizeof stored, ini.c_str());
  // A missing Path and an empty one look the same here, and both lead to the default path.
  settings.path = stored[0] ? std::string(stored).substr(0, kMaxPath) : DefaultLogPath();
  return settings;
}

void WriteRemoteLogSettings(const std::string& ini, const SRemoteLogSettings& settings) {
  WritePrivateProfileString(kRemoteDiagnosticsSection, "Level", std::to_string(settings.level).c_str(), ini.c_str());
  // Any non-zero keepLog is stored as 1; the level is stored as it stands.
  WritePrivateProfileString(kRemoteDiagnosticsSection, "Log", settings.keepLog ? "1" : "0", ini.c_str());
  WritePrivateProfileString(kRemoteDiagnosticsSection, "Path", settings.path.c_str(), ini.c_str());
}

// False has two meanings: the log is not wanted, which is passed over in silence, or it could not
// be opened, which is reported.
bool StartRemoteLog(const SRemoteLogSettings& settings, const char* debuggerName) {
  if (!settings.keepLog) return false;
  char text[800];
  if (!CDiagnostics::Initialize(settings.path.c_str(), settings.level, 0)) {
    std::snprintf(text, sizeof text, "Failed to initialize the log file %s.", settings.path.c_str());
    // Said on standard error too when nobody is at the screen (no log is kept).
    CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
    OutputDebugString((std::string(text) + "\n").c_str());
    return false;
  }
  std::snprintf(text, sizeof text, "Diagnostics will be logged for %s in %s, level = %d\n", debuggerName,
                settings.path.c_str(), settings.level);
  OutputDebugString(text);
  return true;
}

INT_PTR RunRemoteDiagnosticsDialog(CWnd* parent, const std::string& ini) {
  SRemoteLogSettings settings = ReadRemoteLogSettings(ini);
  TWBuildDlg::SDiagnosticsDlgParamaters params;
  params.programName = "Castview Remote";
  params.logPath = settings.path.c_str();
  params.keepLog = settings.keepLog;
  params.level = settings.level;
  INT_PTR result = IDCANCEL;
  {
    // The inner block ends the modal scope as soon as the dialog returns, before the log is closed
    // and started again.
    CV2004::CHubModalScope modal;
    result = TWBuildDlg::CDiagnosticsDlg::DisplayDialog(params, parent);
  }
  // Without OK, neither the ini file nor the running log is touched.
  if (result != IDOK) return result;
  // Closed first because the new settings may name another file or want no log. With keepLog 0,
  // StartRemoteLog returns without opening one and the log stays closed.
  CDiagnostics::Cleanup();
  settings.keepLog = params.keepLog;
  settings.level = params.level;
  settings.path = std::string(params.logPath.GetString()).substr(0, kMaxPath);
  WriteRemoteLogSettings(ini, settings);
  StartRemoteLog(settings, "Castview");
  return result;
}

}  // namespace CVRem
