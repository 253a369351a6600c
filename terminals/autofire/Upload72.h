#pragma once
// The TWL 72 uploads. By scans ("dd%d,%d" blocks of the scan engine), or,
// with firmware 3.0 or later and an upload by cast, each cast streamed whole
// at the upload rate ("da", "db", "dc" or "de" and its number) into its own
// file, the CTD held with XOFF whenever what came is written out and let go
// on with XON. A cast that stops coming before the prompt keeps what came
// under its partial name, the upload fails, and the user is told which.
#include <string>

#include "terminals/autofire/UploadCTD_scans.h"

namespace ptaf {

// The cast command's prefix of an upload baud rate: "dc" 600, "db" 9600,
// "de" 19200, "da" 38400; null for any other.
const char* CastCommandPrefix(int uploadBaudRate);

class CUpload72_scans : public CUploadCTD_scans {
 public:
  using CUploadCTD_scans::CUploadCTD_scans;
  ~CUpload72_scans() override { WaitForThread(); }
  int InitializeUpload() override;
  std::string BuildUploadCommand(int first, int last) override;
  int BeforeDataUpload() override { return 1; }
  int AfterDataUpload() override { return 1; }
};

class CUpload72_cast : public CUploadCTD {
 public:
  using CUploadCTD::CUploadCTD;
  ~CUpload72_cast() override { WaitForThread(); }
  int InitializeUpload() override;
  // What came of the cast, written or waiting.
  int GetProgress() override;

  std::string BuildCastCommand(int cast) const;
  // One cast into its file: 1 when it came whole and the file has its name.
  int UploadCast(const std::string& path, const SCastHeader& cast);
  // The reply queue moved into the data file, but 'S', '>' and 'Y', with the
  // CTD held meanwhile (`holdCtd`; not after its prompt, when it has gone
  // back to its own rate and an XOFF at the upload rate would reach it
  // garbled): false when the file refused it.
  bool FlushReplyToFile(bool holdCtd = true);

  const char* commandPrefix = "da";
  int charsPerScan = 18;
  bool blockPending = false;
  int charsDone = 0;

 protected:
  EUploadOutcome RunUpload() override;

 private:
  // The cast's data streamed into the file until the prompt: true when it came.
  bool StreamCast();
};

}  // namespace ptaf
