/*
 * Offers the instrument's pressure sensors and shows the integration time while it applies.
 * Activation and a change of the list both go through the same visibility helper, which reads the
 * list and so needs it filled and selected first. Sensor and time are written to the instrument in
 * Leave.
 */
#include "tools/endurance/longhaul/PropPagePressureSelect.h"

#include "tools/endurance/longhaul/LonghaulResource.h"

using namespace Longhaul;

BEGIN_MESSAGE_MAP(CPropPagePressureSelect, CLonghaulPropPage)
  ON_CBN_SELCHANGE(IDC_PRESSURE_TYPE, &CPropPagePressureSelect::OnSelectionChange)
END_MESSAGE_MAP()

CPropPagePressureSelect::CPropPagePressureSelect() : CLonghaulPropPage(IDD_PRESSURE) {}

BOOL CPropPagePressureSelect::OnSetActive() {
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  CMooredInstrument* instrument = Instrument();
  Show(IDC_PAROS_LABEL, false);
  Show(IDC_PAROS_TIME, false);
  SetText(IDC_PAROS_TIME, std::to_string(instrument->m_nParosIntegrationTime));
  CComboBox& list = List(IDC_PRESSURE_TYPE);
  list.ResetContent();
  for (int i = 0; i < instrument->GetPressureSelect() && i < CMooredInstrument::kPressureSensors; ++i)
    list.AddString(instrument->m_pressureSensors[i].strName.c_str());
  const int index = instrument->GetPressureSensorIndex();
  // With no sensor stored (-1) the first entry is displayed and the integration time stays hidden.
  list.SetCurSel(index < 0 ? 0 : index);
  if (index >= 0) ShowIntegrationTime();
  ShowReport();
  return CPropertyPage::OnSetActive();
}

// The integration time belongs to the Digiquartz (the third entry) of the
// instruments that integrate it.
void CPropPagePressureSelect::ShowIntegrationTime() {
  const bool shown = List(IDC_PRESSURE_TYPE).GetCurSel() == 2 && Instrument()->GetHasParosIntegration() != 0;
  Show(IDC_PAROS_LABEL, shown);
  Show(IDC_PAROS_TIME, shown);
}

void CPropPagePressureSelect::OnSelectionChange() { ShowIntegrationTime(); }

LRESULT CPropPagePressureSelect::Leave(bool) {
  CMooredInstrument* instrument = Instrument();
  const int selection = List(IDC_PRESSURE_TYPE).GetCurSel();
  // A first visit left without a change passes 0 here, no longer -1.
  instrument->SetPressureSensorIndex(selection);
  // A time typed before switching to another sensor is dropped, and the stored one stays.
  if (selection == 2 && instrument->GetHasParosIntegration() == 1)
    ScanInt(IDC_PAROS_TIME, instrument->m_nParosIntegrationTime);
  return 0;
}
