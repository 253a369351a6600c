/*
 * Draws one fixed 320 by 200 picture through whatever CDC it is given, so that different outputs
 * can be compared on the same content. It goes through pens, filled shapes, a clipped area and
 * text, putting the earlier pen, brush and font back after use. Text colour and background
 * settings stay as last set. Coordinates are logical units with y downwards, so scaling is left to
 * the caller's mapping.
 */
#include "platform/gdi/tests/SamplePicture.h"

#include <cstring>

namespace tw::gdi::testing {

void PaintSamplePicture(CDC& dc) {
  const RECT frame{0, 0, 320, 200};
  CBrush background(RGB(250, 250, 240));
  dc.FillRect(&frame, &background);

  // Lines in each pen style.
  const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  for (int i = 0; i < 5; ++i) {
    CPen pen(styles[i], 0, RGB(0, 0, 160));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(10, 10 + 6 * i);
    dc.LineTo(150, 10 + 6 * i);
    // The pen lives for one pass of the loop, so it is deselected before it is destroyed.
    dc.SelectObject(old);
  }
  CPen wide(PS_SOLID, 3, RGB(200, 0, 0));
  CPen* oldPen = dc.SelectObject(&wide);
  const POINT zigzag[] = {{10, 60}, {40, 45}, {70, 60}, {100, 45}, {130, 60}};
  dc.Polyline(zigzag, 5);
  dc.SelectObject(oldPen);

  // Filled shapes.
  CBrush green(RGB(0, 160, 0));
  CBrush* oldBrush = dc.SelectObject(&green);
  dc.Rectangle(170, 10, 230, 50);
  dc.Ellipse(240, 10, 310, 50);
  CBrush hatch(HS_DIAGCROSS, RGB(120, 0, 120));
  // The returned brush is ignored because oldBrush already holds the one to put back.
  dc.SelectObject(&hatch);
  const POINT triangle[] = {{170, 110}, {200, 60}, {230, 110}};
  dc.Polygon(triangle, 3);
  CBrush orange(RGB(255, 140, 0));
  dc.SelectObject(&orange);
  dc.SelectStockObject(NULL_PEN);
  // The box has its centre at (270, 90). The arc runs counterclockwise from the right edge to the
  // top, filling the upper right quarter.
  dc.Pie(240, 60, 300, 120, 300, 90, 270, 60);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);

  // A clipped area: only the part inside the clip shows.
  dc.SaveDC();
  dc.IntersectClipRect(10, 70, 90, 110);
  CBrush blue(RGB(0, 90, 200));
  dc.SelectObject(&blue);
  dc.Ellipse(30, 75, 130, 140);
  // This undoes the clip and the selection of the blue brush together; without it the text below
  // would be clipped too.
  dc.RestoreDC(-1);

  // Text in three faces and alignments.
  LOGFONT lf{};
  lf.lfHeight = -16;
  lf.lfWeight = FW_NORMAL;
  std::strcpy(lf.lfFaceName, "Arial");
  CFont arial;
  arial.CreateFontIndirect(&lf);
  lf.lfHeight = -14;
  lf.lfWeight = FW_BOLD;
  std::strcpy(lf.lfFaceName, "Courier New");
  CFont courier;
  courier.CreateFontIndirect(&lf);
  // The same LOGFONT is reused, so the bold weight from the previous font must be reset here.
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = TRUE;
  lf.lfHeight = -15;
  std::strcpy(lf.lfFaceName, "Times New Roman");
  CFont times;
  times.CreateFontIndirect(&lf);

  CFont* oldFont = dc.SelectObject(&arial);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(10, 120, "Temperature [ITS-90]", -1);
  dc.SelectObject(&courier);
  dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
  dc.SetTextColor(RGB(0, 0, 128));
  dc.TextOut(310, 150, "S = 34.5678", -1);
  dc.SelectObject(&times);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(255, 255, 160));
  dc.TextOut(160, 165, "Pressure, db", -1);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.SelectObject(oldFont);
}

}  // namespace tw::gdi::testing
