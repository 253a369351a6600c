#pragma once
// One column's values as the 11-character fields of an ASCII .cnv row, as
// the calculation library's GetFormatStr prints them. The fixed-point and
// exponent forms, which nearly every column uses, are printed here directly;
// every value whose printing could differ from the library's by a hair (ties,
// zero, values too wide for the field) goes to the library.
//
// A field is made as 16 bytes (characters 0 to 10, then terminators) from
// the rounded value's digits, all made at once by multiplications in the
// lanes of a vector (or of two words where there are no vectors), and laid
// out by what the column fixed at Init: where the point stands, which bytes
// are digits, where the units digit is. It goes to the row and to the
// column's last text in one 16-byte write each. Printing is in line in the
// caller, so that a row costs no call per field.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/calc/CalcTypes.h"

// The constant tables of the fields.
namespace CnvFieldTables {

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
// "e-20" to "e+22", character k in byte k.
inline constexpr std::array<uint64_t, 43> kExponentTexts = [] {
  std::array<uint64_t, 43> texts{};
  for (int i = 0; i < 43; ++i) {
    const int e = i - kExponentBias;
    const int magnitude = e < 0 ? -e : e;
    const char chars[4] = {'e', e < 0 ? '-' : '+', static_cast<char>('0' + magnitude / 10),
                           static_cast<char>('0' + magnitude % 10)};
    for (int k = 0; k < 4; ++k)
      texts[static_cast<std::size_t>(i)] |= static_cast<uint64_t>(static_cast<uint8_t>(chars[k])) << (8 * k);
  }
  return texts;
}();
// What turns the first `count` characters of a field, all '0', into blanks,
// the last of them into the sign of a negative value: at 2 * count + 1 for
// a negative value, 2 * count else; the field's two words.
inline constexpr std::array<std::array<uint64_t, 2>, 22> kLeadingBlanks = [] {
  std::array<std::array<uint64_t, 2>, 22> blanks{};
  for (std::size_t count = 0; count <= 10; ++count)
    for (std::size_t negative = 0; negative < 2; ++negative)
      for (std::size_t k = 0; k < count; ++k) {
        const uint64_t down = negative && k == count - 1 ? '0' - '-' : '0' - ' ';
        blanks[2 * count + negative][k / 8] |= down << (8 * (k % 8));
      }
  return blanks;
}();

#if defined(__SSE2__)
// Eight digits in the lanes of a vector: the halves by 10^4, each half
// spread over four 16-bit lanes and divided there by 10^3, 10^2, 10^1 and
// 10^0 (a multiplication by a reciprocal, then a shift by another), each
// lane less ten times the lane before it.
alignas(16) inline constexpr uint32_t kDiv10000[4] = {0xD1B71759u, 0, 0xD1B71759u, 0};  // 2^45 / 10^4, rounded up
alignas(16) inline constexpr uint32_t k10000[4] = {10000, 0, 10000, 0};
alignas(16) inline constexpr uint16_t kDivPowers[8] = {8389, 5243, 13108, 32768, 8389, 5243, 13108, 32768};
alignas(16) inline constexpr uint16_t kShiftPowers[8] = {1 << 7, 1 << 11, 1 << 13, 1 << 15, 1 << 7, 1 << 11, 1 << 13, 1 << 15};
alignas(16) inline constexpr uint16_t k10[8] = {10, 10, 10, 10, 10, 10, 10, 10};
#endif

}  // namespace CnvFieldTables

class CCnvField {
 public:
  CCnvField() = default;
  // False for an identifier the variable table does not know.
  bool Init(int calcID, int unitID);
  // Writes the field and a terminator into the buffer (at least 32
  // characters); its length, or 0 when the value cannot be printed. In line
  // in the caller's loop: a call would cost as much as a tenth of a field.
  [[gnu::always_inline]] int Format(double value, char* buffer) const {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (bits == m_lastBits) {
      std::memcpy(buffer, m_lastText, sizeof m_lastText);
      return m_lastLength;
    }
    SText text;
    const bool fast = m_form == kFixed      ? FixedText(value, bits, text)
                      : m_form == kExponent ? ExponentText(value, bits, text)
                                            : false;
    if (!fast) return FormatSlow(value, bits, buffer);
    // The last text is refilled from the field's words, never read back
    // from the row.
    std::memcpy(buffer, &text, sizeof text);
    std::memcpy(m_lastText, &text, sizeof text);
    m_lastBits = bits;
    m_lastLength = 11;
    return 11;
  }

 private:
  enum EForm : uint8_t { kSlow, kFixed, kExponent };

  // The 16 bytes of a field, character k in byte k, the terminator after:
  // a vector where there are vectors, else two words.
#if defined(__SSE2__)
  using SText = __m128i;
  static SText Words(uint64_t low, uint64_t high) {
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  }
  static __m128i Load(const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); }
#else
  struct SText {
    uint64_t words[2];
  };
  static SText Words(uint64_t low, uint64_t high) { return SText{{low, high}}; }
#endif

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
  // sign; false leaves it to the library. The digits after the point go one
  // byte further than those before it; leading zeros become blanks, the
  // last of them the sign (printf keeps the sign of a value that rounds to
  // zero); the units digit always shows.
  [[gnu::always_inline]] bool FixedText(double value, uint64_t bits, SText& text) const {
    const double scaled = std::fabs(value) * m_scale;
    if (!(scaled < m_limit[bits >> 63]) || bits == kBadFlagBits) return false;  // also NaN and inf
    uint32_t n;
    if (!RoundScaled(scaled, n)) return false;
    const std::size_t negative = bits >> 63;
#if defined(__SSE2__)
    // Eight digits in vector lanes; the few values of nine take the words.
    if (n >= 100000000u) [[unlikely]] {
      text = FixedWords(n, negative);
      return true;
    }
    using namespace CnvFieldTables;
    const __m128i abcdefgh = _mm_cvtsi32_si128(static_cast<int>(n));
    const __m128i abcd = _mm_srli_epi64(_mm_mul_epu32(abcdefgh, Load(kDiv10000)), 45);
    const __m128i efgh = _mm_sub_epi32(abcdefgh, _mm_mul_epu32(abcd, Load(k10000)));
    const __m128i halves = _mm_slli_epi64(_mm_unpacklo_epi16(abcd, efgh), 2);
    const __m128i spread = _mm_unpacklo_epi32(_mm_unpacklo_epi16(halves, halves), _mm_unpacklo_epi16(halves, halves));
    const __m128i heads = _mm_mulhi_epu16(_mm_mulhi_epu16(spread, Load(kDivPowers)), Load(kShiftPowers));
    const __m128i lanes = _mm_sub_epi16(heads, _mm_slli_epi64(_mm_mullo_epi16(heads, Load(k10)), 16));
    const __m128i low = _mm_packus_epi16(lanes, _mm_setzero_si128());
    const __m128i after = _mm_and_si128(low, _mm_cvtsi64_si128(static_cast<long long>(m_afterBytes)));
    const __m128i digits = _mm_or_si128(_mm_slli_si128(_mm_xor_si128(low, after), 2), _mm_slli_si128(after, 3));
    const auto zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_setzero_si128())));
    const auto blanks = static_cast<uint32_t>(__builtin_ctz(~zeros | m_unitsPlace));  // never zero
    text = _mm_sub_epi8(_mm_add_epi8(digits, Load(m_base)), Load(kLeadingBlanks[2 * blanks + negative].data()));
#else
    text = FixedWords(n, negative);
#endif
    return true;
  }
  // The same in two words, from any rounded value below 10^9.
  SText FixedWords(uint32_t n, std::size_t negative) const {
    uint64_t ninth = 0;  // the ninth digit from the end, in its place
    if (n >= 100000000u) {
      const uint32_t high = n / 100000000u;
      n -= high * 100000000u;
      ninth = high * m_highFactor;
    }
    const uint64_t low = EightDigits(n);
    const uint64_t after = low & m_afterBytes;
    const uint64_t before = low - after;
    const uint64_t digits0 = ninth + (before << 16) + (after << 24);
    const uint64_t digits1 = (before >> 48) + (after >> 40);
    const uint64_t marked0 = digits0 | m_unitsBit[0];
    const auto zeroBits = static_cast<uint32_t>(
        marked0 != 0 ? std::countr_zero(marked0) : 64 + std::countr_zero(digits1 | m_unitsBit[1]));
    const auto& blank = CnvFieldTables::kLeadingBlanks[2 * (zeroBits >> 3) + negative];
    return Words(m_base[0] + digits0 - blank[0], m_base[1] + digits1 - blank[1]);
  }

  // " 1.2345e+00" (" -1.234e+00" below zero) and the flag column's
  // "  1.000e+00": a blank, the mantissa, two exponent digits; false leaves
  // the value to the library: zero, values beyond the exactly scaled range,
  // and those close to a tie.
  [[gnu::always_inline]] bool ExponentText(double value, uint64_t bits, SText& text) const {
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
    if (!RoundScaled(scaled, n) || n - m.lower > m.span) return false;
    if (n == m.upper) {  // 9.99995 rounds up to the next power
      n = m.lower;
      ++exponent;
    }
    const auto lead = static_cast<uint32_t>((static_cast<uint64_t>(n) * m.leadReciprocal) >> 32);
    const uint64_t digits = FourDigits(n - lead * m.lower);
    const uint64_t e = kExponentTexts[static_cast<std::size_t>(exponent + kExponentBias)];
    text = Words(m.base + lead * m.leadFactor + (digits << 24) + (e << 56), e >> 8);
    return true;
  }

  int FormatSlow(double value, uint64_t bits, char* buffer) const;

  // The mantissa of an exponent form: the digits after the point, the
  // bounds of the rounded value, where its first digit goes and the
  // characters that stand (leading blanks, sign, point, '0' in every digit).
  struct SMantissa {
    int digits = 4;
    uint32_t lower = 10000;
    uint32_t upper = 100000;
    uint32_t span = 90000;        // upper - lower
    uint64_t leadReciprocal = 0;  // 2^32 / lower, rounded up: n / lower by a multiplication
    uint64_t leadFactor = 1 << 8; // 256^(place of the first digit)
    uint64_t base = 0;
  };

  int m_nCalcID = 0;
  int m_nUnitID = 0;
  EForm m_form = kSlow;
  // The fixed form: 10^p; the bound of scaled values that print in nine
  // digits; the bytes of the eight low digits that stand after the point;
  // 256^(place of the ninth digit from the end); 2^(place of the units
  // digit); the characters that stand ('0' in every digit and leading
  // place, the point).
  double m_scale = 1.0;
  double m_limit[2] = {};  // by sign: a sign takes a place, and a blank stays before it
  uint64_t m_afterBytes = 0;
  uint64_t m_highFactor = 0;
  uint32_t m_unitsPlace = 0;
  uint64_t m_unitsBit[2] = {};  // the same as a bit in the byte of the units digit
  uint64_t m_base[2] = {};
  SMantissa m_mantissa[2];  // by sign
  // The last value printed and its text: a column often repeats its value
  // from scan to scan (flags, idle sensors, slow voltages), and the same
  // bits always print the same.
  mutable uint64_t m_lastBits = 0;
  mutable int m_lastLength = 0;
  mutable char m_lastText[32] = {};
};
