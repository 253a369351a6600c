#pragma once
// What programming the bottle closures sends: the settings of the
// configuration dialog it reads (SClosureSettings), their validation, the
// conversion of a pressure into the counts of a TWL 69's or TWL 72's
// pressure sensor, and the whole command list of the auto-fire module (or the
// TWL 96) and of the TWL 67plus V2, built before anything is sent.
//
// Beyond the old program: every conversion is made before the first command
// goes, so that a settings the module cannot take leave it as it was; a
// pressure whose counts lie beyond the sensor's +-4095 or that no count
// gives is refused naming its bottle instead of being sent as 0; the
// positions of the bottles to fire are checked against the carousel.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace portalkaf {

// The controls of the configuration dialog programming reads. The indexed
// ones of the two bottom-bottle sets: [0] the TWL 67plus V2's, [1] the
// auto-fire unit's.
struct SClosureSettings {
  std::string instrType;     // the current instrument's InstrType
  std::string ctdType;       // the attached CTD's InstrType ("" without one)
  std::string autoFireType;  // "AFM" or "TWL96"
  int mode = -1;             // the selected optBottleClosureLogic, -1 none
  std::string bottles;       // cmbNtoFire
  int carouselSize = 24;     // the number-of-bottles list's length
  std::array<std::string, 24> positions, parameters;  // txtbottlepos, txtClosureParm
  std::array<std::string, 2> enablePressure, pressureChange, bottomWindow, bottomTime;
  std::array<bool, 2> bottomBottle{};
  std::string statPMin, statPStopGo, statPWinS, statPWinT;
  std::array<std::string, 3> a;      // txtA(0) to (2)
  bool coefficientsEnabled = false;  // fr6972PressCoeff enabled
  std::string realTimeBaud;          // cbRealTimeBaud
  bool versionLess = false, versionGreat = false;
  std::array<bool, 2> alkaline{}, niCad{};
  // txtPC1, txtPC2, txtPC3, txtPT1 to txtPT4, txtPD, txtADm, txtADb.
  std::array<std::string, 10> pressureSensor;
};

// The coefficients A0, A1, A2 the main window keeps from one programming to the next.
struct SPressureCoefficients {
  double A0 = 0, A1 = 0, A2 = 0;
};

// The counts to send for a pressure in decibars: through A0 to A2 when the
// coefficients are in use, else the text as a whole number. Nothing when the
// text is no number, no count gives the pressure, or the counts lie beyond
// +-4095.
std::optional<int16_t> PressureToCounts(const std::string& text, bool coefficientsEnabled,
                                        const SPressureCoefficients& coefficients);

// The checks before programming: "" when the settings may be programmed,
// else the message of the last failing check. `duplicates` tells whether two
// of the bottles to fire share a position (a warning only).
std::string ValidateConfig(const SClosureSettings& settings, const SPressureCoefficients& kept, bool* duplicates);

// One step of the programming: a parameter command (SendParameter puts the
// line end to it), a wait, or the line switched to the CTD (DTR off) or back
// to the module.
struct SProgramStep {
  enum EKind { kParameter, kWait, kToCtd, kToModule } kind = kParameter;
  std::string text;
  int32_t milliseconds = 0;
  bool operator==(const SProgramStep&) const = default;
};

struct SProgram {
  std::vector<SProgramStep> steps;
  // The coefficients in force after the programming (the dialog's, loaded
  // for a TWL 69 or TWL 72 in a pressure mode).
  SPressureCoefficients coefficients;
};

// The whole programming of `settings` (already validated); nothing with
// "Error parsing closure parameters" in `failure` when a conversion fails.
std::optional<SProgram> BuildProgram(const SClosureSettings& settings, const SPressureCoefficients& kept,
                                     std::string* failure);

// Whether the instrument types are the auto-fire unit's.
inline bool IsAutoFireUnit(const std::string& instrType) { return instrType == "AFM" || instrType == "AFMonly"; }

}  // namespace portalkaf
