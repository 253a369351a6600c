/*
 * Lets a person choose how many auxiliary sensors there are, and a type and current for each.
 * Activation fills the rows from the instrument's parallel lists of names and currents, then
 * overlays the sensors already stored. Changes to the count or a type affect the controls alone;
 * Leave copies the count and the visible rows into the instrument.
 */
#include "tools/endurance/longhaul/PropPageSensorList.h"

#include "platform/os/NumberFormat.h"
#include "tools/endurance/longhaul/LonghaulResource.h"

using namespace Longhaul;

BEGIN_MESSAGE_MAP(CPropPageSensorList, CLonghaulPropPage)
  ON_CBN_SELCHANGE(IDC_AUX_COUNT, &CPropPageSensorList::OnCountChange)
  ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_AUX_TYPE_FIRST, IDC_AUX_TYPE_FIRST + kSensorRows - 1,
                   &CPropPageSensorList::OnTypeChange)
END_MESSAGE_MAP()

CPropPageSensorList::CPropPageSensorList() : CLonghaulPropPage(IDD_SENSOR_LIST) {}

// Shows the first count rows and hides the rest, so 0, or the -1 of an empty selection, hides them
// all. This method can disable a current but does not enable it again; OnTypeChange does that.
void CPropPageSensorList::ShowRows(int count, bool disableCurrents) {
  const bool labels = count > 0;
  Show(IDC_AUX_TYPE_LABEL, labels);
  Show(IDC_AUX_CURRENT_LABEL, labels);
  for (int k = 0; k < kSensorRows; ++k) {
    Show(IDC_AUX_TYPE_FIRST + k, k < count);
    Show(IDC_AUX_CURRENT_FIRST + k, k < count);
    if (disableCurrents && k < count) Enable(IDC_AUX_CURRENT_FIRST + k, false);
  }
}

BOOL CPropPageSensorList::OnSetActive() {
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  CMooredInstrument* instrument = Instrument();
  CComboBox& count = List(IDC_AUX_COUNT);
  count.ResetContent();
  for (int n = 0; n <= instrument->m_nMaxAuxSensors; ++n) count.AddString(std::to_string(n).c_str());
  // Clamped at both ends because it bounds the loop over rows and m_auxSensors below.
  const int chosen = std::min(std::max(instrument->m_nAuxSensorCount, 0), kSensorRows);
  count.SetCurSel(chosen);
  const std::string firstCurrent =
      instrument->m_arrAuxSensorCurrents.empty() ? std::string() : instrument->m_arrAuxSensorCurrents.front();
  for (int k = 0; k < kSensorRows; ++k) {
    CComboBox& type = List(IDC_AUX_TYPE_FIRST + k);
    type.ResetContent();
    for (const std::string& name : instrument->m_arrAuxSensorNames) type.AddString(name.c_str());
    type.SetCurSel(0);
    // Each row starts on the first type, so it gets the first current to match.
    SetText(IDC_AUX_CURRENT_FIRST + k, firstCurrent);
  }
  ShowRows(0, false);
  if (chosen > 0) {
    ShowRows(chosen, false);
    for (int k = 0; k < chosen; ++k) {
      List(IDC_AUX_TYPE_FIRST + k).SetCurSel(instrument->m_auxSensors[k].nChoice);
      SetText(IDC_AUX_CURRENT_FIRST + k, tw::os::CrtFormat("%5.3lf", instrument->m_auxSensors[k].dValue));
    }
  }
  ShowReport();
  return CPropertyPage::OnSetActive();
}

void CPropPageSensorList::OnCountChange() { ShowRows(List(IDC_AUX_COUNT).GetCurSel(), true); }

// The maker's own sensors (and none) draw a known current; another maker's
// sensor needs its current typed in.
void CPropPageSensorList::OnTypeChange(UINT id) {
  const int row = static_cast<int>(id) - IDC_AUX_TYPE_FIRST;
  CComboBox& type = List(static_cast<int>(id));
  const int selection = type.GetCurSel();
  const CMooredInstrument* instrument = Instrument();
  // The selection in the list of names doubles as the index into the currents, hence the bounds
  // check.
  if (selection >= 0 && selection < static_cast<int>(instrument->m_arrAuxSensorCurrents.size()))
    SetText(IDC_AUX_CURRENT_FIRST + row, instrument->m_arrAuxSensorCurrents[static_cast<std::size_t>(selection)]);
  CString name;
  if (selection >= 0) type.GetLBText(selection, name);
  // Find gives a negative result when the text is absent. "TWL 85" therefore locks the field, and
  // "Other" opens it for typing.
  Enable(IDC_AUX_CURRENT_FIRST + row, name.Find("TWL") < 0 && name.Find("none") < 0);
}

LRESULT CPropPageSensorList::Leave(bool) {
  CMooredInstrument* instrument = Instrument();
  const int count = List(IDC_AUX_COUNT).GetCurSel();
  instrument->m_nAuxSensorCount = count;
  for (int k = 0; k < count && k < kSensorRows; ++k) {
    CComboBox& type = List(IDC_AUX_TYPE_FIRST + k);
    SEquipmentOption& sensor = instrument->m_auxSensors[k];
    sensor.nChoice = type.GetCurSel();
    CString name;
    if (sensor.nChoice >= 0) type.GetLBText(sensor.nChoice, name);
    sensor.strName = name.str();
    double current = 0;
    // A current that does not scan as a number is stored as 0.
    if (!ScanDouble(IDC_AUX_CURRENT_FIRST + k, current)) current = 0;
    sensor.dValue = current;
  }
  return 0;
}
