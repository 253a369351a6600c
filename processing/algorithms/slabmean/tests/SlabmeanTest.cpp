// Bin average: every bin type by cast direction on small synthetic profiles
// whose bins were worked out by hand (each bin's value, its temperature and
// its scan count), gaps, the surface bin, centred bins, bad values and bad
// scans, the header, and the inputs refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"

using namespace cnvtest;

namespace {

// Columns: pressure, temperature, depth, flag. The bin variable of a case
// takes the profile's values, the other level column those plus 100, and
// the temperature is 10 plus the profile, so that a bin's temperature,
// averaged or interpolated, is 10 plus its bin value.
struct SProfile {
  std::vector<double> levels;
  std::vector<double> flags{};  // 0 when empty
};

struct SBinRow {
  double level;
  double temperature;  // kBad: no good temperature in the bin
  double scans;
};

struct SCase {
  const char* name;
  int binType;
  int cast;
  double binSize;
  SProfile profile;
  std::vector<SBinRow> bins;
  std::function<void(SSlabmeanData&)> setup{};
};

SCnvFile ProfileFile(const SProfile& profile, bool depthBins) {
  SCnvFile file;
  file.names = {Name(95, 3), Name(81, 6), Name(17, 31), Name(20)};
  const int count = static_cast<int>(profile.levels.size());
  file.scans = MakeScans(count, 4, [&](int s, int c) {
    const double level = profile.levels[static_cast<std::size_t>(s)];
    switch (c) {
      case 0: return depthBins ? level + 100.0 : level;
      case 1: return 10.0 + level;
      case 2: return depthBins ? level : level + 100.0;
      default: return profile.flags.empty() ? 0.0 : profile.flags[static_cast<std::size_t>(s)];
    }
  });
  return file;
}

SRun Average(const SCnvFile& file, int binType, int cast, double binSize,
             const std::function<void(SSlabmeanData&)>& more = {}, bool inPlace = false, int stopAt = 0) {
  return RunLibrary<SSlabmeanData>(DoSlabmean, file, [&](SSlabmeanData& r) {
    r.m_nBinType = binType;
    r.m_dBinSize = binSize;
    r.m_CastToProcess.SetValue(cast);
    r.m_bIncludeScansPerBin = 1;
    if (more) more(r);
  }, inPlace, stopAt);
}

// Down to 4.0 dbar (scan 8) and back up.
const SProfile kDownAndUp{{0.3, 0.8, 1.2, 1.7, 2.2, 2.6, 3.1, 3.6, 4.0, 3.4, 2.9, 2.4, 1.9, 1.3, 0.8, 0.4}};
// Two bins missing between 1.5 and 3.5.
const SProfile kGap{{0.8, 1.2, 1.4, 4.1, 4.3, 5.2, 5.4}};
const SProfile kFromSurface{{0.1, 0.3, 0.8, 1.2, 1.7, 2.2}};
// Scans 0 to 15; the flags of scans 2 and 3 are bad.
SProfile Counting() {
  SProfile p;
  for (int s = 0; s < 16; ++s) {
    p.levels.push_back(s < 8 ? s : 15 - s);
    p.flags.push_back(s == 2 || s == 3 ? kBad : 0.0);
  }
  return p;
}

TEST(Slabmean, BinTypesByCastDirection) {
  constexpr double B = kBad;
  const std::vector<SBinRow> bothRaw = {{1.0, 11.0, 2}, {1.95, 11.95, 2}, {2.85, 12.85, 2}, {3.8, 13.8, 2},
                                         {3.15, 13.15, 2}, {2.15, 12.15, 2}, {1.05, 11.05, 2}};
  const std::vector<SBinRow> bothCentred = {{1, 11, 2}, {2, 12, 2}, {3, 13, 2}, {4, 14, 2},
                                             {3, 13, 2}, {2, 12, 2}, {1, 11, 2}};
  const std::vector<SBinRow> downRaw = {{1.0, 11.0, 2}, {1.95, 11.95, 2}, {2.85, 12.85, 2}, {3.8, 13.8, 2}};
  const std::vector<SBinRow> upRaw = {{2.15, 12.15, 2}, {1.05, 11.05, 2}};
  const std::vector<SCase> cases = {
      {"pressure, both casts", 0, 0, 1.0, kDownAndUp, bothCentred},
      {"pressure raw, both casts", 1, 0, 1.0, kDownAndUp, bothRaw},
      {"depth, both casts", 2, 0, 1.0, kDownAndUp, bothCentred},
      {"depth raw, both casts", 6, 0, 1.0, kDownAndUp, bothRaw},
      // The scan after the deepest closes the last bin and ends the data.
      {"pressure raw, downcast", 1, 1, 1.0, kDownAndUp, downRaw},
      {"pressure, downcast", 0, 1, 1.0, kDownAndUp, {{1, 11, 2}, {2, 12, 2}, {3, 13, 2}, {4, 14, 2}}},
      {"depth raw, downcast", 6, 1, 1.0, kDownAndUp, downRaw},
      // The bin of the first scan after the deepest (3.4) is not used.
      {"pressure raw, upcast", 1, 2, 1.0, kDownAndUp, upRaw},
      {"depth raw, upcast", 6, 2, 1.0, kDownAndUp, upRaw},
      {"pressure, upcast", 0, 2, 1.0, kDownAndUp, {{2, 12, 2}, {1, 11, 2}}},
      // Scan bins hold five good scans however many bad ones lie between.
      {"scans of 5", 3, 0, 5.0, Counting(), {{3.2, 13.2, 5}, {5.8, 15.8, 5}, {1.5, 11.5, 4}}},
      {"scans of 5, downcast", 3, 1, 5.0, Counting(), {{3.2, 13.2, 5}, {7.0, 17.0, 2}}},
      // Time bins of 2 s at 0.5 s count the bad scans toward their length.
      {"seconds of 2", 4, 0, 2.0, Counting(), {{0.5, 10.5, 2}, {5.5, 15.5, 4}, {5.5, 15.5, 4}, {1.5, 11.5, 4}}},
      {"hours of 1/1800", 5, 0, 1.0 / 1800.0, Counting(), {{0.5, 10.5, 2}, {5.5, 15.5, 4}, {5.5, 15.5, 4}, {1.5, 11.5, 4}}},
      {"seconds of 2, downcast", 4, 1, 2.0, Counting(), {{0.5, 10.5, 2}, {5.5, 15.5, 4}, {7.0, 17.0, 1}}},
      // A gap of two bins: lines of bad values at their centres when
      // interpolating, none without.
      {"gap, pressure", 0, 0, 1.0, kGap, {{1, 11.1333, 3}, {2, B, 0}, {3, B, 0}, {4, 14.2, 2}, {5, 15.0, 2}}},
      {"gap, pressure raw", 1, 0, 1.0, kGap, {{1.1333, 11.1333, 3}, {4.2, 14.2, 2}, {5.3, 15.3, 2}}},
      // The surface bin (0, 0.5] written at its value 0, extrapolated from the first bin.
      {"surface, pressure", 0, 0, 1.0, kFromSurface, {{0.0, 10.0, 2}, {1, 11, 2}, {2, 12, 2}},
       [](SSlabmeanData& r) {
         r.m_bIncludeSurfaceBin = 1;
         r.m_dSurfaceBinMin = -1.0;
         r.m_dSurfaceBinMax = 0.5;
         r.m_dSurfaceBinValue = -2.0;
       }},
      {"surface, pressure raw", 1, 0, 1.0, kFromSurface, {{0.2, 10.2, 2}, {1.0, 11.0, 2}, {1.95, 11.95, 2}},
       [](SSlabmeanData& r) {
         r.m_bIncludeSurfaceBin = 1;
         r.m_dSurfaceBinMax = 3.0;  // held to the first bin's lower edge
       }},
      {"centred on 0.5, bins of 2", 0, 0, 2.0, {{0.3, 1.2, 2.0, 3.1, 4.4, 5.0}},
       {{0.5, 10.5, 2}, {2.5, 12.5, 2}, {4.5, 14.5, 2}},
       [](SSlabmeanData& r) { r.m_strExtraParameters = "slabmean:center 0.5"; }},
      {"centred on 0.5, raw", 1, 0, 2.0, {{0.3, 1.2, 2.0, 3.1, 4.4, 5.0}},
       {{0.75, 10.75, 2}, {2.55, 12.55, 2}, {4.7, 14.7, 2}},
       [](SSlabmeanData& r) { r.m_strExtraParameters = "slabmean:center 0.5"; }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool depth = c.binType == 2 || c.binType == 6;
    const SRun run = Average(ProfileFile(c.profile, depth), c.binType, c.cast, c.binSize, c.setup);
    ASSERT_EQ(run.result, 1) << (run.errors.empty() ? "" : run.errors.back());
    ASSERT_EQ(run.read.scans.size(), c.bins.size());
    const std::size_t level = depth ? 2 : 0;
    for (std::size_t b = 0; b < c.bins.size(); ++b) {
      SCOPED_TRACE(b);
      const auto& row = run.read.scans[b];
      ASSERT_EQ(row.size(), 5u);
      // Scan and time bins average the level too.
      EXPECT_NEAR(row[level], c.bins[b].level, 5e-4);
      if (c.bins[b].temperature == kBad)
        EXPECT_EQ(row[1], kBad);
      else
        EXPECT_NEAR(row[1], c.bins[b].temperature, 5e-5);
      EXPECT_EQ(row[3], c.bins[b].scans) << "nbin";
      EXPECT_EQ(row[4], c.bins[b].scans == 0 ? kBad : 0.0) << "flag: a bin without scans is all bad";
    }
  }
}

TEST(Slabmean, HeaderLinesAndCounts) {
  const SRun run = Average(ProfileFile(kDownAndUp, false), 0, 0, 1.0, [](SSlabmeanData& r) {
    r.m_nScansToSkip = 0;
    r.m_bIncludeSurfaceBin = 0;
    r.m_dSurfaceBinMin = -1.0;
  });
  ASSERT_EQ(run.result, 1);
  const auto& h = run.read.header;
  EXPECT_EQ(run.read.Line("# nquan"), "# nquan = 5");
  EXPECT_EQ(run.read.Line("# nvalues"), "# nvalues = 7" + std::string(27, ' '));
  EXPECT_EQ(run.read.Line("# name 3"), "# name 3 = nbin: number of scans per bin");
  EXPECT_EQ(run.read.Line("# name 4"), "# name 4 = flag: flag");
  EXPECT_EQ(run.read.Line("# name 1"), "# name 1 = " + Name(81, 6) + ": column 1") << "other name lines as they were";
  EXPECT_EQ(run.read.Line("# span 3"), "# span 3 =          2,          2" + std::string(7, ' '));
  EXPECT_EQ(run.read.Line("# interval"), "# interval = decibars: 1" + std::string(16, ' '));
  const int date = run.read.IndexOf("# slabmean_date = Mar 06 2026 09:05:03, 7.23.1");
  ASSERT_GT(date, run.read.IndexOf("# bad_flag"));
  const std::vector<std::string> lines = {
      "# slabmean_in = " + (tw::testing::SandboxDir() / "cast.cnv").string(),
      "# slabmean_bintype = decibars",
      "# slabmean_binsize = 1",
      "# slabmean_excl_bad_scans = yes",
      "# slabmean_skipover = 0",
      "# slabmean_surface_bin = no, min = -1.000, max = 0.000, value = 0.000",
      "# file_type = ascii",
      "*END*"};
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(h[static_cast<std::size_t>(date) + 1 + i], lines[i]);
}

TEST(Slabmean, BadValuesAndBadScans) {
  // A bad temperature is left out of its bin's mean; a bad flag leaves the
  // whole scan out, unless bad scans are kept, when the flag counts as 0.
  SCnvFile file = ProfileFile({{0.8, 1.0, 1.2, 1.4, 1.6}}, false);
  file.scans[1][1] = kBad;
  file.scans[2][3] = kBad;
  SRun run = Average(file, 1, 0, 1.0);
  ASSERT_EQ(run.read.scans.size(), 2u);
  EXPECT_NEAR(run.read.scans[0][1], (10.8 + 11.4) / 2.0, 5e-5) << "only the good temperatures";
  EXPECT_NEAR(run.read.scans[0][0], (0.8 + 1.0 + 1.4) / 3.0, 5e-4);
  EXPECT_EQ(run.read.scans[0][3], 3.0);
  run = Average(file, 1, 0, 1.0, [](SSlabmeanData& r) { r.m_bExcludeBadScans = 0; });
  ASSERT_EQ(run.read.scans.size(), 2u);
  EXPECT_NEAR(run.read.scans[0][1], (10.8 + 11.2 + 11.4) / 3.0, 5e-5);
  EXPECT_EQ(run.read.scans[0][3], 4.0);
  EXPECT_EQ(run.read.scans[0][4], 0.0);
  EXPECT_EQ(run.read.Line("# slabmean_excl_bad_scans"), "# slabmean_excl_bad_scans = no");
  // A column with no good value in a bin is bad there, and its span stays 0.
  for (auto& scan : file.scans) scan[1] = kBad;
  run = Average(file, 1, 0, 1.0);
  EXPECT_EQ(run.read.scans[0][1], kBad);
  EXPECT_EQ(run.read.Line("# span 1"), "# span 1 =     0.0000,     0.0000" + std::string(7, ' '));
}

TEST(Slabmean, SkippedScansAndWithoutTheScanCount) {
  // The skipped scans are read as scans, whatever the widths of their fields.
  SCnvFile file = ProfileFile(kDownAndUp, false);
  const SRun run = Average(file, 1, 0, 1.0, [](SSlabmeanData& r) {
    r.m_nScansToSkip = 3;
    r.m_bIncludeScansPerBin = 0;
  });
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.read.Line("# nquan"), "# nquan = 4");
  EXPECT_EQ(run.read.Line("# name 3"), "# name 3 = flag: flag");
  EXPECT_EQ(run.read.Line("# slabmean_skipover"), "# slabmean_skipover = 3");
  ASSERT_EQ(run.read.scans.size(), 6u);
  EXPECT_NEAR(run.read.scans[0][0], 1.95, 5e-4) << "1.7, 2.2: the first bin of the scans read";
  EXPECT_EQ(run.read.scans[0].size(), 4u);

  // Scans of another writer, fields wider than 11 characters: three scans are still three scans.
  const std::string bytes = file.Bytes();
  std::string wide = bytes.substr(0, bytes.find("*END*\r\n") + 7);
  for (const auto& scan : file.scans) {
    char row[128];
    std::snprintf(row, sizeof row, "%14.6f%14.6f%14.6f%14.6f\r\n", scan[0], scan[1], scan[2], scan[3]);
    wide += row;
  }
  const std::string input = (tw::testing::SandboxDir() / "wide.cnv").string();
  tw::testing::WriteFile(input, wide);
  SDriver<SSlabmeanData> driver(input, (tw::testing::SandboxDir() / "wide_out.cnv").string());
  driver.record.m_nBinType = 1;
  driver.record.m_nScansToSkip = 3;
  ASSERT_EQ(DoSlabmean(&driver.record), 1);
  const SCnvRead widened = ReadCnv(driver.record.m_strOutputPath);
  ASSERT_EQ(widened.scans.size(), 6u);
  EXPECT_NEAR(widened.scans[0][0], 1.95, 5e-4);
}

TEST(Slabmean, RefusedInputs) {
  struct SRefusal {
    const char* name;
    std::function<void(SCnvFile&)> change;
    std::string message;
  } refusals[] = {
      {"interval in decibars", [](SCnvFile& f) { f.intervalUnit = "decibars"; },
       "Error, sample interval must be seconds.  Interval is decibars"},
      {"no flag", [](SCnvFile& f) {
         f.names.pop_back();
         for (auto& s : f.scans) s.pop_back();
       }, "Error, flag column is not included in the input file"},
      {"no data", [](SCnvFile& f) { f.headerCount = 0; },
       "Error, no data in " + (tw::testing::SandboxDir() / "cast.cnv").string()},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    SCnvFile file = ProfileFile(kDownAndUp, false);
    r.change(file);
    const SRun run = Average(file, 0, 0, 1.0);
    EXPECT_EQ(run.result, 0);
    ASSERT_FALSE(run.errors.empty());
    EXPECT_EQ(run.errors.back(), r.message);
  }
}

TEST(Slabmean, InPlaceReplacesTheInputOnlyWhenComplete) {
  const SCnvFile file = ProfileFile(kDownAndUp, false);
  SRun run = Average(file, 1, 0, 1.0, {}, true);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.input.scans.size(), 7u) << "the input is the averaged file";
  // A stop while binning keeps the input as it was.
  SCnvFile longer = file;
  longer.scans = MakeScans(3000, 4, [](int s, int c) {
    const double p = s * 0.01;
    return c == 0 ? p : c == 1 ? 10 + p : c == 2 ? p + 100 : 0.0;
  });
  const std::string before = longer.Bytes();
  // The search for the deepest scan reports every 500 scans: six messages.
  run = Average(longer, 1, 0, 1.0, {}, true, 8);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(tw::testing::ReadFile(tw::testing::SandboxDir() / "cast.cnv"), before);
  // A stop during the search fails the file, which stays as it was.
  run = Average(longer, 1, 0, 1.0, {}, true, 3);
  EXPECT_EQ(run.result, 0);
  EXPECT_TRUE(run.errors.empty());
  EXPECT_EQ(tw::testing::ReadFile(tw::testing::SandboxDir() / "cast.cnv"), before);
}

}  // namespace

TEST(Slabmean, BinValuesNoInstrumentReportsAreBad) {
  // A value far out of any cast's range, at the first usable scan or in mid
  // cast, bins as the bad flag would: no walk to it, nothing else changed.
  const double hostile[] = {1e20, -1e20, HUGE_VAL, -HUGE_VAL, std::nan(""), 100000.5};
  for (const int binType : {0, 1}) {
    for (const std::size_t at : {std::size_t{0}, std::size_t{5}}) {
      SCnvFile bad = ProfileFile(kDownAndUp, false);
      bad.scans[at][0] = kBad;
      const SRun expected = Average(bad, binType, 0, 1.0);
      ASSERT_EQ(expected.result, 1);
      for (const double value : hostile) {
        SCOPED_TRACE(std::to_string(binType) + " at " + std::to_string(at) + ": " + std::to_string(value));
        SCnvFile file = ProfileFile(kDownAndUp, false);
        file.scans[at][0] = value;
        const SRun run = Average(file, binType, 0, 1.0);
        EXPECT_EQ(run.result, 1);
        EXPECT_EQ(run.read.scans, expected.read.scans);
      }
    }
  }
}

TEST(Slabmean, AFileThatCannotBeBinnedStopsAtItsScan) {
  // Bins of a ten-millionth of a decibar: the first scan, 0.3 dbar, is three million bins deep.
  const SRun run = Average(ProfileFile(kDownAndUp, false), 1, 0, 1e-7);
  EXPECT_EQ(run.result, 0);
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_EQ(run.errors[0], "Error, scan 1 cannot be binned: its bin value 0.3 is more than 1000000 bins from the bin "
                           "before it, in " + (tw::testing::SandboxDir() / "cast.cnv").string());
}

TEST(Slabmean, UpcastOnlyNeedsTheLevelsOfTheCast) {
  // Scan and time bins tell the upcast by the turning point of the pressure.
  SCnvFile file = ProfileFile(kDownAndUp, false);
  file.names = {Name(81, 6), Name(20)};
  for (auto& scan : file.scans) scan = {scan[1], scan[3]};
  for (const int binType : {3, 4}) {
    const SRun run = Average(file, binType, 2, 2.0);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.errors, std::vector<std::string>{"Error, pressure is not included in the input file"});
  }
}
