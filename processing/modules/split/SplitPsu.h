#pragma once
// The split module's program setup: the framework's file setup, then which
// casts are written and whether bad scans are left out of the search for
// the maximum pressure.
#include "platform/config/Range.h"
#include "processing/framework/StepdeckPsu.h"

struct SSplitData;

class CSplitPsu : public CStepdeckPsu {
 public:
  CSplitPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 15; }
  std::string GetDefaultFileName() const override { return "Split.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CSplitPsu& other) const;
  void FillRecord(SSplitData& record) const;

  CRange<int> m_OutputFiles;  // 0 upcast and downcast, 1 downcast
  int m_ExcludeMarkedBad;
};
