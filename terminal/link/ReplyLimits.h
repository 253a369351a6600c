#pragma once
// How long a reply of an upload may take in all, however steadily its
// characters come: an instrument that chatters without ever ending its reply
// (or sending its prompt) must not hold a request for good. A reply of the
// instrument's state is a few thousand characters; a block's time on the
// line (two hexadecimal characters a byte, ten bits a character) is allowed
// twice over on top. The upload threads and the tests' upload session share
// these limits.
#include <algorithm>

#include "platform/os/Win.h"

namespace TWTerminal {

inline constexpr DWORD kStateReplyLimitMs = 60000;

inline DWORD BlockReplyLimitMs(long long bytes, int baud) {
  const long long lineMs = 2 * bytes * 10 * 1000 / std::max(baud, 300);
  return static_cast<DWORD>(std::min<long long>(kStateReplyLimitMs + 2 * lineMs, 24LL * 3600 * 1000));
}

// The characters a block's reply may bring before it is known for garbage:
// twice what the largest reply of its bytes holds (two hexadecimal digits a
// byte, a line end every 16 bytes, the frame of the TWLDataUpload element).
// A line past it without the reply's end is chattering, and is not waited
// out to the time limit.
inline constexpr long long kBlockReplyFrameChars = 512;
inline long long BlockReplyCharLimit(long long bytes) { return 2 * (2 * bytes + bytes / 8 + kBlockReplyFrameChars); }

}  // namespace TWTerminal
