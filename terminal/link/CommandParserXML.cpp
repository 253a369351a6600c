#include "terminal/link/CommandParserXML.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {

constexpr UINT_PTR kCheckTimer = 1;
constexpr UINT kCheckPeriodMs = 50;
// What a node costs beyond its characters, for the bound of one reply.
constexpr std::size_t kNodeCost = 64;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

int64_t Now() { return static_cast<int64_t>(tw::os::CurrentTime()); }

void Log(int level, const std::string& text) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

CCommandParserXML::CCommandParserXML() { InitializeCriticalSection(&m_lock); }

CCommandParserXML::~CCommandParserXML() {
  Log(CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES,
      "CCommandParserXML::~CCommandParserXML() - starting - about to call CleanupVectors().");
  FreeReply();
  delete m_pPendingText;
  delete m_pPendingCData;
  Log(CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES,
      "CCommandParserXML::~CCommandParserXML() - about to delete its critical section.");
  DeleteCriticalSection(&m_lock);
  Log(CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES, "CCommandParserXML::~CCommandParserXML() - all done.");
}

BOOL CCommandParserXML::CreateParserWindow(CWnd* owner, UINT id) {
  const RECT empty{0, 0, 0, 0};
  return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, empty, owner, id);
}

BOOL CCommandParserXML::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~static_cast<LONG>(WS_VISIBLE);
  return CWnd::PreCreateWindow(cs);
}

void CCommandParserXML::PostNcDestroy() {
  Log(CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES, "CCommandParserXML::PostNcDestroy() is about to delete the parser.");
  delete this;
}

void CCommandParserXML::StopTimers() {
  if (m_hWnd) ::KillTimer(m_hWnd, kCheckTimer);
}

void CCommandParserXML::FreeReply() {
  delete m_pPendingElement;
  m_pPendingElement = nullptr;
  while (!m_stack.empty()) {
    delete m_stack.back();
    m_stack.pop_back();
  }
  while (!m_topLevel.empty()) {
    delete m_topLevel.back();
    m_topLevel.pop_back();
  }
}

int CCommandParserXML::BeginParsing(CCommandProcessorParams& params) {
  m_pActiveSmartNode = nullptr;
  tw::os::CriticalSectionLock hold(m_lock);
  params.m_bParsingStarted = 1;
  delete m_pPendingText;
  m_pPendingText = nullptr;
  delete m_pPendingCData;
  m_pPendingCData = nullptr;
  m_cQuote = 0;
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
  m_tLastChar = m_tStart = Now();
  m_nMaxSecondsForCommand = params.m_nMaxSecondsForCommand;
  m_nMaxSecondsBetweenChars = params.m_nMaxSecondsBetweenChars;
  if (params.m_bUseTimer && m_hWnd) ::SetTimer(m_hWnd, kCheckTimer, kCheckPeriodMs, nullptr);
  return 1;
}

int CCommandParserXML::OnRxChar(char c) {
  m_nCharResult = PARSER_GO_ON;
  if (m_nState == PARSER_OUT_OF_MEMORY) return PARSER_OUT_OF_MEMORY;
  tw::os::CriticalSectionLock hold(m_lock);
  m_tLastChar = Now();
  std::memmove(m_szRecent, m_szRecent + 1, 8);
  m_szRecent[8] = c;
  ++m_nCharCount;
  ProcessCharacter(c);
  return m_nCharResult;
}

bool CCommandParserXML::EndsWith(const char* text, bool ignoreCase) const {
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

std::size_t CCommandParserXML::EndsWithBeginningOf(const char* text, std::size_t least) const {
  const std::size_t length = std::strlen(text);
  for (std::size_t n = length; n >= least; --n) {
    if (EndsWith(std::string(text, n).c_str(), true)) return n;
  }
  return 0;
}

bool CCommandParserXML::Hold(std::size_t bytes) {
  m_nHeld += bytes;
  if (m_nHeld <= kMaxReplyBytes) return true;
  Log(CDiagnostics::LOG_ERRORS, tw::os::CrtFormat("CCommandParserXML: the reply passed %zu bytes; it is ended as out of memory.",
                                                  kMaxReplyBytes));
  OnSystemResourceError();
  return false;
}

CXMLElement* CCommandParserXML::NewElement(const char* where) {
  if (!Hold(kNodeCost + static_cast<std::size_t>(m_strTagName.GetLength()))) return nullptr;
  CXMLElement* element = new (std::nothrow) CXMLElement(TopOfStack(), m_strTagName);
  if (!element) {
    Log(CDiagnostics::LOG_ERRORS, std::string("operator new failed in CCommandParserXML::") + where + "()");
    OnSystemResourceError();
  }
  return element;
}

void CCommandParserXML::ProcessCharacter(char c) {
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
      if (c == m_cQuote) {
        if (!Hold(kNodeCost)) break;
        auto* attribute = new (std::nothrow) CXMLAttribute(m_strAttributeName, m_strAttributeValue, m_cQuote);
        if (!attribute) {
          OnSystemResourceError();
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
      const std::size_t matched = EndsWithBeginningOf("<![CDATA[", 3);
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

void CCommandParserXML::BetweenNodes(char c) {
  if (c == '<') {
    StorePendingText();
    m_strTagName.Empty();
    m_nState = 1;
  } else if (c == '>') {
    OnSPrompt();
  } else {
    if (!m_pPendingText) {
      if (!Hold(kNodeCost)) return;
      m_pPendingText = new (std::nothrow) CXMLTextNode();
      if (!m_pPendingText) {
        OnSystemResourceError();
        return;
      }
    }
    if (Hold(1)) m_pPendingText->Append(c);
  }
}

void CCommandParserXML::StorePendingText() {
  if (!m_pPendingText) return;
  StoreNode(m_pPendingText);
  m_pPendingText = nullptr;
}

void CCommandParserXML::StoreNode(CXMLNode* node) {
  if (m_stack.empty()) {
    m_topLevel.push_back(node);
  } else {
    m_stack.back()->AddChild(node);
  }
}

void CCommandParserXML::PushElement() {
  if (!m_pPendingElement) {
    m_pPendingElement = NewElement("PushElement");
    if (!m_pPendingElement) return;
  }
  m_stack.push_back(m_pPendingElement);
  m_pPendingElement = nullptr;
  OnElementPushLookForSpecialCases();
}

void CCommandParserXML::PopElement() {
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
    OnElementPopLookForSpecialCases(element);
    if (m_nState != PARSER_REPLY_COMPLETE && m_nState != PARSER_PARSE_ERROR) m_nState = 11;
    return;
  }
  const std::string text = tw::os::CrtFormat("Closing tag name '%s' - does not match opening tag name '%s'.",
                                             m_strTagName.GetString(), element->GetName().GetString());
  delete element;
  Log(CDiagnostics::LOG_ERRORS, text);
  ParseError(text.c_str(), false);
}

void CCommandParserXML::EndSimpleElement() {
  CXMLElement* element = m_pPendingElement;
  if (!element) {
    element = NewElement("EndSimpleElement");
    if (!element) return;
  }
  m_pPendingElement = nullptr;
  StoreNode(element);
  OnElementPopLookForSpecialCases(element);
  if (m_nState != PARSER_REPLY_COMPLETE && m_nState != PARSER_PARSE_ERROR) m_nState = 11;
}

CCommandProcessorLookForTags* CCommandParserXML::FirstPopTag() const {
  if (!m_pParams || m_pParams->m_TagsToLookForOnPop.empty()) return nullptr;
  return m_pParams->m_TagsToLookForOnPop.front();
}

void CCommandParserXML::OnElementPushLookForSpecialCases() {
  if (m_pParams) {
    for (CCommandProcessorLookForTags* tag : m_pParams->m_TagsToLookForOnPush) {
      if (!tag->m_pSmartNode || m_strTagName != tag->m_szTag) continue;
      if (tag->m_pSmartNode->OnTargetFound(this, TopOfStack(), m_pParams)) {
        m_pActiveSmartNode = tag->m_pSmartNode;
        tag->m_pSmartNode = nullptr;
        m_nState = 22;
        return;
      }
    }
  }
  m_nState = 11;
}

void CCommandParserXML::OnElementPopLookForSpecialCases(CXMLElement* element) {
  if (!m_pParams) return;
  const CString name = element->GetName();
  if (name == "Executed") {
    m_pParams->m_nResult = 5;
    const CCommandProcessorLookForTags* first = FirstPopTag();
    Report(first && first->m_pFoundElement ? first->m_nResultCode : 5);
    m_nState = PARSER_REPLY_COMPLETE;
    m_nCharResult = PARSER_REPLY_COMPLETE;
    return;
  }
  if (name == "SetTimeout") {
    if (element->GetNumberOfChildren() > 0 && element->GetChild(0)->GetType() == XML_NODE_TEXT) {
      const CString digits = static_cast<CXMLTextNode*>(element->GetChild(0))->ToCString(16);
      m_nMaxSecondsBetweenChars = static_cast<int>(std::strtol(digits.GetString(), nullptr, 10) / 1000 + 1);
    }
  } else if (name == "Error") {
    ++m_pParams->m_nErrorCount;
  }
  for (CCommandProcessorLookForTags* tag : m_pParams->m_TagsToLookForOnPop) {
    if (name == tag->m_szTag) {
      tag->m_pFoundElement = element;
      m_pParams->m_nResult = tag->m_nResultCode;
      break;
    }
  }
}

void CCommandParserXML::OnSPrompt() {
  if (EndsWith("\r\nS>")) {
    if (m_pParams) {
      m_pParams->m_nResult = 1;
      const CCommandProcessorLookForTags* first = FirstPopTag();
      if (first && first->m_pFoundElement) {
        m_pParams->m_nResult = first->m_nResultCode;
        Report(first->m_nResultCode);
        m_nState = PARSER_REPLY_COMPLETE;
        m_nCharResult = PARSER_REPLY_COMPLETE;
        return;
      }
    }
    ParseError("found 'S>' in text node", true);
    return;
  }
  ParseError("text node", true);
}

void CCommandParserXML::InCData(char c) {
  if (m_pParams && m_pParams->m_bUpload72Block && !m_pPendingCData) {
    Initialize72UploadNode(c);
    return;
  }
  if (!m_pPendingCData) {
    if (!Hold(kNodeCost)) return;
    m_pPendingCData = new (std::nothrow) CXMLCDataNode();
    if (!m_pPendingCData) {
      OnSystemResourceError();
      return;
    }
  }
  if (EndsWith("]]>")) {
    m_pPendingCData->RemoveClosingBrackets();
    StoreNode(m_pPendingCData);
    m_pPendingCData = nullptr;
    m_nState = 11;
  } else if (Hold(1)) {
    m_pPendingCData->Append(c);
  }
}

void CCommandParserXML::Initialize72UploadNode(char c) {
  const char* failure = nullptr;
  const char* logLine = nullptr;
  CXMLSmartNode* node = m_pParams->m_pUpload72Node;
  if (m_pActiveSmartNode) {
    failure = "Software failure - node pointer should be 0.";
    logLine = "Software failure in CCommandParserXML::Initialize72UploadNode().";
  } else if (!node) {
    failure = "Bad pointer in Initialize72UploadNode - parser cannot continue.";
    logLine = "Software failure in CCommandParserXML::Initialize72UploadNode()..";
  } else if (!node->OnTargetFound(this, TopOfStack(), m_pParams)) {
    failure = "Failed to parse out <envelope><bytereq>.";
    logLine = "Software failure in CCommandParserXML::Initialize72UploadNode()....";
  } else {
    m_pActiveSmartNode = node;
    if (node->OnChar(c) == 0) {
      m_nState = 22;
      return;
    }
    failure = "Unexpected error processing first char of TWL72 Upload file...";
    logLine = "Software failure in CCommandParserXML::Initialize72UploadNode()...";
  }
  Log(CDiagnostics::LOG_ERRORS, logLine);
  ParseError(failure, false);
}

void CCommandParserXML::InSmartNode(char c) {
  switch (m_pActiveSmartNode->OnChar(c)) {
    case 1:
      m_pActiveSmartNode = nullptr;
      m_nState = 11;
      break;
    case 2:
      m_pActiveSmartNode = nullptr;
      PopElement();
      break;
    case 4:
      ParseError("Smart Node failed to parse.", true);
      break;
    default:
      break;
  }
}

void CCommandParserXML::ParseError(const char* context, bool reportCharacter) {
  m_nState = PARSER_PARSE_ERROR;
  m_nCharResult = PARSER_PARSE_ERROR;
  std::string message = context;
  if (reportCharacter) {
    const auto current = static_cast<unsigned char>(m_szRecent[8]);
    message = tw::os::CrtFormat(
        "XML parser received character not allowed in this context: ASCII code = 0x%02X, context = %s.", current, context);
    std::string line = tw::os::CrtFormat("ParseError - count = %d. Recent chars: ", m_nCharCount);
    for (int i = 0; i < 9; ++i) {
      const auto ch = static_cast<unsigned char>(m_szRecent[i]);
      line += ch >= 0x20 && ch <= 0x7E ? static_cast<char>(ch) : '.';
    }
    line += ' ';
    for (int i = 0; i < 9; ++i) line += tw::os::CrtFormat(" %02X", static_cast<unsigned char>(m_szRecent[i]));
    if (!EndsWith("S>")) Log(CDiagnostics::LOG_ERRORS, line);
  }
  if (!m_pParams) {
    Log(CDiagnostics::LOG_INFORMATION, message);
    return;
  }
  std::strncpy(m_pParams->m_szErrorText, message.c_str(), sizeof m_pParams->m_szErrorText - 1);
  m_pParams->m_szErrorText[sizeof m_pParams->m_szErrorText - 1] = 0;
  m_pParams->m_nResult = 1;
  Report(1);
}

void CCommandParserXML::OnSystemResourceError() {
  m_nState = PARSER_OUT_OF_MEMORY;
  m_nCharResult = PARSER_OUT_OF_MEMORY;
  if (!m_pParams) return;
  m_pParams->m_nResult = 2;
  Report(2);
}

void CCommandParserXML::Report(int code) {
  if (m_pParams && m_pParams->m_hWndReport) {
    ::PostMessage(m_pParams->m_hWndReport, WM_PARSER_REPORT, static_cast<WPARAM>(code), 0);
  }
}

void CCommandParserXML::OnTimer(UINT_PTR id) {
  if (id != kCheckTimer) {
    CWnd::OnTimer(id);
    return;
  }
  tw::os::CriticalSectionLock hold(m_lock);
  const int64_t now = Now();
  if (now - m_tLastChar > m_nMaxSecondsBetweenChars) {
    OnTimeout();
  } else if (m_nMaxSecondsForCommand != 0 && now - m_tStart > m_nMaxSecondsForCommand) {
    OnMaxTimeExceeded();
  }
}

void CCommandParserXML::OnTimeout() {
  if (!m_pParams) return;
  int code = 4;
  const CCommandProcessorLookForTags* first = FirstPopTag();
  if (first && first->m_pFoundElement) code = first->m_nResultCode;
  m_pParams->m_nResult = code;
  Log(CDiagnostics::LOG_WARNINGS, "WARNING: XML parser exceeded max time between characters.");
  Report(code);
}

void CCommandParserXML::OnMaxTimeExceeded() {
  if (!m_pParams) return;
  Log(CDiagnostics::LOG_WARNINGS, "WARNING: exceeded max time allowed for command.");
  m_pParams->m_nResult = 4;
  Report(6);
}

CXMLElement* CCommandParserXML::GetChildByName(CString name) const {
  for (CXMLNode* node : m_topLevel) {
    if (node->GetType() != XML_NODE_ELEMENT) continue;
    auto* element = static_cast<CXMLElement*>(node);
    if (element->GetName() == name) return element;
  }
  return nullptr;
}

CXMLElement* CCommandParserXML::GetChildByXmlPath(CString path) const {
  if (path.IsEmpty() || path == "/" || m_topLevel.empty()) return nullptr;
  const int slash = path.Find('/');
  if (slash == 0) return nullptr;
  if (slash < 0) return GetChildByName(path);
  CXMLElement* head = GetChildByName(path.Left(slash));
  return head ? head->GetChildByXmlPath(path.Mid(slash + 1)) : nullptr;
}

}  // namespace TWTerminal
