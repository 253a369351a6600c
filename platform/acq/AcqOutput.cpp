/*
 * Sends scans and status frames as whole texts over two separate streams. Each stream has its own
 * lock, so a status reader that blocks does not hold up the scans.
 */
#include "platform/acq/AcqOutput.h"

#include <algorithm>

#include "castview/hub/acqframes/AcqFrame.h"
#include "platform/os/Clock.h"

namespace tw::acq {

namespace {
constexpr std::size_t kTricklePiece = 5;
constexpr DWORD kTricklePauseMs = 2;
}  // namespace

bool COutputStream::Write(std::string_view bytes) {
  // Held through the pauses as well, or another thread's text could slip in between two pieces.
  // With trickle on, 12 bytes go out as 5, 5 and 2.
  std::lock_guard<std::mutex> hold(m_lock);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t piece = m_bTrickle ? std::min(kTricklePiece, bytes.size() - at) : bytes.size() - at;
    DWORD written = 0;
    if (!WriteFile(m_hOutput, bytes.data() + at, static_cast<DWORD>(piece), &written, nullptr)) return false;
    at += piece;
    if (m_bTrickle && at < bytes.size()) Sleep(kTricklePauseMs);
  }
  return true;
}

bool CAcqOutput::SendScan(std::string_view scan) {
  std::string text;
  text.reserve(scan.size() + 3);
  text.append(scan);
  text.append("\r\n", 3);  // the line end and the NUL
  return m_scans.Write(text);
}

bool CAcqOutput::SendStatus(unsigned id, std::string_view payload) {
  return m_statuses.Write(CastviewAcq::FormatFrame(id, payload));
}

}  // namespace tw::acq
