#pragma once
// The loop edit module's program setup: the framework's file setup, then
// the speed below which scans are marked bad, the surface soak to remove
// and whether bad scans are left out. The library finds its columns itself.
#include "platform/config/Range.h"
#include "processing/framework/StepdeckPsu.h"

struct SHeavecutData;

class CHeavecutPsu : public CStepdeckPsu {
 public:
  CHeavecutPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 10; }
  std::string GetDefaultFileName() const override { return "Heavecut.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CHeavecutPsu& other) const;
  void FillRecord(SHeavecutData& record) const;

  CRange<int> m_MinVelocityType{0, 0, 1};  // 0 a fixed minimum velocity, 1 a percent of the mean speed
  double m_MinCTD_Velocity;
  double m_TimeWindowSize;
  double m_PercentMeanSpeed;
  int m_ExcludeMarkedBad;
  int m_RemoveSurfaceSoak;
  int m_UseDeckPressure;
  double m_SurfaceSoakDepth;
  double m_SurfaceSoakDepthMin;
  double m_SurfaceSoakDepthMax;
};
