#pragma once
// The text and number conversions the classic terminals' forms were written
// against, with their rules kept: positions count from 1, Val reads the
// leading number of a text, CInt and CLng round halves to the even neighbour
// and refuse what does not fit, and the display formats the programs use.
// A conversion that cannot be made throws a CRuntimeError with the number and
// text of the error it stands for, for the handler of the procedure that
// asked (an upload preparation reports both).
#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace classic {

class CRuntimeError : public std::runtime_error {
 public:
  CRuntimeError(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
  int Number() const { return number_; }

  static constexpr int kInvalidCall = 5;  // "Invalid procedure call or argument"
  static constexpr int kOverflow = 6;
  static constexpr int kSubscriptOutOfRange = 9;
  static constexpr int kTypeMismatch = 13;

 private:
  int number_;
};

[[noreturn]] void RaiseRuntimeError(int number);

// The position (from 1) of `what` in `text` at or after `start`; 0 when it
// is not there. An empty `what` is found at `start` (0 past the end). A start
// below 1 is refused.
std::size_t InStr(std::size_t start, const std::string& text, const std::string& what);
inline std::size_t InStr(const std::string& text, const std::string& what) { return InStr(1, text, what); }
// `length` characters of `text` from position `start` (from 1); fewer at the
// end, none past it. A start below 1 or a negative length is refused.
std::string Mid(const std::string& text, long long start, long long length);
// From `start` to the end.
std::string Mid(const std::string& text, long long start);
std::string Left(const std::string& text, long long length);
std::string Right(const std::string& text, long long length);
// Blanks taken off both ends.
std::string Trim(const std::string& text);
// The pieces of `text` between the separators, numbered from 0; an empty text
// has none, a text without the separator is one piece.
std::vector<std::string> Split(const std::string& text, char separator);

// The leading number of a text: blanks, tabs and line feeds before it are
// skipped, then a sign, digits with one decimal point and an exponent; 0 when
// the text does not start with one ("12.5abc" is 12.5, "abc" is 0).
double Val(const std::string& text);

// A text that is one number and nothing else but blanks around it.
bool IsNumeric(const std::string& text);
// The number such a text holds; any other text is a type mismatch.
double NumberOf(const std::string& text);

// Whole numbers of 16 and 32 bits, halves to the even neighbour (2.5 is 2,
// 3.5 is 4); a value outside the type's range is an overflow.
int16_t CInt(double value);
int32_t CLng(double value);
int16_t CInt(const std::string& text);
int32_t CLng(const std::string& text);
// A truth value's text: "True" or "False" (either case, blanks around it), or
// a number (0 is false); anything else is a type mismatch.
bool CBool(const std::string& text);

// Format(value, "000"), Format(value, "00"): at least `digits` digits, with
// leading zeros (the sign before them).
std::string FormatDigits(long long value, int digits);
// Format(time, "mmm dd yyyy") and Format(time, "hh:mm:ss") of a local time.
std::string FormatMonthDayYear(const std::tm& local);
std::string FormatTimeOfDay(const std::tm& local);
// Format(fraction, "0.0%"): 0.1234 is "12.3%".
std::string FormatPercent(double fraction);
// Format(value, "#0.00000e+00"): five decimals, a small e and a signed
// exponent of at least two digits (1234.5 is "1.23450e+03").
std::string FormatExponent(double value);
// A whole number as the programs print it into their settings files: a blank
// for zero and positive values or "-", the digits and one trailing blank.
std::string PrintNumber(long long value);

}  // namespace classic
