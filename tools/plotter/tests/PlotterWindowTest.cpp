// Plot83Dev driven as a user drives it, through the headless renderer: the
// first drawing opens the Configure Plot sheet and asks for a file, the
// sheet's checks reopen it at the page concerned, Exit saves the settings
// without asking while the close box asks, the plot is saved as bitmap and
// JPEG files (with the overwrite question), zoomed, unzoomed, printed and
// previewed, and data files are opened again from the recent-file list.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/gdi/Print.h"
#include "platform/gdi/WindowDC.h"
#include "platform/gdi/QtBridge.h"
#include "platform/mfc/TestDriver.h"
#include "platform/mfc/preview/PreviewFrame.h"
#include "platform/testing/Sandbox.h"
#include "platform/utility/Help.h"
#include "tools/plotter/ConfigurePlotSheet.h"
#include "tools/plotter/MainFrm.h"
#include "tools/plotter/Plot83Dev.h"
#include "tools/plotter/Plot83DevView.h"
#include "tools/plotter/Resource.h"
#include "tools/plotter/tests/Fixtures.h"

using D = tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

namespace {

// Each test starts with an initialised application, its main window and one data file on disk. The
// driver is declared before the application, so it is destroyed after it and can still take
// reports while the application goes down. The frame, view and window handle are borrowed from the
// application: a test that restarts it must refresh the ones it goes on using.
class Plotter : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the application exists, so that anything the driver did not expect during
    // start-up already counts as a failure.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    app = std::make_unique<CPlot83DevApp>();
    // A fatal failure here skips the test body but not TearDown, which then finds hwnd still null.
    ASSERT_TRUE(app->InitInstance());
    frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    hwnd = frame->m_hWnd;
    view = frame->View();
    // The 90 is the point count the first test expects back from the chart. The space in the name
    // sends a path with a space through loading.
    data = WriteFile(SandboxDir() / "cast 12.asc", plot83test::Export(90, true, true, true)).string();
  }
  void TearDown() override {
    // Tests that leave through Exit or the close box have already destroyed the window.
    // DestroyWindow does not send WM_CLOSE, so no question about saving comes up here.
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
    // Messages still queued are handled while the application object exists, so the reset has to
    // come last.
    D::PumpPending();
    app.reset();
  }
  // Invalidate marks the whole view and UpdateWindow then sends WM_PAINT directly, so the drawing
  // has run when this returns. Without the Invalidate, UpdateWindow would do nothing on a view
  // that is up to date.
  void Paint() {
    view->Invalidate();
    view->UpdateWindow();
  }
  // Loads the fixture as the first drawing would, without its sheet.
  void LoadFixture() {
    // Must be cleared before the Paint below, or that drawing would open the Configure Plot sheet
    // with no handler waiting for it.
    app->FirstDraw = 0;
    // LoadDataFile takes no argument, so the path has to be in place before the call.
    app->LastDataFile = data.c_str();
    app->Document()->LoadDataFile();
    Paint();
  }
  // Gives null when the chart has no such component. The cast is unchecked and relies on the kind
  // constant matching the type.
  TWLCompoundDisplay* Compound() {
    return static_cast<TWLCompoundDisplay*>(
        app->Document()->GetChart()->FindComponent(chartkit::kCompoundDisplayKind));
  }
  // Reads the path from the live application, so it must not be called between app.reset() and the
  // next make_unique.
  std::string SettingsFile() const { return app->SettingsPath.str(); }

  tw::mfc::TestDriver driver;
  std::unique_ptr<CPlot83DevApp> app;
  CMainFrame* frame = nullptr;
  HWND hwnd = nullptr;
  CPlot83DevView* view = nullptr;
  std::string data;
};

// JPEG blurs the colour of one-pixel lines, so a series pixel is one clearly
// tinted towards its colour.
bool Reddish(COLORREF c) { return GetRValue(c) - std::max(GetGValue(c), GetBValue(c)) > 40; }
// The channels are bytes but the subtraction is done in int, so it can go negative without
// wrapping. A washed-out (150, 150, 220) gives 70 and passes, while white gives 0 and fails.
bool Bluish(COLORREF c) { return GetBValue(c) - std::max(GetRValue(c), GetGValue(c)) > 40; }

// Counts the pixels of an image file that pass `test`, inside `r`.
int CountInFile(const std::string& path, bool (*test)(COLORREF), const RECT& r) {
  // Declared before the DC so that it is destroyed after the DC it is selected into.
  CBitmap bitmap;
  // A negative count keeps an unreadable file apart from one without matching pixels, and fails
  // the greater-than checks as well.
  if (!bitmap.LoadFromFile(path)) return -1;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  int n = 0;
  // Right and bottom are exclusive, as usual for a RECT: {0, 0, 4, 4} covers 16 pixels.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (test(dc.GetPixel(x, y))) ++n;
  return n;
}

}  // namespace

// The handler and the file answer are queued before Paint, because the sheet and the file dialog
// come up while Paint and the message pump are running.
TEST_F(Plotter, TheFirstDrawingOpensTheSheetAndOkAsksForADataFile) {
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, "Plot83  Tarnwell Electronics, Inc.");
  // This path names no file the test has written, so the load can succeed only with the path
  // answered in the dialog.
  app->LastDataFile = "/remembered/file.asc";
  driver.OnDialog("Configure Plot", [&](HWND sheet) {
    EXPECT_EQ(D::Items(sheet, AFX_IDC_TAB_CONTROL),
              (std::vector<std::string>{"General Plot Set Up", "X Axis Setup", "Left Y Axis Setup", "Right Y Axis Setup"}));
    EXPECT_EQ(D::Text(sheet, IDC_TITLE), "TWL 83 Data");
    EXPECT_TRUE(driver.Click(sheet, IDOK));
  });
  driver.AnswerFileDialog(data);
  Paint();
  D::PumpPending();
  ASSERT_EQ(driver.FileRequests().size(), 1u) << "a file is asked for even when one is remembered";
  EXPECT_EQ(driver.FileRequests()[0].title, "Select TWL 83 Data File to Plot");
  EXPECT_EQ(driver.FileRequests()[0].filter, "TWL 83 files: .asc|*.asc||");
  EXPECT_EQ(driver.FileRequests()[0].defaultExtension, "asc");
  EXPECT_EQ(app->LastDataFile, data.c_str());
  ASSERT_NE(Compound(), nullptr);
  EXPECT_EQ(app->Document()->GetChart()->PointCount(1), 90);
  // The view shows both series in their colours.
  tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(view->m_hWnd);
  ASSERT_NE(surface, nullptr);
  CClientDC dc(view);
  // Read after the drawing, which lays the chart out.
  const RECT plot = Compound()->plotRect;
  int red = 0, blue = 0;
  // Starting one pixel inside the left and top edges keeps the border there out of the count.
  for (int y = plot.top + 1; y < plot.bottom; ++y)
    for (int x = plot.left + 1; x < plot.right; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      // Each comparison adds 0 or 1. The window surface holds exact colours, so no tolerance is
      // needed as for a JPEG.
      red += c == RGB(255, 0, 0), blue += c == RGB(0, 0, 255);
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);
}

// One menu command runs a whole chain of sheets and message boxes, so the handlers are queued in
// the order in which the chain meets them.
TEST_F(Plotter, TheSheetRefusesEqualLimitsAndUndecodableDatesAndReopensAtThePage) {
  // Keeps a drawing from opening a sheet of its own, which would use up the first handler.
  app->FirstDraw = 0;
  // This box comes up inside the first OK click below, while the handler of the first sheet is
  // still running.
  driver.AnswerBox("", "Please enter an integer between 4 and 100.", IDOK);
  driver.OnDialog("Configure Plot", [&](HWND sheet) {
    EXPECT_TRUE(driver.SetText(sheet, IDC_TITLE_FONT, "2"));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
    EXPECT_TRUE(IsWindowVisible(sheet)) << "the page keeps a font size out of its limits";
    EXPECT_TRUE(driver.SetText(sheet, IDC_TITLE_FONT, "30"));
    EXPECT_TRUE(driver.SelectTab(sheet, 2));
    EXPECT_FALSE(D::IsEnabled(sheet, IDC_MINIMUM)) << "automatic scaling disables the range";
    EXPECT_TRUE(driver.Click(sheet, IDC_FIXED));
    EXPECT_TRUE(D::IsEnabled(sheet, IDC_MINIMUM));
    EXPECT_TRUE(driver.SetText(sheet, IDC_MINIMUM, "5"));
    EXPECT_TRUE(driver.SetText(sheet, IDC_MAXIMUM, "5"));
    // Both limits are 5, and 5 is not greater than 5. This OK still closes the sheet and stores
    // the values; the complaint follows, and then a new sheet opens.
    EXPECT_TRUE(driver.Click(sheet, IDOK));
  });
  driver.AnswerBox("", "Left Y Axis Maximum value must be greater than the Minimum value", IDOK);
  // No tab is selected here: reading the left axis values straight away shows that the sheet came
  // back at that page.
  driver.OnDialog("Configure Plot", [&](HWND sheet) {
    EXPECT_EQ(D::Text(sheet, IDC_MAXIMUM), "5") << "the stored values, on the left axis page";
    EXPECT_EQ(D::Text(sheet, IDC_LINE_WIDTH), "1");
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Setup|Configure Plot"));
  EXPECT_EQ(app->TitleFontSize, 30);
  EXPECT_EQ(app->LeftAutoScale, 0);
  EXPECT_EQ(app->LeftMaximum, "5") << "Cancel keeps what OK stored";
  ASSERT_NE(Compound(), nullptr);
  // Cancelling the reopened sheet ends the chain before any data is loaded, so the compound
  // display exists but is empty.
  EXPECT_TRUE(Compound()->Displays().empty()) << "the plot was not rebuilt";

  // Back to automatic scaling, so that the stored limits 5 and 5 do not stop the second round
  // before the dates are looked at.
  app->LeftAutoScale = 1;
  driver.OnDialog("Configure Plot", [&](HWND sheet) {
    EXPECT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_EQ(D::Text(sheet, IDC_TYPE), "DATE / TIME");
    EXPECT_TRUE(driver.Click(sheet, IDC_FIXED));
    EXPECT_TRUE(driver.SetText(sheet, IDC_MINIMUM, "letters only"));
    EXPECT_TRUE(driver.SetText(sheet, IDC_MAXIMUM, "26 January 1998"));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
  });
  driver.AnswerBox("", "Maximum/Minimum values could not be decoded:\n\nPlease use one of the following formats:\n\n"
                       "25 January 1998\n25 January 1998 8:30:00\n14:30:00 January 1998",
                   IDOK);
  // The reopened sheet still holds the rejected text. Only the minimum needs correcting: 25
  // January lies a day before the stored maximum, so this OK passes the checks.
  driver.OnDialog("Configure Plot", [&](HWND sheet) {
    EXPECT_EQ(D::Text(sheet, IDC_MINIMUM), "letters only");
    EXPECT_TRUE(driver.SetText(sheet, IDC_MINIMUM, "25 January 1998"));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
  });
  driver.CancelFileDialog();  // no data file is known yet, so one is asked for
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Setup|Configure Plot"));
  EXPECT_EQ(app->XMinimum, "25 January 1998");
  // A single request in the whole test so far: the rounds that failed a check never got as far as
  // asking for a file.
  EXPECT_EQ(driver.FileRequests().size(), 1u);

  // The page's Help button opens the axis pages' topic.
  driver.OnDialog("Configure Plot", [&](HWND sheet) {
    EXPECT_TRUE(driver.SelectTab(sheet, 3));
    EXPECT_TRUE(driver.Click(sheet, IDHELP));
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Setup|Configure Plot"));
  // The newest request is at the back. With HH_HELP_CONTEXT the data field carries the numeric
  // topic id.
  const auto help = tw::help::Requests();
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help.back().data, 1010u);
  EXPECT_EQ(help.back().command, HH_HELP_CONTEXT);
  EXPECT_TRUE(help.back().file.ends_with("/Plot83.chm"));
}

TEST_F(Plotter, ExitSavesTheSettingsWithoutAsking) {
  app->FirstDraw = 0;
  // The title is the first line of the settings file, which the checks on the bytes below rely on.
  app->Title = "Exit saves";
  driver.OnDialog("About Plot83", [&](HWND about) {
    EXPECT_EQ(D::Text(about, TWBuildDlg::CAboutDlg::kVersion), "Version 1.0c");
    EXPECT_TRUE(driver.Click(about, IDOK));
  });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Help|About Plot83..."));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Help|Help Topics"));
  ASSERT_FALSE(tw::help::Requests().empty());
  EXPECT_EQ(tw::help::Requests().back().command, HH_DISPLAY_TOC) << "the contents";
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Exit"));
  D::PumpPending();
  EXPECT_FALSE(IsWindow(hwnd));
  // The log of message boxes is empty, so the settings were written without a question.
  EXPECT_TRUE(driver.Boxes().empty());
  const std::string bytes = ReadFile(SettingsFile());
  // Counts line feeds, so it pins the number of lines in the file; a setting added to the format
  // changes it.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 44);
  EXPECT_TRUE(bytes.starts_with("Exit saves\r\n"));

  // The next run starts from the file.
  app.reset();
  // The old application is reset on its own line first. Assigning directly would construct the new
  // object while the old one was still alive.
  app = std::make_unique<CPlot83DevApp>();
  ASSERT_TRUE(app->InitInstance());
  // TearDown destroys whatever hwnd names, so it has to follow the new window. The frame and view
  // members still refer to the old run here.
  hwnd = app->MainFrame()->m_hWnd;
  EXPECT_EQ(app->Title, "Exit saves");
  // It was 0 when the settings were saved, so the flag does not carry over and a new run opens the
  // sheet again.
  EXPECT_EQ(app->FirstDraw, 1);
}

TEST_F(Plotter, TheCloseBoxAsksBeforeSaving) {
  app->FirstDraw = 0;
  driver.AnswerBox("", "Save plot settings to disk?", IDNO);
  EXPECT_TRUE(tw::mfc::CloseWindow(hwnd));
  D::PumpPending();
  EXPECT_FALSE(IsWindow(hwnd));
  // The absence of the file after No also lets the second half prove that Yes wrote it.
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_EQ(driver.Boxes()[0].type & MB_ICONQUESTION, static_cast<UINT>(MB_ICONQUESTION));

  // A new run, closed with Yes, writes the file.
  app.reset();
  app = std::make_unique<CPlot83DevApp>();
  ASSERT_TRUE(app->InitInstance());
  hwnd = app->MainFrame()->m_hWnd;
  app->FirstDraw = 0;
  driver.AnswerBox("", "Save plot settings to disk?", IDYES);
  EXPECT_TRUE(tw::mfc::CloseWindow(hwnd));
  D::PumpPending();
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

TEST_F(Plotter, ThePlotIsSavedAsBitmapAndJpegAndAnExistingFileIsOverwrittenOnlyOnYes) {
  LoadFixture();
  const RECT plot = Compound()->plotRect;
  // Pulled in from the plot's edges so that the border is not counted with the series.
  const RECT inside{plot.left + 2, plot.top + 2, plot.right - 1, plot.bottom - 1};
  const std::string bmp = (SandboxDir() / "plot.bmp").string();
  // The name is given without an extension, and the file is then read as plot.bmp, so the save
  // adds the extension.
  driver.AnswerFileDialog((SandboxDir() / "plot").string());
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Save Plot as Bitmap"));
  EXPECT_EQ(driver.FileRequests().back().filter, "Dib bitmap files(*.bmp)|*.bmp|All files(*.*)|*.*||");
  EXPECT_FALSE(driver.FileRequests().back().open);
  const std::string bytes = ReadFile(bmp);
  // A bitmap file starts with a 14-byte file header and a 40-byte info header, so anything beyond
  // 54 bytes is picture data.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // The bit count sits 14 bytes into the info header, which itself starts at offset 14.
  EXPECT_EQ(bytes[28], 24) << "24 bits a pixel";
  EXPECT_GT(CountInFile(bmp, [](COLORREF c) { return c == RGB(255, 0, 0); }, inside), 100);
  EXPECT_GT(CountInFile(bmp, [](COLORREF c) { return c == RGB(0, 0, 255); }, inside), 100);
  EXPECT_EQ(CountInFile(bmp, [](COLORREF c) { return c == RGB(255, 255, 255); }, RECT{0, 0, 4, 4}), 16)
      << "the background";

  // A name with another extension keeps it; the file is a bitmap all the same.
  driver.AnswerFileDialog((SandboxDir() / "plot.png").string());
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Save Plot as Bitmap"));
  EXPECT_EQ(ReadFile(SandboxDir() / "plot.png").substr(0, 2), "BM");

  // No keeps the old file untouched; Yes replaces it.
  WriteFile(bmp, "old picture");
  // The existence check has to use the completed name: the answer is "plot", but the question
  // names plot.bmp.
  driver.AnswerFileDialog((SandboxDir() / "plot").string());
  driver.AnswerBox("The selected file exists", "Overwrite " + bmp, IDNO);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Save Plot as Bitmap"));
  EXPECT_EQ(ReadFile(bmp), "old picture");
  driver.AnswerFileDialog(bmp);
  driver.AnswerBox("The selected file exists", "Overwrite " + bmp, IDYES);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Save Plot as Bitmap"));
  EXPECT_EQ(ReadFile(bmp).substr(0, 2), "BM");

  // Edit > Copy puts the same picture on the clipboard as a bitmap.
  EXPECT_TRUE(driver.PressKey('C', false, /*control=*/true));
  // Clipboard data in CF_DIB format has no file header and begins with the info header. That is
  // why it is compared with the file from offset 14; the file was rewritten just above from the
  // same plot.
  const std::string dib = tw::mfc::ClipboardBytes(CF_DIB);
  ASSERT_GT(dib.size(), 40u);
  EXPECT_EQ(dib.substr(0, 40), ReadFile(bmp).substr(14, 40)) << "the bitmap's header";

  const std::string jpg = (SandboxDir() / "plot.jpg").string();
  driver.AnswerFileDialog((SandboxDir() / "plot").string());
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Save Plot as JPEG"));
  EXPECT_EQ(driver.FileRequests().back().filter, "Jpeg files(*.jpg)|*.jpg|All files(*.*)|*.*||");
  // The start-of-image marker FF D8, followed by the first byte of the next marker.
  EXPECT_EQ(ReadFile(jpg).substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_GT(CountInFile(jpg, Reddish, inside), 50);
  EXPECT_GT(CountInFile(jpg, Bluish, inside), 50);
}

TEST_F(Plotter, ADragOverThePlotZoomsBothYAxesAndOneZoomOutRestoresThem) {
  LoadFixture();
  // The reference and the two display pointers are used again after zooming in and out, so they
  // rely on both steps changing the displays in place.
  TWLCompoundDisplay& c = *Compound();
  const RECT plot = c.plotRect;
  auto* left = c.Left()->display.get();
  auto* right = c.Right()->display.get();
  const double leftSpan = left->yExtent.Span(), rightSpan = right->yExtent.Span();
  const double xSpan = left->xExtent.Span();
  // The drag runs from a quarter to a half of the plot in both directions. On a plot 400 pixels
  // wide that is 100 to 200, a quarter of the width, hence the spans divided by four below.
  const POINT from{plot.left + (plot.right - plot.left) / 4, plot.top + (plot.bottom - plot.top) / 4};
  const POINT to{plot.left + (plot.right - plot.left) / 2, plot.top + (plot.bottom - plot.top) / 2};
  // SendMessage returns after the view has handled the message, so the three steps run in order.
  // The 1 is MK_LBUTTON, the button held down; it is 0 on release.
  view->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(from.x, from.y));
  view->SendMessage(WM_MOUSEMOVE, 1, MAKELPARAM(to.x, to.y));
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  Paint();
  // One drag pushes an entry for each Y axis. The second is marked as chained to the first, which
  // lets a single zoom out take both off.
  ASSERT_EQ(view->ZoomStack().size(), 2u);
  EXPECT_FALSE(view->ZoomStack()[0].chained);
  EXPECT_TRUE(view->ZoomStack()[1].chained);
  EXPECT_TRUE(left->fixedRange);
  // Mouse positions are whole pixels, so the result may miss an exact quarter. A hundredth of the
  // full span allows 0.24 to 0.26 of it.
  EXPECT_NEAR(left->yExtent.Span(), leftSpan / 4, leftSpan / 100);
  EXPECT_NEAR(right->yExtent.Span(), rightSpan / 4, rightSpan / 100);
  EXPECT_NEAR(left->xExtent.Span(), xSpan / 4, xSpan / 100);
  EXPECT_NEAR(c.Right()->scale->minimum, right->fixedY.min, 1e-9) << "the axes show the zoomed ranges";

  // A click without a drag only repaints.
  view->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(from.x, from.y));
  // Released where it was pressed, the rectangle is empty and nothing is pushed on the stack.
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x, from.y));
  EXPECT_EQ(view->ZoomStack().size(), 2u);

  EXPECT_TRUE(driver.ClickToolButton(frame->m_wndToolBar.m_hWnd, ID_ZOOM_OUT));
  Paint();
  EXPECT_TRUE(view->ZoomStack().empty());
  EXPECT_FALSE(left->fixedRange);
  EXPECT_FALSE(right->fixedRange);
  // Zooming out restores the range without going through pixels, so the tolerance is far tighter
  // than after the drag.
  EXPECT_NEAR(left->yExtent.Span(), leftSpan, 1e-9);
  EXPECT_NEAR(right->yExtent.Span(), rightSpan, 1e-9);
}

TEST_F(Plotter, PrintingAt600DotsPerInchDrawsTicks63PrinterPixelsLong) {
  LoadFixture();
  EXPECT_EQ(Compound()->Left()->ticks->length, 7) << "on the screen";
  // Has to be set before the job starts; the PDF is looked for in this directory afterwards. It is
  // unset again below because the environment outlives the test.
  setenv("TW_PRINT_DIR", (SandboxDir() / "printed").string().c_str(), 1);
  view->printSetup.dotsPerInch = 600;
  driver.AnswerPrintDialog(1, false);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Print..."));
  EXPECT_EQ(app->Printing, 0);
  // The scale multiplies the screen layout: 7 pixels of tick length become 63. The label gap of 72
  // is likewise 9 times 8.
  EXPECT_DOUBLE_EQ(app->PrintScale, 9.0);
  const std::string menu = tw::mfc::RenderMenu(::GetMenu(hwnd));
  EXPECT_EQ(menu.find("Print Pre&view [greyed]"), std::string::npos) << menu;
  // The search for the greyed text would also pass if the item were gone, so its presence is
  // checked separately.
  EXPECT_NE(menu.find("Print Pre&view ("), std::string::npos) << menu;
  EXPECT_NE(menu.find("Save Plot as &Bitmap ("), std::string::npos) << menu;
  // Has to be read before the next Paint, which lays the chart out for the screen again.
  EXPECT_EQ(Compound()->Left()->ticks->length, 63) << "the last layout was the page's";
  EXPECT_EQ(Compound()->Left()->ticks->labelGap, 72);
  int pdfs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SandboxDir() / "printed"))
    if (entry.path().extension() == ".pdf" && ReadFile(entry.path()).starts_with("%PDF")) ++pdfs;
  EXPECT_EQ(pdfs, 1);
  unsetenv("TW_PRINT_DIR");
  Paint();
  EXPECT_EQ(Compound()->Left()->ticks->length, 7);
}

TEST_F(Plotter, PrintPreviewShowsThePagesPrintDrawsAndPrintsFromThePreview) {
  LoadFixture();
  view->printSetup.dotsPerInch = 600;
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Print Preview"));
  EXPECT_TRUE(driver.FileRequests().empty());
  // FromHandlePermanent returns null rather than a temporary wrapper when the handle has no
  // object, and dynamic_cast passes null on. The assertion thus covers both a missing window and
  // one of another type.
  auto* preview = dynamic_cast<tw::mfc::CPreviewFrame*>(CWnd::FromHandlePermanent(D::FindTopLevel("Print Preview")));
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(::IsWindowEnabled(hwnd)) << "the plot waits while its preview is open";
  EXPECT_EQ(app->Printing, 0);
  ASSERT_EQ(preview->PageCount(), 1);

  // The job File > Print runs, on the printer, keeping its page's picture at
  // the preview's resolution: the same picture, and one PDF page.
  setenv("TW_PRINT_DIR", (SandboxDir() / "printed").string().c_str(), 1);
  // A copy, so the picture resolution set on the next line does not reach the view's own settings,
  // which the preview's Print button uses later.
  tw::gdi::PrintSetup setup = view->printSetup;
  setup.pictureDotsPerInch = preview->PictureDotsPerInch();
  CDC printer;
  ASSERT_TRUE(printer.CreatePrinterDC(setup));
  chartkit::CPrintInfo info;
  ASSERT_TRUE(view->PrintJob(printer, info, 1));
  EXPECT_EQ(printer.GetPrintedPageCount(), 1);
  EXPECT_TRUE(ReadFile(printer.GetPrintOutputPath()).starts_with("%PDF"));
  const auto printed = printer.GetPagePictures();
  ASSERT_EQ(printed.size(), 1u);
  const QImage& page = printed[0]->image;
  // QImage compares size and pixel contents, so both jobs have to draw the same page at the same
  // resolution.
  EXPECT_EQ(preview->Pages()[0]->image, page);
  EXPECT_GT(page.width(), page.height()) << "landscape, as the chart prints";
  // The page has the plot in its series' colours.
  int red = 0, blue = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) red += page.pixel(x, y) == qRgb(255, 0, 0), blue += page.pixel(x, y) == qRgb(0, 0, 255);
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);

  // Print... in the preview closes it and prints as File > Print does.
  driver.AnswerPrintDialog(1, false);
  EXPECT_TRUE(driver.ClickToolButton(preview->m_wndToolBar.m_hWnd, AFX_ID_PREVIEW_PRINT));
  D::PumpPending();
  EXPECT_EQ(D::FindTopLevel("Print Preview"), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(hwnd));
  int pdfs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SandboxDir() / "printed"))
    pdfs += entry.path().extension() == ".pdf";
  // One file from the job run directly above and one from the preview's Print button.
  EXPECT_EQ(pdfs, 2);
  unsetenv("TW_PRINT_DIR");
  Paint();
  EXPECT_EQ(Compound()->Left()->ticks->length, 7) << "the window's layout again";
}

TEST_F(Plotter, TheRecentFileListKeepsTheNewestFourAcrossARestartAndDropsAGoneFile) {
  app->FirstDraw = 0;
  EXPECT_NE(tw::mfc::RenderMenu(::GetMenu(hwnd)).find("Recent File [greyed]"), std::string::npos)
      << tw::mfc::RenderMenu(::GetMenu(hwnd));
  std::vector<std::string> files;
  for (int i = 1; i <= 5; ++i) {
    // File i is exported with 20 + i, so the point count later tells which file is loaded.
    files.push_back(WriteFile(SandboxDir() / ("cast" + std::to_string(i) + ".asc"), plot83test::Export(20 + i, false, true)).string());
    driver.AnswerFileDialog(files.back());
    ASSERT_TRUE(driver.ChooseMenu(hwnd, "File|Open..."));
  }
  // Captures by reference, so after the restart it reads the list of the new application.
  auto entries = [&] {
    std::vector<std::string> shown;
    for (int i = 0; i < app->RecentFiles().GetSize(); ++i) shown.push_back(app->RecentFiles().ItemText(i));
    return shown;
  };
  // Five files were opened and four places exist: cast5 (files[4]) is on top and cast1 (files[0])
  // has dropped out.
  const std::vector<std::string> newestFour = {"&1 " + files[4], "&2 " + files[3], "&3 " + files[2], "&4 " + files[1]};
  EXPECT_EQ(entries(), newestFour);
  std::string menu = tw::mfc::RenderMenu(::GetMenu(hwnd));
  EXPECT_NE(menu.find(newestFour[0]), std::string::npos) << menu;
  EXPECT_NE(menu.find(newestFour[3]), std::string::npos) << menu;
  EXPECT_EQ(menu.find(files[0]), std::string::npos) << "the oldest fell off\n" << menu;
  EXPECT_EQ(menu.find("Recent File"), std::string::npos) << menu;

  // A restart finds the list where the program keeps its profile.
  driver.AnswerBox("", "Save plot settings to disk?", IDNO);
  ::SendMessage(hwnd, WM_CLOSE, 0, 0);
  D::PumpPending();
  app.reset();
  app = std::make_unique<CPlot83DevApp>();
  ASSERT_TRUE(app->InitInstance());
  app->FirstDraw = 0;
  hwnd = app->MainFrame()->m_hWnd;
  // The view belongs to the new frame; the pointer from SetUp went with the old window.
  view = app->MainFrame()->View();
  EXPECT_EQ(entries(), newestFour);

  // An entry opens its file and goes to the top.
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "File|3 " + files[2]));
  EXPECT_EQ(app->LastDataFile, files[2].c_str());
  // files[2] is cast3, and 20 + 3 makes 23 points.
  EXPECT_EQ(app->Document()->GetChart()->PointCount(1), 23);
  EXPECT_EQ(entries(), (std::vector<std::string>{"&1 " + files[2], "&2 " + files[4], "&3 " + files[3], "&4 " + files[1]}));

  // A file that is gone is told and leaves the list; the plot stays.
  std::filesystem::remove(files[3]);
  driver.AnswerBox("", "Could not Open " + files[3], IDOK);
  // Reopening cast3 moved cast4 from second to third place, hence the 3 in the menu text.
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "File|3 " + files[3]));
  EXPECT_EQ(driver.Boxes().back().text, "Could not Open " + files[3]);
  EXPECT_EQ(app->LastDataFile, files[2].c_str());
  EXPECT_EQ(app->Document()->GetChart()->PointCount(1), 23);
  // The entry below the removed one moves up, so cast2 goes from fourth to third place.
  EXPECT_EQ(entries(), (std::vector<std::string>{"&1 " + files[2], "&2 " + files[4], "&3 " + files[1]}));
  menu = tw::mfc::RenderMenu(::GetMenu(hwnd));
  EXPECT_EQ(menu.find(files[3]), std::string::npos) << menu;
  // A separate list object reads the stored profile, so the count of 3 cannot come from the
  // application's list in memory.
  TWUtility::CMostRecentlyUsedMenu stored(ID_FILE_MRU_FILE1, app->m_pszProfileName, "Recent File List", 4);
  EXPECT_EQ(stored.InitFromIniFile(), 3) << "the profile forgot it too";
}

// Run as a program: with nobody at the screen it says so at once and ends
// non-zero instead of waiting; a plot it cannot open ends it non-zero too.
TEST(PlotterProgram, WithoutAScreenOrWithAPlotItCannotOpenItEndsNonZero) {
  // The strings are not const because argv needs writable char pointers. The plot path names a
  // file that is never created.
  std::string name = "Plot83Dev", missing = (SandboxDir() / "nothing.p83").string();
  {
    CPlot83DevApp app;
    char* argv[] = {name.data()};
    // Takes the renderer away for this block, so the run finds no screen. The block also destroys
    // the first application before the second is constructed.
    tw::mfc::RendererScope headless(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(tw::mfc::RunApplication(app, 1, argv), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Plot83: there is no screen to show the plot on.\n");
  }
  // Created after the run without a screen, so that run cannot draw on scripted answers.
  D driver;
  driver.AnswerBox("", "Could not open the plot " + missing, IDOK);
  CPlot83DevApp app;
  char* argv[] = {name.data(), missing.data()};
  EXPECT_EQ(tw::mfc::RunApplication(app, 2, argv), 1);
  // The failure is told once, and the run ends without a further question.
  EXPECT_EQ(driver.Boxes().size(), 1u);
}
