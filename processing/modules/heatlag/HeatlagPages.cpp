/*
 * Works out from an input header which conductivities can be corrected, and keeps the setup and
 * the Data Setup controls in line with it. CheckInputFile adjusts the setup and records the
 * sensors found in m_bPresent, which EnableGroup reads through the data page's file page pointer.
 * LoadControls shows the setup, and ReadControls stores the controls once all ticked groups are
 * valid. The primary and secondary groups run through the same code, with Id mapping a primary
 * control id to its counterpart.
 */
#include "processing/modules/heatlag/HeatlagPages.h"

#include <algorithm>

#include "platform/os/Files.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/heatlag/HeatlagData.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/heatlag/Heatlag.h"

namespace {

using P = CHeatlag_DataPage;
using F = CHeatlag_FilePropPage;
namespace R = HeatlagRules;

constexpr int kTemperatureIDs[] = {115, 81, 116, 97};
constexpr int kConductivityIDs[] = {12, 176, 120};
const char* const kSensorChoices[] = {"Primary", "Secondary"};
const char* const kCorrectTexts[] = {"Correct primary conductivity values", "Correct secondary conductivity values"};

// The controls of sensor `s`: the primary's ids, or the secondary's after them.
UINT Id(UINT primary, int s) {
  // Labels and controls are shifted by different amounts, and the id alone tells them apart: a
  // label's id must stay below IDC_CORRECT and a control's must not.
  const bool label = primary < P::IDC_CORRECT;
  return s == 0 ? primary : primary + (label ? P::kSecondaryLabels : P::kSecondary);
}

// Whether the header holds one of `ids` with that ordinal.
template <std::size_t N>
bool HasVariable(const CCalcArray& variables, const int (&ids)[N], int ordinal) {
  // Identifier and ordinal must match in the same entry: 115 with ordinal 1 counts as a secondary
  // temperature and says nothing about the primary.
  for (int i = 0; i < variables.GetSize(); ++i) {
    const CCalc* v = variables.GetAt(i);
    if (v != nullptr && v->GetOrdinal() == ordinal && std::find(std::begin(ids), std::end(ids), v->GetCalcID()) != std::end(ids))
      return true;
  }
  return false;
}

}  // namespace

CHeatlag_FilePropPage::CHeatlag_FilePropPage(CHeatlag* module) : CCnvFilePropPageOf<CHeatlag_Psu>(module) {}

int CHeatlag_FilePropPage::CheckInputFile(const std::string& path) {
  if (path.empty() || CheckInputFileExists(path)) {
    // With no header to go by, every sensor counts as present, so EnableGroup greys nothing for
    // lack of data. The setup is left as it is.
    std::fill(std::begin(m_bPresent), std::end(m_bPresent), 1);
    return 1;
  }
  CCalcArray variables;
  if (!Stepdeck::ReadCnvVariablesReported(path, variables, nullptr)) return 0;
  const bool temperature[2] = {HasVariable(variables, kTemperatureIDs, 0), HasVariable(variables, kTemperatureIDs, 1)};
  const bool conductivity[2] = {HasVariable(variables, kConductivityIDs, 0), HasVariable(variables, kConductivityIDs, 1)};
  // Conductivity is tested first, so a file lacking both is reported for conductivity only. One
  // sensor of either pair is enough to pass.
  const char* missing = !conductivity[0] && !conductivity[1] ? "Conductivity"
                        : !temperature[0] && !temperature[1] ? "Temperature"
                                                             : nullptr;
  if (missing != nullptr) {
    std::string name = tw::os::FileNameOfPath(path);
    // Cuts at the last dot only: cast.v2.cnv becomes cast.v2. Without a dot, rfind gives npos and
    // the whole name is kept.
    name = name.substr(0, name.rfind('.'));  // without its extension
    Notice(std::string(missing) + " data is missing in " + name + ".", "Cannot Select Input File", MB_OK | MB_ICONWARNING);
    return RefuseInputFile();
  }
  CHeatlag_Psu& s = Setup();
  // A sensor the file lacks is not corrected; the one it has is.
  for (int c = 0; c < 2; ++c) {
    // With both conductivities the user's choices stand. Otherwise exactly one is present, as a
    // file with none was refused above. With only the secondary, c = 0 resets sensor 0 and ticks
    // sensor 1, and c = 1 changes nothing.
    if (conductivity[c] && conductivity[1 - c]) break;
    if (!conductivity[c]) {
      s.ResetSensor(c);
      s.m_Sensor[1 - c].Correct = 1;
    }
  }
  // With one temperature, every conductivity uses it.
  if (temperature[0] != temperature[1]) {
    // Unequal flags mean exactly one temperature. With only the secondary, each conductivity
    // present gets TempSensor 1; with both, the chosen sensor is kept.
    for (int c = 0; c < 2; ++c)
      if (conductivity[c]) s.m_Sensor[c].TempSensor = temperature[0] ? 0 : 1;
  }
  // Set only after the refusals, so a refused file leaves the flags of the earlier check in place.
  m_bPresent[kPrimaryTemperature] = temperature[0];
  m_bPresent[kSecondaryTemperature] = temperature[1];
  m_bPresent[kPrimaryConductivity] = conductivity[0];
  m_bPresent[kSecondaryConductivity] = conductivity[1];
  return 1;
}

int CHeatlag_FilePropPage::CanStartProcessing() {
  const auto* page = static_cast<const CHeatlag_DataPage*>(m_pModuleDataPage);
  for (int s = 0; s < 2; ++s) {
    // The page's ticks may not have reached the setup yet, so the page is asked first when there
    // is one.
    if (page != nullptr ? page->Corrects(s) : Setup().m_Sensor[s].Correct != 0) return 1;
  }
  return RefuseNothingToDo("Corrections have not been selected.", P::IDC_CORRECT, false);
}

void CHeatlag_DataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  UINT above = 0;
  for (int s = 0; s < 2; ++s) {
    Stepdeck::AddCheckBox(b, Id(IDC_CORRECT, s), kCorrectTexts[s], above, 18);
    const Stepdeck::SLabelledRow rows[] = {
        {Id(IDC_SENSOR_LABEL, s), R::kTempSensor.name, Id(IDC_TEMP_SENSOR, s), true},
        {Id(IDC_ALPHA_LABEL, s), R::kAlpha.name, Id(IDC_ALPHA, s)},
        {Id(IDC_TAU_LABEL, s), R::kTau.name, Id(IDC_TAU, s)},
    };
    // Carries the end of this group into the next pass, where the secondary check box is placed
    // after it; the first pass starts from 0.
    above = Stepdeck::AddLabelledEdits(b, rows, Id(IDC_CORRECT, s), b.FindMaxExtent(kSensorChoices, 2) + 16);
  }
}

CHeatlag_DataPage::CHeatlag_DataPage(CBuildDlg& builder, CHeatlag_Psu* setup, CHeatlag_FilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup), m_pHeatlagFilePage(filePage) {}

std::vector<UINT> CHeatlag_DataPage::ControlIds() const {
  std::vector<UINT> ids;
  for (int s = 0; s < 2; ++s)
    for (UINT id : {IDC_CORRECT, IDC_ALPHA, IDC_TAU, IDC_TEMP_SENSOR}) ids.push_back(Id(id, s));
  return ids;
}

bool CHeatlag_DataPage::Corrects(int s) const {
  // Until the controls are loaded, the check box does not reflect the setup, so the stored value
  // answers.
  if (!m_bLoaded) return m_pSetup->m_Sensor[s].Correct != 0;
  return IsDlgButtonChecked(Id(IDC_CORRECT, s)) == BST_CHECKED;
}

void CHeatlag_DataPage::InitControls() {
  for (int s = 0; s < 2; ++s) {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(Id(IDC_TEMP_SENSOR, s)))) {
      // Cleared first so that a repeated call does not double the entries. The position in the
      // list is the TempSensor value, 0 for Primary and 1 for Secondary, and LoadControls can
      // select an entry only after this has run.
      list->ResetContent();
      for (const char* choice : kSensorChoices) list->AddString(choice);
    }
  }
}

void CHeatlag_DataPage::LoadControls() {
  for (int s = 0; s < 2; ++s) {
    const SHeatlagSensor& sensor = m_pSetup->m_Sensor[s];
    CheckDlgButton(Id(IDC_CORRECT, s), sensor.Correct ? BST_CHECKED : BST_UNCHECKED);
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(Id(IDC_TEMP_SENSOR, s)))) list->SetCurSel(sensor.TempSensor);
    // %g gives at most six significant digits: 0.12345678 shows as 0.123457.
    TWUtility::DoubleToEdit(sensor.TA_Amplitude, GetDlgItem(Id(IDC_ALPHA, s)), "%g");
    TWUtility::DoubleToEdit(sensor.TA_TimeConstant, GetDlgItem(Id(IDC_TAU, s)), "%g");
    // Has to follow CheckDlgButton, because it reads the tick back from the control.
    EnableGroup(s);
  }
}

void CHeatlag_DataPage::EnableGroup(int s) {
  const int* present = m_pHeatlagFilePage->m_bPresent;
  const bool bothConductivities = present[F::kPrimaryConductivity] && present[F::kSecondaryConductivity];
  const bool bothTemperatures = present[F::kPrimaryTemperature] && present[F::kSecondaryTemperature];
  const bool anyTemperature = present[F::kPrimaryTemperature] || present[F::kSecondaryTemperature];
  const bool checked = IsDlgButtonChecked(Id(IDC_CORRECT, s)) == BST_CHECKED;
  // The tick is open to the user only when there are two conductivities to choose from; with one,
  // CheckInputFile has already set it. The sensor list likewise needs two temperatures. A file
  // with one conductivity and both temperatures greys the check box but leaves the ticked group's
  // list and edits usable.
  const std::pair<UINT, bool> states[] = {{IDC_CORRECT, bothConductivities && anyTemperature},
                                          {IDC_TEMP_SENSOR, checked && bothTemperatures},
                                          {IDC_ALPHA, checked},
                                          {IDC_TAU, checked}};
  for (const auto& [id, on] : states) {
    if (CWnd* w = GetDlgItem(Id(id, s))) w->EnableWindow(on ? TRUE : FALSE);
  }
}

bool CHeatlag_DataPage::ReadControls() {
  // Both sensors are read into copies and stored together at the end, so a bad value in the
  // secondary group also leaves the primary's stored values unchanged.
  SHeatlagSensor read[2] = {m_pSetup->m_Sensor[0], m_pSetup->m_Sensor[1]};
  for (int s = 0; s < 2; ++s) {
    SHeatlagSensor& sensor = read[s];
    sensor.Correct = IsDlgButtonChecked(Id(IDC_CORRECT, s)) == BST_CHECKED ? 1 : 0;
    // GetCurSel is negative when nothing is selected; the stored sensor is then kept.
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(Id(IDC_TEMP_SENSOR, s))); list != nullptr && list->GetCurSel() >= 0)
      sensor.TempSensor = list->GetCurSel();
    if (!sensor.Correct) continue;  // greyed boxes keep their stored values
    if (!TWUtility::EditToDoubleRule(GetDlgItem(Id(IDC_ALPHA, s)), sensor.TA_Amplitude, R::kAlpha) ||
        !TWUtility::EditToDoubleRule(GetDlgItem(Id(IDC_TAU, s)), sensor.TA_TimeConstant, R::kTau))
      return false;
  }
  m_pSetup->m_Sensor[0] = read[0];
  m_pSetup->m_Sensor[1] = read[1];
  return true;
}

BOOL CHeatlag_DataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  for (int s = 0; s < 2; ++s) {
    // A click regreys its own group only. The setup does not change here; ReadControls stores the
    // tick later.
    if (LOWORD(wParam) == Id(IDC_CORRECT, s) && HIWORD(wParam) == BN_CLICKED) {
      EnableGroup(s);
      return TRUE;
    }
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
