/*
 * Builds the thermosalinograph's channels, where the remote temperature choice decides between a
 * third frequency channel ahead of the voltages and a serial sensor behind them. Both versions
 * share this code and differ by the type number given to the constructor.
 */
#include "platform/config/71ThermosalCTD.h"

C71ThermosalCTD::C71ThermosalCTD() : C71ThermosalCTD(CTD_71) {}

C71ThermosalCTD::C71ThermosalCTD(int type) : COxbowCTD(type) { ArrangeSensors(); }

void C71ThermosalCTD::Settings(CFieldVisitor& v) {
  v.Choice("RemoteTempType", "Remote temperature", m_remoteTempType);
  v.Int("NumVoltAdd", "External voltage channels", m_nNumVoltAdd, 0, 4);
  v.Int("SampleInterval", "Sample interval seconds", m_nSampleInterval, 1, 86400);
  // For the second version this is false, so its NMEA time and PC settings are not visited and
  // SetSetting returns 0 for them.
  bool first = GetCTD_ID() == CTD_71;
  NMEAFields(v, true, first, first);
  v.Flag("ScanTimeAdded", "Scan time added", m_bScanTimeAdded);
}

void C71ThermosalCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  if (m_remoteTempType == REMOTE_TEMP_TWL7)
    channels.push_back(Frequency("T2", SENSOR_TEMPERATURE, true));
  Voltages(channels, m_nNumVoltAdd);
  if (m_remoteTempType == REMOTE_TEMP_TWL82) SerialSensors(channels, 1, "S");
}

C71V2ThermosalCTD::C71V2ThermosalCTD() : C71ThermosalCTD(CTD_71_V2) {}
