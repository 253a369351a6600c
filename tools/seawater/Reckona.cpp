/*
 * Holds one set of seawater inputs and recomputes the derived properties after each accepted
 * change. A setter checks its value with RangeCheck, stores it and passes its row number to
 * UpdateParameters, which first settles the other temperature scale and whether salinity or
 * conductivity is the input, then derives the rest. The fields are public, so a direct write
 * leaves the derived ones stale until a setter next succeeds.
 */
#include "tools/seawater/Reckona.h"

namespace nsTWLCalc {

namespace {

// IPTS-68 temperature over ITS-90 temperature.
constexpr double kT68PerT90 = 1.00024;

// Rows of the range table.
enum RangeRow {
  // These numbers index RangeCheck's table and also serve as the kind in UpdateParameters, so
  // their order must stay that of the table's rows.
  kRowPressure = 0,
  kRowTemperature68 = 1,
  kRowTemperature90 = 2,
  kRowConductivity = 3,
  kRowSalinity = 4,
  kRowReferencePressure = 5,
  kRowLatitude = 6,
};

}  // namespace

// The starting water is 4.2914 S/m at 15 degC and 0 dbar: 4.2914 * 10 / 42.914 gives a ratio of 1,
// hence a salinity of about 35. The closing call uses the pressure row because that fills the
// derived fields without touching the temperatures or the choice of input.
CReckona::CReckona()
    : m_SalinityIsInput(0),
      m_DepthSalt(0.0),
      m_DepthFresh(0.0),
      m_Sigma_t(0.0),
      m_Sigma_theta(0.0),
      m_Sigma_ref(0.0),
      m_PotTemp68(0.0),
      m_SoundVelChen(0.0),
      m_SoundVelWilson(0.0),
      m_SoundVelDelGrosso(0.0),
      m_SpecVolAnom(0.0),
      m_OxygenSaturation(0.0),
      m_Gravity(0.0),
      m_Temperature68(15.0),
      m_Temperature90(15.0 / kT68PerT90),
      m_Pressure(0.0),
      m_ReferencePressure(0.0),
      m_Salinity(Salinity(4.2914, 15.0, 0.0)),
      m_Conductivity(4.2914),
      m_Latitude(0.0) {
  UpdateParameters(kRowPressure);
}

CReckona::CReckona(const CReckona& other) = default;
CReckona& CReckona::operator=(const CReckona& other) = default;
CReckona::~CReckona() = default;

int CReckona::SetPressure(double p) {
  // NaN fails both comparisons in RangeCheck, so it is refused like a value out of range.
  if (!RangeCheck(kRowPressure, p)) return 0;
  m_Pressure = p;
  return UpdateParameters(kRowPressure);
}

int CReckona::SetTemperature68(double t) {
  if (!RangeCheck(kRowTemperature68, t)) return 0;
  m_Temperature68 = t;
  return UpdateParameters(kRowTemperature68);
}

int CReckona::SetTemperature90(double t) {
  if (!RangeCheck(kRowTemperature90, t)) return 0;
  m_Temperature90 = t;
  return UpdateParameters(kRowTemperature90);
}

int CReckona::SetConductivity(double c) {
  if (!RangeCheck(kRowConductivity, c)) return 0;
  m_Conductivity = c;
  return UpdateParameters(kRowConductivity);
}

int CReckona::SetSalinity(double s) {
  if (!RangeCheck(kRowSalinity, s)) return 0;
  m_Salinity = s;
  return UpdateParameters(kRowSalinity);
}

int CReckona::SetReferencePressure(double p) {
  if (!RangeCheck(kRowReferencePressure, p)) return 0;
  m_ReferencePressure = p;
  return UpdateParameters(kRowReferencePressure);
}

int CReckona::SetLatitude(double latitude) {
  if (!RangeCheck(kRowLatitude, latitude)) return 0;
  m_Latitude = latitude;
  return UpdateParameters(kRowLatitude);
}

int CReckona::UpdateParameters(int kind) {
  switch (kind) {
    case kRowTemperature68: m_Temperature90 = m_Temperature68 / kT68PerT90; break;
    case kRowTemperature90: m_Temperature68 = m_Temperature90 * kT68PerT90; break;
    // The choice outlasts this call: a later change of temperature or pressure holds the chosen
    // quantity fixed and recomputes the other.
    case kRowConductivity: m_SalinityIsInput = 0; break;
    case kRowSalinity: m_SalinityIsInput = 1; break;
    default: break;
  }

  const double t = m_Temperature68;
  const double p = m_Pressure;
  if (m_SalinityIsInput) {
    m_Conductivity = Secant(2.0, 6.0, 1e-10, m_Salinity, t, p);
    // In warm water the salinity formula jumps from 0 to about 0.01 as the
    // conductivity leaves 0, so a salinity below that has no root and the
    // search may come to rest below zero: no conductivity is the nearest
    // answer there is.
    if (m_Conductivity < 0.0) m_Conductivity = 0.0;
  } else {
    m_Salinity = Salinity(m_Conductivity, t, p);
  }
  const double s = m_Salinity;

  m_DepthSalt = Depth(0, p, m_Latitude);
  m_DepthFresh = Depth(1, p, m_Latitude);
  m_Sigma_t = Density(s, t, 0.0);

  const double theta0 = PoTemp(s, t, p, 0.0);
  m_PotTemp68 = theta0;
  m_Sigma_theta = Density(s, theta0, 0.0);

  // With a reference pressure of 0 this repeats the arguments of the call above, so PoTemp returns
  // its kept result and sigma-ref equals sigma-theta.
  const double thetaRef = PoTemp(s, t, p, m_ReferencePressure);
  m_Sigma_ref = Density(s, thetaRef, m_ReferencePressure);

  m_SoundVelChen = SndVelC(s, t, p);
  m_SoundVelDelGrosso = SndVelD(s, t, p);
  m_SoundVelWilson = SndVelW(s, t, p);

  // VolAn needs the density at the pressure p itself, so neither sigma-t nor sigma-theta can stand
  // in here.
  m_SpecVolAnom = VolAn(Density(s, t, p), p);
  m_OxygenSaturation = OxS(t, s);
  m_Gravity = Gravity(m_Latitude);
  return 1;
}

}  // namespace nsTWLCalc
