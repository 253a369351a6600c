#include "processing/chartix/ChartixPropSheet.h"

#include "platform/utility/Help.h"

BOOL CChartixPropSheet::OnInitDialog() {
  CStepdeckPropSheet::OnInitDialog();
  TWUtility::CHelp::InitializeHtmlHelpPath(kHelpFile);
  BuildOptionsMenu();
  return TRUE;
}

// The framework's Options menu is that of the modules with instruments and
// data setups; Chartix has neither and sorts its input files instead.
void CChartixPropSheet::BuildOptionsMenu() {
  HMENU bar = ::GetMenu(m_hWnd);
  HMENU options = bar != nullptr ? ::GetSubMenu(bar, 1) : nullptr;
  if (options == nullptr) return;
  while (::GetMenuItemCount(options) > 0) ::DeleteMenu(options, 0, MF_BYPOSITION);
  ::AppendMenu(options, MF_STRING | (m_bConfirmPsuChanges ? MF_CHECKED : 0), ID_CX_CONFIRM_PSU,
               "Confirm &Program Setup Change");
  ::AppendMenu(options, MF_STRING | (m_bOverwriteWarning ? MF_CHECKED : 0), ID_CX_OVERWRITE,
               "&Overwrite Output File Warning");
  ::AppendMenu(options, MF_STRING | (m_bSortInputFiles ? MF_CHECKED : 0), ID_CX_SORT_INPUT, "&Sort Input Files");
  ::AppendMenu(options, MF_STRING, ID_CX_DIAGNOSTICS, "Di&agnostics...");
  if (HasVistaOption())
    ::AppendMenu(options, MF_STRING | (m_nVistaStyle ? MF_CHECKED : 0), ID_CX_VISTA, "&Vista style file dialogs");
}

void CChartixPropSheet::Toggle(int& option, UINT command) {
  option = option ? 0 : 1;
  if (HMENU bar = ::GetMenu(m_hWnd))
    ::CheckMenuItem(::GetSubMenu(bar, 1), command, MF_BYCOMMAND | (option ? MF_CHECKED : MF_UNCHECKED));
}

BOOL CChartixPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    // Confirmation, diagnostics and the dialog style keep the framework's
    // numbers and handling; these two numbers mean other options here.
    case ID_CX_OVERWRITE: Toggle(m_bOverwriteWarning, ID_CX_OVERWRITE); return TRUE;
    case ID_CX_SORT_INPUT: Toggle(m_bSortInputFiles, ID_CX_SORT_INPUT); return TRUE;
    case ID_SD_HELP_CONTENTS: TWUtility::CHelp::LaunchHtmlHelp(0, TWUtility::CHelp::kContents); return TRUE;
    case ID_SD_HELP_TOPIC: TWUtility::CHelp::LaunchHtmlHelp(kHelpTopic, TWUtility::CHelp::kContext); return TRUE;
    default: return CStepdeckPropSheet::OnCommand(wParam, lParam);
  }
}
