#include "processing/algorithms/frame/CnvField.h"

#include <cstring>

#include "platform/calc/VariableTable.h"

namespace {

// A word of characters, character k in byte k.
uint64_t Chars(const char* text, int count) {
  uint64_t word = 0;
  for (int k = 0; k < count; ++k) word |= static_cast<uint64_t>(static_cast<uint8_t>(text[k])) << (8 * k);
  return word;
}

}  // namespace

bool CCnvField::Init(int calcID, int unitID) {
  *this = CCnvField();
  m_nCalcID = calcID;
  m_nUnitID = unitID;
  const CalcCTD::SCalcData* data = GetCalcData(calcID);
  if (data == nullptr) return false;
  const CalcCTD::SCalcUnit* unit = data->FindUnit(unitID);
  if (unit == nullptr) unit = &data->units[0];
  const int precision = data->printKind == CalcCTD::kPrintInteger ? 0
                        : data->printKind == CalcCTD::kPrintFixed ? unit->precision
                                                                  : -1;
  // The layouts put character k in byte k of a word.
  const bool wordsAreText = std::endian::native == std::endian::little;
  if (wordsAreText && precision >= 0 && precision <= 8) {
    // Nine digits at most: the point stands after the digit at 9 - p, the
    // ninth digit from the end at 1 (at 2 without a point), and the first
    // place is always a blank or the sign.
    m_form = kFixed;
    m_scale = CnvFieldTables::kPowers[precision];
    m_limit[0] = 1e9 - 0.5;
    m_limit[1] = precision > 0 ? 1e8 - 0.5 : 1e9 - 0.5;
    char base[16] = "00000000000";
    int units = 10;
    if (precision > 0) {
      base[10 - precision] = '.';
      units = 9 - precision;
    }
    m_afterBytes = precision > 0 ? ~((1ull << (8 * (8 - precision))) - 1) : ~0ull;
    m_highFactor = precision > 0 ? 1ull << 8 : 1ull << 16;
    m_unitsPlace = 1u << units;
    m_unitsBit[units / 8] = 1ull << (8 * (units % 8));
    m_base[0] = Chars(base, 8);
    m_base[1] = Chars(base + 8, 8);
  } else if (wordsAreText && (data->printKind == CalcCTD::kPrintExponent || data->printKind == CalcCTD::kPrintFlag)) {
    // Four digits after the point of a positive exponent form, " 1.2345";
    // three after a sign or a second blank, " -1.234", "  1.234".
    m_form = kExponent;
    auto three = [](char first) {
      SMantissa m;
      m.digits = 3;
      m.lower = 1000;
      m.upper = 10000;
      m.span = 9000;
      m.leadFactor = 1ull << 16;
      const char base[] = {' ', first, '0', '.', '0', '0', '0'};
      m.base = Chars(base, 7);
      return m;
    };
    m_mantissa[0].base = Chars(" 0.0000", 7);
    if (data->printKind == CalcCTD::kPrintFlag) m_mantissa[0] = three(' ');
    m_mantissa[1] = three('-');
    for (SMantissa& m : m_mantissa) m.leadReciprocal = ((1ull << 32) + m.lower - 1) / m.lower;
  }
  // The cache starts with the text of zero, so that no bits stand for a
  // text never printed.
  char zero[32];
  FormatSlow(0.0, 0, zero);
  return true;
}

int CCnvField::FormatSlow(double value, uint64_t bits, char* buffer) const {
  int length = 0;
  if (value == CalcCTD::kBadFlag && m_nCalcID != 42) {
    // A missing value reads the same in every column but the modulo word's.
    std::memcpy(buffer, " -9.990e-29", 12);
    length = 11;
  } else {
    if (!GetFormatStr(m_nCalcID, m_nUnitID, value, buffer, 32)) return 0;
    length = static_cast<int>(std::strlen(buffer));
  }
  std::memcpy(m_lastText, buffer, static_cast<std::size_t>(length) + 1);
  m_lastBits = bits;
  m_lastLength = length;
  return length;
}
