// The Oxbow Plus converter and its brief-header variant: uploads of the
// simulated TWL 69plus and TWL 66plus made over a pseudo-terminal, and small
// uploads written here for the layouts, texts and refusals of the header.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/instruments/Calibration.h"
#include "platform/instruments/InstrumentReplies.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/ConvertOxbowPlus.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "terminal/conversion/tests/TestFiles.h"

namespace {

using namespace TWTerminal;
namespace fs = std::filesystem;
using conversion_test::Block;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// Runs the converters end to end: an upload is simulated or put together by FamilyUpload, written
// to the working directory, converted through ConvertToHex, and its .hex read back. The header is
// checked by searching for pieces of it, while the data lines after it are mostly compared whole,
// so a wrong byte order, a missing field or an extra line shows. FamilyUpload lets a test vary one
// thing at a time, such as the pressure type, the sample length or the start address, around a
// single block. Refusals and warnings are read from the fixture's log, which has to be cleared
// between cases that share a message.
class OxbowPlus : public convert81test::Convert81Fixture {
 protected:
  // A fresh converter serves each call, so no half-read sample or skip count passes from one
  // conversion to the next. The default type is the full-header converter; the brief one must be
  // named in the call.
  template <class Converter = CConvertOxbowPlus>
  int ConvertToHex(const std::string& input, const std::string& output) {
    Converter converter;
    converter.SetInputPath(input.c_str());
    converter.SetOutputPath(output.c_str());
    return converter.ParseAndConvert();
  }
  static std::string DataLines(const std::string& hex) {
    // The 7 is the length of the end line, five characters and CR LF. Without that line the result
    // is a text no data can equal, so a missing header is not mistaken for empty data.
    const std::size_t end = hex.find("*END*\r\n");
    return end == std::string::npos ? "<no header>" : hex.substr(end + 7);
  }
};

// An upload of the family: sensors, status and configuration as given, one block.
std::string FamilyUpload(const std::string& pressureType, int sampleLength, const std::string& configuration,
                   const std::string& bytes, long long address = 0, const std::string& between = "") {
  const std::string sensors = "<Sensor id='Main Temperature'><type>temperature0</type><SerialNumber>01694711"
                              "</SerialNumber></Sensor><Sensor id='Main Conductivity'><type>conductivity-0</type>"
                              "<SerialNumber>0169471A</SerialNumber></Sensor><Sensor id='Main Pressure'><type>" +
                              pressureType + "</type><SerialNumber>1234567</SerialNumber></Sensor>";
  // A negative length leaves the element out altogether, while 0 writes it with the value 0, so
  // the two cases can be told apart in the upload.
  const std::string status =
      sampleLength < 0 ? "<StatusData><MemorySummary></MemorySummary></StatusData>\r\n"
                       : "<StatusData><MemorySummary><SampleLength>" + std::to_string(sampleLength) +
                             "</SampleLength></MemorySummary></StatusData>\r\n";
  // The text in `between` lands after the head and before the raw data, the place from which the
  // header-line test expects it to be carried into the .hex.
  return conversion_test::Head("TWL69plus", sensors, status + configuration) + between + "<InstrumentRawData>\r\n" +
         Block(address, bytes) + "</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n";
}

TEST_F(OxbowPlus, TheSimulatedProfilersUploadsBecomeTheirScans) {
  for (const char* deviceType : {"TWL69plus", "TWL66plus"}) {
    SCOPED_TRACE(deviceType);
    const std::string upload = convert81test::Convert81Fixture::Upload(deviceType, 150);
    ASSERT_FALSE(upload.empty());
    // Cuts the last four characters, so the upload's name has to end in ".xml".
    const std::string hexPath = upload.substr(0, upload.size() - 4) + ".hex";
    ASSERT_EQ(ConvertToHex(upload, hexPath), 1) << Log();
    const std::string hex = ReadFile(hexPath);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The prefix stops before the time, which differs from run to run.
    EXPECT_EQ(hex.rfind("* Tarnwell " + std::string(deviceType) + "  Data File:\r\n* FileName = " + hexPath +
                            "\r\n* Software version 2.3.0\r\n* Temperature SN = 4711\r\n* Conductivity SN = 4712\r\n"
                            "* System UpLoad Time = ",
                        0),
              0u)
        << hex.substr(0, 300);
    EXPECT_NE(hex.find("* <SampleLength>"), std::string::npos);
    // The expected lines are worked out from the simulated cast with the same typical calibration,
    // not from the upload, so an error in the upload or in the converter breaks the match.
    std::unique_ptr<CCTD> configuration(CreateCTDObject(tw::instruments::ConfigurationTypeOfDevice(deviceType)));
    tw::instruments::FillTypicalCalibration(*configuration);
    tw::instruments::CSimulatedCast cast(*configuration);
    std::string expected;
    // The index wraps at the end of the cast, so the expectation stays defined when more samples
    // are asked for than the cast has scans.
    for (int i = 0; i < 150; ++i) expected += HexLine(cast.ScanBytes(i % cast.GetScanCount()));
    EXPECT_EQ(DataLines(hex), expected);
  }
}

TEST_F(OxbowPlus, FieldsComeOutMostSignificantFirstWithTheVoltagesAfterPressure) {
  // T, C, P, PT, TWL 82, GTD (P 4, T 3), volt 2, time; least significant byte first.
  const std::string sample = std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x11\x12\x13", 14) +
                             std::string("\x21\x22\x23\x24\x0A\x00\x00", 7) + "\x31\x32" + "\x41\x42\x43\x44";
  // The three spellings of yes show that its case does not matter. ProfileMode sits one level too
  // deep to count, so the four time bytes are still expected at the end of the sample.
  const std::string configuration =
      "<ConfigurationData><DataChannels><ExtVolt2>YES</ExtVolt2></DataChannels><TWL82>yes</TWL82>"
      "<GTD>Yes</GTD><Deeper><ProfileMode/></Deeper></ConfigurationData>\r\n";
  // 27 is the sum of the fields: 3 + 3 + 3 + 2 for T, C, P and PT, 3 for the TWL 82, 4 + 3 for the
  // GTD, 2 for the voltage and 4 for the time. Two equal samples must give two equal lines.
  WriteFile("up.xml", FamilyUpload("strain-0", 27, configuration, sample + sample));
  ASSERT_EQ(ConvertToHex("up.xml", "up.hex"), 1) << Log();
  // The GTD temperature 10 becomes 100 (0x64).
  const std::string line = "030201060504090807" "0B0A" "3231" "131211" "24232221" "000064" "44434241\r\n";
  EXPECT_EQ(DataLines(ReadFile("up.hex")), line + line);
  const std::string hex = ReadFile("up.hex");
  // Eight digits give their last five; seven digits and a letter stay.
  EXPECT_NE(hex.find("* Temperature SN = 94711\r\n* Conductivity SN = 0169471A\r\n"), std::string::npos);
}

TEST_F(OxbowPlus, PressureTypesProfileModeAndTheStartAddress) {
  // Here ProfileMode is a direct child of the configuration and so takes effect: the samples below
  // have no time bytes, and the quartz one is just 3 + 3 + 3 = 9 bytes.
  const std::string top = "<ConfigurationData><ProfileMode>x</ProfileMode></ConfigurationData>\r\n";
  // Quartz: three pressure bytes, no compensation; no time in profile mode.
  WriteFile("q.xml", FamilyUpload("quartz-0", 9, top, "\x01\x02\x03\x04\x05\x06\x07\x08\x09"));
  ASSERT_EQ(ConvertToHex("q.xml", "q.hex"), 1) << Log();
  EXPECT_EQ(DataLines(ReadFile("q.hex")), "030201060504090807\r\n");
  // A capital Q is no type: logged, and no pressure field.
  WriteFile("Q.xml", FamilyUpload("Quartz-0", 6, top, "\x01\x02\x03\x04\x05\x06"));
  // An unknown pressure type is not a refusal: the conversion still returns 1, and the sample is
  // read as temperature and conductivity, 6 bytes.
  ASSERT_EQ(ConvertToHex("Q.xml", "Q.hex"), 1) << Log();
  EXPECT_EQ(DataLines(ReadFile("Q.hex")), "030201060504\r\n");
  EXPECT_NE(Log().find("ERROR: Invalid pressure sensor type: Quartz-0. CConvertOxbowPlus will assume no pressure "
                       "sensor is present."),
            std::string::npos);
  // Memory from address 100 with samples of 22 bytes: 10 bytes up to the next sample.
  std::string bytes(10, '\x77');
  // Address 100 is 12 bytes into a sample (4 * 22 = 88), so 10 filler bytes finish it and these 22
  // make the one whole sample.
  for (int i = 0; i < 22; ++i) bytes.push_back(static_cast<char>(i));
  WriteFile("a.xml", FamilyUpload("strain-0", 22, "<ConfigurationData/>\r\n", bytes, 100));
  ASSERT_EQ(ConvertToHex("a.xml", "a.hex"), 1) << Log();
  EXPECT_NE(Log().find("WARNING: Starting address in data file is 100.  Sample length is 22. 10 bytes will be "
                       "omitted from .hex file."),
            std::string::npos);
  // One line of 15 bytes as hexadecimal digits plus CR LF, 32 characters. The sample's other 7
  // bytes belong to no configured field and are not written.
  EXPECT_EQ(DataLines(ReadFile("a.hex")).size(), 2u * (3 + 3 + 3 + 2 + 4) + 2);
}

TEST_F(OxbowPlus, RefusedUploadsLeaveNoHex) {
  struct Case {
    int sampleLength;
    const char* message;
  } cases[] = {
      {-1, "Failed to parse <SampleLength> in <MemorySummary> in <StatusData>"},
      {0, "Failed to parse <SampleLength> in <MemorySummary> in <StatusData>"},
      {200, "The sample length 200 is outside 1 to 120 bytes"},
      // 256 is not cut to 0 bytes, nor 266 to 10.
      {266, "The sample length 266 is outside 1 to 120 bytes"},
      // The sensors take 3 + 3 + 3 + 2 + 4 bytes.
      {12, "The sensors of the configuration take 15 bytes, more than the sample length 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sampleLength);
    // The first two cases expect the same message, so an old log would let the second pass without
    // being refused itself.
    ClearLog();
    // The 24 bytes are two whole samples of 12, so in the last case nothing but the sum of the
    // sensors can cause the refusal.
    WriteFile("r.xml", FamilyUpload("strain-0", c.sampleLength, "<ConfigurationData/>\r\n", std::string(24, '\x01')));
    EXPECT_EQ(ConvertToHex("r.xml", "r.hex"), 0);
    EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists("r.hex"));
  }
  // A length of 15 fits the sensors exactly, so this upload is good and only the output can fail.
  // On Linux /dev/full opens normally but refuses writes for lack of space, so the error has to be
  // noticed when writing or closing.
  WriteFile("r.xml", FamilyUpload("strain-0", 15, "<ConfigurationData/>\r\n", std::string(15, '\x01')));
  EXPECT_EQ(ConvertToHex("r.xml", "/dev/full"), 0);
  EXPECT_NE(Log().find("/dev/full"), std::string::npos) << Log();
}

TEST_F(OxbowPlus, TheBriefHeaderKeepsApplicationDataHeaderLinesAndTheCastList) {
  // Three kinds of line to keep: one that already has its star, a cast line with leading blanks
  // and an hdr line. The element after them is the one to drop.
  const std::string between = "*   a header line\r\n  cast   1 05 Mar 2024 samples 1 to 9\r\nhdr 1\r\n"
                              "<Other>dropped</Other>\r\n";
  WriteFile("b.xml", FamilyUpload("strain-0", 15, "<ConfigurationData/>\r\n", std::string(15, '\x01'), 0, between));
  ASSERT_EQ(ConvertToHex<CConvertOxbowPlusSuccinctHeader>("b.xml", "b.hex"), 1) << Log();
  const std::string hex = ReadFile("b.hex");
  EXPECT_NE(hex.find("* Software version 2.3.0 TW_Terminal.dll\r\n"), std::string::npos);
  EXPECT_NE(hex.find("* <ApplicationData>\r\n* <Portalk232>\r\n"), std::string::npos);
  // The starred line is kept as it is and the others get "* " in front, so the two blanks before
  // "cast" become three after the star. The end line following at once shows that nothing else
  // came between.
  EXPECT_NE(hex.find("* </ApplicationData>\r\n*   a header line\r\n*   cast   1 05 Mar 2024 samples 1 to 9\r\n"
                     "* hdr 1\r\n*END*\r\n"),
            std::string::npos)
      << hex;
  EXPECT_EQ(hex.find("SampleLength"), std::string::npos);
  EXPECT_EQ(hex.find("dropped"), std::string::npos);
  // The full header has them all.
  ASSERT_EQ(ConvertToHex("b.xml", "f.hex"), 1);
  // The same upload through the full-header converter, which shows that the element was there to
  // be dropped.
  EXPECT_NE(ReadFile("f.hex").find("* <Other>dropped</Other>\r\n*END*\r\n"), std::string::npos);
}

}  // namespace
