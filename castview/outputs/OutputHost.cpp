/*
 * Keeps one process-wide pointer to the program's host and answers with a static default object
 * while it is null; the temporary folder is TMPDIR, or /tmp when that is unset or empty.
 */
#include "castview/outputs/OutputHost.h"

#include <cstdlib>

namespace CV2004 {

std::string COutputHost::GetTempFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

namespace {
COutputHost*& CurrentHost() {
  static COutputHost* host = nullptr;
  return host;
}
}  // namespace

COutputHost& GetOutputHost() {
  static COutputHost fallback;
  COutputHost* host = CurrentHost();
  return host ? *host : fallback;
}

void SetOutputHost(COutputHost* host) { CurrentHost() = host; }

}  // namespace CV2004
