/*
 * Takes version, serial number, sample count, logging state and block size from a TWL81 status
 * reply, and uploads scan ranges block by block. UpLoadInit starts plan_ and UpLoadCommand
 * advances it, keeping the last command so that a retry can repeat it. The half-duplex address
 * affects both the block size and the command prefix, so it should be set before an upload starts.
 */
#include "classic/portalk/instruments/TWL81.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/ReadingRules.h"
#include "classic/portalk/instruments/TWL66.h"

namespace portalk {

using classic::CRuntimeError;
using reading::After;
using reading::Find;
using reading::UpTo;

TWL81::TWL81(IPortalkHost& host) : CTypedInstrument(14, host) {}

void TWL81::HalfDuplexID(int16_t value) {
  // Anything outside 1 to 99 becomes -9, meaning no address: 12 is kept, 100 turns into -9. Both
  // branches overwrite blockSize_, so a size chosen through BlockSize must be set after this call.
  halfDuplexId_ = value >= 1 && value <= 99 ? value : -9;
  if (halfDuplexId_ == -9) {
    nochars_ = 3;
    blockSize_ = 250;
  } else {
    nochars_ = 15;
    blockSize_ = 200;
  }
}

void TWL81::BlockSize(int16_t value) {
  if (value >= 200 && value <= 499) blockSize_ = value;
}

void TWL81::Reset() {
  Version("?");
  nochars_ = 3;
  blockSize_ = 250;
}

std::string TWL81::Header(int32_t castnum) const {
  // No header is kept, so a cast number from 0 to 550 gives an empty string; others raise the
  // subscript error.
  if (castnum < 0 || castnum > 550) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return {};
}

void TWL81::IModem(bool value) {
  iModem_ = value;
  if (value) {
    // Modem and RS485 exclude each other: turning one on clears the other, while turning one off
    // leaves the other alone.
    rs485_ = false;
    validBauds_ = {1200, 2400, 4800, 9600};
  } else {
    validBauds_ = {600, 1200, 2400, 4800, 9600, 19200, 38400};
  }
}

void TWL81::RS485(bool value) {
  rs485_ = value;
  if (value) iModem_ = false;
}

std::string TWL81::StatusString() const { return AddressedCommand(iModem_, rs485_, halfDuplexId_, "ds"); }

int16_t TWL81::ParseStatus(std::string& text) {
  if (Find(text, "SERIAL NO. ") == 0) return -9;
  try {
    Version(UpTo(text, reading::VersionStart(text), " "));
    serialNum_ = UpTo(text, After(text, "SERIAL NO. "), " ");
    Mode(" ");
    // "samplenumber = 501," gives 500 scans; without the label the earlier count stays.
    if (Find(text, "samplenumber = ")) scans_ = reading::Whole32(UpTo(text, After(text, "samplenumber = "), ",")) - 1;
    Host().SetLogging(Find(text, "not logging") == 0);
    // One "not output" phrase is enough for blocks of 250; with both quantities output the size
    // drops to 220.
    blockSize_ = Find(text, "not output sound") || Find(text, "not output salinity") ? 250 : 220;
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

bool TWL81::UploadRange(int32_t& first, int32_t& last) const {
  first = plan_.RangeStart();
  last = plan_.RangeEnd();
  return true;
}

int32_t TWL81::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  // The casts it does not record are refused as any invalid range.
  if (code > 1) return -9;
  // The 3 added matches the three repeated lines that later blocks skip.
  return plan_.Start(first, last, blockSize_) + 3;
}

int32_t TWL81::UpLoadCommand(int16_t /*code*/, std::string& command) {
  // A retry skips this whole step, so the plan, scansToSkip_ and lastCommand_ still belong to the
  // block being asked for again.
  if (!retry_) {
    const CBlockPlan::EStep step = plan_.Next(blockSize_);
    if (step == CBlockPlan::EStep::kSingle || step == CBlockPlan::EStep::kFirst) scansToSkip_ = 0;
    if (step == CBlockPlan::EStep::kLater) scansToSkip_ = 3;
    lastCommand_ = (halfDuplexId_ >= 1 && halfDuplexId_ <= 99 ? "#" + reading::Id(halfDuplexId_) : std::string()) +
                   "dd" + plan_.Range();
  }
  retry_ = false;
  command = lastCommand_;
  return plan_.Scans();
}

}  // namespace portalk
