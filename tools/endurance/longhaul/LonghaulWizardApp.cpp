/*
 * Runs the whole program from InitInstance: the switches are parsed, the resources registered, and
 * one modal property sheet is shown, after which the process ends. LonghaulCommandLine lets the
 * pages read the parsed switches through the application object.
 */
#include "tools/endurance/longhaul/LonghaulWizardApp.h"

#include <strings.h>

#include <cstdio>

#include "platform/com/Com.h"
#include "platform/mfc/Renderer.h"
#include "platform/utility/Help.h"
#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/longhaul/LonghaulWizPropSheet.h"

void CLonghaulWizardCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  // Only arguments marked as flags count, so a bare word leaves both switches at 0.
  if (!flag || !param) return;
  if (::strcasecmp(param, "485Minnows") == 0) m_b485Minnows = 1;
  else if (::strcasecmp(param, "TWLInternalTest") == 0) m_bInternalTest = 1;
}

CLonghaulWizardApp::CLonghaulWizardApp() : CWinApp("LonghaulEstimator") {}

BOOL CLonghaulWizardApp::InitInstance() {
  ParseCommandLine(m_cmdInfo);
  // The wizard is all questions; without a screen (or a test) to ask them
  // on, the program says so and ends instead of waiting for nobody.
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fprintf(stderr, "%s: there is no screen to show the wizard on.\n", m_pszAppName);
    m_nExitCode = 1;
    return FALSE;
  }
  // Registration comes first because the bitmaps below are looked up by resource number.
  Longhaul::RegisterResources();
  HBITMAP watermark = ::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(Longhaul::IDB_WIZARD));
  HBITMAP header = ::LoadBitmap(AfxGetInstanceHandle(), MAKEINTRESOURCE(Longhaul::IDB_WIZARD));
  CoInitialize(nullptr);
  TWUtility::CHelp::InitializeHtmlHelpPath("Longhaul_Wizard.chm", nullptr);
  {
    // The inner scope destroys the sheet before CoUninitialize runs.
    CLonghaulWizPropSheet sheet("Power Calculator", nullptr, 0, watermark, nullptr, header);
    m_pMainWnd = &sheet;
    sheet.DoModal();
    // The sheet is a local object, so the pointer is cleared before it goes out of scope.
    m_pMainWnd = nullptr;
  }
  CoUninitialize();
  // The program ends with the wizard.
  return FALSE;
}

void CLonghaulWizardApp::WinHelp(DWORD_PTR, UINT) {
  TWUtility::CHelp::LaunchHtmlHelp(0, TWUtility::CHelp::kContents);
}

const CLonghaulWizardCommandLineInfo& LonghaulCommandLine() {
  static const CLonghaulWizardCommandLineInfo none;
  // The cast gives null for an application of another type, and the caller then gets the static
  // object with both switches 0.
  auto* app = dynamic_cast<CLonghaulWizardApp*>(AfxGetApp());
  return app ? app->m_cmdInfo : none;
}
