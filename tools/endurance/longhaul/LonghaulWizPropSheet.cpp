#include "tools/endurance/longhaul/LonghaulWizPropSheet.h"

#include "tools/endurance/longhaul/LonghaulResource.h"

BEGIN_MESSAGE_MAP(CLonghaulWizPropSheet, CPropertySheet)
  ON_COMMAND(IDHELP, &CLonghaulWizPropSheet::OnHelp)
END_MESSAGE_MAP()

namespace {
// The page templates exist before the first page object is made.
bool ResourcesRegistered() {
  Longhaul::RegisterResources();
  return true;
}
}  // namespace

CLonghaulWizPropSheet::CLonghaulWizPropSheet(LPCTSTR caption, CWnd* parent, UINT selectPage, HBITMAP watermark,
                                             HPALETTE palette, HBITMAP header)
    : CPropertySheet((ResourcesRegistered(), caption), parent, selectPage, watermark, palette, header) {
  AddPage(&m_pageIntro);
  m_psh.dwFlags |= PSH_WIZARD97 | PSH_HASHELP;
}

CLonghaulWizPropSheet::~CLonghaulWizPropSheet() { delete m_pInstrument; }

int CLonghaulWizPropSheet::EnsureInstrument() {
  if (m_pInstrument && m_pInstrument->GetInstrumentNumber() == m_nSelectedModel &&
      m_pInstrument->GetCommType() == m_nSelectedComm && m_pInstrument->GetFirmwareRev() == m_nSelectedFirmware)
    return 1;
  delete m_pInstrument;
  int created = 0;
  m_pInstrument =
      CMooredInstrument::CreateMooredInstrument(m_nSelectedModel, m_nSelectedComm, m_nSelectedFirmware, created);
  return created;
}

BOOL CLonghaulWizPropSheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(Longhaul::IDI_WIZARD) : ::LoadIcon(nullptr, MAKEINTRESOURCE(Longhaul::IDI_WIZARD));
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return result;
}

void CLonghaulWizPropSheet::OnHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(0, 0);
}
