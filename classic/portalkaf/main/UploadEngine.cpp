/*
 * Uploads scans or a fire log from the current instrument, into one file or one for each cast. A
 * click checks the settings and calls UploadTask with 0, which opens a file with its header and
 * sends the upload command. A timer then watches the input buffer and calls UploadTask with 1 when
 * the instrument falls silent, or with 2 when too much waits. CompleteBlock judges what came and
 * goes on to the next block, a repeat or the end of the file. State 3 is the user's cancel, and
 * EndUpload is where a started upload ends.
 */
#include "classic/portalkaf/main/UploadEngine.h"

#include <algorithm>
#include <ctime>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/frmFileExists.h"
#include "classic/portalk/common/frmHeader.h"
#include "classic/portalk/common/frmUploadInfo.h"
#include "classic/portalk/common/UploadFile.h"
#include "classic/portalkaf/main/MainCommands.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/SystemError.h"
#include "platform/serial/SuperCom.h"

namespace portalkaf {

namespace {

// More waiting characters than this make the timer halt the instrument with XOFF; 16384 itself is
// still within bounds.
constexpr int32_t kOverflowThreshold = 16384;

// The upload method of the configuration dialog's chosen style (its tag).
int16_t MethodOfTag(const std::string& tag) {
  if (tag == "by scan range") return 1;
  if (tag == "single cast") return 2;
  if (tag == "all by cast") return 3;
  if (tag == "by cast range") return 4;
  // With any other tag PrepareUpload takes the range from 0 to the instrument's count of scans.
  return 0;
}

bool WholeNumber(const std::string& text) {
  const std::string t = classic::Trim(text);
  if (t.empty()) return true;  // an empty box leaves its number at 0
  // A sign may lead but needs something after it: "+12" passes, "-" alone does not.
  std::size_t digits = t[0] == '-' || t[0] == '+' ? 1 : 0;
  if (digits == t.size()) return false;
  return t.find_first_not_of("0123456789", digits) == std::string::npos && t.size() <= 10;
}

// The fire log ends with the module's prompt.
bool EndsWithPrompt(const std::string& log) {
  const std::size_t last = log.find_last_not_of(" \r\n");
  // The test for a second character keeps compare from stepping back past the start. A log ending
  // in "A> \r\n" passes, since trailing blanks and line ends are ignored.
  return last != std::string::npos && last >= 1 && log.compare(last - 1, 2, "A>") == 0;
}

}  // namespace

CUploadEngine::CUploadEngine(frmMDI& main, CMainCommands& commands) : main_(main), commands_(commands) {}

// Sets a fire log apart from a CTD's scans: it is kept as raw text without scan checks or retries,
// goes into an .afm file and is read with DTR on.
bool CUploadEngine::FireLogFamily() const { return IsAutoFireUnit(main_.CurrentInstrument->InstrType()); }

void CUploadEngine::mnuDataUpload_Click() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  const std::string type = instrument.InstrType();
  firstUploadFile_ = true;
  state.UserCancel = false;
  if (state.PortOpen == 0) {
    AfxMessageBox("The com port is not open", MB_OK);
    state.UserCancel = true;
    return;
  }
  if (!state.PromptSeen) {
    AfxMessageBox(("The " + type + " is not responding, try reconnecting").c_str(), MB_OK);
    return;
  }
  if (state.Capturing) {
    AfxMessageBox("You must suspend Capture Mode before attempting to upload data", MB_OK | MB_ICONSTOP);
    return;
  }
  // Both numbers go into the header: both boxes must hold one.
  if ((type == "TWL67plus V2" || type == "TWL72") &&
      (main_.ConfigForm().TemperatureSerial().empty() || main_.ConfigForm().ConductivitySerial().empty())) {
    AfxMessageBox("You must enter temperature and conductivity serial numbers on the configuration form", MB_OK);
    return;
  }
  uploadMethod_ = MethodOfTag(main_.ConfigForm().UploadStyleTag());
  PrepareUpload(uploadStart_, uploadEnd_);
  if (state.UserCancel) return;
  // A cast range of one is a plain single file: 4 to 4 gives one file under the chosen name, 4 to
  // 6 gives three with the cast number in their names.
  castByCast_ = uploadMethod_ == 3 || (uploadMethod_ == 4 && uploadEnd_ > uploadStart_);
  if (castByCast_) currentCast_ = uploadStart_;
  files_.clear();
  classic::frmProgress& progress = main_.Progress();
  progress.SetLabel(classic::frmProgress::lblConnect, "Uploading data ...");
  progress.SetRange(0, 100);
  progress.SetValue(0);
  progress.SetWindowText((type + " Upload progress").c_str());
  progress.ShowCounters(true);
  progress.SetLabel(classic::frmProgress::lblBytes, "0");
  progress.SetLabel(classic::frmProgress::lblPercentDone, "0.0%");
  main_.cancelTransfer = [this] { UploadTask(3); };
  UploadTask(0);
}

void CUploadEngine::PrepareUpload(int32_t& first, int32_t& last) {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  state.ReplyBuffer.clear();
  state.PromptBuffer = " ";
  main_.ClearBuffer();
  commands_.InstrumentStatus();
  if (state.UserCancel) return;
  main_.wait(200);
  if (FireLogFamily()) return;
  if (instrument.HasHeaders()) commands_.DataHeaders();
  const int16_t method = MethodOfTag(main_.ConfigForm().UploadStyleTag());
  if (method == 3) {
    // The TWL69plus counts its casts from 1, the others from 0: five casts give 1 to 5 or 0 to 4.
    const bool fromOne = instrument.InstrType() == "TWL69plus";
    first = fromOne ? 1 : 0;
    last = fromOne ? instrument.Casts() : instrument.Casts() - 1;
    if (instrument.Casts() == 0) state.UserCancel = true;
  } else if (method == 0) {
    first = 0;
    last = instrument.Scans();
    if (instrument.Scans() == 0) state.UserCancel = true;
  } else {
    using EStyle = classic::frmUploadInfo::EStyle;
    const EStyle style = method == 4   ? EStyle::kCastRange
                         : method == 1 ? EStyle::kScanRange
                                       : EStyle::kOneCast;
    // The numbers must be whole before the range is taken.
    for (;;) {
      classic::frmUploadInfo info(style, &main_);
      if (!info.Ask()) {
        state.UserCancel = true;
        return;
      }
      if (WholeNumber(info.Start()) && WholeNumber(info.Stop())) {
        first = 0;
        last = 0;
        // For a single cast nothing later sets currentCast_, and HeaderText looks the cast up by
        // it. An empty box is passed over because stoi would throw on it; its bound stays 0.
        if (!classic::Trim(info.Start()).empty()) first = currentCast_ = std::stoi(classic::Trim(info.Start()));
        if (!classic::Trim(info.Stop()).empty()) last = std::stoi(classic::Trim(info.Stop()));
        return;
      }
      AfxMessageBox("The start and stop must be whole numbers", MB_OK);
    }
  }
}

std::string CUploadEngine::HeaderText() const {
  const SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  IConfigForm& form = main_.ConfigForm();
  const std::string type = instrument.InstrType();
  std::string out;
  const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line("* Tarnwell " + state.InstrumentType + " Data File:");
  line("* FileName = " + uploadFileName_);
  line("* Software Version " + kPortalkAFVersion.Text());
  const bool boxes = type == "TWL72" || type == "TWL67plus V2";
  line("* Temperature SN = " + (boxes ? form.TemperatureSerial() : instrument.SerialNum()));
  line("* Conductivity SN = " + (boxes ? form.ConductivitySerial() : instrument.SerialNum()));
  const std::time_t now = tw::os::CurrentTime();
  std::tm local{};
  localtime_r(&now, &local);
  line("* System UpLoad Time = " + classic::FormatMonthDayYear(local) + " " + classic::FormatTimeOfDay(local));
  const std::array<std::string, 12>& prompts = form.HeaderPrompts();
  const int option = form.HeaderOption();
  for (std::size_t i = 0; i < 12; ++i) {
    if (prompts[i].empty()) continue;
    // Option 2 writes each prompt with its answer, 0 the prompt alone, and any other value leaves
    // the prompts out.
    if (option == 2) line("** " + prompts[i] + answers_[i]);
    else if (option == 0) line("** " + prompts[i]);
  }
  if (option == 2)
    for (const std::string& comment : comments_) line("** " + comment);
  out += state.StatusText + "\r\n";
  // Methods 0 and 1 carry the collected header text as a whole; the cast methods carry only the
  // header of their own cast.
  if (uploadMethod_ <= 1) {
    out += state.HeaderText + "\r\n";
  } else {
    int32_t cast = currentCast_;
    try {
      line("* " + instrument.Header(cast));
    } catch (const classic::CRuntimeError&) {
      line("* ");
    }
  }
  line(FireLogFamily() ? "* A> " : "* S> ");
  line(" ");
  line("*END*");
  return out;
}

bool CUploadEngine::WriteUploadHeader(bool askName) {
  SProgramState& state = main_.State();
  state.FileDialogCancel = false;
  if (state.UserCancel) return false;
  answers_.fill({});
  comments_.clear();
  IConfigForm& form = main_.ConfigForm();
  if (form.HeaderOption() == 2) {
    classic::frmHeader header(form.HeaderPrompts(), &main_);
    if (!header.Ask()) {
      state.UserCancel = true;
      return false;
    }
    answers_ = header.Answers();
    comments_ = header.CommentLines();
  }
  const std::string filter = FireLogFamily() ? "Datafile (*.afm)|*.afm" : "Datafile (*.hex)|*.hex";
  if (askName) {
    std::string path;
    if (!main_.AskFile(false, "", filter, state.DataPath, "", path) || path.empty()) {
      state.UserAnswer = 2;
      return false;
    }
    state.DataPath = tw::os::FolderOfPath(path);
    const std::string title = tw::os::FileNameOfPath(path);
    // Split at the first dot: "run.a.hex" gives "run" and ".a.hex", and in a series the cast
    // number goes between them.
    const std::size_t dot = title.find('.');
    uploadBaseName_ = title.substr(0, dot);
    uploadExtension_ = dot == std::string::npos ? std::string() : title.substr(dot);
    if (castByCast_) {
      // Every name of the series is tested before the first file is made, so a name already taken
      // stops the upload at the start and not halfway.
      for (int32_t cast = uploadStart_; cast <= uploadEnd_; ++cast) {
        const std::string name = state.DataPath + uploadBaseName_ + classic::FormatDigits(cast, 3) + uploadExtension_;
        if (tw::os::FileExists(name)) {
          AfxMessageBox((name + " already exists, select another filename").c_str(), MB_OK);
          return false;
        }
      }
    } else {
      const auto chooseName = [this, &filter](std::string& name) {
        return main_.AskFile(false, "", filter, main_.State().DataPath, "", name);
      };
      // A new name is tested in its turn and an empty one asks again; overwriting leaves the loop
      // with the same path, and anything else cancels.
      while (tw::os::FileExists(path) && !state.FileDialogCancel) {
        classic::frmFileExists exists(path, "New Name", chooseName, &main_);
        const classic::frmFileExists::EChoice choice = exists.Ask();
        if (choice == classic::frmFileExists::EChoice::kOverWrite) break;
        if (choice == classic::frmFileExists::EChoice::kNewName && !exists.FName().empty()) path = exists.FName();
        else if (choice != classic::frmFileExists::EChoice::kNewName) state.FileDialogCancel = true;
      }
      if (state.FileDialogCancel) return false;
    }
    uploadFileName_ = path;
  }
  if (castByCast_)
    uploadFileName_ = state.DataPath + uploadBaseName_ + classic::FormatDigits(currentCast_, 3) + uploadExtension_;
  if (!classic::CreateUploadFile(file_, uploadFileName_, HeaderText())) return false;
  files_.push_back(uploadFileName_);
  return true;
}

// DTR on is for the module and DTR off for the CTD, the same rule ctdSettingUp follows. It runs
// once a block has ended or is cancelled, since SwitchBaud may have left the port at another rate.
void CUploadEngine::SetNormalPort() {
  AllInstruments& instrument = *main_.CurrentInstrument;
  const int port = instrument.port();
  const std::string parity = instrument.Parity();
  ComSetState(port, instrument.Baud(), instrument.DataBits(), 1, parity.empty() ? 'N' : parity[0], COM_FLOW_DEFAULT);
  if (FireLogFamily()) ComDTROn(port);
  else ComDTROff(port);
}

void CUploadEngine::UploadTask(int16_t& state) {
  SuperTerm* terminal = main_.Terminal();
  if (terminal) terminal->StartPolling();
  // In state 2 the instrument is only paused in the middle of a block, perhaps at a switched rate,
  // so the port settings must stay as they are.
  if (state != 0 && state != 2) SetNormalPort();
  if (state == 3) return Abort();
  if (state == 1 || state == 2) {
    CompleteBlock(state);
    // Only CompleteFile sets state to 0, when another cast follows; StartFile then opens its file
    // within this same call.
    if (state != 0) return;
  }
  main_.Progress().SetLabel(classic::frmProgress::lblErrors, std::to_string(xmitErrors_));
  if (state == 0) StartFile();
}

void CUploadEngine::StartFile() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  const std::string type = instrument.InstrType();
  blockRetries_ = shortRetries_ = 0;
  // Comes before the header is written, so that a refused range leaves no file behind.
  uploadTotal_ = instrument.UpLoadInit(uploadMethod_, uploadStart_, uploadEnd_);
  // No range can be shown as a fraction of nothing: 0 and below are refused as -9 is.
  if (uploadTotal_ <= 0) {
    state.UserCancel = true;
    return EndUpload("invalid scan or cast range, upload canceled", false);
  }
  if (!WriteUploadHeader(firstUploadFile_)) {
    state.UserCancel = true;
    // The module has not been switched on yet at this point, so EndUpload is told to leave its
    // power alone; after AFMpower(1) below, a silent instrument passes true.
    return EndUpload("", false);
  }
  firstUploadFile_ = false;
  totalScans_ = bytesUploaded_ = xmitErrors_ = lastBufferCount_ = writtenWithErrors_ = 0;
  fireLog_.clear();
  classic::frmProgress& progress = main_.Progress();
  progress.SetLabel(classic::frmProgress::lblPercentDone, "0%");
  progress.SetLabel(classic::frmProgress::lblErrors, "0");
  progress.SetValue(0);
  if (instrument.AutoFireType() == "AFM" && type != "TWL67plus V2") commands_.AFMpower(1);
  state.PromptSeen = false;
  std::string cr = "\r";
  main_.OutputString(cr);
  main_.wait(250);
  cr = "\r";
  main_.OutputString(cr);
  main_.wait(250);
  if (!state.PromptSeen) {
    state.UserCancel = true;
    return EndUpload("The " + type + " is not responding, try reconnecting", true);
  }
  SetPriority(true);
  main_.ToolBar().EnableWindow(FALSE);
  // Needed when the command is a bare XON, which SendUploadCommand sends without starting the
  // block itself.
  block_.Start(instrument.ScansToSkip());
  SendUploadCommand();
}

void CUploadEngine::SendUploadCommand() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  SuperTerm* terminal = main_.Terminal();
  const int port = instrument.port();
  plannedScans_ = instrument.UpLoadCommand(uploadMethod_, uploadCommandText_);
  main_.Progress().Show();
  lastBufferCount_ = 0;
  main_.StatusBar().SetPaneText(3, (std::to_string(instrument.Baud()) + "," + std::to_string(instrument.DataBits()) +
                                    ",1," + instrument.Parity())
                                       .c_str());
  // A cancel during the paced request ends the upload; the request must not
  // start the watch again afterwards.
  state.UserCancel = false;
  uploadInProgress_ = true;
  state.Uploading = true;
  // A text of just XON (0x11) is not typed out as a command: it goes through ComKickOutXON below,
  // and the block is not started anew.
  if (uploadCommandText_ != std::string(1, '\x11')) {
    block_.Start(instrument.ScansToSkip());
    for (const char c : uploadCommandText_) {
      ComWrite(port, static_cast<unsigned char>(c));
      main_.wait(100);
      // Abort can run during the wait, and EndUpload has then cleared this flag. At 100 ms a
      // character, a ten-character command leaves a full second for that.
      if (!uploadInProgress_) return;
    }
    if (terminal) terminal->LineFeed();
    ComWrite(port, '\r');
    if (instrument.SwitchBaud()) {
      // Gives the carriage return time to leave at the old rate before the port changes. What
      // arrived meanwhile was read at the wrong rate, so the input is cleared.
      main_.wait(100);
      if (!uploadInProgress_) return;
      if (terminal) terminal->StopPolling();
      if (terminal) terminal->SetupSuperCom(0);
      ComBufClear(port, DIR_IN);
    } else if (terminal) {
      // Polling stops before the timer starts: the timer measures progress by the characters
      // waiting in the buffer, which another reader would take away.
      terminal->StopPolling();
    }
    state.UploadIdleTicks = 0;
    if (terminal) terminal->StartUploadTimer();
  } else {
    state.UploadIdleTicks = 0;
    if (terminal) {
      terminal->StopPolling();
      terminal->StartUploadTimer();
    }
    ComKickOutXON(port);
  }
  state.PromptSeen = false;
}

// The timer is stopped on entry and started again only if the watch goes on, so a tick cannot come
// in while a block is being handled. A late tick after the upload has ended does nothing.
void CUploadEngine::UploadTimer_Timer() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  SuperTerm* terminal = main_.Terminal();
  if (terminal) terminal->StopUploadTimer();
  if (!uploadInProgress_) return;
  const int port = instrument.port();
  const int32_t n = ComBufCount(port, DIR_IN);
  if (n == lastBufferCount_) {
    // With nochars() at 5, the sixth tick in a row without a change ends the block. Silence says
    // only that nothing more comes; whether the block is whole is judged in CompleteBlock.
    if (++state.UploadIdleTicks > instrument.nochars()) {
      state.PromptSeen = true;
      UploadTask(1);
      return;
    }
  } else if (n > kOverflowThreshold) {
    // The instrument is halted first so that the buffer does not fill up while it is being read;
    // CompleteBlock releases it with XON.
    ComKickOutXOFF(port);
    state.PromptSeen = true;
    UploadTask(2);
    return;
  } else {
    state.UploadIdleTicks = 0;
    lastBufferCount_ = n;
    main_.Progress().SetLabel(classic::frmProgress::lblBytes, std::to_string(bytesUploaded_ + n));
  }
  if (terminal) terminal->StartUploadTimer();
}

// Takes only the characters counted on entry; later ones stay in the buffer for the next call. A
// failed read ends the loop early without an error.
void CUploadEngine::ProcessData() {
  const int port = main_.CurrentInstrument->port();
  const int32_t n = ComBufCount(port, DIR_IN);
  for (int32_t i = 0; i < n; ++i) {
    char c = 0;
    if (!ComRead(port, &c)) break;
    block_.Add(c);
    ++bytesUploaded_;
  }
}

void CUploadEngine::ProcessAFM(std::string& buffer) {
  const int port = main_.CurrentInstrument->port();
  const int32_t n = ComBufCount(port, DIR_IN);
  for (int32_t i = 0; i < n; ++i) {
    char c = 0;
    if (!ComRead(port, &c)) break;
    buffer += c;
    ++bytesUploaded_;
  }
}

// Empties the buffer before anything is decided, so that what came before a halt or a lost line is
// taken in too. After a way out through EndUpload or SendUploadCommand state is still 1, and
// UploadTask starts no new file.
void CUploadEngine::CompleteBlock(int16_t& state) {
  SProgramState& program = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (FireLogFamily()) ProcessAFM(fireLog_);
  else ProcessData();
  main_.Progress().SetLabel(classic::frmProgress::lblBytes, std::to_string(bytesUploaded_));
  if (state == 2) {
    // Halted above the threshold: the same block goes on, its cut line
    // joining what comes next.
    lastBufferCount_ = 0;
    program.UploadIdleTicks = 0;
    uploadInProgress_ = true;
    program.Uploading = true;
    if (SuperTerm* terminal = main_.Terminal()) {
      terminal->StopPolling();
      terminal->StartUploadTimer();
    }
    // XON goes out last, when the buffer has been read and the timer runs again, so that new
    // characters do not arrive unwatched.
    ComKickOutXON(instrument.port());
    program.PromptSeen = false;
    return;
  }
  if (program.PortOpen == 0) {
    return EndUpload("The line to the " + instrument.InstrType() + " is gone: " + uploadFileName_ + " holds " +
                         std::to_string(totalScans_) + " whole scans",
                     false);
  }
  if (FireLogFamily()) return CompleteFile(state);
  // A TWL72 upload by cast is taken as one stream: no prompt is demanded after it, and it is
  // written even with bad lines.
  const bool stream = instrument.InstrType() == "TWL72" && uploadMethod_ > 1;
  const int32_t scans = block_.ScanCount();
  const int32_t bad = block_.BadLines();
  const std::string& text = instrument.InstrType() == "TWL72" ? block_.WholeText() : block_.Scans();
  if (!stream && !block_.Prompted()) {
    // A block cut short (a silent instrument, a pulled cable): no prompt
    // came after it. It is asked once more. (Its count of scans cannot tell:
    // a range may reach past the instrument's first or last scan.)
    if (++shortRetries_ > 1) {
      return EndUpload("Upload stopped after " + std::to_string(totalScans_) + " scans: the " +
                           instrument.InstrType() + " stopped in the middle of a block twice (" +
                           std::to_string(scans) + " of its " + std::to_string(plannedScans_) + " scans came).\r\n" +
                           uploadFileName_ +
                           " holds the whole scans uploaded before.",
                       true);
    }
    instrument.Retry(true);
    return SendUploadCommand();
  }
  shortRetries_ = 0;
  bool write = stream || bad == 0;
  if (bad > 0) {
    // Adds up the bad lines of every try: four in each of three tries make 12, though they may be
    // the same scans.
    xmitErrors_ += bad;
    instrument.Retry(true);
    // The first two bad tries bring the count to 1 and 2; the third makes it 3, and the block is
    // accepted as it is.
    if (++blockRetries_ > 2) {
      // Written as received after its third try, and counted.
      instrument.Retry(false);
      write = true;
      ++writtenWithErrors_;
    }
  } else {
    instrument.Retry(false);
  }
  if (write) {
    if (bad == 0) blockRetries_ = 0;
    // Without this the count would stay at 3, and the next bad block would be written at its first
    // try.
    if (blockRetries_ > 2) blockRetries_ = 0;
    if (!WriteText(text)) return;
    totalScans_ += scans;
  }
  ShowProgress();
  // A repeat of the last block must go out even when no further blocks remain.
  if (instrument.Retry() || instrument.BlocksRemaining() > 0) return SendUploadCommand();
  CompleteFile(state);
}

void CUploadEngine::ShowProgress() {
  // Capped at 1 in case more scans come than were planned; StartFile has made sure that the
  // divisor is above 0. With 250 of 1000 scans the bar stands at 25.
  const double fraction = std::min(1.0, static_cast<double>(totalScans_) / uploadTotal_);
  classic::frmProgress& progress = main_.Progress();
  progress.SetValue(static_cast<int>(fraction * 100));
  progress.SetLabel(classic::frmProgress::lblPercentDone, classic::FormatPercent(fraction));
}

// On failure it ends the upload itself, so the caller must return at once. An empty text counts as
// success and writes nothing.
bool CUploadEngine::WriteText(const std::string& text) {
  DWORD written = 0;
  if (text.empty() || file_.Write(text.data(), static_cast<DWORD>(text.size()), &written)) return true;
  // Read before any other call can overwrite it.
  const DWORD why = GetLastError();
  main_.State().UserCancel = true;
  EndUpload(uploadFileName_ + " could not be written: " + tw::os::SystemErrorText(why) + "; it holds " +
                std::to_string(totalScans_) + " whole scans",
            true);
  return false;
}

void CUploadEngine::CompleteFile(int16_t& state) {
  AllInstruments& instrument = *main_.CurrentInstrument;
  const std::string type = instrument.InstrType();
  std::string incomplete;
  if (FireLogFamily()) {
    if (!WriteText(fireLog_)) return;
    // Nothing in the log tells its end but the module's prompt after it.
    if (!EndsWithPrompt(fireLog_))
      incomplete = "fire log may be incomplete: " + std::to_string(fireLog_.size()) + " bytes received, kept in " +
                   uploadFileName_;
  }
  // Cleared before the power command, whose waits could let a late timer tick in.
  uploadInProgress_ = false;
  main_.State().Uploading = false;
  file_.Close();
  if (instrument.AutoFireType() == "AFM" && type != "TWL67plus V2") commands_.AFMpower(0);
  if (xmitErrors_ > 0) {
    const std::string second = writtenWithErrors_ > 0
                                   ? std::to_string(writtenWithErrors_) +
                                         " block(s) still had scans with improper length after three tries and were "
                                         "written as received."
                                   : "Scans with improper length have been discarded.";
    AfxMessageBox(("Data transfer errors have been detected.\r\n" + second +
                   "\r\n1. Check your serial cable\r\n2. Turn off any resident programs in your computer that are "
                   "using cpu time.\r\n3. Try transfering data at a slower rate.")
                      .c_str(),
                  MB_OK);
  }
  // An incomplete log is kept, but it ends the whole upload: no further file is started.
  if (!incomplete.empty()) {
    main_.State().UserCancel = true;
    return EndUpload(incomplete, false);
  }
  // With casts 2 to 4, uploadStart_ goes to 3 and then to 4, and each time state 0 makes
  // UploadTask open the next file; after cast 4 the range is used up. This has to come before
  // EndUpload, which clears castByCast_.
  if (castByCast_ && uploadStart_ < uploadEnd_) {
    ++uploadStart_;
    currentCast_ = uploadStart_;
    state = 0;
    return;
  }
  main_.State().UserCancel = true;
  EndUpload("", false);
  if (type == "TWL69plus") {
    std::string format = "outputformat=4\r\n";
    main_.OutputString(format);
  }
  std::string cr = "\r";
  main_.OutputString(cr);
}

// A block may still be coming, so two ESC characters go out and the waiting input is thrown away
// unwritten. Blocks written earlier stay in the file, and their scans are the ones the closing
// message counts.
void CUploadEngine::Abort() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  const int port = instrument.port();
  ComKickOut(port, 27);
  ComKickOut(port, 27);
  ComBufClear(port, DIR_IN);
  if (SuperTerm* terminal = main_.Terminal()) {
    terminal->StopUploadTimer();
    terminal->SetupSuperCom(1);
  }
  state.UserCancel = true;
  const std::string kept = uploadFileName_ + " holds " + std::to_string(totalScans_) + " whole scans";
  EndUpload("", true);
  std::string cr = "\r";
  if (state.PortOpen == 1) main_.OutputString(cr);
  AfxMessageBox(("Upload cancelled: " + kept + (totalScans_ > 0 ? ", the last scan " + std::to_string(totalScans_) : "") +
                 ".")
                    .c_str(),
                MB_OK);
}

// Puts back what the upload changed: polling, the toolbar, the process priority and the cancel
// hook. UserCancel is set after a good upload too, so by itself it does not mean that somebody
// cancelled.
void CUploadEngine::EndUpload(const std::string& message, bool powerOff) {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (SuperTerm* terminal = main_.Terminal()) {
    terminal->StopUploadTimer();
    if (state.PortOpen == 1) terminal->StartPolling();
  }
  uploadInProgress_ = false;
  state.Uploading = false;
  file_.Close();
  if (powerOff && state.PortOpen == 1 && instrument.AutoFireType() == "AFM" && instrument.InstrType() != "TWL67plus V2")
    commands_.AFMpower(0);
  castByCast_ = false;
  state.UserCancel = true;
  main_.Progress().Hide();
  main_.ToolBar().EnableWindow(TRUE);
  SetPriority(false);
  main_.cancelTransfer = nullptr;
  // Shown last, because the box waits for an answer and the window should be usable again by then.
  if (!message.empty()) AfxMessageBox(message.c_str(), MB_OK);
}

void CUploadEngine::SetPriority(bool high) {
  // Acts on a change only, since StartFile asks for high priority again for each cast.
  if (high == highPriority_) return;
  highPriority_ = high;
  SetPriorityClass(GetCurrentProcess(), high ? HIGH_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
}

}  // namespace portalkaf
