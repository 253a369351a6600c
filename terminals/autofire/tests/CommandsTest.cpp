// The controller's commands: the texts the simple commands send by kind, the
// Initialize Logging question and its pair of sends, Stop, Disconnect and
// Paste on a bare pseudo-terminal (what arrives is what the test reads at its
// end); and the whole command table of the program's menus and tool bar,
// each id's state over kind, target, connection and busy.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "platform/mfc/Clipboard.h"
#include "platform/serial/PseudoTerminal.h"
#include "terminals/autofire/ConfigurationDialog.h"
#include "terminals/autofire/PortalkAFResources.h"
#include "terminals/autofire/TBCustomToolBar.h"
#include "terminals/autofire/tests/ControllerHarness.h"
#include "terminals/autofire/tests/ProgramHarness.h"

namespace autofire_test {
namespace {

// What the test's end of the line received, with the tick each byte came.
struct SReceived {
  std::string bytes;
  std::vector<uint64_t> ticks;
};

class Commands : public ControllerTest {
 protected:
  void SetUp() override {
    clockStep = 1;
    ControllerTest::SetUp();
    ASSERT_TRUE(pty.Valid());
    tw::serial::SetPortDevice(kControllerPort, pty.SlaveName());
    StartController(kAFMNoCTD);
    ASSERT_TRUE(controller->IsConnected());
    reader = std::thread([this] { ReadLine(); });
    Drain();
  }
  void TearDown() override {
    stopReading = true;
    reader.join();
    ControllerTest::TearDown();
  }
  // The settings of `type` on the controller's port, the target as given.
  void UseKind(int type, int target) {
    frame.settings.reset(CSettings::Create(type));
    frame.settings->m_ComPort = kControllerPort;
    controller->SetTarget(target);
  }
  // Forgets what came so far (after the line has been quiet a moment).
  void Drain() {
    RunUntil([&] {
      const SReceived got = Received();
      return got.ticks.empty() || tw::os::Ticks() > got.ticks.back() + 50;
    });
    std::lock_guard<std::mutex> hold(readLock);
    received = {};
  }
  SReceived Received() {
    std::lock_guard<std::mutex> hold(readLock);
    return received;
  }
  // The test's end of the line, on a thread of its own: every byte with the
  // tick it came, each line feed answered with a prompt while `answer` is set.
  void ReadLine() {
    char buffer[256];
    while (!stopReading) {
      pollfd fd{pty.Master(), POLLIN, 0};
      if (poll(&fd, 1, 5) <= 0) continue;
      const ssize_t n = read(pty.Master(), buffer, sizeof buffer);
      if (n <= 0) continue;
      const uint64_t now = tw::os::Ticks();
      std::lock_guard<std::mutex> hold(readLock);
      for (ssize_t i = 0; i < n; ++i) {
        received.bytes.push_back(buffer[i]);
        received.ticks.push_back(now);
        if (buffer[i] == '\n' && answer) (void)!write(pty.Master(), "\r\nA>\r\nS>", 8);
      }
    }
  }
  // The command run as its menu item or button runs it, until idle and the line quiet.
  void RunCommand(UINT id, bool startsThread = true) {
    controller->SendMessage(WM_COMMAND, id, 0);
    if (startsThread) {
      RunUntil([&] { return controller->IsBusy(); });
      RunUntil([&] { return !controller->IsBusy(); });
    }
    Drain0();
  }
  void Drain0() {
    const uint64_t start = tw::os::Ticks();
    RunUntil([&] { return tw::os::Ticks() > start + 100; });
  }
  tw::serial::CPseudoTerminal pty;
  std::mutex readLock;
  SReceived received;
  std::atomic<bool> answer{true};
  std::atomic<bool> stopReading{false};
  std::thread reader;
};

TEST_F(Commands, TheSimpleCommandsSendTheTextOfTheirKind) {
  struct SCase {
    int type, target;
    UINT id;
    const char* sent;
  };
  const SCase cases[] = {
      {kAFM69, kTargetCtd, ID_STATUS, "ds\r\n"},
      {kAFM72plus, kTargetCtd, ID_STATUS, "GetSD\r\n"},
      {kAFM72plus, kTargetFiringController, ID_STATUS, "ds\r\n"},
      {kAFM69, kTargetCtd, ID_HEADERS, "DH\r\n"},
      {kSipper72plus, kTargetCtd, ID_HEADERS, "GetFiles\r\n"},
      {kHoldfast2plus, kTargetFiringController, ID_CLOSURE_PARAMETERS, "CP\r\n"},
      {kAFM69, kTargetFiringController, ID_CLOSURE_PARAMETERS, "dc\r\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(ConfigurationTypeOf(c.type).name) + ", " + c.sent);
    UseKind(c.type, c.target);
    Drain();
    RunCommand(c.id);
    EXPECT_EQ(Received().bytes, c.sent);
  }
}

TEST_F(Commands, InitializeLoggingAsksSendsTwiceThreeSecondsApartAndTellsASilentInstrument) {
  struct SCase {
    int type, target;
    const char* question;
    const char* sent;
  };
  const SCase cases[] = {
      {kHoldfast2plus, kTargetFiringController,
       "Do you want to reset the TWL 67plus V2 Holdfast memory pointers and initialize logging?", "Erase Memory *\r\n"},
      {kAFM69, kTargetCtd, "Do you want to reset the TWL 69 memory pointers and initialize logging?", "il\r\n"},
      {kSipper69plusV2, kTargetCtd, "Do you want to reset the TWL 69plusV2 memory pointers and initialize logging?",
       "InitLogging\r\n"},
      {kAFM72plus, kTargetCtd, "Do you want to delete all files on the TWL 72plus memory storage card?",
       "DeleteAll\r\n"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.sent);
    UseKind(c.type, c.target);
    Drain();
    driver.AnswerBox("PortalkAF2", c.question, IDNO);
    RunCommand(ID_INITIALIZE_LOGGING, false);
    EXPECT_EQ(Received().bytes, "") << "No sends nothing";
    driver.AnswerBox("PortalkAF2", c.question, IDYES);
    RunCommand(ID_INITIALIZE_LOGGING);
    const std::string sent = c.sent;
    ASSERT_EQ(Received().bytes, sent + sent);
    const SReceived got = Received();
    const uint64_t first = got.ticks[sent.size() - 1], second = got.ticks.back();
    // The clock runs on by itself: the threads' turns may add to the gap, never take from it.
    const double apart = 3000 + 20.0 * static_cast<double>(sent.size() - 1);
    EXPECT_GE(static_cast<double>(second - first), apart - 30);
    EXPECT_LE(static_cast<double>(second - first), apart + 300);
  }
  // Nobody answers: the pair ends at the first send and the user is told.
  answer = false;
  UseKind(kAFM69, kTargetCtd);
  Drain();
  driver.AnswerBox("PortalkAF2", "Do you want to reset the TWL 69 memory pointers and initialize logging?", IDYES);
  driver.AnswerBox("PortalkAF2", "The TWL 69 did not answer 'il'. Its memory may not have been initialized.", IDOK);
  RunCommand(ID_INITIALIZE_LOGGING);
  EXPECT_EQ(Received().bytes, "il\r\n");
}

TEST_F(Commands, StopSendsStopToATwl91ThenEscapeAlsoOnAPortNotCountedConnected) {
  UseKind(kAFM91, kTargetCtd);
  Drain();
  RunCommand(ID_STOP, false);
  EXPECT_EQ(Received().bytes, "stop\r\n\x1b\r\n");
  UseKind(kAFM69, kTargetCtd);
  controller->SendMessage(WM_PTAF_PORT_STATE, 0, 0);  // the port stays open
  ASSERT_FALSE(controller->IsConnected());
  Drain();
  // The menu and the button offer Stop only while connected; the handler itself needs only an open port.
  controller->OnStop();
  Drain0();
  EXPECT_EQ(Received().bytes, "\x1b\r\n");
}

TEST_F(Commands, DisconnectClosesThePortAndTheControllerIsTold) {
  RunCommand(ID_DISCONNECT, false);
  RunUntil([&] { return !controller->IsConnected(); });
  EXPECT_FALSE(controller->IsPortOpen());
  EXPECT_EQ(frame.panes[2], "") << "1527 with 0 showed the port closed";
}

TEST_F(Commands, APasteSendsAtMost127Characters20MsApart) {
  std::string text;
  for (int i = 0; i < 200; ++i) text.push_back(static_cast<char>('a' + i % 26));
  tw::mfc::SetClipboardBytes(CF_TEXT, text);
  Drain();
  controller->SendMessage(WM_COMMAND, 57637, 0);
  Drain0();
  const SReceived got = Received();
  ASSERT_EQ(got.bytes, text.substr(0, 127));
  EXPECT_GE(static_cast<double>(got.ticks.back() - got.ticks.front()), 126 * 20 - 30);
  EXPECT_LE(static_cast<double>(got.ticks.back() - got.ticks.front()), 126 * 20 + 400);
}

TEST_F(Commands, ACancelLeftByAnEarlierCommandDoesNotCancelTheNextConnection) {
  controller->PromptWatcher().SetAbort();  // as the Cancel of a worker that was not waiting for a prompt leaves it
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  EXPECT_TRUE(controller->PromptWatcher().Found());
  EXPECT_TRUE(controller->IsConnected());
}

// ---- the command table of the whole program

class CommandTable : public ProgramTest {
 protected:
  // The state the program shows with settings of `type`, the target, the
  // connection (as the port object tells it) and busy as given.
  void Put(int type, int target, bool connected, bool busy) {
    CProgramSetupManager::SetCurrentSettings(CSettings::Create(type));
    CAlgorithm* controller = Controller();
    controller->SetTarget(target);
    controller->SendMessage(WM_PTAF_PORT_STATE, 0, connected ? 1 : 0);
    controller->SetBusy(busy);
    controller->UpdateToolBar();
    TestDriver::PumpPending();
  }
  // The ids among `ids` the tool bar shows enabled.
  std::string EnabledButtons(std::initializer_list<UINT> ids) {
    std::string enabled;
    for (UINT id : ids) {
      CTBButtonKT* button = Frame()->ToolBar().FindButton(id);
      if (button && button->IsWindowEnabled()) enabled += (enabled.empty() ? "" : " ") + std::to_string(id);
    }
    return enabled;
  }
  // The ids among `ids` the menus offer (the items on the menu bar itself by their state).
  std::string EnabledItems(std::initializer_list<UINT> ids) {
    std::string enabled;
    for (UINT id : ids) {
      bool on = false;
      if (id == ID_UPLOAD || id == ID_PROGRAM || id == ID_ARM)
        on = !(::GetMenuState(::GetMenu(Frame()->GetSafeHwnd()), id, MF_BYCOMMAND) & MF_GRAYED);
      else
        on = Offered(id);
      if (on) enabled += (enabled.empty() ? "" : " ") + std::to_string(id);
    }
    return enabled;
  }
  int Check(UINT id) {
    CCmdUI state;
    state.m_nID = id;
    struct SCheck : CCmdUI {
      int check = -1;
      void SetCheck(int c) override { check = c; }
    } probe;
    probe.m_nID = id;
    Frame()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.check;
  }
};

TEST_F(CommandTable, EachCommandsStateOverKindTargetConnectionAndBusy) {
  AnswerFirstRun();
  StartProgram();
  struct SCase {
    int type, target;
    bool connected, busy;
    const char* buttons;  // enabled, in the order asked
    const char* items;
  };
  // The upload (1003) is offered where the configuration has an upload for its target.
  const SCase cases[] = {
      {kAFM69, kTargetCtd, true, false, "1000 1001 1002 1003 1014 1015 1017 1020 1005 1021",
       "32834 32837 1014 1015 1017 1020 1021 32840 32854 32856 32841 1003"},
      {kAFM69, kTargetFiringController, true, false, "1000 1001 1002 1003 1014 32855 1018 1019 1016 1168 1005 1021",
       "32834 32837 1014 1016 1168 1021 32840 32854 32855 32841 1003 1018 1019"},
      {kAFM72plus, kTargetCtd, true, true, "1002 1133", "1133 32841"},
      {kHoldfast2plus, kTargetFiringController, false, false, "1000 1002", "32836 32841"},
      {kSipper91, kTargetCtd, true, false, "1000 1001 1002 1014 1005 1021",
       "32835 32837 1014 1021 32840 32854 32856 32841"},
      {kAFMNoCTD, kTargetFiringController, true, false, "1000 1002 1003 1014 32855 1018 1019 1016 1005 1021",
       "32834 1014 1016 1021 32840 32854 32855 32841 1003 1018 1019"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(ConfigurationTypeOf(c.type).name) + (c.target == kTargetCtd ? ", CTD" : ", sampler") +
                 (c.connected ? ", connected" : "") + (c.busy ? ", busy" : ""));
    Put(c.type, c.target, c.connected, c.busy);
    EXPECT_EQ(EnabledButtons({1000, 1001, 1002, 1003, 1014, 1015, 1017, 1020, 32855, 1018, 1019, 1016, 1168, 1005, 1021,
                              1133}),
              c.buttons);
    EXPECT_EQ(EnabledItems({32834, 32835, 32836, 32837, 1014, 1015, 1016, 1017, 1020, 1168, 1021, 32840, 1133, 32854,
                            32855, 32856, 32841, 1003, 1018, 1019}),
              c.items);
  }
  Put(kAFM69, kTargetCtd, false, false);
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(CommandTable, TheConfigureItemsCheckTheTypeInUseAndOpenTheirDialogWhileIdle) {
  AnswerFirstRun();
  StartProgram();
  const SConfigurationType* rows = ConfigurationTypes();
  for (int inUse = 0; inUse < kConfigurationTypeCount; ++inUse) {
    SCOPED_TRACE(rows[inUse].name);
    Put(rows[inUse].type, kTargetFiringController, true, false);
    std::string offered, checked;
    for (int row = 0; row < kConfigurationTypeCount; ++row) {
      const UINT id = static_cast<UINT>(rows[row].menuCommand);
      if (Offered(id)) offered += "x";
      if (Check(id) == 1) checked += std::to_string(id);
    }
    EXPECT_EQ(offered, std::string(kConfigurationTypeCount, 'x'));
    EXPECT_EQ(checked, std::to_string(rows[inUse].menuCommand));
    EXPECT_TRUE(Offered(ID_CURRENT_CONFIGURATION));
    EXPECT_EQ(Check(ID_CURRENT_CONFIGURATION), -1) << "Current Configuration carries no check mark";
    Put(rows[inUse].type, kTargetFiringController, true, true);
    for (int row = 0; row < kConfigurationTypeCount; ++row)
      EXPECT_FALSE(Offered(static_cast<UINT>(rows[row].menuCommand))) << rows[row].name << " while busy";
    EXPECT_FALSE(Offered(ID_CURRENT_CONFIGURATION));
  }
  // Current Configuration opens the dialog of the type in use, another item its own type's.
  Put(kSipper72plus, kTargetCtd, false, false);
  for (const int type : {kSipper72plus, kHoldfast2plus}) {
    const std::string title = std::string(ConfigurationTypeOf(type).name) + CConfigurationDialog::kTitleSuffix;
    bool opened = false;
    driver.OnDialog(title, [&](HWND h) {
      opened = true;
      driver.Click(h, IDCANCEL);
    });
    const UINT id = type == kSipper72plus ? static_cast<UINT>(ID_CURRENT_CONFIGURATION)
                                          : static_cast<UINT>(ConfigurationTypeOf(type).menuCommand);
    ASSERT_TRUE(driver.ChooseCommand(Frame()->GetSafeHwnd(), id));
    EXPECT_TRUE(opened) << title;
  }
  EXPECT_EQ(Check(static_cast<UINT>(ConfigurationTypeOf(kSipper72plus).menuCommand)), 1) << "Cancel kept the type";
  ASSERT_TRUE(Close(IDNO));
}

TEST_F(CommandTable, TheConnectOptionsCheckTheirItemsAndWriteTheirOwnKeyOnly) {
  AnswerFirstRun();
  StartProgram();
  EXPECT_EQ(Check(ID_CYCLE_BAUDS), 1);
  EXPECT_EQ(Check(ID_SELECTED_BAUD_ONLY), 0);
  EXPECT_EQ(Check(ID_CYCLE_DATA_BITS), 1);
  EXPECT_EQ(Check(ID_MENU_CAPTURE), 0);
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Connect at selected data bits and parity only"));
  EXPECT_EQ(Check(ID_SELECTED_DATA_BITS_ONLY), 1);
  EXPECT_EQ(Check(ID_SELECTED_BAUD_ONLY), 1) << "baud cycling goes off with it in the running program";
  EXPECT_EQ(Key("Connect Options", "Cycle through data bits and parity when connecting"), "0");
  EXPECT_EQ(Key("Connect Options", "Cycle through baud rates when connecting"), "<missing>");
  ASSERT_TRUE(driver.ChooseMenu(Frame()->GetSafeHwnd(), "Communications|Cycle through baud rates when connecting"));
  EXPECT_EQ(Check(ID_CYCLE_BAUDS), 1);
  EXPECT_EQ(Key("Connect Options", "Cycle through baud rates when connecting"), "1");
  ASSERT_TRUE(Close(IDNO));
}

}  // namespace
}  // namespace autofire_test
