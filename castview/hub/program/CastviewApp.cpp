/*
 * Starts and ends the Castview program and gives its other parts their view of the settings file,
 * the folders and the main window. Start-up runs in two stages: InitInstance sets up paths,
 * logging, sockets, the temporary folder, the command line, the setup manager and a hidden frame,
 * then posts a thread message that PreTranslateMessage turns into a call of MoreInitialization,
 * which reads the settings and shows the frame. The global accessors reach the frame and its data
 * provider through one application pointer and give null while a link is absent. The two host
 * classes look these objects up afresh instead of storing them. A failed start sets
 * m_bStartupFailed, which ExitInstance turns into exit code 1.
 */
#include "castview/hub/program/CastviewApp.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ShellHelpers.h"
#include "castview/hub/program/CastviewLocalMenu.h"
#include "castview/hub/program/CastviewResources.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/hub/program/MainFrame.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/splash/CastviewSplashScreen.h"
#include "castview/outputs/OutputHost.h"
#include "castview/outputs/SerialPortSelection.h"
#include "castview/outputs/WaterSamplerData.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/builddlg/StandardDialogs.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "platform/utility/Help.h"
#include "platform/winsock/Winsock2.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

// Set by the application's constructor and cleared by its destructor; the window and provider
// accessors below all start from it.
CCastviewApp* g_app = nullptr;
// Holds a bare file name until BuildIniFilePath has run, so settings must not be read or written
// before that.
std::string g_iniFilePath = "Castview.ini";
DWORD g_osMajorVersion = 0;

// The format must contain exactly one %s and no other conversion, because value is the only
// argument passed. snprintf bounds the result, so a longer text is cut to 1023 characters.
std::string Format1(const char* format, const std::string& value) {
  char text[1024];
  std::snprintf(text, sizeof text, format, value.c_str());
  return text;
}

bool NobodyAtTheScreen() { return !tw::mfc::CurrentRenderer().HasUser(); }

}  // namespace

// Returns string literals, so the caller may keep the pointer and must not free it.
const char* WinsockStartupFailureText(int error) {
  switch (error) {
    case WSAEFAULT: return "The lpWSAData is not a valid pointer.";
    case WSAEINPROGRESS: return "A blocking Windows Sockets 1.1 operation is in progress.";
    case WSAEPROCLIM:
      return "Limit on the number of tasks supported by the Windows Sockets implementation has been reached.";
    case WSASYSNOTREADY: return "The underlying network subsystem is not ready for network communication.";
    case WSAVERNOTSUPPORTED:
      return "The version of Windows Sockets support requested is not provided by this particular Windows Sockets "
             "implementation.";
    default: return "Undocumented error.";
  }
}

DWORD WriteOSVersionToDebugger() {
  OSVERSIONINFO version{};
  // GetVersionEx reads this size to learn which structure it was given, so it has to be set before
  // the call.
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionEx(&version);
  char text[256];
  std::snprintf(text, sizeof text, "OS major version = %d, minor version = %d, build number = %d\n",
                static_cast<int>(version.dwMajorVersion), static_cast<int>(version.dwMinorVersion),
                static_cast<int>(version.dwBuildNumber));
  OutputDebugString(text);
  return version.dwMajorVersion;
}

// The result keeps its trailing separator, so a file name can be appended directly: in
// "C:\Apps\Castview.exe" the last separator is at index 7, and substr(0, 8) gives "C:\Apps\". An
// empty string means failure, and InitInstance stops on it.
std::string FindProgramFolder() {
  const std::string module = tw::os::ModuleFileName();
  const std::size_t separator = tw::os::LastPathSeparator(module);
  if (module.empty() || separator == std::string::npos) {
    CDiagnostics::LogError("GetModuleFileName() failed in CCastviewApp::InitInstance().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return {};
  }
  return module.substr(0, separator + 1);
}

// Logs and shows its own error, so the caller need not put up a second box. WSAStartup hands back
// its error as the return value, not through WSAGetLastError, which is why that value goes
// straight into the text.
bool StartWindowsSockets(const char* caption) {
  WSADATA data{};
  const int error = WSAStartup(MAKEWORD(2, 2), &data);
  if (error == 0) return true;
  char text[512];
  std::snprintf(text, sizeof text, "WSAStartup failed with error %d - quitting!!!\n%s", error,
                WinsockStartupFailureText(error));
  // An error, not a developer's trace: the program cannot run without sockets.
  CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
  ::MessageBox(nullptr, text, caption, MB_ICONERROR);
  return false;
}

namespace {

// The program setup manager's view of the program.
class CCastviewSetupHost : public CProgramSetupHost {
 public:
  // Stores only the reference, so it can be built from inside the application's constructor. The
  // application owns this object and therefore outlives it.
  explicit CCastviewSetupHost(CCastviewApp& app) : m_app(app) {}
  bool HasDataProvider() override { return GetDataProvider() != nullptr; }
  void OnChangeCTD() override {
    if (CDataProvider* provider = GetDataProvider()) provider->OnChangeCTD();
  }
  void OnProgramSetupApplied() override {
    if (CDataProvider* provider = GetDataProvider()) provider->OnProgramSetupApplied();
  }
  void RestoreControlWindowPositions() override {
    CDataProvider* provider = GetDataProvider();
    if (provider && provider->GetRealTimePartition()) provider->GetRealTimePartition()->RestoreControlWindowPositions();
  }
  // The setup passed in is not looked at; the answer comes from the provider's serial port check,
  // where 0 refuses the save. With no provider there is nothing to ask, and the data is accepted.
  bool ValidateSetupData(const CProgramSetupData&) override {
    CDataProvider* provider = GetDataProvider();
    return !provider || provider->CheckSerialPortConflicts(GetMainFrame(), kCheckSaving) != 0;
  }
  bool IsStatusWindowVisible() override {
    CStatusWindow* status = GetStatusWindow();
    return status && status->IsShown();
  }
  void ShowStatusWindow(bool show) override {
    CStatusWindow* status = GetStatusWindow();
    // ToggleVisible only flips the state, so it is called just when the window differs from what
    // is wanted. Asking twice to show it leaves it shown.
    if (status && status->IsShown() != show) status->ToggleVisible();
  }
  void ApplyMainWindowPosition(const RECT& rect) override {
    if (CMainFrame* frame = GetMainFrame()) frame->OnRestoreMainWindowPositionFromSettings(&rect);
  }
  void RefreshTitle() override {
    if (CMainFrame* frame = GetMainFrame()) frame->UpdateTitle();
  }
  void AddToRecentFiles(const std::string& path) override {
    if (CCastviewLocalMenu* menu = GetLocalMenu()) menu->AddRecentFile(path);
  }
  void PostConfigureInputs() override {
    // Posted, not sent: the command is handled from the message loop, after the caller has
    // returned.
    if (CMainFrame* frame = GetMainFrame()) frame->PostMessage(WM_COMMAND, ID_CONFIGURE_INPUTS, 0);
  }
  bool IsAutomaticPlayback() override { return m_app.GetCommandLine().m_bAutomaticPlayback != 0; }
  std::string GetCommandLinePsaPath() override { return m_app.GetCommandLinePsaPath(); }
  std::string GetIniFilePath() override { return CV2004::GetIniFilePath(); }
  std::string GetProgramFolder() override { return m_app.GetProgramFolder(); }

 private:
  CCastviewApp& m_app;
};

// The outputs' view of the program.
class CCastviewOutputHost : public COutputHost {
 public:
  explicit CCastviewOutputHost(CCastviewApp& app) : m_app(app) {}
  bool HasDataProvider() override { return GetDataProvider() != nullptr; }
  // With no provider the outputs count as disabled here, while IsDataProviderStopped below answers
  // true, so both defaults say that nothing is running.
  bool AreOutputsEnabled() override {
    CDataProvider* provider = GetDataProvider();
    return provider && provider->AreOutputsEnabled();
  }
  bool IsDataProviderStopped() override {
    CDataProvider* provider = GetDataProvider();
    return !provider || provider->IsStopped();
  }
  bool IsCalcTest() override { return m_app.GetCommandLine().m_bCalcTest != 0; }
  bool IsAutomaticPlayback() override { return m_app.GetCommandLine().m_bAutomaticPlayback != 0; }
  std::string GetTempFolder() override {
    // The application's folder is empty until CheckTempFolder has succeeded; until then the base
    // class supplies one.
    return m_app.GetTempFolder().empty() ? COutputHost::GetTempFolder() : m_app.GetTempFolder();
  }
  std::string GetVersionText() override { return kCastviewVersion; }
  // The file the data provider named for the plots at the cast's start;
  // before any start the one a start would write.
  std::string GetDataFilePath() override {
    CDataProvider* provider = GetDataProvider();
    if (provider && !provider->GetHexFilePath().empty()) return provider->GetHexFilePath();
    return m_app.GetDataFilePath();
  }
  std::string GetConfigurationSettingsPath() override {
    CDataProvider* provider = GetDataProvider();
    return provider ? provider->GetTempConfigurationFile() : std::string();
  }
  std::string GetIniFilePath() override { return CV2004::GetIniFilePath(); }
  // The deck unit's alarm is told over the acquisition link (commands 29
  // and 30), while a real-time cast acquires.
  void SetDeckUnitAlarm(int state) override {
    CDataProvider* provider = GetDataProvider();
    // The state is reduced to on or off, so 2 has the same effect as 1.
    if (provider && provider->GetRealTimePartition()) provider->GetRealTimePartition()->SetDeckUnitAlarm(state != 0);
  }

 private:
  CCastviewApp& m_app;
};

}  // namespace

CCastviewApp* GetCastviewApp() { return g_app; }
// dynamic_cast gives null both when no main window is set and when it is of another type. The
// accessors below pass that null on, so their callers have to test for it.
CMainFrame* GetMainFrame() { return g_app ? dynamic_cast<CMainFrame*>(g_app->m_pMainWnd) : nullptr; }
CCastviewLocalMenu* GetLocalMenu() {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetLocalMenu() : nullptr;
}
CStatusWindow* GetStatusWindow() {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetStatusWindow() : nullptr;
}
CDataProvider* GetDataProvider() {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetDataProvider() : nullptr;
}
// Refers to the global string itself, so a caller that keeps the reference sees the change when
// BuildIniFilePath assigns a new path.
const std::string& GetIniFilePath() { return g_iniFilePath; }
DWORD GetOSMajorVersion() { return g_osMajorVersion; }

// Both hosts are only made here. CreateProgramSetupManager and CreateMainFrame hand them over
// later as raw pointers, while ownership stays with the application.
CCastviewApp::CCastviewApp() : CWinApp("Castview") {
  g_app = this;
  m_pSetupHost = std::make_unique<CCastviewSetupHost>(*this);
  m_pOutputHost = std::make_unique<CCastviewOutputHost>(*this);
}

CCastviewApp::~CCastviewApp() {
  // Members are destroyed after this body, so the outputs must let go of the host now or they
  // would keep a dangling pointer. The comparison leaves a host that someone else has installed in
  // place.
  if (&GetOutputHost() == m_pOutputHost.get()) SetOutputHost(nullptr);
  if (g_app == this) g_app = nullptr;
}

// ---- settings file and logs

void CCastviewApp::BuildIniFilePath() {
  TWUtility::CheckOldIniPath("Castview.ini");
  TWUtility::CheckOldIniPath("TW_ConfigCTD.ini");
  std::string folder;
  g_iniFilePath = TWUtility::GetIniFilesFolder(folder) ? folder + "Castview.ini" : "Castview.ini";
  // An overlong path is replaced by the bare name, not cut, because a cut path would name a
  // different file.
  if (g_iniFilePath.size() > 519) g_iniFilePath = "Castview.ini";
}

int CCastviewApp::ReadIniInt(const char* section, const char* key, int defaultValue) const {
  return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, g_iniFilePath.c_str()));
}

void CCastviewApp::WriteIniInt(const char* section, const char* key, int value) const {
  // Enough for any 32-bit int: "-2147483648" takes 11 characters and the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileString(section, key, text, g_iniFilePath.c_str());
}

// A path stored in the section wins; otherwise fileName is placed in the program's local data
// folder, or in the current directory if that folder can't be had. An empty result means that
// neither folder was found.
std::string CCastviewApp::LogPath(const char* section, const char* fileName) const {
  char stored[MAX_PATH] = {};
  GetPrivateProfileString(section, "Path", "", stored, sizeof stored, g_iniFilePath.c_str());
  // 259 characters and the terminator fill MAX_PATH, which is 260; the default path below is held
  // to the same length.
  if (stored[0]) return std::string(stored).substr(0, 259);
  std::string folder;
  const char* const names[] = {"LOCALAPPDATA", "Tarnwell", "Castview"};
  if (!TWUtility::GetOrCreateFolder(folder, names, 3)) {
    std::error_code error;
    folder = std::filesystem::current_path(error).string();
    if (error) {
      OutputDebugString("GetCurrentDirectory failed in CCastviewApp::GetAcqLogFilePath() - 1\n");
      return {};
    }
  }
  // Adds a separator only where one is lacking: "C:/Logs" becomes "C:/Logs/CVLog.txt", and a
  // folder that already ends in a separator isn't given a second.
  if (!folder.empty() && !tw::os::IsPathSeparator(folder.back())) folder += '/';
  return (folder + fileName).substr(0, 259);
}

// With no entry in the settings file, logging is on at level 2; the acquisition log further down
// has the same defaults.
int CCastviewApp::GetCastviewLogEnabled() const { return ReadIniInt("Diagnostics for Castview", "Log", 1); }
int CCastviewApp::GetCastviewLogLevel() const { return ReadIniInt("Diagnostics for Castview", "Level", 2); }
std::string CCastviewApp::GetCastviewLogPath() const { return LogPath("Diagnostics for Castview", "CVLog.txt"); }
void CCastviewApp::SetCastviewLogEnabled(int enabled) { WriteIniInt("Diagnostics for Castview", "Log", enabled); }
void CCastviewApp::SetCastviewLogLevel(int level) { WriteIniInt("Diagnostics for Castview", "Level", level); }
void CCastviewApp::SetCastviewLogPath(const std::string& path) {
  WritePrivateProfileString("Diagnostics for Castview", "Path", path.c_str(), g_iniFilePath.c_str());
}
int CCastviewApp::GetCastviewAcqLogEnabled() const { return ReadIniInt("Diagnostics for CastviewAcq", "Log", 1); }
int CCastviewApp::GetCastviewAcqLogLevel() const { return ReadIniInt("Diagnostics for CastviewAcq", "Level", 2); }
std::string CCastviewApp::GetCastviewAcqLogPath() const { return LogPath("Diagnostics for CastviewAcq", "CALog.txt"); }
void CCastviewApp::SetCastviewAcqLogEnabled(int enabled) { WriteIniInt("Diagnostics for CastviewAcq", "Log", enabled); }
void CCastviewApp::SetCastviewAcqLogLevel(int level) { WriteIniInt("Diagnostics for CastviewAcq", "Level", level); }
void CCastviewApp::SetCastviewAcqLogPath(const std::string& path) {
  WritePrivateProfileString("Diagnostics for CastviewAcq", "Path", path.c_str(), g_iniFilePath.c_str());
}

void CCastviewApp::InitializeDiagnostics() {
  const std::string path = GetCastviewLogPath();
  if (GetCastviewLogEnabled()) {
    const int level = GetCastviewLogLevel();
    if (CDiagnostics::Initialize(path.c_str(), level, 0)) {
      char text[600];
      std::snprintf(text, sizeof text, "Diagnostics will be logged for Castview in %s, level = %d\n", path.c_str(),
                    level);
      OutputDebugString(text);
      CDiagnostics::Log(Format1("Castview is starting up - version %s.", kCastviewVersion).c_str(),
                        CDiagnostics::LOG_ERRORS);
    } else {
      OutputDebugString("Failed to initialize log file: C:\\CastviewDiagnosticsLog.txt\n");
    }
  }
  // Written back even when logging is off, so a path that came from the defaults now stands in the
  // settings file and LogPath finds it there next time.
  SetCastviewLogPath(path);
  SetCastviewAcqLogPath(GetCastviewAcqLogPath());
}

// ---- temporary files

int CCastviewApp::CheckTempFolder() {
  // Cleared first and set only once every check has passed, so an early return leaves it empty and
  // no half-checked folder is ever seen.
  m_strTempFolder.clear();
  char buffer[MAX_PATH] = {};
  if (!GetTempPath(sizeof buffer, buffer)) {
    CDiagnostics::LogError("Failed to find the location for temporary files.", GetLastError(), CDiagnostics::LOG_ERRORS);
    AfxMessageBox("GetTempPath() failed.  Please ask your system administrator to configure the TMP environment variable.",
                  MB_ICONERROR);
    return 0;
  }
  // Trailing separators are dropped because the loop below adds its own. The size test keeps a
  // lone "/" from being reduced to an empty string.
  std::string base = buffer;
  while (base.size() > 1 && tw::os::IsPathSeparator(base.back())) base.pop_back();
  if (!TWUtility::IsDirectoryEx(base)) {
    const std::string text = Format1(
        "The folder designated for your temporary files, '%s', does not exist. Please consult your system administrator.",
        base);
    CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
    AfxMessageBox(text.c_str(), MB_ICONERROR);
    return 0;
  }
  std::string folder = base;
  // CreateDirectory makes just the last level of a path, so the folders are made one by one:
  // "C:\Temp" leads to "C:\Temp/Tarnwell", then "C:\Temp/Tarnwell/Castview". Levels that exist are
  // passed over.
  for (const char* name : {"Tarnwell", "Castview"}) {
    folder += "/";
    folder += name;
    if (TWUtility::IsDirectoryEx(folder)) continue;
    if (!CreateDirectory(folder.c_str(), nullptr)) {
      CDiagnostics::LogError(Format1("Failed to create folder '%s' for temporary files..", folder).c_str(),
                             GetLastError(), CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  folder += "/";
  // Keeps at least 13 characters free for a name after the folder. With MAX_PATH at 260, a folder
  // of 246 characters passes (246 + 13 = 259) and one of 247 is refused.
  if (folder.size() + 13 >= MAX_PATH) {
    CDiagnostics::Log(Format1("Path for temp files, '%s', is too long.", folder).c_str(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  m_strTempFolder = folder;
  return 1;
}

// Needs the folder found by CheckTempFolder. Returns 0 without deleting anything while another
// program uses the folder, and 1 once the leftovers have been gone through, even if some could not
// be deleted.
int CCastviewApp::CheckTempFiles() {
  // The programs that share the temporary folder are counted by the locks
  // they hold in it: CastviewRem makes its files with the same prefixes, so
  // while one runs the files may be its live ones.
  m_pTempFolderUsers = std::make_unique<CTempFolderInstances>(m_strTempFolder, "Castview");
  const int otherCastviews = m_pTempFolderUsers->CountOthers("Castview");
  const int castviewRems = m_pTempFolderUsers->CountOthers("CastviewRem");
  if (otherCastviews > 0 || castviewRems > 0) {
    if (otherCastviews > 0) {
      char text[128];
      // CountOthers leaves this instance out, hence the added one: two others are reported as 3
      // instances.
      std::snprintf(text, sizeof text, "WARNING: there are now %d instances of Castview running.", otherCastviews + 1);
      CDiagnostics::Log(text, CDiagnostics::LOG_WARNINGS);
    }
    return 0;
  }
  for (const char* prefix : kTempFilePrefixes) {
    for (const std::string& path : tw::os::FindFilesMatching(m_strTempFolder, std::string(prefix) + "*.tmp")) {
      // A file that can't be deleted is logged and the loop goes on, so one locked file doesn't
      // keep the rest from being removed.
      if (!DeleteFile(path.c_str()))
        CDiagnostics::LogError(Format1("DeleteFile failed for %s.", path).c_str(), GetLastError(),
                               CDiagnostics::LOG_ERRORS);
    }
  }
  return 1;
}

// ---- start-up

int CCastviewApp::ReadCommandLine() {
  ParseCommandLine(m_commandLine);
  if (!m_commandLine.Validate()) return 0;
  // Passed on only when given, so a command line without sensor options doesn't overwrite what
  // CCalc has.
  if (m_commandLine.m_bSensorOptionsGiven) CCalc::SetCommandLineIniOptions(m_commandLine.m_sensorOptions);
  // The water sampler's auto-fire modes fire on the downcast when asked to.
  SetAutoFireOnDowncast(m_commandLine.m_bAutoFireOnDowncast != 0);
  return 1;
}

// Returns FALSE so that InitInstance can return the call itself. A null text skips the box, as
// after a failure that has already shown one. Logging is closed here, so log the cause before
// calling.
BOOL CCastviewApp::FailStartup(const char* text) {
  if (text) AfxMessageBox(text, MB_ICONERROR);
  CDiagnostics::Cleanup();
  m_bStartupFailed = 1;
  return FALSE;
}

bool CCastviewApp::CreateProgramSetupManager() {
  // An existing manager is reused, and only a missing one is created; either way it gets this
  // application's host.
  if (!GetProgramSetupManager() && !CProgramSetupManager::Create()) return false;
  GetProgramSetupManager()->SetHost(m_pSetupHost.get());
  return true;
}

bool CCastviewApp::CreateMainFrame() {
  RegisterCastviewResources();
  // The ports the outputs' and inputs' lists offer: looked for once, as
  // the program starts, not each time a list is filled.
  ProbeSerialPorts();
  // Before the frame: its hub makes the outputs, which ask the program for
  // their folder and switches as they are made.
  SetOutputHost(m_pOutputHost.get());
  auto* frame = new CMainFrame;
  // Set before LoadFrame so that GetMainFrame already finds the frame for code that runs while the
  // window is being created.
  m_pMainWnd = frame;
  if (!frame->LoadFrame(IDR_MAINFRAME, 0xCF8000)) {
    // Without this GetMainFrame would go on handing out a frame whose window was never made.
    m_pMainWnd = nullptr;
    return false;
  }
  auto menu = std::make_unique<CCastviewLocalMenu>();
  // A menu that can't be built is dropped and start-up goes on without it. The OS version must
  // have been read by now, which InitInstance does first.
  if (menu->BuildMenu(g_osMajorVersion)) frame->SetLocalMenu(std::move(menu));
  m_hSmallIcon = LoadIcon(IDR_MAINFRAME);
  frame->SetIcon(m_hSmallIcon, FALSE);
  // Kept hidden until the settings have been read; MoreInitialization shows it with the requested
  // show command.
  frame->ShowWindow(SW_HIDE);
  frame->UpdateTitle();
  return true;
}

BOOL CCastviewApp::InitInstance() {
  g_osMajorVersion = WriteOSVersionToDebugger();
  // Has to precede the ReadIniInt call and InitializeDiagnostics below, which both read the file
  // at this path.
  BuildIniFilePath();
  TWUtility::CFileDialogVistaOptional::SetVistaStyle(ReadIniInt("Options", "VistaStyleFileDialogs", 0));
  InitializeDiagnostics();
  // Nobody reads a box on a server: what stopped or was refused goes to
  // standard error as well.
  CDiagnostics::EchoErrors(NobodyAtTheScreen() ? 1 : 0);

  m_strProgramFolder = FindProgramFolder();
  if (m_strProgramFolder.empty()) return FailStartup("Castview cannot continue. See error log for details.");

  TWUtility::CHelp::InitializeHtmlHelpPath("CastviewV7.chm", nullptr);
  SetRegistryKey("Local AppWizard-Generated Applications");
  CGridAssist::StaticInitialize();

  // The null text avoids a second box, since StartWindowsSockets has already shown the reason.
  if (!StartWindowsSockets("Castview")) return FailStartup(nullptr);
  OutputDebugString("WSAStartup succeeded in CCastviewApp::InitInstance\n");

  if (!CheckTempFolder())
    return FailStartup("Error creating folder for temporary files. Castview cannot continue. See error log for details.");
  // The result is not needed: leftover files, or another running instance, don't stop the start.
  CheckTempFiles();

  if (!ReadCommandLine()) {
    WSACleanup();
    return FailStartup(nullptr);
  }

  OutputDebugString("CCastviewApp::InitInstance initializing the CRemotePublisherEx semaphore\n");
  TWSockets::CRemotePublisherEx::InitializeStaticMembers();

  if (!CreateProgramSetupManager()) {
    ::MessageBox(nullptr, "Initialization of the CProgramSetupManager failed.  Quitting.\n", "Castview", MB_ICONERROR);
    WSACleanup();
    return FailStartup(nullptr);
  }

  CCastviewSplashScreen::DisplaySplashScreen();
  if (!CreateMainFrame()) {
    CCastviewSplashScreen::HideSplashScreen();
    return FailStartup(nullptr);
  }
  // Defers the second stage until InitInstance has returned and the message loop runs. The thread
  // already has its message queue, because windows have been created on it.
  PostThreadMessage(GetCurrentThreadId(), WM_MORE_INITIALIZATION, 0, 0);
  OutputDebugString("CCastviewApp::InitInstance() all done - returning TRUE\n");
  return TRUE;
}

BOOL CCastviewApp::PreTranslateMessage(MSG* msg) {
  // A thread message has no window, so DispatchMessage would deliver it nowhere and it must be
  // caught here. Returning TRUE marks it as handled.
  if (msg->hwnd == nullptr && msg->message == WM_MORE_INITIALIZATION) {
    MoreInitialization();
    return TRUE;
  }
  return CWinApp::PreTranslateMessage(msg);
}

void CCastviewApp::MoreInitialization() {
  OutputDebugString("CCastviewApp::MoreInitialization()\n");
  CProgramSetupManager* manager = GetProgramSetupManager();
  // Only the value 1 counts as settings read; a missing manager or any other result is treated as
  // a failure.
  const bool read = manager && manager->OnStartup() == 1;
  if (!read) CDiagnostics::Log("Failed to read settings.", CDiagnostics::LOG_INFORMATION);
  OutputDebugString("CCastviewApp::MoreInitialization() - settings have been read in.\n");
  CCastviewSplashScreen::HideSplashScreen();
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  // Only an automatic start is given up when the settings can't be read. In an ordinary start the
  // frame is still shown, and the user can go on from there.
  if (!read && (m_commandLine.m_bAutomaticPlayback || m_commandLine.m_bAutomaticAcquisition)) {
    // An automatic start that cannot begin ends the run, and says so.
    if (NobodyAtTheScreen())
      std::fputs("Castview: Failed to read settings. The automatic start is canceled.\n", stderr);
    // Set before the close is posted, so the run ends with exit code 1 and whatever started it can
    // tell that it failed.
    m_bStartupFailed = 1;
    frame->PostMessage(WM_CLOSE, 0, 0);
    return;
  }
  frame->ShowWindow(m_nCmdShow);
  frame->UpdateWindow();
  CDataProvider* provider = frame->GetDataProvider();
  // Posted ahead of WM_DATA_PROVIDER_STARTUP below. Messages posted to one window keep their
  // order, so the provider gets the playback command first.
  if (read && m_commandLine.m_bAutomaticPlayback && provider)
    provider->PostMessage(WM_COMMAND, ID_ARCHIVED_START, 0);
  // Comes after the settings are read, so what start-up itself changed is not left marked as
  // modified; the title is refreshed after that.
  if (manager) manager->ClearModified();
  frame->UpdateTitle();
  if (provider) provider->PostMessage(WM_DATA_PROVIDER_STARTUP, 0, 0);
}

int CCastviewApp::ExitInstance() {
  CWinApp::ExitInstance();
  // A failed start takes precedence over whatever exit code the message loop left.
  return m_bStartupFailed ? 1 : m_nExitCode;
}

// ---- the rest

int CCastviewApp::MakeUniqueDataFileName() {
  // Cleared first, so after a failure GetDataFilePath gives an empty path and not the name of an
  // earlier cast.
  m_strUniqueDataFileName.clear();
  CProgramSetupManager* manager = GetProgramSetupManager();
  if (!manager) return 0;
  // Only the folder of the configured data file is used; its file name is replaced by the time
  // stamp.
  std::string folder = tw::os::FolderOfPath(manager->GetCurrentSetup().m_strDataFilePath);
  while (folder.size() > 1 && tw::os::IsPathSeparator(folder.back())) folder.pop_back();
  // CreateDirectory fails if the parent is missing too, and then the user is asked for a folder;
  // giving none ends with 0. An empty folder skips this step, and the name stays relative.
  if (!folder.empty() && !TWUtility::IsDirectoryEx(folder) && !CreateDirectory(folder.c_str(), nullptr)) {
    if (!BrowseForFolderPath(folder, m_pMainWnd, "Select folder for the data archive")) return 0;
  }
  if (!folder.empty() && !tw::os::IsPathSeparator(folder.back())) folder += '/';
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char name[64];
  // The fields are padded with zeros, so 7:05:02 in the morning ends the name with "_070502.hex"
  // and names sort by time.
  std::snprintf(name, sizeof name, "%04d%02d%02d_%02d%02d%02d.hex", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  const std::string path = folder + name;
  // The stamp and extension take 19 characters, so a folder may have up to 240 (240 + 19 = 259). A
  // file of that name already there, such as one from the same second, makes the call fail; no
  // other name is tried.
  if (path.size() > 15 && path.size() < MAX_PATH && !tw::os::FileExists(path)) {
    m_strUniqueDataFileName = path;
    return 1;
  }
  CDiagnostics::Log("Failed to generate unique file name for .hex file.", CDiagnostics::LOG_ERRORS);
  return 0;
}

std::string CCastviewApp::GetDataFilePath() const {
  // Under this option the path stays empty until MakeUniqueDataFileName has succeeded; the
  // configured path is not used in its place.
  if (m_commandLine.m_bUniqueDataFile) return m_strUniqueDataFileName;
  CProgramSetupManager* manager = GetProgramSetupManager();
  return manager ? manager->GetCurrentSetup().m_strDataFilePath : std::string();
}

void ShowAboutBox(const char* programName, CWnd* parent) {
  // Lives until the function returns and so spans the whole time the dialog is open.
  CHubModalScope modal;
  TWBuildDlg::CAboutDlg::DisplayAboutDialog(IDR_MAINFRAME, programName, kCastviewVersion, 2013, parent);
}

void CCastviewApp::OnAppAbout() { ShowAboutBox("Castview", m_pMainWnd); }

// Sends help requests to the HTML help whose path InitInstance has set, in place of the
// framework's own WinHelp handling.
void CCastviewApp::WinHelp(DWORD_PTR data, UINT command) { TWUtility::CHelp::LaunchHtmlHelp(data, command); }

}  // namespace CV2004
