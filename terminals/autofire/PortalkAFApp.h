#pragma once
// PortalkAF2's application: start-up (the settings file migrated and found,
// the ports scanned, the setup manager's start with the first-run dialog,
// the splash and the hidden main frame that the controller shows once it
// stands), the about box, the help hook and the error-log command.
#include "platform/mfc/Afx.h"
#include "terminals/autofire/CmdLineInfo.h"

namespace ptaf {

class CPortalkAFApp : public CWinApp {
 public:
  CPortalkAFApp();
  BOOL InitInstance() override;
  void WinHelp(DWORD_PTR data, UINT command = 0) override;
  CCmdLineInfo& GetCommandLine() { return m_CmdLineInfo; }

 private:
  void OnAppAbout();
  void OnErrorLog();
  void OnUpdateIdle(CCmdUI* cmdUI);

  CCmdLineInfo m_CmdLineInfo;
  HICON m_hIcon = nullptr;
  DECLARE_MESSAGE_MAP()
};

}  // namespace ptaf
