/*
 * Builds the log line for a failed socket call and passes it to the base log.
 */
#include "libs/sockets/Diagnostics.h"

#include <string>

#include "libs/sockets/ErrorText.h"
#include "platform/os/DebugOutput.h"

namespace TWSockets {

CDiagnostics::CDiagnostics() = default;

CDiagnostics::~CDiagnostics() { OutputDebugString("CDiagnostics::~CDiagnostics()\n"); }

std::string CDiagnostics::WSAErrorLine(const char* text, DWORD error) {
  const int code = static_cast<int>(error);
  // A null text counts as empty. "bind" with 10048 gives "bind - Error #10048 - WSAEADDRINUSE -
  // Address is in use".
  return std::string(text ? text : "") + " - Error #" + std::to_string(code) + " - " + GetErrorText(code);
}

int CDiagnostics::LogWSAError(const char* text, DWORD error, int level) {
  return TWUtility::CDiagnostics::Log(WSAErrorLine(text, error).c_str(), level);
}

}  // namespace TWSockets
