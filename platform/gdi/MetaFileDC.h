#pragma once
// Metafiles: a device context that records the drawing as a Windows
// metafile (.wmf) with the placeable header, written by our own writer with
// the records the drawing uses (pens, brushes and fonts as indirect objects,
// lines, poly-lines, polygons, rectangles, ellipses, arcs, pies, pattern fills,
// text with its alignment, stretched device-independent bitmaps, clipping
// rectangles). Coordinates are 16-bit, as the format has them; the header's
// "inch" field says how many of them make an inch.
#include <string>

#include "platform/gdi/DC.h"

class CMetaFileDC : public CDC {
 public:
  CMetaFileDC() = default;
  ~CMetaFileDC() override;

  // Records at the screen's resolution (96 units per inch). The picture's
  // bounds are those of what was drawn. `fileName` nullptr keeps it in memory.
  BOOL Create(LPCSTR fileName = nullptr);
  // Records at the reference context's resolution (the screen's when
  // nullptr), framed by `boundsHiMetric` (hundredths of a millimetre; nullptr:
  // the bounds of what was drawn). The description goes with the handle.
  BOOL CreateEnhanced(CDC* referenceDC, LPCSTR fileName, LPCRECT boundsHiMetric, LPCSTR description);
  // Ends the recording, writes the file when one was named, and gives the
  // picture's handle (nullptr when the file could not be written).
  HMETAFILE Close();
  HENHMETAFILE CloseEnhanced();

 private:
  HMETAFILE Finish();
  std::string fileName_;
  std::string description_;
};

namespace tw::gdi {

// The bytes of a recorded picture (the .wmf file); empty for an unknown handle.
std::string MetafileBytes(HMETAFILE metafile);
std::string MetafileBytes(HENHMETAFILE metafile);
std::string MetafileDescription(HENHMETAFILE metafile);

}  // namespace tw::gdi

BOOL DeleteMetaFile(HMETAFILE metafile);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// Writes the picture to a file and gives a new handle to it (nullptr on failure).
HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR fileName);
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCSTR fileName);
