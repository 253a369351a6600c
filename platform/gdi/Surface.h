#pragma once
// The pixels of a window's client area. A window paints into its surface
// through a device context (CDC::AttachSurface) whether or not it is shown;
// the screen renderer shows the surface, and tests read it or save it as an
// image to check what a person would see.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gdi/WinGdi.h"

namespace tw::gdi {

struct BitmapData;

class Surface {
 public:
  explicit Surface(int width = 0, int height = 0, COLORREF background = RGB(255, 255, 255));
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Keeps the pixels that still fit; new ones take the background colour.
  void Resize(int width, int height);
  int Width() const;
  int Height() const;
  COLORREF Background() const { return background_; }
  void SetBackground(COLORREF color) { background_ = color; }
  // Fills the whole surface with the background colour.
  void Erase();
  COLORREF GetPixel(int x, int y) const;

  // Counts the changes drawn, so a viewer knows when to show the surface again.
  uint64_t Generation() const;
  // Called on the drawing thread after each change (nullptr to stop).
  void SetChangeCallback(std::function<void()> callback);

  const std::shared_ptr<BitmapData>& Data() const { return data_; }

 private:
  std::shared_ptr<BitmapData> data_;
  COLORREF background_;
};

}  // namespace tw::gdi
