#pragma once
// The derived variables of one scan, from its temperature, conductivity,
// pressure and salinity, its other columns and the running values of the
// cast (descent rate, acceleration, oxygen slopes, geopotential sum and the
// average sound velocities). Every formula is the calculation library's.
#include <array>
#include <string>

#include "platform/calc/CalcTypes.h"

class COxTWL_Base;
class COxCurrentBeckmanSensor;

namespace derive {

inline constexpr double kBad = CalcCTD::kBadFlag;

// The input's columns by role; -1 where the file has none.
struct SColumns {
  int temperature[2] = {-1, -1};
  int conductivity[2] = {-1, -1};
  int salinity[2] = {-1, -1};
  int density[2] = {-1, -1};
  int primaryTemperature = -1, primaryConductivity = -1, primarySalinity = -1;
  int pressure = -1, flag = -1, pump = -1;
  int oxygenCurrent[2] = {-1, -1};
  int oxygenTemperature[2] = {-1, -1};
  int oxygenVoltage[2] = {-1, -1};
  // Units of the columns, for the conversions of temperature, conductivity and pressure.
  int temperatureUnit[2] = {-1, -1};
  int conductivityUnit[2] = {-1, -1};
  int primaryTemperatureUnit = -1, primaryConductivityUnit = -1, pressureUnit = -1;
};

// The instrument's sensors of each sensor pair; null where it has none.
struct SSensors {
  const COxTWL_Base* twl85[2] = {nullptr, nullptr};
  bool hasType39[2] = {false, false};
  const COxCurrentBeckmanSensor* current[2] = {nullptr, nullptr};
};

// The average sound velocity from the surface of one formula: depth over
// travel time, in steps of at least 0.5 m.
class CAvgSoundVelocityAccumulator {
 public:
  explicit CAvgSoundVelocityAccumulator(int unitID) : m_nUnitID(unitID) {}
  void Reset();
  void SetActive() { m_bActive = true; }
  bool Active() const { return m_bActive; }
  int UnitID() const { return m_nUnitID; }
  // The scan's sound velocity c (m/s, of this formula) at salt-water depth z.
  void AddScan(double c, double z, double p);
  double MetresPerSecond() const { return m_dAverage; }
  double FeetPerSecond() const { return m_dAverageFeet; }

 private:
  int m_nUnitID;
  bool m_bActive = false;
  bool m_bFirst = true;
  double m_dTravelTime = 0.0, m_dDepthSum = 0.0, m_dLastDepth = 0.0;
  double m_dAverage = 0.0, m_dAverageFeet = 0.0;
};

// The slope of a signal at the middle of its window: least squares of
// v = a0 + a1 t + a2 t^2, then a1 + 2 a2 t at the point in the middle.
// 0 when the fit is singular or there are no points.
double QuadraticSlopeAtMiddle(const double* times, const double* values, int count);
// The least-squares line's slope of the points; 0 when it is not determined.
double LinearSlope(const double* times, const double* values, int count);

// One scan's inputs, as the scan loop makes them.
struct SScanWater {
  const double* values = nullptr;  // the scan's input columns
  double T = 0.0, C = 0.0, P = 0.0, S = 0.0;  // T on IPTS-68, C in S/m, P in dbar
  double T2 = 0.0, C2 = 0.0;                  // the second pair, 0 where absent
};

class CDerivedVariables {
 public:
  CDerivedVariables();

  // At the start of every file.
  void Reset(const SColumns& columns, const SSensors& sensors, int instrumentType);
  void SetLatitudes(double depthLatitude, double soundVelocityLatitude);
  void SetPotentialTemperatureAnomaly(double a0, double a1, bool densityForm) {
    m_dA0 = a0;
    m_dA1 = a1;
    m_bDensityForm = densityForm;
  }
  std::array<CAvgSoundVelocityAccumulator, 3>& Accumulators() { return m_accumulators; }
  // The salt-water depth at p of the average sound velocities' latitude.
  double SoundVelocityDepth(double p) const;

  // Running values the window estimators set for the scan.
  void SetDescentRate(double rate, double interval);
  void SetOxygenSlope(int index, double slope) { m_slopes[static_cast<std::size_t>(index)] = slope; }
  // One step of the geopotential sum, for every scan read (also those not written).
  void AccumulateGeopotential(double T, double P, double S);
  void SetGeopotentialNeeded(bool needed) { m_bGeopotential = needed; }
  bool GeopotentialNeeded() const { return m_bGeopotential; }
  // The previous pressure and anomaly become this scan's.
  void EndScan(double P);

  // The potential temperature (at 0 dbar) and, where `withSigmaTheta`, the
  // sigma-theta of water s, t, p, worked out beforehand: what the variables
  // of this scan then take where they ask of that water. Worked out for a
  // block of scans at once, the scans' independent chains of operations run
  // beside each other.
  void KnowWater(double s, double t, double p, double theta, bool withSigmaTheta, double sigmaTheta) const {
    m_lastTheta = {true, s, t, p, theta, withSigmaTheta, sigmaTheta};
  }

  // The value of the variable for the scan; `known` false for an identifier
  // this library cannot derive (the value is then the bad flag).
  double Value(const SScanWater& w, int calcID, int ordinal, int unitID, bool* known) const;

 private:
  double Column(const SScanWater& w, int column) const { return column >= 0 ? w.values[column] : 0.0; }
  double SecondSalinity(const SScanWater& w) const;
  // The temperature and salinity of density and sound velocity of an ordinal; false when unusable.
  bool DensityWater(const SScanWater& w, int ordinal, double* t, double* s) const;
  double CurrentOxygen(const SScanWater& w, int ordinal, int unitID) const;
  double Twl85Oxygen(const SScanWater& w, int ordinal, int unitID) const;
  double SoundVelocity(double s, double t, double p, int unitID) const;
  // Potential temperature at 0 dbar (IPTS-68), kept for the last water it
  // was asked of: sigma-theta, the oxygen in umol/kg (through sigma-theta)
  // and the potential temperature of a scan are of the same water, and it is
  // the dearest formula of them.
  double PotentialTemperature(double s, double t, double p) const;
  // Sigma-theta (kg/m^3 - 1000), of that potential temperature.
  double SigmaTheta(double s, double t, double p) const;

  SColumns m_columns;
  SSensors m_sensors;
  int m_nInstrumentType = 0;
  double m_dDepthLatitude = 0.0;
  // sin^2 of each latitude, taken once a file rather than once a scan.
  double m_dDepthSquaredSine = 0.0, m_dSoundVelocitySquaredSine = 0.0;
  double m_dA0 = 0.0, m_dA1 = 0.0;
  bool m_bDensityForm = false;
  std::array<CAvgSoundVelocityAccumulator, 3> m_accumulators;

  double m_dDescentRate = 0.0, m_dPreviousDescentRate = 0.0, m_dAcceleration = 0.0;
  std::array<double, 4> m_slopes{};
  bool m_bGeopotential = false;
  bool m_bFirstScan = true;
  double m_dGeopotentialSum = 0.0, m_dIncrement = 0.0;
  bool m_bGap = false;
  double m_dAnomaly = 0.0, m_dPreviousAnomaly = 0.0, m_dPreviousPressure = 0.0;

  struct SPotentialTemperature {
    bool known = false;
    double s = 0.0, t = 0.0, p = 0.0, theta = 0.0;
    bool sigmaKnown = false;
    double sigmaTheta = 0.0;
  };
  mutable SPotentialTemperature m_lastTheta;
};

}  // namespace derive
