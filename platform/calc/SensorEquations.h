#pragma once
// The calibration equations that turn a sensor's raw reading (a frequency,
// a count, a voltage) into engineering units with the coefficients of the
// configuration library's sensor. Every function gives the bad flag for a
// reading that makes no physical sense (a frequency of 0 or below, the log
// of a count of 0, a result that is not finite) instead of a number.
//
// Temperatures are ITS-90 degrees Celsius, conductivities S/m, pressures
// decibars. Where a sensor has a Slope and Offset correction, a Slope of 0
// (never set) counts as 1.
#include <cmath>

#include "platform/calc/CalcTypes.h"
#include "platform/config/SensorKinds.h"

namespace CalcCTD {

// psia to decibars above the atmosphere.
inline constexpr double kDecibarsPerPsi = 0.6894759;
inline constexpr double kAtmospherePsia = 14.7;

// The equations' common steps.
namespace equation_steps {
inline double Finite(double v) { return std::isfinite(v) ? v : kBadFlag; }
// A Slope of 0 has never been set: the reading stands as it is.
inline double Corrected(double v, double slope, double offset) {
  if (v == kBadFlag) return v;
  return Finite((slope == 0.0 ? v : slope * v) + offset);
}
inline double PsiaToDecibars(double psia) { return (psia - kAtmospherePsia) * kDecibarsPerPsi; }
}  // namespace equation_steps

// Frequency temperature (Hz): 1 / (G + H L + I L^2 + J L^3) - 273.15 with
// L = ln(F0 / f), then Slope and Offset. Inline, as the conductivity, the
// quartz pressure and its temperature: every scan of a profile asks.
inline double FrequencyTemperature(const CTemperatureSensor& s, double hz) {
  using namespace equation_steps;
  if (!(hz > 0.0) || !(s.F0 > 0.0)) return kBadFlag;
  const double l = std::log(s.F0 / hz);
  const double d = s.G + l * (s.H + l * (s.I + l * s.J));
  if (d == 0.0) return kBadFlag;
  return Corrected(Finite(1.0 / d - 273.15), s.Slope, s.Offset);
}
// A thermistor digitised as a count: 1 / (A0 + A1 L + A2 L^2 + A3 L^3) -
// 273.15 with L = ln(count).
double ThermistorCountTemperature(double a0, double a1, double a2, double a3, double count);
// The same with the temperature sensor's A0 to A3, then Slope and Offset.
double CountTemperature(const CTemperatureSensor& s, double count);
// A TWL 82 reference thermometer's count, then its Slope and Offset.
double TWL82Temperature(const CTemperatureTWL82Sensor& s, double count);

// Frequency conductivity (Hz), with the temperature (ITS-90) and pressure of
// the water: G, H, I, J with f' = f sqrt(1 + WBOTC t) / 1000,
// C = (G + H f'^2 + I f'^3 + J f'^4) / (1 + TCOR t + PCOR p); or, when the
// sensor does not use G to J, the older (A f'^M + B f'^2 + C + D t) /
// (10 (1 + PCOR p)) with f' = f / 1000. Then Slope and Offset.
inline double FrequencyConductivity(const CConductivitySensor& s, double hz, double t90, double p);
// Whether the sensor takes the G, H, I, J equation. Inline: every
// conductivity of every scan asks.
inline bool UsesGHIJ(const CConductivitySensor& s) {
  if (s.m_bUseGHIJ) return true;
  // A sensor filled only with G to J by a caller that forgot the flag.
  return s.A == 0.0 && s.B == 0.0 && s.C == 0.0 && s.D == 0.0 && s.M == 0.0;
}
inline double FrequencyConductivity(const CConductivitySensor& s, double hz, double t90, double p) {
  using namespace equation_steps;
  if (!(hz >= 0.0) || t90 == kBadFlag || p == kBadFlag) return kBadFlag;
  double c;
  if (UsesGHIJ(s)) {
    const double expansion = 1.0 + s.WBOTC * t90;
    if (!(expansion > 0.0)) return kBadFlag;
    const double f = hz * std::sqrt(expansion) / 1000.0;
    const double f2 = f * f;
    const double d = 1.0 + s.TCOR * t90 + s.PCOR * p;
    if (d == 0.0) return kBadFlag;
    c = (s.G + f2 * (s.H + f * (s.I + f * s.J))) / d;
  } else {
    const double f = hz / 1000.0;
    const double d = 10.0 * (1.0 + s.PCOR * p);
    if (d == 0.0) return kBadFlag;
    c = (s.A * std::pow(f, s.M) + s.B * f * f + s.C + s.D * t90) / d;
  }
  return Corrected(Finite(c), s.Slope, s.Offset);
}

// Quartz pressure from the frequency (Hz) and the sensor's temperature u
// (degrees Celsius): T0 = T1 + T2 u + T3 u^2 + T4 u^3 + T5 u^4 (us),
// C = C1 + C2 u + C3 u^2, D = D1 + D2 u, period tau = 1e6 / f (us),
// psia = C (1 - T0^2 / tau^2) (1 - D (1 - T0^2 / tau^2)), then decibars,
// Slope and Offset.
inline double DigiquartzPressure(const CPressureDigiquartzSensor& s, double hz, double u) {
  using namespace equation_steps;
  if (!(hz > 0.0) || u == kBadFlag) return kBadFlag;
  const double t0 = s.T1 + u * (s.T2 + u * (s.T3 + u * (s.T4 + u * s.T5)));
  const double c = s.C1 + u * (s.C2 + u * s.C3);
  const double d = s.D1 + s.D2 * u;
  const double tau = 1e6 / hz;
  const double x = 1.0 - (t0 * t0) / (tau * tau);
  const double psia = c * x * (1.0 - d * x);
  return Corrected(Finite(PsiaToDecibars(psia)), s.Slope, s.Offset);
}
// The quartz sensor's temperature from its compensation count: AD590M n + AD590B.
inline double DigiquartzTemperature(const CPressureDigiquartzTC_Sensor& s, double count) {
  return equation_steps::Finite(s.AD590M * count + s.AD590B);
}
// Strain gauge with temperature compensation, from the pressure count n and
// the compensation count v: y = PTEMPA0 + PTEMPA1 v + PTEMPA2 v^2;
// x = n - PTCA0 - PTCA1 y - PTCA2 y^2; n' = x PTCB0 / (PTCB0 + PTCB1 y +
// PTCB2 y^2); psia = PA0 + PA1 n' + PA2 n'^2; decibars + POFFSET.
double StrainGaugeTCPressure(const CPressureStrainGaugeTC_Sensor& s, double n, double v);
// Strain gauge: psia = A0 + A1 n + A2 n^2, decibars + Offset.
double StrainGaugePressure(const CPressureStrainGaugeSensor& s, double n);
// Voltage output: Slope V + Offset (decibars).
double VoltagePressure(const CPressureVoltageSensor& s, double volts);
// TWL 91: its reading in millidecibars, + Offset.
double TWL91Pressure(const CPressureTWL91Sensor& s, double millidecibars);

// A value of a sensor on an A/D voltage channel and the variable that shows
// it (VoltageSensorValue gives the identifier; -1 for a sensor that gives no
// variable of its own: free channels, pH, ORP).
struct SVoltageValue {
  int calcID = -1;
  double value = 0.0;
};
SVoltageValue VoltageSensorValue(const CSensor& s, double volts);
// The same decided once for a sensor: the variable and the equation, which
// takes that sensor and the voltage (null when the sensor gives no variable).
// A decoder keeps it instead of asking the sensor's type for every scan.
struct SVoltageEquation {
  int calcID = -1;
  double (*value)(const CSensor& s, double volts) = nullptr;
};
SVoltageEquation VoltageEquationOf(const CSensor& s);

// WET Labs channel k (0 to 2): ScaleFactor_k (counts - DarkCounts_k).
double WETLabsValue(const CWETLabsSerialSensor& s, int k, double counts);

}  // namespace CalcCTD
