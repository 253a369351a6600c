#pragma once
// The TWL 83 temperature and pressure recorder, on a direct line (TWL83) or
// behind an inductive modem (TWL83IM): its status gives the firmware
// version and the sample number; its coefficients come with "dc" (the
// TWL 83-IM reads them into numbers); its memory is uploaded in blocks of a
// scan range, as text ("dd<first>,<last>") or binary ("db..."), the binary
// command from firmware 1.7 on (always on the TWL 83-IM, at its upload rate).
// No serial number, log text or casts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classic/portalk/instruments/BlockPlan.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

class TWL83 : public CTypedInstrument {
 public:
  explicit TWL83(IPortalkHost& host) : TWL83(16, host) {}

  int16_t ScansToSkip() const override { return scansToSkip_; }
  void ScansToSkip(int16_t value) override { scansToSkip_ = value; }
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override { halfDuplexId_ = value; }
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
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  int16_t ParseCastHeaders(std::string&) override { return 0; }
  int16_t ParseShortHeader(int32_t) override { return 0; }
  int16_t ParseStatus(std::string& text) override;
  int16_t ParseShortStatus() override { return -9; }
  int32_t Scans() const override { return scans_; }
  bool SwitchBaud() const override { return switchBaud_; }
  int16_t CharWait() const override { return 20; }
  bool HasCoeff() const override { return true; }
  int32_t OldBaud() const override { return 9600; }
  int16_t HelpFileBaseContext() const override { return 4501; }
  std::vector<int32_t> ValidBauds() const override { return validBauds_; }
  bool IModem() const override { return iModem_; }
  void IModem(bool value) override;
  bool DumpBinary() const override { return dumpBinary_; }
  void DumpBinary(bool value) override;
  bool RS485() const override { return rs485_; }
  void RS485(bool value) override;
  std::string StatusString() const override;
  bool UploadRange(int32_t& first, int32_t& last) const override;
  // Its memory counts its samples from 1.
  int32_t FirstScan() const override { return 1; }

  // Whether the firmware takes the binary upload command.
  bool CanDumpBinary() const { return canDumpBinary_; }

 protected:
  TWL83(int number, IPortalkHost& host);
  // What the class takes from the version read: the TWL 83's binary flags.
  virtual void TakeVersion(const std::string& version);
  // Whether the version runs to the first space (else through the first
  // character after its point).
  virtual bool VersionToSpace() const { return false; }
  // The command for the block planned now.
  virtual std::string BlockCommand();
  // ScansToSkip of a later text block.
  virtual int16_t SkippedTextLines() const { return 3; }
  virtual int16_t ClassNochars() const { return 3; }

  CBlockPlan plan_;
  int16_t halfDuplexId_ = -9;
  int16_t scansToSkip_ = 0;
  int16_t blockSize_ = 350;
  int16_t nochars_ = 3;
  bool retry_ = false;
  bool switchBaud_ = false;
  bool iModem_ = false, rs485_ = false, dumpBinary_ = false;
  bool canDumpBinary_ = false;
  int32_t scans_ = 0;
  std::vector<int32_t> validBauds_{1200, 2400, 4800, 9600, 19200, 38400};
};

class TWL83IM : public TWL83 {
 public:
  explicit TWL83IM(IPortalkHost& host);

  int32_t UploadBaud() const override { return uploadBaud_; }
  void UploadBaud(int32_t value) override { uploadBaud_ = value; }
  bool HasTestBaud() const override { return true; }
  int16_t HelpFileBaseContext() const override { return 9501; }
  using TWL83::IModem;
  void IModem(bool value) override;
  int32_t ParseCoeff(std::vector<double>& coeffs, std::string& text) override;

 protected:
  void TakeVersion(const std::string&) override {}
  bool VersionToSpace() const override { return true; }
  std::string BlockCommand() override;
  int16_t SkippedTextLines() const override { return 0; }
  int16_t ClassNochars() const override { return 10; }

 private:
  int32_t uploadBaud_ = 0;
};

// The status parse of the recorders (TWL 83 classes, TWL 91): `Version`
// from the first "V " (to the first space, or through the first character
// after the point), given to `withVersion`; the scans, "samplenumber = "
// less one, kept where the reply has none; `Mode` one space. -9 where a
// rule cannot be followed, what was read before it kept.
int16_t ParseRecorderStatus(const std::string& text, bool versionToSpace, AllInstruments& instrument,
                            int32_t& scans, const std::function<void(const std::string&)>& withVersion = {});

}  // namespace portalk
