#include "classic/portalk/instruments/TWL83.h"

#include <cctype>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/ReadingRules.h"
#include "classic/portalk/instruments/TWL66.h"

namespace portalk {

using classic::CRuntimeError;
using reading::After;
using reading::Find;
using reading::UpTo;

namespace {

// The coefficient keys of the TWL 83-IM in slot order (the blank before "="
// is part of each key).
constexpr const char* kCoefficientKeys[] = {
    "TA0 =",   "TA1 =",   "TA2 =",   "TA3 =",   "PTHA0 =", "PTHA1 =", "PTHA2 =", "PTCA0 =",  "PTCA1 =",
    "PTCA2 =", "PTCB0 =", "PTCB1 =", "PTCB2 =", "PA0 =",   "PA1 =",   "PA2 =",   "POFFSET =",
};

// The value of a coefficient line is read as far as it is a number ("2PA2=3"
// of a line that holds two keys is 2); one that does not begin with a
// number cannot be converted.
bool BeginsWithNumber(const std::string& value) {
  std::size_t i = 0;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
  if (i < value.size() && value[i] == '.') ++i;
  return i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]));
}

}  // namespace

int16_t ParseRecorderStatus(const std::string& text, bool versionToSpace, AllInstruments& instrument,
                            int32_t& scans, const std::function<void(const std::string&)>& withVersion) {
  try {
    const std::size_t start = reading::VersionStart(text);
    std::string version;
    if (versionToSpace) {
      version = UpTo(text, start, " ");
    } else {
      // Through the character after the point: one decimal stays ("2.15" is "2.1").
      const long long length = static_cast<long long>(reading::Position16(Find(text, ".", start) + 2)) -
                               static_cast<long long>(start);
      version = classic::Mid(text, static_cast<long long>(start), length);
    }
    instrument.Version(version);
    if (withVersion) withVersion(version);
    if (Find(text, "samplenumber = ")) scans = reading::Whole32(UpTo(text, After(text, "samplenumber = "), ",")) - 1;
    instrument.Mode(" ");
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

TWL83::TWL83(int number, IPortalkHost& host) : CTypedInstrument(number, host) { Mode("normal"); }

void TWL83::BlockSize(int16_t value) {
  if (value >= 200 && value <= 499) blockSize_ = value;
}

void TWL83::DumpBinary(bool value) {
  dumpBinary_ = value;
  blockSize_ = value ? 5000 : 350;
}

void TWL83::IModem(bool value) {
  iModem_ = value;
  if (value) rs485_ = false;
}

void TWL83::RS485(bool value) {
  rs485_ = value;
  if (value) iModem_ = false;
}

void TWL83::Reset() {
  Version("?");
  nochars_ = ClassNochars();
  switchBaud_ = false;
  blockSize_ = 350;
}

std::string TWL83::Header(int32_t castnum) const {
  if (castnum < 0 || castnum > 550) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return {};
}

std::string TWL83::StatusString() const { return AddressedCommand(iModem_, rs485_, halfDuplexId_, "ds"); }

void TWL83::TakeVersion(const std::string& version) {
  if (!classic::IsNumeric(version)) return;
  canDumpBinary_ = classic::NumberOf(version) >= 1.7;
  if (!canDumpBinary_) dumpBinary_ = false;
}

int16_t TWL83::ParseStatus(std::string& text) {
  return ParseRecorderStatus(text, VersionToSpace(), *this, scans_,
                             [this](const std::string& version) { TakeVersion(version); });
}

bool TWL83::UploadRange(int32_t& first, int32_t& last) const {
  first = plan_.RangeStart();
  last = plan_.RangeEnd();
  return true;
}

int32_t TWL83::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  // A recorder keeps no casts: an upload by cast is refused as any invalid
  // range, rather than counted from the state an earlier upload left.
  if (code > 1) return -9;
  plan_.Start(first < 1 ? 1 : first, last, blockSize_);
  // The scans of the range and three.
  return plan_.RangeEnd() - plan_.BlockEnd() + 4;
}

int32_t TWL83::UpLoadCommand(int16_t /*code*/, std::string& command) {
  if (!retry_) {
    const CBlockPlan::EStep step = plan_.Next(blockSize_);
    if (step == CBlockPlan::EStep::kSingle || step == CBlockPlan::EStep::kFirst) scansToSkip_ = 0;
    if (step == CBlockPlan::EStep::kLater) scansToSkip_ = dumpBinary_ ? 1 : SkippedTextLines();
  }
  retry_ = false;
  // Built afresh at every call, a retry's too.
  command = BlockCommand();
  return plan_.Scans();
}

std::string TWL83::BlockCommand() { return (canDumpBinary_ && dumpBinary_ ? "db" : "dd") + plan_.Range(); }

TWL83IM::TWL83IM(IPortalkHost& host) : TWL83(17, host) {
  nochars_ = 10;
  canDumpBinary_ = true;
  validBauds_ = {1200, 2400, 4800, 9600};
}

void TWL83IM::IModem(bool value) {
  iModem_ = value;
  if (value) {
    rs485_ = false;
    dumpBinary_ = false;
    // The modem carries no more than 9600 baud.
    if (validBauds_.size() > 5) validBauds_.erase(validBauds_.begin() + 4, validBauds_.begin() + 6);
  } else if (validBauds_.size() < 5) {
    validBauds_.push_back(19200);
    validBauds_.push_back(38400);
  }
}

std::string TWL83IM::BlockCommand() {
  if (canDumpBinary_ && dumpBinary_) {
    switchBaud_ = true;
    return "db" + std::to_string(uploadBaud_) + "," + plan_.Range();
  }
  switchBaud_ = false;
  return (iModem_ ? "#" + reading::Id(halfDuplexId_) : std::string()) + "dd" + plan_.Range();
}

int32_t TWL83IM::ParseCoeff(std::vector<double>& coeffs, std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find("\r\n", from);
    lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 2;
  }
  // Line numbers are 16-bit: a text of 32,768 lines or more reads nothing.
  if (lines.size() > 32767) return 0;
  for (std::size_t n = 2; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    for (std::size_t slot = 0; slot < std::size(kCoefficientKeys); ++slot) {
      if (line.find(kCoefficientKeys[slot]) == std::string::npos) continue;
      std::string value = line.substr(line.find('=') + 1);
      reading::ReplaceAll(value, " ", "");
      if (!BeginsWithNumber(value) || slot >= coeffs.size()) return 0;
      coeffs[slot] = classic::Val(value);
      break;
    }
  }
  return 1;
}

}  // namespace portalk
