// Memory uploads from the simulated TWL 69plus family over a pseudo-terminal
// into files: the header lines, every scan of the range in order and once,
// the blocks through XOFF and XON, the names of per-cast files and of preset
// names, a refused range, and every way an upload can be interrupted.
#include "classic/portalk/common/InputBox.h"
#include "classic/portalk/tests/FileExistsWindow.h"
#include "classic/portalk/tests/UploadFixture.h"
#include "tools/utilities/testsupport/WriteLimit.h"

using namespace portalk;
using portalktest::DataOf;
using portalktest::UploadTest;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

DWORD OwnPriority() { return GetPriorityClass(GetCurrentProcess()); }

}  // namespace

// The program runs at high priority from the first block command to the end.
TEST_F(UploadTest, ATwl69plusUploadsScansOneTo600IntoAHexFile) {
  ConnectFor("TWL69plus");
  std::vector<DWORD> during;
  OnEachBlock([&during](std::size_t) { during.push_back(OwnPriority()); });
  EXPECT_EQ(OwnPriority(), NORMAL_PRIORITY_CLASS);
  const std::string path = UploadRange(1, 600);
  EXPECT_EQ(during, (std::vector<DWORD>{HIGH_PRIORITY_CLASS, HIGH_PRIORITY_CLASS}));
  EXPECT_EQ(OwnPriority(), NORMAL_PRIORITY_CLASS);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string file = ReadFile(path);
  EXPECT_EQ(DataOf(file), Scans(1, 600));
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"1,341", "342,600"}));
  ExpectHeaderAsGolden(file, path, "twl69plus_upload_header.txt");
  ExpectConvertsToTheWater(path, 600);
  EXPECT_FALSE(frame->State().Uploading);
  EXPECT_TRUE(frame->ToolbarEnabled());
}

// The TWL 89 sends three lines before each block after the first again (the
// end of the block before); its class skips them.
TEST_F(UploadTest, ATwl89UploadsScansOneTo600WithTheRepeatedLinesSkipped) {
  ConnectFor("TWL89");
  const std::string path = UploadRange(1, 600);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string file = ReadFile(path);
  EXPECT_EQ(DataOf(file), Scans(1, 600));
  EXPECT_GE(Ctd().Blocks().size(), 2u);
  ExpectHeaderAsGolden(file, path, "twl89_upload_header.txt");
  ExpectConvertsToTheWater(path, 600);
  EXPECT_FALSE(frame->State().Uploading);
}

TEST_F(UploadTest, ATwl66plusUploadsScansOneTo600) {
  options.cast.interval = 0.25;
  ConnectFor("TWL66plus");
  const std::string path = UploadRange(1, 600);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string file = ReadFile(path);
  EXPECT_EQ(DataOf(file), Scans(1, 600));
  ExpectHeaderAsGolden(file, path, "twl66plus_upload_header.txt");
  ExpectConvertsToTheWater(path, 600);
  EXPECT_FALSE(frame->State().Uploading);
}

// ---- the engine, as tables

namespace {

const std::string kTransferErrors =
    "Data transfer errors have been detected.\r\nFile may contain scans with invalid data.\r\nSee help file for "
    "suggestions.";

// The line's faults inside the first block: `tries` of its receptions each
// get one byte too many (a line of the wrong length, far past the tenth).
struct SGarbled {
  int tries;
  std::vector<std::string> blocks;
  std::string box;
};

}  // namespace

class UploadGarbledTest : public UploadTest, public ::testing::WithParamInterface<SGarbled> {};

TEST_P(UploadGarbledTest, AGarbledLineIsAskedAgainTwiceAndThenWrittenWithTheWarning) {
  const SGarbled& c = GetParam();
  ConnectFor("TWL69plus");
  OnEachBlock([this, &c](std::size_t n) {
    if (static_cast<int>(n) <= c.tries) FaultAfter(tw::instruments::EFault::kInsertBytes, 3000);
  });
  driver.AnswerBox("", c.box, IDOK);
  const std::string path = UploadRange(1, 600);
  EXPECT_EQ(Ctd().Blocks(), c.blocks);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
  const std::string data = DataOf(ReadFile(path));
  const std::string scans = Scans(1, 600);
  if (c.tries < 3) {
    EXPECT_EQ(data, scans);
  } else {
    // As received: one byte more in one line, every scan there once.
    ASSERT_EQ(data.size(), scans.size() + 1);
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), std::count(scans.begin(), scans.end(), '\n'));
    EXPECT_EQ(data.substr(data.size() - 5000), scans.substr(scans.size() - 5000));
  }
  EXPECT_EQ(Engine().Errors(), c.tries);
  EXPECT_FALSE(frame->State().Uploading);
}

INSTANTIATE_TEST_SUITE_P(
    Tries, UploadGarbledTest,
    ::testing::Values(
        SGarbled{1, {"1,341", "1,341", "342,600"}, kTransferErrors},
        SGarbled{2, {"1,341", "1,341", "1,341", "342,600"}, kTransferErrors},
        SGarbled{3, {"1,341", "1,341", "1,341", "342,600"},
                 kTransferErrors + "\r\n1 block(s) failed their check three times and were written as received."}),
    [](const ::testing::TestParamInfo<SGarbled>& info) { return "Garbled" + std::to_string(info.param.tries); });

TEST_F(UploadTest, ABlockOf72000BytesGoesThroughXoffAndXonWithNoScanLostOrDoubled) {
  options.cast.interval = 0.05;
  // A firmware that says a sample has no characters: the class plans blocks
  // of 16384 / 4 = 4096 scans, one block for the whole range.
  beforeConnect = [this] { Ctd().ReportSampleCharacters(0); };
  ConnectFor("TWL69plus");
  ASSERT_GE(Ctd().Scans(), 3000u);
  const std::string path = UploadRange(1, 3000);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), std::vector<std::string>{"1,3000"});
  EXPECT_GE(Ctd().Halts(), 1u);
  const std::string scans = Scans(1, 3000);
  EXPECT_GT(scans.size(), 70000u);
  EXPECT_EQ(DataOf(ReadFile(path)), scans);
}

TEST_F(UploadTest, ACastRangeGoesToOneFileACastNamedByTheChosenBaseAndTheCastNumber) {
  options.profiles = 5;
  ConnectFor("TWL69plus", "", {}, "OptByScanRangeValue=False\r\nOptByCastRangeValue=True\r\n");
  UploadRange(2, 4, "run.hex");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::vector<std::string> expected = {(SandboxDir() / "run002.hex").string(), (SandboxDir() / "run003.hex").string(),
                                             (SandboxDir() / "run004.hex").string()};
  EXPECT_EQ(Engine().Files(), expected);
  EXPECT_FALSE(std::filesystem::exists(SandboxDir() / "run.hex"));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string file = ReadFile(expected[i]);
    // Its header line "* cast   N ... samples A to B, ...".
    const std::string cast = "* cast   " + std::to_string(i + 2) + " ";
    const std::size_t at = file.find(cast);
    ASSERT_NE(at, std::string::npos) << file;
    int first = 0, last = 0;
    ASSERT_EQ(std::sscanf(file.c_str() + file.find("samples ", at), "samples %d to %d", &first, &last), 2);
    EXPECT_EQ(DataOf(file), Scans(first, last)) << expected[i];
  }
}

TEST_F(UploadTest, APresetNameGivesTheFileInTheDataFolderWithoutAFileDialog) {
  ConnectFor("TWL69plus", "", {"-r", "cruise"});
  UploadRange(1, 100, "unused.hex", false);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Engine().Files(), std::vector<std::string>{(SandboxDir() / "cruise.hex").string()});
  EXPECT_EQ(DataOf(ReadFile(SandboxDir() / "cruise.hex")), Scans(1, 100));
  // Once more: the file exists and is replaced only when the user says so.
  AnswerRange(1, 50);
  classictest::OnFileExists(driver, (SandboxDir() / "cruise.hex").string(), [this](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  const std::size_t before = Ctd().Blocks().size();
  Engine().Start();
  FinishUpload();
  EXPECT_EQ(Ctd().Blocks().size(), before);
  EXPECT_EQ(DataOf(ReadFile(SandboxDir() / "cruise.hex")), Scans(1, 100));
  AnswerRange(1, 50);
  classictest::OnFileExists(driver, (SandboxDir() / "cruise.hex").string(), [this](HWND d) { EXPECT_TRUE(driver.Click(d, 1001)); });
  Engine().Start();
  FinishUpload();
  EXPECT_EQ(DataOf(ReadFile(SandboxDir() / "cruise.hex")), Scans(1, 50));
}

TEST_F(UploadTest, APresetNameWithAnExtensionPerCastGivesTheCastNumberBeforeIt) {
  options.profiles = 5;
  ConnectFor("TWL69plus", "", {"-r", "cruise.asc"}, "OptByScanRangeValue=False\r\nOptByCastRangeValue=True\r\n");
  UploadRange(2, 3, "unused.hex", false);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Engine().Files(), (std::vector<std::string>{(SandboxDir() / "cruise002.asc").string(),
                                                        (SandboxDir() / "cruise003.asc").string()}));
  // Again: the first file exists, the upload stops before any block.
  const std::size_t before = Ctd().Blocks().size();
  driver.AnswerBox("", (SandboxDir() / "cruise002.asc").string() + " already exists, select another filename", IDOK);
  UploadRange(2, 3, "unused.hex", false);
  EXPECT_EQ(Ctd().Blocks().size(), before);
}

TEST_F(UploadTest, AnImpossibleRangePutsNoCommandOnTheLine) {
  ConnectFor("TWL69plus");
  const std::pair<int, int> ranges[] = {{500, 100}, {10, 8}};
  for (const auto& [first, last] : ranges) {
    driver.AnswerBox("", "invalid scan or cast range, upload canceled", IDOK);
    const std::string path = UploadRange(first, last, "never.hex", false);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(Heard().find("dd"), std::string::npos) << Heard();
  EXPECT_TRUE(Ctd().Blocks().empty());
  EXPECT_EQ(BoxTexts().size(), 2u);
  EXPECT_TRUE(frame->ToolbarEnabled());
}

TEST_F(UploadTest, ACastRangePastTheMemorysCastsPutsNoCommandOnTheLine) {
  options.profiles = 3;
  ConnectFor("TWL69plus", "", {}, "OptByScanRangeValue=False\r\nOptByCastRangeValue=True\r\n");
  driver.AnswerBox("", "invalid scan or cast range, upload canceled", IDOK);
  UploadRange(2, 9, "never.hex", false);
  EXPECT_EQ(Heard().find("dd"), std::string::npos) << Heard();
  EXPECT_TRUE(Ctd().Blocks().empty());
  EXPECT_EQ(BoxTexts().size(), 1u);
}

// ---- interruptions

namespace {

enum class EBreak { kSilence, kHangUp, kGarble, kCancel };

struct SBreak {
  const char* name;
  EBreak kind;
  std::string reason;  // the message after "Upload stopped after scan 341 of 1 to 600: "
};

}  // namespace

class UploadBreakTest : public UploadTest, public ::testing::WithParamInterface<SBreak> {};

TEST_P(UploadBreakTest, AnInterruptedUploadKeepsItsWholeBlocksAndSaysAfterWhichScanItStopped) {
  const SBreak& c = GetParam();
  ConnectFor("TWL69plus");
  bool cancelled = false;
  DWORD during = 0;
  OnEachBlock([this, &c, &during](std::size_t n) {
    if (n != 2) return;
    during = OwnPriority();
    switch (c.kind) {
      case EBreak::kSilence: FaultAfter(tw::instruments::EFault::kSilence, 2000); break;
      case EBreak::kHangUp: FaultAfter(tw::instruments::EFault::kHangUp, 2000); break;
      case EBreak::kGarble: FaultAfter(tw::instruments::EFault::kGarbleRate, 100, 0.05); break;
      case EBreak::kCancel: break;
    }
  });
  if (c.kind == EBreak::kCancel) {
    frame->Terminal()->beforeEachTick = [this, &cancelled, &during] {
      TakeTurn();
      if (!cancelled && Ctd().Blocks().size() == 2 && ComBufCount(0, DIR_IN) > 2000) {
        cancelled = true;
        during = OwnPriority();
        EXPECT_TRUE(frame->Progress().Visible());
        driver.Click(frame->Progress().m_hWnd, IDCANCEL);
      }
    };
  }
  driver.AnswerBox("", "Upload stopped after scan *", IDOK);
  const uint64_t start = tw::os::Ticks();
  const std::string path = UploadRange(1, 600);
  const uint64_t took = tw::os::Ticks() - start;
  ASSERT_EQ(BoxTexts().size(), 1u);
  const std::string box = BoxTexts().front();
  EXPECT_EQ(box.rfind("Upload stopped after scan 341 of 1 to 600: " + c.reason, 0), 0u) << box;
  EXPECT_NE(box.find(path + " holds the scans uploaded before."), std::string::npos) << box;
  EXPECT_NE(box.find("Scans 342 to 600 are still to be uploaded."), std::string::npos) << box;
  EXPECT_EQ(DataOf(ReadFile(path)), Scans(1, 341));
  EXPECT_FALSE(frame->State().Uploading);
  EXPECT_TRUE(frame->ToolbarEnabled());
  EXPECT_EQ(during, HIGH_PRIORITY_CLASS);
  EXPECT_EQ(OwnPriority(), NORMAL_PRIORITY_CLASS) << "the priority given back on the way out";
  // The bound: the blocks' line time, three tries of the last, their commands and idle ticks.
  EXPECT_LT(took, 120000u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UploadBreakTest,
    ::testing::Values(SBreak{"Silence", EBreak::kSilence, "the TWL69plus sent "},
                      SBreak{"HangUp", EBreak::kHangUp, "the line to the TWL69plus is gone."},
                      SBreak{"Garble", EBreak::kGarble, "the TWL69plus sent "},
                      SBreak{"Cancel", EBreak::kCancel, "cancelled."}),
    [](const ::testing::TestParamInfo<SBreak>& info) { return std::string(info.param.name); });

// The main window closed in the middle of an upload (its File menu's Exit):
// the program gives its high priority back as it goes, and the file keeps
// the blocks accepted before. While the upload runs, a click on the main
// window finds the activation back on the progress window.
TEST_F(UploadTest, ClosingTheMainWindowDuringAnUploadGivesThePriorityBack) {
  ConnectFor("TWL69plus");
  const std::string path = (SandboxDir() / "run.hex").string();
  AnswerRange(1, 600);
  driver.AnswerFileDialog(path);
  EXPECT_EQ(OwnPriority(), NORMAL_PRIORITY_CLASS);
  Engine().Start();
  for (int i = 0; i < 6000 && Ctd().Blocks().size() < 2; ++i) frame->wait(100);
  ASSERT_EQ(Ctd().Blocks().size(), 2u);
  ASSERT_TRUE(frame->State().Uploading);
  EXPECT_EQ(OwnPriority(), HIGH_PRIORITY_CLASS);
  const HWND progress = frame->Progress().m_hWnd;
  ASSERT_TRUE(IsWindowVisible(progress));
  ::SetActiveWindow(hwnd);
  TestDriver::PumpPending();
  EXPECT_EQ(::GetActiveWindow(), progress);
  frame->Terminal()->beforeEachTick = nullptr;
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Exit"));
  TestDriver::PumpPending();
  ASSERT_FALSE(IsWindow(hwnd));
  frame = nullptr;
  EXPECT_EQ(OwnPriority(), NORMAL_PRIORITY_CLASS);
  EXPECT_EQ(DataOf(ReadFile(path)), Scans(1, 341));
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
}

// A file that cannot grow (a full disk, here a write limit of 10 KB on a
// child process running this test): the upload stops at the block that did
// not fit, the file ends with the block before.
TEST_F(UploadTest, AFileThatCannotBeWrittenStopsTheUploadNamingTheFile) {
  if (tw::testsupport::RanInWriteLimitedChild()) return;
  ConnectFor("TWL69plus");
  tw::testsupport::CWriteLimit limit(10 * 1024);
  driver.AnswerBox("", "Upload stopped after scan *", IDOK);
  const std::string path = UploadRange(1, 600);
  ASSERT_EQ(BoxTexts().size(), 1u);
  const std::string box = BoxTexts().front();
  EXPECT_EQ(box.rfind("Upload stopped after scan 341 of 1 to 600: " + path + " could not be written: ", 0), 0u) << box;
  EXPECT_EQ(DataOf(ReadFile(path)), Scans(1, 341));
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"1,341", "342,600"}));
  EXPECT_EQ(OwnPriority(), NORMAL_PRIORITY_CLASS);
}

// On an RS-485 line, with the ID the connection got: the output format and
// the blocks asked with the address, the scans as the simulated ones.
TEST_F(UploadTest, AnRs485UploadAsksByTheInstrumentsAddress) {
  options.cast.interval = 1.0;
  ConnectFor("TWL66plus", "OptRS485Value=True\r\nOptRS232Value=False\r\nOptAutoIDValue=True\r\n");
  ASSERT_EQ(frame->CurInstrument->HalfDuplexID(), 5);
  const std::string path = UploadRange(1, 120);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_NE(Heard().find("@@#05outputformat=0|"), std::string::npos) << Heard();
  EXPECT_EQ(Ctd().Blocks().size(), 1u);
  EXPECT_EQ(DataOf(ReadFile(path)), Scans(1, 120));
}

// Three classic instruments on one RS-485 pair, each at its own depth: the ID
// typed at the connect (the three answers to "id?" collide on the pair),
// the one at ID 12 uploads its own scans, the others hear none of its commands.
TEST_F(UploadTest, OfThreeInstrumentsOnOneRs485LineTheOneOfTheIdGivenUploads) {
  options.cast.interval = 1.0;
  options.ids = {3, 5, 12};
  beforeConnect = [this] {
    driver.OnDialog("Portalk", [this](HWND box) {
      EXPECT_EQ(TestDriver::Text(box, classic::CInputBox::kPrompt), "Enter RS485 ID");
      EXPECT_TRUE(driver.SetText(box, classic::CInputBox::kText, "12"));
      EXPECT_TRUE(driver.Click(box, IDOK));
    });
  };
  ConnectFor("TWL66plus", "OptRS485Value=True\r\nOptRS232Value=False\r\nOptAutoIDValue=False\r\n"
                          "OptPromptIDValue=True\r\n");
  ASSERT_EQ(frame->CurInstrument->HalfDuplexID(), 12);
  EXPECT_GE(instrument->Rs485()->Collisions(), 1u);
  const std::string path = UploadRange(1, 120);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  tw::instruments::CClassicCtd* twelve = instrument->ClassicMember(12);
  ASSERT_NE(twelve, nullptr);
  EXPECT_EQ(twelve->Blocks().size(), 1u);
  std::string expected;
  for (int i = 0; i < 120; ++i) expected += instrument->MemberCast(12)->ScanText(i) + "\r\n";
  EXPECT_EQ(DataOf(ReadFile(path)), expected);
  EXPECT_NE(expected, Scans(1, 120)) << "each instrument holds a cast of its own";
  for (const int other : {3, 5}) {
    tw::instruments::CClassicCtd* ctd = instrument->ClassicMember(other);
    ASSERT_NE(ctd, nullptr);
    EXPECT_TRUE(ctd->Blocks().empty()) << other;
    for (const std::string& command : ctd->Commands())
      EXPECT_EQ(command.find("#12"), std::string::npos) << other << " heard " << command;
  }
}
