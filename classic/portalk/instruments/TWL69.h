#pragma once
// The TWL 69 profiling CTD, and the base of the older CTDs that record in
// casts (TWL 67, TWL 72): the status read field by field (firmware, serial
// number, mode, casts, samples, log), the cast list read from the headers
// reply, one cast or a scan range uploaded in blocks "dd<code><first>,<last>",
// the code naming the upload rate from firmware 3.0 on, when the port
// switches to that rate after the command.
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/instruments/BaudCodes.h"
#include "classic/portalk/instruments/BlockPlan.h"
#include "classic/portalk/instruments/CastList.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

class TWL69 : public CTypedInstrument {
 public:
  explicit TWL69(IPortalkHost& host);

  int32_t UploadBaud() const override { return uploadBaud_; }
  void UploadBaud(int32_t baud) override;
  int16_t ScansToSkip() const override { return 0; }
  void ScansToSkip(int16_t value) override { scansToSkip_ = value; }
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override { halfDuplexId_ = value; }
  int16_t BlockSize() const override { return blockSize_; }
  void BlockSize(int16_t value) override;
  bool Retry() const override { return retry_; }
  void Retry(bool value) override { retry_ = value; }

  int32_t BlocksRemaining() const override { return plan_.BlocksRemaining(); }
  int16_t Casts() const override { return casts_; }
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
  int16_t ParseCastHeaders(std::string& text) override { return castList_.Parse(text, HeaderForm()); }
  int16_t ParseShortHeader(int32_t) override { return 0; }
  int16_t ParseStatus(std::string& text) override;
  int16_t ParseShortStatus() override { return -9; }
  int16_t CastStart() const override { return 0; }
  int16_t CastEnd() const override { return 1; }
  int32_t Scans() const override { return scans_; }
  std::string SerialNum() const override { return serialNum_; }
  bool SwitchBaud() const override { return switchBaud_; }
  int16_t CharWait() const override { return 20; }
  bool HasHeaders() const override { return true; }
  int32_t OldBaud() const override { return 9600; }
  int16_t HelpFileBaseContext() const override { return 2001; }
  std::vector<int32_t> ValidBauds() const override { return validBauds_; }
  std::string StatusString() const override { return "ds"; }
  bool UploadRange(int32_t& first, int32_t& last) const override;

  const CCastList& CastList() const { return castList_; }
  const std::string& BaudCode() const { return baudCode_; }

 protected:
  TWL69(int number, IPortalkHost& host);
  // How the family's status reply is read.
  struct SStatusRules {
    double switchingFirmware;  // from which the port switches to the upload rate
    bool clearsSwitchBelow;    // an older firmware clears the switch (else it stays)
    bool rewritesSlash;        // every "S/N" of the caller's text becomes "SN"
    bool castsCutAtSpace;      // a casts count longer than three characters ends at a space
  };
  virtual SStatusRules StatusRules() const { return {3.0, true, true, true}; }
  virtual CCastList::SHeaderForm HeaderForm() const { return {"cast", "samples", false}; }
  // Whether the block commands carry the rate's code.
  virtual bool CodeInBlocks() const;
  bool RatesCoded() const;
  // A cast or cast range that the memory does not hold, or a rate the
  // commands cannot name: -9 (the rate told to the user, the task stopped).
  int32_t Refusal(int16_t code, int32_t first, int32_t last);
  // The scans of cast `cast` (codes 2 to 4) or `first` to `last`.
  int32_t SetUpRange(int16_t code, int32_t first, int32_t last);
  double FirmwareNumber() const;

  std::string serialNum_, log_;
  int16_t casts_ = 0;
  int32_t scans_ = 0;
  CCastList castList_;
  CBlockPlan plan_;
  int32_t uploadBaud_ = 19200;
  std::string baudCode_ = "3";
  bool switchBaud_ = false;
  int16_t halfDuplexId_ = -9;
  int16_t scansToSkip_ = 0;
  int16_t blockSize_ = 500;
  bool retry_ = false;
  int16_t nochars_ = 5;
  std::vector<int32_t> validBauds_{600, 1200, 2400, 4800, 9600, 19200, 38400};
};

}  // namespace portalk
