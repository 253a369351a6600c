#pragma once
// The terminal program PortalkUSB starts for one device (Terminal button):
// PortalkUSB_Terminal from the program's folder with the device's symbolic
// link and, when its state is known, its type, serial number and firmware.
// A watch thread looks at it every 500 ms; while it runs the main window's
// commands are disabled (the terminal has the device to itself). Cancel asks
// it to stop (it lets the device go and ends), and it is killed when it has
// not ended in time; either way its exit code is 1, and it is reaped.
#include <atomic>
#include <string>
#include <vector>

#include "platform/os/Messages.h"
#include "platform/os/Process.h"
#include "platform/utility/ThreadBase.h"

namespace usbDevices {

class CDeviceListEntry;

inline constexpr DWORD kTerminalWatchMs = 500;
// How long the terminal is given to let go of its device before it is killed.
inline constexpr DWORD kTerminalStopGraceMs = 3000;
inline constexpr WPARAM kTerminalTaskSender = 104;
inline constexpr char kTerminalProgram[] = "PortalkUSB_Terminal";

class CMonitorTerminal : public TWUtility::CThreadBase {
 public:
  explicit CMonitorTerminal(HWND mainWindow);
  ~CMonitorTerminal() override;

  // TRUE when the program and the watch thread both run.
  BOOL StartTerminal(CDeviceListEntry* entry);
  // TRUE while the program runs and no stop was asked for.
  BOOL CheckStatus();
  // Cancel: the watch ends the program at its next look.
  void RequestStop() { m_nStopRequest = -1; }

  // The arguments the program gets for the entry (after the program itself).
  static std::vector<std::string> ArgumentsFor(const CDeviceListEntry& entry);
  DWORD GetProcessId() const { return m_dwProcessId; }
  // The exit code of the last program run (STILL_ACTIVE while it runs).
  DWORD GetLastExitCode() const { return m_dwLastExitCode; }

 protected:
  DWORD ThreadFunction() override;

 private:
  void EnableMainWindow(LPARAM enable);
  void ForgetProcess();

  CDeviceListEntry* m_pEntry = nullptr;
  std::atomic<int> m_nStopRequest{0};
  const HWND m_hWndMain;
  HANDLE m_hProcess = nullptr;
  DWORD m_dwProcessId = 0;
  std::atomic<DWORD> m_dwLastExitCode{0};
  HANDLE m_hEventWake;
};

}  // namespace usbDevices
