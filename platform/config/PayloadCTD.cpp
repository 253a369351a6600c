/*
 * Describes the payload CTD by its two settings and its channels: T, C and pressure are fixed, and
 * a NumFreqAdd of 1 appends F3, reaching the four channels GetNumChannelMax allows.
 */
#include "platform/config/PayloadCTD.h"

CPayloadCTD::CPayloadCTD() : COxbowCTD(CTD_PAYLOAD) { ArrangeSensors(); }

void CPayloadCTD::Settings(CFieldVisitor& v) {
  v.Int("SampleInterval", "Sample interval seconds", m_nSampleInterval, 1, 3600);
  v.Int("NumFreqAdd", "Added frequency channels", m_nNumFreqAdd, 0, 1);
}

void CPayloadCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Count("T", SENSOR_TEMPERATURE));
  channels.push_back(Count("C", SENSOR_CONDUCTIVITY));
  channels.push_back(Pressure(SENSOR_PRESSURE_STRAIN_GAUGE_TC));
  if (m_nNumFreqAdd > 0) channels.push_back(AddedFrequency("F3", SENSOR_OXYGEN_TWL85F));
}
