#pragma once
// Calibration coefficients of the kind a calibration sheet gives, for every
// sensor of a configuration: the simulated instruments and the tests take
// them when no calibrated configuration file is at hand.
#include "platform/config/CTD.h"

namespace tw::instruments {

// Fills every sensor of the configuration with typical coefficients and
// serial numbers ("4711" temperature, "4712" conductivity, then one number
// per further sensor).
void FillTypicalCalibration(CCTD& configuration);

}  // namespace tw::instruments
