#include "processing/modules/buoyancy/BuoyancyPages.h"

#include <filesystem>

#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/buoyancy/BuoyancyData.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/buoyancy/Buoyancy.h"

namespace {

using P = CBuoyancyDataPage;
namespace R = BuoyancyRules;
using Stepdeck::HasVariable;

const char* const kVariables[] = {"Latitude", "Gravity"};
const Stepdeck::SLabelledRow kRows[] = {
    {P::IDC_VARIABLE_LABEL, "Buoyancy Variable", P::IDC_VARIABLE, true},
    {P::IDC_LATITUDE_LABEL, R::kLatitude.name, P::IDC_LATITUDE},
    {P::IDC_GRAVITY_LABEL, R::kGravity.name, P::IDC_GRAVITY},
    {P::IDC_WINDOW_LABEL, R::kWindowSize.name, P::IDC_WINDOW_SIZE},
};
const std::pair<UINT, const char*> kBoxes[] = {{P::IDC_STABILITY_E, "Stability, E [rad^2/m]"},
                                               {P::IDC_STABILITY_E8, "Stability, E [10^-8 rad^2/m]"},
                                               {P::IDC_FREQUENCY_N2, "Buoyancy frequency [N^2, rad^2/s^2]"},
                                               {P::IDC_FREQUENCY_N, "Buoyancy frequency [N, cycles/hour]"}};

bool HasTemperature(const CCalcArray& v) {
  for (int id : {115, 81, 116, 97})
    if (HasVariable(v, id, 0) || HasVariable(v, id, 1)) return true;
  return false;
}

bool HasConductivityOrSalinity(const CCalcArray& v) {
  return HasVariable(v, 12, 0) || HasVariable(v, 12, 1) || HasVariable(v, 176, 0) || HasVariable(v, 120, 0) ||
         HasVariable(v, 70, 0) || HasVariable(v, 70, 1);
}

}  // namespace

CBuoyancyFilePropPage::CBuoyancyFilePropPage(CBuoyancy* module) : CCnvFilePropPageOf<CBuoyancyPsu>(module) {}

int CBuoyancyFilePropPage::CheckInputFile(const std::string& path) {
  if (CheckInputFileExists(path)) return 1;
  CCalcArray variables;
  if (!Stepdeck::ReadCnvVariablesReported(path, variables, nullptr)) return 0;
  const char* missing = nullptr;
  if (!Stepdeck::HasPressureVariable(variables))
    missing = "Pressure data is missing";
  else if (!HasTemperature(variables))
    missing = "Temperature data is missing";
  else if (!HasConductivityOrSalinity(variables))
    missing = "Either conductivity or salinity data must be present";
  if (missing == nullptr) return 1;
  const std::string name = std::filesystem::path(Stepdeck::FileNameOf(path)).stem().string();
  Notice(std::string(missing) + " in " + name + ".", "Cannot Select Input File", MB_OK | MB_ICONWARNING);
  return RefuseInputFile();
}

int CBuoyancyFilePropPage::CanStartProcessing() {
  const auto* page = static_cast<const CBuoyancyDataPage*>(m_pModuleDataPage);
  const CBuoyancyPsu& s = Setup();
  if (page != nullptr ? page->SelectsACalculation()
                      : (s.m_StabilityE_1 || s.m_StabilityE_2 || s.m_BuoyancyFreq1 || s.m_BuoyancyFreq2))
    return 1;
  return RefuseNothingToDo("Calculations have not been selected.", P::IDC_FREQUENCY_N2, false);
}

void CBuoyancyDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  UINT above = Stepdeck::AddLabelledEdits(b, kRows, 0, b.FindMaxExtent(kVariables, 2) + 24);
  int gap = 12;
  for (const auto& [id, text] : kBoxes) {
    Stepdeck::AddCheckBox(b, id, text, above, gap);
    above = id;
    gap = 4;
  }
}

CBuoyancyDataPage::CBuoyancyDataPage(CBuildDlg& builder, CBuoyancyPsu* setup, CFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup) {}

bool CBuoyancyDataPage::SelectsACalculation() const {
  const CBuoyancyPsu& s = *m_pSetup;
  if (!IsLoaded()) return s.m_StabilityE_1 || s.m_StabilityE_2 || s.m_BuoyancyFreq1 || s.m_BuoyancyFreq2;
  for (const auto& box : kBoxes)
    if (IsDlgButtonChecked(box.first) == BST_CHECKED) return true;
  return false;
}

std::vector<UINT> CBuoyancyDataPage::ControlIds() const {
  return {IDC_VARIABLE, IDC_LATITUDE, IDC_GRAVITY, IDC_WINDOW_SIZE,
          IDC_STABILITY_E, IDC_STABILITY_E8, IDC_FREQUENCY_N2, IDC_FREQUENCY_N};
}

void CBuoyancyDataPage::InitControls() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE))) {
    list->ResetContent();
    for (const char* text : kVariables) list->AddString(text);
  }
}

void CBuoyancyDataPage::LoadControls() {
  const CBuoyancyPsu& s = *m_pSetup;
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE))) list->SetCurSel(s.m_BuoyancyVariable.GetValue());
  TWUtility::DoubleToEdit(s.m_Latitude, GetDlgItem(IDC_LATITUDE), "%g");
  TWUtility::DoubleToEdit(s.m_Gravity, GetDlgItem(IDC_GRAVITY), "%g");
  TWUtility::DoubleToEdit(s.m_WindowSize, GetDlgItem(IDC_WINDOW_SIZE), "%g");
  const int flags[] = {s.m_StabilityE_1, s.m_StabilityE_2, s.m_BuoyancyFreq1, s.m_BuoyancyFreq2};
  for (int i = 0; i < 4; ++i) CheckDlgButton(kBoxes[i].first, flags[i] ? BST_CHECKED : BST_UNCHECKED);
  EnableEdits();
}

void CBuoyancyDataPage::ChangeChoice() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE));
  if (list == nullptr || list->GetCurSel() == m_nShownChoice) return;
  CBuoyancyPsu& s = *m_pSetup;
  const bool kept = m_nShownChoice == 1 ? TWUtility::EditToDoubleRule(GetDlgItem(IDC_GRAVITY), s.m_Gravity, R::kGravity)
                                        : TWUtility::EditToDoubleRule(GetDlgItem(IDC_LATITUDE), s.m_Latitude, R::kLatitude);
  if (!kept) list->SetCurSel(m_nShownChoice);
  EnableEdits();
}

void CBuoyancyDataPage::EnableEdits() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE));
  const bool gravity = list != nullptr && list->GetCurSel() == 1;
  m_nShownChoice = gravity ? 1 : 0;
  if (CWnd* w = GetDlgItem(IDC_LATITUDE)) w->EnableWindow(gravity ? FALSE : TRUE);
  if (CWnd* w = GetDlgItem(IDC_GRAVITY)) w->EnableWindow(gravity ? TRUE : FALSE);
}

bool CBuoyancyDataPage::ReadControls() {
  CBuoyancyPsu& s = *m_pSetup;
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE));
  const int variable = list != nullptr && list->GetCurSel() >= 0 ? list->GetCurSel() : s.m_BuoyancyVariable.GetValue();
  // The greyed edit keeps its stored value.
  double latitude = s.m_Latitude, gravity = s.m_Gravity, window = s.m_WindowSize;
  if ((variable == 0 && !TWUtility::EditToDoubleRule(GetDlgItem(IDC_LATITUDE), latitude, R::kLatitude)) ||
      (variable == 1 && !TWUtility::EditToDoubleRule(GetDlgItem(IDC_GRAVITY), gravity, R::kGravity)) ||
      !TWUtility::EditToDoubleRule(GetDlgItem(IDC_WINDOW_SIZE), window, R::kWindowSize))
    return false;
  s.m_BuoyancyVariable.SetValue(variable);
  s.m_Latitude = latitude;
  s.m_Gravity = gravity;
  s.m_WindowSize = window;
  int* flags[] = {&s.m_StabilityE_1, &s.m_StabilityE_2, &s.m_BuoyancyFreq1, &s.m_BuoyancyFreq2};
  for (int i = 0; i < 4; ++i) *flags[i] = IsDlgButtonChecked(kBoxes[i].first) == BST_CHECKED ? 1 : 0;
  return true;
}

BOOL CBuoyancyDataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_VARIABLE && HIWORD(wParam) == CBN_SELCHANGE) {
    ChangeChoice();
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
