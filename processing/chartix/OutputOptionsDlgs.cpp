#include "processing/chartix/OutputOptionsDlgs.h"

#include "platform/utility/EditHelpers.h"
#include "platform/utility/Help.h"

namespace {

// A modal frame with caption and system menu; the caption is set when the
// dialog opens.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
static_assert(kDialogStyle == 0x90C80080);
constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheckStyle = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kBoxStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kLabelStyle = WS_VISIBLE | SS_LEFT;
constexpr int kFirstX = 8, kFirstY = 8;

void StartTemplate(CBuildDlg& b) {
  b.SetDlg(kDialogStyle, "");
  b.SetMargins(8, 6);
}

void AddLabel(CBuildDlg& b, UINT id, LPCSTR text, int width) { b.SetControl(id, WC_STATIC, kLabelStyle, text, width, 12); }
void AddBox(CBuildDlg& b, UINT id) { b.SetControl(id, WC_EDIT, kBoxStyle, "", 48, 12); }
void AddCheckBox(CBuildDlg& b, UINT id, LPCSTR text) {
  b.SetControl(id, WC_BUTTON, kCheckStyle, text, b.FindExtent(text) + 20, 10);
}

// Cancel `gap` below `below` with its right edge on that of `rightEdge`, OK
// 4 to its left.
void AddOkCancel(CBuildDlg& b, UINT below, int gap, UINT rightEdge) {
  b.SetControl(IDCANCEL, WC_BUTTON, kButtonStyle, "Cancel", 40, 14);
  b.PosBelow(IDCANCEL, below, gap, CBuildDlg::kAlignKeep);
  b.SetX(b.GetX(rightEdge) + b.GetWidth(rightEdge) - 40, IDCANCEL);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
  b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
}

bool IsChecked(const CWnd* dialog, UINT id) { return dialog->IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
void SetChecked(CWnd* dialog, UINT id, int on) { dialog->CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }

// Process options.
enum : UINT {
  IDC_PROCESS_HELP = 301, IDC_PROCESS_LIFT_PEN = 302, IDC_PROCESS_BAD_SCANS = 303, IDC_PROCESS_TO_END = 304,
  IDC_PROCESS_SCANS = 305, IDC_PROCESS_SKIP_START = 306, IDC_PROCESS_SKIP_BETWEEN = 307,
};
constexpr UINT kProcessHelpTopic = 1288;

}  // namespace

void CProcessOptionsDlg::BuildTemplate(CBuildDlg& b) {
  StartTemplate(b);
  const int labelWidth = b.FindExtent("Scans to skip between points") + 8;
  AddCheckBox(b, IDC_PROCESS_TO_END, "Process scans to end of file");
  b.SetX(kFirstX, IDC_PROCESS_TO_END);
  b.SetY(kFirstY, IDC_PROCESS_TO_END);
  struct Row {
    UINT label;
    LPCSTR text;
    UINT box;
    int gap;
  } rows[] = {{201, "Scans to process", IDC_PROCESS_SCANS, 6},
              {202, "Scans to skip at start", IDC_PROCESS_SKIP_START, 4},
              {203, "Scans to skip between points", IDC_PROCESS_SKIP_BETWEEN, 4}};
  UINT above = IDC_PROCESS_TO_END;
  for (const Row& row : rows) {
    AddLabel(b, row.label, row.text, labelWidth);
    b.PosBelow(row.label, above, row.gap, CBuildDlg::kAlignLeft);
    AddBox(b, row.box);
    b.PosRight(row.box, row.label, 4, CBuildDlg::kAlignTop);
    above = row.label;
  }
  AddCheckBox(b, IDC_PROCESS_BAD_SCANS, "Plot scans marked bad by loop edit");
  b.PosBelow(IDC_PROCESS_BAD_SCANS, 203, 6, CBuildDlg::kAlignLeft);
  AddCheckBox(b, IDC_PROCESS_LIFT_PEN, "Lift pen over bad data");
  b.PosBelow(IDC_PROCESS_LIFT_PEN, IDC_PROCESS_BAD_SCANS, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_PROCESS_HELP, WC_BUTTON, kButtonStyle, "Help", 40, 14);
  b.PosBelow(IDC_PROCESS_HELP, IDC_PROCESS_LIFT_PEN, 8, CBuildDlg::kAlignLeft);
  AddOkCancel(b, IDC_PROCESS_LIFT_PEN, 8, IDC_PROCESS_SKIP_BETWEEN);
}

CProcessOptionsDlg::CProcessOptionsDlg(CBuildDlg& builder, CChartixPsu& setup) : CDynDlg(builder), m_Setup(setup) {}

BOOL CProcessOptionsDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetWindowText("Process Options");
  SetChecked(this, IDC_PROCESS_TO_END, m_Setup.m_ProcessScansToEnd);
  TWUtility::IntToEdit(m_Setup.m_ScansToProcess, GetDlgItem(IDC_PROCESS_SCANS));
  TWUtility::IntToEdit(m_Setup.m_SkipAtStart, GetDlgItem(IDC_PROCESS_SKIP_START));
  TWUtility::IntToEdit(m_Setup.m_SkipBetweenPoints, GetDlgItem(IDC_PROCESS_SKIP_BETWEEN));
  SetChecked(this, IDC_PROCESS_BAD_SCANS, m_Setup.m_PlotBadScans);
  SetChecked(this, IDC_PROCESS_LIFT_PEN, m_Setup.m_LiftPenOverBadData);
  EnableScansToProcess();
  return TRUE;
}

void CProcessOptionsDlg::EnableScansToProcess() {
  GetDlgItem(IDC_PROCESS_SCANS)->EnableWindow(!IsChecked(this, IDC_PROCESS_TO_END));
}

void CProcessOptionsDlg::OnOK() {
  // Each field goes into the setup as it is read; a refused box throws
  // (the user was told) and the dialog stays open.
  m_Setup.m_ProcessScansToEnd = IsChecked(this, IDC_PROCESS_TO_END) ? 1 : 0;
  TWUtility::EditToIntTest(GetDlgItem(IDC_PROCESS_SCANS), m_Setup.m_ScansToProcess, 1, 0);
  TWUtility::EditToIntTest(GetDlgItem(IDC_PROCESS_SKIP_START), m_Setup.m_SkipAtStart, 2, 0);
  TWUtility::EditToIntTest(GetDlgItem(IDC_PROCESS_SKIP_BETWEEN), m_Setup.m_SkipBetweenPoints, 2, 0);
  m_Setup.m_PlotBadScans = IsChecked(this, IDC_PROCESS_BAD_SCANS) ? 1 : 0;
  m_Setup.m_LiftPenOverBadData = IsChecked(this, IDC_PROCESS_LIFT_PEN) ? 1 : 0;
  CDynDlg::OnOK();
}

BOOL CProcessOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDC_PROCESS_TO_END && HIWORD(wParam) == BN_CLICKED) {
    EnableScansToProcess();
    return TRUE;
  }
  if (id == IDC_PROCESS_HELP) {
    TWUtility::CHelp::LaunchHtmlHelp(kProcessHelpTopic, TWUtility::CHelp::kContext);
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

void DispProcessOptionsDlg(CChartixPsu& setup) {
  CBuildDlg builder(1024, 512);
  CProcessOptionsDlg::BuildTemplate(builder);
  CProcessOptionsDlg dialog(builder, setup);
  dialog.DoModal();
}
