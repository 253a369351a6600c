#pragma once
// Fonts: the Windows face names the suite asks for stand for installed
// families of the same metrics role (Arial and the dialog faces for
// Liberation Sans, Courier New for Liberation Mono, Times New Roman for
// Liberation Serif); metrics and extents in whole pixels as Windows reports them.
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/mfc/Geometry.h"

namespace tw::gdi {

// The installed family that draws `face`. An installed family is used as it
// is; an unknown face falls back by the pitch and family bits.
std::string MapFontFamily(const std::string& face, BYTE pitchAndFamily = DEFAULT_PITCH);

// The TrueType families a font list offers: the installed ones and the
// Windows faces that stand for them, sorted, without duplicates.
std::vector<std::string> FontFamilies();

// Metrics, extents and character widths of a font whose sizes are device pixels.
TEXTMETRIC DeviceTextMetrics(const LOGFONT& deviceFont);
CSize DeviceTextExtent(const LOGFONT& deviceFont, const char* text, int length);
int DeviceCharWidth(const LOGFONT& deviceFont, unsigned char ch);

}  // namespace tw::gdi

using FONTENUMPROC = int (*)(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data);
// Calls `proc` once per family (FontFamilies) with TRUETYPE_FONTTYPE, or only
// for the family named in logFont->lfFaceName; stops when it returns 0 and
// gives its last result.
int EnumFontFamiliesEx(HDC dc, LOGFONT* logFont, FONTENUMPROC proc, LPARAM data, DWORD flags);
