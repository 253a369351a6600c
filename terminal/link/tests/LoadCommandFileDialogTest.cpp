// The load dialog of command-set files through the headless driver, on files
// the tests write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/Application.h"
#include "terminal/link/LoadCommandFileDialog.h"

namespace {

using namespace TWTerminal;
using D = CLoadCommandFileDialog;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

std::string CommandFile(const std::vector<std::string>& versions, const std::string& groups =
                                                                      "<CommandGroup name=\"G\"><InstrumentCommand>"
                                                                      "<CommandString>DS</CommandString></InstrumentCommand>"
                                                                      "</CommandGroup>") {
  std::string text = "<TWLInstrumentCommandFile>\n";
  for (const std::string& v : versions)
    text += "<TWLInstrumentCommandSet><InstrumentIdentifier><FirmwareVersion>" + v +
            "</FirmwareVersion></InstrumentIdentifier>" + groups + "</TWLInstrumentCommandSet>\n";
  return text + "</TWLInstrumentCommandFile>\n";
}

class LoadDialog : public ::testing::Test {
 protected:
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  void TearDown() override {
    SetApplication(0);
    tw::mfc::DestroyThreadWindows();
  }
  std::string Write(const std::string& name, const std::string& text) {
    return WriteFile(SandboxDir() / name, text).string();
  }

  TestDriver driver;
};

TEST_F(LoadDialog, CancelInTheFileDialogShowsNothingElseAndKeepsTheRecord) {
  SCommandFileParams params;
  CopyToFixed(params.m_szFileName, "kept.xml");
  CopyToFixed(params.m_szFolder, "/data/sets/");
  const SCommandFileParams before(params);
  driver.CancelFileDialog();
  EXPECT_EQ(D::DisplayLoadCommandFileDialog(params, nullptr), IDCANCEL);
  EXPECT_TRUE(driver.Dialogs().empty());
  EXPECT_TRUE(params == before);
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  const tw::mfc::FileDialogRequest& request = driver.FileRequests()[0];
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.filter, "XML files (*.xml)|*.XML||");
  EXPECT_EQ(request.initialFolder, "/data/sets/");
  EXPECT_EQ(request.fileName, "kept.xml");
  EXPECT_EQ(request.flags & (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLESIZING),
            OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLESIZING);
}

TEST_F(LoadDialog, VersionsAreListedInTextOrderTheLastChosenAndThePrefixTaken) {
  const std::string path = Write("TWL_66_CommandSet.xml", CommandFile({"9.0", "10.0", "9.0"}));
  SCommandFileParams params;
  params.m_nApplication = 3;
  params.m_chPrefix = '#';
  driver.AnswerFileDialog(path);
  driver.OnDialog("Load XML Command File", [this](HWND d) {
    EXPECT_EQ(TestDriver::Items(d, D::IDC_FIRMWARE_LIST), (std::vector<std::string>{"10.0", "9.0", "9.0"}));
    EXPECT_EQ(TestDriver::Selection(d, D::IDC_FIRMWARE_LIST), 2);
    EXPECT_EQ(TestDriver::Text(d, D::IDC_FILE_FIELD), "TWL_66_CommandSet.xml");
    EXPECT_EQ(TestDriver::CheckState(d, D::IDC_PREFIX_HASH), BST_CHECKED);
    EXPECT_TRUE(driver.Check(d, D::IDC_PREFIX_EXCLAMATION));
    EXPECT_TRUE(driver.Click(d, D::IDC_HELP_BUTTON));
    EXPECT_TRUE(driver.SelectList(d, D::IDC_FIRMWARE_LIST, {0}));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(D::DisplayLoadCommandFileDialog(params, nullptr), IDOK);
  EXPECT_STREQ(params.m_szFirmwareVersion, "10.0");
  EXPECT_STREQ(params.m_szFullPath, path.c_str());
  EXPECT_STREQ(params.m_szFileName, "TWL_66_CommandSet.xml");
  EXPECT_STREQ(params.m_szFolder, (SandboxDir().string() + "/").c_str());
  EXPECT_STREQ(params.m_szAlias, "TWL 66 Commands");
  EXPECT_EQ(params.m_chPrefix, '!');
  EXPECT_EQ(params.m_bLoadByFirmware, 0);
}

TEST_F(LoadDialog, ThePrefixChoiceIsHiddenForRowsOneAndEight) {
  const std::string path = Write("a.xml", CommandFile({"1.0"}));
  for (int row : {1, 8}) {
    SCommandFileParams params;
    params.m_nApplication = row;
    params.m_chPrefix = '#';
    driver.AnswerFileDialog(path);
    driver.OnDialog("Load XML Command File", [this](HWND d) {
      EXPECT_EQ(TestDriver::Control(d, D::IDC_PREFIX_BOX), nullptr);
      EXPECT_EQ(TestDriver::Control(d, D::IDC_PREFIX_HASH), nullptr);
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    EXPECT_EQ(D::DisplayLoadCommandFileDialog(params, nullptr), IDOK);
    EXPECT_EQ(params.m_chPrefix, 0) << row;
  }
}

TEST_F(LoadDialog, AnInvalidFileIsToldAndOkRefusedUntilAValidOneIsSelected) {
  struct Case {
    std::string text, reason;
  };
  const Case cases[] = {
      {CommandFile({"1.0"}, ""), "<CommandGroup> tag not found."},
      {"<TWLInstrumentCommandFile><TWLInstrumentCommandSet><InstrumentCommand/></TWLInstrumentCommandSet>"
       "</TWLInstrumentCommandFile>",
       "Misplaced InstrumentCommand tag - must be at level 4."},
      {"<!--" + std::string(1200, '-') + "-->", "Missing required opening tag <TWLInstrumentCommandFile>."},
      {"<TWLInstrumentCommandFile></Other>", "XML tag mismatch - found </Other>, expected </TWLInstrumentCommandFile>."},
  };
  const std::string good = Write("good.xml", CommandFile({"2.0"}));
  for (const Case& c : cases) {
    const std::string path = Write("bad.xml", c.text);
    SCommandFileParams params;
    driver.AnswerFileDialog(path);
    driver.AnswerBox("PortalkV2", "Command file '" + path + "' is not valid: " + c.reason, IDOK);
    driver.OnDialog("Load XML Command File", [&](HWND d) {
      EXPECT_TRUE(TestDriver::Items(d, D::IDC_FIRMWARE_LIST).empty());
      driver.AnswerBox("Load Command File", "Must have valid command file, and must select a firmware version.", IDOK);
      EXPECT_TRUE(driver.Click(d, IDOK));
      // Selecting a valid file fills the list and lets OK through.
      driver.AnswerFileDialog(good);
      EXPECT_TRUE(driver.Click(d, D::IDC_SELECT));
      EXPECT_EQ(TestDriver::Items(d, D::IDC_FIRMWARE_LIST), std::vector<std::string>{"2.0"});
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    EXPECT_EQ(D::DisplayLoadCommandFileDialog(params, nullptr), IDOK);
    EXPECT_STREQ(params.m_szFirmwareVersion, "2.0");
    EXPECT_STREQ(params.m_szFullPath, good.c_str());
  }
}

TEST(LoadDialogAlias, TheAliasIsMadeFromTheFileName) {
  const std::pair<const char*, const char*> cases[] = {{"ABC_CommandSet.xml", "ABC Commands"},
                                                       {"ABC_CommandSet_new.xml", "ABC Commands"},
                                                       {"Plain.XmL", "Plain"},
                                                       {".xml", ".xml"},
                                                       {"My_File.txt", "My File.txt"}};
  for (const auto& [name, alias] : cases) {
    SCommandFileParams params;
    EXPECT_EQ(CLoadCommandFileDialog::ConstructAlias(params, name), 1);
    EXPECT_STREQ(params.m_szAlias, alias) << name;
  }
}

}  // namespace
