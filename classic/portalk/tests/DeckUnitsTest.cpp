// The deck-unit classes (the TWL 64 in its four modes, the TWL 79 and the
// TWL 77) against a host of the test's own: the version parse as a table,
// their constants and fixed answers; and every one of the 22 type names
// making the class of its own number.
#include <gtest/gtest.h>

#include <memory>

#include "classic/portalk/instruments/DeckUnits.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/tests/FakeHost.h"

using namespace portalk;
using portalktest::CFakeHost;

// The rows show that a version counts only once a blank closes it: "V 5.1b ready" gives "5.1b",
// while "TWL 64 V 5.1" ends with the number and is refused with -9. Text without any V is read
// from its start, so "5.0 firmware" gives "5.0". Two blanks after the V give an empty version,
// which still counts as a success.
TEST(DeckUnits, TheVersionIsReadAfterTheFirstV) {
  const struct {
    std::string text, version;
    int16_t result;
  } cases[] = {
      {"TWL 64 V 5.1b ready", "5.1b", 0},
      {"firmware V2.3 ready", "2.3", 0},
      {"5.0 firmware", "5.0", 0},
      {"V  two blanks", "", 0},
      // The first "V " decides, wherever it stands.
      {"TWL V 9 V 5.1 ", "9", 0},
      {"TWL 64 V 5.1", "?", -9},
      {"", "?", -9},
  };
  // A new host and deck for each row, so the "?" of a refused row is the value a deck starts with
  // and not something an earlier row left.
  for (const auto& c : cases) {
    CFakeHost host;
    TWL64Interface deck(host);
    // The rows are const, so the parse works on a copy and the failure messages still print the
    // row as written.
    std::string text = c.text;
    EXPECT_EQ(deck.ParseStatus(text), c.result) << c.text;
    EXPECT_EQ(deck.Version(), c.version) << c.text;
  }
  // A failed parse keeps the version read before.
  CFakeHost host;
  TWL79 twl79(host);
  // The two texts differ in the closing blank as well as in the number; its absence alone makes
  // the second one fail.
  std::string good = "V 1.2 ", bad = "V 1.3";
  twl79.ParseStatus(good);
  EXPECT_EQ(twl79.ParseStatus(bad), -9);
  EXPECT_EQ(twl79.Version(), "1.2");
  // Only the reset brings the "?" back; the failed parse above left 1.2 standing.
  twl79.Reset();
  EXPECT_EQ(twl79.Version(), "?");
}

TEST(DeckUnits, TheirConstantsAndFixedAnswers) {
  const struct {
    const char* type;
    int16_t number;
    std::string status;
    int32_t oldBaud;
    int16_t help;
    std::vector<int32_t> bauds;
    bool connect, coefficientsMenu;
  } cases[] = {
      {"TWL64Interface", 0, "ds", 19200, 501, {9600, 19200, 38400}, false, true},
      {"TWL64Modem", 1, "", 0, 501, {300}, true, true},
      {"TWL64Remote", 2, "ds", 0, 501, {300, 600, 1200, 2400, 4800, 9600, 19200}, true, true},
      {"TWL64Uplink", 3, "", 0, 501, {19200}, true, false},
      {"TWL79", 13, "ds", 9600, 9001, {9600, 19200}, false, true},
      {"TWL77", 11, "ds", 9600, 8501, {300, 4800, 9600, 19200}, false, true},
  };
  for (const auto& c : cases) {
    CFakeHost host;
    const auto deck = MakeInstrument(c.type, host);
    // A fatal check, because everything below dereferences the pointer: a null result or an object
    // of another class ends the test here.
    ASSERT_NE(dynamic_cast<CDeckUnit*>(deck.get()), nullptr) << c.type;
    EXPECT_EQ(deck->InstNumber(), c.number) << c.type;
    EXPECT_EQ(deck->StatusString(), c.status) << c.type;
    EXPECT_EQ(deck->OldBaud(), c.oldBaud) << c.type;
    EXPECT_EQ(deck->HelpFileBaseContext(), c.help) << c.type;
    EXPECT_EQ(deck->ValidBauds(), c.bauds) << c.type;
    // Buttons are numbered from 1, and Connect is the first; among these types only the three
    // modem-like rows enable it.
    EXPECT_EQ(deck->ButtonSettings(1), c.connect) << c.type;
    EXPECT_EQ(deck->MenuSettings(5), c.coefficientsMenu) << c.type;
    EXPECT_TRUE(deck->ButtonSettings(7)) << c.type << ": Capture";
    EXPECT_FALSE(deck->ButtonSettings(3)) << c.type << ": Status";
    EXPECT_FALSE(deck->MenuSettings(3)) << c.type << ": Instrument Status";
    EXPECT_EQ(deck->ConnectWait(), 500) << c.type;
    EXPECT_EQ(deck->CharWait(), 20) << c.type;
    EXPECT_EQ(deck->nochars(), 0) << c.type;
    EXPECT_EQ(deck->CoeffString(), "") << c.type;
    EXPECT_EQ(deck->Version(), "?") << c.type;
    EXPECT_EQ(deck->HalfDuplexID(), 0) << c.type;
    EXPECT_EQ(deck->ParseShortStatus(), -9) << c.type;
    // Any number is taken as it comes, including -9, which elsewhere stands for an ID that is not
    // set.
    for (const int16_t id : {150, -9, 0}) {
      deck->HalfDuplexID(id);
      EXPECT_EQ(deck->HalfDuplexID(), id) << c.type;
    }
    // These setters are called with values that differ from the defaults, so the checks below
    // prove that a deck unit ignores them: 300 set, 0 read back.
    deck->BlockSize(300);
    deck->Mode("PROFILE");
    deck->Retry(true);
    deck->RS485(true);
    deck->IModem(true);
    deck->DumpBinary(true);
    deck->UploadBaud(9600);
    EXPECT_EQ(deck->BlockSize(), 0) << c.type;
    EXPECT_EQ(deck->Mode(), "") << c.type;
    EXPECT_FALSE(deck->Retry()) << c.type;
    EXPECT_FALSE(deck->RS485() || deck->IModem() || deck->DumpBinary()) << c.type;
    EXPECT_EQ(deck->UploadBaud(), 0) << c.type;
    EXPECT_EQ(deck->UpLoadInit(1, 0, 100), 0) << c.type;
    // The word is there to be overwritten: an upload command written by mistake would replace it,
    // even if the call still returned 0 scans.
    std::string command = "kept";
    EXPECT_EQ(deck->UpLoadCommand(1, command), 0) << c.type;
    EXPECT_EQ(command, "kept") << c.type;
    // The reply names a coefficient with the value 2, so a parse that stored it would disturb the
    // row of ones.
    std::vector<double> coeffs(3, 1.0);
    std::string reply = "TA0 = 2";
    EXPECT_EQ(deck->ParseCoeff(coeffs, reply), 0) << c.type;
    EXPECT_EQ(coeffs, std::vector<double>(3, 1.0)) << c.type;
  }
}

// Each of the 22 type names makes an object of its own number and name.
TEST(DeckUnits, EveryTypeNameMakesTheClassOfItsNumber) {
  // The position in this list is the expected number, so the order matters: TWL77 stands at 11 and
  // TWL79 at 13, as in the table above. A new type goes in at its own number, and the loop's limit
  // grows with the list.
  const char* const names[] = {"TWL64Interface", "TWL64Modem", "TWL64Remote", "TWL64Uplink", "TWL66",   "TWL66plus",
                               "TWL67",          "TWL69",      "TWL69plus",   "TWL71",       "TWL72",   "TWL77",
                               "TWL78",          "TWL79",      "TWL81",       "TWL82",       "TWL83",   "TWL83IM",
                               "TWL86",          "TWL87",      "TWL89",       "TWL91"};
  for (int16_t number = 0; number < 22; ++number) {
    CFakeHost host;
    const auto instrument = MakeInstrument(names[number], host);
    EXPECT_EQ(instrument->InstNumber(), number) << names[number];
    EXPECT_EQ(instrument->InstrType(), names[number]);
    // The way back from name to number must agree with the object made, since the menus and the
    // stored settings are indexed by it.
    EXPECT_EQ(InstrumentNumberOf(names[number]), number) << names[number];
  }
}
