#pragma once
// Reports of instrument configuration files: for every .con and .xmlcon file
// that matches a path pattern and loads, the configuration library's report
// is written to a text file of the same name.
#include <iosfwd>
#include <string>
#include <vector>

namespace tw::configlister {

// Exit codes. Batch files test them, so they keep their values.
inline constexpr int kExitNoReport = 0;
inline constexpr int kExitFrameworkFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitReportsWritten = 3;

// The whole program: `args` are its command-line arguments after its name.
// Progress goes to `out`, errors to `err`.
// The usage the program prints.
const char* Usage();

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tw::configlister
