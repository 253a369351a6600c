#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/os/Files.h"
#include "platform/testing/Sandbox.h"

namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

std::string Read(HANDLE file, DWORD size = 4096) {
  std::string bytes(size, '\0');
  DWORD got = 0;
  EXPECT_TRUE(::ReadFile(file, bytes.data(), size, &got, nullptr));
  bytes.resize(got);
  return bytes;
}

void Write(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  EXPECT_TRUE(::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  EXPECT_EQ(written, bytes.size());
}

}  // namespace

TEST(TempFileName, NamesAreUniqueCreatedEmptyAndCarryThePrefix) {
  const std::string folder = (tw::testing::SandboxDir() / "temp").string();
  ASSERT_TRUE(CreateDirectory(folder.c_str(), nullptr));
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    char name[MAX_PATH];
    ASSERT_NE(GetTempFileName(folder.c_str(), "CONFIG", 0, name), 0u);
    names.insert(name);
    EXPECT_TRUE(fs::is_regular_file(name));
    EXPECT_EQ(fs::file_size(name), 0u);
    const std::string file = fs::path(name).filename().string();
    EXPECT_EQ(file.substr(0, 3), "CON");  // at most three characters of the prefix
    EXPECT_EQ(file.size(), 3u + 6u + 4u);
    EXPECT_EQ(fs::path(name).parent_path(), fs::path(folder));
  }
  EXPECT_EQ(names.size(), 200u);
  // The cleaning-up search finds exactly these.
  EXPECT_EQ(tw::os::FindFilesMatching(folder + "/", "con*.TMP").size(), 200u);

  // A number of the caller's names the file and creates nothing.
  char numbered[MAX_PATH];
  EXPECT_EQ(GetTempFileName((folder + "/").c_str(), "HDR", 0x1A, numbered), 0x1Au);
  EXPECT_EQ(std::string(numbered), folder + "/HDR001A.tmp");
  EXPECT_FALSE(fs::exists(numbered));

  auto whole = tw::os::CreateTempFile(folder, "_PGlong");
  ASSERT_TRUE(whole);
  EXPECT_EQ(fs::path(*whole).filename().string().substr(0, 7), "_PGlong");

  char name[MAX_PATH];
  EXPECT_EQ(GetTempFileName("no-such-folder", "X", 0, name), 0u);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(CreateFileTest, DispositionsAndTheirErrors) {
  WriteFile("old.txt", "old contents");
  struct Case {
    const char* name;
    DWORD disposition;
    bool opens;
    DWORD error;
    const char* contentsAfter;  // nullptr: no file
  };
  const Case cases[] = {
      {"old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old contents"},
      {"new1.txt", CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old contents"},
      {"none.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"none/x.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old contents"},
      {"new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"old.txt", TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
      {"none.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"new3.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.disposition));
    WriteFile("old.txt", "old contents");
    HANDLE file = CreateFile(c.name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             c.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (c.contentsAfter) {
      EXPECT_EQ(ReadFile(c.name), c.contentsAfter);
    } else {
      EXPECT_FALSE(fs::exists(c.name));
    }
  }
  ASSERT_TRUE(CreateDirectory("folder", nullptr));
  EXPECT_EQ(CreateFile("folder", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(CreateFileTest, PositionsSizesEndOfFileAndAppending) {
  HANDLE file = CreateFile("data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  Write(file, "0123456789");
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), 10u);
  EXPECT_EQ(Read(file), "");  // the end of a file reads as no bytes, not a failure
  EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_CURRENT), 6u);
  EXPECT_EQ(Read(file, 2), "67");
  LONG high = 0;
  EXPECT_EQ(SetFilePointer(file, 3, &high, FILE_BEGIN), 3u);
  EXPECT_EQ(high, 0);
  EXPECT_TRUE(SetEndOfFile(file));
  DWORD sizeHigh = 7;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 3u);
  EXPECT_EQ(sizeHigh, 0u);
  EXPECT_EQ(SetFilePointer(file, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  OVERLAPPED at{};
  at.Offset = 1;
  char two[2];
  DWORD got = 0;
  EXPECT_TRUE(::ReadFile(file, two, 2, &got, &at));
  EXPECT_EQ(std::string(two, got), "12");
  CloseHandle(file);

  HANDLE appender = CreateFile("data.bin", FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(appender, INVALID_HANDLE_VALUE);
  Write(appender, "AB");
  CloseHandle(appender);
  EXPECT_EQ(ReadFile("data.bin"), "012AB");
}

TEST(FileLocks, ARangeHeldByOneHandleIsRefusedToAnotherUntilUnlocked) {
  WriteFile("locked.txt", "0123456789");
  HANDLE first = CreateFile("locked.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  HANDLE second = CreateFile("locked.txt", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  ASSERT_NE(second, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  at.Offset = 2;
  ASSERT_TRUE(LockFileEx(first, LOCKFILE_EXCLUSIVE_LOCK, 0, 4, 0, &at));
  // Overlapping ranges are refused, others are free.
  EXPECT_FALSE(LockFile(second, 5, 0, 3, 0));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_FALSE(LockFileEx(second, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_FALSE(tw::os::LockRange(second, 0, 100, true, 0));
  EXPECT_TRUE(LockFile(second, 6, 0, 4, 0));
  EXPECT_FALSE(tw::os::AppendLocked(second, "x", 0));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  // Emptying waits for the lock too: refused, it leaves the file as it was.
  EXPECT_FALSE(tw::os::RewriteLocked(second, "x", 0));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  EXPECT_EQ(ReadFile("locked.txt"), "0123456789");
  EXPECT_TRUE(UnlockFile(second, 6, 0, 4, 0));

  // Closing another handle of the file keeps the first one's lock.
  HANDLE third = CreateFile("locked.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  CloseHandle(third);
  EXPECT_FALSE(LockFile(second, 2, 0, 1, 0));

  ASSERT_TRUE(UnlockFileEx(first, 0, 4, 0, &at));
  EXPECT_TRUE(LockFile(second, 0, 0, 10, 0));
  CloseHandle(second);
  EXPECT_TRUE(tw::os::AppendLocked(first, "\r\n"));
  EXPECT_EQ(ReadFile("locked.txt"), "0123456789\r\n");
  EXPECT_TRUE(tw::os::RewriteLocked(first, "\r\n"));
  CloseHandle(first);
  EXPECT_EQ(ReadFile("locked.txt"), "\r\n");
}

TEST(FileLocks, TwoProcessesAppendingUnderTheLockWriteWholeLinesOnly) {
  const int kLines = 1500;
  const std::string path = (tw::testing::SandboxDir() / "shared.log").string();
  // Lines of many lengths, so that a torn or overwritten line shows.
  auto lineOf = [](char writer, int i) {
    return std::string(1, writer) + " " + std::to_string(i) + " " +
           std::string(static_cast<std::size_t>(1 + (i * 37) % 300), writer) + "\r\n";
  };
  std::vector<pid_t> children;
  for (char writer : {'A', 'B'}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // As the log does: every line opens, appends and closes the file.
      int failures = 0;
      for (int i = 0; i < kLines; ++i) {
        HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE || !tw::os::AppendLocked(file, lineOf(writer, i)))
          ++failures;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::istringstream in(ReadFile(path));
  std::map<char, int> next{{'A', 0}, {'B', 0}};
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    ++count;
    ASSERT_FALSE(line.empty());
    char writer = line[0];
    ASSERT_TRUE(next.count(writer)) << "torn line " << count << ": " << line;
    // Each writer's lines are whole and in its own order.
    ASSERT_EQ(line + "\n", lineOf(writer, next[writer])) << "line " << count;
    ++next[writer];
  }
  EXPECT_EQ(next['A'], kLines);
  EXPECT_EQ(next['B'], kLines);
}

TEST(FindFileNoCase, FindsTheSpellingOnDiskAndKeepsTheCallers) {
  WriteFile("Data/Cast01.HEX", "x");
  WriteFile("Data/cast02.hex", "y");
  WriteFile("Data/Both.txt", "upper");
  WriteFile("Data/both.txt", "lower");
  const fs::path root = tw::testing::SandboxDir();
  struct Case {
    std::string asked;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"Data/Cast01.HEX", "Data/Cast01.HEX"},
      {"data/cast01.hex", "Data/Cast01.HEX"},
      {"DATA/CAST02.HEX", "Data/cast02.hex"},
      {"Data\\CAST01.hex", "Data/Cast01.HEX"},
      {"./data/./CAST01.hex", "./Data/./Cast01.HEX"},
      {"Data/both.txt", "Data/both.txt"},  // an exact spelling wins
      {"data/BOTH.TXT", "Data/Both.txt"},   // else the first by name
      {"Data/Cast03.hex", std::nullopt},
      {"Other/Cast01.HEX", std::nullopt},
      {(root / "DATA/cast01.hex").string(), (root / "Data/Cast01.HEX").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(tw::os::FindFileNoCase(c.asked), c.found);
  }
}

TEST(FindFilesMatching, ReadsPatternsAsWindowsDoes) {
  for (const char* name : {"cast.cnv", "CAST2.CNV", "noext", "run[1].cnv", "a.b.c"})
    WriteFile(std::string("in/") + name, "x");
  ASSERT_TRUE(CreateDirectory("in/sub.cnv", nullptr));  // folders are never listed
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.cnv", {"CAST2.CNV", "cast.cnv", "run[1].cnv"}},
      // names without a dot too
      {"*.*", {"CAST2.CNV", "a.b.c", "cast.cnv", "noext", "run[1].cnv"}},
      {"*", {"CAST2.CNV", "a.b.c", "cast.cnv", "noext", "run[1].cnv"}},
      {"noext.*", {"noext"}},
      {"c?st*.CNV", {"CAST2.CNV", "cast.cnv"}},
      {"run[1].cnv", {"run[1].cnv"}},  // brackets are letters of the name
      {"run?1?.cnv", {"run[1].cnv"}},
      {"*.c", {"a.b.c"}},
      {"cast", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::vector<std::string> want;
    for (const auto& name : c.names) want.push_back("in/" + name);
    EXPECT_EQ(tw::os::FindFilesMatching("in", c.pattern), want);
  }
}

TEST(FileIdentity, SameFileThroughLinksButNotForACopy) {
  WriteFile("original.txt", "same bytes");
  WriteFile("copy.txt", "same bytes");
  fs::create_hard_link("original.txt", "hard.txt");
  fs::create_symlink("original.txt", "soft.txt");
  ASSERT_TRUE(CreateDirectory("sub", nullptr));
  EXPECT_TRUE(tw::os::IsSameFile("original.txt", "hard.txt"));
  EXPECT_TRUE(tw::os::IsSameFile("soft.txt", "original.txt"));
  EXPECT_TRUE(tw::os::IsSameFile("sub/../original.txt", (tw::testing::SandboxDir() / "original.txt").string()));
  EXPECT_FALSE(tw::os::IsSameFile("original.txt", "copy.txt"));
  EXPECT_FALSE(tw::os::IsSameFile("original.txt", "missing.txt"));
  EXPECT_FALSE(tw::os::IsSameFile("missing.txt", "missing.txt"));
}

TEST(FileOperations, CopyMoveDeleteAndFolders) {
  WriteFile("a.txt", "alpha");
  WriteFile("b.txt", "beta");
  EXPECT_FALSE(CopyFile("a.txt", "b.txt", TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadFile("b.txt"), "beta");
  EXPECT_TRUE(CopyFile("a.txt", "b.txt", FALSE));
  EXPECT_EQ(ReadFile("b.txt"), "alpha");
  EXPECT_TRUE(CopyFile("a.txt", "c.txt", TRUE));
  EXPECT_EQ(ReadFile("c.txt"), "alpha");
  // Onto itself (here through a link) the copy is refused, not emptied.
  fs::create_symlink("a.txt", "link.txt");
  EXPECT_FALSE(CopyFile("a.txt", "link.txt", FALSE));
  EXPECT_EQ(ReadFile("a.txt"), "alpha");
  EXPECT_FALSE(CopyFile("missing.txt", "d.txt", FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  EXPECT_FALSE(MoveFile("a.txt", "b.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  WriteFile("a.txt", "new alpha");
  EXPECT_TRUE(MoveFileEx("a.txt", "b.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadFile("b.txt"), "new alpha");
  EXPECT_FALSE(fs::exists("a.txt"));
  EXPECT_TRUE(MoveFile("b.txt", "moved.txt"));
  EXPECT_EQ(ReadFile("moved.txt"), "new alpha");

  EXPECT_TRUE(CreateDirectory("dir", nullptr));
  EXPECT_FALSE(CreateDirectory("dir", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateDirectory("none/dir", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(GetFileAttributes("dir"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes("moved.txt"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributes("none"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(tw::os::FolderExists("dir"));
  EXPECT_FALSE(tw::os::FileExists("dir"));
  EXPECT_TRUE(tw::os::FileExists("moved.txt"));

  EXPECT_FALSE(DeleteFile("dir"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(DeleteFile("moved.txt"));
  EXPECT_FALSE(DeleteFile("moved.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFile("none/moved.txt"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(RemoveDirectory("dir"));
}

TEST(FileOperations, ReplacingContentsFollowsALinkAndKeepsThePermissions) {
  WriteFile("target.txt", "old");
  ::chmod("target.txt", 0640);
  fs::create_symlink("target.txt", "link.txt");
  ASSERT_TRUE(tw::os::ReplaceFileContents("link.txt", "new"));
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(ReadFile("target.txt"), "new");
  struct stat info{};
  ::stat("target.txt", &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Nothing is left beside it.
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  EXPECT_FALSE(tw::os::ReplaceFileContents("no-folder/x.txt", "x"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(StagedFile, AnOutputIsWholeOrAbsent) {
  fs::create_directory("out");
  fs::current_path("out");
  WriteFile("target.cnv", "previous");
  ::chmod("target.cnv", 0640);
  fs::create_symlink("target.cnv", "link.cnv");
  auto onlyFiles = [](std::set<std::string> want) {
    std::set<std::string> have;
    for (const auto& entry : fs::directory_iterator(".")) have.insert(entry.path().filename().string());
    EXPECT_EQ(have, want);
  };
  {
    // Stopped half-way: the previous file is untouched and nothing is left beside it.
    tw::os::StagedFile out;
    ASSERT_TRUE(out.Open("link.cnv"));
    std::fputs("half", out.Get());
    std::fflush(out.Get());
    EXPECT_EQ(ReadFile("target.cnv"), "previous");
  }
  onlyFiles({"target.cnv", "link.cnv"});

  // A full disk (a file size limit fails the writes as one would): Commit
  // fails with the reason and the previous file stays.
  {
    tw::os::StagedFile out;
    ASSERT_TRUE(out.Open("link.cnv"));
    struct rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string row(100, 'x');
    for (int i = 0; i < 50; ++i) std::fputs(row.c_str(), out.Get());
    const bool committed = out.Commit();
    const DWORD error = GetLastError();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(committed);
    EXPECT_NE(error, static_cast<DWORD>(ERROR_SUCCESS));
  }
  EXPECT_EQ(ReadFile("target.cnv"), "previous");
  onlyFiles({"target.cnv", "link.cnv"});

  // Complete: the file the link names is replaced and keeps its permissions.
  tw::os::StagedFile out;
  ASSERT_TRUE(out.Open("link.cnv"));
  std::fputs("converted", out.Get());
  EXPECT_TRUE(out.Commit());
  EXPECT_TRUE(fs::is_symlink("link.cnv"));
  EXPECT_EQ(ReadFile("target.cnv"), "converted");
  struct stat info{};
  ::stat("target.cnv", &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  onlyFiles({"target.cnv", "link.cnv"});

  EXPECT_FALSE(out.Open("no-folder/x.cnv"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  fs::current_path("..");
}

// A batch's outputs with their syncs deferred: in place and whole at once,
// the old file's readers keep reading it, nothing is left beside them, and the
// sync at the end passes over outputs removed or replaced since.
TEST(StagedFile, DeferredSyncsPutWholeOutputsInPlaceAndSyncWhatIsLeft) {
  fs::create_directory("out");
  fs::current_path("out");
  WriteFile("target.cnv", "previous");
  ::chmod("target.cnv", 0640);
  fs::create_symlink("target.cnv", "link.cnv");
  tw::os::DeferOutputSyncs();
  const auto commit = [](const char* path, const char* text) {
    tw::os::StagedFile out;
    if (!out.Open(path)) return false;
    std::fputs(text, out.Get());
    return out.Commit();
  };
  std::FILE* input = std::fopen("target.cnv", "rb");  // a step reading the file it replaces
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(commit("link.cnv", "step one"));
  char read[16] = {};
  EXPECT_EQ(std::fread(read, 1, sizeof read, input), 8u);
  EXPECT_STREQ(read, "previous");
  std::fclose(input);
  EXPECT_TRUE(commit("link.cnv", "step two"));
  EXPECT_TRUE(commit("new.cnv", "first"));     // no file of its name before it
  EXPECT_TRUE(commit("removed.cnv", "gone"));  // removed before the sync
  EXPECT_TRUE(commit("other.cnv", "mine"));    // replaced by another writer before the sync
  std::set<std::string> have;
  for (const auto& entry : fs::directory_iterator(".")) have.insert(entry.path().filename().string());
  EXPECT_EQ(have, (std::set<std::string>{"target.cnv", "link.cnv", "new.cnv", "removed.cnv", "other.cnv"}));
  EXPECT_TRUE(fs::is_symlink("link.cnv"));
  EXPECT_EQ(ReadFile("target.cnv"), "step two");
  EXPECT_EQ(ReadFile("new.cnv"), "first");
  struct stat info{};
  ::stat("target.cnv", &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  fs::remove("removed.cnv");
  fs::remove("other.cnv");
  WriteFile("other.cnv", "theirs");
  std::string failed = "untouched";
  EXPECT_TRUE(tw::os::SyncDeferredOutputs(&failed));
  EXPECT_EQ(failed, "untouched");
  EXPECT_EQ(ReadFile("other.cnv"), "theirs");
  // A file asked to sync at its commit is put in place by a rename as before.
  EXPECT_TRUE(tw::os::ReplaceFileContents("settings.ini", "[S]\r\n"));
  EXPECT_EQ(ReadFile("settings.ini"), "[S]\r\n");
  tw::os::DeferOutputSyncs(false);
  fs::current_path("..");
}

// A large output through the stream: written, patched at its head, read
// back and cut as the processing pass does, and exactly those bytes in place.
TEST(StagedFile, ALargeOutputPatchedReadBackAndCutIsExactlyWhatWasWritten) {
  std::string expected;
  for (int i = 0; expected.size() < (24u << 20); ++i) expected += "scan " + std::to_string(i) + "\r\n";
  WriteFile("large.cnv", "previous");
  tw::os::StagedFile out;
  ASSERT_TRUE(out.Open("large.cnv"));
  std::FILE* file = out.Get();
  ASSERT_EQ(std::fwrite(expected.data(), 1, expected.size(), file), expected.size());
  ASSERT_EQ(std::fputs("dropped later", file), 1);
  ASSERT_EQ(::fseeko(file, 0, SEEK_SET), 0);
  ASSERT_EQ(std::fputs("SCAN", file), 1);
  expected.replace(0, 4, "SCAN");
  char back[16] = {};
  ASSERT_EQ(::fseeko(file, static_cast<off_t>(expected.size() - 8), SEEK_SET), 0);
  ASSERT_EQ(std::fread(back, 1, 8, file), 8u);
  EXPECT_EQ(std::string(back, 8), expected.substr(expected.size() - 8));
  EXPECT_EQ(::ftello(file), static_cast<off_t>(expected.size()));
  ASSERT_TRUE(out.Truncate(expected.size()));
  ASSERT_EQ(::fseeko(file, 0, SEEK_END), 0);
  EXPECT_EQ(::ftello(file), static_cast<off_t>(expected.size()));
  EXPECT_TRUE(out.Commit());
  EXPECT_TRUE(ReadFile("large.cnv") == expected);
}

namespace {

// The system's data sync, failing with EIO on every thread but the one that
// set the failure up while it is set: a sync run beside the writer that
// fails, where the writer's own would pass.
std::atomic<bool> g_failOtherThreadsSyncs{false};
std::thread::id g_syncingThread;
// Every data sync of the process, counted.
std::atomic<int> g_dataSyncs{0};

// While it lives, the syncs of every thread but the one that made it fail.
struct SFailingOtherThreadsSyncs {
  SFailingOtherThreadsSyncs() {
    g_syncingThread = std::this_thread::get_id();
    g_failOtherThreadsSyncs.store(true, std::memory_order_release);
  }
  ~SFailingOtherThreadsSyncs() { g_failOtherThreadsSyncs = false; }
};

}  // namespace

extern "C" int fdatasync(int fd) {
  g_dataSyncs.fetch_add(1, std::memory_order_relaxed);
  if (g_failOtherThreadsSyncs.load(std::memory_order_acquire) && std::this_thread::get_id() != g_syncingThread) {
    errno = EIO;
    return -1;
  }
  static const auto system = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
  return system(fd);
}

// An output of more than a hundred megabytes is synced beside its writer
// now and then: what is committed is exactly what was written; one dropped
// with a patch of its head still in the stream leaves the old file as it
// was and no temporary file; and a sync beside the writer that failed fails
// the commit, though the commit's own sync would pass.
TEST(StagedFile, AnOutputSyncedWhileWrittenIsWholeOrAbsentAndAFailedSyncFailsItsCommit) {
  std::string chunk(1 << 20, ' ');
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>('a' + i % 23);
  constexpr int kChunks = 136;  // two syncs' worth and some
  const auto writeChunks = [&](tw::os::StagedFile& out) {
    for (int i = 0; i < kChunks; ++i) {
      chunk[0] = static_cast<char>('A' + i % 26);  // each megabyte its own
      if (std::fwrite(chunk.data(), 1, chunk.size(), out.Get()) != chunk.size()) return false;
    }
    return true;
  };
  const auto noTemporaryFile = [] {
    for (const auto& entry : fs::directory_iterator("."))
      if (entry.path().filename().string().ends_with(".tmp")) return false;
    return true;
  };
  WriteFile("synced.cnv", "previous");
  {
    tw::os::StagedFile out;
    ASSERT_TRUE(out.Open("synced.cnv"));
    ASSERT_TRUE(writeChunks(out));
    ASSERT_EQ(std::fflush(out.Get()), 0);
    ASSERT_EQ(::fseeko(out.Get(), 0, SEEK_SET), 0);
    ASSERT_EQ(std::fputs("PATCHED", out.Get()), 1);
  }  // dropped unfinished
  EXPECT_EQ(ReadFile("synced.cnv"), "previous");
  EXPECT_TRUE(noTemporaryFile());
  {
    tw::os::StagedFile out;
    ASSERT_TRUE(out.Open("synced.cnv"));
    ASSERT_TRUE(writeChunks(out));
    EXPECT_TRUE(out.Commit());
  }
  const std::string written = ReadFile("synced.cnv");
  ASSERT_EQ(written.size(), chunk.size() * kChunks);
  for (int i = 0; i < kChunks; ++i) {
    chunk[0] = static_cast<char>('A' + i % 26);
    ASSERT_EQ(written.compare(chunk.size() * i, chunk.size(), chunk), 0) << "megabyte " << i;
  }
  {
    tw::os::StagedFile out;
    const SFailingOtherThreadsSyncs failing;
    ASSERT_TRUE(out.Open("synced.cnv"));
    ASSERT_TRUE(writeChunks(out));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
  }
  EXPECT_TRUE(ReadFile("synced.cnv") == written);  // the file before, in place
  EXPECT_TRUE(noTemporaryFile());
}

// A file that skips its sync takes its name whole without one, and the next
// file the same object writes is synced again.
TEST(StagedFile, ASkippedSyncCommitsWholeWithoutASyncForThatFileOnly) {
  WriteFile("map.txt", "before");
  tw::os::StagedFile out;
  ASSERT_TRUE(out.Open("map.txt"));
  out.SkipSync();
  ASSERT_EQ(std::fputs("window\tnow\n", out.Get()), 1);
  const int syncs = g_dataSyncs.load();
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(g_dataSyncs.load(), syncs);
  EXPECT_EQ(ReadFile("map.txt"), "window\tnow\n");
  ASSERT_TRUE(out.Open("map.txt"));
  ASSERT_EQ(std::fputs("window\tlater\n", out.Get()), 1);
  ASSERT_TRUE(out.Commit());
  EXPECT_GT(g_dataSyncs.load(), syncs);
  EXPECT_EQ(ReadFile("map.txt"), "window\tlater\n");
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

namespace {

// The pages of a file the system holds and of those the ones not yet on
// their way to the disk (the cachestat call); nothing where the system has
// no such call.
struct SPageCounts {
  uint64_t cached = 0, dirty = 0;
};
std::optional<SPageCounts> PageCountsOf(const std::string& path) {
  struct {
    uint64_t offset, length;
  } range{0, 0};
  struct {
    uint64_t cache, dirty, writeback, evicted, recentlyEvicted;
  } counts{};
  constexpr long kCachestat = 451;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  const long done = ::syscall(kCachestat, fd, &range, &counts, 0);
  ::close(fd);
  if (done != 0) return std::nullopt;
  return SPageCounts{counts.cache, counts.dirty};
}

bool OnFileSystemWithWriteBack(const std::string& path) {
  struct statfs info{};
  constexpr long kTmpfs = 0x01021994;
  return ::statfs(path.c_str(), &info) == 0 && info.f_type != kTmpfs;
}

// Whether the file system of `folder` grants a write lease on a file of the
// user's that nothing else has open.
bool FileSystemGrantsLeases(const char* folder) {
  const std::string probe = std::string(folder) + "/lease-probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool granted = ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
  ::close(fd);
  ::unlink(probe.c_str());
  return granted;
}

}  // namespace

// An output that is to reach the disk is sent on its way while it is written;
// one that a later step of a run beside others replaces unsynced is not. The
// file it replaces is gone at once, its readers keep reading it.
TEST(StagedFile, WriteBackStartsWhileAnOutputIsWrittenAndTheReplacedFileGoesAtOnce) {
  const std::string chunk(1 << 20, 'x');
  const auto writeStaged = [&](tw::os::StagedFile& out) {
    if (!out.Open("written.cnv")) return std::optional<SPageCounts>{};
    for (int i = 0; i < 32; ++i) std::fwrite(chunk.data(), 1, chunk.size(), out.Get());
    std::fflush(out.Get());
    return PageCountsOf(out.WritePath());
  };
  if (!OnFileSystemWithWriteBack(".")) GTEST_SKIP() << "the sandbox's file system keeps no pages to write back";
  {
    tw::os::StagedFile out;
    const auto counts = writeStaged(out);
    if (!counts) GTEST_SKIP() << "this system cannot tell a file's dirty pages";
    // 32 MB written: all but the last few megabytes are on their way.
    EXPECT_GT(counts->cached, 0u);
    EXPECT_LT(counts->dirty * 4096, 16u << 20) << counts->dirty << " pages not yet sent";
    EXPECT_TRUE(out.Commit());
  }
  tw::os::DeferOutputSyncs();
  tw::os::WriteBackDeferredOutputs(false);
  {
    std::FILE* reader = std::fopen("written.cnv", "rb");  // the step's input, which the output replaces
    ASSERT_NE(reader, nullptr);
    struct stat old{};
    ASSERT_EQ(::fstat(::fileno(reader), &old), 0);
    EXPECT_EQ(old.st_nlink, 1u);
    tw::os::StagedFile out;
    const auto counts = writeStaged(out);
    ASSERT_TRUE(counts.has_value());
    EXPECT_GT(counts->dirty * 4096, 16u << 20) << counts->dirty << " pages not yet sent";
    EXPECT_TRUE(out.Commit());
    ASSERT_EQ(::fstat(::fileno(reader), &old), 0);
    EXPECT_EQ(old.st_nlink, 0u);  // no name is left to it
    char first = 0;
    EXPECT_EQ(std::fread(&first, 1, 1, reader), 1u);
    EXPECT_EQ(first, 'x');
    std::fclose(reader);
  }
  tw::os::WriteBackDeferredOutputs(true);
  {
    tw::os::StagedFile out;
    const auto counts = writeStaged(out);
    ASSERT_TRUE(counts.has_value());
    EXPECT_LT(counts->dirty * 4096, 16u << 20) << counts->dirty << " pages not yet sent";
    EXPECT_TRUE(out.Commit());
  }
  EXPECT_TRUE(tw::os::SyncDeferredOutputs());
  tw::os::DeferOutputSyncs(false);
  std::set<std::string> have;
  for (const auto& entry : fs::directory_iterator(".")) have.insert(entry.path().filename().string());
  EXPECT_EQ(have.count("written.cnv"), 1u);
  EXPECT_EQ(std::count_if(have.begin(), have.end(), [](const std::string& name) { return name.ends_with(".tmp"); }), 0);
}

// The disk space a file takes, reserved blocks beyond its end included.
uint64_t BytesOnDisk(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_blocks) * 512 : 0;
}

// Whether the file system of `folder` reserves blocks beyond a file's end.
bool FileSystemReservesBlocks(const char* folder) {
  const std::string probe = std::string(folder) + "/reserve-probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool reserved = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 1 << 20) == 0;
  ::close(fd);
  ::unlink(probe.c_str());
  return reserved;
}

// An output sent to the disk as it is written has its blocks reserved ahead
// of its writes, and what it did not use given back at its commit, also
// after a cut; one that may never reach the disk reserves nothing.
TEST(StagedFile, AnOutputWrittenBackReservesItsBlocksAheadAndGivesBackTheRest) {
  if (!FileSystemReservesBlocks(".")) GTEST_SKIP() << "this file system reserves no blocks ahead";
  std::string chunk(1 << 20, 'r');
  std::string expected;
  const auto writeMegabytes = [&](tw::os::StagedFile& out, int megabytes) {
    expected.clear();
    for (int i = 0; i < megabytes; ++i) {
      chunk[0] = static_cast<char>('a' + i % 26);
      ASSERT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), out.Get()), chunk.size());
      expected += chunk;
    }
    ASSERT_EQ(std::fflush(out.Get()), 0);
  };
  constexpr uint64_t kMegabyte = 1 << 20;
  {
    tw::os::StagedFile out;
    ASSERT_TRUE(out.Open("reserved.cnv"));
    writeMegabytes(out, 20);
    EXPECT_GE(BytesOnDisk(out.WritePath()), 64 * kMegabyte);
    ASSERT_TRUE(out.Truncate(18 * kMegabyte + 5));
    ASSERT_EQ(::fseeko(out.Get(), 0, SEEK_END), 0);
    ASSERT_EQ(std::fputs("end", out.Get()), 1);
    EXPECT_TRUE(out.Commit());
  }
  expected.resize(18 * kMegabyte + 5);
  expected += "end";
  EXPECT_TRUE(ReadFile("reserved.cnv") == expected);
  EXPECT_LT(BytesOnDisk("reserved.cnv"), expected.size() + kMegabyte);
  tw::os::DeferOutputSyncs();
  tw::os::WriteBackDeferredOutputs(false);
  {
    tw::os::StagedFile out;
    ASSERT_TRUE(out.Open("reserved.cnv"));
    writeMegabytes(out, 20);
    EXPECT_LT(BytesOnDisk(out.WritePath()), 21 * kMegabyte);
    EXPECT_TRUE(out.Commit());
  }
  tw::os::WriteBackDeferredOutputs(true);
  EXPECT_TRUE(tw::os::SyncDeferredOutputs());
  tw::os::DeferOutputSyncs(false);
  EXPECT_TRUE(ReadFile("reserved.cnv") == expected);
}

// A large replaced file is let go of by a short-lived process of its own,
// which the committing process neither waits for nor leaves to reap, and
// which keeps none of that process's other files: a reader of its output
// pipe sees the end when the process ends. The new file is whole in place.
// Where the system grants leases, that process gives up the file's blocks
// before it ends.
TEST(StagedFile, ALargeReplacedFileIsLetGoOfByAProcessThatHoldsNothingElse) {
  const std::string chunk(1 << 20, 'o');
  {
    std::FILE* old = std::fopen("large-replaced.cnv", "wb");
    ASSERT_NE(old, nullptr);
    for (int i = 0; i < 40; ++i) std::fwrite(chunk.data(), 1, chunk.size(), old);
    ASSERT_EQ(std::fclose(old), 0);
  }
  struct stat before{};
  ASSERT_EQ(::stat("large-replaced.cnv", &before), 0);
  // A reference by path, which keeps the file but opens nothing of it.
  const int replaced = ::open("large-replaced.cnv", O_PATH | O_CLOEXEC);
  ASSERT_GE(replaced, 0);
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(output[1], 1);
    ::close(output[0]);
    ::close(output[1]);
    for (const bool deferred : {true, false}) {
      tw::os::DeferOutputSyncs(deferred);
      tw::os::StagedFile out;
      if (!out.Open("large-replaced.cnv")) _exit(2);
      std::fputs(deferred ? "first" : "second", out.Get());
      if (!out.Commit()) _exit(3);
      if (deferred) {  // the next replaced file is large again
        std::FILE* again = std::fopen("large-replaced.cnv", "wb");
        for (int i = 0; again != nullptr && i < 40; ++i) std::fwrite(chunk.data(), 1, chunk.size(), again);
        if (again == nullptr || std::fclose(again) != 0) _exit(4);
      }
      // No child of this process is left to reap.
      int status = 0;
      if (::waitpid(-1, &status, WNOHANG) != -1 || errno != ECHILD) _exit(5);
    }
    std::fputs("committed", stdout);
    std::fflush(stdout);
    _exit(0);
  }
  ::close(output[1]);
  std::string said;
  char bytes[64];
  for (ssize_t n; (n = ::read(output[0], bytes, sizeof bytes)) != 0;)
    if (n > 0) said.append(bytes, static_cast<std::size_t>(n));
  ::close(output[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(said, "committed");
  EXPECT_EQ(ReadFile("large-replaced.cnv"), "second");
  if (FileSystemGrantsLeases(".")) {
    struct stat gone{};
    for (int wait = 0; wait < 6000 && ::fstat(replaced, &gone) == 0 && gone.st_blocks != 0; ++wait) ::usleep(10000);
    EXPECT_EQ(gone.st_nlink, 0u);
    EXPECT_EQ(gone.st_size, 0) << "the replaced file was not given up";
    EXPECT_EQ(gone.st_blocks, 0);
  }
  ::close(replaced);
  std::set<std::string> have;
  for (const auto& entry : fs::directory_iterator(".")) have.insert(entry.path().filename().string());
  EXPECT_EQ(std::count_if(have.begin(), have.end(), [](const std::string& name) { return name.ends_with(".tmp"); }), 0);
}

// A file whose last name is gone gives up its blocks only when nothing else
// has it open: a reader of the old file, or a mapping of it, still reads
// every byte; a file that still has a name is left alone.
TEST(ShrinkUnlinkedFile, GivesUpAFileNobodyHasOpenAndLeavesAReadersFileWhole) {
  if (!FileSystemGrantsLeases(".")) GTEST_SKIP() << "this file system grants no leases";
  constexpr std::size_t kSize = 40u << 20;
  const std::string chunk(1 << 20, 'r');
  {
    std::FILE* file = std::fopen("replaced.cnv", "wb");
    ASSERT_NE(file, nullptr);
    for (std::size_t at = 0; at < kSize; at += chunk.size()) std::fwrite(chunk.data(), 1, chunk.size(), file);
    ASSERT_EQ(std::fclose(file), 0);
  }
  const int held = ::open("replaced.cnv", O_PATH | O_CLOEXEC);
  ASSERT_GE(held, 0);
  EXPECT_FALSE(tw::os::ShrinkUnlinkedFile(held));  // still named
  const int reader = ::open("replaced.cnv", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::unlink("replaced.cnv"), 0);
  EXPECT_FALSE(tw::os::ShrinkUnlinkedFile(held));
  std::string back(kSize, '\0');
  std::size_t got = 0;
  for (ssize_t n; got < kSize && (n = ::pread(reader, back.data() + got, kSize - got, static_cast<off_t>(got))) > 0;)
    got += static_cast<std::size_t>(n);
  EXPECT_EQ(got, kSize);
  EXPECT_EQ(std::count(back.begin(), back.end(), 'r'), static_cast<std::ptrdiff_t>(kSize));
  // A mapping holds the file open after its descriptor is closed.
  void* mapped = ::mmap(nullptr, kSize, PROT_READ, MAP_SHARED, reader, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  ::close(reader);
  EXPECT_FALSE(tw::os::ShrinkUnlinkedFile(held));
  EXPECT_EQ(static_cast<const char*>(mapped)[kSize - 1], 'r');
  ::munmap(mapped, kSize);
  EXPECT_TRUE(tw::os::ShrinkUnlinkedFile(held));
  struct stat info{};
  ASSERT_EQ(::fstat(held, &info), 0);
  EXPECT_EQ(info.st_size, 0);
  EXPECT_EQ(info.st_blocks, 0);
  ::close(held);
  EXPECT_FALSE(tw::os::ShrinkUnlinkedFile(-1));
}

TEST(ReplacementFile, TakesTheTargetsPermissionsOrThoseOfANewFile) {
  const mode_t previous = ::umask(022);
  struct stat info {};
  // No target yet: what any new file of the user gets, readable by others.
  auto fresh = tw::os::CreateReplacementFile("setup.psa", "psa");
  ASSERT_TRUE(fresh.has_value());
  EXPECT_EQ(fresh->rfind("./psa", 0), 0u) << *fresh;
  ASSERT_EQ(::stat(fresh->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // A target there: its own permissions.
  WriteFile("kept.psa", "x");
  ::chmod("kept.psa", 0640);
  auto beside = tw::os::CreateReplacementFile("kept.psa", "psa");
  ASSERT_TRUE(beside.has_value());
  ASSERT_EQ(::stat(beside->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  ::umask(previous);
  EXPECT_FALSE(tw::os::CreateReplacementFile("no-folder/x.psa", "psa").has_value());
}

TEST(StagedFile, ADeviceIsWrittenDirectlyAndAFullOneFails) {
  tw::os::StagedFile out;
  ASSERT_TRUE(out.Open("/dev/full"));
  std::fputs("converted", out.Get());
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  ASSERT_TRUE(out.Open("/dev/null"));
  std::fputs("converted", out.Get());
  EXPECT_TRUE(out.Commit());
}

TEST(PathSplitting, AcceptsBothSeparators) {
  struct Case {
    const char* path;
    const char* folder;
    const char* directory;
    const char* name;
  };
  const Case cases[] = {
      {"/data/cast.hex", "/data/", "/data", "cast.hex"},
      {"C:\\data\\cast.hex", "C:\\data\\", "C:\\data", "cast.hex"},
      {"mixed/dir\\cast.hex", "mixed/dir\\", "mixed/dir", "cast.hex"},
      {"cast.hex", "", "", "cast.hex"},
      {"folder/", "folder/", "folder", ""},
      {"/cast.hex", "/", "/", "cast.hex"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tw::os::FolderOfPath(c.path), c.folder) << c.path;
    EXPECT_EQ(tw::os::DirectoryOfPath(c.path), c.directory) << c.path;
    EXPECT_EQ(tw::os::FileNameOfPath(c.path), c.name) << c.path;
  }
  EXPECT_EQ(tw::os::JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(tw::os::JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(tw::os::JoinPath("C:\\a\\", "b"), "C:\\a\\b");
  EXPECT_EQ(tw::os::JoinPath("", "b"), "b");
}

// A program's temporary folder is made for the user alone; one that another
// could write into, or a link planted under its name, is refused.
TEST(Files, AProgramsOwnTempFolderIsTheUsersAlone) {
  const fs::path temp = tw::testing::SandboxDir() / "tmp";
  fs::create_directories(temp);
  const std::string expected = (temp / ("Calc-" + std::to_string(getuid()))).string();
  EXPECT_EQ(tw::os::OwnTempFolder(temp.string(), "Calc"), expected);
  EXPECT_EQ(fs::status(expected).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(tw::os::OwnTempFolder(temp.string(), "Calc"), expected) << "an existing folder of ours is taken";

  fs::permissions(expected, fs::perms::others_write, fs::perm_options::add);
  EXPECT_FALSE(tw::os::OwnTempFolder(temp.string(), "Calc"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  const fs::path elsewhere = tw::testing::SandboxDir() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, temp / ("Linked-" + std::to_string(getuid())));
  EXPECT_FALSE(tw::os::OwnTempFolder(temp.string(), "Linked"));
  EXPECT_FALSE(tw::os::OwnTempFolder((temp / "missing").string(), "Calc"));
}
