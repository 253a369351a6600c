/*
 * Turns counts, voltages and other raw readings into engineering values, using the coefficients
 * held by the sensor passed in. Nothing here keeps state, so a result depends on its arguments
 * alone. For voltage channels, VoltageEquationOf picks a function by the sensor's ID and
 * VoltageSensorValue runs it at once; a caller may instead keep the returned pair and call it for
 * each scan. A failed step travels on as kBadFlag, which Corrected passes through unscaled.
 */
#include "platform/calc/SensorEquations.h"

#include <cmath>

#include "platform/calc/CalcTypes.h"

namespace CalcCTD {
using namespace equation_steps;

double ThermistorCountTemperature(double a0, double a1, double a2, double a3, double count) {
  // The negated comparison refuses NaN along with 0 and negative counts.
  if (!(count > 0.0)) return kBadFlag;
  const double l = std::log(count);
  const double d = a0 + l * (a1 + l * (a2 + l * a3));
  if (d == 0.0) return kBadFlag;
  const double t = 1.0 / d - 273.15;
  // A denominator near 0 gives a finite but absurd temperature: d = 0.0005 gives 2000 - 273.15 =
  // 1726.85, which the limit rejects, while d = 0.0034 gives about 20.97. The limit applies before
  // any Slope and Offset.
  return std::isfinite(t) && std::fabs(t) <= 1000.0 ? t : kBadFlag;
}

double CountTemperature(const CTemperatureSensor& s, double count) {
  return Corrected(ThermistorCountTemperature(s.A0, s.A1, s.A2, s.A3, count), s.Slope, s.Offset);
}

double TWL82Temperature(const CTemperatureTWL82Sensor& s, double count) {
  return Corrected(ThermistorCountTemperature(s.A0, s.A1, s.A2, s.A3, count), s.Slope, s.Offset);
}

double StrainGaugeTCPressure(const CPressureStrainGaugeTC_Sensor& s, double n, double v) {
  const double y = s.PTEMPA0 + v * (s.PTEMPA1 + v * s.PTEMPA2);
  const double x = n - s.PTCA0 - y * (s.PTCA1 + y * s.PTCA2);
  const double d = s.PTCB0 + y * (s.PTCB1 + y * s.PTCB2);
  if (d == 0.0) return kBadFlag;
  const double corrected = x * s.PTCB0 / d;
  const double psia = s.PA0 + corrected * (s.PA1 + corrected * s.PA2);
  // POFFSET is added after the conversion, so it is in decibars: 114.7 psia gives 100 * 0.6894759
  // = 68.94759 before it.
  return Finite(PsiaToDecibars(psia) + s.POFFSET);
}

double StrainGaugePressure(const CPressureStrainGaugeSensor& s, double n) {
  return Finite(PsiaToDecibars(s.A0 + n * (s.A1 + n * s.A2)) + s.Offset);
}

double VoltagePressure(const CPressureVoltageSensor& s, double volts) { return Finite(s.Slope * volts + s.Offset); }

double TWL91Pressure(const CPressureTWL91Sensor& s, double millidecibars) {
  return Finite(millidecibars / 1000.0 + s.Offset);
}

namespace {

// The voltage sensors' equations, each with the bad flag for a result that is not finite.
double AltimeterValue(const CSensor& sensor, double v) {
  // The cast is unchecked here and in the functions below. It relies on VoltageEquationOf pairing
  // each function with the sensor ID of the class it casts to.
  const auto& s = static_cast<const CAltimeterSensor&>(sensor);
  return Finite(s.ScaleFactor * v + s.Offset);
}
// The switch closes the line to the supply: above half of the 5 V range.
double BottomContactValue(const CSensor&, double v) { return v > 2.5 ? 1.0 : 0.0; }
double ParValue(const CSensor& sensor, double v) {
  const auto& s = static_cast<const CPAR_Sensor&>(sensor);
  // M and CalibrationConstant are divisors, so 0 in either gives the bad flag. Each further M
  // volts multiplies the result, before Offset, by ten.
  return Finite(s.M != 0.0 && s.CalibrationConstant != 0.0
                    ? s.Multiplier * 1e9 * std::pow(10.0, (v - s.B) / s.M) / s.CalibrationConstant + s.Offset
                    : kBadFlag);
}
double TransmissometerValue(const CSensor& sensor, double v) {
  const auto& s = static_cast<const CTransmissometerSensor&>(sensor);
  const double percent = s.M * v + s.B;
  // With M = 20, B = 0 and PathLength = 0.25, 4 V is 80 percent and gives -ln(0.8) / 0.25, about
  // 0.893. Above 100 percent the result is negative, not flagged.
  return Finite(percent > 0.0 && s.PathLength > 0.0 ? -std::log(percent / 100.0) / s.PathLength : kBadFlag);
}
double TurbidityValue(const CSensor& sensor, double v) {
  const auto& s = static_cast<const CTurbiditySensor&>(sensor);
  return Finite(s.ScaleFactor * v + s.Offset);
}
double FluorometerValue(const CSensor& sensor, double v) {
  const auto& s = static_cast<const CFluorometerSensor&>(sensor);
  return Finite(s.ScaleFactor * v + s.Offset);
}
// The oxygen sensors' amplifiers give one volt per microampere; the voltage is the reading.
double VoltsValue(const CSensor&, double v) { return Finite(v); }
double OxygenTemperatureValue(const CSensor& sensor, double v) {
  const auto& s = static_cast<const COxTempBeckmanSensor&>(sensor);
  return Finite(s.K * v + s.C);
}
double VoltagePressureValue(const CSensor& sensor, double v) {
  return VoltagePressure(static_cast<const CPressureVoltageSensor&>(sensor), v);
}
double UserPolynomialValue(const CSensor& sensor, double v) {
  const auto& s = static_cast<const CUserPolynomialSensor&>(sensor);
  return Finite(s.A0 + v * (s.A1 + v * (s.A2 + v * s.A3)));
}

}  // namespace

SVoltageEquation VoltageEquationOf(const CSensor& sensor) {
  switch (sensor.GetSensorID()) {
    case SENSOR_ALTIMETER:
      return {1, AltimeterValue};
    case SENSOR_BOTTOM_CONTACT:
      return {9, BottomContactValue};
    case SENSOR_PAR:
      return {59, ParValue};
    case SENSOR_TRANSMISSOMETER:
      return {30, TransmissometerValue};
    case SENSOR_TURBIDITY:
      return {31, TurbidityValue};
    case SENSOR_FLUOROMETER:
      return {91, FluorometerValue};
    case SENSOR_OXYGEN_CURRENT:
      return {52, VoltsValue};
    case SENSOR_OXYGEN_TWL85:
      return {57, VoltsValue};
    case SENSOR_OXYGEN_TEMPERATURE:
      return {56, OxygenTemperatureValue};
    case SENSOR_PRESSURE_VOLTAGE:
      return {95, VoltagePressureValue};
    case SENSOR_USER_POLYNOMIAL:
      return {87, UserPolynomialValue};
    default:
      // The function pointer is null here, so callers must test it before calling.
      return {};
  }
}

SVoltageValue VoltageSensorValue(const CSensor& sensor, double v) {
  const SVoltageEquation equation = VoltageEquationOf(sensor);
  // The value is then 0.0, not the bad flag; only the calcID of -1 tells this from a real reading
  // of 0.
  if (equation.value == nullptr) return {};
  return {equation.calcID, equation.value(sensor, v)};
}

double WETLabsValue(const CWETLabsSerialSensor& s, int k, double counts) {
  switch (k) {
    case 0:
      return Finite(s.ScaleFactor0 * (counts - s.DarkCounts0));
    case 1:
      return Finite(s.ScaleFactor1 * (counts - s.DarkCounts1));
    case 2:
      return Finite(s.ScaleFactor2 * (counts - s.DarkCounts2));
    default:
      return kBadFlag;
  }
}

}  // namespace CalcCTD
