#pragma once
// A simulated RS-232 instrument on a pseudo-terminal: the line
// (InstrumentLine.h) with the instrument's command interpreter
// (Rs232Instrument.h) or, in replay mode, a recorded exchange behind it.
// Its configuration and calibrations are those of the simulated cast for
// its device type; its memory is a seeded pattern unless a test gives one.
// With a firing controller named, the line holds a sampler stack
// (SamplerStack.h): the controller, and behind it the CTD that `ctd` names,
// either of the older text dialect (TextDialectDevice.h) or the interpreter
// of the XML command set.
#include <memory>
#include <string>
#include <vector>

#include "platform/config/CTD.h"
#include "platform/instruments/ClassicCtd.h"
#include "platform/instruments/InstrumentLine.h"
#include "platform/instruments/Ocean.h"
#include "platform/instruments/ReplayResponder.h"
#include "platform/instruments/Rs232Instrument.h"
#include "platform/instruments/SamplerStack.h"
#include "platform/instruments/TextDialectDevice.h"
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
  // "AFM", "Sipper" or "Holdfast": a sampler stack on the line ("": the
  // instrument alone). The line's options are then the CTD's own (the
  // Holdfast's, which takes every byte), the controller's line is fixed.
  std::string firingController;
  // The CTD behind it: "TWL2plus", "TWL69", "TWL69plus", "TWL72", "TWL91"
  // (text dialect), "TWL69plusV2" or "TWL72plus" (the XML command set, as the
  // device types "TWL69plus" and "TWL72plus"); "" none.
  std::string ctd;
  // The classic text commands instead of the XML set (ClassicCtd.h), for the
  // classic types ("TWL69plus", "TWL89", "TWL66plus"): the memory is then the
  // simulated cast of the type's configuration as SimulateCast writes it,
  // `profiles` casts, and `address` its RS-485 or modem address. In a stack
  // the CTD that `ctd` names (a classic type) speaks them.
  bool classicCommands = false;
  int address = 5;
};

// The CTDs a stack may hold, in the order the usage lists them.
std::vector<std::string> StackCtdTypes();
// The XML device type of a stack's CTD ("" for one of the text dialect).
std::string XmlDeviceTypeOfStackCtd(const std::string& ctd);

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
  // What answers on the line: to put the instrument on another line (a
  // modem's cable, SimulatedModem.h) instead of starting its own.
  IInstrumentResponder& Responder() { return *m_responder; }
  const CCTD& Configuration() const { return *m_configuration; }
  const CInstrumentReplies& Replies() const { return *m_replies; }
  // Null in replay mode.
  CRs232Instrument* Instrument() { return m_instrument.get(); }
  // Null unless in replay mode.
  CReplayResponder* Replay() { return m_replay.get(); }
  // Null without a firing controller; the CTD's text device null unless it
  // speaks the text dialect (Instrument() is then the XML one, or null).
  CSamplerStack* Stack() { return m_stack.get(); }
  CTextDialectDevice* FiringController() { return m_controller.get(); }
  CTextDialectDevice* TextCtd() { return m_textCtd.get(); }
  // Null unless it speaks the classic commands.
  CClassicCtd* Classic() { return m_classic.get(); }
  // The cast in its memory (classic commands only).
  const CSimulatedCast* Cast() const { return m_cast.get(); }

 private:
  // The stack of the options' firing controller and CTD over the XML
  // interpreter (its CTD when the options name an XML one).
  IInstrumentResponder* MakeStack(IInstrumentResponder* xmlInstrument);

  SSimulatedInstrumentOptions m_options;
  std::unique_ptr<CCTD> m_configuration;
  std::unique_ptr<CMemoryImage> m_memory;
  std::unique_ptr<CInstrumentReplies> m_replies;
  std::unique_ptr<CRs232Instrument> m_instrument;
  std::unique_ptr<CReplayResponder> m_replay;
  std::unique_ptr<CTextDialectDevice> m_controller;
  std::unique_ptr<CTextDialectDevice> m_textCtd;
  std::unique_ptr<CSamplerStack> m_stack;
  std::shared_ptr<const CSimulatedCast> m_cast;
  std::unique_ptr<CClassicCtd> m_classic;
  IInstrumentResponder* m_responder = nullptr;
  std::unique_ptr<CInstrumentLine> m_line;
  std::string m_startError;
};

}  // namespace tw::instruments
