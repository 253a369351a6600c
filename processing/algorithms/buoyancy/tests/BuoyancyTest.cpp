// Buoyancy: a profile of known stratification against the analytic N^2,
// the window in bins and its limits, the added columns, and the files the
// library refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/calc/Formulas.h"
#include "processing/algorithms/buoyancy/BuoyancyData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"

using namespace cnvtest;

namespace {

constexpr double kT90 = 10.0;
constexpr double kStratification = 0.01;  // kg/m^3 of sigma-theta per decibar

// Sigma-theta of S at T and p, the temperature (ITS-90) of the column.
double SigmaTheta(double s, double p) {
  // The potential temperature is worked out from the 1968 scale, so the ITS-90 value is converted
  // first. Taking off 1000 turns the density at zero pressure into sigma-theta.
  const double t68 = CalcCTD::T90ToT68(kT90);
  return CalcDensity(s, PoTemp(s, t68, p, 0.0), 0.0, 11) - 1000.0;
}

// The salinity at p that gives sigma-theta 25 + k p.
double SalinityFor(double p) {
  // At 100 decibars the target is 26, at 200 decibars 27.
  const double target = 25.0 + kStratification * p;
  double s = 33.0;
  // Newton's method with a central difference as the slope. The step count is fixed and there is
  // no convergence test; sigma-theta is nearly linear in salinity, so 33 is a good enough start.
  for (int i = 0; i < 50; ++i) {
    const double f = SigmaTheta(s, p) - target;
    const double slope = (SigmaTheta(s + 1e-4, p) - SigmaTheta(s - 1e-4, p)) / 2e-4;
    s -= f / slope;
  }
  return s;
}

// Bins of `interval` decibars: pressure, temperature, salinity, flag.
SRun Buoyancy(const std::vector<double>& pressures, const std::vector<double>& salinities, double window,
              double interval = 1.0, const std::string& unit = "decibars", bool all = true) {
  SCnvFile file;
  // The flag is last and the added columns go in before it, so the tests find the first added
  // value at index 3.
  file.names = {Name(67, 3), Name(81, 6), Name(70, 49), "flag"};
  file.interval = interval;
  file.intervalUnit = unit;
  file.binary = true;  // the added values in full, not to their printed digits
  for (std::size_t i = 0; i < pressures.size(); ++i) file.scans.push_back({pressures[i], kT90, salinities[i], 0.0});
  return RunLibrary<SBuoyancyData>(DoBuoyancy, file, [&](SBuoyancyData& r) {
    r.m_dWindowSize = window;
    // With `all` false the record's defaults leave N^2 and N, at indexes 3 and 4; with it true E
    // and E x 10^8 come first and push them to 5 and 6.
    r.m_bStabilityE = r.m_bStabilityE8 = all ? 1 : 0;
  });
}

TEST(Buoyancy, GravityAt30DegreesIsTheModulesDefault) { EXPECT_NEAR(Gravity(30.0), 9.79324, 5e-6); }

TEST(Buoyancy, ALinearSigmaThetaGivesTheAnalyticBuoyancyFrequency) {
  std::vector<double> p, s;
  for (int i = 0; i <= 100; ++i) {
    p.push_back(100.0 + i);
    s.push_back(SalinityFor(p.back()));
  }
  const SRun out = Buoyancy(p, s, 10.0);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.Line("# buoyancy_vars"), "# buoyancy_vars: gravity = 9.79324 [m/s^2], window_size = 11 decibars");
  // Four input columns and four added ones make 8. The text is 11 characters long and the line is
  // padded to 44.
  EXPECT_EQ(out.read.Line("# nquan"), "# nquan = 8" + std::string(44 - 11, ' '));
  EXPECT_EQ(out.read.Line("# name 3"), "# name 3 = E: stability, E [rad^2/m]");
  EXPECT_EQ(out.read.Line("# name 4"), "# name 4 = E10^-8: stability, E [10^-8 rad^2/m]");
  EXPECT_EQ(out.read.Line("# name 5"), "# name 5 = N^2: buoyancy frequency, N^2 [rad^2/s^2]");
  EXPECT_EQ(out.read.Line("# name 6"), "# name 6 = N: buoyancy frequency, N [cycles/h]");
  EXPECT_EQ(out.read.Line("# name 7"), "# name 7 = flag: flag");
  EXPECT_EQ(out.read.Line("# span 7").substr(0, 9), "# span 7 ");
  EXPECT_EQ(out.read.IndexOf("# buoyancy_vars") + 1, out.read.IndexOf("# file_type"));

  // N^2 = g^2 d(rho)/dp with the pressure in pascals.
  const double g = 9.79324;
  // One decibar is 1e4 Pa, so 0.01 kg/m^3 per decibar is 1e-6 per pascal and N^2 comes to about
  // 9.59e-5.
  const double n2 = g * g * kStratification * 1e-4;
  ASSERT_EQ(out.read.scans.size(), 101u);
  for (std::size_t i = 0; i < 101; ++i) {
    const auto& scan = out.read.scans[i];
    EXPECT_EQ(scan[0], p[i]);
    // The 11-bin window reaches five bins to either side, so the first five and last five rows
    // have no whole window and carry the bad flag.
    if (i < 5 || i > 95) {
      EXPECT_EQ(scan[5], kBad) << i;
      EXPECT_EQ(scan[6], kBad) << i;
      continue;
    }
    EXPECT_NEAR(scan[5], n2, n2 * 0.005) << i;
    // The factor 3600 / (2 pi) turns radians per second into cycles per hour: 0.00979 becomes
    // about 5.61.
    EXPECT_NEAR(scan[6], 1800.0 / std::numbers::pi * std::sqrt(n2), 0.01) << i;
    EXPECT_NEAR(scan[3], n2 / g, n2 / g * 0.01) << i;
    EXPECT_NEAR(scan[4], 1e8 * n2 / g, 1e8 * n2 / g * 0.01) << i;
  }
}

TEST(Buoyancy, TheWindowIsAnOddNumberOfBinsFrom3To349) {
  struct SCase {
    double window, interval;
    const char* size;
  };
  // The header gives bins times interval. 20 decibars in bins of 2 is 10 bins, made odd as 11,
  // hence 22; the cap of 349 bins at 0.5 gives 174.5.
  const SCase cases[] = {{10.0, 1.0, "11"}, {11.0, 1.0, "11"}, {1.0, 1.0, "3"}, {0.0, 1.0, "3"},
                         {1000.0, 1.0, "349"}, {20.0, 2.0, "22"}, {1e9, 0.5, "174.5"}};
  std::vector<double> p, s;
  // 400 bins, so that even the 349-bin window fits in the file.
  for (int i = 0; i < 400; ++i) p.push_back(i), s.push_back(35.0 + 0.001 * i);
  for (const SCase& c : cases) {
    const SRun out = Buoyancy(p, s, c.window, c.interval, "decibars", false);
    ASSERT_EQ(out.result, 1) << c.window;
    EXPECT_EQ(out.read.Line("# buoyancy_vars"),
              std::string("# buoyancy_vars: gravity = 9.79324 [m/s^2], window_size = ") + c.size + " decibars");
  }
}

TEST(Buoyancy, ExactlyOneWindowOfBinsGivesOneFittedScanAndFewerAreRefused) {
  const std::vector<double> p = {10, 11, 12, 13, 14}, s = {35.0, 35.1, 35.2, 35.3, 35.4};
  SRun out = Buoyancy(p, s, 5.0, 1.0, "decibars", false);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.Line("# nquan").substr(0, 11), "# nquan = 6");
  ASSERT_EQ(out.read.scans.size(), 5u);
  // With five bins and a window of five, the middle row alone has a whole window.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(out.read.scans[i][3] != kBad, i == 2) << i;
  EXPECT_GT(out.read.scans[2][3], 0.0);  // saltier below: stable

  out = Buoyancy(p, s, 7.0, 1.0, "decibars", false);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.errors, std::vector<std::string>{"Error, window is too large"});
}

// Equal pressures leave no pressure difference to fit against, and the result is 0 rather than the
// bad flag.
TEST(Buoyancy, EqualPressuresGiveZeroAndUnstableWaterANegativeFrequency) {
  SRun out = Buoyancy({10, 10, 10}, {35.0, 35.1, 35.2}, 3.0, 1.0, "decibars", false);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.scans[1][3], 0.0);
  EXPECT_EQ(out.read.scans[1][4], 0.0);

  out = Buoyancy({10, 11, 12}, {35.2, 35.1, 35.0}, 3.0, 1.0, "decibars", false);
  ASSERT_EQ(out.result, 1);
  EXPECT_LT(out.read.scans[1][3], 0.0);
  EXPECT_LT(out.read.scans[1][4], 0.0);
  // N keeps the sign of N^2: the root is taken of the magnitude and then negated.
  EXPECT_NEAR(out.read.scans[1][4], -1800.0 / std::numbers::pi * std::sqrt(-out.read.scans[1][3]), 1e-3);
}

TEST(Buoyancy, AFileThatIsNotInPressureBinsIsRefused) {
  const SRun out = Buoyancy({10, 11, 12}, {35.0, 35.1, 35.2}, 3.0, 0.5, "seconds");
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.errors, std::vector<std::string>{"Error, .CNV file must be averaged into pressure bins"});
  // The unit decides, not the spacing: psi is a pressure unit too and is accepted.
  EXPECT_EQ(Buoyancy({10, 11, 12}, {35.0, 35.1, 35.2}, 3.0, 1.0, "psi").result, 1);
}

}  // namespace
