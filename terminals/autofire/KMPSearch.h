#pragma once
// A Knuth-Morris-Pratt search for one target text (at most 63 characters)
// in characters fed one at a time: overlapping and repeated occurrences are
// all found, and the search stays armed after a hit.
#include "platform/os/Sync.h"

namespace ptaf {

class CKMPSearch {
 public:
  static constexpr int kMaxTarget = 63;

  CKMPSearch();
  virtual ~CKMPSearch();
  CKMPSearch(const CKMPSearch&) = delete;
  CKMPSearch& operator=(const CKMPSearch&) = delete;

  // 1 when armed; 0 for a null or empty target (logged). A longer target is
  // logged and searched for by its first 63 characters.
  int BeginSearch(const char* target);
  // 1 when this character completes the target.
  int Search(char c);
  int Found() const { return m_bFound; }

 private:
  CRITICAL_SECTION m_lock;
  int m_nMatched = 0;
  int m_bFound = 0;
  int m_bActive = 0;
  int m_nLength = 0;
  char m_szTarget[kMaxTarget + 1] = {};
  int m_failure[kMaxTarget + 2] = {};
};

}  // namespace ptaf
