/*
 * Creates the main window and runs its start-up sequence, and turns a start-up that failed, or
 * that finds no user at the screen, into exit code 1.
 */
#include "classic/portalk/main/PortalkApp.h"

#include <cstdio>

#include "classic/portalk/main/frmMDI.h"
#include "platform/mfc/Renderer.h"

namespace portalk {

CPortalkApp::CPortalkApp() : CWinApp("Portalk") {}

frmMDI* CPortalkApp::MainFrame() { return dynamic_cast<frmMDI*>(m_pMainWnd); }

BOOL CPortalkApp::InitInstance() {
  auto* frame = new frmMDI;
  m_pMainWnd = frame;
  if (!frame->Load(m_arguments)) {
    std::fputs("Portalk: start-up did not complete. Closing.\n", stderr);
    if (frame->m_hWnd) frame->DestroyWindow();
    m_pMainWnd = nullptr;
    failed_ = true;
    return FALSE;
  }
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fputs("Portalk: nobody at the screen to work with an instrument. Closing.\n", stderr);
    failed_ = true;
    // Posted rather than called, so the window closes through the message loop once InitInstance
    // has returned TRUE.
    frame->PostMessage(WM_CLOSE);
  }
  return TRUE;
}

int CPortalkApp::ExitInstance() {
  const int code = CWinApp::ExitInstance();
  return failed_ ? 1 : code;
}

}  // namespace portalk
