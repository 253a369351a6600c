// PortalkAF programming, arming and powering the auto-fire module against
// the sampler stack in the test's process: what each programming puts on the
// line (bytes, the device DTR chose and the time, kept as transcripts), what
// the module then holds, a refused configuration that sends nothing, a link
// that fails on the way, arming with a TWL 69plus and a TWL 91, the power
// switch, and the module armed by PortalkAF riding a simulated cast on the
// manual clock and firing each bottle once, in order, where it was told.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "classic/portalkaf/main/MainCommands.h"
#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/tests/SamplerStackFixture.h"
#include "platform/config/CTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/ExchangeRecord.h"
#include "platform/instruments/FiringController.h"
#include "platform/serial/SuperCom.h"
#include "platform/testing/GoldenFile.h"
#include "platform/testing/Sandbox.h"

using namespace portalkaftest;
using portalkaf::frmConfig;
using tw::instruments::SFiring;

namespace {

// One bottle of a programming: its carousel position and closure parameter.
struct SBottle {
  int position;
  std::string parameter;
};

class AutoFireStackTest : public SamplerStackTest {
 protected:
  // The stack with the module and `ctd` behind it, PortalkAF configured for
  // that pair and connected to the module.
  void ConnectModule(const std::string& ctd) {
    options.ctd = ctd;
    options.classicCommands = true;
    options.line.line.baud = 9600;
    options.line.line.parity = 'N';
    options.line.line.dataBits = 8;
    SIniRecords records;
    records.type = ctd;
    records.settings = "9600,N,8";
    StartStack(records);
    driver.AnswerBox("", "Connected sucessfully at 4800,7,1,E", IDOK);
    frame->mnuCommConnect_Click(1);
    ASSERT_TRUE(frame->State().Connected);
    ASSERT_EQ(frame->CurrentInstrument->InstrType(), "AFM");
    frame->wait(500);
    requestsAtConnect = Stack().Requests().size();
  }
  HWND Form() { return static_cast<frmConfig&>(frame->ConfigForm()).m_hWnd; }
  // The Configure entry of the pair in force.
  int Entry() const {
    const std::string ctd = options.ctd;
    return ctd == "TWL69" ? 1 : ctd == "TWL69plus" ? 2 : ctd == "TWL72" ? 3 : 4;
  }
  // Works the configuration dialog as a user would, through its Configure
  // entry: `script` runs with the dialog shown, then OK.
  void InDialog(const std::function<void(HWND)>& script) {
    bool shown = false;
    driver.OnDialog("", [&](HWND d) {
      shown = true;
      script(d);
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    ASSERT_TRUE(driver.ChooseCommand(hwnd, portalkaf::IDM_TWLCONF_FIRST + static_cast<UINT>(Entry())));
    ASSERT_TRUE(shown);
  }
  // The tab that shows control `id` brought to the front.
  void PageOf(HWND d, int id) {
    const HWND tabs = TestDriver::Control(d, frmConfig::tbsOptions);
    for (int page = 0; page < frmConfig::kPages; ++page) {
      if (!static_cast<frmConfig&>(frame->ConfigForm()).PageAvailable(page)) continue;
      driver.SelectTab(tabs, page);
      if (::IsWindowVisible(TestDriver::Control(d, id))) return;
    }
    ADD_FAILURE() << "no page shows control " << id;
  }
  // The closure pages set as a user would: the mode, the bottles, the settings of set 1.
  void Configure(int mode, const std::vector<SBottle>& bottles, bool bottomBottle = false) {
    InDialog([&](HWND f) {
      PageOf(f, portalkaf::optBottleClosureLogic0);
      EXPECT_TRUE(driver.Click(f, portalkaf::optBottleClosureLogic0 + mode));
      if (::IsWindowEnabled(TestDriver::Control(f, portalkaf::chkBottomB1)) &&
          (TestDriver::CheckState(f, portalkaf::chkBottomB1) == BST_CHECKED) != bottomBottle) {
        EXPECT_TRUE(driver.Click(f, portalkaf::chkBottomB1));
      }
      const std::pair<int, const char*> boxes[] = {
          {portalkaf::txtEnablePress1, "100"}, {portalkaf::txtPressChng1, "10"}, {portalkaf::txtBottomWin1, "3"},
          {portalkaf::txtBottomTime1, "1"},    {portalkaf::txtStatPMin, "20"},   {portalkaf::txtStatPStopGo, "20"},
          {portalkaf::txtStatPWinS, "3"},      {portalkaf::txtStatPWinT, "1"}};
      for (const auto& [id, text] : boxes)
        if (::IsWindowEnabled(TestDriver::Control(f, id))) {
          EXPECT_TRUE(driver.SetText(f, id, text));
        }
      PageOf(f, portalkaf::cmbNtoFire);
      EXPECT_TRUE(driver.SelectCombo(f, portalkaf::cmbNtoFire, std::to_string(bottles.size())));
      PageOf(f, portalkaf::txtbottlepos0);
      for (std::size_t i = 0; i < bottles.size(); ++i) {
        const int row = static_cast<int>(i);
        EXPECT_TRUE(driver.SetText(f, portalkaf::txtbottlepos0 + row, std::to_string(bottles[i].position)));
        if (::IsWindowEnabled(TestDriver::Control(f, portalkaf::txtClosureParm0 + row))) {
          EXPECT_TRUE(driver.SetText(f, portalkaf::txtClosureParm0 + row, bottles[i].parameter));
        }
      }
    });
  }
  tw::instruments::CFiringControllerDevice* Module() {
    return dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  }
  portalkaf::CMainCommands& Commands() { return static_cast<portalkaf::CMainCommands&>(frame->Commands()); }
  // What went on the line since the connection: a line a request, with the
  // device that took it, DTR and its bytes. (The times a request ends at
  // depend on when the line's thread looks; the pacing is checked apart.)
  std::string Transcript() {
    const std::vector<tw::instruments::SStackRequest> all = Stack().Requests();
    std::string text;
    for (std::size_t i = requestsAtConnect; i < all.size(); ++i) {
      const tw::instruments::SStackRequest& r = all[i];
      text += (r.device.empty() ? "nobody" : r.device) + (r.dtr ? " DTR on " : " DTR off ") + "\"" +
              tw::instruments::EscapeBytes(r.bytes) + "\"\n";
    }
    return text;
  }
  // Parameter commands (a request of a command ended by its LF) follow each
  // other by at least 200 ms and 10 ms a character.
  void ExpectPaced() {
    const std::vector<tw::instruments::SStackRequest> all = Stack().Requests();
    const tw::instruments::SStackRequest* last = nullptr;
    for (std::size_t i = requestsAtConnect; i < all.size(); ++i) {
      const tw::instruments::SStackRequest& r = all[i];
      if (r.bytes.size() < 2 || r.bytes.back() != '\n' || r.bytes[r.bytes.size() - 2] == '\r') continue;
      if (last) {
        EXPECT_GE(r.ticks - last->ticks, 200u + 10u * (r.bytes.size() - 1))
            << tw::instruments::EscapeBytes(last->bytes) << " then " << tw::instruments::EscapeBytes(r.bytes);
      }
      last = &r;
    }
  }
  std::vector<std::string> RequestsSinceConnect() {
    const std::vector<std::string> all = Requests();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(requestsAtConnect), all.end());
  }
  static std::filesystem::path Golden(const std::string& name) {
    return std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / name;
  }
  // The armed module rides a cast of `plan` on the manual clock until every
  // bottle fired or the cast is over: the firings.
  std::vector<SFiring> RideCast(tw::instruments::SCastPlan plan) {
    std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_69PLUS));
    tw::instruments::FillTypicalCalibration(*ctd);
    plan.interval = 1.0;
    plan.heaveAmplitude = 0;
    cast = std::make_shared<tw::instruments::CSimulatedCast>(*ctd, plan);
    EXPECT_TRUE(Module()->Deploy(cast));
    frame->Terminal()->beforeEachTick = nullptr;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!Module()->DeploymentDone() && std::chrono::steady_clock::now() < bound) {
      clock.Advance(250);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(Module()->DeploymentDone());
    GiveTurns();
    return Module()->Firings();
  }
  double PressureAt(const SFiring& f) const { return cast->Water(f.firstScan - 1).pressure; }

  std::size_t requestsAtConnect = 0;
  std::shared_ptr<tw::instruments::CSimulatedCast> cast;
};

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
  }
}
