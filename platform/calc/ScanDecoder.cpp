#include "platform/calc/ScanDecoder.h"

#include <algorithm>

#include "platform/calc/SensorEquations.h"
#include "platform/config/TW_ConfigCTD.h"

namespace CalcCTD {
namespace {

constexpr double kVoltsFullScale = 5.0;
// A TWL 71 conductivity reading below this frequency (no cell gives one) has
// wrapped past the counter's range.
constexpr double kWrappedConductivityBelowHz = 1000.0;

bool IsThermosalinograph71(int type) { return type == CTD_71 || type == CTD_71_V2; }

int Stage(int sensorType) {
  switch (sensorType) {
    case SENSOR_TEMPERATURE:
    case SENSOR_TEMPERATURE_TWL82:
      return 0;
    case SENSOR_CONDUCTIVITY:
      return 2;
    default:
      return IsPressureSensorType(sensorType) ? 1 : 3;
  }
}

}  // namespace

CSharedCalcScan::CSharedCalcScan() = default;
CSharedCalcScan::~CSharedCalcScan() = default;

int CSharedCalcScan::Setup(const SCalcConfigInfo& info, const CCTD* configuration, int mode) {
  const int result = CSharedCalc::Setup(info, configuration, mode);
  m_configuration.reset();
  m_plan.clear();
  m_order.clear();
  m_readings.clear();
  m_full = SScanLayout();
  m_withoutPosition = SScanLayout();
  if (result != 0 || configuration == nullptr) return result;
  m_configuration.reset(configuration->Clone());
  if (!m_configuration) return kSetupFailed;
  m_full = GetScanLayoutOf(*m_configuration, true);
  m_withoutPosition = GetScanLayoutOf(*m_configuration, false);
  if (m_full.bytes > kMaxScanBytes) return kSetupFailed;
  BuildPlan();
  return 0;
}

void CSharedCalcScan::BuildPlan() {
  const CCTD& ctd = *m_configuration;
  const std::vector<SChannel> channels = ctd.GetChannels();
  m_plan.assign(channels.size(), SChannelPlan());
  m_readings.assign(channels.size(), SReading());
  m_primaryPressureID = m_info.pressureID;
  m_instrumentType = ctd.GetCTD_ID();
  int frequencies = 0, voltages = 0, wetLabs = 0, oxygen = 0;
  std::vector<int> pressureIDs;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    SChannelPlan& plan = m_plan[i];
    const int channel = static_cast<int>(i);
    plan.kind = channels[i].kind;
    plan.sensor = ctd.GetSensor(channel);
    plan.sensorType = plan.sensor ? plan.sensor->GetSensorID() : SENSOR_FREE;
    plan.ordinal = std::max(ctd.GetDuplicateOrdinal(channel), 0);
    if (plan.kind == CHANNEL_FREQUENCY && channels[i].listed) plan.frequencyOrdinal = frequencies++;
    if (plan.kind == CHANNEL_VOLTAGE) plan.voltageOrdinal = voltages++;
    if (plan.sensorType == SENSOR_WETLABS_RS232) {
      plan.wetLabsFirst = wetLabs;
      wetLabs += 3;
    }
    if (plan.sensorType == SENSOR_OXYGEN_TWL85 || plan.sensorType == SENSOR_OXYGEN_TWL85F) plan.ordinal = oxygen++;
    if (IsPressureSensorType(plan.sensorType)) {
      const int id = PressureCalcID(plan.sensorType, ctd.GetCTD_ID());
      // Each pressure variable shows the first sensor that gives it.
      if (std::find(pressureIDs.begin(), pressureIDs.end(), id) == pressureIDs.end()) {
        plan.pressureID = id;
        pressureIDs.push_back(id);
      }
    }
    plan.stage = Stage(plan.sensorType);
    m_order.push_back(channel);
  }
  std::stable_sort(m_order.begin(), m_order.end(),
                   [this](int a, int b) { return m_plan[a].stage < m_plan[b].stage; });
}

void CSharedCalcScan::Reset() {
  CSharedCalc::Reset();
  m_lastModulo = -1;
  m_moduloErrors = 0;
}

const SScanLayout* CSharedCalcScan::ReadBytes(int length, const char* scan) {
  if (!m_configuration || scan == nullptr) return nullptr;
  const int n = TrimmedScanLength(scan, length);
  const SScanLayout* layout = MatchLayout(m_full, m_withoutPosition, n);
  if (layout == nullptr || !HexToBytes(scan, n, m_bytes)) return nullptr;
  return layout;
}

void CSharedCalcScan::MarkAllBad() { ClearChannels(); }

int CSharedCalcScan::Decode(int length, const char* scan) {
  const SScanLayout* layout = ReadBytes(length, scan);
  if (layout == nullptr) {
    MarkAllBad();
    return kScanUnusable;
  }
  return DecodeBytes(*layout);
}

double CSharedCalcScan::DecodePressureOnly(int length, const char* scan) {
  const SScanLayout* layout = ReadBytes(length, scan);
  if (layout == nullptr || m_primaryPressureID < 0) return kBadFlag;
  DecodeBytes(*layout);
  return m_pressure;
}

double CSharedCalcScan::FrequencyOf(int, const uint8_t* field, int bytes) {
  return ReadBigEndian(field, bytes) / 256.0;
}

void CSharedCalcScan::ReadFields(const SScanLayout& layout) {
  for (SReading& r : m_readings) r = SReading();
  m_statusWord = -1;
  const int channels = static_cast<int>(m_readings.size());
  for (const SScanField& f : layout.fields) {
    const uint8_t* p = m_bytes + f.offset;
    SReading* r = f.channel >= 0 && f.channel < channels ? &m_readings[f.channel] : nullptr;
    switch (f.kind) {
      case FIELD_FREQUENCY:
        if (r) {
          r->primary = FrequencyOf(f.channel, p, f.bytes);
          r->hasPrimary = true;
        }
        break;
      case FIELD_COUNT:
        if (r) {
          r->primary = ReadSignedBigEndian(p, f.bytes);
          r->hasPrimary = true;
        }
        break;
      case FIELD_PRESSURE_TEMPERATURE:
        if (r) {
          r->secondary = ReadBigEndian(p, f.bytes);
          r->hasSecondary = true;
        }
        break;
      case FIELD_VOLTAGE:
        if (r) {
          r->primary = kVoltsFullScale * ReadBigEndian(p, f.bytes) / 65535.0;
          r->hasPrimary = true;
        }
        break;
      case FIELD_VOLTAGE_PAIR: {
        const int first = 16 * p[0] + (p[1] >> 4);
        const int second = 256 * (p[1] & 0x0F) + p[2];
        if (r) {
          r->primary = kVoltsFullScale * first / 4095.0;
          r->hasPrimary = true;
        }
        if (f.channel + 1 < channels && m_plan[f.channel + 1].kind == CHANNEL_VOLTAGE) {
          m_readings[f.channel + 1].primary = kVoltsFullScale * second / 4095.0;
          m_readings[f.channel + 1].hasPrimary = true;
        }
        break;
      }
      case FIELD_SERIAL:
        if (r) {
          r->serial = p;
          r->serialBytes = f.bytes;
        }
        break;
      case FIELD_INSTRUMENT_TIME:
        SetOutput(126, 0, ReadBigEndian(p, 4));
        break;
      case FIELD_SPAR:
        if (r) {
          // Twelve bits in three bytes on the TWL 264plus, sixteen elsewhere.
          r->primary = f.bytes == 3 ? kVoltsFullScale * (16 * p[0] + (p[1] >> 4)) / 4095.0
                                    : kVoltsFullScale * ReadBigEndian(p, 2) / 65535.0;
          r->hasPrimary = true;
        }
        break;
      case FIELD_NMEA_POSITION: {
        const SNmeaPosition position = ReadNmeaPosition(p);
        SetOutput(39, 0, position.latitude);
        SetOutput(40, 0, position.longitude);
        break;
      }
      case FIELD_NMEA_TIME: {
        const double seconds2000 = ReadBigEndian(p, 4);
        SetOutput(125, 0, seconds2000);
        SetOutput(117, 0, seconds2000 + SecondsSince1970(2000));
        break;
      }
      case FIELD_SCAN_TIME:
        SetOutput(85, 0, ReadBigEndian(p, 4));
        break;
      case FIELD_STATUS_264: {
        if (r) {
          r->secondary = 16 * p[0] + (p[1] >> 4);
          r->hasSecondary = true;
        }
        m_statusWord = static_cast<int>(ReadBigEndian(p, 3));
        SetOutput(69, 0, p[1] & 0x01);
        SetOutput(9, 0, (p[1] >> 1) & 0x01);
        SetOutput(43, 0, (p[1] >> 2) & 0x01);
        SetOutput(42, 0, m_statusWord);
        if (m_lastModulo >= 0 && p[2] != ((m_lastModulo + 1) & 0xFF)) ++m_moduloErrors;
        m_lastModulo = p[2];
        SetOutput(11, 0, m_moduloErrors);
        break;
      }
      default:  // NMEA depth: carried, no variable shows it
        break;
    }
  }
  if (!layout.withNmeaPosition && m_info.bNMEA_Added) {
    SetOutput(39, 0, kBadFlag);
    SetOutput(40, 0, kBadFlag);
  }
}

double CSharedCalcScan::TemperatureForOrdinal(int ordinal) const {
  if (ordinal > 0 && ordinal < 2 && m_temperature[static_cast<std::size_t>(ordinal)] != kBadFlag)
    return m_temperature[static_cast<std::size_t>(ordinal)];
  return m_temperature[0];
}

void CSharedCalcScan::Evaluate(int channel) {
  const SChannelPlan& plan = m_plan[static_cast<std::size_t>(channel)];
  const SReading& r = m_readings[static_cast<std::size_t>(channel)];
  const int type = m_instrumentType;
  if (plan.frequencyOrdinal >= 0) SetOutput(36, plan.frequencyOrdinal, r.hasPrimary ? r.primary : kBadFlag);
  if (plan.voltageOrdinal >= 0) SetOutput(89, plan.voltageOrdinal, r.hasPrimary ? r.primary : kBadFlag);
  if (plan.sensor == nullptr) return;
  const CSensor& sensor = *plan.sensor;
  const double raw = r.hasPrimary ? r.primary : kBadFlag;
  switch (plan.sensorType) {
    case SENSOR_TEMPERATURE: {
      const auto& s = static_cast<const CTemperatureSensor&>(sensor);
      double t = kBadFlag;
      if (r.hasPrimary) t = plan.kind == CHANNEL_COUNT ? CountTemperature(s, raw) : FrequencyTemperature(s, raw);
      if (plan.ordinal < 2) m_temperature[static_cast<std::size_t>(plan.ordinal)] = t;
      SetOutput(81, plan.ordinal, t);
      if (IsThermosalinograph71(type)) SetOutput(96, plan.ordinal, t);
      return;
    }
    case SENSOR_TEMPERATURE_TWL82: {
      const double t = r.serialBytes >= 3 ? TWL82Temperature(static_cast<const CTemperatureTWL82Sensor&>(sensor),
                                                             ReadBigEndian(r.serial, 3))
                                          : kBadFlag;
      SetOutput(116, plan.ordinal, t);
      return;
    }
    case SENSOR_CONDUCTIVITY: {
      double hz = plan.kind == CHANNEL_COUNT && r.hasPrimary ? raw / 256.0 : raw;
      if (IsThermosalinograph71(type) && s_options.m_wrap71cond > 0.0 && r.hasPrimary &&
          hz < kWrappedConductivityBelowHz)
        hz += s_options.m_wrap71cond;
      const double p = m_primaryPressureID >= 0 ? m_pressure : 0.0;
      const double c = r.hasPrimary ? FrequencyConductivity(static_cast<const CConductivitySensor&>(sensor), hz,
                                                            TemperatureForOrdinal(plan.ordinal), p)
                                    : kBadFlag;
      SetOutput(12, plan.ordinal, c);
      return;
    }
    case SENSOR_OXYGEN_TWL85F:
      SetOutput(57, plan.ordinal, r.hasPrimary ? (plan.kind == CHANNEL_COUNT ? raw / 256.0 : raw) : kBadFlag);
      return;
    case SENSOR_SPAR: {
      const auto& s = static_cast<const CSPAR_Sensor&>(sensor);
      SetOutput(77, 0, r.hasPrimary ? s.ConversionFactor * raw : kBadFlag);
      return;
    }
    case SENSOR_WETLABS_RS232:
      for (int k = 0; k < 3; ++k) {
        const double counts = r.serialBytes >= 6 ? ReadBigEndian(r.serial + 2 * k, 2) : kBadFlag;
        SetOutput(177, plan.wetLabsFirst + k,
                  counts == kBadFlag ? kBadFlag
                                     : WETLabsValue(static_cast<const CWETLabsSerialSensor&>(sensor), k, counts));
      }
      return;
    default:
      break;
  }
  if (IsPressureSensorType(plan.sensorType)) {
    double p = kBadFlag;
    switch (plan.sensorType) {
      case SENSOR_PRESSURE_DIGIQUARTZ:
        // Without its own thermometer the quartz takes the water's temperature.
        if (r.hasPrimary)
          p = DigiquartzPressure(static_cast<const CPressureDigiquartzSensor&>(sensor), raw, m_temperature[0]);
        break;
      case SENSOR_PRESSURE_DIGIQUARTZ_TC: {
        const auto& s = static_cast<const CPressureDigiquartzTC_Sensor&>(sensor);
        if (r.hasPrimary && r.hasSecondary) p = DigiquartzPressure(s, raw, DigiquartzTemperature(s, r.secondary));
        break;
      }
      case SENSOR_PRESSURE_STRAIN_GAUGE_TC:
        if (r.hasPrimary && r.hasSecondary)
          p = StrainGaugeTCPressure(static_cast<const CPressureStrainGaugeTC_Sensor&>(sensor), raw, r.secondary);
        break;
      case SENSOR_PRESSURE_STRAIN_GAUGE:
        if (r.hasPrimary) p = StrainGaugePressure(static_cast<const CPressureStrainGaugeSensor&>(sensor), raw);
        break;
      case SENSOR_PRESSURE_VOLTAGE:
        if (r.hasPrimary) p = VoltagePressure(static_cast<const CPressureVoltageSensor&>(sensor), raw);
        break;
      case SENSOR_PRESSURE_TWL91:
        if (r.serialBytes >= 3)
          p = TWL91Pressure(static_cast<const CPressureTWL91Sensor&>(sensor), ReadBigEndian(r.serial, 3));
        break;
      default:
        break;
    }
    if (plan.pressureID >= 0) {
      SetOutput(plan.pressureID, 0, p);
      if (plan.pressureID == m_primaryPressureID) m_pressure = p;
    }
    return;
  }
  if (plan.kind == CHANNEL_VOLTAGE) {
    const SVoltageValue v = VoltageSensorValue(sensor, raw);
    if (v.calcID < 0) return;
    const double value = r.hasPrimary ? v.value : kBadFlag;
    SetOutput(v.calcID, plan.ordinal, value);
    // No correction coefficients: the corrected chlorophyll is the reading.
    if (v.calcID == 91) SetOutput(92, plan.ordinal, value);
  }
}

int CSharedCalcScan::DecodeBytes(const SScanLayout& layout) {
  ReadFields(layout);
  m_temperature.fill(kBadFlag);
  m_pressure = kBadFlag;
  bool corrected = false;
  // The options' pressure corrections of the first and second temperature
  // sensor (degrees per decibar), once the pressure is known and before
  // anything else uses the temperatures.
  const auto correct = [this, &corrected] {
    corrected = true;
    const double pcor[2] = {s_options.m_t0pcor, s_options.m_t1pcor};
    for (int k = 0; k < 2; ++k) {
      double& t = m_temperature[static_cast<std::size_t>(k)];
      if (pcor[k] != 0.0 && t != kBadFlag && m_pressure != kBadFlag) {
        t += pcor[k] * m_pressure;
        SetOutput(81, k, t);
      }
    }
  };
  for (int channel : m_order) {
    if (!corrected && m_plan[static_cast<std::size_t>(channel)].stage >= 2) correct();
    Evaluate(channel);
  }
  if (!corrected) correct();
  if (m_statusWord >= 0 && s_options.m_bPump && (m_statusWord & 0x100) == 0) return kScanPumpOff;
  return kScanUsable;
}

}  // namespace CalcCTD
