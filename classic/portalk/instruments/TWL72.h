#pragma once
// The TWL 72 profiling CTD: its status names the casts "ncasts" in any mode
// and no mode at all; a scan range is uploaded in blocks "dd<first>,<last>"
// at the line's own rate, a cast as one stream at the upload rate: the
// command is the rate's two-letter code and the cast number ("de6"), every
// later command of that cast the single character DC1 (17), which resumes
// the stream after the program halted it. A cast upload is never asked again.
#include "classic/portalk/instruments/TWL69.h"

namespace portalk {

class TWL72 : public TWL69 {
 public:
  explicit TWL72(IPortalkHost& host);

  void UploadBaud(int32_t baud) override;
  void Retry(bool value) override;
  bool Retry() const override { return retry_; }
  int32_t ConnectWait() const override { return 1000; }
  void Reset() override;
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  std::vector<int32_t> UploadBauds() const override;
  std::string RefuseUploadRate(int16_t code, int32_t baud) const override;
  int16_t ParseStatus(std::string& text) override;
  // It reads the count of its samples, numbered from 0, into Scans().
  int32_t LastScan() const override { return Scans() - 1; }
  int32_t OldBaud() const override { return 4800; }
  int16_t HelpFileBaseContext() const override { return 3001; }

  // The mark of a cast stream under way, in place of the cast number.
  static constexpr int32_t kStreaming = 999;

 protected:
  CCastList::SHeaderForm HeaderForm() const override { return {"cast", "smpls", true}; }
  bool CodeInBlocks() const override { return false; }

 private:
  int16_t lastUploadType_ = 0;
  std::string lastCommand_;
};

}  // namespace portalk
