#pragma once
// A CTD of the older text dialect as the classic terminal meets it: the
// dialect itself (TextDialectDevice.h: asleep until CR LF, the prompt "S>"
// after every reply, echo, escape) with the commands of its family. Its
// serial number, calibrations and memory are those of the simulated cast of
// its configuration, so that an upload holds the cast SimulateCast writes
// for the same type. The wire text of each family lives in a file of its own
// (ClassicTwl69plusFamily.cpp for the TWL 69plus, TWL 89 and TWL 66plus).
//
// It echoes what it hears as it comes, a CR as CR LF (and not the LF after
// it), except a line that begins with "@" or "#": an addressed command on a
// half-duplex line, where no echo returns. Over RS-485 it answers "@@id?" with its address ("id = 05") and takes
// commands with the prefix "@@#NN" (or "#NN" behind an inductive modem), NN
// its address in two digits; commands without a prefix are taken as well.
// An upload block ("dd<first>,<last>") is sent scan by scan, one line each:
// XOFF (19) holds it, XON (17) lets it go on, ESC ends it.
#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instruments/SimulatedCast.h"
#include "platform/instruments/TextDialectDevice.h"

namespace tw::instruments {

class CClassicFamily;

struct SClassicCtdOptions {
  std::string type;      // "TWL69plus", "TWL89", "TWL66plus"
  int address = 5;       // on RS-485 or behind a modem
  long baud = 9600;      // its own line, to pace its upload blocks
  uint32_t casts = 1;    // the memory's casts (the scans are split among them)
  bool logging = false;  // logging at the start
};

class CClassicCtd : public CTextDialectDevice {
 public:
  // `cast` is the memory: its scans 1 to GetScanCount().
  CClassicCtd(const SClassicCtdOptions& options, const SRs232Settings& settings, const CCTD& configuration,
              std::shared_ptr<const CSimulatedCast> cast);
  ~CClassicCtd() override;

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override;

  // The classic types this simulates, in the usage's order.
  static std::vector<std::string> Types();
  // The configuration type (as SimulateCast numbers it) of a classic type; -1 for none.
  static int ConfigurationTypeOf(const std::string& type);

  // Passes of the line's loop so far (a test waits for the instrument's turn).
  uint64_t Passes() const { return m_passes; }
  // Bytes it has given the line to send so far.
  uint64_t Queued() const { return m_queued; }
  // An upload block is being sent (held by XOFF included).
  bool Streaming() const { return m_streamingNow; }
  bool Logging() const;
  uint32_t Scans() const;
  // The times an XOFF halted a block being sent.
  uint64_t Halts() const { return m_halts; }
  // Upload blocks asked for, as "first,last" (scans from 1).
  std::vector<std::string> Blocks() const;
  const CClassicFamily& Family() const { return *m_family; }
  // The characters of a sample its short status reports from now on (-1,
  // the default: the scan's own); a firmware that reports 0 makes the
  // TWL 69plus class plan blocks of 4096 scans, far past a halt.
  void ReportSampleCharacters(int characters) { m_reportedCharacters = characters; }

 protected:
  bool ExecuteOwn(const std::string& command, IInstrumentOutput& out) override;
  bool TakeByte(char byte, IInstrumentOutput& out) override;

 private:
  enum class EQuestion { kNone, kInitialize, kInitializeSure, kStartLogging, kStartLoggingSure };
  // The reply's lines, then CR LF and the prompt (the echo of the command's
  // CR was its CR LF).
  void Answer(const std::string& reply, IInstrumentOutput& out) const;
  void EchoByte(char byte, IInstrumentOutput& out);
  void StartBlock(uint32_t first, uint32_t last, uint64_t ticks);
  void StreamBlock(uint64_t ticks, IInstrumentOutput& out);

  const SClassicCtdOptions m_options;
  STextDialectModel m_model;
  std::string m_serialNumber;
  std::shared_ptr<const CSimulatedCast> m_cast;
  std::unique_ptr<CClassicFamily> m_family;
  EQuestion m_question = EQuestion::kNone;
  bool m_overwrite = false;  // "gl": the logging starts over the memory
  bool m_echo = true;
  bool m_lineStart = true;    // the next byte begins a line
  bool m_lineAddressed = false;  // the line began with "@" or "#": not echoed
  bool m_afterCr = false;

  // The block being sent.
  bool m_streaming = false;
  bool m_held = false;
  uint32_t m_next = 0, m_last = 0;
  uint32_t m_lastBlockEnd = 0;
  uint64_t m_streamStart = 0;
  uint64_t m_streamed = 0;  // bytes of the block queued so far
  uint64_t m_now = 0;

  std::atomic<bool> m_streamingNow{false};
  std::atomic<uint64_t> m_queued{0};
  std::atomic<int> m_reportedCharacters{-1};
  std::atomic<uint64_t> m_halts{0};
  std::atomic<uint64_t> m_passes{0};  // counted at the end of OnTick, before the pass sends what is due
  mutable std::mutex m_stateLock;  // what tests read from other threads
  bool m_logging;
  uint32_t m_scans;
  std::vector<std::string> m_blocks;
};

}  // namespace tw::instruments
