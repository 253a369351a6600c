// The TWL 83plus conversion dialog through the headless driver: the file
// kinds of settings key 78, the depth controls of a recorder with and
// without pressure, the latitude checks and the overwrite question.
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert83Dlg.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"

namespace {

using namespace TWTerminal;
using tw::mfc::TestDriver;

// Works on real uploads through the base fixture. A test queues its handlers and box answers on
// the driver first and then calls DisplayDialog, which runs them and returns once the dialog is
// closed.
class Convert83Dialog : public convert81test::Convert81Fixture {
 protected:
  void SetUp() override {
    // The base goes first, because it opens the log the rest may write to.
    Convert81Fixture::SetUp();
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
    // A box or dialog no test has queued an answer for is reported as a test failure.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  }
  CConvert83DlgParams Params(const std::string& upload) {
    CConvert83DlgParams params;
    // The settings are read before the paths are assigned, so the paths of this upload hold
    // whatever the settings contain.
    params.GetFromIniFile();
    params.XMLpath = upload;
    params.CNVpath = upload.substr(0, upload.size() - 4) + ".cnv";
    params.ASCpath = upload.substr(0, upload.size() - 4) + ".asc";
    return params;
  }
  TestDriver driver;
};

TEST_F(Convert83Dialog, Key78ChoosesTheFileKinds) {
  const std::string upload = Upload("TWL83plus", 10);
  ASSERT_FALSE(upload.empty());
  // The missing key has to be the first case: the later ones write the key, and it stays in the
  // settings for the rest of the loop.
  struct Case {
    const char* key;
    int radio;
  } cases[] = {{nullptr, CConvert83Dlg::IDC_RADIO_BOTH}, {"0", CConvert83Dlg::IDC_RADIO_BOTH},
               {"1", CConvert83Dlg::IDC_RADIO_ASC}, {"2", CConvert83Dlg::IDC_RADIO_CNV}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "missing");
    // Must precede Params, which is where the settings are read.
    if (c.key) WriteStringToIniFile(KEY_TWL83_CONVERT_FILE_TYPE, c.key);
    CConvert83DlgParams params = Params(upload);
    driver.OnDialog("Convert Data for TWL 83plus", [&](HWND d) {
      for (int radio : {CConvert83Dlg::IDC_RADIO_ASC, CConvert83Dlg::IDC_RADIO_CNV, CConvert83Dlg::IDC_RADIO_BOTH})
        EXPECT_EQ(TestDriver::CheckState(d, radio), radio == c.radio ? BST_CHECKED : BST_UNCHECKED) << radio;
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    ASSERT_EQ(CConvert83Dlg::DisplayDialog(params), IDOK);
    // Each kind is off only when the other one alone is chosen, so BOTH expects 1 in both fields.
    EXPECT_EQ(params.MakeASCfile, c.radio != CConvert83Dlg::IDC_RADIO_CNV);
    EXPECT_EQ(params.MakeCNVfile, c.radio != CConvert83Dlg::IDC_RADIO_ASC);
    EXPECT_EQ(params.PressureInstalled, 1);
  }
}

TEST_F(Convert83Dialog, DepthAsksForALatitudeOnlyWithAPressureSensor) {
  const std::string withPressure = Upload("TWL83plus", 10);
  const std::string without = Upload("TWL83plusIM", 10);
  ASSERT_FALSE(withPressure.empty() || without.empty());
  CConvert83DlgParams params = Params(without);
  // Without a pressure sensor the depth and latitude controls are hidden, and OK goes through with
  // no latitude question.
  driver.OnDialog("Convert Data for TWL 83plus", [&](HWND d) {
    EXPECT_FALSE(TestDriver::IsVisible(d, CConvert83Dlg::IDC_OUTPUT_DEPTH));
    EXPECT_FALSE(TestDriver::IsVisible(d, CConvert83Dlg::IDC_LATITUDE));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(CConvert83Dlg::DisplayDialog(params), IDOK);
  EXPECT_EQ(params.OutputDepth, 0);

  params = Params(withPressure);
  // Queued in the order the handler provokes them: first the blank latitude, then "abc".
  driver.AnswerBox("", "Latitude must not be blank.", IDOK);
  driver.AnswerBox("", "Latitude requires a decimal value.", IDOK);
  driver.OnDialog("Convert Data for TWL 83plus", [&](HWND d) {
    EXPECT_TRUE(TestDriver::IsVisible(d, CConvert83Dlg::IDC_OUTPUT_DEPTH));
    EXPECT_FALSE(TestDriver::IsVisible(d, CConvert83Dlg::IDC_LATITUDE));
    EXPECT_EQ(TestDriver::Text(d, CConvert83Dlg::IDC_LATITUDE), "0.00000");
    EXPECT_TRUE(driver.Click(d, CConvert83Dlg::IDC_OUTPUT_DEPTH));
    EXPECT_TRUE(TestDriver::IsVisible(d, CConvert83Dlg::IDC_LATITUDE));
    EXPECT_TRUE(driver.SetText(d, CConvert83Dlg::IDC_LATITUDE, ""));
    // A refused OK leaves the dialog open, which lets the same handler correct the text and try
    // again.
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(driver.SetText(d, CConvert83Dlg::IDC_LATITUDE, "abc"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(driver.SetText(d, CConvert83Dlg::IDC_LATITUDE, "-33.5"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(CConvert83Dlg::DisplayDialog(params), IDOK);
  // Two boxes for three clicks on OK: the third, with -33.5, is accepted without a question.
  EXPECT_EQ(driver.Boxes().size(), 2u);
  EXPECT_EQ(params.OutputDepth, 1);
  EXPECT_EQ(params.Latitude, -33.5);
}

TEST_F(Convert83Dialog, NoToTheOverwriteQuestionKeepsTheDialogOpen) {
  const std::string upload = Upload("TWL83plus", 10);
  ASSERT_FALSE(upload.empty());
  CConvert83DlgParams params = Params(upload);
  // The file must exist before OK is clicked, since its presence is what brings up the question.
  tw::testing::WriteFile(params.CNVpath, "old");
  driver.AnswerBox("", "Overwrite the file '" + params.CNVpath + "'?", IDNO);
  driver.OnDialog("Convert Data for TWL 83plus", [&](HWND d) {
    // With only the .cnv chosen there is one file to ask about, which matches the single box
    // counted at the end.
    EXPECT_TRUE(driver.Click(d, CConvert83Dlg::IDC_RADIO_CNV));
    EXPECT_TRUE(driver.Click(d, IDOK));
    // The dialog is still there after No and has kept the choice; it then takes a Cancel to close
    // it.
    EXPECT_EQ(TestDriver::CheckState(d, CConvert83Dlg::IDC_RADIO_CNV), BST_CHECKED);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(CConvert83Dlg::DisplayDialog(params), IDCANCEL);
  EXPECT_EQ(driver.Boxes().size(), 1u);
}

}  // namespace
