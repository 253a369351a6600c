// PortalkAF2 driven as a person drives it, through the headless driver,
// against the simulated auto-fire module with a TWL 69plus behind it: start,
// Connect AFM, Status, the deployment's settings (upcast, four bottles),
// Program and Arm from the menu bar; "arm" reaches the module after the last
// bottle command. The simulator's record is kept under TW_KEEP_OUTPUTS.
#include "platform/instruments/FiringController.h"
#include "terminal/link/tests/KeepOutputs.h"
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
  std::string Terminal() {
    char shown[30000] = {};
    GetWindowText(Controller()->TerminalWindow(), shown, sizeof shown);
    return shown;
  }
};

TEST_F(WholeProgram, ConnectStatusProgramAndArmTheModule) {
  const std::string record = (tw::testing::SandboxDir() / "exchange.txt").string();
  KeepLog();
  StartStack("TWL69plus", record);
  AnswerFirstRun([&](HWND dialog) {
    EXPECT_TRUE(driver.SelectCombo(dialog, CSetupIniNotFound::IDC_CONFIGURATION, "AFM with TWL 69plus"));
  });
  StartProgram();
  ASSERT_EQ(CProgramSetupManager::CurrentSettings()->m_ConfigurationType, kAFM69plus);
  CAlgorithm* controller = Controller();
  ASSERT_TRUE(Press(ID_CONNECT_FIRING_CONTROLLER));
  ASSERT_TRUE(PumpUntil([&] { return controller->IsBusy() || controller->ConnectGUI() != nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && controller->ConnectGUI() == nullptr; }, 120));
  ASSERT_EQ(controller->Target(), kTargetFiringController);
  ASSERT_TRUE(Press(ID_STATUS));
  ASSERT_TRUE(PumpUntil([&] { return Terminal().find("TWL 52817 AFM") != std::string::npos && Idle(); }));

  // The deployment: four bottles on the upcast (the configuration dialog's choice).
  CSettings* settings = CProgramSetupManager::CurrentSettings();
  settings->m_BottleClosureOption = 1;
  settings->m_NumberOfBottles = 4;
  const double pressures[] = {500, 300, 100, 10};
  for (int i = 0; i < 4; ++i) {
    settings->m_Bottles[static_cast<std::size_t>(i)].m_FireAt = pressures[i];
    settings->m_Bottles[static_cast<std::size_t>(i)].m_Position = i;
  }
  ASSERT_EQ(settings->CheckConsistency(), 0u);

  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Program"));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && controller->CurrentWorker() && !controller->CurrentWorker()->IsThreadRunning(); }, 120));
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Arm"));
  ASSERT_TRUE(PumpUntil([&] { return Idle() && !controller->CurrentWorker()->IsThreadRunning(); }, 120));
  auto* module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->Armed());
  EXPECT_EQ(module->FireTable().values.at("bn"), 4);
  EXPECT_EQ(module->FireTable().positions.size(), 4u);

  // In the module's requests "arm" comes after the last "ba".
  const std::vector<std::string> requests = Requests();
  std::ptrdiff_t lastBottle = -1, arm = -1;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (requests[i].rfind("AFM took \"ba", 0) == 0) lastBottle = static_cast<std::ptrdiff_t>(i);
    if (requests[i].rfind("AFM took \"arm", 0) == 0 && arm < 0) arm = static_cast<std::ptrdiff_t>(i);
  }
  ASSERT_GE(lastBottle, 0);
  EXPECT_GT(arm, lastBottle);
  instrument->Stop();
  terminal_test::KeepOutput(record);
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
