// The calculator driven as a person drives it: values typed and tabbed away
// from, pages switched, the report written and the viewer started.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "platform/gsw/Gsw.h"
#include "platform/help/HtmlHelp.h"
#include "tools/seawater/TarnwellCalculator.h"
#include "tools/seawater/reckonaii/Calculate.h"
#include "castview/hub/splash/CastviewSplashScreen.h"
#include "tools/seawater/reckonaii/tests/ReckonaTestSupport.h"

namespace reckona_test {
namespace {

namespace fs = std::filesystem;

// Splits text at each occurrence of end. Empty lines in the middle are kept, but a final
// terminator adds no empty line: "a\r\nb\r\n" gives two lines, and so does "a\r\nb". Empty text
// gives no lines. The line counts asserted below rely on this. The terminator must not be empty,
// or at would never advance.
std::vector<std::string> Lines(const std::string& text, const char* end = "\r\n") {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t next = text.find(end, at);
    if (next == std::string::npos) {
      if (at < text.size()) lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, next - at));
    at = next + std::strlen(end);
  }
  return lines;
}

// std::stod throws when the text does not start with a number, so a box showing words instead of a
// figure ends the test here rather than comparing as zero.
double Number(const std::string& text) { return std::stod(text); }

// Typing a salinity makes it the input, and the conductivity becomes the derived value. The test
// checks that by feeding the conductivity shown back through the library's Salinity.
TEST_F(ReckonaTest, ASalinityTypedAndTabbedAwayDerivesTheConductivity) {
  Run([&](HWND sheet) {
    EXPECT_EQ(TestDriver::Text(sheet, IDOK), "Calculate");
    EXPECT_EQ(TestDriver::Text(sheet, IDCANCEL), "Exit");
    EXPECT_EQ(TestDriver::Text(sheet, IDC_REPORT), "Report");

    TypeAndTab(sheet, IDC_SALINITY, "40");
    EXPECT_EQ(Text(sheet, IDC_SALINITY), "40.00000");
    EXPECT_EQ(SharedReckona().m_SalinityIsInput, 1);
    const double c = Number(Text(sheet, IDC_CONDUCTIVITY));
    // The conductivity is read from the box's rounded text, so the salinity comes back only to
    // about 1e-4, not exactly.
    EXPECT_NEAR(nsTWLCalc::Salinity(c, SharedReckona().m_Temperature68, 0.0), 40.0, 1e-4);
    EXPECT_GT(c, 4.8);
    // The focus moved on to the next box.
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_REFERENCE_PRESSURE);

    // A later pressure recomputes the conductivity for the same salinity.
    TypeAndTab(sheet, IDC_PRESSURE, "1000");
    EXPECT_EQ(Text(sheet, IDC_PRESSURE), "1000.000");
    const double deeper = Number(Text(sheet, IDC_CONDUCTIVITY));
    EXPECT_NE(deeper, c);
    EXPECT_NEAR(nsTWLCalc::Salinity(deeper, SharedReckona().m_Temperature68, 1000.0), 40.0, 1e-4);

    // Every result line for the state shown.
    const std::vector<std::string> results = Lines(Text(sheet, IDC_RESULTS));
    // A failed ASSERT leaves only this lambda. Run then still clicks IDCANCEL, so the sheet closes
    // and the application can end.
    ASSERT_EQ(results.size(), 12u);
    EXPECT_EQ(results[0].rfind("depth [salt water, m] = ", 0), 0u);
    // The latitude is still 0, where the library's Gravity gives exactly 9.780318. Comparing
    // rfind(text, 0) with 0 tests that the line starts with that text.
    EXPECT_EQ(results[11].rfind("gravity [m s^-2] = 9.780318", 0), 0u);
  });
}

TEST_F(ReckonaTest, RefusedOrUnreadableValuesRevertAndEnterMovesOn) {
  Run([&](HWND sheet) {
    const std::string before = Text(sheet, IDC_CONDUCTIVITY);
    // 120 reads as a number but is refused, while "north" below cannot be read at all. Both end
    // the same way, with the box's earlier text back in place.
    TypeAndTab(sheet, IDC_CONDUCTIVITY, "120");
    EXPECT_EQ(Text(sheet, IDC_CONDUCTIVITY), before);
    TypeAndTab(sheet, IDC_LATITUDE, "north");
    EXPECT_EQ(Text(sheet, IDC_LATITUDE), "0.0");

    // Enter makes no line in the box: it moves on, and the value is taken.
    EXPECT_TRUE(driver.SetText(Page(sheet), IDC_TEMPERATURE90, "10"));
    EXPECT_TRUE(driver.PressKey(VK_RETURN));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_CONDUCTIVITY);
    EXPECT_EQ(Text(sheet, IDC_TEMPERATURE90), "10.000000");
    // The two temperature boxes show one temperature on two scales, T68 = 1.00024 * T90, so 10 on
    // the 1990 scale gives 10.002400.
    EXPECT_EQ(Text(sheet, IDC_TEMPERATURE68), "10.002400");

    // Calculate closes nothing; it takes the focus, which takes the value.
    EXPECT_TRUE(driver.SetText(Page(sheet), IDC_PRESSURE, "250"));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_EQ(Text(sheet, IDC_PRESSURE), "250.000");
  });
}

// The pages hand values over as text with six decimals, so digits beyond those are lost when the
// page changes. 12.3456789 arrives as 12.345679 and stays so on the way back.
TEST_F(ReckonaTest, SwitchingPagesCarriesTheValuesAtSixDecimals) {
  Run([&](HWND sheet) {
    TypeAndTab(sheet, IDC_TEMPERATURE90, "12.3456789");
    TypeAndTab(sheet, IDC_LATITUDE, "45.25");
    // A pressure still being edited is taken when the page is left.
    EXPECT_TRUE(driver.SetText(Page(sheet), IDC_PRESSURE, "1234.5678912"));
    ASSERT_TRUE(ShowPage(sheet, 1));
    EXPECT_EQ(Text(sheet, IDC_TEOS_P), "1234.567891");
    EXPECT_EQ(Text(sheet, IDC_TEOS_T), "12.345679");
    EXPECT_EQ(Text(sheet, IDC_TEOS_LATITUDE), "45.250000");
    EXPECT_EQ(Text(sheet, IDC_TEOS_PREF), "0.000000");
    EXPECT_EQ(Text(sheet, IDC_TEOS_LONGITUDE), "0.000000");
    EXPECT_EQ(Text(sheet, IDC_TEOS_SATURATION), "1.0");
    char sp[32];
    // %lf prints six decimals, the same form the TEOS-10 box uses. The text is kept because the
    // salinity read back on the first page must equal this rounded figure, not the longer one held
    // before the switch.
    std::snprintf(sp, sizeof sp, "%lf", SharedReckona().m_Salinity);
    EXPECT_EQ(Text(sheet, IDC_TEOS_SP), sp);

    ASSERT_TRUE(ShowPage(sheet, 0));
    const nsTWLCalc::CReckona& r = SharedReckona();
    EXPECT_EQ(r.m_SalinityIsInput, 1) << "the library now takes the salinity";
    EXPECT_DOUBLE_EQ(r.m_Temperature90, 12.345679);
    EXPECT_DOUBLE_EQ(r.m_Pressure, 1234.567891);
    EXPECT_DOUBLE_EQ(r.m_Salinity, std::stod(sp));
    // The box shows three decimals, while the shared calculator above still holds 1234.567891. The
    // display format does not round the stored value.
    EXPECT_EQ(Text(sheet, IDC_PRESSURE), "1234.568");
  });
}

// The TEOS-10 page's figures are the Gibbs SeaWater routines' for its inputs,
// in each of the three salinity modes.
TEST_F(ReckonaTest, TheTeos10ResultsAreTheGibbsSeaWaterFunctionsOfItsInputs) {
  Run([&](HWND sheet) {
    ASSERT_TRUE(ShowPage(sheet, 1));
    TypeAndTab(sheet, IDC_TEOS_LONGITUDE, "260");
    TypeAndTab(sheet, IDC_TEOS_LATITUDE, "16");
    TypeAndTab(sheet, IDC_TEOS_P, "300");
    TypeAndTab(sheet, IDC_TEOS_T, "8.5");
    TypeAndTab(sheet, IDC_TEOS_PREF, "1000");
    // Typing the practical salinity makes it the given one of the three, so the absolute and
    // reference salinity boxes now show values derived from it.
    TypeAndTab(sheet, IDC_TEOS_SP, "35.5");
    const double sp = 35.5, t = 8.5, p = 300, pr = 1000, lon = 260, lat = 16;
    const double sa = gsw_sa_from_sp(sp, p, lon, lat);
    EXPECT_EQ(Text(sheet, IDC_TEOS_SA), FormatValue("%1.6lf", sa));
    EXPECT_EQ(Text(sheet, IDC_TEOS_SR), FormatValue("%1.6lf", gsw_sr_from_sp(sp)));
    const double ct = gsw_ct_from_t(sa, t, p);
    // The order is that of the page's result lines, since entry i is compared with line i. gsw_rho
    // stands twice: first at the water's own pressure of 300, then at the reference pressure of
    // 1000. The 1.0 passed to the freezing functions is the saturation fraction the page starts
    // with, which this test leaves alone.
    const double expected[] = {gsw_sstar_from_sa(sa, p, lon, lat), ct, gsw_pt_from_t(sa, t, p, pr),
                               gsw_deltasa_from_sp(sp, p, lon, lat), gsw_rho(sa, ct, p), gsw_rho(sa, ct, pr),
                               gsw_alpha(sa, ct, p), gsw_beta(sa, ct, p), gsw_specvol(sa, ct, p),
                               gsw_specvol_anom(sa, ct, p), gsw_sound_speed(sa, ct, p), gsw_internal_energy(sa, ct, p),
                               gsw_enthalpy(sa, ct, p), gsw_dynamic_enthalpy(sa, ct, p), gsw_entropy_from_t(sa, t, p),
                               gsw_ct_freezing(sa, p, 1.0), gsw_t_freezing(sa, p, 1.0), gsw_latentheat_melting(sa, p),
                               gsw_latentheat_evap_ct(sa, ct), gsw_kappa(sa, ct, p), gsw_grav(lat, p)};
    const std::vector<std::string> lines = Lines(Text(sheet, IDC_RESULTS));
    // Equal sizes are required before the loop, which indexes expected by line number.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The first result has five decimals and the others six significant digits. On this page two
      // spaces follow every value, so they belong to the expected text.
      const std::string value = FormatValue(i == 0 ? "%1.5lf" : "%g", expected[i]) + "  ";
      // The value starts three characters after the place where " = " is found, which skips the
      // name and the unit.
      EXPECT_EQ(lines[i].substr(lines[i].find(" = ") + 3), value) << lines[i];
    }
    EXPECT_EQ(lines[0].rfind("Preformed Salinity [g kg^-1] = ", 0), 0u);
    EXPECT_EQ(lines[20].rfind("gravity [m s^-2] = ", 0), 0u);

    // Absolute salinity given: practical and reference salinity follow.
    TypeAndTab(sheet, IDC_TEOS_SA, "36");
    const double spFromSa = gsw_sp_from_sa(36, p, lon, lat);
    EXPECT_EQ(Text(sheet, IDC_TEOS_SP), FormatValue("%1.6lf", spFromSa));
    // The reference salinity comes from the practical salinity just derived, not straight from the
    // absolute one. The expected value takes the same two steps, so it rounds alike.
    EXPECT_EQ(Text(sheet, IDC_TEOS_SR), FormatValue("%1.6lf", gsw_sr_from_sp(spFromSa)));
    // Reference salinity given; an unreadable one is put back.
    TypeAndTab(sheet, IDC_TEOS_SR, "35");
    const double spFromSr = gsw_sp_from_sr(35);
    EXPECT_EQ(Text(sheet, IDC_TEOS_SP), FormatValue("%1.6lf", spFromSr));
    EXPECT_EQ(Text(sheet, IDC_TEOS_SA), FormatValue("%1.6lf", gsw_sa_from_sp(spFromSr, p, lon, lat)));
    TypeAndTab(sheet, IDC_TEOS_SR, "salty");
    // What comes back is the text as it was typed, "35", not the six-decimal form used for derived
    // salinities.
    EXPECT_EQ(Text(sheet, IDC_TEOS_SR), "35");

    // Outside the atlas the routines have no answer: the page says so.
    TypeAndTab(sheet, IDC_TEOS_LATITUDE, "95");
    EXPECT_EQ(Text(sheet, IDC_TEOS_SA), kOutOfRange);
    const std::vector<std::string> outside = Lines(Text(sheet, IDC_RESULTS));
    // The density needs the absolute salinity, so it has no answer either. The two trailing spaces
    // are there for this text as they are for a number.
    EXPECT_EQ(outside[4], "density [kg m^-3] = out of range  ");
  });
}

TEST_F(ReckonaTest, TheLibrarysFixedAnswersShowAsOutOfRange) {
  Run([&](HWND sheet) {
    // Salinity's temperature term vanishes at 15 - 1/0.0162 deg C (IPTS-68),
    // where the library gives its fixed -99 for a salinity from conductivity.
    TypeAndTab(sheet, IDC_CONDUCTIVITY, "4.2");
    // 1/0.0162 is about 61.7284, so the text typed is -46.7283950617. Ten decimals bring the
    // factor 1 + 0.0162 (T - 15) to within about 1e-12 of zero.
    TypeAndTab(sheet, IDC_TEMPERATURE68, FormatValue("%.10f", 15.0 - 1.0 / 0.0162));
    EXPECT_EQ(Text(sheet, IDC_SALINITY), kOutOfRange);
    const std::vector<std::string> lines = Lines(Text(sheet, IDC_RESULTS));
    EXPECT_EQ(lines[2], "density [sigma-t, kg m^-3] = out of range");
    // Depth needs only pressure and latitude, so it keeps its figure while the results that depend
    // on salinity lose theirs.
    EXPECT_EQ(lines[0].rfind("depth [salt water, m] = 0.000", 0), 0u);
  });
}

TEST_F(ReckonaTest, TheReportHoldsThePagesLinesAndGoesToTheViewer) {
  // The viewer in the program's folder is a program that records what it is given.
  tw::testing::WriteRecordingProgram("TWLTempFileViewer");
  Run([&](HWND sheet) {
    TypeAndTab(sheet, IDC_SALINITY, "40");
    EXPECT_TRUE(driver.Click(sheet, IDC_REPORT));
  });
  // The recorded arguments stand one to a line ended by "\n", unlike the report, whose lines end
  // in "\r\n".
  const std::vector<std::string> args = Lines(tw::testing::RecordedArguments("TWLTempFileViewer"), "\n");
  ASSERT_EQ(args.size(), 3u);
  ASSERT_EQ(args[0].rfind("/Path=", 0), 0u);
  EXPECT_EQ(args[1], "/Delete=1");
  EXPECT_EQ(args[2], "/WindowTitle=Reckona II Results");
  // Six is the length of "/Path=", whose presence was asserted above.
  const fs::path report = args[0].substr(6);
  EXPECT_EQ(report.parent_path(), fs::path(getenv("TMP")) / ("ReckonaII-" + std::to_string(getuid())));
  EXPECT_EQ(report.filename().string().rfind("RKC", 0), 0u);
  EXPECT_EQ(report.extension(), ".tmp");

  const std::vector<std::string> lines = Lines(tw::testing::ReadFile(report));
  // Seven input lines come first, then the page's twelve results, so the results run from index 7
  // to index 18.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "pressure [dbar] = 0.000");
  EXPECT_EQ(lines[4], "Practical Salinity [PSU] = 40.00000");
  EXPECT_EQ(lines[6], "latitude [deg] = 0.0");
  EXPECT_EQ(lines[7].rfind("depth [salt water, m] = ", 0), 0u);
  EXPECT_EQ(lines[18].rfind("gravity [m s^-2] = ", 0), 0u);
}

// With the suite's own viewer beside the program: the viewer, started with
// nobody to read the report, deletes it as it was asked to.
TEST_F(ReckonaTest, TheRealViewerTakesTheReportAndDeletesIt) {
  Run([&](HWND sheet) {
    // The program's folder is the build's, where the viewer stands.
    static_cast<CReckonaIII_App*>(AfxGetApp())->m_strProgramFolder = TW_BIN_DIR;
    EXPECT_TRUE(driver.Click(sheet, IDC_REPORT));
  });
  const fs::path folder = fs::path(getenv("TMP")) / ("ReckonaII-" + std::to_string(getuid()));
  ASSERT_TRUE(fs::is_directory(folder));
  bool empty = false;
  // The viewer is a process of its own and may still be working after the calculator has ended.
  // The folder is looked at up to 500 times, 10 ms apart, which gives the viewer about five
  // seconds. Only the report goes; the folder itself stays.
  for (int i = 0; i < 500 && !empty; ++i) {
    empty = fs::is_empty(folder);
    if (!empty) usleep(10000);
  }
  EXPECT_TRUE(empty) << "the viewer deleted the report";
}

TEST_F(ReckonaTest, TheTeos10ReportListsItsNineInputs) {
  // The recording program must be in place before Run, because the click on Report inside the
  // script starts it.
  tw::testing::WriteRecordingProgram("TWLTempFileViewer");
  Run([&](HWND sheet) {
    ASSERT_TRUE(ShowPage(sheet, 1));
    EXPECT_TRUE(driver.Click(sheet, IDC_REPORT));
  });
  const std::vector<std::string> args = Lines(tw::testing::RecordedArguments("TWLTempFileViewer"), "\n");
  ASSERT_EQ(args.size(), 3u);
  const std::vector<std::string> lines = Lines(tw::testing::ReadFile(args[0].substr(6)));
  // Nine inputs come first and the 21 results follow, so index 8 is the last input and index 9 the
  // first result.
  ASSERT_EQ(lines.size(), 9u + 21u);
  EXPECT_EQ(lines[5], "longitude [deg E] = 0.000000");
  EXPECT_EQ(lines[8], "saturation fraction = 1.0");
  EXPECT_EQ(lines[9].rfind("Preformed Salinity [g kg^-1] = ", 0), 0u);
}

TEST_F(ReckonaTest, HelpAboutAndTheSplashScreen) {
  // Requests left by earlier tests would spoil the count of exactly one below.
  tw::help::ClearRequests();
  Run([&](HWND sheet) {
    EXPECT_EQ(CV2004::CCastviewSplashScreen::Current(), nullptr) << "the splash screen is gone";
    EXPECT_TRUE(GetWindowLong(sheet, GWL_STYLE) & WS_MINIMIZEBOX);
    // FALSE asks for the menu as it now stands. TRUE would reset it to the system's default and
    // drop the About entry.
    HMENU system = GetSystemMenu(sheet, FALSE);
    char about[64] = {};
    GetMenuString(system, IDM_ABOUTBOX, about, sizeof about, MF_BYCOMMAND);
    EXPECT_STREQ(about, "About Reckona III...");
    // Report stands left of Calculate, as far as Exit stands right of it.
    RECT report{}, calculate{}, exitButton{};
    GetWindowRect(GetDlgItem(sheet, IDC_REPORT), &report);
    GetWindowRect(GetDlgItem(sheet, IDOK), &calculate);
    GetWindowRect(GetDlgItem(sheet, IDCANCEL), &exitButton);
    EXPECT_EQ(calculate.left - report.left, exitButton.left - calculate.left);
    EXPECT_EQ(report.top, calculate.top);
    EXPECT_TRUE(driver.Click(sheet, IDHELP));
    // The answer to the About box is set up before the message is sent, because SendMessage
    // returns only once the message has been handled. The script clicks IDOK so that the box
    // closes.
    driver.OnDialog("About Reckona III", [&](HWND about) {
      EXPECT_EQ(TestDriver::Text(about, IDC_ABOUT_VERSION), "Reckona III, Version 3.0");
      driver.Click(about, IDOK);
    });
    ::SendMessage(sheet, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
  });
  const auto requests = tw::help::Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(fs::path(requests[0].file).filename(), "TWLZezuDozuessing.chm");
  EXPECT_EQ(requests[0].data, 3000u);
  // The list is compared whole and in order, so an extra dialog, such as an error box, fails the
  // test too.
  EXPECT_EQ(driver.Dialogs(), (std::vector<std::string>{"Reckona III", "About Reckona III"}));
}

}  // namespace
}  // namespace reckona_test
