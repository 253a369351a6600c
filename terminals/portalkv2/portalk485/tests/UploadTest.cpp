// Uploads from an instrument of the simulated RS-485 line: the blocks asked
// in order, the data file against its golden copy, the upload page's format
// choice by family, the retries and the halving, the stored headers and the
// upload type by device type, the user's header, an empty memory, a reply
// that stops, a chattering line, a full disk, the overwrite question, and two
// instruments on the line.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/testing/GoldenFile.h"

#include "platform/instruments/MemoryImage.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk232/tests/UploadHarness.h"
#include "terminals/portalkv2/portalk485/UploadThread.h"
#include "terminals/portalkv2/portalk485/tests/Portalk485Harness.h"

namespace p485test {
namespace {

namespace fs = std::filesystem;
using PT95::CUploadPropertyPage;
using tw::instruments::EFault;

// Whether the upload page shows its format choice, and which one it shows chosen.
void ExpectFormatChoice(HWND page, bool shown, int checked) {
  for (int id : {CUploadPropertyPage::IDC_FORMAT_GROUP, CUploadPropertyPage::IDC_TEXT, CUploadPropertyPage::IDC_BINARY})
    EXPECT_EQ(TestDriver::IsVisible(page, id), shown) << id;
  if (shown) {
    EXPECT_EQ(TestDriver::CheckState(page, checked), BST_CHECKED);
  }
}

class Uploading : public Portalk485Test {
 protected:
  // Instrument `id` of a line with `ids`, holding 2500 bytes (100 samples of 25), the program connected to it.
  void StartConnected(std::vector<int> ids, int id, const char* type = "TWL66plus-RS485", uint32_t samples = 100,
                      const char* headerChoice = "0") {
    StartLine(Line(std::move(ids), 9600, type),
              std::make_unique<tw::instruments::CSeededMemoryImage>(samples, 25, 1, 11));
    StoreLink("9600", id);
    Write(12, headerChoice);  // "0": no header asked
    StartProgram({});
    ASSERT_TRUE(WaitForConnectEnd());
    ASSERT_TRUE(Controller()->IsIdKnown());
    memory.clear();
    const auto& image = instrument->MemberReplies(id)->Memory();
    for (uint32_t i = 0; i < image.Bytes(); ++i) memory.push_back(static_cast<char>(image.ByteAt(i)));
  }
  // Upload... with a block size, `page` looking at the upload page first; true when the thread ended.
  bool RunUpload(const std::string& path, const char* blockSize = "1000", std::function<void(HWND)> page = {}) {
    driver.AnswerFileDialog(path);
    driver.OnDialog("Upload Data", [&, page](HWND d) {
      if (page) page(d);
      EXPECT_TRUE(driver.SetText(d, PT95::CUploadPropertyPage::IDC_BLOCK_SIZE, blockSize));
      EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
    });
    if (!driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload...")) return false;
    TestDriver::PumpPending();
    return PumpUntil([&] {
      return Controller()->GetUploadThread() && !Controller()->GetUploadThread()->IsThreadRunning() &&
             Controller()->IsIdle();
    }, 600);
  }
  std::vector<std::string> BlockRequests(int id) {
    std::vector<std::string> blocks;
    for (const std::string& r : Requests(id))
      if (r.rfind("uploadData:", 0) == 0) blocks.push_back(r);
    return blocks;
  }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  // Where the line stands 600 bytes into the reply to the second 1000-byte
  // block, asked from the upload sheet. Before it come the state, the
  // headers and the first block, each reply "\r\n", its body, the executed
  // tag and the prompt.
  uint64_t InsideSecondBlock(int id) {
    const tw::instruments::CInstrumentReplies& replies = *instrument->MemberReplies(id);
    tw::instruments::SOutputSettings output;
    output.executedTag = true;
    uint64_t before = instrument->Line().Statistics().produced;
    for (const std::string& body :
         {replies.HardwareData(), replies.StatusData(0), replies.ConfigurationData(output),
          replies.CalibrationCoefficients(), replies.EventCounters(), replies.WrappedHeaders(1, 1, 1709647200),
          std::string(), replies.UploadBlock(0, 1000, false)})
      before += body.size() + 2 + 11 + 4;
    return before + 600;
  }
  std::string memory;
};

TEST_F(Uploading, TheBlocksAreAskedInOrderAndTheFileHoldsTheMemory) {
  StartConnected({7}, 7);
  const std::string path = Path("cast.xml");
  ASSERT_TRUE(RunUpload(path));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_EQ(BlockRequests(7),
            (std::vector<std::string>{"uploadData:0,1000\r\n", "uploadData:1000,1000\r\n", "uploadData:2000,500\r\n"}));
  const std::string file = tw::testing::ReadFile(path);
  EXPECT_EQ(file.substr(0, 48), "<?xml version=\"1.0\"?>\r\n<!-- OBPlusV2_RS232 -->\r\n");
  EXPECT_NE(file.find("<Portalk485>\r\n<SoftwareVersion>2.3.0</SoftwareVersion>\r\n<BuildDate>11-Sep-2013</BuildDate>"),
            std::string::npos);
  for (const char* element : {"<HardwareData", "<StatusData", "<ConfigurationData", "<CalibrationCoefficients",
                              "<EventCounters", "<Headers", "<InstrumentRawData>"})
    EXPECT_NE(file.find(element), std::string::npos) << element;
  EXPECT_EQ(file.find("UserHeaderInsert"), std::string::npos) << "an empty header writes none";
  EXPECT_EQ(p232test::MemoryOf(path), memory);
  // The TWL 66plus on RS-485: its headers asked in blocks of up to 100, and no upload type.
  EXPECT_NE(std::find(Requests(7).begin(), Requests(7).end(), "GetHeaders:1,1\r\n"), Requests(7).end());
  for (const std::string& r : Requests(7)) EXPECT_EQ(r.rfind("SetUploadType", 0), std::string::npos) << r;
  // The state file was the run's own and is gone.
  EXPECT_FALSE(std::filesystem::exists(TWTerminal::CUploadDataFile::PartialPathOf(path)));
  p232test::ExpectProgressBarStoppedEmpty(Frame());
}

TEST_F(Uploading, AnOxbowsPageOffersNoFormatItsBlocksComeAsTextAndTheFileIsTheGoldenOne) {
  StartConnected({7}, 7);
  const std::string path = Path("oxbow.xml");
  ASSERT_TRUE(RunUpload(path, "1000", [](HWND page) { ExpectFormatChoice(page, false, 0); }));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  // Every byte of the file but the instrument's clock; the blocks' data as hexadecimal text.
  const std::string file = tw::testing::ReadFile(path);
  tw::testing::ExpectSameAsGoldenFile(p232test::WithoutClock(file),
                                      fs::path(TW_TEST_SOURCE_DIR) / "golden" / "twl66plus_rs485.xml");
  EXPECT_EQ(file.find("<Type>1</Type>"), std::string::npos) << "no block came binary";
  EXPECT_EQ(p232test::MemoryOf(path), memory);
  // The Oxbow's conversion made its .hex beside the file.
  EXPECT_TRUE(fs::exists(Path("oxbow.hex"))) << Log();
}

TEST_F(Uploading, OtherTypesGetTheUploadTypeOfTheBinaryChoice) {
  StartConnected({4}, 4, "TWL81SM-RS485");
  // The page offers the format, Binary chosen.
  ASSERT_TRUE(RunUpload(Path("minnow.xml"), "1000",
                        [](HWND page) { ExpectFormatChoice(page, true, CUploadPropertyPage::IDC_BINARY); }));
  const std::vector<std::string> requests = Requests(4);
  EXPECT_NE(std::find(requests.begin(), requests.end(), "SetUploadType=1\r\n"), requests.end());
  for (const std::string& r : requests) EXPECT_EQ(r.rfind("GetHeaders", 0), std::string::npos) << r;
  EXPECT_EQ(p232test::MemoryOf(Path("minnow.xml")), memory);
}

TEST_F(Uploading, AChecksumFailureIsAskedTwiceMoreThenHalvedUntilBelowThirtyTwo) {
  StartConnected({7}, 7);
  instrument->AddFault({EFault::kWrongCrc, 0, 3, 0.0, 0}, 7);
  ASSERT_TRUE(RunUpload(Path("halved.xml")));
  const std::vector<std::string> blocks = BlockRequests(7);
  ASSERT_GE(blocks.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(blocks.begin(), blocks.begin() + 4),
            (std::vector<std::string>{"uploadData:0,1000\r\n", "uploadData:0,1000\r\n", "uploadData:0,1000\r\n",
                                      "uploadData:0,500\r\n"}));
  EXPECT_EQ(Status(), "Upload completed.");
  EXPECT_EQ(p232test::MemoryOf(Path("halved.xml")), memory);

  // Every block wrong: halved down to 31, and the upload fails with what came.
  instrument->AddFault({EFault::kWrongCrc, 0, 1000, 0.0, 0}, 7);
  ASSERT_TRUE(RunUpload(Path("failed.xml")));
  EXPECT_NE(Log().find("Upload failed - (42) too many retries - block size is less than minimum of 32."),
            std::string::npos);
  EXPECT_EQ(Status(), "Upload failed - 0 of 2500 bytes, the first missing at address 0. The instrument sent no good "
                      "block at address 0 in 7 tries.");
  EXPECT_FALSE(std::filesystem::exists(Path("failed.xml")));
  EXPECT_TRUE(std::filesystem::exists(TWTerminal::CUploadDataFile::PartialPathOf(Path("failed.xml"))));
  p232test::ExpectProgressBarStoppedEmpty(Frame());
}

TEST_F(Uploading, AnEmptyMemoryEndsTheUploadBeforeTheDialog) {
  StartConnected({7}, 7, "TWL66plus-RS485", 0);
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload..."));
  ASSERT_TRUE(PumpUntil([&] {
    return Controller()->GetUploadThread() && !Controller()->GetUploadThread()->IsThreadRunning();
  }));
  EXPECT_NE(Log().find("Upload failed (11) - bytes = 0."), std::string::npos);
  EXPECT_EQ(Status(), "Upload failed (11) - bytes = 0.");
}

TEST_F(Uploading, ABlockWhoseReplyStopsIsAskedAgainAndNeverWritten) {
  StartConnected({7}, 7);
  const std::string path = Path("stopped.xml");
  driver.AnswerFileDialog(path);
  driver.OnDialog("Upload Data", [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, PT95::CUploadPropertyPage::IDC_BLOCK_SIZE, "1000"));
    EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
    // Within the second block's reply the line falls quiet for five
    // seconds: the parser gives up on it after three.
    instrument->Line().AddFault({EFault::kPause, InsideSecondBlock(7), 1, 0.0, 5000});
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload..."));
  ASSERT_TRUE(PumpUntil([&] {
    return Controller()->GetUploadThread() && !Controller()->GetUploadThread()->IsThreadRunning() &&
           Controller()->IsIdle();
  }, 600));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_NE(Log().find("Upload failed - the reply to uploadData:1000,1000 did not end."), std::string::npos) << Log();
  EXPECT_EQ(BlockRequests(7), (std::vector<std::string>{"uploadData:0,1000\r\n", "uploadData:1000,1000\r\n",
                                                        "uploadData:1000,1000\r\n", "uploadData:2000,500\r\n"}));
  EXPECT_EQ(p232test::MemoryOf(path), memory);
}

TEST_F(Uploading, AnExistingFileIsKeptUnlessTheUploadQuestionIsAnsweredYes) {
  StartConnected({7}, 7);
  const std::string path = Path("again.xml");
  tw::testing::WriteFile(path, "an earlier upload");
  // No: the page stays open and is cancelled; Yes: the upload goes on.
  driver.AnswerBox("Portalk485 Upload", "OK to overwrite " + path + "?", IDNO);
  driver.AnswerFileDialog(path);
  driver.OnDialog("Upload Data", [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
    EXPECT_TRUE(::IsWindow(d));
    EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_CANCEL));
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload..."));
  ASSERT_TRUE(PumpUntil([&] {
    return Controller()->GetUploadThread() && !Controller()->GetUploadThread()->IsThreadRunning() &&
           Controller()->IsIdle();
  }));
  EXPECT_EQ(tw::testing::ReadFile(path), "an earlier upload");
  EXPECT_TRUE(BlockRequests(7).empty());

  driver.AnswerBox("Portalk485 Upload", "OK to overwrite " + path + "?", IDYES);
  ASSERT_TRUE(RunUpload(path));
  EXPECT_EQ(driver.Boxes().size(), 2u);
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_EQ(p232test::MemoryOf(path), memory);
}

// The user agreed to replace an earlier upload: a hang-up inside a block
// leaves it as it was, and what came in the partial file beside it.
TEST_F(Uploading, AHangUpOverAnExistingFileKeepsTheEarlierFileByteForByte) {
  StartConnected({7}, 7);
  const std::string path = Path("again.xml");
  const std::string earlier = "<TWLDataUploadFile>\r\nan earlier upload\r\n</TWLDataUploadFile>\r\n";
  tw::testing::WriteFile(path, earlier);
  driver.AnswerBox("Portalk485 Upload", "OK to overwrite " + path + "?", IDYES);
  ASSERT_TRUE(RunUpload(path, "1000", [&](HWND) {
    instrument->Line().AddFault({EFault::kHangUp, InsideSecondBlock(7)});
  }));
  EXPECT_EQ(driver.Boxes().size(), 1u);
  const std::string gone = "The line of COM1 is gone; the port was closed.";
  const std::string status = Status();
  EXPECT_EQ(status.rfind("Upload failed - ", 0), 0u) << status << Log();
  EXPECT_EQ(status.substr(status.size() - std::min(status.size(), gone.size())), gone) << status;
  EXPECT_EQ(tw::testing::ReadFile(path), earlier);
  EXPECT_NE(tw::testing::ReadFile(TWTerminal::CUploadDataFile::PartialPathOf(path)).find("<TWLDataUpload startAddr='0'"),
            std::string::npos);
}

// A folder that cannot take the file (a file stands where the folder
// should be) is told with the file and why, not only in the log.
TEST_F(Uploading, AnUploadIntoAFolderThatCannotTakeTheFileIsToldWithTheFileAndWhy) {
  StartConnected({7}, 7);
  const std::string path = p232test::PathInAFileNotAFolder();
  ASSERT_TRUE(RunUpload(path));
  EXPECT_EQ(Status(), p232test::CannotCreateStatus(path)) << Log();
}

// A disk that fills during an upload (here a soft limit on the size of each
// file written, in a child process running this test), while the
// instrument's state is gathered and in the second block: told with the
// file and why, and only whole blocks kept.
TEST_F(Uploading, AFullDiskIsToldWithTheFileAndWhyAndLeavesOnlyWholeBlocks) {
  if (tw::testsupport::RanInWriteLimitedChild()) return;
  StartConnected({7}, 7);
  p232test::ExpectAFullDiskToldAndOnlyWholeBlocksKept(Frame(), [&](const std::string& path) { return RunUpload(path); },
                                                      memory, 1000, 7000);
}

// A port another program holds is told with the port and why, at start-up
// and at Connect.
TEST_F(Uploading, APortAnotherProgramHoldsIsToldWithThePortAndWhy) {
  StartLine(Line({7}));
  StoreLink("9600", 7);
  p232test::CPortHolder holder;
  ASSERT_TRUE(holder.Holding());
  StartProgram();
  EXPECT_EQ(Status(), "Failed to open serial port - see error log. COM1 is in use by another application.") << Log();
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Status(), "Connect failed - see log. COM1 is in use by another application.") << Log();
}

// An instrument that chatters inside the second block: its reply runs past
// what the block can bring and the upload gives up at once, with the
// reason, never asking garbage again; what came stays in the partial file.
// The garbage is 30000 characters, far more than the upload waits for: the
// test's clock stands while the line is busy, so endless chatter would hold it.
TEST_F(Uploading, AChatteringLineEndsTheUploadAfterOneReplyOfGarbage) {
  StartConnected({7}, 7);
  const std::string path = Path("chatter.xml");
  ASSERT_TRUE(RunUpload(path, "1000", [&](HWND) {
    instrument->Line().AddFault({EFault::kInsertBytes, InsideSecondBlock(7), 30000, 0.0, 0});
  }));
  EXPECT_EQ(Status(), "Upload failed - 1000 of 2500 bytes, the first missing at address 1000. The reply to "
                      "uploadData:1000,1000 brought more than 5274 characters without its end: the line brings garbage.")
      << Log();
  EXPECT_EQ(BlockRequests(7), (std::vector<std::string>{"uploadData:0,1000\r\n", "uploadData:1000,1000\r\n"}));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_NE(tw::testing::ReadFile(TWTerminal::CUploadDataFile::PartialPathOf(path)).find("<TWLDataUpload startAddr='0'"),
            std::string::npos);
}

TEST_F(Uploading, TwoInstrumentsOnTheLineOnlyTheAddressedOneAnswers) {
  StartConnected({5, 7}, 5);
  ASSERT_TRUE(RunUpload(Path("five.xml")));
  EXPECT_EQ(Status(), "Upload completed.");
  EXPECT_EQ(p232test::MemoryOf(Path("five.xml")), memory);
  EXPECT_TRUE(instrument->Member(7)->Commands().empty());
  for (const auto& e : instrument->Rs485()->Exchanges()) EXPECT_NE(e.id, 7) << e.bytes;
}

TEST_F(Uploading, TheHeaderQuestionCancelledStopsAndEmptiesTheProgressBar) {
  StartConnected({7}, 7, "TWL66plus-RS485", 100, "1");  // the header asked
  ASSERT_TRUE(RunUpload(Path("cancelled.xml"), "1000", [&](HWND) {
    driver.OnDialog("Header Information", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  }));
  EXPECT_EQ(Status(), "Upload cancelled at user's request.") << Log();
  p232test::ExpectProgressBarStoppedEmpty(Frame());
}

}  // namespace
}  // namespace p485test
