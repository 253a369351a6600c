#pragma once
// What the real-time partition needs of the program around it: its windows,
// its command line and settings, and the cast's companions (the mark and
// navigation dialogs, the timeout dialog, the header form) that live beside
// the link. The program gives one host to the partition; every call has a
// harmless answer for a companion that is not there.
#include <ctime>
#include <string>

#include "platform/mfc/Afx.h"

namespace CV2004 {

// What the acquisition program's command line says besides its name.
struct SAcqLaunchOptions {
  int m_bLogEnabled = 0;
  std::string m_strLogPath;
  int m_nLogLevel = 0;
  int m_bShowAlarms = 0;
  int m_bNoDeckUnit = 0;
  int m_bIgnoreNMEAChecksum = 0;
};

class CRealTimeHost {
 public:
  virtual ~CRealTimeHost() = default;

  // Windows the link posts to: the data provider (1350, 1351, Stop), the
  // main frame (1343, 1361, 1373, WM_CLOSE) and the status window (1358, 1367).
  virtual HWND GetDataProviderWindow() = 0;
  virtual HWND GetMainFrameWindow() = 0;
  virtual HWND GetStatusWindow() = 0;
  // The status window's message line and its not-archiving mark; called on
  // the user-interface thread or the monitor's.
  virtual void ShowStatusText(const std::string& text) = 0;
  virtual void SetNotArchiving(bool notArchiving) = 0;

  // Castview's own folder (CastviewAcq is taken from there) and its
  // temporary folder.
  virtual std::string GetProgramFolder() = 0;
  virtual std::string GetTempFolder() = 0;
  virtual SAcqLaunchOptions GetLaunchOptions() = 0;
  // The command line's auto-stop time in minutes (0: none) and the data
  // file it named (empty: none); the application's auto-stopped flag.
  virtual int GetAutoStopMinutes() = 0;
  virtual std::string GetCommandLineDataFilePath() = 0;
  virtual void SetAutoStopped() = 0;
  virtual bool IsAutoStopped() = 0;
  // The local menu greys Configure Inputs and Outputs while the monitor
  // dialog shows.
  virtual void SetConfigureCommandsEnabled(bool /*enabled*/) {}
  virtual void OpenHelpTopic(DWORD /*topic*/) {}

  // The header form: 1 with a header text, 2 when no header is wanted, any
  // other answer when the user cancelled.
  virtual int GetHeaderInformation(std::string& /*text*/) { return 2; }

  // The navigation manager: the NMEA time base (status 24) and the scan
  // count at which archiving began (status 26).
  virtual void SetNmeaTimeBase(const struct tm& /*time*/) {}
  virtual void SetNmeaArchiveOffset(unsigned long /*scanCount*/) {}
  // The mark dialog, when one is open (messages 1345 and 1340); made
  // modeless and shown (true when it was).
  virtual HWND GetMarkDialog() { return nullptr; }
  virtual bool OpenMarkDialog() { return false; }
  // The navigation manager's dialog made anew after Configure Inputs.
  virtual void RebuildNmeaDialog() {}
  // The timeout dialog of status 25: shown with the code (true when it
  // shows), and pressed Retry when open.
  virtual bool ShowTimeoutDialog(unsigned long /*code*/) { return false; }
  virtual void RetryTimeoutDialog() {}
};

}  // namespace CV2004
