/*
 * Tests the log, its lock and the temporary file names against real files in a sandbox folder. The
 * log tests read the file back and split it with Lines; two of them also start a helper program
 * that appends to the same file, to show that lines from several processes stay whole. Since the
 * log's state is static, the fixture ends it after each test.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"
#include "tools/utilities/diagnostics/GuardedResource.h"
#include "tools/utilities/diagnostics/TempFileName.h"

using TWUtility::CDiagnostics;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

// The time zone is fixed to UTC so that local times do not depend on the machine.
class Diagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override { CDiagnostics::Cleanup(); }
  std::string path_ = (tw::testing::SandboxDir() / "log.txt").string();
};

// Splits at CR LF: "a\r\n\r\n" gives "a" and an empty line. Text after the last CR LF is kept as a
// final entry, so an unfinished line shows up.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string::size_type start = 0, end;
  while ((end = bytes.find("\r\n", start)) != std::string::npos) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));  // a torn tail
  return lines;
}

int Spawn(const std::vector<std::string>& args) {
  // The pointers borrow from `args`, and posix_spawn needs the null entry that closes the list.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

int Wait(int pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and gives -1, so it cannot pass for a success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(Diagnostics, LineLayoutIsMonthDayYearTimeAndText) {
  tw::os::ManualClock clock;
  SYSTEMTIME t{};
  t.wYear = 2013;
  t.wMonth = 3;
  t.wDay = 5;
  t.wHour = 7;
  t.wMinute = 4;
  t.wSecond = 9;
  // Single-digit fields are used so that the zero padding in the expected line is tested too.
  clock.SetLocalTime(t);
  ASSERT_NE(CDiagnostics::Initialize(path_.c_str(), CDiagnostics::LOG_INFORMATION, 1), 0);
  EXPECT_EQ(CDiagnostics::Log("abc", CDiagnostics::LOG_ERRORS), 1);
  EXPECT_EQ(ReadFile(path_), "\r\n03/05/2013 07:04:09 abc\r\n");
}

TEST_F(Diagnostics, LevelGateAndLifecycle) {
  EXPECT_EQ(CDiagnostics::Log("before", 0), 0);
  EXPECT_EQ(CDiagnostics::IsInitialized(), 0);
  ASSERT_NE(CDiagnostics::Initialize(path_.c_str(), CDiagnostics::LOG_INFORMATION, 1), 0);
  const struct { int level; int written; } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CDiagnostics::Log(("level " + std::to_string(c.level)).c_str(), c.level), c.written);
  CDiagnostics::Cleanup();
  EXPECT_EQ(CDiagnostics::Log("after", 0), 0);
  CDiagnostics::Cleanup();  // again: nothing to do

  auto lines = Lines(ReadFile(path_));
  // The empty line that Initialize writes, then levels 0 to 2; level 3 is above the configured
  // LOG_INFORMATION.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "");
  // The stamp takes 19 characters and a blank follows it, so the text starts at position 20.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lines[i + 1].substr(20), "level " + std::to_string(i));
}

TEST_F(Diagnostics, TruncateEmptiesTheFileAndAppendLeavesABlankLineBetweenRuns) {
  WriteFile(path_, "old run\r\n");
  ASSERT_NE(CDiagnostics::Initialize(path_.c_str(), 2, 0), 0);
  EXPECT_EQ(ReadFile(path_), "old run\r\n\r\n");
  ASSERT_NE(CDiagnostics::Initialize(path_.c_str(), 2, 1), 0);
  EXPECT_EQ(ReadFile(path_), "\r\n");
}

TEST_F(Diagnostics, InitializeFailsForANegativeLevelOrAnUnwritablePath) {
  // The level alone refuses the opening line here, since LOG_ERRORS is 0 and above -1; the path
  // itself is usable.
  EXPECT_EQ(CDiagnostics::Initialize(path_.c_str(), -1, 0), 0);
  EXPECT_EQ(CDiagnostics::Log("x", 0), 0);
  const std::string inMissingFolder = (tw::testing::SandboxDir() / "no" / "log.txt").string();
  EXPECT_EQ(CDiagnostics::Initialize(inMissingFolder.c_str(), 2, 0), 0);
  EXPECT_EQ(CDiagnostics::IsInitialized(), 0);
}

TEST_F(Diagnostics, APathLongerThan259CharactersIsCut) {
  std::string folder = tw::testing::SandboxDir().string() + "/";
  // Brings the full path to 300 characters, so the log must appear under its first 259.
  std::string name(300 - folder.size(), 'n');
  std::string full = folder + name;
  ASSERT_NE(CDiagnostics::Initialize(full.c_str(), 2, 1), 0);
  EXPECT_EQ(ReadFile(full.substr(0, 259)), "\r\n");
}

TEST_F(Diagnostics, LogErrorAddsTheCodeAndTheSystemText) {
  ASSERT_NE(CDiagnostics::Initialize(path_.c_str(), 0, 1), 0);
  EXPECT_EQ(CDiagnostics::LogError("Open", 2, 0), 1);
  EXPECT_EQ(CDiagnostics::LogError("Open", 2, 1), 0);  // above the level
  // The system's text follows as the system gives it, with its own line end.
  auto lines = Lines(ReadFile(path_));
  // The empty opening line, the error line, and another empty line because the system text's own
  // CR LF is followed by the log's.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(20, 15), "Open Error #2 -");
  // 20 characters of stamp, 15 of "Open Error #2 -" and a blank make 36, so anything longer proves
  // that some system text was added.
  EXPECT_GT(lines[1].size(), 36u);
  EXPECT_EQ(lines[2], "");
}

TEST_F(Diagnostics, TwoProcessesAndThreadsAppendWholeLinesOnly) {
  ASSERT_NE(CDiagnostics::Initialize(path_.c_str(), 2, 1), 0);
  const std::string writer = tw::testing::TestHelperPath("tw_diagnostics_writer").string();
  const int kLines = 400;
  int a = Spawn({writer, path_, "A", std::to_string(kLines)});
  int b = Spawn({writer, path_, "B", std::to_string(kLines)});
  // Checked before the thread starts: a failed ASSERT returns from the test, and destroying a
  // thread that was not joined ends the process.
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  std::thread local([&] {
    for (int i = 0; i < kLines; ++i)
      CDiagnostics::Log(("C line " + std::to_string(i) + " " + std::string(120, 'x')).c_str(), 2);
  });
  local.join();
  EXPECT_EQ(Wait(a), 0);
  EXPECT_EQ(Wait(b), 0);

  const std::regex whole(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d ([ABC]) line (\d+) x{120})");
  std::map<std::string, int> next{{"A", 0}, {"B", 0}, {"C", 0}};
  for (const auto& line : Lines(ReadFile(path_))) {
    if (line.empty()) continue;  // the blank line each run starts with
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, whole)) << line;
    // Each writer's numbers must run 0, 1, 2 and so on without a gap, so a lost, doubled or
    // reordered line fails here; the final counts catch lines missing at the end.
    EXPECT_EQ(std::stoi(m[2]), next[m[1]]++) << "lines of one writer keep their order";
  }
  for (const auto& [tag, count] : next) EXPECT_EQ(count, kLines) << tag;
}

TEST_F(Diagnostics, ARunThatEmptiesTheLogNeverTearsTheLineOfAnotherProcess) {
  // Another program appends while this one starts its log afresh again and
  // again: each emptying must wait for the other's line, else that line lands
  // behind a hole of NUL bytes at its old offset, or is cut.
  WriteFile(path_, "");
  const std::string writer = tw::testing::TestHelperPath("tw_diagnostics_writer").string();
  int pid = Spawn({writer, path_, "A", "5000"});
  ASSERT_GT(pid, 0);
  // The stamp fills positions 0 to 18, so the 8 characters of " A line " start at 19. The NUL
  // search finds a hole in front of or inside a line.
  const auto whole = [](const std::string& line) {
    return line.size() > 28 && line[2] == '/' && line[5] == '/' &&
           line.compare(19, 8, " A line ") == 0 &&
           line.find_first_not_of('x', line.size() - 120) == std::string::npos &&
           line.find('\0') == std::string::npos;
  };
  int status = 0, torn = 0, runs = 0;
  bool ended = false;
  // Once waitpid has collected the child it must not be asked again for the same pid, so `ended`
  // remembers it. With WNOHANG it returns 0 while the child still runs.
  const auto running = [&] {
    return ended ? false : !(ended = waitpid(pid, &status, WNOHANG) == pid);
  };
  while (running()) {
    if (!CDiagnostics::Initialize(path_.c_str(), 2, 1)) {
      ADD_FAILURE() << "the log did not start afresh";
      break;
    }
    ++runs;
    // What the file holds since this run emptied it: whole lines only (the
    // last one may still be on its way). The next run waits for a line of
    // the writer, so that both go on at their pace.
    std::vector<std::string> lines;
    // Three entries are the empty opening line and two from the writer, of which the first is
    // certainly finished. The wait also ends when the writer does.
    do {
      lines = Lines(ReadFile(path_));
    } while (lines.size() < 3 && running());
    // The last entry is skipped because it may be only partly written.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (!lines[i].empty() && !whole(lines[i])) ++torn;
  }
  // Collects the child when the loop was left early by the break.
  if (!ended) waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(torn, 0) << "in " << runs << " runs";
}

TEST_F(Diagnostics, InitializeAndCleanupDoNotRaceWithWriters) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&] {
      while (!stop) CDiagnostics::Log("busy", 0);
    });
  for (int i = 0; i < 200; ++i) {
    // Odd rounds empty the file and even ones append, and every third round also ends the log, so
    // the writers meet each state change.
    CDiagnostics::Initialize(path_.c_str(), 2, i % 2);
    if (i % 3 == 0) CDiagnostics::Cleanup();
  }
  stop = true;
  // The writers have to be finished before the file is read, else the last line could be
  // incomplete.
  for (auto& w : writers) w.join();
  for (const auto& line : Lines(ReadFile(path_)))
    if (!line.empty()) {
      EXPECT_EQ(line.substr(19), " busy");
    }
}

TEST(GuardedResource, UninitialisedLockFailsAtOnce) {
  TWUtility::CGuardedResource lock;
  EXPECT_EQ(lock.HandleOK(), 0);
  // All bits set is WAIT_FAILED, which comes back without waiting; after Initialize the 0 is
  // WAIT_OBJECT_0, meaning the lock was obtained.
  EXPECT_EQ(lock.Please(), 0xFFFFFFFFu);
  EXPECT_EQ(lock.ThankYou(), 0);
  ASSERT_NE(lock.Initialize(), 0);
  EXPECT_EQ(lock.Please(), 0u);
  EXPECT_NE(lock.ThankYou(), 0);
}

TEST(TempFileName, MakesANewEmptyFileInTheTemporaryFolder) {
  std::string a = TWUtility::TWLGetTempFileName();
  std::string b = TWUtility::TWLGetTempFileName();
  ASSERT_FALSE(a.empty());
  // Two calls in a row differ because the first name already exists as a file when the second is
  // chosen.
  EXPECT_NE(a, b);
  EXPECT_EQ(std::filesystem::path(a).parent_path(), std::filesystem::path(getenv("TMP")));
  EXPECT_TRUE(std::filesystem::is_regular_file(a));
  EXPECT_EQ(std::filesystem::file_size(a), 0u);
}

TEST(TempFileName, AMissingTemporaryFolderGivesAnEmptyName) {
  // Both variables name a folder that was not created, so no file can be made whichever of them is
  // consulted.
  setenv("TMP", (tw::testing::SandboxDir() / "gone").c_str(), 1);
  setenv("TMPDIR", getenv("TMP"), 1);
  EXPECT_EQ(TWUtility::TWLGetTempFileName(), "");
}
