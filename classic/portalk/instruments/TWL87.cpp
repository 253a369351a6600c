/*
 * Gives the instruments without casts a shared base that reads status fields, plans a scan range
 * and builds block commands, and then defines TWL87, TWL78, TWL82 and TWL86 on top of it. A
 * concrete class picks the Read helpers that suit its reply and wraps PlanRange and NextBlock with
 * its own margins and options. PlanRange has to run before NextBlock, because both work on the
 * same plan_.
 */
#include "classic/portalk/instruments/TWL87.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/ReadingRules.h"

namespace portalk {

using classic::CRuntimeError;
using reading::After;
using reading::Find;
using reading::UpTo;

// The block size is stored twice: blockSize_ changes with the address and the setter, while
// defaultBlockSize_ keeps the class's own value for Reset.
CUncastInstrument::CUncastInstrument(int number, IPortalkHost& host, std::vector<int32_t> bauds, int16_t blockSize)
    : CTypedInstrument(number, host), blockSize_(blockSize), defaultBlockSize_(blockSize),
      validBauds_(std::move(bauds)) {}

void CUncastInstrument::HalfDuplexID(int16_t value) {
  // An address from 1 to 99 selects blocks of 200; any other value is stored as -9 with blocks of
  // 250, whatever default the class was built with. Reset brings that default back, for example
  // 350 on a TWL82.
  if (value >= 1 && value <= 99) {
    halfDuplexId_ = value;
    nochars_ = 10;
    blockSize_ = 200;
  } else {
    halfDuplexId_ = -9;
    nochars_ = 3;
    blockSize_ = 250;
  }
}

void CUncastInstrument::BlockSize(int16_t value) {
  if (value >= 200 && value <= 499) blockSize_ = value;
}

void CUncastInstrument::Reset() {
  Version("?");
  nochars_ = 3;
  blockSize_ = defaultBlockSize_;
}

std::string CUncastInstrument::Header(int32_t castnum) const {
  // The range is checked although there is no header to return: 0 to 550 gives an empty string,
  // and numbers beyond it raise.
  if (castnum < 0 || castnum > 550) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return {};
}

bool CUncastInstrument::UploadRange(int32_t& first, int32_t& last) const {
  first = plan_.RangeStart();
  last = plan_.RangeEnd();
  return true;
}

void CUncastInstrument::ReadVersion(const std::string& text) { Version(UpTo(text, reading::VersionStart(text), " ")); }

void CUncastInstrument::ReadSerialNumber(const std::string& text) {
  serialNum_ = UpTo(text, After(text, "SERIAL NO. "), " ");
}

void CUncastInstrument::ReadSampleNumber(const std::string& text) {
  // The number runs up to the comma and is lowered by one, so "samplenumber = 1001," stores 1000.
  // A reply without the label leaves scans_ as it was.
  if (Find(text, "samplenumber = ")) scans_ = reading::Whole32(UpTo(text, After(text, "samplenumber = "), ",")) - 1;
}

int32_t CUncastInstrument::PlanRange(int16_t code, int32_t first, int32_t last) {
  // -99 marks a refused cast upload. Callers must test for it before adding their margin, or it
  // would turn into another number such as -96.
  if (code > 1) return -99;
  plan_.Start(first, last, blockSize_);
  return last - first + 1;
}

int32_t CUncastInstrument::NextBlock(std::string& command, int16_t skipLater, bool prefixed) {
  // Only a fresh request moves the plan on. A retry sends lastCommand_ unchanged, and scansToSkip_
  // still fits that block: 0 for a single or first one, skipLater for a later one.
  if (!retry_) {
    const CBlockPlan::EStep step = plan_.Next(blockSize_);
    if (step == CBlockPlan::EStep::kSingle || step == CBlockPlan::EStep::kFirst) scansToSkip_ = 0;
    if (step == CBlockPlan::EStep::kLater) scansToSkip_ = skipLater;
    // The address is written only if the class asks for it and it is valid: with 12 the command
    // starts "#12dd", otherwise "dd".
    const bool addressed = prefixed && halfDuplexId_ >= 1 && halfDuplexId_ <= 99;
    lastCommand_ = (addressed ? "#" + reading::Id(halfDuplexId_) : std::string()) + "dd" + plan_.Range();
  }
  retry_ = false;
  command = lastCommand_;
  return plan_.Scans();
}

TWL87::TWL87(IPortalkHost& host) : CUncastInstrument(19, host, {1200, 2400, 4800, 9600, 19200, 38400}, 250) {}

int16_t TWL87::ParseStatus(std::string& text) {
  // The fields are stored one by one, so a read that raises returns -9 with the earlier ones
  // already changed.
  try {
    ReadVersion(text);
    ReadSerialNumber(text);
    Mode(" ");
    ReadSampleNumber(text);
    Host().SetLogging(Find(text, "not logging") == 0);
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

int32_t TWL87::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  const int32_t scans = PlanRange(code, first, last);
  // Scans 1 to 500 give 503, while a refusal passes through untouched.
  return scans == -99 ? scans : scans + 3;
}

int32_t TWL87::UpLoadCommand(int16_t /*code*/, std::string& command) { return NextBlock(command, 3, true); }

TWL78::TWL78(IPortalkHost& host) : CUncastInstrument(12, host, {300}, 250) {}

void TWL78::Reset() {
  // The base Reset leaves the address alone, so it is cleared separately here.
  CUncastInstrument::Reset();
  halfDuplexId_ = -9;
}

int16_t TWL78::ParseStatus(std::string& text) {
  try {
    ReadVersion(text);
    ReadSerialNumber(text);
    Mode(" ");
    // This count ends at the carriage return and is taken as it stands, without the one subtracted
    // from a sample number.
    if (Find(text, "memory = ")) scans_ = reading::Whole32(UpTo(text, After(text, "memory = "), "\r"));
    // The flag alone: the logging panel and the menu's check mark stay.
    Host().State().DataLogging = false;
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

int32_t TWL78::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  const int32_t scans = PlanRange(code, first, last);
  return scans == -99 ? scans : scans + 4;
}

// Later blocks drop no lines, and the command never carries an address.
int32_t TWL78::UpLoadCommand(int16_t /*code*/, std::string& command) { return NextBlock(command, 0, false); }

TWL82::TWL82(IPortalkHost& host) : CUncastInstrument(15, host, {1200, 2400, 4800, 9600}, 350) {}

int16_t TWL82::ParseStatus(std::string& text) {
  try {
    ReadVersion(text);
    ReadSampleNumber(text);
    Mode(" ");
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

TWL86::TWL86(IPortalkHost& host) : CUncastInstrument(18, host, {9600, 4800, 2400, 1200}, 250) {}

// The address is introduced by "!" here, not by the "#" that NextBlock uses.
std::string TWL86::StatusString() const { return "!" + reading::Id(halfDuplexId_) + "ds"; }

}  // namespace portalk
