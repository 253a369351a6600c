/*
 * Checks the decoding of binary memory blocks into text lines. Crc32, TimeText and Decode83 are
 * called directly, Binary83 and Binary83IM through the loaded library. BlockBuilder puts together
 * records and closes them with a checksum from a separate bitwise CRC, so the expected values do
 * not lean on the code under test. The results follow from the line widths: 33 characters a record
 * without pressure and 43 with it, negative when the checksum differs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/converters/portalkconv/BinaryBlocks.h"
#include "tools/converters/portalkconv/tests/Library.h"

namespace {

using namespace tw::portalkconv;
using portalkconv_test::Binary83Fn;
using portalkconv_test::Library;

// The CRC-32 bit by bit, straight from the reflected polynomial.
uint32_t BitwiseCrc32(const std::vector<uint8_t>& bytes) {
  // Starting from all ones and inverting at the end makes the CRC of no bytes 0, which the test of
  // the empty input relies on.
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A block as the recorder sends it: the bytes, then their CRC-32, high byte first.
struct BlockBuilder {
  std::vector<uint8_t> bytes;
  void Add32LittleEndian(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // 20-bit temperature count, then a 20-bit pressure count sharing byte 2.
  void AddCounts(uint32_t temperature, int32_t pressure, bool withPressure) {
    // Count 21234 is 0x052F2 and becomes 0x05, 0x2F and, in the upper half of byte 2, 0x2.
    bytes.push_back(static_cast<uint8_t>(temperature >> 12));
    bytes.push_back(static_cast<uint8_t>(temperature >> 4));
    // Cuts a negative count to 20-bit two's complement: -16 becomes 0xFFFF0, whose top four bits
    // go into the lower half of byte 2.
    uint32_t p = static_cast<uint32_t>(pressure) & 0xFFFFF;
    bytes.push_back(static_cast<uint8_t>((temperature & 0xF) << 4 | (withPressure ? p >> 16 : 0)));
    if (withPressure) {
      bytes.push_back(static_cast<uint8_t>(p >> 8));
      bytes.push_back(static_cast<uint8_t>(p));
    }
  }
  // Works on a copy, so the builder is left as it was. The CRC covers everything added so far, a
  // start time included, and its byte order is the reverse of Add32LittleEndian's.
  std::vector<uint8_t> Finish() const {
    auto block = bytes;
    uint32_t crc = BitwiseCrc32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) block.push_back(static_cast<uint8_t>(crc >> shift));
    return block;
  }
};

// Uses the calendar of <chrono> as an independent reference. The last second of 2099 is
// 3786911999, which fits an unsigned 32-bit number but not a signed one.
uint32_t SecondsSince1980(std::chrono::year_month_day date, int h, int m, int s) {
  using namespace std::chrono;
  auto days = sys_days(date) - sys_days(1980y / January / 1);
  return static_cast<uint32_t>(days.count() * 86400 + h * 3600 + m * 60 + s);
}

// With these, temperature count 21234 reads 21234 / 1000 = 21.2340 and pressure count 1 reads 1 /
// 100 - 10 = -9.990.
const double kCoefficients83[4] = {1000.0, 0.0, 100.0, 10.0};

}  // namespace

TEST(BinaryBlocks, Crc32IsTheIeeeOne) {
  std::vector<uint8_t> check{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // The well-known check value of CRC-32 for the digits 1 to 9.
  EXPECT_EQ(Crc32(check), 0xCBF43926u);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<uint8_t>(i * 7 + i / 13));
  EXPECT_EQ(Crc32(bytes), BitwiseCrc32(bytes));
  EXPECT_EQ(Crc32({}), 0u);
}

TEST(BinaryBlocks, TimeTextsFollowTheCalendarFrom1980To2099) {
  using namespace std::chrono;
  EXPECT_EQ(TimeText(0), ", 01 Jan 1980, 00:00:00\r\n");
  struct Case {
    year_month_day date;
    int h, m, s;
    std::string text;
  };
  // Mostly days next to a leap day or a year's end, where a day count slips first; 2000 is a leap
  // year although it is divisible by 100.
  const Case cases[] = {
      {1980y / February / 29, 23, 59, 59, ", 29 Feb 1980, 23:59:59\r\n"},
      {1980y / March / 1, 0, 0, 0, ", 01 Mar 1980, 00:00:00\r\n"},
      {1981y / December / 31, 12, 0, 1, ", 31 Dec 1981, 12:00:01\r\n"},
      {1984y / February / 29, 6, 7, 8, ", 29 Feb 1984, 06:07:08\r\n"},
      {2000y / March / 1, 0, 0, 0, ", 01 Mar 2000, 00:00:00\r\n"},
      {2006y / June / 14, 12, 0, 0, ", 14 Jun 2006, 12:00:00\r\n"},
      {2096y / February / 29, 1, 2, 3, ", 29 Feb 2096, 01:02:03\r\n"},
      {2099y / December / 31, 23, 59, 59, ", 31 Dec 2099, 23:59:59\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeText(SecondsSince1980(c.date, c.h, c.m, c.s)), c.text);
}

TEST(BinaryBlocks, Binary83LinesWithRunningAndOwnTimes) {
  Library library;
  auto binary83 = library.Get<Binary83Fn>("Binary83");
  ASSERT_NE(binary83, nullptr);

  BlockBuilder format0;
  // Format 0 has one start time for the block, here 0; the times of the lines then run on by the
  // interval.
  format0.Add32LittleEndian(0);
  for (uint32_t count : {21234u, 21300u, 5u}) format0.AddCounts(count, 0, false);
  auto block = format0.Finish();
  const std::string lines =
      " 21.2340, 01 Jan 1980, 00:00:00\r\n"
      " 21.3000, 01 Jan 1980, 00:01:00\r\n"
      "  0.0050, 01 Jan 1980, 00:02:00\r\n";
  // 65596 is 65536 + 60, so both rounds must give lines one minute apart.
  for (int interval : {60, 65596}) {  // only the low 16 bits count
    std::string text(200, '#');
    EXPECT_EQ(binary83(block.data(), text.data(), 0, 3, interval, kCoefficients83), 99);
    EXPECT_EQ(text.substr(0, 99), lines);
    EXPECT_EQ(text[99], '#');  // no terminating NUL
  }

  // Format 3: temperature, pressure and the record's own time. A text longer
  // than its slot is cut by the next one.
  BlockBuilder format3;
  uint32_t leapDay = SecondsSince1980(std::chrono::year{1984} / 2 / 29, 12, 34, 56);
  // Temperature is 481105 / 10 = 48110.5, which with four decimals takes ten characters in a slot
  // of eight, so "48110.50" remains. The pressure is 11050 / 100 - 10 = 100.5.
  format3.AddCounts(481105, 11050, true);
  format3.Add32LittleEndian(leapDay);
  // All 20 bits set: read without a sign, 1048575 / 100 - 10 = 10475.75.
  format3.AddCounts(100000, 0x100000 - 1, true);
  // One day after 29 February 1984, so the line must show 1 March.
  format3.Add32LittleEndian(leapDay + 86400);
  auto block3 = format3.Finish();
  std::string text(86, '\0');
  const double coefficients[4] = {10.0, 0.0, 100.0, 10.0};
  EXPECT_EQ(binary83(block3.data(), text.data(), 3, 2, 0, coefficients), 86);
  EXPECT_EQ(text,
            "48110.50,  100.500, 29 Feb 1984, 12:34:56\r\n"
            "10000.00, 10475.75, 01 Mar 1984, 12:34:56\r\n");
}

TEST(BinaryBlocks, ACorruptBlockGivesTheSameTextWithANegativeResult) {
  BlockBuilder b;
  b.Add32LittleEndian(86400);
  for (uint32_t count : {1u, 2u, 3u, 4u}) b.AddCounts(count * 1000, static_cast<int32_t>(count), true);
  auto good = b.Finish();
  auto bad = good;
  // Bytes 0 to 3 are the start time and 4 to 8 the first record. Byte 6 holds the low temperature
  // bits above the high pressure bits, so this changes the pressure of the first line and nothing
  // else.
  bad[6] ^= 0x01;  // a bit of the first pressure count

  Library library;
  auto binary83 = library.Get<Binary83Fn>("Binary83");
  ASSERT_NE(binary83, nullptr);
  std::string goodText(4 * 43, '\0'), badText(4 * 43, '\0');
  EXPECT_EQ(binary83(good.data(), goodText.data(), 1, 4, 1, kCoefficients83), 172);
  EXPECT_EQ(binary83(bad.data(), badText.data(), 1, 4, 1, kCoefficients83), -172);
  EXPECT_EQ(goodText.substr(0, 43), "  1.0000,   -9.990, 02 Jan 1980, 00:00:00\r\n");
  EXPECT_NE(goodText.substr(0, 43), badText.substr(0, 43));
  EXPECT_EQ(goodText.substr(43), badText.substr(43));
  // A corrupt stored CRC alone leaves the text as it was.
  auto badCrc = good;
  // The last byte belongs to the stored CRC, not to the data.
  badCrc.back() ^= 0x80;
  std::string crcText(4 * 43, '\0');
  EXPECT_EQ(binary83(badCrc.data(), crcText.data(), 1, 4, 1, kCoefficients83), -172);
  EXPECT_EQ(crcText, goodText);
}

TEST(BinaryBlocks, NoRecordsOrAnUnknownFormatWriteNothing) {
  Library library;
  auto binary83 = library.Get<Binary83Fn>("Binary83");
  auto binary83im = library.Get<Binary83Fn>("Binary83IM");
  ASSERT_TRUE(binary83 && binary83im);
  std::vector<uint8_t> block(64, 0xAB);
  std::string text(64, '#');
  // Seventeen values because Binary83IM takes that many; Binary83 takes four.
  const double coefficients[17] = {1.0, 1.0, 1.0, 1.0};
  struct Case {
    Binary83Fn fn;
    int16_t format;
    int32_t records;
  };
  // No records, a negative number, unknown formats, and a record count whose text at 33 characters
  // a line would pass the int range. That last count is far beyond the 64-byte block, so it has to
  // be refused before records are read.
  const Case cases[] = {{binary83, 0, 0},   {binary83, 2, -5}, {binary83, 4, 1}, {binary83, -1, 1},
                        {binary83im, 1, 0}, {binary83im, 2, 1}, {binary83im, 0, 0x7FFFFFFF}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.fn(block.data(), text.data(), c.format, c.records, 60, coefficients), 0);
    EXPECT_EQ(text, std::string(64, '#'));
  }
  // Checked length: a block too short for its records is refused.
  EXPECT_FALSE(Decode83(std::span(block).first(10), 2, 1, 0, kCoefficients83));
  // One format 2 record is a 3-byte temperature count and a 4-byte time; with the 4-byte CRC that
  // makes 11 bytes, the least that is accepted.
  EXPECT_TRUE(Decode83(std::span(block).first(11), 2, 1, 0, kCoefficients83));
}

TEST(BinaryBlocks, Binary83IMThermistorSignedPressureAndCountZero) {
  // TA0 alone: 25 degrees whatever the count. Pressure: t = 0, y = n / 16,
  // psia = 14.7 + y, so pressure = n / 16 * 0.6894759 + POFFSET.
  double c[17] = {};
  // The reciprocal of 298.15 kelvin, which is 25 degrees.
  c[0] = 1.0 / 298.15;
  c[10] = 1.0;   // PTCB0
  c[13] = 14.7;  // PA0
  c[14] = 1.0;   // PA1
  c[16] = 2.0;   // POFFSET
  BlockBuilder b;
  uint32_t time = SecondsSince1980(std::chrono::year{2012} / 2 / 29, 8, 0, 0);
  // -16 / 16 * 0.6894759 + 2 = 1.311. The two bytes added next differ between the records, yet do
  // not show in the text with these coefficients.
  b.AddCounts(500000, -16, true);  // bit 19 set: n = -16
  b.bytes.push_back(0x12);
  b.bytes.push_back(0x34);
  b.Add32LittleEndian(time);
  // Without a logarithm the temperature reads -99, while the pressure is still worked out: 160 /
  // 16 * 0.6894759 + 2 = 8.895.
  b.AddCounts(0, 160, true);  // count 0 has no logarithm
  b.bytes.push_back(0);
  b.bytes.push_back(0);
  b.Add32LittleEndian(time + 1);
  auto block = b.Finish();

  Library library;
  auto binary83im = library.Get<Binary83Fn>("Binary83IM");
  ASSERT_NE(binary83im, nullptr);
  std::string text(86, '\0');
  EXPECT_EQ(binary83im(block.data(), text.data(), 1, 2, 0, c), 86);
  EXPECT_EQ(text,
            " 25.0000,    1.311, 29 Feb 2012, 08:00:00\r\n"
            "-99.0000,    8.895, 29 Feb 2012, 08:00:01\r\n");

  // Steinhart-Hart with all terms, against the formula evaluated here.
  double sh[17] = {1.1e-3, 2.4e-4, 1.5e-6, 9.0e-8};
  BlockBuilder t;
  t.AddCounts(300000, 0, false);
  // Each record of this format carries its own time, so the block has no start time in front.
  t.Add32LittleEndian(0);
  auto tblock = t.Finish();
  std::string ttext(33, '\0');
  EXPECT_EQ(binary83im(tblock.data(), ttext.data(), 0, 1, 0, sh), 33);
  double L = std::log(300000.0);
  double expected = 1.0 / (sh[0] + sh[1] * L + sh[2] * L * L + sh[3] * L * L * L) - 273.15;
  char want[16];
  std::snprintf(want, sizeof want, "%8.4f", expected);
  EXPECT_EQ(ttext, std::string(want) + ", 01 Jan 1980, 00:00:00\r\n");
}
