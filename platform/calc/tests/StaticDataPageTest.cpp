// The Miscellaneous page driven as a user drives it: it shows the library's
// settings, refuses a field that is not a number or a window of no length
// with its message and stays, restores the defaults without touching the
// correction switches, and gives the settings to the library only at OK.
#include <gtest/gtest.h>

#include "platform/calc/StaticDataPage.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/NumberFormat.h"

namespace {

using namespace CalcCTD;
using D = tw::mfc::TestDriver;

// Fixture that opens the page in a modal property sheet and hands the sheet's window to a script.
// The settings under test are shared state of the calculation library, so SetUp stores known
// values there before a sheet opens, and TearDown puts the defaults back for the next test. A test
// compares the library before and after Run, because the page object is gone once Run returns.
class StaticDataPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Anything the driver reports as unexpected becomes a test failure carrying its text, so a
    // stray message box cannot pass unnoticed.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // Three values are moved off their defaults (latitude 0 to 45.5, tau correction 1 to 0,
    // multiplier 0 to 1), so a page that showed defaults instead of the library's settings would
    // fail.
    SCalcStaticData start;
    start.m_dLatitude = 45.5;
    start.m_bApplyTauCorrection = 0;
    start.m_nPotentialTempAnomalyA1Multiplier = 1;
    start.SetCalcLibraryStaticData();
    ASSERT_TRUE(BuildMiscellaneousTabTemplate(&builder, 1));
  }
  void TearDown() override {
    SCalcStaticData().SetCalcLibraryStaticData();
    tw::mfc::DestroyThreadWindows();
  }
  INT_PTR Run(const std::function<void(HWND)>& script) {
    CCalcStaticDataPropertyPage page(builder);
    CPropertySheet sheet("Derive");
    // PSH_NOAPPLYNOW removes the Apply button, which leaves OK and Cancel to end the sheet.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&page);
    // The script has to be registered before DoModal, which does not return until the sheet is
    // closed.
    driver.OnDialog("Derive", script);
    return sheet.DoModal();
  }
  tw::mfc::TestDriver driver;
  CBuildDlg builder{1024, 512};
};

TEST_F(StaticDataPage, ShowsChecksAndOkGivesTheSettingsToTheLibrary) {
  // Both answers are registered up front, since the boxes appear while Run is still blocked in the
  // modal loop.
  driver.AnswerBox("", "Window size [s] must be greater than 0.", IDOK);
  driver.AnswerBox("", "Latitude [deg] requires a decimal value.", IDOK);
  const INT_PTR result = Run([&](HWND sheet) {
    EXPECT_EQ(D::Items(sheet, AFX_IDC_TAB_CONTROL), std::vector<std::string>{"Miscellaneous"});
    EXPECT_EQ(D::Text(sheet, IDC_LATITUDE), "45.5");
    // The stored multiplier is the position in this list: 1 from SetUp shows as Sigma-Theta, and
    // choosing Salinity below stores 0.
    EXPECT_EQ(D::Text(sheet, IDC_PTA_MULTIPLIER), "Sigma-Theta");
    EXPECT_EQ(D::Items(sheet, IDC_PTA_MULTIPLIER), (std::vector<std::string>{"Salinity", "Sigma-Theta"}));
    EXPECT_EQ(D::CheckState(sheet, IDC_APPLY_TAU), BST_UNCHECKED);
    EXPECT_EQ(D::CheckState(sheet, IDC_APPLY_HYSTERESIS), BST_CHECKED);

    EXPECT_TRUE(driver.SetText(sheet, IDC_OXYGEN_WINDOW, "0"));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
    EXPECT_TRUE(IsWindowVisible(sheet)) << "a window of no length keeps the page";
    // The refusal also moves the focus to the field at fault.
    EXPECT_EQ(GetFocus(), D::Control(sheet, IDC_OXYGEN_WINDOW));
    EXPECT_TRUE(driver.SetText(sheet, IDC_OXYGEN_WINDOW, "3.5"));
    // "12x" starts with a valid number, so its refusal shows that the whole text must parse, not
    // just its beginning.
    EXPECT_TRUE(driver.SetText(sheet, IDC_LATITUDE, "12x"));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
    EXPECT_TRUE(IsWindowVisible(sheet));
    EXPECT_TRUE(driver.SetText(sheet, IDC_LATITUDE, "-33.25"));
    EXPECT_TRUE(driver.SetText(sheet, IDC_PLUME_REFERENCE_PRESSURE, "1500"));
    EXPECT_TRUE(driver.SelectCombo(sheet, IDC_PTA_MULTIPLIER, "Salinity"));
    EXPECT_TRUE(driver.Check(sheet, IDC_APPLY_TAU));
    EXPECT_TRUE(driver.Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  // Exactly two boxes means that the third OK was accepted without a message.
  EXPECT_EQ(driver.Boxes().size(), 2u);
  SCalcStaticData now;
  now.GetCalcLibraryStaticData();
  EXPECT_EQ(now.m_dLatitude, -33.25);
  EXPECT_EQ(now.m_dOxygenWindowSize, 3.5);
  EXPECT_EQ(now.m_dPlumeReferencePressure, 1500.0);
  EXPECT_EQ(now.m_nPotentialTempAnomalyA1Multiplier, 0);
  EXPECT_EQ(now.m_bApplyTauCorrection, 1);
}

TEST_F(StaticDataPage, DefaultsKeepTheSwitchesAndCancelLeavesTheLibrary) {
  SCalcStaticData before;
  before.GetCalcLibraryStaticData();
  const INT_PTR result = Run([&](HWND sheet) {
    EXPECT_TRUE(driver.Check(sheet, IDC_APPLY_TAU));
    EXPECT_TRUE(driver.Click(sheet, IDC_STATIC_DEFAULTS));
    SCalcStaticData defaults;
    // The page prints numbers as %g does, so the default latitude 0 reads "0" and not "0.000000".
    EXPECT_EQ(D::Text(sheet, IDC_LATITUDE), tw::os::CrtFormat("%g", defaults.m_dLatitude));
    EXPECT_EQ(D::Text(sheet, IDC_PTA_MULTIPLIER), defaults.m_nPotentialTempAnomalyA1Multiplier ? "Sigma-Theta" : "Salinity");
    EXPECT_EQ(D::CheckState(sheet, IDC_APPLY_TAU), BST_CHECKED);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  SCalcStaticData after;
  after.GetCalcLibraryStaticData();
  // The whole record is compared, so neither the changed switch nor the restored defaults may have
  // reached the library before Cancel.
  EXPECT_TRUE(after == before);
}

}  // namespace
