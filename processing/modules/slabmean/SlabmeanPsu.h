#pragma once
// The bin average module's program setup: the framework's file setup, then
// the bin type and size, the scan count column, bad scans, scans skipped,
// the cast and the surface bin.
#include "platform/config/Range.h"
#include "processing/framework/StepdeckPsu.h"

struct SSlabmeanData;

class CSlabmeanPsu : public CStepdeckPsu {
 public:
  CSlabmeanPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 3; }
  std::string GetDefaultFileName() const override { return "Slabmean.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CSlabmeanPsu& other) const;
  void FillRecord(SSlabmeanData& record) const;

  int m_BinType;  // the index in the bin type table
  double m_BinSize;
  int m_IncludeNumberScans;
  int m_ExcludeMarkedBad;
  int m_ScansToSkip;
  CRange<int> m_CastToProcess;
  int m_IncludeSurfaceBin;
  double m_SurfaceBinMinVal;
  double m_SurfaceBinMaxVal;
  double m_SurfaceBinVal;
};
