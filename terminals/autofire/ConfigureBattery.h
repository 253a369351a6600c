#pragma once
// The battery pages: the auto-fire module's battery type, and the Holdfast's
// battery type with its firmware generation (nickel metal hydride is offered
// only from firmware 1.6 on; older firmware takes nickel-cadmium).
#include "terminals/autofire/ConfigurationPage.h"

namespace ptaf {

enum EBatteryPageControl : UINT {
  IDC_ALKALINE = 1701,
  IDC_NIMH = 1702,
  IDC_NICAD = 1703,
  IDC_BATTERY_GROUP = 1704,
  IDC_FIRMWARE_LABEL = 1705,
  IDC_FIRMWARE = 1706,
};

class CConfigureBattery : public CConfigurationPage {
 public:
  CConfigureBattery(int type, CSettings* settings);
  int LoadFromSettings() override;
  int SaveToSettings() override;

 protected:
  void BuildTemplate(DLGTEMPLATE& t) override;
  void OnPageCreated() override;
};

class CConfigureHoldfast_BatteryFirmware : public CConfigurationPage {
 public:
  CConfigureHoldfast_BatteryFirmware(int type, CSettings* settings);
  int LoadFromSettings() override;
  int SaveToSettings() override;
  void OnBatteryClick();
  void OnSelchangeFirmware();

 protected:
  void BuildTemplate(DLGTEMPLATE& t) override;
  void OnPageCreated() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

}  // namespace ptaf
