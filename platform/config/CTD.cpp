/*
 * Holds the common engine behind the instrument configurations. Derived classes supply Settings,
 * which shows each stored value to a visitor, and Channels, which lists the channels those values
 * call for. Setting, collecting, assigning and reporting all run through Settings, while
 * ArrangeSensors keeps m_sensors in step with Channels. Scan layouts are computed from the
 * channels and the sensors on them. Code that changes m_sensors must call RebuildLookups
 * afterwards, or FindSensor may answer from old indices.
 */
#include "platform/config/CTD.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/os/NumberFormat.h"

namespace {

// Indexed by instrument type number, so the order must follow the CTD_ constants.
const char* const kInstrumentNames[kInstrumentTypeCount] = {
    "TWL 66 Oxbow CTD",
    "TWL 66plus Oxbow CTD",
    "TWL 69 Oxbow CTD",
    "TWL 69plus Oxbow CTD",
    "TWL 71 Oxbow Thermosalinograph",
    "TWL 72 Stowlog CTD",
    "TWL 87 Wakeline Thermosalinograph",
    "TWL 89 Darter CTD",
    "TWL 264plus/267plus CTD",
    "TWL 48271S UCTD",
    "TWL 66plus V2 Oxbow CTD",
    "TWL 69plus V2 Oxbow CTD",
    "TWL 71 V2 Oxbow Thermosalinograph",
    "TWL Glider Payload CTD",
    "TWL 81 Minnow",
    "TWL 72plus Stowlog CTD",
};

// What an A/D voltage channel and an added frequency channel may carry;
// the first is the default.
const std::vector<int> kVoltageSensors = {SENSOR_FREE,
                                          SENSOR_ALTIMETER,
                                          SENSOR_BOTTOM_CONTACT,
                                          SENSOR_PAR,
                                          SENSOR_TRANSMISSOMETER,
                                          SENSOR_TURBIDITY,
                                          SENSOR_PH,
                                          SENSOR_ORP,
                                          SENSOR_FLUOROMETER,
                                          SENSOR_OXYGEN_CURRENT,
                                          SENSOR_OXYGEN_TWL85,
                                          SENSOR_OXYGEN_TEMPERATURE,
                                          SENSOR_PRESSURE_VOLTAGE,
                                          SENSOR_USER_POLYNOMIAL};
// AddedFrequency puts its own default first and then appends the rest of this list.
const std::vector<int> kFrequencySensors = {SENSOR_FREE, SENSOR_TEMPERATURE, SENSOR_CONDUCTIVITY,
                                            SENSOR_OXYGEN_TWL85F};

struct SSerialSetting {
  const char* name;
  std::vector<int> types;
};
// The index is the stored setting number, so reordering rows would change the meaning of stored
// settings. The order of types within a row sets the order of the channels: rows 4 and 5 differ
// only in that.
const SSerialSetting kSerialSettings[kSerialSensorSettingMax + 1] = {
    {"None", {}},
    {"Temperature, TWL 82", {SENSOR_TEMPERATURE_TWL82}},
    {"GTD-DO", {SENSOR_GTD_DO}},
    {"GTD-N2", {SENSOR_GTD_N2}},
    {"GTD-DO, GTD-N2", {SENSOR_GTD_DO, SENSOR_GTD_N2}},
    {"GTD-N2, GTD-DO", {SENSOR_GTD_N2, SENSOR_GTD_DO}},
    {"GTD-DO, GTD-DO", {SENSOR_GTD_DO, SENSOR_GTD_DO}},
    {"GTD-N2, GTD-N2", {SENSOR_GTD_N2, SENSOR_GTD_N2}},
    {"Pressure, TWL 91", {SENSOR_PRESSURE_TWL91}},
    {"Oxygen, Optode", {SENSOR_OPTODE}},
    {"WET Labs", {SENSOR_WETLABS_RS232}},
    {"Oxygen, TWL 98", {SENSOR_OXYGEN_TWL98}},
};

// Sensor types below this number have a row in the look-up table.
constexpr int kLookupTypes = 128;

// Eight keys exist, which is why Voltages stops at eight whatever count it is given.
const char* const kVoltageKeys[8] = {"V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7"};

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Sets one setting found by its key.
class CSetter : public CFieldVisitor {
 public:
  // A null text marks a numeric value; a non-null text makes the object answer only to Text
  // fields.
  CSetter(const char* key, double number, const char* text)
      : m_key(key), m_number(number), m_text(text) {}
  void Int(const char* key, const char*, int& value, int low, int high) override {
    if (m_text || std::strcmp(key, m_key) != 0) return;
    // Both limits are accepted. A fraction such as 2.5 is refused rather than rounded, and the
    // range test comes before the cast, so the conversion to int cannot overflow.
    if (m_number != std::floor(m_number) || m_number < low || m_number > high) return;
    value = static_cast<int>(m_number);
    m_result = 1;
  }
  void Real(const char* key, const char*, double& value, double low, double high) override {
    if (m_text || std::strcmp(key, m_key) != 0) return;
    if (m_number < low || m_number > high) return;
    value = m_number;
    m_result = 1;
  }
  void Text(const char* key, const char*, std::string& value) override {
    if (!m_text || std::strcmp(key, m_key) != 0) return;
    value = CleanFieldText(m_text);
    m_result = 1;
  }
  // Stays 0 when no field has the key or when the value is refused; the two cases look alike to
  // the caller.
  int m_result = 0;

 private:
  const char* m_key;
  double m_number;
  const char* m_text;
};

int SerialBytes(int sensorType, int& gtdSeen) {
  switch (sensorType) {
    case SENSOR_GTD_DO:
    case SENSOR_GTD_N2:
      // The second gas-tension device also carries its temperature as measured.
      return gtdSeen++ == 0 ? 7 : 10;
    case SENSOR_WETLABS_RS232:
    case SENSOR_OXYGEN_TWL98:
      return 6;
    default:
      return 3;
  }
}

}  // namespace

const char* GetInstrumentName(int type) {
  return type >= 0 && type < kInstrumentTypeCount ? kInstrumentNames[type] : "";
}

std::vector<int> GetSerialSensorTypes(int setting) {
  // An unknown setting gives an empty list, so SerialSensors adds no channels for it.
  if (setting < 0 || setting > kSerialSensorSettingMax) return {};
  return kSerialSettings[setting].types;
}

const char* GetSerialSensorName(int setting) {
  if (setting < 0 || setting > kSerialSensorSettingMax) return "";
  return kSerialSettings[setting].name;
}

CCTD::CCTD(int type) : m_nCTD_ID(type) {}

CCTD::~CCTD() = default;

// The caller owns the copy. The result is null when no object can be created or the values are
// refused.
CCTD* CCTD::Clone() const {
  CCTD* copy = CreateCTDObject(m_nCTD_ID);
  if (copy && !CopyCTDObject(copy, this)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// --- Settings ---

template <class T>
int CCTD::SetOne(const char* key, T value) {
  // Starts as a numeric setter and is replaced by one that fits the type of the value.
  CSetter setter(key, 0, nullptr);
  if constexpr (std::is_same_v<T, const char*>) {
    // A null text becomes an empty one, since CSetter would read null as a numeric value.
    setter = CSetter(key, 0, value ? value : "");
  } else {
    setter = CSetter(key, static_cast<double>(value), nullptr);
  }
  // The derived class's Settings offers its fields one by one, and the setter acts on the one with
  // the matching key.
  Settings(setter);
  // A setting may add, remove or retype channels, so the sensors must follow at once. A refused
  // value leaves them alone.
  if (setter.m_result) ArrangeSensors();
  return setter.m_result;
}

int CCTD::SetSetting(const char* key, int value) { return SetOne(key, value); }
int CCTD::SetSetting(const char* key, double value) { return SetOne(key, value); }
int CCTD::SetSetting(const char* key, const char* text) { return SetOne(key, text); }

// A field left out by a false argument is hidden from every visitor: it can't be set, collected or
// reported through this call.
void CCTD::NMEAFields(CFieldVisitor& v, bool depth, bool time, bool pc) {
  v.Flag("NMEA_Added", "NMEA position data added", m_bNMEA_Added);
  if (depth) v.Flag("NMEA_DepthAdded", "NMEA depth data added", m_bDepthAdded);
  if (time) v.Flag("NMEA_TimeAdded", "NMEA time added", m_bNMEA_TimeAdded);
  if (pc) v.Flag("NMEA_PC", "NMEA device connected to PC", m_bNMEA_PC);
}

void CCTD::Optimize(int on) {
  m_bOptimize = on ? 1 : 0;
  RebuildLookups();
}

void CCTD::RebuildLookups() {
  // An empty table means that look-up is off, and FindSensor then searches the sensors directly.
  m_lookup.clear();
  if (!m_bOptimize) return;
  m_lookup.resize(kLookupTypes);
  for (int i = 0; i < GetSensorCount(); ++i) {
    int id = m_sensors[i]->GetSensorID();
    // Indices are appended in channel order, so entry n of a row is the sensor that a direct
    // search would find as number n.
    if (id >= 0 && id < kLookupTypes) m_lookup[id].push_back(i);
  }
}

// --- Channels ---

namespace {
// The first entry of allowed becomes the default sensor, so the list must not be empty. A locked
// channel refuses a change in CanChangeSensor, and an unlisted one is left out of GetNumChannel.
SChannel MakeChannel(std::string key, int kind, const char* name, std::vector<int> allowed,
                     bool locked, bool listed) {
  SChannel c;
  c.key = std::move(key);
  c.kind = kind;
  c.name = name;
  c.allowed = std::move(allowed);
  c.locked = locked;
  c.listed = listed;
  return c;
}
}  // namespace

SChannel CCTD::Frequency(const std::string& key, int sensorType, bool locked) {
  return MakeChannel(key, CHANNEL_FREQUENCY, "Frequency", {sensorType}, locked, true);
}

SChannel CCTD::AddedFrequency(const std::string& key, int defaultSensor) {
  SChannel c = Frequency(key, defaultSensor, false);
  for (int type : kFrequencySensors)
    if (type != defaultSensor) c.allowed.push_back(type);
  return c;
}

SChannel CCTD::Count(const std::string& key, int sensorType) {
  return MakeChannel(key, CHANNEL_COUNT, "Counts", {sensorType}, true, true);
}

SChannel CCTD::Pressure(int sensorType) {
  return MakeChannel("P", CHANNEL_PRESSURE, "Pressure", {sensorType}, true, true);
}

void CCTD::Voltages(std::vector<SChannel>& channels, int count) {
  for (int i = 0; i < count && i < 8; ++i) {
    channels.push_back(
        MakeChannel(kVoltageKeys[i], CHANNEL_VOLTAGE, "A/D voltage", kVoltageSensors, false, true));
    // AddExtVoltFrom and GetNumVoltAdd find these channels by this mark, not by their kind.
    channels.back().addedVoltage = true;
  }
}

void CCTD::SerialSensors(std::vector<SChannel>& channels, int setting, const std::string& prefix) {
  // With prefix "S", setting 4 gives the keys "S4.0" and "S4.1".
  std::vector<int> types = GetSerialSensorTypes(setting);
  for (std::size_t i = 0; i < types.size(); ++i)
    // The setting is part of the key: another setting makes new sensors.
    channels.push_back(MakeChannel(prefix + std::to_string(setting) + "." + std::to_string(i),
                                   CHANNEL_SERIAL, "Serial RS-232", {types[i]}, true, false));
}

void CCTD::SparChannel(std::vector<SChannel>& channels) const {
  if (m_bSPAR_Added)
    channels.push_back(
        MakeChannel("SPAR", CHANNEL_SPAR, "Surface PAR", {SENSOR_SPAR}, true, false));
}

std::vector<SChannel> CCTD::GetChannels() const {
  std::vector<SChannel> channels;
  // The list is rebuilt from the current settings at each call. It matches m_sensors only once
  // ArrangeSensors has run after a change of settings.
  Channels(channels);
  return channels;
}

int CCTD::GetNumChannel() const {
  int n = 0;
  for (const SChannel& c : GetChannels()) n += c.listed ? 1 : 0;
  return n;
}

int CCTD::GetNumChannelLock() const {
  int n = 0;
  for (const SChannel& c : GetChannels()) {
    // Counts only the leading run of locked channels, so a locked channel behind a free one is not
    // included.
    if (!c.listed || !c.locked) break;
    ++n;
  }
  return n;
}

const char* CCTD::GetChannelName(int channel) const {
  std::vector<SChannel> channels = GetChannels();
  if (channel < 0 || channel >= static_cast<int>(channels.size())) return "";
  return channels[channel].name;
}

int CCTD::AddExtVoltFrom() const {
  std::vector<SChannel> channels = GetChannels();
  int listed = 0;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    if (channels[i].addedVoltage) return static_cast<int>(i);
    listed += channels[i].listed ? 1 : 0;
  }
  // With no added voltage, this is the place where the first would go. Unlisted channels don't
  // count: temperature, conductivity, pressure and one serial sensor give 3.
  return listed;
}

int CCTD::GetNumVoltAdd() const {
  int n = 0;
  for (const SChannel& c : GetChannels()) n += c.addedVoltage ? 1 : 0;
  return n;
}

int CCTD::GetNumFreqChannels() const {
  int n = 0;
  // Goes by the kind of channel, so a Digiquartz on the pressure channel is not counted although
  // it sends a frequency.
  for (const SChannel& c : GetChannels()) n += c.listed && c.kind == CHANNEL_FREQUENCY ? 1 : 0;
  return n;
}

BOOL CCTD::CanChangeSensor(int channel) const {
  std::vector<SChannel> channels = GetChannels();
  if (channel < 0 || channel >= static_cast<int>(channels.size())) return FALSE;
  // A channel that allows one type only has nothing to change to, even when it is not locked.
  return !channels[channel].locked && channels[channel].allowed.size() > 1;
}

bool CCTD::IsSensorAllowed(int channel, int sensorType) const {
  std::vector<SChannel> channels = GetChannels();
  if (channel < 0 || channel >= static_cast<int>(channels.size())) return false;
  return Contains(channels[channel].allowed, sensorType);
}

// Matches old sensors to new channels by key, not by index, so a sensor keeps its calibration when
// channels before it come or go.
void CCTD::ArrangeSensors() {
  std::vector<SChannel> channels = GetChannels();
  std::vector<std::unique_ptr<CSensor>> sensors;
  std::vector<std::string> keys;
  for (const SChannel& c : channels) {
    std::unique_ptr<CSensor> sensor;
    for (std::size_t i = 0; i < m_slotKeys.size(); ++i) {
      // A slot whose sensor has already been moved is null and is passed over.
      if (m_slotKeys[i] != c.key || !m_sensors[i]) continue;
      // The type must still be allowed. When the pressure choice changes from strain gauge to
      // Digiquartz, the key "P" matches but the old sensor is dropped for a new default one.
      if (Contains(c.allowed, m_sensors[i]->GetSensorID())) sensor = std::move(m_sensors[i]);
      break;
    }
    if (!sensor) sensor.reset(CreateSensorObject(c.allowed.front()));
    sensors.push_back(std::move(sensor));
    keys.push_back(c.key);
  }
  // After the swap the local vector holds the old slots, and sensors that found no channel are
  // destroyed with it. Pointers to them obtained from GetSensor end there.
  m_sensors.swap(sensors);
  m_slotKeys.swap(keys);
  RebuildLookups();
}

// --- Sensors ---

CSensor* CCTD::GetSensor(int channel) const {
  if (channel < 0 || channel >= GetSensorCount()) return nullptr;
  return m_sensors[channel].get();
}

// Finds the sensor of this type with zero-based number n, or returns -1. Types outside the table
// are searched for directly even when look-up is on.
int CCTD::FindSensor(int sensorType, int n) const {
  if (n < 0) return -1;
  if (!m_lookup.empty() && sensorType >= 0 && sensorType < kLookupTypes) {
    const std::vector<int>& found = m_lookup[sensorType];
    return n < static_cast<int>(found.size()) ? found[n] : -1;
  }
  for (int i = 0; i < GetSensorCount(); ++i)
    if (m_sensors[i]->GetSensorID() == sensorType && n-- == 0) return i;
  return -1;
}

int CCTD::GetDuplicateOrdinal(int channel) const {
  CSensor* sensor = GetSensor(channel);
  if (!sensor) return -1;
  int ordinal = 0;
  // Counts sensors of the same type on earlier channels, so the first of a type gets 0.
  for (int i = 0; i < channel; ++i)
    ordinal += m_sensors[i]->GetSensorID() == sensor->GetSensorID() ? 1 : 0;
  return ordinal;
}

std::string CCTD::SensorNameOrdinal(int channel) const {
  CSensor* sensor = GetSensor(channel);
  if (!sensor) return "";
  std::string name = sensor->GetSensorName();
  int ordinal = GetDuplicateOrdinal(channel);
  // The second sensor of a type has ordinal 1 and gets ", 2" after its name; the first and free
  // channels get no number.
  if (ordinal > 0 && sensor->GetSensorID() != SENSOR_FREE)
    name += ", " + std::to_string(ordinal + 1);
  return name;
}

BOOL CCTD::ReplaceSensor(int channel, CSensor* sensor) {
  // Takes ownership before any test, so a refused sensor is deleted too. The caller must not use
  // or delete it after either result.
  std::unique_ptr<CSensor> owned(sensor);
  if (!sensor || !IsSensorAllowed(channel, sensor->GetSensorID())) return FALSE;
  m_sensors[channel] = std::move(owned);
  RebuildLookups();
  return TRUE;
}

int Find_TWL85_Sensor_Channel(const CCTD* configuration, int n) {
  return configuration ? configuration->FindSensor(SENSOR_OXYGEN_TWL85, n) : -1;
}

// --- Scans ---

void CCTD::Append(std::vector<SScanField>& fields, int kind, int channel, int bytes, int& offset) {
  // Records the field at the current offset and then moves the offset past it, so the order of
  // calls is the order of bytes in the scan.
  fields.push_back({kind, channel, offset, bytes});
  offset += bytes;
}

// The sensor's type matters as well as the channel's kind. A compensated strain gauge at offset 6
// puts its count at 6 and its temperature at 9, and the next field starts at 11.
void CCTD::AppendChannelFields(std::vector<SScanField>& fields, int channel, int& offset,
                               int& gtdSeen) const {
  std::vector<SChannel> channels = GetChannels();
  const SChannel& c = channels[channel];
  int type = m_sensors[channel]->GetSensorID();
  switch (c.kind) {
    case CHANNEL_FREQUENCY:
      Append(fields, FIELD_FREQUENCY, channel, 3, offset);
      if (type == SENSOR_PRESSURE_DIGIQUARTZ_TC)
        Append(fields, FIELD_PRESSURE_TEMPERATURE, channel, 2, offset);
      break;
    case CHANNEL_COUNT:
      Append(fields, FIELD_COUNT, channel, 3, offset);
      break;
    case CHANNEL_PRESSURE:
      switch (type) {
        case SENSOR_PRESSURE_DIGIQUARTZ:
          Append(fields, FIELD_FREQUENCY, channel, 3, offset);
          break;
        case SENSOR_PRESSURE_DIGIQUARTZ_TC:
          Append(fields, FIELD_FREQUENCY, channel, 3, offset);
          Append(fields, FIELD_PRESSURE_TEMPERATURE, channel, 2, offset);
          break;
        case SENSOR_PRESSURE_STRAIN_GAUGE_TC:
          Append(fields, FIELD_COUNT, channel, 3, offset);
          Append(fields, FIELD_PRESSURE_TEMPERATURE, channel, 2, offset);
          break;
        default:
          Append(fields, FIELD_COUNT, channel, 3, offset);
          break;
      }
      break;
    case CHANNEL_VOLTAGE:
      Append(fields, FIELD_VOLTAGE, channel, 2, offset);
      break;
    case CHANNEL_SERIAL:
      Append(fields, FIELD_SERIAL, channel, SerialBytes(type, gtdSeen), offset);
      break;
    case CHANNEL_SPAR:
      Append(fields, FIELD_SPAR, channel, 2, offset);
      break;
  }
}

bool CCTD::ChannelInScan(int) const { return true; }

void CCTD::ScanLayout(std::vector<SScanField>& fields) const {
  std::vector<SChannel> channels = GetChannels();
  int offset = 0;
  int gtdSeen = 0;
  int spar = -1;
  for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
    // Surface PAR is held back here and placed after the instrument time, although its channel may
    // stand before the serial ones.
    if (channels[i].kind == CHANNEL_SPAR) {
      spar = i;
      continue;
    }
    if (ChannelInScan(i)) AppendChannelFields(fields, i, offset, gtdSeen);
  }
  // Fields that belong to no channel carry channel -1. The order of these lines fixes the offsets
  // of everything that follows the sensors.
  if (HasInstrumentTime()) Append(fields, FIELD_INSTRUMENT_TIME, -1, 4, offset);
  if (spar >= 0) Append(fields, FIELD_SPAR, spar, 2, offset);
  if (m_bNMEA_Added) Append(fields, FIELD_NMEA_POSITION, -1, 7, offset);
  if (m_bDepthAdded) Append(fields, FIELD_NMEA_DEPTH, -1, 3, offset);
  if (m_bNMEA_TimeAdded) Append(fields, FIELD_NMEA_TIME, -1, 4, offset);
  if (m_bScanTimeAdded) Append(fields, FIELD_SCAN_TIME, -1, 4, offset);
}

std::vector<SScanField> CCTD::GetScanLayout() const {
  std::vector<SScanField> fields;
  ScanLayout(fields);
  return fields;
}

int CCTD::GetScanBytes() const {
  int bytes = 0;
  for (const SScanField& f : GetScanLayout()) bytes += f.bytes;
  return bytes;
}

// A scan is written as hexadecimal text with two characters to a byte, so 11 bytes make 22
// characters.
int CCTD::GetScanLen() const { return 2 * GetScanBytes(); }

int CCTD::HexToBin(const char* hex, int chars, unsigned char* bytes) {
  // The output needs room for chars / 2 bytes. Zero characters succeed and write nothing.
  if (!hex || !bytes || chars < 0 || chars % 2 != 0) return 0;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (int i = 0; i < chars; i += 2) {
    int high = digit(hex[i]);
    // The second character is read only when the first is a digit, so a string that ends early is
    // not read past its terminator.
    int low = high < 0 ? -1 : digit(hex[i + 1]);
    if (low < 0) return 0;
    // "1F" gives 1 * 16 + 15 = 31. Bytes decoded before a bad character stay written although the
    // result is 0.
    bytes[i / 2] = static_cast<unsigned char>(high * 16 + low);
  }
  return 1;
}

// --- Values ---

SConfigValues CCTD::Collect() const {
  // The sensors are taken in channel order, and Assign relies on that order to put them back.
  SConfigValues values;
  values.type = m_nCTD_ID;
  CFieldCollector collector;
  // Collecting only reads the settings.
  const_cast<CCTD*>(this)->Settings(collector);
  values.settings = collector.m_values;
  for (const auto& sensor : m_sensors)
    values.sensors.push_back({sensor->GetSensorID(), sensor->CollectFields()});
  return values;
}

// Returns an empty string on success and a message otherwise. A failure after the settings were
// applied can leave the object partly changed, which is why CopyCTDObject tries a fresh object
// first.
std::string CCTD::Assign(const SConfigValues& values) {
  if (values.type != m_nCTD_ID)
    return "the configuration is for instrument type " + std::to_string(values.type) + ", not " +
           std::to_string(m_nCTD_ID);
  CFieldApplier settings(values.settings, "setting");
  Settings(settings);
  settings.Finish();
  if (settings.Failed()) return settings.m_error;
  // The new settings decide the channels, so this must come before the sensor list is checked. It
  // also gives m_sensors one slot for each channel, which the loop below writes to.
  ArrangeSensors();
  std::vector<SChannel> channels = GetChannels();
  if (values.sensors.size() != channels.size())
    return "the configuration lists " + std::to_string(values.sensors.size()) +
           " sensors where its settings call for " + std::to_string(channels.size());
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const SSensorValues& s = values.sensors[i];
    std::string where = "sensor " + std::to_string(i);
    if (!Contains(channels[i].allowed, s.type))
      return where + ": sensor type " + std::to_string(s.type) + " (" + GetSensorTypeName(s.type) +
             ") cannot stand on channel '" + channels[i].key + "'";
    std::unique_ptr<CSensor> sensor(CreateSensorObject(s.type));
    CFieldApplier fields(s.fields, where);
    sensor->Fields(fields);
    fields.Finish();
    if (fields.Failed()) return fields.m_error;
    // The slot is replaced only after all fields of the new sensor were accepted.
    m_sensors[i] = std::move(sensor);
  }
  // ArrangeSensors built the table for the sensors it left in place, and the loop may since have
  // put other types there.
  RebuildLookups();
  return "";
}

BOOL CopyCTDObject(CCTD* destination, const CCTD* source) {
  if (!destination || !source || destination->GetCTD_ID() != source->GetCTD_ID()) return FALSE;
  // Copying an object to itself succeeds without collecting or assigning anything.
  if (destination == source) return TRUE;
  SConfigValues values = source->Collect();
  // Tried on a fresh object first, so that a refusal changes nothing.
  std::unique_ptr<CCTD> trial(CreateCTDObject(source->GetCTD_ID()));
  if (!trial || !trial->Assign(values).empty()) return FALSE;
  return destination->Assign(values).empty() ? TRUE : FALSE;
}

BOOL CTD_ObjectsEqual(const CCTD* a, const CCTD* b) {
  // Two null pointers count as equal, a null and an object as different.
  if (!a || !b) return a == b;
  if (a->GetCTD_ID() != b->GetCTD_ID()) return FALSE;
  SConfigValues va = a->Collect();
  SConfigValues vb = b->Collect();
  // The sizes are compared first because the loop indexes both lists by the same i.
  if (va.settings != vb.settings || va.sensors.size() != vb.sensors.size()) return FALSE;
  for (std::size_t i = 0; i < va.sensors.size(); ++i)
    if (va.sensors[i].type != vb.sensors[i].type || va.sensors[i].fields != vb.sensors[i].fields)
      return FALSE;
  return TRUE;
}

// --- Report ---

std::string CCTD::GetReportText(const char* path) const {
  std::string text;
  // Each line ends in CR LF, so a Windows stream in text mode would write a second CR.
  auto line = [&text](const std::string& s) { text += s + "\r\n"; };
  auto value = [](const SFieldValue& f) {
    // Flags print as Yes or No. Other fields print their shown text when they have one and the
    // stored text otherwise.
    if (f.flag) return std::string(f.text == "0" ? "No" : "Yes");
    return f.shown.empty() ? f.text : f.shown;
  };
  SConfigValues values = Collect();
  line("Instrument configuration: " + std::string(path && *path ? path : "(not saved)"));
  line("Instrument type: " + std::string(GetCTD_Name()));
  for (const SFieldValue& f : values.settings) line(f.label + ": " + value(f));
  int length = GetScanLen();
  line("Scan length: " + std::to_string(length) +
       (m_nCTD_ID == CTD_264PLUS ? " bytes"
        : m_nCTD_ID == CTD_87    ? " (text lines)"
                                 : " characters"));
  line("Scan interval: " + tw::os::CrtFormat("%.4f", GetScanInterval()) + " seconds");
  std::vector<SChannel> channels = GetChannels();
  line("Sensors: " + std::to_string(channels.size()));
  // Channels and collected sensors share the index i; the printed number is one higher, so channel
  // 0 appears as 1.
  for (std::size_t i = 0; i < channels.size(); ++i) {
    line("  " + std::to_string(i + 1) + ". " + channels[i].name + ": " +
         SensorNameOrdinal(static_cast<int>(i)));
    for (const SFieldValue& f : values.sensors[i].fields)
      line("      " + f.label + " = " + value(f));
  }
  return text;
}

int CCTD::Report(FILE* stream, const char* path, int) const {
  if (!stream) return 0;
  std::string text = GetReportText(path);
  // A short write counts as failure, though part of the text may already be in the stream.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 1 : 0;
}
