#pragma once
// The output-variable dialog of data conversion: the calculation library's
// selection dialog offering what the instrument configuration can give, with
// the parameters of the variables that have them, user polynomials named
// after their sensors and fluorometer units from the configuration.
#include "platform/calc/CalcDlg.h"
#include "platform/calc/ConfigInfo.h"
#include "platform/calc/StaticDataPage.h"

class CConvertCalcDlg : public CalcCTD::CCalcDlg {
 public:
  // `warnInconsistent` is the sheet's "inconsistent data setup warning" setting.
  CConvertCalcDlg(CCalcArray* list, int* position, CCTD* configuration, int warnInconsistent, CWnd* parent = nullptr);

  // Builds (limit 30) and shows the dialog; IDOK when the choice was taken.
  // At OK the dialog's copy of the calculation settings goes to the library
  // and `miscPage`, when given, shows them.
  static INT_PTR SelectOutputVariables(CCalcArray* list, int* position, CCTD* configuration, int warnInconsistent,
                                       CalcCTD::CCalcStaticDataPropertyPage* miscPage, CWnd* parent);

  // The warning setting as the dialog was given it (inverted: set when the
  // user turned the warning off).
  int GetNoWarning() const { return m_bNoWarning; }

 protected:
  void OnOK() override;
  void FillTree() override;
  CCalc* CalcFromItemData(DWORD_PTR data) override;

 private:
  int m_bNoWarning;
  CalcCTD::CCalcStaticDataPropertyPage* m_pMiscPage = nullptr;
  // What the configuration tells of its sensors (the user polynomials' names,
  // the fluorometers' units by ordinal), taken when the tree is filled.
  CalcCTD::SCalcConfigInfo m_configInfo;
};
