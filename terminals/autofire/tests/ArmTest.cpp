// Arming, started as the controller's Arm command starts it: the CTD left
// asleep in profile mode at its real-time rate, the firing controller sent
// "arm" at its own line, and an "arm" nobody acknowledges told.
#include "platform/instruments/FiringController.h"
#include "terminals/autofire/Arm.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

// The tests judge an arming by the worker's Armed(), the simulated module's Armed() and the
// recorded requests, whose lines give device, bytes, rate, format and DTR. A box the arming will
// show has its answer queued before Run().
class Arming : public ControllerTest {
 protected:
  // Ten times real time: the wake-up loops poll for the prompt between fixed pauses.
  void SetUp() override {
    clockStep = 1;
    ControllerTest::SetUp();
  }
  CArm* Run() { return RunArming(); }
  // The CTD's line at its real-time rate, 9600 8N1.
  static void AtTheRealTimeRate(CSettings& s) {
    // Equal rates get a test past the real-time rate check, which refuses 9600 against 19200 in a
    // test below.
    s.m_BaudRate = s.m_RealTimeBaudRate = 9600;
    s.m_DataBits = 8;
    s.m_Parity = 'N';
  }
  tw::instruments::CFiringControllerDevice* Module() {
    // Null when the stack's firing controller is of another class, hence the ASSERT_NE before some
    // uses.
    return dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  }
};

TEST_F(Arming, AModuleWithoutCtdIsArmedAtItsOwnLine) {
  StartStack("AFM", "");
  StartController(kAFMNoCTD);
  CArm* arm = Run();
  EXPECT_TRUE(arm->Armed());
  ASSERT_NE(Module(), nullptr);
  EXPECT_TRUE(Module()->Armed());
  // Taking the last request also proves that nothing was sent after the arm.
  EXPECT_EQ(Requests().back(), "AFM took \"arm\\r\\n\" at 4800 7E1, DTR on");
}

TEST_F(Arming, ATwl69IsPutToSleepThenTheModuleIsArmed) {
  StartStack("AFM", "TWL69");
  StartController(kAFM69, [](CSettings& s) {
    s.m_BaudRate = 9600;
    s.m_DataBits = 8;
    s.m_Parity = 'N';
    s.m_RealTimeBaudRate = 9600;
  });
  CArm* arm = Run();
  EXPECT_TRUE(arm->Armed());
  const std::vector<std::string> requests = Requests();
  // Looks for a line anywhere in the record, so other traffic does not matter to the test, and
  // neither does the order.
  const auto has = [&](const std::string& r) { return std::find(requests.begin(), requests.end(), r) != requests.end(); };
  // The expected lines differ by addressee: the CTD is spoken to at 9600 8N1 with DTR off, the
  // module at 4800 7E1 with DTR on.
  EXPECT_TRUE(has("TWL69 took \"ds\\r\\n\" at 9600 8N1, DTR off"));
  EXPECT_TRUE(has("TWL69 took \"QS\\r\\n\" at 9600 8N1, DTR off"));
  EXPECT_TRUE(has("AFM took \"arm\\r\\n\" at 4800 7E1, DTR on"));
  EXPECT_TRUE(Module()->Armed());
}

TEST_F(Arming, ACtdAtAnotherRateThanTheRealTimeOneIsNotArmed) {
  StartStack("AFM", "TWL69");
  StartController(kAFM69, [](CSettings& s) {
    s.m_BaudRate = 9600;
    s.m_DataBits = 8;
    s.m_Parity = 'N';
    // The one setting that differs from the test above; the warning names this rate.
    s.m_RealTimeBaudRate = 19200;
  });
  // OK only closes the warning; it does not let the arming go on.
  driver.AnswerBox("PortalkAF2", "WARNING: CTD real-time baud rate is 19200.*", IDOK);
  CArm* arm = Run();
  EXPECT_FALSE(arm->Armed());
  EXPECT_FALSE(Module()->Armed());
}

TEST_F(Arming, AnArmNobodyAcknowledgesIsTold) {
  StartStack("AFM", "");
  StartController(kAFMNoCTD);
  ASSERT_NE(Module(), nullptr);
  // The module's own state is not asserted below, as the message too leaves it open whether the
  // module armed.
  Module()->SetSilentOnArm(true);
  driver.AnswerBox("PortalkAF2",
                   "The AFM did not acknowledge the ARM command. Check that it is armed before deployment.", IDOK);
  CArm* arm = Run();
  EXPECT_FALSE(arm->Armed());
  EXPECT_NE(Log().find("The AFM did not acknowledge the ARM command."), std::string::npos);
}

// A refusal answers with the prompt after it: not an acknowledgement.
TEST_F(Arming, AnArmTheModuleRefusesIsToldAndNothingIsArmed) {
  StartStack("AFM", "");
  StartController(kAFMNoCTD);
  ASSERT_NE(Module(), nullptr);
  // Unlike silence, a refusal is quoted in the box with the command that failed, and the module is
  // known to be unarmed.
  Module()->RefuseCommandsOf("arm");
  driver.AnswerBox("PortalkAF2", "Arming the AFM failed at 'arm': the AFM answered '?CMD arm'.", IDOK);
  CArm* arm = Run();
  EXPECT_FALSE(arm->Armed());
  EXPECT_FALSE(Module()->Armed());
  EXPECT_NE(Log().find("Arming the AFM failed at 'arm'"), std::string::npos);
}

TEST_F(Arming, AFormatTheCtdRefusesIsToldAndTheModuleIsNotArmed) {
  // A TWL 69 behind the sampler, which knows no output format.
  StartStack("AFM", "TWL69");
  // The settings name a TWL 69plusV2, so the arming sends outputformat=4 to a simulated TWL69,
  // which answers that it does not know the command.
  StartController(kAFM69plusV2, AtTheRealTimeRate);
  driver.AnswerBox("PortalkAF2",
                   "Arming the TWL 69plusV2 failed at 'outputformat=4': the TWL 69plusV2 answered 'unknown command: "
                   "outputformat=4'.",
                   IDOK);
  CArm* arm = Run();
  EXPECT_FALSE(arm->Armed());
  EXPECT_FALSE(Module()->Armed());
  const std::vector<std::string> requests = Requests();
  // The opening quote ties the match to the start of the sent bytes, so the letters "arm"
  // elsewhere in a line do not count.
  for (const std::string& r : requests) EXPECT_EQ(r.find("took \"arm"), std::string::npos) << r;
}

TEST_F(Arming, ATwl91IsPoweredThroughTheModuleAndSetUpBeforeTheArm) {
  StartStack("AFM", "TWL91");
  StartController(kAFM91, AtTheRealTimeRate);
  CArm* arm = Run();
  EXPECT_TRUE(arm->Armed());
  std::vector<std::string> ctd;
  // Leaves out requests of line ends alone, whose number may vary with the wake-up: "\r\n" gives
  // npos and is skipped, "stop\r\n" gives 0 and is kept.
  for (const auto& r : instrument->Stack()->Requests())
    if (r.device == "TWL91" && r.bytes.find_first_not_of("\r\n") != std::string::npos)
      ctd.push_back(tw::instruments::DescribeRequest(r));
  // The whole list is compared, so order counts: the CTD is stopped before its settings change and
  // started after the last of them.
  EXPECT_EQ(ctd, (std::vector<std::string>{"TWL91 took \"stop\\r\\n\" at 9600 8N1, DTR off",
                                           "TWL91 took \"outputformat=7\\r\\n\" at 9600 8N1, DTR off",
                                           "TWL91 took \"autorun=y\\r\\n\" at 9600 8N1, DTR off",
                                           "TWL91 took \"navg=16\\r\\n\" at 9600 8N1, DTR off",
                                           "TWL91 took \"start\\r\\n\" at 9600 8N1, DTR off"}));
  const std::vector<std::string> all = Requests();
  // Joined only to show the full record when an expectation below fails.
  std::string described;
  for (const std::string& r : all) described += r + "\n";
  // The power command goes to the module on the module's line, not to the CTD.
  EXPECT_NE(std::find(all.begin(), all.end(), "AFM took \"pon\\r\\n\" at 4800 7E1, DTR on"), all.end()) << described;
  EXPECT_NE(std::find(all.begin(), all.end(), "AFM took \"arm\\r\\n\" at 4800 7E1, DTR on"), all.end()) << described;
  EXPECT_TRUE(Module()->Armed());
}

TEST_F(Arming, AMooredCtdIsRefusedAndTheModuleIsNotArmed) {
  mooredCtd = true;
  StartStack("AFM", "TWL69");
  // The rates match here, so the refusal comes from the moored mode and not from the rate check.
  StartController(kAFM69, AtTheRealTimeRate);
  driver.AnswerBox("PortalkAF2", "The instrument is in moored mode.  Upload all data, set it to profile mode, and try again.",
                   IDOK);
  CArm* arm = Run();
  EXPECT_FALSE(arm->Armed());
  EXPECT_FALSE(Module()->Armed());
  const std::vector<std::string> requests = Requests();
  // The status request must have gone out: the refusal follows from asking the CTD, not from the
  // settings.
  EXPECT_NE(std::find(requests.begin(), requests.end(), "TWL69 took \"ds\\r\\n\" at 9600 8N1, DTR off"), requests.end());
  // Stricter than the search for a quoted arm above: the letters may not occur anywhere in a line.
  for (const std::string& r : requests) EXPECT_EQ(r.find("arm"), std::string::npos) << r;
}

TEST_F(Arming, ATwl72plusIsWokenSetToItsOutputFormatAndLeftBeforeTheArm) {
  StartStack("AFM", "TWL72plus");
  StartController(kAFM72plus, AtTheRealTimeRate);
  CArm* arm = Run();
  EXPECT_TRUE(arm->Armed());
  std::vector<std::string> ctd;
  for (const auto& r : instrument->Stack()->Requests())
    if (r.device == "TWL72plus" && r.bytes.find_first_not_of("\r\n") != std::string::npos)
      ctd.push_back(tw::instruments::DescribeRequest(r));
  // No ds or other status request is expected of this kind, and QS has to be the last text the CTD
  // gets.
  EXPECT_EQ(ctd, (std::vector<std::string>{"TWL72plus took \"SetOutputFormat=1\\r\\n\" at 9600 8N1, DTR off",
                                           "TWL72plus took \"QS\\r\\n\" at 9600 8N1, DTR off"}));
  const std::vector<std::string> all = Requests();
  EXPECT_NE(std::find(all.begin(), all.end(), "AFM took \"arm\\r\\n\" at 4800 7E1, DTR on"), all.end());
  EXPECT_TRUE(Module()->Armed());
}

}  // namespace
}  // namespace autofire_test
