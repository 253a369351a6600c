#pragma once
// The picture the output tests draw on every kind of device: lines in the pen
// styles, filled shapes, a pie, a clipped area and text in three faces and
// alignments, laid out in a 320 x 200 unit box.
#include "platform/gdi/DC.h"

namespace tw::gdi::testing {

void PaintSamplePicture(CDC& dc);

}  // namespace tw::gdi::testing
