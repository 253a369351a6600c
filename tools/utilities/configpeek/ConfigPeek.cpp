/*
 * Loads one configuration file, shows it through a display function the caller can replace, and
 * turns the outcome into an exit code. Run checks the arguments, starts the diagnostics log only
 * when a log path is given, and leaves the rest to Peek, which returns at the first step that
 * fails. Peek also turns whatever the display throws into an exit code, so Run still gets to write
 * the closing log line and clean up the log.
 */
#include "tools/utilities/configpeek/ConfigPeek.h"

#include <strings.h>

#include <charconv>
#include <ostream>

#include "platform/config/ConfigCTD.h"
#include "platform/mfc/Exception.h"
#include "platform/os/Files.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/MessageBox.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace tw::configpeek {
namespace {

using TWUtility::CDiagnostics;

bool IsUsageRequest(const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 3) return true;
  // With two or three arguments the first is a file path, even if it reads "?".
  if (args.size() != 1) return false;
  for (const char* s : {"?", "/?", "h", "/h"})
    if (strcasecmp(args[0].c_str(), s) == 0) return true;
  return false;
}

// A whole non-negative number; anything else gives the default level.
int LogLevel(const std::vector<std::string>& args) {
  if (args.size() < 3) return kDefaultLogLevel;
  const std::string& text = args[2];
  int level = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  // The number must take up the whole text: "3x" yields 3 but stops before the x, so the default 2
  // is used, as it is for "", "-1" and a number too large for an int.
  if (error != std::errc() || end != text.data() + text.size() || level < 0)
    return kDefaultLogLevel;
  return level;
}

// The path as the file stands on disk, whatever the case of its letters.
std::string OnDisk(const std::string& path) {
  auto found = tw::os::FindFileNoCase(path);
  return found ? *found : path;
}

// Loads and shows the file; the exit code.
int Peek(const std::string& path, std::ostream& err, const Display& display) {
  CConfigCTD holder;
  holder.m_nSetting = 4;

  // The lookup ignores case, while the message and the load below keep the path as typed. A folder
  // of that name fails here too.
  if (!IsFile(OnDisk(path).c_str())) {
    err << "input file not found: " << path << '\n';
    CDiagnostics::Log("ConfigPeek: Input file not found", CDiagnostics::LOG_ERRORS);
    return kExitFailed;
  }
  if (!holder.SelectConFile(path.c_str())) {
    err << "SelectConFile failed for " << path;
    CDiagnostics::Log("ConfigPeek: SelectConFile failed.", CDiagnostics::LOG_ERRORS);
    return kExitFailed;
  }
  try {
    if (!display(holder)) {
      err << "DispSelectedConFile failed for " << path;
      CDiagnostics::Log("ConfigPeek: DispSelectedConFile failed.", CDiagnostics::LOG_ERRORS);
      return kExitFailed;
    }
  } catch (CUserException* e) {
    // These exceptions are thrown as pointers, so the handler has to release them. CUserException
    // derives from CException, so its clause must come first to be reached.
    e->Delete();
    CDiagnostics::Log("DisplaySelectedConFile through a CUserException.", CDiagnostics::LOG_ERRORS);
    return kExitFailed;
  } catch (CException* e) {
    e->Delete();
    CDiagnostics::Log("DisplaySelectedConFile through a CException.", CDiagnostics::LOG_ERRORS);
    return kExitFailed;
  } catch (...) {
    // Takes everything else, such as a std::runtime_error. Like the two handlers above it writes
    // to the log only and leaves err empty.
    CDiagnostics::Log(
        "DisplaySelectedConFile through an Exception...No further information is available.",
        CDiagnostics::LOG_ERRORS);
    return kExitFailed;
  }
  return kExitShown;
}

}  // namespace

int ShowConfiguration(CConfigCTD& holder) {
  const CCTD* configuration = holder.GetCTD();
  // Zero counts as not shown, which Peek reports as a failed display.
  if (!configuration) return 0;
  // The library's configuration dialog for someone at the screen; headless
  // (nobody to close a dialog) the same configuration as its report.
  if (tw::mfc::CurrentRenderer().HasUser()) return holder.DispSelectedConFile(nullptr, 1);
  std::string report = configuration->GetReportText(holder.GetConFilePath());
  return MessageBox(nullptr, report.c_str(), configuration->GetCTD_Name(),
                    MB_OK | MB_ICONINFORMATION) == IDOK;
}

const char* Usage() { return "usage: ConfigPeek con_file_path [log_file_path [log_level]]\n"; }

int Run(const std::vector<std::string>& args, std::ostream& err, const Display& display) {
  // Comes before the log is started, so a usage request writes no log file.
  if (IsUsageRequest(args)) {
    err << Usage();
    return kExitFailed;
  }
  if (args.size() >= 2) {
    TWUtility::CheckOldIniPath("TW_ConfigCTD.ini");
    CDiagnostics::Initialize(args[1].c_str(), LogLevel(args), 0);
    CDiagnostics::Log("ConfigPeek is starting up.", CDiagnostics::LOG_ERRORS);
  }
  int code = Peek(args[0], err, display);
  // Reached without a log path as well; no log file comes of it then.
  CDiagnostics::Log("ConfigPeek is shutting down.", CDiagnostics::LOG_ERRORS);
  CDiagnostics::Cleanup();
  return code;
}

}  // namespace tw::configpeek
