#include "terminals/autofire/GetPrompt.h"

#include "platform/os/Handles.h"
#include "terminals/autofire/Algorithm.h"

namespace ptaf {

void CReplyLineDetector::Restart(char c) {
  Clear();
  if (c == '\r') m_nState = 1;
}

int CReplyLineDetector::Feed(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (c != '\r' && c != '\n' && (u <= 32 || u > 127)) {
    Clear();
    return 0;
  }
  switch (m_nState) {
    case 0:
      if (c == '\r') m_nState = 1;
      else Clear();
      break;
    case 1:
      if (c == '\n') m_nState = 2;
      else Restart(c);
      break;
    case 2:  // at the start of a line
      if (c == '\r' || c == '\n') {
        // A line too short to count ("\r\nA>", a blank line) ends here:
        // its CR may open the next line's CR LF. Clearing it would lose
        // every reply line of an instrument whose lines follow one another
        // directly, once the search began inside such a short line.
        Restart(c);
      } else if (++m_nCount > 2) {
        m_nState = 3;
      }
      break;
    case 3:  // inside a line
      if (c == '\n') Clear();
      else if (c == '\r') m_nState = 4;
      else if (++m_nCount > 100) Clear();
      break;
    case 4:
      if (c == '\n') {
        m_nState = 2;
        m_nCount = 0;
        m_bMatched = 1;
        return 1;
      }
      Restart(c);
      break;
    default:
      Clear();
      break;
  }
  return m_bMatched;
}

CGetPrompt::CGetPrompt() : m_hEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr)) { InitializeCriticalSection(&m_lock); }

CGetPrompt::~CGetPrompt() {
  CloseHandle(m_hEvent);
  DeleteCriticalSection(&m_lock);
}

void CGetPrompt::BeginSearch(bool lineDetection) {
  const std::string prompt = m_pOwner && m_pOwner->UsesCtdPrompt() ? "\r\nS>" : "\r\nA>";
  tw::os::CriticalSectionLock hold(m_lock);
  m_bLineDetection = lineDetection;
  m_lineDetector.Clear();
  m_bAbort = 0;
  ResetEvent(m_hEvent);
  m_bFound = 0;
  m_bSearching = 1;
  m_prompt = prompt;
  m_promptSearch.BeginSearch(m_prompt.c_str());
  m_executedSearch.BeginSearch("<Executed/>");
}

int CGetPrompt::OnRxChar(char c) {
  tw::os::CriticalSectionLock hold(m_lock);
  const int prompt = m_promptSearch.Search(c);
  const int executed = m_executedSearch.Search(c);
  const int line = m_bLineDetection ? m_lineDetector.Feed(c) : 0;
  if (!prompt && !executed && !line) return 0;
  m_bFound = 1;
  SetEvent(m_hEvent);
  return 1;
}

void CGetPrompt::EndSearch() {
  tw::os::CriticalSectionLock hold(m_lock);
  m_bSearching = 0;
}

std::string CGetPrompt::Prompt() {
  tw::os::CriticalSectionLock hold(m_lock);
  return m_prompt;
}

}  // namespace ptaf
