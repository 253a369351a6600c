#pragma once
// The memory upload: the preparation (status, headers, coefficients, the
// range), one file per upload or per cast with its header lines, and the
// state machine that asks the instrument for one block after another, lets
// each block pile up in the port's receive buffer while the terminal's upload
// watch waits for its end, reads and checks it and writes it to the file.
//
// States of UploadTask: 0 a file starts, 1 a block ended, 2 the receive buffer
// passed its threshold and the instrument was halted with XOFF, 3 cancel.
//
// Beyond the old program: a halted block goes on with XON and is judged
// whole when it ends (no scan is lost at the halt); a block with fewer scans
// than planned, or more, is asked again and then ends the upload as
// interrupted; every accepted block is on disk before the next is asked for;
// an interrupted upload says after which scan it stopped, the file and the
// scans still to fetch.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/upload/TextBlockReader.h"
#include "platform/utility/CastviewArchive.h"

namespace portalk {

class frmMDI;

class CUploadEngine {
 public:
  explicit CUploadEngine(frmMDI& main);

  // The "Upload Data..." command.
  void Start();
  void UploadTask(int state);

  // The preparation and the file (16.204's procedures).
  void PrepareUpload(int32_t& first, int32_t& last);
  bool OpenUploadFile(bool firstFile);
  std::string HeaderLines() const;

  // The upload's state, for the progress window and the tests.
  int16_t UploadType() const { return uploadType_; }
  int32_t UploadStart() const { return uploadStart_; }
  int32_t UploadEnd() const { return uploadEnd_; }
  int32_t CurrentCast() const { return currentCast_; }
  bool FilePerCast() const { return filePerCast_; }
  const std::string& UploadFileName() const { return uploadFileName_; }
  int32_t ScansDone() const { return scansDone_; }
  int32_t Errors() const { return errors_; }
  int32_t BlocksWrittenWithErrors() const { return writtenWithErrors_; }
  // The files written by the last upload, in order.
  const std::vector<std::string>& Files() const { return files_; }

  // The six numbers of the reply to "*db": two whole numbers, four reals.
  struct SBinaryParameters {
    int16_t interval = 0, format = 0;
    std::array<double, 4> coefficients{};
  };
  const SBinaryParameters& BinaryParameters() const { return binary_; }

 private:
  void SendUploadCommand();
  void SetNormalPort();
  // The waiting bytes of the block read into the block's reader.
  void ReadWaiting();
  // A binary block turned into text; its length, negative for a bad check sum.
  int32_t ProcessBinary(std::string& text);
  void FinishBlock();
  // Writes an accepted block; false (the upload ended) when the file refused it.
  bool WriteBlock(const std::string& text, int32_t scans);
  void FileComplete();
  // The end of an upload (the common end): toolbar, progress, a carriage return.
  void End();
  // Stopped before its end: the file keeps its accepted blocks, the user told why.
  void Interrupt(const std::string& reason);
  void CloseFile();
  // The upload file cut back to `size` bytes (after a write that failed).
  void CutFileTo(uint64_t size);
  bool Binary() const;
  std::string TypeName() const;

  frmMDI& main_;
  int16_t uploadType_ = 0;
  int32_t uploadStart_ = 0, uploadEnd_ = 0, currentCast_ = 0;
  bool filePerCast_ = false, firstUploadFile_ = false;
  std::string uploadFileName_, uploadBaseName_;
  TWUtility::CCastviewArchive file_;
  uint64_t fileBytes_ = 0;  // the header and the accepted blocks
  int32_t totalScans_ = 0, blockScans_ = 0, scansDone_ = 0;
  int32_t errors_ = 0, retries_ = 0, writtenWithErrors_ = 0;
  // The range of the file under way, in the instrument's scans (for messages).
  int32_t rangeFirst_ = 0, rangeLast_ = 0, lastScanWritten_ = 0;
  bool rangeKnown_ = false;
  CTextBlockReader reader_;
  std::string binaryBytes_;
  SBinaryParameters binary_;
  std::vector<std::string> files_;
  // The answers of the header form and its comment lines.
  std::array<std::string, 12> answers_{};
  std::vector<std::string> comments_;
};

}  // namespace portalk
