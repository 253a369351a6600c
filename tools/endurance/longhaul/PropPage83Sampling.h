#pragma once
// The TWL 83 sampling page: interval, sample mode and the query group.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPage83Sampling : public CLonghaulPropPage {
 public:
  CPropPage83Sampling();
  BOOL OnSetActive() override;

 protected:
  LRESULT Leave(bool next) override;

 private:
  void OnSampleMode(UINT id);
  void CheckMode(int mode);
  DECLARE_MESSAGE_MAP()
};
