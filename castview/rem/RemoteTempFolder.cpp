/*
 * Makes this program's folder for temporary files and clears old files out of it. Prepare must
 * succeed before CleanUp does anything, since it sets the path and creates the object that counts
 * the folder's other users. Failures in either are logged, but only Prepare returns its failure to
 * the caller.
 */
#include "castview/rem/RemoteTempFolder.h"

#include <cstdio>

#include "castview/hub/program/CastviewApp.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

namespace {

constexpr const char* kProgram = "CastviewRem";

}  // namespace

CRemoteTempFolder::CRemoteTempFolder() = default;
CRemoteTempFolder::~CRemoteTempFolder() = default;

BOOL CRemoteTempFolder::Prepare() {
  // Emptied first, so a failed Prepare leaves no path from an earlier call.
  m_strFolder.clear();
  char buffer[MAX_PATH] = {};
  if (!GetTempPath(sizeof buffer, buffer)) {
    CDiagnostics::LogError("Failed to find the location for temporary files.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  // The loops below strip the separators at the end and add their own: "/tmp/" becomes "/tmp",
  // then "/tmp/Tarnwell/CastviewRem".
  std::string folder = buffer;
  while (folder.size() > 1 && tw::os::IsPathSeparator(folder.back())) folder.pop_back();
  // One level at a time, because CreateDirectory makes only the last part of a path.
  for (const char* name : {"Tarnwell", kProgram}) {
    folder += "/";
    folder += name;
    if (TWUtility::IsDirectoryEx(folder)) continue;
    if (!CreateDirectory(folder.c_str(), nullptr)) {
      const std::string text = "Failed to create folder '" + folder + "' for temporary files..";
      CDiagnostics::LogError(text.c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
      return FALSE;
    }
  }
  m_strFolder = folder + "/";
  m_pUsers = std::make_unique<CV2004::CTempFolderInstances>(m_strFolder, kProgram);
  return TRUE;
}

int CRemoteTempFolder::CleanUp() {
  if (!m_pUsers) return 0;
  const int others = m_pUsers->CountOthers(kProgram);
  // With 2 others the text says 3, this one included, and no file is touched.
  if (others > 0) {
    char text[128];
    std::snprintf(text, sizeof text, "WARNING: There are now %d instances of Castview Remote running.", others + 1);
    CDiagnostics::Log(text, CDiagnostics::LOG_WARNINGS);
    return others;
  }
  for (const char* prefix : CV2004::kTempFilePrefixes) {
    for (const std::string& path : tw::os::FindFilesMatching(m_strFolder, std::string(prefix) + "*.tmp")) {
      // A file that cannot be deleted is logged and passed over; the result is still 0.
      if (!DeleteFile(path.c_str())) {
        const std::string text = "DeleteFile failed for " + path + ".";
        CDiagnostics::LogError(text.c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
      }
    }
  }
  return 0;
}

}  // namespace CVRem
