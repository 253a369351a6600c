// The Select Data Source dialog: the shared file's controls only with "Via
// Shared File", the path and the check box stored on OK, and a Castview
// setup chosen with Browse giving the variable list.
#include "castview/rem/tests/RemoteFixture.h"
// (after the window layer's headers)
#include "castview/rem/RemoteDataProvider.h"
#include "castview/rem/RemoteProgramSetupData.h"
#include "castview/rem/SelectDataSourceDlg.h"

namespace CVRem {
namespace {

using tw::mfc::TestDriver;

using SelectDataSourceDlgTest = RemoteTest;

// Reads a control's text through a fixed buffer, so a text of 300 characters or more comes back
// cut to 299 and a comparison with a longer path would fail.
std::string Text(HWND dialog, UINT id) {
  char text[300] = {};
  ::GetDlgItemText(dialog, static_cast<int>(id), text, sizeof text);
  return text;
}

TEST_F(SelectDataSourceDlgTest, TheSharedFileAndAVariableListBeforeConnecting) {
  CCastviewSetupFile castview;
  // The 70 given here is the calculation number looked for in the provider's table at the end,
  // which shows that the list came from this file.
  castview.m_clients.m_outputs.m_SharedFileOutputData.m_variables.Add(CV2004::MakeVariable(70, 49, 0, 3));
  const std::string psa = (tw::testing::SandboxDir() / "castview.psa").string();
  const std::string shared = (tw::testing::SandboxDir() / "shared.xml").string();
  ASSERT_TRUE(castview.Write(psa));
  // The shared file exists but is empty, so the variable list can't come from it and must come
  // from the chosen Castview setup.
  tw::testing::WriteFile(shared, "");
  CRemoteDataProvider provider(nullptr);
  CRemoteProgramSetupData setup;
  bool changed = false;
  TestDriver driver;
  // The handler is set before the dialog is run, as RunDataSourceDialog returns only once the
  // dialog is closed; every click and check on the open dialog therefore happens in here.
  driver.OnDialog("Select Data Source", [&](HWND d) {
    EXPECT_EQ(::IsDlgButtonChecked(d, IDC_VIA_TCPIP), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_SELECT_PATH));
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_DO_NOT_UPDATE_WHILE_CATCHING_UP));
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_TCPIP_TEXT));
    // The two sources swap their controls at the click itself, without waiting for OK.
    EXPECT_TRUE(driver.Click(d, IDC_VIA_SHARED_FILE));
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_SELECT_PATH));
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_TCPIP_TEXT));
    // The answer is laid ready before the click, because the click opens the file dialog and does
    // not return until that is answered.
    driver.AnswerFileDialog(shared);
    EXPECT_TRUE(driver.Click(d, IDC_SELECT_PATH));
    EXPECT_EQ(Text(d, IDC_SOURCE_PATH), shared);
    EXPECT_TRUE(driver.Click(d, IDC_DO_NOT_UPDATE_WHILE_CATCHING_UP));  // checked at first: now clear
    driver.AnswerFileDialog(psa);
    EXPECT_TRUE(driver.Click(d, IDC_BROWSE_PSA));
    EXPECT_EQ(Text(d, IDC_CHOSEN_PSA), psa);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(RunDataSourceDialog(nullptr, setup, &provider, &changed), IDOK);
  EXPECT_TRUE(changed);
  EXPECT_EQ(setup.m_strSharedFileOutputPath, shared);
  EXPECT_EQ(setup.m_bUseSharedFileAsDataSource, 1);
  // The box was clicked from checked to clear, and the clear state is stored as 0.
  EXPECT_EQ(setup.m_bUpdateDisplaysWhileCatchingUp, 0);
  // The shared file's list, as the shared file was chosen.
  ASSERT_EQ(provider.GetTable().GetCalcCount(), 1);
  EXPECT_EQ(provider.GetTable().GetCalc(0)->GetCalcID(), 70);

  // Cancel changes nothing.
  driver.OnDialog("Select Data Source", [&](HWND d) {
    // The other source is picked before Cancel, so the setup still holding 1 afterwards shows that
    // a choice reaches it only through OK.
    EXPECT_TRUE(driver.Click(d, IDC_VIA_TCPIP));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(RunDataSourceDialog(nullptr, setup, &provider, &changed), IDCANCEL);
  EXPECT_EQ(setup.m_bUseSharedFileAsDataSource, 1);
}

TEST_F(SelectDataSourceDlgTest, AChosenFileThatIsNoCastviewSetupLeavesTheVariableListAsItWas) {
  CCastviewSetupFile castview;
  castview.m_clients.m_outputs.m_SharedFileOutputData.m_variables.Add(CV2004::MakeVariable(70, 49, 0, 3));
  const std::string psa = (tw::testing::SandboxDir() / "castview.psa").string();
  ASSERT_TRUE(castview.Write(psa));
  CRemoteDataProvider provider(nullptr);
  // A good list is loaded first; with an empty table, a refused file and a file that wiped the
  // list would look the same.
  ASSERT_TRUE(provider.ReadVariableListFromCastviewFile(psa, TRUE));
  ASSERT_EQ(provider.GetTable().GetCalcCount(), 1);

  CRemoteProgramSetupData own;
  const std::string remote = (tw::testing::SandboxDir() / "remote.psa").string();
  ASSERT_EQ(WriteRemoteProgramSetupFile(remote, own, "7.23.1"), 0);
  const std::string text = (tw::testing::SandboxDir() / "text.psa").string();
  tw::testing::WriteFile(text, "not a setup at all\r\n");
  TestDriver driver;
  // Two kinds of wrong file: a CastviewRem setup, which reads well but belongs to the other
  // program, and a text that is no setup at all.
  for (const std::string& chosen : {remote, text}) {
    CRemoteProgramSetupData setup;
    driver.OnDialog("Select Data Source", [&](HWND d) {
      driver.AnswerFileDialog(chosen);
      EXPECT_TRUE(driver.Click(d, IDC_BROWSE_PSA));
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    // OK still closes the dialog with IDOK after a refused file, and the caller may pass null when
    // it does not want the changed flag.
    ASSERT_EQ(RunDataSourceDialog(nullptr, setup, &provider, nullptr), IDOK);
    // The count is asserted before GetCalc(0) is used, so an emptied table ends the test here.
    ASSERT_EQ(provider.GetTable().GetCalcCount(), 1) << chosen;
    EXPECT_EQ(provider.GetTable().GetCalc(0)->GetCalcID(), 70) << chosen;
  }
  // Neither file may bring up a message box, over both rounds.
  EXPECT_TRUE(driver.Boxes().empty());
}

}  // namespace
}  // namespace CVRem
