#pragma once
// The TWL 81 Minnow moored CTD recorder, whose configuration is built from
// its uploads: temperature and conductivity always, a strain-gauge pressure
// sensor and a frequency or optical oxygen sensor when fitted.
#include <string>

#include "platform/config/OxbowCTD.h"

enum { MINNOW_OXYGEN_NONE = 0, MINNOW_OXYGEN_FREQUENCY = 1, MINNOW_OXYGEN_TWL98 = 2 };

class CMinnow : public COxbowCTD {
 public:
  CMinnow();
  // 1 when the interval lies within 0.5 s and one day.
  int SetSampleInterval(double seconds) { return SetSetting("SampleInterval", seconds); }
  double GetSampleInterval() const { return m_dSampleInterval; }
  int SetDeviceType(const char* text) { return SetSetting("DeviceType", text); }
  int SetFirmwareVersion(const char* text) { return SetSetting("FirmwareVersion", text); }
  const char* GetDeviceType() const { return m_deviceType.c_str(); }
  const char* GetFirmwareVersion() const { return m_firmwareVersion.c_str(); }
  // 1 adds the pressure sensor (sensor type 46), 0 takes it away.
  int SetPressureSensorPresent(int present) { return SetSetting("PressureSensorPresent", present); }
  int GetPressureSensorPresent() const { return m_bPressureSensorPresent; }
  // 1 adds a frequency oxygen sensor (66), 2 an optical one (72), 0 none.
  int SetOxygenSensorPresent(int kind) { return SetSetting("OxygenSensorPresent", kind); }
  int GetOxygenSensorPresent() const { return m_nOxygenSensorPresent; }
  // With the option set, calculations take the instrument's latitude.
  int GetLatitudeOption() const { return m_bLatitudeOption; }
  double GetLatitude() const { return m_dLatitude; }
  int SetLatitudeOption(int on) { return SetSetting("LatitudeOption", on); }
  int SetLatitude(double degrees) { return SetSetting("Latitude", degrees); }
  // Without a pressure sensor, calculations take this pressure (decibars,
  // the deployment's, from the upload) when the option is set: salinity and
  // density need one.
  int GetReferencePressureOption() const { return m_bReferencePressureOption; }
  double GetReferencePressure() const { return m_dReferencePressure; }
  int SetReferencePressureOption(int on) { return SetSetting("ReferencePressureOption", on); }
  int SetReferencePressure(double decibars) { return SetSetting("ReferencePressure", decibars); }
  double GetScanInterval() const override { return m_dSampleInterval; }
  int GetNumChannelMax() const override { return 4; }

 protected:
  void Settings(CFieldVisitor& v) override;
  void Channels(std::vector<SChannel>& channels) const override;
  bool HasInstrumentTime() const override { return true; }

 private:
  double m_dSampleInterval = 10;
  std::string m_deviceType;
  std::string m_firmwareVersion;
  int m_bPressureSensorPresent = 0;
  int m_nOxygenSensorPresent = MINNOW_OXYGEN_NONE;
  int m_bLatitudeOption = 0;
  double m_dLatitude = 0;
  int m_bReferencePressureOption = 0;
  double m_dReferencePressure = 0;
};
