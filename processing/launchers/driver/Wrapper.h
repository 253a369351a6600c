#pragma once
// The command-line wrapper of one module kind: its switches, the module run
// once with them.
#include <string>
#include <vector>

namespace Stepdeck {

// Exit codes of the wrappers.
inline constexpr int kWrapperDone = 0;    // the module ran (and finished its files when told to start)
inline constexpr int kWrapperFailed = 1;  // not created, a switch refused, the run did not finish, or
                                          // nobody at the screen for a window without /S

// The program's arguments as one switch text. A word with blanks keeps them
// inside one value: "/I<value>" becomes /I"<value>".
std::string JoinSwitchWords(const std::vector<std::string>& words);

// The usage of the wrapper of `kind`: its command line and its switches.
std::string WrapperUsage(int kind, bool configurationForm);

// Runs the module of `kind` with the switch text; `configurationForm` adds /C.
int RunWrapperProgram(int kind, bool configurationForm, const std::string& text);

}  // namespace Stepdeck
