// The records of the scan road and the thread that hands them to a consumer.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "castview/hub/queue/DeliveryPacer.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/hub/queue/QueueThread.h"
#include "platform/os/Clock.h"

namespace CV2004 {
namespace {

CProcessedData Record(std::initializer_list<double> values, uint32_t flags = 0) {
  CProcessedData data(static_cast<int>(values.size()));
  std::copy(values.begin(), values.end(), data.m_pValues);
  data.m_dwFlags = flags;
  return data;
}

TEST(ProcessedData, RoomForFiveValuesWhateverTheCount) {
  for (int count = 0; count <= 5; ++count) {
    CProcessedData data(count);
    EXPECT_EQ(data.GetCapacity(), 5) << count;
    data.FillWithMissingValue();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(data.m_pValues[i], kMissingValue) << count << " " << i;
  }
  EXPECT_EQ(CProcessedData(8).GetCapacity(), 8);
}

TEST(ProcessedData, SetCountKeepsTheArrayUnlessItNeedsMoreRoom) {
  CProcessedData data(8);
  double* array = data.m_pValues;
  data.m_pValues[0] = 1.5;
  EXPECT_EQ(data.SetCount(3), array) << "fewer values: same array, values kept";
  EXPECT_EQ(data.m_nCount, 3);
  EXPECT_EQ(data.m_pValues[0], 1.5);
  EXPECT_EQ(data.SetCount(5), array) << "five always fit";
  double* grown = data.SetCount(9);
  EXPECT_EQ(data.m_nCount, 9);
  EXPECT_EQ(data.GetCapacity(), 9);
  EXPECT_EQ(grown, data.m_pValues);
}

TEST(ProcessedData, AssignmentAndEquality) {
  const CProcessedData a = Record({1.0, 2.0, 3.0});
  struct Case {
    CProcessedData other;
    bool equal;
  };
  const Case cases[] = {
      {Record({1.0, 2.0, 3.0}), true},
      {Record({1.0, 2.0, 3.0}, 1), false},  // same values, other flags
      {Record({1.0, 2.0, 4.0}), false},
      {Record({1.0, 2.0}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a == c.other, c.equal);
    EXPECT_EQ(a != c.other, !c.equal);
  }
  // Equal counts: the values and the flags are copied into the same array.
  CProcessedData b = Record({7.0, 8.0, 9.0}, 1);
  double* array = b.m_pValues;
  b = a;
  EXPECT_EQ(b.m_pValues, array);
  EXPECT_TRUE(b == a);
  // Another count: a new array of the other's count.
  CProcessedData c = Record({7.0});
  c = a;
  EXPECT_EQ(c.m_nCount, 3);
  EXPECT_TRUE(c == a);
  // Between equal records nothing changes.
  CProcessedData d = a;
  array = d.m_pValues;
  d = a;
  EXPECT_EQ(d.m_pValues, array);
}

// An owner that can be held inside OnProcessedData.
class GatedOwner : public CQueueThreadOwner {
 public:
  void OnProcessedData(CProcessedData* data) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_values.push_back(data->m_nCount > 0 ? data->m_pValues[0] : 0.0);
    m_inside = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_open; });
    m_inside = false;
    delete data;
  }
  void Hold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }
  void WaitUntilInside() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_inside; });
  }
  std::vector<double> Values() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = true;
  bool m_inside = false;
  std::vector<double> m_values;
};

CProcessedData* NewRecord(double value) {
  auto* data = new CProcessedData(1);
  data->m_pValues[0] = value;
  return data;
}

class QueueThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_thread.SetOwner(&m_owner);
    m_thread.SetNickname("CQueueThreadTest");
    ASSERT_NE(m_thread.StartThread(), 0);
  }
  void TearDown() override { m_thread.StopAndWait(); }
  // Records 0 to `count` - 1 reach the owner, each once and in order.
  void ExpectRecordsInOrder(int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_owner.Values().size() < static_cast<std::size_t>(count) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::vector<double> values = m_owner.Values();
    ASSERT_EQ(values.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], i);
  }

  GatedOwner m_owner;
  CQueueThread m_thread;
};

TEST_F(QueueThreadTest, RecordsArriveOldestFirstAndAddingNeverWaitsForTheOwner) {
  m_owner.Hold();
  m_thread.AddToQueue(NewRecord(1.0));
  m_owner.WaitUntilInside();
  // The owner is busy with record 1: every append returns at once.
  EXPECT_EQ(m_thread.AddToQueue(NewRecord(2.0)), 1);
  EXPECT_EQ(m_thread.AddToQueue(NewRecord(3.0)), 2);
  EXPECT_EQ(m_thread.AddToQueue(NewRecord(4.0)), 3);
  EXPECT_EQ(m_thread.GetQueueSize(), 3);
  m_owner.Open();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (m_owner.Values().size() < 4 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(m_owner.Values(), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
}

// Only an append to an empty queue wakes the thread. An append that comes
// just as the thread has taken the last record, or while it is on its way
// back to waiting, must still be delivered: many rounds of a producer that
// waits for each record to be taken, and of one that appends in bursts.
TEST_F(QueueThreadTest, NoRecordIsLeftWaitingWhenAppendsMeetTheThreadEmptyingTheQueue) {
  constexpr int kRecords = 3000;
  for (int i = 0; i < kRecords; ++i) {
    m_thread.AddToQueue(NewRecord(i));
    if (i % 3 == 0) {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (m_thread.GetQueueSize() != 0 && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    }
  }
  ExpectRecordsInOrder(kRecords);
}

// A fast stream is taken a few records at a time: records that come in
// bursts, at 10,000 a second, with gaps that end the pauses and streams that
// start again, and a last few that come while the thread pauses, all arrive
// in order without a later append to push them.
TEST_F(QueueThreadTest, AFastStreamTakenAFewAtATimeLeavesNoRecordWaiting) {
  constexpr int kRecords = 4000;
  for (int i = 0; i < kRecords; ++i) {
    m_thread.AddToQueue(NewRecord(i));
    if (i % 1000 == 999)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    else if (i % 50 >= 43)
      continue;  // a burst of seven
    else
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ExpectRecordsInOrder(kRecords);
}

TEST_F(QueueThreadTest, StopDeliversTheRecordInHandAndDeletesTheRest) {
  m_owner.Hold();
  m_thread.AddToQueue(NewRecord(1.0));
  m_owner.WaitUntilInside();
  for (int i = 2; i <= 5; ++i) m_thread.AddToQueue(NewRecord(i));
  m_thread.Stop();
  m_owner.Open();
  m_thread.WaitForThread();
  EXPECT_EQ(m_owner.Values(), std::vector<double>{1.0});
  int remaining = -1;
  EXPECT_EQ(m_thread.RemoveFromQueue(&remaining), nullptr) << "the thread emptied its queue";
  EXPECT_EQ(remaining, 0);
}

TEST_F(QueueThreadTest, FinishHandsOnEveryRecordQueuedThenEnds) {
  m_owner.Hold();
  m_thread.AddToQueue(NewRecord(0.0));
  m_owner.WaitUntilInside();
  for (int i = 1; i < 5; ++i) m_thread.AddToQueue(NewRecord(i));
  std::thread finisher([this] { m_thread.FinishAndWait(); });
  m_owner.Open();
  finisher.join();
  const std::vector<double> values = m_owner.Values();
  EXPECT_EQ(values, (std::vector<double>{0.0, 1.0, 2.0, 3.0, 4.0}));
}

TEST_F(QueueThreadTest, AfterDiscardItemsNothingReachesTheOwnerAndTheQueueDrains) {
  m_thread.DiscardItems();
  for (int i = 0; i < 200; ++i) m_thread.AddToQueue(NewRecord(i));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (m_thread.GetQueueSize() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(m_thread.GetQueueSize(), 0);
  EXPECT_TRUE(m_owner.Values().empty());
}

// With a wake period the append wakes nothing: the record waits until the
// thread looks on its own, one period later; back at 0, what waits goes at
// once and each append wakes the thread again.
TEST_F(QueueThreadTest, WithAWakePeriodAnAppendWakesNothingAndTheThreadLooksOnItsOwn) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const auto delivered = [&](std::size_t count) {
    while (m_owner.Values().size() < count && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    return m_owner.Values();
  };
  tw::os::ManualClock clock;
  m_thread.SetWakePeriod(50);
  // The change wakes the thread; until it runs, it is still listed in the
  // timed wait it was woken from. Advance(0) leaves out waits begun before
  // it, so the handshake sees the thread back at waiting with nothing to take.
  clock.Advance(0);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  m_thread.AddToQueue(NewRecord(1.0));
  // A wake-up would have delivered it within microseconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(m_owner.Values().empty());
  EXPECT_EQ(m_thread.GetQueueSize(), 1);
  clock.Advance(50);
  EXPECT_EQ(delivered(1), std::vector<double>{1.0});

  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  m_thread.AddToQueue(NewRecord(2.0));
  m_thread.SetWakePeriod(0);  // no Advance: the change itself hands it over
  EXPECT_EQ(delivered(2), (std::vector<double>{1.0, 2.0}));
  m_thread.AddToQueue(NewRecord(3.0));
  EXPECT_EQ(delivered(3), (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST(QueueThread, AStopBeforeTheThreadRunsStillEndsIt) {
  GatedOwner owner;
  CQueueThread thread;
  thread.SetOwner(&owner);
  ASSERT_NE(thread.StartThread(), 0);
  thread.StopAndWait();
  EXPECT_FALSE(thread.IsThreadRunning());
}

// The pause after the queue was found empty, from the records taken since
// it last was and the time between.
TEST(DeliveryPacer, PausesForAFewRecordsOfAFastStreamOnly) {
  using us = std::chrono::microseconds;
  struct Look {
    int taken;
    long elapsedUs;
    long pauseUs;
  };
  struct Case {
    const char* name;
    std::vector<Look> looks;
    int recordsPerPause = 4;
  };
  const std::vector<Case> cases = {
      {"the first look only starts the measure", {{3, 0, 0}}},
      {"a 24 Hz instrument waits for each record", {{0, 0, 0}, {1, 41'667, 0}, {1, 41'667, 0}}},
      {"10,000 a second: four records' time", {{0, 0, 0}, {1, 100, 400}, {4, 400, 400}, {5, 400, 320}}},
      {"2,000 a second: the longest pause", {{0, 0, 0}, {1, 500, 1000}, {2, 1000, 1000}}},
      {"a thousand a second and slower: no pause", {{0, 0, 0}, {1, 1000, 0}, {1, 1500, 0}}},
      {"records all at once: nothing to wait for", {{0, 0, 0}, {6, 0, 0}}},
      {"a stream that stops ends the pauses",
       {{0, 0, 0}, {1, 100, 400}, {0, 400, 1000}, {0, 1000, 0}, {0, 5000, 0}}},
      {"looks between that took nothing keep the pace", {{0, 0, 0}, {4, 400, 400}, {0, 2, 400}, {4, 398, 400}}},
      {"a stream that starts again is paced from its second record", {{0, 0, 0}, {1, 100, 400}, {0, 5000, 0}, {1, 100, 0}, {1, 100, 400}}},
      {"two records a pause: half as long", {{0, 0, 0}, {1, 100, 200}, {2, 200, 200}}, 2},
      {"a consumer that may queue too few: no pause", {{0, 0, 0}, {1, 100, 0}, {1, 100, 0}}, 1},
  };
  for (const Case& c : cases) {
    CDeliveryPacer pacer;
    auto now = CDeliveryPacer::Clock::time_point{} + std::chrono::hours(1);
    for (std::size_t i = 0; i < c.looks.size(); ++i) {
      const Look& look = c.looks[i];
      for (int r = 0; r < look.taken; ++r) pacer.Took();
      now += us(look.elapsedUs);
      EXPECT_EQ(pacer.Emptied(now, c.recordsPerPause), us(look.pauseUs)) << c.name << ", look " << i;
    }
  }
}

TEST(QueueThread, EmptyQueueDeletesWhatWaits) {
  CQueueThread thread;  // never started: the records stay queued
  thread.AddToQueue(NewRecord(1.0));
  thread.AddToQueue(NewRecord(2.0));
  thread.EmptyQueue();
  int remaining = -1;
  EXPECT_EQ(thread.RemoveFromQueue(&remaining), nullptr);
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(thread.GetQueueSize(), 0);
}

}  // namespace
}  // namespace CV2004

namespace CV2004 {
namespace {

// An owner that gives up with a thrown text at its second record.
class CThrowingOwner : public CQueueThreadOwner {
 public:
  void OnProcessedData(CProcessedData* data) override {
    delete data;
    if (++m_nSeen == 2) throw "the display went away";
  }
  std::atomic<int> m_nSeen{0};
};

TEST(QueueThread, AThrownTextEndsTheThreadAsAStopDoes) {
  CThrowingOwner owner;
  CQueueThread thread;
  thread.SetOwner(&owner);
  thread.SetNickname("CThrowingOwner");
  for (int i = 0; i < 5; ++i) thread.AddToQueue(NewRecord(i));
  ASSERT_NE(thread.StartThread(), 0);
  thread.WaitForThread();
  EXPECT_EQ(owner.m_nSeen.load(), 2);
  int remaining = -1;
  EXPECT_EQ(thread.RemoveFromQueue(&remaining), nullptr) << "what was left was deleted";
  DWORD code = 1;
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace CV2004
