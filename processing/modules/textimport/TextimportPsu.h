#pragma once
// The text import module's program setup: the framework's file setup, then
// the scan interval's variable and value and one variable per column.
#include "platform/calc/Calc.h"
#include "platform/config/Range.h"
#include "processing/framework/StepdeckPsu.h"

struct STextimportData;

class CTextimportPsu : public CStepdeckPsu {
 public:
  CTextimportPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 1; }
  std::string GetDefaultFileName() const override { return "Textimport.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CTextimportPsu& other) const;
  void FillRecord(STextimportData& record) const;

  CRange<int> m_ScanIntervalVariable;  // 0 time in seconds, 1 pressure in decibars, 2 depth in meters
  double m_ScanIntervalValue;
  CCalcArray m_CalcArray;  // one variable per column, in column order
};
