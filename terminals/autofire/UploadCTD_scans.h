#pragma once
// The upload engine of the CTDs that give their memory as scan ranges of
// hexadecimal text (the TWL 69, the TWL 69plus, the TWL 72 by scans and the
// Holdfast): the sampler told, the CTD's status and cast headers, the
// user's choice, then for each file blocks of scans asked for, checked,
// asked for again when bad, and written to the .hex under its partial name,
// which it leaves for its own only when every block came. The models supply
// their command and their set-up.
//
// A block that fails its check three times is written as it came on the
// third try, and always counts as a transfer error: the user is warned at
// the end whatever else happened.
#include <string>

#include "terminals/autofire/UploadCTD.h"

namespace ptaf {

// The text the user reads when blocks were written with errors.
inline constexpr const char* kTransferErrorsWarning =
    "Data transfer errors have been detected. File may contain scans with invalid data. See help file for "
    "suggestions.";

// The progress of the scan family: of `chars` characters received, those of
// the scans without their line ends (`charsPerScan` characters and CR LF a
// scan), truncated; 0 for a count below 0.
int ScanProgress(long long chars, int charsPerScan);
// A command without its line end and trailing blanks.
std::string WithoutTrailingBlanks(std::string text);

class CUploadCTD_scans : public CUploadCTD {
 public:
  explicit CUploadCTD_scans(const CSettings* settings) : CUploadCTD(settings) {}

  int GetProgress() override;
  int GetErrorCount() override;

  // One data file of scans first to last with its cast text: 1 when it is whole under its name.
  virtual int UploadRange(const std::string& path, int first, int last, const std::string& castText);
  // The block's command sent and its data left in the reply queue.
  virtual bool RequestBlock(int first, int last);
  virtual int WakeUp();
  // The model's command for the block, CR LF included.
  virtual std::string BuildUploadCommand(int first, int last) = 0;
  // The model's step before the first file (0 ends the upload) and at the end.
  virtual int BeforeDataUpload() = 0;
  virtual int AfterDataUpload() = 0;
  // The echoed command and the ends that are not data removed from the
  // reply queue: true when more than 8 characters remain.
  virtual bool StripEcho(const std::string& command);

  // The block in the reply queue checked against the range.
  bool ValidateBlock(int first, int last, bool lastTry);
  // The hexadecimal characters of a scan, from the block: false when they
  // cannot be told.
  bool FindScanLength();
  // The block written to the data file, but 'S' and '>'.
  bool WriteBlock();
  // Up to three tries of a block; false when none came or it could not be written.
  bool UploadBlockWithRetries(int first, int last);
  // The reply queue trimmed to its data (digits and A to F at both ends) and
  // CR LF: true when more than 8 characters remain.
  bool TrimReply();

  // The scans a block asks for: the settings' block size, within what the
  // reply queue holds of a block.
  int BlockScans() const;

  int charsPerScan = 40;
  int charsDone = 0;
  bool blockPending = false;
  int commandLength = 0;
  int scanLength = 0;
  int errorCount = 0;

 protected:
  EUploadOutcome RunUpload() override;
  // The scan ranges of the selection, each into its file.
  EUploadOutcome UploadSelection();
  // The reply queue as text, and replaced by `text`.
  std::string ReplyText();
  void ReplaceReply(const std::string& text);

 private:
  // Whether the last ValidateBlock found the block as asked for.
  bool m_bBlockSound = false;
  int m_nBlockErrors = 0;
};

}  // namespace ptaf
