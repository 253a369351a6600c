#include "platform/calc/CnvLines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/calc/VariableTable.h"

namespace {

using CalcCTD::kBadFlag;
using CalcCTD::kCnvFieldWidth;

// Seconds of time variables go into binary scans as whole int32 counts;
// the same variables in Julian days keep their fractions as singles.
bool IsInt32Field(const VARIABLE& variable) {
  const int id = variable.calcID;
  return (id == 85 || id == 125 || id == 126) && variable.unitID != 27;
}

void PutLittleEndian(unsigned char* out, uint32_t bits) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

uint32_t GetLittleEndian(const unsigned char* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
         static_cast<uint32_t>(in[3]) << 24;
}

// int32 of a value truncated toward zero, saturated at the type's ends.
int32_t TruncatedInt32(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return static_cast<int32_t>(-2147483647 - 1);
  return static_cast<int32_t>(value);
}

// Reads a line without its line end; false at the end of the input.
bool ReadLine(FILE* input, std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(input)) != EOF) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

bool IsBlank(const std::string& line) {
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// The number of a cell of text, with blanks around it; false when it holds
// none. The common cell, blanks and a plain decimal number, is read by
// from_chars, which gives the same double as strtod; anything else (other
// white space, a sign '+', hexadecimal, a number out of range) goes to strtod.
// The decimal numbers of at most 15 digits that nearly every field holds,
// with an exponent that keeps the power of ten within 10^22: the digits make
// an exact integer and the power is exact, so the one multiplication or
// division rounds as strtod rounds the decimal number itself.
// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// digits x 10^power (power within 22 either way, digits exact in a
// double): one correctly rounded multiplication or division.
double ExactDecimal(double digits, int power, bool negative) {
  const double v = power < 0 ? digits / kExactPowers[-power] : digits * kExactPowers[power];
  return negative ? -v : v;
}

bool ParsePlainDecimal(const char* p, const char* end, double* value) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  // Digits before and after the point; more than 15 cannot be exact (an
  // overflow of the word on the way does not matter then).
  uint64_t digits = 0;
  const char* first = p;
  while (p < end && static_cast<unsigned>(*p - '0') < 10u) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
  int count = static_cast<int>(p - first);
  int after = 0;
  if (p < end && *p == '.') {
    const char* fraction = ++p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10u) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    after = static_cast<int>(p - fraction);
    count += after;
  }
  if (count == 0 || count > 15) return false;
  int exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool down = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    int written = 0;
    for (; p < end && *p >= '0' && *p <= '9' && written < 4; ++p, ++written) exponent = exponent * 10 + (*p - '0');
    if (written == 0 || written == 4) return false;
    if (down) exponent = -exponent;
  }
  while (p < end && *p == ' ') ++p;
  if (p != end) return false;
  const int power = exponent - after;
  if (power < -22 || power > 22) return false;
  *value = ExactDecimal(static_cast<double>(digits), power, negative);
  return true;
}

#if defined(__SSE2__)
// The plain decimal of an 11-character field in the two forms the suite
// writes, "%11.<p>f" ("   -12.3456", right-aligned, at most one point) and
// " 1.2345e+00" (the mantissa up to an 'e' at place 7, a signed two-digit
// exponent), read from the field's bytes at once: each kind of character
// is a mask of places, the point is taken out by moving the places before
// it up by one, and the digits are summed in lanes (pairs, fours, eights).
// The value is the same integer and the same exact power as
// ParsePlainDecimal's, so the same double; anything else (other forms,
// signs, blanks inside, a power beyond 10^22) is false, for the general
// path. `text` holds the field's characters in its first 11 bytes; the
// other five are not looked at.
[[gnu::always_inline]] inline bool ParseFieldAtOnce(const char* cell, __m128i text, double* value) {
  static_assert(kCnvFieldWidth == 11);
  auto places = [&text](char c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8(c))));
  };
  const __m128i offsets = _mm_sub_epi8(text, _mm_set1_epi8('0'));
  const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(offsets, _mm_set1_epi8(9)), offsets);
  constexpr unsigned kField = (1u << kCnvFieldWidth) - 1;
  const unsigned digits = static_cast<unsigned>(_mm_movemask_epi8(isDigit)) & kField;
  // The number's places: after the leading blanks and a minus sign, up to
  // the field's end or to the exponent's 'e' at place 7. An 'e' elsewhere
  // is no digit, point, sign or leading blank, and fails the field below.
  unsigned end = kCnvFieldWidth;
  int power = 0;
  if ((cell[7] | 0x20) == 'e') {
    constexpr unsigned kExponentDigits = (1u << 9) | (1u << 10);
    if ((digits & kExponentDigits) != kExponentDigits) return false;
    const bool down = cell[8] == '-';
    if (!down && cell[8] != '+') return false;
    power = (cell[9] - '0') * 10 + (cell[10] - '0');
    if (down) power = -power;
    end = 7;
  }
  const unsigned number = (1u << end) - 1;
  const unsigned leading = static_cast<unsigned>(std::countr_one(places(' ') & number));
  const bool negative = leading < end && cell[leading] == '-';
  const unsigned start = leading + (negative ? 1 : 0);
  const unsigned body = number & ~((1u << start) - 1);
  const unsigned point = places('.') & body;
  if ((point & (point - 1)) != 0 || ((digits | point) & body) != body || (digits & body) == 0) return false;
  // Digits after the point; the places up to the point move up by one,
  // and the sign, the blanks and what follows the number are zeros.
  const int after = point != 0 ? static_cast<int>(end) - 1 - std::countr_zero(point) : 0;
  power -= after;
  if (power < -22 || power > 22) return false;
  // Lanes below k set, by k: the places up to the point (none without
  // one), the places of the number.
  alignas(16) static constexpr auto kLanesBelow = [] {
    std::array<std::array<uint8_t, 16>, 17> lanes{};
    for (std::size_t k = 0; k <= 16; ++k)
      for (std::size_t lane = 0; lane < k; ++lane) lanes[k][lane] = 0xFF;
    return lanes;
  }();
  auto lanesBelow = [](unsigned k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(kLanesBelow[k].data())); };
  const __m128i beforePoint = lanesBelow(point != 0 ? static_cast<unsigned>(std::countr_zero(point)) + 1 : 0);
  const __m128i bodyDigits = _mm_and_si128(offsets, _mm_and_si128(isDigit, lanesBelow(end)));
  const __m128i closed = _mm_or_si128(_mm_and_si128(beforePoint, _mm_slli_si128(bodyDigits, 1)),
                                      _mm_andnot_si128(beforePoint, bodyDigits));
  // The last digit to place 15: sixteen digits, the most significant first.
  const __m128i aligned = end == kCnvFieldWidth ? _mm_slli_si128(closed, 5) : _mm_slli_si128(closed, 9);
  const __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(aligned, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                                      _mm_srli_epi16(aligned, 8));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
  const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
  // Signed: a conversion of a signed word is one instruction.
  const auto high = static_cast<int64_t>(_mm_cvtsi128_si32(eights));
  const auto low = static_cast<int64_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  *value = ExactDecimal(static_cast<double>(high * 100000000 + low), power, negative);
  return true;
}
#endif

bool ParseNumber(const char* begin, const char* end, double* value) {
  // The bad flag as every writer of the suite prints it, in the flag column
  // of each scan marked bad: its power of ten is beyond the exact ones.
  static constexpr char kBadFlagField[] = " -9.990e-29";
  static_assert(sizeof kBadFlagField - 1 == kCnvFieldWidth);
  if (end - begin == kCnvFieldWidth && std::memcmp(begin, kBadFlagField, kCnvFieldWidth) == 0) {
    *value = -9.990e-29;  // the double nearest the text, as strtod reads it
    return true;
  }
  const char* p = begin;
  while (p < end && *p == ' ') ++p;
  if (ParsePlainDecimal(p, end, value)) return true;
  if (p < end && *p != '+') {
    const auto [stop, error] = std::from_chars(p, end, *value, std::chars_format::general);
    if (error == std::errc()) {
      const char* q = stop;
      while (q < end && std::isspace(static_cast<unsigned char>(*q))) ++q;
      return q == end;
    }
  }
  char cell[64];
  const std::size_t length = static_cast<std::size_t>(end - begin);
  if (length >= sizeof(cell)) return false;
  std::memcpy(cell, begin, length);
  cell[length] = '\0';
  char* stop = nullptr;
  *value = std::strtod(cell, &stop);
  if (stop == cell) return false;
  while (*stop != '\0' && std::isspace(static_cast<unsigned char>(*stop))) ++stop;
  return *stop == '\0';
}

// The modulo word of its three bytes, each taken modulo 256; false for a
// byte that is no whole number of a 32-bit word (an infinity, 1e20), whose
// conversion would be undefined.
bool ModuloWordOf(double b2, double b1, double b0, double* value) {
  for (const double b : {b2, b1, b0})
    if (!(b > -2147483649.0 && b < 2147483648.0)) return false;
  const long n = (static_cast<long>(b2) & 0xFF) << 16 | (static_cast<long>(b1) & 0xFF) << 8 |
                 (static_cast<long>(b0) & 0xFF);
  *value = static_cast<double>(n);
  return true;
}

// The three bytes of a modulo-word field " %3d%3d %3d".
bool ParseModuloWord(const char* cell, double* value) {
  double b2, b1, b0;
  return ParseNumber(cell + 1, cell + 4, &b2) && ParseNumber(cell + 4, cell + 7, &b1) &&
         ParseNumber(cell + 8, cell + 11, &b0) && ModuloWordOf(b2, b1, b0, value);
}

// Field i of a line of n fields of 11 characters.
[[gnu::always_inline]] inline bool ParseFixedCell(const char* line, int i, int n, const VARIABLE& variable, double* value) {
  const char* cell = line + static_cast<std::size_t>(i) * kCnvFieldWidth;
  if (variable.calcID == 42) return ParseModuloWord(cell, value);
#if defined(__SSE2__)
  // Sixteen bytes from the field on, within the line; the last field's
  // end on the line's, moved down to the start (a one-field line is copied).
  __m128i text;
  if (i + 1 < n) {
    text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell));
  } else if (n > 1) {
    text = _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cell + kCnvFieldWidth - 16)), 16 - kCnvFieldWidth);
  } else {
    char bytes[16] = {};
    std::memcpy(bytes, cell, kCnvFieldWidth);
    text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  }
  if (ParseFieldAtOnce(cell, text, value)) return true;
#endif
  return ParseNumber(cell, cell + kCnvFieldWidth, value);
}

bool ParseFixedCells(const char* line, double* values, const VARIABLE* variables, int n) {
  for (int i = 0; i < n; ++i)
    if (!ParseFixedCell(line, i, n, variables[i], &values[i])) return false;
  return true;
}

// Numbers apart by blanks, for files whose writer did not keep the widths;
// a modulo word then stands as its three bytes.
bool ParseFreeCells(const char* line, std::size_t length, double* values, const VARIABLE* variables, int n) {
  // strtod needs a terminated text.
  const std::string text(line, length);
  const char* p = text.c_str();
  auto next = [&p](double* value) {
    char* stop = nullptr;
    *value = std::strtod(p, &stop);
    if (stop == p) return false;
    p = stop;
    return true;
  };
  for (int i = 0; i < n; ++i) {
    if (variables[i].calcID == 42) {
      double b2, b1, b0;
      if (!next(&b2) || !next(&b1) || !next(&b0) || !ModuloWordOf(b2, b1, b0, &values[i])) return false;
    } else if (!next(&values[i])) {
      return false;
    }
  }
  while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
  return *p == '\0';
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

long LineNumberAt(const char* path, long long position) {
  FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) return 0;
  long line = 1;
  char piece[1 << 16];
  for (long long at = 0; at < position;) {
    const std::size_t want = static_cast<std::size_t>(std::min<long long>(sizeof piece, position - at));
    const std::size_t got = std::fread(piece, 1, want, file);
    if (got == 0) break;
    line += static_cast<long>(std::count(piece, piece + got, '\n'));
    at += static_cast<long long>(got);
  }
  std::fclose(file);
  return line;
}

int CopyLine(char* buffer, int size, FILE* input, FILE* output) {
  if (buffer == nullptr || size < 2 || input == nullptr) return 0;
  if (std::fgets(buffer, size, input) == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  if (output != nullptr && std::fputs(buffer, output) < 0) return 0;
  return 1;
}

int ParseValues(const char* text, std::size_t length, double* values, const VARIABLE* variables, int n) {
  if (text == nullptr || values == nullptr || variables == nullptr || n <= 0) return 0;
  if (length == static_cast<std::size_t>(n) * kCnvFieldWidth && ParseFixedCells(text, values, variables, n)) return 1;
  return ParseFreeCells(text, length, values, variables, n) ? 1 : 0;
}

int CScanParser::Parse(const char* text, std::size_t length, double* values, const VARIABLE* variables, int n) {
  if (text == nullptr || values == nullptr || variables == nullptr || n <= 0) return 0;
  const std::size_t fields = static_cast<std::size_t>(n);
  const bool fixed = length == fields * kCnvFieldWidth;
  if (fixed && m_lastText.size() == length && m_lastValues.size() == fields) {
    // A field as it stood in the scan before has its value again: the
    // same characters read as the same double. A field that changed is
    // remembered as it is read, in a copy of its own size.
    char* const lastText = m_lastText.data();
    double* const lastValues = m_lastValues.data();
    bool read = true;
    for (int i = 0; i < n && read; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * kCnvFieldWidth;
      if (std::memcmp(text + at, lastText + at, kCnvFieldWidth) != 0) {
        read = ParseFixedCell(text, i, n, variables[i], &lastValues[i]);
        std::memcpy(lastText + at, text + at, kCnvFieldWidth);
      }
      values[i] = lastValues[i];
    }
    if (read) return 1;
  } else if (fixed && ParseFixedCells(text, values, variables, n)) {
    m_lastText.assign(text, text + length);
    m_lastValues.assign(values, values + fields);
    return 1;
  }
  // Another layout than fixed fields: nothing is remembered of it.
  m_lastText.clear();
  return ParseFreeCells(text, length, values, variables, n) ? 1 : 0;
}

void UnpackValues(const unsigned char* bytes, double* values, const VARIABLE* variables, int n) {
  for (int i = 0; i < n; ++i) {
    const uint32_t bits = GetLittleEndian(&bytes[static_cast<std::size_t>(i) * 4]);
    if (IsInt32Field(variables[i])) {
      values[i] = static_cast<double>(static_cast<int32_t>(bits));
    } else {
      float f;
      std::memcpy(&f, &bits, sizeof(f));
      values[i] = f == static_cast<float>(kBadFlag) ? kBadFlag : static_cast<double>(f);
    }
  }
}

void PackValues(const double* values, const VARIABLE* variables, int n, unsigned char* bytes) {
  for (int i = 0; i < n; ++i) {
    uint32_t bits;
    if (IsInt32Field(variables[i])) {
      bits = static_cast<uint32_t>(TruncatedInt32(values[i]));
    } else {
      const float f = static_cast<float>(values[i]);
      std::memcpy(&bits, &f, sizeof(bits));
    }
    PutLittleEndian(&bytes[static_cast<std::size_t>(i) * 4], bits);
  }
}

int GetValues(double* values, const VARIABLE* variables, int n, int format, FILE* input) {
  if (values == nullptr || variables == nullptr || n <= 0 || input == nullptr) return 0;
  if (format == CalcCTD::kFormatBinary) {
    std::vector<unsigned char> scan(static_cast<std::size_t>(n) * 4);
    if (std::fread(scan.data(), 1, scan.size(), input) != scan.size()) return 0;
    UnpackValues(scan.data(), values, variables, n);
    return 1;
  }
  std::string line;
  do {
    if (!ReadLine(input, line)) return 0;
    if (!line.empty() && line.back() == '\r') line.pop_back();
  } while (IsBlank(line));
  return ParseValues(line.data(), line.size(), values, variables, n);
}

int StoreValues(const double* values, const VARIABLE* variables, int n, int format, FILE* output) {
  if (values == nullptr || variables == nullptr || n <= 0 || output == nullptr) return 0;
  if (format == CalcCTD::kFormatBinary) {
    std::vector<unsigned char> scan(static_cast<std::size_t>(n) * 4);
    PackValues(values, variables, n, scan.data());
    return std::fwrite(scan.data(), 1, scan.size(), output) == scan.size() ? 1 : 0;
  }
  std::string row;
  row.reserve(static_cast<std::size_t>(n) * kCnvFieldWidth + 2);
  char field[40];
  for (int i = 0; i < n; ++i) {
    // A variable the table does not know keeps its value in the exponent form.
    if (!GetFormatStr(variables[i].calcID, variables[i].unitID, values[i], field, sizeof(field)) &&
        !GetFormatStr(CalcCTD::kCalcFlag, -1, values[i], field, sizeof(field)))
      return 0;
    row += field;
  }
  row += "\r\n";
  return std::fwrite(row.data(), 1, row.size(), output) == row.size() ? 1 : 0;
}

int GetLatLon(const char* text, double* value) {
  if (text == nullptr || value == nullptr) return 0;
  const char* p = text;
  char* stop = nullptr;
  double numbers[2];
  int count = 0;
  while (count < 2) {
    while (*p == ' ' || *p == '\t' || *p == '=') ++p;
    const double number = std::strtod(p, &stop);
    if (stop == p) break;
    numbers[count++] = number;
    p = stop;
  }
  if (count == 0) return 0;
  while (*p == ' ' || *p == '\t') ++p;
  const char hemisphere = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  double degrees = numbers[0];
  if (count == 2) degrees = std::fabs(numbers[0]) + numbers[1] / 60.0;
  if (count == 2 && numbers[0] < 0) degrees = -degrees;
  if (hemisphere == 'S' || hemisphere == 'W') degrees = -std::fabs(degrees);
  *value = degrees;
  return 1;
}

int GetSTime(const char* text, struct tm* time) {
  if (text == nullptr || time == nullptr) return 0;
  char month[4] = {};
  int day, year, hour, minute, second;
  if (std::sscanf(text, " %3s %d %d %d:%d:%d", month, &day, &year, &hour, &minute, &second) != 6) return 0;
  int monthIndex = -1;
  for (int i = 0; i < 12; ++i)
    if (strncasecmp(month, kMonths[i], 3) == 0) monthIndex = i;
  if (monthIndex < 0 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 60 || year < 1900)
    return 0;
  time->tm_year = year - 1900;
  time->tm_mon = monthIndex;
  time->tm_mday = day;
  time->tm_hour = hour;
  time->tm_min = minute;
  time->tm_sec = second;
  time->tm_isdst = 0;
  return 1;
}

int GetSTime(const char* text, long* secondsOfYear, int* year) {
  struct tm time = {};
  if (!GetSTime(text, &time)) return 0;
  struct tm january = {};
  january.tm_year = time.tm_year;
  january.tm_mday = 1;
  const long seconds = static_cast<long>(timegm(&time) - timegm(&january));
  if (secondsOfYear != nullptr) *secondsOfYear = seconds;
  if (year != nullptr) *year = time.tm_year + 1900;
  return 1;
}

void AddTime(struct tm* time, double seconds) {
  if (time == nullptr || !std::isfinite(seconds)) return;
  time->tm_isdst = 0;
  const time_t t = timegm(time) + static_cast<time_t>(seconds);
  gmtime_r(&t, time);
}
