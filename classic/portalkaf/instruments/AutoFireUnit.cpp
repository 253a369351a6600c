/*
 * Sets up the auto-fire unit's two classes from fixed tables and answers their upload calls with
 * constants. Both go through one protected constructor, where the column tells them apart, and the
 * status reply is read for the version alone.
 */
#include "classic/portalkaf/instruments/AutoFireUnit.h"

#include "classic/portalk/common/Conversions.h"

namespace portalkaf {

AFM::AFM(IAutoFireHost& host) : AFM(host, EAutoFireClass::kAFM, "AFM") {}

AFM::AFM(IAutoFireHost& host, EAutoFireClass column, const char* instrType)
    : CAutoFireClass(host, column, {instrType, 500, 4800, 2001, "", "", "", "", false}, {4800, "E", 7, -9, 500},
                     {4800}) {
  // Chosen by the column: while this constructor runs, a virtual Caption call would still reach
  // AFM's version, even for an AFMonly.
  configSet_.front() = column == EAutoFireClass::kAFMonly ? std::string("AFM with no CTD Configuration Options")
                                                          : std::string("AFM Configuration Options");
  PresetUploadIdleTicks(5);
}

std::string AFM::Caption(bool afm) const { return afm ? "AFM Configuration Options" : "TWL96 Configuration Options"; }

void AFM::AutoFireType(const std::string& value) {
  CAutoFireClass::AutoFireType(value);
  // Any text but "AFM" gets the second context, an empty one too.
  helpContext_ = value == "AFM" ? 2001 : 3501;
}

void AFM::Reset() {
  ResetCommunication();
  PresetUploadIdleTicks(5);
}

int32_t AFM::UpLoadCommand(int16_t, std::string& command) {
  command = "DD";
  return 0;
}

int32_t AFM::UpLoadInit(int16_t, int32_t, int32_t) { return 100; }

int16_t AFM::ParseStatus(std::string& reply) {
  return Trapped([&] { version_ = VersionIn(reply); });
}

AFMonly::AFMonly(IAutoFireHost& host) : AFM(host, EAutoFireClass::kAFMonly, "AFMonly") {}

std::string AFMonly::Caption(bool afm) const {
  return afm ? "AFM without CTD Configuration Options" : "TWL96 without CTD Configuration Options";
}

}  // namespace portalkaf
