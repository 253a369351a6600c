/*
 * Turns the status replies of a TWL71 into version, serial number, scan count and log text, and
 * turns a scan range into a run of block commands. UpLoadInit hands the range to plan_ and
 * UpLoadCommand then steps that plan by blockSize_, so UpLoadInit has to come first. ParseStatus
 * works on text it is given, while ParseShortStatus runs its own exchange with the host.
 */
#include "classic/portalk/instruments/TWL71.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/ReadingRules.h"
#include "classic/portalk/instruments/TWL66.h"

namespace portalk {

using classic::CRuntimeError;
using reading::After;
using reading::Find;
using reading::UpTo;

TWL71::TWL71(IPortalkHost& host) : CTypedInstrument(9, host) {}

void TWL71::BlockSize(int16_t value) {
  // A value outside 200 to 499 is ignored, so the 500 that Reset sets cannot be put back through
  // here.
  if (value >= 200 && value <= 499) blockSize_ = value;
}

void TWL71::Reset() {
  Version("?");
  nochars_ = 3;
  blockSize_ = 500;
  halfDuplexId_ = -9;
}

int16_t TWL71::ParseStatus(std::string& text) {
  // Find gives 0 for an absent label; testing all three first means an incomplete reply changes no
  // field.
  for (const char* key : {"SERIAL NO. ", "samples = ", "logdata = "})
    if (Find(text, key) == 0) return -9;
  try {
    Version(UpTo(text, reading::VersionStart(text), " "));
    serialNum_ = UpTo(text, reading::SkipSpaces(text, After(text, "SERIAL NO. ")), " ");
    Mode(" ");
    scans_ = reading::Whole32(UpTo(text, After(text, "samples = "), " ")) - 1;
    log_ = classic::Mid(text, static_cast<long long>(After(text, "logdata = ")), 3);
  } catch (const CRuntimeError&) {
    return -9;
  }
  return 0;
}

int16_t TWL71::ParseShortStatus() {
  ModuleState& state = Host().State();
  // Capture must be on and the buffer empty before the command goes out, or the reply could be
  // missed or mixed with older text.
  state.CaptureReply = true;
  state.ReplyBuffer.clear();
  std::string command = "*ds\r";
  Host().OutputString(command);
  Host().wait(1000);
  // Collecting stops with the parse that asked for the reply.
  state.CaptureReply = false;
  const std::string reply = state.ReplyBuffer;
  if (reply.find("command not allowed") != std::string::npos) return -9;
  const std::vector<std::string> fields = reading::Fields(reply);
  Mode(" ");
  if (fields.size() < 7) return 0;
  // Set before the fields are converted, so a reply that then ends in -9 still leaves "il" behind.
  initString_ = "il";
  try {
    serialNum_ = fields[1];
    Version(fields[2]);
    scans_ = reading::Whole32(fields[3]);
    // Converted only as a check: the number is dropped, but a field that cannot be converted ends
    // in -9.
    static_cast<void>(reading::Whole16(fields[4]));
  } catch (const CRuntimeError&) {
    Host().ShowMessage("Error intrepreting status message");
    return -9;
  }
  Host().SetLogging(fields[6].find('N') == std::string::npos);
  return 0;
}

int16_t TWL71::ParseCastHeaders(std::string& text) { return castList_.Parse(text, TWL66::kHeaderForm); }

bool TWL71::UploadRange(int32_t& first, int32_t& last) const {
  first = plan_.RangeStart();
  last = plan_.RangeEnd();
  return true;
}

int32_t TWL71::UpLoadInit(int16_t code, int32_t first, int32_t last) {
  if (code > 1) return -9;
  return plan_.Start(first, last, blockSize_);
}

int32_t TWL71::UpLoadCommand(int16_t /*code*/, std::string& command) {
  // A retry leaves the plan where it stands, so the same range is built again; the flag lasts for
  // one call.
  if (!retry_) plan_.Next(blockSize_);
  retry_ = false;
  command = "dd" + plan_.Range();
  return plan_.Scans();
}

}  // namespace portalk
