// PortalkAF2's controller: its configuration table and enable rules, the
// connection search against the simulated sampler stack, the waits of its
// primitives, the capture and the terminal display.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <regex>

#include "platform/os/Profile.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/serial/SuperCom.h"
#include "terminals/autofire/KMPSearch.h"
#include "terminals/autofire/XMLCommandProcessor.h"
#include "terminals/autofire/tests/ControllerHarness.h"

namespace {

using namespace autofire_test;
using tw::serial::SLineSettings;

// The members not set here keep whatever defaults SLineSettings gives them.
SLineSettings Line(long baud, int dataBits, char parity) {
  SLineSettings line;
  line.baud = baud;
  line.dataBits = dataBits;
  line.parity = parity;
  return line;
}

// The lines the port was opened at, from the log, from the `from`-th opening on.
std::vector<std::string> OpenedLines(const std::string& log, std::size_t from = 0) {
  // One match is one opening, written to the log as a single entry. The four groups are baud rate,
  // data bits, parity and DTR; stop bits are literal, so an opening with anything but one stop bit
  // does not count.
  static const std::regex opening("Baud rate = (\\d+), Data bits = (\\d), stop bits = 1, parity = '(.)', flow = "
                                  "0x[0-9A-F]{2}, DTR = (ON|OFF)");
  std::vector<std::string> lines;
  for (std::sregex_iterator it(log.begin(), log.end(), opening), end; it != end; ++it)
    lines.push_back((*it)[1].str() + " " + (*it)[2].str() + (*it)[3].str() + " " + (*it)[4].str());
  // Clamped so that a count beyond the end gives an empty list instead of an iterator past it.
  if (from > lines.size()) from = lines.size();
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
}

// Builds the same strings as OpenedLines, so the two can be compared directly: Bauds({9600,
// 19200}, "8N", "OFF") gives "9600 8N OFF" and "19200 8N OFF". The order of the rates is kept,
// because the order of the search is part of what is tested.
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
  // Only types 5 and 10 have a fixed line, and they are also the ones that want DTR on. Type 0
  // shares their target but has neither, so the target alone does not decide the line.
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
  // Read the rows against each other: setting the time and programming need the firing controller
  // as target, busy leaves Cancel alone, and the last two rows cannot connect to a CTD at all. The
  // TWL 72plus row at 115200 has the status but no diagnostics.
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
    // The order here has to be that of the comment beside `enabled`, since the two vectors are
    // compared position by position.
    const std::vector<int> got = {s.connectCtd, s.connectFiringController, s.status, s.headers, s.diagnostics,
                                  s.upload,     s.setTime,                 s.program, s.viewCtd, s.stop,
                                  s.cancel,     s.setBaudRate};
    EXPECT_EQ(got, c.enabled);
    // Capture is on in every row, even when busy or not connected, and so is left out of the
    // table. Disconnect has no column because it has to follow Stop.
    EXPECT_TRUE(s.capture);
    EXPECT_EQ(s.disconnect, s.stop);
  }
}

TEST(CommandPrimitives, TheReplyLineDetectorAndTheKmpSearch) {
  struct SLine {
    const char* text;
    bool hit;
  };
  // A line that comes straight after a short one (the tail of the module's
  // reply still arriving as the search for the CTD's line begins) or after
  // a stray CR still counts.
  for (const SLine& c : {SLine{"\r\nabc\r\n", true}, {"\r\na c\r\n", false}, {"\r\nab\r\n", false},
                         {"\r\n0F2A1C3B4D5E6F70\r\n", true}, {"x\r\nabc\r\n", true},
                         {"on\r\nA>\r\n0F2A1C3B4D5E6F70\r\n", true}, {"\r\n\r\nabc\r\n", true},
                         {"\r\r\nabc\r\n", true}, {"\r\nabc\r\r\nxyz\r\n", true}, {"\r\nab\r\ncd\r\n", false}}) {
    CReplyLineDetector detector;
    int hit = 0;
    // Each character overwrites `hit`, so what counts is whether the last line feed completes a
    // reply line. "abc" is long enough and "ab" is not, and a blank inside, as in "a c", spoils
    // the line.
    for (const char* p = c.text; *p; ++p) hit = detector.Feed(*p);
    EXPECT_EQ(hit != 0, c.hit) << c.text;
  }
  CReplyLineDetector detector;
  int hits = 0;
  const std::string longLine = "\r\n" + std::string(101, 'x') + "\r\n";
  // Summed, unlike above, so that a hit at any character of the long line would show and not just
  // one at its end.
  for (char c : longLine) hits += detector.Feed(c);
  EXPECT_EQ(hits, 0) << "the 101st character of a line clears";

  CKMPSearch search;
  // A null or an empty target is refused with 0; a search that can start gives 1.
  EXPECT_EQ(search.BeginSearch(nullptr), 0);
  EXPECT_EQ(search.BeginSearch(""), 0);
  // The third 'a' does not fit the 'b' of the target, but the last two characters read are still
  // "aa", a valid beginning. A search that started over from nothing would miss the hit at the
  // fourth character.
  ASSERT_EQ(search.BeginSearch("aab"), 1);
  std::string where;
  for (char c : std::string("aaab")) where += search.Search(c) ? '1' : '0';
  EXPECT_EQ(where, "0001");
  // After the hit on the second 'a' that same character already counts as the first of the next
  // hit, so the third one hits again.
  ASSERT_EQ(search.BeginSearch("aa"), 1);
  where.clear();
  for (char c : std::string("aaa")) where += search.Search(c) ? '1' : '0';
  EXPECT_EQ(where, "011") << "overlapping hits";
  // 63 characters are fed against a target of 70. The last one can only hit if the target was cut
  // to 63; a search for the full length would still be waiting for seven more.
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
  // The flow byte does not follow from the line: types 0, 11 and 12 all run at 9600 8N with DTR
  // off, yet type 0 has 0x80 and the other two have 0.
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
    // The settings object is replaced whole, so the port has to be set again on each new one
    // before ApplyConfiguration works with it.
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
  // The status needs a connection, while connecting has to stay possible after an opening that
  // failed.
  EXPECT_FALSE(frame.buttons[ID_STATUS]) << "not connected";
  EXPECT_TRUE(frame.buttons[ID_CONNECT_FIRING_CONTROLLER]);
}

TEST_F(ControllerTest, StartUpWaitsForTheToolBarThirteenTimesAtMost) {
  // The button never turns up, so the start-up has to give up waiting by itself. That it ended
  // shows in `started`; that it did not go on to the configuration shows in the log.
  frame.missingButton = 1021;
  tw::serial::SetPortDevice(kControllerPort, "");
  StartController(kAFM69);
  EXPECT_TRUE(frame.started);
  EXPECT_EQ(Log().find("Configuration:"), std::string::npos) << "without every button the configuration waits";
}

TEST_F(ControllerTest, ConnectingTheModuleOpensItsLineAndFindsItsPrompt) {
  StartStack("AFM", "TWL69");
  StartController(kAFM69);
  // The start-up opens the port too, so openings and message boxes are counted first and only what
  // comes after the click is judged.
  const std::size_t openings = OpenedLines(Log()).size();
  const std::size_t boxes = driver.Boxes().size();
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  EXPECT_TRUE(controller->PromptWatcher().Found());
  // Exactly one opening: the module's line is fixed, so there is nothing to search through.
  EXPECT_EQ(OpenedLines(Log(), openings), (std::vector<std::string>{"4800 7E ON"}));
  EXPECT_EQ(Requests().front(), "AFM took \"\\r\\n\" at 4800 7E1, DTR on");
  EXPECT_EQ(driver.Boxes().size(), boxes) << "no message";
  EXPECT_TRUE(frame.stored.empty()) << "the module's line is not the CTD's";
  EXPECT_EQ(frame.panes[2], "COM 5");
  // The pane lists baud rate, data bits, stop bits and parity, in that order.
  EXPECT_EQ(frame.panes[3], "4800,7,1,E");
  EXPECT_TRUE(frame.buttons[ID_PROGRAM]);
  EXPECT_TRUE(frame.menu[ID_ARM]);
}

TEST_F(ControllerTest, TheSearchFindsACtdAtAnotherLineInThePartsOrder) {
  // The CTD talks at 19200 7E while the settings say 9600 8N, so the search has to change both the
  // rate and the framing to find it.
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
  // The rates start at the configured 9600, go up to the top of the list and then wrap round to
  // its lower end.
  const std::initializer_list<int> rates = {9600, 19200, 38400, 300, 600, 1200, 2400, 4800};
  // All eight rates are tried in one framing before the next framing begins. These five passes
  // find nothing and make 5 x 8 = 40 openings; the CTD answers at the second rate of the sixth
  // pass, 7E, which makes 42.
  for (const char* framing : {"8N", "8O", "8E", "7N", "7O"}) {
    const std::vector<std::string> pass = Bauds(rates, framing, "OFF");
    expected.insert(expected.end(), pass.begin(), pass.end());
  }
  expected.push_back("9600 7E OFF");
  expected.push_back("19200 7E OFF");
  EXPECT_EQ(OpenedLines(Log(), openings), expected);
  EXPECT_EQ(Requests().back(), "TWL69 took \"\\r\\n\" at 19200 7E1, DTR off");
  ASSERT_FALSE(frame.stored.empty());
  // A line found by searching is kept, both through the frame's store and in the settings, so that
  // the next connect can begin with it.
  EXPECT_EQ(frame.stored.back(), (CTestFrame::SLine{19200, 7, 'E'})) << "the settings' CTD fields";
  EXPECT_EQ(frame.settings->m_BaudRate, 19200);
}

TEST_F(ControllerTest, AnXmlCtdIsSearchedByBaudRateAloneAndTheModuleStaysAt4800) {
  StartStack("AFM", "TWL72plus", Line(38400, 8, 'N'));
  StartController(kAFM72plus);
  std::size_t openings = OpenedLines(Log()).size();
  ConnectWith(ID_CONNECT_CTD);
  ASSERT_TRUE(controller->PromptWatcher().Found());
  // The framing stays 8N throughout and the search ends at the third rate, where the CTD answers.
  EXPECT_EQ(OpenedLines(Log(), openings), Bauds({9600, 19200, 38400}, "8N", "OFF"));
  // The stack gone under the idle terminal is told at once.
  bool toldGone = false;
  // The answer is registered before the stack is stopped, because the message may come as soon as
  // the line goes.
  driver.AnswerBox("PortalkAF2", "The line of COM5 is gone; the port was closed.",
                   [&](const std::string&, const std::string&, UINT) {
                     toldGone = true;
                     return IDOK;
                   });
  instrument->Stop();
  instrument.reset();
  // Both are waited for, as the message and the closing of the port need not be seen at the same
  // moment.
  RunUntil([&] { return toldGone && !controller->IsPortOpen(); });
  // A module that hears nothing (DTR stands off) is tried at 4800 alone.
  StartStack("AFM", "TWL72plus", Line(38400, 8, 'N'), 0);
  // Counted afresh, so that the openings of the CTD search above do not mix with those of the
  // module.
  openings = OpenedLines(Log()).size();
  driver.AnswerBox("PortalkAF2", "Failed to connect.*", IDOK);
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  EXPECT_FALSE(controller->PromptWatcher().Found());
  // Even without an answer there is just one opening; a fixed line is not followed by a search of
  // other rates.
  EXPECT_EQ(OpenedLines(Log(), openings), std::vector<std::string>{"4800 7E ON"});
  EXPECT_EQ(controller->BaudRate(), 4800);
}

TEST_F(ControllerTest, NothingAnsweringFailsOnceEveryWaitHasPassed) {
  StartStack("AFM", "TWL72plus", Line(1200, 8, 'N'), 1);  // DTR on: the CTD hears nothing
  StartController(kAFM72plus);
  driver.AnswerBox("PortalkAF2", "Failed to connect.*", IDOK);
  // Taken right before the connect, so that the start-up's own opening does not count towards the
  // measured time.
  const uint64_t start = tw::os::Ticks();
  ConnectWith(ID_CONNECT_CTD);
  const uint64_t elapsed = tw::os::Ticks() - start;
  // Nine rates of list B from 9600: each its four quarter waits, settling
  // and sends; the first also the long wake-up.
  uint64_t waits = 2 * 30 * 100 + 2 * 2 * 20;
  // The sum starts from 2 x 30 x 100 + 80 = 6080 ms for the long wake-up. Each rate then adds its
  // reply wait plus 100 + 120 + 80 = 300 ms. Dividing by 4 and multiplying again drops the
  // remainder, as four equal quarter waits in whole milliseconds do.
  for (int baud : {9600, 19200, 38400, 57600, 115200, 600, 1200, 2400, 4800})
    waits += 4 * (ConnectWaitMs(baud, false) / 4) + 100 + 2 * 3 * 20 + 2 * 2 * 20;
  // Less than the sum would mean that a wait was cut short or left out. The half on top allows for
  // the time taken by the openings, the messages and the threads.
  EXPECT_GE(elapsed, waits);
  EXPECT_LE(elapsed, waits + waits / 2);
  EXPECT_EQ(OpenedLines(Log()).size(), 10u) << "the start-up's and nine";
  ASSERT_FALSE(driver.Boxes().empty());
  EXPECT_EQ(driver.Boxes().back().text, "Failed to connect.\n\nNo prompt from the TWL 72plus on COM5.");
}

// A port another program holds is told with the port and why at the end of
// a connect that tried it.
TEST_F(ControllerTest, APortAnotherProgramHoldsIsToldWithThePortAndWhy) {
  StartStack("AFM", "TWL69");
  constexpr int kHolderPort = 9;
  // Two port numbers now lead to one device. Port 9 has to be opened before the controller starts,
  // so that the controller finds COM5 taken at start-up and again at the connect.
  tw::serial::SetPortDevice(kHolderPort, tw::serial::PortDevice(kControllerPort));
  ASSERT_TRUE(ComInit(kHolderPort));
  StartController(kAFM69);
  EXPECT_FALSE(controller->IsPortOpen());
  driver.AnswerBox("PortalkAF2", "Failed to connect.*", IDOK);
  ConnectWith(ID_CONNECT_FIRING_CONTROLLER);
  EXPECT_EQ(driver.Boxes().back().text, "Failed to connect.\n\nCOM5 is in use by another application.");
  // The port number and its device are not part of the fixture, so the test gives both back
  // itself, closing the port before its device is cleared.
  ComReset(kHolderPort);
  tw::serial::ClearPortDevice(kHolderPort);
}

TEST_F(ControllerTest, CancelEndsTheSearch) {
  StartStack("AFM", "TWL69", Line(19200, 7, 'E'), 1);  // the CTD hears nothing
  StartController(kAFM69);
  driver.AnswerBox("PortalkAF2", "Connect cancelled.", IDOK);
  // The command is sent directly rather than through ConnectWith, because the test has to act
  // while the search is still running.
  controller->SendMessage(WM_COMMAND, ID_CONNECT_CTD, 0);
  RunUntil([&] { return controller->ConnectGUI() != nullptr; });
  CConnectGUI* gui = controller->ConnectGUI();
  char caption[64] = {};
  ::GetWindowText(gui->m_hWnd, caption, sizeof caption);
  EXPECT_STREQ(caption, "Connecting to TWL 69 Oxbow CTD");
  const std::size_t openings = OpenedLines(Log()).size();
  // Waits for at least two more openings, so the dialog is read in the middle of the search and
  // not at its first step.
  RunUntil([&] { return OpenedLines(Log()).size() > openings + 1; });
  EXPECT_EQ(gui->ConnectText().rfind("Trying COM 5, ", 0), 0u) << gui->ConnectText();
  // The baud rate is left out of the comparison, since the search moves on while the text is read;
  // the framing stays the same for a whole pass over the rates.
  EXPECT_NE(gui->ConnectText().find(", 7, 1, 'E', DTR OFF"), std::string::npos) << gui->ConnectText();
  ASSERT_TRUE(driver.Click(gui->m_hWnd, IDCANCEL));
  // The search has to stop and the dialog has to go; either alone would leave the connect half
  // ended.
  RunUntil([&] { return !controller->IsBusy() && controller->ConnectGUI() == nullptr; });
  ASSERT_FALSE(driver.Boxes().empty());
  EXPECT_EQ(driver.Boxes().back().text, "Connect cancelled.");
}

TEST_F(ControllerTest, ATwl91IsSwitchedOnThroughTheModuleBeforeItIsSearched) {
  StartStack("AFM", "TWL91");
  StartController(kAFM91);
  ConnectWith(ID_CONNECT_CTD);
  ASSERT_TRUE(controller->PromptWatcher().Found());
  const std::vector<std::string> requests = Requests();
  ASSERT_GE(requests.size(), 3u);
  // Looked up anywhere in the list, as other requests to the module may come before it. The
  // power-on goes out on the module's line, 4800 7E1 with DTR on, and the CTD is then addressed on
  // its own, 9600 8N1 with DTR off.
  EXPECT_NE(std::find(requests.begin(), requests.end(), "AFM took \"pon\\r\\n\" at 4800 7E1, DTR on"), requests.end())
      << ::testing::PrintToString(requests);
  EXPECT_EQ(requests.back(), "TWL91 took \"\\r\\n\" at 9600 8N1, DTR off") << "a reply line is its answer";
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.find("\\x1B") != std::string::npos; }),
            0)
      << "no escapes for a TWL 91";
  // The detour by the module is over: target and rate are the CTD's again.
  EXPECT_EQ(controller->Target(), kTargetCtd);
  EXPECT_EQ(controller->BaudRate(), 9600);
}

TEST_F(ControllerTest, AModuleThatDoesNotAnswerThePowerOnIsNotResponding) {
  StartStack("AFM", "TWL91", {}, 0);  // the module hears nothing
  StartController(kAFM91);
  // Two messages are expected: the one about the module's silence and the one that ends the
  // connect as a whole.
  driver.AnswerBox("PortalkAF2", "The AFM is not responding. Try reconnecting.", IDOK);
  driver.AnswerBox("PortalkAF2", "Failed to connect.*", IDOK);
  ConnectWith(ID_CONNECT_CTD);
  EXPECT_FALSE(controller->PromptWatcher().Found());
  EXPECT_EQ(controller->Target(), kTargetCtd) << "the target and line come back";
  EXPECT_EQ(controller->BaudRate(), 9600);
  EXPECT_EQ(controller->Dtr(), 0);
}

// Runs the controller's blocking waits on a worker thread, as they run in the terminal, while the
// test's own thread stays free to serve the windows and to disturb the instrument.
class ControllerWaits : public ControllerTest {
 protected:
  // The no-CTD module, awake, connected at start-up.
  void StartModule(bool paced = false) {
    StartStack("AFM", "", {}, -1, paced);
    StartController(kAFMNoCTD);
    ASSERT_TRUE(controller->IsConnected());
  }
  // Gives back what the job returned. The result counts as there once it is no longer negative, so
  // a job has to return 0 or more. `meanwhile` runs on the test's thread after the worker has
  // started and is the place to cancel or hang up.
  int RunJob(const std::function<int(CTestWorker&)>& job, const std::function<void()>& meanwhile = nullptr) {
    auto worker = std::make_unique<CTestWorker>(job);
    // The pointer is kept because ownership goes to the controller below. It is good only until
    // the controller gets another worker or lets this one go.
    CTestWorker* running = worker.get();
    worker->SetController(controller.get());
    worker->SetPromptWatcher(&controller->PromptWatcher());
    // Set, like the controller and the watcher, before the thread starts, so the job finds
    // everything in place.
    worker->m_bTakesCharacters = true;
    controller->SetCurrentWorker(std::move(worker));
    EXPECT_TRUE(running->StartThread());
    if (meanwhile) meanwhile();
    RunUntil([&] { return running->result.load() >= 0; });
    return running->result;
  }
  // The position in the instrument's output from which faults are placed: Produced() takes effect
  // from the next byte, Produced() + 2 lets two more bytes out first.
  uint64_t Produced() { return instrument->Line().Statistics().produced; }
};

TEST_F(ControllerWaits, TheWakeUpAndACommandThatIsAnsweredOrTimesOut) {
  StartModule();
  EXPECT_EQ(RunJob([&](CTestWorker&) { return controller->WakeUpInstrument(false); }), 1);
  EXPECT_EQ(RunJob([&](CTestWorker&) { return controller->SendCommandAndWaitForPrompt("ds\r\n", 3); }), 1);
  instrument->AddFault({tw::instruments::EFault::kSilence, Produced()});
  // The blanks in front and the line end are not part of the name in the log, which says 'ds'.
  EXPECT_EQ(RunJob([&](CTestWorker&) { return controller->SendCommandAndWaitForPrompt("  ds\r\n", 3); }), 0);
  EXPECT_NE(Log().find("Command 'ds' timed out."), std::string::npos) << Log();
  // The silence set above still holds, so the wake-up goes unanswered as well.
  EXPECT_EQ(RunJob([&](CTestWorker&) { return controller->WakeUpInstrument(false); }), 0) << "four tries of 3 s";
}

TEST_F(ControllerWaits, SendCommandAndSaveReplyEndsOnThePromptOnSilenceAndOnCancel) {
  StartModule();
  EXPECT_EQ(RunJob([&](CTestWorker& w) { return w.SendCommandAndSaveReply("\r\n", 7000); }), 1);
  EXPECT_EQ(RunJob([&](CTestWorker& w) {
              const int got = w.SendCommandAndSaveReply("ds\r\n", 7000);
              // The reply queue belongs to this worker and the next RunJob replaces the worker, so
              // the queue is searched inside the job.
              int at = -1;
              return got == 1 && w.m_ReplyQueue.Find("TWL 52817 AFM V 2.1", at) ? 1 : 0;
            }),
            1)
      << "the whole answer is in the reply queue";
  // A reply held back a minute: the wait ends on silence...
  instrument->AddFault({tw::instruments::EFault::kPause, Produced() + 2, 1, 0, 60000});
  // The pause of 60000 ms is far longer than the 7000 ms of silence allowed, so the wait gives up
  // first.
  EXPECT_EQ(RunJob([&](CTestWorker& w) { return w.SendCommandAndSaveReply("ds\r\n", 7000); }), 0);
  EXPECT_NE(Log().find("Timed out."), std::string::npos);
  // ...and on cancel, which breaks the command off at the instrument.
  instrument->AddFault({tw::instruments::EFault::kPause, Produced() + 2, 1, 0, 60000});
  // The job starts without a command of the terminal, so nothing else has marked the controller
  // busy, and Cancel is enabled only while it is.
  controller->SetBusy(true);
  // The silence allowed is a whole minute here, so that the cancel, and not a timeout, ends the
  // wait.
  EXPECT_EQ(RunJob([&](CTestWorker& w) { return w.SendCommandAndSaveReply("ds\r\n", 60000); },
                   [&] {
                     const std::size_t before = instrument->Stack()->Requests().size();
                     RunUntil([&] { return instrument->Stack()->Requests().size() > before; });
                     // The command has gone (its last pause too): the worker waits for the answer.
                     const uint64_t sent = tw::os::Ticks();
                     RunUntil([&] { return tw::os::Ticks() > sent + 200; });
                     controller->SendMessage(WM_COMMAND, ID_CANCEL, 0);
                   }),
            0);
  controller->SetBusy(false);
  EXPECT_NE(Log().find("Cancelled."), std::string::npos);
  // The instrument may take the break after the worker has already ended, so it is waited for. It
  // comes as two requests, an escape and then a line end, which makes the escape the last but one.
  RunUntil([&] { return Requests().size() >= 2 && Requests().back().find("\\r\\n") != std::string::npos &&
                        Requests()[Requests().size() - 2].find("\\x1B") != std::string::npos; });
  EXPECT_EQ(Requests()[Requests().size() - 2], "AFM took \"\\x1B\" at 4800 7E1, DTR on");
}

TEST_F(ControllerWaits, AnInstrumentThatChattersEndsTheWaitAtItsBound) {
  StartModule(true);
  instrument->AddFault({tw::instruments::EFault::kChatter, Produced()});
  const uint64_t start = tw::os::Ticks();
  // Chatter never leaves 7000 ms of silence and never brings the prompt, so only the third
  // argument, the bound on the whole wait, can end it.
  EXPECT_EQ(RunJob([&](CTestWorker& w) { return w.SendCommandAndSaveReply("ds\r\n", 7000, 30000); }), 0);
  EXPECT_GE(tw::os::Ticks() - start, 30000u);
  EXPECT_NE(Log().find("Not responding: no prompt within 30000 ms"), std::string::npos) << Log();
}

TEST_F(ControllerWaits, AHangUpDuringACommandIsAFailureAndThePortIsReportedClosed) {
  StartModule();
  driver.AnswerBox("PortalkAF2", "The line of COM5 is gone; the port was closed.", IDOK);
  instrument->AddFault({tw::instruments::EFault::kPause, Produced() + 2, 1, 0, 60000});
  // With a minute of silence allowed and the answer held back, a prompt end of the job has to come
  // from the hang-up.
  EXPECT_EQ(RunJob([&](CTestWorker& w) { return w.SendCommandAndSaveReply("ds\r\n", 60000); },
                   [&] {
                     const std::size_t before = instrument->Stack()->Requests().size();
                     RunUntil([&] { return instrument->Stack()->Requests().size() > before; });
                     instrument->Line().HangUp();
                   }),
            0);
  // The worker's failure and the closing of the port are separate events, so the second is waited
  // for before the port's state is checked.
  RunUntil([&] { return !controller->IsConnected(); });
  EXPECT_FALSE(controller->IsPortOpen());
  EXPECT_EQ(frame.panes[2], "") << "the port shows closed";
  ASSERT_FALSE(driver.Boxes().empty()) << "the lost line is told at once";
  EXPECT_EQ(driver.Boxes().back().text, "The line of COM5 is gone; the port was closed.");
  EXPECT_EQ(controller->SendCommand("ds\r\n", 20), 0) << "nothing counts as sent on a closed port";
}

TEST_F(ControllerWaits, AnXmlReplyIsParsedFromItsStartTagAndTheSimpleCommandsWaitForThePrompt) {
  StartStack("AFM", "TWL69plusV2");
  StartController(kAFM69plusV2);
  ASSERT_TRUE(controller->IsConnected());
  ASSERT_EQ(controller->Target(), kTargetCtd);
  CXMLParser parser;
  CCommandProcessorParams params;
  std::unique_ptr<CXMLCommandProcessor> processor;
  // The processor is given pointers to the parser and the parameters. Both are declared before it
  // and so outlive it.
  processor = std::make_unique<CXMLCommandProcessor>(controller.get(), &parser, &params);
  ASSERT_TRUE(processor->FinalConstruct());
  // Before the processor goes, so does the worker that feeds it.
  struct SWorkerStopper {
    CAlgorithm* controller;
    // Locals go in reverse order, so this runs first, then the processor is destroyed, then the
    // parameters and the parser. It also runs when an ASSERT leaves the test early.
    ~SWorkerStopper() { controller->SetCurrentWorker(nullptr); }
  } stopper{controller.get()};
  const int result = RunJob([&](CTestWorker& w) {
    // Set before the command is sent, so that no character of the reply arrives without a
    // processor to take it.
    w.m_processor = processor.get();
    return controller->WakeUpInstrument(false) &&
                   processor->SendCommandEx(nullptr, "GetHD\r\n", "<HardwareData", "HardwareData", false)
               ? 1
               : 0;
  });
  EXPECT_EQ(result, 1);
  TWTerminal::CXMLElement* hardware = parser.GetChildByName("HardwareData");
  ASSERT_NE(hardware, nullptr);
  // Text that reached the parser too early could show up as further children beside HardwareData.
  EXPECT_EQ(parser.GetNumberOfChildren(), 1) << "the echo and the prompt before the start tag never reached the parser";
  EXPECT_STREQ(hardware->GetAttribute(0)->GetValue().GetString(), "TWL69plus");

  // A reply that stops coming ends the wait after 5 s without a character.
  instrument->AddFault({tw::instruments::EFault::kPause, Produced() + 30, 1, 0, 60000});
  const uint64_t start = tw::os::Ticks();
  EXPECT_EQ(RunJob([&](CTestWorker& w) {
              w.m_processor = processor.get();
              return processor->SendCommandEx(nullptr, "GetHD\r\n", "<HardwareData", "HardwareData", false) ? 1 : 0;
            }),
            0);
  EXPECT_GE(tw::os::Ticks() - start, 5000u);

  // The status command on the simple command thread: busy while it runs, the prompt awaited.
  CSimpleCommandThread status;
  status.SetOwner(controller.get());
  status.SetPromptWatcher(&controller->PromptWatcher());
  status.SetCommand("GetSD\r\n");
  // Starting and ending a search resets the watcher. Without it the prompt found by an earlier
  // command could satisfy the wait below before the status command has its own.
  controller->PromptWatcher().BeginSearch(false);  // nothing found yet
  controller->PromptWatcher().EndSearch();
  ASSERT_TRUE(status.StartThread());
  RunUntil([&] { return controller->PromptWatcher().Found() && !controller->IsBusy(); });
  // `status` lives on this stack frame, so its thread has to be finished before the test returns.
  status.WaitForThread();
  EXPECT_FALSE(controller->IsBusy());
  EXPECT_TRUE(controller->PromptWatcher().Found());
}

// The controller on a bare pseudo-terminal: what arrives is what the test writes.
class ControllerOnALine : public ControllerTest {
 protected:
  // The pseudo-terminal has to be the port's device before the controller starts, because the
  // start-up opens the port.
  void SetUp() override {
    ControllerTest::SetUp();
    ASSERT_TRUE(pty.Valid());
    tw::serial::SetPortDevice(kControllerPort, pty.SlaveName());
    StartController(kAFMNoCTD);
    ASSERT_TRUE(controller->IsConnected());
  }
  // Returns early when `stop` is set (nobody reads the line any more).
  void Write(const std::string& bytes, const std::atomic<bool>* stop = nullptr) {
    std::size_t done = 0;
    while (done < bytes.size() && !(stop && *stop)) {
      // A write may take only part of the bytes; `done` carries on from there, so nothing is left
      // out or sent twice.
      const ssize_t n = write(pty.Master(), bytes.data() + done, bytes.size() - done);
      // The terminal's buffer is full. The poll waits at most a second for room, after which the
      // loop looks at `stop` again.
      if (n < 0 && errno == EAGAIN) {
        pollfd fd{pty.Master(), POLLOUT, 0};
        poll(&fd, 1, 1000);
        continue;
      }
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
  // Until the controller has taken `count` bytes since the port opened (and,
  // when `drained`, nothing waits for the reader).
  void WaitForReceived(uint64_t count, bool drained = true) {
    // With `drained` the bytes must also have been taken out of the port's buffer. A writer that
    // never pauses may keep that from ever being true, so such a test passes false.
    RunUntil([&] {
      tw::serial::SPortStatistics statistics;
      return tw::serial::PortStatistics(kControllerPort, &statistics) && statistics.bytesReceived >= count &&
             (!drained || controller->Port()->ReceivedCount() == 0);
    });
  }
  // The test writes to the master end; the slave end is the controller's COM port.
  tw::serial::CPseudoTerminal pty;
};

TEST_F(ControllerOnALine, EveryReceivedCharacterReachesTheTerminalWindowInOrder) {
  std::string sent, shown;
  for (int line = 0; line < 200; ++line) {
    const std::string text = "line " + std::to_string(line) + " of the instrument's output";
    sent += text + "\r\n";
    // The last line goes without its line end here; the comparison below adds it.
    shown += text + (line + 1 < 200 ? "\r\n" : "");
  }
  // Written from a thread of its own, so that this one can go on serving the window while the line
  // is full.
  std::thread writer([&] { Write(sent); });
  WaitForReceived(sent.size());
  writer.join();
  // The last characters may still be on their way: each is one message to the window.
  for (int i = 0; i < 10000 && GetWindowTextLength(controller->TerminalWindow()) < static_cast<int>(shown.size() + 2);
       ++i) {
    // The messages have to be pumped here, as the window belongs to this thread; the loop gives up
    // after 10000 rounds of about a millisecond.
    tw::mfc::TestDriver::PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A few characters more than expected, so that surplus text would show instead of being cut off.
  // The length returned by GetWindowText then trims the string.
  std::string text(shown.size() + 8, '\0');
  text.resize(static_cast<std::size_t>(GetWindowText(controller->TerminalWindow(), text.data(), static_cast<int>(text.size()))));
  EXPECT_EQ(text, shown + "\r\n") << "the line feeds go, the carriage returns make the lines";
}

TEST_F(ControllerOnALine, ACaptureHoldsEveryByteReceivedExactly) {
  // Without the display a megabyte does not have to pass through the window one message at a time.
  controller->SetShowReceivedCharacters(false);
  const std::string path = (tw::testing::SandboxDir() / "session.cap").string();
  // The file dialog opens inside the capture command, so its answer has to be ready beforehand.
  driver.AnswerFileDialog(path);
  controller->SendMessage(WM_COMMAND, ID_CAPTURE, 0);
  ASSERT_TRUE(controller->Capture().IsCapturing());
  EXPECT_TRUE(frame.capturing);
  EXPECT_EQ(frame.panes[5], "session.cap");
  std::string sent(1 << 20, '\0');
  // Each block of 256 holds every byte value once, control characters included, because 31 is odd.
  // The block number shifts the pattern, byte 0 being 0 and byte 256 being 1, so a lost or doubled
  // block shows up in the comparison.
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>((i * 31 + i / 256) & 0xFF);
  std::thread writer([&] { Write(sent); });
  // The reader hands its last batch on after the serial layer has emptied.
  RunUntil([&] { return controller->Capture().Stored() >= sent.size(); });
  writer.join();
  // The same command that began the capture ends it.
  controller->SendMessage(WM_COMMAND, ID_CAPTURE, 0);
  EXPECT_FALSE(controller->Capture().IsCapturing());
  EXPECT_FALSE(frame.capturing);
  const std::string captured = tw::testing::ReadFile(path);
  ASSERT_EQ(captured.size(), sent.size());
  // Compared as a plain truth value, so that a difference does not print two megabytes.
  EXPECT_TRUE(captured == sent);
  char folder[260] = {};
  GetPrivateProfileString("Capture", "default_capture_folder", "", folder, sizeof folder, frame.GetIniFilePath().c_str());
  EXPECT_EQ(std::string(folder), tw::testing::SandboxDir().string()) << "offered the next time";
}

TEST_F(ControllerOnALine, ACaptureEndedWhileBytesArriveKeepsWhatCameBefore) {
  controller->SetShowReceivedCharacters(false);
  const std::string path = (tw::testing::SandboxDir() / "busy.cap").string();
  driver.AnswerFileDialog(path);
  controller->SendMessage(WM_COMMAND, ID_CAPTURE, 0);
  ASSERT_TRUE(controller->Capture().IsCapturing());
  std::atomic<bool> stop{false};
  // The writer is given `stop` as well, so it can leave a write that no longer finds room.
  std::thread writer([&] {
    while (!stop) Write(std::string(997, 'x'), &stop);
  });
  // Not drained, since the writer keeps the line full. The bytes are counted at the port, ahead of
  // the capture.
  WaitForReceived(64 * 1024, false);
  controller->SendMessage(WM_COMMAND, ID_CAPTURE, 0);
  stop = true;
  writer.join();
  const std::string captured = tw::testing::ReadFile(path);
  // Half of the 64 KB already received: the rest may still have been on its way to the file when
  // the capture ended.
  EXPECT_GE(captured.size(), 32u * 1024u) << "what came before the end";
  EXPECT_EQ(captured.find_first_not_of('x'), std::string::npos);
}

TEST_F(ControllerOnALine, ACleanupInTheMiddleOfEverythingStopsEveryThreadFirst) {
  std::atomic<bool> stop{false};
  // Keeps characters coming throughout, so that the cleanup meets a reader that is at work.
  std::thread writer([&] {
    while (!stop) Write("S>chatter\r\n", &stop);
  });
  auto worker = std::make_unique<CTestWorker>([](CTestWorker& w) { return w.SendCommandAndSaveReply("ds\r\n", 60000); });
  worker->SetController(controller.get());
  worker->SetPromptWatcher(&controller->PromptWatcher());
  worker->m_bTakesCharacters = true;
  std::atomic<bool> ended{false};
  // The flag belongs to the test and outlives the worker, so it can be read after the cleanup,
  // when `running` must no longer be used.
  worker->m_pEnded = &ended;
  CTestWorker* running = worker.get();
  controller->SetCurrentWorker(std::move(worker));
  ASSERT_TRUE(running->StartThread());
  controller->SendMessage(WM_COMMAND, ID_CONNECT_FIRING_CONTROLLER, 0);
  // The dialog shows that the connect is under way, so the cleanup comes in the middle of it.
  RunUntil([&] { return controller->ConnectGUI() != nullptr; });
  controller->Cleanup();  // stops the worker's thread and lets the worker go
  EXPECT_TRUE(ended);
  controller->Cleanup();  // a second call only says so
  // The writer is stopped only now, so that bytes were still arriving during both cleanups.
  stop = true;
  writer.join();
}

}  // namespace
