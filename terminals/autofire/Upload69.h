#pragma once
// The TWL 69 uploads: the scan engine with "DD", carrying the upload baud
// rate's digit before the first scan when the CTD's firmware takes one.
// CUpload69 asks at the line's rate; CUpload69_BaudSwitch, for an upload
// rate other than the deployment's, follows the CTD to the upload rate for
// each block and back. A rate the CTD has no digit for is refused before
// the upload starts, and the line is switched only for a command that
// carries the digit (a CTD that gets none answers at its own rate).
#include <string>

#include "terminals/autofire/UploadCTD_scans.h"

namespace ptaf {

// The TWL 69's digit of a baud rate (600 1, 1200 2, 9600 3, 19200 4, 38400 5,
// 4800 6); 0 for a rate it has none for.
int BaudRateCode(int baud);

class CUpload69 : public CUploadCTD_scans {
 public:
  explicit CUpload69(const CSettings* settings);
  ~CUpload69() override { WaitForThread(); }
  // The configuration file (a TWL 69's, with both serial numbers) and the
  // rates: 0 after a box that says what is wrong.
  int InitializeUpload() override;
  std::string BuildUploadCommand(int first, int last) override;
  int BeforeDataUpload() override { return 1; }
  int AfterDataUpload() override { return 1; }
  // The echo is as long as the command: that many characters go from the front.
  bool StripEcho(const std::string& command) override;

  int baudRate = 0;
  int uploadBaudRate = 0;
  int baudCode = 0;
  int uploadBaudCode = 0;
  bool baudDigit = false;
};

class CUpload69_BaudSwitch : public CUpload69 {
 public:
  explicit CUpload69_BaudSwitch(const CSettings* settings);
  ~CUpload69_BaudSwitch() override { WaitForThread(); }
  bool RequestBlock(int first, int last) override;

 private:
  bool ReceiveBlockAtUploadRate();
};

}  // namespace ptaf
