#pragma once
// An output file of an algorithm library, whole or absent: the bytes go to a
// temporary file in the output's own folder, which takes the output's name
// in one step only when the output is complete. Until then, and on every
// failure or stop, a file of that name (the input itself when the output
// replaces it) stays as it was, and a reader never sees a partial output.
#include <cstdio>
#include <string>

#include "platform/os/Files.h"

class COutputFile {
 public:
  COutputFile() = default;
  ~COutputFile();
  COutputFile(const COutputFile&) = delete;
  COutputFile& operator=(const COutputFile&) = delete;

  // Opens a new temporary file "<prefix>XXXXXX.tmp" beside `path` for binary
  // writing (and reading back). `inputPath` tells whether the output
  // replaces the input (the same file). False, with the system's last error
  // set, when it cannot be opened.
  bool Open(const std::string& path, const std::string& inputPath, const char* tempPrefix = "tw");
  FILE* Get() const { return m_file.Get(); }
  bool IsOpen() const { return m_file.IsOpen(); }
  // The output's path, and the file the bytes go to until Commit.
  const std::string& Path() const { return m_file.Path(); }
  const std::string& WritePath() const { return m_file.WritePath(); }
  bool IsInPlace() const { return m_inPlace; }
  // Cuts what was written at `length` (the stream's buffer written first).
  bool Truncate(long long length) { return length >= 0 && m_file.Truncate(static_cast<uint64_t>(length)); }

  // Closes the file and renames it over the output. False when a write, the
  // close or the rename failed: the temporary file is then removed and the
  // output's previous file is untouched.
  bool Commit();
  // Closes and removes the temporary file; the output's previous file stays.
  void Abandon();
  // The output is dropped (a failed run's, or one the run decided not to
  // have): as Abandon, nothing of it is ever seen under its name, and a
  // previous file of that name stays as it was.
  void Delete();

 private:
  tw::os::StagedFile m_file;
  bool m_inPlace = false;
};
