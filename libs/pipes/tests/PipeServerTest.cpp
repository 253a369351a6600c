// The pipe server with real child processes on its three pipes.
#include <gtest/gtest.h>

#include <string>

#include "libs/pipes/PipeServer.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"
#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using namespace TWPipes;
using TWSockets::MSG_BACKLOG;
using TWSockets::MSG_TEXT_FIRST;
using TWSockets::MSG_TEXT_SECOND;
using tw::testing::COwnerWindow;
using tw::testing::SRecordedMessage;

namespace {

// A shell script as a child process with all three standard streams piped.
struct Child {
  explicit Child(const std::string& script) {
    tw::os::ProcessOptions options;
    options.input = options.output = options.error = tw::os::ChildStream::Pipe;
    started = tw::os::StartProcess({"/bin/sh", "-c", script}, options, &process);
  }
  ~Child() {
    if (!started) return;
    if (WaitForSingleObject(process.process, 0) != WAIT_OBJECT_0) TerminateProcess(process.process, 1);
    WaitForSingleObject(process.process, INFINITE);
    CloseHandle(process.process);
  }
  SPipeServerParameters Parameters(HWND window) const {
    SPipeServerParameters p;
    p.m_hWnd = window;
    p.m_hWritePipe = process.input;
    p.m_hFirstReadPipe = process.output;
    p.m_hSecondReadPipe = process.error;
    return p;
  }
  bool started = false;
  tw::os::StartedProcess process;
};

// Copies the texts of both read pipes while they are valid.
void CopyTexts(COwnerWindow& window) {
  window.m_hook = [](SRecordedMessage& m) {
    if (m.message == MSG_TEXT_FIRST || m.message == MSG_TEXT_SECOND)
      m.text.assign(reinterpret_cast<const char*>(m.lParam), m.wParam);
  };
}

class PipeServerTest : public ::testing::Test {
 protected:
  void SetUp() override { CopyTexts(window); }
  // Gives the child's pipes to the server, and starts it unless told not to.
  bool Serve(const Child& child, bool start = true) {
    if (!child.started) return false;
    const SPipeServerParameters parameters = child.Parameters(window.Handle());
    return server.Initialize(&parameters) == 1 && (!start || server.Startup() == 1);
  }

  COwnerWindow window;
  CPipeServer server;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string StartLog() {
  const std::string path = (tw::testing::SandboxDir() / "log.txt").string();
  TWUtility::CDiagnostics::Initialize(path.c_str(), 2, 1);
  return path;
}

}  // namespace

TEST_F(PipeServerTest, ATextEndedByNulArrivesWithItsLengthFromEachReadPipe) {
  Child child("printf 'ABC\\000'; printf 'two\\000one\\000' >&2");
  ASSERT_TRUE(Serve(child));
  ASSERT_TRUE(window.PumpUntil([&] {
    return window.CountOf(MSG_TEXT_FIRST) >= 1 && window.CountOf(MSG_TEXT_SECOND) >= 2;
  }));
  const auto first = window.Of(MSG_TEXT_FIRST);
  EXPECT_EQ(first[0].wParam, 4u);
  EXPECT_EQ(first[0].text, std::string("ABC\0", 4));
  const auto second = window.Of(MSG_TEXT_SECOND);
  EXPECT_EQ(second[0].text, std::string("two\0", 4));
  EXPECT_EQ(second[1].text, std::string("one\0", 4));
  EXPECT_EQ(server.Shutdown(), 1);
}

TEST_F(PipeServerTest, TenThousandCharactersWithoutNulGiveTwoFullTextsAndTheRestWaits) {
  // The child writes the characters, waits for a command, then ends the text.
  Child child("head -c 10000 /dev/zero | tr '\\000' x; read line; printf '\\000'; read line");
  ASSERT_TRUE(Serve(child));
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 2));
  EXPECT_EQ(window.CountOf(MSG_TEXT_FIRST), 2u);
  for (const auto& m : window.Of(MSG_TEXT_FIRST)) {
    EXPECT_EQ(m.wParam, 4096u);
    EXPECT_EQ(m.text, std::string(4096, 'x'));
  }
  EXPECT_EQ(server.SendCommand("go\n", 3), 3);
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 3));
  const auto rest = window.Of(MSG_TEXT_FIRST)[2];
  EXPECT_EQ(rest.wParam, 10000u - 2 * 4096 + 1);
  EXPECT_EQ(rest.text, std::string(10000 - 2 * 4096, 'x') + '\0');
  server.Shutdown();
}

TEST_F(PipeServerTest, ACommandIsCutIntoRecordsOf128BytesAndReachesTheChild) {
  Child child("cat");
  ASSERT_TRUE(Serve(child, false));
  std::string command;
  for (int i = 0; i < 299; ++i) command += static_cast<char>('a' + i % 26);
  command += '\0';
  EXPECT_EQ(server.SendCommand(command.data(), 300), 300);
  EXPECT_EQ(server.GetWriteQueueSize(), 3) << "128, 128 and 44 bytes, waiting for the writer";
  EXPECT_EQ(server.SendCommand(command.data(), 0), 0);
  EXPECT_EQ(server.GetWriteQueueSize(), 3);
  ASSERT_EQ(server.Startup(), 1);
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 1));
  const auto echoed = window.Of(MSG_TEXT_FIRST)[0];
  EXPECT_EQ(echoed.wParam, 300u);
  EXPECT_EQ(echoed.text, command);
  server.Shutdown();
}

TEST_F(PipeServerTest, EveryPipeIsNeeded) {
  for (int missing = 0; missing < 3; ++missing) {
    Child child("cat");
    ASSERT_TRUE(child.started);
    SPipeServerParameters parameters = child.Parameters(window.Handle());
    HANDLE* handles[] = {&parameters.m_hWritePipe, &parameters.m_hFirstReadPipe, &parameters.m_hSecondReadPipe};
    CloseHandle(*handles[missing]);
    *handles[missing] = missing == 1 ? nullptr : INVALID_HANDLE_VALUE;
    CPipeServer failed;
    EXPECT_EQ(failed.Initialize(&parameters), 0) << missing;
    EXPECT_EQ(failed.IsInitialized(), 0);
    EXPECT_EQ(failed.Startup(), 0);
  }
}

TEST_F(PipeServerTest, AfterShutdownANewInitializeServesNewPipes) {
  {
    Child first("cat");
    ASSERT_TRUE(Serve(first));
    EXPECT_EQ(server.SendCommand("first", 6), 6);
    ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 1));
    // The child still runs: the readers are stopped, and closing its input ends it.
    EXPECT_EQ(server.Shutdown(), 1);
    EXPECT_EQ(server.SendCommand("lost", 5), 0) << "the writer has stopped";
  }
  Child second("cat");
  ASSERT_TRUE(Serve(second));
  EXPECT_EQ(server.SendCommand("second", 7), 7);
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 2));
  EXPECT_EQ(window.Of(MSG_TEXT_FIRST)[0].text, std::string("first", 6));
  EXPECT_EQ(window.Of(MSG_TEXT_FIRST)[1].text, std::string("second", 7));
}

TEST_F(PipeServerTest, ShutdownReleasesAWriteThatWaitsForAChildThatDoesNotRead) {
  Child child("exec sleep 60");
  ASSERT_TRUE(Serve(child));
  // More than the pipe holds: the writer ends up waiting for room.
  const std::string command(256 * 1024, 'c');
  EXPECT_EQ(server.SendCommand(command.data(), static_cast<unsigned>(command.size())),
            static_cast<int>(command.size()));
  EXPECT_EQ(server.Shutdown(), 1);  // returns although the child reads nothing
  EXPECT_EQ(server.SendCommand("x", 1), 0);
}

TEST_F(PipeServerTest, OnceTheWriterFailedCommandsReportFailure) {
  const std::string log = StartLog();
  Child child("exit 0");
  ASSERT_TRUE(child.started);
  WaitForSingleObject(child.process.process, INFINITE);
  ASSERT_TRUE(Serve(child));
  // The first commands are queued; the first write fails and the writer
  // stops; from then on every command fails.
  int accepted = 0;
  while (server.SendCommand("cmd", 3) == 3) ++accepted;
  EXPECT_GE(accepted, 1);
  EXPECT_EQ(server.SendCommand("cmd", 3), 0);
  server.Shutdown();
  TWUtility::CDiagnostics::Cleanup();
  const std::string text = tw::testing::ReadFile(log);
  EXPECT_NE(text.find("Failed to send command via pipe"), std::string::npos) << text;
  EXPECT_NE(text.find("CPipeWriterQueueThread::ThreadFunction - WriteFile failed"), std::string::npos);
}

// A child that has ended is the link's end, not an error: with errors
// echoed to standard error (nobody at the screen) nothing is said there;
// the log keeps the pipe's end with its real reason, and a writer stopped
// on purpose refuses commands without a line.
TEST_F(PipeServerTest, TheEndOfTheChildIsNoErrorAndTheLogKeepsItsRealReason) {
  const std::string log = StartLog();
  TWUtility::CDiagnostics::EchoErrors(1);
  Child child("exit 0");
  ASSERT_TRUE(child.started);
  WaitForSingleObject(child.process.process, INFINITE);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(Serve(child));
  while (server.SendCommand("cmd", 3) == 3) {
  }
  EXPECT_EQ(server.SendCommand("cmd", 3), 0);
  server.Shutdown();
  EXPECT_EQ(server.SendCommand("cmd", 3), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  TWUtility::CDiagnostics::EchoErrors(0);
  TWUtility::CDiagnostics::Cleanup();
  EXPECT_EQ(err, "");
  const std::string text = tw::testing::ReadFile(log);
  EXPECT_EQ(Count(text, "Failed to send command via pipe Error #109 - "), 1u) << text;
  EXPECT_EQ(text.find("Error #0 "), std::string::npos) << text;
  EXPECT_EQ(text.find("Error #298 "), std::string::npos) << text;
}

TEST(PipeReaderQueueThread, AChildThatExitsEndsItsReader) {
  const std::string log = StartLog();
  COwnerWindow window;
  CopyTexts(window);
  Child child("printf 'bye\\000'");
  ASSERT_TRUE(child.started);
  CloseHandle(child.process.input);
  CloseHandle(child.process.error);
  const UINT kEnded = WM_USER + 7;
  CPipeReaderQueueThread reader;
  ASSERT_EQ(reader.Initialize(window.Handle(), child.process.output, MSG_TEXT_FIRST, kEnded), 1);
  ASSERT_EQ(reader.Startup(), 1);
  ASSERT_TRUE(window.PumpUntil([&] { return window.CountOf(kEnded) == 1 && window.CountOf(MSG_TEXT_FIRST) == 1; }));
  EXPECT_EQ(window.Of(MSG_TEXT_FIRST)[0].text, std::string("bye\0", 4));
  EXPECT_EQ(window.Of(kEnded)[0].wParam, 0u);
  reader.Shutdown();
  TWUtility::CDiagnostics::Cleanup();
  EXPECT_NE(tw::testing::ReadFile(log).find("Pipe reader thread is exiting Error #109 - "), std::string::npos);
}

TEST(PipeReaderQueueThread, AQueueOfThirtyIsReportedAtOnceWithSourceZero) {
  COwnerWindow window;
  Child child("read line");
  ASSERT_TRUE(child.started);
  CloseHandle(child.process.error);
  CPipeReaderQueueThread reader;
  ASSERT_EQ(reader.Initialize(window.Handle(), child.process.output, MSG_TEXT_FIRST, 0), 1);
  TWSockets::SDataFromAcquire chunk;
  chunk.m_Data[0] = 'q';
  chunk.m_nLength = 1;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(reader.PutData(&chunk), i + 1);
  ASSERT_EQ(reader.Startup(), 1);
  ASSERT_TRUE(window.PumpUntilCount(MSG_BACKLOG, 1));
  EXPECT_EQ(window.Messages().front().message, MSG_BACKLOG);
  EXPECT_EQ(window.Messages().front().wParam, 0u);
  EXPECT_EQ(window.Messages().front().lParam, 29);
  reader.Shutdown();
  CloseHandle(child.process.input);
}
