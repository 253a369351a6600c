#pragma once
// The variable table: every calculation identifier with its units, short
// .cnv names, long names, print formats and default ranges, the unit names,
// and the selection table the variable trees are built from. README.md of
// this folder lists the table.
#include "platform/calc/CalcTypes.h"

namespace CalcCTD {

// How the values of a variable are printed into an 11-character field.
enum EPrintKind {
  kPrintFixed,       // "%11.<p>f"
  kPrintExponent,    // " 1.2345e+00", " -1.234e+00": two exponent digits
  kPrintInteger,     // "%11.0f"; binary .cnv fields of 85, 125 and 126 in seconds are int32
  kPrintModuloWord,  // " %3d%3d %3d" of the three low bytes
  kPrintFlag,        // "  1.000e+00" as the flag column shows it
};

// How the ordinal shows in a long name.
enum EOrdinalNaming {
  kOrdinalFrom2,   // ordinal 0 plain, ordinal k gets ", <k + 1>" ("Salinity, 2")
  kOrdinalAlways,  // the ordinal always follows ("Voltage Channel 3")
};

struct SCalcUnit {
  int unitID;             // -1 for the one row of a variable without unit
  const char* shortName;  // short .cnv name; '#' stands for the ordinal's digits ("t#90C": "t090C", "t190C")
  int precision;          // digits after the point
  double minimum;         // default range of a plot axis
  double maximum;
};

inline constexpr int kMaxUnitsPerCalc = 6;

// One row of the variable table. The name is the first member.
struct SCalcData {
  const char* name;  // long name without unit or ordinal
  int calcID;
  int nUnits;        // number of units to choose from; 0 for a variable without unit
  SCalcUnit units[kMaxUnitsPerCalc];  // nUnits rows, or one row with unit -1
  int printKind;     // EPrintKind
  int maxOrdinals;   // ordinals a short name can carry
  int ordinalNaming; // EOrdinalNaming

  // The unit row for unitID: the row itself, the only row of a variable
  // without unit, or null when the variable has no such unit.
  const SCalcUnit* FindUnit(int unitID) const;
  // The unit a new object of this variable starts with.
  int DefaultUnit() const { return units[0].unitID; }
};

// Flag bits of the selection table.
inline constexpr DWORD kDialogTemperatureScales = 0x00000001;  // grouped by "ITS-90" / "IPTS-68"
inline constexpr DWORD kDialogDepthWater = 0x00000002;         // grouped by "salt water" / "fresh water"
inline constexpr DWORD kDialogSoundFormulas = 0x00000008;      // grouped by sound velocity formula
inline constexpr DWORD kDialogFrequencyChannels = 0x00000010;  // a "Frequency Channel" node
inline constexpr DWORD kDialogVoltageChannels = 0x00000020;    // a "Voltage Channel" node
inline constexpr DWORD kDialogWetLabsChannels = 0x00000040;    // a "RS-232 WET Labs Channel" node
inline constexpr DWORD kDialogDataConversion = 0x00010000;     // offered by data conversion
inline constexpr DWORD kDialogCastview = 0x00020000;           // offered by Castview's trees
inline constexpr DWORD kDialogTextImport = 0x00040000;         // offered as a text import column
inline constexpr DWORD kDialogTeos10 = 0x00200000;             // a TEOS-10 variable

// One row of the selection table.
struct SDialogData {
  int calcID;
  int nOrdinals;  // ordinals to offer
  DWORD flags;

  // Non-zero when the variable is left out of the trees for that instrument
  // type although the configuration supports it: the thermosalinograph
  // variables everywhere but on a TWL 87, the in-line CTD channels there.
  static BOOL OmitSpecialCase(int calcID, int instrumentType);
};

// The modulo word's value truncated to an integer, as its bytes are printed:
// a value beyond the int range is reduced modulo 2^32 (a binary .cnv can
// carry any float in that column), an infinite or undefined one is 0.
int32_t ModuloWordValue(double value);

int GetDialogDataMax();
// Row i (0 to GetDialogDataMax() - 1); null outside.
const SDialogData* GetDialogData(int i);

// Every row of the variable table, in identifier order.
int GetCalcDataCount();
const SCalcData* GetCalcDataAt(int i);

}  // namespace CalcCTD

// The row of a calculation identifier, or null.
const CalcCTD::SCalcData* GetCalcData(int calcID);

// The unit's name ("ITS-90, deg C"); "" for -1 or an unknown unit.
const char* GetUnitName(int unitID);

// Fills the short name of the variable from its identifier, unit and
// ordinal; non-zero on success, 0 (name emptied) for a variable the table
// does not know. A variable without unit takes any unit identifier.
int GetVariableNameFromID(VARIABLE* variable);
// The same, and the variable's default range; the name (at most 19
// characters) goes into a buffer of `size`. minimum and maximum may be null.
int GetVariableNameFromID_Ex(int calcID, int unitID, int ordinal, char* name, int size, double* minimum,
                             double* maximum);
// From the short name: identifier, ordinal and unit; 0 when the name is
// unknown. Short names are unique, so the English-units flag changes nothing.
int GetVariableIDFromName(VARIABLE* variable, int english);

// The value as the variable's .cnv field: 11 characters that begin with a
// blank (identifier 42: " %3d%3d %3d" of the low bytes of its integer part;
// the bad flag " -9.990e-29"; exponent forms with two exponent digits; a
// value too wide for its field drops digits, then takes the exponent form,
// never its leading blank). Non-zero on success; 0 for an unknown identifier
// or a buffer of fewer than 12 characters.
int GetFormatStr(int calcID, int unitID, double value, char* buffer, int size);

// Shortens an exponent written with three digits by one ("1.0e+005" becomes
// "1.0e+05"), in place, when its first digit is 0; non-zero when it did.
int SkipExpDigit(char* text);

// Non-zero for an in-situ temperature, respectively a conductivity.
inline int TempCalc(int calcID) {
  switch (calcID) {
    case 81:
    case 96:
    case 97:
    case 115:
    case 116:
    case 123:
      return 1;
    default:
      return 0;
  }
}
inline int CondCalc(int calcID) { return calcID == 12 || calcID == 120 || calcID == 176 ? 1 : 0; }
// Convert in place to degrees Celsius on the IPTS-68 scale, respectively to
// S/m, from the column's unit; the bad flag stays as it is. Non-zero when
// the unit is one of the variable's.
int GetTempM(int unitID, double* value);
int GetCondSM(int unitID, double* value);
