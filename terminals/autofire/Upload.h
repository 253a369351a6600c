#pragma once
// The uploads of PortalkAF2. Each is one worker of the class tree rooted in
// CUpload: the controller's Upload command asks CreateUpload for the worker
// that fits the configuration and the device the terminal talks to, lets it
// prepare itself on the window thread (InitializeUpload) and starts it. The
// worker talks to the instrument through the controller, asks the user for
// what it needs through the controller's window messages (1043, 1046, 1047,
// 1048, 1051, 1555, 1556), shows its files in the upload progress window
// (1049), and ends with 1050, which carries its outcome so that the user is
// always told how it ended.
//
// Every output grows under its partial name (UploadOutputFile.h) and takes
// its own name only when it is whole: an upload that failed or was
// cancelled leaves no file under the chosen name, and the log names the
// partial file that keeps what came.
#include <ctime>
#include <memory>
#include <string>

#include "terminals/autofire/CmdThread.h"
#include "terminals/autofire/Settings.h"
#include "terminals/autofire/UploadOutputFile.h"
#include "terminals/autofire/UploadRecords.h"
#include "terminals/autofire/XMLCommandProcessor.h"

namespace ptaf {

// How an upload ended: message 1050's wParam.
enum EUploadOutcome : int { kUploadSucceeded = 0, kUploadCancelled = 1, kUploadFailed = 2 };

// The program version the headers name.
inline constexpr const char* kUploadSoftwareVersion = "2.1.4";

// The title line of a configuration type, with its CR LF; empty for the
// TWL 72plus types and any other.
std::string DataFileTitle(int configurationType);
// "* System UpLoad Time = ..." for the moment `seconds` (local time, then UTC).
std::string UploadTimeLine(std::time_t seconds);
// The status reply as header lines: "* " and each line, CR LF; runs of CR
// and LF give no empty lines, a trailing CR LF gives one "* " alone.
std::string StatusLinesOf(const std::string& reply);

// The part of a path after its last separator (either kind): the name the
// progress window shows.
std::string UploadFileNameOf(const std::string& path);

// What the user is told at the end (message 1050).
const char* UploadOutcomeText(EUploadOutcome outcome);

class CUpload : public CCmdThread {
 public:
  // Works on a copy of the settings in use (none: the type without settings).
  explicit CUpload(const CSettings* settings);
  ~CUpload() override;

  // The base: a captured character into the reply queue, and to the reply
  // processor when there is one.
  void OnRxChar(char c) override;
  // Progress in the units of the range announced to the progress window.
  virtual int GetProgress() { return 0; }
  virtual int GetErrorCount() { return 0; }
  // On the window thread, before the thread starts: 0 abandons the upload
  // (the operation has told the user why).
  virtual int InitializeUpload() = 0;

  // The progress window the upload announces its files to.
  void SetProgressWindow(HWND window) { m_hProgress = window; }
  const CSettings* UploadSettings() const { return m_pSettings.get(); }
  // The configuration type the upload works for (11 without settings).
  int ConfigurationType() const;

  std::unique_ptr<CXMLCommandProcessor> replyProcessor;
  std::string serialNumberLines = "* Temperature SN = \r\n* Conductivity SN = \r\n";
  std::string statusLines;
  CUploadOutputFile dataFile;
  SUploadGetFileNames fileNames;
  SHeaderFormReply headerFormReply;
  SUploadSelection selection;

 protected:
  // The frame of every upload: busy, 1044 and the takes-characters flag on;
  // the upload itself; the flag off, an output still open kept under its
  // partial name, and 1050 with the outcome (a failure that a cancel caused
  // counts as cancelled).
  DWORD ThreadFunction() final;
  // The upload itself, on the worker thread.
  virtual EUploadOutcome RunUpload() = 0;

  // Synchronous messages to the controller's window.
  LRESULT SendToController(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  int ShowMessage(const std::string& text, UINT style) const;
  // 1047 on fileNames: true when a path was chosen.
  bool AskFileNames();
  // The progress window: a file of `total` units, or hidden (total 0, no name).
  void AnnounceFile(int total, const std::string& name) const;
  void HideProgress() const;
  // 1556: the path joins the recently uploaded files.
  void AddRecentUpload(const std::string& path) const;

  // The output under its partial name: false after "Failed to open '%s' for writing." is logged.
  bool OpenOutput(CUploadOutputFile& file, const std::string& path);
  // The output under its name: false after the failure is logged (the partial file kept).
  bool FinishOutput(CUploadOutputFile& file);
  // The output closed under its partial name, which the log names.
  void AbandonOutput(CUploadOutputFile& file);
  // Writes the text by its length: 1 when every byte was written;
  // "Failed to write to the disk." or "Write failed: expected %d bytes,
  // result %d bytes." logged otherwise.
  int WriteText(CUploadOutputFile& file, const std::string& text);

  // The reply queue consumed into statusLines: its length.
  int CopyStatusLines();
  // By a header option of the settings: the prompt (0: 1048; false when it
  // was not answered with OK), the default text of the header form (1), or
  // none (2).
  bool GetUserHeader(int option, std::string& header);

  // A text added to the end message (a warning the user must see).
  void AddEndNote(const std::string& note);

  std::unique_ptr<CSettings> m_pSettings;

 private:
  HWND m_hProgress = nullptr;
  std::string m_strEndNote;
};

// The upload classes of the factory's table.
enum class EUploadClass {
  kNone,
  kUploadFC,
  kUpload69,
  kUpload69_BaudSwitch,
  kUpload69plus,
  kUpload72_cast,
  kUpload72_scans,
  kUploadV2,
  kUpload72plus,
  kUploadHoldfast,
};

// The table: the class for the settings (none: type 11) and the device
// (`fireLog`: the terminal talks to the firing controller).
EUploadClass UploadClassFor(const CSettings* settings, bool fireLog);
// What the user reads when there is no worker for the combination.
std::string NoUploadReason(const CSettings* settings, bool fireLog);

// A new worker for the settings and the device, owned by the caller; null
// with the reason in `refusal` when the combination has no upload or its
// class is not part of this build.
std::unique_ptr<CUpload> CreateUpload(const CSettings* settings, bool fireLog, std::string* refusal);

}  // namespace ptaf
