/*
 * Describes the Minnow to its base classes: Settings lists what can be set, with bounds, and
 * Channels derives the channel list from the two sensor settings. The setters in the header go by
 * key, so a key changed in Settings must change there too.
 */
#include "platform/config/Minnow.h"

CMinnow::CMinnow() : COxbowCTD(CTD_81) { ArrangeSensors(); }

void CMinnow::Settings(CFieldVisitor& v) {
  v.Real("SampleInterval", "Sample interval seconds", m_dSampleInterval, 0.5, 86400);
  v.Text("DeviceType", "Device type", m_deviceType);
  v.Text("FirmwareVersion", "Firmware version", m_firmwareVersion);
  v.Flag("PressureSensorPresent", "Pressure sensor installed", m_bPressureSensorPresent);
  v.Int("OxygenSensorPresent", "Oxygen sensor", m_nOxygenSensorPresent, 0, 2);
  v.Flag("LatitudeOption", "Use the instrument's latitude", m_bLatitudeOption);
  v.Real("Latitude", "Latitude", m_dLatitude, -90, 90);
  v.Flag("ReferencePressureOption", "Use the reference pressure", m_bReferencePressureOption);
  v.Real("ReferencePressure", "Reference pressure [db]", m_dReferencePressure, -100, 12000);
}

void CMinnow::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Count("T", SENSOR_TEMPERATURE));
  channels.push_back(Count("C", SENSOR_CONDUCTIVITY));
  if (m_nOxygenSensorPresent == MINNOW_OXYGEN_FREQUENCY) {
    channels.push_back(Count("O", SENSOR_OXYGEN_TWL85F));
  } else if (m_nOxygenSensorPresent == MINNOW_OXYGEN_TWL98) {
    // The optical sensor's two readings take six bytes, as a serial sensor's do.
    SChannel c = Count("O98", SENSOR_OXYGEN_TWL98);
    c.kind = CHANNEL_SERIAL;
    channels.push_back(c);
  }
  // Pressure goes last, after any oxygen channel, so with both fitted the order is T, C, oxygen,
  // pressure: the four channels GetNumChannelMax allows.
  if (m_bPressureSensorPresent) channels.push_back(Pressure(SENSOR_PRESSURE_STRAIN_GAUGE_TC));
}
