/*
 * Starts Convert95 and the TWL97 logger as separate processes, and tells the user and the log when
 * a start fails. Both launchers find the program folder, test that the program is there, build an
 * argument list, start the process and look at it again through ReadExitCodeAfterPause. They
 * differ in what counts as success: Convert95 must still run or have ended with 0, while for the
 * logger a readable exit code is enough. The program folder is shared state behind a mutex. The
 * check for a running logger searches /proc and hands its finding to the window-title rule.
 */
#include "terminal/link/Launchers.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Process.h"
#include "platform/os/SystemError.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TerminalCommandLineInfo.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

// Joined directly with the jar's name, so the slash at the end is needed. Both the launch and the
// /proc search use it, and they must agree for a started logger to be found.
constexpr char kLoggerFolder[] = "PortalkUSB-TWL97/";
constexpr char kLoggerJar[] = "LaunchPortalkUSB.jar";
constexpr char kLoggerTitle[] = "PortalkUSB - TWL97 V";

std::mutex g_folderLock;
std::string g_programFolder;

// A message box with the error icon, captioned with the row's program.
void ShowError(HWND owner, unsigned application, const std::string& text) {
  // An application number without a row gives an empty caption, not a failure.
  const SApplicationData* row = GetApplicationData(application);
  MessageBox(owner, text.c_str(), row ? row->m_szProgramName : "", MB_OK | MB_ICONERROR);
}

// For messages and the log. No quotes are added, so an argument with a blank looks like two here;
// the process itself is started from the list.
std::string Joined(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + argument;
  return line;
}

// After the pause: the started program's exit code (STILL_ACTIVE while it
// runs); false, shown and logged, when it cannot be read. The handle is
// closed either way.
bool ReadExitCodeAfterPause(HWND owner, unsigned application, HANDLE process, const std::vector<std::string>& arguments,
                            DWORD* code) {
  // Gives a program that fails at once the time to end, so that its exit code can show it.
  Sleep(100);
  const BOOL read = GetExitCodeProcess(process, code);
  // Taken before CloseHandle and the message box, which can both change the last error.
  const DWORD error = GetLastError();
  CloseHandle(process);
  if (read) return true;
  ShowError(owner, application, "Failed to launch " + Joined(arguments) + " - see error log for details");
  CDiagnostics::LogError("GetExitCodeProcess failed.", error, CDiagnostics::LOG_ERRORS);
  return false;
}

// stat follows symbolic links, so a link to a file passes, while a folder of that name does not.
bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

void SetLauncherProgramFolder(const std::string& folder) {
  std::lock_guard<std::mutex> hold(g_folderLock);
  g_programFolder = folder;
  // Callers join names directly to the folder, so a missing slash is added. An empty folder stays
  // empty, which brings back the running program's own folder.
  if (!g_programFolder.empty() && g_programFolder.back() != '/') g_programFolder += '/';
}

std::string GetLauncherProgramFolder() {
  {
    // The lock is held just for the copy and is released before the system is asked for the
    // default.
    std::lock_guard<std::mutex> hold(g_folderLock);
    if (!g_programFolder.empty()) return g_programFolder;
  }
  return tw::os::ProgramFolder();
}

int LaunchConvert95(HWND owner, const CString& dataFile, unsigned application) {
  const std::string folder = GetLauncherProgramFolder();
  if (folder.empty()) {
    CDiagnostics::LogError("GetModuleFileName failed in TWTerminal::LaunchConvert95().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    ShowError(owner, application, "Failed to launch Convert95. See log for details.");
    return 0;
  }
  const std::string program = folder + "Convert95";
  if (!IsRegularFile(program)) {
    ShowError(owner, application, "Application not found:\n\n" + program);
    return 0;
  }
  std::vector<std::string> arguments{program, dataFile.GetString()};
  // Convert95 then keeps its settings in the same file as the terminal.
  const std::string iniName = GetIniFileName();
  // Takes off an extension of three characters: "Terminal.ini" has its dot at 12 - 4 = 8 and gives
  // "/IniFile=Terminal". For a name of another shape the option is left out.
  if (iniName.size() > 4 && iniName[iniName.size() - 4] == '.')
    arguments.push_back("/IniFile=" + iniName.substr(0, iniName.size() - 4));
  tw::os::StartedProcess process;
  if (!tw::os::StartProcess(arguments, tw::os::ProcessOptions{}, &process)) {
    // Saved first, because showing the message box can replace the last error before it is logged.
    const DWORD error = GetLastError();
    ShowError(owner, application, "Failed to launch Convert95 - see error log for details");
    CDiagnostics::LogError("CreateProcess() failed.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  DWORD code = 0;
  if (!ReadExitCodeAfterPause(owner, application, process.process, arguments, &code)) return 0;
  // A program that ended within the pause still counts as launched when its code is 0; another
  // code gives the message below.
  if (code == STILL_ACTIVE || code == 0) return 1;
  ShowError(owner, application, "We launched Convert95 but it went away!!!");
  return 0;
}

long long LocalTimeZoneOffsetSeconds() {
  // One instant, seen as local time and as UTC.
  const std::time_t now = tw::os::CurrentTime();
  std::tm local{};
  std::tm utc{};
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
  // Reads both sets of clock fields as if they were UTC, so their difference is the offset. At
  // 12:00 UTC a clock two hours ahead shows 14:00, which gives 7200; summer time is included, as
  // the local fields already hold it.
  auto seconds = [](const std::tm& t) {
    std::tm copy = t;
    copy.tm_isdst = 0;
    return static_cast<long long>(timegm(&copy));
  };
  return seconds(local) - seconds(utc);
}

int LaunchPortalkUSBTWL97(int application, HWND owner, const std::vector<std::string>& extraArguments,
                          const std::string& wayWithout) {
  const unsigned row = static_cast<unsigned>(application);
  std::vector<std::string> options;
  // Without a registered command line the logger starts with no options from it.
  if (const CTerminalCommandLineInfo* line = CTerminalCommandLineInfo::GetGlobalInstance()) {
    if (line->m_bHasJavaMaximumHeapOption) options.push_back(line->m_strJavaMaximumHeapOption.GetString());
    if (line->m_bHasJavaInitialHeapOption) options.push_back(line->m_strJavaInitialHeapOption.GetString());
    if (line->m_bHasTimeZoneOption) options.push_back(line->m_strTimeZoneOption.GetString());
    if (line->m_bCal) options.push_back("-cal");
    if (line->m_bDebug) options.push_back("-debug");
    if (line->m_bLoop) options.push_back("-loop");
  }
  // The options become separate arguments, so a blank kept in front would be part of the option
  // and hide its leading dash.
  for (std::string& option : options)
    while (!option.empty() && option.front() == ' ') option.erase(0, 1);
  const long long offset = LocalTimeZoneOffsetSeconds();
  const std::string base = GetLauncherProgramFolder();
  if (base.empty()) {
    CDiagnostics::LogError("GetModuleFileName failed in TWTerminal::LaunchExport97().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    ShowError(owner, row, "Failed to launch PortalkUSB-TWL97. See log for details.");
    return 0;
  }
  const std::string folder = base + kLoggerFolder;
  const std::string jar = folder + kLoggerJar;
  if (!IsRegularFile(jar)) {
    ShowError(owner, row, "Application not found:\n\n" + jar + (wayWithout.empty() ? "" : "\n\n" + wayWithout));
    return 0;
  }
  std::vector<std::string> arguments{"javaw", "-jar", jar};
  // Java passes what follows the jar's name to the jar's own program, so the heap options go there
  // too. The caller's extra arguments come last.
  arguments.insert(arguments.end(), options.begin(), options.end());
  // An offset of more than a day either way is left out, and the logger then starts without this
  // argument.
  if (offset >= -86400 && offset <= 86400) arguments.push_back("-TimeZoneOffset=" + std::to_string(offset));
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  CDiagnostics::Log(Joined(arguments).c_str(), CDiagnostics::LOG_INFORMATION);
  tw::os::ProcessOptions processOptions;
  // The logger, and the checker below, run with the logger's folder as their working folder.
  processOptions.folder = folder;
  tw::os::StartedProcess process;
  if (!tw::os::StartProcess(arguments, processOptions, &process)) {
    const DWORD error = GetLastError();
    ShowError(owner, row, "Failed to launch PortalkUSB.  Java runtime environment1.6.0_01 or greater is required.");
    CDiagnostics::LogError("CreateProcess() failed.", error, CDiagnostics::LOG_ERRORS);
    // The checker tells the user which Java run-time is missing.
    const std::vector<std::string> checker{folder + "Check4Java"};
    CDiagnostics::Log(Joined(checker).c_str(), CDiagnostics::LOG_INFORMATION);
    tw::os::StartedProcess check;
    // The checker is not waited for; its handle is closed at once, and the launch still reports 0.
    if (tw::os::StartProcess(checker, processOptions, &check)) CloseHandle(check.process);
    return 0;
  }
  DWORD code = 0;
  // Unlike Convert95, the value of the code is not looked at: a logger that has already ended also
  // gives 1.
  return ReadExitCodeAfterPause(owner, row, process.process, arguments, &code) ? 1 : 0;
}

int LaunchAutoExport97(HWND owner, const CString& dataFile, int application) {
  // Option and path form one argument, so a path with blanks needs no quotes.
  return LaunchPortalkUSBTWL97(application, owner, {std::string("-autoExport=") + dataFile.GetString()});
}

int IsPortalkUSB_TWL97_Running(const std::vector<std::string>& titles) {
  for (const std::string& title : titles) {
    // "PortalkUSB - TWL97 V1.2" matches; "PortalkUSB - TWL97", with 18 characters, is too short.
    if (title.compare(0, 20, kLoggerTitle, 20) != 0 || title.size() < 20) continue;
    CDiagnostics::Log(
        "PortalkUSB - TWL97 is already running.  PortalkV2 will not launch a second instance of PortalkUSB - TWL97.",
        CDiagnostics::LOG_INFORMATION);
    return 1;
  }
  return 0;
}

int IsPortalkUSB_TWL97_Running() {
  const std::string jarTail = std::string(kLoggerFolder) + kLoggerJar;
  std::vector<std::string> titles;
  DIR* processes = ::opendir("/proc");
  if (!processes) return 0;
  const uid_t user = ::getuid();
  while (const dirent* entry = ::readdir(processes)) {
    // The process folders in /proc are named by their numbers; other entries are passed over.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    struct stat status {};
    // A process can end between the listing and this call; stat then fails and the entry is
    // skipped, as are other users' processes.
    if (::stat(folder.c_str(), &status) != 0 || status.st_uid != user) continue;
    const auto commandLine = tw::os::ReadWholeFile(folder + "/cmdline");
    if (!commandLine) continue;
    // Its arguments, NUL-separated; the logger runs its jar.
    for (std::size_t at = 0; at < commandLine->size();) {
      const std::size_t end = commandLine->find('\0', at);
      const std::string argument = commandLine->substr(at, end == std::string::npos ? std::string::npos : end - at);
      // Compares the end of the argument, so the suite may lie anywhere:
      // "/opt/suite/PortalkUSB-TWL97/LaunchPortalkUSB.jar" matches, the bare jar name does not.
      if (argument.size() >= jarTail.size() &&
          argument.compare(argument.size() - jarTail.size(), jarTail.size(), jarTail) == 0) {
        // The bare prefix is exactly the 20 characters that the title rule asks for, so the call
        // at the end returns 1 and writes the log line.
        titles.emplace_back(kLoggerTitle);
        break;
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
    if (!titles.empty()) break;
  }
  ::closedir(processes);
  return IsPortalkUSB_TWL97_Running(titles);
}

}  // namespace TWTerminal
