#pragma once
// The instruments the launcher offers, in menu order: each row's menu text,
// the device type it passes to the terminal (none when empty), the row of
// the terminals' application table whose program serves it, and whether a
// separator follows it in the menu. Row i is menu command 32779 + i.
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

namespace portalkLaunch {

struct SInstrumentRow {
  const char* menuText;
  const char* deviceType;
  unsigned application;
  bool separatorAfter;
};

inline constexpr int kInstrumentRowCount = 16;
inline constexpr UINT ID_FIRST_INSTRUMENT = 32779;
inline constexpr unsigned kApplicationTWL97 = 7;
inline constexpr unsigned kApplicationPortalkUSB = 9;

extern const SInstrumentRow kInstrumentRows[kInstrumentRowCount];

// The row of a menu command; -1 for any other command.
int InstrumentRowOfCommand(UINT command);

// The program file of an application row in the launcher's folder: its file
// name without the ".exe" of the other system, "\" read as "/".
std::string ProgramFileOfApplication(unsigned application);

// The argument vector of a terminal started for a row: the program's path,
// "/DeviceType=" with the row's type when it has one, "/inifile=" with the
// launcher's settings title when that is not "PortalkV2", and
// "/ConnectAtStartup=" with 1 or 0.
std::vector<std::string> TerminalArguments(const std::string& programPath, const char* deviceType,
                                           const std::string& iniTitle, bool connectAtStartup);

}  // namespace portalkLaunch
