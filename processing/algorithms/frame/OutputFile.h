#pragma once
// An output file of an algorithm library. When the output names the same
// file as the input, the bytes go to a temporary file in the output's own
// folder, which replaces the input in one step only when the output is
// complete; until then, and on every failure, the input stays as it was.
#include <cstdio>
#include <string>

class COutputFile {
 public:
  COutputFile() = default;
  ~COutputFile();
  COutputFile(const COutputFile&) = delete;
  COutputFile& operator=(const COutputFile&) = delete;

  // Opens `path` for binary writing (created or emptied), or, when it is the
  // same file as `inputPath`, a new temporary file "<prefix>XXXXXX.tmp" beside
  // it. False, with the system's last error set, when it cannot be opened.
  bool Open(const std::string& path, const std::string& inputPath, const char* tempPrefix = "tw");
  FILE* Get() const { return m_file; }
  bool IsOpen() const { return m_file != nullptr; }
  // The output's path, and the file the bytes go to (the temporary one when in place).
  const std::string& Path() const { return m_path; }
  const std::string& WritePath() const { return m_inPlace ? m_tempPath : m_path; }
  bool IsInPlace() const { return m_inPlace; }

  // Closes the file; in place, renames the temporary file over the output.
  // False when a write, the close or the rename failed: in place the
  // temporary file is then removed and the output (the input) is untouched.
  bool Commit();
  // Closes the file; in place the temporary file is removed.
  void Abandon();
  // Closes and removes the output (the temporary file when in place).
  void Delete();

 private:
  void Close();

  FILE* m_file = nullptr;
  std::string m_path;
  std::string m_tempPath;
  bool m_inPlace = false;
};
