// Drawing with Qt's painter the way Windows draws: no smoothing of shapes,
// the right and bottom edges outside rectangles and ellipses, the last pixel
// of a line left out, styled thin pens, text cells with an opaque background.
#include "platform/gdi/PainterDevice.h"

#include <cstring>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/gdi/Display.h"
#include "platform/gdi/Fonts.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"

namespace tw::gdi {
namespace {

// Covers the modes that combine the pen's colour with what is already there. R2_COPYPEN, R2_BLACK
// and R2_WHITE end in the default: the last two are plain painting with a fixed colour, which
// RopColor supplies. R2_NOP never gets this far, since Paint returns first.
QPainter::CompositionMode RopMode(int rop2) {
  switch (rop2) {
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

QColor RopColor(COLORREF color, int rop2) {
  if (rop2 == R2_BLACK) return QColor(0, 0, 0);
  if (rop2 == R2_WHITE) return QColor(255, 255, 255);
  return ToQColor(color);
}

// A width of 0 or less counts as 1, and only the style bits are looked at. The black and white
// raster modes replace the pen's colour here, so they also work where Paint sets no composition
// mode.
QPen MakePen(const DeviceState& state) {
  const int style = state.pen.style & PS_STYLE_MASK;
  if (style == PS_NULL) return QPen(Qt::NoPen);
  QPen pen(RopColor(state.pen.color, state.rop2));
  const int width = std::max(1, state.pen.width);
  pen.setWidth(width);
  if (width > 1) {
    // Wide pens are geometric: round ends and joins, and always solid.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
  }
  // Qt measures dash patterns in pen widths. Only pens one unit wide reach this point, so the
  // numbers below are pixels as they stand: PS_DASH is 18 drawn and 6 left out. PS_INSIDEFRAME and
  // unknown styles stay solid.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  // The dash lengths of Windows' thin styled pens, in pixels.
  switch (style) {
    case PS_DASH: pen.setDashPattern({18, 6}); break;
    case PS_DOT: pen.setDashPattern({3, 3}); break;
    case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
    case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    default: break;
  }
  return pen;
}

QBrush MakeBrush(const DeviceBrush& brush, int rop2) {
  switch (brush.style) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
      // Indexed by the HS_ value itself, so the order must follow those constants from
      // HS_HORIZONTAL to HS_DIAGCROSS. The clamp below keeps a hatch outside the range from
      // reading past the table.
      static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                               Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      const int h = std::clamp(brush.hatch, HS_HORIZONTAL, HS_DIAGCROSS);
      return QBrush(RopColor(brush.color, rop2), hatches[h]);
    }
    case BS_PATTERN:
      // A pattern brush without a bitmap fills nothing; it does not fall back to the brush's
      // colour.
      if (brush.pattern) return QBrush(brush.pattern->image);
      return QBrush(Qt::NoBrush);
    default: return QBrush(RopColor(brush.color, rop2));
  }
}

// The rectangle Qt strokes and fills for a Windows shape whose right and
// bottom edges lie outside it.
QRect ShapeRect(const RECT& r, const DeviceState& state) {
  RECT s = r;
  const int width = std::max(1, state.pen.width);
  // A wide inside-frame pen is moved inwards so that its whole stroke stays in the rectangle. With
  // width 4 and a RECT from 0 to 20, the inset is 2 and the result starts at 2 with size 16; the
  // stroke, 2 to each side of the edges 2 and 18, then covers 0 to 20.
  if ((state.pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME && width > 1) {
    const int inset = width / 2;
    s = RECT{s.left + inset, s.top + inset, s.right - (width - inset) + 1, s.bottom - (width - inset) + 1};
  }
  // Qt's one-pixel outline covers one pixel more than the rectangle's size, hence the - 1: a RECT
  // from 0 to 10 becomes size 9 and its outline covers pixels 0 to 9. An empty or reversed RECT
  // gives size 0, not a negative one.
  return QRect(s.left, s.top, std::max(0, s.right - s.left - 1), std::max(0, s.bottom - s.top - 1));
}

// Qt's outline of a curve drawn in the same rectangle as its fill misses the
// right and bottom edge pixels that Windows draws; fill and outline are drawn
// apart, each in the rectangle that gives Windows' pixels.
template <class F>
void FillThenStroke(QPainter& p, const RECT& r, const DeviceState& state, F&& shape) {
  const QRect box = ShapeRect(r, state);
  // Takes the pen and brush that UseShapeState has put on the painter, so that must run first.
  // Both are changed on the way and not put back; the restore in Paint does that.
  const QBrush brush = p.brush();
  const QPen pen = p.pen();
  if (brush.style() != Qt::NoBrush) {
    p.setPen(Qt::NoPen);
    shape(QRectF(box.x(), box.y(), box.width(), box.height()));
  }
  if (pen.style() != Qt::NoPen) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The outline is moved by half a pixel, to the pixel centres, while the fill above keeps to
    // whole coordinates.
    shape(QRectF(box.x() + 0.5, box.y() + 0.5, box.width(), box.height()));
  }
}

void UseShapeState(QPainter& p, const DeviceState& state) {
  QPen pen = MakePen(state);
  // On a page's picture, smaller than the page, a line narrower than one of
  // the picture's pixels is drawn one pixel wide (as a preview shows it),
  // its dashes scaled as the page's.
  const double scale = std::hypot(p.transform().m11(), p.transform().m12());
  // On a device's own pixels the scale is 1 and no pen changes. On a 96 dpi picture of a 600 dpi
  // page it is 0.16: a pen of width 1 becomes 0.16 and is drawn as a cosmetic pen of one pixel,
  // and its PS_DASH pattern 18, 6 becomes 2.88 and 1, the lower limit keeping the gaps from
  // vanishing.
  const double width = pen.widthF() * scale;
  if (pen.style() != Qt::NoPen && width < 1.0) {
    QList<qreal> dashes = pen.style() == Qt::CustomDashLine ? pen.dashPattern() : QList<qreal>();
    for (qreal& d : dashes) d = std::max<qreal>(1.0, d * width);
    pen.setWidth(1);
    pen.setCosmetic(true);
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
  }
  p.setPen(pen);
  p.setBrush(MakeBrush(state.brush, state.rop2));
  // The background mode decides whether the gaps of dashed pens and hatched brushes are filled
  // with the background colour or left as they are.
  if (state.bkMode == OPAQUE) {
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ToQColor(state.bkColor));
  } else {
    p.setBackgroundMode(Qt::TransparentMode);
  }
}

// Angle of a ray from the centre of the shape, as Qt's parametric angle in sixteenths of a degree.
int RayAngle16(const QRectF& r, POINT p) {
  // Dividing by the radii turns the ellipse into a circle, which is how Qt counts its angles, and
  // y is negated because it runs downwards here. For a box 20 wide and 10 high at the origin, the
  // point (20, 0) gives atan2(1, 1), 45 degrees, so 720. The lower limit of 0.5 avoids a division
  // by zero for a flat box.
  const double rx = std::max(r.width() / 2.0, 0.5), ry = std::max(r.height() / 2.0, 0.5);
  const QPointF c = r.center();
  const double a = std::atan2(-(p.y - c.y()) / ry, (p.x - c.x()) / rx) * 180.0 / M_PI;
  return static_cast<int>(std::lround(a * 16.0));
}

}  // namespace

// Both directions give the same pixels: left 0 and right 10 is columns 0 to 9, and so is left 9
// with right -1, where l becomes 0 and the right side 10. The direction itself is lost here; Blit
// works out the mirroring from the original RECTs.
QRect BlitRect(const RECT& r) {
  // A negative extent runs back from the start pixel, which stays inside.
  const LONG l = r.right < r.left ? r.right + 1 : r.left, right = r.right < r.left ? r.left + 1 : r.right;
  const LONG t = r.bottom < r.top ? r.bottom + 1 : r.top, bottom = r.bottom < r.top ? r.top + 1 : r.bottom;
  return QRect(l, t, right - l, bottom - t);
}

// The shared path of the drawing methods. `draw` may run twice, once on the device's painter and
// once on the mirror, so it must not change what it captures. It may change the painter freely, as
// save and restore enclose each run. When Begin gives nullptr the device is skipped, End is not
// called, and the mirror is still drawn.
template <class F>
void PainterDevice::Paint(const DeviceState& state, bool usesRop, F&& draw) {
  if (usesRop && state.rop2 == R2_NOP) return;
  auto once = [&](QPainter* p) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::SmoothPixmapTransform, state.stretchMode == HALFTONE);
    // The clip region is in device units and is set under the painter's transform, so on a scaled
    // page picture it shrinks together with the drawing.
    if (state.clip) p->setClipRegion(state.clip->region);
    else p->setClipping(false);
    // Raster operations need pixels to combine with. On other devices the shape is simply painted
    // over, in the colour RopColor chose.
    if (usesRop && IsRaster()) p->setCompositionMode(RopMode(state.rop2));
    draw(*p);
    p->restore();
  };
  if (QPainter* p = Begin()) {
    once(p);
    End(p);
  }
  if (QPainter* mirror = Mirror()) once(mirror);
}

void PainterDevice::Polyline(const std::vector<POINT>& points, const DeviceState& state) {
  if (points.size() < 2) return;
  Paint(state, true, [&](QPainter& p) {
    UseShapeState(p, state);
    // A wide line is drawn in one call so that Qt can round the joins between its segments; the
    // end-point handling below is for thin lines only.
    if (std::max(1, state.pen.width) > 1 || (state.pen.style & PS_STYLE_MASK) == PS_NULL) {
      QPolygon poly;
      for (const POINT& pt : points) poly << QPoint(pt.x, pt.y);
      p.drawPolyline(poly);
      return;
    }
    // A thin line leaves out its last point, as Windows draws it. Qt leaves
    // out the end further right (or down, for a steep line) whichever way
    // the line runs, so a segment drawn leftwards or upwards lacks its first
    // point and has its last: the first points are added, and the final
    // segment is drawn without its last point.
    auto backwards = [&](std::size_t i) {
      const LONG dx = points[i + 1].x - points[i].x, dy = points[i + 1].y - points[i].y;
      // The longer axis decides the direction; at exactly 45 degrees it is x.
      return std::abs(dx) >= std::abs(dy) ? dx < 0 : dy < 0;
    };
    const std::size_t segments = points.size() - 1;
    // From (5,0) to (2,0) Qt paints pixels 2 to 4. Point 5 is added from this list and point 2 is
    // clipped away below, leaving 5, 4, 3: the start is in and the end is out.
    QPolygon missing;
    for (std::size_t i = 0; i < segments; ++i)
      if (backwards(i) && (i == 0 || !backwards(i - 1))) missing << QPoint(points[i].x, points[i].y);
    // All points but the last. With a single segment only one point is left, and the polyline is
    // skipped.
    QPolygon head;
    for (std::size_t i = 0; i < segments; ++i) head << QPoint(points[i].x, points[i].y);
    if (head.size() >= 2) p.drawPolyline(head);
    if (!missing.isEmpty()) p.drawPoints(missing);
    const QPoint from(points[segments - 1].x, points[segments - 1].y), to(points[segments].x, points[segments].y);
    if (backwards(segments - 1)) {
      // The end pixel is cut out of the clip instead of being painted over, so what was there
      // before stays. The large rectangle spans the 16-bit coordinates and stands for
      // "everywhere"; a clip already set is kept by the intersection. This must come after the
      // head and the added points, which the cut could otherwise hide.
      QRegion keep = QRegion(QRect(-0x8000, -0x8000, 0x10000, 0x10000)).subtracted(QRegion(to.x(), to.y(), 1, 1));
      if (p.hasClipping()) keep = keep.intersected(p.clipRegion());
      p.setClipRegion(keep);
    }
    p.drawLine(from, to);
  });
}

void PainterDevice::PolyPolygon(const std::vector<POINT>& points, const std::vector<int>& counts,
                                const DeviceState& state) {
  Paint(state, true, [&](QPainter& p) {
    UseShapeState(p, state);
    const Qt::FillRule rule = state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // A single polygon takes all the points, whatever number its count holds.
    if (counts.size() == 1) {
      QPolygon poly;
      for (const POINT& pt : points) poly << QPoint(pt.x, pt.y);
      p.drawPolygon(poly, rule);
      return;
    }
    // All polygons go into one path so that the fill rule works across them: with the alternate
    // rule, a polygon inside another becomes a hole. Drawn one by one they would just cover each
    // other.
    QPainterPath path;
    path.setFillRule(rule);
    size_t at = 0;
    for (int n : counts) {
      QPolygonF poly;
      // `at` runs on through the shared list: counts {4, 3} take points 0 to 3, then 4 to 6.
      // Counts adding up to more than the list holds stop at its end.
      for (int i = 0; i < n && at < points.size(); ++i, ++at) poly << QPointF(points[at].x, points[at].y);
      if (!poly.isEmpty()) {
        // addPolygon leaves the outline open, so the first point is repeated to have the closing
        // edge stroked.
        poly << poly.front();
        path.addPolygon(poly);
      }
    }
    p.drawPath(path);
  });
}

void PainterDevice::Rectangle(const RECT& r, const DeviceState& state) {
  Paint(state, true, [&](QPainter& p) {
    UseShapeState(p, state);
    p.drawRect(ShapeRect(r, state));
  });
}

void PainterDevice::RoundRect(const RECT& r, int cornerWidth, int cornerHeight, const DeviceState& state) {
  Paint(state, true, [&](QPainter& p) {
    UseShapeState(p, state);
    FillThenStroke(p, r, state, [&](const QRectF& box) {
      // The corner sizes are the full width and height of the corner's ellipse, while Qt wants
      // radii, hence the halves.
      p.drawRoundedRect(box, cornerWidth / 2.0, cornerHeight / 2.0, Qt::AbsoluteSize);
    });
  });
}

void PainterDevice::Ellipse(const RECT& r, const DeviceState& state) {
  Paint(state, true, [&](QPainter& p) {
    UseShapeState(p, state);
    FillThenStroke(p, r, state, [&](const QRectF& box) { p.drawEllipse(box); });
  });
}

void PainterDevice::ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DeviceState& state) {
  Paint(state, true, [&](QPainter& p) {
    UseShapeState(p, state);
    const QRect rect = ShapeRect(r, state);
    // Angles grow counter-clockwise and the span is made positive, so the arc runs
    // counter-clockwise from start to end. From 0 to 90 degrees the span is 1440; from 90 to 0 it
    // is -1440, which one more turn makes 4320, or 270 degrees.
    const int a1 = RayAngle16(QRectF(rect), start);
    int span = RayAngle16(QRectF(rect), end) - a1;
    while (span <= 0) span += 360 * 16;  // the same ray twice is the full turn
    FillThenStroke(p, r, state, [&](const QRectF& box) {
      switch (kind) {
        case ArcKind::Arc: p.drawArc(box, a1, span); break;
        case ArcKind::Chord: p.drawChord(box, a1, span); break;
        case ArcKind::Pie: p.drawPie(box, a1, span); break;
      }
    });
  });
}

// Ignores the state's raster mode: the brush is made as for R2_COPYPEN and Paint is told not to
// use one. Corners given in reverse are put in order.
void PainterDevice::FillRect(const RECT& r, const DeviceBrush& brush, const DeviceState& state) {
  Paint(state, false, [&](QPainter& p) {
    const QRect rect = ToQRect(r).normalized();
    // The background has to go down before the hatch; the other way round it would cover the hatch
    // lines.
    if (brush.style == BS_HATCHED && state.bkMode == OPAQUE) p.fillRect(rect, ToQColor(state.bkColor));
    p.fillRect(rect, MakeBrush(brush, R2_COPYPEN));
  });
}

// Only these three codes draw here, each through FillRect, so clipping and the mirror apply. Other
// codes leave the device unchanged; PixelDevice handles DSTINVERT itself before calling this.
void PainterDevice::PatBlt(const RECT& r, DWORD rop, const DeviceState& state) {
  switch (rop) {
    case PATCOPY: FillRect(r, state.brush, state); break;
    case BLACKNESS: FillRect(r, DeviceBrush{BS_SOLID, RGB(0, 0, 0), 0, nullptr}, state); break;
    case WHITENESS: FillRect(r, DeviceBrush{BS_SOLID, RGB(255, 255, 255), 0, nullptr}, state); break;
    default: break;
  }
}

void PainterDevice::Text(int x, int y, UINT align, UINT options, const RECT* rect, const char* text, int length,
                         const int* dx, const DeviceState& state) {
  Paint(state, false, [&](QPainter& p) {
    const QFont font = DeviceQFont(state.font);
    const TEXTMETRIC tm = DeviceTextMetrics(state.font);
    const QString s = DecodeText(text, length);
    // The rectangle is filled and clipped before the painter is moved and rotated, so it stays
    // upright even under slanted text.
    if ((options & ETO_OPAQUE) && rect) p.fillRect(ToQRect(*rect).normalized(), ToQColor(state.bkColor));
    if ((options & ETO_CLIPPED) && rect) {
      // An existing clip is narrowed, not replaced; otherwise text could appear outside the
      // state's clip region.
      if (p.hasClipping()) p.setClipRect(ToQRect(*rect).normalized(), Qt::IntersectClip);
      else p.setClipRect(ToQRect(*rect).normalized());
    }
    // Spacing given per character only works when each byte is one character.
    const bool spaced = dx && s.size() == length;
    // The text's advance, needed for alignment and for the opaque background. With spacing {8, 8,
    // 10} it is 26, so right-aligned text starts 26 to the left of x.
    int width = 0;
    if (spaced) {
      for (int i = 0; i < length; ++i) width += dx[i];
    } else {
      width = QFontMetrics(font).horizontalAdvance(s);
    }
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the masked
    // value is compared as a whole; testing single bits would take centred text for right-aligned.
    const UINT horizontal = align & TA_CENTER;
    const UINT vertical = align & TA_BASELINE;
    const int ox = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    const int oy = vertical == TA_BASELINE ? -tm.tmAscent : vertical == TA_BOTTOM ? -tm.tmHeight : 0;
    // The reference point becomes the origin, so the rotation turns the text about it. The
    // escapement is in tenths of a degree counter-clockwise and Qt turns clockwise: 900 becomes
    // -90.
    p.translate(x, y);
    if (state.font.lfEscapement != 0) p.rotate(-state.font.lfEscapement / 10.0);
    // Drawn after the rotation, so this background turns with the text, unlike the ETO_OPAQUE
    // rectangle.
    if (state.bkMode == OPAQUE && width > 0) p.fillRect(QRect(ox, oy, width, tm.tmHeight), ToQColor(state.bkColor));
    p.setFont(font);
    p.setPen(ToQColor(state.textColor));
    if (spaced) {
      int cx = ox;
      for (int i = 0; i < length; ++i) {
        // Qt places text by its baseline, so the ascent is added to the top of the cell. For
        // TA_BASELINE the two cancel and the baseline lies on y itself.
        p.drawText(QPoint(cx, oy + tm.tmAscent), QString(s[i]));
        cx += dx[i];
      }
    } else {
      p.drawText(QPoint(ox, oy + tm.tmAscent), s);
    }
  });
}

void PainterDevice::Blit(const RECT& dst, const BitmapData& source, const RECT& src, DWORD rop,
                         const DeviceState& state) {
  const QRect s = BlitRect(src);
  const QRect d = BlitRect(dst);
  // A zero extent on either side draws nothing; it would also leave no scale between the two
  // rectangles.
  if (s.isEmpty() || d.isEmpty()) return;
  // Negative widths or heights on one side only mirror the picture.
  const bool flipX = ((dst.right - dst.left) < 0) != ((src.right - src.left) < 0);
  const bool flipY = ((dst.bottom - dst.top) < 0) != ((src.bottom - src.top) < 0);
  // The copy has the full size of `s` even where that reaches beyond the bitmap, so the stretch
  // factor does not change. Being separate, it also lets a bitmap be drawn onto itself with
  // overlapping areas.
  QImage piece = source.image.copy(s);
  if (flipX || flipY) piece = piece.mirrored(flipX, flipY);
  Paint(state, false, [&](QPainter& p) {
    // The device is asked, not the painter, so the mirror is treated as the device is. SRCCOPY and
    // codes not listed are drawn plainly.
    if (IsRaster()) {
      switch (rop) {
        case SRCPAINT: p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
        case SRCAND: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
        case SRCINVERT: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
        case NOTSRCCOPY: p.setCompositionMode(QPainter::RasterOp_NotSource); break;
        default: break;
      }
    }
    p.drawImage(d, piece);
  });
}

COLORREF PainterDevice::SetPixel(int x, int y, COLORREF color, const DeviceState& state) {
  Paint(state, false, [&](QPainter& p) { p.fillRect(QRect(x, y, 1, 1), ToQColor(color)); });
  // The colour asked for without its top byte, not one read back; the result is the same when the
  // clip kept the pixel from being drawn.
  return color & 0x00FFFFFF;
}

// Pixels.

PixelDevice::PixelDevice(std::shared_ptr<BitmapData> pixels, bool surface)
    : pixels_(std::move(pixels)), surface_(surface) {}

int PixelDevice::Caps(int index) const {
  (void)surface_;
  return ScreenCaps(index);
}

// A painter exists only for one drawing step, between Begin and End, so that PatBlt, GetPixel and
// Scroll can reach the image directly without one still being active on it.
QPainter* PixelDevice::Begin() {
  if (!pixels_ || pixels_->image.isNull()) return nullptr;
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&pixels_->image)) {
    painter_.reset();
    return nullptr;
  }
  return painter_.get();
}

void PixelDevice::End(QPainter* painter) {
  if (painter) painter->end();
  painter_.reset();
  // Whatever changes the pixels has to report it: the direct writes in PatBlt and Scroll do the
  // same.
  pixels_->NoteChange();
}

void PixelDevice::PatBlt(const RECT& r, DWORD rop, const DeviceState& state) {
  if (rop != DSTINVERT) {
    PainterDevice::PatBlt(r, rop, state);
    return;
  }
  QImage& image = pixels_->image;
  // Limited to the image, since scanLine and the indexing below check no bounds in x.
  const QRect area = ToQRect(r).normalized().intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // Treats each pixel as four bytes, so the image must have 32 bits per pixel.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      if (state.clip && !state.clip->region.contains(QPoint(x, y))) continue;
      // Inverts the colour and leaves the top byte alone: 0xFF102030 becomes 0xFFEFDFCF. A second
      // pass restores the first picture. The clip is tested per pixel because no painter is there
      // to apply it.
      line[x] ^= 0x00FFFFFFu;
    }
  }
  pixels_->NoteChange();
}

// Outside the bitmap, or without one, the answer is CLR_INVALID. The clip plays no part in
// reading.
COLORREF PixelDevice::GetPixel(int x, int y) const {
  if (!pixels_ || !pixels_->image.rect().contains(x, y)) return CLR_INVALID;
  return FromQRgb(pixels_->image.pixel(x, y));
}

bool PixelDevice::Scroll(int dx, int dy, const RECT& scroll, const RECT& clip) {
  QImage& image = pixels_->image;
  // `scroll` limits what is moved and `clip` where it may land. The strip left behind keeps its
  // old pixels, so the caller has to repaint it.
  const QRect from = ToQRect(scroll).normalized().intersected(image.rect());
  const QRect within = ToQRect(clip).normalized().intersected(image.rect());
  if (from.isEmpty() || within.isEmpty()) return true;
  if (dx == 0 && image.depth() == 32) {
    // A vertical scroll (a terminal's new row): the rows move in place.
    const QRect to = from.translated(0, dy).intersected(within);
    if (!to.isEmpty()) {
      const int left = to.left(), bytes = to.width() * 4;
      // The order of rows keeps a source row from being overwritten before it is read. With dy =
      // -16, row y takes row y + 16, so the loop runs from the top; moving down, it runs from the
      // bottom. As `to` lies inside the moved `from`, row y - dy is always within the image.
      if (dy < 0) {
        for (int y = to.top(); y <= to.bottom(); ++y)
          std::memmove(image.scanLine(y) + left * 4, image.constScanLine(y - dy) + left * 4, bytes);
      } else {
        for (int y = to.bottom(); y >= to.top(); --y)
          std::memmove(image.scanLine(y) + left * 4, image.constScanLine(y - dy) + left * 4, bytes);
      }
    }
    pixels_->NoteChange();
    return true;
  }
  // A sideways move or another depth goes through a copy, because source and target may overlap.
  // Composition mode Source replaces pixels instead of blending them.
  const QImage piece = image.copy(from);
  QPainter p(&image);
  p.setClipRect(within);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(from.topLeft() + QPoint(dx, dy), piece);
  p.end();
  pixels_->NoteChange();
  return true;
}

int InformationDevice::Caps(int index) const { return ScreenCaps(index); }

// Answers for both bitmaps and information contexts, so measurements made on either agree. An
// index not listed gives 0.
int ScreenCaps(int index) {
  const ScreenInfo s = GetScreenInfo();
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return s.widthMm;
    case VERTSIZE: return s.heightMm;
    case HORZRES: return s.width;
    case VERTRES: return s.height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return s.dotsPerInch;
    default: return 0;
  }
}

// PDF pages.

namespace {

QPageSize::PageSizeId PageId(short paper) {
  switch (paper) {
    case DMPAPER_LETTER: return QPageSize::Letter;
    case DMPAPER_LEGAL: return QPageSize::Legal;
    case DMPAPER_A3: return QPageSize::A3;
    case DMPAPER_A5: return QPageSize::A5;
    default: return QPageSize::A4;
  }
}

// Makes one plain file name of any title: separators and other unlisted bytes become '_', and
// leading dots and trailing dots and spaces go. "a/b: c." becomes "a_b_ c"; "..." ends up empty
// and becomes "Document". The trimming comes after the cut to 100, which may itself leave a space
// at the end.
std::string SafeDocumentName(const std::string& name) {
  std::string out;
  for (char c : name) {
    const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '.' || c == '-' || c == '_';
    out += keep ? c : '_';
    if (out.size() >= 100) break;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  while (!out.empty() && out.front() == '.') out.erase(out.begin());
  return out.empty() ? "Document" : out;
}

// The first name of the print folder that no file has yet: the document's
// name, then with " (2)", " (3)", ... after it.
std::string FreePrintPath(const std::string& name) {
  const std::filesystem::path folder(PrintFolder());
  std::error_code ec;
  // A failure here is not reported; it shows when EndDoc cannot write the file.
  std::filesystem::create_directories(folder, ec);
  const std::string base = SafeDocumentName(name);
  std::filesystem::path candidate = folder / (base + ".pdf");
  // The name is only looked up, not reserved, as no file is created; EndDoc therefore checks again
  // before writing.
  for (int n = 2; std::filesystem::exists(candidate); ++n)
    candidate = folder / (base + " (" + std::to_string(n) + ").pdf");
  return candidate.string();
}

}  // namespace

std::string PrintFolder() {
  if (const char* dir = std::getenv("TW_PRINT_DIR"); dir && *dir) return dir;
  return tw::os::TempFolder() + "Printed";
}

void PaperSizeMm(const PrintSetup& setup, double* widthMm, double* heightMm) {
  // Either result pointer may be null. Landscape swaps the sides: A4 gives 297 by 210.
  const QSizeF mm = QPageSize(PageId(setup.paperSize)).size(QPageSize::Millimeter);
  const bool landscape = setup.orientation == DMORIENT_LANDSCAPE;
  if (widthMm) *widthMm = landscape ? mm.height() : mm.width();
  if (heightMm) *heightMm = landscape ? mm.width() : mm.height();
}

PdfDevice::PdfDevice(const PrintSetup& setup, bool pdf) : setup_(setup), pdf_(pdf) {
  // Must be settled before the sizes are worked out, and StartPage later divides by it. Letter
  // paper, 215.9 by 279.4 mm, comes to 5100 by 6600 pixels at 600 dpi.
  if (setup_.dotsPerInch <= 0) setup_.dotsPerInch = 600;
  double wmm = 0, hmm = 0;
  PaperSizeMm(setup_, &wmm, &hmm);
  width_ = static_cast<int>(std::lround(wmm / 25.4 * setup_.dotsPerInch));
  height_ = static_cast<int>(std::lround(hmm / 25.4 * setup_.dotsPerInch));
}

// Painters must end while the image or writer they draw on still exists. Nothing is written to
// disk here: a document without EndDoc is lost.
PdfDevice::~PdfDevice() {
  if (picturePainter_ && picturePainter_->isActive()) picturePainter_->end();
  if (painter_ && painter_->isActive()) painter_->end();
}

int PdfDevice::Caps(int index) const {
  double wmm = 0, hmm = 0;
  PaperSizeMm(setup_, &wmm, &hmm);
  switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return static_cast<int>(std::lround(wmm));
    case VERTSIZE: return static_cast<int>(std::lround(hmm));
    case HORZRES:
    case PHYSICALWIDTH: return width_;
    case VERTRES:
    case PHYSICALHEIGHT: return height_;
    // No unprintable border: the page area equals the paper, in keeping with the zero margins set
    // in StartDoc.
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return setup_.dotsPerInch;
    default: return 0;
  }
}

bool PdfDevice::StartDoc(const std::string& name, const std::string& output) {
  // One job at a time. The pictures of the last job stay until here, so they can still be used
  // after EndDoc.
  if (writer_ || inDoc_) return false;
  pictures_.clear();
  if (!pdf_) {
    // A preview: the pages' pictures are the whole job.
    name_ = name;
    pages_ = 0;
    inDoc_ = true;
    return true;
  }
  name_ = name;
  path_ = !output.empty() ? output : setup_.outputPath;
  // Remembers whether the path was asked for. EndDoc replaces a file at a path asked for, but
  // moves on to another name if a path chosen here has been taken.
  named_ = !path_.empty();
  if (!named_) path_ = FreePrintPath(name);
  pages_ = 0;
  // The document is made in memory and written whole when it ends, so that
  // the file is whole or absent: a full disk fails the print, and a stopped
  // or killed one leaves no part of a document.
  bytes_.clear();
  buffer_ = std::make_unique<QBuffer>(&bytes_);
  buffer_->open(QIODevice::WriteOnly);
  writer_ = std::make_unique<QPdfWriter>(buffer_.get());
  // With the writer at the same resolution as the device, one drawing unit is one pixel of width_
  // and height_.
  writer_->setResolution(setup_.dotsPerInch);
  writer_->setPageLayout(QPageLayout(QPageSize(PageId(setup_.paperSize)),
                                     setup_.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
  writer_->setTitle(QString::fromStdString(name));
  writer_->setCreator(QString::fromStdString(setup_.printerName));
  inDoc_ = true;
  return true;
}

bool PdfDevice::StartPage() {
  if (!inDoc_ || inPage_) return false;
  // Beginning the painter opens the first page by itself; newPage is for the later ones, all drawn
  // with the same painter. A preview has no writer and skips both.
  if (writer_ && !painter_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
      painter_.reset();
      return false;
    }
  } else if (writer_ && !writer_->newPage()) {
    return false;
  }
  if (setup_.pictureDotsPerInch > 0) {
    // The page's picture: the printer's pixels scaled to the picture's resolution.
    const double scale = static_cast<double>(setup_.pictureDotsPerInch) / setup_.dotsPerInch;
    // At 96 dpi for a 600 dpi page the scale is 0.16, so 5100 by 6600 becomes 816 by 1056. The
    // lower limit of 1 keeps the image from being empty.
    QImage image(std::max(1, static_cast<int>(std::lround(width_ * scale))),
                 std::max(1, static_cast<int>(std::lround(height_ * scale))), QImage::Format_RGB32);
    image.fill(Qt::white);
    pictures_.push_back(std::make_shared<BitmapData>(std::move(image)));
    picturePainter_ = std::make_unique<QPainter>();
    // Begun on the image in its final place inside the list's entry, not on the local one that was
    // moved from. If it fails, the page goes on without being drawn into its picture.
    if (picturePainter_->begin(&pictures_.back()->image)) picturePainter_->scale(scale, scale);
    else picturePainter_.reset();
  }
  inPage_ = true;
  return true;
}

bool PdfDevice::EndPage() {
  if (!inPage_) return false;
  inPage_ = false;
  // Only the picture's painter ends with the page; the document's stays open for the next one.
  if (picturePainter_) picturePainter_->end();
  picturePainter_.reset();
  ++pages_;
  return true;
}

bool PdfDevice::EndDoc() {
  if (!inDoc_) return false;
  if (picturePainter_) picturePainter_->end();
  picturePainter_.reset();
  inDoc_ = false;
  inPage_ = false;
  if (!writer_) return true;
  bool ok = true;
  // The order matters: ending the painter completes the PDF in the buffer, the writer goes before
  // the buffer it writes to, and only then are the bytes taken. If the painter reports a failure,
  // no file is written.
  if (painter_) ok = painter_->end();
  painter_.reset();
  writer_.reset();
  buffer_.reset();
  // A file of the name chosen at the start that appeared meanwhile (another
  // program's print) is kept: the next free name is taken.
  if (!named_ && std::filesystem::exists(path_)) path_ = FreePrintPath(name_);
  ok = ok && tw::os::ReplaceFileContents(path_, std::string_view(bytes_.constData(), static_cast<size_t>(bytes_.size())));
  bytes_.clear();
  return ok;
}

// May be called in any state. Unlike EndDoc, it drops the page pictures too and sets the page
// count back to 0.
void PdfDevice::AbortDoc() {
  if (picturePainter_) picturePainter_->end();
  picturePainter_.reset();
  pictures_.clear();
  inDoc_ = false;
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
  writer_.reset();
  buffer_.reset();
  bytes_.clear();  // nothing of the document reached the disk
  inPage_ = false;
  pages_ = 0;
}

// Outside a page both painters are withheld, so Paint draws nothing. In a preview this one is null
// even within a page, and the drawing reaches only the picture through Mirror.
QPainter* PdfDevice::Begin() { return inPage_ ? painter_.get() : nullptr; }

QPainter* PdfDevice::Mirror() { return inPage_ ? picturePainter_.get() : nullptr; }

}  // namespace tw::gdi
