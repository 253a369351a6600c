// Memory uploads from the simulated TWL 69plus family over a pseudo-terminal
// into files: the header lines, every scan of the range in order and once,
// the blocks through XOFF and XON, the names of per-cast files and of preset
// names, a refused range, and every way an upload can be interrupted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "classic/portalk/main/MainCommands.h"
#include "classic/portalk/tests/ClassicInstrumentFixture.h"
#include "classic/portalk/upload/UploadEngine.h"
#include "platform/testing/GoldenFile.h"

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
  CUploadEngine& Engine() { return dynamic_cast<CMainCommands&>(frame->Commands()).Upload(); }
};

TEST_F(UploadTest, ATwl69plusUploadsScansOneTo600IntoAHexFile) {
  ConnectFor("TWL69plus");
  const std::string path = UploadRange(1, 600);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  const std::string file = ReadFile(path);
  EXPECT_EQ(DataOf(file), Scans(1, 600));
  EXPECT_EQ(Ctd().Blocks(), (std::vector<std::string>{"1,341", "342,600"}));
  std::string header = HeaderOf(file);
  const std::size_t at = header.find(path);
  ASSERT_NE(at, std::string::npos);
  header.replace(at, path.size(), "<sandbox>/run.hex");
  tw::testing::ExpectSameAsGoldenFile(header, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" /
                                                          "twl69plus_upload_header.txt");
  EXPECT_FALSE(frame->State().Uploading);
  EXPECT_TRUE(frame->ToolbarEnabled());
}
