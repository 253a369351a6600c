#include "terminal/link/TempFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/StagedNames.h"
#include "platform/os/SystemError.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

constexpr std::size_t kMaxPath = 260;
// Room a temporary file's name needs after the folder.
constexpr std::size_t kTempNameRoom = 13;

std::mutex g_tempLock;
char g_tempFolder[kMaxPath + 1] = {};
bool g_tempReady = false;
std::string g_tempRoot;  // the system's temporary folder the folder was made in

int ReportFolderFailure(const std::string& folder) {
  CDiagnostics::LogError(
      tw::os::CrtFormat("Failed to create folder '%s' for temporary files..", folder.c_str()).c_str(),
      GetLastError(), CDiagnostics::LOG_ERRORS);
  return 0;
}

std::string SystemTempPath() {
  char temp[kMaxPath + 1] = {};
  const DWORD length = GetTempPath(sizeof temp, temp);
  return length == 0 || length > kMaxPath ? std::string() : std::string(temp, length);
}

int InitializeTempFolderLocked() {
  g_tempFolder[0] = '\0';
  g_tempReady = false;
  g_tempRoot.clear();
  char temp[kMaxPath + 1] = {};
  const DWORD length = GetTempPath(sizeof temp, temp);
  if (length == 0 || length > kMaxPath) {
    CDiagnostics::LogError("Failed to find the location for temporary files.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    PortalkMessageBox(
        "GetTempPath() failed.  Please ask your system administrator to configure the TMP environment variable.",
        MB_ICONERROR);
    return 0;
  }
  std::string root = temp;
  while (!root.empty() && tw::os::IsPathSeparator(root.back()) && root.size() > 1) root.pop_back();
  if (!TWUtility::IsDirectoryEx(root)) {
    const std::string text = tw::os::CrtFormat(
        "The folder designated for your temporary files, '%s', does not exist. Please consult your system "
        "administrator.",
        root.c_str());
    CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
    PortalkMessageBox(text.c_str(), MB_ICONERROR);
    return 0;
  }
  // The suite's folder of this user alone; inside it nobody else can plant
  // anything, so the terminals' folder is made there as usual.
  const std::string ownName = tw::os::JoinPath(root, "Tarnwell-" + std::to_string(::getuid()));
  const std::optional<std::string> own = tw::os::OwnTempFolder(root, "Tarnwell");
  if (!own) return ReportFolderFailure(ownName);
  const std::string terminals = tw::os::JoinPath(*own, "PortalkV2");
  if (!TWUtility::IsDirectoryEx(terminals) && !CreateDirectory(terminals.c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS)
    return ReportFolderFailure(terminals);
  const std::string folder = terminals + "/";
  if (folder.size() + kTempNameRoom >= kMaxPath + 1) {
    CDiagnostics::Log(tw::os::CrtFormat("Path for temp files, '%s', is too long.", folder.c_str()).c_str(),
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  std::strncpy(g_tempFolder, folder.c_str(), kMaxPath);
  g_tempReady = true;
  g_tempRoot = temp;
  // The uploads' state files that a terminal killed or crashed left behind;
  // those another terminal holds stay.
  for (const char* prefix : {"HDR", "IST"}) tw::os::RemoveStaleTempFiles(folder, prefix);
  return 1;
}

// The folder made before is still the one to use: it is there, and the
// system's temporary folder is still the one it was made in. Someone may
// have emptied the temporary folder since (a clean-up at sea, a test's
// folder removed), and a file asked for in a folder that is gone would fail.
bool TempFolderStillHolds() {
  return g_tempReady && SystemTempPath() == g_tempRoot && TWUtility::IsDirectoryEx(g_tempFolder);
}

}  // namespace

int InitializeTempFolder() {
  std::lock_guard<std::mutex> hold(g_tempLock);
  return InitializeTempFolderLocked();
}

const char* GetTempFolder() {
  std::lock_guard<std::mutex> hold(g_tempLock);
  if (!TempFolderStillHolds() && !InitializeTempFolderLocked()) return nullptr;
  return g_tempFolder;
}

CString GetDefaultErrorLogPath() {
  static const char* const kFolders[] = {"LOCALAPPDATA", "Tarnwell", "PortalkV2"};
  std::string path;
  if (TWUtility::GetOrCreateFolder(path, kFolders, 3))
    path += std::string(GetApplicationData(static_cast<unsigned>(GetApplication()))->m_szProgramName) + "_Log.txt";
  return CString(path.c_str());
}

}  // namespace TWTerminal
