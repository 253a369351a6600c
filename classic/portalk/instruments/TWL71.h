#pragma once
// The TWL 71 thermosalinograph: the status read after its labels, one
// header line a cast ("hdr"), and the short status "*ds" read as comma fields
// when the program connects and before an upload; a short status of seven
// fields or more switches the log initialisation from "ir" to "il". Scan
// ranges are uploaded in blocks "dd<first>,<last>", never addressed.
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/instruments/BlockPlan.h"
#include "classic/portalk/instruments/CastList.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

class TWL71 : public CTypedInstrument {
 public:
  explicit TWL71(IPortalkHost& host);

  int16_t ScansToSkip() const override { return 0; }
  void ScansToSkip(int16_t) override {}
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override { halfDuplexId_ = value; }
  int16_t BlockSize() const override { return blockSize_; }
  void BlockSize(int16_t value) override;
  bool Retry() const override { return retry_; }
  void Retry(bool value) override { retry_ = value; }

  int32_t BlocksRemaining() const override { return plan_.BlocksRemaining(); }
  int32_t ConnectWait() const override { return 500; }
  void Reset() override;
  std::string InitString() const override { return initString_; }
  std::string Header(int32_t castnum) const override { return castList_.Entry(castnum).CastLine; }
  int16_t nochars() const override { return nochars_; }
  std::string ShortStatus() const override { return "*ds"; }
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  std::string Log() const override { return log_; }
  int16_t ParseCastHeaders(std::string& text) override;
  int16_t ParseShortHeader(int32_t) override { return 0; }
  int16_t ParseStatus(std::string& text) override;
  int16_t ParseShortStatus() override;
  int16_t CastEnd() const override { return 1; }
  int32_t Scans() const override { return scans_; }
  std::string SerialNum() const override { return serialNum_; }
  int16_t CharWait() const override { return 20; }
  bool HasHeaders() const override { return true; }
  int32_t OldBaud() const override { return 9600; }
  int16_t HelpFileBaseContext() const override { return 2501; }
  std::vector<int32_t> ValidBauds() const override { return {600, 1200, 2400, 4800, 9600, 19200, 38400}; }
  bool RS485() const override { return rs485_; }
  void RS485(bool value) override { rs485_ = value; }
  std::string StatusString() const override { return "ds"; }
  bool UploadRange(int32_t& first, int32_t& last) const override;

  const CCastList& CastList() const { return castList_; }

 private:
  std::string serialNum_, log_;
  std::string initString_ = "ir";
  int32_t scans_ = 0;
  CCastList castList_;
  CBlockPlan plan_;
  int16_t halfDuplexId_ = -9;
  int16_t blockSize_ = 500;
  bool retry_ = false;
  int16_t nochars_ = 5;
  bool rs485_ = false;
};

}  // namespace portalk
