#pragma once
// How many processes run a program, across every process of this system
// that we may look at.
#include <string>

namespace tw::os {

// The processes (this one included) whose program file is named
// `programFileName` ("Castview", no folder), compared without regard to case.
// A process whose program file cannot be read (another user's) is judged by
// its command name, which the system cuts to 15 characters.
int CountRunningInstances(const std::string& programFileName);

}  // namespace tw::os
