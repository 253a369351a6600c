#pragma once
// The main of a benchmark whose figures are compared with python3-gsw's on
// the machine at hand: the benchmarks first, then the reference script's
// rates, in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace tw::bench {

inline int RunBenchmarksThenPythonReference(int argc, char** argv, const std::string& script) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::string program = "/usr/bin/python3";
  std::string scriptPath = script;
  char* args[] = {program.data(), scriptPath.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, args, environ) != 0) {
    std::printf("python3-gsw: not run (no /usr/bin/python3)\n");
    return 0;
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("python3-gsw: not measured (no gsw module)\n");
  return 0;
}

}  // namespace tw::bench
