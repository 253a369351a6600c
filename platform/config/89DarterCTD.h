#pragma once
// The TWL 89 Darter CTD and the TWL 48271S underway CTD, both sampling at
// 16 Hz and averaging a number of scans.
#include "platform/config/CTD.h"

class C89DarterCTD : public CCTD {
 public:
  C89DarterCTD();
  int GetnScansToAvg() const { return m_nScansToAvg; }
  int SetnScansToAvg(int scans) { return SetSetting("ScansToAvg", scans); }
  double GetScanInterval() const override { return m_nScansToAvg / 16.0; }
  int GetNumChannelMax() const override { return 7; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;

 private:
  int m_nScansToAvg = 1;
};

class C48271S_UCTD : public CCTD {
 public:
  C48271S_UCTD();
  int GetnScansToAvg() const { return m_nScansToAvg; }
  int SetnScansToAvg(int scans) { return SetSetting("ScansToAvg", scans); }
  double GetScanInterval() const override { return m_nScansToAvg / 16.0; }
  int GetNumChannelMax() const override { return 3; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;

 private:
  int m_nScansToAvg = 1;
};
