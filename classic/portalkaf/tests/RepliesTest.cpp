// The CTD classes' readings of their instruments' replies and their upload
// commands, against a fake host: the status of each, the cast headers, the
// short status and short header the TWL 69plus and the TWL 91 ask for, and
// the block and cast commands of each plan.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/instruments/CtdClasses.h"
#include "classic/portalkaf/tests/FakeHost.h"

using namespace portalkaf;
using portalkaftest::CFakeHost;

namespace {

// A header reply of casts `numbers`, each of 500 samples from 500 times its number.
std::string HeaderReply(const std::vector<int>& numbers, const char* sampleWord) {
  // The reply opens with the command's echo and ends with the "S>" prompt. The parsers are
  // therefore tested on finding the cast lines between the two, as they must in a real exchange.
  std::string text = "dh\r\n";
  for (int n : numbers) {
    // Cast 3 with "samples" becomes "cast 3 03/12 10:00:00 samples 1500 to 1999 avg = 1 ". The day
    // keeps the last digit of the number, so cast 12 is dated 02/12. The blank before the CR is
    // needed: Header() gives the line back without the character that stands there, and the
    // expected text further down counts on losing a blank and not the 1.
    text += "cast " + std::to_string(n) + " 0" + std::to_string(n % 10) + "/12 10:00:00 " + sampleWord + " " +
            std::to_string(500 * n) + " to " + std::to_string(500 * n + 499) + " avg = 1 \r\n";
  }
  return text + "S>";
}

// Asks for `calls` commands of a plan that UpLoadInit has already made. BlocksRemaining is read
// after each request, so remaining[i] is what is left once commands[i] has been handed out, and
// scans[i] is what that request returned. Both vectors are appended to, so a test that uses one
// again for the next plan clears it first.
std::vector<std::string> Commands(AllInstruments& instrument, int16_t code, int calls,
                                  std::vector<int32_t>* remaining = nullptr, std::vector<int32_t>* scans = nullptr) {
  std::vector<std::string> commands;
  for (int i = 0; i < calls; ++i) {
    std::string command;
    const int32_t n = instrument.UpLoadCommand(code, command);
    commands.push_back(command);
    if (remaining) remaining->push_back(instrument.BlocksRemaining());
    if (scans) scans->push_back(n);
  }
  return commands;
}

}  // namespace

TEST(ClassReplies, TheStatusOfTheTwl69) {
  struct SCase {
    const char* what;
    std::string reply;
    int16_t result;
    std::string version, serial, mode;
    int16_t casts;
    int32_t scans;
    std::string log;
    bool switchBaud;
  };
  // Each case on an object that a first status already filled.
  const std::string first = "TWL 69 V 1.0 SN 0001 PROFILE casts = 7\r\nsamples = 11 free\r\n";
  // The TWL 69 counts scans from 0, so Scans() is one less than the reply's number: 1000 gives
  // 999, and 0 gives -1. The cast count is read for PROFILE; the moored reply says 5 and the
  // object keeps the 7 of the first status. Reading goes version, serial number, mode, casts,
  // samples, and the failing rows show how far it came: without "casts = " the mode is new, while
  // casts and scans are still 7 and 10.
  const std::vector<SCase> cases = {
      {"firmware 3.1, a profile", "TWL 69 V 3.1  SN 694711  PROFILE\r\ncasts = 3\r\nsamples = 1000 free\r\nlogdata = yes\r\n",
       0, "3.1", "694711", "PROFILE", 3, 999, "yes", true},
      {"V without a blank, SN. and moored", "TWL 69 V2.9 SN. 1234 MOORED\r\ncasts = 5\r\nsamples = 0 free\r\n", 0, "2.9",
       "1234", "MOORED", 7, -1, "No", false},
      {"no serial number, no mode", "V 2.0 status\r\nsamples = 20 free\r\n", 0, "2.0", "0001", " ", 7, 19, "No", false},
      {"casts ended at the next blank", "V 2.0 PROFILE casts = 12 free\r\nsamples = 20 free\r\n", 0, "2.0", "0001",
       "PROFILE", 12, 19, "No", false},
      // What was read before the fault is kept; nothing is read from a fixed place.
      {"no samples = ", "V 3.2 SN 99 PROFILE casts = 4\r\nsmpls = 20 \r\n", -9, "3.2", "99", "PROFILE", 4, 10, "", true},
      {"no casts = ", "V 3.2 SN 98 PROFILE\r\nsamples = 1000 \r\n", -9, "3.2", "98", "PROFILE", 7, 10, "", true},
      {"no blank after the version", "V 3.3", -9, "1.0", "0001", "PROFILE", 7, 10, "", false},
  };
  // A new host and object for each row, so that a value kept from before can come from the first
  // status alone and not from the row above.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CFakeHost host;
    TWL69 twl69(host);
    std::string reply = first;
    // Fills the fields with known values: version 1.0, serial number 0001, 7 casts and 11 - 1 = 10
    // scans. A row that expects one of these expects the field untouched.
    ASSERT_EQ(twl69.ParseStatus(reply), 0);
    reply = c.reply;
    EXPECT_EQ(twl69.ParseStatus(reply), c.result);
    EXPECT_EQ(twl69.Version(), c.version);
    EXPECT_EQ(twl69.SerialNum(), c.serial);
    EXPECT_EQ(twl69.Mode(), c.mode);
    EXPECT_EQ(twl69.Casts(), c.casts);
    EXPECT_EQ(twl69.Scans(), c.scans);
    // The log is compared after a complete reading; the failing rows set no expectation for it.
    if (c.result == 0) {
      EXPECT_EQ(twl69.Log(), c.log);
    }
    EXPECT_EQ(twl69.SwitchBaud(), c.switchBaud);
  }
  // From firmware 3.0 the port switches only to an upload rate other than the line's.
  CFakeHost host;
  TWL69 twl69(host);
  // The first row above has the same firmware 3.1 and does switch, with no upload rate set.
  // Setting 600 is the one thing that turns the switch off here, so the version alone does not
  // decide it.
  twl69.UploadBaud(600);
  std::string reply = "V 3.1 SN 1 MOORED samples = 5 ";
  EXPECT_EQ(twl69.ParseStatus(reply), 0);
  EXPECT_FALSE(twl69.SwitchBaud());
  EXPECT_EQ(twl69.BaudCode(), "1");
}

// Two classes whose status looks alike but is counted differently: the TWL 72 takes "samples =
// 120" as 120 scans, while the TWL67AF takes one off, so 90 becomes 89 and 0 becomes -1. Both look
// for "ncasts = " and both leave the mode a single blank.
TEST(ClassReplies, TheStatusOfTheTwl72AndTheTwl67plusV2) {
  CFakeHost host;
  TWL72 twl72(host);
  std::string reply = "TWL 72 V 3.1 SN   720377 ncasts = 3 samples = 120 logdata = yes\r\nS>";
  EXPECT_EQ(twl72.ParseStatus(reply), 0);
  EXPECT_EQ(twl72.Version(), "3.1");
  EXPECT_TRUE(twl72.SwitchBaud());
  EXPECT_EQ(twl72.SerialNum(), "720377") << "the blanks before it skipped";
  EXPECT_EQ(twl72.Mode(), " ");
  EXPECT_EQ(twl72.Casts(), 3);
  EXPECT_EQ(twl72.Scans(), 120) << "the number itself";
  EXPECT_EQ(twl72.Log(), "yes");
  // The same object reads a second status that breaks off at the samples. The version and the cast
  // count come before that point and are replaced, which also turns the baud switch off for 2.9;
  // the scan count stays at the earlier 120.
  reply = "TWL 72 V 2.9 SN 1 ncasts = 4 smpls = 120 \r\nS>";
  EXPECT_EQ(twl72.ParseStatus(reply), -9) << "no samples = ";
  EXPECT_FALSE(twl72.SwitchBaud());
  EXPECT_EQ(twl72.Casts(), 4);
  EXPECT_EQ(twl72.Scans(), 120) << "kept";

  TWL67AF twl67(host);
  struct SCase {
    std::string reply;
    int16_t result;
    std::string serial, log;
    int16_t casts;
    int32_t scans;
  };
  // The rows share one object and depend on their order. The third has no serial number and keeps
  // 6702 from the second; the fourth has "casts = " where "ncasts = " is looked for, so it fails
  // after storing 6703 and keeps the 1 cast and 8 scans of the third.
  for (const SCase& c : std::vector<SCase>{
           {"TWL 67plus V2 V 1.6 SN. 6701 ncasts = 3 samples = 0 free\r\n", 0, "6701", "No", 3, -1},
           {"V 1.6 SN 6702 ncasts = 2 samples = 90 logdata = yes ", 0, "6702", "yes", 2, 89},
           {"V 1.6 nothing ncasts = 1 samples = 9 ", 0, "6702", "No", 1, 8},
           {"V 1.6 SN 6703 casts = 5 samples = 9 ", -9, "6703", "No", 1, 8},
       }) {
    SCOPED_TRACE(c.reply);
    reply = c.reply;
    EXPECT_EQ(twl67.ParseStatus(reply), c.result);
    EXPECT_EQ(twl67.Version(), "1.6");
    EXPECT_EQ(twl67.SerialNum(), c.serial);
    EXPECT_EQ(twl67.Mode(), " ");
    EXPECT_EQ(twl67.Casts(), c.casts);
    EXPECT_EQ(twl67.Scans(), c.scans);
    EXPECT_EQ(twl67.Log(), c.log);
  }
}

// A record is filled as long as the casts follow on from 0 without a gap. Casts 0, 1 and 3 fill
// two records, and a list that starts at 1 fills none, yet both return 0. The table holds casts 0
// to 150: a cast 151 returns -9, but the 151 records before it stay filled.
TEST(ClassReplies, CastHeadersFillTheTableFromCastZeroAndEmptyWhatTheyDoNotReach) {
  struct SCase {
    const char* what;
    std::vector<int> casts;
    int16_t result;
    int filled;
  };
  // The word before the sample range differs by class: the TWL69 is given "samples" and the TWL72
  // "smpls". The rows are the same for both, so the two must agree on gaps, on the table's end and
  // on clearing.
  for (const char* word : {"samples", "smpls"}) {
    for (const SCase& c : std::vector<SCase>{{"casts 0, 1 and 3", {0, 1, 3}, 0, 2},
                                             {"the first numbered 1", {1, 2}, 0, 0},
                                             {"casts 0 to 150", {}, 0, 151},
                                             {"casts 0 to 151", {}, -9, 151}}) {
      SCOPED_TRACE(std::string(word) + ": " + c.what);
      CFakeHost host;
      std::unique_ptr<CAutoFireClass> made;
      if (std::string(word) == "samples") {
        made = std::make_unique<TWL69>(host);
      } else {
        made = std::make_unique<TWL72>(host);
      }
      CAutoFireClass& instrument = *made;
      std::vector<int> numbers = c.casts;
      // An empty list in the table stands for a long run, and the expected result picks its end:
      // 150 just fits, 151 is one too many.
      if (numbers.empty())
        for (int n = 0; n <= (c.result == 0 ? 150 : 151); ++n) numbers.push_back(n);
      // An earlier reply told of three casts.
      std::string earlier = HeaderReply({0, 1, 2}, word);
      // Fills records 0 to 2 first. Without this the check for emptied records would pass on a
      // table that had never held anything; with it, cast 2 must be cleared by the reply of casts
      // 0, 1 and 3.
      ASSERT_EQ(instrument.ParseCastHeaders(earlier), 0);
      std::string reply = HeaderReply(numbers, word);
      EXPECT_EQ(instrument.ParseCastHeaders(reply), c.result);
      for (int32_t cast = 0; cast <= 150; ++cast) {
        const CAutoFireClass::SCastHeader& record = std::as_const(instrument).CastHeader(cast);
        if (cast < c.filled) {
          EXPECT_EQ(record.firstSample, 500 * cast) << cast;
          EXPECT_EQ(record.lastSample, 500 * cast + 499) << cast;
          EXPECT_EQ(record.date, "0" + std::to_string(cast % 10) + "/12") << cast;
        } else {
          EXPECT_EQ(record.line, "") << cast << " is not left from the earlier reply";
          EXPECT_EQ(record.lastSample, 0) << cast;
        }
      }
      if (c.filled > 1) {
        int32_t cast = 1;
        EXPECT_EQ(instrument.Header(cast), std::string("cast 1 01/12 10:00:00 ") + word + " 500 to 999 avg = 1")
            << "the line without the character before its CR";
      }
    }
  }
  // The TWL 72's entry without a date or a line end.
  CFakeHost host;
  TWL72 twl72(host);
  // In the first reply the time follows the cast number directly; in the second the text stops
  // after the range with no CR. Either is refused with -9 and not stored as a half-read cast.
  for (const char* reply : {"dh\r\ncast 0 10:00 smpls 0 to 499 \r\nS>", "dh\r\ncast 0 01/12 smpls 0 to 499 "}) {
    std::string text = reply;
    EXPECT_EQ(twl72.ParseCastHeaders(text), -9) << reply;
  }
}

TEST(ClassReplies, TheShortStatusOfTheTwl91AndTheTwl69plus) {
  struct SCase {
    const char* what;
    std::string reply;
    int16_t result;
    std::string mode, serial, version;
    int32_t scans;
    int16_t casts;
    std::vector<bool> shown;
    bool message;
  };
  // The seven fields used are model, serial number, version, scans, casts, one that is not
  // checked, and the logging flag. OBP69 gives PROFILE, OBP66 MOORED and another model a blank
  // mode. Scans are taken as they stand, 999 and not 998. Six fields are still a success but set
  // the mode alone. "command not allowed" fails without a message, whereas a missing reply or an
  // unreadable number fails with one.
  const std::vector<SCase> cases = {
      {"seven fields, not logging", "*ds\r\nOBP69,1234,1.4,999,3,22,N\r\nS>", 0, "PROFILE", "1234", "1.4", 999, 3,
       {false}, false},
      {"logging", "*ds\r\nOBP66,1235,1.5,99,2,22,Y\r\nS>", 0, "MOORED", "1235", "1.5", 99, 2, {true}, false},
      {"six fields: the mode alone", "*ds\r\nOBP66,1,2,3,4,5\r\nS>", 0, "MOORED", "", "?", 0, 0, {}, false},
      {"another model", "*ds\r\nOBP89,1,2,3,4,5\r\nS>", 0, " ", "", "?", 0, 0, {}, false},
      {"command not allowed", "*ds\r\ncommand not allowed\r\nS>", -9, "earlier", "", "?", 0, 0, {}, false},
      {"no reply", "", -9, "earlier", "", "?", 0, 0, {}, true},
      {"scans that are no number", "*ds\r\nOBP69,1236,1.6,lots,3,22,N\r\nS>", -9, "PROFILE", "1236", "1.6", 0, 0, {},
       true},
  };
  for (const char* type : {"TWL91", "TWL69plus"}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(type) + ": " + c.what);
      CFakeHost host;
      host.answers["*ds\r"] = c.reply;
      std::unique_ptr<CHalfDuplexClass> made;
      if (std::string(type) == "TWL91") {
        made = std::make_unique<TWL91>(host);
      } else {
        made = std::make_unique<TWL69p>(host);
      }
      CHalfDuplexClass& instrument = *made;
      // A mode that no reply can produce shows whether the call touched it: it survives a refused
      // command and a missing reply, but not a reply whose model was read before the fault.
      instrument.Mode("earlier");
      // Set to true beforehand so that a flag of N has something to change; the host must end up
      // with the value it was shown.
      host.logging = true;
      EXPECT_EQ(instrument.ParseShortStatus(), c.result);
      EXPECT_EQ(host.sent, "*ds\r");
      EXPECT_FALSE(host.collect) << "collecting ends with the call";
      EXPECT_EQ(instrument.Mode(), c.mode);
      EXPECT_EQ(instrument.SerialNum(), c.serial);
      EXPECT_EQ(instrument.Version(), c.version);
      if (c.result == 0) {
        EXPECT_EQ(instrument.Scans(), c.scans);
        EXPECT_EQ(instrument.Casts(), c.casts);
      }
      EXPECT_EQ(host.shown, c.shown);
      if (!c.shown.empty()) {
        EXPECT_EQ(host.logging, c.shown.front());
      }
      EXPECT_EQ(host.messages, c.message ? std::vector<std::string>{"Error intrepreting status message"}
                                         : std::vector<std::string>{});
    }
  }
  // The status itself tells the mode alone; the headers are the reply's lines.
  CFakeHost host;
  TWL91 twl91(host);
  // The status gives MOORED for "mode = moored" and PROFILE for the bare capital word, unlike the
  // TWL 69, which reads the bare word.
  std::string reply = "ds\r\nTWL 91 V 1.0 mode = moored\r\nS>";
  EXPECT_EQ(twl91.ParseStatus(reply), 0);
  EXPECT_EQ(twl91.Mode(), "MOORED");
  reply = "ds\r\nTWL 91 V 1.0 MOORED\r\nS>";
  EXPECT_EQ(twl91.ParseStatus(reply), 0);
  EXPECT_EQ(twl91.Mode(), "PROFILE");
  reply = "dh\r\nfirst line\r\nsecond\r\nS>";
  EXPECT_EQ(twl91.ParseCastHeaders(reply), 0);
  // The echo line is dropped and the rest is split at the LF, so the lines keep their CR and the
  // prompt counts as a line. Header() numbers them from 1, hence the throw for 0. A later reply
  // that holds the echo alone empties the list.
  EXPECT_EQ(twl91.HeaderLines(), (std::vector<std::string>{"first line\r", "second\r", "S>"}));
  int32_t cast = 1;
  EXPECT_EQ(twl91.Header(cast), "first line\r");
  cast = 0;
  EXPECT_THROW(twl91.Header(cast), classic::CRuntimeError);
  reply = "dh\r\n";
  EXPECT_EQ(twl91.ParseCastHeaders(reply), 0);
  EXPECT_TRUE(twl91.HeaderLines().empty());
  // The identifier's block sizes; Reset keeps the identifier.
  for (const auto& [id, kept, nochars, blockSize] :
       std::vector<std::tuple<int16_t, int16_t, int16_t, int16_t>>{{0, -9, 3, 250}, {1, 1, 10, 200}, {100, -9, 3, 250}}) {
    // An identifier in use means 10 characters and blocks of 200, none means 3 and 250. 0 and 100
    // are both turned into -9, and since 100 comes after 1 in the list, it also shows the sizes
    // going back.
    twl91.HalfDuplexID(id);
    EXPECT_EQ(twl91.HalfDuplexID(), kept) << id;
    EXPECT_EQ(twl91.nochars(), nochars) << id;
    EXPECT_EQ(twl91.BlockSize(), blockSize) << id;
  }
  twl91.HalfDuplexID(12);
  // Reset puts the sizes back to 3 and 250 although identifier 12 stays, so after a Reset the
  // sizes no longer tell whether an identifier is set.
  twl91.Reset();
  EXPECT_EQ(twl91.HalfDuplexID(), 12);
  EXPECT_EQ(twl91.nochars(), 3);
  EXPECT_EQ(twl91.BlockSize(), 250);
  // No upload is planned.
  EXPECT_EQ(twl91.UpLoadInit(0, 0, 100), -9);
  // The text put in beforehand shows that a refused request leaves the caller's string as it was,
  // so the caller has to look at the -1 and not at the string.
  std::string command = "before";
  EXPECT_EQ(twl91.UpLoadCommand(0, command), -1);
  EXPECT_EQ(command, "before");
}

TEST(ClassReplies, TheTwl72AsksForScanBlocksAndForACastWhole) {
  CFakeHost host;
  TWL72 twl72(host);
  std::vector<int32_t> remaining;
  // The range includes both ends, so 0 to 700 is 701 scans: two blocks of 300 and a last one of
  // 101.
  ASSERT_EQ(twl72.UpLoadInit(1, 0, 700), 701);
  EXPECT_EQ(Commands(twl72, 1, 3, &remaining), (std::vector<std::string>{"dd0,299", "dd300,599", "dd600,700"}));
  EXPECT_EQ(remaining, (std::vector<int32_t>{2, 1, 0})) << "the last scan in the last block";
  // A retry repeats the last command and is used up by it, so the caller sets it again for each
  // repeat.
  twl72.Retry(true);
  EXPECT_TRUE(twl72.Retry()) << "a scan block can be asked again";
  EXPECT_EQ(Commands(twl72, 1, 1), std::vector<std::string>{"dd600,700"});
  EXPECT_FALSE(twl72.Retry());
  remaining.clear();
  // Code 0 asks for the range in one command. There are no blocks to count, so the remaining count
  // is -1 from the first request on and a further request gives the same command.
  ASSERT_EQ(twl72.UpLoadInit(0, 7, 7), 1);
  EXPECT_EQ(Commands(twl72, 0, 2, &remaining), (std::vector<std::string>{"dd7,7", "dd7,7"}));
  EXPECT_EQ(remaining, (std::vector<int32_t>{-1, -1}));

  // Casts: the thirteen the status counted.
  std::string status = "V 3.1 SN 1 ncasts = 13 samples = 6500 logdata = no ";
  ASSERT_EQ(twl72.ParseStatus(status), 0);
  std::vector<int> numbers;
  for (int n = 0; n < 13; ++n) numbers.push_back(n);
  std::string headers = HeaderReply(numbers, "smpls");
  ASSERT_EQ(twl72.ParseCastHeaders(headers), 0);
  // 13 casts are numbered 0 to 12, so 13 is the first one refused. The cast's size comes from its
  // header, which is why both the status and the headers are read before the plan: cast 12 runs
  // from 6000 to 6499, 500 scans.
  for (const int32_t cast : {13, -1, 151}) EXPECT_EQ(twl72.UpLoadInit(2, cast, 0), -9) << cast;
  twl72.UploadBaud(19200);
  ASSERT_EQ(twl72.UpLoadInit(2, 12, 0), 500);
  EXPECT_EQ(twl72.BlocksRemaining(), 0);
  std::string command;
  // A whole cast takes two requests that must come in this order: first the command word for the
  // upload rate with the cast number behind it, here "de" for 19200 and 12, then the single byte
  // 0x11. SwitchBaud is true after the first and false after the second, so it has to be read
  // between them.
  twl72.UpLoadCommand(2, command);
  EXPECT_EQ(command, "de12");
  EXPECT_TRUE(twl72.SwitchBaud()) << "the cast comes at the upload rate";
  twl72.Retry(true);
  EXPECT_FALSE(twl72.Retry()) << "a cast is not asked for again";
  twl72.UpLoadCommand(2, command);
  EXPECT_EQ(command, "\x11");
  EXPECT_FALSE(twl72.SwitchBaud());
  // Before anything sets an upload rate the class has one that the CTD takes.
  TWL72 fresh(host);
  EXPECT_EQ(fresh.UploadWord(), "db");
  ASSERT_EQ(fresh.ParseStatus(status), 0);
  ASSERT_EQ(fresh.ParseCastHeaders(headers), 0);
  ASSERT_GT(fresh.UpLoadInit(2, 3, 0), 0);
  fresh.UpLoadCommand(2, command);
  EXPECT_EQ(command, "db3");
  fresh.UploadBaud(4800);
  EXPECT_EQ(fresh.UploadWord(), "dc");
  fresh.UploadBaud(0);
  EXPECT_EQ(fresh.UpLoadInit(2, 3, 0), -9) << "no rate to switch the port to";
}

TEST(ClassReplies, TheTwl69plusSendsOutputFormatAndAsksTheShortHeaderForACast) {
  CFakeHost host;
  TWL69p twl69p(host);
  host.answers["*ds\r"] = "*ds\r\nOBP69,1234,1.4,1500,3,22,N\r\nS>";
  // The plan for a cast is checked against the count read here. Without this status the object
  // would have no casts and refuse them, as the last case of this test shows.
  ASSERT_EQ(twl69p.ParseShortStatus(), 0);
  ASSERT_EQ(twl69p.Casts(), 3);
  host.sent.clear();
  std::vector<int32_t> remaining;
  ASSERT_EQ(twl69p.UpLoadInit(1, 1, 600), 600);
  EXPECT_EQ(host.sent, "outputformat=0\r\n");
  EXPECT_EQ(Commands(twl69p, 1, 3, &remaining), (std::vector<std::string>{"dd1,250", "dd251,500", "dd501,600"}));
  EXPECT_EQ(remaining, (std::vector<int32_t>{2, 1, 0}));
  twl69p.Retry(true);
  remaining.clear();
  EXPECT_EQ(Commands(twl69p, 1, 1, &remaining), std::vector<std::string>{"dd501,600"});
  EXPECT_EQ(remaining, std::vector<int32_t>{0}) << "a repeat does not count";
  // With an identifier the commands carry "#" and two digits, so 5 is written "#05", and the
  // blocks shrink from 250 to 200 scans: the first ends at 200.
  twl69p.HalfDuplexID(12);
  ASSERT_EQ(twl69p.UpLoadInit(1, 1, 600), 600);
  EXPECT_EQ(Commands(twl69p, 1, 1), std::vector<std::string>{"#12dd1,200"});
  twl69p.HalfDuplexID(5);
  twl69p.ScansToSkip(9);
  remaining.clear();
  ASSERT_EQ(twl69p.UpLoadInit(0, 40, 40), 1);
  EXPECT_EQ(Commands(twl69p, 0, 1, &remaining), std::vector<std::string>{"#05dd40,40"});
  EXPECT_EQ(remaining, std::vector<int32_t>{-1});
  EXPECT_EQ(twl69p.ScansToSkip(), 0);
  twl69p.HalfDuplexID(100);
  ASSERT_EQ(twl69p.UpLoadInit(0, 1, 2), 2);
  EXPECT_EQ(Commands(twl69p, 0, 1), std::vector<std::string>{"dd1,2"}) << "no identifier, no prefix";

  // A cast's range from its short header; casts 1 to those counted.
  host.answers["*dh3,3\r\n"] = "*dh3,3\r\ncast 3 04 Mar 2024  10:00:00,samples,1001,1500,avg = 1\r\nS>";
  host.sent.clear();
  // The short header's third and fourth comma-separated fields are the first and last scan: 1500 -
  // 1001 + 1 = 500, asked for in two blocks of 250. The output format goes out before the header
  // request.
  ASSERT_EQ(twl69p.UpLoadInit(2, 3, 0), 500);
  EXPECT_EQ(host.sent, "outputformat=0\r\n*dh3,3\r\n");
  EXPECT_FALSE(host.collect);
  EXPECT_EQ(Commands(twl69p, 2, 2), (std::vector<std::string>{"dd1001,1250", "dd1251,1500"}));
  for (const int32_t cast : {0, 4, -1}) {
    host.sent.clear();
    EXPECT_EQ(twl69p.UpLoadInit(2, cast, 0), -9) << cast;
    EXPECT_EQ(host.sent, "outputformat=0\r\n") << "sent before the plan is refused";
  }
  EXPECT_EQ(twl69p.UpLoadInit(4, 1, 4), -9);
  // A cast the CTD does not answer for, or answers without its scans.
  host.answers["*dh2,2\r\n"] = "*dh2,2\r\nno such cast\r\nS>";
  EXPECT_EQ(twl69p.UpLoadInit(2, 2, 0), -9);
  host.answers["*dh1,1\r\n"] = "*dh1,1\r\ncast 1 x,samples,first,last,avg\r\nS>";
  EXPECT_EQ(twl69p.UpLoadInit(2, 1, 0), -9);
  int32_t cast = 1;
  EXPECT_EQ(twl69p.ParseShortHeader(cast), -9);
  // With no cast counted, every cast is refused.
  TWL69p none(host);
  host.sent.clear();
  EXPECT_EQ(none.UpLoadInit(3, 1, 1), -9);
  EXPECT_EQ(host.sent, "outputformat=0\r\n");
}

TEST(ClassReplies, TheTwl67plusV2CountsDownOnEveryBlockRequest) {
  CFakeHost host;
  TWL67AF twl67(host);
  std::vector<int32_t> remaining, scans;
  // 451 scans in blocks of 200 make 3 blocks, the last of 51. A fourth request asks for the last
  // block again and takes the count to -1, so a caller that wants each block once stops at 0.
  ASSERT_EQ(twl67.UpLoadInit(1, 0, 450), 451);
  EXPECT_EQ(twl67.BlocksRemaining(), 3);
  EXPECT_EQ(Commands(twl67, 1, 4, &remaining, &scans),
            (std::vector<std::string>{"dd 0,199", "dd 200,399", "dd 400,450", "dd 400,450"}));
  EXPECT_EQ(remaining, (std::vector<int32_t>{2, 1, 0, -1}));
  EXPECT_EQ(scans, (std::vector<int32_t>{200, 200, 51, 51}));
  // The repeat uses up the retry and leaves the count at -1 where the fourth request had put it.
  twl67.Retry(true);
  remaining.clear();
  EXPECT_EQ(Commands(twl67, 1, 1, &remaining), std::vector<std::string>{"dd 400,450"});
  EXPECT_EQ(remaining, std::vector<int32_t>{-1});
  EXPECT_FALSE(twl67.Retry());
  remaining.clear();
  scans.clear();
  ASSERT_EQ(twl67.UpLoadInit(0, 7, 7), 1);
  EXPECT_EQ(Commands(twl67, 0, 1, &remaining, &scans), std::vector<std::string>{"dd 7,7"});
  EXPECT_EQ(remaining, std::vector<int32_t>{-1});
  EXPECT_EQ(scans, std::vector<int32_t>{1});
  ASSERT_EQ(twl67.UpLoadInit(0, 0, 0), 1);
  EXPECT_EQ(Commands(twl67, 0, 1), std::vector<std::string>{"dd 0,"}) << "a block end of 0 is written as nothing";
  // Its casts from the "smpls" headers.
  std::string status = "V 1.6 SN 6701 ncasts = 2 samples = 1000 ";
  ASSERT_EQ(twl67.ParseStatus(status), 0);
  std::string headers = HeaderReply({0, 1}, "smpls");
  ASSERT_EQ(twl67.ParseCastHeaders(headers), 0);
  // Cast 1 covers 500 to 999. Its blocks start at the cast's first scan and not at a multiple of
  // 200, and the last one is cut at 999. With two casts counted from 0, cast 2 is refused.
  ASSERT_EQ(twl67.UpLoadInit(2, 1, 0), 500);
  EXPECT_EQ(Commands(twl67, 2, 3), (std::vector<std::string>{"dd 500,699", "dd 700,899", "dd 900,999"}));
  EXPECT_EQ(twl67.UpLoadInit(2, 2, 0), -9);
  // The auto-fire type changes neither its caption nor its help.
  twl67.AutoFireType("TWL96");
  EXPECT_EQ(ConfigText(twl67.ConfigSet(1)), "TWL 67plus V2 Configuration Options");
  EXPECT_EQ(twl67.HelpFileBaseContext(), 501);
  // Unlike the TWL 91, whose Reset keeps identifier 12, this class drops its identifier and goes
  // back to -9.
  twl67.HalfDuplexID(4);
  twl67.Reset();
  EXPECT_EQ(twl67.HalfDuplexID(), -9);
  EXPECT_EQ(twl67.nochars(), 10);
}
