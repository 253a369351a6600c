// PortalkLaunch in the test's own process through the headless driver, with
// recording programs standing for the terminals in its folder: the switches
// each item passes, the watch over the started terminal, the TWL 97 items,
// the failures, and once the real Portalk232 of the build.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/help/HtmlHelp.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/utility/Help.h"
#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/Application.h"
#include "terminal/link/Launchers.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalklaunch/InstrumentTable.h"
#include "terminals/portalkv2/portalklaunch/MainFrame.h"
#include "terminals/portalkv2/portalklaunch/PortalkLaunchApp.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

namespace fs = std::filesystem;
using portalkLaunch::CMainFrame;
using portalkLaunch::ID_FIRST_INSTRUMENT;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// The number added is the item's row in the instrument table, counted from 0, so a row put in
// before one of these moves its constant.
constexpr UINT kTwl72plus = ID_FIRST_INSTRUMENT + 3;
constexpr UINT kTwl77 = ID_FIRST_INSTRUMENT + 4;
constexpr UINT kTwl83plusUsb = ID_FIRST_INSTRUMENT + 11;
constexpr UINT kTwl97 = ID_FIRST_INSTRUMENT + 13;

// Checks the table's helpers by themselves, with no window and no program started.
TEST(InstrumentTable, ProgramsAndSwitches) {
  EXPECT_EQ(portalkLaunch::ProgramFileOfApplication(1), "Portalk232");
  EXPECT_EQ(portalkLaunch::ProgramFileOfApplication(9), "PortalkUSB");
  EXPECT_EQ(portalkLaunch::ProgramFileOfApplication(7), "PortalkUSB-TWL97/PortalkUSB-TWL97");
  // An application number without a program gives an empty name, not a failure.
  EXPECT_EQ(portalkLaunch::ProgramFileOfApplication(10), "");
  using Args = std::vector<std::string>;
  // "PortalkV2" is the default title, so no /inifile= is passed on; an empty device type likewise
  // leaves /DeviceType= out.
  EXPECT_EQ(portalkLaunch::TerminalArguments("/p/Portalk232", "TWL72plus", "PortalkV2", true),
            (Args{"/p/Portalk232", "/DeviceType=TWL72plus", "/ConnectAtStartup=1"}));
  EXPECT_EQ(portalkLaunch::TerminalArguments("/p/Portalk485", "", "Field", false),
            (Args{"/p/Portalk485", "/inifile=Field", "/ConnectAtStartup=0"}));
  EXPECT_EQ(portalkLaunch::TerminalArguments("/p/P", "", "portalkv2", true),  // the title compared with its case
            (Args{"/p/P", "/inifile=portalkv2", "/ConnectAtStartup=1"}));
  // The 16 rows take the commands 32779 to 32794. The numbers on either side give -1, and 32778 is
  // the "E&xit" item.
  EXPECT_EQ(portalkLaunch::InstrumentRowOfCommand(32779), 0);
  EXPECT_EQ(portalkLaunch::InstrumentRowOfCommand(32794), 15);
  EXPECT_EQ(portalkLaunch::InstrumentRowOfCommand(32795), -1);
  EXPECT_EQ(portalkLaunch::InstrumentRowOfCommand(32778), -1);
}

// Gives each test a program folder of recorders, a log path and an app that has not started yet. A
// test calls StartLauncher itself, and TearDown undoes the state the launcher shares with the
// whole process.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A box or dialog that the test has not announced fails it.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    folder = (SandboxDir() / "programs").string() + "/";
    fs::create_directories(folder);
    for (const char* program : {"Portalk232", "Portalk485", "PortalkIM", "PortalkUSB"}) Recorder(folder, program);
    // Row 0 is the launcher's own, so the settings a test writes before InitInstance go to the
    // launcher's section.
    TWTerminal::SetApplication(0);
    logPath = (SandboxDir() / "PortalkV2.log").string();
  }
  void TearDown() override {
    // The stop files come first, so that recorders still running end even when the test broke off
    // early.
    for (const std::string& stop : stops) WriteFile(stop + ".stop", "");
    if (CMainFrame* frame = Frame()) frame->SendMessage(WM_CLOSE);
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
    // The windows have just been destroyed, so the app must not keep a pointer to its frame.
    app.m_pMainWnd = nullptr;
    // Messages still queued for this thread are thrown away, or the next test in this process
    // would receive them.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    TWTerminal::SetLauncherProgramFolder("");
    // InitInstance made the app's own command line the global one. The app is a member of this
    // fixture, so the pointer would outlive it.
    TWTerminal::CTerminalCommandLineInfo::SetGlobalInstance(nullptr);
  }

  // A recording program under `name` in `where`.
  std::string Recorder(const std::string& where, const std::string& name) {
    // The recorder names its files after the path it was started by, so a link per program gives
    // each its own ".args", ".pid" and ".stop".
    const std::string path = where + name;
    fs::create_symlink(tw::testing::TestHelperPath("launch_recorder"), path);
    stops.push_back(path);
    return path;
  }
  // The lines of arguments the recording program `name` was started with.
  std::string Arguments(const std::string& name) {
    // Empty means that the program has not recorded a start yet. The recorder appends, so two
    // starts give two lines.
    const fs::path path = folder + name + ".args";
    return fs::exists(path) ? ReadFile(path) : std::string();
  }
  void Stop(const std::string& name) { WriteFile(folder + name + ".stop", ""); }

  // Start-up as the program runs it; the instrument menu it opens at once is
  // closed without a choice.
  void StartLauncher(std::vector<std::string> arguments = {}, const std::string& programFolder = "") {
    // InitInstance reads the log's path and level from the settings file, so both must be stored
    // before it runs.
    TWTerminal::SetIniFileName("PortalkV2.ini");
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, logPath.c_str());
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
    // A valid title makes the launcher read another file, which needs the same two settings.
    // "/inifile=" has nine characters, so "/inifile=Field" leaves "Field" and the file is
    // "Field.ini". A title with a dot is passed over, because the launcher then falls back to
    // PortalkV2.ini.
    for (const std::string& argument : arguments)
      if (argument.rfind("/inifile=", 0) == 0 && argument.find('.') == std::string::npos) {
        TWTerminal::SetIniFileName((argument.substr(9) + ".ini").c_str());
        TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, logPath.c_str());
        TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "3");
      }
    // The answer has to wait before InitInstance runs, since the start-up menu opens as soon as
    // messages are pumped.
    driver.AnswerPopupMenu(0);
    // Counted beforehand because a test may start the launcher twice, and the driver still holds
    // the menu of the first start.
    const std::size_t menus = driver.PopupMenus().size();
    app.m_arguments = std::move(arguments);
    ASSERT_TRUE(app.InitInstance());
    // InitInstance looks for the program folder itself, so the test's folder is set after it.
    app.SetProgramFolder(programFolder.empty() ? folder : programFolder);
    TWTerminal::SetLauncherProgramFolder(programFolder.empty() ? folder : programFolder);
    ASSERT_TRUE(PumpUntil([&] { return driver.PopupMenus().size() == menus + 1; }));
  }
  // Runs the launcher's messages on the test's thread until done() holds, and gives false once the
  // time is up. The watch over a terminal shows its result through the window, so a plain sleep
  // would not let it get there.
  static bool PumpUntil(const std::function<bool()>& done, int seconds = 20) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      TestDriver::PumpPending();
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more round handles what was queued while the condition came true.
    TestDriver::PumpPending();
    return true;
  }
  // Null before start-up and after a test has cleared m_pMainWnd.
  CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(app.m_pMainWnd); }
  std::string Title() {
    CString title;
    Frame()->GetWindowText(title);
    return title.str();
  }
  // False also when no handler answers for the command.
  bool Enabled(UINT command) {
    CCmdUI ui;
    ui.m_nID = command;
    return Frame()->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &ui, nullptr) && ui.m_bEnabled;
  }
  int Checked(UINT command) {
    CCmdUI ui;
    ui.m_nID = command;
    Frame()->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.m_nCheck;
  }
  // Every instrument item and "Diagnostics log..." enabled (or all greyed).
  bool ItemsEnabled(bool enabled) {
    // One item in the other state is enough for false, so ItemsEnabled(false) means all greyed,
    // not merely some.
    for (UINT command = ID_FIRST_INSTRUMENT; command < ID_FIRST_INSTRUMENT + 16; ++command)
      if (Enabled(command) != enabled) return false;
    return Enabled(portalkLaunch::ID_TOOLS_DIAGNOSTICS) == enabled;
  }
  // A failed ASSERT_TRUE leaves this method only; the test that called it goes on.
  void Choose(UINT command) { ASSERT_TRUE(driver.ChooseCommand(Frame()->m_hWnd, command)); }
  std::string Log() { return fs::exists(logPath) ? ReadFile(logPath) : std::string(); }

  // Declared before the app, so the driver is constructed first and destroyed last.
  TestDriver driver;
  portalkLaunch::CPortalkLaunchApp app;
  std::string folder;
  std::string logPath;
  std::vector<std::string> stops;
};

TEST_F(LauncherTest, TheMenuIsTheInstrumentTableAndStartUpOpensItAtTheClientsCorner) {
  StartLauncher();
  EXPECT_EQ(Title(), "PortalkV2");
  CMenu* instruments = &Frame()->GetPortalkMenu().GetInstruments();
  std::vector<std::string> items;
  for (UINT i = 0; i < instruments->GetMenuItemCount(); ++i) {
    // A separator has the identifier 0 and is listed as "-".
    const UINT id = instruments->GetMenuItemID(i);
    CString text;
    instruments->GetMenuString(i, text, MF_BYPOSITION);
    items.push_back(id == 0 ? "-" : std::to_string(id) + " " + text.str());
  }
  const std::vector<std::string> expected = {
      "32779 &A. TWL 66plus V2 RS232", "32780 &B. TWL 66plus V2 IM", "-", "32781 &C. TWL 69plus V2", "-",
      "32782 &D. TWL 72plus", "-", "32783 &E. TWL 77 interface", "32784 &F. TWL 79 interface", "-",
      "32785 &G. TWL 81 RS232", "32786 &H. TWL 81 IM", "32787 &I. TWL 81 RS485", "32788 &J. TWL 81 SDI-12", "-",
      "32789 &K. TWL 83plus RS232", "32790 &L. TWL 83plus USB", "-", "32791 &M. TWL 95 Tsunameter", "-",
      "32792 &N. TWL 97 Temperature Logger", "-", "32793 &L. TWL 98 Dissolved Oxygen Sensor", "-",
      "32794 &O. TWL Glider Payload CTD", "-", "32778 E&xit"};
  EXPECT_EQ(items, expected);
  // The first popup recorded is the one opened at start-up.
  EXPECT_NE(driver.PopupMenus().front().find("&A. TWL 66plus V2 RS232"), std::string::npos);
  EXPECT_NE(Log().find("PortalkV2 is starting up."), std::string::npos);
  EXPECT_TRUE(ItemsEnabled(true));
}

TEST_F(LauncherTest, HelpAboutAndTheDiagnosticsLogInTheLaunchersSection) {
  StartLauncher();
  // Drops earlier requests, so the count of 1 below is this menu item's alone.
  tw::help::ClearRequests();
  EXPECT_TRUE(driver.ChooseMenu(Frame()->m_hWnd, "Help|Contents"));
  ASSERT_EQ(tw::help::Requests().size(), 1u);
  EXPECT_NE(tw::help::Requests()[0].file.find("PortalkV2.chm"), std::string::npos);
  // Both command numbers must open the same box.
  for (UINT about : {portalkLaunch::ID_HELP_ABOUT, UINT{57664}}) {
    // Registered before the command is sent, because the dialog runs modally inside SendMessage.
    driver.OnDialog("About Portalk V2", [&](HWND d) {
      EXPECT_EQ(TestDriver::Text(d, TWBuildDlg::CAboutDlg::kVersion), "Version 2.3.0");
      EXPECT_EQ(TestDriver::Text(d, TWBuildDlg::CAboutDlg::kCopyright), "Copyright (C) 2013");
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    Frame()->SendMessage(WM_COMMAND, about, 0);
  }
  // Stored in the launcher's own section of its settings file.
  driver.OnDialog("Error log for PortalkV2", [&](HWND d) {
    EXPECT_TRUE(driver.Check(d, TWBuildDlg::CDiagnosticsDlg::kKeepLog, BST_UNCHECKED));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_TRUE(driver.ChooseMenu(Frame()->m_hWnd, "Tools|Diagnostics log..."));
  char stored[MAX_PATH] = {};
  // The default "?" tells a missing entry from a stored "0".
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, "?", stored, sizeof stored);
  EXPECT_STREQ(stored, "0");
  EXPECT_STREQ(TWTerminal::GetApplicationData(0)->m_szIniSection, "Portalk Launch");
}

TEST_F(LauncherTest, AnItemStartsItsTerminalWithItsSwitchesAndIsWatchedUntilItEnds) {
  StartLauncher();
  Choose(kTwl72plus);
  // The title may change before the new process has written its record, so the file itself is
  // waited for.
  ASSERT_TRUE(PumpUntil([&] { return !Arguments("Portalk232").empty(); }));
  // The recorder puts a blank before each argument. No /inifile= appears, since the title is the
  // default one.
  EXPECT_EQ(Arguments("Portalk232"), " /DeviceType=TWL72plus /ConnectAtStartup=1\n");
  EXPECT_TRUE(Frame()->IsTerminalProgramRunning());
  EXPECT_EQ(Title(), "PortalkV2 - Portalk232 Running...");
  EXPECT_EQ(Frame()->GetView().RunningText(), "Portalk232 Running...");
  EXPECT_TRUE(ItemsEnabled(false));
  // The option stays open while a terminal runs; it affects the next start.
  EXPECT_TRUE(Enabled(portalkLaunch::ID_OPTIONS_CONNECT_AT_STARTUP));
  Stop("Portalk232");
  // The title goes back once the watch has noticed that the process ended.
  ASSERT_TRUE(PumpUntil([&] { return Title() == "PortalkV2"; }));
  EXPECT_TRUE(ItemsEnabled(true));
  EXPECT_EQ(Frame()->GetView().RunningText(), "");

  // Connect at startup off: the next terminal is told so.
  EXPECT_EQ(Checked(portalkLaunch::ID_OPTIONS_CONNECT_AT_STARTUP), 1);
  Choose(portalkLaunch::ID_OPTIONS_CONNECT_AT_STARTUP);
  EXPECT_EQ(Checked(portalkLaunch::ID_OPTIONS_CONNECT_AT_STARTUP), 0);
  char stored[8] = {};
  // The choice must reach the settings file, not just the check mark.
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_CONNECT_AT_STARTUP, "?", stored, sizeof stored);
  EXPECT_STREQ(stored, "0");
  Choose(kTwl83plusUsb);
  ASSERT_TRUE(PumpUntil([&] { return !Arguments("PortalkUSB").empty(); }));
  EXPECT_EQ(Arguments("PortalkUSB"), " /DeviceType=TWL83plus /ConnectAtStartup=0\n");
  EXPECT_EQ(Title(), "PortalkV2 - PortalkUSB Running...");
  // Closing the launcher ends the watch, not the terminal.
  Frame()->SendMessage(WM_CLOSE);
  EXPECT_NE(Log().find("PortalkV2 is shutting down."), std::string::npos);
  // Time for anything late to happen: a second start would have added another line to the record.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Arguments("PortalkUSB"), " /DeviceType=TWL83plus /ConnectAtStartup=0\n");
}

// Both cases start the same program. Only the valid title may reach it; the one with a dot is
// logged and replaced by the default.
TEST_F(LauncherTest, TheSettingsTitleIsPassedOnOnlyWhenValid) {
  const struct {
    const char* argument;
    const char* passed;
    bool invalid;
  } cases[] = {
      {"/inifile=Field", " /inifile=Field /ConnectAtStartup=1\n", false},
      {"/inifile=Fi.eld", " /ConnectAtStartup=1\n", true},
  };
  // The valid case stands first. Both passes log to the same path, so the message of the invalid
  // one could otherwise still be found in the valid one's log.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    // The recorder appends, so the line of the previous pass has to go. On the first pass there is
    // nothing to remove, which is no error.
    fs::remove(folder + "Portalk485.args");
    StartLauncher({c.argument});
    ASSERT_TRUE(driver.ChooseCommand(Frame()->m_hWnd, ID_FIRST_INSTRUMENT + 8));  // "&I. TWL 81 RS485"
    ASSERT_TRUE(PumpUntil([&] { return !Arguments("Portalk485").empty(); }));
    EXPECT_EQ(Arguments("Portalk485"), c.passed);
    EXPECT_EQ(Log().find("Invalid title for .ini file specified on the command line - Fi.eld.  Defaulting to "
                         "PortalkV2.ini.") != std::string::npos,
              c.invalid);
    Stop("Portalk485");
    ASSERT_TRUE(PumpUntil([&] { return Title() == "PortalkV2"; }));
    // A stop file left here would end the next recorder as soon as it had started.
    fs::remove(folder + "Portalk485.stop");
    // The part of TearDown that lets the same app start again in the next pass.
    Frame()->SendMessage(WM_CLOSE);
    TWUtility::CDiagnostics::Cleanup();
    tw::mfc::DestroyThreadWindows();
    app.m_pMainWnd = nullptr;
  }
}

TEST_F(LauncherTest, AProgramMissingOrGoneAtOnceIsToldAndNothingIsWatched) {
  StartLauncher();
  // SetUp puts no program called plain "Portalk" into the folder, so the TWL 77 item finds nothing
  // to start.
  driver.AnswerBox("Portalk V2", "Application not found:\n\n" + folder + "Portalk", IDOK);
  Choose(kTwl77);
  // Boxes() grows over the whole test: 1 here, 3 at the end.
  EXPECT_EQ(driver.Boxes().size(), 1u);
  EXPECT_FALSE(Frame()->IsTerminalProgramRunning());
  // Without the logger software the TWL 97 item tells the way that works here.
  driver.AnswerBox("PortalkV2",
                   "Application not found:\n\n" + folder +
                       "PortalkUSB-TWL97/LaunchPortalkUSB.jar\n\nThe TWL 97 logger software is not installed here. "
                       "PortalkUSB manages a TWL 97: start PortalkLaunch /TWL97C++ (this item then starts "
                       "PortalkUSB), or start PortalkUSB /DeviceType=TWL97.",
                   IDOK);
  Choose(kTwl97);
  EXPECT_FALSE(Frame()->IsTerminalProgramRunning());

  // A program that has ended when the launcher looks 100 ms later: the
  // clock moves on by those 100 ms only once the program has gone.
  WriteFile(folder + "PortalkIM.quick", "");
  // The ".quick" file makes the recorder end right after it has written its record.
  driver.AnswerBox("Portalk V2", "We launched \"" + folder + "PortalkIM\" /ConnectAtStartup=1 but it went away!!!", IDOK);
  {
    // Takes the place of real time for the launcher's pause, so the pause ends when the thread
    // below advances it.
    tw::os::ManualClock clock;
    std::atomic<bool> looked{false};
    // Needs a thread of its own, since the test's thread is held inside Choose during the pause.
    std::thread mover([&] {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      auto gone = [&] {
        const fs::path pid = folder + "PortalkIM.pid";
        // The newline is written last. Without it the number may still be incomplete, and another
        // process would be asked after.
        if (!fs::exists(pid) || ReadFile(pid).find('\n') == std::string::npos) return false;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH is the answer
        // that counts; a process that has ended but was not yet waited for still exists.
        return ::kill(static_cast<pid_t>(std::stoi(ReadFile(pid))), 0) != 0 && errno == ESRCH;
      };
      while (!gone() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Whenever the launcher's pause began, the next step ends it.
      while (!looked) {
        clock.Advance(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    Choose(ID_FIRST_INSTRUMENT + 1);  // "&B. TWL 66plus V2 IM"
    // Tells the thread to stop, and join must follow before the clock and the flag it uses go out
    // of scope.
    looked = true;
    mover.join();
  }
  EXPECT_EQ(driver.Boxes().size(), 3u);
  EXPECT_EQ(Title(), "PortalkV2");
  EXPECT_TRUE(ItemsEnabled(true));
}

TEST_F(LauncherTest, TheTwl97ItemStartsTheLoggerSoftwareOnceOrWithTheSwitchPortalkUSB) {
  // The logger software's jar, and a Java run-time that records.
  fs::create_directories(folder + "PortalkUSB-TWL97");
  WriteFile(folder + "PortalkUSB-TWL97/LaunchPortalkUSB.jar", "");
  // This folder goes to the front of PATH, so that the recorder is found as "javaw" before an
  // installed Java.
  const std::string java = (SandboxDir() / "java").string() + "/";
  fs::create_directories(java);
  Recorder(java, "javaw");
  // It runs in the logger's folder, where it records as "javaw".
  const std::string logger = folder + "PortalkUSB-TWL97/javaw";
  // Recorder() noted the link in the Java folder, but the program looks for its stop file here.
  stops.push_back(logger);
  // Kept so that PATH can be put back before the second start.
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  ASSERT_EQ(setenv("PATH", (java + ":" + path).c_str(), 1), 0);
  StartLauncher({"/Xmx512m"});
  Choose(kTwl97);
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(logger + ".args"); }));
  // Compares the beginning alone; what follows -Xmx512m is left open.
  EXPECT_EQ(ReadFile(logger + ".args").rfind(" -jar " + folder + "PortalkUSB-TWL97/LaunchPortalkUSB.jar -Xmx512m", 0), 0u);
  EXPECT_FALSE(Frame()->IsTerminalProgramRunning());  // not watched
  driver.AnswerBox("PortalkV2", "The software for the TWL97 Temperature Logger is already running.", IDOK);
  // The first one still runs, as its stop file is not written yet, so the second choice must end
  // in a box.
  Choose(kTwl97);
  EXPECT_EQ(driver.Boxes().size(), 1u);
  WriteFile(logger + ".stop", "");
  setenv("PATH", path.c_str(), 1);
  Frame()->SendMessage(WM_CLOSE);
  tw::mfc::DestroyThreadWindows();
  app.m_pMainWnd = nullptr;

  // Written in lower case on purpose: the switch counts whatever its case.
  StartLauncher({"/twl97c++"});
  Choose(kTwl97);
  ASSERT_TRUE(PumpUntil([&] { return !Arguments("PortalkUSB").empty(); }));
  // No /DeviceType= is passed when this item starts PortalkUSB.
  EXPECT_EQ(Arguments("PortalkUSB"), " /ConnectAtStartup=1\n");
  EXPECT_EQ(Title(), "PortalkV2 - PortalkUSB Running...");
  Stop("PortalkUSB");
  ASSERT_TRUE(PumpUntil([&] { return Title() == "PortalkV2"; }));
}

TEST_F(LauncherTest, TheRealPortalk232OfTheBuildIsStartedAndWatched) {
  // The terminal needs a screen: the screen renderer on Qt's own that shows nothing.
  ASSERT_EQ(setenv("QT_QPA_PLATFORM", "offscreen", 1), 0);
  ASSERT_EQ(setenv("TW_DISPLAY", "screen", 1), 0);
  StartLauncher({}, TW_BIN_DIR);
  Choose(kTwl72plus);
  // Checked without waiting: the watch has begun by the time Choose returns.
  ASSERT_EQ(Title(), "PortalkV2 - Portalk232 Running...");
  const DWORD pid = Frame()->GetLaunchedProcessId();
  ASSERT_NE(pid, 0u);
  // Linux ends each argument in this file with a zero byte, the last one included, hence the
  // std::string(1, '\0') parts.
  const std::string commandLine = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  EXPECT_EQ(commandLine, std::string(TW_BIN_DIR) + "/Portalk232" + std::string(1, '\0') + "/DeviceType=TWL72plus" +
                             std::string(1, '\0') + "/ConnectAtStartup=1" + std::string(1, '\0'));
  // The real terminal knows no stop file, so a signal ends it.
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
  ASSERT_TRUE(PumpUntil([&] { return Title() == "PortalkV2"; }));
  // Later tests in this process, and the programs they start, would inherit it.
  unsetenv("TW_DISPLAY");
}

}  // namespace
