// Chartix's Plot Setup page in its sheet, through the headless driver: the
// plot type list and the axis pages it rebuilds, the enabling rules, the
// checked spin edits, the colours and the font sample, and what leaving the
// page stores.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Input.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/GoldenImage.h"
#include "platform/testing/Sandbox.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/DataPropPage.h"
#include "processing/chartix/tests/CnvFixtures.h"
#include "processing/chartix/tests/SheetFixtures.h"
#include "processing/chartix/tests/SheetRunner.h"
#include "processing/framework/FilePropPage.h"

using chartixtest::ActivePage;
using chartixtest::ClientRectOf;
using chartixtest::SCnv;
using chartixtest::TabTexts;
using P = CDataPropPage;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;

namespace {

// Serves as both callbacks of the CChartix constructor and does nothing when called.
void NoLock() {}

// The order matters: an entry's index is the value stored in m_PlotType, so "Single Y - Multiple
// X" is 2. The two TS types follow as 4 and 5 when the data allow them.
const std::vector<std::string> kFourPlotTypes{"Single X - Multiple Y", "Single X - Multiple Y, Overlay",
                                              "Single Y - Multiple X", "Single Y - Multiple X, Overlay"};

// A cast of pressure and temperature only: no salinity, so no TS plot.
SCnv CastWithoutSalinity() {
  // Each scan lists its values in the order of the columns: pressure runs from 1 to 8 while
  // temperature falls from 10.0 to 9.3.
  SCnv cnv;
  cnv.columns = {chartixtest::kPressure, chartixtest::kTemperature};
  for (int i = 0; i < 8; ++i) cnv.scans.push_back({1.0 + i, 10.0 - 0.1 * i});
  return cnv;
}

// Chartix's sheet over one cast (none when `cast` has no columns), its setup
// as `adjust` leaves it, read from a program setup file.
class PlotSetupPage : public ::testing::Test {
 protected:
  // Prepares the setup, then opens the sheet on tab 1, the Plot Setup page, and works it with the
  // script. Any dialog or box the test did not announce is reported as a failure through
  // onUnexpected.
  void Open(const SCnv& cast, const std::function<void(CChartixPsu&)>& adjust,
            const std::function<void(HWND sheet, HWND page)>& script) {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    CChartixPsu& s = chartix.Setup();
    s.m_PlotType.SetValue(0);
    chartixtest::SetupInSandbox(s, cast.columns.empty() ? std::nullopt : std::optional<SCnv>(cast));
    // Runs after the reset and the sandbox setup so that the test's own values win: a plot type of
    // 4 set here replaces the 0 from above.
    adjust(s);
    chartixtest::RunSheetOnTab(chartix, driver, 1, script);
  }
  // Leaves the Plot Setup page for the File Setup page and comes back.
  void LeaveAndReturn(HWND sheet) {
    // Most settings reach the setup only when the page is left, so the first switch does the
    // storing. The second makes the page active again for further steps.
    EXPECT_TRUE(driver.SelectTab(sheet, 0));
    EXPECT_TRUE(driver.SelectTab(sheet, 1));
  }
  static const tw::gdi::Surface* Painted(HWND page) {
    // Painting is clipped to the invalid region, so the whole page is invalidated first; otherwise
    // the WM_PAINT sent next could leave old pixels in place. The surface may be null, which the
    // caller has to check.
    CWnd::FromHandle(page)->Invalidate();
    ::SendMessage(page, WM_PAINT, 0, 0);
    return tw::gdi::ExistingWindowSurface(page);
  }

  // Members are built in this order: setup is a reference into chartix and so must stay declared
  // after it. The driver comes first and therefore outlives the sheet object.
  TestDriver driver;
  CChartix chartix{NoLock, NoLock};
  CChartixPsu& setup = chartix.Setup();
};

}  // namespace

TEST_F(PlotSetupPage, FilesWithoutSalinityOfferNoTSPlot) {
  // This second file does carry salinity; the script selects it later in place of the cast the
  // sheet opens with.
  chartixtest::SimpleCast(10).Write("ts.cnv");
  Open(CastWithoutSalinity(), [](CChartixPsu&) {}, [&](HWND sheet, HWND page) {
    EXPECT_EQ(TestDriver::Items(page, P::IDC_PLOT_TYPE), kFourPlotTypes);
    EXPECT_FALSE(TestDriver::IsVisible(page, P::IDC_TS_SETUP));
    EXPECT_EQ(TestDriver::Selection(page, P::IDC_PLOT_TYPE), 0);
    // Files chosen anew on the File Setup page: the list follows their TS data.
    for (const char* name : {"ts.cnv", "cast.cnv"}) {
      // Starting with ts.cnv makes the list grow from four entries to six, and cast.cnv then
      // shrinks it back, so both directions are covered.
      ASSERT_TRUE(driver.SelectTab(sheet, 0));
      // The answer is queued before the click on the select button, since the file dialog opens
      // within that click.
      driver.AnswerFileDialog((SandboxDir() / name).string());
      ASSERT_TRUE(driver.Click(ActivePage(sheet), CFilePropPage::IDC_INPUT_SELECT)) << name;
      ASSERT_TRUE(driver.SelectTab(sheet, 1));
      const bool ts = std::string(name) == "ts.cnv";
      EXPECT_EQ(TestDriver::Items(page, P::IDC_PLOT_TYPE).size(), ts ? 6u : 4u) << name;
      EXPECT_EQ(TestDriver::IsVisible(page, P::IDC_TS_SETUP), ts) << name;
    }
  });
}

TEST_F(PlotSetupPage, ATSSetupWithoutTheTSDataShowsTheInitialPlotTypeAndItsAxisPages) {
  // No input file carries salinity: the TS plot the setup asks for cannot be made.
  Open(SCnv{}, [](CChartixPsu& s) { s.m_PlotType.SetValue(4); }, [&](HWND sheet, HWND page) {
    EXPECT_EQ(TestDriver::Items(page, P::IDC_PLOT_TYPE), kFourPlotTypes);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_PLOT_TYPE), "Single Y - Multiple X");
    // The fallback is written to the setup as well as shown: the 4 asked for has become 2.
    EXPECT_EQ(setup.m_PlotType, 2);
    // With no input file the sheet also lacks the "Header View" tab that closes the lists in the
    // next test.
    EXPECT_EQ(TabTexts(sheet), (std::vector<std::string>{"File Setup", "Plot Setup", "Y Axis", "X Axis 1", "X Axis 2",
                                                     "X Axis 3", "X Axis 4"}));
  });
}

TEST_F(PlotSetupPage, ThePlotTypeSetsItsButtonsAndTheAxisPages) {
  const std::vector<std::string> singleX{"File Setup", "Plot Setup", "X Axis", "Y Axis 1", "Y Axis 2",
                                         "Y Axis 3",   "Y Axis 4",   "Header View"};
  const std::vector<std::string> singleY{"File Setup", "Plot Setup", "Y Axis", "X Axis 1", "X Axis 2",
                                         "X Axis 3",   "X Axis 4",   "Header View"};
  const std::vector<std::string> ts{"File Setup", "Plot Setup", "Temperature", "Salinity", "Header View"};
  // Odd types are the overlay ones, and 4 and 5 are the TS types. The rows move both between types
  // that share a layout, such as 5 to 4, and between types that need other axis pages, such as 4
  // to 1.
  const struct {
    int type;
    bool overlay, tsSetup;
    // A reference to one of the three lists above, which must live as long as the table.
    const std::vector<std::string>& tabs;
  } cases[] = {{5, true, true, ts},     {4, false, true, ts},     {1, true, false, singleX},
               {3, true, false, singleY}, {2, false, false, singleY}, {0, false, false, singleX}};
  Open(chartixtest::SimpleCast(10), [](CChartixPsu&) {}, [&](HWND sheet, HWND page) {
    EXPECT_EQ(TestDriver::Items(page, P::IDC_PLOT_TYPE).size(), 6u);
    EXPECT_TRUE(TestDriver::IsVisible(page, P::IDC_TS_SETUP));
    for (const auto& c : cases) {
      ASSERT_TRUE(driver.SelectCombo(page, P::IDC_PLOT_TYPE, c.type)) << c.type;
      // Unlike the title or the colours, the plot type does not wait for the page to be left.
      EXPECT_EQ(setup.m_PlotType, c.type) << "stored at once";
      EXPECT_EQ(TestDriver::IsEnabled(page, P::IDC_OVERLAY_SETUP), c.overlay) << c.type;
      EXPECT_EQ(TestDriver::IsEnabled(page, P::IDC_TS_SETUP), c.tsSetup) << c.type;
      EXPECT_EQ(TabTexts(sheet), c.tabs) << c.type;
    }
    // A second TS choice finds the TS layout in place.
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_PLOT_TYPE, 4));
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_PLOT_TYPE, 4));
    EXPECT_EQ(TabTexts(sheet), ts);

    driver.OnDialog("TS Plot Setup", [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDCANCEL)); });
    EXPECT_TRUE(driver.Click(page, P::IDC_TS_SETUP));
    // Type 4 leaves the Overlay Setup button disabled, so the overlay variant is chosen before
    // that button is clicked.
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_PLOT_TYPE, 5));
    driver.OnDialog("Overlay Setup", [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDCANCEL)); });
    EXPECT_TRUE(driver.Click(page, P::IDC_OVERLAY_SETUP));
    driver.OnDialog("Process Options", [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDCANCEL)); });
    EXPECT_TRUE(driver.Click(page, P::IDC_PROCESS_OPTIONS));
    // The sheet itself counts as the first dialog; the others follow in the order they were
    // opened.
    EXPECT_EQ(driver.Dialogs(),
              (std::vector<std::string>{"Chartix", "TS Plot Setup", "Overlay Setup", "Process Options"}));
  });
}

TEST_F(PlotSetupPage, GridAndSymbolChoicesEnableWhatTheyUse) {
  Open(chartixtest::SimpleCast(10), [](CChartixPsu&) {}, [&](HWND, HWND page) {
    // The initial grid is "None".
    EXPECT_EQ(TestDriver::Text(page, P::IDC_GRID_LINES), "None");
    EXPECT_FALSE(TestDriver::IsEnabled(page, P::IDC_GRID_STYLE));
    EXPECT_FALSE(TestDriver::IsEnabled(page, P::IDC_GRID_IN_FRONT));
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_GRID_LINES, "Horizontal"));
    EXPECT_TRUE(TestDriver::IsEnabled(page, P::IDC_GRID_STYLE));
    EXPECT_TRUE(TestDriver::IsEnabled(page, P::IDC_GRID_IN_FRONT));
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_GRID_LINES, "None"));
    EXPECT_FALSE(TestDriver::IsEnabled(page, P::IDC_GRID_STYLE));
    EXPECT_FALSE(TestDriver::IsEnabled(page, P::IDC_GRID_IN_FRONT));

    // The rules behind the rows: colours need monochrome off, the symbol size needs either box
    // checked, the frequency needs monochrome without symbols only, and marking data points needs
    // symbols only off.
    const struct {
      int monochrome, symbolsOnly;
      bool colours, symbolSize, frequency, markPoints;
    } cases[] = {{0, 0, true, false, false, true},
                 {1, 0, false, true, true, true},
                 {1, 1, false, true, false, false},
                 {0, 1, true, true, false, false}};
    for (const auto& c : cases) {
      const std::string name = std::to_string(c.monochrome) + std::to_string(c.symbolsOnly);
      // Both boxes are set in every row, because the page keeps the state the previous row left.
      ASSERT_TRUE(driver.Check(page, P::IDC_MONOCHROME, c.monochrome ? BST_CHECKED : BST_UNCHECKED));
      ASSERT_TRUE(driver.Check(page, P::IDC_SYMBOLS_ONLY, c.symbolsOnly ? BST_CHECKED : BST_UNCHECKED));
      EXPECT_EQ(setup.m_MonchromePlot, c.monochrome) << "stored at once";
      EXPECT_EQ(setup.m_PlotSymbolsOnly, c.symbolsOnly) << "stored at once";
      for (int id : {P::IDC_TITLE_COLOR, P::IDC_INSIDE_COLOR, P::IDC_OUTSIDE_COLOR})
        EXPECT_EQ(TestDriver::IsEnabled(page, id), c.colours) << name << " " << id;
      EXPECT_EQ(TestDriver::IsEnabled(page, P::IDC_SYMBOL_SIZE), c.symbolSize) << name;
      EXPECT_EQ(TestDriver::IsEnabled(page, P::IDC_SYMBOL_FREQUENCY), c.frequency) << name;
      EXPECT_EQ(TestDriver::IsEnabled(page, P::IDC_SYMBOL_FREQUENCY_SPIN), c.frequency) << name;
      EXPECT_EQ(TestDriver::IsEnabled(page, P::IDC_MARK_DATA_POINTS), c.markPoints) << name;
    }
  });
}

TEST_F(PlotSetupPage, TheSpinEditsTakeOnlyNumbersInTheirRanges) {
  // Monochrome is on because the symbol frequency edit is enabled only then.
  Open(chartixtest::SimpleCast(10), [](CChartixPsu& s) { s.m_MonchromePlot = 1; }, [&](HWND sheet, HWND page) {
    EXPECT_EQ(TestDriver::Text(page, P::IDC_SYMBOL_FREQUENCY), "6");
    EXPECT_EQ(TestDriver::Text(page, P::IDC_PADDING), "5");
    // A refused entry brings back the last accepted value, not the initial one: after "20" is
    // taken, "21" and an empty text both show "20". The order of the rows therefore matters.
    const struct {
      int edit;
      const char* typed;
      const char* shown;
    } cases[] = {{P::IDC_SYMBOL_FREQUENCY, "12", "6"}, {P::IDC_SYMBOL_FREQUENCY, "-1", "6"},
                 {P::IDC_SYMBOL_FREQUENCY, "x", "6"},  {P::IDC_SYMBOL_FREQUENCY, "9", "9"},
                 {P::IDC_SYMBOL_FREQUENCY, "3", "3"},  {P::IDC_PADDING, "20", "20"},
                 {P::IDC_PADDING, "21", "20"},         {P::IDC_PADDING, "", "20"}};
    for (const auto& c : cases) {
      // The last argument names the control to go to next, since the text is checked when the edit
      // is left.
      ASSERT_TRUE(driver.SetText(page, c.edit, c.typed, P::IDC_TITLE)) << c.typed;
      EXPECT_EQ(TestDriver::Text(page, c.edit), c.shown) << c.typed;
    }
    // The spin buttons step within the same ranges.
    const HWND paddingSpin = TestDriver::Control(page, P::IDC_PADDING_SPIN);
    // Padding already stands at its upper limit of 20, so a step up changes nothing.
    EXPECT_TRUE(tw::mfc::Spin(paddingSpin, 1));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_PADDING), "20");
    EXPECT_TRUE(tw::mfc::Spin(paddingSpin, -1));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_PADDING), "19");
    const HWND frequencySpin = TestDriver::Control(page, P::IDC_SYMBOL_FREQUENCY_SPIN);
    // Starting from the 3 typed last, four steps down give 2, 1, 0 and 0 again: the spin stops at
    // the lower limit and does not wrap.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(tw::mfc::Spin(frequencySpin, -1));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_SYMBOL_FREQUENCY), "0");
    EXPECT_TRUE(tw::mfc::Spin(frequencySpin, 1));
    // Typed and left by changing the tab at once: the refused text stores the spin buttons' value.
    ASSERT_TRUE(driver.SetText(page, P::IDC_PADDING, "21"));
    LeaveAndReturn(sheet);
    EXPECT_EQ(setup.m_SymbolFrequency, 1);
    // 19 is where the spin buttons last stood; neither the refused 21 nor the earlier 20 is
    // stored.
    EXPECT_EQ(setup.m_AutoRangePadding, 19);
  });
}

TEST_F(PlotSetupPage, AFontThatIsNotInstalledStaysTheSetupsFont) {
  Open(chartixtest::SimpleCast(10), [](CChartixPsu& s) { s.m_FontType = "No Such Font"; }, [&](HWND sheet, HWND page) {
    const std::vector<std::string> fonts = TestDriver::Items(page, P::IDC_FONT_TYPE);
    ASSERT_FALSE(fonts.empty());
    // The list cannot show the missing font and selects its first entry instead. Leaving the page
    // must not take that entry for a choice of the user's.
    EXPECT_EQ(TestDriver::Selection(page, P::IDC_FONT_TYPE), 0);
    LeaveAndReturn(sheet);
    EXPECT_EQ(setup.m_FontType, "No Such Font");
    // A font chosen from the list is taken; a setup font the list holds is shown.
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_FONT_TYPE, "Arial"));
    LeaveAndReturn(sheet);
    EXPECT_EQ(setup.m_FontType, "Arial");
  });
}

TEST_F(PlotSetupPage, LeavingThePageStoresEverySetting) {
  Open(chartixtest::SimpleCast(10), [](CChartixPsu&) {}, [&](HWND sheet, HWND page) {
    ASSERT_TRUE(driver.SetText(page, P::IDC_TITLE, "Station 12"));
    ASSERT_TRUE(driver.Check(page, P::IDC_ADD_FILE_NAME, BST_UNCHECKED));
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_FONT_SIZE, "Large"));
    // Grid lines are chosen before the style and the in-front box, which stay disabled while the
    // choice is "None".
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_GRID_LINES, "Vertical"));
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_GRID_STYLE, "Dashed Line"));
    ASSERT_TRUE(driver.Check(page, P::IDC_GRID_IN_FRONT));
    // Has to come before the symbol size: without monochrome, this box is what enables that list.
    ASSERT_TRUE(driver.Check(page, P::IDC_SYMBOLS_ONLY));
    ASSERT_TRUE(driver.SelectCombo(page, P::IDC_SYMBOL_SIZE, "Large"));
    for (int id : {P::IDC_LINE_LEGENDS, P::IDC_PLOT_SHADOW, P::IDC_BLACK_TEXT_AXES}) ASSERT_TRUE(driver.Check(page, id));
    ASSERT_TRUE(driver.SetText(page, P::IDC_PADDING, "12", P::IDC_TITLE));
    driver.AnswerColorDialog(RGB(200, 0, 0));
    ASSERT_TRUE(driver.Click(page, P::IDC_TITLE_COLOR));
    driver.AnswerColorDialog(RGB(0, 0, 128));
    ASSERT_TRUE(driver.Click(page, P::IDC_INSIDE_COLOR));
    // The outside colour's dialog is cancelled, so the white background expected at the end is the
    // untouched one.
    driver.CancelChoice();
    ASSERT_TRUE(driver.Click(page, P::IDC_OUTSIDE_COLOR));
    EXPECT_EQ(setup.m_Title, "") << "not before the page is left";
    EXPECT_EQ(setup.m_TitleColor, 0);

    LeaveAndReturn(sheet);
    EXPECT_EQ(setup.m_Title, "Station 12");
    EXPECT_EQ(setup.m_AddFileName, 0);
    // The stored numbers are list positions, and the two size lists run differently: "Large" is 0
    // for the font but 2 for the symbols.
    EXPECT_EQ(setup.m_FontSize, 0);
    EXPECT_EQ(setup.m_GridLine, 2);
    EXPECT_EQ(setup.m_GridStyle, 3);
    EXPECT_EQ(setup.m_GridInFront, 1);
    EXPECT_EQ(setup.m_PlotSymbolsOnly, 1);
    EXPECT_EQ(setup.m_SymbolSize, 2);
    // Never edited here and disabled by the symbols only box, yet the frequency keeps its initial
    // 6 when the page is stored.
    EXPECT_EQ(setup.m_SymbolFrequency, 6);
    EXPECT_EQ(setup.m_ShowLineLegends, 1);
    EXPECT_EQ(setup.m_MarkDataPoints, 0);
    EXPECT_EQ(setup.m_ShowPlotShadow, 1);
    EXPECT_EQ(setup.m_BlackTextAxes, 1);
    EXPECT_EQ(setup.m_AutoRangePadding, 12);
    // The setup holds colours as int while RGB yields an unsigned COLORREF, so the cast keeps the
    // comparison between like types. RGB puts red in the lowest byte, which makes this value 200.
    EXPECT_EQ(setup.m_TitleColor, static_cast<int>(RGB(200, 0, 0)));
    EXPECT_EQ(setup.m_InsideBackColor, static_cast<int>(RGB(0, 0, 128)));
    EXPECT_EQ(setup.m_OutsideBackColor, static_cast<int>(RGB(255, 255, 255)));
  });
}

TEST_F(PlotSetupPage, TheSwatchesShowTheirColoursAndTheSampleItsFont) {
  Open(chartixtest::SimpleCast(10), [](CChartixPsu& s) { s.m_InsideBackColor = RGB(0, 128, 0); },
       [&](HWND, HWND page) {
         driver.AnswerColorDialog(RGB(200, 0, 0));
         ASSERT_TRUE(driver.Click(page, P::IDC_TITLE_COLOR));
         // Painted only after the colour is chosen, so that the surface holds the new swatch. The
         // title colour comes from the dialog and the inside colour from the setup, which covers
         // both sources.
         const tw::gdi::Surface* surface = Painted(page);
         ASSERT_NE(surface, nullptr);
         // Samples the centre of a control's rectangle, away from any border, in the page's client
         // coordinates.
         auto middle = [&](int id) {
           const RECT r = ClientRectOf(page, id);
           return surface->GetPixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
         };
         EXPECT_EQ(middle(P::IDC_TITLE_SWATCH), RGB(200, 0, 0));
         EXPECT_EQ(middle(P::IDC_INSIDE_SWATCH), RGB(0, 128, 0));
         EXPECT_EQ(middle(P::IDC_OUTSIDE_SWATCH), RGB(255, 255, 255));
         // The sample's text starts 2 pixels inside the box and stays in it.
         const RECT sample = ClientRectOf(page, P::IDC_FONT_SAMPLE);
         // Scans columns from the left, inside the one-pixel border, until one holds a pixel whose
         // red value is below 96. If the sample is blank the value stays -1 and the lower bound
         // below fails.
         int firstInkColumn = -1;
         for (int x = sample.left + 1; x < sample.right && firstInkColumn < 0; ++x)
           for (int y = sample.top + 1; y < sample.bottom - 1; ++y)
             if (GetRValue(surface->GetPixel(x, y)) < 96) firstInkColumn = x;
         EXPECT_GE(firstInkColumn, sample.left + 2);
         // Allows two more pixels, since a glyph's ink need not begin exactly at the text's
         // origin.
         EXPECT_LE(firstInkColumn, sample.left + 4);
         // The kept image includes the red title swatch and green inside swatch set above, so
         // changing those colours means renewing the image too.
         tw::testing::ExpectWindowLooksAsKept(page, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden",
                                              "plot_setup_page");
       });
}
