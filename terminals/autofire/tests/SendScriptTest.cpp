// The send script against the simulated auto-fire module: the timings of its
// elements on the manual clock, its faults told (a mismatched end tag, a
// command that cannot leave the port, a text or a number out of range), and
// Cancel during a wait and before an element.
#include <filesystem>
#include <fstream>

#include "platform/instruments/FiringController.h"
#include "platform/os/Profile.h"
#include "terminals/autofire/SendScript.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

// Each test writes a small XML script to disk, has a worker thread run it against a connected
// controller with a simulated module behind it, and judges the run by the requests the module
// recorded and by the log. The fixture connects first; Run then opens the script, hands the worker
// to the controller and returns once the worker has ended. Tests that read requests mark a start
// tick beforehand, so the connection's own traffic is left out. Expected message boxes are given
// their answers before the step that raises them. The last test runs no script and checks the file
// dialog and the settings it keeps.
constexpr const char* kFailedBox = "The send script failed - see error log.";

class SendScript : public ControllerTest {
 protected:
  void SetUp() override {
    clockStep = 1;
    ControllerTest::SetUp();
    StartStack("AFM", "");
    // The lower time bounds below rest on this: the clock does not move past a byte the module has
    // yet to read.
    keeperWaitsForTheInstrument = true;
    StartController(kAFMNoCTD);
    // A fatal failure here keeps the test body from running without a connection.
    ASSERT_TRUE(controller->IsConnected());
  }
  // Binary mode keeps the script's \r\n as written. The stream is a temporary, so the file is
  // flushed and closed before the path is returned. Each call overwrites the same file.
  std::string Write(const std::string& xml) {
    const std::string path = (tw::testing::SandboxDir() / "script.xml").string();
    std::ofstream(path, std::ios::binary) << xml;
    return path;
  }
  // As the Send script command starts it, with the script `xml`.
  CSendScript* Run(const std::string& xml, bool cancelledFirst = false) {
    // The event outlives a run, so a cancel left signalled by an earlier one is cleared before the
    // worker starts.
    ResetEvent(controller->CancelEvent());
    auto runner = std::make_unique<CSendScript>();
    EXPECT_TRUE(runner->OpenScript(&controller->PromptWatcher(), controller.get(), Write(xml)));
    // Taken before the move, which leaves `runner` empty; from then on the controller owns the
    // worker and this pointer only observes it.
    CSendScript* running = runner.get();
    controller->SetCurrentWorker(std::move(runner));
    // Set before the thread starts, so the worker meets the flag at its very first element.
    if (cancelledFirst) running->m_bCancelled = true;
    EXPECT_TRUE(running->StartThread());
    RunUntil([&] { return !running->IsThreadRunning() && !controller->IsBusy(); });
    EXPECT_FALSE(running->m_bTakesCharacters) << "the takes-characters flag is cleared at the end";
    return running;
  }
  // The module's requests after the connection, as text and tick.
  std::vector<tw::instruments::SStackRequest> ModuleRequests() {
    // The comparison is strict: with a start at tick 5000, a request stamped 5000 is dropped and
    // one stamped 5001 is kept.
    std::vector<tw::instruments::SStackRequest> requests;
    for (const auto& r : instrument->Stack()->Requests())
      if (r.ticks > m_startTicks) requests.push_back(r);
    return requests;
  }
  void MarkStart() { m_startTicks = tw::os::Ticks(); }
  tw::instruments::CFiringControllerDevice* Module() {
    return dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  }
  uint64_t m_startTicks = 0;
};

TEST_F(SendScript, WaitsPausesEscapesAndTimeoutsTakeTheTimesTheScriptGives) {
  // Without an answer to "arm" the script has to sit out the 500 ms it set as its time-out.
  Module()->SetSilentOnArm(true);
  MarkStart();
  Run("<PortalkAFV2Script>\r\n"
      "  <SendString> ds </SendString>\r\n"
      "  <Wait>250ms</Wait>\r\n"
      "  <SendString>ds</SendString>\r\n"
      "  <MillisBetweenCharsSent>40</MillisBetweenCharsSent>\r\n"
      "  <SendString>ds</SendString>\r\n"
      "  <Escape/>\r\n"
      "  <SetTimeout>500</SetTimeout>\r\n"
      "  <MillisBetweenCharsSent>20</MillisBetweenCharsSent>\r\n"
      "  <SendString>arm</SendString>\r\n"
      "  <SendString>ds</SendString>\r\n"
      "  <Wait>abc</Wait><Wait>-5</Wait><SetTimeout>0</SetTimeout><sendstring>ignored</sendstring>\r\n"
      "  <SendString>   </SendString>\r\n"
      "</PortalkAFV2Script>\r\n");
  const auto requests = ModuleRequests();
  std::vector<std::string> texts;
  for (const auto& r : requests) texts.push_back(tw::instruments::EscapeBytes(r.bytes));
  // Fatal on a mismatch, because the checks below index up to requests[6]. The escape counts as
  // two requests, the ESC alone and then its CR LF. The blank text and the lower-case tag after
  // the last "ds" must add nothing.
  ASSERT_EQ(texts, (std::vector<std::string>{"ds\\r\\n", "ds\\r\\n", "ds\\r\\n", "\\x1B", "\\r\\n", "arm\\r\\n",
                                             "ds\\r\\n"}));
  // The clock runs on by itself, so a gap may grow by what the threads take
  // to run on a busy machine; it cannot shrink, since the clock waits for the
  // instrument to read each byte sent. The pauses left out are looked for in
  // the time from the first request (the sum of the script's times so far,
  // less a few steps of the clock).
  const auto gap = [&](int i) { return static_cast<double>(requests[i].ticks - requests[i - 1].ticks); };
  double scripted = 0;
  // Call it in request order from 1, leaving none out, since `scripted` adds up. The floor is the
  // running sum: for request 2 it is 330 + 140 - 12 = 458 ms after request 0. The ceiling applies
  // to the single gap, here 290 ms.
  const auto expectGap = [&](int i, double expected, const char* what) {
    scripted += expected;
    EXPECT_GE(static_cast<double>(requests[i].ticks - requests[0].ticks), scripted - 12) << what;
    EXPECT_LE(gap(i), expected + 150) << what;
  };
  // Each character is followed by its pause, the line feed too.
  expectGap(1, 20 + 250 + 3 * 20, "the wait, then three characters 20 ms apart");
  // A line counts from its line feed: 20 ms is still owed for the previous one, sent before the
  // pause changed, then 40 ms each follow d, s and CR.
  expectGap(2, 20 + 3 * 40, "40 ms after each character");
  expectGap(3, 40, "the escape follows the prompt");
  expectGap(4, 2 * 20, "the escape's characters 20 ms apart");
  expectGap(5, 20 + 40 + 4 * 20, "the escape's pause, then the command");
  // 580 ms: the pause after the line feed of "arm", the whole time-out, then the pauses after d, s
  // and CR.
  expectGap(6, 20 + 500 + 3 * 20, "a silent command waits its time-out");
  EXPECT_NE(Log().find("Timed out."), std::string::npos);
}

TEST_F(SendScript, AMismatchedEndTagIsLoggedItsElementDoesNotActAndTheUserIsTold) {
  MarkStart();
  driver.AnswerBox("PortalkAF2", kFailedBox, IDOK);
  // </Wait> closes the open SendString without sending "ds", and parsing goes on, so "DH" is still
  // sent. The root's end tag then matches and empties the stack, which is why </Extra> gets the
  // other message.
  Run("<PortalkAFV2Script><SendString>ds</Wait><SendString>DH</SendString></PortalkAFV2Script></Extra>");
  const auto requests = ModuleRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].bytes, "DH\r\n");
  EXPECT_NE(Log().find("Error parsing script file: found end tag </Wait> - expected </SendString>."), std::string::npos);
  EXPECT_NE(Log().find("Error parsing script file: found end tag </Extra> when stack was empty."), std::string::npos);
}

TEST_F(SendScript, CancelDuringAWaitEndsTheRunAndNoLaterElementActs) {
  MarkStart();
  // Started by hand, since Run returns only after the worker has ended and the cancel must come
  // while it is busy.
  ResetEvent(controller->CancelEvent());
  auto runner = std::make_unique<CSendScript>();
  ASSERT_TRUE(runner->OpenScript(&controller->PromptWatcher(), controller.get(),
                                 Write("<PortalkAFV2Script><Wait>600000</Wait><SendString>ds</SendString>"
                                       "</PortalkAFV2Script>")));
  CSendScript* running = runner.get();
  controller->SetCurrentWorker(std::move(runner));
  ASSERT_TRUE(running->StartThread());
  // The cancel is held back until the controller reports the run.
  RunUntil([&] { return controller->IsBusy(); });
  controller->SendMessage(WM_COMMAND, ID_CANCEL, 0);
  RunUntil([&] { return !running->IsThreadRunning() && !controller->IsBusy(); });
  EXPECT_TRUE(ModuleRequests().empty());
  EXPECT_NE(Log().find("Cancelled."), std::string::npos);
  EXPECT_NE(Log().find("Error processing script file."), std::string::npos);
}

TEST_F(SendScript, ACancelThatCameBeforeAnElementStopsTheScriptThere) {
  MarkStart();
  // Run has reset the cancel event, so the flag alone must stop the script ahead of "ds".
  Run("<PortalkAFV2Script><SendString>ds</SendString><SendString>DH</SendString></PortalkAFV2Script>", true);
  EXPECT_TRUE(ModuleRequests().empty());
}

TEST_F(SendScript, ACommandThatCannotLeaveThePortEndsTheRunWithABox) {
  driver.AnswerBox("PortalkAF2", "The line of COM5 is gone; the port was closed.", IDOK);
  instrument->Stop();
  // The script must start on a port already closed; the first box belongs to this loss of the
  // line, the second to the failed script.
  RunUntil([&] { return !controller->IsConnected(); });
  driver.AnswerBox("PortalkAF2", kFailedBox, IDOK);
  Run("<PortalkAFV2Script><SendString>ds</SendString><SendString>DH</SendString></PortalkAFV2Script>");
  // The message names the first text, the one at which the run ends.
  EXPECT_NE(Log().find("Error processing script file: 'ds' could not be sent."), std::string::npos);
}

TEST_F(SendScript, TextsAndNumbersOutOfRangeAreRefusedWithTheirElementNamed) {
  struct SCase {
    std::string element, logged;
  };
  // Three cases lie one past their limit, such as 1025 characters against 1024. The time-out does
  // not fit in 32 bits, so the log must still show it as written. The last two texts stop before
  // the limit, which is therefore not checked.
  const SCase cases[] = {
      {"<SendString>" + std::string(1025, 'a') + "</SendString>", "<SendString> is longer than 1024 characters."},
      {"<Wait>3600001</Wait>", "<Wait> 3600001 is out of range (at most 3600000)."},
      {"<SetTimeout>99999999999</SetTimeout>", "<SetTimeout> 99999999999 is out of range"},
      {"<MillisBetweenCharsSent>10001</MillisBetweenCharsSent>", "<MillisBetweenCharsSent> 10001 is out of range"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.logged);
    MarkStart();
    driver.AnswerBox("PortalkAF2", kFailedBox, IDOK);
    Run("<PortalkAFV2Script>" + c.element + "<SendString>ds</SendString></PortalkAFV2Script>");
    EXPECT_TRUE(ModuleRequests().empty()) << "the run ends at the refused element";
    // The four texts differ, so a line logged by an earlier case cannot satisfy a later one.
    EXPECT_NE(Log().find("Error processing script file: " + c.logged), std::string::npos);
  }
}

TEST_F(SendScript, TheFileDialogOpensWhereTheLastScriptWasChosenAndRemembersTheNewOne) {
  const std::string ini = frame.GetIniFilePath();
  // The same configuration is passed to PromptForPath, so the test and the dialog share one
  // section.
  const std::string section = ConfigurationTypeOf(kAFMNoCTD).name;
  const std::string folder = (tw::testing::SandboxDir() / "scripts").string();
  WritePrivateProfileString(section.c_str(), "Script folder", folder.c_str(), ini.c_str());
  WritePrivateProfileString(section.c_str(), "Script file name", "old.xml", ini.c_str());
  const std::string chosen = (tw::testing::SandboxDir() / "other" / "new.xml").string();
  std::filesystem::create_directories(tw::testing::SandboxDir() / "other");
  std::ofstream(chosen) << "<PortalkAFV2Script/>";
  driver.AnswerFileDialog(chosen);
  std::string path;
  EXPECT_EQ(CSendScript::PromptForPath(ini, kAFMNoCTD, path), IDOK);
  EXPECT_EQ(path, chosen);
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  const auto& request = driver.FileRequests()[0];
  EXPECT_TRUE(request.open);
  // The folder was stored without a trailing slash, and the dialog is given it with one.
  EXPECT_EQ(request.initialFolder, folder + "/");
  EXPECT_EQ(request.fileName, "old.xml");
  EXPECT_EQ(request.filter, "XML files (*.xml)|*.xml||");
  char value[260] = {};
  GetPrivateProfileString(section.c_str(), "Script folder", "", value, sizeof value, ini.c_str());
  // The chosen path is split in two, the folder with its slash and the bare file name, each
  // replacing the old value.
  EXPECT_EQ(std::string(value), (tw::testing::SandboxDir() / "other").string() + "/");
  GetPrivateProfileString(section.c_str(), "Script file name", "", value, sizeof value, ini.c_str());
  EXPECT_EQ(std::string(value), "new.xml");
  driver.CancelFileDialog();
  EXPECT_EQ(CSendScript::PromptForPath(ini, kAFMNoCTD, path), IDCANCEL);
}

}  // namespace
}  // namespace autofire_test
