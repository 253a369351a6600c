#pragma once
// One output file of an upload: it grows under its partial name in its own
// folder ("<name>.partial", the terminal library's rule for the uploaded data
// file), every write flushed so that an upload cut off keeps what came
// before the cut, and takes its own name only when the upload ended well. A
// file of the chosen name is therefore always a whole upload.
#include <cstdio>
#include <string>
#include <string_view>

namespace ptaf {

class CUploadOutputFile {
 public:
  CUploadOutputFile() = default;
  // A file still open is left under its partial name.
  ~CUploadOutputFile();
  CUploadOutputFile(const CUploadOutputFile&) = delete;
  CUploadOutputFile& operator=(const CUploadOutputFile&) = delete;

  // Creates the partial file anew (binary); false with errno. An open file
  // is abandoned first.
  bool Open(const std::string& path);
  bool IsOpen() const { return m_file != nullptr; }
  FILE* Handle() const { return m_file; }
  // Writes and flushes the bytes, NUL bytes included: false when any was refused.
  bool Write(std::string_view bytes);
  // Flushed, synced, closed and renamed to its name (an older file of that
  // name is replaced): false with errno, the partial file then kept.
  bool Finish();
  // Closed under the partial name; false when nothing was open.
  bool Abandon();

  const std::string& Path() const { return m_strPath; }
  std::string PartialPath() const;

 private:
  FILE* m_file = nullptr;
  std::string m_strPath;
};

}  // namespace ptaf
