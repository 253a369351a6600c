#pragma once
// One column's values as the 11-character fields of an ASCII .cnv row, as
// the calculation library's GetFormatStr prints them. The fixed-point and
// exponent forms, which nearly every column uses, are printed here directly;
// every value whose printing could differ from the library's by a hair (ties,
// zero, values too wide for the field) goes to the library.
//
// A field is made as two 8-byte words (characters 0 to 7, then 8 to 10 and
// the terminator) from the rounded value's digits, spread over the bytes of
// a word a few at a time by multiplications, and laid out by what the column
// fixed at Init: where the point stands, which bytes are digits. Printing
// is in the header so that a row's fields cost one call each.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/calc/CalcTypes.h"

namespace UN2009 {

// The constant tables of the fields.
namespace CnvFieldTables {

inline constexpr uint32_t kIntPowers[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
// Every power up to 1e22 is exact in a double, so one multiplication or
// division by it rounds only once.
inline constexpr double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Decimal exponents from -20 to 22 index the tables below at exponent + kExponentBias.
inline constexpr int kExponentBias = 20;
// The doubles nearest 1e-20 to 1e22.
inline constexpr double kNearPowers[43] = {1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12,
                                           1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,
                                           1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,
                                           1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,
                                           1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};
// "e-020" to "e+022", character k in byte k.
inline constexpr std::array<uint64_t, 43> kExponentTexts = [] {
  std::array<uint64_t, 43> texts{};
  for (int i = 0; i < 43; ++i) {
    const int e = i - kExponentBias;
    const int magnitude = e < 0 ? -e : e;
    const char chars[5] = {'e', e < 0 ? '-' : '+', '0', static_cast<char>('0' + magnitude / 10),
                           static_cast<char>('0' + magnitude % 10)};
    for (int k = 0; k < 5; ++k)
      texts[static_cast<std::size_t>(i)] |= static_cast<uint64_t>(static_cast<uint8_t>(chars[k])) << (8 * k);
  }
  return texts;
}();
// What turns the first `count` characters of a field, all '0', into blanks,
// the last of them into the sign of a negative value: by count and sign,
// the field's two words.
inline constexpr std::array<std::array<std::array<uint64_t, 2>, 2>, 11> kLeadingBlanks = [] {
  std::array<std::array<std::array<uint64_t, 2>, 2>, 11> blanks{};
  for (std::size_t count = 0; count <= 10; ++count)
    for (std::size_t negative = 0; negative < 2; ++negative)
      for (std::size_t k = 0; k < count; ++k) {
        const uint64_t down = negative && k == count - 1 ? '0' - '-' : '0' - ' ';
        blanks[count][negative][k / 8] |= down << (8 * (k % 8));
      }
  return blanks;
}();

}  // namespace CnvFieldTables

class CCnvField {
 public:
  CCnvField() = default;
  // False for an identifier the variable table does not know.
  bool Init(int calcID, int unitID);
  // Writes the field and a terminator into the buffer (at least 32
  // characters); its length, or 0 when the value cannot be printed.
  int Format(double value, char* buffer) const {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (bits == m_lastBits) {
      std::memcpy(buffer, m_lastText, sizeof m_lastText);
      return m_lastLength;
    }
    uint64_t text[2];
    const bool fast = m_form == kFixed      ? FixedText(value, bits, text)
                      : m_form == kExponent ? ExponentText(value, bits, text)
                                            : false;
    if (!fast) return FormatSlow(value, bits, buffer);
    // The last text is refilled from the words, never read back from the row.
    std::memcpy(buffer, text, sizeof text);
    std::memcpy(m_lastText, text, sizeof text);
    m_lastBits = bits;
    m_lastLength = 11;
    return 11;
  }

 private:
  enum EForm : uint8_t { kSlow, kFixed, kExponent };

  static constexpr uint64_t kBadFlagBits = std::bit_cast<uint64_t>(CalcCTD::kBadFlag);
  // A scaled value below 2^30 carries one rounding, under 2^-24 of a unit,
  // and adding a half another: only values this close to a tie are left to
  // printf.
  static constexpr double kTieWindow = 1e-6;

  // The eight decimal digits of n (below 10^8) as byte values 0 to 9, the
  // most significant in byte 0: four-digit halves, then pairs, then digits,
  // each split by a multiplication in lanes of one word.
  static uint64_t EightDigits(uint32_t n) {
    const uint64_t halves = (n / 10000u) | (static_cast<uint64_t>(n % 10000u) << 32);
    const uint64_t hundreds = ((halves * 10486u) >> 20) & 0x0000007F0000007Full;
    const uint64_t pairs = ((halves - hundreds * 100u) << 16) | hundreds;
    const uint64_t tens = ((pairs * 103u) >> 10) & 0x000F000F000F000Full;
    return ((pairs - tens * 10u) << 8) | tens;
  }
  // The four decimal digits of n (below 10^4), the same way, in one word.
  static uint32_t FourDigits(uint32_t n) {
    const uint32_t hundreds = (n * 5243u) >> 19;
    const uint32_t pairs = ((n - hundreds * 100u) << 16) | hundreds;
    const uint32_t tens = ((pairs * 103u) >> 10) & 0x000F000Fu;
    return ((pairs - tens * 10u) << 8) | tens;
  }
  // A scaled value (below 2^30) rounded to the nearest integer as printf
  // rounds the exact value it stands for: rounded from just above and just
  // below the half, which agree unless the value is close to a tie.
  static bool RoundScaled(double scaled, uint32_t& n) {
    const auto up = static_cast<uint32_t>(scaled + (0.5 + kTieWindow));  // truncation is the floor here
    const auto down = static_cast<uint32_t>(scaled + (0.5 - kTieWindow));
    n = up;
    return up == down;
  }

  // "%11.<p>f" of a value that fits the field in at most nine digits and a
  // sign; false leaves it to the library.
  bool FixedText(double value, uint64_t bits, uint64_t text[2]) const {
    const double scaled = std::fabs(value) * m_scale;
    if (!(scaled < m_limit) || bits == kBadFlagBits) return false;  // also NaN and inf
    uint32_t n;
    if (!RoundScaled(scaled, n)) return false;
    uint64_t digits0 = 0;
    if (n >= 100000000u) [[unlikely]] {  // the ninth digit from the end
      const uint32_t high = n / 100000000u;
      n -= high * 100000000u;
      digits0 = high * m_highFactor;
    }
    const uint64_t low = EightDigits(n);
    const uint64_t after = low & m_afterBytes;  // the digits after the point go one byte further
    const uint64_t before = low - after;
    digits0 += (before << 16) + (after << 24);
    const uint64_t digits1 = (before >> 48) + (after >> 40);
    // Leading zeros become blanks, the last of them the sign: printf keeps
    // the sign of a value that rounds to zero. The units digit always shows.
    const uint64_t marked0 = digits0 | m_unitsBit[0];
    const auto zeroBits = static_cast<std::size_t>(
        marked0 != 0 ? std::countr_zero(marked0) : 64 + std::countr_zero(digits1 | m_unitsBit[1]));
    const auto& blanks = CnvFieldTables::kLeadingBlanks[zeroBits >> 3][bits >> 63];
    text[0] = m_base[0] + digits0 - blanks[0];
    text[1] = m_base[1] + digits1 - blanks[1];
    return true;
  }

  // "%11.4e" ("%11.3e" below zero) and the flag column's "%11.3e", exponents
  // of three digits; false leaves the value to the library: zero, values
  // beyond the exactly scaled range, and those close to a tie.
  bool ExponentText(double value, uint64_t bits, uint64_t text[2]) const {
    using namespace CnvFieldTables;
    const double x = std::fabs(value);
    if (!(x >= 1e-17 && x < 1e21)) return false;
    const SMantissa& m = m_mantissa[bits >> 63];
    // The decimal exponent from the binary one, one step up where the
    // value reaches the next power; a wrong guess fails the range check.
    int exponent = ((static_cast<int>((bits >> 52) & 0x7FF) - 1023) * 78913) >> 18;
    exponent += x >= kNearPowers[exponent + 1 + kExponentBias] ? 1 : 0;
    const int shift = m.digits - exponent;  // within +-22: exact power
    const double scaled = shift >= 0 ? x * kPowers[shift] : x / kPowers[-shift];
    uint32_t n;
    if (!RoundScaled(scaled, n) || n - m.lower > m.upper - m.lower) return false;
    if (n == m.upper) {  // 9.99995 rounds up to the next power
      n = m.lower;
      ++exponent;
    }
    const auto lead = static_cast<uint32_t>((static_cast<uint64_t>(n) * m.leadReciprocal) >> 32);
    const uint64_t digits = FourDigits(n - lead * m.lower);
    const uint64_t e = kExponentTexts[static_cast<std::size_t>(exponent + kExponentBias)];
    text[0] = m.base + lead * m.leadFactor + (digits << 16) + (e << 48);
    text[1] = e >> 16;
    return true;
  }

  int FormatSlow(double value, uint64_t bits, char* buffer) const;

  // The mantissa of an exponent form: the digits after the point, the
  // bounds of the rounded value, where its first digit goes and the
  // characters that stand (sign or blank, point, '0' in every digit).
  struct SMantissa {
    int digits = 4;
    uint32_t lower = 10000;
    uint32_t upper = 100000;
    uint64_t leadReciprocal = 0;  // 2^32 / lower, rounded up: n / lower by a multiplication
    uint64_t leadFactor = 1;      // 256^(place of the first digit)
    uint64_t base = 0;
  };

  int m_nCalcID = 0;
  int m_nUnitID = 0;
  EForm m_form = kSlow;
  // The fixed form: 10^p; the bound of scaled values that print in nine
  // digits; the bytes of the eight low digits that stand after the point;
  // 256^(place of the ninth digit from the end); a bit in the units digit's
  // place; the characters that stand ('0' in every digit and leading place,
  // the point).
  double m_scale = 1.0;
  double m_limit = 0.0;
  uint64_t m_afterBytes = 0;
  uint64_t m_highFactor = 0;
  uint64_t m_unitsBit[2] = {};
  uint64_t m_base[2] = {};
  SMantissa m_mantissa[2];  // by sign
  // The last value printed and its text: a column often repeats its value
  // from scan to scan (flags, idle sensors, slow voltages), and the same
  // bits always print the same.
  mutable uint64_t m_lastBits = 0;
  mutable int m_lastLength = 0;
  mutable char m_lastText[32] = {};
};

}  // namespace UN2009
