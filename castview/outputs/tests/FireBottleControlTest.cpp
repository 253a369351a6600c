// The firing control: status frames in, bottle log out; the next-bottle
// rules of the manual modes and the one-second fire lock; the auto-fire
// walks. Frames are the acquisition program's own texts (the frame library
// both sides link); commands go to a link that records them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <typeinfo>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "castview/hub/acqframes/AcqFrame.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/outputs/FireBottleAutoFire.h"
#include "castview/outputs/FireBottleClient.h"
#include "castview/outputs/FireBottleModes.h"
#include "castview/outputs/FiringSequence.h"
#include "castview/outputs/tests/FireBottleFixture.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

// Formats a number as the frames carry it, in upper-case hexadecimal filled with zeros to eight
// digits: 0x1234 gives "00001234". Values must fit in 32 bits, or the field would grow past its
// fixed width.
std::string Hex8(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", value);
  return text;
}

// 0x5F000000 seconds after 1970: Jul 04 2020 04:05:20 UTC.
constexpr unsigned long kFireTime = 0x5F000000;

// Frame 26 gives the scan at which archiving began. The bottle log counts scans from there: with
// 0x1000 here, a firing at 0x1234 is logged as 0x234, which is 564.
std::string Archiving(unsigned long scan) {
  return CastviewAcq::FormatFrame(26, Hex8(scan) + " " + Hex8(0) + " Archiving data to x");
}
// Frame 10 carries a scan and a time but no bottle number, so the control has to work out for
// itself which bottle was fired.
std::string NextFired(unsigned long scan) {
  return CastviewAcq::FormatFrame(10, Hex8(scan) + " " + Hex8(kFireTime) + " Bottle fired.");
}
// Frame 11 names the bottle in its first field, ahead of the scan and the time.
std::string BottleFired(unsigned long bottle, unsigned long scan) {
  return CastviewAcq::FormatFrame(11, Hex8(bottle) + " " + Hex8(scan) + " " + Hex8(kFireTime) + " Bottle fired.");
}
std::string Reset() { return CastviewAcq::FormatFrame(12, Hex8(0) + " " + Hex8(kFireTime) + " Water sampler reset."); }

// Tests feed a control status frames and data records and look at three results: the commands on
// the recording link, the bottle log in the sandbox and the firing sequence. The control handles
// frames on its own thread, so a test has to wait for them before it checks anything. The firing
// sequence is held outside the control and is cleared between tests.
class FireBottleControlTest : public OutputsTest {
 protected:
  void SetUp() override {
    OutputsTest::SetUp();
    // The log writes firing times as local time. Fixing the zone, and having the C library read it
    // again with tzset, gives the same text on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // The log takes its place and name from this data path: base.hex gives base.bl beside it.
    m_link.dataPath = (tw::testing::SandboxDir() / "base.hex").string();
    ClearBottleFiringSequence();
  }
  void TearDown() override {
    // The control was made with a pointer to the link and has a running thread, so it is ended
    // before the base fixture takes down what it set up.
    m_control.reset();
    OutputsTest::TearDown();
  }
  SWaterSamplerData Sampler(int type, int sequence, int bottles = 12) {
    SWaterSamplerData s;
    s.m_nType = type;
    s.m_nFiringSequence = sequence;
    s.m_nNumberOfBottles = bottles;
    return s;
  }
  // Makes a control through the factory and keeps it in m_control. The pointer returned is only
  // borrowed: the next call of Make replaces the control and leaves the earlier pointer invalid.
  CFireBottleControlImp* Make(const SWaterSamplerData& settings) {
    m_control = CreateFireBottleControl(&m_link, settings);
    EXPECT_TRUE(m_control);
    return dynamic_cast<CFireBottleControlImp*>(m_control.get());
  }
  // Queues the frames in order and waits until the control's thread has dealt with them. Without
  // the wait the checks that follow would race with that thread.
  void Frames(CFireBottleControlImp* control, std::initializer_list<std::string> frames) {
    for (const std::string& frame : frames) control->QueueStatusMessage(frame.c_str());
    control->WaitUntilFramesHandled();
  }
  // Sends empty records, one for each scan. Every record is newly allocated and handed over to the
  // control, so it is not deleted here.
  void Scans(CFireBottleControlImp* control, int count) {
    for (int i = 0; i < count; ++i) control->OnProcessedData(new CProcessedData(4));
  }
  std::string BottleLog() { return tw::testing::ReadFile(tw::testing::SandboxDir() / "base.bl"); }

  CRecordingLink m_link;
  FireBottleControlPtr m_control;
};

// Log lines give the firing count, bottle, time, and the first and last scan. Scans are relative
// to the start of archiving: 0x1234 less 0x1000 is 564. Ten records after that firing give a last
// scan of 575, 11 further on. Forty records after 768 give 804, only 36 further on, so the span
// stops growing. With no record, 1024 ends at 1025.
TEST_F(FireBottleControlTest, FramesInBottleLogOut) {
  // The RESET line shows the time of this clock, Jan 01 2000, and not the time carried in the
  // reset frame.
  tw::os::ManualClock clock;
  CFireBottleControlImp* control = Make(Sampler(kSamplerCarousel, kFireUserInput, 24));
  ASSERT_EQ(control->CreateBottleLog(), 1);
  control->ResetSequence();
  const std::string path = (tw::testing::SandboxDir() / "base.bl").string();
  // A firing before archiving began is counted but not written.
  Frames(control, {BottleFired(3, 0x0800), Archiving(0x1000), BottleFired(7, 0x1234)});
  Scans(control, 10);
  Frames(control, {BottleFired(8, 0x1300)});
  Scans(control, 40);
  Frames(control, {BottleFired(9, 0x1400), Reset(), BottleFired(10, 0x1500)});
  // Bottle 10 has had no record after it, and its line is still complete, ending at 1281, once the
  // cast has ended.
  control->EndOfCast();
  EXPECT_EQ(BottleLog(), path + "\r\n"
                                "2, 7, Jul 04 2020 04:05:20, 564, 575\r\n"
                                "3, 8, Jul 04 2020 04:05:20, 768, 804\r\n"
                                "4, 9, Jul 04 2020 04:05:20, 1024, 1025\r\n"
                                "RESET Jan 01 2000 00:00:00\r\n"
                                "5, 10, Jul 04 2020 04:05:20, 1280, 1281\r\n");
  // Bottle 3 was counted although it has no line, which is why the log begins with number 2.
  EXPECT_EQ(control->GetBottlesFired(), 5);
  EXPECT_EQ(GetBottleFiringSequence(), (std::vector<int>{3, 7, 8, 9, 10}));
  // Each number is set two wide and followed by a space, three to a row; the fourth starts a new
  // row.
  EXPECT_EQ(GetBottleFiringSequenceText(), "Bottle \nFiring \nSequence \n 3  7  8 \n 9 10 \n");
  EXPECT_EQ(GetBottleFiringSequenceLine(), " 3  7  8  9 10 ");
}

// A bottle log that can no longer be written in the middle of a cast: the log
// is a FIFO whose reader goes away after the first record, so every later
// write fails as on a full disk.
TEST_F(FireBottleControlTest, ABottleLogThatFailsMidCastIsLoggedOnceAndTheCountingGoesOn) {
  const std::filesystem::path fifo = tw::testing::SandboxDir() / "base.bl";
  // Counts the failure messages in the whole diagnostics log, whichever of the three wordings was
  // used. The search minds upper and lower case, so the second and third texts never count the
  // same message twice. The log grows from cast to cast, so the expected total equals the number
  // of the cast.
  const auto failures = [] {
    const std::string log = tw::testing::ReadFile(OutputsLogPath());
    int count = 0;
    for (const char* text : {"Failed to write a record to the .bl file", "Failed to write to the bottle log file.",
                             "failed to write to the bottle log file"})
      for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  };
  // Diagnostics have to be running before the failures happen, or there would be no log to count
  // in.
  TWUtility::CDiagnostics::Initialize(OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
  CFireBottleControlImp* control = Make(Sampler(kSamplerCarousel, kFireUserInput, 24));
  // The same control goes through two casts, which shows that the note of an already reported
  // failure is dropped when a new log is created.
  for (int cast = 1; cast <= 2; ++cast) {
    ClearBottleFiringSequence();
    // mkfifo refuses a path that exists, so the FIFO of the previous cast is removed first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is opened before the log is created, because opening a FIFO for writing
    // waits for a reader. O_NONBLOCK keeps this open from waiting for a writer in turn.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(control->CreateBottleLog(), 1);
    control->ResetSequence();
    Frames(control, {Archiving(0x1000), BottleFired(7, 0x1234)});
    char bytes[512];
    // The first record is read while the reader is still open. It already holds the count, bottle,
    // time and first scan, although no data record has followed yet.
    const ssize_t got = ::read(reader, bytes, sizeof bytes);
    ::close(reader);
    ASSERT_GT(got, 0);
    EXPECT_NE(std::string(bytes, static_cast<std::size_t>(got)).find("1, 7, Jul 04 2020 04:05:20, 564"),
              std::string::npos);
    // From here on every write of the cast fails.
    Scans(control, 10);
    // Two more firings and a reset are attempted on the broken log. Together they may add only one
    // message.
    Frames(control, {BottleFired(8, 0x1300)});
    Scans(control, 5);
    Frames(control, {Reset(), BottleFired(9, 0x1400)});
    control->EndOfCast();
    EXPECT_EQ(failures(), cast) << "once per cast";
    // The count and the sequence include the bottles whose records were lost.
    EXPECT_EQ(control->GetBottlesFired(), 3);
    EXPECT_EQ(GetBottleFiringSequence(), (std::vector<int>{7, 8, 9}));
  }
  // The control and its thread are ended before the diagnostics they write to are closed.
  m_control.reset();
  TWUtility::CDiagnostics::Cleanup();
}

// With archiving off, creating the log still succeeds but leaves no file. Frame 10 names no
// bottle, so the two firings are numbered 1 and 2 by the sequential rule.
TEST_F(FireBottleControlTest, WithoutArchivingNoFileYetEveryFiringCounts) {
  CProgramSetupManager* manager = GetProgramSetupManager();
  manager->GetCurrentSetup().m_bArchiveData = 0;
  CFireBottleControlImp* control = Make(Sampler(kSamplerGO1015, kFireSequential));
  ASSERT_EQ(control->CreateBottleLog(), 1);
  control->ResetSequence();
  Frames(control, {Archiving(0), NextFired(10), NextFired(20)});
  control->EndOfCast();
  EXPECT_FALSE(std::filesystem::exists(tw::testing::SandboxDir() / "base.bl"));
  EXPECT_EQ(control->GetBottlesFired(), 2);
  EXPECT_EQ(GetBottleFiringSequence(), (std::vector<int>{1, 2}));
  // The flag is in the manager's setup and not in this fixture, so it is put back for whatever
  // uses the manager next.
  manager->GetCurrentSetup().m_bArchiveData = 1;
}

TEST_F(FireBottleControlTest, BadDataPathsRefuseTheLog) {
  CFireBottleControlImp* control = Make(Sampler(kSamplerGO1015, kFireSequential));
  // Three separate reasons for refusal: an ending other than .hex, a path of 1 + 255 + 4 = 260
  // characters, which is one too many, and a folder that does not exist.
  for (const std::string& path : {std::string("a.hx"), "/" + std::string(255, 'a') + ".hex",
                                  (tw::testing::SandboxDir() / "missing" / "base.hex").string()}) {
    m_link.dataPath = path;
    EXPECT_EQ(control->CreateBottleLog(), 0) << path.size();
  }
  m_link.dataPath = "/" + std::string(254, 'a') + ".hex";  // 259 characters: a path it takes
  ASSERT_EQ(m_link.dataPath.size(), 259u);
  EXPECT_EQ(control->CreateBottleLog(), 0);  // (no such folder, but not refused for its length)
  const std::string log = tw::testing::ReadFile(OutputsLogPath());
  (void)log;
}

TEST_F(FireBottleControlTest, BadFramesAreIgnored) {
  CFireBottleControlImp* control = Make(Sampler(kSamplerCarousel, kFireUserInput, 24));
  ASSERT_EQ(control->CreateBottleLog(), 1);
  control->ResetSequence();
  // The faulty frames go in as one batch behind a good one. Each must be dropped on its own
  // without stopping the thread; if one did, the wait inside Frames would not come back.
  Frames(control, {Archiving(0),
                   "000B 0000000F",                                                   // 13 characters
                   CastviewAcq::FormatFrame(0, Hex8(1) + " " + Hex8(2) + " " + Hex8(3)),  // id 0
                   CastviewAcq::FormatFrame(99, Hex8(1) + " " + Hex8(2) + " " + Hex8(3)), // unknown id
                   CastviewAcq::FormatFrame(11, "0000000Z " + Hex8(2) + " " + Hex8(3)),   // no hexadecimal number
                   CastviewAcq::FormatFrame(11, Hex8(4) + " 12"),                       // too short
                   "ZZZZ 00000020 00000001 00000002 00000003"});
  EXPECT_EQ(control->GetBottlesFired(), 0);
  EXPECT_TRUE(GetBottleFiringSequence().empty());
  // An empty or null text is already refused when it is queued, with 0 as the answer, and never
  // reaches the thread.
  EXPECT_EQ(control->QueueStatusMessage(""), 0);
  EXPECT_EQ(control->QueueStatusMessage(nullptr), 0);
}

TEST_F(FireBottleControlTest, ManualModesNextBottleRules) {
  // One row of the rules: the settings, the frames received, and the state expected afterwards. A
  // next bottle of 0 means none is left, and it goes with canFire being FALSE.
  struct SCase {
    const char* name;
    int type, sequence, bottles;
    std::vector<int> positions;  // table driven
    std::vector<std::string> frames;
    int fired, next;
    BOOL canFire;
  };
  // A sequential control continues from the bottle reported: after 5 comes 6, even when only two
  // were fired. User input wraps from 12 to 1 and ignores both 13 and frame 10, which names no
  // bottle. The table 3, 1, 2 offers 1 once 3 is fired, counts a repeated 3 only once, and ends at
  // 0 after the third.
  const std::vector<SCase> cases = {
      {"sequential, the twelfth", kSamplerGO1015, kFireSequential, 12, {}, std::vector<std::string>(12, NextFired(1)), 12, 0,
       FALSE},
      {"sequential, bottle 5", kSamplerCarousel, kFireSequential, 12, {}, {NextFired(1), BottleFired(5, 2)}, 2, 6, TRUE},
      {"user input, bottle 12 wraps", kSamplerCarousel, kFireUserInput, 12, {}, {BottleFired(12, 1)}, 1, 1, TRUE},
      {"user input, bottle 13 ignored", kSamplerCarousel, kFireUserInput, 12, {}, {BottleFired(13, 1)}, 0, 1, TRUE},
      {"user input, next bottle not counted", kSamplerCarousel, kFireUserInput, 12, {}, {NextFired(1)}, 0, 1, TRUE},
      {"table, 3 then 1", kSamplerCarousel, kFireTableDriven, 3, {3, 1, 2}, {BottleFired(3, 1)}, 1, 1, TRUE},
      {"table, 3 again ignored", kSamplerCarousel, kFireTableDriven, 3, {3, 1, 2}, {BottleFired(3, 1), BottleFired(3, 2)},
       1, 1, TRUE},
      {"table, past the last", kSamplerCarousel, kFireTableDriven, 3, {3, 1, 2},
       {BottleFired(3, 1), BottleFired(1, 2), BottleFired(2, 3)}, 3, 0, FALSE},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SWaterSamplerData settings = Sampler(c.type, c.sequence, c.bottles);
    for (std::size_t i = 0; i < c.positions.size(); ++i) settings.m_positions[i] = c.positions[i];
    CFireBottleControlImp* control = Make(settings);
    control->ResetSequence();
    // The frames of a row are in a vector, which the Frames helper does not take, so they are
    // queued and waited for here.
    for (const std::string& frame : c.frames) control->QueueStatusMessage(frame.c_str());
    control->WaitUntilFramesHandled();
    EXPECT_EQ(control->GetBottlesFired(), c.fired);
    EXPECT_EQ(control->GetNextBottle(), c.next);
    EXPECT_EQ(control->CanFireBottle(), c.canFire);
    // The firing sequence stays when the control is replaced, so it is emptied before the next
    // row.
    ClearBottleFiringSequence();
  }
}

TEST_F(FireBottleControlTest, TheFireLockSendsOneCommandASecond) {
  // The clock is installed before any control is made, so the one-second lock runs on this clock
  // and not on real time.
  tw::os::ManualClock clock;
  for (int sequence : {kFireSequential, kFireTableDriven}) {
    SCOPED_TRACE(sequence);
    m_link.ClearCommands();
    CFireBottleControlImp* control = Make(Sampler(kSamplerCarousel, sequence, 3));
    control->ResetSequence();
    EXPECT_TRUE(control->IsFireBottleCommandEnabled());
    control->FireBottle();
    EXPECT_FALSE(control->IsFireBottleCommandEnabled());
    // The second call falls within the lock and is dropped, not kept for later: only one command
    // has gone out.
    control->FireBottle();
    EXPECT_EQ(m_link.Commands().size(), 1u);
    // The lock holds at 999 ms and opens at 1000.
    clock.Advance(999);
    // Pending messages are run after every step of the clock, so that an unlocking due by then has
    // taken effect before the check.
    tw::mfc::TestDriver::PumpPending();
    EXPECT_FALSE(control->IsFireBottleCommandEnabled());
    clock.Advance(1);
    tw::mfc::TestDriver::PumpPending();
    EXPECT_TRUE(control->IsFireBottleCommandEnabled());
    control->FireBottle();
    // Nothing was confirmed: the same bottle again.
    const std::vector<std::string> commands = m_link.Commands();
    // No status frame came back, so the next bottle has not moved on. Sending a command does not
    // advance it; a reported firing does.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], commands[1]);
    // The sequential mode leaves the choice to the sampler and names no bottle, while the table
    // mode names the bottle in eight hexadecimal digits.
    EXPECT_EQ(commands[0], sequence == kFireSequential ? "10 Fire next bottle." : "11 00000001 Fire bottle n.");
    // The second command locked the control again; this lets the lock run out before the next pass
    // replaces the control.
    clock.Advance(1000);
    tw::mfc::TestDriver::PumpPending();
  }
}

TEST_F(FireBottleControlTest, TableDrivenPastTheLastFireOrderSendsNothing) {
  // A table of one row holding bottle 4. Once that firing is reported, no row is left, the next
  // bottle is 0 and FireBottle does nothing.
  SWaterSamplerData settings = Sampler(kSamplerCarousel, kFireTableDriven, 1);
  settings.m_positions[0] = 4;
  CFireBottleControlImp* control = Make(settings);
  control->ResetSequence();
  Frames(control, {BottleFired(4, 1)});
  EXPECT_EQ(control->GetNextBottle(), 0);
  EXPECT_FALSE(control->IsFireBottleCommandEnabled());
  control->FireBottle();
  EXPECT_TRUE(m_link.Commands().empty());
}

TEST_F(FireBottleControlTest, UserInputTakesOnlyTheSamplersBottles) {
  tw::os::ManualClock clock;
  CFireBottleControlImp* control = Make(Sampler(kSamplerCarousel, kFireUserInput, 12));
  auto* userInput = dynamic_cast<CFireBottleControlUserInput*>(control);
  ASSERT_TRUE(userInput);
  // The accepted range is 1 to the number of bottles. A refused number does not start the fire
  // lock: the clock stands still, and 12 is sent right after 0 and 13 were turned down.
  EXPECT_FALSE(userInput->FireTypedBottle(0));
  EXPECT_FALSE(userInput->FireTypedBottle(13));
  EXPECT_TRUE(userInput->FireTypedBottle(12));
  EXPECT_EQ(m_link.Commands(), std::vector<std::string>{"11 0000000C Fire bottle n."});
  // The accelerator opens the dialog, which holds the number.
  control->FireBottle();
  // In this mode FireBottle has no number to send, so it posts the command that shows the dialog
  // instead.
  EXPECT_EQ(m_link.posted, std::vector<UINT>{ID_SHOW_FIRE_BOTTLE_CONTROL});
  clock.Advance(1000);
  tw::mfc::TestDriver::PumpPending();
}

TEST_F(FireBottleControlTest, AControlWhoseStartFailsIsStoppedAndFreed) {
  // One manual mode and the auto-fire mode are both tried. MakeFireBottleControl only builds the
  // object; FinalConstruct starts it and answers 0 on success, so the null link must give
  // something else.
  for (int sequence : {kFireSequential, kFireAuto}) {
    FireBottleControlPtr control = MakeFireBottleControl(Sampler(kSamplerCarousel, sequence));
    ASSERT_TRUE(control);
    EXPECT_NE(control->FinalConstruct(nullptr), 0);
    control->Terminate();  // what the factory does with it
    EXPECT_FALSE(control->IsThreadRunning());
  }
  // Started and then given up: its thread ends before it goes.
  FireBottleControlPtr started = MakeFireBottleControl(Sampler(kSamplerCarousel, kFireSequential));
  ASSERT_EQ(started->FinalConstruct(&m_link), 0);
  EXPECT_TRUE(started->IsThreadRunning());
  // Terminate ends the thread before it returns, so the check after it needs no wait.
  started->Terminate();
  EXPECT_FALSE(started->IsThreadRunning());
}

TEST_F(FireBottleControlTest, FactoryPicksTheMode) {
  // The factory answers with nothing for a null link, for no sampler, and for a sequence of 4,
  // since the modes run from 0 to 3.
  EXPECT_FALSE(CreateFireBottleControl(nullptr, Sampler(kSamplerGO1015, kFireSequential)));
  EXPECT_FALSE(CreateFireBottleControl(&m_link, Sampler(kSamplerNone, kFireSequential)));
  EXPECT_FALSE(CreateFireBottleControl(&m_link, Sampler(kSamplerGO1015, 4)));
  const struct {
    int type, sequence;
    bool downcast;
    const char* mode;
  } cases[] = {
      {1, 0, false, "Sequential"},
      {1, 1, false, "UserInput"},
      {1, 2, false, "TableDriven"},
      {1, 3, false, "AutoFireSequentialUpcast"},
      {3, 3, true, "AutoFireSequentialDowncast"},
      {5, 3, false, "AutoFireNonSequentialUpcast"},
      {6, 3, true, "AutoFireNonSequentialDowncast"},
  };
  for (const auto& c : cases) {
    // The cast direction is a setting held outside the sampler data, and the factory reads it when
    // it picks the class, so it has to be set before the control is created.
    SetAutoFireOnDowncast(c.downcast);
    FireBottleControlPtr control = CreateFireBottleControl(&m_link, Sampler(c.type, c.sequence));
    ASSERT_TRUE(control) << c.mode;
    // typeid gives the class actually made only when it looks at the object through a reference.
    // The text of name() depends on the compiler, so the test searches for the class name within
    // it.
    const CFireBottleControl& made = *control;
    const std::string name = typeid(made).name();
    EXPECT_NE(name.find(std::string("CFireBottleControl") + c.mode), std::string::npos) << name;
    control->Terminate();
  }
  SetAutoFireOnDowncast(false);
}

TEST_F(FireBottleControlTest, TheClientsVariablesAndWhereItsRecordsGo) {
  // A reference into the manager's setup: changing it here changes what InitializeCalcs finds, as
  // the client is not given the sampler data itself.
  SWaterSamplerData& sampler = GetProgramSetupManager()->GetCurrentSetup().m_waterSampler;
  sampler.m_nType = kSamplerCarousel;
  CFireBottleClient client;
  EXPECT_EQ(client.InitializeCalcs(m_ctd.get()), 1);
  EXPECT_EQ(client.GetCalcCount(), 3);
  sampler.m_nFiringSequence = kFireAuto;
  EXPECT_EQ(client.InitializeCalcs(m_ctd.get()), 1);
  // Auto-fire adds a fourth variable, the one it compares with its targets. Repeated calls rebuild
  // the list and do not add to it, so the count stays at 4 while the variable changes with
  // m_bUsePressure.
  ASSERT_EQ(client.GetCalcCount(), 4);
  EXPECT_EQ(client.GetCalc(3)->GetCalcID(), 65);
  sampler.m_autoFire.m_bUsePressure = 0;
  EXPECT_EQ(client.InitializeCalcs(m_ctd.get()), 1);
  ASSERT_EQ(client.GetCalcCount(), 4);
  EXPECT_EQ(client.GetCalc(3)->GetCalcID(), 17);
  // The records go to the target named, which owns them.
  struct STarget : CQueueThreadOwner {
    void OnProcessedData(CProcessedData* data) override {
      ++taken;
      delete data;
    }
    int taken = 0;
  } target;
  // Records go to the target only while one is named. The one sent after it is set back to null
  // does not arrive, so the count remains 1.
  SetFireBottleDataTarget(&target);
  client.OnProcessedData(new CProcessedData(4));
  SetFireBottleDataTarget(nullptr);
  client.OnProcessedData(new CProcessedData(4));
  EXPECT_EQ(target.taken, 1);
  // The sampler data belongs to the manager and would be seen by later tests, so it is returned to
  // its defaults.
  sampler = SWaterSamplerData();
}

// ---- auto-fire

CProcessedData* Value(double value) {
  auto* data = new CProcessedData(4);
  // Index 3 is the fourth value, the place at which the client lists the auto-fire variable.
  data->GetValues()[3] = value;
  return data;
}

// One profile through the water. The limit is the greatest depth for an upcast and the least for a
// downcast. Each entry of commandsAfter holds everything sent so far, so it has as many entries as
// there are values.
struct SWalkCase {
  const char* name;
  int type;
  bool downcast;
  double limit;
  std::vector<double> targets;  // bottle numbers 1, 2, 3 ... (Carousel: 11, 12, 13 ...)
  std::vector<double> values;
  std::vector<std::vector<std::string>> commandsAfter;  // per value, the commands sent by then
};

TEST_F(FireBottleControlTest, AutoFireWalks) {
  const std::string next = "10 Fire next bottle.";
  const auto fire = [](int bottle) {
    char text[64];
    std::snprintf(text, sizeof text, "11 %08X Fire bottle n.", bottle);
    return std::string(text);
  };
  // On an upcast, 390 fires nothing because 500 has not been passed; 510 arms the walk and 399
  // then fires the 400 target. A target must be passed, not just met: 301 leaves the 300 targets
  // alone, and 250 fires both from one record, so the one-second lock does not hold them back.
  // Targets beyond the limit are skipped, such as 600 on an upcast with 500, or 3 on a downcast
  // with 5. On a downcast, 11 both arms the walk and fires the target of 10.
  const std::vector<SWalkCase> cases = {
      {"upcast starts only once deeper than the limit", kSamplerGO1015, false, 500, {400, 300, 300, 10},
       {480, 390, 510, 501, 399},
       {{}, {}, {}, {}, {next}}},
      {"301 to 250 fires both 300 targets", kSamplerGO1015, false, 500, {400, 300, 300, 10},
       {510, 399, 301, 250},
       {{}, {next}, {next}, {next, next, next}}},
      {"a value equal to a target does not fire it", kSamplerGO1015, false, 500, {400}, {510, 400, 399.9},
       {{}, {}, {next}}},
      {"a missing pressure neither arms nor fires", kSamplerGO1015, false, 500, {400}, {kMissingValue, 399},
       {{}, {}}},
      {"600 with limit 500 never fires", kSamplerCarousel, false, 500, {600, 400}, {700, 550, 399},
       {{}, {}, {fire(12)}}},
      {"downcast fires deeper than the target", kSamplerGO1015, true, 5, {10, 100, 3}, {2, 11, 50, 101},
       {{}, {next}, {next}, {next, next}}},
      {"downcast by position", kSamplerCarousel, true, 5, {100, 10}, {11, 200}, {{fire(12)}, {fire(12), fire(11)}}},
  };
  for (const SWalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // This must come before Make, which chooses the upcast or downcast class from it.
    SetAutoFireOnDowncast(c.downcast);
    SWaterSamplerData settings = Sampler(c.type, kFireAuto, static_cast<int>(c.targets.size()));
    settings.m_autoFire.m_dMaxPressureOrDepth = c.downcast ? 0 : c.limit;
    settings.m_autoFire.m_dMinPressureDepth = c.downcast ? c.limit : 0;
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
      settings.m_autoFire.m_table[i].m_dFireAt = c.targets[i];
      // Carousel rows get bottles 11, 12 and so on, so a command that sent the row number instead
      // of the bottle would be noticed. With targets 100 and 10, bottle 12 goes first: depth
      // decides the order, not the row.
      settings.m_autoFire.m_table[i].m_nBottleNumber = c.type == kSamplerCarousel ? static_cast<int>(11 + i) : static_cast<int>(i + 1);
    }
    m_link.ClearCommands();
    CFireBottleControlImp* control = Make(settings);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      // The commands are checked straight after this call with no wait, since data records are
      // handled on the calling thread, unlike status frames.
      control->OnProcessedData(Value(c.values[i]));
      EXPECT_EQ(m_link.Commands(), c.commandsAfter[i]) << "after " << c.values[i];
    }
  }
  SetAutoFireOnDowncast(false);
}

TEST_F(FireBottleControlTest, ATargetWhoseBottleWasFiredByHandIsPassedWithoutACommand) {
  SWaterSamplerData settings = Sampler(kSamplerCarousel, kFireAuto, 2);
  settings.m_autoFire.m_dMaxPressureOrDepth = 500;
  settings.m_autoFire.m_bAllowManualFiring = 1;
  // A row holds the bottle number and then the target: bottle 2 at 400, bottle 1 at 300.
  settings.m_autoFire.m_table[0] = SAutoFireRow{2, 400, 0};
  settings.m_autoFire.m_table[1] = SAutoFireRow{1, 300, 0};
  CFireBottleControlImp* control = Make(settings);
  // The helper waits for the frame, so the control knows that bottle 2 is gone before any pressure
  // arrives. At 250 both targets have been passed, yet only bottle 1 is commanded.
  Frames(control, {BottleFired(2, 1)});  // fired by hand
  control->OnProcessedData(Value(510));
  control->OnProcessedData(Value(250));
  EXPECT_EQ(m_link.Commands(), std::vector<std::string>{"11 00000001 Fire bottle n."});
}

TEST_F(FireBottleControlTest, AutoFireUsesOnlyTheFirstRowsAndOffersTheManualBottle) {
  SWaterSamplerData settings = Sampler(kSamplerCarousel, kFireAuto, 2);
  settings.m_autoFire.m_dMaxPressureOrDepth = 500;
  settings.m_autoFire.m_bAllowManualFiring = 1;
  settings.m_autoFire.m_table[0] = SAutoFireRow{2, 600, 0};  // never automatic
  settings.m_autoFire.m_table[1] = SAutoFireRow{1, 100, 0};
  // The sampler has two bottles, so only two rows count. The rest get a target of 450, which the
  // value 420 below would fire if they were used.
  for (int i = 2; i < kMaxWaterBottles; ++i) settings.m_autoFire.m_table[i] = SAutoFireRow{i + 1, 450, 0};
  CFireBottleControlImp* control = Make(settings);
  auto* autoFire = dynamic_cast<CFireBottleControlAutoFire*>(control);
  ASSERT_TRUE(autoFire);
  EXPECT_TRUE(autoFire->IsMixedMode());
  // Bottle 2 cannot fire by itself, because its target of 600 lies beyond the limit of 500, so it
  // is the one offered for firing by hand. The next automatic bottle is 1.
  EXPECT_EQ(autoFire->TakeManualBottleHandOver(), 2);
  EXPECT_EQ(control->GetNextBottle(), 1);
  control->OnProcessedData(Value(510));
  control->OnProcessedData(Value(420));  // the rows past the second are not used
  EXPECT_TRUE(m_link.Commands().empty());
  // 99 is the first value shallower than the target of 100.
  control->OnProcessedData(Value(99));
  EXPECT_EQ(m_link.Commands(), std::vector<std::string>{"11 00000001 Fire bottle n."});
  // Once fired by hand, the manual bottle is no longer offered.
  Frames(control, {BottleFired(2, 1)});
  // Here 0 means that no manual bottle is left.
  EXPECT_EQ(autoFire->FirstManualBottle(), 0);
  // The numbers accepted by hand run from 1 to 36, although this sampler is set up with only two
  // bottles.
  EXPECT_FALSE(autoFire->IsValidManualBottle(0));
  EXPECT_FALSE(autoFire->IsValidManualBottle(37));
  EXPECT_TRUE(autoFire->IsValidManualBottle(36));
}

}  // namespace
}  // namespace CV2004
