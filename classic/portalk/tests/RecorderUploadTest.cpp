// Uploads from the simulated moored recorders over a pseudo-terminal,
// through the real Portalk and the real conversion library: the TWL 83's
// binary memory decoded block by block into an .asc file that the
// conversion dialog turns into a .cnv of the simulated water, a block
// damaged on the line asked again, and the TWL 78's text memory by scan range.
#include <gtest/gtest.h>

#include <sstream>

#include "classic/portalk/tests/ConvertDialog.h"
#include "classic/portalk/tests/UploadFixture.h"
#include "classic/portalk/upload/PortalkConvLibrary.h"

using namespace portalk;
using portalktest::DataOf;
using portalktest::UploadTest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

class RecorderUploadTest : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    CPortalkConv::SetFileName(tw::testing::BinPath("libPortalkConv.so").string());
    options.cast.interval = 1.0;
  }
  void TearDown() override {
    CPortalkConv::SetFileName("libPortalkConv.so");
    UploadTest::TearDown();
  }
  // The time of memory sample `sample` as the recorders print it.
  std::string TimeOf(int scan) {
    const auto start = static_cast<std::time_t>(instrument->Cast()->Plan().startTime);
    return tw::instruments::classic_text::SampleTime(
        start + static_cast<std::time_t>(std::llround(instrument->Cast()->Water(scan).seconds)));
  }
  // The data lines of an upload after its three notes: each simulated scan
  // from `first` (0 is the memory's first sample), its temperature (and
  // pressure) within what the line resolves, its time exactly.
  void ExpectSamples(const std::vector<std::string>& lines, int first, bool pressure) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int scan = first + static_cast<int>(i);
      const tw::instruments::SWaterState water = instrument->Cast()->Water(scan);
      double temperature = 0, value = 0;
      char comma = 0;
      std::istringstream fields(lines[i]);
      fields >> temperature >> comma;
      EXPECT_NEAR(temperature, water.temperature90, 1.5e-4) << lines[i];
      if (pressure) {
        fields >> value;
        EXPECT_NEAR(value, water.pressure, 1.5e-3) << lines[i];
      }
      EXPECT_EQ(lines[i].substr(lines[i].find(", ", pressure ? lines[i].find(',') + 1 : 0)), TimeOf(scan) + "\r")
          << lines[i];
    }
  }
};

// The TWL 83 (firmware 1.7) uploads in binary: the records of each block
// decoded by the conversion library, the first block's notes before them;
// the conversion dialog makes a .cnv with depth whose temperatures are the
// simulated water's.
TEST_F(RecorderUploadTest, ABinaryTwl83UploadHoldsEverySampleAndConvertsToTheWater) {
  ConnectFor("TWL83");
  ASSERT_TRUE(frame->CurInstrument->DumpBinary());
  const std::string path = UploadRange(1, 400, "moored.asc");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"1,400"}));
  const std::vector<std::string> lines = LinesOf(DataOf(ReadFile(path)));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("start time = ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "sample interval = 1 seconds\r");
  EXPECT_EQ(lines[2], "start sample number = 1\r");
  ASSERT_EQ(lines.size(), 3u + 400u);
  ExpectSamples(std::vector<std::string>(lines.begin() + 3, lines.end()), 0, true);

  portalktest::ConvertWith(driver, *frame, path, "", "45");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string cnv = ReadFile(SandboxDir() / "moored.cnv");
  ASSERT_NE(cnv.find("# name 1 = depS: depth, salt water [m]"), std::string::npos) << cnv.substr(0, 2000);
  const std::size_t end = cnv.find("*END*\r\n", cnv.find("# nquan"));
  ASSERT_NE(end, std::string::npos) << cnv.substr(0, 3000);
  std::istringstream rows(cnv.substr(end + 7));
  std::string row;
  int i = 0;
  for (; std::getline(rows, row); ++i) {
    double temperature = 0, depth = 0;
    std::istringstream(row) >> temperature >> depth;
    EXPECT_NEAR(temperature, instrument->Cast()->Water(i).temperature90, 1.5e-4) << row;
    EXPECT_NEAR(depth, instrument->Cast()->Water(i).depth, 0.5) << row;
  }
  EXPECT_EQ(i, 400);
}

// A bit flipped on the line in the first block fails its check sum: the
// block is asked again, and the file holds no damaged record.
TEST_F(RecorderUploadTest, ABinaryBlockDamagedOnTheLineIsAskedAgain) {
  ConnectFor("TWL83");
  OnEachBlock([this](std::size_t n) {
    if (n == 1) FaultAfter(tw::instruments::EFault::kFlipBits, 1000);
  });
  // The block asked again is told as an error of the transfer.
  driver.AnswerBox("", "Data transfer errors have been detected.*", IDOK);
  const std::string path = UploadRange(1, 300, "moored.asc");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"1,300", "1,300"}));
  const std::vector<std::string> lines = LinesOf(DataOf(ReadFile(path)));
  ASSERT_EQ(lines.size(), 3u + 300u);
  ExpectSamples(std::vector<std::string>(lines.begin() + 3, lines.end()), 0, true);
}

// The TWL 83-IM on RS-232: the upload rate tested with the instrument, then
// binary blocks at it, decoded with the coefficients "dc" gave and converted
// through the conversion dialog; an answer to "testbaud" that cannot be read
// at the rate stops the upload before any block.
TEST_F(RecorderUploadTest, ATwl83ImOnRs232UploadsInBinaryAfterTestingItsRate) {
  const std::string rs232 =
      "OptIMValue=False\r\nOptRS232Value=True\r\nOptPromptIDValue=False\r\nOptAutoIDValue=False\r\n"
      "chkBinaryVisible=True\r\nchkBinaryValue= 1 \r\nUpBaud= 38400 \r\n";
  ConnectFor("TWL83IM", rs232);
  ASSERT_TRUE(frame->CurInstrument->DumpBinary());
  const std::string path = UploadRange(1, 400, "modem.asc");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_NE(Heard().find("testbaud=38400|"), std::string::npos) << Heard();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"1,400"}));
  EXPECT_NE(Heard().find("db38400,1,400|"), std::string::npos) << Heard();
  const std::vector<std::string> lines = LinesOf(DataOf(ReadFile(path)));
  ASSERT_EQ(lines.size(), 400u);
  ExpectSamples(lines, 0, true);
  portalktest::ConvertWith(driver, *frame, path, "", "45");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  ExpectCnvTemperatures(SandboxDir() / "modem.cnv", 400, 1.5e-4);
}

TEST_F(RecorderUploadTest, AWrongAnswerToTestbaudStopsTheUploadBeforeAnyBlock) {
  ConnectFor("TWL83IM", "OptIMValue=False\r\nOptRS232Value=True\r\nOptPromptIDValue=False\r\n"
                        "chkBinaryVisible=True\r\nchkBinaryValue= 1 \r\nUpBaud= 38400 \r\n");
  Ctd().AnswerTestBaudAtOwnRate(true);
  driver.AnswerBox("", "PC does not support data transfers at 38400", IDOK);
  driver.AnswerFileDialog((SandboxDir() / "never.asc").string());
  Engine().Start();
  FinishUpload();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"PC does not support data transfers at 38400"});
  EXPECT_TRUE(Ctd().Blocks().empty());
  EXPECT_FALSE(std::filesystem::exists(SandboxDir() / "never.asc"));
}

// The TWL 78 at its 300 baud: samples 0 to 29 of its memory by scan range,
// one line each, the last included.
TEST_F(RecorderUploadTest, ATwl78UploadsAScanRangeOfItsSamples) {
  options.line.line.baud = 300;
  ConnectFor("TWL78");
  const std::string path = UploadRange(0, 29, "reference.asc");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"0,29"}));
  const std::vector<std::string> lines = LinesOf(DataOf(ReadFile(path)));
  ASSERT_EQ(lines.size(), 30u);
  ExpectSamples(lines, 0, false);
}

// The TWL 83-IM on the cable of a surface modem: its ID found by the modem's
// power-on and "id?", the blocks asked in text by its address, the file
// converted through the conversion dialog to the simulated water.
TEST_F(RecorderUploadTest, ATwl83ImBehindTheModemAtId7UploadsAndConvertsToTheWater) {
  behindModem = true;
  options.address = 7;
  ConnectFor("TWL83IM", "OptIMValue=True\r\nOptRS232Value=False\r\nOptRS485Value=False\r\nOptPromptIDValue=False\r\n"
                        "OptAutoIDValue=True\r\n");
  ASSERT_EQ(frame->CurInstrument->HalfDuplexID(), 7);
  EXPECT_FALSE(frame->CurInstrument->DumpBinary()) << "the modem carries text";
  const std::string path = UploadRange(1, 300, "modem.asc");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_NE(Heard().find("#07dd1,300|"), std::string::npos) << Heard();
  // The modem took the power-on as its own and carried the rest down the cable.
  std::string modemHeard;
  for (const tw::instruments::SModemRequest& request : modem->Modem().Requests())
    if (!request.text.empty()) modemHeard += request.text + (request.forwarded ? ">|" : "|");
  EXPECT_NE(modemHeard.find("@pwron|id?>|"), std::string::npos) << modemHeard;
  EXPECT_NE(modemHeard.find("#07dd1,300>|"), std::string::npos) << modemHeard;
  const std::vector<std::string> lines = LinesOf(DataOf(ReadFile(path)));
  ASSERT_EQ(lines.size(), 300u);
  ExpectSamples(lines, 0, true);
  portalktest::ConvertWith(driver, *frame, path, "", "45");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  ExpectCnvTemperatures(SandboxDir() / "modem.cnv", 300, 1.5e-4);
}
