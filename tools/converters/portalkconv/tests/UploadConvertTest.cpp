/*
 * Checks the conversion of uploads into .cnv files. Each test writes a small upload, converts it,
 * and compares the result code and the bytes of the output, whole or in part. Cnv builds the
 * expected file from its own copy of the format, so a change of layout in the converter shows up
 * here. Some tests call ConvertUpload directly; others go through the exported functions of the
 * loaded library, which also covers how their plain arguments become options.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "tools/converters/portalkconv/UploadConvert.h"
#include "tools/converters/portalkconv/tests/Library.h"

namespace {

using namespace tw::portalkconv;
using portalkconv_test::Convert81Fn;
using portalkconv_test::Convert83Fn;
using portalkconv_test::Library;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// The .cnv a conversion should write, line by line; CR LF line ends.
struct Cnv {
  std::vector<std::string> header;
  std::vector<std::string> names;  // without the flag column
  std::vector<std::string> spans;  // "low, high", without the flag column
  std::string interval, start;
  // Their number is also the expected "# nvalues", so the count is checked along with the rows.
  std::vector<std::string> rows;   // without the flag value

  // The order of the lines is part of the format: copied header, counts, names, spans, then
  // interval and start time, "*END*" and the rows.
  std::string Bytes() const {
    std::string out;
    auto line = [&](const std::string& text) { out += text + "\r\n"; };
    auto padded = [&](std::string text) {
      // Only span lines are padded, to 38 characters; a longer one is not cut.
      if (text.size() < 38) text.resize(38, ' ');
      line(text);
    };
    for (const auto& h : header) line(h);
    std::size_t n = names.size();
    line("# nquan = " + std::to_string(n + 1));
    char count[32];
    std::snprintf(count, sizeof count, "# nvalues = %8zu", rows.size());
    line(count);
    line("# units = metric");
    for (std::size_t i = 0; i < n; ++i) line("# name " + std::to_string(i) + " = " + names[i]);
    line("# name " + std::to_string(n) + " = flag:  0.000e+00");
    for (std::size_t i = 0; i < n; ++i) padded("# span " + std::to_string(i) + " = " + spans[i]);
    padded("# span " + std::to_string(n) + " = 0.000e+00, 0.000e+00");
    line("# interval = seconds: " + interval);
    line("# start_time = " + start);
    line("# bad_flag = -9.990e-29");
    line("# file_type = ascii");
    line("*END*");
    for (const auto& r : rows) line(r + "  0.000e+00");
    return out;
  }
};

const char* kTemperature = "t090: temperature, ITS-90 [deg C]";
const char* kPressure = "pr: pressure [db]";
const char* kJulian = "timeJ: time [julian days]";

// "ds" stands for header lines without a star, which are copied too. After "*END*" come the start
// line, the interval line and one line that the converter skips, so data can follow directly.
const std::string kHeader83 =
    "* Tarnwell TWL 83 V 1.2 SERIAL NO. 8301\n* temperature = 1\nds\n*END*\n"
    "start time =  14 Jun 2006 12:00:00\nsample interval = 10 seconds\nstart sample number = 1\n";

// Uses fixed names in the working directory, so each call replaces the files of the one before;
// read up.cnv before converting again.
int Convert(Upload kind, const std::string& asc, const UploadOptions& options = {}) {
  WriteFile("up.asc", asc);
  return ConvertUpload(kind, "up.asc", "up.cnv", options);
}

// Gives the same upload with CR LF line ends, so that a test can demand identical output for both.
std::string CrLf(const std::string& lf) {
  std::string out;
  for (char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

}  // namespace

// Noon on 14 June, day 165 of 2006, is 165.5, and ten seconds more add 10 / 86400 = 0.000116. The
// blank line before the data is skipped and the prompt "S>" ends them, so two lines are counted.
TEST(UploadConvert, Convert83WritesHeaderColumnsSpansAndRows) {
  const std::string asc = kHeader83 +
                          "\n"
                          " 22.1234,  10.500, 14 Jun 2006, 12:00:00\n"
                          " 22.2000,  11.000, 14 Jun 2006, 12:00:10\n"
                          "S>\n";
  Cnv cnv{{"* Tarnwell TWL 83 V 1.2 SERIAL NO. 8301", "* temperature = 1", "ds"},
          {kTemperature, kPressure, kJulian},
          {"22.1234, 22.2000", "10.500, 11.000", "165.500000, 165.500116"},
          "10",
          "Jun 14 2006 12:00:00",
          {"    22.1234     10.500 165.500000", "    22.2000     11.000 165.500116"}};
  Library library;
  auto convert83 = library.Get<Convert83Fn>("Convert83");
  ASSERT_NE(convert83, nullptr);
  for (const std::string& input : {asc, CrLf(asc)}) {
    WriteFile("up.asc", input);
    EXPECT_EQ(convert83("up.asc", "up.cnv", 0, 0.0), 2);
    EXPECT_EQ(ReadFile("up.cnv"), cnv.Bytes());
  }
}

TEST(UploadConvert, LatitudeTurnsPressureIntoDepth) {
  EXPECT_NEAR(DepthFromPressure(10000, 30), 9712.653, 0.0005);
  const std::string asc = kHeader83 + " 22.1234,  1000.000\n 22.0000,  2000.000\n";
  // Only a latitude above 0 asks for depth; 0 and a negative one must leave the pressure column as
  // it is. The lines hold no clock, so there is no Julian column either.
  for (double latitude : {0.0, -10.0}) {
    ASSERT_EQ(Convert(Upload::TWL83, asc, {false, latitude}), 2);
    Cnv cnv{{"* Tarnwell TWL 83 V 1.2 SERIAL NO. 8301", "* temperature = 1", "ds"},
            {kTemperature, kPressure},
            {"22.0000, 22.1234", "1000.000, 2000.000"},
            "10",
            "Jun 14 2006 12:00:00",
            {"    22.1234   1000.000", "    22.0000   2000.000"}};
    EXPECT_EQ(ReadFile("up.cnv"), cnv.Bytes());
  }
  ASSERT_EQ(Convert(Upload::TWL83, asc, {false, 45.0}), 2);
  std::string cnv = ReadFile("up.cnv");
  // Temperature, depth and the flag.
  EXPECT_NE(cnv.find("# nquan = 3\r\n"), std::string::npos);
  EXPECT_NE(cnv.find("# name 1 = depS: depth, salt water [m]\r\n"), std::string::npos);
  // 1000 dbar at 45 degrees.
  EXPECT_NEAR(DepthFromPressure(1000, 45), 989.500, 0.001);
  char row[64];
  std::snprintf(row, sizeof row, "    22.1234%11.3f  0.000e+00\r\n", DepthFromPressure(1000, 45));
  EXPECT_NE(cnv.find(row), std::string::npos);
}

// The lines mix both date forms and a month name in lower case. 2004 is a leap year, so 31
// December 23:00 is 366.958333. Without wrap the days run on from 2004: 2 January 2007 is 366 +
// 365 + 365 + 1 days later, which reads 1098.
TEST(UploadConvert, JulianTimeWrapsOrRunsOnPastTheYearsEnd) {
  const std::string asc =
      "* Tarnwell TWL 83\n*END*\nstart time = 12-31-2004 23:00:00\nsample interval = 3600\n\n"
      " 5.0000, 12-31-2004, 23:00:00\n"
      " 5.1000, 01 Jan 2005, 01:00:00\n"
      " 5.2000, 02 jan 2007, 00:00:00\n";
  struct Case {
    bool wrap;
    std::vector<std::string> rows;
    std::string span;
  };
  // In the rows 1098 has five decimals, since six would fill all 11 characters and leave no blank
  // in front; the span line has no fixed column and keeps six.
  const Case cases[] = {
      {false, {"     5.0000 366.958333", "     5.1000 367.041667", "     5.2000 1098.00000"},
       "366.958333, 1098.000000"},
      {true, {"     5.0000 366.958333", "     5.1000   1.041667", "     5.2000   2.000000"},
       "1.041667, 366.958333"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wrap);
    ASSERT_EQ(Convert(Upload::TWL83, asc, {c.wrap}), 3);
    Cnv cnv{{"* Tarnwell TWL 83"},       {kTemperature, kJulian}, {"5.0000, 5.2000", c.span},
            "3600",                      "Dec 31 2004 23:00:00",  c.rows};
    EXPECT_EQ(ReadFile("up.cnv"), cnv.Bytes());
  }
  EXPECT_DOUBLE_EQ(JulianTime("01 Jan 2006, 00:00:00", 2006, false), 1.0);
  // An unknown month counts twelve full months, 365 days after 1 January.
  EXPECT_DOUBLE_EQ(JulianTime("01 Foo 2006, 00:00:00", 2006, false), 366.0);  // month 13
  EXPECT_DOUBLE_EQ(JulianTime("no date", 2006, false), -99.0);
}

// A file that cannot be opened gives -1 or -2. Once the header has been read, a missing start line
// (-3) or missing data (-4) still leaves an output file that holds the copied header lines and
// nothing more.
TEST(UploadConvert, FailuresGiveTheirCodesAndKeepTheCopiedHeader) {
  Library library;
  auto convert83 = library.Get<Convert83Fn>("Convert83");
  auto convert83im = library.Get<Convert83Fn>("Convert83IM");
  auto convert81 = library.Get<Convert81Fn>("Convert81");
  ASSERT_TRUE(convert83 && convert83im && convert81);

  EXPECT_EQ(convert83("missing.asc", "out.cnv", 0, 0), -1);
  EXPECT_FALSE(std::filesystem::exists("out.cnv"));
  WriteFile("up.asc", kHeader83);
  EXPECT_EQ(convert83("up.asc", "no/folder/out.cnv", 0, 0), -2);
  // A null input path must come back as a result code.
  EXPECT_EQ(convert83(nullptr, "out.cnv", 0, 0), -1);

  const std::string header = "* Tarnwell TWL 83\n* more\n*END*\n";
  // "*END*" is absent because the converter writes it only after the column lines, which these
  // cases do not reach.
  const std::string copied = "* Tarnwell TWL 83\r\n* more\r\n";
  struct Case {
    const char* name;
    std::string asc;
    // Lambdas without captures convert to this plain pointer, which lets exports with different
    // parameters share one table.
    int (*run)(const Library&);
    int code;
  };
  const Case cases[] = {
      {"83 without start line", header + "22.1, 14 Jun 2006, 12:00:00\n",
       [](const Library& l) { return l.Get<Convert83Fn>("Convert83")("up.asc", "up.cnv", 0, 0); },
       -3},
      {"81 without start line", header,
       [](const Library& l) {
         return l.Get<Convert81Fn>("Convert81")("up.asc", "up.cnv", 0, 0, 0);
       },
       -3},
      {"83 ending after its interval line",
       header + "start time = 14 Jun 2006 12:00:00\nsample interval = 10\n",
       [](const Library& l) { return l.Get<Convert83Fn>("Convert83")("up.asc", "up.cnv", 0, 0); },
       -4},
      {"83 with short lines only", header + "start time = x\nsample interval = 10\n\n12\n\n",
       [](const Library& l) { return l.Get<Convert83Fn>("Convert83")("up.asc", "up.cnv", 0, 0); },
       -4},
      {"83IM ending after its header", header + "\n",
       [](const Library& l) {
         return l.Get<Convert83Fn>("Convert83IM")("up.asc", "up.cnv", 0, 0);
       },
       -4},
  };
  // The case with "start time = x" passes the start line check, which looks only at the word
  // "start". Its next blank line is the skipped one, and "12" is too short to be data, so the code
  // is -4 and not -3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("up.asc", c.asc);
    EXPECT_EQ(c.run(library), c.code);
    EXPECT_EQ(ReadFile("up.cnv"), copied);
  }
}

// A field has 11 characters, the first of them blank, which leaves ten for the value. "-1234567.1"
// just fits with one decimal, 123456789.5 loses its decimal, and -123456789012 does not fit even
// as a whole number and takes the exponent form.
TEST(UploadConvert, AValueTooWideDropsDigitsAndKeepsItsLeadingBlank) {
  const std::string asc = kHeader83 + "\n"
                          " -1234567.1234,  123456789.5\n"
                          " 22.1234,  -1234567.125\n"
                          " 22.1234,  -123456789012.0\n";
  ASSERT_EQ(Convert(Upload::TWL83, asc), 3);
  const std::string cnv = ReadFile("up.cnv");
  // The 7 characters are "*END*" with its CR LF. The upload's own "*END*" is not copied, so the
  // first one found is the one ahead of the rows.
  const std::string data = cnv.substr(cnv.find("*END*\r\n") + 7);
  EXPECT_EQ(data,
            " -1234567.1  123456790  0.000e+00\r\n"  // printf's rounding: the tie goes to even
            "    22.1234 -1234567.1  0.000e+00\r\n"
            "    22.1234 -1.235e+11  0.000e+00\r\n");
}

// On Linux, writes to /dev/full fail for want of space. The conversion itself succeeds with one
// line, so -2 can only come from the output.
TEST(UploadConvert, AFullDiskIsAFailedOutput) {
  WriteFile("up.asc", kHeader83 + "\n 22.1234,  10.500\n");
  EXPECT_EQ(ConvertUpload(Upload::TWL83, "up.asc", "/dev/full", {}), -2);
}

TEST(UploadConvert, Convert83IMTakesItsStartFromTheFirstSample) {
  // The interval is stated twice and the later value, 15, must win.
  const std::string header = "* Tarnwell TWL 83-IM\n* sample interval = 30\n* sample interval = 15\n";
  // The blank line ends the data, so the line after it is not counted.
  ASSERT_EQ(Convert(Upload::TWL83IM,
                    header + "*END*\n 20.5000,  3.250, 14 Jun 2006, 12:00:00\n\n ignored\n"),
            1);
  Cnv cnv{{"* Tarnwell TWL 83-IM", "* sample interval = 30", "* sample interval = 15"},
          {kTemperature, kPressure, kJulian},
          {"20.5000, 20.5000", "3.250, 3.250", "165.500000, 165.500000"},
          "15",
          "Jun 14 2006 12:00:00",
          {"    20.5000      3.250 165.500000"}};
  EXPECT_EQ(ReadFile("up.cnv"), cnv.Bytes());

  // Without pressure the first sample has two commas, and its start must still be found. No
  // interval line was given, so -999 is written.
  ASSERT_EQ(Convert(Upload::TWL83IM, "* Tarnwell\n*END*\n 1.5, 01 Feb 2010, 00:00:00\n"), 1);
  EXPECT_NE(ReadFile("up.cnv").find("# interval = seconds: -999\r\n# start_time = Feb 01 2010 "
                                    "00:00:00\r\n"),
            std::string::npos);
}

// With both extra columns, a line with pressure and date has 4 + 2 = 6 commas. Salinity shows five
// decimals in the rows and four in the span, and the time difference starts at 0 and then gives 10
// seconds as 0.000116 days.
TEST(UploadConvert, Convert81ExtraColumnsTimeDifferenceAndDeploymentPressure) {
  const std::string head =
      "* Tarnwell TWL 81\n* output salinity\n* output sound velocity\n*END*\n"
      "start time = 14 Jun 2006 12:00:00\nsample interval = 10\n\n";
  Library library;
  auto convert81 = library.Get<Convert81Fn>("Convert81");
  ASSERT_NE(convert81, nullptr);
  WriteFile("up.asc", head +
                          " 15.1234,  3.45678,  100.123,  34.5678, 1500.12, 14 Jun 2006, 12:00:00\n"
                          " 15.2000,  3.50000,  101.000,  34.6000, 1501.00, 14 Jun 2006, 12:00:10\n");
  // The fourth argument asks for the time difference. The deployment pressure of 0 must not show,
  // as the data hold their own pressures.
  ASSERT_EQ(convert81("up.asc", "up.cnv", 0, 1, 0.0), 2);
  Cnv cnv{{"* Tarnwell TWL 81", "* output salinity", "* output sound velocity"},
          {kTemperature, "c0S/m: conductivity [S/m]", kPressure, "sal00: salinity, PSS-78 [PSU]",
           "svC: sound velocity, chen millero [m/s]", kJulian, "user1: time difference [JDays]"},
          {"15.1234, 15.2000", "3.45678, 3.50000", "100.123, 101.000", "34.5678, 34.6000",
           "1500.12, 1501.00", "165.500000, 165.500116", "0.000000, 0.000116"},
          "10",
          "Jun 14 2006 12:00:00",
          {"    15.1234    3.45678    100.123   34.56780    1500.12 165.500000   0.000000",
           "    15.2000    3.50000    101.000   34.60000    1501.00 165.500116   0.000116"}};
  EXPECT_EQ(ReadFile("up.cnv"), cnv.Bytes());

  // Without pressure in the data the deployment pressure fills the column,
  // and its span says so.
  WriteFile("up.asc", "* Tarnwell TWL 81\n*END*\nstart time = 14 Jun 2006 12:00:00\n"
                      "sample interval = 10\n\n 15.1234,  3.45678, 14 Jun 2006, 12:00:00\n");
  // These lines have 3 commas where 2 or 4 would mean a pressure, so 250 is filled in and the date
  // is still found after the second comma.
  ASSERT_EQ(convert81("up.asc", "up.cnv", 0, 0, 250.0), 1);
  Cnv deployed{{"* Tarnwell TWL 81"},
               {kTemperature, "c0S/m: conductivity [S/m]", kPressure, kJulian},
               {"15.1234, 15.1234", "3.45678, 3.45678", "250.000, 250.000", "165.500000, 165.500000"},
               "10",
               "Jun 14 2006 12:00:00",
               {"    15.1234    3.45678    250.000 165.500000"}};
  EXPECT_EQ(ReadFile("up.cnv"), deployed.Bytes());
}

// A header line of 302 characters must be copied uncut. The large temperature is not exact in a
// double and prints as 12345678901234567168; its span line passes 38 characters and stays whole,
// while the next one is still padded with blanks.
TEST(UploadConvert, LongLinesAndWideSpansStayWhole) {
  const std::string longLine = "* " + std::string(300, 'x');
  ASSERT_EQ(Convert(Upload::TWL83IM,
                    longLine + "\n*END*\n12345678901234567890, 14 Jun 2006, 12:00:00\n"),
            1);
  std::string cnv = ReadFile("up.cnv");
  // rfind with position 0 matches only at the start of the file, so the copied header must come
  // first with the column lines directly after it.
  EXPECT_EQ(cnv.rfind(longLine + "\r\n# nquan = 3\r\n", 0), 0u);
  EXPECT_NE(cnv.find("\r\n# span 0 = 12345678901234567168.0000, 12345678901234567168.0000\r\n"
                     "# span 1 = 165.500000, 165.500000    "),
            std::string::npos);
}
