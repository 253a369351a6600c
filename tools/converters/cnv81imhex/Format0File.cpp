/*
 * Turns an upload of hexadecimal sample lines into comma-separated engineering values. CheckHeader
 * reads the header into the firmware class, the two stored-field flags and the pressure range, and
 * ConvertLine decodes by these members, so the header check has to come first. Convert runs it,
 * opens the input again from the start, copies the header and the lines after it, then converts
 * one data line at a time. The output goes to a staged file that gets its name only at the final
 * Commit.
 */
#include "tools/converters/cnv81imhex/Format0File.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/os/Files.h"
#include "platform/utility/DateTime.h"
#include "terminal/conversion/PathRules.h"

namespace {

constexpr int kHeaderLineLimit = 298;

bool Contains(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

void StripLineEnd(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

struct SFileCloser {
  // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
  // fclose.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, SFileCloser>;

// Returns at most `limit` characters, so a longer line arrives in pieces over several calls. The
// extra byte in the buffer holds the terminator of fgets.
bool ReadLine(std::FILE* file, std::string& line, int limit) {
  std::string buffer(static_cast<std::size_t>(limit) + 1, '\0');
  if (!std::fgets(buffer.data(), limit + 1, file)) return false;
  line.assign(buffer.c_str());
  return true;
}

// A whole line of any length.
bool ReadWholeLine(std::FILE* file, std::string& line) {
  line.clear();
  // `c` is an int so that a byte of 0xFF stays distinct from EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) {
    line += static_cast<char>(c);
    if (c == '\n') return true;
  }
  // A last line without a line end still counts; at the end of the file the result is false and
  // `line` is empty.
  return !line.empty();
}

// Gives -1 for a character that is no digit, which ConvertLine tests for.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool CFormat0File::CheckHeader(const std::string& path, std::string& status) {
  m_nFirmwareClass = 0;
  m_bTimeStored = 0;
  m_bPressureStored = 0;
  // Nothing of the file checked before: a header without a range must not
  // be converted with that file's.
  m_dPressureRange = 0;
  bool rangeFound = false;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    status = "unable to open " + path;
    return false;
  }
  bool endFound = false;
  std::string line;
  while (!endFound && ReadLine(file.get(), line, kHeaderLineLimit)) {
    // The narrower text is tested first because "V 1.0" also contains "V 1.". So IM V 1.0 gives 0
    // (not supported), IM V 1.2 gives 1, SM V 2.0 gives 1 and SM V 2.1 gives 2.
    if (Contains(line, "* TWL81-IM V 1.0"))
      m_nFirmwareClass = 0;
    else if (Contains(line, "* TWL81-IM V 1."))
      m_nFirmwareClass = 1;
    if (Contains(line, "* TWL81-SM V 2.0"))
      m_nFirmwareClass = 1;
    else if (Contains(line, "* TWL81-SM V 2"))
      m_nFirmwareClass = 2;
    if (Contains(line, "* store time with each sample")) m_bTimeStored = 1;
    if (Contains(line, "* pressure")) {
      m_bPressureStored = 1;
      // The number is read after the "=" that follows " range": "range = 1014.7" gives 1014.7,
      // while "range = psia" yields no number and leaves rangeFound false.
      const std::size_t range = line.find(" range =");
      rangeFound = range != std::string::npos &&
                   std::sscanf(line.c_str() + line.find('=', range) + 1, "%lf", &m_dPressureRange) == 1;
      if (!rangeFound) status = "could not find pressure sensor range in header";
    }
    endFound = Contains(line, "*END*");
  }
  // Only a warning: with a supported firmware the result can still be true while `status` holds
  // this text.
  if (!endFound) status = "did not find *END* in header";
  if (m_nFirmwareClass == 0) {
    status = "did not find valid firmware version in header";
    return false;
  }
  // Pressures without the sensor's range would be written as numbers all the same, and wrong.
  if (m_bPressureStored && !rangeFound) {
    status = "could not find pressure sensor range in header";
    return false;
  }
  return true;
}

std::string CFormat0File::OutputPath(const std::string& path) {
  return TWTerminal::RemoveExtension(path) + "_hta.asc";
}

bool CFormat0File::ConvertLine(const std::string& hex, std::string& line) const {
  // Five bytes hold temperature and conductivity, two more the pressure, four more the time: at
  // most 11, the size of `b`.
  const std::size_t bytes = 5 + (m_bPressureStored ? 2 : 0) + (m_bTimeStored ? 4 : 0);
  // Two digits make a byte; digits beyond the needed ones are ignored.
  if (hex.size() < 2 * bytes) return false;
  unsigned b[11] = {};
  for (std::size_t i = 0; i < bytes; ++i) {
    const int high = DigitValue(hex[2 * i]);
    const int low = DigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    b[i] = static_cast<unsigned>(high * 16 + low);
  }
  // Two 20-bit counts share the five bytes, high bits first, with b[2] split between them.
  // 186A0186A0 gives 24 * 4096 + 106 * 16 + 0 = 100000 and 65536 + 134 * 256 + 160 = 100000, which
  // become 0.0000 and 0.50000.
  const unsigned temperatureCount = b[0] * 4096 + b[1] * 16 + (b[2] >> 4);
  const unsigned conductivityCount = (b[2] & 15) * 65536 + b[3] * 256 + b[4];
  char text[160];
  std::snprintf(text, sizeof text, "%9.4f,%9.5f", temperatureCount * 0.0001 - 10, conductivityCount * 0.00001 - 0.5);
  line = text;
  std::size_t next = 5;
  if (m_bPressureStored) {
    const double r = (m_dPressureRange - 14.7) * 0.6894757;
    const double f = m_nFirmwareClass == 2 ? 1.7951516544117648e-05 : 1.3871626420454545e-05;
    // Low byte first, unlike the two counts above: the digits 0080 are 32768. With a range of
    // 1014.7, r is 689.4757 and class 1 gives 278.924, class 2 gives 371.100.
    const unsigned count = b[6] * 256 + b[5];
    std::snprintf(text, sizeof text, ", %8.3f", count * r * f - r * 0.05);
    line += text;
    next = 7;
  }
  if (m_bTimeStored) {
    // Unsigned: the clock counts on past 2^31 seconds (the year 2048).
    const unsigned long long seconds = static_cast<unsigned long long>(b[next]) | b[next + 1] << 8 |
                                       b[next + 2] << 16 | static_cast<unsigned long long>(b[next + 3]) << 24;
    // Second 0 is 01 Jan 1980, 00:00:00. The four bytes are stored low byte first and start at
    // byte 5, or at byte 7 when a pressure precedes them.
    const TWUtility::dateTime t = TWUtility::SecondsToDateTimeFourYearCycles(seconds, 1980);
    std::snprintf(text, sizeof text, ", %02d %s %4d, %02d:%02d:%02d", t.day, TWUtility::GetMonthName(t.month), t.year,
                  t.hour, t.minute, t.second);
    line += text;
  }
  return true;
}

std::string CFormat0File::Convert(const std::string& path) {
  if (path.empty()) return "empty file";
  std::string status;
  if (!tw::os::FileExists(path)) return "not a vaild file";
  if (!CheckHeader(path, status)) {
    // A supported file without its pressure range is told as such.
    return m_nFirmwareClass != 0 ? status : "not a vaild file";
  }
  FilePtr input(std::fopen(path.c_str(), "rb"));
  if (!input) return "unable to open " + path;
  const std::string outputPath = OutputPath(path);
  // The output is whole or absent: a conversion that stops leaves nothing
  // under its name.
  tw::os::StagedFile output;
  if (!output.Open(outputPath)) return "unable to open " + outputPath;
  auto write = [&](const std::string& line) {
    const std::string text = line + "\r\n";
    return std::fwrite(text.data(), 1, text.size(), output.Get()) == text.size();
  };
  std::string line;
  int number = 0;
  bool ok = true;
  // Without *END* this copies the whole file; the next read then empties `line`, and the check for
  // the start sample number below stops the conversion.
  while (ok && ReadWholeLine(input.get(), line)) {
    ++number;
    StripLineEnd(line);
    ok = write(line);
    if (Contains(line, "*END*")) break;
  }
  for (int i = 0; i < 3 && ok && ReadWholeLine(input.get(), line); ++i) {
    ++number;
    StripLineEnd(line);
    ok = write(line);
  }
  // `line` is the last of up to three lines after *END*, and it has to be the one with the start
  // sample number.
  if (ok && !Contains(line, "start sample number")) return "did not find start sample number line in file";
  while (ok && ReadWholeLine(input.get(), line)) {
    ++number;
    StripLineEnd(line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    // Tested on the whole line before decoding, since ConvertLine would not look at a comma behind
    // the digits it needs.
    if (Contains(line, ",")) return "found unexpected comma while converting data";
    if (line.empty()) continue;
    std::string converted;
    // `number` counts copied and blank lines too, so it is the line's position in the input.
    if (!ConvertLine(line, converted)) return "invalid hexadecimal data in line " + std::to_string(number);
    ok = write(converted);
  }
  // After a failed write Commit is not called, so no output appears.
  if (!ok || !output.Commit()) return "unable to write " + outputPath;
  return "finished conversion";
}
