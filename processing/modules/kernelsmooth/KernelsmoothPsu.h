#pragma once
// The window filter module's program setup: the framework's file setup,
// then whether bad scans are left out of the windows, and per filterable
// variable of the first input file its filter and parameters.
#include <vector>

#include "platform/calc/Calc.h"
#include "processing/algorithms/kernelsmooth/KernelsmoothData.h"
#include "processing/framework/StepdeckPsu.h"

// The filter types' texts: in the grid and dialogs, in the setup file.
const char* FilterTypeText(int type);
const char* FilterTypeXmlName(int type);
inline constexpr int kFilterTypeCount = 6;

class CKernelsmoothPsu : public CStepdeckPsu {
 public:
  CKernelsmoothPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 8; }
  std::string GetDefaultFileName() const override { return "Kernelsmooth.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CKernelsmoothPsu& other) const;
  void FillRecord(SKernelsmoothData& record) const;

  int m_ExcludeMarkedBad;
  CCalcArray m_CalcArray;
  std::vector<CKernelsmoothParam> m_FilterParamArray;  // one per variable
};

bool operator==(const CKernelsmoothParam& a, const CKernelsmoothParam& b);
