// A real-time cast through the real CastviewAcq: the start-up conversation,
// the scans into the hub, the statuses that set the upload time, the stop,
// and what the link does when CastviewAcq fails in each of its ways.
#include <algorithm>

#include "castview/hub/ShellControls.h"
#include "castview/hub/acqframes/AcqProtocol.h"
#include "castview/hub/realtime/RealTimeTexts.h"
#include "castview/hub/realtime/tests/RealTimeFixture.h"
#include "castview/outputs/OutputHost.h"

namespace CV2004 {
namespace {

using RealTimeCast = RealTimeFixture;

// Where each text first appears in the text; npos when it does not.
std::vector<std::size_t> Positions(const std::string& text, const std::vector<std::string>& parts) {
  std::vector<std::size_t> at;
  for (const std::string& part : parts) at.push_back(text.find(part));
  return at;
}

TEST_F(RealTimeCast, AWholeCastRunsFromTheStartCommandToTheChildsExit) {
  LoadConfiguration();
  CurrentSetup().m_headerForm.m_nHeaderChoice = 2;
  CurrentSetup().m_headerForm.SetPrompt(0, "Ship: Test");
  WriteAcqSettings("Rate=max\nScanLimit=300\n");
  GateOnAnswers();
  Start();
  ASSERT_NE(GetMonitorDialog(), nullptr);
  ASSERT_TRUE(PumpUntilChildRuns());
  // Data flowing: the dialog closed, every scan the stand-in sends reached the hub.
  ASSERT_TRUE(PumpUntil([] { return RealTime()->StatusFlag(35) && GetDataProvider()->GetScanCounter() >= 300; }))
      << Log();
  EXPECT_EQ(GetMonitorDialog(), nullptr);
  EXPECT_TRUE(RealTime()->HasState(kStateAcquiring));
  EXPECT_TRUE(RealTime()->IsUploadTimeSet());
  EXPECT_TRUE(RealTime()->IsArchiving());
  EXPECT_EQ(m_companions.offsets.size(), 1u);
  EXPECT_EQ(GetDataProvider()->GetScanCounter(), 300);

  RealTime()->OnStop();
  ASSERT_TRUE(PumpUntilEnded()) << Log();
  const std::string acqLog = AcqLog();
  const auto at = Positions(acqLog, {"Command: 0007", "Command: 0004", "Command: 0002", "Command: 0003",
                                     "Command: 000D"});
  for (std::size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << "\n" << acqLog;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << acqLog;
  EXPECT_EQ(kill(m_lastChild, 0), -1);
  EXPECT_NE(Log().find("Send CastviewAcq: 0003"), std::string::npos);
}

}  // namespace
}  // namespace CV2004

namespace CV2004 {
namespace {

// One fault of CastviewAcq, asked for through its settings, and what
// Castview must make of it.
struct SFaultCase {
  const char* name;
  const char* settings;
  bool launchMayTimeOut;
  bool setupMayTimeOut;
  bool stopMayTimeOut;
  bool missingProgram;
  // Runs once the cast has begun and checks what Castview made of it.
  std::function<void(RealTimeFixture&)> check;
};

void PrintTo(const SFaultCase& fault, std::ostream* out) { *out << fault.name; }

class RealTimeFaults : public RealTimeFixture, public ::testing::WithParamInterface<SFaultCase> {};

std::size_t CountIn(const std::string& text, const std::string& part) { return RealTimeFixture::Count(text, part); }

const SFaultCase kFaults[] = {
    {"NoStatus1", "NoStatus1=1\n", true, false, false, false,
     [](RealTimeFixture&) {
       ASSERT_TRUE(RealTimeFixture::PumpUntil(
           [] { return RealTimeFixture::MonitorText() == RealTimeText(IDS_PIPES_NOT_ESTABLISHED); }))
           << RealTimeFixture::MonitorText() << "\n" << RealTimeFixture::Log();
       EXPECT_TRUE(RealTimeFixture::PumpUntilEnded());
       EXPECT_NE(RealTimeFixture::Log().find("CastviewAcq has been launched but no confirmation was received"),
                 std::string::npos);
     }},
    {"SetupRefused", "Command7=16\n", false, false, false, false,
     [](RealTimeFixture&) {
       ASSERT_TRUE(RealTimeFixture::PumpUntilEnded());
       EXPECT_NE(RealTimeFixture::Log().find("CastviewAcq failed to read the PSA file."), std::string::npos);
     }},
    {"FatalConfiguration", "Rate=max\nFatalStatus=15\nFatalAfterScans=5\n", false, false, false, false,
     [](RealTimeFixture&) {
       ASSERT_TRUE(RealTimeFixture::PumpUntilEnded());
       EXPECT_EQ(RealTimeFixture::RealTime()->GetErrorTextId(), 61306u);
       EXPECT_TRUE(RealTimeFixture::PumpUntil([] {
         return GetStatusWindow()->GetMessageLine().find("Error opening the instrument configuration file.") !=
                std::string::npos;
       }));
     }},
    {"LinkChecksUnanswered", "Rate=realtime\nLinkChecksSilentAfter=1\n", false, false, false, false,
     [](RealTimeFixture&) {
       const char* lost = "Castview may have lost pipe communication with the data acquisition module";
       // The main frame's notice: one modeless box saying so.
       auto boxes = [&] {
         int count = 0;
         for (HWND window : tw::mfc::TopLevelWindows())
           if (auto* box = dynamic_cast<CCastviewMessageBox*>(CWnd::FromHandlePermanent(window));
               box && box->m_strText.Find(lost) >= 0)
             ++count;
         return count;
       };
       ASSERT_TRUE(RealTimeFixture::PumpUntil([&] { return CountIn(RealTimeFixture::Log(), lost) > 0; }));
       ASSERT_TRUE(RealTimeFixture::PumpUntil([&] { return boxes() > 0; }));
       // Sixty more seconds without an answer report nothing more.
       const uint64_t until = tw::os::Ticks() + 70'000;
       ASSERT_TRUE(RealTimeFixture::PumpUntil([&] { return tw::os::Ticks() > until; }));
       EXPECT_EQ(CountIn(RealTimeFixture::Log(), lost), 1u);
       EXPECT_EQ(boxes(), 1);
       RealTimeFixture::RealTime()->OnStop();
       EXPECT_TRUE(RealTimeFixture::PumpUntilEnded());
     }},
    {"AbruptExit", "Rate=max\nExitAfterScans=20\n", false, false, false, false,
     [](RealTimeFixture&) {
       ASSERT_TRUE(RealTimeFixture::PumpUntilEnded());
       // What it wrote before its end still comes out of the pipe.
       EXPECT_TRUE(RealTimeFixture::PumpUntil([] { return GetDataProvider()->GetScanCounter() >= 20; }));
     }},
    {"StopIgnored", "Rate=realtime\nIgnoreStop=1\n", false, false, true, false,
     [](RealTimeFixture&) {
       ASSERT_TRUE(RealTimeFixture::PumpUntil([] { return RealTimeFixture::RealTime()->StatusFlag(35); }));
       RealTimeFixture::RealTime()->OnStop();
       ASSERT_TRUE(RealTimeFixture::PumpUntilEnded());
       EXPECT_NE(RealTimeFixture::Log().find("TerminateProcess succeeded in ShutdownCastviewAcq."), std::string::npos);
     }},
    {"MissingProgram", "", false, false, false, true,
     [](RealTimeFixture&) {
       ASSERT_TRUE(RealTimeFixture::PumpUntil(
           [] { return RealTimeFixture::MonitorText() == RealTimeText(IDS_LAUNCH_FAILED); }));
       EXPECT_EQ(RealTimeText(IDS_LAUNCH_FAILED),
                 "Failed to launch CastviewAcq.exe.  Real-time data acquisition is canceled.");
       EXPECT_TRUE(RealTimeFixture::PumpUntilEnded());
     }},
    {"NoDataAfterDataFlowing", "Rate=max\nNoDataCode=1F\nNoDataAfterScans=5\n", false, false, false, false,
     [](RealTimeFixture& f) {
       auto& companions = f.Companions();
       ASSERT_TRUE(RealTimeFixture::PumpUntil([&] { return !companions.timeoutCodes.empty(); }));
       EXPECT_EQ(companions.timeoutCodes, std::vector<unsigned long>{0x1F});
       // The timeout dialog's Retry reaches CastviewAcq as command 38.
       GetDataProvider()->PostMessage(WM_RETRY, 0, 0);
       EXPECT_TRUE(RealTimeFixture::PumpUntil(
           [] { return RealTimeFixture::AcqLog().find("Command: 0026 00000014 Retry") != std::string::npos; }));
       RealTimeFixture::RealTime()->OnStop();
       EXPECT_TRUE(RealTimeFixture::PumpUntilEnded());
     }},
    {"GarbageStatuses", "Rate=max\nScanLimit=50\nGarbageOnStderr=1\n", false, false, false, false,
     [](RealTimeFixture&) {
       ASSERT_TRUE(RealTimeFixture::PumpUntil([] { return GetDataProvider()->GetScanCounter() >= 50; }));
       RealTimeFixture::RealTime()->OnStop();
       ASSERT_TRUE(RealTimeFixture::PumpUntilEnded());
       const std::string log = RealTimeFixture::Log();
       EXPECT_NE(log.find("OnAcqStatus - ID 0 is out of range"), std::string::npos) << log;
       EXPECT_NE(log.find("OnAcqStatus - ID 48 is out of range"), std::string::npos) << log;
       EXPECT_EQ(GetDataProvider()->GetScanCounter(), 50);
     }},
};

TEST_P(RealTimeFaults, EndTheCastAsTheyShould) {
  const SFaultCase& fault = GetParam();
  LoadConfiguration();
  WriteAcqSettings(fault.settings);
  GateOnAnswers({fault.launchMayTimeOut, fault.setupMayTimeOut, fault.stopMayTimeOut});
  if (fault.missingProgram) Provider()->GetRealTimeHost()->SetProgramFolder(Path("nowhere") + "/");
  Start();
  if (!fault.missingProgram) {
    ASSERT_TRUE(PumpUntilChildRuns());
  }
  fault.check(*this);
  EXPECT_FALSE(RealTime()->HasRunningMonitor());
}

INSTANTIATE_TEST_SUITE_P(ThroughTheStandIn, RealTimeFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<SFaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace CV2004

namespace CV2004 {
namespace {

using RealTimeLifecycle = RealTimeFixture;
using tw::mfc::TestDriver;

// Lines of the archive after its header.
std::size_t ArchivedScans(const std::string& path) {
  const std::string text = tw::testing::ReadFile(path);
  const std::size_t end = text.find("*END*");
  if (end == std::string::npos) return 0;
  std::size_t lines = 0;
  for (std::size_t at = text.find('\n', end); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
  return lines - 1;
}

TEST_F(RealTimeLifecycle, ClosingCastviewInTheMiddleOfACastLeavesNoChild) {
  LoadConfiguration();
  WriteAcqSettings("Rate=realtime\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return RealTime()->StatusFlag(35); }));
  Frame()->Cleanup();
  EXPECT_EQ(RealTime(), nullptr);
  EXPECT_EQ(kill(m_lastChild, 0), -1);
}

TEST_F(RealTimeLifecycle, AStandInThatDiesKeepsEveryScanItArchived) {
  LoadConfiguration();
  WriteAcqSettings("Rate=max\nExitAfterScans=40\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntilEnded()) << Log();
  // Its end is seen by the monitor, its scans come out of the pipe on their
  // own thread: the cast may end before they are in. Every scan it archived
  // and sent comes through, and every scan Castview received was archived.
  const std::size_t archived = ArchivedScans(CurrentSetup().m_strDataFilePath);
  EXPECT_TRUE(PumpUntil([&] { return static_cast<std::size_t>(Provider()->GetScanCounter()) >= archived; }))
      << Provider()->GetScanCounter() << " of " << archived;
  EXPECT_GE(archived, static_cast<std::size_t>(Provider()->GetScanCounter()))
      << tw::testing::ReadFile(CurrentSetup().m_strDataFilePath) << AcqLog();
  EXPECT_GE(Provider()->GetScanCounter(), 1);
}

TEST_F(RealTimeLifecycle, AnAutoStopOfOneMinuteStopsTheCastAfterItsSixtiethSecond) {
  LoadConfiguration();
  m_app.GetCommandLine().m_nAutoStopMinutes = 1;
  m_app.GetCommandLine().m_bUniqueDataFile = 1;
  WriteAcqSettings("Rate=realtime\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return RealTime()->HasState(kStateAcquiring); }));
  const uint64_t started = tw::os::Ticks();
  ASSERT_TRUE(PumpUntil([this] { return m_app.m_bAutoStopped != 0; }));
  EXPECT_GT(tw::os::Ticks() - started, 60'000u);
  // The shutdown that follows an auto-stop closes Castview.
  ASSERT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr || RealTime() == nullptr; })) << Log();
  EXPECT_EQ(kill(m_lastChild, 0), -1);
  // The unique data file went to CastviewAcq with command 36.
  const std::string log = AcqLog();
  EXPECT_NE(log.find("Command: 0024"), std::string::npos) << log;
  EXPECT_NE(log.find(m_app.GetDataFilePath()), std::string::npos) << log;
  m_app.m_bAutoStopped = 0;
}

// What a command's update handler decided.
class CProbe : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  bool enabled = false;
};

bool StartEnabled() {
  CProbe probe;
  probe.m_nID = ID_REALTIME_START;
  GetMainFrame()->OnCmdMsg(ID_REALTIME_START, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  return probe.enabled;
}

// The modeless boxes that show the text.
std::vector<CCastviewMessageBox*> BoxesSaying(const std::string& text) {
  std::vector<CCastviewMessageBox*> boxes;
  for (HWND window : tw::mfc::TopLevelWindows())
    if (auto* box = dynamic_cast<CCastviewMessageBox*>(CWnd::FromHandlePermanent(window));
        box && box->m_strText.Find(text.c_str()) >= 0)
      boxes.push_back(box);
  return boxes;
}

// A person at the screen is told the acquisition's end in a box and on the
// status line, and a new cast is offered only once the box is closed.
TEST_F(RealTimeLifecycle, AnAcquisitionThatEndsByItselfIsToldBeforeANewCastIsOffered) {
  LoadConfiguration();
  CurrentSetup().SetSetupFilePath(tw::testing::WriteFile(Path("a.psa"), "x").string());
  WriteAcqSettings("Rate=max\nExitAfterScans=40\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  const std::string text = "CastviewAcq.exe has shut down.";
  ASSERT_TRUE(PumpUntil([&] { return !BoxesSaying(text).empty(); })) << Log();
  ASSERT_TRUE(PumpUntilEnded()) << Log();
  EXPECT_NE(GetStatusWindow()->GetMessageLine().find(text), std::string::npos) << GetStatusWindow()->GetMessageLine();
  EXPECT_FALSE(StartEnabled());
  BoxesSaying(text).front()->SendMessage(WM_COMMAND, IDOK, 0);
  TestDriver::PumpPending();
  EXPECT_TRUE(BoxesSaying(text).empty());
  EXPECT_TRUE(StartEnabled());
  EXPECT_FALSE(RealTime()->HasUntoldFailure());
}

// The scan-length box is open while the cast runs: the user's commands wait
// for it, the command line's auto-stop does not.
TEST_F(RealTimeLifecycle, TheAutoStopStopsTheCastWhileTheScanLengthBoxIsOpen) {
  LoadConfiguration();
  CurrentSetup().m_bCheckScanLength = 1;
  m_app.GetCommandLine().m_nAutoStopMinutes = 1;
  WriteAcqSettings("Rate=200\nWrongLengthEvery=50\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return !BoxesSaying("Scan length warning").empty(); })) << Log();
  EXPECT_GT(GetClientManager()->GetModalStateCount(), 0);
  ASSERT_TRUE(PumpUntil([this] { return m_app.m_bAutoStopped != 0; }));
  ASSERT_TRUE(PumpUntil([] { return RealTime() == nullptr || RealTime()->GetState() == 0; })) << Log();
  EXPECT_NE(AcqLog().find("Command: 0003"), std::string::npos);
  EXPECT_FALSE(BoxesSaying("Scan length warning").empty());
  m_app.m_bAutoStopped = 0;
}

TEST_F(RealTimeLifecycle, CommandsGoWithTheirLengthAndLinkChecksAreNotLogged) {
  LoadConfiguration();
  WriteAcqSettings("Rate=max\nScanLimit=10\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return GetDataProvider()->GetScanCounter() >= 10; }));
  const std::uint64_t until = tw::os::Ticks() + 3'000;
  ASSERT_TRUE(PumpUntil([&] { return tw::os::Ticks() > until; }));
  RealTime()->OnStop();
  ASSERT_TRUE(PumpUntilEnded());
  const std::string log = Log();
  EXPECT_EQ(log.find("Send CastviewAcq: 001C"), std::string::npos);
  const std::string& copy = RealTime()->GetSettingsCopyPath();
  char head[48];
  std::snprintf(head, sizeof head, "Send CastviewAcq: 0007 %08X ", static_cast<unsigned>(copy.size() + 15));
  EXPECT_NE(log.find(std::string(head) + copy), std::string::npos) << log;
  // CastviewAcq answered the link checks it got: they went whole.
  EXPECT_NE(AcqLog().find("Command: 0003"), std::string::npos);
}

// The alarms tell the deck unit through the program: commands 29 and 30 reach
// CastviewAcq while the cast acquires.
TEST_F(RealTimeCast, TheDeckUnitsAlarmGoesToCastviewAcqAsCommands29And30) {
  LoadConfiguration();
  WriteAcqSettings("Rate=max\nScanLimit=100\n");
  GateOnAnswers();
  Start();
  ASSERT_TRUE(PumpUntilChildRuns());
  ASSERT_TRUE(PumpUntil([] { return RealTime()->StatusFlag(35) && RealTime()->HasState(kStateAcquiring); })) << Log();
  GetOutputHost().SetDeckUnitAlarm(1);
  GetOutputHost().SetDeckUnitAlarm(0);
  RealTime()->OnStop();
  ASSERT_TRUE(PumpUntilEnded()) << Log();
  const std::string acqLog = AcqLog();
  const auto at = Positions(acqLog, {"Command: 001D", "Command: 001E", "Command: 0003"});
  for (std::size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << "\n" << acqLog;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << acqLog;
}

}  // namespace
}  // namespace CV2004
