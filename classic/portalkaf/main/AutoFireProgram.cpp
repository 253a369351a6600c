/*
 * Checks closure settings and turns them into a list of steps: command texts, waits and switches
 * between module and CTD. Nothing is sent from here. ValidateConfig returns a message, empty when
 * it finds nothing to object to; BuildProgram picks the logger's or the module's list and does not
 * repeat those range checks, so it expects settings that have passed them. Pressures reach the
 * module as counts through PressureToCounts, which both paths use. A failed conversion travels as
 * SConversionFailed and ends in a message, never in a partial list.
 */
#include "classic/portalkaf/main/AutoFireProgram.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "classic/portalk/common/Conversions.h"

namespace portalkaf {

namespace {

constexpr const char* kInvalidEntry = "Invalid entry on configuration form";
constexpr const char* kParseError = "Error parsing closure parameters";
// The largest count accepted, on either side of zero.
constexpr int kCountsLimit = 4095;

// A failed conversion of the settings, caught where the list is built.
struct SConversionFailed {
  std::string message;
};

// Turns the conversion's run-time error into SConversionFailed, the one type BuildProgram catches;
// a raw CRuntimeError would pass through it to the caller.
int16_t Whole(const std::string& text) {
  try {
    return classic::CInt(text);
  } catch (const classic::CRuntimeError&) {
    throw SConversionFailed{kParseError};
  }
}

double Decimal(const std::string& text) {
  try {
    return classic::NumberOf(text);
  } catch (const classic::CRuntimeError&) {
    throw SConversionFailed{kParseError};
  }
}

// A whole number without leading zeros; 0 gives nothing.
std::string Hash(long long value) { return value == 0 ? std::string() : std::to_string(value); }

// The modes whose closure depends on pressure: 0 for a downcast, 1 for an upcast, 3 for the
// stationary settings. Modes 2 and 4 go by elapsed time.
bool PressureMode(int mode) { return mode == 0 || mode == 1 || mode == 3; }
bool StrainGaugeCtd(const std::string& ctd) { return ctd == "TWL69" || ctd == "TWL72"; }

// The coefficients a programming of `settings` uses.
SPressureCoefficients CoefficientsFor(const SClosureSettings& settings, const SPressureCoefficients& kept) {
  // The form's coefficients are read just for a TWL69 or TWL72 in a pressure mode, so that bad
  // text in them cannot fail a timed program or one for another CTD.
  if (!StrainGaugeCtd(settings.ctdType) || !PressureMode(settings.mode)) return kept;
  return {Decimal(settings.a[0]), Decimal(settings.a[1]), Decimal(settings.a[2])};
}

int16_t Counts(const std::string& text, const SClosureSettings& settings, const SPressureCoefficients& c) {
  const std::optional<int16_t> counts = PressureToCounts(text, settings.coefficientsEnabled, c);
  if (!counts) throw SConversionFailed{kParseError};
  return *counts;
}

// The rows whose closure parameter is sent as counts ("pa"); the bottom
// bottle's row is sent as 4095 without being read.
bool CountsRow(const SClosureSettings& settings, int row, int bottles) {
  // With the bottom bottle on and 12 bottles, the row left out is 11 on a downcast, the last to
  // close, and 0 on an upcast, the first.
  if (settings.mode != 0 && settings.mode != 1) return false;
  if (!settings.bottomBottle[1]) return true;
  return settings.mode == 0 ? row != bottles - 1 : row != 0;
}

std::vector<SProgramStep> LoggerProgram(const SClosureSettings& s, int bottles) {
  std::vector<SProgramStep> steps;
  const auto send = [&](const std::string& text) { steps.push_back({SProgramStep::kParameter, text, 0}); };
  static const char* const kNames[10] = {"pc1=", "pc2=", "pc3=", "pt1=", "pt2=", "pt3=", "pt4=", "pd=", "padm=", "padb="};
  // The names pair with pressureSensor by index, so the two orders must stay the same.
  for (std::size_t i = 0; i < 10; ++i) send(kNames[i] + classic::FormatExponent(classic::Val(s.pressureSensor[i])));
  send(s.alkaline[0] ? "batterytype=alkaline" : s.niCad[0] ? "batterytype=nicad" : "batterytype=nimh");
  send(s.bottomBottle[0] ? "bby" : "bbn");
  // Hash writes nothing for zero: a time of 0 goes out as "bbt=".
  send("bbt=" + Hash(Whole(s.bottomTime[0])));
  send("bbp=" + Hash(Whole(s.bottomWindow[0])));
  send("bup=" + Hash(Whole(s.enablePressure[0])));
  send("bud=" + Hash(Whole(s.pressureChange[0])));
  send("nb=" + Hash(bottles));
  const auto rounded = [](const std::string& text) {
    try {
      return std::to_string(classic::CLng(classic::Val(text)));
    } catch (const classic::CRuntimeError&) {
      throw SConversionFailed{kParseError};
    }
  };
  for (int k = 1; k <= bottles; ++k)
    send("bs " + std::to_string(k) + "," + rounded(s.positions[static_cast<std::size_t>(k - 1)]));
  for (int k = 1; k <= bottles; ++k)
    send("bc " + std::to_string(k) + "," + rounded(s.parameters[static_cast<std::size_t>(k - 1)]));
  return steps;
}

std::vector<SProgramStep> ModuleProgram(const SClosureSettings& s, int bottles, const SPressureCoefficients& c) {
  std::vector<SProgramStep> steps;
  const auto send = [&](const std::string& text) { steps.push_back({SProgramStep::kParameter, text, 0}); };
  const auto pause = [&](int32_t ms) { steps.push_back({SProgramStep::kWait, "", ms}); };
  const std::string& ctd = s.ctdType;
  // The order of the tests matters little except at the end: a TWL72 with neither version flag set
  // falls through to "it3".
  if (ctd == "TWL69") send("it0");
  else if (ctd == "TWL72" && s.versionLess) send("it1");
  else if (ctd == "TWL72" && s.versionGreat) send("it2");
  else if (s.autoFireType == "TWL96" && ctd == "TWL91") send("it4");
  else send("it3");
  send("");
  pause(500);
  send("\r");
  pause(500);
  send("\r");
  // The empty command's text was given its line end by SendParameter.
  send(s.alkaline[1] ? "bt1" : s.niCad[1] ? "bt0" : "\n\r");
  const int16_t realTime = Whole(s.realTimeBaud);
  if (realTime == 0) throw SConversionFailed{kParseError};
  try {
    // A rate of 9600 gives "br8", one of 600 gives "br128".
    send("br" + std::to_string(classic::CInt(76800.0 / realTime)));
  } catch (const classic::CRuntimeError&) {
    throw SConversionFailed{kParseError};
  }
  send("bl" + std::to_string(s.mode));
  // The counts that stand for zero pressure. The conversion adds an offset, so a pressure
  // difference, such as a window or a change, must have these counts taken off, while a depth such
  // as the enable pressure is sent whole. With A0 4.7, A1 0.5 and A2 0, zero gives 20 counts and a
  // window of 6.894757 gives 40, so "bbp20" is sent.
  const int16_t zero = Counts("0", s, c);
  if (s.mode != 2 && s.mode != 4) {
    // Tells the module the direction of the sensor's slope; "pt0" goes with the sign change at the
    // end of PressureToCounts. An A1 of 0 sends neither, unless the CTD is a TWL69plus or TWL91.
    if (ctd == "TWL69plus" || ctd == "TWL91" || c.A1 > 0) send("pt1");
    else if (c.A1 < 0) send("pt0");
    send("bbt" + s.bottomTime[1]);
    send("bbp" + std::to_string(Counts(s.bottomWindow[1], s, c) - zero));
    if (s.mode == 3) {
      send("bst" + s.statPWinT);
      send("bsp" + std::to_string(Counts(s.statPWinS, s, c) - zero));
      send("bsg" + std::to_string(Counts(s.statPStopGo, s, c) - zero));
      send("bsm" + std::to_string(Counts(s.statPMin, s, c)));
    } else {
      send("bup" + std::to_string(Counts(s.enablePressure[1], s, c)));
      send("bud" + std::to_string(Counts(s.pressureChange[1], s, c) - zero));
      send(s.bottomBottle[1] ? "bby" : "bbn");
    }
  }
  send("bn" + Hash(bottles));
  for (int i = 0; i < bottles; ++i) {
    const int16_t position = Whole(s.positions[static_cast<std::size_t>(i)]);
    // Sequence and position travel as one character each, both counted from "0": the third bottle
    // at position 12 gives characters 50 and 59, "ba2;". Past nine the characters run on into the
    // punctuation after "9".
    send(std::string("ba") + static_cast<char>(48 + i) + static_cast<char>(47 + position));
  }
  for (int i = 0; i < bottles; ++i) {
    const std::string& parameter = s.parameters[static_cast<std::size_t>(i)];
    const char sequence = static_cast<char>(48 + i);
    if (s.mode == 0 || s.mode == 1) {
      // With the bottom bottle on, an upcast's first row becomes "pa04095": sequence "0", then the
      // fixed value.
      const std::string value = CountsRow(s, i, bottles) ? std::to_string(Counts(parameter, s, c)) : "4095";
      send(std::string("pa") + sequence + value);
    } else if (s.mode == 2 || s.mode == 4) {
      // Elapsed times go as typed, without conversion. Mode 3 sends no parameter per bottle.
      send(std::string("ta") + sequence + parameter);
    }
  }
  if (ctd == "TWL69plus") {
    // "outputformat=4" is meant for the CTD, so it must stand between the two switches; without
    // the second, what follows would not go to the module.
    steps.push_back({SProgramStep::kToCtd, "", 0});
    send("\r");
    pause(500);
    send("\r");
    pause(500);
    send("outputformat=4");
    steps.push_back({SProgramStep::kToModule, "", 0});
    send("\r");
  }
  return steps;
}

}  // namespace

// Solves A2·x² + A1·x + d = 0 for the count x, where d is A0 less the converted pressure. With A2
// 0.01, A1 1 and d -11 the roots are 10 and -110 and the linear estimate is 11, so 10 is taken. No
// result means the text is unreadable or no count in range fits.
std::optional<int16_t> PressureToCounts(const std::string& text, bool coefficientsEnabled,
                                        const SPressureCoefficients& c) {
  double x = 0;
  // Without coefficients the text already is a count and is only checked against the limit.
  if (!coefficientsEnabled) {
    try {
      x = classic::CInt(text);
    } catch (const classic::CRuntimeError&) {
      return std::nullopt;
    }
    if (std::abs(x) > kCountsLimit) return std::nullopt;
    return static_cast<int16_t>(x);
  }
  double decibars = 0;
  try {
    decibars = classic::NumberOf(text);
  } catch (const classic::CRuntimeError&) {
    return std::nullopt;
  }
  // 100 decibars become 100 / 0.6894757 + 14.7, about 159.74. Because of the added term a pressure
  // of 0 does not in general give 0 counts.
  const double p = decibars / 0.6894757 + 14.7;
  const double d = c.A0 - p;
  // With neither A1 nor A2 no count gives any pressure.
  if (c.A1 == 0 && c.A2 == 0) return std::nullopt;
  // The answer with A2 left out. It serves as the result when A2 is 0, and otherwise picks the
  // nearer of the two roots.
  const double linear = c.A1 == 0 ? 0 : -d / c.A1;
  if (c.A2 == 0) {
    x = linear;
  } else {
    const double discriminant = c.A1 * c.A1 - 4 * c.A2 * d;
    // A pressure the sensor's curve never reaches.
    if (discriminant < 0) return std::nullopt;
    const double r = std::sqrt(discriminant);
    const double ra = (-c.A1 + r) / (2 * c.A2);
    const double rb = (-c.A1 - r) / (2 * c.A2);
    x = std::abs(ra - linear) < std::abs(rb - linear) ? ra : rb;
  }
  // A very small coefficient can drive the division to infinity, which must not reach the
  // conversion to int.
  if (!std::isfinite(x)) return std::nullopt;
  // Rounds halves away from zero: 12.5 becomes 13 and -12.5 becomes -13. The range is tested
  // before the cast, since casting a double too large for an int is undefined.
  const double y = x > 0 ? x + 0.5 : x - 0.5;
  if (y < -kCountsLimit || y > kCountsLimit) return std::nullopt;
  int counts = static_cast<int>(std::trunc(y));
  // On a falling slope the solution is negative for rising pressure: A1 -0.5 and d -20 give x =
  // -40, sent as 40.
  if (c.A1 < 0) counts = -counts;
  return static_cast<int16_t>(counts);
}

// Later checks overwrite the message of earlier ones, so the caller sees the last problem found,
// not the first. Text that cannot be converted replaces them all with kInvalidEntry. Repeated
// positions are reported through `duplicates` alone and do not make the settings invalid.
std::string ValidateConfig(const SClosureSettings& s, const SPressureCoefficients& kept, bool* duplicates) {
  std::string result;
  if (duplicates) *duplicates = false;
  const auto empty = [](const std::string& text) { return text.empty(); };
  try {
    const bool unit = IsAutoFireUnit(s.instrType);
    // Settings kept in pairs hold the logger's value at 0 and the auto-fire unit's at 1.
    const int k = unit ? 1 : 0;
    if (unit && s.mode == 3) {
      if (empty(s.statPWinT)) result = "Invalid time to hold in pressure window";
      if (empty(s.statPWinS)) result = "Invalid pressure window";
      if (empty(s.statPStopGo)) result = "Invalid stop to go pressure";
      if (empty(s.statPMin)) result = "Invalid enable pressure";
    } else if (!unit || s.mode == 0 || s.mode == 1) {
      if (empty(s.enablePressure[k])) result = "Invalid enable pressure";
      if (empty(s.bottomTime[k])) result = "Invalid stationary time on bottom";
      if (empty(s.bottomWindow[k])) result = "Invalid bottom pressure window";
      if (empty(s.pressureChange[k])) result = "Invalid enable pressure";
    }
    if (unit) {
      if (StrainGaugeCtd(s.ctdType))
        for (const std::string& a : s.a)
          if (empty(a)) result = "Invalid pressure sensor coefficients";
      if (empty(s.realTimeBaud)) result = "Invalid real time baud";
    }
    const int bottles = classic::CInt(s.bottles);
    if (bottles < 1 || bottles > 24) result = "Invalid number of bottles";
    // Returns at once, before a row beyond the 24th could be read. A count below 1 goes on, as the
    // loops then do nothing and the message stands.
    if (bottles > 24) return kInvalidEntry;
    const auto row = [&](int i) -> const std::string& { return s.parameters[static_cast<std::size_t>(i)]; };
    std::set<std::string> seen;
    for (int i = 0; i < bottles; ++i) {
      const std::string& position = s.positions[static_cast<std::size_t>(i)];
      // Positions are compared as text, so "1" and "01" are not seen as duplicates.
      if (!seen.insert(position).second && duplicates) *duplicates = true;
    }
    // The module takes a position as a character code: only the carousel's positions may go.
    for (int i = 0; i < bottles; ++i) {
      const std::string& text = s.positions[static_cast<std::size_t>(i)];
      // IsNumeric comes first so that NumberOf is not asked to convert text it would fail on.
      const bool whole = classic::IsNumeric(text) && classic::NumberOf(text) == std::floor(classic::NumberOf(text));
      if (!whole || classic::NumberOf(text) < 1 || classic::NumberOf(text) > s.carouselSize) {
        result = "Bottle Position Range is 1 - " + std::to_string(s.carouselSize);
        break;
      }
    }
    // Compares each row with the last one that held a number; a "stationary" row is passed over.
    // Equal neighbours are accepted: with `descend` set, 100, 200, 200 passes and 100, 50 does
    // not.
    const auto ordered = [&](bool descend, const char* message, int prev) {
      for (int i = 1; i < bottles; ++i) {
        if (row(i) == "stationary") continue;
        const int v = classic::CInt(row(i));
        if (descend ? v < prev : v > prev) {
          result = message;
          return;
        }
        prev = v;
      }
    };
    if (s.mode == 0 && bottles >= 1) {
      ordered(true, "for a downcast the closure depths must descend", classic::CInt(row(0)));
    } else if (s.mode == 1 && bottles >= 1) {
      // A "stationary" first row has no number to start from, so the start is set one above the
      // second row: 3000 there gives 3001, and the second row passes.
      const int prev = row(0).find("stationary") != std::string::npos ? classic::CInt(row(1)) + 1 : classic::CInt(row(0));
      ordered(false, "for an upcast the closure depths must ascend", prev);
    } else if ((s.mode == 2 || s.mode == 4) && bottles >= 1) {
      ordered(true, "elapsed times must increase", classic::CInt(row(0)));
    }
    // A pressure the module would be told as counts it cannot take.
    const bool coefficientsRead =
        !StrainGaugeCtd(s.ctdType) || std::all_of(s.a.begin(), s.a.end(), [](const std::string& a) { return classic::IsNumeric(a); });
    // Unreadable coefficients skip this check; converting them here would throw and hide an
    // earlier, more exact message.
    if (unit && (s.mode == 0 || s.mode == 1) && coefficientsRead) {
      const SPressureCoefficients c = CoefficientsFor(s, kept);
      for (int i = 0; i < bottles; ++i) {
        if (!CountsRow(s, i, bottles) || !classic::IsNumeric(row(i))) continue;
        if (!PressureToCounts(row(i), s.coefficientsEnabled, c)) {
          result = "Bottle " + std::to_string(i + 1) + ": the pressure " + classic::Trim(row(i)) +
                   " is beyond the range of the pressure sensor";
        }
      }
    }
  } catch (const classic::CRuntimeError&) {
    return kInvalidEntry;
  } catch (const SConversionFailed&) {
    return kInvalidEntry;
  }
  return result;
}

std::optional<SProgram> BuildProgram(const SClosureSettings& s, const SPressureCoefficients& kept,
                                     std::string* failure) {
  try {
    SProgram program;
    const int bottles = Whole(s.bottles);
    if (!IsAutoFireUnit(s.instrType)) {
      program.steps = LoggerProgram(s, bottles);
      program.coefficients = kept;
    } else {
      // Worked out first because the steps are computed with them; they are returned beside the
      // steps, so the caller knows which coefficients the counts rest on.
      program.coefficients = CoefficientsFor(s, kept);
      program.steps = ModuleProgram(s, bottles, program.coefficients);
    }
    return program;
  } catch (const SConversionFailed& failed) {
    if (failure) *failure = failed.message;
    return std::nullopt;
  }
}

}  // namespace portalkaf
