#pragma once
// The diagnostics log with the socket library's one addition: a line for a
// failed socket call with the Winsock text of its error.
#include <string>

#include "platform/os/Win.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

class CDiagnostics : public TWUtility::CDiagnostics {
 public:
  // Logs "text - Error #error - <its text>" at the level; what the log's Log
  // returns (0 when the log is off or the level above its own).
  static int LogWSAError(const char* text, DWORD error, int level);
  // The line that LogWSAError writes.
  static std::string WSAErrorLine(const char* text, DWORD error);

 private:
  CDiagnostics();
  ~CDiagnostics() override;
};

}  // namespace TWSockets
