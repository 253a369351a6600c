/*
 * Gathers incoming bytes into NUL-terminated frames across calls, and passes over a frame that
 * grows too long until its NUL, so that the next frame starts clean.
 */
#include "platform/acq/CommandAssembler.h"

#include <cstring>

namespace tw::acq {

void CCommandAssembler::Feed(const char* bytes, std::size_t count, const FrameHandler& onFrame,
                             const DropHandler& onDrop) {
  while (count > 0) {
    const void* nul = std::memchr(bytes, '\0', count);
    const std::size_t piece = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : count;
    if (m_bDropping) {
      m_nDropped += piece;
    } else if (m_frame.size() + piece + 1 > kMaxFrame) {
      // Too long already: what came so far is given up with the rest.
      m_bDropping = true;
      m_nDropped = m_frame.size() + piece;
      m_frame.clear();
    } else {
      m_frame.append(bytes, piece);
    }
    if (nul == nullptr) return;
    if (m_bDropping) {
      onDrop(m_nDropped + 1);
      m_bDropping = false;
      m_nDropped = 0;
    } else {
      // Emptied before the handler runs, so Pending() no longer counts this frame.
      const std::string frame = std::move(m_frame);
      m_frame.clear();
      onFrame(frame);
    }
    bytes += piece + 1;
    count -= piece + 1;
  }
}

}  // namespace tw::acq
