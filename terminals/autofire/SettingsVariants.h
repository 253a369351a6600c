#pragma once
// The settings classes of the auto-fire module and the Sipper with each CTD
// (configuration types 1 to 14). They add no members: what differs is
// which settings belong to the configuration, and so which ones each writes
// to and reads from the program setup file, compares, converts from an
// older settings file and reports. That is one table (SettingsVariants.cpp:
// a row per CTD family, and the sampler); the classes only name their type.
#include "terminals/autofire/Settings.h"

namespace ptaf {

// How a family compares its CTD settings.
enum class ECtdComparison {
  kWithUploadBaud,    // TWL 69
  kWithFirmware,      // TWL 72 (and the Sipper's TWL 72plus)
  kPlainAndBlock,     // TWL 69plus: IsEqualCtdSettings and the block size
  kWithFormat,        // TWL 69plus V2
  kFirmwareAndFormat, // the AFM's TWL 72plus
  kLine,              // TWL 91: baud, data bits, parity, real-time baud
  kNone,              // no CTD
};

// How a family converts an older settings file.
enum class EOldIniImport { kFull, kPlus, kTwl91, kNoCtd, kNothing };

struct SCtdFamily {
  const char* ctdTitle;  // "TWL 69", ... "no CTD"
  bool baudRate;         // BaudRate and RealTimeBaudRate
  bool uploadBaud;       // UploadBaudRate
  bool lineFraming;      // DataBits and Parity
  bool instrumentConfiguration;  // XMLConPath and FirmwareVersion
  bool closureLogic;
  bool uploadOption;
  bool ctdOptions;       // HeaderOptionCTD and UploadBlockSize
  bool missingHeaderIsNone;
  bool uploadFormat;
  ECtdComparison comparison;
  EOldIniImport import;
};

// The configuration types 1 to 14 (the Holdfast's is SettingsHoldfast.h).
class CSettingsSamplerWithCtd : public CSettings {
 public:
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  bool IsEqualTo(const CSettings& other) const override;
  int ImportOldIni(const std::vector<std::string>& lines) override;
  void Report(std::ostream& out) const override;

  // "AFM with TWL 72", "TWL 96 with no CTD", ...
  std::string Title() const;
  const SCtdFamily& Family() const { return m_family; }

 protected:
  explicit CSettingsSamplerWithCtd(int type);

 private:
  bool IsAFM() const { return Row().sampler == kSamplerAFM; }
  bool CtdEqual(const CSettings& other) const;

  const SCtdFamily& m_family;
};

#define PTAF_SETTINGS_CLASS(name, type)                              \
  class name final : public CSettingsSamplerWithCtd {                \
   public:                                                           \
    name() : CSettingsSamplerWithCtd(type) {}                        \
  }

PTAF_SETTINGS_CLASS(CSettings_AFM_69, kAFM69);
PTAF_SETTINGS_CLASS(CSettings_AFM_69plus, kAFM69plus);
PTAF_SETTINGS_CLASS(CSettings_AFM_72, kAFM72);
PTAF_SETTINGS_CLASS(CSettings_AFM_91, kAFM91);
PTAF_SETTINGS_CLASS(CSettings_AFM_No_CTD, kAFMNoCTD);
PTAF_SETTINGS_CLASS(CSettings_Sipper_69, kSipper69);
PTAF_SETTINGS_CLASS(CSettings_Sipper_69plus, kSipper69plus);
PTAF_SETTINGS_CLASS(CSettings_Sipper_72, kSipper72);
PTAF_SETTINGS_CLASS(CSettings_Sipper_91, kSipper91);
PTAF_SETTINGS_CLASS(CSettings_Sipper_No_CTD, kSipperNoCTD);
PTAF_SETTINGS_CLASS(CSettings_AFM_69plusV2, kAFM69plusV2);
PTAF_SETTINGS_CLASS(CSettings_Sipper_69plusV2, kSipper69plusV2);
PTAF_SETTINGS_CLASS(CSettings_AFM_72plus, kAFM72plus);
PTAF_SETTINGS_CLASS(CSettings_Sipper_72plus, kSipper72plus);

#undef PTAF_SETTINGS_CLASS

}  // namespace ptaf
