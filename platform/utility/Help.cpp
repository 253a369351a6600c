#include "platform/utility/Help.h"

#include <mutex>

#include "platform/os/Files.h"

namespace TWUtility {
namespace {

std::mutex g_mutex;
std::string g_helpPath;

}  // namespace

void CHelp::InitializeHtmlHelpPath(const char* fileName, HINSTANCE instance) {
  const std::string name = fileName ? fileName : "";
  std::string path = name;
  if (tw::os::LastPathSeparator(name) == std::string::npos) {
    char module[MAX_PATH] = {};
    GetModuleFileName(instance, module, sizeof module);
    path = tw::os::FolderOfPath(module) + name;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_helpPath = path;
}

HWND CHelp::LaunchHtmlHelp(DWORD_PTR topic, UINT command) {
  const std::string path = GetHtmlHelpPath();
  if (command == kContext) return HtmlHelp(nullptr, path.c_str(), HH_HELP_CONTEXT, topic);
  return HtmlHelp(nullptr, path.c_str(), HH_DISPLAY_TOC, 0);
}

std::string CHelp::GetHtmlHelpPath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_helpPath;
}

}  // namespace TWUtility
