/*
 * Turns a menu command into what is needed to start a terminal. A command number gives an index
 * into kInstrumentRows, the row's application number gives a program file, and TerminalArguments
 * joins path and switches into the argument list. The functions keep no state of their own between
 * calls.
 */
#include "terminals/portalkv2/portalklaunch/InstrumentTable.h"

#include <cstring>

#include "terminal/link/Application.h"

namespace portalkLaunch {

// Position is the key: moving a row changes its command number too.
const SInstrumentRow kInstrumentRows[kInstrumentRowCount] = {
    {"&A. TWL 66plus V2 RS232", "", 1, false},
    {"&B. TWL 66plus V2 IM", "", 3, true},
    {"&C. TWL 69plus V2", "", 1, true},
    {"&D. TWL 72plus", "TWL72plus", 1, true},
    {"&E. TWL 77 interface", "", 6, false},
    {"&F. TWL 79 interface", "", 6, true},
    {"&G. TWL 81 RS232", "", 1, false},
    {"&H. TWL 81 IM", "", 3, false},
    {"&I. TWL 81 RS485", "", 2, false},
    {"&J. TWL 81 SDI-12", "", 1, true},
    {"&K. TWL 83plus RS232", "", 1, false},
    {"&L. TWL 83plus USB", "TWL83plus", kApplicationPortalkUSB, true},
    {"&M. TWL 95 Tsunameter", "TWL95", 1, true},
    {"&N. TWL 97 Temperature Logger", "", kApplicationTWL97, true},
    {"&L. TWL 98 Dissolved Oxygen Sensor", "", 1, true},
    {"&O. TWL Glider Payload CTD", "", 1, false},
};

int InstrumentRowOfCommand(UINT command) {
  // Tested before the subtraction, which is unsigned: 32779 gives row 0, 32794 gives row 15, 32795
  // gives -1.
  if (command < ID_FIRST_INSTRUMENT || command >= ID_FIRST_INSTRUMENT + kInstrumentRowCount) return -1;
  return static_cast<int>(command - ID_FIRST_INSTRUMENT);
}

std::string ProgramFileOfApplication(unsigned application) {
  const TWTerminal::SApplicationData* row = TWTerminal::GetApplicationData(application);
  if (row == nullptr) return {};
  std::string file = row->m_szExeName;
  for (char& c : file)
    if (c == '\\') c = '/';
  constexpr const char* kWindowsProgram = ".exe";
  // The length test leaves a bare ".exe" as it is; "a\b.exe" becomes "a/b".
  if (file.size() > std::strlen(kWindowsProgram) && file.ends_with(kWindowsProgram))
    file.resize(file.size() - std::strlen(kWindowsProgram));
  return file;
}

std::vector<std::string> TerminalArguments(const std::string& programPath, const char* deviceType,
                                           const std::string& iniTitle, bool connectAtStartup) {
  std::vector<std::string> arguments = {programPath};
  // The TWL 72plus row with title "PortalkV2" and connect on gives the path, /DeviceType=TWL72plus
  // and /ConnectAtStartup=1.
  if (deviceType != nullptr && *deviceType != '\0') arguments.push_back(std::string("/DeviceType=") + deviceType);
  if (iniTitle != "PortalkV2") arguments.push_back("/inifile=" + iniTitle);
  arguments.push_back(connectAtStartup ? "/ConnectAtStartup=1" : "/ConnectAtStartup=0");
  return arguments;
}

}  // namespace portalkLaunch
