#include "processing/algorithms/unitize/CnvField.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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

int DigitCount(uint32_t n) {
  int count = 1;
  while (count < 10 && n >= kIntPowers[count]) ++count;
  return count;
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
  if (data->printKind == CalcCTD::kPrintFixed && unit->precision >= 0 && unit->precision <= 9)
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
bool CCnvField::FormatFixed(double value, char* buffer) const {
  uint32_t n;
  if (!RoundScaled(std::fabs(value) * kPowers[m_nPrecision], n)) return false;
  uint32_t whole = n;
  uint32_t fraction = 0;
  int length = 0;
  if (m_nPrecision > 0) {
    whole = DivPower(n, m_nPrecision);
    fraction = n - whole * kIntPowers[m_nPrecision];
    length = m_nPrecision + 1;
  }
  const int wholeDigits = DigitCount(whole);
  const bool negative = std::signbit(value);  // printf keeps the sign of a value that rounds to zero
  length += wholeDigits + (negative ? 1 : 0);
  if (length > 11) return false;
  FieldOut out{buffer, m_lastText};
  out.Blank();
  int at = 11;
  if (m_nPrecision > 0) {
    out.PutDigits(at, fraction, m_nPrecision);
    at -= m_nPrecision;
    out.Put(--at, '.');
  }
  out.PutDigits(at, whole, wholeDigits);
  if (negative) out.Put(at - wholeDigits - 1, '-');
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
