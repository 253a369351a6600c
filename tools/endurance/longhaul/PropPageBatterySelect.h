#pragma once
// The battery page: the battery type, and the deployment values that
// derate it or set the oxygen pump time.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPageBatterySelect : public CLonghaulPropPage {
 public:
  CPropPageBatterySelect();
  BOOL OnSetActive() override;

 protected:
  LRESULT Leave(bool next) override;

 private:
  // Stores a deployment value within its limits; false when it failed.
  bool StoreRange(int id, double low, double high, void (CMooredInstrument::*set)(double));
};
