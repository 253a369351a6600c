// The TWL 72plus's files uploaded through Portalk232: the file list asked,
// files checked in the tree, each copied block by block to its destination,
// the user's header put after an XML file's opening line; files the
// instrument names badly, a file that fails and a cut cable.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentFaults.h"
#include "terminals/autofire/upload72plus/Upload72plusDialog.h"
#include "terminals/portalkv2/portalk232/tests/UploadHarness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;
using tw::instruments::SInstrumentFile;
using D = PT95::CUpload72plusDialog;

constexpr char kOpening[] = "<TWLDataUploadFile>\r\n";

// An XML file of `size` bytes: the opening line, lines of text, the closing line.
std::string XmlFile(std::size_t size, char fill) {
  std::string body = kOpening;
  const std::string closing = "</TWLDataUploadFile>\r\n";
  while (body.size() + closing.size() < size) {
    body.push_back(static_cast<char>(fill + body.size() % 7));
    if (body.size() % 64 == 62) body += "\r\n";
  }
  body.resize(size - closing.size(), 'x');
  return body + closing;
}

class Upload72plus : public Upload {
 protected:
  void StartTwl72plus(std::vector<SInstrumentFile> files, std::vector<std::string> faults = {}) {
    auto options = Options();
    options.identity.deviceType = "TWL72plus";
    options.samples = 60;
    options.settings.files = std::move(files);
    out = tw::testing::SandboxDir() / "out";
    fs::create_directories(out);
    Write(TWTerminal::KEY_UPLOAD_FOLDER_72PLUS, out.c_str());
    Write(TWTerminal::KEY_SUB_FOLDER_OPTION_72PLUS, std::to_string(subFolders).c_str());
    Write(TWTerminal::KEY_BLOCK_SIZE_72PLUS, "100000");
    StartConnected(options);
    ASSERT_TRUE(Controller()->IsTWL72plus());
    for (const std::string& text : faults) {
      tw::instruments::SFault fault;
      ASSERT_TRUE(tw::instruments::ParseFault(text, &fault)) << text;
      instrument->AddFault(fault);
    }
  }
  // Upload... with `check` (the tree's items to check, after all were cleared) and Upload.
  bool Run(const std::vector<std::string>& check, std::function<void()> after = {}) {
    driver.OnDialog("Upload Data", [&, check](HWND d) {
      EXPECT_TRUE(driver.CheckTreeItem(d, D::IDC_TREE, "Files", false));
      for (const std::string& item : check) EXPECT_TRUE(driver.CheckTreeItem(d, D::IDC_TREE, item));
      EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
    });
    if (after) after();
    if (!driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload...")) return false;
    TestDriver::PumpPending();
    const bool ended = PumpUntil([&] { return !Controller()->IsUploadRunning(); }, 600);
    Keep(logPath);
    return ended;
  }
  std::vector<std::string> Commands(const char* prefix) {
    std::vector<std::string> found;
    for (const std::string& c : instrument->Instrument()->Commands())
      if (c.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
  }
  // Every file under the sandbox, but the program's own.
  static std::set<std::string> Tree() {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tw::testing::SandboxDir()))
      if (entry.is_regular_file() && entry.path().string().find("/env/") == std::string::npos)
        files.insert(fs::relative(entry.path(), tw::testing::SandboxDir()).string());
    return files;
  }

  fs::path out;
  int subFolders = 0;
};

TEST_F(Upload72plus, ThreeFilesAreCopiedBlockByBlockTheHeaderAfterEachXmlFilesOpeningLine) {
  headerChoice = 1;
  const SInstrumentFile first{"2024-03-05T140000_1.xml", XmlFile(250000, 'a')};
  const SInstrumentFile text{"2024-03-05T140000_log.txt", "cast 1 started\r\nthe end\r\n"};
  const SInstrumentFile second{"2024-03-06T093000_2.xml", XmlFile(3000, 'k')};
  StartTwl72plus({first, text, second});
  int prompts = 0;
  ASSERT_TRUE(Run({"2024-03-05T140000_1.xml*", "2024-03-05T140000_log.txt*", "2024-03-06T093000_2.xml*"}, [&] {
    // One header prompt an XML file, none for the text file; "]]>" in it is split.
    for (const char* typed : {"Station 7 ]]> deep", ""}) {
      driver.OnDialog("Header Information", [&, typed](HWND d) {
        ++prompts;
        EXPECT_TRUE(driver.SetText(d, CV2004::IDC_HEADER_NOTES, typed));
        EXPECT_TRUE(driver.Click(d, IDOK));
      });
    }
  }));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(Commands("UploadData="), (std::vector<std::string>{"UploadData=0,100000", "UploadData=100000,100000",
                                                               "UploadData=200000,50000", "UploadData=0,25",
                                                               "UploadData=0,3000"}));
  EXPECT_EQ(Commands("SetFile="), (std::vector<std::string>{"SetFile=0", "SetFile=1", "SetFile=2"}));
  const std::string header = "<![CDATA[\r\n** Station 7 ]]]]><![CDATA[> deep\r\n]]>\r\n";
  EXPECT_EQ(tw::testing::ReadFile(out / first.name), kOpening + header + first.bytes.substr(21));
  EXPECT_EQ(tw::testing::ReadFile(out / text.name), text.bytes);
  EXPECT_EQ(tw::testing::ReadFile(out / second.name), second.bytes) << "an empty header: copied unchanged";
  for (const auto& entry : fs::directory_iterator(out))
    EXPECT_FALSE(entry.path().string().ends_with(".partial")) << entry.path();
  EXPECT_EQ(driver.Dialogs().size(), 3u) << "the sheet and two prompts, and no offer of conversion";
}

TEST_F(Upload72plus, TheSubFoldersOfTheCastAndTheNameAppend) {
  subFolders = 2;
  const SInstrumentFile file{"2024-03-05T140000_1.xml", XmlFile(500, 'a')};
  StartTwl72plus({file});
  driver.OnDialog("Upload Data", [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, D::IDC_NAME_APPEND, "_b"));
    EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload..."));
  TestDriver::PumpPending();
  ASSERT_TRUE(PumpUntil([&] { return !Controller()->IsUploadRunning(); }));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_EQ(tw::testing::ReadFile(out / "2024-03-05" / "Cast at 140000" / "2024-03-05T140000_1_b.xml"), file.bytes);
  EXPECT_EQ(Key(TWTerminal::KEY_UPLOAD_FOLDER_72PLUS), out.string() + "/");
  EXPECT_EQ(Key(TWTerminal::KEY_SUB_FOLDER_OPTION_72PLUS), "2");
}

TEST_F(Upload72plus, AnXmlFileWithoutTheOpeningLineIsCopiedUnchanged) {
  headerChoice = 2;  // the prompts as the text, no dialog
  Write(0, "Ship:");
  const SInstrumentFile odd{"2024-03-05T140000_1.xml", "<?xml version='1.0'?>\r\n<TWLDataUploadFile>\r\n</TWLDataUploadFile>\r\n"};
  StartTwl72plus({odd});
  ASSERT_TRUE(Run({"2024-03-05T140000_1.xml*"}));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_EQ(tw::testing::ReadFile(out / odd.name), odd.bytes);
  EXPECT_NE(Log().find("copied unchanged, without the header"), std::string::npos) << Log();
}

TEST_F(Upload72plus, AFileThatFailsStaysPartialAndTheFilesBeforeItAreKept) {
  SInstrumentFile first{"2024-03-05T140000_1.xml", XmlFile(1500, 'a')};
  SInstrumentFile bad{"2024-03-05T150000_2.xml", XmlFile(2500, 'k')};
  bad.wrongCrcBlocks = 1;  // its first block
  SInstrumentFile third{"2024-03-05T160000_3.xml", XmlFile(1500, 'q')};
  StartTwl72plus({first, bad, third});
  Write(TWTerminal::KEY_BLOCK_SIZE_72PLUS, "1000");
  ASSERT_TRUE(Run({"Files"}));
  const std::string partial = (out / (bad.name + ".partial")).string();
  EXPECT_EQ(Status(), "Upload failed - " + bad.name + ": 0 of 2500 bytes, kept as '" + partial + "'.") << Log();
  EXPECT_EQ(tw::testing::ReadFile(out / first.name), first.bytes);
  EXPECT_FALSE(fs::exists(out / bad.name));
  EXPECT_TRUE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(out / third.name)) << "no file after the one that failed";
  EXPECT_NE(Log().find("CRC Error = 1"), std::string::npos);
  EXPECT_EQ(Commands("UploadData=").size(), 3u) << "no retry on this road";
}

// A block whose envelope is closed by a wrong end tag (one bit flipped) is no
// block: the file fails there, its receiver freed once.
TEST_F(Upload72plus, ABlockClosedByAWrongEndTagFailsTheFile) {
  const SInstrumentFile file{"2024-03-05T140000_1.xml", XmlFile(2500, 'a')};
  StartTwl72plus({file}, {"wrongendtag"});
  Write(TWTerminal::KEY_BLOCK_SIZE_72PLUS, "1000");
  ASSERT_TRUE(Run({"Files"}));
  const std::string partial = (out / (file.name + ".partial")).string();
  EXPECT_EQ(Status(), "Upload failed - " + file.name + ": 0 of 2500 bytes, kept as '" + partial + "'.") << Log();
  EXPECT_NE(Log().find("Closing tag name 'envelopd' - does not match opening tag name 'envelope'."), std::string::npos);
  EXPECT_NE(Log().find("Failed to parse the UploadData reply."), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(out / file.name));
  EXPECT_EQ(Commands("UploadData=").size(), 1u);
}

TEST_F(Upload72plus, SetFileAnsweredNoneThreeTimesFailsTheFile) {
  SInstrumentFile refused{"2024-03-05T140000_1.xml", XmlFile(500, 'a')};
  refused.setFileRefusals = 3;
  StartTwl72plus({refused});
  ASSERT_TRUE(Run({"Files"}));
  EXPECT_EQ(Commands("SetFile="), (std::vector<std::string>{"SetFile=0", "SetFile=0", "SetFile=0"}));
  EXPECT_NE(Log().find("ERROR uploading: SetFile failed - retry."), std::string::npos);
  EXPECT_NE(Log().find("SetFile failed"), std::string::npos);
  EXPECT_TRUE(Commands("UploadData=").empty());
  EXPECT_FALSE(fs::exists(out / refused.name));
}

// Names that would lead out of the destination folder: the list is refused,
// nothing is offered and nothing is written anywhere.
TEST_F(Upload72plus, NamesThatLeaveTheFolderAreRefusedAndNothingIsWritten) {
  for (const char* name : {"2024-03-05T140000/../../../x.xml", "../x.xml", "/tmp/2024-03-05T140000_1.xml",
                           "2024-03-05T140000_1\\..\\y.xml"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    StartTwl72plus({{"2024-03-05T140000_1.xml", XmlFile(300, 'a')}, {name, XmlFile(300, 'b')}});
    const std::set<std::string> before = Tree();
    ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload..."));
    TestDriver::PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return !Controller()->IsUploadRunning(); }));
    EXPECT_EQ(Status(), "Upload failed - see Diagnostics.");
    EXPECT_NE(Log().find("Bad file node in GetFiles reply. '" + std::string(name) + "'"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Failed to process the GetFiles reply."), std::string::npos);
    EXPECT_TRUE(driver.Dialogs().empty());
    std::set<std::string> after = Tree();
    after.erase("Portalk232.log");
    std::set<std::string> expected = before;
    expected.erase("Portalk232.log");
    EXPECT_EQ(after, expected);
    EXPECT_FALSE(fs::exists("/tmp/x.xml"));
  }
}

TEST_F(Upload72plus, ACutCableKeepsTheFinishedFilesAndOnePartialFile) {
  const SInstrumentFile first{"2024-03-05T140000_1.xml", XmlFile(2000, 'a')};
  const SInstrumentFile second{"2024-03-05T150000_2.xml", XmlFile(5000, 'k')};
  StartTwl72plus({first, second});
  // The cable pulled inside the second file's data: the replies so far (the
  // connect, GetFiles, the first file) come before it.
  const uint64_t produced = instrument->Line().Statistics().produced;
  tw::instruments::SFault hangup;
  ASSERT_TRUE(tw::instruments::ParseFault("hangup@" + std::to_string(produced + 2000 + 3000), &hangup));
  instrument->AddFault(hangup);
  Write(TWTerminal::KEY_BLOCK_SIZE_72PLUS, "1000");
  ASSERT_TRUE(Run({"Files"}));
  EXPECT_EQ(tw::testing::ReadFile(out / first.name), first.bytes) << Log();
  EXPECT_FALSE(fs::exists(out / second.name));
  EXPECT_TRUE(fs::exists(out / (second.name + ".partial")));
  EXPECT_EQ(Status().rfind("Upload failed - " + second.name + ": ", 0), 0u) << Status();
}

// An instrument that chatters inside a block of a file: the reply runs past
// what the block can bring and the upload gives up at once, with the
// reason, the file kept under its partial name. The garbage is 30000
// characters, far more than the upload waits for: the test's clock stands
// while the line is busy, so endless chatter would hold it.
TEST_F(Upload72plus, AChatteringLineEndsTheUploadAfterOneReplyOfGarbage) {
  const SInstrumentFile file{"2024-03-05T140000_1.xml", XmlFile(5000, 'a')};
  StartTwl72plus({file});
  // The replies so far (the connect, then GetFiles, SetFile and the first block) come before it.
  const uint64_t produced = instrument->Line().Statistics().produced;
  tw::instruments::SFault garbage;
  ASSERT_TRUE(tw::instruments::ParseFault("insert@" + std::to_string(produced + 2500) + ":30000", &garbage));
  instrument->AddFault(garbage);
  Write(TWTerminal::KEY_BLOCK_SIZE_72PLUS, "1000");
  ASSERT_TRUE(Run({"Files"}));
  const std::string partial = (out / (file.name + ".partial")).string();
  EXPECT_EQ(Status(), "Upload failed - " + file.name + ": 1000 of 5000 bytes, kept as '" + partial +
                          "'. The reply to UploadData=1000,1000 brought more than 5274 characters without its end: "
                          "the line brings garbage.")
      << Log();
  EXPECT_EQ(Commands("UploadData="), (std::vector<std::string>{"UploadData=0,1000", "UploadData=1000,1000"}));
  EXPECT_FALSE(fs::exists(out / file.name));
  EXPECT_EQ(tw::testing::ReadFile(partial), file.bytes.substr(0, 1000));
}

}  // namespace
}  // namespace p232test
