// The upload's block loop and its ends as a table: blocks asked again at
// their size and then halved, the last block asked with its exact length,
// count and CRC mismatches retried, an instrument without data, the header
// prompt cancelled, a device type no converter knows; and uploads cut by a
// hang-up or a silent line in a state reply, in the headers or in a block.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/instruments/ExchangeRecord.h"
#include "platform/instruments/InstrumentFaults.h"
#include "terminals/portalkv2/portalk232/tests/UploadHarness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;
using Page = PT95::CUploadPropertyPage;

class UploadFaults : public Upload {
 protected:
  // A TWL 69plus of 2200 bytes (200 samples of 11) on COM1, connected.
  void StartTwl69(std::vector<std::string> faults = {}, std::string record = {}, uint32_t samples = 200) {
    auto options = Options();
    options.samples = samples;
    if (!record.empty()) options.line.recordPath = record;
    StartConnected(options);
    for (const std::string& text : faults) {
      tw::instruments::SFault fault;
      ASSERT_TRUE(tw::instruments::ParseFault(text, &fault)) << text;
      instrument->AddFault(fault);
    }
  }
  // Upload... in text with `blockSize`.
  bool RunWithBlock(const std::string& path, int blockSize) {
    return RunUpload(path, [&, blockSize](HWND d) {
      EXPECT_TRUE(driver.Click(d, Page::IDC_TEXT));
      EXPECT_TRUE(driver.SetText(d, Page::IDC_BLOCK_SIZE, std::to_string(blockSize)));
      EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
    });
  }
  // The block requests the instrument received, in order.
  std::vector<std::string> Blocks() {
    std::vector<std::string> blocks;
    for (const std::string& command : instrument->Instrument()->Commands())
      if (command.rfind("uploadData:", 0) == 0) blocks.push_back(command.substr(11));
    return blocks;
  }
  static std::string Partial(const std::string& path) { return TWTerminal::CUploadDataFile::PartialPathOf(path); }
};

TEST_F(UploadFaults, ABlockFailingThreeTimesIsHalvedAndTheUploadEndsWhole) {
  StartTwl69({"wrongcrc:3"}, {}, 20);  // 220 bytes
  const std::string path = Path("halved.xml");
  ASSERT_TRUE(RunWithBlock(path, 100));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  // The halved size holds to the end; the last block is what is left.
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"0,100", "0,100", "0,100", "0,50", "50,50", "100,50", "150,50",
                                                "200,20"}));
  EXPECT_EQ(MemoryOf(path), memory);
  EXPECT_NE(Log().find("uploadData failed - trying again, same block size."), std::string::npos);
  EXPECT_NE(Log().find("Checksum failed."), std::string::npos);
  EXPECT_FALSE(fs::exists(Partial(path)));
}

TEST_F(UploadFaults, ABlockOf33HalvedTo16EndsTheUploadAsFailedWithWhatCameKept) {
  StartTwl69({"wrongcrc:3"});
  const std::string path = Path("small.xml");
  ASSERT_TRUE(RunWithBlock(path, 33));
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"0,33", "0,33", "0,33"}));
  const std::string status = "Upload failed - 0 of 2200 bytes, the first missing at address 0. The instrument sent no "
                             "good block at address 0 in 3 tries.";
  EXPECT_EQ(Status(), status) << Log();
  EXPECT_NE(Log().find("Upload failed - too many retries - block size is less than minimum of 32."), std::string::npos);
  EXPECT_NE(Log().find(status + " '" + Partial(path) +
                       "' holds what came."),
            std::string::npos)
      << Log();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(Partial(path)));
  EXPECT_FALSE(fs::exists(Path("small.hex"))) << "not converted";
  EXPECT_EQ(driver.Dialogs().size(), 1u) << "nothing offered";
}

TEST_F(UploadFaults, TheLastBlockIsAskedWithItsExactLengthAndShortOrGarbledBlocksAgain) {
  StartTwl69({"shortblock:1"});
  const std::string path = Path("exact.xml");
  ASSERT_TRUE(RunWithBlock(path, 1000));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"0,1000", "0,1000", "1000,1000", "2000,200"}));
  EXPECT_EQ(MemoryOf(path), memory);
  EXPECT_NE(Log().find("uploadData failed - trying again, same block size."), std::string::npos) << Log();
}

TEST_F(UploadFaults, AnInstrumentWithoutDataEndsBeforeAnyDialog) {
  auto options = Options();
  options.samples = 0;
  StartConnected(options);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload..."));
  TestDriver::PumpPending();
  ASSERT_TRUE(PumpUntil([&] { return !Controller()->IsUploadRunning(); }));
  EXPECT_EQ(Status(), "Upload failed - bytes = 0.");
  EXPECT_TRUE(driver.Dialogs().empty());
  EXPECT_TRUE(driver.FileRequests().empty());
}

TEST_F(UploadFaults, TheHeaderPromptCancelledEndsTheUploadWithoutAConversion) {
  headerChoice = 1;
  StartTwl69();
  const std::string path = Path("cancelled.xml");
  ASSERT_TRUE(RunUpload(path, {}, [&] {
    driver.OnDialog("Header Information", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  }));
  EXPECT_EQ(Status(), "Upload cancelled at user's request.") << Log();
  EXPECT_NE(Log().find("Upload cancelled at user's request."), std::string::npos);
  EXPECT_TRUE(Blocks().empty());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(Path("cancelled.hex")));
  // A header typed goes into the file, and the instrument is woken after the prompt.
  const std::string typed = Path("typed.xml");
  ASSERT_TRUE(RunUpload(typed, {}, [&] {
    driver.OnDialog("Header Information", [&](HWND d) {
      EXPECT_TRUE(driver.SetText(d, CV2004::IDC_HEADER_NOTES, "Station 7"));
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
  }));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_NE(tw::testing::ReadFile(typed).find("<UserHeaderInsert>\r\n<![CDATA[\r\n** Station 7\r\n]]>\r\n</UserHeaderInsert>"),
            std::string::npos)
      << tw::testing::ReadFile(typed).substr(0, 200);
}

TEST_F(UploadFaults, ADeviceTypeNoConverterKnowsIsUploadedAndLeftUnconverted) {
  auto options = Options();
  options.identity.deviceType = "TWL99";
  options.samples = 100;
  driver.AnswerBox("Portalk232", "Missing command file:*", IDOK);
  StartConnected(options);
  const std::string path = Path("unknown.xml");
  ASSERT_TRUE(RunUpload(path));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_EQ(MemoryOf(path), memory);
  EXPECT_NE(Log().find("WARNING: XML data file not converted - device type 'TWL99' not recognized."), std::string::npos)
      << Log();
  EXPECT_FALSE(fs::exists(Path("unknown.hex")));
}

// ---- cut uploads

// Where in what the instrument sends a clean upload's replies stand: the
// configuration data (a state reply read after the options), the headers
// and the second block.
struct SOffsets {
  uint64_t state = 0, headers = 0, block = 0;
};

class CutUpload : public UploadFaults {
 protected:
  SOffsets CleanRun() {
    const std::string record = Path("clean.txt");
    StartTwl69({}, record);
    EXPECT_TRUE(RunWithBlock(Path("clean.xml"), 1000));
    EXPECT_EQ(Status(), "Upload completed.") << Log();
    Close();
    instrument->Stop();
    std::vector<tw::instruments::SExchange> exchanges;
    std::string error;
    EXPECT_TRUE(tw::instruments::ReadExchangeRecord(record, &exchanges, &error)) << error;
    std::string sent;
    for (const auto& exchange : exchanges)
      if (!exchange.received) sent += exchange.bytes;
    SOffsets offsets;
    offsets.state = sent.find("<ConfigurationData") + 40;
    offsets.headers = sent.find("<Headers") + 40;
    offsets.block = sent.find("<TWLDataUpload startAddr='1000'") + 400;
    EXPECT_LT(offsets.state, offsets.headers);
    EXPECT_LT(offsets.headers, offsets.block);
    return offsets;
  }
  // The program closed and started again for each cut, against a new
  // instrument; an earlier upload of the name, which the user agreed to
  // replace, stays as it was. The status tells why, after the texts of each
  // end: `reasons` for the state reply, the headers and the block.
  void Check(const char* kind, const std::vector<std::string>& reasons) {
    const SOffsets offsets = CleanRun();
    struct SCase {
      const char* name;
      uint64_t offset;
      std::string status;
      bool partial;
    } cases[] = {
        {"state reply", offsets.state, "Upload failed - see Diagnostics. " + reasons[0], false},
        {"headers", offsets.headers, "Upload failed - 0 of 2200 bytes, the first missing at address 0. " + reasons[1],
         true},
        {"block", offsets.block,
         "Upload failed - 1000 of 2200 bytes, the first missing at address 1000. " + reasons[2], true},
    };
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(kind) + " in the " + c.name);
      TearDown();
      SetUp();
      const std::string path = Path(std::string(kind) + "_" + std::to_string(c.offset) + ".xml");
      StartTwl69({std::string(kind) + "@" + std::to_string(c.offset)});
      const std::string earlier = "<TWLDataUploadFile>\r\nan earlier upload\r\n</TWLDataUploadFile>\r\n";
      tw::testing::WriteFile(path, earlier);
      driver.AnswerBox("Portalk232 Upload", "Overwrite " + path + "?", IDOK);
      ASSERT_TRUE(RunWithBlock(path, 1000));
      EXPECT_EQ(Status(), c.status) << Log();
      EXPECT_EQ(tw::testing::ReadFile(path), earlier);
      EXPECT_EQ(fs::exists(Partial(path)), c.partial) << Partial(path);
      EXPECT_FALSE(fs::exists(path.substr(0, path.size() - 4) + ".hex"));
      if (c.partial) {
        EXPECT_NE(Log().find(std::string(c.status) + " '" + Partial(path) + "'"), std::string::npos) << Log();
      }
    }
  }
};

TEST_F(CutUpload, AHangUpEndsTheUploadAsFailedAndKeepsTheEarlierFileAndThePartialOne) {
  const std::string gone = "The line of COM1 is gone; the port was closed.";
  Check("hangup", {gone, gone, gone});
}
TEST_F(CutUpload, ASilentLineEndsTheUploadAsFailedAndKeepsTheEarlierFileAndThePartialOne) {
  Check("silence", {"The instrument did not answer GetCD.", "The instrument did not answer GetHeaders:.",
                    "The instrument sent no good block at address 1000 in 7 tries."});
}

// An instrument that chatters inside the second block: its reply runs
// past what the block can bring and the upload gives up at once, with the
// reason, not at each request's limit and never asking garbage again.
TEST_F(CutUpload, AChatteringLineEndsTheUploadAfterOneReplyOfGarbage) {
  const SOffsets offsets = CleanRun();
  TearDown();
  SetUp();
  // 30000 characters of garbage, far more than the upload waits for (and
  // not endless, so that the program is not flooded for good after it).
  StartTwl69({"insert@" + std::to_string(offsets.block) + ":30000"});
  const std::string path = Path("chatter.xml");
  ASSERT_TRUE(RunWithBlock(path, 1000));
  EXPECT_EQ(Status(), "Upload failed - 1000 of 2200 bytes, the first missing at address 1000. The reply to "
                      "uploadData:1000,1000 brought more than 5274 characters without its end: the line brings garbage.")
      << Log();
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"0,1000", "1000,1000"}));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(Partial(path)));
}

// Abort while a block comes: the upload ends within that block, not at the
// block's limit, and keeps what came before it.
TEST_F(CutUpload, AbortDuringABlockEndsTheUploadWithinThatBlock) {
  const SOffsets offsets = CleanRun();
  TearDown();
  SetUp();
  StartTwl69({"pause@" + std::to_string(offsets.block) + ":600000"});
  const std::string path = Path("aborted.xml");
  driver.AnswerFileDialog(path);
  driver.OnDialog("Upload Data", [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, Page::IDC_TEXT));
    EXPECT_TRUE(driver.SetText(d, Page::IDC_BLOCK_SIZE, "1000"));
    EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload..."));
  ASSERT_TRUE(PumpUntil([&] { return instrument->Line().Statistics().produced >= offsets.block; }));
  const uint64_t aborted = tw::os::Ticks();
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Command|Abort"));
  ASSERT_TRUE(PumpUntil([&] { return !Controller()->IsUploadRunning(); }));
  EXPECT_LT(tw::os::Ticks() - aborted, 10000u) << "not the block's limit of a minute and more";
  EXPECT_EQ(Status(), "Upload cancelled.") << Log();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(Partial(path)));
  EXPECT_EQ(Blocks(), (std::vector<std::string>{"0,1000", "1000,1000"})) << "no block after the Abort";
  EXPECT_FALSE(fs::exists(Path("aborted.hex")));
}

// A file that cannot grow (a full disk, here a soft write limit of 10 KB on
// a child process running this test) in the third block: the partial file
// is cut back to the second, whole; the status tells what came, and which
// file could not be written and why.
TEST_F(UploadFaults, AFullDiskCutsThePartialFileBackToItsLastWholeBlock) {
  if (tw::testsupport::RanInWriteLimitedChild()) return;
  StartTwl69({}, {}, 400);  // 4400 bytes
  tw::testsupport::CWriteLimit limit(10240);
  const std::string path = Path("full.xml");
  ASSERT_TRUE(RunWithBlock(path, 1000));
  limit.Lift();
  EXPECT_EQ(Status(), p232test::CannotWriteStatus(path, 2000, 4400)) << Log();
  ExpectPartialOfWholeBlocks(path, 10240, memory.substr(0, 2000));
  EXPECT_FALSE(fs::exists(Path("full.hex")));
}

// A TWL 95 whose upload at 115200 fails is switched back: the instrument
// and the port end at the starting rate.
TEST_F(UploadFaults, ATwl95UploadAt115200ThatFailsGoesBackToTheStartingRate) {
  auto options = Options();
  options.identity.deviceType = "TWL95";
  options.samples = 8;
  driver.AnswerBox("Portalk232", "Missing command file:*", IDOK);
  StartConnected(options);
  tw::instruments::SFault fault;
  ASSERT_TRUE(tw::instruments::ParseFault("wrongcrc:100", &fault));
  instrument->AddFault(fault);
  const std::string path = Path("t95.xml");
  ASSERT_TRUE(RunWithBlock(path, 100));
  EXPECT_EQ(Status(), "Upload failed - 0 of 4096 bytes, the first missing at address 0. The instrument sent no good "
                      "block at address 0 in 4 tries.")
      << Log();
  const std::vector<std::string> commands = instrument->Instrument()->Commands();
  const auto count = [&](const std::string& c) { return std::count(commands.begin(), commands.end(), c); };
  EXPECT_EQ(count("SetBaudRate=115200"), 2);
  EXPECT_EQ(count("SetBaudRate=9600"), 2);
  const std::vector<long> rates = RatesApplied();
  ASSERT_GE(rates.size(), 2u);
  EXPECT_EQ(rates.back(), 9600);
  EXPECT_EQ(Controller()->GetLink()->GetBaud(), 9600);
  EXPECT_TRUE(fs::exists(Partial(path)));
}

}  // namespace
}  // namespace p232test
