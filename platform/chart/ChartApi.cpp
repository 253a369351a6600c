/*
 * Keeps a Chart inside a child window and works it through C functions that take the window's
 * handle. WindowOf turns the handle back into the object, and for a handle that is no chart the
 * functions report FALSE, 0, nullptr or an empty text. The property setters change only the Chart;
 * PEreinitialize, PEresetimage or PEpartialresetimage then mark the kept picture as stale, and the
 * next paint brings it up to date. Image files, clipboard copies, metafiles and print jobs run the
 * same Chart::Draw on a device context of their own. What the user does with the mouse goes to the
 * parent window as WM_COMMAND.
 */
#include "platform/chart/ChartApi.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <mutex>

#include "platform/chart/Chart.h"
#include "platform/gdi/Device.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/MetaFileDC.h"
#include "platform/gdi/Print.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Clipboard.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/Files.h"

namespace tw::chart {

namespace {

// The chart's window: paints the chart, draws a zoom with the left button,
// undoes it on command 53053 and tells its parent.
class CChartWnd : public CWnd {
 public:
  Chart chart;

  // The picture is kept between paints, as the charting library keeps its
  // image: a reset (or a new size, a zoom) draws it whole again at the next
  // paint; new points draw only themselves over it, so a live plot that
  // hands its newest points over piece by piece keeps its whole trace.
  void ResetImage() {
    // A whole redraw covers the pending points too, so their range is dropped here.
    imageValid_ = false;
    newFirst_ = newEnd_ = 0;
    Invalidate(FALSE);
  }
  void AddNewPoints(int first, int count) {
    // Without a valid picture there is nothing to draw the points over, so the call becomes a full
    // reset.
    if (!imageValid_) return ResetImage();
    if (newEnd_ <= newFirst_) {
      newFirst_ = first;
      newEnd_ = first + count;
    } else {
      // Several calls before one paint merge into a single range that spans them all: 100 to 109
      // pending and 120 to 124 added gives 100 to 124, so the points between are drawn again as
      // well.
      newFirst_ = std::min(newFirst_, first);
      newEnd_ = std::max(newEnd_, first + count);
    }
    Invalidate(FALSE);
  }

  // Brings the memory bitmap up to date, then copies it to the window. A stale picture or a
  // changed size draws the whole chart, pending points draw only themselves, and with neither the
  // old picture is just copied, as when a covered window shows again.
  void OnPaint() override {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // A window shrunk to nothing still counts as 1 x 1, since a bitmap of zero width or height is
    // of no use as a drawing surface.
    const SIZE size{std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1)};
    if (!imageDC_.GetSafeHdc()) imageDC_.CreateCompatibleDC(nullptr);
    if (!imageValid_ || size.cx != imageSize_.cx || size.cy != imageSize_.cy) {
      if (size.cx != imageSize_.cx || size.cy != imageSize_.cy || !image_.GetSafeHandle()) {
        // GDI does not delete a bitmap that is selected into a device context, so the first one
        // goes back in before the old picture is deleted.
        if (oldImage_) imageDC_.SelectObject(oldImage_);
        image_.DeleteObject();
        image_.CreateCompatibleBitmap(&imageDC_, size.cx, size.cy);
        oldImage_ = imageDC_.SelectObject(&image_);
        imageSize_ = size;
      }
      chart.Draw(imageDC_, client);
      imageValid_ = true;
    } else if (newEnd_ > newFirst_) {
      chart.DrawPoints(imageDC_, newFirst_, newEnd_ - newFirst_);
    }
    // Cleared after either way of drawing; a range left standing would be drawn over the picture
    // again at the next paint.
    newFirst_ = newEnd_ = 0;
    dc.BitBlt(0, 0, size.cx, size.cy, &imageDC_, 0, 0, SRCCOPY);
  }
  // The paint covers the whole client area from the bitmap, so erasing first would only add
  // flicker.
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  // The chart goes with its window, also when its parent takes it along.
  // Its maker deletes it when its creation fails (PEcreate).
  void PostNcDestroy() override {
    if (!IsBeingCreated()) delete this;
  }

  void OnLButtonDown(UINT, CPoint point) override {
    dragging_ = true;
    start_ = point;
  }
  void OnMouseMove(UINT, CPoint point) override {
    const int xy[2] = {point.x, point.y};
    // The position is stored before the parent hears of the move, so its handler can already read
    // it as kCursorPoint.
    chart.SetArray(kCursorPoint, xy, 0, 2);
    Notify(kNotifyPointerMove);
  }
  // Ends a drag as a zoom if the chart accepts the rectangle, otherwise as a click. A button-up
  // without a button-down in this window is ignored.
  void OnLButtonUp(UINT, CPoint point) override {
    if (!dragging_) return;
    dragging_ = false;
    // The corners stand in drag order and are not sorted: a drag from x 200 to x 50 gives left 200
    // and right 50.
    const RECT r{start_.x, start_.y, point.x, point.y};
    if (chart.ZoomToPixels(r)) {
      ResetImage();
      Notify(kNotifyZoom);
    } else {
      Notify(kNotifyClick);
    }
  }
  // The owner shows its menu where the button went up.
  void OnRButtonUp(UINT, CPoint) override { Notify(kNotifyRightClick); }
  // Windows sends this message in place of the second button-down, so dragging_ stays false and
  // the button-up that follows reports no further click.
  void OnLButtonDblClk(UINT, CPoint point) override {
    const std::array<int, 7> spot = chart.HotSpotAt(point);
    chart.SetArray(kHotSpot, spot.data(), 0, static_cast<int>(spot.size()));
    Notify(kNotifyDoubleClick);
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kUndoZoomCommand) {
      chart.UndoZoom();
      ResetImage();
      Notify(kNotifyUndoZoom);
      return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
  }

  // SendMessage returns only after the parent has handled the code. The parent may destroy the
  // chart meanwhile, which deletes this object, so the mouse and command handlers call this last
  // and touch no member afterwards; keep that order.
  void Notify(int code) {
    if (HWND parent = ::GetParent(m_hWnd))
      ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
  }

  SIZE ClientSize() const {
    CRect client;
    GetClientRect(&client);
    return {std::max<LONG>(client.Width(), 1), std::max<LONG>(client.Height(), 1)};
  }

 private:
  bool dragging_ = false;
  CPoint start_;
  CDC imageDC_;
  CBitmap image_;
  // The bitmap the memory context held before the first picture; null until a picture has been
  // selected.
  CBitmap* oldImage_ = nullptr;
  SIZE imageSize_{0, 0};
  bool imageValid_ = false;
  int newFirst_ = 0, newEnd_ = 0;  // the points drawn over the picture at the next paint
};

// Looks only among windows that have a lasting CWnd object, and the cast turns away those of
// another class, so a foreign handle gives nullptr.
CChartWnd* WindowOf(HWND chart) { return chart ? dynamic_cast<CChartWnd*>(CWnd::FromHandlePermanent(chart)) : nullptr; }

// Guards g_lastPrint, which PrintOn writes and LastPrintPath copies out.
std::mutex g_printMutex;
std::string g_lastPrint;

// The chart drawn at a size in pixels.
std::shared_ptr<gdi::BitmapData> RenderPixels(Chart& chart, SIZE size) {
  CDC dc;
  CBitmap bitmap;
  if (size.cx <= 0 || size.cy <= 0 || !dc.CreateCompatibleDC(nullptr) ||
      !bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy))
    return nullptr;
  CBitmap* old = dc.SelectObject(&bitmap);
  const RECT area{0, 0, size.cx, size.cy};
  chart.Draw(dc, area);
  dc.SelectObject(old);
  return bitmap.Data();
}

// A null size, or one with a side of zero or less, means the window's client size.
SIZE PixelSize(CChartWnd& w, const SIZE* size) {
  return size != nullptr && size->cx > 0 && size->cy > 0 ? *size : w.ClientSize();
}

std::string ImageBytes(HWND chart, const SIZE* size, gdi::ImageFormat format) {
  CChartWnd* w = WindowOf(chart);
  if (w == nullptr) return {};
  auto pixels = RenderPixels(w->chart, PixelSize(*w, size));
  return pixels ? gdi::EncodeImage(*pixels, format) : std::string();
}

BOOL ImageToFile(HWND chart, const SIZE* size, const char* path, gdi::ImageFormat format) {
  if (path == nullptr) return FALSE;
  // An empty result means that the handle, the drawing or the encoding failed; the file at the
  // path is then left alone.
  const std::string bytes = ImageBytes(chart, size, format);
  return !bytes.empty() && tw::os::ReplaceFileContents(path, bytes);
}

// The metafile's picture: 96 units per inch, framed in hundredths of a millimetre.
std::string MetafileOf(HWND chart, const SIZE* size) {
  CChartWnd* w = WindowOf(chart);
  if (w == nullptr) return {};
  SIZE px = w->ClientSize();
  if (size != nullptr && size->cx > 0 && size->cy > 0)
    px = {std::max<LONG>(1, size->cx * 96 / 2540), std::max<LONG>(1, size->cy * 96 / 2540)};
  // The frame is worked back from the whole units, so it fits the drawn area rather than the exact
  // request: 1000 becomes 37 units and a frame of 978.
  const RECT bounds{0, 0, px.cx * 2540 / 96, px.cy * 2540 / 96};
  CMetaFileDC meta;
  if (!meta.CreateEnhanced(nullptr, nullptr, &bounds, "the_name")) return {};
  const RECT area{0, 0, px.cx, px.cy};
  w->chart.Draw(meta, area);
  HENHMETAFILE handle = meta.CloseEnhanced();
  if (handle == nullptr) return {};
  std::string bytes = gdi::MetafileBytes(handle);
  // The bytes have been taken out by now, and the closed metafile's handle belongs to this
  // function.
  DeleteEnhMetaFile(handle);
  return bytes;
}

}  // namespace

SIZE PrintLayoutSize(int width, int height) {
  const int longer = std::max(width, height);
  if (longer <= kPrintLayoutPixels) return {std::max(1, width), std::max(1, height)};
  // One scale for both sides keeps the proportions: 4800 x 6600 gives 10.3125 and a layout of 465
  // x 640. The lower limit of 1 keeps a very narrow strip from rounding to zero.
  const double scale = static_cast<double>(longer) / kPrintLayoutPixels;
  return {std::max<LONG>(1, std::lround(width / scale)), std::max<LONG>(1, std::lround(height / scale))};
}

namespace {

// One page with the chart at `size` (hundredths of a millimetre; 0 x 0 the
// whole page) from its top left corner.
BOOL PrintOn(CDC& dc, Chart& chart, SIZE size) {
  if (dc.StartDoc("Chartix") <= 0) return FALSE;
  dc.StartPage();
  const int pageW = dc.GetDeviceCaps(HORZRES), pageH = dc.GetDeviceCaps(VERTRES);
  int w = pageW, h = pageH;
  if (size.cx > 0 && size.cy > 0) {
    // Converts to device pixels and cuts at the page: 10000 (100 mm) at 600 pixels per inch is
    // 2362. The product is taken in 64 bits so that a large size cannot overflow before the
    // division.
    w = std::min(pageW, static_cast<int>(static_cast<long long>(size.cx) * dc.GetDeviceCaps(LOGPIXELSX) / 2540));
    h = std::min(pageH, static_cast<int>(static_cast<long long>(size.cy) * dc.GetDeviceCaps(LOGPIXELSY) / 2540));
  }
  // The chart is laid out as in a plot window of the page's proportions and
  // scaled onto the paper, so fonts and lines take the share of the page
  // that they take of a window, whatever the page's size and resolution.
  const SIZE layout = PrintLayoutSize(w, h);
  // The mode comes first, because GDI ignores window and viewport extents in its fixed mapping
  // modes.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(layout.cx, layout.cy);
  dc.SetViewportExt(w, h);
  const RECT area{0, 0, layout.cx, layout.cy};
  chart.Draw(dc, area);
  dc.EndPage();
  const BOOL done = dc.EndDoc() > 0;
  std::lock_guard lock(g_printMutex);
  // Recorded once the job has ended, whether or not EndDoc succeeded; a job that never started
  // leaves the earlier path in place.
  g_lastPrint = dc.GetPrintOutputPath();
  return done;
}

}  // namespace

// The Chart is a member of its window object, so the pointer is valid only as long as the window
// exists.
Chart* ChartOf(HWND chart) {
  CChartWnd* w = WindowOf(chart);
  return w ? &w->chart : nullptr;
}

std::string LastPrintPath() {
  std::lock_guard lock(g_printMutex);
  return g_lastPrint;
}

}  // namespace tw::chart

using tw::chart::ChartOf;
using tw::chart::CChartWnd;

// The window owns the new object from here on, and PostNcDestroy deletes it. WS_CHILD is added to
// whatever style the caller gives.
HWND PEcreate(int objectType, DWORD style, const RECT* rect, HWND parent, UINT id) {
  if (objectType != tw::chart::kObjectType || rect == nullptr || parent == nullptr) return nullptr;
  auto* w = new tw::chart::CChartWnd;
  if (!w->CreateEx(0, nullptr, "", style | WS_CHILD, *rect, CWnd::FromHandle(parent), id)) {
    delete w;
    return nullptr;
  }
  return w->m_hWnd;
}

BOOL PEdestroy(HWND chart) {
  CChartWnd* w = tw::chart::WindowOf(chart);
  // The object is deleted during DestroyWindow, so w must not be used after this call.
  return w != nullptr && w->DestroyWindow();
}

// Does not repaint by itself, so a caller can set many properties and then call PEreinitialize
// once.
BOOL PEnset(HWND chart, int property, int value) {
  tw::chart::Chart* c = ChartOf(chart);
  if (c == nullptr) return FALSE;
  c->SetInt(property, value);
  return TRUE;
}

int PEnget(HWND chart, int property) {
  tw::chart::Chart* c = ChartOf(chart);
  return c ? c->GetInt(property) : 0;
}

BOOL PEvset(HWND chart, int property, const void* data, int count) {
  tw::chart::Chart* c = ChartOf(chart);
  if (c == nullptr) return FALSE;
  // Emptying first drops the old tail: 10 elements set over 100 would otherwise overwrite only the
  // start, as PEvsetblock does.
  c->SetArray(property, nullptr, 0, 0);
  if (data != nullptr && count > 0) c->SetArray(property, data, 0, count);
  return TRUE;
}

int PEvget(HWND chart, int property, void* buffer) {
  tw::chart::Chart* c = ChartOf(chart);
  return c ? c->GetArray(property, buffer) : 0;
}

BOOL PEvsetcell(HWND chart, int property, int index, const void* element) {
  tw::chart::Chart* c = ChartOf(chart);
  if (c == nullptr || element == nullptr) return FALSE;
  // For a text array the element is the string itself, not a pointer to an array value, so it
  // takes a path of its own.
  if (tw::chart::KindOf(property) == tw::chart::PropertyKind::TextArray) {
    c->SetTextCell(property, index, static_cast<const char*>(element));
    return TRUE;
  }
  c->SetArray(property, element, index, 1);
  return index >= 0;
}

BOOL PEvsetcellEx(HWND chart, int property, int subset, int point, const void* element) {
  tw::chart::Chart* c = ChartOf(chart);
  const int stride = c == nullptr ? 0 : c->CellStride(property);
  if (c == nullptr || subset < 0 || point < 0 || point >= stride) return FALSE;
  // Subsets lie one after another, stride cells each: with a stride of 1000, point 5 of subset 2
  // is cell 2005. A point at or beyond the stride would land in the next subset and is refused
  // above.
  return PEvsetcell(chart, property, subset * stride + point, element);
}

BOOL PEvsetblock(HWND chart, int property, int first, int count, const void* data, int) {
  tw::chart::Chart* c = ChartOf(chart);
  if (c == nullptr || data == nullptr || first < 0 || count <= 0) return FALSE;
  c->SetArray(property, data, first, count);
  return TRUE;
}

BOOL PEszset(HWND chart, int property, const char* text) {
  tw::chart::Chart* c = ChartOf(chart);
  if (c == nullptr) return FALSE;
  c->SetText(property, text ? text : "");
  return TRUE;
}

int PEszread(HWND chart, int property, char* buffer) {
  tw::chart::Chart* c = ChartOf(chart);
  // Cut to 255 characters, so that text and NUL fit the 256 bytes a caller provides. The length
  // returned is that of the cut text, also when buffer is null.
  const std::string text = c ? c->GetText(property).substr(0, 255) : std::string();
  if (buffer) std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

BOOL PEreinitialize(HWND chart) {
  CChartWnd* w = tw::chart::WindowOf(chart);
  if (w == nullptr) return FALSE;
  // Properties take effect at the next layout; lay out now so that the
  // coordinate conversion answers for the new properties at once.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CRect client;
  w->GetClientRect(&client);
  w->chart.Layout(dc, client);
  w->ResetImage();
  return TRUE;
}

BOOL PEresetimage(HWND chart, int, int) {
  CChartWnd* w = tw::chart::WindowOf(chart);
  if (w == nullptr) return FALSE;
  w->ResetImage();
  return TRUE;
}

// Queues the points for the next paint; they must already be in the chart's arrays by then, as
// only the range is kept here.
BOOL PEpartialresetimage(HWND chart, int first, int count) {
  CChartWnd* w = tw::chart::WindowOf(chart);
  if (w == nullptr || first < 0 || count < 0) return FALSE;
  w->AddNewPoints(first, count);
  return TRUE;
}

BOOL PEconvertcoords(HWND chart, int axis, int* xPixel, int* yPixel, double* xValue, double* yValue, int, int,
                     int direction) {
  tw::chart::Chart* c = ChartOf(chart);
  // All four pointers are required in both directions, though one pair is only read and the other
  // only written.
  if (c == nullptr || xValue == nullptr || yValue == nullptr || xPixel == nullptr || yPixel == nullptr) return FALSE;
  // Every direction other than 1 is taken as pixels to values.
  return direction == 1 ? c->ValueToPixel(axis, *xValue, *yValue, xPixel, yPixel)
                        : c->PixelToValue(axis, *xPixel, *yPixel, xValue, yValue);
}

void PEdatetoserial(double* serial, const tw::chart::SDateRecord* date, int) {
  if (serial && date) *serial = tw::chart::DateToSerial(*date);
}

void PEserialtodate(const double* serial, tw::chart::SDateRecord* date, int) {
  if (serial && date) *date = tw::chart::SerialToDate(*serial);
}

BOOL PElaunchprintdialog(HWND chart, BOOL, const SIZE* size) {
  CChartWnd* w = tw::chart::WindowOf(chart);
  if (w == nullptr) return FALSE;
  CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_RETURNDC | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION, w);
  if (dialog.DoModal() != IDOK) return FALSE;
  if (dialog.GetPrinterDC() == nullptr) {
    // The dialog chose a printer without making its device context: the job
    // goes to that printer as set up by default.
    tw::gdi::PrintSetup setup;
    if (!dialog.GetDeviceName().IsEmpty()) setup.printerName = dialog.GetDeviceName().str();
    CDC dc;
    if (!dc.CreatePrinterDC(setup)) return FALSE;
    return tw::chart::PrintOn(dc, w->chart, size ? *size : SIZE{0, 0});
  }
  CDC* dc = CDC::FromHandle(dialog.GetPrinterDC());
  if (dc == nullptr) return FALSE;
  const BOOL done = tw::chart::PrintOn(*dc, w->chart, size ? *size : SIZE{0, 0});
  ::DeleteDC(dialog.GetPrinterDC());
  return done;
}

BOOL PEprintdirect(HWND chart, int, int width, int height, int orientation) {
  CChartWnd* w = tw::chart::WindowOf(chart);
  if (w == nullptr) return FALSE;
  tw::gdi::PrintSetup setup;
  // Other values leave the orientation as PrintSetup has it.
  if (orientation == DMORIENT_LANDSCAPE || orientation == DMORIENT_PORTRAIT)
    setup.orientation = static_cast<short>(orientation);
  CDC dc;
  if (!dc.CreatePrinterDC(setup)) return FALSE;
  return tw::chart::PrintOn(dc, w->chart, SIZE{width, height});
}

BOOL PEcopymetatofile(HWND chart, const SIZE* size, const char* path) {
  const std::string bytes = tw::chart::MetafileOf(chart, size);
  return path != nullptr && !bytes.empty() && tw::os::ReplaceFileContents(path, bytes);
}
BOOL PEcopyjpegtofile(HWND chart, const SIZE* size, const char* path) {
  return tw::chart::ImageToFile(chart, size, path, tw::gdi::ImageFormat::Jpeg);
}
BOOL PEcopybitmaptofile(HWND chart, const SIZE* size, const char* path) {
  return tw::chart::ImageToFile(chart, size, path, tw::gdi::ImageFormat::Bmp);
}
BOOL PEcopypngtofile(HWND chart, const SIZE* size, const char* path) {
  return tw::chart::ImageToFile(chart, size, path, tw::gdi::ImageFormat::Png);
}

BOOL PEcopymetatoclipboard(HWND chart, const SIZE* size) {
  std::string bytes = tw::chart::MetafileOf(chart, size);
  if (bytes.empty()) return FALSE;
  tw::mfc::SetClipboardBytes(CF_ENHMETAFILE, std::move(bytes));
  return TRUE;
}
BOOL PEcopyjpegtoclipboard(HWND chart, const SIZE* size) {
  std::string bytes = tw::chart::ImageBytes(chart, size, tw::gdi::ImageFormat::Jpeg);
  if (bytes.empty()) return FALSE;
  tw::mfc::SetClipboardBytes(tw::chart::kClipboardJpeg, std::move(bytes));
  return TRUE;
}
BOOL PEcopybitmaptoclipboard(HWND chart, const SIZE* size) {
  std::string bytes = tw::chart::ImageBytes(chart, size, tw::gdi::ImageFormat::Bmp);
  // Nothing beyond the 14 bytes of file header means no picture; the test also covers the empty
  // result of a failed rendering.
  if (bytes.size() <= 14) return FALSE;
  // The clipboard's bitmap is the DIB without the file header.
  tw::mfc::SetClipboardBytes(CF_DIB, bytes.substr(14));
  return TRUE;
}
