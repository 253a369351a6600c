#pragma once
// The classes of the auto-fire unit itself: `AFM`, the module (or the TWL 96
// small water sampler in its place) that the main program talks to while a
// CTD is configured, and `AFMonly`, the configured instrument of a pair
// without a CTD. Both run at 4800 baud, 7 data bits, even parity whatever
// they are told, keep no casts and take only the firmware version from the
// status reply; their caption and help context follow the auto-fire type.
#include <string>

#include "classic/portalkaf/instruments/AutoFireClass.h"

namespace portalkaf {

class AFM : public CAutoFireClass {
 public:
  explicit AFM(IAutoFireHost& host);

  std::string Caption(bool afm) const override;
  void AutoFireType(const std::string& value) override;
  std::string AutoFireType() const override { return autoFireType_; }
  int16_t HelpFileBaseContext() const override { return helpContext_; }

  int32_t UploadBaud() const override { return uploadBaud_; }
  void UploadBaud(int32_t) override {}
  int32_t Baud() const override { return 4800; }
  void Baud(int32_t) override {}
  std::string Parity() const override { return parity_; }
  void Parity(const std::string&) override {}
  int16_t DataBits() const override { return dataBits_; }
  void DataBits(int16_t) override {}
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t) override {}
  int16_t BlockSize() const override { return blockSize_; }
  void BlockSize(int16_t) override {}
  using AllInstruments::ScansToSkip;
  int16_t ScansToSkip() const override { return 0; }

  int32_t BlocksRemaining() const override { return 0; }
  int16_t Casts() const override { return 0; }
  void Reset() override;
  // Always the fire log's dump, "DD", in one block; 0.
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  // Always 100: the module never refuses a range.
  int32_t UpLoadInit(int16_t code, int32_t startScan, int32_t endScan) override;
  int16_t ParseCastHeaders(std::string&) override { return -9; }
  // The firmware version: after the first "V " (else the first "V") up to the next blank.
  int16_t ParseStatus(std::string& reply) override;

 protected:
  AFM(IAutoFireHost& host, EAutoFireClass column, const char* instrType);

 private:
  int16_t helpContext_ = 2001;
};

class AFMonly : public AFM {
 public:
  explicit AFMonly(IAutoFireHost& host);
  std::string Caption(bool afm) const override;
};

}  // namespace portalkaf
