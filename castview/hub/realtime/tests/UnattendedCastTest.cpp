// Castview started as a child process for an unattended real-time cast
// ("autostart=" with "autostop=1"), its CastviewAcq its own child, and the
// ways the acquisition fails: the stand-in killed, a file-size limit that
// stops the archive, a stand-in that goes quiet, scans of the wrong length
// with the scan-length box asked for. Each ends the run within seconds with
// its reason on standard error and a failed exit status; the archive holds
// whole scans and plays back. And a stop signal leaves none of the run's
// temporary files behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testsupport::RunProgram;

// A program of the suite running as a child of the test, its standard
// output and error in files of the sandbox.
class CChild {
 public:
  CChild(const fs::path& program, const std::vector<std::string>& args, rlim_t fileSizeLimit = RLIM_INFINITY)
      : m_err(SandboxDir() / "child-err.txt") {
    const std::string out = (SandboxDir() / "child-out.txt").string();
    const std::string err = m_err.string();
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
      // Only what may run between fork and exec.
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = open("/dev/null", O_RDONLY);
      dup2(in, 0);
      dup2(o, 1);
      dup2(e, 2);
      if (fileSizeLimit != RLIM_INFINITY) {
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~CChild() {
    if (m_pid > 0 && !m_bEnded) {
      kill(m_pid, SIGKILL);
      Wait(std::chrono::seconds(10));
    }
  }
  pid_t Pid() const { return m_pid; }
  // The exit status (128 + N for signal N), or -1 when it still ran after `limit`.
  int Wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!m_bEnded) {
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_bEnded = true;
        m_nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_nStatus;
  }
  std::string Err() const { return ReadFile(m_err); }
  // Its own children (CastviewAcq), by the parent each process names.
  std::vector<pid_t> Children() const {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      // "pid (command) state ppid ...": the command may hold blanks, not ')'.
      const std::string stat = ReadFile(entry.path() / "stat");
      const std::size_t close = stat.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream fields(stat.substr(close + 1));
      std::string state;
      pid_t parent = 0;
      if (fields >> state >> parent && parent == m_pid) children.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return children;
  }

 private:
  pid_t m_pid = -1;
  fs::path m_err;
  bool m_bEnded = false;
  int m_nStatus = -1;
};

// Polls `ready` for up to a minute of real time.
bool WaitFor(const std::function<bool()>& ready) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The scan lines of a raw file after its header.
std::vector<std::string> ScanLines(const std::string& text) {
  std::vector<std::string> lines;
  const std::size_t end = text.find("*END*\r\n");
  if (end == std::string::npos) return lines;
  std::size_t at = end + 7;
  while (at < text.size()) {
    const std::size_t next = text.find("\r\n", at);
    lines.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + 2;
  }
  return lines;
}

class UnattendedCast : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path cast = SandboxDir() / "cast";
    const auto run = RunProgram(BinPath("SimulateCast"), {"--type", "8", "--out", cast.string(), "--depth", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    m_configuration = cast.string() + ".xmlcon";
  }
  void TearDown() override { unsetenv("CASTVIEWACQ_SETTINGS"); }

  // The default setup naming the configuration and the archive; `change`
  // edits its text.
  fs::path Setup(const std::function<void(std::string&)>& change = {}) {
    std::string setup = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "../../tests/golden/default.psa");
    const std::string dataFile = "<DataFilePath value=\"&lt;none selected&gt;\" />";
    Replace(setup, dataFile,
            "<DataFilePath value=\"" + Archive().string() + "\" />\r\n    <ConfigurationFilePath value=\"" +
                m_configuration + "\" />");
    if (change) change(setup);
    return tw::testing::WriteFile(SandboxDir() / "setup.psa", setup);
  }
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  static fs::path Archive() { return SandboxDir() / "rt.hex"; }
  static void StandIn(const std::string& settings) {
    setenv("CASTVIEWACQ_SETTINGS", tw::testing::WriteFile(SandboxDir() / "acq.ini", settings).c_str(), 1);
  }
  static std::vector<std::string> ArchivedScans() { return ScanLines(ReadFile(Archive())); }
  // The archive holds whole scans only, and plays back unattended without a
  // scan left out.
  void ExpectWholeScansThatPlayBack(const fs::path& setup) {
    const std::string archive = ReadFile(Archive());
    ASSERT_GE(archive.size(), 2u);
    EXPECT_EQ(archive.substr(archive.size() - 2), "\r\n");
    const std::vector<std::string> scans = ArchivedScans();
    ASSERT_FALSE(scans.empty());
    for (const std::string& scan : scans) ASSERT_EQ(scan.size(), scans.front().size()) << scan;
    const auto play = RunProgram(BinPath("Castview"), {"/aa=" + setup.string(), "/c=" + m_configuration,
                                                      "/i=" + Archive().string()});
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(play.err.find("left out"), std::string::npos) << play.err;
  }
  // Castview for an unattended one-minute cast.
  std::vector<std::string> AutomaticCast(const fs::path& setup) {
    return {"/autostart=" + setup.string(), "/autostop=1"};
  }

  std::string m_configuration;
};

TEST_F(UnattendedCast, ACastviewAcqKilledMidCastEndsTheRunWithItsReason) {
  const fs::path setup = Setup();
  StandIn("Rate=realtime\n");
  CChild castview(BinPath("Castview"), AutomaticCast(setup));
  ASSERT_TRUE(WaitFor([] { return ArchivedScans().size() > 20; })) << castview.Err();
  const std::vector<pid_t> children = castview.Children();
  ASSERT_EQ(children.size(), 1u);
  ASSERT_EQ(kill(children.front(), SIGKILL), 0);
  EXPECT_EQ(castview.Wait(std::chrono::seconds(30)), 1) << castview.Err();
  EXPECT_NE(castview.Err().find("Castview: CastviewAcq.exe has shut down."), std::string::npos) << castview.Err();
  ExpectWholeScansThatPlayBack(setup);
}

TEST_F(UnattendedCast, AFileSizeLimitStopsTheArchiveWithWholeScansAndEndsTheRun) {
  const fs::path setup = Setup();
  StandIn("Rate=max\n");
  // The limit holds for Castview and the CastviewAcq it starts.
  CChild castview(BinPath("Castview"), AutomaticCast(setup), 96 * 1024);
  EXPECT_EQ(castview.Wait(std::chrono::seconds(30)), 1) << castview.Err();
  EXPECT_NE(castview.Err().find("Castview: Failed to write the data to the archive."), std::string::npos)
      << castview.Err();
  EXPECT_GT(fs::file_size(Archive()), 64u * 1024);
  ExpectWholeScansThatPlayBack(setup);
}

TEST_F(UnattendedCast, AStandInThatGoesQuietIsToldAsTheTimeOutBetweenScans) {
  // The stand-in keeps its time-out between scans, from the setup, on its own
  // clock: a short one here.
  const fs::path setup = Setup([](std::string& s) {
    Replace(s, "SecondsBetweenScans=\"20\"", "SecondsBetweenScans=\"1\"");
  });
  StandIn("Rate=max\nStallAfterScans=100\nStallSeconds=600\n");
  CChild castview(BinPath("Castview"), AutomaticCast(setup));
  EXPECT_EQ(castview.Wait(std::chrono::seconds(30)), 1) << castview.Err();
  EXPECT_NE(castview.Err().find("Castview: RS-232 communications timeout."), std::string::npos) << castview.Err();
  EXPECT_EQ(ArchivedScans().size(), 100u);
}

TEST_F(UnattendedCast, TheScanLengthBoxHoldsNothingWhenNobodyIsThere) {
  // The box is asked for; nobody is at the screen: its text goes to standard
  // error once, the scans of the wrong length are left out, and the run
  // ends when CastviewAcq does.
  const fs::path setup = Setup();
  ASSERT_NE(ReadFile(setup).find("<CheckScanLength value=\"1\" />"), std::string::npos);
  StandIn("Rate=max\nWrongLengthEvery=50\nLongTextAfterScans=200\nExitAfterScans=400\n");
  CChild castview(BinPath("Castview"), AutomaticCast(setup));
  EXPECT_EQ(castview.Wait(std::chrono::seconds(30)), 1) << castview.Err();
  const std::string err = castview.Err();
  const std::size_t warning = err.find("Castview: Scan length warning: expected =  ");
  EXPECT_NE(warning, std::string::npos) << err;
  EXPECT_EQ(err.find("Scan length warning", warning + 30), std::string::npos) << err;
  EXPECT_NE(err.find("Castview: CastviewAcq.exe has shut down."), std::string::npos) << err;
}

TEST_F(UnattendedCast, AStopSignalLeavesNoTemporaryFileOfTheRun) {
  const fs::path setup = Setup();
  StandIn("Rate=realtime\n");
  CChild castview(BinPath("Castview"), AutomaticCast(setup));
  const fs::path folder = fs::path(std::getenv("TMP")) / "Tarnwell" / "Castview";
  const auto count = [&folder](const std::string& prefix) {
    int n = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
      n += entry.path().filename().string().rfind(prefix, 0) == 0;
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return count("PSA") > 0 && ArchivedScans().size() > 5; })) << castview.Err();
  EXPECT_EQ(count("Castview-" + std::to_string(castview.Pid()) + ".lock"), 1);
  ASSERT_EQ(kill(castview.Pid(), SIGTERM), 0);
  EXPECT_EQ(castview.Wait(std::chrono::seconds(30)), 128 + SIGTERM) << castview.Err();
  for (const char* prefix : {"PSA", "HDR", "CON", "SFO", "SPO", "WSK", "Castview-"}) EXPECT_EQ(count(prefix), 0) << prefix;
}

}  // namespace
}  // namespace CV2004
