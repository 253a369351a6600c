#include "platform/os/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio_ext.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/os/StagedNames.h"

namespace tw::os {
namespace {

using Kind = FileDescriptorObject::Kind;

bool Exists(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0;
}

// The folder of an on-disk path ("." for a bare name).
std::string DiskFolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// ENOENT means the file is missing, or one of its folders: Windows tells the two apart.
DWORD SetMissingError(const std::string& path) {
  struct stat info{};
  std::string folder = DiskFolderOf(path);
  bool folderThere = ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  DWORD code = folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  SetLastError(code);
  return code;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Seeded per thread; a forked child that repeats a name is caught by O_EXCL.
  thread_local std::mt19937_64 generator{
      std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32) ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  std::string suffix(6, 'A');
  for (char& c : suffix) c = kLetters[generator() % (sizeof kLetters - 1)];
  return suffix;
}

// Creates a new file "<before><six random characters><after>" that did not
// exist; its open descriptor, or -1 with a last error.
int CreateUniqueFile(const std::string& before, const std::string& after, mode_t mode,
                     std::string* path) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string candidate = before + RandomSuffix() + after;
    int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      *path = candidate;
      return fd;
    }
    if (errno != EEXIST) {
      SetPathError(candidate);
      return -1;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return -1;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) SetLastError(ERROR_DISK_FULL);
      else SetLastErrorFromErrno();
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// fcntl lengths count from `offset`; 0 there means "to the end and beyond".
bool SetLock(int fd, short type, uint64_t offset, uint64_t length, DWORD timeoutMs) {
  constexpr uint64_t kMax = static_cast<uint64_t>(INT64_MAX);
  if (offset > kMax) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = length > kMax - offset ? 0 : static_cast<off_t>(length);
  // Locks of the open file itself (not of the process), so that two handles
  // in one process exclude each other and closing one leaves the other's.
  if (type == F_UNLCK || timeoutMs == INFINITE) {
    while (::fcntl(fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &lock) != 0) {
      if (errno == EINTR) continue;
      SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
      return false;
    }
    return true;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EACCES) {
      SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno));
      return false;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      SetLastError(ERROR_LOCK_VIOLATION);
      return false;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

uint64_t Join64(DWORD low, DWORD high) { return (static_cast<uint64_t>(high) << 32) | low; }

// Without regard to the case of ASCII letters.
bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A file pattern as Windows reads it: '*' and '?' are the only wild cards
// ('[' is a letter of a name), letters match in either case.
bool WildcardMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// A pattern ending in ".*" also takes a name without a dot, as on Windows:
// "*.*" is every file and "cast.*" takes "cast".
bool FilePatternMatches(std::string_view pattern, std::string_view name) {
  if (WildcardMatches(pattern, name)) return true;
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos &&
         WildcardMatches(pattern.substr(0, pattern.size() - 2), name);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

DWORD SetPathError(const std::string& path, int error) {
  if (error == ENOENT) return SetMissingError(path);
  return SetLastErrorFromErrno(error);
}

std::optional<std::string> CreateTempFile(const std::string& folder, const std::string& prefix) {
  std::string path;
  int fd = CreateUniqueFile(JoinPath(folder, prefix), ".tmp", 0600, &path);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return path;
}

std::optional<std::string> CreateReplacementFile(const std::string& target, const std::string& prefix) {
  const std::string folder = FolderOfPath(target);
  std::string path;
  int fd = CreateUniqueFile(JoinPath(folder.empty() ? "." : folder, prefix), ".tmp", 0666, &path);
  if (fd < 0) return std::nullopt;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  ::close(fd);
  return path;
}

std::optional<std::string> OwnTempFolder(const std::string& tempFolder, const std::string& program) {
  const std::string folder = JoinPath(tempFolder, program + "-" + std::to_string(::getuid()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    SetPathError(folder);
    return std::nullopt;
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) {
    SetPathError(folder);
    return std::nullopt;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  return folder;
}

bool LockRange(HANDLE file, uint64_t offset, uint64_t length, bool exclusive, DWORD timeoutMs) {
  HeldObject<FileDescriptorObject> object(file);
  if (!object) return false;
  if (length == 0) return true;  // an empty range locks nothing
  return SetLock(object->Descriptor(), exclusive ? F_WRLCK : F_RDLCK, offset, length, timeoutMs);
}

bool UnlockRange(HANDLE file, uint64_t offset, uint64_t length) {
  HeldObject<FileDescriptorObject> object(file);
  if (!object) return false;
  if (length == 0) return true;
  return SetLock(object->Descriptor(), F_UNLCK, offset, length, INFINITE);
}

namespace {

bool WriteAtEndLocked(HANDLE file, std::string_view bytes, DWORD timeoutMs, bool emptyFirst) {
  HeldObject<FileDescriptorObject> object(file);
  if (!object) return false;
  int fd = object->Descriptor();
  // The whole file, not the range behind the end: two appenders that each
  // locked "their" range past the same old end would write over each other.
  if (!SetLock(fd, F_WRLCK, 0, 0, timeoutMs)) return false;
  bool ok = !emptyFirst || ::ftruncate(fd, 0) == 0 || (SetLastErrorFromErrno(), false);
  ok = ok && (::lseek(fd, 0, SEEK_END) >= 0 || (SetLastErrorFromErrno(), false));
  ok = ok && WriteAll(fd, bytes.data(), bytes.size());
  DWORD error = GetLastError();
  SetLock(fd, F_UNLCK, 0, 0, INFINITE);
  SetLastError(ok ? ERROR_SUCCESS : error);
  return ok;
}

}  // namespace

bool AppendLocked(HANDLE file, std::string_view bytes, DWORD timeoutMs) {
  return WriteAtEndLocked(file, bytes, timeoutMs, false);
}

bool RewriteLocked(HANDLE file, std::string_view bytes, DWORD timeoutMs) {
  return WriteAtEndLocked(file, bytes, timeoutMs, true);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first{}, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool FileExists(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> FindFileNoCase(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (Exists(path)) return path;
  // Walk the parts, accepting either separator, and look each missing one up
  // in the folder found so far.
  std::string found = IsPathSeparator(path[0]) ? "/" : "";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string candidate = JoinPath(found, part);
    if (part != "." && part != ".." && !Exists(candidate)) {
      std::optional<std::string> match;
      for (const auto& name : FolderEntries(found)) {
        if (EqualNoCase(name, part)) {
          match = name;
          break;
        }
      }
      if (!match) return std::nullopt;
      candidate = JoinPath(found, *match);
    }
    found = std::move(candidate);
  }
  return found;
}

std::vector<std::string> FindFilesMatching(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> paths;
  for (const auto& name : FolderEntries(folder)) {
    if (!FilePatternMatches(pattern, name)) continue;
    std::string path = JoinPath(folder, name);
    if (!FolderExists(path)) paths.push_back(std::move(path));
  }
  return paths;
}

std::size_t LastPathSeparator(std::string_view path) { return path.find_last_of("/\\"); }

std::string FolderOfPath(std::string_view path) {
  std::size_t at = LastPathSeparator(path);
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string DirectoryOfPath(std::string_view path) {
  const std::size_t at = LastPathSeparator(path);
  if (at == std::string_view::npos) return {};
  return std::string(path.substr(0, at == 0 ? 1 : at));
}

std::string FileNameOfPath(std::string_view path) {
  std::size_t at = LastPathSeparator(path);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && !IsPathSeparator(joined.back())) joined += '/';
  joined += name;
  return joined;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetPathError(path);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastErrorFromErrno();
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

namespace {

// The file a path names once links are followed (the path itself when it is no link).
std::string LinkTarget(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_symlink(path, error)) {
    auto resolved = std::filesystem::weakly_canonical(path, error);
    if (!error) return resolved.string();
  }
  return path;
}

// How much of an output is written before its write-back is started: a few
// megabytes keep the disk busy beside the writer in few calls.
constexpr off_t kWriteBackChunk = off_t{8} << 20;
// How much is written back between the syncs that run beside the writer:
// each leaves the device's cache the less to empty at the end, in few
// syncs.
constexpr off_t kBackgroundSyncChunk = off_t{64} << 20;
// How the blocks of an output written back are reserved ahead of its
// writes, one to two of these beyond them: the file system then allocates a
// run of blocks at once rather than one at every page the writer fills,
// which costs the writer a quarter of its time in the system.
constexpr off_t kReserveChunk = off_t{64} << 20;

std::atomic<bool> g_outputSyncsDeferred{false};
std::atomic<bool> g_deferredWriteBack{true};
// Set when the releaser below is gone with the other statics at the
// process's end: an output committed after that (from another static's
// destructor) lets go of its replaced file at once.
std::atomic<bool> g_releaserGone{false};

// The files that outputs replaced, let go of on a thread of this process's
// own: the last reference to a large file frees its blocks, which on a disk
// mounted with discard waits for the device (about 0.6 s for a 1.5 GB .cnv
// here), and the step that replaced it need not wait for that. Its name is
// gone before, so nothing of it is left to see; a file still queued at the
// process's end is let go of then, as the system would.
class ReplacedFileReleaser {
 public:
  ReplacedFileReleaser() = default;
  ReplacedFileReleaser(const ReplacedFileReleaser&) = delete;
  ReplacedFileReleaser& operator=(const ReplacedFileReleaser&) = delete;
  ~ReplacedFileReleaser() {
    g_releaserGone = true;
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    // A forked child has no such thread of its own to wait for.
    if (m_thread.joinable() && m_owner == ::getpid()) m_thread.join();
    else if (m_thread.joinable()) m_thread.detach();
    for (const int fd : m_queued) ::close(fd);
  }

  void Release(int fd) {
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      if (!m_stopping && m_owner == ::getpid() && StartThread()) {
        m_queued.push_back(fd);
        fd = -1;
      }
    }
    if (fd >= 0) ::close(fd);
    else m_wake.notify_one();
  }

 private:
  // m_mutex held.
  bool StartThread() {
    if (m_thread.joinable()) return true;
    try {
      m_thread = std::thread([this] { Run(); });
      return true;
    } catch (const std::system_error&) {
      return false;  // closed at once instead
    }
  }

  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stopping || !m_queued.empty(); });
      if (m_queued.empty()) return;
      std::vector<int> closing;
      closing.swap(m_queued);
      lock.unlock();
      for (const int fd : closing) ::close(fd);
      lock.lock();
    }
  }

  const pid_t m_owner = ::getpid();
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<int> m_queued;
  bool m_stopping = false;
  std::thread m_thread;
};

// A replaced file of this many bytes on the disk or more is let go of in a
// process of its own (ReleaseInOwnProcess): its blocks' discard takes a good
// part of a second, longer than a step of one process a line may wait at
// its end. A smaller one costs less than that process would.
constexpr off_t kOwnProcessBytes = off_t{32} << 20;

// The pipe ends by which this process holds back the processes that are to
// let go of replaced files (ReleaseInOwnProcess), while its outputs' syncs
// are deferred: their discard would hold up the syncs and the resume record
// at a line's end, which use the same device. A few at most are held back.
constexpr std::size_t kMostHeldBack = 4;

std::mutex& HeldBackMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::vector<int>& HeldBack() {
  static auto* ends = new std::vector<int>;
  return *ends;
}

// Lets go of `held` in a short-lived process that is no child of this one,
// so that neither this process nor its end waits for the file's blocks to
// be freed: a child starts a grandchild and ends at once (this process
// reaps it), and the grandchild closes its copy of `held` only once every
// other copy is closed (this process's, the child's) and this process let
// go of the pipe it holds back with (at once, or with `holdBack` at
// LetGoOfReplacedFiles or its end), so that its close is the last. The
// grandchild keeps no other file of this process open (a pipe a caller
// reads to its end, a lock) and takes signals as a new process does. False,
// with `held` still open, when no process could be started.
bool ReleaseInOwnProcess(int held, bool holdBack) {
  int others[2];
  if (::pipe2(others, O_CLOEXEC) != 0) return false;
  // No signal reaches the child before its handlers are a new process's
  // (this process's stop handler removes this process's temporary files).
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t child = ::fork();
  if (child != 0) ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (child < 0) {
    ::close(others[0]);
    ::close(others[1]);
    return false;
  }
  if (child == 0) {
    // Only calls that are safe after a fork of a process with threads.
    struct sigaction standard{};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    rlimit files{};
    const int limit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536 ? static_cast<int>(files.rlim_cur)
                                                                                         : 65536;
    const auto closeFrom = [limit](int first, int last) {
      if (first > last || ::syscall(SYS_close_range, first, last, 0) == 0) return;
      for (int fd = first; fd <= last && fd < limit; ++fd) ::close(fd);  // a system without the call
    };
    int keep[3] = {held, others[0], others[1]};
    std::sort(keep, keep + 3);
    int from = 0;
    for (const int fd : keep) {
      closeFrom(from, fd - 1);
      from = fd + 1;
    }
    closeFrom(from, INT_MAX);
    if (::fork() == 0) {
      ::close(others[1]);
      char byte;
      while (::read(others[0], &byte, 1) < 0 && errno == EINTR) {
      }
      ShrinkUnlinkedFile(held);
      ::close(held);  // the last copy: what is left of the blocks is freed here
      ::_exit(0);
    }
    ::close(held);
    ::_exit(0);  // the pipe's end goes with the child
  }
  ::close(held);
  ::close(others[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int oldest = -1;
  if (holdBack) {
    std::lock_guard<std::mutex> guard(HeldBackMutex());
    auto& ends = HeldBack();
    if (ends.size() >= kMostHeldBack) {
      oldest = ends.front();
      ends.erase(ends.begin());
    }
    ends.push_back(others[1]);
  } else {
    oldest = others[1];
  }
  if (oldest >= 0) ::close(oldest);
  return true;
}

// The slices in which ShrinkUnlinkedFile gives up a file's blocks: the
// discard of one takes the device a few milliseconds here.
constexpr off_t kShrinkSlice = off_t{16} << 20;

// A reference to the file an output is about to replace (-1 when there is
// none), which keeps its blocks until ReleaseReplacedFile lets go of it.
int HoldReplacedFile(const std::string& target) { return ::open(target.c_str(), O_PATH | O_CLOEXEC); }

void ReleaseReplacedFile(int held) {
  if (held < 0) return;
  struct stat replaced{};
  const bool large = ::fstat(held, &replaced) == 0 && replaced.st_nlink == 0 &&
                     static_cast<off_t>(replaced.st_blocks) * 512 >= kOwnProcessBytes;
  if (large && ReleaseInOwnProcess(held, g_outputSyncsDeferred)) return;
  if (g_releaserGone) {
    ::close(held);
    return;
  }
  static ReplacedFileReleaser releaser;
  releaser.Release(held);
}

}  // namespace

bool ShrinkUnlinkedFile(int held) {
  if (held < 0) return false;
  // The file is opened anew for writing through the process's own link to
  // the reference, which needs no name (and no formatting call: this runs
  // after a fork).
  char path[32] = "/proc/self/fd/";
  std::size_t end = std::strlen(path);
  char digits[12];
  std::size_t count = 0;
  for (auto n = static_cast<unsigned>(held); count == 0 || n != 0; n /= 10)
    digits[count++] = static_cast<char>('0' + n % 10);
  while (count > 0) path[end++] = digits[--count];
  path[end] = '\0';
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A write lease is granted only while no other open file has it (a
  // reference by path, as `held`, is none): whoever still reads it keeps
  // reading all of it.
  bool shrunk = false;
  struct stat file{};
  if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0 && ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) &&
      file.st_nlink == 0) {
    shrunk = true;
    for (off_t size = file.st_size; size > 0 && shrunk;) {
      size = size > kShrinkSlice ? size - kShrinkSlice : 0;
      shrunk = ::ftruncate(fd, size) == 0;
    }
  }
  ::close(fd);  // the lease goes with it
  return shrunk;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  StagedFile out;
  if (!out.Open(path)) return false;
  out.SyncAtCommit();  // settings, configurations and reports: files that outlive any batch
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out.Get());  // Commit tells a failed write
  return out.Commit();
}

void UseLargeBuffer(std::FILE* file, std::unique_ptr<char[]>& buffer) {
  constexpr std::size_t kBufferSize = 256 * 1024;
  if (!buffer) buffer = std::make_unique<char[]>(kBufferSize);
  std::setvbuf(file, buffer.get(), _IOFBF, kBufferSize);
}

// One sync at a time of an output's bytes, beside the thread that writes it.
struct StagedFile::BackgroundSync {
  std::thread thread;
  std::atomic<bool> running{false};
  int error = 0;  // the first failure's errno: written by a sync, read once it is joined

  // Waits for the last sync started, if it has not been waited for.
  void Join() {
    if (thread.joinable()) thread.join();
  }
};

StagedFile::StagedFile() = default;

StagedFile::~StagedFile() { Abandon(); }

bool StagedFile::Open(const std::string& path, const char* prefix) {
  Abandon();
  m_path = path;
  m_target = LinkTarget(path);
  struct stat old{};
  const bool existed = ::stat(m_target.c_str(), &old) == 0;
  m_direct = existed && !S_ISREG(old.st_mode);
  if (m_direct) {
    m_file = std::fopen(m_target.c_str(), "wb");
    if (m_file == nullptr) SetPathError(m_target);
    return m_file != nullptr;
  }
  const std::string folder = DiskFolderOf(m_target);
  const std::string name = m_target.substr(m_target.find_last_of('/') + 1);
  const std::string before = prefix != nullptr ? JoinPath(folder, prefix) : JoinPath(folder, "." + name + ".");
  int fd = CreateUniqueFile(before, ".tmp", 0666, &m_tempPath);
  if (fd < 0) {
    // The folder's own error tells why (missing, read-only), as opening the output would.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) SetPathError(m_path);
    m_tempPath.clear();
    return false;
  }
  m_nameSlot = RememberStagedName(m_tempPath);
  if (existed) ::fchmod(fd, old.st_mode & 07777);
  m_fd = fd;
  m_position = m_unsentBegin = m_unsentEnd = m_sentSinceSync = m_writtenEnd = m_reservedEnd = 0;
  m_reserveRefused = false;
  m_file = ::fopencookie(this, "w+b", cookie_io_functions_t{&CookieRead, &CookieWrite, &CookieSeek, &CookieClose});
  if (m_file == nullptr) {
    SetLastErrorFromErrno();
    ::close(fd);
    m_fd = -1;
    ::unlink(m_tempPath.c_str());
    ForgetTemporaryName();
    return false;
  }
  UseLargeBuffer(m_file, m_buffer);
  return true;
}

ssize_t StagedFile::CookieRead(void* self, char* bytes, size_t size) {
  auto& file = *static_cast<StagedFile*>(self);
  ssize_t n;
  do n = ::read(file.m_fd, bytes, size);
  while (n < 0 && errno == EINTR);
  if (n > 0) file.m_position += n;
  return n;
}

ssize_t StagedFile::CookieWrite(void* self, const char* bytes, size_t size) {
  auto& file = *static_cast<StagedFile*>(self);
  const off_t begin = file.m_position;
  if (begin + static_cast<off_t>(size) > file.m_reservedEnd) file.ReserveAhead(begin + static_cast<off_t>(size));
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(file.m_fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      if (done == 0) return -1;  // the stream keeps errno for Commit to tell
      break;
    }
    done += static_cast<size_t>(n);
  }
  file.m_position += static_cast<off_t>(done);
  file.m_writtenEnd = std::max(file.m_writtenEnd, file.m_position);
  if (file.m_unsentBegin == file.m_unsentEnd) {
    file.m_unsentBegin = begin;
    file.m_unsentEnd = file.m_position;
  } else {
    file.m_unsentBegin = std::min(file.m_unsentBegin, begin);
    file.m_unsentEnd = std::max(file.m_unsentEnd, file.m_position);
  }
  if (file.m_unsentEnd - file.m_unsentBegin >= kWriteBackChunk) {
    file.StartWriteBack();
    file.SyncWrittenBackNowAndThen();
  }
  return static_cast<ssize_t>(done);
}

int StagedFile::CookieSeek(void* self, off64_t* offset, int whence) {
  auto& file = *static_cast<StagedFile*>(self);
  const off_t to = ::lseek(file.m_fd, *offset, whence);
  if (to < 0) return -1;
  *offset = file.m_position = to;
  return 0;
}

int StagedFile::CookieClose(void* self) {
  auto& file = *static_cast<StagedFile*>(self);
  // The stream's last bytes, written as it closes, may have started a sync.
  if (file.m_backgroundSync) file.m_backgroundSync->Join();
  const int closed = ::close(file.m_fd);
  file.m_fd = -1;
  return closed;
}

bool StagedFile::Truncate(uint64_t length) {
  if (m_file == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  const int fd = m_direct ? ::fileno(m_file) : m_fd;
  if (std::fflush(m_file) != 0 || ::ftruncate(fd, static_cast<off_t>(length)) != 0) {
    SetLastErrorFromErrno();
    return false;
  }
  // The blocks beyond the new end, reserved or written, are given up.
  m_writtenEnd = static_cast<off_t>(length);
  m_reservedEnd = std::min(m_reservedEnd, m_writtenEnd);
  return true;
}

bool StagedFile::WritesBack() const {
  return !m_skipSync && (m_syncAtCommit || !g_outputSyncsDeferred || g_deferredWriteBack);
}

void StagedFile::ReserveAhead(off_t end) {
  // Not for the first chunk, so that the many small outputs are spared the
  // calls; not for an output that may never reach the disk, whose blocks
  // the file system then never has to allocate at all.
  if (m_reserveRefused || end < kWriteBackChunk || !WritesBack()) return;
  // Nor while a sync runs beside the writer: the file system holds a
  // reservation until its journal is committed, tens of milliseconds in
  // which the writer would wait. The next write past the reserved blocks
  // tries again; those before go as they would without.
  if (m_backgroundSync && m_backgroundSync->running.load(std::memory_order_acquire)) return;
  const off_t from = std::max(m_reservedEnd, m_writtenEnd);
  const off_t to = (end / kReserveChunk + 2) * kReserveChunk;
  // Advice, as the write-back is: a file system that cannot reserve (or a
  // disk without the room) leaves the blocks to the writes, which tell.
  if (::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, from, to - from) != 0) {
    m_reserveRefused = true;
    return;
  }
  m_reservedEnd = to;
}

bool StagedFile::GiveUpReservation() {
  if (m_reservedEnd <= m_writtenEnd) return true;
  // Cutting the file at its own size frees the blocks reserved beyond it.
  struct stat written{};
  if (::fstat(m_fd, &written) != 0 || ::ftruncate(m_fd, written.st_size) != 0) return false;
  m_reservedEnd = written.st_size;
  return true;
}

void StagedFile::StartWriteBack() {
  // Only for an output that is to reach the disk: one a later step of a run
  // beside others replaces unsynced never needs to be written at all.
  // Advice: a failure here is told by the sync that follows, not by this.
  if (WritesBack() && m_unsentEnd > m_unsentBegin) {
    ::sync_file_range(m_fd, m_unsentBegin, m_unsentEnd - m_unsentBegin, SYNC_FILE_RANGE_WRITE);
    m_sentSinceSync += m_unsentEnd - m_unsentBegin;
  }
  m_unsentBegin = m_unsentEnd = 0;
}

void StagedFile::SyncWrittenBackNowAndThen() {
  if (m_sentSinceSync < kBackgroundSyncChunk) return;
  // Called from the stream's write: nothing may be thrown through it. A
  // sync that cannot be started is left to the one at the end.
  try {
    if (!m_backgroundSync) m_backgroundSync = std::make_unique<BackgroundSync>();
  } catch (...) {
    return;
  }
  BackgroundSync& sync = *m_backgroundSync;
  // The writer never waits for a sync: one still running covers what was
  // sent before it began, and the next covers the rest.
  if (sync.running.load(std::memory_order_acquire)) return;
  sync.Join();
  m_sentSinceSync = 0;
  sync.running.store(true, std::memory_order_relaxed);
  const int fd = m_fd;  // closed only once the sync is joined (CookieClose)
  try {
    sync.thread = std::thread([&sync, fd] {
      // The sync at the commit (or the batch's) would not hear of a
      // failure this one took first: it is kept for the commit to tell.
      if (::fdatasync(fd) != 0 && errno != EINVAL && sync.error == 0) sync.error = errno;
      sync.running.store(false, std::memory_order_release);
    });
  } catch (...) {
    sync.running.store(false, std::memory_order_relaxed);
  }
}

int StagedFile::FinishBackgroundSyncs() {
  if (!m_backgroundSync) return 0;
  m_backgroundSync->Join();
  m_sentSinceSync = 0;
  return std::exchange(m_backgroundSync->error, 0);
}

void StagedFile::ForgetTemporaryName() {
  ForgetStagedName(m_nameSlot);
  m_nameSlot = -1;
  m_tempPath.clear();
}

namespace {

struct DeferredOutput {
  std::string path;
  dev_t device;
  ino_t inode;
};


std::mutex& DeferredOutputsMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::vector<DeferredOutput>& DeferredOutputs() {
  static auto* outputs = new std::vector<DeferredOutput>;
  return *outputs;
}

void RememberDeferredOutput(const std::string& path, const struct stat& written) {
  std::lock_guard<std::mutex> guard(DeferredOutputsMutex());
  auto& outputs = DeferredOutputs();
  for (auto& output : outputs) {
    if (output.path == path) {
      output = {path, written.st_dev, written.st_ino};
      return;
    }
  }
  outputs.push_back({path, written.st_dev, written.st_ino});
}

// Puts the new file in the old one's place by exchanging the two names, then
// removes the old file. The name holds a whole file at every moment, as with
// a rename; but a rename over an existing file makes some file systems (ext4)
// start writing the new file's bytes out at once, to spare programs that
// never sync, and that writing is what a deferred output is meant to spare
// when a later step replaces it. Without an old file, or where names cannot
// be exchanged, a plain rename.
bool ExchangeIntoPlace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    // The output is in place; an old file left under the temporary name is
    // what a killed run leaves, and a stop signal removes it (StagedNames.h).
    ::unlink(from.c_str());
    return true;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncPath(const std::string& path, int flags, const DeferredOutput* expected) {
  const int fd = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;  // removed since: nothing of it to keep
    SetLastErrorFromErrno();
    return false;
  }
  struct stat now{};
  const bool same = expected == nullptr || (::fstat(fd, &now) == 0 && now.st_dev == expected->device &&
                                            now.st_ino == expected->inode);
  // A folder's sync is refused where the file system has none to do (EINVAL).
  const bool synced = !same || (expected ? ::fdatasync(fd) : ::fsync(fd)) == 0 || (!expected && errno == EINVAL);
  const int error = errno;
  ::close(fd);
  if (!synced) SetLastErrorFromErrno(error);
  return synced;
}

}  // namespace

void DeferOutputSyncs(bool defer) {
  g_outputSyncsDeferred = defer;
  if (!defer) LetGoOfReplacedFiles();
}

void LetGoOfReplacedFiles() {
  std::vector<int> ends;
  {
    std::lock_guard<std::mutex> guard(HeldBackMutex());
    ends.swap(HeldBack());
  }
  for (const int end : ends) ::close(end);
}

void WriteBackDeferredOutputs(bool writeBack) { g_deferredWriteBack = writeBack; }

bool SyncDeferredOutputs(std::string* failed) {
  std::vector<DeferredOutput> outputs;
  {
    std::lock_guard<std::mutex> guard(DeferredOutputsMutex());
    outputs.swap(DeferredOutputs());
  }
  std::vector<std::string> folders;
  for (const auto& output : outputs) {
    if (!SyncPath(output.path, 0, &output)) {
      if (failed) *failed = output.path;
      return false;
    }
    std::string folder = DiskFolderOf(output.path);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  // The new names: a synced file is of no use under a name that was lost.
  for (const auto& folder : folders) {
    if (!SyncPath(folder, O_DIRECTORY, nullptr)) {
      if (failed) *failed = folder;
      return false;
    }
  }
  SetLastError(ERROR_SUCCESS);
  return true;
}

bool StagedFile::Commit() {
  if (m_file == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  bool ok = std::ferror(m_file) == 0 && std::fflush(m_file) == 0;
  // A write that failed earlier left its errno (ENOSPC on a full disk) unless a later call replaced it.
  if (!ok) SetLastErrorFromErrno(errno != 0 ? errno : EIO);
  const bool deferred = !m_direct && !m_syncAtCommit && !m_skipSync && g_outputSyncsDeferred;
  struct stat written{};
  if (ok && deferred) StartWriteBack();  // the rest of it, for the sync to come
  if (const int syncError = FinishBackgroundSyncs(); ok && syncError != 0)
    ok = (SetLastErrorFromErrno(syncError), false);
  // Once no sync runs beside it, which would hold it up.
  if (ok && !m_direct && !GiveUpReservation()) ok = (SetLastErrorFromErrno(), false);
  if (ok && deferred && ::fstat(m_fd, &written) != 0) ok = (SetLastErrorFromErrno(), false);
  if (ok && !m_direct && !deferred && !m_skipSync && ::fdatasync(m_fd) != 0) ok = (SetLastErrorFromErrno(), false);
  if (std::fclose(m_file) != 0 && ok) ok = (SetLastErrorFromErrno(), false);
  m_file = nullptr;
  m_syncAtCommit = false;
  m_skipSync = false;
  if (m_direct) {
    m_direct = false;
    return ok;
  }
  const int replaced = ok ? HoldReplacedFile(m_target) : -1;
  if (ok && deferred) {
    if (ExchangeIntoPlace(m_tempPath, m_target)) RememberDeferredOutput(m_target, written);
    else ok = (SetPathError(m_target), false);
  } else if (ok && ::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
    ok = (SetPathError(m_target), false);
  }
  if (!ok) {
    const DWORD code = GetLastError();
    ::unlink(m_tempPath.c_str());
    if (replaced >= 0) ::close(replaced);  // still under its name
    SetLastError(code);
  } else {
    ReleaseReplacedFile(replaced);
  }
  ForgetTemporaryName();
  return ok;
}

void StagedFile::Abandon() {
  // The bytes still in the stream are of a file about to be removed: they
  // are dropped, not written (and synced) first. A device's are written.
  if (m_file != nullptr && !m_direct) ::__fpurge(m_file);
  if (m_file != nullptr) std::fclose(m_file);  // joins a sync still running
  FinishBackgroundSyncs();  // what a failed one left is of this file only
  m_file = nullptr;
  if (!m_direct && !m_tempPath.empty()) ::unlink(m_tempPath.c_str());
  ForgetTemporaryName();
  m_direct = false;
  m_syncAtCommit = false;
  m_skipSync = false;
}

}  // namespace tw::os

using tw::os::FileDescriptorObject;
using tw::os::HeldObject;
using tw::os::Join64;
using tw::os::SetLastErrorFromErrno;

namespace tw::os {

namespace {
std::atomic<DeviceOpener> g_deviceOpener{nullptr};
}  // namespace

void RegisterDeviceOpener(DeviceOpener opener) { g_deviceOpener = opener; }

bool IsDeviceNamespaceName(const std::string& name) {
  return name.size() > 4 && name[0] == '\\' && name[1] == '\\' && (name[2] == '?' || name[2] == '.') &&
         name[3] == '\\';
}

}  // namespace tw::os

HANDLE CreateFile(LPCSTR name, DWORD access, DWORD, const SECURITY_ATTRIBUTES*, DWORD disposition,
                  DWORD fileFlags, HANDLE) {
  if (!name || !*name) {
    SetLastError(name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string path = name;
  if (tw::os::IsDeviceNamespaceName(path)) {
    const tw::os::DeviceOpener opener = tw::os::g_deviceOpener;
    if (opener) return opener(path, access, fileFlags);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  bool read = access & GENERIC_READ;
  bool write = access & (GENERIC_WRITE | FILE_APPEND_DATA);
  int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  if ((access & FILE_APPEND_DATA) && !(access & GENERIC_WRITE)) flags |= O_APPEND;

  bool existed = true;
  int fd = -1;
  switch (disposition) {
    case CREATE_NEW:
      fd = ::open(name, flags | O_CREAT | O_EXCL, 0666);
      if (fd < 0 && errno == EEXIST) {
        SetLastError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
      }
      existed = false;
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // Create first, so the result says whether the file was there before.
      int extra = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
      for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
        fd = ::open(name, flags | O_CREAT | O_EXCL, 0666);
        existed = false;
        if (fd >= 0 || errno != EEXIST) break;
        fd = ::open(name, flags | extra);
        existed = true;
        if (fd < 0 && errno != ENOENT) break;
      }
      break;
    }
    case OPEN_EXISTING:
      fd = ::open(name, flags);
      break;
    case TRUNCATE_EXISTING:
      if (!write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      fd = ::open(name, flags | O_TRUNC);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    tw::os::SetPathError(path);
    return INVALID_HANDLE_VALUE;
  }
  struct stat info{};
  ::fstat(fd, &info);
  if (S_ISDIR(info.st_mode)) {
    // Windows opens no folder without a special flag.
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  auto kind = S_ISFIFO(info.st_mode) ? FileDescriptorObject::Kind::Pipe
                                     : FileDescriptorObject::Kind::File;
  HANDLE handle = tw::os::HandleFromDescriptor(fd, kind);
  SetLastError(existed && (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return handle;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  HeldObject<FileDescriptorObject> object(file);
  if (!object) return INVALID_SET_FILE_POINTER;
  int64_t move = distanceHigh ? static_cast<int64_t>(Join64(static_cast<DWORD>(distance),
                                                            static_cast<DWORD>(*distanceHigh)))
                              : distance;
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR
             : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t at = ::lseek(object->Descriptor(), move, whence);
  if (at < 0) {
    SetLastError(errno == EINVAL ? ERROR_INVALID_PARAMETER : tw::os::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(at) >> 32);
  // A position whose low half is all ones is told apart by this.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(static_cast<uint64_t>(at) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
  HeldObject<FileDescriptorObject> object(file);
  struct stat info{};
  if (!object) return INVALID_FILE_SIZE;
  if (::fstat(object->Descriptor(), &info) != 0) {
    SetLastErrorFromErrno();
    return INVALID_FILE_SIZE;
  }
  auto size = static_cast<uint64_t>(info.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE file) {
  HeldObject<FileDescriptorObject> object(file);
  if (!object) return FALSE;
  off_t at = ::lseek(object->Descriptor(), 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(object->Descriptor(), at) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  HeldObject<FileDescriptorObject> object(file);
  if (!object) return FALSE;
  if (::fsync(object->Descriptor()) != 0 && errno != EINVAL) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL LockFileEx(HANDLE file, DWORD flags, DWORD, DWORD lengthLow, DWORD lengthHigh,
                OVERLAPPED* overlapped) {
  if (!overlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return tw::os::LockRange(file, Join64(overlapped->Offset, overlapped->OffsetHigh),
                           Join64(lengthLow, lengthHigh), flags & LOCKFILE_EXCLUSIVE_LOCK,
                           flags & LOCKFILE_FAIL_IMMEDIATELY ? 0 : INFINITE);
}

BOOL UnlockFileEx(HANDLE file, DWORD, DWORD lengthLow, DWORD lengthHigh, OVERLAPPED* overlapped) {
  if (!overlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return tw::os::UnlockRange(file, Join64(overlapped->Offset, overlapped->OffsetHigh),
                             Join64(lengthLow, lengthHigh));
}

BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  return tw::os::LockRange(file, Join64(offsetLow, offsetHigh), Join64(lengthLow, lengthHigh),
                           true, 0);
}

BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow,
                DWORD lengthHigh) {
  return tw::os::UnlockRange(file, Join64(offsetLow, offsetHigh), Join64(lengthLow, lengthHigh));
}

UINT GetTempFileName(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer) {
  if (!folder || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string start = tw::os::JoinPath(folder, std::string(prefix ? prefix : "").substr(0, 3));
  // Six characters follow the prefix either way (four digits when numbered).
  if (start.size() + (unique ? 4 : 6) + 4 + 1 > MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  std::string path;
  if (unique) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", unique & 0xFFFFu);
    path = start + digits + ".tmp";
  } else {
    int fd = tw::os::CreateUniqueFile(start, ".tmp", 0600, &path);
    if (fd < 0) return 0;
    ::close(fd);
    // Any non-zero number; the name is what callers use.
    unique = static_cast<UINT>(std::hash<std::string>{}(path) % 0xFFFFu) + 1;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return unique;
}

BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  if (!from || !to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int in = ::open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    tw::os::SetPathError(from);
    return FALSE;
  }
  struct stat source{};
  ::fstat(in, &source);
  if (S_ISDIR(source.st_mode)) {
    ::close(in);
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (tw::os::IsSameFile(from, to)) {
    // Truncating the target would empty the source.
    ::close(in);
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  int out = ::open(to, O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC),
                   source.st_mode & 0777);
  if (out < 0) {
    int error = errno;
    ::close(in);
    if (error == EEXIST) SetLastError(ERROR_FILE_EXISTS);
    else tw::os::SetPathError(to, error);
    return FALSE;
  }
  ::fchmod(out, source.st_mode & 0777);
  bool ok = true;
  char chunk[65536];
  while (ok) {
    ssize_t n = ::read(in, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = (SetLastErrorFromErrno(), false);
    if (n <= 0) break;
    ok = tw::os::WriteAll(out, chunk, static_cast<std::size_t>(n));
  }
  ::close(in);
  if (::close(out) != 0 && ok) ok = (SetLastErrorFromErrno(), false);
  if (!ok) {
    DWORD error = GetLastError();
    ::unlink(to);
    SetLastError(error);
  }
  return ok ? TRUE : FALSE;
}

BOOL DeleteFile(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (::unlink(name) != 0) {
    if (errno == EISDIR) SetLastError(ERROR_ACCESS_DENIED);
    else tw::os::SetPathError(name);
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFile(LPCSTR from, LPCSTR to) { return MoveFileEx(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD flags) {
  if (!from || !to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool replace = flags & MOVEFILE_REPLACE_EXISTING;
  int result = replace ? ::rename(from, to)
                       : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
  if (result == 0) return TRUE;
  int error = errno;
  if (error == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && !tw::os::FolderExists(from)) {
    return CopyFile(from, to, !replace) && DeleteFile(from) ? TRUE : FALSE;
  }
  if (error == EEXIST) SetLastError(ERROR_ALREADY_EXISTS);
  else if (error == EISDIR || error == ENOTEMPTY) SetLastError(ERROR_ACCESS_DENIED);
  else tw::os::SetPathError(tw::os::Exists(from) ? to : from, error);
  return FALSE;
}

BOOL CreateDirectory(LPCSTR name, const SECURITY_ATTRIBUTES*) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (::mkdir(name, 0777) != 0) {
    if (errno == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
    else SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCSTR name) {
  if (!name || ::rmdir(name) != 0) {
    if (!name) SetLastError(ERROR_INVALID_PARAMETER);
    else tw::os::SetPathError(name);
    return FALSE;
  }
  return TRUE;
}

DWORD GetFileAttributes(LPCSTR name) {
  struct stat info{};
  if (!name || ::stat(name, &info) != 0) {
    if (!name) SetLastError(ERROR_INVALID_PARAMETER);
    else tw::os::SetPathError(name);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return ::access(name, W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}
