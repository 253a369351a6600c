#pragma once
// The derive module's program setup: the framework's file setup, then the
// variables to derive and the calculation library's settings they use.
#include "platform/calc/Calc.h"
#include "platform/calc/StaticData.h"
#include "processing/framework/StepdeckPsu.h"

struct SDeriveData;

class CDerivePsu : public CStepdeckPsu {
 public:
  CDerivePsu() { SetDefaultData(); }
  CDerivePsu(const CDerivePsu& other) = default;
  CDerivePsu& operator=(const CDerivePsu& other) = default;

  void SetDefaultData() override;
  int GetModuleKind() const override { return 7; }
  std::string GetDefaultFileName() const override { return "Derive.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CDerivePsu& other) const;
  void FillRecord(SDeriveData& record) const;

  CCalcArray m_CalcArray;
  CalcCTD::SCalcStaticData m_MiscellaneousData;
};
