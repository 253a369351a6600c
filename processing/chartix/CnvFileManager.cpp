/*
 * Reads a converted data file in two stages: the text header becomes a list of columns, and later
 * the scans fill those columns that have a buffer. The calls go in the order Open, ReadHeader,
 * AllocateColumn for each column to plot, then ReadScans with the options set before it. Columns
 * are known by index, the named ones first in header order, then those added here for scan count,
 * elapsed time and derived salinity and density. ReadHeader and ReadScans show a message box and
 * return 0 on failure.
 */
#include "processing/chartix/CnvFileManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/CnvLines.h"
#include "platform/calc/VariableTable.h"
#include "platform/mfc/Exception.h"
#include "platform/os/Files.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"
#include "processing/chartix/CnvScanSource.h"
#include "processing/chartix/DerivedSeawater.h"

namespace {

constexpr const char* kHeaderCaption = "Converted File Error";
constexpr const char* kProcessCaption = "Process Error";
// A header line, its carriage return included, fits in 511 characters.
constexpr std::size_t kHeaderLineLimit = 511;
// A value this close to the bad flag is the bad flag: writers round it.
constexpr double kBadFlagTolerance = 5e-35;

// Each list is in order of preference, not of place in the file: if a file holds both 65 and 64 as
// pressures, 64 is taken even when its column comes later.
constexpr int kPressureIDs[] = {64, 65, 67, 95};
constexpr int kTemperatureIDs[] = {115, 81, 116, 97};
constexpr int kConductivityIDs[] = {12, 176, 120};
constexpr int kScanCountID = 72;
constexpr int kElapsedTimeID = 84;
constexpr int kSalinityID = 70;
constexpr int kDensityID = 15;
constexpr int kSigmaThetaUnit = 53;
// The order goes with a divisor that starts at 1 and grows by 60 each step (1, 60, 3600), both in
// ParseInterval and in FillAddedColumns. Another order would put the wrong numbers under a unit.
constexpr int kElapsedUnits[] = {52, 39, 22};  // seconds, minutes, hours

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Skips the two characters "# " before the key and compares only the beginning, so whatever
// follows the key is left to the caller.
bool KeyIs(const std::string& line, const char* key) {
  return line.size() > 2 && line.compare(2, std::strlen(key), key) == 0;
}

// The text of a line from a position on; empty when the line is shorter.
std::string From(const std::string& line, std::size_t position) {
  return position < line.size() ? line.substr(position) : std::string();
}

// A whole number at the start of the text (after blanks), as "%d" reads it,
// refused when it does not fit an int.
bool ReadInt(const std::string& text, int* value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old ERANGE would make a good number
  // look too large.
  errno = 0;
  const long number = std::strtol(begin, &end, 10);
  if (end == begin || errno == ERANGE || number > INT32_MAX || number < INT32_MIN) return false;
  *value = static_cast<int>(number);
  return true;
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes the number from SetDuplicateOrdinals, where 0 means that the column has no equal and its
// name needs no suffix.
std::string OrdinalSuffix(int ordinal) {
  switch (ordinal) {
    case 0: return {};
    case 1: return ", 1st";
    case 2: return ", 2nd";
    case 3: return ", 3rd";
    default: return ", " + std::to_string(ordinal) + "th";
  }
}

// The flag may be set from another thread while scans are read, hence the atomic load. No order
// with other memory is needed, because the flag is only a request to stop. A null pointer means
// that nobody can stop the reading.
int LoadStopFlag(const int* flag) { return flag != nullptr ? __atomic_load_n(flag, __ATOMIC_RELAXED) : 0; }

}  // namespace

// One column: its variable, ranges and (while a plot needs it) its values.
struct CCnvFileManager::Column {
  // The column owns its calculation object; GetCalc hands out a plain pointer that is good only
  // until the columns are cleared.
  std::unique_ptr<CCalc> calc;
  double spanMinimum = 0.0;
  double spanMaximum = 0.0;
  double dataMinimum = 0.0;
  double dataMaximum = 0.0;
  // Says which of the two vectors is in use. Store, Value and HasBuffer go by it, so it may change
  // only while both vectors are empty, as AllocateColumn sees to.
  int storageKind = kStorageFloats;
  std::vector<float> floats;
  std::vector<double> doubles;
  int duplicateOrdinal = 0;
  // Set only for salinity and density computed here. The added scan count and time columns keep 0,
  // which is how IsDerived tells them apart.
  int derived = 0;
  bool rangeStarted = false;

  bool HasBuffer() const { return storageKind == kStorageFloats ? !floats.empty() : !doubles.empty(); }
  std::size_t Capacity() const { return storageKind == kStorageFloats ? floats.size() : doubles.size(); }
  // The position is not checked here: the caller keeps it below Capacity.
  void Store(std::size_t position, double value) {
    if (storageKind == kStorageFloats)
      floats[position] = static_cast<float>(value);
    else
      doubles[position] = value;
  }
  double Value(std::size_t position) const {
    return storageKind == kStorageFloats ? static_cast<double>(floats[position]) : doubles[position];
  }
  // The first value sets both ends, so the initial 0.0 never becomes part of the range: 30, 35 and
  // 28 give 28 to 35, not 0 to 35.
  void Widen(double value) {
    if (!rangeStarted) {
      dataMinimum = dataMaximum = value;
      rangeStarted = true;
      return;
    }
    if (value < dataMinimum) dataMinimum = value;
    if (value > dataMaximum) dataMaximum = value;
  }
};

// A temperature and conductivity pair that, with the pressure, gives a
// derived salinity and sigma-theta.
struct CCnvFileManager::SensorPair {
  // All of these are column indexes, with -1 for none. They stay valid because columns are only
  // appended, and Reset clears the pairs together with the columns.
  int temperatureColumn = -1;
  int conductivityColumn = -1;
  int temperatureUnit = -1;
  int conductivityUnit = -1;
  int salinityColumn = -1;
  int densityColumn = -1;
  // Set anew by each ReadScans: true when the salinity or the density column has a buffer.
  bool computed = false;
  double salinityMinimum = 0.0, salinityMaximum = 0.0;
  double densityMinimum = 0.0, densityMaximum = 0.0;
  bool salinitySeen = false, densitySeen = false;
};

// Constructor and destructor are defined here because Column and SensorPair are complete types
// only in this file, and deleting the columns needs the complete type.
CCnvFileManager::CCnvFileManager() = default;
CCnvFileManager::~CCnvFileManager() = default;

// AllocateColumn does not ask this itself; its caller chooses the storage through the floats
// argument.
bool CCnvFileManager::KeptAsDoubles(int calcID) {
  return calcID == 85 || calcID == 98 || calcID == 117 || calcID == 125 || calcID == 126;
}

// Opens the file only to see that it can be read, then closes it; ReadHeader and ReadScans open it
// again by path. The path and the columns of the file before stay untouched when this fails.
int CCnvFileManager::Open(const std::string& path, int showError) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (showError) {
      const std::string text = path + " could not be opened.";
      ::MessageBox(nullptr, text.c_str(), kHeaderCaption, MB_OK | MB_ICONWARNING);
    }
    return 0;
  }
  std::fclose(file);
  m_strPath = path;
  Reset(1);
  return 1;
}

// The file name and a full stop are put after the message, so a message has to end with a word
// such as "in" or "of" and a blank.
void CCnvFileManager::ShowError(const std::string& message, const char* caption) const {
  const std::string text = message + tw::os::FileNameOfPath(m_strPath) + ".";
  ::MessageBox(nullptr, text.c_str(), caption, MB_OK | MB_ICONWARNING);
}

void CCnvFileManager::Reset(int force) {
  // Without force, a manager that has no columns is left as it is.
  if (m_columns.empty() && !force) return;
  m_columns.clear();
  m_pairs.clear();
  m_nNamedColumns = 0;
  m_bRangesFromData = 0;
  m_nScansRead = 0;
  m_nPressureColumn = -1;
  m_nAddedScanColumn = -1;
  m_nFirstTimeColumn = -1;
}

// The pointer is kept, not the value, so the flag has to outlive the reading. Without a target
// window no progress is sent and the flag is not looked at.
void CCnvFileManager::SetProgressTarget(HWND target, const int* stopFlag) {
  m_progressTarget = target;
  m_pStopFlag = stopFlag;
}

void CCnvFileManager::SetReadOptions(int one, int zero, int scansToProcess, int skipAtStart, int skipBetweenPoints,
                                     int plotBadScans) {
  // ReadScans picks the options by position: 2 is the scans to process, 3 the skip at start, 4 the
  // skip between points and 5 the plotting of bad scans. Values are stored as given and negative
  // counts are raised to 0 there.
  const int options[6] = {one, zero, scansToProcess, skipAtStart, skipBetweenPoints, plotBadScans};
  std::copy(std::begin(options), std::end(options), m_readOptions);
}

// ---------------------------------------------------------------------------
// Header

int CCnvFileManager::ReadHeader() {
  Reset(1);
  m_bScanCountPresent = 0;
  m_bTimePresent = 0;
  // Stands for "no file type yet". An entry whose type letter is neither 'a' nor 'b' leaves it in
  // place and ends in the same error as a header without the entry.
  m_nFileType = -99;
  m_nValues = 0;
  m_dInterval = 0.0;
  m_startTime = {};
  m_unitsCode = kUnitsUnseen;
  m_nSpans = 0;
  m_bIntervalSeen = m_bStartTimeSeen = m_bBadFlagSeen = false;
  m_nPressureUnit = -1;

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // Binary mode keeps the carriage returns and makes the count of characters equal to the byte
  // offset at which the scans begin.
  std::unique_ptr<std::FILE, Closer> file(std::fopen(m_strPath.c_str(), "rb"));
  std::string error;
  bool ended = false;
  int64_t position = 0;
  if (!file) error = "Unexpected end of file";
  while (error.empty() && !ended) {
    // A line ends at a line feed that follows a carriage return; the
    // carriage return stays in the line, so a file of bare line feeds never
    // ends its first line.
    std::string line;
    bool complete = false;
    int c;
    while ((c = std::getc(file.get())) != EOF) {
      ++position;
      // Tested before the length limit, so a line of 511 characters with its carriage return still
      // ends properly at the line feed.
      if (c == '\n' && !line.empty() && line.back() == '\r') {
        complete = true;
        break;
      }
      if (line.size() >= kHeaderLineLimit) {
        error = "Header line length exceeds buffer length";
        break;
      }
      line.push_back(static_cast<char>(c));
    }
    if (!error.empty()) break;
    if (!complete) {
      error = "Unexpected end of file";
      break;
    }
    // A complete line holds at least its carriage return, so the first character can be read
    // without a test for an empty line.
    if (line[0] == '*') {
      if (line.compare(0, 5, "*END*") != 0) continue;
      // This one test stands for the whole header: the file type is accepted only after the bad
      // flag, that only after the start time, and so on back through interval, spans, names and
      // units to nvalues.
      if (m_nFileType == -99) {
        error = "Header entry 'file_type' not found";
        break;
      }
      // The position is just past the line feed of the *END* line, where the first scan starts.
      m_nDataOffset = position;
      ended = true;
      break;
    }
    if (line[0] != '#' && line[0] != ' ' && line[0] != '\r') {
      error = "Required header *END* line not found";
      break;
    }
    ParseHeaderLine(line, error);
  }
  file.reset();
  // Drops the columns built so far, so that a failed header leaves no half-filled list behind.
  if (!error.empty()) {
    Reset(1);
    ShowError(error + " in ", kHeaderCaption);
    return 0;
  }
  // The order counts: the derived columns need the named ones complete, and the record capacity
  // needs the number of named columns, the file type and the data offset.
  AddDerivedColumns();
  SetDuplicateOrdinals();
  BoundRecordCapacity();
  return 1;
}

// What each header entry needs to have been seen before it.
bool CCnvFileManager::ParseHeaderLine(const std::string& line, std::string& error) {
  // These values are taken before the line is handled and show which entries came earlier. A key
  // not tested below is accepted and ignored. The caller looks at the error text rather than at
  // the return value.
  const bool nvaluesSeen = m_nValues > 0;
  const bool unitsSeen = m_unitsCode != kUnitsUnseen;
  const int names = static_cast<int>(m_columns.size());
  if (KeyIs(line, "nvalues")) {
    int count = 0;
    if (!ReadInt(From(line, 12), &count)) {
      error = "Header entry 'nvalues' could not be read";
      return false;
    }
    // A count below 1 would size the columns: there is nothing to plot.
    if (count < 1) {
      error = "Scan data is missing from file";
      return false;
    }
    m_nValues = count;
    return true;
  }
  if (KeyIs(line, "units")) {
    if (!nvaluesSeen) {
      error = "Header entry 'nvalues' not found";
      return false;
    }
    const char code = line.size() > 10 ? line[10] : '\0';
    // Only code 1 makes a difference later, when ParseName looks up a variable.
    m_unitsCode = code == 'e' ? 1 : code == 'm' ? 0 : -2;
    return true;
  }
  if (KeyIs(line, "name")) {
    if (!unitsSeen) {
      error = "Header entry 'units' not found";
      return false;
    }
    return ParseName(line);
  }
  if (KeyIs(line, "span")) {
    if (names == 0) {
      error = "The 'name' header entries were not found";
      return false;
    }
    return ParseSpan(line, error);
  }
  if (KeyIs(line, "interval")) {
    if (names == 0) {
      error = "The 'name' header entries were not found";
      return false;
    }
    if (m_nSpans != names) {
      error = "The number of 'name' entries does not equal the number of 'span' entries";
      return false;
    }
    return ParseInterval(line, error);
  }
  if (KeyIs(line, "start_time")) {
    if (!m_bIntervalSeen) {
      error = "Header entry 'interval' not found";
      return false;
    }
    return ParseStartTime(line, error);
  }
  if (KeyIs(line, "bad_flag")) {
    if (!m_bStartTimeSeen) {
      error = "Header entry 'start_time' not found";
      return false;
    }
    float flag = 0.0f;
    if (std::sscanf(From(line, 13).c_str(), "%f", &flag) != 1) {
      error = "Header entry 'bad_flag' could not be read";
      return false;
    }
    m_fBadFlag = flag;
    m_bBadFlagSeen = true;
    return true;
  }
  if (KeyIs(line, "file_type")) {
    if (!m_bBadFlagSeen) {
      error = "Header entry 'bad_flag' not found";
      return false;
    }
    const char type = line.size() > 14 ? line[14] : '\0';
    if (type == 'a') m_nFileType = CalcCTD::kFormatAscii;
    if (type == 'b') m_nFileType = CalcCTD::kFormatBinary;
    return true;
  }
  return true;
}

// Turns an entry of the form "# name 0 = short: long" into a column. The short name decides the
// variable, and the long name is kept only for user defined and user polynomial variables. The
// number in the entry is not read: the order of the lines gives the index. A name that is not
// understood adds no column and raises no error here, but its span is still counted, so
// ParseHeaderLine refuses the header at the interval entry: five names with one unknown give 4
// columns against 5 spans.
bool CCnvFileManager::ParseName(const std::string& line) {
  const std::size_t equals = line.find("= ", 6);
  if (equals == std::string::npos) return true;
  const std::size_t colon = line.find(':', equals + 2);
  if (colon == std::string::npos) return true;
  const std::string shortName = Trimmed(line.substr(equals + 2, colon - equals - 2));
  const std::string longName = Trimmed(line.substr(colon + 1));
  // A name the calculation library cannot hold is a variable it does not know.
  VARIABLE variable = {};
  if (shortName.empty() || shortName.size() > sizeof(variable.name) - 1) return true;
  std::memcpy(variable.name, shortName.c_str(), shortName.size() + 1);
  // The lookup must replace this value; a negative ID afterwards means that the name is not known.
  variable.calcID = -1;
  if (!GetVariableIDFromName(&variable, m_unitsCode == 1) || variable.calcID < 0) return true;
  CCalc* calc = CreateCalcObject(variable.calcID);
  if (calc == nullptr) return true;
  calc->SetUnitID(variable.unitID);
  calc->SetOrdinal(variable.ordinal);
  if (variable.calcID == kScanCountID) m_bScanCountPresent = 1;
  if (variable.calcID == kElapsedTimeID) m_bTimePresent = 1;
  if (auto* user = dynamic_cast<CUserDefinedCalc*>(calc)) user->SetUserName(longName);
  if (auto* polynomial = dynamic_cast<CUserPolynomialCalc*>(calc)) polynomial->SetSensorName(longName);
  AppendColumn(calc, 0.0, 0.0);
  return true;
}

bool CCnvFileManager::ParseSpan(const std::string& line, std::string& error) {
  // Spans are matched to columns by the order of their lines; the number written in the entry is
  // not read.
  const int span = m_nSpans;
  if (span == 0) m_nNamedColumns = static_cast<int>(m_columns.size());
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) {
    error = "Header entry 'span " + std::to_string(span) + "' missing '='";
    return false;
  }
  double minimum = 0.0, maximum = 0.0;
  char comma[64];
  // The comma is read as a word of its own, so a blank has to follow it: "0.5, 20.0" gives three
  // items.
  if (std::sscanf(line.c_str() + equals + 1, "%lf %63s %lf", &minimum, comma, &maximum) != 3) {
    error = "Header entry 'span " + std::to_string(span) + "' could not be read";
    return false;
  }
  // Spans beyond the named columns are only counted: the count check at the
  // interval entry refuses the header.
  if (span < static_cast<int>(m_columns.size())) {
    m_columns[static_cast<std::size_t>(span)]->spanMinimum = minimum;
    m_columns[static_cast<std::size_t>(span)]->spanMaximum = maximum;
  }
  ++m_nSpans;
  return true;
}

bool CCnvFileManager::ParseInterval(const std::string& line, std::string& error) {
  // From here on the number of named columns is fixed. Everything appended later is not in the
  // file's records, and the searches for inputs stop at this number.
  m_nNamedColumns = static_cast<int>(m_columns.size());
  // A file without a scan count gets one, running from 1 to the number of scans.
  if (!m_bScanCountPresent && m_nAddedScanColumn < 0) {
    m_nAddedScanColumn = GetColumnCount();
    AppendColumn(CreateCalcObject(kScanCountID), 1.0, static_cast<double>(m_nValues));
  }
  m_bIntervalSeen = true;
  const std::string text = From(line, 13);
  const std::size_t colon = text.find(':');
  std::string number = text;
  if (colon != std::string::npos) {
    // With another unit than seconds the entry is accepted but gives no interval, so no time
    // columns are added. Text without a colon is read as the number itself.
    if (Trimmed(text.substr(0, colon)) != "seconds") {
      m_dInterval = 0.0;
      return true;
    }
    number = text.substr(colon + 1);
  }
  double interval = 0.0;
  if (std::sscanf(number.c_str(), "%lf", &interval) != 1) {
    error = "Header entry 'interval = seconds:' could not be read";
    return false;
  }
  m_dInterval = interval;
  // Adds elapsed time in seconds, minutes and hours when the file has none. For 7200 scans at 0.5
  // seconds the upper span ends are 3600, 60 and 1. FillAddedColumns finds the three by counting
  // on from the first index, so they must stay side by side.
  if (interval > 0.0 && !m_bTimePresent && m_nFirstTimeColumn < 0) {
    m_nFirstTimeColumn = GetColumnCount();
    double divisor = 1.0;
    for (int unit : kElapsedUnits) {
      CCalc* time = CreateCalcObject(kElapsedTimeID);
      time->SetUnitID(unit);
      AppendColumn(time, 0.0, m_nValues * interval / divisor);
      divisor *= 60.0;
    }
  }
  return true;
}

// Reads "# start_time = Jan 05 2001 12:30:45" by fixed positions: the month at 15 and the rest
// from 19. The first two colons become blanks so that five plain numbers remain, here 5, 2001, 12,
// 30 and 45.
bool CCnvFileManager::ParseStartTime(const std::string& line, std::string& error) {
  const std::string month = line.size() >= 18 ? line.substr(15, 3) : std::string();
  int monthNumber = 12;  // no month: the calendar conversion decides
  for (int i = 0; i < 12; ++i)
    if (month == kMonths[i]) monthNumber = i;
  std::string fields = line.size() > 19 ? line.substr(19, 22) : std::string();
  for (int colons = 0, i = 0; i < static_cast<int>(fields.size()) && colons < 2; ++i)
    if (fields[static_cast<std::size_t>(i)] == ':') {
      fields[static_cast<std::size_t>(i)] = ' ';
      ++colons;
    }
  int day, year, hour, minute, second;
  if (std::sscanf(fields.c_str(), "%d %d %d %d %d", &day, &year, &hour, &minute, &second) != 5) {
    error = "Header entry 'start_time' could not be read";
    return false;
  }
  struct tm time = {};
  time.tm_mon = monthNumber;
  time.tm_mday = day;
  // A full year is turned into years since 1900, as struct tm counts them: 2001 becomes 101. A
  // smaller number is taken to be in that form already.
  time.tm_year = year > 1900 ? year - 1900 : year;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  // timegm rewrites the fields it is given, so the check runs on a copy.
  struct tm normalised = time;
  if (timegm(&normalised) == static_cast<time_t>(-1)) {
    error = "Header entry 'start_time' is invalid";
    return false;
  }
  m_startTime = time;  // as read: the plot shows the file's own fields
  m_bStartTimeSeen = true;
  return true;
}

// Takes ownership of the calculation object. Since columns are appended only, earlier indexes keep
// their meaning.
void CCnvFileManager::AppendColumn(CCalc* calc, double spanMinimum, double spanMaximum) {
  auto column = std::make_unique<Column>();
  column->calc.reset(calc);
  column->spanMinimum = spanMinimum;
  column->spanMaximum = spanMaximum;
  m_columns.push_back(std::move(column));
}

// Adds a salinity and a density column for each sensor pair, 0 and 1, that has both temperature
// and conductivity; without a pressure there are none. The searches are limited to the named
// columns, so an added column can never become an input.
void CCnvFileManager::AddDerivedColumns() {
  const int named = m_nNamedColumns;
  m_nPressureColumn = FindPressure(named);
  if (m_nPressureColumn < 0) return;
  m_nPressureUnit = GetCalc(m_nPressureColumn)->GetUnitID();
  for (int k = 0; k < 2; ++k) {
    SensorPair pair;
    pair.temperatureColumn = FindTemperature(k, named);
    if (pair.temperatureColumn < 0) continue;
    pair.conductivityColumn = FindConductivity(k, named);
    if (pair.conductivityColumn < 0) continue;
    pair.temperatureUnit = GetCalc(pair.temperatureColumn)->GetUnitID();
    pair.conductivityUnit = GetCalc(pair.conductivityColumn)->GetUnitID();
    pair.salinityColumn = GetColumnCount();
    CCalc* salinity = CreateCalcObject(kSalinityID);
    // The ordinal of the pair goes into the new columns, so FindColumn can tell the results of the
    // two pairs apart.
    salinity->SetOrdinal(k);
    AppendColumn(salinity, 0.0, 0.0);
    pair.densityColumn = GetColumnCount();
    CCalc* density = CreateCalcObject(kDensityID);
    density->SetUnitID(kSigmaThetaUnit);
    density->SetOrdinal(k);
    AppendColumn(density, 0.0, 0.0);
    m_columns[static_cast<std::size_t>(pair.salinityColumn)]->derived = 1;
    m_columns[static_cast<std::size_t>(pair.densityColumn)]->derived = 1;
    m_pairs.push_back(pair);
  }
}

// Numbers equal named columns in file order: three equal ones get 1, 2 and 3, and a column without
// an equal gets 0. Together with the variable, unit and ordinal this lets FindColumn pick out one
// of several equal columns.
void CCnvFileManager::SetDuplicateOrdinals() {
  const int named = m_nNamedColumns;
  for (int i = 0; i < named; ++i) {
    int earlier = 0;
    bool repeated = false;
    for (int j = 0; j < named; ++j) {
      if (j == i || !CalcObjectsEqual(At(i).calc.get(), At(j).calc.get())) continue;
      repeated = true;
      if (j < i) ++earlier;
    }
    At(i).duplicateOrdinal = repeated ? earlier + 1 : 0;
  }
}

void CCnvFileManager::BoundRecordCapacity() {
  // The data part bounds every buffer: a header that claims more scans than
  // the file can hold sizes nothing beyond it.
  const int named = m_nNamedColumns;
  std::error_code ec;
  const auto size = std::filesystem::file_size(m_strPath, ec);
  const int64_t bytes = ec ? 0 : static_cast<int64_t>(size) - m_nDataOffset;
  // A binary value takes 4 bytes, and a text value at least 2, a character and a separator.
  const int64_t smallestRecord = named > 0 ? (m_nFileType == CalcCTD::kFormatBinary ? 4 : 2) * int64_t{named} : 1;
  // With 10 named columns in a binary file and 40000 bytes of data, a record takes 40 bytes and
  // the limit is 1001, even if the header claims a million scans. An unknown file size counts as 0
  // bytes, and the limit is then 1.
  const int64_t fits = std::max<int64_t>(1, bytes / smallestRecord + 1);
  m_nRecordCapacity = static_cast<int>(std::min<int64_t>(m_nValues, fits));
}

// ---------------------------------------------------------------------------
// Columns

CCnvFileManager::Column& CCnvFileManager::At(int index) const {
  // The other methods reach a column from outside through here, so a wrong index raises an
  // exception instead of reading beyond the list.
  if (index < 0 || index >= GetColumnCount()) AfxThrowInvalidArgException();
  return *m_columns[static_cast<std::size_t>(index)];
}

CCalc* CCnvFileManager::GetCalc(int index) const { return At(index).calc.get(); }

int CCnvFileManager::IsDerived(int index) const {
  // The bounds are tested before At is called, so an index outside the list gives 0 and no
  // exception.
  return index >= m_nNamedColumns && index < GetColumnCount() && At(index).derived ? 1 : 0;
}

int CCnvFileManager::GetDuplicateOrdinal(int index) const { return At(index).duplicateOrdinal; }

std::string CCnvFileManager::GetVariableName(int index) const {
  const Column& column = At(index);
  std::string name = IsDerived(index) ? "Derived " : "";
  name += column.calc->FullName();
  return name + OrdinalSuffix(column.duplicateOrdinal);
}

// All five properties have to match. The result is -1 when no column does, for instance when a
// setup made for another file is looked up in this one.
int CCnvFileManager::FindColumn(int calcID, int unitID, int ordinal, int duplicateOrdinal, int derived) const {
  for (int i = 0; i < GetColumnCount(); ++i) {
    const Column& column = At(i);
    if (column.calc->GetCalcID() == calcID && column.calc->GetUnitID() == unitID &&
        column.calc->GetOrdinal() == ordinal && column.duplicateOrdinal == duplicateOrdinal &&
        IsDerived(i) == (derived ? 1 : 0))
      return i;
  }
  return -1;
}

// A limit of 0 searches all columns, any other limit only the first ones, and an ordinal of -1
// accepts every ordinal. The first match in column order wins.
int CCnvFileManager::FindVariable(int calcID, int ordinal, int limit) const {
  const int count = limit == 0 ? GetColumnCount() : std::min(limit, GetColumnCount());
  for (int i = 0; i < count; ++i) {
    const CCalc* calc = At(i).calc.get();
    if (calc->GetCalcID() == calcID && (ordinal == -1 || calc->GetOrdinal() == ordinal)) return i;
  }
  return -1;
}

int CCnvFileManager::FindPressure(int limit) const {
  for (int id : kPressureIDs)
    if (const int i = FindVariable(id, 0, limit); i >= 0) return i;
  return -1;
}

int CCnvFileManager::FindTemperature(int pair, int limit) const {
  for (int id : kTemperatureIDs)
    if (const int i = FindVariable(id, pair, limit); i >= 0) return i;
  return -1;
}

int CCnvFileManager::FindConductivity(int pair, int limit) const {
  for (int id : kConductivityIDs)
    if (const int i = FindVariable(id, pair, limit); i >= 0) return i;
  return -1;
}

// The header spans describe the whole file. Once ReadScans has taken only some of the scans, the
// range found in the data replaces them.
double CCnvFileManager::GetMinimum(int index) const {
  return m_bRangesFromData ? At(index).dataMinimum : At(index).spanMinimum;
}

double CCnvFileManager::GetMaximum(int index) const {
  return m_bRangesFromData ? At(index).dataMaximum : At(index).spanMaximum;
}

// A derived column has no span entry in the header, so its computed range stands in for it,
// wherever SetDerivedRanges has put it.
double CCnvFileManager::GetSpanMinimum(int index) const {
  return IsDerived(index) ? GetMinimum(index) : At(index).spanMinimum;
}

double CCnvFileManager::GetSpanMaximum(int index) const {
  return IsDerived(index) ? GetMaximum(index) : At(index).spanMaximum;
}

// A buffer of the kind asked for is kept with its values; one of the other kind is released first.
// New buffers are filled with zeros until ReadScans runs.
void CCnvFileManager::AllocateColumn(int index, int floats) {
  Column& column = At(index);
  const int kind = floats ? kStorageFloats : kStorageDoubles;
  if (column.storageKind != kind) FreeColumn(index);
  column.storageKind = kind;
  if (column.HasBuffer()) return;
  // At least one element, because an empty vector is what marks a column without a buffer.
  const std::size_t count = static_cast<std::size_t>(std::max(1, m_nRecordCapacity));
  if (kind == kStorageFloats)
    column.floats.assign(count, 0.0f);
  else
    column.doubles.assign(count, 0.0);
}

void CCnvFileManager::FreeColumn(int index) {
  Column& column = At(index);
  // Swapping with an empty vector gives the memory back, which clear would not do.
  std::vector<float>().swap(column.floats);
  std::vector<double>().swap(column.doubles);
}

void CCnvFileManager::FreeAllColumns() {
  for (int i = 0; i < GetColumnCount(); ++i) FreeColumn(i);
}

int CCnvFileManager::HasData(int index) const { return At(index).HasBuffer() ? 1 : 0; }

int CCnvFileManager::GetStorageKind(int index) const { return At(index).storageKind; }

// Null both for a column without a buffer and for one kept as doubles, so a caller has to go by
// GetStorageKind first.
const float* CCnvFileManager::GetFloatData(int index) const {
  const Column& column = At(index);
  return column.floats.empty() ? nullptr : column.floats.data();
}

const double* CCnvFileManager::GetDoubleData(int index) const {
  const Column& column = At(index);
  return column.doubles.empty() ? nullptr : column.doubles.data();
}

// ---------------------------------------------------------------------------
// Scans

void CCnvFileManager::Progress(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (m_progressTarget != nullptr) ::SendMessage(m_progressTarget, message, wParam, lParam);
}

// Works out which scans to take, reads them row by row into the columns that have a buffer, and
// then fills in what the file does not hold. An early end of the data or a stop request is no
// error: the scans kept so far are finished like a full set and the result is 1.
int CCnvFileManager::ReadScans() {
  const int total = m_nValues;
  // Counts from a setup file: a negative one skips or limits nothing.
  const int scansToProcess = std::max(0, m_readOptions[2]);
  const int skipAtStart = std::max(0, m_readOptions[3]);
  const int skipBetween = std::max(0, m_readOptions[4]);
  const bool plotBadScans = m_readOptions[5] != 0;
  if (total - skipAtStart < 1) {
    ShowError("'Scans to skip at start' is greater than the number of scans in ", kProcessCaption);
    return 0;
  }
  // With 100 scans, 10 skipped at the start, 50 to process and 5 between points, count goes from
  // 90 to 50, and the loop keeps j = 0, 5, up to 45, which makes 10 points.
  int count = total - skipAtStart;
  if (scansToProcess != 0 && scansToProcess < count) count = scansToProcess;
  // With 50 scans to process a skip of 60 is refused, while a skip of 50 passes and keeps the
  // first scan alone.
  if (skipBetween != 0 && count / skipBetween == 0) {
    ShowError("'Scans to skip between points' is greater than the number of scans to process in ", kProcessCaption);
    return 0;
  }
  m_bRangesFromData = count < total || skipBetween != 0 ? 1 : 0;
  // The columns may hold ranges from an earlier reading with other options, so each starts anew.
  for (auto& column : m_columns) {
    column->rangeStarted = false;
    column->dataMinimum = column->dataMaximum = 0.0;
  }

  const int named = m_nNamedColumns;
  const int flagColumn = FindVariable(CalcCTD::kCalcFlag, 0, named);
  // Bad scans can be blanked only when the flags are loaded. If the caller did not ask for that
  // column, it gets a buffer for this reading only, which each later return gives back. This has
  // to happen before the wanted list is built, or the flags would not be read.
  const bool flagBufferAdded = flagColumn >= 0 && !plotBadScans && !HasData(flagColumn);
  if (flagBufferAdded) AllocateColumn(flagColumn, 1);

  bool derive = false;
  for (SensorPair& pair : m_pairs) {
    pair.computed = HasData(pair.salinityColumn) || HasData(pair.densityColumn);
    pair.salinitySeen = pair.densitySeen = false;
    pair.salinityMinimum = pair.salinityMaximum = pair.densityMinimum = pair.densityMaximum = 0.0;
    derive = derive || pair.computed;
  }
  std::vector<int> wanted;
  std::vector<VARIABLE> variables(static_cast<std::size_t>(named));
  for (int i = 0; i < named; ++i) {
    const CCalc* calc = GetCalc(i);
    // Each named column is described, wanted or not, so that the list matches the layout of a
    // record in the file.
    variables[static_cast<std::size_t>(i)] = {{}, calc->GetCalcID(), calc->GetOrdinal(), calc->GetUnitID()};
    // Derived values take their inputs from the row, not from the buffers, so with a derived
    // column to fill all named columns are read, even those without a buffer.
    if (derive || HasData(i)) wanted.push_back(i);
  }

  CCnvScanSource source;
  if (named == 0 || !source.Open(m_strPath, m_nDataOffset, m_nFileType, variables)) {
    if (flagBufferAdded) FreeColumn(flagColumn);
    const std::string text = m_strPath + " could not be opened.";
    ::MessageBox(nullptr, text.c_str(), kProcessCaption, MB_OK | MB_ICONWARNING);
    return 0;
  }
  for (int s = 0; s < skipAtStart && source.Skip(); ++s) {
  }

  Progress(WM_CHARTIX_PROGRESS_RANGE, 0, 100);
  const int step = std::max(1, count / 100);
  const double bad = static_cast<double>(m_fBadFlag);
  std::vector<double> row(static_cast<std::size_t>(named), 0.0);
  int kept = 0;
  int percent = 0;
  bool cutShort = false;
  for (int j = 0; j < count; ++j) {
    if (skipBetween == 0 || j % skipBetween == 0) {
      // The capacity is tested first, so a position beyond the buffers is never stored.
      if (kept >= m_nRecordCapacity || !source.Read(row.data(), wanted)) {
        cutShort = true;
        break;
      }
      for (int i : wanted) {
        Column& column = *m_columns[static_cast<std::size_t>(i)];
        double& value = row[static_cast<std::size_t>(i)];
        // A flag near 1e-28 moves by less than 1e-35 when it is held as a float, well inside the
        // tolerance. Setting the value to the exact flag lets ComputeDerived and BlankFlaggedScans
        // compare with plain equality, and it keeps bad values out of the range.
        if (std::fabs(value - bad) < kBadFlagTolerance)
          value = bad;
        else if (m_bRangesFromData)
          column.Widen(value);
        if (column.HasBuffer()) column.Store(static_cast<std::size_t>(kept), value);
      }
      // Runs after the loop over the row, when its bad values have been brought to the exact flag.
      if (derive) ComputeDerived(kept, row.data());
      ++kept;
    } else if (!source.Skip()) {
      cutShort = true;
      break;
    }
    // The stop flag is looked at only on these reporting steps, not for each scan.
    if (m_progressTarget != nullptr && (j + 1) % step == 0) {
      if (LoadStopFlag(m_pStopFlag)) {
        cutShort = true;
        break;
      }
      Progress(WM_CHARTIX_PROGRESS_POSITION, static_cast<WPARAM>(++percent));
    }
  }
  if (!cutShort) Progress(WM_CHARTIX_PROGRESS_POSITION, 100);
  // Unlike an early end, a line that cannot be read as a scan fails the whole reading. The byte
  // position is turned into a line number for the message.
  if (source.BadLine()) {
    source.Close();
    if (flagBufferAdded) FreeColumn(flagColumn);
    const long line = LineNumberAt(m_strPath.c_str(), source.BadLinePosition());
    ShowError(tw::os::CrtFormat("Error, no scan in line %ld of ", line), kProcessCaption);
    return 0;
  }
  source.Close();
  m_nScansRead = kept;

  // Comes before the blanking so that a flagged scan is also blanked in the scan count and time
  // columns; otherwise those values would be written over the flag.
  FillAddedColumns(kept, skipAtStart, skipBetween);
  if (!plotBadScans && flagColumn >= 0) BlankFlaggedScans(flagColumn);
  if (flagBufferAdded) FreeColumn(flagColumn);
  SetDerivedRanges();
  return 1;
}

// Computes salinity, and from it density, for one kept scan. Units are brought to decibars,
// IPTS-68 and siemens per metre first, with the units that AddDerivedColumns stored.
void CCnvFileManager::ComputeDerived(int position, const double* row) {
  const double bad = static_cast<double>(m_fBadFlag);
  const double rawPressure = row[m_nPressureColumn];
  const double pressure = chartix::PressureToDecibars(rawPressure, m_nPressureUnit);
  const std::size_t at = static_cast<std::size_t>(position);
  for (SensorPair& pair : m_pairs) {
    if (!pair.computed) continue;
    const double rawTemperature = row[pair.temperatureColumn];
    const double rawConductivity = row[pair.conductivityColumn];
    // A bad input gives a bad derived value, never a plausible-looking number.
    const bool inputsBad = rawPressure == bad || rawTemperature == bad;
    const double temperature = chartix::TemperatureToIpts68(rawTemperature, pair.temperatureUnit);
    const double conductivity = chartix::ConductivityToSiemensPerMetre(rawConductivity, pair.conductivityUnit);
    Column& salinityColumn = *m_columns[static_cast<std::size_t>(pair.salinityColumn)];
    Column& densityColumn = *m_columns[static_cast<std::size_t>(pair.densityColumn)];

    double salinity = bad;
    if (!inputsBad && rawConductivity != bad)
      salinity = static_cast<float>(chartix::DerivedSalinity(conductivity, temperature, pressure));
    // Reads the salinity back, so that range and density are based on the number in the buffer.
    // The bad flag survives this, as it is a float to begin with.
    if (salinityColumn.HasBuffer()) {
      salinityColumn.Store(at, salinity);
      salinity = salinityColumn.Value(at);
    }
    if (salinity != bad) {
      // The first good value sets both ends, so the zeros from the reset do not enter the range.
      pair.salinityMinimum = pair.salinitySeen ? std::min(pair.salinityMinimum, salinity) : salinity;
      pair.salinityMaximum = pair.salinitySeen ? std::max(pair.salinityMaximum, salinity) : salinity;
      pair.salinitySeen = true;
    }
    // Salinity is computed even when only density has a buffer, because density needs it; in the
    // other case the work ends here.
    if (!densityColumn.HasBuffer()) continue;
    double density = bad;
    if (!inputsBad && salinity != bad)
      density = static_cast<float>(chartix::DerivedSigmaTheta(salinity, temperature, pressure));
    densityColumn.Store(at, density);
    if (density != bad) {
      pair.densityMinimum = pair.densitySeen ? std::min(pair.densityMinimum, density) : density;
      pair.densityMaximum = pair.densitySeen ? std::max(pair.densityMaximum, density) : density;
      pair.densitySeen = true;
    }
  }
}

void CCnvFileManager::FillAddedColumns(int kept, int skipAtStart, int skipBetween) {
  // Turns a position in the buffer back into the scan's place after the skipped start, the reverse
  // of the choice made in ReadScans: with 5 between points, position 2 is scan offset 10.
  auto recordOf = [skipBetween](int position) { return skipBetween != 0 ? position * skipBetween : position; };
  auto fill = [&](int index, auto valueOf) {
    if (index < 0 || !HasData(index)) return;
    Column& column = At(index);
    for (int p = 0; p < kept; ++p) column.Store(static_cast<std::size_t>(p), valueOf(recordOf(p)));
    // These values rise steadily with the position, so the first and the last give the whole
    // range.
    if (m_bRangesFromData && kept > 0) {
      column.rangeStarted = false;
      column.Widen(column.Value(0));
      column.Widen(column.Value(static_cast<std::size_t>(kept - 1)));
    }
  };
  // Scan numbers start at 1 but time starts at 0. With 10 scans skipped at the start, an offset of
  // 10 and 0.5 seconds between scans, the scan number is 21 and the time is 10 seconds.
  fill(m_nAddedScanColumn, [&](int j) { return static_cast<double>(skipAtStart + 1 + j); });
  if (m_nFirstTimeColumn < 0) return;
  double divisor = 1.0;
  for (int k = 0; k < 3; ++k, divisor *= 60.0)
    fill(m_nFirstTimeColumn + k, [&](int j) { return (skipAtStart + j) * m_dInterval / divisor; });
}

void CCnvFileManager::BlankFlaggedScans(int flagColumn) {
  // Null when the flag column is not held as floats; nothing is blanked then.
  const float* flags = GetFloatData(flagColumn);
  if (flags == nullptr) return;
  const double bad = static_cast<double>(m_fBadFlag);
  for (int p = 0; p < m_nScansRead; ++p) {
    // Exact comparison works because ReadScans has set values close to the flag to the flag
    // itself.
    if (flags[p] != m_fBadFlag) continue;
    // Every loaded column, the derived ones too: a bad scan plots nothing.
    for (auto& column : m_columns)
      if (column->HasBuffer()) column->Store(static_cast<std::size_t>(p), bad);
  }
}

// Puts the ranges collected in ComputeDerived where GetMinimum and GetMaximum will look, which
// depends on whether the ranges come from the data or from the spans. A pair without a single good
// value gets 0 to 0.
void CCnvFileManager::SetDerivedRanges() {
  for (const SensorPair& pair : m_pairs) {
    if (!pair.computed) continue;
    const struct {
      int index;
      double minimum, maximum;
    } derived[] = {{pair.salinityColumn, pair.salinityMinimum, pair.salinityMaximum},
                   {pair.densityColumn, pair.densityMinimum, pair.densityMaximum}};
    for (const auto& d : derived) {
      if (!HasData(d.index)) continue;
      Column& column = At(d.index);
      if (m_bRangesFromData) {
        column.dataMinimum = d.minimum;
        column.dataMaximum = d.maximum;
      } else {
        column.spanMinimum = d.minimum;
        column.spanMaximum = d.maximum;
      }
      // Tells the target window, by column index, that the range is now known, since the header
      // could not give it.
      Progress(WM_CHARTIX_RANGE_CHANGED, static_cast<WPARAM>(d.index));
    }
  }
}
