#pragma once
// Several instruments on one RS-485 pair, behind one pseudo-terminal: the
// responder a CInstrumentLine serves, routing what the program sends to the
// instruments by their IDs (0 to 99), each an IInstrumentResponder of its
// own (a CRs232Instrument, say).
//
// Every instrument hears the wire for itself:
// - "@" wakes it (WakeUp) and starts a new line, wherever it comes;
// - a line beginning "#NN" is for the instrument whose ID is NN: the rest of
//   the line, up to and with its LF, goes to it; the others ignore it;
// - "id?" (a line without an address) is answered by every instrument, with
//   "id = NN" and CR LF (or a form of its own): several answers at once
//   collide as on a wire, where the bytes differ the program reads garbage;
// - any other line without an address is ignored;
// an instrument that reads the addresses itself hears its own lines with
// their address and the lines without one, and answers "id?" itself.
// The bus has one rate (the program's), each instrument its own: it starts at
// the line's, and a SetBaudRate of its own moves it alone. A byte sent at a
// rate an instrument is not at is lost to it, and so is the rest of the line
// it was hearing; what it sends reaches the program as garbage unless the
// program is at its rate.
//
// Faults of one instrument act on its own replies (offsets count its bytes):
// flip, drop, insert, garble and silence (after which it hears nothing
// either). The line's own faults act on everything sent, as on any line.
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentFaults.h"
#include "platform/instruments/InstrumentLine.h"
#include "platform/serial/LineSettings.h"

namespace tw::instruments {

// A line an instrument took, or what it sent, in order of the line's time.
struct SBusExchange {
  int id = 0;
  bool reply = false;  // false: a request it took (after its address)
  std::string bytes;
  uint64_t ticks = 0;
};

class CRs485Line : public IInstrumentResponder {
 public:
  // `line`: the rate and framing every instrument starts at.
  explicit CRs485Line(const tw::serial::SLineSettings& line, uint32_t seed = 1);

  // Puts an instrument on the line (before the line starts). `idAnswer`, a
  // printf form of its ID, is what it answers "id?" with. False for an ID
  // outside 0 to 99 or one already taken.
  bool Add(int id, IInstrumentResponder& responder, const std::string& idAnswer = "id = %02d\r\n");
  // An instrument that reads the addresses itself (the classic text
  // dialect's): it hears its own lines with their "#NN" and every line
  // without an address ("id?" too, which it answers in its own manner), and
  // none of the lines for the others.
  bool AddHearingAddresses(int id, IInstrumentResponder& responder);
  // A fault of one instrument's replies (flip, drop, insert, garble or
  // silence); false for another kind or an ID not on the line.
  bool AddFault(int id, const SFault& fault);

  std::vector<int> Ids() const;
  // The rate instrument `id` is at now (0 for none).
  long Baud(int id) const;
  std::vector<SBusExchange> Exchanges() const;
  // Times several instruments answered at once.
  uint64_t Collisions() const;

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override;
  bool ListeningLine(bool dtr, tw::serial::SLineSettings* line) const override;
  void RateSwitched(long baud) override;
  bool SortsRates() const override { return true; }
  // Every instrument on the pair woken at once (a modem's power-on on the cable).
  void WakeUp(uint64_t ticks) override;

 private:
  class CMemberOutput;
  enum class EHearing { kLineStart, kAddress, kOwn, kUnaddressed, kIgnoring };
  struct SMember {
    int id = 0;
    IInstrumentResponder* responder = nullptr;
    std::string idAnswer;
    bool hearsAddresses = false;  // AddHearingAddresses
    tw::serial::SLineSettings line;
    EHearing hearing = EHearing::kLineStart;
    std::string heard;  // the address digits, its own request, or an unaddressed line
    std::vector<SFault> faults;
    uint64_t produced = 0;  // bytes it meant to send (its faults' offsets)
    bool silent = false;
    std::string said;  // what it sent while the line's byte was handed round
    std::mt19937 random;
  };

  // What member `m` makes of a byte it heard at its own rate.
  void Hear(SMember& member, char byte, uint64_t ticks, IInstrumentOutput& out);
  void EndOwnRequest(SMember& member, uint64_t ticks, IInstrumentOutput& out);
  // Its output after its faults, into `said`.
  void Say(SMember& member, const std::string& bytes);
  // What the members said while the line's byte was handed round goes onto
  // the line; from several at once, collided.
  void PutOnLine(uint64_t ticks, IInstrumentOutput& out);
  void Record(const SMember& member, bool reply, const std::string& bytes, uint64_t ticks);

  const tw::serial::SLineSettings m_line;
  std::mt19937 m_random;
  std::vector<SMember> m_members;
  int m_talker = -1;     // the member that spoke last (its rate is the one the program hears)
  int m_switching = -1;  // the member whose rate a switch asked for changes

  mutable std::mutex m_lock;  // what the test threads read: the records, the members' lines
  std::vector<SBusExchange> m_exchanges;
  uint64_t m_collisions = 0;
};

}  // namespace tw::instruments
