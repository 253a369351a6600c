// The shared-file follower on the manual clock, on a file the test grows:
// catching up, real time, "not updating" after 17 empty polls, hand-overs of
// at most 128 characters, a last line held back until its line feed, and a
// file cut short or replaced read again from its beginning.
#include <cstdio>
#include <filesystem>

#include "castview/rem/tests/RemoteFixture.h"
// (after the window layer's headers)
#include "castview/rem/DataProviderPartitionXMLFiles.h"
#include "platform/os/Clock.h"

namespace CVRem {
namespace {

void Append(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

class CModeRecorder : public CDisplayModeHost {
 public:
  void SetDisplayUpdateMode(BOOL caughtUp) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modes.push_back(caughtUp != 0);
  }
  std::vector<bool> Modes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modes;
  }
  std::mutex m_mutex;
  std::vector<bool> m_modes;
};

class FollowerTest : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    TWUtility::CDiagnostics::Initialize(CV2004::OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
    m_path = (tw::testing::SandboxDir() / "shared.xml").string();
  }
  void TearDown() override {
    TWUtility::CDiagnostics::Cleanup();
    RemoteTest::TearDown();
  }
  // One empty poll of the follower (it sleeps 125 ms at the file's end).
  void Poll(tw::os::ManualClock& clock) {
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    clock.Advance(CRealTimeFileReader::kPollMs);
  }
  std::string Status(CDataProviderPartition&, const char* kind) {
    return std::string("Data Source:  [") + kind + "] " + m_path;
  }
  // Until the status line is the text; false after a generous safety limit.
  static bool WaitForStatus(CDataProviderPartition& partition, const std::string& text) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (partition.GetStatusText() != text)
      if (std::chrono::steady_clock::now() > limit) return false;
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }

  std::string m_path;
};

TEST_F(FollowerTest, CatchingUpThenRealTimeThenNotUpdating) {
  tw::os::ManualClock clock;
  const std::string stream = TypicalStream();
  const std::size_t lastScan = stream.rfind("<Scan");
  tw::testing::WriteFile(m_path, stream.substr(0, lastScan));
  CRecordingSink sink;
  CModeRecorder modes;
  CDataProviderPartitionXMLFiles partition(&sink, &modes);
  ASSERT_TRUE(partition.CreateThreads());
  partition.SetPath(m_path);
  ASSERT_TRUE(partition.OnStart());
  ASSERT_TRUE(sink.WaitForScans(2));
  EXPECT_EQ(partition.GetStatusText(), Status(partition, "catching up"));
  EXPECT_EQ(partition.GetState(), kStateReceiving);
  // The partition's wait for the settings ends at its first poll.
  ASSERT_TRUE(clock.WaitForTimedWaiters(2));
  clock.Advance(50);
  for (int poll = 1; poll <= CRealTimeFileReader::kNotUpdatingThreshold; ++poll) {
    Poll(clock);
    // Back at its wait, so this poll has been looked at.
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    ASSERT_EQ(partition.GetStatusText(), Status(partition, "catching up")) << poll;
  }
  Poll(clock);
  ASSERT_TRUE(WaitForStatus(partition, Status(partition, "not updating")));
  EXPECT_TRUE(modes.Modes().empty());
  // Castview writes the next scan: the follower reads it in real time.
  Append(m_path, stream.substr(lastScan));
  Poll(clock);
  ASSERT_TRUE(sink.WaitForScans(3));
  EXPECT_EQ(sink.Scans(), TypicalScans());
  ASSERT_TRUE(WaitForStatus(partition, Status(partition, "reading in real-time")));
  EXPECT_EQ(modes.Modes(), std::vector<bool>{true});
  EXPECT_TRUE(partition.GetFollower().IsInRealTime());
  partition.OnStop();
  EXPECT_EQ(partition.GetState(), 0);
  EXPECT_EQ(partition.GetStatusText(), "Data Source:  not connected.");
}

TEST_F(FollowerTest, PiecesOf128AndALastLineHeldBackUntilItsLineFeed) {
  tw::os::ManualClock clock;
  CSocketDataSource queue;
  CRealTimeFileReader follower(nullptr, &queue, nullptr);
  const std::string line(300, 'a');
  tw::testing::WriteFile(m_path, line);
  ASSERT_TRUE(follower.Open(m_path));
  Poll(clock);
  // Two pieces of 128 were handed over; 44 characters wait for their line feed.
  EXPECT_EQ(queue.QueueSize(), 256);
  Append(m_path, "b\nccc");
  Poll(clock);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(queue.QueueSize(), 302);
  // A stop hands over what is held.
  follower.Close();
  std::string read;
  for (int c; (c = queue.Read()) >= 0;) read += static_cast<char>(c);
  EXPECT_EQ(read, line + "b\nccc");
}

TEST_F(FollowerTest, AFileCutShortOrReplacedIsReadAgainFromItsBeginning) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "cut short");
    tw::os::ManualClock clock;
    tw::testing::WriteFile(m_path, TypicalStream());
    CRecordingSink sink;
    CModeRecorder modes;
    CDataProviderPartitionXMLFiles partition(&sink, &modes);
    ASSERT_TRUE(partition.CreateThreads());
    partition.SetPath(m_path);
    ASSERT_TRUE(partition.OnStart());
    ASSERT_TRUE(sink.WaitForScans(3));
    ASSERT_TRUE(clock.WaitForTimedWaiters(2));
    clock.Advance(50);
    Poll(clock);
    // Changed while the follower waits at the end, so that it finds the new
    // file whole.
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    // A new cast: a shorter file with other variables.
    const std::string next = RecordStream({CV2004::MakeVariable(70, 49, 0, 3)}, {{35.125}});
    if (replace) {
      const std::string other = m_path + ".new";
      tw::testing::WriteFile(other, next);
      std::filesystem::rename(other, m_path);
    } else {
      std::filesystem::resize_file(m_path, 0);
      Append(m_path, next);
    }
    Poll(clock);
    ASSERT_TRUE(sink.WaitForScans(4));
    EXPECT_EQ(sink.Scans()[3], ScanValues{35.125});
    EXPECT_EQ(sink.m_defined, std::vector<int>{0});
    EXPECT_EQ(sink.m_nSettingsReady, 2);
    EXPECT_EQ(partition.GetStatusText(), Status(partition, "catching up"));
    EXPECT_EQ(modes.Modes(), std::vector<bool>{false});
    EXPECT_NE(tw::testing::ReadFile(CV2004::OutputsLogPath()).find("was cut short or replaced"), std::string::npos);
    partition.OnStop();
  }
}

}  // namespace
}  // namespace CVRem
