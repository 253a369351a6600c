#pragma once
// The TWL 72plus file upload: the instrument keeps its casts as files. The
// upload lists them ("GetFiles"), lets the user choose files and where they
// go in the TWL 72plus upload dialog, and copies every chosen file block by
// block ("SetFile", then "UploadData=offset,count", each block a CDATA
// section with its byte count and CRC). A block is written only once its
// CRC and its byte count are right; the first block that is not ends the
// upload, and the file stays under its partial name. An XML file can get
// the user's header inserted right after its root start tag.
#include <atomic>
#include <string>

#include "terminals/autofire/UploadCTD.h"
#include "terminals/autofire/XMLParser.h"
#include "terminals/autofire/XMLSmartNodeForUpload.h"
#include "terminals/autofire/upload72plus/Upload72plusDialog.h"
#include "terminals/autofire/upload72plus/Upload72plusFiles.h"

namespace ptaf {

class CUpload72plus : public CUploadCTD {
 public:
  // The statuses of one block.
  enum EBlockStatus {
    kBlockWriteFailed = 0,  // the CRC missing, or the file not written
    kBlockCrcMismatch = 1,
    kBlockWritten = 2,
    kBlockIncomplete = 4,   // no CDATA section, or its count wrong
    kBlockNoReply = 8,      // no reply, or no envelope in it
    kBlockCancelled = 9,
  };

  explicit CUpload72plus(const CSettings* settings);
  ~CUpload72plus() override;

  // The reply processor on this upload's parser: 0 after telling the user.
  int InitializeUpload() override;
  // Bytes of the current file: those written, and those of the block in transfer.
  int GetProgress() override;
  int GetErrorCount() override { return m_nCrcErrors.load(); }
  // Every received character also counts for the progress of the block in transfer.
  void OnRxChar(char c) override;

  // The milliseconds waited before each command at `baud`.
  static DWORD CommandPauseMs(int baud);

 protected:
  EUploadOutcome RunUpload() override;

 private:
  int GetFilesAndUpload();
  int Upload72File(PT95::SFileData& file);
  bool SelectFile(int index);
  // One block of `count` bytes from `offset` into the output.
  int UploadDataBlock(int offset, int count, int kind, int& bytesSent);
  // The block's bytes into the output, the user's header inserted into the
  // first block of an XML file.
  int WriteBlock(const CXMLCDataUpload72plus& block, int offset, int bytesSent, int kind);
  void Pause() const;
  void ForgetBlock(bool written);

  CCommandProcessorParams m_params;
  CXMLParser m_parser;
  // Under progressLock: the bytes done, the block pending and its count.
  int m_nBytesDone = 0;
  std::atomic<int> m_nCrcErrors{0};
  bool m_bBlockPending = false;
  int m_nBlockCount = 0;
  // Characters received since the block was asked (the reader thread counts
  // them, so the progress never reads a receiver the parser is filling).
  std::atomic<long long> m_nBlockChars{0};
  int m_nTotalBytes = 0;
  PT95::SUpload72plusDialogData m_dialog;
  std::string m_strUserHeader;
};

}  // namespace ptaf
