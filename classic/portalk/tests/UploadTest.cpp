// Memory uploads from the simulated TWL 69plus family over a pseudo-terminal
// into files: the header lines, every scan of the range in order and once,
// the blocks through XOFF and XON, the names of per-cast files and of preset
// names, a refused range, and every way an upload can be interrupted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "classic/portalk/main/MainCommands.h"
#include "classic/portalk/tests/ClassicInstrumentFixture.h"
#include "classic/portalk/upload/UploadEngine.h"
#include "platform/config/CTDImportExport.h"
#include "platform/testing/GoldenFile.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

using namespace portalk;
using portalktest::ClassicInstrumentTest;
using portalktest::IniWithSection;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

// The file's data lines (after "*END*").
std::string DataOf(const std::string& file) {
  const std::size_t end = file.find("*END*\r\n");
  return end == std::string::npos ? std::string() : file.substr(end + 7);
}
std::string HeaderOf(const std::string& file) {
  const std::size_t end = file.find("*END*\r\n");
  return end == std::string::npos ? file : file.substr(0, end + 7);
}

}  // namespace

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
  // Starts the instrument of `type` and Portalk set to upload a scan range
  // without asking for header information, then connects.
  void ConnectFor(const std::string& type, const std::string& keys = "") {
    options.identity.deviceType = type;
    StartWith(IniWithSection(type, "OptByScanRangeValue=True\r\nOpt1CastValue=False\r\nOpt1FileValue=False\r\n"
                                   "OptHeaderPromptValue=False\r\nOptHeaderDefaultValue=True\r\n"
                                   "Header=Ship:\r\nHeader=Station:\r\n" + keys));
    ConnectNow();
    ASSERT_TRUE(frame->State().Connected);
  }
  // Uploads scans first to last into `name` in the sandbox, answering the
  // range dialog and the file dialog.
  std::string UploadRange(int first, int last, const std::string& name = "run.hex") {
    const std::string path = (SandboxDir() / name).string();
    driver.OnDialog("Upload Parameters", [&, first, last](HWND d) {
      EXPECT_TRUE(driver.SetText(d, 1003, std::to_string(first)));
      EXPECT_TRUE(driver.SetText(d, 1005, std::to_string(last)));
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    driver.AnswerFileDialog(path);
    Engine().Start();
    FinishUpload();
    return path;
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
  // configuration: `scans` rows whose temperature and salinity are the
  // simulated water's.
  void ExpectConvertsToTheWater(const std::string& hex, int scans) {
    const std::string folder = (SandboxDir() / "converted").string();
    const std::string xmlcon = (SandboxDir() / "cast.xmlcon").string();
    const std::string psa = (SandboxDir() / "convert.psa").string();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(&instrument->Configuration(), xmlcon.c_str()));
    ASSERT_EQ(tw::com::RegisterModule(tw::testing::BinPath("Unitize.so").string()), S_OK);
    const int type = instrument->Configuration().GetCTD_ID();
    unitizetest::WriteSetup(psa, xmlcon, [type](CUnitizePsu& setup) {
      setup.m_CalcArray.Empty();
      unitizetest::AddStandardVariables(setup.m_CalcArray, type);
    });
    const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("UnitizeCmd"),
                                                 {"/P" + psa, "/C" + xmlcon, "/I" + hex, "/O" + folder, "/S"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string cnv = ReadFile(std::filesystem::path(folder) / (std::filesystem::path(hex).stem().string() + ".cnv"));
    const std::size_t end = cnv.find("*END*\r\n");
    ASSERT_NE(end, std::string::npos) << cnv.substr(0, 2000);
    std::istringstream rows(cnv.substr(end + 7));
    std::string row;
    int i = 0;
    for (; std::getline(rows, row); ++i) {
      std::istringstream values(row);
      double pressure = 0, temperature = 0, conductivity = 0, salinity = 0;
      values >> pressure >> temperature >> conductivity >> salinity;
      ASSERT_FALSE(values.fail()) << row;
      const tw::instruments::SWaterState water = instrument->Cast()->Water(i);
      EXPECT_NEAR(temperature, water.temperature90, 1e-3) << "scan " << i + 1;
      EXPECT_NEAR(salinity, water.salinity, 3e-3) << "scan " << i + 1;
    }
    EXPECT_EQ(i, scans);
  }
  CUploadEngine& Engine() { return dynamic_cast<CMainCommands&>(frame->Commands()).Upload(); }
};

TEST_F(UploadTest, ATwl69plusUploadsScansOneTo600IntoAHexFile) {
  ConnectFor("TWL69plus");
  const std::string path = UploadRange(1, 600);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string file = ReadFile(path);
  EXPECT_EQ(DataOf(file), Scans(1, 600));
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"1,341", "342,600"}));
  ExpectHeaderAsGolden(file, path, "twl69plus_upload_header.txt");
  ExpectConvertsToTheWater(path, 600);
  EXPECT_FALSE(frame->State().Uploading);
  EXPECT_TRUE(frame->ToolbarEnabled());
}

// The TWL 89 sends three lines before each block after the first again (the
// end of the block before); its class skips them.
TEST_F(UploadTest, ATwl89UploadsScansOneTo600WithTheRepeatedLinesSkipped) {
  ConnectFor("TWL89");
  const std::string path = UploadRange(1, 600);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string file = ReadFile(path);
  EXPECT_EQ(DataOf(file), Scans(1, 600));
  EXPECT_GE(Ctd().Blocks().size(), 2u);
  ExpectHeaderAsGolden(file, path, "twl89_upload_header.txt");
  ExpectConvertsToTheWater(path, 600);
  EXPECT_FALSE(frame->State().Uploading);
}

TEST_F(UploadTest, ATwl66plusUploadsScansOneTo600) {
  options.cast.interval = 0.25;
  ConnectFor("TWL66plus");
  const std::string path = UploadRange(1, 600);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string file = ReadFile(path);
  EXPECT_EQ(DataOf(file), Scans(1, 600));
  ExpectHeaderAsGolden(file, path, "twl66plus_upload_header.txt");
  ExpectConvertsToTheWater(path, 600);
  EXPECT_FALSE(frame->State().Uploading);
}
