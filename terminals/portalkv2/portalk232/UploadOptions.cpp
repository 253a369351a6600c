/*
 * Asks for a data file, then runs a sheet on which the user picks format, block size and part of
 * the memory, and writes the choices into the caller's CUploadParameters. ShowUploadOptions gives
 * the chosen path to the options page before the sheet opens. While it is open, the page keeps
 * working values in its members and swaps the two range edits in and out of the parameters as the
 * selection changes. Upload runs through the sheet's OnUpload to the page's OnOK, which stores
 * everything and then asks about files that exist already; a zero from it keeps the sheet open.
 */
#include "terminals/portalkv2/portalk232/UploadOptions.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/config/ConfigDlg.h"
#include "platform/config/SensorKinds.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/utility/Help.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/QueryOverwriteMultipleFilesDialog.h"
#include "terminal/link/Settings.h"
#include "terminal/link/SummaryColumns.h"
#include "terminals/portalkv2/portalk232/SerialPorts.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

namespace {

constexpr int kDefaultBlockSize = 100000;
constexpr int kInductiveModemBlockSize = 800;
// A selection's number is at once the offset of its radio button from IDC_SELECTION_FIRST, its row
// in kViews and its case in ShowSelection and StoreRange, so a new selection has to be added in
// all of them.
constexpr int kSelections = 6;
constexpr const char* kXmlFilter = "XML files (*.xml)|*.xml||";

// The folder of a path with its separator.
std::string FolderOf(const std::string& path) {
  // The separator is kept: C:\data\cast.xml gives C:\data\, and a bare file name gives an empty
  // string.
  const std::size_t at = tw::os::LastPathSeparator(path);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// What a selection shows in the range group: its title, the two labels and
// whether each edit shows and takes input.
struct SSelectionView {
  const char* group;
  const char* first;
  const char* count;  // null: the count label is hidden
  // groupShown governs the box and the labels, apart from the edits, which have flags of their
  // own.
  bool firstShown, firstEnabled, countShown, countEnabled, groupShown;
};
// Row 0 hides the whole group, since all data needs no range. Row 1 shows first cast and count but
// locks both, as they follow from the memory. Row 5 has no count, because a single cast is always
// one.
constexpr SSelectionView kViews[kSelections] = {
    {"Address range", "Beginning with byte #", "Number of bytes to upload", false, false, false, false, false},
    {"Profile range", "Beginning with cast #", "Number of casts to upload", true, false, true, false, true},
    {"Profile range", "Beginning with cast #", "Number of casts to upload", true, true, true, true, true},
    {"Scan range", "Beginning with scan #", "Number of scans to upload", true, true, true, true, true},
    {"Address range", "Beginning with byte #", "Number of bytes to upload", true, true, true, true, true},
    {"Profile", "Cast #", nullptr, true, true, false, false, true},
};

}  // namespace

// ---- the sheets' buttons

BOOL CUploadSheetBase::OnInitDialog() {
  // The base class goes first: the code below measures the first page's window and the standard
  // Cancel button, and gives up on its own buttons when either is not there.
  const BOOL result = CPropertySheet::OnInitDialog();
  CPropertyPage* page = GetPage(0);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (!page || !page->m_hWnd || !cancel) {
    TWUtility::CDiagnostics::Log("An upload sheet without pages.", TWUtility::CDiagnostics::LOG_ERRORS);
    return result;
  }
  CRect pageRect, buttonRect;
  page->GetWindowRect(&pageRect);
  ScreenToClient(&pageRect);
  // The standard Cancel button lends its top and bottom to the new row; it is itself hidden at the
  // end, so it must be measured while still in its place.
  cancel->GetWindowRect(&buttonRect);
  ScreenToClient(&buttonRect);
  const int width = (pageRect.Width() - 9) / 3;
  int x = pageRect.left;
  const struct {
    CButton* button;
    const char* text;
    UINT id;
    DWORD style;
  } row[] = {{&m_buttonHelp, "Help", IDC_SHEET_HELP, BS_PUSHBUTTON},
             {&m_buttonUpload, "Upload", IDC_SHEET_UPLOAD, BS_DEFPUSHBUTTON},
             {&m_buttonCancel, "Cancel", IDC_SHEET_CANCEL, BS_PUSHBUTTON}};
  for (const auto& b : row) {
    b.button->Create(b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | b.style,
                     CRect(x, buttonRect.top, x + width, buttonRect.bottom), this, b.id);
    x += width + 6;
  }
  // The standard buttons are hidden rather than destroyed, and one that the sheet does not have is
  // skipped.
  for (UINT standard : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(ID_APPLY_NOW)})
    if (CWnd* button = GetDlgItem(static_cast<int>(standard))) button->ShowWindow(SW_HIDE);
  return result;
}

BOOL CUploadSheetBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_SHEET_UPLOAD:
      OnUpload();
      return TRUE;
    case IDC_SHEET_CANCEL:
      // Ends with the sheet's own id instead of IDCANCEL, so a caller of DoModal gets 1082 for
      // this button.
      EndDialog(IDC_SHEET_CANCEL);
      return TRUE;
    case IDC_SHEET_HELP:
      TWUtility::CHelp::LaunchHtmlHelp(kUploadHelpContext, TWUtility::CHelp::kContext);
      return TRUE;
    default:
      return CPropertySheet::OnCommand(wParam, lParam);
  }
}

// ---- the options page

void CUploadPropertyPage::RegisterTemplate() {
  // Each page constructed calls this, so a template that is already registered is left as it is.
  if (tw::mfc::FindDialogResource(IDD_UPLOAD_DATA)) return;
  DLGTEMPLATE t;
  t.style = WS_CHILD | WS_CAPTION | DS_SETFONT;
  t.caption = "Upload Data";
  t.cx = 300;
  t.cy = 226;
  using tw::mfc::AddDialogItem;
  AddDialogItem(t, "Button", IDC_FORMAT_GROUP, BS_GROUPBOX, "Upload format", 7, 4, 92, 38);
  AddDialogItem(t, "Button", IDC_TEXT, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "Text", 14, 15, 70, 10);
  AddDialogItem(t, "Button", IDC_BINARY, BS_AUTORADIOBUTTON, "Binary", 14, 27, 70, 10);
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Block size [bytes]", 7, 46, 92, 30);
  AddDialogItem(t, "Edit", IDC_BLOCK_SIZE, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, "", 14, 58, 78, 12);
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Memory summary", 7, 80, 92, 104);
  AddDialogItem(t, "Static", IDC_MEMORY_SUMMARY, SS_LEFTNOWORDWRAP | SS_NOPREFIX, "", 12, 92, 48, 88);
  AddDialogItem(t, "Static", IDC_MEMORY_SUMMARY_VALUES, SS_LEFTNOWORDWRAP | SS_NOPREFIX, "", 61, 92, 35, 88);
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Upload data options", 106, 4, 187, 88);
  const char* const choices[kSelections] = {"All data as a single file", "All data separated by cast",
                                            "By cast number range",      "By scan number range",
                                            "By address range",          "From a single cast"};
  for (int i = 0; i < kSelections; ++i) {
    // Only the first radio carries WS_GROUP, so the six exclude one another; their group ends at
    // the IDC_FIRST edit, which carries the style again. The rows are 12 units apart, from 15 for
    // the first to 75 for the last.
    DLGITEMTEMPLATE& radio = AddDialogItem(t, "Button", IDC_SELECTION_FIRST + i,
                                           BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), choices[i], 113,
                                           static_cast<short>(15 + 12 * i), 170, 10);
    // By address range is there for the engineers only.
    if (i == 4) radio.style = (radio.style & ~WS_VISIBLE) | WS_DISABLED;
  }
  AddDialogItem(t, "Button", IDC_RANGE_GROUP, BS_GROUPBOX, "Address range", 106, 96, 187, 44);
  AddDialogItem(t, "Static", IDC_FIRST_LABEL, SS_LEFT, "Beginning with byte #", 113, 108, 110, 10);
  AddDialogItem(t, "Edit", IDC_FIRST, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, "", 226, 106, 60, 12);
  AddDialogItem(t, "Static", IDC_COUNT_LABEL, SS_LEFT, "Number of bytes to upload", 113, 124, 110, 10);
  AddDialogItem(t, "Edit", IDC_COUNT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 226, 122, 60, 12);
  AddDialogItem(t, "Button", IDC_BAUD_GROUP, BS_GROUPBOX, "Baud rate for upload", 106, 144, 187, 40);
  AddDialogItem(t, "ComboBox", IDC_BAUD, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, "", 113, 155, 60, 120);
  AddDialogItem(t, "Static", IDC_NOTE, SS_LEFT, "Not applicable unless device type = TWL95.", 113, 171, 175, 10);
  // The check box and the Coefficients button lie in the same box as the baud list and its note.
  // OnInitDialog hides one pair or the other, so they are never meant to be seen together.
  AddDialogItem(t, "Button", IDC_HYSTERESIS, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, "Apply hysteresis correction", 113,
                156, 110, 10);
  AddDialogItem(t, "Button", IDC_COEFFICIENTS, BS_PUSHBUTTON | WS_TABSTOP, "Coefficients...", 226, 154, 60, 14);
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Upload file", 7, 188, 286, 32);
  AddDialogItem(t, "Edit", IDC_PATH, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, "", 14, 201, 214, 12);
  AddDialogItem(t, "Button", IDC_BROWSE, BS_PUSHBUTTON | WS_TABSTOP, "Browse...", 233, 200, 53, 14);
  tw::mfc::AddDialogResource(IDD_UPLOAD_DATA, t);
}

CUploadPropertyPage::CUploadPropertyPage(TWTerminal::CUploadParameters* parameters, bool rs485, bool inductiveModem)
    : CPropertyPage(IDD_UPLOAD_DATA), m_bRs485(rs485 || inductiveModem), m_bInductiveModem(inductiveModem),
      m_pParameters(parameters) {
  RegisterTemplate();
  // Both start equal, so the first change of selection stores the edits under the selection that
  // was really on show.
  m_nSelection = m_nPreviousSelection = parameters->m_nSelection;
  // The RS-485 page leaves only these two radios visible, so any other remembered choice falls
  // back to all data as a single file.
  if (rs485 && m_nSelection != TWTerminal::UPLOAD_ALL_SINGLE_FILE && m_nSelection != TWTerminal::UPLOAD_SCAN_RANGE)
    m_nSelection = m_nPreviousSelection = TWTerminal::UPLOAD_ALL_SINGLE_FILE;
  // Without profiles no choice by cast can be made, whatever was chosen last.
  if (parameters->m_nProfiles == 0 &&
      (m_nSelection == TWTerminal::UPLOAD_ALL_BY_CAST || m_nSelection == TWTerminal::UPLOAD_CAST_RANGE ||
       m_nSelection == TWTerminal::UPLOAD_SINGLE_CAST))
    m_nSelection = m_nPreviousSelection = TWTerminal::UPLOAD_ALL_SINGLE_FILE;
}

// Decides which memory figures are shown, whether a baud rate is offered and stored, and whether
// the oxygen controls can appear. TWL61377 is treated like a TWL95 throughout.
bool CUploadPropertyPage::IsTwl95() const {
  const std::string type = m_pParameters->GetDeviceType();
  return type == "TWL95" || type == "TWL61377";
}

void CUploadPropertyPage::SetPath(const std::string& path) {
  m_strPath = path;
  const std::size_t at = tw::os::LastPathSeparator(path);
  m_strFileName = at == std::string::npos ? path : path.substr(at + 1);
  // ShowUploadOptions calls this before the page has a window; the path then waits in the member
  // until OnInitDialog puts it in the edit.
  if (m_hWnd) SetDlgItemText(IDC_PATH, m_strPath.c_str());
}

BOOL CUploadPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  TWTerminal::CUploadParameters& p = *m_pParameters;
  const bool twl95 = IsTwl95();
  char summary[256];
  if (twl95)
    std::snprintf(summary, sizeof summary, "Bytes\t\t%d\nBytesFree\t%d\nSamples\t%d", p.m_nBytes, p.m_nBytesFree,
                  p.m_nSamples);
  else
    std::snprintf(summary, sizeof summary, "Bytes\t\t%d\nSamples\t%d\nSamplesFree\t%d\nSampleLength\t%d\nProfiles\t\t%d",
                  p.m_nBytes, p.m_nSamples, p.m_nSamplesFree, p.m_nSampleLength, p.m_nProfiles);
  m_strMemorySummary = summary;
  TWTerminal::ShowSummaryColumns(*this, IDC_MEMORY_SUMMARY, IDC_MEMORY_SUMMARY_VALUES, m_strMemorySummary);
  // With an oxygen sensor the baud box is given over to the hysteresis correction, which is
  // switched on at each opening, whatever the parameters held before.
  if (p.GetOxygenSensor() && !twl95) {
    SetDlgItemText(IDC_BAUD_GROUP, "Oxygen frequency");
    GetDlgItem(IDC_BAUD)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_NOTE)->ShowWindow(SW_HIDE);
    CheckDlgButton(IDC_HYSTERESIS, BST_CHECKED);
    p.m_bApplyHysteresisCorrection = 1;
  } else {
    GetDlgItem(IDC_HYSTERESIS)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_COEFFICIENTS)->ShowWindow(SW_HIDE);
  }
  // The ranges start over at the whole memory each time the page opens; only the kind of selection
  // is carried over. Bytes count from 0, casts and scans from 1: with 12 profiles the cast range
  // becomes first 1, count 12.
  p.m_nFirstByte = 0;
  p.m_nNumberOfBytes = p.m_nBytes;
  p.m_nFirstCast = 1;
  p.m_nNumberOfCasts = p.m_nProfiles;
  p.m_nFirstScan = 1;
  p.m_nNumberOfScans = p.m_nSamples;
  p.m_nSingleCast = 1;
  // The last format used comes from the settings, binary when none is stored, and any non-zero
  // value is brought down to 1.
  m_nFormat = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_UPLOAD_FORMAT, 1)) ? 1 : 0;
  CheckRadioButton(IDC_TEXT, IDC_BINARY, m_nFormat ? IDC_BINARY : IDC_TEXT);
  m_nBlockSize = m_bInductiveModem ? kInductiveModemBlockSize : kDefaultBlockSize;
  SetDlgItemInt(IDC_BLOCK_SIZE, static_cast<UINT>(m_nBlockSize), FALSE);
  // Radios 1, 2 and 5 choose by cast and mean nothing without profiles. A TWL95 loses the scan
  // range as well.
  if (p.m_nProfiles == 0) {
    for (int i : {1, 2, 5}) GetDlgItem(IDC_SELECTION_FIRST + i)->EnableWindow(FALSE);
    if (twl95) GetDlgItem(IDC_SELECTION_FIRST + 3)->EnableWindow(FALSE);
  }
  if (m_bRs485) {
    // All data as one file, or a scan range; the choices by cast stay off.
    for (int i : {1, 2, 4, 5}) GetDlgItem(IDC_SELECTION_FIRST + i)->ShowWindow(SW_HIDE);
    for (int i : {1, 2, 5}) GetDlgItem(IDC_SELECTION_FIRST + i)->EnableWindow(FALSE);
    // Here the stored format is overruled: binary, or text for the inductive modem and the Oxbow
    // Plus family, whose format controls are hidden.
    m_nFormat = 1;
    if (m_bInductiveModem ||
        TWTerminal::CConvert::GetConvertType(p.GetDeviceType(), 0) == TWTerminal::CONVERT_OXBOW_PLUS) {
      for (int id : {IDC_FORMAT_GROUP, IDC_TEXT, IDC_BINARY}) GetDlgItem(id)->ShowWindow(SW_HIDE);
      m_nFormat = 0;
    }
    // Hidden radios must be set too, because TakeControlValues reads the format back from
    // IDC_BINARY and not from the member.
    CheckRadioButton(IDC_TEXT, IDC_BINARY, m_nFormat ? IDC_BINARY : IDC_TEXT);
  }
  SetDlgItemText(IDC_PATH, m_strPath.c_str());
  ShowSelection();
  auto* bauds = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD));
  if (twl95) {
    // Each line carries its rate as item data, which OnOK reads, so the text is never parsed. The
    // list is not sorted and keeps the table's order, so the last line, selected below, is 115200.
    for (int row = 0; row < kBaudRateCount; ++row)
      bauds->SetItemData(bauds->AddString(kBaudRates[row].text), static_cast<DWORD_PTR>(kBaudRates[row].value));
    bauds->SetCurSel(bauds->GetCount() - 1);
  } else {
    bauds->EnableWindow(FALSE);
  }
  // Set last: until then TakeControlValues returns at once, so controls that are only half filled
  // cannot overwrite the members.
  m_bInitialized = 1;
  return TRUE;
}

// Brings the radios, labels and edits in line with m_nSelection and loads the range that belongs
// to it. The edits are overwritten, so what the user typed must have been stored before this runs.
void CUploadPropertyPage::ShowSelection() {
  const TWTerminal::CUploadParameters& p = *m_pParameters;
  // A selection outside 0 to 5 is shown as 0, which also keeps the index into kViews within the
  // table; the member itself is not changed.
  const int selection = m_nSelection >= 0 && m_nSelection < kSelections ? m_nSelection : 0;
  CheckRadioButton(IDC_SELECTION_FIRST, IDC_SELECTION_FIRST + kSelections - 1, IDC_SELECTION_FIRST + selection);
  const SSelectionView& view = kViews[selection];
  // The first two ranges are worked out from the memory figures, the others come back from the
  // fields that StoreRange fills. With 12 profiles, selection 1 shows 1 and 12.
  switch (selection) {
    case 0: m_nFirst = 0, m_nCount = p.m_nBytes; break;
    case 1: m_nFirst = 1, m_nCount = p.m_nProfiles; break;
    case 2: m_nFirst = p.m_nFirstCast, m_nCount = p.m_nNumberOfCasts; break;
    case 3: m_nFirst = p.m_nFirstScan, m_nCount = p.m_nNumberOfScans; break;
    case 4: m_nFirst = p.m_nFirstByte, m_nCount = p.m_nNumberOfBytes; break;
    default: m_nFirst = p.m_nSingleCast, m_nCount = 1; break;
  }
  SetDlgItemText(IDC_RANGE_GROUP, view.group);
  SetDlgItemText(IDC_FIRST_LABEL, view.first);
  // Without a count label the old text stays in the control, which is hidden a few lines below.
  if (view.count) SetDlgItemText(IDC_COUNT_LABEL, view.count);
  GetDlgItem(IDC_RANGE_GROUP)->ShowWindow(view.groupShown ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_FIRST_LABEL)->ShowWindow(view.groupShown ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_COUNT_LABEL)->ShowWindow(view.groupShown && view.count ? SW_SHOW : SW_HIDE);
  CWnd* first = GetDlgItem(IDC_FIRST);
  CWnd* count = GetDlgItem(IDC_COUNT);
  first->ShowWindow(view.firstShown ? SW_SHOW : SW_HIDE);
  first->EnableWindow(view.firstEnabled);
  count->ShowWindow(view.countShown ? SW_SHOW : SW_HIDE);
  count->EnableWindow(view.countEnabled);
  SetDlgItemInt(IDC_FIRST, static_cast<UINT>(m_nFirst), TRUE);
  SetDlgItemInt(IDC_COUNT, static_cast<UINT>(m_nCount), TRUE);
}

// Copies the controls into the members, the reverse of what OnInitDialog and ShowSelection do. The
// parameters are not touched here; that is left to StoreRange and OnOK.
void CUploadPropertyPage::TakeControlValues() {
  if (!m_bInitialized) return;
  BOOL read = FALSE;
  // GetDlgItemInt yields 0 for an edit that is empty or holds no number. The two range edits are
  // read as signed, just as ShowSelection writes them.
  m_nFirst = static_cast<int>(GetDlgItemInt(IDC_FIRST, &read, TRUE));
  m_nCount = static_cast<int>(GetDlgItemInt(IDC_COUNT, &read, TRUE));
  m_nBlockSize = static_cast<int>(GetDlgItemInt(IDC_BLOCK_SIZE, &read, FALSE));
  m_nFormat = IsDlgButtonChecked(IDC_BINARY) == BST_CHECKED ? 1 : 0;
  // If no radio is checked, the selection stays as it was.
  for (int i = 0; i < kSelections; ++i)
    if (IsDlgButtonChecked(IDC_SELECTION_FIRST + i) == BST_CHECKED) m_nSelection = i;
  CString path;
  GetDlgItemText(IDC_PATH, path);
  if (path.str() != m_strPath) SetPath(path.str());
}

// The counterpart of the switch in ShowSelection. Selections 0 and 1 have no range of their own to
// keep, and for a single cast the count is dropped because it is always shown as 1.
void CUploadPropertyPage::StoreRange(int selection) {
  TWTerminal::CUploadParameters& p = *m_pParameters;
  switch (selection) {
    case 2: p.m_nFirstCast = m_nFirst, p.m_nNumberOfCasts = m_nCount; break;
    case 3: p.m_nFirstScan = m_nFirst, p.m_nNumberOfScans = m_nCount; break;
    case 4: p.m_nFirstByte = m_nFirst, p.m_nNumberOfBytes = m_nCount; break;
    case 5: p.m_nSingleCast = m_nFirst; break;
    default: break;
  }
}

void CUploadPropertyPage::OnSelectionChanged() {
  // The edits still hold the range of the selection left; the radios the new one.
  TakeControlValues();
  // The order matters. Going from casts 3 and 4 in the edits to the scan range, TakeControlValues
  // reads 3 and 4 and makes the selection 3; StoreRange(2) files them as the cast range; only then
  // does ShowSelection load the scan range over them. Choosing casts again brings 3 and 4 back.
  StoreRange(m_nPreviousSelection);
  ShowSelection();
  m_nPreviousSelection = m_nSelection;
}

// The tick goes straight into the parameters without waiting for OnOK, so it stays there even when
// the sheet is cancelled.
void CUploadPropertyPage::OnHysteresis() {
  const bool ticked = IsDlgButtonChecked(IDC_HYSTERESIS) == BST_CHECKED;
  m_pParameters->m_bApplyHysteresisCorrection = ticked ? 1 : 0;
  GetDlgItem(IDC_COEFFICIENTS)->ShowWindow(ticked ? SW_SHOW : SW_HIDE);
}

void CUploadPropertyPage::OnCoefficients() {
  // The dialog edits a local sensor filled from the parameters' one, or a newly constructed one if
  // there is none. Any result but 1 leaves the parameters' sensor alone.
  auto sensor = std::make_unique<COxTWL_F_Sensor>();
  if (m_pParameters->GetOxygenSensor()) CopySensorObject(sensor.get(), m_pParameters->GetOxygenSensor());
  if (COxTWL_CalDlg::DisplayDialog(sensor.get()) == 1) m_pParameters->SetOxygenSensor(sensor.get());
}

void CUploadPropertyPage::OnButtonSelectPath() {
  // OFN_OVERWRITEPROMPT is not asked for: OverwriteCheck puts that question when Upload is
  // pressed, and covers the files made beside the chosen one as well.
  CFileDialog dialog(FALSE, ".XML", m_strPath.empty() ? nullptr : m_strPath.c_str(), OFN_HIDEREADONLY | OFN_ENABLESIZING,
                     kXmlFilter, this);
  const INT_PTR result = dialog.DoModal();
  if (result != IDOK) {
    if (result != IDCANCEL) OutputDebugString("CUploadPropertyPage::OnButtonSelectPath() - Failed to present the dialog.\n");
    return;
  }
  TakeControlValues();
  SetPath(dialog.GetPathName().str());
  // Only the folder is remembered in the settings, not the file name.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_UPLOAD_PATH, FolderOf(m_strPath).c_str());
}

BOOL CUploadPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Other notifications, such as those of the edits, go on to the base class; the edits are read
  // only when their values are needed.
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= IDC_SELECTION_FIRST && id < IDC_SELECTION_FIRST + kSelections) {
      CPropertyPage::OnCommand(wParam, lParam);  // the radio's own check first
      OnSelectionChanged();
      return TRUE;
    }
    switch (id) {
      case IDC_TEXT:
      case IDC_BINARY:
        // The base class runs first so that the radio has its new state when TakeControlValues
        // looks at it.
        CPropertyPage::OnCommand(wParam, lParam);
        TakeControlValues();
        return TRUE;
      case IDC_HYSTERESIS:
        CPropertyPage::OnCommand(wParam, lParam);
        OnHysteresis();
        return TRUE;
      case IDC_COEFFICIENTS: OnCoefficients(); return TRUE;
      case IDC_BROWSE: OnButtonSelectPath(); return TRUE;
      default: break;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CUploadPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 0x604) {
    OutputDebugString("CUploadPropertyPage::OnFinalConstruct\n");
    return 0;
  }
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

// With `upload` zero the choices are only stored and the result is 1, even for an empty path.
// Otherwise the result is the user's answer on overwriting; after a refusal the sheet stays open,
// with the parameters already updated.
int CUploadPropertyPage::OnOK(int upload) {
  TakeControlValues();
  if (m_strPath.empty() && upload) {
    ::MessageBox(m_hWnd, "Please select a file.", "Upload Options", MB_OK);
    OnButtonSelectPath();
    // Still zero when a file was picked just now: the user sees the path on the page and has to
    // press Upload again.
    return 0;
  }
  TWTerminal::CUploadParameters& p = *m_pParameters;
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_UPLOAD_FORMAT, m_nFormat ? "1" : "0");
  char line[128];
  std::snprintf(line, sizeof line, "CUploadPropertyPage::OnOK: m_bBinary = %d, m_nUploadDataSelection = %d\n", m_nFormat,
                m_nSelection);
  OutputDebugString(line);
  p.m_nUploadType = m_nFormat;
  p.m_nBlockSize = m_nBlockSize;
  p.m_nSelection = m_nPreviousSelection = m_nSelection;
  // All of this must come before OverwriteCheck, which takes the cast range and the files' paths
  // from the parameters and not from the page.
  StoreRange(m_nSelection);
  p.SetOutputPath(m_strPath.c_str());
  if (IsTwl95()) {
    auto* bauds = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD));
    // Without a selected line GetCurSel is negative and the rate in the parameters stays as it
    // was.
    if (const int at = bauds->GetCurSel(); at >= 0) p.m_nUploadBaudRate = static_cast<int>(bauds->GetItemData(at));
  }
  return upload ? OverwriteCheck() : 1;
}

// Works in three steps: the data files the selection will write, the further files that go with
// them for this type of instrument, and then a question about those that exist. With none on disk
// it returns 1 without asking.
int CUploadPropertyPage::OverwriteCheck() {
  const TWTerminal::CUploadParameters& p = *m_pParameters;
  std::vector<std::string> dataFiles;
  if (m_nSelection == TWTerminal::UPLOAD_ALL_BY_CAST) {
    for (int cast = 1; cast <= p.m_nProfiles; ++cast) dataFiles.push_back(p.GetPathForProfileNumber(cast).str());
  } else if (m_nSelection == TWTerminal::UPLOAD_CAST_RANGE) {
    // First cast 3 and count 4 give the files of casts 3, 4, 5 and 6.
    for (int cast = p.m_nFirstCast; cast < p.m_nFirstCast + p.m_nNumberOfCasts; ++cast)
      dataFiles.push_back(p.GetPathForProfileNumber(cast).str());
  } else {
    dataFiles.push_back(m_strPath);
  }
  const int kind = TWTerminal::CConvert::GetConvertType(p.GetDeviceType(), 0);
  for (const std::string& file : dataFiles) {
    m_candidates.push_back(file);
    switch (kind) {
      case TWTerminal::CONVERT_OXBOW_PLUS: m_candidates.push_back(p.GetOutputPath(file.c_str(), 0).str()); break;
      case TWTerminal::CONVERT_MINNOW: {
        // What the TWL 81's conversion makes beside the file.
        const std::size_t dot = file.find_last_of('.');
        const std::size_t separator = tw::os::LastPathSeparator(file);
        // A dot counts as the start of an extension only after the last separator.
        // C:\data\cast.xml gives cast.hex and cast.xmlcon in that folder; C:\run.1\cast has its
        // dot in the folder's name, so the whole path is kept and becomes C:\run.1\cast.hex.
        const std::string stem =
            dot != std::string::npos && (separator == std::string::npos || dot > separator) ? file.substr(0, dot) : file;
        m_candidates.push_back(stem + ".hex");
        m_candidates.push_back(stem + ".xmlcon");
        break;
      }
      case TWTerminal::CONVERT_PAYLOAD:
      case TWTerminal::CONVERT_PAYLOAD_FREQUENCY_OXYGEN:
        m_candidates.push_back(p.GetOutputPath(file.c_str(), 1).str());
        break;
      default: break;
    }
  }
  for (const std::string& candidate : m_candidates)
    if (tw::os::FileExists(candidate)) m_existing.push_back(candidate);
  int goOn = 1;
  // Several files are listed in one dialog, so the user answers once for all of them; a single
  // file gets a plain message box.
  if (m_existing.size() >= 2) {
    CStringArray lines;
    for (const std::string& file : m_existing) lines.Add(file.c_str());
    goOn = TWTerminal::CQueryOverwriteMultipleFilesDialog::DisplayDialog(lines, this) == IDYES;
  } else if (m_existing.size() == 1) {
    // snprintf cuts a very long path to fit the question; the check on disk was made with the full
    // name.
    char question[400];
    if (m_bRs485) {
      // The RS-485 and inductive-modem terminals ask Yes or No, each under its own caption.
      std::snprintf(question, sizeof question, "OK to overwrite %s?", m_existing.front().c_str());
      goOn = ::MessageBox(m_hWnd, question, m_bInductiveModem ? "PortalkUpload" : "Portalk485 Upload", MB_YESNO) == IDYES;
    } else {
      std::snprintf(question, sizeof question, "Overwrite %s?", m_existing.front().c_str());
      goOn = ::MessageBox(m_hWnd, question, "Portalk232 Upload", MB_OKCANCEL) == IDOK;
    }
  }
  // Both lists are members, so they are emptied for the next press of Upload, which would
  // otherwise ask about these files again.
  m_candidates.clear();
  m_existing.clear();
  return goOn;
}

}  // namespace PT95

namespace pt69v2 {

CUploadPropertySheet::CUploadPropertySheet(TWTerminal::CUploadParameters* parameters, CV2004::SHeaderForm* form,
                                           CWnd* parent, bool rs485, bool inductiveModem)
    : PT95::CUploadSheetBase("Upload Data", parent), m_pParameters(parameters) {
  // The sheet owns both pages and deletes them in its destructor. They are not yet part of it: the
  // caller gets them through the getters and adds them before DoModal.
  m_pUploadPage = new PT95::CUploadPropertyPage(parameters, rs485, inductiveModem);
  CBuildDlg builder;
  CV2004::BuildHeaderFormPageTemplate(builder);
  m_pHeaderPage = new CV2004::CHeaderFormConfigurationPropertyPage(builder, form);
}

CUploadPropertySheet::~CUploadPropertySheet() {
  delete m_pUploadPage;
  delete m_pHeaderPage;
}

void CUploadPropertySheet::OnUpload() {
  // The header page comes first and its result is not used, so it is handled even when OnOK then
  // keeps the sheet open.
  m_pHeaderPage->SaveAndValidate();
  if (!m_pUploadPage) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_pUploadPage->OnOK(1)) EndDialog(PT95::IDC_SHEET_UPLOAD);
}

}  // namespace pt69v2

namespace PT95 {

int ShowUploadOptions(TWTerminal::CUploadParameters& parameters, CV2004::SHeaderForm& form, CWnd* parent,
                      bool rs485, bool inductiveModem) {
  const std::string suggested = parameters.GetSuggestedPath().str();
  // An empty suggestion ends here with the same 2 as a cancelled save dialog, so the caller cannot
  // tell the two apart.
  if (suggested.empty()) return 2;
  CFileDialog dialog(FALSE, ".XML", suggested.c_str(), OFN_HIDEREADONLY | OFN_ENABLESIZING, kXmlFilter, parent);
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDCANCEL) return 2;
  std::string chosen;
  if (answer == IDOK) {
    chosen = dialog.GetPathName().str();
  } else {
    // A save dialog that fails is only logged. The sheet still opens, with an empty path, and OnOK
    // then asks for a file.
    char line[400];
    std::snprintf(line, sizeof line, "Failed to present a file dialog with inital path '%s'.", suggested.c_str());
    TWUtility::CDiagnostics::Log(line, TWUtility::CDiagnostics::LOG_ERRORS);
  }
  pt69v2::CUploadPropertySheet sheet(&parameters, &form, parent, rs485, inductiveModem);
  if (!chosen.empty()) {
    sheet.GetUploadPage()->SetPath(chosen);
    // The folder is remembered as soon as the file is chosen, even if the sheet is cancelled
    // afterwards.
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_UPLOAD_PATH, FolderOf(chosen).c_str());
  }
  sheet.AddPage(sheet.GetUploadPage());
  sheet.AddPage(sheet.GetHeaderPage());
  // The sheet and its pages end with this function; the choices live on in the caller's
  // parameters.
  return static_cast<int>(sheet.DoModal());
}

}  // namespace PT95
