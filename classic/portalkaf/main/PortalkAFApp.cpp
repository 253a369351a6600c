/*
 * InitInstance makes the frame and lets its Load decide whether the program goes on. Both ways of
 * giving up set failed_, and ExitInstance then returns 1 in place of the framework's own code.
 */
#include "classic/portalkaf/main/PortalkAFApp.h"

#include <cstdio>

#include "classic/portalkaf/main/frmMDI.h"
#include "platform/mfc/Renderer.h"

namespace portalkaf {

CPortalkAFApp::CPortalkAFApp() : CWinApp("PortalkAF") {}

frmMDI* CPortalkAFApp::MainFrame() { return dynamic_cast<frmMDI*>(m_pMainWnd); }

BOOL CPortalkAFApp::InitInstance() {
  auto* frame = new frmMDI;
  m_pMainWnd = frame;
  const bool hasUser = tw::mfc::CurrentRenderer().HasUser();
  if (!frame->Load()) {
    std::fputs(hasUser ? "PortalkAF: start-up did not complete. Closing.\n"
                       : "PortalkAF: nobody at the screen to answer the first-run setup. Closing.\n",
               stderr);
    if (frame->m_hWnd) frame->DestroyWindow();
    m_pMainWnd = nullptr;
    failed_ = true;
    return FALSE;
  }
  if (!hasUser) {
    std::fputs("PortalkAF: nobody at the screen to work with an instrument. Closing.\n", stderr);
    failed_ = true;
    // The close is posted and TRUE returned, so the message loop runs first and the window ends by
    // its usual path.
    frame->PostMessage(WM_CLOSE);
  }
  return TRUE;
}

int CPortalkAFApp::ExitInstance() {
  const int code = CWinApp::ExitInstance();
  return failed_ ? 1 : code;
}

}  // namespace portalkaf
