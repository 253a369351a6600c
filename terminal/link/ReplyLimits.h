#pragma once
// How long a reply of an upload may take in all, however steadily its
// characters come: an instrument that chatters without ever ending its reply
// (or sending its prompt) must not hold a request for good. A reply of the
// instrument's state is a few thousand characters; a block's time on the
// line (two hexadecimal characters a byte, ten bits a character) is allowed
// twice over on top. The upload threads and the tests' upload session share
// these limits.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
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

// Why an upload gives up on its line after the reply to `request` (as the
// log names it) ran past its block's limit: a clause, for a reason told
// within a sentence, and the sentence of its own.
inline std::string GarbageReplyReason(const std::string& request, long long bytes) {
  return tw::os::CrtFormat("the reply to %s brought more than %lld characters without its end: the line brings garbage",
                           request.c_str(), BlockReplyCharLimit(bytes));
}
inline std::string GarbageReplySentence(const std::string& request, long long bytes) {
  std::string sentence = GarbageReplyReason(request, bytes) + ".";
  sentence[0] = 'T';
  return sentence;
}

// How the wait for a block's reply ended.
enum class EBlockReplyEnd { kReported, kCancelled, kGarbage };

// Waits for the reply to a request of a block of `bytes`, made when the
// line's count of received characters stood at `receivedBefore`, looking
// every `pollMs`. The user's cancel, or characters past what the block can
// bring, end the request at once (`controller.EndRequest()`) rather than
// letting it run to its time limit; `progress` sees the characters of the
// reply so far at every look. The controller gives IsReplyReported,
// GetReceivedCount and EndRequest.
template <class Controller, class Cancelled, class Progress>
EBlockReplyEnd WaitForBlockReply(Controller& controller, uint64_t receivedBefore, long long bytes, DWORD pollMs,
                                 Cancelled cancelled, Progress progress) {
  bool garbage = false;
  while (!controller.IsReplyReported()) {
    Sleep(pollMs);
    const long long received = static_cast<long long>(controller.GetReceivedCount() - receivedBefore);
    if (!garbage && received > BlockReplyCharLimit(bytes)) garbage = true;
    if (garbage || cancelled()) controller.EndRequest();
    progress(received);
  }
  if (cancelled()) return EBlockReplyEnd::kCancelled;
  return garbage ? EBlockReplyEnd::kGarbage : EBlockReplyEnd::kReported;
}

}  // namespace TWTerminal
