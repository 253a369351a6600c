// The TWL 72plus file upload through the controller against the simulated
// TWL 72plus behind the auto-fire module: the files chosen in the upload
// dialog copied byte for byte, block by block, each block checked by its CRC
// before it is written; the user's header after the file's own root start
// tag; a bad block ending the upload with nothing of it written; names from
// the instrument that try to leave the folder; the overwrite question.
#include <filesystem>

#include "platform/instruments/Rs232Instrument.h"
#include "terminals/autofire/Upload72plus.h"
#include "terminals/autofire/upload72plus/Upload72plusCopy.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

namespace fs = std::filesystem;
using tw::instruments::SInstrumentFile;
using tw::mfc::TestDriver;
using D = PT95::CUpload72plusDialog;

// An XML file as a newer firmware writes it: a declaration, LF line ends,
// and data holding "]" and "]]" (never "]]>").
std::string XmlFile() {
  std::string text = "<?xml version=\"1.0\"?>\n<TWLDataUploadFile>\n<InstrumentRawData>\n";
  for (int i = 0; text.size() < 2300; ++i) text += "<s n='" + std::to_string(i) + "'>0A]1B]]2C" + char('a' + i % 26) + "</s>\n";
  return text + "</InstrumentRawData>\n</TWLDataUploadFile>\n";
}

std::string TextFile() {
  std::string text;
  for (int i = 0; text.size() < 1200; ++i) text += "line " + std::to_string(i) + " \t\x01\xFF\r\n";
  return text;
}

class Twl72plusUpload : public ControllerTest {
 protected:
  void Start(std::vector<SInstrumentFile> files, int headerOption = 2) {
    setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
    ctdFiles = std::move(files);
    StartStack("AFM", "TWL72plus");
    StartController(kAFM72plus, [headerOption](CSettings& s) {
      s.m_HeaderOptionCTD = headerOption;
      s.m_HeaderForm.m_prompts[0] = "Station ]]> 7";
    });
    RunUntil([&] { return controller->IsConnected(); });
    out = tw::testing::SandboxDir() / "out";
    fs::create_directories(out);
  }
  // The dialog: every file checked, the folder, 1000 bytes a block, Upload.
  void ChooseAll(int folderOption = 2) {
    driver.OnDialog("Upload Data", [this, folderOption](HWND d) {
      EXPECT_TRUE(driver.CheckTreeItem(d, D::IDC_TREE, "Files"));
      EXPECT_TRUE(driver.SelectCombo(d, D::IDC_SUB_FOLDERS, folderOption));
      SetDlgItemText(GetParent(TestDriver::Control(d, D::IDC_FOLDER)), D::IDC_FOLDER, out.string().c_str());
      EXPECT_TRUE(driver.SetText(d, D::IDC_BLOCK_SIZE, "1000"));
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
  }
  // The Upload command until the end is told: the end box's text.
  std::string Upload() {
    std::atomic<bool> ended{false};
    std::string endText;
    driver.AnswerBox("PortalkAF2", "Upload *", [&](const std::string&, const std::string& text, UINT) {
      endText = text;
      ended = true;
      return IDOK;
    });
    controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
    RunUntil([&] { return ended.load(); });
    RunUntil([&] { return !controller->IsBusy(); });
    return endText;
  }
  // The CTD's commands from GetFiles on.
  std::vector<std::string> UploadCommands() {
    std::vector<std::string> all = instrument->Instrument()->Commands(), seen;
    bool from = false;
    for (const std::string& c : all) {
      from = from || c == "GetFiles";
      if (from && !c.empty()) seen.push_back(c);  // not the wake-ups
    }
    return seen;
  }
  // A fresh controller and stack for the next case of a table.
  void Restart() {
    TearDown();
    stopKeeper = false;
    controller.reset();
    instrument.reset();
    SetUp();
  }
  fs::path out;
};

TEST_F(Twl72plusUpload, TheChosenFilesAreCopiedByteForByteWithTheHeaderAfterTheRootTag) {
  Start({{"2024-03-05T140000_1.xml", XmlFile()},
         {"2024-03-05T140000_log.txt", TextFile()},
         {"2024-03-06T093000_e.txt", ""}},
        1);
  ChooseAll();
  EXPECT_EQ(Upload(), "Upload complete.");
  const fs::path xml = out / "2024-03-05" / "Cast at 140000" / "2024-03-05T140000_1.xml";
  const fs::path text = out / "2024-03-05" / "Cast at 140000" / "2024-03-05T140000_log.txt";
  const fs::path empty = out / "2024-03-06" / "Cast at 093000" / "2024-03-06T093000_e.txt";
  ASSERT_TRUE(fs::exists(xml));
  // The header goes right after the root start tag in the file's own line
  // ends, its "]]>" split over two CDATA sections.
  const std::string source = XmlFile();
  const std::size_t root = source.find("<TWLDataUploadFile>\n") + 20;
  EXPECT_EQ(tw::testing::ReadFile(xml), source.substr(0, root) +
                                            "<![CDATA[\n** Station ]]]]><![CDATA[> 7\r\n]]>\n" + source.substr(root));
  EXPECT_EQ(tw::testing::ReadFile(text), TextFile()) << "a text file as it is";
  ASSERT_TRUE(fs::exists(empty));
  EXPECT_EQ(fs::file_size(empty), 0u);
  for (const fs::path& p : {xml, text, empty}) EXPECT_FALSE(fs::exists(p.string() + ".partial"));
  EXPECT_EQ(UploadCommands(),
            (std::vector<std::string>{"GetFiles", "SetFile=0", "UploadData=0,1000", "UploadData=1000,1000",
                                      "UploadData=2000," + std::to_string(source.size() - 2000), "SetFile=1",
                                      "UploadData=0,1000", "UploadData=1000," + std::to_string(TextFile().size() - 1000),
                                      "SetFile=2"}));
  EXPECT_NE(Log().find("CRC Error = 0"), std::string::npos);
  EXPECT_EQ(Log().find("CRC Error = 1"), std::string::npos);
  // The sampler told before the CTD's dialogue and after it.
  const std::vector<std::string> requests = Requests();
  const auto first = [&](const std::string& part) {
    return std::find_if(requests.begin(), requests.end(),
                        [&](const std::string& r) { return r.find(part) != std::string::npos; }) -
           requests.begin();
  };
  const long count = static_cast<long>(requests.size());
  EXPECT_LT(first("AFM took \"ue\\r\\n\""), first("\"GetFiles\\r\\n\""));
  EXPECT_LT(first("\"SetFile=2\\r\\n\""), first("AFM took \"ud\\r\\n\""));
  EXPECT_LT(first("AFM took \"ud\\r\\n\""), count);
}

TEST_F(Twl72plusUpload, ABadBlockIsNeverWrittenAndEndsTheUpload) {
  const struct {
    const char* name;
    bool wrongCrc;
    const char* logLine;
  } faults[] = {{"a wrong CRC", true, "CRC Error = 1"}, {"a block short of its count", false, "UploadData=0,1000 failed."}};
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    SInstrumentFile file{"2024-03-05T140000_log.txt", TextFile()};
    (fault.wrongCrc ? file.wrongCrcBlocks : file.shortBlocks) = 1;
    Start({file});
    ChooseAll(0);
    EXPECT_EQ(Upload(), "Upload failed - see error log.");
    const fs::path target = out / "2024-03-05T140000_log.txt";
    EXPECT_FALSE(fs::exists(target));
    ASSERT_TRUE(fs::exists(target.string() + ".partial"));
    EXPECT_EQ(fs::file_size(target.string() + ".partial"), 0u) << "nothing of the bad block";
    EXPECT_NE(Log().find(fault.logLine), std::string::npos) << Log();
    const std::vector<std::string> commands = UploadCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "UploadData=0,1000"), 1) << "no block is asked again";
    Restart();
  }
}

TEST_F(Twl72plusUpload, NamesThatTryToLeaveTheFolderAreRefusedAndNothingIsMadeOutsideIt) {
  const fs::path sandbox = tw::testing::SandboxDir();
  for (const char* name : {"2024-03-05T140000/../../x.xml", "2024-03-05T140000\\..\\x.xml", "2024-03-05T140000_a\x01.xml"}) {
    SCOPED_TRACE(name);
    Start({{name, "<TWLDataUploadFile>\r\n</TWLDataUploadFile>\r\n"}});
    EXPECT_EQ(Upload(), "Upload failed - see error log.");
    EXPECT_NE(Log().find("Failed to process the GetFiles reply."), std::string::npos);
    EXPECT_FALSE(fs::exists(sandbox.parent_path() / "x.xml"));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox))
      EXPECT_EQ(entry.path().filename().string().find("x.xml"), std::string::npos) << entry.path();
    Restart();
  }
  // The folders of a destination are made only below the chosen folder.
  const std::string folder = (sandbox / "chosen").string();
  fs::create_directories(folder);
  EXPECT_EQ(PT95::CreateFolders(folder + "/2024-03-05/Cast at 140000/a.xml", folder), 1);
  EXPECT_TRUE(fs::is_directory(folder + "/2024-03-05/Cast at 140000"));
  for (const std::string& outside : {(sandbox / "other" / "a.xml").string(), folder + "/../other/a.xml",
                                     folder + "x/a.xml"}) {
    EXPECT_EQ(PT95::CreateFolders(outside, folder), 0) << outside;
  }
  EXPECT_FALSE(fs::exists(sandbox / "other"));
  EXPECT_FALSE(fs::exists(folder + "x"));
}

TEST_F(Twl72plusUpload, TheOverwriteQuestionAnsweredBothWays) {
  Start({{"2024-03-05T140000_log.txt", TextFile()}});
  const fs::path target = out / "2024-03-05T140000_log.txt";
  tw::testing::WriteFile(target, "old");
  // The boxes are answered in the order they come.
  const std::string question = "Overwrite " + target.string() + "?";
  // Refused: the dialog stays, and closed it leaves the file as it was.
  driver.AnswerBox("PortalkAF V2 Upload", question, IDCANCEL);
  driver.OnDialog("Upload Data", [this](HWND d) {
    SetDlgItemText(GetParent(TestDriver::Control(d, D::IDC_FOLDER)), D::IDC_FOLDER, out.string().c_str());
    EXPECT_TRUE(driver.SelectCombo(d, D::IDC_SUB_FOLDERS, 0));
    EXPECT_TRUE(driver.SetText(d, D::IDC_BLOCK_SIZE, "1000"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(Upload(), "Upload cancelled.");
  EXPECT_EQ(tw::testing::ReadFile(target), "old");
  EXPECT_EQ(UploadCommands(), std::vector<std::string>{"GetFiles"});
  // Taken: the file replaced.
  driver.AnswerBox("PortalkAF V2 Upload", question, IDOK);
  driver.OnDialog("Upload Data", [this](HWND d) {
    SetDlgItemText(GetParent(TestDriver::Control(d, D::IDC_FOLDER)), D::IDC_FOLDER, out.string().c_str());
    EXPECT_TRUE(driver.SelectCombo(d, D::IDC_SUB_FOLDERS, 0));
    EXPECT_TRUE(driver.SetText(d, D::IDC_BLOCK_SIZE, "1000"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(Upload(), "Upload complete.");
  EXPECT_EQ(tw::testing::ReadFile(target), TextFile());
}

TEST(Twl72plusHeaderInsert, TheHeaderGoesAfterTheRealRootStartTag) {
  const struct {
    std::string head;
    std::size_t offset;  // npos: no insert
    const char* lineEnd;
  } cases[] = {
      {"<TWLDataUploadFile>\r\n<a/>", 21, "\r\n"},
      {"<?xml version=\"1.0\"?>\n<TWLDataUploadFile>\n<a/>", 42, "\n"},
      {"\xEF\xBB\xBF<?xml version='1.0'?>\r\n<!-- by <x> -->\r\n<!DOCTYPE r>\r\n<r a='>'>x", 66, ""},
      {"<r/>\r\n", std::string::npos, ""},
      {"data first <r>", std::string::npos, ""},
      {"<!-- not closed <r>", std::string::npos, ""},
      {"<r a='unclosed>", std::string::npos, ""},
  };
  for (const auto& c : cases) {
    std::string lineEnd = "unset";
    EXPECT_EQ(PT95::HeaderInsertOffset(c.head, &lineEnd), c.offset) << c.head;
    if (c.offset != std::string::npos) {
      EXPECT_EQ(lineEnd, c.lineEnd) << c.head;
    }
  }
  EXPECT_EQ(PT95::HeaderInsertText("h", "\r\n"), "<![CDATA[\r\nh]]>\r\n");
  EXPECT_EQ(PT95::HeaderInsertText("h", ""), "\r\n<![CDATA[\r\nh]]>\r\n") << "a tag with no line end after it";
}

}  // namespace
}  // namespace autofire_test
