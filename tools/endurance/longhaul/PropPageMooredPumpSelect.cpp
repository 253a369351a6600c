/*
 * Offers the instrument's pumps in a list and shows two mode buttons where a mode applies. Each
 * activation rebuilds the list from the instrument, so the page holds no state of its own between
 * visits. A click on a mode button is stored at once, but the chosen pump reaches the instrument
 * in Leave, which runs for Next and Back alike.
 */
#include "tools/endurance/longhaul/PropPageMooredPumpSelect.h"

#include "tools/endurance/longhaul/LonghaulResource.h"

using namespace Longhaul;

BEGIN_MESSAGE_MAP(CPropPageMooredPumpSelect, CLonghaulPropPage)
  ON_CBN_SELCHANGE(IDC_PUMP_TYPE, &CPropPageMooredPumpSelect::OnSelectionChange)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_PUMP_MODE1, IDC_PUMP_MODE2, &CPropPageMooredPumpSelect::OnMode)
END_MESSAGE_MAP()

CPropPageMooredPumpSelect::CPropPageMooredPumpSelect() : CLonghaulPropPage(IDD_PUMP) {}

void CPropPageMooredPumpSelect::ShowModes(bool shown) {
  Show(IDC_PUMP_MODE1, shown);
  Show(IDC_PUMP_MODE2, shown);
}

BOOL CPropPageMooredPumpSelect::OnSetActive() {
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  CMooredInstrument* instrument = Instrument();
  ShowModes(false);
  CComboBox& list = List(IDC_PUMP_TYPE);
  list.ResetContent();
  // The second bound keeps the index below kPumps whatever count the instrument reports.
  for (int i = 0; i < instrument->GetPumpSelect() && i < CMooredInstrument::kPumps; ++i)
    list.AddString(instrument->m_pumps[i].strName.c_str());
  const int pump = instrument->m_nDeployedPump;
  // A negative index means that no pump is stored yet. The first entry is then displayed, but the
  // instrument keeps its value until the page is left.
  list.SetCurSel(pump < 0 ? 0 : pump);
  const int model = instrument->GetInstrumentNumber();
  if (pump >= 0 && ((model == 1 && pump > 0) || model == 2)) {
    ShowModes(true);
    CheckRadioButton(IDC_PUMP_MODE1, IDC_PUMP_MODE2, instrument->m_nPumpMode == 1 ? IDC_PUMP_MODE1 : IDC_PUMP_MODE2);
  }
  ShowReport();
  return CPropertyPage::OnSetActive();
}

void CPropPageMooredPumpSelect::OnSelectionChange() {
  CMooredInstrument* instrument = Instrument();
  CString name;
  CComboBox& list = List(IDC_PUMP_TYPE);
  if (list.GetCurSel() >= 0) list.GetLBText(list.GetCurSel(), name);
  // Searching from position 0 makes this a prefix test.
  if (name.str().rfind("none", 0) == 0) {
    ShowModes(false);
    instrument->m_nPumpMode = 0;
  } else if (instrument->GetSetPumpTime() != 0) {
    ShowModes(true);
    // The stored mode is not touched here; Leave reads it from the buttons.
    CheckRadioButton(IDC_PUMP_MODE1, IDC_PUMP_MODE2, IDC_PUMP_MODE1);
  }
}

void CPropPageMooredPumpSelect::OnMode(UINT id) {
  CheckRadioButton(IDC_PUMP_MODE1, IDC_PUMP_MODE2, static_cast<int>(id));
  Instrument()->m_nPumpMode = static_cast<int>(id) == IDC_PUMP_MODE1 ? 1 : 2;
}

LRESULT CPropPageMooredPumpSelect::Leave(bool) {
  CMooredInstrument* instrument = Instrument();
  const int selection = List(IDC_PUMP_TYPE).GetCurSel();
  instrument->SetDeployedPump(selection);
  if (selection > 0 && instrument->GetSetPumpTime() != 0) instrument->m_nPumpMode = IsChecked(IDC_PUMP_MODE1) ? 1 : 2;
  return 0;
}
