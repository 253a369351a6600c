/*
 * Plain string rules for paths and file names; the disk is not touched.
 */
#include "terminal/conversion/PathRules.h"

#include "platform/utility/Paths.h"

namespace TWTerminal {

std::string RemoveExtension(const std::string& path) {
  const std::string::size_type separator = LastPathSeparator(path);
  const std::string::size_type nameStart = separator == std::string::npos ? 0 : separator + 1;
  const std::string::size_type dot = path.rfind('.');
  // For "run.1/cast" the dot is at 3 and the name starts at 6, so the path is returned unchanged.
  if (dot == std::string::npos || dot <= nameStart) return path;
  return path.substr(0, dot);
}

std::string SafePathComponent(const std::string& text) {
  std::string safe = text;
  for (char& c : safe)
    if (c == '/' || c == '\\') c = '_';
  // The search resumes where it replaced, so "..." becomes "__.".
  for (std::string::size_type at = safe.find(".."); at != std::string::npos; at = safe.find("..", at))
    safe.replace(at, 2, "__");
  return safe;
}

}  // namespace TWTerminal
