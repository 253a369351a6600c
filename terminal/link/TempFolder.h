#pragma once
// The terminal programs' folder for temporary files, and the default path of
// their diagnostics log.
//
// The temporary folder is PortalkV2 inside a folder of this user's alone in
// the system's temporary folder (made with owner-only rights and refused when
// someone else owns it or may write into it), so no other user can plant a
// file or a link where the terminals write their temporary files.
#include "platform/mfc/String.h"

namespace TWTerminal {

// Makes the folder when missing and keeps it, ending with a separator.
// 1 when ready; 0 after the failure was logged (and, where the user can mend
// it, shown).
int InitializeTempFolder();
// The folder, made on first use; null when it cannot be had.
const char* GetTempFolder();

// "<program name>_Log.txt" in the per-user folder Tarnwell/PortalkV2 of the
// local application data (made when missing). When the folder cannot be had,
// whatever the folder helper left, which callers use unchanged.
CString GetDefaultErrorLogPath();

}  // namespace TWTerminal
