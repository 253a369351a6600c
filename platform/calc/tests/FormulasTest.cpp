// The library's formulas against published check values, and the
// conventions it adds to the seawater library (depth kinds, density units).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/calc/Formulas.h"
#include "tools/seawater/TarnwellCalculator.h"

namespace {

using namespace CalcCTD;

TEST(Formulas, SeawaterCheckValues) {
  const double c = nsTWLCalc::Secant(5.0, 8.0, 1e-12, 40.0, 40.0, 10000.0);
  EXPECT_NEAR(Salinity(c, 40.0, 10000.0), 40.0, 1e-8);
  EXPECT_NEAR(Density(40.0, 40.0, 10000.0), 59.82037, 1e-5);
  EXPECT_NEAR(VolAn(Density(40.0, 40.0, 10000.0), 10000.0), 981.3021, 5e-4);
  EXPECT_NEAR(PoTemp(40.0, 40.0, 10000.0, 0.0), 36.89073, 5e-6);
  EXPECT_NEAR(SndVelC(40.0, 40.0, 10000.0), 1731.995, 5e-4);
  EXPECT_NEAR(Gravity(45.0), 9.806190, 5e-7);
  // This library counts kind 1 as salt water, 0 as fresh.
  EXPECT_NEAR(Depth(1, 10000.0, 30.0), 9712.653, 5e-4);
  EXPECT_EQ(Depth(0, 1000.0, 30.0), nsTWLCalc::Depth(1, 1000.0, 30.0));
  EXPECT_LT(Depth(0, 1000.0, 30.0), Depth(1, 1000.0, 30.0) + 30.0);
}

// A conversion's salinity and the seawater library's are one formula: the
// same to the last bit, the special answers included.
TEST(Formulas, SalinityAgreesWithTheSeawaterLibrary) {
  for (double c = 0.5; c < 70.0; c += 0.37)
    for (double t = -2.0; t < 35.0; t += 1.3)
      for (double p : {0.0, 150.0, 2500.0, 10000.0})
        ASSERT_EQ(Salinity(c, t, p), nsTWLCalc::Salinity(c, t, p)) << c << " " << t << " " << p;
  EXPECT_EQ(Salinity(0.0, 10.0, 0.0), 0.0);
  EXPECT_EQ(Salinity(-3.0, 10.0, 0.0), 0.0);
  EXPECT_EQ(Salinity(40.0, 15.0 - 1.0 / 0.0162, 0.0), nsTWLCalc::Salinity(40.0, 15.0 - 1.0 / 0.0162, 0.0));
}

// The waters of a block are worked out several at a time; each must have the
// bits of its water alone, beside any other water and in a last group that is
// not full, the answers outside the formulas' range included.
TEST(Formulas, WatersOfABlockHaveTheBitsOfEachWaterAlone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct SWater {
    double c, t, p, s;
  };
  const std::vector<SWater> waters = {
      {4.2914, 15.0, 0.0, 35.0}, {3.2, 2.5, 6000.0, 34.7}, {0.0, 10.0, 100.0, 0.0},
      {-0.5, 10.0, 100.0, -1.0}, {5.5, 30.0, 10.0, 101.0}, {4.0, 39.9, 10.0, 100.0},
      {4.0, 45.0, 2000.0, 35.0}, {4.0, -41.0, 50.0, 35.0}, {4.0, 15.0 - 1.0 / 0.0162, 10.0, 20.0},
      {nan, 10.0, 10.0, nan},    {3.0, 5.0, 10000.0, 1e-9}};
  const auto same = [](double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
  };
  for (int count = 1; count <= static_cast<int>(waters.size()); ++count)
    for (int first = 0; first + count <= static_cast<int>(waters.size()); first += 3) {
      std::vector<double> c, t, p, s;
      for (int i = first; i < first + count; ++i) {
        c.push_back(waters[i].c);
        t.push_back(waters[i].t);
        p.push_back(waters[i].p);
        s.push_back(waters[i].s);
      }
      std::vector<double> salinity(count), theta(count), sigmaTheta(count);
      Salinities(c.data(), t.data(), p.data(), count, salinity.data());
      PotentialTemperaturesAtZero(s.data(), t.data(), p.data(), count, theta.data());
      SigmaThetasOfTheta(s.data(), theta.data(), count, sigmaTheta.data());
      for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(same(salinity[i], Salinity(c[i], t[i], p[i]))) << c[i] << " " << t[i] << " " << p[i];
        EXPECT_TRUE(same(theta[i], PoTemp(s[i], t[i], p[i], 0.0))) << s[i] << " " << t[i] << " " << p[i];
        EXPECT_TRUE(same(sigmaTheta[i], SigmaThetaOfTheta(s[i], theta[i]))) << s[i] << " " << theta[i];
      }
    }
}

TEST(Formulas, DensityUnits) {
  const double s = 35.0, t = 10.0, p = 3000.0;
  EXPECT_NEAR(CalcDensity(s, t, p, 11), 1000.0 + Density(s, t, p), 1e-12);
  EXPECT_NEAR(CalcDensity(s, t, p, 54), Density(s, t, 0.0), 1e-12);
  EXPECT_NEAR(CalcDensity(s, t, p, 53), Density(s, PoTemp(s, t, p, 0.0), 0.0), 1e-12);
  EXPECT_NEAR(CalcDensity(s, t, p, 56), Density(s, PoTemp(s, t, p, 2000.0), 2000.0), 1e-12);
  EXPECT_EQ(CalcDensity(s, t, p, 3), 0.0);
  // Check values of the equation of state at the surface.
  EXPECT_NEAR(CalcDensity(35.0, 0.0, 0.0, 54), 28.10633, 5e-5);
  EXPECT_NEAR(CalcDensity(35.0, 24.994 * kT68PerT90, 10000.0, 11) - 1000.0, 62.53817, 5e-5);
}

TEST(Formulas, GasSolubilities) {
  // Weiss (1970): oxygen and nitrogen in ml/l from moist air.
  EXPECT_NEAR(OxS(10.0, 35.0), 6.3185, 5e-4);
  EXPECT_NEAR(N2_SaturationCalc(0.0, 0.0), 18.42, 0.01);
  EXPECT_NEAR(N2_SaturationCalc(0.0, 35.0), 14.19, 0.01);
  // Garcia and Gordon (1992): 274.610 umol/kg at 10 degC and S = 35 for the
  // Benson and Krause data; in ml/l with the water's density of 1026.95 kg/m^3.
  EXPECT_NEAR(OxSol(10.0, 35.0), 274.610 * 1.026950 / 44.6596, 2e-4);
  EXPECT_GT(OxSol(0.0, 0.0), OxSol(30.0, 35.0));
}

TEST(Formulas, UnitConversionsAreExact) {
  EXPECT_EQ(TemperatureInUnit(10.0024, 6), 10.0024 / 1.00024);
  EXPECT_EQ(TemperatureInUnit(10.0, 5), 10.0);
  EXPECT_EQ(TemperatureInUnit(10.0, 8), 50.0);
  EXPECT_EQ(TemperatureInUnit(100.024, 9), 100.024 / 1.00024 * 1.8 + 32.0);
  EXPECT_EQ(FahrenheitToCelsius(CelsiusToFahrenheit(12.5)), 12.5);
  EXPECT_EQ(OxygenMlToUmolKg(1.0, 26.0), 44660.0 / 1026.0);
}

TEST(Formulas, MeanAndDeviation) {
  const double values[] = {2, 4, 4, 4, 5, 5, 7, 9};
  double mean, deviation;
  MeanSDev(values, &mean, &deviation, 8);
  EXPECT_DOUBLE_EQ(mean, 5.0);
  EXPECT_NEAR(deviation, std::sqrt(32.0 / 7.0), 1e-12);
  double sum = 0, squares = 0;
  for (double v : values) sum += v, squares += v * v;
  EXPECT_NEAR(SDev(sum, squares, 8), deviation, 1e-12);
  MeanSDev(values, &mean, &deviation, 1);
  EXPECT_EQ(deviation, 0.0);
  EXPECT_EQ(SDev(3.0, 9.0, 1), 0.0);
  EXPECT_EQ(SDev(3.0, 4.4, 2), 0.0) << "rounding never gives a negative variance";
}

TEST(Formulas, OxygenEquations) {
  SOxTWLCoefficients k;
  k.Soc = 0.5;
  k.Voffset = -0.5;
  // With the corrections at zero both equations reduce to Soc (V + Voffset) sat.
  EXPECT_NEAR(OxygenTWL2007(k, 100.0, 10.0, 2.5, 6.0, 0.0), 6.0, 1e-12);
  EXPECT_NEAR(OxygenTWL(k, 100.0, 10.0, 2.5, 6.0, 0.0), 6.0, 1e-12);
  k.Tau20 = 2.0;
  EXPECT_NEAR(OxygenTWL2007(k, 0.0, 20.0, 2.5, 6.0, 0.1), 0.5 * (2.0 + 0.2) * 6.0, 1e-12);
  k.E = 0.036;
  EXPECT_NEAR(OxygenTWL2007(k, 1000.0, 20.0, 2.5, 6.0, 0.0), 6.0 * std::exp(36.0 / 293.15), 1e-12);

  SOxCurrentCoefficients b;
  b.m = 2.0;
  b.b = 0.1;
  b.tcor = 0.01;
  b.wt = 0.5;
  // The sensor's own temperature counts with its weight only when it is there.
  EXPECT_NEAR(OxygenCurrent(b, 0, 0.0, 10.0, 1.0, 20.0, 5.0, 0.0), 2.1 * 5.0 * std::exp(0.1), 1e-12);
  EXPECT_NEAR(OxygenCurrent(b, 1, 0.0, 10.0, 1.0, 20.0, 5.0, 0.0), 2.1 * 5.0 * std::exp(0.15), 1e-12);
}

TEST(Formulas, OxygenHysteresisStep) {
  // Constant pressure and input: the corrected value moves toward x / D by
  // the factor C every step.
  const double x = 3.0, h1 = 0.02, h2 = 5000.0, h3 = 1450.0, dt = 1.0, p = 1000.0;
  const double d = 1.0 + h1 * (std::exp(p / h2) - 1.0);
  const double c = std::exp(-dt / h3);
  double y = x;
  for (int i = 0; i < 5; ++i) {
    const double next = OxygenHysteresisStep(x, x, y, dt, p, h1, h2, h3);
    EXPECT_NEAR(next - x / d, c * (y - x / d), 1e-12);
    y = next;
  }
  EXPECT_EQ(OxygenHysteresisStep(x, 1.0, 2.0, dt, 0.0, h1, h2, h3), (x - c + c * 2.0));
  EXPECT_EQ(OxygenHysteresisStep(x, 1.0, 2.0, dt, p, h1, 0.0, h3), x) << "no division by zero";
}

}  // namespace
