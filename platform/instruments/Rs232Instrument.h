#pragma once
// The command interpreter of an RS-232 logging instrument: asleep until a
// CR LF wakes it (it sleeps again after an idle time), the "S>" prompt after
// every reply, the executed tag and echo settings, the state, header and
// upload commands, the baud change that takes effect after its confirmation,
// the clock commands (recorded with the time they arrived) and an Error
// element for anything else. Commands are taken without regard to case.
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentFaults.h"
#include "platform/instruments/InstrumentLine.h"
#include "platform/instruments/InstrumentReplies.h"
#include "platform/instruments/Twl72plusFiles.h"

namespace tw::instruments {

struct SClockCommand {
  std::string text;  // as received, without CR LF
  uint64_t ticks;    // tw::os::Ticks() when its line feed arrived
};

// A configuration command of a logger (TWL 83plus or TWL 97) as it came.
struct SConfigurationCommand {
  std::string text;  // as received, without CR LF
  uint64_t ticks;    // tw::os::Ticks() when its line feed arrived
  bool failed;       // answered with an Error element (an injected failure)
};

struct SRs232Settings {
  bool startAwake = false;
  uint32_t sleepAfterMs = 120000;  // idle time before it sleeps again; 0 never
  SOutputSettings output;          // echo and executed tag at the start
  bool wrappedHeaders = true;      // GetHeaders answers XML (else the text headers)
  std::time_t castStart = 1709647200;
  // The instrument's clock stopped at this time (seconds since 1970), so
  // that its replies are the same on every run; the clock commands set it
  // as they set a running one. Unset: the clock runs.
  std::optional<std::time_t> stoppedClock;
  // A CTD of the older command set left in moored mode: its status says
  // "mode = moored" where it says "mode = profile".
  bool moored = false;
  // The files of a TWL 72plus (GetFiles, SetFile, UploadData=); made from the
  // memory's casts when a TWL 72plus is given none.
  std::vector<SInstrumentFile> files;
};

class CRs232Instrument : public IInstrumentResponder {
 public:
  CRs232Instrument(const CInstrumentReplies& replies, const SRs232Settings& settings);

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override;
  // Awake at once, without the prompt (the "@" of an RS-485 line).
  void WakeUp(uint64_t ticks) override;

  // Faults of the upload blocks: the next `count` blocks.
  void AddWrongCrcBlocks(uint64_t count);
  void AddShortBlocks(uint64_t count);
  // Any of the block faults (IsBlockFault).
  void AddBlockFault(EFault kind, uint64_t count);

  bool Awake() const;
  std::vector<SClockCommand> ClockCommands() const;
  std::vector<std::string> Commands() const;  // every command line executed, in order
  // The TWL 72plus's files as they are (their faults counted down).
  std::vector<SInstrumentFile> Files() const;
  // The loggers' configuration commands, in order, and the settings they
  // left (the command's name in lower case and its value; "" for none).
  std::vector<SConfigurationCommand> ConfigurationCommands() const;
  std::map<std::string, std::string> LoggerSettings() const;
  // The n-th configuration command from now (1 the next) fails.
  void FailConfigurationCommand(int n);

 private:
  void Execute(const std::string& command, uint64_t ticks, IInstrumentOutput& out);
  void Reply(const std::string& body, IInstrumentOutput& out) const;
  // What answers the wake-up: the prompt, else the executed tag when it is on.
  std::string ReplyEnd() const;
  std::string UploadBlock(uint32_t address, uint32_t count);
  std::string SetFile(long index);
  std::string FileBlock(uint32_t address, uint32_t count);
  // A block's reply as the fault of a wrong end tag leaves it, when one is due.
  std::string WithBlockEndFault(std::string block);
  bool SetClock(const std::string& command, const std::string& value);
  // True when the command is one of a logger's configuration commands; it
  // is then recorded and applied, or failed as asked.
  bool ConfigureLogger(const std::string& command, const std::string& name, const std::string& value,
                       uint64_t ticks, IInstrumentOutput& out);
  std::time_t InstrumentTime() const;
  // The time the clock runs from: the stopped clock's, else the suite clock's.
  std::time_t ClockBase() const;

  const CInstrumentReplies& m_replies;
  const SRs232Settings m_settings;
  std::string m_line;
  uint64_t m_lastInput = 0;
  bool m_sawCarriageReturn = false;
  SOutputSettings m_output;
  bool m_binaryUpload = false;
  long m_unconfirmedBaud = 0;
  std::time_t m_clockOffset = 0;

  mutable std::mutex m_lock;  // what the test threads read, and the block faults
  bool m_awake;
  std::vector<SClockCommand> m_clockCommands;
  std::vector<std::string> m_commands;
  std::vector<SConfigurationCommand> m_configurationCommands;
  std::map<std::string, std::string> m_loggerSettings;
  int m_failConfigurationAt = 0;  // 0 none, else the count of configuration commands that fails
  uint64_t m_wrongCrcBlocks = 0;
  uint64_t m_shortBlocks = 0;
  uint64_t m_refusedBlocks = 0;
  uint64_t m_unansweredBlocks = 0;
  uint64_t m_wrongEndTagBlocks = 0;
  uint64_t m_fewerBytesBlocks = 0;
  std::vector<SInstrumentFile> m_files;
  int m_selectedFile = -1;  // SetFile's, for UploadData=
};

}  // namespace tw::instruments
