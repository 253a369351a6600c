#include "platform/utility/CastviewArchive.h"

#include <cstring>

namespace TWUtility {

CCastviewArchive::CCastviewArchive() = default;

CCastviewArchive::~CCastviewArchive() { Close(); }

int CCastviewArchive::SetFullPath(const char* path, int size) {
  if (path == nullptr || size <= 1 || IsOpen()) return 0;
  m_path.assign(path, strnlen(path, static_cast<std::size_t>(size - 1)));
  return m_path.empty() ? 0 : 1;
}

int CCastviewArchive::Open(DWORD disposition, DWORD* error) {
  if (error) *error = ERROR_SUCCESS;
  if (IsOpen() || m_path.empty()) {
    if (error) *error = IsOpen() ? ERROR_ALREADY_EXISTS : ERROR_INVALID_PARAMETER;
    return 0;
  }
  // Appending access: every write lands at the end, also after another
  // program appended (a reader never moves our position).
  m_hFile = CreateFile(m_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) {
    if (error) *error = GetLastError();
    return 0;
  }
  return 1;
}

int CCastviewArchive::CreateInitial(DWORD* error) { return Open(CREATE_ALWAYS, error); }

int CCastviewArchive::ReOpen(DWORD* error) { return Open(OPEN_ALWAYS, error); }

int CCastviewArchive::Write(const void* bytes, DWORD count, DWORD* written) {
  if (written) *written = 0;
  if (!IsOpen() || (bytes == nullptr && count > 0)) return 0;
  if (count == 0) return 1;
  LONG endHigh = 0;
  const DWORD endLow = SetFilePointer(m_hFile, 0, &endHigh, FILE_END);
  const bool endKnown = !(endLow == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS);
  if (WriteFile(m_hFile, bytes, count, written, nullptr)) return 1;
  // A full disk or a size limit cut the record: what reached the file is
  // taken back, so that the file still ends with its last whole record.
  const DWORD error = GetLastError();
  if (endKnown && SetFilePointer(m_hFile, static_cast<LONG>(endLow), &endHigh, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
      SetEndOfFile(m_hFile) && written)
    *written = 0;
  SetLastError(error);
  return 0;
}

int CCastviewArchive::Close() {
  if (!IsOpen()) return 0;
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
  return 1;
}

}  // namespace TWUtility
