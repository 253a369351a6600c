// The programming of the bottle closures as tables: the counts of a
// pressure, the checks before programming and their order, and the command
// lists of the auto-fire module and of the TWL 67plus V2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classic/portalkaf/main/AutoFireProgram.h"

using portalkaf::BuildProgram;
using portalkaf::PressureToCounts;
using portalkaf::SClosureSettings;
using portalkaf::SPressureCoefficients;
using portalkaf::SProgram;
using portalkaf::SProgramStep;
using portalkaf::ValidateConfig;

namespace {

// The module with a TWL 69plus behind it, closing `bottles` bottles on the
// downcast at 100, 200, ... decibars, positions 1, 2, ...
SClosureSettings ModuleSettings(int bottles = 3, int mode = 0) {
  // A set of settings that passes validation, which the tests then change one field at a time. As
  // the cases below show, mode 0 closes on the downcast, 1 on the upcast, 2 by elapsed time and 3
  // when stationary.
  SClosureSettings s;
  s.instrType = "AFM";
  s.ctdType = "TWL69plus";
  s.autoFireType = "AFM";
  s.mode = mode;
  s.bottles = std::to_string(bottles);
  // All 24 rows are filled whatever the number of bottles, so a test can raise the count or spoil
  // a row beyond it. Mode 1 runs 2400, 2300, ... down to 100, the others 100, 200, ... up to 2400.
  for (int i = 0; i < 24; ++i) {
    s.positions[static_cast<std::size_t>(i)] = std::to_string(i + 1);
    s.parameters[static_cast<std::size_t>(i)] = std::to_string(mode == 1 ? 2400 - 100 * i : 100 * (i + 1));
  }
  // In the paired settings the module's tests change the second entry and the logger's the first,
  // so the two values differ and a mix-up shows.
  s.enablePressure = {"0", "200"};
  s.pressureChange = {"0", "10"};
  s.bottomWindow = {"0", "5"};
  s.bottomTime = {"0", "2"};
  s.statPMin = "50";
  s.statPStopGo = "20";
  s.statPWinS = "3";
  s.statPWinT = "1";
  s.a = {"14.7", "0.01", "0"};
  s.realTimeBaud = "9600";
  return s;
}

// The parameter commands of a program.
std::vector<std::string> Commands(const SProgram& program) {
  // Steps of other kinds are left out, so a list compared with this result says nothing about the
  // switches between module and CTD.
  std::vector<std::string> texts;
  for (const SProgramStep& step : program.steps)
    if (step.kind == SProgramStep::kParameter) texts.push_back(step.text);
  return texts;
}

// Tells only that the command occurs, not where or how often; order needs a comparison of lists.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST(PressureToCounts, Table) {
  const SPressureCoefficients linear{14.7, 0.01, 0};
  const SPressureCoefficients tenth{14.7, 0.1, 1e-6};
  // The counts of 100 dbar on A0 + A1 x + A2 x^2 psia, worked out here.
  const double psia = 100 / 0.6894757 + 14.7;
  // The quadratic solved for x, with A1 squared = 0.01, 4 A2 = 4e-6 and 2 A2 = 2e-6. 100 dbar is
  // 145.04 psi above A0, which gives about 1429.9 and so 1430 counts; the linear estimate would be
  // 1450. The other root lies near -101430.
  const double root = (-0.1 + std::sqrt(0.01 + 4e-6 * (psia - 14.7))) / 2e-6;
  struct SCase {
    const char* text;
    bool coefficients;
    SPressureCoefficients c;
    std::optional<int16_t> counts;
  } cases[] = {
      {"0", true, linear, 0},
      {"12.5", false, linear, 12},  // halves to even
      {"13.5", false, linear, 14},
      {"100", true, tenth, static_cast<int16_t>(std::trunc(root + 0.5))},
      {"5", true, {14.7, 0.01, 0}, static_cast<int16_t>(std::trunc((5 / 0.6894757) / 0.01 + 0.5))},
      {"5", true, {14.7, -0.01, 0}, static_cast<int16_t>(-std::trunc((5 / 0.6894757) / -0.01 - 0.5))},
      // beyond the sensor's counts, refused rather than sent as 0
      {"100", true, linear, std::nullopt},
      {"-100", true, linear, std::nullopt},
      {"5000", false, linear, std::nullopt},
      {"4095", false, linear, 4095},
      // no count gives the pressure
      {"100", true, {14.7, 0.01, -1}, std::nullopt},
      {"10", true, {14.7, 0, 0}, std::nullopt},
      {"stationary", true, linear, std::nullopt},
      {"stationary", false, linear, std::nullopt},
  };
  // An empty optional stands for a refusal, so a refused pressure cannot be taken for a count of
  // 0, which the first row expects as a real result.
  for (const SCase& c : cases) {
    EXPECT_EQ(PressureToCounts(c.text, c.coefficients, c.c), c.counts)
        << c.text << " with A0 " << c.c.A0 << " A1 " << c.c.A1 << " A2 " << c.c.A2;
  }
  EXPECT_EQ(*PressureToCounts("100", true, tenth), 1430) << "the root nearer the linear estimate";
}

TEST(AutoFireProgram, RealTimeRateAndPositionCodes) {
  // In each pair the rate times the number in the code is 76800: 9600 x 8, 4800 x 16, 1200 x 64,
  // 600 x 128.
  for (const auto& [baud, code] : std::vector<std::pair<const char*, const char*>>{
           {"9600", "br8"}, {"4800", "br16"}, {"1200", "br64"}, {"600", "br128"}}) {
    SClosureSettings s = ModuleSettings();
    s.realTimeBaud = baud;
    const auto program = BuildProgram(s, {}, nullptr);
    ASSERT_TRUE(program);
    EXPECT_TRUE(Has(Commands(*program), code)) << baud;
  }
  // Bottle and position are each sent as one character, counted from 0 and added to '0'. The
  // twelfth bottle is '0' + 11 = ';' and position 24 is '0' + 23 = 'G', hence "ba;G"; the first
  // bottle at position 1 gives "ba00".
  SClosureSettings s = ModuleSettings(12);
  s.positions[11] = "24";
  const auto program = BuildProgram(s, {}, nullptr);
  ASSERT_TRUE(program);
  EXPECT_TRUE(Has(Commands(*program), "ba00"));
  EXPECT_TRUE(Has(Commands(*program), "ba;G"));
}

// An empty message means the settings are accepted. Rows that spoil two fields fix which message
// is kept: with the coefficient and the real time baud both blank it is the baud's, and a wrong
// order of depths replaces the baud's in turn. Moving a check in ValidateConfig can therefore
// change what the user reads.
TEST(AutoFireProgram, ValidationMessagesAndTheirOrder) {
  struct SCase {
    const char* what;
    std::function<void(SClosureSettings&)> change;
    std::string message;
  } cases[] = {
      {"good", [](SClosureSettings&) {}, ""},
      {"no bottles", [](SClosureSettings& s) { s.bottles = "0"; }, "Invalid number of bottles"},
      {"25 bottles", [](SClosureSettings& s) { s.bottles = "25"; }, "Invalid entry on configuration form"},
      {"a word", [](SClosureSettings& s) { s.parameters[1] = "deep"; }, "Invalid entry on configuration form"},
      {"descending", [](SClosureSettings& s) { s.parameters[1] = "50"; },
       "for a downcast the closure depths must descend"},
      {"equal neighbours", [](SClosureSettings& s) { s.parameters[1] = "100"; }, ""},
      {"hold time", [](SClosureSettings& s) { s.mode = 3, s.statPWinT = ""; }, "Invalid time to hold in pressure window"},
      {"stationary, last failing wins",
       [](SClosureSettings& s) { s.mode = 3, s.statPWinT = "", s.statPMin = ""; }, "Invalid enable pressure"},
      {"bottom time", [](SClosureSettings& s) { s.bottomTime[1] = ""; }, "Invalid stationary time on bottom"},
      {"bottom window then change", [](SClosureSettings& s) { s.bottomWindow[1] = "", s.pressureChange[1] = ""; },
       "Invalid enable pressure"},
      {"coefficients",
       [](SClosureSettings& s) { s.ctdType = "TWL69", s.coefficientsEnabled = true, s.a[2] = ""; },
       "Invalid pressure sensor coefficients"},
      {"real time baud after the coefficients",
       [](SClosureSettings& s) { s.ctdType = "TWL72", s.a[0] = "", s.realTimeBaud = ""; }, "Invalid real time baud"},
      {"order after the count",
       [](SClosureSettings& s) { s.realTimeBaud = "", s.parameters[2] = "10"; },
       "for a downcast the closure depths must descend"},
      {"upcast", [](SClosureSettings& s) { s.mode = 1, s.parameters = {"200", "300"}; },
       "for an upcast the closure depths must ascend"},
      {"upcast after a stationary first row",
       [](SClosureSettings& s) { s.mode = 1, s.parameters = {"stationary", "300", "200"}; }, ""},
      {"elapsed times", [](SClosureSettings& s) { s.mode = 2, s.parameters = {"10", "5", "20"}; },
       "elapsed times must increase"},
      {"position 0", [](SClosureSettings& s) { s.positions[2] = "0"; }, "Bottle Position Range is 1 - 24"},
      {"position 25", [](SClosureSettings& s) { s.positions[0] = "25"; }, "Bottle Position Range is 1 - 24"},
      {"position beyond a smaller carousel", [](SClosureSettings& s) { s.carouselSize = 12, s.positions[1] = "13"; },
       "Bottle Position Range is 1 - 12"},
      {"a position past the bottles to fire", [](SClosureSettings& s) { s.positions[5] = "0"; }, ""},
      {"counts beyond the sensor",
       [](SClosureSettings& s) {
         // 2500 dbar is 3625.9 psi, or about 18130 counts at 0.2 psi a count, while 100 and 300
         // dbar give 725 and 2176. The 300 that follows 2500 also breaks the downcast order, so
         // the row fixes that the range message is the one kept.
         s.ctdType = "TWL69", s.coefficientsEnabled = true, s.a = {"14.7", "0.2", "0"}, s.parameters[1] = "2500";
       },
       "Bottle 2: the pressure 2500 is beyond the range of the pressure sensor"},
      {"beyond the module's counts without coefficients", [](SClosureSettings& s) { s.parameters[2] = "5000"; },
       "Bottle 3: the pressure 5000 is beyond the range of the pressure sensor"},
      {"the bottom bottle is not read",
       [](SClosureSettings& s) { s.bottomBottle[1] = true, s.parameters[2] = "5000"; }, ""},
      {"the logger checks its own set",
       [](SClosureSettings& s) { s.instrType = "TWL67plus V2", s.bottomWindow[0] = "", s.realTimeBaud = ""; },
       "Invalid bottom pressure window"},
  };
  for (const SCase& c : cases) {
    // Fresh settings for each row, so no change carries over into the next.
    SClosureSettings s = ModuleSettings();
    c.change(s);
    if (s.ctdType == "TWL69" && c.message.empty()) s.a = {"14.7", "0.2", "0"};
    EXPECT_EQ(ValidateConfig(s, {}, nullptr), c.message) << c.what;
  }
  // Two bottles at one position are accepted and only reported through the flag, which leaves the
  // decision to the caller.
  SClosureSettings same = ModuleSettings();
  same.positions[2] = "1";
  bool duplicates = false;
  EXPECT_EQ(ValidateConfig(same, {}, &duplicates), "");
  EXPECT_TRUE(duplicates);
  // The flag is still true from the call before, so this also checks that ValidateConfig sets it
  // to false when no texts match.
  same.positions[2] = "01";
  EXPECT_EQ(ValidateConfig(same, {}, &duplicates), "");
  EXPECT_FALSE(duplicates) << "texts compared as typed";
}

TEST(AutoFireProgram, ModuleCommandsByMode) {
  SClosureSettings s = ModuleSettings(2, 0);
  s.ctdType = "TWL69";
  s.coefficientsEnabled = true;
  // Shallow on purpose: at 0.01 psi a count the default 100 dbar would be 14504 counts, which the
  // conversion refuses.
  s.parameters = {"1", "2"};
  s.bottomWindow[1] = "1";
  s.enablePressure[1] = "0";
  s.pressureChange[1] = "1";
  s.alkaline[1] = true;
  const auto program = BuildProgram(s, {}, nullptr);
  ASSERT_TRUE(program);
  // 1 dbar is 1.4504 psi, so 145 counts, and 2 dbar gives 290. The window and the pressure change,
  // both 1 dbar, are converted the same way, hence "bbp145" and "bud145"; the last commands are
  // "pa0145" and "pa1290", a bottle character followed by the counts.
  const int16_t one = *PressureToCounts("1", true, {14.7, 0.01, 0});
  const int16_t two = *PressureToCounts("2", true, {14.7, 0.01, 0});
  EXPECT_EQ(Commands(*program),
            (std::vector<std::string>{"it0", "", "\r", "\r", "bt1", "br8", "bl0", "pt1", "bbt2",
                                      "bbp" + std::to_string(one), "bup0", "bud" + std::to_string(one), "bbn", "bn2",
                                      "ba00", "ba11", "pa0" + std::to_string(one), "pa1" + std::to_string(two)}));
  EXPECT_EQ(program->coefficients.A1, 0.01) << "the dialog's coefficients are kept";

  // No battery chosen: the empty command's line end goes again.
  SClosureSettings elapsed = ModuleSettings(2, 2);
  elapsed.ctdType = "TWL91";
  elapsed.autoFireType = "TWL96";
  // Times go out as typed after the bottle character: "ta05" is the first bottle at 5 and "ta110"
  // the second at 10. The commands for the pressure window and the bottom are absent in this mode.
  elapsed.parameters = {"5", "10"};
  const auto timed = BuildProgram(elapsed, {}, nullptr);
  ASSERT_TRUE(timed);
  EXPECT_EQ(Commands(*timed), (std::vector<std::string>{"it4", "", "\r", "\r", "\n\r", "br8", "bl2", "bn2", "ba00",
                                                        "ba11", "ta05", "ta110"}));

  SClosureSettings stationary = ModuleSettings(2, 3);
  const auto held = BuildProgram(stationary, {}, nullptr);
  ASSERT_TRUE(held);
  const std::vector<std::string> commands = Commands(*held);
  // The four stationary settings hold different values (1, 3, 20 and 50), so a swapped pair would
  // show. The search asks for these commands in this order with nothing between them, and leaves
  // open what comes before and after.
  const std::vector<std::string> expected = {"bl3", "pt1", "bbt2", "bbp5", "bst1", "bsp3", "bsg20", "bsm50", "bn2"};
  EXPECT_TRUE(std::search(commands.begin(), commands.end(), expected.begin(), expected.end()) != commands.end());
  // The TWL 69plus is set to its output format through the same port afterwards.
  const std::vector<SProgramStep> tail(held->steps.end() - 8, held->steps.end());
  // The indexes count within the last eight steps: the switch to the CTD comes first, its output
  // format at 5 and the switch back at 6, with one more step behind it. A step added to this
  // sequence shifts them all.
  EXPECT_EQ(tail.front().kind, SProgramStep::kToCtd);
  EXPECT_EQ(tail[5].text, "outputformat=4");
  EXPECT_EQ(tail[6].kind, SProgramStep::kToModule);

  // The bottom bottle is sent as 4095 without its row being read.
  SClosureSettings bottom = ModuleSettings(3, 0);
  bottom.bottomBottle[1] = true;
  // A word that has no counts, put in the last of the three rows. The program can only be built if
  // that row is skipped, and "pa24095" is then bottle character 2 followed by 4095.
  bottom.parameters[2] = "stationary";
  const auto withBottom = BuildProgram(bottom, {}, nullptr);
  ASSERT_TRUE(withBottom);
  EXPECT_TRUE(Has(Commands(*withBottom), "pa24095"));
  EXPECT_TRUE(Has(Commands(*withBottom), "bby"));

  // A conversion failing anywhere gives no command at all.
  SClosureSettings zero = ModuleSettings();
  zero.realTimeBaud = "0";
  std::string failure;
  EXPECT_FALSE(BuildProgram(zero, {}, &failure));
  EXPECT_EQ(failure, "Error parsing closure parameters");
  // The same word in a row that is read: on the downcast it converts to no counts, so no program
  // results.
  SClosureSettings word = ModuleSettings();
  word.parameters[1] = "stationary";
  EXPECT_FALSE(BuildProgram(word, {}, &failure));
}

TEST(AutoFireProgram, LoggerCommands) {
  SClosureSettings s = ModuleSettings(2, 0);
  s.instrType = "TWL67plus V2";
  s.ctdType.clear();
  // Ten different values, so a coefficient sent under the wrong name would show. Each goes out
  // with five decimals and an exponent: 1234.5 becomes 1.23450e+03.
  s.pressureSensor = {"1234.5", "-0.5", "3e-6", "1", "2", "3", "4", "5", "6", "7"};
  // A bottom time of 0 is expected as "bbt=" with nothing after the sign.
  s.bottomTime[0] = "0";
  s.bottomWindow[0] = "12";
  s.enablePressure[0] = "300";
  s.pressureChange[0] = "20";
  s.niCad[0] = true;
  // The logger takes plain numbers, with bottles counted from 1: "bs 1,5" puts the first bottle at
  // position 5, and "bc 1,100" closes it at 100 as typed, without conversion to counts.
  s.positions = {"5", "7"};
  s.parameters = {"100", "300"};
  const auto program = BuildProgram(s, {}, nullptr);
  ASSERT_TRUE(program);
  EXPECT_EQ(Commands(*program),
            (std::vector<std::string>{"pc1=1.23450e+03", "pc2=-5.00000e-01", "pc3=3.00000e-06", "pt1=1.00000e+00",
                                      "pt2=2.00000e+00", "pt3=3.00000e+00", "pt4=4.00000e+00", "pd=5.00000e+00",
                                      "padm=6.00000e+00", "padb=7.00000e+00", "batterytype=nicad", "bbn", "bbt=",
                                      "bbp=12", "bup=300", "bud=20", "nb=2", "bs 1,5", "bs 2,7", "bc 1,100",
                                      "bc 2,300"}));
}
