/*
 * Builds the settings page from tables, moves values between its controls and a record, and wraps
 * both in a property page over the library's settings. The number table drives filling, reading,
 * labels and enabling, while the group table and the layout order drive the template. In the page
 * class, values go from the library into m_data and the controls on opening, from the controls
 * into m_data when the page is left, and from m_data to the library on apply. The free functions
 * also serve windows that hold just some of the controls.
 */
#include "platform/calc/StaticDataPage.h"

#include <algorithm>

#include "platform/utility/EditHelpers.h"

namespace CalcCTD {

namespace {

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_MODALFRAME;

// One number of the page: its edit, label, field and whether it must be
// above 0 (window sizes: a window of no length averages nothing).
struct SNumberField {
  UINT id;
  const char* label;
  // A pointer to member, so one row works with whichever record is passed, as data.*f.field.
  double SCalcStaticData::*field;
  bool positive;
};

// In the order the page is read.
const SNumberField kNumbers[] = {
    {IDC_LATITUDE, "Latitude [deg]", &SCalcStaticData::m_dLatitude, false},
    {IDC_DESCENT_WINDOW, "Window size [s]", &SCalcStaticData::m_dDescentRateWindowSize, true},
    {IDC_OXYGEN_WINDOW, "Window size [s]", &SCalcStaticData::m_dOxygenWindowSize, true},
    {IDC_AVGSV_MIN_PRESSURE, "Minimum pressure [db]", &SCalcStaticData::m_dAvgSVMinimumPressure, false},
    {IDC_AVGSV_MIN_SALINITY, "Minimum salinity [PSU]", &SCalcStaticData::m_dAvgSVMinimumSalinity, false},
    {IDC_AVGSV_PRESSURE_WINDOW, "Pressure window size [db]", &SCalcStaticData::m_dAvgSVPressureWindowSize, true},
    {IDC_AVGSV_TIME_WINDOW, "Time window size [s]", &SCalcStaticData::m_dAvgSVTimeWindowSize, true},
    {IDC_PLUME_THETA_B, "Theta-B [deg C]", &SCalcStaticData::m_dPlumeThetaB, false},
    {IDC_PLUME_SALINITY_B, "Salinity-B [PSU]", &SCalcStaticData::m_dPlumeSalinityB, false},
    {IDC_PLUME_REFERENCE_PRESSURE, "Reference pressure [db]", &SCalcStaticData::m_dPlumeReferencePressure, false},
    {IDC_PLUME_RATIO, "Theta-Z / Salinity-Z", &SCalcStaticData::m_dPlumeThetaZSalinityZRatio, false},
    {IDC_PTA_A0, "A0", &SCalcStaticData::m_dPotentialTempAnomalyA0, false},
    {IDC_PTA_A1, "A1", &SCalcStaticData::m_dPotentialTempAnomalyA1, false},
};

// The groups of the page, top to bottom: box, caption, first and last edit.
struct SGroup {
  UINT box;
  const char* caption;
  // An inclusive range of identifiers, not of table rows: 13182 to 13188 takes in the edits 13182,
  // 13184, 13186 and 13188. A new edit needs a number inside its own group's range and outside the
  // others.
  UINT first, last;
};
const SGroup kGroups[] = {
    {13173, "Depth and Average Sound Velocity", IDC_LATITUDE, IDC_LATITUDE},
    {13174, "Descent Rate and Acceleration", IDC_DESCENT_WINDOW, IDC_DESCENT_WINDOW},
    {13177, "Oxygen", IDC_OXYGEN_WINDOW, IDC_OXYGEN_WINDOW},
    {13180, "Average Sound Velocity", IDC_AVGSV_MIN_PRESSURE, IDC_AVGSV_TIME_WINDOW},
    {13189, "Plume Anomaly", IDC_PLUME_THETA_B, IDC_PLUME_REFERENCE_PRESSURE},
    {13198, "Potential Temperature Anomaly", IDC_PTA_A0, IDC_PTA_A1},
};

// Edits in the order they are laid out (the reading order differs in one
// place: the ratio sits below the reference pressure).
const UINT kLayoutOrder[] = {IDC_LATITUDE, IDC_DESCENT_WINDOW, IDC_OXYGEN_WINDOW, IDC_AVGSV_MIN_PRESSURE,
                             IDC_AVGSV_MIN_SALINITY, IDC_AVGSV_PRESSURE_WINDOW, IDC_AVGSV_TIME_WINDOW,
                             IDC_PLUME_THETA_B, IDC_PLUME_SALINITY_B, IDC_PLUME_RATIO, IDC_PLUME_REFERENCE_PRESSURE,
                             IDC_PTA_A0, IDC_PTA_A1};

// An unknown identifier gets the latitude row, so the reference is always valid. The identifiers
// in kLayoutOrder all have a row of their own.
const SNumberField& NumberOf(UINT id) {
  for (const SNumberField& f : kNumbers)
    if (f.id == id) return f;
  return kNumbers[0];
}

// The number just below an edit is reserved for its label: edit 13176 has label 13175. The
// multiplier choice follows the same rule.
UINT LabelOf(UINT edit) { return edit - 1; }

void FillMultiplierChoice(CWnd* page) {
  CComboBox* combo = static_cast<CComboBox*>(page->GetDlgItem(IDC_PTA_MULTIPLIER));
  // Filling an already filled list again would duplicate its items, and this runs on each refresh
  // of the page.
  if (combo == nullptr || combo->GetCount() > 0) return;
  // The stored value travels as item data, so reading and selecting do not depend on an item's
  // position in the list.
  combo->SetItemData(combo->AddString("Salinity"), 0);
  combo->SetItemData(combo->AddString("Sigma-Theta"), 1);
}

void SelectMultiplier(CWnd* page, int value) {
  CComboBox* combo = static_cast<CComboBox*>(page->GetDlgItem(IDC_PTA_MULTIPLIER));
  if (combo == nullptr) return;
  // Clearing first means that a value without an item, such as 2, shows as no choice;
  // PageToStaticData() then leaves the record's multiplier alone.
  combo->SetCurSel(-1);
  for (int i = 0; i < combo->GetCount(); ++i)
    if (static_cast<int>(combo->GetItemData(i)) == value) combo->SetCurSel(i);
}

// A window may hold only some of the fields (the parameter dialogs of
// single variables); the others are left alone.
bool Has(CWnd* page, UINT id) { return page->GetDlgItem(static_cast<int>(id)) != nullptr; }

void NumbersToPage(CWnd* page, const SCalcStaticData& data) {
  for (const SNumberField& f : kNumbers)
    if (Has(page, f.id)) TWUtility::DoubleToEdit(data.*f.field, page->GetDlgItem(static_cast<int>(f.id)), "%g");
}

}  // namespace

const char* StaticDataFieldLabel(UINT id) {
  for (const SNumberField& f : kNumbers)
    if (f.id == id) return f.label;
  return id == IDC_PTA_MULTIPLIER ? "A1 multiplied by" : nullptr;
}

// Positions form a chain: after the first label, each row hangs below the label before it, so
// moving or removing a row shifts those that follow.
BOOL BuildMiscellaneousTabTemplate(CBuildDlg* builder, int kind) {
  if (builder == nullptr) return FALSE;
  (void)kind;  // every program edits the same settings
  CBuildDlg& b = *builder;
  b.SetDlg(kPageStyle, "Miscellaneous");
  b.SetMargins(8, 6);
  // The widest label plus 8 sets the width of all labels, which lines the edits up in one column
  // across the groups.
  int labels = 0;
  for (const SNumberField& f : kNumbers) labels = std::max(labels, b.FindExtent(f.label));
  labels = std::max(labels, b.FindExtent("A1 multiplied by")) + 8;
  UINT previous = 0;
  for (const SGroup& g : kGroups) {
    bool first = true;
    for (UINT id : kLayoutOrder) {
      if (id < g.first || id > g.last) continue;
      b.SetControl(LabelOf(id), WC_STATIC, kLabel, NumberOf(id).label, labels, 12);
      // 0 means that nothing has been placed yet; the very first label alone gets fixed
      // coordinates.
      if (previous == 0) {
        b.SetX(12, LabelOf(id));
        b.SetY(16, LabelOf(id));
      } else {
        // The wider gap before a group's first row leaves room for the box edges and the caption
        // between two groups.
        b.PosBelow(LabelOf(id), previous, first ? 16 : 4, CBuildDlg::kAlignLeft);
      }
      b.SetControl(id, WC_EDIT, kEdit, "", 50, 12);
      b.PosRight(id, LabelOf(id), 4, CBuildDlg::kAlignTop);
      previous = LabelOf(id);
      first = false;
    }
    // The multiplier is a choice and not a number, so it has no row in the tables and is added by
    // hand to the last group.
    if (g.box == 13198) {
      b.SetControl(IDC_PTA_MULTIPLIER - 1, WC_STATIC, kLabel, "A1 multiplied by", labels, 12);
      b.PosBelow(IDC_PTA_MULTIPLIER - 1, previous, 4, CBuildDlg::kAlignLeft);
      b.SetComboBox(IDC_PTA_MULTIPLIER, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, 40);
      b.PosRight(IDC_PTA_MULTIPLIER, IDC_PTA_MULTIPLIER - 1, 4, CBuildDlg::kAlignTop);
      previous = IDC_PTA_MULTIPLIER - 1;
    }
    // The box is created without a size and gets it from the controls it surrounds, so it has to
    // come after them.
    b.SetControl(g.box, WC_BUTTON, WS_VISIBLE | WS_GROUP | BS_GROUPBOX, g.caption, 0, 0);
    b.DrawBox(g.box, LabelOf(g.first), g.box == 13198 ? IDC_PTA_MULTIPLIER : g.last, 4, 4, 8);
  }
  const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  b.SetControl(IDC_APPLY_HYSTERESIS, WC_BUTTON, check, "Apply oxygen hysteresis correction",
               b.FindExtent("Apply oxygen hysteresis correction") + 20, 10);
  // Anchored to the last group's box, so the check boxes clear its lower edge.
  b.PosBelow(IDC_APPLY_HYSTERESIS, 13198, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_APPLY_TAU, WC_BUTTON, check, "Apply oxygen tau correction",
               b.FindExtent("Apply oxygen tau correction") + 20, 10);
  b.PosBelow(IDC_APPLY_TAU, IDC_APPLY_HYSTERESIS, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_STATIC_DEFAULTS, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Set Defaults", 60, 14);
  b.PosBelow(IDC_STATIC_DEFAULTS, IDC_APPLY_TAU, 8, CBuildDlg::kAlignLeft);
  return TRUE;
}

void StaticDataToPage(CWnd* page, const SCalcStaticData& data) {
  if (page == nullptr) return;
  NumbersToPage(page, data);
  // The items must exist before one can be selected.
  FillMultiplierChoice(page);
  SelectMultiplier(page, data.m_nPotentialTempAnomalyA1Multiplier);
  if (Has(page, IDC_APPLY_HYSTERESIS))
    page->CheckDlgButton(IDC_APPLY_HYSTERESIS, data.m_bApplyHysteresisCorrection ? BST_CHECKED : BST_UNCHECKED);
  if (Has(page, IDC_APPLY_TAU)) page->CheckDlgButton(IDC_APPLY_TAU, data.m_bApplyTauCorrection ? BST_CHECKED : BST_UNCHECKED);
}

BOOL PageToStaticData(CWnd* page, SCalcStaticData& data) {
  if (page == nullptr) return FALSE;
  {
    // Told here, answered by our result: no exception leaves the library.
    const TWUtility::CEditErrorModes modes(FALSE, TRUE);
    for (const SNumberField& f : kNumbers) {
      CWnd* edit = page->GetDlgItem(static_cast<int>(f.id));
      // A missing control is no error: its field keeps the value the caller passed in.
      if (edit == nullptr) continue;
      const BOOL taken = f.positive ? TWUtility::EditToDoubleTest(edit, data.*f.field, 1, 0.0, f.label)
                                    : TWUtility::EditToDouble(edit, data.*f.field, f.label);
      if (!taken) return FALSE;
    }
  }
  // Reached once all the numbers present were accepted. With a wrong number, the flags and the
  // multiplier in the record stay as they were.
  if (Has(page, IDC_APPLY_HYSTERESIS))
    data.m_bApplyHysteresisCorrection = page->IsDlgButtonChecked(IDC_APPLY_HYSTERESIS) == BST_CHECKED;
  if (Has(page, IDC_APPLY_TAU)) data.m_bApplyTauCorrection = page->IsDlgButtonChecked(IDC_APPLY_TAU) == BST_CHECKED;
  if (auto* combo = static_cast<CComboBox*>(page->GetDlgItem(IDC_PTA_MULTIPLIER)); combo && combo->GetCurSel() >= 0)
    data.m_nPotentialTempAnomalyA1Multiplier = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
  return TRUE;
}

CCalcStaticDataPropertyPage::CCalcStaticDataPropertyPage(CBuildDlg& builder, LPCTSTR caption)
    : CDynPropertyPage(builder, caption) {}

BOOL CCalcStaticDataPropertyPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  // The library may have changed since the page object was made, so the record is fetched afresh
  // before it is shown.
  m_data.GetCalcLibraryStaticData();
  StaticDataToPage(this, m_data);
  m_shown = true;
  // A run that began before the page had a window could not disable anything then; the remembered
  // state is applied now.
  if (m_processing) EnableFields();
  return TRUE;
}

void CCalcStaticDataPropertyPage::OnProcessingStarted() {
  m_processing = true;
  EnableFields();
}

void CCalcStaticDataPropertyPage::OnProcessingFinished() {
  m_processing = false;
  EnableFields();
}

// Works from m_processing, so callers set that flag first. The defaults button is included because
// it changes fields too.
void CCalcStaticDataPropertyPage::EnableFields() {
  if (!m_hWnd) return;  // a page not shown yet takes the state when it opens
  const BOOL enable = m_processing ? FALSE : TRUE;
  for (const SNumberField& f : kNumbers)
    if (CWnd* edit = GetDlgItem(static_cast<int>(f.id))) edit->EnableWindow(enable);
  for (UINT id : {IDC_PTA_MULTIPLIER, IDC_APPLY_HYSTERESIS, IDC_APPLY_TAU, IDC_STATIC_DEFAULTS})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable);
}

// Returning FALSE keeps the user on this page. Accepted values stop at m_data; the library does
// not see them yet.
BOOL CCalcStaticDataPropertyPage::OnKillActive() {
  if (!PageToStaticData(this, m_data)) return FALSE;
  return CDynPropertyPage::OnKillActive();
}

BOOL CCalcStaticDataPropertyPage::OnApply() {
  // A page that was never opened still holds the constructor's defaults in m_data, and passing
  // those on would overwrite the library's settings. For an opened page, m_data holds what
  // OnKillActive() last read.
  if (m_shown) m_data.SetCalcLibraryStaticData();
  return CDynPropertyPage::OnApply();
}

// Reads the controls directly instead of waiting for the page to be left. On a wrong field m_data
// may be partly updated, but the library is untouched.
BOOL CCalcStaticDataPropertyPage::PropertyPage2CalcObjects() {
  if (!m_shown || GetSafeHwnd() == nullptr || !PageToStaticData(this, m_data)) return FALSE;
  m_data.SetCalcLibraryStaticData();
  return TRUE;
}

void CCalcStaticDataPropertyPage::CalcObjects2PropertyPage() {
  // Refreshed even without a window, so GetData() answers with the library's current settings.
  m_data.GetCalcLibraryStaticData();
  if (m_shown && GetSafeHwnd() != nullptr) StaticDataToPage(this, m_data);
}

BOOL CCalcStaticDataPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_STATIC_DEFAULTS && HIWORD(wParam) == BN_CLICKED) {
    // The defaults of the numbers and the choice; the corrections are
    // switches the user set on purpose and keep what they show.
    m_data.SetDefault();
    // SetDefault() also switches both corrections on in m_data. The check boxes are not redrawn,
    // and the next PageToStaticData() that gets past the numbers puts their state back into the
    // record. The library keeps its settings until the page hands them over.
    NumbersToPage(this, m_data);
    SelectMultiplier(this, m_data.m_nPotentialTempAnomalyA1Multiplier);
    return TRUE;
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

}  // namespace CalcCTD
