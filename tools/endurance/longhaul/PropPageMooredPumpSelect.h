#pragma once
// The moored pump page: the external pump and its mode.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPageMooredPumpSelect : public CLonghaulPropPage {
 public:
  CPropPageMooredPumpSelect();
  BOOL OnSetActive() override;

 protected:
  LRESULT Leave(bool next) override;

 private:
  void OnSelectionChange();
  void OnMode(UINT id);
  void ShowModes(bool shown);
  DECLARE_MESSAGE_MAP()
};
