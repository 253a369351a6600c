#pragma once
// The device context: what the suite's painting code draws through, on a
// window surface (the screen), a bitmap (image files), a metafile or a
// printer (PDF pages). It keeps the Windows drawing state (selected pen,
// brush, font and bitmap, colours, modes, mapping, clipping, current
// position) and gives the device shapes in device units.
//
// Logical to device: as on Windows, device = (logical - window origin) x
// viewport extent / window extent + viewport origin, rounded; the metric
// mapping modes take the device's dots per inch (y grows upwards), so
// MM_HIMETRIC draws in hundredths of a millimetre.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Device.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WinGdi.h"
#include "platform/mfc/Geometry.h"

class CString;

namespace tw::gdi {
struct BitmapData;
class Surface;
struct PrintSetup;
}  // namespace tw::gdi

using ABORTPROC = BOOL (*)(HDC dc, int error);

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // The handle: this object's address while the context exists, else nullptr.
  HDC m_hDC = nullptr;
  // Set on printer contexts, as the original view code tests it.
  BOOL m_bPrinting = FALSE;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }  // NOLINT
  static CDC* FromHandle(HDC dc);

  // A memory context compatible with `dc` (the screen when nullptr). It draws
  // into the bitmap selected into it; a new one holds a 1 x 1 bitmap.
  BOOL CreateCompatibleDC(CDC* dc);
  // A context that measures and answers GetDeviceCaps but draws nothing
  // ("DISPLAY": the screen).
  BOOL CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
  // A printer context writing PDF pages with the setup's paper, orientation and resolution.
  BOOL CreatePrinterDC(const tw::gdi::PrintSetup& setup);
  // The print preview's context: the printer of the setup in every answer
  // (device capabilities, m_bPrinting), but its jobs write no file, only the
  // pictures of their pages at `pictureDotsPerInch`.
  BOOL CreatePreviewDC(const tw::gdi::PrintSetup& setup, int pictureDotsPerInch);
  // A context drawing on a window's surface: the screen.
  BOOL AttachSurface(tw::gdi::Surface& surface);
  BOOL DeleteDC();

  int SaveDC();
  // A negative number restores the state saved that many saves ago.
  BOOL RestoreDC(int savedDC);
  int GetDeviceCaps(int index) const;

  // Drawing objects. Each returns the object selected before (nullptr when it
  // was the device context's own default).
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // As SelectClipRgn; gives the region type.
  int SelectObject(CRgn* region);
  CGdiObject* SelectObject(CGdiObject* object);
  // Fonts are selected too, but give nullptr (they are not CGdiObjects here).
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  int SetROP2(int mode);
  int GetROP2() const;
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;

  // Mapping.
  int SetMapMode(int mode);
  int GetMapMode() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint OffsetWindowOrg(int dx, int dy);
  CPoint GetWindowOrg() const;
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const;
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const;
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const;
  void LPtoDP(LPPOINT points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void LPtoDP(SIZE* size) const;
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;
  void DPtoLP(SIZE* size) const;
  // Sizes in hundredths of a millimetre and device or logical units.
  void HIMETRICtoDP(SIZE* size) const;
  void DPtoHIMETRIC(SIZE* size) const;
  void HIMETRICtoLP(SIZE* size) const;
  void LPtoHIMETRIC(SIZE* size) const;

  // Lines and shapes.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* points, int count);
  BOOL PolyPolyline(const POINT* points, const DWORD* counts, int figures);
  BOOL Polygon(const POINT* points, int count);
  BOOL PolyPolygon(const POINT* points, const INT* counts, int figures);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  BOOL Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  BOOL Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  BOOL Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  BOOL Pie(LPCRECT r, POINT start, POINT end) {
    return Pie(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }

  // Fills and frames.
  void FillRect(LPCRECT rect, CBrush* brush);
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  void InvertRect(LPCRECT rect);
  // A dotted frame drawn by inverting, so drawing it twice removes it.
  void DrawFocusRect(LPCRECT rect);
  BOOL FillRgn(CRgn* region, CBrush* brush);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);

  // Bitmaps. The source is the bitmap selected into `source`.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, DWORD rop);
  // The whole bitmap stretched onto the rectangle (width, height in logical units).
  BOOL DrawBitmap(const CBitmap& bitmap, int x, int y, int width, int height);
  // An icon resource of the window layer at its own size (tw::gdi::ResourcePixels).
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
  BOOL SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

  // Text. Lengths of -1 take the text up to its NUL.
  BOOL TextOut(int x, int y, LPCSTR text, int length);
  BOOL TextOut(int x, int y, const CString& text);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const int* dx);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx);
  // Returns the height of the text drawn; with DT_CALCRECT measures only,
  // widening or narrowing the rectangle to the text.
  int DrawText(LPCSTR text, int length, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format);
  CSize GetTextExtent(LPCSTR text, int length) const;
  CSize GetTextExtent(const CString& text) const;
  CSize GetOutputTextExtent(LPCSTR text, int length) const { return GetTextExtent(text, length); }
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
  BOOL GetOutputTextMetrics(TEXTMETRIC* metrics) const { return GetTextMetrics(metrics); }
  int GetTextFace(int count, LPSTR faceName) const;
  BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const;

  // Clipping; the results are region types (NULLREGION, SIMPLEREGION, COMPLEXREGION, ERROR).
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
  // The region is in device units, as on Windows; nullptr removes clipping.
  int SelectClipRgn(CRgn* region);
  int SelectClipRgn(CRgn* region, int mode);
  int GetClipBox(LPRECT rect) const;
  BOOL PtVisible(int x, int y) const;
  BOOL RectVisible(LPCRECT rect) const;
  // Scrolls the pixels of `scroll` (the whole surface when nullptr) by (dx, dy)
  // inside `clip`; reports the uncovered part in `updateRect`.
  BOOL ScrollDC(int dx, int dy, LPCRECT scroll, LPCRECT clip, CRgn* update, LPRECT updateRect);

  // Printing. StartDoc gives a job number (> 0), the others > 0 on success,
  // SP_ERROR (or 0) on failure. The abort procedure is asked at every page end;
  // FALSE from it cancels the job.
  int StartDoc(const DOCINFO* info);
  int StartDoc(LPCSTR documentName);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();
  int SetAbortProc(ABORTPROC proc);
  // The file the last job wrote and its page count.
  std::string GetPrintOutputPath() const;
  int GetPrintedPageCount() const;
  // The pictures of the last job's pages (see PrintSetup::pictureDotsPerInch).
  std::vector<std::shared_ptr<tw::gdi::BitmapData>> GetPagePictures() const;

  // The pixels a bitmap or surface context draws into (for the renderer and tests).
  std::shared_ptr<tw::gdi::BitmapData> GetPixels() const;

 protected:
  // For the metafile context: adopts a device.
  void AttachDevice(std::unique_ptr<tw::gdi::Device> device, bool printing);
  tw::gdi::Device* GetDevice() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;

  POINT ToDevice(int x, int y) const;
  RECT ToDeviceRect(int left, int top, int right, int bottom) const;
  tw::gdi::DeviceState& State() const;
  bool Ready() const;
  BOOL Shape(const std::function<void(tw::gdi::Device&, const tw::gdi::DeviceState&)>& draw);
  BOOL BlitPixels(const RECT& dst, const CDC& source, const RECT& src, DWORD rop);
  BOOL ArcCall(tw::gdi::ArcKind kind, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
  void RefreshDeviceFont();
  void RefreshDevicePen();
  void FixIsotropic();
  int DrawTextLines(LPCSTR text, int length, LPRECT rect, UINT format);
};

// The Windows calls on a device-context handle, for code written against them.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
inline HPEN SelectObject(HDC dc, HPEN object) {
  return reinterpret_cast<HPEN>(SelectObject(dc, reinterpret_cast<HGDIOBJ>(object)));
}
inline HBRUSH SelectObject(HDC dc, HBRUSH object) {
  return reinterpret_cast<HBRUSH>(SelectObject(dc, reinterpret_cast<HGDIOBJ>(object)));
}
inline HFONT SelectObject(HDC dc, HFONT object) {
  return reinterpret_cast<HFONT>(SelectObject(dc, reinterpret_cast<HGDIOBJ>(object)));
}
inline HBITMAP SelectObject(HDC dc, HBITMAP object) {
  return reinterpret_cast<HBITMAP>(SelectObject(dc, reinterpret_cast<HGDIOBJ>(object)));
}
HDC CreateCompatibleDC(HDC dc);
// Frees a context its handle owns (CreateCompatibleDC, GetDC, CreatePrinterHDC);
// another context is only emptied.
BOOL DeleteDC(HDC dc);

namespace tw::gdi {
// A printer context owned by its handle, as a print dialog returns it (DeleteDC frees it).
HDC CreatePrinterHDC(const PrintSetup& setup);
// Hands a context to its handle: DeleteDC (or ReleaseDC) frees it.
HDC OwnedByHandle(std::unique_ptr<CDC> dc);
}  // namespace tw::gdi
int GetDeviceCaps(HDC dc, int index);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
inline BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* metrics) { return GetTextMetrics(dc, metrics); }
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length);
inline BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) { return TextOut(dc, x, y, text, length); }
int DrawText(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
UINT SetTextAlign(HDC dc, UINT align);
int SetMapMode(HDC dc, int mode);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Polyline(HDC dc, const POINT* points, int count);
int FillRect(HDC dc, LPCRECT rect, HBRUSH brush);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
BOOL ScrollDC(HDC dc, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
int SetAbortProc(HDC dc, ABORTPROC proc);
