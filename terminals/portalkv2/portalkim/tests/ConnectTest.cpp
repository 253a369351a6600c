// PortalkIM's connect through the simulated modems: the rates probed, the
// SIM's and the IMM's roads, the ID search, the remote modem, the
// instrument's hardware data and the records they fill.
#include <algorithm>

#include "terminals/portalkv2/portalkim/tests/PortalkIMHarness.h"

namespace pimtest {
namespace {

using tw::instruments::EModemKind;
using tw::instruments::ERemoteModemKind;
using tw::instruments::SRemoteModemSettings;

// The probe starts at the stored rate, goes up the table and wraps from 38400 to 1200, so 4800
// comes last and every other rate is tried before it.
TEST_F(PortalkIMTest, StoredRateProbedFirstThenRoundTheTableWithBothModemCommands) {
  // An IMM at 4800, the last rate the probe reaches from 9600.
  tw::instruments::SSimulatedModemOptions options = ModemOptions(EModemKind::kImm, 4800);
  AddInstrument("TWL66plus-IM", 5);
  StartModem(options);
  StartProgram();
  ASSERT_TRUE(Connect());
  const std::vector<long> rates = RatesApplied();
  // The start-up's opening at 9600, then the probe's openings.
  EXPECT_EQ(rates, (std::vector<long>{9600, 9600, 19200, 38400, 1200, 2400, 4800})) << Log();
  // At 4800 the first try sends "ds" (refused by the IMM), then "gethd", each after the line reset.
  const std::vector<std::string> requests = ModemRequests();
  // An ASSERT, not an EXPECT: the next check reads four entries and would run past the end of a
  // shorter list.
  ASSERT_GE(requests.size(), 4u);
  // The empty entries are the line resets, each of which the modem sees as a line without text.
  EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 4),
            (std::vector<std::string>{"", "ds", "", "gethd"}));
  EXPECT_EQ(Controller()->GetLocalModemType(), pt66im::kModemImmConfig1);
  EXPECT_EQ(Controller()->GetModemPrompt(), "\nIMM>");
  EXPECT_EQ(std::string(Controller()->Record(pt66im::kRecordInstrument).m_szDeviceType), "TWL66plus-IM") << Log();
  // The rate at which the modem answered replaces the stored 9600, so the next connect would begin
  // there.
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "4800");
}

// With a rate that is not in the table there is no place to go on from, so the probe stays at that
// one rate.
TEST_F(PortalkIMTest, RateOutsideTheTableTriesTwiceAndFails) {
  Write(TWTerminal::KEY_BAUD_RATE, "57600");
  StartModem(ModemOptions(EModemKind::kSim, 9600));
  StartProgram();
  // A true result does not mean that a modem was found: this attempt fails, and the status text
  // below tells so.
  ASSERT_TRUE(Connect());
  // One opening at start-up and one by the probe; the two tries share the second.
  EXPECT_EQ(RatesApplied(), (std::vector<long>{57600, 57600}));
  EXPECT_EQ(Status(), "Connect failed - See log. No modem answered on COM1 at 57600 baud.");
  // Two tries, each "ds" then "gethd", none understood at 57600.
  EXPECT_TRUE(ModemRequests().empty());
  // Shows that the bytes did reach the modem and were lost to the wrong rate; an empty request
  // list alone would also fit a program that sent nothing.
  EXPECT_GT(modem->Line().Statistics().misheard, 0u);
}

TEST_F(PortalkIMTest, NoModemAnsweringAtAnyRateIsToldWithThePortAndTheRatesTried) {
  // A modem set to a rate the probe never tries: it hears only garbage.
  StartModem(ModemOptions(EModemKind::kImm, 57600));
  // Nothing can answer, so the probe's waits go by at the clock's pace.
  clock->RunWithNothingToAnswer(20);
  StartProgram();
  ASSERT_TRUE(Connect());
  // Six rates after the start-up's opening, and the round ends before it would come to 9600 again.
  EXPECT_EQ(RatesApplied(), (std::vector<long>{9600, 9600, 19200, 38400, 1200, 2400, 4800}));
  // Status line and log must name the same port and the same rates in the order tried, so both are
  // checked against this one text.
  const std::string where = "on COM1 at 9600, 19200, 38400, 1200, 2400, 4800 baud.";
  EXPECT_EQ(Status(), "Connect failed - See log. No modem answered " + where);
  EXPECT_NE(Log().find("Connect failed - no modem answered " + where), std::string::npos) << Log();
  EXPECT_TRUE(ModemRequests().empty());
  EXPECT_EQ(Controller()->GetLocalModemType(), pt66im::kModemNone);
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "9600") << "nothing found, nothing stored";
}

TEST_F(PortalkIMTest, SurfaceModemFoundAtAnotherRateReadsTheInstrumentThere) {
  SRemoteModemSettings remote;
  // The remote modem and the instrument share the ID; the prefix alone tells which of them a
  // command is for, "!07" or "#07".
  remote.id = 7;
  tw::instruments::SSimulatedModemOptions options = ModemOptions(EModemKind::kSim, 19200);
  options.remoteModem = remote;
  AddInstrument("TWL66plus-IM", 7);
  StartModem(options);
  StartProgram();
  ASSERT_TRUE(Connect());
  EXPECT_EQ(Controller()->GetLocalModemType(), pt66im::kModemSim);
  EXPECT_EQ(Controller()->GetModemPrompt(), "\nS>");
  EXPECT_TRUE(Controller()->IdAvailable());
  EXPECT_EQ(Controller()->IdInUse(), 7);
  const pt66im::CHardwareData& instrument = Controller()->Record(pt66im::kRecordInstrument);
  EXPECT_EQ(std::string(instrument.m_szDeviceType), "TWL66plus-IM") << Log();
  // The title is made from the "66" in the device type, which the record must therefore hold
  // before the title is set.
  EXPECT_EQ(std::string(instrument.m_szAlias), "TWL 66plus Instrument Commands");
  EXPECT_EQ(instrument.m_chPrefix, '#');
  // The remote modem's hardware data came inside a RemoteReply.
  const pt66im::CHardwareData& remoteRecord = Controller()->Record(pt66im::kRecordRemoteModem);
  EXPECT_EQ(std::string(remoteRecord.m_szDeviceType), "IMM");
  EXPECT_EQ(std::string(remoteRecord.m_szAlias), "Remote IMM Commands");
  EXPECT_EQ(Controller()->GetRemoteModemType(), pt66im::kRemoteHardwareData);
  // The SIM's own command set.
  const pt66im::CHardwareData& local = Controller()->Record(pt66im::kRecordLocalModem);
  EXPECT_EQ(std::string(local.m_szAlias), "SIM Commands");
  EXPECT_TRUE(local.m_bFileExists);
  EXPECT_EQ(Key(TWTerminal::KEY_BAUD_RATE), "19200");
  const std::vector<std::string> requests = ModemRequests();
  // These three checks ask only whether the request was sent, not in which order.
  EXPECT_NE(std::find(requests.begin(), requests.end(), "PWRON"), requests.end());
  EXPECT_NE(std::find(requests.begin(), requests.end(), "id?"), requests.end());
  EXPECT_NE(std::find(requests.begin(), requests.end(), "#07GetHD"), requests.end());
}

TEST_F(PortalkIMTest, IdAnswers) {
  struct SCase {
    const char* answer;
    bool found;
    int id;
  };
  // Two digits are needed before the line end, so "07" gives ID 7 while the single digit of "7" is
  // refused and the connect fails.
  for (const SCase& c : {SCase{"07", true, 7}, SCase{"7", false, 0}}) {
    SCOPED_TRACE(c.answer);
    // The framework builds the fixture once per test, not once per case, so each round takes it
    // down and sets it up by hand. The line and the instruments are replaced in between, or the
    // second case would still find the first one's instrument.
    TearDown();
    bus = std::make_unique<tw::instruments::CRs485Line>(tw::serial::SLineSettings{});
    instruments.clear();
    SetUp();
    AddInstrument("TWL66plus-IM", 7, c.answer);
    tw::instruments::SSimulatedModemOptions options = ModemOptions(EModemKind::kSim);
    options.remoteModem->id = 7;
    StartModem(options);
    StartProgram();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Controller()->IdAvailable(), c.found) << Log();
    if (c.found) EXPECT_EQ(Controller()->IdInUse(), c.id);
    else EXPECT_EQ(Status(), "Connect failed - See log. No instrument answered id? on COM1.");
  }
}

TEST_F(PortalkIMTest, FixedIdRequestsPausedAfterEachCharacterAndTheRemoteModemAskedTwoWays) {
  // Both keys must be written before the program starts in order to be in force at the connect.
  Write(TWTerminal::KEY_USE_FIXED_ID, "1");
  Write(TWTerminal::KEY_FIXED_ID, "5");
  SRemoteModemSettings remote;
  remote.id = 5;
  // This kind is recognised by its status and not by hardware data, which is why "!05DS" follows
  // "!05GetHD" in the list below.
  remote.kind = ERemoteModemKind::kObplus;
  tw::instruments::SSimulatedModemOptions options = ModemOptions(EModemKind::kSim);
  options.remoteModem = remote;
  AddInstrument("TWL66plus-IM", 5);
  StartModem(options);
  StartProgram();
  ASSERT_TRUE(Connect());
  const std::vector<tw::instruments::SModemRequest> requests = modem->Modem().Requests();
  std::vector<std::string> addressed;
  for (const auto& request : requests) {
    // Keeps only what is addressed to the remote modem or the instrument; line resets and the
    // local modem's own commands are passed over.
    if (request.text.empty() || (request.text[0] != '#' && request.text[0] != '!')) continue;
    addressed.push_back(request.text);
    if (request.text != "#05GetHD") continue;
    // Ten characters with the CR and LF: 10 ms after each.
    ASSERT_EQ(request.byteTicks.size(), 10u);
    // "#05GetHD" has 8 characters and the line end 2, which makes ten times and nine gaps between
    // them.
    for (std::size_t i = 1; i < request.byteTicks.size(); ++i)
      EXPECT_GE(request.byteTicks[i] - request.byteTicks[i - 1], 10u) << i;
  }
  // The whole list in order: the remote modem is settled before the instrument is asked, and
  // nothing is asked twice.
  EXPECT_EQ(addressed, (std::vector<std::string>{"!05GetHD", "!05DS", "#05GetHD"}));
  // No ID search with a fixed ID.
  for (const auto& request : requests) EXPECT_NE(request.text, "id?");
  EXPECT_EQ(Controller()->GetRemoteModemType(), pt66im::kRemoteObplus);
  EXPECT_EQ(std::string(Controller()->Record(pt66im::kRecordRemoteModem).m_szAlias), "TWL 66plus Modem Commands");
}

TEST_F(PortalkIMTest, ModuleSettingsGiveThePrompt) {
  struct SCase {
    std::string prompt;
    int configType;
    int enableBinaryData;
    std::string expected;
    bool uploadRefused;
  };
  // 26 letters, 10 digits and 4 more letters make 40 characters, ten more than are kept of a
  // prompt.
  const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  // The long prompt is cut to "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", and the line feed in front is not
  // counted in the 30. The last case changes two settings at once, the configuration type and
  // binary data, and expects the upload to be refused.
  for (const SCase& c : {SCase{"IMM>", 1, 0, "\nIMM>", false}, SCase{forty, 1, 0, "\n" + forty.substr(0, 30), false},
                         SCase{"IMM>", 2, 1, "\nIMM>", true}}) {
    SCOPED_TRACE(c.prompt + " " + std::to_string(c.configType));
    TearDown();
    bus = std::make_unique<tw::instruments::CRs485Line>(tw::serial::SLineSettings{});
    instruments.clear();
    SetUp();
    tw::instruments::SSimulatedModemOptions options = ModemOptions(EModemKind::kImm);
    options.modem.modemPrompt = c.prompt;
    options.modem.configType = c.configType;
    options.modem.enableBinaryData = c.enableBinaryData;
    AddInstrument("TWL66plus-IM", 5);
    StartModem(options);
    StartProgram();
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Controller()->GetModemPrompt(), c.expected);
    // Holds for the refused case too: the settings rule out an upload, not the connect or the
    // reading of the instrument.
    EXPECT_EQ(std::string(Controller()->Record(pt66im::kRecordInstrument).m_szDeviceType), "TWL66plus-IM") << Log();
    if (c.uploadRefused) {
      EXPECT_EQ(Status(), "IMM settings do not support Upload - see log.");
      // The refusal leaves the line captured, so the instrument can still be spoken to.
      EXPECT_TRUE(modem->Modem().LineCaptured());
    }
  }
}

}  // namespace
}  // namespace pimtest
