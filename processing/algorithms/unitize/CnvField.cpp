#include "processing/algorithms/unitize/CnvField.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "platform/calc/VariableTable.h"

namespace UN2009 {

namespace {

// Every power up to 1e22 is exact in a double, so one multiplication or
// division by it rounds only once.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint32_t kIntPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A field goes straight to the row and to the column's last text, a few
// bytes at a time: gathering it first and copying it on would read back
// stores still in flight, which stalls more than the stores cost.
struct FieldOut {
  char* row;
  char* last;
  void Blank() {
    static constexpr char kSpaces[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::memcpy(row, kSpaces, 16);
    std::memcpy(last, kSpaces, 16);
    row[11] = last[11] = '\0';
  }
  void Put(int at, char c) { row[at] = last[at] = c; }
  void PutPair(int at, uint32_t pair) {
    std::memcpy(row + at, kPairs + 2 * pair, 2);
    std::memcpy(last + at, kPairs + 2 * pair, 2);
  }
  // Exactly `count` digits of n (n below 10^count) ending before `end`, zeros in front.
  void PutDigits(int end, uint32_t n, int count) {
    for (; count >= 2; count -= 2) {
      end -= 2;
      PutPair(end, n % 100);
      n /= 100;
    }
    if (count == 1) Put(end - 1, static_cast<char>('0' + n));
  }
};

// n / 10^p with a constant divisor for each p: a multiplication instead of
// a division, which would be the slowest step of a field.
uint32_t DivPower(uint32_t n, int p) {
  switch (p) {
    case 1: return n / 10u;
    case 2: return n / 100u;
    case 3: return n / 1000u;
    case 4: return n / 10000u;
    case 5: return n / 100000u;
    case 6: return n / 1000000u;
    case 7: return n / 10000000u;
    case 8: return n / 100000000u;
    case 9: return n / 1000000000u;
    default: return n;
  }
}

// Rounds a scaled value to the nearest integer as printf rounds the exact
// value it stands for, or fails. The scaled value carries one rounding
// (relative 2^-53); below 1e9 that is under 2e-7 of a unit, so only values
// that close to a tie are left to printf.
bool RoundScaled(double scaled, uint32_t& n) {
  if (!(scaled < 1e9)) return false;
  const auto whole = static_cast<uint32_t>(scaled);  // truncation is the floor here
  const double fraction = scaled - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) <= 1e-6) return false;
  n = fraction > 0.5 ? whole + 1 : whole;
  return true;
}

// Masks of the first k bytes of a word, k from 0 to 8.
constexpr uint64_t kFirstBytes[] = {0,
                                    0xFFull,
                                    0xFFFFull,
                                    0xFFFFFFull,
                                    0xFFFFFFFFull,
                                    0xFFFFFFFFFFull,
                                    0xFFFFFFFFFFFFull,
                                    0xFFFFFFFFFFFFFFull,
                                    ~0ull};
constexpr uint64_t kZeros = 0x3030303030303030ull;
constexpr uint64_t kBlankBytes = 0x2020202020202020ull;

// The eight decimal digits of n (below 10^8), most significant in the lowest
// byte, as values 0 to 9: four-digit halves, then pairs, then digits, each
// split by a multiplication in lanes of one word.
uint64_t EightDigits(uint32_t n) {
  const uint64_t halves = (n / 10000u) | (static_cast<uint64_t>(n % 10000u) << 32);
  const uint64_t hundreds = ((halves * 10486u) >> 20) & 0x0000007F0000007Full;
  const uint64_t pairs = ((halves - hundreds * 100u) << 16) | hundreds;
  const uint64_t tens = ((pairs * 103u) >> 10) & 0x000F000F000F000Full;
  return ((pairs - tens * 10u) << 8) | tens;
}

}  // namespace

bool CCnvField::Init(int calcID, int unitID) {
  m_nCalcID = calcID;
  m_nUnitID = unitID;
  m_nPrecision = -1;
  m_nExponentDigits = -1;
  m_lastLength = 0;
  const CalcCTD::SCalcData* data = GetCalcData(calcID);
  if (data == nullptr) return false;
  const CalcCTD::SCalcUnit* unit = data->FindUnit(unitID);
  if (unit == nullptr) unit = &data->units[0];
  if (data->printKind == CalcCTD::kPrintFixed && unit->precision >= 0 && unit->precision <= 7)
    m_nPrecision = unit->precision;
  else if (data->printKind == CalcCTD::kPrintInteger)
    m_nPrecision = 0;
  else if (data->printKind == CalcCTD::kPrintExponent)
    m_nExponentDigits = 4;
  else if (data->printKind == CalcCTD::kPrintFlag)
    m_nExponentDigits = 3;
  return true;
}

int CCnvField::Format(double value, char* buffer) const {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (m_lastLength > 0 && bits == m_lastBits) {
    std::memcpy(buffer, m_lastText, m_lastLength < 16 ? 16 : sizeof m_lastText);
    return m_lastLength;
  }
  int length = 0;
  if (FormatFast(value, buffer)) {
    length = 11;
  } else {
    length = FormatSlow(value, buffer);
    if (length <= 0 || length >= static_cast<int>(sizeof m_lastText)) return length;
    std::memcpy(m_lastText, buffer, static_cast<std::size_t>(length) + 1);
  }
  m_lastBits = bits;
  m_lastLength = length;
  return length;
}

bool CCnvField::FormatFast(double value, char* buffer) const {
  if (!std::isfinite(value) || value == CalcCTD::kBadFlag) return false;
  if (m_nPrecision >= 0) return FormatFixed(value, buffer);
  if (m_nExponentDigits >= 0) return FormatExponent(value, buffer);
  return false;
}

int CCnvField::FormatSlow(double value, char* buffer) const {
  // A missing value reads the same in every column but the modulo word's.
  if (value == CalcCTD::kBadFlag && m_nCalcID != 42) {
    std::memcpy(buffer, " -9.990e-29", 12);
    return 11;
  }
  if (!GetFormatStr(m_nCalcID, m_nUnitID, value, buffer, 32)) return 0;
  return static_cast<int>(std::strlen(buffer));
}

// "%11.<p>f" of a value whose text fits the field; false leaves it to printf.
// The rounded value's ten digits are made at once: the first three
// characters of the field in one word, the last eight in another, the point
// put in by masks, leading zeros of the whole part made blanks (the sign in
// the last of them).
bool CCnvField::FormatFixed(double value, char* buffer) const {
  uint32_t n;
  if (!RoundScaled(std::fabs(value) * kPowers[m_nPrecision], n)) return false;
  const uint32_t high = n / 100000000u;  // the first two of ten digits: 0 to 10
  const uint64_t low = EightDigits(n - high * 100000000u);
  const uint32_t highTens = high / 10u, highUnits = high - 10u * highTens;
  const int first = high >= 10 ? 0 : high > 0 ? 1 : low != 0 ? 2 + __builtin_ctzll(low) / 8 : 10;
  uint32_t head;  // characters 0 to 2
  uint64_t tail;  // characters 3 to 10
  int blanks;     // leading characters that are blanks or the sign
  if (m_nPrecision > 0) {
    // Ten digits and the point after the first 10 - p: digit j at character j
    // before the point and at j + 1 after it.
    const int point = 7 - m_nPrecision;  // the point's byte in the tail
    head = 0x303030u | highTens | (highUnits << 8) | static_cast<uint32_t>((low & 0xFF) << 16);
    tail = ((low >> 8) & kFirstBytes[point]) | (low & ~kFirstBytes[point + 1]) |
           (kZeros & ~(0xFFull << (8 * point))) | (static_cast<uint64_t>('.') << (8 * point));
    blanks = first < 9 - m_nPrecision ? first : 9 - m_nPrecision;  // one whole digit stays, "0.123"
  } else {
    head = 0x303020u | (highTens << 8) | (highUnits << 16);
    tail = low | kZeros;
    blanks = (first < 9 ? first : 9) + 1;
  }
  const int headBlanks = blanks < 3 ? blanks : 3;
  const int tailBlanks = blanks - headBlanks;
  head = (head & ~static_cast<uint32_t>(kFirstBytes[headBlanks])) |
         (static_cast<uint32_t>(kBlankBytes) & static_cast<uint32_t>(kFirstBytes[headBlanks]));
  tail = (tail & ~kFirstBytes[tailBlanks]) | (kBlankBytes & kFirstBytes[tailBlanks]);
  if (std::signbit(value)) {  // printf keeps the sign of a value that rounds to zero
    if (blanks == 0) return false;
    if (tailBlanks > 0)
      tail = (tail & ~(0xFFull << (8 * (tailBlanks - 1)))) | (static_cast<uint64_t>('-') << (8 * (tailBlanks - 1)));
    else
      head = (head & ~(0xFFu << (8 * (blanks - 1)))) | (static_cast<uint32_t>('-') << (8 * (blanks - 1)));
  }
  const uint32_t end = 0;
  for (char* out : {buffer, m_lastText}) {
    std::memcpy(out, &head, 4);
    std::memcpy(out + 3, &tail, 8);
    std::memcpy(out + 11, &end, 4);
  }
  return true;
}

// The exponent forms with three exponent digits: "%11.4e" ("%11.3e" below
// zero) and the flag column's "%11.3e". False leaves the value to printf:
// zero, values beyond the exactly scaled range, and those close to a tie.
bool CCnvField::FormatExponent(double value, char* buffer) const {
  const bool negative = value < 0;
  const double x = std::fabs(value);
  if (!(x >= 1e-17 && x < 1e21)) return false;
  const int digits = negative ? 3 : m_nExponentDigits;  // after the point
  // The decimal exponent from the binary one, corrected below.
  int binary;
  std::frexp(x, &binary);
  int exponent = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
  const auto lower = static_cast<double>(kIntPowers[digits]);
  const auto upper = static_cast<double>(kIntPowers[digits + 1]);
  auto scale = [x, digits](int e) {
    const int shift = digits - e;  // within +-22: exact power
    return shift >= 0 ? x * kPowers[shift] : x / kPowers[-shift];
  };
  // Down at most once, then up at most once: a scaled value that rounds to
  // the upper bound must not swing back and forth between two exponents.
  double scaled = scale(exponent);
  if (scaled < lower) scaled = scale(--exponent);
  if (scaled >= upper) scaled = scale(++exponent);
  uint32_t n;
  if (!RoundScaled(scaled, n)) return false;
  if (n < kIntPowers[digits] || n > kIntPowers[digits + 1]) return false;
  if (n == kIntPowers[digits + 1]) {  // 9.99995 rounds up to the next power
    n = kIntPowers[digits];
    ++exponent;
  }
  FieldOut out{buffer, m_lastText};
  out.Blank();
  int at = 0;
  if (negative) out.Put(at++, '-');
  else if (digits == 3) ++at;  // "%11.3e" of a positive value is 10 characters wide
  const uint32_t unit = kIntPowers[digits];
  const uint32_t lead = DivPower(n, digits);
  out.Put(at++, static_cast<char>('0' + lead));
  out.Put(at++, '.');
  out.PutDigits(at + digits, n - lead * unit, digits);
  at += digits;
  out.Put(at++, 'e');
  out.Put(at++, exponent < 0 ? '-' : '+');
  const int e = exponent < 0 ? -exponent : exponent;
  out.Put(at++, static_cast<char>('0' + e / 100));
  out.PutPair(at, static_cast<uint32_t>(e % 100));
  return true;
}

}  // namespace UN2009
