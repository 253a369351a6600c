#include "platform/utility/CastviewArchive.h"

#include "platform/os/Files.h"

namespace TWUtility {

CCastviewArchive::~CCastviewArchive() { Close(); }

BOOL CCastviewArchive::SetFullPath(const char* path, int) {
  m_strPath = path ? path : "";
  return m_strPath.empty() ? FALSE : TRUE;
}

BOOL CCastviewArchive::Open(DWORD disposition, DWORD access, DWORD& error) {
  Close();
  HANDLE file = CreateFile(m_strPath.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return FALSE;
  }
  m_hFile = file;
  error = ERROR_SUCCESS;
  return TRUE;
}

BOOL CCastviewArchive::CreateInitial(DWORD& error) { return Open(CREATE_ALWAYS, GENERIC_WRITE, error); }

BOOL CCastviewArchive::ReOpen(DWORD& error) { return Open(OPEN_ALWAYS, FILE_APPEND_DATA, error); }

BOOL CCastviewArchive::Write(const void* data, DWORD length, DWORD& written) {
  written = 0;
  if (m_hFile == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const char* bytes = static_cast<const char*>(data);
  while (written < length) {
    DWORD piece = 0;
    if (!WriteFile(m_hFile, bytes + written, length - written, &piece, nullptr)) return FALSE;
    if (piece == 0) {
      SetLastError(ERROR_DISK_FULL);
      return FALSE;
    }
    written += piece;
  }
  return TRUE;
}

void CCastviewArchive::Close() {
  if (m_hFile != nullptr) CloseHandle(m_hFile);
  m_hFile = nullptr;
}

}  // namespace TWUtility
