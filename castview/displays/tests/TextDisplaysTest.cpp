// The fixed and scrolled displays made under a plain parent window through
// the headless driver and fed records directly: their layout, their cells,
// the rows a scrolled display keeps, the update interval, the lines they
// print and their replacement in the same place.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "castview/displays/DisplaySettingsFile.h"
#include "castview/displays/DisplaySetupDialogs.h"
#include "castview/displays/FixedView.h"
#include "castview/displays/ScrolledView.h"
#include "castview/displays/SelCalcGrid.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

// Calc IDs for CreateCalcObject, which Variable passes on.
constexpr int kPressure = 65, kTemperature = 81, kConductivity = 12, kSalinity = 70;

// A negative unitID keeps the unit the object was created with. The ordinal tells apart two
// variables of the same kind, such as the two temperatures of FiveVariables.
CCalc* Variable(int calcID, int unitID, int ordinal = 0) {
  CCalc* calc = CreateCalcObject(calcID);
  if (unitID >= 0) calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  return calc;
}

// Row is the row type the display expects: CSelCalcRow for a fixed display,
// CSelCalcRow4ScrolledView for a scrolled one. The new row is left to the settings and is not
// deleted here.
template <class Row>
void Add(CSelCalcData& settings, CCalc* calc, int digits, COLORREF text = 0, COLORREF back = 0xFFFFFF) {
  auto* row = new Row;
  row->SetCalc(calc);
  row->m_nDecimalDigits = digits;
  row->m_crText = text;
  row->m_crBackground = back;
  settings.m_rows.Add(row);
}

// The values stand in the order of the display's variables, one for each. The tests hand the
// record to OnProcessedData and do not delete it.
CProcessedData* Record(std::vector<double> values) {
  auto* record = new CProcessedData(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) record->GetValues()[i] = values[i];
  return record;
}

// Takes the column before the row, as the grid does; row -1 is the heading.
std::string Cell(CUGCtrl* grid, int col, long row) { return grid->QuickGetText(col, row); }

// Gives each test a calibrated CTD, the shared calculator set up for it, a hub and a parent
// window. The calculator and the hub are reached through static or global pointers, so TearDown
// must clear them for the next test.
class TextDisplays : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dialog or box that no test prepared for becomes a failure, so a test that prepares none
    // also proves that none appeared.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    ASSERT_TRUE(CProgramSetupManager::Create());
    // The CTD is filled with its calibration before this, and SetupSharedCalc comes after it,
    // because the calculator works from the CTD it is given.
    CCastviewCalculator::SetCTD(m_ctd.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
    SetClientManager(&m_hub);
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Castview", WS_OVERLAPPEDWINDOW, 0, 0, 1200, 900, nullptr, nullptr));
  }
  void TearDown() override {
    // The windows go first, while the hub, the calculator and the CTD they may use are still
    // there.
    tw::mfc::DestroyThreadWindows();
    m_hub.Cleanup();
    SetClientManager(nullptr);
    // Clears the calculator's pointer before the fixture's unique_ptr frees the CTD.
    CCastviewCalculator::SetCTD(nullptr);
    CProgramSetupManager::Cleanup();
  }
  // Makes new settings that the caller hands to a display or deletes. The character cell is fixed
  // at 6 by 13 pixels so that the sizes worked out from it are known, and an interval of 0 updates
  // on every scan.
  CFixedViewData* FiveVariables() {
    auto* settings = new CFixedViewData;
    Add<CSelCalcRow>(*settings, Variable(kPressure, 3), 2, 0xFF, 0xC0C0C0);
    Add<CSelCalcRow>(*settings, Variable(kTemperature, 6), 4);
    Add<CSelCalcRow>(*settings, Variable(kTemperature, 6, 1), 4);
    Add<CSelCalcRow>(*settings, Variable(kConductivity, -1), 5);
    Add<CSelCalcRow>(*settings, Variable(kSalinity, -1), 3);
    settings->m_nPixelX = 6;
    settings->m_nPixelY = 13;
    settings->m_dSecBetweenUpdate = 0.0;
    return settings;
  }

  // Members are destroyed in reverse order, so the parent window goes first and the driver last.
  tw::mfc::TestDriver driver;
  std::unique_ptr<CCTD> m_ctd;
  CClientManagerImp m_hub;
  CWnd m_parent;
};

TEST_F(TextDisplays, AFixedDisplayOfFiveVariablesInTwoColumns) {
  CFixedViewData* settings = FiveVariables();
  settings->m_bTwoColumns = 1;
  CFixedView* view = CreateFixedDisplay(settings, RECT{20, 30, 0, 0}, &m_parent);
  ASSERT_NE(view, nullptr);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_TRUE(view->m_bReady.load()) << "ready once created";
  CFixedGrid* grid = view->GetFixedGrid();
  // Five variables in two pairs a row need three rows, and each pair is a name column and a value
  // column. Variable 1 has its name in column 2 of row 0, and variable 4 has its name in column 0
  // of row 2.
  ASSERT_EQ(grid->GetNumberRows(), 3);
  ASSERT_EQ(grid->GetNumberCols(), 4);
  EXPECT_EQ(Cell(grid, 0, 0), "Pressure, Quartz [db]");
  EXPECT_EQ(Cell(grid, 2, 0), settings->GetCalc(1)->FullName());
  EXPECT_EQ(Cell(grid, 0, 2), settings->GetCalc(4)->FullName());
  EXPECT_EQ(Cell(grid, 2, 2), "") << "no sixth variable";
  EXPECT_EQ(grid->GetCellBackColor(2, 2), ::GetSysColor(COLOR_MENU)) << "shaded all the same";
  EXPECT_EQ(grid->GetCellBackColor(1, 0), 0xC0C0C0u);

  // Sizes from the pixels of a character cell.
  EXPECT_EQ(settings->m_sizes[CFixedViewData::kRowHeight].value, 13 * 11 / 8);
  // Whole-number division throughout: 13 * 11 / 8 is 143 / 8 = 17, and half of that is 8. These
  // are the 17 and 8 in the window height below.
  EXPECT_EQ(settings->m_sizes[CFixedViewData::kTopHeaderHeight].value, (13 * 11 / 8) / 2);
  EXPECT_EQ(settings->m_sizes[CFixedViewData::kDataColumn1Width].value, 14 * 6);
  EXPECT_EQ(settings->m_sizes[CFixedViewData::kDataColumn2Width].value, 14 * 6);
  // Every size was left unset by the settings, so the display must have worked out and marked each
  // one.
  for (const auto& size : settings->m_sizes) EXPECT_EQ(size.set, 1) << size.name;
  CRect window;
  view->GetWindowRect(&window);
  EXPECT_EQ(window.left, 20);
  // Three rows of 17 and a header of 8 make 59 pixels, and the caption, both frames and one pixel
  // are added.
  EXPECT_EQ(window.Height(), 2 * ::GetSystemMetrics(SM_CYFRAME) + 1 + ::GetSystemMetrics(SM_CYCAPTION) + 17 * 3 + 8);

  // No value yet: one blank in every value cell; then the newest record's values.
  grid->FillCells();
  for (int i = 0; i < 5; ++i) {
    int row = 0, name = 0, value = 0;
    // PlaceOf gives the row and the two columns of variable i, so the loop need not repeat the
    // layout's arithmetic.
    grid->PlaceOf(i, row, name, value);
    EXPECT_EQ(Cell(grid, value, row), " ") << i;
  }
  // Two records come before the cells are filled; only the second may show.
  view->OnProcessedData(Record({101.25, 12.5, 12.4, 4.2, 35.0}));
  view->OnProcessedData(Record({102.5, 12.75, 12.5, 4.25, 35.125}));
  grid->FillCells();
  // The text has the variable's own number of decimals and is padded with blanks to 11 characters.
  EXPECT_EQ(Cell(grid, 1, 0), "102.50     ");
  EXPECT_EQ(Cell(grid, 3, 0), "12.7500    ");
  EXPECT_EQ(Cell(grid, 1, 2), "35.125     ");

  std::vector<std::string> lines;
  view->GetPrintLines(lines);
  // Each line holds one pair, so three rows of two pairs give six lines, the empty sixth place
  // included.
  ASSERT_EQ(lines.size(), 6u) << "two pairs a row";
  EXPECT_EQ(lines[0].substr(0, 21), "Pressure, Quartz [db]");
  // The printed value ends without the blanks that pad it in the cell.
  EXPECT_EQ(lines[0].substr(lines[0].size() - 6), "102.50");
}

TEST_F(TextDisplays, LargeFontDoublesTheGridsFont) {
  CFixedViewData* settings = FiveVariables();
  settings->m_nFontSize = 2;
  CFixedView* view = CreateFixedDisplay(settings, RECT{0, 0, 0, 0}, &m_parent);
  ASSERT_NE(view, nullptr);
  // The grid's font is measured against the stock font it is expected to come from, so the test
  // does not depend on the font's actual height.
  LOGFONT stock{}, used{};
  CFont::FromHandle(tw::mfc::StockFont(ANSI_VAR_FONT))->GetLogFont(&stock);
  CFont::FromHandle(view->GetFixedGrid()->GetDefFont())->GetLogFont(&used);
  EXPECT_EQ(used.lfHeight, 2 * stock.lfHeight);
  EXPECT_EQ(view->GetFixedGrid()->GetNumberRows(), 5) << "one column pair";
}

// The interval is the seconds divided by the scan time, rounded down but at least 1: half a scan
// gives 1 and 5.5 scans give 5.
TEST_F(TextDisplays, TheUpdateIntervalIsWholeScans) {
  const double scan = m_ctd->GetScanInterval();
  const std::pair<double, int> cases[] = {{0.0, 1}, {scan / 2, 1}, {scan * 5.5, 5}, {scan * 60, 60}};
  for (const auto& [seconds, interval] : cases) {
    // Each case needs new settings, as the display made from them stays open until TearDown.
    CFixedViewData* settings = FiveVariables();
    settings->m_dSecBetweenUpdate = seconds;
    CFixedView* view = CreateFixedDisplay(settings, RECT{0, 0, 0, 0}, &m_parent);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetUpdateInterval(), interval) << seconds;
    // An update falls due on multiples of the interval. With 5, scan 15 is due and 16 is not; with
    // 1, every scan is due.
    EXPECT_TRUE(view->IsUpdateDue(interval * 3));
    EXPECT_EQ(view->IsUpdateDue(interval * 3 + 1), interval == 1);
  }
}

// Twenty rows are kept and ten are shown, so the record count, the scroll bar and the printed
// lines each tell the two numbers apart.
TEST_F(TextDisplays, AScrolledDisplayKeepsTheLastTotalRowsScans) {
  auto* settings = new CScrollViewData;
  Add<CSelCalcRow4ScrolledView>(*settings, Variable(kPressure, 3), 1);
  Add<CSelCalcRow4ScrolledView>(*settings, Variable(kTemperature, 6), 3, 0xFF, 0xFFFF00);
  settings->m_nTotalRows = 20;
  settings->m_nDisplayRows = 10;
  settings->m_nPixelX = 6;
  settings->m_nPixelY = 13;
  CScrolledView* view = CreateScrolledDisplay(settings, RECT{0, 0, 0, 0}, &m_parent);
  ASSERT_NE(view, nullptr);
  CScrollGrid* grid = view->GetScrollGrid();
  ASSERT_EQ(grid->GetNumberRows(), 20);
  EXPECT_EQ(Cell(grid, 0, -1), "prDM") << "the short name heads the column";
  // Twelve characters of 6 pixels make 72, which is also stored in the settings below as the
  // column's width.
  EXPECT_EQ(grid->GetColWidth(1), 12 * 6);
  // Checked on the last row before any record has come: the column's colour does not wait for
  // data.
  EXPECT_EQ(grid->GetCellBackColor(1, 19), 0xFFFF00u);
  auto* column = dynamic_cast<CSelCalcRow4ScrolledView*>(settings->m_rows[0]);
  EXPECT_EQ(column->m_bColumnWidthSet, 1);
  EXPECT_EQ(column->m_nColumnWidth, 72);
  CRect window;
  view->GetWindowRect(&window);
  // Two columns of 72 make 144; the 12 is for the scroll bar.
  EXPECT_EQ(window.Width(), 144 + 2 * ::GetSystemMetrics(SM_CXFRAME) + 1 + 12) << "a scroll bar for the hidden rows";

  // Of 25 scans the first five drop out. Row 0 then holds scan 6 and row 19 holds scan 25, whose
  // temperature is 10 + 25 = 35.
  for (int scan = 1; scan <= 25; ++scan) view->OnProcessedData(Record({static_cast<double>(scan), 10.0 + scan}));
  EXPECT_EQ(grid->GetRecordCount(), 20);
  grid->FillCells();
  EXPECT_EQ(Cell(grid, 0, 0), "6.0        ");
  EXPECT_EQ(Cell(grid, 0, 19), "25.0       ");
  EXPECT_EQ(Cell(grid, 1, 19), "35.000     ");

  std::vector<std::string> lines;
  view->GetPrintLines(lines);
  // Printing covers all 20 kept rows, not just the 10 that the window shows.
  ASSERT_EQ(lines.size(), 21u) << "the headings and every row";
  // A cell's text is 11 characters with its padding, so each column is 13 wide and its text is set
  // to the right.
  EXPECT_EQ(lines[0], "         prDM        t090C") << "each column as wide as its widest cell, and two";
  EXPECT_EQ(lines[1], "          6.0       16.000");

  // A new cast starts with no rows, so scans of two casts never stand together in the grid.
  view->BeginNewCast();
  EXPECT_EQ(grid->GetRecordCount(), 0);
}

// Setting up the calc objects again replaces the display. The new one must keep the old one's slot
// in the hub, its number and its position.
TEST_F(TextDisplays, AReplacedDisplayTakesThePlaceAndNumberWithoutASaveQuestion) {
  CFixedView* view = CreateFixedDisplay(FiveVariables(), RECT{40, 50, 0, 0}, &m_parent);
  ASSERT_NE(view, nullptr);
  m_hub.AddDisplayWindow(view);
  view->SetWindowNumber(3);
  // This file is never written. The settings have a path all the same, and the check at the end
  // shows that no box came up.
  view->GetDisplaySettings()->SetDsaPath("never-saved.dsa");
  view->InitializeAllCalcObjects(m_ctd.get());
  tw::mfc::TestDriver::PumpPending();
  // The display is fetched from the hub again after the pump, and view is not used from here on,
  // since another window may have taken its slot.
  CDisplayWindow* replacement = m_hub.GetDisplayWindow(0);
  ASSERT_NE(replacement, nullptr);
  auto* fixed = dynamic_cast<CFixedView*>(replacement);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->GetWindowNumber(), 3);
  EXPECT_STREQ(fixed->GetTitle(), "Fixed Display 3");
  EXPECT_EQ(fixed->m_nListIndex, 0);
  EXPECT_TRUE(fixed->m_bListed);
  CRect rect;
  fixed->GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 40);
  EXPECT_TRUE(driver.Boxes().empty()) << "no question about saving";
}

TEST_F(TextDisplays, PrintingCutsLongLinesAndWritesTheJob) {
  const std::vector<std::string> lines(3, std::string(250, 'x'));
  // Each line of 250 is cut into 100, 100 and 50, so three lines give nine. Index 2 is the short
  // end of the first line, and index 3 starts the second.
  const std::vector<std::string> printed = SplitPrintLines(lines, 100);
  ASSERT_EQ(printed.size(), 9u);
  EXPECT_EQ(printed[2].size(), 50u);
  EXPECT_EQ(printed[3].size(), 100u);

  const std::filesystem::path folder = tw::testing::SandboxDir() / "printed";
  std::filesystem::create_directories(folder);
  ::setenv("TW_PRINT_DIR", folder.c_str(), 1);
  // The answer is queued before the call because the print dialog opens inside PrintTextLines.
  driver.AnswerPrintDialog(1, false);
  EXPECT_TRUE(PrintTextLines(lines, "Castview: Fixed Display 1"));
  std::size_t pdfs = 0;
  // A file counts only if it has the extension and its text begins with %PDF; rfind with position
  // 0 looks at the very start alone.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".pdf" && tw::testing::ReadFile(entry.path()).rfind("%PDF", 0) == 0) ++pdfs;
  EXPECT_EQ(pdfs, 1u);
  driver.CancelChoice();
  EXPECT_FALSE(PrintTextLines(lines, "Castview: Fixed Display 1")) << "cancelled";
  // No answer is prepared for this call, so a print dialog opened for an empty list would fail the
  // test as unexpected.
  EXPECT_FALSE(PrintTextLines({}, "nothing")) << "no lines";
  ::unsetenv("TW_PRINT_DIR");
}

// First tries 10 rows to display out of 5 in total, which is refused, then 20 in total, which is
// taken. Box 302 holds the rows to display and box 304 the total.
TEST_F(TextDisplays, TheScrolledSetupDialogChecksItsRowsAndScalesWidthsWithTheFont) {
  CScrollViewData settings;
  Add<CSelCalcRow4ScrolledView>(settings, Variable(kPressure, 3), 1);
  auto* column = static_cast<CSelCalcRow4ScrolledView*>(settings.m_rows[0]);
  column->m_bColumnWidthSet = 1;
  column->m_nColumnWidth = 100;
  driver.OnDialog("Scrolled Display 2", [&](HWND d) {
    EXPECT_EQ(tw::mfc::TestDriver::Text(d, 302), "15");
    EXPECT_FALSE(tw::mfc::TestDriver::IsVisible(d, 301)) << "the cell width is not offered";
    EXPECT_TRUE(driver.SetText(d, 302, "10"));
    EXPECT_TRUE(driver.SetText(d, 304, "5"));
    // The answer must be queued before OK is clicked, since the box opens during the click. The
    // dialog must still exist afterwards for the second try.
    driver.AnswerBox("Input Error", "The rows to display must be less than or equal to the total rows.", IDOK);
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(::IsWindow(d));
    EXPECT_TRUE(driver.SetText(d, 304, "20"));
    EXPECT_TRUE(driver.SelectCombo(d, 420, "Large"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // The last argument is the display number that appears in the dialog's title.
  ASSERT_TRUE(RunScrollViewSetupDialog(m_ctd.get(), &settings, 0, 2));
  EXPECT_EQ(settings.m_nDisplayRows, 10);
  EXPECT_EQ(settings.m_nTotalRows, 20);
  EXPECT_EQ(settings.m_nFontSize, 2);
  // The row is looked up afresh instead of through column, so the test holds even if the dialog
  // puts new row objects in the settings.
  auto* saved = dynamic_cast<CSelCalcRow4ScrolledView*>(settings.m_rows[0]);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->m_nColumnWidth, 180) << "Small to Large: 1.8 times";
}

// The font change does not scale everything alike: the row height doubles from 20 to 40, while the
// column width grows 1.8 times, from 100 to 180.
TEST_F(TextDisplays, TheFixedSetupDialogTakesTheLayoutAndLargeFontDoublesPixelY) {
  CFixedViewData settings;
  Add<CSelCalcRow>(settings, Variable(kPressure, 3), 1);
  settings.SetSize(CFixedViewData::kRowHeight, 20);
  settings.SetSize(CFixedViewData::kDataColumn1Width, 100);
  int measuredY = 0;
  driver.OnDialog("Fixed Display 4", [&](HWND d) {
    // Read while the dialog is open and before OK, because accepting the Large font doubles this
    // same field.
    measuredY = settings.m_nPixelY;
    EXPECT_TRUE(driver.Check(d, 417));
    EXPECT_TRUE(driver.SelectCombo(d, 420, "Large"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_TRUE(RunFixedViewSetupDialog(m_ctd.get(), &settings, 0, 4));
  EXPECT_EQ(settings.m_bTwoColumns, 1);
  EXPECT_EQ(settings.m_nPixelY, 2 * measuredY);
  EXPECT_EQ(settings.m_sizes[CFixedViewData::kRowHeight].value, 40);
  EXPECT_EQ(settings.m_sizes[CFixedViewData::kDataColumn1Width].value, 180);
}

// Changes the layout through the display's own Modify command, from one pair of columns to two,
// and checks what the new window takes over from the old.
TEST_F(TextDisplays, ModifyReplacesTheDisplayInItsPlaceAndNumber) {
  CFixedView* view = CreateFixedDisplay(FiveVariables(), RECT{30, 40, 0, 0}, &m_parent);
  ASSERT_NE(view, nullptr);
  // The handle is kept because view must not be used once its window has closed; IsWindow needs
  // only the handle.
  const HWND window = view->m_hWnd;
  m_hub.AddDisplayWindow(view);
  view->SetWindowNumber(2);
  driver.OnDialog("Fixed Display 2", [&](HWND d) {
    EXPECT_TRUE(driver.Check(d, 417));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  view->SendMessage(WM_COMMAND, ID_DISPLAY_MODIFY, 0);
  // The swap is checked only after the pending messages have been handled.
  tw::mfc::TestDriver::PumpPending();
  EXPECT_FALSE(::IsWindow(window)) << "the old window closed";
  auto* replacement = dynamic_cast<CFixedView*>(m_hub.GetDisplayWindow(0));
  ASSERT_NE(replacement, nullptr);
  EXPECT_STREQ(replacement->GetTitle(), "Fixed Display 2");
  EXPECT_EQ(replacement->GetFixedGrid()->GetNumberCols(), 4) << "the new layout";
  CRect rect;
  replacement->GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 30);
  EXPECT_EQ(rect.top, 40);
  EXPECT_TRUE(driver.Boxes().empty()) << "no question about saving";
  // Keeps the closing in TearDown from asking about saving, which would fail the test as an
  // unexpected box.
  replacement->m_bNoPrompt = 1;
}

// An empty selection is accepted by OK and ends the display: its window closes, and slot 0 of the
// hub holds no replacement.
TEST_F(TextDisplays, ModifyWithEveryVariableRemovedClosesTheDisplay) {
  CFixedView* view = CreateFixedDisplay(FiveVariables(), RECT{0, 0, 0, 0}, &m_parent);
  ASSERT_NE(view, nullptr);
  const HWND window = view->m_hWnd;
  m_hub.AddDisplayWindow(view);
  view->SetWindowNumber(1);
  driver.OnDialog("Fixed Display 1", [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, IDC_SELCALC_DELETE_ALL));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  view->SendMessage(WM_COMMAND, ID_DISPLAY_MODIFY, 0);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(m_hub.GetDisplayWindow(0), nullptr);
  EXPECT_TRUE(driver.Boxes().empty());
}

// Runs the whole path: scans enter the hub as text, the calculator converts them, and the
// displays' threads take the records while this thread pumps messages and looks at the cells.
TEST_F(TextDisplays, ASimulatedCastShowsTheCalculatorsValuesOfTheLatestScan) {
  // The two displays come from .dsa files, as an import makes them.
  CFixedViewData* fixedSettings = FiveVariables();
  fixedSettings->m_bTwoColumns = 1;
  auto* scrolledSettings = new CScrollViewData;
  Add<CSelCalcRow4ScrolledView>(*scrolledSettings, Variable(kPressure, 3), 2);
  Add<CSelCalcRow4ScrolledView>(*scrolledSettings, Variable(kTemperature, 6), 4);
  scrolledSettings->m_nPixelX = 6;
  scrolledSettings->m_nPixelY = 13;
  scrolledSettings->m_dSecBetweenUpdate = 0.0;
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(fixedSettings, "fixed.dsa"));
  ASSERT_TRUE(CDisplaySettingsImportExport().WriteDsaFile(scrolledSettings, "scrolled.dsa"));
  // The files now hold the settings. The displays are made from what is read back, so a setting
  // lost in the file would show in them.
  delete fixedSettings;
  delete scrolledSettings;
  auto* fixedRead = dynamic_cast<CFixedViewData*>(CDisplaySettingsImportExport().ReadDsaFile("fixed.dsa"));
  auto* scrolledRead = dynamic_cast<CScrollViewData*>(CDisplaySettingsImportExport().ReadDsaFile("scrolled.dsa"));
  ASSERT_NE(fixedRead, nullptr);
  ASSERT_NE(scrolledRead, nullptr);
  CFixedView* fixed = CreateFixedDisplay(fixedRead, RECT{0, 0, 0, 0}, &m_parent);
  CScrolledView* scrolled = CreateScrolledDisplay(scrolledRead, RECT{0, 300, 0, 0}, &m_parent);
  ASSERT_NE(fixed, nullptr);
  ASSERT_NE(scrolled, nullptr);
  m_hub.AddDisplayWindow(fixed);
  m_hub.AddDisplayWindow(scrolled);
  tw::mfc::TestDriver::PumpPending();
  ASSERT_TRUE(fixed->m_bReady.load() && scrolled->m_bReady.load());

  tw::instruments::CSimulatedCast cast(*m_ctd);
  constexpr int kScans = 30;
  auto feed = [&](int i) {
    // The length of 3 takes in the literal's closing null, so each scan ends with a carriage
    // return, a line feed and a null, and all three count in the size passed on.
    const std::string scan = cast.ScanText(i) + std::string("\r\n", 3);
    m_hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
  };
  // The queue threads take the records on their own time; a hang alone reaches the limits.
  auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool ok = false;
    // The condition is tested before the clock, so it is tried at least once.
    while (!(ok = done()) && std::chrono::steady_clock::now() < deadline) {
      tw::mfc::TestDriver::PumpPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ok;
  };
  // Feeds scans 0 to 28 without waiting. Scan 29 is held back until the queues are clear, so that
  // it cannot be among those skipped.
  for (int i = 0; i + 1 < kScans; ++i) feed(i);
  // A display that was backed up skipped scans by design; the last one comes when they are clear.
  ASSERT_TRUE(waitFor([&] { return m_hub.AreDisplayQueuesClear() != FALSE; }));
  feed(kScans - 1);
  // What the cells must show: the formatters' text of the calculator's values now.
  std::vector<std::string> expected;
  // Taken after the last scan was fed, when the calculator holds that scan's values; shown
  // compares the cells by the same index.
  for (int i = 0; i < fixedRead->GetCalcCount(); ++i)
    expected.push_back(fixed->GetFixedGrid()->FormatValue(i, CCastviewCalculator::GetValue(fixedRead->GetCalc(i))).GetString());
  const std::string pressure =
      scrolled->GetScrollGrid()->FormatValue(0, CCastviewCalculator::GetValue(scrolledRead->GetCalc(0))).GetString();
  // Refills the cells on every call, because records may still be arriving between one try and the
  // next.
  auto shown = [&] {
    fixed->GetFixedGrid()->FillCells();
    for (int i = 0; i < fixedRead->GetCalcCount(); ++i) {
      int row = 0, name = 0, value = 0;
      fixed->GetFixedGrid()->PlaceOf(i, row, name, value);
      if (Cell(fixed->GetFixedGrid(), value, row) != expected[static_cast<std::size_t>(i)]) return false;
    }
    const int kept = scrolled->GetScrollGrid()->GetRecordCount();
    scrolled->GetScrollGrid()->FillCells();
    // The test of kept comes first: with no rows, kept - 1 would be -1, which is the heading.
    return kept > 0 && Cell(scrolled->GetScrollGrid(), 0, kept - 1) == pressure;
  };
  EXPECT_TRUE(waitFor(shown)) << expected[0] << " / " << pressure;
  // A single blank is what a cell shows without a value, so this rules out a match between two
  // empty texts.
  EXPECT_NE(expected[0], " ");
  // A limit rather than an exact count, as the number of skipped scans varies with the threads'
  // timing.
  EXPECT_LE(scrolled->GetScrollGrid()->GetRecordCount(), kScans);
  fixed->m_bNoPrompt = scrolled->m_bNoPrompt = 1;
}

}  // namespace
}  // namespace CV2004
