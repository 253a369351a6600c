/*
 * Parses the status, checks an upload request against it and issues the block commands, with
 * virtual rules that let derived instruments vary the parsing and the rate code. ParseStatus
 * supplies the firmware and the cast count, and ParseCastHeaders fills castList_; a cast upload
 * needs both beforehand. UpLoadInit passes the request through Refusal, then SetUpRange turns a
 * cast into its scans and starts plan_. UpLoadCommand then walks that plan block by block.
 */
#include "classic/portalk/instruments/TWL69.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/ReadingRules.h"

namespace portalk {

using classic::CRuntimeError;
using reading::After;
using reading::Find;
using reading::UpTo;

TWL69::TWL69(IPortalkHost& host) : TWL69(7, host) { Mode("PROFILE"); }

// Leaves the mode unset, unlike the public constructor, so a derived class starts without
// "PROFILE".
TWL69::TWL69(int number, IPortalkHost& host) : CTypedInstrument(number, host) {}

void TWL69::UploadBaud(int32_t baud) {
  baudCode_ = BaudCodeOf(DigitBaudCodes(), baud, "4");
  uploadBaud_ = baud;
}

void TWL69::BlockSize(int16_t value) {
  // Other values are dropped silently; the default of 500 is itself out of range here and comes
  // back only through Reset.
  if (value >= 200 && value <= 499) blockSize_ = value;
}

void TWL69::Reset() {
  Version("?");
  casts_ = 0;
  switchBaud_ = false;
  blockSize_ = 500;
  nochars_ = 10;
  baudCode_ = "3";
  uploadBaud_ = 19200;
}

double TWL69::FirmwareNumber() const { return reading::VersionNumber(Version()); }

bool TWL69::CodeInBlocks() const { return FirmwareNumber() >= 3.0; }

int16_t TWL69::ParseStatus(std::string& text) {
  const SStatusRules rules = StatusRules();
  // "MOORED" wins when both words occur, and the casts label is required only in profile mode.
  const bool profile = Find(text, "MOORED") == 0 && Find(text, "PROFILE") != 0;
  // The counts the reply must hold; without them nothing is read.
  if (Find(text, "samples = ") == 0 || (profile && Find(text, "casts = ") == 0)) return -9;
  try {
    Version(UpTo(text, reading::VersionStart(text), " "));
    if (FirmwareNumber() >= rules.switchingFirmware) {
      switchBaud_ = true;
    } else if (rules.clearsSwitchBelow) {
      switchBaud_ = false;
    }
    // This edits the caller's text and may shorten it, so the positions used below are looked up
    // afterwards.
    if (rules.rewritesSlash) reading::ReplaceAll(text, "S/N", "SN");
    std::size_t start = Find(text, "SN ");
    if (start != 0) {
      start += 3;
    } else if (Find(text, "SN. ") != 0) {
      start = Find(text, "SN. ") + 4;
    }
    if (start != 0) serialNum_ = UpTo(text, reading::SkipSpaces(text, start), " ");
    Mode(Find(text, "MOORED") ? "MOORED" : profile ? "PROFILE" : " ");
    if (Mode() == "PROFILE") {
      const std::size_t from = After(text, "casts = ");
      std::string casts = UpTo(text, from, "\r");
      // With more text on the line, "12 free" is cut to "12"; a count of up to three characters is
      // taken as it stands.
      if (rules.castsCutAtSpace && casts.size() > 3) casts = UpTo(text, from, " ");
      casts_ = reading::Whole16(casts);
    }
    scans_ = reading::Whole32(UpTo(text, After(text, "samples = "), " ")) - 1;
    log_ = Find(text, "logdata = ") ? classic::Mid(text, static_cast<long long>(After(text, "logdata = ")), 3) : "No";
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

bool TWL69::UploadRange(int32_t& first, int32_t& last) const {
  first = plan_.RangeStart();
  last = plan_.RangeEnd();
  return true;
}

int32_t TWL69::Refusal(int16_t code, int32_t first, int32_t last) {
  // Casts are numbered from 0: with casts_ at 3 the last valid cast is 2, and a request for 3 is
  // refused.
  if (code == 2 && first > casts_ - 1) return -9;
  if (code == 3 && casts_ == 0) return -9;
  if (code == 4 && (first > casts_ - 1 || last > casts_ - 1)) return -9;
  // A cast the list cannot hold has no scans to ask for.
  if (code >= 2 && code <= 4 && !castList_.Holds(first)) return -9;
  if (CodeInBlocks() && !HasBaudCode(DigitBaudCodes(), uploadBaud_)) {
    Host().ShowMessage(UploadRateRefusal(InstrType(), uploadBaud_, DigitBaudCodes()));
    Host().State().StopTask = true;
    return -9;
  }
  return 0;
}

// Before its status is read the firmware is not known: its commands may name the rate.
bool TWL69::RatesCoded() const { return Version() == "?" || CodeInBlocks(); }

std::vector<int32_t> TWL69::UploadBauds() const {
  return RatesCoded() ? BaudsOf(DigitBaudCodes()) : ValidBauds();
}

std::string TWL69::RefuseUploadRate(int16_t /*code*/, int32_t baud) const {
  if (RatesCoded() && !HasBaudCode(DigitBaudCodes(), baud)) return UploadRateRefusal(InstrType(), baud, DigitBaudCodes());
  return {};
}

int32_t TWL69::SetUpRange(int16_t code, int32_t first, int32_t last) {
  if (code >= 2) {
    const SCastEntry& cast = castList_.Entry(first);
    first = cast.FromScan;
    last = cast.ToScan;
  }
  return plan_.Start(first, last, blockSize_);
}

int32_t TWL69::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  // Refusal has to come first, since it confirms that castList_ holds the cast whose entry
  // SetUpRange reads.
  if (Refusal(code, first, last) < 0) return -9;
  return SetUpRange(code, first, last);
}

int32_t TWL69::UpLoadCommand(int16_t /*code*/, std::string& command) {
  // On a retry the plan stays on its block, but the command is built again with the current
  // baudCode_.
  if (!retry_) plan_.Next(blockSize_);
  retry_ = false;
  command = "dd" + (CodeInBlocks() ? baudCode_ : std::string()) + plan_.Range();
  return plan_.Scans();
}

}  // namespace portalk
