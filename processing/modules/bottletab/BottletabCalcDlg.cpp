/*
 * Fills the selection tree of the derived variables from the sensor flags handed to the
 * constructor, so that a calculation lacking its inputs is not offered. The flags are copied, and
 * the inherited parameter controls are hidden.
 */
#include "processing/modules/bottletab/BottletabCalcDlg.h"

#include "platform/calc/VariableTable.h"

using CalcCTD::kDialogSoundFormulas;
using CalcCTD::kDialogTemperatureScales;

CBottletabCalcDlg::CBottletabCalcDlg(CCalcArray* list, const Stepdeck::SInputSensors& sensors, CCTD* configuration,
                                     CWnd* parent)
    : CCalcDlg(list, configuration, "Select Derived Variables", nullptr, parent), m_sensors(sensors) {}

BOOL CBottletabCalcDlg::OnInitDialog() {
  const BOOL result = CCalcDlg::OnInitDialog();
  if (CWnd* w = GetDlgItem(CalcCTD::IDC_CALC_PARAMETERS)) w->ShowWindow(SW_HIDE);
  return result;
}

void CBottletabCalcDlg::FillTree() {
  const Stepdeck::SInputSensors& s = m_sensors;
  for (int id : {15, 108, 54, 127, 79}) AddCalc(id, 0);
  AddBranch(74, 0, kDialogSoundFormulas);
  for (int i = 0; i < 2; ++i) {
    // Calculation 70 needs both flags of the same ordinal, so C without T offers nothing here.
    if (s.T[i]) {
      AddBranch(62, i, kDialogTemperatureScales);
      if (s.C[i]) AddCalc(70, i);
    }
    if (s.O52[i] && s.O56[i]) AddCalc(51, i);
    if (s.O57[i]) AddCalc(55, i);
  }
  // The second 15 and 74 need T[1] with either C[1] or S[1].
  if (s.T[1] && (s.C[1] || s.S[1])) {
    AddCalc(15, 1);
    AddBranch(74, 1, kDialogSoundFormulas);
  }
}
