// Uploads through the simulated modem from an addressed instrument behind
// it: the data file's head and elements, the addressed instrument's memory,
// the TWL 81's text upload, and a cut line.
#include <algorithm>
#include <filesystem>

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

class Uploading : public PortalkIMTest {
 protected:
  // Instruments `ids` of `type` behind a SIM (its remote modem of ID `id`),
  // each with 100 samples of 25 bytes seeded by its ID, the program connected to `id`.
  void StartConnected(std::vector<int> ids, int id, const std::string& type = "TWL66plus-IM",
                      const std::string& firmware = "2.3.1", uint32_t samples = 100) {
    for (int each : ids) {
      tw::instruments::SSimulatedInstrumentOptions instrument;
      instrument.identity.deviceType = type;
      instrument.identity.firmwareVersion = firmware;
      // Firmware before wrapped headers answers them as text.
      instrument.settings.wrappedHeaders = TWTerminal::FirmwareSupportsWrappedHeaders(type.c_str(), firmware.c_str());
      instruments.push_back(std::make_unique<tw::instruments::CSimulatedInstrument>(
          instrument, std::make_unique<tw::instruments::CSeededMemoryImage>(samples, 25, 1, 10 + each)));
      ASSERT_TRUE(bus->Add(each, instruments.back()->Responder(), "id = %02d\r\n"));
    }
    tw::instruments::SSimulatedModemOptions options = ModemOptions(EModemKind::kSim);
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
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  std::string memory;
  std::string pageBlockSize;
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
  // Firmware 2.0 reports no headers: 10000 samples give 10000 / 2000 + 1 of them.
  StartConnected({5}, 5, "TWL66plus-IM", "2.0", 10000);
  bool aborted = false;
  ASSERT_TRUE(RunUpload(Path("old.xml"), nullptr, [&] {
    // The headers come before the blocks: the first block ends the test's interest.
    if (!aborted && Asked(5, "uploadData:0,800\r\n")) {
      aborted = true;
      Controller()->OnAbort();
    }
  }));
  // One request for headers 1 to 6 (repeated, within the limit of four, while unanswered).
  const std::vector<std::string> commands = Commands(5);
  std::vector<std::string> headers;
  std::copy_if(commands.begin(), commands.end(), std::back_inserter(headers),
               [](const std::string& c) { return c.rfind("GetHeaders", 0) == 0; });
  ASSERT_FALSE(headers.empty()) << Log();
  for (const std::string& request : headers) EXPECT_EQ(request, "GetHeaders:1,6\r\n");
  EXPECT_LE(headers.size(), 8u);
  const std::string partial = tw::testing::ReadFile(TWTerminal::CUploadDataFile::PartialPathOf(Path("old.xml")));
  EXPECT_NE(partial.find("<headers>\r\n"), std::string::npos);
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

}  // namespace
}  // namespace pimtest
