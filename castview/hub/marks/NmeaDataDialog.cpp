/*
 * Shows the records that the NMEA manager sends and passes a press of the Add button back to it. A
 * record arrives through WM_NMEA_DATA, is turned into member strings and is then copied to the
 * controls by ShowTexts. The entry count comes separately, by WM_NAV_ENTRY_COUNT. The dialog keeps
 * a plain pointer to its manager and must report its own destruction, since the manager holds a
 * pointer and a window handle back to it.
 */
#include "castview/hub/marks/NmeaDataDialog.h"

#include <cstdio>
#include <ctime>

#include "castview/displays/TextViewFormat.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/queue/ProcessedData.h"
#include "platform/mfc/Resources.h"
#include "platform/utility/DateTime.h"

namespace CV2004 {

BEGIN_MESSAGE_MAP(CNmeaDataDialog, CTabToDialog)
  ON_MESSAGE(WM_RAISE_CONTROL_WINDOW, &CNmeaDataDialog::OnRaise)
  ON_MESSAGE(WM_NMEA_DATA, &CNmeaDataDialog::OnNmeaData)
  ON_MESSAGE(WM_NAV_ENTRY_COUNT, &CNmeaDataDialog::OnEntryCount)
  ON_BN_CLICKED(IDC_NMEA_ADD_TO_NAV, &CNmeaDataDialog::OnAddToNavFile)
END_MESSAGE_MAP()

void CNmeaDataDialog::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_NMEA_DATA)) return;
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.caption = "NMEA Data";
  t.cx = 190;
  t.cy = 104;
  tw::mfc::AddDialogItem(t, "Static", IDC_STATIC, SS_LEFT, "Latitude", 7, 8, 60, 8);
  tw::mfc::AddDialogItem(t, "Static", IDC_NMEA_LATITUDE, SS_LEFT, "", 80, 8, 100, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATIC, SS_LEFT, "Longitude", 7, 22, 60, 8);
  tw::mfc::AddDialogItem(t, "Static", IDC_NMEA_LONGITUDE, SS_LEFT, "", 80, 22, 100, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATIC, SS_LEFT, "Date/Time", 7, 36, 60, 8);
  tw::mfc::AddDialogItem(t, "Static", IDC_NMEA_TIME, SS_LEFT, "", 80, 36, 100, 20);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATIC, SS_LEFT, "Number of .NAV file entries", 7, 62, 110, 8);
  tw::mfc::AddDialogItem(t, "Static", IDC_NMEA_ENTRIES, SS_LEFT, "", 130, 62, 50, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_NMEA_ADD_TO_NAV, BS_PUSHBUTTON | WS_TABSTOP, "Add to .NAV File", 7, 82,
                         84, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 110, 82, 70, 14);
  tw::mfc::AddDialogResource(IDD_NMEA_DATA, t);
}

CNmeaDataDialog::CNmeaDataDialog(CNmeaDataManager* manager, CWnd* parent)
    : CTabToDialog(IDD_NMEA_DATA, parent), m_pManager(manager) {
  RegisterTemplate();
}

BOOL CNmeaDataDialog::OnInitDialog() {
  CTabToDialog::OnInitDialog();
  CNmeaDataManager::Place().TakePlace(*this);
  // From here on OnMove compares the window with the remembered place; the moves made by TakePlace
  // itself are left out.
  m_bShown = true;
  m_strEntries.Format("%d", m_pManager ? m_pManager->GetEntryCount() : 0);
  ShowTexts();
  UpdateAddButton();
  return TRUE;
}

void CNmeaDataDialog::ShowTexts() {
  SetDlgItemText(IDC_NMEA_LATITUDE, m_strLatitude);
  SetDlgItemText(IDC_NMEA_LONGITUDE, m_strLongitude);
  SetDlgItemText(IDC_NMEA_TIME, m_strTime);
  SetDlgItemText(IDC_NMEA_ENTRIES, m_strEntries);
}

void CNmeaDataDialog::ClearTexts() {
  // Empty strings also make OnNmeaData format the next position even when it equals the last one.
  m_strLatitude.Empty();
  m_strLongitude.Empty();
  m_strTime.Empty();
  ShowTexts();
}

void CNmeaDataDialog::UpdateAddButton() {
  m_bAddEnabled = CNmeaDataManager::MayAddToNavFile() ? 1 : 0;
  if (CWnd* button = GetDlgItem(IDC_NMEA_ADD_TO_NAV)) button->EnableWindow(m_bAddEnabled);
}

LRESULT CNmeaDataDialog::OnRaise(WPARAM, LPARAM) {
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 0;
}

LRESULT CNmeaDataDialog::OnNmeaData(WPARAM wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const CProcessedData*>(wParam);
  // Indexes 1 to 3 are read below, so at least four values are needed. A null or short record
  // blanks the position and time but still returns 1, because the manager logs a result of 0 as a
  // failed send.
  if (!record || !record->GetValues() || record->GetCount() <= 3) {
    ClearTexts();
    return 1;
  }
  const double latitude = record->m_pValues[1], longitude = record->m_pValues[2], time = record->m_pValues[3];
  // Formatting is skipped while the value stays the same. The test for an empty string is needed
  // for a first latitude of exactly 0.0, which equals the initial m_dLastLatitude and would
  // otherwise never be shown.
  if (latitude != m_dLastLatitude || m_strLatitude.IsEmpty()) {
    CTextViewFormatLatitude().Format(latitude, m_strLatitude);
    m_dLastLatitude = latitude;
  }
  if (longitude != m_dLastLongitude || m_strLongitude.IsEmpty()) {
    CTextViewFormatLongitude().Format(longitude, m_strLongitude);
    m_dLastLongitude = longitude;
  }
  // The instrument's clock counts on a different scale from the other times, so it has its own
  // conversion; the manager says through lParam which one applies.
  if (lParam) {
    TWUtility::dateTime t;
    TWUtility::RTC_secondsToDateTime(t, static_cast<uint32_t>(time));
    m_strTime.Format("%02d %s %4d\n%02d:%02d:%02d", t.day, TWUtility::GetMonthName(t.month > 12 ? 0 : t.month), t.year,
                     t.hour, t.minute, t.second);
  } else {
    struct tm t {};
    CCastviewCalculator::SecondsToTm(time, &t);
    // tm_mon runs from 0 to 11 and GetMonthName is given 1 to 12, so January is passed as 1. A
    // month outside the range leaves the time blank.
    if (t.tm_mon >= 0 && t.tm_mon < 12)
      m_strTime.Format("%02d %s %d\n%02d:%02d:%02d", t.tm_mday, TWUtility::GetMonthName(t.tm_mon + 1), t.tm_year + 1900, t.tm_hour,
                       t.tm_min, t.tm_sec);
    else
      m_strTime.Empty();
  }
  ShowTexts();
  // A disabled button is checked again with each usable record, so it comes on once adding is
  // allowed. Turning it off is left to the manager's calls of UpdateAddButton.
  if (!m_bAddEnabled) UpdateAddButton();
  return 1;
}

LRESULT CNmeaDataDialog::OnEntryCount(WPARAM, LPARAM lParam) {
  m_strEntries.Format("%d", static_cast<int>(lParam));
  SetDlgItemText(IDC_NMEA_ENTRIES, m_strEntries);
  return 1;
}

void CNmeaDataDialog::OnAddToNavFile() {
  if (m_pManager) m_pManager->AddToNavFile();
}

void CNmeaDataDialog::OnMove(int x, int y) {
  CTabToDialog::OnMove(x, y);
  if (m_bShown) CNmeaDataManager::Place().NoteMove(*this);
}

void CNmeaDataDialog::OnCancel() {
  // The rectangle must be taken while the window still exists. The false marks the place as not
  // shown, which RebuildNmeaDialog has to undo when it closes a dialog only to make it again.
  CNmeaDataManager::Place().Leave(*this, false);
  DestroyWindow();
}

void CNmeaDataDialog::PostNcDestroy() {
  // The manager must drop its pointer and handle before the object goes, or it would go on sending
  // records to a dead window.
  if (m_pManager) m_pManager->OnDialogDestroyed();
  delete this;
}

}  // namespace CV2004
