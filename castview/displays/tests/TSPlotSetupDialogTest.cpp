// The TS plot setup dialog edits a copy of a plot's TS settings: OK copies
// it back, a refused box keeps the dialog open, Cancel leaves the plot's.
#include <gtest/gtest.h>

#include "castview/displays/TSPlotSetupDialog.h"
#include "platform/mfc/App.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using D = tw::mfc::TestDriver;

// The handler is registered first because RunTSPlotSetupDialog returns only when the dialog
// closes; the edits run while it is open.
TEST(TSPlotSetupDialog, OkCopiesTheEditedSettingsBack) {
  D driver;
  CXYPlotSetupData settings;
  settings.m_TS.m_Color = 0xFF;
  driver.OnDialog("TS Plot Setup", [&](HWND dlg) {
    EXPECT_EQ(D::Items(dlg, 304).size(), 2u);
    EXPECT_EQ(D::Items(dlg, 303), (std::vector<std::string>{"Thin", "Medium", "Thick"}));
    // The defaults of a new setup, read before the edits below replace them.
    EXPECT_EQ(D::Text(dlg, 306), "1");
    EXPECT_EQ(D::Text(dlg, 309), "40");
    EXPECT_TRUE(driver.SetText(dlg, 311, "21.5"));
    EXPECT_TRUE(driver.SetText(dlg, 306, "0.25"));
    EXPECT_TRUE(driver.SetText(dlg, 309, "10"));
    // Index 2 is Thick, the third name in the list, and is stored as line type 2.
    EXPECT_TRUE(driver.SelectCombo(dlg, 303, 2));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_EQ(RunTSPlotSetupDialog(settings), IDOK);
  EXPECT_DOUBLE_EQ(settings.m_TS.m_Start, 21.5);
  EXPECT_DOUBLE_EQ(settings.m_TS.m_Interval, 0.25);
  EXPECT_EQ(settings.m_TS.m_PointsPerLine, 10);
  EXPECT_EQ(settings.m_TS.m_LineType, 2);
  // The colour was not edited, so OK must bring it back unchanged.
  EXPECT_EQ(settings.m_TS.m_Color, 0xFF);
  EXPECT_TRUE(driver.Unexpected().empty());
}

// Each case puts one refused value in one box and starts from fresh settings. The limit is tight
// for box 309: 9 is refused here, while the test above has 10 accepted.
TEST(TSPlotSetupDialog, ARefusedValueKeepsTheDialogOpen) {
  CWinApp app;  // whose help the Help button asks for
  D driver;
  struct Case {
    UINT box;
    const char* text;
  } cases[] = {{308, "11"}, {310, "40"}, {306, "0"}, {309, "9"}, {307, "101"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CXYPlotSetupData settings;
    settings.m_BlackTextAxes = 1;
    // The answer must be waiting before OK is clicked, since the message comes up during that
    // click.
    driver.AnswerBox("", "", IDOK);  // the edit helper's message
    driver.OnDialog("TS Plot Setup", [&](HWND dlg) {
      EXPECT_TRUE(driver.SetText(dlg, c.box, c.text));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      EXPECT_TRUE(D::IsVisible(dlg, IDOK)) << "the dialog stays open";
      // The Help button; its request is looked for after the loop.
      EXPECT_TRUE(driver.Click(dlg, 305));
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    EXPECT_EQ(RunTSPlotSetupDialog(settings), IDCANCEL);
    EXPECT_TRUE(settings.m_TS.Equals(CXYPlotSetupTS())) << "Cancel leaves the plot's settings";
  }
  EXPECT_TRUE(driver.Unexpected().empty());
  bool help = false;
  // Help is clicked once in each case, and one matching request among them is enough.
  for (const auto& request : tw::mfc::HelpRequests()) help = help || (request.data == 4103 && request.command == 1);
  EXPECT_TRUE(help) << "Help asks for context 4103";
}

}  // namespace
}  // namespace CV2004
