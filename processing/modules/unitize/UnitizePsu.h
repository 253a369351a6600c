#pragma once
// The data conversion module's program setup: the framework's file setup,
// then what the conversion of each file needs (scan range, output kind,
// bottle scan ranges, output variables, calculation settings, start time).
#include "platform/calc/Calc.h"
#include "platform/calc/StaticData.h"
#include "platform/config/Range.h"
#include "processing/framework/StepdeckPsu.h"

struct SUnitizeData;

class CUnitizePsu : public CStepdeckPsu {
 public:
  CUnitizePsu();
  CUnitizePsu(const CUnitizePsu& other) = default;
  CUnitizePsu& operator=(const CUnitizePsu& other) = default;

  // The base's SetDefaults gives the file defaults, then these.
  void SetDefaultData() override;
  int GetModuleKind() const override { return 6; }
  std::string GetDefaultFileName() const override { return "Unitize.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;
  // Stores the module's part of the older binary file (the file setup is
  // the framework's and is never stored any more).
  void StoreData(CArchive& archive);

  // The module's own fields; the resume index and file setup are compared apart.
  bool DataEquals(const CUnitizePsu& other) const;
  // The fields into the conversion record, the variables copied.
  void FillRecord(SUnitizeData& record) const;

  int m_ProcessScansToEnd;
  int m_ScansToSkip;
  int m_ScansToProcess;
  int m_MergeHeaderFile;
  CRange<int> m_OutputFormat{0, 0, 1};
  CRange<int> m_FromCast{0, 0, 1};
  CRange<int> m_CreateFile{0, 0, 2};
  CRange<int> m_ScanRangeSource{3, 0, 3};
  double m_ScanRangeOffset;
  double m_ScanRangeDuration;
  CCalcArray m_CalcArray;
  CalcCTD::SCalcStaticData m_CalcStaticData;
  int m_StartTimeOption;
  int m_PromptForNoteAndOrStartTime;
};
