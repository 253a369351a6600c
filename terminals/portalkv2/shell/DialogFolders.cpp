/*
 * Picks a start folder by taking the profile folder as the default and letting a stored setting
 * replace it.
 */
#include "terminals/portalkv2/shell/DialogFolders.h"

#include "platform/os/KnownFolders.h"
#include "platform/os/Win.h"
#include "terminal/link/Settings.h"

namespace PT95 {

std::string StartFolderOfKey(int key) {
  constexpr const char* kNotFound = "<NOT_FOUND>";
  std::string folder = tw::os::EnvironmentVariable("USERPROFILE").value_or("");
  char stored[MAX_PATH] = {};
  TWTerminal::GetStringFromIniFile(key, kNotFound, stored, sizeof stored);
  if (std::string(stored) != kNotFound) folder = stored;
  // An empty folder stays empty, because a lone '/' would name the root.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

}  // namespace PT95
