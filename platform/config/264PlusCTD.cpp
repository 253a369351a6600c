#include "platform/config/264PlusCTD.h"

namespace {
const std::vector<const char*> kDeckUnits = {"TWL 265plus Deck Unit", "TWL 67plus V2 Holdfast", "TWL 267plus"};
const std::vector<const char*> kComputerInterfaces = {"RS-232C", "IEEE-488 (GPIB)"};

const char* NameIn(const std::vector<const char*>& names, int value) {
  return value >= 0 && value < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(value)] : "";
}
}  // namespace

C264PlusCTD::C264PlusCTD() : CCTD(CTD_264PLUS) { ArrangeSensors(); }

const char* C264PlusCTD::GetDeckUnitDescription(int deckUnit) { return NameIn(kDeckUnits, deckUnit); }

const char* C264PlusCTD::GetComputerInterfaceDescription(int computerInterface) {
  return NameIn(kComputerInterfaces, computerInterface);
}

void C264PlusCTD::Settings(CFieldVisitor& v) {
  v.Int("NumFreqSuppress", "Frequency channels suppressed", m_nNumFreqSuppress, 0, 2);
  v.Int("NumVoltWordSuppress", "Voltage words suppressed", m_nNumVoltWordSuppress, 0, 4);
  v.Choice("DeckUnit", "Deck unit or Holdfast", m_deckUnit, kDeckUnits);
  v.Named("ComputerInterface", "Computer interface", m_nComputerInterface, 0, 1, kComputerInterfaces);
  v.Int("ScansToAvg", "Scans to average", m_nScansToAvg, 1, 1000);
  NMEAFields(v, true, true, true);
  v.Flag("SPAR_Added", "Surface par voltage added", m_bSPAR_Added);
  v.Flag("ScanTimeAdded", "Scan time added", m_bScanTimeAdded);
}

void C264PlusCTD::Channels(std::vector<SChannel>& channels) const {
  channels.push_back(Frequency("T", SENSOR_TEMPERATURE, true));
  channels.push_back(Frequency("C", SENSOR_CONDUCTIVITY, true));
  channels.push_back(Frequency("P", SENSOR_PRESSURE_DIGIQUARTZ_TC, true));
  if (m_nNumFreqSuppress < 2) channels.push_back(AddedFrequency("F3", SENSOR_TEMPERATURE));
  if (m_nNumFreqSuppress < 1) channels.push_back(AddedFrequency("F4", SENSOR_CONDUCTIVITY));
  Voltages(channels, 8 - 2 * m_nNumVoltWordSuppress);
  SparChannel(channels);
}

void C264PlusCTD::ScanLayout(std::vector<SScanField>& fields) const {
  std::vector<SChannel> channels = GetChannels();
  int offset = 0;
  int spar = -1;
  for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
    if (channels[i].kind == CHANNEL_FREQUENCY) Append(fields, FIELD_FREQUENCY, i, 3, offset);
    if (channels[i].kind == CHANNEL_SPAR) spar = i;
  }
  // Voltages go two to a word; the field names the first of the pair.
  for (int i = 0; i < static_cast<int>(channels.size()); ++i)
    if (channels[i].kind == CHANNEL_VOLTAGE && (i - AddExtVoltFrom()) % 2 == 0)
      Append(fields, FIELD_VOLTAGE_PAIR, i, 3, offset);
  if (spar >= 0) Append(fields, FIELD_SPAR, spar, 3, offset);
  if (m_bNMEA_Added) Append(fields, FIELD_NMEA_POSITION, -1, 7, offset);
  Append(fields, FIELD_STATUS_264, 2, 3, offset);
  if (m_bDepthAdded) Append(fields, FIELD_NMEA_DEPTH, -1, 3, offset);
  if (m_bNMEA_TimeAdded) Append(fields, FIELD_NMEA_TIME, -1, 4, offset);
  if (m_bScanTimeAdded) Append(fields, FIELD_SCAN_TIME, -1, 4, offset);
}

int C264PlusCTD::GetiDigiquartzTemp() const {
  for (const SScanField& f : GetScanLayout())
    if (f.kind == FIELD_STATUS_264) return f.offset;
  return -1;
}
