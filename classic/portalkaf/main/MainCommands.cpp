/*
 * Carries out capture, status, header, logging and diagnostic commands by sending short texts to
 * the instrument and waiting for its answers. The methods share the program state held by the main
 * window: CollectReply brackets the time in which an answer is gathered in ReplyBuffer, and
 * PromptSeen tells whether the instrument has answered. InstrumentStatus renews PromptSeen by
 * probing the line, while the header, logging and diagnostic commands take it as it stands and
 * refuse to run without it. Capture and diagnostics each open their file before they raise their
 * flag.
 */
#include "classic/portalkaf/main/MainCommands.h"

#include "classic/portalk/common/HeaderLines.h"
#include "classic/portalk/common/ReceivedFile.h"
#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"

namespace portalkaf {

// Clears the flag and its three signs on the window but closes no file, so it suits the paths on
// which none was opened; Capture closes the file itself.
void CMainCommands::CaptureOff() {
  main_.State().Capturing = false;
  main_.SetPanelEnabled(9, false);
  main_.PressToolButton(7, false);
  main_.CheckMenu(IDM_COMM_CAPTURE, false);
}

void CMainCommands::Capture() {
  SProgramState& state = main_.State();
  SuperTerm* terminal = main_.Terminal();
  if (!terminal) return;
  if (state.Capturing) {
    // Cleared before the file closes.
    state.Capturing = false;
    main_.SetPanelEnabled(9, false);
    main_.PressToolButton(7, false);
    terminal->CaptureFile().Close();
    return;
  }
  // The signs go on before the file is asked for; CaptureToFile takes them back through CaptureOff
  // on every path that returns false.
  main_.SetPanelEnabled(9, true);
  main_.PressToolButton(7, true);
  CaptureToFile();
}

// Uses the terminal without a test, so the caller must have made sure that there is one, as
// Capture does.
bool CMainCommands::CaptureToFile() {
  SProgramState& state = main_.State();
  SuperTerm* terminal = main_.Terminal();
  state.FileDialogCancel = false;
  std::string path;
  if (!main_.AskFile(true, "", "Text Files (*.cap)|*.cap", state.DataPath, "", path)) {
    state.FileDialogCancel = true;
    CaptureOff();
    return false;
  }
  // A dialog accepted without a path also ends capture, but FileDialogCancel stays false here.
  if (path.empty()) {
    CaptureOff();
    return false;
  }
  // Remembered before the file is opened, so the next dialog starts in this folder even if opening
  // fails.
  state.DataPath = tw::os::FolderOfPath(path);
  terminal->PutCaret();
  DWORD error = 0;
  switch (classic::OpenReceivedFile(terminal->CaptureFile(), path, &main_, &error)) {
    case classic::EReceivedFileOpen::kOpened:
      // The file is open before capture is on.
      state.Capturing = true;
      return true;
    case classic::EReceivedFileOpen::kCancelled:
    case classic::EReceivedFileOpen::kFailed: state.FileDialogCancel = true; break;
  }
  CaptureOff();
  return false;
}

// ---- the scripted talks with the instrument

void CMainCommands::Send(const std::string& text) {
  // OutputString gets a string of its own, so nothing it does to the text can reach the caller's.
  std::string copy = text;
  main_.OutputString(copy);
}

void CMainCommands::NotResponding(const std::string& type) {
  AfxMessageBox(("The " + type + " is not responding, try reconnecting").c_str(), MB_OK);
}

// Works in two steps: a blank line to see whether anything answers, then "ds" for the status
// itself. PromptSeen is cleared first, so it can be true after the wait only if it was set while
// Send or wait ran. UserCancel is raised when no prompt came or the status could not be parsed,
// but not when the port is closed.
void CMainCommands::InstrumentStatus() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  state.PromptSeen = false;
  Send("\r\n");
  main_.wait(200);
  if (state.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    return;
  }
  if (!state.PromptSeen) {
    NotResponding(instrument.InstrType());
    state.UserCancel = true;
    return;
  }
  main_.DisableMainWindow();
  // Collecting starts and the buffer is emptied before the command goes out, so the parser gets
  // this answer alone. PromptSeen is cleared again because the probe has just left it true.
  state.CollectReply = true;
  state.ReplyBuffer.clear();
  state.PromptSeen = false;
  Send("ds\r");
  main_.AwaitResponse(25);
  state.CollectReply = false;
  main_.EnableMainWindow();
  if (instrument.ParseStatus(state.ReplyBuffer) != 0) {
    AfxMessageBox("Error intrepreting status message", MB_OK);
    state.UserCancel = true;
  } else {
    main_.ConfigForm().CastOptionsForMode(instrument.Mode() == "MOORED");
    main_.UpdateStatusBar();
    // The header lines begin after the echo of the command and its line end;
    // the auto-fire module answers without an echo, from its line end on.
    const std::string& reply = state.ReplyBuffer;
    // rfind with position 0 tests only the start of the text: "\r\nAB" becomes "ds\r\nAB", while a
    // reply that begins with the echo is passed on unchanged.
    state.StatusText = classic::HeaderLines(reply.rfind("\r\n", 0) == 0 ? "ds" + reply : reply);
  }
  instrument.ParseShortStatus();
}

void CMainCommands::DataHeaders() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (state.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    return;
  }
  // Both refusals come before the window is disabled, so neither can leave it locked.
  if (!state.PromptSeen) return NotResponding(instrument.InstrType());
  main_.DisableMainWindow();
  state.CollectReply = true;
  state.ReplyBuffer.clear();
  Send("dh\r");
  main_.AwaitResponse(10);
  state.CollectReply = false;
  main_.EnableMainWindow();
  // A nonzero result leaves HeaderText with the headers of the last successful call.
  if (instrument.ParseCastHeaders(state.ReplyBuffer) != 0) {
    AfxMessageBox("Error interpreting header message", MB_OK);
    return;
  }
  state.HeaderText.clear();
  state.HeaderText = classic::HeaderLines(state.ReplyBuffer);
}

void CMainCommands::InitializeDataLog() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (!main_.CheckPort()) return;
  if (AfxMessageBox(("Do you want to reset the " + state.InstrumentType + " memory pointers and initialize log?").c_str(),
                    MB_YESNO) != IDYES)
    return;
  state.CollectReply = true;
  state.ReplyBuffer.clear();
  Send(instrument.InitString() + "\r");
  main_.WaitForReply(1000, ">?");
  state.CollectReply = false;
  // Collecting is already off at this point, so the early return leaves no reply being gathered.
  if (state.TimeUp) return NotResponding(state.InstrumentType);
  if (state.ReplyBuffer.find('?') != std::string::npos) {
    // The instrument asks whether it should, then whether it is sure.
    state.PromptBuffer = " ";
    Send("y\r");
    main_.wait(250);
    // One character with the code 25, not the digits "25"; written with braces, the same arguments
    // would make a string of two characters.
    Send(std::string(1, 25) + "\r");
  }
  main_.wait(250);
  Send("qs\r");
  main_.wait(4000);
  AfxMessageBox("Instrument is ready", MB_OK);
}

void CMainCommands::LogData() {
  SProgramState& state = main_.State();
  const std::string type = main_.CurrentInstrument->InstrType();
  if (!state.PromptSeen) return NotResponding(type);
  state.UserAnswer = AfxMessageBox(
      "FOR TWL69 IN PROFILING MODE MAGNETIC SWITCH MUST BE ON\r\n\r\nAdd to the existing data?\r\nYes = append to "
      "data\r\nNo = overwrite\r\nCancel = don't start logging data",
      MB_YESNOCANCEL);
  // Cancel leaves before anything is sent; of the other answers, Yes sends "rl" and No sends "gl".
  if (state.UserAnswer != IDYES && state.UserAnswer != IDNO) return;
  // Collecting from before the command goes, so that a question that comes
  // at once is not missed.
  state.ReplyBuffer.clear();
  state.CollectReply = true;
  Send(state.UserAnswer == IDYES ? "rl\r" : "gl\r");
  const bool asked = main_.WaitForReply(2000, "?");
  state.CollectReply = false;
  state.PromptBuffer = " ";
  // Logging starts only once the instrument asked to be sure: without its
  // question it is not logging, and the program does not say it is.
  if (!asked) return NotResponding(type);
  Send("y\r");
  main_.wait(500);
  Send(std::string(1, 25) + "\r");
  state.Logging = true;
  main_.ShowLogging(true);
  main_.UpdateStatusBar();
}

void CMainCommands::PrepareDiagnostics() {
  SProgramState& state = main_.State();
  if (state.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    return;
  }
  if (!state.PromptSeen) return NotResponding(main_.CurrentInstrument->InstrType());
  main_.DisableMainWindow();
  main_.PressToolButton(11, true);
  main_.CheckMenu(IDM_UTILITIES_DIAGNOSE, true);
  DiagnosticTask();
  // Needed although DiagnosticTask calls it on some paths: the return without a terminal and the
  // normal end leave the button and the menu mark set. A second call only clears them again.
  DiagnosticsOff();
  main_.EnableMainWindow();
}

void CMainCommands::DiagnosticsOff() {
  main_.State().Diagnosing = false;
  main_.PressToolButton(11, false);
  main_.CheckMenu(IDM_UTILITIES_DIAGNOSE, false);
}

void CMainCommands::DiagnosticTask() {
  SProgramState& state = main_.State();
  SuperTerm* terminal = main_.Terminal();
  if (!terminal) return;
  state.FileDialogCancel = false;
  std::string path;
  // A cancelled dialog and an empty path end alike, before DataPath changes or a file is opened.
  if (!main_.AskFile(false, "", "diagnostic Files (*.dia)|*.dia", state.DataPath, "", path) || path.empty())
    return DiagnosticsOff();
  state.DataPath = tw::os::FolderOfPath(path);
  terminal->PutCaret();
  DWORD error = 0;
  switch (classic::OpenReceivedFile(terminal->DiagnosticsFile(), path, &main_, &error)) {
    case classic::EReceivedFileOpen::kOpened: break;
    case classic::EReceivedFileOpen::kCancelled:
      state.FileDialogCancel = true;
      return DiagnosticsOff();
    case classic::EReceivedFileOpen::kFailed:
      // A failed opening is reported with the system's reason, whereas a cancelled one ends
      // silently.
      AfxMessageBox(("Error writing " + path + ": " + tw::os::SystemErrorText(error)).c_str(), MB_OK);
      return DiagnosticsOff();
  }
  state.Diagnosing = true;
  const std::string type = main_.CurrentInstrument->InstrType();
  const std::string escape(1, 27);
  // The type is compared whole, so "TWL69plus" does not take the sequence of "TWL69".
  if (type == "TWL69" || type == "TWL72") {
    Send("ds\r");
    main_.AwaitResponse(20);
    Send("j\r");
    main_.wait(15000);
    Send("\rfr\r");
    main_.wait(25000);
    Send(escape);
    main_.wait(250);
    Send("vr\r");
    main_.wait(25000);
    Send(escape);
    main_.wait(250);
  } else if (type == "TWL67plus V2") {
    Send("ds\r");
    main_.AwaitResponse(10);
    Send("dh\r");
    main_.AwaitResponse(10);
    Send("vr\r");
    main_.wait(25000);
    Send(escape);
    main_.wait(250);
    Send("flash map\r");
    main_.AwaitResponse(25);
  }
  // Closed only once nothing more is written into it.
  state.Diagnosing = false;
  terminal->DiagnosticsFile().Close();
  AfxMessageBox("Diagnostic check complete", MB_OK);
}

}  // namespace portalkaf
