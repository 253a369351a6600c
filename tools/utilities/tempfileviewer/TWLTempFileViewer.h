#pragma once
// The report viewer's application: its command line and its frame.
#include "platform/mfc/Afx.h"
#include "tools/utilities/tempfileviewer/MainFrm.h"
#include "tools/utilities/tempfileviewer/TempFileViewerCommandLineInfo.h"

class CTWLTempFileViewerApp : public CWinApp {
 public:
  CTWLTempFileViewerApp();
  BOOL InitInstance() override;

  CMainFrame* MainFrame() const { return static_cast<CMainFrame*>(m_pMainWnd); }

  CTempFileViewerCommandLineInfo m_cmdInfo;
};
