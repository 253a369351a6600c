// A real-time start begins with the start dialog: nothing starts unless the
// user presses Start, and Exit keeps the choices.
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"
#include "castview/hub/dialogs/TimeoutMessageDialog.h"
#include "castview/hub/marks/FlagpointDlg.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"

namespace CV2004 {
namespace {

// Checks two sides of the real-time start against a live main frame and data provider: what the
// start dialog may change, and where the link's host object sends its calls. The first test
// scripts the dialog and reads the partition's state and the current setup after each command. The
// second calls the host directly and looks for the effect in the navigation manager, the mark
// dialog and the timeout dialog. The frame has to be made before the provider is asked for.
class RealTimeStart : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    MakeFrame();
    ASSERT_NE(Provider(), nullptr);
  }
};

TEST_F(RealTimeStart, CancelInTheStartDialogStartsNothingAndExitKeepsTheChoices) {
  // Archiving begins at 1, so the Never choice shows as a change to 0 if it is kept, and as 1 if
  // it is dropped.
  CurrentSetup().m_bArchiveData = 1;
  CurrentSetup().m_bDelayWrite = 0;
  // The handler is registered before the command because the dialog is answered while the command
  // runs; the checks follow directly on its return.
  m_driver.OnDialog("Start Real-Time Data Acquisition", [&](HWND d) {
    EXPECT_TRUE(m_driver.Click(d, IDC_ARCHIVE_NEVER));
    EXPECT_TRUE(m_driver.Click(d, IDC_START_CANCEL));
  });
  Provider()->OnRealtimeStartCommand();
  EXPECT_EQ(Provider()->GetRealTimePartition()->GetState(), 0u);
  EXPECT_EQ(CurrentSetup().m_bArchiveData, 1);

  m_driver.OnDialog("Start Real-Time Data Acquisition", [&](HWND d) {
    EXPECT_TRUE(m_driver.Click(d, IDC_ARCHIVE_NEVER));
    EXPECT_TRUE(m_driver.Click(d, IDC_SAVE_AND_EXIT));
  });
  Provider()->OnRealtimeStartCommand();
  EXPECT_EQ(Provider()->GetRealTimePartition()->GetState(), 0u);
  EXPECT_EQ(CurrentSetup().m_bArchiveData, 0);
  // Exit keeps the choice in the current setup and marks it modified, yet the partition's state
  // above is still 0.
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
  EXPECT_EQ(GetClientManager()->GetModalStateCount(), 0);
}

// What the link tells its companions reaches the program's own navigation
// manager, mark dialog and timeout dialog.
TEST_F(RealTimeStart, TheLinksCompanionsAreTheMarksAndTheDialogsOfTheProgram) {
  CProgramRealTimeHost* host = Provider()->GetRealTimeHost();
  CNmeaDataManager* nmea = GetNmeaDataManager();
  ASSERT_NE(nmea, nullptr);
  struct tm time {};
  // tm_year counts from 1900 and tm_mon from 0, so a 2 in the month means March.
  time.tm_year = 113;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_hour = 14;
  time.tm_min = 7;
  time.tm_sec = 59;
  host->SetNmeaTimeBase(time);
  // The expected value comes from the program's own conversion, so the test depends on no time
  // zone of its own.
  EXPECT_EQ(nmea->GetNmeaTimeBase(), CCastviewCalculator::TmToSeconds(time));
  host->SetNmeaArchiveOffset(0);
  EXPECT_EQ(nmea->GetArchiveStartOffset(), 0.0);
  host->SetNmeaArchiveOffset(240);
  // Only the sign is checked: 0 must give exactly 0.0 and 240 something above it, whatever the
  // scale.
  EXPECT_GT(nmea->GetArchiveStartOffset(), 0.0);

  EXPECT_EQ(host->GetMarkDialog(), nullptr);
  ASSERT_TRUE(host->OpenMarkDialog());
  EXPECT_NE(host->GetMarkDialog(), nullptr);
  // The host must return the window of the program's one mark dialog, not of a second one.
  EXPECT_EQ(host->GetMarkDialog(), CFlagpointDlg::GetDialog()->GetSafeHwnd());

  ASSERT_TRUE(host->ShowTimeoutDialog(1));
  EXPECT_NE(GetTimeoutDialog(), nullptr);
  host->RetryTimeoutDialog();  // the dialog goes once its Retry has been handled
  // Retry is handled through the message loop, so the dialog would still be there without pumping.
  // PumpUntil returns false after a minute, which fails the test instead of hanging it.
  EXPECT_TRUE(PumpUntil([] { return GetTimeoutDialog() == nullptr; }));
}

}  // namespace
}  // namespace CV2004
