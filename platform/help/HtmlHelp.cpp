/*
 * Keeps a list of help calls for the whole process and, with a screen session, tries to open the
 * named file on the desktop. The call builds its record first, fills in the opened path if the
 * opener started, and then appends it under the mutex that the reading and clearing functions
 * share.
 */
#include "platform/help/HtmlHelp.h"

#include <mutex>

#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/Shell.h"

namespace tw::help {
namespace {

std::mutex g_mutex;
std::vector<HelpRequest> g_requests;

// A file named without a folder lies beside the program, as help files do.
std::string HelpFilePath(const std::string& file) {
  const std::string path = os::LastPathSeparator(file) == std::string::npos ? os::ProgramFolder() + file : file;
  return os::FindFileNoCase(path).value_or("");
}

}  // namespace

std::vector<HelpRequest> Requests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_requests;
}

void ClearRequests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_requests.clear();
}

}  // namespace tw::help

HWND HtmlHelp(HWND, LPCSTR file, UINT command, DWORD_PTR data) {
  tw::help::HelpRequest request;
  request.file = file ? file : "";
  request.command = command;
  request.data = data;
  if (command != HH_CLOSE_ALL && !request.file.empty() && tw::os::HasScreenSession()) {
    const std::string path = tw::help::HelpFilePath(request.file);
    if (!path.empty() && tw::os::StartDesktopOpener(path)) request.shownPath = path;
  }
  // The lock is taken after the file search and the opener, so neither holds up a thread reading
  // the list.
  std::lock_guard<std::mutex> lock(tw::help::g_mutex);
  tw::help::g_requests.push_back(std::move(request));
  return nullptr;
}
