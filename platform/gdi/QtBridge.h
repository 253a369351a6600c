#pragma once
// The Qt side of the drawing layer. Only the drawing layer itself and the
// screen renderer include this header; the suite's own code sees the
// Windows-style interfaces alone.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/gdi/WinGdi.h"

class QPainter;

namespace tw::gdi {

// The pixels of a bitmap or window surface. Format_RGB32, device pixels.
struct BitmapData {
  QImage image;
  // Counts the changes drawn into the pixels, so a viewer knows when to refresh.
  std::atomic<uint64_t> generation{0};
  // Called (on the drawing thread) after each change, when set.
  std::function<void()> changed;
  std::mutex changedMutex;  // guards `changed`

  explicit BitmapData(QImage pixels) : image(std::move(pixels)) {}
  void NoteChange();
};

struct RegionData {
  QRegion region;
};

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQRgb(QRgb c) {
  return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c)));
}
inline QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Makes sure a Qt application object exists, creating one on first use: a
// QGuiApplication on the offscreen platform when running headless, else on
// the display. A screen renderer that needs widgets installs its own factory
// first (SetQtApplicationFactory), before anything draws.
void EnsureQtApplication();
void SetQtApplicationFactory(std::function<void()> factory);

// The Qt font for a LOGFONT whose sizes are device pixels (the face mapped to
// an installed family), and its metrics in whole pixels as Windows reports them.
QFont DeviceQFont(const LOGFONT& deviceFont);

// Text of the suite as Qt text: UTF-8 when the bytes are valid UTF-8, else
// the Windows single-byte code page.
QString DecodeText(const char* text, int length);

// Qt text in the Windows single-byte code page, '?' for what it cannot hold
// (metafile text records).
std::string EncodeWindows1252(const QString& text);

// The pixel rows of a device-independent bitmap as .bmp files and metafiles
// store them: 24-bit blue-green-red, bottom row first, rows padded to 4 bytes.
std::string DibRows(const QImage& image);

// A bitmap of the given size, cleared to `fill`.
std::shared_ptr<BitmapData> NewBitmapData(int width, int height, COLORREF fill);

}  // namespace tw::gdi
