// The plot setup sheet and the plot's smaller dialogs, driven as a user
// drives them: the axis pages' checks, the option pages' units and
// enabling, the font dialog, the colour list and the range dialog, and the
// sheet rearranging its pages as the plot type and number of axes change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "castview/displays/XYPlotFontDlg.h"
#include "castview/displays/XYPlotSetupSheet.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/App.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using D = tw::mfc::TestDriver;

// Each script is registered with OnDialog before the call that opens its dialog, because that call
// is modal and returns only once the script has closed the window. What the script sees on screen
// is checked inside the lambda; what was stored in the setup data is checked after the call
// returns.
class PlotSetupSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    // A box or dialog that a test did not announce becomes a failure here. ADD_FAILURE is not
    // fatal, so the test carries on to its later checks.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    configuration.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*configuration);
    // A fatal failure here skips the test body, but TearDown still runs, so its steps must cope
    // with a half-finished SetUp.
    ASSERT_TRUE(CProgramSetupManager::Create());
    SetClientManager(&hub);
  }
  void TearDown() override {
    // The pointer to hub is taken back while the member is still alive; fixture members are
    // destroyed only after TearDown.
    SetClientManager(nullptr);
    CProgramSetupManager::Cleanup();
    tw::mfc::DestroyThreadWindows();
  }

  // A profile plot of `axes` axes, each with a variable and a range of 0 to 100.
  static void Fill(CXYPlotSetupData& s, int axes) {
    // One entry for each axis, so kMaxPlotAxes must not exceed 5. 81 and 70 occur twice: axes may
    // share a variable.
    const int ids[] = {65, 81, 70, 81, 70};
    s.m_nNumberOfAxes = axes;
    // All kMaxPlotAxes entries get a variable, not just the first `axes`. That lets a test show
    // that entries beyond the count are cleared later. The loop itself does not write the ranges.
    for (int i = 0; i < kMaxPlotAxes; ++i) s.m_Axes[i].SetCalc(CreateCalcObject(ids[i]));
  }
  // Gives null when the handle belongs to a window that is not a property sheet, so the helpers
  // built on it are meant for the handle of an open sheet.
  static CPropertySheet* SheetOf(HWND sheet) { return dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet)); }
  // Axis pages share control numbers, 1110 on tabs 1 and 2 for instance, so their fields are
  // looked up through the page and not through the sheet. The handle is that of the page active at
  // the moment of the call; fetch it again after changing tabs.
  static HWND ActivePage(HWND sheet) { return SheetOf(sheet)->GetActivePage()->m_hWnd; }
  static std::vector<std::string> Tabs(HWND sheet) { return D::Items(sheet, AFX_IDC_TAB_CONTROL); }
  static std::string ActiveTab(HWND sheet) {
    // at() throws on an index outside the tab list. An index of -1 turns into a huge size_t and
    // throws too, instead of reading stray memory.
    return Tabs(sheet).at(static_cast<std::size_t>(SheetOf(sheet)->GetActiveIndex()));
  }
  // Leaving the active page for the first tab, as a click on it does; false when the page refuses.
  static bool LeavePage(HWND sheet) { return SheetOf(sheet)->SetActivePage(0) != FALSE; }
  // The 1 is the plot number that appears in the title, which is why the scripts wait for "Plot
  // Display 1". The result is 1 after OK and 0 after Cancel.
  int Run(CXYPlotSetupData& s) { return RunXYPlotSetupDialog(configuration.get(), &s, FALSE, 1, &parent); }

  D driver;
  std::unique_ptr<CCTD> configuration;
  CClientManagerImp hub;
  CWnd parent;  // only its presence is asked for
};

// Each call passes null for one of the three pointers and valid values for the others. No script
// is registered, and the empty dialog list proves that the refusal comes before a window is
// opened.
TEST_F(PlotSetupSheet, NeedsSettingsConfigurationAndParent) {
  CXYPlotSetupData s;
  EXPECT_EQ(RunXYPlotSetupDialog(nullptr, &s, TRUE, 1, &parent), 0);
  EXPECT_EQ(RunXYPlotSetupDialog(configuration.get(), nullptr, TRUE, 1, &parent), 0);
  EXPECT_EQ(RunXYPlotSetupDialog(configuration.get(), &s, TRUE, 1, nullptr), 0);
  EXPECT_TRUE(driver.Dialogs().empty());
}

TEST_F(PlotSetupSheet, ATSPlotForcesTwoAxesNamedTemperatureAndSalinity) {
  CXYPlotSetupData s;
  Fill(s, 4);
  // Set to 1 first, so that the unchecked boxes found later come from the choice of plot type and
  // not from the starting data.
  s.m_ShowBottleFireLines = s.m_ShowFireSequence = s.m_ShowMarkLines = 1;
  // An ASSERT inside a script returns from the lambda only; the test function itself goes on after
  // the modal call.
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    // One setup page, four axis pages and three option pages make eight tabs. The first axis is
    // the Y axis, so X numbering starts with the second.
    EXPECT_EQ(Tabs(sheet), (std::vector<std::string>{"Plot Setup", "Y-Axis", "X-Axis 1", "X-Axis 2", "X-Axis 3",
                                                      "Print Options", "Save Options", "Copy Options"}));
    EXPECT_FALSE(D::IsVisible(sheet, IDC_CONFIGURE_REPORT));
    EXPECT_TRUE(D::IsVisible(sheet, IDC_CONFIGURE_OK));
    EXPECT_FALSE(D::IsEnabled(sheet, 1106));
    ASSERT_TRUE(driver.SelectCombo(sheet, 1000, "TS Plot"));
    // Messages still in the queue are handled before the tabs are read, so that any posted part of
    // the rearrangement is finished.
    D::PumpPending();
    EXPECT_EQ(Tabs(sheet), (std::vector<std::string>{"Plot Setup", "Temperature", "Salinity", "Print Options",
                                                      "Save Options", "Copy Options"}));
    // The list of axis counts starts at two, so position 0 stands for two axes.
    EXPECT_EQ(D::Selection(sheet, 1001), 0) << "2 axes";
    for (int box : {1017, 1016, 1024}) {
      EXPECT_EQ(D::CheckState(sheet, box), BST_UNCHECKED) << box;
      EXPECT_FALSE(D::IsEnabled(sheet, box)) << box;
    }
    EXPECT_FALSE(D::IsEnabled(sheet, 1001));
    EXPECT_TRUE(D::IsEnabled(sheet, 1106));
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    HWND salinity = ActivePage(sheet);
    for (int id : {1039, 1041, 1042, 1046, 1110}) EXPECT_FALSE(D::IsEnabled(salinity, id)) << id;
    // Fill gave this axis variable 81, yet the page has to agree with the settings as they are
    // now, while the sheet is still open; the checks after the run find 70 there.
    EXPECT_EQ(D::Text(salinity, 1026), s.m_Axes[1].GetCalc()->FullName());
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_CANCEL));
  });
  EXPECT_EQ(Run(s), 0);
  // The script ended with Cancel, but the switch of plot type has already been written to the
  // settings: the count went from 4 to 2 and stays there. Cancel does not restore what the type
  // change did.
  EXPECT_EQ(s.m_nNumberOfAxes, 2);
  EXPECT_EQ(s.m_PlotType, kPlotTypeTS);
  // The salinity axis takes salinity; a temperature stays on the temperature axis only when it is one.
  ASSERT_NE(s.m_Axes[1].GetCalc(), nullptr);
  EXPECT_EQ(s.m_Axes[1].GetCalc()->GetCalcID(), 70);
  EXPECT_EQ(s.m_Axes[0].GetCalc(), nullptr) << "identifier 65 is no temperature of a TS plot";
}

TEST_F(PlotSetupSheet, FiveToThreeAxesRemovesTwoPagesAndOkClearsTheirVariables) {
  CXYPlotSetupData s;
  Fill(s, 5);
  // Both starting values are too small on purpose. OK raises them, 16000 to 64000 and 3 to 10, and
  // the empty box list at the end shows that it does so without a message.
  s.m_RedrawBufferSize = 16000;
  s.m_QueueSizeLimit = 3;
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    // One setup page, five axis pages and three option pages.
    EXPECT_EQ(Tabs(sheet).size(), 9u);
    ASSERT_TRUE(driver.SelectCombo(sheet, 1001, "3"));
    D::PumpPending();
    EXPECT_EQ(Tabs(sheet), (std::vector<std::string>{"Plot Setup", "Y-Axis", "X-Axis 1", "X-Axis 2", "Print Options",
                                                      "Save Options", "Copy Options"}));
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  EXPECT_EQ(Run(s), 1);
  EXPECT_EQ(s.m_nNumberOfAxes, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NE(s.m_Axes[i].GetCalc(), nullptr) << i;
  // Fill had set all five variables. With three axes, OK keeps indexes 0 to 2 and clears 3 and 4.
  EXPECT_EQ(s.m_Axes[3].GetCalc(), nullptr);
  EXPECT_EQ(s.m_Axes[4].GetCalc(), nullptr);
  EXPECT_EQ(s.m_RedrawBufferSize, 64000);
  EXPECT_EQ(s.m_QueueSizeLimit, 10);
  EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(PlotSetupSheet, ReturnInAFieldIsTheSheetsOk) {
  CXYPlotSetupData s;
  Fill(s, 2);
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    EXPECT_TRUE(driver.SetText(sheet, 1002, "Station 12"));
    ::SetFocus(D::Control(sheet, 1002));
    // The OK button is not clicked in this script. The key goes to the edit field that has the
    // focus, and the result of 1 shows that the sheet took it as OK.
    EXPECT_TRUE(driver.PressKey(VK_RETURN));
    D::PumpPending();
  });
  EXPECT_EQ(Run(s), 1);
  EXPECT_STREQ(s.m_szTitle, "Station 12");
}

TEST_F(PlotSetupSheet, HelpAsksForTheActivePagesContext) {
  // The fixture creates no application object; this one lives for the length of the test, around
  // the help requests.
  CWinApp app;
  CXYPlotSetupData s;
  Fill(s, 2);
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    // With two axes the tabs are setup, Y axis, X axis, print, save and copy. Tab 2 is left out as
    // the second axis page.
    for (int tab : {0, 1, 3, 4, 5}) {
      ASSERT_TRUE(driver.SelectTab(sheet, tab));
      EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_HELP));
    }
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_CANCEL));
  });
  EXPECT_EQ(Run(s), 0);
  // The requests are compared in the order of the clicks. The numbers do not follow the tab order
  // at the end: the save page asks for 4102 and the copy page for 4101.
  std::vector<DWORD_PTR> contexts;
  for (const auto& request : tw::mfc::HelpRequests()) contexts.push_back(request.data);
  EXPECT_EQ(contexts, (std::vector<DWORD_PTR>{4098, 4099, 4100, 4102, 4101}));
}

TEST_F(PlotSetupSheet, FontAndColoursFromTheSetupPage) {
  CXYPlotSetupData s;
  Fill(s, 2);
  // An unusual colour, so that the check at the end can tell whether the colour dialog left it
  // alone.
  s.m_GridColor = RGB(9, 9, 9);
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    // Registered inside the sheet's own script, before the click on 1116, because that click opens
    // the font dialog and comes back only when it has closed.
    driver.OnDialog("Plot Display 1 - Font", [&](HWND font) {
      EXPECT_EQ(D::Items(font, 1101).at(static_cast<std::size_t>(D::Selection(font, 1101))), "Arial");
      EXPECT_EQ(D::Selection(font, 1103), 0) << "Small";
      EXPECT_TRUE(driver.SelectCombo(font, 1103, "Medium"));
      EXPECT_TRUE(driver.Click(font, IDOK));
    });
    EXPECT_TRUE(driver.Click(sheet, 1116));
    // The colour list follows the page as it is now: grid lines "None" leaves out their colour.
    EXPECT_TRUE(driver.SelectCombo(sheet, 1008, "None"));
    EXPECT_FALSE(D::IsEnabled(sheet, 1009));
    // The answer has to be waiting before the cell is clicked, since the click opens the colour
    // dialog at once.
    driver.AnswerColorDialog(RGB(1, 2, 3));
    driver.OnDialog("Plot Display 1 - Colors", [&](HWND colors) {
      auto* grid = dynamic_cast<CUGCtrl*>(CWnd::FromHandle(D::Control(colors, 10038)));
      ASSERT_NE(grid, nullptr);
      // Column -1 holds the row names. With grid lines shown, row 3 would follow Title as "Grid
      // lines"; with "None" chosen the axis labels move up into it. The choice has not been
      // confirmed with OK yet.
      EXPECT_STREQ(grid->QuickGetText(-1, 3), "Y-Axis labels");
      grid->ClickCell(0, 2);  // Title
      EXPECT_TRUE(driver.Click(colors, IDOK));
    });
    EXPECT_TRUE(driver.Click(sheet, 1117));
    EXPECT_TRUE(driver.Click(sheet, 1054));  // monochrome: no colours to choose
    EXPECT_FALSE(D::IsEnabled(sheet, 1117));
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  ASSERT_EQ(Run(s), 1);
  EXPECT_EQ(s.m_FontSize, 1);
  // The chosen title colour is stored although the plot was made monochrome afterwards; that box
  // disables the button and discards no colour.
  EXPECT_EQ(s.m_TitleColor, static_cast<int32_t>(RGB(1, 2, 3)));
  EXPECT_EQ(s.m_GridColor, static_cast<int32_t>(RGB(9, 9, 9)));
  EXPECT_EQ(s.m_GridLinePlacement, 3);
  EXPECT_EQ(s.m_MonochromePlot, 1);
}

TEST_F(PlotSetupSheet, ReopensOnThePageThatWasActiveAtOk) {
  CXYPlotSetupData s;
  Fill(s, 2);
  // All three runs use the same settings object, as the page to reopen on travels in it and not in
  // the sheet.
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    EXPECT_EQ(SheetOf(sheet)->GetActiveIndex(), 0) << "a new plot opens on the setup page";
    ASSERT_TRUE(driver.SelectTab(sheet, 5));  // Copy Options
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  ASSERT_EQ(Run(s), 1);
  // What is stored is the kind of page, not the tab position. Positions shift with the number of
  // axes: "Copy Options" is tab 5 with two axes but tab 8 with five, so a stored position could
  // reopen the wrong page.
  EXPECT_EQ(s.m_nLastSetupPage, kPageKindClipboard);
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    EXPECT_EQ(ActiveTab(sheet), "Copy Options");
    ASSERT_TRUE(driver.SelectTab(sheet, 2));  // the X axis
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  ASSERT_EQ(Run(s), 1);
  // Axis pages are stored as the first axis kind plus the axis index; "X-Axis 1" is axis index 1.
  EXPECT_EQ(s.m_nLastSetupPage, kPageKindFirstAxis + 1);
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    EXPECT_EQ(ActiveTab(sheet), "X-Axis 1");
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_CANCEL));
  });
  EXPECT_EQ(Run(s), 0);
}

TEST_F(PlotSetupSheet, AxisPageCodesKeepTheSheetOpenOnTheFailingField) {
  // The pairs sit at the limits of the checks. Zero is refused on a logarithmic axis while 0.1
  // passes, equal ends such as 5 and 5 are refused because the maximum must be strictly greater, a
  // comma is no decimal sign, and a negative minimum is fine on a linear axis.
  struct Case {
    const char* minimum;
    const char* maximum;
    bool logarithmic;
    const char* message;  // null: accepted
  } cases[] = {
      {"0", "100", true, "Range must not include 0.0 for log scale."},
      {"0.1", "100", true, nullptr},
      {"5", "5", false, "Maximum must be greater than minimum."},
      {"abc", "100", false, "Please enter a number."},
      {"0", "1,5", false, "Please enter a number."},
      {"-10", "100", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minimum) + " " + c.maximum);
    CXYPlotSetupData s;
    Fill(s, 2);
    // An answer is prepared only when a message is expected. A box in an accepted case would
    // therefore reach the fixture's failure handler.
    if (c.message) driver.AnswerBox("Castview", c.message, IDOK);
    driver.OnDialog("Plot Display 1", [&](HWND sheet) {
      ASSERT_TRUE(driver.SelectTab(sheet, 1));
      HWND page = ActivePage(sheet);
      EXPECT_TRUE(driver.SetText(page, 1037, c.minimum));
      EXPECT_TRUE(driver.SetText(page, 1038, c.maximum));
      if (c.logarithmic) {
        EXPECT_TRUE(driver.Click(page, 1042));
        EXPECT_FALSE(D::IsEnabled(page, 1039)) << "no reversed logarithmic axis";
      }
      // Going to the setup page succeeds even with a bad range: these checks wait for OK, unlike
      // the auto page percent, which already holds the user on its page.
      ASSERT_TRUE(driver.SelectTab(sheet, 0));
      EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
      // In an accepted case OK has closed the sheet, so the script must stop before it uses the
      // handle again.
      if (!c.message) return;
      EXPECT_EQ(SheetOf(sheet)->GetActiveIndex(), 1) << "the axis page is shown again";
      // A refused OK leaves the modal loop running; without this click the run would not return.
      EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_CANCEL));
    });
    EXPECT_EQ(Run(s), c.message ? 0 : 1);
  }
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST_F(PlotSetupSheet, AnAxisWithoutVariableIsRefused) {
  CXYPlotSetupData s;
  Fill(s, 2);
  // Only the second axis loses its variable, so the page shown after OK proves that the sheet goes
  // to the failing axis and not just to the first one.
  s.m_Axes[1].SetCalc(nullptr);
  driver.AnswerBox("Castview", "Please select a variable.", IDOK);
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
    EXPECT_EQ(ActiveTab(sheet), "X-Axis 1");
    EXPECT_EQ(::GetFocus(), D::Control(ActivePage(sheet), 1027)) << "on Select Variable...";
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_CANCEL));
  });
  EXPECT_EQ(Run(s), 0);
}

TEST_F(PlotSetupSheet, AutoPagePercentFrom30To100) {
  for (const char* refused : {"29", "101"}) {
    SCOPED_TRACE(refused);
    CXYPlotSetupData s;
    Fill(s, 2);
    driver.AnswerBox("Castview", "Auto page percent must be between 30 and 100.", IDOK);
    driver.OnDialog("Plot Display 1", [&](HWND sheet) {
      ASSERT_TRUE(driver.SelectTab(sheet, 1));
      EXPECT_TRUE(driver.SetText(ActivePage(sheet), 1110, refused));
      // The check runs as the page is left, and the prepared message box is answered during this
      // call.
      EXPECT_FALSE(LeavePage(sheet)) << "the page is not left";
      EXPECT_EQ(SheetOf(sheet)->GetActiveIndex(), 1);
      EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_CANCEL));
    });
    EXPECT_EQ(Run(s), 0);
    // 100 is the value a fresh settings object starts with, so neither 29 nor 101 got through.
    EXPECT_EQ(s.m_AutoPagePercent, 100);
  }
  for (const char* accepted : {"30", "100"}) {
    SCOPED_TRACE(accepted);
    CXYPlotSetupData s;
    Fill(s, 2);
    // Without this the case "100" would prove nothing, as it equals the starting value. The edit
    // is made on the X page here and on the Y page above, yet both reach the same single setting.
    s.m_AutoPagePercent = 50;
    driver.OnDialog("Plot Display 1", [&](HWND sheet) {
      ASSERT_TRUE(driver.SelectTab(sheet, 2));
      EXPECT_TRUE(driver.SetText(ActivePage(sheet), 1110, accepted));
      EXPECT_TRUE(driver.SelectTab(sheet, 0));
      EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
    });
    EXPECT_EQ(Run(s), 1);
    EXPECT_EQ(s.m_AutoPagePercent, std::atoi(accepted));
  }
  // One box for each refused value. Cancel must not repeat the check, or there would be four.
  EXPECT_EQ(driver.Boxes().size(), 2u);
}

TEST_F(PlotSetupSheet, OnlyTheOtherAxesHaveALineType) {
  CXYPlotSetupData s;
  Fill(s, 2);
  s.m_Axes[0].m_nLineType = 6;
  s.m_Axes[1].m_nLineType = 0;
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    // A property page gets its window when it is first shown, so the visit makes sure that the Y
    // page takes part when OK is clicked.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_EQ(D::Control(ActivePage(sheet), 1030), nullptr);
    EXPECT_EQ(D::Control(ActivePage(sheet), 1075), nullptr);
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    HWND page = ActivePage(sheet);
    EXPECT_EQ(D::Items(page, 1030).size(), 10u);
    EXPECT_TRUE(driver.SelectCombo(page, 1030, "Medium Thick Solid"));
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  ASSERT_EQ(Run(s), 1);
  EXPECT_EQ(s.m_Axes[0].m_nLineType, 6) << "never changed by its page";
  // The stored line type is not the list position: ten entries have positions 0 to 9, and "Medium
  // Thick Solid" is stored as 10.
  EXPECT_EQ(s.m_Axes[1].m_nLineType, 10);
}

TEST_F(PlotSetupSheet, UpcastFieldsFollowTheirBoxes) {
  CXYPlotSetupData s;
  Fill(s, 2);
  driver.AnswerBox("Castview", "Please enter a number.", IDOK);
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    // The two fields start out opposite to each other, and the click on 1025 swaps them.
    EXPECT_TRUE(D::IsEnabled(sheet, 1057));
    EXPECT_FALSE(D::IsEnabled(sheet, 1058));
    EXPECT_TRUE(driver.Click(sheet, 1025));  // display downcast only
    EXPECT_FALSE(D::IsEnabled(sheet, 1057));
    EXPECT_TRUE(D::IsEnabled(sheet, 1058));
    EXPECT_TRUE(D::IsEnabled(sheet, 1059));
    EXPECT_TRUE(driver.SetText(sheet, 1059, "2,5"));
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
    // The refused "2,5" keeps the sheet open with the focus on the field, so the script can
    // correct it and click OK again on the same sheet.
    EXPECT_EQ(::GetFocus(), D::Control(sheet, 1059));
    EXPECT_TRUE(driver.SetText(sheet, 1059, "2.5"));
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  ASSERT_EQ(Run(s), 1);
  EXPECT_EQ(s.m_DisplayDowncastOnly, 1);
  EXPECT_DOUBLE_EQ(s.m_PressureDecreaseToEnableUpcastColors, 2.5);
}

TEST_F(PlotSetupSheet, MetafileUnitsSwitchRewritesTheSizes) {
  CXYPlotSetupData s;
  Fill(s, 2);
  // With the size source set to 1 the entered width and height count. They start in millimetres,
  // 25.4 to the inch.
  s.m_OutputOptions.m_FileOptionsView.m_MetafileSizeFrom = 1;
  s.m_OutputOptions.m_FileOptionsView.m_MetafileView.m_OutputWidth = 25.4;
  s.m_OutputOptions.m_FileOptionsView.m_MetafileView.m_OutputHeight = 50.8;
  s.m_OutputOptions.m_PrintOptionsView.m_PrintFullPage = 0;
  s.m_OutputOptions.m_PrintSizeFrom = 1;
  s.m_OutputOptions.m_PrintOptionsView.m_OutputWidth = 25.4;
  s.m_OutputOptions.m_PrintOptionsView.m_OutputHeight = 25.4;
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 4));  // Save Options
    HWND page = ActivePage(sheet);
    EXPECT_EQ(D::Text(page, 20104), "25.40");
    EXPECT_TRUE(driver.SelectCombo(page, 20102, "Inches"));
    // Changing the unit converts the text in the fields at once: 25.4 / 25.4 gives 1.00, and the
    // height 50.8 / 25.4 gives 2.00.
    EXPECT_EQ(D::Text(page, 20104), "1.00");
    EXPECT_EQ(D::Text(page, 20106), "2.00");
    ASSERT_TRUE(driver.SelectTab(sheet, 3));  // Print Options
    page = ActivePage(sheet);
    // The print page has a unit list of its own; switching the save page to inches did not change
    // this one.
    EXPECT_TRUE(driver.SelectCombo(page, 20006, "Inches"));
    EXPECT_EQ(D::Text(page, 20008), "1.00");
    EXPECT_EQ(D::Text(page, 20010), "1.00");
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  ASSERT_EQ(Run(s), 1);
  const CMetafileOptions& meta = s.m_OutputOptions.m_FileOptionsView.m_MetafileView;
  EXPECT_EQ(meta.m_OutputUnits, 1);
  // Compared with a tolerance because the value has been through a conversion.
  EXPECT_NEAR(meta.m_OutputWidth, 1.0, 1e-9);
  EXPECT_NEAR(meta.m_OutputHeight, 2.0, 1e-9);
}

TEST_F(PlotSetupSheet, OptionPagesRefuseSizesThatAreNoNumbers) {
  CXYPlotSetupData s;
  Fill(s, 2);
  s.m_OutputOptions.m_PrintOptionsView.m_PrintFullPage = 0;
  s.m_OutputOptions.m_PrintSizeFrom = 1;
  // The width field 20252 can be edited only when the JPEG size is an entered one;
  // CopyPageShowDialogEnablesEveryGroup finds it disabled without this setting.
  s.m_OutputOptions.m_ClipOptionsView.m_JpegSizeFrom = 1;
  s.m_OutputOptions.m_CopyToClipboardDefault = 1;
  driver.AnswerBox("", "Please enter a number.", IDOK);
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 3));
    HWND print = ActivePage(sheet);
    EXPECT_TRUE(driver.SetText(print, 20008, "12,5"));
    // The print page checks its width when it is left. The copy page further down is still active
    // when OK is clicked, so there the refusal comes from OK.
    EXPECT_FALSE(LeavePage(sheet)) << "stays on the print page";
    EXPECT_EQ(::GetFocus(), D::Control(print, 20008)) << "on the width";
    EXPECT_TRUE(driver.SetText(print, 20008, "12.5"));
    ASSERT_TRUE(driver.SelectTab(sheet, 5));
    HWND copy = ActivePage(sheet);
    EXPECT_TRUE(driver.SetText(copy, 20252, ""));  // the edit takes digits only
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
    EXPECT_EQ(ActiveTab(sheet), "Copy Options") << "OK stays with the bad field";
    EXPECT_EQ(::GetFocus(), D::Control(copy, 20252));
    EXPECT_TRUE(driver.SetText(copy, 20252, "640"));
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  ASSERT_EQ(Run(s), 1);
  EXPECT_DOUBLE_EQ(s.m_OutputOptions.m_PrintOptionsView.m_OutputWidth, 12.5);
  EXPECT_EQ(s.m_OutputOptions.m_ClipOptionsView.m_JpegView.m_OutputWidth, 640);
}

TEST_F(PlotSetupSheet, CopyPageShowDialogEnablesEveryGroup) {
  CXYPlotSetupData s;
  Fill(s, 2);
  s.m_OutputOptions.m_CopyToClipboardDefault = 1;  // JPEG
  driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 5));
    HWND page = ActivePage(sheet);
    EXPECT_EQ(D::CheckState(page, 20402), BST_CHECKED);
    EXPECT_TRUE(D::IsEnabled(page, 20401));
    // While a fixed format is chosen, just that format's group can be used: JPEG here, not
    // metafile or bitmap.
    EXPECT_FALSE(D::IsEnabled(page, 20158)) << "metafile size list";
    EXPECT_TRUE(D::IsEnabled(page, 20256)) << "JPEG size list";
    EXPECT_FALSE(D::IsEnabled(page, 20356)) << "bitmap size list";
    EXPECT_TRUE(driver.Click(page, 20403));
    EXPECT_FALSE(D::IsEnabled(page, 20400));
    EXPECT_FALSE(D::IsEnabled(page, 20401));
    // With the dialog asked for, the format is chosen at the time of copying. The settings of all
    // three formats can then matter, and the fixed choice in 20400 and 20401 no longer does.
    for (int id : {20150, 20158, 20250, 20256, 20350, 20356}) EXPECT_TRUE(D::IsEnabled(page, id)) << id;
    EXPECT_FALSE(D::IsEnabled(page, 20252)) << "sizes of the plot display: no entered width";
    EXPECT_TRUE(driver.Click(sheet, IDC_CONFIGURE_OK));
  });
  ASSERT_EQ(Run(s), 1);
  EXPECT_EQ(s.m_OutputOptions.m_DisplaySelectClipboardFormatDialog, 1);
}

TEST_F(PlotSetupSheet, FontDialogSelectsTheFirstFaceForOneNotInstalled) {
  CBuildDlg b;
  CXYPlotFontDlg::BuildTemplate(b);
  CXYPlotFontDlg dialog(b, "No Such Face Anywhere", 1, 3);
  // Installed faces differ between machines, so the first one is noted during the script and
  // compared after the dialog has closed.
  std::string firstFace;
  driver.OnDialog("Plot Display 3 - Font", [&](HWND d) {
    const std::vector<std::string> faces = D::Items(d, 1101);
    ASSERT_FALSE(faces.empty());
    firstFace = faces.front();
    EXPECT_EQ(D::Selection(d, 1101), 0);
    EXPECT_EQ(D::Items(d, 1103), (std::vector<std::string>{"Small", "Medium", "Large"}));
    EXPECT_EQ(D::Selection(d, 1103), 1);
    EXPECT_TRUE(driver.SelectCombo(d, 1103, "Large"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::string(dialog.GetFaceName()), firstFace);
  // Sizes are not stored as list positions: "Large" is at position 2 but stored as 0, while
  // "Medium" is 1 both ways.
  EXPECT_EQ(dialog.GetSize(), 0) << "Large";

  // Size 7 matches no entry, so the list opens without a selection and OK has to refuse.
  CXYPlotFontDlg noSize(b, "Arial", 7, 3);
  driver.AnswerBox("Select Font", "Please select the font size.", IDOK);
  driver.OnDialog("Plot Display 3 - Font", [&](HWND d) {
    const int arial = D::Selection(d, 1101);
    ASSERT_GE(arial, 0);
    EXPECT_EQ(D::Items(d, 1101)[static_cast<std::size_t>(arial)], "Arial");
    EXPECT_EQ(D::Selection(d, 1103), -1);
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(D::IsVisible(d, IDOK)) << "stays open";
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(noSize.DoModal(), IDCANCEL);
}

// The item list is built from the settings alone and needs no window, hence no fixture. With black
// axis text the list offers no label colours.
TEST(PlotColors, TheItemsOfATSPlot) {
  CXYPlotSetupData s;
  s.m_PlotType = kPlotTypeTS;
  s.m_BlackTextAxes = 1;
  std::vector<std::string> names;
  for (const CXYPlotColorItem& item : BuildColorItems(s)) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Inside background", "Outside background", "Title", "Grid lines",
                                             "TS Plot Contours", "X-Axis plot"}));
  CXYPlotSetupData p;
  // This type swaps the naming: the first axis is the X axis and the others are Y axes numbered
  // from 1. Placement 3 drops the grid line colour, the fire sequence adds a row, and upcast
  // colours split each plotted line in two: 4 + 1 + 2 * 3 = 11 names.
  p.m_PlotType = kPlotTypeSingleXMultipleY;
  p.m_nNumberOfAxes = 3;
  p.m_GridLinePlacement = 3;
  p.m_ShowFireSequence = 1;
  p.m_EnableUpcastLineColors = 1;
  names.clear();
  for (const CXYPlotColorItem& item : BuildColorItems(p)) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Inside background", "Outside background", "Title",
                                             "Bottle fire lines/sequence", "X-Axis labels", "Y-Axis 1 labels",
                                             "Y-Axis 1 downcast", "Y-Axis 1 upcast", "Y-Axis 2 labels",
                                             "Y-Axis 2 downcast", "Y-Axis 2 upcast"}));
}

// The three components are added up. A sum of up to 382 gets white text and one from 383 gets
// black, which is the middle of the range 0 to 765.
TEST(PlotColors, TheMarkerContrastsWithTheColour) {
  EXPECT_EQ(ColorMarkerTextColor(RGB(100, 100, 100)), RGB(255, 255, 255));
  EXPECT_EQ(ColorMarkerTextColor(RGB(128, 127, 127)), RGB(255, 255, 255)) << "sum 382";
  EXPECT_EQ(ColorMarkerTextColor(RGB(128, 128, 127)), RGB(0, 0, 0)) << "sum 383";
  EXPECT_EQ(ColorMarkerTextColor(RGB(128, 128, 128)), RGB(0, 0, 0));
}

TEST_F(PlotSetupSheet, ColourDialogShowsSevenRowsAndChoosesAColour) {
  CXYPlotSetupData s;
  Fill(s, 5);
  s.m_EnableUpcastLineColors = 1;
  s.m_Axes[2].m_nUpcastLineColor = RGB(100, 100, 100);
  const std::vector<CXYPlotColorItem> items = BuildColorItems(s);
  // The list must be longer than the seven visible rows, or the row checks would not show that the
  // grid scrolls.
  ASSERT_GE(items.size(), 8u);
  // The row is found by name, so the test does not depend on the order of the items. The search
  // has no end check and relies on the name being in the list.
  long row = 0;
  while (items[static_cast<std::size_t>(row)].name != "X-Axis 2 upcast") ++row;
  driver.AnswerColorDialog(RGB(1, 2, 3));
  driver.OnDialog("Plot Display 4 - Colors", [&](HWND d) {
    auto* grid = dynamic_cast<CUGCtrl*>(CWnd::FromHandle(D::Control(d, 10038)));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetNumberRows(), static_cast<long>(items.size()));
    EXPECT_EQ(grid->GetVisibleRows(), 7);
    EXPECT_STREQ(grid->QuickGetText(-1, row), "X-Axis 2 upcast");
    EXPECT_EQ(grid->GetCellBackColor(0, row), RGB(100, 100, 100));
    grid->ClickCell(0, row);
    EXPECT_EQ(grid->GetCellBackColor(0, row), RGB(1, 2, 3));
    EXPECT_STREQ(grid->QuickGetText(0, row), "") << "the marker goes after the choice";
    EXPECT_FALSE(D::IsVisible(d, IDC_PLOT_APPLY)) << "no Apply when not allowed";
    // Tab and Shift+Tab leave the grid for OK and Cancel.
    ::SetFocus(grid->m_hWnd);
    EXPECT_TRUE(driver.PressKey(VK_TAB));
    D::PumpPending();
    EXPECT_EQ(::GetFocus(), D::Control(d, IDOK));
    ::SetFocus(grid->m_hWnd);
    // The second argument holds Shift down, which reverses the direction.
    EXPECT_TRUE(driver.PressKey(VK_TAB, true));
    D::PumpPending();
    EXPECT_EQ(::GetFocus(), D::Control(d, IDCANCEL));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(RunXYPlotModifyColorsDialog(&s, 4, FALSE, &parent), 1);
  EXPECT_EQ(s.m_Axes[2].m_nUpcastLineColor, static_cast<int32_t>(RGB(1, 2, 3)));
  // The system colour dialog was opened once, starting from the colour the cell had before the
  // click.
  EXPECT_EQ(driver.ColorRequests(), std::vector<COLORREF>{RGB(100, 100, 100)});
}

TEST_F(PlotSetupSheet, RangeDialogWrapsAndRefusesZeroOnALogAxis) {
  CXYPlotSetupData s;
  Fill(s, 3);
  s.m_Axes[1].m_nScaleType = 1;
  // The starting range must already suit a logarithmic axis, so that the only refusal comes from
  // the 0 typed in later.
  s.m_Axes[1].m_dMinimumValue = 1.0;
  driver.AnswerBox("Castview", "Range must not include 0.0 for log scale.", IDOK);
  driver.OnDialog("Modify Ranges - Plot Display 2", [&](HWND d) {
    EXPECT_EQ(D::Text(d, 10102), s.m_Axes[1].GetCalc()->FullName());
    EXPECT_FALSE(D::IsVisible(d, 10137));
    EXPECT_TRUE(D::IsVisible(d, 10161));
    // Down in the last row goes to the first of the same column, Up in the first to the last.
    ::SetFocus(D::Control(d, 10123));
    // Three axes give the rows 10121 to 10123. Down from 10123 wraps to 10121, Up wraps back to
    // 10123, and one more Up reaches 10122, the minimum of the logarithmic axis.
    EXPECT_TRUE(driver.PressKey(VK_DOWN));
    EXPECT_EQ(::GetFocus(), D::Control(d, 10121));
    EXPECT_TRUE(driver.PressKey(VK_UP));
    EXPECT_EQ(::GetFocus(), D::Control(d, 10123));
    EXPECT_TRUE(driver.PressKey(VK_UP));
    EXPECT_EQ(::GetFocus(), D::Control(d, 10122));
    EXPECT_TRUE(driver.SetText(d, 10122, "0"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(D::IsVisible(d, IDOK)) << "stays open";
    EXPECT_TRUE(driver.SetText(d, 10122, "0.5"));
    EXPECT_TRUE(driver.SetText(d, 10131, "4"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(RunXYPlotModifyRangesDialog(&s, 2, &parent), 1);
  EXPECT_DOUBLE_EQ(s.m_Axes[1].m_dMinimumValue, 0.5);
  EXPECT_EQ(s.m_Axes[0].m_nMajorDivisions, 4);
  EXPECT_EQ(CXYPlotModifyDimensions::DisplayDialog(nullptr, 2, &parent), 0);
}

// The parent the Apply buttons tell: it counts what it was sent.
class CApplyCounter : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APPLY_COLORS_NOW) ++colors;
    if (message == WM_APPLY_RANGES_NOW) ++ranges;
    // The messages are counted and still passed on, so the window behaves like an ordinary CWnd.
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int colors = 0, ranges = 0;
};

TEST_F(PlotSetupSheet, ApplyTellsTheParentOnlyWhatPassed) {
  CApplyCounter window;
  // A real window is needed here: the Apply messages have to arrive somewhere, while the fixture's
  // parent has no handle.
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Plot", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr));
  CXYPlotSetupData s;
  Fill(s, 2);
  driver.OnDialog("Plot Display 5 - Colors", [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, IDC_PLOT_APPLY));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  // Cancel gives 0 although Apply was used before it; the result tells how the dialog was closed,
  // not whether something was applied.
  EXPECT_EQ(RunXYPlotModifyColorsDialog(&s, 5, TRUE, &window), 0);
  EXPECT_EQ(window.colors, 1);
  driver.AnswerBox("Castview", "Maximum must be greater than minimum.", IDOK);
  driver.OnDialog("Modify Ranges - Plot Display 5", [&](HWND d) {
    // The minimum is 0, so a maximum of -1 is refused and 50 is accepted.
    EXPECT_TRUE(driver.SetText(d, 10111, "-1"));
    EXPECT_TRUE(driver.Click(d, IDC_PLOT_APPLY));
    EXPECT_EQ(window.ranges, 0) << "a refused range is not applied";
    EXPECT_TRUE(driver.SetText(d, 10111, "50"));
    EXPECT_TRUE(driver.Click(d, IDC_PLOT_APPLY));
    EXPECT_EQ(window.ranges, 1);
    // The parent may read the settings as soon as the message arrives, so the new maximum has to
    // be in place by then, with the dialog still open.
    EXPECT_DOUBLE_EQ(s.m_Axes[0].m_dMaximumValue, 50.0) << "stored before the parent is told";
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(RunXYPlotModifyRangesDialog(&s, 5, &window), 0);
  // Destroyed explicitly while the object is still whole; in the CWnd destructor the overridden
  // WindowProc would no longer be reached.
  window.DestroyWindow();
}

}  // namespace
}  // namespace CV2004
