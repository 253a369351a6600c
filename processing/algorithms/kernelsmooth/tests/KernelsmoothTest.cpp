// Window filter: the windows of every type, bad values and excluded scans,
// the unfiltered ends, the difference mode and the settings refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/kernelsmooth/KernelsmoothData.h"

using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

using P = CKernelsmoothParam;

struct SSmooth {
  std::vector<P> params{};          // for tempC90 and condSm
  std::vector<double> temperature{};// per scan
  std::vector<double> flags{};      // per scan; 0 when empty
  bool exclude = false;
  std::string extra{};
  std::string intervalUnit = "seconds";
};

SRun Smooth(const SSmooth& s) {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), Name(12, 58), Name(20)};
  file.intervalUnit = s.intervalUnit;
  const int scans = static_cast<int>(s.temperature.size());
  file.scans = MakeScans(scans, 4, [&](int i, int c) {
    return c == 0 ? i : c == 1 ? s.temperature[i] : c == 2 ? 3.0 + i : s.flags.empty() ? 0.0 : s.flags[i];
  });
  return RunLibrary<SKernelsmoothData>(DoKernelsmooth, file, [&s](SKernelsmoothData& r) {
    r.m_bExcludeBadScans = s.exclude ? 1 : 0;
    r.m_strExtraParameters = s.extra;
    // prTC is filterable too: its entry comes first and is left off.
    r.m_CalcArray.Add(CreateCalcObject(67));
    r.m_FilterParams.push_back(P{});
    for (const P& p : s.params) {
      r.m_CalcArray.Add(CreateCalcObject(81));
      r.m_FilterParams.push_back(p);
    }
  });
}

P Window(int type, int size) {
  P p;
  p.FilterType = type;
  p.WindowSize = size;
  return p;
}

TEST(Kernelsmooth, WeightsOfTheWeightedTypes) {
  const auto near = [](const std::vector<double>& a, const std::vector<double>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << i;
  };
  near(KernelsmoothWeights(P::kBoxcar, 3, 1, 0, 0), {1 / 3.0, 1 / 3.0, 1 / 3.0});
  near(KernelsmoothWeights(P::kTriangle, 3, 1, 0, 0), {0.25, 0.5, 0.25});
  // Half the peak's weight at half the half width; an offset moves the peak to earlier scans.
  near(KernelsmoothWeights(P::kGaussian, 3, 1.0, 2.0, 0.0), {0.25, 0.5, 0.25});
  const auto shifted = KernelsmoothWeights(P::kGaussian, 3, 1.0, 2.0, 1.0);
  EXPECT_GT(shifted[0], shifted[1]);
  const auto cosine = KernelsmoothWeights(P::kCosine, 5, 1, 0, 0);
  EXPECT_NEAR(cosine[0] / cosine[2], std::cos(2 * 3.14159265358979 / 6), 1e-12);
}

TEST(Kernelsmooth, EveryColumnIsCentredOnTheScanOfTheLargestWindow) {
  const SRun out = Smooth({.params = {Window(P::kBoxcar, 5), Window(P::kBoxcar, 3)},
                                .temperature = {1, 2, 3, 10, 5, 6, 7}});
  ASSERT_EQ(out.result, 1);
  const auto t = out.read.Column(1);
  const auto c = out.read.Column(2);
  EXPECT_EQ(std::vector<double>(t.begin(), t.begin() + 2), (std::vector<double>{1, 2}));
  EXPECT_EQ(std::vector<double>(t.end() - 2, t.end()), (std::vector<double>{6, 7}));
  EXPECT_NEAR(t[2], (1 + 2 + 3 + 10 + 5) / 5.0, 1e-4);
  EXPECT_NEAR(t[4], (3 + 10 + 5 + 6 + 7) / 5.0, 1e-4);
  EXPECT_NEAR(c[3], 6.0, 1e-6);  // (5 + 6 + 7) / 3 around scan 3
  EXPECT_EQ(c[1], 4.0);
  EXPECT_EQ(out.read.Column(0), out.input.Column(0));
  EXPECT_EQ(out.read.Line("# kernelsmooth_action " + Name(81, 6)), "# kernelsmooth_action " + Name(81, 6) + " = boxcar, 5");
  EXPECT_EQ(out.read.Line("# kernelsmooth_excl"), "# kernelsmooth_excl_bad_scans = no");
}

TEST(Kernelsmooth, AnEvenWindowIsUsedOneLargerAndShownAsSet) {
  const SRun out = Smooth({.params = {Window(P::kBoxcar, 4)}, .temperature = {1, 2, 3, 4, 5, 6}});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.Column(1)[1], 2.0);
  EXPECT_NEAR(out.read.Column(1)[2], 3.0, 1e-6);
  EXPECT_EQ(out.read.Line("# kernelsmooth_action"), "# kernelsmooth_action " + Name(81, 6) + " = boxcar, 4");
}

TEST(Kernelsmooth, BadValuesAndExcludedScansLeaveTheWindow) {
  // Boxcar of 3 over 1, 2, bad: 1.5 at the centre.
  SRun out = Smooth({.params = {Window(P::kBoxcar, 3)}, .temperature = {1, 2, kBad}});
  EXPECT_NEAR(out.read.Column(1)[1], 1.5, 1e-6);
  // Median of five over 1, 4, bad, 2, 8: the mean of 2 and 4.
  out = Smooth({.params = {Window(P::kMedian, 5)}, .temperature = {1, 4, kBad, 2, 8}});
  EXPECT_NEAR(out.read.Column(1)[2], 3.0, 1e-6);
  EXPECT_EQ(out.read.Column(1)[0], 1.0);
  // Every scan of the window marked bad: with exclusion the centre stays, without it is filtered.
  const SSmooth marked = {.params = {Window(P::kBoxcar, 3)}, .temperature = {1, 2, 6}, .flags = {kBad, kBad, kBad}};
  SSmooth excluded = marked;
  excluded.exclude = true;
  EXPECT_EQ(Smooth(excluded).read.Column(1)[1], 2.0);
  EXPECT_NEAR(Smooth(marked).read.Column(1)[1], 3.0, 1e-6);
  // A window whose values are all bad gives the bad flag.
  out = Smooth({.params = {Window(P::kTriangle, 3)}, .temperature = {kBad, kBad, kBad}});
  EXPECT_EQ(out.read.Column(1)[1], kBad);
}

TEST(Kernelsmooth, TheDifferenceModeGivesWhatTheFilterTookAway) {
  const SRun out = Smooth({.params = {Window(P::kCosine, 3)}, .temperature = {7, 7, 7, 7, 7},
                                .extra = "/xkernelsmooth:diff"});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.Column(1), (std::vector<double>{7, 0, 0, 0, 7}));
  // The hidden option went to the log, not to a box.
  EXPECT_TRUE(out.errors.empty());
}

TEST(Kernelsmooth, GaussianSettingsThatCannotWorkAreRefused) {
  P gaussian = Window(P::kGaussian, 5);
  SRun out = Smooth({.params = {gaussian}, .temperature = {1, 2, 3}, .intervalUnit = "decibars"});
  EXPECT_EQ(out.result, 0);
  const std::string input = (SandboxDir() / "cast.cnv").string();
  EXPECT_EQ(out.errors, (std::vector<std::string>{"Error, sample interval for Gaussian filter must be seconds.  Interval isdecibars",
                                                  "Error, can't read header in" + input}));
  gaussian.HalfWidth = 0.0;
  out = Smooth({.params = {gaussian}, .temperature = {1, 2, 3}});
  EXPECT_EQ(out.result, 0);
  ASSERT_FALSE(out.errors.empty());
  EXPECT_EQ(out.errors[0], "Error, Gaussian half width must be greater than 0 for " + Name(81, 6));
  // A peak so far outside the window that every weight is 0 would write 0
  // for every value: refused, the output not made.
  gaussian.HalfWidth = 0.5;
  gaussian.Offset = 1000.0;
  out = Smooth({.params = {gaussian}, .temperature = {1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(out.result, 0) << (out.read.scans.empty() ? 0.0 : out.read.Column(1)[2]);
  ASSERT_FALSE(out.errors.empty());
  EXPECT_EQ(out.errors[0], "Error, Gaussian weights are all 0 (offset too far from the window) for " + Name(81, 6));
  EXPECT_FALSE(out.read.ok);
}

}  // namespace
