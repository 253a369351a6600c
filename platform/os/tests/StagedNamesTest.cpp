// Stop signals and a file size limit against a program writing its outputs:
// a fresh child process (this test program run again, its work chosen by
// the environment before any test runs) opens two staged outputs and is
// stopped by a signal, or writes past a real RLIMIT_FSIZE.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/os/Files.h"
#include "platform/os/StagedNames.h"
#include "platform/os/SystemError.h"
#include "platform/testing/Sandbox.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildWork = "TW_STAGED_NAMES_CHILD";  // "wait", "limit" or "upload"
constexpr const char* kChildFolder = "TW_STAGED_NAMES_FOLDER";

void Say(int fd, const std::string& text) {
  if (::write(fd, text.data(), text.size()) < 0) _exit(3);
}

// The child's work: two outputs half written, then waiting for a signal; or
// the same written past a file size limit of 4 kB and abandoned.
int ChildWork(const std::string& work, const std::string& folder) {
  if (work == "limit") {
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 3;
  }
  if (work == "upload") {
    // An upload growing in place beside its state file.
    tw::testing::WriteFile(folder + "/up.xml.partial", "<TWLDataUploadFile>");
    tw::testing::WriteFile(folder + "/HDR1F2E.tmp", "<InstrumentState>");
    const int kept = tw::os::RememberKeptName(folder + "/up.xml.partial");
    tw::os::RemovedAtStopSignal state(folder + "/HDR1F2E.tmp");
    if (kept < 0) return 3;
    Say(STDOUT_FILENO, "ready\n");
    for (;;) ::pause();
  }
  tw::os::StagedFile cnv, btl;
  if (!cnv.Open(folder + "/cast.cnv") || !btl.Open(folder + "/cast.btl")) return 3;
  const std::string row(100, 'x');
  for (int i = 0; i < 100; ++i) std::fputs(row.c_str(), cnv.Get());
  std::fflush(cnv.Get());
  std::fputs("half", btl.Get());
  std::fflush(btl.Get());
  if (work == "limit") {
    if (cnv.Commit()) return 0;
    Say(STDERR_FILENO, "Error, can't write " + cnv.Path() + ": " + tw::os::SystemErrorText(GetLastError()) + "\n");
    return 1;
  }
  Say(STDOUT_FILENO, "ready\n");
  for (;;) ::pause();
}

// Before main: the child's work, when this run is the child.
const bool g_child = [] {
  const char* work = std::getenv(kChildWork);
  if (work != nullptr) _exit(ChildWork(work, std::getenv(kChildFolder)));
  return false;
}();

struct SChild {
  pid_t pid = -1;
  int out = -1, err = -1;
};

SChild StartChild(const char* work, const fs::path& folder) {
  int out[2], err[2];
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  SChild child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::setenv(kChildWork, work, 1);
    ::setenv(kChildFolder, folder.c_str(), 1);
    // A fresh program: every signal's action the default, as a shell starts it.
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) std::signal(s, SIG_DFL);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {const_cast<char*>(self.c_str()), nullptr};
    ::execv(self.c_str(), argv);
    _exit(4);
  }
  ::close(out[1]);
  ::close(err[1]);
  child.out = out[0];
  child.err = err[0];
  return child;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(StagedNames, AStopSignalRemovesTheOutputsNotYetCompleteAndEndsTheProgramByIt) {
  const struct {
    int signal;
    const char* name;
  } signals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  for (const auto& s : signals) {
    SCOPED_TRACE(s.name);
    const fs::path folder = tw::testing::SandboxDir() / s.name;
    fs::create_directory(folder);
    tw::testing::WriteFile(folder / "cast.cnv", "previous");
    SChild child = StartChild("wait", folder);
    char ready[6] = {};
    ASSERT_EQ(::read(child.out, ready, sizeof ready), 6);
    ASSERT_EQ(std::string(ready, 6), "ready\n");
    EXPECT_EQ(FilesIn(folder).size(), 3u) << "the previous file and two temporary ones";
    ASSERT_EQ(::kill(child.pid, s.signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), s.signal);
    EXPECT_EQ(ReadAll(child.err), std::string(::program_invocation_short_name) + ": stopped by " + s.name +
                                      "; outputs not yet complete were removed\n");
    ReadAll(child.out);
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"cast.cnv"});
    EXPECT_EQ(tw::testing::ReadFile(folder / "cast.cnv"), "previous");
  }
}

// A file that grows in place stays as far as written and the line names
// it; the state file beside it goes.
TEST(StagedNames, AStopSignalKeepsAGrowingFileSaysSoAndRemovesTheStateFile) {
  const fs::path folder = tw::testing::SandboxDir() / "upload";
  fs::create_directory(folder);
  SChild child = StartChild("upload", folder);
  char ready[6] = {};
  ASSERT_EQ(::read(child.out, ready, sizeof ready), 6);
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"HDR1F2E.tmp", "up.xml.partial"}));
  ASSERT_EQ(::kill(child.pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(ReadAll(child.err), std::string(::program_invocation_short_name) +
                                    ": stopped by SIGTERM; outputs not yet complete were removed; kept as far as "
                                    "written: " + (folder / "up.xml.partial").string() + "\n");
  ReadAll(child.out);
  EXPECT_EQ(FilesIn(folder), std::set<std::string>{"up.xml.partial"});
  EXPECT_EQ(tw::testing::ReadFile(folder / "up.xml.partial"), "<TWLDataUploadFile>");
}

// At start a program clears the state files of its kind that nobody holds
// and that have been quiet for a minute; one held (here or by another
// program) or just made stays, and so do other files.
TEST(StagedNames, StaleTempFilesAreRemovedAndHeldOrFreshOnesKept) {
  const fs::path folder = tw::testing::SandboxDir() / "temp";
  fs::create_directory(folder);
  const auto make = [&](const char* name, bool old) {
    tw::testing::WriteFile(folder / name, "x");
    if (old) fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::minutes(2));
  };
  make("HDR0001.tmp", true);   // left by a killed run
  make("HDR0002.tmp", true);   // held
  make("HDR0003.tmp", false);  // just made
  make("IST0004.tmp", true);   // another kind
  make("HDR0005.txt", true);
  tw::os::RemovedAtStopSignal held((folder / "HDR0002.tmp").string());
  EXPECT_EQ(tw::os::RemoveStaleTempFiles(folder.string(), "HDR"), 1);
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"HDR0002.tmp", "HDR0003.tmp", "IST0004.tmp", "HDR0005.txt"}));
  held.Release();
  EXPECT_EQ(tw::os::RemoveStaleTempFiles(folder.string() + "/", "HDR"), 1);
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"HDR0003.tmp", "IST0004.tmp", "HDR0005.txt"}));
}

TEST(StagedNames, AFileSizeLimitFailsTheWriteWithItsReason) {
  const fs::path folder = tw::testing::SandboxDir() / "limited";
  fs::create_directory(folder);
  SChild child = StartChild("limit", folder);
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
  ASSERT_TRUE(WIFEXITED(status)) << "not killed by SIGXFSZ: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadAll(child.err), "Error, can't write " + (folder / "cast.cnv").string() + ": File too large\n");
  ReadAll(child.out);
  EXPECT_TRUE(FilesIn(folder).empty()) << "no output, and no temporary file left";
}

}  // namespace
