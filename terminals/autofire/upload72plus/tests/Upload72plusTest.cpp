// The TWL 72plus's file list and its Upload Data page as tables: which names
// are taken, the reply's parse, the estimate, the tree's check marks and
// folders, the destinations of the three sub-folder options with the name
// append, and the checks of Upload.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/XMLNode.h"
#include "terminals/autofire/upload72plus/Upload72plusDialog.h"
#include "terminals/autofire/upload72plus/Upload72plusFiles.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace PT95;
using tw::mfc::TestDriver;
namespace fs = std::filesystem;

// A FileData element with one casts element a group of (index, name, size).
struct SEntry {
  // All three are text, as attributes of the reply are; a size of "1000" becomes the number 1000
  // only in the parse.
  std::string index, name, size;
};
// Builds FileData, files, one group element for each inner list, and a file element for each
// entry. The tests pass the `get()` of the temporary result, so the tree is gone once that
// statement ends, and what they read from `FileList()` afterwards can't lean on it. Another
// `groupName` gives a reply whose groups the parse must refuse.
std::unique_ptr<TWTerminal::CXMLElement> Reply(const std::vector<std::vector<SEntry>>& casts,
                                               const char* groupName = "casts") {
  auto fileData = std::make_unique<TWTerminal::CXMLElement>(nullptr, "FileData");
  auto* files = new TWTerminal::CXMLElement(fileData.get(), "files");
  fileData->AddChild(files);
  for (const auto& group : casts) {
    auto* element = new TWTerminal::CXMLElement(files, groupName);
    files->AddChild(element);
    for (const SEntry& e : group) {
      auto* file = new TWTerminal::CXMLElement(element, "file");
      file->AddAttribute(new TWTerminal::CXMLAttribute("index", e.index.c_str(), '\''));
      file->AddAttribute(new TWTerminal::CXMLAttribute("name", e.name.c_str(), '\''));
      file->AddAttribute(new TWTerminal::CXMLAttribute("size", e.size.c_str(), '\''));
      element->AddChild(file);
    }
  }
  return fileData;
}

// The file list and the diagnostics log are program-wide, so each test starts them in `SetUp` and
// puts them away in `TearDown`; otherwise the records of one test would show up in the next.
class Upload72plus : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "upload72.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    // A box or dialog that no test step announced becomes a test failure that names it.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }
  void TearDown() override {
    ClearFileList();
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
  }
  // Reads the whole log of the test so far, so a search also finds the messages of earlier steps.
  // That is why the searches below carry the file name or the element name of their own step.
  std::string Log() { return tw::testing::ReadFile(logPath); }
  // The page in a sheet of its own, worked by `script`; the sheet's result.
  INT_PTR ShowPage(SUpload72plusDialogData& data, const std::function<void(HWND sheet, CUpload72plusDialog&)>& script) {
    CPropertySheet sheet("Upload Data");
    CUpload72plusDialog page(&data, &sheet);
    sheet.AddPage(&page);
    // The handler is set before `DoModal`, which does not return until the sheet is closed. A
    // script that leaves the sheet open has it ended here with IDCANCEL; without this the test
    // would hang.
    driver.OnDialog("Upload Data", [&](HWND d) {
      script(d, page);
      if (IsWindow(d)) EndDialog(d, IDCANCEL);
    });
    return sheet.DoModal();
  }

  TestDriver driver;
  std::string logPath;
};

// The refused rows mostly break one rule each. "2012-10-20T102030/../../x.xml" has the date, the
// T, the time, the kind and the length, so only the plain-name rule can turn it down.
TEST_F(Upload72plus, WhichNamesAreTaken) {
  struct SRow {
    const char* name;
    bool valid;
  } rows[] = {
      {"2012-10-20T102030_1.xml", true},
      {"2012-10-20T102030_.XML", true},       // 22 characters
      {"2012-10-20T102030.xml", false},       // 21
      {"2012-10-20T102030_1.TXT", true},
      {"2012-10-20T102030_1.hex", false},     // no kind
      {"2012-10-20X102030_1.xml", false},     // no T
      {"2012/10-20T102030_1.xml", false},     // a wrong date
      {"2012-1a-20T102030_1.xml", false},
      {"2012-10-20T10203x_1.xml", false},     // a wrong time
      {"2012-10-20T102030/../../x.xml", false},
      {"2012-10-20T102030_\\..\\x.xml", false},
      {"2012-10-20T102030..x.xml", false},
      {"2012-10-20T102030_C:x.xml", false},
  };
  for (const SRow& row : rows) EXPECT_EQ(SFileData(row.name, 10, 0).IsValid(), row.valid) << row.name;
  // The constructor alone fills kind, date and time; `IsValid` is not called first. The T, the
  // 11th character, belongs to neither the date nor the time.
  const SFileData file("2012-10-20T102030_1.xml", 5, 3);
  EXPECT_EQ(file.kind, kFileXml);
  EXPECT_EQ(file.date, "2012-10-20");
  EXPECT_EQ(file.time, "102030");
  EXPECT_EQ(file.index, 3);
  EXPECT_EQ(SFileData("2012-10-20T102030_1.txt", 5, 3).kind, kFileText);
  // `IsPlainFileName` by itself: these names have no date, so `IsValid` would refuse them anyway
  // and prove nothing about the characters. In "\x01.xml" and "\x7F.xml" the dot ends the hex
  // escape, as it is no hex digit.
  for (const char* bad : {"../x.xml", "/etc/x.xml", "a\\b.xml", "C:x.xml", "x..xml", "x?.xml", "x\x01.xml", "x|y.xml",
                          "x<y>.xml", "x\x7F.xml"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

// Several parses in a row on the same list, so each step also shows what the parse does with the
// records that an earlier one left.
TEST_F(Upload72plus, TheRepliesParse) {
  EXPECT_TRUE(ParseGetFilesReply(Reply({{{"0", "2012-10-20T102030_1.xml", "1000"}, {"1", "2012-10-20T102030_2.txt", "20"}},
                                        {{"2", "2012-10-21T090000_1.xml", "300"}}})
                                     .get()));
  // An ASSERT, as the lines below index the list and would read past its end if it were shorter.
  // The two casts groups, of two files and one, become one flat list of three.
  ASSERT_EQ(FileList().size(), 3u);
  EXPECT_EQ(FileList()[2]->name, "2012-10-21T090000_1.xml");
  EXPECT_EQ(FileList()[2]->index, 2);
  EXPECT_EQ(FileList()[0]->size, 1000);
  // A name too short, a name that leaves the folder, an element that is no casts.
  EXPECT_FALSE(ParseGetFilesReply(Reply({{{"0", "2012-10-20T102030.xml", "1"}}}).get()));
  EXPECT_NE(Log().find("Bad file node in GetFiles reply. '2012-10-20T102030.xml'"), std::string::npos) << Log();
  EXPECT_FALSE(ParseGetFilesReply(Reply({{{"0", "2012-10-20T102030_1.xml", "1"}, {"1", "2012-10-20T102030/../../x.xml", "1"}}}).get()));
  // One record, not four: the three of the first parse were dropped, the good first entry was
  // added, and the bad second one ended the parse.
  EXPECT_EQ(FileList().size(), 1u) << "the records before the bad one stay";
  EXPECT_NE(Log().find("Bad file node in GetFiles reply. '2012-10-20T102030/../../x.xml'"), std::string::npos);
  EXPECT_FALSE(ParseGetFilesReply(Reply({{{"0", "2012-10-20T102030_1.xml", "1"}}}, "cast").get()));
  EXPECT_NE(Log().find("Parsing GetFiles reply: Expected 'casts', found 'cast'."), std::string::npos);
  // The wrong group name stops the parse before any record is added, but the record of the parse
  // before is already gone.
  EXPECT_TRUE(FileList().empty());
  // A root with no files element below it; the next call passes no root at all. Both must give
  // false without a crash.
  auto noFiles = std::make_unique<TWTerminal::CXMLElement>(nullptr, "FileData");
  EXPECT_FALSE(ParseGetFilesReply(noFiles.get()));
  EXPECT_NE(Log().find("Encountered bad pointer while parsing out the GetFiles reply - 'files'."), std::string::npos);
  EXPECT_FALSE(ParseGetFilesReply(nullptr));
  // One casts element with nothing in it: well formed, yet false, because the result tells whether
  // the list holds a file.
  EXPECT_FALSE(ParseGetFilesReply(Reply({{}}).get())) << "no file at all";
}

// The estimate is more than bytes times `SecondsPerByte`: 1000 bytes at 600 baud take 17.6 seconds
// by that figure, and the expected text says 20.6.
TEST_F(Upload72plus, TheEstimate) {
  struct SRow {
    int files;
    long long bytes;
    int block, baud;
    const char* time;
  } rows[] = {
      {2, 1000000, 100000, 9600, "18.3 minutes."},
      {1, 50000, 1000, 115200, "7.5 seconds."},
      {1, 50000, 500, 115200, "7.5 seconds."},  // under 1000 counts as 1000
      {1, 1000, 100000, 600, "20.6 seconds."},
  };
  // The 3 is the total number of files, the same in each row; only the count of selected files
  // varies.
  for (const SRow& r : rows)
    EXPECT_EQ(UploadSummary(r.files, 3, r.bytes, r.block, r.baud),
              std::to_string(r.files) + " of 3 files selected. " + std::to_string(r.bytes) +
                  " bytes. Estimated upload time at " + std::to_string(r.baud) + " baud rate is " + r.time);
  // EXPECT_DOUBLE_EQ allows just a few units in the last place, so these pin the formula itself,
  // where the summary's one decimal would hide a small change. 100000 is not a usual serial rate,
  // so a rate in between must give a figure too.
  EXPECT_DOUBLE_EQ(SecondsPerByte(600), 0.017573333333333333);
  EXPECT_DOUBLE_EQ(SecondsPerByte(115200), 0.00012271476547250535);
  EXPECT_DOUBLE_EQ(SecondsPerByte(100000), 0.00020372322381087936);
}

// The append goes between the name and its extension: "_1.xml" with "_b" becomes "_1_b.xml".
// Option 0 writes to the folder itself, 1 adds the date, 2 adds the date and "Cast at" with the
// time. The folder is given without a slash at its end, and one is put in.
TEST_F(Upload72plus, TheDestinationOfEachSubFolderOptionWithTheNameAppend) {
  const SFileData file("2012-10-20T102030_1.xml", 5, 0);
  SUpload72plusDialogData data;
  data.folder = "/data";
  data.nameAppend = "_b";
  const char* expected[] = {"/data/2012-10-20T102030_1_b.xml", "/data/2012-10-20/2012-10-20T102030_1_b.xml",
                            "/data/2012-10-20/Cast at 102030/2012-10-20T102030_1_b.xml"};
  for (int option = 0; option < 3; ++option) {
    data.folderOption = option;
    EXPECT_EQ(DestinationPath(file, data), expected[option]);
  }
}

// The page over three files of two dates: the newest offered, the tree's
// folders, a folder's box over its files, the summary, the checks of Upload.
TEST_F(Upload72plus, ThePageTreeSummaryAndChecks) {
  ASSERT_TRUE(ParseGetFilesReply(Reply({{{"0", "2012-10-20T102030_1.xml", "600000"}, {"1", "2012-10-20T102030_2.txt", "400000"}},
                                        {{"2", "2012-10-21T090000_1.xml", "300"}}})
                                     .get()));
  const fs::path out = tw::testing::SandboxDir() / "out";
  fs::create_directories(out);
  SUpload72plusDialogData data;
  data.baudRate = 9600;
  // Option 2 gives the deepest tree, with date and time folders, which the first half of the
  // script needs; the script later goes to option 0.
  data.folderOption = 2;
  data.programName = "Portalk232";
  const INT_PTR result = ShowPage(data, [&](HWND d, CUpload72plusDialog& page) {
    using D = CUpload72plusDialog;
    // The newest file checked, and its folders with it.
    EXPECT_EQ(TestDriver::CheckedTreeItems(d, D::IDC_TREE),
              (std::vector<std::string>{"2012-10-21", "Cast at 090000", "2012-10-21T090000_1.xml [300 bytes]"}));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_SUMMARY),
              "1 of 3 files selected. 300 bytes. Estimated upload time at 9600 baud rate is 0.9 seconds.");
    EXPECT_EQ(TestDriver::Text(d, D::IDC_BLOCK_SIZE), "100000");
    // "Files" checked checks every file; one file cleared clears its folders and "Files".
    EXPECT_TRUE(driver.CheckTreeItem(d, D::IDC_TREE, "Files"));
    // Files alone are counted, not the checked folder items above them.
    EXPECT_EQ(page.FilesChecked(), 3);
    // The item's label goes on after the name with its size in brackets, hence the star.
    EXPECT_TRUE(driver.CheckTreeItem(d, D::IDC_TREE, "2012-10-21T090000_1.xml*", false));
    EXPECT_EQ(TestDriver::CheckedTreeItems(d, D::IDC_TREE),
              (std::vector<std::string>{"2012-10-20", "Cast at 102030", "2012-10-20T102030_1.xml [600000 bytes]",
                                        "2012-10-20T102030_2.txt [400000 bytes]"}));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_SUMMARY),
              "2 of 3 files selected. 1000000 bytes. Estimated upload time at 9600 baud rate is 18.3 minutes.");
    // The sub-folder option 0 keeps the same files checked.
    EXPECT_TRUE(driver.SelectCombo(d, D::IDC_SUB_FOLDERS, 0));
    EXPECT_EQ(TestDriver::CheckedTreeItems(d, D::IDC_TREE),
              (std::vector<std::string>{"2012-10-20T102030_1.xml [600000 bytes]", "2012-10-20T102030_2.txt [400000 bytes]"}));
    // Upload's checks: no folder, a block too small, one file to overwrite (refused, then taken).
    driver.AnswerBox("Portalk232", "Please select a valid folder and try again.", IDOK);
    EXPECT_EQ(page.Validate(), 0);
    // A folder typed, as one chosen, is taken.
    EXPECT_TRUE(driver.SetText(d, D::IDC_FOLDER, out.string()));
    EXPECT_TRUE(driver.SetText(d, D::IDC_BLOCK_SIZE, "999"));
    // The estimate counts 999 as 1000, though `Validate` refuses it. The 600000 and 400000 bytes
    // then take 1000 blocks in place of 10, which adds 2.8 minutes.
    EXPECT_EQ(TestDriver::Text(d, D::IDC_SUMMARY),
              "2 of 3 files selected. 1000000 bytes. Estimated upload time at 9600 baud rate is 21.1 minutes.");
    driver.AnswerBox("Portalk232", "Block size must be at leat 1000", IDOK);
    EXPECT_EQ(page.Validate(), 0);
    EXPECT_TRUE(driver.SetText(d, D::IDC_BLOCK_SIZE, "1000"));
    EXPECT_TRUE(driver.SetText(d, D::IDC_NAME_APPEND, "_b"));
    // The file on disk bears the append, because the check looks for the destination and not for
    // the instrument's own name.
    tw::testing::WriteFile(out / "2012-10-20T102030_1_b.xml", "old");
    driver.AnswerBox("Portalk232 Upload", "Overwrite " + (out / "2012-10-20T102030_1_b.xml").string() + "?", IDCANCEL);
    EXPECT_EQ(page.Validate(), 0);
    // Two to overwrite: the list of them.
    tw::testing::WriteFile(out / "2012-10-20T102030_2_b.txt", "old");
    // The list of files to overwrite has the same title as the sheet, so this handler is set only
    // now, when the sheet's own has already been called.
    driver.OnDialog("Upload Data", [&](HWND list) { EXPECT_TRUE(driver.Click(list, IDOK)); });
    EXPECT_EQ(page.Validate(), 1);
  });
  // The sheet was ended by `ShowPage` with IDCANCEL, yet the choices made in it are in `data` and
  // in the file list. The folder was typed without a slash at its end and is kept with one.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(data.folder, out.string() + "/");
  EXPECT_EQ(data.nameAppend, "_b");
  EXPECT_EQ(data.blockSize, 1000);
  EXPECT_EQ(data.folderOption, 0);
  EXPECT_EQ(FileList()[0]->destinationPath, (out / "2012-10-20T102030_1_b.xml").string());
  EXPECT_EQ(FileList()[0]->fileExists, 1);
  EXPECT_EQ(FileList()[0]->folderExists, 1);
  EXPECT_EQ(FileList()[1]->destinationPath, (out / "2012-10-20T102030_2_b.txt").string());
  // The third file was cleared in the tree and remains in the list, unselected.
  EXPECT_EQ(FileList()[2]->checked, 0);
  // No file checked.
  ShowPage(data, [&](HWND d, CUpload72plusDialog& page) {
    EXPECT_TRUE(driver.CheckTreeItem(d, CUpload72plusDialog::IDC_TREE, "Files", false));
    driver.AnswerBox("Portalk232", "Please select one or more files for upload, by checking the boxes in the tree.", IDOK);
    EXPECT_EQ(page.Validate(), 0);
  });
}

}  // namespace
