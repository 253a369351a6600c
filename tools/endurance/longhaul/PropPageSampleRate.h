#pragma once
// The sampling page of the Oxbow family: interval, NCycles, the delays around
// a sample and the query group.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPageSampleRate : public CLonghaulPropPage {
 public:
  CPropPageSampleRate();
  BOOL OnSetActive() override;

 protected:
  LRESULT Leave(bool next) override;

};
