/*
 * Runs data conversion on a simulated TWL 69 cast and checks what it leaves behind: the return
 * value, log messages, message boxes and output files. A shared helper writes a raw file and the
 * configuration it was made with; the tests then alter one side of that pair or convert it
 * unchanged. Two tests expect a refused run, which returns 0, and the third expects 1 and reads
 * the logs written beside the output.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sstream>
#include <string>

#include "platform/config/69OxbowCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"
#include "processing/algorithms/unitize/tests/UnitizeDriver.h"

using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

// A TWL 69 cast at half-second scans, written as twl69.hex beside its configuration.
std::unique_ptr<tw::instruments::CSimulatedCast> Cast69(int halfSeconds = 1) {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69));
  // The setting counts half seconds: 1 means a scan every 0.5 s, 2 a scan every 1 s. The cast is
  // simulated from this same object, so the raw file and twl69.xmlcon agree.
  cfg->SetSetting("HalfSecondIntervals", halfSeconds);
  tw::instruments::FillTypicalCalibration(*cfg);
  WriteConFile(cfg.get(), "twl69.xmlcon");
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 8.0;
  plan.soakSeconds = 2.0;
  auto cast = std::make_unique<tw::instruments::CSimulatedCast>(*cfg, plan);
  std::string error;
  EXPECT_TRUE(cast->WriteFiles("twl69", tw::instruments::ERawFormat::kHex, &error)) << error;
  return cast;
}

}  // namespace

TEST(Unitize69, WithoutACompleteSetOfReferencesTheRunFails) {
  LogCapture log;
  auto cast = Cast69();
  // The same file with its reference scans left out.
  std::istringstream in(ReadFile("twl69.hex"));
  std::string line, text;
  bool data = false;
  int scan = 0;
  while (std::getline(in, line)) {
    // Testing data first means the counter moves only for lines after *END*, numbering the scans
    // from 0. The flag is set once a line has been copied, so the whole header, *END* included,
    // reaches the new file.
    if (data && cast->IsReferenceScan(scan++)) continue;
    text += line + "\n";
    data = data || line.rfind("*END*", 0) == 0;
  }
  WriteFile("noref.hex", text);
  UnitizeDriver run("noref.hex", "twl69.xmlcon", "noref.cnv");
  run.Add(72);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(log.Count("Failed to find first reference scans."), 1) << log.All();
  EXPECT_FALSE(std::filesystem::exists("noref.cnv")) << "a failed run leaves no partial output";
}

TEST(Unitize69, HeaderIntervalAgainstTheConfigurationsHalfSeconds) {
  LogCapture log;
  // The box list outlives a single run, so it is emptied here for the count of exactly one below
  // to hold.
  tw::os::ClearShownMessageBoxes();
  Cast69(1);
  // The configuration says 1 s, the data were taken every 0.5 s.
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69));
  cfg->SetSetting("HalfSecondIntervals", 2);
  tw::instruments::FillTypicalCalibration(*cfg);
  WriteConFile(cfg.get(), "slow.xmlcon");
  UnitizeDriver run("twl69.hex", "slow.xmlcon", "twl69.cnv");
  run.Add(72);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(log.Count("Please set the '0.5 secnod intervals' to 1 in your instrument configuration file."), 1)
      << log.All();
  const auto boxes = tw::os::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error, sample intervals do not match,\nData file 0.5000, .con or .xmlcon file 1.0000.");
}

TEST(Unitize69, InterpolationLogsBesideTheOutput) {
  auto cast = Cast69();
  WriteFile("suite/Tarnwell/IniFiles/StepdeckSuite.ini",
            "[Data Conversion]\r\nTWL 69 log reference scan interpolation=yes\r\n");
  // The run finds the settings file below LOCALAPPDATA, so the variable must point at the
  // sandbox's suite folder before the driver runs.
  setenv("LOCALAPPDATA", (tw::testing::SandboxDir() / "suite").c_str(), 1);
  UnitizeDriver run("twl69.hex", "twl69.xmlcon", "twl69.cnv");
  run.Add(72);
  ASSERT_EQ(run.Run(), 1);
  const std::string interpolation = ReadFile("twl69_InterpolationLog.txt");
  EXPECT_EQ(interpolation.rfind("Scan#\tType\tHiFreqRef\tLoFreqRef\tTempFreq\tCondFreq\r\n*END*\r\n", 0), 0u);
  int lines = 0;
  for (char c : interpolation) lines += c == '\n' ? 1 : 0;
  // Two line ends belong to the title and the *END* line: a cast of 10 scans gives 12, leaving 10.
  EXPECT_EQ(lines - 2, cast->GetScanCount());
  const std::string references = ReadFile("twl69_ReferenceScanLog.txt");
  EXPECT_EQ(references.rfind("Scan#\tType\tRefFreq\r\n1\t2\t", 0), 0u) << references.substr(0, 80);
  EXPECT_NE(references.find("\r\n2\t1\t"), std::string::npos);
  EXPECT_EQ(ReadFile("twl69_PressureLog.txt").rfind("Scan#\tPressure\r\n*END*\r\n1\t", 0), 0u);
}
