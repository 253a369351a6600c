// The fire log upload through the controller against the simulated
// auto-fire module and Sipper: the .afm's header rows and the log as it
// came (NUL bytes too), "ue" and "ud" around "dd" for the module alone, the
// warnings of a log that does not match the bottles programmed, and the
// failures that leave no .afm under its name.
#include <filesystem>

#include "libs/bottlelog/FireLogRecord.h"
#include "platform/instruments/FiringController.h"
#include "terminals/autofire/UploadFC.h"
#include "terminals/autofire/UploadGUI.h"
#include "terminal/link/tests/KeepOutputs.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

namespace fs = std::filesystem;

// Three firings, the second position's stored scans holding a NUL byte.
const std::string kRecords =
    "1 3 03/05/24 14:10:05.2 1201\r\n    0A1B2C3D\r\n    0A1B2C3E\r\n"
    "2 2 03/05/24 14:12:40.0 1560\r\n    0A1B" + std::string(1, '\0') + "2C3F\r\n"
    "3 1 03/05/24 14:15:12.7 1930\r\n    0A1B2C40\r\n";

class FireLogUpload : public ControllerTest {
 protected:
  void Start(const char* sampler, int type, int bottles = 3, bool paced = false) {
    setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
    StartStack(sampler, "TWL69plus", {}, -1, paced);
    StartController(type, [bottles](CSettings& s) {
      s.m_HeaderOptionFM = 2;
      s.m_NumberOfBottles = bottles;
    });
    ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
    ASSERT_TRUE(controller->PromptWatcher().Found());
    module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
    ASSERT_NE(module, nullptr);
    module->SetFireLog(kRecords);
    path = (tw::testing::SandboxDir() / "cast.afm").string();
  }
  // The Upload command, the file question answered, until the end is told.
  void Upload() { endText = RunUpload(path); }
  // The module's requests from the upload's "ds" on.
  std::vector<std::string> UploadRequests() {
    std::vector<std::string> all = Requests(), seen;
    bool from = false;
    for (const std::string& r : all) {
      from = from || r.find("\"ds\\r\\n\"") != std::string::npos;
      // Not the wake-up's line ends (the stack may take a paced CR LF as two).
      const bool lineEnd = r.find("\"\\r\\n\"") != std::string::npos || r.find("\"\\r\"") != std::string::npos ||
                           r.find("\"\\n\"") != std::string::npos;
      if (from && !lineEnd) seen.push_back(r.substr(0, r.find(" at ")));
    }
    return seen;
  }
  tw::instruments::CFiringControllerDevice* module = nullptr;
  std::string path;
  std::atomic<bool> ended{false};
  std::string endText;
};

TEST_F(FireLogUpload, TheModulesLogFollowsTheHeaderAsItCameBetweenUeAndUd) {
  Start("AFM", kAFM69plus);
  Upload();
  EXPECT_EQ(endText, "Upload complete.");
  ASSERT_TRUE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + ".partial"));
  const std::string text = tw::testing::ReadFile(path);
  const std::size_t end = text.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos);
  const std::string header = text.substr(0, end + 7);
  EXPECT_EQ(header.rfind("* Tarnwell TWL 69plus Data File:\r\n* FileName = " + path +
                             "\r\n* Software Version PortalkAF 2.1.4\r\n* Temperature SN = \r\n"
                             "* Conductivity SN = \r\n* System UpLoad Time = ",
                         0),
            0u)
      << header;
  EXPECT_NE(header.find(" (localtime) = "), std::string::npos);
  EXPECT_NE(header.find("(UTC)\r\n* "), std::string::npos) << "the module's status follows the time";
  EXPECT_NE(header.find("SERIAL NO."), std::string::npos);
  // Row 9: what the module sent for "dd" but its first two characters (its CR LF).
  EXPECT_EQ(text.substr(end + 7), kRecords + "A>");
  EXPECT_EQ(UploadRequests(), (std::vector<std::string>{"AFM took \"ds\\r\\n\"", "AFM took \"ue\\r\\n\"",
                                                        "AFM took \"dd\\r\\n\"", "AFM took \"ud\\r\\n\""}));
  // Data conversion's record reader reads the three firings.
  int records = 0;
  for (const char* line : {"1 3 03/05/24 14:10:05.2 1201", "3 1 03/05/24 14:15:12.7 1930"})
    records += TWBottleLog::ParseFireLogRecord(line).fields == 8;
  EXPECT_EQ(records, 2);
  EXPECT_TRUE(CheckFireLog(text, 3, 24, "AFM").empty());
  terminal_test::KeepOutput(path);
}

TEST_F(FireLogUpload, TheSipperIsAskedForItsLogAlone) {
  Start("Sipper", kSipper69plus);
  Upload();
  EXPECT_EQ(endText, "Upload complete.");
  EXPECT_EQ(UploadRequests(), (std::vector<std::string>{"Sipper took \"ds\\r\\n\"", "Sipper took \"dd\\r\\n\""}));
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_EQ(text.substr(text.find("*END*\r\n") + 7), kRecords + "A>");
  terminal_test::KeepOutput(path);
}

TEST_F(FireLogUpload, ALogWithFewerFiringsThanProgrammedWarnsOnTopOfItsSuccess) {
  Start("AFM", kAFM69plus, 4);
  Upload();
  EXPECT_EQ(endText,
            "Upload complete.\n\nCheck the fire log before the bottles are drawn:\n"
            "3 of 4 programmed bottles have a firing record.");
  EXPECT_TRUE(fs::exists(path)) << "the log is kept whole as the module gave it";
  EXPECT_NE(Log().find("3 of 4 programmed bottles have a firing record."), std::string::npos);
}

TEST(FireLogCheck, APositionTwiceOrBeyondTheSamplerIsFound) {
  const std::string head = "* FileName = x.afm\r\n*END*\r\n";
  const std::string log = head +
                          "1 3 03/05/24 14:10:05.2 1201\r\n    0A1B2C3D\r\n"
                          "2 3 03/05/24 14:12:40.0 1560\r\n    0A1B2C3F\r\n"
                          "3 25 05 Mar 2024 14:15:12 1930\r\n    0A1B2C40\r\nA>";
  EXPECT_EQ(CheckFireLog(log, 3, 24, "AFM"),
            (std::vector<std::string>{"Bottle position 3 has 2 firing records.",
                                      "Bottle position 25 is beyond the 24 positions of the AFM."}));
  EXPECT_EQ(CheckFireLog(head + "A>", 2, 24, "AFM"),
            (std::vector<std::string>{"0 of 2 programmed bottles have a firing record."}));
  EXPECT_TRUE(CheckFireLog(log, 0, 36, "AFM").size() == 1u) << "position 3 twice only";
}

TEST_F(FireLogUpload, ALogCutOffOrAnUnansweredUdLeavesNoAfmUnderItsName) {
  Start("AFM", kAFM69plus);
  module->CutReplyOf("dd", 40);
  Upload();
  EXPECT_EQ(endText, "Upload failed - see error log.");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(path + ".partial"));
  EXPECT_NE(Log().find("what was uploaded is in '" + path + ".partial'"), std::string::npos) << Log();
  EXPECT_NE(Log().find("Upload failed or was cancelled."), std::string::npos);

  // The whole log, then no answer to "ud".
  fs::remove(path + ".partial");
  module->CutReplyOf("ud", 0);
  Upload();
  EXPECT_EQ(endText, "Upload failed - see error log.");
  EXPECT_FALSE(fs::exists(path));
  const std::string partial = tw::testing::ReadFile(path + ".partial");
  EXPECT_EQ(partial.substr(partial.find("*END*\r\n") + 7), kRecords + "A>") << "what came is kept apart";
}

// A folder that cannot take the log (a file stands where the folder should
// be): the end box names the file and why, and the log line has the
// system's text for the error, not an empty one.
TEST_F(FireLogUpload, AFolderThatCannotTakeTheLogIsToldWithTheFileAndWhy) {
  Start("AFM", kAFM69plus);
  const std::string folder = (tw::testing::SandboxDir() / "not a folder").string();
  tw::testing::WriteFile(folder, "x");
  path = folder + "/cast.afm";
  Upload();
  EXPECT_EQ(endText, "Upload failed - see error log.\n\n'" + path + ".partial' cannot be created: Not a directory");
  EXPECT_NE(Log().find("Failed to open '" + path + ".partial' for writing. Error #3 - The system cannot find the path "
                       "specified."),
            std::string::npos)
      << Log();
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FireLogUpload, ACancelledFileQuestionWritesNothing) {
  Start("AFM", kAFM69plus);
  ended = false;
  driver.CancelFileDialog();
  driver.AnswerBox("PortalkAF2", "Upload cancelled.", [this](const std::string&, const std::string&, UINT) {
    ended = true;
    return IDOK;
  });
  controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
  RunUntil([&] { return ended.load(); });
  RunUntil([&] { return !controller->IsBusy(); });
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + ".partial"));
}

}  // namespace
}  // namespace autofire_test

namespace autofire_test {
namespace {

// A cancel that comes between two commands sends nothing more, and one that
// comes once "dd" went out stops the module's reply with ESC: either way the
// next upload is heard.
TEST_F(FireLogUpload, AnUploadCancelledFromItsProgressWindowLeavesTheNextOneWhole) {
  // A log long enough at the module's pace to be cut by the cancel.
  Start("AFM", kAFM69plus, 3, true);
  std::string log;
  for (int k = 0; k < 200; ++k) log += kRecords;
  module->SetFireLog(log);
  driver.AnswerFileDialog(path);
  ended = false;
  driver.AnswerBox("PortalkAF2", "Upload cancelled.", [this](const std::string&, const std::string&, UINT) {
    ended = true;
    return IDOK;
  });
  controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
  RunUntil([&] { return CurrentUploadGUI() != nullptr && ::IsWindowVisible(CurrentUploadGUI()->GetSafeHwnd()); });
  ::SendMessage(CurrentUploadGUI()->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
  RunUntil([&] { return ended.load(); });
  RunUntil([&] { return !controller->IsBusy(); });
  EXPECT_FALSE(fs::exists(path));
  module->SetFireLog(kRecords);
  Upload();
  EXPECT_EQ(endText, "Upload complete.");
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace autofire_test
