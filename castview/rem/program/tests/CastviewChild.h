#pragma once
// Castview as a child process of a test, its standard output and error in
// castview.out of the sandbox; ended by SIGTERM (and waited for, with the
// CastviewAcq it started) when the test ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/Sandbox.h"

extern char** environ;

namespace CVRem {

class CCastviewChild {
 public:
  explicit CCastviewChild(const std::vector<std::string>& args) {
    std::vector<std::string> words{tw::testing::BinPath("Castview").string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = (tw::testing::SandboxDir() / "castview.out").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CCastviewChild() {
    if (m_pid <= 0) return;
    const std::vector<pid_t> children = Children();
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    // CastviewAcq ends once its standard input has: the test waits for it,
    // so that nothing of the run is left behind.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (pid_t child : children)
      while (kill(child, 0) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  CCastviewChild(const CCastviewChild&) = delete;
  CCastviewChild& operator=(const CCastviewChild&) = delete;
  bool Running() const { return m_pid > 0 && kill(m_pid, 0) == 0; }

 private:
  std::vector<pid_t> Children() const {
    std::vector<pid_t> children;
    std::istringstream list(tw::testing::ReadFile(std::string("/proc/") + std::to_string(m_pid) + "/task/" +
                                                  std::to_string(m_pid) + "/children"));
    for (pid_t child = 0; list >> child;) children.push_back(child);
    return children;
  }

  pid_t m_pid = -1;
};

}  // namespace CVRem
