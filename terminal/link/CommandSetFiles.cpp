/*
 * Checks and builds the file name first and only then joins it to the folder, so a refused device
 * type or version never reaches the file search.
 */
#include "terminal/link/CommandSetFiles.h"

#include <algorithm>

#include "platform/os/Files.h"

namespace TWTerminal {

namespace {

bool NamesAnotherFolder(const std::string& text) {
  return text.find_first_of("/\\") != std::string::npos || text.find("..") != std::string::npos;
}

}  // namespace

std::optional<std::string> CommandSetFileName(const std::string& deviceType, const std::string& version,
                                              const char* suffix) {
  if (deviceType.empty() || NamesAnotherFolder(deviceType) || NamesAnotherFolder(version)) return std::nullopt;
  std::string name = deviceType;
  if (!version.empty()) name += "_" + version;
  name += suffix;
  // Runs over the whole name, suffix included: "AB 12" with version "1.3" gives
  // "AB_12_1.3_CommandSet.XML".
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

std::optional<std::string> CommandSetFilePath(const std::string& folder, const std::string& deviceType,
                                              const std::string& version, const char* suffix) {
  const std::optional<std::string> name = CommandSetFileName(deviceType, version, suffix);
  if (!name) return std::nullopt;
  std::string path = folder;
  // An empty folder gets no separator, which would turn the relative name into a path from the
  // root.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += *name;
  if (std::optional<std::string> found = tw::os::FindFileNoCase(path)) return found;
  return path;
}

}  // namespace TWTerminal
