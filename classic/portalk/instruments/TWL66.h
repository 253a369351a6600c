#pragma once
// The TWL 66 moored profiling CTD: the status read after its labels
// ("SERIAL NO. ", "mode = ", "samples = ", "logdata = "), one header line a
// cast ("hdr"), scan ranges uploaded in blocks "dd<code><first>,<last>" with
// the upload rate's code from firmware 4 on, when the port switches to that
// rate. Over RS-485 or an inductive modem its status and block commands
// carry the instrument's address.
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/instruments/BlockPlan.h"
#include "classic/portalk/instruments/CastList.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

class TWL66 : public CTypedInstrument {
 public:
  explicit TWL66(IPortalkHost& host);

  int32_t UploadBaud() const override { return uploadBaud_; }
  void UploadBaud(int32_t baud) override;
  int16_t ScansToSkip() const override { return 0; }
  void ScansToSkip(int16_t) override {}
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override;
  int16_t BlockSize() const override { return blockSize_; }
  void BlockSize(int16_t value) override;
  bool Retry() const override { return retry_; }
  void Retry(bool value) override { retry_ = value; }

  int32_t BlocksRemaining() const override { return plan_.BlocksRemaining(); }
  int32_t ConnectWait() const override { return 500; }
  void Reset() override;
  std::string InitString() const override { return "il"; }
  std::string Header(int32_t castnum) const override { return castList_.Entry(castnum).CastLine; }
  int16_t nochars() const override { return nochars_; }
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  std::vector<int32_t> UploadBauds() const override;
  std::string RefuseUploadRate(int16_t code, int32_t baud) const override;
  std::string Log() const override { return log_; }
  int16_t ParseCastHeaders(std::string& text) override { return castList_.Parse(text, kHeaderForm); }
  int16_t ParseShortHeader(int32_t) override { return 0; }
  int16_t ParseStatus(std::string& text) override;
  int16_t ParseShortStatus() override { return -9; }
  int16_t CastEnd() const override { return 1; }
  int32_t Scans() const override { return scans_; }
  std::string SerialNum() const override { return serialNum_; }
  bool SwitchBaud() const override { return switchBaud_; }
  int16_t CharWait() const override { return 20; }
  bool HasHeaders() const override { return true; }
  int32_t OldBaud() const override { return 9600; }
  int16_t HelpFileBaseContext() const override { return 1001; }
  std::vector<int32_t> ValidBauds() const override { return validBauds_; }
  bool IModem() const override { return iModem_; }
  void IModem(bool value) override;
  bool RS485() const override { return rs485_; }
  void RS485(bool value) override;
  std::string StatusString() const override;
  bool UploadRange(int32_t& first, int32_t& last) const override;

  const CCastList& CastList() const { return castList_; }
  const std::string& BaudCode() const { return baudCode_; }

  // The header lines of the TWL 66 and TWL 71: "hdr N mm/dd ... samples A to B".
  static constexpr CCastList::SHeaderForm kHeaderForm{"hdr", "samples", true};

 private:
  bool CodeInBlocks() const;
  bool RatesCoded() const;

  std::string serialNum_, log_;
  int32_t scans_ = 0;
  CCastList castList_;
  CBlockPlan plan_;
  int32_t uploadBaud_ = 0;
  std::string baudCode_ = "4";
  bool switchBaud_ = false;
  int16_t halfDuplexId_ = -9;
  int16_t blockSize_ = 500;
  bool retry_ = false;
  int16_t nochars_ = 6;
  bool iModem_ = false, rs485_ = false;
  std::vector<int32_t> validBauds_{600, 1200, 9600};
  std::string lastCommand_;
};

// "#NN" + command behind an inductive modem, "@@#NN" + command on RS-485, the
// command alone otherwise; NN at least two digits, a negative one keeping its
// sign (-9 gives "-09").
std::string AddressedCommand(bool iModem, bool rs485, int16_t id, const std::string& command);

}  // namespace portalk
