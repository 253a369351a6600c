/*
 * Moves the user's choices between the window and the setup, and lets the input file decide which
 * sensor pairs can be selected. CheckInputFile leaves one usable flag per pair on the file page;
 * the data page has them refreshed before it opens the variable dialog, which offers variables for
 * those pairs only. Both pages work on the module's one setup. LoadControls shows it, ReadControls
 * stores the controls once the needed numbers have parsed, and OnCommand stores a radio button's
 * choice at once.
 */
#include "processing/modules/saltprops/SaltpropsPages.h"

#include "platform/calc/VariableTable.h"
#include "platform/utility/EditHelpers.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/saltprops/Saltprops.h"

using P = CSaltprops_DataPage;

CSaltprops_FilePropPage::CSaltprops_FilePropPage(CSaltprops* module) : CDeriveFilePropPageOf<CSaltpropsPsu>(module) {}

int CSaltprops_FilePropPage::CheckInputFile(const std::string& path) {
  if (CheckInputFileExists(path)) return 1;
  CCalcArray variables;
  // This and the other early returns leave the usable flags as an earlier file set them.
  if (!Stepdeck::ReadCnvVariablesReported(path, variables, nullptr)) return 0;
  const Stepdeck::SInputSensors s = Stepdeck::ReadInputSensors(variables, true);
  // Pressure may come from the setup or a text file beside a moored instrument's data.
  if (const char* missing = Stepdeck::MissingInputText(s, false)) return RefuseInput(missing, path);
  m_bPressurePresent = s.pressure;
  // A pair needs its temperature and either conductivity or salinity: temperature with salinity
  // but no conductivity is enough.
  m_bPrimaryUsable = s.T[0] && (s.C[0] || s.S[0]);
  m_bSecondaryUsable = s.T[1] && (s.C[1] || s.S[1]);
  // A lone usable pair is computed as the primary.
  if (!m_bSecondaryUsable) m_bPrimaryUsable = true;
  // Ordinal 1 is judged by the secondary pair, every other ordinal by the primary.
  return RemoveUnderivable(Setup().m_CalcArray, [this](const CCalc& c) {
    return c.GetOrdinal() == 1 ? m_bSecondaryUsable : m_bPrimaryUsable;
  });
}

int CSaltprops_FilePropPage::CanStartProcessing() {
  // An empty selection is refused before the variables are checked, and the id of the selection
  // button goes along with the message.
  if (Setup().m_CalcArray.GetSize() == 0)
    return RefuseNothingToDo("TEOS-10 variables have not been selected.", P::IDC_SELECT_TEOS10);
  return RefuseUnsupported({&Setup().m_CalcArray});
}

// The position in m_bUsable is the ordinal: 0 for the primary pair, 1 for the secondary. FillTree
// relies on this.
CSaltpropsCalcDlg::CSaltpropsCalcDlg(CCalcArray* list, bool primary, bool secondary, CWnd* parent)
    : CCalcDlg(list, nullptr, "Select TEOS-10 Variables", nullptr, parent), m_bUsable{primary, secondary} {}

BOOL CSaltpropsCalcDlg::OnInitDialog() {
  const BOOL result = CCalcDlg::OnInitDialog();
  // Disabled after the base class has initialised the dialog, so nothing done there can enable the
  // button again.
  if (CWnd* w = GetDlgItem(CalcCTD::IDC_CALC_PARAMETERS)) w->EnableWindow(FALSE);
  return result;
}

void CSaltpropsCalcDlg::FillTree() {
  HTREEITEM previous = TVI_FIRST;
  for (int i = 0; i < CalcCTD::GetDialogDataMax(); ++i) {
    const CalcCTD::SDialogData* row = CalcCTD::GetDialogData(i);
    // The table may have empty rows, and only rows with this flag bit belong in the tree.
    if (row == nullptr || (row->flags & 0x200000) == 0) continue;
    // The limit of 2 matches the size of m_bUsable. A row with one ordinal is offered for the
    // primary pair only, one with three for ordinals 0 and 1.
    for (int j = 0; j < row->nOrdinals && j < 2; ++j) {
      // Each new item goes in after the one before it, which keeps the table's order. A pair that
      // is passed over leaves the insertion point where it was.
      if (m_bUsable[j]) previous = AddCalc(row->calcID, j, previous);
    }
  }
}

// Controls are placed relative to others, so each one must be created and positioned before
// another refers to it. Moving a block means checking the ids it is aligned to.
void CSaltprops_DataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  constexpr DWORD kText = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  auto text = [&](UINT id, const char* caption, int width, int height) { b.SetControl(id, WC_STATIC, kText, caption, width, height); };
  auto radio = [&](UINT id, const char* caption) {
    // The extra 16 leaves room for the button's circle beside the caption.
    b.SetControl(id, WC_BUTTON, kRadio, caption, b.FindExtent(caption) + 16, 10);
  };
  auto edit = [&](UINT id) { b.SetControl(id, WC_EDIT, kEdit, "", 50, 12); };
  auto rightOf = [&](UINT id, UINT left, int gap) {
    // With the left control at 8, a width of 50 and a gap of 6, the control starts at 64.
    b.SetX(b.GetX(left) + b.GetWidth(left) + gap, id);
    b.SetY(b.GetY(left), id);
  };
  // The trailing blanks are measured with the caption and make the space before the list, which
  // follows with a gap of 0.
  text(IDC_TYPE_LABEL, "Instrument type:   ", b.FindExtent("Instrument type:   "), 8);
  b.SetX(8, IDC_TYPE_LABEL);
  b.SetY(8, IDC_TYPE_LABEL);
  // The height of 60 covers the opened list as well as the closed box.
  b.SetComboBox(IDC_TYPE, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 160, 60);
  rightOf(IDC_TYPE, IDC_TYPE_LABEL, 0);
  text(IDC_POSITION_TEXT, "Source for Latitude / Longitude data when NMEA data is not present", 268, 8);
  b.PosBelow(IDC_POSITION_TEXT, IDC_TYPE_LABEL, 12);
  radio(IDC_POSITION_ENTERED, "Values entered below");
  b.PosBelow(IDC_POSITION_ENTERED, IDC_POSITION_TEXT, 6);
  radio(IDC_POSITION_FILE, "Text file (*.txt)");
  rightOf(IDC_POSITION_FILE, IDC_POSITION_ENTERED, 6);
  text(IDC_LATITUDE_LABEL, "Latitude", b.FindExtent("Latitude") + 4, 8);
  b.PosBelow(IDC_LATITUDE_LABEL, IDC_POSITION_ENTERED, 6);
  edit(IDC_LATITUDE);
  rightOf(IDC_LATITUDE, IDC_LATITUDE_LABEL, 0);
  text(IDC_LONGITUDE_LABEL, "Longitude", b.FindExtent("Longitude") + 4, 8);
  rightOf(IDC_LONGITUDE_LABEL, IDC_LATITUDE, 16);
  edit(IDC_LONGITUDE);
  rightOf(IDC_LONGITUDE, IDC_LONGITUDE_LABEL, 0);
  text(IDC_PRESSURE_TEXT, "Source for pressure data when pressure column is not present (some moored instruments)",
       268, 8);
  b.PosBelow(IDC_PRESSURE_TEXT, IDC_LATITUDE_LABEL, 12);
  radio(IDC_PRESSURE_ENTERED, "Value entered below");
  b.PosBelow(IDC_PRESSURE_ENTERED, IDC_PRESSURE_TEXT, 6);
  radio(IDC_PRESSURE_FILE, "Text file (*.txt)");
  rightOf(IDC_PRESSURE_FILE, IDC_PRESSURE_ENTERED, 12);
  text(IDC_PRESSURE_LABEL, "Pressure, decibars", b.FindExtent("Pressure, decibars") + 4, 8);
  b.PosBelow(IDC_PRESSURE_LABEL, IDC_PRESSURE_ENTERED, 6);
  edit(IDC_PRESSURE);
  rightOf(IDC_PRESSURE, IDC_PRESSURE_LABEL, 6);
  Stepdeck::AddPushButton(b, IDC_SELECT_TEOS10, "Select TEOS-10 Variables...", IDC_PRESSURE_LABEL, 15);
  text(IDC_TXT_NOTE,
       "Note: .txt file(s) must be in same directory as .cnv data file, and must have same file name (excluding "
       "extension).",
       268, 20);
  b.PosBelow(IDC_TXT_NOTE, IDC_SELECT_TEOS10, 6);
}

CSaltprops_DataPage::CSaltprops_DataPage(CBuildDlg& builder, CSaltpropsPsu* setup, CSaltprops_FilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup), m_pSaltFilePage(filePage) {}

std::vector<UINT> CSaltprops_DataPage::ControlIds() const {
  return {IDC_TYPE,     IDC_POSITION_ENTERED, IDC_POSITION_FILE, IDC_LATITUDE, IDC_LONGITUDE,
          IDC_PRESSURE_ENTERED, IDC_PRESSURE_FILE, IDC_PRESSURE, IDC_SELECT_TEOS10};
}

void CSaltprops_DataPage::InitControls() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE))) {
    list->ResetContent();
    // The list is created without sorting, so a row's index equals its index in
    // kSaltpropsInstruments. LoadControls and ReadControls translate by that index.
    for (const SSaltpropsInstrument& type : kSaltpropsInstruments) list->AddString(type.text);
  }
}

void CSaltprops_DataPage::ShowSource(UINT entered, UINT file, std::initializer_list<std::pair<UINT, double>> edits,
                                     int source) {
  // A source other than 0 or 1 checks neither button and leaves the edits enabled.
  CheckDlgButton(entered, source == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(file, source == 1 ? BST_CHECKED : BST_UNCHECKED);
  for (const auto& [id, value] : edits) {
    CWnd* w = GetDlgItem(id);
    if (w == nullptr) continue;
    if (source == 1) {
      // Only the display is blanked. The setup keeps its number, which reappears when the source
      // is switched back to entered values.
      w->SetWindowText("");
    } else {
      TWUtility::DoubleToEdit(value, w, "%g");
    }
    w->EnableWindow(source == 1 ? FALSE : TRUE);
  }
}

void CSaltprops_DataPage::ShowPressureGroup() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
  // Goes by the list, not the setup, because a newly chosen type reaches the setup only in
  // ReadControls. Without a selection the index is -1 and the group is hidden.
  const int show = list != nullptr && list->GetCurSel() == 0 ? SW_SHOW : SW_HIDE;
  for (UINT id : {IDC_PRESSURE_TEXT, IDC_PRESSURE_ENTERED, IDC_PRESSURE_FILE, IDC_PRESSURE_LABEL, IDC_PRESSURE})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show);
}

void CSaltprops_DataPage::LoadControls() {
  // Without an input file there are no sensors to tell which pairs are usable.
  if (CWnd* w = GetDlgItem(IDC_SELECT_TEOS10)) w->EnableWindow(m_pSetup->GetInputFileCount() > 0 ? TRUE : FALSE);
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE))) {
    // A type that is not in the table stays at -1, which clears the selection.
    int selected = -1;
    for (int i = 0; i < static_cast<int>(std::size(kSaltpropsInstruments)); ++i)
      if (kSaltpropsInstruments[i].value == m_pSetup->m_InstrumentType) selected = i;
    list->SetCurSel(selected);
  }
  ShowSource(IDC_POSITION_ENTERED, IDC_POSITION_FILE,
             {{IDC_LATITUDE, m_pSetup->m_Latitude}, {IDC_LONGITUDE, m_pSetup->m_Longitude}},
             m_pSetup->m_SourceForLatitudeLongitude);
  ShowSource(IDC_PRESSURE_ENTERED, IDC_PRESSURE_FILE, {{IDC_PRESSURE, m_pSetup->m_MooredPressure}},
             m_pSetup->m_SourceForMooredPressure);
  // Comes after SetCurSel, since it reads the list's selection.
  ShowPressureGroup();
}

bool CSaltprops_DataPage::ReadControls() {
  // Works on a copy, so a number that does not parse leaves the setup untouched.
  CSaltpropsPsu read = *m_pSetup;
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
  const int selected = list != nullptr ? list->GetCurSel() : -1;
  read.m_InstrumentType = selected >= 0 && selected < static_cast<int>(std::size(kSaltpropsInstruments))
                              ? kSaltpropsInstruments[selected].value
                              : -1;
  read.m_SourceForLatitudeLongitude = IsDlgButtonChecked(IDC_POSITION_FILE) == BST_CHECKED ? 1 : 0;
  read.m_SourceForMooredPressure = IsDlgButtonChecked(IDC_PRESSURE_FILE) == BST_CHECKED ? 1 : 0;
  bool valid = true;
  // With the text file as source the edits are blank and are not parsed; the copy keeps the former
  // numbers.
  if (read.m_SourceForLatitudeLongitude == 0) {
    valid = TWUtility::EditToDouble(GetDlgItem(IDC_LATITUDE), read.m_Latitude) &&
            TWUtility::EditToDouble(GetDlgItem(IDC_LONGITUDE), read.m_Longitude);
  }
  if (valid && read.m_SourceForMooredPressure == 0)
    valid = TWUtility::EditToDouble(GetDlgItem(IDC_PRESSURE), read.m_MooredPressure);
  if (!valid) return false;
  // A thermosalinograph is at the surface: no moored pressure.
  if (read.m_InstrumentType != -1) {
    read.m_SourceForMooredPressure = 0;
    read.m_MooredPressure = 0.0;
  }
  // Copies just the fields this page edits. The variable list belongs to its own dialog and is
  // left alone.
  m_pSetup->m_InstrumentType = read.m_InstrumentType;
  m_pSetup->m_SourceForLatitudeLongitude = read.m_SourceForLatitudeLongitude;
  m_pSetup->m_SourceForMooredPressure = read.m_SourceForMooredPressure;
  m_pSetup->m_Latitude = read.m_Latitude;
  m_pSetup->m_Longitude = read.m_Longitude;
  m_pSetup->m_MooredPressure = read.m_MooredPressure;
  return true;
}

BOOL CSaltprops_DataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && (id == IDC_POSITION_ENTERED || id == IDC_POSITION_FILE)) {
    // Stored first, because ShowSource draws the buttons and edits from the setup.
    m_pSetup->m_SourceForLatitudeLongitude = id == IDC_POSITION_FILE ? 1 : 0;
    ShowSource(IDC_POSITION_ENTERED, IDC_POSITION_FILE,
               {{IDC_LATITUDE, m_pSetup->m_Latitude}, {IDC_LONGITUDE, m_pSetup->m_Longitude}},
               m_pSetup->m_SourceForLatitudeLongitude);
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_PRESSURE_ENTERED || id == IDC_PRESSURE_FILE)) {
    m_pSetup->m_SourceForMooredPressure = id == IDC_PRESSURE_FILE ? 1 : 0;
    ShowSource(IDC_PRESSURE_ENTERED, IDC_PRESSURE_FILE, {{IDC_PRESSURE, m_pSetup->m_MooredPressure}},
               m_pSetup->m_SourceForMooredPressure);
    return TRUE;
  }
  if (id == IDC_TYPE && code == CBN_SELCHANGE) {
    ShowPressureGroup();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_SELECT_TEOS10) {
    // The check sets the usable flags, and the dialog's constructor copies them, so the order
    // cannot be reversed.
    m_pSaltFilePage->RecheckFirstInputFile();
    CSaltpropsCalcDlg dialog(&m_pSetup->m_CalcArray, m_pSaltFilePage->m_bPrimaryUsable,
                             m_pSaltFilePage->m_bSecondaryUsable, this);
    if (dialog.BuildCalcDlg(30)) dialog.DoModal();
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
