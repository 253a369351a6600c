/*
 * Holds an entry with digits and latest value for each variable's key, and a calculation object
 * for each in the order they were added. Build and AddFromFile fill both, StoreScanValues writes a
 * scan's values into entries that exist, and the getters read them. Build keeps what is already
 * there; only Clear empties the table.
 */
#include "castview/rem/TransmittedVariableTable.h"

#include "platform/calc/Calc.h"

namespace CVRem {

bool IsPressureOrDepthCalc(int calcID) { return calcID == 64 || calcID == 65 || calcID == 67 || calcID == 95; }

CTransmittedVariableTable::Key CTransmittedVariableTable::MakeKey(const CCalc* calc) {
  return MakeKey(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal());
}

CTransmittedVariableTable::CTransmittedVariableTable() = default;
CTransmittedVariableTable::~CTransmittedVariableTable() = default;

void CTransmittedVariableTable::Clear() {
  m_entries.clear();
  m_calcs.clear();
  // With this flag off m_pressureKey is not consulted, so the old key may stay.
  m_bHasPressure = false;
  m_bKnownFromFile = false;
}

// The map and the list must grow together. Callers check first that the key is new: a second Add
// would replace the entry but append another object.
void CTransmittedVariableTable::Add(const Key& key, int digits, std::unique_ptr<CCalc> calc) {
  SEntry entry;
  entry.digits = digits;
  m_entries[key] = entry;
  m_calcs.push_back(std::move(calc));
}

void CTransmittedVariableTable::Build(const CProcessedDataParser& parser) {
  m_dLatestPressure = 0.0;
  m_pressureKey = Key{};
  m_bHasPressure = false;
  m_nPressureUnit = 3;
  for (int i = 0; i < kMaxProcessedFields; ++i) {
    const CProcessedDataField& field = parser.GetField(i);
    if (!field.m_bDefined) continue;
    const Key key = MakeKey(field.m_nCalcID, field.m_nUnitID, field.m_nOrdinal);
    if (!m_entries.count(key)) {
      std::unique_ptr<CCalc> calc(CreateCalcObject(field.m_nCalcID));
      // A variable this computer's library does not know ends the list.
      if (!calc) break;
      calc->SetUnitID(field.m_nUnitID);
      calc->SetOrdinal(field.m_nOrdinal);
      Add(key, field.m_nDigits, std::move(calc));
    }
    // Stands outside the test above so that a variable already known from a file is still found as
    // the pressure field. The last match wins: after 65 and then 67, the key is that of 67.
    if (IsPressureOrDepthCalc(field.m_nCalcID)) {
      m_dLatestPressure = 0.0;
      m_pressureKey = key;
      m_bHasPressure = true;
      m_nPressureUnit = field.m_nUnitID;
    }
  }
}

void CTransmittedVariableTable::StoreScanValues(const CProcessedDataParser& parser) {
  for (int i = 0; i < kMaxProcessedFields; ++i) {
    const CProcessedDataField& field = parser.GetField(i);
    if (!field.m_bDefined) break;
    const Key key = MakeKey(field.m_nCalcID, field.m_nUnitID, field.m_nOrdinal);
    auto entry = m_entries.find(key);
    if (entry == m_entries.end()) break;
    const double value = field.m_bHasValue ? field.m_dValue : kMissingValue;
    entry->second.value = value;
    if (m_bHasPressure && key == m_pressureKey) {
      // Pounds per square inch become decibars: 1450.377 / 1.450377 = 1000. The missing value is
      // not divided, so it can still be recognised.
      m_dLatestPressure = field.m_bHasValue && m_nPressureUnit == kUnitPsi ? value / kPsiPerDecibar : value;
    }
  }
}

bool CTransmittedVariableTable::AddFromFile(const CCalc* calc, int digits) {
  const Key key = MakeKey(calc);
  if (m_entries.count(key)) return false;
  // The table owns its copy; the caller keeps its own object.
  Add(key, digits, std::unique_ptr<CCalc>(calc->Clone()));
  m_bKnownFromFile = true;
  return true;
}

// Null, an unknown variable and one without a value yet all give the missing value; IsTransmitted
// tells the last from the others.
double CTransmittedVariableTable::GetValue(const CCalc* calc) const {
  if (!calc) return kMissingValue;
  auto entry = m_entries.find(MakeKey(calc));
  return entry == m_entries.end() ? kMissingValue : entry->second.value;
}

bool CTransmittedVariableTable::IsTransmitted(const CCalc* calc) const {
  return calc && m_entries.count(MakeKey(calc)) != 0;
}

int CTransmittedVariableTable::GetDigits(const CCalc* calc) const {
  // -1 stands for "not known", as 0 is a possible number of digits.
  if (!calc) return -1;
  auto entry = m_entries.find(MakeKey(calc));
  return entry == m_entries.end() ? -1 : entry->second.digits;
}

// The table keeps ownership, and the pointer ends with Clear. With 3 objects, indices 0 to 2 are
// valid and others give null.
CCalc* CTransmittedVariableTable::GetCalc(int index) const {
  return index >= 0 && index < GetCalcCount() ? m_calcs[static_cast<std::size_t>(index)].get() : nullptr;
}

}  // namespace CVRem
