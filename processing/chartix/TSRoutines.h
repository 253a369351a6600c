#pragma once
// The TS plot routines, shared with Castview's plots (libs/plotroutines), by
// the names the module's code uses.
#include "libs/plotroutines/TSRoutines.h"

namespace chartix {

using TWPlot::kUnitIpts68C;
using TWPlot::kUnitIpts68F;
using TWPlot::kUnitIts90F;

using TWPlot::ComputeContourEndpoints;
using TWPlot::ComputeContourVariable;
using TWPlot::ComputeSigmaEOS80;
using TWPlot::ComputeSpecificVolumeAnomaly;
using TWPlot::FindSalinityForContour;
using TWPlot::FindTemperatureForContour;
using TWPlot::FromTemperature90;
using TWPlot::ToTemperature90;

}  // namespace chartix
