#pragma once
// A file that grows while a cast is recorded (the raw archive, the bottle
// log, the mark and navigation files, a terminal's capture): every Write
// goes to the file at once, unbuffered, so that a program that is killed
// keeps every byte it wrote before.
#include <string>

#include "platform/os/Files.h"

namespace TWUtility {

class CCastviewArchive {
 public:
  CCastviewArchive();
  virtual ~CCastviewArchive();
  CCastviewArchive(const CCastviewArchive&) = delete;
  CCastviewArchive& operator=(const CCastviewArchive&) = delete;

  // The file's path, of `size` - 1 characters (size counts the terminator);
  // 0 for a null or empty path, or while a file is open.
  int SetFullPath(const char* path, int size);
  const char* GetFullPath() const { return m_path.c_str(); }
  // Creates the file anew (an existing one is emptied); 0 with the system
  // error in `*error` on failure.
  int CreateInitial(DWORD* error);
  // Opens the file to append to it (made when it is missing); 0 with the
  // system error on failure.
  int ReOpen(DWORD* error);
  // Writes `count` bytes at the end; `*written` tells how many reached the
  // file. Non-zero only when all did: a write that fails (a full disk, a
  // size limit) leaves the file as it was before it.
  int Write(const void* bytes, DWORD count, DWORD* written);
  // Closes the file; non-zero when one was open.
  int Close();
  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

 private:
  int Open(DWORD disposition, DWORD* error);

  std::string m_path;
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
};

}  // namespace TWUtility
