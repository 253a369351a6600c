#pragma once
// The checks of the water sampler's firing tables, shared by the Water
// Sampler tab, its two table dialogs and the start dialog. Each tells the
// first problem in a message box owned by `parent` and returns 0; 1 when
// the table may be used.
#include "castview/outputs/WaterSamplerData.h"

class CWnd;

namespace CV2004 {

// The first `count` positions each lie in 1 to `largest` and occur once.
// CastviewRem's dialog gives its boxes its own caption.
int ValidateTableDrivenPositions(CWnd* parent, int count, const int* positions, int largest,
                                 const char* caption = nullptr);
// The auto-fire table against its limit for the cast direction; with
// `checkPositions` its bottle numbers as the positions above. A warning the
// user answers with OK accepts the table.
int ValidateAutoFireData(CWnd* parent, int checkPositions, int count, const SAutoFireData& data, int largest);

// The check before a real-time start: the table of the stored firing mode,
// when the instrument fires bottles and a sampler is set up (remote firing
// uses neither table).
int ValidateWaterSamplerForStart(CWnd* parent, const SWaterSamplerData& sampler, int instrumentType);

}  // namespace CV2004
