// What the application offers the rest of the program: archive names made
// from the time, the about box and help, and the menu's configure items
// during a cast, the serial ports found at start-up.
#include <filesystem>
#include <string>

#include "castview/hub/program/CastviewLocalMenu.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "castview/outputs/SerialPortSelection.h"
#include "platform/help/HtmlHelp.h"
#include "platform/calc/SharedCalc.h"
#include "platform/os/Clock.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/utility/Help.h"
#include "platform/winsock/Winsock2.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;

class Application : public ProgramFixture {};

// The manual clock makes the names predictable: 7 March 2026, 09:05:04 becomes
// 20260307_090504.hex, beside the setup's own data file, in a folder that is made when it is
// missing.
TEST_F(Application, ArchiveNamesComeFromTheTimeAndAreNeverReused) {
  tw::os::ManualClock clock;
  SYSTEMTIME now{};
  now.wYear = 2026;
  now.wMonth = 3;
  now.wDay = 7;
  now.wHour = 9;
  now.wMinute = 5;
  now.wSecond = 4;
  clock.SetLocalTime(now);
  const fs::path folder = tw::testing::SandboxDir() / "archive";
  CurrentSetup().SetDataFilePath((folder / "cast.hex").string());
  m_app.GetCommandLine().m_bUniqueDataFile = 1;
  ASSERT_EQ(m_app.MakeUniqueDataFileName(), 1);
  EXPECT_EQ(m_app.GetDataFilePath(), (folder / "20260307_090504.hex").string());
  EXPECT_TRUE(fs::is_directory(folder));
  // A second cast in the same second finds the first one's file.
  tw::testing::WriteFile(m_app.GetDataFilePath(), "");
  // A name already taken is refused and logged; the existing file is neither reused nor replaced.
  EXPECT_EQ(m_app.MakeUniqueDataFileName(), 0);
  EXPECT_NE(Log().find("Failed to generate unique file name for .hex file."), std::string::npos);
  // The clock counts milliseconds, so the seconds go from 04 to 05 and the next name is free.
  clock.Advance(1000);
  ASSERT_EQ(m_app.MakeUniqueDataFileName(), 1);
  EXPECT_EQ(m_app.GetDataFilePath(), (folder / "20260307_090505.hex").string());
  m_app.GetCommandLine().m_bUniqueDataFile = 0;
  EXPECT_EQ(m_app.GetDataFilePath(), (folder / "cast.hex").string());
  // A folder that cannot be made: the user picks one, or the start is off.
  CurrentSetup().SetDataFilePath((folder / "a" / "b" / "cast.hex").string());
  // The dialog's answer has to be set before the call that opens it.
  m_driver.CancelFolderDialog();
  EXPECT_EQ(m_app.MakeUniqueDataFileName(), 0);
  const fs::path chosen = tw::testing::SandboxDir() / "chosen";
  fs::create_directories(chosen);
  m_driver.AnswerFolderDialog(chosen.string());
  ASSERT_EQ(m_app.MakeUniqueDataFileName(), 1);
  // The name was made while the flag was off; the flag decides whether GetDataFilePath returns it
  // or the setup's own path.
  m_app.GetCommandLine().m_bUniqueDataFile = 1;
  // The clock has not moved, so the name is the same as before, now in the chosen folder.
  EXPECT_EQ(m_app.GetDataFilePath(), (chosen / "20260307_090505.hex").string());
  ASSERT_FALSE(m_driver.FolderRequests().empty());
  EXPECT_EQ(m_driver.FolderRequests().back().title, "Select folder for the data archive");
}

TEST_F(Application, TheAboutBoxAndTheHelpTopics) {
  MakeFrame();
  TWUtility::CHelp::InitializeHtmlHelpPath("CastviewV7.chm", nullptr);
  tw::help::ClearRequests();
  // A value no count can have, so that a handler that never ran fails the check below.
  int modalWhileShown = -1;
  // Registered before the menu is chosen, because the about box is modal: ChooseMenu comes back
  // after the handler has closed it.
  m_driver.OnDialog("About Castview", [&](HWND about) {
    modalWhileShown = GetClientManager()->GetModalStateCount();
    m_driver.Click(about, IDOK);
  });
  EXPECT_TRUE(m_driver.ChooseMenu(Frame()->GetSafeHwnd(), "Help|About Castview..."));
  EXPECT_EQ(modalWhileShown, 1);
  EXPECT_EQ(GetClientManager()->GetModalStateCount(), 0);
  EXPECT_TRUE(m_driver.ChooseMenu(Frame()->GetSafeHwnd(), "Help|Topics..."));
  const auto requests = tw::help::Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].file.find("CastviewV7.chm"), std::string::npos);
}

// The two items are greyed for different reasons: the start of a cast greys the inputs, and the
// outputs remain open until the monitor dialog is up as well. Both are free again once the cast
// has ended and the dialog is closed.
TEST_F(Application, TheConfigureItemsAreGreyedDuringACastAndWhileTheMonitorIsUp) {
  MakeFrame();
  CMenu* bar = GetLocalMenu()->GetMenuBar();
  // The menu state is a set of flags, so the greyed bit is masked out rather than compared.
  const auto greyed = [bar](UINT id) { return (bar->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  EXPECT_FALSE(greyed(ID_CONFIGURE_INPUTS));
  GetLocalMenu()->OnCastBegins();
  EXPECT_TRUE(greyed(ID_CONFIGURE_INPUTS));
  EXPECT_FALSE(greyed(ID_CONFIGURE_OUTPUTS));
  GetLocalMenu()->OnMonitorDialogShown();
  EXPECT_TRUE(greyed(ID_CONFIGURE_OUTPUTS));
  GetLocalMenu()->OnCastEnds();
  GetLocalMenu()->OnMonitorDialogClosed();
  EXPECT_FALSE(greyed(ID_CONFIGURE_INPUTS));
  EXPECT_FALSE(greyed(ID_CONFIGURE_OUTPUTS));
}

// Mixes both markers and both letter cases, and follows the values through ReadCommandLine into
// the options that the calculations share.
TEST_F(Application, TheCommandLinesSensorCorrectionsReachTheCalculationLibrary) {
  m_app.m_arguments = {"/t0pcor=0.5", "-T1PCOR=-0.25"};
  ASSERT_EQ(m_app.ReadCommandLine(), 1);
  EXPECT_DOUBLE_EQ(CSharedCalc::s_options.m_t0pcor, 0.5);
  EXPECT_DOUBLE_EQ(CSharedCalc::s_options.m_t1pcor, -0.25);
  // The options are static and outlive this test; defaults keep the corrections out of the tests
  // that follow.
  CSharedCalc::s_options = Config2004::CCommandLineIniOptions();
}

// COM1 to COM16 are offered whatever is there; above them only the ports
// found when Castview started, here COM20 alone, a pseudo-terminal that
// appeared before the start. One that appears later is not offered.
TEST_F(Application, TheSerialPortsOfferedAreThoseFoundAtStartUp) {
  tw::serial::CPseudoTerminal present, late;
  ASSERT_TRUE(present.Valid());
  ASSERT_TRUE(late.Valid());
  // Port numbers count from zero, so COM20 is index 19.
  constexpr int kCom20 = 19, kCom21 = 20;
  // Every port above COM16 gets a device of the test's choosing, so that the ports of the machine
  // running it cannot change the result. This must come before MakeFrame, which stands for the
  // start-up.
  for (int port = 16; port < kSerialPortCount; ++port)
    tw::serial::SetPortDevice(port, port == kCom20 ? present.SlaveName() : "/nonexistent/tty");
  MakeFrame();
  tw::serial::SetPortDevice(kCom21, late.SlaveName());
  for (int port = 0; port < 16; ++port) EXPECT_TRUE(IsSerialPortUsable(port)) << port;
  EXPECT_TRUE(IsSerialPortUsable(kCom20));
  EXPECT_FALSE(IsSerialPortUsable(kCom21));
  EXPECT_FALSE(IsSerialPortUsable(40));
  for (int port = 16; port < kSerialPortCount; ++port) tw::serial::ClearPortDevice(port);
  // The list of ports is shared too; probing again without the test's devices puts the machine's
  // own back.
  ProbeSerialPorts();
}

// The first five codes each have a text of their own. WSAECONNRESET is a valid socket error
// outside those five and so shows the fall-back.
TEST(WinsockStartup, EachFailureHasItsOwnTextAndAnyOtherIsUndocumented) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {WSAEFAULT, "The lpWSAData is not a valid pointer."},
      {WSAEINPROGRESS, "A blocking Windows Sockets 1.1 operation is in progress."},
      {WSAEPROCLIM, "Limit on the number of tasks supported by the Windows Sockets implementation has been reached."},
      {WSASYSNOTREADY, "The underlying network subsystem is not ready for network communication."},
      {WSAVERNOTSUPPORTED,
       "The version of Windows Sockets support requested is not provided by this particular Windows Sockets "
       "implementation."},
      {WSAECONNRESET, "Undocumented error."},
  };
  for (const auto& c : cases) EXPECT_STREQ(WinsockStartupFailureText(c.error), c.text) << c.error;
}

}  // namespace
}  // namespace CV2004
