/*
 * Adapts the TWL69p commands to an instrument that always reports the moored mode and may sit on
 * an addressed link. The link flags choose the prefix and the waiting times, while the block
 * upload itself is inherited.
 */
#include "classic/portalk/instruments/TWL66p.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"

namespace portalk {

using classic::CInt;
using classic::CRuntimeError;

TWL66p::TWL66p(IPortalkHost& host) : TWL69p(5, host) {}

void TWL66p::HalfDuplexID(int16_t value) {
  TWL69p::HalfDuplexID(value);
  // The base has just set 10 for an addressed link; this raises it to 12 and must follow that
  // call.
  if (halfDuplexId_ != -9) nochars_ = 12;
}

std::string TWL66p::Address() const { return classic::FormatDigits(halfDuplexId_, 2); }

std::string TWL66p::Addressed(const std::string& command) const {
  if (iModem_) return "#" + Address() + command;
  if (rs485_) return "@@#" + Address() + command;
  return command;
}

std::string TWL66p::InitString() const {
  // Both addressed links use "@@#" here, whereas Addressed gives a modem "#" alone.
  return iModem_ || rs485_ ? "@@#" + Address() + "initlogging" : "initlogging";
}

void TWL66p::IModem(bool value) {
  iModem_ = value;
  if (value) {
    rs485_ = false;
    validBauds_ = {1200, 2400, 4800, 9600};
  } else {
    validBauds_ = {1200, 2400, 4800, 9600, 19200, 38400};
  }
}

void TWL66p::RS485(bool value) {
  rs485_ = value;
  if (value) iModem_ = false;
}

int16_t TWL66p::ParseShortStatus() {
  if (iModem_) {
    Ask("#" + Address() + "*ds\r\n", 3000);
  } else if (rs485_) {
    Ask("@@#" + Address() + "*ds\r\n", 3000);
  } else {
    Ask("*ds\r\n", 2000);
  }
  std::string reply;
  if (!ShortStatusReply(reply)) return -9;
  try {
    const std::vector<std::string> f = Fields(reply);
    // A short reply counts as success but changes nothing, so the earlier counts stay in force.
    if (f.size() < 7) return 0;
    TakeCounts(f);
    // While addressed the block size stays as the address set it (a field
    // that is no number fails all the same).
    static_cast<void>(CInt(f[5]));
    if (halfDuplexId_ == -9) blockSize_ = BlockSizeOf(f[5]);
    TakeLogging(f[6]);
  } catch (const CRuntimeError&) {
    ReportStatusError();
    return -9;
  }
  return 0;
}

int16_t TWL66p::ParseStatus(std::string& /*text*/) {
  if (iModem_ || rs485_) Host().wait(3000);
  return 0;
}

// The base version refuses codes above 1 in the moored mode, which Mode() always returns here, so
// the range is set up directly to keep cast uploads possible.
int32_t TWL66p::UpLoadInit(int16_t code, int32_t first, int32_t last) { return RangeOfCasts(code, first, last); }

}  // namespace portalk
