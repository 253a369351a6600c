/*
 * Puts one instrument's differences on top of TWL69p: connecting reads its short status, and an
 * upload begins with UpLoadInit and then takes its blocks from UpLoadCommand.
 */
#include "classic/portalk/instruments/TWL89.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"

namespace portalk {

using classic::CRuntimeError;

TWL89::TWL89(IPortalkHost& host) : TWL69p(20, host) {
  Mode("");
  validBauds_ = {1200, 2400, 4800, 9600, 19200, 38400};
}

int16_t TWL89::ParseShortStatus() {
  Ask("*ds\r", 500);
  std::string reply;
  if (!ShortStatusReply(reply)) return -9;
  // Set before the fields are counted, so a reply of fewer than seven still answers 0 with the
  // mode known and the counts left as they were.
  Mode("PROFILE");
  try {
    const std::vector<std::string> f = Fields(reply);
    if (f.size() < 7) return 0;
    TakeCounts(f);
    TakeLogging(f[6]);
  } catch (const CRuntimeError&) {
    ReportStatusError();
    return -9;
  }
  return 0;
}

int16_t TWL89::ParseShortHeader(int32_t castnum) { return AskShortHeader(castnum, 2000); }

int32_t TWL89::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  std::string format = "outputformat=0\r\n";
  Host().OutputString(format);
  return RangeOfCasts(code, first, last);
}

int32_t TWL89::UpLoadCommand(int16_t code, std::string& command) {
  // Both are read before the base call, so the skip follows the state this block was asked in; a
  // retry keeps the skip already set.
  const bool repeat = Retry();
  const bool first = firstBlock_;
  const int32_t scans = TWL69p::UpLoadCommand(code, command);
  // Every block after the first repeats three lines of the one before.
  if (!repeat) ScansToSkip(first || rangeStart_ == rangeEnd_ ? 0 : 3);
  return scans;
}

}  // namespace portalk
