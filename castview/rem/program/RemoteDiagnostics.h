#pragma once
// CastviewRem's diagnostics log: its settings under [Diagnostics for
// Castview Remote] of CastviewRem.ini, starting it, and the Diagnostics
// command, whose dialog changes them and starts the log afresh.
#include <string>

#include "platform/mfc/Afx.h"

namespace CVRem {

inline constexpr const char* kRemoteDiagnosticsSection = "Diagnostics for Castview Remote";

struct SRemoteLogSettings {
  int keepLog = 1;
  int level = 2;
  // CRLog.txt in the program's folder under the local application data (or
  // the current folder) when the settings name none.
  std::string path;
};

SRemoteLogSettings ReadRemoteLogSettings(const std::string& iniFilePath);
void WriteRemoteLogSettings(const std::string& iniFilePath, const SRemoteLogSettings& settings);
// Opens the log when it is to be kept, and says so (or that it failed) on
// the debugger output, "Diagnostics will be logged for <debuggerName> in ...".
// True when the log was opened.
bool StartRemoteLog(const SRemoteLogSettings& settings, const char* debuggerName);
// The diagnostics dialog on the settings; on OK the log is closed, the
// settings written and the log started again with them. The dialog's result.
INT_PTR RunRemoteDiagnosticsDialog(CWnd* parent, const std::string& iniFilePath);

}  // namespace CVRem
