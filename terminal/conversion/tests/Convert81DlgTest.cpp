// The TWL 81 conversion dialog through the headless driver: its options,
// the settings keys it reads and writes, and the deployment pressure of a
// recorder with a pressure sensor.
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert81Dlg.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"

namespace {

using namespace TWTerminal;
using tw::mfc::TestDriver;
using D = CConvert81dlg;

// Runs the dialog against the PortalkV2.ini settings with a driver in the user's place. Dialog
// handlers and box answers must be registered before DisplayDialog, because they are used while
// that call is still running.
class Convert81Dialog : public convert81test::Convert81Fixture {
 protected:
  void SetUp() override {
    Convert81Fixture::SetUp();
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
    // Whatever the driver reports as unexpected fails the test, so a test has to announce its
    // boxes and dialogs.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  }
  // The default passed in is no number, so a missing key cannot pass for a stored 0 or 1.
  static std::string Key(int index) {
    char value[64];
    GetStringFromIniFile(index, "<NOT_FOUND>", value, sizeof value);
    return value;
  }
  static CConvert81DlgParams Params(const std::string& upload) {
    CConvert81DlgParams params = DialogParams(upload);
    params.MakeHex = params.MakeXmlcon = 1;
    return params;
  }
  TestDriver driver;
};

// Follows one set of choices to three results: the parameters, the settings keys and the columns
// of the converted file.
TEST_F(Convert81Dialog, TheChosenColumnsAndTimeFormatGoToTheParametersAndTheSettings) {
  const std::string upload = Upload("TWL81SM-RS232", 10);
  ASSERT_FALSE(upload.empty());
  // Stored before the dialog opens, so that the reset box has a choice to take up once Julian days
  // are selected.
  WriteStringToIniFile(KEY_RESET_JULIAN_DAYS, "1");
  CConvert81DlgParams params = Params(upload);
  driver.OnDialog("Convert Data for TWL81", [&](HWND d) {
    // Without a pressure sensor the deployment pressure may be inserted.
    EXPECT_TRUE(TestDriver::IsEnabled(d, D::IDC_INSERT_PRESSURE));
    EXPECT_FALSE(TestDriver::IsVisible(d, D::IDC_PRESSURE));
    // Disabled at first, which is why the date and time box is clicked below before the Julian
    // choice.
    EXPECT_FALSE(TestDriver::IsEnabled(d, D::IDC_TIME_JULIAN));
    EXPECT_FALSE(TestDriver::IsVisible(d, D::IDC_LATITUDE));
    EXPECT_TRUE(driver.Click(d, D::IDC_INSERT_PRESSURE));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::IDC_PRESSURE));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::IDC_GET_REFERENCE_PRESSURE));
    EXPECT_TRUE(driver.Click(d, D::IDC_GET_REFERENCE_PRESSURE));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_PRESSURE), "10.000000");
    // The latitude field was hidden at the start; choosing depth is what must bring up the
    // latitude button.
    EXPECT_TRUE(driver.Click(d, D::IDC_DEPTH));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::IDC_GET_LATITUDE));
    EXPECT_TRUE(driver.Click(d, D::IDC_GET_LATITUDE));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_LATITUDE), "30.00000");
    EXPECT_TRUE(driver.Click(d, D::IDC_SALINITY));
    EXPECT_TRUE(driver.Click(d, D::IDC_DATE_TIME));
    EXPECT_TRUE(driver.Click(d, D::IDC_TIME_JULIAN));
    // The stored reset choice shows with Julian days, clears with seconds and comes back.
    EXPECT_EQ(TestDriver::CheckState(d, D::IDC_RESET_JULIAN_DAYS), BST_CHECKED);
    EXPECT_TRUE(driver.Click(d, D::IDC_TIME_SECONDS));
    EXPECT_FALSE(TestDriver::IsEnabled(d, D::IDC_RESET_JULIAN_DAYS));
    EXPECT_EQ(TestDriver::CheckState(d, D::IDC_RESET_JULIAN_DAYS), BST_UNCHECKED);
    EXPECT_TRUE(driver.Click(d, D::IDC_TIME_JULIAN));
    EXPECT_EQ(TestDriver::CheckState(d, D::IDC_RESET_JULIAN_DAYS), BST_CHECKED);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(CConvert81dlg::DisplayDialog(params), IDOK);
  EXPECT_EQ(params.InsertDeploymentPressure, 1);
  EXPECT_EQ(params.DeploymentPressure, 10.0);
  EXPECT_EQ(params.Latitude, 30.0);
  // With flags of 0 or 1, a sum of 3 means that all three are on, and the sum of 0 below that both
  // others are off.
  EXPECT_EQ(params.OutputDepth + params.OutputSalinity + params.OutputDateTime, 3);
  EXPECT_EQ(params.OutputDensity + params.OutputSoundVelocity, 0);
  EXPECT_EQ(params.TimeUnit, 1);
  EXPECT_EQ(params.ResetJulianDays, 1);
  // The texts are joined in the order read: depth, salinity and time give 111, density and sound
  // velocity 00, inserted pressure and time unit 11. A wrong key shows by its place in the string.
  EXPECT_EQ(Key(KEY_OUTPUT_DEPTH) + Key(KEY_OUTPUT_SALINITY) + Key(KEY_OUTPUT_TIME) + Key(KEY_OUTPUT_DENSITY) +
                Key(KEY_OUTPUT_SOUND_VELOCITY) + Key(KEY_INSERT_DEPLOYMENT_PRESSURE) + Key(KEY_TIME_UNIT),
            "1110011");
  // The settings hold six decimals, where the dialog's latitude field showed five.
  EXPECT_EQ(Key(KEY_LATITUDE), "30.000000");
  EXPECT_EQ(Key(KEY_DEPLOYMENT_PRESSURE), "10.000000");
  // The converter takes the parameters as the dialog left them.
  EXPECT_EQ(Convert(params), 1) << Log();
  // depSM, sal00 and timeJ answer the choices made in the dialog. prSM is expected although this
  // recorder has no pressure sensor, as a deployment pressure was inserted.
  EXPECT_EQ(ReadCnv(params.OutputPath).names,
            std::vector<std::string>({"t090C", "c0S/m", "prSM", "depSM", "sal00", "timeJ", "flag"}));
}

TEST_F(Convert81Dialog, WithAPressureSensorNoDeploymentPressureIsInserted) {
  const std::string upload = Upload("TWL81SMP-IDO-RS232", 10);
  ASSERT_FALSE(upload.empty());
  // The stored setting asks for an inserted pressure, so the unchecked box below shows that the
  // installed sensor overrules it.
  WriteStringToIniFile(KEY_INSERT_DEPLOYMENT_PRESSURE, "1");
  CConvert81DlgParams params = Params(upload);
  // An output file that already exists makes the dialog ask before it accepts OK.
  tw::testing::WriteFile(params.OutputPath, "old");
  // The two answers serve the two clicks on OK in this order, No first and then Yes.
  driver.AnswerBox("", "OK to overwrite '" + params.OutputPath + "'?", IDNO);
  driver.AnswerBox("", "OK to overwrite '" + params.OutputPath + "'?", IDYES);
  driver.OnDialog("Convert Data for TWL81", [&](HWND d) {
    EXPECT_FALSE(TestDriver::IsEnabled(d, D::IDC_INSERT_PRESSURE));
    EXPECT_EQ(TestDriver::CheckState(d, D::IDC_INSERT_PRESSURE), BST_UNCHECKED);
    EXPECT_FALSE(TestDriver::IsVisible(d, D::IDC_PRESSURE));
    EXPECT_TRUE(driver.Click(d, IDOK));  // No keeps the dialog open
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(CConvert81dlg::DisplayDialog(params), IDOK);
  // Two boxes show that the second OK asked again after the No.
  EXPECT_EQ(driver.Boxes().size(), 2u);
  EXPECT_EQ(params.InsertDeploymentPressure, 0);
  EXPECT_EQ(params.PressureSensorInstalled, 1);
  EXPECT_EQ(params.FrequencyOxygenSensorPresent, 1);
  // The stored 1 survives: the 0 forced by the sensor reaches the parameters but is not written
  // over the setting.
  EXPECT_EQ(Key(KEY_INSERT_DEPLOYMENT_PRESSURE), "1");
}

}  // namespace
