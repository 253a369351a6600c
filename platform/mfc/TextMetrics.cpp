/*
 * Keeps font handles as heap copies of their LOGFONT and works out text sizes from built-in width
 * tables, without asking a device context. Each measuring call first turns its handle into a
 * LOGFONT copy, then into a cell height and a character height, and scales table widths by the
 * character height. The table of live handles is shared between threads under one mutex, which is
 * released before any measuring starts. Dialog units are then converted with the base size that
 * one of these measurements gives.
 */
#include "platform/mfc/TextMetrics.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

// The object an HFONT points to. It stays at global scope because that is where the handle type
// names it.
struct HFONT__ {
  LOGFONT logFont;
};

namespace tw::mfc {
namespace {

// Advance widths of the printable characters 32..126 in units of 1/2048 of
// the character height, in the faces that draw the window layer's fonts:
// Liberation Sans (the dialog font and every sans-serif face) and Liberation
// Serif, regular and bold, and Liberation Mono (the fixed-pitch faces).
// Text is measured with the widths of the face it is drawn in, or no layout
// of measured text fits on the screen.
constexpr int kUnitsPerEm = 2048;
constexpr short kSansUnits[95] = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,   //  !"#$%&'()*+,-./
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139,                                      // 0-9
    569,  569,  1196, 1196, 1196, 1139, 2079,                                                        // :;<=>?@
    1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706,                    // A-M
    1479, 1593, 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251,                    // N-Z
    569,  569,  569,  961,  1139, 682,                                                               // [\]^_`
    1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706,                    // a-m
    1139, 1139, 1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024,                    // n-z
    684,  532,  684,  1196};                                                                         // {|}~
constexpr short kSansBoldUnits[95] = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,   //  !"#$%&'()*+,-./
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139,                                      // 0-9
    682,  682,  1196, 1196, 1196, 1251, 1997,                                                        // :;<=>?@
    1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706,                    // A-M
    1479, 1593, 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251,                    // N-Z
    682,  569,  682,  1196, 1139, 682,                                                               // [\]^_`
    1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139, 569,  1821,                    // a-m
    1251, 1251, 1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024,                    // n-z
    797,  573,  797,  1196};                                                                         // {|}~
constexpr short kSerifUnits[95] = {
    512,  682,  836,  1024, 1024, 1706, 1593, 369,  682,  682,  1024, 1155, 512,  682,  512,  569,   //  !"#$%&'()*+,-./
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024,                                      // 0-9
    569,  569,  1155, 1155, 1155, 909,  1886,                                                        // :;<=>?@
    1479, 1366, 1366, 1479, 1251, 1139, 1479, 1479, 682,  797,  1479, 1251, 1821,                    // A-M
    1479, 1479, 1139, 1479, 1366, 1139, 1251, 1479, 1479, 1933, 1479, 1479, 1251,                    // N-Z
    682,  569,  682,  961,  1024, 682,                                                               // [\]^_`
    909,  1024, 909,  1024, 909,  682,  1024, 1024, 569,  569,  1024, 569,  1593,                    // a-m
    1024, 1024, 1024, 1024, 682,  797,  569,  1024, 1024, 1479, 1024, 1024, 909,                     // n-z
    983,  410,  983,  1108};                                                                         // {|}~
constexpr short kSerifBoldUnits[95] = {
    512,  682,  1137, 1024, 1024, 2048, 1706, 569,  682,  682,  1024, 1167, 512,  682,  512,  569,   //  !"#$%&'()*+,-./
    1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024,                                      // 0-9
    682,  682,  1167, 1167, 1167, 1024, 1905,                                                        // :;<=>?@
    1479, 1366, 1479, 1479, 1366, 1251, 1593, 1593, 797,  1024, 1593, 1366, 1933,                    // A-M
    1479, 1593, 1251, 1593, 1479, 1139, 1366, 1479, 1479, 2048, 1479, 1479, 1366,                    // N-Z
    682,  569,  682,  1190, 1024, 682,                                                               // [\]^_`
    1024, 1139, 909,  1139, 909,  682,  1024, 1139, 569,  682,  1139, 569,  1706,                    // a-m
    1139, 1024, 1139, 1139, 909,  797,  682,  1139, 1024, 1479, 1024, 1024, 909,                     // n-z
    807,  451,  807,  1065};                                                                         // {|}~
// One advance for each character, bold or not: at a character height of 11 it comes to 7 pixels.
constexpr short kMonoUnits = 1229;

enum class Family { Sans, Serif, Mono };

// The family that draws a font: the fixed-pitch and the serif Windows faces
// have their own, every other face is drawn sans-serif.
Family FamilyOf(const LOGFONT& lf) {
  constexpr BYTE kFixedPitch = 1, kFamilyModern = 0x30, kFamilyRoman = 0x10;  // FIXED_PITCH, FF_MODERN, FF_ROMAN
  // Names are compared exactly, case included, and win over the pitch and family bits: "Times New
  // Roman" marked fixed-pitch is still drawn serif.
  const std::string_view face(lf.lfFaceName);
  for (std::string_view mono : {"Courier New", "Courier", "Liberation Mono", "Lucida Console", "Consolas", "Fixedsys",
                                "Terminal", "Monospace"})
    if (face == mono) return Family::Mono;
  for (std::string_view serif : {"Times New Roman", "Times", "Liberation Serif", "MS Serif", "Georgia", "Serif"})
    if (face == serif) return Family::Serif;
  // The low two bits hold the pitch and the high four the family, so each is masked out before
  // comparing. With both left at zero, an unlisted face such as "System" ends up sans-serif.
  if ((lf.lfPitchAndFamily & 0x03) == kFixedPitch || (lf.lfPitchAndFamily & 0xF0) == kFamilyModern) return Family::Mono;
  if ((lf.lfPitchAndFamily & 0xF0) == kFamilyRoman) return Family::Serif;
  return Family::Sans;
}

// The handles made and not yet deleted. The mutex guards the set and also the reading of a font
// through its handle, so a font cannot be freed while it is being copied.
struct Fonts {
  std::mutex mutex;
  std::set<HFONT> live;
};

Fonts& AllFonts() {
  // Never deleted, so destructors that run at program exit can still look up and delete fonts.
  static auto* fonts = new Fonts;
  return *fonts;
}

// Takes the lock through GetFontLogFont, so it must not be called with the lock held. A null or
// deleted handle measures as the 8-point dialog font instead of failing.
LOGFONT LogFontOf(HFONT font) {
  LOGFONT lf{};
  if (!GetFontLogFont(font, &lf)) lf = LogFontFromPoints(kDialogFontFace, 8);
  return lf;
}

// Cell height and character height of a font.
void Heights(const LOGFONT& lf, int& cell, int& character) {
  // A negative height is the character height and a positive one the whole cell, as in Windows.
  // The two formulas agree for the dialog font: -11 gives 11 + 27 / 11 = 13, and 13 gives 13 - 32
  // / 13 = 11. Zero picks that same pair.
  if (lf.lfHeight < 0) {
    character = -lf.lfHeight;
    cell = character + (character * 2 + 5) / 11;
  } else if (lf.lfHeight > 0) {
    cell = lf.lfHeight;
    character = cell - (cell * 2 + 6) / 13;
  } else {
    cell = 13;
    character = 11;
  }
}

// A character's advance in font units.
int Units(unsigned char c, const LOGFONT& lf) {
  const Family family = FamilyOf(lf);
  if (family == Family::Mono) return c == '\t' ? 8 * kMonoUnits : kMonoUnits;
  // Only family and weight choose the table; italic text measures like upright text.
  const bool bold = lf.lfWeight >= 600;
  const short* widths = family == Family::Serif ? (bold ? kSerifBoldUnits : kSerifUnits)
                                                : (bold ? kSansBoldUnits : kSansUnits);
  // A tab is a fixed eight spaces wide wherever it stands; there are no tab stops.
  if (c == '\t') return 8 * widths[0];
  // Characters beyond ASCII are about as wide as an "o".
  if (c < 32 || c > 126) return widths['o' - 32];
  // The tables start at the space, so 32..126 map to 0..94. The check above keeps the index in
  // range.
  return widths[c - 32];
}

// A character's advance in pixels at a character height of `em` pixels, as
// the hinted face draws it: rounded, and never less (hinting may round up).
int CharWidth(unsigned char c, const LOGFONT& lf, int em) {
  // Adding three quarters of a unit rounds up from a fraction of .25. At height 11 a sans "i" is
  // 455 * 11 / 2048 = 2.44 and becomes 3, while an "o" at 6.12 stays 6.
  return std::max(1, (Units(c, lf) * em + kUnitsPerEm * 3 / 4) / kUnitsPerEm);
}

// Multiplies in 64 bits and rounds to nearest, halves away from zero, so negative coordinates
// mirror positive ones. The divisor must be positive.
int MulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  return static_cast<int>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

}  // namespace

HFONT CreateFontObject(const LOGFONT& logFont) {
  HFONT font = new HFONT__{logFont};
  std::lock_guard<std::mutex> lock(AllFonts().mutex);
  AllFonts().live.insert(font);
  return font;
}

void DeleteFontObject(HFONT font) {
  {
    std::lock_guard<std::mutex> lock(AllFonts().mutex);
    // Erasing decides who frees the font: a null, unknown or already deleted handle is not in the
    // set and is left alone, and of two threads deleting the same handle only one goes on.
    if (!AllFonts().live.erase(font)) return;
  }
  delete font;
}

bool GetFontLogFont(HFONT font, LOGFONT* logFont) {
  std::lock_guard<std::mutex> lock(AllFonts().mutex);
  // Membership is checked before the handle is dereferenced, so a stale pointer is not read. A
  // null `logFont` just asks whether the font is live.
  if (!font || !AllFonts().live.count(font)) return false;
  if (logFont) *logFont = font->logFont;
  return true;
}

LOGFONT LogFontFromPoints(std::string_view face, int points, int weight, bool italic) {
  LOGFONT lf{};
  // Points to pixels at 96 per inch, negative to mean character height: 8 points is 768 / 72 =
  // 10.67, stored as -11.
  lf.lfHeight = -MulDiv(points, 96, 72);
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  // A face name too long for the field is cut to leave room for the terminating zero.
  const std::size_t n = std::min<std::size_t>(face.size(), sizeof(lf.lfFaceName) - 1);
  std::memcpy(lf.lfFaceName, face.data(), n);
  lf.lfFaceName[n] = '\0';
  return lf;
}

HFONT DialogFont() {
  static HFONT font = CreateFontObject(LogFontFromPoints(kDialogFontFace, 8));
  return font;
}

// The first call creates all three fonts, whichever id is asked for. They share nothing but their
// looks with DialogFont: each has its own handle. An unknown id gets the dialog font.
HFONT StockFont(int id) {
  static HFONT ansiVar = CreateFontObject(LogFontFromPoints(kDialogFontFace, 8));
  static HFONT gui = CreateFontObject(LogFontFromPoints(kDialogFontFace, 8));
  static HFONT system = [] {
    LOGFONT lf = LogFontFromPoints("System", 10, FW_BOLD);
    // Replaces the height computed from points with a cell height, which gives a 16-pixel cell and
    // 14-pixel characters.
    lf.lfHeight = 16;
    return CreateFontObject(lf);
  }();
  switch (id) {
    case ANSI_VAR_FONT: return ansiVar;
    case DEFAULT_GUI_FONT: return gui;
    case SYSTEM_FONT: return system;
    default: return DialogFont();
  }
}

TEXTMETRIC MetricsOf(HFONT font) {
  const LOGFONT lf = LogFontOf(font);
  int cell = 0, character = 0;
  Heights(lf, cell, character);
  TEXTMETRIC tm{};
  tm.tmHeight = cell;
  // Splits the cell about 10 to 3; a 13-pixel cell has ascent 10 and descent 3. Descent is the
  // remainder, so the two always add up to the height.
  tm.tmAscent = (cell * 10 + 6) / 13;
  tm.tmDescent = cell - tm.tmAscent;
  tm.tmInternalLeading = cell - character;
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = CharWidth('x', lf, character);
  tm.tmMaxCharWidth = CharWidth('W', lf, character);
  tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  return tm;
}

// Sums the rounded advances of each line and keeps the widest. Empty text is 0 wide but one cell
// high, and a trailing newline adds another line.
SIZE TextExtent(HFONT font, std::string_view text) {
  const LOGFONT lf = LogFontOf(font);
  int cell = 0, character = 0;
  Heights(lf, cell, character);
  int widest = 0, width = 0, lines = 1;
  for (char ch : text) {
    if (ch == '\n') {
      widest = std::max(widest, width);
      width = 0;
      ++lines;
    } else if (ch != '\r') {
      // The cast matters: where char is signed, a byte above 127 would otherwise turn negative.
      width += CharWidth(static_cast<unsigned char>(ch), lf, character);
    }
  }
  return SIZE{std::max(widest, width), cell * lines};
}

SIZE DialogBaseUnits(HFONT font) {
  const LOGFONT lf = LogFontOf(font);
  int cell = 0, character = 0;
  Heights(lf, cell, character);
  // As Windows counts them: the width of the alphabet in one run, averaged
  // and rounded (the dialog font gives 6 by 13).
  int units = 0;
  for (char c = 'A'; c <= 'Z'; ++c) units += Units(static_cast<unsigned char>(c), lf);
  for (char c = 'a'; c <= 'z'; ++c) units += Units(static_cast<unsigned char>(c), lf);
  // Units are summed before converting, so rounding of single letters does not pile up. The dialog
  // font has 62138 units, which is 334 pixels at height 11, and (334 + 26) / 52 = 6.
  const int alphabet = (units * character + kUnitsPerEm / 2) / kUnitsPerEm;
  return SIZE{(alphabet + 26) / 52, cell};
}

RECT DialogUnitsToPixels(RECT r, SIZE base) {
  // Horizontal units are quarters of the base width and vertical ones eighths of its height: with
  // a 6 by 13 base, 50 by 14 units become 75 by 23 pixels.
  return RECT{MulDiv(r.left, base.cx, 4), MulDiv(r.top, base.cy, 8), MulDiv(r.right, base.cx, 4),
              MulDiv(r.bottom, base.cy, 8)};
}

int PixelsToDialogUnitsX(int pixels, SIZE base) {
  // Rounds up, so for sizes of zero or more, converting back never gives fewer pixels: 76 pixels
  // at base 6 become 51 units, which are 77 pixels. A base of zero or less returns the pixels
  // unchanged.
  return base.cx > 0 ? (pixels * 4 + base.cx - 1) / base.cx : pixels;
}

int PixelsToDialogUnitsY(int pixels, SIZE base) {
  // Rounding up also means a round trip can grow: 14 units at base 13 are 23 pixels, which come
  // back as 15 units.
  return base.cy > 0 ? (pixels * 8 + base.cy - 1) / base.cy : pixels;
}

}  // namespace tw::mfc
