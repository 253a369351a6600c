/*
 * Gives the exception classes their message text and throws them for the Afx helpers.
 * GetErrorMessage and ReportError both get their words from the virtual MessageText, so a new
 * class only has to override that. The helpers throw heap objects with auto-delete on, and whoever
 * catches the pointer releases it through Delete.
 */
#include "platform/mfc/Exception.h"

#include <cstring>

#include "platform/mfc/MessageBoxes.h"

void CException::Delete() {
  // The object may be gone after this, so a catcher must not touch it again.
  if (m_bAutoDelete) delete this;
}

// The result tells whether there is a message, not whether it fitted: with `maxLength` 10, "Out of
// memory." is cut to "Out of me" and a NUL, and TRUE still comes back.
BOOL CException::GetErrorMessage(LPTSTR error, UINT maxLength, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  const std::string text = MessageText();
  if (error && maxLength > 0) {
    const std::size_t n = std::min<std::size_t>(text.size(), maxLength - 1);
    std::memcpy(error, text.data(), n);
    error[n] = '\0';
  }
  return text.empty() ? FALSE : TRUE;
}

int CException::ReportError(UINT type, UINT messageId) const {
  std::string text = MessageText();
  // The `messageId` text is tried only when the class has no message of its own.
  if (text.empty()) {
    CString fallback;
    if (messageId && fallback.LoadString(messageId)) text = fallback.str();
    else text = "An unknown error has occurred.";
  }
  return AfxMessageBox(text.c_str(), type);
}

std::string CFileException::MessageText() const {
  // Indexed by m_cause, so the order must stay that of the enum in CFileException, none (0) to
  // endOfFile (14).
  static const char* const kCauses[] = {
      "No error occurred.", "An unspecified error occurred.", "The file could not be located.",
      "All or part of the path is invalid.", "The permitted number of open files was exceeded.",
      "The file could not be accessed.", "There was an attempt to use an invalid file handle.",
      "The current working directory cannot be removed.", "There are no more directory entries.",
      "There was an error trying to set the file pointer.", "There was a hardware error.",
      "A sharing violation occurred.", "A locking violation occurred.", "The disk is full.",
      "The end of file was reached."};
  // A cause outside the enum, such as -1, reads as the unspecified error instead of indexing
  // outside the table.
  const char* cause = m_cause >= 0 && m_cause <= endOfFile ? kCauses[m_cause] : kCauses[1];
  return m_strFileName.IsEmpty() ? std::string(cause) : std::string(m_strFileName) + ": " + cause;
}

std::string CArchiveException::MessageText() const {
  // Archive causes have their own numbers: endOfFile is 3 here but 14 for a file.
  static const char* const kCauses[] = {
      "No error occurred.", "An unspecified error occurred.", "Tried to write to an archive opened for loading.",
      "Reached the end of the file while reading an object.", "Tried to read from an archive opened for storing.",
      "Invalid file format.", "Tried to read an object into an object of the wrong type.",
      "Tried to read an object with a different version of the class."};
  const char* cause = m_cause >= 0 && m_cause <= badSchema ? kCauses[m_cause] : kCauses[1];
  return m_strFileName.IsEmpty() ? std::string(cause) : std::string(m_strFileName) + ": " + cause;
}

void AfxThrowUserException() { throw new CUserException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
  throw new CFileException(cause, osError, fileName);
}
void AfxThrowArchiveException(int cause, const char* fileName) { throw new CArchiveException(cause, fileName); }
