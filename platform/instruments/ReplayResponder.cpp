/*
 * Steps through the record with one index, m_next, which rests on the request expected next.
 * OnReceived gathers bytes until EndsRequest, compares the whole request, and on a match sends the
 * replies up to the following request. Only the outcome, m_mismatch and m_finished, is shared with
 * other threads under the lock.
 */
#include "platform/instruments/ReplayResponder.h"

namespace tw::instruments {

CReplayResponder::CReplayResponder(std::vector<SExchange> exchanges)
    : m_exchanges(std::move(exchanges)) {
  // Replies recorded before the first request (none, usually) go nowhere.
  while (m_next < m_exchanges.size() && !m_exchanges[m_next].received) ++m_next;
  // A record without requests is finished from the start.
  m_finished = m_next == m_exchanges.size();
}

std::string CReplayResponder::Mismatch() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_mismatch;
}

bool CReplayResponder::Finished() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_finished;
}

void CReplayResponder::SendRepliesAfterRequest(IInstrumentOutput& out) {
  while (m_next < m_exchanges.size() && !m_exchanges[m_next].received)
    out.Send(m_exchanges[m_next++].bytes);
  if (m_next == m_exchanges.size()) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_finished = true;
  }
}

void CReplayResponder::OnReceived(char byte, uint64_t /*ticks*/, IInstrumentOutput& out) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The mismatch text doubles as the stop flag.
    if (!m_mismatch.empty()) return;
  }
  m_request.push_back(byte);
  if (!EndsRequest(byte)) return;
  ++m_requestNumber;
  std::string request;
  request.swap(m_request);
  if (m_next < m_exchanges.size() && m_exchanges[m_next].bytes == request) {
    ++m_next;
    SendRepliesAfterRequest(out);
    return;
  }
  // m_next stays on the request that failed; past the record's end there is nothing to quote.
  const std::string recorded =
      m_next < m_exchanges.size() ? "\"" + EscapeBytes(m_exchanges[m_next].bytes) + "\"" : "nothing";
  std::lock_guard<std::mutex> lock(m_lock);
  m_mismatch = "request " + std::to_string(m_requestNumber) + " differs: recorded " + recorded +
               ", received \"" + EscapeBytes(request) + "\"";
}

}  // namespace tw::instruments
