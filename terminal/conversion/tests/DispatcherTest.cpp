// The conversion dispatcher: families by device type, the output-path rules,
// the shared hexadecimal decoding and the block check every conversion passes.
#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/tests/TestFiles.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using conversion_test::Block;
using conversion_test::DataFile;

// A converter of the tests: its samples, as the base decodes them.
class CSampleCollector : public CConvert {
 public:
  // Leaves the block check and the decoding to the base, which hands each finished sample to
  // ProcessSample. The members below are read at this moment, so a test sets them before the call.
  int ParseAndConvert() override { return DecodeUploadData(sampleLength, align); }
  uint32_t ThreadFunction() override { return static_cast<uint32_t>(ParseAndConvert()); }
  int ProcessSample(const unsigned char* sample) override {
    // The length is given because samples may hold zero bytes. The cast needs a length that is not
    // negative, which holds because the base refuses such lengths before any sample.
    samples.emplace_back(reinterpret_cast<const char*>(sample), static_cast<std::size_t>(sampleLength));
    // Gives 0 when the count reaches stopAfter and 1 otherwise; the default -1 equals no count.
    return static_cast<int>(samples.size()) != stopAfter;
  }
  // Goes straight to the digit decoding, with no file and no block check.
  int Feed(const char* text) { return ProcessHexData(text, sampleLength); }
  void Skip(int bytes) { SetBytesToSkip(bytes); }

  int sampleLength = 3;
  bool align = false;
  int stopAfter = -1;
  std::vector<std::string> samples;
};

// Gives each test a log in the sandbox and a driver that answers message boxes in place of a user.
// Tests read the log back as text, since most refusals return the same 0 and differ only in their
// log lines.
class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
    logPath = (tw::testing::SandboxDir() / "convert.log").string();
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1));
    // A box no test has announced becomes a failure, so a new or reworded question cannot pass
    // unnoticed.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  std::string Write(const std::string& name, const std::string& text) {
    return tw::testing::WriteFile(tw::testing::SandboxDir() / name, text).string();
  }

  tw::mfc::TestDriver driver;
  std::string logPath;
};

TEST_F(Dispatcher, EveryRowOfTheDeviceTableAndTheLongerNamesThatHoldOne) {
  const std::pair<const char*, int> cases[] = {
      {"TWL81SM-RS232", 2}, {"TWL81SI-RS232", 2}, {"TWL81SMP-IDO-RS232", 2}, {"TWL81SIP-IDO-RS232", 2},
      {"TWL81SM-RS485", 2}, {"TWL81SI-RS485", 2}, {"TWL81SMP-ODO-RS485", 2}, {"TWL81-IM", 2},
      {"TWL81IM", 2}, {"TWL81-IM-IDO", 2}, {"TWL81IMP-IDO", 2}, {"TWL81SMP-ODO-RS232", 2},
      {"TWL81IMP-ODO", 2}, {"TWL81SMP-ODO-SDI12", 2}, {"TWL81SMP-SDI12", 2}, {"TWL69plus", 1},
      {"TWL66plus", 1}, {"TWL66plus-IM", 1}, {"TWL66plus-RS485", 1}, {"TWL95", 3},
      {"TWL61377", 3}, {"TWL Glider Payload CTD", 4}, {"TWL PRAWLER CTD V1", 4}, {"TWL97", 6},
      {"TWL72plus", 7}, {"TWL83plus", 8}, {"TWL83plusIM", 8}, {"twl69plus", 0}, {"", 0}};
  // With 0 as the second argument an unknown type gives family 0 silently; with 1, as below, the
  // result is the same and the log line is added. The lower-case name in the table shows that case
  // matters.
  for (const auto& [type, family] : cases) EXPECT_EQ(CConvert::GetConvertType(type, 0), family) << type;
  EXPECT_EQ(Log().find("Unknown device type"), std::string::npos);
  EXPECT_EQ(CConvert::GetConvertType("TWL00", 1), 0);
  EXPECT_NE(Log().find("Unknown device type: 'TWL00'. Default to Oxbow Plus conversion algorithm."), std::string::npos);
}

TEST_F(Dispatcher, FilesWithoutAKnownDeviceTypeAreRefusedWithTheirLogLines) {
  EXPECT_EQ(CConvert::Convert((tw::testing::SandboxDir() / "missing.xml").c_str()), 0);
  EXPECT_NE(Log().find("Convert failed: cannot open file '"), std::string::npos);
  EXPECT_EQ(CConvert::Convert(Write("none.xml", "<Other/>").c_str()), 0);
  EXPECT_NE(Log().find("failed to parse <TWLDataUploadFile><InstrumentState><HardwareData DeviceType = ''>."),
            std::string::npos);
  // The block itself is good, so the refusal comes from the device type alone.
  EXPECT_EQ(CConvert::Convert(Write("unknown.xml", DataFile("TWL00", Block(0, "abc"))).c_str()), 0);
  EXPECT_NE(Log().find("contain a device type 'TWL00' which is not supported.  Convert cannot continue."),
            std::string::npos);
}

TEST_F(Dispatcher, TheTwl72plusNoticeAndCancelAtTheOverwriteQuestion) {
  // Answers are announced before the call, because the box opens while Convert is running.
  driver.AnswerBox("", "XML Files from TWL 72plus must be converted with TWL Data Processing*", IDOK);
  EXPECT_EQ(CConvert::Convert(Write("f72.xml", DataFile("TWL72plus", Block(0, "abc"))).c_str()), 1);
  ASSERT_EQ(driver.Boxes().size(), 1u);

  const std::string path = Write("cast.xml", DataFile("TWL69plus", Block(0, "abc")));
  Write("cast.hex", "kept");
  driver.AnswerBox("", "OK to overwrite '" + (tw::testing::SandboxDir() / "cast.hex").string() + "'?", IDCANCEL);
  // Cancelling counts as handled, not as a failure: the result is 1 and the old .hex stays.
  EXPECT_EQ(CConvert::Convert(path.c_str()), 1);
  EXPECT_EQ(tw::testing::ReadFile(tw::testing::SandboxDir() / "cast.hex"), "kept");
  EXPECT_EQ(Log().find("is not converted"), std::string::npos);
  // Yes starts the converter on its thread, which tells how it ended (this
  // file has no status data) and deletes itself.
  driver.AnswerBox("", "OK to overwrite*", IDYES);
  EXPECT_EQ(CConvert::Convert(path.c_str()), 1);
  const std::string ended = "cast.hex - failed.";
  // The result 1 above means only that the thread was started, so its end is awaited in the log,
  // for at most 3000 waits of 10 ms, about 30 s.
  for (int i = 0; i < 3000 && Log().find(ended) == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_NE(Log().find(ended), std::string::npos) << Log();
  // Even after a Yes, a conversion that fails leaves the earlier file as it was.
  EXPECT_EQ(tw::testing::ReadFile(tw::testing::SandboxDir() / "cast.hex"), "kept");
}

TEST_F(Dispatcher, OutputPathRules) {
  // With option 0 the output goes beside its input. The cases settle what counts as an extension:
  // not a dot that begins the name, and not one in a folder, whether the separators are slashes or
  // backslashes.
  CConvert::SetOutputDirectoryOption(0);
  const std::pair<const char*, const char*> cases[] = {
      {"/data/cast1.xml", "/data/cast1.cnv"},
      {"/data/cast", "/data/cast.cnv"},
      {".xml", ".xml.cnv"},
      {"/u/a.b/file", "/u/a.b/file.cnv"},
      {"C:\\u\\a.b\\file", "C:\\u\\a.b\\file.cnv"},
  };
  for (const auto& [input, output] : cases)
    EXPECT_EQ(CConvert::ConstructOutputPathFromInputPath(input, ".cnv", "").str(), output) << input;
  EXPECT_EQ(CConvert::ConstructOutputPathFromInputPath("/data/cast1.xml", ".asc", "_x").str(), "/data/cast1_x.asc");
  // Only the folder of the given path is stored, here /out.d. Option 1 then sends outputs there,
  // so the folder has to be saved before the next path is built.
  ASSERT_TRUE(CConvert::SaveFolderToIniFile("/out.d/any.xml", 0));
  CConvert::SetOutputDirectoryOption(1);
  EXPECT_EQ(CConvert::GetOutputDirectoryOption(), 1);
  EXPECT_EQ(CConvert::ConstructOutputPathFromInputPath("/data/cast1.xml", ".cnv", "").str(), "/out.d/cast1.cnv");
  // A given input path wins over the stored folder, even with option 1 on; the stored one serves
  // for an empty path.
  EXPECT_EQ(CConvert::GetDefaultOutputFolder("/data/cast1.xml").str(), "/data");
  EXPECT_EQ(CConvert::GetDefaultOutputFolder("").str(), "/out.d/");
}

TEST_F(Dispatcher, TheDefaultOutputFolderFallsBackToTheProfileFolder) {
  // Relies on no folder having been saved in this test's settings, and on USERPROFILE being set,
  // since getenv gives null otherwise.
  EXPECT_EQ(CConvert::GetDefaultOutputFolder("").str(), std::getenv("USERPROFILE"));
}

TEST(HexDecoding, DigitsPairAcrossPiecesAndSamplesWaitForTheirLastByte) {
  CSampleCollector converter;
  // The lone 1 waits for the b of the next piece and becomes 1B; the line break between bytes is
  // passed over. Two bytes are no sample yet, as the default length is 3.
  EXPECT_EQ(converter.Feed("0A1"), 1);
  EXPECT_TRUE(converter.samples.empty());
  EXPECT_EQ(converter.Feed("b\r\n2C<Data>ff"), 1);  // stops at the "<"
  ASSERT_EQ(converter.samples.size(), 1u);
  EXPECT_EQ(converter.samples[0], std::string("\x0A\x1B\x2C", 3));
  // 100 is 12 bytes past a multiple of 22, so 10 remain; 88 is a multiple, which gives 0 and not a
  // whole sample of 22.
  EXPECT_EQ(CConvert::BytesToSkipForStartAddress(100, 22), 10);
  EXPECT_EQ(CConvert::BytesToSkipForStartAddress(88, 22), 0);
  CSampleCollector skipping;
  // Set before feeding: 01 and 02 are dropped, and the first sample starts at 03.
  skipping.Skip(2);
  EXPECT_EQ(skipping.Feed("0102030405"), 1);
  ASSERT_EQ(skipping.samples.size(), 1u);
  EXPECT_EQ(skipping.samples[0], "\x03\x04\x05");
}

class BlockCheck : public Dispatcher {};

TEST_F(BlockCheck, AWholeUploadDecodesAndAMisalignedStartSkipsToTheSampleBoundary) {
  std::string memory;
  // Steps of 7 repeat only after 256 bytes, so decoding shifted by a few bytes cannot look right.
  for (int i = 0; i < 300; ++i) memory += static_cast<char>(i * 7);
  CSampleCollector converter;
  converter.SetInputPath(Write("whole.xml", DataFile("TWL69plus", Block(100, memory.substr(0, 150)) +
                                                                    Block(250, memory.substr(150), true)))
                             .c_str());
  converter.sampleLength = 22;
  converter.align = true;
  ASSERT_EQ(converter.ParseAndConvert(), 1) << Log();
  std::string decoded;
  for (const auto& sample : converter.samples) decoded += sample;
  // The first 10 bytes finish the sample cut by address 100. Of the 290 left, 13 samples of 22
  // make 286 and the last 4 are dropped. The first block has 140 bytes after the skip, 6 samples
  // and 8 bytes, so the seventh sample is joined across the two blocks.
  EXPECT_EQ(decoded, memory.substr(10, 286));
}

TEST_F(BlockCheck, ASampleLengthOutsideOneTo120IsRefusedBeforeAnyByte) {
  for (int length : {0, 121, -3}) {
    CSampleCollector converter;
    // The upload is good, so only the length can cause the refusal.
    converter.SetInputPath(Write("ok.xml", DataFile("TWL69plus", Block(0, "abcdef"))).c_str());
    converter.sampleLength = length;
    EXPECT_EQ(converter.ParseAndConvert(), 0);
    EXPECT_TRUE(converter.samples.empty());
  }
  EXPECT_NE(Log().find("The sample length 121 is outside 1 to 120 bytes."), std::string::npos);
}

TEST_F(BlockCheck, DamagedUploadsAreRefusedWithTheAddressOfTheirFirstBadBlock) {
  const std::string first(40, 'x'), second(40, 'y');
  const std::string good = DataFile("TWL69plus", Block(0, first) + Block(40, second));
  std::string badCrc = good;
  // Turns one 78 of the first block into 79. It is still a valid digit, so nothing but the CRC can
  // reveal the change.
  badCrc[badCrc.find("7878") + 1] = '9';
  // The first block ends at 40 and the next claims 44, each with a CRC that matches its own data.
  std::string gap = DataFile("TWL69plus", Block(0, first) + Block(44, second));
  std::string noClose = good.substr(0, good.find("</InstrumentRawData>"));
  const std::size_t secondBlock = good.find("<TWLDataUpload startAddr='40'");
  struct SCase {
    std::string name, text, expected;
  };
  std::vector<SCase> cases = {
      {"crc", badCrc, "the upload block at address 0 has the DataCRC"},
      {"gap", gap, "the upload block at address 44 does not start where the block before ended (40)"},
      {"noclose", noClose, "the file ends before </InstrumentRawData>, after the block ending at address 80"},
  };
  // The file cut at a table of offsets: in each block's data, its CRC, its tags, between blocks.
  for (std::size_t cut : {good.find("<InstrumentRawData>") + 5, secondBlock - 1, secondBlock + 10,
                          secondBlock + good.substr(secondBlock).find("<Data>") + 30,
                          good.find("</DataCRC>", secondBlock) - 3, good.find("</TWLDataUpload>", secondBlock) + 4,
                          good.find("</TWLDataUploadFile>") + 3}) {
    std::string expected = "address 40";  // where the upload breaks off
    // Holds only for the first cut, inside the opening raw data tag. The cut just before the
    // second block comes after a whole first block and so keeps the expectation of address 40.
    if (cut < secondBlock - 2) expected = "the file ends before its first upload block";
    if (cut > good.find("</InstrumentRawData>")) expected = "the file ends before </TWLDataUploadFile>";
    cases.push_back({"cut" + std::to_string(cut), good.substr(0, cut), expected});
  }
  for (const SCase& c : cases) {
    const std::string path = Write(c.name + ".xml", c.text);
    // Searches start from this size, so that lines of earlier cases, which share many of the
    // texts, are not taken for this one's.
    const std::size_t logged = Log().size();
    EXPECT_EQ(CConvert::Convert(path.c_str()), 0) << c.name;
    EXPECT_NE(Log().find(c.expected, logged), std::string::npos) << c.name << "\n" << Log().substr(logged);
    EXPECT_EQ(Log().find("is not converted", logged), std::string::npos) << c.name;
    CSampleCollector converter;
    converter.SetInputPath(path.c_str());
    EXPECT_EQ(converter.ParseAndConvert(), 0) << c.name;
    // No sample may come out even when the first block is good, so the whole file has to be
    // checked before decoding starts.
    EXPECT_TRUE(converter.samples.empty()) << c.name;
    EXPECT_NE(Log().find(c.expected, logged), std::string::npos) << c.name;
  }
  // Instrument text copied unescaped into the state replies does not hide the blocks.
  std::string stray = good;
  // The bare "<" and "&" would stop a strict XML parser, yet the check must still find the blocks
  // behind them.
  stray.insert(stray.find("</InstrumentState>"), "<Note>a < b & c > d <</Note>\r\n");
  EXPECT_EQ(CheckUploadBeforeConversion(Write("stray.xml", stray).c_str(), nullptr), 1) << Log();
  CSampleCollector whole;
  whole.SetInputPath(Write("good.xml", good).c_str());
  whole.sampleLength = 8;
  EXPECT_EQ(whole.ParseAndConvert(), 1);
  // Two blocks of 40 bytes are 80, ten samples of 8: the undamaged text converts, so the refusals
  // above come from the damage.
  EXPECT_EQ(whole.samples.size(), 10u);
}

}  // namespace
