// The small types the servers share: send records, chunks, the guard, the
// error texts, the log line for a socket error and the parser's socket source.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "libs/sockets/DataFromAcquire.h"
#include "libs/sockets/Diagnostics.h"
#include "libs/sockets/ErrorText.h"
#include "libs/sockets/GuardedResource.h"
#include "libs/sockets/RepeatedLineLog.h"
#include "libs/sockets/SendBuffer.h"
#include "libs/sockets/SocketDataSource.h"
#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"

using namespace TWSockets;

// Checks the building blocks one at a time, without a publisher or a server, mostly at their
// limits: a full record, a negative length, a call before Initialize, a full queue. The log and
// the count of live chunks outlast a single test, so tests that open the log close it again with
// Cleanup before reading it, and the chunk test compares with the count it found. Where a second
// thread takes part, it is joined before its final result is judged.
TEST(SendBuffer, AppendTakesWhatFitsAndNothingOnceFull) {
  const std::string thousand(1000, 'x');
  CSendBuffer first;
  EXPECT_EQ(first.AppendData(thousand.data(), 1000), 512);
  EXPECT_EQ(first.GetSize(), 512);
  CSendBuffer second;
  // The caller goes on where the first record stopped: 512 bytes taken, 1000 - 512 = 488 left. The
  // return value is what such a loop advances by.
  EXPECT_EQ(second.AppendData(thousand.data() + 512, 1000 - 512), 488);

  // A copy to compare with, so that a refused append that still changed bytes or size would be
  // noticed.
  const CSendBuffer before = first;
  EXPECT_EQ(first.AppendData("y", 1), 0);
  EXPECT_EQ(first.PutChar('y'), 0);
  EXPECT_TRUE(first == before);
  EXPECT_EQ(second.AppendData("y", 0), 0);
  EXPECT_EQ(second.PutChar('z'), 1);
  EXPECT_EQ(second.GetSize(), 489);
  // The character goes behind the 488 bytes already there, at index 488, and the size becomes 489.
  EXPECT_EQ(second.GetBuffer()[488], 'z');
}

TEST(SendBuffer, ConstructionFromDataKeepsAtMost512Bytes) {
  const std::string six(600, 'a');
  EXPECT_EQ(CSendBuffer(six.data(), 600).GetSize(), 512);
  EXPECT_EQ(CSendBuffer(six.data(), 0).GetSize(), 0);
  // A negative length counts as empty; taken as an unsigned size it would be a huge copy.
  EXPECT_EQ(CSendBuffer(six.data(), -5).GetSize(), 0);
  CSendBuffer fresh;
  EXPECT_EQ(fresh.GetSize(), 0);
  // The last byte of the capacity is zero as well, so a new record is cleared throughout although
  // its size is 0.
  EXPECT_EQ(fresh.GetBuffer()[511], 0);
}

TEST(SendBuffer, EqualityLooksOnlyWithinTheSize) {
  CSendBuffer a("abc", 3), b("abd", 3);
  EXPECT_TRUE(a != b);
  b = a;
  EXPECT_TRUE(a == b);
  // Two empty records with different bytes behind them.
  CSendBuffer c("xyz", 3), d("uvw", 3);
  c.Clear();
  // One record is emptied by Clear and the other by assignment, and both ways must give equal
  // records.
  d = CSendBuffer();
  EXPECT_TRUE(c == d);
  CSendBuffer e("q", 1);
  e.Clear();
  EXPECT_EQ(e.GetBuffer()[0], 0) << "Clear zeroes the data";
}

TEST(DataFromAcquire, LiveCountFollowsConstructionCopiesAndDestruction) {
  // The count covers the whole process, so the test compares with the value it finds and does not
  // assume 0.
  const int before = SDataFromAcquire::GetCount();
  {
    SDataFromAcquire chunk;
    chunk.m_Data[0] = 'k';
    chunk.m_nLength = 1;
    auto* copy = new SDataFromAcquire(chunk);
    // The original and its copy: a copy constructor that did not count would give before + 1 here,
    // and before - 1 once both are gone.
    EXPECT_EQ(SDataFromAcquire::GetCount(), before + 2);
    EXPECT_EQ(copy->m_Data[0], 'k');
    EXPECT_EQ(copy->m_nLength, 1);
    delete copy;
  }
  EXPECT_EQ(SDataFromAcquire::GetCount(), before);
}

TEST(GuardedResource, PleaseWithoutInitializeFailsAtOnce) {
  CGuardedResource guard;
  EXPECT_FALSE(guard.HandleOK());
  // Fails at once instead of waiting for a handle that does not exist. A result of 0 means that
  // the guard was obtained.
  EXPECT_EQ(guard.Please(), 0xFFFFFFFFu);
  ASSERT_TRUE(guard.Initialize());
  EXPECT_EQ(guard.Please(), 0u);
  // Any thread may release it.
  std::thread([&] { EXPECT_TRUE(guard.ThankYou()); }).join();
  // Taken again after the release by the other thread. A std::mutex would not allow that, as only
  // the thread that locked it may unlock it.
  EXPECT_EQ(guard.Please(), 0u);
  EXPECT_TRUE(guard.ThankYou());
}

TEST(ErrorText, KnownUnknownAndNoError) {
  EXPECT_STREQ(GetErrorText(0), "No error occurred!");
  EXPECT_STREQ(GetErrorText(12345), "Unknown error");
  EXPECT_STREQ(GetErrorText(-1), "Unknown error");
  // A code without a description keeps its separator and the blank at the end, which the log line
  // test and the count of 14 build on.
  EXPECT_STREQ(GetErrorText(10054), "WSAECONNRESET - ");
  EXPECT_STREQ(GetErrorText(10004), "WSAEINTR - Interrupted");
  EXPECT_STREQ(GetErrorText(10093), "WSANOTINITIALISED - WSAStartup() has not been successfully called");
  EXPECT_STREQ(GetErrorText(11004), "WSANO_DATA - (or WSANO_ADDRESS) - No data record of requested type");
}

TEST(ErrorText, EveryRowIsNameBlankHyphenBlankAndFourteenHaveNoDescription) {
  const int codes[] = {10004, 10009, 10014, 10022, 10024, 10035, 10036, 10037, 10038, 10039,
                       10040, 10041, 10042, 10043, 10044, 10045, 10046, 10047, 10048, 10049,
                       10050, 10051, 10052, 10053, 10054, 10055, 10056, 10057, 10058, 10059,
                       10060, 10061, 10062, 10063, 10064, 10065, 10066, 10067, 10068, 10069,
                       10070, 10071, 10091, 10092, 10093, 11001, 11002, 11003, 11004};
  // Keeps the list at its 49 codes, so that the count of 14 is not upset by a row added or lost
  // here.
  static_assert(sizeof codes / sizeof codes[0] == 49);
  int withoutDescription = 0;
  for (int code : codes) {
    const std::string text = GetErrorText(code);
    ASSERT_EQ(text.rfind("WSA", 0), 0u) << code;
    ASSERT_NE(text.find(" - "), std::string::npos) << code;
    // Adds 1 for a text that ends in the separator, such as "WSAECONNRESET - ". The length is
    // tested first, as size() - 3 would wrap around for a shorter text.
    withoutDescription += text.size() >= 3 && text.compare(text.size() - 3, 3, " - ") == 0;
  }
  EXPECT_EQ(withoutDescription, 14);
}

TEST(SocketsDiagnostics, LogWsaErrorWritesOneLineWithTheErrorText) {
  const std::string path = (tw::testing::SandboxDir() / "log.txt").string();
  EXPECT_EQ(CDiagnostics::LogWSAError("CSocketOutput::Send() failed", 10053, 0), 0) << "no log yet";
  ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(path.c_str(), 2, 1));
  EXPECT_NE(CDiagnostics::LogWSAError("CSocketOutput::Send() failed", 10053, 0), 0);
  // The log was opened with level 2, so a line of level 3 is left out and gives 0, while the one
  // of level 0 above is written.
  EXPECT_EQ(CDiagnostics::LogWSAError("too detailed", 10053, 3), 0);
  TWUtility::CDiagnostics::Cleanup();
  const std::string log = tw::testing::ReadFile(path);
  // The blank in front shows that something precedes the message on its line. Code 10053 has no
  // description, so the line ends right after the separator.
  EXPECT_NE(log.find(" CSocketOutput::Send() failed - Error #10053 - WSAECONNABORTED - \r\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("too detailed"), std::string::npos);
}

TEST(SocketDataSource, DropsZeroBytesAndForcedEndComesFirst) {
  CSocketDataSource source;
  source.Put("\0\0\0", 3);
  EXPECT_EQ(source.QueueSize(), 0);
  // The length is passed because the block contains a zero byte, at which a C string would stop.
  // Of the three bytes 'a' and 'b' remain.
  source.Put("a\0b", 3);
  EXPECT_EQ(source.QueueSize(), 2);
  source.Put("\xE9", 1);
  EXPECT_EQ(source.Read(), 'a');
  source.ForceEndOfFile();
  EXPECT_EQ(source.Read(), -1) << "ahead of what still waits";
  EXPECT_EQ(source.Read(), 'b');
  // As a signed char 0xE9 would be -23, and 0xFF would be -1, the same as the end. Read therefore
  // returns bytes as 0 to 255.
  EXPECT_EQ(source.Read(), 0xE9) << "high bytes never look like the end";
}

TEST(SocketDataSource, ReadWaitsForDataFromAnotherThread) {
  CSocketDataSource source;
  std::atomic<int> got{0};
  std::thread reader([&] {
    got = source.Read();
    // Packs both results and their order into one number: 'x' is 120, so the character first gives
    // 120 * 1000 - 1 = 119999, and the end first gives -1000 + 120 = -880.
    got = got * 1000 + source.Read();
  });
  source.Put("x", 1);
  source.ForceEndOfFile();
  reader.join();
  // The end may overtake the character or not; both arrive, neither is lost.
  EXPECT_TRUE(got == 'x' * 1000 - 1 || got == -1 * 1000 + 'x') << got;
}

TEST(RepeatedLineLog, AFewLinesAMinuteAreWrittenTheRestCounted) {
  tw::os::ManualClock clock;
  const std::string path = (tw::testing::SandboxDir() / "log.txt").string();
  ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(path.c_str(), 0, 1));
  {
    // The inner scope ends the life of this object before Cleanup closes the log, since its
    // destructor still writes a line.
    CRepeatedLineLog log("Refused connections");
    const int lines = CRepeatedLineLog::LINES_PER_PERIOD;
    // Log tells whether the line was written: true for the first LINES_PER_PERIOD, false for the
    // five after them.
    for (int i = 0; i < lines + 5; ++i) EXPECT_EQ(log.Log("refused " + std::to_string(i), 0), i < lines) << i;
    clock.Advance(CRepeatedLineLog::PERIOD_MS);
    EXPECT_TRUE(log.Log("refused again", 0)) << "a new minute";
    // "refused again" has used one line of the new period, so of these lines + 1 calls the last
    // two exceed it. That is the 2 in the final count.
    for (int i = 0; i < lines + 1; ++i) log.Log("more", 0);
  }  // the last count is written when the log goes
  TWUtility::CDiagnostics::Cleanup();
  const std::string text = tw::testing::ReadFile(path);
  const std::string count = "Refused connections: 5 more lines of the kind were not written.\r\n";
  ASSERT_NE(text.find(count), std::string::npos) << text;
  EXPECT_LT(text.find("refused " + std::to_string(CRepeatedLineLog::LINES_PER_PERIOD - 1)), text.find(count));
  // The count for the old period is written before the first line of the new one, so the log reads
  // in order of time.
  EXPECT_LT(text.find(count), text.find("refused again"));
  EXPECT_EQ(text.find("refused " + std::to_string(CRepeatedLineLog::LINES_PER_PERIOD)), std::string::npos);
  EXPECT_NE(text.find("Refused connections: 2 more lines of the kind were not written.\r\n"), std::string::npos)
      << text;
}

TEST(SocketDataSource, EachClientsStreamEndsWithItAndPutWaitsForRoom) {
  CSocketDataSource source;
  source.Put("ab", 2);
  source.EndOfClient();
  source.Put("c", 1);
  // Streams are numbered from 0, and EndOfClient moves the writing side on to 1 while the reader
  // is still in stream 0.
  EXPECT_EQ(source.StreamBeingPut(), 1u);
  EXPECT_EQ(source.Read(), 'a');
  // Skips the 'b' still queued, but not the end of the stream or the 'c' of the next client.
  source.DiscardRestOfStream();
  EXPECT_EQ(source.Read(), -1) << "the rest of the first stream skipped";
  // Read returns -1 for the end of a client and for a forced end alike; this call tells them
  // apart, and the next character read resets it.
  EXPECT_TRUE(source.IsAtClientEnd());
  EXPECT_EQ(source.StreamBeingRead(), 1u);
  EXPECT_EQ(source.Read(), 'c');
  EXPECT_FALSE(source.IsAtClientEnd());

  // A full queue holds the receiving thread back until the reader has made
  // room; it is never longer than its limit and one block.
  const std::string block(128, 'x');
  std::atomic<int> blocks{0};
  std::thread receiver([&] {
    // Four times what the queue holds, so Put has to wait for the reader again and again.
    for (int i = 0; i < 4 * CSocketDataSource::QUEUE_LIMIT / 128; ++i) {
      source.Put(block.data(), 128);
      ++blocks;
    }
  });
  int read = 0;
  for (; read < 4 * CSocketDataSource::QUEUE_LIMIT; ++read) {
    // A Put that finds room adds its whole block, so the queue may exceed the limit by up to 128
    // bytes.
    ASSERT_LE(source.QueueSize(), CSocketDataSource::QUEUE_LIMIT + 128);
    ASSERT_EQ(source.Read(), 'x');
  }
  receiver.join();
  EXPECT_EQ(blocks, 4 * CSocketDataSource::QUEUE_LIMIT / 128);
  // A stop lets a Put that waits go, and later ones drop their blocks.
  source.ForceEndOfFile();
  // Returns without waiting and drops its block, as the source has been stopped. The -1 read next
  // is the forced end, which does not count as the end of a client.
  source.Put("y", 1);
  EXPECT_EQ(source.Read(), -1);
  EXPECT_FALSE(source.IsAtClientEnd());
  // Puts the source back into use after a stop: the next Put is accepted, and 'z' comes first,
  // with neither the old end nor 'y' before it.
  source.Cleanup();
  source.Put("z", 1);
  EXPECT_EQ(source.Read(), 'z');
}
