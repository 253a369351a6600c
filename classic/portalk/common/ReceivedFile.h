#pragma once
// Opening a file that takes the received characters as they come (a capture
// or diagnostics file): a new file is created; for one that exists the
// file-exists window asks, with Append as its second button, whether to add
// to it or to empty it first.
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/utility/CastviewArchive.h"

namespace classic {

enum class EReceivedFileOpen { kOpened, kCancelled, kFailed };

// Opens `file` at `path` (closing what it had open). kFailed with the system's
// error in `error` when the file could not be opened or made.
EReceivedFileOpen OpenReceivedFile(TWUtility::CCastviewArchive& file, const std::string& path, CWnd* parent,
                                   DWORD* error);

}  // namespace classic
