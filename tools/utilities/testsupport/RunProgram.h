#pragma once
// Runs a program of the suite as a child process, from an argument vector
// (never through a shell), in the current folder, feeding `input` to its
// standard input and collecting its standard output and error.
#include <filesystem>
#include <string>
#include <vector>

namespace tw::testsupport {

struct ProgramRun {
  int exitCode = -1;  // -1 when it could not be started; 128 + N when signal N ended it
  std::string out;
  std::string err;
};

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::string& input = {});

}  // namespace tw::testsupport
