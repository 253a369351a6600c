/*
 * Reads the labelled status of a TWL72 and uploads in two ways chosen by the upload code: up to 1
 * steps through blocks of a scan range, 2 and above streams one cast. UpLoadInit prepares plan_
 * for either way and must run before UpLoadCommand. For a cast, the plan's block start doubles as
 * state, holding first the cast number and then the kStreaming mark. UploadBaud has to be set
 * before a cast upload, since it supplies both the rate checked and the code sent.
 */
#include "classic/portalk/instruments/TWL72.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/ReadingRules.h"

namespace portalk {

using classic::CRuntimeError;
using reading::After;
using reading::Find;
using reading::UpTo;

namespace {
constexpr char kDc1 = 17;
}

TWL72::TWL72(IPortalkHost& host) : TWL69(10, host) {
  halfDuplexId_ = 0;
  blockSize_ = 300;
  uploadBaud_ = 0;
  baudCode_.clear();
  validBauds_ = {600, 1200, 4800, 9600};
}

void TWL72::UploadBaud(int32_t baud) {
  baudCode_ = BaudCodeOf(CastBaudCodes(), baud, "dc");
  uploadBaud_ = baud;
}

// lastUploadType_ is the code of the latest UpLoadCommand. After a cast command the flag stays
// false, so the next call goes on to DC1 instead of repeating the cast request.
void TWL72::Retry(bool value) { retry_ = lastUploadType_ <= 1 ? value : false; }

void TWL72::Reset() {
  Version("?");
  casts_ = 0;
  switchBaud_ = false;
  blockSize_ = 300;
  nochars_ = 5;
  retry_ = false;
}

int16_t TWL72::ParseStatus(std::string& text) {
  for (const char* key : {"SN ", "ncasts = ", "samples = ", "logdata = "})
    if (Find(text, key) == 0) return -9;
  try {
    Version(UpTo(text, reading::VersionStart(text), " "));
    // Relies on the version having been stored just above. This parse only turns the switch on;
    // Reset and the block and DC1 commands turn it off.
    if (FirmwareNumber() >= 3.0) switchBaud_ = true;
    serialNum_ = UpTo(text, reading::SkipSpaces(text, After(text, "SN ")), " ");
    Mode(" ");
    casts_ = reading::Whole16(UpTo(text, After(text, "ncasts = "), " "));
    scans_ = reading::Whole32(UpTo(text, After(text, "samples = "), " "));
    log_ = classic::Mid(text, static_cast<long long>(After(text, "logdata = ")), 3);
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

int32_t TWL72::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  if (TWL69::Refusal(code, first, last) < 0) return -9;
  // A cast goes as one stream at the upload rate: its code must name that rate.
  if (code >= 2 && !HasBaudCode(CastBaudCodes(), uploadBaud_)) {
    Host().ShowMessage(UploadRateRefusal(InstrType(), uploadBaud_, CastBaudCodes()));
    Host().State().StopTask = true;
    return -9;
  }
  const int32_t scans = SetUpRange(code, first, last);
  if (code < 2) return scans;
  // For a cast, first is the cast number, and the block start carries it to UpLoadCommand. No
  // blocks are left to count, hence the 0 below.
  plan_.SetBlockStart(first);
  plan_.SetBlocksRemaining(0);
  return plan_.RangeEnd() - plan_.RangeStart();
}

int32_t TWL72::UpLoadCommand(int16_t code, std::string& command) {
  lastUploadType_ = code;
  if (!retry_) {
    if (code <= 1) {
      plan_.Next(blockSize_);
      switchBaud_ = false;
      lastCommand_ = "dd" + plan_.Range();
    } else if (plan_.BlockStart() == kStreaming) {
      switchBaud_ = false;
      lastCommand_ = std::string(1, kDc1);
    } else {
      // Opens the cast: with baud code "de" and block start 6 the command is "de6". The block
      // start then becomes 999, so the next call takes the DC1 branch.
      switchBaud_ = true;
      lastCommand_ = baudCode_ + std::to_string(plan_.BlockStart());
      plan_.SetBlockStart(kStreaming);
    }
  }
  retry_ = false;
  command = lastCommand_;
  return plan_.Scans();
}

std::vector<int32_t> TWL72::UploadBauds() const { return BaudsOf(CastBaudCodes()); }

std::string TWL72::RefuseUploadRate(int16_t code, int32_t baud) const {
  // The code list binds cast uploads only; a scan range, or a cast at a listed rate, is left to
  // the base class to judge.
  if (code >= 2 && !HasBaudCode(CastBaudCodes(), baud)) return UploadRateRefusal(InstrType(), baud, CastBaudCodes());
  return TWL69::RefuseUploadRate(code, baud);
}

}  // namespace portalk
