#pragma once
#include <string>

namespace TWUtility {

// Creates a new, empty file with a unique name in the system's temporary
// folder and returns its full path; an empty string when none can be made.
std::string TWLGetTempFileName();

}  // namespace TWUtility
