// Whole uploads over a pseudo-terminal against a simulated instrument in the
// test's process, and through UploadFromSimulator as a process: the data
// file's blocks, read back and decoded, equal the instrument's memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/instruments/InstrumentFaults.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/Waits.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/tests/KeepOutputs.h"
#include "terminal/uploadsim/UploadSession.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
namespace fs = std::filesystem;

constexpr int kPort = 9;  // COM10

// The memory an uploaded data file holds, through the converters' road.
class CMemoryReader : public CConvert {
 public:
  int ParseAndConvert() override { return DecodeUploadData(1, false); }
  uint32_t ThreadFunction() override { return 0; }
  int ProcessSample(const unsigned char* sample) override {
    bytes.push_back(static_cast<char>(*sample));
    return 1;
  }
  std::string bytes;
};

std::string MemoryOf(const std::string& path) {
  CMemoryReader reader;
  reader.SetInputPath(path.c_str());
  return reader.ParseAndConvert() ? reader.bytes : "<refused>";
}

using terminal_test::KeepOutput;

class UploadEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "upload.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 2, 1);
    options.line.port = kPort;
    options.line.paced = false;
    options.samples = 400;  // of 11 bytes: 4400 bytes of memory, five blocks
    clock = std::make_unique<tw::os::ManualClock>();
    // Ten times as fast as the wall clock: the reply limits (seconds) still
    // leave a loaded machine a few hundred real milliseconds to answer.
    keeper = std::thread([this] {
      while (!stopClock) {
        clock->Advance(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
  }
  void TearDown() override {
    stopClock = true;
    keeper.join();
    clock.reset();
    TWUtility::CDiagnostics::Cleanup();
  }
  // One upload into `name`; its result.
  int Upload(const std::string& name, bool binary, const std::vector<tw::instruments::SFault>& faults = {},
             int blockSize = 1000) {
    tw::instruments::CSimulatedInstrument instrument(options);
    for (const auto& fault : faults) instrument.AddFault(fault);
    std::string error;
    EXPECT_TRUE(instrument.Start(&error)) << error;
    memory.clear();
    const auto& image = instrument.Replies().Memory();
    for (uint32_t i = 0; i < image.Bytes(); ++i) memory.push_back(static_cast<char>(image.ByteAt(i)));
    SUploadSessionOptions upload;
    upload.port = kPort;
    upload.binary = binary;
    upload.blockSize = blockSize;
    upload.outputPath = (tw::testing::SandboxDir() / name).string();
    CUploadSession session;
    EXPECT_EQ(session.Open(upload), 1);
    std::atomic<int> result{-1};
    std::thread worker([&] {
      result = session.Run();
      KernelNotifyAll();  // the loop below waits for messages, and for this result
    });
    EXPECT_TRUE(tw::mfc::TestDriver::RunLoopUntil([&] { return result >= 0; }));
    worker.join();
    retries = session.GetRetries();
    session.Close();
    instrument.Stop();
    KeepOutput(upload.outputPath);
    KeepOutput(CUploadDataFile::PartialPathOf(upload.outputPath));
    return result;
  }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  std::string logPath;
  tw::instruments::SSimulatedInstrumentOptions options;
  std::string memory;
  int retries = 0;
  std::unique_ptr<tw::os::ManualClock> clock;
  std::thread keeper;
  std::atomic<bool> stopClock{false};
};

TEST_F(UploadEndToEnd, HexadecimalAndBinaryUploadsHoldTheMemoryByteForByte) {
  for (bool binary : {false, true}) {
    const std::string name = binary ? "binary.xml" : "hex.xml";
    ASSERT_EQ(Upload(name, binary), 1) << Log();
    EXPECT_FALSE(fs::exists(CUploadDataFile::PartialPathOf(Path(name))));
    ASSERT_EQ(memory.size(), 4400u);
    EXPECT_EQ(MemoryOf(Path(name)), memory) << name;
    EXPECT_EQ(retries, 0);
    CString deviceType;
    EXPECT_EQ(CConvert::PreProcessDataFile(Path(name).c_str(), deviceType), CONVERT_OXBOW_PLUS);
    EXPECT_EQ(deviceType.str(), "TWL69plus");
  }
  const std::string text = tw::testing::ReadFile(Path("hex.xml"));
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n<!-- OBPlusV2_RS232 -->\r\n<TWLDataUploadFile>\r\n<ApplicationData>\r\n", 0), 0u);
  EXPECT_NE(text.find("</InstrumentState>\r\n<InstrumentRawData>\r\n<TWLDataUpload startAddr='0'>"), std::string::npos);
  EXPECT_TRUE(text.ends_with("</TWLDataUpload>\r\n</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n"));
}

TEST_F(UploadEndToEnd, AGarbledByteIsCaughtByTheCrcAndTheBlockAskedAgainEndsTheSame) {
  tw::instruments::SFault flip;
  ASSERT_TRUE(tw::instruments::ParseFault("wrongcrc:1", &flip));
  ASSERT_EQ(Upload("crc.xml", false, {flip}), 1) << Log();
  EXPECT_GE(retries, 1);
  EXPECT_EQ(MemoryOf(Path("crc.xml")), memory);
  EXPECT_NE(Log().find("has a DataCRC that is not its CRC"), std::string::npos) << Log();
  // A byte garbled on the line inside a binary block.
  tw::instruments::SFault garbled;
  ASSERT_TRUE(tw::instruments::ParseFault("flip@5000", &garbled));
  ASSERT_EQ(Upload("flip.xml", true, {garbled}), 1) << Log();
  EXPECT_GE(retries, 1);
  EXPECT_EQ(MemoryOf(Path("flip.xml")), memory);
}

TEST_F(UploadEndToEnd, SilenceInABlockEndsItsReplyShortAndTheBlockAskedAgainCompletesTheFile) {
  ASSERT_EQ(Upload("clean.xml", true), 1) << Log();
  tw::instruments::SFault shortBlock;
  ASSERT_TRUE(tw::instruments::ParseFault("shortblock:1", &shortBlock));
  ASSERT_EQ(Upload("short.xml", true, {shortBlock}), 1) << Log();
  EXPECT_GE(retries, 1);
  EXPECT_EQ(MemoryOf(Path("short.xml")), MemoryOf(Path("clean.xml")));
  // The cable pulled in the middle of a block and plugged back after 5 s:
  // the gap limit ends that reply.
  tw::instruments::SFault pause;
  ASSERT_TRUE(tw::instruments::ParseFault("pause@5000:5000", &pause));
  ASSERT_EQ(Upload("pause.xml", true, {pause}), 1) << Log();
  EXPECT_GE(retries, 1);
  EXPECT_EQ(MemoryOf(Path("pause.xml")), MemoryOf(Path("clean.xml")));
  EXPECT_NE(Log().find("reply ended with 4"), std::string::npos) << Log();
}

TEST_F(UploadEndToEnd, AHangUpEndsTheUploadWithThePartialFileKeptAndTheCountLogged) {
  tw::instruments::SFault hangup;
  ASSERT_TRUE(tw::instruments::ParseFault("hangup@6000", &hangup));
  EXPECT_EQ(Upload("cut.xml", false, {hangup}), 0);
  EXPECT_FALSE(fs::exists(Path("cut.xml")));
  ASSERT_TRUE(fs::exists(CUploadDataFile::PartialPathOf(Path("cut.xml"))));
  EXPECT_NE(Log().find(" of 4400 bytes were uploaded"), std::string::npos) << Log();
  EXPECT_EQ(MemoryOf(CUploadDataFile::PartialPathOf(Path("cut.xml"))), "<refused>");
}

// An instrument that keeps sending without ever ending its reply or giving its
// prompt: each request ends at its overall limit (a state reply's 60 s; a
// block's 60 s and twice its time on the line), with the reason, and the
// upload is not asked again and again. The line is paced as a real one is
// (unpaced, the reply parser's 16 MiB would end the reply first).
TEST_F(UploadEndToEnd, ChatterWithoutAnEndEndsTheRequestAtItsLimitWithTheReason) {
  options.line.paced = true;
  struct SCase {
    const char* fault;
    const char* reason;
    uint64_t mostMs;  // the limit, and a check of the queue thread's every 4 s
  } cases[] = {
      {"chatter@100", "no reply to GetHD: the reply to GetHD did not end within 60 s", 60000 + 4000},
      {"chatter@6000", "the reply to uploadData:", 62000 + 4000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.fault);
    tw::instruments::SFault chatter;
    ASSERT_TRUE(tw::instruments::ParseFault(c.fault, &chatter));
    const uint64_t started = tw::os::Ticks();
    EXPECT_EQ(Upload("chatter.xml", false, {chatter}), 0);
    // A second try of the request would take another full limit: the margin
    // leaves room for a loaded machine, which the fast clock magnifies.
    EXPECT_LT(tw::os::Ticks() - started, c.mostMs + 40000) << "one request waited out its limit, not every try";
    EXPECT_NE(Log().find(c.reason), std::string::npos) << Log();
    EXPECT_NE(Log().find("without its end or prompt"), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(Path("chatter.xml")));
  }
}

TEST_F(UploadEndToEnd, Twl72plusFileBlocksAreCapturedWithTheirCountAndCrc) {
  options.identity.deviceType = "TWL72plus";
  tw::instruments::CSimulatedInstrument instrument(options);
  std::string error;
  ASSERT_TRUE(instrument.Start(&error)) << error;
  const auto& image = instrument.Replies().Memory();
  SUploadSessionOptions upload;
  upload.port = kPort;
  CUploadSession session;
  ASSERT_EQ(session.Open(upload), 1);
  std::atomic<int> result{-1};
  std::string first, second;
  std::thread worker([&] {
    result = session.Wake() && session.UploadFileBlock(0, 500, first) && session.UploadFileBlock(500, 321, second);
    KernelNotifyAll();
  });
  EXPECT_TRUE(tw::mfc::TestDriver::RunLoopUntil([&] { return result >= 0; }));
  worker.join();
  session.Close();
  instrument.Stop();
  EXPECT_EQ(result, 1) << Log();
  std::string expected;
  for (uint32_t i = 0; i < 821; ++i) expected.push_back(static_cast<char>(image.ByteAt(i)));
  EXPECT_EQ(first + second, expected);
}

TEST(UploadFromSimulator, UploadsAndDamagesAsAProcess) {
  const std::string program = tw::testing::TestHelperPath("UploadFromSimulator").string();
  const std::string out = (tw::testing::SandboxDir() / "proc.xml").string();
  EXPECT_EQ(std::system((program + " --type TWL81SM-RS232 --binary --block 4096 --samples 400 --out " + out).c_str()), 0);
  CString deviceType;
  EXPECT_EQ(CConvert::PreProcessDataFile(out.c_str(), deviceType), CONVERT_MINNOW);
  EXPECT_NE(MemoryOf(out), "<refused>");
  const int status = std::system((program + " --type TWL69plus --fault hangup@3000 --out " + out + "2 2>/dev/null").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_TRUE(fs::exists(out + "2.partial"));
  EXPECT_EQ(WEXITSTATUS(std::system((program + " --nonsense 2>/dev/null").c_str())), 1);
}

}  // namespace
