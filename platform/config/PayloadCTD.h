#pragma once
// The CTD of a glider payload: temperature, conductivity and pressure, and
// a frequency oxygen sensor on an added frequency channel.
#include "platform/config/OxbowCTD.h"

class CPayloadCTD : public COxbowCTD {
 public:
  CPayloadCTD();
  // Whole seconds, 1 to 3600; 0 when refused.
  int SetSampleInterval(int seconds) { return SetSetting("SampleInterval", seconds); }
  int GetSampleInterval() const { return m_nSampleInterval; }
  double GetScanInterval() const override { return m_nSampleInterval; }
  int GetNumChannelMax() const override { return 4; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;
  bool HasInstrumentTime() const override { return true; }

 private:
  int m_nSampleInterval = 10;
};
