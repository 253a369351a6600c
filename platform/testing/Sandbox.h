#pragma once
// Every test runs in a fresh folder of its own. The known folders a program
// reads (TMP, LOCALAPPDATA, APPDATA, USERPROFILE, HOME and the XDG folders)
// point into it, so nothing a test does reaches the real user's files.
#include <filesystem>
#include <string>

namespace tw::testing {

// The current test's folder; it is also the working directory.
const std::filesystem::path& SandboxDir();

// The full path of a program or module of the suite in the build's bin folder.
std::filesystem::path BinPath(const std::string& name);
// The full path of a module or program built for tests only (tests/helpers, not the bin folder).
std::filesystem::path TestHelperPath(const std::string& name);

// Writes bytes to a file (made with its folders), returning its path.
std::filesystem::path WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// A program in the sandbox standing in for one a program starts and leaves
// running (a viewer, the desktop's opener): it writes its arguments, one a
// line, to `<name>.args` in the sandbox and ends. Returns its path.
std::filesystem::path WriteRecordingProgram(const std::string& name);
// What the recording program of that name was given, once it has run: waits
// for its file (a few real seconds at most, since it is another process),
// empty when it never came.
std::string RecordedArguments(const std::string& name);

// Creates the sandbox for the test that starts and removes the one that ends.
void EnterSandbox(const std::string& testName);
void LeaveSandbox();

}  // namespace tw::testing
