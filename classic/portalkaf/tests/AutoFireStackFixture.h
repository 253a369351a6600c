#pragma once
// PortalkAF against the sampler stack with the auto-fire module and a
// classic CTD behind it, connected to the module: the configuration dialog
// worked as a user would, the requests on the line as a transcript, the
// armed module riding a simulated cast on the manual clock.
#include <gtest/gtest.h>

#include <chrono>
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
#include "platform/testing/Sandbox.h"

namespace portalkaftest {

using portalkaf::frmConfig;
using tw::instruments::SFiring;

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
    return RunDeployment();
  }
  // The manual clock moved on until the armed module's deployment is over
  // (every bottle fired or the cast ended): the firings. A step of the clock
  // may take several scans at once: the module takes each scan due in turn.
  std::vector<SFiring> RunDeployment() {
    frame->Terminal()->beforeEachTick = nullptr;
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!Module()->DeploymentDone() && std::chrono::steady_clock::now() < bound) {
      clock.Advance(1000);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(Module()->DeploymentDone());
    GiveTurns();
    return Module()->Firings();
  }
  double PressureAt(const SFiring& f) const { return cast->Water(f.firstScan - 1).pressure; }
  // Runs the upload command into `path` and waits for it to end.
  void Upload(const std::string& path) {
    driver.AnswerFileDialog(path);
    Commands().UploadData();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (frame->State().Uploading && std::chrono::steady_clock::now() < bound) frame->wait(200);
    EXPECT_FALSE(frame->State().Uploading);
  }
  // A file's text after its header (from the line after "*END*"), and its header.
  static std::string DataOf(const std::string& text) {
    const std::size_t end = text.find("*END*\r\n");
    return end == std::string::npos ? std::string() : text.substr(end + 7);
  }
  static std::string HeaderOf(const std::string& text) {
    const std::size_t end = text.find("*END*\r\n");
    return end == std::string::npos ? text : text.substr(0, end + 7);
  }
  std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }

  std::size_t requestsAtConnect = 0;
  std::shared_ptr<tw::instruments::CSimulatedCast> cast;
};

}  // namespace portalkaftest
