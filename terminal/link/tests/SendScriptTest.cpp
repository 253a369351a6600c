// Send scripts run against a simulated instrument on a pseudo-terminal: the
// instructions and their waits, the capture and its count line, the viewer's
// argument list, and the ways a run ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Clock.h"
#include "platform/serial/PortInfo.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/Application.h"
#include "terminal/link/PortalkEdit.h"
#include "terminal/link/SendScript.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "terminal/link/tests/PipelineHarness.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using pipeline_test::PumpUntil;

// Port numbers count from zero here. The simulated instrument's line and the link's RS232init both
// take this one, so the two ends meet on the same port.
constexpr int kPort = 9;  // COM10

// Hands every received character to the running script, as the controllers do.
class ScriptController : public CAlgorithm {
 public:
  // Characters that arrive before SetUp stores the pointer are dropped, since the pointer starts
  // null. It is atomic because the link may deliver characters on a thread other than the one that
  // stored it.
  void OnRxChar(char c) override {
    if (CSendScript* running = script.load()) running->OnRxChar(c);
  }
  void SendCommand(CString) override {}
  void EndTaskSendCommand(int) override {}
  void EndTaskSendCommandEx(int) override {}
  void ClearFlags(int) override {}
  // Keeps the code handed over at the end of a run, so that a test can wait for it. The starting
  // value -1 differs from the codes 1 and 3 that the tests wait for, so a call that has not yet
  // come cannot pass for a result.
  void ResetFlags(int result) override { resetResult = result; }
  std::atomic<CSendScript*> script{nullptr};
  std::atomic<int> resetResult{-1};
};

// The terminal window's echo of every sent character.
class EchoWindow : public CWnd {
 public:
  // The character is in wParam, and the message is answered here without reaching the base class.
  // The string has no lock: it relies on the window procedure running on the thread that created
  // the window, which is also the thread that reads it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PORTALK_EDIT_SHOW_CHAR) {
      echoed += static_cast<char>(wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::string echoed;
};

class SendScriptRun : public ::testing::Test {
 protected:
  // Builds the parts in the order they depend on each other: log and settings, windows, then the
  // script that is given those windows. The instrument is not started here. SetUp only fills in
  // its options, so a test can still change them before it calls Connect.
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "script.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    SetApplication(1);
    SetIniFileName("PortalkV2.ini");
    ASSERT_EQ(InitializeTempFolder(), 1);  // this test's own
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Frame", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(statusBar.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    statusBar.SetIndicators(panes, 4);
    ASSERT_TRUE(progress.CreatePortalk92ProgressBar(&frame));
    ASSERT_TRUE(echo.CreateEx(0, nullptr, "Terminal", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(controller.CreateEx(0, nullptr, "Controller", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    link.SetAlgorithm(&controller);
    ASSERT_TRUE(script.FinalConstruct(&controller, nullptr, &link, &statusBar, &progress, echo.GetSafeHwnd()));
    EXPECT_FALSE(!script);
    // Published only once FinalConstruct has succeeded, so that no received character reaches a
    // script that is still being set up.
    controller.script = &script;
    // A recording program takes the viewer's place. It notes the arguments it was started with,
    // and ViewerArguments reads them back.
    viewer = tw::testing::WriteRecordingProgram("TWLTempFileViewer");
    script.GetReceiver()->SetProgramFolder(viewer.parent_path().string());
    options.line.port = kPort;
    options.line.paced = false;
    options.settings.startAwake = true;
    options.settings.output.executedTag = true;
  }
  // The link is stopped first, then the instrument, and the clock's thread last, so that time
  // still advances while the other two shut down. Tests that never call RunClock or Connect leave
  // the thread unstarted and the instrument null, hence the two checks. A thread left joinable
  // would end the process when the fixture is destroyed.
  void TearDown() override {
    link.CleanupThread();
    if (instrument) instrument->Stop();
    stopClock = true;
    if (keeper.joinable()) keeper.join();
    controller.DestroyWindow();
    echo.DestroyWindow();
    frame.DestroyWindow();
    TWUtility::CDiagnostics::Cleanup();
  }
  // Drives the manual clock from a thread of its own, one step at a time with a real sleep of at
  // least 100 microseconds between steps. Waits in the script therefore run out without the test
  // thread advancing anything. The clock is created before the thread that uses it.
  void RunClock() {
    clock = std::make_unique<tw::os::ManualClock>();
    keeper = std::thread([this] {
      while (!stopClock) {
        clock->Advance(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    });
  }
  // Starts the instrument before the port is opened, then waits until the port is being read. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void Connect() {
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    ASSERT_TRUE(link.StartThread());
    ASSERT_EQ(link.RS232init(kPort, 9600), 1);
    // The count is taken after the port is open, and the wait asks for at least two further reads.
    // With a start of 3, for example, it ends at 5. One new read could be a read that was already
    // under way when the count was taken.
    tw::serial::SPortStatistics start;
    ASSERT_TRUE(tw::serial::PortStatistics(kPort, &start));
    ASSERT_TRUE(PumpUntil([&] {
      tw::serial::SPortStatistics now;
      return tw::serial::PortStatistics(kPort, &now) && now.deviceReads > start.deviceReads + 1;
    }));
  }
  std::string WriteScript(const std::string& body) {
    const std::string path = (tw::testing::SandboxDir() / "script.xml").string();
    tw::testing::WriteFile(path, body);
    return path;
  }
  // Runs the script to its end (the window thread pumped meanwhile); its code.
  int Run(const std::string& body) {
    // Each run overwrites the same script.xml. An end code of 0 means still running, so the pump
    // waits for anything else. A script that could not be started gives -1, which is not confused
    // with an end code.
    path = WriteScript(body);
    if (!script.BeginScript(path.c_str())) return -1;
    EXPECT_TRUE(PumpUntil([&] { return script.GetEndCode() != 0; }, 120));
    return script.GetEndCode();
  }
  // Splits the recorded text at its line ends: "a\nb\n" gives two entries. A last piece without a
  // line end is left out, and an empty record gives an empty list.
  std::vector<std::string> ViewerArguments() {
    std::vector<std::string> lines;
    std::string all = tw::testing::RecordedArguments("TWLTempFileViewer");
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(all.substr(start, end - start));
    }
    return lines;
  }
  std::string Capture() { return tw::testing::ReadFile(script.GetReceiver()->GetCaptureFileName()); }
  std::string Log() { return tw::testing::ReadFile(logPath); }

  std::string logPath;
  std::string path;
  CWnd frame;
  CStatusBar statusBar;
  CTerminalProgressBar progress;
  EchoWindow echo;
  ScriptController controller;
  CSuperComReadWrite link;
  CSendScript script;
  std::filesystem::path viewer;
  tw::instruments::SSimulatedInstrumentOptions options;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
  std::unique_ptr<tw::os::ManualClock> clock;
  std::thread keeper;
  std::atomic<bool> stopClock{false};
};

TEST_F(SendScriptRun, InstructionsAreSentWithTheirPrefixWaitsAndEscapeAndTheRepliesCaptured) {
  RunClock();
  Connect();
  // The prefix "#05" goes on unless useprefix says otherwise: a missing attribute and "YES" add
  // it, 'no' and 'Null' leave it off. So GetHD goes out as #05GetHD and GetSD as it stands. The
  // wait with a unit still counts as 250 but is warned about, and the empty wait does not stop the
  // run.
  const int code = Run(
      "<PortalkV2Script>\r\n"
      "  <SetPrependString>#05</SetPrependString>\r\n"
      "  <SendString>GetHD</SendString>\r\n"
      "  <SendString useprefix='no'>GetSD</SendString>\r\n"
      "  <SendString useprefix=\"YES\">DS</SendString>\r\n"
      "  <Wait>250ms</Wait>\r\n"
      "  <Wait></Wait>\r\n"
      "  <SetGlobalTimeout>0</SetGlobalTimeout>\r\n"
      "  <SendString useprefix='Null'>GetCD</SendString>\r\n"
      "  <Escape/>\r\n"
      "</PortalkV2Script>\r\n");
  EXPECT_EQ(code, 1);
  // The controller's flags are reset on the script's thread just after its end code is set.
  EXPECT_TRUE(PumpUntil([&] { return controller.resetResult == 1; })) << controller.resetResult;
  EXPECT_TRUE(PumpUntil([&] { return instrument->Instrument()->Commands().size() >= 4; }));
  const std::vector<std::string> commands = instrument->Instrument()->Commands();
  ASSERT_GE(commands.size(), 4u);
  // Only the first four are compared, so whatever the instrument may record for the escape
  // afterwards does not matter.
  EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 4),
            (std::vector<std::string>{"#05GetHD", "GetSD", "#05DS", "GetCD"}));
  EXPECT_EQ(echo.echoed, "#05GetHD\r\nGetSD\r\n#05DS\r\nGetCD\r\n") << "the escape is not echoed";
  const std::string log = Log();
  EXPECT_NE(log.find("Send script: WARNING; file '" + path + "' contains '<Wait>250ms</Wait>'. Waiting 250 milliseconds."),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("GlobalTimeout"), std::string::npos) << "every reply's Executed ended its wait\n" << log;
  EXPECT_NE(log.find("Send script: finished processing " + path + ".  Success."), std::string::npos);
  EXPECT_TRUE(PumpUntil([&] { return statusBar.GetStatusBarCtrl().GetText(2) == ""; })) << "pane 2 emptied at the end";

  const std::vector<std::string> viewerArguments = ViewerArguments();  // the capture is complete by then
  const std::string capture = Capture();
  // The tail is 64 characters long: a line end, 38 dashes, a line end and 22 characters of counts.
  // The size is asserted first because a shorter capture would make the subtraction wrap around
  // and substr throw.
  const std::string tail = "\r\n" + std::string(38, '-') + "\r\nErrors: 2  Warnings: 0";
  ASSERT_GE(capture.size(), tail.size());
  EXPECT_EQ(capture.substr(capture.size() - tail.size()), tail) << capture;
  EXPECT_NE(capture.find("<StatusData"), std::string::npos);
  // The receiver's own list begins with the program's path. The recorded list starts one entry
  // later, at /Path=.
  EXPECT_EQ(script.GetReceiver()->ViewerArguments()[0], viewer.string()) << "the viewer in the program's folder";
  EXPECT_EQ(viewerArguments,
            (std::vector<std::string>{std::string("/Path=") + script.GetReceiver()->GetCaptureFileName(),
                                      std::string("/IniFile=") + GetIniFullPath(),
                                      std::string("/Section=") + GetIniFileSectionName(), "/Key=ScriptResultsPath",
                                      "/Delete=1", "/WindowTitle=Send Script Results"}));
}

TEST_F(SendScriptRun, WithoutExecutedTheGlobalTimeoutIsWaitedAndWarnedUnlessItIs0) {
  // Must come before Connect, which builds the instrument from these options. Without the closing
  // tag nothing ends a reply's wait early, so the global timeout decides: 1000 runs out after
  // GetSD and is warned about, while 0 lets GetCD go by without a warning.
  options.settings.output.executedTag = false;
  RunClock();
  Connect();
  const std::string prefix70(70, 'p');
  EXPECT_EQ(Run("<PortalkV2Script><SetGlobalTimeout>1000</SetGlobalTimeout><SendString>GetSD</SendString>"
                "<SetGlobalTimeout>0</SetGlobalTimeout><SendString>GetCD</SendString>"
                "<SetPrependString>" +
                prefix70 + "</SetPrependString><SendString>X</SendString></PortalkV2Script>"),
            1);
  // The script ends once the last command is written; the instrument reads it a moment later.
  EXPECT_TRUE(PumpUntil([&] { return instrument->Instrument()->Commands().size() >= 3; }));
  const std::vector<std::string> commands = instrument->Instrument()->Commands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[2], std::string(63, 'p') + "X") << "only 63 characters of the prepend string count";
  const std::string log = Log();
  EXPECT_NE(log.find("WARNING: SendScript: GlobalTimeout (1000 milliseconds) expired when sending GetSD."),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("when sending GetCD"), std::string::npos);
}

TEST_F(SendScriptRun, AnAbortDuringASixtySecondWaitEndsTheRunAtOnceWithCode3) {
  // Nothing advances this clock, so the 60000 wait can never run out and only the abort can end
  // the run. The port is not opened either, as the SendString after the wait is not reached.
  tw::os::ManualClock still;  // no time passes at all
  path = WriteScript("<PortalkV2Script><Wait>60000</Wait><SendString>never</SendString></PortalkV2Script>");
  ASSERT_TRUE(script.BeginScript(path.c_str()));
  ASSERT_TRUE(PumpUntil([&] { return statusBar.GetStatusBarCtrl().GetText(0) == "<Wait>60000</Wait>"; }));
  // Pane 0 shows the instruction before the script is necessarily asleep in it. Waiting for one
  // timed waiter makes sure that the abort interrupts the wait itself.
  ASSERT_TRUE(still.WaitForTimedWaiters(1));
  script.Abort();
  ASSERT_TRUE(PumpUntil([&] { return script.GetEndCode() != 0; }));
  EXPECT_EQ(script.GetEndCode(), 3);
  EXPECT_TRUE(PumpUntil([&] { return controller.resetResult == 3; })) << controller.resetResult;
  EXPECT_NE(Log().find("outer tags are not correct."), std::string::npos) << Log();
  EXPECT_FALSE(ViewerArguments().empty());
  const std::string capture = Capture();
  EXPECT_EQ(capture, "\r\n" + std::string(38, '-') + "\r\nErrors: 0  Warnings: 0") << "only the count line";
}

TEST_F(SendScriptRun, AHangUpDuringTheRunEndsItWithCode3) {
  RunClock();
  Connect();
  path = WriteScript(
      "<PortalkV2Script><SendString>GetSD</SendString><Wait>2000</Wait><SendString>GetCD</SendString></PortalkV2Script>");
  ASSERT_TRUE(script.BeginScript(path.c_str()));
  ASSERT_TRUE(PumpUntil([&] { return statusBar.GetStatusBarCtrl().GetText(0) == "<Wait>2000</Wait>"; }));
  // The line drops while the script is waiting, so the failure only shows at the next send. That
  // is why the logged error names GetCD and not GetSD, which had already gone out.
  instrument->Line().HangUp();
  ASSERT_TRUE(PumpUntil([&] { return script.GetEndCode() != 0; }, 120));
  EXPECT_EQ(script.GetEndCode(), 3);
  EXPECT_NE(Log().find("Send script: error; failed to send 'GetCD' to the instrument."), std::string::npos) << Log();
  EXPECT_FALSE(ViewerArguments().empty()) << "the results are shown all the same";
}

TEST_F(SendScriptRun, ScriptErrorsStopTheRunWithCode3AndTheirMessage) {
  // Positions count from 1 and point at the bracket that closes the start tag. "<Script>" is 8
  // characters long, giving column 8. "<PortalkV2Script>" takes 17 and the SendString tag with its
  // attribute 24, giving column 41.
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"<Script><Wait>0</Wait></Script>", "instruction not supported: 'Script', line 1, column 8."},
      {"<PortalkV2Script><PortalkV2Script/></PortalkV2Script>", "outer tags are not correct."},
      {"<PortalkV2Script><SendString prefix='NO'>x</SendString></PortalkV2Script>",
       "unsupported attribute prefix on line 1, column 41."},
      {"<PortalkV2Script><Wait>0</Escape></PortalkV2Script>", "tags do not match - found </Escape>, expected </Wait>"},
  };
  // One script object runs all the rows, so BeginScript has to clear the previous end code, or the
  // pump would stop at once on the old 3. The log also runs on from row to row, which is why each
  // row needs a message that no other row produces.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.body);
    EXPECT_EQ(Run(row.body), 3);
    EXPECT_NE(Log().find(row.message), std::string::npos) << Log();
    EXPECT_FALSE(ViewerArguments().empty());
    // Without this the arguments left by one row would satisfy the next row's check that the
    // viewer was started.
    std::filesystem::remove(tw::testing::SandboxDir() / "TWLTempFileViewer.args");
  }
  EXPECT_EQ(script.BeginScript((tw::testing::SandboxDir() / "missing.xml").string().c_str()), FALSE);
  EXPECT_NE(Log().find("SendScript failed to open file"), std::string::npos);
}

TEST_F(SendScriptRun, ThePathIsChosenWhereTheLastScriptWasAndRemembered) {
  tw::mfc::TestDriver driver;
  const std::string folder = (tw::testing::SandboxDir() / "scripts").string();
  // Keys 41 and 42 hold the last script's folder, with its closing slash, and its file name. Both
  // are planted here so that the dialog's request can be checked against them, and read again
  // afterwards to see the new choice split the same way.
  ASSERT_TRUE(WriteStringToIniFile(41, (folder + "/").c_str()));
  ASSERT_TRUE(WriteStringToIniFile(42, "last.xml"));
  std::filesystem::create_directories(tw::testing::SandboxDir() / "other");
  driver.AnswerFileDialog((tw::testing::SandboxDir() / "other" / "next.xml").string());
  CString chosen;
  EXPECT_EQ(CSendScript::PromptForPath(nullptr, chosen), IDOK);
  EXPECT_EQ(chosen.str(), (tw::testing::SandboxDir() / "other" / "next.xml").string());
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  const tw::mfc::FileDialogRequest& request = driver.FileRequests()[0];
  EXPECT_EQ(request.initialFolder, folder + "/");
  EXPECT_EQ(request.fileName, "last.xml");
  EXPECT_EQ(request.filter, "XML files (*.xml)|*.xml||");
  EXPECT_EQ(request.defaultExtension, ".xml");
  char stored[261] = {};
  GetStringFromIniFile(41, "", stored, sizeof stored);
  EXPECT_EQ(std::string(stored), (tw::testing::SandboxDir() / "other").string() + "/");
  GetStringFromIniFile(42, "", stored, sizeof stored);
  EXPECT_EQ(std::string(stored), "next.xml");
}

}  // namespace
