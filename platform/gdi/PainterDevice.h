#pragma once
// Devices that draw with Qt's painter: pixels (bitmaps, window surfaces), PDF
// pages (the printer) and the information context that draws nothing.
#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Device.h"
#include "platform/gdi/Print.h"
#include "platform/gdi/QtBridge.h"

namespace tw::gdi {

class PainterDevice : public Device {
 public:
  void Polyline(const std::vector<POINT>& points, const DeviceState& state) override;
  void PolyPolygon(const std::vector<POINT>& points, const std::vector<int>& counts,
                   const DeviceState& state) override;
  void Rectangle(const RECT& r, const DeviceState& state) override;
  void RoundRect(const RECT& r, int cornerWidth, int cornerHeight, const DeviceState& state) override;
  void Ellipse(const RECT& r, const DeviceState& state) override;
  void ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DeviceState& state) override;
  void FillRect(const RECT& r, const DeviceBrush& brush, const DeviceState& state) override;
  void PatBlt(const RECT& r, DWORD rop, const DeviceState& state) override;
  void Text(int x, int y, UINT align, UINT options, const RECT* rect, const char* text, int length,
            const int* dx, const DeviceState& state) override;
  void Blit(const RECT& dst, const BitmapData& source, const RECT& src, DWORD rop,
            const DeviceState& state) override;
  COLORREF SetPixel(int x, int y, COLORREF color, const DeviceState& state) override;

 protected:
  // The painter for one drawing call, or nullptr when nothing can be drawn now.
  virtual QPainter* Begin() = 0;
  virtual void End(QPainter* painter) = 0;
  // A second painter that gets every drawing call too (a page's picture), or nullptr.
  virtual QPainter* Mirror() { return nullptr; }

 private:
  // Runs `draw` with the state's clipping and raster operation in force.
  template <class F>
  void Paint(const DeviceState& state, bool usesRop, F&& draw);
};

// Pixels of a bitmap or a window surface, with the screen's device capabilities.
class PixelDevice : public PainterDevice {
 public:
  PixelDevice(std::shared_ptr<BitmapData> pixels, bool surface);
  int Caps(int index) const override;
  std::shared_ptr<BitmapData> Pixels() const override { return pixels_; }
  bool IsRaster() const override { return true; }
  void PatBlt(const RECT& r, DWORD rop, const DeviceState& state) override;
  COLORREF GetPixel(int x, int y) const override;
  bool Scroll(int dx, int dy, const RECT& scroll, const RECT& clip) override;

 protected:
  QPainter* Begin() override;
  void End(QPainter* painter) override;

 private:
  std::shared_ptr<BitmapData> pixels_;
  bool surface_;
  std::unique_ptr<QPainter> painter_;
};

// Measures and answers the screen's capabilities; drawing does nothing.
class InformationDevice : public PainterDevice {
 public:
  int Caps(int index) const override;

 protected:
  QPainter* Begin() override { return nullptr; }
  void End(QPainter*) override {}
};

// PDF pages at the setup's resolution. The document is held in memory and
// written whole at its end (staged, so a full disk fails the print and an
// aborted or killed one leaves nothing). With the setup's picture resolution,
// each page is also drawn into a picture; without `pdf` (the print preview)
// only the pictures are made and no file is written.
class PdfDevice : public PainterDevice {
 public:
  explicit PdfDevice(const PrintSetup& setup, bool pdf = true);
  ~PdfDevice() override;
  int Caps(int index) const override;
  bool StartDoc(const std::string& name, const std::string& output) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDoc() override;
  void AbortDoc() override;
  const std::string& OutputPath() const { return path_; }
  int Pages() const { return pages_; }
  const std::vector<std::shared_ptr<BitmapData>>& PagePictures() const { return pictures_; }

 protected:
  QPainter* Begin() override;
  void End(QPainter*) override {}
  QPainter* Mirror() override;

 private:
  PrintSetup setup_;
  int width_ = 0;   // printer pixels
  int height_ = 0;
  // The document until it ends (declared before the writer that fills them).
  QByteArray bytes_;
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  std::string name_;
  std::string path_;
  bool named_ = false;  // the output was given, not chosen in the print folder
  int pages_ = 0;
  bool inPage_ = false;
  bool pdf_ = true;
  bool inDoc_ = false;
  std::vector<std::shared_ptr<BitmapData>> pictures_;
  std::unique_ptr<QPainter> picturePainter_;  // on the last picture while its page is open
};

// The pixels a blit covers; a negative extent runs back from the start pixel.
QRect BlitRect(const RECT& r);

// The screen's capabilities (HORZRES, LOGPIXELSX, ...), as bitmaps, surfaces
// and information contexts report them.
int ScreenCaps(int index);

}  // namespace tw::gdi
