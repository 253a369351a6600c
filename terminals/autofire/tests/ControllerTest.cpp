// PortalkAF2's controller: its configuration table and enable rules, the
// connection search against the simulated sampler stack, the waits of its
// primitives, the capture and the terminal display.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <regex>

#include "platform/serial/PseudoTerminal.h"
#include "terminals/autofire/KMPSearch.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace {

using namespace autofire_test;
using tw::serial::SLineSettings;

SLineSettings Line(long baud, int dataBits, char parity) {
  SLineSettings line;
  line.baud = baud;
  line.dataBits = dataBits;
  line.parity = parity;
  return line;
}

// The lines the port was opened at, from the log, from the `from`-th opening on.
std::vector<std::string> OpenedLines(const std::string& log, std::size_t from = 0) {
  static const std::regex opening("Baud rate = (\\d+), Data bits = (\\d), stop bits = 1, parity = '(.)', flow = "
                                  "0x[0-9A-F]{2}, DTR = (ON|OFF)");
  std::vector<std::string> lines;
  for (std::sregex_iterator it(log.begin(), log.end(), opening), end; it != end; ++it)
    lines.push_back((*it)[1].str() + " " + (*it)[2].str() + (*it)[3].str() + " " + (*it)[4].str());
  if (from > lines.size()) from = lines.size();
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
}

std::vector<std::string> Bauds(std::initializer_list<int> bauds, const char* framing, const char* dtr) {
  std::vector<std::string> lines;
  for (int b : bauds) lines.push_back(std::to_string(b) + " " + framing + " " + dtr);
  return lines;
}

TEST(ControllerRules, TheConfigurationsConnectAndNameTheirButtons) {
  struct SCase {
    int type, target, dtr;
    bool fixed;
    const char* connect;
    const char* closure;
  };
  const SCase cases[] = {
      {0, kTargetFiringController, 0, false, "Connect Holdfast", "Closure\nParameters\nHoldfast"},
      {1, kTargetCtd, 0, false, "Connect AFM", "Closure\nParameters\nAFM"},
      {4, kTargetCtd, 0, false, "Connect AFM", "Closure\nParameters\nAFM"},
      {5, kTargetFiringController, 1, true, "Connect AFM", "Closure\nParameters\nAFM"},
      {7, kTargetCtd, 0, false, "Connect Sipper", "Closure\nParameters\nSipper"},
      {10, kTargetFiringController, 1, true, "Connect Sipper", "Closure\nParameters\nSipper"},
      {13, kTargetCtd, 0, false, "Connect AFM", "Closure\nParameters\nAFM"},
      {14, kTargetCtd, 0, false, "Connect Sipper", "Closure\nParameters\nSipper"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    const SKindConnection k = ConnectionOf(c.type);
    EXPECT_EQ(k.target, c.target);
    EXPECT_EQ(k.dtr, c.dtr);
    EXPECT_EQ(k.fixedLine, c.fixed);
    EXPECT_STREQ(k.connectText, c.connect);
    EXPECT_STREQ(k.closureText, c.closure);
  }
}

TEST(ControllerRules, TheEnableRules) {
  struct SCase {
    const char* name;
    int type, target;
    bool connected, busy;
    int baud;
    std::vector<int> enabled;  // connectCtd, fc, status, headers, diag, upload, setTime, program, viewCtd, stop, cancel, setBaud
  };
  const std::vector<SCase> cases = {
      {"idle, not connected, TWL 69", kAFM69, kTargetCtd, false, false, 9600, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"TWL 69 connected to the CTD", kAFM69, kTargetCtd, true, false, 9600, {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1}},
      {"TWL 69 connected to the module", kAFM69, kTargetFiringController, true, false, 9600,
       {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0}},
      {"busy", kAFM69, kTargetCtd, true, true, 9600, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"TWL 91 to the CTD", kAFM91, kTargetCtd, true, false, 9600, {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1}},
      {"TWL 72plus at 115200", kAFM72plus, kTargetCtd, true, false, 115200, {1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 1}},
      {"no CTD", kAFMNoCTD, kTargetFiringController, true, false, 4800, {0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0}},
      {"Holdfast", kHoldfast2plus, kTargetFiringController, true, false, 9600, {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SEnableState s = EnableRules(c.type, c.target, c.connected, c.busy, c.baud);
    const std::vector<int> got = {s.connectCtd, s.connectFiringController, s.status, s.headers, s.diagnostics,
                                  s.upload,     s.setTime,                 s.program, s.viewCtd, s.stop,
                                  s.cancel,     s.setBaudRate};
    EXPECT_EQ(got, c.enabled);
    EXPECT_TRUE(s.capture);
    EXPECT_EQ(s.disconnect, s.stop);
  }
}

TEST(CommandPrimitives, TheReplyLineDetectorAndTheKmpSearch) {
  struct SLine {
    const char* text;
    bool hit;
  };
  for (const SLine& c : {SLine{"\r\nabc\r\n", true}, {"\r\na c\r\n", false}, {"\r\nab\r\n", false},
                         {"\r\n0F2A1C3B4D5E6F70\r\n", true}, {"x\r\nabc\r\n", true}}) {
    CReplyLineDetector detector;
    int hit = 0;
    for (const char* p = c.text; *p; ++p) hit = detector.Feed(*p);
    EXPECT_EQ(hit != 0, c.hit) << c.text;
  }
  CReplyLineDetector detector;
  int hits = 0;
  const std::string longLine = "\r\n" + std::string(101, 'x') + "\r\n";
  for (char c : longLine) hits += detector.Feed(c);
  EXPECT_EQ(hits, 0) << "the 101st character of a line clears";

  CKMPSearch search;
  EXPECT_EQ(search.BeginSearch(nullptr), 0);
  EXPECT_EQ(search.BeginSearch(""), 0);
  ASSERT_EQ(search.BeginSearch("aab"), 1);
  std::string where;
  for (char c : std::string("aaab")) where += search.Search(c) ? '1' : '0';
  EXPECT_EQ(where, "0001");
  ASSERT_EQ(search.BeginSearch("aa"), 1);
  where.clear();
  for (char c : std::string("aaa")) where += search.Search(c) ? '1' : '0';
  EXPECT_EQ(where, "011") << "overlapping hits";
  ASSERT_EQ(search.BeginSearch(std::string(70, 'z').c_str()), 1);
  where.clear();
  for (int i = 0; i < 63; ++i) where += search.Search('z') ? '1' : '0';
  EXPECT_EQ(where.back(), '1') << "a 70-character target is searched for by its first 63";
}

TEST_F(ControllerTest, EveryConfigurationGivesItsTargetLineTextsAndFlowByte) {
  struct SCase {
    int type, target, baud, dataBits;
    char parity;
    int dtr;
    BYTE flow;
    const char* connect;
  };
  const SCase cases[] = {
      {0, kTargetFiringController, 9600, 8, 'N', 0, 0x80, "Connect Holdfast"},
      {1, kTargetCtd, 600, 7, 'E', 0, 0x80, "Connect AFM"},
      {5, kTargetFiringController, 4800, 7, 'E', 1, 0x80, "Connect AFM"},
      {11, kTargetCtd, 9600, 8, 'N', 0, 0, "Connect AFM"},
      {12, kTargetCtd, 9600, 8, 'N', 0, 0, "Connect Sipper"},
      {10, kTargetFiringController, 4800, 7, 'E', 1, 0x80, "Connect Sipper"},
  };
  tw::serial::SetPortDevice(kControllerPort, "");  // no device: the openings only fail
  StartController(kAFM69);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    frame.settings.reset(CSettings::Create(c.type));
    frame.settings->m_ComPort = kControllerPort;
    controller->ApplyConfiguration();
    EXPECT_EQ(controller->Target(), c.target);
    EXPECT_EQ(controller->BaudRate(), c.baud);
    EXPECT_EQ(controller->DataBits(), c.dataBits);
    EXPECT_EQ(controller->Parity(), c.parity);
    EXPECT_EQ(controller->Dtr(), c.dtr);
    EXPECT_EQ(controller->FlowByte(), c.flow);
    EXPECT_EQ(frame.texts[ID_CONNECT_FIRING_CONTROLLER], c.connect);
  }
  EXPECT_NE(Log().find("Configuration: TWL 96 Sipper with No CTD."), std::string::npos);
  EXPECT_NE(Log().find("RS232 initialization failed: COM5 is not present."), std::string::npos);
  EXPECT_FALSE(frame.buttons[ID_STATUS]) << "not connected";
  EXPECT_TRUE(frame.buttons[ID_CONNECT_FIRING_CONTROLLER]);
}

TEST_F(ControllerTest, StartUpWaitsForTheToolBarThirteenTimesAtMost) {
  frame.missingButton = 1021;
  tw::serial::SetPortDevice(kControllerPort, "");
  StartController(kAFM69);
  EXPECT_TRUE(frame.started);
  EXPECT_EQ(Log().find("Configuration:"), std::string::npos) << "without every button the configuration waits";
}

TEST_F(ControllerTest, ConnectingTheModuleOpensItsLineAndFindsItsPrompt) {
  StartStack("AFM", "TWL69");
  StartController(kAFM69);
  const std::size_t openings = OpenedLines(Log()).size();
  const std::size_t boxes = driver.Boxes().size();
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  EXPECT_TRUE(controller->PromptWatcher().Found());
  EXPECT_EQ(OpenedLines(Log(), openings), (std::vector<std::string>{"4800 7E ON"}));
  EXPECT_EQ(Requests().front(), "AFM took \"\\r\\n\" at 4800 7E1, DTR on");
  EXPECT_EQ(driver.Boxes().size(), boxes) << "no message";
  EXPECT_TRUE(frame.stored.empty()) << "the module's line is not the CTD's";
  EXPECT_EQ(frame.panes[2], "COM 5");
  EXPECT_EQ(frame.panes[3], "4800,7,1,E");
  EXPECT_TRUE(frame.buttons[ID_PROGRAM]);
  EXPECT_TRUE(frame.menu[ID_ARM]);
}

TEST_F(ControllerTest, TheSearchFindsACtdAtAnotherLineInThePartsOrder) {
  StartStack("AFM", "TWL69", Line(19200, 7, 'E'));
  StartController(kAFM69, [](CSettings& s) {
    s.m_BaudRate = 9600;
    s.m_DataBits = 8;
    s.m_Parity = 'N';
  });
  const std::size_t openings = OpenedLines(Log()).size();
  ConnectWith(ID_CONNECT_CTD);
  ASSERT_TRUE(controller->PromptWatcher().Found());
  std::vector<std::string> expected;
  const std::initializer_list<int> rates = {9600, 19200, 38400, 300, 600, 1200, 2400, 4800};
  for (const char* framing : {"8N", "8O", "8E", "7N", "7O"}) {
    const std::vector<std::string> pass = Bauds(rates, framing, "OFF");
    expected.insert(expected.end(), pass.begin(), pass.end());
  }
  expected.push_back("9600 7E OFF");
  expected.push_back("19200 7E OFF");
  EXPECT_EQ(OpenedLines(Log(), openings), expected);
  EXPECT_EQ(Requests().back(), "TWL69 took \"\\r\\n\" at 19200 7E1, DTR off");
  ASSERT_FALSE(frame.stored.empty());
  EXPECT_EQ(frame.stored.back(), (CTestFrame::SLine{19200, 7, 'E'})) << "the settings' CTD fields";
  EXPECT_EQ(frame.settings->m_BaudRate, 19200);
}

TEST_F(ControllerTest, AnXmlCtdIsSearchedByBaudRateAloneAndTheModuleStaysAt4800) {
  StartStack("AFM", "TWL72plus", Line(38400, 8, 'N'));
  StartController(kAFM72plus);
  std::size_t openings = OpenedLines(Log()).size();
  ConnectWith(ID_CONNECT_CTD);
  ASSERT_TRUE(controller->PromptWatcher().Found());
  EXPECT_EQ(OpenedLines(Log(), openings), Bauds({9600, 19200, 38400}, "8N", "OFF"));
  instrument->Stop();
  instrument.reset();
  // A module that hears nothing (DTR stands off) is tried at 4800 alone.
  StartStack("AFM", "TWL72plus", Line(38400, 8, 'N'), 0);
  openings = OpenedLines(Log()).size();
  driver.AnswerBox("PortalkAF2", "Failed to connect.", IDOK);
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  EXPECT_FALSE(controller->PromptWatcher().Found());
  EXPECT_EQ(OpenedLines(Log(), openings), std::vector<std::string>{"4800 7E ON"});
  EXPECT_EQ(controller->BaudRate(), 4800);
}

TEST_F(ControllerTest, NothingAnsweringFailsOnceEveryWaitHasPassed) {
  StartStack("AFM", "TWL72plus", Line(1200, 8, 'N'), 1);  // DTR on: the CTD hears nothing
  StartController(kAFM72plus);
  driver.AnswerBox("PortalkAF2", "Failed to connect.", IDOK);
  const uint64_t start = tw::os::Ticks();
  ConnectWith(ID_CONNECT_CTD);
  const uint64_t elapsed = tw::os::Ticks() - start;
  // Nine rates of list B from 9600: each its four quarter waits, settling
  // and sends; the first also the long wake-up.
  uint64_t waits = 2 * 30 * 100 + 2 * 2 * 20;
  for (int baud : {9600, 19200, 38400, 57600, 115200, 600, 1200, 2400, 4800})
    waits += 4 * (ConnectWaitMs(baud, false) / 4) + 100 + 2 * 3 * 20 + 2 * 2 * 20;
  EXPECT_GE(elapsed, waits);
  EXPECT_LE(elapsed, waits + waits / 2);
  EXPECT_EQ(OpenedLines(Log()).size(), 10u) << "the start-up's and nine";
  ASSERT_FALSE(driver.Boxes().empty());
  EXPECT_EQ(driver.Boxes().back().text, "Failed to connect.");
}

TEST_F(ControllerTest, CancelEndsTheSearch) {
  StartStack("AFM", "TWL69", Line(19200, 7, 'E'), 1);  // the CTD hears nothing
  StartController(kAFM69);
  driver.AnswerBox("PortalkAF2", "Connect cancelled.", IDOK);
  controller->SendMessage(WM_COMMAND, ID_CONNECT_CTD, 0);
  RunUntil([&] { return controller->ConnectGUI() != nullptr; });
  CConnectGUI* gui = controller->ConnectGUI();
  char caption[64] = {};
  ::GetWindowText(gui->m_hWnd, caption, sizeof caption);
  EXPECT_STREQ(caption, "Connecting to TWL 69 Oxbow CTD");
  const std::size_t openings = OpenedLines(Log()).size();
  RunUntil([&] { return OpenedLines(Log()).size() > openings + 1; });
  EXPECT_EQ(gui->ConnectText().rfind("Trying COM 5, ", 0), 0u) << gui->ConnectText();
  EXPECT_NE(gui->ConnectText().find(", 7, 1, 'E', DTR OFF"), std::string::npos) << gui->ConnectText();
  ASSERT_TRUE(driver.Click(gui->m_hWnd, IDCANCEL));
  RunUntil([&] { return !controller->IsBusy() && controller->ConnectGUI() == nullptr; });
  ASSERT_FALSE(driver.Boxes().empty());
  EXPECT_EQ(driver.Boxes().back().text, "Connect cancelled.");
}

}  // namespace
