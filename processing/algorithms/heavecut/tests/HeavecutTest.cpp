// Loop edit: which scans of a pressure series keep a good flag, on the way
// down, at the deepest scan and on the way up, with the surface soak, bad
// scans of earlier steps, the mean-speed threshold, and the inputs refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/heavecut/HeavecutData.h"

using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

struct SLoop {
  std::vector<double> pressures{};
  std::vector<double> flags{};  // 0 when empty
  double minVelocity = 0.5;
  int exclude = 0;
  int removeSoak = 0;
  std::function<void(SHeavecutData&)> setup{};
  std::vector<std::string> names = {Name(67, 3), Name(81, 6), Name(20)};
};

struct SEdited : SRun {
  std::vector<bool> good;  // per scan: the flag is not the bad flag
};

SEdited Edit(const SLoop& loop) {
  SCnvFile file;
  file.names = loop.names;
  file.interval = 1.0;
  const int n = static_cast<int>(loop.names.size());
  file.scans = MakeScans(static_cast<int>(loop.pressures.size()), n, [&](int s, int c) {
    return c == 0 ? loop.pressures[s] : c == n - 1 ? (loop.flags.empty() ? 0.0 : loop.flags[s]) : 20.0;
  });
  SEdited out;
  static_cast<SRun&>(out) = RunLibrary<SHeavecutData>(DoHeavecut, file, [&loop](SHeavecutData& r) {
    r.m_dMinVelocity = loop.minVelocity;
    r.m_bExcludeBadScans = loop.exclude;
    r.m_bRemoveSurfaceSoak = loop.removeSoak;
    if (loop.setup) loop.setup(r);
  });
  for (double f : out.read.Column(static_cast<std::size_t>(n - 1))) out.good.push_back(f != kBad);
  return out;
}

using G = std::vector<bool>;

// A settings line in its room of 122 characters.
std::string InRoom(const std::string& text) { return text + std::string(122 - text.size(), ' '); }

TEST(Heavecut, TheTableOfPressureSeries) {
  struct SCase {
    const char* name;
    std::vector<double> pressures;
    double h;
    G good;
  };
  const SCase cases[] = {
      {"no descent after the first 12 nor before the second", {10, 11, 12, 12, 13, 14}, 0.5, {1, 1, 0, 0, 1, 1}},
      {"without a speed the first 12 is deeper than all before", {10, 11, 12, 12, 13, 14}, 0.0, {1, 1, 1, 0, 1, 1}},
      {"shallower than the deepest kept until passed", {10, 12, 11, 11.5, 12, 13, 14}, 0.0, {1, 1, 0, 0, 0, 1, 1}},
      {"down, deepest and up", {1, 2, 3, 4, 3, 2, 1}, 0.5, {1, 1, 1, 1, 1, 1, 1}},
      {"a deepest scan with a slow side", {1, 2, 3, 4, 3.8, 2, 1}, 0.5, {1, 1, 1, 0, 0, 1, 1}},
      {"a loop on the way up", {1, 2, 3, 4, 3, 2, 2.5, 1.5, 1}, 0.0, {1, 1, 1, 1, 1, 1, 0, 1, 1}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SEdited out = Edit({.pressures = c.pressures, .minVelocity = c.h});
    ASSERT_EQ(out.result, 1);
    EXPECT_EQ(out.good, c.good);
  }
}

TEST(Heavecut, ScansFlaggedBeforeAreJudgedAfreshUnlessExcluded) {
  const std::vector<double> flags = {0, kBad, 0, 0};
  EXPECT_EQ(Edit({.pressures = {1, 2, 3, 4}, .flags = flags}).good, (G{1, 1, 1, 1}));
  const SEdited out = Edit({.pressures = {1, 2, 3, 4}, .flags = flags, .exclude = 1});
  EXPECT_EQ(out.good, (G{1, 0, 1, 1}));
  EXPECT_EQ(out.read.Line("# heavecut_excl"), "# heavecut_excl_bad_scans = yes");
}

TEST(Heavecut, TheSurfaceSoakEndsAtItsShallowestScanBelowTheMinimumDepth) {
  // The soak starts at 3 (at least 2 m), its shallowest scan is 2.5 (scan 4)
  // until 25 passes the maximum depth: scans 0 to 2 are rejected.
  const SEdited out = Edit({.pressures = {0.5, 1, 3, 4, 2.5, 3, 6, 25, 30}, .minVelocity = 0.0, .removeSoak = 1});
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.good, (G{0, 0, 0, 1, 0, 0, 1, 1, 1}));
  EXPECT_EQ(out.read.Line("# heavecut_surfaceSoak"),
            InRoom("# heavecut_surfaceSoak: minDepth = 2.0, maxDepth = 20, useDeckPress = 0"));
  EXPECT_EQ(out.read.Line("# heavecut_minVelocity"), InRoom("# heavecut_minVelocity = 0.000"));
}

TEST(Heavecut, ThePercentModeFollowsTheMeanSpeedOfItsWindow) {
  // 1 dbar a scan, then 0.1: slow scans are rejected until the window's mean has slowed.
  std::vector<double> p;
  double depth = 0.0;
  for (int s = 0; s < 20; ++s) p.push_back(depth += s < 10 ? 1.0 : 0.1);
  const SEdited out = Edit({.pressures = p, .minVelocity = 0.0, .setup = [](SHeavecutData& r) {
                              r.m_MinVelocityType.SetValue(1);
                              r.m_dWindowSize = 4.0;
                              r.m_dPercent = 20.0;
                            }});
  ASSERT_EQ(out.result, 1);
  EXPECT_TRUE(out.good[5]);
  EXPECT_FALSE(out.good[10]);
  EXPECT_TRUE(out.good[17]);
  EXPECT_EQ(out.read.Line("# heavecut_percentMeanSpeed"),
            InRoom("# heavecut_percentMeanSpeed: minV = 0.000, ws = 4, percent = 20.00"));
}

// Scans wait to be judged until a deeper scan or the file's end says which
// way they went; more than fit the waiting room are judged as the way up,
// and a deeper scan after them, or a soak longer than the room, has the
// file judged again: the flags are the same whichever way.
TEST(Heavecut, LongLoopsAndSoaksAreJudgedAsShortOnes) {
  constexpr int kLong = 40000;  // more scans than wait at once
  auto count = [](const G& good, std::size_t from, std::size_t to) {
    return std::count(good.begin() + static_cast<std::ptrdiff_t>(from), good.begin() + static_cast<std::ptrdiff_t>(to), true);
  };
  std::vector<double> down;
  for (int s = 0; s <= 90; ++s) down.push_back(10.0 + s);  // 10 to 100
  {
    SCOPED_TRACE("a long way up to the end");
    std::vector<double> p = down;
    for (int s = 1; s <= kLong; ++s) p.push_back(100.0 - 0.002 * s);
    const SEdited out = Edit({.pressures = p, .minVelocity = 0.0});
    ASSERT_EQ(out.result, 1);
    ASSERT_EQ(out.good.size(), p.size());
    EXPECT_EQ(count(out.good, 0, p.size()), static_cast<long>(p.size()));
  }
  {
    SCOPED_TRACE("a long way up, then deeper than before");
    std::vector<double> p = down;
    for (int s = 1; s <= kLong; ++s) p.push_back(100.0 - 0.001 * s);  // to 60
    const std::size_t deeperFrom = p.size();
    for (int s = 1; s <= 140; ++s) p.push_back(60.0 + s);  // to 200
    const std::size_t upFrom = p.size();
    for (int s = 1; s <= 100; ++s) p.push_back(200.0 - s);
    const SEdited out = Edit({.pressures = p, .minVelocity = 0.0});
    ASSERT_EQ(out.result, 1);
    ASSERT_EQ(out.good.size(), p.size());
    EXPECT_EQ(count(out.good, 0, deeperFrom), 91);            // the way down; the long rise is shallower
    EXPECT_EQ(count(out.good, deeperFrom, upFrom), 100);      // below 100 dbar again
    EXPECT_EQ(count(out.good, upFrom, p.size()), 100);        // the way up from 200
    std::string scans = "# nvalues = " + std::to_string(p.size());
    scans.resize(40, ' ');  // the count's line keeps its room
    EXPECT_EQ(out.read.Line("# nvalues"), scans);
  }
  {
    SCOPED_TRACE("casts one after another, each deeper than the one before");  // fixed: judged from the first judged as up
    std::vector<double> p = down;  // to 100
    auto slowlyUp = [&p](double to) {
      const double from = p.back();
      for (int s = 1; s <= kLong; ++s) p.push_back(from - (from - to) * s / kLong);
    };
    auto downTo = [&p](double to) {
      for (double d = p.back() + 1.0; d <= to; d += 1.0) p.push_back(d);
    };
    slowlyUp(10.0);
    const std::size_t second = p.size();
    downTo(150.0);
    slowlyUp(10.0);
    const std::size_t third = p.size();
    downTo(200.0);
    const std::size_t up = p.size();
    for (double d = 199.0; d >= 0.0; d -= 1.0) p.push_back(d);
    for (const int percentMode : {0, 1}) {
      SCOPED_TRACE(percentMode ? "with a mean-speed threshold of 0 %" : "with a fixed threshold");
      const SEdited out = Edit({.pressures = p, .minVelocity = 0.0, .setup = [percentMode](SHeavecutData& r) {
                                  r.m_MinVelocityType.SetValue(percentMode);
                                  r.m_dWindowSize = 4.0;
                                  r.m_dPercent = 1e-9;
                                }});
      ASSERT_EQ(out.result, 1);
      ASSERT_EQ(out.good.size(), p.size());
      // With the mean speed, the threshold is above zero going down, so the
      // turn's scan fails its next step, and zero once the window holds the
      // way up only, so the first scan up, deeper than any kept, is kept
      // instead: the next cast keeps its scan at the turn's depth too.
      const long turn = percentMode ? 1 : 0;
      EXPECT_EQ(count(out.good, 0, second), 91);             // the first way down, not the long way up
      EXPECT_EQ(count(out.good, second, third), 50 + turn);  // below 100 dbar
      EXPECT_EQ(count(out.good, third, up), 50 + turn);      // below 150 dbar, to the deepest
      EXPECT_EQ(count(out.good, up, p.size()), 200);         // the last way up
    }
  }
  {
    SCOPED_TRACE("more scans without a good pressure than the waiting room");
    std::vector<double> p(kLong, kBad);
    p.insert(p.end(), down.begin(), down.end());
    for (double d = 99.0; d >= 0.0; d -= 1.0) p.push_back(d);
    const SEdited out = Edit({.pressures = p, .minVelocity = 0.0});
    ASSERT_EQ(out.result, 1);
    ASSERT_EQ(out.good.size(), p.size());
    EXPECT_EQ(count(out.good, 0, kLong), 0);
    EXPECT_EQ(count(out.good, kLong, kLong + down.size()), 90);  // not the first: the scan before it is bad
    EXPECT_EQ(count(out.good, kLong + down.size(), p.size()), 100);
  }
  {
    SCOPED_TRACE("a soak longer than the waiting room");
    std::vector<double> p = {0.5, 1.0};
    for (int s = 0; s < kLong; ++s) p.push_back(s % 2 == 0 ? 3.0 : 4.0);
    const std::size_t soakEnd = p.size();
    for (double d : {2.5, 3.0, 6.0, 25.0, 30.0}) p.push_back(d);
    for (int s = 1; s <= 29; ++s) p.push_back(30.0 - s);
    const SEdited out = Edit({.pressures = p, .minVelocity = 0.0, .removeSoak = 1});
    ASSERT_EQ(out.result, 1);
    ASSERT_EQ(out.good.size(), p.size());
    // Scans before the soak's shallowest are rejected but the one before it (4 dbar).
    EXPECT_EQ(count(out.good, 0, soakEnd), 1);
    EXPECT_TRUE(out.good[soakEnd - 1]);
    EXPECT_EQ(count(out.good, soakEnd, soakEnd + 5), 3);  // 6, 25 and 30
    EXPECT_EQ(count(out.good, soakEnd + 5, p.size()), 29);
  }
}

TEST(Heavecut, InputsAndSettingsRefused) {
  const std::string input = (SandboxDir() / "cast.cnv").string();
  struct SCase {
    const char* name;
    SLoop loop;
    std::string error;
  };
  const auto percent = [](double window) {
    return [window](SHeavecutData& r) {
      r.m_MinVelocityType.SetValue(1);
      r.m_dWindowSize = window;
    };
  };
  const SCase cases[] = {
      {"no pressure", {.pressures = {1, 2}, .names = {Name(70, 49), Name(81, 6), Name(20)}}, "Error, pressure is not included in the input file"},
      {"no flag", {.pressures = {1, 2}, .names = {Name(67, 3), Name(81, 6), Name(72)}}, "Error, flag column is not included in the input file"},
      {"no valid pressure", {.pressures = {kBad, kBad}}, "Error, no valid pressure in " + input},
      {"a window under one scan", {.pressures = {1, 2}, .setup = percent(0.5)},
       "Error, the mean speed window of 0.5 seconds must hold from 1 to 8000 scans in " + input},
      {"a window over the ring", {.pressures = {1, 2}, .setup = percent(8001)},
       "Error, the mean speed window of 8001 seconds must hold from 1 to 8000 scans in " + input},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SEdited out = Edit(c.loop);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.errors, std::vector<std::string>{c.error});
  }
}

TEST(Heavecut, AStopInTheFirstPassReturnsAsAStopAndLeavesTheInput) {
  std::vector<double> p(1200);
  for (std::size_t s = 0; s < p.size(); ++s) p[s] = static_cast<double>(s);
  FixedLocalTime time;
  SCnvFile file;
  file.names = {Name(67, 3), Name(20)};
  file.scans = MakeScans(1200, 2, [](int s, int c) { return c == 0 ? s : 0.0; });
  const std::string input = file.Write("cast.cnv");
  const std::string before = tw::testing::ReadFile(input);
  SDriver<SHeavecutData> driver(input, input);
  driver.StopAtProgress(1);
  EXPECT_EQ(DoHeavecut(&driver.record), 1);
  EXPECT_EQ(tw::testing::ReadFile(input), before);
}

}  // namespace
