// The fast printing of .cnv fields against printf: every print form of the
// variable table over a large table of values, among them exact binary ties,
// their neighbours, roundings that carry into a new digit or exponent, and
// the extremes of a double.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/calc/VariableTable.h"
#include "processing/algorithms/unitize/CnvField.h"

namespace {

// printf's own text of a form, the exponent widened to three digits, then
// padded to the field's 11 characters.
std::string Printf(const char* format, int precision, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, precision, value);
  std::string s = text;
  const std::size_t e = s.find('e');
  if (e != std::string::npos && s.size() - (e + 2) < 3) s.insert(e + 2, 3 - (s.size() - (e + 2)), '0');
  if (s.size() < 11) s.insert(0, 11 - s.size(), ' ');
  return s;
}

std::vector<double> Values() {
  std::vector<double> values = {0.0, -0.0, DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN, DBL_TRUE_MIN, 5e-324 * 3,
                                INFINITY, -INFINITY, std::nan(""), CalcCTD::kBadFlag, 1e9, 999999999.5,
                                999999999.4, 4294967295.0, 4294967296.5, 1e21, 1e-17, 9.99995e20,
                                9.999949999e-18};
  auto neighbours = [&values](double v) {
    for (double x : {v, std::nextafter(v, INFINITY), std::nextafter(v, -INFINITY)}) {
      values.push_back(x);
      values.push_back(-x);
    }
  };
  // Exact ties of every precision: k + 1/2 of a power of two below one.
  for (int k = 0; k < 200; ++k)
    for (double half : {0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0078125, 0.00390625})
      neighbours(k + half);
  // Decimal ties that are not binary ones, and carries into the next digit.
  for (int p = -20; p <= 22; ++p) {
    const double power = std::pow(10.0, p);
    for (double m : {1.0, 1.5, 2.5, 1.00005, 1.0005, 1.005, 1.05, 9.99995, 9.9995, 9.995, 9.95, 9.5, 9.9999,
                     9.99994999, 1.23455, 4.99995})
      neighbours(m * power);
  }
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-22, 24);
  std::uniform_int_distribution<uint64_t> bits;
  for (int i = 0; i < 30000; ++i) {
    const double v = mantissa(random) * std::pow(10.0, exponent(random));
    values.push_back(i % 2 ? v : -v);
  }
  // Values of a few decimals, then exactly half a last digit off.
  for (int i = 0; i < 20000; ++i) {
    const double places = std::pow(10.0, i % 10);
    const double v = std::round(mantissa(random) * 1e4) / places;
    values.push_back(v);
    values.push_back(v + 0.5 / places);
  }
  for (int i = 0; i < 5000; ++i) {
    const uint64_t b = bits(random);
    double v;
    std::memcpy(&v, &b, sizeof v);
    values.push_back(v);
  }
  return values;
}

TEST(CnvField, EveryPrintFormIsPrintfs) {
  // One variable of each print form and precision.
  std::map<std::pair<int, int>, std::pair<int, int>> forms;
  for (int id = 0; id < 10000; ++id) {
    const CalcCTD::SCalcData* data = GetCalcData(id);
    if (data == nullptr) continue;
    const int rows = data->nUnits == 0 ? 1 : data->nUnits;
    for (int u = 0; u < rows; ++u)
      forms.emplace(std::make_pair(data->printKind, data->units[u].precision),
                    std::make_pair(id, data->units[u].unitID));
  }
  ASSERT_GE(forms.size(), 6u);
  const std::vector<double> values = Values();
  for (const auto& [form, variable] : forms) {
    const auto [kind, precision] = form;
    const auto [id, unit] = variable;
    UN2009::CCnvField field;
    ASSERT_TRUE(field.Init(id, unit));
    for (double value : values) {
      char want[40], got[40];
      const int wantOk = GetFormatStr(id, unit, value, want, sizeof want);
      const int length = field.Format(value, got);
      ASSERT_EQ(length != 0, wantOk != 0) << id << " " << value;
      if (!wantOk) continue;
      ASSERT_STREQ(got, want) << id << " " << value;
      ASSERT_EQ(length, static_cast<int>(std::strlen(want)));
      // Where the library leaves printf's text as it stands, so must the field.
      if (value == CalcCTD::kBadFlag || !std::isfinite(value)) continue;
      if (kind == CalcCTD::kPrintFixed || kind == CalcCTD::kPrintInteger) {
        const std::string text = Printf("%.*f", kind == CalcCTD::kPrintInteger ? 0 : precision, value);
        if (text.size() <= 11) {
          EXPECT_EQ(got, text) << id << " " << value;
        }
      } else if (kind == CalcCTD::kPrintExponent) {
        EXPECT_EQ(got, Printf("%.*e", value < 0 ? 3 : 4, value)) << id << " " << value;
      } else if (kind == CalcCTD::kPrintFlag && value != 0.0) {
        EXPECT_EQ(got, Printf("%.*e", 3, value)) << id << " " << value;
      }
    }
  }
}

// The fixed forms make all ten digits of the rounded value at once: every
// digit in every place, leading zeros and signs of each width, against the
// library's own text.
TEST(CnvField, FixedFormsOverEveryDigitInEveryPlace) {
  std::vector<double> values;
  for (uint32_t n = 0; n < 100000; ++n) values.push_back(n);
  std::mt19937 random(5);
  std::uniform_int_distribution<uint32_t> any(0, 1000000000);
  for (int i = 0; i < 100000; ++i) values.push_back(any(random));
  for (uint32_t digit = 0; digit <= 9; ++digit)
    for (uint32_t place = 1; place <= 100000000; place *= 10)
      for (uint32_t n : {digit * place, digit * place + place - 1, 999999999u - digit * place})
        values.push_back(n);
  values.push_back(1000000000.0);
  // One variable of each fixed form and precision.
  std::map<std::pair<int, int>, std::pair<int, int>> forms;
  for (int id = 0; id < 10000; ++id) {
    const CalcCTD::SCalcData* data = GetCalcData(id);
    if (data == nullptr || (data->printKind != CalcCTD::kPrintFixed && data->printKind != CalcCTD::kPrintInteger))
      continue;
    const int rows = data->nUnits == 0 ? 1 : data->nUnits;
    for (int u = 0; u < rows; ++u) {
      const int precision = data->printKind == CalcCTD::kPrintInteger ? 0 : data->units[u].precision;
      if (precision >= 0 && precision <= 9)
        forms.emplace(std::make_pair(data->printKind, precision), std::make_pair(id, data->units[u].unitID));
    }
  }
  ASSERT_GE(forms.size(), 3u);
  for (const auto& [form, variable] : forms) {
    const auto [id, unit] = variable;
    const double scale = std::pow(10.0, form.second);
    UN2009::CCnvField field;
    ASSERT_TRUE(field.Init(id, unit));
    for (double n : values)
      for (double value : {n / scale, -n / scale}) {
        char want[40], got[40];
        ASSERT_TRUE(GetFormatStr(id, unit, value, want, sizeof want));
        ASSERT_EQ(field.Format(value, got), static_cast<int>(std::strlen(want))) << id << " " << value;
        ASSERT_STREQ(got, want) << id << " " << value;
      }
  }
}

}  // namespace
