/*
 * Computes the value of each kind of variable from the shared state of the current scan, and reads
 * and writes the settings some of them add. Plain channels go through ChannelValue, while seawater
 * variables take temperature, salinity and pressure from CSeawaterCalc::Inputs. Variables that
 * depend on earlier scans derive from CRunningCalc, which runs Update once per scan and repeats
 * the stored value after that; Reset must clear them between casts. Missing inputs mostly come out
 * as kBadFlag. Several settings live in LibraryStaticData, so reading one variable's settings
 * changes them for the others that use them.
 */
#include "platform/calc/CalcClasses.h"

#include <cmath>
#include <ctime>

#include "platform/calc/SharedCalc.h"
#include "platform/calc/StaticData.h"
#include "platform/calc/Teos10Variables.h"
#include "platform/calc/VariableTable.h"
#include "platform/calc/XmlFields.h"
#include "platform/mfc/Archive.h"

using namespace CalcCTD;

namespace {

// One setting in or out of an older binary setup file, by the archive's
// direction: integers as 32 bits, doubles as 64.
void SerializeValue(CArchive& archive, double& value) {
  if (archive.IsStoring())
    archive << value;
  else
    archive >> value;
}

void SerializeValue(CArchive& archive, int& value) {
  // The 32-bit local fixes the size in the file whatever the width of int; value is written only
  // when loading.
  int32_t v = static_cast<int32_t>(value);
  if (archive.IsStoring()) {
    archive << v;
  } else {
    archive >> v;
    value = v;
  }
}

void SerializeText(CArchive& archive, std::string& text) {
  if (archive.IsStoring()) {
    archive << CString(text);
  } else {
    CString read;
    archive >> read;
    text = read.str();
  }
}

}  // namespace

namespace {

// An exact comparison works because the flag is a marker passed along unchanged. It has to be
// tested before arithmetic, which would turn it into an ordinary-looking number.
bool Bad(double v) { return v == kBadFlag; }

// The sound velocity formula of a sound velocity unit (m/s), and whether the
// unit is in feet.
double SoundVelocity(int unitID, double s, double t68, double p, bool* feet) {
  *feet = unitID == 17 || unitID == 18 || unitID == 19;
  // Metric and feet units share a formula in pairs: 33 with 17, 34 with 18 and 35 with 19. The
  // result is in metres per second for both, and the caller multiplies when feet is set.
  switch (unitID) {
    case 33:
    case 17:
      return SndVelC(s, t68, p);
    case 34:
    case 18:
      return SndVelD(s, t68, p);
    case 35:
    case 19:
      return SndVelW(s, t68, p);
    default:
      return kBadFlag;
  }
}

// An oxygen value in ml/l in the unit asked for; `saturation` is the
// saturation value the equation used.
double OxygenInUnit(double ml, int unitID, double saturation, double s, double t68, double p) {
  // Unit 47 is percent of saturation: 3 ml/l against a saturation of 6 gives 50. Unit 61 is per
  // mass and therefore needs the water's density. An unlisted unit gives 0.0, not the bad flag.
  switch (unitID) {
    case 40:
      return ml;
    case 37:
      return ml * kOxygenMgPerMl;
    case 47:
      return saturation != 0.0 ? ml * 100.0 / saturation : kBadFlag;
    case 61:
      return OxygenMlToUmolKg(ml, SigmaTheta(s, t68, p));
    case 64:
      return ml * kOxygenUmolPerMl;
    default:
      return 0.0;
  }
}

// Null until a setup succeeds. CRunningCalc::Calculate checks this before Update, which is why the
// Update methods use it without a test.
CSharedCalc* Shared() { return CCalc::m_pSharedCalc; }

}  // namespace

// --- channels ---

// Here, with the channel variables, so that their Calculate has it in line.
double CCalc::ChannelValue() const {
  if (m_pSharedCalc == nullptr) return kBadFlag;
  const double v = m_pSharedCalc->GetChannelAt(m_nChannelIndex);
  // Tested before converting: a scaled bad flag would no longer be recognised as bad.
  if (v == kBadFlag) return kBadFlag;
  switch (m_channelUnit) {
    case EChannelUnit::kTemperature:
      // The channel holds ITS-90 temperature, while TemperatureInUnit starts from the 1968 scale,
      // hence the step through T90ToT68.
      return TemperatureInUnit(T90ToT68(v), m_nUnitID);
    case EChannelUnit::kScaled:
      return v * m_dChannelScale;
    default:
      return v;
  }
}

// Flattened: ten or more columns of a conversion are channels, each a call less.
[[gnu::flatten]] double CChannelCalc::Calculate() { return ChannelValue(); }

BOOL CChannelCalc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  // Ordinals count from zero: two channels support ordinals 0 and 1.
  return info.Channels(m_nCalcID) > m_nOrdinal ? TRUE : FALSE;
}

CTempTWL7Calc::CTempTWL7Calc() : CChannelCalc(96) {
  m_nOrdinal = 1;
  // The base constructor worked out the channel index for ordinal 0. Without this call,
  // ChannelValue would read the first sensor instead of the second.
  ChannelChanged();
}

BOOL CTempTWL7Calc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  return info.instrumentType == 4 && info.Channels(96) > m_nOrdinal ? TRUE : FALSE;
}

double CTempTWL7Calc::Calculate() { return ChannelValue(); }

std::string CUserPolynomialCalc::FullName() const {
  // A sensor name replaces the table's name entirely, so no unit is appended. The second sensor
  // shows as "Name, 2".
  if (m_sensorName.empty()) return CChannelCalc::FullName();
  return m_nOrdinal > 0 ? m_sensorName + ", " + std::to_string(m_nOrdinal + 1) : m_sensorName;
}

bool CUserPolynomialCalc::IsEqual(const CCalc& other) const {
  const auto* o = dynamic_cast<const CUserPolynomialCalc*>(&other);
  return o != nullptr && CCalc::IsEqual(other) && o->m_sensorName == m_sensorName;
}

BOOL CUserPolynomialCalc::InitializeFrom(const SCalcConfigInfo& info) {
  // A configuration without a name for this ordinal leaves the present name alone, including one
  // read from a setup file.
  if (m_nOrdinal < static_cast<int>(info.userPolynomialName.size()) &&
      !info.userPolynomialName[static_cast<std::size_t>(m_nOrdinal)].empty())
    m_sensorName = info.userPolynomialName[static_cast<std::size_t>(m_nOrdinal)];
  return CChannelCalc::InitializeFrom(info);
}

LONG CUserPolynomialCalc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  if (r == TWLXML::XML_OK) ReadValue(node, "SensorName", &m_sensorName);
  return r;
}

LONG CUserPolynomialCalc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK) r = CValueWriter(node).Put("SensorName", m_sensorName).Result();
  return r;
}

void CUserPolynomialCalc::Serialize(CArchive& archive) {
  // The base record comes first in the file, then the name. Loading must keep the same order,
  // since the archive has no field markers.
  CCalc::Serialize(archive);
  SerializeText(archive, m_sensorName);
}

void CFluoroTurnerSCUFA_Calc::SetSCUFA_Units(const SCalcConfigInfo& info) {
  if (m_nOrdinal >= 0 && m_nOrdinal < static_cast<int>(info.fluorometerUnit.size())) {
    const int unit = info.fluorometerUnit[static_cast<std::size_t>(m_nOrdinal)];
    // A unit of zero or less leaves the present unit, and SetUnitID still refuses one the table
    // row does not list.
    if (unit > 0) SetUnitID(unit);
  }
}

double CNotComputedCalc::Calculate() { return kBadFlag; }

std::string CUserDefinedCalc::FullName() const {
  return m_userName.empty() ? CNotComputedCalc::FullName() : m_userName;
}

bool CUserDefinedCalc::IsEqual(const CCalc& other) const {
  // The cast comes first because the name exists only in this class; another class gives null and
  // so compares unequal.
  const auto* o = dynamic_cast<const CUserDefinedCalc*>(&other);
  return o != nullptr && CCalc::IsEqual(other) && o->m_userName == m_userName;
}

LONG CUserDefinedCalc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  if (r == TWLXML::XML_OK) ReadValue(node, "UserName", &m_userName);
  return r;
}

LONG CUserDefinedCalc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK) r = CValueWriter(node).Put("UserName", m_userName).Result();
  return r;
}

void CUserDefinedCalc::Serialize(CArchive& archive) {
  CCalc::Serialize(archive);
  SerializeText(archive, m_userName);
}

double CCounterCalc::Calculate() {
  const CSharedCalc* shared = Shared();
  if (shared == nullptr) return kBadFlag;
  switch (m_nCalcID) {
    case 8:
      return shared->m_nBottlesFired;
    case 148:
      return shared->m_nBottlePosition;
    default:
      // The scan index starts at zero and the count at one, so index 0 gives 1.
      return shared->m_nScanIndex + 1;
  }
}

BOOL CTimeCalc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  return info.instrumentType >= 0 ? TRUE : FALSE;
}

double CTimeCalc::Calculate() {
  const CSharedCalc* shared = Shared();
  if (shared == nullptr) return kBadFlag;
  if (m_nCalcID == 85) {
    // The computer's time of the scan when the scans carry it.
    const double appended = shared->GetChannel(85, 0);
    if (shared->GetConfigInfo().bSystemTimeAdded && !Bad(appended)) return appended;
    // Scan time counts from 1988; the constant moves it to the 1970 epoch.
    return shared->GetScanTime1988() + kSeconds1970To1988;
  }
  const double elapsed = shared->GetElapsedSeconds();
  switch (m_nUnitID) {
    case 39:
      return elapsed / 60.0;
    case 22:
      return elapsed / 3600.0;
    case 27: {
      const double t = shared->GetScanTime1988() + kSeconds1970To1988;
      // floor rather than truncation keeps the fraction added back below between 0 and 1, also for
      // a time before 1970.
      const time_t whole = static_cast<time_t>(std::floor(t));
      struct tm calendar = {};
      // gmtime_r splits the time in UTC and writes to the caller's struct, so the result does not
      // depend on the local time zone.
      gmtime_r(&whole, &calendar);
      const double secondsOfDay = calendar.tm_hour * 3600.0 + calendar.tm_min * 60.0 + calendar.tm_sec +
                                  (t - static_cast<double>(whole));
      // tm_yday is zero on 1 January, so one is added: noon on 1 January gives 0 + 1 + 43200 /
      // 86400 = 1.5.
      return calendar.tm_yday + 1 + secondsOfDay / 86400.0;
    }
    default:
      return elapsed;
  }
}

BOOL CPositionCalc::ConfigurationSupports(const SCalcConfigInfo& info) const { return info.bNMEA_Added ? TRUE : FALSE; }

namespace {

// Latitude (39) or longitude (40) of the scan: its NMEA data when the scans
// carry it, else the file header's, else the bad flag.
double ScanPosition(const CSharedCalc* shared, int calcID) {
  if (shared == nullptr) return kBadFlag;
  const bool latitude = calcID == 39;
  // A bad NMEA value in a scan falls through to the file header's position instead of ending the
  // search. Unlike CDepthCalc, this does not go on to the configuration's latitude or the static
  // setting.
  if (CSharedCalc::s_bNMEA_DataPresent) {
    const double v = shared->GetChannel(calcID, 0);
    if (!Bad(v)) return v;
  }
  if (latitude && CSharedCalc::s_bHaveFileHeaderLatitude) return CSharedCalc::s_dNMEA_FileHeaderLatitude;
  if (!latitude && CSharedCalc::s_bHaveFileHeaderLongitude) return CSharedCalc::s_dNMEA_FileHeaderLongitude;
  return kBadFlag;
}

}  // namespace

double CPositionCalc::Calculate() { return ScanPosition(Shared(), m_nCalcID); }

// --- seawater ---

bool CSeawaterCalc::HasPair(const SCalcConfigInfo& info, int ordinal) {
  // The identifiers are tested before they are used to look up channel counts. Ordinal 1 needs two
  // temperature and two conductivity channels but still one pressure channel, because both pairs
  // use the same pressure.
  return info.temperatureID >= 0 && info.conductivityID >= 0 && info.pressureID >= 0 &&
         info.Channels(info.temperatureID) > ordinal && info.Channels(info.conductivityID) > ordinal &&
         info.Channels(info.pressureID) > 0;
}

BOOL CSeawaterCalc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  return m_nOrdinal <= 1 && HasPair(info, m_nOrdinal) ? TRUE : FALSE;
}

bool CSeawaterCalc::Inputs(int ordinal, double* t68, double* s, double* p) const {
  CSharedCalc* shared = Shared();
  // The outputs are not written on this path, so callers must not read them when the result is
  // false.
  if (shared == nullptr) return false;
  if (ordinal < 0 || ordinal > 1) {  // no pair beyond the second
    *t68 = *s = *p = kBadFlag;
    return false;
  }
  // The shared state hands out the water values per pair, so variables of the same pair work from
  // the same temperature, salinity and pressure. Temperature is on the 1968 scale.
  const CSharedCalc::SWater& water = shared->GetWater(ordinal);
  *t68 = water.t68;
  *s = water.s;
  *p = water.p;
  return water.good;
}

double CSalinityCalc::Calculate() {
  double t, s, p;
  return Inputs(m_nOrdinal, &t, &s, &p) ? s : kBadFlag;
}

double CDensityCalc::Calculate() {
  double t, s, p;
  return Inputs(m_nOrdinal, &t, &s, &p) ? CalcDensity(s, t, p, m_nUnitID) : kBadFlag;
}

double CPotentialTempCalc::Calculate() {
  double t, s, p;
  if (!Inputs(m_nOrdinal, &t, &s, &p)) return kBadFlag;
  // The last argument of PoTemp is the reference pressure: 0.0 refers the temperature to the
  // surface.
  return TemperatureInUnit(PoTemp(s, t, p, 0.0), m_nUnitID);
}

double CSoundVelocityCalc::Calculate() {
  double t, s, p;
  if (!Inputs(m_nOrdinal, &t, &s, &p)) return kBadFlag;
  bool feet;
  const double c = SoundVelocity(m_nUnitID, s, t, p, &feet);
  // A unit without a sound velocity formula shows as 0.0, while missing inputs above give the bad
  // flag.
  return Bad(c) ? 0.0 : feet ? c * kFeetPerMetre : c;
}

double CSpecificVolumeAnomalyCalc::Calculate() {
  double t, s, p;
  return Inputs(m_nOrdinal, &t, &s, &p) ? VolAn(Density(s, t, p), p) : kBadFlag;
}

double CThermostericAnomalyCalc::Calculate() {
  double t, s, p;
  if (!Inputs(m_nOrdinal, &t, &s, &p)) return kBadFlag;
  // Density returns kg/m3 less 1000, so 1000 is added back before inverting. Pressure 0.0 leaves
  // out compression. With a Density of 25, 1000 / 1025 - 0.97266 is about 0.00295, which gives
  // about 295.
  return (1000.0 / (Density(s, t, 0.0) + 1000.0) - 0.97266) * 100000.0;
}

double COxSaturationCalc::Calculate() {
  double t, s, p;
  if (!Inputs(m_nOrdinal, &t, &s, &p)) return kBadFlag;
  const double v = OxS(t, s);
  // Saturation as a percentage of itself is 100, so that unit skips the division in OxygenInUnit.
  return m_nUnitID == 47 ? 100.0 : OxygenInUnit(v, m_nUnitID, v, s, t, p);
}

double COxSolubilityCalc::Calculate() {
  double t, s, p;
  if (!Inputs(m_nOrdinal, &t, &s, &p)) return kBadFlag;
  // OxSol takes ITS-90 temperature, whereas OxS in COxSaturationCalc takes the 1968 scale. Inputs
  // supplies the latter, hence the conversion.
  const double v = OxSol(T68ToT90(t), s);
  return m_nUnitID == 47 ? 100.0 : OxygenInUnit(v, m_nUnitID, v, s, t, p);
}

double CNitrogenSaturationCalc::Calculate() {
  double t, s, p;
  if (!Inputs(m_nOrdinal, &t, &s, &p)) return kBadFlag;
  const double v = N2_SaturationCalc(t, s);
  return m_nUnitID == 37 ? v * kNitrogenMgPerMl : v;
}

BOOL CSpecificConductanceCalc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  // Pressure is not asked for, so this variable can work where HasPair fails for lack of a
  // pressure channel.
  return m_nOrdinal <= 1 && info.Channels(info.temperatureID) > m_nOrdinal &&
                 info.Channels(info.conductivityID) > m_nOrdinal
             ? TRUE
             : FALSE;
}

double CSpecificConductanceCalc::Calculate() {
  const CSharedCalc* shared = Shared();
  if (shared == nullptr) return kBadFlag;
  const double t = shared->GetTemperature68(m_nOrdinal);
  const double c = shared->GetConductivity(m_nOrdinal);
  if (Bad(t) || Bad(c)) return kBadFlag;
  // Conductivity is referred to 25 degrees at 2 percent per degree. At 15 degrees the divisor is
  // 0.8, so 4 S/m gives 50000 in unit 78 and 50 otherwise.
  const double f = (t - 25.0) * 0.02 + 1.0;
  // The divisor reaches zero at -25 degrees; -99.0 is returned there instead of dividing.
  if (f == 0.0) return -99.0;
  return m_nUnitID == 78 ? c * 10000.0 / f : c * 10.0 / f;
}

BOOL CDifferenceCalc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  // Conductivity and temperature differences need just two sensors of their own kind. The others
  // compare salinity or density, so they need the complete second pair.
  switch (m_nCalcID) {
    case 13:
      return info.Channels(info.conductivityID) > 1 ? TRUE : FALSE;
    case 82:
      return info.Channels(info.temperatureID) > 1 ? TRUE : FALSE;
    default:
      return HasPair(info, 1) ? TRUE : FALSE;
  }
}

double CDifferenceCalc::Calculate() {
  CSharedCalc* shared = Shared();
  if (shared == nullptr) return kBadFlag;
  if (m_nCalcID == 13) {
    const double c0 = shared->GetConductivity(0), c1 = shared->GetConductivity(1);
    if (Bad(c0) || Bad(c1)) return kBadFlag;
    const double factor = m_nUnitID == 41 ? 10.0 : m_nUnitID == 62 ? 10000.0 : 1.0;
    // Differences are second sensor minus first. Readings of 4.00 and 4.01 S/m give 0.1 in unit
    // 41.
    return (c1 - c0) * factor;
  }
  if (m_nCalcID == 82) {
    const double t0 = shared->GetTemperature68(0), t1 = shared->GetTemperature68(1);
    if (Bad(t0) || Bad(t1)) return kBadFlag;
    // Both readings are converted before subtracting, so an offset in a unit's scale cancels;
    // converting the difference would add it.
    return TemperatureInUnit(t1, m_nUnitID) - TemperatureInUnit(t0, m_nUnitID);
  }
  double t0, s0, p, t1, s1;
  if (!Inputs(0, &t0, &s0, &p) || !Inputs(1, &t1, &s1, &p)) return kBadFlag;
  if (m_nCalcID == 71) return s1 - s0;
  return CalcDensity(s1, t1, p, m_nUnitID) - CalcDensity(s0, t0, p, m_nUnitID);
}

BOOL CDepthCalc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  return info.pressureID >= 0 && info.Channels(info.pressureID) > 0 ? TRUE : FALSE;
}

double CDepthCalc::Calculate() {
  const CSharedCalc* shared = Shared();
  if (shared == nullptr) return kBadFlag;
  const double p = shared->GetPressure();
  if (Bad(p)) return kBadFlag;
  // The scan's own position first, then the file header's, the
  // configuration's, and the setting.
  double latitude;
  // GetChannel is called whether or not NMEA data is present, so the value counts only together
  // with the flag tested next.
  const double scanLatitude = shared->GetChannel(39, 0);
  if (CSharedCalc::s_bNMEA_DataPresent && !Bad(scanLatitude))
    latitude = scanLatitude;
  else if (CSharedCalc::s_bHaveFileHeaderLatitude)
    latitude = CSharedCalc::s_dNMEA_FileHeaderLatitude;
  else if (shared->GetConfigInfo().bHasLatitude)
    latitude = shared->GetConfigInfo().latitude;
  else
    latitude = GetLatitude();
  // Salt water's depth depends on the latitude, whose sine is kept from
  // scan to scan.
  const double depth = IsSaltWater() ? SaltWaterDepth(p, m_squaredSine(latitude)) : Depth(0, p, latitude);
  // Both depth formulas give metres, which is why feet are applied once here.
  return m_nUnitID == 14 || m_nUnitID == 15 ? depth * kFeetPerMetre : depth;
}

LONG CDepthCalc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  // The latitude goes into the library's static data, not this object. It becomes the fallback for
  // other depth variables too, and CAvgSoundVelocityCalc uses the same value.
  if (r == TWLXML::XML_OK) ReadValue(node, "Latitude", &LibraryStaticData().m_dLatitude);
  return r;
}

LONG CDepthCalc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK) r = CValueWriter(node).Put("Latitude", GetLatitude()).Result();
  return r;
}

void CDepthCalc::Serialize(CArchive& archive) {
  CCalc::Serialize(archive);
  // Passed by reference, so loading writes straight into the static setting and storing reads it
  // from there.
  SerializeValue(archive, LibraryStaticData().m_dLatitude);
}

double CDepthCalc::GetLatitude() { return LibraryStaticData().m_dLatitude; }
void CDepthCalc::SetLatitude(double latitude) { LibraryStaticData().m_dLatitude = latitude; }

double CPotentialTempAnomalyCalc::Calculate() {
  double t, s, p;
  if (!Inputs(m_nOrdinal, &t, &s, &p)) return kBadFlag;
  // Sigma-theta is of the same potential temperature: computed once.
  const double theta68 = PoTemp(s, t, p, 0.0);
  // Multiplier 0 selects salinity as the factor for A1; other values select sigma-theta.
  const double multiplied = GetA1_Multiplier() == 0 ? s : SigmaThetaOfTheta(s, theta68);
  // The temperature is converted before A0 is subtracted, so A0 and A1 must suit the chosen unit.
  // A potential temperature of 2.0 with A0 1.0, A1 0.02 and salinity 35 gives 2.0 - 1.0 - 0.7 =
  // 0.3.
  return TemperatureInUnit(theta68, m_nUnitID) - GetA0() - GetA1() * multiplied;
}

LONG CPotentialTempAnomalyCalc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  if (r == TWLXML::XML_OK) {
    SCalcStaticData& statics = LibraryStaticData();
    ReadValue(node, "A0", &statics.m_dPotentialTempAnomalyA0);
    ReadValue(node, "A1", &statics.m_dPotentialTempAnomalyA1);
    ReadValue(node, "A1Multiplier", &statics.m_nPotentialTempAnomalyA1Multiplier);
  }
  return r;
}

LONG CPotentialTempAnomalyCalc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK)
    r = CValueWriter(node).Put("A0", GetA0()).Put("A1", GetA1()).Put("A1Multiplier", GetA1_Multiplier()).Result();
  return r;
}

void CPotentialTempAnomalyCalc::Serialize(CArchive& archive) {
  CCalc::Serialize(archive);
  SCalcStaticData& statics = LibraryStaticData();
  // The order A0, A1, multiplier is the file's layout, two doubles and then a 32-bit integer.
  // Changing it would misread stored setups.
  SerializeValue(archive, statics.m_dPotentialTempAnomalyA0);
  SerializeValue(archive, statics.m_dPotentialTempAnomalyA1);
  SerializeValue(archive, statics.m_nPotentialTempAnomalyA1Multiplier);
}

double CPotentialTempAnomalyCalc::GetA0() { return LibraryStaticData().m_dPotentialTempAnomalyA0; }
double CPotentialTempAnomalyCalc::GetA1() { return LibraryStaticData().m_dPotentialTempAnomalyA1; }
int CPotentialTempAnomalyCalc::GetA1_Multiplier() { return LibraryStaticData().m_nPotentialTempAnomalyA1Multiplier; }

double CPlumeAnomalyCalc::Calculate() {
  double t, s, p;
  if (!Inputs(m_nOrdinal, &t, &s, &p)) return kBadFlag;
  const SCalcStaticData& statics = LibraryStaticData();
  // The reference pressure is a setting here, not fixed at the surface, and the result is moved to
  // ITS-90, so ThetaB must be on that scale.
  const double theta = T68ToT90(PoTemp(s, t, p, statics.m_dPlumeReferencePressure));
  // The anomaly is what remains above the background line through ThetaB and SalinityB. With theta
  // 2.1, ThetaB 2.0, ratio 0.5 and salinity 0.1 above SalinityB, it is 0.1 - 0.05 = 0.05.
  return theta - statics.m_dPlumeThetaB - statics.m_dPlumeThetaZSalinityZRatio * (s - statics.m_dPlumeSalinityB);
}

LONG CPlumeAnomalyCalc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  if (r == TWLXML::XML_OK) {
    SCalcStaticData& statics = LibraryStaticData();
    ReadValue(node, "ThetaB", &statics.m_dPlumeThetaB);
    ReadValue(node, "SalinityB", &statics.m_dPlumeSalinityB);
    ReadValue(node, "ThetaZSalinityZRatio", &statics.m_dPlumeThetaZSalinityZRatio);
    ReadValue(node, "ReferencePressure", &statics.m_dPlumeReferencePressure);
  }
  return r;
}

LONG CPlumeAnomalyCalc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK) {
    const SCalcStaticData& statics = LibraryStaticData();
    r = CValueWriter(node)
            .Put("ThetaB", statics.m_dPlumeThetaB)
            .Put("SalinityB", statics.m_dPlumeSalinityB)
            .Put("ThetaZSalinityZRatio", statics.m_dPlumeThetaZSalinityZRatio)
            .Put("ReferencePressure", statics.m_dPlumeReferencePressure)
            .Result();
  }
  return r;
}

void CPlumeAnomalyCalc::Serialize(CArchive& archive) {
  CCalc::Serialize(archive);
  SCalcStaticData& statics = LibraryStaticData();
  // Four doubles in this order follow the base record; storing and loading share these lines, so
  // the two directions stay matched.
  SerializeValue(archive, statics.m_dPlumeThetaB);
  SerializeValue(archive, statics.m_dPlumeSalinityB);
  SerializeValue(archive, statics.m_dPlumeThetaZSalinityZRatio);
  SerializeValue(archive, statics.m_dPlumeReferencePressure);
}

// --- running values ---

double CTimeWindowSlope::Add(double t, double value, int windowScans) {
  // The window counts scans, not seconds. windowScans must be at least 1, or the trimming would
  // empty the list before its front is read; WindowScans guarantees at least 2.
  m_points.emplace_back(t, value);
  while (static_cast<int>(m_points.size()) > windowScans) m_points.pop_front();
  // Times from the window's first point keep the sums small.
  const double t0 = m_points.front().first;
  double n = 0, st = 0, sv = 0, stv = 0, stt = 0;
  for (const auto& [time, v] : m_points) {
    // A bad value keeps its place in the window but stays out of the sums, so a gap does not
    // stretch the window over older scans.
    if (Bad(v)) continue;
    const double x = time - t0;
    n += 1;
    st += x;
    sv += v;
    stv += x * v;
    stt += x * x;
  }
  // Least-squares slope. Values 10, 12, 14 at times 0, 1, 2 give n 3, st 3, sv 36, stv 40 and stt
  // 5, so d is 6 and the slope (120 - 108) / 6 = 2. Fewer than two good points, or equal times,
  // give 0.0 instead of a division by zero.
  const double d = n * stt - st * st;
  return n < 2 || d == 0.0 ? 0.0 : (n * stv - st * sv) / d;
}

void CRunningCalc::Reset() {
  m_lastScan = 0;
  m_lastValue = kBadFlag;
}

BOOL CRunningCalc::InitializeFrom(const SCalcConfigInfo&) {
  // The virtual call reaches the derived Reset, so windows and sums are cleared along with the
  // stored scan and value.
  Reset();
  return TRUE;
}

double CRunningCalc::Calculate() {
  const CSharedCalc* shared = Shared();
  if (shared == nullptr) return kBadFlag;
  // Update changes the running state, so it must run once per scan. A second Calculate for the
  // same scan, say for another output, gets the stored value and does not add the scan to a window
  // twice.
  if (shared->m_nScanSerial != m_lastScan) {
    m_lastScan = shared->m_nScanSerial;
    m_lastValue = Update();
  }
  return m_lastValue;
}

int CRunningCalc::WindowScans(double seconds) {
  const double interval = CSharedCalc::s_dScanInterval;
  // Written as negated comparisons so that NaN is caught too; such input gives the smallest window
  // that can have a slope.
  if (!(interval > 0.0) || !(seconds > 0.0)) return 2;
  const double n = seconds / interval + 1.0;
  // A span of 2 s at 0.25 s per scan needs 2 / 0.25 + 1 = 9 scans, counting both ends. The upper
  // limit is tested before the cast, which keeps a huge quotient from overflowing int.
  return n >= 345.0 ? 345 : n < 2.0 ? 2 : static_cast<int>(n);
}

double CRunningCalc::ScanTime() const {
  const CSharedCalc* shared = Shared();
  return shared != nullptr ? shared->GetElapsedSeconds() : 0.0;
}

BOOL CDescentRateCalc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  return info.pressureID >= 0 && info.Channels(info.pressureID) > 0 ? TRUE : FALSE;
}

void CDescentRateCalc::Reset() {
  CRunningCalc::Reset();
  // The window is cleared too, or the first slopes of a new cast would mix in pressures from the
  // last one.
  m_window.Reset();
}

double CDescentRateCalc::Update() {
  // The rate is the slope of pressure over time, with no conversion to depth. Bad pressures are
  // skipped inside the window.
  const double rate = m_window.Add(ScanTime(), Shared()->GetPressure(), WindowScans(GetWindowSize()));
  return m_nUnitID == 24 ? rate * kFeetPerMetre : rate;
}

LONG CDescentRateCalc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  // The window size is static: it applies to every descent rate object and also to
  // CAccelerationCalc, which inherits GetWindowSize.
  if (r == TWLXML::XML_OK) ReadValue(node, "WindowSize", &LibraryStaticData().m_dDescentRateWindowSize);
  return r;
}

LONG CDescentRateCalc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK) r = CValueWriter(node).Put("WindowSize", GetWindowSize()).Result();
  return r;
}

void CDescentRateCalc::Serialize(CArchive& archive) {
  CCalc::Serialize(archive);
  SerializeValue(archive, LibraryStaticData().m_dDescentRateWindowSize);
}

double CDescentRateCalc::GetWindowSize() { return LibraryStaticData().m_dDescentRateWindowSize; }
void CDescentRateCalc::SetWindowSize(double seconds) { LibraryStaticData().m_dDescentRateWindowSize = seconds; }

CAccelerationCalc::CAccelerationCalc() {
  // The descent rate base has already set its own identifier and unit, so both are replaced here.
  // Row 0 must exist in the table, which CreateCalcObject checks before constructing.
  // ChannelChanged then brings the channel index in line with the new identifier.
  m_nCalcID = 0;
  m_nUnitID = GetCalcData(0)->DefaultUnit();
  ChannelChanged();
}

void CAccelerationCalc::Reset() {
  CDescentRateCalc::Reset();
  m_previousRate = 0.0;
}

double CAccelerationCalc::Update() {
  const double rate = m_window.Add(ScanTime(), Shared()->GetPressure(), WindowScans(GetWindowSize()));
  const double interval = CSharedCalc::s_dScanInterval;
  // The change of the smoothed rate since the last update, over one scan interval: from 1.0 to 1.5
  // in 0.25 s gives 2.0. A missing interval gives 0.0.
  const double acceleration = interval > 0.0 ? (rate - m_previousRate) / interval : 0.0;
  // Stored before the feet conversion, so the next difference is again between rates in the same
  // unit.
  m_previousRate = rate;
  return m_nUnitID == 20 ? acceleration * kFeetPerMetre : acceleration;
}

void CGeopotentialCalc::Reset() {
  CRunningCalc::Reset();
  m_first = true;
  m_sum = 0.0;
  m_increment = 0.0;
  // The bad flag marks that there is no earlier good scan, so no step can be formed from a
  // leftover pressure.
  m_previousPressure = kBadFlag;
  m_previousAnomaly = kBadFlag;
}

double CGeopotentialCalc::Update() {
  double t, s, p;
  const bool good = Inputs(0, &t, &s, &p);
  const double anomaly = good ? VolAn(Density(s, t, p), p) : kBadFlag;
  // The first scan adds nothing; it just supplies the starting pressure and anomaly, if it is
  // good.
  if (m_first) {
    m_first = false;
    m_sum = 0.0;
  } else if (good && !Bad(m_previousPressure) && p > m_previousPressure) {
    if (!Bad(m_previousAnomaly) && !Bad(anomaly))
      m_increment = (p - m_previousPressure) / 10000.0 * (m_previousAnomaly + anomaly) * 0.5;
    // Across a gap of bad values the last step stands in for the missing ones.
    m_sum += m_increment;
  }
  // Bad scans leave the previous values alone, so the next good scan forms its step from the last
  // good one. A step is the pressure rise times the mean anomaly: from 100 to 102 with anomalies
  // 50 and 54 it is 2 / 10000 * 104 * 0.5 = 0.0104.
  if (good) {
    m_previousPressure = p;
    m_previousAnomaly = anomaly;
  }
  return m_nCalcID == 19 ? m_sum / 10.0 : m_sum;
}

void CAvgSoundVelocityCalc::Reset() {
  CRunningCalc::Reset();
  m_first = true;
  // Until a scan is accepted, Update therefore returns 0.0 and not the bad flag.
  m_lastDepth = m_depthSum = m_travelTime = m_average = 0.0;
}

double CAvgSoundVelocityCalc::Update() {
  double t, s, p;
  bool feet;
  // Scans below the minimum pressure or salinity are skipped, so readings in air or near the
  // surface need not enter the average. The previous average is returned for them.
  if (Inputs(0, &t, &s, &p) && p >= GetMinPressure() && s >= GetMinSalinity()) {
    const double z = Depth(1, p, GetLatitude());
    const double c = SoundVelocity(m_nUnitID, s, t, p, &feet);
    if (m_first) {
      if (!Bad(c) && c != 0.0) {
        m_first = false;
        m_lastDepth = m_depthSum = z;
        // The water above the first accepted depth is taken to have that scan's velocity, so the
        // travel time covers the distance from the surface.
        m_travelTime = z / c;
        m_average = c;
      }
    } else if (z - m_lastDepth >= 0.5 && !Bad(c) && c != 0.0) {
      // The average is total depth over total travel time, not a mean of velocities. From 10 m at
      // 1500 m/s to 20 m at 1510 m/s, the times are 0.006667 and 0.006623 s, giving about 1504.98.
      // Steps under 0.5 m, and upward movement, wait without moving m_lastDepth.
      m_travelTime += (z - m_lastDepth) / c;
      m_depthSum += z - m_lastDepth;
      m_average = m_travelTime > 0.0 ? m_depthSum / m_travelTime : c;
      m_lastDepth = z;
    }
  }
  // Worked out again because SoundVelocity, which also sets it, does not run for a skipped scan.
  feet = m_nUnitID == 17 || m_nUnitID == 18 || m_nUnitID == 19;
  return feet ? m_average * kFeetPerMetre : m_average;
}

LONG CAvgSoundVelocityCalc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  if (r == TWLXML::XML_OK) {
    SCalcStaticData& statics = LibraryStaticData();
    ReadValue(node, "MinimumPressure", &statics.m_dAvgSVMinimumPressure);
    ReadValue(node, "MinimumSalinity", &statics.m_dAvgSVMinimumSalinity);
  }
  return r;
}

LONG CAvgSoundVelocityCalc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK)
    r = CValueWriter(node).Put("MinimumPressure", GetMinPressure()).Put("MinimumSalinity", GetMinSalinity()).Result();
  return r;
}

void CAvgSoundVelocityCalc::Serialize(CArchive& archive) {
  CCalc::Serialize(archive);
  SCalcStaticData& statics = LibraryStaticData();
  // Minimum pressure and then minimum salinity follow the base record. The two window sizes are
  // not stored here.
  SerializeValue(archive, statics.m_dAvgSVMinimumPressure);
  SerializeValue(archive, statics.m_dAvgSVMinimumSalinity);
}

double CAvgSoundVelocityCalc::GetLatitude() { return LibraryStaticData().m_dLatitude; }
double CAvgSoundVelocityCalc::GetMinPressure() { return LibraryStaticData().m_dAvgSVMinimumPressure; }
double CAvgSoundVelocityCalc::GetMinSalinity() { return LibraryStaticData().m_dAvgSVMinimumSalinity; }
double CAvgSoundVelocityCalc::GetPressureWindowSize() { return LibraryStaticData().m_dAvgSVPressureWindowSize; }
double CAvgSoundVelocityCalc::GetTimeWindowSize() { return LibraryStaticData().m_dAvgSVTimeWindowSize; }
void CAvgSoundVelocityCalc::SetPressureWindowSize(double decibars) {
  LibraryStaticData().m_dAvgSVPressureWindowSize = decibars;
}
void CAvgSoundVelocityCalc::SetTimeWindowSize(double seconds) { LibraryStaticData().m_dAvgSVTimeWindowSize = seconds; }

// --- oxygen ---

int COxTWL_Calc::m_bDoOxygenHysteresisCorrection = 1;
// These switches are per class, not per object. The tau switch also governs COxBeckmanCalc, and
// loading settings copies both into LibraryStaticData.
int COxTWL_Calc::m_bDoOxygenTauCorrection = 1;

BOOL COxTWL_Calc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  // The ordinal is tested first because it indexes a table with an entry per sensor. Both oxygen
  // sensors rely on the first temperature and conductivity pair, hence HasPair with 0.
  return m_nOrdinal <= 1 && info.hasOxygenTWL[static_cast<std::size_t>(m_nOrdinal)] &&
                 info.Channels(57) > m_nOrdinal && HasPair(info, 0)
             ? TRUE
             : FALSE;
}

BOOL COxTWL_Calc::InitializeFrom(const SCalcConfigInfo& info) {
  // An ordinal beyond the second falls back to entry 0 to keep the index in range.
  // ConfigurationSupports refuses such an ordinal separately.
  m_sensor = info.oxygenTWL[static_cast<std::size_t>(m_nOrdinal <= 1 ? m_nOrdinal : 0)];
  return CRunningCalc::InitializeFrom(info);
}

void COxTWL_Calc::Reset() {
  CRunningCalc::Reset();
  m_window.Reset();
  // Marks that there is no previous voltage yet; the first one then passes the hysteresis step
  // unchanged.
  m_firstVoltage = true;
  m_previousInput = m_previousCorrected = 0.0;
}

double COxTWL_Calc::Update() {
  double volts = Shared()->GetChannel(57, m_nOrdinal);
  // Returns before the window and the hysteresis memory are touched, so a bad voltage leaves no
  // trace in either.
  if (Bad(volts)) return kBadFlag;
  if (m_bDoOxygenHysteresisCorrection && m_sensor.bEnableHysteresisCorrection) {
    // The correction works on voltage with the sensor offset added, and the offset is taken off
    // again afterwards because the oxygen equations receive the voltage without it.
    const double x = volts + m_sensor.Voffset;
    const double p = Shared()->GetPressure();
    const double y = m_firstVoltage || Bad(p) ? x
                                              : OxygenHysteresisStep(x, m_previousInput, m_previousCorrected,
                                                                     CSharedCalc::s_dScanInterval, p, m_sensor.H1,
                                                                     m_sensor.H2, m_sensor.H3);
    m_firstVoltage = false;
    // Input and corrected output are both kept, since the next step needs the pair. With a bad
    // pressure the uncorrected voltage is stored for both.
    m_previousInput = x;
    m_previousCorrected = y;
    volts = y - m_sensor.Voffset;
  }
  // The slope uses the corrected voltage, so hysteresis has to come first. The window is fed
  // before the tau switch and the water inputs are looked at, so bad temperature or salinity
  // leaves no gap in it.
  double slope = m_window.Add(ScanTime(), volts, WindowScans(GetWindowSize()));
  if (!m_bDoOxygenTauCorrection) slope = 0.0;
  if (m_nUnitID == 68) return slope;
  double t, s, p;
  if (!Inputs(0, &t, &s, &p)) return kBadFlag;
  double saturation, ml;
  // The two equations need different companions: the newer takes ITS-90 temperature and OxSol, the
  // older 1968-scale temperature and OxS. The same saturation goes on to OxygenInUnit, so percent
  // saturation matches the equation used.
  if (m_sensor.bUseNewerEquation) {
    saturation = OxSol(T68ToT90(t), s);
    ml = Oxygen2007(m_sensor, p, T68ToT90(t), volts, saturation, slope);
  } else {
    saturation = OxS(t, s);
    ml = Oxygen(m_sensor, p, t, volts, saturation, slope);
  }
  return OxygenInUnit(ml, m_nUnitID, saturation, s, t, p);
}

LONG COxTWL_Calc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  if (r == TWLXML::XML_OK) {
    ReadValue(node, "WindowSize", &LibraryStaticData().m_dOxygenWindowSize);
    ReadValue(node, "ApplyHysteresisCorrection", &m_bDoOxygenHysteresisCorrection);
    ReadValue(node, "ApplyTauCorrection", &m_bDoOxygenTauCorrection);
    // The calculation reads the class's own switches; the copies keep the static data in agreement
    // after loading.
    LibraryStaticData().m_bApplyHysteresisCorrection = m_bDoOxygenHysteresisCorrection;
    LibraryStaticData().m_bApplyTauCorrection = m_bDoOxygenTauCorrection;
  }
  return r;
}

LONG COxTWL_Calc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK)
    r = CValueWriter(node)
            .Put("WindowSize", GetWindowSize())
            .Put("ApplyHysteresisCorrection", m_bDoOxygenHysteresisCorrection)
            .Put("ApplyTauCorrection", m_bDoOxygenTauCorrection)
            .Result();
  return r;
}

void COxTWL_Calc::Serialize(CArchive& archive) {
  CCalc::Serialize(archive);
  SerializeValue(archive, LibraryStaticData().m_dOxygenWindowSize);
  SerializeValue(archive, m_bDoOxygenHysteresisCorrection);
  SerializeValue(archive, m_bDoOxygenTauCorrection);
  // Runs in both directions; when storing, it just copies the present switches again.
  LibraryStaticData().m_bApplyHysteresisCorrection = m_bDoOxygenHysteresisCorrection;
  LibraryStaticData().m_bApplyTauCorrection = m_bDoOxygenTauCorrection;
}

double COxTWL_Calc::GetWindowSize() { return LibraryStaticData().m_dOxygenWindowSize; }
// COxBeckmanCalc uses the same stored size, so setting it here changes that variable's window as
// well.
void COxTWL_Calc::SetWindowSize(double seconds) { LibraryStaticData().m_dOxygenWindowSize = seconds; }

double COxTWL_Calc::Oxygen(const SOxTWLCoefficients& sensor, double p, double t68, double volts, double saturation,
                           double slope) {
  return OxygenTWL(sensor, p, t68, volts, saturation, slope);
}

double COxTWL_Calc::Oxygen2007(const SOxTWLCoefficients& sensor, double p, double t90, double volts,
                               double saturation, double slope) {
  return OxygenTWL2007(sensor, p, t90, volts, saturation, slope);
}

double COxTWL_Calc::Oxygen(const COxTWL_Base* sensor, double p, double t68, double volts, double saturation,
                           double slope) {
  SOxTWLCoefficients k;
  // Coefficients are extracted from the sensor object on each call; if that fails, the result is
  // the bad flag rather than a value from unset coefficients.
  return OxygenTWLCoefficients(sensor, &k) ? OxygenTWL(k, p, t68, volts, saturation, slope) : kBadFlag;
}

double COxTWL_Calc::Oxygen2007(const COxTWL_Base* sensor, double p, double t90, double volts, double saturation,
                               double slope) {
  SOxTWLCoefficients k;
  return OxygenTWLCoefficients(sensor, &k) ? OxygenTWL2007(k, p, t90, volts, saturation, slope) : kBadFlag;
}

BOOL COxBeckmanCalc::ConfigurationSupports(const SCalcConfigInfo& info) const {
  return m_nOrdinal <= 1 && info.hasOxygenCurrent[static_cast<std::size_t>(m_nOrdinal)] &&
                 info.Channels(52) > m_nOrdinal && HasPair(info, 0)
             ? TRUE
             : FALSE;
}

BOOL COxBeckmanCalc::InitializeFrom(const SCalcConfigInfo& info) {
  const auto i = static_cast<std::size_t>(m_nOrdinal <= 1 ? m_nOrdinal : 0);
  // Coefficients and the temperature flag are taken from the same sensor entry, before the base
  // call resets the running values.
  m_sensor = info.oxygenCurrent[i];
  m_hasSensorTemperature = info.hasOxygenSensorTemperature[i];
  return CRunningCalc::InitializeFrom(info);
}

void COxBeckmanCalc::Reset() {
  CRunningCalc::Reset();
  m_window.Reset();
}

double COxBeckmanCalc::Update() {
  const double current = Shared()->GetChannel(52, m_nOrdinal);
  if (Bad(current)) return kBadFlag;
  // As in COxTWL_Calc, the window is fed before the inputs are checked, so it keeps filling
  // through scans with bad water values.
  double slope = m_window.Add(ScanTime(), current, WindowScans(GetWindowSize()));
  if (!COxTWL_Calc::m_bDoOxygenTauCorrection) slope = 0.0;
  // This unit asks for the slope itself, so it needs no temperature or salinity. With the tau
  // correction off it is 0.0.
  if (m_nUnitID == 12) return slope;
  double t, s, p;
  if (!Inputs(0, &t, &s, &p)) return kBadFlag;
  const double sensorTemperature = Shared()->GetChannel(56, m_nOrdinal);
  // The sensor temperature may be the bad flag even when the configuration has the channel. The
  // flag passed on tells the equation whether to use the number at all.
  const int hasTemperature = m_hasSensorTemperature && !Bad(sensorTemperature);
  const double saturation = OxS(t, s);
  const double ml = BeckmanOxygen(m_sensor, hasTemperature, p, t, current, sensorTemperature, saturation, slope);
  return OxygenInUnit(ml, m_nUnitID, saturation, s, t, p);
}

LONG COxBeckmanCalc::ReadXML(TWLXML::CInputNode* node) {
  const LONG r = CCalc::ReadXML(node);
  if (r == TWLXML::XML_OK) ReadValue(node, "WindowSize", &LibraryStaticData().m_dOxygenWindowSize);
  return r;
}

LONG COxBeckmanCalc::WriteXML(TWLXML::COutputNode* node) {
  LONG r = CCalc::WriteXML(node);
  if (r == TWLXML::XML_OK) r = CValueWriter(node).Put("WindowSize", GetWindowSize()).Result();
  return r;
}

void COxBeckmanCalc::Serialize(CArchive& archive) {
  CCalc::Serialize(archive);
  // Window size is the sole setting of this class in the file; the tau switch it obeys is stored
  // by COxTWL_Calc.
  SerializeValue(archive, LibraryStaticData().m_dOxygenWindowSize);
}

double COxBeckmanCalc::GetWindowSize() { return LibraryStaticData().m_dOxygenWindowSize; }
void COxBeckmanCalc::SetWindowSize(double seconds) { LibraryStaticData().m_dOxygenWindowSize = seconds; }

double COxBeckmanCalc::BeckmanOxygen(const SOxCurrentCoefficients& sensor, int hasSensorTemperature, double p,
                                     double t68, double current, double sensorTemperature, double saturation,
                                     double slope) {
  return OxygenCurrent(sensor, hasSensorTemperature, p, t68, current, sensorTemperature, saturation, slope);
}

double COxBeckmanCalc::BeckmanOxygen(const COxCurrentBeckmanSensor* sensor, int hasSensorTemperature, double p,
                                     double t68, double current, double sensorTemperature, double saturation,
                                     double slope) {
  SOxCurrentCoefficients k;
  // Same rule as the COxTWL_Calc overloads: coefficients that cannot be extracted end in the bad
  // flag.
  if (!OxygenCurrentCoefficients(sensor, &k)) return kBadFlag;
  return OxygenCurrent(k, hasSensorTemperature, p, t68, current, sensorTemperature, saturation, slope);
}

// --- TEOS-10 ---

double CTeos10Calc::Calculate() {
  double t68, s, p;
  if (!Inputs(m_nOrdinal, &t68, &s, &p)) return kBadFlag;
  // Dividing by 1.00024 turns 1968-scale temperature into ITS-90: 10.0024 becomes 10.0. Longitude
  // (40) comes before latitude (39), and a missing position goes in as the bad flag. The two
  // trailing flags are placeholders for absolute salinity and conservative temperature.
  STeos10Water water{t68 / 1.00024, s, p, ScanPosition(Shared(), 40), ScanPosition(Shared(), 39), kBadFlag,
                     kBadFlag};
  // Must run before Teos10Value, which reads the completed water and reports by its result whether
  // this variable could be computed.
  ComputeAbsoluteSalinityAndCT(&water);
  double value;
  return Teos10Value(m_nCalcID, m_nUnitID, water, &value) ? value : kBadFlag;
}
