// The runtime conversions of the classic forms, one table each.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "classic/portalk/common/Conversions.h"

using namespace classic;

namespace {

// Turns a raised CRuntimeError into its number so that a test can compare it; 0 means the call
// returned normally, and an exception of another type passes through.
int ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CRuntimeError& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace

TEST(Conversions, InStrAndMidCountFromOneAndRefuseBadArguments) {
  struct Case {
    std::size_t start;
    const char* text;
    const char* what;
    // The place is counted from the beginning of the text, not from start: a search from 5 in
    // "abc=de=f" passes over the sign at 4 and gives 7. An empty what is found at start itself
    // while that lies in the text, and 0 means not found.
    std::size_t found;
  } cases[] = {{1, "abc=def", "=", 4}, {5, "abc=de=f", "=", 7}, {1, "abc", "x", 0},
               {4, "abc", "c", 0},     {3, "abc", "", 3},     {9, "abc", "", 0}};
  for (const Case& c : cases) EXPECT_EQ(InStr(c.start, c.text, c.what), c.found) << c.text << " " << c.what;
  EXPECT_EQ(ErrorOf([] { InStr(0, "abc", "a"); }), CRuntimeError::kInvalidCall);

  EXPECT_EQ(Mid("id = 05", 6, 2), "05");
  EXPECT_EQ(Mid("abc", 2), "bc");
  // A length past the end is cut to what is there and a start past the end gives an empty text,
  // but a start of 0 or a negative length raises an error.
  EXPECT_EQ(Mid("abc", 3, 10), "c");
  EXPECT_EQ(Mid("abc", 7, 1), "");
  EXPECT_EQ(Mid("abc", 1, 0), "");
  EXPECT_EQ(ErrorOf([] { Mid("abc", 1, -1); }), CRuntimeError::kInvalidCall);
  EXPECT_EQ(ErrorOf([] { Mid("abc", 0, 1); }), CRuntimeError::kInvalidCall);
  EXPECT_EQ(Left("abc", 2), "ab");
  EXPECT_EQ(Right("abc", 2), "bc");
  EXPECT_EQ(Trim("  9600 "), "9600");
  using Pieces = std::vector<std::string>;
  // An empty text has no pieces at all, whereas a separator at the end does leave an empty last
  // piece.
  EXPECT_EQ(Split("", ','), Pieces{});
  EXPECT_EQ(Split("S>", ','), Pieces{"S>"});
  EXPECT_EQ(Split("a,,b,", ','), (Pieces{"a", "", "b", ""}));
}

TEST(Conversions, ValReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{" 12.5abc", 12.5}, {"abc", 0},       {"", 0},         {"\t\n-3", -3}, {"1e3x", 1000},
               {"2e", 2},          {"+.5", 0.5},     {".", 0},        {"19200", 19200}, {"  9600 ", 9600}};
  // Val stops at the first character that cannot continue the number and raises nothing: "2e" has
  // no digits for its exponent and gives 2, and "abc" gives 0.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Conversions, CIntAndCLngRoundHalvesToEvenAndRefuseOverflow) {
  struct Case {
    double value;
    int expected;  // 0 with error set
    int error;
  } cases[] = {{2.5, 2, 0},     {3.5, 4, 0},     {-2.5, -2, 0},   {0.4999, 0, 0},
               {32767, 32767, 0}, {-32768, -32768, 0}, {32768, 0, CRuntimeError::kOverflow},
               {-32768.6, 0, CRuntimeError::kOverflow}};
  for (const Case& c : cases) {
    int got = 0;
    const int error = ErrorOf([&] { got = CInt(c.value); });
    EXPECT_EQ(error, c.error) << c.value;
    // When CInt raises, got is never assigned, so it is compared only where a value is expected.
    if (!c.error) {
      EXPECT_EQ(got, c.expected) << c.value;
    }
  }
  // Rounding comes before the range check: 2147483647.4 rounds down to the largest value and
  // passes, while 2147483648 is one too many.
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  EXPECT_EQ(ErrorOf([] { CLng(2147483648.0); }), CRuntimeError::kOverflow);
  EXPECT_EQ(CLng(" 9600 "), 9600);
  EXPECT_EQ(CInt("7"), 7);
  EXPECT_EQ(ErrorOf([] { CLng(""); }), CRuntimeError::kTypeMismatch);
  EXPECT_EQ(ErrorOf([] { CInt("12x"); }), CRuntimeError::kTypeMismatch);
  // Not a number counts as an overflow, not as a type mismatch.
  EXPECT_EQ(ErrorOf([] { CInt(std::nan("")); }), CRuntimeError::kOverflow);
  EXPECT_TRUE(CBool(" True"));
  EXPECT_FALSE(CBool("false "));
  EXPECT_TRUE(CBool("-1"));
  EXPECT_EQ(ErrorOf([] { CBool("yes"); }), CRuntimeError::kTypeMismatch);
}

TEST(Conversions, TheFormatsOfTheForms) {
  EXPECT_EQ(FormatDigits(2, 3), "002");
  EXPECT_EQ(FormatDigits(1234, 3), "1234");
  EXPECT_EQ(FormatDigits(7, 2), "07");
  // The width counts digits only; the minus sign comes on top of it.
  EXPECT_EQ(FormatDigits(-9, 2), "-09");
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so month 2 is March.
  t.tm_year = 2013 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 4;
  t.tm_sec = 9;
  EXPECT_EQ(FormatMonthDayYear(t), "Mar 05 2013");
  EXPECT_EQ(FormatTimeOfDay(t), "07:04:09");
  EXPECT_EQ(FormatPercent(0.1234), "12.3%");
  EXPECT_EQ(FormatPercent(0), "0.0%");
  EXPECT_EQ(FormatPercent(1), "100.0%");
  EXPECT_EQ(FormatExponent(1234.5), "1.23450e+03");
  EXPECT_EQ(FormatExponent(-0.000012), "-1.20000e-05");
  EXPECT_EQ(FormatExponent(0), "0.00000e+00");
  // A number that is not negative has a blank where the minus would stand, and each number ends in
  // a blank.
  EXPECT_EQ(PrintNumber(9600), " 9600 ");
  EXPECT_EQ(PrintNumber(0), " 0 ");
  EXPECT_EQ(PrintNumber(-1), "-1 ");
}
