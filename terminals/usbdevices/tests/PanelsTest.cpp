// PortalkUSB's configuration panels over simulated loggers: what the TWL
// 83plus update sends, as the instrument recorded it, and how an update that
// fails part way stops there and says what was sent.
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "terminals/usbdevices/Panels.h"
#include "terminals/usbdevices/TWL83plusPanel.h"
#include "terminals/usbdevices/TWL97Panels.h"
#include "terminals/usbdevices/tests/ProgramHarness.h"

namespace usbtest {
namespace {

using namespace usbDevices;

// Sets configuration panels through the headless driver and compares the commands the simulated
// logger recorded with the ones expected. A test plugs in a logger, starts the program and
// rescans, because the panels come from what the rescan finds; then it fills in the controls,
// clicks update and pumps messages until the worker thread and the dialog's task have both ended.
// Answers to message boxes are registered before the click that brings them up. Commands pile up
// in the instrument over a whole test, so tests with several updates compare only the newest part.
// The remaining tests cover the state text, the panels without a usable device, and the keys.
class Twl83plusUpdate : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The settings are reached through a free function and outlive the fixture, so defaults are
    // put back here; otherwise one test's choices could show in the next one's panel.
    GetTWL83plusSettings() = CTWL83plusSettings();
  }
  // Looked up on each call, since an update makes the panels anew and a kept handle would name a
  // destroyed window. There must be a right panel.
  HWND Panel() { return dialog->GetRightPanel()->m_hWnd; }
  // Sets the panel as a person would; true when the update ran to its end.
  struct SChoice {
    int sampling = IDC_START_SAMPLING;
    // Text and not a number, so that a test can type what the panel has to parse or refuse, such
    // as ".5" or twelve digits.
    std::string interval;
    int unit = UNIT_SECONDS;
    bool clearMemory = false;
  };
  void Choose(const SChoice& choice) {
    // Start sampling is clicked first and the wanted choice only after the interval is in, so the
    // interval is typed under the same choice whatever the panel held before.
    driver.Click(Panel(), IDC_START_SAMPLING);
    driver.SetText(Panel(), IDC_INTERVAL, choice.interval);
    driver.SelectCombo(Panel(), IDC_INTERVAL_UNIT, choice.unit);
    driver.Click(Panel(), choice.sampling);
    driver.Check(Panel(), IDC_CLEAR_MEMORY, choice.clearMemory ? BST_CHECKED : BST_UNCHECKED);
    // Setting the time stays off: the expected lists hold no command for it.
    driver.Check(Panel(), IDC_SET_TIME, BST_UNCHECKED);
  }
  // True means that the update ended, not that it succeeded: a failed one returns true as well.
  // False comes from a click that did not work or from PumpUntil giving up after its 30 seconds.
  bool Update() {
    if (!driver.Click(Panel(), IDC_UPDATE_CONFIGURATION)) return false;
    return PumpUntil([&] {
      // Cast afresh at each poll because the panel may be replaced meanwhile; while another kind
      // of panel, or none, stands there, the wait goes on.
      auto* panel = dynamic_cast<CTWL83plusRightPanel*>(dialog->GetRightPanel());
      // No update object, no thread and a thread that has stopped all count as ended. The dialog's
      // own task flag must be clear too, as the panels are read again after the update.
      return panel && (!panel->GetUpdate() || !panel->GetUpdate()->GetThread() ||
                       !panel->GetUpdate()->GetThread()->IsThreadRunning()) &&
             !dialog->IsTaskRunning();
    });
  }
  // Gives everything recorded since the instrument was plugged in, in order, including a command
  // that was made to fail.
  static std::vector<std::string> Sent(tw::instruments::CUsbInstrument& instrument) {
    std::vector<std::string> texts;
    for (const auto& command : instrument.Instrument()->ConfigurationCommands()) texts.push_back(command.text);
    return texts;
  }
};

// An interval in hours goes out in seconds: 10 hours are 10 * 3600 = 36000. With "do not start"
// and the sync mode the typed interval is not sent at all.
TEST_F(Twl83plusUpdate, EachChoiceSendsItsCommands) {
  struct {
    SChoice choice;
    std::vector<std::string> sent;
  } cases[] = {
      {{IDC_START_SAMPLING, ".5", UNIT_MINUTES}, {"SyncMode=0", "StartNow", "SampleInterval=0.5", "TxRealTime=0"}},
      {{IDC_START_SAMPLING, "10", UNIT_HOURS}, {"SyncMode=0", "StartNow", "SampleInterval=36000", "TxRealTime=0"}},
      {{IDC_DO_NOT_START, "10", UNIT_SECONDS}, {"Stop"}},
      {{IDC_SYNC_MODE, "10", UNIT_SECONDS}, {"SyncMode=1", "TxRealTime=0"}},
  };
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  // How many commands earlier cases left behind. The first case sends four, so the second compares
  // from index 4, the third from 8 and the fourth from 9.
  std::size_t before = 0;
  for (const auto& c : cases) {
    Choose(c.choice);
    ASSERT_TRUE(Update());
    const std::vector<std::string> all = Sent(instrument);
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.sent)
        << c.choice.interval << " " << c.choice.sampling;
    before = all.size();
    // Told when done, after the panels were made anew from the instrument's state.
    EXPECT_EQ(Status(), "Update Configuration succeeded.");
  }
}

TEST_F(Twl83plusUpdate, ClearingMemorySendsInitLoggingTwiceAPauseAfterEachStatus) {
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  // No interval is typed, since "do not start" sends none; the last member asks for the memory to
  // be cleared.
  Choose({IDC_DO_NOT_START, "", UNIT_SECONDS, true});
  // Has to be registered before Update(), because the question comes up while the update is being
  // started.
  driver.AnswerBox("", "Erase memory?", IDYES);
  ASSERT_TRUE(Update());
  const auto commands = instrument.Instrument()->ConfigurationCommands();
  ASSERT_EQ(Sent(instrument), (std::vector<std::string>{"InitLogging", "InitLogging", "Stop"}));
  // Measured between the two InitLogging commands by the instrument's own ticks. Only a lower
  // bound is checked, so a slow machine cannot fail it.
  EXPECT_GE(commands[1].ticks - commands[0].ticks, 100u);
}

// The failing command does reach the instrument and is recorded, so `sent` ends with it, while the
// message lists it under "Failed" and not under "Sent". With failAt 2 the instrument records
// SyncMode=0 and StartNow, and the two commands after them are never sent.
TEST_F(Twl83plusUpdate, AFailedCommandStopsTheUpdateAndTheMessageSaysWhatWasSent) {
  struct {
    int failAt;
    std::vector<std::string> sent;
    std::string message;
  } cases[] = {
      {1, {"SyncMode=0"},
       "Update Configuration failed.  See error log.\n\nSent: nothing.\nFailed: SyncMode=0.\nNot sent: StartNow, "
       "SampleInterval=60, TxRealTime=0."},
      {2, {"SyncMode=0", "StartNow"},
       "Update Configuration failed.  See error log.\n\nSent: SyncMode=0.\nFailed: StartNow.\nNot sent: "
       "SampleInterval=60, TxRealTime=0."},
      {3, {"SyncMode=0", "StartNow", "SampleInterval=60"},
       "Update Configuration failed.  See error log.\n\nSent: SyncMode=0, StartNow.\nFailed: SampleInterval=60.\n"
       "Not sent: TxRealTime=0."},
  };
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  std::size_t before = 0;
  for (const auto& c : cases) {
    Choose({IDC_START_SAMPLING, "1", UNIT_MINUTES});
    // Counts from this call on, starting at 1: the second case's 2 hits its own StartNow although
    // the first case has already left a command behind.
    instrument.Instrument()->FailConfigurationCommand(c.failAt);
    driver.AnswerBox("PortalkUSB", c.message, IDOK);
    ASSERT_TRUE(Update());
    const std::vector<std::string> all = Sent(instrument);
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.sent) << c.failAt;
    before = all.size();
    // Counts over the whole log, which works here because no update in this test succeeds.
    EXPECT_EQ(LogCount("Update Configuration succeeded."), 0) << c.failAt;
    EXPECT_NE(Status(), "Update Configuration succeeded.") << c.failAt;
  }
}

TEST_F(Twl83plusUpdate, ALongIntervalIsRefusedAndNothingSent) {
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  Choose({IDC_START_SAMPLING, "123456789012", UNIT_HOURS});
  std::string said;
  // Takes any text and keeps it: the test asks that the user is told something, not for a certain
  // wording.
  driver.AnswerBox("", "*", [&](const std::string&, const std::string& text, UINT) {
    said = text;
    return IDOK;
  });
  // Clicked directly and not through Update(): the refusal comes within the click, and the checks
  // below follow without any pumping.
  ASSERT_TRUE(driver.Click(Panel(), IDC_UPDATE_CONFIGURATION));
  EXPECT_FALSE(said.empty());
  EXPECT_FALSE(dialog->IsTaskRunning());
  EXPECT_TRUE(Sent(instrument).empty());
  // A marker value. On refusal the function returns -1 and must leave the caller's seconds as they
  // were. The number typed is beyond a 32-bit int even before hours are turned into seconds.
  int seconds = 7;
  std::string message;
  EXPECT_EQ(ParseSampleInterval("123456789012", UNIT_HOURS, true, &seconds, &message), -1);
  EXPECT_EQ(seconds, 7);
}

class Twl97Update : public Twl83plusUpdate {
 protected:
  // The same wait as Update(), repeated because the poll has to name the type of panel it looks
  // for.
  bool Update97() {
    if (!driver.Click(Panel(), IDC_UPDATE_CONFIGURATION)) return false;
    return PumpUntil([&] {
      auto* panel = dynamic_cast<CTWL97RightPanel*>(dialog->GetRightPanel());
      return panel && (!panel->GetUpdate() || !panel->GetUpdate()->GetThread() ||
                       !panel->GetUpdate()->GetThread()->IsThreadRunning()) &&
             !dialog->IsTaskRunning();
    });
  }
};

TEST_F(Twl97Update, StartOnDisconnectSendsTheDelayedStartOfTheYear2000AndAFailureIsTold) {
  // The inherited SetUp resets the TWL 83plus settings only.
  GetTWL97Settings() = CTWL97Settings();
  auto& instrument = Plug("TWL97", "0970000042");
  // Without this switch the program starts for the TWL83plus.
  Start({"/DeviceType=TWL97"});
  ASSERT_TRUE(Rescan());
  // Checked here because Update97() would otherwise wait out its full time for a panel of this
  // type.
  ASSERT_NE(dynamic_cast<CTWL97RightPanel*>(dialog->GetRightPanel()), nullptr);
  driver.Check(Panel(), IDC_SET_TIME, BST_UNCHECKED);
  driver.Click(Panel(), IDC_97_START_ON_DISCONNECT);
  ASSERT_TRUE(Update97());
  const std::vector<std::string> sent = Sent(instrument);
  ASSERT_FALSE(sent.empty());
  // Only the last command is pinned down; those before it are left open.
  EXPECT_EQ(sent.back(), "setDelayedSampleDate=2000-01-01T00:00:00") << ::testing::PrintToString(sent);
  EXPECT_EQ(LogCount("Update Configuration failed."), 0);
  // A command the instrument refuses: the update stops there and says so, as the TWL 83plus's does.
  instrument.Instrument()->FailConfigurationCommand(1);
  std::string said;
  driver.AnswerBox("PortalkUSB", "*", [&](const std::string&, const std::string& text, UINT) {
    said = text;
    return IDOK;
  });
  ASSERT_TRUE(Update97());
  EXPECT_EQ(said.rfind("Update Configuration failed.  See error log.", 0), 0u) << said;
  EXPECT_NE(said.find("Failed: "), std::string::npos) << said;
  // One more than before: the refused first command is recorded and nothing follows it.
  EXPECT_EQ(Sent(instrument).size(), sent.size() + 1);
}

// A program that writes its folder and arguments, a line each, to `record`.
void WriteRecordingProgram(const std::filesystem::path& path, const std::filesystem::path& record) {
  std::filesystem::create_directories(path.parent_path());
  // The script writes to a .tmp file and renames it at the end, so a test polling for the record
  // never finds it half written. The folder comes first, which puts a line end before the first
  // argument too.
  tw::testing::WriteFile(path, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                                   record.string() + ".tmp' && /bin/mv '" + record.string() + ".tmp' '" +
                                   record.string() + "'\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_F(Twl97Update, PlotAndExportStartTheLoggerSoftwareWithTheRecentUploads) {
  namespace fs = std::filesystem;
  const fs::path programs = tw::testing::SandboxDir() / "programs";
  const fs::path runtime = tw::testing::SandboxDir() / "runtime";
  const fs::path record = tw::testing::SandboxDir() / "javaw.txt";
  // Its content does not matter, since the javaw found below is a shell script that never opens
  // it.
  tw::testing::WriteFile(programs / "PortalkUSB-TWL97" / "LaunchPortalkUSB.jar", "jar");
  WriteRecordingProgram(runtime / "javaw", record);
  const char* path = std::getenv("PATH");
  // Copied, because the pointer from getenv may no longer hold once setenv has changed the
  // variable.
  const std::string savedPath = path ? path : "";
  // The recording javaw's folder comes first, so it is found before an installed one.
  setenv("PATH", (runtime.string() + ":/usr/bin:/bin").c_str(), 1);
  Plug("TWL97", "0970000042");
  Start({"/DeviceType=TWL97"});
  // Replaces the folder that the fixture's SetUp chose; TearDown clears it again.
  TWTerminal::SetLauncherProgramFolder(programs.string() + "/");
  ASSERT_TRUE(Rescan());
  for (const auto& [button, which, settings] :
       {std::tuple{IDC_97_PLOT, "-plot97", GetProgramPaths().plotSettings},
        std::tuple{IDC_97_EXPORT, "-export97", GetProgramPaths().exportSettings}}) {
    // Otherwise the second button's wait would end at once on the file left by the first.
    fs::remove(record);
    ASSERT_TRUE(driver.Click(Panel(), button));
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(record); }));
    const std::string lines = tw::testing::ReadFile(record);
    // The line ends around the text make whole lines match, and the three arguments must follow
    // one another in this order.
    EXPECT_NE(lines.find(std::string("\n") + which + "\n-MRU=" + GetProgramPaths().mostRecentUploads + "\n-PSU=" +
                         settings + "\n"),
              std::string::npos)
        << lines;
  }
  setenv("PATH", savedPath.c_str(), 1);
}

// The state file's text as the generic middle panel shows it: between its
// tags when it has the opening one, every kind of line end one line end.
TEST(GenericMiddlePanel, ShowsTheStateBetweenItsTagsALineForEachLine) {
  struct {
    const char* file;
    const char* shown;
  } cases[] = {
      {"<?xml?>\r\n<InstrumentState>\r\n  <A/>\r\n<B/>\r\n</InstrumentState>\r\n", "<A/>\r\n<B/>\r\n"},
      {"<InstrumentState>\n<A/>\n<B/>", "<A/>\r\n<B/>"},                       // no closing tag
      {"<A/>\r\n</InstrumentState>\r\n", "<A/>\r\n</InstrumentState>\r\n"},  // no opening tag: all of it
      {"<InstrumentState>\r<A/>\r<B/>\r</InstrumentState>", "<A/>\r\n<B/>\r\n"},  // lone CR
      {"<InstrumentState>\n\r<A/>\n\r<B/>\n\r</InstrumentState>", "<A/>\r\n<B/>\r\n"},
      {"<InstrumentState></InstrumentState>", "<InstrumentState></InstrumentState>"},  // nothing between
  };
  // In the first case the line end and the indentation after the opening tag are dropped, while
  // the line end before the closing tag stays. In the fifth, LF CR counts as one line end, not
  // two.
  for (const auto& c : cases) EXPECT_EQ(CGenericMiddlePannel::TextOfStateFile(c.file), c.shown) << c.file;
}

class PanelEdges : public ProgramTest {};

// With no device chosen (two are there), the right panel of the program's
// kind stands with what would act on a device disabled.
TEST_F(PanelEdges, WithoutADeviceTheRightPanelCannotActOnOne) {
  for (const bool twl97 : {false, true}) {
    SCOPED_TRACE(twl97);
    const std::string type = twl97 ? "TWL97" : "TWL83plus";
    // Two of them, because a single device would be selected by itself.
    Plug(type, twl97 ? "0970000001" : "0830000001");
    Plug(type, twl97 ? "0970000002" : "0830000002");
    Start(twl97 ? std::vector<std::string>{"/DeviceType=TWL97"} : std::vector<std::string>{});
    ASSERT_TRUE(Rescan());
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Status(), "2 devices connected; no device selected.");
    ASSERT_NE(dialog->GetRightPanel(), nullptr);
    const HWND panel = dialog->GetRightPanel()->m_hWnd;
    EXPECT_FALSE(TestDriver::IsEnabled(panel, IDC_UPDATE_CONFIGURATION));
    if (twl97) {
      EXPECT_NE(dynamic_cast<CTWL97RightPanel*>(dialog->GetRightPanel()), nullptr);
      EXPECT_FALSE(TestDriver::IsEnabled(panel, IDC_97_UPLOAD));
    } else {
      EXPECT_NE(dynamic_cast<CTWL83plusRightPanel*>(dialog->GetRightPanel()), nullptr);
    }
    // Undone by hand so that the next round starts from nothing: the window goes before the
    // shutdown, `started` keeps TearDown from shutting down again, and the loggers are unplugged
    // so that the next count is 2 and not 4.
    CloseWindow();
    app.ShutDown();
    started = false;
    instruments.clear();
  }
}

// A logger of a type the program does not know: its state in the middle
// panel, no right panel.
TEST_F(PanelEdges, AnUnknownTypeGetsAMiddlePanelAndNoRightPanel) {
  Plug("TWL99", "0991234");
  Start();
  ASSERT_TRUE(Rescan());
  ASSERT_NE(Selected(), nullptr);
  ASSERT_NE(Selected()->m_pRecord, nullptr);
  EXPECT_EQ(Selected()->m_pRecord->DeviceType, "TWL99");
  auto* middle = dynamic_cast<CGenericMiddlePannel*>(dialog->GetMiddlePanel());
  ASSERT_NE(middle, nullptr);
  EXPECT_NE(TestDriver::Text(middle->m_hWnd, IDC_GENERIC_TEXT).find("DeviceType='TWL99'"), std::string::npos);
  EXPECT_EQ(dialog->GetRightPanel(), nullptr);
}

// Enter and Escape in a panel are the panel's, and leave it standing.
TEST_F(PanelEdges, EnterAndEscapeInAPanelKeepIt) {
  Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  // Both the object and its window handle are kept, to tell a panel that survived from one that
  // was destroyed and made again.
  CRemovablePanel* right = dialog->GetRightPanel();
  ASSERT_NE(right, nullptr);
  const HWND panel = right->m_hWnd;
  ::SetFocus(TestDriver::Control(panel, IDC_INTERVAL));
  for (const UINT key : {VK_RETURN, VK_ESCAPE}) {
    driver.PressKey(key);
    // Lets whatever the key posted be handled before the checks; a panel closing late would go
    // unnoticed otherwise.
    TestDriver::PumpPending();
    EXPECT_TRUE(IsWindow(panel)) << key;
    EXPECT_TRUE(IsWindowVisible(panel)) << key;
    EXPECT_EQ(dialog->GetRightPanel(), right) << key;
    EXPECT_TRUE(IsWindow(Main())) << key;
  }
  // As the dialog manager would send them.
  SendMessage(panel, WM_COMMAND, IDOK, 0);
  SendMessage(panel, WM_COMMAND, IDCANCEL, 0);
  SendMessage(panel, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(panel));
  EXPECT_EQ(dialog->GetRightPanel(), right);
}

}  // namespace
}  // namespace usbtest
