// The pixels of a window's client area.
#include "platform/gdi/Surface.h"

#include <QPainter>

#include "platform/gdi/QtBridge.h"

namespace tw::gdi {

Surface::Surface(int width, int height, COLORREF background) : background_(background) {
  EnsureQtApplication();
  data_ = NewBitmapData(width, height, background);
}

Surface::~Surface() {
  // data_ is shared through Data(), so the pixels can outlive this object; clearing the callback
  // keeps later changes to them from notifying this surface's viewer.
  SetChangeCallback(nullptr);
}

void Surface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  QImage& image = data_->image;
  // A negative size has already become 0 here. An unchanged size returns without raising the
  // generation, so a viewer is not told to refresh.
  if (image.width() == width && image.height() == height) return;
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(ToQColor(background_));
  if (!image.isNull() && width > 0 && height > 0) {
    QPainter p(&resized);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image);
  }
  image = std::move(resized);
  // Runs after the new image is in place, because the callback is called at once and may read the
  // pixels.
  data_->NoteChange();
}

int Surface::Width() const { return data_->image.width(); }
int Surface::Height() const { return data_->image.height(); }

void Surface::Erase() {
  data_->image.fill(ToQColor(background_));
  data_->NoteChange();
}

COLORREF Surface::GetPixel(int x, int y) const {
  // CLR_INVALID cannot be mistaken for a pixel: white is 0x00FFFFFF, with the top byte clear.
  if (!data_->image.rect().contains(x, y)) return CLR_INVALID;
  return FromQRgb(data_->image.pixel(x, y));
}

uint64_t Surface::Generation() const { return data_->generation.load(std::memory_order_relaxed); }

void Surface::SetChangeCallback(std::function<void()> callback) {
  std::lock_guard<std::mutex> lock(data_->changedMutex);
  data_->changed = std::move(callback);
}

}  // namespace tw::gdi
