// The payload conversion dialog and the oxygen calibration dialog, driven
// through the headless renderer: the oxygen controls, the coefficients
// override, a change of input and the overwrite questions; and the
// dispatcher handing a payload upload to the converter after the dialog.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <chrono>
#include <thread>

#include "platform/config/ConfigDlg.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/ConvertPayloadDlg.h"
#include "terminal/conversion/tests/TestFiles.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using conversion_test::Block;
using D = CConvertPayloadDlg;
using tw::mfc::TestDriver;

// The driver matches a handler to a dialog by its caption, so both texts must equal the dialogs'
// titles exactly.
constexpr char kCaption[] = "Convert Data for TWL Glider Payload CTD";
constexpr char kOxygenCaption[] = "Oxygen, TWL 85F Coefficients";
// The calibration dialog's field of the frequency oxygen's Soc: the third
// field, after the serial number and the calibration date.
constexpr int kSocField = 1100 + 2 * 2;

// Builds an upload of a single sample. The oxygen sensor shows in three places, the sensor list,
// three extra sample bytes and a calibration entry, and `oxygen` switches all of them together so
// that the file stays consistent.
std::string PayloadUpload(bool oxygen) {
  std::string samples;
  // Temperature 10, conductivity 3 and pressure 5, each as four bytes with the lowest first,
  // whatever the byte order of the machine.
  for (float v : {10.0f, 3.0f, 5.0f}) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) samples += static_cast<char>(bits >> (8 * i));
  }
  // The oxygen count has its highest byte first: 0x0FA000 = 1024000 = 4000 * 256. The length is
  // given because the last byte is zero and would otherwise end the text.
  if (oxygen) samples += std::string("\x0F\xA0\x00", 3);
  const std::string sensors =
      oxygen ? "<Sensor id='Oxygen'><type>TWL85F</type></Sensor>" : "";
  return "<?xml version=\"1.0\"?>\r\n<TWLDataUploadFile>\r\n<ApplicationData>\r\n</ApplicationData>\r\n"
         "<InstrumentState>\r\n<HardwareData DeviceType='TWL Glider Payload CTD' SerialNumber='0100'>"
         "<InternalSensors>" + sensors + "</InternalSensors></HardwareData>\r\n"
         "<StatusData><DateTime>2026-03-07T10:11:12</DateTime></StatusData>\r\n"
         "<ConfigurationData><SampleInterval>1</SampleInterval></ConfigurationData>\r\n"
         "<CalibrationCoefficients>\r\n"
         "<Calibration id='Temperature'><SerialNum>0101</SerialNum></Calibration>\r\n"
         "<Calibration id='Conductivity'><SerialNum>0102</SerialNum></Calibration>\r\n"
         "<Calibration id='Pressure'><SerialNum>0103</SerialNum></Calibration>\r\n" +
         std::string(oxygen ? "<Calibration id='Oxygen'><SOC>0.25</SOC><H2>5000</H2><H3>1450</H3></Calibration>\r\n" : "") +
         "</CalibrationCoefficients>\r\n</InstrumentState>\r\n<InstrumentRawData>\r\n" + Block(0, samples) +
         "</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n";
}

// Gives each test a log in the sandbox and a driver that reports any dialog or box no answer was
// prepared for. Handlers and answers must be queued before the call that opens the window, since
// the dialogs are modal.
class PayloadDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
    // The option is set through a static function and not on an object, so it is given anew before
    // each test. The tests expect the outputs beside the upload.
    CConvert::SetOutputDirectoryOption(0);
    logPath = Path("convert.log");
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1));
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  static std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  static std::string Write(const std::string& name, const std::string& text) {
    return tw::testing::WriteFile(tw::testing::SandboxDir() / name, text).string();
  }
  // The parameters as a caller would prepare them for `input`. The last four characters are
  // replaced, so the name must end in a dot and three letters: glider.xml gives glider.cnv and
  // glider.xmlcon.
  CConvertPayloadDlgParams Params(const std::string& input, bool oxygen) {
    CConvertPayloadDlgParams params;
    params.SetInputPath(input.c_str());
    params.SetOutputPath((input.substr(0, input.size() - 4) + ".cnv").c_str());
    params.SetConfigurationPath((input.substr(0, input.size() - 4) + ".xmlcon").c_str());
    params.m_bOxygenSensorPresent = oxygen;
    return params;
  }

  TestDriver driver;
  std::string logPath;
};

TEST_F(PayloadDialog, OxygenControlsFollowTheUploadAndTheCheckBox) {
  const std::string plain = Write("plain.xml", PayloadUpload(false));
  const std::string withOxygen = Write("oxygen.xml", PayloadUpload(true));
  CConvertPayloadDlgParams params = Params(plain, false);
  // This answer waits in the driver until the click on the browse button inside the handler asks
  // for a file.
  driver.AnswerFileDialog(withOxygen);
  // The handler runs inside DisplayDialog below, so the local variables it captures by reference
  // are still alive.
  driver.OnDialog(kCaption, [&](HWND d) {
    EXPECT_FALSE(TestDriver::IsVisible(d, D::kOxygenBox));
    EXPECT_FALSE(TestDriver::IsVisible(d, D::kHysteresisCheck));
    EXPECT_FALSE(TestDriver::IsVisible(d, D::kCoefficients));
    EXPECT_EQ(TestDriver::CheckState(d, D::kInputFolderRadio), BST_CHECKED);
    // One change of input has to move everything that depends on it: the output path, the
    // configuration path and the oxygen controls, which were hidden for the plain upload.
    EXPECT_TRUE(driver.Click(d, D::kInputBrowse));
    EXPECT_EQ(TestDriver::Text(d, D::kInputEdit), withOxygen);
    EXPECT_EQ(TestDriver::Text(d, D::kOutputEdit), Path("oxygen.cnv"));
    EXPECT_EQ(TestDriver::Text(d, D::kConfigurationEdit), Path("oxygen.xmlcon"));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::kOxygenBox));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::kCoefficients));
    // The box starts checked, so one click turns the correction off. The button for the
    // coefficients goes with it, and the parameter reads 0 after OK.
    EXPECT_TRUE(driver.Click(d, D::kHysteresisCheck));
    EXPECT_FALSE(TestDriver::IsVisible(d, D::kCoefficients));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(D::DisplayDialog(params), IDOK);
  // The caller's parameters take over the new input and its oxygen flag, although they were
  // prepared for the plain file.
  EXPECT_STREQ(params.GetInputPath(), withOxygen.c_str());
  EXPECT_EQ(params.m_bOxygenSensorPresent, 1);
  EXPECT_EQ(params.m_bApplyHysteresisCorrection, 0);
}

TEST_F(PayloadDialog, CoefficientsOverrideIsKeptUntilTheInputChanges) {
  const std::string input = Write("oxygen.xml", PayloadUpload(true));
  const std::string other = Write("other.xml", PayloadUpload(true));
  CConvertPayloadDlgParams params = Params(input, true);
  driver.OnDialog(kCaption, [&](HWND d) {
    // Cancel in the calibration dialog takes nothing; OK takes the edit.
    driver.OnDialog(kOxygenCaption, [&](HWND c) {
      // The upload's SOC of 0.25, shown with a three-digit exponent.
      EXPECT_EQ(TestDriver::Text(c, kSocField), "2.5e-001");
      EXPECT_TRUE(driver.SetText(c, kSocField, "0.5"));
      EXPECT_TRUE(driver.Click(c, IDCANCEL));
    });
    // The click returns only when the calibration dialog has closed, so its handler must have been
    // registered by now.
    EXPECT_TRUE(driver.Click(d, D::kCoefficients));
    // A handler serves one opening of a dialog, hence a second one for the second click.
    driver.OnDialog(kOxygenCaption, [&](HWND c) {
      EXPECT_EQ(TestDriver::Text(c, kSocField), "2.5e-001");  // from the file again
      EXPECT_TRUE(driver.SetText(c, kSocField, "0.5"));
      EXPECT_TRUE(driver.Click(c, IDOK));
    });
    EXPECT_TRUE(driver.Click(d, D::kCoefficients));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(D::DisplayDialog(params), IDOK);
  ASSERT_NE(params.GetOverrideOxygenSensor(), nullptr);
  // The accepted edit reaches the caller's parameters as an override, while the upload on disk
  // keeps its 0.25.
  EXPECT_DOUBLE_EQ(params.GetOverrideOxygenSensor()->Soc, 0.5);

  // The same file again changes nothing; another one clears the override.
  driver.AnswerFileDialog(input);
  // The two answers are used in order: `input` by the browse click in the next dialog, `other` by
  // the click in the one after it.
  driver.AnswerFileDialog(other);
  driver.OnDialog(kCaption, [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, D::kInputBrowse));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  ASSERT_EQ(D::DisplayDialog(params), IDCANCEL);
  // The override was made in the earlier dialog and outlives this one, in which the same file was
  // picked and the dialog cancelled.
  EXPECT_NE(params.GetOverrideOxygenSensor(), nullptr);
  driver.OnDialog(kCaption, [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, D::kInputBrowse));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(D::DisplayDialog(params), IDOK);
  // Coefficients typed for one instrument must not be applied to another upload, so picking
  // `other` and accepting it leaves a null override.
  EXPECT_EQ(params.GetOverrideOxygenSensor(), nullptr);
  EXPECT_STREQ(params.GetOutputPath(), Path("other.cnv").c_str());
}

TEST_F(PayloadDialog, OtherFilesAreNamedAndTheOverwriteQuestions) {
  const std::string input = Write("oxygen.xml", PayloadUpload(true));
  const std::string tsunameter = Write("t.xml", conversion_test::DataFile("TWL95", Block(0, "abc")));
  const std::string logger = Write("l.xml", conversion_test::DataFile("TWL97", Block(0, "abc")));
  CConvertPayloadDlgParams params = Params(input, true);
  // Two uploads of other instruments are picked in turn. Each pick is answered by a box that names
  // the file and its instrument, in the order queued here.
  driver.AnswerFileDialog(tsunameter);
  driver.AnswerBox("", "'" + tsunameter + "' is a data file from an TWL 95 Tsunameter.", IDOK);
  driver.AnswerFileDialog(logger);
  driver.AnswerBox("", "'" + logger + "' is a data file from a TWL 97.", IDOK);
  // Only the .cnv exists at the first OK, so a plain box asks about that one file, and the No
  // queued below is its answer.
  Write("oxygen.cnv", "old");
  driver.AnswerBox("", "OK to overwrite '" + Path("oxygen.cnv") + "'?", IDNO);
  driver.OnDialog(kCaption, [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, D::kInputBrowse));
    EXPECT_TRUE(driver.Click(d, D::kInputBrowse));
    // Both refused picks have left the input as it was.
    EXPECT_EQ(TestDriver::Text(d, D::kInputEdit), input);
    EXPECT_TRUE(driver.Click(d, IDOK));  // No: the dialog stays
    // With the .xmlcon now present too, the next OK meets two existing files and asks through a
    // dialog instead of the box.
    Write("oxygen.xmlcon", "old");
    // Both present: the list of files, and No keeps the dialog open.
    driver.OnDialog("Upload Data", [&](HWND q) { EXPECT_TRUE(driver.Click(q, IDNO)); });
    EXPECT_TRUE(driver.Click(d, IDOK));
    // The third OK is answered with Yes and is the one that closes the dialog, which is why
    // DisplayDialog returns IDOK despite two refusals before.
    driver.OnDialog("Upload Data", [&](HWND q) { EXPECT_TRUE(driver.Click(q, IDYES)); });
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(D::DisplayDialog(params), IDOK);
}

TEST_F(PayloadDialog, TheDispatcherConvertsAfterTheDialog) {
  const std::string input = Write("glider.xml", PayloadUpload(true));
  // The dialog is opened by CConvert::Convert itself, and the paths checked here are the ones the
  // dispatcher derived from the upload's name.
  driver.OnDialog(kCaption, [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, D::kOutputEdit), Path("glider.cnv"));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::kOxygenBox));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // This returns 1 while the conversion may still be running on its thread, so the outputs can be
  // read only after the wait below.
  ASSERT_EQ(CConvert::Convert(input.c_str()), 1);
  // The converter's thread logs its outcome last.
  const std::string outcome = "Convert " + input + " to " + Path("glider.cnv") + " - ";
  // Waiting for the start of the outcome line covers success and failure alike. The check after
  // the loop then tells them apart.
  for (int i = 0; i < 6000 && tw::testing::ReadFile(logPath).find(outcome) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_NE(tw::testing::ReadFile(logPath).find("- succeeded."), std::string::npos);
  const std::string cnv = tw::testing::ReadFile(Path("glider.cnv"));
  // Nothing in the dialog was touched, so this also shows that the correction is on by default.
  EXPECT_NE(cnv.find("# unitize_ox_hysteresis_correction = yes"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(Path("glider.xmlcon")));
}

// The calibration dialog on its own, without the fixture: it works directly on the caller's
// sensor, writes to it on OK and leaves it alone on Cancel.
TEST(OxygenCalibrationDialog, EditsInPlaceOnlyWhenAccepted) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  COxTWL_F_Sensor sensor;
  // A second coefficient is set so that the test can show that fields nobody edited survive an
  // accepted dialog.
  sensor.H3 = 1450;
  driver.OnDialog(kOxygenCaption, [&](HWND c) {
    EXPECT_TRUE(driver.SetText(c, kSocField, "0.75"));
    EXPECT_TRUE(driver.Click(c, IDOK));
  });
  EXPECT_EQ(COxTWL_CalDlg::DisplayDialog(&sensor), 1);
  EXPECT_DOUBLE_EQ(sensor.Soc, 0.75);
  EXPECT_DOUBLE_EQ(sensor.H3, 1450);
  driver.OnDialog(kOxygenCaption, [&](HWND c) {
    EXPECT_TRUE(driver.SetText(c, kSocField, "9"));
    EXPECT_TRUE(driver.Click(c, IDCANCEL));
  });
  EXPECT_EQ(COxTWL_CalDlg::DisplayDialog(&sensor), 0);
  EXPECT_DOUBLE_EQ(sensor.Soc, 0.75);
  // A null sensor gives 0 and opens nothing: no handler is queued, so a dialog would be reported
  // as unexpected.
  EXPECT_EQ(COxTWL_CalDlg::DisplayDialog(nullptr), 0);
}

}  // namespace
