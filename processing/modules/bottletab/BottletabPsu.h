#pragma once
// The bottle summary module's program setup: the framework's file setup,
// then the variables averaged per bottle (the input's, each ticked or not),
// the variables derived per bottle, the min/max lines and the oxygen tau
// correction.
#include <vector>

#include "platform/calc/Calc.h"
#include "processing/framework/StepdeckPsu.h"

struct SBottletabData;

class CBottletabPsu : public CStepdeckPsu {
 public:
  CBottletabPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 12; }
  std::string GetDefaultFileName() const override { return "Vialtab.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CBottletabPsu& other) const;
  void FillRecord(SBottletabData& record) const;
  // The bottle summary of input file i: the output directory, the output
  // file (without a ".btl" extension, any other kept) or the input name
  // without its extension, the name append and ".btl".
  std::string GetBottleSummaryPath(int i) const;

  int m_OutputMinMaxValues;
  int m_ApplyTauCorrection;
  CCalcArray m_AverageCalcArray;
  std::vector<int> m_SelectArray;  // one per averaged variable
  CCalcArray m_DeriveCalcArray;
};
