// The terminal shell with panes of the test's own: the start-up chain, the
// layout, the routing of commands and the commands every terminal carries.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/help/HtmlHelp.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "platform/utility/Help.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/Application.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "terminals/portalkv2/shell/ShellResources.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace PT95;
using tw::mfc::TestDriver;

// What happened, in order, across the panes and the frame.
std::vector<std::string>& Events() {
  // One list serves the controller and the view, so the order between them can be checked. It
  // outlives a test: SetUp empties it, and tests that look only at later events clear it again
  // after Start. There is no lock, since the worker threads in these tests add nothing to it.
  static std::vector<std::string> events;
  return events;
}

// Stands in for a terminal window: a real CWnd, so the frame can create it and route commands to
// it, which records each call instead of touching a port. Connect and Disconnect are not part of
// IShellController and arrive through the message map.
class CTestController : public CWnd, public IShellController {
 public:
  CWnd& GetControllerWindow() override { return *this; }
  // The class derives from plain CWnd, so it has no CAlgorithm to offer and gives the null that
  // the interface allows.
  TWTerminal::CAlgorithm* GetTerminalAlgorithm() override { return nullptr; }
  void OnCapture() override { Events().push_back("capture"); }
  void OnAbort() override { Events().push_back("abort"); }
  int SetDateTime(int utc) override {
    Events().push_back(utc ? "set UTC time" : "set local time");
    return 1;
  }
  void Cleanup() override { Events().push_back("controller clean-up"); }

  // Changed by the two command handlers and read by the two update handlers, so the menu state
  // follows the commands.
  bool connected = false;

 protected:
  // Only records the message and then passes it on; without the call to the base class the message
  // map below would not be reached.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CONTROLLER_FINAL_CONSTRUCT) Events().push_back("controller final construction");
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void OnSetFocus(CWnd*) override { Events().push_back("controller focus"); }
  void OnConnect() {
    Events().push_back("connect");
    connected = true;
  }
  void OnDisconnect() {
    Events().push_back("disconnect");
    connected = false;
  }
  // Exactly one of Connect and Disconnect is enabled at a time. The frame's "Disconnect and
  // reconnect" item depends on the answer for Disconnect.
  void OnUpdateConnect(CCmdUI* ui) { ui->Enable(!connected); }
  void OnUpdateDisconnect(CCmdUI* ui) { ui->Enable(connected); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestController, CWnd)
  ON_COMMAND(ID_SERIAL_PORT_CONNECT, &CTestController::OnConnect)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_CONNECT, &CTestController::OnUpdateConnect)
  ON_COMMAND(ID_SERIAL_PORT_DISCONNECT, &CTestController::OnDisconnect)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_DISCONNECT, &CTestController::OnUpdateDisconnect)
END_MESSAGE_MAP()

class CTestView : public CWnd, public IShellCommandView {
 public:
  CWnd& GetViewWindow() override { return *this; }
  // The layout test expects a frame 304 wide for this view, 4 more than the view itself asks for.
  int GetViewWidth() const override { return 300; }
  // Keeps the pointer without owning it, so that a test can compare it with the frame's
  // controller.
  void SetController(IShellController* c) override {
    controller = c;
    Events().push_back("controller handed to the view");
  }
  void CleanupView() override { Events().push_back("view clean-up"); }

  IShellController* controller = nullptr;

 protected:
  // The number recorded with WM_LOAD_COMMAND_SET is its lParam, so an unload shows up as "command
  // set 0".
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == TWTerminal::WM_COMMAND_VIEW_FINAL_CONSTRUCT) Events().push_back("view final construction");
    if (message == WM_LOAD_COMMAND_SET) Events().push_back("command set " + std::to_string(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CTestShellApp : public CPortalkShellApp {
 public:
  // The name given to the base equals GetProgramName; the tests look for it in window titles,
  // message boxes, the About item and the log.
  CTestShellApp() : CPortalkShellApp("Portalk232") {}
  const char* GetProgramName() const override { return "Portalk232"; }
  const char* GetVersionText() const override { return "2.3.0"; }
  int GetAboutYear() const override { return 2013; }
  std::unique_ptr<IShellCommandView> CreateCommandView() override { return std::make_unique<CTestView>(); }
  std::unique_ptr<IShellController> CreateController() override {
    // A null controller stands for a pane that cannot be made, which lets a test follow the
    // failing branch of the start-up chain.
    if (!controllerPossible) return nullptr;
    return std::make_unique<CTestController>();
  }
  bool controllerPossible = true;
};

// Gives each test an empty event list, a settings file name, the registered resources and a
// running log, but no frame. Tests call Start for the finished program or CreateMainFrame alone
// when they examine the chain itself.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    // Whatever the driver reports as unexpected fails the test, so answers and dialog handlers are
    // set up before the command that needs them.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    TWTerminal::SetApplication(1);
    TWTerminal::SetIniFileName("PortalkV2.ini");
    RegisterShellResources("Portalk232");
    logPath = (tw::testing::SandboxDir() / "shell.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  }
  // Ends the log and destroys the windows a test left open, then clears the application's main
  // window pointer, which would otherwise point to a destroyed frame. The last loop throws away
  // queued messages without dispatching them, so none reaches the next test.
  void TearDown() override {
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // The frame made and the start-up chain run as start-up runs it.
  void Start() {
    ASSERT_TRUE(app.CreateMainFrame());
    // A fixed size set before the child frames exist, so the layout tests begin from known
    // dimensions.
    Frame()->MoveWindow(0, 0, 1000, 600);
    Frame()->PostMessage(WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
    // The posted message and those it causes run inside this call; when it returns, the child
    // frames exist.
    TestDriver::PumpPending();
  }
  CPortalk95MainFrm* Frame() { return GetMainFrame(); }
  // Null when the frame has no controller.
  CTestController* Controller() { return dynamic_cast<CTestController*>(Frame()->GetController()); }
  HWND FrameWindow() { return Frame()->GetSafeHwnd(); }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  static std::string Key(int index) {
    char text[MAX_PATH] = {};
    // The default text tells a missing key from one stored empty.
    TWTerminal::GetStringFromIniFile(index, "<missing>", text, sizeof text);
    return text;
  }

  TestDriver driver;
  CTestShellApp app;
  std::string logPath;
};

TEST_F(Shell, TheStartUpChainBuildsBothFramesThenTheViewThenTheControllerAndShowsTheProgram) {
  ASSERT_TRUE(app.CreateMainFrame());
  EXPECT_FALSE(Frame()->IsWindowVisible()) << "hidden until the controller stands";
  EXPECT_EQ(Frame()->GetController(), nullptr);
  Frame()->PostMessage(WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  TestDriver::PumpPending();
  ASSERT_NE(Frame()->GetSendCommandsFrame(), nullptr);
  ASSERT_NE(Frame()->GetSerialPortFrame(), nullptr);
  CString title;
  Frame()->GetSendCommandsFrame()->GetWindowText(title);
  EXPECT_EQ(title, "Send Commands");
  Frame()->GetSerialPortFrame()->GetWindowText(title);
  EXPECT_EQ(title, "Serial Port - Not Connected");
  Frame()->GetWindowText(title);
  EXPECT_EQ(title, "Portalk232");
  EXPECT_TRUE(Frame()->IsWindowVisible());
  // The view gets its controller before its own final construction, so it may use the pointer
  // there. The controller's final construction follows, and the focus comes last.
  EXPECT_EQ(Events(), (std::vector<std::string>{"controller handed to the view", "view final construction",
                                                "controller final construction", "controller focus"}));
  auto* view = dynamic_cast<CTestView*>(Frame()->GetCommandView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->controller, Frame()->GetController());
  EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
}

TEST_F(Shell, AFrameThatCannotBeMadeLeavesTheProgramWithoutFrames) {
  app.controllerPossible = false;
  ASSERT_TRUE(app.CreateMainFrame());
  // Sent and not posted, because the result is checked: 0 stands for the failed construction.
  EXPECT_EQ(Frame()->SendMessage(WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0), 0);
  // The view could have been made, yet nothing of the pair remains: the frames exist together or
  // not at all.
  EXPECT_EQ(Frame()->GetSendCommandsFrame(), nullptr);
  EXPECT_EQ(Frame()->GetSerialPortFrame(), nullptr);
  EXPECT_EQ(Frame()->GetController(), nullptr);
  EXPECT_EQ(Frame()->GetCommandView(), nullptr);
  // Commands that need a frame are off or do nothing.
  Frame()->ShowWindow(SW_SHOW);
  CMenu* bar = Frame()->GetMenu();
  Frame()->UpdateMenuItems(bar);
  EXPECT_TRUE(bar->GetMenuState(ID_CAPTURE, MF_BYCOMMAND) & MF_GRAYED);
  // The item can still be chosen without a view; the empty event list below shows that the command
  // then does nothing.
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "File|Unload command file"));
  TestDriver::PumpPending();
  EXPECT_TRUE(Events().empty());
}

TEST_F(Shell, TheFramesStandSideBySideAndTheStatusPanesAtTheQuarters) {
  Start();
  CRect client;
  Frame()->GetClientRect(&client);
  const CRect left = Frame()->GetSendCommandsFrame()->GetLayoutRect();
  const CRect right = Frame()->GetSerialPortFrame()->GetLayoutRect();
  const int row = Frame()->StatusRowHeight();
  EXPECT_GE(row, 18);
  // The left frame takes the view's 300 plus 4, the right one takes the remaining width, and both
  // end above the status row.
  EXPECT_EQ(left, CRect(0, 0, 304, client.bottom - row));
  EXPECT_EQ(right, CRect(304, 0, client.right, client.bottom - row));
  // The division drops the remainder: a client width of 990 gives 247, with edges at 247, 494, 741
  // and 988, and leaves 2 pixels beyond the last edge.
  const int quarter = client.Width() / 4;
  std::vector<int> edges(4);
  ASSERT_EQ(Frame()->GetStatusBar()->GetStatusBarCtrl().GetParts(4, edges.data()), 4);
  EXPECT_EQ(edges, (std::vector<int>{quarter, 2 * quarter, 3 * quarter, 4 * quarter}));
  // Over the second pane, 18 high at the bottom of the bar.
  CRect progress;
  Frame()->GetProgressBar()->GetWindowRect(&progress);
  Frame()->ScreenToClient(&progress);
  // The right side works out to twice the quarter: with a quarter of 247 the bar runs from 249 to
  // 494.
  EXPECT_EQ(progress, CRect(quarter + 2, client.Height() - 18, quarter + 2 + quarter - 2, client.Height()));
  EXPECT_EQ(Frame()->GetProgressBar()->GetParent(), Frame()->GetStatusBar());

  // A drag of a child frame leaves it where the layout put it.
  CRect proposed(10, 10, 200, 200);
  // WM_MOVING passes the proposed rectangle in screen coordinates and lets the receiver change it.
  // The frame is expected to replace it with its layout position, which is why that is converted
  // to screen coordinates before the comparison.
  Frame()->GetSerialPortFrame()->SendMessage(WM_MOVING, 1 /* left edge */, reinterpret_cast<LPARAM>(&proposed));
  CRect expected = right;
  Frame()->ClientToScreen(&expected);
  EXPECT_EQ(proposed, expected);

  // A wider window gives the terminal frame the width and keeps the view's.
  Frame()->MoveWindow(0, 0, 1400, 700);
  EXPECT_EQ(Frame()->GetSendCommandsFrame()->GetLayoutRect().Width(), 304);
  Frame()->GetClientRect(&client);
  EXPECT_EQ(Frame()->GetSerialPortFrame()->GetLayoutRect().right, client.right);
}

TEST_F(Shell, StatusPanesZeroToThreeTakeTextFromAnyThreadAndOtherPanesNothing) {
  Start();
  Frame()->SetStatusPaneText(3, "Capturing to x.cap.");
  // Panes outside 0 to 3 are ignored: neither this call nor the one with -1 may disturb the text
  // of pane 3.
  Frame()->SetStatusPaneText(4, "lost");
  Frame()->SetStatusPaneText(-1, "lost");
  EXPECT_EQ(Frame()->GetStatusPaneText(3), "Capturing to x.cap.");
  std::atomic<bool> done{false};
  std::thread worker([&] {
    Frame()->SetStatusPaneText(0, "Connecting COM1, baud rate 9600");
    done = true;
  });
  // This thread owns the windows, so it keeps handling messages while the worker sets the text.
  // Joining at once could leave the worker waiting for a thread that no longer pumps.
  while (!done) {
    TestDriver::PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  EXPECT_EQ(Frame()->GetStatusPaneText(0), "Connecting COM1, baud rate 9600");
  for (int pane = 1; pane < 3; ++pane) EXPECT_EQ(Frame()->GetStatusPaneText(pane), "") << pane;
  // In these calls the second argument decides whether a name follows the program's: 0, 1, 1 gives
  // "TWL72plus", 1, 1, 0 gives "TWL95", and 0, 0, 0 leaves the program's name alone.
  Frame()->SetMainTitle(0, 1, 1);
  CString title;
  Frame()->GetWindowText(title);
  EXPECT_EQ(title, "Portalk232 - TWL72plus");
  Frame()->SetMainTitle(1, 1, 0);
  Frame()->GetWindowText(title);
  EXPECT_EQ(title, "Portalk232 - TWL95");
  Frame()->SetMainTitle(0, 0, 0);
  Frame()->GetWindowText(title);
  EXPECT_EQ(title, "Portalk232");
}

// A converter that only shows a text, as each converter shows its progress.
class CStatusOnlyConverter : public TWTerminal::CConvert {
 public:
  // The overrides do no conversion work. The using declaration puts DisplayConvertMessage in the
  // public part, so that the test can call it directly.
  int ParseAndConvert() override { return 1; }
  uint32_t ThreadFunction() override { return 0; }
  int ProcessSample(const unsigned char*) override { return 1; }
  using CConvert::DisplayConvertMessage;
};

// The converters are given the frame's bars; a conversion on a worker thread
// hands its text to the frame's thread, and the bars go with the frame (a
// conversion after it shows nothing rather than writing into what was freed).
TEST_F(Shell, TheConvertersTextsReachTheFramesBarFromAnyThreadAndTheBarsGoWithTheFrame) {
  Start();
  // SetGUI is a static call: the bars are held for the converters as a class, so the converter
  // made afterwards needs no bars of its own.
  TWTerminal::CConvert::SetGUI(Frame()->GetProgressBar(), Frame()->GetStatusBar(), nullptr);
  CStatusOnlyConverter converter;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    converter.DisplayConvertMessage(2, "Converting cast.xml to cast.cnv");
    done = true;
  });
  while (!done) {
    TestDriver::PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  EXPECT_EQ(Frame()->GetStatusPaneText(2), "Converting cast.xml to cast.cnv");
  // Closing destroys the frame together with its bars, so the converters' shared pointer has to be
  // null before the last call, which must then return without drawing.
  Frame()->SendMessage(WM_CLOSE);
  ASSERT_EQ(GetMainFrame(), nullptr);
  app.m_pMainWnd = nullptr;
  EXPECT_EQ(TWTerminal::CConvert::GetStatusBarForMessages(), nullptr);
  converter.DisplayConvertMessage(2, "after the frame");
}

TEST_F(Shell, CommandsGoToTheControllerFirstAndTheSharedOnesToTheFrame) {
  Start();
  Events().clear();
  // Menu paths are written without the "&" marks, with "|" between the levels.
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Capture..."));
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Command|Abort"));
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "File|Unload command file"));
  TestDriver::PumpPending();
  EXPECT_EQ(Events(), (std::vector<std::string>{"capture", "abort", "command set 0"}));

  // Disconnect and reconnect whenever Disconnect may run: first the one, then the other.
  Events().clear();
  // Position 1 on the bar is Communications, counted from 0 in the order in which BuildMenu
  // appends.
  CMenu* communications = Frame()->GetMenu()->GetSubMenu(1);
  Frame()->UpdateMenuItems(communications);
  // The controller is not connected, so its update handler disables Disconnect, and the combined
  // item follows it.
  EXPECT_TRUE(communications->GetMenuState(ID_SERIAL_PORT_DISCONNECT_AND_RECONNECT, MF_BYCOMMAND) & MF_GRAYED)
      << "not connected";
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Communications|Connect"));
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Communications|Disconnect and reconnect"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"connect", "disconnect", "connect"}));
  EXPECT_TRUE(Controller()->connected);

  // The clock is set only once the user agreed.
  Events().clear();
  // Three answers for the three menu choices below. The refused first one leaves no event, so only
  // two are expected.
  driver.AnswerBox("Portalk232", "Send command to set date and time to local time?", IDNO);
  driver.AnswerBox("Portalk232", "Send command to set date and time to local time?", IDYES);
  driver.AnswerBox("Portalk232", "Send command to set date and time to UTC time?", IDYES);
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Command|Set local time"));
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Command|Set local time"));
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Command|Set UTC time"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"set local time", "set UTC time"}));
}

TEST_F(Shell, TheOptionsToggleTheirSettingsAndShowThemChecked) {
  Start();
  // The starting values are read and not assumed, so the test holds whichever way the options
  // stand.
  const int prompt = TWTerminal::GetOption_PromptLaunchUnitize();
  const int brief = TWTerminal::GetOption_BriefHeaderForOxbows();
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Options|Prompt to launch Data Conversion after Minnow upload"));
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Options|Brief header for Oxbows"));
  EXPECT_EQ(TWTerminal::GetOption_PromptLaunchUnitize(), prompt ? 0 : 1);
  EXPECT_EQ(TWTerminal::GetOption_BriefHeaderForOxbows(), brief ? 0 : 1);
  // Options is position 6 because Capture and Upload take 3 and 4. The items are updated first,
  // since the check marks are set by their update handlers.
  CMenu* options = Frame()->GetMenu()->GetSubMenu(6);
  Frame()->UpdateMenuItems(options);
  // An option that was 0 is 1 after the toggle, so the mark is expected exactly when the old value
  // was 0.
  EXPECT_EQ((options->GetMenuState(ID_OPTIONS_BRIEF_HEADER_FOR_OXBOWS, MF_BYCOMMAND) & MF_CHECKED) != 0, brief == 0);
  EXPECT_EQ((options->GetMenuState(ID_OPTIONS_PROMPT_LAUNCH_UNITIZE, MF_BYCOMMAND) & MF_CHECKED) != 0, prompt == 0);
}

// The level is stored as it is, 0 to 3: a level 3 from the settings file
// survives the dialog closed with OK.
TEST_F(Shell, TheDiagnosticsDialogStoresTheLevelAsItIsAndRestartsTheLog) {
  ASSERT_TRUE(TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3"));
  const std::string newLog = (tw::testing::SandboxDir() / "new.log").string();
  ASSERT_TRUE(TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, newLog.c_str()));
  // The keys are written before this read, so the dialog opens with level 3 and the new path
  // already in the settings.
  app.ReadDiagnosticsSettings();
  EXPECT_EQ(app.GetDiagnosticsSettings().level, 3);
  Start();
  // The handler is in place before the menu choice, because the dialog is modal and has to be
  // closed from within it.
  driver.OnDialog("Error log for Portalk232", [&](HWND d) {
    EXPECT_TRUE(TestDriver::IsVisible(d, TWBuildDlg::CDiagnosticsDlg::kHelp));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Tools|Diagnostics log..."));
  EXPECT_EQ(Key(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL), "3");
  EXPECT_EQ(Key(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG), "1");
  EXPECT_EQ(Key(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH), newLog);
  // The log goes on in the new file at the kept level.
  TWUtility::CDiagnostics::Log("a developer's line", 3);
  EXPECT_NE(tw::testing::ReadFile(newLog).find("a developer's line"), std::string::npos);

  driver.OnDialog("Error log for Portalk232", [&](HWND d) {
    EXPECT_TRUE(driver.Check(d, TWBuildDlg::CDiagnosticsDlg::kKeepLog, BST_UNCHECKED));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Tools|Diagnostics log..."));
  EXPECT_EQ(Key(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG), "0");
  // Clearing the check box stores "0" and also ends the log that is running, not just the one of
  // the next start.
  EXPECT_FALSE(TWUtility::CDiagnostics::IsInitialized());
}

TEST_F(Shell, HelpAboutAndTheConvertDialog) {
  Start();
  TWUtility::CHelp::InitializeHtmlHelpPath("Portalk232.chm");
  // Requests of earlier tests would upset the count of one expected below.
  tw::help::ClearRequests();
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Help|Help Topics..."));
  ASSERT_EQ(tw::help::Requests().size(), 1u);
  EXPECT_NE(tw::help::Requests()[0].file.find("Portalk232.chm"), std::string::npos);
  driver.OnDialog("About Portalk232", [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, TWBuildDlg::CAboutDlg::kName), "Portalk232");
    EXPECT_EQ(TestDriver::Text(d, TWBuildDlg::CAboutDlg::kVersion), "Version 2.3.0");
    EXPECT_EQ(TestDriver::Text(d, TWBuildDlg::CAboutDlg::kCopyright), "Copyright (C) 2013");
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Help|About Portalk232..."));

  // The open dialog starts in the folder of key 33; cancelled, nothing is converted.
  const std::string folder = (tw::testing::SandboxDir() / "uploads").string();
  ASSERT_TRUE(TWTerminal::WriteStringToIniFile(TWTerminal::KEY_CONVERT_PATH, folder.c_str()));
  driver.CancelFileDialog();
  EXPECT_TRUE(driver.ChooseMenu(FrameWindow(), "Tools|Convert .XML data file..."));
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  EXPECT_TRUE(driver.FileRequests()[0].open);
  EXPECT_EQ(driver.FileRequests()[0].filter, "XML files (*.xml)|*.xml||");
  // The key was stored without a separator at the end; the dialog is given the folder with one.
  EXPECT_EQ(driver.FileRequests()[0].initialFolder, folder + "/");
}

TEST_F(Shell, CloseCleansUpTheControllerThenTheViewThenLogsAndEndsTheLog) {
  Start();
  // Drops the start-up events, so the list holds only what closing causes.
  Events().clear();
  Frame()->SendMessage(WM_CLOSE);
  // The controller goes first, so its threads and port are stopped while the view still exists.
  EXPECT_EQ(Events(), (std::vector<std::string>{"controller clean-up", "view clean-up"}));
  EXPECT_EQ(GetMainFrame(), nullptr);
  // The frame is already destroyed, so the application's pointer to it is cleared at once and not
  // left until TearDown.
  app.m_pMainWnd = nullptr;
  // The line has to be in the file although the log has ended, so it was written before the log
  // was closed.
  EXPECT_NE(Log().find("Portalk232 is shutting down."), std::string::npos);
  EXPECT_FALSE(TWUtility::CDiagnostics::IsInitialized());
}

}  // namespace
