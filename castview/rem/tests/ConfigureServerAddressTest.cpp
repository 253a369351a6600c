// The TCP/IP Ports dialog: ports outside 1 to 65535 are refused and the
// dialog stays open; OK stores the address and ports and says whether they
// changed; a connection in use keeps its address and ports.
#include <gtest/gtest.h>

#include "castview/rem/ConfigureServerAddress.h"
#include "castview/rem/RemoteProgramSetupData.h"
#include "platform/mfc/TestDriver.h"

namespace CVRem {
namespace {

using tw::mfc::TestDriver;

// A read-only edit control still counts as enabled, so the style bit has to be looked at. An id
// the dialog does not have also gives false, because GetWindowLong returns 0 for a null window.
bool IsReadOnly(HWND dialog, UINT id) {
  return (::GetWindowLong(::GetDlgItem(dialog, static_cast<int>(id)), GWL_STYLE) & ES_READONLY) != 0;
}

TEST(ConfigureServerAddress, PortsOutsideTheirRangeAreRefusedAndOKStoresTheRest) {
  TestDriver driver;
  CRemoteProgramSetupData setup;
  bool changed = false;
  // The dialog is modal, so the answers to its message boxes and the handler that works it are
  // registered before it runs. There is one answer for each refusal: 0, 65536 and the blank port.
  driver.AnswerBox("", "Data port must be between 1 and 65535.", IDOK);
  driver.AnswerBox("", "Data port must be between 1 and 65535.", IDOK);
  driver.AnswerBox("", "Status port must not be blank.", IDOK);
  driver.OnDialog("TCP/IP Ports", [&](HWND d) {
    EXPECT_TRUE(TestDriver::IsEnabled(d, IDC_CASTVIEW_ADDRESS));
    EXPECT_FALSE(IsReadOnly(d, IDC_DATA_PORT));
    EXPECT_TRUE(driver.SetText(d, IDC_DATA_PORT, "0"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(::IsWindow(d));
    EXPECT_TRUE(driver.SetText(d, IDC_DATA_PORT, "65536"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    // 50000 stays in its field while the blank status port is refused, so the last OK stores both
    // ports.
    EXPECT_TRUE(driver.SetText(d, IDC_DATA_PORT, "50000"));
    EXPECT_TRUE(driver.SetText(d, IDC_STATUS_PORT, ""));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(::IsWindow(d));
    EXPECT_TRUE(driver.SetText(d, IDC_STATUS_PORT, "65535"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(RunTcpIpPortsDialog(nullptr, setup, false, false, &changed), IDOK);
  EXPECT_TRUE(changed);
  EXPECT_EQ(setup.m_nRemoteProcessedDataPort, 50000);
  // The command port and the address were not touched in the dialog and keep the values the setup
  // started with.
  EXPECT_EQ(setup.m_nRemoteBottleFireCommandPort, 49167);
  EXPECT_EQ(setup.m_nRemoteBottleFireStatusPort, 65535);
  EXPECT_EQ(setup.m_nIPAddressCastview, 0x7F000001);
  int refusals = 0;
  // Both messages contain "port must", and each matching box adds 1.
  for (const auto& box : driver.Boxes()) refusals += box.text.find("port must") != std::string::npos;
  EXPECT_EQ(refusals, 3);
  EXPECT_TRUE(driver.Unexpected().empty());

  // OK without a change.
  driver.OnDialog("TCP/IP Ports", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  // The setup now holds 50000 and 65535, so OK finds nothing different. As changed was left true
  // by the first run, the false shows that it is written in this case too.
  EXPECT_EQ(RunTcpIpPortsDialog(nullptr, setup, false, false, &changed), IDOK);
  EXPECT_FALSE(changed);
}

TEST(ConfigureServerAddress, AConnectionInUseKeepsItsAddressAndPorts) {
  TestDriver driver;
  CRemoteProgramSetupData setup;
  driver.OnDialog("TCP/IP Ports", [&](HWND d) {
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_CASTVIEW_ADDRESS));
    EXPECT_TRUE(IsReadOnly(d, IDC_DATA_PORT));
    EXPECT_FALSE(IsReadOnly(d, IDC_COMMAND_PORT));
    EXPECT_FALSE(IsReadOnly(d, IDC_STATUS_PORT));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  // The third argument locks the address and the data port, the fourth the address and the two
  // bottle-fire ports. Either one is enough to disable the address.
  EXPECT_EQ(RunTcpIpPortsDialog(nullptr, setup, true, false, nullptr), IDCANCEL);
  driver.OnDialog("TCP/IP Ports", [&](HWND d) {
    EXPECT_FALSE(TestDriver::IsEnabled(d, IDC_CASTVIEW_ADDRESS));
    EXPECT_FALSE(IsReadOnly(d, IDC_DATA_PORT));
    EXPECT_TRUE(IsReadOnly(d, IDC_COMMAND_PORT));
    EXPECT_TRUE(IsReadOnly(d, IDC_STATUS_PORT));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(RunTcpIpPortsDialog(nullptr, setup, false, true, nullptr), IDCANCEL);
}

}  // namespace
}  // namespace CVRem
