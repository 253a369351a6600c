// Sensor alignment: columns advanced and delayed by fractions of scans, the
// limits on how many and how far, and the header line of the advances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/sensorlag/SensorlagData.h"

using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

// Settings of one run: five scans a second apart, with the flag last at 0. Only columns 1 and 2
// can be aligned, so advances[0] belongs to column 1 and advances[1] to column 2. The default
// value 10 * (c + 1) + s makes column 1 run 20, 21, 22, 23, 24.
struct SAlign {
  std::vector<double> advances;  // per alignable column
  int scans = 5;
  double interval = 1.0;
  std::string intervalUnit = "seconds";
  std::vector<std::string> names = {Name(67, 3), Name(81, 6), Name(12, 58), Name(20)};
  std::function<double(int, int)> value = [](int s, int c) { return c == 3 ? 0.0 : 10.0 * (c + 1) + s; };
};

SRun Align(const SAlign& a) {
  SCnvFile file;
  file.names = a.names;
  file.interval = a.interval;
  file.intervalUnit = a.intervalUnit;
  file.scans = MakeScans(a.scans, static_cast<int>(a.names.size()), a.value);
  return RunLibrary<SSensorlag_Data>(DoSensorlag, file, [&a](SSensorlag_Data& r) {
    for (double advance : a.advances) {
      // Each advance gets one list entry to keep both lists the same length; the same ID serves
      // for all, since only the length of the list is used.
      r.m_CalcArray.Add(CreateCalcObject(81));
      r.m_AdvanceValues.push_back(advance);
    }
  });
}

TEST(Sensorlag, AdvancesOfZeroLeaveEveryValue) {
  const SRun out = Align({.advances = {0.0, 0.0}});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.scans, out.input.scans);
  // With nothing advanced the line still takes its full 229 characters: 17 of text, then blanks.
  EXPECT_EQ(out.read.Line("# sensorlag_adv"), "# sensorlag_adv =" + std::string(229 - 17, ' '));
}

TEST(Sensorlag, FractionalAdvancesInterpolateBetweenScans) {
  // Half a scan forward: each value the mean of it and the next, the last bad.
  SRun out = Align({.advances = {0.5, 0.0}});
  ASSERT_EQ(out.result, 1);
  // Scan 0 becomes (20 + 21) / 2 = 20.5; scan 4 has no later scan to interpolate with, so it turns
  // bad.
  EXPECT_EQ(out.read.Column(1), (std::vector<double>{20.5, 21.5, 22.5, 23.5, kBad}));
  EXPECT_EQ(out.read.Column(2), out.input.Column(2));
  EXPECT_EQ(out.read.Column(0), out.input.Column(0));  // pressure is never aligned
  const std::string advanced = "# sensorlag_adv = " + Name(81, 6) + " 0.500";
  EXPECT_EQ(out.read.Line("# sensorlag_adv").substr(0, advanced.size()), advanced);

  // 1.2 scans back: scan 0 has no source, scan 1 takes scan 0, scan 2 is 0.8 x scan 1 + 0.2 x scan 0.
  out = Align({.advances = {0.0, -1.2}, .value = [](int s, int c) { return c == 3 ? 0.0 : std::pow(2.0, s); }});
  ASSERT_EQ(out.result, 1);
  const auto c = out.read.Column(2);
  EXPECT_EQ(c[0], kBad);
  EXPECT_DOUBLE_EQ(c[1], 1.0);
  EXPECT_NEAR(c[2], 0.8 * 2.0 + 0.2 * 1.0, 1e-6);
  // Scan 4 reads at 4 - 1.2 = 2.8, between scan 2 (4.0) and scan 3 (8.0), which gives 7.2.
  EXPECT_NEAR(c[4], 0.8 * 8.0 + 0.2 * 4.0, 1e-6);
  const std::string delayed = "# sensorlag_adv = " + Name(12, 58) + " -1.200";
  EXPECT_EQ(out.read.Line("# sensorlag_adv").substr(0, delayed.size()), delayed);
}

TEST(Sensorlag, NextToABadValueTheNearerScanDecides) {
  const auto withBad = [](int s, int c) { return c == 1 && s == 3 ? kBad : c == 3 ? 0.0 : 10.0 + s; };
  // Scan 2 reads at 2.3, nearer to scan 2, so its 12.0 is taken unmixed; at 2.7 the bad scan 3 is
  // nearer and the result is bad.
  EXPECT_EQ(Align({.advances = {0.3, 0.0}, .value = withBad}).read.Column(1)[2], 12.0);
  EXPECT_EQ(Align({.advances = {0.7, 0.0}, .value = withBad}).read.Column(1)[2], kBad);
}

TEST(Sensorlag, LimitsOfColumnsAndShifts) {
  SAlign many;
  many.names = {Name(67, 3)};
  for (int i = 0; i < 11; ++i) many.names.push_back("volt" + std::to_string(i));
  many.names.push_back(Name(20));
  many.value = [](int s, int c) { return c == 12 ? 0.0 : s; };
  // Eleven non-zero advances are one over kSensorlagMostAdvanced. Setting the last to zero below
  // keeps eleven entries in the list but brings the count to ten, so the limit is on columns
  // moved, not columns listed.
  many.advances.assign(11, 1.0);
  SRun out = Align(many);
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.errors, std::vector<std::string>{"Error, can not align more than 10 variables at once"});
  many.advances[10] = 0.0;
  EXPECT_EQ(Align(many).result, 1);

  // 1000 scans of shift are the most (a ring of 2001 scans).
  out = Align({.advances = {100.0, 0.0}, .scans = 2500, .interval = 0.1});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.scans.size(), 2500u);
  // 100 s at 0.1 s per scan is exactly 1000 scans. Scan 1499 takes the last scan, 2499, and scan
  // 1500 is the first without a source.
  EXPECT_EQ(out.read.Column(1)[0], out.input.Column(1)[1000]);
  EXPECT_EQ(out.read.Column(1)[1499], out.input.Column(1)[2499]);
  EXPECT_EQ(out.read.Column(1)[1500], kBad);
  // An advance that is no number (a damaged setup) shifts by no count of scans.
  for (double advance : {100.01, std::nan(""), -HUGE_VAL}) {
    // 100.01 s is 1000.1 scans, just over. NaN fails every ordered comparison and -HUGE_VAL is
    // negative, so the limit has to hold for the size of the shift and refuse what is not a
    // number. Ten scans are too few for such a shift, yet the file is refused, not copied.
    out = Align({.advances = {advance, 0.0}, .scans = 10, .interval = 0.1});
    EXPECT_EQ(out.result, 0) << advance;
    EXPECT_EQ(out.errors, std::vector<std::string>{"Error, can not shift more than 1000 scans"}) << advance;
  }
}

TEST(Sensorlag, AFileShorterThanTheRingIsCopied) {
  // Two scans of shift need a ring of 2 * 2 + 1 = 5 scans, one more than the file has, so even the
  // advanced column comes out unshifted.
  const SRun out = Align({.advances = {2.0, 0.0}, .scans = 4});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.read.scans, out.input.scans);
}

TEST(Sensorlag, TheIntervalMustBeSecondsAndAboveZero) {
  SRun out = Align({.advances = {0.5, 0.0}, .intervalUnit = "decibars"});
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.errors, std::vector<std::string>{"Error, sample interval must be seconds.  Interval is decibars"});
  // The interval turns seconds into scans, so zero leaves no shift to work out.
  out = Align({.advances = {0.5, 0.0}, .interval = 0.0});
  EXPECT_EQ(out.result, 0);
  ASSERT_EQ(out.errors.size(), 1u);
  // rfind from position 0 tests the start of the message only; its ending may vary.
  EXPECT_EQ(out.errors[0].rfind("Error, sample interval must be greater than 0", 0), 0u);
}

TEST(Sensorlag, ALongAdvanceLineLengthensItsRoomInsteadOfRunningOver) {
  SAlign wide;
  wide.names = {Name(67, 3)};
  for (int i = 0; i < 10; ++i) wide.names.push_back("volt" + std::to_string(i) + "_with_a_long_name");
  wide.names.push_back(Name(20));
  wide.value = [](int s, int c) { return c == 11 ? 0.0 : s; };
  // Each name has 22 characters and its advance adds 8 with the blank, so ten entries take at
  // least 300 characters, more than the usual 229.
  wide.advances.assign(10, 123.456);
  wide.scans = 300;
  wide.interval = 1.0;
  const SRun out = Align(wide);
  ASSERT_EQ(out.result, 1);
  const std::string line = out.read.Line("# sensorlag_adv");
  EXPECT_GT(line.size(), 229u);
  EXPECT_NE(line.find("volt9_with_a_long_name 123.456"), std::string::npos);
  // The header line after the long one must still follow directly and intact.
  EXPECT_EQ(out.read.IndexOf("# sensorlag_adv") + 1, out.read.IndexOf("# file_type"));
}

}  // namespace
