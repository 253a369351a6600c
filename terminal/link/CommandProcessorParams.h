#pragma once
// The contract of one request between a controller and the reply parser:
// which window hears the outcome (0x600), how long the reply may take, which
// element marks the wanted reply, which element's raw content goes to a smart
// node, and back from the parser the outcome and the error text. A controller
// keeps one for its whole life and refills it before every request.
#include <vector>

#include "platform/os/Messages.h"

namespace TWTerminal {

class CXMLElement;
class CXMLSmartNode;

class CCommandProcessorLookForTags {
 public:
  CCommandProcessorLookForTags() { Initialize(); }
  // Deletes a smart node that was never given an element.
  virtual ~CCommandProcessorLookForTags();
  CCommandProcessorLookForTags(const CCommandProcessorLookForTags&) = delete;
  CCommandProcessorLookForTags& operator=(const CCommandProcessorLookForTags&) = delete;
  // Clears every member (a node still held is not deleted).
  void Initialize();

  char m_szTag[260];
  int m_nResultCode;
  CXMLElement* m_pFoundElement;
  CXMLSmartNode* m_pSmartNode;
};

class CCommandProcessorParams {
 public:
  CCommandProcessorParams() { Cleanup(); }
  ~CCommandProcessorParams() { Cleanup(); }
  CCommandProcessorParams(const CCommandProcessorParams&) = delete;
  CCommandProcessorParams& operator=(const CCommandProcessorParams&) = delete;

  // Back to the state of a new request; every look-for tag is deleted.
  void Cleanup();
  // The parameters own the tag from now on.
  void AddTagToLookForOnPop(CCommandProcessorLookForTags* tag) { m_TagsToLookForOnPop.push_back(tag); }
  void AddTagToLookForOnPush(CCommandProcessorLookForTags* tag) { m_TagsToLookForOnPush.push_back(tag); }
  int GetNumberOfTagsToLookForOnPop() const { return static_cast<int>(m_TagsToLookForOnPop.size()); }
  CCommandProcessorLookForTags* GetTagToLookForOnPop(int i) const { return m_TagsToLookForOnPop[i]; }
  int GetNumberOfTagsToLookForOnPush() const { return static_cast<int>(m_TagsToLookForOnPush.size()); }
  CCommandProcessorLookForTags* GetTagToLookForOnPush(int i) const { return m_TagsToLookForOnPush[i]; }

  std::vector<CCommandProcessorLookForTags*> m_TagsToLookForOnPop;
  std::vector<CCommandProcessorLookForTags*> m_TagsToLookForOnPush;
  int m_bUpload72Block;
  // The node of a TWL 72plus upload block (a smart node of that kind).
  CXMLSmartNode* m_pUpload72Node;
  char m_szCommand[128];
  HWND m_hWndReport;
  char m_szErrorText[512];
  int m_bParsingStarted;
  int m_nResult;
  int m_nErrorCount;
  int m_nMaxSecondsForCommand;
  int m_nMaxSecondsBetweenChars;
  int m_bUseTimer;
  int m_bReplyReported;
  // The number of the request the parameters are of, which the parser's
  // report carries (lParam of 0x600): a late report of an earlier request is
  // known by it. Kept by Cleanup.
  unsigned m_nSequence = 0;
};

}  // namespace TWTerminal
