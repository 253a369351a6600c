/*
 * Opens documents by starting another program on them and reports the outcome in the number form
 * Windows callers expect. ShellExecute checks the verb and the file first, then sends text files
 * to StartTextViewer and the rest to StartDesktopOpener; both end in StartDetached, which does not
 * wait for the child. HasScreenSession stands apart and reads only environment variables.
 */
#include "platform/os/Shell.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"

namespace tw::os {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The child gets null streams, so it neither reads this program's input nor mixes its output into
// it. Closing the process handle only gives up our reference; the child runs on. True means
// started, not that the document was shown.
bool StartDetached(const std::vector<std::string>& arguments) {
  ProcessOptions options;
  options.input = ChildStream::Null;
  options.output = ChildStream::Null;
  options.error = ChildStream::Null;
  StartedProcess started;
  if (!StartProcess(arguments, options, &started)) return false;
  CloseHandle(started.process);
  return true;
}

// A viewer command is a program and its first words; the file comes last.
bool StartViewer(const std::string& command, const std::string& path) {
  // With the command "edit -r" and the path "/tmp/my notes.txt" the list becomes "edit", "-r",
  // "/tmp/my notes.txt": the path is added after the split, so its blanks do not break it.
  std::vector<std::string> arguments;
  std::istringstream words(command);
  for (std::string w; words >> w;) arguments.push_back(w);
  if (arguments.empty()) return false;
  arguments.push_back(path);
  return StartDetached(arguments);
}

bool IsTextDocument(const std::string& path) {
  const std::string name = FileNameOfPath(path);
  // Only the last dot counts: "a.txt.gz" gives ".gz" and is no text, while "A.LOG" gives ".LOG"
  // and matches.
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = name.substr(dot);
  for (const char* text : {".txt", ".log", ".ini"})
    if (::strcasecmp(extension.c_str(), text) == 0) return true;
  return false;
}

HINSTANCE Result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code)); }

}  // namespace

bool HasScreenSession() {
  const std::string forced = Env("TW_DISPLAY");
  if (forced == "screen") return true;
  if (forced == "headless") return false;
  const std::string platform = Env("QT_QPA_PLATFORM");
  if (platform == "offscreen" || platform == "minimal") return false;
  return !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty();
}

bool StartTextViewer(const std::string& path) {
  std::string viewer = EnvironmentVariable("VISUAL").value_or("");
  if (viewer.empty()) viewer = EnvironmentVariable("EDITOR").value_or("");
  // Once a viewer is named its result is final: a failed start does not fall back to the desktop's
  // opener.
  if (!viewer.empty()) return StartViewer(viewer, path);
  if (StartDesktopOpener(path)) return true;
  // A system without a desktop still shows the text: in the suite's own
  // viewer, beside this program, which leaves the file where it is.
  return StartDetached({ProgramFolder() + "TWLTempFileViewer", "/Path=" + path});
}

bool StartDesktopOpener(const std::string& path) { return StartViewer("xdg-open", path); }

}  // namespace tw::os

HINSTANCE ShellExecute(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int) {
  using tw::os::Result;
  if (verb && *verb && ::strcasecmp(verb, "open") != 0) return Result(SE_ERR_NOASSOC);
  if (!file || !*file) return Result(SE_ERR_FNF);
  struct stat info {};
  // Checked before anything starts, because a detached opener could not report a missing file
  // through this result.
  if (::stat(file, &info) != 0) {
    const DWORD error = tw::os::SetPathError(file);
    if (error == ERROR_PATH_NOT_FOUND) return Result(SE_ERR_PNF);
    if (error == ERROR_ACCESS_DENIED) return Result(SE_ERR_ACCESSDENIED);
    return Result(SE_ERR_FNF);
  }
  const bool started = tw::os::IsTextDocument(file) ? tw::os::StartTextViewer(file) : tw::os::StartDesktopOpener(file);
  if (!started) return Result(GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? 0 : SE_ERR_NOASSOC);
  return Result(42);
}
