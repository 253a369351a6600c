#pragma once
// What makes a simulated TWL 81 moored recorder its own: the sensors its
// device type names (a pressure sensor on the "P" models, a frequency oxygen
// sensor on the "IDO" ones, an optical one on the "ODO" ones) and the
// configuration and calibration replies of its uploads, which name the
// instrument's variant and its coefficients as the recorder's firmware does.
#include <string>

#include "platform/config/CTD.h"

namespace tw::instruments {

// Sets the pressure and oxygen sensors of a TWL 81 configuration for a
// device type. The TWL 83plus temperature recorder is simulated on the same
// configuration: its thermistor and, on the "TWL83plus" (not the inductive
// "TWL83plusIM"), its strain-gauge pressure sensor.
void ConfigureTwl81ForDevice(CCTD& configuration, const std::string& deviceType);
bool IsTwl83(const std::string& deviceType);

// The bodies of the GetCD and GetCC replies; `attributes` are the replies'
// DeviceType and SerialNumber attributes.
std::string Twl81ConfigurationData(const CCTD& configuration, const std::string& attributes, bool echo,
                                   bool executedTag);
// `conductivity` false leaves out the conductivity cell (a TWL 83plus has none).
std::string Twl81CalibrationCoefficients(const CCTD& configuration, const std::string& attributes,
                                         bool conductivity = true);

}  // namespace tw::instruments
