/*
 * Chooses the interface and firmware range, then adds the pages that suit the resulting
 * instrument. The selections live in the sheet: OnSetActive takes them from an existing instrument
 * or from defaults, clicks update them, and Leave uses them to decide whether the instrument can
 * stay. Pages after the second are removed on activation, so Leave can add its route again without
 * duplicates.
 */
#include "tools/endurance/longhaul/PropPageMoorModel.h"

#include "platform/os/DebugOutput.h"
#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/longhaul/LonghaulWizPropSheet.h"
#include "tools/endurance/longhaul/LonghaulWizardApp.h"
#include "tools/endurance/qle/EquipmentList.h"

using namespace Longhaul;

namespace {

// Indexed by model number, so the order must follow the numbering: entry 7 is the TWL 83.
const char* const kModelDescriptions[] = {"TWL 66",
                                          "TWL 66plus",
                                          "TWL 69plus (moored mode)",
                                          "TWL 81 - No Pump",
                                          "TWL 81 - Integral Pump",
                                          "TWL 81 - Integral Pump & Oxygen (SMP-IDO, IMP-IDO)",
                                          "TWL 81 - Integral Pump & Optical Oxygen (SMP-ODO, IMP-ODO)",
                                          "TWL 83",
                                          "TWL 97"};

// By model, the range index for RS-232, RS-485, the inductive modem and USB.
const int kDefaultFirmware[9][4] = {{0, 0, 0, 0}, {3, 0, 2, 0}, {2, 0, 0, 0}, {4, 2, 2, 0}, {4, 2, 2, 0},
                                    {0, 0, 1, 0}, {0, 0, 0, 0}, {2, 0, 1, 0}, {0, 0, 0, 0}};

}  // namespace

BEGIN_MESSAGE_MAP(CPropPageMoorModel, CLonghaulPropPage)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_RS232, IDC_IM, &CPropPageMoorModel::OnInterface)
END_MESSAGE_MAP()

CPropPageMoorModel::CPropPageMoorModel() : CLonghaulPropPage(IDD_MOOR_MODEL) {}

int CPropPageMoorModel::DefaultFirmware(int model, int comm) {
  // Anything outside the table, including the -1 for no choice, gets range 0. Inside it, model 3
  // gives 4 for interface 0 and 2 for interface 1.
  if (model < 0 || model > 8 || comm < 0 || comm > 3) return 0;
  return kDefaultFirmware[model][comm];
}

BOOL CPropPageMoorModel::OnSetActive() {
  CLonghaulWizPropSheet* sheet = Sheet();
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  while (sheet->GetPageCount() > 2) sheet->RemovePage(sheet->GetPageCount() - 1);
  // An existing instrument overrides the last click, so the page reopens with the interface the
  // instrument was built for.
  if (sheet->m_pInstrument) sheet->m_nSelectedComm = sheet->m_pInstrument->GetCommType();
  const int model = sheet->m_nSelectedModel;
  // Nothing is chosen yet: model 8 starts at USB, the others at RS-232. The firmware value is
  // provisional, as FillFirmwareList sets it again below.
  if (sheet->m_nSelectedComm == -1) {
    sheet->m_nSelectedComm = model == 8 ? 3 : 0;
    sheet->m_nSelectedFirmware = 0;
  }
  const bool none = model == 0 || model == 2;
  const bool all = model == 1 || model == 8;
  const bool tw81 = model == 3 || model == 4;
  Enable(IDC_RS232, !none);
  // Models 1 and 8 always offer RS-485, models 3 and 4 only when the command-line switch is given.
  Enable(IDC_RS485, all || (tw81 && LonghaulCommandLine().m_b485Minnows));
  Enable(IDC_IM, !none);
  CheckInterface(sheet->m_nSelectedComm);
  FillFirmwareList();
  CString product;
  product.LoadString(IDS_PRODUCT);
  SetText(IDC_MODEL_TEXT, product.str() + "\r\n" + (model >= 0 && model <= 8 ? kModelDescriptions[model] : ""));
  return CPropertyPage::OnSetActive();
}

void CPropPageMoorModel::CheckInterface(int comm) {
  // Codes other than 0 and 1, including 3, check the last button.
  CheckRadioButton(IDC_RS232, IDC_IM, comm == 0 ? IDC_RS232 : comm == 1 ? IDC_RS485 : IDC_IM);
}

void CPropPageMoorModel::OnInterface(UINT id) {
  // Stored first, because FillFirmwareList reads the interface from the sheet.
  Sheet()->m_nSelectedComm = static_cast<int>(id) - IDC_RS232;
  FillFirmwareList();
  CheckInterface(Sheet()->m_nSelectedComm);
}

void CPropPageMoorModel::FillFirmwareList() {
  CLonghaulWizPropSheet* sheet = Sheet();
  const int model = sheet->m_nSelectedModel, comm = sheet->m_nSelectedComm;
  CComboBox& list = List(IDC_FIRMWARE);
  list.ResetContent();
  // The list position doubles as the range index, which lets Leave use the selection directly; the
  // entries must stay in this order.
  const int ranges = CEquipmentList::GetNumberOfFirmwareRevs(model, comm);
  for (int i = 0; i < ranges; ++i)
    list.AddString(CEquipmentList::GetFirmwareVersionString(model, comm, i, false).c_str());
  // The instrument's own range applies only to its own interface. If model 1 was built with
  // interface 0, clicking interface 2 selects the default 2, and clicking back restores the
  // instrument's range.
  if (sheet->m_pInstrument && sheet->m_pInstrument->GetCommType() == comm) {
    sheet->m_nSelectedFirmware = sheet->m_pInstrument->GetFirmwareRev();
  } else {
    CString line;
    line.Format("Model number = %d; Comm type = %d\r\n", model, comm);
    OutputDebugString(line);
    sheet->m_nSelectedFirmware = DefaultFirmware(model, comm);
  }
  list.SetCurSel(sheet->m_nSelectedFirmware);
  SetText(IDC_FIRMWARE_LABEL, comm == 2 ? "Digital Firmware Revision:" : "Firmware Revision:");
}

LRESULT CPropPageMoorModel::Leave(bool) {
  CLonghaulWizPropSheet* sheet = Sheet();
  sheet->m_nSelectedFirmware = List(IDC_FIRMWARE).GetCurSel();
  CMooredInstrument* instrument = sheet->m_pInstrument;
  // All three values must match for the instrument to be kept with its settings. Otherwise
  // EnsureInstrument has to succeed, or no pages are added.
  const bool matches = instrument && instrument->GetInstrumentNumber() == sheet->m_nSelectedModel &&
                       instrument->GetCommType() == sheet->m_nSelectedComm &&
                       instrument->GetFirmwareRev() == sheet->m_nSelectedFirmware;
  if (matches || sheet->EnsureInstrument()) {
    // Read again, since the local copy was taken before EnsureInstrument ran and may be null.
    instrument = sheet->m_pInstrument;
    // The parameter form decides the route, not the model number. Form 66 leaves out the pressure,
    // pump and battery pages when there is nothing to select, while 81 and 83 always include
    // pressure and battery and differ only in the sampling page.
    switch (instrument->GetSampleParameterForm()) {
      case 66:
        if (instrument->GetPressureSelect() != 0) sheet->AddPage(&m_pagePressure);
        if (instrument->GetPumpSelect() != 0) sheet->AddPage(&m_pagePump);
        sheet->AddPage(&m_pageSampleRate);
        sheet->AddPage(&m_pageSensorList);
        if (instrument->GetBatterySelect() != 0) sheet->AddPage(&m_pageBattery);
        sheet->AddPage(&m_pageFinish);
        break;
      case 81:
      case 83:
        sheet->AddPage(&m_pagePressure);
        if (instrument->GetSampleParameterForm() == 81) sheet->AddPage(&m_page81Sampling);
        else sheet->AddPage(&m_page83Sampling);
        sheet->AddPage(&m_pageBattery);
        sheet->AddPage(&m_pageFinish);
        break;
      // An unknown form adds no pages after this one.
      default: break;
    }
  }
  return 0;
}
