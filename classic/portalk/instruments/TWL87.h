#pragma once
// The instruments of the classic terminal that record no casts and, but for
// the TWL 78, upload nothing from it: the TWL 87 thermosalinograph (its
// block upload complete, its menu entry and button off), the TWL 78
// reference thermometer (uploads by scan range), the TWL 82 reference
// thermometer and the TWL 86 inductive modem (addressed "!NN", no status
// read). All their header members answer nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/instruments/BlockPlan.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

// What the four share: no casts, no short status, "dc" for coefficients.
class CUncastInstrument : public CTypedInstrument {
 public:
  int16_t ScansToSkip() const override { return scansToSkip_; }
  void ScansToSkip(int16_t value) override { scansToSkip_ = value; }
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  // The model's: an ID from 1 to 99 takes 10 idle ticks and blocks of 200.
  void HalfDuplexID(int16_t value) override;
  int16_t BlockSize() const override { return blockSize_; }
  void BlockSize(int16_t value) override;
  bool Retry() const override { return retry_; }
  void Retry(bool value) override { retry_ = value; }

  int32_t BlocksRemaining() const override { return plan_.BlocksRemaining(); }
  int32_t ConnectWait() const override { return 500; }
  std::string CoeffString() const override { return "dc"; }
  void Reset() override;
  std::string Header(int32_t castnum) const override;
  int16_t nochars() const override { return nochars_; }
  int32_t UpLoadCommand(int16_t, std::string& command) override {
    command.clear();
    return 0;
  }
  int32_t UpLoadInit(int16_t, int32_t, int32_t) override { return -9; }
  int16_t ParseCastHeaders(std::string&) override { return 0; }
  int16_t ParseShortHeader(int32_t) override { return 0; }
  int16_t ParseShortStatus() override { return -9; }
  int32_t Scans() const override { return scans_; }
  std::string SerialNum() const override { return serialNum_; }
  int16_t CharWait() const override { return 20; }
  bool HasCoeff() const override { return true; }
  int32_t OldBaud() const override { return 9600; }
  std::vector<int32_t> ValidBauds() const override { return validBauds_; }
  bool UploadRange(int32_t& first, int32_t& last) const override;

 protected:
  CUncastInstrument(int number, IPortalkHost& host, std::vector<int32_t> bauds, int16_t blockSize);
  // The status's version ("V " to a blank), serial number ("SERIAL NO. " to
  // a blank) and "samplenumber = " less one; the mode one space before or
  // after the count.
  void ReadVersion(const std::string& text);
  void ReadSerialNumber(const std::string& text);
  void ReadSampleNumber(const std::string& text);
  // The model's set-up of a scan range (-99 for the uploads by cast) and
  // its block, `skipLater` lines skipped of each block after the first,
  // `prefixed` with "#NN" for an ID from 1 to 99.
  int32_t PlanRange(int16_t code, int32_t first, int32_t last);
  int32_t NextBlock(std::string& command, int16_t skipLater, bool prefixed);

  CBlockPlan plan_;
  std::string serialNum_, lastCommand_;
  int32_t scans_ = 0;
  int16_t halfDuplexId_ = -9;
  int16_t scansToSkip_ = 0;
  int16_t blockSize_;
  const int16_t defaultBlockSize_;
  int16_t nochars_ = 3;
  bool retry_ = false;
  std::vector<int32_t> validBauds_;
};

class TWL87 : public CUncastInstrument {
 public:
  explicit TWL87(IPortalkHost& host);
  int16_t HelpFileBaseContext() const override { return 5001; }
  int16_t ParseStatus(std::string& text) override;
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  bool RS485() const override { return rs485_; }
  void RS485(bool value) override { rs485_ = value; }
  std::string StatusString() const override { return "ds"; }

 private:
  bool rs485_ = false;
};

class TWL78 : public CUncastInstrument {
 public:
  explicit TWL78(IPortalkHost& host);
  void HalfDuplexID(int16_t) override {}
  int16_t HelpFileBaseContext() const override { return 3501; }
  int32_t OldBaud() const override { return 300; }
  int16_t CastEnd() const override { return 1; }
  void Reset() override;
  int16_t ParseStatus(std::string& text) override;
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  std::string StatusString() const override { return "ds"; }
  // It reads the count of its samples, numbered from 0, into Scans().
  int32_t LastScan() const override { return Scans() - 1; }
};

class TWL82 : public CUncastInstrument {
 public:
  explicit TWL82(IPortalkHost& host);
  void HalfDuplexID(int16_t value) override { halfDuplexId_ = value; }
  int16_t CharWait() const override { return 0; }
  int16_t HelpFileBaseContext() const override { return 4501; }
  int16_t ParseStatus(std::string& text) override;
  bool RS485() const override { return rs485_; }
  void RS485(bool value) override { rs485_ = value; }
  std::string StatusString() const override { return "ds"; }

 private:
  bool rs485_ = false;
};

class TWL86 : public CUncastInstrument {
 public:
  explicit TWL86(IPortalkHost& host);
  int16_t HelpFileBaseContext() const override { return 5501; }
  std::string CoeffString() const override { return {}; }
  bool IModem() const override { return true; }
  int16_t ParseStatus(std::string&) override { return -9; }
  // "!NN" and "ds", NN at least two digits (-9 gives "!-09ds").
  std::string StatusString() const override;
};

}  // namespace portalk
