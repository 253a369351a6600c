/*
 * Summarises the scans of a converted cast file per water bottle and writes a text table with the
 * mean, the deviation and optionally the extremes. Run drives it in a fixed order: OpenFiles,
 * ReadHeader, which leaves the input at the first scan, CheckColumns, which finds the columns by
 * their variable, and Walk, which gathers scans with AddScan and closes each bottle with
 * WriteBottle. The sums and oxygen signals of the bottle at hand are shared members that
 * ClearBottle empties in between. The output becomes final only when Run commits it.
 */
#include "processing/algorithms/bottletab/Bottletab.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/CnvLines.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/Messages.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/SensorKinds.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "processing/algorithms/derive/DerivedVariables.h"
#include "processing/algorithms/frame/AlgorithmFrame.h"
#include "processing/algorithms/frame/HeaderTime.h"
#include "processing/algorithms/frame/MaximumPressure.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace bottletab {

using CalcCTD::kBadFlag;
using tw::os::CrtFormat;
using TWUtility::CDiagnostics;

namespace {

constexpr const char* kSupportAddress = "Tarnwell support";
constexpr int kMaxOutputColumns = 60;
constexpr int kSensorOxygenVoltage = 38, kSensorType39 = 39, kSensorOxygenCurrent = 36;
// Variables that are never averaged: counts, flags, marks and status words.
constexpr int kNotAveraged[] = {8, 148, 9, 11, 20, 41, 42, 69};

// Compares exactly, so a flag that has been scaled or converted is no longer recognised. Test
// values before doing arithmetic on them.
bool Bad(double v) { return v == kBadFlag; }
bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The next line without its line end, whatever its length; false at the end.
bool ReadLine(FILE* file, std::string* line) {
  // A blank line gives true with an empty string, because its line end was read before being
  // stripped. Only when nothing at all could be read is the result false.
  line->clear();
  char piece[1024];
  while (std::fgets(piece, sizeof piece, file) != nullptr) {
    line->append(piece);
    if (!line->empty() && line->back() == '\n') break;
  }
  if (line->empty()) return false;
  while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
  return true;
}

// The path with its extension (from the last dot of its name) replaced.
std::string WithExtension(const std::string& path, const char* extension) {
  // A dot in a directory name does not count: "data.d/cast1" with ".BL" gives "data.d/cast1.BL",
  // and "data.d/cast1.cnv" gives the same.
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  return base + extension;
}

// The existing file of that name in any case of letters, else the name.
std::string Existing(const std::string& path) {
  const auto found = tw::os::FindFileNoCase(path);
  return found ? *found : path;
}

std::string Capitalized(std::string name) {
  // The cast to unsigned char matters, since toupper is undefined for negative char values.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace

void CBottletab::SSums::Add(double v) {
  // A bad value is never part of a mean: the sums and the count grow together.
  if (Bad(v)) return;
  sum += v;
  squares += v * v;
  ++count;
  minimum = std::min(minimum, v);
  maximum = std::max(maximum, v);
}

double CBottletab::SSums::Mean() const { return count > 0 ? sum / static_cast<double>(count) : kBadFlag; }

// Needs only the running sum, the sum of squares and the count, so no scan has to be kept. Without
// a good value the result is the bad flag, as for the mean.
double CBottletab::SSums::Deviation() const {
  return count > 0 ? SDev(sum, squares, static_cast<int>(count)) : kBadFlag;
}

CBottletab::CBottletab(const SBottletabData& record) : m_record(record) {}

CBottletab::~CBottletab() {
  if (m_input != nullptr) std::fclose(m_input);
  if (m_bottleLog != nullptr) std::fclose(m_bottleLog);
}

// Logs and shows the message, then returns false in every case, so that callers can report and
// leave in one statement.
bool CBottletab::Fail(const char* message, const std::string& subject) {
  CDiagnostics::Log((std::string(message) + subject).c_str(), CDiagnostics::LOG_ERRORS);
  DisplayErrorText(message, subject.c_str());
  return false;
}

// A failed write only sets a flag that stays set. Walk and WriteBottle test it to stop early, and
// Run tests it before committing.
void CBottletab::Write(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), m_output.Get()) != text.size()) m_bWriteFailed = true;
}

bool CBottletab::OpenFiles() {
  const std::string& input = m_record.m_strInputPath;
  m_strConfigurationPath = m_record.m_strConfigurationPath;
  // The configuration is looked for beside the input under the same name: for cast.cnv first
  // cast.XMLCON, then cast.CON if the former does not exist.
  if (m_record.m_bMatchInstrument) {
    const std::string xml = WithExtension(input, ".XMLCON");
    m_strConfigurationPath = tw::os::FindFileNoCase(xml) ? xml : WithExtension(input, ".CON");
  }
  m_input = std::fopen(input.c_str(), "rb");
  if (m_input == nullptr) return Fail("Error, can't open ", input);
  std::fseek(m_input, 0, SEEK_END);
  m_nInputSize = ftello(m_input);
  std::rewind(m_input);

  // The sensor pointers taken from it below are used again in OxygenValue, long after this method
  // has returned, so the holder must outlive the call.
  static CConfigCTD holder;  // as long as the library
  holder.m_nMode = 1;
  if (!holder.SelectConFile(m_strConfigurationPath.c_str()) || holder.GetCTD() == nullptr)
    return Fail("Error, can't open ", m_strConfigurationPath);
  const CCTD* cfg = holder.GetCTD();
  m_nInstrumentType = cfg->GetCTD_ID();
  m_dInterval = cfg->GetScanInterval();
  // Index 0 is the first sensor of a kind and 1 the second. A null pointer stands for a sensor
  // that is absent or of another class, and OxygenValue answers it with the bad flag.
  for (int i = 0; i < 2; ++i) {
    const int voltage = cfg->FindSensor(kSensorOxygenVoltage, i);
    m_oxygenVoltageSensor[i] = voltage >= 0 ? dynamic_cast<const COxTWL_Base*>(cfg->GetSensor(voltage)) : nullptr;
    m_bType39[i] = cfg->FindSensor(kSensorType39, i) >= 0;
    const int current = cfg->FindSensor(kSensorOxygenCurrent, i);
    m_oxygenCurrentSensor[i] =
        current >= 0 ? dynamic_cast<const COxCurrentBeckmanSensor*>(cfg->GetSensor(current)) : nullptr;
  }
  // Opened only after the input and the configuration have proved readable, so a failure in those
  // leaves no output behind.
  if (!m_output.Open(m_record.m_strOutputPath, input, "btl")) return Fail("Error, can't open ", m_record.m_strOutputPath);

  m_strBottleLogPath = Existing(WithExtension(input, ".BL"));
  m_bottleLog = std::fopen(m_strBottleLogPath.c_str(), "rb");
  // The bottle log is optional. Without it FiringTime numbers the bottles itself and works out
  // their times from the scans.
  if (m_bottleLog != nullptr) {
    std::string first;
    ReadLine(m_bottleLog, &first);  // the log's own path
  }
  return true;
}

// Reads the header strictly in order: lines up to the column count, the number of scans, the
// units, one name per column, then the rest up to the end mark. Lines that still hold for the
// summary are copied to the output, while those describing the input's own columns are consumed.
bool CBottletab::ReadHeader() {
  const std::string& input = m_record.m_strInputPath;
  std::string line;
  for (;;) {
    // An empty line also counts as a missing column count, as the header has none before that
    // point.
    if (!ReadLine(m_input, &line) || line.empty()) return Fail("Error, # nquan line missing in header of", input);
    if (StartsWith(line, "# nquan = ")) break;
    Write(line + "\r\n");
  }
  // The prefix "# nquan = " is 10 characters long, so the number starts at offset 10.
  const int columns = std::atoi(line.c_str() + 10);
  long scans = 0;
  if (!ReadLine(m_input, &line) || std::sscanf(line.c_str(), "# nvalues = %ld", &scans) != 1 || scans == 0 ||
      columns < 1)
    return Fail("Error, no data in ", input);
  char word[64] = {};
  if (!ReadLine(m_input, &line)) return Fail("Error, no data in ", input);
  std::sscanf(line.c_str(), "# units = %63s", word);
  // With any other word, or none, the names are looked up as metric.
  const int english = std::strncmp(word, "english", 7) == 0 ? 1 : 0;
  for (int i = 0; i < columns; ++i) {
    if (!ReadLine(m_input, &line)) return Fail("Error, no data in ", input);
    VARIABLE v{};
    // Set before parsing, because the entry is added even when its name cannot be read. Each
    // column thus keeps its index, which must match its place in a scan.
    v.calcID = v.unitID = -1;
    char name[400] = {};
    if (std::sscanf(line.c_str(), "# name %*d = %399s", name) == 1) {
      std::string text = name;
      // For "# name 0 = t090C: Temperature" the scan stops at the blank and yields "t090C:", so
      // the last character is dropped.
      if (!text.empty()) text.pop_back();  // the colon
      // Strictly less, to leave room for the terminating zero that is copied along.
      if (text.size() < sizeof v.name) {
        std::memcpy(v.name, text.c_str(), text.size() + 1);
        if (!GetVariableIDFromName(&v, english)) v.calcID = -1;
      }
    }
    m_variables.push_back(v);
  }
  // The lines of conversion and the steps before: kept, but for the bad flag's.
  bool end = false;
  while (ReadLine(m_input, &line)) {
    if (StartsWith(line, "# scans_marked")) break;
    if (StartsWith(line, "*END*")) {
      end = true;
      break;
    }
    char unit[64];
    double interval = 0.0;
    // An interval in the header replaces the one from the configuration, as the scans in the file
    // may have been averaged since.
    if (std::sscanf(line.c_str(), "# interval = %63s %lf", unit, &interval) == 2) m_dInterval = interval;
    // The offset is the length of the prefix. The flag tells FiringTime whether there is a start
    // to add the elapsed time to.
    if (StartsWith(line, "# start_time =")) m_bStartTime = GetSTime(line.c_str() + 14, &m_startTime) != 0;
    if (StartsWith(line, "# unitize_scans_per_bottle = "))
      m_nScansPerBottle = std::clamp(std::atol(line.c_str() + 29), 0L, static_cast<long>(kMaxScansPerBottle));
    if (!StartsWith(line, "# bad_flag")) Write(line + "\r\n");
  }
  while (!end && ReadLine(m_input, &line)) end = StartsWith(line, "*END*");

  const std::time_t now = tw::os::CurrentTime();
  struct tm local {};
  if (localtime_r(&now, &local) == nullptr) {
    CDiagnostics::LogError("localtime_s failed.", tw::os::SetLastErrorFromErrno(), CDiagnostics::LOG_ERRORS);
    return Fail("ERROR: see log for details.", "");
  }
  Write("# vialtab_date = " + HeaderTimeText(local) + ", 7.23.1\r\n");
  if (m_bottleLog != nullptr)
    Write("# vialtab_in = " + input + " " + m_strConfigurationPath + " " + m_strBottleLogPath + "\r\n");
  else
    Write("# vialtab_in = " + input + " " + m_strConfigurationPath + "\r\n");
  bool tauMatters = false;
  for (int i = 0; i < m_record.m_DerivedArray.GetSize(); ++i) {
    const CCalc* calc = m_record.m_DerivedArray.GetAt(i);
    // The correction is noted only if it can change a result. Units 12 and 68 ask for the slope of
    // the signal itself, which OxygenValue returns before the setting is looked at.
    tauMatters = tauMatters || (calc->GetCalcID() == 55 && calc->GetUnitID() != 68) ||
                 (calc->GetCalcID() == 51 && calc->GetUnitID() != 12);
  }
  if (tauMatters)
    Write(std::string("# vialtab_ox_tau_correction = ") + (m_record.m_bApplyOxygenTauCorrection ? "yes" : "no") + "\r\n");
  return true;
}

bool CBottletab::CheckColumns() {
  // Roles hold column indices, with -1 or another negative value for a column not found. If
  // several columns fit one role, the last one wins.
  SRoles& r = m_roles;
  for (int i = 0; i < static_cast<int>(m_variables.size()); ++i) {
    const VARIABLE& v = m_variables[static_cast<std::size_t>(i)];
    const int id = v.calcID;
    // Ordinal 1 is the secondary sensor; any other ordinal counts as primary.
    const int pair = v.ordinal == 1 ? 1 : 0;
    if (id == 8) r.bottle = i;
    else if (CondCalc(id) && id == 12) r.conductivity[pair] = i;
    else if (TempCalc(id)) r.temperature[pair] = i;
    else if (IsPressure(id)) r.pressure = i;
    else if (id == CalcCTD::kCalcFlag) r.flag = i;
    else if (id == 52) r.oxygenCurrent[pair] = i;
    else if (id == 56) r.oxygenTemperature[pair] = i;
    else if (id == 57) r.oxygenVoltage[pair] = i;
    else if (id == 70) r.salinity = i;
    else if (id == 72) r.scan = i;
  }
  // The selection flags belong to the variables that can be averaged, in order.
  std::size_t entry = 0;
  for (int i = 0; i < static_cast<int>(m_variables.size()); ++i) {
    const int id = m_variables[static_cast<std::size_t>(i)].calcID;
    if (std::find(std::begin(kNotAveraged), std::end(kNotAveraged), id) != std::end(kNotAveraged)) continue;
    // The flags skip the columns that are never averaged: with calcIDs 8, 12 and 9 followed by
    // another averaged variable, entry 0 belongs to column 1 and entry 1 to column 3. Columns
    // beyond the end of the array count as not selected.
    if (entry < m_record.m_SelectArray.size() && m_record.m_SelectArray[entry]) m_selected.push_back(i);
    ++entry;
  }
  const std::string& input = m_record.m_strInputPath;
  // One temperature, a pressure, and either a conductivity or a ready salinity are the least that
  // the bottle's water can be described with.
  if (r.temperature[0] < 0 && r.temperature[1] < 0) return Fail("Error, temperature is not included in ", input);
  if (r.pressure < 0) return Fail("Error, pressure is not included in ", input);
  if (r.conductivity[0] < 0 && r.conductivity[1] < 0 && r.salinity < 0)
    return Fail("Error, cannot compute or find salinity in ", input);
  ReadSerialNumbers();
  // The 2 stands for the position and the date, which precede the variables, so 58 variables fit
  // and 59 are refused.
  const int columns = m_record.m_DerivedArray.GetSize() + static_cast<int>(m_selected.size()) + 2;
  if (columns > kMaxOutputColumns) return Fail("Error, to many output variables", "");
  return true;
}

void CBottletab::ReadSerialNumbers() {
  FILE* file = std::fopen(Existing(WithExtension(m_record.m_strInputPath, ".SN")).c_str(), "rb");
  // A missing file is no error; the table is then laid out without the serial number column.
  if (file == nullptr) return;
  m_bSerialNumbers = true;
  std::string line;
  while (ReadLine(file, &line)) {
    int position = 0;
    int consumed = 0;
    // The count of characters consumed is stored only once the comma has been matched, so zero
    // reveals a line without one. For "3, 1234" the position is 3 and consumed is 2, which leaves
    // " 1234" as the text.
    if (std::sscanf(line.c_str(), " %d,%n", &position, &consumed) < 1 || consumed == 0) continue;
    // Keeps the position within the array written below.
    if (position < 1 || position > kMaxBottles) continue;
    std::string text = line.substr(static_cast<std::size_t>(consumed));
    text.erase(0, text.find_first_not_of(' '));
    m_serialNumbers[position] = text.substr(0, 79);
  }
  std::fclose(file);
}

// Goes back to a scan whose start Walk recorded earlier. As that place has been parsed before, a
// failure here is logged as unexpected.
bool CBottletab::ReadScanAt(long long position) {
  if (::fseeko(m_input, position, SEEK_SET) != 0) {
    CDiagnostics::LogError("fsetpos failed.", tw::os::SetLastErrorFromErrno(), CDiagnostics::LOG_ERRORS);
    return false;
  }
  if (!GetValues(m_scan.data(), m_variables.data(), static_cast<int>(m_variables.size()), 3, m_input)) {
    CDiagnostics::Log((std::string("GetValues - unexpected failure - please contact ") + kSupportAddress).c_str(),
                      CDiagnostics::LOG_ERRORS);
    return false;
  }
  return true;
}

// Reads on from the current place, which the caller passes as an offset as well. False has two
// meanings that Walk tells apart by m_nBadLinePosition: still negative for the end of the file,
// otherwise the offset of the line that is no scan.
bool CBottletab::ReadNextScan(long long position) {
  if (GetValues(m_scan.data(), m_variables.data(), static_cast<int>(m_variables.size()), 3, m_input)) return true;
  if (std::feof(m_input) || std::ferror(m_input)) return false;
  // Not the end: the first line after the blanks there holds no scan.
  std::string line;
  if (::fseeko(m_input, position, SEEK_SET) == 0) {
    for (long long at = position; ReadLine(m_input, &line); at = ftello(m_input)) {
      if (line.find_first_not_of(" \t") == std::string::npos) continue;
      position = at;
      break;
    }
  }
  m_nBadLinePosition = position;
  return false;
}

// Forgets the gathered scans only. The bottle number and the recorded starts must survive, since
// Walk uses them to find the next bottle.
void CBottletab::ClearBottle() {
  for (SSums& sums : m_columnSums) sums.Clear();
  m_pressure.Clear();
  m_salinity.Clear();
  for (int i = 0; i < 2; ++i) {
    m_temperature[i].Clear();
    m_conductivity[i].Clear();
    m_current[i].clear();
    m_currentTemperature[i].clear();
    m_voltage[i].clear();
  }
  m_nBottleScans = 0;
}

void CBottletab::AddScan() {
  const SRoles& r = m_roles;
  // A missing column reads as zero, so the oxygen signals below keep one entry per scan for both
  // pairs even if a column does not exist.
  auto value = [this](int column) { return column >= 0 ? m_scan[static_cast<std::size_t>(column)] : 0.0; };
  // Every column is summed in the unit of the file, before the pressure is converted, so a
  // selected column prints in its own unit.
  for (std::size_t i = 0; i < m_scan.size(); ++i) m_columnSums[i].Add(m_scan[i]);
  double p = value(r.pressure);
  // The bad flag must be ruled out first: divided by the factor it would pass for a real pressure.
  if (!Bad(p) && m_variables[static_cast<std::size_t>(r.pressure)].unitID == 48) p /= CalcCTD::kPsiPerDecibar;
  m_pressure.Add(p);
  for (int i = 0; i < 2; ++i) {
    if (r.temperature[i] >= 0) m_temperature[i].Add(value(r.temperature[i]));
    if (r.conductivity[i] >= 0) m_conductivity[i].Add(value(r.conductivity[i]));
  }
  if (r.salinity >= 0) m_salinity.Add(value(r.salinity));
  // Overwritten by each scan, so it ends as the last one's number. Without a scan column it stays
  // 1, which makes the elapsed time in FiringTime zero.
  m_dLastScanNumber = r.scan >= 0 ? value(r.scan) : 1.0;
  // The oxygen signals of the first scans of the bottle, for its slopes.
  if (m_nBottleScans < kMaxScansPerBottle)
    for (int i = 0; i < 2; ++i) {
      m_current[i].push_back(value(r.oxygenCurrent[i]));
      m_currentTemperature[i].push_back(value(r.oxygenTemperature[i]));
      m_voltage[i].push_back(value(r.oxygenVoltage[i]));
    }
  // Counts every scan taken in, also those with bad values or beyond the limit for the oxygen
  // signals, because Walk compares it with the number of scans wanted per bottle.
  ++m_nBottleScans;
}

// Steps through the scans and closes a bottle when the number changes. If a minimum of scans per
// bottle is set, a short bottle borrows the scans that follow it. With 3 wanted and numbers 1, 1,
// 2, 2, 2, bottle 1 takes the third scan too; at the fourth it is written, and reading goes back
// to the third, the recorded start of bottle 2, which then gets all three of its own.
void CBottletab::Walk() {
  const int n = static_cast<int>(m_variables.size());
  m_scan.assign(static_cast<std::size_t>(n), 0.0);
  m_columnSums.assign(static_cast<std::size_t>(n), SSums{});
  // -1 marks a bottle whose first scan has not been met; real offsets are never negative.
  std::fill(std::begin(m_bottleStart), std::end(m_bottleStart), -1LL);
  m_nBottle = 1;
  ClearBottle();
  const long scansPerBottle = m_nScansPerBottle;
  long scansRead = 0;
  long long position = ftello(m_input);
  if (position < 0) {
    CDiagnostics::LogError("fgetpos failed.", tw::os::SetLastErrorFromErrno(), CDiagnostics::LOG_ERRORS);
    return;
  }
  bool have = ReadNextScan(position);
  for (;;) {
    if (!have) {
      // A line that is no scan ends the walk without writing the pending bottle, as Run abandons
      // the output in that case.
      if (m_nBadLinePosition >= 0) return;
      if (m_nBottleScans > 0 && !WriteBottle()) return;
      ++m_nBottle;
      ClearBottle();
      // The file may end while a bottle was borrowing scans. With 3 wanted and numbers 1, 1, 2,
      // bottle 1 is written with three scans, then bottle 2 is read again from its recorded start
      // and written with one. Without a recorded start there is nothing left.
      if (m_nBottle > kMaxBottles || m_bottleStart[m_nBottle] < 0) return;
      position = m_bottleStart[m_nBottle];
      if (!ReadScanAt(position)) return;
      have = true;
    }
    // Without a bottles-fired column every scan belongs to the bottle at hand.
    const double tag = m_roles.bottle >= 0 ? m_scan[static_cast<std::size_t>(m_roles.bottle)] : m_nBottle;
    // Bottle numbers start at 1 and end with the sampler's largest; the range
    // is checked on the value, whose conversion is defined only within it.
    if (!(tag >= 1.0 && tag < kMaxBottles + 1.0)) {
      // One impossible number costs its scan, not the bottles after it.
      if (m_skippedScans.insert(position).second)
        CDiagnostics::Log(CrtFormat("WARNING: invalid bottle number %g, the scan is skipped.", tag).c_str(),
                          CDiagnostics::LOG_WARNINGS);
      position = ftello(m_input);
      if (position < 0) {
        CDiagnostics::LogError("fgetpos failed.", tw::os::SetLastErrorFromErrno(), CDiagnostics::LOG_ERRORS);
        return;
      }
      have = ReadNextScan(position);
      if (m_record.StopRequested()) return;
      continue;
    }
    // Drops any fraction, so 2.7 counts as 2. The range test above guarantees a valid index for
    // the starts.
    const long number = static_cast<long>(tag);
    if (number != m_nBottle) {
      // Only the first scan of a number sets its start, and later ones leave it alone. Without a
      // minimum no scans are shared, so no start is needed.
      if (scansPerBottle != 0 && m_bottleStart[number] < 0) m_bottleStart[number] = position;
      // While the bottle has too few scans, a scan with another number falls through to AddScan
      // and is counted for this bottle as well.
      if (m_nBottleScans >= scansPerBottle) {
        if (m_nBottleScans > 0 && !WriteBottle()) return;
        ++m_nBottle;
        ClearBottle();
        // The scans the bottle before shared with this one are read again.
        if (m_nBottle <= kMaxBottles && m_bottleStart[m_nBottle] >= 0 && m_bottleStart[m_nBottle] != position) {
          position = m_bottleStart[m_nBottle];
          // After the jump the loop starts over, so that the scan just read gets its own number
          // checked before it is added.
          if (!ReadScanAt(position)) return;
          continue;
        }
      }
    }
    AddScan();
    if (++scansRead % 100 == 0 && m_nInputSize > 0)
      SendProgressPercent(m_record, static_cast<int>(ftello(m_input) * 100 / m_nInputSize));
    if (m_record.StopRequested() || m_bWriteFailed) return;
    // Taken before the next read, so it is the start of that scan: the offset recorded as a
    // bottle's start or reported as a bad line.
    position = ftello(m_input);
    if (position < 0) {
      CDiagnostics::LogError("fgetpos failed.", tw::os::SetLastErrorFromErrno(), CDiagnostics::LOG_ERRORS);
      return;
    }
    have = ReadNextScan(position);
  }
}

// Appends one column, right-aligned in 11 characters to match the titles. If no format is found,
// nothing is appended and the result is false.
bool CBottletab::Format(int calcID, int unitID, double value, std::string* out) const {
  char text[40];
  if (!GetFormatStr(calcID, unitID, value, text, sizeof text)) return false;
  *out += CrtFormat("%11s", text);
  return true;
}

bool CBottletab::WriteTitles() {
  std::string first = m_bSerialNumbers ? "    Bottle     Bottle        Date" : "    Bottle        Date";
  std::string second = m_bSerialNumbers ? "  Position       S/N         Time" : "  Position        Time";
  // Derived variables come first, then the selected columns, the same order in which WriteBottle
  // fills the rows. The second row gets blanks to stay equally wide.
  for (int i = 0; i < m_record.m_DerivedArray.GetSize(); ++i) {
    const CCalc* calc = m_record.m_DerivedArray.GetAt(i);
    VARIABLE v{};
    v.calcID = calc->GetCalcID();
    v.unitID = calc->GetUnitID();
    v.ordinal = calc->GetOrdinal();
    GetVariableNameFromID(&v);
    first += CrtFormat("%11s", Capitalized(v.name).c_str());
    second += std::string(11, ' ');
  }
  for (int column : m_selected) {
    first += CrtFormat("%11s", Capitalized(m_variables[static_cast<std::size_t>(column)].name).c_str());
    second += std::string(11, ' ');
  }
  Write(first + "\r\n" + second + "\r\n");
  return true;
}

// Takes the next usable record from the log, so each call moves it on and must happen exactly once
// per bottle. The position comes from the record rather than from the order of the bottles in the
// file.
void CBottletab::FiringTime(int* position, std::string* date, std::string* time) {
  std::string line;
  while (m_bottleLog != nullptr && ReadLine(m_bottleLog, &line)) {
    if (StartsWith(line, "RESET")) continue;
    line = line.substr(0, 79);
    int order = 0, bottle = 0, day = 0;
    char month[80] = {}, year[80] = {}, clock[80] = {};
    // All six fields are needed. From "1, 3, Jul 05 2012 10:20:30, 100, 135" come position 3, the
    // date "Jul 05 2012" and the clock "10:20:30,", whose comma is removed next.
    if (std::sscanf(line.c_str(), "%d, %d, %79s %d %79s %79s", &order, &bottle, month, &day, year, clock) < 6) continue;
    std::string t = clock;
    if (!t.empty() && t.back() == ',') t.pop_back();
    *position = bottle;
    *date = CrtFormat("%s %02d %s", month, day, year);
    *time = t;
    return;
  }
  // Without a (further) record: the bottles in order, fired at their last scan.
  *position = ++m_nPosition;
  struct tm fired = m_startTime;
  // Scan numbers start at 1, hence the subtraction: scan 241 at 0.5 seconds per scan lies 120
  // seconds after the start.
  if (m_bStartTime) AddTime(&fired, (m_dLastScanNumber - 1.0) * m_dInterval);
  *date = CrtFormat("%s %02d %d", MonthAbbreviation(fired.tm_mon), fired.tm_mday, fired.tm_year + 1900);
  *time = CrtFormat("   %02d:%02d:%02d", fired.tm_hour, fired.tm_min, fired.tm_sec);
}

// Works out the oxygen for every kept scan with its own signal, but with the bottle's mean
// pressure, temperature and salinity, and averages the results. CalcID 51 uses the current sensor,
// otherwise the voltage sensor.
double CBottletab::OxygenValue(const CCalc& calc, double p, double tp, double s) const {
  const int pair = calc.GetOrdinal() == 1 ? 1 : 0;
  const bool current = calc.GetCalcID() == 51;
  const std::vector<double>& signal = current ? m_current[pair] : m_voltage[pair];
  const int count = static_cast<int>(signal.size());
  std::vector<double> times(static_cast<std::size_t>(count));
  // Times count from the bottle's first scan; only their spacing matters for a slope.
  for (int i = 0; i < count; ++i) times[static_cast<std::size_t>(i)] = i * m_dInterval;
  const double k = derive::LinearSlope(times.data(), signal.data(), count);
  const int unit = calc.GetUnitID();
  // These units ask for the slope itself, so neither a sensor nor the bottle's water is needed.
  if ((current && unit == 12) || (!current && unit == 68)) return k;
  if (unit != 40 && unit != 37 && unit != 47 && unit != 61) return 0.0;
  // The empty case must leave here, as the mean below divides by the count.
  if (count == 0 || Bad(p) || Bad(tp) || Bad(s)) return kBadFlag;
  // A slope of zero is passed on to the equations when the tau correction is switched off.
  const double slope = m_record.m_bApplyOxygenTauCorrection ? k : 0.0;
  const bool newer = [&] {
    if (const auto* v = dynamic_cast<const COxTWL_85_Sensor*>(m_oxygenVoltageSensor[pair])) return v->m_bUse2007Equation != 0;
    if (const auto* f = dynamic_cast<const COxTWL_F_Sensor*>(m_oxygenVoltageSensor[pair])) return f->m_bUse2007Equation != 0;
    return false;
  }();
  if (current ? m_oxygenCurrentSensor[pair] == nullptr : m_oxygenVoltageSensor[pair] == nullptr) return kBadFlag;
  const double t90 = CalcCTD::T68ToT90(tp);
  // Each saturation formula gets the temperature on its own scale: OxS the IPTS-68 value, OxSol
  // the converted ITS-90 one.
  const double saturation = current || !newer ? OxS(tp, s) : OxSol(t90, s);
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    double o;
    if (current) {
      o = COxBeckmanCalc::BeckmanOxygen(m_oxygenCurrentSensor[pair], m_bType39[pair] ? 1 : 0, p, tp, signal[at],
                                        m_currentTemperature[pair][at], saturation, slope);
    } else if (newer) {
      o = COxTWL_Calc::Oxygen2007(m_oxygenVoltageSensor[pair], p, t90, signal[at], saturation, slope);
    } else {
      o = COxTWL_Calc::Oxygen(m_oxygenVoltageSensor[pair], p, tp, signal[at], saturation, slope);
    }
    // A single bad scan makes the whole bottle's oxygen bad instead of being left out of the mean.
    if (Bad(o) || Bad(signal[at])) return kBadFlag;
    // Unit 47 is percent saturation: 3 at a saturation of 6 adds 50. The remaining units are
    // converted once, from the mean.
    sum += unit == 47 ? 100.0 * o / saturation : o;
  }
  const double mean = sum / count;
  if (unit == 37) return mean * CalcCTD::kOxygenMgPerMl;
  if (unit == 61) return CalcCTD::OxygenMlToUmolKg(mean, CalcCTD::SigmaTheta(s, tp, p));
  return mean;
}

double CBottletab::DerivedValue(const CCalc& calc, double p, double t1, double t2, double c1, double c2, double s,
                                double tp) const {
  const int id = calc.GetCalcID();
  if (id == 51 || id == 55) return OxygenValue(calc, p, tp, s);
  // The other variables of the bottle's water as the derive library computes them for a scan.
  derive::SColumns columns;
  // These are indices into the small array of four means below, not columns of the file.
  columns.temperature[0] = m_roles.temperature[0] >= 0 ? 0 : -1;
  columns.temperature[1] = m_roles.temperature[1] >= 0 ? 1 : -1;
  columns.conductivity[0] = m_roles.conductivity[0] >= 0 ? 2 : -1;
  columns.conductivity[1] = m_roles.conductivity[1] >= 0 ? 3 : -1;
  const double values[4] = {t1, t2, c1, c2};
  derive::CDerivedVariables variables;
  variables.Reset(columns, derive::SSensors{}, m_nInstrumentType);
  derive::SScanWater w;
  w.values = values;
  // The primary sensor stands for the bottle's water, and the secondary steps in only when there
  // is no primary column.
  w.T = m_roles.temperature[0] >= 0 ? t1 : t2;
  w.C = m_roles.conductivity[0] >= 0 ? c1 : c2;
  w.P = p;
  w.S = s;
  w.T2 = t2;
  w.C2 = c2;
  switch (id) {
    case 15: case 62: case 70: case 74: case 79: case 108: case 54: case 127: {
      bool known = true;
      return variables.Value(w, id, calc.GetOrdinal(), calc.GetUnitID(), &known);
    }
    default:
      return kBadFlag;
  }
}

bool CBottletab::WriteBottle() {
  // The titles wait for the first bottle, when the header lines are complete, and are written
  // once.
  if (!m_bTitlesWritten) {
    WriteTitles();
    m_bTitlesWritten = true;
  }
  const SRoles& r = m_roles;
  // The bottle's water: temperatures on IPTS-68, conductivities in S/m.
  auto converted = [this](const SSums& sums, int column, int (*convert)(int, double*)) {
    if (column < 0) return 0.0;
    double v = sums.Mean();
    convert(m_variables[static_cast<std::size_t>(column)].unitID, &v);
    return v;
  };
  const double p = m_pressure.Mean();
  const double t1 = converted(m_temperature[0], r.temperature[0], GetTempM);
  const double t2 = converted(m_temperature[1], r.temperature[1], GetTempM);
  const double c1 = converted(m_conductivity[0], r.conductivity[0], GetCondSM);
  const double c2 = converted(m_conductivity[1], r.conductivity[1], GetCondSM);
  // The same choice of pair as for the conductivity below, each made on its own columns.
  const double tp = r.temperature[0] >= 0 ? t1 : t2;
  double s = m_salinity.Mean();
  // Salinity computed from the mean conductivity, temperature and pressure takes precedence over a
  // salinity column, whose mean serves only when there is no conductivity.
  if (r.conductivity[0] >= 0 || r.conductivity[1] >= 0) {
    const double c = r.conductivity[0] >= 0 ? c1 : c2;
    s = Bad(c) || Bad(tp) || Bad(p) ? kBadFlag : Salinity(c, tp, p);
  }

  int position = 0;
  std::string date, time;
  FiringTime(&position, &date, &time);
  // The position may come from the log, so it is checked before it is used as an index; outside
  // the range the serial number stays blank.
  const std::string serial = position >= 1 && position <= kMaxBottles ? m_serialNumbers[position] : "";
  std::string mean = m_bSerialNumbers ? CrtFormat("%7d   %11s %s", position, serial.c_str(), date.c_str())
                                      : CrtFormat("%7d    %s", position, date.c_str());
  std::string deviation = m_bSerialNumbers ? CrtFormat("                      %11s", time.c_str())
                                           : CrtFormat("           %11s", time.c_str());
  // Derived values have no extremes, so these rows start blank up to the first selected column.
  // With three derived variables and no serial numbers that is 11 * 5 = 55 characters.
  const std::string lead(static_cast<std::size_t>(11 * (m_record.m_DerivedArray.GetSize() + 2 + (m_bSerialNumbers ? 1 : 0))), ' ');
  std::string minimum = lead, maximum = lead;
  bool ok = true;
  for (int i = 0; i < m_record.m_DerivedArray.GetSize(); ++i) {
    const CCalc* calc = m_record.m_DerivedArray.GetAt(i);
    // Format stands before the test of ok, so the remaining columns are still filled in after one
    // has failed.
    ok = Format(calc->GetCalcID(), calc->GetUnitID(), DerivedValue(*calc, p, t1, t2, c1, c2, s, tp), &mean) && ok;
    deviation += std::string(11, ' ');
  }
  for (int column : m_selected) {
    const VARIABLE& v = m_variables[static_cast<std::size_t>(column)];
    const SSums& sums = m_columnSums[static_cast<std::size_t>(column)];
    ok = Format(v.calcID, v.unitID, sums.Mean(), &mean) && ok;
    ok = Format(v.calcID, v.unitID, sums.Deviation(), &deviation) && ok;
    // Without a good value the starting extremes of the sums would be printed, so the bad flag
    // takes their place.
    ok = Format(v.calcID, v.unitID, sums.count > 0 ? sums.minimum : kBadFlag, &minimum) && ok;
    ok = Format(v.calcID, v.unitID, sums.count > 0 ? sums.maximum : kBadFlag, &maximum) && ok;
  }
  Write(mean + " (avg)\r\n" + deviation + " (sdev)\r\n");
  if (m_record.m_bOutputMinMax) Write(minimum + " (min)\r\n" + maximum + " (max)\r\n");
  return ok && !m_bWriteFailed;
}

// Returns 1 once the summary is committed and 0 for every failure, each of which has been reported
// by then.
int CBottletab::Run() {
  AssignMsgWnd(m_record.m_hProgressWnd);
  SendProgressRange(m_record);
  // A static member of the calculation class, so the setting applies to all of its users and has
  // to be made before any oxygen is computed.
  COxTWL_Calc::m_bDoOxygenTauCorrection = m_record.m_bApplyOxygenTauCorrection;
  if (!OpenFiles() || !ReadHeader() || !CheckColumns()) {
    // No summary is left with its header only.
    if (m_output.IsOpen()) m_output.Delete();
    return 0;
  }
  Walk();
  // A line that is no scan would else end the bottles as if the file ended there.
  if (m_nBadLinePosition >= 0) {
    m_output.Abandon();
    // Turns the byte offset kept by ReadNextScan into a line number the user can look up.
    Fail(CrtFormat("Error, no scan in line %ld of ", LineNumberAt(m_record.m_strInputPath.c_str(), m_nBadLinePosition)).c_str(),
         m_record.m_strInputPath);
    return 0;
  }
  if (!m_skippedScans.empty()) {
    const std::string text =
        CrtFormat("Warning, %d scans with an invalid bottle number were skipped in ", static_cast<int>(m_skippedScans.size()));
    DisplayWarningText(text.c_str(), m_record.m_strInputPath.c_str());
  }
  // Commit is not even tried after a failed write, so an incomplete summary never becomes the
  // output.
  if (m_bWriteFailed || !m_output.Commit()) {
    m_output.Abandon();
    Fail("Error, can't write ", m_record.m_strOutputPath);
    return 0;
  }
  return 1;
}

}  // namespace bottletab
