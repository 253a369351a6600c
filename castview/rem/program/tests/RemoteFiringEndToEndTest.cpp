// Firing a bottle from CastviewRem end to end: Castview runs as a child
// process in real time, a cast of the acquisition stand-in's simulated
// instrument with a Carousel, and its remote bottle-fire server on ports the
// system picked; CastviewRem's bottle-fire side runs in the test's process,
// headless, and fires from its user-input dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "castview/outputs/FiringTableDialogs.h"
#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/RemoteBottleFire.h"
#include "castview/rem/program/tests/CastviewChild.h"
#include "libs/sockets/testsupport/TestClient.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

// The variable has to be set: getenv returns null otherwise, and a path cannot be built from null.
fs::path Known(const char* variable) { return fs::path(std::getenv(variable)); }
fs::path CastviewFolder() { return Known("LOCALAPPDATA") / "Tarnwell/Castview"; }

// Castview's default setup with a real instrument configuration, archiving
// into the sandbox, a Carousel of 12 bottles fired remotely on `ports`.
fs::path CastviewSetup(int commandPort, int statusPort) {
  // The instrument configuration is written first because the setup below refers to it by path.
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  const fs::path configuration = SandboxDir() / "ship.xmlcon";
  EXPECT_NE(WriteConFile(ctd.get(), configuration.string().c_str()), 0);
  std::string setup = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "../../../hub/tests/golden/default.psa");
  // Each pair is a text of the default setup and its replacement, and must match that file
  // character for character. The first pair turns one element into two, adding the configuration
  // path after the data path.
  const std::pair<std::string, std::string> changes[] = {
      {"<DataFilePath value=\"&lt;none selected&gt;\" />",
       "<DataFilePath value=\"" + (SandboxDir() / "cast.hex").string() + "\" />\r\n    <ConfigurationFilePath value=\"" +
           configuration.string() + "\" />"},
      {"<RemoteBottleFireCommandPort value=\"49167\" />",
       "<RemoteBottleFireCommandPort value=\"" + std::to_string(commandPort) + "\" />"},
      {"<RemoteBottleFireStatusPort value=\"49168\" />",
       "<RemoteBottleFireStatusPort value=\"" + std::to_string(statusPort) + "\" />"},
      {"<WaterSamplerConfiguration Type=\"0\"", "<WaterSamplerConfiguration Type=\"5\""},
      {"EnableRemoteFiring=\"0\"", "EnableRemoteFiring=\"1\""},
  };
  for (const auto& [from, to] : changes) {
    // Only the first occurrence is replaced. A text that is not found is reported and the loop
    // goes on, so one run shows every pair that no longer matches.
    const std::size_t at = setup.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) setup.replace(at, from.size(), to);
  }
  return tw::testing::WriteFile(SandboxDir() / "remote.psa", setup);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether the stand-in's log has a fire-bottle command (11) for the bottle.
bool AcqGotFireBottle(const std::string& log, int bottle) {
  char number[16];
  // The number is eight hex digits with a blank on either side: bottle 3 is sought as " 00000003
  // ", bottle 40 as " 00000028 ". The blanks keep it from matching inside a longer word.
  std::snprintf(number, sizeof number, " %08X ", bottle);
  std::size_t at = 0;
  while ((at = log.find("Command: 000B ", at)) != std::string::npos) {
    // The search stays within the command's own line, so a number logged further down does not
    // count. On a last line without a line end, `end` is npos: substr takes the rest, and the next
    // find from npos ends the loop.
    const std::size_t end = log.find('\n', at);
    if (log.substr(at, end - at).find(number) != std::string::npos) return true;
    at = end;
  }
  return false;
}

// Runs the test's loop until `ready`, for at most `seconds` of real time.
bool PumpFor(int seconds, const std::function<bool()>& ready) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // `ready` is asked before any pumping, so a condition already met returns at once. It is then
  // called again about every 5 ms and may itself act, as the connect loops below do, so it must
  // bear repetition. Pumping between the calls matters because the bottle-fire side runs in this
  // process: merely sleeping would leave its pending messages undelivered.
  while (!ready()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    TestDriver::PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Castview started on its ports, and CastviewRem's bottle-fire side set to
// reach them.
class RemoteFiringEndToEnd : public ::testing::Test {
 protected:
  // Both sides must be given the same two ports: Castview gets them through its setup file, the
  // client through m_setup, which is filled in before the client is built from it. On return
  // Castview has only been started and may not be listening yet, so the tests keep trying to
  // connect.
  void StartBoth(int firingSequence) {
    const int commandPort = tw::testing::FreePort(), statusPort = tw::testing::FreePort();
    m_pCastview = std::make_unique<CCastviewChild>(
        std::vector<std::string>{"/autostart=" + CastviewSetup(commandPort, statusPort).string()});
    ASSERT_TRUE(m_pCastview->Running());
    m_setup.m_nRemoteBottleFireCommandPort = commandPort;
    m_setup.m_nRemoteBottleFireStatusPort = statusPort;
    m_setup.m_waterSampler.m_nFiringSequence = firingSequence;
    m_pBottleFire = std::make_unique<CRemoteBottleFire>(m_setup, [] {});
    ASSERT_TRUE(m_pBottleFire->Create(nullptr));
  }
  void TearDown() override {
    // Runs after a failed ASSERT too, when either pointer may still be null. The tests call
    // Cleanup themselves at their end, so it has to stand a second call. The client goes before
    // Castview, whose destructor ends the child and waits for it.
    if (m_pBottleFire) m_pBottleFire->Cleanup();
    m_pBottleFire.reset();
    m_pCastview.reset();
  }

  TestDriver m_driver;
  CRemoteProgramSetupData m_setup;
  std::unique_ptr<CCastviewChild> m_pCastview;
  std::unique_ptr<CRemoteBottleFire> m_pBottleFire;
};

TEST_F(RemoteFiringEndToEnd, ABottleFiredFromTheUserInputDialogIsFiredByCastviewAndABottleOffTheSamplerIsRefused) {
  const fs::path log = SandboxDir() / "CRLog.txt";
  // Set up before StartBoth, so that what the client logs from its creation on goes to the file
  // searched at the end of the test.
  TWUtility::CDiagnostics::Initialize(log.string().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
  StartBoth(kUserInput);
  CCastviewChild& castview = *m_pCastview;
  CRemoteBottleFire& bottleFire = *m_pBottleFire;
  TestDriver& driver = m_driver;
  bottleFire.SendMessage(WM_COMMAND, ID_BOTTLE_FIRE_CONTROL, 0);
  ASSERT_TRUE(CBottleFireDialog::IsOpen());
  // Looked up afresh at each use, since a kept handle would be stale once the dialog closed.
  // Without an open dialog it gives null.
  auto dialog = [] { return CBottleFireDialog::GetOpen() ? CBottleFireDialog::GetOpen()->GetSafeHwnd() : nullptr; };

  // Connect once Castview's server listens, until its status says firing is
  // enabled (the cast is being archived).
  auto archiving = [&] {
    // HasStatus guards GetStatus: until a first status has come in there is nothing to judge.
    CDataProviderPartitionBottleFire* client = bottleFire.GetBottleFire();
    return client->HasStatus() && client->GetStatus().m_bFiringEnabled == 1;
  };
  // An attempt made before the server listens fails and leaves the client idle again, so the click
  // is repeated; asking for an idle client and an enabled button keeps attempts from overlapping.
  // When Running() turns false the wait ends early, and the ASSERT that follows reports it with
  // Castview's output.
  ASSERT_TRUE(PumpFor(120, [&] {
    if (!castview.Running()) return true;
    if (bottleFire.GetBottleFire()->IsIdle() && TestDriver::IsEnabled(dialog(), IDC_BOTTLE_FIRE_CONNECT))
      driver.Click(dialog(), IDC_BOTTLE_FIRE_CONNECT);
    return archiving();
  })) << ReadFile(SandboxDir() / "castview.out");
  ASSERT_TRUE(castview.Running()) << ReadFile(SandboxDir() / "castview.out") << ReadFile(CastviewFolder() / "CVLog.txt");
  EXPECT_EQ(bottleFire.GetBottleFire()->GetStatus().m_nWaterSamplerType, 5);
  EXPECT_EQ(bottleFire.GetBottleFire()->GetStatus().m_nNumberOfBottles, 12);
  // The dialog may show the count later than the client holds it, so the text is waited for and
  // not compared at once.
  ASSERT_TRUE(PumpFor(30, [&] { return TestDriver::Text(dialog(), IDC_BOTTLE_COUNT) == "12"; }));

  ASSERT_TRUE(driver.SetText(dialog(), IDC_NEXT_BOTTLE, "3"));
  ASSERT_TRUE(PumpFor(30, [&] { return TestDriver::IsEnabled(dialog(), IDC_FIRE_BOTTLE); }));
  ASSERT_TRUE(driver.Click(dialog(), IDC_FIRE_BOTTLE));
  ASSERT_TRUE(PumpFor(60, [&] { return TestDriver::Text(dialog(), IDC_FIRED_COUNT) == "1"; }))
      << ReadFile(CastviewFolder() / "CALog.txt");
  // The stand-in got the pipe command for bottle 3, and the bottle log its record.
  EXPECT_TRUE(AcqGotFireBottle(ReadFile(CastviewFolder() / "CALog.txt"), 3)) << ReadFile(CastviewFolder() / "CALog.txt");
  // The leading line end ties the match to the start of a line: a record beginning "1, 3, "
  // counts, one beginning "11, 3, " does not.
  ASSERT_TRUE(PumpFor(30, [&] { return Contains(ReadFile(SandboxDir() / "cast.bl"), "\r\n1, 3, "); }))
      << ReadFile(SandboxDir() / "cast.bl");
  // Firing bottle 3 moved the dialog on to the next number.
  EXPECT_EQ(TestDriver::Text(dialog(), IDC_NEXT_BOTTLE), "4");

  // A bottle the Carousel does not have: nothing fires, and the refusal is told.
  ASSERT_TRUE(driver.SetText(dialog(), IDC_NEXT_BOTTLE, "40"));
  ASSERT_TRUE(driver.Click(dialog(), IDC_FIRE_BOTTLE));
  // Stops before the error number, so the test does not depend on its value. The status text
  // carries the "Bottle Fire: " prefix, while the log is searched for the bare sentence.
  const std::string refusal = "Castview refused to fire bottle 40 (Error ";
  ASSERT_TRUE(PumpFor(30, [&] {
    return Contains(bottleFire.GetBottleFire()->GetStatusText(), "Bottle Fire: " + refusal);
  })) << bottleFire.GetBottleFire()->GetStatusText();
  // The client is shut down before the diagnostics it logs through, and the log is read after
  // both.
  bottleFire.Cleanup();
  TWUtility::CDiagnostics::Cleanup();
  EXPECT_TRUE(Contains(ReadFile(log), refusal));
  // Checked only after the refusal has arrived, so a missing command is not just one that had yet
  // to be logged.
  EXPECT_FALSE(AcqGotFireBottle(ReadFile(CastviewFolder() / "CALog.txt"), 40));
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST_F(RemoteFiringEndToEnd, ACastviewRemAtAnAddressCastviewDoesNotAllowCannotFire) {
  // Written before StartBoth, so the file is in place when Castview starts. The one peer it lists
  // is not the loopback address this test connects from.
  tw::testing::WriteFile(Known("LOCALAPPDATA") / "Tarnwell/IniFiles/Castview.ini",
                         "[Network]\r\nBottleFirePeers=192.0.2.7\r\n");
  StartBoth(kSequential);
  CCastviewChild& castview = *m_pCastview;
  CRemoteBottleFire& bottleFire = *m_pBottleFire;
  const int commandPort = m_setup.m_nRemoteBottleFireCommandPort;
  CDataProviderPartitionBottleFire* client = bottleFire.GetBottleFire();
  // Castview turns each connection away as it comes.
  const std::string refused = "Refused a connection from 127.0.0.1 on port " + std::to_string(commandPort);
  // The proof is taken from Castview's own log, because an idle client alone could also mean that
  // the server was not listening yet. Each time the client falls idle it connects again, until the
  // refusal is logged.
  ASSERT_TRUE(PumpFor(120, [&] {
    if (!castview.Running()) return true;
    if (client->IsIdle()) bottleFire.SendMessage(WM_COMMAND, ID_BOTTLE_FIRE_CONNECT, 0);
    return Contains(ReadFile(CastviewFolder() / "CVLog.txt"), refused);
  })) << ReadFile(CastviewFolder() / "CVLog.txt");
  ASSERT_TRUE(castview.Running()) << ReadFile(SandboxDir() / "castview.out");
  // The refusal can be logged while the client still has the connection open, so the test waits
  // for it to fall idle before asserting that no status came through.
  ASSERT_TRUE(PumpFor(60, [&] { return client->IsIdle(); }));
  EXPECT_FALSE(client->HasStatus());
  EXPECT_FALSE(client->CanFireBottle(m_setup.m_waterSampler));
  // The fire command is sent although CanFireBottle has just said no, to show that the command
  // itself leads to nothing. The log is searched for bottle 1, where a sequential firing would
  // begin.
  bottleFire.SendMessage(WM_COMMAND, ID_FIRE_BOTTLE_ACCELERATOR, 0);
  bottleFire.Cleanup();
  EXPECT_FALSE(AcqGotFireBottle(ReadFile(CastviewFolder() / "CALog.txt"), 1));
  EXPECT_TRUE(m_driver.Unexpected().empty());
}

}  // namespace
}  // namespace CVRem
