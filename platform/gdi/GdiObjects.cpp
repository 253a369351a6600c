// Pens, brushes, fonts, bitmaps and regions; stock objects, system colours
// and the code-built bitmap resources.
#include "platform/gdi/GdiObjects.h"

#include <QPainter>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/gdi/DC.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/TextMetrics.h"
#include "platform/mfc/WinUser.h"

namespace tw::os {
// The running program's folder (platform/os/Process.h, whose HINSTANCE is
// not the window layer's).
std::string ProgramFolder();
}  // namespace tw::os

namespace {

// Keeps a registry of the GDI objects that exist and builds pens, brushes, bitmaps and regions on
// top of it. MarkCreated enters or removes an object, and FromHandle follows a handle only when
// its address is registered. Objects made by the free functions are also noted as owned by their
// handle, so DeleteObject frees them, while others are only emptied. One mutex guards both sets.
// Handles outside the registry are tried as fonts of the window layer or as bitmap resources,
// whose pixels are made on first use and then cached.
std::mutex& LiveMutex() {
  static std::mutex m;
  return m;
}

// Objects that exist, so a made-up handle is refused rather than followed.
std::set<const CGdiObject*>& Live() {
  static std::set<const CGdiObject*> live;
  return live;
}

// Objects created through the Windows calls (CreatePen, ...): their handle owns them.
std::set<const CGdiObject*>& HandleOwned() {
  static std::set<const CGdiObject*> owned;
  return owned;
}

}  // namespace

// Reaches the stock_ flag for the functions here. The flag is set after creation and nothing here
// clears it; from then on DeleteObject refuses the object.
struct StockObjectAccess {
  static void MakeStock(CGdiObject& o) { o.stock_ = true; }
  static bool IsStock(const CGdiObject& o) { return o.stock_; }
};

// Takes the address out of the registry, so that a handle kept past the object's life is refused.
// The derived part is already destroyed here and has released its own data.
CGdiObject::~CGdiObject() {
  if (created_) MarkCreated(false);
}

// Changes the flag and the registry together under LiveMutex. That mutex is not recursive, so no
// caller may hold it.
void CGdiObject::MarkCreated(bool created) {
  std::lock_guard<std::mutex> lock(LiveMutex());
  created_ = created;
  if (created) Live().insert(this);
  else Live().erase(this);
}

// Releases the content but not the C++ object, which can then be created again; the Create methods
// refuse an object that still has content.
BOOL CGdiObject::DeleteObject() {
  if (!created_ || stock_) return FALSE;
  Reset();
  MarkCreated(false);
  return TRUE;
}

// The handle is the object's address. It is only compared with the registered ones, never
// dereferenced, until it is found. The typed versions add a dynamic_cast, so a pen's handle asked
// for as a brush gives nullptr.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  auto* object = reinterpret_cast<CGdiObject*>(handle);
  std::lock_guard<std::mutex> lock(LiveMutex());
  return Live().count(object) ? object : nullptr;
}

CGdiObject* CGdiObject::Stock(int index) {
  struct Stocks {
    CBrush brushes[5];
    CBrush nullBrush;
    CPen whitePen, blackPen, nullPen;
    Stocks() {
      // In the order of the stock indices, because Stock uses the index from WHITE_BRUSH (0) to
      // BLACK_BRUSH (4) directly as the array position: GRAY_BRUSH, 2, gives RGB(128, 128, 128).
      const COLORREF grays[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                 RGB(0, 0, 0)};
      for (int i = 0; i < 5; ++i) {
        brushes[i].CreateSolidBrush(grays[i]);
        StockObjectAccess::MakeStock(brushes[i]);
      }
      LOGBRUSH hollow{BS_NULL, 0, 0};
      nullBrush.CreateBrushIndirect(&hollow);
      StockObjectAccess::MakeStock(nullBrush);
      whitePen.CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
      blackPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
      nullPen.CreatePen(PS_NULL, 0, 0);
      for (CPen* p : {&whitePen, &blackPen, &nullPen}) StockObjectAccess::MakeStock(*p);
    }
  };
  static Stocks* stocks = new Stocks();  // never destroyed: handles to them stay valid to the end
  if (index >= WHITE_BRUSH && index <= BLACK_BRUSH) return &stocks->brushes[index];
  switch (index) {
    case NULL_BRUSH: return &stocks->nullBrush;
    case WHITE_PEN: return &stocks->whitePen;
    case BLACK_PEN: return &stocks->blackPen;
    case NULL_PEN: return &stocks->nullPen;
    // Font indices end here too; GetStockObject then goes on to StockFontHandle.
    default: return nullptr;
  }
}

// Pens.

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  if (IsCreated()) return FALSE;
  const int kind = style & PS_STYLE_MASK;
  if (kind < PS_SOLID || kind > PS_INSIDEFRAME) return FALSE;
  // The style is kept whole, although only its masked kind was checked. A negative width becomes
  // 0, the thinnest line, and the top byte of the colour is dropped: 0x02112233 is stored as
  // 0x00112233.
  pen_ = LOGPEN{static_cast<UINT>(style), {std::max(width, 0), 0}, color & 0x00FFFFFF};
  MarkCreated(true);
  return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen) {
  if (!logPen) return FALSE;
  return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

int CPen::GetLogPen(LOGPEN* logPen) const {
  if (!IsCreated() || !logPen) return 0;
  *logPen = pen_;
  return sizeof(LOGPEN);
}

CPen* CPen::FromHandle(HPEN handle) {
  return dynamic_cast<CPen*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(handle)));
}

// Brushes.

CBrush::~CBrush() = default;

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb{BS_SOLID, color, 0};
  return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return FALSE;
  LOGBRUSH lb{BS_HATCHED, color, static_cast<uintptr_t>(hatch)};
  return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush) {
  if (IsCreated() || !logBrush) return FALSE;
  // A pattern needs pixels that this path does not take, so pattern brushes come from
  // CreatePatternBrush.
  if (logBrush->lbStyle != BS_SOLID && logBrush->lbStyle != BS_NULL && logBrush->lbStyle != BS_HATCHED)
    return FALSE;
  brush_ = *logBrush;
  brush_.lbColor &= 0x00FFFFFF;
  MarkCreated(true);
  return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  if (IsCreated() || !bitmap || !bitmap->Data()) return FALSE;
  brush_ = LOGBRUSH{BS_PATTERN, 0, 0};
  // A deep copy: drawing into the bitmap later, or deleting it, leaves the brush as it is.
  pattern_ = std::make_shared<tw::gdi::BitmapData>(bitmap->Data()->image.copy());
  MarkCreated(true);
  return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const {
  if (!IsCreated() || !logBrush) return 0;
  *logBrush = brush_;
  return sizeof(LOGBRUSH);
}

CBrush* CBrush::FromHandle(HBRUSH handle) {
  return dynamic_cast<CBrush*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(handle)));
}

// Bitmaps.

CBitmap::~CBitmap() = default;

// Gives up only this object's share; the pixels live on while anyone else holds them.
void CBitmap::Reset() { data_.reset(); }

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  if (IsCreated() || width < 0 || height < 0) return FALSE;
  tw::gdi::EnsureQtApplication();
  // A width or height of 0 is raised to 1, so 0 by 0 gives a single black pixel. CreateBitmap
  // refuses such sizes instead.
  data_ = tw::gdi::NewBitmapData(std::max(width, 1), std::max(height, 1), RGB(0, 0, 0));
  MarkCreated(true);
  return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (IsCreated() || width <= 0 || height <= 0 || planes != 1) return FALSE;
  if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) return FALSE;
  tw::gdi::EnsureQtApplication();
  auto data = tw::gdi::NewBitmapData(width, height, RGB(0, 0, 0));
  // Without `bits` the bitmap stays black.
  if (bits) {
    // Rows are padded to 16-bit words. Three pixels at 24 bits take 9 bytes and (72 + 15) / 16 * 2
    // = 10 with padding; ten pixels at 1 bit take 2.
    const int stride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
    const auto* row = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y, row += stride) {
      for (int x = 0; x < width; ++x) {
        QRgb c = 0;
        if (bitsPerPixel == 1) {
          // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
          c = ((row[x / 8] >> (7 - x % 8)) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        } else {
          const unsigned char* p = row + x * (bitsPerPixel / 8);
          c = qRgb(p[2], p[1], p[0]);  // stored blue, green, red
        }
        data->image.setPixel(x, y, c);
      }
    }
  }
  data_ = std::move(data);
  MarkCreated(true);
  return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
  if (IsCreated()) return FALSE;
  auto data = tw::gdi::ResourcePixels(tw::mfc::FindBitmapResource(resourceId));
  // An id that resolves to a null handle also ends here, since ResourcePixels gives nullptr for
  // it.
  if (!data) return FALSE;
  // Each loaded bitmap is a copy: drawing into it leaves the resource as it is.
  data_ = std::make_shared<tw::gdi::BitmapData>(data->image.copy());
  MarkCreated(true);
  return TRUE;
}

BOOL CBitmap::LoadFromFile(const std::string& path) {
  if (IsCreated()) return FALSE;
  auto data = tw::gdi::LoadImageFile(path);
  if (!data) return FALSE;
  data_ = std::move(data);
  MarkCreated(true);
  return TRUE;
}

// Shares the pixels instead of copying them, so drawing through one holder shows in all. Earlier
// content goes through DeleteObject first, even when `data` is null.
void CBitmap::Attach(std::shared_ptr<tw::gdi::BitmapData> data) {
  if (IsCreated()) DeleteObject();
  if (!data) return;
  data_ = std::move(data);
  MarkCreated(true);
}

int CBitmap::GetBitmap(BITMAP* info) const {
  if (!IsCreated() || !info || !data_) return 0;
  info->bmType = 0;
  info->bmWidth = data_->image.width();
  info->bmHeight = data_->image.height();
  info->bmWidthBytes = data_->image.bytesPerLine();
  info->bmPlanes = 1;
  // The depth of the stored image, whatever depth CreateBitmap was given. A 1-bit bitmap reports
  // 32 as well.
  info->bmBitsPixel = 32;
  info->bmBits = nullptr;
  return sizeof(BITMAP);
}

CSize CBitmap::GetSize() const {
  if (!data_) return CSize(0, 0);
  return CSize(data_->image.width(), data_->image.height());
}

// An object of our own is returned directly. A resource handle gets one wrapper, made on first use
// and kept for the whole run, so the pointer stays valid. The wrapper shares the cached pixels,
// unlike LoadBitmap, which copies them, and it is marked stock so that DeleteObject leaves it
// alone.
CBitmap* CBitmap::FromHandle(HBITMAP handle) {
  if (auto* own = dynamic_cast<CBitmap*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(handle)))) return own;
  auto pixels = tw::gdi::ResourcePixels(handle);
  if (!pixels) return nullptr;
  static std::mutex mutex;
  static auto* wrappers = new std::map<HBITMAP, std::unique_ptr<CBitmap>>();
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = (*wrappers)[handle];
  if (!slot) {
    slot = std::make_unique<CBitmap>();
    slot->Attach(pixels);
    StockObjectAccess::MakeStock(*slot);
  }
  return slot.get();
}

// Regions.

CRgn::~CRgn() = default;

void CRgn::Reset() { data_.reset(); }

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  if (IsCreated()) return FALSE;
  data_ = std::make_shared<tw::gdi::RegionData>();
  // A QRect built from two points includes its last pixel, while a Windows region excludes right
  // and bottom, hence the -1. Corners may come in either order: (10, 0, 0, 5) gives x 0 to 9 and y
  // 0 to 4.
  QRect r(QPoint(std::min(left, right), std::min(top, bottom)),
          QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
  // A rectangle without area still makes a valid region, an empty one.
  if (left != right && top != bottom) data_->region = QRegion(r);
  MarkCreated(true);
  return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
  if (!rect) return FALSE;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  if (IsCreated()) return FALSE;
  data_ = std::make_shared<tw::gdi::RegionData>();
  const int l = std::min(left, right), t = std::min(top, bottom);
  const int w = std::abs(right - left), h = std::abs(bottom - top);
  // This QRect constructor takes a size, so no -1 is needed.
  if (w > 0 && h > 0) data_->region = QRegion(QRect(l, t, w, h), QRegion::Ellipse);
  MarkCreated(true);
  return TRUE;
}

namespace {
// The type follows the number of rectangles Qt needs: two separate ones give COMPLEXREGION.
int RegionType(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  // RGN_COPY ignores `b`, which may then be null. On ERROR this region is left unchanged.
  if (!a || !a->data_ || (mode != RGN_COPY && (!b || !b->data_))) return ERROR;
  // Worked out completely before data_ is replaced, so this region may itself be `a` or `b`.
  QRegion result;
  switch (mode) {
    case RGN_AND: result = a->data_->region.intersected(b->data_->region); break;
    case RGN_OR: result = a->data_->region.united(b->data_->region); break;
    case RGN_XOR: result = a->data_->region.xored(b->data_->region); break;
    case RGN_DIFF: result = a->data_->region.subtracted(b->data_->region); break;
    case RGN_COPY: result = a->data_->region; break;
    default: return ERROR;
  }
  if (!IsCreated()) {
    data_ = std::make_shared<tw::gdi::RegionData>();
    MarkCreated(true);
  } else {
    // A fresh region object: device contexts that hold the old one keep it.
    data_ = std::make_shared<tw::gdi::RegionData>();
  }
  data_->region = result;
  return RegionType(result);
}

BOOL CRgn::PtInRegion(int x, int y) const { return data_ && data_->region.contains(QPoint(x, y)); }

int CRgn::GetRgnBox(LPRECT rect) const {
  if (!data_ || !rect) return ERROR;
  const QRect b = data_->region.boundingRect();
  *rect = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  return RegionType(data_->region);
}

void CRgn::OffsetRgn(int dx, int dy) {
  if (!data_) return;
  // Moves a copy rather than the shared data, so a device context holding the old region keeps its
  // clipping.
  auto moved = std::make_shared<tw::gdi::RegionData>();
  moved->region = data_->region.translated(dx, dy);
  data_ = std::move(moved);
}

std::vector<RECT> CRgn::Rectangles() const {
  std::vector<RECT> out;
  if (!data_) return out;
  for (const QRect& r : data_->region) out.push_back(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  return out;
}

CRgn* CRgn::FromHandle(HRGN handle) {
  return dynamic_cast<CRgn*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(handle)));
}

// One brush per colour index, made on first request with the colour of that moment. Neither the
// map nor its entries are ever destroyed, so the handles stay valid, and the stock mark keeps
// DeleteObject from emptying a brush that others share.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index > COLOR_HOTLIGHT) return nullptr;
  static std::mutex mutex;
  static auto* brushes = new std::map<int, CBrush>();
  std::lock_guard<std::mutex> lock(mutex);
  auto it = brushes->find(index);
  if (it == brushes->end()) {
    it = brushes->try_emplace(index).first;
    it->second.CreateSolidBrush(GetSysColor(index));
    StockObjectAccess::MakeStock(it->second);
  }
  return it->second;
}

HGDIOBJ GetStockObject(int index) {
  if (CGdiObject* o = CGdiObject::Stock(index)) return o->GetSafeHandle();
  if (HFONT font = tw::gdi::StockFontHandle(index)) return reinterpret_cast<HGDIOBJ>(font);
  return nullptr;
}

BOOL DeleteObject(HFONT object) {
  // The description is asked for without a place to put it, just to learn whether the handle names
  // a font.
  if (!tw::gdi::FontDescription(object, nullptr) || tw::gdi::IsStockFont(object)) return FALSE;
  tw::mfc::DeleteFontObject(object);
  return TRUE;
}

// Handles three cases: an object made by a free function such as CreatePen is destroyed, one that
// belongs to C++ code is only emptied, and a handle missing from the registry is tried as a font.
// Stock objects are refused.
BOOL DeleteObject(HGDIOBJ object) {
  CGdiObject* o = CGdiObject::FromHandle(object);
  if (!o) return DeleteObject(reinterpret_cast<HFONT>(object));
  if (StockObjectAccess::IsStock(*o)) return FALSE;
  bool owned = false;
  {
    // The lock must end before `delete`: the destructor takes the same mutex through MarkCreated
    // and would deadlock.
    std::lock_guard<std::mutex> lock(LiveMutex());
    owned = HandleOwned().erase(o) > 0;
  }
  if (owned) {
    delete o;
    return TRUE;
  }
  return o->DeleteObject();
}

namespace {
template <class T>
T* Owned(T* object) {
  // Called only once creation has succeeded; after a failure the callers delete the object
  // themselves.
  std::lock_guard<std::mutex> lock(LiveMutex());
  HandleOwned().insert(object);
  return object;
}
}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
  auto* p = new CPen();
  if (!p->CreatePen(style, width, color)) {
    delete p;
    return nullptr;
  }
  return *Owned(p);
}

HBRUSH CreateSolidBrush(COLORREF color) { return *Owned(new CBrush(color)); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  auto* b = new CBrush();
  if (!b->CreateHatchBrush(hatch, color)) {
    delete b;
    return nullptr;
  }
  return *Owned(b);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto* r = new CRgn();
  // Cannot fail: the region is new, and every set of coordinates is accepted.
  r->CreateRectRgn(left, top, right, bottom);
  return *Owned(r);
}

namespace tw::gdi {

bool FontDescription(HFONT font, LOGFONT* logFont) { return tw::mfc::GetFontLogFont(font, logFont); }

// The proportional indices go to the window layer, DEVICE_DEFAULT_FONT as SYSTEM_FONT. The three
// fixed ones share a single handle.
HFONT StockFontHandle(int index) {
  switch (index) {
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return tw::mfc::StockFont(index == DEVICE_DEFAULT_FONT ? SYSTEM_FONT : index);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
      // The window layer has no fixed stock font: one of ours, made once.
      static HFONT fixed = [] {
        LOGFONT lf{};
        // Positive, so it is the cell height, ascent plus descent, and not the em.
        lf.lfHeight = 13;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        std::strcpy(lf.lfFaceName, "Courier New");
        return tw::mfc::CreateFontObject(lf);
      }();
      return fixed;
    }
    default: return nullptr;
  }
}

bool IsStockFont(HFONT font) {
  // Four indices are enough, because the others resolve to the same handles: DEVICE_DEFAULT_FONT
  // to that of SYSTEM_FONT, the other fixed fonts to that of ANSI_FIXED_FONT.
  for (int i : {ANSI_VAR_FONT, DEFAULT_GUI_FONT, SYSTEM_FONT, ANSI_FIXED_FONT})
    if (StockFontHandle(i) == font) return true;
  return font == tw::mfc::DialogFont();
}

namespace {

// Tries the name as given, then inside the program's folder. The first regular file decides: if it
// cannot be loaded, the second place is not tried. The error code keeps a failing file check from
// throwing.
std::shared_ptr<BitmapData> FromFile(const std::string& name) {
  if (name.empty()) return nullptr;
  std::error_code ec;
  for (const std::filesystem::path& p :
       {std::filesystem::path(name), std::filesystem::path(tw::os::ProgramFolder()) / name}) {
    if (std::filesystem::is_regular_file(p, ec)) return LoadImageFile(p.string());
  }
  return nullptr;
}

// A resource without a picture file: a framed panel of its size with its name.
std::shared_ptr<BitmapData> Placeholder(const tw::mfc::ImageResource& r, bool icon) {
  // A missing or negative size becomes 32, so a resource of 0 by 20 gives a panel of 32 by 20.
  const int w = std::max(1, r.width > 0 ? r.width : 32), h = std::max(1, r.height > 0 ? r.height : 32);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, w, h);
  CBitmap* old = dc.SelectObject(&bitmap);
  const RECT all{0, 0, w, h};
  dc.FillSolidRect(&all, icon ? RGB(0, 120, 215) : GetSysColor(COLOR_BTNFACE));
  CBrush frame(GetSysColor(COLOR_BTNSHADOW));
  dc.FrameRect(&all, &frame);
  dc.SelectObject(CFont::FromHandle(tw::mfc::StockFont(ANSI_VAR_FONT)));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(icon ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNTEXT));
  RECT text = all;
  // An icon shows only the first letter of its name; "Printer" becomes "P".
  const std::string label = icon ? r.name.substr(0, 1) : r.name;
  dc.DrawText(label.c_str(), static_cast<int>(label.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(old);
  // The returned share keeps the pixels alive after the local bitmap is gone.
  return bitmap.Data();
}

// Caches pixels by handle. The lock is not held while a picture is loaded or drawn, so two threads
// may both make one; emplace then keeps the first, and both return that same image.
std::shared_ptr<BitmapData> Pixels(const void* handle, const tw::mfc::ImageResource* r, bool icon) {
  if (!r) return nullptr;
  static std::mutex mutex;
  static auto* made = new std::map<const void*, std::shared_ptr<BitmapData>>();
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = made->find(handle);
    if (it != made->end()) return it->second;
  }
  auto pixels = FromFile(r->name);
  if (!pixels) pixels = Placeholder(*r, icon);
  std::lock_guard<std::mutex> lock(mutex);
  return made->emplace(handle, pixels).first->second;
}

}  // namespace

std::shared_ptr<BitmapData> ResourcePixels(HBITMAP bitmap) {
  return bitmap ? Pixels(bitmap, tw::mfc::ImageOf(bitmap), false) : nullptr;
}

std::shared_ptr<BitmapData> ResourcePixels(HICON icon) {
  return icon ? Pixels(icon, tw::mfc::ImageOf(icon), true) : nullptr;
}

}  // namespace tw::gdi
