#pragma once
// The one way every program of the suite answers a request for its usage:
// "--help", "-h" or "/?" as its first argument prints the usage on standard
// output, and the program ends with 0 without doing anything else.
#include <cstdio>
#include <cstring>
#include <string>

namespace tw::usage {

// "--help" or "-h": for a program whose own rules already answer "/?".
inline bool IsLongHelpRequest(const char* argument) {
  return argument != nullptr && (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0);
}

inline bool IsHelpRequest(const char* argument) {
  return IsLongHelpRequest(argument) || (argument != nullptr && std::strcmp(argument, "/?") == 0);
}

inline void PrintUsage(const std::string& usage) {
  std::fputs(usage.c_str(), stdout);
  if (!usage.empty() && usage.back() != '\n') std::fputc('\n', stdout);
}

// True when the first argument asked for the usage, which is then printed.
inline bool AnswerHelpRequest(int argc, char** argv, const std::string& usage) {
  if (argc < 2 || !IsHelpRequest(argv[1])) return false;
  PrintUsage(usage);
  return true;
}

// The same for "--help" and "-h" only.
inline bool AnswerLongHelpRequest(int argc, char** argv, const std::string& usage) {
  if (argc < 2 || !IsLongHelpRequest(argv[1])) return false;
  PrintUsage(usage);
  return true;
}

}  // namespace tw::usage
