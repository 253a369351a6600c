#include "classic/portalk/instruments/TWL89.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"

namespace portalk {

using classic::CInt;
using classic::CLng;
using classic::CRuntimeError;

TWL89::TWL89(IPortalkHost& host) : TWL69p(20, host) {
  Mode("");
  validBauds_ = {1200, 2400, 4800, 9600, 19200, 38400};
}

int16_t TWL89::ParseShortStatus() {
  Ask("*ds\r", 500);
  ModuleState& state = Host().State();
  state.CaptureReply = false;
  const std::string reply = state.ReplyBuffer;
  if (reply.find("command not allowed") != std::string::npos) return -9;
  Mode("PROFILE");
  try {
    const std::vector<std::string> f = Fields(reply);
    if (f.size() < 7) return 0;
    serialNum_ = f[1];
    Version(f[2]);
    scans_ = CLng(f[3]);
    casts_ = CInt(f[4]);
    TakeLogging(f[6]);
  } catch (const CRuntimeError&) {
    ReportStatusError();
    return -9;
  }
  return 0;
}

int16_t TWL89::ParseShortHeader(int32_t castnum) {
  Host().State().PromptSeen = false;
  Ask("*dh" + std::to_string(castnum) + "," + std::to_string(castnum) + "\r\n", 2000);
  Host().State().CaptureReply = false;
  try {
    const std::vector<std::string> f = Fields(Host().State().ReplyBuffer);
    if (f.size() < 5) return -9;
    castFirstScan_ = CLng(f[3]);
    castLastScan_ = CLng(f[4]);
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

int32_t TWL89::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  std::string format = "outputformat=0\r\n";
  Host().OutputString(format);
  if (code == 2 && first > casts_) return -9;
  if (code == 3 && casts_ == 0) return -9;
  if (code == 4 && (first > casts_ || last > casts_)) return -9;
  if (code <= 1) return SetRange(first, last);
  if (ParseShortHeader(first) == -9) return -9;
  return SetRange(castFirstScan_, castLastScan_);
}

int32_t TWL89::UpLoadCommand(int16_t code, std::string& command) {
  const bool repeat = Retry();
  const bool first = firstBlock_;
  const int32_t scans = TWL69p::UpLoadCommand(code, command);
  // Every block after the first repeats three lines of the one before.
  if (!repeat) ScansToSkip(first || rangeStart_ == rangeEnd_ ? 0 : 3);
  return scans;
}

}  // namespace portalk
