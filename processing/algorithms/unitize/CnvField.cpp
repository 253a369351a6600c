#include "processing/algorithms/unitize/CnvField.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/calc/VariableTable.h"

namespace UN2009 {

namespace {

constexpr double kPowers[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

}  // namespace

bool CCnvField::Init(int calcID, int unitID) {
  m_nCalcID = calcID;
  m_nUnitID = unitID;
  m_nPrecision = -1;
  m_lastLength = 0;
  const CalcCTD::SCalcData* data = GetCalcData(calcID);
  if (data == nullptr) return false;
  const CalcCTD::SCalcUnit* unit = data->FindUnit(unitID);
  if (unit == nullptr) unit = &data->units[0];
  if (data->printKind == CalcCTD::kPrintFixed && unit->precision >= 0 && unit->precision <= 9)
    m_nPrecision = unit->precision;
  else if (data->printKind == CalcCTD::kPrintInteger)
    m_nPrecision = 0;
  return true;
}

int CCnvField::Format(double value, char* buffer) const {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (m_lastLength > 0 && bits == m_lastBits) {
    std::memcpy(buffer, m_lastText, static_cast<std::size_t>(m_lastLength) + 1);
    return m_lastLength;
  }
  const int length = FormatNew(value, buffer);
  if (length > 0 && length < static_cast<int>(sizeof m_lastText)) {
    std::memcpy(m_lastText, buffer, static_cast<std::size_t>(length) + 1);
    m_lastBits = bits;
    m_lastLength = length;
  }
  return length;
}

int CCnvField::FormatNew(double value, char* buffer) const {
  // A missing value reads the same in every column but the modulo word's.
  if (value == CalcCTD::kBadFlag && m_nCalcID != 42) {
    std::memcpy(buffer, " -9.990e-29", 12);
    return 11;
  }
  if (m_nPrecision >= 0 && std::isfinite(value) && value != CalcCTD::kBadFlag) {
    const double scaled = std::fabs(value) * kPowers[m_nPrecision];
    // Below 1e9 the scaled value is within 2e-7 of the exact one, so unless
    // it lies that close to a tie it rounds as printf rounds the exact value.
    if (scaled < 1e9) {
      // Below 1e9 the whole part fits 32 bits and truncation is the floor.
      const auto whole = static_cast<uint32_t>(scaled);
      const double fraction = scaled - static_cast<double>(whole);
      if (std::fabs(fraction - 0.5) > 1e-6) {
        uint32_t n = fraction > 0.5 ? whole + 1 : whole;
        char digits[24];
        int length = 0;
        // Digits last first, the point after the fraction's.
        int produced = 0;
        do {
          if (m_nPrecision > 0 && produced == m_nPrecision) digits[length++] = '.';
          digits[length++] = static_cast<char>('0' + n % 10);
          n /= 10;
          ++produced;
        } while (n > 0 || produced <= m_nPrecision);
        if (std::signbit(value)) digits[length++] = '-';
        if (length <= 11) {
          const int pad = 11 - length;
          std::memset(buffer, ' ', static_cast<std::size_t>(pad));
          for (int i = 0; i < length; ++i) buffer[pad + i] = digits[length - 1 - i];
          buffer[11] = '\0';
          return 11;
        }
      }
    }
  }
  if (!GetFormatStr(m_nCalcID, m_nUnitID, value, buffer, 32)) return 0;
  return static_cast<int>(std::strlen(buffer));
}

}  // namespace UN2009
