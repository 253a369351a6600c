#pragma once
// A benchmark's own folder under the temporary folder, made fresh and taken
// away with everything in it when its holder goes, so that no run leaves
// files behind.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tw::bench {

class CScratchFolder {
 public:
  // "<temporary folder>/<prefix>-XXXXXX"; its path is empty when it could not be made.
  explicit CScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~CScratchFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace tw::bench
