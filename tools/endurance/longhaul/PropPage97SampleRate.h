#pragma once
// The TWL 97's fractional sample interval; other instruments pass over it.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPage97SampleRate : public CLonghaulPropPage {
 public:
  CPropPage97SampleRate();
  BOOL OnSetActive() override;

 protected:
  LRESULT Leave(bool next) override;

};
