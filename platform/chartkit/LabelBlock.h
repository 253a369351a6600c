#pragma once
// A label block: one line of text in a colour and a point size, turned by a
// multiple of any angle counter-clockwise, placed by its turned bounding box:
// the box's left, centre or right and top, centre or bottom sit on an anchor.
#include <string>

#include "platform/gdi/DC.h"

namespace chartkit {

enum class Justify { Start, Centre, End };  // left or top, centre, right or bottom

class LabelBlock {
 public:
  LabelBlock() = default;
  LabelBlock(std::string text, COLORREF color, int pointSize, int rotation = 0)
      : text(std::move(text)), color(color), pointSize(pointSize), rotation(rotation) {}

  // Size of the turned bounding box on the context's device.
  SIZE Measure(CDC& dc) const;
  // The turned bounding box placed at the anchor.
  RECT Box(CDC& dc) const;
  void Draw(CDC& dc) const;
  void Place(POINT at, Justify horizontal, Justify vertical) {
    anchor = at;
    this->horizontal = horizontal;
    this->vertical = vertical;
  }

  std::string text;
  COLORREF color = RGB(0, 0, 0);
  int pointSize = 9;
  int rotation = 0;  // degrees, counter-clockwise
  POINT anchor{0, 0};
  Justify horizontal = Justify::Start;
  Justify vertical = Justify::Start;

 private:
  struct Geometry {
    SIZE text;          // unturned
    double minX, minY;  // the turned box relative to the text's origin
    double maxX, maxY;
  };
  Geometry Measure(CDC& dc, LOGFONT& font) const;
};

// The font of a text of `pointSize` points on the device, turned by `rotation` degrees.
LOGFONT DeviceFont(CDC& dc, int pointSize, int rotation = 0);

}  // namespace chartkit
