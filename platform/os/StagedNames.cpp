#include "platform/os/StagedNames.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace tw::os {

namespace {

// Fixed places, so that the handler only reads memory that is never freed
// and calls nothing but unlink and write (both async-signal-safe).
constexpr int kPlaces = 256;
constexpr std::size_t kLongestName = 4096;  // PATH_MAX

enum : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct SPlace {
  std::atomic<int> state{kFree};
  char name[kLongestName];
};

SPlace g_places[kPlaces];
std::once_flag g_installed;

// The signal's line, put together without allocating.
void Append(char*& at, const char* end, const char* text) {
  while (*text != '\0' && at < end) *at++ = *text++;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

void OnStopSignal(int signal) {
  const int savedErrno = errno;
  for (SPlace& place : g_places)
    if (place.state.load(std::memory_order_acquire) == kHeld) ::unlink(place.name);
  char line[512];
  char* at = line;
  const char* end = line + sizeof line - 1;
  Append(at, end, program_invocation_short_name);
  Append(at, end, ": stopped by ");
  Append(at, end, SignalName(signal));
  Append(at, end, "; outputs not yet complete were removed\n");
  ssize_t written;
  do written = ::write(STDERR_FILENO, line, static_cast<std::size_t>(at - line));
  while (written < 0 && errno == EINTR);
  // Ended by the signal itself, so the parent sees what stopped the program.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::raise(signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  errno = savedErrno;
}

void InstallWhereDefault(int signal, void (*handler)(int)) {
  struct sigaction old {};
  if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO) != 0)
    return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // The other stop signals wait while one is handled.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallStopSignalHandlers() {
  std::call_once(g_installed, [] {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) InstallWhereDefault(signal, OnStopSignal);
    InstallWhereDefault(SIGXFSZ, SIG_IGN);
  });
}

int RememberStagedName(const std::string& path) {
  InstallStopSignalHandlers();
  if (path.empty() || path.size() >= kLongestName) return -1;
  for (int slot = 0; slot < kPlaces; ++slot) {
    int expected = kFree;
    SPlace& place = g_places[slot];
    if (!place.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) continue;
    std::memcpy(place.name, path.c_str(), path.size() + 1);
    place.state.store(kHeld, std::memory_order_release);
    return slot;
  }
  return -1;
}

void ForgetStagedName(int slot) {
  if (slot < 0 || slot >= kPlaces) return;
  g_places[slot].state.store(kFree, std::memory_order_release);
}

}  // namespace tw::os
