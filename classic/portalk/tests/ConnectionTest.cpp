// Connecting to a simulated TWL 69plus (and its family) over a
// pseudo-terminal: the baud rates tried in order with their counts of tries,
// the default rate alone, a silent instrument, the RS-485 ID found or asked
// for, the TWL 67's other data bits, and the five-second break.
#include <gtest/gtest.h>

#include <algorithm>

#include "classic/portalk/common/InputBox.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/tests/ClassicInstrumentFixture.h"
#include "platform/os/DebugOutput.h"

using namespace portalk;
using portalktest::ClassicInstrumentTest;
using portalktest::IniWithSection;
using tw::mfc::TestDriver;

namespace {

// The rates the program applied to the port, in order, each with the clock
// time it lasted.
struct SRate {
  long baud;
  uint64_t lasted;
};

std::vector<SRate> RatesApplied(const std::vector<tw::serial::SLineEventRecord>& events, uint64_t end) {
  std::vector<SRate> rates;
  uint64_t since = 0;
  bool opened = false;
  for (const auto& e : events) {
    if (e.event != tw::serial::ELineEvent::kLineSettings) continue;
    // The port's opening at its own first settings, before the record's.
    if (!opened) {
      opened = true;
      continue;
    }
    if (!rates.empty() && rates.back().baud == e.line.baud) continue;
    if (!rates.empty()) rates.back().lasted = e.ticks - since;
    rates.push_back({e.line.baud, 0});
    since = e.ticks;
  }
  if (!rates.empty()) rates.back().lasted = end - since;
  return rates;
}

}  // namespace

TEST_F(ClassicInstrumentTest, FromAStoredRateTheInstrumentsRateIsFoundInTheTablesOrder) {
  StartWith(IniWithSection("TWL69plus", "Baud= 19200 \r\n"));
  ConnectNow();
  EXPECT_TRUE(frame->State().Connected);
  EXPECT_TRUE(BoxTexts().empty());
  const std::vector<SRate> rates = RatesApplied(instrument->Line().LineEvents(), tw::os::Ticks());
  std::vector<long> bauds;
  for (const SRate& r : rates) bauds.push_back(r.baud);
  EXPECT_EQ(bauds, (std::vector<long>{19200, 38400, 300, 600, 1200, 2400, 4800, 9600}));
  // Ten tries at the first rate, three at each later one (one fewer rounds
  // each), a round being CR, 10 ms, LF and the instrument's 1000 ms.
  ASSERT_EQ(rates.size(), 8u);
  EXPECT_GE(rates[0].lasted, 9u * 1010);
  EXPECT_LT(rates[0].lasted, 10u * 1010);
  for (std::size_t i = 1; i < 7; ++i) {
    EXPECT_GE(rates[i].lasted, 2u * 1010) << rates[i].baud;
    EXPECT_LT(rates[i].lasted, 3u * 1010) << rates[i].baud;
  }
  // Then the short status: the instrument's state and the record stored.
  EXPECT_EQ(frame->CurInstrument->SerialNum(), "4711");
  EXPECT_EQ(frame->CurInstrument->Version(), "1.4");
  EXPECT_EQ(frame->CurInstrument->Scans(), Ctd().Scans());
  EXPECT_EQ(frame->CurConfig().Baud, 9600);
  EXPECT_EQ(frame->InstConfig()[8].Baud, 9600) << "the rate found is stored";
  EXPECT_NE(Heard().find("*ds"), std::string::npos);
}

TEST_F(ClassicInstrumentTest, TheDefaultRateAloneAndASilentInstrument) {
  StartWith(IniWithSection("TWL69plus", "Baud= 4800 \r\n", "CycleBaud= 0 \r\n"));
  driver.AnswerBox("", "Unable to establish connection.", IDOK);
  const uint64_t start = tw::os::Ticks();
  ConnectNow();
  EXPECT_FALSE(frame->State().Connected);
  const std::vector<SRate> rates = RatesApplied(instrument->Line().LineEvents(), tw::os::Ticks());
  ASSERT_FALSE(rates.empty());
  EXPECT_EQ(rates.back().baud, 4800) << "only the stored rate, and the port's state as it was";
  EXPECT_LT(tw::os::Ticks() - start, 10u * 1010);
  EXPECT_EQ(frame->CurConfig().Baud, 4800);

  // Silent at its own rate.
  instrument->AddFault({tw::instruments::EFault::kSilence, instrument->Line().Statistics().produced, 0, 0.0, 0});
  frame->Program().CycleBaud = 1;
  frame->InstConfig()[8].Baud = 9600;
  driver.AnswerBox("", "Unable to establish connection.", IDOK);
  ConnectNow();
  EXPECT_FALSE(frame->State().Connected);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Unable to establish connection.", "Unable to establish connection."}));
  EXPECT_EQ(frame->InstConfig()[8].Baud, 9600) << "a failed connect stores nothing";
}

TEST_F(ClassicInstrumentTest, OnRs485TheIdIsTakenFromTheInstrumentOrAskedFor) {
  options.identity.deviceType = "TWL66plus";
  StartWith(IniWithSection("TWL66plus", "OptRS485Value=True\r\nOptRS232Value=False\r\nOptAutoIDValue=True\r\n"));
  ConnectNow();
  EXPECT_TRUE(frame->State().Connected);
  EXPECT_EQ(frame->CurInstrument->HalfDuplexID(), 5);
  EXPECT_EQ(frame->State().ModemID, "05");
  EXPECT_NE(Heard().find("@@id?|"), std::string::npos);
  EXPECT_NE(Heard().find("@@#05*ds|"), std::string::npos) << "the short status is addressed";
  EXPECT_EQ(frame->CurInstrument->BlockSize(), 200) << "while addressed";

  // Asked for, and left empty: the connect ends before the short status.
  frame->InstConfig()[5].OptAutoIDValue = false;
  frame->InstConfig()[5].OptPromptIDValue = true;
  const std::size_t before = Commands().size();
  driver.OnDialog("Portalk", [&](HWND box) {
    EXPECT_EQ(TestDriver::Text(box, classic::CInputBox::kPrompt), "Enter RS485 ID");
    EXPECT_TRUE(driver.Click(box, IDCANCEL));
  });
  ConnectNow();
  const std::vector<std::string> heard = Commands();
  EXPECT_EQ(std::count(heard.begin() + static_cast<long>(before), heard.end(), "@@#05*ds"), 0);
}

TEST_F(ClassicInstrumentTest, ATwl67IsFoundByItsOtherDataBitsAndAFailedRetryKeepsItsOptions) {
  options.line.line.dataBits = 7;
  options.line.line.parity = 'E';
  const std::string section =
      "Databits= 8 \r\nParity=E\r\nOptData7Value=False\r\nOptData8Value=True\r\ncbBaudEnabled=False\r\n";
  StartWith(IniWithSection("TWL67", section));
  ConnectNow();
  EXPECT_TRUE(frame->State().Connected);
  EXPECT_TRUE(frame->CurConfig().OptData7Value);
  EXPECT_EQ(frame->CurConfig().Databits, 7);
  const auto events = instrument->Line().LineEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().line.dataBits, 7) << "the retry is made with the other data bits";
  EXPECT_TRUE(frame->InstConfig()[6].OptData7Value) << "found: stored";
}

TEST_F(ClassicInstrumentTest, ATwl67RetryThatFailsLeavesTheStoredOptions) {
  options.line.line.dataBits = 8;
  options.line.line.parity = 'O';
  const std::string section =
      "Databits= 8 \r\nParity=E\r\nOptData7Value=False\r\nOptData8Value=True\r\ncbBaudEnabled=False\r\n";
  StartWith(IniWithSection("TWL67", section));
  driver.AnswerBox("", "Unable to establish connection.", IDOK);
  ConnectNow();
  EXPECT_FALSE(frame->State().Connected);
  EXPECT_TRUE(frame->CurConfig().OptData8Value);
  EXPECT_FALSE(frame->CurConfig().OptData7Value);
  EXPECT_EQ(frame->CurConfig().Databits, 8);
  EXPECT_TRUE(frame->InstConfig()[6].OptData8Value);
}

TEST_F(ClassicInstrumentTest, TheBreakLastsFiveSecondsOfTheClock) {
  StartWith();
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Communications|Send 5 second break"));
  std::vector<uint64_t> on, off;
  for (const auto& e : instrument->Line().LineEvents()) {
    if (e.event == tw::serial::ELineEvent::kBreakOn) on.push_back(e.ticks);
    if (e.event == tw::serial::ELineEvent::kBreakOff) off.push_back(e.ticks);
  }
  ASSERT_EQ(on.size(), 1u);
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0] - on[0], 5000u);
}

// Behind an inductive modem with neither ID option set, the commands go out
// as the class makes them without an ID ("!-09ds"), and each connect says so
// once in the diagnostics output.
TEST_F(ClassicInstrumentTest, AnAddressedLinkWithoutAnIdSendsItsCommandsAsTheyAreAndSaysSoEachConnect) {
  options.identity.deviceType = "TWL86";
  options.address = 7;
  StartWith(IniWithSection("TWL86", "OptIMValue=True\r\nOptRS232Value=False\r\nOptAutoIDValue=False\r\n"
                                    "OptPromptIDValue=False\r\n"));
  tw::os::DebugOutputCapture capture;
  const auto warnings = [&capture] {
    int n = 0;
    for (const std::string& text : capture.Texts()) n += text.find("has no ID") != std::string::npos ? 1 : 0;
    return n;
  };
  ConnectNow();
  ASSERT_TRUE(frame->State().Connected);
  EXPECT_EQ(frame->CurInstrument->HalfDuplexID(), -9);
  EXPECT_EQ(warnings(), 1);
  driver.AnswerBox("", "Error interpreting status message", IDOK);
  frame->Commands().InstrumentStatus();
  EXPECT_NE(Heard().find("!-09ds|"), std::string::npos) << Heard();
  ConnectNow();
  EXPECT_EQ(warnings(), 2);
}
