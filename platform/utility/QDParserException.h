#pragma once
// The quick XML parser's exceptions. Like the framework's exceptions they
// are thrown as pointers (throw new ...) and the catcher deletes them with
// Delete(). Each carries a message and two integers the thrower chooses.
//   CQDParserException              malformed input, raised by the parser
//   CQDParserEventHandlerException  raised by a handler to end a parse
//   CQDParserDataSourceException    raised by a source to end a parse
#include <string>

#include "platform/os/Win.h"

namespace TWUtility {

class CQDExceptionBase {
 public:
  CQDExceptionBase(const char* message, int code, int flag);
  virtual ~CQDExceptionBase();
  CQDExceptionBase(const CQDExceptionBase&) = delete;
  CQDExceptionBase& operator=(const CQDExceptionBase&) = delete;

  // Copies the message, cut to size - 1 characters; TRUE when there is one.
  virtual BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const;
  // Tells the user: with nobody to answer a message box the text goes to
  // standard error. Returns the button taken (1, OK).
  virtual int ReportError(UINT type = 0, UINT messageId = 0) const;
  void Delete();

  const std::string& GetMessage() const { return m_strMessage; }
  int GetCode() const { return m_nCode; }
  int GetFlag() const { return m_nFlag; }

 private:
  std::string m_strMessage;
  int m_nCode;
  int m_nFlag;
};

class CQDParserException : public CQDExceptionBase {
 public:
  explicit CQDParserException(const char* message, int code = 0, int flag = 0)
      : CQDExceptionBase(message, code, flag) {}
};

class CQDParserEventHandlerException : public CQDExceptionBase {
 public:
  CQDParserEventHandlerException(const char* message, int code = 0, int flag = 0)
      : CQDExceptionBase(message, code, flag) {}
};

class CQDParserDataSourceException : public CQDExceptionBase {
 public:
  CQDParserDataSourceException(const char* message, int code = 0, int flag = 0)
      : CQDExceptionBase(message, code, flag) {}
};

}  // namespace TWUtility
