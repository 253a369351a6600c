#pragma once
// The XML upload of the TWL 69plus V2 behind the auto-fire module or the
// Sipper. The instrument's status gives its memory summary and device type;
// the DH reply its casts; its state replies (GetHD, GetSD, GetCD, GetCC and
// the event counters) are kept once in a temporary file of the terminals'
// own folder and copied into every data file. Each cast, cast range, scan
// range or the whole memory is fetched in "uploadData:" blocks, each checked
// against its CRC and byte counts before it is written: a bad block is asked
// again twice, then at half the size each time down to 32 bytes. Every data
// file (root TWLDataUploadFile) grows under its partial name and takes its
// own only when whole; only a whole one is converted to .hex.
#include <atomic>
#include <string>

#include "platform/os/StagedNames.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminals/autofire/UploadCTD.h"
#include "terminals/autofire/XMLParser.h"
#include "terminals/autofire/XMLSmartNodeForUpload.h"

namespace ptaf {

// The build date the data files name.
inline constexpr const char* kUploadBuildDate = "11-Sep-2013 15:42:25 GMT";
// The smallest block a bad block is halved to.
inline constexpr int kMinimumUploadBlockSize = 32;

class CUploadV2 : public CUploadCTD {
 public:
  // The results of one block.
  enum EBlockResult {
    kBlockFatal = 0,
    kBlockCrcMismatch = 1,
    kBlockAccepted = 2,
    kBlockUnreadable = 5,
    kBlockCountsDisagree = 7,
    kBlockNoReply = 8,
  };

  explicit CUploadV2(const CSettings* settings);
  ~CUploadV2() override;

  int InitializeUpload() override;
  // Bytes of the current range accepted, and those of the block in transfer;
  // the reply queue's length while the instrument state is read.
  int GetProgress() override;
  int GetErrorCount() override { return m_nCrcErrors.load(); }
  // Every received character also counts for the progress of the block in transfer.
  void OnRxChar(char c) override;

  // The milliseconds waited before each XML command at `baud`.
  static DWORD CommandPauseMs(int baud);
  // The path of the state file while an upload runs (empty otherwise).
  const std::string& StateFilePath() const { return m_strStatePath; }

 protected:
  EUploadOutcome RunUpload() override;

 private:
  int ReadStatus();
  int ReadCastHeaders();
  int UploadSelection();
  int WriteInstrumentState();
  int WriteEventCounters(TWTerminal::CPortalkArchive& archive);
  int UploadProfile(int cast, const std::string& path);
  int UploadScanRange(const std::string& path);
  int UploadDataRange(long long start, long long count, const std::string& path, int cast);
  int WriteInstrumentData(long long start, long long count, const std::string& path, int cast);
  int UploadBlocks(TWTerminal::CUploadDataFile& file, long long start, long long count);
  int UploadBlock(TWTerminal::CUploadDataFile& file, long long address, int count, int format);
  int Convert(const std::string& path, int cast);
  // An XML command after the command pause; the reply's element `name`.
  TWTerminal::CXMLElement* Request(const std::string& command, const char* name,
                                   CXMLSmartNodeForUpload* capture = nullptr);
  void SendEscape();
  void RemoveStateFile();
  // The block's end under the lock: its bytes counted when accepted, the capture node forgotten.
  int EndBlock(int result);

  CCommandProcessorParams m_params;
  CXMLParser m_parser;
  int m_nSampleLength = 0;
  long long m_nBytes = 0;
  int m_nSamples = 0;
  int m_nProfiles = 0;
  std::atomic<int> m_nCrcErrors{0};
  // Under progressLock.
  long long m_nBytesDone = 0;
  bool m_bBlockInProgress = false;
  bool m_bCountTheQueue = false;
  int m_nBlockCount = 0;
  int m_nCharsPerByte = 2;
  // Characters received since the block was asked (the reader thread counts
  // them, so the progress never reads a node the parser is filling).
  std::atomic<long long> m_nBlockChars{0};
  std::string m_strStatePath;
  tw::os::RemovedAtStopSignal m_stateRemoval;  // a stop signal takes the state file too
  std::string m_strDeviceType;
  int m_nConversionFamily = 0;
};

}  // namespace ptaf
