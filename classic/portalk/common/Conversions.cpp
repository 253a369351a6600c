/*
 * Converts between text and numbers by fixed rules that do not follow the C++ library's own.
 * NumberLength decides how much of a text is a number, and Val, IsNumeric and NumberOf all rest on
 * it, Val taking a leading part and the others the whole text. CInt, CLng and CBool build on
 * NumberOf for texts, so a bad text raises a type mismatch before any range check. Every refusal
 * goes through RaiseRuntimeError, which throws.
 */
#include "classic/portalk/common/Conversions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/os/NumberFormat.h"

namespace classic {
namespace {

const char* DescriptionOf(int number) {
  switch (number) {
    case CRuntimeError::kInvalidCall: return "Invalid procedure call or argument";
    case CRuntimeError::kOverflow: return "Overflow";
    case CRuntimeError::kSubscriptOutOfRange: return "Subscript out of range";
    case CRuntimeError::kTypeMismatch: return "Type mismatch";
    default: return "Application-defined or object-defined error";
  }
}

// Only Val skips tabs and line feeds; Trim takes off spaces alone, so a tab before 5 gives 5 from
// Val but makes IsNumeric false.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The length of the number at the start of `text` (sign, digits with one
// point, an exponent that has digits), 0 when none is there.
std::size_t NumberLength(const char* text) {
  std::size_t i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while "."
  // and "-" are not.
  std::size_t digits = 0;
  while (std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (text[i] == '.') {
    ++i;
    while (std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (text[i] == 'e' || text[i] == 'E') {
    // The exponent is tried with a second index and taken only if it has digits: "12e" has length
    // 2, "12e+5" length 5.
    std::size_t j = i + 1;
    if (text[j] == '+' || text[j] == '-') ++j;
    if (std::isdigit(static_cast<unsigned char>(text[j]))) {
      while (std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      i = j;
    }
  }
  return i;
}

double ParseNumber(const char* text, std::size_t length) {
  // Only the measured part is copied, as strtod accepts more forms: from "0x1F" it would read 31,
  // but the length is 1 and the result 0.
  return std::strtod(std::string(text, length).c_str(), nullptr);
}

// nearbyint follows the current rounding mode, which gives halves to even as long as the default
// mode is in force.
double RoundHalfEven(double value) { return std::nearbyint(value); }

}  // namespace

void RaiseRuntimeError(int number) { throw CRuntimeError(number, DescriptionOf(number)); }

std::size_t InStr(std::size_t start, const std::string& text, const std::string& what) {
  if (start < 1) RaiseRuntimeError(CRuntimeError::kInvalidCall);
  // Comes before the search so that an empty text sought past the end gives 0: InStr(3, "ab", "")
  // is 0, InStr(2, "ab", "") is 2.
  if (start > text.size()) return 0;
  const std::size_t at = text.find(what, start - 1);
  return at == std::string::npos ? 0 : at + 1;
}

std::string Mid(const std::string& text, long long start, long long length) {
  if (start < 1 || length < 0) RaiseRuntimeError(CRuntimeError::kInvalidCall);
  const auto from = static_cast<std::size_t>(start - 1);
  // substr throws when its start lies beyond the end, so a start past the text is answered here
  // with an empty text.
  if (from >= text.size()) return {};
  return text.substr(from, static_cast<std::size_t>(length));
}

std::string Mid(const std::string& text, long long start) {
  if (start < 1) RaiseRuntimeError(CRuntimeError::kInvalidCall);
  const auto from = static_cast<std::size_t>(start - 1);
  return from >= text.size() ? std::string() : text.substr(from);
}

std::string Left(const std::string& text, long long length) {
  if (length < 0) RaiseRuntimeError(CRuntimeError::kInvalidCall);
  return text.substr(0, static_cast<std::size_t>(length));
}

std::string Right(const std::string& text, long long length) {
  if (length < 0) RaiseRuntimeError(CRuntimeError::kInvalidCall);
  const auto n = static_cast<std::size_t>(length);
  // The comparison also keeps the unsigned subtraction from wrapping when more characters are
  // asked for than there are.
  return n >= text.size() ? text : text.substr(text.size() - n);
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    // Neighbouring and trailing separators give empty pieces: "a,,b," split at the comma is "a",
    // "", "b" and "".
    pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return pieces;
    start = at + 1;
  }
}

double Val(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  const std::size_t length = NumberLength(text.c_str() + i);
  return length == 0 ? 0.0 : ParseNumber(text.c_str() + i, length);
}

bool IsNumeric(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  // The number must reach the end of the trimmed text: "12abc" measures 2 of 5 characters and is
  // refused.
  return NumberLength(t.c_str()) == t.size();
}

double NumberOf(const std::string& text) {
  if (!IsNumeric(text)) RaiseRuntimeError(CRuntimeError::kTypeMismatch);
  const std::string t = Trim(text);
  return ParseNumber(t.c_str(), t.size());
}

int16_t CInt(double value) {
  const double r = RoundHalfEven(value);
  // The range is tested after rounding, so 32767.4 fits, 32767.5 becomes 32768 and overflows, and
  // -32768.5 rounds to -32768 and fits. Written as a negation, the test also refuses NaN, which
  // fails both comparisons.
  if (!(r >= -32768.0 && r <= 32767.0)) RaiseRuntimeError(CRuntimeError::kOverflow);
  return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
  const double r = RoundHalfEven(value);
  // Both limits are exact in a double, so the cast below never meets a value outside the type.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) RaiseRuntimeError(CRuntimeError::kOverflow);
  return static_cast<int32_t>(r);
}

int16_t CInt(const std::string& text) { return CInt(NumberOf(text)); }
int32_t CLng(const std::string& text) { return CLng(NumberOf(text)); }

bool CBool(const std::string& text) {
  std::string t = Trim(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  // The number is not rounded first, so "0.5" is true.
  return NumberOf(text) != 0.0;
}

std::string FormatDigits(long long value, int digits) {
  char text[32];
  if (value < 0) {
    // The width counts digits without the sign, so -5 with 3 digits is "-005". Negating as
    // unsigned also works for the lowest long long, which has no positive counterpart.
    std::snprintf(text, sizeof text, "-%0*llu", digits, -static_cast<unsigned long long>(value));
  } else {
    std::snprintf(text, sizeof text, "%0*lld", digits, value);
  }
  return text;
}

std::string FormatMonthDayYear(const std::tm& local) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  // A month outside 0 to 11 is shown as Jan, which keeps the table index in range.
  const int month = local.tm_mon >= 0 && local.tm_mon < 12 ? local.tm_mon : 0;
  std::snprintf(text, sizeof text, "%s %02d %04d", kMonths[month], local.tm_mday, local.tm_year + 1900);
  return text;
}

std::string FormatTimeOfDay(const std::tm& local) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string FormatPercent(double fraction) {
  char text[64];
  // The end passed leaves room for the percent sign added afterwards; a null result means no
  // number was written, and the sign is returned alone.
  char* end = tw::os::PutFixed(text, text + sizeof text - 2, fraction * 100.0, 0, 1);
  if (!end) return "%";
  *end++ = '%';
  return std::string(text, end);
}

std::string FormatExponent(double value) {
  // The C library of this system writes two exponent digits, as the format asks.
  char text[64];
  std::snprintf(text, sizeof text, "%.5e", value);
  return text;
}

std::string PrintNumber(long long value) {
  // 5 becomes " 5 " and -5 becomes "-5 "; the magnitude is taken as unsigned so that the lowest
  // value prints correctly.
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -static_cast<unsigned long long>(value)
                                                             : static_cast<unsigned long long>(value)) +
         " ";
}

}  // namespace classic
