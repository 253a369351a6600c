#include "platform/instruments/InstrumentLine.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/os/Clock.h"
#include "platform/serial/PortMap.h"

namespace tw::instruments {

namespace {

constexpr int kIdlePollMs = 20;
// Under a manual clock the thread cannot sleep on the device alone: it looks
// at the clock this often.
constexpr int kManualClockSliceMs = 2;
constexpr std::size_t kLargestRead = 4096;

// Points `link` at `target`, replacing what was there in one step.
bool MakeLink(const std::string& target, const std::string& link, std::string* error) {
  std::error_code code;
  const std::string temporary = link + ".new-" + std::to_string(getpid());
  std::filesystem::remove(temporary, code);
  std::filesystem::create_symlink(target, temporary, code);
  if (!code) std::filesystem::rename(temporary, link, code);
  if (code) {
    std::filesystem::remove(temporary, code);
    *error = "cannot make the link " + link + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace

CInstrumentLine::CInstrumentLine(const SLineOptions& options, IInstrumentResponder& responder)
    : m_options(options),
      m_responder(responder),
      m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_baud(options.line.baud),
      m_paceBaud(options.line.baud),
      m_random(options.seed) {}

CInstrumentLine::~CInstrumentLine() {
  Stop();
  close(m_wakeFd);
}

bool CInstrumentLine::OpenTerminal(std::string* error) {
  // A pseudo-terminal's slave starts at the rate a program finds before it sets one.
  std::unique_ptr<CLineEnd> end = m_options.makeEnd ? m_options.makeEnd(error) : MakePseudoTerminalEnd(Listening(), error);
  if (!end) return false;
  const std::string slave = end->Name();
  if (!m_options.link.empty() && !MakeLink(slave, m_options.link, error)) {
    end->HangUp();
    return false;
  }
  if (end->ShowsLineSettings())
    tw::serial::RegisterLineEventSink(
        slave, [this](const tw::serial::SLineEventRecord& event) { StoreLineEvent(event); });
  if (m_options.port >= 0) tw::serial::SetPortDevice(m_options.port, slave);
  std::lock_guard<std::mutex> lock(m_lock);
  m_end = std::move(end);
  m_slaveName = slave;
  m_framingKnown = false;
  return true;
}

void CInstrumentLine::CloseTerminal() {
  std::unique_ptr<CLineEnd> end;
  std::string slave;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    end = std::move(m_end);
    slave = m_slaveName;
  }
  if (!end) return;
  // The names the program opens stop naming the slave before it goes, as a
  // pulled adapter's device goes: the system gives a freed pseudo-terminal's
  // number to the next one made (another test's, another program's), and a
  // program that opened the port again by a name left behind would take
  // that one for its instrument.
  if (m_options.port >= 0) tw::serial::SetPortDevice(m_options.port, "");
  if (!m_options.link.empty()) {
    std::error_code code;
    std::filesystem::remove(m_options.link, code);
  }
  if (end->ShowsLineSettings()) tw::serial::UnregisterLineEventSink(slave);
  end->HangUp();
}

void CInstrumentLine::StoreLineEvent(const tw::serial::SLineEventRecord& event) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_events.push_back(event);
  if (event.event == tw::serial::ELineEvent::kLineSettings) {
    m_framingKnown = true;
    m_framing = event.line;
  } else if (event.event == tw::serial::ELineEvent::kDtrOn || event.event == tw::serial::ELineEvent::kDtrOff) {
    m_dtr = event.event == tw::serial::ELineEvent::kDtrOn;
  }
}

bool CInstrumentLine::Dtr() const {
  if (m_options.dtr >= 0) return m_options.dtr != 0;
  std::lock_guard<std::mutex> lock(m_lock);
  return m_dtr;
}

tw::serial::SLineSettings CInstrumentLine::Listening() const {
  tw::serial::SLineSettings line;
  if (m_responder.ListeningLine(Dtr(), &line)) return line;
  line = m_options.line;
  line.baud = m_baud;
  return line;
}

void CInstrumentLine::Note(const std::string& text) { m_recorder.Event(text, tw::os::Ticks()); }

void CInstrumentLine::ReceiveChannelEvents(uint64_t now) {
  tw::serial::SLineEventRecord event;
  while (m_channel >= 0 && tw::serial::ReceiveLineEvent(m_channel, &event)) StoreLineEvent(event);
  std::vector<tw::serial::SLineEventRecord> fresh;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    fresh.assign(m_events.begin() + static_cast<std::ptrdiff_t>(m_eventsRecorded), m_events.end());
    m_eventsRecorded = m_events.size();
  }
  for (const tw::serial::SLineEventRecord& e : fresh) {
    std::string text = tw::serial::LineEventName(e.event);
    if (e.event == tw::serial::ELineEvent::kLineSettings) text += " " + tw::serial::DescribeLine(e.line);
    m_recorder.Event(text, now);
  }
}

bool CInstrumentLine::Start(std::string* error) {
  if (!OpenTerminal(error)) return false;
  if (!m_options.link.empty()) {
    // Programs in other processes tell their line events here.
    m_channel = tw::serial::OpenLineEventChannel(tw::serial::LineEventChannelPath(m_options.link));
    if (m_channel < 0)
      std::fprintf(stderr, "no line events from other processes: %s\n", std::strerror(errno));
  }
  if (!m_options.recordPath.empty() && !m_recorder.Open(m_options.recordPath, tw::os::Ticks())) {
    *error = "cannot write the record " + m_options.recordPath;
    CloseTerminal();
    Unpublish();
    return false;
  }
  m_burstStart = static_cast<double>(tw::os::Ticks());
  m_thread = std::thread([this] { Loop(); });
  return true;
}

void CInstrumentLine::Stop() {
  if (!m_thread.joinable()) return;
  m_stop = true;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
  m_thread.join();
  CloseTerminal();
  Unpublish();
  m_recorder.Close();
}

void CInstrumentLine::Unpublish() {
  if (m_options.port >= 0) tw::serial::ClearPortDevice(m_options.port);
  if (m_channel >= 0) {
    close(m_channel);
    m_channel = -1;
    std::error_code code;
    std::filesystem::remove(tw::serial::LineEventChannelPath(m_options.link), code);
  }
  if (!m_options.link.empty()) {
    std::error_code code;
    std::filesystem::remove(m_options.link, code);
  }
}

std::string CInstrumentLine::SlaveName() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_slaveName;
}

void CInstrumentLine::AddFault(const SFault& fault) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_newFaults.push_back(fault);
  }
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void CInstrumentLine::HangUp(uint32_t returnAfterMs) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_hangUpRequests.push_back(returnAfterMs);
  }
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void CInstrumentLine::ComeBack() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_comeBackRequested = true;
  }
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
}

SLineStatistics CInstrumentLine::Statistics() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_statistics;
}

std::vector<tw::serial::SLineEventRecord> CInstrumentLine::LineEvents() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_events;
}

void CInstrumentLine::Send(const std::string& bytes) {
  if (m_hungUp || m_chatter) return;
  m_recorder.Sent(bytes, tw::os::Ticks());
  m_pending += bytes;
}

void CInstrumentLine::DropPending() {
  m_pending.clear();
  m_pendingHead = 0;
}

void CInstrumentLine::SwitchRateAfterPending(long baud) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_switchAt = m_statistics.produced + (m_pending.size() - m_pendingHead);
  m_switchBaud = baud;
}

bool CInstrumentLine::LineMatches() {
  const tw::serial::SLineSettings listening = Listening();
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_end) return false;
  if (!m_end->ShowsLineSettings()) return true;  // a USB node has no rate
  tw::serial::SLineSettings seen;
  if (!tw::serial::ReadLine(m_end->Descriptor(), &seen) || seen.baud != listening.baud) return false;
  if (!m_framingKnown) return true;  // a program in another process: only the rate shows
  return m_framing.dataBits == listening.dataBits && m_framing.parity == listening.parity &&
         m_framing.stopBits == listening.stopBits;
}

bool CInstrumentLine::ProgramLine(tw::serial::SLineSettings* line) const {
  const tw::serial::SLineSettings listening = Listening();
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_end || !m_end->ShowsLineSettings()) return false;
  tw::serial::SLineSettings seen;
  if (!tw::serial::ReadLine(m_end->Descriptor(), &seen)) return false;
  *line = m_framingKnown ? m_framing : listening;
  line->baud = seen.baud;
  return true;
}

void CInstrumentLine::ApplyHangUp(uint32_t returnAfterMs, uint64_t now) {
  // A hang-up loses what the program has not read yet; what was sent before
  // the plug was pulled has reached the far end, so give it the chance to be
  // read (for at most three real seconds: a loaded machine may not run the
  // reading program for a second). Bytes written at the master reach the
  // slave a moment later, so the count is trusted only after a few milliseconds.
  for (int i = 0; i < 3000; ++i) {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (!m_end || (i >= 10 && m_end->UnreadByProgram() == 0)) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  CloseTerminal();
  m_hungUp = true;
  DropPending();
  m_wire.clear();
  m_returnAt = returnAfterMs ? now + returnAfterMs : 0;
}

void CInstrumentLine::TakeNewFaults() {
  std::vector<SFault> faults;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    faults.swap(m_newFaults);
  }
  for (const SFault& fault : faults) {
    if (fault.kind == EFault::kSlow)
      m_slowMs = fault.milliseconds;
    else
      m_faults.push_back(fault);
  }
}

void CInstrumentLine::RunCommands() {
  std::vector<uint32_t> hangUps;
  bool comeBack;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    hangUps.swap(m_hangUpRequests);
    comeBack = m_comeBackRequested;
    m_comeBackRequested = false;
  }
  uint64_t drained = 0;
  [[maybe_unused]] const ssize_t got = read(m_wakeFd, &drained, sizeof drained);
  TakeNewFaults();
  for (uint32_t returnAfterMs : hangUps) ApplyHangUp(returnAfterMs, tw::os::Ticks());
  if (comeBack && m_hungUp) m_returnAt = std::max<uint64_t>(tw::os::Ticks(), 1);
}

void CInstrumentLine::ReadInput(uint64_t now) {
  int master;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_end) return;
    master = m_end->Descriptor();
  }
  if (master < 0) return;
  char buffer[kLargestRead];
  const ssize_t got = read(master, buffer, sizeof buffer);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_end) m_end->ProgramGone();
    return;
  }
  if (got < 0) return;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_statistics.received += static_cast<uint64_t>(got);
  }
  // A fault added before these bytes were sent applies to the reply they ask
  // for, though it came after this pass took the faults.
  TakeNewFaults();
  if (m_silent) return;
  // A program in another process sent a change of framing before these bytes:
  // it has reached the channel by now.
  ReceiveChannelEvents(now);
  const bool matches = m_responder.SortsRates() || LineMatches();
  if (!matches) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_statistics.misheard += static_cast<uint64_t>(got);
  }
  for (ssize_t i = 0; i < got; ++i) {
    m_recorder.Received(buffer[i], now);
    if (matches)
      m_responder.OnReceived(buffer[i], now, *this);
    else if (m_responder.EchoesMisheard(Dtr()))
      m_pending.push_back(GarbageByte(m_random));  // what the instrument makes of a byte at the wrong rate
  }
}

double CInstrumentLine::DueTime() const {
  return m_burstStart + m_burstBits * 1000.0 / static_cast<double>(std::max(m_paceBaud, 1L));
}

void CInstrumentLine::EmitByte(char byte, bool lineMatches, uint64_t now) {
  uint64_t offset;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    offset = m_statistics.produced++;
  }
  bool keep = !m_silent;
  std::string before;
  for (auto it = m_faults.begin(); it != m_faults.end();) {
    const SFault& fault = *it;
    bool done = false;
    switch (fault.kind) {
      case EFault::kFlipBits:
      case EFault::kDropBytes:
      case EFault::kInsertBytes:
      case EFault::kGarbleRate:
        done = ApplyByteFault(fault, offset, m_random, &byte, &keep, &before);
        break;
      case EFault::kSilence:
        if (offset >= fault.offset) {
          m_silent = true;
          keep = false;
          done = true;
        }
        break;
      case EFault::kChatter:
        if (offset >= fault.offset) {
          // The rest of the reply, and every later one, is lost in the chatter.
          m_chatter = true;
          DropPending();
          done = true;
        }
        break;
      case EFault::kHangUp:
        if (offset >= fault.offset) {
          const uint32_t returnAfterMs = fault.milliseconds;
          m_faults.erase(it);
          FlushWire(now);  // what went before the pulled plug has arrived
          ApplyHangUp(returnAfterMs, now);
          return;
        }
        break;
      default: break;
    }
    it = done ? m_faults.erase(it) : it + 1;
  }
  if (m_chatter) byte = GarbageByte(m_random);
  // At a rate or framing the program does not use, every byte comes out as garbage.
  if (!lineMatches) {
    for (char& c : before) c = GarbageByte(m_random);
    byte = GarbageByte(m_random);
  }
  m_wire += before;
  if (keep) m_wire.push_back(byte);
  ApplyDueRateSwitch();
}

void CInstrumentLine::ApplyDueRateSwitch() {
  if (m_switchBaud && m_statistics.produced >= m_switchAt) {
    m_baud = m_switchBaud;
    m_responder.RateSwitched(m_switchBaud);
    m_switchBaud = 0;
  }
}

void CInstrumentLine::FlushWire(uint64_t now) {
  std::unique_lock<std::mutex> lock(m_lock);
  if (!m_end || m_end->Descriptor() < 0) {
    // Nobody is at the far end: what is sent is lost.
    m_wire.clear();
    return;
  }
  lock.unlock();
  if (m_wire.empty()) return;
  const ssize_t written = m_end->Write(m_wire.data(), m_wire.size());
  if (written > 0) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_statistics.sent += static_cast<uint64_t>(written);
    m_wire.erase(0, static_cast<std::size_t>(written));
  }
  if (!m_wire.empty()) {
    // The program is not reading: the line waits, and pacing starts afresh from now.
    m_burstStart = static_cast<double>(now);
    m_burstBits = 0;
  }
}

bool CInstrumentLine::StartPause(uint64_t now) {
  uint64_t offset;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    offset = m_statistics.produced;
  }
  for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
    if (it->kind == EFault::kPause && it->offset == offset) {
      // The quiet comes before this byte; pacing starts afresh after it.
      m_pauseUntil = now + it->milliseconds;
      m_burstStart = static_cast<double>(m_pauseUntil);
      m_burstBits = 0;
      m_faults.erase(it);
      return true;
    }
  }
  return false;
}

void CInstrumentLine::SendDue(uint64_t now) {
  if (!m_wire.empty()) {
    FlushWire(now);
    if (!m_wire.empty()) return;
  }
  // A switch asked when nothing was waiting applies before the next byte.
  ApplyDueRateSwitch();
  bool lineMatches = LineMatches();
  // Paced as the device that listens now sends.
  const tw::serial::SLineSettings listening = Listening();
  m_paceBaud = listening.baud;
  const auto bitsOfByte = [this](const tw::serial::SLineSettings& line) {
    return line.BitsPerCharacter() + static_cast<double>(m_slowMs) * static_cast<double>(m_paceBaud) / 1000.0;
  };
  double bitsPerByte = bitsOfByte(listening);
  for (;;) {
    const bool more = m_pendingHead < m_pending.size() || m_chatter;
    if (!more || m_hungUp) break;
    if (StartPause(now) || now < m_pauseUntil) break;
    if (m_options.paced && DueTime() > static_cast<double>(now)) break;
    const char byte = m_pendingHead < m_pending.size() ? m_pending[m_pendingHead++] : GarbageByte(m_random);
    const long baudBefore = m_baud;
    EmitByte(byte, lineMatches, now);
    m_burstBits += bitsPerByte;
    if (m_baud != baudBefore) {
      // What went so far went at the old rate: the new one counts from there.
      m_burstStart = DueTime();
      m_burstBits = 0;
      lineMatches = LineMatches();
      const tw::serial::SLineSettings line = Listening();
      m_paceBaud = line.baud;
      bitsPerByte = bitsOfByte(line);
    }
    if (m_hungUp) break;
    if (m_wire.size() >= kLargestRead) {
      FlushWire(now);
      // Endless chatter yields to the loop after each read's worth, so that
      // a stop, a hang-up or what the program sends is still seen.
      if (!m_wire.empty() || m_chatter) break;
    }
  }
  if (m_pendingHead == m_pending.size()) {
    m_pending.clear();
    m_pendingHead = 0;
    if (!m_chatter && DueTime() < static_cast<double>(now)) {
      // Idle: the next reply's first byte goes out when it comes.
      m_burstStart = static_cast<double>(now);
      m_burstBits = 0;
    }
  }
  FlushWire(now);
}

void CInstrumentLine::Loop() {
  while (!m_stop) {
    RunCommands();
    const uint64_t now = tw::os::Ticks();
    if (m_hungUp && m_returnAt && now >= m_returnAt) {
      std::string error;
      if (OpenTerminal(&error)) {
        m_hungUp = false;
        m_returnAt = 0;
      } else {
        std::fprintf(stderr, "%s\n", error.c_str());
        m_returnAt = 0;
      }
    }
    // Events first: a program sends a change of framing before the bytes that follow it.
    ReceiveChannelEvents(now);
    ReadInput(now);
    m_responder.OnTick(now, *this);
    SendDue(now);
    {
      std::lock_guard<std::mutex> lock(m_lock);
      ++m_statistics.passes;
    }

    int timeout = kIdlePollMs;
    const bool sending = !m_wire.empty() || m_pendingHead < m_pending.size() || m_chatter;
    if (sending && !m_hungUp) {
      const double wait = std::ceil(DueTime() - static_cast<double>(tw::os::Ticks()));
      timeout = m_options.paced ? static_cast<int>(std::clamp(wait, 0.0, double{kIdlePollMs})) : 0;
      if (!m_wire.empty()) timeout = std::max(timeout, 1);
      if (now < m_pauseUntil)
        timeout = static_cast<int>(std::min<uint64_t>(m_pauseUntil - now, kIdlePollMs));
    }
    if (tw::os::InstalledManualClock()) timeout = std::min(timeout, kManualClockSliceMs);
    pollfd fds[3] = {{m_wakeFd, POLLIN, 0}, {-1, POLLIN, 0}, {m_channel, POLLIN, 0}};
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_end) fds[1].fd = m_end->WaitDescriptor();
    }
    if (!m_wire.empty()) fds[1].events |= POLLOUT;
    poll(fds, 3, timeout);
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_end) m_end->Service();
  }
}

}  // namespace tw::instruments
