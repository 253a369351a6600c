// The main window's link to the instrument: the response wait, the upload
// options in line with the instrument's mode, the RS-485 and modem IDs, the
// reply buffer, the progress window and the file dialog.
#include <algorithm>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/main/PortalkResources.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/serial/SuperCom.h"

namespace portalk {

namespace {

// What the progress window's buttons do in Portalk.
class CProgressOwner : public classic::IProgressOwner {
 public:
  explicit CProgressOwner(frmMDI& main) : main_(main) {}
  bool TransferRunning() const override { return main_.State().Uploading; }
  void CancelTransfer() override {
    // The handler may be unset, and calling an empty std::function would throw.
    if (main_.onCancelTransfer) main_.onCancelTransfer();
  }
  // Only a flag is raised here; the loop in ConnectTries sees it before its next try.
  void CancelConnect() override { main_.State().UserCancel = true; }
  void ClosedDuringTransfer() override { main_.State().StopTask = true; }
  void ClosedOtherwise() override { main_.State().UserCancel = true; }
  void ClearCancelFlags() override {
    main_.State().UserCancel = false;
    main_.State().StopTask = false;
  }
  bool StopAsked() const override { return main_.State().UserCancel || main_.State().StopTask; }
  void PutCaret() override {
    if (main_.Terminal()) main_.Terminal()->PutCaret();
  }

 private:
  frmMDI& main_;
};

}  // namespace

// The caller clears PromptSeen before it sends, or an old prompt ends the wait at once. Nothing is
// returned: PromptSeen tells afterwards whether the instrument answered. For 10 seconds the timers
// are set to 10000 and 30000 ms; a negative time counts as 0.
void frmMDI::AwaitResponse(int16_t seconds) {
  state_.TimedOut = false;
  state_.LineEnded = false;
  const UINT interval = static_cast<UINT>(std::max<int>(seconds, 0)) * 1000u;
  SetTimer(kTimer1, interval, nullptr);
  // However long the instrument keeps sending lines without its prompt, the
  // wait ends at three times its time.
  SetTimer(kTimer1Bound, 3 * interval, nullptr);
  const ModuleState& state = state_;
  WaitForFlag([&state] { return state.PromptSeen || state.TimedOut; });
  KillTimer(kTimer1);
  KillTimer(kTimer1Bound);
}

void frmMDI::WaitForFlag(const std::function<bool()>& done) {
  // Events are handled in slices of the suite clock (which a test's manual
  // clock moves on as the slices pass), and the flag looked at between them.
  const HWND self = m_hWnd;
  while (!done() && ::IsWindow(self)) tw::os::PumpFor(10);
}

// Brings the upload options in line after a status was read. A moored instrument is left with the
// whole file or a scan range, since its options by cast are switched off; a mode that is neither
// name changes nothing.
void frmMDI::SyncMode() {
  ConfigInfo& r = curConfig_;
  const std::string mode = CurInstrument->Mode();
  if (r.Mode == "PROFILE" && mode == "MOORED") {
    r.Mode = "MOORED";
    r.Opt1FileValue = r.Opt1FileEnabled = true;
    r.Opt1CastValue = r.OptByCastValue = r.OptByScanRangeValue = r.OptByCastRangeValue = false;
    r.Opt1CastEnabled = r.OptByCastEnabled = r.OptByCastRangeEnabled = false;
    r.OptByScanRangeEnabled = true;
  } else if (r.Mode == "MOORED" && mode == "PROFILE") {
    r.Mode = "PROFILE";
    r.Opt1CastValue = true;
    r.Opt1FileValue = r.OptByCastValue = r.OptByScanRangeValue = r.OptByCastRangeValue = false;
    r.OptByScanRangeEnabled = r.Opt1FileEnabled = r.Opt1CastEnabled = r.OptByCastEnabled = r.OptByCastRangeEnabled =
        true;
  }
  // Catches a record that already said MOORED but still had an option by cast chosen; it falls
  // back to the whole file.
  if (mode == "MOORED" && !r.OptByScanRangeValue && !r.Opt1FileValue) {
    r.Opt1FileValue = true;
    r.Opt1CastValue = r.OptByCastValue = r.OptByScanRangeValue = r.OptByCastRangeValue = false;
  }
}

namespace {

// The ID the instrument reported: the two characters two places after "=".
bool TakeId(const std::string& buffer, int16_t* id, std::string* text) {
  // With "id = 05" the "=" is at 3, so the text starts at 5 and gives "05", ID 5.
  const std::size_t equals = buffer.find('=');
  if (buffer.size() <= 4 || equals == std::string::npos) return false;
  *text = classic::Trim(buffer.substr(std::min(equals + 2, buffer.size()), 2));
  *id = static_cast<int16_t>(std::clamp(classic::Val(*text), -32768.0, 32767.0));
  return true;
}

}  // namespace

// Waits a fixed second instead of for a prompt. A reply without "=" leaves the earlier ID and
// ModemID in place.
void frmMDI::InitRS485() {
  state_.CaptureReply = true;
  state_.ReplyBuffer.clear();
  std::string command = "@@id?\r\n";
  OutputString(command);
  wait(1000);
  int16_t id = 0;
  if (TakeId(state_.ReplyBuffer, &id, &state_.ModemID)) CurInstrument->HalfDuplexID(id);
  state_.CaptureReply = false;
}

// The modem is powered first and asked for its ID second.
void frmMDI::InitInductMod() {
  state_.PromptSeen = false;
  std::string power = "@pwron\r\n";
  OutputString(power);
  AwaitResponse(7);
  // Drops what came in during power-up, so that TakeId does not find an "=" there.
  state_.ReplyBuffer.clear();
  state_.CaptureReply = true;
  // Cleared again because the prompt after power-up would end the next wait before the ID arrives.
  state_.PromptSeen = false;
  std::string ask = "id?\r\n";
  OutputString(ask);
  AwaitResponse(1);
  int16_t id = 0;
  if (TakeId(state_.ReplyBuffer, &id, &state_.ModemID)) CurInstrument->HalfDuplexID(id);
  state_.CaptureReply = false;
}

// Halving at the cap, rather than dropping one character at a time, avoids moving the whole buffer
// for each new character.
void frmMDI::AppendReply(char character) {
  if (state_.ReplyBuffer.size() >= kReplyBufferCap) {
    // Nobody reads a reply this long: keep its newer half.
    state_.ReplyBuffer.erase(0, state_.ReplyBuffer.size() / 2);
    if (!replyCapWarned_) {
      replyCapWarned_ = true;
      OutputDebugString("Portalk: the reply buffer passed its cap; its older half was dropped.\n");
    }
  }
  state_.ReplyBuffer += character;
}

void frmMDI::CaptureFailed(const std::string& path) {
  // Panel and button follow state_.Capturing, so the caller must have updated it before calling.
  SetCapturingPanel(state_.Capturing);
  PressToolButton(7, state_.Capturing);
  AfxMessageBox(("Error writing " + path + ": " + tw::os::SystemErrorText(GetLastError())).c_str(), MB_OK);
}

// Marks the line closed before the message box opens, because events are handled while the box is
// up.
void frmMDI::LineGone(bool tell) {
  const int port = curConfig_.ComPort;
  state_.PortOpen = 0;
  state_.Connected = false;
  state_.PromptSeen = false;
  // Ends a running AwaitResponse or WaitForReply, whose prompt can no longer come.
  state_.TimedOut = true;
  if (terminal_) terminal_->StopPolling();
  ComReset(port);
  if (!tell) return;
  // ComPort counts from 0, the message from 1: port 2 is shown as com port 3.
  AfxMessageBox(("The line to the " + CurInstrument->InstrType() + " is gone: com port " + std::to_string(port + 1) +
                 " is closed.")
                    .c_str(),
                MB_OK);
}

void frmMDI::ShowBytesUploaded(int32_t bytes) {
  if (progress_) progress_->SetLabel(classic::frmProgress::lblBytes, std::to_string(bytes));
}

classic::frmProgress& frmMDI::Progress() {
  if (!progress_) {
    // The owner is made first because the window is constructed with a reference to it.
    progressOwner_ = std::make_unique<CProgressOwner>(*this);
    progress_ = std::make_unique<classic::frmProgress>(*progressOwner_, "Scans, % Complete:");
  }
  progress_->Load(this);
  return *progress_;
}

bool frmMDI::AskFile(const std::string& title, const std::string& filter, std::string& path) {
  // The filter list of an MFC file dialog has to end in "||", so callers pass theirs without it.
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, (filter + "||").c_str(), this);
  dialog.m_ofn.lpstrTitle = title.c_str();
  // Kept in a local because the dialog holds a bare pointer to its characters until DoModal
  // returns.
  const std::string folder = settings_.program.DataPath;
  if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  // On cancel the caller's path stays untouched.
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName().str();
  return true;
}

void frmMDI::DisableMainWindow() { EnableWindow(FALSE); }
void frmMDI::EnableMainWindow() { EnableWindow(TRUE); }

}  // namespace portalk
