#include "platform/mfc/TextMetrics.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

struct HFONT__ {
  LOGFONT logFont;
};

namespace tw::mfc {
namespace {

// Advance widths in pixels of the printable characters 32..126 in the dialog
// font at its cell height of 13 pixels.
constexpr int kReferenceHeight = 13;
constexpr unsigned char kWidths[95] = {
    3, 3, 4, 6, 5, 8, 6, 2, 3, 3, 4, 6, 3, 3, 3, 3,   //  !"#$%&'()*+,-./
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5,                     // 0-9
    3, 3, 6, 6, 6, 5, 10,                             // :;<=>?@
    7, 7, 7, 7, 6, 6, 8, 7, 2, 5, 7, 6, 9, 7, 8, 7, 8, 7, 7, 6, 7, 7, 11, 7, 7, 6,  // A-Z
    3, 3, 3, 4, 5, 3,                                 // [\]^_`
    5, 5, 5, 5, 5, 3, 5, 5, 2, 2, 5, 2, 8, 5, 5, 5, 5, 3, 5, 3, 5, 5, 7, 5, 5, 5,  // a-z
    3, 2, 3, 6};                                      // {|}~

struct Fonts {
  std::mutex mutex;
  std::set<HFONT> live;
};

Fonts& AllFonts() {
  static auto* fonts = new Fonts;
  return *fonts;
}

LOGFONT LogFontOf(HFONT font) {
  LOGFONT lf{};
  if (!GetFontLogFont(font, &lf)) lf = LogFontFromPoints(kDialogFontFace, 8);
  return lf;
}

// Cell height and character height of a font.
void Heights(const LOGFONT& lf, int& cell, int& character) {
  if (lf.lfHeight < 0) {
    character = -lf.lfHeight;
    cell = character + (character * 2 + 5) / 11;
  } else if (lf.lfHeight > 0) {
    cell = lf.lfHeight;
    character = cell - (cell * 2 + 6) / 13;
  } else {
    cell = kReferenceHeight;
    character = 11;
  }
}

int CharWidth(unsigned char c, int cell, bool bold) {
  int w = (c >= 32 && c <= 126) ? kWidths[c - 32] : (c == '\t' ? 24 : 5);
  w = std::max(1, (w * cell + kReferenceHeight / 2) / kReferenceHeight);
  return bold ? w + 1 : w;
}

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
    if (!AllFonts().live.erase(font)) return;
  }
  delete font;
}

bool GetFontLogFont(HFONT font, LOGFONT* logFont) {
  std::lock_guard<std::mutex> lock(AllFonts().mutex);
  if (!font || !AllFonts().live.count(font)) return false;
  if (logFont) *logFont = font->logFont;
  return true;
}

LOGFONT LogFontFromPoints(std::string_view face, int points, int weight, bool italic) {
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(points, 96, 72);
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  const std::size_t n = std::min<std::size_t>(face.size(), sizeof(lf.lfFaceName) - 1);
  std::memcpy(lf.lfFaceName, face.data(), n);
  lf.lfFaceName[n] = '\0';
  return lf;
}

HFONT DialogFont() {
  static HFONT font = CreateFontObject(LogFontFromPoints(kDialogFontFace, 8));
  return font;
}

HFONT StockFont(int id) {
  static HFONT ansiVar = CreateFontObject(LogFontFromPoints(kDialogFontFace, 8));
  static HFONT gui = CreateFontObject(LogFontFromPoints(kDialogFontFace, 8));
  static HFONT system = [] {
    LOGFONT lf = LogFontFromPoints("System", 10, FW_BOLD);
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
  const bool bold = lf.lfWeight >= 600;
  TEXTMETRIC tm{};
  tm.tmHeight = cell;
  tm.tmAscent = (cell * 10 + 6) / 13;
  tm.tmDescent = cell - tm.tmAscent;
  tm.tmInternalLeading = cell - character;
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = CharWidth('x', cell, bold);
  tm.tmMaxCharWidth = CharWidth('W', cell, bold);
  tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  return tm;
}

SIZE TextExtent(HFONT font, std::string_view text) {
  const LOGFONT lf = LogFontOf(font);
  int cell = 0, character = 0;
  Heights(lf, cell, character);
  const bool bold = lf.lfWeight >= 600;
  int widest = 0, width = 0, lines = 1;
  for (char ch : text) {
    if (ch == '\n') {
      widest = std::max(widest, width);
      width = 0;
      ++lines;
    } else if (ch != '\r') {
      width += CharWidth(static_cast<unsigned char>(ch), cell, bold);
    }
  }
  return SIZE{std::max(widest, width), cell * lines};
}

SIZE DialogBaseUnits(HFONT font) {
  const LOGFONT lf = LogFontOf(font);
  int cell = 0, character = 0;
  Heights(lf, cell, character);
  const bool bold = lf.lfWeight >= 600;
  int sum = 0;
  for (char c = 'A'; c <= 'Z'; ++c) sum += CharWidth(static_cast<unsigned char>(c), cell, bold);
  for (char c = 'a'; c <= 'z'; ++c) sum += CharWidth(static_cast<unsigned char>(c), cell, bold);
  return SIZE{(sum + 26) / 52, cell};
}

RECT DialogUnitsToPixels(RECT r, SIZE base) {
  return RECT{MulDiv(r.left, base.cx, 4), MulDiv(r.top, base.cy, 8), MulDiv(r.right, base.cx, 4),
              MulDiv(r.bottom, base.cy, 8)};
}

int PixelsToDialogUnitsX(int pixels, SIZE base) {
  return base.cx > 0 ? (pixels * 4 + base.cx - 1) / base.cx : pixels;
}

int PixelsToDialogUnitsY(int pixels, SIZE base) {
  return base.cy > 0 ? (pixels * 8 + base.cy - 1) / base.cy : pixels;
}

}  // namespace tw::mfc
