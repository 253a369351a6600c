/*
 * Turns binary records into text in two stages: the block's length is checked against the record
 * count and its CRC compared, then each record is unpacked, converted with the calibration and
 * printed as one line. A wrong CRC does not stop the decoding; it is only reported beside the
 * text. Times come either from a start time at the head of the block, advanced by the interval, or
 * from the record itself, depending on the format. Every line of a block has the same length,
 * which callers can use to size their buffers.
 */
#include "tools/converters/portalkconv/BinaryBlocks.h"

#include <array>
#include <cmath>

#include "platform/os/Crc32.h"
#include "platform/os/NumberFormat.h"

namespace tw::portalkconv {
namespace {

using tw::os::CrtFormat;

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Counted for a common year; TimeText adds the leap day from March on.
constexpr int kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}
// Two 20-bit counts share the middle byte: 12 34 56 78 9A (hexadecimal) holds temperature 0x12345
// and pressure 0x6789A.
uint32_t TemperatureCount(const uint8_t* r) { return r[0] * 4096u + r[1] * 16u + (r[2] >> 4); }
uint32_t PressureCount(const uint8_t* r) { return (r[2] & 0x0Fu) * 65536u + r[3] * 256u + r[4]; }

// The line's texts stand at fixed positions; each text longer than its slot
// is cut by the next one.
std::string Line(const std::string& temperature, const std::string* pressure, uint32_t time) {
  // The formats pad to at least 8 and 10 characters and the cut stops anything longer, so with the
  // 25 characters of the time a line has exactly 33 or 43. A changed format or cut must keep
  // agreeing with the line length constants.
  std::string line = temperature.substr(0, 8);
  if (pressure) line += pressure->substr(0, 10);
  return line + TimeText(time);
}

// A block of `records` records of `size` bytes after `start` bytes, checked
// against its length. The CRC covers everything before its own 4 bytes.
std::optional<DecodedBlock> Checked(std::span<const uint8_t> block, std::size_t start,
                                    std::size_t records, std::size_t size) {
  // The order matters: size 0 must not reach the division, and a block shorter than start + 4
  // would wrap the unsigned subtraction. Dividing instead of multiplying keeps a huge record count
  // from overflowing. With start 4 and 10 records of 5 bytes, 58 bytes pass and 57 do not, as 49 /
  // 5 is 9.
  if (size == 0 || block.size() < start + 4 || records > (block.size() - start - 4) / size)
    return std::nullopt;
  const std::size_t covered = start + records * size;
  DecodedBlock decoded;
  decoded.crcMatches = Crc32(block.first(covered)) == BigEndian32(block.data() + covered);
  return decoded;
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
  return ~tw::os::UpdateCrc32Register(tw::os::kCrc32Start, bytes.data(), bytes.size());
}

std::size_t RecordSize83(int format) {
  switch (format) {
    // 3 bytes hold the temperature alone, 5 add the pressure; formats 2 and 3 append a 4-byte time
    // to these.
    case 0: return 3;
    case 1: return 5;
    case 2: return 7;
    case 3: return 9;
    default: return 0;
  }
}

std::size_t RecordSize83IM(int format) {
  switch (format) {
    // Temperature in 3 bytes and time in 4; format 1 puts 2 more bytes of pressure count and 2 of
    // pressure temperature count between them.
    case 0: return 7;
    case 1: return 11;
    default: return 0;
  }
}

bool HasPressure83(int format) { return format == 1 || format == 3; }
bool HasPressure83IM(int format) { return format == 1; }

std::size_t BlockSize83(int format, std::size_t records) {
  std::size_t size = RecordSize83(format);
  if (size == 0) return 0;
  return (format < 2 ? 4 : 0) + records * size + 4;
}

std::size_t BlockSize83IM(int format, std::size_t records) {
  std::size_t size = RecordSize83IM(format);
  return size == 0 ? 0 : records * size + 4;
}

std::string TimeText(uint32_t seconds) {
  uint32_t days = seconds / 86400;
  uint32_t rest = seconds % 86400;
  // Days are counted in four-year cycles of 1461, each beginning with its leap year; hence the
  // first length of 366 below and 365 after it.
  int year = 1980 + 4 * static_cast<int>(days / 1461);
  int day = static_cast<int>(days % 1461);
  for (int length = 366; day >= length; length = 365) {
    day -= length;
    ++year;
  }
  bool leap = year % 4 == 0;
  // Searches backwards for the last month that has begun. Day 59 of 1980 lies before March, which
  // starts at 60 in a leap year, so it becomes 59 - 31 + 1 = 29 Feb.
  int month = 11;
  while (month > 0 && day < kDaysBeforeMonth[month] + (leap && month >= 2 ? 1 : 0)) --month;
  int dayOfMonth = day - kDaysBeforeMonth[month] - (leap && month >= 2 ? 1 : 0) + 1;
  return CrtFormat(", %02d %s %4d, %02d:%02d:%02d\r\n", dayOfMonth, kMonths[month], year,
                   static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60),
                   static_cast<int>(rest % 60));
}

std::optional<DecodedBlock> Decode83(std::span<const uint8_t> block, int format,
                                     std::size_t records, int32_t interval,
                                     const double (&coefficients)[4]) {
  const std::size_t size = RecordSize83(format);
  const std::size_t start = format < 2 ? 4 : 0;
  auto decoded = Checked(block, start, records, size);
  if (!decoded) return std::nullopt;
  const bool pressure = HasPressure83(format);
  // The cast makes an interval of -1 count as 65535 seconds.
  const uint32_t step = static_cast<uint16_t>(interval);
  uint32_t running = start ? LittleEndian32(block.data()) : 0;
  decoded->text.reserve(records * (pressure ? kLineWithPressure : kLineWithoutPressure));
  for (std::size_t i = 0; i < records; ++i) {
    const uint8_t* r = block.data() + start + i * size;
    double t = TemperatureCount(r) / coefficients[0] - coefficients[1];
    std::string p;
    if (pressure) p = CrtFormat(", %8.3lf", PressureCount(r) / coefficients[2] - coefficients[3]);
    // Taken before the step is added, so the first record carries the start time itself.
    uint32_t time = running;
    if (start)
      running += step;
    else
      time = LittleEndian32(r + (pressure ? 5 : 3));
    decoded->text += Line(CrtFormat("%8.4lf", t), pressure ? &p : nullptr, time);
  }
  return decoded;
}

std::optional<DecodedBlock> Decode83IM(std::span<const uint8_t> block, int format,
                                       std::size_t records, const double (&c)[17]) {
  const std::size_t size = RecordSize83IM(format);
  auto decoded = Checked(block, 0, records, size);
  if (!decoded) return std::nullopt;
  const bool pressure = HasPressure83IM(format);
  decoded->text.reserve(records * (pressure ? kLineWithPressure : kLineWithoutPressure));
  for (std::size_t i = 0; i < records; ++i) {
    const uint8_t* r = block.data() + i * size;
    uint32_t count = TemperatureCount(r);
    double t = kNoTemperature;
    if (count != 0) {
      double L = std::log(static_cast<double>(count));
      // The polynomial in the logarithm of the count gives the reciprocal of the kelvin
      // temperature.
      t = 1.0 / (c[0] + c[1] * L + c[2] * L * L + c[3] * L * L * L) - 273.15;
    }
    std::string p;
    if (pressure) {
      int32_t n = static_cast<int32_t>(PressureCount(r));
      // Sign extension of the 20-bit count: 0xFFFF0 becomes -16, which the division by 16 below
      // turns into -1.0.
      if (n & 0x80000) n -= 0x100000;
      double ptc = r[5] * 256.0 + r[6];
      // The pressure sensor has its own temperature, which corrects first the offset and then the
      // span of the pressure count. A thermistor count of 0 therefore leaves the pressure
      // unaffected.
      double pt = c[4] + c[5] * ptc + c[6] * ptc * ptc;
      double x = n / 16.0 - c[7] - c[8] * pt - c[9] * pt * pt;
      double y = x * c[10] / (c[10] + c[11] * pt + c[12] * pt * pt);
      double psia = c[13] + c[14] * y + c[15] * y * y;
      // Absolute psi less 14.7 for the atmosphere, converted to decibars; the last coefficient is
      // an offset in decibars.
      p = CrtFormat(", %8.3lf", (psia - 14.7) * 0.6894759 + c[16]);
    }
    decoded->text += Line(CrtFormat("%8.4f", t), pressure ? &p : nullptr,
                          LittleEndian32(r + (pressure ? 7 : 3)));
  }
  return decoded;
}

}  // namespace tw::portalkconv
