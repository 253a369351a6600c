// The sampler programmed through the terminal, armed, then riding a
// simulated cast on the suite clock: it fires each programmed position once,
// in sequence order, where its logic says, and keeps its fire log (kept in
// TW_KEEP_OUTPUTS when that names a folder).
#include "platform/config/69OxbowCTD.h"
#include "platform/instruments/FiringController.h"
#include "terminal/link/tests/KeepOutputs.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

using tw::instruments::SFiring;
namespace fs = std::filesystem;

// Deploy takes a test through the whole sequence of connecting, programming, arming and casting;
// the tests then compare the firings with the water the cast gave at those scans.
class Firing : public ControllerTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp so that the clock already moves in small steps while the harness
    // is built.
    clockStep = 1;
    ControllerTest::SetUp();
  }
  tw::instruments::CFiringControllerDevice* Module() {
    // The cast gives null when the instrument's firing controller is of another kind. Deploy and
    // the tests use the result directly, so they need a stack started with a sampler this class
    // simulates.
    return dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  }
  // Programmed and armed with `adjust`'s settings, then deployed on a cast
  // of `plan`: the firings once the cast is over.
  std::vector<SFiring> Deploy(const std::string& sampler, int type, const std::function<void(CSettings&)>& adjust,
                              tw::instruments::SCastPlan plan, std::set<int> jammed = {}) {
    // The two types without a CTD get an empty CTD name, the others a TWL69plus behind the
    // sampler.
    StartStack(sampler, type == kAFMNoCTD || type == kSipperNoCTD ? "" : "TWL69plus");
    StartController(type, adjust);
    // Programming and arming are offered while the firing controller is connected.
    ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
    CProgram* program = RunProgramming();
    EXPECT_TRUE(program && program->Succeeded());
    CArm* arm = RunArming();
    EXPECT_TRUE(arm->Armed());
    // These two override whatever the caller put in `plan`. Without heave the pressure does not
    // swing about a firing point, which lets the tests compare within 2.0 of the setting.
    plan.interval = 1.0;
    plan.heaveAmplitude = 0;
    // Kept in the fixture because PressureAt and the tests look up scans after Deploy has
    // returned.
    cast = std::make_shared<tw::instruments::CSimulatedCast>(ctd, plan);
    EXPECT_TRUE(Module()->Deploy(cast, std::move(jammed)));
    clockStep = 300;  // the cast's minutes pass in real seconds
    RunUntil([&] { return Module()->DeploymentDone(); });
    // Back to small steps, since a test may go on talking to the module, as the upload test does.
    clockStep = 1;
    const fs::path log = tw::testing::SandboxDir() / "deployment.afm";
    tw::testing::WriteFile(log, Module()->FireLog());
    terminal_test::KeepOutput(log);
    std::string requests;
    for (const std::string& r : Requests()) requests += r + "\n";
    const fs::path record = tw::testing::SandboxDir() / "exchange.txt";
    tw::testing::WriteFile(record, requests);
    terminal_test::KeepOutput(record);
    return Module()->Firings();
  }
  // Looks up the scan just before the firing's first recorded one, so it needs a `firstScan` of at
  // least 1 and a cast already made by Deploy.
  double PressureAt(const SFiring& f) const { return cast->Water(f.firstScan - 1).pressure; }
  static std::vector<int> Positions(const std::vector<SFiring>& firings) {
    std::vector<int> positions;
    // Kept in firing order, not sorted, so comparing the result checks the sequence as well as the
    // set of positions.
    for (const SFiring& f : firings) positions.push_back(f.position);
    return positions;
  }

  C69OxbowPlusCTD ctd;
  std::shared_ptr<tw::instruments::CSimulatedCast> cast;
};

TEST_F(Firing, AnAfmOnTheUpcastWithTheBottomBottleFiresEachPositionOnceInOrder) {
  // The first entry belongs to the bottom bottle, which has no pressure to fire at; the check loop
  // further down therefore starts at 1.
  const double pressures[] = {0, 1000, 500, 200, 100};
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 1100;
  const std::vector<SFiring> fired = Deploy("AFM", kAFM69plus, [&](CSettings& s) {
    s.m_BottleClosureOption = 1;
    s.m_BottomBottleEnabled = 1;
    s.m_NumberOfBottles = 5;
    const int positions[] = {3, 9, 1, 24, 12};
    for (int i = 0; i < 5; ++i) {
      s.m_Bottles[i].m_FireAt = pressures[i];
      // The settings count positions from 0 while the firings and the log count from 1: position 3
      // is stored as 2 and comes back as 3.
      s.m_Bottles[i].m_Position = positions[i] - 1;
    }
  }, plan);
  EXPECT_EQ(Positions(fired), (std::vector<int>{3, 9, 1, 24, 12}));
  ASSERT_EQ(fired.size(), 5u);
  EXPECT_GT(PressureAt(fired[0]), 1000) << "the bottom bottle as the upcast began";
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(fired[i].order, i + 1);
    EXPECT_NEAR(PressureAt(fired[i]), pressures[i], 2.0) << "sequence " << i + 1;
    EXPECT_GT(fired[i].seconds, fired[i - 1].seconds);
  }
  EXPECT_TRUE(Module()->RefusedFirings().empty());
  const std::string log = Module()->FireLog();
  // rfind with start 0 tests for a prefix. The first record reads sequence 1, position 3 and the
  // date; the match stops before the time of day, which depends on the cast.
  EXPECT_EQ(log.rfind("* Auto-fire module upload\r\n*END*\r\n\r\n1 3 03/05/24 ", 0), 0u) << log.substr(0, 80);
}

TEST_F(Firing, ASipperWithSixBottlesFiresThemAllOnTheUpcast) {
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 700;
  const std::vector<SFiring> fired = Deploy("Sipper", kSipper69plus, [&](CSettings& s) {
    s.m_BottleClosureOption = 1;
    s.m_NumberOfBottles = 6;
    // Gives 600, 500 and so on down to 100. No positions are set, and the bottles are expected at
    // 1 to 6 in sequence.
    for (int i = 0; i < 6; ++i) s.m_Bottles[i].m_FireAt = 600 - 100 * i;
  }, plan);
  EXPECT_EQ(Positions(fired), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  for (std::size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(PressureAt(fired[i]), 600 - 100.0 * i, 2.0);
}

TEST_F(Firing, TheStationaryLogicFiresAtEachStopOfTheCast) {
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 400;
  plan.bottleDepths = {300, 200, 100};
  plan.stopSeconds = 200;
  const std::vector<SFiring> fired = Deploy("AFM", kAFM69plus, [&](CSettings& s) {
    s.m_BottleClosureOption = 3;
    s.m_NumberOfBottles = 3;
    s.m_TimeToHoldInPressureWindow = 2;
    s.m_EnablePressureForFirstBottle = 50;
    // Stores 2, 1, 0, which are positions 3, 2, 1. No m_FireAt is set, because this logic goes by
    // the stops of the cast.
    for (int i = 0; i < 3; ++i) s.m_Bottles[i].m_Position = 2 - i;
  }, plan);
  EXPECT_EQ(Positions(fired), (std::vector<int>{3, 2, 1}));
  ASSERT_EQ(fired.size(), 3u);
  // Compared by depth rather than pressure, as the plan's stops are given as depths: 300, 200 and
  // 100.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cast->Water(fired[i].firstScan - 1).depth, 300 - 100 * i, 1.0) << i;
}

TEST_F(Firing, TheElapsedTimeLogicFiresAtItsMinutesAndAJammedPositionShowsInTheLog) {
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 300;
  const std::vector<SFiring> fired = Deploy("AFM", kAFMNoCTD, [&](CSettings& s) {
    s.m_NumberOfBottles = 3;
    const double minutes[] = {1, 3, 6};
    for (int i = 0; i < 3; ++i) s.m_Bottles[i].m_FireAt = minutes[i];
  }, plan, {2});
  ASSERT_EQ(fired.size(), 3u);
  // The settings are in minutes and the firings in seconds: 1, 3 and 6 become 60, 180 and 360.
  const double seconds[] = {60, 180, 360};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(fired[i].seconds, seconds[i], 1.0) << i;
  EXPECT_FALSE(fired[0].jammed);
  EXPECT_TRUE(fired[1].jammed);
  const std::string log = Module()->FireLog();
  // The deployment's time starts at 14:00:00, so the firing at 3 minutes reads 14:03:00.0. A
  // jammed record ends after its time, whereas a fired one goes on after a space.
  EXPECT_NE(log.find("\r\njammed 2 2 03/05/24 14:03:00.0\r\n"), std::string::npos) << log.substr(0, 400);
  EXPECT_NE(log.find("\r\n3 3 03/05/24 14:06:00.0 "), std::string::npos);
}

// Back on deck, the module's fire log of the deployment uploaded through the
// terminal: the .afm holds the records the module kept, jammed one included.
TEST_F(Firing, TheDeploymentsFireLogUploadsAsTheModuleKeptIt) {
  // Set before the controller starts, so a lookup of the user's profile folder ends in the
  // sandbox.
  setenv("USERPROFILE", tw::testing::SandboxDir().c_str(), 1);
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 300;
  const std::vector<SFiring> fired = Deploy("AFM", kAFMNoCTD, [&](CSettings& s) {
    s.m_HeaderOptionFM = 2;  // the header without its questions
    s.m_NumberOfBottles = 2;
    s.m_Bottles[0].m_FireAt = 1;
    s.m_Bottles[1].m_FireAt = 2;
  }, plan, {1});
  ASSERT_EQ(fired.size(), 2u);
  const std::string path = (tw::testing::SandboxDir() / "cast.afm").string();
  const std::string endText = RunUpload(path);
  EXPECT_EQ(endText.rfind("Upload complete.", 0), 0u) << endText;
  const std::string text = tw::testing::ReadFile(path);
  const std::size_t end = text.find("*END*\r\n");
  // Fatal, because the offsets below are counted from `end`.
  ASSERT_NE(end, std::string::npos);
  // The module's own log, read under its lock (the cast's scans are encoded on demand).
  const std::string kept = Module()->FireLog();
  // "*END*\r\n" is 7 characters and "*END*\r\n\r\n" is 9. The module's log has a blank line after
  // its header that the upload lacks, and one more CR LF at its end, which is added here.
  EXPECT_EQ(text.substr(end + 7) + "\r\n", kept.substr(kept.find("*END*\r\n\r\n") + 9));
  // *END* is 5 characters, so end + 5 is its own CR LF: the jammed record follows the header
  // directly.
  EXPECT_EQ(text.find("\r\njammed 1 1 "), end + 5) << text.substr(end);
}

}  // namespace
}  // namespace autofire_test
