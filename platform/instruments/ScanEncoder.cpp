/*
 * Runs the calculation library backwards: for a state of the water it searches, sensor by sensor,
 * for the frequency, count, voltage or serial bytes that the calibration would turn back into that
 * state, and packs them into a scan. ComputeReadings fills m_readings, one entry per configuration
 * channel, and WriteFields looks them up by each field's channel number, so the first must run
 * before the second for every scan. The binary and hexadecimal encoders share that path, while
 * Encode87 skips it and formats the water's values directly as text. The readings are members, so
 * two threads must not encode with one object at the same time.
 */
#include "platform/instruments/ScanEncoder.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/calc/CalcTypes.h"
#include "platform/calc/ConfigInfo.h"
#include "platform/calc/Convert267plusto264.h"
#include "platform/calc/Decoder87.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/ReferenceData69.h"
#include "platform/calc/SensorEquations.h"
#include "platform/calc/SharedCalc72Plus.h"
#include "platform/config/TW_ConfigCTD.h"
#include "tools/seawater/TarnwellCalculator.h"

namespace tw::instruments {
namespace {

using namespace CalcCTD;

// The reading in [low, high] for which the (monotonic) equation gives the
// target: the calibration equations have no closed inverse in general.
double Solve(const std::function<double(double)>& f, double target, double low, double high) {
  // The direction from inside the bracket: an equation may give the bad
  // flag at its very end (the log of a transmission of 0).
  const bool increasing = f(low + 0.75 * (high - low)) > f(low + 0.25 * (high - low));
  // Two hundred halvings are far more than a double can resolve in these brackets, so no tolerance
  // is needed. A target outside the equation's range is no error: the search settles on the nearer
  // end of the bracket.
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (low + high);
    // The comparison serves both directions. With a target of 10 and f(mid) = 7, an increasing
    // equation has its root above mid, so low moves up; a decreasing one has it below, so high
    // comes down.
    if ((f(mid) < target) == increasing)
      low = mid;
    else
      high = mid;
  }
  return 0.5 * (low + high);
}

uint32_t Unsigned(double v, int bits) {
  const double max = std::ldexp(1.0, bits) - 1.0;
  return static_cast<uint32_t>(std::clamp(std::floor(v + 0.5), 0.0, max));
}

// Two's complement in the low `bits` bits, saturating at both ends: -1 in 24 bits gives 0xFFFFFF.
// The mask is built in 64 bits so that a width of 32 does not overflow the shift.
uint32_t Signed(double v, int bits) {
  const double half = std::ldexp(1.0, bits - 1);
  const double n = std::clamp(std::floor(v + 0.5), -half, half - 1.0);
  const int64_t i = static_cast<int64_t>(n);
  return static_cast<uint32_t>(i & ((int64_t{1} << bits) - 1));
}

// Full scale is 5 V in both: 2.5 V gives 2048 in twelve bits and 32768 in sixteen, and volts
// outside 0 to 5 stick at the ends.
uint32_t Twelve(double volts) { return Unsigned(volts / 5.0 * 4095.0, 12); }
uint32_t Sixteen(double volts) { return Unsigned(volts / 5.0 * 65535.0, 16); }

// The oxygen (ml/l) a TWL 85 voltage or 85F frequency gives in the water.
double TwlOxygen(const SOxTWLCoefficients& k, const SWaterState& w, double signal) {
  const double t90 = w.temperature90;
  const double t68 = T90ToT68(t90);
  // Each equation keeps to its own temperature scale and solubility: the newer takes T90 with
  // OxSol, the older T68 with OxS. Crossing them would shift the oxygen that the solved signal
  // decodes to.
  if (k.bUseNewerEquation)
    return OxygenTWL2007(k, w.pressure, t90, signal, OxSol(t90, w.salinity), 0.0);
  return OxygenTWL(k, w.pressure, t68, signal, OxS(t68, w.salinity), 0.0);
}

}  // namespace

CScanEncoder::CScanEncoder(const CCTD& configuration) : m_configuration(configuration.Clone()) {
  // When no clone comes back, a configuration is made from the type's ID alone, so it carries
  // nothing else of the one passed in.
  if (!m_configuration) m_configuration.reset(CreateCTDObject(configuration.GetCTD_ID()));
  m_channels = m_configuration->GetChannels();
  // One reading per channel, under the same index; the channel list is taken once, here, and not
  // refreshed later.
  m_readings.assign(m_channels.size(), SReading());
  m_layouts[0] = GetScanLayoutOf(*m_configuration, true);
  m_layouts[1] = GetScanLayoutOf(*m_configuration, false);
}

CScanEncoder::~CScanEncoder() = default;

// Channel i's sensor gives m_readings[i]. Most cases search for the reading with Solve; where the
// calibration is linear the inverse is written out.
void CScanEncoder::ComputeReadings(const SWaterState& w, const SScanExtras& e) {
  const CCTD& ctd = *m_configuration;
  const int type = ctd.GetCTD_ID();
  const double t90 = w.temperature90, p = w.pressure;
  for (std::size_t i = 0; i < m_channels.size(); ++i) {
    SReading& r = m_readings[i];
    // Starts from an empty reading, so that a channel which sets nothing below cannot send the
    // previous scan's value or serial bytes.
    r = SReading();
    const int kind = m_channels[i].kind;
    const CSensor* sensor = ctd.GetSensor(static_cast<int>(i));
    if (sensor == nullptr) continue;
    const bool count = kind == CHANNEL_COUNT;
    // The TWL 69 measures its frequencies with a drifting timebase.
    const auto measured = [&](double hz) {
      // Gain and offset touch the first two channels alone: a gain of 1.00001 turns 5000 Hz into
      // 5000.05 Hz. Encode69Reference applies the same pair to the reference frequencies, which
      // lets a reader of both kinds of scan work the drift out again.
      return type == CTD_69 && i < 2 ? e.timebaseGain * hz + e.timebaseOffset : hz;
    };
    // The casts below are unchecked, so an ID must stand for the class its case names.
    switch (sensor->GetSensorID()) {
      case SENSOR_TEMPERATURE: {
        const auto& s = static_cast<const CTemperatureSensor&>(*sensor);
        // The upper end, 8.3e6, lies just under 2^23 = 8388608, where a signed three-byte count
        // ends.
        if (count)
          r.primary = Solve([&](double n) { return CountTemperature(s, n); }, t90, 1e3, 8.3e6);
        else
          r.primary = measured(Solve([&](double f) { return FrequencyTemperature(s, f); }, t90, 300.0, 60000.0));
        break;
      }
      case SENSOR_CONDUCTIVITY: {
        const auto& s = static_cast<const CConductivitySensor&>(*sensor);
        const double hz =
            Solve([&](double f) { return FrequencyConductivity(s, f, t90, p); }, w.conductivity, 0.0, 60000.0);
        // A count channel is written as it stands, whereas a frequency field multiplies by 256 in
        // WriteFields. The factor is therefore applied here for counts: 5000 Hz becomes 1280000
        // either way.
        r.primary = count ? hz * 256.0 : measured(hz);
        break;
      }
      case SENSOR_TEMPERATURE_TWL82: {
        const auto& s = static_cast<const CTemperatureTWL82Sensor&>(*sensor);
        // This thermometer reads 0.002 degrees above the water, as t2 does in Encode87. The upper
        // end of the search stays below 2^24, so three bytes hold the result.
        const double n = Solve([&](double c) { return TWL82Temperature(s, c); }, t90 + 0.002, 1e3, 1.6e7);
        r.serial.resize(3);
        WriteBigEndian(r.serial.data(), 3, Unsigned(n, 24));
        break;
      }
      case SENSOR_PRESSURE_DIGIQUARTZ: {
        const auto& s = static_cast<const CPressureDigiquartzSensor&>(*sensor);
        // The search is placed around the frequency whose period is T1 microseconds: with T1 = 30,
        // f0 is 33333 Hz and the bracket runs from 30000 to 53333 Hz.
        const double f0 = 1e6 / s.T1;
        r.primary = Solve([&](double f) { return DigiquartzPressure(s, f, t90); }, p, 0.9 * f0, 1.6 * f0);
        break;
      }
      case SENSOR_PRESSURE_DIGIQUARTZ_TC: {
        const auto& s = static_cast<const CPressureDigiquartzTC_Sensor&>(*sensor);
        // The sensor's own temperature is the water's; the TWL 264plus
        // sends it in twelve bits, the others in sixteen.
        const int bits = type == CTD_264PLUS ? 12 : 16;
        // Inverts temperature = AD590M x count + AD590B: with 0.0125 and -10, water at 15 degrees
        // gives 2000. A zero slope has no inverse and gives count 0.
        r.secondary = s.AD590M != 0.0 ? Unsigned((t90 - s.AD590B) / s.AD590M, bits) : 0.0;
        // The pressure is solved with the temperature that the rounded count decodes to, not with
        // t90. A decoder sees just that count, and using t90 would leave a small pressure error
        // after the round trip.
        const double u = DigiquartzTemperature(s, r.secondary);
        const double f0 = 1e6 / s.T1;
        r.primary = Solve([&](double f) { return DigiquartzPressure(s, f, u); }, p, 0.9 * f0, 1.6 * f0);
        break;
      }
      case SENSOR_PRESSURE_STRAIN_GAUGE_TC: {
        const auto& s = static_cast<const CPressureStrainGaugeTC_Sensor&>(*sensor);
        const auto y = [&](double v) { return s.PTEMPA0 + v * (s.PTEMPA1 + v * s.PTEMPA2); };
        // Rounded before the pressure is solved, for the same reason as with the compensated
        // Digiquartz: the scan carries the whole count.
        r.secondary = Unsigned(Solve(y, t90, 0.0, 65535.0), 16);
        r.primary = std::floor(
            Solve([&](double n) { return StrainGaugeTCPressure(s, n, r.secondary); }, p, -8.3e6, 8.3e6) + 0.5);
        break;
      }
      case SENSOR_PRESSURE_STRAIN_GAUGE: {
        const auto& s = static_cast<const CPressureStrainGaugeSensor&>(*sensor);
        r.primary = Solve([&](double n) { return StrainGaugePressure(s, n); }, p, -8.3e6, 8.3e6);
        break;
      }
      case SENSOR_PRESSURE_TWL91: {
        const auto& s = static_cast<const CPressureTWL91Sensor&>(*sensor);
        r.serial.resize(3);
        // In thousandths above the sensor's offset: 1000.5 with an offset of 0.5 gives 1000000. A
        // pressure below the offset is sent as 0.
        WriteBigEndian(r.serial.data(), 3, Unsigned((p - s.Offset) * 1000.0, 24));
        break;
      }
      case SENSOR_OXYGEN_TWL85F: {
        SOxTWLCoefficients k;
        OxygenTWLCoefficients(static_cast<const COxTWL_Base*>(sensor), &k);
        const double hz = Solve([&](double f) { return TwlOxygen(k, w, f); }, w.oxygen, 0.0, 60000.0);
        r.primary = count ? hz * 256.0 : hz;
        break;
      }
      case SENSOR_OXYGEN_TWL85: {
        SOxTWLCoefficients k;
        OxygenTWLCoefficients(static_cast<const COxTWL_Base*>(sensor), &k);
        r.primary = Solve([&](double v) { return TwlOxygen(k, w, v); }, w.oxygen, 0.0, 5.0);
        break;
      }
      case SENSOR_OXYGEN_CURRENT: {
        SOxCurrentCoefficients k;
        OxygenCurrentCoefficients(static_cast<const COxCurrentBeckmanSensor*>(sensor), &k);
        const double t68 = T90ToT68(t90);
        r.primary = Solve(
            [&](double current) { return OxygenCurrent(k, 0, p, t68, current, t68, OxS(t68, w.salinity), 0.0); },
            w.oxygen, 0.0, 5.0);
        break;
      }
      case SENSOR_BOTTOM_CONTACT:
        // Near the two ends of the 0 to 5 V range. WriteFields sets the contact bit of the status
        // from the same flag, so voltage and status agree.
        r.primary = e.bottomContact ? 4.9 : 0.1;
        break;
      case SENSOR_SPAR: {
        const auto& s = static_cast<const CSPAR_Sensor&>(*sensor);
        r.primary = s.ConversionFactor != 0.0 ? std::clamp(w.spar / s.ConversionFactor, 0.0, 5.0) : 0.0;
        break;
      }
      case SENSOR_PH:
      case SENSOR_ORP:
        // A fixed voltage, whatever the water is.
        r.primary = 2.0;
        break;
      case SENSOR_WETLABS_RS232: {
        const auto& s = static_cast<const CWETLabsSerialSensor&>(*sensor);
        const double values[3] = {w.chlorophyll, w.turbidity * 1e-3, w.beamAttenuation};
        const double scale[3] = {s.ScaleFactor0, s.ScaleFactor1, s.ScaleFactor2};
        const double dark[3] = {s.DarkCounts0, s.DarkCounts1, s.DarkCounts2};
        r.serial.resize(6);
        // Three 16-bit counts, high byte first, at bytes 0, 2 and 4. A value of 2.0 with scale
        // 0.01 and dark count 50 gives 250; a zero scale leaves the dark count alone.
        for (int k = 0; k < 3; ++k)
          WriteBigEndian(r.serial.data() + 2 * k, 2,
                         Unsigned(scale[k] != 0.0 ? values[k] / scale[k] + dark[k] : dark[k], 16));
        break;
      }
      case SENSOR_GTD_DO:
      case SENSOR_GTD_N2:
      case SENSOR_OPTODE:
      case SENSOR_OXYGEN_TWL98:
        // Engineering values the suite carries and does not convert: a
        // plausible reading fills the bytes (gas pressure in microbars,
        // temperatures in millidegrees, oxygen in centimicromoles).
        r.serial = {0x00, 0x0F, 0x76, 0x98, 0x00, 0x3A, 0x98, 0x00, 0x3A, 0x98};
        // The optode keeps three bytes, which do follow the water: an oxygen of 6.0 gives 26796.
        // The other sensors of this group send the constant bytes.
        if (sensor->GetSensorID() == SENSOR_OPTODE) {
          r.serial.resize(3);
          WriteBigEndian(r.serial.data(), 3, Unsigned(w.oxygen * 44.66 * 100.0, 24));
        }
        break;
      default: {
        // A free channel, or an unlisted sensor on a channel that is not a voltage, keeps the zero
        // reading.
        if (kind != CHANNEL_VOLTAGE || sensor->GetSensorID() == SENSOR_FREE) break;
        double target = 0.0;
        switch (sensor->GetSensorID()) {
          case SENSOR_ALTIMETER:
            target = std::min(w.altitude, 99.0);
            break;
          case SENSOR_PAR:
            target = w.par;
            break;
          case SENSOR_TRANSMISSOMETER:
            target = w.beamAttenuation;
            break;
          case SENSOR_TURBIDITY:
            target = w.turbidity;
            break;
          case SENSOR_FLUOROMETER:
            target = w.chlorophyll;
            break;
          case SENSOR_OXYGEN_TEMPERATURE:
            target = t90;
            break;
          case SENSOR_PRESSURE_VOLTAGE:
            target = p;
            break;
          default:
            // Sensors without a counterpart in the water's state get a value that grows with
            // depth: 3.0 at 2000 m.
            target = 1.0 + w.depth / 1000.0;
            break;
        }
        // A target the sensor cannot reach within 0 to 5 V ends at one of those limits.
        r.primary = Solve([&](double v) { return VoltageSensorValue(*sensor, v).value; }, target, 0.0, 5.0);
        break;
      }
    }
  }
}

// Needs readings from ComputeReadings and room for layout.bytes at `bytes`. Everything is zeroed
// first, so gaps and field kinds not handled below go out as zeros.
void CScanEncoder::WriteFields(const SScanLayout& layout, const SScanExtras& e, uint8_t* bytes) const {
  const int type = m_configuration->GetCTD_ID();
  const int channels = static_cast<int>(m_readings.size());
  std::fill(bytes, bytes + layout.bytes, uint8_t{0});
  const auto reading = [&](int channel) -> const SReading& {
    static const SReading none;
    // A field with no channel, or the second half of a pair after the last channel, reads as zero
    // instead of running past the vector.
    return channel >= 0 && channel < channels ? m_readings[static_cast<std::size_t>(channel)] : none;
  };
  // Pump 1, bottom contact 2, bottle confirm 4: the pump running with a confirmed bottle gives 5.
  // At most 7, so it fits the half byte it gets in the TWL 264plus status.
  const uint32_t bits = (e.pumpOn ? 1u : 0u) | (e.bottomContact ? 2u : 0u) | (e.bottleConfirm ? 4u : 0u);
  for (const SScanField& f : layout.fields) {
    uint8_t* p = bytes + f.offset;
    const SReading& r = reading(f.channel);
    switch (f.kind) {
      case FIELD_FREQUENCY:
        // The TWL 69's second channel goes out as a scaled square of its frequency. Otherwise the
        // fraction takes 16 bits in a four-byte field and 8 bits in a shorter one: 5000 Hz in
        // three bytes is 0x138800.
        if (type == CTD_69 && f.channel == 1)
          WriteBigEndian(p, 3, Unsigned(r.primary * r.primary / C69ReferenceData::kConductivitySquareScale, 24));
        else if (f.bytes == 4)
          WriteBigEndian(p, 4, Unsigned(r.primary * 65536.0, 32));
        else
          WriteBigEndian(p, f.bytes, Unsigned(r.primary * 256.0, 8 * f.bytes));
        break;
      case FIELD_COUNT:
        WriteBigEndian(p, f.bytes, Signed(r.primary, 8 * f.bytes));
        break;
      case FIELD_PRESSURE_TEMPERATURE:
        WriteBigEndian(p, f.bytes, Unsigned(r.secondary, 8 * f.bytes));
        break;
      case FIELD_VOLTAGE:
        WriteBigEndian(p, f.bytes, Sixteen(r.primary));
        break;
      case FIELD_VOLTAGE_PAIR: {
        // The layout names the first channel of the pair; the second is the one after it. Twelve
        // bits each share three bytes: 0xABC and 0x123 become AB C1 23.
        const uint32_t first = Twelve(r.primary), second = Twelve(reading(f.channel + 1).primary);
        p[0] = static_cast<uint8_t>(first >> 4);
        p[1] = static_cast<uint8_t>(((first & 0x0F) << 4) | (second >> 8));
        p[2] = static_cast<uint8_t>(second & 0xFF);
        break;
      }
      case FIELD_SERIAL:
        // A reading longer than the field is cut, and a shorter one leaves the zeros of the fill
        // behind it.
        std::copy_n(r.serial.begin(), std::min<std::size_t>(r.serial.size(), static_cast<std::size_t>(f.bytes)), p);
        break;
      case FIELD_INSTRUMENT_TIME:
        // The epoch depends on the instrument's type, unlike the NMEA time (from 2000) and the
        // scan time (from 1970) below. A moment before the epoch is sent as 0.
        WriteBigEndian(p, 4, Unsigned(std::floor(e.unixTime - SecondsSince1970(InstrumentClockEpochYear(type))), 32));
        break;
      case FIELD_SPAR:
        // The three-byte form has twelve bits at the top and zeros after them: 5 V gives FF F0 00.
        if (f.bytes == 3) {
          const uint32_t n = Twelve(r.primary);
          p[0] = static_cast<uint8_t>(n >> 4);
          p[1] = static_cast<uint8_t>((n & 0x0F) << 4);
        } else {
          WriteBigEndian(p, 2, Sixteen(r.primary));
        }
        break;
      case FIELD_NMEA_POSITION:
        WriteNmeaPosition(p, e.latitude, e.longitude, e.newFix);
        break;
      case FIELD_NMEA_DEPTH:
        WriteBigEndian(p, 3, Unsigned(e.nmeaDepth * 10.0, 24));
        break;
      case FIELD_NMEA_TIME:
        WriteBigEndian(p, 4, Unsigned(std::floor(e.unixTime - SecondsSince1970(2000)), 32));
        break;
      case FIELD_SCAN_TIME:
        WriteBigEndian(p, 4, Unsigned(std::floor(e.unixTime), 32));
        break;
      case FIELD_STATUS_264: {
        // The temperature's twelve bits share the second byte with the status bits: 0xABC with
        // bits 5 gives AB C5. The modulo byte wraps after 255.
        const uint32_t t12 = Unsigned(r.secondary, 12);
        p[0] = static_cast<uint8_t>(t12 >> 4);
        p[1] = static_cast<uint8_t>(((t12 & 0x0F) << 4) | bits);
        p[2] = static_cast<uint8_t>(e.modulo & 0xFF);
        break;
      }
      case kField267Status:
        // Multiplying by 16 moves the twelve bits to the top of the two bytes, 0xABC to AB C0. The
        // status bits have a byte of their own here, and the scan count wraps after 65535, about
        // 45 minutes at 24 Hz.
        WriteBigEndian(p, 2, Unsigned(r.secondary, 12) * 16u);
        p[2] = static_cast<uint8_t>(bits);
        WriteBigEndian(p + 3, 2, static_cast<uint32_t>(e.rawScanCount) & 0xFFFF);
        break;
      default:
        break;
    }
  }
}

std::vector<uint8_t> CScanEncoder::EncodeBytes(const SWaterState& water, const SScanExtras& extras,
                                               bool withNmeaPosition) {
  ComputeReadings(water, extras);
  const SScanLayout& layout = m_layouts[withNmeaPosition ? 0 : 1];
  std::vector<uint8_t> bytes(static_cast<std::size_t>(layout.bytes));
  WriteFields(layout, extras, bytes.data());
  return bytes;
}

std::string CScanEncoder::EncodeHex(const SWaterState& water, const SScanExtras& extras, bool withNmeaPosition) {
  const std::vector<uint8_t> bytes = EncodeBytes(water, extras, withNmeaPosition);
  // One character more than two digits per byte, for a closing null; pop_back then takes it off so
  // the string holds digits alone.
  std::string hex(2 * bytes.size() + 1, '\0');
  BytesToHex(bytes.data(), static_cast<int>(bytes.size()), hex.data());
  hex.pop_back();
  return hex;
}

std::string CScanEncoder::Encode69Reference(const SWaterState& water, const SScanExtras& extras, bool low,
                                            bool withNmeaPosition) {
  std::vector<uint8_t> bytes = EncodeBytes(water, extras, withNmeaPosition);
  // The reference overwrites the first six bytes, so a shorter scan has no room for it and gives
  // an empty string.
  if (bytes.size() < 6) return "";
  const double known = low ? C69ReferenceData::kLowReferenceHz : C69ReferenceData::kHighReferenceHz;
  bytes[0] = static_cast<uint8_t>(C69ReferenceData::kReferenceBit | (low ? C69ReferenceData::kLowReferenceBit : 0));
  bytes[1] = bytes[2] = 0;
  // Sent as Hz x 256, not squared as the second channel of an ordinary scan is.
  WriteBigEndian(bytes.data() + 3, 3, Unsigned((extras.timebaseGain * known + extras.timebaseOffset) * 256.0, 24));
  std::string hex(2 * bytes.size() + 1, '\0');
  BytesToHex(bytes.data(), static_cast<int>(bytes.size()), hex.data());
  hex.pop_back();
  return hex;
}

std::string CScanEncoder::Encode267plus(const SWaterState& water, const SScanExtras& extras, bool withNmeaPosition) {
  ComputeReadings(water, extras);
  // Built at each call, since the two layouts kept from the constructor are those of the
  // configuration's own type. The readings need no change: a TWL 264plus configuration already
  // holds its pressure temperature to twelve bits, as this status field does.
  const SScanLayout layout = Get267plusLayout(*m_configuration, withNmeaPosition);
  std::vector<uint8_t> bytes(static_cast<std::size_t>(layout.bytes));
  WriteFields(layout, extras, bytes.data());
  std::string hex(2 * bytes.size() + 1, '\0');
  BytesToHex(bytes.data(), static_cast<int>(bytes.size()), hex.data());
  hex.pop_back();
  return hex;
}

std::string CScanEncoder::Encode87(const SWaterState& w, const SScanExtras& e) {
  // Null for a configuration of another class; the line then has temperature and conductivity but
  // no salinity, sound velocity or second temperature.
  const auto* tsg = dynamic_cast<const C87ThermosalCTD*>(m_configuration.get());
  S87Values v;
  // The instrument rounds as it prints; the sample is read back from the text.
  v.t1 = w.temperature90;
  v.hasC1 = tsg == nullptr || tsg->GetbOutputConductivity();
  v.c1 = w.conductivity;
  v.hasS = tsg != nullptr && tsg->GetbOutputSalinity();
  v.s = w.salinity;
  v.hasSV = tsg != nullptr && tsg->GetbOutputSoundVelocity();
  // The sound velocity takes the temperature on the T68 scale, while the line itself prints T90.
  v.sv = SndVelC(w.salinity, T90ToT68(w.temperature90), w.pressure);
  v.hasT2 = tsg != nullptr && tsg->GetbUseJunctionBox() && tsg->GetbTWL82Added();
  v.t2 = w.temperature90 + 0.002;
  v.hasPosition = v.hasNmeaTime = m_configuration->GetbNMEA_Added() != 0;
  v.latitude = e.latitude;
  v.longitude = e.longitude;
  v.nmeaTime = std::floor(e.unixTime);
  return Format87Line(v);
}

std::string CScanEncoder::Encode72PlusSample(const SWaterState& water, const SScanExtras& extras) {
  // Uses the layout with the NMEA position; the formatter gets no length, so the bytes must follow
  // the layout it expects.
  const std::vector<uint8_t> bytes = EncodeBytes(water, extras, true);
  return Format72PlusSample(*m_configuration, bytes.data());
}

}  // namespace tw::instruments
