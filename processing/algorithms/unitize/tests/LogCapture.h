#pragma once
// The diagnostics log of a test, kept in the sandbox at the most detailed
// level, and read back line by line without the date and time.
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

class LogCapture {
 public:
  LogCapture() { TWUtility::CDiagnostics::Initialize("unitize.log", 3, 1); }
  ~LogCapture() { TWUtility::CDiagnostics::Cleanup(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The texts logged so far ("MM/DD/YYYY hh:mm:ss " cut off).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(tw::testing::ReadFile("unitize.log"));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 20) lines.push_back(line.substr(20));
    }
    return lines;
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& line : Lines()) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  std::string All() const {
    std::string text;
    for (const auto& line : Lines()) text += line + "\n";
    return text;
  }
};
