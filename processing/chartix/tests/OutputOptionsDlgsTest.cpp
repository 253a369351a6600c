// The option dialogs of the plot setup, driven headless: what they show,
// what they take into the setup, and what a refused box or Cancel leaves.
#include "processing/chartix/OutputOptionsDlgs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/help/HtmlHelp.h"
#include "platform/mfc/TestDriver.h"
#include "processing/chartix/DisplayHelpers.h"

using D = tw::mfc::TestDriver;

// The setup starts with values that all differ from the ones entered below (250 becomes 1000,
// skips 3 and 2 become 0, each check box flips), so a field that OK failed to store would show up
// as its old value.
TEST(ProcessOptionsDlg, ShowsTheSetupAndTakesEveryField) {
  D driver;
  CChartixPsu setup;
  setup.m_ProcessScansToEnd = 1;
  setup.m_ScansToProcess = 250;
  setup.m_SkipAtStart = 3;
  setup.m_SkipBetweenPoints = 2;
  setup.m_PlotBadScans = 0;
  setup.m_LiftPenOverBadData = 1;
  // Help requests are kept outside the driver, so the list is emptied here; otherwise the count of
  // one further down could include requests made before this dialog.
  tw::help::ClearRequests();
  // The handler is only registered here. It runs while the DispProcessOptionsDlg call below has
  // the dialog open, and it captures by reference, so driver and setup must outlive that call.
  driver.OnDialog("Process Options", [&](HWND dlg) {
    EXPECT_EQ(D::CheckState(dlg, 304), BST_CHECKED);
    EXPECT_EQ(D::Text(dlg, 305), "250");
    EXPECT_EQ(D::Text(dlg, 306), "3");
    EXPECT_EQ(D::Text(dlg, 307), "2");
    EXPECT_EQ(D::CheckState(dlg, 303), BST_UNCHECKED);
    EXPECT_EQ(D::CheckState(dlg, 302), BST_CHECKED);
    EXPECT_FALSE(D::IsEnabled(dlg, 305)) << "no count while the whole file is read";
    // The whole-file check goes off before the count is typed, because box 305 is disabled while
    // it is on.
    EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
    EXPECT_TRUE(D::IsEnabled(dlg, 305));
    EXPECT_TRUE(driver.SetText(dlg, 305, "1000"));
    EXPECT_TRUE(driver.SetText(dlg, 306, "0"));
    EXPECT_TRUE(driver.SetText(dlg, 307, "0"));
    EXPECT_TRUE(driver.Check(dlg, 303));
    EXPECT_TRUE(driver.Check(dlg, 302, BST_UNCHECKED));
    // Control 301 asks for help, which leaves the single request with data 1288 that is looked up
    // after the dialog has closed.
    EXPECT_TRUE(driver.Click(dlg, 301));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispProcessOptionsDlg(setup);
  EXPECT_EQ(setup.m_ProcessScansToEnd, 0);
  EXPECT_EQ(setup.m_ScansToProcess, 1000);
  EXPECT_EQ(setup.m_SkipAtStart, 0);
  EXPECT_EQ(setup.m_SkipBetweenPoints, 0);
  EXPECT_EQ(setup.m_PlotBadScans, 1);
  EXPECT_EQ(setup.m_LiftPenOverBadData, 0);
  const auto help = tw::help::Requests();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].data, 1288u);
  // No message box came up, so 0 is a valid entry for both skips, unlike for the scan count, where
  // the next test has it refused.
  EXPECT_TRUE(driver.Boxes().empty());
  EXPECT_TRUE(driver.Unexpected().empty());
}

// OK reads the boxes in the order scans, start skip, skip between points, then the check boxes,
// and stores each value as it goes. Each case puts the bad text one box further on, so the stored
// values show how far OK got. With "7", "-1", "5" the 7 is stored, the start skip stays 2, and the
// valid 5 is never reached.
TEST(ProcessOptionsDlg, ARefusedBoxKeepsTheFieldsBeforeItAndCancelStoresNothingMore) {
  D driver;
  struct Case {
    const char* scans;
    const char* skipStart;
    const char* skipBetween;
    // A negative marker cannot be mistaken for a stored value, since the scan count must be above
    // 0 and a skip may not go below 0.
    int storedScans, storedStart;  // -1: untouched
  } cases[] = {
      {"0", "5", "5", -1, -1},   // scans to process must be above 0
      {"7", "-1", "5", 7, -1},   // skips may be 0, never below
      {"7", "5", "x", 7, 5},
  };
  for (const Case& c : cases) {
    CChartixPsu setup;
    setup.m_ProcessScansToEnd = 0;
    setup.m_ScansToProcess = 40;
    setup.m_SkipAtStart = 2;
    setup.m_SkipBetweenPoints = 1;
    // Each case runs into exactly one refusal, so one answer is queued per pass; the three passes
    // add up to the three boxes counted at the end.
    driver.AnswerBox("", "", IDOK);  // the edit helper's message
    driver.OnDialog("Process Options", [&](HWND dlg) {
      EXPECT_TRUE(driver.Check(dlg, 304));
      EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
      EXPECT_TRUE(driver.SetText(dlg, 305, c.scans));
      EXPECT_TRUE(driver.SetText(dlg, 306, c.skipStart));
      EXPECT_TRUE(driver.SetText(dlg, 307, c.skipBetween));
      // This check would turn m_PlotBadScans to 1 if OK got as far as the check boxes, so its
      // staying 0 shows that OK stopped at the refused box.
      EXPECT_TRUE(driver.Check(dlg, 303));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      EXPECT_TRUE(D::IsVisible(dlg, IDOK)) << "the dialog stays open";
      // The refused OK leaves the dialog running, so it has to be cancelled for
      // DispProcessOptionsDlg to return. Cancel does not take back what OK had already stored.
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    DispProcessOptionsDlg(setup);
    EXPECT_EQ(setup.m_ScansToProcess, c.storedScans < 0 ? 40 : c.storedScans) << c.scans;
    EXPECT_EQ(setup.m_SkipAtStart, c.storedStart < 0 ? 2 : c.storedStart) << c.skipStart;
    EXPECT_EQ(setup.m_SkipBetweenPoints, 1);
    EXPECT_EQ(setup.m_PlotBadScans, 0) << "the check boxes after the boxes were not reached";
  }
  EXPECT_EQ(driver.Boxes().size(), 3u);
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(ProcessOptionsDlg, CancelStoresNothing) {
  D driver;
  CChartixPsu setup;
  const CChartixPsu before = setup;
  driver.OnDialog("Process Options", [&](HWND dlg) {
    EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
    EXPECT_TRUE(driver.SetText(dlg, 305, "99"));
    EXPECT_TRUE(driver.Check(dlg, 302));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  DispProcessOptionsDlg(setup);
  // The whole setup is compared with its copy, so a stray write is noticed in more than the three
  // fields edited here.
  EXPECT_TRUE(setup == before);
  EXPECT_TRUE(driver.Unexpected().empty());
}

namespace {

// A plot window of a known client size: the dialogs show its size for the
// source "Chartix View Dimensions".
struct PlotWindow {
  // A popup style without border or caption has no frame, so the client area is the full 1100 by
  // 700 pixels. The pixel sizes expected for the image formats rely on this.
  PlotWindow() { window.CreateEx(0, nullptr, "Chartix View", WS_POPUP, 0, 0, 1100, 700, nullptr, nullptr); }
  ~PlotWindow() { window.DestroyWindow(); }
  // "Width = %lf" of the client width in the units, at the screen's pixels per millimetre.
  std::string WidthLine(int units) const {
    // A client rectangle starts at 0, so its right edge is the width in pixels. Dividing by the
    // pixels per millimetre gives millimetres, which are then converted: at 4 pixels per
    // millimetre, 1100 pixels are 275 mm, or "Width = 10.826772" in inches. Asking the screen for
    // its scale keeps the expected text right on any display.
    RECT client{};
    ::GetClientRect(window.m_hWnd, &client);
    double horizontal = 0, vertical = 0;
    chartix::GetPixelsPerMillimetre(window.m_hWnd, &horizontal, &vertical);
    char text[64];
    std::snprintf(text, sizeof text, "Width = %lf", ConvertUnits(kUnitsMillimetres, units, client.right / horizontal));
    return text;
  }
  CWnd window;
};

}  // namespace

// The File Setup record (7.5 by 9) and the window's own print record (6.25 by 4) hold different
// sizes, so the text shown tells which of them a size source reads. The list index is what gets
// stored: 0 for the plot window, 1 for File Setup, 2 for the typed size.
TEST(PrintOptionsDlg, ShowsEachSizeSourceInTheFileSetupUnitsAndTakesTheTypedSize) {
  D driver;
  PlotWindow plot;
  CChartixPsu setup;
  setup.m_PrintSetup.m_OutputUnits.SetValue(kUnitsInches);
  setup.m_PrintSetup.m_OutputWidth = 7.5;
  setup.m_PrintSetup.m_OutputHeight = 9;
  setup.m_PrintSizeFrom.SetValue(1);
  setup.m_PrintOptionsView.m_OutputWidth = 6.25;
  setup.m_PrintOptionsView.m_OutputHeight = 4;
  driver.OnDialog("Print Output Options", [&](HWND dlg) {
    EXPECT_EQ(D::Items(dlg, 303), (std::vector<std::string>{"Driver Default", "Landscape", "Portrait"}));
    EXPECT_EQ(D::Items(dlg, 305),
              (std::vector<std::string>{"Chartix View Dimensions", "File Setup Tab Entries", "Values Entered Below"}));
    EXPECT_EQ(D::Selection(dlg, 303), 1);
    EXPECT_EQ(D::Selection(dlg, 305), 1);
    // Full page and the orientation are not set above, so this check and the selected "Landscape"
    // come from the defaults of a new setup.
    EXPECT_EQ(D::CheckState(dlg, 304), BST_CHECKED);
    EXPECT_FALSE(D::IsEnabled(dlg, 305)) << "a full page has no size";
    EXPECT_EQ(D::Text(dlg, 306), "Units are in inches");
    EXPECT_EQ(D::Text(dlg, 308), "Width = 7.500000");
    EXPECT_EQ(D::Text(dlg, 302), "Height = 9.000000");
    // These four controls belong to the typed size. They appear together when source 2 is picked,
    // and the two fixed size lines, 308 and 302, then disappear.
    for (int hidden : {203, 204, 307, 301}) EXPECT_FALSE(D::IsVisible(dlg, hidden)) << hidden;

    EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
    EXPECT_TRUE(D::IsEnabled(dlg, 305));
    EXPECT_TRUE(driver.SelectCombo(dlg, 305, 0));
    EXPECT_EQ(D::Text(dlg, 308), plot.WidthLine(kUnitsInches));
    EXPECT_TRUE(driver.SelectCombo(dlg, 305, 2));
    for (int shown : {203, 204, 307, 301}) EXPECT_TRUE(D::IsVisible(dlg, shown)) << shown;
    EXPECT_FALSE(D::IsVisible(dlg, 308));
    EXPECT_FALSE(D::IsVisible(dlg, 302));
    // The typed boxes start from the window's print record, not from the size that the previous
    // source displayed.
    EXPECT_EQ(D::Text(dlg, 307), "6.25");
    EXPECT_EQ(D::Text(dlg, 301), "4");
    EXPECT_TRUE(driver.Check(dlg, 304));
    EXPECT_FALSE(D::IsEnabled(dlg, 307)) << "the typed size goes with the list";
    // Full page has to go off again before the size is typed, since it disables the boxes along
    // with the list.
    EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
    EXPECT_TRUE(driver.SetText(dlg, 307, "8"));
    EXPECT_TRUE(driver.SetText(dlg, 301, "10"));
    EXPECT_TRUE(driver.SelectCombo(dlg, 303, 2));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispPrintOptionsDlg(&plot.window, setup);
  const CPrintOptions& view = setup.m_PrintOptionsView;
  EXPECT_EQ(view.m_Orientation, 2);
  EXPECT_EQ(view.m_PrintFullPage, 0);
  EXPECT_EQ(setup.m_PrintSizeFrom, 2);
  EXPECT_EQ(view.m_OutputWidth, 8.0);
  EXPECT_EQ(view.m_OutputHeight, 10.0);
  EXPECT_EQ(view.m_OutputUnits, kUnitsMillimetres) << "the window record's own units stay";
  // The result is in hundredths of a millimetre: 8 inches x 25.4 x 100 = 20320, and 10 inches give
  // 25400. Taking the window record's millimetres instead would turn the 8 into 800.
  double cx = 0, cy = 0;  // in the File Setup record's inches
  PrintSizeToHiMetric(view.m_OutputWidth, view.m_OutputHeight, setup.m_PrintSetup.m_OutputUnits, &cx, &cy);
  EXPECT_EQ(cx, 20320.0);
  EXPECT_EQ(cy, 25400.0);
  EXPECT_TRUE(driver.Boxes().empty());
  EXPECT_TRUE(driver.Unexpected().empty());
}

// A negative number, text that is no number and an empty box are each refused three times: on
// leaving source 2, on coming back to it, and on OK. Three texts with three refusals make the nine
// boxes counted below. The orientation and full page are stored before OK gets to the size, so
// those two change although the dialog is then cancelled.
TEST(PrintOptionsDlg, ARefusedSizeKeepsTheDialogOpenWithTheFieldsBeforeItTaken) {
  D driver;
  PlotWindow plot;
  for (const char* bad : {"-1", "abc", ""}) {
    CChartixPsu setup;
    setup.m_PrintOptionsView.m_PrintFullPage = 0;
    setup.m_PrintSizeFrom.SetValue(2);
    setup.m_PrintOptionsView.m_OutputWidth = 120;
    driver.AnswerBox("", "", IDOK);  // leaving the typed size
    driver.AnswerBox("", "", IDOK);  // coming back to it: the size is still the one last shown
    driver.AnswerBox("", "", IDOK);  // OK
    driver.OnDialog("Print Output Options", [&](HWND dlg) {
      EXPECT_TRUE(driver.SetText(dlg, 307, bad));
      // Leaving the typed size reads it: refused, the list shows the new
      // choice and the boxes stay.
      EXPECT_TRUE(driver.SelectCombo(dlg, 305, 0));
      EXPECT_EQ(D::Selection(dlg, 305), 0);
      EXPECT_TRUE(D::IsVisible(dlg, 307));
      EXPECT_FALSE(D::IsVisible(dlg, 308));
      EXPECT_TRUE(driver.SelectCombo(dlg, 305, 2));
      EXPECT_TRUE(driver.SelectCombo(dlg, 303, 0));
      // Full page is on when OK is clicked, yet the typed size is still read and refused, because
      // the size source is 2.
      EXPECT_TRUE(driver.Check(dlg, 304));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      EXPECT_TRUE(D::IsVisible(dlg, IDOK)) << "the dialog stays open";
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    DispPrintOptionsDlg(&plot.window, setup);
    EXPECT_EQ(setup.m_PrintOptionsView.m_Orientation, 0) << bad;
    EXPECT_EQ(setup.m_PrintOptionsView.m_PrintFullPage, 1);
    EXPECT_EQ(setup.m_PrintOptionsView.m_OutputWidth, 120.0);
  }
  EXPECT_EQ(driver.Boxes().size(), 9u);
  EXPECT_TRUE(driver.Unexpected().empty());

  // Put right, the next change of the list shows the size source.
  CChartixPsu setup;
  setup.m_PrintOptionsView.m_PrintFullPage = 0;
  setup.m_PrintSizeFrom.SetValue(2);
  driver.AnswerBox("", "", IDOK);
  driver.OnDialog("Print Output Options", [&](HWND dlg) {
    EXPECT_TRUE(driver.SetText(dlg, 301, "-0.5"));
    EXPECT_TRUE(driver.SelectCombo(dlg, 305, 1));
    // Zero is accepted, so the lower limit for a print size includes 0. The list already stands at
    // entry 1 after the refusal, and picking that entry again is what makes the dialog read the
    // box once more and switch the display.
    EXPECT_TRUE(driver.SetText(dlg, 301, "0"));
    EXPECT_TRUE(driver.SelectCombo(dlg, 305, 1));
    EXPECT_TRUE(D::IsVisible(dlg, 308));
    EXPECT_FALSE(D::IsVisible(dlg, 301));
    EXPECT_EQ(D::Text(dlg, 306), "Units are in millimeters");
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispPrintOptionsDlg(&plot.window, setup);
  EXPECT_EQ(setup.m_PrintSizeFrom, 1);
  // The driver is shared with the loop above, so its nine boxes are counted too; only the "-0.5"
  // added one.
  EXPECT_EQ(driver.Boxes().size(), 10u);
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(PrintOptionsDlg, CancelStoresNothing) {
  D driver;
  PlotWindow plot;
  CChartixPsu setup;
  const CChartixPsu before = setup;
  driver.OnDialog("Print Output Options", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectCombo(dlg, 303, 0));
    // Full page goes off and source 2 is picked before typing, which brings up and enables the
    // width box.
    EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
    EXPECT_TRUE(driver.SelectCombo(dlg, 305, 2));
    EXPECT_TRUE(driver.SetText(dlg, 307, "55"));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  DispPrintOptionsDlg(&plot.window, setup);
  EXPECT_TRUE(setup == before);
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(OutputOptionsDlg, ShowsTheMetafileSizeInTheFileSetupUnitsAndImagesInPixels) {
  D driver;
  PlotWindow plot;
  CChartixPsu setup;
  setup.m_MetafileSetup.m_OutputUnits.SetValue(kUnitsInches);
  setup.m_MetafileSetup.m_OutputWidth = 5.5;
  setup.m_MetafileSetup.m_OutputHeight = 4.25;
  setup.m_JpegSetup.m_OutputWidth = 800;
  setup.m_JpegSetup.m_OutputHeight = 600;
  COutputOptionsView& view = setup.m_FileOptionsView;
  // Each format keeps its own size source. Giving the three formats 0, 1 and 2 makes the source
  // list show whether a change of format loads the right one.
  view.m_MetafileSizeFrom.SetValue(0);
  view.m_JpegSizeFrom.SetValue(1);
  view.m_bitmapSizeFrom.SetValue(2);
  view.m_BitmapView.m_OutputWidth = 333;
  view.m_BitmapView.m_OutputHeight = 222;
  driver.OnDialog("File Output Options", [&](HWND dlg) {
    EXPECT_EQ(D::Items(dlg, 301), (std::vector<std::string>{"Metafile", "Jpeg", "Bitmap"}));
    EXPECT_EQ(D::Selection(dlg, 301), 0);
    EXPECT_EQ(D::Selection(dlg, 304), 0);
    EXPECT_EQ(D::Text(dlg, 305), "Units are in inches");
    EXPECT_EQ(D::Text(dlg, 307), plot.WidthLine(kUnitsInches));
    EXPECT_TRUE(driver.SelectCombo(dlg, 304, 1));
    EXPECT_EQ(D::Text(dlg, 307), "Width = 5.500000");
    EXPECT_EQ(D::Text(dlg, 303), "Height = 4.250000");
    // The source goes back to its stored value before the format changes. Left at 1, it would
    // differ from the view and bring up the question whether to save. The Jpeg source is put back
    // below for the same reason.
    EXPECT_TRUE(driver.SelectCombo(dlg, 304, 0));

    EXPECT_TRUE(driver.SelectCombo(dlg, 301, 1));  // nothing changed: no question
    EXPECT_EQ(D::Selection(dlg, 304), 1);
    EXPECT_EQ(D::Text(dlg, 305), "Units are in pixels");
    EXPECT_EQ(D::Text(dlg, 307), "Width = 800");
    EXPECT_EQ(D::Text(dlg, 303), "Height = 600");
    EXPECT_TRUE(driver.SelectCombo(dlg, 304, 0));
    // For an image the plot window's client size is shown in pixels as it is, with no conversion
    // through the screen's scale.
    EXPECT_EQ(D::Text(dlg, 307), "Width = 1100");
    EXPECT_EQ(D::Text(dlg, 303), "Height = 700");
    EXPECT_TRUE(driver.SelectCombo(dlg, 304, 1));

    EXPECT_TRUE(driver.SelectCombo(dlg, 301, 2));
    EXPECT_EQ(D::Selection(dlg, 304), 2);
    EXPECT_FALSE(D::IsVisible(dlg, 307));
    EXPECT_EQ(D::Text(dlg, 306), "333");
    EXPECT_EQ(D::Text(dlg, 302), "222");
    // Both sizes are accepted, while 20 and 2500 are refused in a later test, so the lower limit
    // lies above 20 and no higher than 32, and the upper one from 2000 to below 2500.
    EXPECT_TRUE(driver.SetText(dlg, 306, "32"));
    EXPECT_TRUE(driver.SetText(dlg, 302, "2000"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispOutputOptionsDlg(&plot.window, setup, 1);
  EXPECT_EQ(view.m_DataFormat, 2);
  EXPECT_EQ(view.m_BitmapView.m_OutputWidth, 32);
  EXPECT_EQ(view.m_BitmapView.m_OutputHeight, 2000);
  EXPECT_EQ(view.m_MetafileSizeFrom, 0);
  EXPECT_EQ(view.m_JpegSizeFrom, 1);
  EXPECT_TRUE(setup.m_ClipOptionsView == COutputOptionsView()) << "the file flag picks the view";
  EXPECT_TRUE(driver.Boxes().empty());
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(OutputOptionsDlg, AChangedFormatIsSavedOnYesAndDroppedOnNo) {
  D driver;
  PlotWindow plot;
  for (int answer : {IDYES, IDNO}) {
    CChartixPsu setup;
    // This is a reference into the setup, so it shows what the dialog stores while it is still
    // open; the copy taken below keeps the state to compare with.
    COutputOptionsView& view = setup.m_ClipOptionsView;
    view.m_DataFormat.SetValue(1);
    view.m_JpegView.m_OutputWidth = 640;
    const COutputOptionsView before = view;
    driver.AnswerBox("Options Were Changed", "Do you what to save Jpeg settings?", answer);
    driver.OnDialog("Clipboard Output Options", [&](HWND dlg) {
      EXPECT_TRUE(driver.SelectCombo(dlg, 304, 2));
      EXPECT_EQ(D::Text(dlg, 306), "640");
      EXPECT_TRUE(driver.SetText(dlg, 306, "900"));
      // Changing the format is what raises the question, as the source and the width now differ
      // from the stored Jpeg settings. The checks that follow run before the dialog closes, so a
      // stored 900 can only come from the Yes.
      EXPECT_TRUE(driver.SelectCombo(dlg, 301, 0));
      if (answer == IDYES) {
        EXPECT_EQ(view.m_JpegView.m_OutputWidth, 900) << "stored at once";
        EXPECT_EQ(view.m_JpegSizeFrom, 2);
      } else {
        EXPECT_TRUE(view == before);
      }
      EXPECT_EQ(D::Text(dlg, 305), "Units are in millimeters");
      EXPECT_TRUE(driver.SelectCombo(dlg, 301, 1));  // back: what the view holds
      // After No the source is back at the default 0 and the width box holds 640 again, so the
      // typed 900 was dropped from the controls as well. Coming back from the untouched metafile
      // settings asks nothing, which keeps the count at one box per answer.
      EXPECT_EQ(D::Selection(dlg, 304), answer == IDYES ? 2 : 0);
      EXPECT_EQ(D::Text(dlg, 306), answer == IDYES ? "900" : "640");
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    DispOutputOptionsDlg(&plot.window, setup, 0);
    EXPECT_EQ(view.m_JpegView.m_OutputWidth, answer == IDYES ? 900 : 640) << "Cancel does not undo a Yes";
    EXPECT_EQ(view.m_DataFormat, 1);
    EXPECT_TRUE(setup.m_FileOptionsView == COutputOptionsView());
  }
  EXPECT_EQ(driver.Boxes().size(), 2u);
  EXPECT_TRUE(driver.Unexpected().empty());
}

// The range is checked before the question whether to save, so a bad size brings a refusal in its
// place and the format list returns to Jpeg. Each text is refused twice, on the format change and
// on OK, which gives four boxes, none of them with the question's caption.
TEST(OutputOptionsDlg, TypedPixelsOutsideTheRangeAreRefused) {
  D driver;
  PlotWindow plot;
  for (const char* bad : {"20", "2500"}) {
    CChartixPsu setup;
    COutputOptionsView& view = setup.m_FileOptionsView;
    view.m_DataFormat.SetValue(1);
    view.m_JpegSizeFrom.SetValue(2);
    const COutputOptionsView before = view;
    driver.AnswerBox("", "", IDOK);  // the format change
    driver.AnswerBox("", "", IDOK);  // OK
    driver.OnDialog("File Output Options", [&](HWND dlg) {
      EXPECT_TRUE(driver.SetText(dlg, 306, bad));
      EXPECT_TRUE(driver.SelectCombo(dlg, 301, 2));
      EXPECT_EQ(D::Selection(dlg, 301), 1) << "back to the refused format";
      EXPECT_EQ(D::Text(dlg, 306), bad);
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      EXPECT_TRUE(D::IsVisible(dlg, IDOK)) << "the dialog stays open";
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    DispOutputOptionsDlg(&plot.window, setup, 1);
    EXPECT_TRUE(view == before) << bad;
  }
  EXPECT_EQ(driver.Boxes().size(), 4u);
  for (const auto& box : driver.Boxes()) EXPECT_NE(box.caption, "Options Were Changed");

  // A size the boxes do not show is not read: a file's 2500 stays, OK closes.
  CChartixPsu setup;
  COutputOptionsView& view = setup.m_FileOptionsView;
  view.m_DataFormat.SetValue(1);
  view.m_JpegSizeFrom.SetValue(0);
  view.m_JpegView.m_OutputWidth = 2500;
  driver.OnDialog("File Output Options", [&](HWND dlg) {
    EXPECT_FALSE(D::IsVisible(dlg, 306));
    // Going from source 0 to 1 keeps the typed boxes out of use, so OK stores the new source and
    // leaves the width of 2500 alone.
    EXPECT_TRUE(driver.SelectCombo(dlg, 304, 1));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispOutputOptionsDlg(&plot.window, setup, 1);
  EXPECT_EQ(view.m_JpegSizeFrom, 1);
  EXPECT_EQ(view.m_JpegView.m_OutputWidth, 2500);
  EXPECT_EQ(driver.Boxes().size(), 4u);
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(OutputOptionsDlg, TheMetafileTakesRealNumbersAndCancelStoresNothing) {
  D driver;
  PlotWindow plot;
  CChartixPsu setup;
  setup.m_FileOptionsView.m_MetafileSizeFrom.SetValue(2);
  setup.m_FileOptionsView.m_MetafileView.m_OutputWidth = 160;
  const CChartixPsu before = setup;
  // This answer is for the "-2" refused by OK. The second one, queued further down, is for the
  // question raised by the format change; it may follow OnDialog because no dialog runs before
  // DispOutputOptionsDlg is called.
  driver.AnswerBox("", "", IDOK);
  driver.OnDialog("File Output Options", [&](HWND dlg) {
    EXPECT_EQ(D::Text(dlg, 306), "160");
    EXPECT_TRUE(driver.SetText(dlg, 306, "-2"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
    EXPECT_TRUE(driver.SetText(dlg, 306, "12.75"));
    EXPECT_TRUE(driver.SelectCombo(dlg, 301, 2));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  driver.AnswerBox("Options Were Changed", "Do you what to save Metafile settings?", IDNO);
  DispOutputOptionsDlg(&plot.window, setup, 1);
  EXPECT_TRUE(setup == before);

  // The same setup is opened again, still unchanged after the No and the Cancel. This time OK
  // stores 12.75 with its fraction and asks nothing, so the count stays at the two boxes of the
  // first run.
  driver.OnDialog("File Output Options", [&](HWND dlg) {
    EXPECT_TRUE(driver.SetText(dlg, 306, "12.75"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispOutputOptionsDlg(&plot.window, setup, 1);
  EXPECT_EQ(setup.m_FileOptionsView.m_MetafileView.m_OutputWidth, 12.75);
  EXPECT_EQ(driver.Boxes().size(), 2u);
  EXPECT_TRUE(driver.Unexpected().empty());
}
