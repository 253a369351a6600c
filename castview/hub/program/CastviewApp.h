#pragma once
// Castview's application object: finds and migrates its settings file,
// starts the diagnostics log, prepares its temporary folder, reads the
// command line, makes the program setup manager, shows the splash screen and
// creates the hidden main frame; a second phase, run from thread message
// 1368 once the loop runs, reads the program setup, shows the main window
// and starts an automatic playback or acquisition. Every other part of the
// program reaches the main frame and its members through the accessors
// below.
#include <atomic>
#include <memory>
#include <string>

#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/program/CastviewCommandLineInfo.h"
#include "castview/hub/program/TempFolderInstances.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

class CMainFrame;
class CCastviewLocalMenu;
class CStatusWindow;
class CDataProvider;
class COutputHost;

inline constexpr UINT WM_MORE_INITIALIZATION = 1368;
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr const char* kCastviewVersion = "7.23.1";
// The prefixes of the temporary files Castview's parts make.
inline constexpr const char* kTempFilePrefixes[] = {"SFO", "WSK", "SPO", "CON", "PSA", "HDR", "CPY", "_PG", "SEL"};

class CCastviewApp : public CWinApp {
 public:
  CCastviewApp();
  ~CCastviewApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void WinHelp(DWORD_PTR data, UINT command = 0) override;

  // The steps of start-up that tests also run by themselves.
  void BuildIniFilePath();
  void InitializeDiagnostics();
  int CheckTempFolder();
  int CheckTempFiles();
  // Parses the words (the application's arguments) and validates them; a
  // valid line hands its sensor corrections to the calculation library. 0
  // when the line is not valid.
  int ReadCommandLine();
  // Makes the program setup manager once and gives it this program; false
  // when it cannot be made.
  bool CreateProgramSetupManager();
  // Makes the hidden main frame with its menu; false when it cannot be made.
  bool CreateMainFrame();
  void MoreInitialization();

  int MakeUniqueDataFileName();
  std::string GetDataFilePath() const;
  const std::string& GetTempFolder() const { return m_strTempFolder; }
  const std::string& GetProgramFolder() const { return m_strProgramFolder; }
  void OnAppAbout();

  CCastviewCommandLineInfo& GetCommandLine() { return m_commandLine; }
  const CCastviewCommandLineInfo& GetCommandLine() const { return m_commandLine; }
  std::string GetCommandLinePsaPath() const { return m_commandLine.m_strPsaPath; }
  std::string GetCommandLineConFilePath() const { return m_commandLine.m_strConFilePath; }
  std::string GetCommandLinePlaybackFilePath() const { return m_commandLine.m_strPlaybackFilePath; }
  std::string GetCommandLineSharedFilePath() const { return m_commandLine.m_strSharedFilePath; }
  int GetDeckUnitOption() const { return m_commandLine.m_nDeckUnit; }
  // Set by the real-time monitor's thread, read by this one.
  std::atomic<int> m_bAutoStopped{0};

  // The settings of both diagnostics logs in Castview.ini.
  int GetCastviewLogEnabled() const;
  int GetCastviewLogLevel() const;
  std::string GetCastviewLogPath() const;
  void SetCastviewLogEnabled(int enabled);
  void SetCastviewLogLevel(int level);
  void SetCastviewLogPath(const std::string& path);
  int GetCastviewAcqLogEnabled() const;
  int GetCastviewAcqLogLevel() const;
  std::string GetCastviewAcqLogPath() const;
  void SetCastviewAcqLogEnabled(int enabled);
  void SetCastviewAcqLogLevel(int level);
  void SetCastviewAcqLogPath(const std::string& path);

  // Set when an automatic start could not begin: the process then ends with 1.
  void SetStartupFailed() { m_bStartupFailed = 1; }

 private:
  int ReadIniInt(const char* section, const char* key, int defaultValue) const;
  void WriteIniInt(const char* section, const char* key, int value) const;
  std::string LogPath(const char* section, const char* fileName) const;
  // What an InitInstance failure shows before the process ends.
  BOOL FailStartup(const char* text);

  CCastviewCommandLineInfo m_commandLine;
  HICON m_hSmallIcon = nullptr;
  std::string m_strUniqueDataFileName;
  std::string m_strProgramFolder;
  std::string m_strTempFolder;
  std::unique_ptr<CProgramSetupHost> m_pSetupHost;
  // What the outputs ask of the program; theirs from the main frame's
  // creation to its clean-up.
  std::unique_ptr<COutputHost> m_pOutputHost;
  std::unique_ptr<CTempFolderInstances> m_pTempFolderUsers;
  int m_bStartupFailed = 0;
};

CCastviewApp* GetCastviewApp();

// What the start-up says of a sockets start-up that failed with `error`.
const char* WinsockStartupFailureText(int error);
// Start-up steps CastviewRem's start-up shares: the Windows version to the
// debugger output (the major version returned), the program's folder (with
// its separator; empty, logged, when unknown) and Windows Sockets 2.2, whose
// failure is logged and shown under `caption`.
DWORD WriteOSVersionToDebugger();
std::string FindProgramFolder();
bool StartWindowsSockets(const char* caption);
// The about box (the program icon, the name, the version and the year), run
// in the hub's modal state.
void ShowAboutBox(const char* programName, CWnd* parent);
CMainFrame* GetMainFrame();
CCastviewLocalMenu* GetLocalMenu();
CStatusWindow* GetStatusWindow();
CDataProvider* GetDataProvider();
const std::string& GetIniFilePath();
DWORD GetOSMajorVersion();

}  // namespace CV2004
