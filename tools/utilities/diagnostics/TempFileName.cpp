/*
 * Makes an empty temporary file by asking the system for its folder and then for a unique name in
 * it.
 */
#include "tools/utilities/diagnostics/TempFileName.h"

#include <vector>

#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWUtility {

std::string TWLGetTempFileName() {
  // With no buffer the call returns the size needed, which sizes the vector below.
  DWORD length = GetTempPath(0, nullptr);
  if (length == 0) return {};
  std::vector<char> folder(length + 1);
  if (GetTempPath(length + 1, folder.data()) == 0) {
    CDiagnostics::LogError("Failed to obtain folder for temporary files.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return {};
  }
  char name[MAX_PATH] = {};
  if (GetTempFileName(folder.data(), "", 0, name) == 0) return {};
  return name;
}

}  // namespace TWUtility
