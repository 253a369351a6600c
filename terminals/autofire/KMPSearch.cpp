/*
 * Finds a target in a stream of single characters. BeginSearch copies the target and builds a
 * table of fallback positions, and Search then moves the matched length on by one character per
 * call without looking at earlier input. Both work on the shared state under one lock, so arming
 * and feeding may come from different threads.
 */
#include "terminals/autofire/KMPSearch.h"

#include <cstring>

#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

CKMPSearch::CKMPSearch() { InitializeCriticalSection(&m_lock); }

CKMPSearch::~CKMPSearch() { DeleteCriticalSection(&m_lock); }

// A refused target returns before any state is touched, so an earlier search stays armed.
int CKMPSearch::BeginSearch(const char* target) {
  if (!target) {
    CDiagnostics::Log("CKMPSearch::BeginSearch() failed - target is empty.", CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  std::size_t length = std::strlen(target);
  if (length == 0) {
    CDiagnostics::Log("CKMPSearch::BeginSearch() failed - target length is 0.", CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  if (length > static_cast<std::size_t>(kMaxTarget)) {
    CDiagnostics::Log("Error - CKMPSearch::BeginSearch() - target string is too long.", CDiagnostics::LOG_ERRORS);
    length = kMaxTarget;
  }
  tw::os::CriticalSectionLock hold(m_lock);
  std::memset(m_szTarget, 0, sizeof m_szTarget);
  std::memcpy(m_szTarget, target, length);
  std::memset(m_failure, 0, sizeof m_failure);
  m_nLength = static_cast<int>(length);
  m_bFound = 0;
  m_bActive = 1;
  m_nMatched = 0;
  int k = 0;
  // m_failure[i] is the longest proper prefix that also ends the first i characters: "abab" gives
  // 0, 1, 2 for i = 2 to 4.
  for (int i = 2; i <= m_nLength; ++i) {
    const char c = m_szTarget[i - 1];
    while (k > 0 && c != m_szTarget[k]) k = m_failure[k];
    if (c == m_szTarget[k]) ++k;
    m_failure[i] = k;
  }
  return 1;
}

int CKMPSearch::Search(char c) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (!m_bActive) return 0;
  int j = m_nMatched;
  while (j > 0) {
    // After a hit, fall back first, so that overlapping occurrences count.
    if (j == m_nLength) j = m_failure[j];
    else if (m_szTarget[j] == c) break;
    else j = m_failure[j];
  }
  if (m_szTarget[j] == c) ++j;
  m_nMatched = j;
  if (j != m_nLength) return 0;
  m_bFound = 1;
  return 1;
}

}  // namespace ptaf
