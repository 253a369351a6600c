/*
 * Answers the terminal's questions about a recorder that has no upload, mostly with constants and
 * plain stored values. A status reply goes through ParseStatus, and Scans then reports the count
 * held in scans_. Reset puts back the version, echo count and block size, but leaves the ID, the
 * RS-485 flag, the retry flag and the skip as they are.
 */
#pragma once
// The TWL 91 pressure recorder: its status gives the firmware version and
// the sample number, its calibration comes with "dcal"; it uploads nothing
// (its upload command and button are off).
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

class TWL91 : public CTypedInstrument {
 public:
  explicit TWL91(IPortalkHost& host);

  int16_t ScansToSkip() const override { return scansToSkip_; }
  void ScansToSkip(int16_t value) override { scansToSkip_ = value; }
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override { halfDuplexId_ = value; }
  int16_t BlockSize() const override { return blockSize_; }
  void BlockSize(int16_t value) override;
  bool Retry() const override { return retry_; }
  void Retry(bool value) override { retry_ = value; }

  int32_t ConnectWait() const override { return 500; }
  std::string CoeffString() const override { return "dcal"; }
  void Reset() override;
  std::string Header(int32_t castnum) const override;
  int16_t nochars() const override { return nochars_; }
  // Nonzero is the failing answer, so no upload is set up whatever range is asked for.
  int32_t UpLoadInit(int16_t, int32_t, int32_t) override { return -9; }
  int16_t ParseCastHeaders(std::string&) override { return 0; }
  int16_t ParseShortHeader(int32_t) override { return 0; }
  int16_t ParseStatus(std::string& text) override;
  // Answers 0 without asking the instrument; CMainCommands::Connect then calls SyncMode, which
  // changes nothing while Mode() is empty.
  int16_t ParseShortStatus() override { return 0; }
  int32_t Scans() const override { return scans_; }
  bool HasCoeff() const override { return true; }
  int32_t OldBaud() const override { return 9600; }
  int16_t HelpFileBaseContext() const override { return 8001; }
  std::vector<int32_t> ValidBauds() const override { return {600, 1200, 2400, 4800, 9600, 19200, 38400}; }
  bool RS485() const override { return rs485_; }
  void RS485(bool value) override { rs485_ = value; }
  std::string StatusString() const override { return "ds"; }

 private:
  // -9 stands for no ID set, the value that Connect and PrepareDiagnostics test for.
  int16_t halfDuplexId_ = -9;
  int16_t scansToSkip_ = 0;
  int16_t blockSize_ = 350;
  int16_t nochars_ = 3;
  bool retry_ = false;
  bool rs485_ = false;
  int32_t scans_ = 0;
};

}  // namespace portalk
