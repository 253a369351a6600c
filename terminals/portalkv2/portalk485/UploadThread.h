#pragma once
// Portalk485's upload: a worker thread that reads the addressed
// instrument's state and memory into one uploaded data file through the
// controller's requests (each with "#" and the ID), asks the user for the
// options and the header on the controller's thread, and converts the file
// with the converter of the instrument's family. Every block is written by
// the data file's one writer, which keeps the file under its partial name
// until the upload is whole; an upload cut off says how much came.
// PortalkIM's upload is this one widened through the hooks below (its
// requests, wake-up, messages, headers and blocks).
#include <atomic>
#include <memory>
#include <string>

#include "platform/os/StagedNames.h"
#include "platform/utility/ThreadBase.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/PortalkArchive.h"
#include "terminal/link/UploadParameters.h"
#include "terminals/portalkv2/portalk485/UploadController.h"
#include "terminals/portalkv2/shell/HeaderFormSettings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {
class CTerminalProgressBar;
class CXMLElement;
}  // namespace TWTerminal

namespace PT485 {

// The least block the halving of the retries may reach.
inline constexpr int kMinimumBlockSize = 32;
// The TWL 66plus on RS-485: its stored headers go into the file, and it takes no upload type.
inline constexpr char kTwl66plusRs485[] = "TWL66plus-RS485";

// The instrument's state: each request and the element of its reply, in the file's order.
struct SStateRequest {
  const char* command;
  const char* element;
};
inline constexpr SStateRequest kStateRequests[] = {{"GetHD\r\n", "HardwareData"},
                                                   {"GetSD\r\n", "StatusData"},
                                                   {"GetCD\r\n", "ConfigurationData"},
                                                   {"GetCC\r\n", "CalibrationCoefficients"},
                                                   {"GetEC\r\n", "EventCounters"}};

// A command as the log names it: without its line end.
std::string WithoutLineEnd(std::string command);

// The upload options page's template (shared with Portalk232's).
void RegisterUploadTemplates();

class CUploadThread : public TWUtility::CThreadBase {
 public:
  CUploadThread(IUploadController& controller, TWTerminal::CUploadParameters* parameters);
  // Waits for the thread.
  ~CUploadThread() override;

  bool Succeeded() const { return m_bSucceeded; }
  // The text the run left in status pane 0.
  const std::string& GetFinalText() const { return m_strFinalText; }

 protected:
  // Keeps the run's first reason that a person can act on (a file that
  // cannot be written, an instrument that does not answer), told after
  // "Upload failed - see Diagnostics.".
  void NoteReason(const std::string& reason) {
    if (m_strReason.empty()) m_strReason = reason;
  }
  // The reason told: a line gone under the run before all else (what failed
  // after it failed for it).
  std::string ReasonOfFailure() const;
  DWORD ThreadFunction() override;

  // Block results.
  enum EBlock {
    kBlockWriteFailed = 0,
    kBlockCrc = 1,
    kBlockDone = 2,
    kBlockParse = 5,
    kBlockCount = 7,
    kBlockMissing = 8,
    kBlockGarbage = 9  // the reply ran past what its block can bring: the line chatters
  };

  // ---- The hooks of a line that differs from RS-485.
  // The text this program logs for one of the upload's messages (empty: none).
  virtual std::string Message(const char* text) const { return text; }
  // The comment at the data file's head and the program's element.
  virtual const char* WriterComment() const;
  virtual const char* ProgramElement() const;
  // Wakes the instrument before a request and between tries.
  virtual void WakeUp();
  virtual int WriteInstrumentState();
  virtual int ParseHardwareData(TWTerminal::CXMLElement* hardware);
  // A pressure sensor of a type the converters do not know: 1 when the upload goes on.
  virtual int OnUnknownPressureSensor(const std::string& kind);
  // The headers the instrument stores, into the data file before the user's header.
  virtual int WriteStoredHeaders(TWTerminal::CUploadDataFile& file);
  // The upload type before the blocks (binary or text, as the options say).
  virtual int SetUploadType();
  // The characters a block's reply may pause for (0: the parser's own limit).
  virtual int BlockSecondsBetweenChars() const { return 0; }
  // After a block's reply came; after a block request that could not be
  // sent, or whose reply was garbage: the line made ready for what follows.
  virtual void AfterBlockReply() {}
  virtual void RecoverFromFailedBlockSend();
  // The block size was halved after a third failure in a row.
  virtual void OnSmallerBlock() {}

  // The start of a run: the flags, the status, the command view, the header record.
  void BeginRun();
  // The state file of this run, made anew, opened into `archive`; 1 when open.
  int CreateStateFile(TWTerminal::CPortalkArchive& archive);
  // The state file could not be `what` ("written", "closed": a full disk):
  // `text` logged with the system's error, the file and why noted for the
  // window. 0, the state's result.
  int StateFileFailed(const std::string& text, const char* what);
  bool Cancelled() const;
  void Status(int pane, const std::string& text);
  // Logs the program's form of `text` (nothing when it has none).
  void Say(const char* text, int level = TWUtility::CDiagnostics::LOG_ERRORS) const;
  void Say(const std::string& text, int level = TWUtility::CDiagnostics::LOG_ERRORS) const { Say(text.c_str(), level); }
  // A request (code 205, waiting for its end): 1 when its reply was parsed.
  int Request(const std::string& command, const char* target, const char* element);
  bool ReadStatus();
  // The StatusData reply into the options record (device type, serial number, memory summary).
  void ParseStatus();
  int WriteInstrumentData(long long start, long long count, const std::string& path);
  int WriteHeadersXML(TWTerminal::CUploadDataFile& file);
  int AskForHeader(TWTerminal::CUploadDataFile& file);
  int UploadBlocks(TWTerminal::CUploadDataFile& file, long long start, long long count);
  int UploadDataBlock(TWTerminal::CUploadDataFile& file, long long address, int count);
  int Convert(const std::string& path);
  void ReportCut(const TWTerminal::CUploadDataFile& file, long long start, long long count);
  TWTerminal::CTerminalProgressBar* ProgressBar() const;
  // The end of a run, whatever it gave: the progress bar, the flags, the command view, the status panes, the
  // state file.
  void FinishRun(bool success);

  IUploadController& m_controller;
  TWTerminal::CUploadParameters* m_pParameters;
  std::unique_ptr<PT95::SUserHeaderInsert> m_pHeader;
  long long m_nTransferStart = 0;
  long long m_nTransferTotal = 0;
  int m_nHeaders = 0;
  std::string m_strStatePath;
  tw::os::RemovedAtStopSignal m_stateRemoval;  // a stop signal takes the state file too
  std::string m_strDeviceType;
  std::string m_strSerialNumber;
  int m_nConvertType = 0;
  std::string m_strFinalText;
  std::string m_strReason;
  std::atomic<bool> m_bSucceeded{false};
};

}  // namespace PT485
