/*
 * Points an archive at a new path, then creates, appends to or empties the file there, depending
 * on whether it exists and what the user chooses.
 */
#include "classic/portalk/common/ReceivedFile.h"

#include "classic/portalk/common/frmFileExists.h"
#include "platform/os/Files.h"

namespace classic {

EReceivedFileOpen OpenReceivedFile(TWUtility::CCastviewArchive& file, const std::string& path, CWnd* parent,
                                   DWORD* error) {
  file.Close();
  // The length passed counts the terminating null.
  file.SetFullPath(path.c_str(), static_cast<int>(path.size()) + 1);
  *error = 0;
  bool opened = false;
  if (tw::os::FileExists(path)) {
    frmFileExists exists(path, "Append", nullptr, parent);
    switch (exists.Ask()) {
      case frmFileExists::EChoice::kAppend: opened = file.ReOpen(error) != 0; break;
      case frmFileExists::EChoice::kOverWrite: opened = file.CreateInitial(error) != 0; break;
      // The old file is already closed and the new path set by now, so cancelling does not bring
      // back what was open; `error` stays 0.
      default: return EReceivedFileOpen::kCancelled;
    }
  } else {
    opened = file.CreateInitial(error) != 0;
  }
  return opened ? EReceivedFileOpen::kOpened : EReceivedFileOpen::kFailed;
}

}  // namespace classic
