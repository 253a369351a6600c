/*
 * Keeps a fixed table of file names that a stop signal handler can walk, and clears out temporary
 * files left by programs that are gone. Remember claims a place and publishes the name,
 * ForgetStagedName gives the place back, and OnStopSignal unlinks or reports what is held in
 * between. The atomic state of a place is what threads and the handler coordinate by. Separately,
 * the shared lock from LockAsHeld keeps RemoveStaleTempFiles, perhaps in another process, from
 * deleting a file in use.
 */
#include "platform/os/StagedNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace tw::os {

namespace {

// Fixed places, so that the handler only reads memory that is never freed
// and calls nothing but unlink and write (both async-signal-safe).
constexpr int kPlaces = 256;
constexpr std::size_t kLongestName = 4096;  // PATH_MAX

// A place goes from free to filling to held and back to free. The handler acts on held places
// only, so it does not read a half-copied name.
enum : int { kFree = 0, kFilling = 1, kHeld = 2 };

struct SPlace {
  std::atomic<int> state{kFree};
  bool kept = false;  // left in place and named, not removed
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
    if (place.state.load(std::memory_order_acquire) == kHeld && !place.kept) ::unlink(place.name);
  char line[4096];
  char* at = line;
  const char* end = line + sizeof line - 1;
  Append(at, end, program_invocation_short_name);
  Append(at, end, ": stopped by ");
  Append(at, end, SignalName(signal));
  Append(at, end, "; outputs not yet complete were removed");
  // What grows in place stays, as far as it was written: the line says where.
  const char* separator = "; kept as far as written: ";
  for (SPlace& place : g_places) {
    if (place.state.load(std::memory_order_acquire) != kHeld || !place.kept) continue;
    Append(at, end, separator);
    Append(at, end, place.name);
    separator = ", ";
  }
  Append(at, end, "\n");
  ssize_t written;
  do written = ::write(STDERR_FILENO, line, static_cast<std::size_t>(at - line));
  while (written < 0 && errno == EINTR);
  // Ended by the signal itself, so the parent sees what stopped the program.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  // The signal is blocked while its handler runs, so raise only leaves it pending; unblocking then
  // delivers it with the default action set above, which ends the process.
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::raise(signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  errno = savedErrno;
}

void InstallWhereDefault(int signal, void (*handler)(int)) {
  struct sigaction old {};
  // SA_SIGINFO is checked too, because a handler installed that way is stored in sa_sigaction and
  // sa_handler need not show it.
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

namespace {

int Remember(const std::string& path, bool kept) {
  InstallStopSignalHandlers();
  // The ending NUL needs room as well, so 4095 characters is the longest name that fits.
  if (path.empty() || path.size() >= kLongestName) return -1;
  for (int slot = 0; slot < kPlaces; ++slot) {
    int expected = kFree;
    SPlace& place = g_places[slot];
    // The exchange lets one thread win a free place; a thread that loses goes on to the next.
    if (!place.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) continue;
    std::memcpy(place.name, path.c_str(), path.size() + 1);
    place.kept = kept;
    // Stored last, with release order: whoever loads kHeld with acquire also sees the finished
    // name and kept.
    place.state.store(kHeld, std::memory_order_release);
    return slot;
  }
  return -1;
}

}  // namespace

int RememberStagedName(const std::string& path) { return Remember(path, false); }

int RememberKeptName(const std::string& path) { return Remember(path, true); }

int LockAsHeld(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  // Several holders can share this lock, yet any one of them makes the exclusive try in
  // RemoveStaleTempFiles fail.
  if (::flock(fd, LOCK_SH) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void UnlockHeld(int fd) {
  if (fd >= 0) ::close(fd);
}

int RemoveStaleTempFiles(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // At least one character must stand between prefix and suffix: with the prefix "out-",
    // "out-.tmp" (8 characters) is skipped and "out-1.tmp" (9) goes on.
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    const std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
    // O_NONBLOCK keeps the open from hanging on a FIFO with such a name; O_NOFOLLOW makes a
    // symbolic link fail to open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    // Only a plain file of this user, quiet for a minute and locked by nobody.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() && now - info.st_mtime >= 60 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

void ForgetStagedName(int slot) {
  // Only the state changes; the old name stays until the place is claimed again. A number must be
  // forgotten just once, since by a second call the place may hold another file's name.
  if (slot < 0 || slot >= kPlaces) return;
  g_places[slot].state.store(kFree, std::memory_order_release);
}

}  // namespace tw::os
