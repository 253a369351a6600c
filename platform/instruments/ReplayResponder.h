#pragma once
// Answers a recorded exchange: each request that matches the next one of the
// record gets the replies recorded after it; the first request that differs
// is reported, and from then on nothing is answered.
#include <mutex>
#include <string>
#include <vector>

#include "platform/instruments/ExchangeRecord.h"
#include "platform/instruments/InstrumentLine.h"

namespace tw::instruments {

class CReplayResponder : public IInstrumentResponder {
 public:
  explicit CReplayResponder(std::vector<SExchange> exchanges);

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;

  // "" while every request matched; else which one differed and how.
  std::string Mismatch() const;
  // Whether every recorded request has come.
  bool Finished() const;

 private:
  void SendRepliesAfterRequest(IInstrumentOutput& out);

  const std::vector<SExchange> m_exchanges;
  std::size_t m_next = 0;
  int m_requestNumber = 0;
  std::string m_request;
  mutable std::mutex m_lock;  // the two below
  std::string m_mismatch;
  bool m_finished = false;
};

}  // namespace tw::instruments
