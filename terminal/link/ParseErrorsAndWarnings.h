#pragma once
// The check of the replies to commands the user sends from the command view:
// the instrument answers in free text with embedded Error, WARNING and
// Executed elements. The quick XML parser reads the reply on a thread of its
// own from a blocking character queue that the queue thread fills; errors
// and warnings are shown in the command view's error line and logged, and
// the interactive command is ended through the controller.
//
// Also here: CStringParseTest, which tells whether a text is well-formed XML.
#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/os/Sync.h"
#include "platform/utility/QDParserDataSource.h"
#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/ThreadBase.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/CommandViewEntries.h"

namespace TWTerminal {

// A first-in first-out queue of character codes whose Read waits until a
// character comes; the code -1 marks the end of the data.
class CParserCharQueue : public TWUtility::CQDParserDataSource {
 public:
  CParserCharQueue();
  ~CParserCharQueue() override;
  CParserCharQueue(const CParserCharQueue&) = delete;
  CParserCharQueue& operator=(const CParserCharQueue&) = delete;

  // A zero character is dropped; the byte 0xFF is the end mark -1.
  void Put(char c);
  int Read() override;
  // Empties the queue and makes the next Read give -1.
  void ForceEndOfFile();
  void Cleanup();
  int QueueSize() const { return m_nSize; }

 private:
  CRITICAL_SECTION m_lock;
  std::deque<int> m_codes;
  std::atomic<int> m_nSize{0};
  HANDLE m_hSemaphore = nullptr;
};

class CParseErrorsAndWarnings : public TWUtility::CQDParserEventHandler, public TWUtility::CThreadBase {
 public:
  // More characters than this in one reply end the command with code 1.
  static constexpr int kCharacterLimit = 2000;

  CParseErrorsAndWarnings(CAlgorithm* controller, ICommandViewEntries* commandView);
  // Stops and joins the parser thread before the data source goes.
  ~CParseErrorsAndWarnings() override;

  // Starts the parser thread; 0 (logged) when it cannot start.
  int FinalConstruct();
  // Ends the parser thread and waits for it.
  void StopThread();
  // A new interactive command: the previous reply's parse ends, a fresh one begins.
  int BeginTaskSendCommand();
  void Put(char c);
  // Runs of white space become one blank; white space at the start goes.
  static CString ProcessForDisplay(const CString& text);

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void text(const std::string& text) override;

 protected:
  DWORD ThreadFunction() override;

 private:
  void BeginError(TWUtility::CXMLAttributeList& attributes);
  void EndWarning();

  CAlgorithm* m_pAlgorithm;
  ICommandViewEntries* m_pCommandView;
  CParserCharQueue m_dataSource;
  std::atomic<int> m_nCharCount{0};
  std::atomic<int> m_bStop{0};
  // The warning state is cleared by a new command on another thread.
  CRITICAL_SECTION m_warningLock;
  int m_bInsideWarning = 0;
  CString m_strWarning;
};

// A text as a data source of the quick parser.
class CStringDataSource : public TWUtility::CQDParserDataSource {
 public:
  explicit CStringDataSource(const CString& text) : m_strText(text), m_nLength(text.GetLength()) {}
  int Read() override;

 private:
  CString m_strText;
  int m_nPosition = 0;
  int m_nLength;
};

// Whether a text is well-formed XML: the quick parser reads it with a handler
// that judges whether every end tag closes the element open last.
class CStringParseTest : public TWUtility::CQDParserEventHandler {
 public:
  // 1 when the trimmed text is not empty and reads to its very end without
  // any exception; 0 otherwise.
  static int DoesParse(const CString& text);

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;

 protected:
  virtual void OnTagMisMatch(const std::string& expected, const std::string& found);
  virtual void OnStackEmptyError(const std::string& tag);

 private:
  std::vector<std::string> m_openElements;
};

}  // namespace TWTerminal
