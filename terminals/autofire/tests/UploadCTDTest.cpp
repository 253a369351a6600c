// The CTD uploads through the sampler: the cast headers of the CTD's "DH"
// reply, kept by cast number within their limits whatever the instrument
// sends; the sampler told "ue" and "ud" around the CTD's dialogue, each on
// its own line.
#include <filesystem>

#include "terminals/autofire/UploadCTD.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace autofire_test
