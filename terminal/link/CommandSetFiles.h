#pragma once
// Where a connected instrument's command-set file is: in the program folder,
// named by the device type, "_" and the version when there is one, and
// "_CommandSet.XML", every blank made "_", found without regard to case.
// The device type and version come from the instrument: a text that could
// name another folder (a path separator or "..") is refused, so the lookup
// never leaves the program folder.
#include <optional>
#include <string>

namespace TWTerminal {

inline constexpr char kCommandSetSuffix[] = "_CommandSet.XML";
// The set of commands every instrument of a type takes on an addressed line.
inline constexpr char kGlobalCommandSetSuffix[] = "_Global_CommandSet.XML";

// The file name, or nothing when the device type is empty or the device
// type or version is refused.
std::optional<std::string> CommandSetFileName(const std::string& deviceType, const std::string& version,
                                              const char* suffix = kCommandSetSuffix);

// The path in `folder`: the file's own spelling when a file of that name
// exists under any case, else the name as built. Nothing when refused.
std::optional<std::string> CommandSetFilePath(const std::string& folder, const std::string& deviceType,
                                              const std::string& version, const char* suffix = kCommandSetSuffix);

}  // namespace TWTerminal
