#pragma once
// A simulated RS-232 instrument on a pseudo-terminal: the line
// (InstrumentLine.h) with the instrument's command interpreter
// (Rs232Instrument.h) or, in replay mode, a recorded exchange behind it.
// Its configuration and calibrations are those of the simulated cast for
// its device type; its memory is a seeded pattern unless a test gives one.
// With a firing controller named, the line holds a sampler stack
// (SamplerStack.h): the controller, and behind it the CTD that `ctd` names,
// either of the older text dialect (TextDialectDevice.h) or the interpreter
// of the XML command set. With IDs named, the line is an RS-485 pair
// (Rs485Line.h) with one interpreter of the XML command set for each ID, each
// with its memory and serial number.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/config/CTD.h"
#include "platform/instruments/ClassicCtd.h"
#include "platform/instruments/InstrumentLine.h"
#include "platform/instruments/Ocean.h"
#include "platform/instruments/ReplayResponder.h"
#include "platform/instruments/Rs485Line.h"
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
  // The auto-fire module or the Sipper, once armed, rides this cast of the
  // instrument's configuration, `castPace` times faster than the clock.
  std::optional<SCastPlan> castWhenArmed;
  double castPace = 1.0;
  // A change to the configuration of the instrument's type, made before its
  // calibration (more channels, a position appended: longer scans).
  std::function<void(CCTD&)> configure;
  // The classic text commands instead of the XML set (ClassicCtd.h), for the
  // classic types ("TWL69plus", "TWL89", "TWL66plus"): the memory is then the
  // simulated cast of the type's configuration as SimulateCast writes it,
  // `profiles` casts, and `address` its RS-485 or modem address. In a stack
  // the CTD that `ctd` names (a classic type) speaks them.
  bool classicCommands = false;
  int address = 5;
  // The IDs (0 to 99) of the instruments of an RS-485 line, all of the
  // identity's type, the first with the given memory; none: one instrument on
  // its own line. With the classic commands each is a classic instrument at
  // its ID as its address, the others' casts as many metres deeper as their IDs. Each has the identity's serial number with its ID for the
  // last two digits, and a memory of its own: the others' casts are each as
  // many metres deeper as their IDs, their patterns seeded with their IDs.
  std::vector<int> ids;
  // What each of them answers "id?" with (a printf form of its ID); "": "id = %02d\r\n".
  std::string idAnswer;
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

  // A fault of the line, or of the upload blocks (wrong CRC, short block);
  // with an ID, of that instrument of an RS-485 line alone (its replies'
  // bytes, its blocks). False when it has no such instrument or fault.
  bool AddFault(const SFault& fault, int id = -1);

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
  // Null unless the line is an RS-485 pair; then Instrument() is the first ID's.
  CRs485Line* Rs485() { return m_rs485.get(); }
  // The interpreter of instrument `id` of an RS-485 line (null for none).
  CRs232Instrument* Member(int id);
  const CInstrumentReplies* MemberReplies(int id) const;
  // Null unless it speaks the classic commands.
  CClassicCtd* Classic() { return m_classic.get(); }
  // The cast in its memory (classic commands only).
  const CSimulatedCast* Cast() const { return m_cast.get(); }
  // Instrument `id` of an RS-485 line of classic instruments, and its cast
  // (null for none; the first ID's are Classic() and Cast()).
  CClassicCtd* ClassicMember(int id);
  const CSimulatedCast* MemberCast(int id) const;

 private:
  // The stack of the options' firing controller and CTD over the XML
  // interpreter (its CTD when the options name an XML one).
  IInstrumentResponder* MakeStack(IInstrumentResponder* xmlInstrument);
  // The memory of the options' type: the cast, or a pattern of the seed.
  std::unique_ptr<CMemoryImage> MakeMemory(const SCastPlan& cast, uint32_t seed) const;
  // The instruments of the options' IDs and the line that routes to them.
  IInstrumentResponder* MakeRs485Line(const SRs232Settings& settings);
  // The same for classic instruments, the first of them `first`.
  IInstrumentResponder* MakeClassicRs485Line(const SClassicCtdOptions& classic, const SRs232Settings& settings,
                                             CClassicCtd& first);

  struct SBusMember {
    int id = 0;
    std::unique_ptr<CMemoryImage> memory;
    std::unique_ptr<CInstrumentReplies> replies;
    std::unique_ptr<CRs232Instrument> instrument;
    std::shared_ptr<const CSimulatedCast> cast;  // classic ones
    std::unique_ptr<CClassicCtd> classic;
  };

  SSimulatedInstrumentOptions m_options;
  std::unique_ptr<CCTD> m_configuration;
  std::unique_ptr<CMemoryImage> m_memory;
  std::unique_ptr<CInstrumentReplies> m_replies;
  std::unique_ptr<CRs232Instrument> m_instrument;
  std::unique_ptr<CReplayResponder> m_replay;
  std::unique_ptr<CTextDialectDevice> m_controller;
  std::unique_ptr<CTextDialectDevice> m_textCtd;
  std::unique_ptr<CCTD> m_textCtdConfiguration;  // of the scans in its memory, when it has them
  std::unique_ptr<CSamplerStack> m_stack;
  std::shared_ptr<const CSimulatedCast> m_cast;
  std::unique_ptr<CClassicCtd> m_classic;
  std::vector<SBusMember> m_members;  // the IDs after the first
  std::unique_ptr<CRs485Line> m_rs485;
  IInstrumentResponder* m_responder = nullptr;
  std::unique_ptr<CInstrumentLine> m_line;
  std::string m_startError;
};

}  // namespace tw::instruments
