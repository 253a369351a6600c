// The commands that set the auto-fire module up for a cast: the closure
// settings programmed (into the module or the TWL 67plus V2), the closure
// parameters it holds listed, the module armed (the CTD behind it prepared
// first where it needs it) and the module's power switched.
#include "classic/portalkaf/main/MainCommands.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/serial/SuperCom.h"

namespace portalkaf {

namespace {

constexpr const char* kNotProgrammed = "module not programmed: program it again before arming";

// The first letter stands for the word: "Even" gives 'E', and an empty text counts as no parity.
char ParityLetter(const std::string& parity) { return parity.empty() ? 'N' : parity[0]; }

}  // namespace

// Sets the instrument's own rate, data bits and parity with one stop bit; switching DTR is left to
// the caller.
void CMainCommands::SetPortTo(AllInstruments& instrument) {
  ComSetState(instrument.port(), instrument.Baud(), instrument.DataBits(), 1, ParityLetter(instrument.Parity()),
              COM_FLOW_DEFAULT);
}

void CMainCommands::ProgramAutoFire() {
  SProgramState& state = main_.State();
  // Cleared before the two carriage returns, so that only a prompt seen during the waits proves
  // the instrument awake.
  state.PromptSeen = false;
  Send("\r");
  main_.wait(250);
  Send("\r");
  main_.wait(250);
  if (state.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    return;
  }
  if (!state.PromptSeen) {
    NotResponding(main_.CurrentInstrument->InstrType());
    state.UserCancel = true;
    return;
  }
  const SClosureSettings settings = main_.ConfigForm().ClosureSettings();
  bool duplicates = false;
  const std::string refused = ValidateConfig(settings, state.PressureCoefficients, &duplicates);
  if (duplicates) AfxMessageBox("There are bottle positions that have the same bottle numbers", MB_OK);
  if (!refused.empty()) {
    AfxMessageBox(refused.c_str(), MB_OK);
    return;
  }
  // Every command is made before the first one goes: a setting that cannot
  // be converted leaves the module as it was.
  std::string failure;
  const std::optional<SProgram> program = BuildProgram(settings, state.PressureCoefficients, &failure);
  if (!program) {
    AfxMessageBox(failure.c_str(), MB_OK);
    return;
  }
  state.PressureCoefficients = program->coefficients;
  main_.DisableMainWindow();
  const bool sent = SendProgram(*program);
  main_.EnableMainWindow();
  if (!sent) AfxMessageBox(kNotProgrammed, MB_OK);
}

// Runs the steps in their order and stops at the first that fails. Steps already sent stay sent,
// which is why the caller then asks for the module to be programmed again.
bool CMainCommands::SendProgram(const SProgram& program) {
  SProgramState& state = main_.State();
  SuperTerm* terminal = main_.Terminal();
  for (const SProgramStep& step : program.steps) {
    // Tested before each step and once more after the last, so a port found closed never counts as
    // success.
    if (state.PortOpen == 0) return false;
    switch (step.kind) {
      case SProgramStep::kParameter: {
        std::string text = step.text;
        if (!main_.SendParameter(text)) return false;
        break;
      }
      case SProgramStep::kWait: main_.wait(step.milliseconds); break;
      case SProgramStep::kToCtd:
        // The CTD on the same port, DTR dropped for it.
        main_.SavedCTD->port(main_.AutoFireUnit->port());
        main_.CurrentInstrument = main_.SavedCTD;
        if (terminal && !terminal->SetupSuperCom(1)) return false;
        break;
      case SProgramStep::kToModule:
        // The CTD is put aside before the module becomes current; the other way round SavedCTD
        // would hold the module and the CTD would be lost.
        main_.SavedCTD = main_.CurrentInstrument;
        main_.CurrentInstrument = main_.AutoFireUnit;
        main_.CurrentInstrument->port(main_.SavedCTD->port());
        if (terminal && !terminal->SetupSuperCom(1)) return false;
        break;
    }
  }
  return state.PortOpen != 0;
}

// Relies on a prompt seen earlier and sends no waking carriage return of its own. CollectReply is
// set just for the wait, so that the reply gathers in ReplyBuffer, which is emptied beforehand.
void CMainCommands::ClosureParameters() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (!state.PromptSeen) {
    NotResponding(instrument.InstrType());
    state.UserCancel = true;
    return;
  }
  main_.DisableMainWindow();
  state.ReplyBuffer.clear();
  state.CollectReply = true;
  Send(instrument.InstrType() == "TWL67plus V2" ? "cp\r" : "dc\r");
  main_.AwaitResponse(10);
  state.CollectReply = false;
  main_.EnableMainWindow();
}

void CMainCommands::ArmAutoFire() {
  SProgramState& state = main_.State();
  state.PromptSeen = false;
  Send("\r\n");
  main_.wait(100);
  if (state.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    return;
  }
  if (!state.PromptSeen) {
    NotResponding(main_.CurrentInstrument->InstrType());
    return;
  }
  AllInstruments& module = *main_.CurrentInstrument;
  const std::string ctd = main_.SavedCTD->InstrType();
  // Lends the line to the CTD: its port settings, DTR off, carriage returns to wake it, then the
  // commands, each followed by 300 ms. The module's settings and DTR must be back before "arm"
  // goes out. SetPortTo uses the CTD's own port number while DTR is switched on the module's, so
  // both must be the same. For a TWL69plus the waits add up to 1500 + 300 + 700 = 2500 ms.
  const auto ctdSettingUp = [&](const std::vector<std::string>& commands, bool stop) {
    SetPortTo(*main_.SavedCTD);
    main_.wait(100);
    ComDTROff(module.port());
    main_.wait(100);
    Send("\r");
    main_.wait(1000);
    Send("\r");
    main_.wait(300);
    if (stop) {
      Send("stop");
      main_.wait(1500);
      Send("\r");
      main_.wait(300);
    }
    for (const std::string& command : commands) {
      Send(command + "\r\n");
      main_.wait(300);
    }
    SetPortTo(module);
    ComDTROn(module.port());
    main_.wait(100);
    Send("\r");
    main_.wait(300);
    Send("\r");
    main_.wait(300);
  };
  if (ctd == "TWL69plus") {
    ctdSettingUp({"outputformat=4"}, false);
  } else if (ctd == "TWL91") {
    Send("pon\r");
    main_.wait(100);
    ctdSettingUp({"outputformat=7", "autorun=y", "navg=10", "startnow"}, true);
  }
  Send("arm\r");
}

// Talks at a fixed 4800 baud, 7 data bits and even parity, whatever the current instrument's
// settings are. A value of 1 sends "ue", any other "ud".
void CMainCommands::AFMpower(uint8_t on) {
  const std::string command = on == 1 ? "ue\r\n" : "ud\r\n";
  const int port = main_.CurrentInstrument->port();
  ComSetState(port, 4800, 7, 1, 'e', COM_FLOW_DEFAULT);
  ComDTROn(port);
  ComWrite(port, 13);
  main_.wait(300);
  ComWrite(port, 13);
  main_.wait(300);
  for (const char c : command) {
    ComWrite(port, static_cast<unsigned char>(c));
    main_.wait(20);
  }
  // The port is still at the fixed settings from above, so the terminal has to set it up again.
  if (SuperTerm* terminal = main_.Terminal()) terminal->SetupSuperCom(1);
}

}  // namespace portalkaf
