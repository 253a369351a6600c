#pragma once
// The TWL 69plus upload: the scan engine with "DD%d,%d", the CTD set to
// output format 0 (its memory as hexadecimal scans) for the upload and back
// to 4 at its end, and the serial number taken from its status.
#include <string>

#include "terminals/autofire/UploadCTD_scans.h"

namespace ptaf {

class CUpload69plus : public CUploadCTD_scans {
 public:
  using CUploadCTD_scans::CUploadCTD_scans;
  ~CUpload69plus() override { WaitForThread(); }
  int InitializeUpload() override { return 1; }
  std::string BuildUploadCommand(int first, int last) override;
  int BeforeDataUpload() override;
  // "outputformat=4", sent after a cancel too, so that the CTD is never left
  // in the upload's format for its next deployment.
  int AfterDataUpload() override;
};

}  // namespace ptaf
