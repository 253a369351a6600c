#pragma once
// The status text at the end of a connect on a line of addressed
// instruments: which ID the program now talks to, the one thing the frame's
// caption (port and rate) does not say.
#include <string>

#include "platform/os/NumberFormat.h"

namespace PT485 {

inline std::string ConnectedToIdText(int id) { return tw::os::CrtFormat("Connected - ID %02d", id); }

}  // namespace PT485
