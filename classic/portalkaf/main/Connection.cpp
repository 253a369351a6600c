// The main window's command primitives and connection: the paced output and
// the waits, the receive buffer emptied, the readiness check, the wake-up
// and the search through the baud rates, the port settings of the menus, the
// progress window and the file dialog.
#include <algorithm>
#include <cstdio>

#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/os/Clock.h"
#include "platform/os/Messages.h"
#include "platform/os/SystemError.h"
#include "platform/serial/SuperCom.h"

namespace portalkaf {

namespace {

// Ascending, since ToggleBaud steps up through the table; an index here is also the offset of the
// rate's menu item from IDM_BAUD_FIRST.
constexpr int32_t kBauds[8] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};

// What the progress window's buttons do in PortalkAF.
class CProgressOwner : public classic::IProgressOwner {
 public:
  explicit CProgressOwner(frmMDI& main) : main_(main) {}
  bool TransferRunning() const override { return main_.State().Uploading; }
  void CancelTransfer() override {
    main_.State().UserCancel = true;
    if (main_.cancelTransfer) main_.cancelTransfer();
  }
  // Only a flag is raised: Connect tests it between two attempts, so a cancel takes effect once
  // the current wait is over.
  void CancelConnect() override { main_.State().ConnectAborted = true; }
  void ClosedDuringTransfer() override { main_.State().UserCancel = true; }
  void ClosedOtherwise() override { main_.State().ConnectAborted = true; }
  void ClearCancelFlags() override {
    main_.State().ConnectAborted = false;
    main_.State().UserCancel = false;
  }
  bool StopAsked() const override { return main_.State().ConnectAborted || main_.State().UserCancel; }
  void PutCaret() override {
    if (main_.Terminal()) main_.Terminal()->PutCaret();
  }

 private:
  frmMDI& main_;
};

// ComSetState is given a single character, so only the first letter counts; an empty parity
// becomes a zero character.
char ParityCode(const std::string& parity) { return parity.empty() ? '\0' : parity[0]; }

}  // namespace

// ---- the primitives

void frmMDI::OutputString(std::string& text) {
  if (state_.PortOpen == 0) {
    AfxMessageBox("There is no com port open", MB_OK);
    return;
  }
  // The carriage return is added to the caller's own string, which stays longer after the call.
  if (state_.Logging) text += "\r";
  const int port = CurrentInstrument->port();
  for (const char c : text) {
    ComWrite(port, static_cast<unsigned char>(c));
    // The pacing sets the duration: a text of 10 characters takes at least about 200 ms, and
    // messages are handled meanwhile, so other handlers can run before the text is out.
    wait(20);
  }
}

bool frmMDI::SendParameter(std::string& command) {
  command += "\n\r";
  bool written = true;
  if (state_.PortOpen == 1) {
    const int port = CurrentInstrument->port();
    for (const char c : command) {
      // A failed write does not stop the rest of the command; it only turns the result false.
      if (!ComWrite(port, static_cast<unsigned char>(c))) written = false;
      wait(10);
    }
  }
  wait(200);
  return written;
}

void frmMDI::wait(int32_t milliseconds) {
  // A zero or negative wait returns at once and leaves TimeUp untouched.
  if (milliseconds <= 0) return;
  // The deadline is this wait's own: a wait run by an event inside it ends
  // only itself.
  tw::os::PumpFor(static_cast<DWORD>(milliseconds));
  state_.TimeUp = true;
}

void frmMDI::AwaitResponse(int16_t seconds) {
  if (seconds < 1 || seconds > 32) {
    // The timer's interval is 16 bits of milliseconds: a longer wait is a
    // fault of the caller, not a wait.
    std::fprintf(stderr, "PortalkAF: a reply wait of %d s was asked for; it must last 1 to 32 s.\n", seconds);
    return;
  }
  const uint64_t interval = static_cast<uint64_t>(seconds) * 1000u;
  state_.TimeUp = false;
  state_.PromptSeen = false;
  state_.CharsArrived = false;
  // Each wait ticks on its own: it ends at the first tick that finds no line
  // ended in the interval before, whatever other waits do meanwhile.
  uint64_t lineEnds = state_.LineEnds;
  uint64_t tick = tw::os::Ticks() + interval;
  const HWND self = m_hWnd;
  bool timeUp = false;
  // PromptSeen was cleared above and can change only through what runs while messages are pumped.
  // The window test ends the loop if one of those messages destroys the window.
  while (!state_.PromptSeen && ::IsWindow(self)) {
    const uint64_t now = tw::os::Ticks();
    if (now >= tick) {
      // With 2 seconds asked, a line that ends at 1.5 s moves the tick from 2 s to 4 s; if no
      // further line ends by then, the wait times out. A long reply may thus take far more than
      // the seconds given, as long as each interval sees a line end.
      if (state_.LineEnds == lineEnds) {
        timeUp = true;
        break;
      }
      lineEnds = state_.LineEnds;
      state_.CharsArrived = false;
      tick += interval;
      continue;
    }
    // Short slices let a prompt be noticed within about 10 ms; tick is later than now at this
    // point, so the unsigned difference cannot wrap.
    tw::os::PumpFor(static_cast<DWORD>(std::min<uint64_t>(10, tick - now)));
  }
  if (timeUp) state_.TimeUp = true;
}

bool frmMDI::WaitForReply(int32_t milliseconds, const char* marks) {
  // The marks are a set of characters, any one of which is an answer. ReplyBuffer is not emptied
  // here, so a mark left from an earlier reply ends the wait at once with true.
  const std::string wanted = marks;
  const auto answered = [&] { return state_.ReplyBuffer.find_first_of(wanted) != std::string::npos; };
  state_.TimeUp = false;
  // A negative time counts as zero: the buffer is then tested once, without pumping messages.
  const uint64_t deadline = tw::os::Ticks() + static_cast<uint64_t>(std::max(milliseconds, 0));
  const HWND self = m_hWnd;
  while (!answered() && ::IsWindow(self)) {
    const uint64_t now = tw::os::Ticks();
    if (now >= deadline) {
      state_.TimeUp = true;
      break;
    }
    tw::os::PumpFor(static_cast<DWORD>(std::min<uint64_t>(10, deadline - now)));
  }
  return answered();
}

// Acts on the port's incoming data; the text already gathered in ReplyBuffer is not cleared here.
void frmMDI::ClearBuffer() { ComBufClear(CurrentInstrument->port(), DIR_IN); }

bool frmMDI::CheckPort() {
  if (state_.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    return false;
  }
  // PromptSeen reflects the latest exchange, as Connect and AwaitResponse clear it before they
  // wait.
  if (!state_.PromptSeen) {
    AfxMessageBox(("The " + state_.InstrumentType + " is not responding, try reconnecting").c_str(), MB_OK);
    return false;
  }
  return true;
}

// ---- the connection

void frmMDI::Connect() {
  state_.PromptSeen = false;
  classic::frmProgress& progress = Progress();
  progress.SetRange(1, 9);
  const int port = CurrentInstrument->port();
  // Up to nine carriage returns are sent, each followed by the instrument's own ConnectWait, so a
  // silent rate costs nine such waits. With Connected or ConnectAborted already set on entry
  // nothing is sent, so callers must clear them first.
  for (int attempt = 1; attempt <= 9 && !state_.Connected && !state_.ConnectAborted; ++attempt) {
    progress.SetValue(attempt);
    ComWrite(port, '\r');
    wait(CurrentInstrument->ConnectWait());
    if (state_.PromptSeen) state_.Connected = true;
  }
  if (!state_.Connected) return;
  // Set on success too, so ConnectAborted alone does not tell a cancel from a connection;
  // Connected must be looked at as well.
  state_.ConnectAborted = true;
  progress.Hide();
  AfxMessageBox(("Connected sucessfully at " + std::to_string(CurrentInstrument->Baud()) + "," +
                 std::to_string(CurrentInstrument->DataBits()) + ",1," + CurrentInstrument->Parity())
                    .c_str(),
                MB_OK);
}

void frmMDI::BaudSearch() {
  state_.Connected = false;
  state_.PromptSeen = false;
  // The terminal is asked to set up the port only when none is open; without a terminal, or if
  // that fails, the search ends here.
  if (state_.PortOpen == 0 && !(terminal_ && terminal_->SetupSuperCom(1))) {
    AfxMessageBox("There is no com port open", MB_OK);
    state_.ConnectAborted = true;
    return;
  }
  const int port = CurrentInstrument->port();
  SComState saved;
  // Taken before any rate is tried, so that a search that finds nothing can put the port back.
  ComSaveStateEx(port, &saved);
  for (int passes = 0;;) {
    classic::frmProgress& progress = Progress();
    progress.SetLabel(classic::frmProgress::lblConnect,
                      "Trying " + std::to_string(CurrentInstrument->Baud()) + " Baud ....");
    progress.SetWindowText((CurrentInstrument->InstrType() + " Attempting to connect").c_str());
    progress.ShowCounters(false);
    // Each pass starts afresh, since Connect would send nothing with the flag still up.
    state_.ConnectAborted = false;
    progress.Show();
    Connect();
    if (DefaultBaudOnly()) break;
    // The rate also moves on after the eighth failure, which closes the circle: from 9600 the
    // passes try 9600, 19200, 38400, 300, 600, 1200, 2400 and 4800, and the last step returns to
    // 9600. The extra pass with other data bits below therefore runs at the starting rate.
    if (!state_.ConnectAborted && !state_.Connected) ToggleBaud();
    ++passes;
    if (state_.Connected || passes == 8 || state_.ConnectAborted) break;
  }
  if (state_.Connected) {
    // SelectBaud kept the form's rate in step during the search, so applying the form hands over
    // the rate that answered, and saving then records it.
    configForm_->ApplyConfigInfo();
    configForm_->SaveConfig();
  }
  if (CurrentInstrument->InstrType() == "TWL67plus V2" && !state_.Connected && !state_.ConnectAborted) {
    // The other data bits, on the port for one more pass; the choice and
    // the instrument's setting come back when it fails too.
    const int16_t before = configForm_->DataBitsOption();
    const int16_t other = before == 7 ? 8 : 7;
    const int16_t instrumentBits = CurrentInstrument->DataBits();
    configForm_->SelectDataBits(other);
    CurrentInstrument->DataBits(other);
    // The port must get the new data bits before Connect, which only writes to it and does not set
    // it up.
    ComSetState(port, CurrentInstrument->Baud(), other, 1, ParityCode(CurrentInstrument->Parity()), COM_FLOW_DEFAULT);
    Connect();
    if (state_.Connected) {
      configForm_->ApplyConfigInfo();
      configForm_->SaveConfig();
      UpdateStatusBar();
      UpdateMenus();
    } else {
      configForm_->SelectDataBits(before);
      CurrentInstrument->DataBits(instrumentBits);
    }
  }
  if (!state_.Connected && !state_.ConnectAborted) {
    AfxMessageBox("Unable to establish connection.", MB_OK);
    state_.ConnectAborted = true;
    Progress().Hide();
    ComRestoreState(port, &saved);
  }
  if (terminal_) terminal_->PutCaret();
}

void frmMDI::ToggleBaud() {
  // A rate missing from the table leaves 0 here, so the search goes on at 300. From 38400, index
  // 7, the next index is 8 and wraps to 0.
  int next = 0;
  for (int i = 7; i >= 0; --i) {
    if (kBauds[i] == CurrentInstrument->Baud()) {
      next = i + 1;
      break;
    }
  }
  if (next == 8) next = 0;
  SelectBaud(static_cast<int16_t>(next));
}

void frmMDI::SelectBaud(int16_t index) {
  if (index < 0 || index > 7) return;
  AllInstruments& instrument = *CurrentInstrument;
  instrument.Baud(kBauds[index]);
  const int port = instrument.port();
  ComSetState(port, instrument.Baud(), instrument.DataBits(), 1, ParityCode(instrument.Parity()), COM_FLOW_DEFAULT);
  if (instrument.InstrType() == "TWL69" || instrument.InstrType() == "TWL72") ComDTROff(port);
  UpdateStatusBar();
  configForm_->ShowBaud(instrument.Baud());
  for (int i = 0; i < 8; ++i) CheckMenu(IDM_BAUD_FIRST + static_cast<UINT>(i), i == index);
}

void frmMDI::SelectParity(int16_t index) {
  AllInstruments& instrument = *CurrentInstrument;
  static const char kLetters[3] = {'N', 'E', 'O'};
  // Menu choices count from 1. Any other index keeps the parity, yet the port is set again with
  // the present values and all three check marks are cleared.
  if (index >= 1 && index <= 3) {
    instrument.Parity(std::string(1, kLetters[index - 1]));
    configForm_->SelectParity(kLetters[index - 1]);
  }
  ComSetState(instrument.port(), instrument.Baud(), instrument.DataBits(), 1, ParityCode(instrument.Parity()),
              COM_FLOW_DEFAULT);
  UpdateStatusBar();
  for (int i = 1; i <= 3; ++i) CheckMenu(IDM_PARITY_FIRST + static_cast<UINT>(i - 1), i == index);
}

void frmMDI::SelectDataBits(int16_t index) {
  AllInstruments& instrument = *CurrentInstrument;
  if (index == 1 || index == 2) {
    instrument.DataBits(index == 1 ? 7 : 8);
    configForm_->SelectDataBits(index == 1 ? 7 : 8);
  }
  ComSetState(instrument.port(), instrument.Baud(), instrument.DataBits(), 1, ParityCode(instrument.Parity()),
              COM_FLOW_DEFAULT);
  UpdateStatusBar();
  CheckMenu(IDM_DATABITS_FIRST, index == 1);
  CheckMenu(IDM_DATABITS_FIRST + 1, index != 1);
}

// ---- windows

classic::frmProgress& frmMDI::Progress() {
  // Both objects are made on first use and kept. The owner comes first because the window is built
  // with it; Load runs on every call.
  if (!progress_) {
    progressOwner_ = std::make_unique<CProgressOwner>(*this);
    progress_ = std::make_unique<classic::frmProgress>(*progressOwner_, "Percent Complete:");
  }
  progress_->Load(this);
  return *progress_;
}

bool frmMDI::AskFile(bool open, const std::string& title, const std::string& filter, const std::string& folder,
                     const std::string& name, std::string& path) {
  // The caller's filter comes without the closing "||" that CFileDialog expects. The title and
  // folder are passed on as bare pointers, so those strings must stay unchanged until DoModal
  // returns.
  CFileDialog dialog(open ? TRUE : FALSE, nullptr, name.empty() ? nullptr : name.c_str(), OFN_HIDEREADONLY,
                     (filter + "||").c_str(), this);
  if (!title.empty()) dialog.m_ofn.lpstrTitle = title.c_str();
  if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  // On a cancel the caller's path is left as it was.
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName().str();
  return true;
}

void frmMDI::ReceivedFileFailed(TWUtility::CCastviewArchive& file) {
  // Taken before anything else, since the menu and toolbar calls below may change the thread's
  // last error.
  const DWORD error = GetLastError();
  // The file is told by its address: the terminal's capture file ends capturing, any other one
  // ends diagnosing.
  if (terminal_ && &file == &terminal_->CaptureFile()) {
    state_.Capturing = false;
    SetPanelEnabled(9, false);
    PressToolButton(7, false);
    CheckMenu(IDM_COMM_CAPTURE, false);
  } else {
    state_.Diagnosing = false;
    PressToolButton(11, false);
  }
  AfxMessageBox(("Error writing " + std::string(file.GetFullPath()) + ": " + tw::os::SystemErrorText(error)).c_str(),
                MB_OK);
}

void frmMDI::PressToolButton(int index, bool pressed) {
  // Buttons count from 1 and the array from 0, so an index of 0 must not be passed.
  pressed_[static_cast<std::size_t>(index - 1)] = pressed;
  UpdateControlBars();
}

void frmMDI::CheckMenu(UINT id, bool checked) {
  menu_.CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace portalkaf
