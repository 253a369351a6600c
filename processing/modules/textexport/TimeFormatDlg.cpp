/*
 * Runs a modal dialog from one table, kGroups, whose rows tie a title, an explanation and a format
 * list to the setup member that holds the chosen code. BuildTemplate gives row i the first control
 * ids plus i, OnInitDialog fills the lists and selects the stored codes, and OnOK writes the
 * chosen ones back through the same member pointers. The setup is held by reference, so it must
 * outlive the dialog.
 */
#include "processing/modules/textexport/TimeFormatDlg.h"

#include <iterator>

namespace textexport {
namespace {

// The code field is a pointer to a member, so a row names a setup field without being bound to one
// setup object; setup.*code reads or writes it.
struct SGroup {
  const char* title;
  const char* text;
  const std::vector<STimeFormat>* formats;
  int CTextexportPsu::*code;
};

// Row order fixes the control ids: row 1, the system time, has title 202, text 212 and list 302.
// Ten rows fit before the title ids run into the text ids at 211.
const SGroup kGroups[] = {
    {"Julian days conversion format", "For all Julian days columns: 'timeJ', 'timeJV2', and 'timeSCP'.",
     &TextexportChoices::kFullFormats, &CTextexportPsu::m_JulianDaysConvFmt},
    {"System time conversion format",
     "For 'timeY' column, which is computer system UTC time appended to the data scans by Castview.",
     &TextexportChoices::kSystemFormats, &CTextexportPsu::m_SystemTimeConvFmt},
    {"Elapsed time conversion format",
     "For 'timeS', 'timeM', and 'timeH' columns, which are elapsed time computed by Data Conversion. Elapsed time is "
     "scan number multiplied by interval.",
     &TextexportChoices::kFullFormats, &CTextexportPsu::m_ElapsedTimeConvFmt},
    {"NMEA time conversion format",
     "For 'timeN' and 'timeQ' columns, which are time from a NMEA device appended to the data scans.",
     &TextexportChoices::kWholeSecondFormats, &CTextexportPsu::m_NMEA_TimeConvFmt},
    {"Instrument time conversion format",
     "For 'timeK' column, which is instrument time in seconds since 01-Jan-2000 00:00:00.",
     &TextexportChoices::kWholeSecondFormats, &CTextexportPsu::m_InstrumentTimeConvFmt},
};

}  // namespace

void CTimeFormatDlg::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, "Select Time Conversion Formats");
  b.SetMargins(8, 6);
  // Zero means that no group is placed yet, so the first title gets a fixed position and each
  // later one goes below the previous list.
  UINT above = 0;
  for (UINT i = 0; i < std::size(kGroups); ++i) {
    const UINT title = IDC_FIRST_TITLE + i, text = IDC_FIRST_TEXT + i, list = IDC_FIRST_LIST + i;
    b.SetControl(title, WC_STATIC, WS_VISIBLE | SS_LEFT, kGroups[i].title, 240, 10);
    if (above == 0) {
      b.SetX(8, title);
      b.SetY(8, title);
    } else {
      b.PosBelowCombo(title, above, 10, CBuildDlg::kAlignLeft);
    }
    b.SetControl(text, WC_STATIC, WS_VISIBLE | SS_LEFT, kGroups[i].text, 240, 20);
    b.PosBelow(text, title, 2, CBuildDlg::kAlignLeft);
    b.SetControl(list, WC_COMBOBOX, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, "", 140, 80);
    b.PosBelow(list, text, 2, CBuildDlg::kAlignLeft);
    above = list;
  }
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
  b.PosBelowCombo(IDCANCEL, above, 10, CBuildDlg::kAlignKeep);
  b.SetX(198, IDCANCEL);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "Save and Exit", 60, 14);
  b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
}

CTimeFormatDlg::CTimeFormatDlg(CBuildDlg& builder, CTextexportPsu& setup, CWnd* parent)
    : CDynDlg(builder, parent), m_setup(setup) {}

bool CTimeFormatDlg::Display(CTextexportPsu& setup, CWnd* parent) {
  CBuildDlg b;
  BuildTemplate(b);
  CTimeFormatDlg dialog(b, setup, parent);
  return dialog.DoModal() == IDOK;
}

BOOL CTimeFormatDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  for (UINT i = 0; i < std::size(kGroups); ++i) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_FIRST_LIST + i)));
    if (list == nullptr) continue;
    const SGroup& g = kGroups[i];
    // A stored code that the group's list lacks leaves the first entry selected, and OK then
    // stores that entry's code.
    int chosen = 0;
    for (std::size_t k = 0; k < g.formats->size(); ++k) {
      list->AddString((*g.formats)[k].text);
      if ((*g.formats)[k].code == m_setup.*g.code) chosen = static_cast<int>(k);
    }
    list->SetCurSel(chosen);
  }
  return TRUE;
}

void CTimeFormatDlg::OnOK() {
  for (UINT i = 0; i < std::size(kGroups); ++i) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_FIRST_LIST + i)));
    const int at = list != nullptr ? list->GetCurSel() : -1;
    // The list position indexes formats directly because OnInitDialog added the texts in that
    // order; a sorting list style would break this. No selection (-1) leaves the code unchanged.
    if (at >= 0 && at < static_cast<int>(kGroups[i].formats->size()))
      m_setup.*kGroups[i].code = (*kGroups[i].formats)[static_cast<std::size_t>(at)].code;
  }
  CDynDlg::OnOK();
}

}  // namespace textexport
