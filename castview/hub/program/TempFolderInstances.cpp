/*
 * Marks this process as a user of a temporary folder by locking the first byte of a file named for
 * its process id, and finds the other users by trying the same lock on their files. A lock that is
 * granted shows that the owner has gone, so that file is deleted; a refused one counts.
 */
#include "castview/hub/program/TempFolderInstances.h"

#include <unistd.h>

#include "platform/os/Files.h"
#include "platform/os/Handles.h"

namespace CV2004 {
namespace {

HANDLE OpenLockFile(const std::string& path) {
  return CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

CTempFolderInstances::CTempFolderInstances(const std::string& folder, const std::string& program)
    : m_strFolder(folder) {
  if (folder.empty()) return;
  m_strOwnLock = tw::os::JoinPath(folder, program + "-" + std::to_string(::getpid()) + ".lock");
  m_hLock = OpenLockFile(m_strOwnLock);
  // A file that cannot be locked is treated like one that cannot be opened: the invalid handle
  // tells the destructor that there is nothing to give back.
  if (m_hLock != INVALID_HANDLE_VALUE && !tw::os::LockRange(m_hLock, 0, 1, true, 0)) {
    CloseHandle(m_hLock);
    m_hLock = INVALID_HANDLE_VALUE;
  }
  // A run ended by a stop signal leaves no lock of its own behind.
  if (m_hLock != INVALID_HANDLE_VALUE) m_lockRemoval.Hold(m_strOwnLock);
}

CTempFolderInstances::~CTempFolderInstances() {
  if (m_hLock == INVALID_HANDLE_VALUE) return;
  DeleteFile(m_strOwnLock.c_str());
  CloseHandle(m_hLock);
}

int CTempFolderInstances::CountOthers(const std::string& program) const {
  if (m_strFolder.empty()) return 0;
  int others = 0;
  for (const std::string& path : tw::os::FindFilesMatching(m_strFolder, program + "-*.lock")) {
    // This process is not one of the others.
    if (path == m_strOwnLock) continue;
    const HANDLE file = OpenLockFile(path);
    if (file == INVALID_HANDLE_VALUE) continue;
    if (tw::os::LockRange(file, 0, 1, true, 0)) {
      // Nobody holds it: its program has ended.
      DeleteFile(path.c_str());
    } else {
      ++others;
    }
    CloseHandle(file);
  }
  return others;
}

}  // namespace CV2004
