// Font faces, metrics and extents over Qt's font engine.
#include "platform/gdi/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/gdi/QtBridge.h"

namespace tw::gdi {
namespace {

// Turns a LOGFONT in device pixels into a Qt font with Windows-style metrics, and decodes the text
// to be measured. Fonts, metrics and extents come from Entry, which builds one font per distinct
// LOGFONT and keeps it in a locked cache. Building asks MapFontFamily for the family: first the
// alias table, then the installed families, then the pitch and family bits. Enumeration takes the
// same path, so a listed Windows face is measured with the family that stands for it.
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kSerif = "Liberation Serif";

struct Alias {
  const char* windowsFace;
  const char* family;
  bool listed;  // offered in font lists (the bitmap-only Windows faces are not)
};

// Windows faces by the role their metrics play. Liberation's three families
// have the widths of Arial, Courier New and Times New Roman; the dialog and
// system faces are proportional sans faces of about Arial's widths.
constexpr Alias kAliases[] = {
    {"Arial", kSans, true},
    {"Helvetica", kSans, false},
    {"Sans Serif", kSans, false},  // the window layer's dialog face
    {"MS Sans Serif", kSans, false},
    {"Microsoft Sans Serif", kSans, true},
    {"MS Shell Dlg", kSans, false},
    {"MS Shell Dlg 2", kSans, false},
    {"System", kSans, false},
    {"Segoe UI", kSans, false},
    {"Tahoma", kSans, false},
    {"Verdana", "DejaVu Sans", false},
    {"Courier New", kMono, true},
    {"Courier", kMono, false},
    {"Lucida Console", kMono, false},
    {"Consolas", kMono, false},
    {"Fixedsys", kMono, false},
    {"Terminal", kMono, false},
    {"Times New Roman", kSerif, true},
    {"Times", kSerif, false},
    {"MS Serif", kSerif, false},
    {"Georgia", kSerif, false},
};

bool SameFace(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, and a plain char from 0x80 up may be
           // negative, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Families a face name may be mapped to: the scalable ones, not fontconfig's
// generic names.
const std::vector<std::string>& InstalledFamilies() {
  // Built once, on first use; a font installed while the program runs is not noticed.
  static const std::vector<std::string> families = [] {
    EnsureQtApplication();
    std::vector<std::string> out;
    for (const QString& f : QFontDatabase::families()) {
      if (f == "Monospace" || f == "Sans Serif" || f == "Serif") continue;
      if (!QFontDatabase::isSmoothlyScalable(f)) continue;
      out.push_back(f.toStdString());
    }
    return out;
  }();
  return families;
}

struct FontEntry {
  QFont font;
  TEXTMETRIC metrics{};
};

// Cache key made of the raw bytes of the LOGFONT. The face name is terminated and everything
// behind the terminator zeroed, so two descriptions that differ only in leftover bytes after
// "Arial" share one entry.
std::string Key(const LOGFONT& lf) {
  LOGFONT copy = lf;
  copy.lfFaceName[sizeof(copy.lfFaceName) - 1] = '\0';
  const size_t used = std::strlen(copy.lfFaceName);
  std::memset(copy.lfFaceName + used, 0, sizeof(copy.lfFaceName) - used);
  return std::string(reinterpret_cast<const char*>(&copy), sizeof(copy));
}

// Used twice by MakeEntry: at 1000 pixels to measure the family's proportions, then at the real
// size. A weight of 0 counts as 400, and others are held to Qt's range of 100 to 900.
QFont BaseFont(const LOGFONT& lf, int pixelSize) {
  QFont font(QString::fromStdString(MapFontFamily(lf.lfFaceName, lf.lfPitchAndFamily)));
  font.setPixelSize(std::max(pixelSize, 1));
  font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight == 0 ? 400 : lf.lfWeight, 100, 900)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  // Windows places each glyph at its whole-pixel advance, without kerning.
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferFullHinting);
  // NoFontMerging keeps Qt from taking missing glyphs out of another family, which would bring in
  // foreign widths.
  int strategy = QFont::NoSubpixelAntialias | QFont::NoFontMerging;
  if (lf.lfQuality == NONANTIALIASED_QUALITY) strategy |= QFont::NoAntialias;
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(strategy));
  return font;
}

FontEntry MakeEntry(const LOGFONT& lf) {
  // A negative height is the character (em) height, a positive one the cell
  // height (ascent + descent), zero a default cell of 16 pixels.
  int em = 0;
  if (lf.lfHeight < 0) {
    em = -lf.lfHeight;
  } else {
    const int cell = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    // Measuring at 1000 pixels keeps rounding out of the ratio. If ascent and descent add up to
    // 1150 there, the ratio is 1.15 and a cell of 16 gives an em of 14 (13.9 rounded).
    const QFontMetricsF big(BaseFont(lf, 1000));
    const double ratio = (big.ascent() + big.descent()) / 1000.0;
    em = std::max(1, static_cast<int>(std::lround(cell / ratio)));
  }
  FontEntry entry;
  entry.font = BaseFont(lf, em);
  // A requested average width becomes a stretch in percent of the natural one: 14 wanted over a
  // natural 7 gives 200. Zero keeps the family's own proportions.
  if (lf.lfWidth > 0) {
    const QFontMetrics natural(entry.font);
    const int avg = std::max(1, natural.averageCharWidth());
    entry.font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf.lfWidth / avg)), 1, 4000));
  }
  // Measured only after the stretch is set, so the widths below include it.
  const QFontMetrics fm(entry.font);
  TEXTMETRIC& tm = entry.metrics;
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // The part of the cell beyond the em: a height of 16 with an em of 14 gives 2.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
  tm.tmExternalLeading = std::max(0, fm.leading());
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  tm.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  return entry;
}

// Callers get a reference that outlives the lock. That holds because std::map never moves its
// nodes and nothing erases from the cache; an eviction or a different container would break it.
// The lock is held while MakeEntry runs, so MakeEntry must not call back into Entry.
const FontEntry& Entry(const LOGFONT& lf) {
  static std::mutex mutex;
  static std::map<std::string, FontEntry> cache;
  EnsureQtApplication();
  const std::string key = Key(lf);
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, MakeEntry(lf)).first;
  return it->second;
}

}  // namespace

// Aliases win over installed families, so "Arial" gives Liberation Sans even where a real Arial is
// installed. An unknown face with FIXED_PITCH gives Liberation Mono, one with FF_ROMAN Liberation
// Serif, and the rest Liberation Sans.
std::string MapFontFamily(const std::string& face, BYTE pitchAndFamily) {
  for (const Alias& a : kAliases) {
    if (SameFace(face, a.windowsFace)) return a.family;
  }
  if (!face.empty()) {
    for (const std::string& f : InstalledFamilies()) {
      if (SameFace(face, f)) return f;
    }
  }
  // The high four bits hold the family, the low two the pitch.
  const BYTE family = pitchAndFamily & 0xF0;
  if ((pitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN) return kMono;
  if (family == FF_ROMAN) return kSerif;
  return kSans;
}

std::vector<std::string> FontFamilies() {
  std::set<std::string> names(InstalledFamilies().begin(), InstalledFamilies().end());
  for (const Alias& a : kAliases) {
    if (a.listed && names.count(a.family)) names.insert(a.windowsFace);
  }
  return {names.begin(), names.end()};
}

QFont DeviceQFont(const LOGFONT& deviceFont) { return Entry(deviceFont).font; }

TEXTMETRIC DeviceTextMetrics(const LOGFONT& deviceFont) { return Entry(deviceFont).metrics; }

CSize DeviceTextExtent(const LOGFONT& deviceFont, const char* text, int length) {
  const FontEntry& e = Entry(deviceFont);
  // Null or empty text still has the full line height, with width 0.
  if (!text || length <= 0) return CSize(0, e.metrics.tmHeight);
  const QFontMetrics fm(e.font);
  return CSize(fm.horizontalAdvance(DecodeText(text, length)), e.metrics.tmHeight);
}

// A single byte from 0x80 up is never complete UTF-8, so it is measured as its Windows-1252
// character: 0x80 gives the width of the euro sign.
int DeviceCharWidth(const LOGFONT& deviceFont, unsigned char ch) {
  const char c = static_cast<char>(ch);
  return DeviceTextExtent(deviceFont, &c, 1).cx;
}

namespace {

// Windows-1252 where it differs from Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar Cp1252(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return QChar(kCp1252High[c - 0x80]);
  return QChar(static_cast<char16_t>(c));
}

// Checks lead bytes, continuation bytes and truncation. C3 A9 passes as one character; a lone E9
// announces two more bytes that are not there and fails.
bool ValidUtf8(const unsigned char* s, int n) {
  for (int i = 0; i < n;) {
    const unsigned char c = s[i];
    int extra = 0;
    if (c < 0x80) extra = 0;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2) extra = 1;
    else if ((c & 0xF0) == 0xE0) extra = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4) extra = 3;
    else return false;
    if (i + extra >= n && extra > 0) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

QString DecodeText(const char* text, int length) {
  if (!text || length <= 0) return QString();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // The choice is made for the whole text: one invalid sequence makes every byte Windows-1252.
  if (ValidUtf8(bytes, length)) return QString::fromUtf8(text, length);
  QString out;
  out.reserve(length);
  for (int i = 0; i < length; ++i) out.append(Cp1252(bytes[i]));
  return out;
}

std::string EncodeWindows1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // These ranges have the same value in both encodings. The rest is looked up in the table, so
    // U+20AC at index 0 becomes 0x80, and what is not found becomes '?'.
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
      out += static_cast<char>(u);
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == u) mapped = static_cast<char>(0x80 + i);
    out += mapped;
  }
  return out;
}

}  // namespace tw::gdi

int EnumFontFamiliesEx(HDC, LOGFONT* logFont, FONTENUMPROC proc, LPARAM data, DWORD) {
  if (!proc) return 0;
  const std::string only = logFont ? std::string(logFont->lfFaceName) : std::string();
  // Also the result when no family matches and `proc` is never called.
  int result = 1;
  for (const std::string& family : tw::gdi::FontFamilies()) {
    if (!only.empty() && only != family) continue;
    LOGFONT lf{};
    // Negative, so 16 is the em height and the reported cell may be taller.
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH;
    // `lf` starts zeroed and the last byte is left alone, so a name cut at 31 characters is still
    // terminated.
    std::strncpy(lf.lfFaceName, family.c_str(), sizeof(lf.lfFaceName) - 1);
    const TEXTMETRIC tm = tw::gdi::DeviceTextMetrics(lf);
    result = proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
    if (result == 0) break;
  }
  return result;
}
