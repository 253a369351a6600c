#pragma once
// A device of the older text dialect (TextDialectModels.h holds the models):
// asleep until a CR LF wakes it, which brings its prompt; awake, a command
// is a line ended by CR or LF (a LF right after a CR ends nothing more), answered with CR LF, the reply's
// lines and CR LF and the prompt; an empty line brings the prompt alone.
// With echo on every byte heard is sent back as it comes; ESC drops the
// reply in progress and what was typed. It sleeps again after an idle time.
// Commands are taken without regard to case: "ds" (the status, firmware and
// serial number first), "DH" (one line a cast, for a device that keeps
// casts), a firing controller's power command (the CTD behind it goes on),
// anything else one line saying it is not known. Later commands of a model
// come through ExecuteMore. A CTD that needs power is silent until it is
// switched on, and then answers in reply lines without a prompt. A model
// with cast commands sends a cast at the rate its command names once the
// program has had time to follow, and comes back to its own rate after the
// prompt; XOFF holds what it sends, XON lets it go on, ESC ends it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentLine.h"
#include "platform/instruments/Rs232Instrument.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/instruments/TextDialectModels.h"

namespace tw::instruments {

class CTextDialectDevice : public IInstrumentResponder {
 public:
  // `settings`: awake at the start, the idle time before it sleeps, echo
  // (output.echo) and the start of its first cast; `casts` and `samples` its
  // memory as the status and the headers tell it.
  CTextDialectDevice(const STextDialectModel& model, const SRs232Settings& settings, uint32_t casts = 3,
                     uint32_t samples = 1000);

  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override;
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override;
  // Awake without a word (a modem's power-on, an RS-485 line's "@"), when it has power.
  void WakeUp(uint64_t ticks) override;
  // While it sends at a rate of its own (a cast), the program's line end
  // sent at the old rate brings no garbage back into what it sends.
  bool EchoesMisheard(bool /*dtr*/) const override { return !m_streaming; }

  const STextDialectModel& Model() const { return m_model; }
  // What the model's power command switches (the CTD behind a firing controller).
  void SetPowerSwitch(std::function<void(bool)> powerSwitch) { m_powerSwitch = std::move(powerSwitch); }
  // A CTD that needs power hears nothing until it is on.
  void SetPowered(bool on);
  bool Powered() const;
  bool Awake() const;
  std::vector<std::string> Commands() const;  // every command line executed, in order
  // The clock's commands and the lines of its ST dialogue ("ST", the date,
  // the time), with the tick at which each line ended.
  std::vector<SClockCommand> ClockCommands() const;
  // The memory resets taken ("il", "InitLogging", "DeleteAll", "Erase Memory *").
  int MemoryResets() const;
  // Another first word of the status (an older firmware).
  void SetFirmware(const std::string& firmware);
  // The reply texts, as a test compares them.
  std::string StatusText() const;
  std::string HeaderText() const;
  // The scans its memory holds (a CTD): "DD<first>,<last>" sends scans
  // first to last, one line of hexadecimal each, scan i being scan i of
  // `cast` (counted over again past its end); a range outside the memory is
  // answered "?CMD". Without a cast "DD" is unknown.
  void SetMemoryCast(std::shared_ptr<const CSimulatedCast> cast);
  // Its own rate, as the line it is on starts (the model's otherwise); its
  // baud command changes it.
  void SetLineRate(long baud) { m_lineRate = baud; }

 protected:
  // A command the dialect itself does not know: true when answered, with the
  // reply's lines (without the prompt) in `reply`.
  virtual bool ExecuteMore(const std::string& /*command*/, std::string* /*reply*/) { return false; }
  // A model's own handling, asked first of every command: true when it has
  // answered (or chosen to say nothing) itself.
  virtual bool ExecuteOwn(const std::string& /*command*/, IInstrumentOutput& /*out*/) { return false; }
  // A byte of an awake device before the dialect reads it: true when the
  // model took it (a control character of its own).
  virtual bool TakeByte(char /*byte*/, IInstrumentOutput& /*out*/) { return false; }
  // Sleeps until the next CR LF wakes it (a command that sends it to sleep).
  void GoToSleep();
  // The reply's frame: CR LF, the lines, CR LF and the prompt.
  void Reply(const std::string& body, IInstrumentOutput& out) const;
  // "<first>,<last>" of whole numbers.
  static bool ReadScanRange(const std::string& text, long* first, long* last);

 private:
  void Execute(const std::string& command, IInstrumentOutput& out);
  // The clock's commands and the ST dialogue: true when answered.
  bool ExecuteClock(const std::string& command, IInstrumentOutput& out);
  // "outputformat=<digit>" (lower case), kept and shown in the status.
  bool ExecuteOutputFormat(const std::string& name);
  // "dd<first>,<last>" over the memory's cast: true when answered.
  // `baud`: the rate to send them at (a TWL 69's code before the range).
  bool ExecuteScans(const std::string& name, std::string* reply, long* baud) const;
  // The baud command of the model: true when answered.
  bool ExecuteBaud(const std::string& command, IInstrumentOutput& out);
  // A cast command of the model ("db3"): true when answered.
  bool ExecuteCast(const std::string& name, IInstrumentOutput& out);
  // Scans first to last (from 0) of the memory's cast `cast` (from 1) as its header tells them.
  void CastRange(uint32_t cast, uint32_t* first, uint32_t* last) const;
  // Sends `text` at `baud`, paced, once the program has had time to follow.
  void StartStream(std::string text, long baud, IInstrumentOutput& out);
  // What is due of a cast being sent, by the pace of its rate.
  void Stream(uint64_t ticks, IInstrumentOutput& out);
  // Flow control of a cast being sent: true for XOFF and XON, taken; an ESC
  // ends the cast and goes on to the dialect.
  bool TakeFlowControl(char byte, IInstrumentOutput& out);
  void RecordClock(const std::string& command);
  void ExecuteLine(IInstrumentOutput& out);

  const STextDialectModel& m_model;
  const SRs232Settings m_settings;
  const uint32_t m_casts;
  const uint32_t m_samples;
  std::function<void(bool)> m_powerSwitch;
  std::string m_line;
  uint64_t m_lastInput = 0;
  bool m_sawCarriageReturn = false;
  bool m_lineEndPending = false;  // a CR came; the line is carried out at the next byte or when none follows
  // How long a CR waits for its LF, in the line's milliseconds (a character
  // at 300 baud takes 33 ms).
  static constexpr uint64_t kLoneCarriageReturnMs = 50;
  // The settings' echo or the model's own (read when used: a subclass's
  // model is made after this base).
  bool Echoes() const { return m_settings.output.echo || m_model.echoes; }
  long LineRate() const { return m_lineRate ? m_lineRate : m_model.baud; }
  long m_lineRate = 0;  // 0: the model's

  // A cast on its way (the line's thread alone).
  struct SStream {
    bool active = false;
    bool held = false;
    std::string text;
    std::size_t sent = 0;
    long baud = 0;
    uint64_t paceStart = 0;  // the time the pace counts from (its start, or the XON)
    std::size_t pacedFrom = 0;
  };
  SStream m_stream;
  std::atomic<bool> m_streaming{false};

  mutable std::mutex m_lock;  // what the test threads read
  bool m_awake;
  bool m_powered = false;
  std::vector<std::string> m_commands;
  std::vector<SClockCommand> m_clockCommands;
  int m_memoryResets = 0;
  int m_outputFormat = -1;  // -1: the model's own
  std::shared_ptr<const CSimulatedCast> m_memoryCast;
  std::string m_firmware;
  int m_stStage = 0;  // 1 the date awaited, 2 the time
};

}  // namespace tw::instruments
