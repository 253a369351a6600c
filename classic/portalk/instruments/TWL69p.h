#pragma once
// The TWL 69plus profiling CTD, and the model of the classic instrument
// classes: the short status "*ds" read as comma fields, the cast headers one
// line each, the short header "*dh" of a cast for its scan range, and the
// upload of a scan or cast range in blocks "dd<first>,<last>" (with "#NN" in
// front on an addressed link), BlockSize scans each, a block asked again
// while Retry is set.
#include <cstdint>
#include <string>
#include <vector>

#include "classic/portalk/instruments/BlockPlan.h"
#include "classic/portalk/instruments/TypedInstrument.h"

namespace portalk {

class TWL69p : public CTypedInstrument {
 public:
  explicit TWL69p(IPortalkHost& host) : TWL69p(8, host) {}

  int16_t ScansToSkip() const override { return scansToSkip_; }
  void ScansToSkip(int16_t value) override { scansToSkip_ = value; }
  int16_t HalfDuplexID() const override { return halfDuplexId_; }
  void HalfDuplexID(int16_t value) override;
  int16_t BlockSize() const override { return blockSize_; }
  void BlockSize(int16_t value) override;
  bool Retry() const override { return retry_; }
  void Retry(bool value) override { retry_ = value; }

  bool HasTestBaud() const override { return false; }
  int32_t BlocksRemaining() const override { return plan_.BlocksRemaining(); }
  int16_t Casts() const override { return casts_; }
  int32_t ConnectWait() const override { return 1000; }
  std::string CoeffString() const override { return "dcal"; }
  void Reset() override;
  std::string InitString() const override { return "initlogging"; }
  std::string Header(int32_t castnum) const override;
  int16_t nochars() const override { return nochars_; }
  std::string ShortStatus() const override { return "*ds"; }
  int32_t UpLoadCommand(int16_t code, std::string& command) override;
  int32_t UpLoadInit(int16_t code, int32_t first, int32_t last) override;
  std::string Log() const override { return log_; }
  int16_t ParseCastHeaders(std::string& text) override;
  int16_t ParseShortHeader(int32_t castnum) override;
  int16_t ParseStatus(std::string& text) override;
  int16_t ParseShortStatus() override;
  int16_t CastStart() const override { return 1; }
  int16_t CastEnd() const override { return 0; }
  int32_t Scans() const override { return scans_; }
  std::string SerialNum() const override { return serialNum_; }
  bool SwitchBaud() const override { return false; }
  int16_t CharWait() const override { return 20; }
  bool HasCoeff() const override { return true; }
  bool HasHeaders() const override { return true; }
  int32_t OldBaud() const override { return 9600; }
  int16_t HelpFileBaseContext() const override { return 6501; }
  std::vector<int32_t> ValidBauds() const override { return validBauds_; }
  std::string StatusString() const override { return "ds"; }
  bool UploadRange(int32_t& first, int32_t& last) const override;
  // Its memory counts its scans from 1.
  int32_t FirstScan() const override { return 1; }

  int32_t CastFirstScan() const { return castFirstScan_; }
  int32_t CastLastScan() const { return castLastScan_; }

 protected:
  TWL69p(int number, IPortalkHost& host);
  // Sends `command` as the pattern of the class's own commands: the reply
  // buffer emptied and collecting, the command written, a fixed wait.
  void Ask(const std::string& command, int32_t milliseconds);
  // The logging state from field 6 of a short status: no capital N, logging.
  void TakeLogging(const std::string& field);
  // The range set up for a block upload; -9 when it cannot be.
  int32_t SetRange(int32_t first, int32_t last);
  // The cast upload's range (codes 2 to 4 from the cast's short header, 0
  // and 1 the scans given); -9 for a cast the memory does not hold.
  int32_t RangeOfCasts(int16_t code, int32_t first, int32_t last);
  // "*dh" for cast `castnum` answered within `milliseconds`: its first and
  // last scan kept; -9 when the reply has no such fields.
  int16_t AskShortHeader(int32_t castnum, int32_t milliseconds);
  // The reply to the short status just asked, collecting stopped; false
  // when the instrument refused the command ("command not allowed").
  bool ShortStatusReply(std::string& reply);
  // The block size of field 5 of a short status, the characters of a
  // sample: 16384 / ((n + 2) * 2), rounded to even (n = -2 fails as a
  // division by zero).
  static int16_t BlockSizeOf(const std::string& field);
  // Fields 1 to 4 of a short status: serial number, firmware, scans, casts.
  void TakeCounts(const std::vector<std::string>& fields);
  // Drops `echo` characters and keeps the lines of a header listing.
  int16_t KeepHeaderLines(const std::string& text, std::size_t echo);
  void ReportStatusError();

  std::string serialNum_;
  std::string log_;
  int16_t casts_ = 0;
  int32_t scans_ = 0;
  std::vector<std::string> headerLines_;
  int32_t castFirstScan_ = 0, castLastScan_ = 0;
  CBlockPlan plan_;
  CBlockPlan::EStep lastStep_ = CBlockPlan::EStep::kDone;  // what the last new block was
  int16_t scansToSkip_ = 0;
  int16_t halfDuplexId_ = -9;
  int16_t nochars_ = 3;
  int16_t blockSize_ = 250;
  bool retry_ = false;
  std::vector<int32_t> validBauds_{600, 1200, 2400, 4800, 9600, 19200, 38400};
  std::string lastCommand_;
};

}  // namespace portalk
