#pragma once
// The derived-variable dialog of the bottle summary: the calculation
// library's selection dialog offering what the bottle means of the first
// input file's sensors can give; it has no parameters.
#include "platform/calc/CalcDlg.h"
#include "processing/modules/derivesupport/DerivableInput.h"

class CBottletabCalcDlg : public CalcCTD::CCalcDlg {
 public:
  CBottletabCalcDlg(CCalcArray* list, const Stepdeck::SInputSensors& sensors, CCTD* configuration,
                    CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void FillTree() override;

 private:
  Stepdeck::SInputSensors m_sensors;
};
