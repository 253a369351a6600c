// The controller's upload requests in the program as it runs: the output
// file question (1047) with its start folder, numbered names and overwrite
// questions; the TWL 72plus file dialog (1555) with the options of the
// configuration in use; the recently uploaded files across a restart.
#include <filesystem>
#include <fstream>

#include "terminal/link/QueryOverwriteMultipleFilesDialog.h"
#include "terminals/autofire/RecentFiles.h"
#include "terminals/autofire/UploadRecords.h"
#include "terminals/autofire/XMLParser.h"
#include "terminals/autofire/tests/ProgramHarness.h"
#include "terminals/autofire/upload72plus/Upload72plusDialog.h"

namespace autofire_test {
namespace {

using namespace ptaf;

constexpr const char* kSection = "AFM with TWL 69plusV2";

class UploadRequests : public ProgramTest {
 protected:
  // The profile folder has to be in the environment before the program starts, since the first
  // file question is expected to open there.
  void SetUp() override {
    ProgramTest::SetUp();
    profile = tw::testing::SandboxDir() / "profile";
    fs::create_directories(profile);
    setenv("USERPROFILE", profile.c_str(), 1);
    AnswerFirstRun();
    StartProgram();
  }
  void TearDown() override {
    // ParseGetFilesReply fills a list that outlives the test, so it is emptied here for the next
    // one.
    PT95::ClearFileList();
    ProgramTest::TearDown();
  }
  static void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }
  // SendMessage returns when the message has been handled, so a record on the caller's stack stays
  // valid throughout and its result can be read at once.
  LRESULT Send(UINT message, void* record) {
    return Controller()->SendMessage(message, 0, reinterpret_cast<LPARAM>(record));
  }
  fs::path profile;
};

TEST_F(UploadRequests, TheFileQuestionNumbersTheFilesAndAsksBeforeReplacingThem) {
  const fs::path data = tw::testing::SandboxDir() / "data";
  // Three numbers with two files each, in the order in which the question has to list them: by
  // number, .hex before .XML.
  const std::vector<std::string> six = {"cast001.hex", "cast001.XML", "cast002.hex",
                                        "cast002.XML", "cast003.hex", "cast003.XML"};
  for (const std::string& name : six) Touch(data / name);
  SUploadGetFileNames numbered;
  numbered.severalFiles = 1;
  numbered.first = 1;
  numbered.last = 3;
  numbered.fileKind = kUploadXmlFile;
  driver.AnswerFileDialog((data / "cast.xml").string());
  std::string listed;
  driver.OnDialog("Upload Data", [&](HWND d) {
    listed = TestDriver::Text(d, TWTerminal::CQueryOverwriteMultipleFilesDialog::kListId);
    EXPECT_TRUE(driver.Click(d, IDYES));
  });
  EXPECT_EQ(Send(WM_PTAF_UPLOAD_FILE_NAME, &numbered), 1);
  EXPECT_EQ(numbered.result, 1);
  // The record keeps the name as chosen, without a number; the numbers were used just to look for
  // files in the way.
  EXPECT_EQ(numbered.GetPath(), (data / "cast.xml").string());
  std::size_t at = 0;
  for (const std::string& name : six) {
    // Each search starts where the last name was found, so a name that is listed too early is not
    // found and the order is tested as well.
    at = listed.find((data / name).string(), at);
    EXPECT_NE(at, std::string::npos) << name << " in its place in " << listed;
  }
  ASSERT_GE(driver.FileRequests().size(), 1u);
  EXPECT_EQ(driver.FileRequests()[0].initialFolder, profile.string() + "/") << "no folder yet: the user's profile";
  EXPECT_EQ(driver.FileRequests()[0].filter, "XML Files (*.xml)|*.xml||");
  EXPECT_EQ(Key(kSection, "default_upolad_folder"), data.string());

  // One file to replace: the question names it; No asks for a name again,
  // from the folder chosen last; Cancel there ends the request without a name.
  const fs::path dotted = data / "run.v2";
  // The dot is in the folder's name and not in the file's, so "cast" has to become "cast001.hex"
  // inside run.v2.
  Touch(dotted / "cast001.hex");
  SUploadGetFileNames one;
  // A range of one file is still numbered, but a single file in the way brings a plain question
  // instead of the list.
  one.severalFiles = 1;
  one.first = one.last = 1;
  driver.AnswerFileDialog((dotted / "cast").string());
  driver.AnswerBox("PortalkAF2", "OK to overwrite '" + (dotted / "cast001.hex").string() + "'?", IDNO);
  driver.CancelFileDialog();
  // The message returns 1 because the request was handled; the cancel shows in the record's
  // result, 2.
  EXPECT_EQ(Send(WM_PTAF_UPLOAD_FILE_NAME, &one), 1);
  EXPECT_EQ(one.result, 2);
  // One file dialog came from the first request and two from this one, so index 2 is the dialog
  // shown after No.
  ASSERT_EQ(driver.FileRequests().size(), 3u);
  EXPECT_EQ(driver.FileRequests()[2].initialFolder, dotted.string() + "/");
  EXPECT_EQ(driver.FileRequests()[2].filter, "Hex Files (*.hex)|*.hex||");

  // A single file of the fire log: the file dialog itself asks, never the program.
  SUploadGetFileNames afm;
  // severalFiles is left alone, so the name is used as chosen, without a number.
  afm.fileKind = kUploadAfmFile;
  Touch(data / "cast.afm");
  driver.AnswerBox("", "cast.afm already exists.*", IDYES);
  driver.AnswerFileDialog((data / "cast.afm").string());
  EXPECT_EQ(Send(WM_PTAF_UPLOAD_FILE_NAME, &afm), 1);
  EXPECT_EQ(afm.result, 1);
  EXPECT_EQ(driver.FileRequests().back().defaultExtension, ".afm");
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(UploadRequests, TheTwl72plusDialogShowsTheProgramAndRateAndKeepsItsOptionsInTheConfiguration) {
  // The instrument's list, as its GetFiles reply gives it; a name with a
  // character no file name may hold never reaches the dialog.
  CXMLParser parser;
  CCommandProcessorParams params;
  params.AddEndTag(new CXMLTag("FileData", 205));
  parser.BeginParsing(params);
  // The results are ignored and the whole reply is fed; the finished tree is fetched by name
  // afterwards.
  for (char c : std::string("<FileData>\r\n<files>\r\n<casts>\r\n"
                            "<file index='0' name='2024-03-05T140000_1.xml' size='4000'/>\r\n"
                            "<file index='1' name='2024-03-05T150000_1.xml' size='5000'/>\r\n"
                            "</casts>\r\n</files>\r\n</FileData>\r\n"))
    parser.OnRxChar(c);
  ASSERT_TRUE(PT95::ParseGetFilesReply(parser.GetChildByName("FileData")));
  EXPECT_FALSE(PT95::IsPlainFileName("2024-03-05T150000_1?.xml"));
  // The hex escape ends at the dot, so the character tested is the control byte 1.
  EXPECT_FALSE(PT95::IsPlainFileName("2024-03-05T150000_1\x01.xml"));

  // Written before the request, because the dialog takes its starting values from the
  // configuration.
  WriteKey(kSection, "folder_option", "7");
  const fs::path folder = tw::testing::SandboxDir() / "casts";
  fs::create_directories(folder);
  WriteKey(kSection, "default_upolad_folder", folder.string());
  PT95::SUpload72plusDialogData request;
  request.programName = "";
  std::string summary;
  driver.OnDialog("Upload Data", [&](HWND d) {
    using D = PT95::CUpload72plusDialog;
    EXPECT_EQ(TestDriver::Selection(d, D::IDC_SUB_FOLDERS), 2) << "a folder option of 7 reads as 2";
    summary = TestDriver::Text(d, D::IDC_SUMMARY);
    // The box comes up inside the Click on OK, so its answer is queued first. 10 is below 1000 and
    // leaves the dialog open; 2000 is then accepted.
    driver.AnswerBox("PortalkAF V2", "Block size must be at leat 1000", IDOK);
    EXPECT_TRUE(driver.SetText(d, D::IDC_BLOCK_SIZE, "10"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(driver.SetText(d, D::IDC_BLOCK_SIZE, "2000"));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_FOLDER), folder.string());
    EXPECT_TRUE(driver.SelectCombo(d, D::IDC_SUB_FOLDERS, 0));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // The return value says that the request was handled; the button pressed is in request.result.
  EXPECT_EQ(Send(WM_PTAF_UPLOAD72PLUS_DIALOG, &request), 1);
  EXPECT_EQ(request.result, IDOK);
  EXPECT_EQ(request.programName, "PortalkAF V2");
  EXPECT_EQ(request.baudRate, Controller()->BaudRate());
  EXPECT_NE(summary.find(" at " + std::to_string(Controller()->BaudRate()) + " baud rate"), std::string::npos)
      << summary;
  EXPECT_EQ(Key(kSection, "folder_option"), "0");
  EXPECT_EQ(Key(kSection, "block_size"), "2000");
  EXPECT_EQ(Key(kSection, "default_upolad_folder"), folder.string() + "/") << "as the dialog gives it back";

  // Cancel keeps the file as it was.
  driver.OnDialog("Upload Data", [&](HWND d) {
    // 5000 is a size that OK would accept, so it is the Cancel that keeps 2000 in the file.
    EXPECT_TRUE(driver.SetText(d, PT95::CUpload72plusDialog::IDC_BLOCK_SIZE, "5000"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(Send(WM_PTAF_UPLOAD72PLUS_DIALOG, &request), 1);
  EXPECT_EQ(request.result, IDCANCEL);
  EXPECT_EQ(Key(kSection, "block_size"), "2000");
  // A message without a record is refused with 0, and no dialog is expected.
  EXPECT_EQ(Send(WM_PTAF_UPLOAD72PLUS_DIALOG, nullptr), 0);
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(UploadRequests, TheRecentUploadsKeepTheFourNewestAcrossARestart) {
  for (int n = 1; n <= 5; ++n) {
    // The string dies at the end of each round while its name is read back later, so the handler
    // has to keep a copy of the text.
    const std::string path = "/data/cast" + std::to_string(n) + ".hex";
    EXPECT_EQ(Controller()->SendMessage(WM_PTAF_RECENT_UPLOAD, 0, reinterpret_cast<LPARAM>(path.c_str())), 1);
  }
  EXPECT_EQ(Key(kRecentUploadsSection, "recent file 1"), "/data/cast5.hex");
  ASSERT_TRUE(Close(IDNO));
  EXPECT_TRUE(RecentUploads().empty()) << "the controller's clean-up empties the list";
  // The new start has to fill the list from the configuration file, as the one in memory is empty
  // by now.
  StartProgram();
  std::vector<std::string> shown;
  // Set before the menu is chosen, because the dialog is worked while ChooseMenu is still running.
  driver.OnDialog(CRecentFilesDlg::kCaption, [&](HWND d) {
    shown = TestDriver::Items(d, CRecentFilesDlg::IDC_LIST);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Tools|Recently uploaded files..."));
  // Newest first: of the five paths sent, cast1 is the oldest and has dropped out.
  EXPECT_EQ(shown, (std::vector<std::string>{"/data/cast5.hex", "/data/cast4.hex", "/data/cast3.hex",
                                             "/data/cast2.hex"}));
  ASSERT_TRUE(Close(IDNO));
}

}  // namespace
}  // namespace autofire_test
