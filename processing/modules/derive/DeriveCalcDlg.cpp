/*
 * Offers the variables that the given sensors allow and lets the user pick among them in a modal
 * dialog. SelectDerivedVariables is the way in: it builds the dialog, gives it the page to refresh
 * and shows it. FillTree turns the sensors and the time basis into tree entries, and OnOK passes
 * the settings on.
 */
#include "processing/modules/derive/DeriveCalcDlg.h"

#include "platform/calc/VariableTable.h"

using CalcCTD::kDialogSoundFormulas;
using CalcCTD::kDialogTemperatureScales;

CDeriveCalcDlg::CDeriveCalcDlg(CCalcArray* list, const Stepdeck::SInputSensors& sensors, bool timeBased,
                               CCTD* configuration, CWnd* parent)
    : CCalcDlg(list, configuration, "Select Derived Variables", nullptr, parent),
      m_sensors(sensors),
      m_bTimeBased(timeBased) {}

INT_PTR CDeriveCalcDlg::SelectDerivedVariables(CCalcArray* list, const Stepdeck::SInputSensors& sensors,
                                               bool timeBased, CCTD* configuration,
                                               CalcCTD::CCalcStaticDataPropertyPage* miscPage, CWnd* parent) {
  CDeriveCalcDlg dialog(list, sensors, timeBased, configuration, parent);
  // A dialog that cannot be built gives the same result as one that was cancelled.
  if (!dialog.BuildCalcDlg(30)) return IDCANCEL;
  dialog.m_pMiscPage = miscPage;
  return dialog.DoModal();
}

void CDeriveCalcDlg::OnOK() {
  // The base ends the dialog; the window is gone afterwards, the object is not.
  CCalcDlg::OnOK();
  // The library must have the settings before the page is refreshed from it.
  m_staticData.SetCalcLibraryStaticData();
  if (m_pMiscPage != nullptr) m_pMiscPage->CalcObjects2PropertyPage();
}

BOOL CDeriveCalcDlg::HasParameters(const CCalc* calc) {
  if (calc != nullptr && (calc->GetCalcID() == 57 || calc->GetCalcID() == 61)) return FALSE;
  return CCalcDlg::HasParameters(calc);
}

// The conditions run parallel to CDerive_FilePropPage::Derivable, which drops chosen variables
// that a newly checked file cannot give. A new entry with a condition needs a case there too.
void CDeriveCalcDlg::FillTree() {
  const Stepdeck::SInputSensors& s = m_sensors;
  AddBranch(2, 0, kDialogSoundFormulas);
  for (int id : {15, 17, 19, 37, 108, 54, 127}) AddCalc(id, 0);
  AddBranch(74, 0, kDialogSoundFormulas);
  for (int id : {78, 79, 83}) AddCalc(id, 0);
  HTREEITEM potential = nullptr, anomaly = nullptr;
  if (s.T[0]) {
    potential = AddBranch(62, 0, kDialogTemperatureScales);
    anomaly = AddBranch(63, 0, kDialogTemperatureScales);
  }
  if (s.T[1]) {
    // Placed right after its primary twin, or at the end when there is no primary temperature.
    AddBranch(62, 1, kDialogTemperatureScales, potential != nullptr ? potential : TVI_LAST);
    AddBranch(63, 1, kDialogTemperatureScales, anomaly != nullptr ? anomaly : TVI_LAST);
  }
  if (s.T[0] && s.T[1]) AddBranch(82, 0, kDialogTemperatureScales);
  if (s.C[0] && s.C[1]) AddCalc(13, 0);
  const bool primary = s.T[0] && s.C[0];
  const bool secondary = s.T[1] && s.C[1];
  if (primary) AddCalc(70, 0);
  HTREEITEM density1 = nullptr, salinity1 = nullptr;
  if (secondary) {
    density1 = AddCalc(15, 1);
    salinity1 = AddCalc(70, 1);
    AddBranch(74, 1, kDialogSoundFormulas);
  }
  if (primary && secondary) {
    // Both anchors are set by now, since `secondary` holds here.
    AddCalc(16, 0, density1);
    AddCalc(71, 0, salinity1);
  }
  if (m_bTimeBased) {
    AddCalc(0, 0);
    AddCalc(18, 0);
    for (int i = 0; i < 2; ++i) {
      // Entry 51 needs two inputs of the same ordinal, 55 only one.
      if (s.O52[i] && s.O56[i]) AddCalc(51, i);
      if (s.O57[i]) AddCalc(55, i);
    }
  }
}
