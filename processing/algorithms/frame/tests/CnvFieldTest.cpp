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
#include <thread>
#include <utility>
#include <vector>

#include "platform/calc/VariableTable.h"
#include "processing/algorithms/frame/CnvField.h"

namespace {

// printf's own text of a form padded to the field's 11 characters.
std::string Printf(const char* format, int precision, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, precision, value);
  std::string s = text;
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
    CCnvField field;
    ASSERT_TRUE(field.Init(id, unit));
    for (double value : values) {
      char want[40], got[40];
      const int wantOk = GetFormatStr(id, unit, value, want, sizeof want);
      const int length = field.Format(value, got);
      ASSERT_EQ(length != 0, wantOk != 0) << id << " " << value;
      if (!wantOk) continue;
      ASSERT_STREQ(got, want) << id << " " << value;
      ASSERT_EQ(length, static_cast<int>(std::strlen(want)));
      // Where the library leaves printf's text as it stands (it leaves a
      // blank before it, and its exponent has two digits), so must the field.
      if (value == CalcCTD::kBadFlag || !std::isfinite(value)) continue;
      const bool twoDigitExponent = value == 0.0 || (std::fabs(value) < 9.9e99 && std::fabs(value) >= 1e-99);
      if (kind == CalcCTD::kPrintFixed || kind == CalcCTD::kPrintInteger) {
        const std::string text = Printf("%.*f", kind == CalcCTD::kPrintInteger ? 0 : precision, value);
        if (text[0] == ' ') {
          EXPECT_EQ(got, text) << id << " " << value;
        }
      } else if (!twoDigitExponent) {
        continue;
      } else if (kind == CalcCTD::kPrintExponent) {
        EXPECT_EQ(got, Printf("%.*e", std::signbit(value) ? 3 : 4, value)) << id << " " << value;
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
    CCnvField field;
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

// Millions of values of every print form against the library, each form in
// a thread of its own: a table of ranges, each drawing values where a fast
// field could go wrong (ties exact in binary and decimal ones that are not,
// carries into a new digit or exponent, the field's width, signs of values
// that round to zero, the ends of the fast range) and where it must not
// matter (any bits at all). Every value is printed twice, the second time
// from the column's last text.
TEST(CnvField, RangesOfValuesOfEveryFormAreTheLibrarys) {
  using Random = std::mt19937_64;
  // A value and its neighbours a few units of the last place away.
  auto near = [](Random& random, double v) {
    const int steps = std::uniform_int_distribution<int>(-3, 3)(random);
    for (int i = 0; i < steps; ++i) v = std::nextafter(v, INFINITY);
    for (int i = 0; i > steps; --i) v = std::nextafter(v, -INFINITY);
    return v;
  };
  auto uniform = [](Random& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto integer = [](Random& random, long long low, long long high) {
    return static_cast<double>(std::uniform_int_distribution<long long>(low, high)(random));
  };
  auto sign = [](Random& random, double v) { return random() & 1 ? -v : v; };
  // Values drawn for the digits after the point (of the mantissa of an
  // exponent form): how many, and how.
  struct SRange {
    const char* name;
    int count;
    double (*make)(Random&, int digits);
  };
  // Wide values cost the library a printing at every precision down to the
  // exponent form, and any bits are mostly such values: fewer of those.
  constexpr int kMany = 120000, kWide = 50000, kFew = 5000;
  static decltype(near) sNear = near;
  static decltype(uniform) sUniform = uniform;
  static decltype(integer) sInteger = integer;
  static decltype(sign) sSign = sign;
  const SRange fixedRanges[] = {
      {"any magnitude of the field", kMany, [](Random& r, int p) {
         return sSign(r, std::pow(10.0, sUniform(r, -p - 2.0, 10.5 - p)));
       }},
      {"decimal ties and neighbours", kMany, [](Random& r, int p) {
         return sSign(r, sNear(r, (sInteger(r, 0, 999999999) + 0.5) / std::pow(10.0, p)));
       }},
      {"binary ties and neighbours", kMany, [](Random& r, int p) {
         // Odd multiples of 2^-(p+1) and below are exact ties at p digits, or beyond the last digit.
         const int below = static_cast<int>(r() % 3);
         const auto most = static_cast<long long>(std::ldexp(1e9 / std::pow(10.0, p), p + below));
         return sSign(r, sNear(r, std::ldexp(2.0 * sInteger(r, 0, most) + 1.0, -(p + 1) - below)));
       }},
      {"carries into a new digit", kMany, [](Random& r, int p) {
         const double carry = std::pow(10.0, static_cast<double>(r() % static_cast<uint64_t>(11 - p))) - 0.5 / std::pow(10.0, p);
         return sSign(r, sNear(r, carry + sUniform(r, -1e-6, 1e-6) * (r() & 1)));
       }},
      {"values of a few decimals", kMany, [](Random& r, int p) {
         const double places = std::pow(10.0, static_cast<double>(r() % 10));
         return sSign(r, std::round(sUniform(r, 0.0, 1e5)) / places + (r() & 1 ? 0.5 / std::pow(10.0, p) : 0.0));
       }},
      {"rounding to zero", kMany, [](Random& r, int p) {
         return sSign(r, sNear(r, sUniform(r, 0.0, 0.6) / std::pow(10.0, p)));
       }},
      {"the width of the field", kWide, [](Random& r, int p) {
         return sSign(r, sNear(r, std::pow(10.0, 8.0 + static_cast<double>(r() % 4) - p) - 0.5 / std::pow(10.0, p)));
       }},
      {"any bits", kFew, [](Random& r, int) {
         const uint64_t bits = r();
         double v;
         std::memcpy(&v, &bits, sizeof v);
         return v;
       }},
  };
  const SRange exponentRanges[] = {
      {"any magnitude", kMany, [](Random& r, int) { return sSign(r, std::pow(10.0, sUniform(r, -25.0, 25.0))); }},
      {"decimal ties and neighbours", kMany, [](Random& r, int d) {
         const double mantissa = sInteger(r, 1000, 9999) * (d == 4 ? 10.0 : 1.0) + 0.5;
         return sSign(r, sNear(r, mantissa * std::pow(10.0, static_cast<double>(r() % 44) - 24.0)));
       }},
      {"binary ties", kMany, [](Random& r, int) {
         // Ties exact in binary: half a unit of the last digit where that is an integer power of two.
         const double mantissa = sInteger(r, 10000, 99999) + 0.5;
         return sSign(r, sNear(r, mantissa * std::pow(10.0, static_cast<double>(r() % 11))));
       }},
      {"carries into a new exponent", kMany, [](Random& r, int) {
         const double m = r() & 1 ? 9.99995 : 9.9995;
         return sSign(r, sNear(r, (m + sUniform(r, -1e-9, 1e-9)) * std::pow(10.0, static_cast<double>(r() % 44) - 22.0)));
       }},
      {"the ends of the printed range", kWide, [](Random& r, int) {
         const double ends[] = {1e-17, 1e21, 1e-18, 1e22, 1e-16, 1e20, DBL_MIN, DBL_MAX, DBL_TRUE_MIN, 0.0};
         return sSign(r, sNear(r, ends[r() % std::size(ends)]));
       }},
      {"any bits", kFew, [](Random& r, int) {
         const uint64_t bits = r();
         double v;
         std::memcpy(&v, &bits, sizeof v);
         return v;
       }},
  };
  const double specials[] = {0.0, -0.0, INFINITY, -INFINITY, std::nan(""), -std::nan(""), CalcCTD::kBadFlag,
                             -CalcCTD::kBadFlag, std::nextafter(CalcCTD::kBadFlag, 0.0)};

  struct SForm {
    int kind, precision, id, unit;
    long long compared = 0;
    std::vector<std::string> faults;
  };
  std::map<std::pair<int, int>, SForm> forms;
  for (int id = 0; id < 10000; ++id) {
    const CalcCTD::SCalcData* data = GetCalcData(id);
    if (data == nullptr) continue;
    const int rows = data->nUnits == 0 ? 1 : data->nUnits;
    for (int u = 0; u < rows; ++u) {
      const int precision = data->printKind == CalcCTD::kPrintInteger ? 0 : data->units[u].precision;
      forms.emplace(std::make_pair(data->printKind, precision),
                    SForm{data->printKind, precision, id, data->units[u].unitID, 0, {}});
    }
  }
  ASSERT_GE(forms.size(), 8u);
  std::vector<std::thread> threads;
  for (auto& [key, form] : forms) {
    threads.emplace_back([&, &form = form] {
      CCnvField field;
      if (!field.Init(form.id, form.unit)) {
        form.faults.push_back("no field");
        return;
      }
      auto compare = [&form, &field](double value, const char* range) {
        char want[40], got[40], again[40];
        const int wantOk = GetFormatStr(form.id, form.unit, value, want, sizeof want);
        const int length = field.Format(value, got);
        const int lengthAgain = field.Format(value, again);
        ++form.compared;
        const bool same = wantOk ? length == static_cast<int>(std::strlen(want)) && std::strcmp(got, want) == 0 &&
                                       lengthAgain == length && std::strcmp(again, want) == 0
                                 : length == 0 && lengthAgain == 0;
        if (!same && form.faults.size() < 5) {
          char text[200];
          std::snprintf(text, sizeof text, "%s: %.17g (%a) gives '%s' (%d), again '%s', library '%s'", range, value,
                        value, length ? got : "", length, lengthAgain ? again : "", wantOk ? want : "<failed>");
          form.faults.push_back(text);
        }
      };
      const bool fixed = form.kind == CalcCTD::kPrintFixed || form.kind == CalcCTD::kPrintInteger;
      const bool exponent = form.kind == CalcCTD::kPrintExponent || form.kind == CalcCTD::kPrintFlag;
      Random random(static_cast<uint64_t>(form.kind * 100 + form.precision));
      for (double value : specials) compare(value, "specials");
      if (fixed) {
        for (const SRange& range : fixedRanges)
          for (int i = 0; i < range.count; ++i) compare(range.make(random, form.precision), range.name);
      } else if (exponent) {
        for (const SRange& range : exponentRanges)
          for (int i = 0; i < range.count / 2; ++i) {
            const double value = range.make(random, 4);  // both mantissas: four digits above zero, three below
            compare(value, range.name);
            compare(-value, range.name);
          }
      } else {
        for (int i = 0; i < 10000; ++i) compare(fixedRanges[0].make(random, 0), fixedRanges[0].name);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  long long compared = 0;
  for (const auto& [key, form] : forms) {
    compared += form.compared;
    for (const std::string& fault : form.faults)
      ADD_FAILURE() << "print kind " << form.kind << ", precision " << form.precision << ": " << fault;
  }
  EXPECT_GE(compared, 5000000);
}

}  // namespace
