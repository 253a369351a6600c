#pragma once
// PortalkAF's application object: it makes the main window and runs its
// start-up. With nobody at the screen nothing can be done with an
// instrument, so such a run ends right after start-up, saying so on
// standard error, with a non-zero exit code.
#include "platform/mfc/Afx.h"

namespace portalkaf {

class frmMDI;

class CPortalkAFApp : public CWinApp {
 public:
  CPortalkAFApp();
  BOOL InitInstance() override;
  int ExitInstance() override;
  frmMDI* MainFrame();

 private:
  bool failed_ = false;
};

}  // namespace portalkaf
