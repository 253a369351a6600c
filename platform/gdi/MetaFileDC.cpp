// The Windows metafile writer. A record is its size in 16-bit words (32 bits),
// its function number (16 bits) and its parameters, all little-endian; most
// records list their coordinates last to first (bottom, right, top, left).
// The file starts with the placeable header (key 0x9AC6CDD7, bounds, units per
// inch, checksum) and the metafile header, and ends with the end record.
#include "platform/gdi/MetaFileDC.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>

#include "platform/gdi/Fonts.h"
#include "platform/gdi/PainterDevice.h"
#include "platform/gdi/QtBridge.h"

namespace tw::gdi {
namespace {

// Turns drawing calls into the bytes of a Windows metafile and keeps finished metafiles behind
// handles. CMetaFileDC attaches a MetafileDevice; each drawing call first brings the recorded
// pens, brushes, fonts, modes and clipping up to date, then appends its own record and widens the
// picture's bounds. Closing the context adds the headers, which need the final bounds and sizes,
// writes the file if a name was given, and registers the bytes. Handles are checked against a
// table of live metafiles guarded by a mutex. The numbers here are the function numbers stored in
// the records.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107,
  META_RESTOREDC = 0x0127,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_DELETEOBJECT = 0x01F0,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_POLYPOLYGON = 0x0538,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_EXTTEXTOUT = 0x0A32,
  META_STRETCHDIB = 0x0F43,
};

// Metafile coordinates are 16 bits wide. Larger values stick at the limit instead of wrapping
// round: 40000 becomes 32767, not -25536.
int16_t Clamp16(long v) { return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX)); }

// One record's parameters.
class Params {
 public:
  Params& U16(uint16_t v) {
    bytes_ += static_cast<char>(v & 0xFF);
    bytes_ += static_cast<char>(v >> 8);
    return *this;
  }
  // Negative numbers keep their two's complement bits, so -1 is stored as FF FF.
  Params& I16(long v) { return U16(static_cast<uint16_t>(Clamp16(v))); }
  // Low word first, which together with U16 gives little-endian order over all four bytes.
  Params& U32(uint32_t v) { return U16(static_cast<uint16_t>(v & 0xFFFF)).U16(static_cast<uint16_t>(v >> 16)); }
  // Pads to a whole word, because record sizes are counted in words. The other methods add even
  // amounts, so the length is even after every call, and MakeRecord relies on that when it halves
  // it.
  Params& Bytes(const std::string& b) {
    bytes_ += b;
    if (bytes_.size() % 2) bytes_ += '\0';
    return *this;
  }
  // Rectangles as most records store them: bottom, right, top, left.
  Params& Reversed(const RECT& r) { return I16(r.bottom).I16(r.right).I16(r.top).I16(r.left); }
  const std::string& Get() const { return bytes_; }

 private:
  std::string bytes_;
};

bool SamePen(const DevicePen& a, const DevicePen& b) {
  return a.style == b.style && a.width == b.width && a.color == b.color;
}
bool SameBrush(const DeviceBrush& a, const DeviceBrush& b) {
  return a.style == b.style && a.color == b.color && a.hatch == b.hatch && a.pattern == b.pattern;
}
// The face name is compared only up to its terminator, so leftover characters behind it do not
// make two equal fonts look different.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::strncmp(a.lfFaceName, b.lfFaceName, sizeof(a.lfFaceName)) == 0;
}

}  // namespace

// Records instead of drawing. It remembers what a player of the file would have selected and set
// at this point, so that a record is written only when something changes. Shape methods call Sync
// before their own record, because the record is played with whatever state precedes it. Finish
// assembles the file once, at the end.
class MetafileDevice : public Device {
 public:
  MetafileDevice(int unitsPerInch, std::optional<RECT> frame) : unitsPerInch_(unitsPerInch), frame_(frame) {}

  // The resolution is that of the metafile, so sizes computed from it match the units per inch in
  // the file header. Other questions are answered as for the screen.
  int Caps(int index) const override {
    switch (index) {
      case TECHNOLOGY: return DT_METAFILE;
      case LOGPIXELSX:
      case LOGPIXELSY: return unitsPerInch_;
      default: return ScreenCaps(index);
    }
  }

  // Fewer than two points make no line and leave no record. The brush is not synchronised, as a
  // polyline has no interior.
  void Polyline(const std::vector<POINT>& points, const DeviceState& state) override {
    if (points.size() < 2) return;
    Sync(state, true, false, false);
    Params p;
    p.I16(static_cast<long>(points.size()));
    for (const POINT& pt : points) {
      p.I16(pt.x).I16(pt.y);
      // Bounds are exclusive at the right and bottom, so a single point covers one unit: (10, 20)
      // extends them to (11, 21).
      Extend(pt.x, pt.y, pt.x + 1, pt.y + 1);
    }
    Record(META_POLYLINE, p);
  }

  // The entries of counts divide points into consecutive polygons and should add up to its size. A
  // single polygon gets the simpler record, which holds only the number of points.
  void PolyPolygon(const std::vector<POINT>& points, const std::vector<int>& counts,
                   const DeviceState& state) override {
    Sync(state, true, true, false);
    Params p;
    if (counts.size() == 1) {
      p.I16(static_cast<long>(points.size()));
    } else {
      p.U16(static_cast<uint16_t>(counts.size()));
      for (int n : counts) p.U16(static_cast<uint16_t>(n));
    }
    for (const POINT& pt : points) {
      p.I16(pt.x).I16(pt.y);
      Extend(pt.x, pt.y, pt.x + 1, pt.y + 1);
    }
    Record(counts.size() == 1 ? META_POLYGON : META_POLYPOLYGON, p);
  }

  void Rectangle(const RECT& r, const DeviceState& state) override { Box(META_RECTANGLE, r, state); }
  void Ellipse(const RECT& r, const DeviceState& state) override { Box(META_ELLIPSE, r, state); }

  void RoundRect(const RECT& r, int cornerWidth, int cornerHeight, const DeviceState& state) override {
    Sync(state, true, true, false);
    Params p;
    p.I16(cornerHeight).I16(cornerWidth).Reversed(r);
    Record(META_ROUNDRECT, p);
    Extend(r);
  }

  // An open arc is not filled, so only pies and chords bring the brush up to date. The parameters
  // run backwards: end point, start point, then the box.
  void ArcShape(ArcKind kind, const RECT& r, POINT start, POINT end, const DeviceState& state) override {
    Sync(state, true, kind != ArcKind::Arc, false);
    Params p;
    p.I16(end.y).I16(end.x).I16(start.y).I16(start.x).Reversed(r);
    Record(kind == ArcKind::Arc ? META_ARC : kind == ArcKind::Pie ? META_PIE : META_CHORD, p);
    Extend(r);
  }

  // The brush is swapped in a copy of the state, so the caller's stays as it is. The file keeps
  // the fill brush selected until the next filled shape, when Sync notices the difference and
  // selects the right one.
  void FillRect(const RECT& r, const DeviceBrush& brush, const DeviceState& state) override {
    DeviceState filled = state;
    filled.brush = brush;
    PatBlt(r, PATCOPY, filled);
  }

  void PatBlt(const RECT& r, DWORD rop, const DeviceState& state) override {
    Sync(state, false, rop == PATCOPY, false);
    Params p;
    p.U32(rop).I16(r.bottom - r.top).I16(r.right - r.left).I16(r.top).I16(r.left);
    Record(META_PATBLT, p);
    Extend(r);
  }

  void Text(int x, int y, UINT align, UINT options, const RECT* rect, const char* text, int length,
            const int* dx, const DeviceState& state) override {
    Sync(state, false, false, true);
    // Comes after Sync, because a change of clipping there forgets the known alignment, and it
    // must then be recorded again.
    if (!textAlign_ || *textAlign_ != align) {
      Record(META_SETTEXTALIGN, Params().U16(static_cast<uint16_t>(align)));
      textAlign_ = align;
    }
    // The file holds Windows-1252 bytes, so the text is decoded and encoded again; the byte count
    // can differ from `length`.
    const std::string bytes = EncodeWindows1252(DecodeText(text, length));
    Params p;
    const UINT opts = rect ? (options & (ETO_OPAQUE | ETO_CLIPPED)) : 0;
    p.I16(y).I16(x).I16(static_cast<long>(bytes.size())).U16(static_cast<uint16_t>(opts));
    // The rectangle is present only when an option uses it, and a reader tells by the option word.
    // Unlike in the shape records, it runs left, top, right, bottom.
    if (opts) p.I16(rect->left).I16(rect->top).I16(rect->right).I16(rect->bottom);
    p.Bytes(bytes);
    // Advances are stored one per byte, so they are written only if encoding left the count
    // unchanged; otherwise they would belong to the wrong characters.
    if (dx && static_cast<int>(bytes.size()) == length) {
      for (int i = 0; i < length; ++i) p.I16(dx[i]);
    }
    Record(META_EXTTEXTOUT, p);
    // The bounds take the text's cell, whatever its alignment.
    const SIZE ext = DeviceTextExtent(state.font, text, length);
    // The longer side is taken in all four directions, which covers every alignment and rotation
    // at the price of loose bounds. Text of 80 x 16 at (100, 50) extends them to (20, -30) and
    // (180, 130).
    const int reach = std::max<int>(ext.cx, ext.cy);
    Extend(x - reach, y - reach, x + reach, y + reach);
    if (rect) Extend(*rect);
  }

  void Blit(const RECT& dst, const BitmapData& source, const RECT& src, DWORD rop,
            const DeviceState& state) override {
    // The part of the source outside the image has no pixels. If nothing remains, the call leaves
    // no record and no change of state.
    const QRect s = BlitRect(src).intersected(source.image.rect());
    if (s.isEmpty()) return;
    // Mirrored only if exactly one of the two widths is negative: -10 onto 10 flips, -10 onto -10
    // cancels out. Heights work the same way, and the recorded rectangles are then free of
    // negative sizes.
    const bool flipX = ((dst.right - dst.left) < 0) != ((src.right - src.left) < 0);
    const bool flipY = ((dst.bottom - dst.top) < 0) != ((src.bottom - src.top) < 0);
    QImage piece = source.image.copy(s).convertToFormat(QImage::Format_RGB32);
    if (flipX || flipY) piece = piece.mirrored(flipX, flipY);
    const QRect q = BlitRect(dst);
    // QRect::right() is the last column inside, one less than the exclusive edge a RECT needs,
    // hence left plus width.
    const RECT d{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    Sync(state, false, false, false);
    const int w = piece.width(), h = piece.height();
    // The same row size as in DibRows, since it gives the image size in the header: a 5 x 2 piece
    // has rows of 16 bytes and 32 bytes in all.
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    Params p;
    p.U32(rop).U16(0 /* DIB_RGB_COLORS */);
    p.I16(h).I16(w).I16(0).I16(0);
    p.I16(d.bottom - d.top).I16(d.right - d.left).I16(d.top).I16(d.left);
    // The device-independent bitmap: its header, then rows from the bottom up.
    p.U32(40).U32(static_cast<uint32_t>(w)).U32(static_cast<uint32_t>(h)).U16(1).U16(24).U32(BI_RGB);
    p.U32(stride * static_cast<uint32_t>(h)).U32(3780).U32(3780).U32(0).U32(0);
    p.Bytes(DibRows(piece));
    Record(META_STRETCHDIB, p);
    Extend(d);
  }

  COLORREF SetPixel(int x, int y, COLORREF color, const DeviceState& state) override {
    Sync(state, false, false, false);
    Params p;
    p.U32(color & 0x00FFFFFF).I16(y).I16(x);
    Record(META_SETPIXEL, p);
    Extend(x, y, x + 1, y + 1);
    // Nothing can be read back from a recording, so the requested colour is returned without its
    // top byte.
    return color & 0x00FFFFFF;
  }

  // The whole file.
  std::string Finish() {
    // Closes the state that SyncClip left open, so that saves and restores balance. Like the
    // deletions below, this appends to the records, so Finish is meant to run once.
    if (saved_) Record(META_RESTOREDC, Params().I16(-1));
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i]) Record(META_DELETEOBJECT, Params().U16(static_cast<uint16_t>(i)));
    }
    // A given frame wins over the collected bounds; a picture without either gets a box of one
    // unit. The next two lines widen an empty side to 1, as a window extent of zero could not be
    // scaled.
    RECT box = frame_ ? *frame_ : (hasBounds_ ? bounds_ : RECT{0, 0, 1, 1});
    if (box.right <= box.left) box.right = box.left + 1;
    if (box.bottom <= box.top) box.bottom = box.top + 1;

    // The mapping records come first: the picture's bounds are its window.
    std::string head;
    auto headRecord = [&](uint16_t function, const Params& p) { head += MakeRecord(function, p); };
    headRecord(META_SETMAPMODE, Params().U16(MM_ANISOTROPIC));
    headRecord(META_SETWINDOWORG, Params().I16(box.top).I16(box.left));
    headRecord(META_SETWINDOWEXT, Params().I16(box.bottom - box.top).I16(box.right - box.left));
    const std::string end = MakeRecord(META_EOF, Params());
    const std::string body = head + records_ + end;

    std::string out;
    Params placeable;
    placeable.U32(0x9AC6CDD7u).U16(0).I16(box.left).I16(box.top).I16(box.right).I16(box.bottom);
    placeable.U16(static_cast<uint16_t>(unitsPerInch_)).U32(0);
    uint16_t checksum = 0;
    const std::string& ph = placeable.Get();
    // The checksum is the exclusive or of the ten 16-bit words written so far, so it can be added
    // only after they are complete.
    for (size_t i = 0; i + 1 < ph.size(); i += 2)
      checksum ^= static_cast<uint16_t>(static_cast<unsigned char>(ph[i]) | (static_cast<unsigned char>(ph[i + 1]) << 8));
    placeable.U16(checksum);
    out += placeable.Get();

    Params header;
    // Nine words of header, hence the 9 here and the 18 bytes below. The total size leaves out the
    // placeable header: an empty picture has 9 words here, 4 + 5 + 5 for mapping and 3 for the end
    // record, 26 in all.
    header.U16(1).U16(9).U16(0x0300);
    header.U32(static_cast<uint32_t>((18 + body.size()) / 2));
    // The table never shrinks, so its length is the largest number of objects alive at one time,
    // which is what a player must make room for.
    header.U16(static_cast<uint16_t>(slots_.size()));
    // Read after the mapping and end records are built, as MakeRecord counts those too.
    header.U32(static_cast<uint32_t>(std::max<size_t>(maxRecordWords_, 5)));
    header.U16(0);
    out += header.Get();
    out += body;
    return out;
  }

 private:
  std::string MakeRecord(uint16_t function, const Params& p) {
    const std::string& b = p.Get();
    // Three words are the size itself (two) and the function number (one). A polyline of two
    // points has 5 words of parameters and so a size of 8.
    const uint32_t words = static_cast<uint32_t>(3 + b.size() / 2);
    maxRecordWords_ = std::max<size_t>(maxRecordWords_, words);
    Params r;
    r.U32(words).U16(function);
    return r.Get() + b;
  }

  void Record(uint16_t function, const Params& p) { records_ += MakeRecord(function, p); }

  void Box(uint16_t function, const RECT& r, const DeviceState& state) {
    Sync(state, true, true, false);
    Record(function, Params().Reversed(r));
    Extend(r);
  }

  void Extend(const RECT& r) { Extend(r.left, r.top, r.right, r.bottom); }
  // Accepts corners in either order. The first call sets the bounds outright; merging with the
  // initial zeros would pull the origin into every picture.
  void Extend(long l, long t, long r, long b) {
    const RECT n{static_cast<LONG>(std::min(l, r)), static_cast<LONG>(std::min(t, b)),
                 static_cast<LONG>(std::max(l, r)), static_cast<LONG>(std::max(t, b))};
    if (!hasBounds_) {
      bounds_ = n;
      hasBounds_ = true;
      return;
    }
    bounds_ = RECT{std::min(bounds_.left, n.left), std::min(bounds_.top, n.top), std::max(bounds_.right, n.right),
                   std::max(bounds_.bottom, n.bottom)};
  }

  // Object table: each new object takes the lowest free slot, as playback assigns them.
  int Create(uint16_t function, const Params& p) {
    // The slot number is not stored in the creation record; the player works it out by the same
    // rule. If the rule here differed, later selections would pick the wrong objects.
    size_t slot = 0;
    while (slot < slots_.size() && slots_[slot]) ++slot;
    if (slot == slots_.size()) slots_.push_back(false);
    slots_[slot] = true;
    Record(function, p);
    return static_cast<int>(slot);
  }

  // Selects the new object before deleting the old one, so a selected object is not deleted. As
  // both exist for a moment, they have different slots: with only pens in use, the first takes 0,
  // the second 1, and the third gets 0 again.
  void Replace(int* current, int made) {
    Record(META_SELECTOBJECT, Params().U16(static_cast<uint16_t>(made)));
    if (*current >= 0) {
      Record(META_DELETEOBJECT, Params().U16(static_cast<uint16_t>(*current)));
      slots_[static_cast<size_t>(*current)] = false;
    }
    *current = made;
  }

  void Sync(const DeviceState& s, bool pen, bool brush, bool font) {
    // Clipping goes first: it may restore an earlier state, which undoes selections and modes, and
    // the checks below then record them again.
    SyncClip(s);
    if (pen && (penSlot_ < 0 || !SamePen(pen_, s.pen) || !penSelected_)) {
      // The right pen still exists but a restore has deselected it, so selecting its slot is
      // enough. Brushes and fonts follow the same pattern.
      if (penSlot_ >= 0 && SamePen(pen_, s.pen)) {
        Record(META_SELECTOBJECT, Params().U16(static_cast<uint16_t>(penSlot_)));
      } else {
        Params p;
        // The width is a point in the record, of which only x counts; y is written as 0.
        p.U16(static_cast<uint16_t>(s.pen.style)).I16(s.pen.width).I16(0).U32(s.pen.color);
        Replace(&penSlot_, Create(META_CREATEPENINDIRECT, p));
        pen_ = s.pen;
      }
      penSelected_ = true;
    }
    if (brush && (brushSlot_ < 0 || !SameBrush(brush_, s.brush) || !brushSelected_)) {
      if (brushSlot_ >= 0 && SameBrush(brush_, s.brush)) {
        Record(META_SELECTOBJECT, Params().U16(static_cast<uint16_t>(brushSlot_)));
      } else {
        Params p;
        UINT style = s.brush.style;
        COLORREF color = s.brush.color;
        if (style == BS_PATTERN) {
          // Indirect brushes cannot carry a pattern: its first pixel's colour stands for it.
          style = BS_SOLID;
          color = s.brush.pattern && !s.brush.pattern->image.isNull() ? FromQRgb(s.brush.pattern->image.pixel(0, 0))
                                                                       : 0;
        }
        p.U16(static_cast<uint16_t>(style)).U32(color).U16(static_cast<uint16_t>(s.brush.hatch));
        Replace(&brushSlot_, Create(META_CREATEBRUSHINDIRECT, p));
        brush_ = s.brush;
      }
      brushSelected_ = true;
    }
    if (font && (fontSlot_ < 0 || !SameFont(font_, s.font) || !fontSelected_)) {
      if (fontSlot_ >= 0 && SameFont(font_, s.font)) {
        Record(META_SELECTOBJECT, Params().U16(static_cast<uint16_t>(fontSlot_)));
      } else {
        const LOGFONT& f = s.font;
        Params p;
        p.I16(f.lfHeight).I16(f.lfWidth).I16(f.lfEscapement).I16(f.lfOrientation).I16(f.lfWeight);
        std::string flags;
        for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                       f.lfQuality, f.lfPitchAndFamily})
          flags += static_cast<char>(b);
        std::string face(f.lfFaceName, strnlen(f.lfFaceName, sizeof(f.lfFaceName) - 1));
        face += '\0';
        // Eight flag bytes, then the name with its terminator, padded if odd: "Arial" gives 8 + 6
        // = 14 bytes, "Tahoma" 8 + 7 = 15 and a padding byte.
        p.Bytes(flags + face);
        Replace(&fontSlot_, Create(META_CREATEFONTINDIRECT, p));
        font_ = s.font;
      }
      fontSelected_ = true;
    }
    // An empty `known` means that the player's value is uncertain, so the first use is recorded
    // even if it equals a default.
    auto setColor = [&](std::optional<COLORREF>& known, COLORREF value, uint16_t function) {
      if (known && *known == value) return;
      Record(function, Params().U32(value));
      known = value;
    };
    auto setMode = [&](std::optional<int>& known, int value, uint16_t function) {
      if (known && *known == value) return;
      Record(function, Params().U16(static_cast<uint16_t>(value)));
      known = value;
    };
    // Only text uses this colour, so changing it between shapes adds no records.
    if (font) {
      setColor(textColor_, s.textColor, META_SETTEXTCOLOR);
    }
    setColor(bkColor_, s.bkColor, META_SETBKCOLOR);
    setMode(bkMode_, s.bkMode, META_SETBKMODE);
    setMode(rop2_, s.rop2, META_SETROP2);
    setMode(polyFill_, s.polyFillMode, META_SETPOLYFILLMODE);
    setMode(stretch_, s.stretchMode, META_SETSTRETCHBLTMODE);
  }

  // Clipping is recorded inside a saved state, so a later change can restore
  // the unclipped state first; a complex region is recorded as its bounds.
  void SyncClip(const DeviceState& s) {
    const QRegion wanted = s.clip ? s.clip->region : QRegion();
    const bool clipped = static_cast<bool>(s.clip);
    // Two unclipped states are equal whatever clip_ holds; two clipped ones are compared by
    // region.
    if (clipped == clipped_ && (!clipped || wanted == clip_)) return;
    if (saved_) {
      // Intersecting can only narrow the clip, so going from one region to another means returning
      // to the unclipped save first. Going to no clip at all stops after this restore.
      Record(META_RESTOREDC, Params().I16(-1));
      saved_ = false;
      // The restored state has the selections and modes of the save: select
      // and set everything again when next used.
      penSelected_ = brushSelected_ = fontSelected_ = false;
      textColor_.reset();
      bkColor_.reset();
      bkMode_.reset();
      rop2_.reset();
      polyFill_.reset();
      stretch_.reset();
      textAlign_.reset();
    }
    clipped_ = clipped;
    clip_ = wanted;
    if (!clipped) return;
    // Saving keeps the current selections and modes in force, so nothing needs to be forgotten
    // here.
    Record(META_SAVEDC, Params());
    saved_ = true;
    const QRect b = wanted.boundingRect();
    // The added 1 turns QRect's inclusive edges into exclusive ones: columns 10 to 39 become 10
    // and 40. An empty region becomes an empty rectangle, which clips everything away.
    const RECT r = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    Record(META_INTERSECTCLIPRECT, Params().Reversed(r));
  }

  int unitsPerInch_;
  std::optional<RECT> frame_;
  // Drawing and state records in order, without the mapping records that Finish puts in front.
  std::string records_;
  // Size in words of the largest record made so far, for the metafile header.
  size_t maxRecordWords_ = 0;
  // One entry per object slot, true while the object exists in playback.
  std::vector<bool> slots_;
  RECT bounds_{0, 0, 0, 0};
  bool hasBounds_ = false;
  // Slots of the current objects, or -1 before the first is made. Slot and selection are tracked
  // apart because a restore drops the selection but not the object.
  int penSlot_ = -1, brushSlot_ = -1, fontSlot_ = -1;
  bool penSelected_ = false, brushSelected_ = false, fontSelected_ = false;
  DevicePen pen_;
  DeviceBrush brush_;
  LOGFONT font_{};
  // The values last recorded, empty when not known: at the start and after each restore.
  std::optional<COLORREF> textColor_, bkColor_;
  std::optional<int> bkMode_, rop2_, polyFill_, stretch_;
  std::optional<UINT> textAlign_;
  bool clipped_ = false;
  bool saved_ = false;
  QRegion clip_;
};

namespace {

// What a metafile handle points to; HMETAFILE and HENHMETAFILE are both the address of one of
// these.
struct MetafileData {
  std::string bytes;
  std::string description;
};

std::mutex& MetaMutex() {
  static std::mutex m;
  return m;
}

std::set<const MetafileData*>& LiveMetafiles() {
  static std::set<const MetafileData*> live;
  return live;
}

// Only compares the address with the live ones and does not read through it, so a null, deleted or
// foreign handle gives nullptr.
MetafileData* Lookup(const void* handle) {
  auto* data = static_cast<const MetafileData*>(handle);
  std::lock_guard<std::mutex> lock(MetaMutex());
  return LiveMetafiles().count(data) ? const_cast<MetafileData*>(data) : nullptr;
}

// The caller owns the result through its handle; it stays in the live table until Delete removes
// it.
MetafileData* Make(std::string bytes, std::string description) {
  auto* data = new MetafileData{std::move(bytes), std::move(description)};
  std::lock_guard<std::mutex> lock(MetaMutex());
  LiveMetafiles().insert(data);
  return data;
}

bool Delete(const void* handle) {
  MetafileData* data = nullptr;
  {
    std::lock_guard<std::mutex> lock(MetaMutex());
    auto* d = static_cast<const MetafileData*>(handle);
    // Removing the entry decides who frees the data: a second call for the same handle finds
    // nothing and returns false.
    if (!LiveMetafiles().erase(d)) return false;
    data = const_cast<MetafileData*>(d);
  }
  delete data;
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

std::string MetafileBytes(HMETAFILE metafile) {
  MetafileData* d = Lookup(metafile);
  return d ? d->bytes : std::string();
}

std::string MetafileBytes(HENHMETAFILE metafile) {
  MetafileData* d = Lookup(metafile);
  return d ? d->bytes : std::string();
}

std::string MetafileDescription(HENHMETAFILE metafile) {
  MetafileData* d = Lookup(metafile);
  return d ? d->description : std::string();
}

}  // namespace tw::gdi

CMetaFileDC::~CMetaFileDC() = default;

// Records at 96 units per inch and takes the picture's bounds from what is drawn. Without a file
// name the metafile stays in memory only.
BOOL CMetaFileDC::Create(LPCSTR fileName) {
  fileName_ = fileName ? fileName : "";
  description_.clear();
  AttachDevice(std::make_unique<tw::gdi::MetafileDevice>(96, std::nullopt), false);
  return TRUE;
}

// The reference context supplies only the resolution; without one it is 96. If bounds are given,
// they fix the frame whatever is drawn later.
BOOL CMetaFileDC::CreateEnhanced(CDC* referenceDC, LPCSTR fileName, LPCRECT boundsHiMetric, LPCSTR description) {
  const int upi = referenceDC ? std::max(1, referenceDC->GetDeviceCaps(LOGPIXELSX)) : 96;
  std::optional<RECT> frame;
  if (boundsHiMetric) {
    // Bounds come in hundredths of a millimetre, 2540 to the inch. At 96 units per inch, 2540
    // becomes 96 and 1000 becomes 38 (37.8 rounded).
    auto units = [upi](LONG v) { return static_cast<LONG>(std::lround(v * upi / 2540.0)); };
    const RECT& b = *boundsHiMetric;
    frame = RECT{units(std::min(b.left, b.right)), units(std::min(b.top, b.bottom)), units(std::max(b.left, b.right)),
                 units(std::max(b.top, b.bottom))};
  }
  fileName_ = fileName ? fileName : "";
  description_ = description ? description : "";
  AttachDevice(std::make_unique<tw::gdi::MetafileDevice>(upi, frame), false);
  return TRUE;
}

// Fails if no metafile device is attached. The bytes are taken out before DeleteDC, as the device
// was handed over to the context. If the file cannot be written, the result is null and the
// recording is gone, so closing cannot be tried again.
HMETAFILE CMetaFileDC::Finish() {
  auto* device = dynamic_cast<tw::gdi::MetafileDevice*>(GetDevice());
  if (!device) return nullptr;
  std::string bytes = device->Finish();
  DeleteDC();
  if (!fileName_.empty() && !tw::gdi::WriteFile(fileName_, bytes)) return nullptr;
  return reinterpret_cast<HMETAFILE>(tw::gdi::Make(std::move(bytes), description_));
}

HMETAFILE CMetaFileDC::Close() { return Finish(); }

// The bytes have the same format as from Close; what CreateEnhanced adds is the frame, the
// resolution and the description.
HENHMETAFILE CMetaFileDC::CloseEnhanced() { return reinterpret_cast<HENHMETAFILE>(Finish()); }

BOOL DeleteMetaFile(HMETAFILE metafile) { return tw::gdi::Delete(metafile) ? TRUE : FALSE; }
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return tw::gdi::Delete(metafile) ? TRUE : FALSE; }

// The copy has its own bytes and handle, to be deleted separately. The file is written before the
// copy is registered, so a failed write leaves no handle behind.
HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR fileName) {
  auto* d = tw::gdi::Lookup(metafile);
  if (!d) return nullptr;
  if (fileName && !tw::gdi::WriteFile(fileName, d->bytes)) return nullptr;
  return reinterpret_cast<HMETAFILE>(tw::gdi::Make(d->bytes, d->description));
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCSTR fileName) {
  // The cast is sound because both handle types are looked up in the same table; the description
  // is copied along.
  return reinterpret_cast<HENHMETAFILE>(CopyMetaFile(reinterpret_cast<HMETAFILE>(metafile), fileName));
}
