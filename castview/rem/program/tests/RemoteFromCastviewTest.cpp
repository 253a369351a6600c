// CastviewRem's displays fed by a real Castview: Castview runs as a child
// process playing a simulated cast back with its TCP output on (XML, the
// settings document first), and CastviewRem's main frame in the test's
// process connects to it by its Connect command. Its displays show what
// Castview publishes from the first settings document on.
#include "castview/rem/tests/BottleFireFixture.h"
// (after the window layer's headers)
#include <chrono>
#include <filesystem>
#include <thread>

#include "castview/displays/CalcTreeAct.h"
#include "castview/displays/FixedView.h"
#include "castview/displays/SelCalcDialogs.h"
#include "castview/displays/SelCalcGrid.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/CastviewResources.h"
#include "castview/rem/RemoteClientManager.h"
#include "castview/rem/program/RemoteMainFrame.h"
#include "castview/rem/program/RemoteMenu.h"
#include "castview/rem/program/RemoteSetupStore.h"
#include "castview/rem/program/tests/CastviewChild.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace CVRem {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

// Polls from the test's own thread and pumps its window messages between polls, since the frame
// and its displays run on this thread and would stand still during a plain sleep. The condition is
// tested before the clock, so one that already holds returns true at once. The limit is checked
// between polls only and does not interrupt a call that blocks.
bool PumpFor(int seconds, const std::function<bool()>& ready) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    TestDriver::PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One more pump handles messages posted while the condition came true, before the caller looks
  // at the windows.
  TestDriver::PumpPending();
  return true;
}

// A simulated cast, and Castview's default setup playing it back slowly
// with the TCP output of temperature and pressure on `port` as XML.
fs::path PlaybackSetup(int port, const fs::path& cast, CV2004::CTextOutputClientsData outputs) {
  // The output settings are written by the setup file class itself and cut out of its file, so the
  // XML block has the spelling its writer uses. The rest of the setup comes from the golden
  // default.
  const fs::path outputsFile = SandboxDir() / "outputs.xml";
  CCastviewSetupFile file;
  file.m_clients.m_outputs = std::move(outputs);
  EXPECT_TRUE(file.Write(outputsFile.string()));
  const std::string written = ReadFile(outputsFile);
  const std::string open = "<TextexportSettings >", close = "</TextexportSettings>";
  // The block runs from the opening tag through the closing one: with the tags at 100 and 400, and
  // 21 characters in the closing tag, 321 characters are taken. The space in the opening tag must
  // match the written text exactly.
  const std::string block = written.substr(written.find(open), written.find(close) + close.size() - written.find(open));
  std::string setup = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "../../../hub/tests/golden/default.psa");
  // Replaces the first match only. If the golden file no longer has the text, the test fails with
  // that text named and the setup goes on unchanged.
  const auto replace = [&setup](const std::string& from, const std::string& to) {
    const std::size_t at = setup.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) setup.replace(at, from.size(), to);
  };
  // The matched element is put back and a second one added behind it, as the cast's configuration
  // path has to stand in the setup too.
  replace("<DataFilePath value=\"&lt;none selected&gt;\" />",
          "<DataFilePath value=\"&lt;none selected&gt;\" />\r\n    <ConfigurationFilePath value=\"" + cast.string() +
              ".xmlcon\" />");
  replace("<RemoteProcessedDataPort value=\"49161\" />",
          "<RemoteProcessedDataPort value=\"" + std::to_string(port) + "\" />");
  replace("<EnableSelectedOutputs value=\"0\" />", "<EnableSelectedOutputs value=\"1\" />");
  replace("<SecondsBetweenComputations value=\"0.000000\" />", "<SecondsBetweenComputations value=\"0.050000\" />");
  // Both positions are taken after the replacements above, which shift the text, and before the
  // block is swapped, which would shift the end.
  const std::size_t from = setup.find(open), to = setup.find(close) + close.size();
  setup.replace(from, to - from, block);
  return tw::testing::WriteFile(SandboxDir() / "playback.psa", setup);
}

// Holds both sides of the connection: the frame in this process and Castview as the child in
// m_castview. A test starts Castview, puts the data source into m_store, sends the Connect command
// and then pumps until scans arrive.
class RemoteFromCastview : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    // CastviewRem has no instrument configuration: what it shows is what Castview sends.
    CV2004::CCastviewCalculator::SetCTD(nullptr);
    // A dialog or message box that no test step has announced fails the test.
    m_driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // The resources are registered before LoadFrame, which asks for one of them by its id.
    CV2004::RegisterCastviewResources();
    m_pFrame = new CRemoteMainFrame(m_store);
    ASSERT_TRUE(m_pFrame->LoadFrame(CV2004::IDR_MAINFRAME, 0xCF8000));
    m_pFrame->ShowWindow(SW_SHOW);
    const fs::path base = SandboxDir() / "cast";
    // The output name has no extension; the setup and the command line later add .xmlcon and .hex
    // to the same base.
    const auto made = tw::testsupport::RunProgram(tw::testing::BinPath("SimulateCast"),
                                                  {"--type", "8", "--out", base.string(), "--depth", "20"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    m_cast = base;
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when there may be no frame yet.
    if (m_pFrame) {
      // The client disconnects while its frame still takes commands, and the child process is let
      // go only after the windows are destroyed.
      Command(ID_REMOTE_DISCONNECT);
      m_pFrame->Cleanup();
      m_pFrame->DestroyWindow();
    }
    tw::mfc::DestroyThreadWindows();
    m_castview.reset();
    RemoteTest::TearDown();
  }
  // Calls the frame's command routing directly, without the message queue, so the handler has run
  // when this returns.
  void Command(UINT id) { m_pFrame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
  CClientManagerRem& Hub() { return m_pFrame->GetClients()->Hub(); }
  // Castview playing the cast back, publishing temperature and pressure.
  void StartCastview(int port) {
    CV2004::CTextOutputClientsData outputs;
    // A reference into outputs: what is set here is part of what PlaybackSetup receives.
    CV2004::CWindowsSocketOutputData& tcp = outputs.m_WindowsSocketOutputData;
    tcp.m_variables.Add(CV2004::MakeVariable(72, -1, 0, 0));
    tcp.m_variables.Add(CV2004::MakeVariable(81, 6, 0, 4));
    tcp.m_variables.Add(CV2004::MakeVariable(67, 3, 0, 3));
    tcp.m_bEnabled = 1;
    tcp.m_bFormatXML = 1;
    const fs::path setup = PlaybackSetup(port, m_cast, outputs);
    m_castview = std::make_unique<CCastviewChild>(std::vector<std::string>{
        "/aa=" + setup.string(), "/c=" + m_cast.string() + ".xmlcon", "/i=" + m_cast.string() + ".hex"});
    ASSERT_TRUE(m_castview->Running());
    // Waits until the child really listens, so that the Connect command does not come too early.
    // On failure the child's own output is shown.
    tw::testing::CTestClient probe;
    ASSERT_TRUE(probe.ConnectWhenListening(port)) << ReadFile(SandboxDir() / "castview.out");
  }
  // What the display's first value cell shows once its paint ran.
  std::string FirstFixedValue(CV2004::CFixedView* view) {
    // Pending messages are handled first and the paint is then forced, because the cell has its
    // text only after painting. PlaceOf gives the row and the columns of item 0; QuickGetText
    // takes the column before the row.
    CV2004::CFixedGrid* grid = view->GetFixedGrid();
    TestDriver::PumpPending();
    grid->UpdateWindow();
    int row = 0, name = 0, value = 0;
    grid->PlaceOf(0, row, name, value);
    return grid->QuickGetText(value, row);
  }
  void AddFixedDisplayOfFirstVariable() {
    // The handler is set before the command is sent, as the dialog is opened and answered within
    // that command.
    m_driver.OnDialog("Fixed Display 1", [&](HWND dialog) {
      auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(TestDriver::Control(dialog, CV2004::IDC_SELCALC_TREE)));
      ASSERT_NE(tree, nullptr);
      tree->SelectItem(tree->GetRootItem());
      ASSERT_TRUE(m_driver.Click(dialog, CV2004::IDC_SELCALC_ACTION));
      // Lets the effects of the click settle before OK closes the dialog.
      TestDriver::PumpPending();
      ASSERT_TRUE(m_driver.Click(dialog, IDOK));
    });
    Command(CV2004::ID_ADD_FIXED_DISPLAY);
  }

  TestDriver m_driver;
  // Declared before the frame pointer and built before SetUp runs, because the frame is
  // constructed with this store.
  CRemoteSetupStore m_store{(SandboxDir() / "CastviewRem.ini").string(), ""};
  CRemoteMainFrame* m_pFrame = nullptr;
  fs::path m_cast;
  std::unique_ptr<CCastviewChild> m_castview;
};

TEST_F(RemoteFromCastview, ConnectedToAPublishingCastviewItsFixedDisplayShowsTheScans) {
  const int port = tw::testing::FreePort();
  StartCastview(port);
  m_store.Current().m_nRemoteProcessedDataPort = port;
  Command(ID_REMOTE_CONNECT);
  // The settings document precedes the scans, so once a scan has been counted there are variables
  // for the Add dialog to offer.
  ASSERT_TRUE(PumpFor(60, [&] { return Hub().GetTransmittedScanCount() > 0; }))
      << ReadFile(SandboxDir() / "castview.out");
  AddFixedDisplayOfFirstVariable();
  ASSERT_EQ(Hub().GetWindowCount(), 1);
  auto* view = dynamic_cast<CV2004::CFixedView*>(Hub().GetDisplayWindow(0));
  ASSERT_NE(view, nullptr);
  view->m_bNoPrompt = 1;
  // Counts from after the display was added: with 7 scans before, the wait ends at 28, so the
  // display has had scans of its own to show.
  const int before = Hub().GetTransmittedScanCount();
  ASSERT_TRUE(PumpFor(60, [&] { return Hub().GetTransmittedScanCount() > before + 20; }));
  std::string shown;
  // A digit tells a value from an empty or placeholder cell. The text is kept outside the lambda
  // for the failure message.
  EXPECT_TRUE(PumpFor(20, [&] {
    shown = FirstFixedValue(view);
    return shown.find_first_of("0123456789") != std::string::npos;
  })) << "the display shows '" << shown << "'";
  // Disconnected and connected again: the display goes on with the scans.
  Command(ID_REMOTE_DISCONNECT);
  // The disconnect is waited for, so that the second Connect does not meet a provider still
  // stopping.
  ASSERT_TRUE(PumpFor(30, [&] { return m_pFrame->GetClients()->Provider().IsStopped() != FALSE; }));
  Command(ID_REMOTE_CONNECT);
  // Measured from the reconnect, so scans of the first connection cannot satisfy the wait.
  const int again = Hub().GetTransmittedScanCount();
  ASSERT_TRUE(PumpFor(60, [&] { return Hub().GetTransmittedScanCount() > again + 20; }));
  // After the reconnect an old value would still contain digits, so here the text has to change.
  const std::string later = FirstFixedValue(view);
  EXPECT_TRUE(PumpFor(20, [&] { return FirstFixedValue(view) != later; })) << "the display stays at '" << later << "'";
}

TEST_F(RemoteFromCastview, FollowingCastviewsSharedFileItsFixedDisplayShowsTheScans) {
  // Castview's shared file output (XML) beside its TCP output.
  const fs::path shared = SandboxDir() / "shared.xml";
  CV2004::CTextOutputClientsData outputs;
  CV2004::CSharedFileOutputData& file = outputs.m_SharedFileOutputData;
  file.m_variables.Add(CV2004::MakeVariable(72, -1, 0, 0));
  file.m_variables.Add(CV2004::MakeVariable(67, 3, 0, 3));
  file.SetFilePath(shared.string());
  file.m_bEnabled = 1;
  file.m_bFormatXML = 1;
  // PlaybackSetup always puts a port into the setup; a free one avoids the golden file's fixed
  // number.
  const int port = tw::testing::FreePort();
  const fs::path setup = PlaybackSetup(port, m_cast, outputs);
  m_castview = std::make_unique<CCastviewChild>(std::vector<std::string>{
      "/aa=" + setup.string(), "/c=" + m_cast.string() + ".xmlcon", "/i=" + m_cast.string() + ".hex"});
  ASSERT_TRUE(m_castview->Running());
  // Existence is tested first because file_size throws for a missing file. The size asks for more
  // than a file just begun, and takes the place of the port probe in StartCastview.
  ASSERT_TRUE(PumpFor(60, [&] { return fs::exists(shared) && fs::file_size(shared) > 2000; }))
      << ReadFile(SandboxDir() / "castview.out");
  // Source and path are set before Connect, which then reads the file instead of the port.
  m_store.Current().m_bUseSharedFileAsDataSource = 1;
  m_store.Current().SetSharedFileOutputPath(shared.string());
  Command(ID_REMOTE_CONNECT);
  ASSERT_TRUE(PumpFor(60, [&] { return Hub().GetTransmittedScanCount() > 0; }));
  AddFixedDisplayOfFirstVariable();
  ASSERT_EQ(Hub().GetWindowCount(), 1);
  auto* view = dynamic_cast<CV2004::CFixedView*>(Hub().GetDisplayWindow(0));
  ASSERT_NE(view, nullptr);
  view->m_bNoPrompt = 1;
  std::string shown;
  EXPECT_TRUE(PumpFor(30, [&] {
    shown = FirstFixedValue(view);
    return shown.find_first_of("0123456789") != std::string::npos;
  })) << "the display shows '" << shown << "'";
}

}  // namespace
}  // namespace CVRem
