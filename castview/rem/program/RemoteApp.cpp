/*
 * Starts and ends the program in two stages. InitInstance sets up the ini path, log, sockets,
 * temporary folder and a hidden main window, then posts a message to its own thread. When the
 * message loop delivers it, MoreInitialization reads the program setup and shows the window. A
 * failure in the first stage goes through FailStartup, whose mark keeps ExitInstance from cleaning
 * up again and makes the exit code 1.
 */
#include "castview/rem/program/RemoteApp.h"

#include <cstdio>

#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/CastviewResources.h"
#include "castview/rem/program/RemoteDiagnostics.h"
#include "castview/rem/program/RemoteMainFrame.h"
#include "castview/rem/program/RemoteShellCommands.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "platform/utility/Help.h"
#include "platform/winsock/Winsock2.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {
namespace {

using TWUtility::CDiagnostics;

// Not owned: the constructor sets it and the destructor clears it, so GetRemoteApp gives null
// outside the object's lifetime.
CRemoteApp* g_app = nullptr;

bool NobodyAtTheScreen() { return !tw::mfc::CurrentRenderer().HasUser(); }

int ReadIniInt(const std::string& ini, const char* section, const char* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, ini.c_str()));
}

}  // namespace

CRemoteApp* GetRemoteApp() { return g_app; }

CRemoteApp::CRemoteApp() : CWinApp(kRemoteDisplayName) { g_app = this; }

CRemoteApp::~CRemoteApp() {
  if (g_app == this) g_app = nullptr;
}

// Null while there is no main window, or when it is of another class; callers have to check.
CRemoteMainFrame* CRemoteApp::GetMainFrame() { return dynamic_cast<CRemoteMainFrame*>(m_pMainWnd); }

void CRemoteApp::BuildIniFilePath() {
  TWUtility::CheckOldIniPath("CastviewRem.ini");
  TWUtility::CheckOldIniPath("TW_ConfigCTD.ini");
  std::string folder;
  m_strIniFilePath = TWUtility::GetIniFilesFolder(folder) ? folder + "CastviewRem.ini" : "CastviewRem.ini";
  // A path of more than 519 characters is replaced by the bare name and not cut, since a cut path
  // would name some other file.
  if (m_strIniFilePath.size() > 519) m_strIniFilePath = "CastviewRem.ini";
}

void CRemoteApp::InitializeDiagnostics() {
  const SRemoteLogSettings settings = ReadRemoteLogSettings(m_strIniFilePath);
  if (StartRemoteLog(settings, kRemoteDisplayName)) {
    char text[300];
    std::snprintf(text, sizeof text, "%s is starting up - version %s.", kRemoteDisplayName, CV2004::kCastviewVersion);
    CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
  }
  // Written back whether or not the log was started, so the ini file shows the path in use.
  WritePrivateProfileString(kRemoteDiagnosticsSection, "Path", settings.path.c_str(), m_strIniFilePath.c_str());
}

// A null text shows no box. The log is closed here, after the last message, and ExitInstance then
// skips its own clean-up. A caller that has already started the sockets must therefore call
// WSACleanup itself before coming here.
BOOL CRemoteApp::FailStartup(const char* text) {
  if (text) ::MessageBox(nullptr, text, kRemoteDisplayName, MB_ICONERROR);
  CDiagnostics::Cleanup();
  m_bStartupFailed = 1;
  return FALSE;
}

BOOL CRemoteApp::InitInstance() {
  m_nOSMajorVersion = CV2004::WriteOSVersionToDebugger();
  char text[512];
  BuildIniFilePath();
  // Needs the ini path, so it comes after BuildIniFilePath.
  TWUtility::CFileDialogVistaOptional::SetVistaStyle(ReadIniInt(m_strIniFilePath, "Options", "VistaStyleFileDialogs", 0));
  // Nobody reads a box on a server: what stopped or was refused goes to
  // standard error as well, from the log's own start on.
  CDiagnostics::EchoErrors(NobodyAtTheScreen() ? 1 : 0);
  InitializeDiagnostics();

  m_strProgramFolder = CV2004::FindProgramFolder();
  if (m_strProgramFolder.empty()) return FailStartup("Castview Remote cannot continue. See error log for details.");
  TWUtility::CHelp::InitializeHtmlHelpPath("Castview_Remote.chm", nullptr);
  SetRegistryKey("Local AppWizard-Generated Applications");
  CGridAssist::StaticInitialize();

  // From here on, every failing step has to call WSACleanup before FailStartup.
  if (!CV2004::StartWindowsSockets(kRemoteDisplayName)) return FailStartup(nullptr);

  if (!m_tempFolder.Prepare()) {
    WSACleanup();
    return FailStartup(
        "Error creating folder for temporary files. Castview Remote cannot continue. See error log for details.");
  }
  m_pInstances = std::make_unique<TWUtility::CCountInstances>("Castview_Remote__459428B6420D4d869088368026012B7D");
  // CleanUp counts the folder's users once more before it deletes anything. In the other branch
  // one earlier copy gives the text "2 instances", as this one is added.
  if (m_pInstances->IsOnlyInstance()) {
    m_tempFolder.CleanUp();
  } else {
    // A second copy is allowed; its files are left to the one that made them.
    std::snprintf(text, sizeof text, "WARNING: There are now %d instances of Castview Remote running.",
                  m_pInstances->GetPreviousInstanceCount() + 1);
    CDiagnostics::Log(text, CDiagnostics::LOG_WARNINGS);
  }

  m_commandLine = ParseRemoteCommandLine(m_arguments);
  // Shared with Castview's start-up; CastviewRem publishes nothing.
  TWSockets::CRemotePublisherEx::InitializeStaticMembers();
  // Must exist before CreateMainFrame, which hands it to the frame by reference; the command line
  // is parsed before that too, for the queue test.
  m_pSetupStore = std::make_unique<CRemoteSetupStore>(m_strIniFilePath, m_strProgramFolder);

  if (!CreateMainFrame()) {
    WSACleanup();
    return FailStartup(nullptr);
  }
  // Posted and not called, so that the rest of the start-up runs from the message loop, after
  // InitInstance has returned.
  PostThreadMessage(GetCurrentThreadId(), CV2004::WM_MORE_INITIALIZATION, 0, 0);
  return TRUE;
}

bool CRemoteApp::CreateMainFrame() {
  CV2004::RegisterCastviewResources();
  auto* frame = new CRemoteMainFrame(*m_pSetupStore);
  // Set before LoadFrame so that GetMainFrame can find the frame while it is being created; taken
  // back when that fails.
  m_pMainWnd = frame;
  if (!frame->LoadFrame(CV2004::IDR_MAINFRAME, 0xCF8000)) {
    m_pMainWnd = nullptr;
    return false;
  }
  if (CRemoteClients* clients = frame->GetClients()) clients->SetQueueTest(m_commandLine.m_bQueueTest != 0);
  auto menu = std::make_unique<CRemoteMenu>(m_strIniFilePath);
  // A menu that cannot be built does not stop the start-up: it is freed and the frame goes without
  // it.
  if (menu->BuildMenu(m_nOSMajorVersion)) frame->SetLocalMenu(std::move(menu));
  // Stays hidden until MoreInitialization has tried to read the setup.
  frame->ShowWindow(SW_HIDE);
  frame->UpdateTitle();
  return true;
}

BOOL CRemoteApp::PreTranslateMessage(MSG* msg) {
  // A message posted to the thread has no window, so it could not be dispatched and must be caught
  // here. The test for a null window also keeps a window's message with the same number from
  // starting this again.
  if (msg->hwnd == nullptr && msg->message == CV2004::WM_MORE_INITIALIZATION) {
    MoreInitialization();
    return TRUE;
  }
  return CWinApp::PreTranslateMessage(msg);
}

void CRemoteApp::MoreInitialization() {
  const bool read = m_pSetupStore->OnStartup(m_commandLine.m_strPsaPath, m_commandLine.m_bInternalTest != 0);
  // Not fatal: the program goes on, but only a file that was read is remembered below.
  if (!read) CDiagnostics::Log("Failed to read settings.", CDiagnostics::LOG_INFORMATION);
  CRemoteMainFrame* frame = GetMainFrame();
  if (!frame) return;
  if (read) RememberSetupFile(*frame, *m_pSetupStore);
  frame->ShowWindow(m_nCmdShow);
  frame->ApplyProgramSetup();
  frame->UpdateWindow();
  if (m_commandLine.m_bInternalTest) {
    // The automatic start makes no connection: connecting is the user's.
    CDiagnostics::Log("Auto-Start Failed.", CDiagnostics::LOG_ERRORS);
    // Makes ExitInstance return 1, so whoever started the test run can see the failure.
    m_bAutoStartFailed = 1;
  }
  frame->UpdateTitle();
  if (NobodyAtTheScreen()) {
    std::fputs(m_bAutoStartFailed ? "Castview Remote: Auto-Start Failed. Closing.\n"
                                  : "Castview Remote: nobody at the screen to connect. Closing.\n",
               stderr);
    // Posted, so this function returns first and the window then closes in the usual way.
    frame->PostMessage(WM_CLOSE, 0, 0);
  }
}

int CRemoteApp::ExitInstance() {
  CWinApp::ExitInstance();
  // After a failed start the log is already closed, and the sockets were either ended or never
  // started.
  if (!m_bStartupFailed) {
    if (WSACleanup() != 0) CDiagnostics::Log("WSACleanup() failed in CMainFrame::Cleanup()", CDiagnostics::LOG_ERRORS);
    CDiagnostics::Log("Castview Remote is shutting down.", CDiagnostics::LOG_ERRORS);
    CDiagnostics::Cleanup();
  }
  // Either failure gives 1, whatever exit code the message loop left.
  return (m_bStartupFailed || m_bAutoStartFailed) ? 1 : m_nExitCode;
}

}  // namespace CVRem
