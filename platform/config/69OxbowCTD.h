#pragma once
// The TWL 69 profiling CTD, the TWL 69plus and its second version.
#include "platform/config/OxbowCTD.h"
#include "platform/config/Range.h"

class C69OxbowCTD : public COxbowCTD {
 public:
  C69OxbowCTD();
  // 0 Digiquartz with temperature compensation, 1 strain gauge.
  CRange<int> GetPressureSensorType() const { return m_pressureSensorType; }
  // 0 firmware 3.0 or later, 1 earlier.
  CRange<int> GetFirmwareVersion() const { return m_firmwareVersion; }
  // The scan interval in half seconds.
  int Getn0P5_SecInterval() const { return m_n0P5_SecInterval; }
  // The character of a hexadecimal scan whose top bit marks a reference scan.
  int GetRefBitIndex() const { return 0; }
  int SetPressureSensorType(int value) { return SetSetting("PressureSensorType", value); }
  int SetFirmwareVersion(int value) { return SetSetting("FirmwareVersion", value); }
  int Setn0P5_SecInterval(int halfSeconds) {
    return SetSetting("HalfSecondIntervals", halfSeconds);
  }
  double GetScanInterval() const override { return 0.5 * m_n0P5_SecInterval; }
  int GetNumChannelMax() const override { return 7; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;

 private:
  CRange<int> m_pressureSensorType{1, 0, 1};
  CRange<int> m_firmwareVersion{0, 0, 1};
  int m_n0P5_SecInterval = 2;
};

class C69OxbowPlusCTD : public COxbowCTD {
 public:
  C69OxbowPlusCTD();
  // 0 Digiquartz with temperature compensation, 1 strain gauge.
  CRange<int> GetPressureSensorType() const { return m_pressureSensorType; }
  // 0 profiling (scans averaged at 4 Hz), 1 moored (sample interval).
  CRange<int> GetMode() const { return m_mode; }
  int GetnSampleInterval() const { return m_nSampleInterval; }
  int GetnScansToAvg() const { return m_nScansToAvg; }
  int SetPressureSensorType(int value) { return SetSetting("PressureSensorType", value); }
  int SetMode(int value) { return SetSetting("Mode", value); }
  int SetnSampleInterval(int seconds) { return SetSetting("SampleInterval", seconds); }
  int SetnScansToAvg(int scans) { return SetSetting("ScansToAvg", scans); }
  double GetScanInterval() const override;
  int GetNumChannelMax() const override { return 9; }

 protected:
  explicit C69OxbowPlusCTD(int type);
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;
  // Moored samples carry the instrument's time.
  bool HasInstrumentTime() const override { return m_mode == 1; }

 private:
  CRange<int> m_pressureSensorType{1, 0, 1};
  CRange<int> m_mode{0, 0, 1};
  int m_nSampleInterval = 10;
  int m_nScansToAvg = 1;
};

class C69V2OxbowCTD : public C69OxbowPlusCTD {
 public:
  C69V2OxbowCTD();
};
