/*
 * Watches a reply while the character machine of the base class parses it, and turns its end into
 * a result code. The base calls the handlers here as characters arrive, elements end or errors
 * occur; they record the outcome in the request's parameters and post it to the report window. A
 * found look-for tag is remembered first and reported later, at "Executed", at the prompt or on
 * silence. OnBeginParsing must run before the timer checks, as it sets the times and limits they
 * use.
 */
#include "terminal/link/CommandParserXML.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {

constexpr UINT_PTR kCheckTimer = 1;
constexpr UINT kCheckPeriodMs = 50;

constexpr SReplyParserDialect kDialect = {
    "CCommandParserXML",
    3,
    "Software failure - node pointer should be 0.",
    "Bad pointer in Initialize72UploadNode - parser cannot continue.",
    "Failed to parse out <envelope><bytereq>.",
    "Unexpected error processing first char of TWL72 Upload file...",
    true,
};

// Read for every character of a reply: the coarse clock, whose whole seconds
// are all the silence check needs.
int64_t Now() { return static_cast<int64_t>(tw::os::CoarseCurrentTime()); }

void Log(int level, const std::string& text) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

CCommandParserXML::CCommandParserXML() : CReplyParserMachine(kDialect) {}

CCommandParserXML::~CCommandParserXML() {
  Log(CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES,
      "CCommandParserXML::~CCommandParserXML() - starting - about to call CleanupVectors().");
  Log(CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES,
      "CCommandParserXML::~CCommandParserXML() - about to delete its critical section.");
  Log(CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES, "CCommandParserXML::~CCommandParserXML() - all done.");
}

BOOL CCommandParserXML::CreateParserWindow(CWnd* owner, UINT id) {
  const RECT empty{0, 0, 0, 0};
  return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, empty, owner, id);
}

BOOL CCommandParserXML::PreCreateWindow(CREATESTRUCT& cs) {
  // CreateParserWindow asks for WS_VISIBLE; taking it out here, before the window exists, is what
  // keeps the window hidden.
  cs.style &= ~static_cast<LONG>(WS_VISIBLE);
  return CWnd::PreCreateWindow(cs);
}

void CCommandParserXML::PostNcDestroy() {
  Log(CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES, "CCommandParserXML::PostNcDestroy() is about to delete the parser.");
  // MFC calls this as the last step of destroying a window. No member may be touched after the
  // delete.
  delete this;
}

void CCommandParserXML::StopTimers() {
  if (m_hWnd) ::KillTimer(m_hWnd, kCheckTimer);
}

void CCommandParserXML::OnBeginParsing(CCommandProcessorParams& params) {
  // Both times start together, so silence before the first character counts against the
  // between-characters limit too.
  m_tLastChar = m_tStart = Now();
  m_nMaxSecondsForCommand = params.m_nMaxSecondsForCommand;
  // A copy, so that a SetTimeout element can change the limit for this reply while the parameters
  // keep theirs.
  m_nMaxSecondsBetweenChars = params.m_nMaxSecondsBetweenChars;
  // Both limits are checked in OnTimer, so without a window or with m_bUseTimer 0 this timer does
  // not enforce them.
  if (params.m_bUseTimer && m_hWnd) ::SetTimer(m_hWnd, kCheckTimer, kCheckPeriodMs, nullptr);
}

void CCommandParserXML::OnCharArrived() { m_tLastChar = Now(); }

void CCommandParserXML::OnElementEnded(CXMLElement* element) {
  CCommandProcessorParams* params = Params();
  if (!params) return;
  const CString name = element->GetName();
  // Ends the reply. m_nResult becomes 5 either way, but the posted code is that of the first
  // look-for tag if its element was found.
  if (name == "Executed") {
    params->m_nResult = 5;
    const CCommandProcessorLookForTags* first = FirstPopTag();
    Report(first && first->m_pFoundElement ? first->m_nResultCode : 5);
    CompleteReply();
    return;
  }
  if (name == "SetTimeout") {
    // The type check must come before the cast, which is unchecked.
    if (element->GetNumberOfChildren() > 0 && element->GetChild(0)->GetType() == XML_NODE_TEXT) {
      const CString digits = static_cast<CXMLTextNode*>(element->GetChild(0))->ToCString(16);
      // Division drops the remainder and the added 1 rounds up: 2500 gives 3, 5000 gives 6, and
      // text without a number gives 1.
      m_nMaxSecondsBetweenChars = static_cast<int>(std::strtol(digits.GetString(), nullptr, 10) / 1000 + 1);
    }
  } else if (name == "Error") {
    ++params->m_nErrorCount;
  }
  // No return before this loop for "SetTimeout" and "Error", so they can be wanted elements too.
  // The first tag with the name takes the element, and a later element of that name replaces it.
  // Nothing is posted yet.
  for (CCommandProcessorLookForTags* tag : params->m_TagsToLookForOnPop) {
    if (name == tag->m_szTag) {
      tag->m_pFoundElement = element;
      params->m_nResult = tag->m_nResultCode;
      break;
    }
  }
}

void CCommandParserXML::OnTextGreaterThan() {
  // The line break is part of the test, so text such as "PASS>" is not taken for the prompt.
  if (EndsWith("\r\nS>")) {
    if (CCommandProcessorParams* params = Params()) {
      // Stands if the prompt came without the wanted element; otherwise the tag's code replaces
      // it.
      params->m_nResult = 1;
      const CCommandProcessorLookForTags* first = FirstPopTag();
      if (first && first->m_pFoundElement) {
        params->m_nResult = first->m_nResultCode;
        Report(first->m_nResultCode);
        CompleteReply();
        return;
      }
    }
    ParseError("found 'S>' in text node", true);
    return;
  }
  ParseError("text node", true);
}

void CCommandParserXML::OnParseError(const std::string& message, bool withCharacter) {
  if (withCharacter) {
    const char* recent = RecentCharacters();
    std::string line = tw::os::CrtFormat("ParseError - count = %d. Recent chars: ", GetCharCount());
    for (int i = 0; i < 9; ++i) {
      // Unsigned, so a byte such as 0xE9 is not negative in the range test. A carriage return
      // shows as '.' here and as 0D in the hex part.
      const auto ch = static_cast<unsigned char>(recent[i]);
      line += ch >= 0x20 && ch <= 0x7E ? static_cast<char>(ch) : '.';
    }
    line += ' ';
    for (int i = 0; i < 9; ++i) line += tw::os::CrtFormat(" %02X", static_cast<unsigned char>(recent[i]));
    // When the characters end in the prompt, the dump is not logged, but the error is still
    // recorded and reported below.
    if (!EndsWith("S>")) Log(CDiagnostics::LOG_ERRORS, line);
  }
  CCommandProcessorParams* params = Params();
  if (!params) {
    Log(CDiagnostics::LOG_INFORMATION, message);
    return;
  }
  std::strncpy(params->m_szErrorText, message.c_str(), sizeof params->m_szErrorText - 1);
  // strncpy writes no terminator when the message fills the 511 bytes it may use.
  params->m_szErrorText[sizeof params->m_szErrorText - 1] = 0;
  params->m_nResult = 1;
  Report(1);
}

void CCommandParserXML::OnOutOfMemory() {
  CCommandProcessorParams* params = Params();
  if (!params) return;
  params->m_nResult = 2;
  Report(2);
}

void CCommandParserXML::Report(int code) {
  CCommandProcessorParams* params = Params();
  // Without a report window the outcome can be read from m_nResult alone. Posting does not wait
  // for the window to handle the message.
  if (params && params->m_hWndReport) {
    ::PostMessage(params->m_hWndReport, WM_PARSER_REPORT, static_cast<WPARAM>(code),
                  static_cast<LPARAM>(params->m_nSequence));
  }
}

void CCommandParserXML::OnTimer(UINT_PTR id) {
  if (id != kCheckTimer) {
    CWnd::OnTimer(id);
    return;
  }
  tw::os::CriticalSectionLock hold(Lock());
  const int64_t now = Now();
  // Times are whole seconds and the test is strict: with a limit of 3 and a last character in
  // second 10, the timeout comes in second 14. Silence is tested first, so it wins when both
  // limits have passed.
  if (now - m_tLastChar > m_nMaxSecondsBetweenChars) {
    // A command limit of 0 means no limit.
    OnTimeout();
  } else if (m_nMaxSecondsForCommand != 0 && now - m_tStart > m_nMaxSecondsForCommand) {
    OnMaxTimeExceeded();
  }
}

void CCommandParserXML::OnTimeout() {
  CCommandProcessorParams* params = Params();
  if (!params) return;
  int code = 4;
  const CCommandProcessorLookForTags* first = FirstPopTag();
  // If the wanted element has already come, silence ends the reply with that tag's code instead of
  // 4.
  if (first && first->m_pFoundElement) code = first->m_nResultCode;
  params->m_nResult = code;
  Log(CDiagnostics::LOG_WARNINGS, "WARNING: XML parser exceeded max time between characters.");
  Report(code);
}

void CCommandParserXML::OnMaxTimeExceeded() {
  CCommandProcessorParams* params = Params();
  if (!params) return;
  Log(CDiagnostics::LOG_WARNINGS, "WARNING: exceeded max time allowed for command.");
  params->m_nResult = 4;
  // Posts 6 while m_nResult is 4, so the window can tell this limit from silence. A found tag
  // makes no difference here.
  Report(6);
}

}  // namespace TWTerminal
