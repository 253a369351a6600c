#pragma once
// The derived-variable dialog: the calculation library's selection dialog
// offering what the first input file's sensors can give (the time-based
// variables only for a file whose interval is in seconds), with its own copy
// of the calculation settings that the parameter dialogs edit.
#include "platform/calc/CalcDlg.h"
#include "platform/calc/StaticDataPage.h"
#include "processing/modules/derivesupport/DerivableInput.h"

class CDeriveCalcDlg : public CalcCTD::CCalcDlg {
 public:
  CDeriveCalcDlg(CCalcArray* list, const Stepdeck::SInputSensors& sensors, bool timeBased, CCTD* configuration,
                 CWnd* parent = nullptr);

  // Builds and shows the dialog; IDOK when the choice was taken. At OK the
  // dialog's calculation settings go to the library and `miscPage`, when
  // given, shows them.
  static INT_PTR SelectDerivedVariables(CCalcArray* list, const Stepdeck::SInputSensors& sensors, bool timeBased,
                                        CCTD* configuration, CalcCTD::CCalcStaticDataPropertyPage* miscPage,
                                        CWnd* parent);

 protected:
  void OnOK() override;
  void FillTree() override;
  // Only the settings that the derivations here use: not the hysteresis of
  // oxygen (57) nor the plume anomaly (61).
  BOOL HasParameters(const CCalc* calc) override;

 private:
  Stepdeck::SInputSensors m_sensors;
  bool m_bTimeBased;
  CalcCTD::CCalcStaticDataPropertyPage* m_pMiscPage = nullptr;
};
