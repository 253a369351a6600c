#pragma once
// The buoyancy module's program setup: the framework's file setup, then how
// gravity is had, the window and the four variables that can be added.
#include "platform/config/Range.h"
#include "processing/framework/StepdeckPsu.h"

struct SBuoyancyData;

class CBuoyancyPsu : public CStepdeckPsu {
 public:
  CBuoyancyPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 4; }
  std::string GetDefaultFileName() const override { return "Buoyancy.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CBuoyancyPsu& other) const;
  void FillRecord(SBuoyancyData& record) const;

  CRange<int> m_BuoyancyVariable;  // 0 gravity from the latitude, 1 the gravity given
  double m_Latitude;
  double m_Gravity;
  double m_WindowSize;
  int m_StabilityE_1;
  int m_StabilityE_2;
  int m_BuoyancyFreq1;
  int m_BuoyancyFreq2;
};
