/*
 * Computes the chosen derived variables for the scans of a file and writes them out between the
 * input's own columns. The steps lean on one another: BeforeOutput loads the configuration that
 * AddedColumns reads, AddedColumns notes the window lengths, WriteModuleLines finds the input
 * columns and marks which slopes are wanted, and Prepare turns all this into window sizes and
 * buffers. ProcessScans then takes a block loop, or a ring buffer loop when a slope over time is
 * needed. Both loops end in ProcessScan, where m_variables gives the values and keeps the sums
 * that run from scan to scan.
 */
#include "processing/algorithms/derive/Derive.h"

#include <algorithm>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/CnvLines.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/Messages.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/Minnow.h"
#include "platform/config/SensorKinds.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/MaximumPressure.h"
#include "tools/seawater/Lanes.h"
#include "tools/seawater/PotentialTemperature.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace derive {

using derive::kBad;
using tw::os::CrtFormat;
using TWUtility::CDiagnostics;

namespace {

constexpr int kTwl264Plus = 8;
constexpr int kTwl81 = 14;
constexpr int kSensorType39 = 39;
constexpr int kSensorOxygenCurrent = 36;
// The longest window, in scans.
constexpr int kMaxWindow = 345;

// An exact comparison, so a value has to be tested before a unit conversion or scaling changes it.
bool Bad(double v) { return v == kBad; }

// The configuration holder lives as long as the library: the last
// configuration loaded stays in it between files.
CConfigCTD& ConfigurationHolder() {
  // One holder serves all CDerive objects. AddedColumns reads back the instrument that
  // BeforeOutput selected here, so no other configuration may be loaded between the two.
  static CConfigCTD holder;
  return holder;
}

}  // namespace

CDerive::CDerive(const SDeriveData& record)
    : m_record(record),
      m_strVersion(CrtFormat("7.23.1 [derive_vars = %d]", record.m_CalcArray.GetSize())) {}

void CDerive::InheritedHeaderLine(CCnvPass&, const std::string& text) {
  // The raw file's position: the latitude gives the depths' latitude.
  double value = 0.0;
  // A later matching line replaces the position of an earlier one.
  if (HeaderPosition(text, "* NMEA Latitude =", &value)) {
    m_bHeaderLatitude = true;
    m_dHeaderLatitude = value;
  }
}

bool CDerive::BeforeOutput(CCnvPass& pass) {
  m_strConfigurationPath = m_record.m_strConfigurationPath;
  if (m_record.m_bMatchInstrument) {
    // The configuration that belongs to the input: its name with .XMLCON, else .CON.
    const std::string& input = pass.InputPath();
    // For cast.cnv this looks for cast.XMLCON and otherwise settles on cast.CON without checking
    // that it exists; a missing file shows up when it is loaded below. A path without a dot is
    // used as it stands.
    const std::size_t dot = input.rfind('.');
    if (dot == std::string::npos) {
      m_strConfigurationPath = input;
    } else {
      const std::string xml = input.substr(0, dot) + ".XMLCON";
      m_strConfigurationPath = tw::os::FindFileNoCase(xml) ? xml : input.substr(0, dot) + ".CON";
    }
  }
  m_bPumpFilter = !m_record.m_strExtraParameters.empty() && HasExtraParameter(m_record, "derive:pump");
  m_bTauCorrection = m_record.m_calcData.m_bApplyTauCorrection != 0;

  CConfigCTD& holder = ConfigurationHolder();
  holder.m_nMode = 1;
  if (!holder.SelectConFile(m_strConfigurationPath.c_str()) || holder.GetCTD() == nullptr)
    return pass.Fail("Error, can't open ", m_strConfigurationPath);
  const CCTD* cfg = holder.GetCTD();
  m_nInstrumentType = cfg->GetCTD_ID();
  m_dInterval = cfg->GetScanInterval();
  // Cleared before the search, so that no sensor pointer from an earlier configuration is left in
  // place.
  m_sensors = derive::SSensors{};
  for (int n = 0; n < 2; ++n) {
    const int twl85 = Find_TWL85_Sensor_Channel(cfg, n);
    // A negative channel means the sensor is not configured. The cast also gives null when the
    // channel holds a sensor of another class, so users of these pointers must expect null.
    m_sensors.twl85[n] = twl85 >= 0 ? dynamic_cast<const COxTWL_Base*>(cfg->GetSensor(twl85)) : nullptr;
    m_sensors.hasType39[n] = cfg->FindSensor(kSensorType39, n) >= 0 &&
                             cfg->GetSensor(cfg->FindSensor(kSensorType39, n)) != nullptr;
    const int current = cfg->FindSensor(kSensorOxygenCurrent, n);
    m_sensors.current[n] =
        current >= 0 ? dynamic_cast<const COxCurrentBeckmanSensor*>(cfg->GetSensor(current)) : nullptr;
  }
  return true;
}

std::string CDerive::InputLineText(const CCnvPass& pass) const {
  return pass.InputPath() + " " + m_strConfigurationPath;
}

// Besides naming the columns, this stores the window lengths, the minimum pressure and salinity
// and the latitudes that the later steps use. The columns come out in the order of m_CalcArray,
// the same order in which ProcessScan fills in the values.
std::vector<SCnvAddedColumn> CDerive::AddedColumns(CCnvPass&) {
  // The latitude of a TWL 81 whose configuration says it holds its own.
  const CCTD* cfg = ConfigurationHolder().GetCTD();
  const auto* minnow = m_nInstrumentType == kTwl81 ? dynamic_cast<const CMinnow*>(cfg) : nullptr;
  auto ownLatitude = [minnow](double latitude) {
    return minnow != nullptr && minnow->GetLatitudeOption() ? minnow->GetLatitude() : latitude;
  };
  // The order of preference is the instrument's own latitude, then the one from the header, then
  // the setting of the formula. Depth and sound velocity have separate settings, so the two can
  // differ when neither of the first two is there.
  double depthLatitude = ownLatitude(m_bHeaderLatitude ? m_dHeaderLatitude : CDepthCalc::GetLatitude());
  double soundLatitude = ownLatitude(m_bHeaderLatitude ? m_dHeaderLatitude : CAvgSoundVelocityCalc::GetLatitude());
  m_dMinPressure = CAvgSoundVelocityCalc::GetMinPressure();
  m_dMinSalinity = CAvgSoundVelocityCalc::GetMinSalinity();
  const double a0 = CPotentialTempAnomalyCalc::GetA0();
  const double a1 = CPotentialTempAnomalyCalc::GetA1();
  const bool densityForm = CPotentialTempAnomalyCalc::GetA1_Multiplier() != 0;

  std::vector<SCnvAddedColumn> added;
  for (int i = 0; i < m_record.m_CalcArray.GetSize(); ++i) {
    const CCalc* calc = m_record.m_CalcArray.GetAt(i);
    SCnvAddedColumn column = AddedColumnOf(*calc);
    std::string& text = column.nameText;
    switch (calc->GetCalcID()) {
      case 2:
        text += CrtFormat(", minP = %g, minS = %g", m_dMinPressure, m_dMinSalinity);
        break;
      case 0:
      case 18:
        // Both formulas share this one window; with both chosen, the later in the list sets it.
        m_dPressureWindow = calc->GetCalcID() == 0 ? CAccelerationCalc::GetWindowSize() : CDescentRateCalc::GetWindowSize();
        text += CrtFormat(", WS = %g", m_dPressureWindow);
        break;
      case 17:
        text += CrtFormat(", lat = %g", depthLatitude);
        break;
      case 51:
      case 55:
        m_dOxygenWindow = calc->GetCalcID() == 55 ? COxTWL_Calc::GetWindowSize() : COxBeckmanCalc::GetWindowSize();
        text += CrtFormat(", WS = %g", m_dOxygenWindow);
        m_bOxygenNamed = true;
        break;
      case 63:
        text += CrtFormat(", a0 = %g, a1 = %g, %s", a0, a1, densityForm ? "density" : "salinity");
        break;
      default:
        break;
    }
    added.push_back(column);
  }
  m_variables.SetLatitudes(depthLatitude, soundLatitude);
  m_variables.SetPotentialTemperatureAnomaly(a0, a1, densityForm);
  return added;
}

bool CDerive::CheckInterval(CCnvPass& pass) {
  // The file's own interval, when its line gives one, is the scans' time base.
  if (!pass.IntervalUnit().empty() && pass.Interval() > 0.0) m_dInterval = pass.Interval();
  return true;
}

// Notes where the inputs of the formulas stand in a row, with the unit of those that need
// converting. An index below 0 means that the file has no such column. For salinity and density
// the first column found is kept; for the others a later column replaces an earlier one.
void CDerive::FindColumns(const CCnvPass& pass) {
  derive::SColumns& c = m_columns;
  c = derive::SColumns{};
  for (int i = 0; i < pass.Columns(); ++i) {
    const VARIABLE& v = pass.Column(i).variable;
    const int id = v.calcID;
    const int pair = v.ordinal == 1 ? 1 : 0;
    if (v.ordinal != 0 && v.ordinal != 1 && (CondCalc(id) || TempCalc(id) || id == 70 || id == 15 || id == 52 ||
                                              id == 56 || id == 57))
      continue;  // a third sensor has no role here
    if (CondCalc(id)) {
      c.conductivity[pair] = i;
      c.conductivityUnit[pair] = v.unitID;
    } else if (TempCalc(id)) {
      c.temperature[pair] = i;
      c.temperatureUnit[pair] = v.unitID;
    } else if (id == 70) {
      if (c.salinity[pair] < 0) c.salinity[pair] = i;
    } else if (id == 15) {
      if (c.density[pair] < 0) c.density[pair] = i;
    } else if (IsPressure(id)) {
      c.pressure = i;
      c.pressureUnit = v.unitID;
    } else if (id == CalcCTD::kCalcFlag) {
      c.flag = i;
    } else if (id == 69) {
      c.pump = i;
    } else if (id == 52) {
      c.oxygenCurrent[pair] = i;
    } else if (id == 56) {
      c.oxygenTemperature[pair] = i;
    } else if (id == 57) {
      c.oxygenVoltage[pair] = i;
    }
  }
  // Temperature and conductivity fall back to the second sensor separately. A file with no first
  // conductivity thus pairs the first temperature with the second conductivity.
  int primaryPair = c.temperature[0] >= 0 ? 0 : 1;
  c.primaryTemperature = c.temperature[primaryPair];
  c.primaryTemperatureUnit = c.temperatureUnit[primaryPair];
  int conductivityPair = c.conductivity[0] >= 0 ? 0 : 1;
  // A TWL 264plus without a whole first pair takes the second as its primary one.
  if (m_nInstrumentType == kTwl264Plus && (c.temperature[0] < 0 || c.conductivity[0] < 0) &&
      c.temperature[1] >= 0 && c.conductivity[1] >= 0) {
    // With both temperatures but the second conductivity alone, the rule above would mix the
    // pairs; here both come from the second one.
    primaryPair = conductivityPair = 1;
    c.primaryTemperature = c.temperature[1];
    c.primaryTemperatureUnit = c.temperatureUnit[1];
  }
  c.primaryConductivity = c.conductivity[conductivityPair];
  c.primaryConductivityUnit = c.conductivityUnit[conductivityPair];
  c.primarySalinity = c.salinity[0] >= 0 ? c.salinity[0] : c.salinity[1];
}

bool CDerive::WriteModuleLines(CCnvPass& pass) {
  // The columns must be known before Prepare, which checks them and hands them to m_variables.
  FindColumns(pass);
  for (int i = 0; i < m_record.m_CalcArray.GetSize(); ++i) {
    const CCalc* calc = m_record.m_CalcArray.GetAt(i);
    const int id = calc->GetCalcID(), ordinal = calc->GetOrdinal();
    // The four flags are the two oxygen currents at 0 and 1 and the two oxygen voltages at 2 and
    // 3; formula 55 with ordinal 1 sets flag 3. Estimate undoes the same numbering to find the
    // column.
    if ((id == 51 || id == 55) && (ordinal == 0 || ordinal == 1)) m_bOxygenSlope[(id == 55 ? 2 : 0) + ordinal] = true;
    if (id == 18 || id == 0) m_bPressureSlope = true;
    // These formulas need a sum over the scans, which ProcessScan builds up when this is set.
    if (id == 19 || id == 37) m_variables.SetGeopotentialNeeded(true);
  }
  const bool oxygenSlope = m_bOxygenSlope[0] || m_bOxygenSlope[1] || m_bOxygenSlope[2] || m_bOxygenSlope[3];
  if (oxygenSlope && !pass.WriteHeaderLine(CrtFormat("# derive_time_window_docdt = seconds: %g", m_dOxygenWindow)))
    return false;
  // This line depends on an oxygen variable having been named in AddedColumns, whatever its
  // ordinal, while the window line above needs an ordinal of 0 or 1.
  if (m_bOxygenNamed &&
      !pass.WriteHeaderLine(std::string("# derive_ox_tau_correction = ") + (m_bTauCorrection ? "yes" : "no")))
    return false;
  if (m_bPressureSlope && !pass.WriteHeaderLine(CrtFormat("# derive_time_window_dzdt = seconds: %g", m_dPressureWindow)))
    return false;
  return true;
}

bool CDerive::Prepare(CCnvPass& pass) {
  const derive::SColumns& c = m_columns;
  const std::string& input = pass.InputPath();
  if (c.primaryTemperature < 0) return pass.Fail("Error, temperature is not included in ", input);
  // The water of a scan reads the pressure column without a test of its index, so a file without
  // one has to stop here.
  if (c.pressure < 0) return pass.Fail("Error, pressure is not included in ", input);
  if (c.primarySalinity < 0 && c.primaryConductivity < 0)
    return pass.Fail("Error, cannot compute or find salinity in ", input);

  // The accumulators of the average sound velocity each formula asks for.
  const bool geopotential = m_variables.GeopotentialNeeded();
  // WriteModuleLines has already set the geopotential flag, so it is read before the reset and put
  // back after it.
  m_variables.Reset(c, m_sensors, m_nInstrumentType);
  m_variables.SetGeopotentialNeeded(geopotential);
  for (int i = 0; i < m_record.m_CalcArray.GetSize(); ++i) {
    const CCalc* calc = m_record.m_CalcArray.GetAt(i);
    if (calc->GetCalcID() != 2) continue;
    const int unit = calc->GetUnitID();
    for (auto& accumulator : m_variables.Accumulators())
      if (accumulator.UnitID() == unit || accumulator.UnitID() == unit + 16) accumulator.SetActive();
  }

  // The windows in scans: the oxygen window made odd, the pressure window as it is.
  const double interval = m_dInterval;
  const bool oxygenSlope = m_bOxygenSlope[0] || m_bOxygenSlope[1] || m_bOxygenSlope[2] || m_bOxygenSlope[3];
  auto scans = [interval](double seconds, double factor) {
    // The count is the whole intervals in the window plus one, cut to an integer: 2 s at 0.25 s
    // gives 9 scans. The limit of 1e6 keeps the cast within int when the interval is tiny, and an
    // interval of zero or less gives 1.
    return interval > 0.0 ? static_cast<int>(std::min(factor * seconds / interval + 1.0, 1e6)) : 1;
  };
  int n = oxygenSlope ? scans(m_dOxygenWindow, 1.0) : 0;
  // A window too short for a quadratic is tried at twice its length. 2 s at 1.5 s gives 2 scans,
  // doubled 3, which is enough; if it is still below 3 the oxygen slopes stay 0.
  if (n < 3) n = scans(m_dOxygenWindow, 2.0);
  m_bOxygenWindowOn = n >= 3;
  // 8 and 9 both become 9, so that the window has a middle scan. The limit is itself odd.
  m_nOxygenWindow = m_bOxygenWindowOn ? std::min(n / 2 * 2 + 1, kMaxWindow) : 1;
  m_nPressureWindow = m_bPressureSlope ? std::clamp(scans(m_dPressureWindow, 1.0), 1, kMaxWindow) : 1;
  // One ring serves both windows, so it has the length of the longer.
  m_nRing = std::max(m_nOxygenWindow, m_nPressureWindow);
  m_nInputColumns = pass.Columns();
  m_row.assign(static_cast<std::size_t>(pass.OutputColumns()), 0.0);
  for (int i = 0; i < m_record.m_CalcArray.GetSize(); ++i) {
    const CCalc* calc = m_record.m_CalcArray.GetAt(i);
    if (calc->GetOrdinal() == 1) continue;  // the second pair's water
    const int id = calc->GetCalcID();
    // Finds out whether the block loop should work out potential temperature, and sigma-theta with
    // it, ahead of the scans. Sigma-theta is computed from potential temperature, so each case
    // that sets the second flag sets the first as well.
    const bool sigmaTheta = id == 15 && calc->GetUnitID() == 53;
    m_bPrimaryTheta = m_bPrimaryTheta || sigmaTheta || id == 62 || id == 63;
    m_bPrimarySigmaTheta = m_bPrimarySigmaTheta || sigmaTheta || id == 63;
  }
  // Scratch space for the fits in Estimate. Neither window is longer than the ring, so a window's
  // points fit.
  m_times.resize(static_cast<std::size_t>(m_nRing));
  m_values.resize(static_cast<std::size_t>(m_nRing));
  return true;
}

derive::SScanWater CDerive::Water(const double* values) const {
  // Has to start false: WaterBeforeSalinity sets it to true when needed but does not clear it.
  bool salinityToCompute = false;
  derive::SScanWater w;
  WaterBeforeSalinity(values, &w, &salinityToCompute);
  if (salinityToCompute) w.S = Salinity(w.C, w.T, w.P);
  return w;
}

// The block form of Water. The first callback fills in a scan and says whether its salinity has to
// be computed, the second stores the result. `water` needs room for `count` entries, and they
// point into `scans`, which must stay unchanged while they are in use.
void CDerive::BlockWater(const double* scans, int count, derive::SScanWater* water) const {
  const auto columns = static_cast<std::size_t>(m_nInputColumns);
  SalinitiesOf<kBlock>(
      count,
      [&](int i, double* c, double* t, double* p) {
        bool salinityToCompute = false;
        WaterBeforeSalinity(&scans[static_cast<std::size_t>(i) * columns], &water[i], &salinityToCompute);
        *c = water[i].C;
        *t = water[i].T;
        *p = water[i].P;
        return salinityToCompute;
      },
      [&](int i, double s) { water[i].S = s; });
}

void CDerive::WaterBeforeSalinity(const double* values, derive::SScanWater* water, bool* salinityToCompute) const {
  const derive::SColumns& c = m_columns;
  derive::SScanWater& w = *water;
  w = derive::SScanWater{};
  // A pointer to the row, not a copy: the water is good until the buffer behind it is read into
  // again.
  w.values = values;
  auto converted = [values](int column, int unit, int (*convert)(int, double*)) {
    if (column < 0) return 0.0;
    // The conversion works on a copy, because the row itself is written to the output in the
    // file's own units.
    double v = values[column];
    convert(unit, &v);
    return v;
  };
  w.C = converted(c.primaryConductivity, c.primaryConductivityUnit, GetCondSM);
  w.T = converted(c.primaryTemperature, c.primaryTemperatureUnit, GetTempM);
  w.P = values[c.pressure];
  // 145 psi becomes about 100 decibars. A bad pressure is left unscaled so that it still compares
  // equal to the flag.
  if (c.pressureUnit == 48 && !Bad(w.P)) w.P /= CalcCTD::kPsiPerDecibar;
  if (c.primaryConductivity < 0 || c.primaryTemperature < 0) {
    // The file's salinity serves when conductivity or temperature is missing. With both there,
    // salinity is computed afresh even if the file has a column of it.
    w.S = c.primarySalinity >= 0 ? values[c.primarySalinity] : 0.0;
  } else {
    // The raw values are tested, since the converted ones need no longer equal the flag. One bad
    // input makes the salinity bad instead of computing it from a flag.
    const double rawC = values[c.primaryConductivity], rawT = values[c.primaryTemperature];
    if (Bad(rawC) || Bad(rawT) || Bad(w.P)) w.S = kBad;
    else *salinityToCompute = true;
  }
  w.T2 = converted(c.temperature[1], c.temperatureUnit[1], GetTempM);
  w.C2 = converted(c.conductivity[1], c.conductivityUnit[1], GetCondSM);
}

void CDerive::KnowPrimaryWater(const derive::SScanWater* water, int count, double* theta, double* sigmaTheta) const {
  // The arrays are left unset when not needed; PlainLoop hands them on under the same flag.
  // `count` may not exceed kBlock, the size of the local arrays.
  if (!m_bPrimaryTheta) return;
  double s[kBlock], t[kBlock], p[kBlock];
  for (int i = 0; i < count; ++i) {
    s[i] = water[i].S;
    t[i] = water[i].T;
    p[i] = water[i].P;
  }
  CalcCTD::PotentialTemperaturesAtZero(s, t, p, count, theta);
  if (m_bPrimarySigmaTheta) CalcCTD::SigmaThetasOfTheta(s, theta, count, sigmaTheta);
}

bool CDerive::ProcessScan(CCnvPass& pass, const derive::SScanWater& w) {
  const double* values = w.values;
  // Done ahead of the pump test, so that scans with the pump off still add to the sum, just as
  // they still reach the scan count and EndScan below.
  if (m_variables.GeopotentialNeeded()) m_variables.AccumulateGeopotential(w.T, w.P, w.S);
  const int pump = m_columns.pump;
  // With the pump option, a scan whose pump was off is computed but not written.
  if (!(m_bPumpFilter && pump >= 0 && values[pump] != 1.0)) {
    auto& accumulators = m_variables.Accumulators();
    const bool active = std::any_of(accumulators.begin(), accumulators.end(), [](const auto& a) { return a.Active(); });
    // Shallow or fresh scans below the two minimums stay out of the average sound velocity but are
    // still written.
    if (active && w.P >= m_dMinPressure && w.S >= m_dMinSalinity) {
      const double z = m_variables.SoundVelocityDepth(w.P);
      for (auto& accumulator : accumulators) {
        if (!accumulator.Active()) continue;
        bool known = true;
        accumulator.AddScan(m_variables.Value(w, 74, 0, accumulator.UnitID(), &known), z, w.P);
      }
    }
    // The input columns before the insertion point come first, then the added values, then the
    // rest. With four inputs, insertion at 3 and two added, the input's last column moves from
    // index 3 to 5.
    const int at = pass.AddedColumnsAt();
    std::size_t o = 0;
    for (int i = 0; i < at; ++i) m_row[o++] = values[i];
    for (int k = 0; k < m_record.m_CalcArray.GetSize(); ++k) {
      const CCalc* calc = m_record.m_CalcArray.GetAt(k);
      bool known = true;
      m_row[o++] = m_variables.Value(w, calc->GetCalcID(), calc->GetOrdinal(), calc->GetUnitID(), &known);
      if (!known) {
        // No further scan is read; the rows written stay, and the file is finished.
        const std::string subject = CrtFormat(" id = %d", calc->GetCalcID());
        DisplayErrorText("Derive Error, did not know how to convert", subject.c_str());
        CDiagnostics::Log(("Derive Error, did not know how to convert" + subject).c_str(), CDiagnostics::LOG_ERRORS);
        // The current row is still completed and written. The return value stays true, so the rows
        // already written are kept and the pass is not reported as failed.
        m_bMoreData = false;
      }
    }
    for (int i = at; i < m_nInputColumns; ++i) m_row[o++] = values[i];
    if (!pass.WriteScan(m_row.data())) return false;
  }
  ++m_nScansComputed;
  if (m_nScansComputed == 1 || m_nScansComputed % 500 == 0) pass.SendPercentOf(pass.InputPosition());
  m_variables.EndScan(w.P);
  return true;
}

bool CDerive::PlainLoop(CCnvPass& pass) {
  // A block of scans is read, then their water (salinity, potential
  // temperature, sigma-theta) worked out one formula at a time over the
  // block, then each scan computed and written.
  const auto columns = static_cast<std::size_t>(m_nInputColumns);
  // One buffer is used again for each block, so the water of a block must be finished with before
  // the next is read.
  std::vector<double> scans(kBlock * columns);
  derive::SScanWater water[kBlock];
  double theta[kBlock], sigmaTheta[kBlock];
  bool more = true;
  while (m_bMoreData && more) {
    int count = 0;
    while (count < kBlock && (more = pass.ReadScan(&scans[static_cast<std::size_t>(count) * columns]))) ++count;
    // The last block may be short or empty; the loops below run to `count`, so no stale rows are
    // processed.
    BlockWater(scans.data(), count, water);
    KnowPrimaryWater(water, count, theta, sigmaTheta);
    for (int i = 0; i < count; ++i) {
      const derive::SScanWater& w = water[i];
      if (m_bPrimaryTheta) m_variables.KnowWater(w.S, w.T, w.P, theta[i], m_bPrimarySigmaTheta, sigmaTheta[i]);
      if (!ProcessScan(pass, w)) return false;
      if (!m_bMoreData) return true;
      // After a stop the scans of the block that were read but not yet reached are not written.
      if (pass.StopRequested()) return true;
    }
  }
  return true;
}

void CDerive::Estimate(long index, long lastRead) {
  // A window that reaches beyond the scans of the file (or those read)
  // gives no slope.
  auto window = [&](int length, int column, bool quadratic) {
    // A window of 5 at scan 10 covers 8 to 12. An even one of 4 covers 8 to 11, reaching one scan
    // further back than forward.
    const long start = index - length / 2;
    const long end = start + length - 1;
    if (column < 0 || start < 0 || end > lastRead) return 0.0;
    int m = 0;
    for (long k = start; k <= end; ++k) {
      const double v = Slot(k)[column];
      if (Bad(v)) continue;
      // The time comes from the scan number, not from the count of good points, so a skipped bad
      // value leaves its gap in the fit.
      m_times[static_cast<std::size_t>(m)] = static_cast<double>(k) * m_dInterval;
      m_values[static_cast<std::size_t>(m)] = v;
      ++m;
    }
    return quadratic ? derive::QuadraticSlopeAtMiddle(m_times.data(), m_values.data(), m)
                     : derive::LinearSlope(m_times.data(), m_values.data(), m);
  };
  for (int signal = 0; signal < 4; ++signal) {
    double slope = 0.0;
    // Without the tau correction the slope is not fitted, but 0 is still set, so that no earlier
    // slope lingers.
    if (m_bOxygenSlope[signal] && m_bOxygenWindowOn && m_bTauCorrection) {
      const int column = signal < 2 ? m_columns.oxygenCurrent[signal] : m_columns.oxygenVoltage[signal - 2];
      slope = window(m_nOxygenWindow, column, true);
    }
    m_variables.SetOxygenSlope(signal, slope);
  }
  // Fitted to the raw column, in the file's own pressure unit.
  const double rate = m_bPressureSlope ? window(m_nPressureWindow, m_columns.pressure, false) : 0.0;
  m_variables.SetDescentRate(rate, m_dInterval);
}

// A slope needs scans after the one being computed, so reading runs half a window ahead of
// writing. The ring holds just enough rows: when a new scan replaces the oldest, the next one to
// compute no longer needs it.
bool CDerive::WindowedLoop(CCnvPass& pass) {
  const long ring = m_nRing;
  m_ring.assign(static_cast<std::size_t>(ring) * static_cast<std::size_t>(m_nInputColumns), 0.0);
  long read = 0;
  bool stopped = false;
  while (read < ring && pass.ReadScan(Slot(read))) {
    ++read;
    if (pass.StopRequested()) {
      stopped = true;
      break;
    }
  }
  if (read < ring && !stopped) return pass.Fail("Error, window is too large", "");
  // The first scans, up to the middle of the first window; after a stop,
  // only those that were read.
  const long centre = ring / 2;
  // With a ring of 5, scans 0 to 2 are computed once five are read. Reading scan 5 then completes
  // the window 1 to 5 of scan 3, and so on.
  long next = 0;
  for (; next <= centre && next < read; ++next) {
    Estimate(next, read - 1);
    if (!ProcessScan(pass, Water(Slot(next)))) return false;
  }
  if (stopped) return true;
  // Each scan read completes the window of the scan half a window before it.
  while (m_bMoreData && pass.ReadScan(Slot(read))) {
    ++read;
    Estimate(next, read - 1);
    if (!ProcessScan(pass, Water(Slot(next)))) return false;
    ++next;
    if (pass.StopRequested()) return true;
  }
  // The scans after the last centre remain when the file ends. A window that would run past the
  // last scan gives them a slope of 0.
  for (; next < read; ++next) {
    Estimate(next, read - 1);
    if (!ProcessScan(pass, Water(Slot(next)))) return false;
  }
  return true;
}

bool CDerive::ProcessScans(CCnvPass& pass) {
  // An oxygen variable takes the windowed loop even with the tau correction off, so a file shorter
  // than the window is refused then too.
  const bool oxygenSlope = m_bOxygenSlope[0] || m_bOxygenSlope[1] || m_bOxygenSlope[2] || m_bOxygenSlope[3];
  return oxygenSlope || m_bPressureSlope ? WindowedLoop(pass) : PlainLoop(pass);
}

}  // namespace derive
