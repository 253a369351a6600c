/*
 * Connects the alignable columns of an input file with their advances, two parallel lists in the
 * setup that both pages share. The file page fills them from the checked file and refuses a start
 * while every advance is zero. The data page passes them to the advance dialog, which changes the
 * advances on OK.
 */
#include "processing/modules/sensorlag/SensorlagPages.h"

#include "processing/algorithms/sensorlag/SensorlagData.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/modules/sensorlag/CalcListSensorlag_Dlg.h"
#include "processing/modules/sensorlag/Sensorlag.h"

using P = CSensorlag_DataPage;

CSensorlag_FilePropPage::CSensorlag_FilePropPage(CSensorlag* module) : CCnvFilePropPageOf<CSensorlag_Psu>(module) {}

int CSensorlag_FilePropPage::CheckInputFile(const std::string& path) {
  return TakeFileVariables(path, kSensorlagExcludedVariables, Setup().m_CalcArray, Setup().m_AdvanceValues, 0.0);
}

int CSensorlag_FilePropPage::CanStartProcessing() {
  // Negative advances count as well; a list of zeros or an empty one falls through to the refusal.
  for (double advance : Setup().m_AdvanceValues)
    if (advance != 0.0) return 1;
  return RefuseNothingToDo("Advance values have not been entered.", P::IDC_ENTER_ADVANCES);
}

void CSensorlag_DataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  Stepdeck::AddPushButton(b, IDC_ENTER_ADVANCES, "Enter Advance Values...", 0, 0);
}

CSensorlag_DataPage::CSensorlag_DataPage(CBuildDlg& builder, CSensorlag_Psu* setup, CFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup) {}

void CSensorlag_DataPage::LoadControls() {
  if (CWnd* w = GetDlgItem(IDC_ENTER_ADVANCES)) w->EnableWindow(m_pSetup->GetInputFileCount() > 0 ? TRUE : FALSE);
}

BOOL CSensorlag_DataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_ENTER_ADVANCES && HIWORD(wParam) == BN_CLICKED) {
    // The dialog shows one row per column, so the advances get the same length first, with 0 for
    // missing ones.
    m_pSetup->m_AdvanceValues.resize(static_cast<std::size_t>(m_pSetup->m_CalcArray.GetSize()), 0.0);
    CCalcListSensorlag_Dlg::EnterAdvanceValues(m_pSetup->m_CalcArray, m_pSetup->m_AdvanceValues, this);
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
