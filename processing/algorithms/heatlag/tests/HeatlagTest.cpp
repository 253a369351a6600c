// Cell thermal-mass correction: the filter's coefficients, the first good
// scan, bad scans, conductivity units, and the columns a file must have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/heatlag/HeatlagData.h"

using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

// Whatever setup leaves alone keeps the record's defaults, alpha 0.03 and tau 7 for both sensors;
// the expected values below rely on them.
SRun Correct(const SCnvFile& file, const std::function<void(SHeatlag_Data&)>& setup) {
  return RunLibrary<SHeatlag_Data>(DoHeatlag, file, setup);
}

// A warming step of the temperature: 10, 10.5, 11, ... at 24 Hz.
SCnvFile Cast(const std::string& conductivity = Name(12, 58), double c = 3.5) {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), conductivity, Name(20)};
  file.interval = 1.0 / 24.0;
  // Conductivity is constant, so any change in column 2 of the output is the correction itself.
  // The tests address temperature as column 1 and conductivity as column 2, so the order must
  // stay.
  file.scans = MakeScans(6, 4, [c](int s, int col) { return col == 0 ? s : col == 1 ? 10.0 + 0.5 * s : col == 2 ? c : 0.0; });
  return file;
}

TEST(Heatlag, CoefficientsOfThePublishedExample) {
  double a, b;
  // With k = 48 and k tau = 336, a = 48 * 0.03 * 7 / 337 = 0.0299110 and b = 1 - 2 * 0.0299110 /
  // 0.03 = -0.994065.
  HeatlagCoefficients(0.03, 7.0, 1.0 / 24.0, &a, &b);
  EXPECT_NEAR(a, 0.0299110, 5e-8);
  EXPECT_NEAR(b, -0.994065, 5e-7);
  // The formula for b divides by alpha, so zero needs its own result.
  HeatlagCoefficients(0.0, 7.0, 1.0 / 24.0, &a, &b);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
}

TEST(Heatlag, SensorsSwitchedOffCopyTheScans) {
  const SRun run = Correct(Cast(), [](SHeatlag_Data& r) { r.m_bCorrect[0] = r.m_bCorrect[1] = 0; });
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.read.scans, run.input.scans);
  EXPECT_EQ(run.read.Line("# heatlag_alpha"), "# heatlag_alpha = 0.0000, 0.0000");
  // The record still holds 0.03 and 7; a sensor switched off is written as zeros whatever its
  // settings.
  EXPECT_EQ(run.read.Line("# heatlag_tau"), "# heatlag_tau = 0.0000, 0.0000");
  EXPECT_EQ(run.read.Line("# heatlag_temp"), "# heatlag_temp_sensor_use_for_cond = , ");
}

TEST(Heatlag, TheFilterStartsAtTheFirstGoodScanAndWaitsOverBadOnes) {
  SCnvFile file = Cast();
  file.scans[3][1] = kBad;  // a bad temperature: that scan is left, the filter goes on after it
  const SRun run = Correct(file, [](SHeatlag_Data& r) { r.m_bCorrect[0] = 1; });
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.read.Line("# heatlag_alpha"), "# heatlag_alpha = 0.0300, 0.0000");
  EXPECT_EQ(run.read.Line("# heatlag_temp"), "# heatlag_temp_sensor_use_for_cond = primary, ");
  double a, b;
  HeatlagCoefficients(0.03, 7.0, 1.0 / 24.0, &a, &b);
  std::vector<double> expected = {3.5};
  double c = 0.0, previous = 10.0;
  for (int s = 1; s < 6; ++s) {
    if (s == 3) {
      // Neither c nor previous moves here, so scan 4 takes its step from scan 2: 12 - 11 = 1
      // degree instead of 0.5.
      expected.push_back(3.5);
      continue;
    }
    const double t = 10.0 + 0.5 * s;
    // The new term is the temperature step times a slope that depends on temperature, and -b * c
    // carries the earlier correction on, fading slowly. Scan 1 gives 0.5 * 0.0943 * 0.029911,
    // about 0.00141, so 3.50141 is expected.
    c = (t - previous) * (0.1 + 0.0006 * (t - 20.0)) * a - b * c;
    previous = t;
    expected.push_back(3.5 + c);
  }
  const auto got = run.read.Column(2);
  for (int s = 0; s < 6; ++s) EXPECT_NEAR(got[s], expected[s], 1e-6) << s;
  EXPECT_EQ(got[0], 3.5);
}

TEST(Heatlag, AlphaZeroCorrectsNothingAndMilliSiemensTakeTenTimesTheCorrection) {
  SRun run = Correct(Cast(), [](SHeatlag_Data& r) {
    r.m_bCorrect[0] = 1;
    r.m_dAlpha[0] = 0.0;
  });
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.read.Column(2), run.input.Column(2));
  EXPECT_EQ(run.read.Line("# heatlag_alpha"), "# heatlag_alpha = 0.0000, 0.0000");
  // Unlike a sensor switched off, one with a zero alpha still has its tau written.
  EXPECT_EQ(run.read.Line("# heatlag_tau"), "# heatlag_tau = 7.0000, 0.0000");

  const SRun sm = Correct(Cast(Name(12, 58), 3.5), [](SHeatlag_Data& r) { r.m_bCorrect[0] = 1; });
  const SRun ms = Correct(Cast(Name(12, 41), 35.0), [](SHeatlag_Data& r) { r.m_bCorrect[0] = 1; });
  ASSERT_EQ(ms.result, 1);
  // 3.5 S/m equals 35 mS/cm, so the same cast must give the same correction times ten. Scan 0 only
  // starts the filter and has none to compare.
  for (int s = 1; s < 6; ++s)
    EXPECT_NEAR(ms.read.Column(2)[s] - 35.0, 10.0 * (sm.read.Column(2)[s] - 3.5), 2e-5) << s;
  // Without this, two runs that corrected nothing would pass the comparison above.
  EXPECT_NE(sm.read.Column(2)[5], 3.5);
}

TEST(Heatlag, EveryMissingColumnIsReported) {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), Name(72)};
  file.interval = 0.5;
  file.scans = MakeScans(3, 3, [](int s, int) { return s; });
  // The second sensor asks for the secondary temperature, which the file lacks, while the first
  // finds its primary one; hence a single temperature error among the four.
  const SRun run = Correct(file, [](SHeatlag_Data& r) {
    r.m_bCorrect[0] = r.m_bCorrect[1] = 1;
    r.m_nTempSensor[1] = 1;
  });
  EXPECT_EQ(run.result, 0);
  const std::string input = (SandboxDir() / "cast.cnv").string();
  EXPECT_EQ(run.errors, (std::vector<std::string>{"Error, Primary conductivity was not found in" + input,
                                                  "Error, Secondary conductivity was not found in" + input,
                                                  "Error, Secondary temperature was not found in" + input,
                                                  "Error, flag column was not found in" + input}));
  // This cast has its columns, so the unit of the interval is the only cause of refusal.
  SCnvFile decibars = Cast();
  decibars.intervalUnit = "decibars";
  EXPECT_EQ(Correct(decibars, [](SHeatlag_Data& r) { r.m_bCorrect[0] = 1; }).errors,
            std::vector<std::string>{"Error, sample interval must be seconds.  Run Heatlag before Slabmean."});
}

}  // namespace
