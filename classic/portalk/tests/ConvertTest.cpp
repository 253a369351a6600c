// The conversion dialog through the real conversion library: the output
// names, OK's checks, the file-exists window, the results -1 to -4, a TWL 81
// upload with a deployment pressure, and the messages for a library that
// cannot be loaded and for a type it does not convert.
#include <gtest/gtest.h>

#include <functional>

#include "classic/portalk/main/ConvertNames.h"
#include "classic/portalk/main/MainCommands.h"
#include "classic/portalk/main/frmConvert.h"
#include "classic/portalk/tests/ClassicInstrumentFixture.h"
#include "classic/portalk/tests/ConvertDialog.h"
#include "classic/portalk/tests/FileExistsWindow.h"
#include "classic/portalk/upload/PortalkConvLibrary.h"
#include "platform/testing/Sandbox.h"

using namespace portalk;
using portalktest::IniPath;
using portalktest::kCaption;
using portalktest::IniWithSection;
using portalktest::PortalkTest;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

namespace {

// A TWL 81 text upload: two scans of temperature and conductivity.
const std::string kUpload81 =
    "* Tarnwell TWL 81\r\n*END*\r\nstart time = 14 Jun 2006 12:00:00\r\nsample interval = 10\r\n\r\n"
    " 15.1234,  3.45678, 14 Jun 2006, 12:00:00\r\n 15.2000,  3.50000, 14 Jun 2006, 12:00:10\r\n";

// One input name with the output name expected from each of two rules: typed for ConvertedName and
// chosen for ChosenConvertedName.
struct SName {
  std::string input, typed, chosen;
};

}  // namespace

// The two rules differ on names with several dots or another case. The typed rule replaces a final
// lower-case ".asc" and otherwise appends ".cnv", so data.ASC becomes data.ASC.cnv. The chosen
// rule cuts the file name at its first dot, so run.2.asc becomes run.cnv. The cascade, my.data and
// castasc rows make sure that "asc" inside a word and a dot in a folder's name are not taken for
// an extension.
TEST(ConvertNames, TheOutputNameComesFromTheFileNamesExtensionOnly) {
  const SName cases[] = {
      {"cast1.asc", "cast1.cnv", "cast1.cnv"},
      {"cast1", "cast1.cnv", "cast1.cnv"},
      {"data.ASC", "data.ASC.cnv", "data.cnv"},
      {"/data/cascade/cast1", "/data/cascade/cast1.cnv", "/data/cascade/cast1.cnv"},
      {"/data/cascade/cast1.asc", "/data/cascade/cast1.cnv", "/data/cascade/cast1.cnv"},
      {"/data/my.data/cast1", "/data/my.data/cast1.cnv", "/data/my.data/cast1.cnv"},
      {"/data/my.data/cast1.asc", "/data/my.data/cast1.cnv", "/data/my.data/cast1.cnv"},
      {"run.2.asc", "run.2.cnv", "run.cnv"},
      {"castasc", "castasc.cnv", "castasc.cnv"},
  };
  for (const SName& c : cases) {
    EXPECT_EQ(ConvertedName(c.input), c.typed) << c.input;
    EXPECT_EQ(ChosenConvertedName(c.input), c.chosen) << c.input;
  }
}

// Runs each test against the built conversion library. The library's name is static state that
// outlasts a test, so it is set before and put back after each one; a test may therefore point it
// elsewhere without disturbing the next.
class ConvertTest : public PortalkTest {
 protected:
  void SetUp() override {
    PortalkTest::SetUp();
    CPortalkConv::SetFileName(tw::testing::BinPath("libPortalkConv.so").string());
  }
  void TearDown() override {
    PortalkTest::TearDown();
    CPortalkConv::SetFileName("libPortalkConv.so");
  }
  // The ini file has to be written before Start(), which reads the instrument type from it. The
  // last check makes sure that the type asked for is the current one, since the dialog's check box
  // and the conversion both depend on it.
  void StartAs(const std::string& type) {
    WriteFile(IniPath(), IniWithSection(type, ""));
    ASSERT_TRUE(Start());
    ASSERT_EQ(frame->CurInstrument->InstrType(), type);
  }
  std::string Path(const std::string& name) const { return (SandboxDir() / name).string(); }
  void ConvertWith(const std::string& input, const std::string& output = "", const std::string& value = "",
                   const std::function<void()>& then = {}) {
    // The qualification is needed: unqualified, the name would find this member, which hides the
    // function of the same name in portalktest.
    portalktest::ConvertWith(driver, *frame, input, output, value, then);
  }
};

TEST_F(ConvertTest, TypingTheInputNameGivesTheOutputNameAndTheCheckBoxShowsItsValue) {
  StartAs("TWL81");
  driver.OnDialog(kCaption, [this](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, frmConvert::chkPressOrDepth), "Insert deployment pressure");
    EXPECT_FALSE(TestDriver::IsVisible(d, frmConvert::txtUserPressure));
    EXPECT_EQ(TestDriver::Text(d, frmConvert::txtUserPressure), "0.0");
    // Each name is typed over the one before, so the output box has to follow every change of the
    // input and not just the first.
    for (const auto& [input, output] : std::vector<std::pair<std::string, std::string>>{
             {"cast1.asc", "cast1.cnv"}, {"cast1", "cast1.cnv"}, {"data.ASC", "data.ASC.cnv"},
             {"/d/cascade/cast1", "/d/cascade/cast1.cnv"}, {"/d/my.data/x.asc", "/d/my.data/x.cnv"}}) {
      EXPECT_TRUE(driver.SetText(d, frmConvert::txtInput, input));
      EXPECT_EQ(TestDriver::Text(d, frmConvert::txtOutput), output) << input;
    }
    EXPECT_TRUE(driver.Click(d, frmConvert::chkPressOrDepth));
    EXPECT_TRUE(TestDriver::IsVisible(d, frmConvert::txtUserPressure));
    EXPECT_EQ(TestDriver::Text(d, frmConvert::lblValue), "Please enter the deployment pressure in decibars");
    // A second click clears the check box, which hides the value's label again.
    EXPECT_TRUE(driver.Click(d, frmConvert::chkPressOrDepth));
    EXPECT_FALSE(TestDriver::IsVisible(d, frmConvert::lblValue));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  frame->Commands().Convert();
}

// The name run.2.asc tells the two naming rules apart: Browse gives run.cnv, where typing the same
// name would give run.2.cnv. The file's contents don't matter here, as the dialog is cancelled
// before a conversion.
TEST_F(ConvertTest, BrowseTakesTheChosenFileAndItsFolder) {
  StartAs("TWL83");
  const std::string input = Path("run.2.asc");
  WriteFile(input, kUpload81);
  driver.AnswerFileDialog(input);
  driver.OnDialog(kCaption, [this, input](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, frmConvert::chkPressOrDepth), "Convert pressure to depth");
    EXPECT_TRUE(driver.Click(d, frmConvert::cmdBrowse));
    EXPECT_EQ(TestDriver::Text(d, frmConvert::txtInput), input);
    EXPECT_EQ(TestDriver::Text(d, frmConvert::txtOutput), Path("run.cnv"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  frame->Commands().Convert();
  // The folder is kept with a trailing slash, and it is kept although the dialog was cancelled.
  EXPECT_EQ(frame->Program().DataPath, SandboxDir().string() + "/");
  EXPECT_EQ(driver.FileRequests().back().title, "Select .ASC file to open");
}

TEST_F(ConvertTest, ATwl81UploadWithADeploymentPressureConverts) {
  StartAs("TWL81");
  WriteFile(Path("cast1.asc"), kUpload81);
  ConvertWith(Path("cast1.asc"), "", "250");
  EXPECT_TRUE(BoxTexts().empty());
  const std::string cnv = ReadFile(Path("cast1.cnv"));
  EXPECT_NE(cnv.find("pr: pressure [db]"), std::string::npos) << cnv;
  // The upload has no pressure, so the 250 typed in the dialog fills that column in both rows. The
  // last column is the day of the year: 14 June is day 165 and noon adds 0.5, giving 165.500000.
  // The second scan is 10 s later, and 10 / 86400 = 0.000116 gives 165.500116.
  EXPECT_NE(cnv.find("    15.1234    3.45678    250.000 165.500000"), std::string::npos) << cnv;
  EXPECT_NE(cnv.find("    15.2000    3.50000    250.000 165.500116"), std::string::npos) << cnv;
}

// The checks run in a fixed order, output name, input name, then the input file's existence, and
// each OK stops at the first that fails. With both boxes empty the first click therefore reports
// just the output name. The later clicks work because the dialog is still open after each refusal.
TEST_F(ConvertTest, OkChecksTheNamesAndTheInputFileAndStaysOpen) {
  StartAs("TWL81");
  driver.AnswerBox("", "No output file name entered", IDOK);
  driver.AnswerBox("", "No input file entered", IDOK);
  driver.AnswerBox("", "Input file not found", IDOK);
  driver.OnDialog(kCaption, [this](HWND d) {
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(driver.SetText(d, frmConvert::txtOutput, "x.cnv"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(driver.SetText(d, frmConvert::txtInput, Path("missing.asc")));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  frame->Commands().Convert();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No output file name entered", "No input file entered",
                                                  "Input file not found"}));
}

TEST_F(ConvertTest, AnExistingOutputIsOverwrittenOnlyWhenTheUserSaysSo) {
  StartAs("TWL81");
  WriteFile(Path("cast1.asc"), kUpload81);
  WriteFile(Path("cast1.cnv"), "old");
  // Returns a function instead of registering at once, so that the file-exists handler is
  // registered when ConvertWith calls it, after the handler of the conversion dialog.
  const auto answer = [this](int button) {
    return [this, button] {
      classictest::OnFileExists(driver, Path("cast1.cnv"), [this, button](HWND d) { EXPECT_TRUE(driver.Click(d, button)); });
    };
  };
  ConvertWith(Path("cast1.asc"), "", "", answer(IDCANCEL));
  EXPECT_EQ(ReadFile(Path("cast1.cnv")), "old");
  ConvertWith(Path("cast1.asc"), "", "", answer(1001));
  // 15.2000 is the temperature of the upload's second scan, so finding it shows that the rows
  // replaced "old".
  EXPECT_NE(ReadFile(Path("cast1.cnv")).find("15.2000"), std::string::npos);
  // New Name: the name chosen, with its extension made "cnv".
  ConvertWith(Path("cast1.asc"), "", "", [&] {
    answer(1002)();
    driver.AnswerFileDialog(Path("second.txt"));
  });
  EXPECT_NE(ReadFile(Path("second.cnv")).find("15.2000"), std::string::npos);
  EXPECT_TRUE(BoxTexts().empty());
}

// Each case gets past the dialog's own checks and fails in the conversion. The second upload has
// no start time line; the third has one but no rows after it.
TEST_F(ConvertTest, TheLibrarysFailuresGiveTheirMessages) {
  StartAs("TWL83");
  struct SCase {
    std::string asc;
    std::string output;
    std::string box;
  };
  const std::string header = "* Tarnwell TWL 83\r\n*END*\r\n";
  const SCase cases[] = {
      {"", "", "Can't open the input file"},
      {header + "22.1, 14 Jun 2006, 12:00:00\r\n", "", "Input file improperly formed, can't find the start line"},
      {header + "start time = 14 Jun 2006 12:00:00\r\nsample interval = 10\r\n", "", "No data in the input file"},
  };
  for (const SCase& c : cases) {
    const std::string input = Path("up.asc");
    WriteFile(input, c.asc);
    // An output left by an earlier case would bring up the file-exists window, which just the
    // first case answers.
    std::filesystem::remove(Path("up.cnv"));
    std::function<void()> then;
    if (c.asc.empty()) {
      // The input goes away while the file-exists window is open.
      WriteFile(Path("up.cnv"), "old");
      // The input must exist when OK checks for it and be gone when the conversion opens it. The
      // existing up.cnv brings up a window between those two moments, and the file is removed
      // there before 1001 lets the conversion go on.
      then = [this, input] {
        classictest::OnFileExists(driver, Path("up.cnv"), [this, input](HWND d) {
          std::filesystem::remove(input);
          EXPECT_TRUE(driver.Click(d, 1001));
        });
      };
    }
    driver.AnswerBox("", c.box, IDOK);
    ConvertWith(input, c.output, "", then);
  }
  ASSERT_EQ(BoxTexts().size(), 3u);
}

TEST_F(ConvertTest, ALatitudeOffTheGlobeAndAnOutputThatCannotBeMadeAreToldAndTheDialogKeepsWhatWasTyped) {
  StartAs("TWL83IM");
  const std::string input = Path("up.asc");
  // This upload has no data rows, yet the message expected is the one for the output file, so that
  // failure has to be reported ahead of the missing data.
  WriteFile(input, "* Tarnwell TWL 83\r\n*END*\r\nstart time = x\r\nsample interval = 10\r\n");
  const std::string output = Path("none/out.cnv");
  driver.AnswerBox("", "The latitude 450 is not one of -90 to 90 degrees.", IDOK);
  driver.AnswerBox("", "Can't open the output file\n\n" + output + "\nNo such file or directory", IDOK);
  driver.OnDialog(kCaption, [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, frmConvert::txtInput, input));
    // The output is typed after the input because typing an input name rewrites the output box.
    EXPECT_TRUE(driver.SetText(d, frmConvert::txtOutput, output));
    EXPECT_TRUE(driver.Click(d, frmConvert::chkPressOrDepth));
    EXPECT_TRUE(driver.SetText(d, frmConvert::txtUserPressure, "450"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(TestDriver::IsVisible(d, IDOK)) << "refused: the dialog stays";
    EXPECT_TRUE(driver.SetText(d, frmConvert::txtUserPressure, "45"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(TestDriver::IsVisible(d, IDOK)) << "the output failed: the dialog stays";
    EXPECT_EQ(TestDriver::Text(d, frmConvert::txtInput), input);
    EXPECT_EQ(TestDriver::Text(d, frmConvert::txtOutput), output);
    EXPECT_EQ(TestDriver::Text(d, frmConvert::txtUserPressure), "45");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  frame->Commands().Convert();
  EXPECT_EQ(BoxTexts().size(), 2u);
  // The missing folder is not created on the way to the failure.
  EXPECT_FALSE(std::filesystem::exists(Path("none")));
}

TEST_F(ConvertTest, AMissingLibraryIsNamedWithItsReasonAndTheDialogStaysOpen) {
  StartAs("TWL83IM");
  // Replaces the path given in SetUp with one in the sandbox where no library has been put;
  // TearDown restores the usual name.
  CPortalkConv::SetFileName(Path("libPortalkConv.so"));
  WriteFile(Path("cast1.asc"), kUpload81);
  driver.AnswerBox("", "Can't load the conversion library " + Path("libPortalkConv.so") + ": *", IDOK);
  driver.OnDialog(kCaption, [this](HWND d) {
    EXPECT_TRUE(driver.SetText(d, frmConvert::txtInput, Path("cast1.asc")));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(TestDriver::IsVisible(d, IDOK));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  frame->Commands().Convert();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Path("cast1.cnv")));
}

// The input file exists and the library's path is the one from SetUp, which leaves the
// instrument's type as the reason for the refusal. No output file may be left behind.
TEST_F(ConvertTest, ATypeTheLibraryDoesNotConvertIsTold) {
  StartAs("TWL69plus");
  WriteFile(Path("cast1.asc"), kUpload81);
  driver.AnswerBox("", "Conversion is for the uploads of the TWL81, TWL83 and TWL83IM; the instrument is a TWL69plus.",
                   IDOK);
  ConvertWith(Path("cast1.asc"));
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Path("cast1.cnv")));
}
