#pragma once
// CastviewRem's command line: only switches (a leading / or -) count.
// "InternalTest=<setup>" opens that setup at start-up and asks for the
// automatic start; "QueueTest" keeps the data provider from ever waiting for
// the display queues.
#include <string>
#include <vector>

namespace CVRem {

struct SRemoteCommandLine {
  int m_bInternalTest = 0;
  int m_bQueueTest = 0;
  // Empty when the switch was missing or its path too long (260 or more).
  std::string m_strPsaPath;
};

SRemoteCommandLine ParseRemoteCommandLine(const std::vector<std::string>& arguments);

}  // namespace CVRem
