// The main frame through the headless driver: which commands may run in
// which state, the ways out, the title, the order of the clean-up, the
// recently-used setups and the status window.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "castview/hub/ControlWindowPosition.h"
#include "castview/hub/program/CastviewLocalMenu.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "castview/outputs/AlarmDisplay.h"
#include "castview/outputs/AlarmDisplayLink.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;

// What a command's update handler decided.
class CProbe : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  void SetCheck(int check) override { checked = check; }
  bool enabled = false;
  int checked = -1;
};

class MainFrame : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    MakeFrame();
  }
  static bool Enabled(UINT id) {
    CProbe probe;
    probe.m_nID = id;
    Frame()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.enabled;
  }
  static CDataProviderPartition& RealTime() { return *Provider()->GetRealTimePartition(); }
  static CDataProviderPartition& Playback() { return *Provider()->GetPlaybackPartition(); }
};

TEST_F(MainFrame, CommandsFollowThePartitionsStateBits) {
  const fs::path setupFile = tw::testing::WriteFile(tw::testing::SandboxDir() / "a.psa", "x");
  CurrentSetup().SetSetupFilePath(setupFile.string());
  struct Case {
    uint32_t realTime, playback;
    bool archivedStart, realTimeStart, realTimeStop, pause, configureInputs, openSetup;
  };
  const std::vector<Case> cases = {
      {0, 0, true, true, false, false, true, true},
      {kStateLinked, 0, false, false, true, false, false, false},
      {kStateLinked | kStateAcquiring, 0, false, false, true, false, false, false},
      {kStateLinked | kStateAcquiring | kStateStopping, 0, false, false, false, false, false, false},
      {kStateLaunching, 0, false, false, false, false, false, false},
      {0, kStateStarting | kStateAcquiring, false, false, false, true, false, false},
      {0, kStatePreparing, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.realTime) + "/" + std::to_string(c.playback));
    RealTime().SetState(c.realTime);
    Playback().SetState(c.playback);
    EXPECT_EQ(Enabled(ID_ARCHIVED_START), c.archivedStart);
    EXPECT_EQ(Enabled(ID_REALTIME_START), c.realTimeStart);
    EXPECT_EQ(Enabled(ID_REALTIME_STOP), c.realTimeStop);
    EXPECT_EQ(Enabled(ID_ARCHIVED_PAUSE), c.pause);
    EXPECT_EQ(Enabled(ID_CONFIGURE_INPUTS), c.configureInputs);
    EXPECT_EQ(Enabled(61213), c.openSetup);
  }
  RealTime().SetState(0);
  Playback().SetState(0);
  // Without the setup file on disk there is nothing CastviewAcq could read.
  CurrentSetup().SetSetupFilePath((tw::testing::SandboxDir() / "gone.psa").string());
  EXPECT_FALSE(Enabled(ID_REALTIME_START));
  // While a box of the hub is open nothing runs.
  GetClientManager()->EnterModalState();
  EXPECT_FALSE(Enabled(ID_ARCHIVED_START));
  EXPECT_FALSE(Enabled(61217));
  GetClientManager()->LeaveModalState();
  EXPECT_TRUE(Enabled(61217));
}

TEST_F(MainFrame, TheTitleNamesTheInstrumentTheSetupAndItsChangedMark) {
  GetProgramSetupManager()->ClearModified();  // as the end of start-up does
  Frame()->UpdateTitle();
  CString title;
  Frame()->GetWindowText(title);
  EXPECT_EQ(std::string(title), "Castview - <no instrument configuration selected> - <untitled psa file> ");
  // Moving the window is a change of the setup.
  Frame()->MoveWindow(40, 30, 800, 600);
  Frame()->GetWindowText(title);
  EXPECT_EQ(std::string(title), "Castview - <no instrument configuration selected> - <untitled psa file>* ");
}

TEST_F(MainFrame, ExitDuringACastAsksFirstThenOffersTheSave) {
  RealTime().SetState(kStateLinked | kStateAcquiring);
  m_driver.AnswerBox("Castview", "Are you sure you want to exit Castview?", IDCANCEL);
  EXPECT_EQ(Frame()->ConfirmExit(), 2);
  // Confirmed: the untitled setup is offered for saving; cancelling that
  // keeps Castview open.
  m_driver.AnswerBox("Castview", "Are you sure you want to exit Castview?", IDOK);
  m_driver.CancelFileDialog();
  EXPECT_EQ(Frame()->ConfirmExit(), 2);
  const fs::path saved = tw::testing::SandboxDir() / "saved.psa";
  m_driver.AnswerBox("Castview", "Are you sure you want to exit Castview?", IDOK);
  m_driver.AnswerFileDialog(saved.string());
  EXPECT_EQ(Frame()->ConfirmExit(), 1);
  EXPECT_TRUE(fs::exists(saved));
  RealTime().SetState(0);
  // A saved setup with changes: the question of the prompt option.
  GetProgramSetupManager()->SetModified();
  m_driver.AnswerBox("Castview - shutting down", "Save changes to program setup file?", IDCANCEL);
  EXPECT_EQ(Frame()->ConfirmExit(), 2);
  m_driver.AnswerBox("Castview - shutting down", "Save changes to program setup file?", IDNO);
  EXPECT_EQ(Frame()->ConfirmExit(), 1);
}

TEST_F(MainFrame, WithAutoStopNoExitPathAsksAnything) {
  m_app.GetCommandLine().m_nAutoStopMinutes = 30;
  RealTime().SetState(kStateLinked | kStateAcquiring);
  EXPECT_EQ(Frame()->ConfirmExit(), 1);
  EXPECT_TRUE(m_driver.Boxes().empty());
  RealTime().SetState(0);
}

TEST_F(MainFrame, CloseWhileABoxOfTheHubIsOpenDoesNothing) {
  GetClientManager()->EnterModalState();
  Frame()->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_NE(GetMainFrame(), nullptr);
  EXPECT_TRUE(::IsWindow(Frame()->GetSafeHwnd()));
  GetClientManager()->LeaveModalState();
}

TEST_F(MainFrame, TheCleanUpRunsInItsOrder) {
  tw::os::DebugOutputCapture capture;
  Frame()->Cleanup();
  const std::string text = capture.Joined();
  const std::vector<std::string> order = {"CMainFrame::Cleanup() called.", "CDataProvider::PostNcDestroy()",
                                          "CCastviewLocalMenu::Cleanup() called.",
                                          "CCastviewLocalMenu::Cleanup() finished.",
                                          "CCastviewLocalMenu::~CCastviewLocalMenu()",
                                          "CMainFrame::Cleanup() finished."};
  std::size_t at = 0;
  for (const std::string& step : order) {
    const std::size_t found = text.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << " after " << at << " in\n" << text;
    at = found;
  }
  EXPECT_NE(Log().find("Castview is shutting down."), std::string::npos);
  EXPECT_EQ(GetClientManager(), nullptr);
  EXPECT_EQ(GetProgramSetupManager(), nullptr);
  EXPECT_EQ(GetDataProvider(), nullptr);
}

TEST_F(MainFrame, TheStatusWindowShowsCountsPlaybackStatesAndTheConfiguration) {
  const HWND status = GetStatusWindow()->GetSafeHwnd();
  // It lies over the hub's pane, so it must be above it, or the pane covers it on the screen.
  const HWND pane = ::GetDlgItem(Frame()->GetSafeHwnd(), IDC_HUB_PANE);
  ASSERT_NE(pane, nullptr);
  std::vector<HWND> order;
  for (HWND child = ::GetWindow(Frame()->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    order.push_back(child);
  EXPECT_LT(std::find(order.begin(), order.end(), status) - order.begin(),
            std::find(order.begin(), order.end(), pane) - order.begin());
  EXPECT_EQ(TestDriver::Text(status, IDC_STATUS_SCAN_LENGTH_ERRORS), "scan length errors:");
  ::SendMessage(status, WM_SCAN_LENGTH_ERRORS, 3, 0);
  EXPECT_EQ(TestDriver::Text(status, IDC_STATUS_SCAN_LENGTH_ERRORS), "3 scan length errors");
  EXPECT_TRUE(GetStatusWindow()->IsShown());
  ::SendMessage(status, WM_SCAN_LENGTH_ERRORS, 0, 0);
  EXPECT_EQ(TestDriver::Text(status, IDC_STATUS_SCAN_LENGTH_ERRORS), "");
  GetStatusWindow()->SetPlaybackFileName("cast.hex");
  ::SendMessage(status, WM_PLAYBACK_OR_ACQ_STATE, 1, IDS_PLAYBACK_THREAD_EXITING);
  EXPECT_EQ(TestDriver::Text(status, IDC_STATUS_MESSAGE), "Playback stopped: cast.hex");
  ::SendMessage(status, WM_PLAYBACK_OR_ACQ_STATE, 1, IDS_PLAYBACK_FINISHED);
  ::SendMessage(status, WM_PLAYBACK_OR_ACQ_STATE, 1, IDS_PLAYBACK_THREAD_EXITING);
  EXPECT_EQ(TestDriver::Text(status, IDC_STATUS_MESSAGE), "Playback thread is exiting: cast.hex");
  GetStatusWindow()->SetNotArchiving(true);
  GetStatusWindow()->SetMessageText("Acquiring");
  EXPECT_EQ(TestDriver::Text(status, IDC_STATUS_MESSAGE), "NOT ARCHIVING! Acquiring");
  CurrentSetup().SetConfigurationFilePath("/data/ship/ctd.xmlcon");
  ::SendMessage(status, WM_CONFIGURATION_CHANGED, 0, 0);
  EXPECT_EQ(TestDriver::Text(status, IDC_STATUS_CONFIGURATION), "ctd.xmlcon");
  // The status command toggles it and marks the setup changed.
  const bool shown = GetStatusWindow()->IsShown();
  Frame()->SendMessage(WM_COMMAND, 61269, 0);
  EXPECT_NE(GetStatusWindow()->IsShown(), shown);
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
}

// "&Alarms" shows and hides the PC alarms' window, checked while it shows,
// and the alarms reach that window by their messages.
TEST_F(MainFrame, TheAlarmsCommandTogglesTheAlarmDisplayItsCheckFollows) {
  CAlarmDisplay* alarms = Frame()->GetAlarmDisplay();
  ASSERT_NE(alarms, nullptr);
  ASSERT_NE(alarms->GetSafeHwnd(), nullptr);
  auto checked = [] {
    CProbe probe;
    probe.m_nID = 32782;
    Frame()->OnCmdMsg(32782, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return std::make_pair(probe.enabled, probe.checked);
  };
  EXPECT_FALSE(alarms->IsWindowVisible());
  EXPECT_EQ(checked(), std::make_pair(true, 0));
  Frame()->SendMessage(WM_COMMAND, 32782, 0);
  EXPECT_TRUE(alarms->IsWindowVisible());
  EXPECT_EQ(checked(), std::make_pair(true, 1));
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
  GetClientManager()->EnterModalState();
  EXPECT_FALSE(checked().first);
  GetClientManager()->LeaveModalState();
  Frame()->SendMessage(WM_COMMAND, 32782, 0);
  EXPECT_FALSE(alarms->IsWindowVisible());
  // The test picture comes by message 1378 to the window the frame gave the alarms.
  TellAlarmDisplay(kAlarmDisplayTest, 1);
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_NE(alarms->GetPicture(), IDI_ALARM_GREY);
}

// The alarm display's and the mark dialog's places go into the program
// setup with the NMEA dialog's, and the alarm display goes back to its place
// when the setup is read again.
TEST_F(MainFrame, TheControlWindowsPlacesAreWrittenIntoTheSetupAndReadBack) {
  CAlarmDisplay* alarms = Frame()->GetAlarmDisplay();
  Frame()->SendMessage(WM_COMMAND, 32782, 0);
  MoveWindowKeepingSize(alarms->GetSafeHwnd(), 123, 45);
  RECT placed{};
  ::GetWindowRect(alarms->GetSafeHwnd(), &placed);
  const std::string path = (tw::testing::SandboxDir() / "places.psa").string();
  // A setup is read back only with a configuration the hub can select.
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  const std::string configuration = (tw::testing::SandboxDir() / "ship.xmlcon").string();
  ASSERT_NE(WriteConFile(ctd.get(), configuration.c_str()), 0);
  CurrentSetup().SetConfigurationFilePath(configuration);
  ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs(path));
  const std::string text = tw::testing::ReadFile(path);
  for (const char* element : {"<AlarmDisplayDialogPosition", "<FlagpointDialogPosition", "<NMEA_DialogPosition"})
    EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
  const std::size_t alarm = text.find("<AlarmDisplayDialogPosition");
  ASSERT_NE(alarm, std::string::npos);
  EXPECT_NE(text.find("left=\"123\"", alarm), std::string::npos) << text;

  MoveWindowKeepingSize(alarms->GetSafeHwnd(), 300, 300);
  // The move is a change of the setup: it is offered for saving first, and dropped.
  m_driver.AnswerBox("Castview", "Save changes to program setup file?", IDNO);
  GetProgramSetupManager()->OpenRecentPSA(path);
  TestDriver::PumpPending();
  RECT read{};
  ::GetWindowRect(alarms->GetSafeHwnd(), &read);
  EXPECT_EQ(read.left, placed.left);
  EXPECT_EQ(read.top, placed.top);
}

class RecentFiles : public ProgramFixture {};

TEST_F(RecentFiles, ThePopupIsBuiltOnlyFromTheFilesListedAtStartUp) {
  MakeFrame();
  EXPECT_EQ(TestDriver::Render(Frame()->GetSafeHwnd()).find("Recent Setup Files"), std::string::npos);
  GetLocalMenu()->AddRecentFile("/data/one.psa");
  EXPECT_EQ(GetLocalMenu()->GetRecentFile(0), "/data/one.psa");
  EXPECT_EQ(TestDriver::Render(Frame()->GetSafeHwnd()).find("Recent Setup Files"), std::string::npos);
  Frame()->Cleanup();
  Frame()->DestroyWindow();
  m_app.m_pMainWnd = nullptr;
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  // The next run lists what this one added.
  ASSERT_TRUE(m_app.CreateProgramSetupManager());
  MakeFrame();
  const std::string menus = TestDriver::Render(Frame()->GetSafeHwnd());
  EXPECT_NE(menus.find("Recent Setup Files"), std::string::npos) << menus;
  EXPECT_NE(menus.find("/data/one.psa"), std::string::npos);
}

}  // namespace
}  // namespace CV2004
