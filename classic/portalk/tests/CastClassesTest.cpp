// The classes of the older CTDs that record in casts (TWL 69, TWL 72, TWL 67)
// and of the TWL 66, TWL 71 and TWL 81 against a host of the test's own: the
// status parsers as tables, the cast lists, the block plans with their rate
// codes, the TWL 72's cast stream, the TWL 71's short status and the
// setters' side effects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/instruments/TWL66.h"
#include "classic/portalk/instruments/TWL67.h"
#include "classic/portalk/instruments/TWL69.h"
#include "classic/portalk/instruments/TWL71.h"
#include "classic/portalk/instruments/TWL72.h"
#include "classic/portalk/instruments/TWL81.h"
#include "classic/portalk/tests/FakeHost.h"

using namespace portalk;
using portalktest::CFakeHost;
using portalktest::Plan;

namespace {

// What a status parse left: version, switch, serial number, mode, casts,
// scans, log and the result.
struct SParsed {
  // The members stand in the order of the brace lists in the status table and in Parse, so a new
  // one has to be added in all three places at the same position.
  std::string version;
  bool switchBaud;
  std::string serial, mode;
  int16_t casts;
  int32_t scans;
  std::string log;
  // 0 for a reply that was read, -9 for one that was not; the members above are compared in both
  // cases, since a failed parse may still have set some of them.
  int16_t result;
};

// Takes the text by value because ParseStatus wants a string it can change. The table's entry thus
// stays as written for the failure message. The result is fetched in its own statement so that the
// parse is over before the getters are read.
SParsed Parse(AllInstruments& instrument, std::string text) {
  const int16_t result = instrument.ParseStatus(text);
  return {instrument.Version(), instrument.SwitchBaud(), instrument.SerialNum(), instrument.Mode(),
          instrument.Casts(), instrument.Scans(), instrument.Log(), result};
}

// EXPECT and not ASSERT, so that one run shows every member that differs; the type and reply in
// `what` tell which table row it was.
void ExpectParsed(const SParsed& got, const SParsed& want, const std::string& what) {
  EXPECT_EQ(got.version, want.version) << what;
  EXPECT_EQ(got.switchBaud, want.switchBaud) << what;
  EXPECT_EQ(got.serial, want.serial) << what;
  EXPECT_EQ(got.mode, want.mode) << what;
  EXPECT_EQ(got.casts, want.casts) << what;
  EXPECT_EQ(got.scans, want.scans) << what;
  EXPECT_EQ(got.log, want.log) << what;
  EXPECT_EQ(got.result, want.result) << what;
}

struct SStatusCase {
  const char* type;
  std::string text;
  SParsed want;  // from a new object
};

}  // namespace

TEST(CastClasses, StatusRepliesAreReadFieldByField) {
  // Shared by the TWL 69 and TWL 67 rows. Both are to report 1199 scans for its "samples = 1200",
  // one less than the count, while the TWL 72 row keeps 1200 as it stands.
  const std::string twl69 =
      "V 3.1a SN 1234 PROFILE casts = 5\r\n samples = 1200 logdata = yes";
  // The TWL 66, TWL 71 and TWL 81 also take one off: 1200 gives 1199, 100 gives 99 and 251 gives
  // 250. A reply without "logdata" leaves the log at "No" for the TWL 69 and TWL 67. What a failed
  // parse leaves differs: one TWL 67 row keeps the version and serial number it had already read,
  // others still show the "?" of a new object.
  const SStatusCase cases[] = {
      {"TWL69", twl69, {"3.1a", true, "1234", "PROFILE", 5, 1199, "yes", 0}},
      {"TWL72", "V 3.1a SN 1234 PROFILE ncasts = 5  samples = 1200 logdata = yes",
       {"3.1a", true, "1234", " ", 5, 1200, "yes", 0}},
      {"TWL67", twl69, {"3.1a", true, "1234", "PROFILE", 5, 1199, "yes", 0}},
      // Firmware 2.5: the TWL 67 switches from 2.0 on, the TWL 69 from 3.0.
      {"TWL69", "V 2.5 SN 1 PROFILE casts = 1\r samples = 2 ", {"2.5", false, "1", "PROFILE", 1, 1, "No", 0}},
      {"TWL67", "V 2.5 SN 1 PROFILE casts = 1\r samples = 2 ", {"2.5", true, "1", "PROFILE", 1, 1, "No", 0}},
      {"TWL72", "V 2.5 SN 1 ncasts = 1 samples = 2 logdata = no ", {"2.5", false, "1", " ", 1, 2, "no ", 0}},
      // Casts to the carriage return, or to a space after a long stretch.
      {"TWL69", "V 1 SN 1 PROFILE casts = 12\r samples = 2 ", {"1", false, "1", "PROFILE", 12, 1, "No", 0}},
      {"TWL69", "V 1 SN 1 PROFILE casts = 7 more\r samples = 2 ", {"1", false, "1", "PROFILE", 7, 1, "No", 0}},
      {"TWL67", "V 1 SN 1 PROFILE casts = 7 more\r samples = 2 ", {"1", false, "1", "PROFILE", 0, 0, "", -9}},
      // Moored: no casts read.
      {"TWL69", "V 1 SN 1 MOORED samples = 2 ", {"1", false, "1", "MOORED", 0, 1, "No", 0}},
      {"TWL69", "V 1 SN. 77 PROFILE casts = 1\r samples = 2 ", {"1", false, "77", "PROFILE", 1, 1, "No", 0}},
      // A version with no space after it, and a reply without its counts.
      {"TWL69", "samples = 2 V 3.1", {"?", false, "", "PROFILE", 0, 0, "", -9}},
      {"TWL69", "V 3.1 SN 5 PROFILE casts = 1\r", {"?", false, "", "PROFILE", 0, 0, "", -9}},
      {"TWL72", "V 3.1 SN 5 samples = 1 logdata = yes", {"?", false, "", "", 0, 0, "", -9}},
      {"TWL66", "V 4.1a SERIAL NO.  0421 mode = MOORED\r samples = 1200 logdata = yes\r",
       {"4.1a", true, "0421", "MOORED", 0, 1199, "yes", 0}},
      {"TWL66", "V 3.9 SERIAL NO. 0421 samples = 1200  logdata = yes\r", {"3.9", false, "0421", " ", 0, 1199, "yes", 0}},
      {"TWL66", "", {"?", false, "", "", 0, 0, "", -9}},
      {"TWL71", "V 2.1 SERIAL NO. 0421 samples = 100 logdata = yes", {"2.1", false, "0421", " ", 0, 99, "yes", 0}},
      {"TWL71", "V 2.1", {"?", false, "", "", 0, 0, "", -9}},
      {"TWL81", "V 2.3 SERIAL NO. 4711 samplenumber = 251,", {"2.3", false, "4711", " ", 0, 250, "", 0}},
      {"TWL81", "V 2.3 SERIAL NO.  4711 ", {"2.3", false, "", " ", 0, 0, "", 0}},
      {"TWL81", "", {"?", false, "", "", 0, 0, "", -9}},
  };
  for (const SStatusCase& c : cases) {
    // A new host and a new instrument for each row, as the wanted values count from a new object.
    // The host is declared first so that it outlives the instrument working with it.
    CFakeHost host;
    const auto instrument = MakeInstrument(c.type, host);
    ExpectParsed(Parse(*instrument, c.text), c.want, std::string(c.type) + ": " + c.text);
  }
}

TEST(CastClasses, TheStatusParsersSideEffects) {
  CFakeHost host;
  // The TWL 69 writes "SN" over every "S/N" of the caller's text; the others leave it.
  std::string text = "V 2.0 S/N 0042 PROFILE casts = 1\r samples = 2 S/N";
  // ParseStatus is called directly here: the helper Parse works on a copy of the text and would
  // hide what happens to the caller's string.
  TWL69 twl69(host);
  EXPECT_EQ(twl69.ParseStatus(text), 0);
  EXPECT_EQ(twl69.SerialNum(), "0042");
  EXPECT_EQ(text, "V 2.0 SN 0042 PROFILE casts = 1\r samples = 2 SN");
  text = "V 2.0 S/N 0042 PROFILE casts = 1\r samples = 2 ";
  TWL67 twl67(host);
  twl67.ParseStatus(text);
  EXPECT_EQ(text, "V 2.0 S/N 0042 PROFILE casts = 1\r samples = 2 ");
  // Firmware 2.5 leaves the TWL 72's switch as it was.
  TWL72 twl72(host);
  // The order matters. 3.0 turns the switch on and 2.5 has to leave it on, whereas the table above
  // shows that 2.5 on a new object leaves it off.
  std::string modern = "V 3.0 SN 1 ncasts = 1 samples = 2 logdata = no ";
  std::string older = "V 2.5 SN 1 ncasts = 1 samples = 2 logdata = no ";
  twl72.ParseStatus(modern);
  twl72.ParseStatus(older);
  EXPECT_TRUE(twl72.SwitchBaud());
  // The TWL 81's log state, block size and missing sample number.
  TWL81 twl81(host);
  // Sample number 11 gives 10 scans. This reply says "not output salinity" and the block size
  // becomes 250; the next one lacks these words and gets 220.
  std::string status = "V 2.3 SERIAL NO. 1 samplenumber = 11, not logging, not output salinity ";
  EXPECT_EQ(twl81.ParseStatus(status), 0);
  EXPECT_FALSE(host.logging);
  EXPECT_EQ(twl81.BlockSize(), 250);
  EXPECT_EQ(twl81.Scans(), 10);
  status = "V 2.3 SERIAL NO. 1 logging ";
  EXPECT_EQ(twl81.ParseStatus(status), 0);
  EXPECT_TRUE(host.logging);
  EXPECT_EQ(twl81.BlockSize(), 220);
  EXPECT_EQ(twl81.Scans(), 10) << "no sample number: the scans as they were";
  // No comma follows the number here, unlike in the first reply. The parse fails and the 10 scans
  // from before stay.
  status = "V 2.3 SERIAL NO. 1 samplenumber = 17";
  EXPECT_EQ(twl81.ParseStatus(status), -9);
  EXPECT_EQ(twl81.Scans(), 10);
}

TEST(CastClasses, CastListsAreReadFromTheHeadersReply) {
  const std::string samples =
      "dh\r\ncast 0 03/15 10:02 samples 0 to 499 \r\ncast 1 03/16 11:40 samples 500 to 1210 \r\nS>";
  // The same reply in the spelling the TWL 72 and TWL 67 rows use. The search can go on from the
  // same position, since "smpls" does not contain "samples" and cannot be found again.
  std::string smpls = samples;
  for (std::size_t at = smpls.find("samples"); at != std::string::npos; at = smpls.find("samples", at))
    smpls.replace(at, 7, "smpls");
  const std::string hdr =
      "dh\r\nhdr 0 03/15 10:02 samples 0 to 499 \r\nhdr 1 03/16 11:40 samples 500 to 1210 \r\nS>";
  // firstLine is compared to the last character: the TWL 69 keeps the space before the carriage
  // return, the other four drop it.
  struct Case {
    const char* type;
    std::string text;
    std::string firstLine;
  } cases[] = {
      {"TWL69", samples, "cast 0 03/15 10:02 samples 0 to 499 "},
      {"TWL72", smpls, "cast 0 03/15 10:02 smpls 0 to 499"},
      {"TWL67", smpls, "cast 0 03/15 10:02 smpls 0 to 499"},
      {"TWL66", hdr, "hdr 0 03/15 10:02 samples 0 to 499"},
      {"TWL71", hdr, "hdr 0 03/15 10:02 samples 0 to 499"},
  };
  for (const Case& c : cases) {
    CFakeHost host;
    const auto instrument = MakeInstrument(c.type, host);
    std::string text = c.text;
    // An ASSERT, because the list entries read below mean nothing if the headers were not taken.
    ASSERT_EQ(instrument->ParseCastHeaders(text), 0) << c.type;
    EXPECT_EQ(instrument->Header(0), c.firstLine) << c.type;
    // CastList is not reached through the base class, so each type is cast to the class that has
    // it. The last branch also serves the TWL 72 and TWL 67, which therefore have to derive from
    // TWL69; a reference cast to a wrong class throws and fails the test.
    const CCastList& list = c.type == std::string("TWL66")   ? dynamic_cast<TWL66&>(*instrument).CastList()
                            : c.type == std::string("TWL71") ? dynamic_cast<TWL71&>(*instrument).CastList()
                                                             : dynamic_cast<TWL69&>(*instrument).CastList();
    EXPECT_EQ(list.Entry(0).FromScan, 0);
    EXPECT_EQ(list.Entry(0).ToScan, 499);
    EXPECT_EQ(list.Entry(1).FromScan, 500);
    EXPECT_EQ(list.Entry(1).ToScan, 1210);
    EXPECT_EQ(list.Entry(0).CastDate, "03/15");
    EXPECT_EQ(list.Entry(1).CastDate, "03/16");
    // A reply whose first cast is numbered 1 fills nothing; a cast number
    // that is no number fails.
    std::string later = c.text;
    // The first " 0 " in the text is the number of the first cast; the one in the scan range "0 to
    // 499" comes after the date and stays.
    later.replace(later.find(" 0 "), 3, " 1 ");
    TWL69 fresh(host);
    EXPECT_EQ(instrument->ParseCastHeaders(later), 0);
    EXPECT_EQ(list.Entry(1).ToScan, 1210) << "kept from before";
    std::string bad = c.text;
    bad.replace(bad.find(" 0 "), 3, " x ");
    EXPECT_EQ(instrument->ParseCastHeaders(bad), -9) << c.type;
    // 550 is the last index Header takes, empty here as just two casts were read; 551 throws.
    EXPECT_EQ(instrument->Header(550), "");
    EXPECT_THROW(instrument->Header(551), classic::CRuntimeError);
  }
}

// Where a command carries a rate code, it stands right before the first scan with nothing between:
// "dd4500,999" is code 4 and scans 500 to 999, and "dd31000,1200" is code 3 and scans 1000 to
// 1200. After the equals sign comes the number of scans, as in 1200 - 1000 + 1 = 201. The TWL 69
// at 2.9 and the TWL 66 at 3.9 leave the code out.
TEST(CastClasses, BlockPlansCarryTheRatesCode) {
  CFakeHost host;
  struct Case {
    const char* type;
    std::function<void(AllInstruments&)> setUp;
    int16_t code;
    // The total is last - first + 1, so 0 to 1200 gives 1201. The TWL 81 adds 3 to that: 0 to 999
    // gives 1003 and 0 to 500 gives 504.
    int32_t first, last, total;
    std::vector<std::string> blocks;
  } cases[] = {
      {"TWL69", [](AllInstruments& i) { i.Version("3.1"); i.UploadBaud(19200); }, 1, 0, 1200, 1201,
       {"dd40,499=500", "dd4500,999=500", "dd41000,1200=201"}},
      {"TWL69", [](AllInstruments& i) { i.Version("2.9"); i.UploadBaud(19200); }, 1, 0, 1200, 1201,
       {"dd0,499=500", "dd500,999=500", "dd1000,1200=201"}},
      // A block that ends at scan 0 writes its end as nothing.
      {"TWL69", [](AllInstruments& i) { i.Version("2.9"); }, 0, 0, 0, 1, {"dd0,=1"}},
      {"TWL69", [](AllInstruments& i) { i.Version("2.9"); }, 1, 0, 999, 1000, {"dd0,499=500", "dd500,999=500"}},
      {"TWL67", [](AllInstruments& i) { i.UploadBaud(19200); }, 1, 0, 299, 300, {"dd40,299=300"}},
      {"TWL72", [](AllInstruments& i) { i.UploadBaud(19200); }, 1, 0, 299, 300, {"dd0,299=300"}},
      {"TWL66", [](AllInstruments& i) { i.Version("4.1"); i.UploadBaud(9600); }, 1, 0, 1200, 1201,
       {"dd30,499=500", "dd3500,999=500", "dd31000,1200=201"}},
      {"TWL66", [](AllInstruments& i) { i.Version("3.9"); i.UploadBaud(9600); }, 1, 0, 1200, 1201,
       {"dd0,499=500", "dd500,999=500", "dd1000,1200=201"}},
      {"TWL66", [](AllInstruments& i) { i.Version("4.1"); i.HalfDuplexID(5); }, 1, 0, 399, 400,
       {"#05dd0,199=200", "#05dd200,399=200"}},
      {"TWL71", nullptr, 1, 5, 5, 1, {"dd5,5=1"}},
      {"TWL81", nullptr, 0, 0, 999, 1003, {"dd0,249=250", "dd250,499=250", "dd500,749=250", "dd750,999=250"}},
      // An exact multiple of the block size: the last scan is asked for.
      {"TWL81", nullptr, 1, 0, 500, 504, {"dd0,249=250", "dd250,499=250", "dd500,500=1"}},
      {"TWL81", [](AllInstruments& i) { i.HalfDuplexID(5); }, 0, 0, 999, 1003,
       {"#05dd0,199=200", "#05dd200,399=200", "#05dd400,599=200", "#05dd600,799=200", "#05dd800,999=200"}},
  };
  for (const Case& c : cases) {
    const auto instrument = MakeInstrument(c.type, host);
    // The rows with nullptr hold an empty function, and calling that would throw.
    if (c.setUp) c.setUp(*instrument);
    // UpLoadInit sets the range and the number of blocks, so it has to succeed before Plan asks
    // for the commands.
    ASSERT_EQ(instrument->UpLoadInit(c.code, c.first, c.last), c.total) << c.type;
    EXPECT_EQ(Plan(*instrument, c.code), c.blocks) << c.type;
  }
  // The TWL 81 skips three lines of every block after the first.
  TWL81 twl81(host);
  // 1000 scans in blocks of 250 make four commands, hence the four values expected below.
  twl81.UpLoadInit(0, 0, 999);
  std::vector<int16_t> skipped;
  std::string command;
  // The loop ends because UpLoadCommand counts BlocksRemaining down; ScansToSkip belongs to the
  // command just made and is read before the next one.
  while (twl81.BlocksRemaining() > 0) {
    twl81.UpLoadCommand(0, command);
    skipped.push_back(twl81.ScansToSkip());
  }
  EXPECT_EQ(skipped, (std::vector<int16_t>{0, 3, 3, 3}));
  // A repeat asks the same block and is not counted; the TWL 71 with it.
  TWL71 twl71(host);
  ASSERT_EQ(twl71.UpLoadInit(1, 5, 5), 1);
  EXPECT_EQ(twl71.UpLoadCommand(1, command), 1);
  // The single block has been asked for and the count stands at -1. After the repeat below it must
  // still be -1: a repeat that was counted would make it -2.
  EXPECT_EQ(twl71.BlocksRemaining(), -1);
  twl71.Retry(true);
  EXPECT_EQ(twl71.UpLoadCommand(1, command), 1);
  EXPECT_EQ(command, "dd5,5");
  EXPECT_EQ(twl71.BlocksRemaining(), -1);
}

TEST(CastClasses, TheTwl72StreamsACastAndNeverRepeatsIt) {
  CFakeHost host;
  TWL72 twl72(host);
  // Seven casts of 100 scans each, numbered 0 to 6; cast 6 covers scans 600 to 699.
  twl72.UploadBaud(19200);
  std::string headers = "dh\r\n";
  for (int cast = 0; cast < 7; ++cast)
    headers += "cast " + std::to_string(cast) + " 03/15 10:02 smpls " + std::to_string(cast * 100) + " to " +
               std::to_string(cast * 100 + 99) + " \r\n";
  ASSERT_EQ(twl72.ParseCastHeaders(headers), 0);
  // The status follows the headers, and a cast upload needs both: the headers give the scan range
  // of each cast, the status the number of casts. Firmware 3.1 also turns the baud switch on,
  // which is checked after the first command.
  std::string status = "V 3.1 SN 1 ncasts = 7 samples = 700 logdata = no ";
  ASSERT_EQ(twl72.ParseStatus(status), 0);
  // 699 - 600 = 99.
  EXPECT_EQ(twl72.UpLoadInit(2, 6, 6), 99) << "the cast's scans without the last";
  EXPECT_EQ(twl72.BlocksRemaining(), 0);
  std::string command;
  // A cast takes two commands: "de6" names it, with the baud switch on, and the second call gives
  // the single character 17 and turns the switch off.
  twl72.UpLoadCommand(2, command);
  EXPECT_EQ(command, "de6");
  EXPECT_TRUE(twl72.SwitchBaud());
  twl72.UpLoadCommand(2, command);
  EXPECT_EQ(command, std::string(1, 17));
  EXPECT_FALSE(twl72.SwitchBaud());
  // Asking for a retry has no effect while a cast is being uploaded; further down the same call
  // works for a scan range.
  twl72.Retry(true);
  EXPECT_FALSE(twl72.Retry()) << "a cast upload is never asked again";
  // A scan range from the same object: blocks at the line's own rate, repeated on a retry.
  ASSERT_EQ(twl72.UpLoadInit(1, 0, 599), 600);
  // The object has to drop its cast state here: a range goes in "dd" blocks of 300 scans, and the
  // switch stays off.
  twl72.UpLoadCommand(1, command);
  EXPECT_EQ(command, "dd0,299");
  EXPECT_FALSE(twl72.SwitchBaud());
  twl72.Retry(true);
  EXPECT_TRUE(twl72.Retry());
  // With the retry pending the first block comes again; without it the command would go on at scan
  // 300.
  twl72.UpLoadCommand(1, command);
  EXPECT_EQ(command, "dd0,299");
  // Casts the memory does not hold.
  EXPECT_EQ(twl72.UpLoadInit(2, 7, 7), -9);
  // Kind 4 asks for casts 5 to 7. Casts 5 and 6 are there, but one missing cast refuses the whole
  // request.
  EXPECT_EQ(twl72.UpLoadInit(4, 5, 7), -9);
}

TEST(CastClasses, ACastKindOrARateWithoutACodeIsRefused) {
  CFakeHost host;
  // Cast kinds: the TWL 66 and TWL 71 answer -9, and so does the TWL 81.
  for (const char* type : {"TWL66", "TWL71", "TWL81"}) {
    const auto instrument = MakeInstrument(type, host);
    // A range that is accepted comes first, so that UploadRange has something to give back after
    // the refusals; 0 to 9 must survive all three of them.
    ASSERT_GT(instrument->UpLoadInit(1, 0, 9), 0);
    for (int16_t code : {2, 3, 4}) EXPECT_EQ(instrument->UpLoadInit(code, 0, 0), -9) << type << " " << code;
    int32_t first = 0, last = 0;
    ASSERT_TRUE(instrument->UploadRange(first, last));
    EXPECT_EQ(last, 9) << "the earlier range as it was";
  }
  // An upload rate the commands cannot name: told, and the task stopped.
  TWL69 twl69(host);
  twl69.Version("3.1");
  twl69.UploadBaud(4800);
  // The code alone does not show that 4800 is no upload rate, as 19200 also gives 4. The refusal
  // comes from UpLoadInit.
  EXPECT_EQ(twl69.BaudCode(), "4");
  EXPECT_EQ(twl69.UpLoadInit(1, 0, 10), -9);
  // The whole list is compared, which also shows that the refused cast kinds above told the user
  // nothing.
  EXPECT_EQ(host.messages, std::vector<std::string>{
                               "The TWL69 cannot upload at 4800 baud: its upload rates are 600, 1200, 9600, 19200 and "
                               "38400."});
  EXPECT_TRUE(host.state.StopTask);
  // Commands for firmware 2.9 carry no rate code, so the same 4800 baud no longer matters and
  // scans 0 to 10 are accepted.
  twl69.Version("2.9");
  EXPECT_EQ(twl69.UpLoadInit(1, 0, 10), 11) << "no code, no switch: the rate is the line's";
  TWL72 twl72(host);
  twl72.UploadBaud(4800);
  EXPECT_EQ(twl72.BaudCode(), "dc");
  std::string headers = "cast 0 03/15 10:02 smpls 0 to 9 \r\n";
  // Headers and status make cast 0 known, so that the -9 below can come from the rate and not from
  // a missing cast.
  twl72.ParseCastHeaders(headers);
  std::string status = "V 3.1 SN 1 ncasts = 1 samples = 10 logdata = no ";
  twl72.ParseStatus(status);
  EXPECT_EQ(twl72.UpLoadInit(2, 0, 0), -9);
  // Just the last message is looked at, since the host still holds the one from the TWL 69.
  EXPECT_EQ(host.messages.back(),
            "The TWL72 cannot upload at 4800 baud: its upload rates are 600, 1200, 9600, 19200 and 38400.");
}

// A reply is split at its commas: the second field is the serial number, the third the version,
// the fourth the scans and the seventh the logging state. The scans are taken as they stand, 1000
// for 1000, unlike in the full status, where 100 gives 99. With six fields or none the result is
// still 0, but the init string becomes "ir" and the other values stay those of a new object.
TEST(CastClasses, TheTwl71ShortStatusSwitchesItsLogInitialisation) {
  struct Case {
    std::string reply;
    int16_t result;
    std::string initString, serial, version, mode;
    int32_t scans;
    bool logging;
    std::vector<std::string> messages;
  } cases[] = {
      {"x,0421,5.0,1000,2,4,yes", 0, "il", "0421", "5.0", " ", 1000, true, {}},
      {"x,0421,5.0,1000,2,4,No", 0, "il", "0421", "5.0", " ", 1000, false, {}},
      {"x,0421,5.0,1000,2,4", 0, "ir", "", "?", " ", 0, false, {}},
      {"", 0, "ir", "", "?", " ", 0, false, {}},
      {"x,command not allowed,5.0,1000,2,4,yes", -9, "ir", "", "?", "", 0, false, {}},
      {"x,0421,5.0,abc,2,4,yes", -9, "il", "0421", "5.0", " ", 0, false, {"Error intrepreting status message"}},
  };
  for (const Case& c : cases) {
    // A new host for each reply, so that the lists of sent commands, waits and messages hold what
    // one call did.
    CFakeHost host;
    // The host finds its reply by the exact text sent, carriage return included.
    host.replies["*ds\r"] = c.reply;
    TWL71 twl71(host);
    EXPECT_EQ(twl71.ParseShortStatus(), c.result) << c.reply;
    EXPECT_EQ(host.sent, std::vector<std::string>{"*ds\r"});
    EXPECT_EQ(host.waited, std::vector<int32_t>{1000});
    // "il" stays even when the scans field is no number: the serial number and version were
    // already taken by then, and only the result and the message tell of the failure.
    EXPECT_EQ(twl71.InitString(), c.initString) << c.reply;
    EXPECT_EQ(twl71.SerialNum(), c.serial) << c.reply;
    EXPECT_EQ(twl71.Version(), c.version) << c.reply;
    EXPECT_EQ(twl71.Mode(), c.mode) << c.reply;
    EXPECT_EQ(twl71.Scans(), c.scans) << c.reply;
    EXPECT_EQ(host.logging, c.logging) << c.reply;
    EXPECT_EQ(host.messages, c.messages) << c.reply;
  }
}

TEST(CastClasses, SettersAndAddressedCommands) {
  CFakeHost host;
  TWL66 twl66(host);
  EXPECT_EQ(twl66.nochars(), 6);
  EXPECT_EQ(twl66.BlockSize(), 500);
  twl66.HalfDuplexID(5);
  EXPECT_EQ(twl66.nochars(), 20);
  EXPECT_EQ(twl66.BlockSize(), 200);
  // 0 and 100 are refused and end as -9, the value for no address. The block size goes back to
  // 500, but nochars becomes 5 and not the 6 of a new object.
  for (int16_t id : {0, 100, -9}) {
    twl66.HalfDuplexID(id);
    EXPECT_EQ(twl66.HalfDuplexID(), -9);
    EXPECT_EQ(twl66.nochars(), 5);
    EXPECT_EQ(twl66.BlockSize(), 500);
  }
  TWL81 twl81(host);
  twl81.HalfDuplexID(5);
  EXPECT_EQ(twl81.nochars(), 15);
  EXPECT_EQ(twl81.BlockSize(), 200);
  TWL71 twl71(host);
  // The TWL 71 keeps an address that the TWL 66 would turn into -9.
  twl71.HalfDuplexID(150);
  EXPECT_EQ(twl71.HalfDuplexID(), 150);
  // Status commands on addressed links.
  for (AllInstruments* instrument : std::initializer_list<AllInstruments*>{&twl66, &twl81}) {
    // The steps build on each other: RS485(true) clears the modem flag, so after RS485(false)
    // neither link is on and the plain "ds" comes back although address 7 is still set.
    instrument->HalfDuplexID(7);
    instrument->IModem(true);
    EXPECT_EQ(instrument->StatusString(), "#07ds");
    instrument->RS485(true);
    EXPECT_FALSE(instrument->IModem());
    EXPECT_EQ(instrument->StatusString(), "@@#07ds");
    instrument->RS485(false);
    EXPECT_EQ(instrument->StatusString(), "ds");
    instrument->HalfDuplexID(-9);
    instrument->IModem(true);
    // The address is written with two digits, so 7 gives "07" and the -9 for no address gives
    // "-09".
    EXPECT_EQ(instrument->StatusString(), "#-09ds");
  }
  EXPECT_EQ(twl71.StatusString(), "ds");
  // The TWL 66's rates behind a modem, and its baud codes.
  twl66.IModem(true);
  // The modem list has 2400 and 4800, which the direct and RS-485 lists lack; those have 600
  // instead.
  EXPECT_EQ(twl66.ValidBauds(), (std::vector<int32_t>{1200, 2400, 4800, 9600}));
  EXPECT_FALSE(twl66.RS485());
  twl66.IModem(false);
  EXPECT_EQ(twl66.ValidBauds(), (std::vector<int32_t>{600, 1200, 9600}));
  twl66.RS485(true);
  EXPECT_EQ(twl66.ValidBauds(), (std::vector<int32_t>{600, 1200, 9600}));
  twl66.UploadBaud(4800);
  EXPECT_EQ(twl66.BaudCode(), "4");
  twl66.UploadBaud(38400);
  EXPECT_EQ(twl66.BaudCode(), "5");
  twl66.Reset();
  // Reset puts the code back to 4 but leaves the rate at 38400, so the two no longer belong
  // together until UploadBaud is set again.
  EXPECT_EQ(twl66.BaudCode(), "4");
  EXPECT_EQ(twl66.UploadBaud(), 38400);
  // The TWL 69 starts one above what its block size setter takes.
  TWL69 twl69(host);
  EXPECT_EQ(twl69.BlockSize(), 500);
  for (int16_t size : {199, 500}) twl69.BlockSize(size);
  EXPECT_EQ(twl69.BlockSize(), 500);
  // 200 and 499 are the smallest and largest sizes the setter takes; 199 above changed nothing.
  twl69.BlockSize(200);
  EXPECT_EQ(twl69.BlockSize(), 200);
  twl69.BlockSize(499);
  EXPECT_EQ(twl69.BlockSize(), 499);
  // A new object has code 3 beside 19200 baud, while setting 19200 gives code 4, as the block
  // plans show.
  EXPECT_EQ(twl69.BaudCode(), "3");
  EXPECT_EQ(twl69.UploadBaud(), 19200);
  twl69.UploadBaud(4800);
  EXPECT_EQ(twl69.BaudCode(), "4");
  TWL67 twl67(host);
  twl67.UploadBaud(4800);
  EXPECT_EQ(twl67.BaudCode(), "4");
}

// Records that break their own rules stay as given: the TWL 71's default
// selects two upload choices of one group.
TEST(CastClasses, TheTwl71DefaultSelectsTwoUploadChoices) {
  CFakeHost host;
  TWL71 twl71(host);
  // The defaults are written into the host's configuration, so they are read there and not from
  // the instrument.
  twl71.SetDefaultConfig();
  EXPECT_TRUE(host.config.OptByScanRangeValue);
  EXPECT_TRUE(host.config.Opt1FileValue);
}
