#pragma once
// The character machine of the instruments' XML reply dialect: 24 states
// that turn a reply, one received character at a time, into a tree of
// reply nodes (elements with their attributes, text, CDATA), skipping
// comments and the XML declaration, handing the raw characters of an
// element (or of a TWL 72plus CDATA block) to a smart node, and stopping at
// the first character the dialect does not allow. Both reply parsers of
// the suite are this machine: the terminal library's (a window with its
// time limits and the instrument's "S>" prompt) and the auto-fire
// terminal's (no window, no timer). What they do differently at a reply's
// end, at a stray ">" and with an error is their own (the virtual hooks);
// the few texts that differ are in their dialect.
//
// A TWL 72plus block's receiver is the caller's (it stays in the command
// parameters and the caller reads it after the reply): the machine frees it
// only with a finished reply that holds it, never with an element it drops
// unfinished (a wrong end tag, a reply cut off), and the caller asks
// ReplyOwnsNode which of the two it is. A push tag's smart node is given
// away with the element it accepts (the tag lets go of it).
//
// What one reply may make the machine hold is bounded (kMaxReplyBytes):
// past it the reply ends as an allocation failure, so a line that chatters
// without end cannot make the process grow without limit.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/os/Sync.h"
#include "terminal/link/CommandProcessorParams.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNode.h"

namespace TWTerminal {

// What ParseChar returns (and the machine's final states).
inline constexpr int PARSER_GO_ON = 0;
inline constexpr int PARSER_PARSE_ERROR = 15;
inline constexpr int PARSER_OUT_OF_MEMORY = 16;
inline constexpr int PARSER_REPLY_COMPLETE = 17;

struct SReplyParserDialect {
  const char* className;  // in the texts of a failed allocation
  // The shortest beginning of "<![CDATA[" the machine waits on after "<![".
  std::size_t cdataOpeningLeast;
  // The texts of the TWL 72plus block's four failures, and whether each is
  // logged with a line of its own.
  const char* upload72NodeActive;
  const char* upload72NoNode;
  const char* upload72Refused;
  const char* upload72FirstChar;
  bool logUpload72Failures;
};

class CReplyParserMachine : public CXMLElementInterface {
 public:
  // Characters, names, values and nodes of one reply held at most.
  static constexpr std::size_t kMaxReplyBytes = std::size_t{16} << 20;

  explicit CReplyParserMachine(const SReplyParserDialect& dialect);
  ~CReplyParserMachine() override;
  CReplyParserMachine(const CReplyParserMachine&) = delete;
  CReplyParserMachine& operator=(const CReplyParserMachine&) = delete;

  // Resets onto a new reply for `params` (the previous tree goes). 1.
  int BeginParsing(CCommandProcessorParams& params);
  // One received character: 0 go on, 15 the reply broke the dialect, 16
  // memory ran out (every later call too, until BeginParsing), 17 complete.
  int ParseChar(char c);

  int GetCharCount() const { return m_nCharCount; }
  int GetState() const { return m_nState; }
  int GetTopLevelNodeCount() const { return static_cast<int>(m_topLevel.size()); }
  CXMLNode* GetTopLevelNode(int index) const { return m_topLevel[static_cast<std::size_t>(index)]; }
  CXMLElement* TopOfStack() const { return m_stack.empty() ? nullptr : m_stack.back(); }

  // The top-level nodes of the reply, as the children of a nameless element.
  CString GetName() const override { return CString(); }
  CXMLNode* GetChild(int index) const override { return GetTopLevelNode(index); }
  int GetNumberOfChildren() const override { return GetTopLevelNodeCount(); }
  // "a/b/c" from the top level down; "", "/" or a path that begins with "/"
  // find nothing.
  CXMLElement* GetChildByXmlPath(CString path) const override;
  // The first top-level element of exactly that name.
  CXMLElement* GetChildByName(CString name) const override;

  // Once the reply is over, whether it took `node`, a TWL 72plus block's
  // receiver the caller gave: true when the finished reply holds it (the
  // tree deletes it with the reply); false when no element took it or the
  // element that did was never finished: the parser then holds it nowhere,
  // will never pass it a character, and it is the caller's to delete.
  bool ReplyOwnsNode(CXMLSmartNode* node);

 protected:
  // Inside the lock, as a reply begins and as each character comes.
  virtual void OnBeginParsing(CCommandProcessorParams& /*params*/) {}
  virtual void OnCharArrived() {}
  // A ">" outside any tag: by default an error of the context "text node".
  virtual void OnTextGreaterThan();
  // An element has ended (its end tag, or "/>"): by default the first
  // end tag of the parameters with its name completes the reply.
  virtual void OnElementEnded(CXMLElement* element);
  // State and result are 15 already: where the message goes.
  virtual void OnParseError(const std::string& message, bool withCharacter) = 0;
  // State and result are 16 already.
  virtual void OnOutOfMemory() = 0;

  // For the hooks.
  void ParseError(const char* context, bool reportCharacter);
  void CompleteReply() {
    m_nState = PARSER_REPLY_COMPLETE;
    m_nCharResult = PARSER_REPLY_COMPLETE;
  }
  bool EndsWith(const char* text, bool ignoreCase = false) const;
  CCommandProcessorLookForTags* FirstPopTag() const;
  CCommandProcessorParams* Params() const { return m_pParams; }
  const char* RecentCharacters() const { return m_szRecent; }  // 9, the newest last
  CRITICAL_SECTION& Lock() { return m_lock; }

 private:
  void ProcessCharacter(char c);
  void BetweenNodes(char c);
  void InCData(char c);
  void InSmartNode(char c);
  void PushElement();
  void PopElement();
  void EndSimpleElement();
  void AfterElementEnded(CXMLElement* element);
  void StoreNode(CXMLNode* node);
  void StorePendingText();
  void OnElementPushLookForSpecialCases();
  void Initialize72UploadNode(char c);
  void SystemResourceError();
  // The longest beginning of `text` (at least `least` characters) that the
  // recent characters end with; 0 when none.
  std::size_t EndsWithBeginningOf(const char* text, std::size_t least) const;
  // Counts what the reply holds; false (and the reply ended as out of
  // memory) past the bound.
  bool Hold(std::size_t bytes);
  // A new element; null (the reply ended as out of memory) when it cannot be had.
  CXMLElement* NewElement(const char* where);
  void FreeReply();
  // Deletes an element that never finished, after it let go of every
  // caller's receiver in it.
  void DropUnfinished(CXMLElement* element);
  bool IsGiven(const CXMLNode* node) const;
  // Lets go of the callers' receivers in the subtree of `element` (of `only`
  // when it is given).
  void ReleaseGivenNodes(CXMLElement* element, const CXMLNode* only);
  // Whether `node` is in the subtree of `parent`; looks at no caller's receiver.
  bool HoldsNode(const CXMLElementInterface& parent, const CXMLNode* node) const;

  const SReplyParserDialect& m_dialect;
  char m_cQuote = 0;
  std::vector<CXMLElement*> m_stack;
  std::vector<CXMLNode*> m_topLevel;
  CXMLTextNode* m_pPendingText = nullptr;
  CXMLElement* m_pPendingElement = nullptr;
  CXMLCDataNode* m_pPendingCData = nullptr;
  CXMLSmartNode* m_pActiveSmartNode = nullptr;
  // The callers' receivers that elements of this reply took.
  std::vector<CXMLSmartNode*> m_givenNodes;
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
