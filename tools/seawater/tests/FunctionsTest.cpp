// The seawater functions against the check values published with the
// formulas (UNESCO Technical Papers in Marine Science 44, 1983, and the
// original papers), each to the digits published.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tools/seawater/Lanes.h"
#include "tools/seawater/PotentialTemperature.h"
#include "tools/seawater/Pss78.h"
#include "tools/seawater/TarnwellCalculator.h"

using namespace nsTWLCalc;

namespace {

// Conductivity of standard seawater, S/m: the published salinity checks are
// given as conductivity ratios.
constexpr double kC35 = 4.2914;

struct Point {
  double s, t, p;
};

}  // namespace

TEST(SeawaterFunctions, PracticalSalinityMatchesThePublishedChecks) {
  struct Case {
    double ratio, t, p, salinity, tolerance;
  };
  const Case cases[] = {
      {1.0, 15.0, 0.0, 35.000000, 5e-7},
      {1.2, 20.0, 2000.0, 37.245628, 5e-7},
      {0.65, 5.0, 1500.0, 27.995347, 5e-7},
      {1.888091, 40.0, 10000.0, 40.0000, 5e-5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    EXPECT_NEAR(Salinity(c.ratio * kC35, c.t, c.p), c.salinity, c.tolerance);
    // The inverse gives the ratio back to the digits it was published with.
    EXPECT_NEAR(Secant(2.0, 6.0, 1e-10, c.salinity, c.t, c.p) / kC35, c.ratio, 5e-7);
  }
}

TEST(SeawaterFunctions, SalinityOfNoConductivityIsZero) {
  EXPECT_EQ(Salinity(0.0, 15.0, 0.0), 0.0);
  EXPECT_EQ(Salinity(-1.0, 25.0, 3000.0), 0.0);
}

TEST(SeawaterFunctions, SalinityKeepsItsSentinelWhereTheTemperatureFactorVanishes) {
  // 1 + 0.0162 (T - 15) is exactly zero in double at this temperature, and
  // only rounding a few steps of the temperature's last digit either side
  // (where a fused multiply and add leaves 1e-17 at the point itself); callers
  // know -99 as "no salinity".
  const double vanishing = 15.0 - 1.0 / 0.0162;
  ASSERT_EQ(1.0 + 0.0162 * (vanishing - 15.0), 0.0);
  for (int steps : {0, 1, -1, 3, -3}) {
    double t = vanishing;
    for (int i = 0; i < std::abs(steps); ++i) t = std::nextafter(t, steps > 0 ? 0.0 : -100.0);
    SCOPED_TRACE(steps);
    EXPECT_EQ(Salinity(kC35, t, 0.0), -99.0);
  }
  // A millionth of a degree away the correction has its value again.
  const double near = Salinity(kC35, vanishing + 1e-6, 0.0);
  EXPECT_TRUE(std::isfinite(near));
  EXPECT_NE(near, -99.0);
}

TEST(SeawaterFunctions, DensityMatchesThePublishedChecks) {
  struct Case {
    Point at;
    double rho, tolerance;
  };
  // One-atmosphere and high-pressure checks of the equation of state (kg/m^3).
  const Case cases[] = {
      {{0.0, 5.0, 0.0}, 999.96675, 5e-6},
      {{35.0, 5.0, 0.0}, 1027.67547, 5e-6},
      {{35.0, 25.0, 10000.0}, 1062.53817, 5e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rho);
    EXPECT_NEAR(Density(c.at.s, c.at.t, c.at.p) + 1000.0, c.rho, c.tolerance);
  }
}

TEST(SeawaterFunctions, SigmaAndSpecificVolumeAnomalyMatchThePublishedChecks) {
  // 59.82037 kg/m^3 and 981.3021e-8 m^3/kg were computed with the anomaly form
  // of the equation and its rounded reference constants; even that form, run
  // in double, gives 981.30191. The direct form agrees with sigma to one unit
  // of its last digit and with the anomaly to within 5e-4.
  const double sigma = Density(40.0, 40.0, 10000.0);
  EXPECT_NEAR(sigma, 59.82037, 1e-5);
  EXPECT_NEAR(VolAn(sigma, 10000.0), 981.3021, 5e-4);
  // Water of the reference state has no anomaly at the surface.
  EXPECT_NEAR(VolAn(Density(35.0, 0.0, 0.0), 0.0), 0.0, 5e-4);
}

TEST(SeawaterFunctions, DensityAtZeroPressureIsTheWholeFormulasToTheBit) {
  // A pressure too small to move the bulk modulus term takes the whole
  // formula and gives the one-atmosphere density exactly; zero pressure must
  // give the same bits, inside the shortcut's range, at its edges and beyond.
  const double nan = std::nan("");
  const struct {
    double s, t;
  } cases[] = {{35.0, 0.0},   {0.0, 10.0},   {-3.0, 25.0},  {1e-6, -2.0},   {100.0, 40.0},  {100.0, -40.0},
               {100.5, 20.0}, {35.0, 40.5},  {35.0, -40.5}, {250.0, 80.0},  {35.0, -300.0}, {1e6, 1e3},
               {nan, 10.0},   {35.0, nan}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "s " << c.s << " t " << c.t);
    const double zero = Density(c.s, c.t, 0.0);
    const double tiny = Density(c.s, c.t, 1e-300);
    EXPECT_EQ(std::memcmp(&zero, &tiny, sizeof zero), 0) << zero << " vs " << tiny;
  }
}

TEST(SeawaterFunctions, DensityTakesNoSalinityAsATrace) {
  // The salinity clamp keeps S^1.5 defined for any input.
  const double clamped = Density(1e-6, 10.0, 500.0);
  EXPECT_EQ(Density(0.0, 10.0, 500.0), clamped);
  EXPECT_EQ(Density(-3.0, 10.0, 500.0), clamped);
  EXPECT_TRUE(std::isfinite(clamped));
}

TEST(SeawaterFunctions, VolAnOfZeroDensityDividesByNothing) {
  // sigma -1000 means a density of zero: the pressure stands in for the
  // specific volume instead of a division by zero.
  EXPECT_DOUBLE_EQ(VolAn(-1000.0, 0.0), -0.00097266204 * 1e8);
  EXPECT_TRUE(std::isfinite(VolAn(-1000.0, 5000.0)));
}

TEST(SeawaterFunctions, DepthMatchesThePublishedCheck) {
  EXPECT_NEAR(Depth(0, 10000.0, 30.0), 9712.653, 5e-4);
  // Every kind but 1 is seawater.
  for (int kind : {0, 2, -1, 7}) EXPECT_EQ(Depth(kind, 2500.0, 52.0), Depth(0, 2500.0, 52.0)) << kind;
  EXPECT_DOUBLE_EQ(Depth(1, 2500.0, 52.0), 2500.0 * 1.019716);
  EXPECT_EQ(Depth(0, 0.0, 45.0), 0.0);
}

TEST(SeawaterFunctions, GravityFollowsTheInternationalFormula) {
  EXPECT_DOUBLE_EQ(Gravity(0.0), 9.780318);
  EXPECT_NEAR(Gravity(45.0), 9.806190, 5e-7);
  EXPECT_DOUBLE_EQ(Gravity(-30.0), Gravity(30.0));
}

TEST(SeawaterFunctions, ChenAndMilleroSoundVelocityMatchesThePublishedCheck) {
  EXPECT_NEAR(SndVelC(40.0, 40.0, 10000.0), 1731.995, 5e-4);
  // A negative salinity is taken as none, so the square root is defined.
  EXPECT_EQ(SndVelC(-2.0, 10.0, 1000.0), SndVelC(0.0, 10.0, 1000.0));
}

TEST(SeawaterFunctions, AdiabaticGradientAndPotentialTemperatureMatchThePublishedChecks) {
  // The lapse rate is the slope of potential temperature with reference
  // pressure; a short symmetric difference gives it to far better than 1e-11.
  const double h = 0.1;
  const double gradient = (PoTemp(40.0, 40.0, 10000.0, 10000.0 + h) - PoTemp(40.0, 40.0, 10000.0, 10000.0 - h)) / (2 * h);
  EXPECT_NEAR(gradient, 3.255976e-4, 5e-11);

  EXPECT_NEAR(PoTemp(40.0, 40.0, 10000.0, 0.0), 36.89073, 5e-6);
  // At its own pressure water is its own potential temperature.
  EXPECT_DOUBLE_EQ(PoTemp(35.0, 12.5, 3000.0, 3000.0), 12.5);
}

TEST(SeawaterFunctions, PotentialTemperatureInVectorLanesHasTheLibrarysBits) {
  // Callers that take many scans at once put two in the lanes of a vector:
  // each lane must give the bits of the library's PoTemp, across the ocean's
  // range and beyond it, to a reference pressure below and above.
  using Pair = Lanes;
  for (double s : {0.0, 5.0, 34.7, 35.0, 42.0})
    for (double t : {-2.0, 0.0, 4.37, 18.25, 40.0})
      for (double p : {0.0, 0.5, 1234.5, 6000.0, 10000.0})
        for (double pRef : {0.0, 1000.0}) {
          const Pair lanes = PotentialTemperatureStep(Pair{s, 35.0}, Pair{t, 10.0}, Pair{p, 2000.0}, Pair{pRef, pRef});
          const double theta = PoTemp(s, t, p, pRef), other = PoTemp(35.0, 10.0, 2000.0, pRef);
          const double first = lanes[0], second = lanes[1];
          EXPECT_EQ(std::memcmp(&first, &theta, sizeof theta), 0) << s << " " << t << " " << p << " " << pRef;
          EXPECT_EQ(std::memcmp(&second, &other, sizeof other), 0) << pRef;
        }
}

TEST(SeawaterFunctions, SalinityInVectorLanesHasTheLibrarysBits) {
  // Each branch of the formula as a choice in the lanes: ordinary water,
  // conductivity zero and below, the temperature whose correction vanishes,
  // a ratio that is not positive, each beside ordinary water in the other lane.
  using Pair = Lanes;
  const double vanishing = 15.0 - 1.0 / 0.0162;
  const double waters[][3] = {{4.2914, 15.0, 0.0},     {3.2, 2.5, 6000.0}, {0.0, 10.0, 100.0},
                              {-0.5, 10.0, 100.0},     {5.5, 30.0, 10.0},  {4.0, vanishing, 10.0},
                              {4.0, -1e6, 0.0},        {1e-9, 0.0, 0.0},   {4.2914, 15.0, -1e5}};
  for (const auto& w : waters) {
    const Pair lanes = Pss78Salinity(Pair{w[0], 3.9}, Pair{w[1], 11.0}, Pair{w[2], 250.0});
    const double alone = Salinity(w[0], w[1], w[2]), other = Salinity(3.9, 11.0, 250.0);
    const double first = lanes[0], second = lanes[1];
    if (std::isnan(alone)) {
      EXPECT_TRUE(std::isnan(first)) << w[0] << " " << w[1] << " " << w[2];
    } else {
      EXPECT_EQ(std::memcmp(&first, &alone, sizeof alone), 0) << w[0] << " " << w[1] << " " << w[2] << ": " << first;
    }
    EXPECT_EQ(std::memcmp(&second, &other, sizeof other), 0);
  }
  EXPECT_EQ(Salinity(0.0, 10.0, 100.0), 0.0);
  EXPECT_EQ(Salinity(4.0, vanishing, 10.0), -99.0);
}

TEST(SeawaterFunctions, OxygenSolubilityMatchesWeiss) {
  // Weiss (1970) tabulates 10.22 ml/l for fresh water at 0 degC.
  EXPECT_NEAR(OxS(0.0, 0.0), 10.22, 5e-3);
  // Values of his fit at seawater salinity.
  EXPECT_NEAR(OxS(10.0, 35.0), 6.3185, 5e-4);
  EXPECT_NEAR(OxS(20.0, 35.0), 5.1656, 5e-4);
  // Below absolute zero there is no solubility to give: the library's marker.
  EXPECT_EQ(OxS(-300.0, 35.0), 99.0);
  // At absolute zero itself the formula stays defined.
  const double atZero = OxS(-273.15, 35.0);
  EXPECT_TRUE(std::isfinite(atZero));
  EXPECT_GE(atZero, 0.0);
}

namespace {

// Evaluates a sound velocity written as a constant plus coefficient times
// T^a S^b P^c, term by term: an evaluation independent of the library's own.
struct Term {
  double coefficient;
  int t, s, p;
};

double SumOfTerms(double constant, const std::vector<Term>& terms, double t, double s, double p) {
  double sum = constant;
  for (const Term& term : terms) sum += term.coefficient * std::pow(t, term.t) * std::pow(s, term.s) * std::pow(p, term.p);
  return sum;
}

const std::vector<Term> kDelGrosso = {
    {5.01109398873, 1, 0, 0},      {-0.0550946843172, 2, 0, 0},    {0.00022153596924, 3, 0, 0},
    {1.32952290781, 0, 1, 0},      {0.000128955756844, 0, 2, 0},   {0.156059257041, 0, 0, 1},
    {2.44998688441e-5, 0, 0, 2},   {-8.3392332513e-9, 0, 0, 3},    {0.00635191613389, 1, 0, 1},
    {-0.0127562783426, 1, 1, 0},   {2.65484716608e-8, 2, 0, 2},    {-1.59349479045e-6, 1, 0, 2},
    {5.22116437235e-10, 1, 0, 3},  {-4.38031096213e-7, 3, 0, 1},   {-1.61674495909e-9, 0, 2, 2},
    {9.6840315641e-5, 2, 1, 0},    {4.85639620015e-6, 1, 2, 1},    {-0.000340597039004, 1, 1, 1},
};

const std::vector<Term> kWilson = {
    {4.5721, 1, 0, 0},      {-0.044532, 2, 0, 0},  {-0.00026045, 3, 0, 0}, {7.9851e-6, 4, 0, 0},
    {1.39799, 0, 1, 0},     {0.00169202, 0, 2, 0}, {-0.011244, 1, 1, 0},   {7.7711e-7, 2, 1, 0},
    {0.16072, 0, 0, 1},     {-0.00018607, 1, 0, 1}, {7.4812e-6, 2, 0, 1},  {4.5283e-8, 3, 0, 1},
    {7.7016e-5, 0, 1, 1},   {3.158e-8, 1, 1, 1},   {1.579e-9, 2, 1, 1},    {1.0268e-5, 0, 0, 2},
    {-2.5294e-7, 1, 0, 2},  {1.8563e-9, 2, 0, 2},  {-1.2943e-7, 0, 1, 2},  {3.5216e-9, 0, 0, 3},
    {-1.9646e-10, 1, 0, 3}, {-3.3603e-12, 0, 0, 4},
};

const Point kSoundPoints[] = {
    {35.0, 0.0, 0.0}, {35.0, 10.0, 1000.0}, {30.0, 20.0, 5000.0}, {40.0, 2.0, 10000.0}, {0.0, 25.0, 100.0},
};

}  // namespace

TEST(SeawaterFunctions, DelGrossoSoundVelocityFollowsItsCoefficients) {
  // Hand-worked from the table: 1402.392 + 35 a_S + 35^2 a_SS.
  EXPECT_NEAR(SndVelD(35.0, 0.0, 0.0), 1449.0833, 5e-5);
  for (const Point& x : kSoundPoints) {
    SCOPED_TRACE(x.p);
    // Gauge pressure in kg/cm^2.
    const double expected = SumOfTerms(1402.392, kDelGrosso, x.t, x.s, x.p / 9.80665);
    EXPECT_NEAR(SndVelD(x.s, x.t, x.p), expected, 1e-9);
  }
}

TEST(SeawaterFunctions, WilsonSoundVelocityFollowsItsCoefficients) {
  for (const Point& x : kSoundPoints) {
    SCOPED_TRACE(x.p);
    // Absolute pressure in kg/cm^2, salinity as its departure from 35.
    const double expected = SumOfTerms(1449.14, kWilson, x.t, x.s - 35.0, (x.p + 10.1325) * 0.1019716);
    EXPECT_NEAR(SndVelW(x.s, x.t, x.p), expected, 1e-9);
  }
}

TEST(SeawaterFunctions, SecantStopsAtOnceWhenItsEstimatesAgree) {
  EXPECT_EQ(Secant(2.0, 2.0, 1e-10, 35.0, 15.0, 0.0), 2.0);
  EXPECT_EQ(Secant(2.0, 2.0 + 1e-12, 1e-10, 35.0, 15.0, 0.0), 2.0);
  // Otherwise the root is found from either side.
  for (double x0 : {0.5, 2.0, 9.0}) EXPECT_NEAR(Secant(x0, 6.0, 1e-10, 35.0, 15.0, 0.0), kC35, 1e-6) << x0;
}

TEST(SeawaterFunctions, RangeCheckUsesInclusiveBoundsPerRow) {
  struct Row {
    int index;
    double lowest, highest;
  };
  const Row rows[] = {
      {0, -15000.0, 15000.0}, {1, -1000.0, 1000.0}, {2, -1000.0, 1000.0}, {3, 0.0, 100.0},
      {4, 0.0, 100.0},        {5, -15000.0, 15000.0}, {6, -100.0, 100.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(RangeCheck(r.index, r.lowest), 1);
    EXPECT_EQ(RangeCheck(r.index, r.highest), 1);
    EXPECT_EQ(RangeCheck(r.index, (r.lowest + r.highest) / 2), 1);
    EXPECT_EQ(RangeCheck(r.index, std::nextafter(r.lowest, -1e9)), 0);
    EXPECT_EQ(RangeCheck(r.index, std::nextafter(r.highest, 1e9)), 0);
  }
  EXPECT_EQ(RangeCheck(-1, 0.0), 0);
  EXPECT_EQ(RangeCheck(7, 0.0), 0);
}
