#include "terminals/autofire/ConfirmSetInstrumentTime.h"

#include <ctime>

#include "platform/mfc/Resources.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/utility/DateTime.h"

namespace ptaf {

BEGIN_MESSAGE_MAP(CConfirmSetInstrumentTime, CDialog)
  ON_BN_CLICKED(IDC_RADIO_UTC, &CConfirmSetInstrumentTime::OnRadioUTC)
  ON_BN_CLICKED(IDC_RADIO_LOCALTIME, &CConfirmSetInstrumentTime::OnRadioLocaltime)
  ON_BN_CLICKED(IDOK, &CConfirmSetInstrumentTime::OnButtonOK)
  ON_WM_TIMER()
END_MESSAGE_MAP()

void CConfirmSetInstrumentTime::RegisterTemplate() {
  if (tw::mfc::HoldsDialogResource(IDD, kCaption)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
  t.caption = kCaption;
  t.cx = 171;
  t.cy = 98;
  tw::mfc::AddDialogItem(t, "Button", IDC_RADIO_UTC, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         "Set instrument time to UTC ", 20, 10, 131, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_RADIO_LOCALTIME, BS_AUTORADIOBUTTON, "Set instrument time to local time", 20,
                         24, 131, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_TIME, SS_CENTER, "dd-MMM-yyyy hh:mm:ss", 10, 46, 151, 10);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 27, 72, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 94, 72, 50, 14);
  tw::mfc::AddDialogResource(IDD, t);
}

CConfirmSetInstrumentTime::CConfirmSetInstrumentTime(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

BOOL CConfirmSetInstrumentTime::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_RADIO_UTC, IDC_RADIO_LOCALTIME, m_bUTC ? IDC_RADIO_UTC : IDC_RADIO_LOCALTIME);
  SetTimer(kTimerId, kTimerMs, nullptr);
  ShowTime();
  return TRUE;
}

void CConfirmSetInstrumentTime::ShowTime() {
  const std::time_t now = tw::os::CurrentTime();
  std::tm parts{};
  const bool converted = m_bUTC ? gmtime_r(&now, &parts) != nullptr : localtime_r(&now, &parts) != nullptr;
  char text[64] = {};
  if (converted) TWUtility::RTC_formatDateTimeStr(TWUtility::TmToDateTime(parts), text, sizeof text);
  m_strTime = text;
  SetDlgItemText(IDC_TIME, text);
}

void CConfirmSetInstrumentTime::OnTimer(UINT_PTR id) {
  if (id == kTimerId) ShowTime();
}

void CConfirmSetInstrumentTime::OnRadioUTC() {
  OutputDebugString("CConfirmSetInstrumentTime::OnRadioUTC()\n");
  m_bUTC = 1;
}

void CConfirmSetInstrumentTime::OnRadioLocaltime() {
  OutputDebugString("CConfirmSetInstrumentTime::OnRadioLocaltime()\n");
  m_bUTC = 0;
}

void CConfirmSetInstrumentTime::OnButtonOK() {
  OutputDebugString("CConfirmSetInstrumentTime::OnButtonOK()\n");
  KillTimer(kTimerId);
  EndDialog(IDOK);
}

void CConfirmSetInstrumentTime::OnCancel() {
  OutputDebugString("CConfirmSetInstrumentTime::OnCancel()\n");
  KillTimer(kTimerId);
  EndDialog(IDCANCEL);
}

}  // namespace ptaf
