/*
 * Keeps a process-wide list of file paths and deletes those files on request. Each path has a
 * matching removal object for the stop-signal case, and one mutex guards both lists, so that they
 * grow and empty together.
 */
#include "terminals/usbdevices/TemporaryFiles.h"

#include <mutex>
#include <vector>

#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/StagedNames.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

namespace {
std::mutex g_lock;
std::vector<std::string> g_files;  // guarded by g_lock
// A stop signal takes them too.
std::vector<tw::os::RemovedAtStopSignal> g_removals;  // guarded by g_lock
}  // namespace

void AddTemporaryFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_files.push_back(path);
  g_removals.emplace_back(path);
}

void DeleteTemporaryFiles() {
  std::vector<std::string> files;
  std::vector<tw::os::RemovedAtStopSignal> removals;  // let go once the files are gone
  {
    // Both lists are swapped out under the lock and the deletion runs without it, so slow disk
    // work doesn't block a worker adding a path; that path waits for the next call.
    std::lock_guard<std::mutex> lock(g_lock);
    files.swap(g_files);
    removals.swap(g_removals);
  }
  for (const std::string& file : files)
    if (!DeleteFileA(file.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
      TWUtility::CDiagnostics::LogError(tw::os::CrtFormat("Failed to delete the temporary file '%s'.", file.c_str()).c_str(),
                                        GetLastError(), TWUtility::CDiagnostics::LOG_ERRORS);
}

}  // namespace usbDevices
