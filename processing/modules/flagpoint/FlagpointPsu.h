#pragma once
// The mark scan module's program setup: the framework's file setup, then
// where each range starts from its mark and how many scans it holds.
#include "processing/framework/StepdeckPsu.h"

struct SFlagpointData;

class CFlagpointPsu : public CStepdeckPsu {
 public:
  CFlagpointPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 11; }
  std::string GetDefaultFileName() const override { return "Flagpoint.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CFlagpointPsu& other) const;
  void FillRecord(SFlagpointData& record) const;

  int m_Offset;    // scans from the marked scan to the range's first
  int m_Duration;  // scans in the range
};
