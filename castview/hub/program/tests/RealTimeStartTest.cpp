// A real-time start begins with the start dialog: nothing starts unless the
// user presses Start, and Exit keeps the choices.
#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"

namespace CV2004 {
namespace {

class RealTimeStart : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    MakeFrame();
    ASSERT_NE(Provider(), nullptr);
  }
};

TEST_F(RealTimeStart, CancelInTheStartDialogStartsNothingAndExitKeepsTheChoices) {
  CurrentSetup().m_bArchiveData = 1;
  CurrentSetup().m_bDelayWrite = 0;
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
  EXPECT_TRUE(GetProgramSetupManager()->IsModified());
  EXPECT_EQ(GetClientManager()->GetModalStateCount(), 0);
}

}  // namespace
}  // namespace CV2004
