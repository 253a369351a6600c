#pragma once
// The variables Castview transmits and their values in the last complete
// scan: CastviewRem's calculator. A display variable shows the value of the
// transmitted variable with the same identifier, unit and ordinal, or the
// missing value. The whole identifier, unit and ordinal make the key, so
// identifiers of 256 and above never stand for one another.
//
// Guarded by the client hub's scan-processing lock, which the callers take
// (`CRemoteHub`); the table itself takes none.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "castview/rem/ProcessedDataParser.h"

class CCalc;

namespace CVRem {

// Identifiers of pressure and depth.
bool IsPressureOrDepthCalc(int calcID);
// Pounds per square inch.
inline constexpr int kUnitPsi = 48;
inline constexpr double kPsiPerDecibar = 1.450377;

class CTransmittedVariableTable {
 public:
  using Key = std::tuple<int, int, int>;
  static Key MakeKey(int calcID, int unitID, int ordinal) { return {calcID, unitID, ordinal}; }
  static Key MakeKey(const CCalc* calc);

  CTransmittedVariableTable();
  ~CTransmittedVariableTable();
  CTransmittedVariableTable(const CTransmittedVariableTable&) = delete;
  CTransmittedVariableTable& operator=(const CTransmittedVariableTable&) = delete;

  // Empties the table and forgets that it came from a file.
  void Clear();
  // The defined fields of a parser that has just read a settings document.
  void Build(const CProcessedDataParser& parser);
  // The values of the scan the parser has just completed.
  void StoreScanValues(const CProcessedDataParser& parser);
  // A variable of a setup file's list (copied); false when it is known already.
  bool AddFromFile(const CCalc* calc, int digits);

  double GetValue(const CCalc* calc) const;
  bool IsTransmitted(const CCalc* calc) const;
  int GetDigits(const CCalc* calc) const;
  int GetCalcCount() const { return static_cast<int>(m_calcs.size()); }
  CCalc* GetCalc(int index) const;
  bool IsKnownFromFile() const { return m_bKnownFromFile; }
  double GetLatestPressure() const { return m_dLatestPressure; }
  bool HasPressureField() const { return m_bHasPressure; }
  int GetPressureUnit() const { return m_nPressureUnit; }

 private:
  struct SEntry {
    int valid = 1;
    double value = kMissingValue;
    int digits = 0;
  };
  void Add(const Key& key, int digits, std::unique_ptr<CCalc> calc);

  std::map<Key, SEntry> m_entries;
  std::vector<std::unique_ptr<CCalc>> m_calcs;
  bool m_bHasPressure = false;
  Key m_pressureKey{};
  int m_nPressureUnit = 3;
  double m_dLatestPressure = 0.0;
  bool m_bKnownFromFile = false;
};

}  // namespace CVRem
