#pragma once
// What a device context draws on. The device context resolves the mapping
// mode, the current position and the text alignment's update flag, and hands
// the device shapes in device units together with the drawing state; each
// device draws them its own way (pixels, metafile records, PDF pages).
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"

namespace tw::gdi {

struct BitmapData;
struct RegionData;

struct DevicePen {
  int style = PS_SOLID;
  int width = 0;  // device units; 0 is the thinnest line the device draws
  COLORREF color = 0;
};

struct DeviceBrush {
  UINT style = BS_SOLID;
  COLORREF color = RGB(255, 255, 255);
  int hatch = 0;
  std::shared_ptr<BitmapData> pattern;
};

// Everything the last call selected or set. The font's sizes are device units.
struct DeviceState {
  DevicePen pen;
  DeviceBrush brush;
  LOGFONT font{};
  COLORREF textColor = 0;
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int polyFillMode = ALTERNATE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  // The clipping region in device units, nullptr when drawing is not clipped.
  std::shared_ptr<RegionData> clip;
};

enum class ArcKind { Arc, Chord, Pie };

class Device {
 public:
  virtual ~Device() = default;

  virtual int Caps(int index) const = 0;
  // The pixels when the device has them (bitmaps and window surfaces).
  virtual std::shared_ptr<BitmapData> Pixels() const { return nullptr; }
  // True for devices that reproduce raster operations (XOR pens, inverted rectangles).
  virtual bool IsRaster() const { return false; }

  virtual void Polyline(const std::vector<POINT>& points, const DeviceState& state) = 0;
  // Several closed figures filled together; `counts` gives the points of each.
  virtual void PolyPolygon(const std::vector<POINT>& points, const std::vector<int>& counts,
                           const DeviceState& state) = 0;
  // Rectangles are normalised; as on Windows the right and bottom edges are
  // outside the shape.
  virtual void Rectangle(const RECT& r, const DeviceState& state) = 0;
  virtual void RoundRect(const RECT& r, int cornerWidth, int cornerHeight, const DeviceState& state) = 0;
  virtual void Ellipse(const RECT& r, const DeviceState& state) = 0;
  // Counter-clockwise on the device from the ray through `start` to the ray through `end`.
  virtual void ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DeviceState& state) = 0;
  // Fills the rectangle with the brush, ignoring the pen (FillRect, FillSolidRect).
  virtual void FillRect(const RECT& r, const DeviceBrush& brush, const DeviceState& state) = 0;
  // PATCOPY, DSTINVERT, BLACKNESS, WHITENESS over the rectangle.
  virtual void PatBlt(const RECT& r, DWORD rop, const DeviceState& state) = 0;
  // Text at the reference point with the horizontal and vertical alignment
  // bits of `align`; `options` are ETO_OPAQUE and ETO_CLIPPED with `rect`.
  virtual void Text(int x, int y, UINT align, UINT options, const RECT* rect, const char* text, int length,
                    const int* dx, const DeviceState& state) = 0;
  // Copies `source` (its rectangle `src`) onto `dst`, stretched to fit.
  virtual void Blit(const RECT& dst, const BitmapData& source, const RECT& src, DWORD rop,
                    const DeviceState& state) = 0;
  virtual COLORREF SetPixel(int x, int y, COLORREF color, const DeviceState& state) = 0;
  virtual COLORREF GetPixel(int x, int y) const { (void)x; (void)y; return CLR_INVALID; }
  // Moves the pixels of `scroll` by (dx, dy), inside `clip`.
  virtual bool Scroll(int dx, int dy, const RECT& scroll, const RECT& clip) {
    (void)dx; (void)dy; (void)scroll; (void)clip;
    return false;
  }

  // Pages, for devices that have them.
  virtual bool StartDoc(const std::string& name, const std::string& output) {
    (void)name; (void)output;
    return false;
  }
  virtual bool StartPage() { return false; }
  virtual bool EndPage() { return false; }
  virtual bool EndDoc() { return false; }
  virtual void AbortDoc() {}
};

}  // namespace tw::gdi
