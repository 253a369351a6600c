// Remote firing on Castview's side: the remote bottle-fire server started
// with Castview's settings, loopback clients on its command and status
// ports (system-picked), the control answering each command and every
// confirmation of the acquisition program.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "castview/outputs/FireBottleDialog.h"
#include "castview/outputs/FireBottleRemote.h"
#include "castview/outputs/FiringSequence.h"
#include "castview/outputs/tests/FireBottleFixture.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using tw::testing::CTestClient;

// What the data provider does with the server's notifications.
class CServerWindowLink : public CRecordingLink {
 public:
  // Gives the server a window to post to; the hook set in the fixture's SetUp passes those
  // messages on to the control.
  HWND GetDataProviderWindow() override { return window.Handle(); }
  tw::testing::COwnerWindow window;
};

// Builds the complete status as the client must receive it, including the line end and the closing
// zero byte. Tests read exactly this many bytes, so one character of difference also shifts every
// later read. The sequence follows the heading directly: " 7 " gives "Real-time firing sequence: 7
// ".
std::string Status(int type, int bottles, int enabled, int fired, const std::string& sequence,
                   const char* heading = "Real-time firing sequence:") {
  return "<Status><WaterSamplerType>" + std::to_string(type) + "<!--" + GetSamplerTypeName(type) +
         "--></WaterSamplerType><NumberOfBottles>" + std::to_string(bottles) + "</NumberOfBottles><FiringEnabled>" +
         std::to_string(enabled) + "</FiringEnabled><NumberOfBottlesFired>" + std::to_string(fired) +
         "</NumberOfBottlesFired><BottleFireSequence>" + heading + sequence + "</BottleFireSequence></Status>\r\n" +
         std::string(1, '\0');
}
// The zero byte that ends each reply is added as a one-character string, because a zero inside a
// literal would be lost in the conversion to std::string.
std::string Text(const std::string& text) { return text + std::string(1, '\0'); }

// Commands go in on one connection and all answers are read from the other. The server posts a
// notification to the link's window, the hook hands it to the control while the test pumps, and
// the control's answer reaches m_status. Tests keep in step by counting notifications, and must
// read every status in order.
class FireBottleRemoteTest : public OutputsTest {
 protected:
  void SetUp() override {
    OutputsTest::SetUp();
    TWUtility::CDiagnostics::Initialize(OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
    ClearBottleFiringSequence();
    m_commandPort = tw::testing::FreePort();
    m_statusPort = tw::testing::FreePort();
    // Taken by reference, so the ports change the current setup itself; they must be in place
    // before Make, when the server starts.
    CProgramSetupData& setup = GetProgramSetupManager()->GetCurrentSetup();
    setup.m_nRemoteBottleFireCommandPort = m_commandPort;
    setup.m_nRemoteBottleFireStatusPort = m_statusPort;
    // Before Make and after the control is freed m_control is null, and notifications are then
    // dropped.
    m_link.window.m_hook = [this](tw::testing::SRecordedMessage& m) {
      if (m.message == TWSockets::MSG_BOTTLE_FIRE_SERVER && m_control) m_control->OnServerMessage(m.wParam, m.lParam);
    };
  }
  void TearDown() override {
    // The control goes before the server, so whatever the server still posts while shutting down
    // finds m_control null when it is pumped below.
    if (m_control) m_control->Terminate();
    m_control.reset();
    ShutdownRemoteBottleFireServer();
    tw::os::PumpUntilIdle();
    TWUtility::CDiagnostics::Cleanup();
    OutputsTest::TearDown();
  }
  // Remote firing in the settings is what selects the remote control class, which the cast checks.
  // Unlike the dialog fixture's Make, this one does not end an earlier control, so call it once
  // per test.
  CFireBottleControlRemoteFire* Make(int type, int bottles = 12) {
    SWaterSamplerData s;
    s.m_nType = type;
    s.m_nNumberOfBottles = bottles;
    s.m_bEnableRemoteFiring = 1;
    m_control = CreateFireBottleControl(&m_link, s);
    auto* control = dynamic_cast<CFireBottleControlRemoteFire*>(m_control.get());
    EXPECT_NE(control, nullptr);
    return control;
  }
  // Both clients connected, the status at the command connection read.
  void Connect(CFireBottleControlRemoteFire* control) {
    // The status client connects first because the status sent when the command client arrives is
    // read from it. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(m_status.ConnectWhenListening(m_statusPort));
    ASSERT_TRUE(m_link.window.PumpUntilCount(TWSockets::MSG_BOTTLE_FIRE_SERVER, 3));  // both listen, status client
    ASSERT_TRUE(m_commands.ConnectWhenListening(m_commandPort));
    ASSERT_TRUE(Events(4));
    const std::string status = Status(control->GetSettings().m_nType, control->GetNumberOfBottles(), 0, 0, "");
    // Taking this first status off the stream leaves the next read at the start of the next
    // message.
    EXPECT_EQ(m_status.Read(status.size()), status);
  }
  // Pumps until the server has posted `count` notifications in all (the
  // data provider's window takes them on the user-interface thread).
  bool Events(std::size_t count) { return m_link.window.PumpUntilCount(TWSockets::MSG_BOTTLE_FIRE_SERVER, count); }
  // A command sent, and its notification taken.
  void Command(const std::string& text) {
    // Counted before sending; a notification arriving before a later count would be included in
    // it, and the wait would then be for one that never comes.
    m_nEvents = m_link.window.Of(TWSockets::MSG_BOTTLE_FIRE_SERVER).size();
    ASSERT_TRUE(m_commands.Send(text));
    ASSERT_TRUE(Events(m_nEvents + 1));
  }
  // On return the control has handled the frames, so the answers can be read from the status
  // client.
  void Frames(CFireBottleControlImp* control, std::initializer_list<std::string> frames) {
    for (const std::string& frame : frames) control->QueueStatusMessage(frame.c_str());
    control->WaitUntilFramesHandled();
  }
  // Closes the log before reading it, so nothing logged afterwards is kept; use it as a test's
  // last step.
  std::string Log() {
    TWUtility::CDiagnostics::Cleanup();
    return tw::testing::ReadFile(OutputsLogPath());
  }

  // Outlives m_control, which holds a pointer to it, by being declared first.
  CServerWindowLink m_link;
  FireBottleControlPtr m_control;
  CTestClient m_commands, m_status;
  int m_commandPort = 0, m_statusPort = 0;
  std::size_t m_nEvents = 0;
};

TEST_F(FireBottleRemoteTest, FireBottleOnACarouselWhileArchiving) {
  CFireBottleControlRemoteFire* control = Make(kSamplerCarousel);
  Connect(control);
  // Archiving turns FiringEnabled from 0 to 1, and the new status goes out without any command
  // from the client.
  Frames(control, {"001A 0000002A 00001000 00000000 Archiving"});
  const std::string enabled = Status(kSamplerCarousel, 12, 1, 0, "");
  EXPECT_EQ(m_status.Read(enabled.size()), enabled);
  Command("<FireBottle>7</FireBottle>\r\n");
  EXPECT_EQ(m_link.Commands(), std::vector<std::string>{"11 00000007 Fire bottle n."});
  // The answer comes with the acquisition program's confirmation: the
  // reply, then the status whose sequence ends " 7 ".
  Frames(control, {"000B 00000030 00000007 00001234 5F000000 Bottle 7 fired."});
  const std::string reply = Text("<BottleFired>7</BottleFired>\n");
  EXPECT_EQ(m_status.Read(reply.size()), reply);
  // The fired count rises to 1 with the confirmation, not when the command is sent.
  const std::string fired = Status(kSamplerCarousel, 12, 1, 1, " 7 ");
  EXPECT_EQ(m_status.Read(fired.size()), fired);
}

TEST_F(FireBottleRemoteTest, RefusalsSendNothingToTheSampler) {
  CFireBottleControlRemoteFire* control = Make(kSamplerCarousel);
  Connect(control);
  // Not archiving yet: not ready.
  m_link.ready = FALSE;
  Command("<FireNextBottle/>\r\n");
  const std::string notReady = Text("<Error>Not ready</Error>\n");
  EXPECT_EQ(m_status.Read(notReady.size()), notReady);
  m_link.ready = TRUE;
  // No such bottle on the sampler: refused by number, whichever side sees it.
  for (const char* command : {"<FireBottle>0</FireBottle>\r\n", "<FireBottle>37</FireBottle>\r\n",
                              "<FireBottle>13</FireBottle>\r\n"}) {
    // The sampler has Make's default of 12 bottles, so 13 is just past the end, and 0 and 37 get
    // the same answer.
    Command(command);
    const std::string refused = Text("<Error>129</Error>\n");
    EXPECT_EQ(m_status.Read(refused.size()), refused) << command;
  }
  // Handing bottle 13 straight to the control goes round the server, which shows that the control
  // checks the number itself.
  control->OnServerMessage(65, 13);
  const std::string refused = Text("<Error>129</Error>\n");
  EXPECT_EQ(m_status.Read(refused.size()), refused);
  // Covers every refusal above, the not-ready one included.
  EXPECT_TRUE(m_link.Commands().empty());
  EXPECT_NE(Log().find("Remote bottle fire refused: bottle 13 is not on the sampler, peer 127.0.0.1."), std::string::npos);
}

TEST_F(FireBottleRemoteTest, AFireNextSamplerDoesNotFireByNumber) {
  CFireBottleControlRemoteFire* control = Make(kSamplerGO1015);
  Connect(control);
  // Bottle 2 is within the 12, so it is the sampler type that causes the refusal, not the number.
  Command("<FireBottle>2</FireBottle>\r\n");
  const std::string reply = Text("<Error>Not supported</Error>\n");
  EXPECT_EQ(m_status.Read(reply.size()), reply);
  Command("<FireNextBottle/>\r\n");
  EXPECT_EQ(m_link.Commands(), std::vector<std::string>{"10 Fire next bottle."});
  Frames(control, {"000A 00000027 00000010 5F000000 x"});
  const std::string next = Text("<NextBottleFired/>\n");
  EXPECT_EQ(m_status.Read(next.size()), next);
  // FiringEnabled is still 0 because no archiving frame came in this test; the command went
  // through on the link's ready flag. The confirmed bottle is the first, hence " 1 ".
  const std::string status = Status(kSamplerGO1015, 12, 0, 1, " 1 ");
  EXPECT_EQ(m_status.Read(status.size()), status);
}

TEST_F(FireBottleRemoteTest, WhenTheCommandClientGoesTheStatusClientIsClosed) {
  CFireBottleControlRemoteFire* control = Make(kSamplerCarousel);
  Connect(control);
  m_commands.Close();
  // Four notifications came from Connect; the fifth is the command client leaving.
  ASSERT_TRUE(Events(5));
  const std::string last = Status(kSamplerCarousel, 12, 0, 0, "");
  // The final status has to be read before the end of the stream can be seen.
  EXPECT_EQ(m_status.Read(last.size()), last);
  EXPECT_TRUE(m_status.SeesEnd());
}

TEST_F(FireBottleRemoteTest, APeerNotAllowedIsRefused) {
  // The peer list, which leaves out the loopback address, is written before Make so that the
  // server has it from the start.
  m_host.iniFile = (tw::testing::SandboxDir() / "Castview.ini").string();
  tw::testing::WriteFile(m_host.iniFile, "[Network]\r\nBottleFirePeers=192.0.2.7\r\n");
  Make(kSamplerCarousel);
  // The connection itself succeeds; the refusal shows as the server closing it at once. Connect is
  // not used, as it would wait for a status.
  ASSERT_TRUE(m_commands.ConnectWhenListening(m_commandPort));
  EXPECT_TRUE(m_commands.SeesEnd());
  EXPECT_TRUE(m_link.Commands().empty());
  EXPECT_NE(Log().find("Refused a connection from 127.0.0.1 on port " + std::to_string(m_commandPort)),
            std::string::npos);
}

TEST_F(FireBottleRemoteTest, PlaybackHasItsOwnHeading) {
  CFireBottleControlRemoteFire* control = Make(kSamplerCarousel);
  Connect(control);
  // Set before the sequence is filled, so that the status carries the playback heading.
  control->SetPlaybackMode(TRUE);
  control->ResetSequence();
  // The bottle is put straight into the shared sequence, with no frame from the acquisition
  // program, and its text is then formatted for the status to use.
  AddToBottleFiringSequence(4);
  FormatBottleFiringSequenceText();
  control->OnServerMessage(66, 0);
  // The fired count stays 0 although the sequence shows 4, since no confirmation was handled.
  const std::string status = Status(kSamplerCarousel, 12, 0, 0, " 4 ", "Archived playback firing sequence:");
  EXPECT_EQ(m_status.Read(status.size()), status);
}

TEST_F(FireBottleRemoteTest, TheDialogShowsTheConnection) {
  tw::mfc::TestDriver driver;
  CFireBottleControlRemoteFire* control = Make(kSamplerCarousel);
  // Opened before any client connects, so the same window is seen in both states.
  control->ShowDialog(TRUE);
  tw::mfc::TestDriver::PumpPending();
  HWND dialog = control->GetDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(tw::mfc::TestDriver::Text(dialog, IDC_NEXT_LABEL), "Client is not connected.");
  EXPECT_FALSE(tw::mfc::TestDriver::IsEnabled(dialog, IDC_DISCONNECT));
  EXPECT_FALSE(tw::mfc::TestDriver::IsVisible(dialog, IDC_FIRE_BUTTON));
  Connect(control);
  // Keeps pumping until the label changes, because the dialog may be refreshed later than the last
  // notification Connect waits for. On a timeout the label's actual text is printed.
  ASSERT_TRUE(m_link.window.PumpUntil([&] {
    return tw::mfc::TestDriver::Text(dialog, IDC_NEXT_LABEL) ==
           "Connected to 127.0.0.1 on ports " + std::to_string(m_commandPort) + " and " + std::to_string(m_statusPort) + ".";
  })) << tw::mfc::TestDriver::Text(dialog, IDC_NEXT_LABEL);
  EXPECT_TRUE(tw::mfc::TestDriver::IsEnabled(dialog, IDC_DISCONNECT));
}

}  // namespace
}  // namespace CV2004
