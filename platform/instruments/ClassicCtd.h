#pragma once
// An instrument of the older text dialect as the classic terminal meets it:
// the dialect itself (TextDialectDevice.h: asleep until CR LF, the prompt
// "S>" after every reply, echo, escape) with the commands of its family.
// Its serial number, calibrations and memory are those of the simulated cast
// of its configuration, so that an upload holds the cast SimulateCast writes
// for the same type. The wire text of each family lives in a file of its own
// (ClassicFamily.h lists them).
//
// It echoes what it hears as it comes, a CR as CR LF (and not the LF after
// it), except a line that begins with "@", "#" or "!": an addressed command
// on a half-duplex line, where no echo returns. Over RS-485 it answers
// "@@id?" with its address ("id = 05") and takes commands with the prefix
// "@@#NN" (or "#NN" behind an inductive modem), NN its address in two
// digits; commands without a prefix are taken as well. A remote inductive
// modem (the TWL 86) takes "!NN" instead. An upload command is answered
// with the samples it asks for, one line each (or the binary records of
// the family's layout), at the rate it names: the instrument then switches
// its line, waits for the program to follow, sends, and comes back to its
// own rate after the prompt. XOFF (19) holds the sending, XON (17) lets it
// go on, ESC ends it.
#include <atomic>
#include <map>
#include <optional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instruments/ClassicFamily.h"
#include "platform/instruments/SamplerDeployment.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/instruments/TextDialectDevice.h"

namespace tw::instruments {

// What programs a logger's own bottle logic (the TWL 67plus V2), as its
// commands left it: the pressure sensor's coefficients ("pc1=" to "padb=",
// the texts sent), the battery ("alkaline", "nicad", "nimh"), the bottom
// bottle (bby, bbn), its time, window, enable pressure and pressure change
// ("bbt=", "bbp=", "bup=", "bud=", whole numbers, empty for 0), the number of
// bottles ("nb="), and each bottle's carousel position ("bs k,p") and closure
// value ("bc k,v"), bottles counted from 1.
struct SBottleProgram {
  std::map<std::string, std::string> values;  // by the command's name: "pc1", "bbt", "nb", "batterytype", ...
  std::optional<bool> bottomBottle;
  std::map<int, int> positions;  // bs
  std::map<int, int> closures;   // bc
  bool operator==(const SBottleProgram&) const = default;
};

struct SClassicCtdOptions {
  std::string type;      // a classic type: "TWL69plus", "TWL72", "TWL81", ...
  int address = 5;       // on RS-485 or behind a modem
  long baud = 9600;      // its own line, to pace what it sends
  uint32_t casts = 1;    // the memory's casts (the scans are split among them)
  bool logging = false;  // logging at the start
  // Draws its power through the firing controller it is cabled to (a TWL 91
  // behind a sampler): silent until switched on.
  bool needsPower = false;
};

class CClassicCtd : public CTextDialectDevice {
 public:
  // `cast` is the memory: its scans 1 to GetScanCount().
  CClassicCtd(const SClassicCtdOptions& options, const SRs232Settings& settings, const CCTD& configuration,
              std::shared_ptr<const CSimulatedCast> cast);
  ~CClassicCtd() override;

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override;
  // While it sends an upload (from the command on, through the wait for the
  // program to change its rate) it sends nothing back for a byte it heard at
  // the wrong rate: the line end the program sends at the old rate after the
  // command does not come back as garbage into the upload.
  bool EchoesMisheard(bool /*dtr*/) const override { return !m_out.active; }

  // The classic types this simulates, in the usage's order.
  static std::vector<std::string> Types();
  // The configuration type (as SimulateCast numbers it) of a classic type; -1 for none.
  static int ConfigurationTypeOf(const std::string& type);

  // Passes of the line's loop so far (a test waits for the instrument's turn).
  uint64_t Passes() const { return m_passes; }
  // Bytes it has given the line to send so far.
  uint64_t Queued() const { return m_queued; }
  // An upload block is being sent (held by XOFF, or waiting for the program
  // to change its rate, included).
  bool Streaming() const { return m_streamingNow; }
  bool Logging() const;
  uint32_t Scans() const;
  // The times an XOFF halted a block being sent.
  uint64_t Halts() const { return m_halts; }
  // Upload blocks asked for, as "first,last" (samples as the family numbers them).
  std::vector<std::string> Blocks() const;
  const CClassicFamily& Family() const { return *m_family; }
  int Address() const { return m_options.address; }
  // The characters of a sample its short status reports from now on (-1,
  // the default: the scan's own); a firmware that reports 0 makes the
  // TWL 69plus class plan blocks of 4096 scans, far past a halt.
  void ReportSampleCharacters(int characters) { m_reportedCharacters = characters; }
  // The output format the last "outputformat=" set (4 at the start; the
  // status keeps telling 4).
  int OutputFormat() const { return m_outputFormat; }
  // The value the last "<name>=<value>" of a setting gave it ("navg",
  // "autorun", "outputformat"), "" for none.
  std::string Setting(const std::string& name) const;
  // A logger's bottle logic as its programming commands left it, and the
  // commands of that set it refused ("?CMD"), in order.
  SBottleProgram BottleProgram() const;
  // The answer to "cp": the bottle program kept, a line per value in the form
  // of the command that stored it.
  std::string ClosureParameters() const;
  std::vector<std::string> RefusedCommands() const;
  // A logger with its own bottle logic rides `cast` from now on (scan i due
  // i intervals after this call on the suite clock) and closes its bottles by
  // the program it holds, as the auto-fire module's upcast logic does
  // (SamplerDeployment.h, pressures in decibars). False without a program.
  bool Deploy(std::shared_ptr<const CSimulatedCast> cast);
  // Every scan of the cast has gone by, or every bottle has fired.
  bool DeploymentDone() const;
  std::vector<SFiring> Firings() const;
  // The fire log of the deployment (FireLog.h's records of its firings).
  std::string FireLog(int spacing = 1) const;
  // A firmware that answers "testbaud=" at its own rate, not the one asked.
  void AnswerTestBaudAtOwnRate(bool wrongly) { m_testBaudWrongly = wrongly; }

 protected:
  bool ExecuteOwn(const std::string& command, IInstrumentOutput& out) override;
  bool TakeByte(char byte, IInstrumentOutput& out) override;

 private:
  enum class EQuestion { kNone, kInitialize, kInitializeSure, kStartLogging, kStartLoggingSure };
  // What goes out by the line's pace: a text first (notes, a reply, binary
  // records), then sample lines, then the prompt; at a rate of its own.
  struct SOutgoing {
    bool active = false;
    bool held = false;
    std::string head;
    std::size_t headSent = 0;
    uint32_t next = 1, last = 0;  // sample lines (none when next > last)
    bool prompt = true;
    long baud = 0;  // 0: the line's own
    uint64_t startAt = 0;
    uint64_t paceStart = 0;
    uint64_t sent = 0;
  };
  // The reply's lines, then CR LF and the prompt (the echo of the command's
  // CR was its CR LF).
  void Answer(const std::string& reply, IInstrumentOutput& out) const;
  void EchoByte(char byte, IInstrumentOutput& out);
  SClassicState State() const;
  void StartBlock(const SBlockRequest& request, const SClassicState& state, IInstrumentOutput& out);
  // Sends `text` at `baud` once the program has had time to change its rate.
  void StartAtRate(const std::string& text, long baud, IInstrumentOutput& out);
  void Begin(long baud, IInstrumentOutput& out);
  void Stream(uint64_t ticks, IInstrumentOutput& out);

  const SClassicCtdOptions m_options;
  STextDialectModel m_model;
  std::string m_serialNumber;
  std::shared_ptr<const CSimulatedCast> m_cast;
  std::unique_ptr<CClassicFamily> m_family;
  EQuestion m_question = EQuestion::kNone;
  bool m_overwrite = false;  // "gl": the logging starts over the memory
  bool m_echo = true;
  bool m_lineStart = true;       // the next byte begins a line
  bool m_lineAddressed = false;  // the line began with "@", "#" or "!": not echoed
  bool m_afterCr = false;

  SOutgoing m_out;
  uint32_t m_lastBlockEnd = 0;
  bool m_anyBlock = false;
  uint64_t m_now = 0;

  std::atomic<bool> m_streamingNow{false};
  std::atomic<uint64_t> m_queued{0};
  std::atomic<int> m_reportedCharacters{-1};
  std::atomic<int> m_outputFormat{4};
  std::atomic<bool> m_testBaudWrongly{false};
  std::atomic<uint64_t> m_halts{0};
  std::atomic<uint64_t> m_passes{0};  // counted at the end of OnTick, before the pass sends what is due
  mutable std::mutex m_stateLock;     // what tests read from other threads
  bool m_logging;
  uint32_t m_scans;
  std::vector<std::string> m_blocks;
  std::map<std::string, std::string> m_settings;
  SBottleProgram m_program;
  std::vector<std::string> m_refused;
  // The deployment of the bottle logic, under the state's lock.
  std::shared_ptr<const CSimulatedCast> m_deployedCast;
  std::unique_ptr<CDeploymentLogic> m_deployment;
  uint64_t m_deployedAt = 0;  // 0 until the first tick after Deploy
  int m_nextDeployedScan = 0;
  void RideDeployment(uint64_t ticks);

  // A command of the bottle logic's set: true when it is one (kept, or refused
  // when malformed or out of range).
  bool ProgramCommand(const std::string& command, IInstrumentOutput& out);
};

}  // namespace tw::instruments
