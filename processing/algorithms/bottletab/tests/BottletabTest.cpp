// Bottle summary: a simulated cast with a fire log converted to its bottle
// scan file and summarized (checked by hand once, then golden), the
// overlapping bottles of a scan range longer than the time between two
// firings, bad values, positions and times without a bottle log, serial
// numbers, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/FireLog.h"
#include "platform/instruments/SimulatedCast.h"
#include "processing/algorithms/bottletab/BottletabData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/unitize/tests/UnitizeDriver.h"

using namespace cnvtest;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

struct SSummary {
  int result = 0;
  std::string text;
  std::vector<std::string> lines;  // after the header's "*END*"-less copy: the table
  std::vector<std::string> errors;
};

// Runs the summary of `ros` into "out.btl", selecting the averageable
// columns whose flags are given.
SSummary Summarize(const std::string& ros, const std::string& cfg, const std::vector<int>& selected,
                   const std::function<void(SBottletabData&)>& more = {}) {
  SDriver<SBottletabData> driver(ros, "out.btl");
  driver.record.m_strConfigurationPath = cfg;
  driver.record.m_SelectArray = selected;
  if (more) more(driver.record);
  tw::os::ClearShownMessageBoxes();
  SSummary s;
  s.result = DoBottletab(&driver.record);
  s.text = ReadFile("out.btl");
  s.errors = Errors();
  std::size_t at = s.text.find("    Bottle");
  std::string table = at == std::string::npos ? "" : s.text.substr(at);
  for (std::size_t end; (end = table.find("\r\n")) != std::string::npos; table.erase(0, end + 2))
    s.lines.push_back(table.substr(0, end));
  return s;
}

std::string Configuration() {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  WriteConFile(cfg.get(), "deck.xmlcon");
  return "deck.xmlcon";
}

// A column title of the summary: the short name with a capital, in 11 characters.
std::string Title(int calcID, int unitID) {
  std::string name = Name(calcID, unitID);
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return std::string(11 - std::min<std::size_t>(11, name.size()), ' ') + name;
}

// Compares with the file checked by hand, or writes it anew with TW_UPDATE_GOLDEN=1.
void ExpectGolden(const std::string& text, const std::string& name) {
  const std::string path = std::string(TW_TEST_SOURCE_DIR) + "/golden/" + name;
  if (std::getenv("TW_UPDATE_GOLDEN") != nullptr) {
    WriteFile(path, text);
    return;
  }
  EXPECT_EQ(text, ReadFile(path)) << name;
}

TEST(Bottletab, SimulatedCastWithAFireLog) {
  cnvtest::FixedLocalTime time;
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_264PLUS));
  cfg->SetSetting("ScansToAvg", 6);
  tw::instruments::FillTypicalCalibration(*cfg);
  WriteConFile(cfg.get(), "ship.xmlcon");
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 12.0;
  plan.soakDepth = 2.0;
  plan.soakSeconds = 4.0;
  plan.pumpDelaySeconds = 0.0;
  plan.bottleDepths = {10.0, 4.0};
  plan.stopSeconds = 4.0;
  tw::instruments::CSimulatedCast cast(*cfg, plan);
  std::string error;
  ASSERT_TRUE(cast.WriteFiles("ship", tw::instruments::ERawFormat::kHex, &error)) << error;
  WriteFile("ship.afm", tw::instruments::FireLogText(cast, 1, true));
  UnitizeDriver conversion("ship.hex", "ship.xmlcon", "", "ship.ros");
  conversion.Add(65, 3);
  conversion.Add(81, 6);
  conversion.Add(12, 58);
  conversion.Add(72);
  conversion.record->m_nStartTimeOption = 0;
  conversion.record->m_ScanRangeSource.SetValue(0);
  conversion.record->m_dScanRangeOffset = 0.25;
  conversion.record->m_dScanRangeDuration = 2.0;
  ASSERT_EQ(conversion.Run(), 1);

  const SSummary s = Summarize("ship.ros", "ship.xmlcon", {1, 1, 1, 0}, [](SBottletabData& r) {
    r.m_bOutputMinMax = 1;
    r.m_DerivedArray.Add(cnvtest::NewCalc(70, 49));
    r.m_DerivedArray.Add(cnvtest::NewCalc(15, 53));
    r.m_DerivedArray.Add(cnvtest::NewCalc(62, 6));
    r.m_DerivedArray.Add(cnvtest::NewCalc(74, 33));
  });
  ASSERT_EQ(s.result, 1) << (s.errors.empty() ? "" : s.errors.back());
  ExpectGolden(s.text, "ship.btl");
  // Two bottles of four lines each below the two title lines.
  ASSERT_EQ(s.lines.size(), 10u);
  EXPECT_EQ(s.lines[0].substr(0, 22), "    Bottle        Date");
  EXPECT_NE(s.lines[2].find(" (avg)"), std::string::npos);
  EXPECT_NE(s.lines[3].find(" (sdev)"), std::string::npos);
  EXPECT_NE(s.text.find("# vialtab_in = ship.ros ship.xmlcon ship.bl\r\n"), std::string::npos);
  EXPECT_EQ(s.text.find("# bad_flag"), std::string::npos);
}

// A bottle scan file of 10 scans of bottle 1 and 24 of bottle 2, fired 10
// scans after the first, with a range of 24 scans per bottle.
SCnvFile Overlapping(int scansPerBottle) {
  SCnvFile file;
  file.names = {Name(95, 3), Name(81, 6), Name(12, 58), Name(72), Name(8), Name(20)};
  for (int scan = 100; scan < 134; ++scan)
    file.scans.push_back({scan * 0.1, 10.0, 4.0, static_cast<double>(scan), scan < 110 ? 1.0 : 2.0, 0.0});
  if (scansPerBottle > 0)
    file.earlierModuleLines = {"# unitize_scans_per_bottle = " + std::to_string(scansPerBottle)};
  return file;
}

TEST(Bottletab, OverlappingBottlesAndTheirTimes) {
  cnvtest::FixedLocalTime time;
  const std::string cfg = Configuration();
  // Bottle 1 takes its 10 scans and the first 14 of bottle 2; bottle 2 starts again at its own first.
  Overlapping(24).Write("cast.ros");
  SSummary s = Summarize("cast.ros", cfg, {0, 0, 0, 1});
  ASSERT_EQ(s.result, 1);
  ASSERT_EQ(s.lines.size(), 6u);
  EXPECT_EQ(s.lines[0], "    Bottle        Date" + Title(72, -1));
  EXPECT_EQ(s.lines[1], "  Position        Time           ");
  // Without a bottle log: positions in order, the time of the last scan from the start time (0.5 s a scan).
  EXPECT_EQ(s.lines[2], "      1    Mar 05 2026        112 (avg)");
  EXPECT_EQ(s.lines[3], "              14:08:10          7 (sdev)");
  EXPECT_EQ(s.lines[4], "      2    Mar 05 2026        122 (avg)");
  EXPECT_EQ(s.lines[5], "              14:08:15          7 (sdev)");
  // Without a scan count per bottle each bottle is exactly its own scans.
  Overlapping(0).Write("cast.ros");
  s = Summarize("cast.ros", cfg, {0, 0, 0, 1});
  ASSERT_EQ(s.lines.size(), 6u);
  EXPECT_EQ(s.lines[2], "      1    Mar 05 2026        104 (avg)");
  EXPECT_EQ(s.lines[4], "      2    Mar 05 2026        122 (avg)");
  // With the bottle log, its records give position, date and time.
  WriteFile("cast.bl", "cast.bl\r\n1, 5, Mar 05 2026 14:07:20, 100, 123\r\nRESET Mar 05 2026 14:07:21\r\n"
                       "2, 7, Mar 05 2026 14:07:25, 110, 133\r\n");
  s = Summarize("cast.ros", cfg, {0, 0, 0, 1});
  ASSERT_EQ(s.lines.size(), 6u);
  EXPECT_EQ(s.lines[2], "      5    Mar 05 2026        104 (avg)");
  EXPECT_EQ(s.lines[3], "              14:07:20          3 (sdev)");
  EXPECT_EQ(s.lines[4], "      7    Mar 05 2026        122 (avg)");
  EXPECT_NE(s.text.find("# vialtab_in = cast.ros deck.xmlcon cast.bl\r\n"), std::string::npos);
}

TEST(Bottletab, BadValuesSerialNumbersAndMinMax) {
  cnvtest::FixedLocalTime time;
  const std::string cfg = Configuration();
  SCnvFile file = Overlapping(0);
  // Bottle 1's temperatures are all bad; one of bottle 2's is.
  for (auto& scan : file.scans)
    if (scan[4] == 1.0) scan[1] = kBad;
  file.scans[20][1] = kBad;
  file.scans[21][1] = 12.0;
  file.Write("cast.ros");
  WriteFile("cast.SN", " 1, 5501\r\n 40, 9999\r\n 2, 5502\r\n");
  const SSummary s = Summarize("cast.ros", cfg, {0, 1, 0, 0}, [](SBottletabData& r) {
    r.m_bOutputMinMax = 1;
    r.m_DerivedArray.Add(cnvtest::NewCalc(70, 49));
  });
  ASSERT_EQ(s.result, 1);
  ASSERT_EQ(s.lines.size(), 10u);
  EXPECT_EQ(s.lines[0], "    Bottle     Bottle        Date" + Title(70, 49) + Title(81, 6));
  EXPECT_EQ(s.lines[1], "  Position       S/N         Time                      ");
  EXPECT_EQ(s.lines[2], "      1          5501 Mar 05 2026 -9.990e-29 -9.990e-29 (avg)");
  EXPECT_EQ(s.lines[3], "                         14:08:03            -9.990e-29 (sdev)");
  EXPECT_EQ(s.lines[4], std::string(44, ' ') + " -9.990e-29 (min)");
  EXPECT_EQ(s.lines[5], std::string(44, ' ') + " -9.990e-29 (max)");
  // 23 good temperatures: 22 of 10 and one of 12.
  EXPECT_EQ(s.lines[6].substr(0, 33), "      2          5502 Mar 05 2026");
  EXPECT_EQ(s.lines[6].substr(44), "    10.0870 (avg)");
  EXPECT_EQ(s.lines[8], std::string(44, ' ') + "    10.0000 (min)");
  EXPECT_EQ(s.lines[9], std::string(44, ' ') + "    12.0000 (max)");
}

TEST(Bottletab, PressureInPsiIsAveragedInDecibars) {
  cnvtest::FixedLocalTime time;
  const std::string cfg = Configuration();
  SCnvFile file = Overlapping(0);
  file.names[0] = Name(95, 48);
  for (auto& scan : file.scans) scan[0] = 1000.0 * 1.450377;
  file.Write("cast.ros");
  const SSummary s = Summarize("cast.ros", cfg, {1, 0, 0, 0}, [](SBottletabData& r) { r.m_DerivedArray.Add(cnvtest::NewCalc(15, 11)); });
  ASSERT_EQ(s.lines.size(), 6u);
  // The density at 1000 dbar, and the pressure column's own mean in psi.
  char expected[64];
  GetFormatStr(15, 11, Density(Salinity(4.0, 10.0 * 1.00024, 1000.0), 10.0 * 1.00024, 1000.0) + 1000.0, expected, 64);
  EXPECT_EQ(s.lines[2].substr(22, 11), expected);
  EXPECT_EQ(s.lines[2].substr(33, 11), "   1450.377");
}

TEST(Bottletab, OxygenSlopeOfEachBottle) {
  cnvtest::FixedLocalTime time;
  const std::string cfg = Configuration();
  SCnvFile file = Overlapping(0);
  file.names.insert(file.names.begin() + 3, Name(57, 63));
  // The oxygen voltage rises by 0.01 V/s in bottle 1 and 0.02 V/s in bottle 2 (0.5 s a scan).
  for (std::size_t i = 0; i < file.scans.size(); ++i) {
    const double seconds = 0.5 * static_cast<double>(i < 10 ? i : i - 10);
    file.scans[i].insert(file.scans[i].begin() + 3, 2.0 + (i < 10 ? 0.01 : 0.02) * seconds);
  }
  file.Write("cast.ros");
  const SSummary s = Summarize("cast.ros", cfg, {0, 0, 0, 0, 0}, [](SBottletabData& r) { r.m_DerivedArray.Add(NewCalc(55, 68)); });
  ASSERT_EQ(s.result, 1);
  ASSERT_EQ(s.lines.size(), 6u);
  EXPECT_EQ(s.lines[2].substr(22), "     0.0100 (avg)");
  EXPECT_EQ(s.lines[4].substr(22), "     0.0200 (avg)");
}

TEST(Bottletab, AScanOfAnImpossibleBottleIsSkippedAndTheRefusals) {
  cnvtest::FixedLocalTime time;
  const std::string cfg = Configuration();
  // Each impossible number in bottle 1 and in bottle 2 costs its scan only:
  // the summary is that of the file without those scans, whether the bottles overlap or not.
  const double impossible[] = {1e20, -1e20, HUGE_VAL, -HUGE_VAL, std::nan(""), 0.0, 37.0, -1.0, kBad};
  for (const int scansPerBottle : {0, 24}) {
    SCnvFile without = Overlapping(scansPerBottle);
    without.scans.erase(without.scans.begin() + 20);
    without.scans.erase(without.scans.begin() + 5);
    without.Write("cast.ros");
    const SSummary expected = Summarize("cast.ros", cfg, {0, 0, 0, 1});
    ASSERT_EQ(expected.lines.size(), 6u);
    for (const double value : impossible) {
      SCOPED_TRACE(std::to_string(scansPerBottle) + ": " + std::to_string(value));
      SCnvFile file = Overlapping(scansPerBottle);
      file.scans[5][4] = value;
      file.scans[20][4] = value;
      file.Write("cast.ros");
      const SSummary s = Summarize("cast.ros", cfg, {0, 0, 0, 1});
      EXPECT_EQ(s.result, 1);
      EXPECT_EQ(s.lines, expected.lines);
      EXPECT_EQ(s.errors, std::vector<std::string>{"Warning, 2 scans with an invalid bottle number were skipped in cast.ros"});
    }
  }

  // A line that holds no scan fails the summary with its number; a copy cut
  // off in its last line is summarised up to there.
  {
    std::string bytes = Overlapping(0).Bytes();
    std::size_t begin = bytes.find("*END*\r\n") + 7;
    for (int scan = 0; scan < 15; ++scan) begin = bytes.find('\n', begin) + 1;
    const long line = 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(begin), '\n'));
    WriteFile("cast.ros", std::string(bytes).insert(begin + 11, " 7"));
    std::filesystem::remove("out.btl");
    SSummary s = Summarize("cast.ros", cfg, {0, 0, 0, 1});
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.errors, std::vector<std::string>{"Error, no scan in line " + std::to_string(line) + " of cast.ros"});
    EXPECT_FALSE(std::filesystem::exists("out.btl"));
    WriteFile("cast.ros", bytes.substr(0, bytes.size() - 20));
    s = Summarize("cast.ros", cfg, {0, 0, 0, 1});
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.lines.size(), 6u);
  }

  SCnvFile noPressure = Overlapping(0);
  noPressure.names[0] = Name(84, 52);
  noPressure.Write("cast.ros");
  SSummary s = Summarize("cast.ros", cfg, {0, 0, 0, 1});
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.errors.back(), "Error, pressure is not included in cast.ros");

  Overlapping(0).Write("cast.ros");
  std::filesystem::remove("out.btl");
  s = Summarize("cast.ros", cfg, std::vector<int>(4, 1), [](SBottletabData& r) {
    for (int i = 0; i < 57; ++i) r.m_DerivedArray.Add(cnvtest::NewCalc(70, 49));
  });
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.errors.back(), "Error, to many output variables");
  EXPECT_FALSE(std::filesystem::exists("out.btl")) << "no summary is left half written";
}

}  // namespace
