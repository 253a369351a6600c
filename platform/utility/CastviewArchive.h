#pragma once
// A plain output file of the suite's programs: made anew or opened to append,
// written in pieces, closed. Every call says whether it worked; a failure
// leaves the system's error code where the call hands it back (or in the last
// error for Write).
#include <string>

#include "platform/os/Handles.h"

namespace TWUtility {

class CCastviewArchive {
 public:
  CCastviewArchive() = default;
  virtual ~CCastviewArchive();
  CCastviewArchive(const CCastviewArchive&) = delete;
  CCastviewArchive& operator=(const CCastviewArchive&) = delete;

  // The file's path; `size` is the caller's buffer size (the path's length
  // plus one), kept for the callers' signatures.
  BOOL SetFullPath(const char* path, int size);
  const char* GetFullPath() const { return m_strPath.c_str(); }
  // Makes the file anew (an existing one is emptied) and keeps it open.
  BOOL CreateInitial(DWORD& error);
  // Opens the file to append to it (made when missing).
  BOOL ReOpen(DWORD& error);
  // Writes all `length` bytes; `written` counts what reached the file. A
  // short write (a full disk) is a failure.
  BOOL Write(const void* data, DWORD length, DWORD& written);
  BOOL IsOpen() const { return m_hFile != nullptr; }
  void Close();

 private:
  BOOL Open(DWORD disposition, DWORD access, DWORD& error);

  std::string m_strPath;
  HANDLE m_hFile = nullptr;
};

}  // namespace TWUtility
