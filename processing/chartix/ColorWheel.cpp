/*
 * Turns angles or steps on a 12-colour hue wheel into colours and spreads such colours over one
 * row or column of the overlay table. SetBrightness prepares the base colours, which both lookups
 * blend through Between; SpreadWheelColors builds its own wheel and walks it in equal steps.
 */
#include "processing/chartix/ColorWheel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr BYTE kBase[12][3] = {{255, 0, 0},   {255, 63, 0},  {255, 127, 0}, {255, 191, 0},
                               {255, 255, 0}, {127, 255, 0}, {0, 255, 0},   {0, 255, 255},
                               {0, 0, 255},   {127, 0, 255}, {255, 0, 255}, {255, 0, 127}};

}  // namespace

void CColorWheel::SetBrightness(int brightness) {
  // At index 14 a 255 becomes 255 - 16 = 239, at index 0 it becomes 15.
  brightness = std::clamp(brightness, 0, 14);
  // Only the full components dim; the steps between them stay.
  auto dim = [&](BYTE c) { return static_cast<BYTE>(c == 255 ? 255 - 16 * (15 - brightness) : c); };
  for (int i = 0; i < 12; ++i)
    m_Base[static_cast<std::size_t>(i)] = RGB(dim(kBase[i][0]), dim(kBase[i][1]), dim(kBase[i][2]));
}

COLORREF CColorWheel::Between(int s, double t) const {
  s = std::clamp(s, 0, 11);
  // After the last base colour comes colour 0, which closes the circle.
  const int n = s + 1 == 12 ? 0 : s + 1;
  const COLORREF a = m_Base[static_cast<std::size_t>(s)], b = m_Base[static_cast<std::size_t>(n)];
  int r = GetRValue(a), g = GetGValue(a), bl = GetBValue(a);
  // Neighbours differ in one component, which moves by the whole part of the fraction of its difference.
  auto move = [&](int from, int to) { return from + static_cast<int>(t * (to - from)); };
  if (GetRValue(a) != GetRValue(b)) r = move(r, GetRValue(b));
  else if (GetGValue(a) != GetGValue(b)) g = move(g, GetGValue(b));
  else bl = move(bl, GetBValue(b));
  return RGB(r, g, bl);
}

COLORREF CColorWheel::WheelColorAtAngle(double angle) const {
  angle = std::fmod(angle, kFullTurn);
  if (angle < 0) angle += kFullTurn;
  const double w = kFullTurn / 12.0;
  const int s = static_cast<int>(angle / w);
  return Between(s, (angle - s * w) / w);
}

// Eight steps make one sector: step 12 lies halfway between base colours 1 and 2, so green is 63 +
// 0.5 * 64 = 95.
COLORREF CColorWheel::WheelColorAtStep(int step) const {
  step = std::clamp(step, 0, 95);
  return Between(step / 8, (step % 8) * 0.125);
}

// Counterclockwise from 350 to 10 degrees gives 20, clockwise from 10 to 350 gives -20, both in
// radians.
double WheelSpan(double s, double e, bool clockwise) {
  if (e == s) return 0.0;
  if (!clockwise) return e > s ? e - s : e - s + kFullTurn;
  return e < s ? e - s : -(kFullTurn - (e - s));
}

void SpreadWheelColors(COverlaySetup& setup, int row, int column, double start, double end, int brightness,
                       bool clockwise) {
  const bool columnMode = row < 0;
  if (columnMode && (column < 0 || column >= COverlaySetup::kColumns)) return;
  if (!columnMode && row >= COverlaySetup::kRows) return;
  const CColorWheel wheel(brightness);
  const int count = columnMode ? COverlaySetup::kRows : 4;
  // There is one step fewer than entries, so the last entry lands on the end angle: 0 to 180
  // degrees over a column's 10 rows moves by 20.
  const double step = WheelSpan(start, end, clockwise) / (count - 1);
  double angle = start;
  for (int j = 0; j < count; ++j) {
    const int entry = columnMode ? COverlaySetup::Entry(j, column) : COverlaySetup::Entry(row, j);
    setup.m_ColorArray[entry] = static_cast<int>(wheel.WheelColorAtAngle(angle));
    angle += step;
    if (step >= 0 && angle > kFullTurn) angle -= kFullTurn;
    if (step < 0 && angle < 0) angle += kFullTurn;
  }
  // The colour wheel dialog starts from this record the next time it opens.
  CColorWheelSetup& record = columnMode ? setup.m_ColorWheelSetupColumnArray[column] : setup.m_ColorWheelSetupRowArray[row];
  record.m_StartRadian = start;
  record.m_EndRadian = end;
  record.m_Brightness = std::clamp(brightness, 0, 14);
  record.m_Clockwise = clockwise ? 1 : 0;
}
