/*
 * Lets the user pick input files that hold pressure and edit the loop edit settings. The data page
 * works straight on the module's setup: LoadControls shows it, EnableBoxes greys what the chosen
 * type and the soak check box leave unused, and ReadControls checks the open boxes and stores the
 * result. Numbers are checked by the same HeavecutRules that the setup file's reader uses, so page
 * and file accept the same ranges.
 */
#include "processing/modules/heavecut/HeavecutPages.h"

#include <algorithm>

#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/heavecut/HeavecutData.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/heavecut/Heavecut.h"

namespace {

using P = CHeavecutDataPage;
namespace R = HeavecutRules;

// The position in the list is the stored value: 0 and 1 are compared by number in EnableBoxes and
// ReadControls, so a new order would change the meaning of saved setups.
const char* const kTypes[] = {"Fixed minimum velocity", "Percent of mean speed"};
// Calculation IDs that count as pressure; one of them in the file is enough.
constexpr int kPressureIDs[] = {64, 65, 67, 95};

// The number rows take their labels from the rules that ReadControls applies to the same boxes.
const Stepdeck::SLabelledRow kSpeedRows[] = {
    {P::IDC_TYPE_LABEL, "Minimum velocity type", P::IDC_VELOCITY_TYPE, true},
    {P::IDC_VELOCITY_LABEL, R::kMinVelocity.name, P::IDC_MIN_VELOCITY},
    {P::IDC_WINDOW_LABEL, R::kWindowSize.name, P::IDC_WINDOW_SIZE},
    {P::IDC_PERCENT_LABEL, R::kPercent.name, P::IDC_PERCENT},
};
// The rules for the minimum and maximum are made from the soak depth at run time, so their labels
// are written out here. They agree with SetDefaultData, where a depth of 10 goes with 5 and 20.
const Stepdeck::SLabelledRow kSoakRows[] = {
    {P::IDC_DEPTH_LABEL, R::kSurfaceSoakDepth.name, P::IDC_SOAK_DEPTH},
    {P::IDC_DEPTH_MIN_LABEL, "Minimum soak depth [m]\n(default = soak depth / 2)", P::IDC_SOAK_DEPTH_MIN},
    {P::IDC_DEPTH_MAX_LABEL, "Maximum soak depth [m]\n(default = soak depth * 2)", P::IDC_SOAK_DEPTH_MAX},
};

// Does nothing when the page has no such control.
void Enable(CWnd* page, UINT id, bool on) {
  if (CWnd* w = page->GetDlgItem(static_cast<int>(id))) w->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

CHeavecutFilePropPage::CHeavecutFilePropPage(CHeavecut* module) : CCnvFilePropPageOf<CHeavecutPsu>(module) {}

int CHeavecutFilePropPage::CheckInputFile(const std::string& path) {
  if (CheckInputFileExists(path)) return 1;
  CCalcArray variables;
  // A file whose variables cannot be read is turned down with 0, before the search for pressure.
  if (!Stepdeck::ReadCnvVariablesReported(path, variables, nullptr)) return 0;
  for (int i = 0; i < variables.GetSize(); ++i) {
    const CCalc* v = variables.GetAt(i);
    // Empty entries are passed over, and the first match ends the search.
    if (v != nullptr && std::find(std::begin(kPressureIDs), std::end(kPressureIDs), v->GetCalcID()) != std::end(kPressureIDs))
      return 1;
  }
  Notice("Pressure data is missing in " + Stepdeck::FileNameOf(path) + ".", "Cannot Select Input File",
         MB_OK | MB_ICONWARNING);
  return RefuseInputFile();
}

void CHeavecutDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  // Wide enough for the longer of the two type names, with 16 more units to spare.
  const int listWidth = b.FindMaxExtent(kTypes, 2) + 16;
  // Both groups framed, their rows inside the frames.
  UINT last = Stepdeck::AddLabelledEdits(b, kSpeedRows, 0, listWidth, {16, 18});
  b.SetControl(IDC_SPEED_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", 0, 0);
  // The frame is given by its first and last control, so the rows have to be in place before it is
  // drawn. The soak group below follows the same order.
  b.DrawBox(IDC_SPEED_GROUP, IDC_TYPE_LABEL, IDC_PERCENT, 8, 6, 10);
  Stepdeck::AddCheckBox(b, IDC_REMOVE_SOAK, "Remove surface soak", last, 22);
  // `last` carries the control that the next one is placed after, so these calls cannot be
  // reordered freely.
  last = Stepdeck::AddLabelledEdits(b, kSoakRows, IDC_REMOVE_SOAK);
  Stepdeck::AddCheckBox(b, IDC_DECK_PRESSURE, "Use deck pressure as pressure offset", last, 8);
  b.SetControl(IDC_SOAK_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", 0, 0);
  b.DrawBox(IDC_SOAK_GROUP, IDC_REMOVE_SOAK, IDC_DECK_PRESSURE, 8, 6, 10);
  Stepdeck::AddCheckBox(b, IDC_EXCLUDE_BAD, "Exclude scans marked bad", IDC_SOAK_GROUP, 8);
  b.SetX(8, IDC_EXCLUDE_BAD);
}

// The setup is not owned and is written to by ReadControls, so it must outlive the page.
CHeavecutDataPage::CHeavecutDataPage(CBuildDlg& builder, CHeavecutPsu* setup, CFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup) {}

// The controls that hold a setting, without labels and frames; a new setting's control belongs
// here too.
std::vector<UINT> CHeavecutDataPage::ControlIds() const {
  return {IDC_VELOCITY_TYPE, IDC_MIN_VELOCITY,   IDC_WINDOW_SIZE,    IDC_PERCENT,       IDC_REMOVE_SOAK,
          IDC_SOAK_DEPTH,    IDC_SOAK_DEPTH_MIN, IDC_SOAK_DEPTH_MAX, IDC_DECK_PRESSURE, IDC_EXCLUDE_BAD};
}

void CHeavecutDataPage::InitControls() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VELOCITY_TYPE))) {
    // Emptied first, so that a second call does not list the types twice.
    list->ResetContent();
    for (const char* type : kTypes) list->AddString(type);
  }
}

void CHeavecutDataPage::LoadControls() {
  const CHeavecutPsu& s = *m_pSetup;
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VELOCITY_TYPE))) list->SetCurSel(s.m_MinVelocityType.GetValue());
  const std::pair<UINT, double> numbers[] = {{IDC_MIN_VELOCITY, s.m_MinCTD_Velocity}, {IDC_WINDOW_SIZE, s.m_TimeWindowSize},
                                             {IDC_PERCENT, s.m_PercentMeanSpeed},     {IDC_SOAK_DEPTH, s.m_SurfaceSoakDepth},
                                             {IDC_SOAK_DEPTH_MIN, s.m_SurfaceSoakDepthMin},
                                             {IDC_SOAK_DEPTH_MAX, s.m_SurfaceSoakDepthMax}};
  for (const auto& [id, value] : numbers) TWUtility::DoubleToEdit(value, GetDlgItem(static_cast<int>(id)), "%g");
  CheckDlgButton(IDC_REMOVE_SOAK, s.m_RemoveSurfaceSoak ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_DECK_PRESSURE, s.m_UseDeckPressure ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_EXCLUDE_BAD, s.m_ExcludeMarkedBad ? BST_CHECKED : BST_UNCHECKED);
  // Must come last: it reads the list and the soak check box that were set just above.
  EnableBoxes();
}

// Takes its state from the controls, not from the setup, so it also fits a choice that is not
// stored yet. With type 0 the minimum velocity is open and the window and percent are greyed; with
// type 1 it is the reverse.
void CHeavecutDataPage::EnableBoxes() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VELOCITY_TYPE));
  const bool percent = list != nullptr && list->GetCurSel() == 1;
  Enable(this, IDC_MIN_VELOCITY, !percent);
  Enable(this, IDC_WINDOW_SIZE, percent);
  Enable(this, IDC_PERCENT, percent);
  const bool soak = IsDlgButtonChecked(IDC_REMOVE_SOAK) == BST_CHECKED;
  for (UINT id : {IDC_SOAK_DEPTH, IDC_SOAK_DEPTH_MIN, IDC_SOAK_DEPTH_MAX, IDC_DECK_PRESSURE}) Enable(this, id, soak);
}

// Works on local copies and stores them only after the last check, so a refused number returns
// false with the setup untouched.
bool CHeavecutDataPage::ReadControls() {
  CHeavecutPsu& s = *m_pSetup;
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VELOCITY_TYPE));
  // GetCurSel gives -1 when nothing is selected; the stored type then stays.
  const int type = list != nullptr && list->GetCurSel() >= 0 ? list->GetCurSel() : s.m_MinVelocityType.GetValue();
  // Each box by the rule the library keeps; a greyed box keeps its stored value.
  double velocity = s.m_MinCTD_Velocity, window = s.m_TimeWindowSize, percent = s.m_PercentMeanSpeed;
  double depth = s.m_SurfaceSoakDepth, low = s.m_SurfaceSoakDepthMin, high = s.m_SurfaceSoakDepthMax;
  const bool soak = IsDlgButtonChecked(IDC_REMOVE_SOAK) == BST_CHECKED;
  // Only the boxes of the chosen type are checked, so text left in a greyed box cannot keep the
  // user on the page.
  if (type == 0 && !TWUtility::EditToDoubleRule(GetDlgItem(IDC_MIN_VELOCITY), velocity, R::kMinVelocity)) return false;
  if (type == 1 && (!TWUtility::EditToDoubleRule(GetDlgItem(IDC_WINDOW_SIZE), window, R::kWindowSize) ||
                    !TWUtility::EditToDoubleRule(GetDlgItem(IDC_PERCENT), percent, R::kPercent)))
    return false;
  // The depth comes first because the other two are bounded by the value just typed, not by the
  // stored one; || keeps that order and stops at the first refusal.
  if (soak && (!TWUtility::EditToDoubleRule(GetDlgItem(IDC_SOAK_DEPTH), depth, R::kSurfaceSoakDepth) ||
               !TWUtility::EditToDoubleRule(GetDlgItem(IDC_SOAK_DEPTH_MIN), low, R::MinSoakDepth(depth)) ||
               !TWUtility::EditToDoubleRule(GetDlgItem(IDC_SOAK_DEPTH_MAX), high, R::MaxSoakDepth(depth))))
    return false;
  s.m_MinVelocityType.SetValue(type);
  s.m_MinCTD_Velocity = velocity;
  s.m_TimeWindowSize = window;
  s.m_PercentMeanSpeed = percent;
  s.m_SurfaceSoakDepth = depth;
  s.m_SurfaceSoakDepthMin = low;
  s.m_SurfaceSoakDepthMax = high;
  s.m_RemoveSurfaceSoak = soak ? 1 : 0;
  // Stored as the box shows it, even while it is greyed because soak removal is off.
  s.m_UseDeckPressure = IsDlgButtonChecked(IDC_DECK_PRESSURE) == BST_CHECKED ? 1 : 0;
  s.m_ExcludeMarkedBad = IsDlgButtonChecked(IDC_EXCLUDE_BAD) == BST_CHECKED ? 1 : 0;
  return true;
}

// Only a new type or a click on the soak check box changes which boxes are open. Those two end
// here; other commands go on to the base page.
BOOL CHeavecutDataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if ((id == IDC_VELOCITY_TYPE && HIWORD(wParam) == CBN_SELCHANGE) || (id == IDC_REMOVE_SOAK && HIWORD(wParam) == BN_CLICKED)) {
    EnableBoxes();
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
