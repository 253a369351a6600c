#pragma once
// The programs that use one temporary folder. Castview and CastviewRem make
// their temporary files with the same prefixes in the same folder, so a
// program may clear leftovers only while no other program uses the folder.
// Each running program holds a lock on a file of its own there,
// "<program>-<process id>.lock", for its whole run; a lock file that nobody
// holds is the leftover of a program that ended and is removed. Counted per
// folder, a run under another user's or a test's temporary folder is never
// mistaken for one that shares this folder.
#include <string>

#include "platform/os/Handles.h"
#include "platform/os/StagedNames.h"

namespace CV2004 {

class CTempFolderInstances {
 public:
  // Takes this program's lock in the folder (ending with a separator).
  CTempFolderInstances(const std::string& folder, const std::string& program);
  ~CTempFolderInstances();
  CTempFolderInstances(const CTempFolderInstances&) = delete;
  CTempFolderInstances& operator=(const CTempFolderInstances&) = delete;

  // The other running programs of that name that use the folder.
  int CountOthers(const std::string& program) const;

 private:
  std::string m_strFolder;
  std::string m_strOwnLock;
  HANDLE m_hLock = INVALID_HANDLE_VALUE;
  tw::os::RemovedAtStopSignal m_lockRemoval;
};

}  // namespace CV2004
