// PortalkIM's windows and command sets: the port dialog with the ID, the
// command sets loaded after a connect with the messages for missing files
// and an unknown remote modem, the instrument's title, the clock command's
// timing and an Abort during a connect.
#include <filesystem>

#include "platform/os/Clock.h"
#include "terminals/portalkv2/portalkim/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalkim/tests/PortalkIMHarness.h"

namespace pimtest {
namespace {

using tw::instruments::EModemKind;
using D = pt66im::CConfigureSerialPort;

// The titles of the sets at the top of the command tree.
std::vector<std::string> TreeTitles(pt66im::CCommandView* view) {
  // Only the top level is walked: the root item is the first set, and the sibling steps never go
  // down to the commands under a set. An empty tree has a null root item and gives an empty list,
  // so callers can poll this while the sets are still loading.
  std::vector<std::string> titles;
  for (HTREEITEM item = view->Tree().GetRootItem(); item; item = view->Tree().GetNextSiblingItem(item))
    titles.push_back(view->Tree().GetItemText(item).str());
  return titles;
}

class Program : public PortalkIMTest {
 protected:
  pt66im::CCommandView* View() {
    // Null until the frame and its command view exist, and also when the view window is of another
    // class, because the cast is a dynamic one.
    return Frame() && Frame()->GetCommandView() ? dynamic_cast<pt66im::CCommandView*>(&Frame()->GetCommandView()->GetViewWindow()) : nullptr;
  }
};

TEST_F(Program, PortDialogOffersTheModemRatesAndAFixedIdOfTwoDigits) {
  StartModem(ModemOptions(EModemKind::kSim));
  StartProgram();
  // The box and dialog handlers are registered before the menu is chosen, since the modal dialog
  // runs inside that choice. The box answers the first OK below, the one with 100.
  driver.AnswerBox("PortalkIM", "The fixed ID must be a number from 0 to 99.", IDOK);
  driver.OnDialog("Serial Port Configuration", [&](HWND d) {
    EXPECT_EQ(TestDriver::Items(d, D::IDC_BAUD),
              (std::vector<std::string>{"1200", "2400", "4800", "9600", "19200", "38400"}));
    // No fixed ID was stored, so the field starts disabled and takes text only after the choice is
    // clicked.
    EXPECT_FALSE(TestDriver::IsEnabled(d, D::IDC_FIXED_ID));
    EXPECT_TRUE(driver.Click(d, D::IDC_FIXED_ID_CHOICE));
    EXPECT_TRUE(TestDriver::IsEnabled(d, D::IDC_FIXED_ID));
    // 100 is the first number past the range of 0 to 99, so it tests the upper limit itself.
    EXPECT_TRUE(driver.SetText(d, D::IDC_FIXED_ID, "100"));
    EXPECT_TRUE(driver.Click(d, IDOK));  // refused: the dialog stays
    EXPECT_TRUE(driver.SetText(d, D::IDC_FIXED_ID, "5"));
    EXPECT_TRUE(driver.SelectCombo(d, D::IDC_BAUD, "19200"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Configure..."));
  TestDriver::PumpPending();
  // The settings are read back from the ini file, then the controller is asked, which shows that
  // the new ID is in use without another start or connect.
  EXPECT_EQ(Key(TWTerminal::KEY_USE_FIXED_ID), "1");
  EXPECT_EQ(Key(TWTerminal::KEY_FIXED_ID), "5");
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "19200");
  EXPECT_TRUE(Controller()->IdAvailable());
  EXPECT_EQ(Controller()->IdInUse(), 5);
}

TEST_F(Program, AStoredFixedIdOutsideTwoDigitsIsNone) {
  Write(TWTerminal::KEY_USE_FIXED_ID, "1");
  // The dialog refuses such a number, so it is written straight to the ini file, and before
  // StartProgram, so that start-up finds it there.
  Write(TWTerminal::KEY_FIXED_ID, "123");
  StartModem(ModemOptions(EModemKind::kSim));
  StartProgram();
  EXPECT_FALSE(Controller()->IdAvailable());
  EXPECT_NE(Log().find("The stored FixedID 123 is not an ID of 0 to 99 - ignored."), std::string::npos);
}

TEST_F(Program, CommandSetsOnConnectAndTheMissingFiles) {
  struct SCase {
    const char* name;
    std::vector<std::string> instrumentSets;
    bool withImmSet;
    const char* box;  // the beginning of the missing-file box, "" none
    std::vector<std::string> titles;
  };
  // The instrument's title lacks the "-IM" of its type because ProgramFolder copies the TWL66plus
  // set under the type's file name; the title comes from the set's content.
  const SCase cases[] = {
      {"all there", {"TWL66plus-IM"}, true, "", {"SIM Commands", "IMM Commands", "TWL66plus Commands"}},
      {"instrument's missing", {}, true, "Missing command file:\n\n*", {"SIM Commands", "IMM Commands"}},
      {"two missing", {}, false, "Missing command files:\n\n*", {"SIM Commands"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture has already run SetUp for the first pass, so each case tears down and sets up
    // again. TearDown stops the modem before its bus is replaced, and the bus goes before the
    // instruments whose responders it was given.
    TearDown();
    bus = std::make_unique<tw::instruments::CRs485Line>(tw::serial::SLineSettings{});
    instruments.clear();
    SetUp();
    const std::string folder = ProgramFolder(c.instrumentSets);
    // ProgramFolder empties the folder and copies the IMM set on each call, so the file can only
    // be taken away afterwards.
    if (!c.withImmSet) std::filesystem::remove(folder + "IMM_CommandSet.XML");
    // The instrument has to be on the bus before StartModem, which adds the bus as a station only
    // when it holds an ID.
    AddInstrument("TWL66plus-IM", 5);
    StartModem(ModemOptions(EModemKind::kSim));
    StartProgram(folder);
    std::string shown;
    // An empty box text means that none is expected; no answer is registered then, and a box that
    // came up would go to the driver's handler for the unexpected.
    if (*c.box)
      driver.AnswerBox("PortalkIM", c.box, [&](const std::string&, const std::string& text, UINT) {
        shown = text;
        return IDOK;
      });
    ASSERT_TRUE(Connect());
    // The connect thread may end before the box is shown, so its text is waited for; the case
    // without a box passes at once.
    ASSERT_TRUE(PumpUntil([&] { return !*c.box || !shown.empty(); }, 30));
    if (*c.box) {
      const bool two = !c.withImmSet;
      EXPECT_NE(shown.find(two ? "these files." : "this file."), std::string::npos) << shown;
      EXPECT_NE(shown.find(folder + "TWL66plus-IM_CommandSet.XML\n"), std::string::npos) << shown;
      EXPECT_NE(shown.find("\nNote: You can still use the program by typing commands.\nSee instrument manual for command "
                           "list."),
                std::string::npos);
      EXPECT_NE(Log().find(two ? "Missing command files:  " : "Missing command file:  "), std::string::npos);
    }
    ASSERT_TRUE(PumpUntil([&] { return TreeTitles(View()).size() == c.titles.size(); }, 30));
    EXPECT_EQ(TreeTitles(View()), c.titles);
  }
}

TEST_F(Program, UnknownRemoteModemIsToldOnceAndTheInstrumentsSetStillLoads) {
  tw::instruments::SSimulatedModemOptions options = ModemOptions(EModemKind::kSim);
  // With no remote modem set, its type cannot be determined, but the instrument of ID 5 is still
  // on the cable, so two sets are expected instead of three.
  options.remoteModem.reset();
  AddInstrument("TWL66plus-IM", 5);
  StartModem(options);
  StartProgram();
  int told = 0;
  driver.AnswerBox("PortalkIM",
                   "Failed to determine remote modem type - command file for remote modem cannot be loaded.",
                   [&](const std::string&, const std::string&, UINT) {
                     ++told;
                     return IDOK;
                   });
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(PumpUntil([&] { return told == 1 && TreeTitles(View()).size() == 2; }, 30));
  EXPECT_EQ(TreeTitles(View()), (std::vector<std::string>{"SIM Commands", "TWL66plus Commands"}));
  // The next connect on the same cable finds it unknown again: logged, not shown again.
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(PumpUntil([&] { return TreeTitles(View()).size() == 2; }, 30));
  EXPECT_EQ(told, 1);
  const std::string log = Log();
  const std::string unknown = "Failed to determine remote modem type";
  const std::size_t first = log.find(unknown);
  ASSERT_NE(first, std::string::npos);
  // Searching from one past the first match demands a second entry in the log, while the box count
  // stayed at one.
  EXPECT_NE(log.find(unknown, first + 1), std::string::npos) << log;
}

TEST_F(Program, ThroughASimTheInstalledCommandSetsLoadWithoutABox) {
  // The sets the build puts beside the programs: the SIM's, the remote
  // modem's, and each instrument type with an inductive modem.
  struct SCase {
    const char* type;
    tw::instruments::ERemoteModemKind remote;
    std::vector<std::string> titles;
  };
  using tw::instruments::ERemoteModemKind;
  const SCase cases[] = {
      {"TWL66plus-IM", ERemoteModemKind::kImm, {"SIM Commands", "IMM Commands", "TWL66plus-IM Commands"}},
      {"TWL81-IM", ERemoteModemKind::kObplus, {"SIM Commands", "TWL 66plus Modem Commands", "TWL81-IM Commands"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    TearDown();
    bus = std::make_unique<tw::instruments::CRs485Line>(tw::serial::SLineSettings{});
    instruments.clear();
    SetUp();
    AddInstrument(c.type, 5);
    tw::instruments::SSimulatedModemOptions options = ModemOptions(EModemKind::kSim);
    options.remoteModem->kind = c.remote;
    StartModem(options);
    // The build's own folder is used here instead of ProgramFolder's copies, so the titles are
    // those of the installed sets, such as "TWL66plus-IM Commands".
    StartProgram(TW_BIN_DIR "/");
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(PumpUntil([&] { return TreeTitles(View()).size() == c.titles.size(); }, 30)) << Log();
    EXPECT_EQ(TreeTitles(View()), c.titles);
    // The streamed text is evaluated only when the check fails, so the first box is not read from
    // an empty list.
    EXPECT_TRUE(driver.Boxes().empty()) << driver.Boxes()[0].text;
    EXPECT_EQ(Log().find("Missing command file"), std::string::npos) << Log();
  }
}

TEST_F(Program, InstrumentTitlesByDeviceType) {
  struct SCase {
    const char* type;
    const char* title;
  };
  for (const SCase& c : {SCase{"TWL83plusIM", "TWL 83 V3 Instrument Commands"},
                         SCase{"TWL81-IM", "TWL 81 V2 Instrument Commands"},
                         SCase{"TWL66plus-IM", "TWL 66plus Instrument Commands"}}) {
    pt66im::CHardwareData record;
    TWTerminal::CopyToFixed(record.m_szDeviceType, c.type);
    // The prefix must be set before the title is asked for: '#' selects the title by device type,
    // while the untouched record at the end gets the local IMM's.
    record.m_chPrefix = '#';
    record.SetTitleByPrefix();
    EXPECT_EQ(std::string(record.m_szAlias), c.title);
    // The file by device type and version, blanks made underscores.
    TWTerminal::CopyToFixed(record.m_szVersion, "V 2");
    // For TWL81-IM the name becomes "TWL81-IM_V_2_CommandSet.XML", without the folder. No such
    // file exists there, so the record must say so.
    record.MakeFileName("/nowhere/");
    EXPECT_EQ(std::string(record.m_szFileName), std::string(c.type) + "_V_2_CommandSet.XML");
    EXPECT_FALSE(record.m_bFileExists);
  }
  pt66im::CHardwareData local;
  local.SetTitleByPrefix();
  EXPECT_EQ(std::string(local.m_szAlias), "Local IMM Commands");
}

TEST_F(Program, ClockAndStopCommandsAddressedToTheIdInUse) {
  Write(TWTerminal::KEY_USE_FIXED_ID, "1");
  Write(TWTerminal::KEY_FIXED_ID, "5");
  AddInstrument("TWL66plus-IM", 5);
  StartModem(ModemOptions(EModemKind::kSim));
  StartProgram();
  ASSERT_TRUE(Connect());
  driver.AnswerBox("PortalkIM", "Send command to set date and time to UTC time?", IDYES);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Command|Set UTC time"));
  ASSERT_TRUE(PumpUntil([&] { return Log().find("SetDateTime - measured delay") != std::string::npos; }, 60));
  // 260000 / 9600 + 20 = 47 ms before the second: the timer runs 953 ms.
  EXPECT_NE(Log().find("requested delay = 953."), std::string::npos) << Log();
  // The address and "DateTime=" take 12 of the 26 characters, which leaves 14 for the date and
  // time; a shorter or longer value does not match.
  ASSERT_TRUE(PumpUntil(
      [&] {
        for (const auto& request : modem->Modem().Requests())
          if (request.text.rfind("#05DateTime=", 0) == 0 && request.text.size() == 26) return true;
        return false;
      },
      30));
  // The stop command goes to the instrument of the ID in use.
  ASSERT_TRUE(PumpUntil([&] { return Controller()->IsImIdle(); }, 60));
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Command|Send stop command"));
  ASSERT_TRUE(PumpUntil([&] { return ModemRequests().back() == "#05Stop"; }, 30));
}

// A connect that ran to its end would bring the openings to seven, one at start-up and one for
// each of the six rates, so fewer than seven shows that the abort cut the probing short.
TEST_F(Program, AbortEndsAConnectAtOnce) {
  // Nothing answers at 57600: the connect would probe every rate from the stored 9600.
  StartModem(ModemOptions(EModemKind::kSim, 57600));
  StartProgram();
  // The menu is chosen directly because Connect() returns only when the connect thread has ended,
  // too late for an abort.
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Disconnect and reconnect"));
  // The abort must meet a running connect; sent earlier, it would have nothing to cancel.
  ASSERT_TRUE(PumpUntil([&] { return Controller()->IsConnectRunning(); }, 30));
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Command|Abort"));
  ASSERT_TRUE(PumpUntil([&] { return !Controller()->IsConnectThreadRunning(); }, 30));
  EXPECT_EQ(Status(), "Connect cancelled");
  // The start-up's opening and a few of the six rates, not all of them.
  EXPECT_LT(RatesApplied().size(), 7u);
}

}  // namespace
}  // namespace pimtest
