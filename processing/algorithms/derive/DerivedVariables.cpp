/*
 * Computes a requested variable from one scan's water and keeps the running values of the cast
 * that some variables need. A file starts with Reset. For each scan the descent rate, oxygen
 * slopes and geopotential step have to be set before Value, which reads them as they stand, and
 * EndScan comes last because it makes this scan the previous one. The potential temperature of the
 * last water is cached in a mutable member, so even const calls change state and one object must
 * not serve two threads at once.
 */
#include "processing/algorithms/derive/DerivedVariables.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/SensorKinds.h"

using CalcCTD::kFeetPerMetre;
using CalcCTD::kT68PerT90;

namespace derive {
namespace {

// Instrument types that change which water is used: the first two can give the primary density the
// second temperature, the last can give the second oxygen sensor the second pair's water.
constexpr int kTwl71 = 4, kTwl87 = 6, kTwl264Plus = 8;

// The flag is matched exactly, so a bad value that arithmetic has touched may pass as good; NaN is
// not bad here either.
bool Bad(double v) { return v == kBad; }
template <typename... T>
bool AnyBad(T... values) {
  return (Bad(values) || ...);
}

// Oxygen in ml/l in one of the oxygen units; 0 for another unit. The
// water's sigma-theta is asked of `sigmaTheta` only for umol/kg.
template <typename SigmaThetaOfWater>
double OxygenInUnit(double ml, int unitID, double saturation, SigmaThetaOfWater sigmaTheta) {
  switch (unitID) {
    case 40: return ml;
    case 37: return ml * CalcCTD::kOxygenMgPerMl;
    // Per cent of saturation: 6 ml/l against a saturation of 8 gives 75.
    case 47: return ml / saturation * 100.0;
    case 61: return CalcCTD::OxygenMlToUmolKg(ml, sigmaTheta());
    case 64: return ml * CalcCTD::kOxygenUmolPerMl;
    default: return 0.0;
  }
}

// A saturation or solubility (ml/l) in its units: mg/l, umol/kg, else ml/l.
template <typename SigmaThetaOfWater>
double SaturationInUnit(double ml, int unitID, SigmaThetaOfWater sigmaTheta) {
  if (unitID == 37) return ml * CalcCTD::kOxygenMgPerMl;
  if (unitID == 61) return CalcCTD::OxygenMlToUmolKg(ml, sigmaTheta());
  return ml;
}

// The switch sits in two derived classes, not in the base, hence the casts. A null sensor or one
// of another class gives false, the older equation.
bool UsesNewerEquation(const COxTWL_Base* sensor) {
  if (const auto* voltage = dynamic_cast<const COxTWL_85_Sensor*>(sensor)) return voltage->m_bUse2007Equation != 0;
  if (const auto* frequency = dynamic_cast<const COxTWL_F_Sensor*>(sensor)) return frequency->m_bUse2007Equation != 0;
  return false;
}

// Crout's LU decomposition of a 3 x 3 matrix with partial pivoting on the
// implicitly scaled rows; false for a row of zeros or a pivot of 0.
bool Decompose(double a[3][3], int index[3]) {
  double scale[3];
  for (int i = 0; i < 3; ++i) {
    double big = 0.0;
    for (int j = 0; j < 3; ++j) big = std::max(big, std::fabs(a[i][j]));
    if (big == 0.0) return false;
    // Pivots are compared relative to the largest element of their own row, since the rows here
    // hold sums of different powers of time and differ widely in size.
    scale[i] = 1.0 / big;
  }
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < j; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    double big = 0.0;
    int pivot = j;
    // The diagonal and what lies below it, not yet divided by the pivot. With >= a later row wins
    // a tie.
    for (int i = j; i < 3; ++i) {
      double sum = a[i][j];
      for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      const double scaled = scale[i] * std::fabs(sum);
      if (scaled >= big) {
        big = scaled;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (int k = 0; k < 3; ++k) std::swap(a[pivot][k], a[j][k]);
      // Row j is finished after this pass, so its scale is moved down and the pivot's own need not
      // be kept.
      scale[pivot] = scale[j];
    }
    index[j] = pivot;
    // Only an exact 0 counts as singular; a tiny pivot left by rounding goes through.
    if (a[j][j] == 0.0) return false;
    for (int i = j + 1; i < 3; ++i) a[i][j] /= a[j][j];
  }
  return true;
}

// Solves the system with the factors from Decompose and leaves the solution in b. Call it only
// after Decompose returned true, as it divides by the diagonal.
void Substitute(const double a[3][3], const int index[3], double b[3]) {
  int first = -1;
  for (int i = 0; i < 3; ++i) {
    const int row = index[i];
    double sum = b[row];
    // Repeats on b the row swap that Decompose recorded, one step at a time, so the order of index
    // matters.
    b[row] = b[i];
    if (first >= 0) {
      for (int j = first; j < i; ++j) sum -= a[i][j] * b[j];
    } else if (sum != 0.0) {
      // Leading zeros of b add nothing, so the products start at its first nonzero element.
      first = i;
    }
    b[i] = sum;
  }
  for (int i = 2; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < 3; ++j) sum -= a[i][j] * b[j];
    b[i] = sum / a[i][i];
  }
}

}  // namespace

// This also switches the formula off; SetActive has to be called again after it.
void CAvgSoundVelocityAccumulator::Reset() {
  m_bActive = false;
  m_bFirst = true;
  m_dTravelTime = m_dDepthSum = m_dLastDepth = 0.0;
  m_dAverage = m_dAverageFeet = 0.0;
}

// The first usable scan stands for all the water above it. With c = 1500 at 3 m the travel time is
// 0.002 s and the average 1500; a scan with c = 1520 at 4 m adds 1/1520 s, and the average becomes
// 4 / 0.002658, about 1505.
void CAvgSoundVelocityAccumulator::AddScan(double c, double z, double p) {
  if (m_bFirst) {
    if (AnyBad(z, p)) return;
    if (!Bad(c) && c != 0.0) {
      m_bFirst = false;
      m_dLastDepth = m_dDepthSum = z;
      m_dTravelTime = z / c;
      m_dAverage = c;
      m_dAverageFeet = c * kFeetPerMetre;
    } else {
      // m_bFirst stays set, so the next scan with a usable velocity can still start the average.
      m_dAverage = m_dAverageFeet = kBad;
    }
    return;
  }
  const double step = z - m_dLastDepth;
  // The last depth moves only with an accepted scan, so small steps add up: after 3.0 m, 3.3 is
  // passed over and 3.6 counts as 0.6. Upward steps add nothing, and the negated test refuses NaN
  // too.
  if (AnyBad(z, p, m_dLastDepth, c) || c == 0.0 || !(step >= 0.5)) return;
  m_dTravelTime += step / c;
  m_dDepthSum += step;
  m_dAverage = m_dDepthSum / m_dTravelTime;
  m_dAverageFeet = m_dAverage * kFeetPerMetre;
  m_dLastDepth = z;
}

// Times 0, 1, 2 with values 1, 3, 5 give d = 3 * 5 - 9 = 6 and a slope of (39 - 27) / 6 = 2. A
// single point gives d = 0.
double LinearSlope(const double* times, const double* values, int count) {
  double st = 0.0, sp = 0.0, stp = 0.0, stt = 0.0;
  for (int i = 0; i < count; ++i) {
    st += times[i];
    sp += values[i];
    stp += times[i] * values[i];
    stt += times[i] * times[i];
  }
  const double n = count;
  const double d = n * stt - st * st;
  return d == 0.0 ? 0.0 : (n * stp - st * sp) / d;
}

double QuadraticSlopeAtMiddle(const double* times, const double* values, int count) {
  if (count <= 0) return 0.0;
  double st[5] = {0, 0, 0, 0, 0};  // sums of t^0 to t^4
  double b[3] = {0, 0, 0};         // sums of v, t v, t^2 v
  for (int i = 0; i < count; ++i) {
    const double t = times[i], v = values[i];
    double power = 1.0;
    for (int k = 0; k < 5; ++k) {
      // power is t^k at this point; it must be multiplied only after both sums have taken it.
      if (k < 3) b[k] += power * v;
      st[k] += power;
      power *= t;
    }
  }
  double a[3][3] = {{st[0], st[1], st[2]}, {st[1], st[2], st[3]}, {st[2], st[3], st[4]}};
  int index[3];
  // Fewer than three distinct times cannot fix a parabola; the slope is then 0 if the elimination
  // meets an exact 0.
  if (!Decompose(a, index)) return 0.0;
  Substitute(a, index, b);
  // b now holds a0, a1, a2. For v = t^2 at times 0, 1, 2 this is 0 + 2 * 1 * 1 = 2. With an even
  // count the later of the two middle points is taken: index 2 of 4.
  return b[1] + 2.0 * b[2] * times[count / 2];
}

// The units are the m/s ones of SoundVelocity, one for each formula, and serve as the
// accumulators' keys in Value.
CDerivedVariables::CDerivedVariables()
    : m_accumulators{CAvgSoundVelocityAccumulator(33), CAvgSoundVelocityAccumulator(34),
                     CAvgSoundVelocityAccumulator(35)} {}

// Clears the geopotential switch and the accumulators' active marks, so set those afterwards.
// Latitudes and anomaly coefficients keep their values, and so does the cached water, which is
// matched by its inputs anyway.
void CDerivedVariables::Reset(const SColumns& columns, const SSensors& sensors, int instrumentType) {
  m_columns = columns;
  m_sensors = sensors;
  m_nInstrumentType = instrumentType;
  for (auto& accumulator : m_accumulators) accumulator.Reset();
  m_dDescentRate = m_dPreviousDescentRate = m_dAcceleration = 0.0;
  m_slopes.fill(0.0);
  m_bGeopotential = false;
  m_bFirstScan = true;
  m_dGeopotentialSum = m_dIncrement = 0.0;
  m_bGap = false;
  m_dAnomaly = m_dPreviousAnomaly = m_dPreviousPressure = 0.0;
}

// Call it once a scan, with a nonzero interval, since each call makes its rate the previous one.
// The first acceleration after Reset is taken against a rate of 0.
void CDerivedVariables::SetDescentRate(double rate, double interval) {
  m_dDescentRate = rate;
  m_dAcceleration = (rate - m_dPreviousDescentRate) / interval;
  m_dPreviousDescentRate = rate;
}

// Trapezoid rule over pressure: from 100 to 101 dbar with anomalies 50 and 52 the increment is 1 /
// 10000 * 102 * 0.5 = 0.0051. The first scan only supplies its anomaly as a starting point.
void CDerivedVariables::AccumulateGeopotential(double T, double P, double S) {
  m_dAnomaly = AnyBad(S, T, P) ? kBad : VolAn(Density(S, T, P), P);
  if (m_bFirstScan) {
    m_dGeopotentialSum = 0.0;
    return;
  }
  // Scans at the same or a lower pressure than the one before leave the sum unchanged.
  if (!(P > m_dPreviousPressure)) return;
  if (!AnyBad(m_dPreviousAnomaly, m_dAnomaly, P, m_dPreviousPressure))
    m_dIncrement = (P - m_dPreviousPressure) / 10000.0 * (m_dPreviousAnomaly + m_dAnomaly) * 0.5;
  else
    m_bGap = true;  // the last increment stands for the scans across the gap
  m_dGeopotentialSum += m_dIncrement;
}

// Must follow AccumulateGeopotential; called before it, the pressure step would be 0 and nothing
// would be added.
void CDerivedVariables::EndScan(double P) {
  m_dPreviousPressure = P;
  m_dPreviousAnomaly = m_dAnomaly;
  m_bFirstScan = false;
}

double CDerivedVariables::SecondSalinity(const SScanWater& w) const {
  // The second pair's salinity is its own, whatever the first pair's is.
  return AnyBad(w.C2, w.T2, w.P) ? kBad : Salinity(w.C2, w.T2, w.P);
}

// Ordinal 1 means the second pair, any other the first. The outputs are written even when the
// result is false.
bool CDerivedVariables::DensityWater(const SScanWater& w, int ordinal, double* t, double* s) const {
  const SColumns& c = m_columns;
  double conductivity;
  if (ordinal == 1) {
    *t = w.T2;
    conductivity = w.C2;
    *s = SecondSalinity(w);
  } else {
    // For these types the primary density takes the second temperature, if the file has one, but
    // keeps the primary salinity.
    const bool thermosalinograph = m_nInstrumentType == kTwl71 || m_nInstrumentType == kTwl87;
    *t = thermosalinograph && c.temperature[1] >= 0 ? w.T2 : w.T;
    conductivity = w.C;
    *s = w.S;
  }
  return !AnyBad(*t, conductivity, w.P, *s);
}

double CDerivedVariables::PotentialTemperature(double s, double t, double p) const {
  // The same bits, not merely equal values: -0 and 0 may give other bits.
  const auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
  // A miss replaces the whole record, sigmaKnown included, so a sigma-theta never outlives its
  // water. KnowWater fills the same record, which makes the next request for that water a hit.
  SPotentialTemperature& last = m_lastTheta;
  if (!last.known || !same(last.s, s) || !same(last.t, t) || !same(last.p, p))
    last = {true, s, t, p, PoTemp(s, t, p, 0.0), false, 0.0};
  return last.theta;
}

double CDerivedVariables::SigmaTheta(double s, double t, double p) const {
  // This call has to come first: it makes the cache hold this water, and only then does sigmaKnown
  // speak of it.
  const double theta = PotentialTemperature(s, t, p);
  SPotentialTemperature& last = m_lastTheta;
  if (!last.sigmaKnown) {
    last.sigmaTheta = CalcCTD::SigmaThetaOfTheta(s, theta);
    last.sigmaKnown = true;
  }
  return last.sigmaTheta;
}

// The latitude itself is kept as well because Depth takes it directly, while SaltWaterDepth takes
// the squared sine.
void CDerivedVariables::SetLatitudes(double depthLatitude, double soundVelocityLatitude) {
  m_dDepthLatitude = depthLatitude;
  m_dDepthSquaredSine = nsTWLCalc::SquaredSineOfLatitude(depthLatitude);
  m_dSoundVelocitySquaredSine = nsTWLCalc::SquaredSineOfLatitude(soundVelocityLatitude);
}

double CDerivedVariables::SoundVelocityDepth(double p) const { return SaltWaterDepth(p, m_dSoundVelocitySquaredSine); }

double CDerivedVariables::SoundVelocity(double s, double t, double p, int unitID) const {
  switch (unitID) {
    case 17: return SndVelC(s, t, p) * kFeetPerMetre;
    case 18: return SndVelD(s, t, p) * kFeetPerMetre;
    case 19: return SndVelW(s, t, p) * kFeetPerMetre;
    case 33: return SndVelC(s, t, p);
    case 34: return SndVelD(s, t, p);
    case 35: return SndVelW(s, t, p);
    default: return 0.0;
  }
}

// Slopes 0 and 1 belong to these sensors, 2 and 3 to those of Twl85Oxygen. Slope, current and
// sensor temperature are returned without a sensor. Both ordinals are computed with the primary
// water.
double CDerivedVariables::CurrentOxygen(const SScanWater& w, int ordinal, int unitID) const {
  const int pair = ordinal == 1 ? 1 : 0;
  const double slope = m_slopes[static_cast<std::size_t>(pair)];
  if (unitID == 12) return slope;
  const int currentColumn = m_columns.oxygenCurrent[pair];
  const double current = currentColumn >= 0 ? w.values[currentColumn] : kBad;
  const double sensorTemperature = Column(w, m_columns.oxygenTemperature[pair]);
  if (unitID == 52) return current;
  if (unitID == 56) return sensorTemperature;
  if (unitID != 37 && unitID != 40 && unitID != 47 && unitID != 61) return 0.0;
  // Without its sensor or its current there is no oxygen.
  const COxCurrentBeckmanSensor* sensor = m_sensors.current[pair];
  if (sensor == nullptr || AnyBad(w.T, w.S, w.P, current, sensorTemperature)) return kBad;
  const double saturation = OxS(w.T, w.S);
  const double ml = COxBeckmanCalc::BeckmanOxygen(sensor, m_sensors.hasType39[pair] ? 1 : 0, w.P, w.T, current,
                                                  sensorTemperature, saturation, slope);
  if (Bad(ml)) return kBad;
  return OxygenInUnit(ml, unitID, saturation, [&] { return SigmaTheta(w.S, w.T, w.P); });
}

double CDerivedVariables::Twl85Oxygen(const SScanWater& w, int ordinal, int unitID) const {
  const int pair = ordinal == 1 ? 1 : 0;
  const double slope = m_slopes[static_cast<std::size_t>(2 + pair)];
  if (unitID == 12 || unitID == 68) return slope;
  if (unitID != 37 && unitID != 40 && unitID != 47 && unitID != 61 && unitID != 64) return 0.0;
  const SColumns& c = m_columns;
  double t = w.T, s = w.S;
  if (pair == 1 && m_nInstrumentType == kTwl264Plus) {
    // The second sensor takes the second pair's water where that is usable.
    const double s2 = c.temperature[1] >= 0 && c.conductivity[1] >= 0 ? SecondSalinity(w) : kBad;
    const double secondSalinity = Column(w, c.salinity[1]);
    // Second choice, after the second pair's computed salinity: the file's second salinity column,
    // and only when the primary water is unusable too. Otherwise the primary water stays.
    if (c.temperature[1] >= 0 && c.conductivity[1] >= 0 && !AnyBad(w.T2, w.C2, w.P, s2)) {
      t = w.T2;
      s = s2;
    } else if ((c.temperature[0] < 0 || c.conductivity[0] < 0 || AnyBad(w.T, w.S, w.P, w.C)) &&
               c.salinity[1] >= 0 && c.temperature[1] >= 0 && !AnyBad(secondSalinity, w.T2)) {
      t = w.T2;
      s = secondSalinity;
    }
  }
  const int voltageColumn = c.oxygenVoltage[pair];
  const double volts = voltageColumn >= 0 ? w.values[voltageColumn] : kBad;
  const COxTWL_Base* sensor = m_sensors.twl85[pair];
  if (sensor == nullptr || AnyBad(t, s, w.P, volts)) return kBad;
  const double t90 = t / kT68PerT90;
  double saturation, ml;
  // Each equation is paired with its own saturation and temperature scale: the newer one with
  // OxSol and t90, the older with OxS and IPTS-68. The per cent unit divides by that same
  // saturation.
  if (UsesNewerEquation(sensor)) {
    saturation = OxSol(t90, s);
    ml = COxTWL_Calc::Oxygen2007(sensor, w.P, t90, volts, saturation, slope);
  } else {
    saturation = OxS(t, s);
    ml = COxTWL_Calc::Oxygen(sensor, w.P, t, volts, saturation, slope);
  }
  if (Bad(ml)) return kBad;
  // Sigma-theta is of the water chosen above, in IPTS-68, not of t90.
  return OxygenInUnit(ml, unitID, saturation, [&] { return SigmaTheta(s, t, w.P); });
}

double CDerivedVariables::Value(const SScanWater& w, int calcID, int ordinal, int unitID, bool* known) const {
  const SColumns& c = m_columns;
  const double T = w.T, C = w.C, P = w.P, S = w.S;
  *known = true;
  switch (calcID) {
    case 0:
      return unitID == 20 ? m_dAcceleration * kFeetPerMetre : m_dAcceleration;
    case 2:
      for (const auto& accumulator : m_accumulators) {
        if (accumulator.UnitID() == unitID) return accumulator.MetresPerSecond();
        if (accumulator.UnitID() == unitID + 16) return accumulator.FeetPerSecond();  // 17 to 19: ft/s
      }
      return 0.0;
    case 13: {
      if (c.conductivity[0] < 0 || c.conductivity[1] < 0) return kBad;
      double first = w.values[c.conductivity[0]];
      GetCondSM(c.conductivityUnit[0], &first);
      if (AnyBad(first, w.C2)) return kBad;
      const double factor = unitID == 41 ? 10.0 : unitID == 62 ? 10000.0 : 1.0;
      // Second minus first, as in the other differences: 4.2 and 4.0 S/m give 2 in unit 41.
      return w.C2 * factor - first * factor;
    }
    case 15: {
      double t, s;
      if (!DensityWater(w, ordinal, &t, &s)) return kBad;
      return unitID == 53 ? SigmaTheta(s, t, P) : CalcDensity(s, t, P, unitID);
    }
    case 16: {
      // The file's density columns are used only when both exist; otherwise both densities are
      // computed from the pairs.
      if (c.density[0] < 0 || c.density[1] < 0) {
        if (AnyBad(T, C, P, w.T2, w.C2)) return kBad;
        return CalcDensity(Salinity(w.C2, w.T2, P), w.T2, P, unitID) - CalcDensity(Salinity(C, T, P), T, P, unitID);
      }
      const double first = w.values[c.density[0]], second = w.values[c.density[1]];
      return AnyBad(first, second) ? kBad : second - first;
    }
    case 17:
      if (Bad(P)) return kBad;
      switch (unitID) {
        case 14: return Depth(0, P, m_dDepthLatitude) * kFeetPerMetre;
        case 15: return SaltWaterDepth(P, m_dDepthSquaredSine) * kFeetPerMetre;
        case 30: return Depth(0, P, m_dDepthLatitude);
        case 31: return SaltWaterDepth(P, m_dDepthSquaredSine);
        default: return 0.0;
      }
    case 18:
      return m_dDescentRate;
    case 19:
      return m_dGeopotentialSum / 10.0;
    case 37:
      return m_dGeopotentialSum;
    case 51:
      return CurrentOxygen(w, ordinal, unitID);
    case 54: {
      if (AnyBad(T, S)) return kBad;
      return SaturationInUnit(OxS(T, S), unitID, [&] { return SigmaTheta(S, T, P); });
    }
    case 55:
      return Twl85Oxygen(w, ordinal, unitID);
    case 62: {
      double t = T, s = S;
      if (ordinal == 1) {
        t = w.T2;
        // Without a second conductivity the primary salinity goes with the second temperature.
        if (c.conductivity[1] >= 0) s = SecondSalinity(w);
      }
      if (AnyBad(s, t, P)) return kBad;
      return CalcCTD::TemperatureInUnit(PotentialTemperature(s, t, P), unitID);
    }
    case 63: {
      const double t = ordinal == 1 ? w.T2 : T;
      if (AnyBad(S, t, P)) return kBad;
      const double theta = CalcCTD::TemperatureInUnit(PotentialTemperature(S, t, P), unitID);
      // The density form takes the scan's salinity, as every other use does.
      const double multiplied = m_bDensityForm ? SigmaTheta(S, T, P) : S;
      // With theta 6, a0 = 2, a1 = 0.1 and salinity 35 the anomaly is 6 - 2 - 3.5 = 0.5.
      return theta - m_dA0 - m_dA1 * multiplied;
    }
    case 70:
      if (ordinal == 1) return AnyBad(w.T2, w.C2, P) ? kBad : Salinity(w.C2, w.T2, P);
      return AnyBad(T, C, P) ? kBad : S;
    case 71: {
      if (c.primarySalinity < 0 || c.salinity[1] < 0) {
        if (AnyBad(T, C, P, w.T2, w.C2)) return kBad;
        return Salinity(w.C2, w.T2, P) - Salinity(C, T, P);
      }
      const double first = w.values[c.primarySalinity], second = w.values[c.salinity[1]];
      return AnyBad(first, second) ? kBad : second - first;
    }
    case 74: {
      double t, s;
      if (!DensityWater(w, ordinal, &t, &s)) return kBad;
      return SoundVelocity(s, t, P, unitID);
    }
    case 78: {
      if (AnyBad(T, C)) return kBad;
      // Refers conductivity to 25 degrees at 2 % a degree: at 15 degrees f is 0.8, so 4 S/m gives
      // 50 in unit 41. f reaches 0 at -25 degrees, which returns -99 rather than the bad flag.
      const double f = (T - 25.0) * 0.02 + 1.0;
      if (f == 0.0) return -99.0;
      if (unitID == 41 || unitID == 77) return C * 10.0 / f;
      if (unitID == 62 || unitID == 78) return C * 10000.0 / f;
      return 0.0;
    }
    case 79:
      // AccumulateGeopotential has already worked out this scan's anomaly, provided it ran before
      // Value.
      if (m_bGeopotential) return m_dAnomaly;
      return AnyBad(S, T, P) ? kBad : VolAn(Density(S, T, P), P);
    case 82: {
      if (c.temperature[0] < 0 || c.temperature[1] < 0) return kBad;
      double first = w.values[c.temperature[0]];
      GetTempM(c.temperatureUnit[0], &first);
      if (AnyBad(first, w.T2)) return kBad;
      return CalcCTD::TemperatureInUnit(w.T2, unitID) - CalcCTD::TemperatureInUnit(first, unitID);
    }
    case 83:
      if (AnyBad(S, T)) return kBad;
      // Uses the density at zero pressure: 27 kg/m^3 above 1000 gives (0.97371 - 0.97266) *
      // 100000, about 105.
      return (1000.0 / (Density(S, T, 0.0) + 1000.0) - 0.97266) * 100000.0;
    case 108: {
      if (AnyBad(T, S)) return kBad;
      const double v = N2_SaturationCalc(T, S);
      return unitID == 37 ? v * CalcCTD::kNitrogenMgPerMl : v;
    }
    case 127: {
      if (AnyBad(T, S)) return kBad;
      // OxSol takes the ITS-90 temperature, unlike OxS above, but sigma-theta still takes T on
      // IPTS-68.
      return SaturationInUnit(OxSol(T / kT68PerT90, S), unitID, [&] { return SigmaTheta(S, T, P); });
    }
    default:
      *known = false;
      return kBad;
  }
}

}  // namespace derive
