#pragma once
// A look at one instrument configuration file: it is loaded with the
// configuration library and shown, and each step that fails is told on the
// error output and, when a log is kept, in the diagnostics log.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class CConfigCTD;

namespace tw::configpeek {

inline constexpr int kExitShown = 0;
inline constexpr int kExitFailed = 1;

// Level of the log when none, or a negative one, is given.
inline constexpr int kDefaultLogLevel = 2;

// Shows the configuration the holder has loaded: non-zero when it was shown.
// It may throw.
using Display = std::function<int(CConfigCTD& holder)>;

// The display of this system: the configuration's report in a message box
// whose caption is the instrument's name.
int ShowConfiguration(CConfigCTD& holder);

// The whole program: `args` are its command-line arguments after its name.
// Messages go to `err`.
// The usage the program prints.
const char* Usage();

int Run(const std::vector<std::string>& args, std::ostream& err,
        const Display& display = ShowConfiguration);

}  // namespace tw::configpeek
