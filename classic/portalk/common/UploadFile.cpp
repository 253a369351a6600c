/*
 * Prepares an upload's destination file: on success the archive is left open, positioned after its
 * header, for the caller to append to.
 */
#include "classic/portalk/common/UploadFile.h"

#include "platform/mfc/Afx.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"

namespace classic {

bool CreateUploadFile(TWUtility::CCastviewArchive& file, const std::string& path, const std::string& header) {
  file.Close();
  // The length passed counts the terminating null as well.
  file.SetFullPath(path.c_str(), static_cast<int>(path.size()) + 1);
  DWORD error = 0;
  if (!file.CreateInitial(&error)) {
    AfxMessageBox(("Can't create " + path + ": " + tw::os::SystemErrorText(error)).c_str(), MB_OK);
    return false;
  }
  DWORD written = 0;
  if (!file.Write(header.data(), static_cast<DWORD>(header.size()), &written)) {
    // Read before Close and CreateFile, since either can replace the thread's last error and the
    // message would then give the wrong reason.
    const DWORD why = GetLastError();
    file.Close();
    // Emptied again: what part of the header went in is no header.
    const HANDLE emptied = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (emptied != INVALID_HANDLE_VALUE) CloseHandle(emptied);
    AfxMessageBox(("Can't write " + path + ": " + tw::os::SystemErrorText(why)).c_str(), MB_OK);
    return false;
  }
  return true;
}

}  // namespace classic
