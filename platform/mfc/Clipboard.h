#pragma once
// The process's clipboard by format: pictures that programs copy (a device-
// independent bitmap, a metafile) beside the text that edits cut and paste.
#include <string>

#include "platform/mfc/WinDef.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_ENHMETAFILE = 14;

namespace tw::mfc {

// Empties the clipboard and puts the bytes on it in `format`; CF_TEXT is the
// text the edits use. A CF_DIB is a bitmap file without its file header.
void SetClipboardBytes(UINT format, std::string bytes);
// What the clipboard holds in `format`; empty when it holds none.
std::string ClipboardBytes(UINT format);

}  // namespace tw::mfc
