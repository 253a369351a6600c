#pragma once
// The auxiliary sensor page: how many sensors, and each one's type and current.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPageSensorList : public CLonghaulPropPage {
 public:
  CPropPageSensorList();
  BOOL OnSetActive() override;

 protected:
  LRESULT Leave(bool next) override;

 private:
  void OnCountChange();
  void OnTypeChange(UINT id);
  void ShowRows(int count, bool disableCurrents);
  DECLARE_MESSAGE_MAP()
};
