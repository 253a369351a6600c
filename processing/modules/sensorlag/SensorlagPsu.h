#pragma once
// The sensor alignment module's program setup: the framework's file setup,
// then the input's columns that may be aligned and the advance of each in
// seconds.
#include <vector>

#include "platform/calc/Calc.h"
#include "processing/framework/StepdeckPsu.h"

struct SSensorlag_Data;

class CSensorlag_Psu : public CStepdeckPsu {
 public:
  CSensorlag_Psu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 0; }
  std::string GetDefaultFileName() const override { return "Sensorlag.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  // The advances compared byte for byte.
  bool DataEquals(const CSensorlag_Psu& other) const;
  void FillRecord(SSensorlag_Data& record) const;

  CCalcArray m_CalcArray;
  std::vector<double> m_AdvanceValues;  // one per variable; none while the list is empty
};
