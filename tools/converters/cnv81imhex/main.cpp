// Cnv81IMHex: a TWL 81 format 0 upload to ASCII, in a dialog.
#include <cstdio>

#include "platform/mfc/App.h"
#include "platform/mfc/Renderer.h"
#include "platform/screen/ScreenRenderer.h"
#include "tools/converters/cnv81imhex/Cnv81IMHexDlg.h"
#include "tools/utilities/usage/HelpRequest.h"

namespace {

class CCnv81IMHexApp : public CWinApp {
 public:
  CCnv81IMHexApp() : CWinApp("Cnv81IMHex") {}
  BOOL InitInstance() override {
    // The file is chosen in the window: with nobody at the screen there is
    // nothing to do.
    if (!tw::mfc::CurrentRenderer().HasUser()) {
      std::fprintf(stderr, "Cnv81IMHex: there is no screen to choose a file on.\n");
      m_nExitCode = 1;
      return FALSE;
    }
    CCnv81IMHexDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: Cnv81IMHex\n"
                                   "  Converts a TWL 81 upload in output format 0 (a line of hexadecimal digits a\n"
                                   "  sample) into engineering values, written beside it as <name>_hta.asc. The file\n"
                                   "  is chosen in the program's window.\n"))
    return 0;
  const tw::screen::ScreenScope screen;
  CCnv81IMHexApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
