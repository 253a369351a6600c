// The Remote Bottle Fire dialog in its three forms and the Configure Bottle
// Firing dialog, driven headless against the bottle-fire client talking to
// the sockets library's remote bottle-fire server on loopback: what each form
// shows of Castview's status, what its Fire button sends, the connection
// buttons, the reconfiguration after a change of Castview's sampler, and the
// dialog's place in the program setup.
#include "castview/rem/tests/BottleFireFixture.h"
// (after the window layer's headers)
#include <filesystem>
#include <memory>

#include "castview/outputs/FiringTableDialogs.h"
#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/ConfigureBottleFire.h"
#include "castview/rem/RemoteBottleFire.h"
#include "castview/rem/RemoteProgramSetupData.h"
#include "libs/xml/TWLXML.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CVRem {
namespace {

using tw::mfc::TestDriver;

// Each test runs the real client against the loopback server of the base fixture. Commands go to
// the client's window, the dialog is read through static helpers, and the server's side is checked
// by counting its events. The helpers are static so that the captureless lambdas given to
// PumpUntil can call them.
class BottleFireDialogTest : public BottleFireServerTest {
 protected:
  // The base comes first because it supplies the two ports, which must be in the setup before the
  // client is created.
  void SetUp() override {
    BottleFireServerTest::SetUp();
    // A dialog or message box that a test has not announced becomes a test failure.
    m_driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected " << what; };
    m_setup.m_nRemoteBottleFireCommandPort = m_nCommandPort;
    m_setup.m_nRemoteBottleFireStatusPort = m_nStatusPort;
    // The client works on this very setup, not on a copy: tests change m_setup afterwards and
    // expect the client to follow, and they read its results from it. The callback counts the
    // reported changes.
    m_pFire = std::make_unique<CRemoteBottleFire>(m_setup, [this] { ++m_nModified; });
    ASSERT_TRUE(m_pFire->Create(nullptr));
  }
  // The client goes before the base takes down the server it talks to.
  void TearDown() override {
    m_pFire.reset();
    // The saved position is static and outlives the test, so it is reset here. Otherwise a dialog
    // left visible or moved by one test would affect the next.
    CBottleFireDialog::SavedPosition() = CV2004::CModelessDialogPosition();
    BottleFireServerTest::TearDown();
  }

  // SendMessage returns only after the command has been handled, including any modal dialog it
  // runs. Handlers for such dialogs must be registered beforehand.
  void Command(UINT id) { m_pFire->SendMessage(WM_COMMAND, id, 0); }
  // The handle is looked up afresh at each call, because a change of the firing sequence closes
  // the dialog and opens another.
  static HWND Dialog() { return CBottleFireDialog::GetOpen() ? CBottleFireDialog::GetOpen()->GetSafeHwnd() : nullptr; }
  static std::string Caption() {
    char text[128] = {};
    if (HWND dialog = Dialog()) ::GetWindowText(dialog, text, sizeof text);
    return text;
  }
  static std::string Text(int id) { return TestDriver::Text(Dialog(), id); }
  static bool Enabled(int id) { return TestDriver::IsEnabled(Dialog(), id); }
  static bool PumpUntil(const std::function<bool()>& ready) { return CV2004::PumpUntil(ready); }
  // This speaks as the server: the text goes to the client as if Castview had sent it. A failed
  // ASSERT leaves only this helper, and the test goes on.
  static void Send(const std::string& text) {
    ASSERT_EQ(TWSockets::CRemoteBottleFireServer::SendString(text.c_str()), 0);
  }

  // Connects by the dialog's Connect button, or by the command without a
  // dialog, and waits until Castview's first status has been applied.
  void ConnectWithStatus(const std::string& status) {
    if (Dialog()) {
      ASSERT_TRUE(Enabled(IDC_BOTTLE_FIRE_CONNECT));
      ASSERT_TRUE(m_driver.Click(Dialog(), IDC_BOTTLE_FIRE_CONNECT));
      // The button goes grey at once on the click, before the connection is made, so a second
      // attempt cannot be started.
      EXPECT_FALSE(Enabled(IDC_BOTTLE_FIRE_CONNECT));
    } else {
      Command(ID_BOTTLE_FIRE_CONNECT);
    }
    // Both events are compared with exactly 1, which fits the first connection of a test. The
    // status is sent only after the server has seen the request for it and the status client.
    ASSERT_TRUE(m_window.PumpUntil([&] {
      return Events(TWSockets::BFE_SEND_STATUS) == 1 && Events(TWSockets::BFE_STATUS_CLIENT_CONNECTED) == 1;
    }));
    SendStatusAndWait(status);
  }
  // Sends a status and waits until the program took it in and the dialog,
  // when one is open, had its refresh.
  void SendStatusAndWait(const std::string& status) {
    // The count is read before sending. Read afterwards, it could already include this status, and
    // the wait would then never be met.
    const int applied = m_pFire->GetStatusesApplied();
    Send(status);
    ASSERT_TRUE(PumpUntil([&] { return m_pFire->GetStatusesApplied() > applied; }));
    TestDriver::PumpPending();
  }

  TestDriver m_driver;
  CRemoteProgramSetupData m_setup;
  // Counts the calls by which the client reports a changed setup. Tests mostly compare it with an
  // earlier reading, as the exact number of calls is not fixed.
  int m_nModified = 0;
  std::unique_ptr<CRemoteBottleFire> m_pFire;
};

// Firing needs both state 3 and something to fire; canFire makes no difference in states 0 to 2.
// States 1 and 2 leave all three buttons disabled.
TEST(BottleFireButtons, FollowTheConnectionState) {
  struct SCase {
    int state;
    bool canFire;
    SBottleFireButtons expected;
  } cases[] = {
      {0, true, {true, false, false}},  {1, true, {false, false, false}}, {2, true, {false, false, false}},
      {3, true, {false, true, true}},   {3, false, {false, true, false}},
  };
  for (const SCase& c : cases) {
    const SBottleFireButtons buttons = BottleFireButtonsFor(c.state, c.canFire);
    EXPECT_EQ(buttons.connect, c.expected.connect) << c.state;
    EXPECT_EQ(buttons.disconnect, c.expected.disconnect) << c.state;
    // The label joins the two values: "31" is state 3 with canFire set, "30" the same state
    // without it.
    EXPECT_EQ(buttons.fire, c.expected.fire) << c.state << c.canFire;
  }
}

TEST_F(BottleFireDialogTest, TheSequentialFormFiresTheNextBottleAndFollowsTheStatus) {
  int check = -1;
  EXPECT_TRUE(m_pFire->IsCommandEnabled(ID_BOTTLE_FIRE_CONTROL, check));
  // 0 means the menu item is unchecked because the dialog is closed; once it is open the same call
  // gives 1.
  EXPECT_EQ(check, 0);
  Command(ID_BOTTLE_FIRE_CONTROL);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Caption(), "Sequential Remote Bottle Fire");
  EXPECT_GE(m_nModified, 1);
  // The call is made only to refresh check; whether the command is enabled was tested above.
  m_pFire->IsCommandEnabled(ID_BOTTLE_FIRE_CONTROL, check);
  EXPECT_EQ(check, 1);
  // Not connected: only Connect; no status yet, so no next bottle.
  EXPECT_TRUE(Enabled(IDC_BOTTLE_FIRE_CONNECT));
  EXPECT_FALSE(Enabled(IDC_BOTTLE_FIRE_DISCONNECT));
  EXPECT_FALSE(Enabled(IDC_FIRE_BOTTLE));
  EXPECT_FALSE(Enabled(IDC_NEXT_BOTTLE));
  EXPECT_FALSE(TestDriver::IsVisible(Dialog(), IDC_NEXT_BOTTLE_SPIN));
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "");
  // Before Castview's status, the bottles of the setup.
  EXPECT_EQ(Text(IDC_BOTTLE_COUNT), std::to_string(m_setup.m_waterSampler.m_nNumberOfWaterBottles));
  // Pins the default of the setup, so that the 24 of the status below is seen to replace it.
  EXPECT_EQ(Text(IDC_BOTTLE_COUNT), "12");

  ConnectWithStatus(Status(1, 24, 1, 0, "Bottles fired: "));
  // In the status text the first number is the sampler type, the second its bottles and the fourth
  // the bottles fired: type 1, 24 bottles, none fired.
  ASSERT_TRUE(PumpUntil([] { return Text(IDC_BOTTLE_COUNT) == "24"; }));
  EXPECT_EQ(Text(IDC_FIRED_COUNT), "0");
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "1");
  EXPECT_EQ(Text(IDC_FIRING_SEQUENCE_TEXT), "Bottles fired: ");
  // The buttons follow the connection state and not the status, so they are waited for separately.
  ASSERT_TRUE(PumpUntil([] { return Enabled(IDC_BOTTLE_FIRE_DISCONNECT); }));
  EXPECT_FALSE(Enabled(IDC_BOTTLE_FIRE_CONNECT));
  EXPECT_TRUE(Enabled(IDC_FIRE_BOTTLE));

  ASSERT_TRUE(m_driver.Click(Dialog(), IDC_FIRE_BOTTLE));
  // The sequential form sends no bottle number; it asks Castview to fire the next one.
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_FIRE_NEXT_BOTTLE) == 1; }));
  Send("<NextBottleFired/>\n");
  SendStatusAndWait(Status(1, 24, 1, 1, "Bottles fired: 1 "));
  // The next bottle is the number fired plus one: 1 fired, so 2.
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "2");
  EXPECT_EQ(Text(IDC_FIRING_SEQUENCE_TEXT), "Bottles fired: 1 ");

  // All fired: no next bottle, nothing to fire.
  SendStatusAndWait(Status(1, 24, 1, 24, "Bottles fired: 1 "));
  // The count has reached 24 of 24 while the text still names one bottle, which shows that the
  // form goes by the count.
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "");
  EXPECT_FALSE(Enabled(IDC_FIRE_BOTTLE));

  ASSERT_TRUE(m_driver.Click(Dialog(), IDC_BOTTLE_FIRE_DISCONNECT));
  // The disconnection also completes in the message loop, so Connect is waited for before the
  // other buttons are read.
  ASSERT_TRUE(PumpUntil([] { return Enabled(IDC_BOTTLE_FIRE_CONNECT); }));
  EXPECT_FALSE(Enabled(IDC_BOTTLE_FIRE_DISCONNECT));
  EXPECT_FALSE(Enabled(IDC_FIRE_BOTTLE));
  EXPECT_EQ(m_pFire->GetBottleFire()->GetState(), 0);

  // The command closes it again.
  Command(ID_BOTTLE_FIRE_CONTROL);
  EXPECT_FALSE(CBottleFireDialog::IsOpen());
  // Closing by the command also clears the visible flag, so a setup saved now will not open the
  // dialog again.
  EXPECT_EQ(CBottleFireDialog::SavedPosition().m_bVisible, 0);
}

TEST_F(BottleFireDialogTest, TheUserInputFormFiresTheTypedBottleAndGoesRoundTheCarousel) {
  m_setup.m_waterSampler.m_nFiringSequence = kUserInput;
  Command(ID_BOTTLE_FIRE_CONTROL);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Caption(), "User Input Remote Bottle Fire");
  // Reads the limits of the spin control, which the message writes through the two pointers.
  auto range = [] {
    int low = 0, high = 0;
    ::SendMessage(TestDriver::Control(Dialog(), IDC_NEXT_BOTTLE_SPIN), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                  reinterpret_cast<LPARAM>(&high));
    return std::make_pair(low, high);
  };
  // Before a status: 1 to 36, the first bottle chosen.
  EXPECT_EQ(range(), std::make_pair(1, 36));
  EXPECT_TRUE(TestDriver::IsVisible(Dialog(), IDC_NEXT_BOTTLE_SPIN));
  EXPECT_TRUE(Enabled(IDC_NEXT_BOTTLE));
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "1");

  ASSERT_TRUE(m_driver.SetText(Dialog(), IDC_NEXT_BOTTLE, "30"));
  // Typing sets the chosen bottle at once, without a connection or a confirmation.
  EXPECT_EQ(CBottleFireDialog::GetChosenBottle(), 30);
  ConnectWithStatus(Status(5, 12, 1, 0, ""));
  // The choice is lowered to Castview's number of bottles.
  ASSERT_TRUE(PumpUntil([] { return Text(IDC_BOTTLE_COUNT) == "12"; }));
  EXPECT_EQ(range(), std::make_pair(1, 12));
  // 30 was allowed while the range was 1 to 36. With 12 bottles it becomes 12.
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "12");

  ASSERT_TRUE(m_driver.SetText(Dialog(), IDC_NEXT_BOTTLE, "3"));
  ASSERT_TRUE(PumpUntil([] { return Enabled(IDC_FIRE_BOTTLE); }));
  ASSERT_TRUE(m_driver.Click(Dialog(), IDC_FIRE_BOTTLE));
  // With a second argument only events for that bottle are counted, so this proves that the typed
  // number was sent.
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_FIRE_BOTTLE, 3) == 1; }));
  Send("<BottleFired>3</BottleFired>\n");
  SendStatusAndWait(Status(5, 12, 1, 1, "Bottles fired: 3 "));
  // The reply for bottle 3 moves the choice to 4. This form goes by the bottle just fired and not
  // by the count, which is 1 here.
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "4");

  // The last bottle fired: the next choice is the first.
  ASSERT_TRUE(m_driver.SetText(Dialog(), IDC_NEXT_BOTTLE, "12"));
  ASSERT_TRUE(m_driver.Click(Dialog(), IDC_FIRE_BOTTLE));
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_FIRE_BOTTLE, 12) == 1; }));
  Send("<BottleFired>12</BottleFired>\n");
  SendStatusAndWait(Status(5, 12, 1, 2, "Bottles fired: 3 12 "));
  // 12 is the last of 12 bottles, so the choice wraps to 1 instead of going to 13.
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "1");
  EXPECT_EQ(CBottleFireDialog::GetChosenBottle(), 1);

  // A bottle the sampler does not have: Castview refuses, and the operator
  // reads why on the status line; the log keeps it.
  ASSERT_TRUE(m_driver.SetText(Dialog(), IDC_NEXT_BOTTLE, "40"));
  ASSERT_TRUE(m_driver.Click(Dialog(), IDC_FIRE_BOTTLE));
  // Typed text is not held to the range, so 40 does reach the server, which reports an error event
  // rather than a fire event.
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_ERROR) == 1; }));
  Send("<Error>129</Error>\n");
  const char* refusal = "Castview refused to fire bottle 40 (Error 129).";
  ASSERT_TRUE(PumpUntil([&] { return m_pFire->GetBottleFire()->GetStatusText() == std::string("Bottle Fire: ") + refusal; }));
  // The message must be in the log exactly once; a second copy would mean the refusal was handled
  // twice.
  EXPECT_EQ(CV2004::CountOccurrences(tw::testing::ReadFile(CV2004::OutputsLogPath()), refusal), 1);
  EXPECT_EQ(Events(TWSockets::BFE_FIRE_BOTTLE, 40), 0u);

  // A status with no bottles: a reply keeps the choice.
  SendStatusAndWait(Status(5, 0, 1, 3, ""));
  // With 0 bottles the range is still 1 to 1, so its upper end never falls below its lower end.
  EXPECT_EQ(range(), std::make_pair(1, 1));
  Send("<BottleFired>5</BottleFired>\n");
  SendStatusAndWait(Status(5, 0, 1, 4, ""));
  // The reply for bottle 5 would otherwise move the choice to 6 or wrap it. With no bottles to
  // count against, the choice stays at 1.
  EXPECT_EQ(CBottleFireDialog::GetChosenBottle(), 1);
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "1");
}

TEST_F(BottleFireDialogTest, TheTableDrivenFormShowsAndFiresTheTablesNextPosition) {
  // A reference to the client's own setup, so the changes made further down take effect while the
  // dialog is open.
  SWaterSamplerData& table = m_setup.m_waterSampler;
  table.m_nFiringSequence = kTableDriven;
  table.m_nNumberOfWaterBottles = 12;
  table.m_positions[0] = 7;
  // The entry in the middle cannot be fired, and the entries around it show that the form gets
  // past it.
  table.m_positions[1] = 40;  // off every sampler
  table.m_positions[2] = 3;
  Command(ID_BOTTLE_FIRE_CONTROL);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Caption(), "Table Driven Remote Bottle Fire");
  ConnectWithStatus(Status(5, 12, 1, 0, ""));
  ASSERT_TRUE(PumpUntil([] { return Text(IDC_BOTTLE_COUNT) == "12"; }));
  // The number of bottles fired is the index into the table: none fired gives entry 0, which is 7.
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "7");
  // The number comes from the table, so the field cannot be edited and the spin control is hidden.
  EXPECT_FALSE(Enabled(IDC_NEXT_BOTTLE));
  EXPECT_FALSE(TestDriver::IsVisible(Dialog(), IDC_NEXT_BOTTLE_SPIN));
  ASSERT_TRUE(PumpUntil([] { return Enabled(IDC_FIRE_BOTTLE); }));
  ASSERT_TRUE(m_driver.Click(Dialog(), IDC_FIRE_BOTTLE));
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_FIRE_BOTTLE, 7) == 1; }));

  // A position off the sampler: nothing shown and nothing sent.
  Send("<BottleFired>7</BottleFired>\n");
  SendStatusAndWait(Status(5, 12, 1, 1, "Bottles fired: 7 "));
  // One bottle fired selects entry 1. Its 40 is above the 12 bottles, so the field is left empty.
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "");
  // The button can still be clicked here. That the click sent nothing is proved by the total of
  // fire events at the end.
  ASSERT_TRUE(m_driver.Click(Dialog(), IDC_FIRE_BOTTLE));
  SendStatusAndWait(Status(5, 12, 1, 2, "Bottles fired: 7 "));
  // The status now reports 2 fired, which selects entry 2, and the table goes on with 3.
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "3");
  ASSERT_TRUE(m_driver.Click(Dialog(), IDC_FIRE_BOTTLE));
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_FIRE_BOTTLE, 3) == 1; }));
  // Bottles 7 and 3 make two events, so the click on the empty position added none.
  EXPECT_EQ(Events(TWSockets::BFE_FIRE_BOTTLE), 2u);

  // The form shows the position the setup's own sampler can take.
  table.m_nType = 6;
  // Type 6 takes positions 1 to 6 only. 9 would pass against the 12 bottles of the status, but not
  // against the sampler type in the setup.
  table.m_positions[2] = 9;
  // No status arrives to cause a refresh, so the dialog is told directly.
  CBottleFireDialog::GetOpen()->SendMessage(WM_REFRESH_BOTTLE_FIRE_DIALOG);
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "");
}

TEST_F(BottleFireDialogTest, TheFireAcceleratorFiresOrPutsTheFocusOnTheBottleNumber) {
  // Not connected: nothing happens.
  m_setup.m_waterSampler.m_nFiringSequence = kUserInput;
  Command(ID_FIRE_BOTTLE_ACCELERATOR);
  // Without a connection the accelerator does not even open the dialog, although user input would
  // need it to choose a bottle.
  EXPECT_FALSE(CBottleFireDialog::IsOpen());

  m_setup.m_waterSampler.m_nFiringSequence = kSequential;
  ConnectWithStatus(Status(5, 12, 1, 0, ""));
  Command(ID_FIRE_BOTTLE_ACCELERATOR);
  // In the sequential mode nothing has to be chosen, so the bottle is fired without a dialog.
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_FIRE_NEXT_BOTTLE) == 1; }));
  EXPECT_FALSE(CBottleFireDialog::IsOpen());

  m_setup.m_waterSampler.m_nFiringSequence = kUserInput;
  // Connecting and earlier commands may have reported changes already, so the count is taken just
  // before the step under test.
  const int modified = m_nModified;
  Command(ID_FIRE_BOTTLE_ACCELERATOR);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Caption(), "User Input Remote Bottle Fire");
  EXPECT_GT(m_nModified, modified);
  // The focus may arrive only after the dialog has handled pending messages, so it is waited for.
  ASSERT_TRUE(PumpUntil([] { return ::GetFocus() == TestDriver::Control(Dialog(), IDC_NEXT_BOTTLE); }));
  // The accelerator only leads the operator to the number here; it must not fire the preset
  // bottle.
  EXPECT_EQ(Events(TWSockets::BFE_FIRE_BOTTLE), 0u);
}

TEST_F(BottleFireDialogTest, WithoutAStatusEverySequenceIsOfferedAndTheCountKeptWithinOneTo36) {
  // Both handlers are only registered here and run when the command is sent below. The second
  // dialog opens from inside the first, during the click on its positions button.
  m_driver.OnDialog("Configure Bottle Firing", [&](HWND d) {
    EXPECT_EQ(TestDriver::Items(d, IDC_FIRING_SEQUENCE),
              (std::vector<std::string>{"Sequential", "User input", "Table driven"}));
    EXPECT_EQ(TestDriver::Text(d, IDC_SAMPLER_ADVICE),
              "If using Hydro Bios, IOW, or GO 1015, you must select Sequential.");
    EXPECT_EQ(TestDriver::Text(d, IDC_NUMBER_OF_BOTTLES), "12");
    // The positions button works only with the table-driven sequence, which is selected further
    // down.
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_TABLE_POSITIONS));
    // Each pair is the text typed and the text shown after it. The count is held to 1 to 36: 0 is
    // raised to 1, 37 and 99 are lowered to 36. The last pair leaves 24 in the field for the rest
    // of the test.
    const std::pair<const char*, const char*> typed[] = {{"0", "1"}, {"99", "36"}, {"37", "36"}, {"24", "24"}};
    for (const auto& [text, shown] : typed) {
      EXPECT_TRUE(m_driver.SetText(d, IDC_NUMBER_OF_BOTTLES, text));
      EXPECT_EQ(TestDriver::Text(d, IDC_NUMBER_OF_BOTTLES), shown) << text;
    }
    EXPECT_TRUE(m_driver.SelectCombo(d, IDC_FIRING_SEQUENCE, "Table driven"));
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_TABLE_POSITIONS));
    EXPECT_TRUE(m_driver.Click(d, IDC_TABLE_POSITIONS));
    EXPECT_TRUE(m_driver.Click(d, IDOK));
  });
  m_driver.OnDialog("Bottle Positions for Table Driven", [&](HWND positions) {
    // A row per bottle of the number typed.
    EXPECT_NE(TestDriver::Control(positions, static_cast<int>(CV2004::IDC_TABLE_POSITION) + 23), nullptr);
    EXPECT_EQ(TestDriver::Control(positions, static_cast<int>(CV2004::IDC_TABLE_POSITION) + 24), nullptr);
    // The first and last positions are exchanged, because a position used twice would be refused
    // when the dialog is confirmed.
    EXPECT_TRUE(m_driver.SetText(positions, static_cast<int>(CV2004::IDC_TABLE_POSITION), "24"));
    EXPECT_TRUE(m_driver.SetText(positions, static_cast<int>(CV2004::IDC_TABLE_POSITION) + 23, "1"));
    EXPECT_TRUE(m_driver.Click(positions, IDOK));
  });
  Command(ID_CONFIGURE_BOTTLE_FIRING);
  EXPECT_EQ(m_driver.Dialogs().size(), 2u);
  const SWaterSamplerData& saved = m_setup.m_waterSampler;
  EXPECT_EQ(saved.m_nNumberOfWaterBottles, 24);
  EXPECT_EQ(saved.m_nFiringSequence, kTableDriven);
  EXPECT_EQ(saved.m_positions[0], 24);
  EXPECT_EQ(saved.m_positions[23], 1);
  EXPECT_GE(m_nModified, 1);
  // A message box would mean that the positions had been refused.
  EXPECT_TRUE(m_driver.Boxes().empty());

  // An unknown sequence in the setup shows as the first entry and becomes it.
  m_setup.m_waterSampler.m_nFiringSequence = 7;
  m_driver.OnDialog("Configure Bottle Firing", [&](HWND d) {
    // 7 matches no known sequence, so the list falls back on entry 0. Confirming without touching
    // anything stores that entry.
    EXPECT_EQ(TestDriver::Selection(d, IDC_FIRING_SEQUENCE), 0);
    EXPECT_TRUE(m_driver.Click(d, IDOK));
  });
  Command(ID_CONFIGURE_BOTTLE_FIRING);
  EXPECT_EQ(m_setup.m_waterSampler.m_nFiringSequence, kSequential);
}

// A status of sampler type 1 leaves one sequence to choose, while type 5 offers all three. In both
// cases the bottle count comes from Castview.
TEST_F(BottleFireDialogTest, AStatusFixesTheCountAndASamplerThatFiresInSequenceAllowsOnlySequential) {
  ConnectWithStatus(Status(1, 24, 1, 0, ""));
  m_driver.OnDialog("Configure Bottle Firing", [&](HWND d) {
    EXPECT_EQ(TestDriver::Items(d, IDC_FIRING_SEQUENCE), (std::vector<std::string>{"Sequential"}));
    EXPECT_EQ(TestDriver::Text(d, IDC_NUMBER_OF_BOTTLES), "24");
    // The field is made read-only, since a count typed here would contradict the one Castview
    // reports.
    EXPECT_NE(::GetWindowLong(TestDriver::Control(d, IDC_NUMBER_OF_BOTTLES), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(TestDriver::Text(d, IDC_SAMPLER_ADVICE), "Water Sampler Type:   GO 1015");
    EXPECT_TRUE(m_driver.Click(d, IDCANCEL));
  });
  Command(ID_CONFIGURE_BOTTLE_FIRING);
  // The status changes only the sampler type, so the longer list below is due to the type alone.
  SendStatusAndWait(Status(5, 24, 1, 0, ""));
  m_driver.OnDialog("Configure Bottle Firing", [&](HWND d) {
    EXPECT_EQ(TestDriver::Items(d, IDC_FIRING_SEQUENCE).size(), 3u);
    EXPECT_EQ(TestDriver::Text(d, IDC_SAMPLER_ADVICE), "Water Sampler Type:   TWL Carousel");
    EXPECT_TRUE(m_driver.Click(d, IDCANCEL));
  });
  Command(ID_CONFIGURE_BOTTLE_FIRING);
  // One dialog per command: neither opened the positions dialog as well.
  EXPECT_EQ(m_driver.Dialogs().size(), 2u);
}

TEST_F(BottleFireDialogTest, PositionsThatRepeatOrLieOffTheSamplerCannotBeConfirmed) {
  // The two rows fail for different reasons. {1, 3, 3, 4} repeats a position; {1, 7, 2, 4} has no
  // repeat but goes beyond the six positions of type 6.
  struct SCase {
    int type;
    std::vector<int> positions;
    const char* refusal;
  } cases[] = {
      {0, {1, 3, 3, 4}, "Data for table driven firing of bottles is not valid.\n\nBottle position 3 is used more than once."},
      {6, {1, 7, 2, 4}, "Data for table driven firing of bottles is not valid.\n\nUse only bottle positions 1 through 6."},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.refusal);
    SWaterSamplerData& setup = m_setup.m_waterSampler;
    // The reference stays bound to the client's setup; the assignment only puts it back to its
    // defaults, so nothing is carried over from the previous row.
    setup = SWaterSamplerData();
    setup.m_nType = c.type;
    setup.m_nFiringSequence = kTableDriven;
    setup.m_nNumberOfWaterBottles = 4;
    for (int i = 0; i < 4; ++i) setup.m_positions[i] = c.positions[static_cast<std::size_t>(i)];
    m_driver.AnswerBox("Castview Remote", c.refusal, IDOK);
    m_driver.OnDialog("Configure Bottle Firing", [&](HWND d) {
      // This click runs the message box and the positions dialog to their end before it returns.
      EXPECT_TRUE(m_driver.Click(d, IDOK));
      // Refused: the positions dialog came again and this one stays.
      EXPECT_TRUE(::IsWindow(d));
      // The positions have been corrected by now, so the second confirmation goes through and
      // closes the dialog.
      EXPECT_TRUE(m_driver.Click(d, IDOK));
    });
    m_driver.OnDialog("Bottle Positions for Table Driven", [&](HWND positions) {
      // The dialog comes up with the refused positions, so the operator corrects them and does not
      // start again.
      EXPECT_EQ(TestDriver::Text(positions, static_cast<int>(CV2004::IDC_TABLE_POSITION) + 1), std::to_string(c.positions[1]));
      // Changing rows 1 and 2 is enough for both cases: {1, 3, 3, 4} and {1, 7, 2, 4} both become
      // {1, 2, 3, 4}.
      EXPECT_TRUE(m_driver.SetText(positions, static_cast<int>(CV2004::IDC_TABLE_POSITION) + 1, "2"));
      EXPECT_TRUE(m_driver.SetText(positions, static_cast<int>(CV2004::IDC_TABLE_POSITION) + 2, "3"));
      EXPECT_TRUE(m_driver.Click(positions, IDOK));
    });
    Command(ID_CONFIGURE_BOTTLE_FIRING);
    EXPECT_EQ(std::vector<int>(setup.m_positions, setup.m_positions + 4), (std::vector<int>{1, 2, 3, 4}));
  }
  // One refusal per row of the table; a third box would mean that corrected positions had been
  // refused again.
  EXPECT_EQ(m_driver.Boxes().size(), 2u);
}

TEST_F(BottleFireDialogTest, ANewNumberOfBottlesUnderTableDrivenFiringAsksToReconfigure) {
  m_setup.m_waterSampler.m_nFiringSequence = kTableDriven;
  // The setup says 12 and the status will say 24. That difference, together with the table-driven
  // sequence, brings up the question.
  m_setup.m_waterSampler.m_nNumberOfWaterBottles = 12;
  Command(ID_BOTTLE_FIRE_CONTROL);
  ASSERT_EQ(Caption(), "Table Driven Remote Bottle Fire");
  m_driver.AnswerBox("Error", "Please reconfigure bottle fire settings - number of bottles has changed.", IDOK);
  // The positions dialog is already open when the operator first sees the dialog.
  m_driver.OnDialog("Bottle Positions for Table Driven", [&](HWND positions) {
    // Row 23 exists, so the new count of 24 was taken over before the dialog was built.
    EXPECT_NE(TestDriver::Control(positions, static_cast<int>(CV2004::IDC_TABLE_POSITION) + 23), nullptr);
    EXPECT_TRUE(m_driver.Click(positions, IDOK));
  });
  m_driver.OnDialog("Configure Bottle Firing", [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, IDC_NUMBER_OF_BOTTLES), "24");
    // The selection is an index, so it is looked up in the list to compare the text.
    EXPECT_EQ(TestDriver::Items(d, IDC_FIRING_SEQUENCE)[static_cast<std::size_t>(TestDriver::Selection(d, IDC_FIRING_SEQUENCE))],
              "Table driven");
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_TABLE_POSITIONS));
    EXPECT_TRUE(m_driver.Click(d, IDOK));
  });
  ConnectWithStatus(Status(5, 24, 1, 0, ""));
  // Both modal dialogs must have been through and the bottle fire dialog be open again before the
  // results are read.
  ASSERT_TRUE(PumpUntil([&] { return m_driver.Dialogs().size() == 2 && CBottleFireDialog::IsOpen(); }));
  TestDriver::PumpPending();
  EXPECT_EQ(Caption(), "Table Driven Remote Bottle Fire");
  EXPECT_EQ(m_setup.m_waterSampler.m_nFiringSequence, kTableDriven);
  EXPECT_EQ(m_setup.m_waterSampler.m_nNumberOfWaterBottles, 24);
  // The operator is asked once, not again for the refresh or the reopening.
  EXPECT_EQ(m_driver.Boxes().size(), 1u);
}

TEST_F(BottleFireDialogTest, ASamplerThatFiresInSequenceReopensTheDialogAsSequential) {
  m_setup.m_waterSampler.m_nFiringSequence = kUserInput;
  Command(ID_BOTTLE_FIRE_CONTROL);
  ASSERT_EQ(Caption(), "User Input Remote Bottle Fire");
  // The count equals the setup's default of 12, so only the sampler type can cause the change of
  // form.
  ConnectWithStatus(Status(1, 12, 1, 0, ""));
  ASSERT_TRUE(PumpUntil([] { return Caption() == "Sequential Remote Bottle Fire"; }));
  // The sequence is changed in the setup itself, not just in the dialog shown.
  EXPECT_EQ(m_setup.m_waterSampler.m_nFiringSequence, kSequential);
  EXPECT_EQ(Text(IDC_NEXT_BOTTLE), "1");
}

TEST_F(BottleFireDialogTest, AChangedSequenceReopensTheDialogInItsNewForm) {
  m_setup.m_waterSampler.m_nFiringSequence = kUserInput;
  Command(ID_BOTTLE_FIRE_CONTROL);
  ASSERT_EQ(Caption(), "User Input Remote Bottle Fire");
  // Cancel changes nothing.
  m_driver.OnDialog("Configure Bottle Firing", [&](HWND d) {
    // A different sequence is picked before cancelling, so the test would notice a selection
    // stored too early.
    EXPECT_TRUE(m_driver.SelectCombo(d, IDC_FIRING_SEQUENCE, "Sequential"));
    EXPECT_TRUE(m_driver.Click(d, IDCANCEL));
  });
  const int modified = m_nModified;
  Command(ID_CONFIGURE_BOTTLE_FIRING);
  // Gives a wrongly started reopening the chance to happen before the caption is checked.
  TestDriver::PumpPending();
  EXPECT_EQ(Caption(), "User Input Remote Bottle Fire");
  EXPECT_EQ(m_nModified, modified);

  m_driver.OnDialog("Configure Bottle Firing", [&](HWND d) {
    EXPECT_TRUE(m_driver.SelectCombo(d, IDC_FIRING_SEQUENCE, "Sequential"));
    EXPECT_TRUE(m_driver.Click(d, IDOK));
  });
  Command(ID_CONFIGURE_BOTTLE_FIRING);
  // The dialog is replaced by one of the new form, so the caption is waited for and read from
  // whichever dialog is open.
  ASSERT_TRUE(PumpUntil([] { return Caption() == "Sequential Remote Bottle Fire"; }));
  EXPECT_EQ(m_setup.m_waterSampler.m_nFiringSequence, kSequential);
  EXPECT_GT(m_nModified, modified);
}

// The dialog's place as a setup file keeps it.
class CPositionFile : public TWLXML::IDocObj {
 public:
  // The position belongs to the dialog class as static state, so this object holds nothing and
  // only passes the node on, here and when writing.
  LONG ReadXML(TWLXML::CInputNode* node) override { return CBottleFireDialog::ReadPosition(node); }
  LONG WriteXML(TWLXML::COutputNode* node) override { return CBottleFireDialog::WritePosition(node); }
  static bool Write(const std::string& path) {
    CPositionFile file;
    std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
    if (doc->Open(path.c_str()) != 0) return false;
    const LONG result = doc->AppendRootNode("Clients", &file);
    // The document is closed before the result is looked at, so that it is also closed when
    // writing the node failed.
    doc->Close();
    return result == 0;
  }
  static bool Read(const std::string& path) {
    CPositionFile file;
    std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
    // The root is read only if the file could be opened, and its name has to be the one used by
    // Write. Zero means success for both calls.
    return doc->Open(path.c_str()) == 0 && doc->GetRootNode("Clients", &file) == 0;
  }
};

TEST_F(BottleFireDialogTest, ThePlaceIsKeptInTheSetupFollowsTheMainWindowAndIsRestored) {
  Command(ID_BOTTLE_FIRE_CONTROL);
  ASSERT_NE(Dialog(), nullptr);
  CRect rect;
  ::GetWindowRect(Dialog(), &rect);
  const int modified = m_nModified;
  ::MoveWindow(Dialog(), 300, 200, rect.Width(), rect.Height(), TRUE);
  EXPECT_GT(m_nModified, modified) << "a move is a change of the setup";
  // The first argument is the vertical shift and the second the horizontal one: the top goes from
  // 200 to 210 and the left edge from 300 to 320.
  CBottleFireDialog::FollowMainWindow(10, 20);
  ::GetWindowRect(Dialog(), &rect);
  EXPECT_EQ(rect.left, 320);
  EXPECT_EQ(rect.top, 210);

  const std::string shown = (tw::testing::SandboxDir() / "Shown.xml").string();
  // Written while the dialog is open, so this file records it as visible at 320, 210.
  ASSERT_TRUE(CPositionFile::Write(shown));
  const std::string text = tw::testing::ReadFile(shown);
  EXPECT_NE(text.find("RemoteBottleFireDialogPosition"), std::string::npos) << text;
  EXPECT_NE(text.find("left=\"320\""), std::string::npos) << text;
  Command(ID_BOTTLE_FIRE_CONTROL);
  EXPECT_FALSE(CBottleFireDialog::IsOpen());
  const std::string hidden = (tw::testing::SandboxDir() / "Hidden.xml").string();
  // The second file is written after closing and differs in that the dialog is hidden.
  ASSERT_TRUE(CPositionFile::Write(hidden));

  // While closed, the saved place follows the main window too.
  CBottleFireDialog::FollowMainWindow(-10, -20);
  // 320 - 20 gives 300. This also makes the place in memory differ from the one in the first file,
  // so the restore below must really use the file.
  EXPECT_EQ(CBottleFireDialog::SavedPosition().m_rect.left, 300);

  ASSERT_TRUE(CPositionFile::Read(shown));
  // Reading only fills the saved position; this call is what opens the dialog there.
  CBottleFireDialog::RestoreFromProgramSetup();
  ASSERT_NE(Dialog(), nullptr);
  ::GetWindowRect(Dialog(), &rect);
  EXPECT_EQ(rect.left, 320);
  EXPECT_EQ(rect.top, 210);
  ASSERT_TRUE(CPositionFile::Read(hidden));
  // The dialog is open at this point, so restoring a hidden position has to close it and not
  // merely refrain from opening it.
  CBottleFireDialog::RestoreFromProgramSetup();
  EXPECT_FALSE(CBottleFireDialog::IsOpen());
}

}  // namespace
}  // namespace CVRem
