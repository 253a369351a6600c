// The queue thread's tasks and limits, the errors-and-warnings parser and the
// well-formedness test, with characters fed as the link's reader feeds them.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/tests/PipelineHarness.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using pipeline_test::CRecordingCommandView;
using pipeline_test::CRoutingController;
using pipeline_test::PumpUntil;

// A run of characters put at once, as the link's reader puts what it read.
TEST(CharQueue, ARunLongerThanTheQueueWaitsForRoomAndArrivesWholeAndInOrder) {
  // The 1001 characters cannot fit into sixteen places, so Put has to block many times over. It
  // therefore runs on a thread of its own while this one takes; put and taken on one thread, the
  // run would never end.
  CCharQueue queue(16);
  std::string sent;
  // The bytes run from 0 to 250 and start again, so zero bytes and bytes above 0x7F pass too. The
  // period of 251 does not line up with the queue's sixteen places, so a block lost or repeated
  // would change the text.
  for (int i = 0; i < 1000; ++i) sent += static_cast<char>(i % 251);
  queue.Put('<');
  std::thread reader([&] { queue.Put(std::span<const char>(sent.data(), sent.size())); });
  std::string taken;
  char c = 0;
  // Each call empties what is there, which makes room for the waiting Put, and the condition holds
  // at 1001 characters: the '<' put first and the run of 1000.
  ASSERT_TRUE(PumpUntil([&] {
    while (queue.GetBinary(c)) taken += c;
    return taken.size() == sent.size() + 1;
  }));
  reader.join();
  EXPECT_EQ(taken, "<" + sent);
}

TEST(CharQueue, ClosingDropsWhatARunStillWaitsToPut) {
  // Four places take "abcd", and the writer then waits with six characters left.
  CCharQueue queue(4);
  const std::string sent = "abcdefghij";
  std::thread reader([&] { queue.Put(std::span<const char>(sent.data(), sent.size())); });
  // Closing must come after the first four are in. If Close ran before the writer, nothing would
  // be stored and the text taken below would be empty.
  ASSERT_TRUE(PumpUntil([&] { return queue.QueueSize() == 4; }));
  // Close also has to wake the waiting Put, or the join would never return.
  queue.Close();
  reader.join();
  // A Put on the closed queue returns without waiting and stores nothing, or "ab" would follow
  // "abcd" below. What was in the queue before Close can still be taken.
  queue.Put(std::span<const char>(sent.data(), 2));
  std::string taken;
  char c = 0;
  while (queue.GetBinary(c)) taken += c;
  EXPECT_EQ(taken, "abcd");
}

// Taken a run at a time: in order, a full queue's waiting Put woken, 0 when empty.
TEST(CharQueue, ARunTakenAtOnceComesInOrderAndMakesRoomForAWaitingPut) {
  // Blocks of five are taken from eight places, so the takes and refills keep falling at different
  // positions in the text.
  CCharQueue queue(8);
  std::string sent;
  for (int i = 0; i < 100; ++i) sent += static_cast<char>(i);
  std::thread reader([&] { queue.Put(std::span<const char>(sent.data(), sent.size())); });
  std::string taken;
  char block[5];
  ASSERT_TRUE(PumpUntil([&] {
    // The result may be anything from 0, when the writer has not refilled the queue yet, to 5, so
    // only the first n characters of the block are valid.
    const std::size_t n = queue.GetBinary(std::span<char>(block, sizeof block));
    EXPECT_LE(n, sizeof block);
    taken.append(block, n);
    return taken.size() == sent.size();
  }));
  reader.join();
  EXPECT_EQ(taken, sent);
  EXPECT_EQ(queue.GetBinary(std::span<char>(block, sizeof block)), 0u);
  EXPECT_EQ(queue.QueueSize(), 0);
}

// Joins the recording view, the routing controller and a log file in the sandbox for each test.
// Text goes in through Receive, and the results are read from the view, the controller's codes and
// the log. SetUp starts the log first, then makes the view's window, which Construct is given.
class Pipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "pipeline.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    ASSERT_TRUE(view.CreateEx(0, nullptr, "Commands", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    controller.Construct(&view);
  }
  // The reverse of SetUp: the controller shuts down while the view's window still exists, and the
  // log closes last, so that the shutdown can still write to it.
  void TearDown() override {
    controller.Shutdown();
    view.DestroyWindow();
    TWUtility::CDiagnostics::Cleanup();
  }
  // The loop goes by the string's size, so a zero byte inside the text is received like the
  // others.
  void Receive(const std::string& text) {
    for (char c : text) controller.OnRxChar(c);
  }
  // Until the queue thread has taken everything received.
  bool Drained() {
    return PumpUntil([&] { return controller.input.QueueSize() == 0; });
  }
  // Reads the file afresh at each call; a copy kept in a variable does not see lines logged later.
  std::string Log() { return tw::testing::ReadFile(logPath); }
  CCharQueueThread& Thread() { return *controller.queueThread; }

  std::string logPath;
  CRecordingCommandView view;
  // Declared after the view whose address it holds, so it is destroyed before it.
  CRoutingController controller;
};

TEST_F(Pipeline, AnInteractiveReplyPast2001CharactersEndsTheCommandOnceAtIts2002ndCharacter) {
  ASSERT_EQ(Thread().BeginTaskSendCommand(), 1);
  EXPECT_EQ(Thread().BeginTaskSendCommand(), 0) << "one task at a time";
  CParseErrorsAndWarnings& errors = Thread().ErrorsAndWarnings();
  // Straight to the parser, so the character that ends the command is known.
  for (int i = 0; i < 2001; ++i) errors.Put('x');
  EXPECT_TRUE(controller.CommandCodes().empty());
  errors.Put('x');
  EXPECT_EQ(controller.CommandCodes(), std::vector<int>{1});
  ASSERT_EQ(Thread().BeginTaskSendCommand(), 1);
  // The limit is passed at the 2002nd of these characters. The remaining 998 must not add codes,
  // so the list grows by a single 1.
  Receive(std::string(3000, 'y'));
  ASSERT_TRUE(Drained());
  EXPECT_EQ(controller.CommandCodes(), (std::vector<int>{1, 1})) << "once per reply, not once per further character";
  EXPECT_EQ(Thread().Ready(), 1);
  EXPECT_TRUE(PumpUntil([&] { return view.EnabledCount() == 2; }));
  EXPECT_EQ(controller.clearedFlags, 2);
}

TEST_F(Pipeline, ARequestsStartTextGoesBackInFrontSoTheParserSeesTheWholeReply) {
  // -2 means that SendCommandEx has not returned yet; it differs from both 0 and the tag's code.
  std::atomic<int> result{-2};
  // SendCommandEx returns only when the request is over, so it gets its own thread while this one
  // keeps pumping messages. The join waits until the result is set, because pumping stops during a
  // join.
  std::thread worker([&] {
    // The sending callback plays the instrument and feeds the reply itself. "<Hard " is a false
    // start: the search matches five characters, fails at the blank and must begin again at the
    // next '<'.
    result = controller.SendCommandEx([&](const char*) { Receive("GetHD\r\n<Hard <HardwareData DeviceType='TWL69plus' SerialNumber='01694711'/>\r\nS>"); },
                                      "GetHD\r\n", "<HardwareData", "HardwareData", 201);
  });
  ASSERT_TRUE(PumpUntil([&] { return result != -2; }));
  worker.join();
  EXPECT_EQ(result, 201);
  CXMLElement* hardware = controller.parser->GetChildByName("HardwareData");
  ASSERT_NE(hardware, nullptr);
  // The search has consumed "<HardwareData" by the time it matches. Unless that text is handed to
  // the parser first, the parser would begin at " DeviceType=" and no element would be made.
  EXPECT_EQ(controller.parser->GetTopLevelNodeCount(), 1) << "nothing before the start text reached the parser";
  EXPECT_EQ(hardware->GetAttribute(0)->GetValue(), "TWL69plus");
  EXPECT_EQ(hardware->GetAttribute(1)->GetValue(), "01694711");
  EXPECT_EQ(Thread().Ready(), 1);
}

TEST_F(Pipeline, TheSearchRefusesATargetWhoseFirstCharacterComesAgain) {
  CFastSearch search;
  // BeginSearch returns 0 for a refusal. In "S>S" the first character returns at the third place,
  // so a failed match could hide the beginning of another, which a plain restart would skip.
  EXPECT_EQ(search.BeginSearch("S>S"), 0);
  EXPECT_EQ(search.BeginSearch(""), 0);
  EXPECT_EQ(search.BeginSearch(nullptr), 0);
  ASSERT_EQ(search.BeginSearch("S>"), 1);
  int found = 0;
  // Search returns 1 at the character that completes the target and 0 otherwise. In "SSx>S>" the
  // second S breaks one match and begins another, x ends that, the lone '>' counts for nothing,
  // and the last two characters match.
  for (char c : std::string("SSx>S>")) found += search.Search(c);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(search.FoundSearchTarget(), 1);
  EXPECT_EQ(search.IsSearching(), 0);
  const std::string log = Log();
  // Each of the three refusals leaves its own message in the log.
  EXPECT_NE(log.find("Programmer error - CFastSearch::BeginSearch - setup of table for KMP search not implemented."),
            std::string::npos);
  EXPECT_NE(log.find("CFastSearch::BeginSearch failed - target length is 0."), std::string::npos);
  EXPECT_NE(log.find("CFastSearch::BeginSearch failed - target is empty."), std::string::npos);
}

TEST_F(Pipeline, AFindTextTaskCollectsTheCharactersAfterItsTargetUpToItsLimit) {
  // The count starts at 0 and a successful wait takes it back there, so each later wait proves a
  // new release.
  HANDLE done = CreateSemaphore(nullptr, 0, 1, nullptr);
  // With a limit of 3, collecting ends at the fourth character after "id = ", and that one is kept
  // too: '0', '7', CR, LF.
  ASSERT_EQ(Thread().BeginTaskFindText("id = ", 2000, done, 3), 1);
  EXPECT_EQ(Thread().BeginTaskSendCommandEx("<HardwareData"), 0) << "refused while a task runs";
  EXPECT_EQ(Thread().BeginTaskFindText("x", 2000, nullptr, 0), 0);
  EXPECT_EQ(Thread().GetTask(), TASK_FIND_TEXT) << "the running task is untouched";
  Receive("modem id = 07\r\nS>");
  ASSERT_EQ(WaitForSingleObject(done, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(Thread().FoundSearchTarget(), 1);
  EXPECT_EQ(controller.output.Contents(), "07\r\n") << "ended when the fourth character came";
  int pos = -1;
  EXPECT_TRUE(controller.output.Find("7\r", pos));
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(Thread().Ready(), 1);

  // Neither target nor limit: refused, and the caller is not left waiting.
  EXPECT_EQ(Thread().BeginTaskFindText(nullptr, 2000, done, 0), 0);
  // The zero timeout means that the refused call had already released the semaphore when it
  // returned. This wait uses the release up, so the next one tests the other refusal.
  EXPECT_EQ(WaitForSingleObject(done, 0), WAIT_OBJECT_0);
  EXPECT_EQ(Thread().BeginTaskSendCommandBadXML("", 2000, done), 0);
  EXPECT_EQ(WaitForSingleObject(done, 0), WAIT_OBJECT_0);
  const std::string log = Log();
  EXPECT_NE(log.find("PROGRAMMER ERROR: CCharQueueThread::BeginTaskFindText - too many NULL parameters."),
            std::string::npos);
  EXPECT_NE(log.find("ERROR: CCharQueueThread::BeginTaskSendCommandEx() called while thread is busy."), std::string::npos);
  EXPECT_NE(log.find("CCharQueueThread::BeginTaskFindText() - task = 13, state = 3."), std::string::npos);

  // Text after the target, collected while it is searched.
  ASSERT_EQ(Thread().BeginTaskSendCommandBadXML("S>", 2000, done), 1);
  Receive("<bad><xml\r\nS>after");
  ASSERT_EQ(WaitForSingleObject(done, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(controller.output.Contents(), "<bad><xml\r\nS>");
  CloseHandle(done);
}

// The clock is installed before the pipeline is made: the queue thread
// counts its five seconds from its construction or the last character.
class PipelineOnManualClock : public Pipeline {
 protected:
  // A derived class's member is constructed before SetUp runs, and the pipeline is made only in
  // SetUp. TearDown likewise runs before the clock is destroyed.
  tw::os::ManualClock clock;
};

TEST_F(PipelineOnManualClock, SilenceEndsAnInteractiveCommandWithCode8AtTheFirstTickPastFiveSeconds) {
  ASSERT_EQ(Thread().BeginTaskSendCommand(), 1);
  // The ticks come every 4000 ms. At the first the silence is four seconds, within the limit; at
  // the second it is eight, so the command ends there and not at five seconds.
  clock.Advance(4000);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_TRUE(controller.CommandCodes().empty());
  clock.Advance(4000);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(controller.CommandCodes(), std::vector<int>{8});
  EXPECT_EQ(Thread().Ready(), 1);
}

TEST_F(PipelineOnManualClock, AChatteringLineEndsARequestAtItsOverallLimitAndAnAbortFreesTheWaiterAtOnce) {
  std::atomic<int> result{-2};
  std::atomic<bool> sent{false};
  std::thread worker([&] {
    result = controller.SendCommandEx([&](const char*) { sent = true; }, "GetHD\r\n", "<HardwareData", "HardwareData",
                                      201, 10000);
  });
  // The clock may move only after the request has been sent.
  ASSERT_TRUE(PumpUntil([&] { return sent.load(); }));
  uint64_t chattered = 0;
  // Text every 500 ms keeps the silence far below five seconds, so only the overall limit can end
  // the task. The ticks at 4000 and 8000 ms are within 10000, and the one at 12000 ends it after
  // 24 turns. The bound of 60000 stops the loop if the task never ends.
  while (Thread().GetTask() != 0 && chattered < 60000) {
    Receive("chatter ");
    // The characters must be taken before the clock moves, so that they count for the time at
    // which they came.
    ASSERT_TRUE(Drained());
    clock.Advance(500);
    chattered += 500;
    tw::mfc::TestDriver::PumpPending();
  }
  ASSERT_TRUE(PumpUntil([&] { return result != -2; }));
  worker.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(chattered, 12000u) << "the first tick (every 4000 ms) past the limit";
  EXPECT_NE(Log().find("CCharQueueThread: task 11 ended at its overall limit of 10000 ms."), std::string::npos);

  // An abort: the waiting thread goes on at once, without any time passing.
  result = -2;
  // Both values are reset before the second thread starts. A leftover true would let the wait
  // below pass before the request is sent.
  sent = false;
  std::thread second([&] {
    result = controller.SendCommandEx([&](const char*) { sent = true; }, "GetSD\r\n", "<StatusData", "StatusData", 205);
  });
  ASSERT_TRUE(PumpUntil([&] { return sent.load(); }));
  // The start text is found and <a> stays open, so the abort comes in the middle of a reply.
  Receive("<StatusData><a>");
  ASSERT_TRUE(Drained());
  EXPECT_EQ(Thread().GetState(), STATE_PARSING_XML_1);
  // The join follows without pumping or moving the clock, so the abort alone has to release the
  // worker.
  EXPECT_EQ(Thread().EndAllParsing(), 1);
  second.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Thread().Ready(), 1);

  HANDLE done = CreateSemaphore(nullptr, 0, 1, nullptr);
  ASSERT_EQ(Thread().BeginTaskFindText("id = ", 60000, done, 3), 1);
  EXPECT_EQ(Thread().EndAllParsing(), 1);
  EXPECT_EQ(WaitForSingleObject(done, 0), WAIT_OBJECT_0);
  CloseHandle(done);
}

TEST_F(Pipeline, ErrorsAndWarningsAreShownLoggedAndEndTheCommandAsTheirKindSays) {
  ASSERT_EQ(Thread().BeginTaskSendCommand(), 1);
  // Only the upper-case-led <Error> with attributes is shown. The lower-case element and the empty
  // <Error/> add nothing to the view's list. The zero byte is added to a std::string, which keeps
  // it.
  Receive(std::string("Bad\r\n<Error type='INVALID COMMAND' msg='bad arg'/>\r\n<error a='1'/><Error/>") + '\0');
  ASSERT_TRUE(PumpUntil([&] { return !view.Errors().empty(); }));
  EXPECT_EQ(view.Errors()[0], "<Error> type='INVALID COMMAND' msg='bad arg'</Error>");
  // <ERROR> counts like <Error> and is shown under that name, while <Warning> in mixed case is
  // passed over. The <WARNING> ends the command with code 6, its run of blanks and line end shown
  // as one blank.
  Receive("<ERROR a='2'/><Warning>mixed case</Warning><WARNING>battery  \r\n low</WARNING>");
  ASSERT_TRUE(PumpUntil([&] { return !controller.CommandCodes().empty(); }));
  EXPECT_EQ(controller.CommandCodes(), std::vector<int>{6}) << "the error alone did not end the command";
  EXPECT_EQ(view.Errors(), (std::vector<std::string>{"<Error> type='INVALID COMMAND' msg='bad arg'</Error>",
                                                     "<Error> a='2'</Error>", "<WARNING>battery low</WARNING>"}));
  const std::string log = Log();
  EXPECT_NE(log.find("Error from instrument: type='INVALID COMMAND' msg='bad arg'."), std::string::npos) << log;
  EXPECT_NE(log.find("WARNING from instrument: 'battery low'."), std::string::npos);
  EXPECT_EQ(log.find("a='1'"), std::string::npos) << "a lower-case error element is no error";

  // A byte 0xFF ends the document in progress; the next one ends the command.
  ASSERT_EQ(Thread().BeginTaskSendCommand(), 1);
  // <open> is never closed, so without the 0xFF <Executed/> would arrive as its child. As an
  // element of its own it ends the command with code 7.
  Receive("<open>\xFF<Executed/>");
  ASSERT_TRUE(PumpUntil([&] { return controller.CommandCodes().size() == 2; }));
  EXPECT_EQ(controller.CommandCodes(), (std::vector<int>{6, 7}));
  // Blanks at the front are dropped, and each later run becomes one blank, even the run at the
  // end.
  EXPECT_EQ(CParseErrorsAndWarnings::ProcessForDisplay(" \t a  b \r\n"), "a b ");
}

TEST(StringParseTest, TellsWellFormedTextsFromBrokenOnes) {
  const struct {
    const char* text;
    int parses;
  } cases[] = {
      {"   \r\n ", 0},
      {"", 0},
      {"<a><b>x</b></a>", 1},
      {"  <a x='1'/>  ", 1},
      {"<a><b></a>", 0},
      {"</a>", 0},
      {"<a x='1></a>", 0},
  };
  // A text must hold an element to parse, so blanks alone give 0. In the last row the open quote
  // takes in the rest of the text, and the tag never ends.
  for (const auto& row : cases) EXPECT_EQ(CStringParseTest::DoesParse(row.text), row.parses) << row.text;
}

}  // namespace
