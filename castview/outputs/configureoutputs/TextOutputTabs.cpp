/*
 * Lays out and runs the pages that choose which variables go to the serial port, the shared file
 * and TCP/IP clients, and which are marked. The base page owns the variable grid and the Select
 * Variables dialog; the Ex page adds the enable box, the XML box and the update interval, and the
 * shared file and TCP/IP pages add their own controls on top. On opening, a page fills its
 * controls from its record, then lets the enable handlers grey out what does not apply. Most input
 * reaches the record only in SaveAndValidate, but chosen variables and a cleared XML flag are
 * written at once.
 */
#include "castview/outputs/configureoutputs/TextOutputTabs.h"

#include <cstdio>
#include <memory>
#include <string>

#include "castview/displays/SelCalcData.h"
#include "castview/displays/SelCalcDialogs.h"
#include "castview/displays/TextexportData.h"
#include "castview/outputs/ConfigurePortTabs.h"
#include "platform/calc/Calc.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/TextMetrics.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

namespace {

constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr int kInner = 296;

// These texts serve twice: as the label beside the field and as the name handed to
// EditToDoubleTest with the field. The TCP/IP page has two intervals, so it needs the two longer
// names to tell them apart.
constexpr const char* kSecondsName = "Seconds between updates";
constexpr const char* kConvertedSecondsName = "Seconds between converted data updates";
constexpr const char* kRawSecondsName = "Seconds between raw data updates";
constexpr const char* kMarkNote =
    "Mark variable selection cannont be changed during data acquisition or playback of archived data.";

void Page(CBuildDlg& b, const char* title) {
  b.SetDlg(kPageStyle, title);
  b.SetMargins(8, 6);
}

// Makes a check box as wide as its text plus 20 units for the square, left-aligned under the
// control named by below.
void Box(CBuildDlg& b, UINT id, const char* text, UINT below, int gap) {
  b.SetControl(id, WC_BUTTON, kBox, text, b.FindExtent(text) + 20, 10);
  b.PosBelow(id, below, gap, CBuildDlg::kAlignLeft);
}

// The label is the left end of the row, so callers hang the next row from the label, not from the
// field, to keep the left edge.
void LabelledEdit(CBuildDlg& b, UINT label, const char* text, UINT edit, UINT below, int editWidth) {
  b.SetControl(label, WC_STATIC, kLabel, text, b.FindExtent(text) + 4, 8);
  b.PosBelow(label, below, 6, CBuildDlg::kAlignLeft);
  b.SetControl(edit, WC_EDIT, kEdit, "", editWidth, 12);
  b.PosRight(edit, label, 4, CBuildDlg::kAlignTop);
}

// The note has a fixed place at the top left, and the controls after it are placed relative to it;
// it must therefore be set before them. The default height of 8 holds one line.
void Note(CBuildDlg& b, const char* text, int height = 8) {
  b.SetControl(IDC_TEXT_OUT_NOTE, WC_STATIC, kLabel, text, kInner, height);
  b.SetX(8, IDC_TEXT_OUT_NOTE);
  b.SetY(6, IDC_TEXT_OUT_NOTE);
}

// The grid's layout, in dialog units, for the template and for the grid itself.
CGridAssist VariableGridAssist() { return CGridAssist(16, 11, std::vector<int>{200, 30}, 10, 8, 11); }

// The variable grid between its focus buttons, then "Select Variables" below it.
void SelectVariablesButton(CBuildDlg& b, UINT below) {
  // The two focus buttons are 1 by 1 unit and have no text. They sit just before and after the
  // grid in the tab order, and WindowProc starts from them when focus leaves the grid, so the
  // order in which these controls are created matters.
  b.SetControl(IDC_TEXT_OUT_GRID_BEFORE, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "", 1, 1);
  b.PosBelow(IDC_TEXT_OUT_GRID_BEFORE, below, 8, CBuildDlg::kAlignLeft);
  // Reserves the grid's place; OnInitDialog later builds the real grid there from the same
  // VariableGridAssist values.
  VariableGridAssist().AddPlaceholder(b, IDC_TEXT_OUT_GRID);
  b.PosBelow(IDC_TEXT_OUT_GRID, IDC_TEXT_OUT_GRID_BEFORE, 2, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_TEXT_OUT_GRID_AFTER, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "", 1, 1);
  b.PosBelow(IDC_TEXT_OUT_GRID_AFTER, IDC_TEXT_OUT_GRID, 2, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_TEXT_OUT_SELECT_VARIABLES, WC_BUTTON, kButton, "Select Variables", 80, 12);
  b.PosBelow(IDC_TEXT_OUT_SELECT_VARIABLES, IDC_TEXT_OUT_GRID_AFTER, 4, CBuildDlg::kAlignLeft);
}

// Sized by a sample with three decimals, the number that ShowSeconds writes.
int SecondsEditWidth(CBuildDlg& b) { return b.FindExtent("1234.567") + 8; }

// Writes three decimals, so 0.5 is shown as 0.500 and 12 as 12.000. A value that is too long for
// the buffer is cut off by snprintf rather than written past its end.
void ShowSeconds(CWnd* page, UINT id, double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%3.3lf", seconds);
  page->SetDlgItemText(id, text);
}

}  // namespace

void BuildSerialDataOutTemplate(CBuildDlg& b) {
  Page(b, "Serial Data Out");
  Note(b, "Select the serial port for serial data output on the Serial Ports tab.");
  Box(b, IDC_TEXT_OUT_ENABLE, "Output data to serial port", IDC_TEXT_OUT_NOTE, 8);
  Box(b, IDC_TEXT_OUT_XML, "XML format", IDC_TEXT_OUT_ENABLE, 4);
  LabelledEdit(b, IDC_TEXT_OUT_SECONDS_LABEL, kSecondsName, IDC_TEXT_OUT_SECONDS, IDC_TEXT_OUT_XML,
               SecondsEditWidth(b));
  SelectVariablesButton(b, IDC_TEXT_OUT_SECONDS_LABEL);
}

void BuildSharedFileOutTemplate(CBuildDlg& b) {
  Page(b, "Shared File Out");
  b.SetControl(IDC_TEXT_OUT_ENABLE, WC_BUTTON, kBox, "Output data to shared file",
               b.FindExtent("Output data to shared file") + 20, 10);
  // This page has no note, so the enable box itself gets the fixed place from which the rest of
  // the layout hangs.
  b.SetX(8, IDC_TEXT_OUT_ENABLE);
  b.SetY(6, IDC_TEXT_OUT_ENABLE);
  Box(b, IDC_TEXT_OUT_XML, "XML format (required for Castview Remote)", IDC_TEXT_OUT_ENABLE, 4);
  b.SetControl(IDC_TEXT_OUT_FILE_LABEL, WC_STATIC, kLabel, "File name", b.FindExtent("File name") + 4, 8);
  b.PosBelow(IDC_TEXT_OUT_FILE_LABEL, IDC_TEXT_OUT_XML, 8, CBuildDlg::kAlignLeft);
  // The label's width cancels out of the row: label text + 4, gap 4, field of 296 - 60 - label
  // text, gap 4 and button 50 add up to 298 whatever the font gives for the label.
  b.SetControl(IDC_TEXT_OUT_FILE, WC_EDIT, kEdit, "", kInner - 60 - b.FindExtent("File name"), 12);
  b.PosRight(IDC_TEXT_OUT_FILE, IDC_TEXT_OUT_FILE_LABEL, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_TEXT_OUT_SELECT_FILE, WC_BUTTON, kButton, "Select File", 50, 12);
  b.PosRight(IDC_TEXT_OUT_SELECT_FILE, IDC_TEXT_OUT_FILE, 4, CBuildDlg::kAlignTop);
  LabelledEdit(b, IDC_TEXT_OUT_SECONDS_LABEL, kSecondsName, IDC_TEXT_OUT_SECONDS, IDC_TEXT_OUT_FILE_LABEL,
               SecondsEditWidth(b));
  SelectVariablesButton(b, IDC_TEXT_OUT_SECONDS_LABEL);
}

void BuildTcpIpOutTemplate(CBuildDlg& b) {
  Page(b, "TCP/IP Out");
  Note(b, "Select the TCP/IP ports on the TCP/IP Ports tab.");
  const int editWidth = SecondsEditWidth(b);
  b.SetControl(IDC_TEXT_OUT_RAW_ENABLE, WC_BUTTON, kBox, "Output raw data to socket using TCP/IP",
               b.FindExtent("Output raw data to socket using TCP/IP") + 20, 10);
  // The gap of 16 leaves room for the top edge and title of the group box drawn around these
  // controls afterwards. The x of 14 sets them in from the page's margin of 8.
  b.PosBelow(IDC_TEXT_OUT_RAW_ENABLE, IDC_TEXT_OUT_NOTE, 16, CBuildDlg::kAlignKeep);
  b.SetX(14, IDC_TEXT_OUT_RAW_ENABLE);
  Box(b, IDC_TEXT_OUT_RAW_XML, "XML wrapper and settings", IDC_TEXT_OUT_RAW_ENABLE, 4);
  LabelledEdit(b, IDC_TEXT_OUT_RAW_SECONDS_LABEL, kRawSecondsName, IDC_TEXT_OUT_RAW_SECONDS, IDC_TEXT_OUT_RAW_XML,
               editWidth);
  b.SetControl(IDC_TEXT_OUT_RAW_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Raw data", 0, 0);
  // The box is stretched from the enable box to the seconds field, so both must already be placed.
  // The converted block below hangs from this box and so has to come after it.
  b.DrawBox(IDC_TEXT_OUT_RAW_GROUP, IDC_TEXT_OUT_RAW_ENABLE, IDC_TEXT_OUT_RAW_SECONDS, 6, 4, 10);
  b.SetControl(IDC_TEXT_OUT_ENABLE, WC_BUTTON, kBox, "Output converted data to socket using TCP/IP",
               b.FindExtent("Output converted data to socket using TCP/IP") + 20, 10);
  b.PosBelow(IDC_TEXT_OUT_ENABLE, IDC_TEXT_OUT_RAW_GROUP, 16, CBuildDlg::kAlignKeep);
  b.SetX(14, IDC_TEXT_OUT_ENABLE);
  Box(b, IDC_TEXT_OUT_XML, "XML format (required for Castview Remote)", IDC_TEXT_OUT_ENABLE, 4);
  LabelledEdit(b, IDC_TEXT_OUT_SECONDS_LABEL, kConvertedSecondsName, IDC_TEXT_OUT_SECONDS, IDC_TEXT_OUT_XML,
               editWidth);
  b.SetControl(IDC_TEXT_OUT_CONVERTED_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Converted data", 0, 0);
  // Drawn before the grid is placed, because the grid is positioned under this box.
  b.DrawBox(IDC_TEXT_OUT_CONVERTED_GROUP, IDC_TEXT_OUT_ENABLE, IDC_TEXT_OUT_SECONDS, 6, 4, 10);
  SelectVariablesButton(b, IDC_TEXT_OUT_CONVERTED_GROUP);
  b.SetX(8, IDC_TEXT_OUT_SELECT_VARIABLES);
}

void BuildMarkVariablesTemplate(CBuildDlg& b) {
  Page(b, "Mark Variables");
  // Room for the note shown during a cast; the note is empty otherwise.
  Note(b, "", NoteHeight(b, kMarkNote, kInner));
  SelectVariablesButton(b, IDC_TEXT_OUT_NOTE);
}

// ---- the variable grid

void CConfigureOutputsTextexportGrid::OnSetup() { SetUserSizingMode(0); }

void CConfigureOutputsTextexportGrid::OnDClicked(int, long, RECT*, POINT*, BOOL processed) {
  // Posted rather than called, so the grid finishes handling its mouse message before the modal
  // dialog opens. It arrives in OnCommand just like a click on the button, even when the button is
  // disabled, which is why OnSelectVariables asks IsSelectAllowed itself.
  if (!processed) m_page.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TEXT_OUT_SELECT_VARIABLES, BN_CLICKED), 0);
}

void CConfigureOutputsTextexportGrid::OnRClicked(int, long, int updn, RECT*, POINT*, BOOL processed) {
  // The grid reports the press and the release; one click asks once.
  if (!processed && !updn)
    m_page.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TEXT_OUT_SELECT_VARIABLES, BN_CLICKED), 0);
}

// ---- the variable list page

CConfigureOutputsTextexport::CConfigureOutputsTextexport(BOOL running, CBuildDlg& builder, CConfigCTD& holder,
                                                         UINT helpContext)
    : CDynPropertyPage(builder), m_holder(holder), m_bRunning(running), m_nHelpContext(helpContext) {}

BOOL CConfigureOutputsTextexport::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  SetHelpID(m_nHelpContext);
  // Puts the page's own focus button objects in place of the plain template buttons; this needs
  // the controls that the base call has just created.
  m_focusBefore.SubclassDlgItem(IDC_TEXT_OUT_GRID_BEFORE, this);
  m_focusAfter.SubclassDlgItem(IDC_TEXT_OUT_GRID_AFTER, this);
  m_pGrid = std::make_unique<CConfigureOutputsTextexportGrid>(*this);
  CGridAssist assist = VariableGridAssist();
  assist.SetParent(this);
  // If the grid cannot be built, the page goes on without it: m_pGrid becomes null, and FillGrid
  // and WindowProc test for that.
  if (assist.BuildGridEx(*m_pGrid, IDC_TEXT_OUT_GRID)) {
    // The number of rows is fixed at the page's maximum, however many variables are chosen. Index
    // -1 addresses the headings, and rows count from 0 while their headings count from 1, so row 0
    // is labelled 1.
    m_pGrid->SetNumberRows(GetMaxVariables(), FALSE);
    m_pGrid->SetDefFont(tw::mfc::StockFont(ANSI_VAR_FONT));
    m_pGrid->QuickSetText(0, -1, "Variable Name [unit]");
    m_pGrid->QuickSetText(1, -1, "Digits");
    m_pGrid->QuickSetText(-1, -1, "#");
    for (int row = 0; row < GetMaxVariables(); ++row)
      m_pGrid->QuickSetText(-1, row, std::to_string(row + 1).c_str());
    // Return in the grid is the sheet's Enter.
    m_pGrid->SetNotifyWindow(GetParent());
  } else {
    m_pGrid.reset();
  }
  // Tells SaveAndValidate that the controls exist. A page that was not opened keeps it false and
  // so never overwrites its record with empty fields.
  m_bInitialized = true;
  return TRUE;
}

void CConfigureOutputsTextexport::FillGrid() {
  if (!m_pGrid) return;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  // Every row is blanked and greyed first, so a list that has become shorter leaves no old names
  // behind.
  for (int row = 0; row < GetMaxVariables(); ++row)
    for (int col = 0; col < 2; ++col) {
      m_pGrid->QuickSetText(col, row, "");
      m_pGrid->QuickSetBackColor(col, row, face);
    }
  if (ShowsVariables()) {
    CTextexportData& list = GetVariables();
    const int count = static_cast<int>(list.m_variables.GetSize());
    // Bounded by both the list and the grid: a list longer than GetMaxVariables shows only its
    // first rows.
    for (int row = 0; row < count && row < GetMaxVariables(); ++row) {
      const CTextexportVariable* variable = list.m_variables[row];
      // An entry without a calculation keeps its row, blank and grey. With three entries and the
      // second one empty, rows 0 and 2 are filled and row 1 stays grey, so row numbers still match
      // list positions.
      if (!variable || !variable->m_pCalc) continue;
      m_pGrid->QuickSetText(0, row, variable->m_pCalc->FullName().c_str());
      m_pGrid->QuickSetText(1, row, std::to_string(variable->m_nDecimalDigits).c_str());
      m_pGrid->QuickSetBackColor(0, row, RGB(255, 255, 255));
      m_pGrid->QuickSetBackColor(1, row, RGB(255, 255, 255));
    }
  }
  // The cells are set first and drawn once here.
  m_pGrid->RedrawAll();
}

LRESULT CConfigureOutputsTextexport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GRID_FOCUS_BACKWARD:
      // TRUE asks for the previous tab stop. The search starts at the focus button, not at the
      // grid, so focus lands on the control beyond it instead of coming straight back.
      if (CWnd* before = GetNextDlgTabItem(GetDlgItem(IDC_TEXT_OUT_GRID_BEFORE), TRUE)) before->SetFocus();
      return 1;
    case WM_GRID_FOCUS_FORWARD:
      // FALSE asks for the next tab stop, counted from the button after the grid.
      if (CWnd* after = GetNextDlgTabItem(GetDlgItem(IDC_TEXT_OUT_GRID_AFTER), FALSE)) after->SetFocus();
      return 1;
    case WM_GRID_FOCUS_INTO:
      // Both the object and its window are tested, because this message may come when no grid
      // window exists; it is still reported as handled.
      if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
      return 1;
    default: return CDynPropertyPage::WindowProc(message, wParam, lParam);
  }
}

void CConfigureOutputsTextexport::Enable(UINT id, BOOL enable) {
  // An ID that the page does not have is ignored.
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

BOOL CConfigureOutputsTextexport::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TEXT_OUT_SELECT_VARIABLES && HIWORD(wParam) == BN_CLICKED) {
    OnSelectVariables();
    return TRUE;
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

void CConfigureOutputsTextexport::OnSelectVariables() {
  // Tested here and not only through the button's enabled state, since clicks in the grid arrive
  // without the button.
  if (!IsSelectAllowed()) return;
  CCTD* configuration = m_holder.GetCTD();
  if (!configuration) {
    MessageBox("No instrument selected.");
    return;
  }
  // The dialog works on a separate copy, owned and freed here. The page's list is replaced only
  // when the dialog reports success, so cancelling it changes nothing.
  std::unique_ptr<CSelectVariablesData> copy(GetVariables().MakeSelectVariablesData());
  if (!copy) return;
  if (RunSelectVariablesDialog(GetTabTitle(), GetMaxVariables(), configuration, copy.get())) {
    // The list changes now, not in SaveAndValidate, which stores only the other fields. The grid
    // has to be filled again to show the new list.
    GetVariables().SetFromSelectVariablesData(*copy);
    FillGrid();
  }
}

// ---- the converted-data outputs

CConfigureOutputsTextexportEx::CConfigureOutputsTextexportEx(BOOL running, CBuildDlg& builder, CConfigCTD& holder,
                                                             UINT helpContext, CTextexportDataEx& output)
    : CConfigureOutputsTextexport(running, builder, holder, helpContext), m_output(output) {}

BOOL CConfigureOutputsTextexportEx::OnInitDialog() {
  CConfigureOutputsTextexport::OnInitDialog();
  // The boxes are set before OnEnableChange runs, because it reads their state rather than the
  // record. It also fills the grid, which the base OnInitDialog leaves empty.
  CheckDlgButton(IDC_TEXT_OUT_ENABLE, m_output.m_bEnabled ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_TEXT_OUT_XML, m_output.m_bFormatXML ? BST_CHECKED : BST_UNCHECKED);
  ShowSeconds(this, IDC_TEXT_OUT_SECONDS, m_output.m_dSecondsBetweenUpdates);
  OnEnableChange();
  return TRUE;
}

BOOL CConfigureOutputsTextexportEx::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TEXT_OUT_ENABLE && HIWORD(wParam) == BN_CLICKED) {
    OnEnableChange();
    return TRUE;
  }
  return CConfigureOutputsTextexport::OnCommand(wParam, lParam);
}

void CConfigureOutputsTextexportEx::OnEnableChange() {
  // The state comes from the box, since m_bEnabled is not updated until SaveAndValidate. Turning
  // the output on again therefore leaves the XML box unchecked until the user checks it.
  const BOOL enabled = Checked(IDC_TEXT_OUT_ENABLE);
  Enable(IDC_TEXT_OUT_XML, enabled);
  Enable(IDC_TEXT_OUT_SECONDS, enabled);
  Enable(IDC_TEXT_OUT_SELECT_VARIABLES, enabled);
  if (!enabled) {
    // An output that is off keeps no XML flag: cleared in the record at once.
    CheckDlgButton(IDC_TEXT_OUT_XML, BST_UNCHECKED);
    m_output.m_bFormatXML = 0;
  }
  // Runs for both states, because FillGrid asks ShowsVariables afresh and greys the rows when the
  // list is not to be shown.
  FillGrid();
}

bool CConfigureOutputsTextexportEx::ReadSeconds(UINT id, const char* name, double& seconds) {
  // Told here, and the page stays open: no exception crosses the sheet's OK.
  TWUtility::CEditErrorModes modes(FALSE, TRUE);
  return TWUtility::EditToDoubleTest(GetDlgItem(id), seconds, 2, 0.0, name) != FALSE;
}

bool CConfigureOutputsTextexportEx::Validate() {
  // The number is only tested here and then dropped; SaveAndValidate reads it again.
  double seconds = 0.0;
  return ReadSeconds(IDC_TEXT_OUT_SECONDS, kSecondsName, seconds);
}

// Returning FALSE keeps the user on this tab, so a refused number has to be corrected before
// another tab can be opened.
BOOL CConfigureOutputsTextexportEx::OnKillActive() {
  return Validate() ? CConfigureOutputsTextexport::OnKillActive() : FALSE;
}

int CConfigureOutputsTextexportEx::SaveAndValidate() {
  // Also gives 0 for a page that was not opened; the sheet ignores that result for a page not
  // shown.
  if (!m_bInitialized) return 0;
  double seconds = 0.0;
  // Both reads must succeed before the first assignment, so a refused number leaves these three
  // fields of the record as they were.
  if (!Validate() || !ReadSeconds(IDC_TEXT_OUT_SECONDS, kSecondsName, seconds)) return 0;
  m_output.m_bEnabled = Checked(IDC_TEXT_OUT_ENABLE) ? 1 : 0;
  m_output.m_bFormatXML = Checked(IDC_TEXT_OUT_XML) ? 1 : 0;
  m_output.m_dSecondsBetweenUpdates = seconds;
  return 1;
}

// ---- Shared File Out

CConfigureOutputsSharedFile::CConfigureOutputsSharedFile(BOOL running, CBuildDlg& builder, CConfigCTD& holder,
                                                         CSharedFileOutputData& output)
    : CConfigureOutputsTextexportEx(running, builder, holder, kSharedFileOutHelpContext, output), m_file(output) {}

BOOL CConfigureOutputsSharedFile::OnInitDialog() {
  CConfigureOutputsTextexportEx::OnInitDialog();
  // Set after the base has run, since the base creates the controls.
  SetDlgItemText(IDC_TEXT_OUT_FILE, m_file.GetFilePath().c_str());
  return TRUE;
}

BOOL CConfigureOutputsSharedFile::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TEXT_OUT_SELECT_FILE && HIWORD(wParam) == BN_CLICKED) {
    OnSelectFile();
    return TRUE;
  }
  return CConfigureOutputsTextexportEx::OnCommand(wParam, lParam);
}

void CConfigureOutputsSharedFile::OnEnableChange() {
  // The base handles the controls common to the converted-data outputs; the file field and its
  // button then follow the same box. The path text stays in the field when the output is off.
  CConfigureOutputsTextexportEx::OnEnableChange();
  const BOOL enabled = Checked(IDC_TEXT_OUT_ENABLE);
  Enable(IDC_TEXT_OUT_FILE, enabled);
  Enable(IDC_TEXT_OUT_SELECT_FILE, enabled);
}

void CConfigureOutputsSharedFile::OnSelectFile() {
  CString current;
  GetDlgItemText(IDC_TEXT_OUT_FILE, current);
  std::string name = static_cast<LPCTSTR>(current);
  const std::string::size_type dot = name.rfind('.');
  const std::string::size_type slash = name.find_last_of("\\/");
  // A dot counts as the start of an extension only after the last slash of either kind. In
  // C:\data\cast.txt it does, and C:\data\cast is offered; in C:\run.1\cast the dot belongs to the
  // folder, so there is no extension and the name is cleared.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  // The dialog offers the name without its extension, so that the type chosen gives it one.
  if (hasExtension && dot > 0)
    name.erase(dot);
  else
    name.clear();
  const bool xml = Checked(IDC_TEXT_OUT_XML);
  // The XML box picks both the default extension and the first file type. A cleared name is passed
  // as null, so the dialog opens without a suggestion.
  CFileDialog dialog(FALSE, xml ? "xml" : "txt", name.empty() ? nullptr : name.c_str(),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     xml ? "XML Files (*.xml)|*.xml|All files (*.*)|*.*||"
                         : "Text Files (*.txt)|*.txt|All files (*.*)|*.*||",
                     this);
  dialog.m_ofn.lpstrTitle = "File name for shared file output";
  // Only the field changes here; the path reaches the record when the page is saved, and
  // cancelling the dialog leaves the field alone.
  if (dialog.DoModal() == IDOK) SetDlgItemText(IDC_TEXT_OUT_FILE, dialog.GetPathName());
}

int CConfigureOutputsSharedFile::SaveAndValidate() {
  // Checked before the path is stored, so a refused interval does not leave a new path beside old
  // settings. The base then stores the shared fields and gives the result.
  if (!m_bInitialized || !Validate()) return 0;
  CString path;
  GetDlgItemText(IDC_TEXT_OUT_FILE, path);
  m_file.SetFilePath(static_cast<LPCTSTR>(path));
  return CConfigureOutputsTextexportEx::SaveAndValidate();
}

// ---- TCP/IP Out

CConfigureOutputsWindowsSockets::CConfigureOutputsWindowsSockets(BOOL running, CBuildDlg& builder,
                                                                 CConfigCTD& holder, CWindowsSocketOutputData& output)
    : CConfigureOutputsTextexportEx(running, builder, holder, kTcpIpOutHelpContext, output), m_socket(output) {}

BOOL CConfigureOutputsWindowsSockets::OnInitDialog() {
  CConfigureOutputsTextexportEx::OnInitDialog();
  // The raw boxes are set before OnRawChange, which reads them to enable or grey the raw controls.
  CheckDlgButton(IDC_TEXT_OUT_RAW_ENABLE, m_socket.m_bOutputRawDataToSocket ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_TEXT_OUT_RAW_XML, m_socket.m_bPublishSettingsForRawData ? BST_CHECKED : BST_UNCHECKED);
  ShowSeconds(this, IDC_TEXT_OUT_RAW_SECONDS, m_socket.m_dSecondsBetweenRawDataUpdates);
  OnRawChange();
  return TRUE;
}

BOOL CConfigureOutputsWindowsSockets::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TEXT_OUT_RAW_ENABLE && HIWORD(wParam) == BN_CLICKED) {
    OnRawChange();
    return TRUE;
  }
  return CConfigureOutputsTextexportEx::OnCommand(wParam, lParam);
}

// Raw output is switched independently of converted output. The grid is not refilled, as this box
// touches only the raw controls. Switching raw output off clears its XML flag in the record at
// once, not on saving.
void CConfigureOutputsWindowsSockets::OnRawChange() {
  const BOOL enabled = Checked(IDC_TEXT_OUT_RAW_ENABLE);
  Enable(IDC_TEXT_OUT_RAW_XML, enabled);
  Enable(IDC_TEXT_OUT_RAW_SECONDS, enabled);
  if (!enabled) {
    CheckDlgButton(IDC_TEXT_OUT_RAW_XML, BST_UNCHECKED);
    m_socket.m_bPublishSettingsForRawData = 0;
  }
}

bool CConfigureOutputsWindowsSockets::Validate() {
  double seconds = 0.0;
  // The raw interval is tested first, and a refusal there skips the second test, so the user is
  // told about one field at a time. The shared variable is just a place for the numbers, which are
  // not kept.
  return ReadSeconds(IDC_TEXT_OUT_RAW_SECONDS, kRawSecondsName, seconds) &&
         ReadSeconds(IDC_TEXT_OUT_SECONDS, kConvertedSecondsName, seconds);
}

int CConfigureOutputsWindowsSockets::SaveAndValidate() {
  if (!m_bInitialized || !Validate()) return 0;
  double rawSeconds = 0.0;
  // The result can be ignored because Validate has just accepted the same text; this call only
  // fetches the number.
  ReadSeconds(IDC_TEXT_OUT_RAW_SECONDS, kRawSecondsName, rawSeconds);
  m_socket.m_bOutputRawDataToSocket = Checked(IDC_TEXT_OUT_RAW_ENABLE) ? 1 : 0;
  m_socket.m_bPublishSettingsForRawData = Checked(IDC_TEXT_OUT_RAW_XML) ? 1 : 0;
  m_socket.m_dSecondsBetweenRawDataUpdates = rawSeconds;
  // The raw fields are stored by now; the base stores the converted-data fields and its result
  // becomes the page's.
  return CConfigureOutputsTextexportEx::SaveAndValidate();
}

// ---- Mark Variables

BOOL CConfigureOutputsMarkVariables::OnInitDialog() {
  CConfigureOutputsTextexport::OnInitDialog();
  // The note explains why the button is greyed during a cast and is empty otherwise.
  SetDlgItemText(IDC_TEXT_OUT_NOTE, m_bRunning ? kMarkNote : "");
  Enable(IDC_TEXT_OUT_SELECT_VARIABLES, !m_bRunning);
  // The base does not fill the grid on opening, so it is done here. This happens during a cast
  // too, when the button is disabled.
  FillGrid();
  return TRUE;
}

}  // namespace CV2004
