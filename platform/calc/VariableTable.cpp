/*
 * Names, ranges and print formats for the CTD variables all come from one constant table,
 * kCalcTable, and the lookups below are views of it. A request goes from the calculation
 * identifier to its row (GetCalcData), from the row to a unit (FindUnit), and from there to a
 * short name or a printed column. Going from a name back to identifiers has no index: it rebuilds
 * the names the table can produce until one matches. A second table, kDialogTable, holds what
 * selection trees offer and refers to variables by identifier only. Apart from an index built on
 * first use, the code keeps no state of its own, and its functions report failure by 0, null or an
 * empty string.
 */
#include "platform/calc/VariableTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/NumberFormat.h"

namespace CalcCTD {
namespace {

// Entries are found by unitID and not by position, so the list may have gaps. A name doesn't
// identify a unit: "mS/cm" stands under both 41 and 77, "uS/cm" under both 62 and 78.
struct SUnitName {
  int unitID;
  const char* name;
};

// Unit names, by unit identifier.
constexpr SUnitName kUnitNames[] = {
    {1, "10^-8 rad^2/m"},
    {2, "cycles/h"},
    {3, "db"},
    {5, "IPTS-68, deg C"},
    {6, "ITS-90, deg C"},
    {8, "IPTS-68, deg F"},
    {9, "ITS-90, deg F"},
    {11, "kg/m^3"},
    {12, "uA/s"},
    {14, "fresh water, ft"},
    {15, "salt water, ft"},
    {16, "m/s^2"},
    {17, "Chen-Millero, ft/s"},
    {18, "Delgrosso, ft/s"},
    {19, "Wilson, ft/s"},
    {20, "ft/s^2"},
    {21, "m/s"},
    {22, "hours"},
    {23, "Hz"},
    {24, "ft/s"},
    {25, "J/kg"},
    {26, "10 J/kg"},
    {27, "julian days"},
    {29, "m"},
    {30, "fresh water, m"},
    {31, "salt water, m"},
    {32, "deg"},
    {33, "Chen-Millero, m/s"},
    {34, "Delgrosso, m/s"},
    {35, "Wilson, m/s"},
    {36, "uA"},
    {37, "mg/l"},
    {39, "minutes"},
    {40, "ml/l"},
    {41, "mS/cm"},
    {42, "10^-8 * m^3/kg"},
    {45, "ug/l"},
    {46, "uE/m^2/s"},
    {47, "% saturation"},
    {48, "psi"},
    {49, "PSU"},
    {50, "rad^2/m"},
    {51, "rad^2/s^2"},
    {52, "seconds"},
    {53, "sigma-theta, kg/m^3"},
    {54, "sigma-t, kg/m^3"},
    {55, "sigma-1, kg/m^3"},
    {56, "sigma-2, kg/m^3"},
    {57, "sigma-4, kg/m^3"},
    {58, "S/m"},
    {61, "umol/kg"},
    {62, "uS/cm"},
    {63, "V"},
    {64, "umol/l"},
    {65, "deg C"},
    {66, "1/m"},
    {67, "mg/m^3"},
    {68, "V/s"},
    {77, "mS/cm"},
    {78, "uS/cm"},
    {81, "sigma-0, kg/m^3"},
    {82, "sigma-3, kg/m^3"},
    {83, "sigma in situ, kg/m^3"},
    {85, "1/(m sr)"},
    {86, "NTU"},
    {87, "RFU"},
    {89, "g/kg"},
    {90, "1/K"},
    {91, "kg/g"},
    {92, "m^3/kg"},
    {94, "1/Pa"},
    {95, "J/(kg K)"},
    {96, "K/Pa"},
};

// Shorthands that keep each table row short. The print kind overrides a unit's precision in part:
// only kPrintFixed reads that number when a value is formatted.
constexpr int F = kPrintFixed;
constexpr int E = kPrintExponent;
constexpr int I = kPrintInteger;
// The ordinal naming concerns long names only. Short names take their ordinal from '#', whichever
// of these two a row has.
constexpr int From2 = kOrdinalFrom2;
constexpr int Always = kOrdinalAlways;

// Short names: the quantity, the sensor's ordinal where the variable can come
// from more than one sensor ('#' stands for it), then the unit's letters
// ("t090F", "c0S/m", "pr", "depSF", "timeJ"). The main columns have the names
// the field's .cnv readers know instead ("prDM", "t090C", "sal11", "depSM").
// README.md lists them.
// The four temperature units of every temperature variable, ITS-90 first.
// The temperature itself has the letter C after its degrees Celsius ("t090C"), so
// that no other temperature's name ("pt090") holds its name.
#define TW_TEMPERATURE_UNITS_C(base, celsius, lo, hi)                                                    \
  4, {{6, base "90" celsius, 4, lo, hi}, {5, base "68" celsius, 4, lo, hi},                               \
      {9, base "90F", 4, lo * 1.8 + 32, hi * 1.8 + 32}, {8, base "68F", 4, lo * 1.8 + 32, hi * 1.8 + 32}}
// Expands to the unit count and the braced unit rows, so it fills two members of SCalcData at
// once. With the empty suffix "pt#" gives "pt#90", "pt#68", "pt#90F" and "pt#68F".
#define TW_TEMPERATURE_UNITS(base, lo, hi) TW_TEMPERATURE_UNITS_C(base, "", lo, hi)
// The range is given in S/m and scaled for the other two units: hi = 6 becomes 60 mS/cm and 60000
// uS/cm. The decimals shrink as the numbers grow, from 6 to 5 to 2.
#define TW_CONDUCTIVITY_UNITS(base, hi)                                                 \
  3, {{58, base "S/m", 6, 0, hi}, {41, base "mS/cm", 5, 0, hi * 10}, {62, base "uS/cm", 2, 0, hi * 10000}}
// Pressure in decibars has the name the field's readers know ("prDM"), in
// psi the scheme's ("prQpsi").
#define TW_PRESSURE_UNITS(decibars, base) 2, {{3, decibars, 3, 0, 7000}, {48, base "psi", 3, 0, 10000}}
// Three formulas in two length units, m/s first, so the first row and with it the default unit is
// 33. The ranges are fixed here because they are the same for each variable that uses the macro.
#define TW_SOUND_UNITS(base)                                                                              \
  6, {{33, base "C", 2, 1400, 1600}, {34, base "D", 2, 1400, 1600}, {35, base "W", 2, 1400, 1600}, \
      {17, base "CF", 2, 4600, 5250}, {18, base "DF", 2, 4600, 5250}, {19, base "WF", 2, 4600, 5250}}
// lo and hi are given as sigma values, that is density less 1000 kg/m^3. With 20 and 30 the plain
// density row gets 1020 to 1030 and the "S4" row 38 to 50, since the sigma values referred to
// higher pressures are larger. The six rows fill the units array completely; a seventh needs a
// larger kMaxUnitsPerCalc.
#define TW_DENSITY_UNITS(prefix, lo, hi)                                                                  \
  6, {{11, prefix, 4, 1000 + lo, 1000 + hi}, {53, prefix "Sth", 4, lo, hi}, {54, prefix "St", 4, lo, hi}, \
      {55, prefix "S1", 4, lo + 4, hi + 5}, {56, prefix "S2", 4, lo + 9, hi + 10}, {57, prefix "S4", 4, lo + 18, hi + 20}}
// The count is 0 although one row follows. FindUnit relies on this pair: the count tells it to
// ignore the requested unit, and the row still supplies name, precision and range. DefaultUnit
// returns the row's -1.
#define TW_NO_UNIT(name, precision, lo, hi) 0, {{-1, name, precision, lo, hi}}
// Count 1 makes the unit binding, unlike the count 0 above: FindUnit returns null for a unit other
// than this one.
#define TW_ONE_UNIT(unit, name, precision, lo, hi) 1, {{unit, name, precision, lo, hi}}

// The variable table, in identifier order.
const SCalcData kCalcTable[] = {
    {"Acceleration", 0, 2, {{16, "accM", 3, -2, 2}, {20, "accF", 3, -6, 6}}, F, 1, From2},
    {"Altimeter", 1, TW_ONE_UNIT(29, "altM", 2, 0, 100), F, 1, From2},
    {"Average Sound Velocity", 2, TW_SOUND_UNITS("avgsv"), F, 1, From2},
    {"Bottles Fired", 8, TW_NO_UNIT("nbf", 0, 0, 36), I, 1, From2},
    {"Bottom Contact", 9, TW_NO_UNIT("bct", 0, 0, 1), I, 1, From2},
    {"Buoyancy Frequency", 10, 2, {{51, "N2", 4, -1e-4, 1e-3}, {2, "N", 4, 0, 20}}, F, 1, From2},
    {"Modulo Error Count", 11, TW_NO_UNIT("modError", 0, 0, 100), I, 1, From2},
    {"Conductivity", 12, TW_CONDUCTIVITY_UNITS("c#", 6), F, 2, From2},
    {"Conductivity Difference", 13, TW_CONDUCTIVITY_UNITS("cdiff", 0.1), F, 1, From2},
    {"Irradiance, Downwelling", 14, TW_ONE_UNIT(46, "irrdn#", 4, 0, 3000), E, 2, From2},
    {"Density", 15, TW_DENSITY_UNITS("den#", 20, 30), F, 2, From2},
    {"Density Difference", 16, 6,
     {{11, "dden", 4, -1, 1}, {53, "ddenSth", 4, -1, 1}, {54, "ddenSt", 4, -1, 1}, {55, "ddenS1", 4, -1, 1},
      {56, "ddenS2", 4, -1, 1}, {57, "ddenS4", 4, -1, 1}},
     F, 1, From2},
    {"Depth", 17, 4,
     {{31, "depSM", 3, 0, 7000}, {30, "depFM", 3, 0, 7000}, {15, "depSF", 3, 0, 23000},
      {14, "depFF", 3, 0, 23000}},
     F, 1, From2},
    {"Descent Rate", 18, 2, {{21, "dzdtM", 3, -2, 2}, {24, "dzdtF", 3, -6, 6}}, F, 1, From2},
    {"Dynamic Meters", 19, TW_ONE_UNIT(26, "dm", 4, 0, 5), F, 1, From2},
    {"flag", 20, TW_NO_UNIT("flag", 3, 0, 1), kPrintFlag, 1, From2},
    {"Fluorescence, Chlorophyll", 21, TW_ONE_UNIT(45, "flchl#", 4, 0, 50), E, 2, From2},
    {"Fluorescence, CDOM", 22, TW_ONE_UNIT(67, "flcdom#", 4, 0, 100), E, 2, From2},
    {"Fluorescence, Phycoerythrin", 23, TW_ONE_UNIT(45, "flphyco#", 4, 0, 50), E, 2, From2},
    {"Backscatter", 29, TW_ONE_UNIT(85, "bscat#", 4, 0, 0.05), E, 2, From2},
    {"Beam Attenuation", 30, TW_ONE_UNIT(66, "battn#", 4, 0, 5), E, 2, From2},
    {"Turbidity", 31, TW_ONE_UNIT(86, "turb#", 4, 0, 100), E, 2, From2},
    {"Nitrate", 32, TW_ONE_UNIT(64, "nitrate#", 4, 0, 50), E, 2, From2},
    {"Frequency Channel", 36, TW_ONE_UNIT(23, "f#", 3, 0, 20000), F, 16, Always},
    {"Geopotential Anomaly", 37, TW_ONE_UNIT(25, "gpa", 3, 0, 50), F, 1, From2},
    {"Latitude", 39, TW_ONE_UNIT(32, "lat", 5, -90, 90), F, 1, From2},
    {"Longitude", 40, TW_ONE_UNIT(32, "lon", 5, -180, 180), F, 1, From2},
    {"Mark Number", 41, TW_NO_UNIT("mark", 0, 0, 100), I, 1, From2},
    {"Modulo Word", 42, TW_NO_UNIT("modword", 0, 0, 255), kPrintModuloWord, 1, From2},
    {"Bottle Confirm", 43, TW_NO_UNIT("bconf", 0, 0, 1), I, 1, From2},
    {"Oxygen, Current Sensor", 51, 5,
     {{40, "oxc#ML", 4, 0, 10}, {37, "oxc#MG", 4, 0, 14}, {47, "oxc#Sat", 4, 0, 120}, {61, "oxc#UMK", 4, 0, 450},
      {12, "oxc#dIdt", 4, -0.5, 0.5}},
     F, 2, From2},
    {"Oxygen Current", 52, TW_ONE_UNIT(36, "oxcur#", 4, 0, 5), F, 2, From2},
    {"Oxygen Saturation", 54, 3, {{40, "oxsatML", 4, 0, 10}, {37, "oxsatMG", 4, 0, 14}, {61, "oxsatUMK", 4, 0, 450}},
     F, 1, From2},
    {"Oxygen, TWL 85", 55, 6,
     {{40, "ox#ML", 4, 0, 10}, {37, "ox#MG", 4, 0, 14}, {47, "ox#Sat", 4, 0, 120}, {61, "ox#UMK", 4, 0, 450},
      {64, "ox#UML", 4, 0, 450}, {68, "ox#dVdt", 4, -0.1, 0.1}},
     F, 2, From2},
    {"Oxygen Sensor Temperature", 56, TW_ONE_UNIT(65, "oxtemp#", 4, -5, 35), F, 2, From2},
    {"Oxygen Voltage", 57, 2, {{63, "oxv#", 4, 0, 5}, {23, "oxv#Hz", 3, 0, 10000}}, F, 2, From2},
    {"PAR/Irradiance", 59, TW_ONE_UNIT(46, "par", 4, 0, 3000), E, 1, From2},
    {"Plume Anomaly", 61, TW_NO_UNIT("pla", 4, -1, 1), E, 1, From2},
    {"Potential Temperature", 62, TW_TEMPERATURE_UNITS("pt#", -5, 35), F, 2, From2},
    {"Potential Temperature Anomaly", 63, TW_TEMPERATURE_UNITS("pta#", -5, 35), F, 2, From2},
    {"Pressure, Strain Gauge", 64, TW_PRESSURE_UNITS("prSM", "prSG"), F, 1, From2},
    {"Pressure, Quartz", 65, TW_PRESSURE_UNITS("prDM", "prQ"), F, 1, From2},
    {"Pressure, Temperature Compensated", 67, TW_PRESSURE_UNITS("prdM", "prTC"), F, 1, From2},
    {"Pump Status", 69, TW_NO_UNIT("pumps", 0, 0, 1), I, 1, From2},
    {"Salinity", 70, TW_ONE_UNIT(49, "sal##", 4, 0, 42), F, 2, From2},
    {"Salinity Difference", 71, TW_ONE_UNIT(49, "saldiff0", 4, -0.1, 0.1), F, 1, From2},
    {"Scan Count", 72, TW_NO_UNIT("scan", 0, 0, 100000), I, 1, From2},
    {"Number of Scans per Bin", 73, TW_NO_UNIT("nbin", 0, 0, 100), I, 1, From2},
    {"Sound Velocity", 74, TW_SOUND_UNITS("sv#"), F, 2, From2},
    {"SPAR/Surface Irradiance", 77, TW_ONE_UNIT(46, "spar", 4, 0, 3000), E, 1, From2},
    {"Specific Conductance", 78, 2, {{77, "spcond#mS/cm", 5, 0, 60}, {78, "spcond#uS/cm", 2, 0, 60000}}, F, 2, From2},
    {"Specific Volume Anomaly", 79, TW_ONE_UNIT(42, "sva", 3, 0, 1000), F, 1, From2},
    {"Stability", 80, 2, {{50, "E", 4, -1e-5, 1e-4}, {1, "E10^-8", 4, -1000, 10000}}, E, 1, From2},
    {"Temperature", 81, TW_TEMPERATURE_UNITS_C("t#", "C", -5, 35), F, 2, From2},
    {"Temperature Difference", 82, TW_TEMPERATURE_UNITS("tdiff", -1, 1), F, 1, From2},
    {"Thermosteric Anomaly", 83, TW_ONE_UNIT(42, "thsa", 3, 0, 1000), F, 1, From2},
    {"Time, Elapsed", 84, 4,
     {{52, "timeS", 3, 0, 86400}, {39, "timeM", 4, 0, 1440}, {22, "timeH", 5, 0, 24}, {27, "timeJ", 5, 0, 366}},
     F, 1, From2},
    {"Time, System", 85, TW_ONE_UNIT(52, "timeY", 0, 0, 4e9), I, 1, From2},
    {"User Defined", 86, TW_NO_UNIT("user", 4, 0, 100), F, 1, From2},
    {"User Polynomial", 87, TW_NO_UNIT("upoly#", 4, 0, 100), F, 3, From2},
    {"Voltage Channel", 89, TW_ONE_UNIT(63, "v#", 4, 0, 5), F, 16, Always},
    {"Fluorescence, Field Fluorometer", 91, 2, {{45, "flfld#", 4, 0, 50}, {87, "flfld#RFU", 4, 0, 100}}, F, 2, From2},
    {"Fluorescence, Field Fluorometer, Corrected Chlorophyll", 92, TW_ONE_UNIT(45, "flcorchl#", 4, 0, 50), F, 2,
     From2},
    {"Pressure", 95, TW_PRESSURE_UNITS("pr", "pr"), F, 1, From2},
    {"Temperature, Remote", 96, TW_TEMPERATURE_UNITS("trem#", -5, 35), F, 2, From2},
    {"Temperature, Instrument", 97, TW_TEMPERATURE_UNITS("tins#", -5, 35), F, 2, From2},
    {"Time, Scan", 98, TW_ONE_UNIT(27, "tscanJ", 5, 0, 366), F, 1, From2},
    {"None", 99, TW_NO_UNIT(nullptr, 0, 0, 0), F, 1, From2},
    {"Irradiance, Upwelling", 100, TW_ONE_UNIT(46, "irrup#", 4, 0, 3000), E, 2, From2},
    {"Nitrogen Saturation", 108, 2, {{40, "n2satML", 4, 0, 20}, {37, "n2satMG", 4, 0, 25}}, F, 1, From2},
    {"Temperature, Thermosalinograph", 115, TW_TEMPERATURE_UNITS("ttsg", -5, 35), F, 1, From2},
    {"Temperature, Reference", 116, TW_TEMPERATURE_UNITS("tref#", -5, 35), F, 2, From2},
    {"Time, NMEA", 117, TW_ONE_UNIT(52, "timeN", 0, 0, 4e9), I, 1, From2},
    {"Conductivity, Thermosalinograph", 120, TW_CONDUCTIVITY_UNITS("ctsg", 6), F, 1, From2},
    {"Salinity, Thermosalinograph", 122, TW_ONE_UNIT(49, "saltsg0", 4, 0, 42), F, 1, From2},
    {"Temperature, Thermosalinograph Intake", 123, TW_TEMPERATURE_UNITS("tint", -5, 35), F, 1, From2},
    {"Time, NMEA Since 2000", 125, TW_ONE_UNIT(52, "timeQ", 0, 0, 2e9), I, 1, From2},
    {"Time, Instrument", 126, 2, {{52, "timeK", 0, 0, 2e9}, {27, "timeKJ", 5, 0, 366}}, I, 1, From2},
    {"Oxygen Solubility", 127, 3, {{40, "oxsolML", 4, 0, 10}, {37, "oxsolMG", 4, 0, 14}, {61, "oxsolUMK", 4, 0, 450}},
     F, 1, From2},
    {"Bottle Position", 148, TW_NO_UNIT("bpos", 0, 0, 36), I, 1, From2},
    {"Conductivity, Instrument", 176, TW_CONDUCTIVITY_UNITS("cins", 6), F, 1, From2},
    {"RS-232 WET Labs Channel", 177, TW_NO_UNIT("wl#", 4, 0, 5000), F, 6, Always},
    {"Absolute Salinity", 8000, TW_ONE_UNIT(89, "gswSA#", 4, 0, 42), F, 2, From2},
    {"Conservative Temperature", 8001, TW_ONE_UNIT(65, "gswCT#", 4, -5, 35), F, 2, From2},
    {"Preformed Salinity", 8002, TW_ONE_UNIT(89, "gswSstar#", 4, 0, 42), F, 2, From2},
    {"Reference Salinity", 8003, TW_ONE_UNIT(89, "gswSR#", 4, 0, 42), F, 2, From2},
    {"Density, TEOS-10", 8004, 6,
     {{11, "gswRho#", 4, 1020, 1060}, {81, "gswRho#S0", 4, 20, 30}, {55, "gswRho#S1", 4, 24, 35},
      {56, "gswRho#S2", 4, 29, 40}, {82, "gswRho#S3", 4, 33, 45}, {57, "gswRho#S4", 4, 38, 50}},
     F, 2, From2},
    {"Potential Temperature, TEOS-10", 8005, TW_ONE_UNIT(65, "gswPT#", 4, -5, 35), F, 2, From2},
    {"Absolute Salinity Anomaly", 8006, TW_ONE_UNIT(89, "gswdSA#", 6, 0, 0.1), F, 2, From2},
    {"Thermal Expansion Coefficient", 8007, TW_ONE_UNIT(90, "gswAlpha#", 4, 0, 4e-4), E, 2, From2},
    {"Saline Contraction Coefficient", 8008, TW_ONE_UNIT(91, "gswBeta#", 4, 6e-4, 8e-4), E, 2, From2},
    {"Specific Volume", 8009, TW_ONE_UNIT(92, "gswSpecvol#", 4, 9.5e-4, 1e-3), E, 2, From2},
    {"Specific Volume Anomaly, TEOS-10", 8010, TW_ONE_UNIT(92, "gswSVA#", 4, -1e-5, 1e-5), E, 2, From2},
    {"Sound Speed, TEOS-10", 8011, TW_ONE_UNIT(21, "gswSV#", 2, 1400, 1600), F, 2, From2},
    {"Internal Energy", 8012, TW_ONE_UNIT(25, "gswIntEnergy#", 2, 0, 2e5), F, 2, From2},
    {"Enthalpy", 8013, TW_ONE_UNIT(25, "gswEnthalpy#", 2, 0, 2e5), F, 2, From2},
    {"Dynamic Enthalpy", 8014, TW_ONE_UNIT(25, "gswDynEnth#", 2, 0, 1e5), F, 2, From2},
    {"Freezing Conservative Temperature", 8015, TW_ONE_UNIT(65, "gswCTfrz#", 4, -10, 0), F, 2, From2},
    {"Freezing Temperature", 8016, TW_ONE_UNIT(65, "gswTfrz#", 4, -10, 0), F, 2, From2},
    {"Latent Heat of Melting", 8017, TW_ONE_UNIT(25, "gswLHmelt#", 2, 3.2e5, 3.4e5), F, 2, From2},
    {"Latent Heat of Evaporation", 8018, TW_ONE_UNIT(25, "gswLHevap#", 2, 2.4e6, 2.6e6), F, 2, From2},
    {"Isentropic Compressibility", 8019, TW_ONE_UNIT(94, "gswKappa#", 4, 4e-10, 5e-10), E, 2, From2},
    {"Entropy", 8020, TW_ONE_UNIT(95, "gswEntropy#", 4, -50, 500), F, 2, From2},
    {"Gravity", 8021, TW_ONE_UNIT(16, "gswGrav#", 5, 9.78, 9.84), F, 2, From2},
    {"Adiabatic Lapse Rate", 8022, TW_ONE_UNIT(96, "gswAdLapse#", 4, 0, 3e-8), E, 2, From2},
};

#undef TW_TEMPERATURE_UNITS
#undef TW_TEMPERATURE_UNITS_C
#undef TW_CONDUCTIVITY_UNITS
#undef TW_PRESSURE_UNITS
#undef TW_SOUND_UNITS
#undef TW_DENSITY_UNITS
#undef TW_NO_UNIT
#undef TW_ONE_UNIT

// Single bits that a row of the selection table combines with |. The first three ask for grouping
// by unit, while the others say where a variable is offered or which family it belongs to.
constexpr DWORD T = kDialogTemperatureScales;
constexpr DWORD D = kDialogDepthWater;
constexpr DWORD S = kDialogSoundFormulas;
constexpr DWORD U = kDialogDataConversion;
constexpr DWORD C = kDialogCastview;
constexpr DWORD X = kDialogTextImport;
constexpr DWORD G = kDialogTeos10;
// The three places that offer most of the ordinary variables. Rows with X alone, such as 86 or 41,
// are offered for text import but not by data conversion or Castview.
constexpr DWORD UCX = U | C | X;

// The selection table: what the variable trees offer, in the order shown.
const SDialogData kDialogTable[] = {
    {72, 1, UCX},
    {84, 1, U | C | X},
    {126, 1, U | C | X},
    {85, 1, U | C | X},
    {117, 1, U | C | X},
    {125, 1, U | C | X},
    {98, 1, U | X},
    {39, 1, UCX},
    {40, 1, UCX},
    {64, 1, UCX},
    {65, 1, UCX},
    {67, 1, UCX},
    {95, 1, UCX},
    {17, 1, D | UCX},
    {81, 2, T | UCX},
    {96, 2, T | UCX},
    {97, 2, T | UCX},
    {115, 1, T | UCX},
    {116, 2, T | UCX},
    {123, 1, T | UCX},
    {12, 2, UCX},
    {120, 1, UCX},
    {176, 1, UCX},
    {70, 2, UCX},
    {122, 1, UCX},
    {15, 2, UCX},
    {62, 2, T | UCX},
    {74, 2, S | UCX},
    {2, 1, S | C | X},
    {78, 1, U | C | X},
    {13, 1, U | C | X},
    {82, 1, T | U | C | X},
    {71, 1, U | C | X},
    {16, 1, U | C | X},
    {18, 1, U | C | X},
    {0, 1, U | C | X},
    {1, 1, UCX},
    {9, 1, UCX},
    {43, 1, UCX},
    {8, 1, UCX},
    {148, 1, UCX},
    {69, 1, UCX},
    {42, 1, UCX},
    {11, 1, UCX},
    {52, 2, UCX},
    {56, 2, UCX},
    {57, 2, UCX},
    {51, 2, UCX},
    {55, 2, UCX},
    {54, 1, UCX},
    {127, 1, UCX},
    {108, 1, U | C | X},
    {61, 1, U | C | X},
    {63, 2, T | U | C | X},
    {79, 1, UCX},
    {83, 1, UCX},
    {19, 1, U | C | X},
    {37, 1, U | C | X},
    {14, 1, UCX},
    {21, 2, UCX},
    {22, 2, UCX},
    {23, 2, UCX},
    {29, 2, UCX},
    {30, 2, UCX},
    {31, 2, UCX},
    {32, 2, UCX},
    {59, 1, UCX},
    {77, 1, UCX},
    {100, 2, UCX},
    {91, 2, UCX},
    {92, 2, UCX},
    {87, 3, UCX},
    {36, 5, kDialogFrequencyChannels | UCX},
    {89, 9, kDialogVoltageChannels | UCX},
    {177, 6, kDialogWetLabsChannels | UCX},
    {86, 1, X},
    {41, 1, X},
    {73, 1, X},
    {10, 1, X},
    {80, 1, X},
    {20, 1, X},
    {8000, 2, G},
    {8001, 2, G},
    {8002, 2, G},
    {8003, 2, G},
    {8004, 2, G},
    {8005, 2, G},
    {8006, 2, G},
    {8007, 2, G},
    {8008, 2, G},
    {8009, 2, G},
    {8010, 2, G},
    {8011, 2, G},
    {8012, 2, G},
    {8013, 2, G},
    {8014, 2, G},
    {8015, 2, G},
    {8016, 2, G},
    {8017, 2, G},
    {8018, 2, G},
    {8019, 2, G},
    {8020, 2, G},
    {8021, 2, G},
    {8022, 2, G},
};

// The short name of a unit row for an ordinal: the row's name with the
// ordinal's digits where '#' stands; "" when the row has none or the ordinal
// is beyond what the variable's names carry.
std::string ShortName(const SCalcData& data, const SCalcUnit& unit, int ordinal) {
  // Returning an empty string instead of a partial name lets both callers treat "no such name" as
  // one case. The upper limit comes from the row: "v#" goes from "v0" to "v15", and ordinal 16 has
  // no name.
  if (unit.shortName == nullptr || ordinal < 0 || ordinal >= data.maxOrdinals) return {};
  std::string name = unit.shortName;
  std::size_t mark = name.find('#');
  // A name without '#' belongs to ordinal 0 alone. If it were returned for other ordinals too, one
  // name would stand for several variables and could no longer be turned back into an ordinal.
  if (mark == std::string::npos) return ordinal == 0 ? name : std::string();
  // Every '#' ("sal##": "sal00", "sal11").
  const std::string digits = std::to_string(ordinal);
  // The search resumes behind the digits just inserted. For "sal##" and ordinal 1 the steps are
  // "sal1#" and "sal11"; a two-digit ordinal makes the name longer, as in "f#" to "f12".
  for (; mark != std::string::npos; mark = name.find('#', mark + digits.size())) name.replace(mark, 1, digits);
  return name;
}

// The comparison has no tolerance: the marker counts as bad only when it arrives with exactly the
// value of kBadFlag. A NaN is not equal to it and is treated as an ordinary value.
bool IsBadFlag(double value) { return value == kBadFlag; }

}  // namespace

// The reduction is needed because converting a double outside the target's range to an integer is
// undefined in C++. Values that fit take the short way: -1.5 becomes -1, whose three low bytes are
// 255 each.
int32_t ModuloWordValue(double value) {
  if (!std::isfinite(value)) return 0;
  const double whole = std::trunc(value);
  if (whole >= INT32_MIN && whole <= INT32_MAX) return static_cast<int32_t>(whole);
  constexpr double kModulus = 4294967296.0;  // 2^32
  // For 3000000000 the remainder is the value itself, and the conversion through uint32_t gives
  // -1294967296. For -3000000000 the remainder is negative, so 2^32 is added first and the result
  // is 1294967296; without that step the conversion to an unsigned type would be undefined.
  double low = std::fmod(whole, kModulus);    // exact, with the sign of the value
  if (low < 0) low += kModulus;
  return static_cast<int32_t>(static_cast<uint32_t>(low));  // modular from C++20 on
}

// The result points into the row, so it lives as long as the row does. Callers must expect null
// for a variable that has units but not this one.
const SCalcUnit* SCalcData::FindUnit(int unitID) const {
  // This comes before the search because the only row carries -1, which a request with some other
  // unit identifier would not match.
  if (nUnits == 0) return &units[0];
  for (int i = 0; i < nUnits; ++i)
    if (units[i].unitID == unitID) return &units[i];
  return nullptr;
}

// The two sets exclude each other: type 6 loses temperature 81, conductivity 12 and salinity 70
// and keeps 115, 120, 122 and 123, while other types have it the other way round. Identifiers in
// neither set are not left out for any type.
BOOL SDialogData::OmitSpecialCase(int calcID, int instrumentType) {
  const bool thermosalinographOnly = calcID == 115 || calcID == 120 || calcID == 122 || calcID == 123;
  if (instrumentType == 6) return calcID == 81 || calcID == 12 || calcID == 70;
  return thermosalinographOnly ? TRUE : FALSE;
}

// Taken from the array itself, so a row added to the selection table is counted without a change
// here.
int GetDialogDataMax() { return static_cast<int>(std::size(kDialogTable)); }

// The position is the display order and has nothing to do with the calculation identifier. A row
// may offer fewer ordinals than the variable's names can carry: voltage channels are offered 9
// times, while kCalcTable allows 16.
const SDialogData* GetDialogData(int i) {
  if (i < 0 || i >= GetDialogDataMax()) return nullptr;
  return &kDialogTable[i];
}

int GetCalcDataCount() { return static_cast<int>(std::size(kCalcTable)); }

// Takes a position, not an identifier: position 3 holds identifier 8. GetCalcData is the lookup by
// identifier. The pointer refers to constant static data and needs no release.
const SCalcData* GetCalcDataAt(int i) {
  if (i < 0 || i >= GetCalcDataCount()) return nullptr;
  return &kCalcTable[i];
}

}  // namespace CalcCTD

using namespace CalcCTD;

// Lookups in the index take constant time. The pointers returned refer to kCalcTable and stay
// valid for the whole run, so callers may keep them.
const SCalcData* GetCalcData(int calcID) {
  // Rows by identifier, made once: converters look a variable up for every
  // value they write.
  static const std::vector<const SCalcData*> kRowsById = [] {
    // The index reaches up to the largest identifier found, now 8022, so it has 8023 entries and
    // most are null. A new variable with a very large identifier would make it grow accordingly.
    int largest = 0;
    for (const SCalcData& data : kCalcTable) largest = std::max(largest, data.calcID);
    std::vector<const SCalcData*> rows(static_cast<std::size_t>(largest) + 1, nullptr);
    // Each identifier must have one row only. With a duplicate, the later row would replace the
    // earlier one here, while a search by name would still meet both.
    for (const SCalcData& data : kCalcTable)
      if (data.calcID >= 0) rows[static_cast<std::size_t>(data.calcID)] = &data;
    return rows;
  }();
  // An identifier inside the range but without a row, such as 3, gives null here, so callers must
  // test the result. Since C++11 the initialization of the function's static variable runs once
  // even when several threads arrive together.
  if (calcID >= 0 && static_cast<std::size_t>(calcID) < kRowsById.size()) return kRowsById[calcID];
  const SCalcData* begin = std::begin(kCalcTable);
  const SCalcData* end = std::end(kCalcTable);
  // Reached only for identifiers the index does not cover. The binary search depends on the
  // ascending identifiers of kCalcTable, so new rows must be inserted in order. For -1 it stops at
  // the first row, whose identifier 0 differs, and the result is null.
  const SCalcData* row =
      std::lower_bound(begin, end, calcID, [](const SCalcData& d, int id) { return d.calcID < id; });
  return row != end && row->calcID == calcID ? row : nullptr;
}

// The result is a string constant in either case, never null, so it can be printed directly and
// must not be freed.
const char* GetUnitName(int unitID) {
  for (const auto& unit : kUnitNames)
    if (unit.unitID == unitID) return unit.name;
  return "";
}

// Name and range are delivered together or not at all: minimum and maximum are written only after
// the name has passed its checks. On failure they keep what the caller had in them.
int GetVariableNameFromID_Ex(int calcID, int unitID, int ordinal, char* name, int size, double* minimum,
                             double* maximum) {
  // Done before the first check, so that each later failure leaves an empty string and not the
  // name of an earlier call.
  if (name != nullptr && size > 0) name[0] = '\0';
  const SCalcData* data = GetCalcData(calcID);
  if (data == nullptr) return 0;
  const SCalcUnit* unit = data->FindUnit(unitID);
  if (unit == nullptr) return 0;
  const std::string text = ShortName(*data, *unit, ordinal);
  if (text.empty()) return 0;
  // A null name asks for the range only, and size is then ignored. The identifier, unit and
  // ordinal must still form a valid short name.
  if (name != nullptr) {
    // A name that doesn't fit is refused and never cut, because a shortened name could be read as
    // another variable. The terminator counts: "sal00" has 5 characters and needs a size of at
    // least 6. A size of 0 or less fails here as well.
    if (static_cast<int>(text.size()) >= size) return 0;
    std::memcpy(name, text.c_str(), text.size() + 1);
  }
  if (minimum != nullptr) *minimum = unit->minimum;
  if (maximum != nullptr) *maximum = unit->maximum;
  return 1;
}

// The name member is both output and, on failure, emptied; identifier, unit and ordinal are only
// read. The size comes from sizeof, which works because the member is an array and would give the
// wrong number for a pointer.
int GetVariableNameFromID(VARIABLE* variable) {
  if (variable == nullptr) return 0;
  return GetVariableNameFromID_Ex(variable->calcID, variable->unitID, variable->ordinal, variable->name,
                                  sizeof(variable->name), nullptr, nullptr);
}

// The search runs through rows, units and ordinals and builds a string for each candidate, so it
// costs far more than GetCalcData and belongs in the reading of a header, not in a loop over
// values. "t190C" ends at identifier 81, unit 6, ordinal 1. When nothing matches, the variable
// keeps its former contents.
int GetVariableIDFromName(VARIABLE* variable, int /*english*/) {
  if (variable == nullptr) return 0;
  char name[sizeof(variable->name)];
  // The copy is given a terminator in its last byte, so the comparison below stops within the
  // array even when the caller's name fills it without one.
  std::memcpy(name, variable->name, sizeof(name));
  name[sizeof(name) - 1] = '\0';
  if (name[0] == '\0') return 0;  // the one variable without a name has no column
  // Every name belongs to one identifier, unit and ordinal: the one whose
  // name it is, spelled exactly.
  for (const SCalcData& data : kCalcTable) {
    // A variable without unit has count 0 but still one row to look at. A match there sets the
    // unit to -1.
    const int rows = data.nUnits == 0 ? 1 : data.nUnits;
    for (int u = 0; u < rows; ++u)
      for (int ordinal = 0; ordinal < data.maxOrdinals; ++ordinal) {
        // Upper and lower case matter: "prDM" is identifier 65 and "prdM" is 67. A comparison that
        // ignored case would always end at the first of them.
        if (ShortName(data, data.units[u], ordinal) != name) continue;
        variable->calcID = data.calcID;
        variable->ordinal = ordinal;
        variable->unitID = data.units[u].unitID;
        return 1;
      }
  }
  return 0;
}

// The order of the branches decides which rule wins: the modulo word first, then the bad flag,
// then the print kind. The unit affects nothing but the decimals of the fixed form.
int GetFormatStr(int calcID, int unitID, double value, char* buffer, int size) {
  // A field of kCnvFieldWidth characters needs one more byte for the terminator. When this test
  // fails the buffer is left untouched; the later failures empty it.
  if (buffer == nullptr || size <= kCnvFieldWidth) return 0;
  buffer[0] = '\0';
  const SCalcData* data = GetCalcData(calcID);
  if (data == nullptr) return 0;
  const SCalcUnit* unit = data->FindUnit(unitID);
  // Unlike the name lookup, an unknown unit is no failure here: the value is printed with the
  // precision of the variable's first unit.
  if (unit == nullptr) unit = &data->units[0];
  // Every form begins with a blank, so a row splits on blanks into its values.
  // Written straight into the caller's buffer: converters call this for
  // every value of a cast.
  char* const last = buffer + size - 1;  // room for the NUL
  // Each branch sets this to the position behind its last character. Null means that nothing
  // usable was written, and the check at the end turns that into a failure.
  char* end = nullptr;
  if (data->printKind == kPrintModuloWord) {
    // Because this branch is tested first, even the bad flag is printed as three bytes in this
    // column. The value 66051, which is 0x010203, gives "   1  2   3": 11 characters, with the
    // fourth and highest byte left out.
    const int32_t n = ModuloWordValue(value);
    const std::string text = tw::os::CrtFormat(" %3d%3d %3d", (n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
    if (static_cast<int>(text.size()) < size) end = std::copy(text.begin(), text.end(), buffer);
  } else if (IsBadFlag(value) || (data->printKind == kPrintFlag && value == 0.0)) {
    // Fixed texts of exactly 11 characters. The zero of a flag column also covers negative zero,
    // which compares equal to 0.0 and so appears without a sign.
    const std::string_view text = IsBadFlag(value) ? " -9.990e-29" : "  0.000e+00";
    if (static_cast<int>(text.size()) < size) end = std::copy(text.begin(), text.end(), buffer);
  } else if (data->printKind == kPrintFlag) {
    end = tw::os::PutColumnExponent(buffer, last, value, kCnvFieldWidth, 3);
  } else if (data->printKind == kPrintExponent) {
    // The 4 is fixed for this print kind, so changing the precision in the table row of such a
    // variable does not change its output.
    end = tw::os::PutColumnExponent(buffer, last, value, kCnvFieldWidth, 4);
  } else {
    end = tw::os::PutColumnFixed(buffer, last, value, kCnvFieldWidth,
                                 data->printKind == kPrintInteger ? 0 : unit->precision);
  }
  if (end == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  *end = '\0';
  return 1;
}

// The text must end with the exponent: a character after it, even a blank, makes the length differ
// from 3 and leaves the text alone. "1.0e+105" stays too, since dropping its first digit would
// change the value, and "1.0e+05" is already short.
int SkipExpDigit(char* text) {
  if (text == nullptr) return 0;
  char* e = std::strpbrk(text, "eE");
  if (e == nullptr || (e[1] != '+' && e[1] != '-')) return 0;
  char* digits = e + 2;
  if (std::strlen(digits) != 3 || digits[0] != '0') return 0;
  // Source and target overlap by two bytes, which memmove allows and memcpy does not.
  std::memmove(digits, digits + 1, 3);  // two digits and the terminator
  return 1;
}

// The factor 1.00024 leads from ITS-90 to IPTS-68 and holds for degrees Celsius, so Fahrenheit
// values are converted to Celsius first. 68 deg F in unit 9 becomes 20 and then 20.0048. For an
// unknown unit the value is unchanged and the result is 0; unit 65, plain "deg C", counts as
// unknown because it names no scale.
int GetTempM(int unitID, double* value) {
  if (value == nullptr) return 0;
  // Scaling the marker would turn it into an ordinary number that no later test recognizes. It is
  // accepted before the unit is looked at, so a bad value gives 1 even with an unknown unit.
  if (IsBadFlag(*value)) return 1;
  switch (unitID) {
    case 5:
      return 1;
    case 6:
      *value *= 1.00024;
      return 1;
    case 8:
      *value = (*value - 32.0) / 1.8;
      return 1;
    case 9:
      *value = (*value - 32.0) / 1.8 * 1.00024;
      return 1;
    default:
      return 0;
  }
}

// 45 mS/cm and 45000 uS/cm both become 4.5 S/m. Only the units of the conductivity variables are
// accepted: 77 and 78, the units of specific conductance, give 0 although their names read the
// same as those of 41 and 62.
int GetCondSM(int unitID, double* value) {
  if (value == nullptr) return 0;
  if (IsBadFlag(*value)) return 1;
  switch (unitID) {
    case 58:
      return 1;
    case 41:
      *value /= 10.0;
      return 1;
    case 62:
      *value /= 10000.0;
      return 1;
    default:
      return 0;
  }
}
