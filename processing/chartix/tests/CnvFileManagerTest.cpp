/*
 * Runs CCnvFileManager against small cast files written into the sandbox, and checks what it gives
 * back. A test takes a cast from the fixtures, may edit its header lines or data text, writes it,
 * and drives the reader in a fixed order: Open, ReadHeader, AllocateColumn, SetReadOptions,
 * ReadScans. Both read steps return 1 or 0, and the reason for a refusal is checked through the
 * list of shown message boxes, which is shared state outside the reader. Column numbers follow the
 * order of the file's own columns, then scan count, elapsed times and derived values, so tests
 * look the added ones up after the header is read.
 */
#include "processing/chartix/CnvFileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/calc/Calc.h"
#include "platform/mfc/Exception.h"
#include "platform/os/MessageBox.h"
#include "processing/chartix/tests/CnvFixtures.h"
#include "tools/seawater/TarnwellCalculator.h"

using namespace chartixtest;

namespace {

// The last message box shown, as "caption|text".
std::string LastBox() {
  // The list outlives a single call, so a box from an earlier step stays last until another is
  // shown or the list is cleared.
  const auto boxes = tw::os::ShownMessageBoxes();
  return boxes.empty() ? std::string() : boxes.back().caption + "|" + boxes.back().text;
}

// Leaves the reader with its columns known but no scans loaded. ASSERT works here because the
// function returns void, and a failure leaves only this helper: the calling test carries on with
// an unread reader.
void Read(CCnvFileManager& reader, const std::string& path) {
  ASSERT_EQ(reader.Open(path, 0), 1);
  ASSERT_EQ(reader.ReadHeader(), 1) << LastBox();
}

// Columns are stored either as float or as double, and reading through the wrong getter would miss
// the data. Floats widen to double here, which is why tests cast a value back to float before
// comparing it with the bad flag. The column must have been loaded first; the count is that of the
// scans kept, not the header's nvalues.
std::vector<double> Values(const CCnvFileManager& reader, int column) {
  std::vector<double> values;
  for (int i = 0; i < reader.GetScansRead(); ++i)
    values.push_back(reader.GetStorageKind(column) == kStorageFloats ? reader.GetFloatData(column)[i]
                                                                      : reader.GetDoubleData(column)[i]);
  return values;
}

// Loads the columns and reads the scans with the options.
void Load(CCnvFileManager& reader, const std::vector<int>& columns, int skipAtStart = 0, int skipBetween = 0,
          int scansToProcess = 0, int plotBad = 1) {
  // Columns are allocated before the read, since ReadScans fills the ones that were asked for.
  // With the default options the whole file is read and flagged scans keep their values.
  for (int c : columns) reader.AllocateColumn(c, 1);
  reader.SetReadOptions(1, 0, scansToProcess, skipAtStart, skipBetween, plotBad);
  ASSERT_EQ(reader.ReadScans(), 1) << LastBox();
}

using Edit = std::function<void(std::vector<std::string>&)>;

// Matches at the start of the line only, so a prefix must be long enough to single out its entry:
// "# span" removes the whole set, "# span 2" one of them as long as the cast has fewer than 21
// columns. The prefix is captured by value because the edit runs long after the argument is gone.
Edit Drop(const std::string& prefix) {
  return [prefix](std::vector<std::string>& lines) {
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }),
                lines.end());
  };
}

// Swaps the whole line, not just the prefix, and leaves the line count unchanged. A prefix that
// matches nothing changes nothing, and the case would then fail for want of an error.
Edit Replace(const std::string& prefix, const std::string& by) {
  return [prefix, by](std::vector<std::string>& lines) {
    for (auto& l : lines)
      if (l.rfind(prefix, 0) == 0) l = by;
  };
}

}  // namespace

// Each case damages one otherwise good header, so the message can come from that damage alone. An
// unknown variable is reported as a count mismatch because its name entry is not counted while its
// span is. The overlong line is 17 characters of entry plus 495 of filler, 512 before the line
// ending.
TEST(CnvFileManager, EveryHeaderErrorIsNamedWithTheFile) {
  const struct {
    const char* what;
    Edit edit;
    std::string message;
  } cases[] = {
      {"no nvalues", Drop("# nvalues"), "Header entry 'nvalues' not found"},
      {"nvalues 0", Replace("# nvalues", "# nvalues = 0"), "Scan data is missing from file"},
      {"nvalues negative", Replace("# nvalues", "# nvalues = -5"), "Scan data is missing from file"},
      {"nvalues text", Replace("# nvalues", "# nvalues = many"), "Header entry 'nvalues' could not be read"},
      {"no units", Drop("# units"), "Header entry 'units' not found"},
      {"no names", Drop("# name"), "The 'name' header entries were not found"},
      {"no names nor spans",
       [](std::vector<std::string>& l) {
         // With both sets gone the counts agree at zero, so comparing names with spans would not
         // notice; the missing names need a check of their own.
         Drop("# name")(l);
         Drop("# span")(l);
       },
       "The 'name' header entries were not found"},
      {"a span missing", Drop("# span 2"), "The number of 'name' entries does not equal the number of 'span' entries"},
      {"unknown variable", Replace("# name 1", "# name 1 = noSuchThing: Nothing"),
       "The number of 'name' entries does not equal the number of 'span' entries"},
      {"span without =", Replace("# span 1", "# span 1 0.0, 1.0"), "Header entry 'span 1' missing '='"},
      {"span unreadable", Replace("# span 1", "# span 1 = low, high"), "Header entry 'span 1' could not be read"},
      {"no interval", Drop("# interval"), "Header entry 'interval' not found"},
      {"interval unreadable", Replace("# interval", "# interval = seconds: fast"),
       "Header entry 'interval = seconds:' could not be read"},
      {"no start time", Drop("# start_time"), "Header entry 'start_time' not found"},
      {"start time unreadable", Replace("# start_time", "# start_time = Mar 05 two thousand"),
       "Header entry 'start_time' could not be read"},
      {"no bad flag", Drop("# bad_flag"), "Header entry 'bad_flag' not found"},
      {"bad flag unreadable", Replace("# bad_flag", "# bad_flag = none"), "Header entry 'bad_flag' could not be read"},
      {"no file type", Drop("# file_type"), "Header entry 'file_type' not found"},
      {"no end", Drop("*END*"), "Unexpected end of file"},
      {"a line of another kind", Replace("# unitize_date", "unitize_date = Mar 06 2013"),
       "Required header *END* line not found"},
      {"a line too long", Replace("# unitize_date", "# unitize_date = " + std::string(495, 'x')),
       "Header line length exceeds buffer length"},
  };
  // The cast and its lines are built anew for each case, so edits do not add up.
  for (const auto& c : cases) {
    SCnv cnv = SimpleCast(5);
    auto lines = cnv.HeaderLines();
    c.edit(lines);
    const std::string& message = c.message;
    CCnvFileManager reader;
    ASSERT_EQ(reader.Open(cnv.Write("cast.cnv", lines), 0), 1);
    // Cleared between Open and ReadHeader, so the box compared below must come from reading the
    // header.
    tw::os::ClearShownMessageBoxes();
    EXPECT_EQ(reader.ReadHeader(), 0) << c.what;
    EXPECT_EQ(LastBox(), "Converted File Error|" + message + " in cast.cnv.") << c.what;
    // A refused header leaves no columns behind, not even those whose entries came before the
    // error.
    EXPECT_EQ(reader.GetColumnCount(), 0) << c.what;
  }
}

// Header lines end at a carriage return and line feed. With line feeds alone the whole header runs
// together as one line: the long file overflows the line buffer, while the short one reaches its
// end first and gets the other message.
TEST(CnvFileManager, LineFeedsWithoutCarriageReturnsAreNoHeader) {
  const SCnv cnv = SimpleCast(40);
  std::string text;
  for (const auto& line : cnv.HeaderLines()) text += line + "\n";
  CCnvFileManager reader;
  ASSERT_EQ(reader.Open(tw::testing::WriteFile(tw::testing::SandboxDir() / "lf.cnv", text + cnv.Data()).string(), 0), 1);
  EXPECT_EQ(reader.ReadHeader(), 0);
  EXPECT_EQ(LastBox(), "Converted File Error|Header line length exceeds buffer length in lf.cnv.");
  ASSERT_EQ(reader.Open(tw::testing::WriteFile(tw::testing::SandboxDir() / "short.cnv", "# nvalues = 3\n").string(), 0), 1);
  EXPECT_EQ(reader.ReadHeader(), 0);
  EXPECT_EQ(LastBox(), "Converted File Error|Unexpected end of file in short.cnv.");
}

// The second argument of Open decides whether a failure shows a box; the return value is 0 either
// way.
TEST(CnvFileManager, OpenReportsAMissingFileOnlyWhenAsked) {
  CCnvFileManager reader;
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(reader.Open("missing.cnv", 0), 0);
  EXPECT_TRUE(tw::os::ShownMessageBoxes().empty());
  EXPECT_EQ(reader.Open("missing.cnv", 1), 0);
  EXPECT_EQ(LastBox(), "Converted File Error|missing.cnv could not be opened.");
}

// The file's six columns are 0 to 5, scan count is 6, elapsed time in seconds, minutes and hours
// is 7 to 9, and salinity and density for each of the two sensor pairs are 10 to 13. The elapsed
// span is the scan count times the interval: 1000 scans at 0.25 s give 250 s.
TEST(CnvFileManager, ColumnsAddedForScanCountElapsedTimeAndDerivedValues) {
  SCnv cnv = SimpleCast(1000);
  cnv.columns = {kPressure, kTemperature, kConductivity, kTemperature2, kConductivity2, kFlag};
  // The braces copy the old values before the row is assigned, so reading s while replacing it
  // works. The second sensor pair repeats the first.
  for (auto& s : cnv.scans) s = {s[0], s[1], s[2], s[1], s[2], 0.0};
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  ASSERT_EQ(reader.GetNamedColumnCount(), 6);
  ASSERT_EQ(reader.GetColumnCount(), 6 + 1 + 3 + 4);
  EXPECT_EQ(reader.GetCalc(6)->GetCalcID(), 72);
  EXPECT_DOUBLE_EQ(reader.GetSpanMinimum(6), 1.0);
  EXPECT_DOUBLE_EQ(reader.GetSpanMaximum(6), 1000.0);
  const int units[] = {52, 39, 22};
  const double maxima[] = {250.0, 250.0 / 60.0, 250.0 / 3600.0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(reader.GetCalc(7 + k)->GetCalcID(), 84);
    EXPECT_EQ(reader.GetCalc(7 + k)->GetUnitID(), units[k]);
    EXPECT_DOUBLE_EQ(reader.GetSpanMinimum(7 + k), 0.0);
    EXPECT_NEAR(reader.GetSpanMaximum(7 + k), maxima[k], 1e-12);
  }
  // The derived columns go pair by pair, so i / 2 gives ordinals 0, 0, 1, 1 for columns 10 to 13.
  const int derived[] = {70, 15, 70, 15};
  for (int i = 0; i < 4; ++i) {
    const int column = 10 + i;
    EXPECT_EQ(reader.GetCalc(column)->GetCalcID(), derived[i]);
    EXPECT_EQ(reader.GetCalc(column)->GetOrdinal(), i / 2);
    EXPECT_EQ(reader.IsDerived(column), 1);
    EXPECT_EQ(reader.GetVariableName(column), "Derived " + reader.GetCalc(column)->FullName());
  }
  EXPECT_EQ(reader.GetCalc(11)->GetUnitID(), 53);
  EXPECT_EQ(reader.IsDerived(2), 0);
  // tm_mon counts from 0 and tm_year from 1900, so 2 means March.
  EXPECT_EQ(reader.GetStartTime().tm_mon, 2);
  EXPECT_EQ(reader.GetStartTime().tm_year, 113);
  EXPECT_EQ(reader.GetStartTime().tm_hour, 14);
  EXPECT_FLOAT_EQ(reader.GetBadFlag(), -9.99e-29f);
}

// Each added group has a condition: scan count is left out when the file has its own, elapsed time
// when the interval is not a time, and salinity when there is no pressure. The count therefore
// stays at the file's four.
TEST(CnvFileManager, ColumnsTheFileHasOrCannotGiveAreNotAdded) {
  // Its own scan count, an interval in decibars, no pressure.
  SCnv cnv;
  cnv.columns = {kScanCount, kTemperature, kConductivity, kFlag};
  cnv.scans = {{1, 10, 3.5, 0}, {2, 10, 3.5, 0}};
  cnv.interval = "decibars: 1";
  auto lines = cnv.HeaderLines();
  lines.insert(lines.begin() + 3, "");  // an empty line among the entries
  // Inserted at the same place, so the bare "#" ends up before the empty line. Neither may end the
  // header or count as an entry.
  lines.insert(lines.begin() + 3, "#");
  CCnvFileManager reader;
  Read(reader, cnv.Write("cast.cnv", lines));
  EXPECT_EQ(reader.GetColumnCount(), 4);
  EXPECT_EQ(reader.GetInterval(), 0.0);
  EXPECT_EQ(reader.GetCalc(0)->GetCalcID(), 72);
  EXPECT_EQ(reader.FindVariable(70, -1, 0), -1);
}

// The order suffix appears only on a variable that occurs more than once, and counts among its own
// kind: the pressure in column 1 gets none and does not advance the temperatures, so column 2 is
// the 2nd.
TEST(CnvFileManager, RepeatedVariablesAreNamedByTheirOrder) {
  SCnv cnv;
  cnv.columns = {kTemperature, kPressure, kTemperature, kTemperature, kTemperature};
  cnv.scans = {{1, 2, 3, 4, 5}};
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  const std::string name = reader.GetCalc(0)->FullName();
  EXPECT_EQ(reader.GetVariableName(0), name + ", 1st");
  EXPECT_EQ(reader.GetVariableName(1), reader.GetCalc(1)->FullName());
  EXPECT_EQ(reader.GetVariableName(2), name + ", 2nd");
  EXPECT_EQ(reader.GetVariableName(3), name + ", 3rd");
  EXPECT_EQ(reader.GetVariableName(4), name + ", 4th");
  EXPECT_EQ(reader.FindColumn(81, 6, 0, 3, 0), 3);
  try {
    reader.GetCalc(reader.GetColumnCount());
    ADD_FAILURE() << "a column past the last has a variable";
  } catch (CInvalidArgException* e) {
    e->Delete();  // thrown by pointer: the catcher owns it
  }
}

// The file's salinity and the computed one share variable and unit, and the last argument of
// FindColumn is what tells them apart: 0 gives column 3 from the file, 1 the added column after
// it.
TEST(CnvFileManager, FindColumnTellsDerivedFromTheFilesOwnSalinity) {
  SCnv cnv;
  cnv.columns = {kPressure, kTemperature, kConductivity, kSalinity};
  cnv.scans = {{1, 10, 3.5, 30}};
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  EXPECT_EQ(reader.FindColumn(70, 49, 0, 0, 0), 3);
  const int derived = reader.FindColumn(70, 49, 0, 0, 1);
  EXPECT_GT(derived, 3);
  EXPECT_EQ(reader.IsDerived(derived), 1);
}

// The value 5 is the step from one kept scan to the next. Starting after 10 scans it keeps indexes
// 10, 15 up to 95, which is (95 - 10) / 5 + 1 = 18 scans. Scan count and elapsed time keep the
// numbering of the file: index 15 is scan 16 at 15 * 0.25 = 3.75 s.
TEST(CnvFileManager, SkipsAtStartAndBetweenPointsNumberTheKeptScans) {
  const SCnv cnv = SimpleCast(100);
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  const int scan = reader.FindVariable(72, -1, 0);
  const int seconds = reader.FindColumn(84, 52, 0, 0, 0);
  Load(reader, {0, scan, seconds}, 10, 5);
  ASSERT_EQ(reader.GetScansRead(), 18);
  const auto scans = Values(reader, scan);
  EXPECT_EQ(std::vector<double>(scans.begin(), scans.begin() + 3), (std::vector<double>{11, 16, 21}));
  EXPECT_EQ(Values(reader, 0)[2], 21.0);  // pressure 1 + i of scan i + 1
  EXPECT_DOUBLE_EQ(Values(reader, seconds)[1], 15 * 0.25);
  // A partial read takes its ranges from the kept scans, here 11 to 96, while the span getters
  // still give the header's 100.
  EXPECT_EQ(reader.RangesFromData(), 1);
  EXPECT_DOUBLE_EQ(reader.GetMinimum(scan), 11.0);
  EXPECT_DOUBLE_EQ(reader.GetMaximum(scan), 96.0);
  EXPECT_DOUBLE_EQ(reader.GetMinimum(0), 11.0);
  EXPECT_DOUBLE_EQ(reader.GetMaximum(0), 96.0);
  EXPECT_DOUBLE_EQ(reader.GetSpanMaximum(0), 100.0);  // the header's

  // The whole file: ranges are the header's.
  Load(reader, {0}, 0, 0);
  EXPECT_EQ(reader.GetScansRead(), 100);
  EXPECT_EQ(reader.RangesFromData(), 0);
  EXPECT_DOUBLE_EQ(reader.GetMaximum(0), 100.0);
}

// Skipping 20 of 20 scans is already refused, as nothing would be left. The second limit is the
// number of scans to process, not the file's: 6 is refused against 5 although the file holds 20.
// The same reader can then open another file after these refusals.
TEST(CnvFileManager, ReadOptionsBeyondTheScansAreRefused) {
  const SCnv cnv = SimpleCast(20);
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  reader.AllocateColumn(0, 1);
  reader.SetReadOptions(1, 0, 0, 20, 0, 1);
  EXPECT_EQ(reader.ReadScans(), 0);
  EXPECT_EQ(LastBox(), "Process Error|'Scans to skip at start' is greater than the number of scans in cast.cnv.");
  reader.SetReadOptions(1, 0, 5, 0, 6, 1);
  EXPECT_EQ(reader.ReadScans(), 0);
  EXPECT_EQ(LastBox(),
            "Process Error|'Scans to skip between points' is greater than the number of scans to process in cast.cnv.");
  // A file shorter than its header: the scans present are kept.
  SCnv shorter = cnv;
  auto lines = shorter.HeaderLines();
  Replace("# nvalues", "# nvalues = 50")(lines);
  Read(reader, shorter.Write("short.cnv", lines));
  Load(reader, {0});
  EXPECT_EQ(reader.GetScansRead(), 20);
}

TEST(CnvFileManager, ValuesNearTheBadFlagAreTheBadFlag) {
  const SCnv cnv = SimpleCast(4);
  std::string text;
  for (const auto& line : cnv.HeaderLines()) text += line + "\r\n";
  std::string data = cnv.Data();
  // The second scan's temperature as another writer rounds the flag; the
  // third's far enough from it to be a value.
  const std::size_t row = data.find("\r\n") + 2;
  // Fields are 11 characters wide and row is the length of one line with its ending, so row + 11
  // is the second field of the second scan. The new text is also 11 characters long, which keeps
  // the offset of the next replacement valid.
  data.replace(row + 11, 11, "  -9.99e-29");
  data.replace(2 * row + 11, 11, "  -9.90e-29");
  CCnvFileManager reader;
  Read(reader, tw::testing::WriteFile(tw::testing::SandboxDir() / "bad.cnv", text + data).string());
  // Skipping the first scan makes the ranges come from the data, so that the minimum shows which
  // values were counted. What remains is the flag, -9.90e-29 and 9.97; the flag is the lowest but
  // takes no part.
  Load(reader, {1}, 1);
  const auto t = Values(reader, 1);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(static_cast<float>(t[0]), reader.GetBadFlag());
  EXPECT_NE(static_cast<float>(t[1]), reader.GetBadFlag());
  EXPECT_FLOAT_EQ(static_cast<float>(reader.GetMinimum(1)), -9.9e-29f);
  EXPECT_FLOAT_EQ(static_cast<float>(reader.GetMaximum(1)), 9.97f);
}

// The last option is 0 in the first load, so the bad value in the flag column at index 3 spreads
// to the loaded columns, the scan count and the derived salinity included. With 1 the same scan
// keeps its pressure of 4.
TEST(CnvFileManager, FlaggedScansAreBadInEveryLoadedColumnUnlessPlotted) {
  SCnv cnv = SimpleCast(6);
  cnv.scans[3][3] = -9.99e-29;
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  const int scan = reader.FindVariable(72, -1, 0);
  const int salinity = reader.FindColumn(70, 49, 0, 0, 1);
  Load(reader, {0, scan, salinity}, 0, 0, 0, 0);
  for (int column : {0, scan, salinity}) {
    EXPECT_EQ(static_cast<float>(Values(reader, column)[3]), reader.GetBadFlag()) << column;
    EXPECT_NE(static_cast<float>(Values(reader, column)[2]), reader.GetBadFlag()) << column;
  }
  EXPECT_EQ(reader.HasData(3), 0);  // the flag column was only borrowed
  Load(reader, {0}, 0, 0, 0, 1);
  EXPECT_EQ(Values(reader, 0)[3], 4.0);
}

// The temperatures are divided by 1.00024 to turn IPTS-68 values into the ITS-90 ones the file
// holds, and 4.2914 S/m is the conductivity at which R = 1. At 0 dbar potential temperature equals
// the measured one, so the EOS-80 sigma can serve as the check for sigma-theta.
TEST(CnvFileManager, DerivedSalinityAndSigmaThetaMeetTheUnescoCheckValues) {
  // PSS-78: R = 1 at 15 degC (IPTS-68), 0 dbar gives 35; R = 1.888091 at 40
  // degC, 10000 dbar gives 40. EOS-80: sigma of 35 PSU at 5 degC, 0 dbar is
  // 27.67547 (its conductivity found with the library's own inverse).
  const double c5 = nsTWLCalc::Secant(3.0, 3.5, 1e-10, 35.0, 5.0, 0.0);
  SCnv cnv;
  cnv.columns = {kPressure, kTemperature, kConductivity};
  cnv.scans = {{0.0, 15.0 / 1.00024, 4.2914}, {10000.0, 40.0 / 1.00024, 1.888091 * 4.2914}, {0.0, 5.0 / 1.00024, c5}};
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  const int salinity = reader.FindColumn(70, 49, 0, 0, 1);
  const int density = reader.FindColumn(15, 53, 0, 0, 1);
  // Pressure, temperature and conductivity are not asked for; the reader has to fetch the inputs
  // of a derived column itself.
  Load(reader, {salinity, density});
  const auto s = Values(reader, salinity);
  EXPECT_NEAR(s[0], 35.0, 2e-4);
  EXPECT_NEAR(s[1], 40.0, 2e-3);
  EXPECT_NEAR(s[2], 35.0, 2e-4);
  EXPECT_NEAR(Values(reader, density)[2], 27.67547, 2e-4);
  // Ranges of the derived columns come from the values read.
  EXPECT_NEAR(reader.GetMinimum(salinity), 35.0, 2e-4);
  EXPECT_NEAR(reader.GetMaximum(salinity), 40.0, 2e-3);
  EXPECT_NEAR(reader.GetSpanMinimum(salinity), 35.0, 2e-4);
}

// Each of the first three scans has one different input bad, so every input is proved to matter by
// itself. The fourth is good and is thus the whole range.
TEST(CnvFileManager, DerivedValuesOfBadInputsAreBad) {
  SCnv cnv = SimpleCast(4);
  const double bad = -9.99e-29;
  cnv.scans[0][2] = bad;  // conductivity
  cnv.scans[1][1] = bad;  // temperature
  cnv.scans[2][0] = bad;  // pressure
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  const int salinity = reader.FindColumn(70, 49, 0, 0, 1);
  const int density = reader.FindColumn(15, 53, 0, 0, 1);
  Load(reader, {salinity, density});
  for (int column : {salinity, density}) {
    const auto v = Values(reader, column);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<float>(v[i]), reader.GetBadFlag()) << column << " " << i;
    EXPECT_NE(static_cast<float>(v[3]), reader.GetBadFlag());
    EXPECT_EQ(reader.GetMinimum(column), v[3]);  // the bad values widen nothing
  }
}

// One decibar is 1.450377 psi, so both files describe the same cast. The copy is converted before
// both are multiplied by 100, which gives 100 to 300 dbar: deep enough for a missing conversion to
// show in the salinity.
TEST(CnvFileManager, PressureInPsiGivesTheSameSalinity) {
  SCnv dbar = SimpleCast(3);
  SCnv psi = dbar;
  psi.columns[0] = kPressurePsi;
  for (auto& s : psi.scans) s[0] *= 1.450377;
  for (auto& s : dbar.scans) s[0] *= 100.0;
  for (auto& s : psi.scans) s[0] *= 100.0;
  CCnvFileManager a, b;
  Read(a, dbar.Write("a.cnv"));
  Read(b, psi.Write("b.cnv"));
  const int sa = a.FindColumn(70, 49, 0, 0, 1), sb = b.FindColumn(70, 49, 0, 0, 1);
  Load(a, {sa});
  Load(b, {sb});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Values(a, sa)[i], Values(b, sb)[i], 1e-4);
}

TEST(CnvFileManager, ReadsBinaryFilesAndFieldsOfEveryWriter) {
  SCnv binary = SimpleCast(5);
  binary.fileType = "binary";
  CCnvFileManager reader;
  Read(reader, binary.Write("b.cnv"));
  // Skipping one scan also checks that the binary reader moves on by whole rows: pressure begins
  // at 2 and conductivity at 3.501.
  Load(reader, {0, 2}, 1);
  EXPECT_EQ(Values(reader, 0), (std::vector<double>{2, 3, 4, 5}));
  EXPECT_FLOAT_EQ(static_cast<float>(Values(reader, 2)[0]), 3.501f);

  // Two- and three-digit exponents with and without the leading blank, and a
  // row of another writer's widths, split on blanks.
  SCnv ascii;
  ascii.columns = {kPressure, kTemperature};
  ascii.scans = {{1, 1}, {2, 2}, {3, 3}};
  std::string text;
  for (const auto& line : ascii.HeaderLines()) text += line + "\r\n";
  // In the second row the fields touch, so only the fixed width of 11 can separate 1.0000e+001
  // from -2.500e-001. The third row does not fit that width and is split on blanks. The values are
  // exact in float as well as double, so they can be compared for equality.
  text += " 1.0000e+00 2.5000e-01\r\n" "1.0000e+001-2.500e-001\r\n" "  7.5   -8.25\r\n";
  Read(reader, tw::testing::WriteFile(tw::testing::SandboxDir() / "forms.cnv", text).string());
  Load(reader, {0, 1});
  EXPECT_EQ(Values(reader, 0), (std::vector<double>{1.0, 10.0, 7.5}));
  EXPECT_EQ(Values(reader, 1), (std::vector<double>{0.25, -0.25, -8.25}));
}

namespace {

// A progress target that sets the stop flag after a number of positions.
class StopAfter : public tw::os::WindowProcedure {
 public:
  // Counts down to exactly 0, so a negative start never sets the flag.
  explicit StopAfter(int positions) : m_positions(positions) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    messages.push_back({message, wParam, lParam});
    // The position test comes first, so range messages do not use up the count.
    if (message == WM_CHARTIX_PROGRESS_POSITION && --m_positions == 0) stop = 1;
    return 0;
  }
  struct Sent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Sent> messages;
  // The reader is handed the address of this flag, so the object must outlive any read that uses
  // it.
  int stop = 0;

 private:
  int m_positions;
};

}  // namespace

// Progress runs from 0 to 100, so 1000 scans make a step of ten. A stop is no error: ReadScans
// still returns 1 and keeps the 40 scans read so far.
TEST(CnvFileManager, ProgressAndStopAtTheNextStep) {
  const SCnv cnv = SimpleCast(1000);
  CCnvFileManager reader;
  Read(reader, cnv.Write());
  StopAfter target(3);
  HWND window = tw::os::RegisterWindow(&target);
  reader.SetProgressTarget(window, &target.stop);
  Load(reader, {0});
  EXPECT_EQ(reader.GetScansRead(), 40);  // three steps of ten, then the fourth sees the flag
  // Guards the fixed indexes below: one range message, then positions 1, 2 and 3.
  ASSERT_GE(target.messages.size(), 4u);
  EXPECT_EQ(target.messages[0].message, WM_CHARTIX_PROGRESS_RANGE);
  EXPECT_EQ(target.messages[0].lParam, 100);
  EXPECT_EQ(target.messages[3].wParam, 3u);
  EXPECT_NE(target.messages.back().wParam, 100u);

  // The new target replaces the first one, whose flag is still set and would stop this read too.
  StopAfter never(-1);
  HWND second = tw::os::RegisterWindow(&never);
  reader.SetProgressTarget(second, &never.stop);
  const int salinity = reader.FindColumn(70, 49, 0, 0, 1);
  Load(reader, {salinity});
  EXPECT_EQ(reader.GetScansRead(), 1000);
  // A full read ends with position 100 and then a message naming the derived column whose range
  // has become known from the values.
  EXPECT_EQ(never.messages[never.messages.size() - 2].wParam, 100u);
  EXPECT_EQ(never.messages.back().message, WM_CHARTIX_RANGE_CHANGED);
  EXPECT_EQ(never.messages.back().wParam, static_cast<WPARAM>(salinity));
  DestroyWindow(window);
  DestroyWindow(second);
}

// A malformed line refuses the whole read, even after a good one, unlike a file that merely ends
// early, which keeps its scans. Lines are counted from 1 and include the header: with 20 header
// lines the data would start at 21 and the bad line be 22.
TEST(CnvFileManager, ALineThatHoldsNoScanIsReportedWithItsNumber) {
  SCnv ascii;
  ascii.columns = {kPressure, kTemperature};
  ascii.scans = {{1, 1}, {2, 2}, {3, 3}};
  std::string header;
  for (const auto& line : ascii.HeaderLines()) header += line + "\r\n";
  const long firstDataLine = static_cast<long>(ascii.HeaderLines().size()) + 1;
  // The second line of data: a value too many (once taken as its first two), one missing, a word.
  for (const char* second : {"  7.5   -8.25  9.0", "  7.5", "  7.5   minus"}) {
    SCOPED_TRACE(second);
    const std::string text = header + "  1.0   2.0\r\n" + second + "\r\n  3.0   4.0\r\n";
    CCnvFileManager reader;
    Read(reader, tw::testing::WriteFile(tw::testing::SandboxDir() / "cast.cnv", text).string());
    reader.AllocateColumn(0, 1);
    reader.AllocateColumn(1, 1);
    reader.SetReadOptions(1, 0, 0, 0, 0, 1);
    EXPECT_EQ(reader.ReadScans(), 0);
    EXPECT_EQ(LastBox(), "Process Error|Error, no scan in line " + std::to_string(firstDataLine + 1) + " of cast.cnv.");
  }
}
