#include "libs/sockets/Diagnostics.h"

#include <string>

#include "libs/sockets/ErrorText.h"
#include "platform/os/DebugOutput.h"

namespace TWSockets {

CDiagnostics::CDiagnostics() = default;

CDiagnostics::~CDiagnostics() { OutputDebugString("CDiagnostics::~CDiagnostics()\n"); }

int CDiagnostics::LogWSAError(const char* text, DWORD error, int level) {
  const int code = static_cast<int>(error);
  const std::string line =
      std::string(text ? text : "") + " - Error #" + std::to_string(code) + " - " + GetErrorText(code);
  return TWUtility::CDiagnostics::Log(line.c_str(), level);
}

}  // namespace TWSockets
