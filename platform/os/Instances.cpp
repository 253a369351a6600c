#include "platform/os/Instances.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <fstream>

namespace tw::os {
namespace {

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The file name of the process's program, or empty when it cannot be read.
std::string ProgramName(const std::string& processFolder) {
  char target[4096];
  ssize_t n = ::readlink((processFolder + "/exe").c_str(), target, sizeof target - 1);
  if (n <= 0) return {};
  std::string path(target, static_cast<std::size_t>(n));
  // A program file replaced while it runs reads as "<path> (deleted)".
  const std::string deleted = " (deleted)";
  if (path.size() > deleted.size() &&
      path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
    path.resize(path.size() - deleted.size());
  return path.substr(path.find_last_of('/') + 1);
}

// The command name from "<pid> (<name>) <state> ..."; empty for a process
// that has ended and waits to be reaped.
std::string CommandName(const std::string& processFolder) {
  std::ifstream in(processFolder + "/stat");
  std::string stat;
  std::getline(in, stat);
  std::size_t open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  if (stat.compare(close + 1, 2, " Z") == 0) return {};
  return stat.substr(open + 1, close - open - 1);
}

}  // namespace

int CountRunningInstances(const std::string& programFileName) {
  constexpr std::size_t kCommLength = 15;
  DIR* proc = ::opendir("/proc");
  if (!proc) return 0;
  int count = 0;
  while (dirent* entry = ::readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
    const std::string folder = "/proc/" + pid;
    std::string name = ProgramName(folder);
    if (!name.empty()) {
      count += SameName(name, programFileName);
      continue;
    }
    std::string command = CommandName(folder);
    if (!command.empty() && SameName(command, programFileName.substr(0, kCommLength))) ++count;
  }
  ::closedir(proc);
  return count;
}

}  // namespace tw::os
