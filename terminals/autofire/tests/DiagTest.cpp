// The diagnostic tests against a CTD the test plays on a pseudo-terminal:
// the .dia holds exactly what came, written 512 bytes at a time and the rest
// at the end; a time-out ends the run with its message.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/serial/PseudoTerminal.h"
#include "terminals/autofire/Diag.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace autofire_test {
namespace {

// The test's own thread runs the controller while a second thread plays the CTD on the master end
// of the pseudo-terminal. The two share `sent`, guarded by `sentLock`, and the atomic `stopCtd`.
class Diagnostics : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    ASSERT_TRUE(pty.Valid());
    // Leads the controller's port name to the slave end, so this has to come before
    // StartController.
    tw::serial::SetPortDevice(kControllerPort, pty.SlaveName());
  }
  void TearDown() override {
    // The thread uses members of this fixture, so it is joined before they go; destroying a
    // std::thread that is still joinable calls std::terminate.
    stopCtd = true;
    if (ctd.joinable()) ctd.join();
    ControllerTest::TearDown();
  }
  void Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size() && !stopCtd) {
      const ssize_t n = write(pty.Master(), bytes.data() + done, bytes.size() - done);
      // A full terminal buffer is no failure: wait up to 100 ms for room, then look at `stopCtd`
      // again so that TearDown is not held up.
      if (n < 0 && errno == EAGAIN) {
        pollfd fd{pty.Master(), POLLOUT, 0};
        poll(&fd, 1, 100);
        continue;
      }
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
    std::lock_guard<std::mutex> hold(sentLock);
    sent += bytes;
  }
  // The CTD: each line it hears is answered from `replies` (the prompt
  // alone for a line it has no reply for); a line named in `silent` gets nothing.
  void PlayCtd(std::map<std::string, std::string> replies, std::string silent = "") {
    // `replies` and `silent` are captured by value because the parameters are gone once PlayCtd
    // returns, while the thread runs on.
    ctd = std::thread([this, replies, silent] {
      std::string line;
      while (!stopCtd) {
        pollfd fd{pty.Master(), POLLIN, 0};
        if (poll(&fd, 1, 5) <= 0) continue;
        char c;
        if (read(pty.Master(), &c, 1) != 1) continue;
        if (c != '\n') {
          // CR is dropped and LF ends the line, so "ds\r\n" is heard as "ds" and a bare CR LF as
          // an empty line, which draws the prompt alone.
          if (c != '\r') line.push_back(c);
          continue;
        }
        const std::string heard = line;
        line.clear();
        // Without the empty() test the default `silent` would match a bare CR LF, and the wake-up
        // would get no prompt.
        if (!silent.empty() && heard == silent) continue;
        const auto reply = replies.find(heard);
        Write((reply == replies.end() ? std::string() : reply->second) + "\r\nS>");
      }
    });
  }
  CDiag* Run(const std::string& path) {
    auto diag = std::make_unique<CDiag>();
    diag->SetController(controller.get());
    diag->SetPromptWatcher(&controller->PromptWatcher());
    // Ownership moves to the controller on the next line, so the raw pointer is taken first. The
    // tests read results through it after the run, which relies on the controller still holding
    // the worker.
    CDiag* running = diag.get();
    controller->SetCurrentWorker(std::move(diag));
    EXPECT_TRUE(running->StartWithFile(path, false));
    RunUntil([&] { return !running->IsThreadRunning(); });
    RunUntil([&] { return !controller->IsBusy(); });
    return running;
  }
  std::string Sent() {
    std::lock_guard<std::mutex> hold(sentLock);
    return sent;
  }

  tw::serial::CPseudoTerminal pty;
  std::thread ctd;
  std::atomic<bool> stopCtd{false};
  std::mutex sentLock;
  std::string sent;
};

std::string Text(std::size_t n, char first) {
  std::string text;
  // Cycles through 26 consecutive codes. From 'k' (107) they run up to 132, so that text also
  // carries bytes beyond ASCII.
  for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>(first + static_cast<char>(i % 26)));
  return text;
}

TEST_F(Diagnostics, TheFileHoldsExactlyWhatTheCtdSentInPiecesOf512) {
  // 1500 bytes in all: the wake-up's prompt (4), the three replies and their prompts (4 each).
  PlayCtd({{"ds", Text(700, 'a')}, {"DCal", Text(500, 'A')}, {"TS", Text(1500 - 4 - 4 - 4 - 4 - 700 - 500, 'k')}});
  StartController(kAFM69plusV2);
  ASSERT_TRUE(controller->IsConnected());
  const std::string path = (tw::testing::SandboxDir() / "twl69plus.dia").string();
  CDiag* diag = Run(path);
  EXPECT_FALSE(diag->Failed());
  const std::string file = tw::testing::ReadFile(path);
  EXPECT_EQ(file.size(), 1500u);
  // Sent() counts from the moment the CTD starts, so equality also means that connecting drew no
  // answer from it.
  EXPECT_EQ(file, Sent());
  EXPECT_EQ(diag->Writes(), (std::vector<std::size_t>{512, 512, 476}));
}

TEST_F(Diagnostics, ATimeOutEndsTheRunWithItsMessage) {
  PlayCtd({{"ds", "status"}}, "DCal");
  StartController(kAFM69plusV2);
  // Registered before Run, because the box comes up while Run is still waiting for the worker.
  driver.AnswerBox("PortalkAF2", "Disgnostic tests failed or timed out - see error log.", IDOK);
  const std::string path = (tw::testing::SandboxDir() / "timeout.dia").string();
  CDiag* diag = Run(path);
  EXPECT_TRUE(diag->Failed());
  EXPECT_NE(Log().find("Command 'DCal' timed out during diagnostic tests."), std::string::npos) << Log();
  EXPECT_EQ(tw::testing::ReadFile(path), Sent()) << "no TS";
}

TEST_F(Diagnostics, AFileThatTakesNoMoreEndsTheTestsWithABoxNamingIt) {
  // /dev/full opens normally but fails a write with "no space left". The 2000 characters for ds
  // exceed 512, so a piece is due before the later commands are reached.
  PlayCtd({{"ds", Text(2000, 'a')}, {"DCal", "x"}, {"TS", "y"}});
  StartController(kAFM69plusV2);
  driver.AnswerBox("PortalkAF2", "Failed to write the diagnostics file '/dev/full'. The diagnostic tests have ended.",
                   IDOK);
  CDiag* diag = Run("/dev/full");
  (void)diag;
  EXPECT_NE(Log().find("Failed to write the diagnostics file '/dev/full'."), std::string::npos);
}

}  // namespace
}  // namespace autofire_test
