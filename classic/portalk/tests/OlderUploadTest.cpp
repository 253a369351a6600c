// Uploads from the simulated older instruments over a pseudo-terminal,
// through the real Portalk: TWL 69, TWL 66 and TWL 71 scan ranges at the
// upload rate their commands name, into .hex files that UnitizeCmd converts
// to the simulated water; the TWL 72 by scans and by cast (one file a cast,
// streamed whole through XOFF and DC1); the TWL 81's text upload converted
// through the conversion dialog; the TWL 67 found by its 7-bit retry; and a
// rate the commands cannot name refused before any block.
#include <gtest/gtest.h>

#include "classic/portalk/tests/ConvertDialog.h"
#include "classic/portalk/tests/UploadFixture.h"
#include "classic/portalk/upload/PortalkConvLibrary.h"

using namespace portalk;
using portalktest::DataOf;
using portalktest::UploadTest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

// The instrument's own line: its rate and framing.
tw::serial::SLineSettings Line(long baud, int dataBits, char parity) {
  tw::serial::SLineSettings line;
  line.baud = baud;
  line.dataBits = dataBits;
  line.parity = parity;
  line.stopBits = 1;
  return line;
}

}  // namespace

class OlderUploadTest : public UploadTest {};

// The TWL 69 at its 600 baud, the blocks at the 9600 of its upload rate
// (code 3 from firmware 3.0 on): the port follows the instrument there and back.
TEST_F(OlderUploadTest, ATwl69UploadsAScanRangeAtItsUploadRateIntoAHexFileUnitizeConverts) {
  options.line.line = Line(600, 7, 'E');
  options.cast.interval = 0.5;
  ConnectFor("TWL69");
  ASSERT_EQ(Ctd().Scans(), 841u);
  const std::string path = UploadRange(0, 840);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"0,499", "500,840"}));
  EXPECT_NE(Heard().find("dd30,499|"), std::string::npos) << Heard();
  EXPECT_EQ(DataOf(ReadFile(path)), Lines(0, 840));
  // Every scan is a row, but for the second reference scan of each set at
  // intervals above 0.5 s.
  const bool paired = instrument->Configuration().GetScanInterval() <= 0.5;
  std::vector<int> rows;
  for (int i = 0; i <= 840; ++i)
    if (paired || !instrument->Cast()->IsLowReference(i)) rows.push_back(i);
  ExpectConvertsToTheWater(path, static_cast<int>(rows.size()), rows);
  EXPECT_FALSE(frame->State().Uploading);
}

TEST_F(OlderUploadTest, ATwl66UploadsAScanRangeAtItsUploadRate) {
  options.line.line = Line(600, 7, 'E');
  options.cast.interval = 0.5;
  ConnectFor("TWL66");
  const std::string path = UploadRange(0, 840);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"0,499", "500,840"}));
  EXPECT_NE(Heard().find("dd30,499|"), std::string::npos) << Heard();
  EXPECT_EQ(DataOf(ReadFile(path)), Lines(0, 840));
  ExpectConvertsToTheWater(path, 841);
}

TEST_F(OlderUploadTest, ATwl71UploadsAScanRangeAfterItsShortStatus) {
  options.line.line = Line(9600, 7, 'E');
  options.cast.interval = 0.5;
  ConnectFor("TWL71");
  EXPECT_EQ(frame->CurInstrument->InitString(), "il") << "its short status has seven fields";
  const std::string path = UploadRange(0, 840);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"0,499", "500,840"}));
  EXPECT_EQ(DataOf(ReadFile(path)), Lines(0, 840));
  ExpectConvertsToTheWater(path, 841);
}

TEST_F(OlderUploadTest, ATwl72UploadsAScanRangeInBlocksAtItsOwnRate) {
  options.line.line = Line(9600, 7, 'E');
  options.cast.interval = 0.5;
  // The serial numbers the header carries are the simulated sensors', as the conversion checks.
  ConnectFor("TWL72", "Baud=9600\r\nUpBaud=19200\r\nTempSerial=4711\r\nCondSerial=4711\r\n");
  const std::string path = UploadRange(0, 699);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"0,299", "300,599", "600,699"}));
  EXPECT_EQ(DataOf(ReadFile(path)), Lines(0, 699));
  ExpectConvertsToTheWater(path, 700);
}

// Casts 1 to 3 of four, each streamed whole at 19200 ("de" and the cast's
// number) into a file of its own; each passes the receive buffer's threshold,
// is halted with XOFF and resumed with DC1, the third ending after its DC1.
TEST_F(OlderUploadTest, ATwl72StreamsCastsOneToThreeIntoAFileEach) {
  options.line.line = Line(9600, 7, 'E');
  options.profiles = 4;
  options.cast.interval = 0.025;
  ConnectFor("TWL72", "Baud=9600\r\nUpBaud=19200\r\nTempSerial=4711\r\nCondSerial=4711\r\n", {},
             "OptByScanRangeValue=False\r\nOptByCastRangeValue=True\r\n");
  std::vector<uint64_t> haltsAtEnd;
  OnEachBlock([this, &haltsAtEnd](std::size_t) { haltsAtEnd.push_back(Ctd().Halts()); });
  UploadRange(1, 3, "cast.hex");
  haltsAtEnd.push_back(Ctd().Halts());
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_NE(Heard().find("de1|"), std::string::npos) << Heard();
  ASSERT_EQ(Engine().Files().size(), 3u);
  ASSERT_EQ(haltsAtEnd.size(), 4u);
  for (std::size_t i = 1; i < haltsAtEnd.size(); ++i) EXPECT_GE(haltsAtEnd[i] - haltsAtEnd[i - 1], 1u) << i;
  for (int cast = 1; cast <= 3; ++cast) {
    const std::string& path = Engine().Files()[static_cast<std::size_t>(cast - 1)];
    EXPECT_EQ(path, (SandboxDir() / ("cast00" + std::to_string(cast) + ".hex")).string());
    const std::string file = ReadFile(path);
    EXPECT_NE(file.find("* Temperature SN = 4711\r\n* Conductivity SN = 4711\r\n"), std::string::npos);
    // The cast's header line names its scans.
    const std::size_t at = file.find("* cast " + std::to_string(cast) + " ");
    ASSERT_NE(at, std::string::npos) << file.substr(0, 3000);
    int first = 0, last = 0;
    ASSERT_EQ(std::sscanf(file.c_str() + file.find("smpls ", at), "smpls %d to %d", &first, &last), 2);
    EXPECT_EQ(DataOf(file), Lines(first, last)) << path;
    EXPECT_GT(DataOf(file).size(), 60000u);
    std::vector<int> rows;
    for (int i = first; i <= last; ++i) rows.push_back(i);
    ExpectConvertsToTheWater(path, last - first + 1, rows);
  }
}

// The TWL 81's blocks begin with its notes, the later ones again, dropped;
// the .asc converts with a deployment pressure in place of one.
TEST_F(OlderUploadTest, ATwl81UploadsItsTextThatTheConversionDialogConverts) {
  CPortalkConv::SetFileName(tw::testing::BinPath("libPortalkConv.so").string());
  options.cast.interval = 1.0;
  ConnectFor("TWL81");
  const std::string path = UploadRange(0, 420, "moored.asc");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"0,249", "250,420"}));
  const std::string data = DataOf(ReadFile(path));
  ASSERT_EQ(data.rfind("start time = 05 Mar 2024 14:00:00\r\nsample interval = 1 seconds\r\nstart sample number = 0\r\n", 0),
            0u)
      << data.substr(0, 300);
  EXPECT_EQ(data.substr(data.find("\r\n", data.find("start sample")) + 2), Lines(0, 420));
  portalktest::ConvertWith(driver, *frame, path, "", "150");
  CPortalkConv::SetFileName("libPortalkConv.so");
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string cnv = ReadFile(SandboxDir() / "moored.cnv");
  const std::size_t end = cnv.find("*END*\r\n", cnv.find("# nquan"));
  ASSERT_NE(end, std::string::npos) << cnv.substr(0, 3000);
  std::istringstream rows(cnv.substr(end + 7));
  std::string row;
  int i = 0;
  for (; std::getline(rows, row); ++i) {
    double temperature = 0, conductivity = 0, pressure = 0;
    std::istringstream(row) >> temperature >> conductivity >> pressure;
    EXPECT_NEAR(temperature, instrument->Cast()->Water(i).temperature90, 1e-4) << row;
    EXPECT_NEAR(pressure, 150.0, 1e-9) << row;
  }
  EXPECT_EQ(i, 421);
}

// Stored with eight data bits, the TWL 67 answers at seven: found by the retry
// with the other data bits, then uploaded with them.
TEST_F(OlderUploadTest, ATwl67FoundByItsSevenBitRetryUploadsEveryLine) {
  options.line.line = Line(9600, 7, 'E');
  options.profiles = 2;
  ConnectFor("TWL67", "OptData7Value=False\r\nOptData8Value=True\r\nTempSerial=6011\r\nCondSerial=6012\r\n");
  EXPECT_EQ(frame->CurConfig().Databits, 7);
  const std::string path = UploadRange(0, 420);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"0,299", "300,420"}));
  EXPECT_NE(Heard().find("dd30,299|"), std::string::npos) << Heard();
  const std::string file = ReadFile(path);
  EXPECT_NE(file.find("* Temperature SN = 6011\r\n* Conductivity SN = 6012\r\n"), std::string::npos);
  EXPECT_EQ(DataOf(file), Lines(0, 420));
}

TEST_F(OlderUploadTest, AnUploadRateWithoutACodeIsRefusedBeforeAnyBlock) {
  options.line.line = Line(600, 7, 'E');
  ConnectFor("TWL69", "UpBaud=4800\r\n");
  driver.AnswerBox("", "The TWL69 cannot upload at 4800 baud: its upload rates are 600, 1200, 9600, 19200 and 38400.",
                   IDOK);
  const std::string path = UploadRange(0, 100, "never.hex", false);
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(Ctd().Blocks().empty());
  EXPECT_EQ(Heard().find("dd"), std::string::npos) << Heard();
  EXPECT_TRUE(frame->ToolbarEnabled());
}
