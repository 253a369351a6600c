// Usage: tw_diagnostics_writer <log path> <tag> <lines>
// Appends <lines> lines "<tag> line <n> ..." to the diagnostics log at <path>.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/utilities/diagnostics/Diagnostics.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  using TWUtility::CDiagnostics;
  if (!CDiagnostics::Initialize(argv[1], CDiagnostics::LOG_INFORMATION, 0)) return 3;
  const int lines = std::atoi(argv[3]);
  const std::string padding(120, 'x');  // long lines make torn writes visible
  int failures = 0;
  for (int i = 0; i < lines; ++i) {
    std::string text = std::string(argv[2]) + " line " + std::to_string(i) + " " + padding;
    if (!CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_INFORMATION)) ++failures;
  }
  CDiagnostics::Cleanup();
  return failures == 0 ? 0 : 1;
}
