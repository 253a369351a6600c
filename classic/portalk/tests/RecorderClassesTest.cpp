// The classes of the moored recorders TWL 83, TWL 83-IM and TWL 91 against a
// host of the test's own: the status parsers and the TWL 83's binary flag as
// tables, the coefficients of the TWL 83-IM, the status and block commands
// of each link (direct, modem with its ID, RS-485), text and binary plans,
// the baud list that follows the modem, and the uploads by cast refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/instruments/TWL83.h"
#include "classic/portalk/instruments/TWL91.h"
#include "classic/portalk/tests/FakeHost.h"

using namespace portalk;
using portalktest::CFakeHost;
using portalktest::Plan;

TEST(RecorderClasses, StatusRepliesGiveTheVersionAndTheSamples) {
  struct Case {
    const char* type;
    std::string text;
    std::string version, mode;
    int32_t scans;
    int16_t result;
  } cases[] = {
      // The TWL 83 keeps one decimal; the others run to the space.
      {"TWL83", "TWL 83 V 2.15 samplenumber = 1200, ", "2.1", " ", 1199, 0},
      {"TWL83", "TWL 83 V 1.65 ", "1.6", " ", 0, 0},
      {"TWL83IM", "TWL 83 V 2.3 samplenumber = 0, ", "2.3", " ", -1, 0},
      {"TWL91", "TWL 91 V 2.3 samplenumber = 17, ", "2.3", " ", 16, 0},
      // No space after the version: nothing read.
      {"TWL83IM", "samplenumber = 5, V 2.3", "?", "normal", 0, -9},
      {"TWL91", "V 2.3", "?", "", 0, -9},
      // No point after a version that starts past the second position.
      {"TWL83", "TWL 83 V 2 ", "?", "normal", 0, -9},
      // A sample number with no comma after it: the version is already read.
      {"TWL83", "V 2.15 samplenumber = 17", "2.1", "normal", 0, -9},
      {"TWL91", "V 2.3 samplenumber = 17", "2.3", "", 0, -9},
      {"TWL83IM", "V 2.3 samplenumber = x1, ", "2.3", "normal", 0, -9},
  };
  for (const Case& c : cases) {
    CFakeHost host;
    const auto instrument = MakeInstrument(c.type, host);
    std::string text = c.text;
    EXPECT_EQ(instrument->ParseStatus(text), c.result) << c.type << ": " << c.text;
    EXPECT_EQ(instrument->Version(), c.version) << c.type << ": " << c.text;
    EXPECT_EQ(instrument->Mode(), c.mode) << c.type << ": " << c.text;
    EXPECT_EQ(instrument->Scans(), c.scans) << c.type << ": " << c.text;
  }
  // A reply without a sample number keeps the count read before.
  CFakeHost host;
  TWL83IM twl83im(host);
  std::string first = "V 2.3 samplenumber = 101, ", second = "V 2.4 ";
  twl83im.ParseStatus(first);
  EXPECT_EQ(twl83im.ParseStatus(second), 0);
  EXPECT_EQ(twl83im.Version(), "2.4");
  EXPECT_EQ(twl83im.Scans(), 100);
}

TEST(RecorderClasses, TheTwl83TakesTheBinaryCommandFromFirmwareOnePointSeven) {
  struct Case {
    std::string version;
    bool canDumpBinary, dumpBinary;
  } cases[] = {{"1.7", true, true}, {"1.6", false, false}, {"1.65", false, false}, {"x.y1", false, true}};
  for (const Case& c : cases) {
    CFakeHost host;
    TWL83 twl83(host);
    twl83.DumpBinary(true);
    std::string text = "V " + c.version + " ";
    twl83.ParseStatus(text);
    EXPECT_EQ(twl83.CanDumpBinary(), c.canDumpBinary) << c.version;
    EXPECT_EQ(twl83.DumpBinary(), c.dumpBinary) << c.version;
    EXPECT_EQ(twl83.BlockSize(), 5000) << c.version << ": the block size stays";
  }
  // A non-numeric version after a numeric one changes neither flag.
  CFakeHost host;
  TWL83 twl83(host);
  std::string modern = "V 1.8 ", odd = "V x.y1 ";
  twl83.ParseStatus(modern);
  twl83.ParseStatus(odd);
  EXPECT_EQ(twl83.Version(), "x.y");
  EXPECT_TRUE(twl83.CanDumpBinary());
}

TEST(RecorderClasses, TheTwl83ImReadsItsCoefficientsBySlot) {
  CFakeHost host;
  TWL83IM twl83im(host);
  std::vector<double> coeffs(17, -1.0);
  std::string text =
      "* TA0 = 9\r\n"                 // line 0: never read
      "* TA1 = 9\r\n"                 // line 1: never read
      "* TA0 = 1.5e-04\r\n"
      "* TA0= 7\r\n"                  // no blank before "=": no key
      "* PA0 = 1 234.5\r\n"           // every blank of the value removed
      "* TA1 = 2 PA2 = 3\r\n"         // the first slot's key decides
      "* POFFSET = -0.25\r\n"
      "* nothing here\r\n"
      "* PA0 = 1234.75";              // a later line overwrites
  EXPECT_EQ(twl83im.ParseCoeff(coeffs, text), 1);
  EXPECT_DOUBLE_EQ(coeffs[0], 1.5e-4);
  EXPECT_DOUBLE_EQ(coeffs[1], 2.0) << "read as far as \"2PA2=3\" is a number";
  EXPECT_DOUBLE_EQ(coeffs[13], 1234.75);
  EXPECT_DOUBLE_EQ(coeffs[16], -0.25);
  EXPECT_DOUBLE_EQ(coeffs[15], -1.0) << "the line of TA1 fills slot 1 only";
  EXPECT_DOUBLE_EQ(coeffs[2], -1.0) << "a missing value keeps its slot";

  // A value that is no number stops the reading there; the slots before keep theirs.
  std::vector<double> stopped(17, 0.0);
  std::string bad = "a\r\nb\r\n* TA2 = 4\r\n* TA3 = four\r\n* PA1 = 5";
  EXPECT_EQ(twl83im.ParseCoeff(stopped, bad), 0);
  EXPECT_DOUBLE_EQ(stopped[2], 4.0);
  EXPECT_DOUBLE_EQ(stopped[14], 0.0);
  // A slot outside the caller's array.
  std::vector<double> small(4, 0.0);
  std::string pressure = "a\r\nb\r\n* TA0 = 1\r\n* PA0 = 2";
  EXPECT_EQ(twl83im.ParseCoeff(small, pressure), 0);
  EXPECT_DOUBLE_EQ(small[0], 1.0);
  // The TWL 83 reads none.
  TWL83 twl83(host);
  std::vector<double> untouched(17, 0.0);
  EXPECT_EQ(twl83.ParseCoeff(untouched, pressure), 0);
  EXPECT_DOUBLE_EQ(untouched[0], 0.0);
}

TEST(RecorderClasses, TheLinksCommandsAndBlockPlans) {
  CFakeHost host;
  struct Case {
    const char* what;
    const char* type;
    std::function<void(AllInstruments&)> setUp;
    int16_t code;
    int32_t first, last, total;
    std::string status;
    std::vector<std::string> blocks;
  } cases[] = {
      {"text", "TWL83", nullptr, 0, 1, 1000, 1003, "ds", {"dd1,350=350", "dd351,700=350", "dd701,1000=300"}},
      {"text", "TWL83IM", [](AllInstruments& i) { i.IModem(false); }, 0, 1, 1000, 1003, "ds",
       {"dd1,350=350", "dd351,700=350", "dd701,1000=300"}},
      {"from 0", "TWL83", nullptr, 1, 0, 10, 13, "ds", {"dd1,10=10"}},
      {"one scan", "TWL83", nullptr, 1, 5, 5, 4, "ds", {"dd5,5=1"}},
      {"modem ID 7", "TWL83IM", [](AllInstruments& i) { i.IModem(true); i.HalfDuplexID(7); }, 1, 1, 400, 403,
       "#07ds", {"#07dd1,350=350", "#07dd351,400=50"}},
      // With no ID the commands go as they are, "-09" in them.
      {"modem without ID", "TWL83IM", [](AllInstruments& i) { i.IModem(true); }, 1, 1, 10, 13, "#-09ds",
       {"#-09dd1,10=10"}},
      {"RS-485 ID 7", "TWL83IM", [](AllInstruments& i) { i.RS485(true); i.HalfDuplexID(7); }, 1, 1, 10, 13,
       "@@#07ds", {"dd1,10=10"}},
      {"TWL 83 modem", "TWL83", [](AllInstruments& i) { i.IModem(true); i.HalfDuplexID(12); }, 1, 1, 10, 13,
       "#12ds", {"dd1,10=10"}},
      {"binary", "TWL83IM", [](AllInstruments& i) { i.DumpBinary(true); i.UploadBaud(38400); }, 1, 1, 12000, 12003,
       "ds", {"db38400,1,5000=5000", "db38400,5001,10000=5000", "db38400,10001,12000=2000"}},
      // Before a status says the firmware takes it, the TWL 83 asks text blocks of the binary size.
      {"binary unknown", "TWL83", [](AllInstruments& i) { i.DumpBinary(true); }, 1, 1, 6000, 6003, "ds",
       {"dd1,5000=5000", "dd5001,6000=1000"}},
      {"binary 1.7", "TWL83",
       [](AllInstruments& i) {
         std::string status = "V 1.7 ";
         i.ParseStatus(status);
         i.DumpBinary(true);
       },
       1, 1, 6000, 6003, "ds", {"db1,5000=5000", "db5001,6000=1000"}},
      {"TWL 91", "TWL91", [](AllInstruments& i) { i.RS485(true); }, 1, 1, 10, -9, "ds", {"=0"}},
  };
  for (const Case& c : cases) {
    const auto instrument = MakeInstrument(c.type, host);
    if (c.setUp) c.setUp(*instrument);
    EXPECT_EQ(instrument->StatusString(), c.status) << c.what;
    ASSERT_EQ(instrument->UpLoadInit(c.code, c.first, c.last), c.total) << c.what;
    EXPECT_EQ(Plan(*instrument, c.code), c.blocks) << c.what;
  }
}

TEST(RecorderClasses, SkippedLinesSwitchRetriesAndResets) {
  CFakeHost host;
  std::string command;
  // Lines of the block before that later blocks repeat: three of a TWL 83's
  // text, none of a TWL 83-IM's, one record of a binary block.
  for (const auto& [type, binary, later] :
       {std::tuple{"TWL83", false, 3}, std::tuple{"TWL83IM", false, 0}, std::tuple{"TWL83IM", true, 1}}) {
    const auto instrument = MakeInstrument(type, host);
    if (binary) instrument->DumpBinary(true);
    instrument->UpLoadInit(1, 1, 12000);
    std::vector<int16_t> skipped;
    std::vector<bool> switched;
    for (int i = 0; i < 3; ++i) {
      instrument->UpLoadCommand(1, command);
      skipped.push_back(instrument->ScansToSkip());
      switched.push_back(instrument->SwitchBaud());
    }
    EXPECT_EQ(skipped, (std::vector<int16_t>{0, static_cast<int16_t>(later), static_cast<int16_t>(later)})) << type;
    EXPECT_EQ(switched, std::vector<bool>(3, binary)) << type;
  }
  // A retry asks the same block, built again, and counts nothing down.
  TWL83 twl83(host);
  twl83.UpLoadInit(0, 1, 1000);
  twl83.UpLoadCommand(0, command);
  twl83.UpLoadCommand(0, command);
  const int32_t remaining = twl83.BlocksRemaining();
  twl83.Retry(true);
  EXPECT_EQ(twl83.UpLoadCommand(0, command), 350);
  EXPECT_EQ(command, "dd351,700");
  EXPECT_EQ(twl83.BlocksRemaining(), remaining);
  EXPECT_FALSE(twl83.Retry());
  // A one-scan range leaves the count at -1.
  twl83.UpLoadInit(1, 5, 5);
  twl83.UpLoadCommand(1, command);
  EXPECT_EQ(twl83.BlocksRemaining(), -1);
  // Reset keeps the binary flag but not its block size.
  twl83.DumpBinary(true);
  twl83.Reset();
  EXPECT_TRUE(twl83.DumpBinary());
  EXPECT_EQ(twl83.BlockSize(), 350);
  EXPECT_EQ(twl83.Version(), "?");
  for (const int16_t size : {199, 500}) {
    twl83.BlockSize(size);
    EXPECT_EQ(twl83.BlockSize(), 350) << size;
  }
  for (const int16_t size : {200, 499}) {
    twl83.BlockSize(size);
    EXPECT_EQ(twl83.BlockSize(), size);
  }
}

TEST(RecorderClasses, TheModemNarrowsTheTwl83ImsRatesAndTheLinksExcludeEachOther) {
  CFakeHost host;
  TWL83IM twl83im(host);
  const std::vector<int32_t> modem{1200, 2400, 4800, 9600}, direct{1200, 2400, 4800, 9600, 19200, 38400};
  EXPECT_EQ(twl83im.ValidBauds(), modem);
  for (const auto& [on, want] : {std::pair{false, direct}, std::pair{false, direct}, std::pair{true, modem},
                                 std::pair{true, modem}, std::pair{false, direct}}) {
    twl83im.IModem(on);
    EXPECT_EQ(twl83im.ValidBauds(), want) << on;
  }
  // The modem clears RS-485 and the binary flag (not its block size); RS-485 clears the modem.
  twl83im.RS485(true);
  twl83im.DumpBinary(true);
  twl83im.IModem(true);
  EXPECT_FALSE(twl83im.RS485());
  EXPECT_FALSE(twl83im.DumpBinary());
  EXPECT_EQ(twl83im.BlockSize(), 5000);
  twl83im.RS485(true);
  EXPECT_FALSE(twl83im.IModem());
  // The TWL 83's list stays with the modem.
  TWL83 twl83(host);
  twl83.IModem(true);
  EXPECT_EQ(twl83.ValidBauds(), direct);
  TWL91 twl91(host);
  twl91.IModem(true);
  twl91.DumpBinary(true);
  EXPECT_FALSE(twl91.IModem());
  EXPECT_FALSE(twl91.DumpBinary());
}

TEST(RecorderClasses, UploadsByCastAreRefusedAndTheTwl91UploadsNothing) {
  CFakeHost host;
  for (const char* type : {"TWL83", "TWL83IM", "TWL91"}) {
    const auto instrument = MakeInstrument(type, host);
    instrument->UpLoadInit(1, 1, 100);
    for (const int16_t code : {2, 3, 4}) EXPECT_EQ(instrument->UpLoadInit(code, 1, 2), -9) << type << " " << code;
    EXPECT_EQ(instrument->ParseShortStatus(), std::string(type) == "TWL91" ? 0 : -9) << type;
    EXPECT_EQ(instrument->Header(550), "") << type;
    EXPECT_THROW(instrument->Header(551), classic::CRuntimeError) << type;
    EXPECT_EQ(instrument->SerialNum(), "") << type;
    EXPECT_EQ(instrument->Casts(), 0) << type;
  }
  TWL91 twl91(host);
  EXPECT_EQ(twl91.UpLoadInit(0, 1, 100), -9);
  std::string command = "x";
  EXPECT_EQ(twl91.UpLoadCommand(0, command), 0);
  EXPECT_EQ(command, "");
  EXPECT_EQ(twl91.CoeffString(), "dcal");
  EXPECT_FALSE(twl91.ButtonSettings(8)) << "its Upload button is off";
  EXPECT_FALSE(twl91.MenuSettings(8));
  EXPECT_EQ(TWL83IM(host).nochars(), 10);
  EXPECT_TRUE(TWL83IM(host).HasTestBaud());
  EXPECT_FALSE(TWL83(host).HasTestBaud());
}
