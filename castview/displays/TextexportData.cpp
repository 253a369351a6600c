/*
 * Keeps an output's ordered list of variables, each owning its calculation object, and moves that
 * list between XML, the selection dialog, the calculator and the setup report. After a list is
 * read or edited, InitializeAllCalcObjects has to register its calculations; UpdateValues then
 * fetches a value for each one per call. An empty place is a null pointer, so the loops test for
 * null before using an entry. Copies get fresh calculation objects through NewCalcLike, so no two
 * lists share one.
 */
#include "castview/displays/TextexportData.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "castview/displays/SelCalcData.h"
#include "castview/hub/CastviewCalculator.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/calc/Calc.h"

namespace CV2004 {

namespace {

// More variables than any output takes: a larger "Size" is a damaged file,
// refused before it sizes the list.
constexpr int kMostVariablesRead = 4096;

// A new object of the same identifier, unit and ordinal; its other settings
// are those of a new object.
CCalc* NewCalcLike(const CCalc* calc) {
  // Gives null both for no calculation and for an identifier that CreateCalcObject does not make.
  // The caller owns the result.
  if (!calc) return nullptr;
  CCalc* made = CreateCalcObject(calc->GetCalcID());
  if (!made) return nullptr;
  made->SetUnitID(calc->GetUnitID());
  made->SetOrdinal(calc->GetOrdinal());
  return made;
}

}  // namespace

// CTextexportVariable --------------------------------------------------------

CTextexportVariable::CTextexportVariable(const CTextexportVariable& other)
    : TWLXML::IDocObj(other),
      m_pCalc(NewCalcLike(other.m_pCalc)),
      m_nDecimalDigits(other.m_nDecimalDigits),
      m_dValue(other.m_dValue) {
  std::snprintf(m_szFormat, sizeof m_szFormat, "%s", other.m_szFormat);
}

CTextexportVariable& CTextexportVariable::operator=(const CTextexportVariable& other) {
  // Without this test a self-assignment would rebuild the calculation, losing its other settings,
  // and copy the format buffer onto itself, which snprintf does not allow.
  if (this != &other) {
    SetCalc(NewCalcLike(other.m_pCalc));
    m_nDecimalDigits = other.m_nDecimalDigits;
    m_dValue = other.m_dValue;
    std::snprintf(m_szFormat, sizeof m_szFormat, "%s", other.m_szFormat);
  }
  return *this;
}

CTextexportVariable::~CTextexportVariable() { delete m_pCalc; }

void CTextexportVariable::SetCalc(CCalc* calc) {
  // Passing the object already held must not delete it, as the pointer would then be left
  // dangling.
  if (calc == m_pCalc) return;
  delete m_pCalc;
  m_pCalc = calc;
}

bool CTextexportVariable::operator==(const CTextexportVariable& other) const {
  // The value and the format string are left out, so two variables stay equal while their scan
  // values differ.
  return m_nDecimalDigits == other.m_nDecimalDigits && CalcObjectsEqual(m_pCalc, other.m_pCalc);
}

void CTextexportVariable::MakeFormat() {
  // The width leaves 11 places beyond the decimals: 3 digits give "%14.3f".
  std::snprintf(m_szFormat, sizeof m_szFormat, "%%%d.%df", m_nDecimalDigits + 11, m_nDecimalDigits);
}

LONG CTextexportVariable::ReadXML(TWLXML::CInputNode* node) {
  int calcID = 0;
  if (!node || node->GetChildIntAttribute("CalcID", &calcID, "value") != 0) return TWLXML::XML_E_FAIL;
  // The new object stays in the unique_ptr until it has been read completely, so a failure up to
  // there frees it and leaves the variable's old calculation in place.
  std::unique_ptr<CCalc> calc(CreateCalcObject(calcID));
  if (!calc || node->ReadChildObject("Calc", calc.get()) != 0) return TWLXML::XML_E_FAIL;
  SetCalc(calc.release());
  int digits = 0;
  // When the digits cannot be read, the new calculation is already in place but the earlier digits
  // and format remain; the caller learns of it from the result.
  const LONG result = node->GetChildIntAttribute("DecimalDigits", &digits, "value");
  if (result == 0) {
    m_nDecimalDigits = DecimalDigitsFromSetup(digits, m_pCalc);
    MakeFormat();
  }
  return result;
}

LONG CTextexportVariable::WriteXML(TWLXML::COutputNode* node) {
  if (!node || !m_pCalc) return TWLXML::XML_E_FAIL;
  // Each step runs only if the one before it succeeded, so the first failure is the one returned.
  LONG result = node->PutChildWithIntAttribute("CalcID", m_pCalc->GetCalcID(), "value");
  if (result == 0) result = node->WriteChildObject("Calc", m_pCalc);
  if (result == 0) result = node->PutChildWithIntAttribute("DecimalDigits", m_nDecimalDigits, "value");
  return result;
}

// CTextexportData ------------------------------------------------------------

CTextexportData::CTextexportData(int listType) : m_nListType(listType) {}

CTextexportData::CTextexportData(const CTextexportData& other)
    : CCalcArrayInterface(other), CObject(other), TWLXML::IDocObj(other), m_nListType(other.m_nListType) {
  // Empty places are copied as null, which keeps every variable at its index.
  for (const CTextexportVariable* variable : other.m_variables)
    m_variables.Add(variable ? new CTextexportVariable(*variable) : nullptr);
}

CTextexportData& CTextexportData::operator=(const CTextexportData& other) {
  if (this == &other) return *this;
  DeleteVariables();
  for (const CTextexportVariable* variable : other.m_variables)
    m_variables.Add(variable ? new CTextexportVariable(*variable) : nullptr);
  m_nListType = other.m_nListType;
  return *this;
}

CTextexportData::~CTextexportData() { DeleteVariables(); }

void CTextexportData::DeleteVariables() {
  for (CTextexportVariable* variable : m_variables) delete variable;
  m_variables.RemoveAll();
}

int CTextexportData::GetCalcCount() { return static_cast<int>(m_variables.GetSize()); }

CCalc* CTextexportData::GetCalc(int index) {
  CTextexportVariable* variable = m_variables.GetAt(index);
  return variable ? variable->m_pCalc : nullptr;
}

BOOL CTextexportData::InitializeAllCalcObjects(CCTD* /*configuration*/, int* changed) {
  if (changed) *changed = 0;
  // Runs from the end because RemoveAt moves the later entries down; going forward, the entry
  // after a removed one would be skipped.
  for (INT_PTR i = m_variables.GetSize() - 1; i >= 0; --i) {
    CTextexportVariable* variable = m_variables[i];
    if (!variable) {
      m_variables.RemoveAt(i);
      continue;
    }
    variable->MakeFormat();
    // Three outcomes are tried in order: the calculation registers as it is, a substitute replaces
    // it and sets the changed flag, or the variable is dropped.
    if (CCastviewCalculator::RegisterCalc(variable->m_pCalc)) continue;
    if (CCalc* substitute = CCastviewCalculator::FindSubstituteCalc(variable->m_pCalc)) {
      variable->SetCalc(substitute);
      if (changed) *changed = 1;
      continue;
    }
    // An output cannot write a variable nobody calculates.
    delete variable;
    m_variables.RemoveAt(i);
  }
  return m_variables.GetSize() > 0;
}

void CTextexportData::UpdateValues() {
  for (INT_PTR i = m_variables.GetSize() - 1; i >= 0; --i)
    if (CTextexportVariable* variable = m_variables[i])
      variable->m_dValue = CCastviewCalculator::GetValue(variable->m_pCalc);
}

CSelectVariablesData* CTextexportData::MakeSelectVariablesData() const {
  auto list = std::make_unique<CSelectVariablesData>(m_nListType);
  for (const CTextexportVariable* variable : m_variables) {
    if (!variable) {
      list->m_rows.Add(nullptr);
      continue;
    }
    auto row = std::make_unique<CSelCalcRow>();
    row->SetCalc(NewCalcLike(variable->m_pCalc));
    // A calculation that could not be copied ends the whole attempt, so the dialog is not handed a
    // list with a row that lost its variable.
    if (variable->m_pCalc && !row->m_pCalc) return nullptr;
    row->m_nDecimalDigits = variable->m_nDecimalDigits;
    list->m_rows.Add(row.release());
  }
  return list.release();
}

void CTextexportData::SetFromSelectVariablesData(const CSelectVariablesData& list) {
  DeleteVariables();
  for (const CSelCalcRow* row : list.m_rows) {
    if (!row) {
      m_variables.Add(nullptr);
      continue;
    }
    auto variable = std::make_unique<CTextexportVariable>();
    // The row keeps its own calculation; the variable gets a separate one, since each side deletes
    // what it holds.
    variable->SetCalc(NewCalcLike(row->m_pCalc));
    variable->m_nDecimalDigits = row->m_nDecimalDigits;
    variable->MakeFormat();
    m_variables.Add(variable.release());
  }
}

bool CTextexportData::operator==(const CTextexportData& other) const {
  if (m_variables.GetSize() != other.m_variables.GetSize()) return false;
  for (INT_PTR i = 0; i < m_variables.GetSize(); ++i) {
    const CTextexportVariable* mine = m_variables[i];
    const CTextexportVariable* theirs = other.m_variables[i];
    if (!mine || !theirs) {
      // Two empty places are equal; an empty place against a filled one is not.
      if (mine != theirs) return false;
    } else if (*mine != *theirs) {
      return false;
    }
  }
  return true;
}

void CTextexportData::WriteReport(std::ostream& stream, int indent) const {
  // A negative indent counts as none, since converted to size_t it would ask for an enormous
  // string.
  const std::string blanks(indent > 0 ? static_cast<std::size_t>(indent) : 0, ' ');
  if (m_variables.IsEmpty()) {
    stream << blanks << "No variables are selected.\n";
    return;
  }
  stream << blanks << "Variables:\n";
  stream << blanks << "Digits   Variable Name [units]\n";
  stream << blanks << "------   ---------------------\n";
  for (const CTextexportVariable* variable : m_variables) {
    if (!variable) continue;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%2d", variable->m_nDecimalDigits);
    stream << blanks << digits << "       " << (variable->m_pCalc ? variable->m_pCalc->FullName() : std::string())
           << "\n";
  }
}

LONG CTextexportData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->OpenChild("ArrayOfVariables");
  if (result != 0) return result;
  result = node->PutIntAttribute("Size", static_cast<int>(m_variables.GetSize()));
  // Empty places are not written, but the others keep their position as index: with places 0 and 2
  // filled, Size is 3 and the indexes are 0 and 2.
  for (INT_PTR i = 0; result == 0 && i < m_variables.GetSize(); ++i)
    if (CTextexportVariable* variable = m_variables[i])
      result = node->WriteChildObject("Variable", variable, static_cast<int>(i), "index");
  // The element is closed even after a failed write, so the node returns to its parent; the
  // earlier failure takes precedence in the result.
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

LONG CTextexportData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->OpenChild("ArrayOfVariables");
  if (result != 0) return result;
  // Comes after OpenChild, so a missing element leaves the present list untouched, while any later
  // failure has already lost it.
  DeleteVariables();
  int size = 0;
  result = node->GetIntAttribute("Size", &size);
  if (result == 0 && (size < 0 || size > kMostVariablesRead)) result = TWLXML::XML_E_FAIL;
  if (result == 0) {
    // All places are made first, so a variable is stored at its own index.
    m_variables.SetSize(size);
    for (int i = 0; i < size; ++i) {
      auto variable = std::make_unique<CTextexportVariable>();
      result = node->ReadChildObject("Variable", variable.get(), i, "index");
      if (result != 0) break;  // this and the later places stay empty
      m_variables[i] = variable.release();
    }
  }
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

}  // namespace CV2004
