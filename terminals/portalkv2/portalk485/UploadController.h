#pragma once
// What an upload thread asks of the controller it runs for: the window its
// dialogs and the conversion offer run on, its requests and their replies,
// the line, and the flags an upload sets. Portalk485's and PortalkIM's
// controllers both give it, so that one upload thread serves both lines.
#include <cstdint>

#include "platform/mfc/Wnd.h"
#include "terminal/link/CharQueueThread.h"

namespace TWTerminal {
class CAlgorithm;
class CSuperComReadWrite;
class CXMLElement;
class CXMLSmartNode;
}  // namespace TWTerminal

namespace PT485 {

class IUploadController {
 public:
  virtual CWnd& GetControllerWindow() = 0;
  virtual TWTerminal::CAlgorithm* GetTerminalAlgorithm() = 0;
  // A request addressed to the instrument in use, its reply searched from
  // `target` and parsed up to `popTag`, the content of `pushTag` into
  // `node`; with `wait`, 1 when the reply was parsed (see the controllers'
  // SendCommandEx). `secondsBetweenChars` 0 keeps the parser's own limit.
  virtual int UploadRequest(const char* command, const char* target, const char* popTag, const char* pushTag,
                            TWTerminal::CXMLSmartNode* node, int secondsBetweenChars, int wait, DWORD overallMs) = 0;
  virtual bool IsReplyReported() = 0;
  // Ends the request that waits for its reply, as if its reply had stopped.
  virtual void EndRequest() = 0;
  // The code the parser reported on the last request; the request's own code when it was answered.
  virtual int GetReportResult() = 0;
  virtual TWTerminal::CXMLElement* ReplyElement(const char* name) = 0;
  virtual TWTerminal::CSuperComReadWrite* GetLink() = 0;
  virtual uint64_t GetReceivedCount() const = 0;
  virtual bool IsUploadCancelled() const = 0;
  virtual void SetUploadRunning(int running) = 0;
  virtual void SetEcho(int on) = 0;
  // The controller's task flags while the upload runs.
  virtual void BeginUploadTask() = 0;
  virtual void EndUploadTask() = 0;
  virtual void PostToCommandView(UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~IUploadController() = default;
};

}  // namespace PT485
