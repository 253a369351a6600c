/*
 * Supplies the start-up steps and shared data of a terminal program: settings file, program
 * folder, splash values, diagnostics log and main frame. The settings file has to be chosen before
 * the diagnostics settings are read, and these before the log is started, since each step uses
 * what the one before left behind. The log settings stay in m_diagnostics, which the dialog later
 * edits, applies and writes back. The free functions at the end let the frames find the
 * application and its main window.
 */
#include "terminals/portalkv2/shell/ShellApp.h"

#include <cstdio>
#include <cstdlib>

#include "castview/hub/splash/CastviewSplashScreen.h"
#include "platform/mfc/Renderer.h"
#include "platform/mfc/Resources.h"
#include "processing/launchers/folders/Folders.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

CPortalkShellApp::CPortalkShellApp(const char* programName) : CWinApp(programName) {}

CPortalkShellApp::~CPortalkShellApp() = default;

// Null before CreateMainFrame() has stored the frame, and also when the main window is of another
// type.
CPortalk95MainFrm* CPortalkShellApp::GetMainFrame() const { return dynamic_cast<CPortalk95MainFrm*>(m_pMainWnd); }

void CPortalkShellApp::SetProgramFolder(const std::string& folder) {
  m_strProgramFolder = folder;
  // The folder ends in a separator so that file names can be appended directly; an empty one stays
  // empty and does not become the root.
  if (!m_strProgramFolder.empty() && m_strProgramFolder.back() != '/' && m_strProgramFolder.back() != '\\')
    m_strProgramFolder += '/';
}

bool CPortalkShellApp::CheckSomebodyAtTheScreen() {
  if (tw::mfc::CurrentRenderer().HasUser()) return true;
  std::fprintf(stderr, "%s: there is nobody at the screen to work the terminal; it needs a screen.\n",
               GetProgramName());
  // A non-zero exit code tells the calling process that the terminal did not run; the caller of
  // this function has to stop on false.
  m_nExitCode = 1;
  return false;
}

void CPortalkShellApp::UseSettingsFile(const TWTerminal::CTerminalCommandLineInfo& commandLine) {
  if (commandLine.m_bIniFileTitleValid) {
    // The command line gives the title without its extension: "Lab" selects "Lab.ini".
    const std::string name = commandLine.m_strIniFileTitle.str() + ".ini";
    TWUtility::CheckOldIniPath(name.c_str());
    TWTerminal::SetIniFileName(name.c_str());
  } else {
    TWTerminal::SetIniFileName("PortalkV2.ini");
    TWUtility::CheckOldIniPath("PortalkV2.ini");
  }
}

void CPortalkShellApp::RegisterSplashScreen() const {
  constexpr UINT kSplashTemplate = 152;
  constexpr UINT kSplashBitmap = 153;
  const std::string name = GetProgramName();
  // A bitmap already registered under this number is kept; otherwise one of 606 by 362 is
  // registered under the program's name.
  if (!tw::mfc::FindBitmapResource(kSplashBitmap)) tw::mfc::AddBitmapResource(kSplashBitmap, name, 606, 362);
  CV2004::SplashScreenValues splash;
  splash.programName = name;
  splash.version = GetVersionText();
  splash.year = GetAboutYear();
  splash.dialogTemplate = kSplashTemplate;
  splash.bitmap = kSplashBitmap;
  splash.icon = IDR_MAINFRAME;
  splash.text = name + " version " + GetVersionText() + " - Copyright (c) " + std::to_string(GetAboutYear()) +
                " Tarnwell";
  CV2004::CCastviewSplashScreen::SetProgramValues(splash);
}

void CPortalkShellApp::FindProgramFolder() {
  const std::string module = tw::os::ModuleFileName();
  const std::size_t separator = tw::os::LastPathSeparator(module);
  // The separator is included in the cut: "/opt/tw/term" gives "/opt/tw/". A module name without
  // any separator gives an empty folder.
  SetProgramFolder(separator == std::string::npos ? std::string() : module.substr(0, separator + 1));
}

void CPortalkShellApp::ReadDiagnosticsSettings() {
  constexpr const char* kNoPath = "<path not found>";
  char text[MAX_PATH] = {};
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, kNoPath, text, sizeof text);
  m_diagnostics.programName = GetProgramName();
  // The marker cannot be mistaken for a real path, so finding it means that the key is missing and
  // the default log path applies.
  m_diagnostics.logPath = std::string(text) != kNoPath ? CString(text) : TWTerminal::GetDefaultErrorLogPath();
  m_diagnostics.helpTopic = static_cast<int>(kHelpTopicDiagnostics);
  m_diagnostics.showHelp = 1;
  char keep[16] = {};
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, "1", keep, sizeof keep);
  // Any non-zero number keeps a log. A text that is not a number reads as 0 and turns the log off.
  m_diagnostics.keepLog = std::atoi(keep) != 0 ? 1 : 0;
  char level[16] = {};
  // Level 2 is used both when the key is missing and when the read returns nothing; a text that is
  // not a number gives 0.
  m_diagnostics.level = TWTerminal::GetStringFromIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, "2", level, sizeof level)
                            ? std::atoi(level)
                            : 2;
}

void CPortalkShellApp::StartDiagnosticsLog() {
  if (!m_diagnostics.keepLog) return;
  // The log is opened before its first line is written. With the log switched off the function has
  // already returned, so no file is opened here.
  CDiagnostics::Initialize(m_diagnostics.logPath, m_diagnostics.level, 0);
  char line[128];
  std::snprintf(line, sizeof line, "%s is starting up.", GetProgramName());
  CDiagnostics::Log(line, CDiagnostics::LOG_ERRORS);
}

void CPortalkShellApp::RunDiagnosticsDialog(CWnd* owner) {
  m_diagnostics.showHelp = 1;
  if (TWBuildDlg::CDiagnosticsDlg::DisplayDialog(m_diagnostics, owner) != IDOK) return;
  // The running log is closed first, so that a new path or level takes effect, and it stays closed
  // when the user switched logging off. The settings are written in either case, and after a
  // cancelled dialog none of this happens.
  CDiagnostics::Cleanup();
  if (m_diagnostics.keepLog) CDiagnostics::Initialize(m_diagnostics.logPath, m_diagnostics.level, 0);
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_PATH, m_diagnostics.logPath);
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_KEEP_A_LOG, m_diagnostics.keepLog ? "1" : "0");
  // The level as it is, 0 to 3: a level set for developer debugging is kept.
  char level[16];
  std::snprintf(level, sizeof level, "%d", m_diagnostics.level);
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_DIAGNOSTICS_LOG_LEVEL, level);
}

bool CPortalkShellApp::CreateMainFrame() {
  auto* frame = new CPortalk95MainFrm;
  // Without the frame's add-to-title style: the program keeps its title as it sets it.
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
    if (!frame->m_hWnd) delete frame;
    return false;
  }
  // From here on GetMainFrame() finds the frame; while LoadFrame was running it could not.
  m_pMainWnd = frame;
  m_hSmallIcon = LoadIcon(IDR_MAINFRAME);
  frame->SetIcon(m_hSmallIcon, FALSE);
  // Taken from the loaded frame and kept for the child frames, which fetch it when the main frame
  // builds them later.
  m_hAccelerators = frame->m_hAccelTable;
  // The window stays hidden during start-up; the serial-port frame shows it at the end of its own
  // setup.
  frame->ShowWindow(SW_HIDE);
  frame->UpdateWindow();
  return true;
}

// Null when there is no application object or it is of another class, which is why callers test
// the result.
CPortalkShellApp* GetShellApp() { return dynamic_cast<CPortalkShellApp*>(AfxGetApp()); }

CPortalk95MainFrm* GetMainFrame() {
  CPortalkShellApp* app = GetShellApp();
  return app ? app->GetMainFrame() : nullptr;
}

}  // namespace PT95
