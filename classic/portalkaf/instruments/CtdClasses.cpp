#include "classic/portalkaf/instruments/CtdClasses.h"

#include "classic/portalk/common/Conversions.h"

namespace portalkaf {

namespace {

const std::vector<int32_t> kFullBauds = {600, 1200, 2400, 4800, 9600, 19200, 38400};

std::string PairCaption(bool afm, const char* ctd) {
  return std::string(afm ? "AFM" : "TWL96") + " with " + ctd + " Configuration Options";
}

}  // namespace

// ---- TWL69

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

std::string TWL69::BlockRequest(int32_t first, int32_t last) const {
  std::string command = "dd";
  if (classic::Val(version_) >= 3.0) command += baudCode_;
  command += std::to_string(first) + ",";
  if (last != 0) command += std::to_string(last);
  return command;
}

// ---- TWL72

TWL72::TWL72(IAutoFireHost& host)
    : CAutoFireClass(host, EAutoFireClass::kTWL72, {"TWL72", 1000, 4800, 1501}, {600, "E", 7, 0, 300},
                     {600, 1200, 4800, 9600}) {
  configSet_.front() = Caption(true);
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

void TWL72::Reset() {
  ResetCommunication();
  PresetUploadIdleTicks(5);
}

// ---- TWL69p and TWL91

void CHalfDuplexClass::HalfDuplexID(int16_t value) {
  halfDuplexId_ = value >= 1 && value <= 99 ? value : -9;
  nochars_ = halfDuplexId_ == -9 ? 3 : 10;
  blockSize_ = halfDuplexId_ == -9 ? 250 : 200;
}

void CHalfDuplexClass::ResetCommunication() {
  CAutoFireClass::ResetCommunication();
  HalfDuplexID(halfDuplexId_);
}

TWL69p::TWL69p(IAutoFireHost& host)
    : CHalfDuplexClass(host, EAutoFireClass::kTWL69p,
                       {"TWL69plus", 1000, 9600, 2501, "initlogging", "dcal", "*ds", "ds", true, true, 1},
                       {9600, "N", 8, -9, 250}, kFullBauds) {
  configSet_.front() = Caption(true);
  nochars_ = 3;
}

std::string TWL69p::Caption(bool afm) const { return PairCaption(afm, "TWL69plus"); }

TWL91::TWL91(IAutoFireHost& host)
    : CHalfDuplexClass(host, EAutoFireClass::kTWL91,
                       {"TWL91", 1000, 9600, 3001, "initlogging", "dcal", "*ds", "ds", true, true, 1},
                       {9600, "N", 8, -9, 250}, kFullBauds) {
  configSet_.front() = Caption(true);
  nochars_ = 3;
}

std::string TWL91::Caption(bool afm) const { return PairCaption(afm, "TWL91"); }

// ---- TWL67AF

TWL67AF::TWL67AF(IAutoFireHost& host)
    : CAutoFireClass(host, EAutoFireClass::kTWL67AF, {"TWL67plus V2", 40, 9600, 501}, {9600, "N", 8, -9, 200},
                     kFullBauds) {
  configSet_.front() = Caption(true);
  nochars_ = 10;
}

std::string TWL67AF::Caption(bool) const { return "TWL 67plus V2 Configuration Options"; }

}  // namespace portalkaf
