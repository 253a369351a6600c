#pragma once
// Portalk232's upload: a worker thread that reads the connected
// instrument's state and memory into uploaded data files (one for the whole
// memory, or one a cast) through the controller's requests, asks the user
// for the options and the header on the controller's thread, and converts
// each file with the converter of the instrument's family. Every block is
// written by the data file's one writer, which keeps the file under its
// partial name until the upload is whole.
#include <atomic>
#include <memory>
#include <string>

#include "platform/os/StagedNames.h"
#include "platform/config/SensorKinds.h"
#include "platform/utility/ThreadBase.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/CommandProcessorParams.h"
#include "terminal/link/PortalkArchive.h"
#include "terminal/link/UploadParameters.h"
#include "terminals/portalkv2/portalk232/Upload72plusSheet.h"
#include "terminals/portalkv2/shell/HeaderFormSettings.h"

namespace TWTerminal {
class CXMLElement;
}

namespace PT95 {

class CAlgorithm;

// The least block the halving of the retries may reach.
inline constexpr int kMinimumBlockSize = 32;

// The conversion of a whole uploaded data file by the family of its device
// type, as the upload thread runs it (the options' oxygen sensor and
// hysteresis switch for a payload CTD); non-zero on success. A device type
// the converters do not know is left unconverted with a warning line.
int ConvertUploadedFile(const std::string& path, const std::string& deviceType,
                        const TWTerminal::CUploadParameters& parameters, CAlgorithm* controller);

class CUploadThread : public TWUtility::CThreadBase {
 public:
  CUploadThread(CAlgorithm& controller, TWTerminal::CUploadParameters* parameters,
                TWTerminal::CCommandProcessorParams* commandParameters);
  // Waits for the thread.
  ~CUploadThread() override;

  // Set before the start when the controller knows the instrument is a TWL 72plus.
  void SetTWL72plus(int on) { m_bTWL72plus = on; }
  // Whether the last run ended with a whole upload.
  bool Succeeded() const { return m_bSucceeded; }
  // The text the run left in status pane 0.
  const std::string& GetFinalText() const { return m_strFinalText; }

 protected:
  DWORD ThreadFunction() override;

 private:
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

  bool Cancelled() const;
  void Status(int pane, const std::string& text);
  // A request of the table (code 205, waiting for its end): 1 when answered.
  int Request(const std::string& command, const char* target, const char* element);
  TWTerminal::CXMLElement* ReplyElement(const char* name);
  void TakeDeviceType(TWTerminal::CXMLElement* element, bool log);
  int ReadMemorySummary(TWTerminal::CXMLElement* status);
  int ReadOxygenSensor();
  int ParseHardwareData(TWTerminal::CXMLElement* hardware);

  // The upload of the user's choice; true when every file of it was uploaded (and converted).
  bool RunSelection();
  // The TWL 72plus's road: its files, chosen in a tree (GetFiles).
  bool UploadTwl72plusFiles();
  int Upload72File(SFileData& file);
  // One block of the selected file into `archive`; 2 when written, else the
  // Part's codes (0 write or CRC missing, 1 CRC, 4 no data, 8 no reply).
  int UploadData72Block(TWTerminal::CPortalkArchive& archive, long long offset, int count, int kind, int& bytesSent);
  // The folders of `path` below the chosen destination folder, made where
  // missing; nothing is made outside it.
  int CreateFolders(const std::string& path);
  int WriteInstrumentState();
  int WriteStateElement(int row, TWTerminal::CPortalkArchive& archive);
  int WriteEventCounters(TWTerminal::CPortalkArchive& archive);
  int WriteInstrumentData(long long start, long long count, const std::string& path, int profile);
  int WriteHeaders(TWTerminal::CUploadDataFile& file, int profile);
  int UploadAllHeaders(TWTerminal::CUploadDataFile& file, int profile);
  int UploadTextHeaders(TWTerminal::CUploadDataFile& file);
  int AskForHeader(TWTerminal::CUploadDataFile& file);
  int UploadBlocks(TWTerminal::CUploadDataFile& file, long long start, long long count);
  int UploadDataBlock(TWTerminal::CUploadDataFile& file, long long address, int count);
  int Convert(const std::string& path);
  int UploadProfile(int profile, const std::string& path);
  int UploadScanRange();
  int SetInstrumentBaudRate(int baud);
  int SendEscape();
  int StopTwl95();
  // A cut upload: how much came and where the first missing byte is, in
  // the log and as the run's final text.
  void ReportCut(const TWTerminal::CUploadDataFile& file, long long start, long long count);

  CAlgorithm& m_controller;
  TWTerminal::CUploadParameters* m_pParameters;
  TWTerminal::CCommandProcessorParams* m_pCommandParameters;
  std::unique_ptr<SUserHeaderInsert> m_pHeader;
  std::unique_ptr<COxTWL_F_Sensor> m_pOxygenSensor;
  S72plusUploadOptions m_72plusOptions;
  int m_bTWL95 = 0;
  std::atomic<int> m_bTWL72plus{0};
  long long m_nTransferStart = 0;
  long long m_nTransferTotal = 0;
  std::string m_strStatePath;
  tw::os::RemovedAtStopSignal m_stateRemoval;  // a stop signal takes the state file too
  std::string m_strDeviceType;
  std::string m_strSerialNumber;
  std::string m_strFirmwareVersion;
  int m_nConvertType = 0;
  int m_nStartingBaud = 0;
  std::string m_strFinalText;
  // Why the line was given up (a chattering instrument), for the final text.
  std::string m_strLineFault;
  // Why the run failed, told after "Upload failed - see Diagnostics.": the
  // first failure of the run that a person can act on (a file that cannot
  // be written, an instrument that does not answer).
  std::string m_strReason;
  void NoteReason(const std::string& reason) {
    if (m_strReason.empty()) m_strReason = reason;
  }
  // The reason told: a line gone under the run before all else (what failed
  // after it failed for it).
  std::string ReasonOfFailure() const;
  std::atomic<bool> m_bSucceeded{false};
};

}  // namespace PT95
