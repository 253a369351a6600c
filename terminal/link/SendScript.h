#pragma once
// The send script: an XML file of what a terminal sends to the instrument,
// one instruction after the other (strings, escapes, pauses and how long to
// wait for each reply's Executed element). CSendScript runs one: the
// processor reads and carries out the file on a thread of its own, the
// receiver captures and parses the replies (SendScriptReceiver.h) and shows
// them when the run ends.
//
// Run codes: 1 the whole file processed, 2 an error of the file, 3 an error
// of the script (also a failed write to the port, a parse error, an abort),
// 13 another library exception, 14 any other failure.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/utility/QDParserDataSource.h"
#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/ThreadBase.h"
#include "platform/utility/XMLTagLookupMap.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/CommandViewEntries.h"
#include "terminal/link/SendScriptReceiver.h"
#include "terminal/link/SuperComReadWrite.h"
#include "terminal/link/TerminalProgressBar.h"

namespace TWTerminal {

class CSendScript;

class CSendScriptFileProcessor : public TWUtility::CQDParserEventHandler, public TWUtility::CThreadBase {
 public:
  static constexpr unsigned kDefaultGlobalTimeoutMs = 3000;
  static constexpr unsigned kDefaultGlobalWaitMs = 300;
  static constexpr DWORD kCharacterPauseMs = 20;

  explicit CSendScriptFileProcessor(CSendScript* owner);
  // Ends a run still going and waits for its thread.
  ~CSendScriptFileProcessor() override;

  void Bind(CAlgorithm* controller, CSuperComReadWrite* link, CStatusBar* statusBar, CTerminalProgressBar* progressBar,
            CSendScriptReceiver* receiver, HWND terminalWindow);
  int RegisterTags();
  bool CanRun() const;
  // Steps 3 to 6 of a start: the path kept, the file opened, the thread started.
  BOOL Start(const CString& path);
  void Abort();
  void OnExecutedTagParsed();

  void startDocument() override;
  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void endDocument() override;
  void text(const std::string& text) override;

  // The handlers of the tag table.
  void BeginRoot(TWUtility::CXMLAttributeList& attributes);
  void EndRoot();
  void BeginSendString(TWUtility::CXMLAttributeList& attributes);
  void EndSendString();
  void BeginNothing(TWUtility::CXMLAttributeList& attributes);
  void EndWait();
  void EndEscape();
  void EndSetGlobalTimeout();
  void EndSetGlobalWait();
  void EndSetPrependString();

 protected:
  DWORD ThreadFunction() override;

 private:
  [[noreturn]] void Raise(const std::string& message);
  std::string Position() const;
  // The element text as a number; a warning with `format` (path, text, value)
  // when it ends in something other than white space.
  unsigned ReadNumber(const char* format);
  void SetPane(int pane, const std::string& text);
  // The wait for the reply's Executed element: armed before the text goes
  // (null when no wait is asked for), then waited for, then closed.
  HANDLE ArmExecutedWait();
  void ExecutedWait(HANDLE semaphore, const std::string& sent);
  void DisarmExecutedWait(HANDLE semaphore);
  // A pause that only Abort ends early; false when it could not be set up.
  bool Pause(unsigned milliseconds);

  CAlgorithm* m_pAlgorithm = nullptr;
  CSuperComReadWrite* m_pLink = nullptr;
  CStatusBar* m_pStatusBar = nullptr;
  CTerminalProgressBar* m_pProgressBar = nullptr;
  CSendScriptReceiver* m_pReceiver = nullptr;
  CSendScript* m_pOwner;
  std::unique_ptr<TWUtility::CXMLTagLookupMap<CSendScriptFileProcessor>> m_pTags;
  int m_nTags = 0;
  TWUtility::CQDParserFileDataSource m_source;
  std::vector<std::string> m_tagStack;
  int m_nRootCount = 0;
  std::string m_strElementText;
  HWND m_hTerminalWindow = nullptr;
  unsigned m_nGlobalTimeout = kDefaultGlobalTimeoutMs;
  unsigned m_nGlobalWait = kDefaultGlobalWaitMs;
  char m_szPrependString[64] = {};
  // Created and closed by the processor's thread for one wait each; released
  // by Abort and the receiver under the lock that guards them.
  std::mutex m_semaphoreLock;
  HANDLE m_hPauseSemaphore = nullptr;
  HANDLE m_hExecutedSemaphore = nullptr;
  std::atomic<bool> m_bAborted{false};
  int m_bIgnorePrefix = 0;
  char m_szScriptPath[261] = {};
};

class CSendScript {
 public:
  CSendScript();
  ~CSendScript();
  CSendScript(const CSendScript&) = delete;
  CSendScript& operator=(const CSendScript&) = delete;

  BOOL FinalConstruct(CAlgorithm* controller, ICommandViewEntries* commandView, CSuperComReadWrite* link,
                      CStatusBar* statusBar, CTerminalProgressBar* progressBar, HWND terminalWindow);
  // True when the runner cannot run.
  bool operator!() const;
  static int PromptForPath(HWND owner, CString& path);
  BOOL BeginScript(CString path);
  void OnRxChar(char c);
  void Abort();
  void OnExecutedTagParsed();
  void EndScript(int code);
  // 1 after construction, 0 while a run goes, then the run's code once its
  // end is complete (the capture closed and the viewer started).
  int GetEndCode() const { return m_nEndCode; }
  CSendScriptReceiver* GetReceiver() { return m_pReceiver.get(); }

 private:
  std::atomic<int> m_nEndCode{1};
  // Claimed by the first EndScript of a run, so that its end happens once;
  // there is nothing to end until a run begins.
  std::atomic<bool> m_bEnding{true};
  std::unique_ptr<CSendScriptFileProcessor> m_pProcessor;
  std::unique_ptr<CSendScriptReceiver> m_pReceiver;
  CTerminalProgressBar* m_pProgressBar = nullptr;
  ICommandViewEntries* m_pCommandView = nullptr;
  CStatusBar* m_pStatusBar = nullptr;
  CSuperComReadWrite* m_pLink = nullptr;
  CAlgorithm* m_pAlgorithm = nullptr;
};

}  // namespace TWTerminal
