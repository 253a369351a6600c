/*
 * Turns a reply into a node tree with a state machine that looks at the newest character and the
 * eight before it. BeginParsing frees the old tree and resets the machine; ParseChar then drives
 * ProcessCharacter, whose helpers keep open elements on a stack and move each into its parent, or
 * to the top level, when it ends. While state 22 lasts, a smart node gets the raw characters
 * instead. An error, a passed bound or a completed reply leaves a final state in which further
 * characters are ignored. Parsing and ReplyOwnsNode share one lock, and the hooks run inside it.
 */
#include "terminal/link/ReplyParserMachine.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {

// What a node costs beyond its characters, for the bound of one reply.
constexpr std::size_t kNodeCost = 64;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }
// Names are ASCII letters, digits and "_" only: a ":", "-" or "." that XML allows in a name breaks
// the reply here.
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

void Log(int level, const std::string& text) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

CReplyParserMachine::CReplyParserMachine(const SReplyParserDialect& dialect) : m_dialect(dialect) {
  InitializeCriticalSection(&m_lock);
}

CReplyParserMachine::~CReplyParserMachine() {
  FreeReply();
  delete m_pPendingText;
  delete m_pPendingCData;
  DeleteCriticalSection(&m_lock);
}

// An open element is not yet a child of the one below it on the stack, so each is dropped on its
// own. Finished top-level elements are deleted together with the receivers they hold. The list of
// given nodes goes last, because DropUnfinished needs it to tell which nodes are the caller's.
void CReplyParserMachine::FreeReply() {
  DropUnfinished(m_pPendingElement);
  m_pPendingElement = nullptr;
  while (!m_stack.empty()) {
    DropUnfinished(m_stack.back());
    m_stack.pop_back();
  }
  while (!m_topLevel.empty()) {
    delete m_topLevel.back();
    m_topLevel.pop_back();
  }
  m_givenNodes.clear();
}

bool CReplyParserMachine::IsGiven(const CXMLNode* node) const {
  return std::find(m_givenNodes.begin(), m_givenNodes.end(), node) != m_givenNodes.end();
}

void CReplyParserMachine::ReleaseGivenNodes(CXMLElement* element, const CXMLNode* only) {
  for (int i = element->GetNumberOfChildren() - 1; i >= 0; --i) {
    CXMLNode* child = element->GetChild(i);
    // A caller's receiver may be gone already: never looked at, only let go.
    if (IsGiven(child)) {
      if (!only || child == only) element->ReleaseChild(child);
    } else if (child->GetType() == XML_NODE_ELEMENT) {
      ReleaseGivenNodes(static_cast<CXMLElement*>(child), only);
    }
  }
}

void CReplyParserMachine::DropUnfinished(CXMLElement* element) {
  if (!element) return;
  if (!m_givenNodes.empty()) ReleaseGivenNodes(element, nullptr);
  delete element;
}

bool CReplyParserMachine::HoldsNode(const CXMLElementInterface& parent, const CXMLNode* node) const {
  for (int i = 0; i < parent.GetNumberOfChildren(); ++i) {
    const CXMLNode* child = parent.GetChild(i);
    if (child == node) return true;
    if (IsGiven(child) || child->GetType() != XML_NODE_ELEMENT) continue;
    if (HoldsNode(*static_cast<const CXMLElement*>(child), node)) return true;
  }
  return false;
}

// Decides by where the node ended up: in a finished top-level element it stays with the tree;
// under an element still on the stack it is released and forgotten, so that the caller's delete is
// the only one.
bool CReplyParserMachine::ReplyOwnsNode(CXMLSmartNode* node) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (!node) return false;
  if (m_pActiveSmartNode == node) {
    // A reply cut off inside the block: nothing more goes to the node.
    m_pActiveSmartNode = nullptr;
    m_nState = PARSER_PARSE_ERROR;
  }
  // Cleared so that a later CDATA block cannot start on a node the caller may delete.
  if (m_pParams && m_pParams->m_pUpload72Node == node) m_pParams->m_pUpload72Node = nullptr;
  if (!IsGiven(node)) return false;
  if (HoldsNode(*this, node)) return true;
  // Still in an element that never finished (or one inside it): let go now.
  for (CXMLElement* open : m_stack) ReleaseGivenNodes(open, node);
  m_givenNodes.erase(std::find(m_givenNodes.begin(), m_givenNodes.end(), node));
  return false;
}

int CReplyParserMachine::BeginParsing(CCommandProcessorParams& params) {
  tw::os::CriticalSectionLock hold(m_lock);
  m_pActiveSmartNode = nullptr;
  params.m_bParsingStarted = 1;
  delete m_pPendingText;
  m_pPendingText = nullptr;
  delete m_pPendingCData;
  m_pPendingCData = nullptr;
  m_cQuote = 0;
  // Kept by address and used by later characters and by ReplyOwnsNode, so the parameters must live
  // until the reply is over.
  m_pParams = &params;
  std::memset(m_szRecent, 0, sizeof m_szRecent);
  m_nState = 0;
  m_nCharResult = 0;
  m_strTagName.Empty();
  m_strAttributeName.Empty();
  m_strAttributeValue.Empty();
  m_nCharCount = 0;
  m_nHeld = 0;
  FreeReply();
  OnBeginParsing(params);
  return 1;
}

int CReplyParserMachine::ParseChar(char c) {
  // The result belongs to this character alone. The one that breaks or completes the reply returns
  // 15 or 17; later ones return 0 again unless a hook reports something, while GetState keeps the
  // final state.
  m_nCharResult = PARSER_GO_ON;
  // Out of memory refuses every character at once, without the lock.
  if (m_nState == PARSER_OUT_OF_MEMORY) return PARSER_OUT_OF_MEMORY;
  tw::os::CriticalSectionLock hold(m_lock);
  OnCharArrived();
  // Drops the oldest character and keeps nine, just the length of "<![CDATA[", the longest text
  // matched here. EndsWith must not be given a longer one, or it would read from before the
  // buffer.
  std::memmove(m_szRecent, m_szRecent + 1, 8);
  m_szRecent[8] = c;
  ++m_nCharCount;
  ProcessCharacter(c);
  return m_nCharResult;
}

bool CReplyParserMachine::EndsWith(const char* text, bool ignoreCase) const {
  const std::size_t length = std::strlen(text);
  const char* tail = m_szRecent + 9 - length;
  if (!ignoreCase) return std::memcmp(tail, text, length) == 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(text[i]))) {
      return false;
    }
  }
  return true;
}

std::size_t CReplyParserMachine::EndsWithBeginningOf(const char* text, std::size_t least) const {
  const std::size_t length = std::strlen(text);
  // Tries the longest beginning first: after "<![CD" nine to six characters fail and 5 is
  // returned, if `least` allows it. The test n > 0 keeps the unsigned count from wrapping when
  // `least` is 0. Case is ignored, so "<![cdata[" opens a block too.
  for (std::size_t n = length; n >= least && n > 0; --n) {
    if (EndsWith(std::string(text, n).c_str(), true)) return n;
  }
  return 0;
}

bool CReplyParserMachine::Hold(std::size_t bytes) {
  // The sum only grows within a reply, even when a node is dropped; BeginParsing sets it back to
  // 0. Exactly 16777216 still passes.
  m_nHeld += bytes;
  if (m_nHeld <= kMaxReplyBytes) return true;
  Log(CDiagnostics::LOG_ERRORS, tw::os::CrtFormat("%s: the reply passed %zu bytes; it is ended as out of memory.",
                                                  m_dialect.className, kMaxReplyBytes));
  SystemResourceError();
  return false;
}

CXMLElement* CReplyParserMachine::NewElement(const char* where) {
  // The name is counted again for the element: "<abc>" counts 2 while it is read (the first letter
  // is not counted) and 64 + 3 here, 69 in all.
  if (!Hold(kNodeCost + static_cast<std::size_t>(m_strTagName.GetLength()))) return nullptr;
  CXMLElement* element = new (std::nothrow) CXMLElement(TopOfStack(), m_strTagName);
  if (!element) {
    Log(CDiagnostics::LOG_ERRORS, std::string("operator new failed in ") + m_dialect.className + "::" + where + "()");
    SystemResourceError();
  }
  return element;
}

// States: 0 and 11 between nodes; 1 after "<"; 2 opening name; 3 inside a tag, before an attribute
// or the tag's end; 4 after the "/" of an empty element; 5 attribute name, 23 the space after it,
// 6 after "=", 7 value, 8 after its closing quote; 9 after "<!", 10 comment; 12 after "</", 13
// closing name, 14 the space after it; 18 and 19 XML declaration; 20 and 21 CDATA; 22 smart node.
// States 3, 5 to 8 and 23 rely on a pending element, to which state 7 adds the attribute.
void CReplyParserMachine::ProcessCharacter(char c) {
  switch (m_nState) {
    case 0:
    case 11:
      BetweenNodes(c);
      break;
    case 1:
      if (IsNameStart(c)) {
        m_strTagName = CString(c);
        m_strAttributeName.Empty();
        m_strAttributeValue.Empty();
        m_nState = 2;
      } else if (c == '!') {
        m_nState = 9;
      } else if (c == '/') {
        m_nState = 12;
      } else if (c == '?') {
        m_nState = 18;
      } else {
        ParseError("after '<' must have '!' or '/' or element name or ?xml version", true);
      }
      break;
    case 2:
      if (IsNameChar(c)) {
        if (Hold(1)) m_strTagName += c;
      } else if (IsWhite(c)) {
        // Attributes may follow the space and need an element to be added to, so it is made now.
        // "<a>" and "<a/>" get theirs in PushElement and EndSimpleElement.
        m_pPendingElement = NewElement("PushElement");
        if (m_pPendingElement) m_nState = 3;
      } else if (c == '>') {
        PushElement();
      } else if (c == '/') {
        m_nState = 4;
      } else {
        ParseError("element name", true);
      }
      break;
    case 3:
      if (IsNameStart(c)) {
        m_strAttributeName = CString(c);
        m_strAttributeValue.Empty();
        m_nState = 5;
      } else if (c == '>') {
        PushElement();
      } else if (c == '/') {
        m_nState = 4;
      } else if (!IsWhite(c)) {
        ParseError("after opening tag element name", true);
      }
      break;
    case 4:
      if (c == '>') {
        EndSimpleElement();
      } else {
        ParseError("expecting '>'", true);
      }
      break;
    case 5:
      if (IsNameChar(c)) {
        if (Hold(1)) m_strAttributeName += c;
      } else if (IsWhite(c)) {
        m_nState = 23;
      } else if (c == '=') {
        m_nState = 6;
      } else {
        ParseError("attribute name", true);
      }
      break;
    case 6:
      if (IsQuote(c)) {
        m_cQuote = c;
        m_nState = 7;
      } else if (!IsWhite(c)) {
        ParseError("expecting quote after =", true);
      }
      break;
    case 7:
      // Only the quote that opened the value closes it: in x="it's" the apostrophe is part of the
      // value.
      if (c == m_cQuote) {
        if (!Hold(kNodeCost)) break;
        auto* attribute = new (std::nothrow) CXMLAttribute(m_strAttributeName, m_strAttributeValue, m_cQuote);
        if (!attribute) {
          SystemResourceError();
          break;
        }
        m_pPendingElement->AddAttribute(attribute);
        m_strAttributeName.Empty();
        m_strAttributeValue.Empty();
        m_nState = 8;
      } else if (c == '<') {
        ParseError("attribute value", true);
      } else if (Hold(1)) {
        m_strAttributeValue += c;
      }
      break;
    case 8:
      if (IsWhite(c)) {
        m_nState = 3;
      } else if (c == '>') {
        PushElement();
      } else if (c == '/') {
        m_nState = 4;
      } else {
        ParseError("Required white space missing", true);
      }
      break;
    case 9:
      if (EndsWith("<!--")) {
        m_nState = 10;
      } else if (EndsWith("<!-")) {
        // the comment's second "-" is still to come
      } else if (EndsWith("<![")) {
        m_nState = 20;
      } else {
        ParseError("after '<!-' must have '-'", true);
      }
      break;
    case 10:
      if (EndsWith("-->")) {
        m_nState = 11;
      } else if (EndsWith("<!--")) {
        ParseError("Can't have <!-- nested inside a comment.", false);
      }
      break;
    case 12:
      if (IsNameStart(c)) {
        m_strTagName = CString(c);
        m_nState = 13;
      } else {
        ParseError("</ must be followed by an element name", true);
      }
      break;
    case 13:
      if (IsNameChar(c)) {
        if (Hold(1)) m_strTagName += c;
      } else if (IsWhite(c)) {
        m_nState = 14;
      } else if (c == '>') {
        PopElement();
      } else {
        ParseError("element name", true);
      }
      break;
    case 14:
      if (c == '>') {
        PopElement();
      } else if (!IsWhite(c)) {
        ParseError("after closing tag element name", true);
      }
      break;
    case 18: {
      // Waits while the input is still a beginning of "<?xml ": 3 after "<?x", 6 with the space, 0
      // for "<?y". State 19 then skips the rest up to "?>" without storing it.
      const std::size_t matched = EndsWithBeginningOf("<?xml ", 2);
      if (matched == 6) {
        m_nState = 19;
      } else if (matched == 0) {
        ParseError("Expecting xml version following <? ", true);
      }
      break;
    }
    case 19:
      if (EndsWith("?>")) m_nState = 11;
      break;
    case 20: {
      const std::size_t matched = EndsWithBeginningOf("<![CDATA[", m_dialect.cdataOpeningLeast);
      if (matched == 9) {
        m_nState = 21;
      } else if (matched == 0) {
        ParseError("Expecting a CDATA section", true);
      }
      break;
    }
    case 21:
      InCData(c);
      break;
    case 22:
      InSmartNode(c);
      break;
    case 23:
      if (c == '=') {
        m_nState = 6;
      } else if (!IsWhite(c)) {
        ParseError("expecting '='", true);
      }
      break;
    default:  // 15 parse error and 17 complete ignore the rest of the reply
      break;
  }
}

// Text is gathered until the next "<" and stored then, so space between tags becomes a node too:
// "<a/>", a line end and "<b/>" give three top-level nodes. Characters after the last tag stay
// pending, outside the tree.
void CReplyParserMachine::BetweenNodes(char c) {
  if (c == '<') {
    StorePendingText();
    m_strTagName.Empty();
    m_nState = 1;
  } else if (c == '>') {
    OnTextGreaterThan();
  } else {
    if (!m_pPendingText) {
      if (!Hold(kNodeCost)) return;
      m_pPendingText = new (std::nothrow) CXMLTextNode();
      if (!m_pPendingText) {
        SystemResourceError();
        return;
      }
    }
    if (Hold(1)) m_pPendingText->Append(c);
  }
}

void CReplyParserMachine::OnTextGreaterThan() { ParseError("text node", true); }

void CReplyParserMachine::StorePendingText() {
  if (!m_pPendingText) return;
  StoreNode(m_pPendingText);
  m_pPendingText = nullptr;
}

void CReplyParserMachine::StoreNode(CXMLNode* node) {
  if (m_stack.empty()) {
    m_topLevel.push_back(node);
  } else {
    m_stack.back()->AddChild(node);
  }
}

void CReplyParserMachine::PushElement() {
  if (!m_pPendingElement) {
    m_pPendingElement = NewElement("PushElement");
    if (!m_pPendingElement) return;
  }
  m_stack.push_back(m_pPendingElement);
  m_pPendingElement = nullptr;
  OnElementPushLookForSpecialCases();
}

// Ends the innermost open element, whose name must match. On "<a><b></a>" it is b that is dropped,
// while a stays on the stack and the reply is broken.
void CReplyParserMachine::PopElement() {
  if (m_stack.empty()) {
    const std::string text = tw::os::CrtFormat("Unexpected closing tag </%s>.", m_strTagName.GetString());
    Log(CDiagnostics::LOG_ERRORS, text);
    ParseError(text.c_str(), false);
    return;
  }
  CXMLElement* element = m_stack.back();
  m_stack.pop_back();
  if (element->GetName() == m_strTagName) {
    StoreNode(element);
    AfterElementEnded(element);
    return;
  }
  const std::string text = tw::os::CrtFormat("Closing tag name '%s' - does not match opening tag name '%s'.",
                                             m_strTagName.GetString(), element->GetName().GetString());
  DropUnfinished(element);
  Log(CDiagnostics::LOG_ERRORS, text);
  ParseError(text.c_str(), false);
}

// An element ended by "/>" is never on the stack and is not shown to the push tags, so no smart
// node starts on it. Its end still reaches OnElementEnded and can complete the reply.
void CReplyParserMachine::EndSimpleElement() {
  CXMLElement* element = m_pPendingElement;
  if (!element) {
    element = NewElement("EndSimpleElement");
    if (!element) return;
  }
  m_pPendingElement = nullptr;
  StoreNode(element);
  AfterElementEnded(element);
}

void CReplyParserMachine::AfterElementEnded(CXMLElement* element) {
  OnElementEnded(element);
  // The hook may have completed or broken the reply; going back to 11 then would parse on past its
  // end.
  if (m_nState != PARSER_REPLY_COMPLETE && m_nState != PARSER_PARSE_ERROR && m_nState != PARSER_OUT_OF_MEMORY)
    m_nState = 11;
}

CCommandProcessorLookForTags* CReplyParserMachine::FirstPopTag() const {
  if (!m_pParams || m_pParams->m_TagsToLookForOnPop.empty()) return nullptr;
  return m_pParams->m_TagsToLookForOnPop.front();
}

void CReplyParserMachine::OnElementEnded(CXMLElement* element) {
  if (!m_pParams) return;
  const CString name = element->GetName();
  // Of several pop tags with one name the first in the list wins. The found element goes with the
  // next BeginParsing. Outer elements may still be open: with the tag a, "<r><a></a>" completes
  // the reply, and r, still on the stack, is not among the top-level nodes.
  for (CCommandProcessorLookForTags* tag : m_pParams->m_TagsToLookForOnPop) {
    if (name != tag->m_szTag) continue;
    m_pParams->m_nResult = tag->m_nResultCode;
    tag->m_pFoundElement = element;
    CompleteReply();
    return;
  }
}

void CReplyParserMachine::OnElementPushLookForSpecialCases() {
  if (m_pParams) {
    for (CCommandProcessorLookForTags* tag : m_pParams->m_TagsToLookForOnPush) {
      if (!tag->m_pSmartNode || m_strTagName != tag->m_szTag) continue;
      if (tag->m_pSmartNode->OnTargetFound(this, TopOfStack(), m_pParams)) {
        // The node serves this one element: the tag no longer owns it.
        m_pActiveSmartNode = tag->m_pSmartNode;
        tag->m_pSmartNode = nullptr;
        m_nState = 22;
        return;
      }
    }
  }
  m_nState = 11;
}

void CReplyParserMachine::InCData(char c) {
  if (m_pParams && m_pParams->m_bUpload72Block && !m_pPendingCData) {
    Initialize72UploadNode(c);
    return;
  }
  if (!m_pPendingCData) {
    if (!Hold(kNodeCost)) return;
    m_pPendingCData = new (std::nothrow) CXMLCDataNode();
    if (!m_pPendingCData) {
      SystemResourceError();
      return;
    }
  }
  // Both brackets were appended before the ">" showed what they were: "ab]]>" has gathered "ab]]",
  // loses the two and is stored as "ab".
  if (EndsWith("]]>")) {
    m_pPendingCData->RemoveClosingBrackets();
    StoreNode(m_pPendingCData);
    m_pPendingCData = nullptr;
    m_nState = 11;
  } else if (Hold(1)) {
    m_pPendingCData->Append(c);
  }
}

// The dots that end the log line tell the failures apart: one for a node still active, two for no
// node, three for a refused first character, four for a node that refused the element.
void CReplyParserMachine::Initialize72UploadNode(char c) {
  const char* failure = nullptr;
  const std::string where = std::string("Software failure in ") + m_dialect.className + "::Initialize72UploadNode()";
  std::string logLine;
  CXMLSmartNode* node = m_pParams->m_pUpload72Node;
  if (m_pActiveSmartNode) {
    failure = m_dialect.upload72NodeActive;
    logLine = where + ".";
  } else if (!node) {
    failure = m_dialect.upload72NoNode;
    logLine = where + "..";
  } else if (!node->OnTargetFound(this, TopOfStack(), m_pParams)) {
    failure = m_dialect.upload72Refused;
    logLine = where + "....";
  } else {
    m_pActiveSmartNode = node;
    // Listed before it sees a character, since the element has taken it by now: if that character
    // fails, dropping the element must still let the caller's node go.
    m_givenNodes.push_back(node);
    if (node->OnChar(c) == 0) {
      m_nState = 22;
      return;
    }
    failure = m_dialect.upload72FirstChar;
    logLine = where + "...";
  }
  if (m_dialect.logUpload72Failures) Log(CDiagnostics::LOG_ERRORS, logLine);
  ParseError(failure, false);
}

void CReplyParserMachine::InSmartNode(char c) {
  switch (m_pActiveSmartNode->OnChar(c)) {
    case 1:
      // The element stays open and the machine reads its end tag. The node must have taken its
      // whole closing text by now, since a ">" left over would go to OnTextGreaterThan.
      m_pActiveSmartNode = nullptr;
      m_nState = 11;
      break;
    case 2:
      // The node has read its element's end tag: the element ends here.
      m_pActiveSmartNode = nullptr;
      // For a push tag's node m_strTagName still holds the opening tag's name, as the raw
      // characters never touched it, so PopElement finds a match.
      PopElement();
      break;
    case 4:
      ParseError("Smart Node failed to parse.", true);
      break;
    default:
      break;
  }
}

void CReplyParserMachine::ParseError(const char* context, bool reportCharacter) {
  m_nState = PARSER_PARSE_ERROR;
  m_nCharResult = PARSER_PARSE_ERROR;
  std::string message = context;
  // The character reported is the one just received: "<1" gives 0x31. Messages about whole tags
  // pass false, because no single character is at fault.
  if (reportCharacter) {
    message = tw::os::CrtFormat(
        "XML parser received character not allowed in this context: ASCII code = 0x%02X, context = %s.",
        static_cast<unsigned char>(m_szRecent[8]), context);
  }
  OnParseError(message, reportCharacter);
}

void CReplyParserMachine::SystemResourceError() {
  m_nState = PARSER_OUT_OF_MEMORY;
  m_nCharResult = PARSER_OUT_OF_MEMORY;
  OnOutOfMemory();
}

CXMLElement* CReplyParserMachine::GetChildByName(CString name) const {
  for (CXMLNode* node : m_topLevel) {
    if (node->GetType() != XML_NODE_ELEMENT) continue;
    auto* element = static_cast<CXMLElement*>(node);
    if (element->GetName() == name) return element;
  }
  return nullptr;
}

CXMLElement* CReplyParserMachine::GetChildByXmlPath(CString path) const {
  if (path.IsEmpty() || path == "/" || m_topLevel.empty()) return nullptr;
  const int slash = path.Find('/');
  if (slash == 0) return nullptr;
  if (slash < 0) return GetChildByName(path);
  // Only the first top-level element of that name is followed: for "a/b", a b inside a second a is
  // not found. "a/b/c" looks up a here and leaves "b/c" to it.
  CXMLElement* head = GetChildByName(path.Left(slash));
  return head ? head->GetChildByXmlPath(path.Mid(slash + 1)) : nullptr;
}

}  // namespace TWTerminal
