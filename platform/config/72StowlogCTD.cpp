/*
 * Supplies the settings and channels of this instrument and works out its scan interval from the
 * stored output rate. Pressure uses the plain strain gauge type, which takes one 3-byte field in a
 * scan.
 */
#include "platform/config/72StowlogCTD.h"

C72StowlogCTD::C72StowlogCTD() : CCTD(CTD_72) { ArrangeSensors(); }

// The rate is a power of two: choice 3 gives 1 << 3 = 8 scans a second, or 0.125 s.
double C72StowlogCTD::GetScanInterval() const { return 1.0 / (1 << m_dataOutputRate.GetValue()); }

void C72StowlogCTD::Settings(CFieldVisitor& v) {
  v.Int("NumVoltAdd", "External voltage channels", m_nNumVoltAdd, 0, 4);
  v.Choice("FirmwareVersion", "Firmware version", m_firmwareVersion);
  v.Choice("DataOutputRate", "Real time data output rate", m_dataOutputRate);
  NMEAFields(v, true, true, true);
  v.Flag("SPAR_Added", "Surface par voltage added", m_bSPAR_Added);
  v.Flag("ScanTimeAdded", "Scan time added", m_bScanTimeAdded);
}

void C72StowlogCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  channels.push_back(Pressure(SENSOR_PRESSURE_STRAIN_GAUGE));
  Voltages(channels, m_nNumVoltAdd);
  SparChannel(channels);
}
