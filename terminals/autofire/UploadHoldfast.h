#pragma once
// The Holdfast upload: the scan engine over the memory that the Holdfast
// keeps of the TWL 2plus cabled to it, asked for with "DD:%d,%d". The
// Holdfast is the line's only listener, so there is no sampler to tell.
#include <string>

#include "terminals/autofire/UploadCTD_scans.h"

namespace ptaf {

class CUploadHoldfast : public CUploadCTD_scans {
 public:
  using CUploadCTD_scans::CUploadCTD_scans;
  ~CUploadHoldfast() override { WaitForThread(); }
  // The configuration file's serial numbers; a scan line of twice the scan's
  // bytes and CR LF.
  int InitializeUpload() override;
  bool SignalSampler(bool /*starting*/) override { return true; }
  std::string BuildUploadCommand(int first, int last) override;
  int BeforeDataUpload() override { return 1; }
  int AfterDataUpload() override { return 1; }
};

}  // namespace ptaf
