/*
 * Models an instrument with a fixed set of eleven listed channels, to which surface PAR and the
 * sensors of two serial ports can be added. The export flags do not change the channel list;
 * ChannelInScan uses them to decide which voltages take up bytes in a scan. The key tables are
 * shared by Settings and the setters, so that a setter's key matches the field it is meant for.
 */
#include "platform/config/72PlusCTD.h"

namespace {
const char* const kBaudRates[8] = {"1200",  "2400",  "4800",  "9600",
                                   "19200", "38400", "57600", "115200"};
const char* const kExportedKeys[8] = {"VoltageExported0", "VoltageExported1", "VoltageExported2",
                                      "VoltageExported3", "VoltageExported4", "VoltageExported5",
                                      "VoltageExported6", "VoltageExported7"};
const char* const kExportedLabels[8] = {"A/D voltage 0 exported", "A/D voltage 1 exported",
                                        "A/D voltage 2 exported", "A/D voltage 3 exported",
                                        "A/D voltage 4 exported", "A/D voltage 5 exported",
                                        "A/D voltage 6 exported", "A/D voltage 7 exported"};
const char* const kSerialKeys[2] = {"SerialSensor0", "SerialSensor1"};
// These prefixes begin the channel keys of each port, and GetSerialSensors tells the ports apart
// by them.
const char* const kSerialPrefixes[2] = {"S0:", "S1:"};
// Temperature, conductivity and pressure stand before the eight voltages.
constexpr int kFirstVoltage = 3;
}  // namespace

C72PlusCTD::C72PlusCTD() : CCTD(CTD_72PLUS) { ArrangeSensors(); }

// The range 0 to 7 of the setting matches the eight table entries; the default 3 gives "9600".
const char* C72PlusCTD::GetInstrumentBaudDescription() const { return kBaudRates[m_baudConsole]; }

CSensor* C72PlusCTD::GetExternalVoltageSensor(int v) const {
  if (v < 0 || v > 7) return nullptr;
  // Voltage 0 is channel 3 and voltage 7 is channel 10. This holds because Channels puts exactly
  // three channels before the voltages.
  CSensor* sensor = GetSensor(kFirstVoltage + v);
  return sensor && sensor->GetSensorID() != SENSOR_FREE ? sensor : nullptr;
}

int C72PlusCTD::GetExternalVoltageExported(int v) const {
  return v >= 0 && v <= 7 ? m_bVoltageExported[v] : 0;
}

int C72PlusCTD::SetExternalVoltageExported(int v, int on) {
  // Returns 0 for a voltage outside 0 to 7 without touching the key table, the same result as for
  // a refused value.
  return v >= 0 && v <= 7 ? SetSetting(kExportedKeys[v], on) : 0;
}

int C72PlusCTD::GetSerialSensorSetting(int port) const {
  return port == 0 || port == 1 ? m_nSerialSetting[port] : 0;
}

int C72PlusCTD::SetSerialSensorSetting(int port, int value) {
  return port == 0 || port == 1 ? SetSetting(kSerialKeys[port], value) : 0;
}

std::vector<CSensor*> C72PlusCTD::GetSerialSensors(int port) const {
  std::vector<CSensor*> sensors;
  if (port != 0 && port != 1) return sensors;
  // Channels and sensors run in the same order, so an index into one serves the other. Setting 4
  // on port 1 gives the keys "S1:4.0" and "S1:4.1". The pointers returned stay owned by the
  // configuration.
  std::vector<SChannel> channels = GetChannels();
  for (std::size_t i = 0; i < channels.size(); ++i)
    if (channels[i].key.rfind(kSerialPrefixes[port], 0) == 0)
      sensors.push_back(GetSensor(static_cast<int>(i)));
  return sensors;
}

void C72PlusCTD::Settings(CFieldVisitor& v) {
  v.Choice("Mode", "Configuration file usage", m_mode);
  v.Flag("DeckUnit", "Using deck unit", m_bDeckUnit);
  v.Choice("BaudConsole", "BaudConsole", m_baudConsole);
  v.Flag("HistoricRate", "Historic rate", m_bHistoricRate);
  NMEAFields(v, true, true, true);
  v.Flag("SPAR_Added", "Surface par voltage added", m_bSPAR_Added);
  v.Flag("ScanTimeAdded", "Scan time added", m_bScanTimeAdded);
  for (int i = 0; i < 8; ++i) v.Flag(kExportedKeys[i], kExportedLabels[i], m_bVoltageExported[i]);
  v.Int(kSerialKeys[0], "Serial RS-232 sensor 0", m_nSerialSetting[0], 0, kSerialSensorSettingMax);
  v.Int(kSerialKeys[1], "Serial RS-232 sensor 1", m_nSerialSetting[1], 0, kSerialSensorSettingMax);
}

void C72PlusCTD::Channels(std::vector<SChannel>& channels) const {
  SChannel t = Frequency("T", SENSOR_TEMPERATURE, true);
  t.name = "Temperature";
  SChannel c = Frequency("C", SENSOR_CONDUCTIVITY, true);
  c.name = "Conductivity";
  channels.push_back(t);
  channels.push_back(c);
  channels.push_back(Pressure(SENSOR_PRESSURE_STRAIN_GAUGE_TC));
  // All eight voltages are present whether exported or not, so a sensor keeps its place when its
  // export flag changes.
  Voltages(channels, 8);
  SparChannel(channels);
  for (int port = 0; port < 2; ++port)
    SerialSensors(channels, m_nSerialSetting[port], kSerialPrefixes[port]);
}

bool C72PlusCTD::ChannelInScan(int channel) const {
  std::vector<SChannel> channels = GetChannels();
  if (channel < 0 || channel >= static_cast<int>(channels.size())) return false;
  // Serial channels are rejected here, so they add no bytes to the layout that ScanLayout builds.
  if (channels[channel].kind == CHANNEL_SERIAL) return false;
  if (channels[channel].kind == CHANNEL_VOLTAGE)
    return m_bVoltageExported[channel - kFirstVoltage] != 0;
  return true;
}
