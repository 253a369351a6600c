/*
 * Defines two averaging instruments with the same three fixed channels, the first of which also
 * takes voltages and NMEA fields. The number of averaged scans is divided by 16 to give the scan
 * interval, so 8 scans make 0.5 s.
 */
#include "platform/config/89DarterCTD.h"

C89DarterCTD::C89DarterCTD() : CCTD(CTD_89) { ArrangeSensors(); }

void C89DarterCTD::Settings(CFieldVisitor& v) {
  v.Int("ScansToAvg", "Scans to average", m_nScansToAvg, 1, 1000);
  v.Int("NumVoltAdd", "External voltage channels", m_nNumVoltAdd, 0, 4);
  NMEAFields(v, true, true, true);
  v.Flag("ScanTimeAdded", "Scan time added", m_bScanTimeAdded);
}

void C89DarterCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  channels.push_back(Pressure(SENSOR_PRESSURE_STRAIN_GAUGE_TC));
  Voltages(channels, m_nNumVoltAdd);
}

C48271S_UCTD::C48271S_UCTD() : CCTD(CTD_48271S) { ArrangeSensors(); }

void C48271S_UCTD::Settings(CFieldVisitor& v) {
  // The only setting visited, so SetSetting returns 0 for keys such as NumVoltAdd.
  v.Int("ScansToAvg", "Scans to average", m_nScansToAvg, 1, 1000);
}

void C48271S_UCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  // The three channels take 3 + 3 + 5 = 11 bytes of a scan.
  channels.push_back(Pressure(SENSOR_PRESSURE_STRAIN_GAUGE_TC));
}
