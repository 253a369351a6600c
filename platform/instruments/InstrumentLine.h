#pragma once
// The far end of a serial line, as a simulated instrument has it: the master
// of a pseudo-terminal (or another end, LineEnd.h), served by a thread of its own. The line reads what
// the program sends, hands each byte to a responder (an instrument, or later
// a modem with instruments behind it) when it arrives at the instrument's own
// rate and framing, and sends the responder's output paced at the line's
// rate (start, data, parity and stop bits a character) against the suite
// clock. At any other rate or framing the instrument understands nothing and
// what it sends arrives as seeded garbage that never holds a prompt. The
// line also applies the byte faults, records every exchange, and watches
// break and the modem lines through the serial layer's seam: a sink for
// programs in this process, and the channel beside its link for others.
// Where several devices share the line (a sampler with its CTD), the
// responder names the rate and framing of the one that listens while DTR
// stands as it does, and the line follows it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/ExchangeRecord.h"
#include "platform/instruments/InstrumentFaults.h"
#include "platform/instruments/LineEnd.h"
#include "platform/serial/LineEvents.h"
#include "platform/serial/LineSettings.h"

namespace tw::instruments {

// What a responder may do with the line; called on the line's thread only.
class IInstrumentOutput {
 public:
  virtual ~IInstrumentOutput() = default;
  // Queues bytes to send (recorded as one reply).
  virtual void Send(const std::string& bytes) = 0;
  // Drops what is queued and not yet sent (an escape stops a reply).
  virtual void DropPending() = 0;
  // The instrument's own rate becomes `baud` once everything queued now has gone.
  virtual void SwitchRateAfterPending(long baud) = 0;
  // DTR as the program last set it (or as the line's options make it stand).
  virtual bool Dtr() const = 0;
  // A note in the exchange record (an EV line).
  virtual void Note(const std::string& text) = 0;
  // The rate and framing the program uses now, as far as they show (the
  // framing only through the serial layer's seam); false where no rate shows.
  virtual bool ProgramLine(tw::serial::SLineSettings* /*line*/) const { return false; }
};

class IInstrumentResponder {
 public:
  virtual ~IInstrumentResponder() = default;
  // A byte that arrived at the instrument's own rate and framing.
  virtual void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) = 0;
  // Every pass of the line's loop (at least every 20 ms of the clock).
  virtual void OnTick(uint64_t /*ticks*/, IInstrumentOutput& /*out*/) {}
  // The rate and framing of the device that listens while DTR stands so;
  // false when the line's own (its options, with the rate switches) apply.
  virtual bool ListeningLine(bool /*dtr*/, tw::serial::SLineSettings* /*line*/) const { return false; }
  // A rate asked with SwitchRateAfterPending now applies (on the line's thread).
  virtual void RateSwitched(long /*baud*/) {}
  // Devices on one line at rates of their own (an RS-485 bus) sort out who
  // understood a byte themselves: such a responder is given every byte,
  // whatever the program's rate (ProgramLine tells it), and the line sends no
  // garbage for it. What it sends is garbled when the program's line is not
  // the one ListeningLine names (the device speaking).
  virtual bool SortsRates() const { return false; }
  // A byte at another rate or framing is heard as garbage, and an instrument
  // that echoes what it hears sends that garbage back (the line does it for
  // it). False while it echoes nothing it hears (DTR as the program set it).
  virtual bool EchoesMisheard(bool /*dtr*/) const { return true; }
  // Wakes it without a word: the attention characters of an addressed line
  // ("@" on RS-485) reach every instrument on it.
  virtual void WakeUp(uint64_t /*ticks*/) {}
};


struct SLineOptions {
  tw::serial::SLineSettings line;  // the instrument's own rate and framing
  bool paced = true;               // false: send as fast as the pseudo-terminal takes it
  uint32_t seed = 1;               // of the garbage and the garbling
  int port = -1;                   // a port number to map to the slave (-1: none)
  std::string link;                // a symbolic link to make to the slave ("": none)
  std::string recordPath;          // every exchange to this file ("": none)
  // DTR as if the program held it so (1 on, 0 off): a program in a shell
  // cannot set it on a pseudo-terminal. -1: as the program sets it.
  int dtr = -1;
  // Makes the instrument's end of the line, at the start and each time the
  // line comes back after a hang-up; none: a pseudo-terminal at the line's
  // own rate (a USB instrument makes its device's node, UsbInstrument.h).
  std::function<std::unique_ptr<CLineEnd>(std::string* error)> makeEnd;
};

struct SLineStatistics {
  uint64_t produced = 0;  // bytes the responder queued and the line took (fault offsets count these)
  uint64_t sent = 0;      // bytes written to the line
  uint64_t received = 0;  // bytes read from the line
  uint64_t misheard = 0;  // of them, bytes at a rate or framing no listening device takes
  uint64_t passes = 0;    // passes of the line's loop (a test waits for the instrument's turn)
};

class CInstrumentLine : private IInstrumentOutput {
 public:
  CInstrumentLine(const SLineOptions& options, IInstrumentResponder& responder);
  ~CInstrumentLine() override;
  CInstrumentLine(const CInstrumentLine&) = delete;
  CInstrumentLine& operator=(const CInstrumentLine&) = delete;

  // Makes the pseudo-terminal (mapped, linked, seam registered) and starts
  // the thread. False with the reason when that fails.
  bool Start(std::string* error);
  // Ends the thread and closes the pseudo-terminal; the map entry and the
  // link go.
  void Stop();

  // The slave's name ("/dev/pts/7"); a new one after a hang-up's return.
  std::string SlaveName() const;
  void AddFault(const SFault& fault);
  // Hangs up now, as the kHangUp fault does.
  void HangUp(uint32_t returnAfterMs = 0);
  // A hung-up line comes back now (a new end under the same port and link).
  void ComeBack();
  bool IsHungUp() const { return m_hungUp; }
  long Baud() const { return m_baud; }
  // DTR as the device that listens sees it now.
  bool Dtr() const override;
  SLineStatistics Statistics() const;
  // Break, DTR, RTS and line settings that reached the slave, in order.
  std::vector<tw::serial::SLineEventRecord> LineEvents() const;

 private:
  struct SCommand;
  void Send(const std::string& bytes) override;
  void DropPending() override;
  void SwitchRateAfterPending(long baud) override;
  void Note(const std::string& text) override;
  bool ProgramLine(tw::serial::SLineSettings* line) const override;

  // The rate and framing of the device that listens now.
  tw::serial::SLineSettings Listening() const;
  bool OpenTerminal(std::string* error);
  void StoreLineEvent(const tw::serial::SLineEventRecord& event);
  // Takes the events of the channel and records every event not yet recorded.
  void ReceiveChannelEvents(uint64_t now);
  void CloseTerminal();
  // The port map entry and the link go.
  void Unpublish();
  void Loop();
  void RunCommands();
  // Moves the faults added since the last call into the thread's own list.
  void TakeNewFaults();
  void ReadInput(uint64_t now);
  void SendDue(uint64_t now);
  // True when a pause fault begins at the next byte (it then holds the line).
  bool StartPause(uint64_t now);
  bool LineMatches();
  // The byte at the current offset after the byte faults: appended to m_wire.
  void EmitByte(char byte, bool lineMatches, uint64_t now);
  void FlushWire(uint64_t now);
  // The rate asked with SwitchRateAfterPending, once what was queued before it has gone.
  void ApplyDueRateSwitch();
  double DueTime() const;
  void ApplyHangUp(uint32_t returnAfterMs, uint64_t now);

  const SLineOptions m_options;
  IInstrumentResponder& m_responder;
  const int m_wakeFd;
  int m_channel = -1;  // the line-event channel beside the link, for programs in other processes
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_hungUp{false};
  std::atomic<long> m_baud;

  mutable std::mutex m_lock;  // the members down to m_events
  std::unique_ptr<CLineEnd> m_end;
  std::string m_slaveName;
  std::vector<SFault> m_newFaults;
  std::vector<uint32_t> m_hangUpRequests;
  bool m_comeBackRequested = false;
  SLineStatistics m_statistics;
  bool m_framingKnown = false;
  tw::serial::SLineSettings m_framing;  // what the program's serial layer last applied
  bool m_dtr = false;                   // as the program's serial layer last set it
  std::vector<tw::serial::SLineEventRecord> m_events;
  std::size_t m_eventsRecorded = 0;

  // The thread's own.
  std::vector<SFault> m_faults;
  std::string m_pending;
  std::size_t m_pendingHead = 0;
  uint64_t m_switchAt = 0;  // produced count after which m_switchBaud applies
  long m_switchBaud = 0;
  std::string m_wire;       // bytes after the faults, not yet taken by the pseudo-terminal
  long m_paceBaud = 9600;   // the rate the bytes go out at (the listening device's)
  double m_burstStart = 0;  // ticks at which the current paced run began
  double m_burstBits = 0;   // bit times used since then
  uint64_t m_pauseUntil = 0;
  bool m_silent = false;
  bool m_chatter = false;
  uint32_t m_slowMs = 0;
  uint64_t m_returnAt = 0;  // ticks at which a hung-up line comes back (0: never)
  std::mt19937 m_random;
  CExchangeRecorder m_recorder;
};

}  // namespace tw::instruments
