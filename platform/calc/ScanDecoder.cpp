#include "platform/calc/ScanDecoder.h"

#include <algorithm>

#include "platform/calc/SensorEquations.h"
#include "platform/config/TW_ConfigCTD.h"

namespace CalcCTD {
namespace {

constexpr double kVoltsFullScale = 5.0;

// A twelve-bit voltage: every scan has several, so each of the 4096 is
// worked out once (the same expression, so the same double) rather than
// divided again.
struct STwelveBitVolts {
  double volts[4096];
  constexpr STwelveBitVolts() : volts() {
    for (int n = 0; n < 4096; ++n) volts[n] = kVoltsFullScale * n / 4095.0;
  }
};
constexpr STwelveBitVolts kTwelveBitVolts;

// The two twelve-bit voltages of a three-byte voltage pair.
inline int FirstOfPair(const uint8_t* p) { return 16 * p[0] + (p[1] >> 4); }
inline int SecondOfPair(const uint8_t* p) { return 256 * (p[1] & 0x0F) + p[2]; }
inline double FirstVoltOfPair(const uint8_t* p) { return kTwelveBitVolts.volts[FirstOfPair(p)]; }
// A reading of a twelve-bit voltage keeps the code too, for the tables of
// the voltage sensors' values.
template <class Reading>
inline void SetTwelveBits(Reading& r, int code) {
  r.twelveBits = code;
  r.primary = kTwelveBitVolts.volts[code];
}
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
  m_evaluation.clear();
  m_voltages.clear();
  m_rawOnly.clear();
  m_frequencyTemperatures.clear();
  m_conductivities.clear();
  m_secondTemperatures.clear();
  m_secondConductivities.clear();
  m_secondReadings = nullptr;
  m_fullPlan = SLayoutPlan();
  m_withoutPositionPlan = SLayoutPlan();
  m_firstCorrected = 0;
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
  m_primaryPressureID = m_info.pressureID;
  const bool thermosalinograph71 = IsThermosalinograph71(ctd.GetCTD_ID());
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
    plan.channel = channel;

    // Where the values go and which equation gives them; a channel that
    // shows no raw value writes it to the slot no one reads.
    plan.raw = ChannelStorage(-1, 0);
    plan.alsoValue = ChannelStorage(-1, 0);
    if (plan.frequencyOrdinal >= 0) plan.raw = ChannelStorage(36, plan.frequencyOrdinal);
    if (plan.voltageOrdinal >= 0) plan.raw = ChannelStorage(89, plan.voltageOrdinal);
    if (plan.sensor == nullptr) continue;
    switch (plan.sensorType) {
      case SENSOR_TEMPERATURE:
        plan.step = plan.kind == CHANNEL_COUNT ? EChannelStep::kCountTemperature : EChannelStep::kFrequencyTemperature;
        plan.value = ChannelStorage(81, plan.ordinal);
        if (thermosalinograph71) plan.alsoValue = ChannelStorage(96, plan.ordinal);
        continue;
      case SENSOR_TEMPERATURE_TWL82:
        plan.step = EChannelStep::kTemperatureTWL82;
        plan.value = ChannelStorage(116, plan.ordinal);
        continue;
      case SENSOR_CONDUCTIVITY:
        plan.step = EChannelStep::kConductivity;
        plan.wraps71 = thermosalinograph71;
        plan.value = ChannelStorage(12, plan.ordinal);
        continue;
      case SENSOR_OXYGEN_TWL85F:
        plan.step = EChannelStep::kOxygenTWL85F;
        plan.value = ChannelStorage(57, plan.ordinal);
        continue;
      case SENSOR_SPAR:
        plan.step = EChannelStep::kSpar;
        plan.value = ChannelStorage(77, 0);
        continue;
      case SENSOR_WETLABS_RS232:
        plan.step = EChannelStep::kWetLabs;
        continue;
      default:
        break;
    }
    if (IsPressureSensorType(plan.sensorType)) {
      // A sensor that no pressure variable shows gives nothing.
      if (plan.pressureID < 0) continue;
      switch (plan.sensorType) {
        case SENSOR_PRESSURE_DIGIQUARTZ:
          plan.step = EChannelStep::kPressureDigiquartz;
          break;
        case SENSOR_PRESSURE_DIGIQUARTZ_TC:
          plan.step = EChannelStep::kPressureDigiquartzTC;
          break;
        case SENSOR_PRESSURE_STRAIN_GAUGE_TC:
          plan.step = EChannelStep::kPressureStrainGaugeTC;
          break;
        case SENSOR_PRESSURE_STRAIN_GAUGE:
          plan.step = EChannelStep::kPressureStrainGauge;
          break;
        case SENSOR_PRESSURE_VOLTAGE:
          plan.step = EChannelStep::kPressureVoltage;
          break;
        case SENSOR_PRESSURE_TWL91:
          plan.step = EChannelStep::kPressureTWL91;
          break;
        default:
          plan.step = EChannelStep::kPressureNone;
          break;
      }
      plan.value = ChannelStorage(plan.pressureID, 0);
      plan.primaryPressure = plan.pressureID == m_primaryPressureID;
      continue;
    }
    if (plan.kind == CHANNEL_VOLTAGE) {
      // The variable and the equation depend on the sensor alone, never on the reading.
      const SVoltageEquation equation = VoltageEquationOf(*plan.sensor);
      if (equation.value == nullptr) continue;
      plan.step = EChannelStep::kVoltageSensor;
      plan.voltage = equation.value;
      plan.value = ChannelStorage(equation.calcID, plan.ordinal);
      // No correction coefficients: the corrected chlorophyll is the reading.
      if (equation.calcID == 91) plan.alsoValue = ChannelStorage(92, plan.ordinal);
    }
  }
  // The voltage sensors and the channels that only show their reading depend
  // on nothing else: loops of their own, without the choice of equation. A
  // reading that no variable shows needs no work at all.
  m_evaluation.clear();
  m_voltages.clear();
  m_rawOnly.clear();
  for (const SChannelPlan& plan : m_plan) {
    if (plan.stage == 3 && plan.step == EChannelStep::kVoltageSensor) {
      m_voltages.push_back({plan.channel, plan.sensor, plan.voltage, plan.raw, plan.value, plan.alsoValue, {}});
    } else if (plan.stage == 3 && plan.step == EChannelStep::kNone) {
      if (plan.raw != ChannelStorage(-1, 0)) m_rawOnly.push_back({plan.channel, plan.raw});
    } else {
      m_evaluation.push_back(plan);
    }
  }
  std::stable_sort(m_evaluation.begin(), m_evaluation.end(),
                   [](const SChannelPlan& a, const SChannelPlan& b) { return a.stage < b.stage; });
  m_firstCorrected = static_cast<std::size_t>(
      std::find_if(m_evaluation.begin(), m_evaluation.end(), [](const SChannelPlan& c) { return c.stage >= 2; }) -
      m_evaluation.begin());
  SplitCommonPlans();
  DeferSecondPair();
  PlanLayout(m_full, m_fullPlan);
  PlanLayout(m_withoutPosition, m_withoutPositionPlan);
  for (SVoltagePlan& v : m_voltages) {
    const auto channel = static_cast<std::size_t>(v.channel);
    if (!m_fullPlan.readings[channel].isTwelveBit && !m_withoutPositionPlan.readings[channel].isTwelveBit) continue;
    v.byTwelveBits.resize(4096);
    for (int n = 0; n < 4096; ++n) v.byTwelveBits[static_cast<std::size_t>(n)] = v.voltage(*v.sensor, kTwelveBitVolts.volts[n]);
  }
}

void CSharedCalcScan::SplitCommonPlans() {
  m_frequencyTemperatures.clear();
  m_conductivities.clear();
  const auto first = m_evaluation.begin();
  const auto corrected = first + static_cast<std::ptrdiff_t>(m_firstCorrected);
  // The temperature stage comes first; its plans go to their loop only all
  // together, so that the order of the plans stays as it was.
  const auto temperatures = std::find_if(first, corrected, [](const SChannelPlan& c) { return c.stage > 0; });
  if (temperatures != first && std::all_of(first, temperatures, [](const SChannelPlan& c) {
        return c.step == EChannelStep::kFrequencyTemperature;
      })) {
    for (auto c = first; c != temperatures; ++c)
      m_frequencyTemperatures.push_back({c->channel, c->ordinal, static_cast<const CTemperatureSensor*>(c->sensor),
                                         c->raw, c->value, c->alsoValue});
  }
  // The conductivity stage follows the correction and is all conductivities.
  const auto conductivities = std::find_if(corrected, m_evaluation.end(), [](const SChannelPlan& c) { return c.stage > 2; });
  if (std::all_of(corrected, conductivities, [](const SChannelPlan& c) { return c.step == EChannelStep::kConductivity; })) {
    for (auto c = corrected; c != conductivities; ++c)
      m_conductivities.push_back({c->channel, c->ordinal, static_cast<const CConductivitySensor*>(c->sensor),
                                  c->kind == CHANNEL_COUNT, c->wraps71, c->raw, c->value});
  }
  const std::size_t splitTemperatures = m_frequencyTemperatures.size();
  if (!m_conductivities.empty()) m_evaluation.erase(corrected, conductivities);
  if (splitTemperatures > 0) {
    m_evaluation.erase(m_evaluation.begin(), m_evaluation.begin() + static_cast<std::ptrdiff_t>(splitTemperatures));
    m_firstCorrected -= splitTemperatures;
  }
}

void CSharedCalcScan::DeferSecondPair() {
  // The second temperature is read, within the scan, only by the second
  // conductivity: it waits only when no conductivity is left to the
  // general plans, which would read it at once. The correction of the
  // second temperature for pressure needs it at once too: a scan decoded
  // with that option works the pair out as it goes (DecodeBytes).
  const bool conductivitiesApart = std::none_of(m_evaluation.begin(), m_evaluation.end(), [](const SChannelPlan& c) {
    return c.step == EChannelStep::kConductivity;
  });
  const auto second = [](const auto& plan) { return plan.ordinal == 1; };
  if (conductivitiesApart) {
    std::copy_if(m_frequencyTemperatures.begin(), m_frequencyTemperatures.end(),
                 std::back_inserter(m_secondTemperatures), second);
    std::erase_if(m_frequencyTemperatures, second);
  }
  std::copy_if(m_conductivities.begin(), m_conductivities.end(), std::back_inserter(m_secondConductivities), second);
  std::erase_if(m_conductivities, second);
  for (const STemperaturePlan& t : m_secondTemperatures) {
    DeferChannel(t.value);
    DeferChannel(t.alsoValue);
  }
  for (const SConductivityPlan& c : m_secondConductivities) DeferChannel(c.value);
}

void CSharedCalcScan::EvaluateSecondTemperatures() {
  for (const STemperaturePlan& t : m_secondTemperatures)
    EvaluateTemperature(*t.sensor, false, t.ordinal, m_secondReadings[t.channel], t.value, t.alsoValue);
}

void CSharedCalcScan::EvaluateSecondConductivities() {
  for (const SConductivityPlan& c : m_secondConductivities)
    *c.value =
        ConductivityOf(*c.sensor, c.fromCount, c.wraps71, c.ordinal, m_secondReadings[c.channel], m_secondPressure);
}

void CSharedCalcScan::WorkOutDeferredChannels() {
  // The temperature first: the conductivity's equation takes it.
  EvaluateSecondTemperatures();
  EvaluateSecondConductivities();
}

void CSharedCalcScan::PlanLayout(const SScanLayout& layout, SLayoutPlan& plan) const {
  // The steps point into the readings, which keep their size from here on.
  plan = SLayoutPlan();
  plan.readings.assign(m_plan.size(), SReading());
  const int channels = static_cast<int>(m_plan.size());
  for (const SScanField& f : layout.fields) {
    SFieldStep step;
    step.offset = f.offset;
    step.bytes = f.bytes;
    const bool reads = f.channel >= 0 && f.channel < channels;
    SReading* r = reads ? &plan.readings[static_cast<std::size_t>(f.channel)] : nullptr;
    step.reading = r;
    bool onlyFillsReadings = true;  // the fields that show variables say otherwise
    switch (f.kind) {
      case FIELD_FREQUENCY:
        step.channel = reads ? f.channel : -1;
        step.step = HasOwnFrequencies() ? EFieldStep::kOwnFrequency
                    : f.bytes == 3      ? EFieldStep::kFrequency3
                                        : EFieldStep::kFrequency;
        if (r) r->hasPrimary = true;
        break;
      case FIELD_COUNT:
        step.step = EFieldStep::kCount;
        if (r) r->hasPrimary = true;
        break;
      case FIELD_PRESSURE_TEMPERATURE:
        step.step = EFieldStep::kPressureTemperature;
        if (r) r->hasSecondary = true;
        break;
      case FIELD_VOLTAGE:
        step.step = EFieldStep::kVoltage;
        if (r) r->hasPrimary = true;
        break;
      case FIELD_VOLTAGE_PAIR:
        step.step = EFieldStep::kVoltagePair;
        if (r) r->hasPrimary = true;
        if (f.channel + 1 >= 0 && f.channel + 1 < channels &&
            m_plan[static_cast<std::size_t>(f.channel + 1)].kind == CHANNEL_VOLTAGE) {
          step.second = &plan.readings[static_cast<std::size_t>(f.channel + 1)];
          step.second->hasPrimary = true;
        }
        if (step.reading != nullptr && step.second != nullptr) step.step = EFieldStep::kVoltagePairBoth;
        break;
      case FIELD_SERIAL:
        // No work per scan: the reading points at the field's bytes.
        if (r) {
          r->serial = m_bytes + f.offset;
          r->serialBytes = f.bytes;
        }
        continue;
      case FIELD_INSTRUMENT_TIME:
        step.step = EFieldStep::kInstrumentTime;
        onlyFillsReadings = false;
        break;
      case FIELD_SPAR:
        // Twelve bits in three bytes on the TWL 264plus, sixteen elsewhere.
        step.step = f.bytes == 3 ? EFieldStep::kSpar12 : EFieldStep::kSpar16;
        if (r) r->hasPrimary = true;
        break;
      case FIELD_NMEA_POSITION:
        step.step = EFieldStep::kNmeaPosition;
        onlyFillsReadings = false;
        break;
      case FIELD_NMEA_TIME:
        step.step = EFieldStep::kNmeaTime;
        onlyFillsReadings = false;
        break;
      case FIELD_SCAN_TIME:
        step.step = EFieldStep::kScanTime;
        onlyFillsReadings = false;
        break;
      case FIELD_STATUS_264:
        step.step = EFieldStep::kStatus264;
        onlyFillsReadings = false;
        if (r) r->hasSecondary = true;
        break;
      default:  // NMEA depth: carried, no variable shows it
        continue;
    }
    // A field whose only work is to fill readings, with none to fill, is passed over.
    if (onlyFillsReadings && step.reading == nullptr && step.second == nullptr) continue;
    plan.steps.push_back(step);
  }
  for (SReading& r : plan.readings)
    if (!r.hasPrimary) r.primary = kBadFlag;
  MarkTwelveBitReadings(plan);
  SplitCommonSteps(plan);
  plan.hasStatus = layout.Find(FIELD_STATUS_264) != nullptr;
  plan.withoutPosition = !layout.withNmeaPosition;
}

void CSharedCalcScan::Reset() {
  CSharedCalc::Reset();
  m_lastModulo = -1;
  m_moduloErrors = 0;
}

const CSharedCalcScan::SLayoutPlan* CSharedCalcScan::ReadBytes(int length, const char* scan) {
  if (!m_configuration || scan == nullptr) return nullptr;
  const int n = TrimmedScanLength(scan, length);
  const SScanLayout* layout = MatchLayout(m_full, m_withoutPosition, n);
  if (layout == nullptr || !HexToBytes(scan, n, m_bytes)) return nullptr;
  return layout == &m_full ? &m_fullPlan : &m_withoutPositionPlan;
}

void CSharedCalcScan::MarkAllBad() { ClearChannels(); }

int CSharedCalcScan::Decode(int length, const char* scan) {
  const SLayoutPlan* layout = ReadBytes(length, scan);
  if (layout == nullptr) {
    MarkAllBad();
    return kScanUnusable;
  }
  return DecodeBytes(*layout);
}

double CSharedCalcScan::DecodePressureOnly(int length, const char* scan) {
  const SLayoutPlan* layout = ReadBytes(length, scan);
  if (layout == nullptr || m_primaryPressureID < 0) return kBadFlag;
  DecodeBytes(*layout);
  return m_pressure;
}

double CSharedCalcScan::FrequencyOf(int, const uint8_t* field, int bytes) { return FieldFrequency(field, bytes); }

// The steps that fill a reading's secondary value (the pressure sensor's
// compensation, the status word's) leave its primary value to the others.
bool CSharedCalcScan::FillsPrimary(EFieldStep step) {
  return step != EFieldStep::kPressureTemperature && step != EFieldStep::kStatus264;
}

std::vector<int> CSharedCalcScan::PrimaryWriters(const SLayoutPlan& plan, bool pairsOnly) {
  std::vector<int> writers(plan.readings.size(), 0);
  for (const SFieldStep& f : plan.steps) {
    if (!FillsPrimary(f.step)) continue;
    if (pairsOnly && f.step != EFieldStep::kVoltagePair && f.step != EFieldStep::kVoltagePairBoth) continue;
    for (const SReading* r : {f.reading, f.second})
      if (r != nullptr) ++writers[static_cast<std::size_t>(r - plan.readings.data())];
  }
  return writers;
}

void CSharedCalcScan::MarkTwelveBitReadings(SLayoutPlan& plan) {
  // Only a reading whose every primary value comes from a voltage pair has
  // a code that goes with its volts.
  const std::vector<int> writers = PrimaryWriters(plan, false);
  const std::vector<int> pairWriters = PrimaryWriters(plan, true);
  for (std::size_t i = 0; i < plan.readings.size(); ++i)
    plan.readings[i].isTwelveBit = writers[i] > 0 && writers[i] == pairWriters[i];
}

void CSharedCalcScan::SplitCommonSteps(SLayoutPlan& plan) {
  // Only when no other step writes the same values, so that the order of
  // the steps cannot matter.
  const std::vector<int> writers = PrimaryWriters(plan, false);
  const auto index = [&plan](const SReading* r) { return static_cast<std::size_t>(r - plan.readings.data()); };
  std::vector<SFieldStep> others;
  for (const SFieldStep& f : plan.steps) {
    if (f.step == EFieldStep::kFrequency3 && writers[index(f.reading)] == 1)
      plan.frequencies.push_back({f.offset, f.reading});
    else if (f.step == EFieldStep::kVoltagePairBoth && writers[index(f.reading)] == 1 && writers[index(f.second)] == 1)
      plan.voltagePairs.push_back({f.offset, f.reading, f.second});
    else
      others.push_back(f);
  }
  plan.steps = std::move(others);
}

// In line in DecodeBytes, its only caller.
[[gnu::always_inline]] inline void CSharedCalcScan::ReadFields(const SLayoutPlan& plan) {
  // What the layout's fields do not fill keeps the reading PlanLayout gave
  // it; the rest is written here, every scan.
  for (const SFrequencyStep& f : plan.frequencies) f.reading->primary = FieldFrequency(m_bytes + f.offset, 3);
  for (const SVoltagePairStep& f : plan.voltagePairs) {
    const uint8_t* p = m_bytes + f.offset;
    SetTwelveBits(*f.first, FirstOfPair(p));
    SetTwelveBits(*f.second, SecondOfPair(p));
  }
  for (const SFieldStep& f : plan.steps) {
    const uint8_t* p = m_bytes + f.offset;
    switch (f.step) {
      case EFieldStep::kFrequency3:
        f.reading->primary = FieldFrequency(p, 3);
        break;
      case EFieldStep::kFrequency:
        f.reading->primary = FieldFrequency(p, f.bytes);
        break;
      case EFieldStep::kOwnFrequency:
        f.reading->primary = FrequencyOf(f.channel, p, f.bytes);
        break;
      case EFieldStep::kCount:
        f.reading->primary = ReadSignedBigEndian(p, f.bytes);
        break;
      case EFieldStep::kPressureTemperature:
        f.reading->secondary = ReadBigEndian(p, f.bytes);
        break;
      case EFieldStep::kVoltage:
        f.reading->primary = kVoltsFullScale * ReadBigEndian(p, f.bytes) / 65535.0;
        break;
      case EFieldStep::kVoltagePairBoth:
        SetTwelveBits(*f.reading, FirstOfPair(p));
        SetTwelveBits(*f.second, SecondOfPair(p));
        break;
      case EFieldStep::kVoltagePair:
        if (f.reading != nullptr) SetTwelveBits(*f.reading, FirstOfPair(p));
        if (f.second != nullptr) SetTwelveBits(*f.second, SecondOfPair(p));
        break;
      case EFieldStep::kInstrumentTime:
        Output(126, 0) = ReadBigEndian(p, 4);
        break;
      case EFieldStep::kSpar12:  // the first twelve bits of its three bytes
        f.reading->primary = FirstVoltOfPair(p);
        break;
      case EFieldStep::kSpar16:
        f.reading->primary = kVoltsFullScale * ReadBigEndian(p, 2) / 65535.0;
        break;
      case EFieldStep::kNmeaPosition: {
        const SNmeaPosition position = ReadNmeaPosition(p);
        Output(39, 0) = position.latitude;
        Output(40, 0) = position.longitude;
        break;
      }
      case EFieldStep::kNmeaTime: {
        const double seconds2000 = ReadBigEndian(p, 4);
        Output(125, 0) = seconds2000;
        Output(117, 0) = seconds2000 + SecondsSince1970(2000);
        break;
      }
      case EFieldStep::kScanTime:
        Output(85, 0) = ReadBigEndian(p, 4);
        break;
      case EFieldStep::kStatus264: {
        if (f.reading != nullptr) f.reading->secondary = 16 * p[0] + (p[1] >> 4);
        m_statusWord = static_cast<int>(ReadBigEndian(p, 3));
        Output(69, 0) = p[1] & 0x01;
        Output(9, 0) = (p[1] >> 1) & 0x01;
        Output(43, 0) = (p[1] >> 2) & 0x01;
        Output(42, 0) = m_statusWord;
        if (m_lastModulo >= 0 && p[2] != ((m_lastModulo + 1) & 0xFF)) ++m_moduloErrors;
        m_lastModulo = p[2];
        Output(11, 0) = m_moduloErrors;
        break;
      }
      case EFieldStep::kNone:
        break;
    }
  }
  if (plan.withoutPosition && m_info.bNMEA_Added) {
    Output(39, 0) = kBadFlag;
    Output(40, 0) = kBadFlag;
  }
}

double CSharedCalcScan::TemperatureForOrdinal(int ordinal) const {
  if (ordinal > 0 && ordinal < 2 && m_temperature[static_cast<std::size_t>(ordinal)] != kBadFlag)
    return m_temperature[static_cast<std::size_t>(ordinal)];
  return m_temperature[0];
}

// In line in Evaluate and in the loops of DecodeBytes.
[[gnu::always_inline]] inline void CSharedCalcScan::EvaluateTemperature(const CTemperatureSensor& s, bool fromCount,
                                                                        int ordinal, const SReading& r, double* value,
                                                                        double* alsoValue) {
  double t = kBadFlag;
  if (r.hasPrimary) t = fromCount ? CountTemperature(s, r.primary) : FrequencyTemperature(s, r.primary);
  if (ordinal < 2) m_temperature[static_cast<std::size_t>(ordinal)] = t;
  *value = t;
  *alsoValue = t;
}

[[gnu::always_inline]] inline double CSharedCalcScan::ConductivityOf(const CConductivitySensor& s, bool fromCount,
                                                                     bool wraps71, int ordinal, const SReading& r,
                                                                     double pressure) const {
  const double raw = r.primary;
  double hz = fromCount && r.hasPrimary ? raw / 256.0 : raw;
  if (wraps71 && s_options.m_wrap71cond > 0.0 && r.hasPrimary && hz < kWrappedConductivityBelowHz)
    hz += s_options.m_wrap71cond;
  return r.hasPrimary ? FrequencyConductivity(s, hz, TemperatureForOrdinal(ordinal), pressure) : kBadFlag;
}

// In line in the loop of DecodeBytes, its only caller.
[[gnu::always_inline]] inline void CSharedCalcScan::Evaluate(const SChannelPlan& plan, const SReading& r) {
  // A reading the layout does not fill holds the bad flag (PlanLayout).
  const double raw = r.primary;
  *plan.raw = raw;
  switch (plan.step) {
    case EChannelStep::kNone:
      return;
    case EChannelStep::kFrequencyTemperature:
    case EChannelStep::kCountTemperature:
      EvaluateTemperature(static_cast<const CTemperatureSensor&>(*plan.sensor),
                          plan.step == EChannelStep::kCountTemperature, plan.ordinal, r, plan.value, plan.alsoValue);
      return;
    case EChannelStep::kTemperatureTWL82:
      *plan.value = r.serialBytes >= 3 ? TWL82Temperature(static_cast<const CTemperatureTWL82Sensor&>(*plan.sensor),
                                                          ReadBigEndian(r.serial, 3))
                                       : kBadFlag;
      return;
    case EChannelStep::kConductivity:
      *plan.value = ConductivityOf(static_cast<const CConductivitySensor&>(*plan.sensor), plan.kind == CHANNEL_COUNT,
                                   plan.wraps71, plan.ordinal, r, m_primaryPressureID >= 0 ? m_pressure : 0.0);
      return;
    case EChannelStep::kOxygenTWL85F:
      *plan.value = r.hasPrimary ? (plan.kind == CHANNEL_COUNT ? raw / 256.0 : raw) : kBadFlag;
      return;
    case EChannelStep::kSpar:
      *plan.value = r.hasPrimary ? static_cast<const CSPAR_Sensor&>(*plan.sensor).ConversionFactor * raw : kBadFlag;
      return;
    case EChannelStep::kWetLabs:
      for (int k = 0; k < 3; ++k) {
        const double counts = r.serialBytes >= 6 ? ReadBigEndian(r.serial + 2 * k, 2) : kBadFlag;
        Output(177, plan.wetLabsFirst + k) =
            counts == kBadFlag ? kBadFlag
                               : WETLabsValue(static_cast<const CWETLabsSerialSensor&>(*plan.sensor), k, counts);
      }
      return;
    default:  // the voltage sensors have their own loop (m_voltages)
      break;
  }
  // The pressure sensors.
  double p = kBadFlag;
  switch (plan.step) {
    case EChannelStep::kPressureDigiquartz:
      // Without its own thermometer the quartz takes the water's temperature.
      if (r.hasPrimary)
        p = DigiquartzPressure(static_cast<const CPressureDigiquartzSensor&>(*plan.sensor), raw, m_temperature[0]);
      break;
    case EChannelStep::kPressureDigiquartzTC: {
      const auto& s = static_cast<const CPressureDigiquartzTC_Sensor&>(*plan.sensor);
      if (r.hasPrimary && r.hasSecondary) p = DigiquartzPressure(s, raw, DigiquartzTemperature(s, r.secondary));
      break;
    }
    case EChannelStep::kPressureStrainGaugeTC:
      if (r.hasPrimary && r.hasSecondary)
        p = StrainGaugeTCPressure(static_cast<const CPressureStrainGaugeTC_Sensor&>(*plan.sensor), raw, r.secondary);
      break;
    case EChannelStep::kPressureStrainGauge:
      if (r.hasPrimary) p = StrainGaugePressure(static_cast<const CPressureStrainGaugeSensor&>(*plan.sensor), raw);
      break;
    case EChannelStep::kPressureVoltage:
      if (r.hasPrimary) p = VoltagePressure(static_cast<const CPressureVoltageSensor&>(*plan.sensor), raw);
      break;
    case EChannelStep::kPressureTWL91:
      if (r.serialBytes >= 3)
        p = TWL91Pressure(static_cast<const CPressureTWL91Sensor&>(*plan.sensor), ReadBigEndian(r.serial, 3));
      break;
    default:
      break;
  }
  *plan.value = p;
  if (plan.primaryPressure) m_pressure = p;
}

// Flattened: the common sensors' equations in line, each a call less per scan.
[[gnu::flatten]] int CSharedCalcScan::DecodeBytes(const SLayoutPlan& fields) {
  ReadFields(fields);
  m_temperature.fill(kBadFlag);
  m_pressure = kBadFlag;
  if (m_info.bReferencePressure) {
    // The instrument has no pressure sensor: it stands at this pressure.
    m_pressure = m_info.referencePressure;
    Output(m_info.pressureID, 0) = m_pressure;
  }
  // The options' pressure corrections of the first and second temperature
  // sensor (degrees per decibar), once the pressure is known and before
  // anything else uses the temperatures.
  const auto correct = [this] {
    const double pcor[2] = {s_options.m_t0pcor, s_options.m_t1pcor};
    for (int k = 0; k < 2; ++k) {
      double& t = m_temperature[static_cast<std::size_t>(k)];
      if (pcor[k] != 0.0 && t != kBadFlag && m_pressure != kBadFlag) {
        t += pcor[k] * m_pressure;
        Output(81, k) = t;
      }
    }
  };
  const SReading* readings = fields.readings.data();
  const SChannelPlan* const begin = m_evaluation.data();
  const SChannelPlan* const end = begin + m_evaluation.size();
  const SChannelPlan* const corrected = begin + m_firstCorrected;
  for (const STemperaturePlan& t : m_frequencyTemperatures) {
    const SReading& r = readings[t.channel];
    *t.raw = r.primary;
    EvaluateTemperature(*t.sensor, false, t.ordinal, r, t.value, t.alsoValue);
  }
  // The second pair's readings show at once; its values wait for a read,
  // unless the second temperature is to be corrected for pressure.
  m_secondReadings = readings;
  const bool secondWaits =
      s_options.m_t1pcor == 0.0 && (!m_secondTemperatures.empty() || !m_secondConductivities.empty());
  for (const STemperaturePlan& t : m_secondTemperatures) *t.raw = readings[t.channel].primary;
  if (!secondWaits) EvaluateSecondTemperatures();
  for (const SChannelPlan* plan = begin; plan != corrected; ++plan) Evaluate(*plan, readings[plan->channel]);
  correct();
  const double pressure = m_primaryPressureID >= 0 ? m_pressure : 0.0;
  for (const SConductivityPlan& c : m_conductivities) {
    const SReading& r = readings[c.channel];
    *c.raw = r.primary;
    *c.value = ConductivityOf(*c.sensor, c.fromCount, c.wraps71, c.ordinal, r, pressure);
  }
  m_secondPressure = pressure;
  for (const SConductivityPlan& c : m_secondConductivities) *c.raw = readings[c.channel].primary;
  if (!secondWaits) EvaluateSecondConductivities();
  SetDeferredPending(secondWaits);
  for (const SChannelPlan* plan = corrected; plan != end; ++plan) Evaluate(*plan, readings[plan->channel]);
  // A reading the layout does not fill holds the bad flag (PlanLayout).
  for (const SRawPlan& v : m_rawOnly) *v.raw = readings[v.channel].primary;
  for (const SVoltagePlan& v : m_voltages) {
    const SReading& r = readings[v.channel];
    *v.raw = r.primary;
    const double value = !r.hasPrimary ? kBadFlag
                         : r.isTwelveBit ? v.byTwelveBits[static_cast<std::size_t>(r.twelveBits)]
                                         : v.voltage(*v.sensor, r.primary);
    *v.value = value;
    *v.alsoValue = value;
  }
  ChannelsChanged();
  if (fields.hasStatus && s_options.m_bPump && (m_statusWord & 0x100) == 0) return kScanPumpOff;
  return kScanUsable;
}

}  // namespace CalcCTD
