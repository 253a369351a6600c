#pragma once
// The send script: an XML file ("PortalkAFV2Script") of commands, waits,
// escapes and settings that a worker plays to the instrument element by
// element, waiting for the prompt (or for the reply to fall silent) after
// each command. The quick XML parser reads the file; the element handler
// acts at each end tag. The replies reach the terminal window through the
// controller as any received character.
//
// A script stops at the next element once cancelled, and one that could not
// do what it says (a command that did not leave the port, an element out of
// place, a text or a number out of range) ends with a message box as well as
// the log.
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/utility/QDParserDataSource.h"
#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/XMLTagLookupMap.h"
#include "terminals/autofire/CmdThread.h"

namespace ptaf {

class CSendScript;

// The longest text a SendString may send, and the largest number a Wait,
// SetTimeout or MillisBetweenCharsSent may give.
inline constexpr std::size_t kMaxScriptCommandLength = 1024;
inline constexpr long kMaxScriptWaitMs = 3600000;
inline constexpr long kMaxScriptTimeoutMs = 3600000;
inline constexpr long kMaxScriptPauseMs = 10000;

class CSendScriptEventHandler : public TWUtility::CQDParserEventHandler {
 public:
  CSendScriptEventHandler();
  ~CSendScriptEventHandler() override = default;

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void text(const std::string& text) override { m_strText = text; }

  virtual void start_SendString(TWUtility::CXMLAttributeList&) {}
  virtual void start_Wait(TWUtility::CXMLAttributeList&) {}
  virtual void start_Escape(TWUtility::CXMLAttributeList&) {}
  virtual void start_SetTimeout(TWUtility::CXMLAttributeList&) {}
  virtual void start_PortalkAFV2Script(TWUtility::CXMLAttributeList&) {}
  virtual void start_MillisBetweenCharsSent(TWUtility::CXMLAttributeList&) {}
  virtual void OnStartTagNotSupported(TWUtility::CXMLAttributeList&) {}
  virtual void end_SendString() {}
  virtual void end_Wait() {}
  virtual void end_Escape() {}
  virtual void end_SetTimeout() {}
  virtual void end_PortalkAFV2Script() {}
  virtual void end_MillisBetweenCharsSent() {}
  virtual void OnEndTagNotSupported() {}
  virtual void OnTagMisMatch(const std::string& /*found*/, const std::string& /*expected*/) {}
  virtual void OnStackEmptyError(const std::string& /*found*/) {}
  // Before an element acts: a handler may end the run here.
  virtual void BeforeElement() {}

 protected:
  const std::string& Text() const { return m_strText; }

 private:
  TWUtility::CXMLTagLookupMap<CSendScriptEventHandler> m_map;
  std::vector<std::string> m_stack;
  std::string m_strText;
};

class CSendScriptEventHandlerImp : public CSendScriptEventHandler {
 public:
  explicit CSendScriptEventHandlerImp(CSendScript* runner) : m_pRunner(runner) {}

  void end_SendString() override;
  void end_Wait() override;
  void end_Escape() override;
  void end_SetTimeout() override;
  void end_MillisBetweenCharsSent() override;
  void OnTagMisMatch(const std::string& found, const std::string& expected) override;
  void OnStackEmptyError(const std::string& found) override;
  void BeforeElement() override;

 private:
  // The element's number, or 0 for none; one beyond `most` ends the run.
  long Number(const char* element, long most) const;
  CSendScript* m_pRunner;
};

class CSendScript : public CCmdThread, public TWUtility::CQDParserDataSource {
 public:
  CSendScript() { SetNickname("CSendScript"); }
  ~CSendScript() override;

  // The Open dialog in the folder of the script last chosen for the
  // configuration in use; IDOK with the path, IDCANCEL, or -1 when it cannot be shown.
  static int PromptForPath(const std::string& iniPath, int configurationType, std::string& path);
  // Binds the runner to the controller, creates the handler and opens the
  // file: TRUE when it is open.
  BOOL OpenScript(CGetPrompt* promptWatcher, CAlgorithm* controller, const std::string& path);
  // True when the prompt came; false on time-out or an earlier cancel.
  // Throws the handler's exception when cancelled while waiting, or when the
  // text could not be written.
  bool SendScriptCommand(const char* command);
  int Read() override;

  DWORD Timeout() const { return m_nTimeout; }
  int Pause() const { return m_nPause; }
  void SetTimeout(DWORD ms) { m_nTimeout = ms; }
  void SetPause(int ms) { m_nPause = ms; }
  void SendEscape();
  // Sleeps, ended early by Cancel.
  void Wait(DWORD ms);
  // Throws the handler exception that ends the run as a cancel when one came.
  void ThrowIfCancelled();
  // A fault the user is told of at the end.
  void NoteFailure() { m_bFailed = true; }
  bool Failed() const { return m_bFailed; }

 protected:
  DWORD ThreadFunction() override;

 private:
  [[noreturn]] void Cancelled();

  std::unique_ptr<CSendScriptEventHandlerImp> m_pHandler;
  std::atomic<DWORD> m_nTimeout{3000};
  std::atomic<int> m_nPause{20};
  std::FILE* m_pFile = nullptr;
  std::atomic<bool> m_bFailed{false};
};

}  // namespace ptaf
