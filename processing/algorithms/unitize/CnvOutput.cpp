/*
 * Writes a text header with blank placeholder lines, then the data rows, and goes back at the end
 * to fill in the blanks. The calls run in order: Open, AddColumn, WriteDescription, the rows,
 * Finish. ASCII rows gather in m_rows, while header lines, binary rows and patches go to the
 * stream itself, so these call FlushRows first to keep the file in order. WriteDescription stores
 * the placeholders' positions, which Finish uses together with m_nRows and the columns' extremes.
 * An output that was not finished is abandoned by the destructor.
 */
#include "processing/algorithms/unitize/CnvOutput.h"

#include <cstring>

#include "platform/calc/CnvLines.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using TWUtility::CDiagnostics;

namespace UN2009 {

namespace {

// Also the longest text Patch accepts: anything longer would run over the CR LF into the next
// line.
constexpr int kPlaceholderWidth = 50;
constexpr std::size_t kBufferSize = 1 << 16;  // header lines and binary rows
constexpr std::size_t kRowsSize = 1 << 20;

// Relies on errno still holding the failed library call's value, which is copied to the system's
// last error and logged with the text.
void LogSystemError(const std::string& text) {
  tw::os::SetLastErrorFromErrno();
  CDiagnostics::LogError(text.c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
}

}  // namespace

// Runs before the members are destroyed, so the stream is closed while m_buffer, which it uses,
// still exists.
CCnvOutput::~CCnvOutput() { Abandon(); }

bool CCnvOutput::Open(const std::string& path, const std::string& inputPath) {
  if (!m_file.Open(path, inputPath, m_bRos ? "ros" : "cnv")) return false;
  m_buffer.resize(kBufferSize);
  // The stream keeps using this memory, so m_buffer must not be resized while the file is open.
  // setvbuf has to come before the first read or write on the stream.
  std::setvbuf(m_file.Get(), m_buffer.data(), _IOFBF, m_buffer.size());
  m_rows.resize(kRowsSize);
  m_nRowsUsed = 0;
  m_nRows = 0;
  return true;
}

bool CCnvOutput::FlushRows() {
  FILE* f = m_file.Get();
  if (f == nullptr) return false;
  const std::size_t used = m_nRowsUsed;
  // Cleared before the write: rows that fail are dropped, and a later flush does not try them
  // again.
  m_nRowsUsed = 0;
  // The unlocked call takes no stream lock, so no other thread may use the stream at the same
  // time.
  return used == 0 || fwrite_unlocked(m_rows.data(), 1, used, f) == used;
}

char* CCnvOutput::RowSpaceAfterFlush(std::size_t length) {
  // m_rows is empty until Open has sized it. An accepted length is at most 40 * 34 = 1360, so it
  // fits the 1048576 bytes once they are flushed.
  if (length > kMaxRowLength || m_rows.empty()) return nullptr;
  if (m_nRowsUsed + length > m_rows.size() && !FlushRows()) return nullptr;
  return m_rows.data() + m_nRowsUsed;
}

bool CCnvOutput::WriteLine(const std::string& text) {
  FILE* f = m_file.Get();
  // FlushRows comes first for the order of the lines and also because it fails on a null stream,
  // which keeps fwrite from getting one.
  return FlushRows() && std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
         std::fwrite("\r\n", 1, 2, f) == 2;
}

bool CCnvOutput::Placeholder(fpos_t* position) {
  // Rows still in m_rows are unknown to the stream, so they are flushed before its position is
  // taken.
  if (!FlushRows() || std::fgetpos(m_file.Get(), position) != 0) return false;
  return WriteLine(std::string(kPlaceholderWidth, ' '));
}

bool CCnvOutput::Patch(const fpos_t& position, const std::string& text) {
  FILE* f = m_file.Get();
  // Shorter text leaves the rest of the blanks: "# nvalues = 1234" covers 16 of the 50. The stream
  // then stands inside the header, so no row may be written after a patch.
  if (text.size() > static_cast<std::size_t>(kPlaceholderWidth) || !FlushRows()) return false;
  if (std::fsetpos(f, &position) != 0) return false;
  return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

// Columns must be complete by now, because their count and the number of span placeholders are
// fixed here. After the first failed write, ok skips the remaining lines and one message is logged
// at the end; a failed placeholder returns at once with its own message.
int CCnvOutput::WriteDescription(const SCnvDescription& d) {
  bool ok = WriteLine(tw::os::CrtFormat("# nquan = %d", ColumnCount()));
  if (ok && !Placeholder(&m_nvaluesPos)) {
    LogSystemError(m_bRos ? "fgetpos failed in writing the .ros file header. Unitize cannot continue."
                          : "fgetpos failed in writing the .cnv file header. Unitize cannot continue.");
    return 0;
  }
  ok = ok && WriteLine("# units = specified");
  for (int i = 0; ok && i < ColumnCount(); ++i) {
    const SCnvColumn& c = m_columns[static_cast<std::size_t>(i)];
    ok = WriteLine(tw::os::CrtFormat("# name %d = %s: %s", i, c.shortName.c_str(), c.longName.c_str()));
  }
  // Stays empty for a bottle scan file, so the span loop in Finish does nothing there.
  m_spanPos.clear();
  if (!m_bRos) {
    m_spanPos.resize(m_columns.size());
    for (std::size_t i = 0; ok && i < m_columns.size(); ++i)
      if (!Placeholder(&m_spanPos[i])) {
        LogSystemError("fgetpos failed - unitize cannot continue.");
        return 0;
      }
  }
  ok = ok && WriteLine(tw::os::CrtFormat("# interval = seconds: %g", d.interval));
  std::string start = "# start_time = " + d.startTime;
  if (!d.startTime.empty() && !d.startTimeSource.empty()) start += " [" + d.startTimeSource + "]";
  ok = ok && WriteLine(start);
  ok = ok && WriteLine("# bad_flag = -9.990e-29");
  for (const auto& line : d.sensorLines) ok = ok && WriteLine("# " + line);
  for (const auto& line : d.noteLines) ok = ok && WriteLine("## " + line);
  if (m_bRos)
    ok = ok && WriteLine("# unitize_date = " + d.conversionDate + ", " + kUnitizeVersion);
  else
    ok = ok && WriteLine(tw::os::CrtFormat("# unitize_date = %s, %s [unitize_vars = %d]", d.conversionDate.c_str(),
                                           kUnitizeVersion, d.variables));
  ok = ok && WriteLine("# unitize_in = " + d.inputPath + " " + d.configurationPath);
  if (!m_bRos) ok = ok && WriteLine(tw::os::CrtFormat("# unitize_skipover = %d", d.scansSkipped));
  if (d.oxygenHysteresis >= 0)
    ok = ok && WriteLine(std::string("# unitize_ox_hysteresis_correction = ") + (d.oxygenHysteresis ? "yes" : "no"));
  if (d.oxygenTau >= 0)
    ok = ok && WriteLine(std::string("# unitize_ox_tau_correction = ") + (d.oxygenTau ? "yes" : "no"));
  if (m_bRos) {
    ok = ok && WriteLine("# unitize_bottle_scan_range_source = " + d.rangeSource);
    ok = ok && WriteLine(tw::os::CrtFormat("# unitize_scans_per_bottle = %d", d.scansPerBottle));
  } else {
    ok = ok && WriteLine(std::string("# file_type = ") + (d.binary ? "binary" : "ascii"));
  }
  ok = ok && WriteLine("*END*");
  if (!ok) {
    LogSystemError(tw::os::CrtFormat("Unitize failed to write the header of '%s'.", Path().c_str()));
    return 0;
  }
  return 1;
}

bool CCnvOutput::WriteRow(const char* text, std::size_t length) {
  char* row = RowSpace(length + 2);
  if (row == nullptr) return false;
  std::memcpy(row, text, length);
  std::memcpy(row + length, "\r\n", 2);
  CommitRow(length + 2);
  return true;
}

bool CCnvOutput::WriteLine(const char* line, std::size_t length) {
  char* row = RowSpace(length);
  if (row == nullptr) return false;
  std::memcpy(row, line, length);
  CommitRow(length);
  return true;
}

bool CCnvOutput::WriteBinaryRow(const double* values, const VARIABLE* variables, int count) {
  // StoreValues gets the stream itself, so gathered ASCII rows go out first. The row is counted
  // here and not by CommitRow, since it takes no room in m_rows.
  if (!FlushRows() || !StoreValues(values, variables, count, CalcCTD::kFormatBinary, m_file.Get())) return false;
  ++m_nRows;
  return true;
}

int CCnvOutput::Finish() {
  if (!m_file.IsOpen()) return 0;
  if (!FlushRows()) {
    LogSystemError(tw::os::CrtFormat("Unitize failed to write '%s'.", Path().c_str()));
    return 0;
  }
  if (m_bRos && m_nRows == 0) {
    // The conversion has no bottle file: none stays beside the new .cnv,
    // not even one of an earlier conversion.
    const std::string path = Path();
    // Both facts are taken before Delete. In place, the path names the input itself, which must
    // not be removed.
    const bool inPlace = IsInPlace();
    m_file.Delete();
    if (!inPlace) std::remove(path.c_str());
    CDiagnostics::Log("WARNING: no bottles fired - .ROS file will be deleted.", CDiagnostics::LOG_WARNINGS);
    return 1;
  }
  if (!Patch(m_nvaluesPos, tw::os::CrtFormat("# nvalues = %ld", m_nRows))) {
    LogSystemError("fsetpos failed - Unitize cannot continue.");
    return 0;
  }
  for (std::size_t i = 0; i < m_spanPos.size(); ++i) {
    SCnvColumn& c = m_columns[i];
    // A column that never got a value still has its starting extremes: the minimum becomes 0, then
    // the maximum, far below it, is raised to 0, and the span reads as zero to zero.
    if (c.minimum == 3.4028234663852886e38) c.minimum = 0.0;
    if (c.maximum < c.minimum) c.maximum = c.minimum;
    char low[40], high[40];
    if (!GetFormatStr(c.calcID, c.unitID, c.minimum, low, sizeof low) ||
        !GetFormatStr(c.calcID, c.unitID, c.maximum, high, sizeof high)) {
      CDiagnostics::Log("Unitize failed to write spans to file header.", CDiagnostics::LOG_ERRORS);
      return 0;
    }
    if (!Patch(m_spanPos[i], tw::os::CrtFormat("# span %d =%s,%s", static_cast<int>(i), low, high))) {
      LogSystemError("fsetpos failed.");
      return 0;
    }
  }
  // Comes last: a return before this point leaves the file uncommitted, to be abandoned by the
  // destructor.
  if (!m_file.Commit()) {
    LogSystemError(tw::os::CrtFormat("Unitize failed to write '%s'.", Path().c_str()));
    return 0;
  }
  return 1;
}

}  // namespace UN2009
