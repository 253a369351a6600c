/*
 * Lets the user edit the switch text and two check boxes, and holds the answers for the launcher
 * to read. The constructor builds the layout in code and hands it over as the dialog's template.
 * OnInitDialog copies the members into the controls and only OnOK copies them back, so after a
 * cancel they still hold the values passed in. "Run minimized" is visible only while "Auto start"
 * is ticked.
 */
#include "processing/launchers/stepdecklaunch/LaunchOptionsDlg.h"

namespace {

// Controls are placed relative to others already set, so the order of the calls matters: the label
// comes first and the rest hang from it.
CBuildDlg BuildTemplate() {
  CBuildDlg builder;
  builder.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Command Line Options");
  // The class codes that Windows dialog templates use for the predefined controls.
  const WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
  builder.SetControl(CLaunchOptionsDlg::IDC_OPTIONS_LABEL, kStatic, WS_CHILD | WS_VISIBLE, "Options",
                     builder.FindExtent("Options"), 8);
  builder.SetX(8, CLaunchOptionsDlg::IDC_OPTIONS_LABEL);
  builder.SetY(6, CLaunchOptionsDlg::IDC_OPTIONS_LABEL);
  builder.SetControl(CLaunchOptionsDlg::IDC_OPTIONS_TEXT, kEdit,
                     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 200, 12);
  builder.PosRight(CLaunchOptionsDlg::IDC_OPTIONS_TEXT, CLaunchOptionsDlg::IDC_OPTIONS_LABEL, 4);
  builder.SetControl(CLaunchOptionsDlg::IDC_AUTO_START, kButton,
                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Auto start",
                     builder.FindExtent("Auto start") + 16, 10);
  builder.PosBelow(CLaunchOptionsDlg::IDC_AUTO_START, CLaunchOptionsDlg::IDC_OPTIONS_LABEL, 12);
  builder.SetControl(CLaunchOptionsDlg::IDC_RUN_MINIMIZED, kButton,
                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Run minimized",
                     builder.FindExtent("Run minimized") + 16, 10);
  builder.PosBelow(CLaunchOptionsDlg::IDC_RUN_MINIMIZED, CLaunchOptionsDlg::IDC_AUTO_START, 4);
  builder.SetControl(IDCANCEL, kButton, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 40, 14);
  builder.PosBelow(IDCANCEL, CLaunchOptionsDlg::IDC_RUN_MINIMIZED, 8, CBuildDlg::kAlignKeep);
  // Lines up the right edges of Cancel and the edit field. With the field at 40, Cancel starts at
  // 40 + 200 - 40 = 200 and both end at 240. The 40 subtracted must equal Cancel's width, and OK
  // is placed from this position afterwards.
  builder.SetX(builder.GetX(CLaunchOptionsDlg::IDC_OPTIONS_TEXT) + builder.GetWidth(CLaunchOptionsDlg::IDC_OPTIONS_TEXT) - 40,
               IDCANCEL);
  builder.SetControl(IDOK, kButton, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
  builder.PosLeft(IDOK, IDCANCEL, 4);
  builder.SetMargins(8, 6);
  return builder;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLaunchOptionsDlg, CDynDlg)
  ON_BN_CLICKED(IDC_AUTO_START, &CLaunchOptionsDlg::OnAutoStart)
END_MESSAGE_MAP()

CLaunchOptionsDlg::CLaunchOptionsDlg(const std::string& options, BOOL autoStart, BOOL runMinimized, CWnd* parent)
    : m_options(options), m_bAutoStart(autoStart), m_bRunMinimized(runMinimized) {
  CBuildDlg builder = BuildTemplate();
  SetTemplate(builder);
  m_pParentWnd = parent;
}

bool CLaunchOptionsDlg::Show() { return DoModal() == IDOK; }

BOOL CLaunchOptionsDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetDlgItemText(IDC_OPTIONS_TEXT, m_options.c_str());
  CheckDlgButton(IDC_AUTO_START, m_bAutoStart ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_RUN_MINIMIZED, m_bRunMinimized ? BST_CHECKED : BST_UNCHECKED);
  // Reads the auto start box, so it has to come after the box has been set.
  ShowRunMinimized();
  return TRUE;
}

void CLaunchOptionsDlg::ShowRunMinimized() {
  if (CWnd* runMinimized = GetDlgItem(IDC_RUN_MINIMIZED))
    runMinimized->ShowWindow(IsDlgButtonChecked(IDC_AUTO_START) ? SW_SHOW : SW_HIDE);
}

// An automatic check box has already changed its tick when the click is reported, so the new state
// is read.
void CLaunchOptionsDlg::OnAutoStart() { ShowRunMinimized(); }

void CLaunchOptionsDlg::OnOK() {
  CString text;
  GetDlgItemText(IDC_OPTIONS_TEXT, text);
  // Kept with a blank in front, as the launcher has always stored it.
  m_options = " " + std::string(static_cast<LPCTSTR>(text));
  m_bAutoStart = IsDlgButtonChecked(IDC_AUTO_START) == BST_CHECKED;
  // Hiding the box does not clear it, so this can be TRUE with auto start off; RunModule combines
  // the two before telling the module.
  m_bRunMinimized = IsDlgButtonChecked(IDC_RUN_MINIMIZED) == BST_CHECKED;
  // Comes last because it ends the dialog with IDOK, the result Show tests for.
  CDynDlg::OnOK();
}
