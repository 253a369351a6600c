/*
 * Checks the pH calibration from the typed dialogue to the report file. Some tests start the built
 * program to see its real exit code and output, others call Run directly with string streams.
 * Either way the report lands in the current folder under a fixed name, so each check of it must
 * follow its own run. Expected figures are written out as text, which pins the number formats as
 * well as the arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/phcalfit/PhCalFit.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testsupport::RunProgram;

// The prompts run together because the answers, with their line ends, come from the input and do
// not appear in the output.
const std::string kIntro =
    "pH fit V 2.1\npH serial no. = temperature (deg C) = enter pH and Vout for each buffer\n"
    "when finished, enter carriage return when prompted for pH value\n\n";

struct Outcome {
  int code;
  std::string console;
};

// Only the console is replaced by strings here; the report is still written as a real file.
Outcome RunInProcess(const std::string& input) {
  std::istringstream console(input);
  std::ostringstream out;
  int code = tw::phcalfit::Run(console, out);
  return {code, out.str()};
}

}  // namespace

TEST(PhCalFit, FitsThreeBuffersAndWritesTheReport) {
  // One answer ends in CR LF and must read like the others. The empty line at the end closes the
  // list of buffers.
  auto run = RunProgram(BinPath("PhCalFit"), {}, "PH0427\n25\n4.00\n0.1\n7.00\n0.2\r\n10.00\n0.3\n\n");
  EXPECT_EQ(run.exitCode, 0);
  const std::string block =
      "\nresiduals:\n\n    pH       Vout       res\n\n"
      "   4.00      0.100      0.000\n"
      "   7.00      0.200      0.000\n"
      "  10.00      0.300      0.000\n";
  EXPECT_EQ(run.out, kIntro +
                         "pH = Vout for pH 4.00 = pH = Vout for pH 7.00 = pH = Vout for pH 10.00 = "
                         "pH = \n\npH serial no. = PH0427\n\npHslope = 0.5635,  pHoffset = 0.2000" +
                         block);
  // With x = pH - 7 the buffers give x = -3, 0 and 3, so c = -0.3 + 0 + 0.9 = 0.6 and d = 18. The
  // determinant is 3 * 18 - 0 = 54, the slope 3 * 0.6 / 54 = 0.033333 and the offset 18 * 0.6 / 54
  // = 0.2. Dividing the slope by 298.15 * 0.000198416 gives 0.563465.
  std::string report =
      "t = 298.150000\na = 0.000000\nb = 0.600000\nc = 0.600000\nd = 18.000000\n"
      "deter = 54.000000\nslope = 0.033333\noffset = 0.200000\nfinal slope = 0.563465\n" +
      block;
  std::string crlf;
  for (char c : report) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ReadFile("PhCalFit_out.txt"), crlf);
}

TEST(PhCalFit, NoDistinctPhValuesGiveTheDeterminantError) {
  struct Case {
    const char* name;
    std::string input;
    std::string sums;
  };
  // The first case has serial number and temperature on one line, since the serial number ends at
  // a blank. The second has no closing empty line, so the end of input ends the list. In the third
  // x is 2 twice, and 2 * 8 - 4 * 4 = 0.
  const Case cases[] = {
      {"no buffer", "SN1 20\n\n",
       "t = 293.150000\r\na = 0.000000\r\nb = 0.000000\r\nc = 0.000000\r\nd = 0.000000\r\n"},
      {"one buffer", "SN1\n20\n9\n0.5\n",
       "t = 293.150000\r\na = 2.000000\r\nb = 0.500000\r\nc = 1.000000\r\nd = 4.000000\r\n"},
      {"one pH twice", "SN1\n20\n9\n0.5\n9\n0.6\n\n",
       "t = 293.150000\r\na = 4.000000\r\nb = 1.100000\r\nc = 2.200000\r\nd = 8.000000\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = RunInProcess(c.input);
    EXPECT_EQ(result.code, tw::phcalfit::kExitNoFit);
    EXPECT_TRUE(result.console.ends_with("pH = error --> determinant = 0\n")) << result.console;
    // The sums are reported even without a fit, but the determinant and the lines after it are
    // left out.
    EXPECT_EQ(ReadFile("PhCalFit_out.txt"), c.sums);
  }
}

TEST(PhCalFit, TakesAnyNumberOfBuffersAndLongInput) {
  std::string serial(300, 'S');
  // The temperature is taken from the start of its line and the rest is ignored: 10.5 gives the
  // 283.65 K checked below.
  std::string input = serial + "\n  10.5 degrees and a long comment" + std::string(200, '.') + "\n";
  for (int i = 0; i < 40; ++i)
    input += std::to_string(4 + i % 7) + "\n" + std::to_string(0.05 * (i % 7)) + "\n";
  // The first empty line answers the voltage prompt, and only the second one, at a pH prompt, ends
  // the list.
  input += "pH text\n\n\n";  // a pH that is no number reads 0, and so does a missing voltage
  auto result = RunInProcess(input);
  EXPECT_EQ(result.code, 0);
  EXPECT_NE(result.console.find("\n\npH serial no. = " + serial + "\n"), std::string::npos);
  EXPECT_NE(result.console.find("Vout for pH 0.00 = "), std::string::npos);
  EXPECT_NE(result.console.find("\n   0.00      0.000"), std::string::npos);
  // 41 rows of residuals follow the heading.
  auto rows = result.console.substr(result.console.find("res\n\n") + 5);
  // The 40 buffers of the loop and the one with pH 0 give one row each.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 41);
  EXPECT_NE(ReadFile("PhCalFit_out.txt").find("t = 283.650000\r\n"), std::string::npos);
}

TEST(PhCalFit, BadInputAndAnUnwritableReportEndNonZero) {
  auto noTemperature = RunProgram(BinPath("PhCalFit"), {}, "SN1\nwarm\n");
  EXPECT_EQ(noTemperature.exitCode, tw::phcalfit::kExitNoFit);
  EXPECT_TRUE(noTemperature.out.ends_with("error --> temperature must be a number\n"));

  auto noSerial = RunProgram(BinPath("PhCalFit"), {}, "");
  EXPECT_EQ(noSerial.exitCode, tw::phcalfit::kExitNoFit);

  // The console still shows the fit when the report cannot be written.
  std::filesystem::create_directory("PhCalFit_out.txt");
  // A directory holding the report's name makes the write fail after a successful fit, which has
  // its own exit code.
  auto run = RunProgram(BinPath("PhCalFit"), {}, "SN1\n25\n4\n0.1\n10\n0.3\n\n");
  EXPECT_EQ(run.exitCode, tw::phcalfit::kExitReportFailed);
  EXPECT_NE(run.out.find("pHslope = 0.5635,  pHoffset = 0.2000"), std::string::npos);
  EXPECT_TRUE(run.out.ends_with("error --> can not write PhCalFit_out.txt\n"));

  // A full disk: the report's name leads to a full device.
  std::filesystem::remove("PhCalFit_out.txt");
  // The directory has to be gone by now, because create_symlink throws if the name exists.
  std::filesystem::create_symlink("/dev/full", "PhCalFit_out.txt");
  auto full = RunProgram(BinPath("PhCalFit"), {}, "SN1\n25\n4\n0.1\n10\n0.3\n\n");
  EXPECT_EQ(full.exitCode, tw::phcalfit::kExitReportFailed);
  EXPECT_TRUE(full.out.ends_with("error --> can not write PhCalFit_out.txt\n"));
}
