#include "platform/utility/Paths.h"

namespace {
// Position of the '.' that starts the extension of the file-name part, or npos.
std::string::size_type ExtensionDot(const std::string& path) {
  auto sep = LastPathSeparator(path);
  auto nameStart = sep == std::string::npos ? 0 : sep + 1;
  auto dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return std::string::npos;
  return dot;
}
}  // namespace

std::string::size_type LastPathSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

int ExtractFileName(const std::string& path, std::string& name, int withExtension) {
  auto sep = LastPathSeparator(path);
  name = sep == std::string::npos ? path : path.substr(sep + 1);
  if (!withExtension) {
    auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
  }
  return name.empty() ? 0 : 1;
}

int ExtractDirectory(const std::string& path, std::string& folder, int withTrailingSeparator) {
  auto sep = LastPathSeparator(path);
  if (sep == std::string::npos) {
    folder.clear();
    return 0;
  }
  folder = path.substr(0, withTrailingSeparator ? sep + 1 : sep);
  if (folder.empty()) folder = path.substr(0, 1);  // the root folder itself
  return 1;
}

void ExtractExtension(const std::string& path, std::string& extension) {
  auto dot = ExtensionDot(path);
  extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

void SetExtension(std::string& path, const std::string& extension) {
  auto dot = ExtensionDot(path);
  if (dot != std::string::npos) path.erase(dot);
  if (extension.empty()) return;
  if (extension[0] != '.') path += '.';
  path += extension;
}
