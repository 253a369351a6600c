#pragma once
// One column's values as the 11-character fields of an ASCII .cnv row, as
// the calculation library's GetFormatStr prints them. The fixed-point and
// exponent forms, which nearly every column uses, are printed here directly;
// every value whose printing could differ from the library's by a hair (ties,
// zero, values too wide for the field) goes to the library.
#include <cstdint>

namespace UN2009 {

class CCnvField {
 public:
  CCnvField() = default;
  // False for an identifier the variable table does not know.
  bool Init(int calcID, int unitID);
  // Writes the field and a terminator into the buffer (at least 32
  // characters); its length, or 0 when the value cannot be printed.
  int Format(double value, char* buffer) const;

 private:
  // The fields printed here also become the last text; false leaves the
  // value to the library.
  bool FormatFast(double value, char* buffer) const;
  int FormatSlow(double value, char* buffer) const;
  bool FormatFixed(double value, char* buffer) const;
  bool FormatExponent(double value, char* buffer) const;

  int m_nCalcID = 0;
  int m_nUnitID = 0;
  int m_nPrecision = -1;  // digits of the fixed form; -1 for every other form
  int m_nExponentDigits = -1;  // digits after the point of a positive exponent form; -1 for others
  // The last value printed and its text: a column often repeats its value
  // from scan to scan (flags, idle sensors, slow voltages), and the same
  // bits always print the same.
  mutable uint64_t m_lastBits = 0;
  mutable int m_lastLength = 0;
  mutable char m_lastText[32] = {};
};

}  // namespace UN2009
