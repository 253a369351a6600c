#pragma once
// PortalkUSB, the USB device manager: a dialog-based program. Start-up reads
// the command line and the settings, opens the diagnostics log and runs the
// main window modally; when it closes, the capture is ended and the
// program's temporary files are deleted, and the program ends.
#include <string>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/Afx.h"
#include "terminals/usbdevices/CommandLineInfoUSB.h"

namespace usbDevices {

inline constexpr char kProgramName[] = "PortalkUSB";
inline constexpr char kProgramVersion[] = "2.3.0";
inline constexpr int kProgramYear = 2013;
inline constexpr unsigned kApplicationRow = 9;

// The program's settings files in the terminals' settings folder.
struct SProgramPaths {
  std::string settingsFolder;  // with a trailing separator
  std::string mostRecentUploads;
  std::string plotSettings;
  std::string exportSettings;
};
// Those of the running program (set at start-up).
const SProgramPaths& GetProgramPaths();

class CUsbDevicesApp : public CWinApp {
 public:
  CUsbDevicesApp();
  BOOL InitInstance() override;
  void WinHelp(DWORD_PTR data, UINT command) override;

  // The steps of InitInstance: start-up (command line, settings, log,
  // paths), the main window run modally, and the end.
  BOOL StartUp();
  void RunMainWindow();
  void ShutDown();

  CCommandLineInfoUSB m_cmdInfo;
  TWBuildDlg::SDiagnosticsDlgParamaters m_diagnostics;
  SProgramPaths m_paths;
};

CUsbDevicesApp* GetUsbDevicesApp();

// The diagnostics settings of the program's section, as start-up reads them.
TWBuildDlg::SDiagnosticsDlgParamaters ReadDiagnosticsSettings();
// The log opened (or not) as the settings say.
void StartDiagnosticsLog(const TWBuildDlg::SDiagnosticsDlgParamaters& settings);

}  // namespace usbDevices
