#pragma once
// What the terminals' upload benchmarks share: the program's settings and
// files in a folder of the run's own, the window thread pumped until a
// condition holds, and the line's use measured from the first block request
// to the end of the last block's reply.
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "bench/ScratchFolder.h"
#include "platform/mfc/TestDriver.h"

namespace tw::bench {

// The known folders of the program pointed into a scratch folder that goes
// when the process ends; made on the first call.
inline const std::filesystem::path& TerminalRunFolder(const char* prefix) {
  static const CScratchFolder scratch(prefix);
  static const std::filesystem::path folder = [] {
    if (scratch.Path().empty()) std::abort();
    const std::filesystem::path& root = scratch.Path();
    for (const char* name : {"tmp", "localappdata", "appdata", "profile", "config"})
      std::filesystem::create_directories(root / name);
    setenv("TMP", (root / "tmp").c_str(), 1);
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    setenv("LOCALAPPDATA", (root / "localappdata").c_str(), 1);
    setenv("APPDATA", (root / "appdata").c_str(), 1);
    setenv("USERPROFILE", (root / "profile").c_str(), 1);
    setenv("HOME", (root / "profile").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "localappdata").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return root;
  }();
  return folder;
}

// Handles the window thread's messages until `done` holds; false after `seconds`.
inline bool PumpWindowsUntil(const std::function<bool()>& done, int seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    tw::mfc::TestDriver::PumpPending();
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  tw::mfc::TestDriver::PumpPending();
  return true;
}

// The last `characters` of a file (a failed run's log, for its report).
inline std::string TailOfFile(const std::filesystem::path& path, std::size_t characters) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > characters ? text.substr(text.size() - characters) : text;
}

// Watches a line from a thread of its own, a millisecond at a time: the
// characters the instrument's side sent from the moment the blocks began
// (`blocksBegan`) to the last character it sent, and that span.
class CBlockLineUse {
 public:
  CBlockLineUse(std::function<uint64_t()> sent, std::function<bool()> blocksBegan)
      : m_sent(std::move(sent)), m_blocksBegan(std::move(blocksBegan)), m_thread([this] { Run(); }) {}
  ~CBlockLineUse() { Stop(); }
  CBlockLineUse(const CBlockLineUse&) = delete;
  CBlockLineUse& operator=(const CBlockLineUse&) = delete;

  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  uint64_t Characters() const { return m_last - m_first; }
  double Seconds() const { return std::chrono::duration<double>(m_lastAt - m_firstAt).count(); }
  double CharactersPerSecond() const { return Seconds() > 0 ? static_cast<double>(Characters()) / Seconds() : 0; }

 private:
  void Run() {
    bool began = false;
    while (!m_stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const uint64_t sent = m_sent();
      const auto now = std::chrono::steady_clock::now();
      if (!began) {
        if (m_blocksBegan()) {
          began = true;
          m_first = m_last = sent;
          m_firstAt = m_lastAt = now;
        }
        continue;
      }
      if (sent != m_last) {
        m_last = sent;
        m_lastAt = now;
      }
    }
  }

  std::function<uint64_t()> m_sent;
  std::function<bool()> m_blocksBegan;
  std::atomic<bool> m_stop{false};
  uint64_t m_first = 0, m_last = 0;
  std::chrono::steady_clock::time_point m_firstAt{}, m_lastAt{};
  std::thread m_thread;
};

}  // namespace tw::bench
