#pragma once
// Child processes and the running program's own file.
//
// A process is started from an argument vector (posix_spawn), never through a
// shell, so no word of it is ever read as shell syntax. The one exception,
// StartShellCommandLine, is for the places where running a command line is
// the job itself. The process handle is waitable (WaitForSingleObject) and
// signalled when the process has ended.
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Pipe.h"

using HMODULE = void*;
using HINSTANCE = void*;

// The full path of the running program (`module` NULL) or of a shared library
// loaded by dlopen (its handle); cut to size-1 characters with
// ERROR_INSUFFICIENT_BUFFER when it does not fit, returning `size` then.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
inline DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  return GetModuleFileName(module, buffer, size);
}

// STILL_ACTIVE while the process runs; then its exit status, the code given
// to TerminateProcess, or 128 plus the number of another signal that ended it.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
// Kills the process; its exit code becomes `exitCode`. A process that has
// already ended gives ERROR_ACCESS_DENIED, as on Windows.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);
DWORD GetCurrentProcessId();

// The running program's own process, as a pseudo-handle that needs no closing.
HANDLE GetCurrentProcess();

// The priority class of the running program's process. Each class is a nice
// value relative to the one the program started with (high: 10 less, above
// normal: 5 less, below normal: 5 more, idle: 19); the class is the
// program's as soon as it is set, and the system applies the nice value as
// far as it lets this user (a user without the right to raise a priority
// keeps the nice value it has). Only the program's own process takes a class:
// another handle gives FALSE with ERROR_INVALID_HANDLE, an unknown class
// ERROR_INVALID_PARAMETER.
inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
inline constexpr DWORD IDLE_PRIORITY_CLASS = 0x00000040;
inline constexpr DWORD HIGH_PRIORITY_CLASS = 0x00000080;
inline constexpr DWORD REALTIME_PRIORITY_CLASS = 0x00000100;
inline constexpr DWORD BELOW_NORMAL_PRIORITY_CLASS = 0x00004000;
inline constexpr DWORD ABOVE_NORMAL_PRIORITY_CLASS = 0x00008000;
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);
// The class last set (NORMAL_PRIORITY_CLASS before any); 0 with
// ERROR_INVALID_HANDLE for another handle.
DWORD GetPriorityClass(HANDLE process);

namespace tw::os {

// The running program's full path, and its folder with a trailing '/': the
// suite's programs are found there, not on the search path.
std::string ModuleFileName();
std::string ProgramFolder();

// What a child's standard stream is connected to.
enum class ChildStream {
  Inherit,  // this process's own stream
  Pipe,     // a new pipe; the caller gets this process's end of it
  Handle,   // a file or pipe handle the caller gives and keeps
  Null,     // /dev/null
};

struct ProcessOptions {
  std::string folder;                                   // empty: this process's
  std::optional<std::vector<std::string>> environment;  // "NAME=value"; none: this process's
  ChildStream input = ChildStream::Inherit;
  ChildStream output = ChildStream::Inherit;
  ChildStream error = ChildStream::Inherit;
  HANDLE inputHandle = nullptr;  // with ChildStream::Handle
  HANDLE outputHandle = nullptr;
  HANDLE errorHandle = nullptr;
};

// The caller closes each handle it gets (CloseHandle). The child's ends of the
// pipes are closed here at once, so that the child's exit ends the pipes.
struct StartedProcess {
  HANDLE process = nullptr;
  DWORD processId = 0;
  HANDLE input = nullptr;   // write end of the child's standard input
  HANDLE output = nullptr;  // read end of its standard output
  HANDLE error = nullptr;   // read end of its standard error
};

// Starts arguments[0] (a path; a name without '/' is looked for on PATH) with
// the arguments as its argv. False with a last error (ERROR_FILE_NOT_FOUND
// for a program that is not there) and nothing to close.
bool StartProcess(const std::vector<std::string>& arguments, const ProcessOptions& options,
                  StartedProcess* started);

// TerminateProcess for a program of the suite that holds a device or files:
// the process is asked to stop first (SIGTERM, which the suite's programs take
// as the closing of their main window, letting go of what they hold), and
// killed only when it has not ended within `graceMs` of the suite clock.
// Either way its exit code becomes `exitCode`, as after TerminateProcess.
// FALSE with ERROR_ACCESS_DENIED for a process that had already ended.
BOOL StopProcess(HANDLE process, UINT exitCode, DWORD graceMs);

// Runs a whole command line through "/bin/sh -c". Only for a command line the
// user wrote to be run as such; everything else uses StartProcess.
bool StartShellCommandLine(const std::string& commandLine, const ProcessOptions& options,
                           StartedProcess* started);

}  // namespace tw::os
