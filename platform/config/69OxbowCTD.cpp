/*
 * Describes the 69 family through two hooks: Settings exposes the stored values to a visitor, and
 * Channels derives the sensor channels from them. A successful SetSetting goes through Settings
 * and then rearranges the sensors by the new channel list. The plus type adds a mode that selects
 * which of its two timing values sets the scan interval, and the second version differs only in
 * its type number.
 */
#include "platform/config/69OxbowCTD.h"

C69OxbowCTD::C69OxbowCTD() : COxbowCTD(CTD_69) { ArrangeSensors(); }

void C69OxbowCTD::Settings(CFieldVisitor& v) {
  v.Choice("PressureSensorType", "Pressure sensor type", m_pressureSensorType);
  v.Int("NumVoltAdd", "External voltage channels", m_nNumVoltAdd, 0, 4);
  v.Choice("FirmwareVersion", "Firmware version", m_firmwareVersion);
  // Counted in half seconds: 2 gives 1.0 s, and the limits 1 and 240 give 0.5 s and 120 s.
  v.Int("HalfSecondIntervals", "0.5 second intervals", m_n0P5_SecInterval, 1, 240);
  NMEAFields(v, true, true, true);
  v.Flag("SPAR_Added", "Surface par voltage added", m_bSPAR_Added);
  v.Flag("ScanTimeAdded", "Scan time added", m_bScanTimeAdded);
}

void C69OxbowCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  channels.push_back(Pressure(m_pressureSensorType == 0 ? SENSOR_PRESSURE_DIGIQUARTZ_TC
                                                        : SENSOR_PRESSURE_STRAIN_GAUGE));
  Voltages(channels, m_nNumVoltAdd);
  SparChannel(channels);
}

C69OxbowPlusCTD::C69OxbowPlusCTD() : C69OxbowPlusCTD(CTD_69PLUS) {}

C69OxbowPlusCTD::C69OxbowPlusCTD(int type) : COxbowCTD(type) { ArrangeSensors(); }

double C69OxbowPlusCTD::GetScanInterval() const {
  // Mode 1 uses the sample interval as it stands. In mode 0, 4 averaged scans of 0.25 s give 1.0
  // s. The value not in use is kept for a later change of mode.
  return m_mode == 1 ? static_cast<double>(m_nSampleInterval) : 0.25 * m_nScansToAvg;
}

void C69OxbowPlusCTD::Settings(CFieldVisitor& v) {
  v.Choice("PressureSensorType", "Pressure sensor type", m_pressureSensorType);
  v.Int("NumVoltAdd", "External voltage channels", m_nNumVoltAdd, 0, 6);
  v.Choice("Mode", "Mode", m_mode);
  v.Int("SampleInterval", "Sample interval seconds", m_nSampleInterval, 1, 86400);
  v.Int("ScansToAvg", "Scans to average", m_nScansToAvg, 1, 1000);
  v.Int("SerialSensor", "Serial RS-232 sensor", m_nSerialSensor, 0, kSerialSensorSettingMax);
  NMEAFields(v, true, true, true);
  v.Flag("SPAR_Added", "Surface par voltage added", m_bSPAR_Added);
  v.Flag("ScanTimeAdded", "Scan time added", m_bScanTimeAdded);
}

void C69OxbowPlusCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  // Both choices are temperature compensated here, so pressure takes 3 + 2 = 5 bytes of a scan
  // either way.
  channels.push_back(Pressure(m_pressureSensorType == 0 ? SENSOR_PRESSURE_DIGIQUARTZ_TC
                                                        : SENSOR_PRESSURE_STRAIN_GAUGE_TC));
  Voltages(channels, m_nNumVoltAdd);
  SerialSensors(channels, m_nSerialSensor, "S");
  SparChannel(channels);
}

C69V2OxbowCTD::C69V2OxbowCTD() : C69OxbowPlusCTD(CTD_69PLUS_V2) {}
