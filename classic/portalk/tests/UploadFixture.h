#pragma once
// Uploads from a simulated classic instrument over a pseudo-terminal, through
// the real Portalk: the instrument and the program started with a settings
// file for one type, the upload's dialogs answered, the file read back and
// converted by UnitizeCmd with the simulated configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <sstream>

#include "classic/portalk/main/MainCommands.h"
#include "classic/portalk/tests/ClassicInstrumentFixture.h"
#include "classic/portalk/tests/ConvertsToTheWater.h"
#include "classic/portalk/upload/UploadEngine.h"
#include "platform/config/CTDImportExport.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/GoldenFile.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace portalktest {

using portalk::CMainCommands;
using portalk::CUploadEngine;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

// The file's data lines (after "*END*").
inline std::string DataOf(const std::string& file) {
  const std::size_t end = file.find("*END*\r\n");
  return end == std::string::npos ? std::string() : file.substr(end + 7);
}
inline std::string HeaderOf(const std::string& file) {
  const std::size_t end = file.find("*END*\r\n");
  return end == std::string::npos ? file : file.substr(0, end + 7);
}

class UploadTest : public ClassicInstrumentTest {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    tzset();
    ClassicInstrumentTest::SetUp();
  }
  // The simulated scans first to last (from 1), as the instrument sends them.
  std::string Scans(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += instrument->Cast()->ScanText(i - 1) + "\r\n";
    return text;
  }
  // The simulated lines first to last as the family numbers them (from 0 or from 1).
  std::string Lines(int first, int last) {
    tw::instruments::SClassicState state;
    state.cast = instrument->Cast();
    state.castStart = static_cast<std::time_t>(instrument->Cast()->Plan().startTime);
    std::string text;
    for (int i = first; i <= last; ++i) text += Ctd().Family().SampleLine(state, static_cast<uint32_t>(i)) + "\r\n";
    return text;
  }
  // Starts the instrument of `type` and Portalk set to upload a scan range
  // without asking for header information, then connects.
  void ConnectFor(const std::string& type, const std::string& keys = "", const std::vector<std::string>& arguments = {},
                  const std::string& style = "OptByScanRangeValue=True\r\n") {
    options.identity.deviceType = type;
    const std::string ini = IniWithSection(type, style + "Opt1CastValue=False\r\nOpt1FileValue=False\r\n"
                                                 "OptHeaderPromptValue=False\r\nOptHeaderDefaultValue=True\r\n"
                                                 "Header=Ship:\r\nHeader=Station:\r\n" + keys,
                                           "DataPath=" + SandboxDir().string() + "/\r\n");
    if (behindModem) {
      StartBehindModem(ini, arguments);
    } else {
      StartWith(ini, arguments);
    }
    if (beforeConnect) beforeConnect();
    ConnectNow();
    ASSERT_TRUE(frame->State().Connected);
  }
  // Before each tick, once the instrument has been asked for a block for the
  // n-th time (from 1): `action(n)`.
  void OnEachBlock(std::function<void(std::size_t)> action) {
    frame->Terminal()->beforeEachTick = [this, action] {
      TakeTurn();
      const std::size_t asked = Ctd().Blocks().size();
      while (blocksSeen < asked) action(++blocksSeen);
    };
  }
  // A fault of the line `bytes` after what the instrument has sent so far.
  void FaultAfter(tw::instruments::EFault kind, uint64_t bytes, double rate = 0.0) {
    tw::instruments::SFault fault;
    fault.kind = kind;
    fault.offset = instrument->Line().Statistics().produced + bytes;
    fault.rate = rate;
    instrument->AddFault(fault);
  }
  std::function<void()> beforeConnect;
  bool behindModem = false;  // the instrument on the cable of a surface modem on COM1
  std::size_t blocksSeen = 0;
  // Uploads scans first to last into `name` in the sandbox, answering the
  // range dialog and the file dialog.
  std::string UploadRange(int first, int last, const std::string& name = "run.hex", bool fileDialog = true) {
    const std::string path = (SandboxDir() / name).string();
    AnswerRange(first, last);
    if (fileDialog) driver.AnswerFileDialog(path);
    Engine().Start();
    FinishUpload();
    return path;
  }
  void AnswerRange(int first, int last) {
    driver.OnDialog("Upload Parameters", [this, first, last](HWND d) {
      EXPECT_TRUE(driver.SetText(d, 1003, std::to_string(first)));
      EXPECT_TRUE(driver.SetText(d, 1005, std::to_string(last)));
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
  }
  // Lets the upload's timers run until it ends (at most ten simulated minutes).
  void FinishUpload() {
    for (int i = 0; i < 6000 && frame->State().Uploading; ++i) frame->wait(100);
  }
  // The header rows 1 to 14 of `file` (uploaded to `path`) against the golden file `name`.
  void ExpectHeaderAsGolden(const std::string& file, const std::string& path, const std::string& name) {
    std::string header = HeaderOf(file);
    const std::size_t at = header.find(path);
    ASSERT_NE(at, std::string::npos);
    header.replace(at, path.size(), "<sandbox>/" + std::filesystem::path(path).filename().string());
    tw::testing::ExpectSameAsGoldenFile(header, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / name);
  }
  // The uploaded `hex` converted by UnitizeCmd with the simulated instrument's
  // configuration (ConvertsToTheWater.h).
  void ExpectConvertsToTheWater(const std::string& hex, int scans, std::vector<int> rows = {}) {
    classictest::ExpectConvertsToTheWater(*instrument, hex, scans, std::move(rows));
  }
  // The .cnv the conversion dialog wrote: `rows` rows, the first column of
  // row i the temperature of simulated scan i within `tolerance`.
  void ExpectCnvTemperatures(const std::filesystem::path& cnvPath, int rows, double tolerance) {
    const std::string cnv = ReadFile(cnvPath);
    const std::size_t end = cnv.find("*END*\r\n", cnv.find("# nquan"));
    ASSERT_NE(end, std::string::npos) << cnv.substr(0, 3000);
    std::istringstream data(cnv.substr(end + 7));
    std::string row;
    int i = 0;
    for (; std::getline(data, row); ++i) {
      double temperature = 0;
      std::istringstream(row) >> temperature;
      EXPECT_NEAR(temperature, instrument->Cast()->Water(i).temperature90, tolerance) << row;
    }
    EXPECT_EQ(i, rows);
  }
  CUploadEngine& Engine() { return dynamic_cast<CMainCommands&>(frame->Commands()).Upload(); }
};

}  // namespace portalktest
