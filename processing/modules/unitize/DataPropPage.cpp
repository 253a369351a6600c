/*
 * Lays out and runs the Data Setup page, carrying values between its controls and the shared
 * CUnitizePsu. OnInitDialog fills the lists, loads the controls and sets m_bLoaded; until then
 * Reload, EnableForRun and TakeStartTimeChoice do nothing, as there are no controls to touch.
 * Edits mostly stay in the controls until OnKillActive has ReadControls store them and tells the
 * file page whether a run may start. The create-file choice is stored at once, because other
 * controls depend on it. The tables at the top drive layout, filling, loading and reading alike.
 */
#include "processing/modules/unitize/DataPropPage.h"

#include <algorithm>
#include <filesystem>

#include "platform/calc/StaticDataPage.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"
#include "processing/modules/unitize/ConvertCalcDlg.h"
#include "processing/modules/unitize/Unitize.h"
#include "processing/modules/unitize/UnitizeFilePropPage.h"
#include "processing/modules/unitize/UnitizePsu.h"

namespace {

using P = CDataPropPage;

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// There is no CBS_SORT here, so entries stay in the order they are added. The setup stores list
// positions, and sorting would change what they mean.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// In these four arrays the position of a text is the value kept in the setup. Add new choices at
// the end, or stored settings will select a different entry.
const char* const kFormats[] = {"ASCII output", "Binary output"};
const char* const kFromCast[] = {"Upcast and downcast", "Downcast"};
const char* const kCreateFile[] = {"Create converted data (.CNV) file only", "Create bottle (.ROS) file only",
                                   "Create both data and bottle file"};
const char* const kScanRangeSources[] = {"Auto-Fire Module or Sipper (.AFM) file", "Bottle log (.BL) file",
                                         "Bottle scan range (.BSR) file", "Scans marked with bottle confirm bit"};

// Ties a drop-down list to its texts and, by pointer to member, to the setup field holding the
// selected position. One loop can then fill, load or store all the lists without naming a field.
struct SListControl {
  UINT id;
  const char* const* items;
  int count;
  CRange<int> CUnitizePsu::*field;
};
// In table order.
const SListControl kLists[] = {
    {P::IDC_OUTPUT_FORMAT, kFormats, 2, &CUnitizePsu::m_OutputFormat},
    {P::IDC_FROM_CAST, kFromCast, 2, &CUnitizePsu::m_FromCast},
    {P::IDC_CREATE_FILE, kCreateFile, 3, &CUnitizePsu::m_CreateFile},
    {P::IDC_SCAN_RANGE_SOURCE, kScanRangeSources, 4, &CUnitizePsu::m_ScanRangeSource},
};

// The labelled rows below the first check box, in page order.
struct SRow {
  UINT label;
  const char* text;
  UINT control;
};
const SRow kRows[] = {
    {P::IDC_SKIP_LABEL, "Scans to skip over", P::IDC_SCANS_TO_SKIP},
    {P::IDC_PROCESS_LABEL, "Scans to process", P::IDC_SCANS_TO_PROCESS},
    {P::IDC_FORMAT_LABEL, "Output format", P::IDC_OUTPUT_FORMAT},
    {P::IDC_FROM_CAST_LABEL, "Convert data from", P::IDC_FROM_CAST},
    {P::IDC_CREATE_LABEL, "Create file types", P::IDC_CREATE_FILE},
    {P::IDC_SOURCE_LABEL, "Source of scan range data", P::IDC_SCAN_RANGE_SOURCE},
    {P::IDC_OFFSET_LABEL, "Scan range offset [s]", P::IDC_OFFSET},
    {P::IDC_DURATION_LABEL, "Scan range duration [s]", P::IDC_DURATION},
};

// Tells BuildTemplate whether a row gets a drop-down list or an edit box; a control missing from
// kLists becomes an edit box.
bool IsListControl(UINT id) {
  return std::any_of(std::begin(kLists), std::end(kLists), [id](const SListControl& l) { return l.id == id; });
}

// Takes the widest text over all the lists, so that they share one width and their right edges
// line up.
int ListWidth(const CBuildDlg& b) {
  int widest = 0;
  for (const SListControl& l : kLists) widest = std::max(widest, b.FindMaxExtent(l.items, l.count));
  return widest + 16;  // the drop-down arrow
}

}  // namespace

// Works from the top down, since positions are taken from controls already placed. Moving a block
// means checking which control the next one hangs on.
void CDataPropPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  const char* toEnd = "Process scans to end of file";
  b.SetControl(IDC_TO_END, WC_BUTTON, kCheck, toEnd, b.FindExtent(toEnd) + 16, 10);
  b.SetX(8, IDC_TO_END);
  b.SetY(8, IDC_TO_END);
  int labelWidth = 0;
  // The widest label sets one column for all rows: with a width of 90, the controls start at 8 +
  // 90 + 6 = 104.
  for (const SRow& row : kRows) labelWidth = std::max(labelWidth, b.FindExtent(row.text));
  const int listWidth = ListWidth(b);
  UINT above = IDC_TO_END;
  for (const SRow& row : kRows) {
    b.SetControl(row.label, WC_STATIC, kLabel, row.text, labelWidth, 8);
    if (IsListControl(row.control)) {
      b.SetComboBox(row.control, kList, listWidth, 60);
    } else {
      b.SetControl(row.control, WC_EDIT, kEdit, "", 48, 12);
    }
    // Rows hang on the label above, not on its control, so the differing heights of lists and edit
    // boxes do not disturb the spacing.
    b.PosBelow(row.label, above, above == IDC_TO_END ? 8 : 6, CBuildDlg::kAlignLeft);
    b.SetX(8 + labelWidth + 6, row.control);
    // An edit box is 12 high and its label 8, so starting it 2 higher centres the text beside it.
    b.SetY(b.GetY(row.label) - 2, row.control);
    above = row.label;
  }
  const char* merge = "Merge separate header file";
  b.SetControl(IDC_MERGE_HEADER, WC_BUTTON, kCheck, merge, b.FindExtent(merge) + 16, 10);
  b.PosBelow(IDC_MERGE_HEADER, above, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELECT_VARIABLES, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
               "Select Output Variables...", b.FindExtent("Select Output Variables...") + 12, 14);
  b.PosBelow(IDC_SELECT_VARIABLES, IDC_MERGE_HEADER, 6, CBuildDlg::kAlignLeft);

  const char* radios[] = {"Instrument's time stamp", "NMEA time", "System UTC", "Upload time"};
  const int radioWidth = b.FindMaxExtent(radios, 4) + 16;
  for (int i = 0; i < 4; ++i) {
    // WS_GROUP on the first button alone makes the four one group, in which checking one clears
    // the others. Their ids must stay consecutive, as the loop and the later range calls count up
    // from IDC_START_INSTRUMENT.
    const DWORD style = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0);
    b.SetControl(IDC_START_INSTRUMENT + static_cast<UINT>(i), WC_BUTTON, style, radios[i], radioWidth, 10);
  }
  b.PosBelow(IDC_START_INSTRUMENT, IDC_SELECT_VARIABLES, 16, CBuildDlg::kAlignLeft);
  b.SetX(b.GetX(IDC_SELECT_VARIABLES) + 6, IDC_START_INSTRUMENT);
  b.PosBelow(IDC_START_NMEA, IDC_START_INSTRUMENT, 4, CBuildDlg::kAlignLeft);
  // The buttons stand two by two: instrument over NMEA on the left, system UTC over upload on the
  // right. The right column starts at least 50 further on; a radioWidth of 96 gives 100, one of 40
  // gives 50.
  b.SetX(b.GetX(IDC_START_INSTRUMENT) + std::max(50, radioWidth + 4), IDC_START_SYSTEM_UTC);
  b.SetY(b.GetY(IDC_START_INSTRUMENT), IDC_START_SYSTEM_UTC);
  b.PosBelow(IDC_START_UPLOAD, IDC_START_SYSTEM_UTC, 4, CBuildDlg::kAlignLeft);
  // Created without a size, because DrawBox fits it to the buttons once they are placed. The
  // prompt check box below needs that final size.
  b.SetControl(IDC_START_TIME_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Source for start time in output .cnv header",
               0, 0);
  b.DrawBox(IDC_START_TIME_GROUP, IDC_START_INSTRUMENT, IDC_START_UPLOAD, 6, 4, 10);
  const char* prompt = "Prompt for start time and/or note";
  b.SetControl(IDC_PROMPT, WC_BUTTON, kCheck, prompt, b.FindExtent(prompt) + 16, 10);
  b.PosBelow(IDC_PROMPT, IDC_START_TIME_GROUP, 6, CBuildDlg::kAlignLeft);
}

// Keeps plain pointers to the setup and the file page, so both must outlive this page.
CDataPropPage::CDataPropPage(CBuildDlg& builder, CUnitizePsu* setup, CUnitizeFilePropPage* filePage)
    : CDynPropertyPage(builder, "Data Setup"), m_pSetup(setup), m_pFilePage(filePage) {}

BOOL CDataPropPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  for (const SListControl& l : kLists) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(l.id))) {
      list->ResetContent();
      for (int i = 0; i < l.count; ++i) list->AddString(l.items[i]);
    }
  }
  // Must follow the filling above: SetCurSel on an empty list selects nothing.
  LoadControls();
  m_bLoaded = true;
  return TRUE;
}

void CDataPropPage::Reload() {
  // A page not yet shown needs no reload, because OnInitDialog will load the same setup.
  if (m_bLoaded) LoadControls();
}

// Overwrites whatever the controls hold, including edits not yet read back, then derives from the
// setup which controls are enabled.
void CDataPropPage::LoadControls() {
  CUnitizePsu& s = *m_pSetup;
  CheckDlgButton(IDC_TO_END, s.m_ProcessScansToEnd ? BST_CHECKED : BST_UNCHECKED);
  TWUtility::IntToEdit(s.m_ScansToSkip, GetDlgItem(IDC_SCANS_TO_SKIP));
  TWUtility::IntToEdit(s.m_ScansToProcess, GetDlgItem(IDC_SCANS_TO_PROCESS));
  CheckDlgButton(IDC_MERGE_HEADER, s.m_MergeHeaderFile ? BST_CHECKED : BST_UNCHECKED);
  for (const SListControl& l : kLists) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(l.id))) list->SetCurSel((s.*l.field).GetValue());
  }
  TWUtility::DoubleToEdit(s.m_ScanRangeOffset, GetDlgItem(IDC_OFFSET), "%g");
  TWUtility::DoubleToEdit(s.m_ScanRangeDuration, GetDlgItem(IDC_DURATION), "%g");
  const int first = static_cast<int>(IDC_START_INSTRUMENT);
  // Options 0 to 3 map to ids 402 to 405. A stored 7 would give 409, the prompt check box; the
  // clamp brings it back to 405, and -1 becomes 402.
  const int radio = std::clamp(first + s.m_StartTimeOption, first, static_cast<int>(IDC_START_UPLOAD));
  CheckRadioButton(IDC_START_INSTRUMENT, IDC_START_UPLOAD, radio);
  CheckDlgButton(IDC_PROMPT, s.m_PromptForNoteAndOrStartTime ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* w = GetDlgItem(IDC_SCANS_TO_PROCESS)) w->EnableWindow(s.m_ProcessScansToEnd ? FALSE : TRUE);
  EnableScanRangeControls();
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined gives false instead of an
  // exception. Choosing variables needs an existing configuration file, so a missing file or a
  // folder greys the button.
  const bool configuration = std::filesystem::is_regular_file(s.m_InstrumentPath, ec);
  if (CWnd* w = GetDlgItem(IDC_SELECT_VARIABLES)) w->EnableWindow(configuration ? TRUE : FALSE);
}

// Scan ranges matter only when a bottle file is written, that is for choices 1 and 2 of
// kCreateFile. The choice is read from the setup, not the list, so a caller must store it first.
void CDataPropPage::EnableScanRangeControls() {
  const BOOL ranges = m_pSetup->m_CreateFile.GetValue() != 0 ? TRUE : FALSE;
  for (UINT id : {IDC_SCAN_RANGE_SOURCE, IDC_OFFSET, IDC_DURATION}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(ranges);
  }
}

void CDataPropPage::EnableForRun(bool enable) {
  if (!m_bLoaded) return;
  if (enable) {
    // Sets the controls whose state depends on the setup: scans to process, the three scan range
    // controls and the variables button. The list below leaves those five out, as enabling them
    // there would undo the conditions.
    LoadControls();
    for (UINT id : {IDC_TO_END, IDC_SCANS_TO_SKIP, IDC_OUTPUT_FORMAT, IDC_FROM_CAST, IDC_CREATE_FILE, IDC_MERGE_HEADER,
                    IDC_START_INSTRUMENT, IDC_START_NMEA, IDC_START_SYSTEM_UTC, IDC_START_UPLOAD, IDC_PROMPT}) {
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
    }
    return;
  }
  for (UINT id : {IDC_TO_END, IDC_SCANS_TO_SKIP, IDC_SCANS_TO_PROCESS, IDC_OUTPUT_FORMAT, IDC_FROM_CAST,
                  IDC_CREATE_FILE, IDC_SCAN_RANGE_SOURCE, IDC_OFFSET, IDC_DURATION, IDC_MERGE_HEADER,
                  IDC_SELECT_VARIABLES, IDC_START_INSTRUMENT, IDC_START_NMEA, IDC_START_SYSTEM_UTC, IDC_START_UPLOAD,
                  IDC_PROMPT}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  }
}

void CDataPropPage::TakeStartTimeChoice() {
  if (!m_bLoaded) return;
  const int checked = GetCheckedRadioButton(IDC_START_INSTRUMENT, IDC_START_UPLOAD);
  // With no button checked the id is 0, which counts as option 0 and not as a negative number.
  // Otherwise 404 gives 404 - 402 = 2.
  m_pSetup->m_StartTimeOption = checked == 0 ? 0 : checked - static_cast<int>(IDC_START_INSTRUMENT);
  m_pSetup->m_PromptForNoteAndOrStartTime = IsDlgButtonChecked(IDC_PROMPT) == BST_CHECKED ? 1 : 0;
}

// Stores field by field and stops at the first refused value: fields before it are already in the
// setup, those after it keep their old values.
bool CDataPropPage::ReadControls() {
  // A refused value is told by the reader; the page decides to stay.
  TWUtility::CEditErrorModes modes(FALSE, TRUE);
  CUnitizePsu& s = *m_pSetup;
  s.m_ProcessScansToEnd = IsDlgButtonChecked(IDC_TO_END) == BST_CHECKED ? 1 : 0;
  // The readers work on local copies, so a field of the setup changes only after its text was
  // accepted.
  int skip = s.m_ScansToSkip, process = s.m_ScansToProcess;
  if (!TWUtility::EditToIntTest(GetDlgItem(IDC_SCANS_TO_SKIP), skip, 2, 0)) return false;
  s.m_ScansToSkip = skip;
  if (!TWUtility::EditToIntTest(GetDlgItem(IDC_SCANS_TO_PROCESS), process, 1, 0)) return false;
  s.m_ScansToProcess = process;
  s.m_MergeHeaderFile = IsDlgButtonChecked(IDC_MERGE_HEADER) == BST_CHECKED ? 1 : 0;
  for (const SListControl& l : kLists) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(l.id))) (s.*l.field).SetValue(list->GetCurSel());
  }
  double offset = s.m_ScanRangeOffset, duration = s.m_ScanRangeDuration;
  if (!TWUtility::EditToDouble(GetDlgItem(IDC_OFFSET), offset)) return false;
  s.m_ScanRangeOffset = offset;
  if (!TWUtility::EditToDoubleTest(GetDlgItem(IDC_DURATION), duration, 1, 0.0)) return false;
  s.m_ScanRangeDuration = duration;
  TakeStartTimeChoice();
  return true;
}

BOOL CDataPropPage::OnKillActive() {
  // The base class is asked only when the values were accepted. Returning FALSE keeps the user on
  // this page.
  const bool valid = ReadControls() && CDynPropertyPage::OnKillActive();
  m_pFilePage->m_bMayStart = valid ? 1 : 0;
  return valid ? TRUE : FALSE;
}

void CDataPropPage::OnSelectVariables() {
  CUnitize* module = m_pFilePage->m_pUnitize;
  // The dialog starts from the library's settings: first those the
  // Miscellaneous page shows.
  module->TakePageSettings();
  // The position is passed by address so that the dialog can reopen where it was left. The
  // configuration is fetched at each click, never kept here.
  CConvertCalcDlg::SelectOutputVariables(&m_pSetup->m_CalcArray, &m_nVariablePosition, module->m_ConfigCTD.GetCTD(),
                                         m_pFilePage->InconsistentWarning(), module->m_pMiscPage, this);
}

BOOL CDataPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_TO_END && code == BN_CLICKED) {
    // The automatic check box has already changed when the click arrives, so its new state can be
    // read directly. The setup follows later, in ReadControls.
    if (CWnd* w = GetDlgItem(IDC_SCANS_TO_PROCESS)) w->EnableWindow(IsDlgButtonChecked(IDC_TO_END) == BST_CHECKED ? FALSE : TRUE);
    return TRUE;
  }
  if (id == IDC_CREATE_FILE && code == CBN_SELCHANGE) {
    // Stored before the next call because EnableScanRangeControls looks at the setup. Selecting an
    // entry with SetCurSel sends no CBN_SELCHANGE, so LoadControls does not end up here.
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_CREATE_FILE))) m_pSetup->m_CreateFile.SetValue(list->GetCurSel());
    EnableScanRangeControls();
    m_pFilePage->RefreshOutputFile();
    return TRUE;
  }
  if (id == IDC_SELECT_VARIABLES && code == BN_CLICKED) {
    OnSelectVariables();
    return TRUE;
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}
