// PortalkAF programming, arming and powering the auto-fire module against
// the sampler stack in the test's process: what each programming puts on the
// line (bytes, the device DTR chose and the time, kept as transcripts), what
// the module then holds, a refused configuration that sends nothing, a link
// that fails on the way, arming with a TWL 69plus and a TWL 91, the power
// switch, and the module armed by PortalkAF riding a simulated cast on the
// manual clock and firing each bottle once, in order, where it was told.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "classic/portalkaf/tests/AutoFireStackFixture.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/GoldenFile.h"
#include "platform/testing/Sandbox.h"
#include "platform/instruments/FireLog.h"
#include "terminal/link/tests/KeepOutputs.h"

using namespace portalkaftest;

namespace {

// 24 bottles of mode `mode`: positions 24 down to 1, pressures or minutes in
// the order the mode asks for.
std::vector<SBottle> TwentyFour(int mode) {
  std::vector<SBottle> bottles;
  for (int i = 0; i < 24; ++i) {
    const int value = mode == 1 ? 1200 - 50 * i : mode == 3 ? 0 : mode == 0 ? 50 * (i + 1) : i + 1;
    bottles.push_back({24 - i, mode == 3 ? "stationary" : std::to_string(value)});
  }
  return bottles;
}

}  // namespace

TEST_F(AutoFireStackTest, TwentyFourBottlesInEachModeGoOutAsTheTranscriptsKeepThem) {
  for (int mode = 0; mode < 5; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    if (mode > 0) {
      TearDown();
      options = tw::instruments::SSimulatedInstrumentOptions();
      instrument.reset();
      SetUp();
    }
    ConnectModule("TWL69plus");
    Configure(mode, TwentyFour(mode));
    const std::size_t boxes = BoxTexts().size();
    const uint64_t before = tw::os::Ticks();
    Commands().ProgramAutoFire();
    // The pacing: at least 10 ms a character and 200 ms a command.
    EXPECT_GT(tw::os::Ticks() - before, 24u * 2u * 200u);
    tw::testing::ExpectSameAsGoldenFile(Transcript(), Golden("program_afm_mode" + std::to_string(mode) + ".txt"));
    ExpectPaced();
    EXPECT_TRUE(Module()->Refused().empty()) << Module()->Refused().front();
    const tw::instruments::SFireTable table = Module()->FireTable();
    EXPECT_EQ(table.values.at("bl"), mode);
    EXPECT_EQ(table.values.at("bn"), 24);
    ASSERT_EQ(table.positions.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(table.positions.at(i), 23 - i) << "sequence " << i;
    // The TWL 69plus set to its output format behind the module.
    EXPECT_EQ(instrument->Classic()->OutputFormat(), 4);
    EXPECT_EQ(frame->CurrentInstrument->InstrType(), "AFM");
    EXPECT_EQ(BoxTexts().size(), boxes) << BoxTexts().back();
  }
}

TEST_F(AutoFireStackTest, ARefusedConfigurationPutsNoByteOnTheLine) {
  ConnectModule("TWL69plus");
  struct SCase {
    std::vector<SBottle> bottles;
    std::string message;
  } cases[] = {
      {{{1, "100"}, {2, "5000"}}, "Bottle 2: the pressure 5000 is beyond the range of the pressure sensor"},
      {{{0, "100"}, {2, "200"}}, "Bottle Position Range is 1 - 24"},
      {{{1, "100"}, {25, "200"}}, "Bottle Position Range is 1 - 24"},
  };
  for (const SCase& c : cases) {
    Configure(0, {{1, c.bottles[0].parameter}, {2, c.bottles[1].parameter}});
    // Positions the boxes would not take as typed, as a configuration file may hold them.
    ::SetDlgItemText(Form(), portalkaf::txtbottlepos0, std::to_string(c.bottles[0].position).c_str());
    ::SetDlgItemText(Form(), portalkaf::txtbottlepos0 + 1, std::to_string(c.bottles[1].position).c_str());
    driver.AnswerBox("", c.message, IDOK);
    const std::size_t wakeUps = Stack().Requests().size();
    Commands().ProgramAutoFire();
    EXPECT_EQ(BoxTexts().back(), c.message);
    // Only the two wake-up carriage returns went.
    const std::vector<tw::instruments::SStackRequest> after = Stack().Requests();
    for (std::size_t i = wakeUps; i < after.size(); ++i) EXPECT_EQ(after[i].bytes, "\r") << i;
    EXPECT_TRUE(Module()->FireTable().positions.empty());
  }
}

TEST_F(AutoFireStackTest, ALinkFailingOnTheWayIsToldAsNotProgrammed) {
  ConnectModule("TWL69plus");
  Configure(0, {{1, "100"}, {2, "200"}, {3, "300"}});
  int ticks = 0;
  frame->Terminal()->beforeEachTick = [&] {
    TakeTurn();
    // About a second into the programming the line goes.
    if (++ticks == 300) ComReset(frame->CurrentInstrument->port());
  };
  driver.AnswerBox("", "module not programmed: program it again before arming", IDOK);
  Commands().ProgramAutoFire();
  EXPECT_EQ(BoxTexts().back(), "module not programmed: program it again before arming");
  EXPECT_TRUE(frame->IsWindowEnabled());
}

TEST_F(AutoFireStackTest, ArmingWithATwl69plusSetsItsFormatUnderDtrOff) {
  ConnectModule("TWL69plus");
  Commands().ArmAutoFire();
  frame->wait(500);
  tw::testing::ExpectSameAsGoldenFile(Transcript(), Golden("arm_twl69plus.txt"));
  EXPECT_TRUE(Module()->Armed());
  EXPECT_EQ(RequestsSinceConnect(), (std::vector<std::string>{"AFM:", "TWL69plus:", "TWL69plus:",
                                                               "TWL69plus:outputformat=4", "AFM:", "AFM:",
                                                               "AFM:arm"}));
}

TEST_F(AutoFireStackTest, ArmingWithATwl91PowersAndStartsIt) {
  ConnectModule("TWL91");
  Commands().ArmAutoFire();
  frame->wait(500);
  tw::testing::ExpectSameAsGoldenFile(Transcript(), Golden("arm_twl91.txt"));
  EXPECT_TRUE(Module()->Armed());
  EXPECT_EQ(instrument->Classic()->Setting("autorun"), "y");
  EXPECT_EQ(instrument->Classic()->Setting("navg"), "10");
  EXPECT_EQ(instrument->Classic()->OutputFormat(), 7);
  EXPECT_TRUE(instrument->Classic()->Logging()) << "startnow";
}

TEST_F(AutoFireStackTest, ArmingWithATwl69SendsOnlyTheWakeUpAndArm) {
  ConnectModule("TWL69");
  Commands().ArmAutoFire();
  frame->wait(500);
  EXPECT_EQ(RequestsSinceConnect(), (std::vector<std::string>{"AFM:", "AFM:arm"}));
}

TEST_F(AutoFireStackTest, ArmingWithoutAPromptSendsNothingMore) {
  ConnectModule("TWL69plus");
  Module()->SetSilentOnArm(true);
  instrument->Stop();
  instrument.reset();
  frame->State().UserCancel = false;
  driver.AnswerBox("", "The AFM is not responding, try reconnecting", IDOK);
  Commands().ArmAutoFire();
  EXPECT_EQ(BoxTexts().back(), "The AFM is not responding, try reconnecting");
  EXPECT_FALSE(frame->State().UserCancel) << "arming leaves the abort request alone";
}

TEST_F(AutoFireStackTest, PowerSwitchesAtTheModulesOwnLine) {
  ConnectModule("TWL69plus");
  // Whatever the port stands at, the switch goes at 4800 7E1 with DTR on.
  ComSetState(frame->CurrentInstrument->port(), 9600, 8, 1, 'N', COM_FLOW_DEFAULT);
  Commands().AFMpower(0);
  Commands().AFMpower(1);
  frame->wait(300);
  tw::testing::ExpectSameAsGoldenFile(Transcript(), Golden("afm_power.txt"));
  EXPECT_EQ(RequestsSinceConnect(), (std::vector<std::string>{"AFM:", "AFM:", "AFM:ud", "AFM:", "AFM:", "AFM:ue"}));
  tw::serial::SLineSettings line;
  ASSERT_TRUE(tw::serial::AppliedLineSettings(frame->CurrentInstrument->port(), &line));
  EXPECT_EQ(line.baud, 4800) << "set up again for the module";
}

// Each closure mode end to end: PortalkAF programs 12 bottles and arms the
// module, which rides the simulated cast and fires each bottle once, in
// order, at its position, where it was told (within a count: a decibar for a
// TWL 69plus, whose pressures the module takes as they are).
TEST_F(AutoFireStackTest, EachModeFiresTwelveBottlesOnceInOrderWhereTheyWereProgrammed) {
  const int positions[12] = {3, 9, 1, 24, 12, 5, 7, 2, 11, 20, 15, 18};
  for (int mode = 0; mode < 5; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    if (mode > 0) {
      TearDown();
      options = tw::instruments::SSimulatedInstrumentOptions();
      instrument.reset();
      SetUp();
    }
    ConnectModule("TWL69plus");
    std::vector<SBottle> bottles;
    std::vector<double> targets;
    tw::instruments::SCastPlan plan;
    plan.maxDepth = 700;
    plan.descentRate = 0.5;
    plan.ascentRate = 0.5;
    for (int i = 0; i < 12; ++i) {
      const int value = mode == 0 ? 50 * (i + 1) : mode == 1 ? 600 - 50 * i : mode == 3 ? 0 : 2 * (i + 1);
      targets.push_back(value);
      bottles.push_back({positions[i], mode == 3 ? "stationary" : std::to_string(value)});
      if (mode == 3) plan.bottleDepths.push_back(600 - 50 * i);
    }
    plan.stopSeconds = 90;
    Configure(mode, bottles);
    Commands().ProgramAutoFire();
    ASSERT_TRUE(Module()->Refused().empty()) << Module()->Refused().front();
    Commands().ArmAutoFire();
    frame->wait(500);
    ASSERT_TRUE(Module()->Armed());
    const std::vector<SFiring> fired = RideCast(plan);
    EXPECT_TRUE(Module()->RefusedFirings().empty());
    ASSERT_EQ(fired.size(), 12u);
    for (int i = 0; i < 12; ++i) {
      const SFiring& f = fired[static_cast<std::size_t>(i)];
      EXPECT_EQ(f.order, i + 1);
      EXPECT_EQ(f.position, positions[i]) << "sequence " << i + 1;
      if (mode == 0 || mode == 1) {
        EXPECT_NEAR(PressureAt(f), targets[static_cast<std::size_t>(i)], 1.0) << "sequence " << i + 1;
      } else if (mode == 3) {
        EXPECT_NEAR(cast->Water(f.firstScan - 1).depth, plan.bottleDepths[static_cast<std::size_t>(i)], 3.0)
            << "sequence " << i + 1;
      } else {
        EXPECT_NEAR(f.seconds, 60.0 * targets[static_cast<std::size_t>(i)], 1.0) << "sequence " << i + 1;
      }
    }
    // The pass ends with its fire log uploaded: every firing, in order, under the file's header.
    const std::string path = Path("mode" + std::to_string(mode) + ".afm");
    Upload(path);
    const std::string text = tw::testing::ReadFile(path);
    const std::string header = HeaderOf(text);
    EXPECT_EQ(header.rfind("* Tarnwell TWL69plus Data File:\r\n* FileName = " + path + "\r\n", 0), 0u) << header;
    const std::string tail = "* A> \r\n \r\n*END*\r\n";
    EXPECT_EQ(header.compare(header.size() - tail.size(), tail.size(), tail), 0) << header;
    EXPECT_EQ(DataOf(text), "\r\n" + tw::instruments::FireLogRecords(*cast, fired, 1, true) + "A>");
    terminal_test::KeepOutput(path);
  }
}

// The TWL 67plus V2's own bottle logic, programmed over its own line: its
// commands in order as it took them, kept as a transcript, and what it holds;
// its logic fires the bottles on a cast, and the pass ends with what it
// logged uploaded (it keeps no fire log: its upload is its scans).
TEST_F(AutoFireStackTest, TheTwl67plusV2IsProgrammedWithItsOwnCommands) {
  options.firingController.clear();
  options.ctd.clear();
  options.identity.deviceType = "TWL67plusV2";
  options.classicCommands = true;
  options.line.line.baud = 9600;
  options.line.line.parity = 'N';
  options.line.line.dataBits = 8;
  SIniRecords records;
  records.type = "TWL67plus V2";
  records.settings = "9600,N,8";
  StartStack(records);
  bool shown = false;
  driver.OnDialog("", [&](HWND f) {
    shown = true;
    const std::pair<int, const char*> boxes[] = {
        {portalkaf::txtBottomWin0, "12"}, {portalkaf::txtEnablePress0, "300"},
        {portalkaf::txtPressChng0, "20"}};
    PageOf(f, frmConfig::txtTSerial);
    EXPECT_TRUE(driver.SetText(f, frmConfig::txtTSerial, "4311"));
    EXPECT_TRUE(driver.SetText(f, frmConfig::txtCSerial, "2207"));
    PageOf(f, portalkaf::chkBottomB0);
    if (TestDriver::CheckState(f, portalkaf::chkBottomB0) != BST_CHECKED) {
      EXPECT_TRUE(driver.Click(f, portalkaf::chkBottomB0));
    }
    for (const auto& [id, text] : boxes) EXPECT_TRUE(driver.SetText(f, id, text));
    const char* const coefficients[10] = {"1.5", "2.5", "3.5", "4.5", "-1234.5", "0.001", "2e-7", "7.25", "0.0128", "-9"};
    PageOf(f, frmConfig::txtCoefficient0);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(driver.SetText(f, frmConfig::txtCoefficient0 + i, coefficients[i]));
    // Its memory uploaded as one file without a header prompt.
    PageOf(f, frmConfig::Opt1File);
    EXPECT_TRUE(driver.Click(f, frmConfig::Opt1File));
    PageOf(f, frmConfig::OptHeaderNo0);
    EXPECT_TRUE(driver.Click(f, frmConfig::OptHeaderNo0));
    PageOf(f, portalkaf::cmbNtoFire);
    EXPECT_TRUE(driver.SelectCombo(f, portalkaf::cmbNtoFire, "3"));
    PageOf(f, portalkaf::txtbottlepos0);
    // On the way up, the deepest first.
    const SBottle bottles[3] = {{5, "500"}, {7, "300"}, {2, "100"}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(driver.SetText(f, portalkaf::txtbottlepos0 + i, std::to_string(bottles[i].position)));
      EXPECT_TRUE(driver.SetText(f, portalkaf::txtClosureParm0 + i, bottles[i].parameter));
    }
    EXPECT_TRUE(driver.Click(f, IDOK));
  });
  ASSERT_TRUE(driver.ChooseCommand(hwnd, portalkaf::IDM_TWLCONF_FIRST));
  ASSERT_TRUE(shown);
  driver.AnswerBox("", "Connected sucessfully at *", IDOK);
  frame->mnuCommConnect_Click(0);
  ASSERT_TRUE(frame->State().Connected);
  ASSERT_EQ(frame->CurrentInstrument->InstrType(), "TWL67plus V2");
  // A bottom time of 0, which the box would not take as typed, as a configuration file may hold it.
  ::SetDlgItemText(Form(), portalkaf::txtBottomTime0, "0");
  const std::size_t before = instrument->Classic()->Commands().size();
  Commands().ProgramAutoFire();
  frame->wait(500);
  const std::vector<std::string> all = instrument->Classic()->Commands();
  std::string transcript;
  for (std::size_t i = before; i < all.size(); ++i)
    transcript += "\"" + tw::instruments::EscapeBytes(all[i]) + "\"\n";
  tw::testing::ExpectSameAsGoldenFile(transcript, Golden("program_twl67plusv2.txt"));
  EXPECT_TRUE(instrument->Classic()->RefusedCommands().empty()) << instrument->Classic()->RefusedCommands().front();
  const tw::instruments::SBottleProgram held = instrument->Classic()->BottleProgram();
  EXPECT_EQ(held.values.at("bbt"), "") << "a bottom time of 0 goes as \"bbt=\"";
  EXPECT_EQ(held.bottomBottle, true);
  EXPECT_EQ(held.values.at("bbp"), "12");
  EXPECT_EQ(held.values.at("nb"), "3");
  EXPECT_EQ(held.positions, (std::map<int, int>{{1, 5}, {2, 7}, {3, 2}}));
  EXPECT_EQ(held.closures, (std::map<int, int>{{1, 500}, {2, 300}, {3, 100}}));

  // Its own logic fires them: the bottom bottle first, then each at its pressure on the way up.
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_69PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  tw::instruments::SCastPlan plan;
  plan.interval = 1.0;
  plan.heaveAmplitude = 0;
  plan.maxDepth = 700;
  plan.ascentRate = 0.5;
  cast = std::make_shared<tw::instruments::CSimulatedCast>(*ctd, plan);
  ASSERT_TRUE(instrument->Classic()->Deploy(cast));
  frame->Terminal()->beforeEachTick = nullptr;
  const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!instrument->Classic()->DeploymentDone() && std::chrono::steady_clock::now() < bound) {
    clock.Advance(1000);  // its logic takes each scan due in turn
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const std::vector<SFiring> fired = instrument->Classic()->Firings();
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0].position, 5);
  // The bottom bottle, with no time to wait on the bottom: as soon as it is below its enabling pressure.
  EXPECT_GE(PressureAt(fired[0]), 300);
  EXPECT_LT(fired[0].seconds, cast->Water(cast->GetScanCount() / 2).seconds) << "on the way down";
  EXPECT_EQ(fired[1].position, 7);
  EXPECT_NEAR(PressureAt(fired[1]), 300, 1.0);
  EXPECT_EQ(fired[2].position, 2);
  EXPECT_NEAR(PressureAt(fired[2]), 100, 1.0);
  EXPECT_EQ(instrument->Classic()->FireLog().rfind("* Auto-fire module upload\r\n*END*\r\n\r\n1 5 ", 0), 0u);

  GiveTurns();
  // Its closure parameters listed with "cp"; an upload refused while either serial-number box is empty.
  const std::size_t listed = instrument->Classic()->Commands().size();
  frame->State().PromptSeen = true;
  Commands().ClosureParameters();
  const std::vector<std::string> after = instrument->Classic()->Commands();
  ASSERT_GT(after.size(), listed);
  EXPECT_EQ(after[listed], "cp");
  EXPECT_NE(frame->State().ReplyBuffer.find("bs 2,7"), std::string::npos) << frame->State().ReplyBuffer;
  ::SetDlgItemText(Form(), frmConfig::txtCSerial, "");
  const char* const serials = "You must enter temperature and conductivity serial numbers on the configuration form";
  driver.AnswerBox("", serials, IDOK);
  frame->State().PromptSeen = true;
  Commands().UploadData();
  EXPECT_EQ(BoxTexts().back(), serials);

  // The pass ends with its memory uploaded: a .hex under its header, a line for each scan it logged.
  ::SetDlgItemText(Form(), frmConfig::txtCSerial, "2207");
  const std::string path = Path("twl67plusv2.hex");
  driver.AnswerFileDialog(path);
  frame->State().PromptSeen = true;
  Commands().UploadData();
  const auto uploadBound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (frame->State().Uploading && std::chrono::steady_clock::now() < uploadBound) frame->wait(200);
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_NE(HeaderOf(text).find("* FileName = " + path + "\r\n"), std::string::npos) << HeaderOf(text);
  const std::string data = DataOf(text);
  std::string scans;
  for (int i = 0; i < instrument->Cast()->GetScanCount(); ++i) scans += instrument->Cast()->ScanText(i) + "\r\n";
  EXPECT_EQ(data, scans);
  const std::vector<std::string> asked = instrument->Classic()->Commands();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "dd 0,199"), asked.end()) << "its blocks by \"dd \"";
  terminal_test::KeepOutput(path);
}

TEST_F(AutoFireStackTest, TheModulesClosureParametersAreListedWithDc) {
  ConnectModule("TWL69plus");
  Configure(0, {{4, "100"}, {8, "200"}});
  Commands().ProgramAutoFire();
  frame->State().PromptSeen = true;
  Commands().ClosureParameters();
  EXPECT_EQ(RequestsSinceConnect().back(), "AFM:dc");
  EXPECT_NE(frame->State().ReplyBuffer.find("ba17"), std::string::npos) << frame->State().ReplyBuffer;
  EXPECT_TRUE(frame->IsWindowEnabled());
  // Without a prompt seen: the not-responding message and nothing sent.
  frame->State().PromptSeen = false;
  const std::size_t requests = Stack().Requests().size();
  driver.AnswerBox("", "The AFM is not responding, try reconnecting", IDOK);
  Commands().ClosureParameters();
  EXPECT_EQ(BoxTexts().back(), "The AFM is not responding, try reconnecting");
  EXPECT_EQ(Stack().Requests().size(), requests);
}
