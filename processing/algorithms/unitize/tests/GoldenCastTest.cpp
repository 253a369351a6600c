// Simulated casts of every instrument family converted end to end: the
// .cnv and .ros files are compared byte for byte with files checked by hand
// once (tests/golden; UNITIZE_UPDATE_GOLDEN=1 writes them anew), and the
// converted values are compared with the water the cast was simulated in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/calc/CnvLines.h"
#include "platform/calc/ConfigInfo.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/FireLog.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"
#include "processing/algorithms/unitize/tests/UnitizeDriver.h"

using tw::instruments::CSimulatedCast;
using tw::instruments::ERawFormat;
using tw::instruments::SCastPlan;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

// Turns a simulated cast into a converted file and judges the result twice, against a stored
// golden file and against the simulation itself. Simulate configures the instrument and writes its
// configuration and raw files under one file stem; UnitizeDriver then opens those files by name,
// so the simulation has to come before the run. The SCast it returns stays alive as the reference
// for scan counts, water values and bottle firings. Later tests reuse these helpers for bottle
// files, the down cast, the pump option and header merging, and the last one checks the field
// parser on the golden files themselves.
struct SFamily {
  const char* name;
  int type;
  // Runs on the newly created configuration, before the calibration is filled in and the
  // configuration file is written.
  std::function<void(CCTD&)> setup;
  ERawFormat format = ERawFormat::kHex;
  // Goes into m_OutputFormat as it is; when the file is read back, nonzero makes GetValues use
  // format 0 instead of 3.
  int binary = 0;
  double interval = 0.0;  // the cast's, when not the configuration's
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of SFamily.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const SFamily& f, std::ostream* os) { *os << f.name; }

// The name serves as file stem, golden file name and test name suffix, so it must be unique and
// made of letters and digits.
const SFamily kFamilies[] = {
    {"twl66", CTD_66, [](CCTD& c) { c.SetSetting("SampleInterval", 1); }},
    {"twl66plus", CTD_66PLUS, [](CCTD& c) { c.SetSetting("SampleInterval", 1.0); }},
    {"twl69plus", CTD_69PLUS, [](CCTD& c) { c.SetSetting("ScansToAvg", 2); }},
    {"twl69plusV2", CTD_69PLUS_V2, [](CCTD& c) { c.SetSetting("ScansToAvg", 2); }},
    {"twl66plusV2", CTD_66PLUS_V2, [](CCTD& c) { c.SetSetting("SampleInterval", 1.0); }},
    {"twl71", CTD_71, [](CCTD& c) { c.SetSetting("SampleInterval", 1); }},
    {"twl72", CTD_72, [](CCTD& c) { c.SetSetting("DataOutputRate", 2); }},
    {"twl87", CTD_87, [](CCTD& c) { c.SetSetting("SampleInterval", 1); }},
    {"twl89", CTD_89, [](CCTD& c) { c.SetSetting("ScansToAvg", 4); }},
    {"twl81", CTD_81,
     [](CCTD& c) {
       c.SetSetting("SampleInterval", 1.0);
       c.SetSetting("PressureSensorPresent", 1);
     }},
    {"twl264plus", CTD_264PLUS, [](CCTD& c) { c.SetSetting("ScansToAvg", 6); }},
    {"twl264plusDat", CTD_264PLUS, [](CCTD& c) { c.SetSetting("ScansToAvg", 6); }, ERawFormat::kDat, 1},
    {"twl264plusVia267", CTD_264PLUS,
     [](CCTD& c) {
       c.SetSetting("DeckUnit", 2);
       c.SetSetting("ScansToAvg", 6);
     }},
    {"twl69", CTD_69, [](CCTD& c) { c.SetSetting("HalfSecondIntervals", 1); }},
    {"twl69OneSecond", CTD_69, [](CCTD& c) { c.SetSetting("HalfSecondIntervals", 2); }},
    {"twl72plus", CTD_72PLUS, [](CCTD&) {}, ERawFormat::kHex, 0, 0.25},
    {"twl72plusMemory", CTD_72PLUS, [](CCTD& c) { c.SetSetting("Mode", 0); }, ERawFormat::kXml72Plus},
};

// An interval of 0.0 leaves the scan interval to the configuration. The golden files hold the
// result of these numbers, so changing one means writing the files anew.
SCastPlan ShortCast(double interval) {
  SCastPlan plan;
  plan.interval = interval;
  plan.maxDepth = 12.0;
  plan.soakDepth = 2.0;
  plan.soakSeconds = 4.0;
  plan.pumpDelaySeconds = 0.0;
  plan.heaveAmplitude = 0.2;
  // Both depths lie above the maximum of 12, so both bottles fire; the bottle test counts on
  // exactly two firings.
  plan.bottleDepths = {10.0, 4.0};
  plan.stopSeconds = 4.0;
  return plan;
}

// The columns: pressure, temperature and conductivity as the instrument
// gives them, salinity, depth, scan count, bottles fired.
struct SColumns {
  // The order here is the column order of the converted file. The indices below point into this
  // vector, and so also into a row of values; -1 stands for a column left out.
  std::vector<VARIABLE> variables;
  int pressure = -1, temperature = -1, conductivity = -1;
};

// The order of the add calls fixes the columns of the golden files. An unsupported variable is
// passed over and the later ones move up, which is why positions are taken from add and not
// written as constants.
SColumns Columns(const CCTD& cfg) {
  CalcCTD::SCalcConfigInfo info;
  CalcCTD::GetCalcConfigInfo(&cfg, &info);
  SColumns c;
  auto add = [&c, &cfg](int id, int unit) {
    std::unique_ptr<CCalc> calc(CreateCalcObject(id));
    calc->SetUnitID(unit);
    // IsSupported takes a non-const pointer while cfg is a const reference, hence the cast.
    if (!calc->IsSupported(const_cast<CCTD*>(&cfg))) return -1;
    // Value-initialised, so the ordinal stays 0 and the run asks for the first sensor of a kind.
    VARIABLE v{};
    v.calcID = id;
    v.unitID = unit;
    GetVariableNameFromID(&v);
    c.variables.push_back(v);
    return static_cast<int>(c.variables.size()) - 1;
  };
  if (info.pressureID >= 0) c.pressure = add(info.pressureID, 3);
  c.temperature = add(info.temperatureID, 6);
  c.conductivity = add(info.conductivityID, 58);
  // The TWL 87 has its salinity under another calculation ID than the other types.
  add(cfg.GetCTD_ID() == CTD_87 ? 122 : 70, 49);
  // Depth goes together with pressure: a configuration with a negative pressureID gets neither
  // column.
  if (info.pressureID >= 0) add(17, 31);
  add(72, -1);
  add(8, -1);
  return c;
}

// The golden files are in the source tree, not among the files a test produces, so an update run
// changes the source tree.
std::string GoldenPath(const std::string& name) { return std::string(TW_TEST_SOURCE_DIR) + "/golden/" + name; }

// Compares with the golden file, or writes it when asked to.
void ExpectGolden(const std::string& produced, const std::string& name) {
  // Reading and checking the produced file comes before the update branch, so an empty result
  // can't become a golden file.
  const std::string text = ReadFile(produced);
  // A failed ASSERT leaves this helper but not its caller, which goes on with its own checks.
  ASSERT_FALSE(text.empty()) << produced;
  // Just the presence of the variable counts, whatever its value. The comparison is then skipped,
  // while the caller's other checks still run.
  if (std::getenv("UNITIZE_UPDATE_GOLDEN") != nullptr) {
    WriteFile(GoldenPath(name), text);
    return;
  }
  const std::string golden = ReadFile(GoldenPath(name));
  ASSERT_FALSE(golden.empty()) << "no golden file " << name;
  if (text == golden) return;
  // The first line that differs, to tell why.
  std::size_t at = 0;
  while (at < text.size() && at < golden.size() && text[at] == golden[at]) ++at;
  // Finds the start of the line that holds byte at. In "ab\ncd" with a difference at byte 4, rfind
  // gives 2 and the line starts at 3; with no line end before it, the line starts at 0.
  const std::size_t line = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
  ADD_FAILURE() << name << " differs from its golden file at byte " << at << ":\n"
                << text.substr(line, text.find('\n', at) - line) << "\ngolden:\n"
                << golden.substr(line, golden.find('\n', at) - line);
}

// The cast is built from *cfg, so the two travel together. Members are destroyed in reverse order,
// so cast goes before cfg, and moving the struct leaves the address of the CCTD unchanged.
struct SCast {
  std::unique_ptr<CCTD> cfg;
  std::unique_ptr<CSimulatedCast> cast;
  std::string data;
};

// Leaves the .xmlcon and the raw files under the family's name; a second call with the same name
// writes over them.
SCast Simulate(const SFamily& f) {
  SCast s;
  s.cfg.reset(CreateCTDObject(f.type));
  f.setup(*s.cfg);
  // Must come before both the configuration file and the cast: the simulation turns water into raw
  // data and the conversion turns it back, which agrees only when both use the same coefficients.
  tw::instruments::FillTypicalCalibration(*s.cfg);
  WriteConFile(s.cfg.get(), (std::string(f.name) + ".xmlcon").c_str());
  s.cast = std::make_unique<CSimulatedCast>(*s.cfg, ShortCast(f.interval));
  std::string error;
  // An EXPECT, since ASSERT can't be used in a function that returns a value. The message shows up
  // in the test, which then goes on with the files as they are.
  EXPECT_TRUE(s.cast->WriteFiles(f.name, f.format, &error)) << error;
  // The name of the raw file depends on the format, so tests that run several formats take the
  // path from here.
  s.data = CSimulatedCast::DataPath(f.name, f.format);
  return s;
}

class GoldenCast : public ::testing::TestWithParam<SFamily> {};

}  // namespace

TEST_P(GoldenCast, ConvertsToTheCheckedFileAndToTheSimulatedWater) {
  const SFamily& f = GetParam();
  // The conversion can write the local time into the header, as the start time test below shows,
  // so a byte for byte comparison needs a clock that stands still.
  FixedLocalTime time;
  LogCapture log;
  SCast s = Simulate(f);
  // Keeps the row loop below from passing on a cast with next to no scans.
  ASSERT_GT(s.cast->GetScanCount(), 20);
  const std::string cnv = std::string(f.name) + ".cnv";
  UnitizeDriver run(s.data, std::string(f.name) + ".xmlcon", cnv);
  const SColumns columns = Columns(*s.cfg);
  // Added in the order of Columns, so that the indices kept there also fit the rows read back.
  for (const VARIABLE& v : columns.variables) run.Add(v.calcID, v.unitID, v.ordinal);
  run.record->m_OutputFormat.SetValue(f.binary);
  run.record->m_nStartTimeOption = 0;
  ASSERT_EQ(run.Run(), 1) << log.All();
  ExpectGolden(cnv, std::string(f.name) + ".cnv");

  // Every scan is a row, and its values are the water's within the resolution of the scan.
  FILE* in = std::fopen(cnv.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  // Reading up to the "*END*" line leaves the stream at the first data row, where GetValues takes
  // over.
  char line[1024];
  while (std::fgets(line, sizeof line, in) != nullptr && std::strncmp(line, "*END*", 5) != 0) {
  }
  // The converter adds a flag column after those asked for. Without it in this list GetValues
  // would expect one value too few in a row and, in the binary file, lose its place.
  std::vector<VARIABLE> all = columns.variables;
  VARIABLE flag{};
  flag.calcID = 20;
  flag.unitID = -1;
  all.push_back(flag);
  std::vector<double> values(all.size());
  // TWL 69 scans at intervals above 0.5 s leave the second reference scan of each set out.
  const bool paired = s.cfg->GetScanInterval() <= 0.5;
  // rows counts what the file holds, scan is the position in the simulated cast. They drift apart
  // when reference scans are left out of the file.
  int rows = 0, scan = 0;
  while (GetValues(values.data(), all.data(), static_cast<int>(all.size()), f.binary ? 0 : 3, in)) {
    // This scan has no row, so its index is stepped over: if scan 5 is such a scan, the row after
    // that of scan 4 is compared with scan 6.
    if (!paired && s.cast->IsLowReference(scan)) ++scan;
    const int i = scan++;
    ++rows;
    // Reference scans carry frequencies interpolated between their neighbours.
    if (s.cast->IsReferenceScan(i)) continue;
    const tw::instruments::SWaterState w = s.cast->Water(i);
    EXPECT_NEAR(values[static_cast<std::size_t>(columns.temperature)], w.temperature90, 1e-3) << rows;
    EXPECT_NEAR(values[static_cast<std::size_t>(columns.conductivity)], w.conductivity, 1e-4) << rows;
    // Not every family has a pressure column, and -1 must not be used as an index.
    if (columns.pressure >= 0) {
      EXPECT_NEAR(values[static_cast<std::size_t>(columns.pressure)], w.pressure, 0.05) << rows;
    }
    // One bad row is enough to report. A golden mismatch above counts as a failure too; the loop
    // then ends at its first compared row and the scan count below differs as well.
    if (HasFailure()) break;
  }
  std::fclose(in);
  // Compared with scan and not rows, so that stepped-over reference scans count as accounted for.
  EXPECT_EQ(scan, s.cast->GetScanCount());
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, GoldenCast, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<SFamily>& info) { return std::string(info.param.name); });

namespace {

// The header may differ from source to source, so comparisons begin at the "*END*" line. The text
// must contain that line, as substr throws when find returns npos.
std::string DataPart(const std::string& text) { return text.substr(text.find("*END*\r\n")); }

}  // namespace

// The bottle scans are described in several ways, all derived from the same firings, so the data
// rows must not depend on which description is used.
TEST(GoldenBottleFile, EverySourceGivesTheSameBottleScans) {
  FixedLocalTime time;
  LogCapture log;
  const SFamily family = {"ship", CTD_264PLUS, [](CCTD& c) { c.SetSetting("ScansToAvg", 6); }};
  SCast s = Simulate(family);
  // Without firings the later comparisons would have nothing to compare.
  ASSERT_EQ(s.cast->Firings().size(), 2u);
  std::string bsr;
  // The 8 is the 2.0 s duration set below at 0.25 s a scan, so it has to follow a change of
  // either. A bottle at scan 100 gives the line "100, 108".
  for (const auto& f : s.cast->Firings()) bsr += std::to_string(f.firstScan) + ", " + std::to_string(f.firstScan + 8) + "\r\n";
  WriteFile("ship.bsr", bsr);
  WriteFile("ship.afm", tw::instruments::FireLogText(*s.cast, 1, true));
  // Kept before the loop, because the run with source 0 replaces ship.bl.
  const std::string castLog = ReadFile("ship.bl");
  std::string data;
  // The order matters: source 1 reads the bottle log the cast wrote, and source 0 overwrites that
  // log, so source 0 comes last.
  const struct {
    int source;
    const char* golden;
  } sources[] = {{1, "ship_bl.ros"}, {2, "ship_bsr.ros"}, {3, "ship_confirm.ros"}, {0, "ship_afm.ros"}};
  for (const auto& source : sources) {
    UnitizeDriver run("ship.hex", "ship.xmlcon", "", "ship.ros");
    run.Add(65, 3);
    run.Add(81, 6);
    run.record->m_nStartTimeOption = 0;
    run.record->m_ScanRangeSource.SetValue(source.source);
    // One scan of 0.25 s.
    run.record->m_dScanRangeOffset = 0.25;
    run.record->m_dScanRangeDuration = 2.0;
    ASSERT_EQ(run.Run(), 1) << source.golden << log.All();
    ExpectGolden("ship.ros", source.golden);
    const std::string text = ReadFile("ship.ros");
    // The first source supplies the reference for the rest, so its own comparison below holds
    // trivially and its content is covered by the golden file.
    if (data.empty()) data = DataPart(text);
    EXPECT_EQ(DataPart(text), data) << source.golden;
  }
  // The fire log's bottles were kept as the bottle log, replacing the cast's.
  EXPECT_NE(ReadFile("ship.bl"), castLog);
  EXPECT_NE(ReadFile("ship.bl").find("1, 1, Mar 05 2024 "), std::string::npos) << ReadFile("ship.bl");
}

TEST(GoldenBottleFile, FireLogMatchedAgainstTheRawScansOfATwl72) {
  FixedLocalTime time;
  LogCapture log;
  const SFamily family = {"stow", CTD_72, [](CCTD& c) { c.SetSetting("DataOutputRate", 2); }};
  SCast s = Simulate(family);
  // Two scans averaged and one sample: the stored scans are 8 / 2 = 4 scans apart.
  WriteFile("stow.afm", tw::instruments::FireLogText(*s.cast, 4, false));
  UnitizeDriver run("stow.hex", "stow.xmlcon", "stow.cnv", "stow.ros");
  run.Add(64, 3);
  run.Add(72);
  run.record->m_nStartTimeOption = 0;
  run.record->m_ScanRangeSource.SetValue(0);
  run.record->m_dScanRangeDuration = 1.0;
  ASSERT_EQ(run.Run(), 1) << log.All();
  ExpectGolden("stow.ros", "stow_afm.ros");
  std::string want = "stow.bl\r\n";
  int k = 0;
  for (const auto& f : s.cast->Firings()) {
    const std::string bl = ReadFile("stow.bl");
    // The expected range ends 4 scans after the firing: a bottle at scan 50 must end its line with
    // ", 50, 54". The leading comma and the line end keep longer numbers from matching.
    EXPECT_NE(bl.find(", " + std::to_string(f.firstScan) + ", " + std::to_string(f.firstScan + 4) + "\r\n"),
              std::string::npos)
        << ++k << "\n" << bl;
  }
}

TEST(GoldenDownCast, DownCastOnlyEndsAtTheHighestPressure) {
  FixedLocalTime time;
  LogCapture log;
  for (const SFamily& family : {SFamily{"down", CTD_69PLUS, [](CCTD& c) { c.SetSetting("ScansToAvg", 2); }},
                                SFamily{"down69", CTD_69, [](CCTD& c) { c.SetSetting("HalfSecondIntervals", 1); }}}) {
    SCast s = Simulate(family);
    // The strict comparison below keeps the first of several equally deep scans.
    int deepest = 0;
    for (int i = 0; i < s.cast->GetScanCount(); ++i)
      if (s.cast->Water(i).pressure > s.cast->Water(deepest).pressure) deepest = i;
    UnitizeDriver run(s.data, std::string(family.name) + ".xmlcon", "down.cnv");
    // With the scan count as first column, std::stoi on a row gives its scan number and stops at
    // the blank before the flag.
    run.Add(72);
    run.record->m_FromCast.SetValue(1);
    run.record->m_strExtraParameters = "unitize:skip 3";
    ASSERT_EQ(run.Run(), 1) << family.name << log.All();
    const std::string text = ReadFile("down.cnv");
    // The search starts before the final CR LF and so finds the one that ends the row before. In
    // "*END*\r\n  4\r\n  5\r\n", 17 characters long, it starts at 14, finds 10, and the last row
    // begins at 12.
    const std::string last = text.substr(text.rfind("\r\n", text.size() - 3) + 2);
    // deepest counts from 0, the scan count column from 1.
    EXPECT_EQ(std::stoi(last), deepest + 1) << family.name;
    EXPECT_NE(text.find("# unitize_skipover = 3\r\n"), std::string::npos);
    // 7 is the length of "*END*\r\n". With three scans skipped the first row is scan 4.
    EXPECT_EQ(std::stoi(text.substr(text.find("*END*\r\n") + 7)), 4) << family.name;
  }
}

TEST(GoldenPump, PumpOptionLeavesOutScansWithThePumpOff) {
  FixedLocalTime time;
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_264PLUS));
  cfg->SetSetting("ScansToAvg", 6);
  tw::instruments::FillTypicalCalibration(*cfg);
  WriteConFile(cfg.get(), "pump.xmlcon");
  // 0.0 keeps the interval of the configuration, on which the 20 scans noted below rest.
  SCastPlan plan = ShortCast(0.0);
  plan.pumpDelaySeconds = 5.0;  // 20 scans at 0.25 s
  CSimulatedCast cast(*cfg, plan);
  std::string error;
  ASSERT_TRUE(cast.WriteFiles("pump", ERawFormat::kHex, &error)) << error;
  int pumpOff = 0;
  for (int i = 0; i < cast.GetScanCount(); ++i) pumpOff += cast.Extras(i).pumpOn ? 0 : 1;
  // If the pump were on throughout, the filtered and the full file would have the same number of
  // rows and the option would go untested.
  ASSERT_GT(pumpOff, 0);
  // Steps from one CR LF to the next after the header, so each row must end in CR LF.
  // "*END*\r\na\r\nb\r\n" gives 2: the position goes from 7 to 10 to 13, the end of the text.
  auto rows = [](const std::string& path) {
    const std::string text = ReadFile(path);
    int n = 0;
    for (std::size_t at = text.find("*END*\r\n") + 7; at < text.size(); at = text.find("\r\n", at) + 2) ++n;
    return n;
  };
  // The run without the option shows that no scan is lost for another reason; the filtered count
  // is then measured against the same total.
  UnitizeDriver all("pump.hex", "pump.xmlcon", "all.cnv");
  all.Add(72);
  ASSERT_EQ(all.Run(), 1);
  EXPECT_EQ(rows("all.cnv"), cast.GetScanCount());
  UnitizeDriver pumped("pump.hex", "pump.xmlcon", "pumped.cnv");
  pumped.Add(72);
  pumped.record->m_strExtraParameters = "unitize:pump";
  ASSERT_EQ(pumped.Run(), 1);
  EXPECT_EQ(rows("pumped.cnv"), cast.GetScanCount() - pumpOff);
  // Left-out scans do not count towards the scans to process.
  UnitizeDriver limited("pump.hex", "pump.xmlcon", "limited.cnv");
  limited.Add(72);
  limited.record->m_strExtraParameters = "unitize:pump";
  limited.record->m_bProcessScansToEnd = 0;
  limited.record->m_nScansToProcess = 10;
  ASSERT_EQ(limited.Run(), 1);
  EXPECT_EQ(rows("limited.cnv"), 10);
  const std::string text = ReadFile("limited.cnv");
  // The scan count goes on through left-out scans. With the pump off for the first 20 scans, the
  // first row would show 21.
  EXPECT_EQ(std::stoi(text.substr(text.find("*END*\r\n") + 7)), pumpOff + 1);
}

TEST(GoldenHeader, MergedHeaderFileAndTheStatusWordsOfATwl264plus) {
  FixedLocalTime time;
  LogCapture log;
  const SFamily family = {"deck", CTD_264PLUS, [](CCTD& c) { c.SetSetting("ScansToAvg", 6); }};
  SCast s = Simulate(family);
  // ReadFile has returned the whole text before WriteFile is called, so the file can be rewritten
  // under its own name with a line added in front.
  WriteFile("deck.hdr", "* Separate header line\r\n" + ReadFile("deck.hdr"));
  UnitizeDriver run("deck.hex", "deck.xmlcon", "deck.cnv");
  // The order of these two decides which is span 0 and which span 1 in the header.
  run.Add(42);
  run.Add(9);
  run.record->m_bMergeHeaderFile = 1;
  ASSERT_EQ(run.Run(), 1) << log.All();
  const std::string text = ReadFile("deck.cnv");
  // rfind with position 0 can match only at the start, so this asks whether the merged file's
  // header comes first.
  EXPECT_EQ(text.rfind("* Separate header line\r\n* Tarnwell", 0), 0u);
  // The modulo word's span is taken over its low byte; bottom contact shows 2 for contact, else 0.
  const std::size_t span = text.find("# span 0 =");
  ASSERT_NE(span, std::string::npos);
  const std::string line = text.substr(span, text.find("\r\n", span) - span);
  char want[64];
  // The count in the scans starts at 0, so the last of 200 scans gives 199, printed as " 199".
  std::snprintf(want, sizeof want, "# span 0 =   0  0   0,   0  0%4d", (s.cast->GetScanCount() - 1) & 0xFF);
  // 33 is the length of want: 10 characters of label, two fields of 11 and the comma between them.
  EXPECT_EQ(line.substr(0, 33), want) << line;
  // The cast never touches the bottom.
  EXPECT_NE(text.find("# span 1 =          2,          2"), std::string::npos);

  // The data file must still have its own "*END*" line.
  WriteFile("noend.hex", "* header without an end line\r\n" + s.cast->ScanText(0) + "\r\n");
  WriteFile("noend.hdr", ReadFile("deck.hdr"));
  UnitizeDriver broken("noend.hex", "deck.xmlcon", "noend.cnv");
  broken.Add(72);
  broken.record->m_bMergeHeaderFile = 1;
  broken.record->m_strExtraParameters = "unitize:nomatch";
  EXPECT_EQ(broken.Run(), 0);
  // Without a header file to merge the run fails at once.
  UnitizeDriver missing("deck.hex", "deck.xmlcon", "missing.cnv");
  missing.Add(72);
  missing.record->m_bMergeHeaderFile = 1;
  // Must follow the copy to noend.hdr above, which still needs this file, and precede the run.
  std::remove("deck.hdr");
  EXPECT_EQ(missing.Run(), 0);
}

TEST(GoldenHeader, WithoutAnyTimeTheStartTimeIsTheConversionsLocalTime) {
  FixedLocalTime time;
  LogCapture log;
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  // The header holds serial numbers and no time of any kind, which forces the fallback to the
  // clock.
  WriteFile("cast.hex", "* Temperature SN = 4711\r\n* Conductivity SN = 2233\r\n*END*\r\n" + RawScans(*cfg, 3));
  UnitizeDriver run("cast.hex", "cast.xmlcon", "cast.cnv");
  run.Add(72);
  run.record->m_nStartTimeOption = 1;
  ASSERT_EQ(run.Run(), 1);
  EXPECT_NE(ReadFile("cast.cnv").find("# start_time = Mar 06 2026 09:00:00 [Unitize date, localtime]\r\n"),
            std::string::npos);
  // The text has to match the logged message letter for letter, spelling included, or the count is
  // 0.
  EXPECT_EQ(log.Count("ERROR: No suitable start time found in header or first data scan.  Usign current time as "
                      "localtime."),
            1);
}

namespace {

// Every field of the checked files, alone and in its line, reads as strtod
// reads it: the fast reading of the written forms gives the same doubles.
TEST(GoldenFields, EveryFieldReadsAsStrtodReadsIt) {
  // One column description is used for all fields, whatever their real column holds, as the test
  // is about reading numbers.
  const VARIABLE v = [] {
    VARIABLE column{};
    column.calcID = 81;
    column.unitID = 6;
    return column;
  }();
  long fields = 0;
  // Takes in whatever .cnv files the directory holds, so a new golden file is covered without a
  // change here. The .ros files are passed over.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TW_TEST_SOURCE_DIR) + "/golden")) {
    if (entry.path().extension() != ".cnv") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string text = ReadFile(entry.path().string());
    std::size_t at = text.find("*END*");
    ASSERT_NE(at, std::string::npos);
    at = text.find('\n', at) + 1;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A row is a whole number of fields: three fields of 11 characters make 33, and a line of 34
      // is passed over. Data of the binary golden file is not laid out in such lines.
      if (line.size() % CalcCTD::kCnvFieldWidth != 0) continue;
      const int n = static_cast<int>(line.size() / CalcCTD::kCnvFieldWidth);
      std::vector<double> expected(static_cast<std::size_t>(n)), values(expected.size());
      bool readable = true;
      for (int i = 0; i < n; ++i) {
        // Cut out as a string of its own, because strtod would otherwise read on into the next
        // field when no blank lies between.
        const std::string cell = line.substr(static_cast<std::size_t>(i) * CalcCTD::kCnvFieldWidth, CalcCTD::kCnvFieldWidth);
        char* stop = nullptr;
        expected[static_cast<std::size_t>(i)] = std::strtod(cell.c_str(), &stop);
        const char* rest = stop;
        while (*rest == ' ') ++rest;
        // Blanks may follow the number, but nothing else: "   12.5 3  " stops at the 3 and counts
        // as unreadable, as does a blank field.
        const bool strtodReads = stop != cell.c_str() && *rest == '\0';
        double value = 0.0;
        // Refusals must agree as well: the parser may not accept a field that strtod leaves
        // unread.
        ASSERT_EQ(ParseValues(cell.data(), cell.size(), &value, &v, 1) != 0, strtodReads) << cell;
        if (strtodReads) {
          // Compares the bits, so a last-digit rounding difference or 0.0 against -0.0 fails,
          // which == would let pass in the second case.
          ASSERT_EQ(std::memcmp(&value, &expected[static_cast<std::size_t>(i)], sizeof value), 0) << cell;
          ++fields;
        }
        readable = readable && strtodReads;
      }
      // With an unreadable field there is no full set of expected values, so such a line is
      // checked field by field only.
      if (!readable) continue;
      const std::vector<VARIABLE> columns(static_cast<std::size_t>(n), v);
      ASSERT_EQ(ParseValues(line.data(), line.size(), values.data(), columns.data(), n), 1) << line;
      ASSERT_EQ(std::memcmp(values.data(), expected.data(), values.size() * sizeof(double)), 0) << line;
    }
  }
  // Guards against a pass in which hardly a field was compared, for instance when no line has the
  // expected layout.
  EXPECT_GT(fields, 1000);
}

}  // namespace
