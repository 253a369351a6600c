/*
 * Writes a cast as plain text: a header file cut down to the chosen columns, and a data file with
 * labels, separators and converted times. DoTextexport gives a step object to RunCnvPass; Prepare
 * checks the record and builds the list of exported columns, and ProcessScans writes both files
 * from that list, so it must run after. Text passes through a block writer into an output file
 * that is committed only if its writes succeeded and is abandoned otherwise. Labels and values go
 * through the same joining code, which keeps them under the same separator rules.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/calc/CnvLines.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/frame/OutputFile.h"
#include "processing/algorithms/textexport/TextexportData.h"
#include "processing/algorithms/textexport/TimeText.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using CalcCTD::kBadFlag;
using TWUtility::CDiagnostics;
using namespace textexport;

namespace {

// Indexed by the record's separator number: 1 is a tab, for example. A number outside 0 to 3 gives
// the space.
constexpr char kSeparators[] = {' ', '\t', ';', ':'};
// The same width as the %11s of the labels in LabelLine.
constexpr std::size_t kFirstColumnWidth = 11;
constexpr std::size_t kFirstColumnValueMost = 79;
constexpr std::size_t kBlock = 1 << 20;
// Any other value of the record's label setting writes no labels at all.
constexpr int kLabelsOnTop = 0, kLabelsOnEveryPage = 1;

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A column of the data file.
struct SExported {
  int column = 0;
  ETimeKind time = ETimeKind::kNone;
  int timeFormat = 0;  // 0: written as the .cnv writes it
};

// Text gathered and written to an output a block at a time. A failed
// write is kept, so that the output is never committed after it.
class CTextWriter {
 public:
  // The buffer is a sixteenth larger than a block, 65536 bytes more, so a line begun just below
  // the block mark normally still fits.
  explicit CTextWriter(COutputFile& file) : m_file(file), m_buffer(kBlock + (kBlock >> 4)) {}
  // Room for `room` more bytes, the block written out first when it would not hold them.
  char* Room(std::size_t room) {
    // This may flush and may move the buffer, so a pointer from an earlier call must not be used
    // after it. Write into the room, call Used, and only then ask again.
    if (m_used + room > m_buffer.size()) {
      Flush();
      // Nothing is lost in the resize: the flush has just set m_used to 0.
      if (room > m_buffer.size()) m_buffer.resize(room);
    }
    return m_buffer.data() + m_used;
  }
  // The bytes up to `end` (within the room given) are the text's.
  void Used(const char* end) { m_used = static_cast<std::size_t>(end - m_buffer.data()); }
  void Append(const std::string& text) {
    char* at = Room(text.size());
    std::memcpy(at, text.data(), text.size());
    Used(at + text.size());
  }
  bool Full() const { return m_used >= kBlock; }
  bool Flush() {
    // After one failure nothing more is written, but the buffer is still emptied so that Room
    // keeps working. Room ignores the result; the failure is remembered and comes out of the next
    // Flush, at the latest the one in Finish.
    if (m_used > 0 && !m_bFailed) m_bFailed = std::fwrite(m_buffer.data(), 1, m_used, m_file.Get()) != m_used;
    m_used = 0;
    return !m_bFailed;
  }

 private:
  COutputFile& m_file;
  std::vector<char> m_buffer;
  std::size_t m_used = 0;
  bool m_bFailed = false;
};

class CTextexportStep : public CCnvStep {
 public:
  explicit CTextexportStep(const STextexportData& record) : m_record(record) {
    m_firstValue = record.m_strFirstColumnValue;
    const char* keyword = "textexport:first_column_value=";
    const std::size_t at = record.m_strExtraParameters.find(keyword);
    // The extra parameter takes precedence over the record's own value and runs to the next blank:
    // "textexport:first_column_value=A12 x" gives "A12". A value given this way cannot contain a
    // blank.
    if (at != std::string::npos) {
      const std::size_t begin = at + std::strlen(keyword);
      const std::size_t end = record.m_strExtraParameters.find(' ', begin);
      m_firstValue = record.m_strExtraParameters.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
    if (m_firstValue.size() > kFirstColumnValueMost) m_firstValue.resize(kFirstColumnValueMost);
    m_bShortLabels = HasExtraParameter(record, "textexport:label_format=mon/day/yr_hh:mm");
    const int separator = record.m_ColumnSeparator;
    m_separator = kSeparators[separator >= 0 && separator <= 3 ? separator : 0];
  }

  const char* ModuleWord() const override { return "textexport"; }
  const char* Version() const override { return "7.23.1"; }
  // The input is only read; the outputs are this library's own.
  bool HasOutput() const override { return false; }

  bool Prepare(CCnvPass& pass) override {
    // All the input's columns are checked, also those that are not exported.
    for (int i = 0; i < pass.Columns(); ++i)
      if (pass.Column(i).variable.calcID < 0) {
        // The variable table cannot place the column: nothing to write it as.
        CDiagnostics::Log(("Textexport: unknown variable " + pass.Column(i).shortName + " in " + pass.InputPath()).c_str(),
                          CDiagnostics::LOG_ERRORS);
        return false;
      }
    // Checked only for labels on every page, the one mode in which WriteDataFile divides by this
    // number.
    if (m_record.m_LabelColumns == kLabelsOnEveryPage && !TextexportRules::kLinesPerPage.Accepts(m_record.m_nLinesPerPage))
      return pass.Fail("Error, lines per page must be greater than 0", "");
    // Elapsed times and Julian days count from the start time: without one
    // this file has neither converted (the next file of the run may).
    m_base.systemToLocal = m_record.m_bSystemTimeToLocal != 0;
    bool started = false;
    for (const std::string& line : pass.HeaderLines()) {
      if (StartsWith(line, "# file_type")) break;
      if (StartsWith(line, "# start_time ="))
        started = GetSTime(line.c_str() + std::strlen("# start_time ="), &m_base.startSeconds, &m_base.startYear) != 0;
    }
    int julian = m_record.m_nJulianDaysFormat, elapsed = m_record.m_nElapsedTimeFormat;
    // A start time that parses but comes out as 0 seconds counts as missing too.
    if (!started || m_base.startSeconds == 0) {
      CDiagnostics::Log("ERROR: Textexport failed to parse start time.  Julian Days and Elapsed time will not be converted.",
                        CDiagnostics::LOG_ERRORS);
      // Format 0 writes the numbers as they stand. System, instrument and NMEA times keep their
      // formats, as they do not depend on the start time.
      julian = elapsed = 0;
    }
    for (int i = 0; i < pass.Columns(); ++i) {
      // A column beyond the end of the switch list is not exported. With {1, 0, 1} and four
      // columns the list holds 0 and 2, in rising order, and WriteHeaderFile relies on that order.
      if (i >= static_cast<int>(m_record.m_SelectArray.size()) || m_record.m_SelectArray[static_cast<std::size_t>(i)] == 0)
        continue;
      SExported e;
      e.column = i;
      e.time = TimeKindOf(pass.Column(i).variable);
      switch (e.time) {
        case ETimeKind::kSystem: e.timeFormat = m_record.m_nSystemTimeFormat; break;
        case ETimeKind::kElapsed: e.timeFormat = elapsed; break;
        case ETimeKind::kInstrument: e.timeFormat = m_record.m_nInstrumentTimeFormat; break;
        case ETimeKind::kNmea: e.timeFormat = m_record.m_nNmeaTimeFormat; break;
        case ETimeKind::kJulianDays: e.timeFormat = julian; break;
        case ETimeKind::kNone: break;
      }
      // An unknown format falls back to the plain number instead of failing the run.
      if (e.timeFormat < 0 || e.timeFormat > 5) e.timeFormat = 0;
      m_exported.push_back(e);
    }
    return true;
  }

  bool ProcessScans(CCnvPass& pass) override {
    // The header file is finished before the data file is begun, so it stays if the data file then
    // fails.
    if (m_record.m_bWriteHeaderFile != 0 && !WriteHeaderFile(pass)) return false;
    if (m_record.m_bWriteDataFile != 0 && !WriteDataFile(pass)) return false;
    return true;
  }

 private:
  static std::string PathOr(const std::string& path, const std::string& output, const char* extension) {
    // The extension is added to the output path, not put in place of one: "out" gives "out.ASC".
    return path.empty() ? output + extension : path;
  }

  bool Open(CCnvPass& pass, COutputFile& file, const std::string& path) {
    if (file.Open(path, pass.InputPath(), "txt")) return true;
    return pass.Fail("Error, can't open ", path);
  }

  bool Finish(CCnvPass& pass, COutputFile& file, CTextWriter& writer) {
    // The flush comes first because Commit must not run when text failed to reach the file.
    if (writer.Flush() && file.Commit()) return true;
    file.Abandon();
    return pass.Fail("Error, can't write ", file.Path());
  }

  // The header cut down to the chosen columns, renumbered from 0.
  bool WriteHeaderFile(CCnvPass& pass) {
    const std::string path = PathOr(m_record.m_strHeaderFilePath, pass.OutputPath(), ".HDR");
    COutputFile file;
    if (!Open(pass, file, path)) return false;
    std::string text;
    const auto& lines = pass.HeaderLines();
    std::size_t k = 0;
    while (k < lines.size() && !StartsWith(lines[k], "# nquan =")) text += lines[k++];
    // Replaces the input's own count line, which the next statement steps over.
    text += tw::os::CrtFormat("# nquan = %d\r\n", static_cast<int>(m_exported.size()));
    ++k;
    // The two lines after the count are copied unchanged. The loops below then expect one name
    // line for each input column, followed by one span line for each, in column order.
    for (int j = 0; j < 2 && k < lines.size(); ++j) text += lines[k++];
    for (const char* kind : {"name", "span"}) {
      int index = 0;
      std::size_t next = 0;
      // k moves on for dropped columns too, which keeps the lines in step with the column numbers.
      for (int i = 0; i < pass.Columns() && k < lines.size(); ++i, ++k) {
        if (next >= m_exported.size() || m_exported[next].column != i) continue;
        ++next;
        const std::size_t equals = lines[k].find('=');
        // Only the part before the equals sign is new. With columns 0 and 2 exported, "# name 2 =
        // x" becomes "# name 1 = x", and the line end comes along with the copied rest.
        text += tw::os::CrtFormat("# %s %d ", kind, index++) + (equals != std::string::npos ? lines[k].substr(equals) : "\r\n");
      }
    }
    for (; k < lines.size(); ++k) text += lines[k];
    CTextWriter writer(file);
    writer.Append(text);
    return Finish(pass, file, writer);
  }

  // A text of a line, standing at `text`: as it is with the space
  // separator, else without its leading blanks and followed by the
  // separator unless it is the last. The end of the line so far.
  char* Joined(char* text, std::size_t length, bool last) const {
    if (m_separator == ' ') return text + length;
    std::size_t blanks = 0;
    while (blanks < length && text[blanks] == ' ') ++blanks;
    // With a tab as separator "     12.345" becomes "12.345" and a tab. Source and target overlap,
    // hence memmove. A text without leading blanks grows by one byte, so callers must leave room
    // for it.
    if (blanks > 0) std::memmove(text, text + blanks, length - blanks);
    char* end = text + (length - blanks);
    if (!last) *end++ = m_separator;
    return end;
  }
  char* Joined(char* at, const std::string& text, bool last) const {
    std::memcpy(at, text.data(), text.size());
    return Joined(at, text.size(), last);
  }

  // The first column's name or value, 11 characters wide with the space separator.
  std::string FirstColumn(const std::string& text) const {
    // With the space separator "AB" becomes nine blanks, "AB" and one more blank, and a longer
    // text is cut to 11 characters. With the others the text stays whole and the separator follows
    // it.
    if (m_separator != ' ') return text + m_separator;
    std::string field = text.size() >= kFirstColumnWidth ? text.substr(0, kFirstColumnWidth)
                                                         : std::string(kFirstColumnWidth - text.size(), ' ') + text;
    return field + ' ';
  }

  std::string LabelLine(const CCnvPass& pass) const {
    std::string line;
    if (m_record.m_bAddFirstColumn != 0) line += FirstColumn(m_record.m_strFirstColumnName);
    for (std::size_t k = 0; k < m_exported.size(); ++k) {
      const SExported& e = m_exported[k];
      std::string label;
      if (e.timeFormat != 0) {
        // A converted time column is labelled by its format, not by the variable's name.
        label = TimeLabel(e.timeFormat, m_separator == ' ' ? 0 : m_separator, m_bShortLabels);
      } else {
        label = pass.Column(e.column).shortName;
        // "sal" becomes "Sal". The cast matters because toupper is undefined for negative char
        // values.
        if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
      }
      // Pads a short label but does not cut a long one, which then takes more than 11 characters.
      const std::string field = tw::os::CrtFormat("%11s", label.c_str());
      // One byte longer than the field for the separator Joined may add, then cut back to the end
      // it returns.
      std::string joined(field.size() + 1, ' ');
      joined.resize(static_cast<std::size_t>(Joined(joined.data(), field, k + 1 == m_exported.size()) - joined.data()));
      line += joined;
    }
    return line + "\r\n";
  }

  bool WriteDataFile(CCnvPass& pass) {
    const std::string path = PathOr(m_record.m_strDataFilePath, pass.OutputPath(), ".ASC");
    COutputFile file;
    if (!Open(pass, file, path)) return false;
    CTextWriter writer(file);
    const int labels = m_record.m_LabelColumns;
    const std::string labelLine = labels == kLabelsOnTop || labels == kLabelsOnEveryPage ? LabelLine(pass) : "";
    writer.Append(labelLine);
    // A form feed starts the new page, and the labels follow at once.
    const std::string pageBreak = '\f' + labelLine;
    const std::string first = m_record.m_bAddFirstColumn != 0 ? FirstColumn(m_firstValue) : "";
    const std::string newBad = ReplacementText();
    const int flag = pass.FlagColumn();
    // Without a flag column there is nothing to exclude by, and all scans are written.
    const bool exclude = m_record.m_bExcludeBadScans != 0 && flag >= 0;
    const bool replace = m_record.m_bReplaceBadFlag != 0;
    const char timeSeparator = m_separator == ' ' ? 0 : m_separator;
    // The most a line takes: a field prints at most 32 characters (a time
    // or the replacement no more than that either), then the line end and
    // a page's labels.
    const std::size_t room = first.size() + m_exported.size() * (std::max<std::size_t>(48, newBad.size()) + 1) + 2 +
                             (labels == kLabelsOnEveryPage ? pageBreak.size() : 0);
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    long lines = 0;
    while (pass.ReadScan(scan.data())) {
      if (!(exclude && scan[static_cast<std::size_t>(flag)] == kBadFlag)) {
        char* const line = writer.Room(room);
        std::memcpy(line, first.data(), first.size());
        char* out = line + first.size();
        for (std::size_t k = 0; k < m_exported.size(); ++k) {
          const SExported& e = m_exported[k];
          const double value = scan[static_cast<std::size_t>(e.column)];
          const bool last = k + 1 == m_exported.size();
          // The order of the cases matters: a bad value is replaced if asked, and otherwise goes
          // to the plain format, never to the time conversion.
          if (value == kBadFlag && replace) {
            out = Joined(out, newBad, last);
          } else if (e.timeFormat != 0 && value != kBadFlag) {
            out = Joined(out, TimeText(e.time, pass.Column(e.column).variable, value, e.timeFormat, m_base, timeSeparator),
                         last);
          } else {
            // The field is printed in place at the end of the line and Joined then trims it there.
            // A length of 0 or less leaves the field empty.
            const int length = pass.Column(e.column).field.Format(value, out);
            out = Joined(out, static_cast<std::size_t>(length > 0 ? length : 0), last);
          }
        }
        *out++ = '\r';
        *out++ = '\n';
        if (labels == kLabelsOnEveryPage && ++lines % m_record.m_nLinesPerPage == 0) {
          std::memcpy(out, pageBreak.data(), pageBreak.size());
          out += pageBreak.size();
        }
        writer.Used(out);
        // Leaving the loop is enough: the writer remembers the failure, and Finish abandons the
        // file and shows the message.
        if (writer.Full() && !writer.Flush()) break;
      }
      if (pass.AfterScan()) break;
    }
    // ReadScan ends the loop both at the end of the data and on a failure, so the two are told
    // apart here.
    if (pass.ReadFailed()) {
      file.Abandon();
      return false;
    }
    return Finish(pass, file, writer);
  }

  // The bad flag's replacement: fixed with three decimals, or in the
  // exponent form of a field when it would be too wide.
  std::string ReplacementText() const {
    const double value = m_record.m_dNewBadFlag;
    // 9999 gives "   9999.000", while 10000 takes the other branch and prints as "   1.000e+04"
    // before SkipExpDigit.
    if (std::fabs(value) < 10000.0) return tw::os::CrtFormat("%11.3f", value);
    std::string text = tw::os::CrtFormat("%12.3e", value);
    SkipExpDigit(text.data());
    // SkipExpDigit works on the characters in place, so the length is taken again from the
    // terminator.
    text.resize(std::strlen(text.c_str()));
    return text;
  }

  // Not a copy: the record must outlive the step, as it does within DoTextexport.
  const STextexportData& m_record;
  std::string m_firstValue;
  bool m_bShortLabels = false;
  char m_separator = ' ';
  // Filled by Prepare and read for each time value that is converted.
  STimeBase m_base;
  std::vector<SExported> m_exported;
};

}  // namespace

int DoTextexport(STextexportData* record) {
  if (record == nullptr) return 0;
  CTextexportStep step(*record);
  return RunCnvPass(*record, step);
}
