#pragma once
// The settings of configuration type 0, the Holdfast with the TWL 2plus:
// one serial rate, the CTD's configuration file with a firmware threshold
// of 1.6, closure on the upcast only with the bottom bottle (its closure
// logic holds no closure option), the upload options and the CTD's header
// option (no sampler header option), the battery and the bottles.
#include "terminals/autofire/Settings.h"

namespace ptaf {

class CSettings_Holdfast_2 final : public CSettings {
 public:
  CSettings_Holdfast_2() : CSettings(kHoldfast2plus) {}

  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  bool IsEqualTo(const CSettings& other) const override;
  int ImportOldIni(const std::vector<std::string>& lines) override;
  void Report(std::ostream& out) const override;

  // The configuration's name.
  static constexpr const char* kTitle = "TWL 67plus V2 Holdfast with TWL 2plus";
};

}  // namespace ptaf
