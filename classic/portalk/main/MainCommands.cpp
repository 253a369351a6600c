/*
 * Carries out the main window's commands on the instrument in use: connecting, status, headers,
 * coefficients, logging, capture and diagnostics. Most exchanges follow one pattern: clear
 * PromptSeen and ReplyBuffer, raise CaptureReply, send, wait, lower CaptureReply, then let the
 * instrument class parse the buffer. The waits handle events, so flags in the shared ModuleState
 * can change during them, and the longer exchanges disable the main window meanwhile. Connect has
 * to succeed first, since it sets the baud rate, the ID and the prompt flag that later commands
 * rely on.
 */
#include "classic/portalk/main/MainCommands.h"

#include <algorithm>
#include <array>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/InputBox.h"
#include "classic/portalk/common/ReceivedFile.h"
#include "classic/portalk/common/frmHeaderPrompt.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/config/frmConfig.h"
#include "classic/portalk/main/PortalkResources.h"
#include "classic/portalk/main/frmConvert.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "classic/portalk/upload/MakeHeaderText.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/serial/SuperCom.h"

namespace portalk {

namespace {

// Connect steps through these in order and wraps from the last to the first.
constexpr int32_t kBauds[8] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// "@@#" and the address in two digits on an RS-485 or modem link, else nothing.
std::string AddressPrefix(AllInstruments& instrument) {
  // ID 7 gives "@@#07".
  if (!instrument.RS485() && !instrument.IModem()) return {};
  return "@@#" + classic::FormatDigits(instrument.HalfDuplexID(), 2);
}

}  // namespace

void CMainCommands::Send(const std::string& text) {
  // OutputString gets a copy of its own, so callers can pass constants and joined temporaries.
  std::string copy = text;
  main_.OutputString(copy);
}

std::string CMainCommands::Type() { return main_.CurInstrument->InstrType(); }

void CMainCommands::NotResponding() {
  AfxMessageBox(("The " + Type() + " is not responding, try reconnecting").c_str(), MB_OK);
}

// ---- connecting

void CMainCommands::ConnectTries(int tries) {
  ModuleState& s = main_.State();
  // The loop starts at 1, so 10 makes nine tries, which fills the progress range of 1 to 9, and 3
  // makes two.
  tries = std::min(tries, 10);
  // Cleared once and not before each try, so a prompt that arrives late, during the next try,
  // still counts.
  s.PromptSeen = false;
  classic::frmProgress& progress = main_.Progress();
  progress.SetRange(1, 9);
  const int port = main_.CurConfig().ComPort;
  for (int i = 1; i < tries && !s.Connected && !s.UserCancel; ++i) {
    progress.SetValue(i);
    // An RS-485 line is asked for an ID and given four seconds; other links get a bare carriage
    // return and line feed, sent apart, and the instrument's own waiting time.
    if (main_.CurConfig().OptRS485Value) {
      Send("@@id?\r\n");
      main_.wait(4000);
    } else {
      ComWrite(port, '\r');
      main_.wait(10);
      ComWrite(port, '\n');
      main_.wait(main_.CurInstrument->ConnectWait());
    }
    if (s.PromptSeen) s.Connected = true;
  }
  if (s.Connected) {
    // UserCancel is raised on success too, so it does not prove that the user cancelled; Connect
    // tests Connected beside it.
    s.UserCancel = true;
    progress.Hide();
  }
}

void CMainCommands::EndConnect() {
  main_.EnableToolbar(true);
  if (main_.Terminal()) main_.Terminal()->PutCaret();
}

// Works on a fresh copy of the instrument's stored record, tries its baud rate and, if allowed,
// the others, then settles the ID and reads the short status. A failure brings back the port state
// and the stored record; success stores the record with the settings that worked.
void CMainCommands::Connect() {
  ModuleState& s = main_.State();
  ConfigInfo& config = main_.CurConfig();
  // The clamp keeps the number inside the 22 records, 0 to 21.
  const int number = std::clamp<int>(main_.CurInstrument->InstNumber(), 0, 21);
  config = main_.InstConfig()[static_cast<std::size_t>(number)];
  int index = 0;
  // A rate that is not in the table leaves index 0, so cycling then goes on with 600.
  for (int i = 0; i < 8; ++i)
    if (kBauds[i] == config.Baud) index = i;
  s.Connected = false;
  s.PromptSeen = false;
  // The port is opened only when none is open; a missing terminal counts as a failure to open.
  if (s.PortOpen == 0 && !(main_.Terminal() && main_.Terminal()->SetupSuperCom())) {
    AfxMessageBox("There is no com port open", MB_OK);
    s.UserCancel = true;
    return EndConnect();
  }
  const int port = config.ComPort;
  // Saved before any rate is tried, so that a failed search can put the port back.
  SComState saved;
  ComSaveStateEx(port, &saved);
  const auto setPort = [&] {
    ComSetState(port, config.Baud, config.Databits, 1, config.Parity.empty() ? 'N' : config.Parity[0], 0);
  };
  for (int attempt = 0;;) {
    main_.EnableToolbar(false);
    classic::frmProgress& progress = main_.Progress();
    progress.SetLabel(classic::frmProgress::lblConnect, "Trying " + std::to_string(config.Baud) + " Baud ....");
    progress.SetWindowText((Type() + " Attempting to connect").c_str());
    progress.ShowCounters(false);
    s.UserCancel = false;
    progress.Show();
    ConnectTries(attempt == 0 ? 10 : 3);
    // With a fixed baud rate or cycling off, the first round is the only one.
    if (!config.cbBaudEnabled || main_.Program().CycleBaud == 0) break;
    if (!s.Connected && !s.UserCancel) {
      // From 9600, index 5, the rounds go on with 19200, 38400, 300 and so on to 4800. After the
      // eighth failure the index is back at 5, so the port is set to 9600 again when the loop
      // ends.
      index = (index + 1) % 8;
      config.Baud = kBauds[index];
      config.BaudText = std::to_string(config.Baud);
      setPort();
      main_.UpdateStatusBar();
    }
    ++attempt;
    if (s.Connected || s.UserCancel || attempt >= 8) break;
  }
  // Not reached after a cancel, so the user need not sit through another nine tries.
  if (!s.Connected && !s.UserCancel && Type() == "TWL67") {
    // The other data bits, applied to the port for the retry; the stored
    // options come back when it fails too.
    std::swap(config.OptData7Value, config.OptData8Value);
    config.Databits = config.OptData7Value ? 7 : 8;
    setPort();
    ConnectTries(10);
    // Undoes the swapped data bits in the record; the port itself is restored below.
    if (!s.Connected) config = main_.InstConfig()[static_cast<std::size_t>(number)];
  }
  if (!s.Connected) {
    if (!s.UserCancel) AfxMessageBox("Unable to establish connection.", MB_OK);
    s.UserCancel = true;
    main_.Progress().Hide();
    ComRestoreState(port, &saved);
    config = main_.InstConfig()[static_cast<std::size_t>(number)];
    main_.UpdateStatusBar();
    return EndConnect();
  }
  // LogData and PrepareDiagnostics refuse to start without this flag.
  s.PromptSeen = true;
  const bool modem = config.OptIMValue, rs485 = config.OptRS485Value;
  // The ID is settled before the short status is asked for. The modem setting wins if both link
  // options are on, and automatic reading wins over the prompt.
  if (modem && config.OptAutoIDValue) {
    main_.InitInductMod();
  } else if (rs485 && config.OptAutoIDValue) {
    main_.InitRS485();
  } else if ((modem || rs485) && config.OptPromptIDValue) {
    const std::string id = classic::InputBox(modem ? "Enter Inductive Modem ID" : "Enter RS485 ID", "Portalk", "", &main_);
    // An empty answer keeps the connection but leaves without reading the short status or storing
    // the record.
    if (id.empty()) return EndConnect();
    s.ModemID = id;
    main_.CurInstrument->HalfDuplexID(
        static_cast<int16_t>(std::clamp(classic::Val(id), -32768.0, 32767.0)));
  }
  if ((modem || rs485) && main_.CurInstrument->HalfDuplexID() == -9)
    OutputDebugString(("Portalk: the " + Type() + " on an addressed link has no ID; its commands go out as the "
                       "class makes them without one.\n")
                          .c_str());
  // A status that could not be read leaves the upload options as stored.
  if (main_.CurInstrument->ParseShortStatus() == 0) main_.SyncMode();
  main_.StoreCurConfig();
  main_.UpdateStatusBar();
  main_.ClearBuffer();
  EndConnect();
}

void CMainCommands::Disconnect() {
  ModuleState& s = main_.State();
  if (s.PortOpen == 0) return;
  s.PortOpen = 0;
  s.Connected = false;
  s.PromptSeen = false;
  // Polling stops before the port is reset, so the terminal does not read from a closed port.
  if (main_.Terminal()) main_.Terminal()->StopPolling();
  ComReset(main_.CurConfig().ComPort);
}

void CMainCommands::SendBreak() {
  const int port = main_.CurConfig().ComPort;
  ComBreakOn(port);
  main_.wait(5000);
  ComBreakOff(port);
}

// ---- capture and the diagnostics file

bool CMainCommands::OpenReceivedFile(TWUtility::CCastviewArchive& file, const std::string& filter) {
  // False covers both a cancelled choice and a failed open; only the failure shows a message, so
  // callers need not add one.
  std::string path;
  if (!main_.AskFile("", filter, path) || path.empty()) return false;
  // Remembered before the open, so the next dialog starts in this folder even if the open fails.
  main_.Program().DataPath = tw::os::FolderOfPath(path);
  if (main_.Terminal()) main_.Terminal()->PutCaret();
  DWORD error = 0;
  switch (classic::OpenReceivedFile(file, path, &main_, &error)) {
    case classic::EReceivedFileOpen::kOpened: return true;
    case classic::EReceivedFileOpen::kCancelled: return false;
    case classic::EReceivedFileOpen::kFailed: break;
  }
  AfxMessageBox(("Can't open " + path + ": " + tw::os::SystemErrorText(error)).c_str(), MB_OK);
  return false;
}

void CMainCommands::Capture() {
  // One command switches capture on and off.
  ModuleState& s = main_.State();
  SuperTerm* terminal = main_.Terminal();
  if (!terminal) return;
  if (s.Capturing) {
    // The flag drops before the file closes and, below, rises only after it has opened, so while
    // it is set there is a file to write to.
    s.Capturing = false;
    main_.SetCapturingPanel(false);
    main_.PressToolButton(7, false);
    terminal->CaptureFile().Close();
    terminal->PutCaret();
    return;
  }
  // Shown as capturing while the file is being chosen, and taken back if none is opened.
  main_.SetCapturingPanel(true);
  main_.PressToolButton(7, true);
  s.UserCancel = false;
  if (!OpenReceivedFile(terminal->CaptureFile(), "Text Files (*.cap)|*.cap")) {
    main_.SetCapturingPanel(false);
    main_.PressToolButton(7, false);
    return;
  }
  s.Capturing = true;
}

// ---- instrument commands

void CMainCommands::InstrumentStatus() {
  ModuleState& s = main_.State();
  AllInstruments& instrument = *main_.CurInstrument;
  ConfigInfo& config = main_.CurConfig();
  // The empty line draws a prompt before the port is checked; RS-485 links go without it.
  if (!config.OptRS485Value) {
    s.PromptSeen = false;
    Send("\r\n");
    main_.wait(instrument.ConnectWait());
  }
  // StopTask tells a caller running a longer task that the status failed.
  if (!main_.CheckPort()) {
    s.StopTask = true;
    return;
  }
  main_.DisableMainWindow();
  // The modem's power is cycled, with six seconds to come up, before the status command goes out.
  if (config.OptIMValue) {
    Send("pwroff\r\n");
    main_.wait(1000);
    Send("pwron\r\n");
    main_.wait(6000);
  }
  s.PromptSeen = false;
  s.ReplyBuffer.clear();
  s.CaptureReply = true;
  Send(instrument.StatusString() + "\r\n");
  main_.AwaitResponse(20);
  // On addressed links capture stays on for another second after the prompt, to take in the rest
  // of the reply.
  if (config.OptRS485Value || config.OptIMValue) main_.wait(1000);
  s.CaptureReply = false;
  // A failed parse does not return: the raw text is still kept as the status text and the window
  // is enabled again below.
  if (instrument.ParseStatus(s.ReplyBuffer) != 0) {
    AfxMessageBox("Error interpreting status message", MB_OK);
    s.StopTask = true;
  }
  // The binary option is cleared here, after the status was parsed, so that an upload does not ask
  // for a format the instrument lacks.
  if (Type() != "TWL83IM" && !instrument.DumpBinary() && config.chkBinaryValue == 1) {
    AfxMessageBox("Binary data transfers not supported by firmware in this instrument", MB_OK);
    config.chkBinaryValue = 0;
  }
  main_.EnableMainWindow();
  s.StatusText = MakeHeaderText(s.ReplyBuffer);
  main_.SyncMode();
  main_.UpdateStatusBar();
}

void CMainCommands::DataHeaders() {
  ModuleState& s = main_.State();
  AllInstruments& instrument = *main_.CurInstrument;
  if (!main_.CheckPort()) return;
  main_.DisableMainWindow();
  // Emptied first, so a header reply that cannot be parsed leaves no text of an earlier one.
  s.HeaderText.clear();
  s.ReplyBuffer.clear();
  s.CaptureReply = true;
  s.PromptSeen = false;
  const std::string prefix = AddressPrefix(instrument);
  Send(prefix + "dh\r");
  main_.AwaitResponse(10);
  // The extra second applies to addressed links, recognised by their prefix.
  if (!prefix.empty()) main_.wait(1000);
  s.CaptureReply = false;
  main_.EnableMainWindow();
  if (instrument.ParseCastHeaders(s.ReplyBuffer) != 0) {
    AfxMessageBox("Error interpreting header message", MB_OK);
  } else {
    s.HeaderText = MakeHeaderText(s.ReplyBuffer);
  }
}

void CMainCommands::DataCoefficients() {
  ModuleState& s = main_.State();
  AllInstruments& instrument = *main_.CurInstrument;
  if (!main_.CheckPort()) return;
  s.CaptureReply = true;
  main_.DisableMainWindow();
  s.CoeffText.clear();
  s.ReplyBuffer.clear();
  s.PromptSeen = false;
  const std::string prefix = AddressPrefix(instrument);
  Send(prefix + instrument.CoeffString() + "\r\n");
  main_.AwaitResponse(10);
  // Twice the extra time that DataHeaders allows.
  if (!prefix.empty()) main_.wait(2000);
  s.CaptureReply = false;
  s.CoeffText = MakeHeaderText(s.ReplyBuffer);
  // Needs CoeffText filled first, since the values are read from it and not from the raw reply.
  instrument.ParseCoeff(s.CoeffValues, s.CoeffText);
  main_.EnableMainWindow();
}

// Waits until one of the characters in marks is in the reply or the time is up. ReplyBuffer is not
// cleared here, so the caller must do it or an old mark answers at once.
bool CMainCommands::WaitForReply(UINT milliseconds, const char* marks) {
  ModuleState& s = main_.State();
  main_.StartTimer2(milliseconds);
  s.TimedOut = false;
  const std::string wanted = marks;
  main_.WaitForFlag([&s, &wanted] { return s.TimedOut || s.ReplyBuffer.find_first_of(wanted) != std::string::npos; });
  main_.KillTimer(kTimer2);
  // The buffer is looked at again instead of TimedOut, so a mark that came in together with the
  // timeout still counts.
  return s.ReplyBuffer.find_first_of(wanted) != std::string::npos;
}

void CMainCommands::InitializeDataLog() {
  ModuleState& s = main_.State();
  AllInstruments& instrument = *main_.CurInstrument;
  if (!main_.CheckPort()) return;
  if (AfxMessageBox(("Do you want to reset the " + Type() + " memory pointers and initialize log?").c_str(),
                    MB_YESNO) != IDYES)
    return;
  s.CaptureReply = true;
  // The modem has to be powered before the command can reach the instrument.
  if (main_.CurConfig().OptIMValue) {
    s.PromptSeen = false;
    Send("@pwron\r\n");
    main_.AwaitResponse(6);
  }
  // A prompt already received is no answer to this command.
  s.ReplyBuffer.clear();
  main_.ClearBuffer();
  Send(instrument.InitString() + "\r");
  const bool answered = WaitForReply(4000, ">?");
  s.CaptureReply = false;
  if (!answered) return NotResponding();
  // A ">" means the command was taken; a "?" means the instrument wants it confirmed first.
  if (s.ReplyBuffer.find('?') != std::string::npos) {
    Send("y\r");
    main_.wait(250);
    // One character with code 25, not the text "25".
    Send(std::string(1, 25) + "\r");
  }
  main_.wait(1000);
  // "qs" goes out on a direct line only, not on a shared RS-485 or modem link.
  if (!main_.CurConfig().OptRS485Value && !main_.CurConfig().OptIMValue) {
    Send("qs\r");
    main_.wait(4000);
  }
  AfxMessageBox("Instrument is ready", MB_OK);
}

void CMainCommands::LogData() {
  ModuleState& s = main_.State();
  // Needs a prompt from an earlier exchange; nothing is sent to wake the instrument.
  if (!s.PromptSeen) return NotResponding();
  const int answer = AfxMessageBox(
      "FOR TWL69 IN PROFILING MODE MAGNETIC SWITCH MUST BE ON\r\n\r\nAdd to the existing data?\r\nYes = append to "
      "data\r\nNo = overwrite\r\nCancel = don't start logging data",
      MB_YESNOCANCEL);
  if (answer == IDCANCEL) return;
  // "rl" appends and "gl" overwrites, so the two must not change places.
  Send(answer == IDYES ? "rl\r" : "gl\r");
  s.ReplyBuffer.clear();
  s.CaptureReply = true;
  const bool asked = WaitForReply(2000, "?");
  if (!asked) {
    // Confirmed only when the instrument asked: without its question nothing more is sent.
    s.CaptureReply = false;
    return NotResponding();
  }
  Send("y\r");
  main_.wait(500);
  // Both are cleared so that the prompt tested below belongs to the confirmed start and not to the
  // question before it.
  s.ReplyBuffer.clear();
  s.PromptSeen = false;
  Send(std::string(1, 25) + "\r");
  main_.AwaitResponse(5);
  s.CaptureReply = false;
  if (!s.PromptSeen) return NotResponding();
  // Logging is marked as running only after the instrument came back with its prompt.
  main_.SetLogging(true);
  main_.UpdateStatusBar();
}

void CMainCommands::Stop() {
  if (main_.State().PortOpen == 0) {
    AfxMessageBox("There is no com port open", MB_OK);
    return;
  }
  if (AfxMessageBox(("Halting the " + Type()).c_str(), MB_OKCANCEL) != IDOK) return;
  main_.DisableMainWindow();
  // Ten rounds of two characters, 100 ms apart, take about two seconds. No reply is checked, so
  // the command ends the same way whether or not the instrument halted.
  for (int i = 0; i < 10; ++i) {
    Send(std::string(1, 26));
    main_.wait(100);
    Send(std::string(1, 27));
    main_.wait(100);
  }
  main_.EnableMainWindow();
  if (main_.Terminal()) {
    main_.Terminal()->SetFocus();
    main_.Terminal()->PutCaret();
  }
}

// ---- diagnostics

void CMainCommands::PrepareDiagnostics() {
  ModuleState& s = main_.State();
  AllInstruments& instrument = *main_.CurInstrument;
  if (s.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    return;
  }
  // On an addressed link the commands need an ID; without one DiagnosticTask would send them with
  // no prefix.
  if ((main_.CurConfig().OptRS485Value || main_.CurConfig().OptIMValue) && instrument.HalfDuplexID() == -9) {
    AfxMessageBox(("The " + Type() + " ID is not set, try reconnecting").c_str(), MB_OK);
    return;
  }
  if (!s.PromptSeen) return NotResponding();
  main_.PressToolButton(10, true);
  DiagnosticTask();
  main_.PressToolButton(10, false);
  if (main_.Terminal()) main_.Terminal()->PutCaret();
}

// Sends once and goes on even without an answer, so a silent instrument costs up to 30 seconds a
// step, or three times that if it sends lines without a prompt.
void CMainCommands::DiagnosticStep(const std::string& prefix, const std::string& command) {
  main_.State().PromptSeen = false;
  Send(prefix + command + "\r");
  main_.AwaitResponse(30);
  main_.wait(250);
}

void CMainCommands::DiagnosticTask() {
  ModuleState& s = main_.State();
  SuperTerm* terminal = main_.Terminal();
  if (!terminal) return;
  if (!OpenReceivedFile(terminal->DiagnosticsFile(), "diagnostic Files (*.dia)|*.dia")) {
    s.DiagnosticsOpen = false;
    return;
  }
  s.DiagnosticsOpen = true;
  const int16_t id = main_.CurInstrument->HalfDuplexID();
  // Taken from the ID alone, not from the link options as in AddressPrefix: 5 gives "@@#05", while
  // -9 or 0 gives no prefix.
  const std::string prefix = id >= 1 && id <= 99 ? "@@#" + classic::FormatDigits(id, 2) : "";
  const std::string type = Type();
  // A command repeated while no response came, at most three times.
  const auto untilAnswered = [&](const std::string& command) {
    for (int i = 0; i < 3; ++i) {
      s.PromptSeen = false;
      Send(prefix + command + "\r");
      main_.AwaitResponse(30);
      main_.wait(250);
      if (s.PromptSeen) break;
    }
  };
  if (type == "TWL81" || type == "TWL83" || type == "TWL87") {
    DiagnosticStep(prefix, "ds");
    DiagnosticStep(prefix, "dcal");
    for (int i = 0; i < 4; ++i) DiagnosticStep(prefix, "tsr");
    for (int i = 0; i < 4; ++i) DiagnosticStep(prefix, "ts");
  } else if (type == "TWL69plus" || type == "TWL66plus") {
    DiagnosticStep(prefix, "ds");
    DiagnosticStep(prefix, "dcal");
    // The format has to be in force before the readings that follow, hence the repeats. The
    // instrument is left in format 2.
    untilAnswered("outputformat=3");
    for (int i = 0; i < 4; ++i) DiagnosticStep(prefix, "ts");
    untilAnswered("outputformat=2");
    for (int i = 0; i < 4; ++i) DiagnosticStep(prefix, "ts");
  } else if (type == "TWL66" || type == "TWL69" || type == "TWL71" || type == "TWL72") {
    // Apart from "ds", these commands get fixed waits instead of waiting for a prompt.
    s.PromptSeen = false;
    Send(prefix + "ds\r");
    main_.AwaitResponse(20);
    if (type == "TWL66") {
      Send(prefix + "qs\r");
      main_.wait(3000);
      Send("\r");
      main_.wait(300);
      Send("\r");
      main_.wait(300);
    }
    Send(prefix + "j\r");
    main_.wait(15000);
    Send("\r");
    Send(prefix + "fr\r");
    main_.wait(25000);
    // Character 27 is sent after the 25 seconds of "fr", before the next command goes out; "vr" is
    // treated the same way.
    Send(std::string(1, 27));
    main_.wait(250);
    Send(prefix + "vr\r");
    main_.wait(25000);
    Send(std::string(1, 27));
    main_.wait(250);
  } else if (type.rfind("TWL64", 0) == 0) {
    // Cleared before the message box, so a prompt caused by the reset counts even if it arrives
    // while the box is still open.
    s.PromptSeen = false;
    AfxMessageBox("Push the reset button on the TWL64 front panel", MB_OK);
    main_.AwaitResponse(10);
  }
  // Reached for other types as well, which leave a file without commands sent for it.
  terminal->DiagnosticsFile().Close();
  s.DiagnosticsOpen = false;
  AfxMessageBox("Diagnostic check complete", MB_OK);
}

// ---- the commands of later parts

void CMainCommands::Convert() {
  // A successful connect leaves this flag raised, so it is lowered before the dialog opens.
  main_.State().UserCancel = false;
  frmConvert dialog(main_, &main_);
  dialog.DoModal();
}
void CMainCommands::UploadData() { upload_.Start(); }

void CMainCommands::HeaderForm() {
  // A reference into the stored records, so edits go there directly and not into the record in
  // force.
  ConfigInfo& stored = main_.InstConfig()[static_cast<std::size_t>(std::clamp<int>(main_.CurInstrument->InstNumber(), 0, 21))];
  std::array<std::string, 12> prompts;
  std::copy(stored.Header.begin(), stored.Header.begin() + 12, prompts.begin());
  classic::frmHeaderPrompt editor(prompts, &main_);
  const bool ok = editor.Ask();
  // Defaults stores its prompts at once; OK stores the boxes and saves.
  if (ok || editor.DefaultsChosen()) std::copy(editor.Prompts().begin(), editor.Prompts().end(), stored.Header.begin());
  // Defaults without OK change the record in memory but are not written to the settings file here.
  if (ok) main_.SaveIniFile();
}

void CMainCommands::Configure() { main_.ConfigDialog().Show(); }

}  // namespace portalk
