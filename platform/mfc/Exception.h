#pragma once
// The window layer's exceptions. They are thrown as pointers (throw new
// CUserException) and the catcher calls Delete(), as the suite's code does.
#include <string>

#include "platform/mfc/String.h"
#include "platform/os/MessageBox.h"

class CObject {
 public:
  virtual ~CObject() = default;
};

class CException : public CObject {
 public:
  explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
  // Frees an exception thrown with new; one on the stack is left alone.
  void Delete();
  // The message of the exception, cut to `maxLength` - 1 characters.
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxLength, UINT* helpContext = nullptr) const;
  // Shows the message in a message box (or `messageId`'s text when there is none).
  virtual int ReportError(UINT type = MB_OK, UINT messageId = 0) const;

  BOOL m_bAutoDelete;

 protected:
  // The text GetErrorMessage copies; empty means "no message".
  virtual std::string MessageText() const { return {}; }
};

// Tells the caller that the user was already told what went wrong (a dialog
// stays open, an operation ends quietly).
class CUserException : public CException {};

class CInvalidArgException : public CException {
 protected:
  std::string MessageText() const override { return "Encountered an improper argument."; }
};

class CMemoryException : public CException {
 protected:
  std::string MessageText() const override { return "Out of memory."; }
};

class CNotSupportedException : public CException {
 protected:
  std::string MessageText() const override { return "An unsupported operation was attempted."; }
};

class CFileException : public CException {
 public:
  enum { none = 0, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
         invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
         lockViolation, diskFull, endOfFile };
  explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;

 protected:
  std::string MessageText() const override;
};

class CArchiveException : public CException {
 public:
  enum { none = 0, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, const char* fileName = nullptr)
      : m_cause(cause), m_strFileName(fileName) {}
  int m_cause;
  CString m_strFileName;

 protected:
  std::string MessageText() const override;
};

[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
