/*
 * Computes TEOS-10 variables for the scans of one .cnv file as a step that the shared pass calls
 * back. Position lines in the inherited header are noted first, then WriteModuleLines assigns the
 * columns their roles and settles where latitude, longitude and pressure come from. Prepare and
 * ProcessScans read those roles and values from the members, so they must run after it. The scans
 * go through in blocks: each scan becomes one water per sensor pair, salinities from conductivity
 * are completed, then Absolute Salinity and Conservative Temperature, and last the output rows are
 * written.
 */
#include "processing/algorithms/saltprops/TEOS_10.h"

#include "platform/calc/CnvLines.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/Messages.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/MaximumPressure.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using CalcCTD::kBadFlag;
using CalcCTD::STeos10Water;
using TWUtility::CDiagnostics;

namespace teos10a {
namespace {

constexpr double kPsiPerDecibar = 1.450377;
// Temperature on the 1968 scale is 1.00024 times that on the 1990 scale: 10 degrees ITS-90 is
// 10.0024 on the older one.
constexpr double kT68PerT90 = 1.00024;
constexpr int kTwl71 = 4;
constexpr int kTwl87 = 6;

// An exact comparison is meant: the flag is a marker, not a measurement. Test for it before any
// arithmetic, which would turn it into an ordinary-looking number.
bool Bad(double v) { return v == kBadFlag; }

// Shown with its subject and written to the log, in the log's own words.
bool Report(const char* text, const std::string& subject, const std::string& logText, int level) {
  // The result is false on every call, so a caller can show the message, log it and fail in a
  // single return statement.
  DisplayErrorText(text, subject.c_str());
  CDiagnostics::Log(logText.c_str(), level);
  return false;
}


}  // namespace

// The record is kept by reference and must outlive this object. The number of chosen variables is
// put into the version text here, once, so the array has to be filled before construction; four
// variables give "7.23.1 [Saltprops_vars = 4]".
CTEOS_10::CTEOS_10(const SSaltpropsData& record)
    : m_record(record),
      m_strVersion(tw::os::CrtFormat("7.23.1 [Saltprops_vars = %d]", record.m_CalcArray.GetSize())) {}

// The object hands itself over as the step, and the pass drives the overrides below.
int CTEOS_10::Run(SSaltpropsData& record) { return RunCnvPass(record, *this); }

// A value is stored only when the line parses as a position, and a later matching line replaces an
// earlier one. WriteSources relies on the two flags being complete by the time it runs.
void CTEOS_10::InheritedHeaderLine(CCnvPass&, const std::string& text) {
  // The raw file's position lines: the text after "* NMEA Latitude = ".
  double value = 0.0;
  if (HeaderPosition(text, "* NMEA Latitude =", &value)) m_bHeaderLatitude = true, m_dHeaderLatitude = value;
  else if (HeaderPosition(text, "* NMEA Longitude =", &value)) m_bHeaderLongitude = true, m_dHeaderLongitude = value;
}

// The columns are announced in the array's order. ProcessScans writes the values in that same
// order, so the two loops must stay in step or the names would stand over the wrong numbers.
std::vector<SCnvAddedColumn> CTEOS_10::AddedColumns(CCnvPass&) {
  std::vector<SCnvAddedColumn> added;
  for (int i = 0; i < m_record.m_CalcArray.GetSize(); ++i) added.push_back(AddedColumnOf(*m_record.m_CalcArray.GetAt(i)));
  return added;
}

// Ordinal 1 means the second sensor pair and any other ordinal the first. Where several columns
// fit one role, the first one wins for latitude, longitude and salinity, while the last one wins
// for conductivity, pressure, the flag and temperatures found by TempCalc.
void CTEOS_10::FindRoles(const CCnvPass& pass) {
  SRoles& r = m_roles;
  const bool wakeline = m_record.m_nInstrumentType == kTwl87;
  for (int i = 0; i < pass.Columns(); ++i) {
    const VARIABLE& v = pass.Column(i).variable;
    const int id = v.calcID;
    const int pair = v.ordinal == 1 ? 1 : 0;
    // A TWL 87's temperatures and salinity have identifiers of their own.
    if (wakeline) {
      // The continue keeps the general tests below from assigning the same column again.
      // Temperature 123 takes the second pair's place, where ScanWater looks for the remote
      // temperature.
      if (id == 115 && r.temperature[0] < 0) { r.temperature[0] = i; continue; }
      if (id == 123 && r.temperature[1] < 0) { r.temperature[1] = i; continue; }
      if (id == 122 && r.salinity[0] < 0) { r.salinity[0] = i; continue; }
    }
    if (CondCalc(id)) r.conductivity[pair] = i;
    else if (TempCalc(id)) r.temperature[pair] = i;
    else if (id == 39) { if (r.latitude < 0) r.latitude = i; }
    else if (id == 40) { if (r.longitude < 0) r.longitude = i; }
    else if (id == 70) { if (r.salinity[pair] < 0) r.salinity[pair] = i; }
    else if (IsPressure(id)) r.pressure = i;
    else if (id == CalcCTD::kCalcFlag) r.flag = i;
  }
  // The fallback roles take the first pair's column if there is one, else the second's, else -1.
  // Prepare uses them to judge whether the file can be processed at all.
  auto either = [](const int (&roles)[2]) { return roles[0] >= 0 ? roles[0] : roles[1]; };
  r.fallbackTemperature = either(r.temperature);
  r.fallbackConductivity = either(r.conductivity);
  r.fallbackSalinity = either(r.salinity);
  const bool primaryComplete = r.temperature[0] >= 0 && (r.conductivity[0] >= 0 || r.salinity[0] >= 0);
  const bool secondaryComplete = r.temperature[1] >= 0 && (r.conductivity[1] >= 0 || r.salinity[1] >= 0);
  // With temperature in the first pair and conductivity only in the second, neither pair is
  // complete. The columns are then combined across the pairs into one water.
  r.fallbackMode = !primaryComplete && !secondaryComplete;
  if ((r.temperature[0] < 0 || r.conductivity[0] < 0) && r.temperature[1] >= 0 && r.conductivity[1] >= 0) {
    r.fallbackTemperature = r.temperature[1];
    r.fallbackConductivity = r.conductivity[1];
  }
}

bool CTEOS_10::WriteModuleLines(CCnvPass& pass) {
  // The roles must be known before WriteSources, which asks for a position or pressure source only
  // where no column has the role.
  FindRoles(pass);
  if (m_record.m_nInstrumentType == kTwl71 &&
      !pass.WriteHeaderLine("# Saltprops_instrument = TWL 71 Oxbow Thermosalinograph"))
    return false;
  if (m_record.m_nInstrumentType == kTwl87 &&
      !pass.WriteHeaderLine("# Saltprops_instrument = TWL 87 Wakeline Thermosalinograph"))
    return false;
  if (!WriteSources(pass)) return false;
  return pass.WriteHeaderLine("# Using the GSW Toolkit version 3.01");
}

// Settles the constant position and pressure for whatever has no column, and writes a header line
// saying where each came from. A false result ends the run, after a missing value has been
// reported.
bool CTEOS_10::WriteSources(CCnvPass& pass) {
  const SRoles& r = m_roles;
  const bool fromFile = m_record.m_nLatLonSource != 0;
  const bool latitudeFromFile = r.latitude < 0 && !m_bHeaderLatitude && fromFile;
  const bool longitudeFromFile = r.longitude < 0 && !m_bHeaderLongitude && fromFile;
  const bool pressureFromFile = r.pressure < 0 && m_record.m_nPressureSource == 1;
  // The text file is opened only if something will be taken from it. With both NMEA lines in the
  // header and a pressure column, a missing text file does no harm even when the record selects
  // it.
  if ((latitudeFromFile || longitudeFromFile || pressureFromFile) &&
      !m_textFile.ReadTextFile(pass.InputPath().c_str())) {
    DisplayErrorText("Error, failed to obtain latitude or longitude or pressure from text file.",
                     "See log for details.");
    return false;
  }

  using tw::os::CrtFormat;
  // Latitude and longitude: the header's line, else with the text-file
  // source the text file's value, else the value entered.
  struct SSource {
    bool column, header, found;
    double headerValue, fileValue, enteredValue;
    const char *headerFormat, *fileFormat, *enteredFormat, *notFound, *logText;
    double* value;
  };
  // The table copies the found flags and values out of the text-file reader, so it has to be built
  // after the file was read. The fixed width pads short numbers: 16 prints as " 16.0000".
  const SSource sources[] = {
      {r.latitude >= 0, m_bHeaderLatitude, m_textFile.m_bLatitudeFound != 0, m_dHeaderLatitude,
       m_textFile.m_dLatitude, m_record.m_dLatitude, "# Saltprops_latitude_source: header, %8.4lf",
       "# Saltprops_latitude_source: text file, %8.4lf", "# Saltprops_latitude_source: user entered %8.4lf",
       "Error, latitude data not found.", "Latitude data not found.  Derive TEOS-10 cannot continue.", &m_dLatitude},
      {r.longitude >= 0, m_bHeaderLongitude, m_textFile.m_bLongitudeFound != 0, m_dHeaderLongitude,
       m_textFile.m_dLongitude, m_record.m_dLongitude, "# Saltprops_longitude_source: header, %9.4lf",
       "# Saltprops_longitude_source: text file, %9.4lf", "# Saltprops_longitude_source: user entered %9.4f",
       "Error, longitude data not found.", "Longitude data not found.  Derive TEOS-10 cannot continue.", &m_dLongitude},
  };
  for (const SSource& source : sources) {
    // A column outranks every other source. No source line is written, and the member keeps its 0,
    // which ScanWater does not use in that case.
    if (source.column) continue;
    const char* format = source.enteredFormat;
    *source.value = source.enteredValue;
    if (source.header) {
      format = source.headerFormat;
      *source.value = source.headerValue;
    } else if (fromFile) {
      // A text file without the needed line fails the run; the entered value is not used in its
      // place, since the header would then name a source the user had not chosen.
      if (!source.found) return Report(source.notFound, "", source.logText, CDiagnostics::LOG_ERRORS);
      format = source.fileFormat;
      *source.value = source.fileValue;
    }
    if (!pass.WriteHeaderLine(CrtFormat(format, *source.value))) return false;
  }
  if (r.pressure < 0) {
    std::string line;
    // Source 0 takes the entered value, and source 1 needs a pressure line in the text file. Any
    // other source number ends in the error below.
    if (m_record.m_nPressureSource == 0) {
      m_dPressure = m_record.m_dPressure;
      line = CrtFormat("# Saltprops_pressure_source: user entered %lf", m_dPressure);
    } else if (m_record.m_nPressureSource == 1 && m_textFile.m_bPressureFound) {
      m_dPressure = m_textFile.m_dPressure;
      line = CrtFormat("# Saltprops_pressure_source: text file, %lf", m_dPressure);
    } else {
      return Report("Error, pressure data not found.", "",
                    "Pressure data not found.  Derive TEOS-10 cannot continue.", CDiagnostics::LOG_ERRORS);
    }
    if (!pass.WriteHeaderLine(line)) return false;
  }
  return true;
}

bool CTEOS_10::Prepare(CCnvPass& pass) {
  // A file whose last column is not the flag gets the new columns after its
  // own; no flag is needed.
  const SRoles& r = m_roles;
  const std::string& path = pass.InputPath();
  // A salinity column alone is not enough, because Conservative Temperature needs a measured
  // temperature. One pair having it is sufficient here.
  if (r.temperature[0] < 0 && r.temperature[1] < 0)
    return Report("Error, temperature is not included in ", path, "Error, temperature is not included in " + path,
                  CDiagnostics::LOG_ERRORS);
  // Practical salinity either stands in a column or can be worked out from a temperature and a
  // conductivity, which may belong to different pairs.
  if (r.fallbackSalinity >= 0 || (r.fallbackTemperature >= 0 && r.fallbackConductivity >= 0)) return true;
  bool wakelineColumns = false;
  for (int i = 0; i < pass.Columns(); ++i) {
    const int id = pass.Column(i).variable.calcID;
    wakelineColumns = wakelineColumns || id == 115 || id == 120 || id == 122 || id == 123;
  }
  // Salinity 122 gets its role only under instrument type 6. Under another type such a file seems
  // to have no salinity, so the message points to the instrument choice instead of reporting
  // missing data.
  if (m_record.m_nInstrumentType != kTwl87 && wakelineColumns) {
    const char* text =
        "Error, please select 'TWL 87 Wakeline' in the combo box on the data setup tab when processing the file ";
    return Report(text, path, std::string(text) + " '" + path + "'.", CDiagnostics::LOG_INFORMATION);
  }
  return Report("Error, cannot compute or find practical salinity in ", path,
                "Error, cannot compute or find practical salinity in '" + path + "'.", CDiagnostics::LOG_ERRORS);
}

// Fills the temperature and either copies a salinity or leaves one pending. Conductivity is
// preferred when both columns are given. The water must already hold bad flags, because every
// early exit relies on them staying in place.
void CTEOS_10::PairWater(const CCnvPass& pass, const double* scan, int temperatureColumn, int conductivityColumn,
                         int salinityColumn, int remoteTemperatureColumn, STeos10Water* water,
                         SPendingSalinity* pending) const {
  double t68 = scan[static_cast<std::size_t>(temperatureColumn)];
  GetTempM(pass.Column(temperatureColumn).variable.unitID, &t68);
  // A bad sensor temperature ends the pair here: temperature and salinity stay flagged, and the
  // remote temperature is not taken either.
  if (Bad(t68)) return;
  water->t = t68 / kT68PerT90;
  if (conductivityColumn >= 0) {
    double c = scan[static_cast<std::size_t>(conductivityColumn)];
    GetCondSM(pass.Column(conductivityColumn).variable.unitID, &c);
    // The pending entry keeps the sensor's own temperature, since conductivity was measured at
    // that one, while water->t may be replaced by the remote temperature below. With a bad
    // conductivity or pressure nothing is pending and the salinity stays flagged.
    if (!Bad(c) && !Bad(water->p)) *pending = {true, c, t68};
  } else if (salinityColumn >= 0) {
    water->sp = scan[static_cast<std::size_t>(salinityColumn)];
  }
  // A thermosalinograph's remote temperature is the water's in-situ temperature.
  if (remoteTemperatureColumn >= 0) water->t = scan[static_cast<std::size_t>(remoteTemperatureColumn)];
}

void CTEOS_10::ScanWater(const CCnvPass& pass, const double* scan, const bool wanted[2], STeos10Water* const water[2],
                         SPendingSalinity* const pending[2]) const {
  const SRoles& r = m_roles;
  auto value = [scan](int column) { return scan[static_cast<std::size_t>(column)]; };
  double latitude = r.latitude >= 0 ? value(r.latitude) : m_dLatitude;
  double longitude = r.longitude >= 0 ? value(r.longitude) : m_dLongitude;
  // Western longitudes become degrees east, -100 giving 260. The bad flag is excluded first, so
  // that it is not shifted into an ordinary longitude.
  if (!Bad(longitude) && longitude < 0.0) longitude += 360.0;
  double p = m_dPressure;
  if (r.pressure >= 0) {
    p = value(r.pressure);
    // A bad pressure passes through unchanged. In psi, 1450.377 becomes 1000 dbar, and -14.5
    // becomes about -10 and is then raised to 0, the surface.
    if (!Bad(p)) {
      if (pass.Column(r.pressure).variable.unitID == 48) p /= kPsiPerDecibar;
      if (p < 0.0) p = 0.0;
    }
  }
  // Both pairs are reset, wanted or not, because the block's storage is used again and would
  // otherwise still hold an earlier scan's values.
  for (int pair = 0; pair < 2; ++pair) {
    *water[pair] = {kBadFlag, kBadFlag, p, longitude, latitude, kBadFlag, kBadFlag};
    *pending[pair] = SPendingSalinity{};
  }

  // On a thermosalinograph the second temperature column is the remote sensor. It is given to the
  // first pair only, as the temperature of the water itself.
  const int remote = IsThermosalinograph() ? r.temperature[1] : -1;
  // Only the first water is filled in this mode, and the second keeps its flags. A salinity column
  // is preferred to conductivity here, the reverse of PairWater's own choice, which is why -1 is
  // passed for the conductivity.
  if (r.fallbackMode) {
    if (wanted[0] && r.fallbackTemperature >= 0)
      PairWater(pass, scan, r.fallbackTemperature, r.fallbackSalinity >= 0 ? -1 : r.fallbackConductivity,
                r.fallbackSalinity, -1, water[0], pending[0]);
  } else {
    if (wanted[0] && r.temperature[0] >= 0)
      PairWater(pass, scan, r.temperature[0], r.conductivity[0], r.salinity[0], remote, water[0], pending[0]);
    if (wanted[1] && r.temperature[1] >= 0)
      PairWater(pass, scan, r.temperature[1], r.conductivity[1], r.salinity[1], -1, water[1], pending[1]);
  }
}

// The first callback supplies the inputs of entry i and tells whether it is pending; the second
// stores the result. Entries that are not pending keep the salinity they have, be it copied from a
// column or flagged.
void CTEOS_10::PendingSalinities(STeos10Water* water, const SPendingSalinity* pending, int count) {
  SalinitiesOf<kBlock>(
      count,
      [&](int i, double* c, double* t68, double* p) {
        *c = pending[i].c;
        *t68 = pending[i].t68;
        *p = water[i].p;
        return pending[i].pending;
      },
      [&](int i, double sp) { water[i].sp = sp; });
}

bool CTEOS_10::ProcessScans(CCnvPass& pass) {
  const int n = pass.Columns();
  const int added = m_record.m_CalcArray.GetSize();
  const int addedAt = pass.AddedColumnsAt();
  // One output row serves every scan. Each field is overwritten before the row is written, so
  // nothing is left over from the scan before.
  std::vector<double> out(static_cast<std::size_t>(pass.OutputColumns()));
  // A pair's water is worked out only when a chosen variable is of it: the
  // second pair's salinity, Absolute Salinity and Conservative Temperature
  // cost as much as the first's.
  bool wanted[2] = {false, false};
  // Pairs are chosen as in the lookup further down: ordinal 1 is the second, anything else the
  // first. The two tests must agree, or a value would be taken from a water that was not worked
  // out.
  for (int k = 0; k < added; ++k) wanted[m_record.m_CalcArray.GetAt(k)->GetOrdinal() == 1 ? 1 : 0] = true;
  // A block of scans is read and its waters' Absolute Salinity and CT
  // worked out together (eight waters' CT at once), then each scan written.
  std::vector<double> scans(static_cast<std::size_t>(kBlock) * static_cast<std::size_t>(n));
  STeos10Water water[2][kBlock];
  SPendingSalinity pending[2][kBlock];
  bool first = true, more = true;
  while (more) {
    // The last block may be short or empty: 700 scans make 43 full blocks and one of 12, while 32
    // scans make two full ones and then a block of none.
    int count = 0;
    while (count < kBlock && (more = pass.ReadScan(&scans[static_cast<std::size_t>(count * n)]))) ++count;
    for (int i = 0; i < count; ++i) {
      STeos10Water* const pairs[2] = {&water[0][i], &water[1][i]};
      SPendingSalinity* const salinities[2] = {&pending[0][i], &pending[1][i]};
      ScanWater(pass, &scans[static_cast<std::size_t>(i * n)], wanted, pairs, salinities);
    }
    // Salinity from conductivity has to be in place before this pair's Absolute Salinity, which is
    // computed from it, and Conservative Temperature in turn needs the Absolute Salinity.
    for (int pair = 0; pair < 2; ++pair) {
      if (!wanted[pair]) continue;
      PendingSalinities(water[pair], pending[pair], count);
      CalcCTD::ComputeAbsoluteSalinityAndCT(water[pair], count);
    }

    for (int i = 0; i < count; ++i) {
      const double* scan = &scans[static_cast<std::size_t>(i * n)];
      // The input's values, the chosen variables at their place, the rest.
      int o = 0;
      // With five data columns, a flag and four chosen variables, addedAt is 5: fields 0 to 4 are
      // copied, 5 to 8 are new and the flag moves to 9.
      for (int c = 0; c < addedAt; ++c) out[static_cast<std::size_t>(o++)] = scan[c];
      for (int k = 0; k < added; ++k) {
        const CCalc* calc = m_record.m_CalcArray.GetAt(k);
        double v = kBadFlag;
        const int ordinal = calc->GetOrdinal();
        if (!CalcCTD::Teos10Value(calc->GetCalcID(), calc->GetUnitID(), water[ordinal == 1 ? 1 : 0][i], &v)) {
          // A variable the derive cannot make fails the file: an output cut
          // after its first scan would pass for a processed file, and in place
          // it would replace the whole input.
          return pass.Fail("Saltprops Error, did not know how to convert",
                           tw::os::CrtFormat(" id = %d", calc->GetCalcID()));
        } else if (ordinal > 1) {
          // There are two pairs of water only. A variable of ordinal 2 or more is a known one but
          // has no sensors behind it, so its field is flagged and the run goes on.
          v = kBadFlag;
        }
        out[static_cast<std::size_t>(o++)] = v;
      }
      for (int c = addedAt; c < n; ++c) out[static_cast<std::size_t>(o++)] = scan[c];
      if (!pass.WriteScan(out.data())) return false;

      if (first) pass.SendPercentOf(pass.InputPosition());
      first = false;
      // A true answer ends the run early and still counts as success. Scans of this block that
      // were read but not yet written are dropped.
      if (pass.AfterScan()) return true;
    }
  }
  return true;
}

}  // namespace teos10a
