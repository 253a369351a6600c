/*
 * Starts and ends the USB device manager: InitInstance turns away a session with nobody at the
 * screen, then runs StartUp, RunMainWindow and ShutDown in that order. StartUp comes first because
 * it names the settings file that later reads depend on, opens the log and fills the paths that
 * GetProgramPaths hands out. The main window runs modally inside InitInstance, so once it closes
 * ShutDown follows and the program ends.
 */
#include "terminals/usbdevices/UsbDevicesApp.h"

#include <cstdio>
#include <cstdlib>

#include "platform/mfc/Renderer.h"
#include "platform/utility/Help.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "terminals/usbdevices/Capture.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/TemporaryFiles.h"
#include "terminals/usbdevices/UsbDevicesDlg.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {
SProgramPaths g_paths;
}  // namespace

const SProgramPaths& GetProgramPaths() { return g_paths; }

CUsbDevicesApp* GetUsbDevicesApp() { return dynamic_cast<CUsbDevicesApp*>(AfxGetApp()); }

TWBuildDlg::SDiagnosticsDlgParamaters ReadDiagnosticsSettings() {
  constexpr const char* kNoPath = "<path not found>";
  TWBuildDlg::SDiagnosticsDlgParamaters settings;
  settings.programName = kProgramName;
  char text[MAX_PATH] = {};
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, kNoPath, text, sizeof text);
  // The default doubles as a marker: a missing entry reads back as kNoPath, and that or an empty
  // entry selects the default log path.
  settings.logPath = std::string(text) != kNoPath && text[0] ? CString(text) : TWTerminal::GetDefaultErrorLogPath();
  settings.level = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, 2));
  // A non-zero entry of whatever value is stored as 1, so -3 and 1 give the same setting.
  settings.keepLog = TWTerminal::GetIntFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, 1) != 0 ? 1 : 0;
  settings.helpTopic = 10;
  settings.showHelp = 1;
  return settings;
}

void StartDiagnosticsLog(const TWBuildDlg::SDiagnosticsDlgParamaters& settings) {
  if (!settings.keepLog) return;
  CDiagnostics::Initialize(settings.logPath, settings.level, 0);
  char line[128];
  std::snprintf(line, sizeof line, "%s is starting up, version %s.", kProgramName, kProgramVersion);
  CDiagnostics::Log(line, CDiagnostics::LOG_ERRORS);
}

CUsbDevicesApp::CUsbDevicesApp() : CWinApp(kProgramName) {}

BOOL CUsbDevicesApp::StartUp() {
  SetRegistryKey("Local AppWizard-Generated Applications");
  ParseCommandLine(m_cmdInfo);
  // Only the address is handed over, so ShutDown clears it again while m_cmdInfo still exists.
  TWTerminal::CTerminalCommandLineInfo::SetGlobalInstance(&m_cmdInfo);
  TWTerminal::SetApplication(kApplicationRow);
  TWUtility::CheckOldIniPath("PortalkV2.ini");
  TWTerminal::SetIniFileName("PortalkV2.ini");
  m_diagnostics = ReadDiagnosticsSettings();
  StartDiagnosticsLog(m_diagnostics);
  std::string folder = TWTerminal::GetIniFullPath();
  const std::size_t slash = folder.find_last_of("/\\");
  if (slash == std::string::npos) {
    CDiagnostics::Log("Failed to find the folder of the settings file.", CDiagnostics::LOG_ERRORS);
    folder.clear();
  } else {
    // The separator is kept so that file names can be appended directly: "C:\Set\PortalkV2.ini"
    // has its last one at index 6 and is cut to 7 characters, "C:\Set\".
    folder.resize(slash + 1);
  }
  m_paths.settingsFolder = folder;
  m_paths.mostRecentUploads = folder + "TWL97_MostRecentUploads.xml";
  m_paths.plotSettings = folder + "TWL97_PlotSettings.xml";
  m_paths.exportSettings = folder + "TWL97_ExportSettings.xml";
  // GetProgramPaths returns empty strings until this copy is made; the main window reads it while
  // initializing.
  g_paths = m_paths;
  TWUtility::CHelp::InitializeHtmlHelpPath("PortalkUSB83plus.chm");
  return TRUE;
}

void CUsbDevicesApp::RunMainWindow() {
  CUsbDevicesDlg dialog(m_cmdInfo, GetDeviceIdString(m_cmdInfo.m_strDeviceType.str()));
  m_pMainWnd = &dialog;
  dialog.DoModal();
  // The dialog is local to this method, so the pointer must be cleared before it goes out of
  // scope.
  m_pMainWnd = nullptr;
}

void CUsbDevicesApp::ShutDown() {
  EndCapture();
  DeleteTemporaryFiles();
  char line[128];
  std::snprintf(line, sizeof line, "%s is shutting down.", kProgramName);
  // Has to be logged before Cleanup closes the log.
  CDiagnostics::Log(line, CDiagnostics::LOG_ERRORS);
  CDiagnostics::Cleanup();
  TWTerminal::CTerminalCommandLineInfo::SetGlobalInstance(nullptr);
}

BOOL CUsbDevicesApp::InitInstance() {
  // The device manager is all windows: with nobody at the screen to work it
  // the program says so and ends.
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fprintf(stderr, "%s: there is nobody at the screen to work the device manager; it needs a screen.\n",
                 kProgramName);
    m_nExitCode = 1;
    return FALSE;
  }
  if (!StartUp()) return FALSE;
  RunMainWindow();
  ShutDown();
  // FALSE keeps MFC from entering the application's message loop; the modal dialog has already run
  // its own.
  return FALSE;
}

void CUsbDevicesApp::WinHelp(DWORD_PTR data, UINT command) { TWUtility::CHelp::LaunchHtmlHelp(data, command); }

}  // namespace usbDevices
