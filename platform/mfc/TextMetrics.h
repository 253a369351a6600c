#pragma once
// Fonts as the window layer knows them, and the text metrics that lay out
// dialogs. The metrics are a fixed model of the faces that the screen
// renderer draws with (the advance widths of Liberation Sans, regular and
// bold, and of Liberation Mono, scaled by the font's height), so a layout in
// dialog units gives the same pixels on every machine and in every test, and
// text measured here fits where it is drawn.
#include <string>
#include <string_view>

#include "platform/mfc/WinDef.h"

namespace tw::mfc {

// A font object of this layer; it lives until DeleteFontObject.
HFONT CreateFontObject(const LOGFONT& logFont);
void DeleteFontObject(HFONT font);
bool GetFontLogFont(HFONT font, LOGFONT* logFont);
// A font by face, point size (at 96 pixels per inch), weight and slant.
LOGFONT LogFontFromPoints(std::string_view face, int points, int weight = FW_NORMAL, bool italic = false);
// The face of the dialog font; that font at 8 pt is 13 pixels high, base units 6 by 13.
inline constexpr const char* kDialogFontFace = "Sans Serif";

// The dialog font at 8 pt.
HFONT DialogFont();
// ANSI_VAR_FONT, DEFAULT_GUI_FONT, SYSTEM_FONT (others give the dialog font).
HFONT StockFont(int id);

TEXTMETRIC MetricsOf(HFONT font);
// The pixel size of a text in the font; several lines give the widest line
// and one line height per line.
SIZE TextExtent(HFONT font, std::string_view text);
// The average character width and the height, as dialog units are counted.
SIZE DialogBaseUnits(HFONT font);
RECT DialogUnitsToPixels(RECT rect, SIZE baseUnits);
// Dialog units that hold `pixels` (rounded up, so a measured text fits).
int PixelsToDialogUnitsX(int pixels, SIZE baseUnits);
int PixelsToDialogUnitsY(int pixels, SIZE baseUnits);

}  // namespace tw::mfc
