// The remote bottle-fire server with real clients on its command and status
// ports, and the owner's events as they are posted.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "libs/sockets/NetworkAddress.h"
#include "libs/sockets/RemoteBottleFireServer.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/RemoteBottleFireEventHandler.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "libs/sockets/testsupport/ProcessMemory.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using namespace TWSockets;
using tw::testing::COwnerWindow;
using tw::testing::CTestClient;

namespace {

using Event = std::pair<int, long>;

constexpr long kFailed = static_cast<long>(0x80004005);
constexpr long kNotInitialized = static_cast<long>(0xA0000001);
constexpr long kNotConnected = static_cast<long>(0xA0000002);
constexpr long kNoDataToSend = static_cast<long>(0xA0000003);

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool IsCommandEvent(int event) { return event == 10 || event == 11 || (event >= 64 && event <= 66); }

class RemoteBottleFireServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log = (tw::testing::SandboxDir() / "log.txt").string();
    TWUtility::CDiagnostics::Initialize(log.c_str(), 2, 1);
    commandPort = tw::testing::FreePort();
    statusPort = tw::testing::FreePort();
  }
  void TearDown() override {
    CRemoteBottleFireServer::Cleanup();
    tw::os::PumpUntilIdle();
    TWUtility::CDiagnostics::Cleanup();
  }

  // Starts the server and waits until both ports listen.
  void Start(const SRemoteBottleFireSettings* settings = nullptr) {
    ASSERT_EQ(CRemoteBottleFireServer::Initialize(window.Handle(), commandPort, statusPort, settings), 0);
    ASSERT_EQ(CRemoteBottleFireServer::StartServer(), 0);
    ASSERT_TRUE(PumpUntil(1, 1));
    ASSERT_TRUE(PumpUntil(2, 1));
  }

  std::vector<Event> Events(bool commandsOnly = false) const {
    std::vector<Event> events;
    for (const auto& m : window.Of(MSG_BOTTLE_FIRE_SERVER))
      if (!commandsOnly || IsCommandEvent(static_cast<int>(m.wParam)))
        events.emplace_back(static_cast<int>(m.wParam), static_cast<long>(m.lParam));
    return events;
  }
  std::size_t Count(int event) const {
    std::size_t n = 0;
    for (const Event& e : Events()) n += e.first == event;
    return n;
  }
  bool PumpUntil(int event, std::size_t count) {
    return window.PumpUntil([=, this] { return Count(event) >= count; });
  }
  bool PumpUntilCommands(std::size_t count) {
    return window.PumpUntil([=, this] { return Events(true).size() >= count; });
  }
  std::string Log() {
    TWUtility::CDiagnostics::Cleanup();
    return tw::testing::ReadFile(log);
  }

  COwnerWindow window;
  std::string log;
  int commandPort = 0;
  int statusPort = 0;
};

}  // namespace

TEST_F(RemoteBottleFireServerTest, EachCommandFormGivesItsEvent) {
  Start();
  CTestClient commands;
  ASSERT_TRUE(commands.Connect(commandPort));
  ASSERT_TRUE(PumpUntil(3, 1));
  EXPECT_EQ(Events().back(), Event(3, commandPort));
  EXPECT_TRUE(CRemoteBottleFireServer::IsInputConnected());
  EXPECT_EQ(CRemoteBottleFireServer::GetClientAddressInput(), "127.0.0.1");

  const struct {
    std::string stream;
    Event event;
  } cases[] = {
      {"<FireBottle>7</FireBottle>", {65, 7}},
      {"<FireBottle></FireBottle>", {10, 129}},
      {"<FireBottle>x</FireBottle>", {10, 129}},   // not a number: fires nothing
      {"<FireBottle>7x</FireBottle>", {10, 129}},
      {"<FireBottle>-3</FireBottle>", {10, 129}},
      {"<FireBottle>0</FireBottle>", {10, 129}},
      {"<FireBottle>37</FireBottle>", {10, 129}},  // beyond the largest sampler
      {"<FireBottle>36</FireBottle>", {65, 36}},
      {"<FireBottle index='2'> 12 </FireBottle>", {65, 12}},
      {std::string("<Fire\0Bottle>1\0" "5</FireBottle>\0", 30), {65, 15}},
      {"<FireNextBottle/>", {64, 0}},
      {"<SendStatus/>", {66, 0}},
      {"<SendStatus></SendStatus>", {66, 0}},
      {"<Status/>", {10, 128}},
      {"</FireBottle>", {11, 0}},
      {"<FireBottle>3</Other>", {0, 0}},           // logged only; FireBottle stays open, its text gone
      {"</FireBottle>", {10, 129}},
  };
  std::vector<Event> expected;
  for (const auto& c : cases) {
    ASSERT_TRUE(commands.Send(c.stream));
    if (c.event.first == 0) continue;
    expected.push_back(c.event);
    ASSERT_TRUE(PumpUntilCommands(expected.size())) << c.stream;
    EXPECT_EQ(Events(true).back(), c.event) << c.stream;
  }
  EXPECT_EQ(Events(true), expected);
  const std::string text = Log();
  EXPECT_NE(text.find("Remote bottle fire server received </FireBottle> - no matching opening tag."),
            std::string::npos);
  EXPECT_NE(text.find("Remote bottle fire server parse error - tags do not match - <FireBottle> </Other>."),
            std::string::npos);
  EXPECT_NE(text.find("Remote bottle fire server refused FireBottle '37' - not a bottle number from 1 to 36."),
            std::string::npos);
  EXPECT_NE(text.find("Remote bottle fire server: command client 127.0.0.1 connected to port"), std::string::npos);
}

TEST_F(RemoteBottleFireServerTest, BottlesBeyondTheSamplersRangeAreRefused) {
  SRemoteBottleFireSettings settings;
  settings.m_nLargestBottle = 6;
  Start(&settings);
  CTestClient commands;
  ASSERT_TRUE(commands.Connect(commandPort));
  ASSERT_TRUE(commands.Send("<FireBottle>6</FireBottle><FireBottle>7</FireBottle>"));
  ASSERT_TRUE(PumpUntilCommands(2));
  EXPECT_EQ(Events(true), (std::vector<Event>{{65, 6}, {10, 129}}));
}

TEST_F(RemoteBottleFireServerTest, PeersOffTheAllowListAreRefusedOnBothPorts) {
  SRemoteBottleFireSettings settings;
  settings.m_allowedPeers = {"192.0.2.7"};
  Start(&settings);
  CTestClient commands, status;
  ASSERT_TRUE(commands.Connect(commandPort));
  ASSERT_TRUE(status.Connect(statusPort));
  commands.Send("<FireBottle>1</FireBottle>");
  EXPECT_TRUE(commands.SeesEnd());
  EXPECT_TRUE(status.SeesEnd());
  tw::os::PumpUntilIdle();
  EXPECT_EQ(Count(3), 0u);
  EXPECT_EQ(Count(4), 0u);
  EXPECT_TRUE(Events(true).empty()) << "nothing fired";
  EXPECT_EQ(CRemoteBottleFireServer::SendString("status"), kNotConnected);
  const std::string text = Log();
  EXPECT_NE(text.find("Refused a connection from 127.0.0.1 on port " +
                      std::to_string(commandPort) + " - not a peer allowed."),
            std::string::npos);
  EXPECT_NE(text.find("Refused a connection from 127.0.0.1 on port " +
                      std::to_string(statusPort) + " - not a peer allowed."),
            std::string::npos);
}

TEST_F(RemoteBottleFireServerTest, ListedPeersAndTheListenAddressOfTheSettings) {
  SRemoteBottleFireSettings settings;
  settings.m_allowedPeers = {"192.0.2.7", "127.0.0.1"};
  settings.m_strListenAddress = "127.0.0.1";
  Start(&settings);
  CTestClient commands;
  ASSERT_TRUE(commands.Connect(commandPort));
  ASSERT_TRUE(commands.Send("<FireNextBottle/>"));
  ASSERT_TRUE(PumpUntilCommands(1));
  EXPECT_EQ(Count(3), 1u);
}

TEST(PeerAllowList, ThisComputerByDefaultExactlyTheListOtherwise) {
  const auto address = [](const char* dotted) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, dotted, &a.sin_addr);
    return a;
  };
  const CPeerAllowList thisComputer;
  EXPECT_TRUE(thisComputer.Allows(address("127.0.0.1"), address("127.0.0.1")));
  EXPECT_TRUE(thisComputer.Allows(address("127.4.5.6"), address("127.0.0.1")));
  EXPECT_TRUE(thisComputer.Allows(address("10.1.2.3"), address("10.1.2.3"))) << "through its own address";
  EXPECT_FALSE(thisComputer.Allows(address("10.1.2.4"), address("10.1.2.3")));
  const CPeerAllowList listed({"10.1.2.4", "not an address"});
  EXPECT_TRUE(listed.Allows(address("10.1.2.4"), address("10.1.2.3")));
  EXPECT_FALSE(listed.Allows(address("127.0.0.1"), address("127.0.0.1")));
}

TEST_F(RemoteBottleFireServerTest, StatusTextsReachTheStatusClientWithTheirNul) {
  Start();
  EXPECT_EQ(CRemoteBottleFireServer::SendString("abc"), kNotConnected);
  CTestClient status;
  ASSERT_TRUE(status.Connect(statusPort));
  ASSERT_TRUE(PumpUntil(4, 1));
  EXPECT_EQ(Events().back(), Event(4, statusPort));
  EXPECT_TRUE(CRemoteBottleFireServer::IsOutputConnected());
  EXPECT_EQ(CRemoteBottleFireServer::GetClientAddressOutput(), "127.0.0.1");
  EXPECT_EQ(CRemoteBottleFireServer::SendString("abc"), 0);
  EXPECT_EQ(CRemoteBottleFireServer::SendString(""), kNoDataToSend);
  EXPECT_EQ(CRemoteBottleFireServer::SendString("<NextBottleFired/>\n"), 0);
  EXPECT_EQ(status.Read(4 + 20), std::string("abc\0<NextBottleFired/>\n\0", 24));

  CRemoteBottleFireServer::ForceDisconnectOutput();
  ASSERT_TRUE(PumpUntil(6, 1));
  EXPECT_TRUE(status.SeesEnd());
  EXPECT_FALSE(CRemoteBottleFireServer::IsOutputConnected());

  // The next client; when it goes it is dropped, whether the server notices
  // first or a send fails first.
  CTestClient next;
  ASSERT_TRUE(PumpUntil(2, 2));
  ASSERT_TRUE(next.Connect(statusPort));
  ASSERT_TRUE(PumpUntil(4, 2));
  next.Close(true);
  long result = 0;
  for (int i = 0; i < 100 && result == 0; ++i) result = CRemoteBottleFireServer::SendString("status");
  EXPECT_TRUE(result == kFailed || result == kNotConnected || result == kNotInitialized) << result;
  ASSERT_TRUE(PumpUntil(6, 2));
  EXPECT_EQ(Count(10), result == kFailed ? 1u : 0u);
  if (result == kFailed) {
    EXPECT_NE(std::find(Events().begin(), Events().end(), Event(10, 131)), Events().end());
  }
  EXPECT_EQ(CRemoteBottleFireServer::SendString("status"), kNotConnected);
  ASSERT_TRUE(PumpUntil(2, 3)) << "listens for the next status client";
}

TEST_F(RemoteBottleFireServerTest, ASecondCommandClientWaitsUntilTheFirstHasGone) {
  Start();
  CTestClient first, second;
  ASSERT_TRUE(first.Connect(commandPort));
  ASSERT_TRUE(PumpUntil(3, 1));
  ASSERT_TRUE(second.Connect(commandPort));
  ASSERT_TRUE(second.Send("<FireNextBottle/>"));
  ASSERT_TRUE(first.Send("<SendStatus/>"));
  ASSERT_TRUE(PumpUntilCommands(1));
  EXPECT_EQ(Events(true).front(), Event(66, 0));
  EXPECT_EQ(Count(3), 1u);
  first.Close();
  ASSERT_TRUE(PumpUntilCommands(2));
  EXPECT_EQ(Events(true).back(), Event(64, 0));
  std::vector<int> order;
  for (const Event& e : Events())
    if (e.first == 3 || e.first == 5) order.push_back(e.first);
  EXPECT_EQ(order, (std::vector<int>{3, 5, 3}));
}

TEST_F(RemoteBottleFireServerTest, StopServerGivesItsEventsAndCleanupForgetsTheServer) {
  EXPECT_EQ(CRemoteBottleFireServer::GetInputPort(), 0);
  EXPECT_EQ(CRemoteBottleFireServer::GetOutputPort(), 0);
  EXPECT_EQ(CRemoteBottleFireServer::GetClientAddressInput(), "");
  EXPECT_EQ(CRemoteBottleFireServer::StartServer(), kNotInitialized);
  EXPECT_EQ(CRemoteBottleFireServer::StopServer(), kNotInitialized);
  EXPECT_EQ(CRemoteBottleFireServer::SendString("x"), kNotInitialized);
  Start();
  EXPECT_EQ(CRemoteBottleFireServer::GetInputPort(), commandPort);
  EXPECT_EQ(CRemoteBottleFireServer::GetOutputPort(), statusPort);
  CTestClient commands, status;
  ASSERT_TRUE(commands.Connect(commandPort));
  ASSERT_TRUE(status.Connect(statusPort));
  ASSERT_TRUE(PumpUntil(3, 1));
  ASSERT_TRUE(PumpUntil(4, 1));
  window.Clear();

  // Stopping waits for the parser on the suite clock; with the clock held
  // still it simply waits until the parser has ended.
  tw::os::ManualClock clock;
  EXPECT_EQ(CRemoteBottleFireServer::StopServer(), 0);
  ASSERT_TRUE(window.PumpUntil([this] { return Count(5) && Count(6) && Count(7) && Count(8); }));
  tw::os::PumpUntilIdle();
  for (int event : {5, 6, 7, 8}) EXPECT_EQ(Count(event), 1u) << event;
  EXPECT_EQ(Events().size(), 4u);
  EXPECT_TRUE(commands.SeesEnd());
  EXPECT_TRUE(status.SeesEnd());
  EXPECT_FALSE(CRemoteBottleFireServer::IsInputConnected());
  EXPECT_FALSE(CRemoteBottleFireServer::IsOutputConnected());

  // Started again, it serves again.
  ASSERT_EQ(CRemoteBottleFireServer::StartServer(), 0);
  ASSERT_TRUE(PumpUntil(1, 1));
  CTestClient again;
  ASSERT_TRUE(again.Connect(commandPort));
  ASSERT_TRUE(again.Send("<FireBottle>2</FireBottle>"));
  ASSERT_TRUE(PumpUntilCommands(1));
  EXPECT_EQ(Events(true).back(), Event(65, 2));

  EXPECT_EQ(CRemoteBottleFireServer::Cleanup(), 0);
  EXPECT_EQ(CRemoteBottleFireServer::GetInputPort(), 0);
  EXPECT_EQ(CRemoteBottleFireServer::GetClientAddressInput(), "");
  EXPECT_EQ(CRemoteBottleFireServer::IsInputConnected(), 0);
}

TEST_F(RemoteBottleFireServerTest, APortInUseEndsThatHalfWithItsEventAndALogLine) {
  in_addr any{htonl(INADDR_ANY)};
  EListenStep step;
  const SOCKET taken = CreateListeningSocket(any, commandPort, 5, &step);
  ASSERT_NE(taken, INVALID_SOCKET);
  ASSERT_EQ(CRemoteBottleFireServer::Initialize(window.Handle(), commandPort, statusPort), 0);
  ASSERT_EQ(CRemoteBottleFireServer::StartServer(), 0) << "the failure comes later, as an event";
  ASSERT_TRUE(PumpUntil(7, 1));
  EXPECT_EQ(Count(1), 0u);
  closesocket(taken);
  EXPECT_NE(Log().find("bind failed in CInputListener::ThreadFunction with error 10048 - WSAEADDRINUSE - Address is "
                       "in use"),
            std::string::npos);
}

TEST_F(RemoteBottleFireServerTest, AClientThatGoesInTheMiddleOfACommandLeavesNothingToTheNext) {
  Start();
  // Each a client's last bytes before it resets its connection; then a new
  // client's first command must fire, and what was left is an error.
  const struct {
    std::string lastBytes;
    std::vector<Event> events;  // before the next client's fire
  } cases[] = {
      {"<FireBot", {{11, 0}}},
      {"<FireBottle>3", {{11, 0}}},
      {"<FireBottle>3</FireBot", {{11, 0}}},
      {"<FireBottle index='2", {{11, 0}}},
      {"<!-- a comment <FireBottle>4</FireBottle>", {{11, 0}}},
      {"<![CDATA[ <FireBottle>4</FireBottle>", {{11, 0}}},
      {"<?instruction <FireBottle>4</FireBottle>", {{11, 0}}},
      {"<!DOCTYPE commands [ <FireBottle>4</FireBottle>", {{11, 0}}},
      {"<FireBottle>3</FireBottle><FireBottle>", {{65, 3}, {11, 0}}},
      {"<SendStatus/>", {{66, 0}}},  // nothing unfinished: no error
  };
  std::vector<Event> expected;
  int clients = 0;
  for (const auto& c : cases) {
    CTestClient going;
    ASSERT_TRUE(going.Connect(commandPort));
    ASSERT_TRUE(PumpUntil(3, static_cast<std::size_t>(++clients)));
    ASSERT_TRUE(going.Send(c.lastBytes));
    ASSERT_TRUE(going.WaitUntilDelivered());
    going.Close(true);
    ASSERT_TRUE(PumpUntil(5, static_cast<std::size_t>(clients)));

    CTestClient next;
    ASSERT_TRUE(next.Connect(commandPort));
    ASSERT_TRUE(PumpUntil(3, static_cast<std::size_t>(++clients)));
    ASSERT_TRUE(next.Send("<FireBottle>5</FireBottle>"));
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    expected.push_back({65, 5});
    ASSERT_TRUE(PumpUntilCommands(expected.size())) << c.lastBytes;
    EXPECT_EQ(Events(true), expected) << c.lastBytes;
    next.Close();
    ASSERT_TRUE(PumpUntil(5, static_cast<std::size_t>(clients)));
  }
  EXPECT_NE(Log().find("Remote bottle fire server: the command client went in the middle of a command - what it left "
                       "unfinished was discarded."),
            std::string::npos);
}

TEST_F(RemoteBottleFireServerTest, AHundredMegabyteStreamIsHeldBackWhileMemoryStaysWithinAFewMegabytes) {
  Start();
  CTestClient flood;
  ASSERT_TRUE(flood.Connect(commandPort));
  ASSERT_TRUE(PumpUntil(3, 1));
  tw::testing::CPeakMemory memory;
  // 100 MB inside one comment: nothing the parser keeps, nothing that ends
  // the client, so only the bounded queue stands between it and the memory.
  std::atomic<bool> sent{false}, done{false};
  std::thread sender([&] {
    bool ok = flood.Send("<!--");
    const std::string block(64 * 1024, 'x');
    for (int i = 0; ok && i < 1600; ++i) ok = flood.Send(block);
    sent = ok && flood.Send("--><FireBottle>4</FireBottle>");
    done = true;
  });
  // The safety limit of a pump is for a server that hangs; this one works
  // through the stream meanwhile, however slowly a checking build runs.
  bool fired = false;
  while (!fired && !done) fired = PumpUntilCommands(1);
  sender.join();
  ASSERT_TRUE(sent);
  ASSERT_TRUE(fired || PumpUntilCommands(1));
  EXPECT_EQ(Events(true), (std::vector<Event>{{65, 4}}));
  if (tw::testing::CPeakMemory::IsMeaningful()) {
    EXPECT_LT(memory.GrowthKB(), 8u * 1024) << "kilobytes";
  }
}

TEST_F(RemoteBottleFireServerTest, AStreamPastTheCommandLimitsIsDroppedAndTheNextClientServed) {
  Start();
  const std::string cases[] = {
      std::string(300, 'a'),                                            // text between commands
      "<FireBottle>" + std::string(300, '1') + "</FireBottle>",         // a bottle number
      "<" + std::string(100, 'F') + "/>",                               // a name
      "<FireBottle a='" + std::string(300, 'v') + "'>1</FireBottle>",   // a tag
      "<a><a><a><a><a><a><a><a><a><a><a><a>",                          // nesting
      "<1/>",                                                           // no command stream at all
  };
  int clients = 0;
  std::size_t parseErrors = 0;
  for (const std::string& stream : cases) {
    CTestClient wrong;
    ASSERT_TRUE(wrong.Connect(commandPort));
    ASSERT_TRUE(PumpUntil(3, static_cast<std::size_t>(++clients)));
    wrong.Send(stream + "<FireBottle>2</FireBottle>");
    EXPECT_TRUE(wrong.SeesEnd()) << stream;
    ASSERT_TRUE(PumpUntil(5, static_cast<std::size_t>(clients))) << stream;
    ASSERT_TRUE(PumpUntil(11, ++parseErrors)) << stream;
    EXPECT_EQ(Count(65), 0u) << "nothing after the fault is looked at: " << stream;
  }
  CTestClient next;
  ASSERT_TRUE(next.Connect(commandPort));
  ASSERT_TRUE(next.Send("<FireBottle>6</FireBottle>"));
  ASSERT_TRUE(PumpUntil(65, 1));
  EXPECT_EQ(Events(true).back(), Event(65, 6));
  EXPECT_EQ(Count(11), parseErrors);
  EXPECT_NE(Log().find("Remote bottle fire server: the command client was dropped - its commands could not be parsed."),
            std::string::npos);
}

TEST_F(RemoteBottleFireServerTest, FourMegabytesOfStrayTagsWriteABoundedLogAndDropTheClient) {
  Start();
  CTestClient flood;
  ASSERT_TRUE(flood.Connect(commandPort));
  ASSERT_TRUE(PumpUntil(3, 1));
  std::string tags;
  while (tags.size() < 4u * 1024 * 1024) tags += "</FireBottle>";
  flood.Send(tags);  // fails once the server has dropped the client
  EXPECT_TRUE(flood.SeesEnd());
  ASSERT_TRUE(PumpUntil(5, 1));
  tw::os::PumpUntilIdle();
  EXPECT_EQ(Count(11), static_cast<std::size_t>(CRemoteBottleFireEventHandler::ERROR_BURST));

  // The next client is served from its first command.
  CTestClient next;
  ASSERT_TRUE(next.Connect(commandPort));
  ASSERT_TRUE(next.Send("<FireNextBottle/>"));
  ASSERT_TRUE(PumpUntil(64, 1));

  CRemoteBottleFireServer::Cleanup();  // the counts of the lines not written are written
  const std::string text = Log();
  EXPECT_LT(text.size(), 8000u);
  EXPECT_EQ(Occurrences(text, "no matching opening tag."),
            static_cast<std::size_t>(CRepeatedLineLog::LINES_PER_PERIOD));
  EXPECT_NE(text.find("Remote bottle fire server closing tags without an opening tag: " +
                      std::to_string(CRemoteBottleFireEventHandler::ERROR_BURST - CRepeatedLineLog::LINES_PER_PERIOD) +
                      " more lines of the kind were not written."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Remote bottle fire server: the command client was dropped - too many errors."),
            std::string::npos);
}

TEST_F(RemoteBottleFireServerTest, ErrorsSpreadOverTimeDoNotDropTheClient) {
  tw::os::ManualClock clock;
  Start();
  CTestClient client;
  ASSERT_TRUE(client.Connect(commandPort));
  ASSERT_TRUE(PumpUntil(3, 1));
  const int half = CRemoteBottleFireEventHandler::ERROR_BURST / 2;
  std::string errors;
  for (int i = 0; i < half; ++i) errors += "<Status/>";
  ASSERT_TRUE(client.Send(errors));
  ASSERT_TRUE(PumpUntil(10, static_cast<std::size_t>(half)));
  clock.Advance(CRemoteBottleFireEventHandler::ERROR_BURST_MS);
  ASSERT_TRUE(client.Send(errors + "<FireBottle>8</FireBottle>"));
  ASSERT_TRUE(PumpUntil(65, 1));
  EXPECT_EQ(Count(5), 0u) << "still connected";
  ASSERT_TRUE(client.Send(errors));  // now a burst within the span
  ASSERT_TRUE(PumpUntil(5, 1));
}

TEST_F(RemoteBottleFireServerTest, AStatusClientThatNeverReadsNeverHoldsUpTheOwner) {
  Start();
  CTestClient stalled;
  ASSERT_TRUE(stalled.Connect(statusPort, 4096));
  ASSERT_TRUE(PumpUntil(4, 1));
  // The owner answers on its own thread and handles its messages between
  // answers; a send that waited for the client would stop it here.
  constexpr UINT kOwnMessage = WM_USER + 7;
  const std::string answer(1000, 's');
  long result = 0;
  std::size_t answers = 0;
  while (result == 0 && answers < 100000) {
    result = CRemoteBottleFireServer::SendString(answer.c_str());
    ++answers;
    PostMessage(window.Handle(), kOwnMessage, 0, 0);
    tw::os::PumpUntilIdle();
    ASSERT_EQ(window.CountOf(kOwnMessage), answers);
  }
  EXPECT_EQ(result, kFailed) << "dropped once it could not take a whole text";
  ASSERT_TRUE(PumpUntil(6, 1));
  EXPECT_NE(std::find(Events().begin(), Events().end(), Event(10, 131)), Events().end());
  EXPECT_EQ(CRemoteBottleFireServer::SendString("x"), kNotConnected);

  CTestClient reader;
  ASSERT_TRUE(PumpUntil(2, 2));
  ASSERT_TRUE(reader.Connect(statusPort));
  ASSERT_TRUE(PumpUntil(4, 2));
  EXPECT_EQ(CRemoteBottleFireServer::SendString("next"), 0);
  EXPECT_EQ(reader.Read(5), std::string("next\0", 5));
}

TEST_F(RemoteBottleFireServerTest, ADepartedStatusClientIsNoticedAtOnceAndTheNextOneServed) {
  Start();
  CTestClient going;
  ASSERT_TRUE(going.Connect(statusPort));
  ASSERT_TRUE(PumpUntil(4, 1));
  going.Close();
  // Without any send to find it out.
  ASSERT_TRUE(PumpUntil(6, 1));
  EXPECT_FALSE(CRemoteBottleFireServer::IsOutputConnected());
  EXPECT_EQ(CRemoteBottleFireServer::SendString("lost?"), kNotConnected) << "the owner knows; nothing is lost";

  CTestClient next;
  ASSERT_TRUE(next.Connect(statusPort));
  ASSERT_TRUE(PumpUntil(4, 2));
  EXPECT_EQ(CRemoteBottleFireServer::SendString("first"), 0);
  EXPECT_EQ(next.Read(6), std::string("first\0", 6));
}

TEST_F(RemoteBottleFireServerTest, RefusedConnectionsWriteABoundedLog) {
  SRemoteBottleFireSettings settings;
  settings.m_allowedPeers = {"192.0.2.7"};
  Start(&settings);
  for (int i = 0; i < 3 * CRepeatedLineLog::LINES_PER_PERIOD; ++i) {
    CTestClient refused;
    ASSERT_TRUE(refused.Connect(commandPort));
    EXPECT_TRUE(refused.SeesEnd());
  }
  CRemoteBottleFireServer::Cleanup();
  const std::string text = Log();
  EXPECT_EQ(Occurrences(text, "Refused a connection"), static_cast<std::size_t>(CRepeatedLineLog::LINES_PER_PERIOD));
  EXPECT_NE(text.find("Refused connections: " + std::to_string(2 * CRepeatedLineLog::LINES_PER_PERIOD) +
                      " more lines of the kind were not written."),
            std::string::npos);
}
