#pragma once
// Sends a command and collects its XML reply through the reply parser: the
// received characters are searched for the reply's start tag, and from its
// first character on fed to the parser, until the parser ends the reply.
// The wait ends on the parser's result, the controller's cancel, 5 s
// without a character, or the overall limit (the caller's or the default).
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/os/Win.h"
#include "terminal/link/CharQueue.h"
#include "terminals/autofire/CmdThread.h"
#include "terminals/autofire/XMLParser.h"

namespace ptaf {

class CAlgorithm;

class CXMLCommandProcessor {
 public:
  CXMLCommandProcessor(CAlgorithm* owner, CXMLParser* parser, CCommandProcessorParams* params);
  virtual ~CXMLCommandProcessor();
  CXMLCommandProcessor(const CXMLCommandProcessor&) = delete;
  CXMLCommandProcessor& operator=(const CXMLCommandProcessor&) = delete;

  // Creates the reply event; false when it cannot be made.
  bool FinalConstruct();
  // True when the parser reported 17. The data target, when given, becomes
  // the handler of the reply's "Data" element (the tag owns it until the
  // element takes it), or the TWL 72plus CDATA receiver when `cdataBlock`
  // (it must be one). No start tag: parsing from the first character.
  bool SendCommandEx(CXMLSmartNode* dataTarget, const char* command, const char* startTag, const char* elementName,
                     bool cdataBlock, DWORD limitMs = kDefaultCommandLimitMs);
  // Every received character, on the reader thread.
  void OnRxChar(char c);
  int Result() const { return m_nResult; }

 private:
  CAlgorithm* m_pOwner;
  TWTerminal::CFastSearch m_startSearch;
  CXMLParser* m_pParser;
  CCommandProcessorParams* m_pParams;
  HANDLE m_hReplyEvent = nullptr;
  std::mutex m_feedLock;  // feeding against the end of a command: nothing reaches the parser after it
  std::string m_startTag;
  bool m_bSearching = false;
  bool m_bParsing = false;
  std::atomic<int> m_nResult{0};
  std::atomic<DWORD> m_dwLastChar{0};
};

// The reply processor of an XML upload, bound to its parser and parameters,
// with its reply event; null after the failure was logged and the user was
// shown "Upload failed - see error log." (on the window thread).
std::unique_ptr<CXMLCommandProcessor> CreateUploadReplyProcessor(CAlgorithm* owner, CXMLParser* parser,
                                                                 CCommandProcessorParams* params);

}  // namespace ptaf
