/*
 * Uploads an instrument's memory into one file, or one file per cast, over the serial line. Start
 * prepares the instrument and the range, then hands over to UploadTask, whose states are 0 to
 * start a file, 1 to finish a block, 2 to resume a halted one and 3 to cancel. SendUploadCommand
 * asks for a block, ReadWaiting collects its bytes, and FinishBlock checks them and either asks
 * again, writes them or goes on to FileComplete. The port passes back and forth between terminal
 * and upload, so the ways out run through End, which gives it back. StopTask in the shared module
 * state is the sign by which one step tells the next to give up.
 */
#include "classic/portalk/upload/UploadEngine.h"

#include <algorithm>
#include <ctime>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/frmFileExists.h"
#include "classic/portalk/common/frmHeader.h"
#include "classic/portalk/common/frmUploadInfo.h"
#include "classic/portalk/common/UploadFile.h"
#include "classic/portalk/main/MainCommands.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/terminal/SuperTerm.h"
#include "classic/portalk/upload/PortalkConvLibrary.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"
#include "platform/serial/SuperCom.h"
#include "tools/converters/portalkconv/BinaryBlocks.h"

namespace portalk {

namespace {

// Sent to let a halted instrument go on. A command that consists of this one character takes its
// own branch in SendUploadCommand.
constexpr char kXon = 17;
constexpr char kEscape = 27;

// The upload file's filter: the recorders upload text (.asc).
std::string FileFilter(const std::string& type) {
  return type == "TWL81" || type == "TWL83" || type == "TWL78" || type == "TWL83IM" ? "Datafile (*.asc)|*.asc"
                                                                                    : "Datafile (*.hex)|*.hex";
}

}  // namespace

CUploadEngine::CUploadEngine(frmMDI& main) : main_(main) {}

std::string CUploadEngine::TypeName() const { return main_.CurInstrument->InstrType(); }

// The box's value counts only while the box is visible, so a value left over in the configuration
// does not turn a text upload into a binary one.
bool CUploadEngine::Binary() const {
  return main_.CurConfig().chkBinaryVisible && main_.CurConfig().chkBinaryValue == 1;
}

// Brings the line back to the configured rate after a transfer or a test at UpBaud. An empty
// parity string stands for none, which also keeps the index 0 off an empty string.
void CUploadEngine::SetNormalPort() {
  const ConfigInfo& c = main_.CurConfig();
  ComSetState(c.ComPort, c.Baud, c.Databits, 1, c.Parity.empty() ? 'N' : c.Parity[0], 0);
}

// ---- the command

void CUploadEngine::Start() {
  ModuleState& s = main_.State();
  ConfigInfo& config = main_.CurConfig();
  // OpenUploadFile asks for a name while this is set. Later files of the same upload build theirs
  // from the base name kept then.
  firstUploadFile_ = true;
  // Cleared before the first step, because PrepareUpload and OpenUploadFile give up when they find
  // it set.
  s.StopTask = false;
  files_.clear();
  if (!main_.CheckPort()) {
    s.StopTask = true;
    return;
  }
  if (s.Capturing) {
    AfxMessageBox("You must suspend Capture Mode before attempting to upload data", MB_OK | MB_ICONERROR);
    return;
  }
  const std::string type = TypeName();
  // For these two types HeaderLines takes both serial numbers from the configuration and not from
  // the instrument, so they have to be there before a file is begun.
  if ((type == "TWL67" || type == "TWL72") && (config.TempSerial.empty() || config.CondSerial.empty())) {
    AfxMessageBox("You must enter temperature and conductivity serial numbers on the configuration form", MB_OK);
    return;
  }
  PrepareUpload(uploadStart_, uploadEnd_);
  if (s.StopTask) return;
  // Casts 3 to 5 of a range give three files, but 5 to 5 gives one file under the plain chosen
  // name. The by-cast option numbers its files even when there is a single cast.
  filePerCast_ = config.OptByCastValue || (config.OptByCastRangeValue && uploadStart_ < uploadEnd_);
  if (filePerCast_) currentCast_ = uploadStart_;
  classic::frmProgress& progress = main_.Progress();
  progress.SetLabel(classic::frmProgress::lblConnect, "Uploading data ...");
  // ShowProgress sets whole percents, so the range has to stay 0 to 100.
  progress.SetRange(0, 100);
  progress.SetValue(0);
  progress.SetWindowText((type + " Upload progress").c_str());
  progress.ShowCounters(true);
  progress.SetLabel(classic::frmProgress::lblBytes, "0");
  progress.SetLabel(classic::frmProgress::lblPercentDone, "0, 0.0%");
  progress.SetLabel(classic::frmProgress::lblErrors, "0");
  // Both callbacks must be in place before UploadTask(0), which sends the first command and starts
  // the watch on the line. They hold this engine's pointer, so the engine has to outlive them.
  if (main_.Terminal()) main_.Terminal()->uploadTask = [this](int state) { UploadTask(state); };
  main_.onCancelTransfer = [this] { UploadTask(3); };
  UploadTask(0);
}

// ---- the preparation

void CUploadEngine::PrepareUpload(int32_t& first, int32_t& last) {
  ModuleState& s = main_.State();
  ConfigInfo& config = main_.CurConfig();
  AllInstruments& instrument = *main_.CurInstrument;
  CMainCommands* commands = dynamic_cast<CMainCommands*>(&main_.Commands());
  try {
    // Old replies and waiting bytes are thrown away first, since the steps below search
    // ReplyBuffer for their answers.
    s.ReplyBuffer.clear();
    main_.ClearBuffer();
    if (instrument.ParseShortStatus() == 0) main_.SyncMode();
    const std::string type = TypeName();
    if (type == "TWL69plus" || type == "TWL66plus") {
      std::string format;
      // On a shared line or through a modem the command carries the unit's address in front, with
      // the modem number asked for in two digits, and gets three seconds to take effect. A direct
      // line needs no address.
      if (instrument.RS485() || instrument.IModem()) {
        format = "@@#" + classic::FormatDigits(static_cast<long long>(classic::Val(s.ModemID)), 2) +
                 "outputformat=0\r\n";
        main_.OutputString(format);
        main_.wait(3000);
      } else {
        format = "outputformat=0\r\n";
        main_.OutputString(format);
      }
    }
    // Tries the upload rate before relying on it. The command goes out at the normal rate, then
    // the PC's port changes to UpBaud and listens for a second. With 19200 the reply has to
    // contain "transmitting at 19200", which is readable only if both ends run at that rate.
    if (!instrument.IModem() && instrument.HasTestBaud()) {
      std::string test = "testbaud=" + std::to_string(config.UpBaud) + "\r\n";
      main_.OutputString(test);
      // Polling rests while the port is set up anew, and starts again before the wait because the
      // reply has to be collected.
      if (main_.Terminal()) main_.Terminal()->StopPolling();
      ComSetState(config.ComPort, config.UpBaud, config.Databits, 1, config.Parity.empty() ? 'N' : config.Parity[0], 0);
      main_.ClearBuffer();
      if (main_.Terminal()) main_.Terminal()->StartPolling();
      s.CaptureReply = true;
      s.PromptSeen = false;
      s.ReplyBuffer.clear();
      main_.wait(1000);
      // Back to the normal rate before the reply is judged, so that success and failure both leave
      // the port as it was.
      SetNormalPort();
      if (s.ReplyBuffer.find("transmitting at " + std::to_string(config.UpBaud)) == std::string::npos) {
        AfxMessageBox(("PC does not support data transfers at " + std::to_string(config.UpBaud)).c_str(), MB_OK);
        s.StopTask = true;
        return;
      }
    }
    if (commands) commands->InstrumentStatus();
    // The status command can set StopTask too, so it is looked at again before more is sent.
    if (s.StopTask) return;
    main_.wait(200);
    if (instrument.DumpBinary() && config.chkBinaryValue == 1) {
      s.ReplyBuffer.clear();
      std::string db = "*db";
      main_.OutputString(db);
      // Capture is switched on before the carriage return that makes the instrument answer, so the
      // start of the reply is not lost.
      s.CaptureReply = true;
      std::string cr = "\r";
      main_.OutputString(cr);
      main_.wait(200);
      // The reply is its line: the echo of the carriage return before it and
      // the prompt after it are no part of the numbers.
      std::string reply;
      for (const std::string& line : classic::Split(s.ReplyBuffer, '\n')) {
        std::string text = line;
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        if (text.find(',') != std::string::npos) {
          reply = text;
          break;
        }
      }
      std::vector<std::string> fields;
      // Splits the reply at its commas: "10,1,0.5,0.25" gives interval 10, format 1 and two
      // coefficients. An empty reply still gives one empty field, which the count below turns
      // down.
      for (std::size_t start = 0;;) {
        const std::size_t comma = reply.find(',', start);
        fields.push_back(reply.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      // Four or at least six fields are accepted; five would leave the second pair of coefficients
      // half filled. The error ends in the catch below, which tells the user and stops the upload.
      if (fields.size() < 4) classic::RaiseRuntimeError(classic::CRuntimeError::kSubscriptOutOfRange);
      binary_.interval = classic::CInt(fields[0]);
      binary_.format = classic::CInt(fields[1]);
      binary_.coefficients[0] = classic::NumberOf(fields[2]);
      binary_.coefficients[1] = classic::NumberOf(fields[3]);
      if (fields.size() > 4) {
        if (fields.size() < 6) classic::RaiseRuntimeError(classic::CRuntimeError::kSubscriptOutOfRange);
        binary_.coefficients[2] = classic::NumberOf(fields[4]);
        binary_.coefficients[3] = classic::NumberOf(fields[5]);
      }
    }
    if (instrument.HasHeaders() && commands) commands->DataHeaders();
    if (config.OptByCastValue) {
      first = instrument.CastStart();
      if (instrument.Casts() < 1) {
        s.StopTask = true;
        return;
      }
      // CastEnd is taken off the number of casts: with 10 casts, a CastEnd of 1 makes 9 the last
      // cast and a CastEnd of 0 makes it 10.
      last = instrument.Casts() - instrument.CastEnd();
    } else if (config.Opt1FileValue) {
      // Every scan the memory holds, from the first as the type numbers
      // them: a range from 0 would ask a type that counts from 1 for a scan
      // it does not hold, and its first block would never come whole.
      first = instrument.FirstScan();
      if (instrument.Scans() < 1) {
        s.StopTask = true;
        return;
      }
      last = instrument.LastScan();
    } else {
      classic::frmUploadInfo::EStyle style = classic::frmUploadInfo::EStyle::kNone;
      if (config.OptByCastRangeValue) style = classic::frmUploadInfo::EStyle::kCastRange;
      else if (config.OptByScanRangeValue) style = classic::frmUploadInfo::EStyle::kScanRange;
      else if (config.Opt1CastValue) style = classic::frmUploadInfo::EStyle::kOneCast;
      // The dialog asks for what the chosen option needs. A cancelled dialog stops the upload
      // through StopTask, as an empty memory does above.
      classic::frmUploadInfo info(style, &main_);
      const bool asked = info.Ask();
      // The dialog gone, the terminal takes the caret back.
      if (main_.Terminal()) main_.Terminal()->PutCaret();
      if (!asked) {
        s.StopTask = true;
        return;
      }
      // A field left empty counts as 0.
      first = last = 0;
      if (!info.Start().empty()) {
        first = classic::CLng(info.Start());
        // Start sets currentCast_ only when there is a file per cast. A single cast needs it from
        // here, because HeaderLines looks up the cast's header by it.
        currentCast_ = first;
      }
      if (!info.Stop().empty()) last = classic::CLng(info.Stop());
    }
    if (instrument.HasCoeff() && commands) commands->DataCoefficients();
  } catch (const classic::CRuntimeError& error) {
    AfxMessageBox(("Error in upload preparation " + std::string(error.what()) + " " + std::to_string(error.Number())).c_str(),
                  MB_OK);
    // Start reads this right after the call, so an error here ends the upload before a file or a
    // command exists.
    s.StopTask = true;
  }
}

// ---- the file

bool CUploadEngine::OpenUploadFile(bool firstFile) {
  ModuleState& s = main_.State();
  ConfigInfo& config = main_.CurConfig();
  s.UserCancel = false;
  if (s.StopTask) return false;
  // Answers and comments belong to one file. With a file per cast the questions are put again for
  // each cast, and nothing of the last file may carry over.
  answers_.fill({});
  comments_.clear();
  if (config.OptHeaderPromptValue) {
    std::array<std::string, 12> prompts;
    // The configuration must hold at least 12 header entries; the copy does not check.
    std::copy(config.Header.begin(), config.Header.begin() + 12, prompts.begin());
    classic::frmHeader header(prompts, &main_);
    if (!header.Ask()) {
      s.StopTask = true;
      return false;
    }
    answers_ = header.Answers();
    comments_ = header.CommentLines();
  }
  std::string& dataPath = main_.Program().DataPath;
  const std::string filter = FileFilter(TypeName());
  const auto chooseName = [this, &filter](std::string& name) { return main_.AskFile("Select .CNV file to open", filter, name); };
  // A file that exists is replaced only when the user says so.
  const auto confirmSingle = [&]() {
    // A new name goes through the same test again, so the loop ends with a free name, a confirmed
    // overwrite or a cancel.
    while (tw::os::FileExists(uploadFileName_) && !s.UserCancel) {
      classic::frmFileExists exists(uploadFileName_, "New Name", chooseName, &main_);
      const auto choice = exists.Ask();
      if (choice == classic::frmFileExists::EChoice::kOverWrite) break;
      if (choice == classic::frmFileExists::EChoice::kCancel) s.UserCancel = true;
      else if (choice == classic::frmFileExists::EChoice::kNewName) uploadFileName_ = exists.FName();
    }
    return !s.UserCancel;
  };
  if (s.PresetFileName.empty() && firstFile) {
    std::string chosen;
    if (!main_.AskFile("", filter, chosen) || chosen.empty()) {
      s.MsgAnswer = IDCANCEL;
      return false;
    }
    uploadFileName_ = chosen;
    // dataPath refers to the program's own setting, so the chosen folder also serves the later
    // files of this upload.
    dataPath = tw::os::FolderOfPath(chosen);
    const std::string title = tw::os::FileNameOfPath(chosen);
    // The first dot divides the name: "bay.1.hex" gives the base "bay" and the extension ".1.hex".
    const std::size_t dot = title.find('.');
    // A name without "." is the base itself, with no extension.
    uploadBaseName_ = title.substr(0, dot);
    s.UploadExtension = dot == std::string::npos ? std::string() : title.substr(dot);
    if (filePerCast_) {
      // The whole series is tested before the first transfer. With base "bay" and casts 3 to 5, an
      // existing file for cast 5 is found now and not after casts 3 and 4 have been uploaded.
      for (int32_t c = uploadStart_; c <= uploadEnd_; ++c) {
        const std::string path =
            tw::os::JoinPath(dataPath, uploadBaseName_ + classic::FormatDigits(c, 3) + s.UploadExtension);
        if (tw::os::FileExists(path)) {
          AfxMessageBox((path + " already exists, select another filename").c_str(), MB_OK);
          return false;
        }
      }
    } else if (!confirmSingle()) {
      return false;
    }
  }
  // A preset name without an extension gets ".hex". A name the user chose without a dot stays
  // without one.
  const std::string extension = s.UploadExtension.empty() && !s.PresetFileName.empty() ? ".hex" : s.UploadExtension;
  if (filePerCast_) {
    const std::string base = s.PresetFileName.empty() ? uploadBaseName_ : s.PresetFileName;
    uploadFileName_ = tw::os::JoinPath(dataPath, base + classic::FormatDigits(currentCast_, 3) + extension);
    // Only a preset name is tested here, one cast at a time; a chosen name had its whole series
    // tested above.
    if (!s.PresetFileName.empty() && tw::os::FileExists(uploadFileName_)) {
      AfxMessageBox((uploadFileName_ + " already exists, select another filename").c_str(), MB_OK);
      return false;
    }
  } else if (!s.PresetFileName.empty()) {
    uploadFileName_ = tw::os::JoinPath(dataPath, s.PresetFileName + extension);
    if (!confirmSingle()) return false;
  }
  fileBytes_ = 0;
  // The header contains the file's name, so it is built after the last point where the name can
  // change.
  const std::string header = HeaderLines();
  if (!classic::CreateUploadFile(file_, uploadFileName_, header)) return false;
  files_.push_back(uploadFileName_);
  // Counting starts with the header, so that CutFileTo keeps it when the first block fails to be
  // written.
  fileBytes_ = header.size();
  return true;
}

std::string CUploadEngine::HeaderLines() const {
  const ModuleState& s = main_.State();
  const ConfigInfo& config = main_.CurConfig();
  AllInstruments& instrument = *main_.CurInstrument;
  const std::string type = instrument.InstrType();
  std::string out;
  const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line("* Tarnwell " + type + " Data File:");
  line("* FileName = " + uploadFileName_);
  line("* Software Version " + kPortalkVersion.Text());
  // These types have a serial number of their own for each sensor, kept in the configuration. For
  // the others the instrument's single number is written on both lines.
  const bool ownSensors = type == "TWL72" || type == "TWL67";
  line("* Temperature SN = " + (ownSensors ? config.TempSerial : instrument.SerialNum()));
  line("* Conductivity SN = " + (ownSensors ? config.CondSerial : instrument.SerialNum()));
  const std::time_t now = tw::os::CurrentTime();
  std::tm local{};
  localtime_r(&now, &local);
  line("* System UpLoad Time = " + classic::FormatMonthDayYear(local) + " " + classic::FormatTimeOfDay(local));
  if (config.OptHeaderPromptValue) {
    // An entry with an empty prompt is left out, together with its answer.
    for (std::size_t i = 0; i < 12; ++i)
      if (!config.Header[i].empty()) line("** " + config.Header[i] + answers_[i]);
    for (const std::string& comment : comments_) line("** " + comment);
  } else if (config.OptHeaderDefaultValue) {
    for (std::size_t i = 0; i < 12; ++i)
      if (!config.Header[i].empty()) line("** " + config.Header[i]);
  }
  line("* ds");
  line(s.StatusText);
  line("");
  line("* S>");
  if (!s.CoeffText.empty()) line(s.CoeffText);
  // A whole memory or a scan range belongs to no single cast, so the collected header text goes
  // in. Otherwise the header of currentCast_ is fetched, which must be set by then.
  if (config.Opt1FileValue || config.OptByScanRangeValue) {
    if (!s.HeaderText.empty()) line(s.HeaderText);
  } else {
    line("* dh");
    try {
      line("* " + instrument.Header(currentCast_));
    } catch (const classic::CRuntimeError&) {
      // No header kept for this cast: the file goes on without its line.
    }
  }
  line("");
  line("* S> ");
  line("*END*");
  return out;
}

// ---- the state machine

void CUploadEngine::UploadTask(int state) {
  ModuleState& s = main_.State();
  SuperTerm* terminal = main_.Terminal();
  const int port = main_.CurConfig().ComPort;
  // Worked out anew at each call: 0 is the whole memory, 1 a scan range, 2 one cast, 3 by cast and
  // 4 a cast range.
  uploadType_ = 0;
  const ConfigInfo& config = main_.CurConfig();
  if (config.OptByScanRangeValue) uploadType_ = 1;
  else if (config.Opt1CastValue) uploadType_ = 2;
  else if (config.OptByCastValue) uploadType_ = 3;
  else if (config.OptByCastRangeValue) uploadType_ = 4;
  // In moored mode the cast choices 2 to 4 fall back to the whole memory, while a scan range stays
  // as it is.
  if (main_.CurInstrument->Mode() == "MOORED" && uploadType_ > 1) uploadType_ = 0;
  // A halted block (state 2) goes on at the upload rate, so the port is left alone. The other
  // states return it to the normal rate and to the terminal.
  if (state != 2) {
    if (s.PortOpen == 1) SetNormalPort();
    if (terminal) {
      terminal->SetUploadOwnsPort(false);
      terminal->StartPolling();
    }
  }
  if (state == 3) {
    ComKickOut(port, kEscape);
    ComKickOut(port, kEscape);
    main_.ClearBuffer();
    if (terminal) terminal->StopUploadTimer();
    // Cleared with StopTask so that no further cast is started after the cancel.
    filePerCast_ = false;
    s.Uploading = false;
    s.StopTask = true;
    Interrupt("cancelled");
    return;
  }
  if (state == 1 || state == 2) {
    // What the port still holds is collected before the block is judged or resumed.
    ReadWaiting();
    // A cast stream is written as it comes, every piece at once.
    if (stream_ && state == 2 && !WriteBlock(reader_.TakeText(), reader_.Scans() - scansDone_)) return;
    if (state == 2) {
      // Halted: the same block goes on.
      if (terminal) {
        terminal->StopPolling();
        terminal->SetUploadOwnsPort(true);
      }
      s.IdleTicks = 0;
      s.LastBufCount = 0;
      if (terminal) terminal->StartUploadTimer();
      // Goes out last, because the instrument may send at once. By then the upload must own the
      // port, the idle counters must be at zero and the watch must be running.
      ComWrite(port, kXon);
      return;
    }
    FinishBlock();
    return;
  }
  // State 0: a file starts.
  retries_ = 0;
  // With a file per cast the plan covers the current cast onward, and UploadTask(0) comes back
  // here for each following file.
  const int32_t first = filePerCast_ ? currentCast_ : uploadStart_;
  totalScans_ = main_.CurInstrument->UpLoadInit(uploadType_, first, uploadEnd_);
  // The range planned: any negative result refuses it, and so does a range
  // without scans (the class's own range where it gives one).
  int32_t planFirst = 0, planLast = totalScans_ - 1;
  // Without a range of the class's own, 100 scans are planned as 0 to 99. UploadRange returns true
  // when it has put its own bounds in place of these.
  const bool ranged = main_.CurInstrument->UploadRange(planFirst, planLast);
  if (totalScans_ < 0 || (ranged ? planLast < planFirst : totalScans_ <= 0)) {
    // A class that refused the range itself has told the user why.
    if (!s.StopTask) AfxMessageBox("invalid scan or cast range, upload canceled", MB_OK);
    s.StopTask = true;
    return End();
  }
  // The file is made after the range has been accepted, so a refused range leaves no file behind.
  if (!OpenUploadFile(firstUploadFile_)) {
    s.StopTask = true;
    return End();
  }
  firstUploadFile_ = false;
  scansDone_ = blockScans_ = 0;
  s.BytesUploaded = 0;
  s.LastBufCount = 0;
  errors_ = 0;
  writtenWithErrors_ = 0;
  rangeFirst_ = ranged ? planFirst : 0;
  rangeLast_ = ranged ? planLast : totalScans_ - 1;
  // One before the first scan means that nothing is written yet; Interrupt then names the whole
  // range as still to be uploaded.
  lastScanWritten_ = rangeFirst_ - 1;
  // For this type a cast arrives as one long stream, written piece by piece at each halt, so it
  // cannot be asked for again block by block.
  stream_ = TypeName() == "TWL72" && uploadType_ > 1;
  classic::frmProgress& progress = main_.Progress();
  progress.SetLabel(classic::frmProgress::lblPercentDone, "0, 0.0%");
  progress.SetLabel(classic::frmProgress::lblBytes, "0");
  progress.SetLabel(classic::frmProgress::lblErrors, "0");
  progress.SetValue(0);
  if (!main_.CurConfig().OptRS485Value) {
    // Cleared first, so that only a prompt given after these carriage returns counts as an answer.
    // A line with RS485 skips this test altogether.
    s.PromptSeen = false;
    ComWrite(port, '\r');
    main_.wait(TypeName() == "TWL72" ? 6000 : 2000);
    ComWrite(port, '\r');
    main_.wait(2000);
    if (!s.PromptSeen) {
      AfxMessageBox(("The " + TypeName() + " is not responding, try reconnecting").c_str(), MB_OK);
      s.StopTask = true;
      // The file is already open here, and End does not close it.
      CloseFile();
      return End();
    }
  }
  // High priority from the first command to the common end, so that the
  // block watch keeps up while other programs run.
  SetPriorityClass(s.ProcessHandle, HIGH_PRIORITY_CLASS);
  // End switches the toolbar on again and lowers the priority, so from here on the upload must
  // finish through End or Interrupt.
  main_.EnableToolbar(false);
  SendUploadCommand();
}

// Asks for one block: the next one, or the last one again while the instrument's Retry is set.
// Called for the first block of a file and then from FinishBlock until no block is left.
void CUploadEngine::SendUploadCommand() {
  ModuleState& s = main_.State();
  SuperTerm* terminal = main_.Terminal();
  const ConfigInfo& config = main_.CurConfig();
  const int port = config.ComPort;
  std::string command;
  // The returned number is the plan for this block. FinishBlock compares the scans received with
  // it, and the binary block's size is worked out from it.
  blockScans_ = main_.CurInstrument->UpLoadCommand(uploadType_, command);
  classic::frmProgress& progress = main_.Progress();
  progress.Show();
  s.LastBufCount = 0;
  main_.StatusBar().SetPaneText(3, (std::to_string(config.Baud) + "," + std::to_string(config.Databits) + ",1," +
                                    config.Parity).c_str());
  // A text block is bounded by its plan: its scans (a cast stream's, the
  // cast's) and the lines to skip at 128 characters each, and a little for
  // the echo, the instrument's notes and the prompt.
  const int32_t planned = stream_ ? rangeLast_ - rangeFirst_ + 1 : blockScans_;
  const std::size_t lines = static_cast<std::size_t>(std::max(planned, 0) + main_.CurInstrument->ScansToSkip());
  reader_.Start(main_.CurInstrument->ScansToSkip(), lines * 128 + 4096);
  // A repeated block must start empty, or its bytes would be added to those of the failed try.
  binaryBytes_.clear();
  if (command != std::string(1, kXon)) {
    // Typed out one character at a time with a pause of 60 ms, so a command of 20 characters takes
    // about 1.2 seconds before its carriage return.
    for (const char c : command) {
      ComWrite(port, static_cast<unsigned char>(c));
      main_.wait(60);
    }
    main_.wait(100);
    if (terminal) terminal->LineFeed();
    ComWrite(port, '\r');
    // From here the received bytes are left to ReadWaiting and no longer go to the terminal's
    // polling.
    if (terminal) {
      terminal->StopPolling();
      terminal->SetUploadOwnsPort(true);
    }
    // The rate changes after the command, which has to go out at the normal rate. UploadTask sets
    // the normal rate again once the block has ended.
    if (main_.CurInstrument->SwitchBaud()) {
      main_.wait(200);
      ComSetState(port, config.UpBaud, config.Databits, 1, config.Parity.empty() ? 'N' : config.Parity[0], 0);
    }
    s.IdleTicks = 0;
    if (terminal) terminal->StartUploadTimer();
  } else {
    // Here the instrument may send as soon as it gets the character, so the port is taken over and
    // the watch started before it is written.
    s.IdleTicks = 0;
    if (terminal) {
      terminal->StopPolling();
      terminal->SetUploadOwnsPort(true);
      terminal->StartUploadTimer();
    }
    ComWrite(port, kXon);
  }
  s.Uploading = true;
  s.PromptSeen = false;
}

// Empties the port without waiting: the loops end when ComRead has no more to give. It adds to
// what earlier calls collected, so a block may come in several parts around halts.
void CUploadEngine::ReadWaiting() {
  const int port = main_.CurConfig().ComPort;
  if (Binary()) {
    // The block's bytes, bounded by what its plan holds (and its check sum).
    const std::size_t bound =
        (TypeName() == "TWL83" ? tw::portalkconv::BlockSize83(binary_.format, static_cast<std::size_t>(std::max(blockScans_, 0)))
                               : tw::portalkconv::BlockSize83IM(binary_.format, static_cast<std::size_t>(std::max(blockScans_, 0)))) +
        64;
    char c = 0;
    // Up to two line ends in front of the block are dropped. ComSpyChar looks at a character
    // without taking it, so the first other byte stays in the port. Once the block has bytes this
    // is skipped, and after a halt a data byte with the value of CR or LF is kept.
    for (int i = 0; binaryBytes_.empty() && i < 2 && ComSpyChar(port, &c) && (c == '\r' || c == '\n'); ++i) ComRead(port, &c);
    while (ComRead(port, &c)) {
      // Bytes beyond the bound are still read, to empty the port, but not kept. The 64 spare bytes
      // let a reply that is too long show up as a wrong size in ProcessBinary.
      if (binaryBytes_.size() < bound) binaryBytes_ += c;
    }
    return;
  }
  char buffer[4096];
  std::size_t n = 0;
  char c = 0;
  while (ComRead(port, &c)) {
    buffer[n++] = c;
    if (n == sizeof buffer) {
      reader_.Add(buffer, n);
      n = 0;
    }
  }
  // The rest, which may be nothing. The buffer's edges may fall inside a line, because the reader
  // holds an unfinished one.
  reader_.Add(buffer, n);
}

// Turns a binary block into text lines. The result is the text's length when the block is good,
// the same length negative when it was converted but its check failed, and 0 when there is nothing
// to use.
int32_t CUploadEngine::ProcessBinary(std::string& text) {
  std::string reason;
  CPortalkConv& conv = CPortalkConv::Instance();
  if (!conv.Load(&reason)) {
    AfxMessageBox(("Can't load " + CPortalkConv::FileName() + ": " + reason).c_str(), MB_OK);
    return 0;
  }
  const int32_t records = std::max(blockScans_, 0);
  const bool twl83 = TypeName() == "TWL83";
  const std::size_t expected = twl83 ? tw::portalkconv::BlockSize83(binary_.format, static_cast<std::size_t>(records))
                                     : tw::portalkconv::BlockSize83IM(binary_.format, static_cast<std::size_t>(records));
  // A block shorter than its plan cannot be read; one longer is refused.
  if (records == 0 || binaryBytes_.size() != expected) return 0;
  // Room for the longest line per record and a little more; the text is then cut to the length the
  // conversion reports.
  std::string lines(static_cast<std::size_t>(records) * tw::portalkconv::kLineWithPressure + 64, '\0');
  const auto* bytes = reinterpret_cast<const uint8_t*>(binaryBytes_.data());
  int32_t n = twl83 ? conv.Binary83(bytes, lines.data(), binary_.format, records, binary_.interval,
                                    binary_.coefficients.data())
                    : conv.Binary83IM(bytes, lines.data(), binary_.format, records, binary_.interval,
                                      main_.State().CoeffValues.data());
  text.assign(lines.data(), static_cast<std::size_t>(std::abs(n)));
  if (twl83 && main_.CurInstrument->ScansToSkip() == 0) {
    const std::size_t end = text.find("\r\n");
    // The start time is the last 22 characters of the first line: in a line of 60 characters those
    // from position 38. A shorter line leaves it empty.
    std::string start = end != std::string::npos && end >= 22 ? text.substr(end - 22, 22) : std::string();
    std::replace(start.begin(), start.end(), ',', ' ');
    const std::string header = "start time = " + start + "\r\nsample interval = " + std::to_string(binary_.interval) +
                               " seconds\r\nstart sample number = 1\r\n";
    text = header + text;
    // The added header makes the text longer, so the length is set anew. The sign is kept, or
    // FinishBlock would take a failed block for a good one.
    n = n < 0 ? -static_cast<int32_t>(text.size()) : static_cast<int32_t>(text.size());
  }
  return n;
}

// Ends a cast that came as one stream. The reader counts the scans of the whole stream while
// scansDone_ counts those written at earlier halts, so with 250 read and 200 written the last
// piece brings 50.
void CUploadEngine::FinishStream() {
  if (!WriteBlock(reader_.TakeText(), reader_.Scans() - scansDone_)) return;
  // Checked, and never asked again: its line errors are told at the end.
  errors_ += reader_.Errors();
  // Both ends belong to the range: scans 1 to 300 are 300 scans.
  const int32_t planned = rangeLast_ - rangeFirst_ + 1;
  if (reader_.Overflowed())
    return Interrupt("the " + TypeName() + " sent more scans than cast " + std::to_string(currentCast_) + " holds");
  // A cast that came short stops the upload. The scans already written stay in the file, and the
  // message gives both numbers.
  if (scansDone_ < planned)
    return Interrupt("the " + TypeName() + " sent " + std::to_string(scansDone_) + " of the " +
                     std::to_string(planned) + " scans of cast " + std::to_string(currentCast_));
  ShowProgress();
  FileComplete();
}

// 250 of 1000 scans give a fraction of 0.25 and the bar shows 25. No planned scans count as done,
// which avoids a division by zero, and more scans than planned stay at 100 percent.
void CUploadEngine::ShowProgress() {
  const double fraction = totalScans_ > 0 ? std::min(1.0, static_cast<double>(scansDone_) / totalScans_) : 1.0;
  classic::frmProgress& progress = main_.Progress();
  progress.SetValue(static_cast<int>(fraction * 100));
  if (!main_.IsIconic())
    progress.SetLabel(classic::frmProgress::lblPercentDone,
                      classic::FormatDigits(scansDone_, 1) + ", " + classic::FormatPercent(fraction));
  progress.SetLabel(classic::frmProgress::lblErrors, std::to_string(errors_));
}

// Judges a received block. A wrong number of scans and a failed check are both tried again, but
// they end differently: the first stops the upload after the third try, the second is written as
// it came.
void CUploadEngine::FinishBlock() {
  ModuleState& s = main_.State();
  if (s.PortOpen == 0) return Interrupt("the line to the " + TypeName() + " is gone");
  if (stream_) return FinishStream();
  std::string text;
  int32_t blockErrors = 0;
  int32_t scans = 0;
  if (Binary()) {
    const int32_t n = ProcessBinary(text);
    blockErrors = n <= 0 ? 1 : 0;
    // A negative result, such as -2400, means that the lines are there but their check failed, so
    // the scans count in full and the error path below takes over. With 0 there are no scans, and
    // the block is treated as short.
    scans = n != 0 ? blockScans_ : 0;
  } else {
    text = reader_.Text();
    blockErrors = reader_.Errors();
    scans = reader_.Scans();
  }
  // A block with other than the scans it was asked for (a pulled cable, a
  // silent instrument, a reply too long) is asked again, twice, and then the
  // upload stops: a short file must not pass for a whole one.
  if (!Binary() && reader_.Overflowed()) scans = std::max(scans, blockScans_ + 1);
  if (scans != blockScans_) {
    ++errors_;
    // The first two failures make retries_ 1 and 2 and the block is asked for again; the third
    // makes it 3 and ends the upload. Failed checks of the same block count here too.
    if (++retries_ > 2)
      return Interrupt(scans < blockScans_ ? "the " + TypeName() + " sent " + std::to_string(scans) + " of the " +
                                                 std::to_string(blockScans_) + " scans of a block three times"
                                           : "the " + TypeName() + " sent more scans than a block holds three times");
    // Must come before the command, because UpLoadCommand would otherwise go on to the next block.
    main_.CurInstrument->Retry(true);
    return SendUploadCommand();
  }
  bool accept = blockErrors == 0;
  if (blockErrors > 0) {
    errors_ += blockErrors;
    main_.CurInstrument->Retry(true);
    if (++retries_ > 2) {
      // Written as received after its third try, and counted.
      accept = true;
      ++writtenWithErrors_;
    }
  }
  if (accept) {
    // Lets the next command move on, and gives the next block its own three tries.
    main_.CurInstrument->Retry(false);
    retries_ = 0;
    // On failure WriteBlock has already closed the file and ended the upload through Interrupt, so
    // nothing may follow.
    if (!WriteBlock(text, scans)) return;
  }
  ShowProgress();
  // When the last block is rejected no blocks remain, but Retry is still set and has it sent
  // again.
  if (main_.CurInstrument->BlocksRemaining() > 0 || main_.CurInstrument->Retry()) return SendUploadCommand();
  FileComplete();
}

// Adds an accepted block to the file. The byte and scan counts move on after the write has
// succeeded, so they describe what the file holds, and the cut and the messages rely on that.
bool CUploadEngine::WriteBlock(const std::string& text, int32_t scans) {
  DWORD written = 0;
  if (!text.empty() && !file_.Write(text.data(), static_cast<DWORD>(text.size()), &written)) {
    const DWORD why = GetLastError();
    // What went of the block (a full disk takes part of it) is cut off: the
    // file ends with the last accepted block.
    CloseFile();
    // The file must be closed first, since CutFileTo opens it without sharing and would fail
    // beside an open handle.
    CutFileTo(fileBytes_);
    Interrupt(uploadFileName_ + " could not be written: " + tw::os::SystemErrorText(why));
    return false;
  }
  fileBytes_ += text.size();
  scansDone_ += scans;
  // With a range from 1 and 50 scans done, the last one written is scan 50.
  lastScanWritten_ = rangeFirst_ + scansDone_ - 1;
  return true;
}

void CUploadEngine::CloseFile() { file_.Close(); }

// Shortens the closed file to the given size. A file that cannot be opened is left as it is.
void CUploadEngine::CutFileTo(uint64_t size) {
  HANDLE file = CreateFile(uploadFileName_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // The size goes in as two 32-bit halves, so that files above 4 GB are cut at the right place. A
  // low half of 0xFFFFFFFF looks like the error value, and GetLastError tells the two apart.
  LONG high = static_cast<LONG>(size >> 32);
  if (SetFilePointer(file, static_cast<LONG>(size & 0xFFFFFFFFu), &high, FILE_BEGIN) != INVALID_SET_FILE_POINTER ||
      GetLastError() == ERROR_SUCCESS)
    SetEndOfFile(file);
  CloseHandle(file);
}

// Closes a finished file and starts the next cast's or ends the upload.
void CUploadEngine::FileComplete() {
  ModuleState& s = main_.State();
  s.Uploading = false;
  CloseFile();
  // errors_ also counts tries that were repeated with success, so the warning can appear although
  // the file holds good blocks. The added line tells how many were written in spite of a failed
  // check.
  if (errors_ > 0) {
    std::string text =
        "Data transfer errors have been detected.\r\nFile may contain scans with invalid data.\r\nSee help file for "
        "suggestions.";
    if (writtenWithErrors_ > 0)
      text += "\r\n" + std::to_string(writtenWithErrors_) + " block(s) failed their check three times and were written "
              "as received.";
    AfxMessageBox(text.c_str(), MB_OK);
  }
  // With casts 3 to 5, the end of cast 3 starts the file for cast 4, and the end of cast 5 falls
  // through to End. UploadTask(0) resets the counters for the new file.
  if (filePerCast_ && currentCast_ < uploadEnd_) {
    ++currentCast_;
    return UploadTask(0);
  }
  filePerCast_ = false;
  s.StopTask = true;
  End();
}

// The common way out: gives the port back to the terminal and undoes the hidden toolbar and the
// raised priority. It does not close the file, so callers with an open one do that first.
void CUploadEngine::End() {
  ModuleState& s = main_.State();
  SuperTerm* terminal = main_.Terminal();
  s.Uploading = false;
  if (terminal) {
    terminal->StopUploadTimer();
    terminal->SetUploadOwnsPort(false);
    if (s.PortOpen == 1) terminal->StartPolling();
  }
  main_.Progress().Hide();
  main_.EnableToolbar(true);
  // Sent after polling has started again, so the terminal is there to take the instrument's
  // answer.
  if (s.PortOpen == 1) ComWrite(main_.CurConfig().ComPort, '\r');
  SetPriorityClass(s.ProcessHandle, NORMAL_PRIORITY_CLASS);
}

// Stops the upload early and tells the user how far it got. With a range of 1 to 1000 and 250
// scans written, it reports scan 250 and names 251 to 1000 as still to be uploaded.
void CUploadEngine::Interrupt(const std::string& reason) {
  ModuleState& s = main_.State();
  if (SuperTerm* terminal = main_.Terminal()) terminal->StopUploadTimer();
  s.StopTask = true;
  filePerCast_ = false;
  // Asked before CloseFile, after which the answer would be no.
  const bool hadFile = file_.IsOpen();
  CloseFile();
  End();
  std::string text = "Upload stopped after scan " + std::to_string(lastScanWritten_) + " of " +
                     std::to_string(rangeFirst_) + " to " + std::to_string(rangeLast_) + ": " + reason + ".";
  if (hadFile) {
    text += "\r\n" + uploadFileName_ + " holds the scans uploaded before.";
    if (lastScanWritten_ < rangeLast_)
      text += "\r\nScans " + std::to_string(std::max(lastScanWritten_ + 1, rangeFirst_)) + " to " +
              std::to_string(rangeLast_) + " are still to be uploaded.";
  }
  // Shown last, because the box waits for the user, and by then the port, the toolbar and the
  // priority are back to normal.
  AfxMessageBox(text.c_str(), MB_OK);
}

}  // namespace portalk
