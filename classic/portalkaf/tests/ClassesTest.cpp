// The instrument classes against a fake host: the neutral instrument and the
// slots, each class's tables, constants and initial values, the caption that
// follows the auto-fire type, the settings some classes keep, the upload
// plans in blocks and the auto-fire unit's status parse.
#include <climits>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/instruments/AutoFireUnit.h"
#include "classic/portalkaf/instruments/CtdClasses.h"
#include "classic/portalkaf/instruments/InstrumentClasses.h"
#include "classic/portalkaf/tests/FakeHost.h"

using namespace portalkaf;
using portalkaftest::CFakeHost;

namespace {

// A list of truth values as the letters of the tables (Y, N).
std::string Letters(const std::function<bool(int16_t)>& item, int16_t count) {
  // The tables count from 1, so the nth letter stands for item n. The caller gives the length, and
  // an N means the item answered false; an index past the table would throw here.
  std::string text;
  for (int16_t i = 1; i <= count; ++i) text += item(i) ? 'Y' : 'N';
  return text;
}

// The 53 defaults as one text, "|" between them.
std::string ConfigItems(AllInstruments& instrument) {
  // Bars are kept around empty items, so a text item with no words shows as "||" and the items
  // after it keep their places in the comparison.
  std::string text;
  for (int16_t i = 1; i <= 53; ++i) text += (i > 1 ? "|" : "") + ConfigText(instrument.ConfigSet(i));
  return text;
}

// The classes hand out a pointer to their list of rates, and the neutral instrument hands out
// null. Null becomes an empty list here, so a row of the table can be compared without a check for
// it.
std::vector<int32_t> Bauds(AllInstruments& instrument) {
  return instrument.ValidBauds() ? *instrument.ValidBauds() : std::vector<int32_t>{};
}

}  // namespace

TEST(AutoFireClasses, AnEmptySlotAnswersWithTheNeutralInstrument) {
  // Declaring a slot makes no object. The first use of the arrow does, even for a read, so Empty()
  // has to be asked before anything is called through the slot.
  CInstrumentSlot current, saved;
  EXPECT_TRUE(current.Empty());
  EXPECT_EQ(current->InstrType(), "");
  EXPECT_FALSE(current.Empty()) << "the call put a neutral instrument there";
  for (int16_t i = 1; i <= 13; ++i) EXPECT_FALSE(current->ButtonSettings(i)) << i;
  for (int16_t i = 1; i <= 10; ++i) EXPECT_FALSE(current->MenuSettings(i)) << i;
  // The parsers take the reply as a named string, and this one goes to both the status parse and
  // the headers parse. Either should answer 0, which the later tests set against -9 for a refusal.
  std::string reply = "S>";
  EXPECT_EQ(current->ParseStatus(reply), 0) << "a parse succeeds and stores nothing";
  EXPECT_EQ(current->ParseCastHeaders(reply), 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(current->ConfigSet(1)));
  EXPECT_EQ(current->ValidBauds(), nullptr);
  // Filled beforehand so that the empty text afterwards proves that the call wrote to it; a string
  // that started empty would pass even if it was left alone.
  std::string command = "x";
  EXPECT_EQ(current->UpLoadCommand(0, command), 0);
  EXPECT_EQ(command, "");
  // Its properties are stored fields.
  current->Baud(4800);
  current->Parity("O");
  current->port(3);
  EXPECT_EQ(current->Baud(), 4800);
  EXPECT_EQ(current->Parity(), "O");
  EXPECT_EQ(current->port(), 3);
  // Slots share an object as object variables do; another's is its own.
  saved = current;
  EXPECT_TRUE(saved.SameAs(current));
  // Written through one slot and read through the other: the value 4800 set above has to turn into
  // 600 for both, which a copied object would not show.
  saved->Baud(600);
  EXPECT_EQ(current->Baud(), 600);
  CInstrumentSlot other;
  other->Baud(19200);
  EXPECT_EQ(current->Baud(), 600) << "a property written on one object is not seen on another";
}

TEST(AutoFireClasses, EachClassHasItsTablesConstantsAndInitialValues) {
  struct SRow {
    std::string type;
    // Kept apart from the requested type because the two can differ: an unknown name still yields
    // an instrument, and that instrument answers as a TWL69.
    std::string instrType;
    // One letter for each item, thirteen buttons and ten menus, in the form Letters() builds. A
    // failed comparison therefore shows at a glance which position changed.
    std::string buttons, menus;
    int32_t connectWait, oldBaud;
    int16_t help;
    std::string initString;
    bool hasHeaders;
    int16_t nochars;
    int32_t baud;
    std::string parity;
    int16_t dataBits, halfDuplexId, blockSize;
    int32_t uploadBaud;
    std::vector<int32_t> bauds;
    int16_t castStart;
  };
  const std::vector<int32_t> full = {600, 1200, 2400, 4800, 9600, 19200, 38400};
  // The last row repeats the values of the first under a name no class has. When a value of the
  // TWL69 changes, both rows have to change with it.
  const std::vector<SRow> rows = {
      {"TWL69", "TWL69", "YYYYNYYYNNYYY", "YYYYNNNYYY", 40, 9600, 1001, "il", true, 5, 600, "E", 7, -9, 500, 19200,
       full, 0},
      // The TWL 72 with an upload rate from the start: a cast upload never switches the port to none.
      {"TWL72", "TWL72", "YYYYNYYYNNYYY", "YYYYNNNYYY", 1000, 4800, 1501, "", true, 5, 600, "E", 7, 0, 300, 9600,
       {600, 1200, 4800, 9600}, 0},
      {"TWL69plus", "TWL69plus", "YYYYNYYYNNYYY", "YYYYNNNYNY", 1000, 9600, 2501, "initlogging", true, 3, 9600, "N",
       8, -9, 250, 0, full, 1},
      {"TWL91", "TWL91", "YYYNNNYNNNNYY", "YYYNNNNNNN", 1000, 9600, 3001, "initlogging", true, 3, 9600, "N", 8, -9,
       250, 0, full, 1},
      {"TWL67plus V2", "TWL67plus V2", "YNYYYYYYYYYYY", "YNNYYYYYNY", 40, 9600, 501, "", true, 10, 9600, "N", 8, -9,
       200, 0, full, 0},
      {"AFMonly", "AFMonly", "NYYNYNYYYYNYY", "NNNNYYYNNN", 500, 4800, 2001, "", false, 5, 4800, "E", 7, -9, 500, 0,
       {4800}, 0},
      {"anything else", "TWL69", "YYYYNYYYNNYYY", "YYYYNNNYYY", 40, 9600, 1001, "il", true, 5, 600, "E", 7, -9, 500,
       19200, full, 0},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.type);
    // Each row gets a host of its own, declared before the instrument that is handed it, so that
    // the host outlives the instrument and nothing carries over from the row before.
    CFakeHost host;
    std::shared_ptr<AllInstruments> made = CreateInstrument(row.type, host);
    AllInstruments& i = *made;
    EXPECT_EQ(i.InstrType(), row.instrType);
    EXPECT_EQ(Letters([&i](int16_t n) { return i.ButtonSettings(n); }, 13), row.buttons);
    EXPECT_EQ(Letters([&i](int16_t n) { return i.MenuSettings(n); }, 10), row.menus);
    EXPECT_EQ(i.ConnectWait(), row.connectWait);
    EXPECT_EQ(i.OldBaud(), row.oldBaud);
    EXPECT_EQ(i.HelpFileBaseContext(), row.help);
    EXPECT_EQ(i.InitString(), row.initString);
    EXPECT_EQ(i.HasHeaders(), row.hasHeaders);
    EXPECT_EQ(i.nochars(), row.nochars);
    // The question mark is the value before any status was parsed; Reset goes back to it too.
    EXPECT_EQ(i.Version(), "?");
    EXPECT_EQ(i.AutoFireType(), "AFM");
    EXPECT_EQ(i.Baud(), row.baud);
    EXPECT_EQ(i.Parity(), row.parity);
    EXPECT_EQ(i.DataBits(), row.dataBits);
    EXPECT_EQ(i.port(), 0);
    EXPECT_EQ(i.HalfDuplexID(), row.halfDuplexId);
    EXPECT_EQ(i.BlockSize(), row.blockSize);
    EXPECT_EQ(i.UploadBaud(), row.uploadBaud);
    // False even for the TWL69, whose line rate of 600 and upload rate of 19200 already differ.
    // The flag is worked out when an upload rate is set, not when the object is made.
    EXPECT_FALSE(i.SwitchBaud());
    EXPECT_EQ(Bauds(i), row.bauds);
    EXPECT_EQ(i.CastStart(), row.castStart);
    EXPECT_EQ(i.CharWait(), 20);
    EXPECT_EQ(i.Casts(), 0);
  }
  // The module itself: the auto-fire unit's object.
  CFakeHost host;
  // Built directly, since it is not among the types of the table. Its buttons differ from those of
  // AFMonly in the first letter alone, and its menus are the same.
  AFM afm(host);
  EXPECT_EQ(afm.InstrType(), "AFM");
  EXPECT_EQ(Letters([&afm](int16_t n) { return afm.ButtonSettings(n); }, 13), "YYYNYNYYYYNYY");
  EXPECT_EQ(Letters([&afm](int16_t n) { return afm.MenuSettings(n); }, 10), "NNNNYYYNNN");
  EXPECT_EQ(afm.Baud(), 4800);
  EXPECT_EQ(afm.ConnectWait(), 500);
}

// The dialog's options are known by their place in the list, so an item put in or left out would
// shift all that follow. Comparing the whole list as one text catches this. Item 10 is the line
// rate and item 22 the upload rate, as in 600 and 19200 for the TWL69.
TEST(AutoFireClasses, TheDefaultsOfTheConfigurationDialogFollowTheClassesTables) {
  CFakeHost host;
  TWL69 twl69(host);
  EXPECT_EQ(ConfigItems(twl69),
            "AFM with TWL69 Configuration Options|0|True|False|Version less than 3.0|True|True|Version 3.0 or "
            "greater|True|600|True|True|True|False|True|True|True|False|True|False|True|19200|True|False|True|False|"
            "True|True|True|False|True|False|False|True|True|True|False|True|False|True|False|True|True|True|True|True|"
            "True|True|True|True|True|True|True");
  // Items 5 and 8, the version captions of the TWL69, are empty here and show as two bars side by
  // side. Item 22 holds 4800 although the unit's UploadBaud() is 0.
  AFM afm(host);
  EXPECT_EQ(ConfigItems(afm),
            "AFM Configuration Options|0|False|False||False|False||False|4800|True|True|False|False|True|True|False|"
            "False|False|False|False|4800|False|False|False|False|False|False|False|False|False|False|False|True|True|"
            "True|False|True|False|True|False|True|True|True|True|True|True|True|True|True|True|True|True");
  // The caption says "with no CTD" as long as no auto-fire type has been set. Once AutoFireType()
  // is called it reads "without CTD", even when the type given is the AFM it already had.
  AFMonly none(host);
  EXPECT_EQ(ConfigItems(none),
            "AFM with no CTD Configuration Options|4|False|False||False|False||False|4800|True|True|False|False|True|"
            "True|False|False|False|False|False|4800|False|False|False|False|False|False|False|False|False|False|"
            "False|True|True|True|False|True|False|False|False|False|True|True|False|False|False|False|False|False|"
            "False|False|False");
  // The other classes, item by item where they differ from the TWL 69.
  TWL72 twl72(host);
  TWL69p twl69p(host);
  TWL91 twl91(host);
  TWL67AF twl67(host);
  EXPECT_EQ(ConfigText(twl72.ConfigSet(33)), "True") << "the TWL 72 shows its sensors' serial numbers";
  EXPECT_EQ(ConfigText(twl69p.ConfigSet(10)), "9600");
  EXPECT_EQ(ConfigText(twl69p.ConfigSet(5)), "");
  EXPECT_EQ(ConfigText(twl69p.ConfigSet(45)), "False");
  EXPECT_EQ(ConfigText(twl91.ConfigSet(27)), "False") << "the TWL 91 offers no upload method";
  EXPECT_EQ(ConfigText(twl91.ConfigSet(34)), "False");
  EXPECT_EQ(ConfigText(twl67.ConfigSet(5)), "Version less than 1.6");
  EXPECT_EQ(ConfigText(twl67.ConfigSet(8)), "Version 1.6 or greater");
  EXPECT_EQ(ConfigText(twl67.ConfigSet(41)), "True") << "its own closure page";
  EXPECT_EQ(ConfigText(twl67.ConfigSet(42)), "False");
  EXPECT_EQ(ConfigText(twl67.ConfigSet(44)), "False");
  // ConfigText turns numbers and text alike into a string, so the kind of value held is checked on
  // its own: item 2 is a 16-bit number and not the text "0".
  EXPECT_TRUE(std::holds_alternative<int16_t>(twl67.ConfigSet(2)));
  // An index outside the list reaches the caller.
  EXPECT_THROW(twl69.ConfigSet(0), classic::CRuntimeError);
  // With 53 items counted from 1, 0 and 54 are the nearest indexes outside at either end.
  EXPECT_THROW(twl69.ConfigSet(54), classic::CRuntimeError);
  EXPECT_THROW(twl69.ButtonSettings(14), classic::CRuntimeError);
  int32_t cast = 151;
  EXPECT_THROW(twl69.Header(cast), classic::CRuntimeError);
  // 150 is the last cast a header can be asked for. Inside that limit a header that was not filled
  // reads as empty, while 151 just above throws.
  cast = 150;
  EXPECT_EQ(twl69.Header(cast), "");
}

TEST(AutoFireClasses, TheCaptionFollowsTheAutoFireType) {
  struct SRow {
    std::string type, autoFire, caption;
  };
  // The comparison with "AFM" is exact. Lower case "afm" and an empty text both give the TWL96
  // caption, yet AutoFireType() still returns the text as it was given. The TWL67plus V2 has a
  // caption of its own that does not change with the type.
  const std::vector<SRow> rows = {
      {"TWL69", "AFM", "AFM with TWL69 Configuration Options"},
      {"TWL69", "TWL96", "TWL96 with TWL69 Configuration Options"},
      {"TWL69", "afm", "TWL96 with TWL69 Configuration Options"},
      {"TWL69plus", "AFM", "AFM with TWL69plus Configuration Options"},
      {"TWL69plus", "TWL96", "TWL96 with TWL69plus Configuration Options"},
      {"TWL72", "TWL96", "TWL96 with TWL72 Configuration Options"},
      {"TWL91", "AFM", "AFM with TWL91 Configuration Options"},
      {"TWL91", "", "TWL96 with TWL91 Configuration Options"},
      {"AFMonly", "AFM", "AFM without CTD Configuration Options"},
      {"AFMonly", "TWL96", "TWL96 without CTD Configuration Options"},
      {"TWL67plus V2", "TWL96", "TWL 67plus V2 Configuration Options"},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.type + " " + row.autoFire);
    CFakeHost host;
    std::shared_ptr<AllInstruments> instrument = CreateInstrument(row.type, host);
    instrument->AutoFireType(row.autoFire);
    // Set a second time on purpose: the new caption has to replace item 1. If each call put one
    // more item in the list, item 2 would move and index 54 would stop throwing, which the checks
    // below would show.
    instrument->AutoFireType(row.autoFire);
    EXPECT_EQ(instrument->AutoFireType(), row.autoFire);
    EXPECT_EQ(ConfigText(instrument->ConfigSet(1)), row.caption);
    EXPECT_EQ(ConfigText(instrument->ConfigSet(2)), row.type == "AFMonly" ? "4" : "0") << "item 2 keeps its place";
    EXPECT_THROW(instrument->ConfigSet(54), classic::CRuntimeError) << "still 53 items";
  }
  CFakeHost host;
  AFM afm(host);
  // For the unit itself the type moves the help pages as well as the caption, from 2001 to 3501,
  // and setting AFM again brings both back.
  afm.AutoFireType("TWL96");
  EXPECT_EQ(ConfigText(afm.ConfigSet(1)), "TWL96 Configuration Options");
  EXPECT_EQ(afm.HelpFileBaseContext(), 3501);
  afm.AutoFireType("AFM");
  EXPECT_EQ(ConfigText(afm.ConfigSet(1)), "AFM Configuration Options");
  EXPECT_EQ(afm.HelpFileBaseContext(), 2001);
  AFMonly none(host);
  // The help base follows the same exact comparison as the caption, so lower case counts as the
  // TWL96 here too.
  none.AutoFireType("afm");
  EXPECT_EQ(none.HelpFileBaseContext(), 3501);
}

TEST(AutoFireClasses, TheSettingsSomeClassesKeep) {
  CFakeHost host;
  TWL69 twl69(host);
  struct SCode {
    int32_t rate;
    const char* code;
  };
  // 2400 has no code of its own and comes last, after 600 has left "1" behind. The expected "3"
  // shows that such a rate gets the code of 9600 and does not keep the one before.
  for (const SCode& c : std::vector<SCode>{{38400, "5"}, {19200, "4"}, {9600, "3"}, {1200, "2"}, {600, "1"}, {2400, "3"}}) {
    twl69.UploadBaud(c.rate);
    EXPECT_EQ(twl69.BaudCode(), c.code) << c.rate;
    // The line rate stays at its initial 600 through the loop, so 600 is the one upload rate that
    // needs no switch.
    EXPECT_EQ(twl69.SwitchBaud(), c.rate != twl69.Baud()) << c.rate;
  }
  twl69.ScansToSkip(5);
  // The TWL69 drops the number of scans to skip without an error; the TWL69plus and TWL91 further
  // down keep theirs.
  EXPECT_EQ(twl69.ScansToSkip(), 0);
  TWL72 twl72(host);
  for (const auto& [rate, word] : std::vector<std::pair<int32_t, std::string>>{
           {38400, "da"}, {19200, "de"}, {9600, "db"}, {4800, "dc"}}) {
    // The TWL72 does not use a digit for the rate but a two-letter word, which has to follow each
    // change of the upload rate.
    twl72.UploadBaud(rate);
    EXPECT_EQ(twl72.UploadWord(), word) << rate;
    EXPECT_EQ(twl72.UploadBaud(), rate);
  }
  // The half-duplex identifier of the TWL 69plus and the TWL 91.
  for (AllInstruments* instrument : std::vector<AllInstruments*>{new TWL69p(host), new TWL91(host)}) {
    // The list holds plain pointers from new, so ownership is taken at the top of each turn and
    // the instrument is freed at its end. A check placed before this line that left the loop would
    // leak it.
    std::unique_ptr<AllInstruments> owned(instrument);
    SCOPED_TRACE(instrument->InstrType());
    // A valid identifier also changes how the upload runs: nochars goes from 3 to 10 and the block
    // size from 250 to 200. The three values belong together and have to change together.
    instrument->HalfDuplexID(5);
    EXPECT_EQ(instrument->HalfDuplexID(), 5);
    EXPECT_EQ(instrument->nochars(), 10);
    EXPECT_EQ(instrument->BlockSize(), 200);
    // Tried after the valid 5 so that the result tells the two possibilities apart: a number out
    // of range clears the identifier to -9 and does not leave the 5, and the other two values
    // return with it.
    instrument->HalfDuplexID(100);
    EXPECT_EQ(instrument->HalfDuplexID(), -9) << "1 to 99 only";
    EXPECT_EQ(instrument->nochars(), 3);
    EXPECT_EQ(instrument->BlockSize(), 250);
    // These two classes accept the call but keep an upload rate of 0, so no separate rate can be
    // set through it.
    instrument->UploadBaud(19200);
    EXPECT_EQ(instrument->UploadBaud(), 0);
    instrument->ScansToSkip(7);
    EXPECT_EQ(instrument->ScansToSkip(), 7);
  }
  // Block sizes from 200 to 499 only.
  for (const auto& [size, kept] : std::vector<std::pair<int16_t, int16_t>>{{199, 500}, {500, 500}, {200, 200}, {499, 499}}) {
    // A new instrument for each size, because a refused size leaves the old one standing. On a
    // shared object the result would be the size of the case before and not the initial 500. The
    // limits themselves, 200 and 499, are accepted.
    TWL69 fresh(host);
    fresh.BlockSize(size);
    EXPECT_EQ(fresh.BlockSize(), kept) << size;
  }
  // The module runs at 4800 7E1 whatever it is told.
  AFM afm(host);
  // Several of these values would be taken by other classes: 300 is a valid block size for the
  // TWL69 and 3 a valid identifier for the TWL91. The unit has to ignore them for its own sake,
  // not because they are out of range.
  afm.Baud(9600);
  afm.Parity("N");
  afm.DataBits(8);
  afm.UploadBaud(9600);
  afm.HalfDuplexID(3);
  afm.BlockSize(300);
  afm.ScansToSkip(5);
  EXPECT_EQ(afm.Baud(), 4800);
  EXPECT_EQ(afm.Parity(), "E");
  EXPECT_EQ(afm.DataBits(), 7);
  EXPECT_EQ(afm.UploadBaud(), 0);
  EXPECT_EQ(afm.HalfDuplexID(), -9);
  EXPECT_EQ(afm.BlockSize(), 500);
  EXPECT_EQ(afm.ScansToSkip(), 0);
  TWL67AF twl67(host);
  twl67.UploadBaud(19200);
  EXPECT_EQ(twl67.UploadBaud(), 0);
}

TEST(AutoFireClasses, CreationAndResetPresetTheUploadIdleTicksAndResetKeepsTheTables) {
  // Ticks of -1 mark the types that give the host no preset. The other types set 5 or 10, once
  // when they are made and again on Reset.
  for (const auto& [type, ticks] : std::vector<std::pair<std::string, int32_t>>{
           {"TWL69", 10}, {"TWL72", 5}, {"AFMonly", 5}, {"TWL91", -1}, {"TWL69plus", -1}, {"TWL67plus V2", -1}}) {
    SCOPED_TRACE(type);
    CFakeHost host;
    std::shared_ptr<AllInstruments> instrument = CreateInstrument(type, host);
    EXPECT_EQ(host.idleTicks, ticks);
    // Put back to -1 so that the value read after Reset comes from Reset and not from the creation
    // above.
    host.idleTicks = -1;
    instrument->AutoFireType("TWL96");
    instrument->Version("3.1");
    instrument->port(4);
    instrument->Baud(38400);
    instrument->Reset();
    EXPECT_EQ(host.idleTicks, ticks);
    EXPECT_EQ(instrument->Version(), "?");
    EXPECT_EQ(instrument->port(), 0);
    // The initial rates differ from class to class, so this only asks that the written 38400 is
    // gone. None of the types starts with that rate.
    EXPECT_NE(instrument->Baud(), 38400);
    EXPECT_EQ(instrument->AutoFireType(), "TWL96") << "the auto-fire type stays";
    if (type != "TWL67plus V2") {
      // Searching backwards from position 0 can only match at the very start, so a result of 0
      // means the caption begins with TWL96. The TWL67plus V2 is left out above because its
      // caption is fixed.
      EXPECT_EQ(ConfigText(instrument->ConfigSet(1)).rfind("TWL96", 0), 0u);
    }
  }
  CFakeHost host;
  AFM afm(host);
  EXPECT_EQ(host.idleTicks, 5);
  TWL69 twl69(host);
  // 600 equals the line rate and has the code "1", so both the rate and its code have to change on
  // Reset. SwitchBaud stays false afterwards although 19200 and 600 differ, just as on a new
  // object.
  twl69.UploadBaud(600);
  twl69.Reset();
  EXPECT_EQ(twl69.UploadBaud(), 19200);
  EXPECT_EQ(twl69.BaudCode(), "4") << "the code of the rate it stands for";
  EXPECT_FALSE(twl69.SwitchBaud());
}

TEST(AutoFireClasses, AnUploadIsPlannedInBlocksThatEndWithTheLastScan) {
  struct SPlan {
    int16_t blockSize;
    int32_t first, last;
    std::vector<std::string> commands;
  };
  // The number of blocks comes from last minus first, divided by the block size and rounded, with
  // one more if the last scan is not yet covered. For 0 to 700 at 300 that is 2.33, so 2 and one
  // more. For 0 to 998 at 499 it is exactly 2, which ends at scan 997, so a third block takes scan
  // 998.
  const std::vector<SPlan> plans = {
      {300, 0, 700, {"dd0,299", "dd300,599", "dd600,700"}},
      // A range a whole number of blocks long: its last scan in a block of its own.
      {499, 0, 998, {"dd0,498", "dd499,997", "dd998,998"}},
      {250, 1, 600, {"dd1,250", "dd251,500", "dd501,600"}},
      {200, 0, 450, {"dd0,199", "dd200,399", "dd400,450"}},
      // 5.5 blocks round to the even 6, 6.5 to the even 6 and one more for the rest.
      {200, 0, 1100, {"dd0,199", "dd200,399", "dd400,599", "dd600,799", "dd800,999", "dd1000,1100"}},
      {200, 0, 1300, {"dd0,199", "dd200,399", "dd400,599", "dd600,799", "dd800,999", "dd1000,1199", "dd1200,1300"}},
      {300, 5, 5, {"dd5,5"}},
      // At the ends of the 32-bit scan numbers: nothing wraps.
      {500, INT32_MIN, INT32_MIN + 999, {"dd-2147483648,-2147483149", "dd-2147483148,-2147482649"}},
      {500, INT32_MAX - 999, INT32_MAX, {"dd2147482648,2147483147", "dd2147483148,2147483647"}},
  };
  for (const SPlan& plan : plans) {
    SCOPED_TRACE(std::to_string(plan.first) + ".." + std::to_string(plan.last) + " at " + std::to_string(plan.blockSize));
    CFakeHost host;
    TWL69 twl69(host);
    // For the plans at 500 this call changes nothing, since sizes above 499 are refused; they work
    // because 500 is the size the TWL69 starts with.
    twl69.BlockSize(plan.blockSize);
    // Both ends count, so 0 to 700 gives 701 scans. The plans at the limits span 1000 scans, which
    // keeps this sum itself inside 32 bits.
    EXPECT_EQ(twl69.UpLoadInit(1, plan.first, plan.last), plan.last - plan.first + 1);
    EXPECT_EQ(twl69.BlocksRemaining(), static_cast<int32_t>(plan.commands.size()));
    std::vector<std::string> commands;
    for (std::size_t block = 0; block < plan.commands.size(); ++block) {
      std::string command;
      // Each call writes the next block's command and moves the plan on by one, so the order of
      // calls is what walks through the range. The return value is the number of scans to expect
      // for that block.
      const int32_t scans = twl69.UpLoadCommand(1, command);
      commands.push_back(command);
      EXPECT_GT(scans, 0);
      if (block == 0) {
        // Asked again, the same block comes and the count stays.
        twl69.Retry(true);
        // Read after the first command has been counted, so the repeat is compared with the state
        // it has to leave unchanged. If the repeat also moved the range, the second block of the
        // plan would come out wrong in the list.
        const int32_t remaining = twl69.BlocksRemaining();
        std::string again;
        EXPECT_EQ(twl69.UpLoadCommand(1, again), scans);
        EXPECT_EQ(again, command);
        EXPECT_EQ(twl69.BlocksRemaining(), remaining);
        EXPECT_FALSE(twl69.Retry()) << "the repeat clears it";
      }
    }
    EXPECT_EQ(commands, plan.commands);
    EXPECT_EQ(twl69.BlocksRemaining(), 0) << "0 ends the file, after the last block";
  }
  // The upload rate's code goes into the command from firmware 3.0 on.
  CFakeHost host;
  TWL69 twl69(host);
  // From here on the command carries a digit straight after "dd". The rate is still the initial
  // 19200 with code 4, so the range 0,499 becomes "dd40,499", where the 4 is the code and the 0
  // the first scan.
  twl69.Version("3.0");
  twl69.UpLoadInit(0, 0, 499);
  std::string command;
  twl69.UpLoadCommand(0, command);
  EXPECT_EQ(command, "dd40,499");
  // Below 3.0 the digit is left out again, on the same object and with the same upload rate, so
  // the version alone makes the difference.
  twl69.Version("2.3");
  twl69.UpLoadInit(0, 0, 0);
  twl69.UpLoadCommand(0, command);
  EXPECT_EQ(command, "dd0,") << "a block end of 0 is written as nothing";
  // Casts the last status did not count cannot be given; nor an inverted range.
  EXPECT_EQ(twl69.UpLoadInit(3, 0, 0), -9);
  // No status was parsed here, and casts 0 and 1 were planned above without trouble, so 2 is the
  // first number refused.
  EXPECT_EQ(twl69.UpLoadInit(2, 0, 0), -9);
  EXPECT_EQ(twl69.UpLoadInit(4, 0, 1), -9);
  // Cast 1 is accepted elsewhere in this test, so the refusal comes from the range alone: its last
  // scan lies one before its first.
  EXPECT_EQ(twl69.UpLoadInit(1, 10, 9), -9);
  // More scans than a count can tell: none to plan.
  EXPECT_EQ(twl69.UpLoadInit(1, INT32_MIN + 1, 100), -9);
  // This range holds 4294967296 scans, which would wrap to 0 in 32 bits. The one before it holds
  // 2147483748, just over the largest count of 2147483647. Both have to be found out before the
  // count is narrowed.
  EXPECT_EQ(twl69.UpLoadInit(0, INT32_MIN, INT32_MAX), -9);
}

TEST(AutoFireClasses, TheAutoFireUnitTakesItsVersionAndDumpsItsFireLog) {
  struct SReply {
    std::string reply;
    int16_t result;
    std::string version;
  };
  // The version is the text from the V, with blanks after it skipped, up to the next blank.
  // Without a V the reading begins at the start of the reply, which is how the third reply yields
  // "firmware" and still counts as a success.
  const std::vector<SReply> replies = {
      {"TWL 52817 AFM V 2.1  SERIAL NO. 0412  04 Mar 2024", 0, "2.1"},
      {"AFM V2.9 ready", 0, "2.9"},
      {"firmware 3.4 SN 12", 0, "firmware"},
      {"TWL 52817 AFM V 2.1", -9, "?"},  // no blank after the version: the trap keeps the stored one
  };
  for (const SReply& r : replies) {
    SCOPED_TRACE(r.reply);
    CFakeHost host;
    // A new unit for each reply, so that the "?" expected after a failed parse is the initial
    // value and not the version of the reply before.
    AFM afm(host);
    std::string reply = r.reply;
    EXPECT_EQ(afm.ParseStatus(reply), r.result);
    EXPECT_EQ(afm.Version(), r.version);
    EXPECT_EQ(reply, r.reply) << "the reply is not changed";
  }
  CFakeHost host;
  AFMonly none(host);
  std::string reply = "dh";
  // The class has no cast headers, as HasHeaders() says in the table, so parsing them is refused
  // and not passed over with 0 as the neutral instrument does.
  EXPECT_EQ(none.ParseCastHeaders(reply), -9);
  // The range from 9 down to 1 would give -9 on a TWL69. Here neither cast nor range is looked at,
  // because the fire log comes as a whole.
  EXPECT_EQ(none.UpLoadInit(2, 9, 1), 100) << "whatever the range";
  std::string command;
  // One fixed command fetches the whole log. The scan count of 0 is no failure here, and with no
  // blocks remaining the upload ends after this single request.
  EXPECT_EQ(none.UpLoadCommand(4, command), 0);
  EXPECT_EQ(command, "DD");
  EXPECT_EQ(none.BlocksRemaining(), 0);
  int32_t cast = 150;
  EXPECT_EQ(none.Header(cast), "");
}

TEST(AutoFireClasses, EachTypeHasItsClassPageCaptionAndConfigureEntry) {
  struct SRow {
    std::string type, page0;
    bool battery, closureMode2;
    int16_t index;
  };
  // The battery frame belongs to the TWL67plus V2 alone and the extra closure mode to AFMonly
  // alone. The plain AFM has no entry of its own and gets the choice made for the TWL69.
  for (const SRow& row : std::vector<SRow>{{"TWL67plus V2", "TWL67plus Communications", true, false, 0},
                                           {"TWL72", "CTD Communications", false, false, 3},
                                           {"AFMonly", "CTD Communications", false, true, 5},
                                           {"TWL69plus", "CTD Communications", false, false, 2},
                                           {"TWL91", "TWL91 Communications", false, false, 4},
                                           {"TWL69", "CTD Communications", false, false, 1},
                                           {"AFM", "CTD Communications", false, false, 1}}) {
    const SClassChoice choice = ClassChoiceFor(row.type);
    EXPECT_EQ(choice.page0Caption, row.page0) << row.type;
    EXPECT_EQ(choice.batteryFrame, row.battery) << row.type;
    EXPECT_EQ(choice.closureMode2, row.closureMode2) << row.type;
    // The index picks the Configure entry. Entries 1 to 4 are in the order TWL69, TWL69plus,
    // TWL72, TWL91, the same numbers Entry() in the stack fixture adds to the first Configure
    // command, so the two have to be changed together.
    EXPECT_EQ(choice.configIndex, row.index) << row.type;
  }
}
