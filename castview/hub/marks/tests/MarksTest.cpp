// The cast's mark file and navigation file, written from scripted casts on
// the manual clock and compared with kept copies, and the statuses that set
// the navigation file's time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/marks/FlagpointDlg.h"
#include "castview/hub/marks/MarksHost.h"
#include "castview/hub/marks/NmeaDataDialog.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/marks/StoreMarkData.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/outputs/OutputHost.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

class CTestOutputHost : public COutputHost {
 public:
  // CreateMarkFile asks for this path when it makes a file, so a test moves to another cast's
  // files by changing dataFile before the next cast's first entry.
  std::string GetDataFilePath() override { return dataFile; }
  std::string dataFile;
};

class CTestMarksHost : public CMarksHost {
 public:
  // One field answers both questions, so clearing archiving turns off marking and navigation
  // entries together.
  bool IsArchiving() override { return archiving; }
  bool GetAddToNavFileFlag() override { return archiving; }
  bool archiving = true;
};

// A kept copy with the sandbox written as "@SANDBOX@".
std::string Golden(const std::string& name) {
  std::string text = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "golden" / name);
  const std::string sandbox = SandboxDir().string();
  // The head of a mark file holds its full path, which depends on the sandbox, hence the token in
  // the kept copies. The 9 is the token's length, and the loop ends because the sandbox path does
  // not contain the token itself.
  for (std::size_t at; (at = text.find("@SANDBOX@")) != std::string::npos;) text.replace(at, 9, sandbox);
  return text;
}

// The values must stand in the order of the consumer's variables: for marks the order in which
// they were added, for the NMEA manager scan count, latitude, longitude, time and fifth value. The
// caller gets a raw pointer and hands it on; the mark writer's KeepLatest frees it, taken or
// refused.
CProcessedData* Record(const std::vector<double>& values) {
  auto* data = new CProcessedData(static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) data->m_pValues[i] = values[i];
  return data;
}

// The digits also set the column width in the mark file, digits + 11: 0 gives 11 characters and 3
// gives 14. A unit of -1 goes with the scan count in these tests.
CTextexportVariable* Variable(int calcID, int unitID, int digits) {
  auto* variable = new CTextexportVariable;
  CCalc* calc = CreateCalcObject(calcID);
  calc->SetUnitID(unitID);
  variable->SetCalc(calc);
  variable->m_nDecimalDigits = digits;
  variable->MakeFormat();
  return variable;
}

SYSTEMTIME LocalTime(int year, int month, int day, int hour, int minute, int second) {
  // The weekday and the milliseconds stay zero, so the clock starts on a whole second.
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

// Installs its own members as the process-wide hosts and hub. They are plain pointers to the
// fixture, so TearDown has to clear them before the members are destroyed.
class Marks : public ::testing::Test {
 protected:
  void SetUp() override {
    // A message box or other event that the test did not script fails the test instead of waiting
    // for an operator.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // The expected texts spell this time out, as "Mar 05 2024 14:07:59", so changing it means
    // changing them and the kept copies.
    clock.SetLocalTime(LocalTime(2024, 3, 5, 14, 7, 59));
    outputs.dataFile = (SandboxDir() / "cast1.hex").string();
    SetOutputHost(&outputs);
    SetMarksHost(&marksHost);
    SetClientManager(&hub);
  }
  void TearDown() override {
    // The windows go first, while the hub and the hosts they may still call are in place.
    tw::mfc::DestroyThreadWindows();
    SetClientManager(nullptr);
    SetMarksHost(nullptr);
    SetOutputHost(nullptr);
    CCastviewCalculator::SetCTD(nullptr);
  }
  // A configuration of the given type that adds NMEA, set up for the calculator.
  void UseConfiguration(int type, bool nmea) {
    // Frees the configuration of an earlier call, so the calculator must be given the new pointer
    // below before the shared calc is set up. The assertion at the end leaves this helper alone;
    // the calling test goes on after a failure.
    configuration.reset(CreateCTDObject(type));
    tw::instruments::FillTypicalCalibration(*configuration);
    configuration->SetbNMEA_Added(nmea ? 1 : 0);
    CCastviewCalculator::SetCTD(configuration.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  }

  tw::os::ManualClock clock;
  TestDriver driver;
  CTestOutputHost outputs;
  CTestMarksHost marksHost;
  CClientManagerImp hub;
  std::unique_ptr<CCTD> configuration;
};

TEST(CastFilePaths, TakeTheDataFilesNameWithTheirOwnExtension) {
  // The letters after the dot are replaced and the extension keeps the case it is given in. Four
  // characters ("a.hx") are refused and five ("a.hex") are accepted.
  const struct {
    const char* data;
    bool made;
    const char* mrk;
    const char* nav;
  } cases[] = {
      {"C:\\cast.hex", true, "C:\\cast.mrk", "C:\\cast.NAV"},
      {"/data/cast1.hex", true, "/data/cast1.mrk", "/data/cast1.NAV"},
      {"a.hx", false, "", ""},
      {"a.hex", true, "a.mrk", "a.NAV"},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    std::string mrk, nav;
    EXPECT_EQ(MakeCastFilePath(c.data, "mrk", mrk), c.made) << c.data;
    EXPECT_EQ(MakeCastFilePath(c.data, "NAV", nav), c.made) << c.data;
    // After a refusal the content of the output strings is left unchecked.
    if (c.made) {
      EXPECT_EQ(mrk, c.mrk);
      EXPECT_EQ(nav, c.nav);
    }
  }
  std::string path;
  // These paths have no dot and still pass at 259 characters, so at this end the length alone
  // decides.
  EXPECT_TRUE(MakeCastFilePath(std::string(259, 'x'), "mrk", path));
  EXPECT_FALSE(MakeCastFilePath(std::string(260, 'x'), "mrk", path));
}

TEST_F(Marks, TwoCastsOfMarksAgainstTheKeptFiles) {
  CMarkVariablesOutputData variables;
  variables.m_variables.Add(Variable(72, -1, 0));
  variables.m_variables.Add(Variable(81, 6, 3));
  CStoreMarkData marks(&variables);
  // The thread runs, but the records below are given straight to OnProcessedData. They are
  // therefore kept before WriteMark is called, and the test has nothing to wait for.
  ASSERT_EQ(marks.StartQueueThread(), 1);
  ASSERT_EQ(marks.BeginNewCast(), 0);
  marks.OnProcessedData(Record({1200, 12.5}));
  ASSERT_EQ(marks.WriteMark(1), 1);
  // 61 seconds carry 14:07:59 over the minute to 14:09:00, so the second mark shows that the time
  // is read anew at each mark.
  clock.Advance(61'000);
  marks.OnProcessedData(Record({2641, -1.25}));
  // A record made for another list of variables is not taken.
  marks.OnProcessedData(Record({9999, 1, 2}));
  // The record of three values does not match the two variables, so this mark must still show 2641
  // and -1.250.
  ASSERT_EQ(marks.WriteMark(2), 1);
  EXPECT_EQ(marks.GetMarkFilePath(), (SandboxDir() / "cast1.mrk").string());
  EXPECT_EQ(ReadFile(SandboxDir() / "cast1.mrk"), Golden("cast1.mrk"));

  // The next cast has a file of its own.
  outputs.dataFile = (SandboxDir() / "cast2.hex").string();
  // Drops the first cast's file object; without this, GetMarkFilePath would go on naming cast1.mrk
  // until the next mark 1.
  ASSERT_EQ(marks.BeginNewCast(), 0);
  marks.OnProcessedData(Record({48, 3.0}));
  ASSERT_EQ(marks.WriteMark(1), 1);
  EXPECT_EQ(ReadFile(SandboxDir() / "cast2.mrk"), Golden("cast2.mrk"));
  // Read once more, to show that the second cast added nothing to the first one's file.
  EXPECT_EQ(ReadFile(SandboxDir() / "cast1.mrk"), Golden("cast1.mrk"));
}

TEST_F(Marks, AMarkWithoutDataIsRefusedAndTheNextOneStillMakesTheFile) {
  CMarkVariablesOutputData variables;
  variables.m_variables.Add(Variable(72, -1, 0));
  CStoreMarkData marks(&variables);
  ASSERT_EQ(marks.BeginNewCast(), 0);
  // Scripted beforehand, because the box comes up inside WriteMark and the call does not return
  // until it is answered.
  driver.AnswerBox("Castview", "Failed to create a record in the .MRK file - no data.", IDOK);
  EXPECT_EQ(marks.WriteMark(1), 0);
  // The missing data is noticed before CreateMarkFile is reached, so the refusal leaves no empty
  // file behind.
  EXPECT_FALSE(fs::exists(SandboxDir() / "cast1.mrk"));
  marks.OnProcessedData(Record({77}));
  // The number is 2, yet the file is made here: WriteMark also creates one when it holds none.
  ASSERT_EQ(marks.WriteMark(2), 1);
  EXPECT_EQ(ReadFile(SandboxDir() / "cast1.mrk"),
            (SandboxDir() / "cast1.mrk").string() +
                ":\r\n       Scan\r\nmark number 2, system time is Mar 05 2024 14:07:59\r\n         77\r\n");
}

TEST_F(Marks, ADataFilePathOfTheWrongLengthGivesNoMarkFile) {
  CMarkVariablesOutputData variables;
  variables.m_variables.Add(Variable(72, -1, 0));
  CStoreMarkData marks(&variables);
  outputs.dataFile = "a.hx";
  // Without this record WriteMark would stop earlier, at the missing data, and raise its message
  // box instead of reaching the path check.
  marks.OnProcessedData(Record({1}));
  EXPECT_EQ(marks.WriteMark(1), 0);
  // The refused file object was never moved into m_pMarkFile, so there is no path to report.
  EXPECT_EQ(marks.GetMarkFilePath(), "");
}

TEST_F(Marks, TheMarkDialogsButtonMarksThroughTheHub) {
  UseConfiguration(CTD_264PLUS, false);
  // The hub needs a real window, since the dialog's button reaches it by messages.
  ASSERT_TRUE(hub.CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
  ASSERT_TRUE(hub.CreateFixedClients(nullptr));
  // The settings are copied, changed and handed back with the other three groups as they were, so
  // the new mark variable is the sole difference.
  CTextOutputClientsData settings = *hub.GetTextOutputClientsData();
  settings.m_MarkVariablesOutputData.m_variables.Add(Variable(72, -1, 0));
  hub.OnOutputSettingsChange(*hub.GetDeckUnitAlarmSettings(), *hub.GetRemoteDisplaySettings(), settings,
                             *hub.GetPCAlarmSettings());
  ASSERT_EQ(hub.BeginNewCast(), 0);
  auto* marks = static_cast<CStoreMarkData*>(hub.GetClient(kMarkWriter));
  ASSERT_NE(marks, nullptr);
  // Given directly to the mark writer, so the click below finds data and no box appears.
  marks->OnProcessedData(Record({5}));

  CFlagpointDlg* dialog = CFlagpointDlg::ShowDialog(nullptr);
  ASSERT_NE(dialog, nullptr);
  TestDriver::PumpPending();
  EXPECT_TRUE(TestDriver::IsEnabled(dialog->GetSafeHwnd(), IDC_MARK_SCAN));
  EXPECT_EQ(TestDriver::Text(dialog->GetSafeHwnd(), IDC_MARK_COUNT), "0");
  EXPECT_TRUE(driver.Click(dialog->GetSafeHwnd(), IDC_MARK_SCAN));
  TestDriver::PumpPending();
  EXPECT_EQ(hub.GetMarkNumber(), 1);
  dialog->SendMessage(WM_MARK_COUNT_CHANGED);
  EXPECT_EQ(TestDriver::Text(dialog->GetSafeHwnd(), IDC_MARK_COUNT), "1");
  EXPECT_EQ(ReadFile(SandboxDir() / "cast1.mrk"),
            (SandboxDir() / "cast1.mrk").string() +
                ":\r\n       Scan\r\nmark number 1, system time is Mar 05 2024 14:07:59\r\n          5\r\n");
  // Not archiving: no marks.
  marksHost.archiving = false;
  // The host's field notifies nobody when it changes, so the test sends the message that has the
  // dialog look at its button again.
  dialog->SendMessage(WM_ENABLE_MARK_BUTTON, 0, 0);
  EXPECT_FALSE(TestDriver::IsEnabled(dialog->GetSafeHwnd(), IDC_MARK_SCAN));
  // Closing keeps its place, marked not shown.
  dialog->SendMessage(WM_COMMAND, IDCANCEL);
  TestDriver::PumpPending();
  EXPECT_EQ(CFlagpointDlg::GetDialog(), nullptr);
  EXPECT_EQ(CFlagpointDlg::Place().m_current.m_bVisible, 0);
  EXPECT_EQ(CFlagpointDlg::Place().m_current.m_bEmpty, 0);
  hub.Cleanup();
  hub.DestroyWindow();
}

TEST_F(Marks, TheNmeaDialogsPlaceGoesThroughTheProgramSetup) {
  ASSERT_TRUE(CProgramSetupManager::Create());
  // A reference to one object shared by the whole process. What is set here would reach later
  // tests, which is why all three copies are emptied near the end.
  CControlWindowPosition& place = CNmeaDataManager::Place();
  // 200 wide and 100 high, away from the origin, so that an empty place cannot pass for it.
  place.m_current.m_rect = RECT{10, 20, 210, 120};
  place.m_current.m_bEmpty = 0;
  place.m_current.m_bVisible = 1;
  // A setup is read back only with a configuration the hub can select.
  UseConfiguration(CTD_264PLUS, false);
  const std::string ship = (SandboxDir() / "ship.xmlcon").string();
  ASSERT_NE(WriteConFile(configuration.get(), ship.c_str()), 0);
  GetProgramSetupManager()->GetCurrentSetup().SetConfigurationFilePath(ship);
  ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs((SandboxDir() / "placed.psa").string()));
  EXPECT_EQ(place.m_saved, place.m_current);
  const CModelessDialogPosition written = place.m_current;
  // With the three copies wiped, the values compared after the reading can come from the setup
  // file alone.
  place.m_current = place.m_pending = place.m_saved = CModelessDialogPosition();
  GetProgramSetupManager()->GetReadingSetup().SetSetupFilePath((SandboxDir() / "placed.psa").string());
  ASSERT_EQ(GetProgramSetupManager()->OpenPSAFile(), 0);
  // Read into the pending place, then taken into use with the setup.
  EXPECT_EQ(place.m_pending, written);
  EXPECT_EQ(place.m_current, written);
  EXPECT_EQ(place.m_saved, written);
  // Emptying the current place alone imitates a lost position; Restore has to bring it back from
  // the copies that are left.
  place.m_current = CModelessDialogPosition();
  place.Restore();
  EXPECT_EQ(place.m_current, written);
  place.m_current = place.m_pending = place.m_saved = CModelessDialogPosition();
  CProgramSetupManager::Cleanup();
  // The calculator lets go of the configuration before it is deleted, so it does not keep a
  // pointer to a freed object.
  CCastviewCalculator::SetCTD(nullptr);
  GetConfigCTD()->DeleteCTD();
  GetConfigCTD()->SetConFilePath("");
}

// The NMEA manager over a TWL 264plus that adds NMEA: the time is its
// elapsed time on the time base of status 24 and the archive's start.
class Navigation : public Marks {
 protected:
  void SetUp() override {
    // The base sets the clock and the hosts first; the manager's calls below rely on them and on
    // the configuration.
    Marks::SetUp();
    UseConfiguration(CTD_264PLUS, true);
    ASSERT_EQ(nmea.StartQueueThread(), 1);
    nmea.InitializeAllCalcObjects(configuration.get());
  }
  void TearDown() override {
    // The queue thread sends to the dialog's window, so it is ended before the base destroys the
    // windows and clears the hosts.
    nmea.StopThread();
    Marks::TearDown();
  }
  // The fixture's own manager, separate from the one GetNmeaDataManager returns.
  CNmeaDataManager nmea;
};

TEST_F(Navigation, TheManagerTakesTheVariablesTheConfigurationGives) {
  EXPECT_TRUE(nmea.IsNmeaEnabled());
  EXPECT_FALSE(nmea.IsTimeInstrumentClock());
  EXPECT_EQ(nmea.GetUpdateInterval(), 24);
  // Due at multiples of the interval: 48 is 2 x 24, while 49 leaves a remainder of 1.
  EXPECT_TRUE(nmea.IsUpdateDue(48));
  EXPECT_FALSE(nmea.IsUpdateDue(49));
  ASSERT_NE(nmea.GetCalc(0), nullptr);
  EXPECT_EQ(nmea.GetCalc(0)->GetCalcID(), 72);
  ASSERT_NE(nmea.GetCalc(1), nullptr);
  EXPECT_EQ(nmea.GetCalc(1)->GetCalcID(), 39);
  ASSERT_NE(nmea.GetCalc(3), nullptr);
  EXPECT_EQ(nmea.GetCalc(3)->GetCalcID(), 84);
  // Without NMEA in the configuration: nothing due and no entries.
  UseConfiguration(CTD_264PLUS, false);
  nmea.InitializeAllCalcObjects(configuration.get());
  // Scan 48 was due a moment ago; the same manager must now refuse it, and its dialog takes up no
  // width.
  EXPECT_FALSE(nmea.IsNmeaEnabled());
  EXPECT_FALSE(nmea.IsUpdateDue(48));
  EXPECT_EQ(nmea.PlaceNmeaDialog(), 0);
}

TEST_F(Navigation, TwoCastsOfFixesAgainstTheKeptFiles) {
  ASSERT_EQ(nmea.BeginNewCast(), 0);
  ASSERT_TRUE(nmea.OnNmeaTimeStatus("Mar 5 2013 14:07:59"));
  ASSERT_TRUE(nmea.OnArchiveStartStatus("0000012C start logging"));
  // The first field is hexadecimal and the words after it are ignored: 0x12C is 300 scans, which
  // at 24 a second is 12.5 seconds.
  EXPECT_DOUBLE_EQ(nmea.GetArchiveStartOffset(), 300.0 / 24.0);
  nmea.OnProcessedData(Record({1200, -45.5, 12.25, 10.0, 12.5}));
  ASSERT_EQ(nmea.AddToNavFile(), 1);
  // Minutes that round to 60.000 are the next degree.
  nmea.OnProcessedData(Record({2400, 45.9999999, -122.33, 60.0, 101.0}));
  // 0.9999999 of a degree is 59.999994 minutes, or 60.000 at three decimals, so the line must read
  // 46 degrees and 0.000 minutes.
  ASSERT_EQ(nmea.AddToNavFile(), 1);
  EXPECT_EQ(nmea.GetEntryCount(), 2);
  EXPECT_EQ(ReadFile(SandboxDir() / "cast1.NAV"), Golden("cast1.NAV"));
  nmea.EndOfCast();

  outputs.dataFile = (SandboxDir() / "cast2.hex").string();
  ASSERT_EQ(nmea.BeginNewCast(), 0);
  // The count belongs to the cast and starts again, though the manager stays the same.
  EXPECT_EQ(nmea.GetEntryCount(), 0);
  nmea.OnProcessedData(Record({24, 0.0, 0.0, 1.0, 0.0}));
  ASSERT_EQ(nmea.AddToNavFile(), 1);
  EXPECT_EQ(ReadFile(SandboxDir() / "cast2.NAV"), Golden("cast2.NAV"));
  // Not archiving: no entry.
  marksHost.archiving = false;
  EXPECT_EQ(nmea.AddToNavFile(), 0);
  // The refused entry is not counted.
  EXPECT_EQ(nmea.GetEntryCount(), 1);
}

TEST_F(Navigation, StatusesThatCannotBeReadChangeNothing) {
  ASSERT_TRUE(nmea.OnNmeaTimeStatus("03/05/13 14:07:59"));
  ASSERT_TRUE(nmea.OnArchiveStartStatus("A"));
  // Both statuses were accepted first, so these are values worth losing: "A" is ten scans, an
  // offset of 10/24 of a second. Against a base of zero, a refusal that wrongly reset it would go
  // unnoticed.
  const double base = nmea.GetNmeaTimeBase(), offset = nmea.GetArchiveStartOffset();
  EXPECT_GT(base, 0.0);
  for (const char* refused : {"13/05/2013 10:00:00", "03/05/1950 14:07:59", "Mar 32 2013 10:00:00", "", "no date"}) {
    EXPECT_FALSE(nmea.OnNmeaTimeStatus(refused)) << refused;
    EXPECT_EQ(nmea.GetNmeaTimeBase(), base) << refused;
  }
  EXPECT_FALSE(nmea.OnNmeaTimeStatus(nullptr));
  // Besides blanks and words, the list has a letter beyond F, a "0x" prefix, a sign, and nine
  // digits, which as hexadecimal exceed 32 bits.
  for (const char* refused : {"", "   ", "12G4", "0x1F", "-1", "123456789", "start logging"}) {
    EXPECT_FALSE(nmea.OnArchiveStartStatus(refused)) << refused;
    EXPECT_EQ(nmea.GetArchiveStartOffset(), offset) << refused;
  }
}

TEST_F(Navigation, TheDialogShowsTheFixesAndAddsEntries) {
  ASSERT_EQ(nmea.BeginNewCast(), 0);
  ASSERT_TRUE(nmea.OnNmeaTimeStatus("Mar 5 2013 14:07:59"));
  // The same call opens the dialog here and closes it at the end of the test.
  nmea.ToggleNmeaDialog();
  CNmeaDataDialog* dialog = nmea.GetDialog();
  ASSERT_NE(dialog, nullptr);
  TestDriver::PumpPending();
  const HWND window = dialog->GetSafeHwnd();
  EXPECT_EQ(TestDriver::Text(window, IDC_NMEA_ENTRIES), "0");
  EXPECT_TRUE(TestDriver::IsEnabled(window, IDC_NMEA_ADD_TO_NAV));
  // A record through the queue thread reaches the dialog by a sent message.
  nmea.QueueProcessedData(Record({24, -45.5, 60.0, 1.0, 3.0}));
  // Real time, because the manual clock stands still unless it is advanced. The 20 seconds are
  // merely a limit for a failing run.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (TestDriver::Text(window, IDC_NMEA_LATITUDE).empty() && std::chrono::steady_clock::now() < giveUp) {
    // The queue thread's sent message waits until this thread handles messages, so sleeping
    // without pumping would hold both up until the limit.
    TestDriver::PumpPending();
    std::this_thread::yield();
  }
  // The sign becomes a letter: -45.5 is 45 degrees 30 minutes south. \xB0 is the degree sign as a
  // single byte.
  EXPECT_EQ(TestDriver::Text(window, IDC_NMEA_LATITUDE), " 45\xB0 30.000' S");
  EXPECT_EQ(TestDriver::Text(window, IDC_NMEA_LONGITUDE), " 60\xB0  0.000' E");
  // The record's time of 1.0 second on the base 14:07:59 carries into the next minute, 14:08:00.
  EXPECT_EQ(TestDriver::Text(window, IDC_NMEA_TIME), "05 Mar 2013\n14:08:00");
  EXPECT_TRUE(driver.Click(window, IDC_NMEA_ADD_TO_NAV));
  TestDriver::PumpPending();
  EXPECT_EQ(TestDriver::Text(window, IDC_NMEA_ENTRIES), "1");
  EXPECT_TRUE(fs::exists(SandboxDir() / "cast1.NAV"));
  // A record without the position clears the texts.
  dialog->SendMessage(WM_NMEA_DATA, reinterpret_cast<WPARAM>(std::unique_ptr<CProcessedData>(Record({1, 2, 3})).get()), 0);
  // That record stayed the test's own: SendMessage returns before the temporary unique_ptr frees
  // it at the end of the statement.
  EXPECT_EQ(TestDriver::Text(window, IDC_NMEA_LATITUDE), "");
  nmea.ToggleNmeaDialog();
  TestDriver::PumpPending();
  EXPECT_EQ(nmea.GetDialog(), nullptr);
  EXPECT_EQ(CNmeaDataManager::Place().m_current.m_bVisible, 0);
}

// Hands each record over inside OnData, as during playback, so that the
// cast below is the same at every run.
class CDirectHubHost : public CClientManagerHost {
 public:
  bool IsArchivedPlaybackRunning() override { return true; }
};

TEST_F(Navigation, AScriptedCastThroughTheHubLeavesItsMarksAndFixes) {
  CDirectHubHost direct;
  hub.SetHost(&direct);
  ASSERT_TRUE(hub.CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
  // A clone, because DeleteCTD below deletes this one while the fixture goes on owning its own
  // configuration.
  GetConfigCTD()->SetCTD(configuration->Clone());
  ASSERT_TRUE(hub.CreateFixedClients(nullptr));
  CTextOutputClientsData settings = *hub.GetTextOutputClientsData();
  settings.m_MarkVariablesOutputData.m_variables.Add(Variable(72, -1, 0));
  settings.m_MarkVariablesOutputData.m_variables.Add(Variable(81, 6, 4));
  hub.OnOutputSettingsChange(*hub.GetDeckUnitAlarmSettings(), *hub.GetRemoteDisplaySettings(), settings,
                             *hub.GetPCAlarmSettings());
  hub.InitializeAllCalcObjects(0);
  CNmeaDataManager* manager = GetNmeaDataManager();
  // The hub works with the process's manager, so the statuses and entries below go to that one and
  // not to the fixture's nmea.
  ASSERT_EQ(hub.GetClient(kNmeaManager), manager);
  tw::instruments::CSimulatedCast cast(*configuration);
  // The scans carry the position (the header would say so).
  CCalc::SetNMEA_dataPresent(TRUE);
  auto scan = [&](int i) {
    const std::string text = cast.ScanText(i) + "\r\n";
    hub.OnData(text.c_str(), static_cast<int>(text.size()));
  };
  ASSERT_EQ(hub.BeginNewCast(), 0);
  ASSERT_TRUE(manager->OnNmeaTimeStatus("03/05/24 14:07:59"));
  for (int i = 0; i < 48; ++i) scan(i);
  // 0x30 is 48, the number of scans already sent, so the archive starts two seconds into the cast.
  ASSERT_TRUE(manager->OnArchiveStartStatus("00000030"));
  // Sent, not posted, so the mark is written before the navigation entry is asked for.
  hub.SendMessage(WM_FLAGPOINT);
  EXPECT_EQ(manager->AddToNavFile(), 1);
  // 49 more scans bring the last index to 96, which is 4 x 24.
  for (int i = 48; i < 97; ++i) {
    scan(i);
    // Integer division gives 41 milliseconds a scan, and 49 scans add 2009, so the second mark
    // falls two whole seconds after the first.
    clock.Advance(1000 / 24);
  }
  hub.SendMessage(WM_FLAGPOINT);
  EXPECT_EQ(manager->AddToNavFile(), 1);
  manager->EndOfCast();  // the hub's own end waits on the clock
  EXPECT_EQ(ReadFile(SandboxDir() / "cast1.mrk"), Golden("scripted.mrk"));
  EXPECT_EQ(ReadFile(SandboxDir() / "cast1.NAV"), Golden("scripted.NAV"));
  hub.Cleanup();
  hub.DestroyWindow();
  // The direct host is local to this test and the hub is not, so the hub must let go of it before
  // the test returns.
  hub.SetHost(nullptr);
  GetConfigCTD()->DeleteCTD();
  // The flag is static and would otherwise carry over into later tests.
  CCalc::SetNMEA_dataPresent(FALSE);
}

TEST(NmeaManager, IsOnePerProcess) {
  CNmeaDataManager* first = GetNmeaDataManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetNmeaDataManager(), first);
  // Ends the shared manager here, so it does not outlive the test.
  DeleteNmeaDataManager();
}

}  // namespace
}  // namespace CV2004
