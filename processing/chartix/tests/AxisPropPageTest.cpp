// Chartix's axis pages through the headless driver: the variable lists, the
// swatch and the colour dialog, the scale, range and date rules, the entries
// refused on leaving, and pages taken out of the sheet for the TS layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/chartix/AxisPropPage.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixFilePropPage.h"
#include "processing/chartix/DataPropPage.h"
#include "processing/chartix/PlotView.h"
#include "processing/chartix/tests/CnvFixtures.h"
#include "processing/chartix/tests/SheetFixtures.h"
#include "processing/chartix/tests/SheetRunner.h"

using chartixtest::ActivePage;
using chartixtest::ClientRectOf;
using chartixtest::SCnv;
using chartixtest::SColumn;
using chartixtest::SimpleCast;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;
using A = CAxisPropPage;

namespace {

// Fills both callback parameters of the module's constructor and does nothing.
void NoLock() {}

// The first number is the calc ID that the tests later compare with m_CalcID: 85 here, 97 and 62
// in the next two.
const SColumn kSystemTime{85, 52, 0};
const SColumn kInstrumentTemperature{97, 6, 0};
const SColumn kPotentialTemperature{62, 6, 0};

// Chartix's sheet over one input file (none when `cnv` is empty), the setup
// handed to the module as its program setup file when the sheet runs.
struct AxisSheet {
  // The plot type goes into the setup before SetupInSandbox is given it, and the sheet is not
  // opened until Run or Open.
  explicit AxisSheet(const std::optional<SCnv>& cnv, int plotType = 0) {
    chartix.Setup().m_PlotType.SetValue(plotType);
    chartixtest::SetupInSandbox(chartix.Setup(), cnv);
  }
  // The script has to close the sheet itself, as the last test does with a click on Cancel; the
  // fixture's Open does that for its scripts.
  void Run(TestDriver& driver, const std::function<void(HWND sheet)>& script) {
    chartixtest::RunSheet(chartix, driver, script);
  }
  static CChartixFilePropPage* FilePage(HWND sheet) {
    // Page 0 is the file page. The cast gives null if the page has another type.
    return dynamic_cast<CChartixFilePropPage*>(chartixtest::SheetOf(sheet)->GetPage(0));
  }
  // The variable names of the first input file's columns that `keep` takes:
  // those the file names in sorted order, then the derived ones in `derivedOrder`.
  std::vector<std::string> ListOf(const std::function<bool(int calcID)>& keep, std::vector<int> derivedOrder) const {
    // Needs a sheet with at least one input file, because the first reader is used without a test.
    const CCnvFileManager& reader = *(*chartix.GetFileReaders())[0];
    std::vector<std::string> named, derived;
    for (int c = 0; c < reader.GetColumnCount(); ++c)
      if (!reader.IsDerived(c) && keep(reader.GetCalc(c)->GetCalcID())) named.push_back(reader.GetVariableName(c));
    // Upper and lower case compare as equal, and names that tie keep their column order.
    std::stable_sort(named.begin(), named.end(),
                     [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    // The outer loop runs over the wanted ids, so {15, 70} puts density before salinity wherever
    // their columns stand. A derived column whose id is not named is left out.
    for (int id : derivedOrder)
      for (int c = 0; c < reader.GetColumnCount(); ++c)
        if (reader.IsDerived(c) && reader.GetCalc(c)->GetCalcID() == id) derived.push_back(reader.GetVariableName(c));
    named.insert(named.end(), derived.begin(), derived.end());
    return named;
  }
  // Matches the beginning of an entry, so a name can be given without its unit. The first match
  // wins, and -1 means none; the tests assert an index of at least 0 before they select it.
  int EntryOf(HWND page, const std::string& starting) const {
    const std::vector<std::string> items = TestDriver::Items(page, A::IDC_VARIABLE);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].rfind(starting, 0) == 0) return static_cast<int>(i);
    return -1;
  }
  CChartix chartix{NoLock, NoLock};
};

// The page's painted colour at the middle of the swatch, once it has painted what was invalidated.
COLORREF SwatchColour(HWND page) {
  ::UpdateWindow(page);
  const tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(page);
  // Without a surface the result is CLR_INVALID, which differs from the colours the tests expect,
  // so a page that was never painted fails the comparison.
  if (surface == nullptr) return CLR_INVALID;
  const RECT r = ClientRectOf(page, A::IDC_SWATCH);
  // The middle lies clear of the frame around the swatch: edges at 10 and 22 give 16.
  return surface->GetPixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

// Anything the test did not answer fails it.
class ChartixAxisPages : public ::testing::Test {
 protected:
  ChartixAxisPages() {
    // Installed for each test. A test in which tab changes are refused on purpose has to remove it
    // first.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }
  // The sheet with `script` on the page of tab `tab`, cancelled afterwards.
  void Open(AxisSheet& m, int tab, const std::function<void(HWND sheet, HWND page)>& script) {
    // Tab 0 is the file page and tab 1 holds the plot type. Tabs 2, 3 and 4 hold axes 0, 1 and 2,
    // so leaving tab 3 stores m_Axis[1], or the TS plot's own axis 1 for plot type 4.
    chartixtest::RunSheetOnTab(m.chartix, driver, tab, script);
  }
  TestDriver driver;
};

TEST_F(ChartixAxisPages, FileColumnsAreListedByNameThenDerivedDensityAndSalinityWithTheRangeOfTheChoice) {
  AxisSheet m(SimpleCast(20));
  Open(m, 2, [&](HWND sheet, HWND x) {
    // The expected list comes from the file reader, so the check covers choice and order of the
    // entries without spelling out their names.
    EXPECT_EQ(TestDriver::Items(x, A::IDC_VARIABLE), m.ListOf([](int) { return true; }, {15, 70}));
    // Pressure, the X axis' variable, with the span the header gives and its print format.
    EXPECT_EQ(TestDriver::Text(x, A::IDC_VARIABLE).rfind("Pressure", 0), 0u) << TestDriver::Text(x, A::IDC_VARIABLE);
    EXPECT_EQ(TestDriver::Text(x, A::IDC_RANGE_TEXT), "Variable range is from 0.000 to 100.000.");
    // The three decimals come from the variable's print format; without an input file the same
    // maximum reads "10", as a later test shows.
    EXPECT_EQ(TestDriver::Text(x, A::IDC_MAXIMUM), "10.000");
    const int salinity = m.EntryOf(x, "Derived Salinity");
    ASSERT_GE(salinity, 0);
    EXPECT_TRUE(driver.SelectCombo(x, A::IDC_VARIABLE, salinity));
    // Just the start of the sentence is compared, which leaves the numbers of the derived range
    // open.
    EXPECT_EQ(TestDriver::Text(x, A::IDC_RANGE_TEXT).rfind("Variable range is from ", 0), 0u);
    // The page stores its boxes when it is left, so the setup is looked at after the tab change.
    ASSERT_TRUE(driver.SelectTab(sheet, 3));
    const CAxis& stored = m.chartix.Setup().m_Axis[0];
    EXPECT_EQ(stored.m_CalcID, 70);
    // The calc ID alone cannot tell a derived salinity from a salinity column of the file, since
    // both are 70; this flag does.
    EXPECT_EQ(stored.m_Derived, 1);
    // Asserted, not merely expected, because the next line goes through the pointer.
    ASSERT_NE(stored.GetCalc(), nullptr);
    EXPECT_EQ(stored.GetCalc()->GetCalcID(), 70);
  });
}

TEST_F(ChartixAxisPages, TheSwatchShowsTheLineColourWhichTheXAndFirstYAxisShareWithTheLineType) {
  AxisSheet m(SimpleCast(20));
  Open(m, 2, [&](HWND sheet, HWND x) {
    // The colour before any choice. Each later comparison in this test is made against it or
    // against the one chosen below.
    EXPECT_EQ(SwatchColour(x), RGB(0, 0x80, 0));
    // Only the swatch takes the colour.
    const RECT r = ClientRectOf(x, A::IDC_SWATCH);
    // Three pixels left of the swatch the page must keep its own background.
    EXPECT_NE(tw::gdi::ExistingWindowSurface(x)->GetPixel(r.left - 3, (r.top + r.bottom) / 2), RGB(0, 0x80, 0));

    // The answer is queued before the click, because the colour dialog is modal and runs inside
    // Click.
    driver.CancelChoice();
    EXPECT_TRUE(driver.Click(x, A::IDC_LINE_COLOR));
    EXPECT_EQ(SwatchColour(x), RGB(0, 0x80, 0));
    driver.AnswerColorDialog(RGB(200, 30, 10));
    EXPECT_TRUE(driver.Click(x, A::IDC_LINE_COLOR));
    // Both requests start from the old colour: the cancelled first choice must not have changed
    // what the second dialog opens with.
    EXPECT_EQ(driver.ColorRequests(), (std::vector<COLORREF>{RGB(0, 0x80, 0), RGB(0, 0x80, 0)}));
    EXPECT_EQ(SwatchColour(x), RGB(200, 30, 10));
    EXPECT_TRUE(driver.SelectCombo(x, A::IDC_LINE_TYPE, "Dash Dot"));

    ASSERT_TRUE(driver.SelectTab(sheet, 3));
    const CChartixPsu& s = m.chartix.Setup();
    // One page was edited, yet both axes have to carry the colour and the line type; "Dash Dot" is
    // stored as 3.
    for (int a : {0, 1}) {
      EXPECT_EQ(s.m_Axis[a].m_LineColor, static_cast<int>(RGB(200, 30, 10))) << a;
      EXPECT_EQ(s.m_Axis[a].m_LineType, 3) << a;
    }
    // A COLORREF keeps blue in its high byte, so this value is a dark blue and not a red.
    EXPECT_EQ(s.m_Axis[2].m_LineColor, 0x800000) << "the other axes keep their own";
    // The second page has to show the shared values as well, not just find them in the setup.
    HWND y1 = ActivePage(sheet);
    EXPECT_EQ(TestDriver::Text(y1, A::IDC_LINE_TYPE), "Dash Dot");
    EXPECT_EQ(SwatchColour(y1), RGB(200, 30, 10));
  });
}

TEST_F(ChartixAxisPages, TheLineControlsFollowThePlotsColourAndSymbolSettings) {
  // The three integers are the settings under test, and the three flags say which controls must
  // then be enabled.
  struct Case {
    const char* what;
    int plotType, monochrome, symbolsOnly;
    bool lineType, colour, symbol;
  };
  // In these rows the colour button follows the monochrome flag alone. The symbol list is enabled
  // for monochrome or symbols only on plot type 0, and stays locked for the overlay and TS types.
  // The line type is locked by symbols only and by the monochrome overlay.
  const Case cases[] = {
      {"colour lines", 0, 0, 0, true, true, false},     {"monochrome", 0, 1, 0, true, false, true},
      {"symbols only", 0, 0, 1, false, true, true},     {"monochrome overlay", 1, 1, 0, false, false, false},
      {"TS symbols only", 4, 0, 1, false, true, false},
  };
  for (const Case& c : cases) {
    SCnv cnv = SimpleCast(10);
    // A new module for each case keeps one case's settings out of the next.
    AxisSheet m(cnv, c.plotType);
    // Set before the sheet opens, so the page finds the flags when it first sets up its controls.
    m.chartix.Setup().m_MonchromePlot = c.monochrome;
    m.chartix.Setup().m_PlotSymbolsOnly = c.symbolsOnly;
    Open(m, 2, [&](HWND sheet, HWND first) {
      EXPECT_EQ(TestDriver::IsEnabled(first, A::IDC_LINE_TYPE), c.lineType) << c.what;
      EXPECT_EQ(TestDriver::IsEnabled(first, A::IDC_LINE_COLOR), c.colour) << c.what;
      EXPECT_EQ(TestDriver::IsEnabled(first, A::IDC_SYMBOL), c.symbol) << c.what;
      if (c.symbol) {
        // Chosen just where the list is enabled. "Diamond" is stored as 6, and axes 0 and 1 share
        // it as they share the line type.
        EXPECT_TRUE(driver.SelectCombo(first, A::IDC_SYMBOL, "Diamond"));
        ASSERT_TRUE(driver.SelectTab(sheet, 3));
        for (int a : {0, 1}) EXPECT_EQ(m.chartix.Setup().m_Axis[a].m_LineSymbol, 6) << c.what << a;
      }
    });
  }
}

TEST_F(ChartixAxisPages, AutoRangeForcesAutoDivisionsAndLogForcesThemWhateverTheRange) {
  AxisSheet m(SimpleCast(20));
  Open(m, 3, [&](HWND sheet, HWND y) {
    auto enabled = [&](int id) { return TestDriver::IsEnabled(y, id); };
    // The starting state is an automatic range, which locks the limits and the divisions box.
    EXPECT_FALSE(enabled(A::IDC_MINIMUM));
    EXPECT_FALSE(enabled(A::IDC_AUTO_DIVISIONS));
    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_RANGE, BST_UNCHECKED));
    EXPECT_TRUE(enabled(A::IDC_MINIMUM) && enabled(A::IDC_MAXIMUM));
    // With a fixed range the divisions box is free, and unchecking it opens the major and minor
    // counts.
    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_DIVISIONS, BST_UNCHECKED));
    EXPECT_TRUE(enabled(A::IDC_MAJOR) && enabled(A::IDC_MINOR));

    // Going back to an automatic range has to check the divisions box again, although it was
    // unchecked by hand just above.
    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_RANGE, BST_CHECKED));
    EXPECT_EQ(TestDriver::CheckState(y, A::IDC_AUTO_DIVISIONS), BST_CHECKED);
    EXPECT_FALSE(enabled(A::IDC_AUTO_DIVISIONS) || enabled(A::IDC_MAJOR) || enabled(A::IDC_MINIMUM));
    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_RANGE, BST_UNCHECKED));
    EXPECT_TRUE(enabled(A::IDC_AUTO_DIVISIONS));
    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_DIVISIONS, BST_UNCHECKED));

    // The range is fixed and the divisions box unchecked at this point, so the log scale alone
    // must force it back on.
    EXPECT_TRUE(driver.Check(y, A::IDC_LOG, BST_CHECKED));
    EXPECT_EQ(TestDriver::CheckState(y, A::IDC_AUTO_DIVISIONS), BST_CHECKED);
    EXPECT_FALSE(enabled(A::IDC_AUTO_DIVISIONS) || enabled(A::IDC_MAJOR) || enabled(A::IDC_REVERSE));
    EXPECT_TRUE(enabled(A::IDC_MINIMUM)) << "a log scale may have a fixed range";
    // Switching the range on and off is what freed the divisions box under a linear scale; under a
    // log scale the same steps must leave it locked.
    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_RANGE, BST_CHECKED));
    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_RANGE, BST_UNCHECKED));
    EXPECT_FALSE(enabled(A::IDC_AUTO_DIVISIONS)) << "only a linear scale takes divisions";
    EXPECT_TRUE(driver.Check(y, A::IDC_LINEAR, BST_CHECKED));
    EXPECT_TRUE(enabled(A::IDC_AUTO_DIVISIONS));

    // The range is fixed again by now, so the typed maximum can be edited and has to reach the
    // setup.
    EXPECT_TRUE(driver.SetText(y, A::IDC_MAXIMUM, "20"));
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    const CAxis& stored = m.chartix.Setup().m_Axis[1];
    EXPECT_EQ(stored.m_LinearScale, 1);
    EXPECT_EQ(stored.m_AutoRange, 0);
    // Returning to a linear scale unlocked the box but did not uncheck it, so automatic divisions
    // are what gets stored.
    EXPECT_EQ(stored.m_AutoDivisions, 1);
    EXPECT_EQ(stored.m_FixedMaximum, 20.0);
  });
}

TEST_F(ChartixAxisPages, RefusedEntriesKeepTheUserOnThePageWithTheValuesBeforeThemStored) {
  driver.onUnexpected = nullptr;  // the refused tab changes are the point
  AxisSheet m(SimpleCast(20));
  // An equal range is refused even while the range is automatic.
  m.chartix.Setup().m_Axis[1].m_FixedMinimum = 5.0;
  m.chartix.Setup().m_Axis[1].m_FixedMaximum = 5.0;
  Open(m, 3, [&](HWND sheet, HWND y) {
    CChartixFilePropPage* file = AxisSheet::FilePage(sheet);
    ASSERT_EQ(TestDriver::CheckState(y, A::IDC_AUTO_RANGE), BST_CHECKED);
    // The reply is queued first, because the message box opens inside the tab change.
    driver.AnswerBox("Input Error", "Minimum is greater than maximum.", IDOK);
    EXPECT_FALSE(driver.SelectTab(sheet, 2));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    // The user is put back at the box to correct, here the minimum.
    EXPECT_EQ(::GetFocus(), TestDriver::Control(y, A::IDC_MINIMUM));
    // The file page holds the verdict for the sheet: 0 after a refusal, and 1 again once the page
    // can be left.
    EXPECT_EQ(file->m_bControlsValid, 0);

    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_RANGE, BST_UNCHECKED));
    // With the minimum at 5 this makes the range valid, so the refusals that follow come from the
    // divisions.
    EXPECT_TRUE(driver.SetText(y, A::IDC_MAXIMUM, "15"));
    EXPECT_TRUE(driver.Check(y, A::IDC_AUTO_DIVISIONS, BST_UNCHECKED));
    EXPECT_TRUE(driver.Check(y, A::IDC_REVERSE, BST_CHECKED));
    // 0 and 101 lie just outside the accepted limits of 1 and 100, and "two" is no number at all.
    for (const char* major : {"0", "101", "two"}) {
      EXPECT_TRUE(driver.SetText(y, A::IDC_MAJOR, major));
      driver.AnswerBox("", "", IDOK);
      EXPECT_FALSE(driver.SelectTab(sheet, 2)) << major;
    }
    // The reference stays on the setup's axis, so the checks after the next tab change see the new
    // values through it.
    const CAxis& stored = m.chartix.Setup().m_Axis[1];
    // The maximum comes before the divisions and is stored although the page was refused; the
    // major count keeps its 4.
    EXPECT_EQ(stored.m_FixedMaximum, 15.0);
    EXPECT_EQ(stored.m_AutoDivisions, 0);
    EXPECT_EQ(stored.m_MajorDivisions, 4);
    EXPECT_EQ(stored.m_ReverseScale, 0) << "taken after the divisions";
    EXPECT_EQ(file->m_bControlsValid, 0);

    // The two limits themselves, 100 and 1, have to be accepted.
    EXPECT_TRUE(driver.SetText(y, A::IDC_MAJOR, "100"));
    EXPECT_TRUE(driver.SetText(y, A::IDC_MINOR, "1"));
    EXPECT_TRUE(driver.SelectTab(sheet, 2));
    EXPECT_EQ(stored.m_MajorDivisions, 100);
    EXPECT_EQ(stored.m_ReverseScale, 1);
    EXPECT_EQ(file->m_bControlsValid, 1);
  });
}

TEST_F(ChartixAxisPages, ConvertingToLocalTimeIsOfferedOnlyForSystemTimeShownAsDates) {
  SCnv cnv;
  cnv.columns = {chartixtest::kPressure, kSystemTime, chartixtest::kTemperature};
  // Ten scans with the system time rising by 1 each, so the last one ends in 488 and the range
  // typed below, 479 to 489, covers them.
  for (int i = 0; i < 10; ++i) cnv.scans.push_back({1.0 + i, 1362492479.0 + i, 10.0});
  AxisSheet m(cnv);
  Open(m, 2, [&](HWND sheet, HWND x) {
    // The file has no elapsed time column, so this entry can come just from the columns the
    // program adds.
    const int system = m.EntryOf(x, "Time, System"), elapsed = m.EntryOf(x, "Time, Elapsed");
    ASSERT_GE(system, 0);
    ASSERT_GE(elapsed, 0);
    EXPECT_TRUE(driver.SelectCombo(x, A::IDC_VARIABLE, system));
    EXPECT_FALSE(TestDriver::IsEnabled(x, A::IDC_DATE_TIME)) << "the X axis is reversed by default";
    // A reversed axis cannot show dates, so the box has to be freed before it can be checked.
    EXPECT_TRUE(driver.Check(x, A::IDC_REVERSE, BST_UNCHECKED));
    EXPECT_FALSE(TestDriver::IsVisible(x, A::IDC_LOCAL_TIME));
    EXPECT_TRUE(driver.Check(x, A::IDC_DATE_TIME, BST_CHECKED));
    EXPECT_TRUE(TestDriver::IsVisible(x, A::IDC_LOCAL_TIME));
    // Switching to elapsed time and back shows that the local time box follows the variable while
    // the date box keeps its check.
    EXPECT_TRUE(driver.SelectCombo(x, A::IDC_VARIABLE, elapsed));
    EXPECT_EQ(TestDriver::CheckState(x, A::IDC_DATE_TIME), BST_CHECKED) << "elapsed times are dates too";
    EXPECT_FALSE(TestDriver::IsVisible(x, A::IDC_LOCAL_TIME));
    EXPECT_TRUE(driver.SelectCombo(x, A::IDC_VARIABLE, system));
    EXPECT_TRUE(driver.Check(x, A::IDC_LOCAL_TIME, BST_CHECKED));
    EXPECT_TRUE(driver.Check(x, A::IDC_AUTO_RANGE, BST_UNCHECKED));
    // Fixed divisions on a fixed range rule out dates: the date box is unchecked and locked, and
    // the local time box disappears with it.
    EXPECT_TRUE(driver.Check(x, A::IDC_AUTO_DIVISIONS, BST_UNCHECKED));
    EXPECT_FALSE(TestDriver::IsEnabled(x, A::IDC_DATE_TIME));
    EXPECT_EQ(TestDriver::CheckState(x, A::IDC_DATE_TIME), BST_UNCHECKED);
    EXPECT_FALSE(TestDriver::IsVisible(x, A::IDC_LOCAL_TIME));
    EXPECT_TRUE(driver.Check(x, A::IDC_AUTO_DIVISIONS, BST_CHECKED));
    // The date box does not regain its check by itself when automatic divisions return, so it is
    // checked again here.
    EXPECT_TRUE(driver.Check(x, A::IDC_DATE_TIME, BST_CHECKED));
    EXPECT_TRUE(driver.SetText(x, A::IDC_MINIMUM, "1362492479"));
    EXPECT_TRUE(driver.SetText(x, A::IDC_MAXIMUM, "1362492489"));

    ASSERT_TRUE(driver.SelectTab(sheet, 3));
    const CAxis& stored = m.chartix.Setup().m_Axis[0];
    EXPECT_EQ(stored.m_CalcID, 85);
    EXPECT_EQ(stored.m_ShowDateTime, 1);
    // The local time box was checked before it was hidden and not touched since, so its check has
    // to survive being hidden and shown.
    EXPECT_EQ(stored.m_ConvertSystemTimeToLocalTime, 1);
    HWND y = ActivePage(sheet);
    // On this plot type the dates belong to the X page; the first Y page offers neither them nor a
    // choice to include the axis.
    EXPECT_FALSE(TestDriver::IsVisible(y, A::IDC_DATE_TIME));
    EXPECT_FALSE(TestDriver::IsVisible(y, A::IDC_LOCAL_TIME));
    EXPECT_FALSE(TestDriver::IsVisible(y, A::IDC_INCLUDE));
  });
}

TEST_F(ChartixAxisPages, DatesAreOfferedOnlyForASingleXPlotOfAFileWithTimes) {
  SCnv binned = SimpleCast(10);
  binned.interval = "decibars: 1";  // no elapsed times are added
  struct Case {
    const char* what;
    SCnv cnv;
    int plotType;
  };
  // Each case lacks one condition: the first has times but plot type 2, the second has plot type 0
  // but no times.
  for (const Case& c : {Case{"single Y", SimpleCast(10), 2}, Case{"binned by pressure", binned, 0}}) {
    AxisSheet m(c.cnv, c.plotType);
    // Preset to 1 so that storing the hidden box as unchecked would show up as a 0.
    m.chartix.Setup().m_Axis[0].m_ShowDateTime = 1;
    Open(m, 2, [&](HWND sheet, HWND first) {
      EXPECT_FALSE(TestDriver::IsVisible(first, A::IDC_DATE_TIME)) << c.what;
      EXPECT_FALSE(TestDriver::IsVisible(first, A::IDC_LOCAL_TIME)) << c.what;
      ASSERT_TRUE(driver.SelectTab(sheet, 3));
      EXPECT_EQ(m.chartix.Setup().m_Axis[0].m_ShowDateTime, 1) << c.what << ": a hidden box stores nothing";
    });
  }
}

TEST_F(ChartixAxisPages, WithoutInputFilesTheVariableAndDatesAreNeitherShownNorStored) {
  AxisSheet m(std::nullopt);
  Open(m, 2, [&](HWND sheet, HWND x) {
    // With no reader there is nothing to list and no range to describe, yet the page still has to
    // open.
    EXPECT_TRUE(TestDriver::Items(x, A::IDC_VARIABLE).empty());
    EXPECT_EQ(TestDriver::Text(x, A::IDC_RANGE_TEXT), "");
    EXPECT_FALSE(TestDriver::IsVisible(x, A::IDC_DATE_TIME));
    EXPECT_FALSE(TestDriver::IsVisible(x, A::IDC_LOCAL_TIME));
    EXPECT_EQ(TestDriver::Text(x, A::IDC_MAXIMUM), "10");
    // The label does not depend on a file, so it is edited and stored as usual.
    EXPECT_TRUE(driver.Check(x, A::IDC_AUTO_LABEL, BST_UNCHECKED));
    EXPECT_TRUE(driver.SetText(x, A::IDC_CUSTOM_LABEL, "Depth"));
    ASSERT_TRUE(driver.SelectTab(sheet, 3));
    const CAxis& stored = m.chartix.Setup().m_Axis[0];
    EXPECT_EQ(stored.m_AutoLabel, 0);
    EXPECT_EQ(stored.m_CustomLabel, "Depth");
    // The calc ID keeps the value it had; an empty list must not overwrite it.
    EXPECT_EQ(stored.m_CalcID, 99);
  });
}

TEST_F(ChartixAxisPages, TSPagesListOnlyTheirVariablesAndKeepTheScaleFixed) {
  SCnv cnv;
  // Pressure and conductivity are in the file to show that the TS pages leave them out.
  cnv.columns = {chartixtest::kPressure,    chartixtest::kTemperature, chartixtest::kConductivity,
                 kInstrumentTemperature,    kPotentialTemperature,     chartixtest::kSalinity};
  for (int i = 0; i < 10; ++i) cnv.scans.push_back({1.0 + i, 10.0, 3.5, 11.0, 9.9, 35.0});
  AxisSheet m(cnv, 4);
  Open(m, 2, [&](HWND sheet, HWND t) {
    const std::vector<std::string> temperatures =
        m.ListOf([](int id) { return id == 81 || id == 97 || id == 62; }, {});
    // Guards the comparison below: two empty lists would be equal too.
    EXPECT_EQ(temperatures.size(), 3u);
    EXPECT_EQ(TestDriver::Items(t, A::IDC_VARIABLE), temperatures);
    for (int id : {A::IDC_LINEAR, A::IDC_LOG, A::IDC_REVERSE}) EXPECT_FALSE(TestDriver::IsEnabled(t, id)) << id;
    const int potential = m.EntryOf(t, "Potential Temperature");
    ASSERT_GE(potential, 0);
    EXPECT_TRUE(driver.SelectCombo(t, A::IDC_VARIABLE, potential));

    ASSERT_TRUE(driver.SelectTab(sheet, 3));
    // The choice goes to the TS record's own axis, not to m_Axis[0] of the setup.
    EXPECT_EQ(m.chartix.Setup().m_TS_PlotSetup.m_Axis[0].m_CalcID, 62);
    HWND s = ActivePage(sheet);
    // The same id appears in the filter and in the derived order, so the list holds the file's
    // salinity first and the derived one second.
    const std::vector<std::string> salinities = m.ListOf([](int id) { return id == 70; }, {70});
    EXPECT_EQ(salinities.size(), 2u) << "the file's and the derived";
    EXPECT_EQ(TestDriver::Items(s, A::IDC_VARIABLE), salinities);
    for (int id : {A::IDC_LINEAR, A::IDC_LOG, A::IDC_REVERSE}) EXPECT_FALSE(TestDriver::IsEnabled(s, id)) << id;
    // Entry 1 is therefore the derived salinity, which the flag checked below confirms.
    EXPECT_TRUE(driver.SelectCombo(s, A::IDC_VARIABLE, 1));
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    const CAxis& salinity = m.chartix.Setup().m_TS_PlotSetup.m_Axis[1];
    EXPECT_EQ(salinity.m_CalcID, 70);
    EXPECT_EQ(salinity.m_Derived, 1);
    EXPECT_EQ(m.chartix.Setup().m_Axis[1].m_Derived, 0) << "the XY axes are not the TS plot's";
    // Back to an XY plot: the first two pages show their own axes with the scale free again.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_TRUE(driver.SelectCombo(ActivePage(sheet), CDataPropPage::IDC_PLOT_TYPE, 0));
    // The handle t is read while the plot type's page is in front, so the change of type itself
    // must have refreshed the temperature page.
    for (int id : {A::IDC_LINEAR, A::IDC_LOG, A::IDC_REVERSE}) EXPECT_TRUE(TestDriver::IsEnabled(t, id)) << id;
    EXPECT_EQ(TestDriver::Text(t, A::IDC_VARIABLE).rfind("Pressure", 0), 0u) << TestDriver::Text(t, A::IDC_VARIABLE);
  });
}

TEST_F(ChartixAxisPages, APageTakenOutOfTheSheetIsNotRefreshedUntilItIsShownAgain) {
  AxisSheet m(SimpleCast(20));
  m.Run(driver, [&](HWND sheet) {
    // The third axis page has to be opened once first; otherwise a closed state later on would
    // prove nothing.
    ASSERT_TRUE(driver.SelectTab(sheet, 4));
    CChartixFilePropPage* file = AxisSheet::FilePage(sheet);
    EXPECT_TRUE(file->AxisPage(2)->IsOpened());
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND plot = ActivePage(sheet);
    // Plot type 4 takes the page out of the sheet and type 0 puts it back, after which it must
    // count as not yet opened.
    EXPECT_TRUE(driver.SelectCombo(plot, CDataPropPage::IDC_PLOT_TYPE, 4));
    EXPECT_TRUE(driver.SelectCombo(plot, CDataPropPage::IDC_PLOT_TYPE, 0));
    EXPECT_FALSE(file->AxisPage(2)->IsOpened());
    // Changed behind the page's back. The refresh has to pass over the unopened page, and opening
    // it must then read this value from the setup.
    m.chartix.Setup().m_Axis[2].m_IncludeAxis = 1;
    file->RefreshAllAxisPages();
    ASSERT_TRUE(driver.SelectTab(sheet, 4));
    HWND axis2 = ActivePage(sheet);
    EXPECT_EQ(TestDriver::CheckState(axis2, A::IDC_INCLUDE), BST_CHECKED);
    EXPECT_FALSE(TestDriver::Items(axis2, A::IDC_VARIABLE).empty());
    // Run leaves the sheet open, so the script ends it.
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
}

TEST_F(ChartixAxisPages, ARangeThePlotWindowWroteIsShownAndKeptWhenThePageIsLeft) {
  AxisSheet m(SimpleCast(20));
  Open(m, 3, [&](HWND sheet, HWND y) {
    // Kept to prove that the refresh changes the text.
    const std::string shownMaximum = TestDriver::Text(y, A::IDC_MAXIMUM);
    ASSERT_FALSE(TestDriver::IsEnabled(y, A::IDC_MINIMUM));
    // What "Set Zoomed Ranges" does to the setup, then to the page.
    CAxis& axis = m.chartix.Setup().m_Axis[1];
    axis.m_AutoRange = 0;
    axis.m_FixedMinimum = 2.5;
    axis.m_FixedMaximum = 7.25;
    axis.m_AutoDivisions = 0;
    // The view is used without showing a plot and is ended through DestroyPlotWindow.
    auto* view = new CPlotView(&m.chartix);
    view->RefreshAxisPages(2);
    view->DestroyPlotWindow();
    EXPECT_EQ(TestDriver::CheckState(y, A::IDC_AUTO_RANGE), BST_UNCHECKED);
    EXPECT_TRUE(TestDriver::IsEnabled(y, A::IDC_MINIMUM));
    // Compared with the old text alone, which leaves the number format open.
    EXPECT_NE(TestDriver::Text(y, A::IDC_MAXIMUM), shownMaximum);
    EXPECT_EQ(TestDriver::CheckState(y, A::IDC_AUTO_DIVISIONS), BST_UNCHECKED);
    // Leaving the page writes its boxes back, so a box still showing old values would overwrite
    // the range. 2.5 and 7.25 are exact in binary and survive being shown and read again, which
    // allows an exact comparison.
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    EXPECT_EQ(axis.m_FixedMinimum, 2.5);
    EXPECT_EQ(axis.m_FixedMaximum, 7.25);
    EXPECT_EQ(axis.m_AutoRange, 0);
  });
}
