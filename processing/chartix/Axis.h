#pragma once
// One axis of a plot: whether it is plotted, its variable (a calculation
// object with its derived flag and which of the file's columns of that
// variable it takes), its label, line, symbol, scale and range.
#include <memory>
#include <string>

#include "libs/xml/TWLXML.h"
#include "platform/calc/Calc.h"
#include "platform/config/Range.h"

class CArchive;

class CAxis : public TWLXML::IDocObj {
 public:
  CAxis();
  CAxis(const CAxis& other);
  CAxis& operator=(const CAxis& other);
  ~CAxis() override;

  // The defaults of axis `i` (0 to 4); the first axis reversed when asked.
  void SetDefaults(int i, int reverseFirst);
  // Calculation objects of the same type; every other field but CalcID.
  bool operator==(const CAxis& other) const;
  bool operator!=(const CAxis& other) const { return !(*this == other); }

  // 0; 1 when IncludeAxis or CalcID could not be read; 0x80004005 when a
  // key of the variable, label, line or scale could not. A missing DupCnt
  // is reported to the error collector on its own.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The older binary setup files of the setup's version (loading only); a
  // variable the calculation library cannot make raises badSchema.
  void Serialize(CArchive& archive, int setupVersion);

  CCalc* GetCalc() const { return m_pCalc.get(); }
  void SetCalc(CCalc* calc) { m_pCalc.reset(calc); }

  int m_IncludeAxis = 0;
  int m_CalcID = 0;
  int m_Derived = 0;
  int m_ShowDateTime = 0;
  int m_ConvertSystemTimeToLocalTime = 0;
  int m_AutoLabel = 0;
  std::string m_CustomLabel;
  CRange<int> m_LineType{0, 0, 11};
  int m_LineColor = 0;
  CRange<int> m_LineSymbol{3, 0, 13};
  int m_LinearScale = 0;
  int m_AutoRange = 0;
  double m_FixedMinimum = 0.0;
  double m_FixedMaximum = 0.0;
  int m_AutoDivisions = 0;
  int m_MajorDivisions = 0;
  int m_MinorDivisions = 0;
  int m_ReverseScale = 0;
  int m_DupCnt = 0;

 private:
  std::unique_ptr<CCalc> m_pCalc;
};
