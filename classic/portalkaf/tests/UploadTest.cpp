// PortalkAF's upload against the sampler stack: the fire log of a module
// that PortalkAF programmed and armed and that rode a cast, into a .afm under
// its header; a fire log cut before its prompt; the TWL 69plus's casts into
// a file each, ending with its output format set back; Cancel in the middle
// of a block; a block above the receive buffer's threshold resumed with XON;
// scans of 80 characters; a CTD falling silent; the line gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "classic/portalkaf/tests/AutoFireStackFixture.h"
#include "platform/instruments/ClassicCtd.h"
#include "platform/instruments/FireLog.h"
#include "platform/testing/Sandbox.h"

using namespace portalkaftest;

namespace {

class AutoFireUploadTest : public AutoFireStackTest {
 protected:
  portalkaf::CUploadEngine& Engine() { return Commands().Upload(); }
  // Runs the upload command into `path` and waits for it to end.
  void Upload(const std::string& path) {
    driver.AnswerFileDialog(path);
    Commands().UploadData();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (frame->State().Uploading && std::chrono::steady_clock::now() < bound) frame->wait(200);
    EXPECT_FALSE(frame->State().Uploading);
  }
  // A file's text after its header (from the line after "*END*").
  static std::string DataOf(const std::string& text) {
    const std::size_t end = text.find("*END*\r\n");
    return end == std::string::npos ? std::string() : text.substr(end + 7);
  }
  static std::string HeaderOf(const std::string& text) {
    const std::size_t end = text.find("*END*\r\n");
    return end == std::string::npos ? text : text.substr(0, end + 7);
  }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  void ExpectPutBack() {
    EXPECT_TRUE(frame->ToolBar().IsWindowEnabled());
    EXPECT_FALSE(Engine().HighPriority());
    EXPECT_FALSE(frame->Progress().Visible());
    EXPECT_FALSE(frame->Terminal()->UploadTimerRunning());
  }
};

}  // namespace

TEST_F(AutoFireUploadTest, TheFireLogOfACastUploadsIntoAnAfmUnderItsHeader) {
  ConnectModule("TWL69plus");
  const std::vector<SBottle> bottles = {{3, "100"}, {9, "200"}, {1, "300"}};
  Configure(0, bottles);
  Commands().ProgramAutoFire();
  Commands().ArmAutoFire();
  frame->wait(500);
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 400;
  const std::vector<SFiring> fired = RideCast(plan);
  ASSERT_EQ(fired.size(), 3u);
  const std::string path = Path("cast1.afm");
  Upload(path);
  EXPECT_EQ(driver.FileRequests().back().filter.find("*.afm") != std::string::npos, true);
  const std::string text = tw::testing::ReadFile(path);
  const std::string header = HeaderOf(text);
  EXPECT_EQ(header.rfind("* Tarnwell TWL69plus Data File:\r\n* FileName = " + path + "\r\n* Software Version 1.25\r\n", 0),
            0u)
      << header;
  const std::string tail = "* A> \r\n \r\n*END*\r\n";
  EXPECT_EQ(header.compare(header.size() - tail.size(), tail.size(), tail), 0) << header;
  EXPECT_EQ(DataOf(text), "\r\n" + tw::instruments::FireLogRecords(*cast, fired, 1, true) + "A>");
  // The module's power on before the file and off after it.
  const std::vector<std::string> asked = RequestsSinceConnect();
  const auto at = [&](const std::string& r) { return std::find(asked.begin(), asked.end(), r) - asked.begin(); };
  EXPECT_LT(at("AFM:ue"), at("AFM:DD"));
  EXPECT_LT(at("AFM:DD"), at("AFM:ud"));
  EXPECT_LT(at("AFM:ud"), static_cast<std::ptrdiff_t>(asked.size()));
  ExpectPutBack();
  EXPECT_EQ(Engine().XmitErrors(), 0);
}

TEST_F(AutoFireUploadTest, AFireLogCutBeforeItsPromptIsToldIncomplete) {
  ConnectModule("TWL69plus");
  Module()->SetFireLog("1 3 03/05/24 14:03:00.0 120\r\n    0A1B2C\r\n2 9 03/05/24 14:05:00.0 240\r\n");
  Module()->CutReplyOf("DD", 30);
  const std::string path = Path("cut.afm");
  driver.AnswerBox("", "fire log may be incomplete: *", IDOK);
  Upload(path);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back().rfind("fire log may be incomplete: ", 0), 0u) << BoxTexts().back();
  const std::string data = DataOf(tw::testing::ReadFile(path));
  EXPECT_NE(BoxTexts().back().find(std::to_string(data.size()) + " bytes received"), std::string::npos);
  EXPECT_EQ(data, std::string("\r\n1 3 03/05/24 14:03:00.0 120\r\n    0A1B2C\r\n2 9 03/05/24 14:05:00.0 240\r\n").substr(0, 30));
  ExpectPutBack();
}
