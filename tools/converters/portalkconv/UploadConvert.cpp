/*
 * Turns one uploaded text into a .cnv file. ConvertUpload copies the header, finds the start time
 * and sample interval, and tells from the commas and colons of the first data line which values
 * the lines hold. That goes into a Layout, from which MakeColumns builds the column list and
 * LineConverter the values; the two are paired by index, so they must keep the same order. The
 * data are read twice: once for the count and spans that stand ahead of the rows, once to write
 * the rows. The staged output is also committed, with just the copied header, when no start line
 * or no data is found.
 */
#include "tools/converters/portalkconv/UploadConvert.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"

namespace tw::portalkconv {
namespace {

using tw::os::CrtFormat;

// Enters rows and spans like a measured value: one gap in a temperature column running from 5 to
// 20 makes its low -99.
constexpr double kMissing = -99.0;       // a value the line does not hold
constexpr double kNoInterval = -999.0;   // a sample interval the upload does not state
constexpr std::size_t kSpanWidth = 38;   // the span lines' width in every .cnv
constexpr const char* kFlagValue = "  0.000e+00";

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by month number, hence the 0 in front. February has 28 here; SecondsSince1990 adds the
// leap day.
constexpr int kMonthDays[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

enum class Format { Temperature, Conductivity, Pressure, Salinity, SoundVelocity, Julian };

struct Column {
  const char* name;
  Format format;
  // Kept apart from `format` because spans and rows can differ: salinity has four decimals in its
  // span and five in its rows.
  int spanDecimals;
  // The bounds start on the wrong sides of each other, so that the first ordinary value sets both.
  double low = 1e37;
  double high = -1e37;
};

// "%11.<decimals>f", every field after a blank so that a row splits on
// blanks into its values: a value too wide drops decimals (a Julian time of
// 1000 or more has five), then takes the exponent form.
std::string FormatValue(Format format, double v) {
  const int decimals = [format] {
    switch (format) {
      case Format::Temperature: return 4;
      case Format::Conductivity:
      case Format::Salinity: return 5;
      case Format::Pressure: return 3;
      case Format::SoundVelocity: return 2;
      case Format::Julian: return 6;
    }
    return 4;
  }();
  return tw::os::ColumnFixed(v, 11, decimals);
}

// unique_ptr calls its deleter for non-null pointers only, so a failed fopen does not reach
// fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Lines as a text-mode read gives them: whole, with CR LF read as LF.
class LineReader {
 public:
  explicit LineReader(std::FILE* file) : file_(file) {}
  // The line keeps its '\n', so the length checks of the callers count it. A last line without a
  // line end is still given; false means that nothing was left to read.
  bool Next(std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(file_)) != EOF) {
      line += static_cast<char>(c);
      if (c == '\n') break;
    }
    if (line.ends_with("\r\n")) line.erase(line.size() - 2, 1);
    return !line.empty();
  }
  long long Tell() const { return ftello(file_); }
  void Seek(long long pos) { fseeko(file_, pos, SEEK_SET); }

 private:
  std::FILE* file_;
};

// Lines written as a text-mode write gives them: each with CR LF.
class LineWriter {
 public:
  explicit LineWriter(std::FILE* file) : file_(file) {}
  void Line(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputs("\r\n", file_);
  }
  // The result to give: the output takes its name only when it was written
  // whole; a file that could not be written is a failure and leaves none.
  int Finish(tw::os::StagedFile& file, int result) { return file.Commit() ? result : kOutputNotOpened; }

 private:
  std::FILE* file_;
};

// LineWriter adds its own line end, so the one read must go first. A last line that had none
// passes unchanged.
std::string_view WithoutLineEnd(std::string_view line) {
  return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
}

// Buffers for sscanf's %s, as long as the text, so that no word overflows.
struct Words {
  // Needs a text that is not empty. b and c can be one shorter than a because at least one
  // character of the text comes before their words. The vectors start zero-filled, so a word that
  // sscanf did not reach reads as an empty string.
  explicit Words(const std::string& text) : a(text.size() + 1), b(a.size()), c(a.size()) {}
  std::vector<char> a, b, c;
};

// The position just after the n-th comma: 0 for n = 0, npos when the line has fewer. In "a,b,c", n
// = 2 gives 4.
std::size_t CommaPosition(std::string_view line, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    pos = line.find(',', pos);
    if (pos == std::string_view::npos) return pos;
    ++pos;
  }
  return pos;
}

// Value n: read after the n-th comma (value 0 from the start of the line).
double ValueAfterComma(const std::string& line, int n) {
  std::size_t pos = CommaPosition(line, n);
  double v = 0;
  // %lf skips blanks and stops at the next comma. An empty field, as in "1.0,,2.0", does not match
  // and gives kMissing.
  if (pos == std::string::npos || std::sscanf(line.c_str() + pos, "%lf", &v) != 1) return kMissing;
  return v;
}

// The date text that starts two characters after the n-th comma.
std::string_view DateAfterComma(std::string_view line, int n) {
  std::size_t pos = CommaPosition(line, n);
  // The empty text returned here fails to parse in JulianTime, so a line without its date gets -99
  // as its time.
  if (pos == std::string_view::npos || pos + 1 >= line.size()) return {};
  return line.substr(pos + 1);
}

// Compares three letters without regard to case, so "jan" and "January" both give 1. An unknown
// name gives 13, which the day count accepts, instead of an error.
int MonthFromName(const char* name) {
  for (int m = 0; m < 12; ++m)
    if (strncasecmp(name, kMonths[m], 3) == 0) return m + 1;
  return 13;
}

const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : "???"; }

struct StartTime {
  std::string text;
  // The reference year for Julian times that do not wrap.
  int year = 0;
};

// "start time = 14 Jun 2006 12:00:00" or "start time = 06-14-2006 12:00:00".
StartTime ReadStartLine(const std::string& line) {
  Words w(line);
  StartTime start;
  // The length of the first word tells the two forms apart: a day has at most two characters,
  // "06-14-2006" has ten. Both come out month first, as "Jun 14 2006 12:00:00".
  if (std::sscanf(line.c_str(), "start time = %s", w.a.data()) == 1 &&
      std::string_view(w.a.data()).size() > 2) {
    int month = 0, day = 0;
    std::sscanf(line.c_str(), "start time = %s %s", w.a.data(), w.b.data());
    std::sscanf(w.a.data(), "%d-%d-%d", &month, &day, &start.year);
    start.text = CrtFormat("%s %02d %d %s", MonthName(month), day, start.year, w.b.data());
  } else {
    std::sscanf(line.c_str(), "start time = %s %s %d %s", w.a.data(), w.b.data(), &start.year,
                w.c.data());
    start.text = CrtFormat("%s %s %d %s", w.b.data(), w.a.data(), start.year, w.c.data());
  }
  return start;
}

// The inductive-modem recorder has no start line: its first sample tells.
StartTime StartFromFirstSample(const std::string& line) {
  std::string blanked = line;
  // With the commas left in, the first %s would take the comma after the number before it instead
  // of the day.
  std::replace(blanked.begin(), blanked.end(), ',', ' ');
  auto commas = std::count(line.begin(), line.end(), ',');
  Words w(line);
  std::vector<char> clock(w.a.size());
  StartTime start;
  double temperature = 0, pressure = 0;
  // The date has a comma inside and one before it, so 2 commas mean temperature and date, and 3
  // mean a pressure between them. With another count there is no start to read: the text stays
  // empty and the year 0.
  if (commas == 2)
    std::sscanf(blanked.c_str(), "%lf %s %s %d %s", &temperature, w.a.data(), w.b.data(),
                &start.year, clock.data());
  else if (commas == 3)
    std::sscanf(blanked.c_str(), "%lf %lf %s %s %d %s", &temperature, &pressure, w.a.data(),
                w.b.data(), &start.year, clock.data());
  else
    return start;
  start.text = CrtFormat("%s %s %d %s", w.b.data(), w.a.data(), start.year, clock.data());
  return start;
}

// What one conversion knows once the first data line was read.
struct Layout {
  Upload kind;
  UploadOptions options;
  // Matters only for a TWL83 or TWL83IM whose data hold a pressure; the TWL 81 branches do not
  // look at it.
  bool depth = false;
  bool time = false;
  bool pressureInData = false;
  bool salinity = false;
  bool soundVelocity = false;
  int startYear = 0;
};

std::vector<Column> MakeColumns(const Layout& l) {
  std::vector<Column> columns{{"t090: temperature, ITS-90 [deg C]", Format::Temperature, 4}};
  // A TWL 81 file has its pressure column even when the data have none, since Values then fills in
  // the deployment pressure. The other recorders get the column only with pressure in the data.
  if (l.kind == Upload::TWL81) {
    columns.push_back({"c0S/m: conductivity [S/m]", Format::Conductivity, 5});
    columns.push_back({"pr: pressure [db]", Format::Pressure, 3});
    if (l.salinity) columns.push_back({"sal00: salinity, PSS-78 [PSU]", Format::Salinity, 4});
    if (l.soundVelocity)
      columns.push_back({"svC: sound velocity, chen millero [m/s]", Format::SoundVelocity, 2});
  } else if (l.pressureInData) {
    columns.push_back(l.depth ? Column{"depS: depth, salt water [m]", Format::Pressure, 3}
                              : Column{"pr: pressure [db]", Format::Pressure, 3});
  }
  if (l.time) {
    columns.push_back({"timeJ: time [julian days]", Format::Julian, 6});
    if (l.kind == Upload::TWL81 && l.options.timeDifference)
      columns.push_back({"user1: time difference [JDays]", Format::Julian, 6});
  }
  return columns;
}

// The column values of data lines, in column order.
class LineConverter {
 public:
  // Keeps a reference: the layout must be complete before the first line is converted and must
  // outlive the converter.
  explicit LineConverter(const Layout& layout) : l_(layout) {}

  std::vector<double> Values(const std::string& line) {
    std::vector<double> v{ValueAfterComma(line, 0)};
    int last = 0;  // the comma whose value was read last
    if (l_.kind == Upload::TWL81) {
      v.push_back(ValueAfterComma(line, last = 1));
      // The deployment pressure uses up no comma. Without pressure in the data `last` stays 1, so
      // salinity is read after comma 2 and the date is looked for after comma 3.
      v.push_back(l_.pressureInData ? ValueAfterComma(line, last = 2)
                                    : l_.options.deploymentPressure);
      if (l_.salinity) v.push_back(ValueAfterComma(line, ++last));
      if (l_.soundVelocity) v.push_back(ValueAfterComma(line, ++last));
    } else if (l_.pressureInData) {
      double p = ValueAfterComma(line, last = 1);
      v.push_back(l_.depth ? DepthFromPressure(p, l_.options.latitude) : p);
    }
    if (l_.time) {
      double julian = JulianTime(DateAfterComma(line, last + 1), l_.startYear,
                                 l_.options.julianWrap);
      v.push_back(julian);
      if (l_.kind == Upload::TWL81 && l_.options.timeDifference) {
        // In days, like the Julian time itself: 10 seconds give 0.000116. The first line has no
        // predecessor and gets 0.
        v.push_back(first_ ? 0.0 : julian - previous_);
        previous_ = julian;
      }
    }
    first_ = false;
    return v;
  }

 private:
  const Layout& l_;
  bool first_ = true;
  double previous_ = 0;
};

// Calls `use` for the first data line and each one after it, up to the end
// of the file, the instrument's prompt or a line of 2 characters or fewer.
long ForEachDataLine(LineReader& reader, const std::string& first,
                     const std::function<void(const std::string&)>& use) {
  // Taken without the checks below, because the caller has already read and judged this line.
  use(first);
  long count = 1;
  std::string line;
  // The size includes the '\n', so a blank line or one holding a single character ends the data.
  while (reader.Next(line) && line.size() > 2 && !line.starts_with("S>")) {
    use(line);
    ++count;
  }
  return count;
}

}  // namespace

double DepthFromPressure(double p, double latitude) {
  double x = std::sin(latitude * 0.01745329237161969);
  // Degrees to radians; the sine is then squared, so a latitude and its negative give the same
  // gravity.
  x *= x;
  // Gravity for the latitude, with a term that grows with pressure. The polynomial below is
  // divided by it: 1000 dbar at 45 degrees gives about 989.5 m.
  double g = 9.780318 * (1.0 + (5.2788e-3 + 2.36e-5 * x) * x) + 1.092e-6 * p;
  double depth = (((-1.82e-15 * p + 2.279e-10) * p - 2.2512e-5) * p + 9.72659) * p;
  return g == 0.0 ? depth : depth / g;
}

int64_t SecondsSince1990(int year, int month, int day, int hour, int minute, int second) {
  // For 2006 this gives 501 - 497 = 4 leap days (1992, 1996, 2000, 2004), so 365 * 16 + 4 = 5844
  // days lie before that year.
  auto leapsBefore = [](int64_t y) { return (y - 1) / 4; };  // multiples of 4 in [1, y)
  int64_t days = 0;
  if (year > 1990) days = 365 * (int64_t{year} - 1990) + leapsBefore(year) - leapsBefore(1990);
  bool leap = year % 4 == 0;
  // Keeps the loop inside kMonthDays: month 13 adds the days of months 1 to 12 and stops there.
  month = std::clamp(month, 1, 13);
  for (int m = 1; m < month; ++m) days += kMonthDays[m] + (m == 2 && leap ? 1 : 0);
  days += int64_t{day} - 1;
  return days * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

double JulianTime(std::string_view dateText, int referenceYear, bool wrap) {
  std::string date(dateText);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // In "06-14-2006" the third character is a dash; in "14 Jun 2006" or "1 Jan 2006" it is not.
  if (date.size() > 2 && date[2] == '-') {
    if (std::sscanf(date.c_str(), "%d-%d-%d, %d:%d:%d", &month, &day, &year, &hour, &minute,
                    &second) != 6)
      return kMissing;
  } else {
    std::vector<char> name(date.size() + 1);
    if (std::sscanf(date.c_str(), "%d %s %d, %d:%d:%d", &day, name.data(), &year, &hour, &minute,
                    &second) != 6)
      return kMissing;
    month = MonthFromName(name.data());
  }
  // With `wrap` each line counts from its own year, otherwise from the year of the start time.
  int reference = wrap ? year : referenceYear;
  int64_t seconds = SecondsSince1990(year, month, day, hour, minute, second) -
                    SecondsSince1990(reference, 1, 1, 0, 0, 0);
  // 14 Jun 2006 12:00 lies 164.5 days after 1 January 00:00; adding 1 makes it 165.5, so the whole
  // part is the day of the year.
  return static_cast<double>(seconds) * (1.0 / 86400.0) + 1.0;
}

int ConvertUpload(Upload kind, const std::string& inputPath, const std::string& outputPath,
                  const UploadOptions& options) {
  // Opened before the output, so a missing input gives kInputNotOpened whatever the output path
  // is.
  File input(std::fopen(inputPath.c_str(), "rb"));
  if (!input) return kInputNotOpened;
  tw::os::StagedFile output;
  if (!output.Open(outputPath)) return kOutputNotOpened;
  LineReader reader(input.get());
  LineWriter writer(output.Get());

  Layout layout{kind, options};
  layout.depth = options.latitude > 0;
  double interval = kNoInterval;
  std::string line;
  // The "*END*" line is not copied here: it is written again after the "#" lines, which belong to
  // the header.
  while (reader.Next(line) && !line.starts_with("*END*")) {
    double stated = 0;
    // A later interval line replaces an earlier one.
    if (kind == Upload::TWL83IM && std::sscanf(line.c_str(), "* sample interval = %lf", &stated) == 1)
      interval = stated;
    if (kind == Upload::TWL81 && line.starts_with("* output salinity")) layout.salinity = true;
    if (kind == Upload::TWL81 && line.starts_with("* output sound")) layout.soundVelocity = true;
    writer.Line(WithoutLineEnd(line));
  }

  StartTime start;
  if (kind != Upload::TWL83IM) {
    bool found = false;
    while (!found && reader.Next(line)) found = line.starts_with("start");
    if (!found) return writer.Finish(output, kNoStartLine);
    start = ReadStartLine(line);
    if (!reader.Next(line)) return writer.Finish(output, kNoData);
    if (std::sscanf(line.c_str(), "sample interval = %lf", &interval) != 1) interval = kNoInterval;
    if (!reader.Next(line)) return writer.Finish(output, kNoData);  // the line after it is skipped
  }

  long long dataStart = 0;
  std::string first;
  for (;;) {
    // Taken before each read, so that it ends up as the offset where the first data line begins;
    // the second pass seeks back to it.
    dataStart = reader.Tell();
    if (!reader.Next(line)) break;
    // Skips blank and very short lines ahead of the data. The length includes the '\n', so "12"
    // counts 3 and is passed over.
    if (line.size() >= 5) {
      first = line;
      break;
    }
  }
  if (first.empty() || first.starts_with("S>")) return writer.Finish(output, kNoData);
  if (kind == Upload::TWL83IM) start = StartFromFirstSample(first);
  layout.startYear = start.year;

  auto commas = std::count(first.begin(), first.end(), ',');
  // Two colons are those of a clock such as 12:00:00.
  layout.time = std::count(first.begin(), first.end(), ':') == 2;
  if (kind == Upload::TWL81) {
    // The commas of a line with pressure but without a date. A date adds two, a missing pressure
    // takes one away: with neither extra column, 2 or 4 commas mean pressure and 3 a date without
    // it.
    long base = 2 + (layout.salinity ? 1 : 0) + (layout.soundVelocity ? 1 : 0);
    layout.pressureInData = commas == base || commas == base + 2;
  } else {
    // 1 comma is temperature and pressure, 3 the same with a date; 0 and 2 are the lines without
    // pressure.
    layout.pressureInData = commas == 1 || commas == 3;
  }

  // The header states the count and the span of each column, so the data
  // are read once for those and once more to be written.
  std::vector<Column> columns = MakeColumns(layout);
  LineConverter spans(layout);
  long count = ForEachDataLine(reader, first, [&](const std::string& data) {
    auto values = spans.Values(data);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i].low = std::min(columns[i].low, values[i]);
      columns[i].high = std::max(columns[i].high, values[i]);
    }
  });

  // The number of value columns and also the index of the flag column that follows them; nquan
  // counts the flag as well.
  const int flag = static_cast<int>(columns.size());
  writer.Line(CrtFormat("# nquan = %d", flag + 1));
  writer.Line(CrtFormat("# nvalues = %8ld", count));
  writer.Line("# units = metric");
  for (int i = 0; i < flag; ++i)
    writer.Line(CrtFormat("# name %d = %s", i, columns[static_cast<std::size_t>(i)].name));
  writer.Line(CrtFormat("# name %d = %s", flag, "flag:  0.000e+00"));
  auto spanLine = [&](std::string text) {
    // Pads only: a longer span line keeps its full text.
    if (text.size() < kSpanWidth) text.resize(kSpanWidth, ' ');
    writer.Line(text);
  };
  for (int i = 0; i < flag; ++i) {
    Column& c = columns[static_cast<std::size_t>(i)];
    // A column of nan values leaves the starting bounds untouched, as nan compares false; its span
    // is then stated as 0 to 0.
    if (c.low == 1e37) c.low = 0;
    if (c.high < c.low) c.high = 0;
    spanLine(CrtFormat("# span %d = %s, %s", i, CrtFormat("%.*f", c.spanDecimals, c.low).c_str(),
                       CrtFormat("%.*f", c.spanDecimals, c.high).c_str()));
  }
  spanLine(CrtFormat("# span %d = %s, %s", flag, "0.000e+00", "0.000e+00"));
  writer.Line(CrtFormat("# interval = seconds: %g", interval));
  writer.Line("# start_time = " + start.text);
  writer.Line("# bad_flag = -9.990e-29");
  writer.Line("# file_type = ascii");
  writer.Line("*END*");

  reader.Seek(dataStart);
  reader.Next(line);
  // A fresh converter, because the time difference depends on the line before: reusing `spans`
  // would measure the first row against the last line of the file.
  LineConverter rows(layout);
  ForEachDataLine(reader, line, [&](const std::string& data) {
    std::string row;
    auto values = rows.Values(data);
    for (std::size_t i = 0; i < columns.size(); ++i) row += FormatValue(columns[i].format, values[i]);
    writer.Line(row + kFlagValue);
  });
  return writer.Finish(output, static_cast<int>(count));
}

}  // namespace tw::portalkconv
