// The parameter dialogs of single variables: each identifier opens its
// dialog on the settings it depends on, a wrong number keeps the dialog with
// the Miscellaneous page's message, OK gives the edit back, Cancel nothing.
#include <gtest/gtest.h>

#include <memory>

#include "platform/calc/Calc.h"
#include "platform/calc/CalcDlg.h"
#include "platform/calc/ParameterDlgs.h"
#include "platform/calc/StaticDataPage.h"
#include "platform/mfc/TestDriver.h"

namespace {

using namespace CalcCTD;
using D = tw::mfc::TestDriver;

// A Display call returns only once its dialog has been answered, so each test hands the driver its
// answer first and makes the call afterwards. The checks inside the lambdas run while the dialog
// is open, those after the call on what it gave back.
class ParameterDlgs : public ::testing::Test {
 protected:
  // A box or dialog that no test announced becomes a failure of the running test, with its
  // description as the message.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  tw::mfc::TestDriver driver;
};

TEST_F(ParameterDlgs, EachVariableEditsItsOwnSettings) {
  struct Case {
    // A unitID of -1 leaves the unit the new object came with; the others are set before the
    // parameters are asked for, because the answer can depend on the unit.
    int calcID, unitID;
    const char* caption;
    UINT field;
    // The pointer to member names the one setting a case may change, so the same loop body can
    // read it and put it back for each variable. Identifiers 18 and 0 share the descent rate
    // window, 51 and 55 the oxygen window.
    double SCalcStaticData::*value;
  } const cases[] = {
      {18, 21, "Window Size", IDC_OXYGEN_WINDOW, &SCalcStaticData::m_dDescentRateWindowSize},
      {0, 16, "Window Size", IDC_OXYGEN_WINDOW, &SCalcStaticData::m_dDescentRateWindowSize},
      {51, -1, "Window Size", IDC_OXYGEN_WINDOW, &SCalcStaticData::m_dOxygenWindowSize},
      {55, -1, "Window Size", IDC_OXYGEN_WINDOW, &SCalcStaticData::m_dOxygenWindowSize},
      {2, 33, "Average Sound Velocity", IDC_AVGSV_TIME_WINDOW, &SCalcStaticData::m_dAvgSVTimeWindowSize},
      {17, 31, "Depth", IDC_LATITUDE, &SCalcStaticData::m_dLatitude},
      {61, -1, "Plume Anomaly", IDC_PLUME_REFERENCE_PRESSURE, &SCalcStaticData::m_dPlumeReferencePressure},
      {63, 6, "Potential Temperature Anomaly", IDC_PTA_A1, &SCalcStaticData::m_dPotentialTempAnomalyA1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calcID);
    std::unique_ptr<CCalc> calc(CreateCalcObject(c.calcID));
    ASSERT_TRUE(calc);
    if (c.unitID >= 0) calc->SetUnitID(c.unitID);
    ASSERT_TRUE(HasCalcParameters(calc.get()));
    SCalcStaticData data;
    const SCalcStaticData before = data;
    driver.OnDialog(c.caption, [&](HWND dlg) {
      // 7.25 has an exact binary form, so the value read back from the text can be compared with
      // == further down.
      EXPECT_TRUE(driver.SetText(dlg, static_cast<int>(c.field), "7.25"));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
    });
    EXPECT_TRUE(DisplayCalcParameterDlg(calc.get(), data, nullptr));
    EXPECT_EQ(data.*c.value, 7.25);
    // Undoing the one expected change must give back the whole earlier structure. For depth, the
    // latitude 7.25 is replaced by its former value; had the dialog also touched a window size,
    // the comparison would fail.
    SCalcStaticData changedBack = data;
    changedBack.*c.value = before.*c.value;
    EXPECT_EQ(changedBack, before) << "nothing else changes";
  }
  // The same identifier 17 had parameters with unit 31 in the table above; with unit 30 it has
  // none, so the unit decides here and not the identifier alone.
  std::unique_ptr<CCalc> freshDepth(CreateCalcObject(17));
  freshDepth->SetUnitID(30);
  EXPECT_FALSE(HasCalcParameters(freshDepth.get()));
  std::unique_ptr<CCalc> scans(CreateCalcObject(72));
  EXPECT_FALSE(HasCalcParameters(scans.get()));
}

TEST_F(ParameterDlgs, WrongNumbersStayAndCancelChangesNothing) {
  // This answer has to be in place before the dialog opens, since the message box comes up inside
  // the click on OK with the window size at 0.
  driver.AnswerBox("", "Window size [s] must be greater than 0.", IDOK);
  double window = 2.0;
  driver.OnDialog("Window Size", [&](HWND dlg) {
    EXPECT_EQ(D::Text(dlg, 13210), "Descent Rate [m/s]");
    EXPECT_EQ(D::Text(dlg, IDC_OXYGEN_WINDOW), "2");
    EXPECT_TRUE(driver.SetText(dlg, IDC_OXYGEN_WINDOW, "0"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
    // The refused OK leaves the dialog open, which lets the same handler go on to type 4 and
    // cancel. The window must then still be 2.0, neither the refused 0 nor the abandoned 4.
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_TRUE(driver.SetText(dlg, IDC_OXYGEN_WINDOW, "4"));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_FALSE(CWindowSizeDlg::DisplayWindowSizeDlg("Descent Rate [m/s]", window));
  EXPECT_EQ(window, 2.0);

  double size = 2.0;
  // The flags start as the opposite of what the dialog will set, 0 to 1 and 1 to 0, so an edit
  // that is not written back, or two flags that are swapped, would show.
  int tau = 0, hysteresis = 1;
  driver.OnDialog("Window Size", [&](HWND dlg) {
    EXPECT_TRUE(driver.Check(dlg, IDC_APPLY_TAU));
    EXPECT_TRUE(driver.Check(dlg, IDC_APPLY_HYSTERESIS, BST_UNCHECKED));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_TRUE(CWindowSizeTauDlg::DisplayWindowSizeTauDlg("Oxygen", size, tau, &hysteresis));
  EXPECT_EQ(tau, 1);
  EXPECT_EQ(hysteresis, 0);

  // This part builds on the one before: hysteresis is 0 from the last dialog, so the box must open
  // unchecked, and checking it brings the value back to 1.
  driver.OnDialog("Oxygen Hysteresis", [&](HWND dlg) {
    EXPECT_EQ(D::CheckState(dlg, IDC_APPLY_HYSTERESIS), BST_UNCHECKED);
    EXPECT_TRUE(driver.Check(dlg, IDC_APPLY_HYSTERESIS));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_TRUE(CHysteresisDlg::DisplayHysteresisDlg(hysteresis));
  EXPECT_EQ(hysteresis, 1);

  SCalcStaticData data;
  driver.OnDialog("Potential Temperature Anomaly", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectCombo(dlg, IDC_PTA_MULTIPLIER, "Sigma-Theta"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_TRUE(CPotentialTempAnomalyDlg::DisplayPotentialTempAnomalyDlg(data));
  EXPECT_EQ(data.m_nPotentialTempAnomalyA1Multiplier, 1);

  CString name = "Turbidity";
  driver.OnDialog("User Defined Variable", [&](HWND dlg) {
    EXPECT_EQ(D::Text(dlg, 311), "Turbidity");
    EXPECT_TRUE(driver.SetText(dlg, 311, "Backscatter"));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_FALSE(DispUserDefinedDlg(name));
  EXPECT_EQ(name, "Turbidity");
}

}  // namespace
