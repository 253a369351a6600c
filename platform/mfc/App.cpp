/*
 * Starts, runs and ends a program around one application object and its worker threads.
 * RunApplication stores the arguments, calls InitInstance and then Run, which takes messages off
 * the queue, offers them to PreTranslateMessage and dispatches the rest until WM_QUIT. The CWinApp
 * constructor publishes the object in g_app and t_thread, which the Afx getters read, so AfxGetApp
 * returns null until one is constructed. Settings go to an .ini file named after the program.
 */
#include "platform/mfc/App.h"

#include <strings.h>

#include <atomic>
#include <mutex>

#include "platform/mfc/Input.h"
#include "platform/mfc/Resources.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"

namespace {

std::atomic<CWinApp*> g_app{nullptr};
thread_local CWinThread* t_thread = nullptr;

std::mutex g_helpMutex;
std::vector<tw::mfc::HelpRequest> g_help;

std::string ProgramBaseName() {
  std::string name = tw::os::FileNameOfPath(tw::os::ModuleFileName());
  // Only the last extension goes: a.b.exe gives a.b. A leading dot stays, so .tool is not cut to
  // an empty name.
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

// ---- CCommandLineInfo

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  if (flag) {
    const std::string p(param ? param : "");
    if (strcasecmp(p.c_str(), "nologo") == 0) m_bShowSplash = FALSE;
    else if (strcasecmp(p.c_str(), "embedding") == 0) m_bRunEmbedded = TRUE;
    else if (strcasecmp(p.c_str(), "automation") == 0) m_bRunAutomated = TRUE;
    return;
  }
  // Only the first non-empty plain word becomes the file name; later ones are ignored.
  if (m_strFileName.IsEmpty()) {
    m_strFileName = param;
    m_nShellCommand = FileOpen;
  }
}

BOOL CCommandLineInfo::IsSwitch(const char* word) const {
  if (!word || !*word) return FALSE;
  if (word[0] == '-') return word[1] != '\0';
  // /s is a switch and /home/a.txt a path, but a file right under the root, such as /a.txt, counts
  // as a switch.
  if (word[0] == '/') return word[1] != '\0' && std::string(word + 1).find('/') == std::string::npos;
  return FALSE;
}

// ---- CWinThread

CWinThread::CWinThread() = default;

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) { return tw::mfc::WalkPreTranslateTree(msg); }

BOOL CWinThread::OnIdle(LONG count) {
  // Run restarts the count after each message, so the commands are updated once per quiet spell,
  // not on each idle call.
  if (count == 0) {
    if (CWnd* main = GetMainWnd(); main && main->m_hWnd && main->IsWindowVisible())
      main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
  }
  return FALSE;
}

BOOL CWinThread::PumpMessage() {
  MSG msg;
  // On WM_QUIT the message is posted again, since this call has taken it off the queue and an
  // outer loop must see it too to end.
  if (!::GetMessage(&msg, nullptr, 0, 0)) {
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return FALSE;
  }
  if (!PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return TRUE;
}

int CWinThread::Run() {
  LONG idle = 0;
  for (;;) {
    MSG msg;
    // PM_NOREMOVE leaves the message for GetMessage below. An override of OnIdle that returns TRUE
    // is called again with 1, 2 and so on until a message arrives or it returns FALSE; then
    // GetMessage blocks.
    while (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idle++)) break;
    }
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      m_nExitCode = static_cast<int>(msg.wParam);
      return ExitInstance();
    }
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    idle = 0;
  }
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
BOOL CWinThread::SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT, DWORD createFlags, void*) {
  auto* thread = new CWinThread;
  DWORD id = 0;
  // The thread waits for its object to be complete before it runs.
  thread->m_hThread = tw::os::StartThread(
      [thread, proc, param]() -> DWORD {
        t_thread = thread;
        const UINT code = proc(param);
        // The exit code is held in a local because the object may be gone by the return; deleting
        // it also closes the thread handle.
        if (thread->m_bAutoDelete) delete thread;
        return code;
      },
      CREATE_SUSPENDED, &id);
  if (!thread->m_hThread) {
    delete thread;
    return nullptr;
  }
  thread->m_nThreadID = id;
  ::SetThreadPriority(thread->m_hThread, priority);
  // From here the thread may end and delete its object, so a caller who needs the object
  // afterwards passes CREATE_SUSPENDED and clears m_bAutoDelete before resuming.
  if (!(createFlags & CREATE_SUSPENDED)) ::ResumeThread(thread->m_hThread);
  return thread;
}

// ---- CWinApp

CWinApp::CWinApp(LPCTSTR appName) {
  const std::string base = ProgramBaseName();
  appName_ = appName ? appName : base;
  exeName_ = base;
  profileName_ = tw::os::JoinPath(tw::os::WindowsFolder(), base + ".ini");
  // These point into the string members above, so they hold only while the object lives and the
  // strings stay unchanged; SetRegistryKey sets its pointer anew for that reason.
  m_pszAppName = appName_.c_str();
  m_pszExeName = exeName_.c_str();
  m_pszProfileName = profileName_.c_str();
  m_lpCmdLine = commandLine_.data();
  m_nThreadID = GetCurrentThreadId();
  g_app = this;
  t_thread = this;
}

CWinApp::~CWinApp() {
  CWinApp* self = this;
  // Clears g_app only if it still names this object, so a later application object stays
  // registered.
  g_app.compare_exchange_strong(self, nullptr);
  if (t_thread == this) t_thread = nullptr;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (std::size_t i = 0; i < m_arguments.size(); ++i) {
    const char* word = m_arguments[i].c_str();
    const BOOL last = i + 1 == m_arguments.size();
    if (info.IsSwitch(word)) info.ParseParam(word + 1, TRUE, last);
    else info.ParseParam(word, FALSE, last);
  }
}

void CWinApp::SetRegistryKey(LPCTSTR key) {
  registryKey_ = key ? key : "";
  m_pszRegistryKey = registryKey_.c_str();
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  std::string buffer(4096, '\0');
  const DWORD n = ::GetPrivateProfileString(section, entry, defaultValue ? defaultValue : "", buffer.data(),
                                            static_cast<DWORD>(buffer.size()), m_pszProfileName);
  buffer.resize(n);
  return CString(buffer);
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  return ::GetPrivateProfileInt(section, entry, defaultValue, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  return ::WritePrivateProfileString(section, entry, value, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value).c_str());
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(id)); }
HICON CWinApp::LoadIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }
HICON CWinApp::LoadStandardIcon(LPCTSTR name) const { return ::LoadIcon(nullptr, name); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(id)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR name) const { return ::LoadCursor(nullptr, name); }

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
  std::lock_guard<std::mutex> lock(g_helpMutex);
  g_help.push_back({data, command});
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return CWinThread::PreTranslateMessage(msg); }

CWinApp* AfxGetApp() { return g_app.load(); }
// A thread started by other means than AfxBeginThread has no object of its own and gets the
// application's.
CWinThread* AfxGetThread() { return t_thread ? t_thread : AfxGetApp(); }

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName() {
  if (CWinApp* app = AfxGetApp()) return app->m_pszAppName;
  static const std::string name = ProgramBaseName();
  return name.c_str();
}

HINSTANCE AfxGetInstanceHandle() { return nullptr; }
HINSTANCE AfxGetResourceHandle() { return nullptr; }

namespace tw::mfc {

int RunApplication(CWinApp& app, int argc, char** argv) {
  std::string line;
  app.m_arguments.clear();
  for (int i = 1; i < argc; ++i) {
    app.m_arguments.emplace_back(argv[i]);
    if (!line.empty()) line += ' ';
    // Words are joined by single spaces without quotes, so one argument holding "a b" reads like
    // two here; m_arguments keeps them apart.
    line += argv[i];
  }
  // Static so that m_lpCmdLine stays valid after this function returns.
  static std::string commandLine;
  commandLine = line;
  app.m_lpCmdLine = commandLine.data();
  t_thread = &app;
  int code = 0;
  if (app.InitInstance()) code = app.Run();
  else code = app.ExitInstance();
  // Comes after ExitInstance, so an override can still use the windows.
  DestroyThreadWindows();
  return code;
}

std::vector<HelpRequest> HelpRequests() {
  std::lock_guard<std::mutex> lock(g_helpMutex);
  return g_help;
}

}  // namespace tw::mfc
