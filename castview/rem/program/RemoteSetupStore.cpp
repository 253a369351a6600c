/*
 * Keeps the current setup, its saved copy and the ini entry in step with the file on disk. Opening
 * and saving end alike: the path is in the current setup, ClearModified copies that setup over the
 * saved one, and RecordSetupFilePath writes the path where the next OnStartup looks. A failed read
 * or write returns before those last two steps, so the saved copy and the ini entry keep their
 * former values.
 */
#include "castview/rem/program/RemoteSetupStore.h"

#include <cstdio>
#include <utility>

#include "castview/hub/program/CastviewApp.h"
#include "platform/os/Files.h"
#include "platform/os/Profile.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

namespace {

// `format` must have exactly one %s. snprintf keeps to the buffer, so a longer result is cut at
// 1199 characters.
std::string Format1(const char* format, const std::string& value) {
  char text[1200];
  std::snprintf(text, sizeof text, format, value.c_str());
  return text;
}

}  // namespace

CRemoteSetupStore::CRemoteSetupStore(std::string iniFilePath, std::string programFolder)
    : m_strIniFilePath(std::move(iniFilePath)), m_strProgramFolder(std::move(programFolder)) {}

std::string CRemoteSetupStore::DefaultSetupPath() const {
  std::string folder;
  const char* const names[] = {"LOCALAPPDATA", "Tarnwell", "CastviewRem"};
  if (!TWUtility::GetOrCreateFolder(folder, names, 3)) return "CastviewRem.psa";
  // The folder gets a separator only when it lacks one. m_strProgramFolder below is joined as it
  // stands, so it has to end in a separator already.
  if (!folder.empty() && !tw::os::IsPathSeparator(folder.back())) folder += '/';
  const std::string path = folder + "CastviewRem.psa";
  const std::string shipped = m_strProgramFolder + "CastviewRem.psa";
  // The shipped file is copied only when the user has none yet; the final TRUE makes CopyFile fail
  // rather than overwrite one that appears after the check. A failed copy is logged and the path
  // returned all the same, since OnStartup tests for the file itself.
  if (!tw::os::FileExists(path) && tw::os::FileExists(shipped) && !CopyFile(shipped.c_str(), path.c_str(), TRUE)) {
    char text[1200];
    std::snprintf(text, sizeof text, "CProgramSetupManager::OnStartup failed to copy setup file '%s' to location '%s'.",
                  shipped.c_str(), path.c_str());
    CDiagnostics::LogError(text, GetLastError(), CDiagnostics::LOG_ERRORS);
  }
  return path;
}

bool CRemoteSetupStore::OpenFile(const std::string& path) {
  // A file that cannot be read leaves the setup as it was.
  if (ReadRemoteProgramSetupFile(path, m_current, m_pClients, true) != 0) {
    CDiagnostics::Log(Format1("Failed to read program setup file %s.", path).c_str(), CDiagnostics::LOG_ERRORS);
    return false;
  }
  // Set before ClearModified takes its copy, so that a later Restore brings back this path as
  // well.
  m_current.m_strSetupFilePath = path;
  ClearModified();
  RecordSetupFilePath();
  CDiagnostics::Log(path.c_str(), CDiagnostics::LOG_INFORMATION);
  return true;
}

void CRemoteSetupStore::RecordSetupFilePath() {
  const std::string& path = m_current.m_strSetupFilePath;
  if (!WritePrivateProfileString("Setup", "SetupFilePath", path.c_str(), m_strIniFilePath.c_str()))
    CDiagnostics::Log("Failed to save setup file path to CastviewRem.ini.", CDiagnostics::LOG_ERRORS);
}

bool CRemoteSetupStore::OnStartup(const std::string& commandLinePsaPath, bool commandLineNamesSetup) {
  // A setup named on the command line is tried alone: when it is missing or its path is empty,
  // neither the ini entry nor the default file is looked at.
  if (commandLineNamesSetup) {
    if (!commandLinePsaPath.empty() && tw::os::FileExists(commandLinePsaPath)) return OpenFile(commandLinePsaPath);
    CDiagnostics::Log(Format1("Invalid PSA path on command line: %s", commandLinePsaPath).c_str(),
                      CDiagnostics::LOG_ERRORS);
    return false;
  }
  char stored[MAX_PATH] = {};
  // The result is the number of characters copied, so the warning means an empty entry. A missing
  // key yields kUntitledSetup instead; both lead to DefaultSetupPath below.
  if (!GetPrivateProfileString("Setup", "SetupFilePath", kUntitledSetup, stored, sizeof stored, m_strIniFilePath.c_str()))
    CDiagnostics::Log("Failed to get setup file path from CastviewRem.ini.", CDiagnostics::LOG_WARNINGS);
  std::string path = stored;
  if (path.empty() || path == kUntitledSetup) path = DefaultSetupPath();
  if (tw::os::FileExists(path)) return OpenFile(path);
  // A first run: the defaults, to be saved where the next run looks.
  m_current.m_strSetupFilePath = path;
  // Both copies get the path, so Restore keeps it. An ini entry naming a file that is gone also
  // ends here, and Save would then write to that path.
  m_saved = m_current;
  return false;
}

bool CRemoteSetupStore::SaveAs(const std::string& path) {
  const std::string previous = m_current.m_strSetupFilePath;
  m_current.m_strSetupFilePath = path;
  // The writer is given the setup with its new path already in it, which is why a failure has to
  // put `previous` back. The saved copy is untouched until the write succeeds, so unsaved changes
  // remain marked as such.
  if (WriteRemoteProgramSetupFile(path, m_current, CV2004::kCastviewVersion, m_pClients) != 0) {
    m_current.m_strSetupFilePath = previous;
    return false;
  }
  ClearModified();
  RecordSetupFilePath();
  return true;
}

std::string CRemoteSetupStore::Title() const {
  char text[1200];
  std::snprintf(text, sizeof text, "%s - %s%s ", kRemoteDisplayName, m_current.m_strSetupFilePath.c_str(),
                IsModified() ? "*" : "");
  return text;
}

}  // namespace CVRem
