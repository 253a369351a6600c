/*
 * Declares a configuration whose setters go through SetSetting by key, so that a value is checked
 * against its range and the sensors are rearranged after a change.
 */
#pragma once
// The TWL 72 Stowlog CTD.
#include "platform/config/CTD.h"
#include "platform/config/Range.h"

class C72StowlogCTD : public CCTD {
 public:
  C72StowlogCTD();
  // 0 firmware 2.0 or later, 1 earlier.
  CRange<int> GetFirmwareVersion() const { return m_firmwareVersion; }
  // 0 to 3: 1, 2, 4 or 8 scans a second.
  CRange<int> GetDataOutputRate() const { return m_dataOutputRate; }
  int SetFirmwareVersion(int value) { return SetSetting("FirmwareVersion", value); }
  int SetDataOutputRate(int value) { return SetSetting("DataOutputRate", value); }
  double GetScanInterval() const override;
  // Temperature, conductivity and pressure plus at most four voltages.
  int GetNumChannelMax() const override { return 7; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;

 private:
  CRange<int> m_firmwareVersion{0, 0, 1};
  // Used as a shift count in GetScanInterval.
  CRange<int> m_dataOutputRate{0, 0, 3};
};
