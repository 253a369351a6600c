/*
 * Carries one command and its XML reply across two threads. The sending thread prepares the
 * parser, opens the feed, sends and waits in slices, while the thread that calls OnRxChar feeds
 * the parser and sets the event once a character yields a nonzero result. Two flags under
 * m_feedLock decide whether a character is searched, parsed or dropped, and both are false between
 * commands. FinalConstruct has to succeed before the first SendCommandEx, which waits on its
 * event.
 */
#include "terminals/autofire/XMLCommandProcessor.h"

#include <new>

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/XMLSmartNodeForUpload.h"
#include "terminals/autofire/Algorithm.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {
// The wait wakes each second to check the limits, so they are noticed late: a last character at
// 0.5 s passes the idle limit at 5.5 s and ends the wait at about 6 s.
constexpr DWORD kSliceMs = 1000;
constexpr DWORD kIdleMs = 5000;
constexpr int kCommandPauseMs = 20;
}  // namespace

CXMLCommandProcessor::CXMLCommandProcessor(CAlgorithm* owner, CXMLParser* parser, CCommandProcessorParams* params)
    : m_pOwner(owner), m_pParser(parser), m_pParams(params) {}

// Uses the parameter record without owning it, so the record must outlive the processor.
CXMLCommandProcessor::~CXMLCommandProcessor() {
  if (m_hReplyEvent) CloseHandle(m_hReplyEvent);
  if (m_pParams) m_pParams->Cleanup();
}

bool CXMLCommandProcessor::FinalConstruct() {
  m_hReplyEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  return m_hReplyEvent != nullptr;
}

void CXMLCommandProcessor::OnRxChar(char c) {
  std::lock_guard<std::mutex> hold(m_feedLock);
  // Counts dropped and searched characters too: a line that chatters without the start tag ends by
  // the overall limit, not the idle one.
  m_dwLastChar = GetTickCount();
  if (m_bSearching && m_startSearch.IsSearching()) {
    if (!m_startSearch.Search(c)) return;
    // The parser sees the reply from its opening text on.
    int result = 0;
    // The search has consumed the start tag, so it is replayed from the stored text; c is its last
    // character and must not be fed again.
    for (char t : m_startTag) result = m_pParser->ParseChar(t);
    m_nResult = result;
    m_bSearching = false;
    m_bParsing = true;
    return;
  }
  if (!m_bParsing) return;
  const int result = m_pParser->ParseChar(c);
  m_nResult = result;
  if (result == 0) return;
  m_bParsing = false;
  if (!SetEvent(m_hReplyEvent))
    CDiagnostics::Log(tw::os::CrtFormat("SetEvent() failed in CXMLCommandProcessor::OnRxChar(). Error %u.",
                                        static_cast<unsigned>(GetLastError()))
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
}

bool CXMLCommandProcessor::SendCommandEx(CXMLSmartNode* dataTarget, const char* command, const char* startTag,
                                         const char* elementName, bool cdataBlock, DWORD limitMs) {
  {
    // Shuts the reader thread out of the parser before the tags it uses are deleted and rebuilt
    // without the lock.
    std::lock_guard<std::mutex> hold(m_feedLock);
    m_bSearching = m_bParsing = false;
  }
  m_pParams->Cleanup();
  if (dataTarget) {
    if (cdataBlock) {
      if (!dynamic_cast<TWTerminal::CXMLCDataUpload72*>(dataTarget)) {
        CDiagnostics::Log("Programmer error - bad pointer in SendCommandEx()", CDiagnostics::LOG_ERRORS);
        return false;
      }
      m_pParams->m_bUpload72Block = 1;
      m_pParams->m_pUpload72Node = dataTarget;
    } else {
      m_pParams->AddStartTag(new CXMLTag("Data", 0, dataTarget));
    }
  }
  if (elementName && *elementName) m_pParams->AddEndTag(new CXMLTag(elementName));
  m_pOwner->ClearReceiveBuffer();
  // A signal left by the previous reply would end the new wait at once; the event is manual-reset.
  ResetEvent(m_hReplyEvent);
  m_pParser->BeginParsing(*m_pParams);
  m_nResult = 0;
  {
    // The feed opens before the command goes out, so that the first characters of a quick reply
    // are not lost.
    std::lock_guard<std::mutex> hold(m_feedLock);
    m_startTag = startTag ? startTag : "";
    m_bSearching = !m_startTag.empty() && m_startSearch.BeginSearch(m_startTag.c_str());
    m_bParsing = m_startTag.empty();
  }
  const DWORD start = GetTickCount();
  m_dwLastChar = start;
  bool sent = m_pOwner->SendString(command, kCommandPauseMs) != 0;
  const HANDLE handles[2] = {m_hReplyEvent, m_pOwner->CancelEvent()};
  while (sent) {
    // Either handle merely ends the wait. The return value rests on m_nResult, so a cancel that
    // comes after a complete reply still gives true.
    const DWORD result = WaitForMultipleObjects(2, handles, FALSE, kSliceMs);
    if (result == WAIT_OBJECT_0 || result == WAIT_OBJECT_0 + 1) break;
    if (result == WAIT_FAILED) {
      CDiagnostics::Log(tw::os::CrtFormat("Wait failed in SendCommandEx. Error %u.", static_cast<unsigned>(GetLastError()))
                            .c_str(),
                        CDiagnostics::LOG_ERRORS);
      break;
    }
    if (result != WAIT_TIMEOUT) {
      CDiagnostics::Log("Unexpected result for WaitForMultipleObjects().", CDiagnostics::LOG_ERRORS);
      break;
    }
    const DWORD now = GetTickCount();
    // A result reached while replaying the start tag sets no event; it is picked up here.
    if (now - m_dwLastChar > kIdleMs || m_nResult != 0) break;
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFF00 to 0x00000100 is 512
    // ms.
    if (now - start > limitMs) {
      CDiagnostics::Log(tw::os::CrtFormat("Not responding: the reply to '%s' did not end within %u ms.", command,
                                          static_cast<unsigned>(limitMs))
                            .c_str(),
                        CDiagnostics::LOG_ERRORS);
      break;
    }
  }
  // Waits for a character still being parsed; its result counts.
  std::lock_guard<std::mutex> hold(m_feedLock);
  m_bSearching = m_bParsing = false;
  return m_nResult == PARSER_REPLY_COMPLETE;
}

std::unique_ptr<CXMLCommandProcessor> CreateUploadReplyProcessor(CAlgorithm* owner, CXMLParser* parser,
                                                                 CCommandProcessorParams* params) {
  std::unique_ptr<CXMLCommandProcessor> processor;
  try {
    processor = std::make_unique<CXMLCommandProcessor>(owner, parser, params);
  } catch (const std::bad_alloc&) {
    CDiagnostics::Log("Failed to allocate memory for upload.", CDiagnostics::LOG_ERRORS);
  }
  if (processor && !processor->FinalConstruct()) {
    CDiagnostics::LogError("CXMLCommandProcessor::FinalConstruct() - CreateEvent() failed.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    // Runs the destructor, which also cleans up the caller's parameters.
    processor.reset();
  }
  if (!processor)
    ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, "Upload failed - see error log.", "PortalkAF2",
                 MB_OK | MB_ICONERROR);
  return processor;
}

}  // namespace ptaf
