/*
 * Turns the settings of the 66 family into channel lists. Settings names each value with its
 * range, and Channels builds temperature, conductivity, optional pressure, voltages and, on the
 * plus types, serial sensors from those values. ArrangeSensors runs in a constructor body of the
 * class that defines these overrides, because a call from the base constructor would not reach
 * them. The second version overrides nothing and only passes on its type number.
 */
#include "platform/config/66OxbowCTD.h"

int PressureSensor66(int choice) {
  switch (choice) {
    case PRESSURE66_DIGIQUARTZ:
      return SENSOR_PRESSURE_DIGIQUARTZ;
    case PRESSURE66_DIGIQUARTZ_TC:
      return SENSOR_PRESSURE_DIGIQUARTZ_TC;
    case PRESSURE66_STRAIN_GAUGE:
      return SENSOR_PRESSURE_STRAIN_GAUGE_TC;
    default:
      return -1;
  }
}

C66OxbowCTD::C66OxbowCTD() : COxbowCTD(CTD_66) { ArrangeSensors(); }

void C66OxbowCTD::Settings(CFieldVisitor& v) {
  v.Choice("PressureSensorType", "Pressure sensor type", m_pressureSensorType);
  v.Int("NumVoltAdd", "External voltage channels", m_nNumVoltAdd, 0, 4);
  v.Choice("FirmwareVersion", "Firmware version", m_firmwareVersion);
  v.Int("SampleInterval", "Sample interval seconds", m_nSampleInterval, 1, 86400);
  v.Flag("NMEA_Added", "NMEA position data added", m_bNMEA_Added);
  v.Flag("ScanTimeAdded", "Scan time added", m_bScanTimeAdded);
}

void C66OxbowCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  int pressure = PressureSensor66(m_pressureSensorType);
  // Choice 3 yields -1, so the first voltage stands at index 2 instead of 3. Its key V0 stays the
  // same, which lets ArrangeSensors keep the sensor.
  if (pressure >= 0) channels.push_back(Pressure(pressure));
  Voltages(channels, m_nNumVoltAdd);
}

C66OxbowPlusCTD::C66OxbowPlusCTD() : C66OxbowPlusCTD(CTD_66PLUS) {}

C66OxbowPlusCTD::C66OxbowPlusCTD(int type) : COxbowCTD(type) { ArrangeSensors(); }

void C66OxbowPlusCTD::Settings(CFieldVisitor& v) {
  v.Choice("PressureSensorType", "Pressure sensor type", m_pressureSensorType);
  // Three fixed channels and six voltages make the nine of GetNumChannelMax; serial sensors are
  // unlisted and do not count.
  v.Int("NumVoltAdd", "External voltage channels", m_nNumVoltAdd, 0, 6);
  v.Int("SerialSensor", "Serial RS-232 sensor", m_nSerialSensor, 0, kSerialSensorSettingMax);
  // A Real field accepts 0.5, which CSetter::Int would refuse as a fraction.
  v.Real("SampleInterval", "Sample interval seconds", m_dSampleInterval, 0.5, 86400);
  v.Flag("NMEA_Added", "NMEA position data added", m_bNMEA_Added);
}

void C66OxbowPlusCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  int pressure = PressureSensor66(m_pressureSensorType);
  if (pressure >= 0) channels.push_back(Pressure(pressure));
  Voltages(channels, m_nNumVoltAdd);
  SerialSensors(channels, m_nSerialSensor, "S");
}

C66V2OxbowCTD::C66V2OxbowCTD() : C66OxbowPlusCTD(CTD_66PLUS_V2) {}
