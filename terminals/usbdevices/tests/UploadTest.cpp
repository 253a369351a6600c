// PortalkUSB's uploads over simulated loggers, driven through its window in
// the test's process: the blocks asked for, the data file and its partial
// name, the .asc of a TWL 83plus and the recent uploads of a TWL 97, Upload
// All's numbering and pacing, and how an unplugged device, a silent one and
// a Cancel end a run.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/instruments/MemoryImage.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminals/usbdevices/RangeSearch.h"
#include "terminals/usbdevices/TimeDialogs.h"
#include "terminals/usbdevices/UploadNames.h"
#include "terminals/usbdevices/UploadDialogs.h"
#include "terminals/usbdevices/tests/ProgramHarness.h"

namespace usbtest {
namespace {

using namespace usbDevices;
namespace fs = std::filesystem;

class Uploads : public ProgramTest {
 protected:
  // Upload of the selected TWL 83plus into `name`, in the format given.
  void UploadSelected(const std::string& name, bool binary = true) {
    const fs::path path = tw::testing::SandboxDir() / name;
    driver.AnswerFileDialog(path.string());
    driver.OnDialog("Upload Data", [&](HWND box) {
      driver.Click(box, binary ? IDC_FORMAT_BINARY : IDC_FORMAT_TEXT);
      driver.Click(box, IDOK);
    });
    ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD));
  }
  // Upload of samples `first` to `last` of the selected TWL 97 into `name`,
  // started and not waited for.
  void StartTwl97SampleRangeUpload(const std::string& name, const char* first, const char* last) {
    driver.AnswerFileDialog((tw::testing::SandboxDir() / name).string());
    driver.OnDialog("Upload Data from an TWL97", [&, first, last](HWND box) {
      driver.Click(box, IDC_BY_SAMPLE_RANGE_97);
      driver.SetText(box, IDC_FIRST_SAMPLE, first);
      driver.SetText(box, IDC_LAST_SAMPLE, last);
      driver.Click(box, IDOK);
    });
    ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD));
  }
  bool WaitForRunEnd() {
    return PumpUntil([&] { return !dialog->GetUploadManager()->IsRunning() && !dialog->IsTaskRunning(); }, 120);
  }
  static std::vector<std::string> UploadCommands(tw::instruments::CUsbInstrument& instrument) {
    std::vector<std::string> commands;
    for (const std::string& command : instrument.Instrument()->Commands())
      if (command.rfind("UploadData:", 0) == 0) commands.push_back(command);
    return commands;
  }
  static std::unique_ptr<tw::instruments::CMemoryImage> Memory(uint32_t bytes) {
    return std::make_unique<tw::instruments::CSeededMemoryImage>(bytes, 1, 1, 7);
  }
};

TEST_F(Uploads, AWholeTwl83plusUploadIsItsFileAndItsAsc) {
  Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  UploadSelected("cast.XML");
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(Status(), "Upload completed");
  const fs::path file = tw::testing::SandboxDir() / "cast.XML";
  ASSERT_TRUE(fs::exists(file));
  const std::string text = tw::testing::ReadFile(file);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n<!--PortalkUSB-->\r\n", 0), 0u) << text.substr(0, 80);
  EXPECT_NE(text.find("<BuildDate>11-Sep-2013 15:35:16 GMT</BuildDate>"), std::string::npos);
  EXPECT_NE(text.find("\r\n<InstrumentRawData>\r\n"), std::string::npos);
  const std::string end = "</TWLDataUploadFile>";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_TRUE(fs::exists(tw::testing::SandboxDir() / "cast.asc"));
  const auto& run = dialog->GetUploadManager()->LastRun();
  ASSERT_EQ(run.outcomes.size(), 1u);
  EXPECT_EQ(run.outcomes[0].state, SUploadOutcome::kSucceeded);
  EXPECT_TRUE(run.outcomes[0].converted);
  EXPECT_EQ(UploadCommands(*instruments[0]).size(), 1u);
  // Only a TWL 97 upload goes into the recent uploads.
  EXPECT_TRUE(CMostRecentUploads::Instance().Paths().empty());
  EXPECT_TRUE(TestDriver::IsEnabled(Main(), IDC_UPLOAD));
}

// The whole data file, byte for byte, as other tools read it: the frame,
// the instrument state as the logger gave it (its clock's reading aside),
// comments holding "]]>" over two CDATA sections, the blocks, and no line
// end after the closing tag.
TEST_F(Uploads, TheDataFileOfATwl83plusUploadEqualsItsGoldenCopy) {
  Plug("TWL83plus", "0831234", Memory(1000));
  Start();
  ASSERT_TRUE(Rescan());
  const fs::path file = tw::testing::SandboxDir() / "golden.XML";
  driver.AnswerFileDialog(file.string());
  driver.OnDialog("Upload Data", [&](HWND box) {
    driver.Click(box, IDC_FORMAT_BINARY);
    driver.SetText(box, IDC_COMMENTS, "Station 4 ]]> deck test");
    driver.Click(box, IDOK);
  });
  ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD));
  ASSERT_TRUE(WaitForRunEnd());
  ASSERT_EQ(Status(), "Upload completed");
  std::string text = tw::testing::ReadFile(file);
  const std::string clock = "<DateTime>";
  const std::size_t at = text.find(clock);
  ASSERT_NE(at, std::string::npos);
  text.replace(at + clock.size(), 19, "2024-03-05T07:08:09");
  EXPECT_EQ(text, tw::testing::ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "golden" / "twl83plus_upload.xml"));
}

TEST_F(Uploads, ConvertXmlDataConvertsAWholeUploadAndRefusesACutOne) {
  Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  UploadSelected("cast.XML");
  ASSERT_TRUE(WaitForRunEnd());
  const fs::path file = tw::testing::SandboxDir() / "cast.XML", asc = tw::testing::SandboxDir() / "cast.asc";
  const std::string converted = tw::testing::ReadFile(asc);
  fs::remove(asc);
  driver.AnswerFileDialog(file.string());
  driver.OnDialog("Convert Data for TWL 83plus", [&](HWND box) { driver.Click(box, IDOK); });
  ASSERT_TRUE(driver.Click(Main(), IDC_CONVERT));
  // The conversion runs on a thread of its own.
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(asc) && tw::testing::ReadFile(asc).size() >= converted.size(); }));
  EXPECT_EQ(tw::testing::ReadFile(asc).substr(0, 200), converted.substr(0, 200));
  // The same upload cut inside its data: no .asc, and the log says why.
  const std::string whole = tw::testing::ReadFile(file);
  const std::size_t data = whole.find("<Data");
  ASSERT_NE(data, std::string::npos);
  const fs::path cut = tw::testing::WriteFile(tw::testing::SandboxDir() / "cut.XML",
                                              whole.substr(0, data + 200) + whole.substr(data + 260));
  const std::string before = Log();
  driver.AnswerFileDialog(cut.string());
  ASSERT_TRUE(driver.Click(Main(), IDC_CONVERT));
  ASSERT_TRUE(PumpUntil([&] { return Log().find("cut.XML", before.size()) != std::string::npos; }));
  EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "cut.asc"));
  EXPECT_NE(Log().find("Cannot convert file " + cut.string() + ". the upload block at address 0 holds 11972 of its "
                       "12000 bytes.",
                       before.size()),
            std::string::npos);
}

TEST_F(Uploads, BlocksAreOf512000BytesAtMost) {
  struct {
    uint32_t bytes;
    std::vector<std::string> commands;
  } cases[] = {
      {512000, {"UploadData:0,512000"}},
      {512001, {"UploadData:0,512000", "UploadData:512000,1"}},
  };
  for (const auto& c : cases) {
    Plug("TWL83plus", "083" + std::to_string(c.bytes), Memory(c.bytes));
    Start();
    ASSERT_TRUE(Rescan());
    UploadSelected("blocks.XML");
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(UploadCommands(*instruments.back()), c.commands) << c.bytes;
    const auto& outcome = dialog->GetUploadManager()->LastRun().outcomes.at(0);
    EXPECT_EQ(outcome.bytesWritten, c.bytes);
    EXPECT_EQ(outcome.bytesToUpload, c.bytes);
    CloseWindow();
    app.ShutDown();
    started = false;
    instruments.clear();
    fs::remove(tw::testing::SandboxDir() / "blocks.XML");
  }
}

TEST_F(Uploads, AHexadecimalUploadCountsTwoCharactersAByte) {
  Plug("TWL83plus", "0831000", Memory(1000));
  Start();
  ASSERT_TRUE(Rescan());
  tw::os::DebugOutputCapture traces;
  UploadSelected("hex.XML", false);
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(Status(), "Upload completed");
  EXPECT_EQ(dialog->GetUploadManager()->LastRun().outcomes.at(0).bytesWritten, 1000);
  // The job's progress counter expected the block and its overhead, doubled.
  EXPECT_NE(traces.Joined().find("bytes of data = 1000; blocks = 1; block_overhead = 274; total = 2548"),
            std::string::npos);
  const std::vector<std::string> commands = instruments[0]->Instrument()->Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "SetUploadType=0"), commands.end());
}

// A last block that brings fewer bytes than asked (its Bytes and CRC telling
// so) is asked again; three of them fail the job with the reason and nothing
// takes the final name.
TEST_F(Uploads, ALastBlockShorterThanAskedIsAskedAgainAndNeverWrittenAsWhole) {
  const struct {
    uint64_t shortReplies;
    bool whole;
  } cases[] = {{1, true}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortReplies);
    auto& instrument = Plug("TWL83plus", "0831000", Memory(1000));
    Start();
    ASSERT_TRUE(Rescan());
    tw::instruments::SFault fault;
    fault.kind = tw::instruments::EFault::kFewerBytes;
    fault.count = c.shortReplies;
    instrument.AddFault(fault);
    UploadSelected("short.XML");
    ASSERT_TRUE(WaitForRunEnd());
    const fs::path file = tw::testing::SandboxDir() / "short.XML";
    const auto& outcome = dialog->GetUploadManager()->LastRun().outcomes.at(0);
    const std::vector<std::string> asked(c.whole ? 2 : 3, "UploadData:0,1000");
    EXPECT_EQ(UploadCommands(instrument), asked);
    if (c.whole) {
      EXPECT_EQ(outcome.state, SUploadOutcome::kSucceeded);
      EXPECT_EQ(outcome.bytesWritten, 1000);
      EXPECT_TRUE(fs::exists(file));
    } else {
      EXPECT_EQ(outcome.state, SUploadOutcome::kFailed);
      EXPECT_EQ(outcome.reason,
                "0 of 1000 bytes (UploadData:0,1000: the block at address 0 brings 750 of the 1000 bytes asked)");
      EXPECT_EQ(outcome.bytesWritten, 0);
      EXPECT_FALSE(fs::exists(file));
      EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "short.asc"));
    }
    CloseWindow();
    app.ShutDown();
    started = false;
    instruments.clear();
    for (const auto& item : fs::directory_iterator(tw::testing::SandboxDir()))
      if (item.path().filename().string().rfind("short.", 0) == 0) fs::remove(item.path());
  }
}

// An instrument that chatters inside the first block: its reply runs past
// what the block can bring and the job fails at once with the reason, the
// block never asked again and what came kept under the partial name.
TEST_F(Uploads, AChatteringDeviceFailsItsJobAfterOneReplyOfGarbage) {
  auto& instrument = Plug("TWL83plus", "0831001", Memory(600000));
  Start();
  ASSERT_TRUE(Rescan());
  tw::instruments::SFault fault;
  fault.kind = tw::instruments::EFault::kChatter;
  fault.offset = instrument.Simulated().Line().Statistics().produced + 300000;
  instrument.AddFault(fault);
  UploadSelected("chatter.XML");
  ASSERT_TRUE(WaitForRunEnd());
  const auto& outcome = dialog->GetUploadManager()->LastRun().outcomes.at(0);
  EXPECT_EQ(outcome.state, SUploadOutcome::kFailed);
  EXPECT_EQ(outcome.reason, "0 of 600000 bytes (the reply to UploadData:0,512000 brought more than 2177024 characters "
                            "without its end: the line brings garbage)");
  EXPECT_EQ(UploadCommands(instrument), std::vector<std::string>{"UploadData:0,512000"});
  EXPECT_EQ(Status(), "Upload failed - " + dialog->GetUploadManager()->LastRun().devices[0] + ": " + outcome.reason +
                          ". See error log.");
  const fs::path file = tw::testing::SandboxDir() / "chatter.XML";
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(TWTerminal::CUploadDataFile::PartialPathOf(file.string())));
}

TEST_F(Uploads, AnUnpluggedDeviceEndsItsJobFailedWithTheBytesItGot) {
  // Pulled out in the first block, in the second and in the last.
  const uint32_t cases[] = {100000, 600000, 1100000};
  for (const uint32_t unplugAfter : cases) {
    auto& instrument = Plug("TWL83plus", "0839999", Memory(1200000));
    Start();
    ASSERT_TRUE(Rescan());
    const fs::path file = tw::testing::SandboxDir() / "cut.XML";
    // The line hangs up that many bytes into what the upload brings.
    tw::instruments::SFault fault;
    fault.kind = tw::instruments::EFault::kHangUp;
    fault.offset = instrument.Simulated().Line().Statistics().produced + unplugAfter;
    instrument.AddFault(fault);
    UploadSelected("cut.XML");
    ASSERT_TRUE(WaitForRunEnd());
    const auto& run = dialog->GetUploadManager()->LastRun();
    ASSERT_EQ(run.outcomes.size(), 1u);
    EXPECT_EQ(run.outcomes[0].state, SUploadOutcome::kFailed);
    EXPECT_NE(run.outcomes[0].reason.find(" of 1200000 bytes"), std::string::npos) << run.outcomes[0].reason;
    EXPECT_EQ(Status().rfind("Upload failed - " + run.devices[0] + ": ", 0), 0u) << Status();
    // Nothing whole: no final name, no .asc; the part stays under its partial name.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "cut.asc"));
    bool partial = false;
    for (const auto& item : fs::directory_iterator(tw::testing::SandboxDir()))
      partial |= item.path().filename().string().rfind("cut.XML", 0) == 0;
    EXPECT_TRUE(partial);
    // The device's entry stays for another try.
    EXPECT_EQ(dialog->GetDiscovery().GetDictionary().size(), 1u);
    CloseWindow();
    app.ShutDown();
    started = false;
    instruments.clear();
    for (const auto& item : fs::directory_iterator(tw::testing::SandboxDir()))
      if (item.path().filename().string().rfind("cut.", 0) == 0) fs::remove(item.path());
  }
}

TEST_F(Uploads, ACancelledUploadIsToldAsCancelledAndNotConverted) {
  Plug("TWL83plus", "0831234", Memory(3000000));
  Start();
  ASSERT_TRUE(Rescan());
  UploadSelected("stopped.XML");
  ASSERT_TRUE(PumpUntil([&] {
    CUpload* job = dialog->GetUploadManager()->Job(0);
    return job && job->ReaderBytes() > 200000;
  }));
  ASSERT_TRUE(driver.Click(Main(), IDC_CANCEL_TASK));
  ASSERT_TRUE(WaitForRunEnd());
  const auto& run = dialog->GetUploadManager()->LastRun();
  ASSERT_EQ(run.outcomes.size(), 1u);
  EXPECT_EQ(run.outcomes[0].state, SUploadOutcome::kCancelled);
  EXPECT_FALSE(run.outcomes[0].converted);
  EXPECT_NE(Status().find("cancel"), std::string::npos) << Status();
  EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "stopped.XML"));
  EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "stopped.asc"));
  EXPECT_TRUE(TestDriver::IsEnabled(Main(), IDC_UPLOAD));
}

TEST_F(Uploads, UploadAllNumbersItsJobsAndStartsThem600msApart) {
  const fs::path folder = tw::testing::SandboxDir() / "all";
  fs::create_directories(folder);
  Plug("TWL83plus", "0831111");
  Plug("TWL83plus", "0832222");
  Plug("TWL83plus", "123");
  Start();
  ASSERT_TRUE(Rescan());
  ASSERT_EQ(dialog->GetDiscovery().GetDictionary().size(), 3u);
  // An .ASC left from before is asked about though its .XML is not there.
  const std::string date = TodayText("");
  tw::testing::WriteFile(folder / ("TWL83plus31111_" + date + ".asc"), "old");
  std::vector<std::string> asked;
  driver.OnDialog("Upload All", [&](HWND box) {
    asked = TestDriver::Items(box, TWBuildDlg::CMultipleMessagesDlg::kList);
    driver.Click(box, IDOK);
  });
  driver.AnswerFolderDialog(folder.string());
  ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD_ALL));
  EXPECT_EQ(asked, (std::vector<std::string>{(folder / ("TWL83plus31111_" + date + ".asc")).string()}));
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(Status(), "Uploads completed");
  const auto& run = dialog->GetUploadManager()->LastRun();
  ASSERT_EQ(run.outcomes.size(), 3u);
  for (const auto& outcome : run.outcomes) EXPECT_EQ(outcome.state, SUploadOutcome::kSucceeded) << outcome.reason;
  const std::vector<DWORD>& starts = dialog->GetUploadManager()->StartTicks();
  ASSERT_EQ(starts.size(), 3u);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], kUploadStartPacingMs) << i;
  for (int i = 0; i < 3; ++i) EXPECT_NE(Log().find(tw::os::CrtFormat("Instance %d: uploading data to", i)), std::string::npos);
  for (const char* name : {"TWL83plus31111_", "TWL83plus32222_", "TWL123_"}) {
    EXPECT_TRUE(fs::exists(folder / (name + date + ".XML"))) << name;
    EXPECT_TRUE(fs::exists(folder / (name + date + ".asc"))) << name;
  }
  EXPECT_NE(tw::testing::ReadFile(folder / ("TWL83plus31111_" + date + ".asc")), "old");
}

// A device that gave no type and serial is asked about:
// alone, Upload All is cancelled with a box; beside an identified one, No
// ends the command and Yes uploads the identified one, the other told
// failed.
TEST_F(Uploads, UploadAllAsksAboutDevicesWithoutTypeOrSerial) {
  const fs::path folder = tw::testing::SandboxDir() / "all";
  fs::create_directories(folder);
  Plug("", "");  // answers, but with an empty type and serial
  Start();
  ASSERT_TRUE(PumpUntil(
      [&] {
        dialog->GetDiscovery().OnTimer();
        return dialog->GetDiscovery().GetDictionary().size() == 1 && !dialog->GetDiscovery().IsIdentificationBusy() &&
               !dialog->IsTaskRunning();
      },
      60));
  ASSERT_TRUE(dialog->GetDiscovery().GetDictionary().begin()->second->m_strDeviceType.empty());
  driver.AnswerFolderDialog(folder.string());
  driver.AnswerBox("Upload All", "No device type and serial number obtained for any devices.  Upload cancelled.", IDOK);
  ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD_ALL));
  EXPECT_FALSE(dialog->IsTaskRunning());
  EXPECT_TRUE(TestDriver::IsEnabled(Main(), IDC_UPLOAD_ALL));
  EXPECT_EQ(driver.Boxes().size(), 1u);

  Plug("TWL83plus", "0831111");
  ASSERT_TRUE(PumpUntil(
      [&] {
        dialog->GetDiscovery().OnTimer();
        return dialog->GetDiscovery().GetDictionary().size() == 2 && !dialog->GetDiscovery().IsIdentificationBusy() &&
               !dialog->IsTaskRunning();
      },
      60));
  const std::string silent = dialog->GetDiscovery().GetDictionary().begin()->second->m_strDeviceType.empty()
                                 ? dialog->GetDiscovery().GetDictionary().begin()->first
                                 : std::next(dialog->GetDiscovery().GetDictionary().begin())->first;
  for (const bool go : {false, true}) {
    SCOPED_TRACE(go);
    std::vector<std::string> asked;
    driver.AnswerFolderDialog(folder.string());
    driver.OnDialog("Upload All", [&](HWND box) {
      asked = TestDriver::Items(box, TWBuildDlg::CMultipleMessagesDlg::kList);
      driver.Click(box, go ? IDOK : IDNO);
    });
    ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD_ALL));
    EXPECT_EQ(asked, std::vector<std::string>{silent});
    if (!go) {
      EXPECT_FALSE(dialog->IsTaskRunning());
      EXPECT_TRUE(TestDriver::IsEnabled(Main(), IDC_UPLOAD_ALL));
      EXPECT_TRUE(UploadCommands(*instruments[1]).empty());
      continue;
    }
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_NE(Status(), "Uploads completed");
    EXPECT_EQ(UploadCommands(*instruments[1]).size(), 1u);
    EXPECT_TRUE(fs::exists(folder / ("TWL83plus31111_" + TodayText("") + ".XML")));
  }
}

TEST_F(Uploads, ATwl97UploadEntersTheRecentUploads) {
  Plug("TWL97", "9733333");
  Start({"/DeviceType=TWL97"});
  ASSERT_TRUE(Rescan());
  const fs::path file = tw::testing::SandboxDir() / "logger.XML";
  driver.AnswerFileDialog(file.string());
  driver.OnDialog("Upload Data from an TWL97", [&](HWND box) { driver.Click(box, IDOK); });
  ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD));
  ASSERT_TRUE(WaitForRunEnd());
  EXPECT_EQ(Status(), "Upload completed");
  EXPECT_EQ(CMostRecentUploads::Instance().Paths(), (std::vector<std::string>{file.string()}));
  // Saved where the TWL 97 logger software reads it.
  CMostRecentUploads::Instance().Clear();
  ASSERT_EQ(CMostRecentUploads::Instance().Load(GetProgramPaths().mostRecentUploads), 0);
  EXPECT_EQ(CMostRecentUploads::Instance().Paths(), (std::vector<std::string>{file.string()}));
  EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "logger.asc"));
}

// The TWL 97's range is found by reading its pages (one "uploadData:" each,
// counted by the simulated logger) and only the pages of the range are
// uploaded. 1000 samples a minute from 1 January 2024 fill pages 0 to 8.
class Twl97Range : public Uploads {
 protected:
  void SetUp() override {
    Uploads::SetUp();
    Plug("TWL97", "9744444", nullptr, {}, 1000);
    Start({"/DeviceType=TWL97"});
    ASSERT_TRUE(Rescan());
  }
  void Upload(const std::function<void(HWND)>& choose, const std::string& name = "range.XML") {
    driver.AnswerFileDialog((tw::testing::SandboxDir() / name).string());
    driver.OnDialog("Upload Data from an TWL97", [&](HWND box) {
      choose(box);
      driver.Click(box, IDOK);
    });
    ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD));
    ASSERT_TRUE(WaitForRunEnd());
  }
  void ChooseDate(HWND box, int button, int year, int month, int day, int hour) {
    driver.OnDialog("Select Date and Time", [=, this](HWND dates) {
      EXPECT_TRUE(driver.SelectDate(dates, IDC_CALENDAR, year, month, day));
      EXPECT_TRUE(driver.SetText(dates, IDC_HOURS, std::to_string(hour)));
      EXPECT_TRUE(driver.SetText(dates, IDC_MINUTES, "0"));
      EXPECT_TRUE(driver.Click(dates, IDOK));
    });
    EXPECT_TRUE(driver.Click(box, button));
  }
  int PageReads() { return CommandCount(*instruments[0], "uploadData:"); }
  static constexpr int kBytes = 8 * 512 + 20 + 4 * (1000 - 8 * 123);
};

TEST_F(Twl97Range, ASampleRangeUploadsThePagesThatHoldIt) {
  struct {
    const char* first;
    const char* last;
    const char* command;
  } cases[] = {
      // Samples 200 and 400 lie in pages 1 (123-245) and 3 (369-491).
      {"200", "400", "UploadData:512,1536"},
      // The last page is short: the range ends with the memory.
      {"990", "999", "UploadData:4096,84"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const int readsBefore = PageReads();
    Upload(
        [&](HWND box) {
          driver.Click(box, IDC_BY_SAMPLE_RANGE_97);
          driver.SetText(box, IDC_FIRST_SAMPLE, c.first);
          driver.SetText(box, IDC_LAST_SAMPLE, c.last);
        },
        std::string("range") + c.first + ".XML");
    EXPECT_EQ(Status(), "Upload completed");
    const std::vector<std::string> commands = UploadCommands(*instruments[0]);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), c.command);
    EXPECT_GT(PageReads() - readsBefore, 0);
    EXPECT_LE(PageReads() - readsBefore, SearchIterationsFor(kBytes));
    EXPECT_TRUE(fs::exists(tw::testing::SandboxDir() / (std::string("range") + c.first + ".XML")));
  }
}

TEST_F(Twl97Range, AStartBeforeTheFirstPageGivesAddressZero) {
  Upload([&](HWND box) {
    driver.Click(box, IDC_BY_RANGE);
    ChooseDate(box, IDC_START_DATE_BUTTON, 2023, 12, 31, 0);
    ChooseDate(box, IDC_END_DATE_BUTTON, 2024, 1, 1, 4);  // sample 240, in page 1
  });
  EXPECT_EQ(Status(), "Upload completed");
  EXPECT_EQ(UploadCommands(*instruments[0]), (std::vector<std::string>{"UploadData:0,1024"}));
  EXPECT_LE(PageReads(), SearchIterationsFor(kBytes));
}

// A page the logger refuses to read, or never answers, ends the search: the
// log says so, the job fails, and no upload is asked for nor any file left.
// The unanswered read ends on the manual clock, moved on once it was sent.
TEST_F(Twl97Range, APageThatCannotBeReadEndsTheSearchAndUploadsNothing) {
  for (const auto kind : {tw::instruments::EFault::kRefusedBlock, tw::instruments::EFault::kUnansweredBlock}) {
    const bool silent = kind == tw::instruments::EFault::kUnansweredBlock;
    SCOPED_TRACE(silent ? "unanswered" : "refused");
    std::optional<tw::os::ManualClock> clock;
    if (silent) clock.emplace(tw::os::Ticks());
    // The logger's line reads the clock on a thread of its own: with a
    // manual clock it stops before the clock goes, however the case ends.
    auto stopLine = [&](std::optional<tw::os::ManualClock>* held) {
      if (*held) instruments[0]->Stop();
    };
    std::unique_ptr<std::optional<tw::os::ManualClock>, decltype(stopLine)> lineStopsFirst(&clock, stopLine);
    tw::instruments::SFault fault;
    fault.kind = kind;
    instruments[0]->AddFault(fault);
    const int readsBefore = PageReads();
    StartTwl97SampleRangeUpload("unread.XML", "200", "400");
    ASSERT_TRUE(PumpUntil([&] {
      if (clock && PageReads() > readsBefore) clock->Advance(250);
      return !dialog->GetUploadManager()->IsRunning() && !dialog->IsTaskRunning();
    }, 120));
    const auto& run = dialog->GetUploadManager()->LastRun();
    ASSERT_EQ(run.outcomes.size(), 1u);
    EXPECT_EQ(run.outcomes[0].state, SUploadOutcome::kFailed);
    EXPECT_EQ(run.outcomes[0].reason, "the address range could not be found");
    EXPECT_EQ(Status().rfind("Upload failed - ", 0), 0u) << Status();
    EXPECT_NE(Log().find("Failed to find starting address.  Try uploading all data."), std::string::npos);
    if (silent) {
      EXPECT_NE(Log().find(" - timeout."), std::string::npos);
    }
    EXPECT_EQ(PageReads() - readsBefore, 1);
    EXPECT_TRUE(UploadCommands(*instruments[0]).empty());
    for (const auto& item : fs::directory_iterator(tw::testing::SandboxDir()))
      EXPECT_NE(item.path().filename().string().rfind("unread", 0), 0u) << item.path();
  }
}

// A memory of no page, or less than one, is not searched: the log says why
// and nothing is uploaded.
TEST_F(Uploads, ATwl97MemoryShorterThanAPageIsNotSearched) {
  for (const uint32_t samples : {0u, 20u}) {  // 0 and 100 bytes
    SCOPED_TRACE(samples);
    Plug("TWL97", "97" + std::to_string(10000 + samples), nullptr, {}, samples);
    Start({"/DeviceType=TWL97"});
    ASSERT_TRUE(Rescan());
    StartTwl97SampleRangeUpload("short.XML", "0", "5");
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_NE(Status(), "Upload completed");
    EXPECT_NE(Log().find(tw::os::CrtFormat("The memory holds %u bytes, less than one page of 512", samples * 5)),
              std::string::npos);
    EXPECT_EQ(CommandCount(*instruments.back(), "uploadData:"), 0);
    EXPECT_TRUE(UploadCommands(*instruments.back()).empty());
    EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "short.XML"));
    CloseWindow();
    app.ShutDown();
    started = false;
    instruments.clear();
  }
}

TEST_F(Uploads, AnUploadIntoAFolderThatIsNoneIsRefusedWithTheFolderAndWhy) {
  Plug("TWL83plus", "0831234", Memory(1000));
  Start();
  ASSERT_TRUE(Rescan());
  const fs::path file = tw::testing::SandboxDir() / "not a folder";
  tw::testing::WriteFile(file, "x");
  const struct {
    fs::path folder;
    const char* why;
  } cases[] = {{file, "Not a directory"}, {tw::testing::SandboxDir() / "missing", "No such file or directory"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.string());
    driver.AnswerFileDialog((c.folder / "up.XML").string());
    const std::string told = "Folder is not valid: '" + c.folder.string() + "/'. " + c.why;
    driver.AnswerBox("", told, IDOK);
    // The dialog stays open for another name.
    driver.OnDialog("Upload Data", [&](HWND box) {
      driver.Click(box, IDOK);
      driver.Click(box, IDCANCEL);
    });
    ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD));
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes().back().text, told);
  }
  EXPECT_EQ(CommandCount(*instruments.back(), "uploadData:"), 0);
  EXPECT_FALSE(dialog->IsTaskRunning());
}

TEST_F(Uploads, ARefusedUploadAllEnablesTheControlsAgain) {
  Plug("TWL83plus", "0831111");
  Start();
  ASSERT_TRUE(Rescan());
  driver.CancelFolderDialog();
  ASSERT_TRUE(driver.Click(Main(), IDC_UPLOAD_ALL));
  EXPECT_FALSE(dialog->IsTaskRunning());
  EXPECT_EQ(dialog->GetTask(), TASK_NONE);
  EXPECT_TRUE(TestDriver::IsEnabled(Main(), IDC_UPLOAD_ALL));
}

}  // namespace
}  // namespace usbtest
