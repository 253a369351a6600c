/*
 * Defines an instrument with two fixed frequency channels and an optional serial temperature, and
 * with no binary scan fields. The output flags are stored and visited but do not affect the
 * channels.
 */
#include "platform/config/87ThermosalCTD.h"

C87ThermosalCTD::C87ThermosalCTD() : CCTD(CTD_87) { ArrangeSensors(); }

void C87ThermosalCTD::Settings(CFieldVisitor& v) {
  v.Int("SampleInterval", "Sample interval seconds", m_nSampleInterval, 1, 86400);
  v.Flag("OutputConductivity", "Output conductivity", m_bOutputConductivity);
  v.Flag("OutputSalinity", "Output salinity", m_bOutputSalinity);
  v.Flag("OutputSoundVelocity", "Output sound velocity", m_bOutputSoundVelocity);
  v.Flag("UseJunctionBox", "Use junction box", m_bUseJunctionBox);
  v.Flag("TWL82Added", "TWL 82 temperature added", m_bTWL82Added);
  v.Flag("NMEA_Added", "NMEA data added", m_bNMEA_Added);
}

void C87ThermosalCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  // Both flags are needed; either one alone is kept as a setting but adds no sensor.
  if (m_bUseJunctionBox && m_bTWL82Added) SerialSensors(channels, 1, "S");
}

void C87ThermosalCTD::ScanLayout(std::vector<SScanField>&) const {}
