#pragma once
// Removal of the NUL bytes of a file: in place, through a temporary file, or
// into a second file, leaving the first unchanged.
#include <iosfwd>
#include <string>
#include <vector>

namespace tw::zeropurge {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;

// The whole program: `args` are its command-line arguments after its name.
// Every message goes to `out`.
// The usage the program prints.
const char* Usage();

int Run(const std::vector<std::string>& args, std::ostream& out);

}  // namespace tw::zeropurge
