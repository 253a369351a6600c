#pragma once
// The companion programs the terminals start for data they do not convert
// themselves: Convert95 for TWL 95 uploads, and the TWL 97 logger software
// on its Java run-time. Each is started with an argument list, never through
// a shell, and is looked at once more after a short pause.
#include <string>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/os/Messages.h"

namespace TWTerminal {

// Where the launchers look for the suite's programs: the running program's
// folder unless set (tests point it at the build's programs); with a
// trailing separator.
void SetLauncherProgramFolder(const std::string& folder);
std::string GetLauncherProgramFolder();

// 1 when Convert95 was started and is still running 100 ms later, or has
// already ended with exit code 0 (with no screen it converts at once and
// ends); else 0, after a message box captioned with row `application`.
int LaunchConvert95(HWND owner, const CString& dataFile, unsigned application);

// The logger software: "javaw" from the search path with the logger's jar of
// <program folder>/PortalkUSB-TWL97/, the Java options of the registered
// command line, the time-zone offset and `extraArguments`. 1 when started.
// Without the jar, "Application not found:" is followed by `wayWithout`, the
// way the caller offers instead, when there is one.
int LaunchPortalkUSBTWL97(int application, HWND owner, const std::vector<std::string>& extraArguments,
                          const std::string& wayWithout = {});
// The logger's automatic export of one data file.
int LaunchAutoExport97(HWND owner, const CString& dataFile, int application);

// Local time less UTC, in seconds.
long long LocalTimeZoneOffsetSeconds();

// The windows of other processes are not visible here: the logger is taken
// to run when a process of this user runs its jar (LaunchPortalkUSB.jar in a
// PortalkUSB-TWL97 folder). 1 when one does.
int IsPortalkUSB_TWL97_Running();
// The rule for window titles: 1 when one begins (20 characters, case
// counting) with "PortalkUSB - TWL97 V".
int IsPortalkUSB_TWL97_Running(const std::vector<std::string>& titles);

}  // namespace TWTerminal
