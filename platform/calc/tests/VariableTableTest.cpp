// The variable table: names to identifiers and back for every row, unit and
// ordinal, the 11-character print formats, the unit names and the selection
// table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/VariableTable.h"

namespace {

using namespace CalcCTD;

// Key of one table entry; the three numbers together choose exactly one column name.
struct Variable {
  int id, unit, ordinal;
};

// Expands the table into the product of rows, units and ordinals, so tests built on it cover new
// rows without being changed.
std::vector<Variable> EveryVariable() {
  std::vector<Variable> all;
  for (int i = 0; i < GetCalcDataCount(); ++i) {
    const SCalcData* data = GetCalcDataAt(i);
    // A row without units counts as one, because its units[0] still carries the identifier used
    // for lookups.
    const int rows = data->nUnits == 0 ? 1 : data->nUnits;
    for (int u = 0; u < rows; ++u)
      for (int o = 0; o < data->maxOrdinals; ++o) all.push_back({data->calcID, data->units[u].unitID, o});
  }
  return all;
}

std::string Format(int id, int unit, double value) {
  char buffer[40];
  // A failed format gives a text that no number prints as, so the comparison in the test shows the
  // failure directly.
  if (!GetFormatStr(id, unit, value, buffer, sizeof(buffer))) return "<failed>";
  return buffer;
}

TEST(VariableTable, EveryNameMapsBackToExactlyItsVariable) {
  std::set<std::string> names;
  int named = 0;
  for (const Variable& v : EveryVariable()) {
    VARIABLE variable = {};
    variable.calcID = v.id;
    variable.unitID = v.unit;
    variable.ordinal = v.ordinal;
    // The table holds a row for "no variable"; it must be refused, and it is left out of the
    // count.
    if (v.id == kCalcNone) {
      EXPECT_EQ(GetVariableNameFromID(&variable), 0) << "no variable has no column name";
      continue;
    }
    ASSERT_EQ(GetVariableNameFromID(&variable), 1) << v.id << "/" << v.unit << "/" << v.ordinal;
    const std::string name = variable.name;
    // 19 characters and the terminator need 20 bytes.
    EXPECT_LE(name.size(), 19u) << name;
    EXPECT_EQ(name.find_first_of(" :\t"), std::string::npos) << "a .cnv name is one word: " << name;
    // insert reports false in `second` for a name already in the set. Two variables with one name
    // could not both be found again from it.
    EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
    ++named;

    VARIABLE back = {};
    // `back` starts zeroed and at most size - 1 characters are copied, so the name stays
    // terminated.
    std::strncpy(back.name, name.c_str(), sizeof(back.name) - 1);
    // Both values of the flag must lead to the same identifiers. The same record is used twice, so
    // the first lookup must leave the name intact for the second.
    for (int english = 0; english <= 1; ++english) {
      ASSERT_EQ(GetVariableIDFromName(&back, english), 1) << name;
      EXPECT_EQ(back.calcID, v.id) << name;
      EXPECT_EQ(back.unitID, v.unit) << name;
      EXPECT_EQ(back.ordinal, v.ordinal) << name;
    }
  }
  // Guards against a table that has become nearly empty, for which the loop would pass without
  // checking much.
  EXPECT_GT(named, 300);
}

TEST(VariableTable, AnOrdinalShowsExactlyInTheNamesOfVariablesOfSeveralSensors) {
  for (int i = 0; i < GetCalcDataCount(); ++i) {
    const SCalcData& data = *GetCalcDataAt(i);
    for (int u = 0; u < (data.nUnits == 0 ? 1 : data.nUnits); ++u) {
      if (data.units[u].shortName == nullptr) continue;
      // '#' marks where the ordinal goes: variable 81 in unit 6 is t090C for ordinal 0 and t190C
      // for ordinal 1.
      const bool marked = std::strchr(data.units[u].shortName, '#') != nullptr;
      // The check works in both directions: without a mark two sensors would share a name, and
      // with one a single sensor would carry a needless digit.
      EXPECT_EQ(marked, data.maxOrdinals > 1) << data.calcID << " " << data.units[u].shortName;
    }
  }
}

TEST(VariableTable, UnknownNamesAndVariablesAreRefused) {
  // Near misses of real names. Salinity repeats its ordinal (sal00, sal11), so sal0 is too short,
  // sal10 mixes two ordinals and sal22 names a third sensor. f16 is one past f15, v01 has a
  // leading zero, flag0 and pr0 number a variable that has no ordinal, and T090 and "c0S/m " show
  // that case and trailing blanks count.
  for (const char* name : {"", "nonesuch", "sal0", "sal000", "sal10", "sal22", "sal_2", "t90", "t290", "t090", "t090C_", "f", "f16",
                           "v01", "flag0", "pr0", "depS0", "timeJ0", "c0S/m ", "T090"}) {
    VARIABLE v = {};
    std::strncpy(v.name, name, sizeof(v.name) - 1);
    EXPECT_EQ(GetVariableIDFromName(&v, 0), 0) << name;
  }
  VARIABLE v = {};
  v.calcID = 12345;
  EXPECT_EQ(GetVariableNameFromID(&v), 0);
  // A refused lookup leaves the zeroed name empty, so no partial name can be taken for a result.
  EXPECT_STREQ(v.name, "");
  v.calcID = 81;
  v.unitID = 41;  // not a temperature unit
  EXPECT_EQ(GetVariableNameFromID(&v), 0);
  v.unitID = 6;
  v.ordinal = 2;  // two temperature sensors at most
  EXPECT_EQ(GetVariableNameFromID(&v), 0);
}

TEST(VariableTable, NamesTheSuiteSpellsOut) {
  // A literal table, independent of the variable table, so a changed short name there shows up
  // here even when it still maps back to its own identifier.
  struct Case {
    int id, unit, ordinal;
    const char* name;
  } cases[] = {
      {84, 27, 0, "timeJ"},
      // The quantity, the sensor's ordinal, the unit's letters.
      {81, 9, 1, "t190F"},   {62, 6, 1, "pt190"}, {78, 77, 0, "spcond0mS/cm"},
      {74, 33, 0, "sv0C"}, {74, 19, 1, "sv1WF"},  {15, 53, 1, "den1Sth"},
      {55, 40, 1, "ox1ML"},  {36, 23, 15, "f15"}, {89, 63, 0, "v0"},     {89, 63, 10, "v10"},
      {177, -1, 5, "wl5"},   {87, -1, 2, "upoly2"}, {8004, 81, 1, "gswRho1S0"},
      {17, 14, 0, "depFF"},  {65, 48, 0, "prQpsi"}, {115, 6, 0, "ttsg90"},
      {20, -1, 0, "flag"},   {73, -1, 0, "nbin"}, {80, 50, 0, "E"},       {80, 1, 0, "E10^-8"},
      {10, 51, 0, "N2"},     {10, 2, 0, "N"},     {84, 52, 0, "timeS"},   {84, 39, 0, "timeM"},
      {84, 22, 0, "timeH"},  {85, 52, 0, "timeY"}, {126, 52, 0, "timeK"},
      {117, 52, 0, "timeN"}, {125, 52, 0, "timeQ"}, {126, 27, 0, "timeKJ"}, {98, 27, 0, "tscanJ"},
  };
  for (const Case& c : cases) {
    char name[32];
    double lo, hi;
    ASSERT_EQ(GetVariableNameFromID_Ex(c.id, c.unit, c.ordinal, name, sizeof(name), &lo, &hi), 1) << c.name;
    EXPECT_STREQ(name, c.name);
    // The call also delivers a range for the variable, which must have a positive width.
    EXPECT_LT(lo, hi) << c.name;
  }
  // The flag takes any unit the caller hands it (its column says -1).
  char name[32];
  // Null is accepted for both range outputs when the caller needs just the name.
  EXPECT_EQ(GetVariableNameFromID_Ex(20, 0, 0, name, sizeof(name), nullptr, nullptr), 1);
  EXPECT_STREQ(name, "flag");
  // "t090C" needs six bytes with its terminator; four give a failure and not a shortened name.
  EXPECT_EQ(GetVariableNameFromID_Ex(81, 6, 0, name, 4, nullptr, nullptr), 0) << "buffer too small";
}

// The names the field's .cnv readers find their columns by, and the quantity of each.
struct SFieldName {
  const char* name;
  int id, unit, ordinal;
  // Groups names that may contain one another: "prDM" holds "pr", which does no harm as both are
  // pressure.
  const char* quantity;
};
const SFieldName kFieldNames[] = {
    {"prDM", 65, 3, 0, "pressure"},      {"prSM", 64, 3, 0, "pressure"},     {"prdM", 67, 3, 0, "pressure"},
    {"pr", 95, 3, 0, "pressure"},        {"t090C", 81, 6, 0, "temperature"}, {"t190C", 81, 6, 1, "temperature"},
    {"t068C", 81, 5, 0, "temperature"},  {"t168C", 81, 5, 1, "temperature"}, {"c0S/m", 12, 58, 0, "conductivity"},
    {"c1S/m", 12, 58, 1, "conductivity"}, {"c0mS/cm", 12, 41, 0, "conductivity"},
    {"c1mS/cm", 12, 41, 1, "conductivity"}, {"sal00", 70, 49, 0, "salinity"}, {"sal11", 70, 49, 1, "salinity"},
    {"depSM", 17, 31, 0, "depth"},       {"depFM", 17, 30, 0, "depth"},      {"timeS", 84, 52, 0, "time"},
};

TEST(VariableTable, TheFieldsReadersFindTheMainColumnsByTheirNames) {
  for (const SFieldName& f : kFieldNames) {
    char name[32];
    ASSERT_EQ(GetVariableNameFromID_Ex(f.id, f.unit, f.ordinal, name, sizeof(name), nullptr, nullptr), 1) << f.name;
    EXPECT_STREQ(name, f.name);
  }
  // A reader that looks for a name within a column's name takes no other
  // quantity for it (potential temperature, specific conductance, the
  // differences, the averaged and the derived columns).
  auto quantityOf = [](int id) -> std::string {
    // The search goes by identifier. A variable that is not listed gets an empty quantity, which
    // equals none in the table, so its name is checked against the whole list.
    for (const SFieldName& f : kFieldNames)
      if (f.id == id) return f.quantity;
    return "";
  };
  int named = 0;
  for (const Variable& v : EveryVariable()) {
    char text[32];
    // Entries without a name, such as the "no variable" row, have no column to be mistaken for
    // another.
    if (!GetVariableNameFromID_Ex(v.id, v.unit, v.ordinal, text, sizeof(text), nullptr, nullptr)) continue;
    ++named;
    const std::string name = text;
    for (const SFieldName& f : kFieldNames) {
      // Names of the same quantity may overlap. Others may not: spcond0mS/cm comes close to
      // c0mS/cm, but has a d before the 0 and so does not contain it.
      if (quantityOf(v.id) == f.quantity) continue;
      EXPECT_EQ(name.find(f.name), std::string::npos) << name << " holds " << f.name;
    }
  }
  EXPECT_GT(named, 300);
}

TEST(VariableTable, EveryValueIsOneNumberInElevenCharactersAfterABlank) {
  for (const Variable& v : EveryVariable()) {
    // The format depends on the variable and the unit, not on the ordinal, so ordinal 0 is enough.
    if (v.ordinal != 0 || v.id == 42) continue;  // the modulo word prints its three bytes
    const SCalcData* data = GetCalcData(v.id);
    const SCalcUnit* unit = data->FindUnit(v.unit);
    // The values cover the unit's own range and its middle, numbers too small for fixed decimals,
    // numbers too wide for the column, both signs of magnitudes near the limit of a float, and
    // exponents of three digits.
    for (double value : {0.0, unit->minimum, unit->maximum, (unit->minimum + unit->maximum) / 2, -1.0, 1e-12, -1e-12,
                         123456.789, -98765.4321, 99999999.5, -9999999.95, 1e12, -1e12, 3.4e38, -3.4e38, 1e-300,
                         -1e-300, kBadFlag}) {
      const std::string text = Format(v.id, v.unit, value);
      SCOPED_TRACE(std::to_string(v.id) + "/" + std::to_string(v.unit) + " of " + std::to_string(value) + ": '" +
                   text + "'");
      EXPECT_EQ(text.size(), 11u);
      // Columns stand side by side, so the leading blank is what separates a value from the one
      // before it.
      EXPECT_EQ(text[0], ' ');
      char* end = nullptr;
      const double read = std::strtod(text.c_str(), &end);
      // strtod must consume the text to its end; anything left over would mean that the field
      // holds more than one number.
      EXPECT_EQ(*end, '\0') << "one number";
      if (std::fabs(value) >= 1.0 && value != kBadFlag) {  // smaller ones may round to 0
        // The tolerance is relative, because a wide value loses digits: -1234567890 prints as
        // -1.235e+09, a ratio of about 1.0003.
        EXPECT_NEAR(read / value, 1.0, 0.01);
      }
    }
  }
}

TEST(VariableTable, PrintFormatsOfTheFixedForms) {
  EXPECT_EQ(Format(20, -1, 0.0), "  0.000e+00");
  // The bad flag keeps its exponent form in a column of four decimals too; as a fixed number it
  // would round to zero and no longer be recognizable.
  EXPECT_EQ(Format(81, 6, kBadFlag), " -9.990e-29");
  EXPECT_EQ(Format(20, -1, kBadFlag), " -9.990e-29");
  // The three bytes are printed in widths of 4, 3 and 4, together 11: "  10", " 11", "  12".
  EXPECT_EQ(Format(42, -1, (10 << 16) | (11 << 8) | 12), "  10 11  12");
  EXPECT_EQ(Format(42, -1, 0x0A0B0C + 0.9), "  10 11  12") << "truncated";
  EXPECT_EQ(Format(81, 6, 12.3456), "    12.3456");
  EXPECT_EQ(Format(81, 6, -1.5), "    -1.5000");
  // This unit prints six decimals where temperature prints four.
  EXPECT_EQ(Format(12, 58, 4.2914), "   4.291400");
  EXPECT_EQ(Format(70, 49, 35.0), "    35.0000");
  EXPECT_EQ(Format(72, -1, 1234.0), "       1234");
  EXPECT_EQ(Format(85, 52, 1700000000.0), " 1700000000");
  // Too wide for its digits: fewer digits, then the exponent form, always
  // after a blank; exponents of two digits (three only beyond 1e99).
  EXPECT_EQ(Format(81, 6, 12345678.0), " 12345678.0");
  // Ten characters remain after the blank. 12345678.0 fills them exactly; the minus sign would
  // make eleven, so the last decimal goes as well.
  EXPECT_EQ(Format(81, 6, -12345678.0), "  -12345678");
  EXPECT_EQ(Format(81, 6, 123456789.0), "  123456789");
  EXPECT_EQ(Format(81, 6, 1234567890.0), " 1234567890");
  // Even without decimals this takes eleven characters, one more than the unsigned number above,
  // so the exponent form takes over.
  EXPECT_EQ(Format(81, 6, -1234567890.0), " -1.235e+09");
  EXPECT_EQ(Format(84, 52, 1000000.5), " 1000000.50");
  EXPECT_EQ(Format(81, 6, 1e12), " 1.0000e+12");
  // The sign costs one digit of the mantissa: 1.0000e+12 becomes -1.000e+12.
  EXPECT_EQ(Format(81, 6, -1e12), " -1.000e+12");
  EXPECT_EQ(Format(59, 46, 1234.5), " 1.2345e+03");
  EXPECT_EQ(Format(59, 46, -0.5), " -5.000e-01");
  EXPECT_EQ(Format(59, 46, 0.0), " 0.0000e+00");
  // The third exponent digit is paid for in the same way, and a sign on top of it leaves two
  // decimals.
  EXPECT_EQ(Format(59, 46, 1e-150), " 1.000e-150");
  EXPECT_EQ(Format(59, 46, -1e-150), " -1.00e-150");
  EXPECT_EQ(Format(20, -1, 1.0), "  1.000e+00");
  EXPECT_EQ(Format(20, -1, -1.0), " -1.000e+00");
  // The modulo word of any value a binary file may carry: the low bytes of
  // its integer part, as a wider integer has them.
  EXPECT_EQ(Format(42, -1, -1.0), " 255255 255");
  // 4294967296 is 2 to the power 32, so adding or subtracting multiples of it leaves the lower
  // three bytes as they were.
  EXPECT_EQ(Format(42, -1, 4294967296.0 + 0x0A0B0C), "  10 11  12");
  EXPECT_EQ(Format(42, -1, -4294967296.0 * 3 + 0x0A0B0C), "  10 11  12");
  // Values far outside the integer range and NaN print as zero bytes.
  EXPECT_EQ(Format(42, -1, 3.4e38), "   0  0   0");
  EXPECT_EQ(Format(42, -1, std::nan("")), "   0  0   0");
  EXPECT_EQ(ModuloWordValue(-3.4e38), 0);
  // 2147483648 is one above the largest 32-bit integer and wraps to the smallest, which has the
  // same bit pattern.
  EXPECT_EQ(ModuloWordValue(2147483648.0), INT32_MIN);

  char small[11];
  // Eleven characters and the terminator need twelve bytes, so a buffer of eleven is refused.
  EXPECT_EQ(GetFormatStr(81, 6, 1.0, small, sizeof(small)), 0);
  char buffer[40];
  EXPECT_EQ(GetFormatStr(4242, 6, 1.0, buffer, sizeof(buffer)), 0);
  // A unit the variable does not have prints with its first unit's format.
  EXPECT_EQ(Format(81, 999, 1.0), "     1.0000");
}

TEST(VariableTable, UnitNamesAndRows) {
  EXPECT_STREQ(GetUnitName(5), "IPTS-68, deg C");
  EXPECT_STREQ(GetUnitName(6), "ITS-90, deg C");
  EXPECT_STREQ(GetUnitName(8), "IPTS-68, deg F");
  EXPECT_STREQ(GetUnitName(9), "ITS-90, deg F");
  EXPECT_STREQ(GetUnitName(31), "salt water, m");
  EXPECT_STREQ(GetUnitName(34), "Delgrosso, m/s");
  EXPECT_STREQ(GetUnitName(48), "psi");
  // An unknown unit gives an empty string and not null, so a caller can print the result without
  // testing it.
  EXPECT_STREQ(GetUnitName(-1), "");
  EXPECT_STREQ(GetUnitName(250), "");
  ASSERT_NE(GetCalcData(15), nullptr);
  EXPECT_STREQ(GetCalcData(15)->name, "Density");
  EXPECT_STREQ(GetCalcData(83)->name, "Thermosteric Anomaly");
  EXPECT_EQ(GetCalcData(12)->nUnits, 3);
  EXPECT_EQ(GetCalcData(4242), nullptr);
  // Every unit of every row has a name, and unit identifiers fit the trees'
  // eight bits.
  for (int i = 0; i < GetCalcDataCount(); ++i) {
    const SCalcData* data = GetCalcDataAt(i);
    if (i > 0) {
      // Strictly rising identifiers also rule out two rows for the same variable.
      EXPECT_LT(GetCalcDataAt(i - 1)->calcID, data->calcID) << "rows in identifier order";
    }
    for (int u = 0; u < data->nUnits; ++u) {
      EXPECT_STRNE(GetUnitName(data->units[u].unitID), "") << data->calcID;
      EXPECT_LT(data->units[u].unitID, 256);
    }
  }
}

TEST(VariableTable, SelectionTableRowsAgreeWithTheVariables) {
  // Collects identifiers and not rows, so a variable offered by several rows counts once.
  std::set<int> teos;
  for (int i = 0; i < GetDialogDataMax(); ++i) {
    const SDialogData* row = GetDialogData(i);
    const SCalcData* data = GetCalcData(row->calcID);
    ASSERT_NE(data, nullptr) << row->calcID;
    EXPECT_GE(row->nOrdinals, 1);
    EXPECT_LE(row->nOrdinals, data->maxOrdinals) << row->calcID;
    std::unique_ptr<CCalc> calc(CreateCalcObject(row->calcID));
    ASSERT_TRUE(calc) << row->calcID;
    // Built and called on the spot. A set makes the comparisons below independent of the order of
    // the units in the table.
    auto units = [&] {
      std::set<int> s;
      for (int u = 0; u < data->nUnits; ++u) s.insert(data->units[u].unitID);
      return s;
    }();
    // A flag promises an exact set of units: a variable with one unit more or fewer would not
    // match the choices the flag stands for.
    if (row->flags & kDialogTemperatureScales) {
      EXPECT_EQ(units, (std::set<int>{5, 6, 8, 9})) << row->calcID;
    }
    if (row->flags & kDialogDepthWater) {
      EXPECT_EQ(units, (std::set<int>{14, 15, 30, 31})) << row->calcID;
    }
    if (row->flags & kDialogSoundFormulas) {
      EXPECT_EQ(units, (std::set<int>{17, 18, 19, 33, 34, 35})) << row->calcID;
    }
    if (row->flags & kDialogFrequencyChannels) {
      // The check runs one way: a row with this flag must be variable 36, but a row of 36 need not
      // have the flag. The two channel flags below work alike.
      EXPECT_EQ(row->calcID, 36);
    }
    if (row->flags & kDialogVoltageChannels) {
      EXPECT_EQ(row->calcID, 89);
    }
    if (row->flags & kDialogWetLabsChannels) {
      EXPECT_EQ(row->calcID, 177);
    }
    if (row->flags & kDialogTeos10) teos.insert(row->calcID);
  }
  // 23 different identifiers from 8000 to 8022 leave no gap, since 8022 - 8000 + 1 = 23.
  EXPECT_EQ(teos.size(), 23u);
  EXPECT_EQ(*teos.begin(), 8000);
  EXPECT_EQ(*teos.rbegin(), 8022);
  // An index outside the table gives null at both ends.
  EXPECT_EQ(GetDialogData(-1), nullptr);
  EXPECT_EQ(GetDialogData(GetDialogDataMax()), nullptr);
  // The answer depends on the pair: unit 6 is kept for variable 115 but omitted for 81.
  EXPECT_TRUE(SDialogData::OmitSpecialCase(115, 0));
  EXPECT_FALSE(SDialogData::OmitSpecialCase(115, 6));
  EXPECT_TRUE(SDialogData::OmitSpecialCase(81, 6));
  EXPECT_FALSE(SDialogData::OmitSpecialCase(81, 3));
}

TEST(VariableTable, TemperatureAndConductivityConversions) {
  EXPECT_TRUE(TempCalc(81) && TempCalc(96) && TempCalc(97) && TempCalc(115) && TempCalc(116) && TempCalc(123));
  // Potential temperatures (62, 63) and the temperature difference (82) do not count as measured
  // temperatures, although they use temperature units.
  EXPECT_FALSE(TempCalc(62) || TempCalc(63) || TempCalc(56) || TempCalc(82));
  EXPECT_TRUE(CondCalc(12) && CondCalc(120) && CondCalc(176));
  EXPECT_FALSE(CondCalc(13) || CondCalc(78));

  // Each temperature unit converts to IPTS-68 and back to the same value.
  for (int unit : {5, 6, 8, 9}) {
    for (double t68 : {-2.0, 0.0, 10.0, 31.4159}) {
      // TemperatureInUnit converts away from IPTS-68 and GetTempM converts back in place; the
      // tolerance allows for rounding alone.
      double value = TemperatureInUnit(t68, unit);
      ASSERT_EQ(GetTempM(unit, &value), 1);
      EXPECT_NEAR(value, t68, 1e-12) << unit;
    }
  }
  double t = 10.0;
  GetTempM(6, &t);
  // ITS-90 to IPTS-68 multiplies by 1.00024: 10 becomes 10.0024.
  EXPECT_DOUBLE_EQ(t, 10.0024);
  t = 50.0;
  GetTempM(8, &t);
  // Fahrenheit comes down first: (50 - 32) / 1.8 = 10.
  EXPECT_DOUBLE_EQ(t, 10.0);
  t = kBadFlag;
  GetTempM(9, &t);
  // The bad flag passes through unchanged; scaled like a temperature, it would no longer compare
  // equal to kBadFlag.
  EXPECT_EQ(t, kBadFlag);
  t = 1.0;
  // Unit 41 is a conductivity unit, so the conversion reports 0.
  EXPECT_EQ(GetTempM(41, &t), 0);

  double c = 42.914;
  ASSERT_EQ(GetCondSM(41, &c), 1);
  // The result is in S/m: 42.914 mS/cm divided by 10. Unit 62 divides by 10000, and unit 58 is S/m
  // already.
  EXPECT_DOUBLE_EQ(c, 4.2914);
  c = 42914.0;
  GetCondSM(62, &c);
  EXPECT_DOUBLE_EQ(c, 4.2914);
  c = 4.2914;
  GetCondSM(58, &c);
  EXPECT_DOUBLE_EQ(c, 4.2914);
}

TEST(VariableTable, SkipExpDigitShortensThreeDigitExponents) {
  // Arrays and not pointers to literals, because the function shortens the text in place.
  char a[] = "1.234e+005";
  EXPECT_EQ(SkipExpDigit(a), 1);
  EXPECT_STREQ(a, "1.234e+05");
  char b[] = "1.234e-105";
  // The first exponent digit is 1 here, so dropping it would change the value; the text stays as
  // it is.
  EXPECT_EQ(SkipExpDigit(b), 0);
  char c[] = "12.5";
  EXPECT_EQ(SkipExpDigit(c), 0);
  // The leading blank is kept, and the text becomes one character shorter.
  char d[] = " -9.990e-029";
  EXPECT_EQ(SkipExpDigit(d), 1);
  EXPECT_STREQ(d, " -9.990e-29");
}

}  // namespace
