#pragma once
// The reply parser: turns an instrument's reply to one of the terminal's own
// requests into a reply tree, one received character at a time, in a small
// XML dialect that also knows the instrument's prompt "S>". Look-for tags of
// the command parameters mark the wanted element or hand an element's raw
// characters to a smart node; an inter-character limit and a per-command
// limit are watched by a 50 ms timer of the parser's hidden window, which
// therefore runs on the thread that owns that window. The outcome is posted
// as 0x600 to the parameters' report window; the tree stays readable until
// the next reply begins.
//
// What one reply may make the parser hold is bounded (kMaxReplyBytes): past
// it the reply ends as an allocation failure (outcome 2), so a line that
// chatters without a prompt cannot make the process grow without limit.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/os/Sync.h"
#include "terminal/link/CommandProcessorParams.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNode.h"

namespace TWTerminal {

inline constexpr UINT WM_PARSER_REPORT = 0x600;
inline constexpr UINT kParserControlId = 59653;

// What OnRxChar returns.
inline constexpr int PARSER_GO_ON = 0;
inline constexpr int PARSER_PARSE_ERROR = 15;
inline constexpr int PARSER_OUT_OF_MEMORY = 16;
inline constexpr int PARSER_REPLY_COMPLETE = 17;

class CCommandParserXML : public CWnd, public CXMLElementInterface {
 public:
  // Characters, names, values and nodes of one reply held at most.
  static constexpr std::size_t kMaxReplyBytes = std::size_t{16} << 20;

  CCommandParserXML();
  ~CCommandParserXML() override;
  CCommandParserXML(const CCommandParserXML&) = delete;
  CCommandParserXML& operator=(const CCommandParserXML&) = delete;

  // The hidden child window that owns the check timer (created on the
  // owner's user-interface thread). A parser with a window is made with new:
  // destroying the window deletes the parser.
  BOOL CreateParserWindow(CWnd* owner, UINT id = kParserControlId);

  int BeginParsing(CCommandProcessorParams& params);
  int OnRxChar(char c);
  void CleanupAfterParsing() { StopTimers(); }
  void StopTimers();
  int GetCharCount() const { return m_nCharCount; }
  int GetState() const { return m_nState; }
  int GetTopLevelNodeCount() const { return static_cast<int>(m_topLevel.size()); }
  CXMLNode* GetTopLevelNode(int index) const { return m_topLevel[static_cast<std::size_t>(index)]; }
  CXMLElement* TopOfStack() const { return m_stack.empty() ? nullptr : m_stack.back(); }
  int GetMaxSecondsBetweenChars() const { return m_nMaxSecondsBetweenChars; }

  // The top-level nodes of the reply, as the children of a nameless element.
  CString GetName() const override { return CString(); }
  CXMLNode* GetChild(int index) const override { return GetTopLevelNode(index); }
  int GetNumberOfChildren() const override { return GetTopLevelNodeCount(); }
  CXMLElement* GetChildByXmlPath(CString path) const override;
  CXMLElement* GetChildByName(CString name) const override;

  // The check of both limits; the window calls it every 50 ms.
  void OnTimer(UINT_PTR id) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;

 private:
  void ProcessCharacter(char c);
  void BetweenNodes(char c);
  void InCData(char c);
  void InSmartNode(char c);
  void PushElement();
  void PopElement();
  void EndSimpleElement();
  void StoreNode(CXMLNode* node);
  void StorePendingText();
  void OnElementPushLookForSpecialCases();
  void OnElementPopLookForSpecialCases(CXMLElement* element);
  void OnSPrompt();
  void Initialize72UploadNode(char c);
  void ParseError(const char* context, bool reportCharacter);
  void OnSystemResourceError();
  void OnTimeout();
  void OnMaxTimeExceeded();
  void Report(int code);
  bool EndsWith(const char* text, bool ignoreCase = false) const;
  // The longest beginning of `text` (at least `least` characters) that the
  // recent characters end with; 0 when none.
  std::size_t EndsWithBeginningOf(const char* text, std::size_t least) const;
  // Counts what the reply holds; false (and the reply ended as out of
  // memory) past the bound.
  bool Hold(std::size_t bytes);
  // A new element; null (the reply ended as out of memory) when it cannot be had.
  CXMLElement* NewElement(const char* where);
  void FreeReply();
  CCommandProcessorLookForTags* FirstPopTag() const;

  int64_t m_tLastChar = 0;
  int64_t m_tStart = 0;
  int m_nMaxSecondsForCommand = 0;
  int m_nMaxSecondsBetweenChars = 3;
  char m_cQuote = 0;
  std::vector<CXMLElement*> m_stack;
  std::vector<CXMLNode*> m_topLevel;
  CXMLTextNode* m_pPendingText = nullptr;
  CXMLElement* m_pPendingElement = nullptr;
  CXMLCDataNode* m_pPendingCData = nullptr;
  CXMLSmartNode* m_pActiveSmartNode = nullptr;
  int m_nCharCount = 0;
  CString m_strAttributeName;
  CString m_strAttributeValue;
  CString m_strTagName;
  CCommandProcessorParams* m_pParams = nullptr;
  std::atomic<int> m_nState{0};
  int m_nCharResult = 0;
  char m_szRecent[10] = {};
  std::size_t m_nHeld = 0;
  CRITICAL_SECTION m_lock;
};

}  // namespace TWTerminal
