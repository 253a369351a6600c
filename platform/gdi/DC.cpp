// The device context: Windows drawing state, mapping and the calls the
// suite's painting code makes, over the devices of this folder.
#include "platform/gdi/DC.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/gdi/Fonts.h"
#include "platform/gdi/PainterDevice.h"
#include "platform/gdi/Print.h"
#include "platform/gdi/QtBridge.h"
#include "platform/gdi/Surface.h"
#include "platform/mfc/String.h"
#include "platform/mfc/WinUser.h"

using tw::gdi::ArcKind;
using tw::gdi::BitmapData;
using tw::gdi::Device;
using tw::gdi::DeviceBrush;
using tw::gdi::DeviceState;
using tw::gdi::RegionData;
using tw::gdi::ToQRect;

namespace {

// Guards both LiveContexts and HandleOwnedContexts. It is not recursive, so a caller must let go
// of it before running code that takes it again, such as FromHandle, CDC::DeleteDC or the
// destructor.
std::mutex& LiveMutex() {
  static std::mutex m;
  return m;
}

// Addresses of the contexts that have a device attached. An HDC is the address of its CDC, so a
// handle is checked by looking its value up here, before anything is read through it. AttachDevice
// adds an entry and CDC::DeleteDC removes it.
std::set<const CDC*>& LiveContexts() {
  static std::set<const CDC*> live;
  return live;
}

// Halves round away from zero, 2.5 to 3 and -2.5 to -3, so an axis that runs the other way gives
// mirrored results.
int Round(double v) { return static_cast<int>(std::lround(v)); }

// Everything SaveDC keeps.
struct DcState {
  // What the devices are given. Its pen and font are in device units and are derived from the
  // logical `pen` and `font` below by the two Refresh functions, so a change to the logical ones
  // shows only after a refresh.
  DeviceState device;
  LOGPEN pen{static_cast<UINT>(PS_SOLID), {0, 0}, 0};
  LOGFONT font{};
  // The selected objects are borrowed pointers, kept to be handed back as the previous selection.
  // Pen, brush and font are drawn from descriptions copied at selection time.
  CPen* penObject = nullptr;
  CBrush* brushObject = nullptr;
  CFont* fontObject = nullptr;
  CBitmap* bitmapObject = nullptr;
  UINT textAlign = TA_LEFT | TA_TOP;
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  POINT viewportOrg{0, 0};
  // Extents must never hold zero: conversions divide by the window extent in one direction and by
  // the viewport extent in the other. With 1 and 1 the scale is one to one, so the general
  // formulas also hold in MM_TEXT.
  SIZE windowExt{1, 1};
  SIZE viewportExt{1, 1};
  POINT position{0, 0};
};

DeviceBrush ToDeviceBrush(const CBrush& brush) {
  const LOGBRUSH& lb = brush.Description();
  return DeviceBrush{lb.lbStyle, lb.lbColor, static_cast<int>(lb.lbHatch), brush.Pattern()};
}

}  // namespace

struct CDC::Impl {
  // The device is replaced when another bitmap is selected, while `s` stays. `saved` is the SaveDC
  // stack, where level 1 is saved[0].
  std::unique_ptr<Device> device;
  DcState s;
  std::vector<DcState> saved;
  // A memory context's own 1 x 1 bitmap, in place until another is selected.
  std::shared_ptr<BitmapData> ownPixels;
  // Set for contexts made by CreateCompatibleDC, the only ones that accept a bitmap. The printing
  // flags nest: `inPage` is set only while `inDoc` is.
  bool memory = false;
  bool printing = false;
  bool inDoc = false;
  bool inPage = false;
  bool aborted = false;
  // Counts the documents started since the device was attached; StartDoc returns it as the job
  // number, so the first job is 1.
  int jobs = 0;
  ABORTPROC abortProc = nullptr;
  std::string printOutput;
  int printedPages = 0;
};

CDC::CDC() : impl_(std::make_unique<Impl>()) {}

// Goes through DeleteDC so that an open document is aborted and the address leaves LiveContexts
// before the memory is released.
CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC dc) {
  // The cast only produces an address to compare. A null handle or one that is not registered
  // gives nullptr.
  auto* context = reinterpret_cast<CDC*>(dc);
  std::lock_guard<std::mutex> lock(LiveMutex());
  return LiveContexts().count(context) ? context : nullptr;
}

void CDC::AttachDevice(std::unique_ptr<Device> device, bool printing) {
  // The old device is closed first, then a new Impl replaces the old one, so modes, saved states,
  // the clip and print counters do not carry over to the new device. Callers that set further Impl
  // fields must do so after this call.
  DeleteDC();
  tw::gdi::EnsureQtApplication();
  impl_ = std::make_unique<Impl>();
  impl_->device = std::move(device);
  impl_->printing = printing;
  m_bPrinting = printing ? TRUE : FALSE;
  // The defaults of a new device context: black pen, white brush, system font.
  impl_->s.penObject = static_cast<CPen*>(CGdiObject::Stock(BLACK_PEN));
  // The logical pen, and the font below, are only stored here. The refresh calls further down turn
  // them into device units, which is why those come after all defaults are in place.
  impl_->s.pen = impl_->s.penObject->Description();
  impl_->s.brushObject = static_cast<CBrush*>(CGdiObject::Stock(WHITE_BRUSH));
  impl_->s.device.brush = ToDeviceBrush(*impl_->s.brushObject);
  impl_->s.fontObject = CFont::FromHandle(tw::gdi::StockFontHandle(SYSTEM_FONT));
  impl_->s.fontObject->GetLogFont(&impl_->s.font);
  if (printing) {
    // A printer's own font is of a size for paper: the screen's system font
    // at the printer's resolution.
    const int dpi = impl_->device->Caps(LOGPIXELSY);
    // A height of 16 on a 600 dpi printer becomes 16 * 600 / 96 = 100. The sign is kept, since it
    // tells a cell height from a character height.
    impl_->s.font.lfHeight = Round(impl_->s.font.lfHeight * dpi / 96.0);
  }
  RefreshDevicePen();
  RefreshDeviceFont();
  // The handle is the object's own address, which FromHandle turns back. The context is registered
  // last, so a lookup finds it only once its state is complete.
  m_hDC = reinterpret_cast<HDC>(this);
  std::lock_guard<std::mutex> lock(LiveMutex());
  LiveContexts().insert(this);
}

Device* CDC::GetDevice() const { return impl_ ? impl_->device.get() : nullptr; }

bool CDC::Ready() const { return impl_ && impl_->device; }

// Returns a writable reference although the method is const, because constness does not pass
// through the impl_ pointer. Callers check Ready first.
DeviceState& CDC::State() const { return impl_->s.device; }

BOOL CDC::CreateCompatibleDC(CDC*) {
  // The argument is ignored: the new context always starts on a single black pixel. `ownPixels`
  // and `memory` are set after AttachDevice because that call replaces the Impl holding them.
  auto pixels = tw::gdi::NewBitmapData(1, 1, RGB(0, 0, 0));
  AttachDevice(std::make_unique<tw::gdi::PixelDevice>(pixels, false), false);
  impl_->ownPixels = pixels;
  impl_->memory = true;
  return TRUE;
}

BOOL CDC::CreateIC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  // A null driver counts as the display. Another name is refused before AttachDevice, so a device
  // already attached stays in use.
  if (driver && std::strcmp(driver, "DISPLAY") != 0) return FALSE;
  AttachDevice(std::make_unique<tw::gdi::InformationDevice>(), false);
  return TRUE;
}

BOOL CDC::CreatePrinterDC(const tw::gdi::PrintSetup& setup) {
  AttachDevice(std::make_unique<tw::gdi::PdfDevice>(setup), true);
  return TRUE;
}

BOOL CDC::CreatePreviewDC(const tw::gdi::PrintSetup& setup, int pictureDotsPerInch) {
  // Checked before anything is detached. The setup is copied so the caller's resolution is
  // untouched, and the context is marked as printing so that StartDoc and the page calls accept it
  // like a printer.
  if (pictureDotsPerInch <= 0) return FALSE;
  tw::gdi::PrintSetup preview = setup;
  preview.pictureDotsPerInch = pictureDotsPerInch;
  AttachDevice(std::make_unique<tw::gdi::PdfDevice>(preview, false), true);
  return TRUE;
}

BOOL CDC::AttachSurface(tw::gdi::Surface& surface) {
  AttachDevice(std::make_unique<tw::gdi::PixelDevice>(surface.Data(), true), false);
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!impl_ || !impl_->device) return FALSE;
  // The document has to be aborted while the device still exists. The Impl itself stays, so
  // GetPrintOutputPath still answers afterwards; a second call finds no device and returns FALSE.
  if (impl_->inDoc) AbortDoc();
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveContexts().erase(this);
  }
  impl_->device.reset();
  m_hDC = nullptr;
  return TRUE;
}

int CDC::SaveDC() {
  if (!Ready()) return 0;
  // Copies the whole state. The clip is a shared pointer, so the saved copy and the current state
  // refer to the same region; the clip functions therefore put in a new RegionData instead of
  // editing the old one.
  impl_->saved.push_back(impl_->s);
  return static_cast<int>(impl_->saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
  if (!Ready()) return FALSE;
  const int depth = static_cast<int>(impl_->saved.size());
  // A positive number is a level, a negative one counts back from the top: with three saved
  // states, -1 means 3 and -2 means 2. Zero and values beyond the stack fail the range check
  // below.
  const int target = savedDC < 0 ? depth + savedDC + 1 : savedDC;
  if (target < 1 || target > depth) return FALSE;
  const CBitmap* bitmapBefore = impl_->s.bitmapObject;
  impl_->s = impl_->saved[target - 1];
  // The restored level goes as well as those above it, so the next SaveDC returns this same number
  // again.
  impl_->saved.resize(target - 1);
  // A PixelDevice is bound to one set of pixels, so a change of bitmap needs a new device. With no
  // bitmap in the restored state the context goes back to its own 1 x 1 pixels.
  if (impl_->memory && impl_->s.bitmapObject != bitmapBefore) {
    auto pixels = impl_->s.bitmapObject && impl_->s.bitmapObject->Data() ? impl_->s.bitmapObject->Data()
                                                                         : impl_->ownPixels;
    impl_->device = std::make_unique<tw::gdi::PixelDevice>(pixels, false);
  }
  return TRUE;
}

int CDC::GetDeviceCaps(int index) const { return Ready() ? impl_->device->Caps(index) : 0; }

// Drawing objects.

CPen* CDC::SelectObject(CPen* pen) {
  // A pen that is null or not created changes nothing and gives nullptr. Otherwise its description
  // is copied, so a later change to the pen object takes effect only when it is selected again.
  if (!Ready() || !pen || !pen->IsCreated()) return nullptr;
  CPen* old = impl_->s.penObject;
  impl_->s.penObject = pen;
  impl_->s.pen = pen->Description();
  RefreshDevicePen();
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!Ready() || !brush || !brush->IsCreated()) return nullptr;
  CBrush* old = impl_->s.brushObject;
  impl_->s.brushObject = brush;
  State().brush = ToDeviceBrush(*brush);
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  LOGFONT lf{};
  // GetLogFont serves both as the validity test and as the copy, and it runs before the state is
  // touched.
  if (!Ready() || !font || !font->GetLogFont(&lf)) return nullptr;
  CFont* old = impl_->s.fontObject;
  impl_->s.fontObject = font;
  impl_->s.font = lf;
  RefreshDeviceFont();
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  // The first successful selection also returns nullptr, because the context's own 1 x 1 pixels
  // have no CBitmap object. To get back to them, call SaveDC before selecting and RestoreDC
  // afterwards.
  if (!Ready() || !impl_->memory || !bitmap || !bitmap->IsCreated() || !bitmap->Data()) return nullptr;
  CBitmap* old = impl_->s.bitmapObject;
  impl_->s.bitmapObject = bitmap;
  impl_->device = std::make_unique<tw::gdi::PixelDevice>(bitmap->Data(), false);
  return old;
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  switch (object->GetKind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    // The clip is copied from the region, so there is no previous object to return, and the region
    // type is dropped here; call the CRgn overload to get it.
    case CGdiObject::Kind::Region: SelectClipRgn(static_cast<CRgn*>(object)); return nullptr;
    default: return nullptr;
  }
}

CGdiObject* CDC::SelectStockObject(int index) {
  // Stock fonts are reached through their handle and so are tried first. For them the result is
  // nullptr even when the selection worked.
  if (HFONT font = tw::gdi::StockFontHandle(index)) {
    SelectObject(CFont::FromHandle(font));
    return nullptr;
  }
  return SelectObject(CGdiObject::Stock(index));
}

CPen* CDC::GetCurrentPen() const { return Ready() ? impl_->s.penObject : nullptr; }
CBrush* CDC::GetCurrentBrush() const { return Ready() ? impl_->s.brushObject : nullptr; }
CFont* CDC::GetCurrentFont() const { return Ready() ? impl_->s.fontObject : nullptr; }
CBitmap* CDC::GetCurrentBitmap() const { return Ready() ? impl_->s.bitmapObject : nullptr; }

// Colours and modes.

COLORREF CDC::SetTextColor(COLORREF color) {
  if (!Ready()) return CLR_INVALID;
  // Keeps the three colour bytes and drops the top one, which can carry a palette flag: 0x020000FF
  // is stored as 0x000000FF.
  return std::exchange(State().textColor, color & 0x00FFFFFF);
}
COLORREF CDC::GetTextColor() const { return Ready() ? State().textColor : CLR_INVALID; }
COLORREF CDC::SetBkColor(COLORREF color) {
  if (!Ready()) return CLR_INVALID;
  return std::exchange(State().bkColor, color & 0x00FFFFFF);
}
COLORREF CDC::GetBkColor() const { return Ready() ? State().bkColor : CLR_INVALID; }
int CDC::SetBkMode(int mode) {
  // Zero is not a valid mode, so it can mark failure here and in the other mode setters below. A
  // refused value leaves the old mode in place.
  if (!Ready() || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  return std::exchange(State().bkMode, mode);
}
int CDC::GetBkMode() const { return Ready() ? State().bkMode : 0; }
UINT CDC::SetTextAlign(UINT flags) {
  // All bits set marks the failure, because 0 is a real alignment, left and top.
  if (!Ready()) return 0xFFFFFFFF;
  return std::exchange(impl_->s.textAlign, flags);
}
UINT CDC::GetTextAlign() const { return Ready() ? impl_->s.textAlign : 0xFFFFFFFF; }
int CDC::SetPolyFillMode(int mode) {
  if (!Ready() || (mode != ALTERNATE && mode != WINDING)) return 0;
  return std::exchange(State().polyFillMode, mode);
}
int CDC::GetPolyFillMode() const { return Ready() ? State().polyFillMode : 0; }
int CDC::SetROP2(int mode) {
  if (!Ready() || mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(State().rop2, mode);
}
int CDC::GetROP2() const { return Ready() ? State().rop2 : 0; }
int CDC::SetStretchBltMode(int mode) {
  if (!Ready() || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(State().stretchMode, mode);
}
int CDC::GetStretchBltMode() const { return Ready() ? State().stretchMode : 0; }

// Mapping.

namespace {
// Logical units per inch of the metric mapping modes.
int UnitsPerInch(int mode) {
  // A low-metric unit is a tenth of a millimetre, giving 254 to the 25.4 mm inch. Zero means the
  // mode has no fixed scale, and SetMapMode uses it as false in its condition.
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
  }
}
}  // namespace

int CDC::SetMapMode(int mode) {
  if (!Ready() || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DcState& s = impl_->s;
  const int old = s.mapMode;
  s.mapMode = mode;
  // The resolution becomes a viewport extent and so a divisor later, hence the minimum of 1.
  const int dpiX = std::max(1, GetDeviceCaps(LOGPIXELSX)), dpiY = std::max(1, GetDeviceCaps(LOGPIXELSY));
  if (mode == MM_TEXT) {
    s.windowExt = SIZE{1, 1};
    s.viewportExt = SIZE{1, 1};
  } else if (const int upi = UnitsPerInch(mode)) {
    // One inch of logical units is set against one inch of device pixels, with y negated so that
    // it grows upwards. In MM_LOENGLISH at 96 dpi with both origins at zero, the point (100, 100)
    // maps to (96, -96).
    s.windowExt = SIZE{upi, upi};
    s.viewportExt = SIZE{dpiX, -dpiY};
  } else if (mode == MM_ISOTROPIC && old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
    // Windows starts an isotropic mapping from the low-metric one.
    s.windowExt = SIZE{254, 254};
    s.viewportExt = SIZE{dpiX, -dpiY};
    FixIsotropic();
  }
  // Pen width and font size depend on the extents. MM_ANISOTROPIC takes over the extents of the
  // previous mode, so nothing was set for it above.
  RefreshDevicePen();
  RefreshDeviceFont();
  return old;
}

int CDC::GetMapMode() const { return Ready() ? impl_->s.mapMode : 0; }

CPoint CDC::SetWindowOrg(int x, int y) {
  if (!Ready()) return CPoint();
  // An origin only shifts coordinates. Pen width and font size do not depend on it, so no refresh
  // follows.
  return CPoint(std::exchange(impl_->s.windowOrg, POINT{x, y}));
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  if (!Ready()) return CPoint();
  const POINT o = impl_->s.windowOrg;
  return SetWindowOrg(o.x + dx, o.y + dy);
}
CPoint CDC::GetWindowOrg() const { return Ready() ? CPoint(impl_->s.windowOrg) : CPoint(); }
CPoint CDC::SetViewportOrg(int x, int y) {
  if (!Ready()) return CPoint();
  return CPoint(std::exchange(impl_->s.viewportOrg, POINT{x, y}));
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  if (!Ready()) return CPoint();
  const POINT o = impl_->s.viewportOrg;
  return SetViewportOrg(o.x + dx, o.y + dy);
}
CPoint CDC::GetViewportOrg() const { return Ready() ? CPoint(impl_->s.viewportOrg) : CPoint(); }

CSize CDC::SetWindowExt(int cx, int cy) {
  if (!Ready()) return CSize();
  DcState& s = impl_->s;
  const CSize old(s.windowExt);
  // In the modes with fixed extents the call changes nothing and returns the extent in force. Zero
  // is refused below because the extents are used as divisors.
  if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return CSize();
  s.windowExt = SIZE{cx, cy};
  FixIsotropic();
  RefreshDevicePen();
  RefreshDeviceFont();
  return old;
}
CSize CDC::GetWindowExt() const { return Ready() ? CSize(impl_->s.windowExt) : CSize(); }

CSize CDC::SetViewportExt(int cx, int cy) {
  if (!Ready()) return CSize();
  DcState& s = impl_->s;
  const CSize old(s.viewportExt);
  if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return CSize();
  s.viewportExt = SIZE{cx, cy};
  // In an isotropic mapping the window extent should be set before the viewport extent.
  // FixIsotropic only shrinks the viewport and the original size is not kept, so each later window
  // extent works on what an earlier one left.
  FixIsotropic();
  RefreshDevicePen();
  RefreshDeviceFont();
  return old;
}
CSize CDC::GetViewportExt() const { return Ready() ? CSize(impl_->s.viewportExt) : CSize(); }

// An isotropic mapping keeps one unit the same size both ways: the viewport
// extent of the direction with the larger scale shrinks to the smaller scale.
void CDC::FixIsotropic() {
  DcState& s = impl_->s;
  if (s.mapMode != MM_ISOTROPIC) return;
  const double sx = std::fabs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
  const double sy = std::fabs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
  // With a window of 100 x 100 and a viewport of 200 x -50 the scales are 2 and 0.5, so cx becomes
  // 100 * 0.5 = 50 and the viewport 50 x -50. The sign is put back because it holds the axis
  // direction, and the minimum of 1 keeps the extent usable as a divisor.
  if (sx < sy) {
    const int sign = s.viewportExt.cy < 0 ? -1 : 1;
    s.viewportExt.cy = sign * std::max(1, Round(std::fabs(static_cast<double>(s.windowExt.cy)) * sx));
  } else if (sy < sx) {
    const int sign = s.viewportExt.cx < 0 ? -1 : 1;
    s.viewportExt.cx = sign * std::max(1, Round(std::fabs(static_cast<double>(s.windowExt.cx)) * sy));
  }
}

POINT CDC::ToDevice(int x, int y) const {
  const DcState& s = impl_->s;
  if (s.mapMode == MM_TEXT)
    return POINT{x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y};
  // Multiplies in double before dividing, so the fraction is kept until the rounding. In
  // MM_LOMETRIC at 96 dpi, x = 100 gives 100 * 96 / 254 = 37.8, which becomes 38. The viewport
  // origin is added afterwards, as it is already in pixels.
  return POINT{Round(static_cast<double>(x - s.windowOrg.x) * s.viewportExt.cx / s.windowExt.cx) + s.viewportOrg.x,
               Round(static_cast<double>(y - s.windowOrg.y) * s.viewportExt.cy / s.windowExt.cy) + s.viewportOrg.y};
}

RECT CDC::ToDeviceRect(int left, int top, int right, int bottom) const {
  const POINT a = ToDevice(left, top), b = ToDevice(right, bottom);
  // Sorts the corners, since an upward y axis swaps top and bottom. In MM_LOENGLISH at 96 dpi, top
  // 100 and bottom 0 map to -96 and 0. Negative widths and heights are straightened out in the
  // same way.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CDC::LPtoDP(LPPOINT points, int count) const {
  if (!Ready() || !points) return;
  for (int i = 0; i < count; ++i) points[i] = ToDevice(points[i].x, points[i].y);
}

void CDC::LPtoDP(LPRECT rect) const {
  if (!Ready() || !rect) return;
  // The corners stay in the caller's order, unlike in ToDeviceRect, so the result can have its
  // bottom above its top.
  const POINT a = ToDevice(rect->left, rect->top), b = ToDevice(rect->right, rect->bottom);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

void CDC::LPtoDP(SIZE* size) const {
  if (!Ready() || !size) return;
  const DcState& s = impl_->s;
  // A size has no position or direction, so the origins are left out and the extents taken as
  // absolute values: a height of 50 in MM_LOENGLISH at 96 dpi becomes 48, not -48.
  size->cx = Round(static_cast<double>(size->cx) * std::abs(s.viewportExt.cx) / std::abs(s.windowExt.cx));
  size->cy = Round(static_cast<double>(size->cy) * std::abs(s.viewportExt.cy) / std::abs(s.windowExt.cy));
}

void CDC::DPtoLP(LPPOINT points, int count) const {
  if (!Ready() || !points) return;
  const DcState& s = impl_->s;
  // Undoes ToDevice, but only to the nearest unit. In MM_LOMETRIC at 96 dpi the logical value 1
  // maps to 0.38, which rounds to pixel 0 and comes back as 0.
  for (int i = 0; i < count; ++i) {
    points[i] = POINT{
        Round(static_cast<double>(points[i].x - s.viewportOrg.x) * s.windowExt.cx / s.viewportExt.cx) + s.windowOrg.x,
        Round(static_cast<double>(points[i].y - s.viewportOrg.y) * s.windowExt.cy / s.viewportExt.cy) + s.windowOrg.y};
  }
}

void CDC::DPtoLP(LPRECT rect) const {
  if (!Ready() || !rect) return;
  POINT p[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  DPtoLP(p, 2);
  *rect = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

void CDC::DPtoLP(SIZE* size) const {
  if (!Ready() || !size) return;
  const DcState& s = impl_->s;
  size->cx = Round(static_cast<double>(size->cx) * std::abs(s.windowExt.cx) / std::abs(s.viewportExt.cx));
  size->cy = Round(static_cast<double>(size->cy) * std::abs(s.windowExt.cy) / std::abs(s.viewportExt.cy));
}

void CDC::HIMETRICtoDP(SIZE* size) const {
  if (!Ready() || !size) return;
  // An inch has 2540 of these units, so 2540 becomes 96 at 96 dpi. The mapping mode plays no part
  // in this conversion.
  size->cx = Round(size->cx * GetDeviceCaps(LOGPIXELSX) / 2540.0);
  size->cy = Round(size->cy * GetDeviceCaps(LOGPIXELSY) / 2540.0);
}

void CDC::DPtoHIMETRIC(SIZE* size) const {
  if (!Ready() || !size) return;
  size->cx = Round(size->cx * 2540.0 / std::max(1, GetDeviceCaps(LOGPIXELSX)));
  size->cy = Round(size->cy * 2540.0 / std::max(1, GetDeviceCaps(LOGPIXELSY)));
}

void CDC::HIMETRICtoLP(SIZE* size) const {
  // Passes through whole pixels, so the result is rounded twice. In MM_HIMETRIC at 96 dpi, 100
  // becomes 4 pixels and then 106.
  HIMETRICtoDP(size);
  DPtoLP(size);
}

void CDC::LPtoHIMETRIC(SIZE* size) const {
  LPtoDP(size);
  DPtoHIMETRIC(size);
}

// The pen and font in device units, whenever they or the mapping change.
void CDC::RefreshDevicePen() {
  const DcState& s = impl_->s;
  tw::gdi::DevicePen& pen = State().pen;
  pen.style = static_cast<int>(s.pen.lopnStyle);
  pen.color = s.pen.lopnColor;
  const int w = s.pen.lopnWidth.x;
  // Width 0 stays 0, the thinnest line whatever the mapping. A wider pen scales with the x axis
  // but keeps at least one pixel: width 1 in MM_LOMETRIC at 96 dpi would otherwise round from 0.38
  // to nothing.
  pen.width = w <= 0 ? 0
                     : std::max(1, Round(static_cast<double>(w) * std::abs(s.viewportExt.cx) /
                                         std::abs(s.windowExt.cx)));
}

// Starts from the logical font each time, so rounding does not build up over repeated mapping
// changes. Height 0 and width 0 ask for a default and stay 0. The sign of the height is kept, as
// it selects cell or character height: -12 in MM_LOMETRIC at 96 dpi becomes -5.
void CDC::RefreshDeviceFont() {
  const DcState& s = impl_->s;
  LOGFONT lf = s.font;
  const double sy = static_cast<double>(std::abs(s.viewportExt.cy)) / std::abs(s.windowExt.cy);
  const double sx = static_cast<double>(std::abs(s.viewportExt.cx)) / std::abs(s.windowExt.cx);
  if (lf.lfHeight != 0) {
    const int h = std::max(1, Round(std::abs(lf.lfHeight) * sy));
    lf.lfHeight = lf.lfHeight < 0 ? -h : h;
  }
  if (lf.lfWidth != 0) lf.lfWidth = std::max(1, Round(std::abs(lf.lfWidth) * sx));
  State().font = lf;
}

// Lines and shapes.

BOOL CDC::Shape(const std::function<void(Device&, const DeviceState&)>& draw) {
  // The drawing methods pass their device call through here, so the callback runs only when a
  // device exists and is handed the current state in device units.
  if (!Ready()) return FALSE;
  draw(*impl_->device, State());
  return TRUE;
}

CPoint CDC::MoveTo(int x, int y) {
  if (!Ready()) return CPoint();
  return CPoint(std::exchange(impl_->s.position, POINT{x, y}));
}

CPoint CDC::GetCurrentPosition() const { return Ready() ? CPoint(impl_->s.position) : CPoint(); }

BOOL CDC::LineTo(int x, int y) {
  if (!Ready()) return FALSE;
  // The current position is kept in logical units and converted only when the line is drawn. A
  // change of mapping between MoveTo and LineTo therefore also moves the starting point.
  const POINT from = impl_->s.position;
  impl_->s.position = POINT{x, y};
  return Shape([&](Device& d, const DeviceState& st) { d.Polyline({ToDevice(from.x, from.y), ToDevice(x, y)}, st); });
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  std::vector<POINT> dev;
  dev.reserve(count);
  for (int i = 0; i < count; ++i) dev.push_back(ToDevice(points[i].x, points[i].y));
  return Shape([&](Device& d, const DeviceState& st) { d.Polyline(dev, st); });
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int figures) {
  if (!points || !counts || figures <= 0) return FALSE;
  int at = 0;
  for (int f = 0; f < figures; ++f) {
    // Figures are drawn one by one, so a figure of fewer than two points ends the call with those
    // before it already on the device. PolyPolygon below checks every count before drawing.
    if (!Polyline(points + at, static_cast<int>(counts[f]))) return FALSE;
    at += static_cast<int>(counts[f]);
  }
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  const INT counts[1] = {count};
  return PolyPolygon(points, counts, 1);
}

BOOL CDC::PolyPolygon(const POINT* points, const INT* counts, int figures) {
  if (!points || !counts || figures <= 0) return FALSE;
  std::vector<POINT> dev;
  std::vector<int> n;
  int at = 0;
  for (int f = 0; f < figures; ++f) {
    if (counts[f] < 2) return FALSE;
    n.push_back(counts[f]);
    for (int i = 0; i < counts[f]; ++i, ++at) dev.push_back(ToDevice(points[at].x, points[at].y));
  }
  // All figures go to the device in one call, because the polygon fill mode applies to them
  // together; drawn one by one, an inner figure could not leave a hole in an outer one.
  return Shape([&](Device& d, const DeviceState& st) { d.PolyPolygon(dev, n, st); });
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  const RECT r = ToDeviceRect(left, top, right, bottom);
  return Shape([&](Device& d, const DeviceState& st) { d.Rectangle(r, st); });
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
  if (!Ready()) return FALSE;
  const RECT r = ToDeviceRect(left, top, right, bottom);
  SIZE corner{width, height};
  // The corner is a size, not a point: it is scaled without the origins.
  LPtoDP(&corner);
  return Shape([&](Device& d, const DeviceState& st) { d.RoundRect(r, corner.cx, corner.cy, st); });
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  const RECT r = ToDeviceRect(left, top, right, bottom);
  return Shape([&](Device& d, const DeviceState& st) { d.Ellipse(r, st); });
}

BOOL CDC::ArcCall(ArcKind kind, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
  if (!Ready()) return FALSE;
  const RECT r = ToDeviceRect(left, top, right, bottom);
  const POINT a = ToDevice(x1, y1), b = ToDevice(x2, y2);
  return Shape([&](Device& d, const DeviceState& st) { d.ArcShape(kind, r, a, b, st); });
}

BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcCall(ArcKind::Arc, l, t, r, b, x1, y1, x2, y2);
}
BOOL CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcCall(ArcKind::Chord, l, t, r, b, x1, y1, x2, y2);
}
BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcCall(ArcKind::Pie, l, t, r, b, x1, y1, x2, y2);
}

// Fills and frames.

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (!Ready() || !rect || !brush || !brush->IsCreated()) return;
  const RECT r = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
  const DeviceBrush b = ToDeviceBrush(*brush);
  Shape([&](Device& d, const DeviceState& st) { d.FillRect(r, b, st); });
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (!Ready() || !rect) return;
  // As the original: the background colour becomes the colour filled with.
  SetBkColor(color);
  const RECT r = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
  // Filled with a brush made here, so the selected brush neither matters nor changes.
  const DeviceBrush b{BS_SOLID, color & 0x00FFFFFF, 0, nullptr};
  Shape([&](Device& d, const DeviceState& st) { d.FillRect(r, b, st); });
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush) return;
  const RECT& r = *rect;
  // An empty or reversed rectangle is skipped, because its one-unit edge strips would fall outside
  // it.
  if (r.right <= r.left || r.bottom <= r.top) return;
  const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                         {r.left, r.bottom - 1, r.right, r.bottom},
                         {r.left, r.top, r.left + 1, r.bottom},
                         {r.right - 1, r.top, r.right, r.bottom}};
  for (const RECT& s : sides) FillRect(&s, brush);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (!rect) return;
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // The negative width makes the strip reach back from the right edge, and ToDeviceRect sorts the
  // corners. For x = 0 and cx = 10 it covers 9 to 10. The light strips stop one unit short, so the
  // top right and bottom left corners take the bottomRight colour.
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::InvertRect(LPCRECT rect) {
  if (!Ready() || !rect) return;
  const RECT r = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
  Shape([&](Device& d, const DeviceState& st) { d.PatBlt(r, DSTINVERT, st); });
}

void CDC::DrawFocusRect(LPCRECT rect) {
  if (!Ready() || !rect) return;
  const RECT r = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
  if (r.right <= r.left || r.bottom <= r.top) return;
  Device& d = *impl_->device;
  if (!d.IsRaster()) {
    // Devices without raster operations get the dotted frame itself.
    DeviceState st = State();
    st.pen = tw::gdi::DevicePen{PS_DOT, 0, 0};
    st.brush = DeviceBrush{BS_NULL, 0, 0, nullptr};
    d.Rectangle(r, st);
    return;
  }
  // Every other pixel of the frame inverted, starting at the corner.
  const DeviceState& st = State();
  auto invert = [&](int x, int y) { d.PatBlt(RECT{x, y, x + 1, y + 1}, DSTINVERT, st); };
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Inverting twice restores a pixel, so a second identical call removes the frame. For the same
  // reason no pixel may be hit twice within one call: the bottom row is skipped when the frame is
  // one pixel high.
  for (int i = 0; i < w; i += 2) {
    invert(r.left + i, r.top);
    if (h > 1) invert(r.left + i, r.bottom - 1);
  }
  // The top and bottom rows already cover the corners, so the sides begin at 2 and stop before the
  // last row. A 5 x 5 frame gets columns 0, 2 and 4 on top and bottom and only row 2 on the sides.
  for (int j = 2; j < h - 1; j += 2) {
    invert(r.left, r.top + j);
    if (w > 1) invert(r.right - 1, r.top + j);
  }
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  if (!Ready() || !region || !brush) return FALSE;
  // The rectangles pass through FillRect, so the region is taken in logical units here, whereas
  // SelectClipRgn takes it in device units.
  for (const RECT& r : region->Rectangles()) FillRect(&r, brush);
  return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  if (!Ready()) return FALSE;
  const RECT r = ToDeviceRect(x, y, x + width, y + height);
  return Shape([&](Device& d, const DeviceState& st) { d.PatBlt(r, rop, st); });
}

// Bitmaps.

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  // These four operations read no source pixels, so `source` may be null for them.
  if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT)
    return PatBlt(x, y, width, height, rop);
  if (!Ready() || !source || !source->Ready()) return FALSE;
  // The same number of device pixels on both sides.
  const RECT d = ToDeviceRect(x, y, x + width, y + height);
  // Only the source position goes through the source's mapping. The size is copied from the
  // destination in pixels, so BitBlt does not scale even when the two mappings differ.
  const POINT s0 = source->ToDevice(xSrc, ySrc);
  return BlitPixels(d, *source, RECT{s0.x, s0.y, s0.x + (d.right - d.left), s0.y + (d.bottom - d.top)}, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
  if (!Ready() || !source || !source->Ready()) return FALSE;
  // Corners are passed on unsorted, so a negative width or height reaches the device as a reversed
  // rectangle. Each side uses the mapping of its own context.
  const POINT d0 = ToDevice(x, y), d1 = ToDevice(x + width, y + height);
  const POINT s0 = source->ToDevice(xSrc, ySrc), s1 = source->ToDevice(xSrc + srcWidth, ySrc + srcHeight);
  return BlitPixels(RECT{d0.x, d0.y, d1.x, d1.y}, *source, RECT{s0.x, s0.y, s1.x, s1.y}, rop);
}

BOOL CDC::BlitPixels(const RECT& dst, const CDC& source, const RECT& src, DWORD rop) {
  // Devices that hold no pixels return null here, and such a context cannot be a source. Callers
  // have already checked that the source is ready.
  auto pixels = source.impl_->device->Pixels();
  if (!pixels) return FALSE;
  // A copy, so that a context may copy from its own pixels.
  const BitmapData copy(pixels->image.copy());
  return Shape([&](Device& d, const DeviceState& st) { d.Blit(dst, copy, src, rop, st); });
}

BOOL CDC::DrawBitmap(const CBitmap& bitmap, int x, int y, int width, int height) {
  if (!Ready() || !bitmap.Data()) return FALSE;
  const POINT d0 = ToDevice(x, y), d1 = ToDevice(x + width, y + height);
  const QImage& image = bitmap.Data()->image;
  return Shape([&](Device& d, const DeviceState& st) {
    d.Blit(RECT{d0.x, d0.y, d1.x, d1.y}, *bitmap.Data(), RECT{0, 0, image.width(), image.height()}, SRCCOPY, st);
  });
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  auto pixels = tw::gdi::ResourcePixels(icon);
  if (!Ready() || !pixels) return FALSE;
  // Only the position is mapped; the icon keeps its own size in device pixels.
  const POINT d0 = ToDevice(x, y);
  const int w = pixels->image.width(), h = pixels->image.height();
  return Shape([&](Device& d, const DeviceState& st) {
    d.Blit(RECT{d0.x, d0.y, d0.x + w, d0.y + h}, *pixels, RECT{0, 0, w, h}, SRCCOPY, st);
  });
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  if (!Ready()) return CLR_INVALID;
  const POINT p = ToDevice(x, y);
  if (State().clip && !State().clip->region.contains(QPoint(p.x, p.y))) return CLR_INVALID;
  return impl_->device->SetPixel(p.x, p.y, color, State());
}

COLORREF CDC::GetPixel(int x, int y) const {
  if (!Ready()) return CLR_INVALID;
  const POINT p = ToDevice(x, y);
  return impl_->device->GetPixel(p.x, p.y);
}

// Text.

namespace {
int TextLength(LPCSTR text, int length) {
  if (!text) return 0;
  // A negative length means the text ends at its null character. Other lengths are taken as given.
  return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}
}  // namespace

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length) {
  return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(TextLength(text, length)), nullptr);
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const int* dx) {
  if (!Ready()) return FALSE;
  const int n = text ? static_cast<int>(length) : 0;
  DcState& s = impl_->s;
  // With TA_UPDATECP the text starts at the current position and x and y are ignored. The flag is
  // taken out of the alignment before the device sees it, because the position is moved here.
  const bool update = (s.textAlign & TA_UPDATECP) != 0;
  const POINT ref = update ? s.position : POINT{x, y};
  const POINT dev = ToDevice(ref.x, ref.y);
  RECT devRect{};
  if (rect) devRect = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
  std::vector<int> devDx;
  if (dx && n > 0) {
    for (int i = 0; i < n; ++i) {
      // Each step is converted on its own, as a size, so the mapping's origin and axis direction
      // do not enter.
      SIZE step{dx[i], 0};
      LPtoDP(&step);
      devDx.push_back(step.cx);
    }
  }
  const UINT align = s.textAlign & ~TA_UPDATECP;
  impl_->device->Text(dev.x, dev.y, align, options, rect ? &devRect : nullptr, text, n,
                      devDx.empty() ? nullptr : devDx.data(), State());
  if (update) {
    const int width = GetTextExtent(text, n).cx;
    // TA_CENTER (6) includes the bit of TA_RIGHT (2), so it also serves as the mask for the
    // horizontal bits. Left-aligned text moves the position right by its width, right-aligned text
    // moves it left, and centred text leaves it.
    const UINT horizontal = s.textAlign & TA_CENTER;
    if (horizontal == TA_LEFT) s.position.x += width;
    else if (horizontal == TA_RIGHT) s.position.x -= width;
  }
  return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx) {
  return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
  if (!Ready()) return CSize();
  // Measured with the device font and then converted back, so the result matches what is drawn, to
  // the nearest logical unit.
  SIZE size = tw::gdi::DeviceTextExtent(State().font, text, TextLength(text, length));
  DPtoLP(&size);
  return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
  if (!Ready() || !metrics) return FALSE;
  TEXTMETRIC tm = tw::gdi::DeviceTextMetrics(State().font);
  const DcState& s = impl_->s;
  const double sy = static_cast<double>(std::abs(s.windowExt.cy)) / std::abs(s.viewportExt.cy);
  const double sx = static_cast<double>(std::abs(s.windowExt.cx)) / std::abs(s.viewportExt.cx);
  if (s.mapMode != MM_TEXT) {
    tm.tmAscent = Round(tm.tmAscent * sy);
    tm.tmDescent = Round(tm.tmDescent * sy);
    // Added up from the rounded parts so that the three values agree. In MM_LOMETRIC at 96 dpi, an
    // ascent of 13 and a descent of 5 become 34 and 13, which makes 47; converting 18 directly
    // would give 48.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = Round(tm.tmInternalLeading * sy);
    tm.tmExternalLeading = Round(tm.tmExternalLeading * sy);
    tm.tmAveCharWidth = Round(tm.tmAveCharWidth * sx);
    tm.tmMaxCharWidth = Round(tm.tmMaxCharWidth * sx);
  }
  *metrics = tm;
  return TRUE;
}

int CDC::GetTextFace(int count, LPSTR faceName) const {
  if (!Ready()) return 0;
  const char* face = impl_->s.font.lfFaceName;
  const int n = static_cast<int>(std::strlen(face));
  // Without a buffer the result is the size needed, including the terminator; with one it is the
  // characters copied, without it. For "Arial" that is 6, or 3 when `count` is 4 and "Ari" is
  // returned.
  if (!faceName || count <= 0) return n + 1;
  const int copied = std::min(n, count - 1);
  std::memcpy(faceName, face, copied);
  faceName[copied] = '\0';
  return copied;
}

BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const {
  // Both ends of the range are included, so `widths` must hold last - first + 1 entries.
  // Characters are single bytes, hence the limit of 255.
  if (!Ready() || !widths || last < first || last > 255) return FALSE;
  for (UINT c = first; c <= last; ++c) {
    SIZE w{tw::gdi::DeviceCharWidth(State().font, static_cast<unsigned char>(c)), 0};
    DPtoLP(&w);
    widths[c - first] = w.cx;
  }
  return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
  if (!Ready() || !rect) return 0;
  return DrawTextLines(text, TextLength(text, length), rect, format);
}

// DrawText works in device units: lines are laid out in the rectangle as the
// device sees it, whichever way the mapping turns the axes.
int CDC::DrawTextLines(LPCSTR text, int length, LPRECT rect, UINT format) {
  // Works in stages: split the text into paragraphs, expand tabs and strip prefixes, break long
  // paragraphs into lines, then either measure for DT_CALCRECT or draw. Only the results are
  // converted back to logical units.
  const LOGFONT& font = State().font;
  const TEXTMETRIC tm = tw::gdi::DeviceTextMetrics(font);
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const RECT box = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
  const int boxWidth = box.right - box.left;
  auto width = [&](const std::string& s) {
    return tw::gdi::DeviceTextExtent(font, s.data(), static_cast<int>(s.size())).cx;
  };

  // Prefix characters: "&x" underlines x, "&&" is one ampersand.
  struct Line {
    std::string text;
    // Index into `text` of the character to underline, or -1 for none.
    int underline = -1;
  };
  auto stripPrefix = [&](const std::string& raw) {
    Line line;
    if (format & DT_NOPREFIX) {
      line.text = raw;
      return line;
    }
    for (size_t i = 0; i < raw.size(); ++i) {
      // "S&ave && Exit" becomes "Save & Exit" with index 1 underlined. Only the first marked
      // character counts, and an ampersand at the very end stays as text.
      if (raw[i] == '&' && i + 1 < raw.size()) {
        ++i;
        if (raw[i] != '&' && line.underline < 0) line.underline = static_cast<int>(line.text.size());
      }
      line.text += raw[i];
    }
    return line;
  };
  auto expandTabs = [&](const std::string& s) {
    if (!(format & DT_EXPANDTABS)) return s;
    std::string out;
    for (char c : s) {
      if (c == '\t') {
        // Adds at least one blank, then fills up to the next multiple of eight characters: "ab"
        // gets six blanks, and a text of exactly eight characters gets eight.
        do out += ' ';
        while (out.size() % 8 != 0);
      } else {
        out += c;
      }
    }
    return out;
  };

  std::vector<std::string> paragraphs;
  const std::string all(text ? text : "", text ? static_cast<size_t>(length) : 0);
  if (format & DT_SINGLELINE) {
    std::string one;
    // Line ends are dropped without a blank in their place, so "a\r\nb" becomes "ab".
    for (char c : all)
      if (c != '\r' && c != '\n') one += c;
    paragraphs.push_back(one);
  } else {
    std::string cur;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == '\r' || all[i] == '\n') {
        paragraphs.push_back(cur);
        cur.clear();
        // A CR followed by LF is one line end, not two. A text that ends with a line end gets an
        // empty last line, and an empty text still makes one line.
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
      } else {
        cur += all[i];
      }
    }
    paragraphs.push_back(cur);
  }

  std::vector<Line> lines;
  for (const std::string& p : paragraphs) {
    Line whole = stripPrefix(expandTabs(p));
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || width(whole.text) <= boxWidth) {
      lines.push_back(whole);
      continue;
    }
    // Break at blanks; a word wider than the box stands on its own line.
    std::string current;
    size_t i = 0;
    const std::string& s = whole.text;
    while (i < s.size()) {
      size_t j = i;
      while (j < s.size() && s[j] != ' ') ++j;
      const std::string word = s.substr(i, j - i);
      const std::string candidate = current.empty() ? word : current + " " + word;
      // Words are added while the line fits. If the box holds "one two" but not "one two three",
      // the lines are "one two" and "three". The test for an empty line keeps a single overlong
      // word from leaving a blank line before it.
      if (!current.empty() && width(candidate) > boxWidth) {
        lines.push_back(Line{current, -1});
        current = word;
      } else {
        current = candidate;
      }
      i = j;
      while (i < s.size() && s[i] == ' ') ++i;
    }
    lines.push_back(Line{current, -1});
  }

  const int textHeight = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, width(l.text));
    RECT out = box;
    // The box shrinks or grows to the widest line, except when the text was broken into several
    // lines that all fit: then the given width stays. A word too wide for the box still widens it.
    if (!(format & DT_WORDBREAK) || lines.size() <= 1 || widest > boxWidth) out.right = out.left + widest;
    out.bottom = out.top + textHeight;
    POINT p[2] = {{out.left, out.top}, {out.right, out.bottom}};
    DPtoLP(p, 2);
    // Keep the caller's top-left corner exactly.
    rect->right = rect->left + (p[1].x - p[0].x);
    rect->bottom = rect->top + (p[1].y - p[0].y);
    // Converted as a size, so the returned height is positive even where y grows upwards and
    // rect->bottom comes out below rect->top in value.
    SIZE h{0, textHeight};
    DPtoLP(&h);
    return h.cy;
  }

  int y = box.top;
  // Vertical placement applies to single lines only. In a box 40 high, a centred line of 16 starts
  // 12 below the top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = box.top + (box.bottom - box.top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = box.bottom - lineHeight;
  }
  const UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (Line& l : lines) {
    std::string shown = l.text;
    if ((format & DT_END_ELLIPSIS) && width(shown) > boxWidth) {
      while (!shown.empty() && width(shown + "...") > boxWidth) shown.pop_back();
      shown += "...";
    }
    const int w = width(shown);
    int x = box.left;
    if (format & DT_CENTER) x = box.left + (boxWidth - w) / 2;
    else if (format & DT_RIGHT) x = box.right - w;
    // The context's own text alignment is not used, because x and y already are the top left
    // corner of this line.
    impl_->device->Text(x, y, TA_LEFT | TA_TOP, options, &box, shown.data(), static_cast<int>(shown.size()),
                        nullptr, State());
    // The ellipsis may have cut off the marked character, so the index is checked against the text
    // shown.
    if (l.underline >= 0 && l.underline < static_cast<int>(shown.size())) {
      const int ux = x + width(shown.substr(0, l.underline));
      const int uw = width(shown.substr(l.underline, 1));
      const int uy = y + tm.tmAscent + 1;
      // A copy of the state takes the solid pen in the text colour, which leaves the selected pen
      // alone.
      DeviceState st = State();
      st.pen = tw::gdi::DevicePen{PS_SOLID, 0, st.textColor};
      impl_->device->Polyline({POINT{ux, uy}, POINT{ux + uw, uy}}, st);
    }
    y += lineHeight;
  }
  SIZE h{0, textHeight};
  DPtoLP(&h);
  return h.cy;
}

// Clipping.

namespace {
int RegionType(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRegion DeviceArea(const Device& d) {
  // The area a context can draw on, used as the starting clip when none has been set. Real pixels
  // decide first, then the device's reported size.
  if (auto pixels = d.Pixels()) return QRegion(pixels->image.rect());
  const int w = d.Caps(HORZRES), h = d.Caps(VERTRES);
  // Devices without a pixel size (metafiles) take the whole coordinate range.
  if (w <= 0 || h <= 0 || d.Caps(TECHNOLOGY) == DT_METAFILE) return QRegion(-32768, -32768, 65536, 65536);
  return QRegion(0, 0, w, h);
}
}  // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  if (!Ready()) return ERROR;
  const RECT r = ToDeviceRect(left, top, right, bottom);
  QRegion region = State().clip ? State().clip->region : DeviceArea(*impl_->device);
  region = region.intersected(ToQRect(r));
  // A new RegionData is made for each change, since states kept by SaveDC may still share the old
  // one. Editing it in place would change their clip too.
  auto clip = std::make_shared<RegionData>();
  clip->region = region;
  State().clip = clip;
  return RegionType(region);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  if (!Ready()) return ERROR;
  const RECT r = ToDeviceRect(left, top, right, bottom);
  QRegion region = State().clip ? State().clip->region : DeviceArea(*impl_->device);
  region = region.subtracted(ToQRect(r));
  auto clip = std::make_shared<RegionData>();
  clip->region = region;
  State().clip = clip;
  return RegionType(region);
}

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* region, int mode) {
  if (!Ready()) return ERROR;
  if (!region || !region->Data()) {
    // Without a region RGN_COPY removes the clip, while the combining modes have nothing to
    // combine with and fail.
    if (mode != RGN_COPY) return ERROR;
    State().clip.reset();
    return SIMPLEREGION;
  }
  const QRegion current = State().clip ? State().clip->region : DeviceArea(*impl_->device);
  // Used as it is, without mapping: clip regions are in device units. The result is a copy, so
  // later changes to the CRgn do not reach the clip.
  const QRegion& r = region->Data()->region;
  QRegion result;
  switch (mode) {
    case RGN_AND: result = current.intersected(r); break;
    case RGN_OR: result = current.united(r); break;
    case RGN_XOR: result = current.xored(r); break;
    case RGN_DIFF: result = current.subtracted(r); break;
    case RGN_COPY: result = r; break;
    default: return ERROR;
  }
  auto clip = std::make_shared<RegionData>();
  clip->region = result;
  State().clip = clip;
  return RegionType(result);
}

int CDC::GetClipBox(LPRECT rect) const {
  if (!Ready() || !rect) return ERROR;
  const QRegion region = State().clip ? State().clip->region : DeviceArea(*impl_->device);
  const QRect b = region.boundingRect();
  // QRect's right() and bottom() name the last pixel inside, one less than a RECT's edges: ten
  // pixels from 0 have right() 9 and need 10. The corners are sorted after the conversion, as the
  // mapping may swap them.
  RECT r = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  DPtoLP(&r);
  *rect = RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
  return State().clip ? RegionType(region) : SIMPLEREGION;
}

BOOL CDC::PtVisible(int x, int y) const {
  if (!Ready()) return FALSE;
  const POINT p = ToDevice(x, y);
  const QRegion region = State().clip ? State().clip->region : DeviceArea(*impl_->device);
  return region.contains(QPoint(p.x, p.y)) ? TRUE : FALSE;
}

BOOL CDC::RectVisible(LPCRECT rect) const {
  if (!Ready() || !rect) return FALSE;
  const RECT r = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
  const QRegion region = State().clip ? State().clip->region : DeviceArea(*impl_->device);
  return region.intersects(ToQRect(r)) ? TRUE : FALSE;
}

BOOL CDC::ScrollDC(int dx, int dy, LPCRECT scroll, LPCRECT clip, CRgn* update, LPRECT updateRect) {
  if (!Ready()) return FALSE;
  const QRect area = DeviceArea(*impl_->device).boundingRect();
  const RECT whole{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
  const RECT s = scroll ? ToDeviceRect(scroll->left, scroll->top, scroll->right, scroll->bottom) : whole;
  const RECT c = clip ? ToDeviceRect(clip->left, clip->top, clip->right, clip->bottom) : whole;
  // A distance is mapped as the difference of two points, which cancels the origins but keeps the
  // axis direction, unlike LPtoDP for sizes. In MM_LOENGLISH at 96 dpi with both origins at zero,
  // dy = 50 moves the pixels by -48.
  const POINT origin = ToDevice(0, 0), moved = ToDevice(dx, dy);
  const int ddx = moved.x - origin.x, ddy = moved.y - origin.y;
  if (!impl_->device->Scroll(ddx, ddy, s, c)) return FALSE;
  // The part of the clip rectangle that the moved pixels left uncovered.
  const QRegion within = QRegion(ToQRect(s)).intersected(ToQRect(c));
  // If the scrolled and clip rectangles both span 0 to 100 and the shift is 10 to the right, the
  // moved pixels cover 10 to 110 and the strip 0 to 10 needs repainting. `updateRect` gets its
  // bounds in logical units; `update` gets the region in device units.
  const QRegion uncovered = within.subtracted(QRegion(ToQRect(s).translated(ddx, ddy)));
  const QRect b = uncovered.boundingRect();
  if (updateRect) {
    RECT u = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    DPtoLP(&u);
    *updateRect = u;
  }
  if (update) {
    CRgn made;
    // The empty rectangle gives the new region its data, which the next line then fills.
    made.CreateRectRgn(0, 0, 0, 0);
    made.Data()->region = uncovered;
    update->CombineRgn(&made, nullptr, RGN_COPY);
  }
  return TRUE;
}

// Printing.

int CDC::StartDoc(const DOCINFO* info) {
  // One document at a time, and only on printer and preview contexts. The counters below are reset
  // only after the device has accepted the document, so a failed start leaves the previous job's
  // results readable.
  if (!Ready() || !impl_->printing || impl_->inDoc || !info) return SP_ERROR;
  const std::string name = info->lpszDocName ? info->lpszDocName : "";
  const std::string output = info->lpszOutput ? info->lpszOutput : "";
  if (!impl_->device->StartDoc(name, output)) return SP_ERROR;
  impl_->inDoc = true;
  impl_->aborted = false;
  impl_->printedPages = 0;
  if (auto* pdf = dynamic_cast<tw::gdi::PdfDevice*>(impl_->device.get())) impl_->printOutput = pdf->OutputPath();
  return ++impl_->jobs;
}

int CDC::StartDoc(LPCSTR documentName) {
  DOCINFO info{sizeof(DOCINFO), documentName, nullptr, nullptr, 0};
  return StartDoc(&info);
}

int CDC::StartPage() {
  if (!Ready() || !impl_->inDoc || impl_->inPage) return SP_ERROR;
  if (!impl_->device->StartPage()) return SP_ERROR;
  impl_->inPage = true;
  // Each page starts from the context's state as the job left it, as on Windows
  // drivers that keep it; the drawing code sets what it needs per page anyway.
  return 1;
}

int CDC::EndPage() {
  if (!Ready() || !impl_->inPage) return SP_ERROR;
  // Cleared before the device is asked, so a failing device does not leave the context inside a
  // page.
  impl_->inPage = false;
  if (!impl_->device->EndPage()) return SP_ERROR;
  ++impl_->printedPages;
  // The abort procedure is asked after each finished page. When it returns zero the whole document
  // is aborted, which also sets the page count back to 0.
  if (impl_->abortProc && !impl_->abortProc(m_hDC, 0)) {
    AbortDoc();
    return SP_ERROR;
  }
  return 1;
}

int CDC::EndDoc() {
  if (!Ready() || !impl_->inDoc) return SP_ERROR;
  // A page still open is finished first. This can run the abort procedure, and so AbortDoc, which
  // is why `inDoc` is tested again next.
  if (impl_->inPage) EndPage();
  if (!impl_->inDoc) return SP_ERROR;  // the abort procedure cancelled at the last page
  impl_->inDoc = false;
  const bool done = impl_->device->EndDoc();
  // The file the document went to: the print folder's next free name when another took the first meanwhile.
  if (auto* pdf = dynamic_cast<tw::gdi::PdfDevice*>(impl_->device.get())) impl_->printOutput = pdf->OutputPath();
  return done ? 1 : SP_ERROR;
}

int CDC::AbortDoc() {
  if (!Ready() || !impl_->inDoc) return SP_ERROR;
  impl_->device->AbortDoc();
  impl_->inDoc = false;
  impl_->inPage = false;
  impl_->aborted = true;
  impl_->printedPages = 0;
  return 1;
}

int CDC::SetAbortProc(ABORTPROC proc) {
  // A null procedure is accepted and ends the checks after each page.
  if (!Ready() || !impl_->printing) return SP_ERROR;
  impl_->abortProc = proc;
  return 1;
}

// Needs only the Impl, so the path can still be read after DeleteDC. GetPagePictures asks the
// device and has to be called before it.
std::string CDC::GetPrintOutputPath() const { return impl_ ? impl_->printOutput : std::string(); }

int CDC::GetPrintedPageCount() const { return impl_ ? impl_->printedPages : 0; }

std::vector<std::shared_ptr<BitmapData>> CDC::GetPagePictures() const {
  if (!Ready()) return {};
  if (auto* pdf = dynamic_cast<tw::gdi::PdfDevice*>(impl_->device.get())) return pdf->PagePictures();
  return {};
}

std::shared_ptr<BitmapData> CDC::GetPixels() const { return Ready() ? impl_->device->Pixels() : nullptr; }

// The Windows calls on handles.

namespace {
CDC* Dc(HDC dc) { return CDC::FromHandle(dc); }
}  // namespace

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  CDC* d = Dc(dc);
  if (!d) return nullptr;
  // Called without an output only to learn whether the handle is a font. Fonts are looked up
  // first, then the general objects, then bitmaps by their own handle lookup.
  if (tw::gdi::FontDescription(reinterpret_cast<HFONT>(object), nullptr)) {
    CFont* old = d->SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(object)));
    return old ? reinterpret_cast<HGDIOBJ>(old->GetSafeHandle()) : nullptr;
  }
  CGdiObject* o = CGdiObject::FromHandle(object);
  if (!o) o = CBitmap::FromHandle(reinterpret_cast<HBITMAP>(object));
  if (!o) return nullptr;
  if (o->GetKind() == CGdiObject::Kind::Region) {
    // For a region the result is the region type carried in the handle's value, not an object, so
    // it must not be selected back.
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(d->SelectClipRgn(static_cast<CRgn*>(o))));
  }
  CGdiObject* old = d->SelectObject(o);
  return old ? old->GetSafeHandle() : nullptr;
}

// Contexts made by CreateCompatibleDC(HDC): their handle owns them.
std::set<const CDC*>& HandleOwnedContexts() {
  static std::set<const CDC*> owned;
  return owned;
}

HDC tw::gdi::OwnedByHandle(std::unique_ptr<CDC> dc) {
  // A context without a device has no handle to give; it is destroyed here with the unique_ptr.
  // Otherwise ownership passes to the handle, and the DeleteDC function below ends it.
  if (!dc || !dc->GetSafeHdc()) return nullptr;
  std::lock_guard<std::mutex> lock(LiveMutex());
  HandleOwnedContexts().insert(dc.get());
  return dc.release()->GetSafeHdc();
}

HDC CreateCompatibleDC(HDC) {
  auto d = std::make_unique<CDC>();
  d->CreateCompatibleDC(nullptr);
  return tw::gdi::OwnedByHandle(std::move(d));
}

HDC tw::gdi::CreatePrinterHDC(const PrintSetup& setup) {
  auto d = std::make_unique<CDC>();
  d->CreatePrinterDC(setup);
  return OwnedByHandle(std::move(d));
}

BOOL DeleteDC(HDC dc) {
  CDC* d = Dc(dc);
  if (!d) return FALSE;
  bool owned = false;
  {
    std::lock_guard<std::mutex> lock(LiveMutex());
    // The lock ends with this block, because both branches below take the same mutex again through
    // CDC::DeleteDC.
    owned = HandleOwnedContexts().erase(d) > 0;
  }
  // Contexts made through a handle are destroyed. One that C++ code owns only loses its device and
  // its handle, and its owner still destroys the object.
  if (owned) delete d;
  else d->DeleteDC();
  return TRUE;
}

// This and the following calls look the handle up and pass on to the CDC method of the same name.
// An unknown handle gives that call's own failure value.
int GetDeviceCaps(HDC dc, int index) { CDC* d = Dc(dc); return d ? d->GetDeviceCaps(index) : 0; }
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) { CDC* d = Dc(dc); return d ? d->GetTextMetrics(metrics) : FALSE; }
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size) {
  CDC* d = Dc(dc);
  if (!d || !size) return FALSE;
  *size = d->GetTextExtent(text, length);
  return TRUE;
}
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
  CDC* d = Dc(dc);
  return d ? d->TextOut(x, y, text, length) : FALSE;
}
int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  CDC* d = Dc(dc);
  return d ? d->DrawText(text, length, rect, format) : 0;
}
int SetBkMode(HDC dc, int mode) { CDC* d = Dc(dc); return d ? d->SetBkMode(mode) : 0; }
COLORREF SetBkColor(HDC dc, COLORREF color) { CDC* d = Dc(dc); return d ? d->SetBkColor(color) : CLR_INVALID; }
COLORREF SetTextColor(HDC dc, COLORREF color) { CDC* d = Dc(dc); return d ? d->SetTextColor(color) : CLR_INVALID; }
UINT SetTextAlign(HDC dc, UINT align) { CDC* d = Dc(dc); return d ? d->SetTextAlign(align) : 0xFFFFFFFF; }
int SetMapMode(HDC dc, int mode) { CDC* d = Dc(dc); return d ? d->SetMapMode(mode) : 0; }
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  CDC* d = Dc(dc);
  if (!d) return FALSE;
  const CPoint old = d->MoveTo(x, y);
  if (previous) *previous = old;
  return TRUE;
}
BOOL LineTo(HDC dc, int x, int y) { CDC* d = Dc(dc); return d ? d->LineTo(x, y) : FALSE; }
BOOL Rectangle(HDC dc, int l, int t, int r, int b) { CDC* d = Dc(dc); return d ? d->Rectangle(l, t, r, b) : FALSE; }
BOOL Ellipse(HDC dc, int l, int t, int r, int b) { CDC* d = Dc(dc); return d ? d->Ellipse(l, t, r, b) : FALSE; }
BOOL Polygon(HDC dc, const POINT* points, int count) { CDC* d = Dc(dc); return d ? d->Polygon(points, count) : FALSE; }
BOOL Polyline(HDC dc, const POINT* points, int count) {
  CDC* d = Dc(dc);
  return d ? d->Polyline(points, count) : FALSE;
}
int FillRect(HDC dc, LPCRECT rect, HBRUSH brush) {
  CDC* d = Dc(dc);
  CBrush* b = CBrush::FromHandle(brush);
  // A window class's background may be a system colour number plus one.
  const auto number = reinterpret_cast<uintptr_t>(brush);
  // The number 6 stands for system colour 5, COLOR_WINDOW. Real brushes are looked up first, and 0
  // is left out because it is a null handle.
  if (!b && number >= 1 && number <= COLOR_HOTLIGHT + 1)
    b = CBrush::FromHandle(GetSysColorBrush(static_cast<int>(number) - 1));
  if (!d || !b) return 0;
  d->FillRect(rect, b);
  return 1;
}
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  CDC* d = Dc(dc);
  return d ? d->SetPixel(x, y, color) : CLR_INVALID;
}
COLORREF GetPixel(HDC dc, int x, int y) { CDC* d = Dc(dc); return d ? d->GetPixel(x, y) : CLR_INVALID; }
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop) {
  CDC* d = Dc(dc);
  // An unknown or null source becomes nullptr, which CDC::BitBlt accepts for the operations that
  // need no source.
  return d ? d->BitBlt(x, y, width, height, Dc(source), xSrc, ySrc, rop) : FALSE;
}
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  CDC* d = Dc(dc);
  return d ? d->StretchBlt(x, y, width, height, Dc(source), xSrc, ySrc, srcWidth, srcHeight, rop) : FALSE;
}
BOOL ScrollDC(HDC dc, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect) {
  CDC* d = Dc(dc);
  return d ? d->ScrollDC(dx, dy, scroll, clip, CRgn::FromHandle(update), updateRect) : FALSE;
}
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { CDC* d = Dc(dc); return d ? d->DrawIcon(x, y, icon) : FALSE; }
int StartDoc(HDC dc, const DOCINFO* info) { CDC* d = Dc(dc); return d ? d->StartDoc(info) : SP_ERROR; }
int StartPage(HDC dc) { CDC* d = Dc(dc); return d ? d->StartPage() : SP_ERROR; }
int EndPage(HDC dc) { CDC* d = Dc(dc); return d ? d->EndPage() : SP_ERROR; }
int EndDoc(HDC dc) { CDC* d = Dc(dc); return d ? d->EndDoc() : SP_ERROR; }
int AbortDoc(HDC dc) { CDC* d = Dc(dc); return d ? d->AbortDoc() : SP_ERROR; }
// The procedure stays with the context until it is replaced or a new device is attached, so it
// applies to later documents as well.
int SetAbortProc(HDC dc, ABORTPROC proc) { CDC* d = Dc(dc); return d ? d->SetAbortProc(proc) : SP_ERROR; }
