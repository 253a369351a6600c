// Uploads through the simulated modem from an addressed instrument behind
// it: the data file's head and elements, the addressed instrument's memory,
// the TWL 81's text upload, the old-way headers, an instrument deaf to the
// executed tag, the IMM's waits, a cut line, a chattering instrument, a full
// disk and the overwrite question.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "platform/instruments/InstrumentFaults.h"
#include "platform/instruments/MemoryImage.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk232/tests/UploadHarness.h"
#include "terminals/portalkv2/portalkim/UploadThread.h"
#include "terminals/portalkv2/portalkim/tests/PortalkIMHarness.h"

namespace pimtest {
namespace {

using tw::instruments::EModemKind;
using tw::instruments::IInstrumentOutput;
using tw::instruments::IInstrumentResponder;

// An instrument that does not hear the first `times` "OutputExecutedTag=Y"
// lines it is sent: every other byte reaches it as it comes.
class CDeafToTheExecutedTag : public IInstrumentResponder {
 public:
  CDeafToTheExecutedTag(IInstrumentResponder& instrument, int times) : m_instrument(instrument), m_deaf(times) {}
  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override {
    static const std::string kTag = "OutputExecutedTag=Y\r\n";
    m_held.push_back(byte);
    if (m_deaf > 0 && kTag.compare(0, m_held.size(), m_held) == 0) {
      if (m_held.size() == kTag.size()) {
        --m_deaf;
        m_held.clear();
      }
      return;
    }
    for (char held : m_held) m_instrument.OnReceived(held, ticks, out);
    m_held.clear();
  }
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override { m_instrument.OnTick(ticks, out); }
  void WakeUp(uint64_t ticks) override { m_instrument.WakeUp(ticks); }

 private:
  IInstrumentResponder& m_instrument;
  int m_deaf;
  std::string m_held;
};

// An instrument that answers `command` with `count` characters of garbage
// before its reply: a reply that runs far past what its request can bring.
class CChatterBefore : public IInstrumentResponder {
 public:
  CChatterBefore(IInstrumentResponder& instrument, std::string command, std::size_t count)
      : m_instrument(instrument), m_command(std::move(command)), m_count(count) {}
  void OnReceived(char byte, uint64_t ticks, IInstrumentOutput& out) override {
    m_line.push_back(byte);
    if (m_line == m_command) {
      std::mt19937 random(7);
      std::string garbage;
      for (std::size_t i = 0; i < m_count; ++i) garbage.push_back(tw::instruments::GarbageByte(random));
      out.Send(garbage);
    }
    if (byte == '\n') m_line.clear();
    m_instrument.OnReceived(byte, ticks, out);
  }
  void OnTick(uint64_t ticks, IInstrumentOutput& out) override { m_instrument.OnTick(ticks, out); }
  void WakeUp(uint64_t ticks) override { m_instrument.WakeUp(ticks); }

 private:
  IInstrumentResponder& m_instrument;
  const std::string m_command;
  const std::size_t m_count;
  std::string m_line;
};

class Uploading : public PortalkIMTest {
 protected:
  // Instruments `ids` of `type` behind a SIM (its remote modem of ID `id`),
  // each with 100 samples of 25 bytes seeded by its ID, the program connected to `id`.
  void StartConnected(std::vector<int> ids, int id, const std::string& type = "TWL66plus-IM",
                      const std::string& firmware = "2.3.1", uint32_t samples = 100, uint32_t profiles = 1) {
    for (int each : ids) {
      tw::instruments::SSimulatedInstrumentOptions instrument;
      instrument.identity.deviceType = type;
      instrument.identity.firmwareVersion = firmware;
      // Firmware before wrapped headers answers them as text.
      instrument.settings.wrappedHeaders = TWTerminal::FirmwareSupportsWrappedHeaders(type.c_str(), firmware.c_str());
      instruments.push_back(std::make_unique<tw::instruments::CSimulatedInstrument>(
          instrument, std::make_unique<tw::instruments::CSeededMemoryImage>(samples, 25, profiles, 10 + each)));
      IInstrumentResponder* responder = &instruments.back()->Responder();
      if (unansweredExecutedTags > 0) {
        deaf.push_back(std::make_unique<CDeafToTheExecutedTag>(*responder, unansweredExecutedTags));
        responder = deaf.back().get();
      }
      if (!chatterBefore.empty()) {
        chatter.push_back(std::make_unique<CChatterBefore>(*responder, chatterBefore, 30000));
        responder = chatter.back().get();
      }
      ASSERT_TRUE(bus->Add(each, *responder, "id = %02d\r\n"));
    }
    tw::instruments::SSimulatedModemOptions options = ModemOptions(modemKind);
    options.modem.configType = immConfigType;
    options.line.recordPath = recordPath;
    tw::instruments::SRemoteModemSettings remote;
    remote.id = id;
    options.remoteModem = remote;
    StartModem(options);
    Write(TWTerminal::KEY_USE_FIXED_ID, "1");
    Write(TWTerminal::KEY_FIXED_ID, std::to_string(id).c_str());
    Write(12, "0");  // no header asked
    StartProgram(ProgramFolder({type}));
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Controller()->IdAvailable()) << Log();
    const std::size_t at = static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    const auto& image = instruments[at]->Replies().Memory();
    memory.clear();
    for (uint32_t i = 0; i < image.Bytes(); ++i) memory.push_back(static_cast<char>(image.ByteAt(i)));
  }
  // Upload... at the page's block size unless given; `during` is asked while
  // the upload runs; true when the thread ended.
  bool RunUpload(const std::string& path, const char* blockSize = nullptr,
                 const std::function<void()>& during = nullptr) {
    driver.AnswerFileDialog(path);
    driver.OnDialog("Upload Data", [&, blockSize](HWND d) {
      pageBlockSize = TestDriver::Text(d, PT95::CUploadPropertyPage::IDC_BLOCK_SIZE);
      if (blockSize) {
        EXPECT_TRUE(driver.SetText(d, PT95::CUploadPropertyPage::IDC_BLOCK_SIZE, blockSize));
      }
      EXPECT_TRUE(driver.Click(d, PT95::IDC_SHEET_UPLOAD));
    });
    if (!driver.ChooseMenu(Frame()->GetSafeHwnd(), "Upload...")) return false;
    TestDriver::PumpPending();
    return PumpUntil([&] {
      if (during) during();
      return Controller()->GetImUploadThread() && !Controller()->GetImUploadThread()->IsThreadRunning() &&
             Controller()->IsImIdle();
    }, 600);
  }
  bool Asked(int id, const std::string& command) {
    const std::vector<std::string> commands = Commands(id);
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  }
  // What instrument `id` of the cable was asked (after its address), in order.
  std::vector<std::string> Commands(int id) {
    std::vector<std::string> texts;
    for (const auto& exchange : bus->Exchanges())
      if (exchange.id == id && !exchange.reply) texts.push_back(exchange.bytes);
    return texts;
  }
  // The GetHeaders requests instrument `id` took, in order.
  std::vector<std::string> HeaderRequests(int id) {
    std::vector<std::string> headers;
    for (const std::string& c : Commands(id))
      if (c.rfind("GetHeaders", 0) == 0) headers.push_back(c);
    return headers;
  }
  // An upload that is aborted when its first block was asked: the headers come before it.
  bool UploadUpToTheBlocks(const std::string& path, int id) {
    bool aborted = false;
    return RunUpload(path, nullptr, [&] {
      if (!aborted && Asked(id, "uploadData:0,800\r\n")) {
        aborted = true;
        Controller()->OnAbort();
      }
    });
  }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  std::string memory;
  std::string pageBlockSize;
  // Set before StartConnected.
  EModemKind modemKind = EModemKind::kSim;
  int immConfigType = 1;
  int unansweredExecutedTags = 0;
  std::string recordPath;
  std::string chatterBefore;  // a request answered with garbage first
  std::vector<std::unique_ptr<CDeafToTheExecutedTag>> deaf;
  std::vector<std::unique_ptr<CChatterBefore>> chatter;
};

TEST_F(Uploading, TheAddressedInstrumentsMemoryComesInBlocksOfEightHundred) {
  StartConnected({5, 7}, 7);
  const std::string path = Path("seven.xml");
  ASSERT_TRUE(RunUpload(path));
  EXPECT_EQ(pageBlockSize, "800");
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  const std::string file = tw::testing::ReadFile(path);
  EXPECT_EQ(file.substr(0, 43), "<?xml version=\"1.0\"?>\r\n<!-- PortalkIM -->\r\n");
  EXPECT_NE(file.find("<PortalkIM>\r\n<SoftwareVersion>2.3.0</SoftwareVersion>\r\n<BuildDate>11-Sep-2013</BuildDate>"),
            std::string::npos);
  for (const char* element : {"<HardwareData", "<StatusData", "<ConfigurationData", "<CalibrationCoefficients",
                              "<EventCounters", "<InstrumentRawData>"})
    EXPECT_NE(file.find(element), std::string::npos) << element;
  EXPECT_EQ(p232test::MemoryOf(path), memory);
  const std::vector<std::string> seven = Commands(7);
  EXPECT_NE(std::find(seven.begin(), seven.end(), "OutputExecutedTag=Y\r\n"), seven.end());
  EXPECT_NE(std::find(seven.begin(), seven.end(), "uploadData:0,800\r\n"), seven.end());
  EXPECT_NE(std::find(seven.begin(), seven.end(), "uploadData:2400,100\r\n"), seven.end());
  for (const std::string& command : Commands(5)) EXPECT_EQ(command.rfind("uploadData", 0), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(TWTerminal::CUploadDataFile::PartialPathOf(path)));
  p232test::ExpectProgressBarStoppedEmpty(Frame());
}

TEST_F(Uploading, ATwl81IsToldToUploadTextBeforeTheBlocks) {
  StartConnected({5}, 5, "TWL81-IM");
  ASSERT_TRUE(RunUpload(Path("minnow.xml")));
  const std::vector<std::string> commands = Commands(5);
  const auto type = std::find(commands.begin(), commands.end(), "SetUploadType=0\r\n");
  ASSERT_NE(type, commands.end()) << Log();
  const auto first = std::find_if(commands.begin(), commands.end(),
                                  [](const std::string& c) { return c.rfind("uploadData", 0) == 0; });
  EXPECT_LT(type, first);
  EXPECT_EQ(p232test::MemoryOf(Path("minnow.xml")), memory);
}

TEST_F(Uploading, OldFirmwareGetsItsEstimatedHeadersTheOldWay) {
  // Firmware 2.0 reports no headers: 10000 samples give 10000 / 2000 + 1 of them, in one request.
  StartConnected({5}, 5, "TWL66plus-IM", "2.0", 10000);
  ASSERT_TRUE(UploadUpToTheBlocks(Path("old.xml"), 5));
  EXPECT_EQ(HeaderRequests(5), std::vector<std::string>{"GetHeaders:1,6\r\n"}) << Log();
  const std::string partial = tw::testing::ReadFile(TWTerminal::CUploadDataFile::PartialPathOf(Path("old.xml")));
  EXPECT_NE(partial.find("<headers>\r\nhdr   1 "), std::string::npos);
}

TEST_F(Uploading, FirmwareTwoOneGetsAThousandOfItsHeadersInFourRequestsOfTwoHundredFifty) {
  StartConnected({5}, 5, "TWL66plus-IM", "2.1", 1500, 1500);
  ASSERT_TRUE(UploadUpToTheBlocks(Path("many.xml"), 5));
  EXPECT_EQ(HeaderRequests(5), (std::vector<std::string>{"GetHeaders:1,250\r\n", "GetHeaders:251,500\r\n",
                                                          "GetHeaders:501,750\r\n", "GetHeaders:751,1000\r\n"}))
      << Log();
  EXPECT_NE(Log().find("MemorySummary Headers = 1500, maximum Headers = 1000. Upload will write only 1000 headers."),
            std::string::npos);
  // Each reply as it came, inside the lower-case element: headers 1 to 1000.
  const std::string partial = tw::testing::ReadFile(TWTerminal::CUploadDataFile::PartialPathOf(Path("many.xml")));
  const std::size_t open = partial.find("<headers>\r\n");
  const std::size_t close = partial.find("</headers>\r\n");
  ASSERT_NE(open, std::string::npos);
  ASSERT_NE(close, std::string::npos);
  const std::string headers = partial.substr(open, close - open);
  std::size_t lines = 0;
  for (std::size_t at = headers.find("hdr "); at != std::string::npos; at = headers.find("hdr ", at + 1)) ++lines;
  EXPECT_EQ(lines, 1000u);
  EXPECT_NE(headers.find("hdr 1000 "), std::string::npos);
  EXPECT_EQ(headers.find("hdr 1001 "), std::string::npos);
}

TEST_F(Uploading, AnInstrumentThatThreeTimesDoesNotAnswerTheExecutedTagIsStillUploaded) {
  unansweredExecutedTags = 3;
  StartConnected({5}, 5);
  const std::string path = Path("deaf.xml");
  ASSERT_TRUE(RunUpload(path));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  const std::vector<std::string> commands = Commands(5);
  const auto status = std::find(commands.begin(), commands.end(), "GetSD\r\n");
  EXPECT_EQ(std::count(commands.begin(), status, "OutputExecutedTag=Y\r\n"), 3);
  EXPECT_EQ(p232test::MemoryOf(path), memory);
}

TEST_F(Uploading, AnImmOfTheSecondConfigurationWaitsForItsTagAndPromptBeforeEachStateRequest) {
  modemKind = EModemKind::kImm;
  immConfigType = 2;
  recordPath = Path("line.txt");
  StartConnected({5}, 5);
  ASSERT_EQ(Controller()->GetLocalModemType(), pt66im::kModemImmConfig2);
  ASSERT_TRUE(RunUpload(Path("imm.xml")));
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  modem->Stop();
  // The line's record, one exchange a line: "<ms> RX|TX|EV <bytes>". Before
  // each state request after the first the line stood quiet through both
  // waits of 100 ms, besides the pauses after the request's own first nine
  // characters (10 ms each): a request is recorded when its line end came.
  std::istringstream record(tw::testing::ReadFile(recordPath));
  std::string line;
  long long lastSent = -1;
  std::map<std::string, long long> quiet;
  while (std::getline(record, line)) {
    std::istringstream fields(line);
    long long ms = 0;
    std::string kind, bytes;
    fields >> ms >> kind >> bytes;
    if (kind == "TX") lastSent = ms;
    for (const char* request : {"GetSD", "GetCD", "GetCC", "GetEC"})
      if (kind == "RX" && bytes == std::string("\"#05") + request + "\\r\\n\"" && lastSent >= 0)
        quiet[request] = ms - lastSent;
  }
  ASSERT_EQ(quiet.size(), 4u) << tw::testing::ReadFile(recordPath);
  for (const auto& [request, ms] : quiet) EXPECT_GE(ms, 200 + 9 * 10) << request;
}

TEST_F(Uploading, ACutInductiveLineEndsTheUploadFailedWithThePartialFileKept) {
  StartConnected({7}, 7);
  const std::string path = Path("cut.xml");
  bool cut = false;
  ASSERT_TRUE(RunUpload(path, nullptr, [&] {
    if (!cut && Asked(7, "uploadData:800,800\r\n")) {
      cut = true;
      tw::instruments::SLinkConditions conditions;
      conditions.cut = true;
      modem->Link().SetConditions(conditions);
    }
  }));
  // What came before the cut is kept (whole blocks), and it says where the rest begins.
  const std::string status = Status();
  EXPECT_EQ(status.rfind("Upload failed - ", 0), 0u) << status << Log();
  EXPECT_NE(status.find(" of 2500 bytes, the first missing at address "), std::string::npos) << status;
  EXPECT_FALSE(std::filesystem::exists(path));
  const std::string partial = tw::testing::ReadFile(TWTerminal::CUploadDataFile::PartialPathOf(path));
  EXPECT_NE(partial.find("<InstrumentRawData>"), std::string::npos) << partial.size();
  // Nothing was converted.
  EXPECT_FALSE(std::filesystem::exists(Path("cut.hex")));
  p232test::ExpectProgressBarStoppedEmpty(Frame());
}

// An instrument that chatters in the second block: its reply runs past what
// the block can bring and the upload gives up at once, with the reason,
// never asking garbage again; what came stays in the partial file. The
// garbage is 30000 characters, far more than the upload waits for: the
// test's clock stands while the line is busy, so endless chatter would hold it.
TEST_F(Uploading, AChatteringLineEndsTheUploadAfterOneReplyOfGarbage) {
  chatterBefore = "uploadData:800,800\r\n";
  StartConnected({7}, 7);
  const std::string path = Path("chatter.xml");
  ASSERT_TRUE(RunUpload(path));
  EXPECT_EQ(Status(), "Upload failed - 800 of 2500 bytes, the first missing at address 800. The reply to "
                      "uploadData:800,800 brought more than 4424 characters without its end: the line brings garbage.")
      << Log();
  std::vector<std::string> blocks;
  for (const std::string& command : Commands(7))
    if (command.rfind("uploadData:", 0) == 0) blocks.push_back(command);
  EXPECT_EQ(blocks, (std::vector<std::string>{"uploadData:0,800\r\n", "uploadData:800,800\r\n"}));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_NE(tw::testing::ReadFile(TWTerminal::CUploadDataFile::PartialPathOf(path)).find("<TWLDataUpload startAddr='0'"),
            std::string::npos);
}

TEST_F(Uploading, AnExistingFileIsOverwrittenOnlyAfterThePortalkUploadQuestion) {
  StartConnected({7}, 7);
  const std::string path = Path("again.xml");
  tw::testing::WriteFile(path, "an earlier upload");
  driver.AnswerBox("PortalkUpload", "OK to overwrite " + path + "?", IDYES);
  ASSERT_TRUE(RunUpload(path));
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_EQ(Status(), "Upload completed.") << Log();
  EXPECT_EQ(p232test::MemoryOf(path), memory);
}

TEST_F(Uploading, MessagesOfTheRs485UploadLoseTheirNumbers) {
  const struct {
    const char* rs485;
    const char* im;
  } cases[] = {{"Upload failed (11) - bytes = 0.", "Upload failed - bytes = 0."},
               {"Upload cancelled (12).", "Upload cancelled."},
               {"Upload failed - (42) too many retries", "Upload failed - too many retries"},
               {"uploadData failed (41) - trying again, same block size.",
                "uploadData failed - trying again, same block size."},
               {"GetTempPath failed (20) in CUploadThread::WriteInstrumentState()",
                "GetTempPath failed in CUploadThread::WriteInstrumentState()"},
               {"Sensor (main) stays", "Sensor (main) stays"}};
  for (const auto& c : cases) EXPECT_EQ(pt66im::WithoutMessageNumber(c.rs485), c.im) << c.rs485;
}

// A folder that cannot take the file (a file stands where the folder
// should be) is told with the file and why, not only in the log.
TEST_F(Uploading, AnUploadIntoAFolderThatCannotTakeTheFileIsToldWithTheFileAndWhy) {
  StartConnected({4}, 4);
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
                                                      memory, 800, 6400);
}

// A port another program holds is told with the port and why at Connect
// (after the fixed text with which every failed connect ends).
TEST_F(PortalkIMTest, APortAnotherProgramHoldsIsToldWithThePortAndWhy) {
  StartModem(ModemOptions(EModemKind::kSim));
  p232test::CPortHolder holder;
  ASSERT_TRUE(holder.Holding());
  StartProgram();
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Status(), "Connect failed - See log. COM1 is in use by another application.") << Log();
}

}  // namespace
}  // namespace pimtest
