// Hex81 as a process: its arguments, outputs and exit codes, on an upload of
// a simulated TWL 81 made over a pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <sstream>
#include <vector>
#include <string>

#include "platform/calc/Formulas.h"
#include "platform/testing/Sandbox.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testsupport::RunProgram;

class Hex81 : public convert81test::Convert81Fixture {};

TEST_F(Hex81, ConvertsWithAndWithoutPromptAndTellsItsOutcome) {
  const std::string upload = Upload("TWL81SMP-IDO-RS232", 50, "up.xml");
  ASSERT_FALSE(upload.empty());
  auto run = RunProgram(BinPath("Hex81"), {"up.xml", "nopromptX"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "success!!!\n");
  EXPECT_TRUE(fs::exists("up.hex"));
  EXPECT_TRUE(fs::exists("up.xmlcon"));
  // With one argument it asks before overwriting; nobody at the screen takes the default, Yes.
  run = RunProgram(BinPath("Hex81"), {"up.xml"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "success!!!\n");
  EXPECT_NE(run.err.find("OK to overwrite files"), std::string::npos) << run.err;
  // A file that is no upload fails, the reason on standard error.
  tw::testing::WriteFile("junk.xml", "<TWLDataUploadFile></TWLDataUploadFile>");
  run = RunProgram(BinPath("Hex81"), {"junk.xml", "NOPROMPT"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "failed....\n");
  EXPECT_NE(run.err.find("Failed to parse <HardwareData/>"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists("junk.hex"));
}

// A TWL 81 without a pressure sensor stands at the upload's reference
// pressure: its .xmlcon says so, and data conversion gives salinity there.
TEST_F(Hex81, AnUploadWithoutPressureConvertsWithSalinityAtItsReferencePressure) {
  const std::string upload = Upload("TWL81SM-RS232", 20, "up.xml");
  ASSERT_FALSE(upload.empty());
  const auto hex81 = RunProgram(BinPath("Hex81"), {"up.xml", "NOPROMPT"});
  ASSERT_EQ(hex81.exitCode, 0) << hex81.err;
  const std::string xmlcon = fs::absolute("up.xmlcon").string();
  ASSERT_EQ(tw::com::RegisterModule(BinPath("Unitize.so").string()), S_OK);
  unitizetest::WriteSetup("convert.psa", xmlcon, [](CUnitizePsu& s) {
    s.m_CalcArray.Empty();
    unitizetest::AddStandardVariables(s.m_CalcArray, CTD_81);
  });
  fs::create_directories("out");
  const auto run = RunProgram(BinPath("UnitizeCmd"), {"/P" + fs::absolute("convert.psa").string(), "/C" + xmlcon,
                                                      "/I" + fs::absolute("up.hex").string(),
                                                      "/O" + fs::absolute("out").string(), "/S"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string cnv = tw::testing::ReadFile("out/up.cnv");
  // The columns by their names: temperature, conductivity, salinity.
  const auto column = [&cnv](const std::string& name) {
    const std::size_t at = cnv.find(" = " + name + ":");
    return at == std::string::npos ? -1 : std::stoi(cnv.substr(cnv.rfind("# name ", at) + 7));
  };
  const int t = column("t090C"), c = column("c0S/m"), s = column("sal00");
  ASSERT_TRUE(t >= 0 && c >= 0 && s >= 0) << cnv.substr(0, 3000);
  std::istringstream rows(cnv.substr(cnv.find("*END*\r\n") + 7));
  int count = 0;
  for (std::string line; std::getline(rows, line) && !line.empty() && line != "\r"; ++count) {
    std::istringstream fields(line);
    std::vector<double> v;
    for (double x = 0; fields >> x;) v.push_back(x);
    ASSERT_GT(v.size(), static_cast<std::size_t>(std::max({t, c, s}))) << line;
    // The upload's reference pressure is 10 dbar.
    EXPECT_NEAR(v[s], Salinity(v[c], CalcCTD::T90ToT68(v[t]), 10.0), 2e-3) << line;
    EXPECT_GT(v[s], 1.0) << line;
  }
  EXPECT_EQ(count, 20);
}

TEST_F(Hex81, WrongArgumentsPrintTheUsageAndConvertNothing) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    bool onStandardOutput;
  } cases[] = {{{}, 2, false},          {{"a.xml", "yes"}, 2, false}, {{"a.xml", "NOPROMPT", "x"}, 2, false},
               {{"/H"}, 0, true},      {{"-?"}, 0, true},            {{"/h", "a.xml"}, 0, true},
               {{"--help"}, 0, true}};
  tw::testing::WriteFile("a.xml", "<TWLDataUploadFile/>");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto run = RunProgram(BinPath("Hex81"), c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(c.onStandardOutput ? run.out : run.err, "usage: Hex81 datafilename.xml\n");
    EXPECT_FALSE(fs::exists("a.hex"));
  }
}

}  // namespace
