// PortalkAF2 driven as a person drives it, through the headless driver,
// against the simulated auto-fire module with a TWL 69plus behind it: start,
// Connect AFM, Status, the deployment's settings in the configuration dialog
// (upcast, four bottles), Program and Arm from the menu bar, the cast the
// armed module rides, then Connect AFM and Upload, which writes its fire log.
// "arm" reaches the module after the last bottle command and before its
// first firing. The .afm and the simulator's record are kept under
// TW_KEEP_OUTPUTS.
#include <sstream>

#include "platform/instruments/FiringController.h"
#include "terminal/link/tests/KeepOutputs.h"
#include "terminals/autofire/ConfigurationDialog.h"
#include "terminals/autofire/ConfigurationPage.h"
#include "terminals/autofire/ConfigureBottleClosurePressureTime.h"
#include "terminals/autofire/ConfigureLogic.h"
#include "terminals/autofire/SetupIniNotFound.h"
#include "terminals/autofire/TBCustomToolBar.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "terminals/autofire/tests/ProgramHarness.h"

namespace autofire_test {
namespace {

using namespace ptaf;

class WholeProgram : public ProgramTest {
 protected:
  bool Idle() { return !Controller()->IsBusy(); }
  // A click on the tool bar's button, as a hand makes it.
  bool Press(int id) {
    CTBButtonKT* button = Frame()->ToolBar().FindButton(static_cast<UINT>(id));
    return button && button->IsWindowEnabled() && tw::mfc::Click(button->GetSafeHwnd());
  }
  // Connect AFM from the tool bar, until the connection's window went.
  void ConnectModule() {
    CAlgorithm* controller = Controller();
    ASSERT_TRUE(Press(ID_CONNECT_FIRING_CONTROLLER));
    ASSERT_TRUE(PumpUntil([&] { return controller->IsBusy() || controller->ConnectGUI() != nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return Idle() && controller->ConnectGUI() == nullptr; }, 120));
    ASSERT_EQ(controller->Target(), kTargetFiringController);
  }
  std::string Terminal() {
    char shown[30000] = {};
    GetWindowText(Controller()->TerminalWindow(), shown, sizeof shown);
    return shown;
  }
};

TEST_F(WholeProgram, ConnectStatusProgramArmTheCastAndUploadItsFireLog) {
  const fs::path profile = tw::testing::SandboxDir() / "profile";
  fs::create_directories(profile);
  setenv("USERPROFILE", profile.c_str(), 1);
  const std::string record = (tw::testing::SandboxDir() / "exchange.txt").string();
  KeepLog();
  // Once armed the module rides the cast the screen pass gives it too
  // (SimulateInstrument --cast-when-armed 600:100), so both end with one .afm.
  StartStack("TWL69plus", record, [](tw::instruments::SSimulatedInstrumentOptions& options) {
    tw::instruments::SCastPlan plan;
    plan.maxDepth = 600;
    options.castWhenArmed = plan;
    options.castPace = 100;
  });
  AnswerFirstRun([&](HWND dialog) {
    EXPECT_TRUE(driver.SelectCombo(dialog, CSetupIniNotFound::IDC_CONFIGURATION, "AFM with TWL 69plus"));
  });
  StartProgram();
  ASSERT_EQ(CProgramSetupManager::CurrentSettings()->m_ConfigurationType, kAFM69plus);
  CAlgorithm* controller = Controller();
  ASSERT_NO_FATAL_FAILURE(ConnectModule());
  ASSERT_TRUE(Press(ID_STATUS));
  ASSERT_TRUE(PumpUntil([&] { return Terminal().find("TWL 52817 AFM") != std::string::npos && Idle(); }));

  // The deployment, as the configuration dialog takes it: four bottles on the upcast.
  bool configured = false;
  driver.OnDialog(std::string(ConfigurationTypeOf(kAFM69plus).name) + CConfigurationDialog::kTitleSuffix,
                  [&](HWND h) {
    auto* dialog = dynamic_cast<CConfigurationDialog*>(CWnd::FromHandlePermanent(h));
    ASSERT_NE(dialog, nullptr);
    const auto enter = [&](UINT title) -> HWND {
      for (int i = 0; i < dialog->Tabs().PageCount(); ++i)
        if (dialog->Tabs().Page(i)->GetTabLabelId() == static_cast<int>(title)) {
          EXPECT_TRUE(driver.SelectTab(dialog->Tabs().GetSafeHwnd(), i));
          return dialog->Tabs().Page(i)->GetPageWindow()->GetSafeHwnd();
        }
      ADD_FAILURE() << "no page " << title;
      return nullptr;
    };
    const HWND logic = enter(IDS_TAB_LOGIC);
    ASSERT_TRUE(driver.Click(logic, CConfigureLogic::IDC_UPCAST));
    if (TestDriver::CheckState(logic, CConfigureLogic::IDC_BOTTOM_BOTTLE)) {
      ASSERT_TRUE(driver.Click(logic, CConfigureLogic::IDC_BOTTOM_BOTTLE));
    }
    using Rows = CConfigureBottleClosurePressureTime;
    const HWND rows = enter(IDS_TAB_PRESSURES_OR_TIMES);
    ASSERT_TRUE(driver.SelectCombo(rows, Rows::IDC_COUNT, "4"));
    const char* const pressures[] = {"500", "300", "100", "10"};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(driver.SetText(rows, Rows::IDC_VALUE_FIRST + i, pressures[i]));
      ASSERT_TRUE(driver.SetText(rows, Rows::IDC_POSITION_FIRST + i, std::to_string(i + 1)));
    }
    configured = true;
    EXPECT_TRUE(driver.Click(h, IDOK));
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Configure|Current Configuration..."));
  ASSERT_TRUE(configured);
  CSettings* settings = CProgramSetupManager::CurrentSettings();
  ASSERT_EQ(settings->m_BottleClosureOption, 1);
  ASSERT_EQ(settings->m_NumberOfBottles, 4);
  ASSERT_EQ(settings->CheckConsistency(), 0u);
  // The new configuration reopened the port: the module is connected again.
  ASSERT_NO_FATAL_FAILURE(ConnectModule());

  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Program"));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && controller->CurrentWorker() && !controller->CurrentWorker()->IsThreadRunning(); }, 120));
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Arm"));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && !controller->CurrentWorker()->IsThreadRunning(); }, 120));
  auto* module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->Armed());
  EXPECT_EQ(module->FireTable().values.at("bn"), 4);
  EXPECT_EQ(module->FireTable().positions.size(), 4u);

  // The cast: the module fires its four positions in order on the way up.
  clockStep = 20;
  ASSERT_TRUE(PumpUntil([&] { return module->DeploymentDone(); }, 120));
  clockStep = 1;
  std::vector<int> positions;
  for (const tw::instruments::SFiring& f : module->Firings()) positions.push_back(f.position);
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));

  // Back on deck: Connect AFM, then Upload, its file and header questions answered.
  ASSERT_NO_FATAL_FAILURE(ConnectModule());
  const fs::path afm = tw::testing::SandboxDir() / "cast.afm";
  driver.AnswerFileDialog(afm.string());
  driver.OnDialog("Header Information", [&](HWND h) { EXPECT_TRUE(driver.Click(h, IDOK)); });
  std::string endText;
  driver.AnswerBox("PortalkAF2", "Upload *", [&](const std::string&, const std::string& text, UINT) {
    endText = text;
    return IDOK;
  });
  ASSERT_TRUE(Press(ID_UPLOAD));
  ASSERT_TRUE(PumpUntil([&] { return !endText.empty() && Idle(); }, 120));
  EXPECT_EQ(endText.rfind("Upload complete.", 0), 0u) << endText;
  const std::string text = tw::testing::ReadFile(afm);
  const std::string kept = module->FireLog();
  const std::size_t end = text.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos) << text;
  EXPECT_EQ(text.substr(end + 7) + "\r\n", kept.substr(kept.find("*END*\r\n\r\n") + 9))
      << "the records the module kept, as it kept them";
  terminal_test::KeepOutput(afm);

  // The instrument taken off the line under the idle terminal is told, and
  // in the simulator's record "arm" comes after the last "ba" and before the
  // first firing.
  bool toldGone = false;
  driver.AnswerBox("PortalkAF2", "The line of COM1 is gone; the port was closed.",
                   [&](const std::string&, const std::string&, UINT) {
                     toldGone = true;
                     return IDOK;
                   });
  instrument->Stop();
  ASSERT_TRUE(PumpUntil([&] { return toldGone; }, 120));
  terminal_test::KeepOutput(record);
  std::istringstream lines(tw::testing::ReadFile(record));
  std::ptrdiff_t lastBottle = -1, arm = -1, firstFiring = -1, n = 0;
  for (std::string line; std::getline(lines, line); ++n) {
    if (line.find(" RX \"ba") != std::string::npos) lastBottle = n;
    if (line.find(" RX \"arm\\r") != std::string::npos && arm < 0) arm = n;
    if (line.find(" EV \"fired position ") != std::string::npos && firstFiring < 0) firstFiring = n;
  }
  ASSERT_GE(lastBottle, 0);
  EXPECT_GT(arm, lastBottle);
  EXPECT_GT(firstFiring, arm);
}

TEST_F(WholeProgram, TheProgressWindowsCancelEndsProgrammingAtItsNextCommand) {
  StartStack("TWL69plus");
  AnswerFirstRun([&](HWND dialog) {
    EXPECT_TRUE(driver.SelectCombo(dialog, CSetupIniNotFound::IDC_CONFIGURATION, "AFM with TWL 69plus"));
  });
  StartProgram();
  CAlgorithm* controller = Controller();
  ASSERT_TRUE(Press(ID_CONNECT_FIRING_CONTROLLER));
  ASSERT_TRUE(PumpUntil([&] { return controller->IsBusy() || controller->ConnectGUI() != nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && controller->ConnectGUI() == nullptr; }, 120));
  CSettings* settings = CProgramSetupManager::CurrentSettings();
  settings->m_BottleClosureOption = 1;
  settings->m_NumberOfBottles = 24;
  for (int i = 0; i < 24; ++i) {
    settings->m_Bottles[static_cast<std::size_t>(i)].m_FireAt = 1000 - 10 * i;
    settings->m_Bottles[static_cast<std::size_t>(i)].m_Position = i;
  }
  driver.AnswerBox("PortalkAF2", "*", IDOK);  // the run told as failed at its command
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Program"));
  ASSERT_TRUE(PumpUntil([&] { return CurrentWorkerThreadGUI() != nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return Requests().size() > 8; }));
  ASSERT_TRUE(driver.Click(CurrentWorkerThreadGUI()->GetSafeHwnd(), IDCANCEL));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && CurrentWorkerThreadGUI() == nullptr; }, 120));
  const std::vector<std::string> requests = Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "AFM took \"ba77\\r\\n\" at 4800 7E1, DTR on"), 0)
      << "the sequence ended where Cancel found it";
}

}  // namespace
}  // namespace autofire_test
