// The TWL 69 behind the auto-fire unit: its status ("V", "SN ", "MOORED" or
// "PROFILE", "casts = ", "samples = ", "logdata = "), its cast headers with
// "samples", and its block request with the upload rate's code from
// firmware 3.0 on.
#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/instruments/CtdClasses.h"

namespace portalkaf {

TWL69::TWL69(IAutoFireHost& host)
    : CAutoFireClass(host, EAutoFireClass::kTWL69, {"TWL69", 40, 9600, 1001, "il"}, {600, "E", 7, -9, 500},
                     kFullBauds) {
  configSet_.front() = Caption(true);
  UploadBaud(19200);
  switchBaud_ = false;
  PresetUploadIdleTicks(10);
}

std::string TWL69::Caption(bool afm) const { return PairCaption(afm, "TWL69"); }

void TWL69::UploadBaud(int32_t value) {
  uploadBaud_ = value;
  switch (value) {
    case 38400: baudCode_ = "5"; break;
    case 19200: baudCode_ = "4"; break;
    case 1200: baudCode_ = "2"; break;
    case 600: baudCode_ = "1"; break;
    default: baudCode_ = "3"; break;
  }
  switchBaud_ = value != baud_;
}

void TWL69::Reset() {
  ResetCommunication();
  // The code follows the rate it stands for, so that the command and the
  // port agree on the rate of the blocks.
  UploadBaud(19200);
  switchBaud_ = false;
  PresetUploadIdleTicks(10);
}

int16_t TWL69::ParseStatus(std::string& reply) {
  return Trapped([&] {
    version_ = VersionIn(reply);
    // The upload runs at another rate only where the firmware takes the
    // rate's code and that rate is another: the port then follows the code.
    switchBaud_ = classic::Val(version_) >= 3.0 && uploadBaud_ != baud_;
    TakeSerialNumber(reply);
    mode_ = classic::InStr(reply, "MOORED") ? "MOORED" : classic::InStr(reply, "PROFILE") ? "PROFILE" : " ";
    if (mode_ == "PROFILE") {
      const std::size_t start = After(reply, "casts = ");
      const std::size_t cr = classic::InStr(start, reply, "\r");
      const std::string number =
          cr != 0 && cr - start <= 3
              ? classic::Mid(reply, static_cast<long long>(start), static_cast<long long>(cr - start))
              : UpToBlank(reply, start);
      casts_ = classic::CInt(number);
    }
    scans_ = classic::CLng(UpToBlank(reply, After(reply, "samples = "))) - 1;
    const std::size_t log = classic::InStr(reply, "logdata = ");
    log_ = log ? classic::Mid(reply, static_cast<long long>(log + 10), 3) : "No";
  });
}

int16_t TWL69::ParseCastHeaders(std::string& reply) {
  return Trapped([&] { ParseHeaderTable(reply, "samples"); });
}

std::string TWL69::BlockRequest(int32_t first, int32_t last) const {
  std::string command = "dd";
  if (classic::Val(version_) >= 3.0) command += baudCode_;
  command += std::to_string(first) + ",";
  if (last != 0) command += std::to_string(last);
  return command;
}

}  // namespace portalkaf
