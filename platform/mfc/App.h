#pragma once
// The application and thread objects: CWinApp with its start-up, message
// loop, settings file and command line, CWinThread and AfxBeginThread.
#include <string>
#include <vector>

#include "platform/mfc/Wnd.h"
#include "platform/os/Thread.h"

class CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
  // One word of the command line: `flag` set for a switch (without its
  // leading '/' or '-'), `last` for the last word.
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);
  // Whether a word is a switch. A word that starts with '-' is one; a word
  // that starts with '/' is one unless it holds another '/' (so absolute paths
  // stay paths). Programs with their own switch names override this.
  virtual BOOL IsSwitch(const char* word) const;

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  int m_nShellCommand = FileNew;
  CString m_strFileName;
};

class CWinThread : public CCmdTarget {
 public:
  CWinThread();
  ~CWinThread() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return m_nExitCode; }
  // The message loop: every message passes PreTranslateMessage first
  // (accelerators, dialog keys); idle time updates the command interfaces.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnIdle(LONG count);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }
  BOOL PumpMessage();

  DWORD ResumeThread();
  DWORD SuspendThread();
  BOOL SetThreadPriority(int priority);
  int GetThreadPriority();
  operator HANDLE() const { return m_hThread; }  // NOLINT

  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  int m_nExitCode = 0;
};

class CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  void ParseCommandLine(CCommandLineInfo& info);
  void SetRegistryKey(LPCTSTR key);
  // The program's settings file (m_pszProfileName), as the original keeps its
  // settings in the registry or an .ini file.
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  HICON LoadIcon(UINT id) const;
  HICON LoadIcon(LPCTSTR name) const;
  HICON LoadStandardIcon(LPCTSTR name) const;
  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadStandardCursor(LPCTSTR name) const;
  // Help requests are recorded (platform/help opens the files).
  virtual void WinHelp(DWORD_PTR data, UINT command = 0);
  BOOL PreTranslateMessage(MSG* msg) override;

  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszExeName = nullptr;
  LPCTSTR m_pszProfileName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszHelpFilePath = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  HINSTANCE m_hInstance = nullptr;
  // The words of the command line after the program's own path.
  std::vector<std::string> m_arguments;

 private:
  std::string appName_, exeName_, profileName_, registryKey_, helpPath_, commandLine_;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

using AFX_THREADPROC = UINT (*)(LPVOID);
// A worker thread running `proc`; the object deletes itself when the thread
// ends while m_bAutoDelete is set (start suspended to clear it first).
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, void* security = nullptr);

namespace tw::mfc {

// What WinMain does: takes the command line, runs InitInstance, then the
// message loop (when InitInstance succeeded), then ExitInstance. Returns the
// program's exit code.
int RunApplication(CWinApp& app, int argc, char** argv);

// Help requests made through CWinApp::WinHelp, for tests.
struct HelpRequest {
  DWORD_PTR data;
  UINT command;
};
std::vector<HelpRequest> HelpRequests();

}  // namespace tw::mfc
