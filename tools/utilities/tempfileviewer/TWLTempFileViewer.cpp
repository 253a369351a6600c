#include "tools/utilities/tempfileviewer/TWLTempFileViewer.h"

#include <cstdio>

#include "platform/mfc/Renderer.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "tools/utilities/tempfileviewer/TempFileViewerResource.h"

CTWLTempFileViewerApp::CTWLTempFileViewerApp() : CWinApp("TWLTempFileViewer") {}

BOOL CTWLTempFileViewerApp::InitInstance() {
  TempFileViewer::RegisterResources();
  ParseCommandLine(m_cmdInfo);
  const std::pair<const char*, const CString*> values[] = {{"IniFile\t", &m_cmdInfo.m_strIniFile},
                                                           {"Section\t", &m_cmdInfo.m_strSection},
                                                           {"Key\t", &m_cmdInfo.m_strKey},
                                                           {"WindowTitle\t", &m_cmdInfo.m_strWindowTitle},
                                                           {"Path\t", &m_cmdInfo.m_strPath}};
  for (const auto& [name, value] : values) ::OutputDebugString((name + value->str() + "\r\n").c_str());

  // The report is there to be read; without a screen (or a test) nobody
  // can, so the viewer says so and ends, doing what closing would: the
  // report it was to delete goes.
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fprintf(stderr, "TWLTempFileViewer: there is no screen to show the report on.\n");
    if (m_cmdInfo.m_nDelete != 0 && CTempFileViewerCommandLineInfo::IsGiven(m_cmdInfo.m_strPath))
      DeleteFile(m_cmdInfo.m_strPath.GetString());
    m_nExitCode = 1;
    return FALSE;
  }

  auto* frame = new CMainFrame(m_cmdInfo);
  if (!frame->LoadFrame(TempFileViewer::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) return FALSE;
  m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  return TRUE;
}
