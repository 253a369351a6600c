#pragma once
// The classic forms measure positions and sizes in twips (1440 to the inch);
// the window layer measures pixels of a 96-dot screen, 15 twips each. Every
// conversion between the two goes through here.
#include "platform/mfc/Afx.h"

namespace classic {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(long twips) {
  return static_cast<int>(twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                                     : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel));
}
inline long PixelsToTwips(int pixels) { return static_cast<long>(pixels) * kTwipsPerPixel; }

// The screen's size in twips.
inline long ScreenWidthTwips() { return PixelsToTwips(GetSystemMetrics(SM_CXSCREEN)); }
inline long ScreenHeightTwips() { return PixelsToTwips(GetSystemMetrics(SM_CYSCREEN)); }

}  // namespace classic
