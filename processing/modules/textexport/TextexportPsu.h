#pragma once
// The text export module's program setup: the framework's file setup, then
// which files are written, their layout, the time formats, the added first
// column, the bad flag's replacement and the variables to write.
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/config/Range.h"
#include "processing/framework/StepdeckPsu.h"

struct STextexportData;

// The texts of the formats a setup stores, with their codes.
struct STimeFormat {
  const char* text;
  int code;
};
namespace TextexportChoices {
// Julian days and elapsed time.
extern const std::vector<STimeFormat> kFullFormats;
// NMEA and instrument time: no hundredths.
extern const std::vector<STimeFormat> kWholeSecondFormats;
// System time, local or (bit 16) UTC.
extern const std::vector<STimeFormat> kSystemFormats;
inline constexpr int kUtcBit = 16;
}  // namespace TextexportChoices

class CTextexportPsu : public CStepdeckPsu {
 public:
  CTextexportPsu() { SetDefaultData(); }

  void SetDefaultData() override;
  int GetModuleKind() const override { return 2; }
  std::string GetDefaultFileName() const override { return "Textexport.psa"; }

  void ReadDataXML(TWLXML::CInputNode* node) override;
  LONG WriteDataXML(TWLXML::COutputNode* node) override;
  void SerializeData(CArchive& archive) override;

  bool DataEquals(const CTextexportPsu& other) const;
  void FillRecord(STextexportData& record) const;

  int m_HeaderFile;
  int m_DataFile;
  int m_ExcludedMarkedBad;
  int m_LinesPerPage;
  CRange<int> m_LabelColumns;     // 0 top of the file, 1 top of each page, 2 none
  CRange<int> m_ColumnSeparator;  // 0 space, 1 tab, 2 semicolon, 3 colon
  int m_JulianDaysConvFmt;
  int m_ElapsedTimeConvFmt;
  int m_SystemTimeConvFmt;
  int m_NMEA_TimeConvFmt;
  int m_InstrumentTimeConvFmt;
  int m_AddFirstColumn;
  std::string m_FirstColumnName;
  std::string m_FirstColumnValue;
  int m_ReplaceBadFlag;
  double m_BadFlagValue;
  CCalcArray m_CalcArray;
  std::vector<int> m_SelectArray;
};
