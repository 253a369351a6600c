// The bottle-fire client against the sockets library's remote bottle-fire
// server on loopback: it asks for the status once both connections stand,
// fires, and takes the replies and statuses; and how a status brings the
// setup's water-sampler settings in line.
#include "castview/rem/tests/BottleFireFixture.h"
// (after the window layer's headers)
#include "castview/outputs/FiringSequence.h"
#include "castview/rem/DataProviderPartitionBottleFire.h"
#include "castview/rem/DataProviderPartitionRemoteData.h"

namespace CVRem {
namespace {

// Whichever thread a callback comes on, it appends under m_mutex, so the test can poll Applied()
// while the partition is still receiving. The host must outlive the partition, which holds a
// pointer to it; that is why the tests declare it first.
class CRecordingBottleFireHost : public CBottleFireHost {
 public:
  struct SApplied {
    CBottleFireStatus status;
    bool sequenceChanged;
    // -1 when no firing reply came ahead of the status.
    int firedBottle;
  };
  void OnStatusApplied(const CBottleFireStatus& status, bool sequenceChanged, int firedBottle) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_applied.push_back({status, sequenceChanged, firedBottle});
  }
  void OnBottleFiredReply(int kind, int bottle) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies.emplace_back(kind, bottle);
  }
  void OnConnectionChanged() override {}
  // Returns a copy made under the lock, so that a caller can go through the list while further
  // statuses are appended.
  std::vector<SApplied> Applied() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_applied;
  }
  std::mutex m_mutex;
  std::vector<SApplied> m_applied;
  std::vector<std::pair<int, int>> m_replies;
};

using BottleFireTest = BottleFireServerTest;

TEST_F(BottleFireTest, ConnectsAsksForTheStatusFiresAndTakesTheReplies) {
  CRecordingBottleFireHost host;
  CDataProviderPartitionBottleFire partition(&host);
  ASSERT_TRUE(partition.CreateThreads());
  partition.SetSource(0x7F000001, m_nStatusPort, m_nCommandPort);
  ASSERT_TRUE(partition.OnStart());
  // "<SendStatus/>" once both connections stand.
  // The server takes the status client in after the command asking for the
  // status may have come.
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_SEND_STATUS) == 1 && Events(TWSockets::BFE_STATUS_CLIENT_CONNECTED) == 1; }));
  // Sampler type 5, 12 bottles, firing enabled, none fired and an empty sequence. This becomes
  // applied[0] below, and the fired count of 0 makes m_positions[0] the next table position.
  ASSERT_EQ(TWSockets::CRemoteBottleFireServer::SendString(Status(5, 12, 1, 0, "").c_str()), 0);
  ASSERT_TRUE(CV2004::PumpUntil([&] { return host.Applied().size() == 1; }));
  EXPECT_TRUE(partition.HasStatus());
  EXPECT_EQ(partition.GetStatus().m_nWaterSamplerType, 5);
  EXPECT_EQ(partition.GetStatus().m_nNumberOfBottles, 12);
  EXPECT_EQ(partition.GetStatusText(), "Bottle Fire:  Connected to 127.0.0.1 on ports " + std::to_string(m_nCommandPort) +
                                           " and " + std::to_string(m_nStatusPort) + ".");
  SWaterSamplerData setup;
  setup.m_nFiringSequence = kUserInput;
  EXPECT_TRUE(partition.CanFireBottle(setup));

  // Kind 1 fires the bottle named, so 3 has to arrive as the event's lParam. Kind 0 fires the next
  // bottle and kind 2 the next table position.
  partition.SendFireCommand(1, 3, setup);
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_FIRE_BOTTLE, 3) == 1; }));
  // Table driven with no valid next position, and bottle 0, send nothing.
  setup.m_positions[0] = 0;
  // The two commands that must send nothing go before the valid kind 0 command. Once the server
  // reports that last one, an earlier command that had slipped through would have been counted
  // too.
  partition.SendFireCommand(2, 0, setup);
  partition.SendFireCommand(1, 0, setup);
  partition.SendFireCommand(0, 0, setup);
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_FIRE_NEXT_BOTTLE) == 1; }));
  // Without a bottle, Events counts BFE_FIRE_BOTTLE for any bottle, so the 1 is the firing of
  // bottle 3 alone.
  EXPECT_EQ(Events(TWSockets::BFE_FIRE_BOTTLE), 1u);

  // Castview answers each firing with its reply, then the status.
  TWSockets::CRemoteBottleFireServer::SendString("<BottleFired>3</BottleFired>\n");
  TWSockets::CRemoteBottleFireServer::SendString(Status(5, 12, 1, 1, "Sequence: 3 ").c_str());
  TWSockets::CRemoteBottleFireServer::SendString("<NextBottleFired/>\n");
  TWSockets::CRemoteBottleFireServer::SendString(Status(5, 12, 1, 2, "Sequence: 3 4 ").c_str());
  // A status with a child missing is not applied.
  TWSockets::CRemoteBottleFireServer::SendString("<Status><NumberOfBottles>12</NumberOfBottles></Status>\r\n");
  // A good status behind the incomplete one marks the end: when it has been applied, the
  // incomplete one has already been passed over. It repeats the sequence before it, and no reply
  // precedes it.
  TWSockets::CRemoteBottleFireServer::SendString(Status(5, 12, 1, 2, "Sequence: 3 4 ").c_str());
  // Five statuses were sent in all, the first one and the four after the replies began, and the
  // incomplete one drops out, which leaves 4.
  ASSERT_TRUE(CV2004::PumpUntil([&] { return host.Applied().size() == 4; }));
  const auto applied = host.Applied();
  // A reply is held until the next status: the reply for bottle 3 is reported with the status
  // whose fired count is 1.
  EXPECT_EQ(applied[1].firedBottle, 3);
  EXPECT_TRUE(applied[1].sequenceChanged);
  EXPECT_EQ(applied[2].firedBottle, 2);  // the next bottle: the status's count
  EXPECT_EQ(applied[3].firedBottle, -1);
  EXPECT_FALSE(applied[3].sequenceChanged);
  // Replies use the same kinds as SendFireCommand: {1, 3} is the named bottle, and {0, 0} the next
  // bottle, whose reply carries no number. The list is read without the lock, which the wait for
  // the fourth status allows, as both replies were sent ahead of it.
  EXPECT_EQ(host.m_replies, (std::vector<std::pair<int, int>>{{1, 3}, {0, 0}}));

  setup.m_nFiringSequence = kTableDriven;
  // The last status counted 2 bottles fired, so the next entry is m_positions[2]. Position 40 is
  // above the 12 bottles of the status and gives 0, while 11 is within them and is returned as it
  // is.
  setup.m_positions[2] = 40;
  EXPECT_EQ(partition.GetNextTableDrivenPosition(setup), 0);  // beyond the sampler
  setup.m_positions[2] = 11;
  EXPECT_EQ(partition.GetNextTableDrivenPosition(setup), 11);

  partition.OnStop();
  EXPECT_EQ(partition.GetReceiver().GetConnectionState(), 0);
  EXPECT_EQ(partition.GetStatusText(), "Bottle Fire:  not connected.");
  EXPECT_FALSE(partition.CanFireBottle(setup));
}

TEST_F(BottleFireTest, AStatusBringsTheSetupInLine) {
  struct SCase {
    const char* name;
    int sequence, setupBottles, samplerType, statusBottles;
    int expectedSequence;
    EStatusAction action;
  } cases[] = {
      {"a GO 1015 fires only in sequence", kUserInput, 12, 1, 12, kSequential, EStatusAction::kReopenDialog},
      {"table driven for another number of bottles", kTableDriven, 12, 5, 24, kUserInput, EStatusAction::kReconfigure},
      {"table driven, the same bottles", kTableDriven, 12, 5, 12, kTableDriven, EStatusAction::kRefreshDialog},
      {"sequential stays", kSequential, 12, 1, 24, kSequential, EStatusAction::kRefreshDialog},
  };
  // Type 1 forces the sequential order even when the bottle counts agree. For type 5 the table
  // survives only if it was made for the same number of bottles: 12 against 24 falls back to user
  // input, 12 against 12 stays.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SWaterSamplerData setup;
    setup.m_nFiringSequence = c.sequence;
    setup.m_nNumberOfWaterBottles = c.setupBottles;
    CBottleFireStatus status;
    status.m_nWaterSamplerType = c.samplerType;
    status.m_nNumberOfBottles = c.statusBottles;
    // ReconcileWaterSampler changes the setup in place, so the call comes before the two checks of
    // the setup. The bottle count is taken from the status in all four cases, also where only a
    // refresh is asked for.
    EXPECT_EQ(ReconcileWaterSampler(setup, status), c.action);
    EXPECT_EQ(setup.m_nFiringSequence, c.expectedSequence);
    EXPECT_EQ(setup.m_nNumberOfWaterBottles, c.statusBottles);
  }
}

TEST_F(BottleFireTest, NoStatusWithinAboutTwoAndAHalfSecondsDisconnects) {
  // The manual clock has to stand before the partition's threads begin their timed waits, since
  // the loop below is what lets those waits run out.
  tw::os::ManualClock clock;
  CRecordingBottleFireHost host;
  CDataProviderPartitionBottleFire partition(&host);
  ASSERT_TRUE(partition.CreateThreads());
  partition.SetSource(0x7F000001, m_nStatusPort, m_nCommandPort);
  ASSERT_TRUE(partition.OnStart());
  ASSERT_TRUE(m_window.PumpUntil([&] { return Events(TWSockets::BFE_SEND_STATUS) == 1; }));
  // The server has seen the request for the status but is never told to answer. Each step waits
  // until the thread is at its timed wait and only then advances; time advanced earlier would not
  // count towards that wait.
  for (int poll = 0; poll < kSettingsPolls; ++poll) {
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    clock.Advance(kSettingsPollMs);
  }
  ASSERT_TRUE(CV2004::PumpUntil([&] { return partition.IsIdle() && !partition.IsThreadRunning(); }));
  EXPECT_EQ(CV2004::CountOccurrences(tw::testing::ReadFile(CV2004::OutputsLogPath()),
                                     "Failed to receive the bottle fire status message via TCP/IP.  Disconnecting."),
            1);
}

TEST_F(BottleFireTest, ASendFailureIsLoggedOncePerConnection) {
  CRecordingBottleFireHost host;
  // One partition serves both connections, so the second round shows that the "already logged"
  // state is reset between them.
  CDataProviderPartitionBottleFire partition(&host);
  ASSERT_TRUE(partition.CreateThreads());
  SWaterSamplerData setup;
  // Counts over the whole log, so the total grows with each connection: two failed sends per round
  // give 1 and then 2, where a line for each send would give 2 and then 4.
  auto failures = [&] {
    return CV2004::CountOccurrences(tw::testing::ReadFile(CV2004::OutputsLogPath()), "CSocketOutput::Send() failed.");
  };
  for (int connection = 1; connection <= 2; ++connection) {
    SCOPED_TRACE(connection);
    // The first round ended with Cleanup, so the server has to be set up again, on new ports.
    // Clearing the window first keeps the old events out of the counts below, which expect exactly
    // 1.
    if (connection == 2) {
      m_window.Clear();
      m_nCommandPort = tw::testing::FreePort();
      m_nStatusPort = tw::testing::FreePort();
      ASSERT_EQ(TWSockets::CRemoteBottleFireServer::Initialize(m_window.Handle(), m_nCommandPort, m_nStatusPort), 0);
      ASSERT_EQ(TWSockets::CRemoteBottleFireServer::StartServer(), 0);
      ASSERT_TRUE(m_window.PumpUntil([&] { return Events(1) >= 1 && Events(2) >= 1; }));
    }
    partition.SetSource(0x7F000001, m_nStatusPort, m_nCommandPort);
    ASSERT_TRUE(partition.OnStart());
    ASSERT_TRUE(m_window.PumpUntil([&] {
      return Events(TWSockets::BFE_SEND_STATUS) == 1 && Events(TWSockets::BFE_STATUS_CLIENT_CONNECTED) == 1;
    }));
    // Castview goes away: the link ends, and what is sent now fails.
    TWSockets::CRemoteBottleFireServer::Cleanup();
    // The sends must wait until the client has noticed the lost link; before that a send could
    // still succeed and log nothing.
    ASSERT_TRUE(CV2004::PumpUntil([&] { return partition.GetReceiver().GetConnectionState() == 0; }));
    partition.SendFireCommand(0, 0, setup);
    partition.SendFireCommand(0, 0, setup);
    EXPECT_EQ(failures(), connection);
    partition.OnStop();
  }
}

TEST_F(BottleFireTest, TheFiringSequenceListFollowsTheStatusText) {
  // The numbers are taken from behind the colon, and the double space between 3 and 7 adds no
  // entry.
  RebuildFiringSequenceFromStatus("Bottles fired: 3  7 12 ");
  EXPECT_EQ(CV2004::GetBottleFiringSequence(), (std::vector<int>{3, 7, 12}));
  EXPECT_NE(CV2004::GetBottleFiringSequenceText().find("12"), std::string::npos);
  std::string many = ":";
  // 45 bottles are offered and the list stops at 40.
  for (int i = 1; i <= 45; ++i) many += " " + std::to_string(i);
  RebuildFiringSequenceFromStatus(many);
  EXPECT_EQ(CV2004::GetBottleFiringSequence().size(), 40u);
  // A text with neither colon nor number empties the list, so nothing is left of the 40 entries
  // before it.
  RebuildFiringSequenceFromStatus("no bottles");
  EXPECT_TRUE(CV2004::GetBottleFiringSequence().empty());
}

}  // namespace
}  // namespace CVRem
