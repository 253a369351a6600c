#pragma once
// The pressure sensor page: the sensor type and, for a Digiquartz with
// integration, its integration time.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPagePressureSelect : public CLonghaulPropPage {
 public:
  CPropPagePressureSelect();
  BOOL OnSetActive() override;

 protected:
  LRESULT Leave(bool next) override;

 private:
  void OnSelectionChange();
  void ShowIntegrationTime();
  DECLARE_MESSAGE_MAP()
};
