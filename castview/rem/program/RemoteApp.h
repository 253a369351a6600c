#pragma once
// CastviewRem's application object: its settings file CastviewRem.ini, its
// diagnostics log, its own temporary folder, the instance count, the command
// line, the program setup and the hidden main frame; a second phase, run from
// thread message 1368 once the loop runs, reads the program setup and shows
// the main window. With nobody at the screen nothing can be connected (only a
// person connects), so such a run ends once start-up is done.
#include <memory>
#include <string>

#include "castview/rem/RemoteTempFolder.h"
#include "castview/rem/program/RemoteCommandLine.h"
#include "castview/rem/program/RemoteSetupStore.h"
#include "platform/mfc/Afx.h"
#include "platform/utility/CountInstances.h"

namespace CVRem {

class CRemoteMainFrame;

class CRemoteApp : public CWinApp {
 public:
  CRemoteApp();
  ~CRemoteApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // The steps of start-up that tests also run by themselves.
  void BuildIniFilePath();
  void InitializeDiagnostics();
  bool CreateMainFrame();
  void MoreInitialization();

  const std::string& GetIniFilePath() const { return m_strIniFilePath; }
  const SRemoteCommandLine& GetCommandLine() const { return m_commandLine; }
  CRemoteSetupStore& GetSetupStore() { return *m_pSetupStore; }
  CRemoteMainFrame* GetMainFrame();
  DWORD GetOSMajorVersion() const { return m_nOSMajorVersion; }
  const std::string& GetTempFolder() const { return m_tempFolder.GetFolder(); }

 private:
  BOOL FailStartup(const char* text);

  std::string m_strIniFilePath = "CastviewRem.ini";
  std::string m_strProgramFolder;
  SRemoteCommandLine m_commandLine;
  std::unique_ptr<CRemoteSetupStore> m_pSetupStore;
  std::unique_ptr<TWUtility::CCountInstances> m_pInstances;
  CRemoteTempFolder m_tempFolder;
  DWORD m_nOSMajorVersion = 0;
  int m_bAutoStartFailed = 0;
  int m_bStartupFailed = 0;
};

CRemoteApp* GetRemoteApp();

}  // namespace CVRem
