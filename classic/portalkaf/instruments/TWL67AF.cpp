// The TWL 67plus V2 with its own auto-fire logic: its status ("V", "SN " or
// "SN. ", "ncasts = ", "samples = ", "logdata = "), its cast headers with
// "smpls" and its block request "dd <start>,<end>".
#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/instruments/CtdClasses.h"

namespace portalkaf {

TWL67AF::TWL67AF(IAutoFireHost& host)
    : CAutoFireClass(host, EAutoFireClass::kTWL67AF, {"TWL67plus V2", 40, 9600, 501}, {9600, "N", 8, -9, 200},
                     kFullBauds) {
  configSet_.front() = Caption(true);
  nochars_ = 10;
}

std::string TWL67AF::Caption(bool) const { return "TWL 67plus V2 Configuration Options"; }

void TWL67AF::ResetCommunication() {
  CAutoFireClass::ResetCommunication();
  halfDuplexId_ = -9;
  nochars_ = 10;
}

int16_t TWL67AF::ParseStatus(std::string& reply) {
  return Trapped([&] {
    version_ = VersionIn(reply);
    TakeSerialNumber(reply);
    mode_ = " ";
    casts_ = classic::CInt(UpToBlank(reply, After(reply, "ncasts = ")));
    scans_ = classic::CLng(UpToBlank(reply, After(reply, "samples = "))) - 1;
    const std::size_t log = classic::InStr(reply, "logdata = ");
    log_ = log ? classic::Mid(reply, static_cast<long long>(log + 10), 3) : "No";
  });
}

int16_t TWL67AF::ParseCastHeaders(std::string& reply) {
  return Trapped([&] { ParseHeaderTable(reply, "smpls"); });
}

int32_t TWL67AF::UpLoadCommand(int16_t, std::string& command) {
  if (!retry_) {
    NextBlock();
    --blocksRemaining_;
  }
  retry_ = false;
  command = "dd " + std::to_string(blockStart_) + ",";
  if (blockEnd_ != 0) command += std::to_string(blockEnd_);
  return blockEnd_ - blockStart_ + 1;
}

}  // namespace portalkaf
