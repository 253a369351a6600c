// The TWL 95 upload conversion: pages and samples from counts the tests
// choose, the raw and engineering files, the start address, the end codes
// and what a failure leaves.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/testing/Sandbox.h"
#include "tools/converters/convert95/Convert95data.h"
#include "tools/converters/convert95/tests/Upload95.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace PT95;
using namespace convert95_test;
namespace fs = std::filesystem;

// Feeds the converter uploads built from chosen counts and compares its files, end code and log
// with what those counts must give. Run is the path of nearly every test: it writes the upload
// into the sandbox, opens the files and converts on the calling thread, so the outputs can be read
// as soon as it returns. The fixture opens the log and builds the process's tag map before each
// test and removes both afterwards. The calculation and text functions are also called directly,
// without an upload.
const SCounts kPressure{30000, 240000000, 30000, 120000000, 30000};
// The pressure counts are 0 and the temperature counts are not, which makes a reference page. The
// count of 524288000 at 4000000 a second lasts 131.072 seconds, so whole seconds advance by 131.
const SCounts kReference{30000, 0, 0, 524288000, 50000};
// A page whose first sample has these counts is neither a pressure nor a reference page and ends
// the conversion as invalid.
const SCounts kNeither{0, 0, 0, 0, 0};

class Convert95 : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = Path("convert95.log");
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1));
    ASSERT_GT(CConvert95data::InitializeTagMap(), 0);
  }
  void TearDown() override {
    CConvert95data::DestroyTagMap();
    TWUtility::CDiagnostics::Cleanup();
  }
  static std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  // Converts `upload`; the end code.
  int Run(const std::string& upload, int pressureFormat = FORMAT_RAW, int referenceFormat = FORMAT_RAW,
          int cancel = 0) {
    // The names are the same for each call, so a second Run in one test replaces the upload and
    // writes to the same output paths.
    tw::testing::WriteFile(Path("tsu.xml"), upload);
    CBeginDataConversionParams params;
    std::strcpy(params.m_szInputPath, Path("tsu.xml").c_str());
    std::strcpy(params.m_szPressurePath, Path("tsu_press.txt").c_str());
    std::strcpy(params.m_szReferencePath, Path("tsu_ref.txt").c_str());
    params.m_nPressureFormat = pressureFormat;
    params.m_nReferenceFormat = referenceFormat;
    // Declared before the converter, which keeps a pointer to it, so that the flag outlives it. A
    // cancel of 1 is set before the first character is read.
    std::atomic<int> flag{cancel};
    CConvert95data converter(&flag);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
    // function that returns int.
    EXPECT_EQ(converter.OpenFiles(params), START_OK);
    return converter.Convert();
  }
  std::string Pressure() { return tw::testing::ReadFile(Path("tsu_press.txt")); }
  std::string Reference() { return tw::testing::ReadFile(Path("tsu_ref.txt")); }

  std::string logPath;
};

// The heading has plain tabs, while the data lines put a blank after each tab; the expected texts
// below depend on both.
constexpr char kRawHeader[] = "SampleNum\tTime\tThermistor\tHFPCount\tLFPCount\tHFPTCount\tLFPTCount\r\n";

// The sample in the page header comes first, then those of the list. The idle sample is the fourth
// of its page, so numbers 100 to 102 are written and the good sample after it is not.
TEST_F(Convert95, RawFilesOfPressureAndReferencePages) {
  SCounts idle = kPressure;
  idle.hfp = 0;  // no pressure measurement: neither kind, and it ends its page
  const std::string memory =
      Page(100, 1000, kPressure, {kPressure, kPressure, idle, kPressure}) +
      Page(200, 5000, kReference, {kReference, {30000, 0, 0, 0, 50000}, kReference});
  // The cut at byte 300 lies inside the first page, which must be put together from the end of one
  // block and the start of the next.
  ASSERT_EQ(Run(Upload(Block(0, memory.substr(0, 300)) + Block(300, memory.substr(300)))), END_SUCCESS) << Log();
  // A pressure high-frequency count of 4e6 x 60 is a minute of the reference.
  EXPECT_EQ(Pressure(), std::string(kRawHeader) +
                            "100\t 1000\t 30000\t 240000000\t 30000\t 120000000\t 30000\r\n"
                            "101\t 1060\t 30000\t 240000000\t 30000\t 120000000\t 30000\r\n"
                            "102\t 1120\t 30000\t 240000000\t 30000\t 120000000\t 30000\r\n");
  // On a reference page the time runs on the temperature count; a count of
  // 0 keeps the time before.
  EXPECT_EQ(Reference(), std::string(kRawHeader) +
                             "200\t 5000\t 30000\t 0\t 0\t 524288000\t 50000\r\n"
                             "201\t 5131\t 30000\t 0\t 0\t 524288000\t 50000\r\n"
                             "202\t 5131\t 30000\t 0\t 0\t 0\t 50000\r\n"
                             "203\t 5262\t 30000\t 0\t 0\t 524288000\t 50000\r\n");
}

TEST_F(Convert95, EngineeringUnitsLines) {
  // Day 60 counted from 0 is 1 March 2000, because January and the leap February have 31 + 29
  // days. The empty lists leave one sample a page, the one in the header.
  const std::string memory = Page(7, 86400 * 60, kPressure, {}) + Page(8, 0, kReference, {});
  ASSERT_EQ(Run(Upload(Block(0, memory)), FORMAT_ENGINEERING, FORMAT_ENGINEERING), END_SUCCESS) << Log();
  CConfigurationData c;
  // In the order of the enum in CConfigurationData, FRA0 to PRANGE. They must equal the
  // coefficients in the upload, or the expected figures differ from the file.
  const float values[] = {4000000, 0.5f, 0, 0, 5.8f, -3900, -10000, 0, -22000, -1.5f, 40, 0.03f, 0, 28, 0.8f, 21, 0, -0.25f, 1000};
  std::memcpy(c.m_values, values, sizeof values);
  // The expected figures come from the converter's own functions, so the comparison below is about
  // the order of the columns and the format of each.
  const SEngineeringValues v = PressureSampleToEngineering({30000, 240000000, 30000, 120000000, 30000}, c);
  char board[32];
  std::snprintf(board, sizeof board, "%.3f", static_cast<double>(BoardTemperature(30000)));
  char dbar[32];
  std::snprintf(dbar, sizeof dbar, "%.4lf", v.m_dDecibars);
  EXPECT_EQ(Pressure(), "SampleNum\tSeconds since Y2K\tTime\tPressurePSI\tPressureDBAR\tPTemp\tPCBTemp\r\n7\t5184000\t"
                        "2000-03-01T00:00:00\t" + FixedFourDecimals(v.m_nPressure) + "\t" + dbar + "\t" +
                            FixedFourDecimals(v.m_nTemperature) + "\t" + board + "\r\n");
  // Gives 800000. The coefficients expect 4000000 + 0.5 x 30000 = 4015000 at this thermistor
  // count, so the error column is -3215000 x 1e6 / 4000000 = -803750, printed as -8.04e+05.
  const double found = 524288000 * 1e7 / (50000 * 131072.0);
  char reference[160];
  std::snprintf(reference, sizeof reference, "8\t0\t2000-01-01T00:00:00\t30000\t%s\t%17.9e\t%10.2e\r\n", board, found,
                (found - (4000000 + 0.5 * 30000)) * 1e6 / 4000000);
  EXPECT_EQ(Reference(), std::string("SampleNum\tSeconds since Y2K\tTime\tThermistor\tPCBTemp\trefCalcFreq\t"
                                     "refCalcFreqError\r\n") + reference);
}

TEST_F(Convert95, FiguresAndTextsOfTheCalculation) {
  // The value is 1234.56789; rounding would give 1234.5679, so this proves that the fifth decimal
  // is cut.
  EXPECT_EQ(FixedFourDecimals(123456789), "1234.5678");
  EXPECT_NEAR(DecibarsFromStored(123456789), 841.0695, 5e-5);
  char text[32];
  std::snprintf(text, sizeof text, "%.4lf", DecibarsFromStored(123456789));
  EXPECT_STREQ(text, "841.0695");
  // Below zero the sign is written.
  EXPECT_EQ(FixedFourDecimals(-150000), "-1.5000");
  // The cut leaves only zeros, and the sign still has to come from the value itself, not from its
  // whole part.
  EXPECT_EQ(FixedFourDecimals(-5), "-0.0000");
  // 59 days reach 29 February of the leap year 2000, 366 days its end, and 1461 days one full
  // four-year cycle. The last value is 2 to the power 31, which a signed 32-bit count could not
  // hold.
  const std::pair<uint32_t, const char*> dates[] = {{0, "2000-01-01T00:00:00"},
                                                    {86400 * 59, "2000-02-29T00:00:00"},
                                                    {86400 * 366 - 1, "2000-12-31T23:59:59"},
                                                    {86400 * 366, "2001-01-01T00:00:00"},
                                                    {86400 * 1461, "2004-01-01T00:00:00"},
                                                    {2147483648u, "2068-01-19T03:14:08"}};
  for (const auto& [seconds, expected] : dates) EXPECT_EQ(DateTimeText(seconds), expected) << seconds;
}

// The page at 1024 is converted, and the next one, at 1536, is invalid. The log gives addresses in
// hexadecimal, so its 00000600 is that 1536 and not the start address 600.
TEST_F(Convert95, AStartAddressOffAPageBoundarySkipsToTheNextPage) {
  // From address 600 the first 424 bytes (848 digits) lie before address 1024.
  const std::string memory = std::string(424, '\x55') + Page(1, 0, kPressure, {}) + Page(5, 0, kNeither, {});
  EXPECT_EQ(Run(Upload(Block(600, memory))), END_INVALID_PAGE) << Log();
  // The end at an invalid page keeps the outputs, so the sample of the page before it is there.
  EXPECT_EQ(Pressure(), std::string(kRawHeader) + "1\t 0\t 30000\t 240000000\t 30000\t 120000000\t 30000\r\n");
  EXPECT_NE(Log().find("Convert95data found invalid page at address 00000600."), std::string::npos) << Log();
}

// Each case pairs an upload with its end code, a part of the log and the fate of the outputs. A
// page of 0xFF bytes ends the data, and the good page behind it is not reached. The ends for no
// more data and for an invalid page keep the files, while a failed parse, a failure or an
// incomplete block leaves none.
TEST_F(Convert95, EndCodes) {
  const std::string page = Page(1, 0, kPressure, {kPressure});
  struct SCase {
    std::string upload;
    int code;
    const char* logged;
    bool outputsKept;
  } cases[] = {
      {Upload(Block(0, page + std::string(512, '\xFF') + page)), END_NO_MORE_DATA, "", true},
      {Upload(Block(0, page), Coefficients("py3")), END_FAILED, "Missing calibration coefficients.  Convert95 cannot continue.", false},
      // Coefficients anywhere else are not the instrument's.
      {Upload(Block(0, page), "") + "<CalibrationCoefficients>" + Coefficients() + "</CalibrationCoefficients>", END_FAILED,
       "Missing calibration coefficients.", false},
      {Upload(Block(0, page + Page(5, 0, kNeither, {}))), END_INVALID_PAGE, "found invalid page at address 00000200.", true},
      {Upload(Block(0, page.substr(0, 20))), END_FAILED, "Incomplete page header. Convert95 cannot continue.", false},
      {Upload("<TWLDataUpload startAddr='0'><Bytes>4</Bytes><Data>12G4</Data></TWLDataUpload>"), END_FAILED,
       "Invalid <Data> block - unexpected character, 0x47. Convert95 cannot continue.", false},
      {Upload("<TWLDataUpload><Bytes>4</Bytes></TWLDataUpload>"), END_FAILED,
       "TWLDataUpload block has wrong format or is missing startAddr attribute.", false},
      // A block cut short, and a file that ends inside the raw data.
      {Upload("<TWLDataUpload startAddr='0'><Bytes>600</Bytes><Data>" + Hex(page) + "</Data></TWLDataUpload>"),
       END_BLOCK_NOT_COMPLETE, "ends after 512 of its 600 bytes", false},
      {Upload(Block(0, page)).substr(0, Upload(Block(0, page)).size() - 60), END_BLOCK_NOT_COMPLETE,
       "The data file ends inside <InstrumentRawData>.", false},
      {Upload(Block(0, page), Coefficients(), false), END_BLOCK_NOT_COMPLETE, "ends inside <InstrumentRawData>", false},
      {Upload(Block(0, page) + "<Bytes =>1</Bytes>"), END_PARSE_FAILED,
       "Failed to parse the data file", false},
      // Without raw data nothing is written and nothing failed.
      {"<TWLDataUploadFile></TWLDataUploadFile>", END_SUCCESS, "", true},
  };
  for (const SCase& c : cases) {
    // The cases share their output names, so files kept by one case would otherwise pass for those
    // of the next.
    fs::remove(Path("tsu_press.txt"));
    fs::remove(Path("tsu_ref.txt"));
    EXPECT_EQ(Run(c.upload), c.code) << c.logged;
    EXPECT_NE(Log().find(c.logged), std::string::npos) << c.logged;
    EXPECT_EQ(fs::exists(Path("tsu_press.txt")), c.outputsKept) << c.logged;
    EXPECT_EQ(fs::exists(Path("tsu_ref.txt")), c.outputsKept) << c.logged;
  }
  // Looks at the files of the last case: without raw data the outputs are created, but not even a
  // heading goes into them.
  EXPECT_EQ(Pressure(), "");
}

// Digits count only once the size of their block is known. Both blocks hold the same page, so a
// single line, not two, shows that the first was passed over.
TEST_F(Convert95, ADataElementBeforeItsBytesIsPassedOver) {
  const std::string page = Page(1, 0, kPressure, {});
  ASSERT_EQ(Run(Upload("<TWLDataUpload startAddr='0'><Data>" + Hex(page) + "</Data><Bytes>512</Bytes></TWLDataUpload>" +
                       Block(512, page))),
            END_SUCCESS);
  EXPECT_EQ(Pressure(), std::string(kRawHeader) + "1\t 0\t 30000\t 240000000\t 30000\t 120000000\t 30000\r\n");
}

// Of the 59 bytes, 38 are the header with sample 1, 14 are sample 2, and the last 7 are half of a
// sample. The short page is still a success.
TEST_F(Convert95, AnIncompleteLastSampleIsDropped) {
  // The short last page holds one sample and half of the next.
  ASSERT_EQ(Run(Upload(Block(0, Page(1, 0, kPressure, {kPressure, kPressure}, 38 + 14 + 7)))), END_SUCCESS);
  EXPECT_EQ(Pressure(), std::string(kRawHeader) + "1\t 0\t 30000\t 240000000\t 30000\t 120000000\t 30000\r\n" +
                            "2\t 60\t 30000\t 240000000\t 30000\t 120000000\t 30000\r\n");
}

// The flag is already set when Convert starts, so the end comes before a page is complete. A
// cancel is not a failure, and the outputs are kept.
TEST_F(Convert95, ACancelEndsAtTheNextCharacter) {
  EXPECT_EQ(Run(Upload(Block(0, Page(1, 0, kPressure, {}))), FORMAT_RAW, FORMAT_RAW, 1), END_CANCELLED);
  // What was written stays: here nothing but the empty files.
  EXPECT_EQ(Pressure(), "");
}

}  // namespace
