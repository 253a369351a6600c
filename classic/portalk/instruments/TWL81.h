#pragma once
// The TWL 81 moored CTD recorder: its status gives the sample number, the
// log state and whether sound velocity and salinity are output, which sets
// the block size; its calibration coefficients come with "dc". Scan ranges
// are uploaded in blocks "dd<first>,<last>" ("#NN" in front when addressed),
// each block after the first beginning with three lines of the block before
// that the upload drops. No cast headers, no log initialisation.
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/instruments/BlockPlan.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

class TWL81 : public CTypedInstrument {
 public:
  explicit TWL81(IPortalkHost& host);

  int16_t ScansToSkip() const override { return scansToSkip_; }
  void ScansToSkip(int16_t value) override { scansToSkip_ = value; }
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override;
  int16_t BlockSize() const override { return blockSize_; }
  void BlockSize(int16_t value) override;
  bool Retry() const override { return retry_; }
  void Retry(bool value) override { retry_ = value; }

  int32_t BlocksRemaining() const override { return plan_.BlocksRemaining(); }
  int32_t ConnectWait() const override { return 1000; }
  std::string CoeffString() const override { return "dc"; }
  void Reset() override;
  std::string Header(int32_t castnum) const override;
  int16_t nochars() const override { return nochars_; }
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  int16_t ParseCastHeaders(std::string&) override { return 0; }
  int16_t ParseShortHeader(int32_t) override { return 0; }
  int16_t ParseStatus(std::string& text) override;
  int16_t ParseShortStatus() override { return -9; }
  int16_t CastEnd() const override { return 1; }
  int32_t Scans() const override { return scans_; }
  std::string SerialNum() const override { return serialNum_; }
  int16_t CharWait() const override { return 20; }
  bool HasCoeff() const override { return true; }
  int32_t OldBaud() const override { return 9600; }
  int16_t HelpFileBaseContext() const override { return 4001; }
  std::vector<int32_t> ValidBauds() const override { return validBauds_; }
  bool IModem() const override { return iModem_; }
  void IModem(bool value) override;
  bool RS485() const override { return rs485_; }
  void RS485(bool value) override;
  std::string StatusString() const override;
  bool UploadRange(int32_t& first, int32_t& last) const override;

 private:
  std::string serialNum_;
  int32_t scans_ = 0;
  CBlockPlan plan_;
  int16_t scansToSkip_ = 0;
  int16_t halfDuplexId_ = -9;
  int16_t blockSize_ = 250;
  bool retry_ = false;
  int16_t nochars_ = 3;
  bool iModem_ = false, rs485_ = false;
  std::vector<int32_t> validBauds_{600, 1200, 2400, 4800, 9600, 19200, 38400};
  std::string lastCommand_;
};

}  // namespace portalk
