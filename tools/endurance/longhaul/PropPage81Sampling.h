#pragma once
// The TWL 81 sampling page: interval, NAvg, sampling type, real-time output
// and the query group, laid out by how the instrument communicates.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPage81Sampling : public CLonghaulPropPage {
 public:
  CPropPage81Sampling();
  BOOL OnSetActive() override;

 protected:
  LRESULT Leave(bool next) override;

 private:
  void OnTransmitRealTime();
  void OnSamplingType(UINT id);
  void ShowTransmitForFirmware();
  DECLARE_MESSAGE_MAP()
};
