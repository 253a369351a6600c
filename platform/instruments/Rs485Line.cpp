/*
 * Hands each byte from the program to the instruments on one pair and merges their answers into
 * one stream. OnReceived passes a byte to the members that are at the program's rate, and Hear
 * follows each member's line to find the address and forward the request. What a responder sends
 * goes through CMemberOutput and Say into that member's `said`. PutOnLine joins these buffers
 * after all members have had the byte or tick, which is how it finds collisions. Members are held
 * by index and reference, so add none while bytes flow.
 */
#include "platform/instruments/Rs485Line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/instruments/ExchangeRecord.h"

namespace tw::instruments {

namespace {

bool SameRate(const tw::serial::SLineSettings& a, const tw::serial::SLineSettings& b) {
  return a.baud == b.baud && a.dataBits == b.dataBits && a.parity == b.parity;
}

// Gives 7 as "07", the form Hear compares a received address with; Add's limit of 0 to 99 keeps it
// at two digits.
std::string IdText(int id) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", id);
  return text;
}

}  // namespace

// What one instrument may do with the line: what it sends is its own (its
// faults, the collisions), a rate change moves it alone.
class CRs485Line::CMemberOutput : public IInstrumentOutput {
 public:
  CMemberOutput(CRs485Line& bus, SMember& member, uint64_t ticks, IInstrumentOutput& line)
      : m_bus(bus), m_member(member), m_ticks(ticks), m_line(line) {}
  void Send(const std::string& bytes) override {
    // Recorded ahead of Say, so the exchange holds what the instrument meant to send, before its
    // faults act.
    m_bus.Record(m_member, true, bytes, m_ticks);
    m_bus.Say(m_member, bytes);
  }
  void DropPending() override {
    m_member.said.clear();
    m_line.DropPending();
  }
  void SwitchRateAfterPending(long baud) override {
    // What it said so far goes at its old rate.
    m_bus.PutOnLine(m_ticks, m_line);
    // RateSwitched is told the new rate but not whose it is, so the index is kept for it, before
    // the request is passed on.
    m_bus.m_switching = static_cast<int>(&m_member - m_bus.m_members.data());
    m_line.SwitchRateAfterPending(baud);
  }
  bool Dtr() const override { return m_line.Dtr(); }
  void Note(const std::string& text) override { m_line.Note(text); }
  bool ProgramLine(tw::serial::SLineSettings* line) const override { return m_line.ProgramLine(line); }

 private:
  CRs485Line& m_bus;
  SMember& m_member;
  uint64_t m_ticks;
  IInstrumentOutput& m_line;
};

CRs485Line::CRs485Line(const tw::serial::SLineSettings& line, uint32_t seed) : m_line(line), m_random(seed) {}

// The responder is kept as a plain pointer and not owned: it must outlive its use by the bus.
bool CRs485Line::Add(int id, IInstrumentResponder& responder, const std::string& idAnswer) {
  if (id < 0 || id > 99) return false;
  std::lock_guard<std::mutex> lock(m_lock);
  for (const SMember& member : m_members)
    if (member.id == id) return false;
  SMember member;
  member.id = id;
  member.responder = &responder;
  member.idAnswer = idAnswer;
  member.line = m_line;
  // A generator of its own keeps one instrument's faults from shifting another's random bytes. The
  // same seed and order of Add calls repeat the same sequences.
  member.random.seed(static_cast<uint32_t>(m_random()) + static_cast<uint32_t>(id));
  m_members.push_back(std::move(member));
  return true;
}

bool CRs485Line::AddHearingAddresses(int id, IInstrumentResponder& responder) {
  if (!Add(id, responder, "")) return false;
  // Add has released the lock by now; a std::mutex cannot be taken twice by one thread.
  std::lock_guard<std::mutex> lock(m_lock);
  m_members.back().hearsAddresses = true;
  return true;
}

bool CRs485Line::AddFault(int id, const SFault& fault) {
  switch (fault.kind) {
    case EFault::kFlipBits:
    case EFault::kDropBytes:
    case EFault::kInsertBytes:
    case EFault::kGarbleRate:
    case EFault::kSilence: break;
    default: return false;
  }
  std::lock_guard<std::mutex> lock(m_lock);
  for (SMember& member : m_members) {
    if (member.id != id) continue;
    member.faults.push_back(fault);
    return true;
  }
  return false;
}

std::vector<int> CRs485Line::Ids() const {
  std::lock_guard<std::mutex> lock(m_lock);
  std::vector<int> ids;
  for (const SMember& member : m_members) ids.push_back(member.id);
  return ids;
}

long CRs485Line::Baud(int id) const {
  std::lock_guard<std::mutex> lock(m_lock);
  for (const SMember& member : m_members)
    if (member.id == id) return member.line.baud;
  return 0;
}

std::vector<SBusExchange> CRs485Line::Exchanges() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_exchanges;
}

uint64_t CRs485Line::Collisions() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_collisions;
}

void CRs485Line::Record(const SMember& member, bool reply, const std::string& bytes, uint64_t ticks) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_exchanges.push_back({member.id, reply, bytes, ticks});
}

bool CRs485Line::ListeningLine(bool /*dtr*/, tw::serial::SLineSettings* line) const {
  std::lock_guard<std::mutex> lock(m_lock);
  // The program hears the instrument that spoke last; before any did, the bus's own rate.
  *line = m_talker >= 0 ? m_members[static_cast<std::size_t>(m_talker)].line : m_line;
  return true;
}

// Completes the switch a member asked for; with none pending nothing changes. Data bits and parity
// stay as they were.
void CRs485Line::RateSwitched(long baud) {
  if (m_switching < 0) return;
  std::lock_guard<std::mutex> lock(m_lock);
  m_members[static_cast<std::size_t>(m_switching)].line.baud = baud;
  m_switching = -1;
}

void CRs485Line::OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) {
  tw::serial::SLineSettings program;
  // If the program's settings are not known, the rate check is skipped and all members that are
  // not silent hear the byte.
  const bool rateShows = out.ProgramLine(&program);
  for (SMember& member : m_members) {
    if (member.silent) continue;
    if (rateShows && !SameRate(program, member.line)) {
      // Not at its rate: the byte is lost to it, and so is the line it was hearing.
      if (member.hearing != EHearing::kLineStart) member.hearing = EHearing::kIgnoring;
      // A member between lines can still take the next line whole; one in mid-line waits for an LF
      // heard at its own rate, or an "@".
      member.heard.clear();
      continue;
    }
    Hear(member, byte, ticks, out);
  }
  // Sent after the loop, since all answers to one byte must be in before they can be compared.
  PutOnLine(ticks, out);
}

// Moves one member on by one byte. `heard` serves in turn for the address digits, the request and
// the unaddressed line, so it must be empty whenever its use changes.
void CRs485Line::Hear(SMember& member, char byte, uint64_t ticks, IInstrumentOutput& out) {
  CMemberOutput own(*this, member, ticks, out);
  if (byte == '@') {
    // The attention character, wherever it comes: awake, and at a line's start.
    member.responder->WakeUp(ticks);
    member.hearing = EHearing::kLineStart;
    member.heard.clear();
    return;
  }
  switch (member.hearing) {
    case EHearing::kLineStart:
      if (byte == '#') {
        member.hearing = EHearing::kAddress;
      } else if (byte != '\r' && byte != '\n') {
        member.hearing = EHearing::kUnaddressed;
        member.heard.push_back(byte);
        if (member.hearsAddresses) member.responder->OnReceived(byte, ticks, own);
      }
      return;
    case EHearing::kAddress:
      if (!std::isdigit(static_cast<unsigned char>(byte))) {
        member.hearing = byte == '\n' ? EHearing::kLineStart : EHearing::kIgnoring;
        member.heard.clear();
        return;
      }
      member.heard.push_back(byte);
      if (member.heard.size() < 2) return;
      // For ID 7, "#07" matches and "#70" does not; a third digit would already belong to the
      // request.
      member.hearing = member.heard == IdText(member.id) ? EHearing::kOwn : EHearing::kIgnoring;
      // The "#" and digits were held back until the address was known, so they are replayed ahead
      // of the request.
      if (member.hearing == EHearing::kOwn && member.hearsAddresses)
        for (char c : "#" + member.heard) member.responder->OnReceived(c, ticks, own);
      member.heard.clear();
      return;
    case EHearing::kOwn:
      member.heard.push_back(byte);
      // Recorded before the responder gets the byte, so the request stands ahead of a reply sent
      // from that call. An ESC ends the record but not the line: what follows, up to the LF, still
      // goes to this member.
      if (byte == '\n' || byte == 0x1B) EndOwnRequest(member, ticks, out);
      member.responder->OnReceived(byte, ticks, own);
      if (byte == '\n') member.hearing = EHearing::kLineStart;
      return;
    case EHearing::kUnaddressed: {
      if (member.hearsAddresses) member.responder->OnReceived(byte, ticks, own);
      if (byte != '\n') {
        member.heard.push_back(byte);
        return;
      }
      std::string line;
      line.swap(member.heard);
      member.hearing = EHearing::kLineStart;
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      // "ID? " with CR LF thus equals "id?"; leading spaces are kept and prevent a match.
      for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (line != "id?") return;
      Record(member, false, "id?\r\n", ticks);
      if (member.hearsAddresses) return;  // it has answered in its own manner
      char answer[64];
      std::snprintf(answer, sizeof answer, member.idAnswer.c_str(), member.id);
      own.Send(answer);
      return;
    }
    case EHearing::kIgnoring:
      if (byte == '\n') member.hearing = EHearing::kLineStart;
      return;
  }
}

void CRs485Line::EndOwnRequest(SMember& member, uint64_t ticks, IInstrumentOutput& out) {
  std::string request;
  request.swap(member.heard);
  Record(member, false, request, ticks);
  out.Note(IdText(member.id) + " took \"" + EscapeBytes(request) + "\"");
}

void CRs485Line::Say(SMember& member, const std::string& bytes) {
  for (char byte : bytes) {
    if (member.silent) return;
    // Counted before the faults act, so a dropped byte uses up an offset and an inserted one does
    // not.
    const uint64_t offset = member.produced++;
    bool keep = true;
    std::string before;
    for (auto it = member.faults.begin(); it != member.faults.end();) {
      bool done;
      if (it->kind == EFault::kSilence) {
        // With silence at offset 3, a first reply loses its fourth byte and the rest; the three
        // before it still go out.
        done = offset >= it->offset;
        if (done) member.silent = true;
      } else {
        done = ApplyByteFault(*it, offset, member.random, &byte, &keep, &before);
      }
      it = done ? member.faults.erase(it) : it + 1;
    }
    if (member.silent) return;
    member.said += before;
    if (keep) member.said.push_back(byte);
  }
}

// The first speaker in member order gives the base, and later ones are laid over it from its first
// byte. "id = 05" and "id = 07" differ in the last digit alone, so that one becomes garbage; a
// longer answer adds its tail unchanged.
void CRs485Line::PutOnLine(uint64_t /*ticks*/, IInstrumentOutput& out) {
  std::string wire;
  int speakers = 0;
  for (std::size_t i = 0; i < m_members.size(); ++i) {
    SMember& member = m_members[i];
    if (member.said.empty()) continue;
    if (speakers++ == 0) {
      wire.swap(member.said);
      std::lock_guard<std::mutex> lock(m_lock);
      // Set before the send, so ListeningLine already gives this member's rate for these bytes; in
      // a collision the first speaker's rate counts.
      m_talker = static_cast<int>(i);
      continue;
    }
    // Two drivers on the pair at once: where their bytes differ, the program reads garbage.
    for (std::size_t k = 0; k < member.said.size(); ++k) {
      if (k >= wire.size())
        wire.push_back(member.said[k]);
      else if (wire[k] != member.said[k])
        wire[k] = GarbageByte(m_random);
    }
    member.said.clear();
  }
  if (speakers > 1) {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      ++m_collisions;
    }
    out.Note(std::to_string(speakers) + " instruments answered at once");
  }
  if (!wire.empty()) out.Send(wire);
}

// A request still unfinished here is discarded without a record.
void CRs485Line::WakeUp(uint64_t ticks) {
  for (SMember& member : m_members) {
    member.responder->WakeUp(ticks);
    member.hearing = EHearing::kLineStart;
    member.heard.clear();
  }
}

// Members that answer in the same tick collide too. A silent one still ticks, but Say discards its
// bytes.
void CRs485Line::OnTick(uint64_t ticks, IInstrumentOutput& out) {
  for (SMember& member : m_members) {
    CMemberOutput own(*this, member, ticks, out);
    member.responder->OnTick(ticks, own);
  }
  PutOnLine(ticks, out);
}

}  // namespace tw::instruments
