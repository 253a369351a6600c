#include "platform/os/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace tw::os {
namespace {

struct Spec {
  std::string flags;
  int width = -1;        // -1: none
  int precision = -1;    // -1: none
  std::string length;    // h, hh, l, ll, L, z, j, t, I64 (taken as ll)
  char conversion = 0;
};

std::string Printf(const std::string& spec, auto... value) {
  // Numbers fit a small buffer; only long texts need the second pass.
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value...);
  if (n <= 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), spec.c_str(), value...);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Widens a two-digit exponent ("e+05") to three digits ("e+005").
void WidenExponent(std::string& text) {
  std::size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= text.size()) return;
  if (text[e + 1] != '+' && text[e + 1] != '-') return;
  std::size_t digits = text.size() - (e + 2);
  for (std::size_t i = e + 2; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return;
  if (digits < 3) text.insert(e + 2, 3 - digits, '0');
}

void Pad(std::string& text, const Spec& spec) {
  if (spec.width < 0 || static_cast<int>(text.size()) >= spec.width) return;
  std::size_t fill = static_cast<std::size_t>(spec.width) - text.size();
  if (spec.flags.find('-') != std::string::npos) {
    text.append(fill, ' ');
  } else if (spec.flags.find('0') != std::string::npos &&
             text.find_first_of("nN") == std::string::npos) {  // no zeros before inf or nan
    std::size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == ' ')) ? 1 : 0;
    text.insert(at, fill, '0');
  } else {
    text.insert(0, fill, ' ');
  }
}

std::string FloatingText(const Spec& spec, long double value, bool isLong) {
  // Format without the width, widen the exponent, then pad to the width.
  std::string s = "%";
  for (char f : spec.flags)
    if (f != '-' && f != '0') s += f;
  if (spec.precision >= 0) s += "." + std::to_string(spec.precision);
  if (isLong) s += 'L';
  s += spec.conversion;
  std::string text = isLong ? Printf(s, value) : Printf(s, static_cast<double>(value));
  WidenExponent(text);
  Pad(text, spec);
  return text;
}

std::string Rebuild(const Spec& spec) {
  std::string s = "%" + spec.flags;
  if (spec.width >= 0) s += std::to_string(spec.width);
  if (spec.precision >= 0) s += "." + std::to_string(spec.precision);
  s += spec.length;
  s += spec.conversion;
  return s;
}

std::string IntegerText(const Spec& spec, va_list& args) {
  std::string s = Rebuild(spec);
  bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
  const std::string& l = spec.length;
  if (l == "ll" || l == "j" || l == "z" || l == "t" || l == "l") {
    // 'l' is 64 bits here; the value was passed as a long, so read it so.
    if (isSigned) return Printf(s, va_arg(args, long long));
    return Printf(s, va_arg(args, unsigned long long));
  }
  int v = va_arg(args, int);
  if (l == "hh") return Printf(s, isSigned ? static_cast<int>(static_cast<signed char>(v))
                                           : static_cast<int>(static_cast<unsigned char>(v)));
  if (l == "h") return Printf(s, isSigned ? static_cast<int>(static_cast<short>(v))
                                          : static_cast<int>(static_cast<unsigned short>(v)));
  return Printf(s, v);
}

}  // namespace

std::string CrtFormatV(const char* format, va_list argsIn) {
  va_list args;
  va_copy(args, argsIn);
  std::string out;
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    Spec spec;
    while (*p && std::strchr("-+ #0", *p)) spec.flags += *p++;
    if (*p == '*') {
      spec.width = va_arg(args, int);
      if (spec.width < 0) {
        spec.flags += '-';
        spec.width = -spec.width;
      }
      ++p;
    } else if (std::isdigit(static_cast<unsigned char>(*p))) {
      spec.width = 0;
      while (std::isdigit(static_cast<unsigned char>(*p))) spec.width = spec.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      spec.precision = 0;
      if (*p == '*') {
        spec.precision = va_arg(args, int);
        if (spec.precision < 0) spec.precision = -1;
        ++p;
      } else {
        while (std::isdigit(static_cast<unsigned char>(*p)))
          spec.precision = spec.precision * 10 + (*p++ - '0');
      }
    }
    if (std::strncmp(p, "I64", 3) == 0) {
      spec.length = "ll";
      p += 3;
    } else {
      while (*p && std::strchr("hlLzjt", *p)) spec.length += *p++;
    }
    spec.conversion = *p;
    if (!*p) {  // a lone '%' at the end is written as it stands
      out.append(start);
      break;
    }
    ++p;
    switch (spec.conversion) {
      case 'e': case 'E': case 'g': case 'G': case 'f': case 'F': case 'a': case 'A': {
        bool isLong = spec.length == "L";
        long double v = isLong ? va_arg(args, long double) : va_arg(args, double);
        if (spec.conversion == 'f' || spec.conversion == 'F' || spec.conversion == 'a' ||
            spec.conversion == 'A') {
          spec.length = isLong ? "L" : "";
          out += isLong ? Printf(Rebuild(spec), v) : Printf(Rebuild(spec), static_cast<double>(v));
        } else {
          out += FloatingText(spec, v, isLong);
        }
        break;
      }
      case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
        out += IntegerText(spec, args);
        break;
      case 'c':
        spec.length.clear();
        out += Printf(Rebuild(spec), va_arg(args, int));
        break;
      case 's': {
        spec.length.clear();
        const char* s = va_arg(args, const char*);
        out += Printf(Rebuild(spec), s ? s : "(null)");
        break;
      }
      case 'p':
        out += Printf(Rebuild(spec), va_arg(args, void*));
        break;
      case 'n':
        (void)va_arg(args, int*);  // never written: a format must not write memory
        break;
      default:  // unknown conversion: written as it stands
        out.append(start, p);
        break;
    }
  }
  va_end(args);
  return out;
}

std::string CrtFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = CrtFormatV(format, args);
  va_end(args);
  return s;
}

int CrtSnprintf(char* buffer, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = CrtFormatV(format, args);
  va_end(args);
  if (size > 0) {
    std::size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int>(s.size());
}

namespace {

// A column's text, at most this long: the widest fixed form of a double.
constexpr int kColumnTextSize = 512;

constexpr uint64_t kPowersOfTen[] = {1,       10,       100,       1000,       10000,
                                     100000,  1000000,  10000000,  100000000,  1000000000};

// How many decimal digits a value has (one for 0).
int DigitCount(uint32_t value) {
  int count = 1;
  while (count < 10 && value >= kPowersOfTen[count]) ++count;
  return count;
}

// The last `count` decimal digits of a value at `p`, with leading zeros.
void PutDigits(char* p, int count, uint32_t value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int i = count;
  for (; i >= 2; i -= 2, value /= 100) {
    const uint32_t pair = (value % 100) * 2;
    p[i - 2] = kPairs[pair];
    p[i - 1] = kPairs[pair + 1];
  }
  if (i == 1) p[0] = static_cast<char>('0' + value % 10);
}

// "%<width>.<precision>f" of a value below 1e9 with at most nine decimals,
// the way printf rounds it: the exact binary value times 10^precision,
// rounded half to even, as one integer, whose digits are written straight
// into place. Several times faster than the general routine, and almost every
// column of a cast is such a value. Returns the length, or -1 where the value
// is outside that range.
int SmallFixedText(double value, int width, int precision, char* text) {
  if (precision < 0 || precision > 9 || !(std::fabs(value) < 1e9)) return -1;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (biased ? uint64_t{1} << 52 : 0);
  const int shift = 1075 - (biased ? biased : 1);  // value = mantissa / 2^shift, shift >= 23 below 1e9
  const uint64_t scale = kPowersOfTen[precision];
  const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * scale;
  uint64_t rounded = 0;
  if (shift < 128) {
    rounded = static_cast<uint64_t>(scaled >> shift);
    const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (rounded & 1))) ++rounded;
  }
  const bool negative = bits >> 63;
  // Both parts are below 10^9: 32-bit arithmetic, two digits a step.
  uint32_t whole = static_cast<uint32_t>(rounded / scale), fraction = static_cast<uint32_t>(rounded % scale);
  const int wholeDigits = DigitCount(whole);
  const int length = negative + wholeDigits + (precision > 0 ? 1 + precision : 0);
  const int padding = width > length ? width - length : 0;
  for (int i = 0; i < padding; ++i) text[i] = ' ';
  char* p = text + padding;
  if (negative) *p++ = '-';
  PutDigits(p, wholeDigits, whole);
  p += wholeDigits;
  if (precision > 0) {
    *p++ = '.';
    PutDigits(p, precision, fraction);
  }
  return padding + length;
}

// "%.<precision><conversion>" of any value; the length, or -1. A finite
// value's digits come from std::to_chars, the same digits as printf's.
int AnyValueText(double value, int precision, char conversion, char* digits) {
  if (!std::isfinite(value)) {
    const char format[] = {'%', '.', '*', conversion, '\0'};
    return std::snprintf(digits, kColumnTextSize, format, precision, value);
  }
  const auto form = conversion == 'f' ? std::chars_format::fixed : std::chars_format::scientific;
  const auto [end, error] = std::to_chars(digits, digits + kColumnTextSize, value, form, precision);
  return error == std::errc() ? static_cast<int>(end - digits) : -1;
}

// "%<width>.<precision><conversion>" into `text` (kColumnTextSize bytes, no
// NUL); true when the text leaves its first character blank. A finite
// value's digits come from std::to_chars, which writes them as the C
// library's printf does (the same digits, rounding and exponent form) at a
// fraction of its cost: converters write every value of a cast this way.
bool ColumnText(double value, int width, int precision, char conversion, char* text, int& length) {
  length = conversion == 'f' ? SmallFixedText(value, width, precision, text) : -1;
  if (length < 0) {
    char digits[kColumnTextSize];
    length = AnyValueText(value, precision, conversion, digits);
    if (length < 0 || length >= kColumnTextSize) {
      length = 0;
      return false;
    }
    const int padding = width > length ? width - length : 0;
    std::memset(text, ' ', static_cast<std::size_t>(padding));
    std::memcpy(text + padding, digits, static_cast<std::size_t>(length));
    length += padding;
  }
  return length <= width && text[0] == ' ';
}

int ColumnExponentText(double value, int width, int precision, char* text) {
  int length = 0;
  for (int p = precision; p > 0; --p)
    if (ColumnText(value, width, p, 'e', text, length)) return length;
  ColumnText(value, width, 0, 'e', text, length);  // a width too small for any exponent form gets the shortest
  return length;
}

int ColumnFixedText(double value, int width, int precision, char* text) {
  int length = 0;
  for (int p = precision; p >= 0; --p)
    if (ColumnText(value, width, p, 'f', text, length)) return length;
  return ColumnExponentText(value, width, width - 7, text);  // " 1.2345e+09" in eleven
}

char* PutText(char* first, char* last, const char* text, int length) {
  if (!first || last - first < length) return nullptr;
  // A loop, not memcpy: these texts are a few characters long.
  for (int i = 0; i < length; ++i) first[i] = text[i];
  return first + length;
}

}  // namespace

char* PutFixed(char* first, char* last, double value, int width, int precision) {
  char text[kColumnTextSize];
  int length = 0;
  ColumnText(value, width, precision, 'f', text, length);
  return length > 0 ? PutText(first, last, text, length) : nullptr;
}

char* PutZeroPadded(char* first, char* last, unsigned value, int width) {
  if (!first) return nullptr;
  const int length = std::max(width, DigitCount(value));
  if (last - first < length) return nullptr;
  PutDigits(first, length, value);
  return first + length;
}

char* PutColumnExponent(char* first, char* last, double value, int width, int precision) {
  char text[kColumnTextSize];
  return PutText(first, last, text, ColumnExponentText(value, width, precision, text));
}

char* PutColumnFixed(char* first, char* last, double value, int width, int precision) {
  char text[kColumnTextSize];
  return PutText(first, last, text, ColumnFixedText(value, width, precision, text));
}

std::string ColumnExponent(double value, int width, int precision) {
  char text[kColumnTextSize];
  return std::string(text, static_cast<std::size_t>(ColumnExponentText(value, width, precision, text)));
}

std::string ColumnFixed(double value, int width, int precision) {
  char text[kColumnTextSize];
  return std::string(text, static_cast<std::size_t>(ColumnFixedText(value, width, precision, text)));
}

}  // namespace tw::os
