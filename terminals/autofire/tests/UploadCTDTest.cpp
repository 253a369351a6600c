// The CTD uploads through the sampler: the cast headers of the CTD's "DH"
// reply, kept by cast number within their limits whatever the instrument
// sends; the sampler told "ue" and "ud" around the CTD's dialogue, each on
// its own line.
#include <algorithm>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/config/69OxbowCTD.h"
#include "platform/config/72StowlogCTD.h"
#include "platform/config/CTDImportExport.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/ClassicCtd.h"
#include "platform/instruments/HoldfastDevice.h"
#include "platform/instruments/TextDialectDevice.h"
#include "platform/testing/GoldenFile.h"
#include "terminals/autofire/Upload69.h"
#include "terminals/autofire/Upload69plus.h"
#include "terminals/autofire/Upload72.h"
#include "terminals/autofire/UploadCTD.h"
#include "terminals/autofire/UploadGUI.h"
#include "terminals/autofire/UploadParametersDialog.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "terminals/autofire/tests/ControllerHarness.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace autofire_test {
namespace {

namespace fs = std::filesystem;

// After a command that moves the CTD to another rate the program sends the
// command's LF 100 ms after its CR and reopens its port at the new rate; the
// CTD, at that rate already, mishears the LF and echoes a byte of garbage. On
// a line that byte comes within a character's time, before the reopened port
// empties what came; the simulated line's thread may bring it after the
// reopen on a busy machine, beside the echo of the command's line end. So
// the few bytes before the first scan (the echo, that garbage) are left out;
// everything from the first scan on stays for the checks.
std::string FromTheFirstScan(const std::string& data) {
  const std::size_t first = data.find_first_of("0123456789ABCDEF");
  return first != std::string::npos && first <= 6 ? data.substr(first) : data;
}

// The common part alone, its reply queue filled by the test or its own
// RunUpload given.
class CCtdPart : public CUploadCTD {
 public:
  using CUploadCTD::CUploadCTD;
  ~CCtdPart() override { WaitForThread(); }
  int InitializeUpload() override { return 1; }
  void Reply(const std::string& text) {
    for (char c : text) m_ReplyQueue.Append(c);
  }
  std::function<EUploadOutcome(CCtdPart&)> run;
  using CUploadCTD::SendCommandAndSaveReply;

 protected:
  EUploadOutcome RunUpload() override { return run ? run(*this) : kUploadSucceeded; }
};

std::string LogText(const std::string& path) { return tw::testing::ReadFile(path); }

// A wake-up's line ends (the stack may take a paced CR LF as two).
bool IsLineEnd(const std::string& request) {
  for (const char* end : {"took \"\\r\\n\"", "took \"\\r\"", "took \"\\n\""})
    if (request.find(end) != std::string::npos) return true;
  return false;
}

class CastHeaders : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "headers.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  // The headers of `reply` as an upload of `type` reads them.
  std::unique_ptr<CCtdPart> Parse(int type, const std::string& reply, int* count) {
    settings.reset(CSettings::Create(type));
    auto upload = std::make_unique<CCtdPart>(settings.get());
    upload->Reply(reply);
    *count = upload->ParseCastHeaders();
    return upload;
  }
  std::unique_ptr<CSettings> settings;
  std::string logPath;
};

TEST_F(CastHeaders, TheDialectsHeaderLinesAreReadByCastNumber) {
  int count = 0;
  // As the TWL 69 numbers them (from 0), with the prompt's lines around.
  auto upload = Parse(kAFM69,
                      "\r\nDH\r\ncast 0 03/05 14:00:00 samples 0 to 559 avg = 1 \r\n"
                      "cast 1 03/05 15:00:00 samples 560 to 1119 avg = 1 \r\n"
                      "cast 2 03/05 16:00:00 samples 1120 to 1679 avg = 1 \r\nS>",
                      &count);
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(upload->mooredHeaders);
  EXPECT_EQ(upload->firstCast, 0);
  EXPECT_EQ(upload->lastCast, 2);
  EXPECT_EQ(upload->firstScan, 0);
  EXPECT_EQ(upload->lastScan, 1679);
  ASSERT_NE(upload->CastHeader(1), nullptr);
  EXPECT_EQ(upload->CastHeader(1)->text, "* cast 1 03/05 15:00:00 samples 560 to 1119 avg = 1 \r\n");
  EXPECT_EQ(upload->CastHeader(1)->firstScan, 560);
  EXPECT_EQ(upload->GetAllCastHeaders(),
            "* cast 0 03/05 14:00:00 samples 0 to 559 avg = 1 \r\n"
            "* cast 1 03/05 15:00:00 samples 560 to 1119 avg = 1 \r\n"
            "* cast 2 03/05 16:00:00 samples 1120 to 1679 avg = 1 \r\n");
  EXPECT_EQ(upload->m_ReplyQueue.QueueSize(), 0);

  // The TWL 72 and the Holdfast count "smpls"; a line with "samples" is no header of theirs.
  upload = Parse(kSipper72, "cast 3 03/05 14:00:00 smpls 10 to 20 avg = 1\r\ncast 4 samples 21 to 30\r\n", &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(upload->firstCast, 3);
  upload = Parse(kHoldfast2plus, "cast   1 05 Mar 2024 14:00:00 smpls 0 to 332, avg = 1\r\n", &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(upload->CastHeader(1)->lastScan, 332);
}

TEST_F(CastHeaders, WithoutCastTheMooredHeadersAreRead) {
  int count = 0;
  auto upload = Parse(kAFM69plus, "hdr  7 05 Mar 2024 samples 1 to 4000\r\nS>", &count);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(upload->mooredHeaders);
  EXPECT_EQ(upload->firstScan, 1);
  EXPECT_EQ(upload->lastScan, 4000);
  upload = Parse(kAFM69plus, "no headers here\r\nS>", &count);
  EXPECT_EQ(count, 0);
}

// What a malformed reply could make of the table: each header that breaks a
// limit is refused with a line in the log and takes no room; a gap and a
// missing cast are looked up, never indexed past.
TEST_F(CastHeaders, HeadersBeyondTheLimitsAreRefusedAndAMissingCastIsNeverIndexed) {
  struct SCase {
    const char* line;
    const char* logged;
  };
  const SCase refused[] = {
      {"cast 2147483647 03/05 samples 0 to 10", "cast number 2147483647 is outside 0 to 9999"},
      {"cast 99999999999999 03/05 samples 0 to 10", "cast number 9999999999999 is outside 0 to 9999"},
      {"cast -1 03/05 samples 0 to 10", "cast number -1 is outside 0 to 9999"},
      {"cast 4 03/05 samples 0 to 2147483647", "scan numbers 0 to 2147483647 are outside 0 to 99999999"},
      {"cast 4 03/05 samples 20 to 10", "first scan 20 comes after last scan 10"},
  };
  for (const SCase& c : refused) {
    int count = -1;
    auto upload = Parse(kAFM69, std::string(c.line) + "\r\nS>", &count);
    EXPECT_EQ(count, 0) << c.line;
    EXPECT_TRUE(upload->CastHeaders().empty()) << c.line;
    EXPECT_NE(LogText(logPath).find(std::string("Cast header refused (") + c.logged + "): '" + c.line + "'."),
              std::string::npos)
        << c.line << "\n" << LogText(logPath);
  }
  int count = 0;
  const std::string longLine = "cast 5 03/05 samples 0 to 10 " + std::string(300, 'x');
  auto upload = Parse(kAFM69,
                      "cast 1 03/05 samples 0 to 10\r\ncast 2 03/05 samples 11 to 20\r\n"
                      "cast 2 03/05 samples 21 to 30\r\ncast 5 03/05 samples 31 to 40\r\n" +
                          longLine + "\r\ncast 2147483647 03/05 samples 41 to 50\r\nS>",
                      &count);
  EXPECT_EQ(count, 3) << "1, 2 and 5: the second 2, the long line and the huge number refused";
  EXPECT_EQ(upload->firstCast, 1);
  EXPECT_EQ(upload->lastCast, 5);
  EXPECT_EQ(upload->lastScan, 40);
  EXPECT_EQ(upload->CastHeader(2)->firstScan, 11);
  EXPECT_EQ(upload->CastHeader(3), nullptr) << "the gap";
  EXPECT_EQ(upload->CastHeader(2147483647), nullptr);
  const std::string log = LogText(logPath);
  EXPECT_NE(log.find("Cast header refused (cast 2 came before): 'cast 2 03/05 samples 21 to 30'."), std::string::npos);
  EXPECT_NE(log.find("Cast header refused (the line is longer than 255 characters)"), std::string::npos);
  EXPECT_NE(log.find("No header for cast 3."), std::string::npos);
}

// ---- the sampler's signal

class SamplerSignal : public ControllerTest {};

TEST_F(SamplerSignal, UeAndUdGoToTheSamplerAtItsLineAndTheCtdIsTalkedToAtItsOwn) {
  setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
  StartStack("AFM", "TWL69plus");
  StartController(kAFM69plus);
  ConnectWith(ID_CONNECT_CTD);
  ASSERT_EQ(controller->Target(), kTargetCtd);
  auto upload = std::make_unique<CCtdPart>(frame.settings.get());
  std::atomic<int> started{-1}, ended{-1}, status{-1};
  upload->run = [&](CCtdPart& self) {
    started = self.SignalSampler(true);
    status = self.SendCommandAndSaveReply("ds\r\n", 7000);
    ended = self.SignalSampler(false);
    return kUploadSucceeded;
  };
  driver.AnswerBox("PortalkAF2", "Upload complete.", [](const std::string&, const std::string&, UINT) { return IDOK; });
  const std::size_t before = Requests().size();
  controller->StartUpload(std::move(upload));
  RunUntil([&] { return ended >= 0; });
  RunUntil([&] { return !controller->IsBusy(); });
  EXPECT_EQ(started, 1);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(controller->Target(), kTargetCtd);
  EXPECT_EQ(controller->BaudRate(), 9600);
  std::vector<std::string> commands;
  const std::vector<std::string> all = Requests();
  for (std::size_t k = before; k < all.size(); ++k)
    if (!IsLineEnd(all[k])) commands.push_back(all[k]);
  EXPECT_EQ(commands, (std::vector<std::string>{"AFM took \"ue\\r\\n\" at 4800 7E1, DTR on",
                                                "TWL69plus took \"ds\\r\\n\" at 9600 8N1, DTR off",
                                                "AFM took \"ud\\r\\n\" at 4800 7E1, DTR on"}));
}

// ---- the scan blocks through the sampler

// The sampler and, behind it, a CTD of the older commands whose memory is
// the simulated cast of its configuration.
class ScanUploads : public ControllerTest {
 protected:
  void StartClassicStack(const std::string& ctd, uint32_t casts, long ctdBaud = 9600, double maxDepth = 0,
                         bool paced = false, const std::string& sampler = "AFM") {
    setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kControllerPort;
    options.line.line.baud = ctdBaud;
    options.line.paced = paced;
    options.firingController = sampler;
    options.ctd = ctd;
    options.classicCommands = true;
    options.profiles = casts;
    if (maxDepth > 0) options.cast.maxDepth = maxDepth;
    options.settings.startAwake = false;
    options.settings.sleepAfterMs = 0;
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    path = (tw::testing::SandboxDir() / "cast.hex").string();
  }
  void StartCtdController(int type, const std::function<void(CSettings&)>& adjust) {
    StartController(type, [&](CSettings& s) {
      s.m_HeaderOptionCTD = 2;
      s.m_UploadBlockSize = 100;
      // The simulated CTD's own line, found by the first try of the search.
      s.m_BaudRate = 9600;
      s.m_DataBits = 8;
      s.m_Parity = 'N';
      if (adjust) adjust(s);
    });
    ConnectWith(ID_CONNECT_CTD);
    ASSERT_EQ(controller->Target(), kTargetCtd);
  }
  // The upload given, as the Upload command starts one, with the file
  // question answered: the end box's text.
  std::string Run(std::unique_ptr<CUpload> upload) {
    driver.AnswerFileDialog(path);
    std::atomic<bool> ended{false};
    std::string endText;
    driver.AnswerBox("PortalkAF2", "Upload *", [&](const std::string&, const std::string& text, UINT) {
      endText = text;
      ended = true;
      return IDOK;
    });
    controller->StartUpload(std::move(upload));
    RunUntil([&] { return ended.load(); });
    RunUntil([&] { return !controller->IsBusy(); });
    return endText;
  }
  // The memory's scans first to last (from 0) as the CTD sends them, a line each.
  std::string Scans(int first, int last) const {
    std::string text;
    for (int i = first; i <= last; ++i) text += instrument->Cast()->ScanText(i) + "\r\n";
    return text;
  }
  int ScanCount() const { return instrument->Cast()->GetScanCount(); }
  // The commands from the sampler's "ue" on, without the wake-ups.
  std::vector<std::string> Commands() {
    std::vector<std::string> seen;
    bool from = false;
    for (const std::string& r : Requests()) {
      from = from || r.find("\"ue\\r\\n\"") != std::string::npos;
      if (from && !IsLineEnd(r)) seen.push_back(r.substr(0, r.find(" at ")));
    }
    return seen;
  }
  // The Upload command refused before its thread, with `box`: true when the
  // box came and nothing runs.
  bool UploadRefusedWith(const char* box) {
    std::atomic<bool> told{false};
    driver.AnswerBox("PortalkAF2", box, [&](const std::string&, const std::string&, UINT) {
      told = true;
      return IDOK;
    });
    controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
    return told && !controller->IsBusy() && CurrentUploadGUI() == nullptr;
  }
  // A TWL 69 whose deployment and upload rates are its own line's, with its
  // configuration file: the file's path.
  std::string StartTwl69AtOneRate(int option);
  std::string path;
};

// Through the Sipper the same: it hears "ue" and "ud" as the module does.
TEST_F(ScanUploads, ThroughTheSipperTheCtdIsUploadedTheSameWay) {
  StartClassicStack("TWL69plus", 1, 9600, 0, false, "Sipper");
  StartCtdController(kSipper69plus, [](CSettings& s) { s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE; });
  EXPECT_EQ(RunUpload(path), "Upload complete.");
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_EQ(text.substr(text.find("\r\n*END*\r\n") + 9), Scans(0, ScanCount() - 1));
  std::vector<std::string> sipper;
  for (const std::string& r : Requests())
    if (r.rfind("Sipper took \"u", 0) == 0) sipper.push_back(r.substr(0, r.find(" at ")));
  EXPECT_EQ(sipper, (std::vector<std::string>{"Sipper took \"ue\\r\\n\"", "Sipper took \"ud\\r\\n\""}));
}

// The logging CTDs of the text dialect behind the module (the stack's own,
// as the demonstration gives them): every cast into its own file under its
// header line as DH gave it, with the scans of the cast's DH range. The
// TWL 69 echoes its block commands and sends each block at the rate its code
// names; the TWL 72 sends each cast whole for its cast command, at the upload
// rate when it has another, or by "dd" blocks with a firmware before 3.0.
TEST_F(ScanUploads, TheTextDialectsCastsEachIntoItsFileWithTheScansOfItsHeader) {
  struct SCase {
    const char* title;
    const char* ctd;
    const char* ctdName;
    int type;
    int configuration;  // -1: none asked for
    const char* sampleWord;
    int uploadBaud;  // 0: the CTD's own
    int firmware;
    const char* command;  // a command of the upload, as the CTD took it
  };
  const SCase cases[] = {
      {"TWL 69plus", "TWL69plus", "TWL 69plus", kAFM69plus, -1, " samples ", 0, 1, "DD0,99"},
      {"TWL 69", "TWL69", "TWL 69", kAFM69, CTD_69, " samples ", 0, 1, "DD30,99"},
      {"TWL 69 at 38400", "TWL69", "TWL 69", kAFM69, CTD_69, " samples ", 38400, 1, "DD50,332"},
      {"TWL 72 by cast", "TWL72", "TWL 72", kAFM72, CTD_72, " smpls ", 0, 1, "db1"},
      {"TWL 72 by cast at 38400", "TWL72", "TWL 72", kAFM72, CTD_72, " smpls ", 38400, 1, "da3"},
      {"TWL 72 by scans", "TWL72", "TWL 72", kAFM72, CTD_72, " smpls ", 0, 0, "dd0,99"},
  };
  setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.title);
    const fs::path folder = tw::testing::SandboxDir() / c.title;
    fs::create_directories(folder);
    std::string configuration;
    if (c.configuration >= 0) {
      std::unique_ptr<CCTD> ctd(CreateCTDObject(c.configuration));
      tw::instruments::FillTypicalCalibration(*ctd);
      configuration = (folder / "ctd.xmlcon").string();
      ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(ctd.get(), configuration.c_str()));
    }
    controller.reset();
    instrument.reset();
    StartStack("AFM", c.ctd);
    path = (folder / "cast.hex").string();
    StartCtdController(c.type, [&](CSettings& s) {
      s.m_UploadOption = UPLOAD_ALL_DATA_SEPARATED_BY_CAST;
      s.m_UploadBaudRate = c.uploadBaud ? c.uploadBaud : s.m_BaudRate;
      s.m_FirmwareVersion = c.firmware;
      s.m_XMLConPath = configuration;
      // At another rate, a cast a block: the port changes its rate twice a block.
      if (c.uploadBaud) s.m_UploadBlockSize = 1000;
    });
    if (c.uploadBaud) FollowRateChanges();
    else clockStep = 5;
    EXPECT_EQ(RunUpload(path), "Upload complete.") << Log();
    tw::instruments::CTextDialectDevice* ctd = instrument->TextCtd();
    ASSERT_NE(ctd, nullptr);
    const std::vector<std::string> commands = ctd->Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), c.command), commands.end())
        << ::testing::PrintToString(commands);
    std::istringstream headers(ctd->HeaderText());
    int cast = 0;
    for (std::string line; std::getline(headers, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ++cast;
      SCOPED_TRACE(line);
      int first = -1, last = -1;
      const std::string counted = line.substr(line.find(c.sampleWord) + std::strlen(c.sampleWord));
      ASSERT_EQ(std::sscanf(counted.c_str(), "%d to %d", &first, &last), 2);
      const fs::path file = folder / ("cast00" + std::to_string(cast) + ".hex");
      ASSERT_TRUE(fs::exists(file)) << Log();
      const std::string text = tw::testing::ReadFile(file.string());
      const std::size_t end = text.find("\r\n*END*\r\n");
      ASSERT_NE(end, std::string::npos);
      EXPECT_EQ(text.substr(0, text.find("\r\n")), std::string("* Tarnwell ") + c.ctdName + " Data File:");
      EXPECT_NE(text.substr(0, end).find("\r\n* " + line + "\r\n"), std::string::npos) << "the header line whole";
      // Every scan a whole line of hexadecimal, as many as the range holds
      // (the echo of a cast command's line end may stand before them).
      std::istringstream scans(c.uploadBaud ? FromTheFirstScan(text.substr(end + 9)) : text.substr(end + 9));
      int lines = 0;
      for (std::string scan; std::getline(scans, scan);) {
        scan.erase(std::remove(scan.begin(), scan.end(), '\r'), scan.end());
        if (scan.empty()) continue;
        ++lines;
        EXPECT_EQ(scan.find_first_not_of("0123456789ABCDEF"), std::string::npos)
            << tw::instruments::EscapeBytes(scan.substr(0, 60));
      }
      EXPECT_EQ(lines, last - first + 1);
    }
    EXPECT_EQ(cast, 3);
    EXPECT_EQ(controller->BaudRate(), 9600) << "the port at the CTD's rate again";
  }
}

// A cast command a CTD of older firmware does not know brings its refusal,
// never a file that takes it for the cast.
TEST_F(ScanUploads, ACastCommandTheCtdRefusesFailsTheCastAndSaysWhy) {
  setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
  std::unique_ptr<CCTD> twl72(CreateCTDObject(CTD_72));
  tw::instruments::FillTypicalCalibration(*twl72);
  const std::string configuration = (tw::testing::SandboxDir() / "twl72.xmlcon").string();
  ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(twl72.get(), configuration.c_str()));
  // The settings say firmware 3.0 or later; the TWL 72 has an older one, without the cast command.
  StartStack("AFM", "TWL72");
  instrument->TextCtd()->SetFirmware("TWL 72 V 2.9");
  path = (tw::testing::SandboxDir() / "cast.hex").string();
  StartCtdController(kAFM72, [&](CSettings& s) {
    s.m_UploadOption = UPLOAD_ALL_DATA_SEPARATED_BY_CAST;
    s.m_UploadBaudRate = s.m_BaudRate;
    s.m_FirmwareVersion = 1;
    s.m_XMLConPath = configuration;
  });
  EXPECT_NE(RunUpload(path), "Upload complete.");
  EXPECT_NE(Log().find("The TWL 72 answered 'unknown command: "), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "cast001.hex")) << "no file under its name";
}

// A 69plus upload whose blocks the test can spoil: before the block of the
// tries it names goes out, one byte of its first scan is lost on the line.
class CSpoiledUpload : public CUpload69plus {
 public:
  CSpoiledUpload(const CSettings* settings, tw::instruments::CSimulatedInstrument& line, std::set<int> spoiled)
      : CUpload69plus(settings), m_line(line), m_spoiled(std::move(spoiled)) {}
  ~CSpoiledUpload() override { WaitForThread(); }
  bool RequestBlock(int first, int last) override {
    if (m_spoiled.count(++m_requests)) {
      tw::instruments::SFault drop;
      drop.kind = tw::instruments::EFault::kDropBytes;
      drop.offset = m_line.Line().Statistics().produced + 30;
      m_line.AddFault(drop);
    }
    return CUpload69plus::RequestBlock(first, last);
  }

 private:
  tw::instruments::CSimulatedInstrument& m_line;
  std::set<int> m_spoiled;
  int m_requests = 0;
};

TEST_F(ScanUploads, AllDataIntoOneFileBlockByBlockBetweenUeAndUd) {
  StartClassicStack("TWL69plus", 2);
  StartCtdController(kAFM69plus, [](CSettings& s) { s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE; });
  EXPECT_EQ(RunUpload(path), "Upload complete.");
  ASSERT_TRUE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + ".partial"));
  const std::string text = tw::testing::ReadFile(path);
  const std::size_t end = text.find("\r\n*END*\r\n");
  ASSERT_NE(end, std::string::npos);
  const std::string header = text.substr(0, end);
  EXPECT_EQ(header.rfind("* Tarnwell TWL 69plus Data File:\r\n* FileName = " + path +
                             "\r\n* Software Version PortalkAF 2.1.4\r\n",
                         0),
            0u)
      << header;
  EXPECT_NE(header.find("* System UpLoad Time = "), std::string::npos);
  EXPECT_NE(header.find("\r\n* TWL 69plus V 1.4  SERIAL NO. "), std::string::npos) << header;
  EXPECT_NE(header.find("\r\n* cast   1 "), std::string::npos) << header;
  EXPECT_NE(header.find("\r\n* cast   2 "), std::string::npos) << header;
  EXPECT_EQ(text.substr(end + 9), Scans(0, ScanCount() - 1));
  const std::vector<std::string> commands = Commands();
  ASSERT_GE(commands.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 5),
            (std::vector<std::string>{"AFM took \"ue\\r\\n\"", "TWL69plus took \"ds\\r\\n\"",
                                      "TWL69plus took \"DH\\r\\n\"", "TWL69plus took \"outputformat=0\\r\\n\"",
                                      "TWL69plus took \"DD1,100\\r\\n\""}));
  EXPECT_EQ(commands[commands.size() - 2], "TWL69plus took \"outputformat=4\\r\\n\"");
  EXPECT_EQ(commands.back(), "AFM took \"ud\\r\\n\"");
  const int blocks = (ScanCount() + 99) / 100;
  EXPECT_EQ(static_cast<int>(commands.size()), 6 + blocks);
}

// A block spoiled once is asked for again and the file is whole; spoiled
// on every try it is written as it came on the third, and the user is
// warned however the upload ended.
TEST_F(ScanUploads, ABadBlockIsAskedForAgainAndOnlyWrittenWithItsWarning) {
  StartClassicStack("TWL69plus", 1);
  StartCtdController(kAFM69plus, [](CSettings& s) { s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE; });
  EXPECT_EQ(Run(std::make_unique<CSpoiledUpload>(frame.settings.get(), *instrument, std::set<int>{2})),
            "Upload complete.");
  std::string text = tw::testing::ReadFile(path);
  EXPECT_EQ(text.substr(text.find("\r\n*END*\r\n") + 9), Scans(0, ScanCount() - 1));
  EXPECT_NE(Log().find("Scan length error; scan# = 101 + 0; expected length = "), std::string::npos) << Log();
  EXPECT_NE(Log().find(" Will retry the block."), std::string::npos);

  fs::remove(path);
  EXPECT_EQ(Run(std::make_unique<CSpoiledUpload>(frame.settings.get(), *instrument, std::set<int>{1, 2, 3})),
            std::string("Upload complete.\n\n") + kTransferErrorsWarning);
  text = tw::testing::ReadFile(path);
  const std::string data = text.substr(text.find("\r\n*END*\r\n") + 9);
  EXPECT_EQ(data.size() + 1, Scans(0, ScanCount() - 1).size()) << "the third try's block, one character short";
  EXPECT_NE(Log().find("Scans 1 to 100 failed their check 3 times; written as they came."), std::string::npos);
  EXPECT_NE(Log().find(" Will log it and move on."), std::string::npos);
}

// A CTD in moored mode keeps "hdr" records: an upload by cast asks how to
// upload it (the moored-mode dialog), one of all data only for the file.
TEST_F(SamplerSignal, AMooredCtdsHeadersBringTheMooredModeDialogUnlessAllDataGoIntoOneFile) {
  setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
  mooredCtd = true;
  StartStack("AFM", "TWL69plus");
  StartController(kAFM69plus, [](CSettings& s) {
    s.m_UploadOption = UPLOAD_SINGLE_CAST;
    s.m_HeaderOptionCTD = 2;
  });
  ConnectWith(ID_CONNECT_CTD);
  std::atomic<int> mooredDialogs{0};
  driver.OnDialog(CMooredModeWarningsDlg::kCaption, [&](HWND dialog) {
    ++mooredDialogs;
    EXPECT_TRUE(driver.Click(dialog, IDCANCEL));
  });
  const auto run = [&] {
    std::atomic<bool> ended{false};
    driver.AnswerBox("PortalkAF2", "Upload cancelled.", [&](const std::string&, const std::string&, UINT) {
      ended = true;
      return IDOK;
    });
    controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
    RunUntil([&] { return ended.load(); });
    RunUntil([&] { return !controller->IsBusy(); });
  };
  run();
  EXPECT_EQ(mooredDialogs, 1);
  frame.settings->m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE;
  driver.CancelFileDialog();
  run();
  EXPECT_EQ(mooredDialogs, 1) << "all data into one file: the file question alone";
}

// A line that falls silent: the upload ends with the end box, not only a
// line in the log, and no file stands under the chosen name.
TEST_F(ScanUploads, ALineThatFallsSilentEndsTheUploadWithItsBox) {
  StartClassicStack("TWL69plus", 1);
  StartCtdController(kAFM69plus, [](CSettings& s) { s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE; });
  tw::instruments::SFault silence;
  silence.kind = tw::instruments::EFault::kSilence;
  silence.offset = instrument->Line().Statistics().produced;
  instrument->AddFault(silence);
  EXPECT_EQ(RunUpload(path),
            "Upload failed - see error log.\n\nThe AFM did not answer 'ud'. Check it before the next deployment.");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + ".partial")) << "no file was begun";
  EXPECT_NE(Log().find("Upload failed - the sampler did not answer 'ue'."), std::string::npos);
  EXPECT_NE(Log().find("The AFM did not answer 'ue'."), std::string::npos);
}

// One cast of several: the upload parameters dialog picks it, and the file
// holds its header line and its scans alone.
TEST_F(ScanUploads, ASingleCastChosenInTheDialogIsUploadedAlone) {
  StartClassicStack("TWL69plus", 3);
  StartCtdController(kAFM69plus, [](CSettings& s) { s.m_UploadOption = UPLOAD_SINGLE_CAST; });
  driver.OnDialog("Select Single Cast to Upload", [&](HWND d) {
    EXPECT_EQ(tw::mfc::TestDriver::Text(d, CUploadParametersDialog::IDC_PROMPT), "Select cast number from 1 to 3.");
    EXPECT_TRUE(driver.SetText(d, CUploadParametersDialog::IDC_FIRST, "2"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(RunUpload(path), "Upload complete.");
  const std::string text = tw::testing::ReadFile(path);
  const std::size_t header = text.find("\r\n* cast   2 ");
  ASSERT_NE(header, std::string::npos) << text.substr(0, 2000);
  EXPECT_EQ(text.find("\r\n* cast   1 "), std::string::npos);
  EXPECT_EQ(text.find("\r\n* cast   3 "), std::string::npos);
  const std::string line = text.substr(header + 2, text.find("\r\n", header + 2) - header - 2);
  const int first = std::atoi(line.c_str() + line.find(" samples ") + 9);
  const int last = std::atoi(line.c_str() + line.find(" to ") + 4);
  ASSERT_GT(first, 1);
  EXPECT_EQ(text.substr(text.find("\r\n*END*\r\n") + 9), Scans(first - 1, last - 1)) << "samples count from 1";
}

// A cancel from the progress window stops the block in progress (ESC), keeps
// what came under the partial name, and still sets the CTD back to its
// output format and tells the sampler "ud".
TEST_F(ScanUploads, ACancelledUploadLeavesNoFileAndStillEndsTheDialogue) {
  StartClassicStack("TWL69plus", 1, 9600, 0, true);
  StartCtdController(kAFM69plus, [](CSettings& s) { s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE; });
  driver.AnswerFileDialog(path);
  std::atomic<bool> ended{false};
  driver.AnswerBox("PortalkAF2", "Upload cancelled.", [&](const std::string&, const std::string&, UINT) {
    ended = true;
    return IDOK;
  });
  controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
  RunUntil([&] {
    CUploadGUI* gui = CurrentUploadGUI();
    return gui != nullptr && ::IsWindowVisible(gui->GetSafeHwnd()) && gui->Total() > 0;
  });
  RunUntil([&] { return instrument->Classic()->Blocks().size() >= 2; });
  ::SendMessage(CurrentUploadGUI()->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
  RunUntil([&] { return ended.load(); });
  RunUntil([&] { return !controller->IsBusy(); });
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(path + ".partial"));
  const std::vector<std::string> commands = Commands();
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands[commands.size() - 2], "TWL69plus took \"outputformat=4\\r\\n\"");
  EXPECT_EQ(commands.back(), "AFM took \"ud\\r\\n\"");
  EXPECT_NE(std::find(commands.begin(), commands.end(), "TWL69plus took \"\\x1B\""), commands.end())
      << ::testing::PrintToString(commands);
  EXPECT_LT(instrument->Classic()->Blocks().size(), static_cast<std::size_t>((ScanCount() + 99) / 100));
}

// ---- the TWL 69

std::string ScanUploads::StartTwl69AtOneRate(int option) {
  StartClassicStack("TWL69", 1);
  const std::string con = WriteConfiguration(instrument->Configuration(), "twl69.xmlcon");
  StartCtdController(kAFM69, [&](CSettings& s) {
    s.m_UploadOption = option;
    s.m_XMLConPath = con;
    s.m_BaudRate = s.m_UploadBaudRate = 9600;
  });
  return con;
}

TEST(Twl69Commands, TheBaudDigitPrecedesTheFirstScanOnlyWhenTheFirmwareTakesIt) {
  std::unique_ptr<CSettings> settings(CSettings::Create(kAFM69));
  CUpload69 upload(settings.get());
  upload.uploadBaudCode = 5;
  upload.baudDigit = true;
  EXPECT_EQ(upload.BuildUploadCommand(0, 99), "DD50,99\r\n");
  upload.baudDigit = false;
  EXPECT_EQ(upload.BuildUploadCommand(0, 99), "DD0,99\r\n");
  const int rates[][2] = {{600, 1}, {1200, 2}, {9600, 3}, {19200, 4}, {38400, 5}, {4800, 6}, {2400, 0}, {57600, 0}};
  for (const auto& rate : rates) EXPECT_EQ(BaudRateCode(rate[0]), rate[1]) << rate[0];
  EXPECT_EQ(ScanProgress(-5, 40), 0);
  EXPECT_EQ(ScanProgress(420, 40), 400) << "the scans' CR LF taken out";
  EXPECT_EQ(ScanProgress(41, 40), 39) << "truncated";
}

TEST_F(ScanUploads, ATwl69AtOneRateAsksWithItsDigitAndTheFileHoldsTheCast) {
  StartTwl69AtOneRate(UPLOAD_ALL_DATA_SINGLE_FILE);
  EXPECT_EQ(RunUpload(path), "Upload complete.");
  const std::string text = tw::testing::ReadFile(path);
  const std::string serial = instrument->Configuration().GetSensor(0)->GetSerialNum();
  EXPECT_NE(text.find("* Temperature SN = " + serial + "\r\n* Conductivity SN = "), std::string::npos);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "* Tarnwell TWL 69 Data File:");
  EXPECT_EQ(text.substr(text.find("\r\n*END*\r\n") + 9), Scans(0, ScanCount() - 1));
  const std::vector<std::string> commands = Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "TWL69 took \"DD30,99\\r\\n\""), commands.end())
      << ::testing::PrintToString(commands);
}

// The whole file of a cast, byte for byte, but the folder it was written
// in and the moment of the upload.
TEST_F(ScanUploads, ATwl69CastFileAsItIsWritten) {
  StartTwl69AtOneRate(UPLOAD_ALL_DATA_SEPARATED_BY_CAST);
  ASSERT_EQ(RunUpload(path), "Upload complete.");
  std::string text = tw::testing::ReadFile((tw::testing::SandboxDir() / "cast000.hex").string());
  const std::string folder = tw::testing::SandboxDir().string();
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
    text.replace(at, folder.size(), "<folder>");
  const std::size_t time = text.find("* System UpLoad Time = ");
  ASSERT_NE(time, std::string::npos);
  text.replace(time, text.find("\r\n", time) - time, "* System UpLoad Time = <the upload's moment>");
  tw::testing::ExpectSameAsGoldenFile(text, fs::path(TW_TEST_SOURCE_DIR) / "golden" / "upload_twl69_cast.hex");
}

// Data conversion reads the uploaded file: a row for each scan of the cast
// but the second reference scan of each pair at intervals above 0.5 s.
TEST_F(ScanUploads, ATwl69FileConvertsIntoARowForEachScanOfTheCast) {
  const std::string con = StartTwl69AtOneRate(UPLOAD_ALL_DATA_SINGLE_FILE);
  ASSERT_EQ(RunUpload(path), "Upload complete.");
  const std::string folder = (tw::testing::SandboxDir() / "converted").string();
  const std::string psa = (tw::testing::SandboxDir() / "convert.psa").string();
  fs::create_directories(folder);
  ASSERT_EQ(tw::com::RegisterModule(tw::testing::BinPath("Unitize.so").string()), S_OK);
  const int type = instrument->Configuration().GetCTD_ID();
  unitizetest::WriteSetup(psa, con, [type](CUnitizePsu& setup) {
    setup.m_CalcArray.Empty();
    unitizetest::AddStandardVariables(setup.m_CalcArray, type);
  });
  const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("UnitizeCmd"),
                                               {"/P" + psa, "/C" + con, "/I" + path, "/O" + folder, "/S"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string cnv = tw::testing::ReadFile((fs::path(folder) / "cast.cnv").string());
  const std::size_t end = cnv.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos) << cnv.substr(0, 2000);
  int rows = 0;
  for (std::size_t at = end + 7; at < cnv.size(); at = cnv.find('\n', at) + 1) {
    ++rows;
    if (cnv.find('\n', at) == std::string::npos) break;
  }
  const bool paired = instrument->Configuration().GetScanInterval() <= 0.5;
  int expected = 0;
  for (int i = 0; i < ScanCount(); ++i) expected += paired || !instrument->Cast()->IsLowReference(i);
  EXPECT_EQ(rows, expected);
}

TEST_F(ScanUploads, ATwl69AtAnotherUploadRateFollowsTheCtdForEachBlockAndComesBack) {
  StartClassicStack("TWL69", 1);
  const std::string con = WriteConfiguration(instrument->Configuration(), "twl69.xmlcon");
  StartCtdController(kAFM69, [&](CSettings& s) {
    s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE;
    s.m_XMLConPath = con;
    s.m_UploadBaudRate = 38400;
    s.m_UploadBlockSize = 1000;
  });
  FollowRateChanges();
  std::vector<tw::serial::SLineEventRecord> before = instrument->Line().LineEvents();
  EXPECT_EQ(RunUpload(path), "Upload complete.");
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_EQ(text.substr(text.find("\r\n*END*\r\n") + 9), Scans(0, ScanCount() - 1));
  // Each block asked for at 9600 with the digit of 38400, received at 38400.
  int blocks = 0;
  for (const std::string& c : Commands())
    if (c.rfind("TWL69 took \"DD5", 0) == 0) ++blocks;
  EXPECT_EQ(blocks, (ScanCount() + 999) / 1000);
  std::vector<long> rates;
  const std::vector<tw::serial::SLineEventRecord> events = instrument->Line().LineEvents();
  for (std::size_t k = before.size(); k < events.size(); ++k)
    if (events[k].event == tw::serial::ELineEvent::kLineSettings) rates.push_back(events[k].line.baud);
  EXPECT_EQ(std::count(rates.begin(), rates.end(), 38400L), blocks);
  ASSERT_FALSE(rates.empty());
  EXPECT_EQ(rates.back(), 9600L);
  EXPECT_EQ(controller->BaudRate(), 9600);
}

TEST_F(ScanUploads, ATwl69UploadThatCannotBeginSaysWhyAndStartsNoThread) {
  StartClassicStack("TWL69", 1);
  const std::string con = WriteConfiguration(instrument->Configuration(), "twl69.xmlcon");
  C72StowlogCTD twl72;
  const std::string other = WriteConfiguration(twl72, "twl72.xmlcon");
  StartCtdController(kAFM69, nullptr);
  const struct {
    std::string conPath;
    int uploadBaud;
    const char* box;
    const char* logged;
  } rows[] = {
      {"", 9600, "Please select a con or xmlcon file and try again!", nullptr},
      {con + ".missing", 9600, "Please select a con or xmlcon file and try again!", nullptr},
      {other, 9600, nullptr, "is not for an TWL 69 Oxbow CTD."},
      {con, 2400, "Unsupported baud rate or upload baud rate: 2400.", "Unsupported baud rate or upload baud rate: 2400."},
  };
  const std::string notForTheCtd =
      "Upload failed - see error log.\n\nThe instrument configuration file '" + other + "' is not for an TWL 69 Oxbow CTD.";
  for (const auto& row : rows) {
    frame.settings->m_XMLConPath = row.conPath;
    frame.settings->m_UploadBaudRate = row.uploadBaud;
    const std::string box = row.box ? row.box : notForTheCtd;
    EXPECT_TRUE(UploadRefusedWith(box.c_str())) << box;
    if (row.logged) {
      EXPECT_NE(Log().find(row.logged), std::string::npos) << row.logged;
    }
  }
  EXPECT_FALSE(fs::exists(path));
}

// ---- the TWL 72

TEST_F(ScanUploads, ATwl72CastStreamsWholeAtTheUploadRateHeldByXoffWhileItIsWritten) {
  StartClassicStack("TWL72", 2, 9600, 1000);
  const std::string con = WriteConfiguration(instrument->Configuration(), "twl72.xmlcon");
  StartCtdController(kAFM72, [&](CSettings& s) {
    s.m_UploadOption = UPLOAD_ALL_DATA_SEPARATED_BY_CAST;
    s.m_FirmwareVersion = 1;
    s.m_XMLConPath = con;
    s.m_UploadBaudRate = 38400;
  });
  FollowRateChanges();
  EXPECT_EQ(RunUpload(path), "Upload complete.");
  const std::vector<std::string> commands = Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "TWL72 took \"da0\\r\""), commands.end())
      << ::testing::PrintToString(commands);
  EXPECT_NE(std::find(commands.begin(), commands.end(), "TWL72 took \"da1\\r\""), commands.end());
  std::string data;
  for (const char* name : {"cast000.hex", "cast001.hex"}) {
    const fs::path file = tw::testing::SandboxDir() / name;
    ASSERT_TRUE(fs::exists(file)) << name;
    const std::string text = tw::testing::ReadFile(file.string());
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "* Tarnwell TWL 72 Data File:");
    const std::string cast = text.substr(text.find("\r\n*END*\r\n") + 9);
    ASSERT_EQ(cast.rfind("\r", 0), 0u) << "the echo of the command's CR";
    EXPECT_EQ(cast.find_first_of("S>Y"), std::string::npos) << "the prompt is not written";
    data += FromTheFirstScan(cast);
  }
  EXPECT_EQ(data, Scans(0, ScanCount() - 1)) << "both casts, every scan once";
  EXPECT_GT(ScanCount() * 24, 2 * 16384) << "long enough to be written out while it streams";
  EXPECT_GT(instrument->Classic()->Halts(), 0u) << "XOFF held the cast while it was written out";
  EXPECT_EQ(controller->BaudRate(), 9600);
}

TEST_F(ScanUploads, ATwl72CastThatStopsEarlyFailsAndKeepsWhatCameApart) {
  StartClassicStack("TWL72", 1, 9600, 400);
  const std::string con = WriteConfiguration(instrument->Configuration(), "twl72.xmlcon");
  StartCtdController(kAFM72, [&](CSettings& s) {
    s.m_UploadOption = UPLOAD_ALL_DATA_SEPARATED_BY_CAST;
    s.m_FirmwareVersion = 1;
    s.m_XMLConPath = con;
    s.m_UploadBaudRate = 9600;
  });
  // A pause of three seconds in the middle of the cast.
  tw::instruments::SFault pause;
  pause.kind = tw::instruments::EFault::kPause;
  pause.offset = instrument->Line().Statistics().produced + 4000;
  pause.milliseconds = 3000;
  instrument->AddFault(pause);
  const std::string partial = (tw::testing::SandboxDir() / "cast000.hex.partial").string();
  const std::string text = RunUpload(path);
  EXPECT_EQ(text.rfind("Upload failed - see error log.\n\nCast 0 did not come whole; what came is in '" + partial +
                           "'.",
                       0),
            0u)
      << text;
  EXPECT_FALSE(fs::exists(tw::testing::SandboxDir() / "cast000.hex"));
  EXPECT_TRUE(fs::exists(partial));
  EXPECT_NE(Log().find("The cast stopped before its end"), std::string::npos);
}

TEST_F(ScanUploads, ATwl72ByScansAsksForBlocksWithDd) {
  StartClassicStack("TWL72", 1);
  const std::string con = WriteConfiguration(instrument->Configuration(), "twl72.xmlcon");
  StartCtdController(kAFM72, [&](CSettings& s) {
    s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE;
    s.m_FirmwareVersion = 1;
    s.m_XMLConPath = con;
    s.m_UploadBaudRate = 4800;  // no matter for the scan upload
  });
  EXPECT_EQ(RunUpload(path), "Upload complete.");
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_EQ(text.substr(text.find("\r\n*END*\r\n") + 9), Scans(0, ScanCount() - 1));
  const std::vector<std::string> commands = Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "TWL72 took \"dd0,99\\r\\n\""), commands.end())
      << ::testing::PrintToString(commands);

  // By cast at a rate the cast commands have no prefix for: refused before it starts.
  frame.settings->m_UploadOption = UPLOAD_ALL_DATA_SEPARATED_BY_CAST;
  driver.AnswerBox("PortalkAF2", "Invalid upload baud rate: 4800.\nPlease select 600, 9600, 19200, or 38400.", IDOK);
  controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
  EXPECT_FALSE(controller->IsBusy());
  EXPECT_EQ(CurrentUploadGUI(), nullptr);
}

// ---- the Holdfast

class HoldfastUploads : public ScanUploads {
 protected:
  void SetUp() override {
    ScanUploads::SetUp();
    setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kControllerPort;
    options.firingController = "Holdfast";
    options.ctd = "TWL2plus";
    options.profiles = 2;
    options.cast.maxDepth = 20;
    options.settings.startAwake = false;
    options.settings.sleepAfterMs = 0;
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    holdfast = dynamic_cast<tw::instruments::CHoldfastDevice*>(instrument->FiringController());
    ASSERT_NE(holdfast, nullptr);
    path = (tw::testing::SandboxDir() / "cast.hex").string();
    con = WriteConfiguration(holdfast->Configuration(), "twl2plus.xmlcon");
    StartController(kHoldfast2plus, [&](CSettings& s) {
      s.m_HeaderOptionCTD = 2;
      s.m_UploadBlockSize = 100;
      s.m_BaudRate = 9600;
      s.m_DataBits = 8;
      s.m_Parity = 'N';
      s.m_XMLConPath = con;
      s.m_UploadOption = UPLOAD_ALL_DATA_SINGLE_FILE;
    });
    ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
    ASSERT_TRUE(controller->PromptWatcher().Found());
  }
  std::string HoldfastScans() const {
    std::string text;
    for (int i = 0; i < holdfast->Cast().GetScanCount(); ++i) text += holdfast->Cast().ScanText(i) + "\r\n";
    return text;
  }
  tw::instruments::CHoldfastDevice* holdfast = nullptr;
  std::string con;
};

TEST_F(HoldfastUploads, TheHoldfastsMemoryComesByDdColonWithoutASamplerToTell) {
  EXPECT_EQ(RunUpload(path), "Upload complete.");
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "* Tarnwell TWL67plus V2 Data File:");
  const std::string serial = holdfast->Configuration().GetSensor(0)->GetSerialNum();
  EXPECT_NE(text.find("* Temperature SN = " + serial + "\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n* cast   2 "), std::string::npos) << "the cast headers counted in smpls";
  EXPECT_EQ(text.substr(text.find("\r\n*END*\r\n") + 9), HoldfastScans());
  std::vector<std::string> commands;
  for (const std::string& r : Requests())
    if (!IsLineEnd(r)) commands.push_back(r.substr(0, r.find(" at ")));
  ASSERT_GE(commands.size(), 3u);
  // The command's CR LF, or its CR alone where a slow machine let the LF
  // come after the instrument had carried the line out.
  EXPECT_NE(std::find_if(commands.begin(), commands.end(),
                         [](const std::string& c) { return c.rfind("Holdfast took \"DD:0,99\\r", 0) == 0; }),
            commands.end())
      << ::testing::PrintToString(commands);
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const std::string& c) { return c.find("\"ue") != std::string::npos ||
                                                            c.find("\"ud") != std::string::npos; }),
            0);
}

TEST_F(HoldfastUploads, AConfigurationFileWithoutBothSerialNumbersIsRefused) {
  std::unique_ptr<CCTD> noConductivity(holdfast->Configuration().Clone());
  noConductivity->GetSensor(1)->SetSerialNum("");
  const std::string without = WriteConfiguration(*noConductivity, "nosn.xmlcon");
  const struct {
    std::string file;
    const char* box;
  } rows[] = {
      {con + ".missing", "Please select a con or xmlcon file and try again!"},
      {"", "Please select a con or xmlcon file and try again!"},
      {without,
       "Please enter primary temperature and conductivity serial numbers in the .con or .xmlcon file and try again."},
  };
  for (const auto& row : rows) {
    frame.settings->m_XMLConPath = row.file;
    EXPECT_TRUE(UploadRefusedWith(row.box)) << row.box;
  }
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace autofire_test
