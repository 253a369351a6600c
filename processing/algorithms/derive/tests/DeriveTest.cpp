// Derive: the UNESCO check values through the library's entry, the window
// estimators (descent rate, acceleration, oxygen slope) and the running
// values (geopotential anomaly, average sound velocity) against what the
// synthetic profiles give analytically, the header, and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/StaticData.h"
#include "platform/config/TW_ConfigCTD.h"
#include "processing/algorithms/derive/DeriveData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"

using namespace cnvtest;

namespace {

// The entries go to NewCalc as they stand. Their order in the list is the order of the derived
// columns, which follow the input's own columns and come before the flag.
struct SVariable {
  int id, unit, ordinal;
};

// Each call writes deck.xmlcon anew in the sandbox, so no test depends on another having run
// first. The instrument object ends with this function; what the library is given is the path.
std::string Configuration() {
  const std::string path = (tw::testing::SandboxDir() / "deck.xmlcon").string();
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  WriteConFile(cfg.get(), path.c_str());
  return path;
}

// Runs the library on file with the settings every test shares. The function more is called last,
// so it can override them: one test turns the tau correction off that way, another names a
// configuration that can't be opened. An empty more is skipped, since calling it would throw.
SRun Derive(const SCnvFile& file, const std::vector<SVariable>& variables,
            const std::function<void(SDeriveData&)>& more = {}, bool inPlace = false, int stopAt = 0) {
  const std::string cfg = Configuration();
  return RunLibrary<SDeriveData>(DoDerive, file, [&](SDeriveData& r) {
    r.m_strConfigurationPath = cfg;
    r.m_calcData.m_bApplyTauCorrection = 1;
    for (const SVariable& v : variables) r.m_CalcArray.Add(NewCalc(v.id, v.unit, v.ordinal));
    if (more) more(r);
  }, inPlace, stopAt);
}

// LibraryStaticData gives a reference to settings that outlive a single test, and the tests write
// latitude, window sizes and anomaly constants through it. SetUp keeps a copy and TearDown puts it
// back, so one test's settings can't change the results of the next.
class DeriveTest : public ::testing::Test {
 protected:
  void SetUp() override { saved = CalcCTD::LibraryStaticData(); }
  void TearDown() override { CalcCTD::LibraryStaticData() = saved; }
  CalcCTD::SCalcStaticData saved;
};

TEST_F(DeriveTest, UnescoCheckValues) {
  // S = 40, T68 = 40 degC, p = 10000 dbar (UNESCO Technical Paper 44).
  CalcCTD::LibraryStaticData().m_dLatitude = 30.0;
  SCnvFile file;
  // Three inputs and the flag, so the derived columns start at index 3. Seven variables then push
  // the flag to index 10 and make 11 values a row, which the size check settles before any of them
  // is indexed.
  file.names = {Name(95, 3), Name(81, 5), Name(70, 49), Name(20)};
  file.scans = {{10000.0, 40.0, 40.0, 0.0}, {10000.0, 40.0, 40.0, 0.0}};
  const SRun run = Derive(file, {{15, 11, 0}, {79, 42, 0}, {62, 5, 0}, {74, 33, 0}, {17, 31, 0}, {70, 49, 0}, {15, 54, 0}});
  ASSERT_EQ(run.result, 1) << (run.errors.empty() ? "" : run.errors.back());
  ASSERT_EQ(run.read.scans.size(), 2u);
  const auto& row = run.read.scans[0];
  ASSERT_EQ(row.size(), 11u);
  EXPECT_NEAR(row[3], 1059.82037, 6e-5) << "density";
  EXPECT_NEAR(row[4], 981.3021, 6e-4) << "specific volume anomaly, 1e-8 m^3/kg";
  EXPECT_NEAR(row[5], 36.89073, 6e-5) << "potential temperature";
  EXPECT_NEAR(row[6], 1731.995, 6e-3) << "Chen-Millero sound velocity";
  EXPECT_NEAR(row[7], 9712.653, 6e-4) << "depth at 30 degrees";
  EXPECT_EQ(row[8], 40.0) << "salinity";
  // Sigma-t takes the temperature as measured but pressure 0, so the reference here is Density at
  // 0 dbar and not the density at 10000 dbar checked in column 3.
  EXPECT_NEAR(row[9], Density(40.0, 40.0, 0.0), 6e-5) << "sigma-t";
  EXPECT_EQ(row[10], 0.0) << "the flag last";
  // Depth is the fifth variable of the list, hence column 3 + 4 = 7. The latitude in its name must
  // be the 30 set above, so this also checks that the static data reaches the header.
  EXPECT_EQ(run.read.Line("# name 7"), "# name 7 = " + Name(17, 31) + ": Depth [salt water, m], lat = 30");

  // The potential temperature anomaly's density form takes the water's own salinity.
  CalcCTD::LibraryStaticData().m_dPotentialTempAnomalyA0 = 1.0;
  // With a0 = 1 and a1 = 0.1 the anomaly is theta - 1 - 0.1 times the density. The multiplier 1
  // selects the density form, which the header line names in its last word.
  CalcCTD::LibraryStaticData().m_dPotentialTempAnomalyA1 = 0.1;
  CalcCTD::LibraryStaticData().m_nPotentialTempAnomalyA1Multiplier = 1;
  const SRun anomaly = Derive(file, {{63, 5, 0}});
  ASSERT_EQ(anomaly.result, 1);
  // The last argument is the reference pressure: theta is the temperature the water would have if
  // moved from 10000 dbar to 0 dbar without exchange of heat. The density in the expectation is
  // taken at theta too, not at the measured 40 degrees.
  const double theta = PoTemp(40.0, 40.0, 10000.0, 0.0);
  EXPECT_NEAR(anomaly.read.scans[0][3], theta - 1.0 - 0.1 * Density(40.0, theta, 0.0), 6e-5);
  EXPECT_EQ(anomaly.read.Line("# name 3"), "# name 3 = " + Name(63, 5) + ": Potential Temperature Anomaly [IPTS-68, deg C], a0 = 1, a1 = 0.1, density");
}

// Sigma-theta, and oxygen in umol/kg through the sigma-theta of the same
// water, in one scan (they share its potential temperature).
TEST_F(DeriveTest, OxygenInUmolPerKgTakesTheSigmaThetaOfItsWater) {
  SCnvFile file;
  file.names = {Name(95, 3), Name(81, 5), Name(70, 49), Name(20)};
  // The scans differ in pressure, temperature and salinity, and each row is checked against its
  // own three inputs. A potential temperature carried over from the first scan would therefore
  // show in the second.
  file.scans = {{2000.0, 12.0, 35.0, 0.0}, {4000.0, 2.0, 34.7, 0.0}};
  const SRun run = Derive(file, {{15, 53, 0}, {54, 40, 0}, {54, 61, 0}, {127, 61, 0}});
  ASSERT_EQ(run.result, 1) << (run.errors.empty() ? "" : run.errors.back());
  ASSERT_EQ(run.read.scans.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& row = run.read.scans[i];
    const double p = file.scans[i][0], t = file.scans[i][1], s = file.scans[i][2];
    const double sigmaTheta = CalcCTD::SigmaTheta(s, t, p);
    ASSERT_EQ(row.size(), 8u);
    EXPECT_NEAR(row[3], sigmaTheta, 6e-5) << "sigma-theta at " << p;
    EXPECT_NEAR(row[4], OxS(t, s), 6e-5) << "saturation, ml/l, at " << p;
    EXPECT_NEAR(row[5], CalcCTD::OxygenMlToUmolKg(OxS(t, s), sigmaTheta), 6e-4) << "saturation, umol/kg, at " << p;
    // OxSol is given the temperature divided by kT68PerT90, thus on the T90 scale, while OxS above
    // takes the T68 value of the column unchanged. Both are then converted with the same
    // sigma-theta.
    EXPECT_NEAR(row[6], CalcCTD::OxygenMlToUmolKg(OxSol(t / CalcCTD::kT68PerT90, s), sigmaTheta), 6e-4)
        << "solubility, umol/kg, at " << p;
  }
}

// A descent at 0.8 dbar/s sampled every 0.5 s, with an oxygen voltage of
// 2 + 0.01 t + 0.001 t^2.
SCnvFile Descent(int scans) {
  // The values are built for 0.5 s a scan, but file.interval is not set here, so the fixture's
  // default has to agree. With another interval the rates and slopes expected below would be off
  // by a factor.
  SCnvFile file;
  file.names = {Name(95, 3), Name(81, 6), Name(12, 58), Name(57, 63), Name(20)};
  file.scans = MakeScans(scans, 5, [](int s, int c) {
    const double t = s * 0.5;
    switch (c) {
      case 0: return 1.0 + 0.8 * t;
      case 1: return 15.0 - 0.01 * t;
      // In S/m this is the conductivity of water of salinity 35 at 15 degrees and surface
      // pressure, which is why the header test can expect a derived salinity near 35.
      case 2: return 4.2914;
      case 3: return 2.0 + 0.01 * t + 0.001 * t * t;
      default: return 0.0;
    }
  });
  return file;
}

TEST_F(DeriveTest, WindowEstimators) {
  // 2.0 s at 0.5 s a scan spans 4 intervals, which makes 5 scans: the scan itself and two on
  // either side.
  CalcCTD::LibraryStaticData().m_dDescentRateWindowSize = 2.0;  // 5 scans
  CalcCTD::LibraryStaticData().m_dOxygenWindowSize = 2.0;       // 5 scans
  const int scans = 40;
  SRun run = Derive(Descent(scans), {{18, 21, 0}, {0, 16, 0}, {55, 68, 0}});
  ASSERT_EQ(run.result, 1) << (run.errors.empty() ? "" : run.errors.back());
  ASSERT_EQ(run.read.scans.size(), static_cast<std::size_t>(scans));
  for (int s = 0; s < scans; ++s) {
    SCOPED_TRACE(s);
    const auto& row = run.read.scans[static_cast<std::size_t>(s)];
    // Of the 40 scans, 2 to 37 have two neighbours on both sides. For scans 0, 1, 38 and 39 the
    // result must be 0, not an estimate from a shortened window.
    const bool whole = s >= 2 && s < scans - 2;  // the window lies within the file
    // The file falls at 0.8 dbar/s and the expected rate is 0.8 m/s, so one decibar counts as one
    // metre in this estimate. A conversion through Depth would miss the tolerance.
    EXPECT_NEAR(row[4], whole ? 0.8 : 0.0, 5e-4) << "descent rate";
    // The rate rises from 0 to 0.8 at scan 2 and falls back at the end.
    const double acceleration = s == 2 ? 1.6 : s == scans - 2 ? -1.6 : 0.0;
    // The acceleration is the change of the rate from the scan before over one interval: (0.8 - 0)
    // / 0.5 = 1.6 at scan 2, (0 - 0.8) / 0.5 = -1.6 at scan 38, and 0 where the rate is steady.
    EXPECT_NEAR(row[5], acceleration, 5e-4) << "acceleration";
    // The slope of a parabola over a window symmetric about t equals its derivative at t, 0.01 +
    // 0.002 t, so the curvature adds no error. Scan 10, for example, is at t = 5 s and gives 0.02
    // V/s.
    EXPECT_NEAR(row[6], whole ? 0.01 + 0.002 * s * 0.5 : 0.0, 5e-5) << "oxygen voltage slope";
    EXPECT_EQ(row[7], 0.0);
  }
  EXPECT_EQ(run.read.Line("# name 4"), "# name 4 = " + Name(18, 21) + ": Descent Rate [m/s], WS = 2");
  EXPECT_EQ(run.read.Line("# derive_time_window_docdt"), "# derive_time_window_docdt = seconds: 2");
  EXPECT_EQ(run.read.Line("# derive_time_window_dzdt"), "# derive_time_window_dzdt = seconds: 2");
  EXPECT_EQ(run.read.Line("# derive_ox_tau_correction"), "# derive_ox_tau_correction = yes");

  // Without the tau correction every oxygen slope is 0.
  run = Derive(Descent(scans), {{55, 68, 0}}, [](SDeriveData& r) { r.m_calcData.m_bApplyTauCorrection = 0; });
  ASSERT_EQ(run.result, 1);
  // With the same file and window the run above gave slopes above 0 for scans 2 to 37, so the
  // zeros here come from the setting alone.
  for (const auto& row : run.read.scans) EXPECT_EQ(row[4], 0.0);
  EXPECT_EQ(run.read.Line("# derive_ox_tau_correction"), "# derive_ox_tau_correction = no");

  // A stop before the first window is full: only the scans read get rows.
  {
    const std::string cfg = Configuration();
    Descent(scans).Write("cast.cnv");
    SDriver<SDeriveData> driver((tw::testing::SandboxDir() / "cast.cnv").string(),
                                (tw::testing::SandboxDir() / "stopped.cnv").string());
    driver.record.m_strConfigurationPath = cfg;
    driver.record.m_CalcArray.Add(NewCalc(18, 21));
    driver.stop = 1;
    // A stop counts as success: the entry returns 1 and leaves an output file that can be read,
    // holding the scans taken so far.
    EXPECT_EQ(DoDerive(&driver.record), 1);
    const SCnvRead stopped = ReadCnv(driver.record.m_strOutputPath);
    ASSERT_EQ(stopped.scans.size(), 1u) << "the one scan read before the stop was seen";
    EXPECT_EQ(stopped.scans[0][0], 1.0);
    EXPECT_EQ(stopped.scans[0][5], 0.0) << "its window was never full";
  }

  // A file shorter than the window.
  CalcCTD::LibraryStaticData().m_dDescentRateWindowSize = 30.0;
  // 30 s at 0.5 s a scan needs 61 scans, and the file has 40. This is refused with result 0,
  // unlike the stop above, which also never filled its window.
  run = Derive(Descent(scans), {{18, 21, 0}});
  EXPECT_EQ(run.result, 0);
  ASSERT_FALSE(run.errors.empty());
  EXPECT_EQ(run.errors.back(), "Error, window is too large");
}

TEST_F(DeriveTest, GeopotentialAnomalyAndAverageSoundVelocity) {
  CalcCTD::LibraryStaticData().m_dLatitude = 45.0;
  CalcCTD::LibraryStaticData().m_dAvgSVMinimumPressure = 20.0;
  CalcCTD::LibraryStaticData().m_dAvgSVMinimumSalinity = 20.0;
  // Pressure in steps of 2 dbar to 1000 dbar, one fall back, warm water cooling with depth.
  SCnvFile file;
  file.names = {Name(95, 3), Name(81, 5), Name(70, 49), Name(20)};
  std::vector<double> pressures;
  for (int k = 0; k <= 500; ++k) pressures.push_back(2.0 * k);
  // The list now reads 198 at index 99, 150 at index 100 and 200 at index 101. The row checks
  // further down rely on these positions.
  pressures.insert(pressures.begin() + 100, 150.0);  // after 198: a fall, then on at 200
  auto temperature = [](double p) { return 5.0 + 15.0 * std::exp(-p / 300.0); };
  // The scans hold the temperature to four decimals while the expectations use the unrounded
  // curve. The two differ by at most 0.00005 degrees, which the tolerances below have to absorb.
  for (double p : pressures) file.scans.push_back({p, std::round(temperature(p) * 1e4) / 1e4, 35.0, 0.0});
  const SRun run = Derive(file, {{37, 25, 0}, {19, 26, 0}, {2, 33, 0}});
  ASSERT_EQ(run.result, 1) << (run.errors.empty() ? "" : run.errors.back());
  const auto& last = run.read.scans.back();

  // The geopotential anomaly: the integral of the specific volume anomaly
  // over pressure (Simpson's rule on a fine grid; 1e-8 m^3/kg times dbar / 1e4 is J/kg).
  auto delta = [&](double p) { return VolAn(Density(35.0, temperature(p), p), p); };
  double integral = 0.0;
  const int steps = 20000;
  for (int i = 0; i <= steps; ++i) {
    const double p = 1000.0 * i / steps;
    // Simpson weights: 1 at both ends, 4 at odd points, 2 at even ones. They need an even number
    // of steps, so keep steps even when changing it.
    integral += (i == 0 || i == steps ? 1 : i % 2 ? 4 : 2) * delta(p);
  }
  // The step is 1000 / 20000 = 0.05 dbar and Simpson's rule takes a third of it. The last divisor
  // brings the sum to J/kg.
  integral *= 1000.0 / steps / 3.0 / 10000.0;
  // The fall from 198 to 150 dbar adds nothing; the rise from there to 200
  // adds its step in place of the one from 198 to 200.
  const double climb = (200.0 - 150.0) / 10000.0 * (delta(150.0) + delta(200.0)) / 2.0;
  // Both corrections are single trapezoids, as a sum from scan to scan takes them: 50 / 10000 =
  // 0.005 times the mean anomaly for the climb, and 2 / 10000 = 0.0002 times for the step it
  // replaces.
  const double skipped = (200.0 - 198.0) / 10000.0 * (delta(198.0) + delta(200.0)) / 2.0;
  EXPECT_NEAR(last[3], integral + climb - skipped, 2e-3);
  EXPECT_NEAR(run.read.scans[100][3], run.read.scans[99][3], 1e-9) << "the scan at 150 dbar";
  EXPECT_NEAR(last[4], last[3] / 10.0, 1e-4);

  // The average sound velocity from 20 dbar: depth over travel time.
  double depthSum = 0.0, travel = 0.0, z0 = Depth(1, 20.0, 45.0);
  // Cuts 20 to 1000 dbar into slices of 0.049 dbar and takes the sound velocity at the middle
  // pressure of each. Travel times are summed, not velocities, because the average wanted is the
  // whole depth over the whole time.
  for (int i = 0; i < steps; ++i) {
    const double p1 = 20.0 + 980.0 * i / steps, p2 = 20.0 + 980.0 * (i + 1) / steps;
    const double dz = Depth(1, p2, 45.0) - Depth(1, p1, 45.0);
    const double pm = (p1 + p2) / 2.0;
    depthSum += dz;
    travel += dz / SndVelC(35.0, temperature(pm), pm);
  }
  const double c0 = SndVelC(35.0, temperature(20.0), 20.0);
  // The water above 20 dbar has no accepted scan, so its depth z0 is counted as crossed at c0, the
  // velocity at 20 dbar. Leaving it out would shift the average towards the deeper water.
  EXPECT_NEAR(last[5], (z0 + depthSum) / (z0 / c0 + travel), 0.05);
  EXPECT_EQ(run.read.scans[5][5], 0.0) << "0 until the minimum pressure";
  // Index 10 is 2 * 10 = 20 dbar, so a scan exactly at the minimum pressure counts. Only the layer
  // above it has been crossed then, and z0 / (z0 / c0) is c0 itself.
  EXPECT_NEAR(run.read.scans[10][5], c0, 0.01) << "the first scan at 20 dbar";
}

TEST_F(DeriveTest, HeaderOfTheOutput) {
  const SRun run = Derive(Descent(10), {{70, 49, 0}, {15, 53, 0}});
  ASSERT_EQ(run.result, 1);
  const std::string input = (tw::testing::SandboxDir() / "cast.cnv").string();
  // Four inputs, two derived columns and the flag make 7. The blanks after the number are compared
  // as well, so the width of this line is part of what is checked.
  EXPECT_EQ(run.read.Line("# nquan"), "# nquan = 7" + std::string(33, ' '));
  EXPECT_EQ(run.read.Line("# name 4"), "# name 4 = " + Name(70, 49) + ": Salinity [PSU]");
  EXPECT_EQ(run.read.Line("# name 5"), "# name 5 = " + Name(15, 53) + ": Density [sigma-theta, kg/m^3]");
  EXPECT_EQ(run.read.Line("# name 6"), "# name 6 = flag: flag");
  EXPECT_EQ(run.read.Line("# Derive_date"), "# Derive_date = Mar 06 2026 09:05:03, 7.23.1 [derive_vars = 2]");
  EXPECT_EQ(run.read.Line("# Derive_in"), "# Derive_in = " + input + " " + (tw::testing::SandboxDir() / "deck.xmlcon").string());
  // The module's lines belong directly ahead of the file_type line, with Derive_in as the last of
  // them.
  EXPECT_EQ(run.read.IndexOf("# Derive_in") + 1, run.read.IndexOf("# file_type"));
  // Neither salinity nor sigma-theta uses a time window, so no window line may appear; Line gives
  // an empty string here.
  EXPECT_EQ(run.read.Line("# derive_time_window_dzdt"), "");
  // Over ten scans the temperature falls by only 0.045 degrees while the conductivity stays
  // constant, so the salinity moves away from 35 by less than the tolerance.
  for (const auto& row : run.read.scans) EXPECT_NEAR(row[4], 35.0, 0.05);
}

TEST_F(DeriveTest, FailuresAndTheUnknownVariable) {
  SCnvFile noTemperature;
  noTemperature.names = {Name(95, 3), Name(70, 49), Name(20)};
  noTemperature.scans = {{1.0, 35.0, 0.0}};
  // Sigma-theta needs temperature, and this input has only pressure and salinity. The run has to
  // fail as a whole, with the input's path in the message.
  SRun run = Derive(noTemperature, {{15, 53, 0}});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.errors.back(), "Error, temperature is not included in " + (tw::testing::SandboxDir() / "cast.cnv").string());

  run = Derive(Descent(5), {{15, 53, 0}}, [](SDeriveData& r) { r.m_strConfigurationPath = "none.xmlcon"; });
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.errors.back(), "Error, can't open none.xmlcon");

  // A variable this library does not derive: shown, no further scan read, the file finished.
  run = Derive(Descent(5), {{70, 49, 0}, {8000, 89, 0}});
  // The result is 1 although an error was shown, so a caller can't tell this case from a complete
  // run by the result alone.
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.errors.back(), "Derive Error, did not know how to convert id = 8000");
  ASSERT_EQ(run.read.scans.size(), 1u);
  // Salinity takes column 4 and the unknown variable column 5, which is filled with the bad value
  // so that the row keeps its full length.
  EXPECT_EQ(run.read.scans[0][5], kBad);
  // The count in the header follows the single scan written, not the 5 scans of the input.
  EXPECT_EQ(run.read.Line("# nvalues"), "# nvalues = 1" + std::string(27, ' '));
}

TEST_F(DeriveTest, PumpFilterAndInPlace) {
  SCnvFile file;
  file.names = {Name(95, 3), Name(81, 6), Name(12, 58), Name(69), Name(20)};
  // The pump column is 1 on odd scans and 0 on even ones, so 5 of the 10 scans pass the filter.
  file.scans = MakeScans(10, 5, [](int s, int c) { return c == 3 ? (s % 2 ? 1.0 : 0.0) : c == 4 ? 0.0 : 10.0 + c; });
  SRun run = Derive(file, {{70, 49, 0}}, [](SDeriveData& r) { r.m_strExtraParameters = "derive:pump"; });
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.read.scans.size(), 5u) << "only the scans whose pump was on";

  // Without the extra parameter the pump column filters nothing and all 10 scans remain. Each has
  // the 5 input columns and the salinity, thus 6 values.
  run = Derive(file, {{70, 49, 0}}, {}, true);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.input.scans.size(), 10u);
  EXPECT_EQ(run.input.scans[0].size(), 6u) << "the input is the derived file";

  // A stop keeps the input of an in-place run as it was.
  SCnvFile longer = file;
  longer.scans = MakeScans(2000, 5, [](int, int c) { return c == 3 ? 1.0 : c == 4 ? 0.0 : 10.0 + c; });
  // The bytes are taken before the run because the run is given the same path for input and
  // output. Comparing them afterwards would catch even a change of formatting.
  const std::string before = longer.Bytes();
  run = Derive(longer, {{70, 49, 0}}, {}, true, 2);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(tw::testing::ReadFile(tw::testing::SandboxDir() / "cast.cnv"), before);
}

}  // namespace
