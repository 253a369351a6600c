// The data publisher with real clients: TCP clients on 127.0.0.1, and packet
// socket pairs where a test must see each send record as it was made.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "libs/sockets/RemotePublisherEx.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "libs/sockets/testsupport/ProcessMemory.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using namespace TWSockets;
using tw::testing::COwnerWindow;
using tw::testing::CTestClient;
using tw::testing::ReadPacket;
using tw::testing::SRecordedMessage;

namespace {

// Drives a CRemotePublisherEx through its public calls and checks both what clients receive and
// what the owner window is told. Published data and settings go into a queue per client, which
// that client's thread empties into its socket. News of clients comes back as window messages, and
// the hook in SetUp copies their status fields into the slots this enum names. Tests of the
// listener call Startup and connect over TCP; the others pass one end of a packet pair to
// OnNewClientConnection. Both ways need Initialize first, and a client must be in the publisher's
// list before published data reaches it.
enum { kKey, kPort, kQueue, kRunning, kBytes };

// One end for the publisher, one for the test, keeping each send apart.
struct PacketPair {
  // SOCK_SEQPACKET keeps record boundaries, so one read returns one send. A stream socket could
  // join or split them, and the tests of piece sizes would prove nothing.
  PacketPair() { socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends); }
  // The other end belongs to the publisher once OnNewClientConnection has it. Closing that here as
  // well could hit a descriptor number already in use for something else.
  ~PacketPair() { close(ends[1]); }
  int Publisher() const { return ends[0]; }
  int Test() const { return ends[1]; }
  int ends[2] = {-1, -1};
};

// The period of 23 does not divide 512, so records of a block start with different letters: offset
// 512 gives 512 % 23 = 6, a 'G', and offset 1024 gives 12, an 'M'. Swapped, repeated or shifted
// records therefore show in a comparison.
std::string Pattern(int length) {
  std::string bytes;
  for (int i = 0; i < length; ++i) bytes += static_cast<char>('A' + i % 23);
  return bytes;
}

// 40 lines of 28 characters and CR LF: 1200 bytes, 1160 in text mode.
std::string SettingsFile() {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    // Room for 28 characters and the terminating zero. The two-digit number keeps rows 0 to 39
    // equally long, which the fixed piece offsets in the settings test rely on.
    char line[29];
    std::snprintf(line, sizeof line, "<Line n='%02d'>abcdefghijk</L>", i);
    text += std::string(line, 28) + "\r\n";
  }
  return text;
}

// Gives the text as a text mode read delivers it, CR LF turned into LF. It works on a copy, so the
// caller keeps the original that goes into the file.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

class RemotePublisherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CRemotePublisherEx::InitializeStaticMembers());
    // As the owner does: copy each status while it is valid, and remove an
    // ended client.
    window.m_hook = [this](SRecordedMessage& m) {
      // Other messages leave before the cast below, because the hook takes lParam for a status
      // pointer in these two alone.
      if (m.message != MSG_PUBLISHER_CLIENT_CONNECTED && m.message != MSG_PUBLISHER_CLIENT_ENDED) return;
      const auto* status = reinterpret_cast<const SPublisherThreadStatus*>(m.lParam);
      m.values[kKey] = status->m_nKey;
      m.values[kPort] = status->m_nPort;
      m.values[kQueue] = status->m_nQueueSize;
      m.values[kRunning] = status->m_bRunning;
      m.values[kBytes] = status->m_nBytesSent;
      // A null address is recorded as a word, since assigning a null pointer to a std::string is
      // undefined.
      m.text = status->m_pszAddress ? status->m_pszAddress : "(none)";
      // Removal comes after all the copying, so the status is not read once its client is gone.
      // Because of this call, tests can expect the client list to shrink as soon as the ended
      // message has been pumped.
      if (m.message == MSG_PUBLISHER_CLIENT_ENDED) publisher.RemoveClient(status->m_nKey);
    };
  }
  void TearDown() override {
    // Shutdown comes before the pump, so that messages from ending clients are still handled while
    // window and publisher exist. Some tests have shut down already and some never called Startup,
    // so Shutdown has to accept both.
    publisher.Shutdown();
    tw::os::PumpUntilIdle();
  }

  // The default of 10 leaves room for the largest test, which connects nine clients. Tests about
  // the limit itself pass 2 or 1.
  SRemotePublisherConfigData Configuration(int port, int maxClients = 10) {
    SRemotePublisherConfigData configuration;
    configuration.m_hWnd = window.Handle();
    configuration.m_nPort = port;
    configuration.m_nMaxClients = maxClients;
    return configuration;
  }

  // A client on a packet pair whose publisher end holds next to nothing:
  // while the test does not read, its thread soon waits in a send.
  void ConnectSlowClient(const PacketPair& pair, int peerPort) {
    // The kernel raises so small a value to its own minimum, so a little still fits before a send
    // waits. It is set before the socket is handed over, so that settings sent on connection meet
    // the small buffer too.
    const int smallest = 1;
    setsockopt(pair.Publisher(), SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
    sockaddr_in peer = tw::testing::LoopbackAddress(peerPort);
    ASSERT_EQ(publisher.OnNewClientConnection(pair.Publisher(), &peer, 49160), 1);
  }

  // Sends on `end` without waiting until it takes nothing more.
  static void FillUntilFull(int end) {
    const std::string packet(512, 'f');
    // MSG_DONTWAIT makes send return -1 instead of waiting when the buffer is full, which ends the
    // loop. MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
    // end the test program.
    while (send(end, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
    }
  }

  // The first client's queue as its status shows it; -1 without clients.
  int QueueSize() {
    SPublisherThreadStatus status;
    int count = 0;
    // With room for one entry, a result of 1 means that status was filled in. The -1 keeps
    // WaitForQueueSize(0) from taking a client that has gone for one with an empty queue.
    return publisher.GetStatus(&status, 1, &count) == 1 ? status.m_nQueueSize : -1;
  }

  bool WaitForQueueSize(int size) {
    // The limit is real time, also in the test that moves a manual clock by hand. It turns a hang
    // into a failure and costs a passing run nothing.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (QueueSize() != size) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
    return true;
  }

  int Clients() {
    int count = 0;
    // Without room for entries nothing is copied, and the number of clients still comes back
    // through count.
    publisher.GetStatus(nullptr, 0, &count);
    return count;
  }

  // The listener adds a client to the list after the owner has handled its
  // 1225; only then does published data reach it.
  bool WaitForClients(int count) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // This loop does not pump messages. Callers therefore pump for the connected message first;
    // otherwise the listener would still be waiting for the owner and the count could not rise.
    // The count must match exactly, so one client too many also runs into the limit.
    while (Clients() != count) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
    return true;
  }

  // Members are destroyed in reverse order, so the publisher goes first, while the window it
  // reports to still exists. Swapping the two would leave it with a dead handle.
  COwnerWindow window;
  CRemotePublisherEx publisher;
};

}  // namespace

TEST_F(RemotePublisherTest, ClientsGetThePublishedBytesAndTheOwnerHearsOfEveryStep) {
  const int port = tw::testing::FreePort();
  EXPECT_EQ(publisher.Startup(), 0) << "not initialised";
  ASSERT_EQ(publisher.Initialize(Configuration(port)), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  // Counted without pumping: the started message has reached the window by the time Startup
  // returns.
  ASSERT_EQ(window.CountOf(MSG_PUBLISHER_STARTED), 1u);
  EXPECT_EQ(window.Of(MSG_PUBLISHER_STARTED)[0].wParam, static_cast<WPARAM>(port));

  CTestClient client;
  ASSERT_TRUE(client.ConnectWhenListening(port));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 1));
  // A copy, kept to compare key and address with the ended message at the end of the test.
  const SRecordedMessage connected = window.Of(MSG_PUBLISHER_CLIENT_CONNECTED)[0];
  EXPECT_EQ(connected.wParam, static_cast<WPARAM>(port));
  EXPECT_GT(connected.values[kKey], 0);
  EXPECT_EQ(connected.values[kPort], port);
  EXPECT_EQ(connected.values[kQueue], 0);
  EXPECT_EQ(connected.values[kRunning], 1);
  EXPECT_EQ(connected.values[kBytes], 0);
  EXPECT_EQ(connected.text, "127.0.0.1:" + std::to_string(client.LocalPort()));
  ASSERT_TRUE(WaitForClients(1));

  const std::string block = Pattern(1300);
  // The result is the number of bytes accepted, so an empty block gives 0. The client reads 1300
  // bytes as one run, as TCP does not show where one send stopped and the next began.
  EXPECT_EQ(publisher.PublishData(block.data(), 1300), 1300);
  EXPECT_EQ(publisher.PublishData(block.data(), 0), 0);
  EXPECT_EQ(client.Read(1300), block);

  publisher.Shutdown();
  // Like the started message, this one is there when the call returns, while the ended message
  // further down may still have to be pumped.
  EXPECT_EQ(window.CountOf(MSG_PUBLISHER_SHUT_DOWN), 1u);
  EXPECT_EQ(window.Of(MSG_PUBLISHER_SHUT_DOWN)[0].wParam, static_cast<WPARAM>(port));
  EXPECT_TRUE(client.SeesEnd());
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_ENDED, 1));
  const SRecordedMessage ended = window.Of(MSG_PUBLISHER_CLIENT_ENDED)[0];
  EXPECT_EQ(ended.values[kKey], connected.values[kKey]);
  EXPECT_EQ(ended.values[kRunning], 0);
  EXPECT_EQ(ended.values[kQueue], 0);
  EXPECT_EQ(ended.text, connected.text) << "a copy of the address";
  // The list is empty because the hook removed the client while the ended message was being
  // pumped.
  EXPECT_EQ(Clients(), 0);
}

TEST_F(RemotePublisherTest, ABlockGoesOutInRecordsOf512Bytes) {
  ASSERT_EQ(publisher.Initialize(Configuration(tw::testing::FreePort())), 1);
  PacketPair pair;
  sockaddr_in peer = tw::testing::LoopbackAddress(40001);
  // No Startup here: the connection is handed over directly, so no listener takes part and the
  // test decides which socket the publisher writes to.
  ASSERT_EQ(publisher.OnNewClientConnection(pair.Publisher(), &peer, 49161), 1);
  const std::string block = Pattern(1300);
  ASSERT_EQ(publisher.PublishData(block.data(), 1300), 1300);
  EXPECT_EQ(ReadPacket(pair.Test()), block.substr(0, 512));
  EXPECT_EQ(ReadPacket(pair.Test()), block.substr(512, 512));
  // What is left after two full records: 1300 - 2 * 512 = 276 bytes. The last record goes out
  // short and is not padded.
  EXPECT_EQ(ReadPacket(pair.Test()), block.substr(1024, 276));
  // The text comes from the peer address passed in, not from the socket, which is a local pair
  // without a port.
  EXPECT_EQ(window.Of(MSG_PUBLISHER_CLIENT_CONNECTED)[0].text, "127.0.0.1:40001");
}

TEST_F(RemotePublisherTest, SettingsGoOutInTextModePiecesWithTheSecondsRecord) {
  const std::string file = SettingsFile();
  ASSERT_EQ(file.size(), 1200u);
  const std::string path = tw::testing::WriteFile(tw::testing::SandboxDir() / "settings.xml", file).string();
  const std::string text = WithoutCarriageReturns(file);
  ASSERT_EQ(publisher.Initialize(Configuration(tw::testing::FreePort())), 1);
  PacketPair first;
  sockaddr_in peer = tw::testing::LoopbackAddress(40002);
  ASSERT_EQ(publisher.OnNewClientConnection(first.Publisher(), &peer, 49160), 1);

  ASSERT_EQ(publisher.PublishSettingsToAllClients(path.c_str(), 1, 1.0), 1);
  // Settings pieces hold at most 511 bytes, one less than a data record. The 1160 bytes of text
  // therefore arrive as 511, 511 and 138.
  EXPECT_EQ(ReadPacket(first.Test()), text.substr(0, 511));
  EXPECT_EQ(ReadPacket(first.Test()), text.substr(511, 511));
  EXPECT_EQ(ReadPacket(first.Test()), text.substr(1022, 138));
  // The seconds record follows the file as a packet of its own, with three decimals. It keeps its
  // CR LF, as it is not read from the file in text mode.
  EXPECT_EQ(ReadPacket(first.Test()), "<SecondsBetweenUpdates>1.000</SecondsBetweenUpdates>\r\n");

  // A change of the seconds sends that one record to clients already connected, without the file
  // again.
  publisher.ChangeSecondsBetweenUpdates(2.5);
  EXPECT_EQ(ReadPacket(first.Test()), "<SecondsBetweenUpdates>2.500</SecondsBetweenUpdates>\r\n");

  // A client that connects later gets the file as it is then, before any data.
  tw::testing::WriteFile(path, "<Changed/>\r\n");
  PacketPair second;
  ASSERT_EQ(publisher.OnNewClientConnection(second.Publisher(), &peer, 49160), 1);
  ASSERT_EQ(publisher.PublishData("scan", 4), 4);
  EXPECT_EQ(ReadPacket(second.Test()), "<Changed/>\n");
  EXPECT_EQ(ReadPacket(second.Test()), "<SecondsBetweenUpdates>2.500</SecondsBetweenUpdates>\r\n");
  EXPECT_EQ(ReadPacket(second.Test()), "scan");
  // The first client's next packet is the data, which shows that the changed file went to the new
  // client and not to those already served.
  EXPECT_EQ(ReadPacket(first.Test()), "scan");

  publisher.DoNotPublishSettingsXML();
  // Nothing may be sent for this change, and a missing packet cannot be read. The test therefore
  // publishes a marker afterwards: records arrive in order, so if "next" is the first packet,
  // nothing came before it.
  publisher.ChangeSecondsBetweenUpdates(3.0);
  PacketPair third;
  ASSERT_EQ(publisher.OnNewClientConnection(third.Publisher(), &peer, 49160), 1);
  ASSERT_EQ(publisher.PublishData("next", 4), 4);
  EXPECT_EQ(ReadPacket(first.Test()), "next") << "no seconds record once settings are off";
  EXPECT_EQ(ReadPacket(third.Test()), "next") << "no settings for a later client";
}

TEST_F(RemotePublisherTest, ASettingsFileThatCannotBeReadSendsNothingAndIsLogged) {
  const std::string log = (tw::testing::SandboxDir() / "log.txt").string();
  ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(log.c_str(), 0, 1));
  // The result is 0 rather than a crash when the call comes before Initialize.
  EXPECT_EQ(publisher.PublishSettingsToAllClients("settings.xml", 1, 1.0), 0) << "no clients object yet";
  ASSERT_EQ(publisher.Initialize(Configuration(tw::testing::FreePort())), 1);
  PacketPair pair;
  sockaddr_in peer = tw::testing::LoopbackAddress(40003);
  ASSERT_EQ(publisher.OnNewClientConnection(pair.Publisher(), &peer, 49160), 1);
  EXPECT_EQ(publisher.PublishSettingsToAllClients("missing.xml", 1, 1.0), 0);
  ASSERT_EQ(publisher.PublishData("data", 4), 4);
  // The data serves as a marker: were a settings piece or a seconds record queued by the failed
  // call, it would be read first.
  EXPECT_EQ(ReadPacket(pair.Test()), "data") << "not even the seconds record";
  // The log is closed before the test reads the file.
  TWUtility::CDiagnostics::Cleanup();
  EXPECT_NE(tw::testing::ReadFile(log).find(
                "ReadSettingsToVector failed in CRemotePublisherEx::PublishSettingsToAllClients.\r\n"),
            std::string::npos);
}

TEST_F(RemotePublisherTest, ABackedUpClientLosesRecordsSettingsPiecesToo) {
  // Sixty pieces of settings: more than a queue holds before it backs up.
  std::string document;
  // 510 letters and a line feed make 511 bytes, exactly one settings piece, and the letter changes
  // from piece to piece. A lost or swapped piece would thus break the comparison with the
  // document, which is 60 * 511 = 30660 bytes long.
  for (int i = 0; i < 60; ++i) document += std::string(510, static_cast<char>('a' + i % 26)) + "\n";
  const std::string path = tw::testing::WriteFile(tw::testing::SandboxDir() / "big.xml", document).string();
  ASSERT_EQ(publisher.Initialize(Configuration(tw::testing::FreePort())), 1);
  // Published before a client exists: the call succeeds, and the client that connects next is sent
  // the settings on arrival.
  ASSERT_EQ(publisher.PublishSettingsToAllClients(path.c_str(), 0, 0.0), 1);

  PacketPair slow;
  ConnectSlowClient(slow, 40004);
  // The client reads nothing yet: its thread soon waits in a send, and its
  // queue stays long.
  for (int i = 0; i < 100; ++i) {
    const std::string scan = "scan " + std::to_string(i);
    // The result is ignored because many of these records are meant to be dropped.
    publisher.PublishData(scan.data(), static_cast<int>(scan.size()));
  }
  SPublisherThreadStatus status;
  int count = 0;
  ASSERT_EQ(publisher.GetStatus(&status, 1, &count), 1);
  // The queue may reach the limit but not pass it, although 60 pieces and 100 records were
  // offered.
  EXPECT_LE(status.m_nQueueSize, CPublisherThread::BACKED_UP_QUEUE_SIZE);

  std::string settings;
  int scans = 0;
  int last = -1;
  bool endSent = false;
  // Reading makes room for the client's thread, so the queue drains while the loop runs. It ends
  // at the marker, and an empty packet fails the test instead of looping on.
  for (std::string packet = ReadPacket(slow.Test()); packet != "end"; packet = ReadPacket(slow.Test())) {
    ASSERT_FALSE(packet.empty());
    // The end marker once the client has room again, so that it is not lost.
    if (!endSent && publisher.GetStatus(&status, 1, &count) == 1 &&
        status.m_nQueueSize < CPublisherThread::BACKED_UP_QUEUE_SIZE)
      endSent = publisher.PublishData("end", 3) == 3;
    // Tells a scan from a piece of settings by its first five characters. Settings must all come
    // before the first scan, since they were queued when the client connected.
    if (packet.rfind("scan ", 0) != 0) {
      EXPECT_EQ(scans, 0) << "settings come first";
      settings += packet;
      continue;
    }
    const int number = std::stoi(packet.substr(5));
    // Gaps are allowed, as dropped scans leave them; a repeated or overtaken scan is not.
    EXPECT_GT(number, last) << "in order";
    last = number;
    ++scans;
  }
  // The document, as far as the queue held it: its beginning, whole pieces.
  EXPECT_LT(settings.size(), document.size());
  // At least 49 of the 60 pieces, 25039 bytes, must have been queued. This rules out a client that
  // passes because it received next to nothing.
  EXPECT_GE(settings.size(), 49u * 511);
  // Being a prefix of the document means that pieces were lost at the end and never from the
  // middle.
  EXPECT_EQ(settings, document.substr(0, settings.size()));
  EXPECT_LT(scans, 100) << "data for a backed-up client is dropped";
}

// The last records of a stream, still queued for a client that reads slower
// than they came, reach it before the shutdown closes its connection.
TEST_F(RemotePublisherTest, ShutdownSendsAClientThatReadsWhatWasPublishedBeforeIt) {
  ASSERT_EQ(publisher.Initialize(Configuration(tw::testing::FreePort())), 1);
  PacketPair slow;
  ConnectSlowClient(slow, 40006);
  // The first records fill the pair; the rest wait in the client's queue
  // (fewer than back a client up, so none is dropped).
  std::vector<std::string> published;
  // Each record is 307 or 308 bytes long: "scan 0 " or "scan 10 " and 300 letters. That is below
  // 512, so one record is one packet and the two vectors can be compared entry by entry.
  for (int i = 0; i < 30; ++i) {
    published.push_back("scan " + std::to_string(i) + " " + Pattern(300));
    const int length = static_cast<int>(published.back().size());
    // A result of the full length shows that the record was queued and not dropped, without which
    // the comparison at the end could not hold.
    ASSERT_EQ(publisher.PublishData(published.back().data(), length), length);
  }
  std::vector<std::string> received;
  // The client takes its records while the shutdown is under way.
  std::thread reader([&] {
    // The pause lets Shutdown begin while records are still queued, which is the case under test.
    // Without it the reader could empty the queue first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An empty packet means that the connection has been closed, so the loop takes all that was
    // sent before that.
    for (std::string packet; !(packet = ReadPacket(slow.Test())).empty();) received.push_back(packet);
  });
  publisher.Shutdown();
  // The reader alone writes to received until this join, so the vector may be read only after it.
  reader.join();
  EXPECT_EQ(received, published) << "every record, whole and in order";
  EXPECT_EQ(Clients(), 0);
}

TEST_F(RemotePublisherTest, ShutdownReleasesASendThatWaitsForAClientThatDoesNotRead) {
  ASSERT_EQ(publisher.Initialize(Configuration(tw::testing::FreePort())), 1);
  PacketPair stuck;
  ConnectSlowClient(stuck, 40005);
  const std::string block = Pattern(40 * 512);
  // 40 records of 512 bytes are accepted, more than the tiny send buffer takes, so the client's
  // thread is left waiting in a send when Shutdown comes.
  ASSERT_EQ(publisher.PublishData(block.data(), static_cast<int>(block.size())), 40 * 512);
  publisher.Shutdown();  // returns although the client never read a byte
  EXPECT_EQ(window.CountOf(MSG_PUBLISHER_SHUT_DOWN), 1u);
  EXPECT_EQ(Clients(), 0);
}

TEST_F(RemotePublisherTest, AtTheMaximumTheNextClientWaitsUntilOneIsRemoved) {
  const int port = tw::testing::FreePort();
  ASSERT_EQ(publisher.Initialize(Configuration(port, 2)), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient a, b, c;
  ASSERT_TRUE(a.ConnectWhenListening(port));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 1));
  ASSERT_TRUE(b.Connect(port));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 2));
  ASSERT_TRUE(WaitForClients(2));
  // The kernel completes the handshake before the publisher accepts, so Connect succeeds even at
  // the maximum. That the client is not served shows in the count of connected messages.
  ASSERT_TRUE(c.Connect(port)) << "waits in the backlog";
  ASSERT_EQ(publisher.PublishData("one", 3), 3);
  EXPECT_EQ(a.Read(3), "one");
  EXPECT_EQ(b.Read(3), "one");
  // Gives a third client, had one been accepted, the chance to announce itself before the count is
  // checked.
  tw::os::PumpUntilIdle();
  EXPECT_EQ(window.CountOf(MSG_PUBLISHER_CLIENT_CONNECTED), 2u);
  EXPECT_EQ(Clients(), 2);

  const int firstKey = window.Of(MSG_PUBLISHER_CLIENT_CONNECTED)[0].values[kKey];
  EXPECT_EQ(publisher.RemoveClient(12345), 0) << "no such client";
  // Removal by the owner closes that connection and frees its slot, and the listener then takes
  // the client from the backlog.
  EXPECT_EQ(publisher.RemoveClient(firstKey), 1);
  EXPECT_TRUE(a.SeesEnd());
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 3));
  EXPECT_EQ(window.Of(MSG_PUBLISHER_CLIENT_CONNECTED)[2].text, "127.0.0.1:" + std::to_string(c.LocalPort()));
  ASSERT_TRUE(WaitForClients(2));
  ASSERT_EQ(publisher.PublishData("two", 3), 3);
  EXPECT_EQ(b.Read(3), "two");
  // Reading "two" first shows that the waiting client was not given "one", which was published
  // before it was accepted.
  EXPECT_EQ(c.Read(3), "two");
}

TEST_F(RemotePublisherTest, AClientThatGoesEndsItsThreadAndTheOwnerRemovesIt) {
  const int port = tw::testing::FreePort();
  ASSERT_EQ(publisher.Initialize(Configuration(port)), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient client;
  ASSERT_TRUE(client.ConnectWhenListening(port));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 1));
  ASSERT_TRUE(WaitForClients(1));
  client.Close(true);
  // Noticed at the next sends, which fail.
  const std::string block = Pattern(64 * 1024);
  publisher.PublishData(block.data(), static_cast<int>(block.size()));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_ENDED, 1));
  EXPECT_EQ(window.Of(MSG_PUBLISHER_CLIENT_ENDED)[0].values[kKey],
            window.Of(MSG_PUBLISHER_CLIENT_CONNECTED)[0].values[kKey]);
  EXPECT_EQ(Clients(), 0);
}

TEST_F(RemotePublisherTest, KeysOfTwoPublishersAreDistinctAndIncreasing) {
  // Both publishers report to the same window, and the hook calls RemoveClient on the fixture's
  // publisher even for clients of this one. Distinct keys keep that from removing the wrong
  // client.
  CRemotePublisherEx other;
  const int port = tw::testing::FreePort();
  const int otherPort = tw::testing::FreePort();
  ASSERT_EQ(publisher.Initialize(Configuration(port)), 1);
  ASSERT_EQ(other.Initialize(Configuration(otherPort)), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  ASSERT_EQ(other.Startup(), 1);
  CTestClient clients[4];
  for (int i = 0; i < 4; ++i) {
    // Clients 0 and 2 go to one publisher, 1 and 3 to the other. With a counter per publisher,
    // neighbouring keys would repeat instead of rising.
    ASSERT_TRUE(clients[i].ConnectWhenListening(i % 2 ? otherPort : port));
    // Pumping after every connection fixes the order of the messages, which the comparison of
    // neighbours needs.
    ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, static_cast<std::size_t>(i + 1)));
  }
  const auto connected = window.Of(MSG_PUBLISHER_CLIENT_CONNECTED);
  for (int i = 1; i < 4; ++i) EXPECT_GT(connected[i].values[kKey], connected[i - 1].values[kKey]);
  EXPECT_EQ(connected[1].wParam, static_cast<WPARAM>(otherPort));
  // TearDown shuts down the fixture's publisher alone, so this one is stopped here while the
  // window still exists.
  other.Shutdown();
}

TEST_F(RemotePublisherTest, RestartsOnTheSamePortAndMovesToANewOne) {
  const int port = tw::testing::FreePort();
  ASSERT_EQ(publisher.Initialize(Configuration(port)), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient first;
  ASSERT_TRUE(first.ConnectWhenListening(port));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 1));
  publisher.Shutdown();
  EXPECT_TRUE(first.SeesEnd());
  // No Initialize in between: the configuration survives a Shutdown.
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient again;
  ASSERT_TRUE(again.ConnectWhenListening(port));
  // The window counts over the whole test, so the second run waits for 2 and the third for 3.
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 2));

  const int newPort = tw::testing::FreePort();
  // Called while the publisher is running. The old clients are ended as part of it, which is why
  // one client is left in the list after the move.
  ASSERT_EQ(publisher.Initialize(Configuration(newPort)), 1);
  EXPECT_TRUE(again.SeesEnd()) << "Initialize stops the clients of the earlier run";
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient moved;
  ASSERT_TRUE(moved.ConnectWhenListening(newPort));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 3));
  ASSERT_TRUE(WaitForClients(1));
  ASSERT_EQ(publisher.PublishData("here", 4), 4);
  EXPECT_EQ(moved.Read(4), "here");
}

TEST_F(RemotePublisherTest, ListensOnTheAddressOfItsSettings) {
  const std::string log = (tw::testing::SandboxDir() / "log.txt").string();
  ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(log.c_str(), 0, 1));
  const int port = tw::testing::FreePort();
  SRemotePublisherConfigData configuration = Configuration(port);
  std::snprintf(configuration.m_szListenAddress, sizeof configuration.m_szListenAddress, "127.0.0.1");
  ASSERT_EQ(publisher.Initialize(configuration), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient client;
  ASSERT_TRUE(client.ConnectWhenListening(port));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 1));
  publisher.Shutdown();

  // The same configuration is used again with a name that is no address. Initialize still accepts
  // it; the failure comes at Startup, and the log line names the text and the port.
  std::snprintf(configuration.m_szListenAddress, sizeof configuration.m_szListenAddress, "no.where");
  ASSERT_EQ(publisher.Initialize(configuration), 1);
  EXPECT_EQ(publisher.Startup(), 0);  // nothing to listen on: the start fails
  publisher.Shutdown();
  TWUtility::CDiagnostics::Cleanup();
  EXPECT_NE(tw::testing::ReadFile(log).find("'no.where' is not an address to listen on (port " + std::to_string(port) + ")."),
            std::string::npos);
}

TEST_F(RemotePublisherTest, AClientThatGoesWhileNothingIsPublishedFreesItsSlotAtOnce) {
  const int port = tw::testing::FreePort();
  ASSERT_EQ(publisher.Initialize(Configuration(port, 1)), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient going, waiting;
  ASSERT_TRUE(going.ConnectWhenListening(port));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 1));
  ASSERT_TRUE(WaitForClients(1));
  ASSERT_TRUE(waiting.Connect(port)) << "waits in the backlog";
  going.Close();
  // Nothing is published: the end of the connection itself is noticed.
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_ENDED, 1));
  // Follows from the ended message: the hook removes the client, that frees the single slot, and
  // the listener accepts the one in the backlog.
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 2));
  EXPECT_EQ(window.Of(MSG_PUBLISHER_CLIENT_CONNECTED)[1].text, "127.0.0.1:" + std::to_string(waiting.LocalPort()));
  ASSERT_TRUE(WaitForClients(1));
  ASSERT_EQ(publisher.PublishData("data", 4), 4);
  EXPECT_EQ(waiting.Read(4), "data");
}

TEST_F(RemotePublisherTest, AClientBackedUpForFiveSecondsIsDroppedAndItsSlotFreed) {
  // Created before Initialize, so that the five seconds pass by Advance and the test need not wait
  // for them.
  tw::os::ManualClock clock;
  ASSERT_EQ(publisher.Initialize(Configuration(tw::testing::FreePort())), 1);
  PacketPair stuck;
  ConnectSlowClient(stuck, 40006);
  // The client stopped reading long ago: its connection has no room left, so
  // the first record its thread takes waits in the send for good, and
  // nothing leaves the queue after it.
  FillUntilFull(stuck.Publisher());
  const std::string record = Pattern(512);
  publisher.PublishData(record.data(), 512);
  // An empty queue means that the thread has taken the record and is held in its send. Without
  // this wait the thread might take one of the next records, and the queue would end one short of
  // the limit.
  ASSERT_TRUE(WaitForQueueSize(0)) << "the first record taken";
  for (int i = 0; i < CPublisherThread::BACKED_UP_QUEUE_SIZE; ++i) publisher.PublishData(record.data(), 512);
  ASSERT_EQ(QueueSize(), CPublisherThread::BACKED_UP_QUEUE_SIZE) << "backed up";

  // One millisecond before the limit the client must still be there, and the record published now
  // is dropped instead of lengthening the queue.
  clock.Advance(CPublisherThread::BACKED_UP_LIMIT_MS - 1);
  publisher.PublishData(record.data(), 512);
  tw::os::PumpUntilIdle();
  EXPECT_EQ(window.CountOf(MSG_PUBLISHER_CLIENT_ENDED), 0u) << "not yet";
  EXPECT_EQ(Clients(), 1);
  EXPECT_EQ(QueueSize(), CPublisherThread::BACKED_UP_QUEUE_SIZE) << "the record was dropped";

  // Now exactly BACKED_UP_LIMIT_MS have passed since the queue filled up. The next publish ends
  // the client, so the limit itself already counts as too long.
  clock.Advance(1);
  publisher.PublishData(record.data(), 512);
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_ENDED, 1));
  EXPECT_EQ(Clients(), 0) << "removed by its owner";
}

TEST_F(RemotePublisherTest, FiftyRepublishesToClientsThatDoNotReadKeepTheirQueuesBounded) {
  // Eighty pieces of settings, republished fifty times to nine clients that
  // read nothing.
  std::string document;
  for (int i = 0; i < 80; ++i) document += std::string(510, static_cast<char>('a' + i % 26)) + "\n";
  const std::string path = tw::testing::WriteFile(tw::testing::SandboxDir() / "settings.xml", document).string();
  const int port = tw::testing::FreePort();
  ASSERT_EQ(publisher.Initialize(Configuration(port)), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  constexpr int kClients = 9;
  CTestClient clients[kClients];
  for (int i = 0; i < kClients; ++i) {
    ASSERT_TRUE(i ? clients[i].Connect(port, 4096) : clients[i].ConnectWhenListening(port));
    ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, static_cast<std::size_t>(i + 1)));
  }
  ASSERT_TRUE(WaitForClients(kClients));

  // Created once all clients are connected, so that the growth measured is that of the
  // republishing.
  tw::testing::CPeakMemory memory;
  for (int i = 0; i < 50; ++i) {
    publisher.PublishSettingsToAllClients(path.c_str(), 1, 1.0);
    // Adds a second seconds record to the one sent with the file: 80 pieces and 2 records make 82
    // a round. Fifty rounds for nine clients would be 50 * 82 * 9 * 512 bytes, about 18.9 million.
    publisher.ChangeSecondsBetweenUpdates(2.0);
  }
  SPublisherThreadStatus status[kClients];
  int count = 0;
  ASSERT_EQ(publisher.GetStatus(status, kClients, &count), kClients);
  for (const SPublisherThreadStatus& s : status) EXPECT_LE(s.m_nQueueSize, CPublisherThread::BACKED_UP_QUEUE_SIZE);
  // Without the limit the queues would hold 50 * 82 pieces each, some 20 MB.
  if (tw::testing::CPeakMemory::IsMeaningful()) {
    EXPECT_LT(memory.GrowthKB(), 4u * 1024) << "kilobytes";
  }
}

TEST_F(RemotePublisherTest, PeersOffItsAllowListAreRefused) {
  const int port = tw::testing::FreePort();
  SRemotePublisherConfigData configuration = Configuration(port);
  configuration.m_allowedPeers = {"192.0.2.7"};
  ASSERT_EQ(publisher.Initialize(configuration), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient refused;
  // Connecting succeeds even for a refused peer, because the handshake is over before the
  // publisher looks at the address. The refusal shows as the end of the connection, and the owner
  // hears nothing of it.
  ASSERT_TRUE(refused.ConnectWhenListening(port));
  EXPECT_TRUE(refused.SeesEnd());
  tw::os::PumpUntilIdle();
  EXPECT_EQ(window.CountOf(MSG_PUBLISHER_CLIENT_CONNECTED), 0u);
  publisher.Shutdown();

  // The matching address stands second, so the whole list has to be searched and not just its
  // first entry.
  configuration.m_allowedPeers = {"192.0.2.7", "127.0.0.1"};
  ASSERT_EQ(publisher.Initialize(configuration), 1);
  ASSERT_EQ(publisher.Startup(), 1);
  CTestClient allowed;
  ASSERT_TRUE(allowed.ConnectWhenListening(port));
  ASSERT_TRUE(window.PumpUntilCount(MSG_PUBLISHER_CLIENT_CONNECTED, 1));
}
