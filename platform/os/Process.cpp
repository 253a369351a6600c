#include "platform/os/Process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <memory>
#include <thread>

extern char** environ;

namespace tw::os {
namespace {

// What the reaper thread and the handle share; guarded by KernelLock.
struct ChildState {
  pid_t pid = 0;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  std::optional<DWORD> terminatedWith;
  // The code given to StopProcess: the exit code however the child then
  // ends (by the stop signal, by its own exit after it, or by the kill).
  std::optional<DWORD> stoppedWith;
  // Those waiting for the end; here rather than in the handle, which the
  // reaper does not hold.
  WaitList waiters;
};

class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(std::shared_ptr<ChildState> state) : state_(std::move(state)) {}
  bool TrySatisfyWait(bool) override { return state_->ended; }  // a process stays signalled
  WaitList& Waiters() override { return state_->waiters; }
  ChildState& State() { return *state_; }

 private:
  std::shared_ptr<ChildState> state_;
};

// Waits for the child's end without reaping it, records the exit code, and
// only then reaps it, under KernelLock: TerminateProcess signals only while
// `ended` is false, so it can never reach another process that took the pid.
void Reap(std::shared_ptr<ChildState> state) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(state->pid), &info, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  {
    tw::os::KernelGuard lock;
    int status = 0;
    while (::waitpid(state->pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The code given to TerminateProcess only when its kill ended the child:
    // a child that ended by itself first keeps its own code.
    if (state->stoppedWith)
      state->exitCode = *state->stoppedWith;
    else if (state->terminatedWith && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      state->exitCode = *state->terminatedWith;
    else if (WIFEXITED(status)) state->exitCode = static_cast<DWORD>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status)) state->exitCode = 128u + static_cast<DWORD>(WTERMSIG(status));
    else state->exitCode = 1;
    state->ended = true;
    state->waiters.WakeAll();
  }
}

// Closes the descriptors it holds unless told to keep them.
struct Descriptors {
  std::vector<int> fds;
  ~Descriptors() {
    for (int fd : fds) ::close(fd);
  }
};

// Arranges one standard stream of the child. `parentEnd` receives this
// process's end of a new pipe; the child's end is closed after the start.
bool ArrangeStream(ChildStream mode, HANDLE given, int target, posix_spawn_file_actions_t* actions,
                   Descriptors* childEnds, int* parentEnd) {
  switch (mode) {
    case ChildStream::Inherit:
      return true;
    case ChildStream::Null:
      return posix_spawn_file_actions_addopen(actions, target, "/dev/null",
                                              target == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
    case ChildStream::Handle: {
      int fd = DescriptorOf(given);
      return fd >= 0 && posix_spawn_file_actions_adddup2(actions, fd, target) == 0;
    }
    case ChildStream::Pipe: {
      int fds[2];
      if (::pipe2(fds, O_CLOEXEC) != 0) {
        SetLastErrorFromErrno();
        return false;
      }
      int childEnd = target == 0 ? fds[0] : fds[1];
      *parentEnd = target == 0 ? fds[1] : fds[0];
      childEnds->fds.push_back(childEnd);
      return posix_spawn_file_actions_adddup2(actions, childEnd, target) == 0;
    }
  }
  return false;
}

std::vector<char*> NullTerminated(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string ModuleFileName() {
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string ProgramFolder() {
  std::string path = ModuleFileName();
  return path.substr(0, path.find_last_of('/') + 1);
}

bool StartProcess(const std::vector<std::string>& arguments, const ProcessOptions& options,
                  StartedProcess* started) {
  if (arguments.empty() || arguments[0].empty() || !started) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *started = StartedProcess{};
  SetLastError(ERROR_SUCCESS);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  Descriptors childEnds, parentEnds;
  int ends[3] = {-1, -1, -1};
  auto cleanUp = [&] {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  };

  // The child starts with no signal blocked and SIGPIPE at its default, as
  // a program expects, whatever this thread has set.
  sigset_t none, pipeOnly;
  sigemptyset(&none);
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipeOnly);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const ChildStream modes[3] = {options.input, options.output, options.error};
  const HANDLE given[3] = {options.inputHandle, options.outputHandle, options.errorHandle};
  for (int target = 0; target < 3; ++target) {
    if (!ArrangeStream(modes[target], given[target], target, &actions, &childEnds, &ends[target])) {
      if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_INVALID_PARAMETER);
      for (int fd : ends)
        if (fd >= 0) parentEnds.fds.push_back(fd);
      cleanUp();
      return false;
    }
  }
  // The child gets its three streams and nothing else, whatever some library
  // of this process opened without close-on-exec.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());

  std::vector<char*> argv = NullTerminated(arguments);
  std::vector<char*> envp;
  if (options.environment) envp = NullTerminated(*options.environment);
  char** environment = options.environment ? envp.data() : environ;

  pid_t pid = 0;
  const bool search = arguments[0].find('/') == std::string::npos;
  int result = search ? ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environment)
                      : ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environment);
  cleanUp();
  if (result != 0) {
    for (int fd : ends)
      if (fd >= 0) parentEnds.fds.push_back(fd);
    SetLastErrorFromErrno(result);
    return false;
  }

  auto state = std::make_shared<ChildState>();
  state->pid = pid;
  try {
    std::thread(Reap, state).detach();
  } catch (const std::system_error&) {
    // Without a reaper nobody would see the end: stop the child now.
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    for (int fd : ends)
      if (fd >= 0) parentEnds.fds.push_back(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  started->process = new ProcessObject(state);
  started->processId = static_cast<DWORD>(pid);
  HANDLE* handles[3] = {&started->input, &started->output, &started->error};
  for (int i = 0; i < 3; ++i)
    if (ends[i] >= 0) *handles[i] = HandleFromDescriptor(ends[i], FileDescriptorObject::Kind::Pipe);
  SetLastError(ERROR_SUCCESS);
  return true;
}

bool StartShellCommandLine(const std::string& commandLine, const ProcessOptions& options,
                           StartedProcess* started) {
  return StartProcess({"/bin/sh", "-c", commandLine}, options, started);
}

}  // namespace tw::os

using tw::os::HeldObject;
using tw::os::ProcessObject;

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
  std::string path;
  if (!module) {
    path = tw::os::ModuleFileName();
  } else {
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) path = map->l_name;
  }
  if (path.empty()) {
    SetLastError(module ? ERROR_INVALID_HANDLE : ERROR_FILE_NOT_FOUND);
    return 0;
  }
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > size) {
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
  HeldObject<ProcessObject> object(process);
  if (!object || !exitCode) {
    if (object) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  tw::os::KernelGuard lock;
  *exitCode = object->State().exitCode;
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  HeldObject<ProcessObject> object(process);
  if (!object) return FALSE;
  tw::os::KernelGuard lock;
  auto& state = object->State();
  // A child that has ended but whose end the reaper has not taken yet (it
  // takes it under KernelLock, so the pid is still the child's) is too late
  // to terminate, as on Windows.
  siginfo_t info{};
  const bool exited =
      state.ended ||
      (::waitid(P_PID, static_cast<id_t>(state.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
       info.si_pid == state.pid);
  if (exited) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::kill(state.pid, SIGKILL) != 0) {
    tw::os::SetLastErrorFromErrno();
    return FALSE;
  }
  if (!state.terminatedWith) state.terminatedWith = exitCode;
  return TRUE;
}

namespace tw::os {

BOOL StopProcess(HANDLE process, UINT exitCode, DWORD graceMs) {
  {
    HeldObject<ProcessObject> object(process);
    if (!object) return FALSE;
    tw::os::KernelGuard lock;
    auto& state = object->State();
    siginfo_t info{};
    const bool exited =
        state.ended ||
        (::waitid(P_PID, static_cast<id_t>(state.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == state.pid);
    if (exited) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (!state.stoppedWith) state.stoppedWith = exitCode;
    if (::kill(state.pid, SIGTERM) != 0) {
      tw::os::SetLastErrorFromErrno();
      return FALSE;
    }
  }
  if (WaitForSingleObject(process, graceMs) == WAIT_OBJECT_0) return TRUE;
  // It did not let go in time: killed, as TerminateProcess does.
  if (!TerminateProcess(process, exitCode) && GetLastError() != ERROR_ACCESS_DENIED) return FALSE;
  return TRUE;
}

}  // namespace tw::os

DWORD GetProcessId(HANDLE process) {
  HeldObject<ProcessObject> object(process);
  if (!object) return 0;
  tw::os::KernelGuard lock;
  return static_cast<DWORD>(object->State().pid);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

namespace {

// Not a handle of the handle table: nothing to close, never reused.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

struct PriorityState {
  std::mutex lock;
  bool started = false;
  int startNice = 0;  // the nice value the program had before any class was set
  DWORD priorityClass = NORMAL_PRIORITY_CLASS;
};

PriorityState& Priority() {
  static PriorityState state;
  return state;
}

}  // namespace

HANDLE GetCurrentProcess() { return kCurrentProcess; }

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass) {
  if (process != kCurrentProcess) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  int offset = 0;
  switch (priorityClass) {
    case IDLE_PRIORITY_CLASS: offset = 19; break;
    case BELOW_NORMAL_PRIORITY_CLASS: offset = 5; break;
    case NORMAL_PRIORITY_CLASS: offset = 0; break;
    case ABOVE_NORMAL_PRIORITY_CLASS: offset = -5; break;
    case HIGH_PRIORITY_CLASS: offset = -10; break;
    case REALTIME_PRIORITY_CLASS: offset = -20; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  PriorityState& state = Priority();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!state.started) {
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    state.startNice = errno == 0 ? nice : 0;
    state.started = true;
  }
  state.priorityClass = priorityClass;
  // Best effort: without the right to raise it the process keeps its nice value.
  const int nice = std::clamp(state.startNice + offset, -20, 19);
  (void)::setpriority(PRIO_PROCESS, 0, nice);
  return TRUE;
}

DWORD GetPriorityClass(HANDLE process) {
  if (process != kCurrentProcess) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  PriorityState& state = Priority();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.priorityClass;
}
