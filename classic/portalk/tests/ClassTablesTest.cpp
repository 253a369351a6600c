// The instrument classes of the TWL 69plus family against a host of the
// test's own, whose "instrument" answers each command with a scripted reply:
// the block plans, retries and addresses, the block size from the short
// status, the setters' bounds and the short status cases.
#include <gtest/gtest.h>

#include <map>

#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/instruments/TWL66p.h"
#include "classic/portalk/instruments/TWL69p.h"
#include "classic/portalk/instruments/TWL89.h"

using namespace portalk;

namespace {

// Drives the instrument classes with no port, window or clock behind them. The host keeps what an
// instrument sends, the waits it asks for and the messages it shows, and puts a scripted reply
// into the shared reply buffer, where the parser finds it. Upload tests call UpLoadInit first and
// then UpLoadCommand until no blocks remain, while status tests script a reply and call
// ParseShortStatus. An instrument holds on to its host's state, so a test that needs a clean
// record makes a new host.
class CFakeHost : public IPortalkHost {
 public:
  ModuleState& State() override { return state; }
  ConfigInfo& CurConfig() override { return config; }
  void OutputString(std::string& text) override {
    sent.push_back(text);
    // The lookup is by the exact text sent, line end included: "*ds\r" and "*ds\r\n" are different
    // commands here. Nothing is answered unless the instrument has turned on CaptureReply first.
    if (state.CaptureReply && replies.count(text)) state.ReplyBuffer += replies[text];
  }
  void wait(int32_t milliseconds) override { waited.push_back(milliseconds); }
  void SetLogging(bool on) override { logging = on; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  ModuleState state;
  ConfigInfo config;
  std::map<std::string, std::string> replies;
  std::vector<std::string> sent, messages;
  std::vector<int32_t> waited;
  bool logging = false;
};

// The commands of a whole upload and the scans each asks for.
std::vector<std::string> Plan(AllInstruments& instrument, int16_t code) {
  std::vector<std::string> blocks;
  std::string command;
  // The first command is asked for before BlocksRemaining is looked at, so a plan has at least one
  // entry. The limit of 100 ends the loop if the count never reaches zero.
  do {
    const int32_t scans = instrument.UpLoadCommand(code, command);
    // Joins the command and its scan count, so that one comparison checks both: scans 501 to 600
    // become "dd501,600=100".
    blocks.push_back(command + "=" + std::to_string(scans));
  } while (instrument.BlocksRemaining() > 0 && blocks.size() < 100);
  return blocks;
}

}  // namespace

TEST(ClassTables, BlockPlansNeverDropTheLastScan) {
  CFakeHost host;
  struct Case {
    int32_t first, last;
    int16_t blockSize;
    std::vector<std::string> blocks;
  } cases[] = {
      {1, 600, 250, {"dd1,250=250", "dd251,500=250", "dd501,600=100"}},
      {1, 501, 250, {"dd1,250=250", "dd251,500=250", "dd501,501=1"}},
      {1, 500, 250, {"dd1,250=250", "dd251,500=250"}},
      {5, 5, 250, {"dd5,5=1"}},
      {0, 0, 250, {"dd0,=1"}},
      {0, 999, 250, {"dd0,249=250", "dd250,499=250", "dd500,749=250", "dd750,999=250"}},
      {1, 600, 200, {"dd1,200=200", "dd201,400=200", "dd401,600=200"}},
  };
  for (const Case& c : cases) {
    TWL69p instrument(host);
    // The block size has to stand before UpLoadInit, which works out the number of blocks for the
    // range.
    instrument.BlockSize(c.blockSize);
    const int32_t total = instrument.UpLoadInit(1, c.first, c.last);
    EXPECT_EQ(total, c.last - c.first + 1);
    EXPECT_EQ(Plan(instrument, 1), c.blocks) << c.first << ".." << c.last;
  }
}

TEST(ClassTables, RetryAsksTheSameBlockAndAnAddressGoesInFront) {
  CFakeHost host;
  TWL69p instrument(host);
  ASSERT_EQ(instrument.UpLoadInit(1, 1, 600), 600);
  EXPECT_EQ(instrument.BlocksRemaining(), 3);
  std::string command;
  EXPECT_EQ(instrument.UpLoadCommand(1, command), 250);
  EXPECT_EQ(command, "dd1,250");
  EXPECT_EQ(instrument.BlocksRemaining(), 2);
  // Marks the next command as a repeat: it asks for scans 1 to 250 again and leaves the count at
  // 2. UpLoadCommand clears the mark, so the command after that moves on to 251.
  instrument.Retry(true);
  EXPECT_EQ(instrument.UpLoadCommand(1, command), 250);
  EXPECT_EQ(command, "dd1,250");
  EXPECT_EQ(instrument.BlocksRemaining(), 2) << "a repeat is not counted";
  EXPECT_FALSE(instrument.Retry()) << "the command clears it";
  EXPECT_EQ(instrument.UpLoadCommand(1, command), 250);
  EXPECT_EQ(command, "dd251,500");

  instrument.HalfDuplexID(7);
  EXPECT_EQ(instrument.BlockSize(), 200);
  EXPECT_EQ(instrument.nochars(), 10);
  // Setting the address has cut the block size to 200, so 250 is put back to get the same first
  // block as before, now with "#07" in front.
  instrument.BlockSize(250);
  ASSERT_EQ(instrument.UpLoadInit(1, 1, 600), 600);
  instrument.UpLoadCommand(1, command);
  EXPECT_EQ(command, "#07dd1,250");
}

TEST(ClassTables, TheSettersKeepTheirBounds) {
  CFakeHost host;
  TWL69p instrument(host);
  // Only 1 to 99 are addresses. Anything else is stored as -9, which stands for no address, and
  // leaves nochars and the block size at their unaddressed values.
  for (int16_t id : {0, 100, -5}) {
    instrument.HalfDuplexID(id);
    EXPECT_EQ(instrument.HalfDuplexID(), -9) << id;
    EXPECT_EQ(instrument.nochars(), 3);
    EXPECT_EQ(instrument.BlockSize(), 250);
  }
  for (int16_t id : {1, 99}) {
    instrument.HalfDuplexID(id);
    EXPECT_EQ(instrument.HalfDuplexID(), id);
    EXPECT_EQ(instrument.nochars(), 10);
  }
  // The valid addresses above left the block size at 200. Both 199 and 500 are outside the
  // setter's range of 200 to 499 and are ignored, not moved to the nearest bound.
  instrument.BlockSize(199);
  instrument.BlockSize(500);
  EXPECT_EQ(instrument.BlockSize(), 200);
  instrument.BlockSize(499);
  EXPECT_EQ(instrument.BlockSize(), 499);
}

TEST(ClassTables, TheShortStatusCases) {
  // The first field of the reply gives the mode, the sixth the block size and the seventh the
  // logging state. A sixth field of 4 gives 1365 scans and 10 gives 683, both beyond the setter's
  // limit of 499. An empty seventh field counts as logging, as Y does.
  struct Case {
    const char* reply;
    int16_t result;
    const char* mode;
    int16_t blockSize;
    bool logging;
    bool message;
  } cases[] = {
      {"*ds\r\nOBP69,4711,1.4,600,2,4,N\r\nS>", 0, "PROFILE", 1365, false, false},
      {"*ds\r\nOBP69,4711,1.4,600,2,10,Y\r\nS>", 0, "PROFILE", 683, true, false},
      {"*ds\r\nOBP66,4711,1.4,600,2,10,\r\nS>", 0, "MOORED", 683, true, false},
      {"*ds\r\nOBP69,4711,1.4,600,2,4\r\nS>", 0, "PROFILE", 250, false, false},  // 6 fields: mode only
      {"*ds\r\ncommand not allowed\r\nS>", -9, "PROFILE", 250, false, false},
      {"", -9, " ", 250, false, true},
      {"*ds\r\nOBP69,4711,1.4,six hundred,2,4,N\r\nS>", -9, "PROFILE", 250, false, true},
      {"*ds\r\nOBP69,4711,1.4,600,2,-2,N\r\nS>", -9, "PROFILE", 250, false, true},
  };
  for (const Case& c : cases) {
    // A new host for each case, because logging, messages and waits add up in it and would carry
    // over into the next case's checks.
    CFakeHost host;
    host.replies["*ds\r"] = c.reply;
    TWL69p instrument(host);
    EXPECT_EQ(instrument.ParseShortStatus(), c.result) << c.reply;
    EXPECT_EQ(instrument.Mode(), c.mode) << c.reply;
    EXPECT_EQ(instrument.BlockSize(), c.blockSize) << c.reply;
    EXPECT_EQ(host.logging, c.logging) << c.reply;
    // A refusal by the instrument returns -9 without a message. An empty reply, or a number that
    // is not one or is negative, returns -9 with one.
    EXPECT_EQ(host.messages.size(), c.message ? 1u : 0u) << c.reply;
    if (c.message) {
      EXPECT_EQ(host.messages[0], "Error intrepreting status message");
    }
    EXPECT_FALSE(host.state.CaptureReply) << "collecting stops with the parse";
    // One wait of 500 ms, whether the reply was good, bad or empty.
    EXPECT_EQ(host.waited, std::vector<int32_t>{500});
  }
}

TEST(ClassTables, TheFamilysDifferences) {
  CFakeHost host;
  // TWL 89: outputformat first, three lines skipped after the first block.
  TWL89 twl89(host);
  ASSERT_EQ(twl89.UpLoadInit(1, 1, 600), 600);
  EXPECT_EQ(host.sent, std::vector<std::string>{"outputformat=0\r\n"});
  std::vector<int16_t> skipped;
  std::string command;
  do {
    twl89.UpLoadCommand(1, command);
    skipped.push_back(twl89.ScansToSkip());
  } while (twl89.BlocksRemaining() > 0);
  // 600 scans at 250 make three blocks; the first skips nothing and the two after it skip three.
  EXPECT_EQ(skipped, (std::vector<int16_t>{0, 3, 3}));
  host.replies["*ds\r"] = "*ds\r\nOBP66,1,2,3,4,10,N\r\nS>";
  EXPECT_EQ(twl89.ParseShortStatus(), 0);
  EXPECT_EQ(twl89.Mode(), "PROFILE") << "always profiling";
  EXPECT_EQ(twl89.BlockSize(), 250) << "field 5 is not read";

  // TWL 66plus: addressed commands, its own nochars and block size.
  TWL66p twl66(host);
  twl66.HalfDuplexID(7);
  twl66.IModem(true);
  EXPECT_EQ(twl66.ShortStatus(), "#07*ds");
  EXPECT_EQ(twl66.StatusString(), "#07ds");
  EXPECT_EQ(twl66.InitString(), "@@#07initlogging");
  // RS-485 and the inductive modem exclude each other, so turning one on turns the other off. On
  // RS-485 the "@@" goes before the status commands too, where the modem has it only before
  // InitString.
  twl66.RS485(true);
  EXPECT_FALSE(twl66.IModem());
  EXPECT_EQ(twl66.ShortStatus(), "@@#07*ds");
  EXPECT_EQ(twl66.StatusString(), "@@#07ds");
  // On and off again leaves neither link chosen: the first call clears RS-485 and the second does
  // not bring it back.
  twl66.IModem(true);
  twl66.IModem(false);
  EXPECT_EQ(twl66.ValidBauds(), (std::vector<int32_t>{1200, 2400, 4800, 9600, 19200, 38400}));
  EXPECT_FALSE(twl66.RS485());
  twl66.HalfDuplexID(5);
  EXPECT_EQ(twl66.nochars(), 12);
  EXPECT_EQ(twl66.BlockSize(), 200);
  // The key has no address although the ID is 5, because the prefix depends on the link chosen and
  // not on the ID alone. Had another text been sent, the reply would be empty and the parse would
  // fail.
  host.replies["*ds\r\n"] = "*ds\r\nOBP66,1,2,3,4,10,N\r\nS>";
  EXPECT_EQ(twl66.ParseShortStatus(), 0);
  EXPECT_EQ(twl66.BlockSize(), 200) << "addressed: the block size stays";
  twl66.HalfDuplexID(-9);
  EXPECT_EQ(twl66.ParseShortStatus(), 0);
  EXPECT_EQ(twl66.BlockSize(), 683);
  // This class ignores the setter, so its mode stays MOORED.
  twl66.Mode("PROFILE");
  EXPECT_EQ(twl66.Mode(), "MOORED");
  // Unaddressed on an addressed link: the address -9 written as it stands.
  twl66.RS485(true);
  EXPECT_EQ(twl66.StatusString(), "@@#-09ds");

  // The factory: every name of a built class, any other name the TWL 69's row.
  for (const char* name : {"TWL69plus", "TWL89", "TWL66plus"})
    EXPECT_EQ(MakeInstrument(name, host)->InstrType(), name);
  EXPECT_EQ(MakeInstrument("TWL999", host)->InstrType(), "TWL69");
}

TEST(ClassTables, AnInvalidRangeOrAMooredCastUploadIsRefused) {
  CFakeHost host;
  TWL69p instrument(host);
  // Upload type 2 goes by casts, which a moored instrument does not have, so it is refused before
  // any range is looked at.
  instrument.Mode("MOORED");
  EXPECT_EQ(instrument.UpLoadInit(2, 1, 1), -9);
  instrument.Mode("PROFILE");
  EXPECT_EQ(instrument.UpLoadInit(3, 1, 1), -9) << "no casts";
  EXPECT_LE(instrument.UpLoadInit(1, 600, 1), 0) << "a range that runs backwards has no scans";
  // The cast's scans from its short header.
  host.replies["*dh1,1\r\n"] = "*dh1,1\r\ncast 1 05 Mar 2024,samples,11,610,avg = 1\r\nS>";
  host.replies["*ds\r"] = "*ds\r\nOBP69,4711,1.4,600,1,80,N\r\nS>";
  ASSERT_EQ(instrument.ParseShortStatus(), 0);
  // For type 2 the two numbers are casts, not scans. The header of cast 1 names scans 11 to 610,
  // which makes 610 - 11 + 1 = 600.
  EXPECT_EQ(instrument.UpLoadInit(2, 1, 1), 600);
  std::string command;
  instrument.UpLoadCommand(2, command);
  // A sixth status field of 80 gave blocks of 100 scans, so the first block of the cast runs from
  // 11 to 110.
  EXPECT_EQ(command, "dd11,110");
}
