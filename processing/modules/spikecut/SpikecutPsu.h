#pragma once
// The wild edit module's program setup: the framework's file setup, then
// the two passes' bands, the block size, the distance always kept, whether
// bad scans are left out, and the variables to edit with their selection.
#include <vector>

#include "platform/calc/Calc.h"
#include "processing/framework/StepdeckPsu.h"

struct SSpikecutData;

class CSpikecutPsu : public CStepdeckPsu {
 public:
  CSpikecutPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 18; }
  std::string GetDefaultFileName() const override { return "Spikecut.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CSpikecutPsu& other) const;
  void FillRecord(SSpikecutData& record) const;

  double m_StdDevPassOne;
  double m_StdDevPassTwo;
  int m_ScansPerBlock;
  double m_MinDelta;
  int m_ExcludeMarkedBad;
  CCalcArray m_CalcArray;
  std::vector<int> m_SelectArray;  // one flag per variable, 1 edits it
};
