#pragma once
// The hue wheel of the overlay colours: 12 base colours a twelfth of a turn
// apart at one of 15 brightness levels, the colour at any angle, and the
// colours spread evenly from a start to an end angle into one column or one
// row of the overlay colour table.
#include <array>

#include "platform/mfc/WinDef.h"
#include "processing/chartix/OverlaySetup.h"

inline constexpr double kFullTurn = 6.283185307;
inline double DegreesToRadians(double degrees) { return degrees * 3.1415926535 / 180.0; }
inline double RadiansToDegrees(double radians) { return radians * 180.0 / 3.1415926535; }

class CColorWheel {
 public:
  // brightness: the index 0 to 14 of the choices 1 to 15.
  explicit CColorWheel(int brightness = 14) { SetBrightness(brightness); }
  void SetBrightness(int brightness);
  COLORREF BaseColor(int index) const { return m_Base[static_cast<std::size_t>(index)]; }
  COLORREF WheelColorAtAngle(double angle) const;
  // Step 0 to 95 of the 96 slices of the drawn wheel.
  COLORREF WheelColorAtStep(int step) const;

 private:
  COLORREF Between(int sector, double fraction) const;
  std::array<COLORREF, 12> m_Base{};
};

// The span from start to end: counterclockwise positive, clockwise negative,
// 0 when they are equal.
double WheelSpan(double start, double end, bool clockwise);

// Fills the overlay colours of one axis column (its 10 rows; column 4 is the
// TS plot's) when row is -1, else of one row (columns 0 to 3), and keeps the
// wheel's settings in that column's or row's record.
void SpreadWheelColors(COverlaySetup& setup, int row, int column, double start, double end, int brightness,
                       bool clockwise);
