/*
 * Starts real programs, mostly sh and cat, and checks their streams, exit codes, inherited handles
 * and termination, then the priority class, plain pipes and the count of running instances. A
 * typical test fills ProcessOptions, reads the pipes to their end, waits for the exit code and
 * closes the handles in StartedProcess. Reading comes before waiting because a child whose output
 * pipe is full cannot exit. Files with relative names are made in the test's sandbox folder.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/Instances.h"
#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"

using tw::os::ChildStream;
using tw::os::ProcessOptions;
using tw::os::StartedProcess;
using tw::os::StartProcess;

namespace {

// Everything up to the end of the pipe, which must end with ERROR_BROKEN_PIPE.
std::string ReadToEnd(HANDLE pipe) {
  std::string all;
  char chunk[256];
  DWORD got = 0;
  while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr)) all.append(chunk, got);
  // Has to be read directly after the failed ReadFile, before another call can replace the error.
  // The failed read also sets the count to zero.
  EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
  EXPECT_EQ(got, 0u);
  return all;
}

DWORD WaitForExit(HANDLE process) {
  // The wait comes first because the exit code of a running process reads as STILL_ACTIVE.
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  return code;
}

void CloseAll(const StartedProcess& p) {
  for (HANDLE h : {p.process, p.input, p.output, p.error}) {
    // Null means that the stream was not piped or that the test has closed it already and cleared
    // the member.
    if (h) {
      EXPECT_TRUE(CloseHandle(h));
    }
  }
}

ProcessOptions PipedOutput() {
  ProcessOptions options;
  options.output = ChildStream::Pipe;
  options.error = ChildStream::Pipe;
  return options;
}

}  // namespace

TEST(Process, OutputAndErrorArriveThroughPipesAndTheExitCodeIsSeen) {
  StartedProcess child;
  ASSERT_TRUE(StartProcess({"/bin/sh", "-c", "printf 'one\\ntwo\\n'; printf oops >&2; exit 7"},
                           PipedOutput(), &child));
  EXPECT_NE(child.processId, 0u);
  EXPECT_EQ(GetProcessId(child.process), child.processId);
  EXPECT_EQ(child.input, nullptr);
  EXPECT_EQ(ReadToEnd(child.output), "one\ntwo\n");
  // Reading one pipe to its end before the other works because the child writes just four bytes
  // here. Enough error text to fill the pipe would block the child while the first read still
  // waited for it.
  EXPECT_EQ(ReadToEnd(child.error), "oops");
  EXPECT_EQ(WaitForExit(child.process), 7u);
  // A process stays signalled once it has ended.
  EXPECT_EQ(WaitForSingleObject(child.process, 0), WAIT_OBJECT_0);
  CloseAll(child);
}

TEST(Process, InputPipeFeedsTheChildWhichRunsUntilItsInputEnds) {
  ProcessOptions options = PipedOutput();
  options.input = ChildStream::Pipe;
  StartedProcess child;
  ASSERT_TRUE(StartProcess({"cat"}, options, &child));
  // cat waits for its input to end, so it is still running now.
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(child.process, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(child.process, 0), WAIT_TIMEOUT);

  const std::string text = "line 1\r\nline 2\r\n";
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(child.input, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
  EXPECT_EQ(written, text.size());
  // Closing the last writing end is what ends cat's input; without it the read below would wait
  // for ever. The member is cleared so that CloseAll does not close the handle twice.
  ASSERT_TRUE(CloseHandle(child.input));
  child.input = nullptr;
  EXPECT_EQ(ReadToEnd(child.output), text);
  EXPECT_EQ(WaitForExit(child.process), 0u);
  CloseAll(child);
}

TEST(Process, ArgumentsReachTheChildUntouchedWithItsFolderAndEnvironment) {
  ASSERT_TRUE(CreateDirectory("work", nullptr));
  ProcessOptions options = PipedOutput();
  options.folder = "work";
  // This list replaces the parent's environment instead of adding to it: the script prints $HOME
  // directly after the probe, and the expected text has nothing there.
  options.environment = std::vector<std::string>{"TW_PROBE=probe value"};
  StartedProcess child;
  // The first "sh" after the script becomes $0 and the four strings after it become "$@". They
  // come back with their blank, dollar sign, semicolon and star intact, so no shell has
  // interpreted them on the way.
  ASSERT_TRUE(StartProcess({"/bin/sh", "-c",
                            "printf '%s|' \"$@\"; printf '%s|%s' \"$(pwd)\" \"$TW_PROBE$HOME\"",
                            "sh", "a b", "$HOME", "; rm -rf x", "*"},
                           options, &child));
  std::string expected = "a b|$HOME|; rm -rf x|*|" +
                         (tw::testing::SandboxDir() / "work").string() + "|probe value";
  EXPECT_EQ(ReadToEnd(child.output), expected);
  EXPECT_EQ(WaitForExit(child.process), 0u);
  CloseAll(child);
}

TEST(Process, ChildGetsNoOtherHandleOfTheParent) {
  HANDLE file = CreateFile("kept-open.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE pipeRead = nullptr, pipeWrite = nullptr;
  ASSERT_TRUE(CreatePipe(&pipeRead, &pipeWrite, nullptr, 0));
  // The child names each of these descriptors that it has open.
  std::vector<std::string> arguments = {
      "/bin/sh", "-c", "for fd in \"$@\"; do [ -e /proc/$$/fd/$fd ] && echo $fd; done; exit 0", "sh"};
  // An inherited descriptor would keep its number in the child, so the parent's numbers are what
  // the script looks for.
  for (HANDLE h : {file, pipeRead, pipeWrite})
    arguments.push_back(std::to_string(tw::os::DescriptorOf(h)));
  // Standard output is open in the child in any case, so the answer "1" shows that the script can
  // detect an open descriptor. An empty answer would prove nothing.
  arguments.push_back("1");  // a check of the check
  StartedProcess child;
  ASSERT_TRUE(StartProcess(arguments, PipedOutput(), &child));
  EXPECT_EQ(ReadToEnd(child.output), "1\n");
  EXPECT_EQ(WaitForExit(child.process), 0u);
  CloseAll(child);
  for (HANDLE h : {file, pipeRead, pipeWrite}) CloseHandle(h);
}

TEST(Process, OutputToAFileHandleTheCallerKeeps) {
  HANDLE file = CreateFile("out.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ProcessOptions options;
  options.output = ChildStream::Handle;
  options.outputHandle = file;
  // Gives cat an input that ends at once, so only the echo writes to the file.
  options.input = ChildStream::Null;
  StartedProcess child;
  ASSERT_TRUE(StartProcess({"/bin/sh", "-c", "cat; echo written"}, options, &child));
  EXPECT_EQ(WaitForExit(child.process), 0u);
  CloseAll(child);
  const char more[] = "after\n";
  DWORD written = 0;
  // The caller's handle survives both the child and CloseAll, and this text lands behind the
  // child's instead of over it. The count of 6 leaves out the array's terminating zero.
  EXPECT_TRUE(WriteFile(file, more, 6, &written, nullptr));
  CloseHandle(file);
  EXPECT_EQ(tw::testing::ReadFile("out.txt"), "written\nafter\n");
}

TEST(Process, TerminateSetsTheExitCodeAndAnEndedProcessCannotBeTerminated) {
  ProcessOptions options;
  options.input = ChildStream::Pipe;
  StartedProcess child;
  ASSERT_TRUE(StartProcess({"cat"}, options, &child));
  // With its input pipe still open, cat cannot have ended by itself, so the code 42 can only come
  // from here.
  EXPECT_TRUE(TerminateProcess(child.process, 42));
  EXPECT_EQ(WaitForExit(child.process), 42u);
  EXPECT_FALSE(TerminateProcess(child.process, 1));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseAll(child);
}

TEST(Process, AProcessThatHasEndedKeepsItsExitCodeWhenTerminatedLate) {
  // Terminated after it has ended, but maybe before its end was seen here:
  // as on Windows it is too late, and the exit code stays its own.
  for (int i = 0; i < 20; ++i) {
    StartedProcess child;
    ASSERT_TRUE(StartProcess({"/bin/sh", "-c", "exit 5"}, ProcessOptions{}, &child));
    // The waitid call below returns once the child has ended, but WNOWAIT leaves its status
    // uncollected, so TerminateProcess and the later wait still find it.
    siginfo_t info{};
    ::waitid(P_PID, static_cast<id_t>(child.processId), &info, WEXITED | WNOWAIT);
    // Cleared so that the error checked below must come from this round's call and not from an
    // earlier one.
    SetLastError(0);
    EXPECT_FALSE(TerminateProcess(child.process, 42));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(WaitForExit(child.process), 5u);
    CloseAll(child);
  }
}

TEST(Process, AMissingProgramFailsWithNothingToClose) {
  StartedProcess child;
  EXPECT_FALSE(StartProcess({"./no-such-program"}, PipedOutput(), &child));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(child.process, nullptr);
  EXPECT_EQ(child.output, nullptr);
  // A bare name is searched for on the path, unlike the name with a slash above; both failures
  // give the same error.
  EXPECT_FALSE(StartProcess({"no-such-program-on-the-path"}, ProcessOptions{}, &child));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Process, ShellCommandLineRunsThroughTheShell) {
  StartedProcess child;
  // The sum and the redirection are shell syntax, so the file holds 42 only if a shell ran the
  // line.
  ASSERT_TRUE(tw::os::StartShellCommandLine("echo $((40 + 2)) > answer.txt; exit 3",
                                            ProcessOptions{}, &child));
  EXPECT_EQ(WaitForExit(child.process), 3u);
  CloseAll(child);
  EXPECT_EQ(tw::testing::ReadFile("answer.txt"), "42\n");
}

TEST(Process, ModuleFileNameIsTheRunningProgram) {
  const std::string path = tw::os::ModuleFileName();
  EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
  // The folder keeps its trailing slash, so a file name can be appended directly: /a/b/prog gives
  // /a/b/.
  EXPECT_EQ(tw::os::ProgramFolder(), path.substr(0, path.rfind('/') + 1));

  char buffer[MAX_PATH];
  EXPECT_EQ(GetModuleFileName(nullptr, buffer, MAX_PATH), path.size());
  EXPECT_EQ(std::string(buffer), path);
  char small[5];
  // A path that does not fit is cut to four characters and a terminator. The result is the
  // buffer's size and not the length needed, so the error code is what tells the cases apart.
  EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(small), path.substr(0, 4));
}

// The class is the program's as soon as it is set; going back to normal
// gives the program the nice value it started with, whatever the system let
// the high class have.
TEST(Process, PriorityClassOfTheProgramsOwnProcess) {
  // getpriority can return -1 as a genuine nice value, so a failure shows only in errno, which
  // must be cleared first.
  errno = 0;
  const int startNice = ::getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
  ASSERT_TRUE(SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS));
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), HIGH_PRIORITY_CLASS);
  // Less or equal, because raising the priority may need a right the test lacks; the nice value
  // then stays where it was while the class still reads as high.
  EXPECT_LE(::getpriority(PRIO_PROCESS, 0), startNice);
  ASSERT_TRUE(SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS));
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), startNice);

  EXPECT_FALSE(SetPriorityClass(GetCurrentProcess(), 0x1234));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(SetPriorityClass(nullptr, HIGH_PRIORITY_CLASS));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetPriorityClass(nullptr), 0u);
  // The refused calls above have left the class as it was.
  EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
}

TEST(Pipe, AvailableBytesEndOfPipeAndWritesToAClosedReader) {
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
  // The 99 makes sure that the count of available bytes is really written by the call and not left
  // over.
  DWORD written = 0, available = 99, got = 0;
  ASSERT_TRUE(WriteFile(write, "12345", 5, &written, nullptr));
  // Peeking with no buffer only counts the bytes; the read that follows still gets them from the
  // first one on.
  ASSERT_TRUE(PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr));
  EXPECT_EQ(available, 5u);
  char buffer[8];
  ASSERT_TRUE(ReadFile(read, buffer, 3, &got, nullptr));
  EXPECT_EQ(std::string(buffer, got), "123");
  ASSERT_TRUE(PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr));
  EXPECT_EQ(available, 2u);

  ASSERT_TRUE(CloseHandle(write));
  // Bytes written before the close can still be read: of the five, three are gone and "45"
  // remains. The broken pipe is reported only once the pipe is empty.
  ASSERT_TRUE(ReadFile(read, buffer, sizeof buffer, &got, nullptr));
  EXPECT_EQ(std::string(buffer, got), "45");
  EXPECT_FALSE(PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
  EXPECT_FALSE(ReadFile(read, buffer, sizeof buffer, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
  ASSERT_TRUE(CloseHandle(read));

  // The reader gone, a write fails instead of ending this process with SIGPIPE.
  ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
  ASSERT_TRUE(CloseHandle(read));
  EXPECT_FALSE(WriteFile(write, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
  EXPECT_TRUE(CloseHandle(write));
  // A closed handle is refused, not followed.
  EXPECT_FALSE(WriteFile(write, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Instances, CountsTheProcessesOfAProgramByItsFileName) {
  // A program name no other test uses: a copy of cat under a name of this test's.
  const std::string name = "twCount" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CopyFile("/bin/cat", name.c_str(), TRUE));
  EXPECT_EQ(tw::os::CountRunningInstances(name), 0);

  ProcessOptions options;
  // An input pipe that stays open keeps both copies of cat running while they are counted.
  options.input = ChildStream::Pipe;
  StartedProcess first, second;
  const std::string program = "./" + name;
  ASSERT_TRUE(StartProcess({program}, options, &first));
  ASSERT_TRUE(StartProcess({program}, options, &second));
  EXPECT_EQ(tw::os::CountRunningInstances(name), 2);
  std::string lower = name;
  // The cast matters because tolower is undefined for negative values, which a plain char can
  // hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(tw::os::CountRunningInstances(lower), 2);

  for (auto* child : {&first, &second}) {
    // Ends this child's input and so the child. For the first one this works only if the second,
    // started later, did not inherit the writing end of its pipe.
    CloseHandle(child->input);
    child->input = nullptr;
    WaitForExit(child->process);
    CloseAll(*child);
  }
  EXPECT_EQ(tw::os::CountRunningInstances(name), 0);
  // The test program counts itself; at least one is asked for, since other copies of it may be
  // running at the same time.
  EXPECT_GE(tw::os::CountRunningInstances(tw::os::FileNameOfPath(tw::os::ModuleFileName())), 1);
}
