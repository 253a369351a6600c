#include "platform/utility/Help.h"

#include <mutex>

#include "platform/os/Process.h"
#include "platform/utility/Paths.h"

namespace TWUtility {

namespace {
std::mutex g_mutex;
std::string g_path;
std::vector<CHelp::Request> g_requests;
}  // namespace

void CHelp::InitializeHtmlHelpPath(LPCTSTR helpFileName, HINSTANCE) {
  char module[4096] = "";
  GetModuleFileName(nullptr, module, sizeof module);
  std::string folder;
  ExtractDirectory(module, folder, 1);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_path = folder + (helpFileName ? helpFileName : "");
}

int CHelp::LaunchHtmlHelp(int topic, int command) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_requests.push_back({g_path, topic, command});
  return 1;
}

std::string CHelp::HtmlHelpPath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_path;
}

std::vector<CHelp::Request> CHelp::Requests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_requests;
}

}  // namespace TWUtility
