// Programming the auto-fire module and the Sipper: the pressures as counts,
// the refusals before the first byte, the sequence the simulated module
// receives, and a run that fails in the middle, started as the controller's
// Program command starts it.
#include <algorithm>
#include <sstream>

#include "platform/config/SensorKinds.h"
#include "platform/instruments/FiringController.h"
#include "platform/testing/GoldenFile.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/CTDImportExport.h"
#include "terminals/autofire/ConfigurationDialog.h"
#include "terminals/autofire/ConfigureBottleClosurePressureTime.h"
#include "terminals/autofire/ConfigureFileSetup.h"
#include "terminals/autofire/Program.h"
#include "terminals/autofire/SettingsImportExport.h"
#include "terminals/autofire/ProgramHoldfast.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

// Two conventions fix the counts. With no sensor the pressure itself is cut to a whole number, so
// 10.9 gives 10, and 4096 is refused because 4095 is the highest count. With a sensor the
// coefficients decide: 10 dbar gives 29 for a slope of 1 and also for a slope of -1, because the
// counts are negated in that case.
TEST(PressureCounts, AsATableOfSensorsAndPressures) {
  struct SCase {
    const char* what;
    bool sensor;
    double a0, a1, a2, pressure;
    // std::nullopt stands for a pressure that has no usable count. It must stay distinct from 0,
    // which is a possible count.
    std::optional<int> counts;
  };
  const SCase cases[] = {
      {"whole decibars without a sensor", false, 0, 0, 0, 10.9, 10},
      {"beyond the counts without a sensor", false, 0, 0, 0, 4096, std::nullopt},
      {"linear", true, 0, 1, 0, 10, 29},
      {"A1 negative: negated", true, 0, -1, 0, 10, 29},
      {"the root nearer the linear estimate", true, 0, 1, 0.0001, 10, 29},
      {"the other root when it is nearer", true, 0, -1, -0.0001, 10, 29},
      {"no real root", true, 100, 1, 1, 10, std::nullopt},
      {"no slope", true, 0, 0, 0, 10, std::nullopt},
      {"beyond 4095", true, 0, 0.001, 0, 10, std::nullopt},
      {"not a number", false, 0, 0, 0, std::nan(""), std::nullopt},
  };
  // The sensor is built in each pass, so no coefficient carries over from the row before. Rows
  // with `sensor` false pass a null pointer, which selects the conversion in whole decibars.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CPressureStrainGaugeSensor sensor;
    sensor.A0 = c.a0;
    sensor.A1 = c.a1;
    sensor.A2 = c.a2;
    const std::optional<int> got = PressureToCounts(c.pressure, c.sensor ? &sensor : nullptr);
    EXPECT_EQ(got, c.counts);
  }
  // The three accepted digits equal 76800 divided by the rate: 76800 / 9600 = 8, 76800 / 19200 =
  // 4, 76800 / 4800 = 16. The refused rates give no whole digit: 57600 would need 1.33, 7000 about
  // 10.97, and 0 has no quotient at all.
  EXPECT_EQ(RealTimeRateDigit(9600), 8);
  EXPECT_EQ(RealTimeRateDigit(19200), 4);
  EXPECT_EQ(RealTimeRateDigit(4800), 16);
  for (int refused : {0, 57600, 115200, 7000}) EXPECT_EQ(RealTimeRateDigit(refused), std::nullopt) << refused;
  // The character is the zero-based position added to the code of '0'. Position 23, the last of
  // twenty-four, gives 48 + 23 = 71, which is 'G'. Positions from 10 up therefore become
  // punctuation before they become letters: 11 gives ';'.
  EXPECT_EQ(SequenceCharacter(0), '0');
  EXPECT_EQ(SequenceCharacter(23), 'G');
}

// Shared steps for the programming tests: start a simulated instrument and a connected controller,
// run the program to its end, then compare three views of the run: what the run says it sent, what
// the module recorded, and what the user was told in the box and the log.
class Programming : public ControllerTest {
 protected:
  // Returns void because ASSERT_TRUE leaves a function with a plain return. The stack has no CTD
  // behind the sampler, so tests that need one start the stack and the controller themselves.
  void StartModule(const std::function<void(CSettings&)>& adjust) {
    StartStack("AFM", "");
    StartController(kAFMNoCTD, adjust);
    ASSERT_TRUE(controller->IsConnected());
  }
  // As the Program command starts it: the cancel event reset, the checks and
  // Prepare on the window thread, the progress window, the thread.
  CProgram* Run(bool cancelFirst = false) { return RunProgramming(cancelFirst); }
  // A run that fails at `command` with `told` in its box and its log line; the run.
  const CProgram* RunToItsFailure(const std::string& command, const std::string& told) {
    std::string shown;
    // The pattern keeps `told` up to and including " failed at ", which is 11 characters long, and
    // leaves the rest to the star. A box naming another command is thus still answered, and the
    // difference shows in the full comparison after the run. `told` must contain that phrase. The
    // answer has to be registered before the run starts, since the box opens during it.
    driver.AnswerBox("PortalkAF2", told.substr(0, told.find(" failed at ") + 11) + "*",
                     [&](const std::string&, const std::string& text, UINT) {
                       shown = text;
                       return IDOK;
                     });
    const CProgram* program = Run();
    // EXPECT_NE with an explicit return stands in for ASSERT_NE, which does not compile in a
    // function that returns a value. Callers that go on to use the result must check it for null.
    EXPECT_NE(program, nullptr);
    if (!program) return nullptr;
    EXPECT_FALSE(program->Succeeded());
    EXPECT_EQ(program->FailedCommand(), command);
    EXPECT_EQ(shown, told);
    // The log is searched for the text up to the first colon, for example "PROGRAM: Programming
    // the AFM failed at 'ta110'". The reason after the colon is checked in the box alone.
    EXPECT_NE(Log().find("PROGRAM: " + told.substr(0, told.find(':'))), std::string::npos);
    EXPECT_EQ(Log().find("was programmed"), std::string::npos) << "never the success path";
    return program;
  }
  // Gives the requests in the form Sent() uses, so the two lists can be compared directly.
  // Requests made up of line ends alone, such as the wake-up and the final one, are dropped. That
  // test also drops empty requests, which keeps back() valid. The device is not looked at, so with
  // a CTD in the stack its requests would be listed as well.
  std::vector<std::string> ModuleTook() {
    std::vector<std::string> took;
    for (const auto& r : instrument->Stack()->Requests())
      if (r.bytes.find_first_not_of("\r\n") != std::string::npos)
        took.push_back(r.bytes.back() == '\r' ? r.bytes + '\n' : r.bytes);
    return took;
  }
};

TEST_F(Programming, TheUpcastWithTheBottomBottleReachesTheModuleCommandByCommand) {
  StartModule([](CSettings& s) {
    s.m_BottleClosureOption = 1;
    s.m_BottomBottleEnabled = 1;
    s.m_NumberOfBottles = 4;
    // The first bottle is the bottom bottle, and its 1000 does not reach the module: the expected
    // list has "pa04095", index 0 with the highest count, in its place. The other three go out as
    // entered.
    const double pressures[] = {1000, 500, 200, 100};
    for (int i = 0; i < 4; ++i) s.m_Bottles[i].m_FireAt = pressures[i];
  });
  CProgram* program = Run();
  ASSERT_NE(program, nullptr);
  // In the table commands the index follows the letters directly and the value follows the index:
  // "pa1500" is bottle index 1 at 500, and "ba22" is index 2 at position character '2'. The
  // pressures all go before the positions.
  const std::vector<std::string> expected = {
      "bt0\r\n", "br16\r\n", "bl1\r\n",  "pt1\r\n",   "bby\r\n",   "bbt5\r\n",  "bbp10\r\n", "bup500\r\n",
      "bud10\r\n", "bn4\r\n", "pa04095\r\n", "pa1500\r\n", "pa2200\r\n", "pa3100\r\n", "ba00\r\n", "ba11\r\n",
      "ba22\r\n", "ba33\r\n"};
  EXPECT_EQ(program->Sent(), expected);
  EXPECT_TRUE(program->Succeeded());
  EXPECT_EQ(ModuleTook(), expected) << "every command at the module, in order";
  auto* module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  ASSERT_NE(module, nullptr);
  const tw::instruments::SFireTable table = module->FireTable();
  EXPECT_EQ(table.values.at("bl"), 1);
  EXPECT_EQ(table.values.at("bn"), 4);
  EXPECT_EQ(table.values.at("bup"), 500);
  EXPECT_EQ(table.bottomBottle, true);
  EXPECT_EQ(table.pressures, (std::map<int, int>{{0, 4095}, {1, 500}, {2, 200}, {3, 100}}));
  EXPECT_EQ(table.positions, (std::map<int, int>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  EXPECT_TRUE(module->Refused().empty());
  // "dc" lists what it keeps as the commands that stored it: the same commands, in its own order.
  std::vector<std::string> listed;
  // getline removes the line feed, and a carriage return is removed if there is one, before both
  // are added again. The listing therefore compares equal to the sent commands whichever line
  // ending it uses.
  std::istringstream listing(module->ClosureParameters());
  for (std::string line; std::getline(listing, line);)
    listed.push_back((line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1)) + "\r\n");
  // Sorting a copy leaves `expected` in sending order. Comparing sorted lists, not sets, also
  // catches a command that is listed twice or is absent.
  std::vector<std::string> sorted = expected;
  std::sort(listed.begin(), listed.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(listed, sorted);
  EXPECT_EQ(CurrentWorkerThreadGUI(), nullptr) << "1042 closed the progress window";
  EXPECT_EQ(Log().find("PROGRAM: Programming"), std::string::npos) << "no failure";
}

// The fire table as the configuration dialog edits it and its Setup File
// page saves it: the setup file read back programs the module with it.
TEST_F(Programming, ATableEditedInTheConfigurationDialogAndSavedReachesTheModule) {
  using Times = CConfigureBottleClosurePressureTime;
  const std::string psa = (tw::testing::SandboxDir() / "edited.psa").string();
  {
    std::unique_ptr<CSettings> copy(CSettings::Create(kAFMNoCTD));
    // The raw pointer is taken before the move that hands the settings to the dialog. It is valid
    // while the dialog lives. The pages work on it and are declared after the dialog, so they are
    // destroyed first.
    CSettings* edited = copy.get();
    CConfigurationDialog dialog(nullptr, std::move(copy), kAFMNoCTD);
    CBuildDlg builder(1024, 512);
    const auto pages = MakeConfigurationPages(kAFMNoCTD, edited, builder);
    for (const auto& page : pages) dialog.AddPage(page.get());
    // The steps are registered here and run once DoModal shows the dialog. They edit the times on
    // tab 2, then save from tab 0. The dialog is left with IDCANCEL, so the table can reach the
    // module only through the saved file, not through an accepted dialog.
    driver.OnDialog("AFM with No CTD Configuration Options", [&](HWND d) {
      ASSERT_TRUE(driver.SelectTab(dialog.Tabs().GetSafeHwnd(), 2));
      const HWND times = dialog.Tabs().Page(2)->GetPageWindow()->GetSafeHwnd();
      ASSERT_TRUE(driver.SelectCombo(times, Times::IDC_COUNT, "3"));
      // Positions are entered counting from 1 and stored counting from 0: 7, 3 and 12 become 6, 2
      // and 11, and 11 is sent as ';'. The minutes are sent whole, so 12.5 goes out for index 1 as
      // "ta112", that is, 12.
      const char* positions[] = {"7", "3", "12"};
      const char* minutes[] = {"5", "12.5", "40"};
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver.SetText(times, Times::IDC_POSITION_FIRST + i, positions[i]));
        ASSERT_TRUE(driver.SetText(times, Times::IDC_VALUE_FIRST + i, minutes[i]));
      }
      ASSERT_TRUE(driver.SelectTab(dialog.Tabs().GetSafeHwnd(), 0));
      // The path is queued before the click, because the click is what opens the file dialog.
      driver.AnswerFileDialog(psa);
      ASSERT_TRUE(driver.Click(dialog.Tabs().Page(0)->GetPageWindow()->GetSafeHwnd(), CConfigureFileSetup::IDC_SAVE_AS));
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  std::unique_ptr<CSettings> saved = ReadSettingsFile(psa);
  ASSERT_NE(saved, nullptr);
  StartStack("AFM", "");
  // The port is set after the copy, so that the controller uses the test's port whatever port the
  // file carried.
  StartController(kAFMNoCTD, [&](CSettings& s) {
    saved->CopySettings(s);
    s.m_ComPort = kControllerPort;
  });
  CProgram* program = Run();
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->Succeeded());
  auto* module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  ASSERT_NE(module, nullptr);
  const tw::instruments::SFireTable table = module->FireTable();
  EXPECT_EQ(table.values.at("bn"), 3);
  EXPECT_EQ(table.positions, (std::map<int, int>{{0, 6}, {1, 2}, {2, 11}}));
  const std::vector<std::string> took = ModuleTook();
  for (const char* command : {"bn3\r\n", "ta05\r\n", "ta112\r\n", "ta240\r\n", "ba06\r\n", "ba12\r\n", "ba2;\r\n"})
    EXPECT_NE(std::find(took.begin(), took.end(), command), took.end()) << command;
}

// Through the Program command: its consistency check, then Prepare.
TEST_F(Programming, ValuesTheModuleCannotTakeAreRefusedBeforeTheFirstByte) {
  struct SCase {
    const char* what;
    int type;
    std::function<void(CSettings&)> adjust;
    const char* box;
  };
  // Builds an adjustment that fills a whole table with positions 0, 1, 2 and so on. The returned
  // lambda must capture by value: `option` and `values` are gone by the time it is called.
  const auto table = [](int option, std::vector<double> values) {
    return [=](CSettings& s) {
      s.m_BottleClosureOption = option;
      s.m_BottomBottleEnabled = 0;
      s.m_NumberOfBottles = static_cast<int>(values.size());
      for (std::size_t i = 0; i < values.size(); ++i) {
        s.m_Bottles[i].m_FireAt = values[i];
        s.m_Bottles[i].m_Position = static_cast<int>(i);
      }
    };
  };
  // Chains two adjustments, the second applied over the first. The position cases depend on this
  // order: the table writes valid positions, then one bottle is spoilt.
  const auto then = [](std::function<void(CSettings&)> first, std::function<void(CSettings&)> more) {
    return [=](CSettings& s) {
      first(s);
      more(s);
    };
  };
  // A box text that ends in a star fixes only its beginning; the others give the whole message.
  // Box texts count from 1 where the settings count from 0: index 3 is "Bottle 4", and position 24
  // would be the 25th. The value 5000 is too deep because, with no sensor, decibars are taken as
  // counts and 4095 is the limit.
  const SCase cases[] = {
      {"57600", kAFMNoCTD, [](CSettings& s) { s.m_RealTimeBaudRate = 57600; },
       "The real-time baud rate 57600 cannot be set*"},
      {"0", kAFMNoCTD, [](CSettings& s) { s.m_RealTimeBaudRate = 0; }, "The real-time baud rate 0 cannot be set*"},
      {"too deep", kAFMNoCTD, table(0, {100, 200, 300, 5000}),
       "Bottle 4's pressure of 5000 dbar cannot be given to the AFM*"},
      {"too many bottles", kAFMNoCTD, [](CSettings& s) { s.m_NumberOfBottles = 30; }, "Error:\n*"},
      {"a negative time", kAFMNoCTD, table(2, {-5, 10, 20}),
       "Error:\n\nElapsed times since Arm must not be negative."},
      {"times that fall", kAFMNoCTD, table(4, {10, 20, 15}), "Error:\n\nClosure times must increase."},
      {"rising upcast pressures", kAFM69plusV2, table(1, {300, 200, 250}),
       "Error:\n\nUpcast pressures must decrease."},
      {"a position beyond the sampler", kAFMNoCTD,
       then(table(2, {5, 10, 20}), [](CSettings& s) { s.m_Bottles[1].m_Position = 24; }),
       "Error:\n\nBottle position range is 1 - 24."},
      {"a repeated position", kAFMNoCTD,
       then(table(2, {5, 10, 20}), [](CSettings& s) { s.m_Bottles[2].m_Position = 0; }),
       "Error:\n\nThere are bottle positions that have the same bottle numbers."},
  };
  StartModule(nullptr);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The settings are replaced under a controller that stays connected, so no case inherits
    // values from the one before. The simulated stack need not match the type under test, as a
    // refused program sends it nothing.
    frame.settings.reset(CSettings::Create(c.type));
    frame.settings->m_ComPort = kControllerPort;
    c.adjust(*frame.settings);
    const std::size_t requests = instrument->Stack()->Requests().size();
    bool shown = false;
    driver.AnswerBox("PortalkAF2", c.box, [&](const std::string&, const std::string&, UINT) {
      shown = true;
      return IDOK;
    });
    controller->OnProgram();
    // Guards against a case that passes silently: with no box at all, the checks on the worker and
    // the request count could still hold.
    EXPECT_TRUE(shown);
    EXPECT_EQ(controller->CurrentWorker(), nullptr) << "no run started";
    EXPECT_EQ(instrument->Stack()->Requests().size(), requests) << "not one byte";
  }
}

// A refusal is an answer followed by the prompt: it fails the run at its
// command, the sampler's or the CTD's, and nothing after it is sent.
void ThreeTimes(CSettings& s) {
  // Option 2 fires by minutes elapsed. The values rise and the positions differ, so the table
  // passes the consistency checks and a run with it can fail only later, at a command.
  s.m_BottleClosureOption = 2;
  s.m_NumberOfBottles = 3;
  const double minutes[] = {5, 10, 20};
  for (int i = 0; i < 3; ++i) {
    s.m_Bottles[i].m_FireAt = minutes[i];
    s.m_Bottles[i].m_Position = i;
  }
}

TEST_F(Programming, ACommandTheModuleRefusesFailsTheRunWithTheCommandNamed) {
  StartModule(ThreeTimes);
  auto* module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  ASSERT_NE(module, nullptr);
  // The argument is a prefix. Of the three time commands "ta05", "ta110" and "ta220" it matches
  // the middle one, so the run has a command before the failure and would have one after it.
  module->RefuseCommandsOf("ta1");
  const CProgram* program = RunToItsFailure(
      "ta110", "Programming the AFM failed at 'ta110': the AFM answered '?CMD ta110'. The AFM may hold part of the "
               "new bottle table; program it again before deployment.");
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(module->Refused(), std::vector<std::string>{"ta110"});
  // rfind with a start of 0 returns 0 only if the text begins with the prefix, so this is a
  // starts-with test.
  for (const std::string& sent : program->Sent()) EXPECT_NE(sent.rfind("ta2", 0), 0u) << "nothing after it: " << sent;
}

TEST_F(Programming, ACommandTheCtdRefusesFailsTheRunWithTheCommandNamed) {
  // A TWL 69 behind the sampler, which knows no output format.
  StartStack("AFM", "TWL69");
  StartController(kAFM69plusV2, ThreeTimes);
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  // This message does not warn of a partly written bottle table, unlike the one for a command the
  // sampler refuses, because the command that failed is the CTD's.
  RunToItsFailure("outputformat=4",
                  "Programming the TWL 69plusV2 failed at 'outputformat=4': the TWL 69plusV2 answered 'unknown "
                  "command: outputformat=4'. Program it again before deployment.");
}

TEST_F(Programming, SilenceInTheMiddleEndsTheRunAtItsCommandWithTheMessage) {
  StartModule([](CSettings& s) {
    s.m_BottleClosureOption = 2;
    s.m_NumberOfBottles = 6;
  });
  // Silence from the third "ba" on.
  std::atomic<bool> silenced{false};
  // The watcher polls from its own thread because Run keeps the test thread until the run is over.
  // Characters go out 50 ms apart, so the six of "ba22\r\n" take about 300 ms, and a poll every
  // 200 microseconds sees the second "ba" well before the third is complete. The fault is added
  // once, since the flag then ends the loop.
  std::thread watcher([&] {
    while (!silenced) {
      int bas = 0;
      for (const std::string& r : ModuleTook()) bas += r.rfind("ba", 0) == 0;
      if (bas >= 2) {
        instrument->AddFault({tw::instruments::EFault::kSilence, instrument->Line().Statistics().produced});
        silenced = true;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::string told;
  driver.AnswerBox("PortalkAF2", "Programming the AFM failed at*", [&](const std::string&, const std::string& text, UINT) {
    told = text;
    return IDOK;
  });
  CProgram* program = Run();
  // Ends the watcher even if it never saw two "ba" commands. The join must come before the first
  // ASSERT: a failing ASSERT returns from the test, and destroying a thread that is still joinable
  // terminates the process.
  silenced = true;
  watcher.join();
  ASSERT_NE(program, nullptr);
  EXPECT_FALSE(program->Succeeded());
  EXPECT_EQ(program->FailedCommand(), "ba22");
  EXPECT_EQ(told, "Programming the AFM failed at 'ba22': no answer. The AFM may hold part of the new bottle table; "
                  "program it again before deployment.");
  EXPECT_NE(Log().find("PROGRAM: Programming the AFM failed at 'ba22'"), std::string::npos);
  EXPECT_EQ(Log().find("was programmed"), std::string::npos) << "never the success path";
  EXPECT_EQ(CurrentWorkerThreadGUI(), nullptr);
  EXPECT_FALSE(controller->IsBusy());
  // The module holds the part of the table it took, as the message says.
  auto* module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  ASSERT_NE(module, nullptr);
  // All six times were stored because the times are sent before the positions. The silence began
  // among the positions.
  EXPECT_EQ(module->FireTable().times.size(), 6u);
  EXPECT_EQ(module->FireTable().positions.size(), 3u) << "the third taken, never answered";
}

TEST_F(Programming, TheModuleRefusesWhatIsOutsideItsRange) {
  StartModule(nullptr);
  auto* module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  ASSERT_NE(module, nullptr);
  // "paO100" has the letter O where the index belongs, and "pa05000" asks for 5000 at index 0,
  // above 4095. In "ba0O" the letter O would mean position 79 - 48 = 31, beyond the last one, 23.
  // "bnx" has no number.
  const char* refused[] = {"paO100\r\n", "pa05000\r\n", "ba0O\r\n", "it7\r\n", "bnx\r\n"};
  // Shared by the workers of successive passes, so the module is woken once. A plain bool is
  // enough because each pass waits for its worker's result before the next one starts. If the
  // wake-up fails, the flag stays false and the next command tries again.
  bool awake = false;
  for (const char* command : refused) {
    const std::size_t before = module->Refused().size();
    auto worker = std::make_unique<CTestWorker>([&](CTestWorker&) {
      if (!awake && !controller->WakeUpInstrument(false)) return 0;
      awake = true;
      return controller->SendCommandAndWaitForPrompt(command, 3);
    });
    // The raw pointer is kept because the controller takes ownership of the worker, and `worker`
    // is null after the move.
    CTestWorker* running = worker.get();
    worker->SetController(controller.get());
    worker->SetPromptWatcher(&controller->PromptWatcher());
    controller->SetCurrentWorker(std::move(worker));
    ASSERT_TRUE(running->StartThread());
    // A result of 0 or more ends the wait, so a failed wake-up, which returns 0, ends it too and
    // is then reported by the check for 1.
    RunUntil([&] { return running->result.load() >= 0; });
    EXPECT_EQ(running->result.load(), 1) << "answered with its prompt";
    EXPECT_EQ(module->Refused().size(), before + 1) << command;
  }
  EXPECT_EQ(module->FireTable(), tw::instruments::SFireTable{}) << "nothing kept";
}

TEST_F(Programming, CancelBeforeTheFirstCommandSendsOnlyTheFinalLineEnd) {
  StartModule(nullptr);
  driver.AnswerBox("PortalkAF2", "Programming the AFM failed at 'bt0': cancelled.*", IDOK);
  // Counted after the connection is made, so its requests stay out of the comparison.
  const std::size_t before = instrument->Stack()->Requests().size();
  CProgram* program = Run(true);
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->Sent().empty());
  // The run names the command it was about to send, without its line end, although Sent() is
  // empty.
  EXPECT_EQ(program->FailedCommand(), "bt0");
  // The request count is read again in each turn, so a request that arrives during the loop is
  // checked as well. The loop does not demand that one arrives.
  for (std::size_t i = before; i < instrument->Stack()->Requests().size(); ++i)
    EXPECT_EQ(instrument->Stack()->Requests()[i].bytes, "\r\n");
}


// What the module receives for each closure mode, kept as golden records:
// the Sipper's six positions and the module's twenty-four, sequence
// characters "0" to "G", every character 50 ms after the one before.
TEST_F(Programming, EachClosureModeGivesTheRecordKeptForIt) {
  struct SCase {
    const char* name;
    const char* module;
    int type;
    int option;
    bool bottom;
  };
  const SCase cases[] = {
      {"afm_downcast_bottom", "AFM", kAFMNoCTD, 0, true},   {"afm_upcast", "AFM", kAFMNoCTD, 1, false},
      {"afm_elapsed", "AFM", kAFMNoCTD, 2, false},          {"afm_stationary", "AFM", kAFMNoCTD, 3, false},
      {"sipper_downcast_bottom", "Sipper", kSipperNoCTD, 0, true}, {"sipper_upcast", "Sipper", kSipperNoCTD, 1, false},
      {"sipper_elapsed", "Sipper", kSipperNoCTD, 2, false}, {"sipper_stationary", "Sipper", kSipperNoCTD, 3, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh instrument and controller. The old controller goes first, while the
    // instrument it is connected to still runs. In the first pass there is none yet.
    if (controller) {
      controller->Cleanup();
      controller->DestroyWindow();
      controller.reset();
    }
    if (instrument) instrument->Stop();
    StartStack(c.module, "");
    StartController(c.type, [&](CSettings& s) {
      s.m_BottleClosureOption = c.option;
      s.m_BottomBottleEnabled = c.bottom ? 1 : 0;
      s.m_NumberOfBottles = s.m_MaxBottles;
      for (int i = 0; i < s.m_NumberOfBottles; ++i) {
        // Times rise from 5 by 3 minutes, reaching 74 for bottle 24. Pressures fall from 2000 by
        // 80, reaching 160 for bottle 24 or 1600 for bottle 6, which keeps them between 0 and
        // 4095.
        s.m_Bottles[i].m_FireAt = c.option == 2 ? 5 + 3 * i : 2000 - 80 * i;
        // Positions run backwards, so index 0 gets 23 on the 24-bottle module and is sent as 'G'.
        // With positions equal to the indexes, a mix-up of the two would not show in the record.
        s.m_Bottles[i].m_Position = s.m_NumberOfBottles - 1 - i;
      }
    });
    CProgram* program = Run();
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->Succeeded());
    // The run's final line end, at the module.
    RunUntil([&] {
      const auto requests = instrument->Stack()->Requests();
      return !requests.empty() && requests.back().bytes == "\r\n" && requests.size() > 4;
    });
    std::string record;
    const auto requests = instrument->Stack()->Requests();
    uint64_t characters = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
      // The wake-up line ends before the first command (how many reach a sleeping module varies).
      if (requests[i].bytes.find_first_not_of("\r\n") == std::string::npos) continue;
      // The stack may end a request at its CR when the LF comes exactly one pause later.
      tw::instruments::SStackRequest request = requests[i];
      if (request.bytes.back() == '\r') request.bytes += '\n';
      record += tw::instruments::DescribeRequest(request) + "\n";
      // The time is measured from the stamp of the first request, so the characters of that
      // request are not counted. The bytes as received are counted, not the copy completed with a
      // line feed.
      if (i > 0) characters += requests[i].bytes.size();
    }
    // 50 ms a character: the module, which stamps a request as it reads it,
    // may have read the first one late, never the run's own pauses short.
    EXPECT_GE(requests.back().ticks - requests.front().ticks + 2000, 50 * characters);
    tw::testing::ExpectSameAsGoldenFile(record, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / (std::string("program_") + c.name + ".txt"));
  }
}

// The configuration a first run starts with, against the sampler and the
// CTD it names: every command taken, the CTD left in its output format.
TEST_F(Programming, TheFirstRunDefaultProgramsTheModuleAndItsTwl69plus) {
  StartStack("AFM", "TWL69plus");
  StartController(kAFM69plusV2);
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  CProgram* program = Run();
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->Succeeded()) << program->FailedCommand();
  auto* module = dynamic_cast<tw::instruments::CFiringControllerDevice*>(instrument->FiringController());
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->Refused().empty());
  EXPECT_EQ(module->FireTable().values.at("it"), 3);
  bool format = false, status = false;
  // `status` is set only once `format` is true, so a "ds" sent to the CTD before the output format
  // does not count.
  for (const auto& r : instrument->Stack()->Requests()) {
    format = format || (r.device == "TWL69plus" && r.bytes == "outputformat=4\r\n");
    status = status || (format && r.device == "TWL69plus" && r.bytes == "ds\r\n");
  }
  EXPECT_TRUE(format);
  EXPECT_TRUE(status) << "its status asked after the format";
  EXPECT_NE(Log().find("PROGRAM: the AFM was programmed."), std::string::npos);
}

TEST(HoldfastCoefficients, AreWrittenWithTwoDigitsBeforeThePoint) {
  struct SCase {
    double value;
    const char* text;
  };
  // The exponent is one lower than in usual scientific notation, to make up for the second digit:
  // 123.456 is 1.23456e+02 and becomes 12.34560e+01. Zero follows the same pattern and gets the
  // exponent -01. A minus sign goes in front and takes no digit's place.
  for (const SCase& c : {SCase{123.456, "12.34560e+01"}, SCase{-0.001234, "-12.34000e-04"}, SCase{0, "00.00000e-01"},
                         SCase{5, "50.00000e-01"}, SCase{-41234.5, "-41.23450e+03"}})
    EXPECT_EQ(CProgramHoldfast::FormatCoefficient(c.value), c.text) << c.value;
}

TEST_F(Programming, ATwl69StrainGaugeWithANegativeSlopeSendsPt0AndNegatedCounts) {
  C69OxbowCTD ctd;
  // The sensor type is chosen before the search, which looks for a strain gauge. The pointer found
  // belongs to `ctd`.
  ASSERT_TRUE(ctd.SetPressureSensorType(1));
  auto* sensor = dynamic_cast<CPressureStrainGaugeSensor*>(ctd.GetSensor(ctd.FindSensor(SENSOR_PRESSURE_STRAIN_GAUGE, 0)));
  ASSERT_NE(sensor, nullptr);
  sensor->A0 = 0;
  sensor->A1 = -1;
  sensor->A2 = 0;
  const std::string path = (tw::testing::SandboxDir() / "twl69.xmlcon").string();
  // The file is written after the coefficients are set and before the controller starts, because
  // the settings refer to the CTD by this path alone.
  ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(&ctd, path.c_str()));
  StartStack("AFM", "TWL69");
  StartController(kAFM69, [&](CSettings& s) {
    s.m_XMLConPath = path;
    s.m_BaudRate = s.m_RealTimeBaudRate = 9600;
    s.m_DataBits = 8;
    s.m_Parity = 'N';
    s.m_BottleClosureOption = 0;
    s.m_NumberOfBottles = 2;
    s.m_Bottles[0].m_FireAt = 10;
    s.m_Bottles[1].m_FireAt = 20;
  });
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  CProgram* program = Run();
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->Succeeded());
  // The pressures 10 and 20 become 29 and 44 counts, sent as "pa029" and "pa144", and the rate
  // 9600 becomes "br8". "bbn" stands where the bottom-bottle run has "bby", "bbt5" and "bbp10".
  // The CTD's "ds" is not in this list, so it is looked for in the instrument's own record below.
  const std::vector<std::string> expected = {"it0\r\n", "bt0\r\n", "br8\r\n", "bl0\r\n", "pt0\r\n", "bbn\r\n",
                                             "bn2\r\n", "pa029\r\n", "pa144\r\n", "ba00\r\n", "ba11\r\n"};
  EXPECT_EQ(program->Sent(), expected);
  // The CTD step: its status asked, in profile mode.
  bool asked = false;
  for (const std::string& r : Requests()) asked = asked || r == "TWL69 took \"ds\\r\\n\" at 9600 8N1, DTR off";
  EXPECT_TRUE(asked);
  // Programming moves the port to the CTD for its step. Later commands to the module depend on the
  // target being set back.
  EXPECT_EQ(controller->Target(), kTargetFiringController) << "the port back at the module";
}

TEST_F(Programming, TheHoldfastTakesTheCoefficientsThenTheBottlesAndASilentOneIsTold) {
  C264PlusCTD ctd;
  auto* q = dynamic_cast<CPressureDigiquartzTC_Sensor*>(ctd.GetSensor(ctd.FindSensor(SENSOR_PRESSURE_DIGIQUARTZ_TC, 0)));
  ASSERT_NE(q, nullptr);
  q->C1 = 123.456;
  q->AD590B = -0.001234;
  const std::string path = (tw::testing::SandboxDir() / "deck.xmlcon").string();
  ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(&ctd, path.c_str()));
  StartStack("Holdfast", "TWL2plus");
  StartController(kHoldfast2plus, [&](CSettings& s) {
    s.m_XMLConPath = path;
    s.m_NumberOfBottles = 2;
    s.m_Bottles[0].m_FireAt = 1000.7;
    s.m_Bottles[1].m_FireAt = 500;
  });
  CProgram* program = Run();
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->Succeeded());
  const std::vector<std::string>& sent = program->Sent();
  // Ten coefficients come first, then seven settings from "batterytype" to "nb", then two commands
  // for each of the two bottles. Both "bs" commands precede both "bc" commands, which puts the
  // first "bc" at index 19. Bottles count from 1 here, and 1000.7 is cut to 1000.
  ASSERT_EQ(sent.size(), 10u + 7u + 4u);
  EXPECT_EQ(sent[0], "pc1=12.34560e+01\r\n");
  EXPECT_EQ(sent[9], "padb=-12.34000e-04\r\n");
  EXPECT_EQ(sent[10], "batterytype=nicad\r\n");
  EXPECT_EQ(sent[16], "nb=2\r\n");
  EXPECT_EQ(sent[17], "bs 1,1\r\n");
  EXPECT_EQ(sent[19], "bc 1,1000\r\n");
  // Silent from the start: the first coefficient fails, nothing else goes.
  instrument->AddFault({tw::instruments::EFault::kSilence, instrument->Line().Statistics().produced});
  driver.AnswerBox("PortalkAF2", "Programming the TWL 67plus V2 Holdfast failed at 'pc1=12.34560e+01': no answer.*", IDOK);
  CProgram* silent = Run();
  ASSERT_NE(silent, nullptr);
  EXPECT_FALSE(silent->Succeeded());
  // A command that got no answer is not listed in Sent(), although it is the one named in the
  // message.
  EXPECT_TRUE(silent->Sent().empty());
}

}  // namespace
}  // namespace autofire_test
