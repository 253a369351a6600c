#pragma once
// The drawing objects a device context selects: pens, brushes, bitmaps and
// regions; fonts are the window layer's CFont (platform/mfc/Font.h). Each
// object holds its description by value; a device context copies that
// description when the object is selected, so an object destroyed while
// selected leaves the drawing as it was, never a dangling reference.
//
// A handle (HPEN, HBRUSH, HBITMAP, HRGN, HGDIOBJ) is the address of the
// object's CGdiObject part. The calls on handles also take the window
// layer's handles: fonts (HFONT), resource bitmaps (LoadBitmap) and the
// system-colour brushes of window classes ((HBRUSH)(COLOR_WINDOW + 1)).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/mfc/Font.h"
#include "platform/mfc/Geometry.h"

class CDC;

namespace tw::gdi {
struct BitmapData;
struct RegionData;
}  // namespace tw::gdi

class CGdiObject {
 public:
  enum class Kind { None, Pen, Brush, Bitmap, Region };

  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  Kind GetKind() const { return kind_; }
  // True once the object has been created (and until it is deleted).
  bool IsCreated() const { return created_; }
  HGDIOBJ GetSafeHandle() const { return created_ ? Handle() : nullptr; }
  BOOL DeleteObject();
  // The object behind a handle, or nullptr for an unknown one.
  static CGdiObject* FromHandle(HGDIOBJ handle);
  // The stock pens and brushes (WHITE_BRUSH .. NULL_PEN); nullptr for another number.
  static CGdiObject* Stock(int index);

 protected:
  explicit CGdiObject(Kind kind) : kind_(kind) {}
  HGDIOBJ Handle() const { return reinterpret_cast<HGDIOBJ>(const_cast<CGdiObject*>(this)); }
  void MarkCreated(bool created);
  virtual void Reset() {}

 private:
  Kind kind_ = Kind::None;
  bool created_ = false;
  bool stock_ = false;
  friend struct StockObjectAccess;
};

class CPen : public CGdiObject {
 public:
  CPen() : CGdiObject(Kind::Pen) {}
  CPen(int style, int width, COLORREF color) : CPen() { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* logPen);
  int GetLogPen(LOGPEN* logPen) const;
  const LOGPEN& Description() const { return pen_; }
  operator HPEN() const { return reinterpret_cast<HPEN>(GetSafeHandle()); }  // NOLINT
  static CPen* FromHandle(HPEN handle);

 private:
  LOGPEN pen_{static_cast<UINT>(PS_SOLID), {0, 0}, 0};
};

class CBrush : public CGdiObject {
 public:
  CBrush() : CGdiObject(Kind::Brush) {}
  explicit CBrush(COLORREF color) : CBrush() { CreateSolidBrush(color); }
  CBrush(int hatch, COLORREF color) : CBrush() { CreateHatchBrush(hatch, color); }
  ~CBrush() override;
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
  BOOL CreateSysColorBrush(int index);
  BOOL CreatePatternBrush(class CBitmap* bitmap);
  int GetLogBrush(LOGBRUSH* logBrush) const;
  const LOGBRUSH& Description() const { return brush_; }
  // The pattern of a BS_PATTERN brush.
  const std::shared_ptr<tw::gdi::BitmapData>& Pattern() const { return pattern_; }
  operator HBRUSH() const { return reinterpret_cast<HBRUSH>(GetSafeHandle()); }  // NOLINT
  static CBrush* FromHandle(HBRUSH handle);

 private:
  LOGBRUSH brush_{BS_SOLID, 0, 0};
  std::shared_ptr<tw::gdi::BitmapData> pattern_;
};

class CBitmap : public CGdiObject {
 public:
  CBitmap() : CGdiObject(Kind::Bitmap) {}
  ~CBitmap() override;
  // A bitmap that `dc` can draw into (24-bit colour whatever the device), cleared to black.
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  // bits: rows of `bitsPerPixel` (1, 24 or 32) from the top, each padded to 16
  // bits as the original wants; nullptr leaves the bitmap black.
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  // A bitmap resource of the window layer by its number (tw::gdi::ResourcePixels).
  BOOL LoadBitmap(UINT resourceId);
  // A .bmp, .png or .jpg file.
  BOOL LoadFromFile(const std::string& path);
  int GetBitmap(BITMAP* info) const;
  CSize GetSize() const;
  operator HBITMAP() const { return reinterpret_cast<HBITMAP>(GetSafeHandle()); }  // NOLINT
  // Also takes a resource bitmap's handle (a wrapper that lives as long as the program).
  static CBitmap* FromHandle(HBITMAP handle);

  // The pixels, shared with every device context the bitmap is selected into.
  const std::shared_ptr<tw::gdi::BitmapData>& Data() const { return data_; }
  // Adopts pixels (used by image loaders and the renderer).
  void Attach(std::shared_ptr<tw::gdi::BitmapData> data);

 protected:
  void Reset() override;

 private:
  std::shared_ptr<tw::gdi::BitmapData> data_;
};

// Regions are unions of rectangles (elliptic regions are their scan lines).
class CRgn : public CGdiObject {
 public:
  CRgn() : CGdiObject(Kind::Region) {}
  ~CRgn() override;
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(LPCRECT rect);
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  // COMPLEXREGION, SIMPLEREGION, NULLREGION or ERROR, as CombineRgn gives.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  BOOL PtInRegion(int x, int y) const;
  int GetRgnBox(LPRECT rect) const;
  void OffsetRgn(int dx, int dy);
  // The rectangles that make the region up, top to bottom.
  std::vector<RECT> Rectangles() const;
  operator HRGN() const { return reinterpret_cast<HRGN>(GetSafeHandle()); }  // NOLINT
  static CRgn* FromHandle(HRGN handle);

  const std::shared_ptr<tw::gdi::RegionData>& Data() const { return data_; }

 protected:
  void Reset() override;

 private:
  std::shared_ptr<tw::gdi::RegionData> data_;
};

// A stock brush of a system colour (GetSysColor); it is never deleted.
HBRUSH GetSysColorBrush(int index);

// Stock pens, brushes and fonts (the fonts are the window layer's).
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
inline BOOL DeleteObject(HPEN object) { return DeleteObject(reinterpret_cast<HGDIOBJ>(object)); }
inline BOOL DeleteObject(HBRUSH object) { return DeleteObject(reinterpret_cast<HGDIOBJ>(object)); }
BOOL DeleteObject(HFONT object);
inline BOOL DeleteObject(HBITMAP object) { return DeleteObject(reinterpret_cast<HGDIOBJ>(object)); }
inline BOOL DeleteObject(HRGN object) { return DeleteObject(reinterpret_cast<HGDIOBJ>(object)); }
// Objects made by these functions are owned by their handle: DeleteObject frees them.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HRGN CreateRectRgn(int left, int top, int right, int bottom);

namespace tw::gdi {

// The pixels of a bitmap or icon resource of the window layer
// (tw::mfc::AddBitmapResource, AddIconResource): the image file its name
// gives (a path, or a file name in the program's folder), else a plain
// picture of its size with its name written in it. Made once, then shared;
// nullptr for a handle that is no resource.
std::shared_ptr<BitmapData> ResourcePixels(HBITMAP bitmap);
std::shared_ptr<BitmapData> ResourcePixels(HICON icon);

// The description of a font handle of the window layer; false for none.
bool FontDescription(HFONT font, LOGFONT* logFont);
// The stock fonts: the window layer's, and a fixed-pitch one for
// ANSI_FIXED_FONT, OEM_FIXED_FONT and SYSTEM_FIXED_FONT; nullptr for another number.
HFONT StockFontHandle(int index);
bool IsStockFont(HFONT font);

}  // namespace tw::gdi
