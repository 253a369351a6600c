/*
 * Reads a status reply into firmware, serial number, mode, scan count and log state, then turns a
 * scan range into block commands. ParseStatus has to run before an upload, because the firmware it
 * stores decides through CodeInBlocks whether the commands carry a rate code. UpLoadInit starts
 * plan_ over the range, and UpLoadCommand takes the next block from it unless retry_ is set. The
 * address in halfDuplexId_ affects the command prefix, the rate code and the block size.
 */
#include "classic/portalk/instruments/TWL66.h"

#include <cmath>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/BaudCodes.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/ReadingRules.h"

namespace portalk {

using classic::CRuntimeError;
using reading::After;
using reading::Find;
using reading::UpTo;

std::string AddressedCommand(bool iModem, bool rs485, int16_t id, const std::string& command) {
  if (iModem) return "#" + reading::Id(id) + command;
  if (rs485) return "@@#" + reading::Id(id) + command;
  return command;
}

TWL66::TWL66(IPortalkHost& host) : CTypedInstrument(4, host) {}

void TWL66::UploadBaud(int32_t baud) {
  baudCode_ = BaudCodeOf(DigitBaudCodes(), baud, "4");
  uploadBaud_ = baud;
}

void TWL66::HalfDuplexID(int16_t value) {
  // A value outside 1 to 99 means no address, so 0 or 150 is stored as -9. Either way the block
  // size is overwritten, so a caller's own BlockSize has to be set after the address.
  halfDuplexId_ = value >= 1 && value <= 99 ? value : -9;
  if (halfDuplexId_ == -9) {
    nochars_ = 5;
    blockSize_ = 500;
  } else {
    nochars_ = 20;
    blockSize_ = 200;
  }
}

void TWL66::BlockSize(int16_t value) {
  if (value >= 200 && value <= 499) blockSize_ = value;
}

void TWL66::Reset() {
  Version("?");
  nochars_ = 6;
  switchBaud_ = false;
  blockSize_ = 500;
  baudCode_ = "4";
}

void TWL66::IModem(bool value) {
  iModem_ = value;
  if (value) {
    rs485_ = false;
    validBauds_ = {1200, 2400, 4800, 9600};
  } else {
    validBauds_ = {600, 1200, 9600};
  }
}

void TWL66::RS485(bool value) {
  rs485_ = value;
  if (value) iModem_ = false;
}

std::string TWL66::StatusString() const { return AddressedCommand(iModem_, rs485_, halfDuplexId_, "ds"); }

int16_t TWL66::ParseStatus(std::string& text) {
  // A missing label is caught before any member changes; a conversion error further down can leave
  // the earlier fields already replaced.
  for (const char* key : {"SERIAL NO. ", "samples = ", "logdata = "})
    if (Find(text, key) == 0) return -9;
  try {
    Version(UpTo(text, reading::VersionStart(text), " "));
    switchBaud_ = reading::LeadingNumber(Version()) >= 4;
    serialNum_ = UpTo(text, reading::SkipSpaces(text, After(text, "SERIAL NO. ")), " ");
    Mode(Find(text, "mode = ") ? UpTo(text, After(text, "mode = "), "\r") : " ");
    const double samples = reading::LeadingNumber(classic::Mid(text, static_cast<long long>(After(text, "samples = ")), 10));
    // One less than the reported count is kept: "samples = 1000" gives 999.
    scans_ = classic::CLng(samples - 1);
    log_ = UpTo(text, After(text, "logdata = "), "\r");
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

bool TWL66::CodeInBlocks() const {
  return !(halfDuplexId_ >= 1 && halfDuplexId_ <= 99) && reading::LeadingNumber(Version()) >= 4;
}

bool TWL66::UploadRange(int32_t& first, int32_t& last) const {
  first = plan_.RangeStart();
  last = plan_.RangeEnd();
  return true;
}

int32_t TWL66::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  if (code > 1) return -9;
  // The rate matters here only when the command has to name it; an addressed link or firmware
  // below 4 skips this check.
  if (CodeInBlocks() && !HasBaudCode(DigitBaudCodes(), uploadBaud_)) {
    Host().ShowMessage(UploadRateRefusal(InstrType(), uploadBaud_, DigitBaudCodes()));
    Host().State().StopTask = true;
    return -9;
  }
  return plan_.Start(first, last, blockSize_);
}

// Before its status is read the firmware is not known: its commands may name the rate.
bool TWL66::RatesCoded() const { return Version() == "?" || CodeInBlocks(); }

std::vector<int32_t> TWL66::UploadBauds() const {
  return RatesCoded() ? BaudsOf(DigitBaudCodes()) : ValidBauds();
}

std::string TWL66::RefuseUploadRate(int16_t /*code*/, int32_t baud) const {
  if (RatesCoded() && !HasBaudCode(DigitBaudCodes(), baud)) return UploadRateRefusal(InstrType(), baud, DigitBaudCodes());
  return {};
}

int32_t TWL66::UpLoadCommand(int16_t /*code*/, std::string& command) {
  // A retry returns lastCommand_ unchanged and leaves the plan on the same block. The flag is
  // cleared below, so one setting repeats one block.
  if (!retry_) {
    plan_.Next(blockSize_);
    if (halfDuplexId_ >= 1 && halfDuplexId_ <= 99) {
      lastCommand_ = "#" + reading::Id(halfDuplexId_) + "dd" + plan_.Range();
    } else {
      lastCommand_ = "dd" + (CodeInBlocks() ? baudCode_ : std::string()) + plan_.Range();
    }
  }
  retry_ = false;
  command = lastCommand_;
  return plan_.Scans();
}

}  // namespace portalk
