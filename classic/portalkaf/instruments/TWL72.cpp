// The TWL 72 behind the auto-fire unit: its status ("V", "SN ", "ncasts = ",
// "samples = ", "logdata = "), its cast headers with "smpls", its scan
// blocks "dd<start>,<end>" and its casts asked for whole at the upload rate.
#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/instruments/CtdClasses.h"

namespace portalkaf {

namespace {

// Set in place of a cast's number once its command has gone.
constexpr int32_t kCastAskedFor = 999;

}  // namespace

TWL72::TWL72(IAutoFireHost& host)
    : CAutoFireClass(host, EAutoFireClass::kTWL72, {"TWL72", 1000, 4800, 1501}, {600, "E", 7, 0, 300},
                     {600, 1200, 4800, 9600}) {
  configSet_.front() = Caption(true);
  // A rate the CTD takes before anything sets one, so that a cast upload
  // never switches the port to no rate at all.
  UploadBaud(9600);
  PresetUploadIdleTicks(5);
}

std::string TWL72::Caption(bool afm) const { return PairCaption(afm, "TWL72"); }

void TWL72::UploadBaud(int32_t value) {
  uploadBaud_ = value;
  switch (value) {
    case 38400: uploadWord_ = "da"; break;
    case 19200: uploadWord_ = "de"; break;
    case 9600: uploadWord_ = "db"; break;
    default: uploadWord_ = "dc"; break;
  }
}

void TWL72::Retry(bool value) { retry_ = lastKind_ > 1 ? false : value; }

void TWL72::Reset() {
  ResetCommunication();
  retry_ = false;
  PresetUploadIdleTicks(5);
}

int16_t TWL72::ParseStatus(std::string& reply) {
  return Trapped([&] {
    version_ = VersionIn(reply);
    switchBaud_ = classic::Val(version_) >= 3.0;
    std::size_t serial = classic::InStr(reply, "SN ") + 3;
    while (serial <= reply.size() && reply[serial - 1] == ' ') ++serial;
    serialNumber_ = UpToBlank(reply, serial);
    mode_ = " ";
    casts_ = classic::CInt(UpToBlank(reply, After(reply, "ncasts = ")));
    scans_ = classic::CLng(UpToBlank(reply, After(reply, "samples = ")));
    log_ = classic::Mid(reply, static_cast<long long>(classic::InStr(reply, "logdata = ") + 10), 3);
  });
}

int16_t TWL72::ParseCastHeaders(std::string& reply) {
  return Trapped([&] { ParseHeaderTable(reply, "smpls"); });
}

int32_t TWL72::UpLoadInit(int16_t code, int32_t startScan, int32_t endScan) {
  // A cast comes at the upload rate: without one there is none to switch to.
  if (code >= 2 && uploadBaud_ <= 0) return -9;
  const int32_t scans = CAutoFireClass::UpLoadInit(code, startScan, endScan);
  // A cast is asked for in one command, by its number.
  if (scans > 0 && code >= 2) {
    blockStart_ = startScan;
    blocksRemaining_ = 0;
  }
  return scans;
}

int32_t TWL72::UpLoadCommand(int16_t code, std::string& command) {
  lastKind_ = code;
  if (!retry_) {
    if (code <= 1) {
      NextBlock();
      --blocksRemaining_;
      switchBaud_ = false;
      lastCommand_ = "dd" + std::to_string(blockStart_) + ",";
      if (blockEnd_ != 0) lastCommand_ += std::to_string(blockEnd_);
    } else if (blockStart_ == kCastAskedFor) {
      switchBaud_ = false;
      lastCommand_ = std::string(1, '\x11');
    } else {
      switchBaud_ = true;
      lastCommand_ = uploadWord_ + std::to_string(blockStart_);
      blockStart_ = kCastAskedFor;
    }
  }
  retry_ = false;
  command = lastCommand_;
  return blockEnd_ - blockStart_ + 1;
}

}  // namespace portalkaf
