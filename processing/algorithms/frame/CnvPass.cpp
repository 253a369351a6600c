#include "processing/algorithms/frame/CnvPass.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <tuple>

#include "platform/calc/Calc.h"
#include "platform/calc/CnvLines.h"
#include "platform/calc/Messages.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "processing/algorithms/frame/AlgorithmFrame.h"
#include "processing/algorithms/frame/HeaderTime.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using CalcCTD::kBadFlag;
using TWUtility::CDiagnostics;

namespace {

// The blanks of the scan count's and the spans' placeholders, and of the
// column count's when a step adds columns.
constexpr std::size_t kCountWidth = CCnvPass::kCountLineWidth;
constexpr std::size_t kColumnCountWidth = 44;
// Scans are gathered and written a block at a time.
constexpr std::size_t kRowBlock = 1 << 20;
// The least room for one field of an ASCII scan: CCnvField writes 16 bytes
// at a time and may print up to 31 characters.
constexpr std::size_t kFieldRoom = 32;

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A line without its line end.
std::string Text(const std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
  return line.substr(0, end);
}

// The first word after the text `prefix` of a header line ("# units = %s").
std::string WordAfter(const std::string& text, std::size_t prefixLength) {
  std::size_t begin = std::min(prefixLength, text.size());
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  std::size_t end = begin;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  return text.substr(begin, end - begin);
}

}  // namespace

bool CCnvStep::Prepare(CCnvPass& pass) { return pass.RequireFlagColumn(); }

bool CCnvStep::WriteColumnCount(CCnvPass& pass, const std::string& line, int /*columns*/, int addedColumns) {
  return addedColumns == 0 ? pass.WriteInputLine(line) : pass.ReserveColumnCountLine();
}

bool CCnvStep::WriteNameLines(CCnvPass& pass) {
  for (int i = 0; i < pass.Columns(); ++i)
    if (!pass.KeepInputColumn(i)) return false;
  return true;
}

bool CCnvStep::WriteFileType(CCnvPass& pass, const std::string& line) { return pass.WriteInputLine(line); }

std::string CCnvStep::InputLineText(const CCnvPass& pass) const { return pass.InputPath(); }

SCnvAddedColumn AddedColumnOf(const CCalc& calc) {
  SCnvAddedColumn column;
  column.variable.calcID = calc.GetCalcID();
  column.variable.unitID = calc.GetUnitID();
  column.variable.ordinal = calc.GetOrdinal();
  GetVariableNameFromID(&column.variable);
  column.nameText = std::string(column.variable.name) + ": " + calc.FullName();
  return column;
}

bool IsFilterableVariable(int calcID) {
  // The list's last entry only ends it.
  const int* end = std::end(kUnfilterableVariables) - 1;
  return std::find(std::begin(kUnfilterableVariables), end, calcID) == end;
}

bool HasExtraParameter(const SStepdeckData& record, const char* keyword) {
  return record.m_strExtraParameters.find(keyword) != std::string::npos;
}

bool HeaderPosition(const std::string& text, const char* key, double* value) {
  const std::size_t length = std::strlen(key);
  return strncasecmp(text.c_str(), key, length) == 0 && text.size() > length + 1 &&
         GetLatLon(text.c_str() + length + 1, value) != 0;
}

int RunCnvPass(SStepdeckData& record, CCnvStep& step) { return RunCnvPass(record, step, record.m_strOutputPath); }

int RunCnvPass(SStepdeckData& record, CCnvStep& step, const std::string& outputPath) {
  CCnvPass pass(record, step, outputPath);
  // Memory runs out only on an input far from a .cnv (a line of gigabytes):
  // the run fails with its message, and the output goes with the pass.
  try {
    return pass.Run();
  } catch (const std::bad_alloc&) {
    pass.Fail("Error, not enough memory to allocate arrays", "");
    return 0;
  }
}

std::string SpanLineText(int index, const SCnvPassColumn& column) {
  double minimum = column.minimum, maximum = column.maximum;
  if (minimum == 1e37) minimum = 0.0;
  if (maximum < minimum) maximum = 0.0;
  char low[40], high[40];
  auto format = [&column](double value, char* text) {
    return GetFormatStr(column.variable.calcID, column.variable.unitID, value, text, 40) ||
           GetFormatStr(CalcCTD::kCalcFlag, -1, value, text, 40);
  };
  if (!format(minimum, low) || !format(maximum, high)) return "";
  return tw::os::CrtFormat("# span %d =%s,%s", index, low, high);
}

CCnvPass::CCnvPass(SStepdeckData& record, CCnvStep& step)
    : m_record(record), m_step(step), m_strOutputPath(record.m_strOutputPath) {}

CCnvPass::CCnvPass(SStepdeckData& record, CCnvStep& step, std::string outputPath)
    : m_record(record), m_step(step), m_strOutputPath(std::move(outputPath)) {}

CCnvPass::~CCnvPass() { Abandon(); }

void CCnvPass::Abandon() {
  if (m_nReadBack >= 0) ::close(m_nReadBack);
  m_nReadBack = -1;
  m_output.Abandon();
  m_input.Close();
}

void CCnvPass::Warn(const std::string& message, const std::string& subject) {
  CDiagnostics::Log((message + subject).c_str(), CDiagnostics::LOG_WARNINGS);
  DisplayWarningText(message.c_str(), subject.c_str());
}

bool CCnvPass::Fail(const char* message, const char* subject) {
  const std::string text = std::string(message ? message : "") + (subject ? subject : "");
  CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
  DisplayErrorText(message, subject);
  m_bReported = true;
  return false;
}

std::vector<int> CCnvPass::EntryColumns(int entries, bool (*eligible)(int calcID)) const {
  std::vector<int> columns;
  for (int column = 0; column < Columns() && static_cast<int>(columns.size()) < entries; ++column)
    if (eligible(Column(column).variable.calcID)) columns.push_back(column);
  return columns;
}

bool CCnvPass::RequireFlagColumn() {
  if (m_nFlagColumn >= 0) return true;
  return Fail("Error, flag column is not included in the input file", "");
}

int CCnvPass::Run() {
  AssignMsgWnd(m_record.m_hProgressWnd);
  SendProgressRange(m_record);
  m_step.Start(*this);
  if (!OpenInput()) return 0;
  if (!m_step.BeforeOutput(*this) || (m_step.HasOutput() && !OpenOutput())) {
    Abandon();
    return 0;
  }
  if (!HeaderPass()) {
    if (const char* message = m_step.HeaderFailureMessage()) Fail(message, InputPath().c_str());
    Abandon();
    return 0;
  }
  bool ok = m_step.Prepare(*this) && m_step.ProcessScans(*this);
  // A step gives up on a failed read or write without a message of its own.
  if (m_bReadFailed && !m_bReported) {
    CDiagnostics::LogError(("Failed to read " + InputPath()).c_str(), static_cast<DWORD>(m_input.Error()),
                           CDiagnostics::LOG_ERRORS);
    ok = Fail("Error, can't read ", InputPath().c_str());
  }
  // A line that is no scan would else end the data as if the file ended there.
  if (m_bBadScan && !m_bReported)
    ok = Fail(tw::os::CrtFormat("Error, no scan in line %ld of ", LineNumberAt(InputPath().c_str(), m_nScanLinePosition)),
              InputPath());
  if (m_bWriteFailed && !m_bReported) ok = Fail("Error, can't write ", OutputPath().c_str());
  ok = ok && FinishOutput();
  if (!ok) {
    Abandon();
    return 0;
  }
  return 1;
}

bool CCnvPass::OpenInput() {
  if (!m_input.Open(InputPath())) return Fail("Error, can't open ", InputPath().c_str());
  struct stat info {};
  m_nInputSize = ::stat(InputPath().c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
  return true;
}

bool CCnvPass::OpenOutput() {
  const bool inPlace = tw::os::IsSameFile(OutputPath(), InputPath());
  if (m_output.Open(OutputPath(), InputPath(), "cnv")) {
    // The pass gathers its scans a block at a time itself (m_rows): through
    // the stream's own buffer each block would be copied once more.
    std::setvbuf(m_output.Get(), nullptr, _IONBF, 0);
    return true;
  }
  if (inPlace) return Fail("Error, ", "failed to get temporary file name.");
  return Fail("Error, can't open ", OutputPath().c_str());
}

bool CCnvPass::ReadLine() {
  m_line.clear();
  char piece[4096];
  std::size_t length = 0;
  // A line longer than the piece comes in pieces of its full size; a
  // shorter piece is the rest of the line (its text ends at a NUL byte).
  while (m_input.GetLine(piece, sizeof piece, length)) {
    m_line.append(piece, length);
    if (length < sizeof piece - 1 || m_line.back() == '\n') break;
  }
  if (m_input.Failed()) m_bReadFailed = true;
  if (m_line.empty()) return false;
  m_headerLines.push_back(m_line);
  return true;
}

bool CCnvPass::WriteRaw(const char* bytes, std::size_t length) {
  if (!m_output.IsOpen()) return true;  // a step without output
  if (!FlushRows()) return false;
  if (std::fwrite(bytes, 1, length, m_output.Get()) != length) {
    m_bWriteFailed = true;
    return false;
  }
  m_nOutputPosition += static_cast<long long>(length);
  m_nOutputEnd = std::max(m_nOutputEnd, m_nOutputPosition);
  return true;
}

bool CCnvPass::CopyLine() { return ReadLine() && WriteRaw(m_line.data(), m_line.size()); }

bool CCnvPass::WriteInputLine(const std::string& line) { return WriteRaw(line.data(), line.size()); }

bool CCnvPass::KeepInputColumn(int i) {
  if (i < 0 || i >= Columns()) return false;
  const int index = OutputColumns();
  m_outColumns.push_back(m_columns[static_cast<std::size_t>(i)]);
  const std::string& line = m_nameLines[static_cast<std::size_t>(i)];
  if (index == i) return WriteInputLine(line);
  // Numbered as the output's column, the rest of the line as it stands.
  const std::size_t equals = line.find("= ");
  return WriteInputLine(tw::os::CrtFormat("# name %d = ", index) +
                        (equals != std::string::npos ? line.substr(equals + 2) : "\r\n"));
}

bool CCnvPass::RenameInputColumn(int i, const std::string& nameText) {
  if (i < 0 || i >= Columns()) return false;
  const int index = OutputColumns();
  m_outColumns.push_back(m_columns[static_cast<std::size_t>(i)]);
  return WriteHeaderLine(tw::os::CrtFormat("# name %d = ", index) + nameText);
}

std::string CCnvPass::NameText(int i) const {
  const std::string text = Text(m_nameLines[static_cast<std::size_t>(i)]);
  const std::size_t equals = text.find("= ");
  return equals == std::string::npos ? text : text.substr(equals + 2);
}

bool CCnvPass::ReserveColumnCountLine() { return ReserveHeaderLine(kColumnCountWidth, &m_nColumnCountPosition); }

bool CCnvPass::AddOutputColumn(const VARIABLE& variable, const std::string& nameLine) {
  SCnvPassColumn column;
  column.shortName = variable.name;
  column.variable = variable;
  // A column the variable table does not know keeps its values in the exponent form.
  if (!column.field.Init(variable.calcID, variable.unitID)) column.field.Init(CalcCTD::kCalcFlag, -1);
  m_outColumns.push_back(std::move(column));
  return WriteHeaderLine(nameLine);
}

bool CCnvPass::WriteHeaderLine(const std::string& text) {
  const std::string line = text + "\r\n";
  return WriteRaw(line.data(), line.size());
}

bool CCnvPass::ReserveHeaderLine(std::size_t width, long long* position) {
  *position = m_nOutputPosition;
  return WriteHeaderLine(std::string(width, ' '));
}

bool CCnvPass::PatchHeaderLine(long long position, std::size_t width, const std::string& text) {
  // A text that does not fit would run over the line end and the next line.
  if (text.size() > width) return Fail("Error, header text too long for its line: ", text.c_str());
  if (!FlushRows() || std::fflush(m_output.Get()) != 0 || ::fseeko(m_output.Get(), position, SEEK_SET) != 0 ||
      std::fwrite(text.data(), 1, text.size(), m_output.Get()) != text.size() ||
      ::fseeko(m_output.Get(), m_nOutputPosition, SEEK_SET) != 0) {
    m_bWriteFailed = true;
    return Fail("Error, can't write ", OutputPath().c_str());
  }
  return true;
}

bool CCnvPass::HeaderPass() {
  const char* input = InputPath().c_str();
  auto writeFailed = [this] { return Fail("Error, can't write ", OutputPath().c_str()); };
  auto endMissing = [this, input] {
    if (m_bReadFailed) return Fail("Error, can't read ", input);
    return Fail("Error, could not find *END* after # file_type in ", input);
  };

  // The lines before the column count are the raw file's and earlier steps'.
  for (;;) {
    if (!ReadLine() || Text(m_line).empty()) {
      if (m_bReadFailed) return Fail("Error, can't read ", input);
      return Fail("Error, # nquan line missing in header of", input);
    }
    if (StartsWith(m_line, "# nquan = ")) break;
    m_step.InheritedHeaderLine(*this, Text(m_line));
    if (!WriteRaw(m_line.data(), m_line.size())) return writeFailed();
  }
  const int columns = std::atoi(Text(m_line).c_str() + 10);
  if (columns < 1) return Fail("Error, # nquan line missing in header of", input);
  const std::vector<SCnvAddedColumn> added = m_step.AddedColumns(*this);
  m_nColumnCountPosition = -1;
  if (!m_step.WriteColumnCount(*this, m_line, columns, static_cast<int>(added.size())))
    return m_bWriteFailed ? writeFailed() : false;

  const bool keep = m_step.KeepsCountsAndSpans();
  if (!ReadLine()) return endMissing();
  long scans = 0;
  if (std::sscanf(Text(m_line).c_str(), "# nvalues = %ld", &scans) != 1) scans = 0;
  if (scans == 0 && !keep) return Fail("Error, no data in ", input);
  m_nHeaderScans = scans;
  if (keep ? !WriteInputLine(m_line) : !ReserveHeaderLine(kCountWidth, &m_nScanCountPosition)) return writeFailed();

  if (!CopyLine()) return m_bWriteFailed ? writeFailed() : endMissing();
  m_bEnglish = StartsWith(WordAfter(Text(m_line), std::strlen("# units =")), "english");

  // Columns are taken as their lines come, so a wrong count runs into the
  // end of the header instead of sizing anything.
  for (int i = 0; i < columns; ++i) {
    if (!ReadLine()) return endMissing();
    m_nameLines.push_back(m_line);
    const std::string text = Text(m_line);
    std::string word;
    const std::size_t equals = text.find('=');
    if (StartsWith(text, "# name ") && equals != std::string::npos) word = WordAfter(text, equals + 1);
    if (!word.empty()) word.pop_back();  // the colon
    SCnvPassColumn column;
    column.shortName = word;
    column.variable.calcID = -1;
    column.variable.unitID = -1;
    if (word.size() < sizeof column.variable.name) {
      std::memcpy(column.variable.name, word.c_str(), word.size() + 1);
      if (!GetVariableIDFromName(&column.variable, m_bEnglish ? 1 : 0)) column.variable.calcID = -1;
    }
    // A column the variable table does not know keeps its values in the exponent form.
    if (!column.field.Init(column.variable.calcID, column.variable.unitID)) column.field.Init(CalcCTD::kCalcFlag, -1);
    if (column.variable.calcID == CalcCTD::kCalcFlag) m_nFlagColumn = i;
    m_columns.push_back(std::move(column));
  }
  m_variables.clear();
  for (const auto& column : m_columns) m_variables.push_back(column.variable);
  m_outColumns.clear();
  m_nAddedAt = -1;
  if (!added.empty()) {
    // The added columns' name lines take the numbers from the flag's on, and
    // the flag's line follows them; an input that does not end with the
    // flag keeps its last line and gets the added columns after it.
    const bool flagLast = m_nFlagColumn == columns - 1;
    m_nAddedAt = flagLast ? columns - 1 : columns;
    for (int i = 0; i < m_nAddedAt; ++i)
      if (!KeepInputColumn(i)) return writeFailed();
    for (const SCnvAddedColumn& column : added) {
      VARIABLE variable = column.variable;
      const std::string name = column.nameText.substr(0, column.nameText.find(':'));
      std::snprintf(variable.name, sizeof variable.name, "%s", name.c_str());
      if (!AddOutputColumn(variable, tw::os::CrtFormat("# name %d = ", OutputColumns()) + column.nameText))
        return writeFailed();
    }
    if (flagLast && !RenameInputColumn(columns - 1, m_step.FlagNameText(NameText(columns - 1)))) return writeFailed();
  } else if (!m_step.WriteNameLines(*this)) {
    return m_bWriteFailed ? writeFailed() : false;
  }
  m_outVariables.clear();
  for (const auto& column : m_outColumns) m_outVariables.push_back(column.variable);
  // The input's span lines go, unless they are kept; the output's are
  // written when its scans are.
  for (int i = 0; i < columns; ++i) {
    if (!ReadLine()) return endMissing();
    if (keep && !WriteInputLine(m_line)) return writeFailed();
  }
  if (!keep)
    for (auto& column : m_outColumns)
      if (!ReserveHeaderLine(kCountWidth, &column.spanPosition)) return writeFailed();

  m_nIntervalPosition = -1;
  if (m_step.ReservesIntervalLine() ? !ReadLine() || !ReserveHeaderLine(kCountWidth, &m_nIntervalPosition)
                                    : !CopyLine())
    return m_bWriteFailed ? writeFailed() : endMissing();
  {
    const std::string text = Text(m_line);
    m_strIntervalUnit = WordAfter(text, std::strlen("# interval ="));
    if (!m_strIntervalUnit.empty()) m_strIntervalUnit.pop_back();  // the colon
    const std::size_t unitEnd = text.find(':');
    m_dInterval = unitEnd != std::string::npos ? std::atof(text.c_str() + unitEnd + 1) : 0.0;
  }
  if (!m_step.CheckInterval(*this)) return false;

  // The lines of the steps before this one stay in their order; this
  // step's lines go after them.
  for (;;) {
    if (!ReadLine()) return endMissing();
    if (StartsWith(m_line, "# file_type")) break;
    if (!WriteRaw(m_line.data(), m_line.size())) return writeFailed();
  }
  const std::string fileTypeLine = m_line;
  m_bBinary = WordAfter(Text(fileTypeLine), std::strlen("# file_type =")) == "binary";
  m_bOutputBinary = m_bBinary;
  if (m_output.IsOpen() && !WriteModuleLines()) return false;
  if (!m_step.WriteFileType(*this, fileTypeLine)) return m_bWriteFailed ? writeFailed() : false;
  if (!CopyLine()) return m_bWriteFailed ? writeFailed() : endMissing();
  if (!StartsWith(m_line, "*END*")) return Fail("Error, could not find *END* after # file_type in ", input);
  m_nDataStart = m_input.Tell();
  m_nOutputDataStart = m_nOutputPosition;

  const std::size_t inputRow = m_columns.size() * kFieldRoom + kFieldRoom + 2;
  m_nRowLength = m_bOutputBinary ? m_outColumns.size() * 4 : m_outColumns.size() * kFieldRoom + kFieldRoom + 2;
  m_rows.resize(m_output.IsOpen() ? std::max(kRowBlock, 2 * m_nRowLength) : 0);
  m_scanLine.resize(std::max<std::size_t>(4096, 2 * inputRow));
  m_nRowsUsed = 0;
  return true;
}

bool CCnvPass::WriteModuleLines() {
  auto writeFailed = [this] { return Fail("Error, can't write ", OutputPath().c_str()); };
  const std::string word = m_step.ModuleWord() != nullptr ? m_step.ModuleWord() : "";
  // A step that only rewrites the scans adds no lines of its own.
  if (word.empty()) return m_step.WriteModuleLines(*this) || (m_bWriteFailed ? writeFailed() : false);
  const std::time_t now = tw::os::CurrentTime();
  struct tm local {};
  if (localtime_r(&now, &local) == nullptr) {
    CDiagnostics::LogError("localtime_s failed.", tw::os::SetLastErrorFromErrno(), CDiagnostics::LOG_ERRORS);
    return Fail(m_step.SeeLogMessage(), "");
  }
  if (!WriteHeaderLine("# " + word + "_date = " + HeaderTimeText(local) + ", " + m_step.Version()) ||
      !WriteHeaderLine("# " + word + "_in = " + m_step.InputLineText(*this)))
    return writeFailed();
  if (!m_step.WriteModuleLines(*this)) return m_bWriteFailed ? writeFailed() : false;
  return true;
}

void CCnvPass::CheckScanCount() {
  if (m_bCountWarned || !m_bDataScansKnown || m_nDataScans >= m_nHeaderScans || m_bReadFailed) return;
  m_bCountWarned = true;
  Warn(tw::os::CrtFormat("Warning, %ld of the %ld scans of the header were read from ", m_nDataScans, m_nHeaderScans),
       InputPath());
}

bool CCnvPass::ReadScan(double* values) {
  if (m_bBadScan) return false;
  const int n = Columns();
  if (m_bBinary) {
    unsigned char stack[64 * 4];
    std::vector<unsigned char> heap;
    unsigned char* bytes = stack;
    const std::size_t size = static_cast<std::size_t>(n) * 4;
    if (size > sizeof stack) {
      heap.resize(size);
      bytes = heap.data();
    }
    if (m_input.Read(bytes, size) != size) {
      if (m_input.Failed()) m_bReadFailed = true;
      CheckScanCount();
      return false;
    }
    UnpackValues(bytes, values, m_variables.data(), n);
    ++m_nDataScans;
    return true;
  }
  for (;;) {
    // A scan nearly always stands whole in the reader's block and is
    // parsed there; else it is read into the buffer, and a longer line is
    // gathered piece by piece.
    std::size_t length = 0;
    m_nScanLinePosition = m_input.Tell();
    const char* text = nullptr;
    if (m_input.PeekLine(m_scanLine.size(), text, length)) {
      // whole, with its line feed
    } else if (m_input.GetLine(m_scanLine.data(), m_scanLine.size(), length)) {
      text = m_scanLine.data();
    } else {
      if (m_input.Failed()) m_bReadFailed = true;
      CheckScanCount();
      return false;
    }
    if (length == m_scanLine.size() - 1 && text[length - 1] != '\n') {
      m_line.assign(text, length);
      std::size_t more = m_scanLine.size() - 1;
      while (more == m_scanLine.size() - 1 && m_line.back() != '\n' &&
             m_input.GetLine(m_scanLine.data(), m_scanLine.size(), more))
        m_line.append(m_scanLine.data(), more);
      if (m_input.Failed()) m_bReadFailed = true;
      text = m_line.data();
      length = m_line.size();
    }
    std::size_t end = length;
    if (end >= 2 && text[end - 1] == '\n' && text[end - 2] == '\r') end -= 2;  // the common end, at once
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    // White space is told without a call: an ASCII character is white
    // space in every locale exactly when it is a blank or one of \t to \r.
    auto isSpace = [](unsigned char c) {
      return c < 0x80 ? c == ' ' || (c >= '\t' && c <= '\r') : std::isspace(c) != 0;
    };
    // A line that ends in anything but white space is no blank line: a
    // scan is told by its last character, without a look at its first.
    if (end == 0 || isSpace(static_cast<unsigned char>(text[end - 1]))) {
      std::size_t k = 0;
      while (k < end && isSpace(static_cast<unsigned char>(text[k]))) ++k;
      if (k == end) continue;  // a blank line
    }
    if (m_parser.Parse(text, end, values, m_variables.data(), n) == 0) {
      // The file's last line cut short is the end of a truncated copy, any other line a fault.
      const bool lastLine = text[length - 1] != '\n' && m_input.Tell() >= m_nInputSize;
      if (lastLine) {
        CheckScanCount();
      } else {
        m_bBadScan = true;
      }
      return false;
    }
    ++m_nDataScans;
    return true;
  }
}

bool CCnvPass::RewindInput() {
  if (!m_input.Seek(m_nDataStart)) {
    m_bReadFailed = true;
    return false;
  }
  m_nDataScans = 0;
  m_bDataScansKnown = true;
  return true;
}

bool CCnvPass::SeekInput(long long position) {
  if (position < m_nDataStart || !m_input.Seek(position)) {
    m_bReadFailed = true;
    return false;
  }
  m_bDataScansKnown = position == m_nDataStart;
  m_nDataScans = 0;
  return true;
}

bool CCnvPass::ReturnInput(long long position, long scansBefore) {
  const bool known = m_bDataScansKnown;
  if (!SeekInput(position)) return false;
  m_bDataScansKnown = known;
  m_nDataScans = scansBefore;
  return true;
}

bool CCnvPass::FlushRows() {
  if (m_nRowsUsed == 0) return !m_bWriteFailed;
  const std::size_t used = m_nRowsUsed;
  m_nRowsUsed = 0;
  if (m_bWriteFailed || std::fwrite(m_rows.data(), 1, used, m_output.Get()) != used) {
    m_bWriteFailed = true;
    return false;
  }
  return true;
}

bool CCnvPass::WriteScan(const double* values, bool spans) {
  if (!m_output.IsOpen()) return false;
  if (m_rows.size() - m_nRowsUsed < m_nRowLength && !FlushRows()) return false;
  if (m_bWriteFailed) return false;
  char* row = m_rows.data() + m_nRowsUsed;
  const std::size_t n = m_outColumns.size();
  std::size_t length = 0;
  if (m_bOutputBinary) {
    PackValues(values, m_outVariables.data(), static_cast<int>(n), reinterpret_cast<unsigned char*>(row));
    length = n * 4;
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      const int width = m_outColumns[i].field.Format(values[i], row + length);
      if (width == 0) {
        m_bWriteFailed = true;
        return false;
      }
      length += static_cast<std::size_t>(width);
    }
    row[length++] = '\r';
    row[length++] = '\n';
  }
  m_nRowsUsed += length;
  // A scan written over one written before is no new scan.
  if (m_nOutputPosition >= m_nOutputEnd) ++m_nScansWritten;
  m_nOutputPosition += static_cast<long long>(length);
  m_nOutputEnd = std::max(m_nOutputEnd, m_nOutputPosition);
  if (spans)
    for (std::size_t i = 0; i < n; ++i) {
      const double value = values[i];
      if (value == kBadFlag) continue;
      SCnvPassColumn& column = m_outColumns[i];
      if (value < column.minimum) column.minimum = value;
      if (value > column.maximum) column.maximum = value;
    }
  return true;
}

void CCnvPass::ResetSpans() {
  for (auto& column : m_outColumns) {
    column.minimum = 1e37;
    column.maximum = -1e37;
  }
}

void CCnvPass::SendPercentOf(long long position) {
  if (m_nInputSize > 0) SendProgressPercent(m_record, m_percent.Of(std::max(position, 0LL), m_nInputSize));
}

void CCnvPass::SendPercent(int percent) { SendProgressPercent(m_record, percent); }

bool CCnvPass::StopRequested() const {
  if (!m_record.StopRequested()) return false;
  const_cast<CCnvPass*>(this)->m_bStopped = true;
  return true;
}

bool CCnvPass::AfterScan() {
  if (++m_nScansRead % 500 == 0) SendPercentOf(InputPosition());
  return StopRequested();
}

bool CCnvPass::SeekOutput(long long position) {
  if (!FlushRows() || std::fflush(m_output.Get()) != 0 || ::fseeko(m_output.Get(), position, SEEK_SET) != 0) {
    m_bWriteFailed = true;
    return false;
  }
  m_nOutputPosition = position;
  return true;
}

bool CCnvPass::RestartScans() {
  SOutputMark start;
  start.position = m_nOutputDataStart;
  start.spans.assign(m_outColumns.size(), {1e37, -1e37});
  return ReturnToMark(start);
}

CCnvPass::SOutputMark CCnvPass::MarkOutput() const {
  SOutputMark mark;
  mark.position = m_nOutputPosition;
  mark.scans = m_nScansWritten;
  for (const auto& column : m_outColumns) mark.spans.emplace_back(column.minimum, column.maximum);
  return mark;
}

bool CCnvPass::ReturnToMark(const SOutputMark& mark) {
  FILE* file = m_output.Get();
  if (file == nullptr || mark.spans.size() != m_outColumns.size() || !FlushRows() ||
      !m_output.Truncate(mark.position) || ::fseeko(file, mark.position, SEEK_SET) != 0) {
    m_bWriteFailed = true;
    return false;
  }
  m_nOutputPosition = m_nOutputEnd = mark.position;
  m_nScansWritten = mark.scans;
  for (std::size_t i = 0; i < m_outColumns.size(); ++i)
    std::tie(m_outColumns[i].minimum, m_outColumns[i].maximum) = mark.spans[i];
  return true;
}

bool CCnvPass::ReadBack(long long position, long count, double* values) {
  if (!FlushRows() || std::fflush(m_output.Get()) != 0) {
    m_bWriteFailed = true;
    return false;
  }
  if (m_nReadBack < 0) m_nReadBack = ::open(m_output.WritePath().c_str(), O_RDONLY | O_CLOEXEC);
  const int n = OutputColumns();
  if (m_nReadBack < 0 || count < 0) {
    m_bWriteFailed = true;
    return false;
  }
  // The scans were written by this pass: binary scans of 4 bytes a value,
  // ASCII scans of the fields and CR LF.
  std::vector<char> bytes;
  std::size_t size = 0;
  if (m_bOutputBinary) {
    size = static_cast<std::size_t>(count) * static_cast<std::size_t>(n) * 4;
  } else {
    // The fields of this pass's scans have 11 characters; a scan that came
    // out longer is read on below.
    size = static_cast<std::size_t>(count) * (static_cast<std::size_t>(n) * CalcCTD::kCnvFieldWidth + 2);
  }
  std::size_t got = 0;
  auto readUpTo = [&](std::size_t wanted) {
    bytes.resize(wanted);
    while (got < wanted) {
      const ssize_t r =
          ::pread(m_nReadBack, bytes.data() + got, wanted - got, static_cast<off_t>(position) + static_cast<off_t>(got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
  };
  readUpTo(size);
  std::size_t offset = 0;
  for (long s = 0; s < count; ++s) {
    double* scan = values + static_cast<std::size_t>(s) * static_cast<std::size_t>(n);
    if (m_bOutputBinary) {
      if (got - offset < 4 * static_cast<std::size_t>(n)) return m_bWriteFailed = true, false;
      UnpackValues(reinterpret_cast<const unsigned char*>(bytes.data() + offset), scan, m_outVariables.data(), n);
      offset += 4 * static_cast<std::size_t>(n);
      continue;
    }
    const char* feed = static_cast<const char*>(std::memchr(bytes.data() + offset, '\n', got - offset));
    if (feed == nullptr && got == bytes.size()) {
      readUpTo(bytes.size() + static_cast<std::size_t>(count - s) * m_nRowLength);
      feed = static_cast<const char*>(std::memchr(bytes.data() + offset, '\n', got - offset));
    }
    if (feed == nullptr) return m_bWriteFailed = true, false;
    const char* text = bytes.data() + offset;
    const std::size_t length = static_cast<std::size_t>(feed - text) - (feed > text && feed[-1] == '\r' ? 1 : 0);
    if (!ParseValues(text, length, scan, m_outVariables.data(), n)) return m_bWriteFailed = true, false;
    offset = static_cast<std::size_t>(feed - bytes.data()) + 1;
  }
  return true;
}

bool CCnvPass::PatchCounts() {
  if (m_nColumnCountPosition >= 0 &&
      !PatchHeaderLine(m_nColumnCountPosition, kColumnCountWidth,
                       tw::os::CrtFormat("# nquan = %d", static_cast<int>(m_outColumns.size()))))
    return false;
  if (!PatchHeaderLine(m_nScanCountPosition, kCountWidth, tw::os::CrtFormat("# nvalues = %ld", m_nScansWritten)))
    return false;
  for (std::size_t i = 0; i < m_outColumns.size(); ++i) {
    const std::string span = SpanLineText(static_cast<int>(i), m_outColumns[i]);
    if (span.empty()) return Fail("Error, can't write ", OutputPath().c_str());
    if (!PatchHeaderLine(m_outColumns[i].spanPosition, kCountWidth, span)) return false;
  }
  return true;
}

bool CCnvPass::FinishOutput() {
  if (!m_output.IsOpen()) {  // a step without output
    m_input.Close();
    return true;
  }
  if (!FlushRows()) return Fail("Error, can't write ", OutputPath().c_str());
  if ((!m_step.KeepsCountsAndSpans() && !PatchCounts()) || !m_step.PatchHeader(*this)) return false;
  if (m_nReadBack >= 0) ::close(m_nReadBack);
  m_nReadBack = -1;
  m_input.Close();
  // A stopped run leaves an input it was to replace as it was.
  if (m_bStopped && m_output.IsInPlace()) {
    m_output.Abandon();
    return true;
  }
  if (!m_output.Commit()) {
    CDiagnostics::LogError(("Failed to write " + OutputPath()).c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
    return Fail("Error, can't write ", OutputPath().c_str());
  }
  return true;
}
