#pragma once
// The variable list of a text output or of the mark file: each variable a
// calculation object with its decimal digits, the value of the current scan
// and the printf format it is written with.
#include <iosfwd>

#include "castview/hub/queue/CalcArrayInterface.h"
#include "libs/xml/DocObj.h"
#include "platform/mfc/Afx.h"

class CCalc;
class CCTD;

namespace CV2004 {

class CSelectVariablesData;

class CTextexportVariable : public TWLXML::IDocObj {
 public:
  CTextexportVariable() = default;
  // A new object of the same identifier, unit and ordinal (its other
  // settings those of a new object), with the digits, value and format.
  CTextexportVariable(const CTextexportVariable& other);
  CTextexportVariable& operator=(const CTextexportVariable& other);
  ~CTextexportVariable() override;

  bool operator==(const CTextexportVariable& other) const;
  bool operator!=(const CTextexportVariable& other) const { return !(*this == other); }

  // "%<digits + 11>.<digits>f".
  void MakeFormat();
  // Takes ownership of the object; the old one is deleted.
  void SetCalc(CCalc* calc);

  // "CalcID", "Calc", "DecimalDigits".
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  CCalc* m_pCalc = nullptr;
  int32_t m_nDecimalDigits = 0;
  double m_dValue = 0.0;
  char m_szFormat[32] = "";
};

using CTextexportVariableArray = CArray<CTextexportVariable*, CTextexportVariable*>;

// The base of the output settings records that carry a variable list; they
// supply Clone, the capacity of their list and their XML entry points (which
// call ReadXML and WriteXML here for the "ArrayOfVariables" element).
class CTextexportData : public CCalcArrayInterface, public CObject, public TWLXML::IDocObj {
 public:
  explicit CTextexportData(int listType);
  CTextexportData(const CTextexportData& other);
  CTextexportData& operator=(const CTextexportData& other);
  ~CTextexportData() override;

  virtual CTextexportData* Clone() const = 0;
  // How many variables the output takes (the Select Variables dialog's capacity).
  virtual int GetMaxVariables() const = 0;

  int GetCalcCount() override;
  // An index outside the list raises CInvalidArgException; an empty place gives null.
  CCalc* GetCalc(int index) override;

  // Remakes every format and drops the variables the configuration cannot
  // calculate and has no substitute for; TRUE while any variable is left.
  BOOL InitializeAllCalcObjects(CCTD* configuration, int* changed);
  // Every variable's value of the current scan from the calculator.
  void UpdateValues();
  // A new list for the Select Variables dialog (the caller owns it), or null.
  CSelectVariablesData* MakeSelectVariablesData() const;
  void SetFromSelectVariablesData(const CSelectVariablesData& list);
  bool operator==(const CTextexportData& other) const;
  bool operator!=(const CTextexportData& other) const { return !(*this == other); }
  // The setup report's variable table, every line indented by `indent` blanks.
  void WriteReport(std::ostream& stream, int indent) const;
  void DeleteVariables();

  // The "ArrayOfVariables" element.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  CTextexportVariableArray m_variables;
  int32_t m_nListType;
};

}  // namespace CV2004
