// The classes of the TWL 87, TWL 78, TWL 82 and TWL 86 against a host of the
// test's own: the status parsers as one table with the logging each sets,
// the IDs and what follows from them, the block plans of the two that plan
// uploads, the uploads by cast refused, and what the two without upload answer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/instruments/TWL87.h"
#include "classic/portalk/tests/FakeHost.h"

using namespace portalk;
using portalktest::CFakeHost;
using portalktest::Plan;

// Each reply is parsed by a new instrument on a new host, because the parser writes its findings
// into both and one row would otherwise colour the next.
TEST(UncastClasses, StatusRepliesAndTheLoggingTheySet) {
  struct Case {
    const char* type;
    std::string text;
    // Without "SERIAL NO. " the TWL 87's serial starts at the eleventh character: in "V 1.1
    // 0123456789 logging" that is the 4, which gives 456789. The TWL 82's serial stays empty even
    // when its reply carries one.
    std::string version, serial, mode;
    // One less than the samplenumber: 251 gives 250, and 0 gives -1. The TWL 78's memory count is
    // taken as it stands, 1234 for 1234.
    int32_t scans;
    // 0 for a reply that was understood, -9 for one that was not. A failure keeps what was read
    // before it: the TWL 78's "memory = x" still leaves version 2.0 and serial 77.
    int16_t result;
    // The logging panel afterwards (nullopt: not told), and DataLogging.
    std::optional<bool> panel;
    // Compared for the TWL 78 alone. The flag starts true; a good reply clears it and a failed one
    // leaves it set.
    bool dataLogging;
  } cases[] = {
      {"TWL87", "TWL 87 V 1.1a SERIAL NO. 0421 samplenumber = 251, logging", "1.1a", "0421", " ", 250, 0, true, false},
      {"TWL87", "TWL 87 V 1.1a SERIAL NO. 0421 not logging", "1.1a", "0421", " ", 0, 0, false, false},
      {"TWL78", "TWL 78 V 2.0 SERIAL NO. 77 memory = 1234\r\n", "2.0", "77", " ", 1234, 0, std::nullopt, false},
      {"TWL82", "TWL 82 V 3.2 SERIAL NO. 9 samplenumber = 0, ", "3.2", "", " ", -1, 0, std::nullopt, true},
      // No "V " but a "V"; no "V" at all; no "SERIAL NO. ": from character 11.
      {"TWL82", "xV3.2 samplenumber = 5,", "3.2", "", " ", 4, 0, std::nullopt, true},
      {"TWL82", "3.2 samplenumber = 5,", "3.2", "", " ", 4, 0, std::nullopt, true},
      {"TWL87", "V 1.1 0123456789 logging", "1.1", "456789", " ", 0, 0, true, false},
      // Nothing after the version; a count with no comma, or no number.
      {"TWL87", "TWL 87 V 1.1", "?", "", "", 0, -9, std::nullopt, true},
      {"TWL82", "V 3.2 samplenumber = 5", "3.2", "", "", 0, -9, std::nullopt, true},
      {"TWL78", "V 2.0 SERIAL NO. 77 memory = x\r", "2.0", "77", " ", 0, -9, std::nullopt, true},
      {"TWL86", "V 1.0 SERIAL NO. 1 ", "?", "", "", 0, -9, std::nullopt, true},
  };
  for (const Case& c : cases) {
    CFakeHost host;
    host.state.DataLogging = true;
    // The panel starts as the opposite of what the row expects, so a parser that tells the host
    // nothing is caught. Where the row has nullopt it starts true and must still be true
    // afterwards.
    host.logging = !c.panel.value_or(false);
    const auto instrument = MakeInstrument(c.type, host);
    std::string text = c.text;
    const std::string what = std::string(c.type) + ": " + c.text;
    EXPECT_EQ(instrument->ParseStatus(text), c.result) << what;
    EXPECT_EQ(instrument->Version(), c.version) << what;
    EXPECT_EQ(instrument->SerialNum(), c.serial) << what;
    EXPECT_EQ(instrument->Mode(), c.mode) << what;
    EXPECT_EQ(instrument->Scans(), c.scans) << what;
    EXPECT_EQ(host.logging, c.panel.value_or(true)) << what << (c.panel ? "" : ": the panel untouched");
    if (std::string(c.type) == "TWL78") {
      EXPECT_EQ(host.state.DataLogging, c.dataLogging) << what;
    }
  }
  // A reply without the count keeps the one read before.
  CFakeHost host;
  TWL87 twl87(host);
  std::string first = "V 1 SERIAL NO. 1 samplenumber = 11, ", second = "V 1 SERIAL NO. 1 ";
  twl87.ParseStatus(first);
  // A missing count is no failure: the result is 0 and the 10 from samplenumber = 11 stays.
  EXPECT_EQ(twl87.ParseStatus(second), 0);
  EXPECT_EQ(twl87.Scans(), 10);
}

TEST(UncastClasses, IdsAndWhatFollowsFromThem) {
  struct Case {
    const char* type;
    int16_t id;
    // An ID the class does not take reads back as -9. The TWL 86 refuses 0 and 100 but takes 3 and
    // 42, the TWL 82 takes 150, and the TWL 78 refuses even 5. With an ID taken, the TWL 86 and
    // TWL 87 go from 3 and 250 to 10 and 200; the TWL 82 keeps its 3 and 350.
    int16_t wantId, nochars, blockSize;
    // Only the TWL 86 puts the ID into its status command, with two digits: 3 becomes "!03ds".
    // With no ID the -9 is written the same way, as "!-09ds".
    std::string status;
  } cases[] = {
      {"TWL86", -9, -9, 3, 250, "!-09ds"}, {"TWL86", 3, 3, 10, 200, "!03ds"}, {"TWL86", 42, 42, 10, 200, "!42ds"},
      {"TWL86", 0, -9, 3, 250, "!-09ds"},  {"TWL86", 100, -9, 3, 250, "!-09ds"}, {"TWL87", 5, 5, 10, 200, "ds"},
      {"TWL82", 150, 150, 3, 350, "ds"},   {"TWL78", 5, -9, 3, 250, "ds"},
  };
  for (const Case& c : cases) {
    CFakeHost host;
    const auto instrument = MakeInstrument(c.type, host);
    instrument->HalfDuplexID(c.id);
    const std::string what = std::string(c.type) + " " + std::to_string(c.id);
    EXPECT_EQ(instrument->HalfDuplexID(), c.wantId) << what;
    EXPECT_EQ(instrument->nochars(), c.nochars) << what;
    EXPECT_EQ(instrument->BlockSize(), c.blockSize) << what;
    EXPECT_EQ(instrument->StatusString(), c.status) << what;
  }
}

TEST(UncastClasses, BlockPlansAndTheUploadsByCastRefused) {
  CFakeHost host;
  struct Case {
    const char* type;
    // Run before UpLoadInit, since the ID shapes the plan: with ID 5 the TWL 87's commands begin
    // with "#05" and its blocks shrink from 250 scans to 200. A null function leaves the
    // instrument as it was made.
    std::function<void(AllInstruments&)> setUp;
    int16_t code;
    // Both ends of the range are included. The total is the number of scans plus 3 for the TWL 87
    // and plus 4 for the TWL 78: 0 to 500 is 501 scans, so 504, and 7 to 7 gives 5.
    int32_t first, last, total;
    std::vector<std::string> blocks;
    // The TWL 87 skips nothing in its first block and 3 scans in each later one.
    std::vector<int16_t> skipped;
  } cases[] = {
      {"TWL87", [](AllInstruments& i) { i.HalfDuplexID(5); }, 0, 0, 999, 1003,
       {"#05dd0,199=200", "#05dd200,399=200", "#05dd400,599=200", "#05dd600,799=200", "#05dd800,999=200"},
       {0, 3, 3, 3, 3}},
      {"TWL87", nullptr, 1, 0, 500, 504, {"dd0,249=250", "dd250,499=250", "dd500,500=1"}, {0, 3, 3}},
      // The TWL 78 never addresses its blocks and skips nothing.
      {"TWL78", nullptr, 1, 0, 999, 1004, {"dd0,249=250", "dd250,499=250", "dd500,749=250", "dd750,999=250"},
       {0, 0, 0, 0}},
      {"TWL78", nullptr, 1, 7, 7, 5, {"dd7,7=1"}, {0}},
  };
  for (const Case& c : cases) {
    const auto instrument = MakeInstrument(c.type, host);
    if (c.setUp) c.setUp(*instrument);
    ASSERT_EQ(instrument->UpLoadInit(c.code, c.first, c.last), c.total) << c.type;
    // 1000 scans in blocks of 250 make 4 blocks, all still to come before the first command is
    // asked for.
    if (c.code == 1 && c.last == 999) {
      EXPECT_EQ(instrument->BlocksRemaining(), 4);
    }
    std::vector<std::string> blocks;
    std::vector<int16_t> skipped;
    std::string command;
    // The command is asked for before the remaining blocks are read, as a plan has at least one
    // block. The limit of 100 ends the loop if the count never falls to 0.
    do {
      const int32_t scans = instrument->UpLoadCommand(c.code, command);
      // The command and the scans it brings are joined, so a short last block shows in both:
      // "dd500,500=1".
      blocks.push_back(command + "=" + std::to_string(scans));
      skipped.push_back(instrument->ScansToSkip());
    } while (instrument->BlocksRemaining() > 0 && blocks.size() < 100);
    EXPECT_EQ(blocks, c.blocks) << c.type;
    EXPECT_EQ(skipped, c.skipped) << c.type;
  }
  // By cast: -99 with the range before kept; a retry repeats the last command.
  for (const char* type : {"TWL87", "TWL78"}) {
    const auto instrument = MakeInstrument(type, host);
    instrument->UpLoadInit(1, 0, 999);
    // The refused range 5 to 9 differs from the accepted one, so a plan that was overwritten would
    // show in the range read next.
    for (const int16_t code : {2, 3, 4}) EXPECT_EQ(instrument->UpLoadInit(code, 5, 9), -99) << type << " " << code;
    int32_t first = 0, last = 0;
    ASSERT_TRUE(instrument->UploadRange(first, last));
    EXPECT_EQ(first, 0) << type;
    EXPECT_EQ(last, 999) << type;
    std::string command;
    instrument->UpLoadCommand(1, command);
    // The second block is the one repeated. After only one command, a retry that wrongly began
    // again at scan 0 would look the same as a right one.
    instrument->UpLoadCommand(1, command);
    instrument->Retry(true);
    std::string again;
    EXPECT_EQ(instrument->UpLoadCommand(1, again), 250) << type;
    EXPECT_EQ(again, command) << type;
    // The repeated command uses up the retry, so the command after it moves on.
    EXPECT_FALSE(instrument->Retry()) << type;
  }
  // The two without upload.
  for (const char* type : {"TWL82", "TWL86"}) {
    const auto instrument = MakeInstrument(type, host);
    // These two answer -9 for any upload, unlike the -99 of a refused cast upload.
    EXPECT_EQ(instrument->UpLoadInit(0, 0, 10), -9) << type;
    instrument->Retry(true);
    // The "x" shows that the command is really emptied and not just left alone.
    std::string command = "x";
    EXPECT_EQ(instrument->UpLoadCommand(0, command), 0) << type;
    EXPECT_EQ(command, "") << type;
    EXPECT_TRUE(instrument->Retry()) << type << ": left as it was";
  }
}

TEST(UncastClasses, TheirFixedAnswers) {
  CFakeHost host;
  struct Case {
    const char* type;
    int16_t number, helpBase, charWait;
    int32_t oldBaud;
    std::string coeff;
    // The upload column stands for the button and two menu items together. It is false for the TWL
    // 87 although its class plans blocks above.
    bool iModem, upload, diagnostics;
    // The order counts as well as the values: the TWL 86 lists its rates from the highest down.
    std::vector<int32_t> bauds;
    int16_t castEnd, resetBlockSize;
  } cases[] = {
      {"TWL87", 19, 5001, 20, 9600, "dc", false, false, true, {1200, 2400, 4800, 9600, 19200, 38400}, 0, 250},
      {"TWL78", 12, 3501, 20, 300, "dc", false, true, false, {300}, 1, 250},
      {"TWL82", 15, 4501, 0, 9600, "dc", false, false, false, {1200, 2400, 4800, 9600}, 0, 350},
      {"TWL86", 18, 5501, 20, 9600, "", true, false, false, {9600, 4800, 2400, 1200}, 0, 250},
  };
  for (const Case& c : cases) {
    const auto instrument = MakeInstrument(c.type, host);
    EXPECT_EQ(instrument->InstNumber(), c.number) << c.type;
    EXPECT_EQ(instrument->InstrType(), c.type);
    EXPECT_EQ(instrument->HelpFileBaseContext(), c.helpBase) << c.type;
    EXPECT_EQ(instrument->CharWait(), c.charWait) << c.type;
    EXPECT_EQ(instrument->OldBaud(), c.oldBaud) << c.type;
    EXPECT_EQ(instrument->CoeffString(), c.coeff) << c.type;
    EXPECT_EQ(instrument->IModem(), c.iModem) << c.type;
    EXPECT_EQ(instrument->ButtonSettings(8), c.upload) << c.type << ": Upload";
    EXPECT_EQ(instrument->MenuSettings(8), c.upload) << c.type << ": Upload Data...";
    EXPECT_EQ(instrument->MenuSettings(13), c.upload) << c.type << ": Header Form...";
    EXPECT_EQ(instrument->ButtonSettings(10), c.diagnostics) << c.type << ": Diagnostics";
    EXPECT_EQ(instrument->ValidBauds(), c.bauds) << c.type;
    EXPECT_EQ(instrument->CastEnd(), c.castEnd) << c.type;
    EXPECT_EQ(instrument->ConnectWait(), 500) << c.type;
    // Empty until a status is read; a parsed reply sets it to a single space.
    EXPECT_EQ(instrument->Mode(), "") << c.type;
    EXPECT_EQ(instrument->ParseShortStatus(), -9) << c.type;
    EXPECT_EQ(instrument->Header(0), "") << c.type;
    // 550 is the last valid header index; 551 and -1 throw, and a valid one that holds nothing
    // gives an empty string.
    EXPECT_EQ(instrument->Header(550), "") << c.type;
    EXPECT_THROW(instrument->Header(551), classic::CRuntimeError) << c.type;
    EXPECT_THROW(instrument->Header(-1), classic::CRuntimeError) << c.type;
    // Reset: the version and the class's block size; the TWL 78 its ID too.
    instrument->Version("9.9");
    // 300 is no class's own block size, so the value read after Reset must come from Reset itself.
    instrument->BlockSize(300);
    instrument->Reset();
    EXPECT_EQ(instrument->Version(), "?") << c.type;
    EXPECT_EQ(instrument->BlockSize(), c.resetBlockSize) << c.type;
    instrument->UploadBaud(19200);
    instrument->DumpBinary(true);
    // The setters for the upload baud, the binary dump and the modem flag are accepted without
    // effect. Each is given a value other than the one expected back, so one that did store it
    // would fail here.
    instrument->IModem(!c.iModem);
    EXPECT_EQ(instrument->UploadBaud(), 0) << c.type;
    EXPECT_FALSE(instrument->DumpBinary()) << c.type;
    EXPECT_EQ(instrument->IModem(), c.iModem) << c.type;
  }
  // RS-485 is stored by the TWL 87 and TWL 82 alone.
  for (const auto& [type, stored] : {std::pair{"TWL87", true}, std::pair{"TWL82", true}, std::pair{"TWL78", false},
                                     std::pair{"TWL86", false}}) {
    const auto instrument = MakeInstrument(type, host);
    // True is not what the TWL 78 and TWL 86 report afterwards: they take the call and still
    // answer false.
    instrument->RS485(true);
    EXPECT_EQ(instrument->RS485(), stored) << type;
  }
}
