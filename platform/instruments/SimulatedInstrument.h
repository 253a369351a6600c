#pragma once
// A simulated RS-232 instrument on a pseudo-terminal: the line
// (InstrumentLine.h) with the instrument's command interpreter
// (Rs232Instrument.h) or, in replay mode, a recorded exchange behind it.
// Its configuration and calibrations are those of the simulated cast for
// its device type; its memory is a seeded pattern unless a test gives one.
#include <memory>
#include <string>
#include <vector>

#include "platform/config/CTD.h"
#include "platform/instruments/InstrumentLine.h"
#include "platform/instruments/Ocean.h"
#include "platform/instruments/ReplayResponder.h"
#include "platform/instruments/Rs232Instrument.h"
#include "platform/instruments/Twl97Memory.h"

namespace tw::instruments {

struct SSimulatedInstrumentOptions {
  SInstrumentIdentity identity;
  SLineOptions line;  // rate and framing (9600 8N1), pacing, port, link, record
  SRs232Settings settings;
  // The memory: samples of the configuration's scan length, split into casts.
  uint32_t samples = 1000;
  uint32_t profiles = 3;
  // A glider payload CTD with its frequency oxygen sensor on the added channel.
  bool payloadOxygen = false;
  // A TWL 97's sampling: the interval and the first sample's time (its count is `samples`).
  STwl97SamplingPlan twl97;
  // The cast the recorders and profilers hold in memory (its start sets their clock).
  SCastPlan cast;
  std::string replayPath;  // answer this record instead of the commands
};

class CSimulatedInstrument {
 public:
  explicit CSimulatedInstrument(const SSimulatedInstrumentOptions& options,
                                std::unique_ptr<CMemoryImage> memory = nullptr);
  ~CSimulatedInstrument();

  bool Start(std::string* error);
  void Stop();

  // A fault of the line, or of the upload blocks (wrong CRC, short block).
  void AddFault(const SFault& fault);

  std::string SlaveName() const { return m_line->SlaveName(); }
  CInstrumentLine& Line() { return *m_line; }
  const CCTD& Configuration() const { return *m_configuration; }
  const CInstrumentReplies& Replies() const { return *m_replies; }
  // Null in replay mode.
  CRs232Instrument* Instrument() { return m_instrument.get(); }
  // Null unless in replay mode.
  CReplayResponder* Replay() { return m_replay.get(); }

 private:
  SSimulatedInstrumentOptions m_options;
  std::unique_ptr<CCTD> m_configuration;
  std::unique_ptr<CMemoryImage> m_memory;
  std::unique_ptr<CInstrumentReplies> m_replies;
  std::unique_ptr<CRs232Instrument> m_instrument;
  std::unique_ptr<CReplayResponder> m_replay;
  std::unique_ptr<CInstrumentLine> m_line;
  std::string m_replayError;
};

}  // namespace tw::instruments
