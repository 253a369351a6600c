#pragma once
// The TWL 66 moored CTD and the TWL 66plus with its second version.
#include "platform/config/OxbowCTD.h"
#include "platform/config/Range.h"

// Pressure sensor choices of the TWL 66 family.
enum {
  PRESSURE66_DIGIQUARTZ = 0,
  PRESSURE66_DIGIQUARTZ_TC = 1,
  PRESSURE66_STRAIN_GAUGE = 2,
  PRESSURE66_NONE = 3
};

class C66OxbowCTD : public COxbowCTD {
 public:
  C66OxbowCTD();
  // 0 Digiquartz without temperature compensation, 1 with it, 2 strain gauge, 3 none.
  CRange<int> GetPressureSensorType() const { return m_pressureSensorType; }
  // 0 firmware 4.0 or later, 1 earlier.
  CRange<int> GetFirmwareVersion() const { return m_firmwareVersion; }
  int GetnSampleInterval() const { return m_nSampleInterval; }
  int SetPressureSensorType(int value) { return SetSetting("PressureSensorType", value); }
  int SetFirmwareVersion(int value) { return SetSetting("FirmwareVersion", value); }
  int SetnSampleInterval(int seconds) { return SetSetting("SampleInterval", seconds); }
  double GetScanInterval() const override { return m_nSampleInterval; }
  int GetNumChannelMax() const override { return 7; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;

 private:
  CRange<int> m_pressureSensorType{PRESSURE66_STRAIN_GAUGE, 0, 3};
  CRange<int> m_firmwareVersion{0, 0, 1};
  int m_nSampleInterval = 10;
};

class C66OxbowPlusCTD : public COxbowCTD {
 public:
  C66OxbowPlusCTD();
  CRange<int> GetPressureSensorType() const { return m_pressureSensorType; }
  int SetPressureSensorType(int value) { return SetSetting("PressureSensorType", value); }
  // Seconds; 1 when the value lies within 0.5 s and one day.
  int SetSampleInterval(double seconds) { return SetSetting("SampleInterval", seconds); }
  double GetScanInterval() const override { return m_dSampleInterval; }
  int GetNumChannelMax() const override { return 9; }

 protected:
  explicit C66OxbowPlusCTD(int type);
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;
  bool HasInstrumentTime() const override { return true; }

 private:
  CRange<int> m_pressureSensorType{PRESSURE66_STRAIN_GAUGE, 0, 3};
  double m_dSampleInterval = 10;
};

class C66V2OxbowCTD : public C66OxbowPlusCTD {
 public:
  C66V2OxbowCTD();
};

// The pressure sensor type of a TWL 66 family choice, or -1 for none.
int PressureSensor66(int choice);
