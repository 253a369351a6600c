// The TEOS-10 derive over .cnv files of a simulated cast: the chosen
// variables before the flag with the routines' values, each source of
// position and pressure, the thermosalinograph columns, and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/calc/Formulas.h"
#include "platform/gsw/Gsw.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/saltprops/SaltpropsData.h"
#include "processing/algorithms/saltprops/TextFileReader.h"

using namespace cnvtest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

namespace {

// The tests state temperatures on the 1990 scale, while Salinity takes them on the 1968 scale,
// hence the factor in each expected value.
constexpr double kT68PerT90 = 1.00024;

// The table's short name of a variable (whatever the naming scheme).
std::string Name(int calcID, int unitID, int ordinal = 0) {
  VARIABLE v{};
  v.calcID = calcID;
  v.unitID = unitID;
  v.ordinal = ordinal;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. An unknown identifier is reported with its number.
  EXPECT_TRUE(GetVariableNameFromID(&v)) << calcID;
  return v.name;
}

// The object comes back as a bare pointer. Each test adds it at once to the record's array, which
// owns it from then on.
CCalc* Teos10(int calcID, int unitID, int ordinal = 0) {
  CCalc* calc = CreateCalcObject(calcID);
  calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  return calc;
}

// A profiler's cast: pressure, two pairs of temperature (ITS-90) and
// conductivity (S/m), the flag.
SCnvFile ProfilerCast(int scans, bool binary = false) {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6, 0), Name(12, 58, 0), Name(81, 6, 1), Name(12, 58, 1), "flag"};
  file.binary = binary;
  // Scan 10 has pressure 20, temperatures 19.9 and 19.91 and conductivities 4.99 and 4.991. The
  // pairs differ by 0.01 degrees, far more than the tolerance, so a Conservative Temperature taken
  // from the wrong pair is noticed.
  file.scans = MakeScans(scans, 6, [](int s, int c) {
    switch (c) {
      case 0: return 2.0 * s;
      case 1: return 20.0 - 0.01 * s;
      case 2: return 5.0 - 0.001 * s;
      case 3: return 20.01 - 0.01 * s;
      case 4: return 5.001 - 0.001 * s;
      default: return 0.0;
    }
  });
  return file;
}

// The file's bytes with raw header lines put after its first line.
std::string WithRawLines(const SCnvFile& file, const std::string& name, const std::string& lines) {
  // The lines go in right behind the first line break, so each of them must bring its own CR LF.
  std::string bytes = file.Bytes();
  bytes.insert(bytes.find("\r\n") + 2, lines);
  return WriteFile(SandboxDir() / name, bytes).string();
}

// The pair's water as the library must find it from the columns.
struct Water {
  double t90, sp, p;
};
// Works only with ProfilerCast's column order: 1 and 2 are the first pair, 3 and 4 the second, and
// both share the pressure in column 0.
Water PairOf(const SCnvFile& file, int scan, int pair) {
  const auto& s = file.scans[static_cast<std::size_t>(scan)];
  const double t90 = s[pair == 0 ? 1 : 3], c = s[pair == 0 ? 2 : 4], p = s[0];
  return {t90, Salinity(c, t90 * kT68PerT90, p), p};
}

class Saltprops : public ::testing::TestWithParam<bool> {
 protected:
  // Holds the local time fixed, so that the date line in the header can be compared as a whole.
  FixedLocalTime time;
};

TEST_P(Saltprops, AddsTheChosenVariablesBeforeTheFlagAtTheHeaderPosition) {
  const SCnvFile file = ProfilerCast(700, GetParam());
  const std::string input =
      WithRawLines(file, "cast.cnv", "* NMEA Latitude = 16 00.00 N\r\n* NMEA Longitude = 100 00.00 W\r\n");
  SDriver<SSaltpropsData> driver(input, (SandboxDir() / "out.cnv").string());
  // No text file exists beside this input. The run would fail if the header's position did not
  // keep it from being opened.
  driver.record.m_nLatLonSource = 1;  // the header's lines come first
  // The second variable is of ordinal 1 and the others of ordinal 0, so both pairs are needed and
  // their fields stand mixed in the output.
  driver.record.m_CalcArray.Add(Teos10(8000, 89, 0));
  driver.record.m_CalcArray.Add(Teos10(8001, 65, 1));
  driver.record.m_CalcArray.Add(Teos10(8004, 11, 0));
  driver.record.m_CalcArray.Add(Teos10(8004, 55, 0));
  ASSERT_EQ(DoSaltprops(&driver.record), 1) << (Errors().empty() ? "" : Errors().back());

  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.scans.size(), 700u);
  // Six input columns and four new ones make 10. The line has 12 characters and is padded with
  // blanks to 44.
  EXPECT_EQ(read.Line("# nquan = "), "# nquan = 10" + std::string(44 - 12, ' '));
  EXPECT_EQ(read.Line("# name 4 = "), "# name 4 = " + file.names[4] + ": column 4");
  for (int k = 0; k < 4; ++k) {
    const CCalc* calc = driver.record.m_CalcArray.GetAt(k);
    EXPECT_EQ(read.Line("# name " + std::to_string(5 + k) + " = "),
              "# name " + std::to_string(5 + k) + " = " + Name(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal()) +
                  ": " + calc->FullName());
  }
  EXPECT_EQ(read.Line("# name 9 = "), "# name 9 = flag: flag");
  EXPECT_NE(read.Line("# span 9 ="), "");
  // Ten columns are numbered 0 to 9, so a span 10 would mean one line too many.
  EXPECT_EQ(read.Line("# span 10 ="), "");
  const int fileType = read.IndexOf("# file_type = ");
  // Counting back from the file type line checks the order of the module's lines and that nothing
  // stands between them.
  auto before = [&](int k) { return read.header[static_cast<std::size_t>(fileType - k)]; };
  EXPECT_EQ(before(5), "# Saltprops_date = Mar 06 2026 09:05:03, 7.23.1 [Saltprops_vars = 4]");
  EXPECT_EQ(before(4), "# Saltprops_in = " + input);
  EXPECT_EQ(before(3), "# Saltprops_latitude_source: header,  16.0000");
  EXPECT_EQ(before(2), "# Saltprops_longitude_source: header, -100.0000");
  EXPECT_EQ(before(1), "# Using the GSW Toolkit version 3.01");

  // The scans fall in different blocks of 16: 0 opens the first block, 350 lies inside a full one,
  // and 699 is the last scan of the final block, which has only 12.
  for (int s : {0, 350, 699}) {
    const auto& row = read.scans[static_cast<std::size_t>(s)];
    const Water a = PairOf(file, s, 0), b = PairOf(file, s, 1);
    // 260 is 100 degrees west in degrees east. The expected values come straight from the library
    // routines, with the first pair's salinity and temperature.
    const double sa = gsw_sa_from_sp(a.sp, a.p, 260.0, 16.0), ct = gsw_ct_from_t(sa, a.t90, a.p);
    const double sa2 = gsw_sa_from_sp(b.sp, b.p, 260.0, 16.0), ct2 = gsw_ct_from_t(sa2, b.t90, b.p);
    // ASCII fields keep the print form's decimals; binary fields are floats.
    EXPECT_NEAR(row[5], sa, 1e-4) << s;
    // Field 6 belongs to the second pair, so it is compared with ct2 and not with ct.
    EXPECT_NEAR(row[6], ct2, 1e-4) << s;
    EXPECT_NEAR(row[7], gsw_rho(sa, ct, a.p), 1e-3) << s << " in-situ density in kg/m^3";
    EXPECT_NEAR(row[8], gsw_rho(sa, ct, 1000.0) - 1000.0, 1e-4) << s << " sigma-1";
    EXPECT_EQ(row[9], 0.0) << "the flag stays last";
    // The copied columns are compared with the input as read back, not with the computed numbers,
    // which were already rounded when the input was written.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(row[static_cast<std::size_t>(c)], ReadCnv(input).scans[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)]);
  }
  EXPECT_EQ(driver.window.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
  EXPECT_EQ(driver.window.percents.size(), 2u) << "the first scan and the 500th";
}

// A pair's variables alone, with the other pair's water never worked out,
// give the same fields as both pairs' variables together.
TEST_P(Saltprops, EachPairAloneGivesTheFieldsOfBothTogether) {
  const SCnvFile file = ProfilerCast(300, GetParam());
  const std::string input = WriteFile(SandboxDir() / "pairs.cnv", file.Bytes()).string();
  // Runs the derive over the same input with a given choice of variables and returns the scans.
  // Each run has its own output file, so the results can be compared afterwards.
  auto derived = [&](const std::vector<std::pair<int, int>>& chosen, const std::string& name) {
    SDriver<SSaltpropsData> driver(input, (SandboxDir() / name).string());
    driver.record.m_dLatitude = 16.0;
    driver.record.m_dLongitude = -100.0;
    for (auto [calcID, ordinal] : chosen) driver.record.m_CalcArray.Add(Teos10(calcID, calcID == 8000 ? 89 : 65, ordinal));
    EXPECT_EQ(DoSaltprops(&driver.record), 1) << (Errors().empty() ? "" : Errors().back());
    return ReadCnv(driver.record.m_strOutputPath).scans;
  };
  // The new columns begin at 5 in the order chosen: the first pair's two variables at 5 and 6, the
  // second pair's at 7 and 8.
  const auto both = derived({{8000, 0}, {8001, 0}, {8000, 1}, {8001, 1}}, "both.cnv");
  const auto first = derived({{8000, 0}, {8001, 0}}, "first.cnv");
  const auto second = derived({{8000, 1}, {8001, 1}}, "second.cnv");
  ASSERT_EQ(both.size(), 300u);
  ASSERT_EQ(first.size(), 300u);
  ASSERT_EQ(second.size(), 300u);
  for (std::size_t s = 0; s < both.size(); ++s)
    for (std::size_t k = 0; k < 2; ++k) {
      // Equality is exact: leaving out the other pair must not change a single digit. The last
      // block of the 300 scans holds 12, so a short block is covered as well.
      EXPECT_EQ(first[s][5 + k], both[s][5 + k]) << s << "/" << k;
      EXPECT_EQ(second[s][5 + k], both[s][7 + k]) << s << "/" << k;
    }
}

INSTANTIATE_TEST_SUITE_P(AsciiAndBinary, Saltprops, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "binary" : "ascii"; });

// Position and pressure from the text file beside the input: the later of
// two latitude lines, a key in small letters, a western longitude used as
// degrees east.
TEST(SaltpropsSources, TheTextFileBesideTheInput) {
  FixedLocalTime time;
  SCnvFile file;  // no pressure column: a thermosalinograph at the surface
  file.names = {Name(81, 6, 0), Name(12, 58, 0), "flag"};
  // Scan 1 has 26 degrees and 5.5 S/m, the values used for the expected salinity below.
  file.scans = MakeScans(3, 3, [](int s, int c) { return c == 0 ? 25.0 + s : c == 1 ? 5.5 : 0.0; });
  const std::string input = file.Write("tsg.cnv");
  // The second latitude must win, with no blank after its key. The last line matches no key and
  // must be passed over.
  WriteFile(SandboxDir() / "tsg.txt", "latitude: -30.0\r\nLatitude:12.5\r\nLONGITUDE:   -70\r\nPressure: 5\r\nnotes\r\n");
  SDriver<SSaltpropsData> driver(input, (SandboxDir() / "out.cnv").string());
  driver.record.m_nLatLonSource = 1;
  driver.record.m_nPressureSource = 1;
  driver.record.m_CalcArray.Add(Teos10(8000, 89));
  ASSERT_EQ(DoSaltprops(&driver.record), 1);
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_EQ(read.Line("# Saltprops_latitude_source"), "# Saltprops_latitude_source: text file,  12.5000");
  // The header shows the longitude as it was read, -70, while the calculation uses 290.
  EXPECT_EQ(read.Line("# Saltprops_longitude_source"), "# Saltprops_longitude_source: text file,  -70.0000");
  EXPECT_EQ(read.Line("# Saltprops_pressure_source"), "# Saltprops_pressure_source: text file, 5.000000");
  const double sp = Salinity(5.5, 26.0 * kT68PerT90, 5.0);
  EXPECT_NEAR(read.scans[1][2], gsw_sa_from_sp(sp, 5.0, 290.0, 12.5), 1e-4);
  // Checks the test itself: if both latitudes gave nearly the same Absolute Salinity, the
  // comparison above could not show which line was used.
  EXPECT_GT(std::abs(gsw_sa_from_sp(sp, 5.0, 290.0, 12.5) - gsw_sa_from_sp(sp, 5.0, 290.0, -30.0)), 1e-4)
      << "the two latitudes must be told apart";
}

TEST(SaltpropsSources, TheValuesEnteredAndAPressureColumnInPsi) {
  FixedLocalTime time;
  SCnvFile file;
  file.names = {Name(67, 48), Name(81, 6, 0), Name(12, 58, 0), "flag"};
  // The pressures are in psi: one below zero, one that is exactly 1000 dbar, and one bad.
  file.scans = {{-14.5, 10.0, 4.0, 0.0}, {1450.377, 10.0, 4.0, 0.0}, {kBad, 10.0, 4.0, 0.0}};
  const std::string input = file.Write("cast.cnv");
  SDriver<SSaltpropsData> driver(input, (SandboxDir() / "out.cnv").string());
  driver.record.m_dLatitude = -40.0;
  driver.record.m_dLongitude = 170.0;
  // The source settings keep their default of 0, so the entered position is used and no text file
  // is needed.
  driver.record.m_CalcArray.Add(Teos10(8000, 89));
  ASSERT_EQ(DoSaltprops(&driver.record), 1);
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_EQ(read.Line("# Saltprops_latitude_source"), "# Saltprops_latitude_source: user entered -40.0000");
  EXPECT_EQ(read.Line("# Saltprops_longitude_source"), "# Saltprops_longitude_source: user entered  170.0000");
  EXPECT_EQ(read.Line("# Saltprops_pressure_source"), "") << "the file has a pressure column";
  for (int s = 0; s < 2; ++s) {
    const double p = s == 0 ? 0.0 : 1000.0;  // negative pressure is the surface; psi to dbar
    const double sp = Salinity(4.0, 10.0 * kT68PerT90, p);
    EXPECT_NEAR(read.scans[static_cast<std::size_t>(s)][3], gsw_sa_from_sp(sp, p, 170.0, -40.0), 1e-4) << s;
  }
  // Without a pressure no salinity can be worked out from the conductivity, so the derived field
  // carries the flag too.
  EXPECT_EQ(read.scans[2][3], kBad) << "a bad pressure stays bad";
}

// A TWL 87: its intake temperature, remote temperature and salinity columns.
SCnvFile WakelineFile() {
  SCnvFile file;
  // There is neither conductivity nor pressure: the salinity is read from its own column, and the
  // pressure falls back to the entered value.
  file.names = {Name(115, 6), Name(123, 6), Name(122, 49), "flag"};
  file.scans = {{12.0, 11.5, 34.0, 0.0}, {12.5, 12.0, 34.1, 0.0}};
  return file;
}

TEST(SaltpropsWakeline, ItsOwnColumnsGiveTheTemperaturesAndSalinity) {
  FixedLocalTime time;
  const std::string input = WakelineFile().Write("tsg.cnv");
  SDriver<SSaltpropsData> driver(input, (SandboxDir() / "out.cnv").string());
  // Type 6 makes FindRoles accept the three identifiers. The next test runs the same columns under
  // type 3.
  driver.record.m_nInstrumentType = 6;
  driver.record.m_dLatitude = 50.0;
  driver.record.m_dLongitude = -30.0;
  driver.record.m_CalcArray.Add(Teos10(8000, 89));
  driver.record.m_CalcArray.Add(Teos10(8001, 65));
  ASSERT_EQ(DoSaltprops(&driver.record), 1) << (Errors().empty() ? "" : Errors().back());
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_NE(read.IndexOf("# Saltprops_instrument = TWL 87 Wakeline Thermosalinograph"), -1);
  EXPECT_EQ(read.Line("# Saltprops_pressure_source"), "# Saltprops_pressure_source: user entered 0.000000");
  // Scan 1 has salinity 34.1, and 30 degrees west is 330 degrees east. The salinity enters as it
  // stands in the column.
  const double sa = gsw_sa_from_sp(34.1, 0.0, 330.0, 50.0);
  EXPECT_NEAR(read.scans[1][3], sa, 1e-4);
  // The remote temperature (the second column, as read) is the water's.
  EXPECT_NEAR(read.scans[1][4], gsw_ct_from_t(sa, 12.0, 0.0), 1e-4);
}

TEST(SaltpropsWakeline, TheSameFileOfAnotherInstrumentAsksForTheWakeline) {
  FixedLocalTime time;
  const std::string input = WakelineFile().Write("tsg.cnv");
  SDriver<SSaltpropsData> driver(input, (SandboxDir() / "out.cnv").string());
  // Under type 3 the temperature is still recognised, as otherwise the missing-temperature message
  // would come first. The salinity column gets no role, and that leads to the hint.
  driver.record.m_nInstrumentType = 3;
  driver.record.m_CalcArray.Add(Teos10(8000, 89));
  EXPECT_EQ(DoSaltprops(&driver.record), 0);
  // A fatal check, because calling back() on an empty list is undefined.
  ASSERT_FALSE(Errors().empty());
  EXPECT_EQ(Errors().back(),
            "Error, please select 'TWL 87 Wakeline' in the combo box on the data setup tab when processing the file " +
                input);
}

TEST(SaltpropsRefusals, MissingTextFileTemperatureAndUnknownVariables) {
  FixedLocalTime time;
  {
    const std::string input = ProfilerCast(3).Write("cast.cnv");
    SDriver<SSaltpropsData> driver(input, (SandboxDir() / "out.cnv").string());
    // The cast has a pressure column but no position in its columns or header, so the text file is
    // needed, and there is none.
    driver.record.m_nLatLonSource = 1;
    driver.record.m_CalcArray.Add(Teos10(8000, 89));
    EXPECT_EQ(DoSaltprops(&driver.record), 0);
    EXPECT_EQ(Errors().back(), "Error, failed to obtain latitude or longitude or pressure from text file.See log for details.");
  }
  {
    SCnvFile file;
    // Conductivity and pressure are there, but without a temperature neither salinity nor
    // Conservative Temperature can be derived.
    file.names = {Name(67, 3), Name(12, 58, 0), "flag"};
    file.scans = {{1.0, 4.0, 0.0}};
    const std::string input = file.Write("notemp.cnv");
    SDriver<SSaltpropsData> driver(input, (SandboxDir() / "out2.cnv").string());
    driver.record.m_CalcArray.Add(Teos10(8000, 89));
    EXPECT_EQ(DoSaltprops(&driver.record), 0);
    EXPECT_EQ(Errors().back(), "Error, temperature is not included in " + input);
  }
  for (const bool inPlace : {false, true}) {
    // An identifier that is no TEOS-10 variable: reported, and the file
    // fails; no output cut after its first scan passes for a processed
    // file, and an input to be replaced stays whole.
    const std::string input = ProfilerCast(5).Write("cast3.cnv");
    const std::string before = ReadFile(input);
    const std::string output = inPlace ? input : (SandboxDir() / "out3.cnv").string();
    SDriver<SSaltpropsData> driver(input, output);
    driver.record.m_CalcArray.Add(Teos10(8000, 89));
    // The first variable is valid and the second is not, so the failure comes while the first
    // scan's row is being put together.
    driver.record.m_CalcArray.Add(Teos10(70, 49));
    EXPECT_EQ(DoSaltprops(&driver.record), 0);
    EXPECT_EQ(Errors().back(), "Saltprops Error, did not know how to convert id = 70");
    // In place, input and output are the same path, so unchanged bytes show that a failed run did
    // not replace the file.
    EXPECT_EQ(ReadFile(input), before);
    if (!inPlace) {
      EXPECT_FALSE(std::filesystem::exists(output));
    }
  }
}

// An input whose last column is not the flag keeps every column as it was
// and gets the new ones after them.
TEST(SaltpropsColumns, WithoutAFlagLastTheNewColumnsFollowTheInputs) {
  FixedLocalTime time;
  SCnvFile file;
  // With no flag at the end, the new column has to land at index 3, behind all three input
  // columns.
  file.names = {Name(67, 3), Name(81, 6, 0), Name(12, 58, 0)};
  file.scans = {{10.0, 10.0, 4.0}, {20.0, 9.0, 3.9}};
  const std::string input = file.Write("noflag.cnv");
  SDriver<SSaltpropsData> driver(input, (SandboxDir() / "out.cnv").string());
  // Reference Salinity depends on practical salinity alone, so this test can leave the position at
  // its default of 0.
  driver.record.m_CalcArray.Add(Teos10(8003, 89));
  ASSERT_EQ(DoSaltprops(&driver.record), 1) << (Errors().empty() ? "" : Errors().back());
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_EQ(read.Line("# name 2 = "), "# name 2 = " + file.names[2] + ": column 2");
  EXPECT_EQ(read.Line("# name 3 = ").substr(0, 11 + Name(8003, 89).size()), "# name 3 = " + Name(8003, 89));
  EXPECT_EQ(read.Line("# nquan = ").substr(0, 11), "# nquan = 4");
  ASSERT_EQ(read.scans.size(), 2u);
  EXPECT_EQ(read.scans[1][2], 3.9);
  // Scan 1 supplies the inputs: 3.9 S/m, 9 degrees on the 1990 scale and 20 dbar.
  EXPECT_NEAR(read.scans[1][3], gsw_sr_from_sp(Salinity(3.9, 9.0 * kT68PerT90, 20.0)), 1e-4);
}

TEST(SaltpropsInPlace, TheInputIsReplacedWhenComplete) {
  FixedLocalTime time;
  const std::string input = ProfilerCast(20).Write("cast.cnv");
  SDriver<SSaltpropsData> driver(input, input);
  driver.record.m_dLatitude = 10.0;
  driver.record.m_CalcArray.Add(Teos10(8003, 89));
  ASSERT_EQ(DoSaltprops(&driver.record), 1);
  const SCnvRead read = ReadCnv(input);
  ASSERT_EQ(read.scans.size(), 20u);
  // The expected value comes from a cast made anew, because the run has replaced the original
  // input. Field 5 is where the flag stood before.
  EXPECT_NEAR(read.scans[3][5], gsw_sr_from_sp(PairOf(ProfilerCast(20), 3, 0).sp), 1e-4);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SandboxDir())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file left";
}

TEST(SaltpropsTextFileReader, KeysAndNumbers) {
  // The reader is used directly here, without a derive run around it.
  teos10a::STextFileReader reader;
  double v = 0.0;
  // The key matches in small letters, and the hemisphere letter after the number is ignored; the
  // sign alone decides.
  EXPECT_EQ(reader.ReadOneParam("latitude:  -12.25 N", "Latitude:", &v), 1);
  EXPECT_EQ(v, -12.25);
  EXPECT_EQ(reader.ReadOneParam("Latitude: north", "Latitude:", &v), 0);
  EXPECT_EQ(reader.ReadOneParam(" Latitude: 3", "Latitude:", &v), 0) << "the key starts the line";
  // The path leads to "none.txt", which does not exist, so the answer is 0.
  EXPECT_EQ(reader.ReadTextFile((SandboxDir() / "none.cnv").string().c_str()), 0);
}

}  // namespace
