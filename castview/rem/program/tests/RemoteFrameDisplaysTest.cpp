// CastviewRem's main frame with Castview's hub and display windows, driven
// headless in the test's process: Data > Connect to a server that sends
// Castview's converted-data stream, a fixed display added once the variable
// list came and showing the received values, Disconnect, the menu's states
// on the way, and the display windows in the program setup file.
#include "castview/rem/tests/BottleFireFixture.h"
// (after the window layer's headers)
#include <poll.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "castview/displays/CalcTreeAct.h"
#include "castview/displays/FixedView.h"
#include "castview/displays/FixedViewData.h"
#include "castview/displays/SelCalcDialogs.h"
#include "castview/displays/SelCalcGrid.h"
#include "castview/displays/XYPlot.h"
#include "castview/displays/XYPlotGraphics.h"
#include "castview/displays/XYPlotSetupData.h"
#include "castview/outputs/ConfigurePropertySheet.h"
#include "libs/sockets/ErrorText.h"
#include "castview/hub/XYPlotLineAnnotation.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/CastviewResources.h"
#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/RemoteClientManager.h"
#include "castview/rem/RemoteDisplayRules.h"
#include "castview/rem/RemoteProgramSetupData.h"
#include "castview/rem/SelectDataSourceDlg.h"
#include "castview/rem/program/RemoteMainFrame.h"
#include "castview/rem/program/RemoteMenu.h"
#include "castview/rem/program/RemoteSetupStore.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CVRem {
namespace {

using tw::mfc::TestDriver;
using tw::testing::SandboxDir;

// What a command's update handler decided.
class CProbe : public CCmdUI {
 public:
  // Keeps the handler's last verdict. A command whose handler never calls Enable, or that has no
  // handler, leaves the initial false in place and so reads as disabled.
  void Enable(BOOL on) override { enabled = on != FALSE; }
  // Swallows check marks: the probe has no menu item or control behind it that could show one.
  void SetCheck(int) override {}
  bool enabled = false;
};

// The windows live in the test's own thread, so a plain wait would starve them. This alternates
// between asking `done`, handling queued messages and sleeping a millisecond, for up to 60
// seconds. It returns what `done` said last, so callers wrap it in ASSERT_TRUE or test the result,
// and a timeout shows as false.
bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool ok = false;
  // `done` is asked before the clock is read, so a condition that already holds succeeds without
  // waiting, and `ok` still has its last answer when the time runs out.
  while (!(ok = done()) && std::chrono::steady_clock::now() < deadline) {
    TestDriver::PumpPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Pumps once more on success too, so that messages posted along with the awaited change are
  // handled before the caller looks at the windows.
  TestDriver::PumpPending();
  return ok;
}

// One frame over one setup store, with the test playing the server through a loopback socket pair.
// The stream pieces are prepared in SetUp and sent by the tests one at a time, which lets them
// stop between scans and look at the windows. The frame refers to the store, so the store has to
// outlive it.
class RemoteFrameDisplays : public RemoteTest {
 protected:
  void SetUp() override {
    RemoteTest::SetUp();
    // Formatted with Castview's calculator, before CastviewRem's takes its place.
    m_settingsAndFirstScan = RecordStream({CV2004::MakeVariable(81, 6, 0, 4), CV2004::MakeVariable(65, 3, 0, 3)},
                                          {{12.3456, 10.125}});
    // The same stream with one more scan. The one-scan stream must be an exact prefix of it,
    // because the second scan is cut out by length alone.
    const std::string all = RecordStream({CV2004::MakeVariable(81, 6, 0, 4), CV2004::MakeVariable(65, 3, 0, 3)},
                                         {{12.3456, 10.125}, {-1.5, 11.0}});
    // What remains past the first stream's length is the second scan without the settings, fit to
    // be sent on a connection that already has them.
    m_secondScan = all.substr(m_settingsAndFirstScan.size());
    m_typical = TypicalStream();
    // A cast down to 30 and up again, scan by scan: the settings with the
    // first, then one line each.
    std::string sent;
    // Formats the stream anew with the first k scans and keeps what it has beyond the previous
    // round. Piece 0 thus holds the settings and scan {12, 3}, and piece 3 holds just the line of
    // {12.5, 20}.
    for (std::size_t k = 1; k <= m_upcastScans.size(); ++k) {
      const std::string upTo =
          RecordStream({CV2004::MakeVariable(81, 6, 0, 4), CV2004::MakeVariable(65, 3, 0, 3)},
                       std::vector<std::vector<double>>(m_upcastScans.begin(), m_upcastScans.begin() + k));
      m_upcastPieces.push_back(upTo.substr(sent.size()));
      sent = upTo;
    }
    // Reports through ADD_FAILURE, which marks the test failed but lets it run on, so that the
    // tear-down still finds consistent windows.
    m_driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // The plots draw through the chart library built beside the programs.
    CV2004::CXYPlotGraphics::SetLibraryFile(std::string(TW_BIN_DIR) + "/libtw_chart.so");
    // Has to come before LoadFrame, which asks for the IDR_MAINFRAME resources.
    CV2004::RegisterCastviewResources();
    // Stored in the member before LoadFrame is tried, so TearDown can end the frame if the
    // assertion below stops SetUp. The fixture does not delete it: it ends through DestroyWindow.
    m_pFrame = new CRemoteMainFrame(m_store);
    ASSERT_TRUE(m_pFrame->LoadFrame(CV2004::IDR_MAINFRAME, 0xCF8000));
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->MoveWindow(0, 0, 900, 700, TRUE);
  }
  void TearDown() override {
    // A test that closes the sockets itself sets both members back to INVALID_SOCKET, which keeps
    // them from being closed a second time here.
    if (m_peer != INVALID_SOCKET) closesocket(m_peer);
    if (m_listener != INVALID_SOCKET) closesocket(m_listener);
    // Null if SetUp stopped before making the frame, or if a test ended its frame and failed
    // before the next one was up.
    if (m_pFrame) {
      // Cleanup goes first, while the frame's window still exists; the round-trip test ends its
      // first frame in the same order.
      m_pFrame->Cleanup();
      m_pFrame->DestroyWindow();
    }
    tw::mfc::DestroyThreadWindows();
    // The library file is set on the class and not on a plot, so it would carry over into later
    // tests in this process if it were not put back.
    CV2004::CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
    RemoteTest::TearDown();
  }
  std::string Ini() const { return (SandboxDir() / "CastviewRem.ini").string(); }
  std::string Psa() const { return (SandboxDir() / "Two.psa").string(); }
  // Runs the handler directly and returns when it is done; nothing is queued. A dialog or box the
  // command opens must therefore be scripted on m_driver beforehand. The enabled state is not
  // looked at here, which is why tests ask Enabled separately.
  void Command(UINT id) { m_pFrame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
  // Asks the update handler with a fresh probe each time, so an earlier answer cannot leak into
  // this one.
  bool Enabled(UINT id) {
    CProbe probe;
    probe.m_nID = id;
    m_pFrame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.enabled;
  }
  // Goes through m_pFrame on each call, so after a test has swapped the frame it reaches the new
  // frame's hub. It needs a frame to be there.
  CClientManagerRem& Hub() { return m_pFrame->GetClients()->Hub(); }
  CRemoteDataProvider& Provider() { return m_pFrame->GetClients()->Provider(); }
  // Connects to a server on 127.0.0.1 that the test feeds.
  void ConnectToServer() { ConnectToServer(m_store); }
  // `store` must be the one the current frame was made with, since that is where the port is put
  // for the connect command to find. The listener is open before the command runs, so the connect
  // cannot be refused. An assertion that fails in here ends just this method; callers can tell by
  // m_peer still being INVALID_SOCKET.
  void ConnectToServer(CRemoteSetupStore& store) {
    int port = 0;
    m_listener = ListenOnLoopback(1, &port);
    store.Current().m_nRemoteProcessedDataPort = port;
    Command(ID_REMOTE_CONNECT);
    // A generous limit, so that a connection that never comes fails the test.
    pollfd waiting{m_listener, POLLIN, 0};
    // poll gives 1 for a waiting connection, 0 at the time limit and -1 on an error, so both
    // failures are caught. No messages are pumped meanwhile: the connection has to come about
    // without them.
    ASSERT_EQ(poll(&waiting, 1, 60000), 1) << "no connection came";
    m_peer = accept(m_listener, nullptr, nullptr);
    ASSERT_NE(m_peer, INVALID_SOCKET);
  }
  void Send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a connection closed by the other end into a failed send, and so a failed
    // assertion, where SIGPIPE would end the whole test process. A partial send counts as a
    // failure as well; there is no retry.
    ASSERT_EQ(send(m_peer, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }
  // Add New ... Display Window (`command`, its dialog `caption`) with the
  // variable list's item `index`: the tree is a flat list, and the grid
  // shows the variable's name with no digits.
  void AddDisplayOfVariable(const char* caption, UINT command, int index) {
    // Scripted before Command opens the dialog. The lambda captures this call's parameters by
    // reference, so it has to run before the method returns.
    m_driver.OnDialog(caption, [&](HWND dialog) {
      auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(TestDriver::Control(dialog, CV2004::IDC_SELCALC_TREE)));
      ASSERT_NE(tree, nullptr);
      HTREEITEM item = tree->GetRootItem();
      // Index 0 is the root item itself and index 2 its second sibling. The walk stops at null
      // when the list is too short, and the assertion after it reports that.
      for (int i = 0; i < index && item; ++i) item = tree->GetNextSiblingItem(item);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(tree->GetChildItem(item), nullptr) << "a flat list";
      tree->SelectItem(item);
      // The action button takes the tree's selected item over into the grid; the grid's first row
      // is then compared with the tree's text.
      ASSERT_TRUE(m_driver.Click(dialog, CV2004::IDC_SELCALC_ACTION));
      TestDriver::PumpPending();
      auto* grid = dynamic_cast<CUGCtrl*>(CWnd::FromHandle(TestDriver::Control(dialog, CV2004::IDC_SELCALC_GRID)));
      ASSERT_NE(grid, nullptr);
      EXPECT_EQ(std::string(grid->QuickGetText(CV2004::kSelCalcNameColumn, 0)), std::string(tree->GetItemText(item)));
      EXPECT_EQ(std::string(grid->QuickGetText(CV2004::kSelCalcDigitsColumn, 0)), "") << "sent with its own digits";
      ASSERT_TRUE(m_driver.Click(dialog, IDOK));
    });
    Command(command);
  }
  // The caption has to match the title the new window will get, which counts up: a second fixed
  // display needs "Fixed Display 2".
  void AddFixedDisplayOfFirstVariable(const char* caption = "Fixed Display 1") {
    AddDisplayOfVariable(caption, CV2004::ID_ADD_FIXED_DISPLAY, 0);
  }
  // A profile plot of the received pressure and temperature that draws
  // bottle lines, once it is ready; null when it was not made. `adjust`
  // changes its settings before it is made.
  CV2004::CXYPlot* AddProfilePlot(const std::function<void(CV2004::CXYPlotSetupData&)>& adjust = {}) {
    // Builds the settings by hand and gives them straight to the hub, without going through the
    // setup sheet. The settings object is not deleted here.
    auto* settings = new CV2004::CXYPlotSetupData;
    settings->m_nNumberOfAxes = 2;
    // Pressure is axis 0 and temperature axis 1. Tests rely on that order when they compare
    // GetValues()[0] of the plot's last point with a pressure.
    const int calcs[2][2] = {{65, 3}, {81, 6}};
    for (int i = 0; i < 2; ++i) {
      CCalc* calc = CreateCalcObject(calcs[i][0]);
      calc->SetUnitID(calcs[i][1]);
      settings->m_Axes[i].SetCalc(calc);
      settings->m_Axes[i].m_dMaximumValue = 100;
    }
    settings->m_ShowBottleFireLines = 1;
    settings->m_WindowRectangle = RECT{0, 0, 600, 400};
    // Called last, so that `adjust` can override the defaults set above; an empty function leaves
    // them alone.
    if (adjust) adjust(*settings);
    // The client list is locked just while the plot is made. The lock is given back before the
    // wait below, which handles messages for as long as the plot takes to become ready.
    Hub().LockClients();
    auto* plot = dynamic_cast<CV2004::CXYPlot*>(Hub().ClientFromSettings(settings));
    Hub().UnlockClients();
    if (!plot || !PumpUntil([&] { return plot->m_bReady.load(); })) return nullptr;
    return plot;
  }
  // Connected, the first scan received, and a fixed display of its first
  // variable that closes without asking; null when one of those failed.
  CV2004::CFixedView* ConnectWithAFixedDisplay() {
    ConnectToServer();
    // A failed assertion in ConnectToServer does not stop this method, so the socket is checked
    // before anything is sent on it.
    if (m_peer == INVALID_SOCKET) return nullptr;
    Send(m_settingsAndFirstScan);
    // The variable list comes ahead of the first scan, so once a scan is counted the Add command
    // has variables to offer.
    if (!PumpUntil([&] { return Hub().GetTransmittedScanCount() == 1; })) return nullptr;
    AddFixedDisplayOfFirstVariable();
    // Expects the new display to be the sole window, so this helper is for tests that have not
    // added one yet.
    auto* view = Hub().GetWindowCount() == 1 ? dynamic_cast<CV2004::CFixedView*>(Hub().GetDisplayWindow(0)) : nullptr;
    if (view) view->m_bNoPrompt = 1;
    return view;
  }
  // Moves a window by (dx, dy) and grows it by (dw, dh), in its parent's
  // coordinates when it is a child.
  static void MoveBy(CWnd* window, int dx, int dy, int dw = 0, int dh = 0) {
    // GetWindowRect gives screen coordinates, while MoveWindow takes a child's position relative
    // to its parent. A top-level window at (100, 100) sized 200 by 100 and moved by (15, 10) goes
    // to (115, 110) with its size kept.
    CRect rect;
    window->GetWindowRect(&rect);
    // For a top-level window GetParent may return its owner, so the WS_CHILD style decides whether
    // the rectangle has to be converted.
    if (CWnd* parent = window->GetParent(); parent && (window->GetStyle() & WS_CHILD)) parent->ScreenToClient(&rect);
    window->MoveWindow(rect.left + dx, rect.top + dy, rect.Width() + dw, rect.Height() + dh, TRUE);
  }
  // The title contains the setup file's full path, hence the roomy buffer; a longer title would be
  // cut at 599 characters.
  std::string Title() const {
    char title[600] = {};
    m_pFrame->GetWindowText(title, sizeof title);
    return title;
  }
  // Fills the cells first, so the text read is current and does not depend on the grid having been
  // repainted. PlaceOf tells in which row and columns variable 0 stands; QuickGetText takes the
  // column before the row.
  std::string FirstFixedValue(CV2004::CFixedView* view) {
    CV2004::CFixedGrid* grid = view->GetFixedGrid();
    grid->FillCells();
    int row = 0, name = 0, value = 0;
    grid->PlaceOf(0, row, name, value);
    return grid->QuickGetText(value, row);
  }

  TestDriver m_driver;
  // Built with the fixture object, before SetUp runs, so Ini() must already give a usable path at
  // that time.
  CRemoteSetupStore m_store{Ini(), ""};
  // Used by the round-trip test alone, for its second frame. As a member it is destroyed after
  // TearDown has ended that frame.
  std::optional<CRemoteSetupStore> m_secondStore;
  CRemoteMainFrame* m_pFrame = nullptr;
  std::string m_settingsAndFirstScan;
  std::string m_secondScan;
  std::string m_typical;
  // Each scan is {temperature, pressure}. Against an arming depth of 5 and a rise of 2: pressure 3
  // is too shallow to arm, 30 arms and is the deepest, 29 is a rise of 1 and so not enough, and 20
  // is a rise of 10 and so an upcast.
  const std::vector<std::vector<double>> m_upcastScans{{12.0, 3.0}, {11.0, 30.0}, {11.5, 29.0}, {12.5, 20.0}};
  std::vector<std::string> m_upcastPieces;
  SOCKET m_listener = INVALID_SOCKET;
  SOCKET m_peer = INVALID_SOCKET;
};

// The menu items stay enabled without a variable list; it is the command that refuses. The answer
// to the message is scripted anew before each command, and the three recorded boxes show that each
// command gave its own.
TEST_F(RemoteFrameDisplays, BeforeAnyVariableListAddingADisplayShowsTheMessageAndAddsNothing) {
  for (UINT id : {CV2004::ID_ADD_FIXED_DISPLAY, CV2004::ID_ADD_SCROLLED_DISPLAY, CV2004::ID_ADD_PLOT_DISPLAY}) {
    EXPECT_TRUE(Enabled(id)) << id;
    m_driver.AnswerBox("Castview Remote", kNoVariableListMessage, IDOK);
    Command(id);
  }
  EXPECT_EQ(m_driver.Boxes().size(), 3u);
  EXPECT_EQ(Hub().GetWindowCount(), 0);
  // The message comes in place of the selection dialog, not after it.
  EXPECT_TRUE(m_driver.Dialogs().empty());
  // The TS plot command has its own notice and adds no window either.
  m_driver.AnswerBox("Castview Remote - under construction", "Not yet! Thank you for your patience.", IDOK);
  Command(ID_REMOTE_ADD_TS_PLOT);
  EXPECT_EQ(Hub().GetWindowCount(), 0);
}

// Follows one connection from start to end: the menu before it, the menu during it, a display
// added and fed, and the menu after Disconnect. The second scan is held back until the display is
// ready, so the value found in it must have come through the live stream.
TEST_F(RemoteFrameDisplays, AFixedDisplayAddedAfterTheListArrivesShowsTheReceivedValues) {
  EXPECT_TRUE(Enabled(ID_REMOTE_CONNECT));
  EXPECT_FALSE(Enabled(ID_REMOTE_DISCONNECT));
  ConnectToServer();
  Send(m_settingsAndFirstScan);
  // A counted scan means that the settings before it in the stream were taken in as well, so the
  // menu and the variable list are up to date from here on.
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 1; }));
  // Connected: only Disconnect; the data source stays as it is.
  EXPECT_FALSE(Enabled(ID_REMOTE_CONNECT));
  EXPECT_TRUE(Enabled(ID_REMOTE_DISCONNECT));
  EXPECT_FALSE(Enabled(ID_REMOTE_DATA_SOURCE));
  EXPECT_FALSE(Enabled(ID_REMOTE_RECENT_FILE_FIRST));

  AddFixedDisplayOfFirstVariable();
  ASSERT_EQ(Hub().GetWindowCount(), 1);
  auto* view = dynamic_cast<CV2004::CFixedView*>(Hub().GetDisplayWindow(0));
  ASSERT_NE(view, nullptr);
  // Without this wait the second scan could be sent before the display can take it.
  ASSERT_TRUE(PumpUntil([&] { return view->m_bReady.load(); }));
  view->m_bNoPrompt = 1;
  EXPECT_TRUE(m_store.IsModified()) << "a new display changes the setup";

  Send(m_secondScan);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 2; }));
  // The hub's count does not say that the window shows the scan yet, so its text is awaited
  // separately. The value -1.5 reads -1.5000 because variable 81 was sent with four digits.
  ASSERT_TRUE(PumpUntil([&] { return FirstFixedValue(view).find("-1.5000") != std::string::npos; }))
      << FirstFixedValue(view);

  Command(ID_REMOTE_DISCONNECT);
  // The end of the command is not taken as the end of the connection: the menu is checked once the
  // provider reports that it has stopped.
  ASSERT_TRUE(PumpUntil([&] { return Provider().IsStopped() != FALSE; }));
  EXPECT_TRUE(Enabled(ID_REMOTE_CONNECT));
  EXPECT_FALSE(Enabled(ID_REMOTE_DISCONNECT));
  EXPECT_EQ(Hub().GetWindowCount(), 1) << "the display stays";
}

// The same Connect command reads a file when the setup says so, and no socket is opened by the
// test. The file is complete before the command runs, so its three scans over three variables are
// all there to be caught up with.
TEST_F(RemoteFrameDisplays, WithTheSharedFileAsSourceConnectFollowsTheFile) {
  const std::string path = (SandboxDir() / "shared.xml").string();
  tw::testing::WriteFile(path, m_typical);
  CRemoteProgramSetupData& setup = m_store.Current();
  setup.m_bUseSharedFileAsDataSource = 1;
  setup.SetSharedFileOutputPath(path);
  setup.m_bUpdateDisplaysWhileCatchingUp = 0;  // the box "Do not update displays ..." left clear
  Command(ID_REMOTE_CONNECT);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 3; }));
  EXPECT_TRUE(Provider().HaveVariableList());
  EXPECT_EQ(Provider().GetTable().GetCalcCount(), 3);
  // The status window is watched because it names the source: the file's path while connected, and
  // a fixed text once disconnected.
  HWND status = m_pFrame->GetStatusWindow()->GetSafeHwnd();
  ASSERT_TRUE(PumpUntil([&] { return TestDriver::Text(status, IDC_DATA_SOURCE_TEXT).find(path) != std::string::npos; }))
      << TestDriver::Text(status, IDC_DATA_SOURCE_TEXT);
  ASSERT_TRUE(PumpUntil([&] { return Enabled(ID_REMOTE_DISCONNECT); }));
  EXPECT_FALSE(Enabled(ID_REMOTE_CONNECT));
  Command(ID_REMOTE_DISCONNECT);
  ASSERT_TRUE(PumpUntil([&] { return Provider().IsStopped() != FALSE; }));
  ASSERT_TRUE(PumpUntil([&] { return TestDriver::Text(status, IDC_DATA_SOURCE_TEXT) == "Data Source:  not connected."; }))
      << TestDriver::Text(status, IDC_DATA_SOURCE_TEXT);
}

// The display holds the third variable of the first stream; the second connection sends two,
// without it. The window must stay the same object and tell of the loss in its caption, while its
// stored title is left alone.
TEST_F(RemoteFrameDisplays, AScrolledDisplayWhoseVariableIsNoLongerSentStaysAndSaysSo) {
  ConnectToServer();
  Send(m_typical);  // temperature, pressure, salinity
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 3; }));
  AddDisplayOfVariable("Scrolled Display 1", CV2004::ID_ADD_SCROLLED_DISPLAY, 2);
  ASSERT_EQ(Hub().GetWindowCount(), 1);
  auto* view = dynamic_cast<CV2004::CTextView*>(Hub().GetDisplayWindow(0));
  ASSERT_NE(view, nullptr);
  view->m_bNoPrompt = 1;
  EXPECT_FALSE(view->AreSomeVariablesMissing());
  Command(ID_REMOTE_DISCONNECT);
  ASSERT_TRUE(PumpUntil([&] { return Provider().IsStopped() != FALSE; }));
  // ConnectToServer overwrites both members, so the first pair has to be closed here or nothing
  // would close it.
  closesocket(m_peer);
  closesocket(m_listener);
  m_peer = m_listener = INVALID_SOCKET;

  // Castview now sends temperature and pressure only.
  ConnectToServer();
  Send(m_settingsAndFirstScan);
  // The hub goes on counting across connections of one frame: three scans from the first and one
  // from the second make 4.
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 4; }));
  ASSERT_TRUE(PumpUntil([&] { return view->AreSomeVariablesMissing(); }));
  ASSERT_EQ(Hub().GetDisplayWindow(0), view);
  CString caption;
  // The caption is changed by the window in its own time, so it is read again on each round until
  // the warning is there.
  ASSERT_TRUE(PumpUntil([&] {
    view->GetWindowText(caption);
    return caption.str().find("WARNING") != std::string::npos;
  }));
  EXPECT_EQ(caption.str(), "Scrolled Display 1 - <WARNING: Some selected variables are not available!>");
  EXPECT_STREQ(view->GetTitle(), "Scrolled Display 1") << "the settings keep the title without the warning";
}

// Importing needs no variable list, unlike the Add commands, which refuse without one: here
// nothing has been connected.
TEST_F(RemoteFrameDisplays, ADisplaySettingsFileIsImportedWithoutAnInstrumentConfiguration) {
  EXPECT_TRUE(Enabled(CV2004::ID_IMPORT_DISPLAY_SETTINGS));
  // The path climbs from this test's source directory, so moving the test to another depth in the
  // tree means changing it.
  m_driver.AnswerFileDialog(std::string(TW_TEST_SOURCE_DIR) + "/../../../displays/tests/golden/fixed.dsa");
  Command(CV2004::ID_IMPORT_DISPLAY_SETTINGS);
  ASSERT_EQ(Hub().GetWindowCount(), 1);
  auto* view = dynamic_cast<CV2004::CFixedView*>(Hub().GetDisplayWindow(0));
  ASSERT_NE(view, nullptr);
  view->m_bNoPrompt = 1;
  EXPECT_GT(view->GetCurrentSettings()->GetCalcCount(), 0);
  EXPECT_TRUE(m_store.IsModified());
}

// ConfirmExit gives 2 when the question is cancelled and 1 when it is accepted. The first call
// leaves the frame connected, so the second one has to ask again, and two boxes are recorded.
TEST_F(RemoteFrameDisplays, ExitWhileConnectedAsksFirst) {
  ConnectToServer();
  Send(m_settingsAndFirstScan);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 1; }));
  m_driver.AnswerBox("Castview Remote", "Are you sure you want to exit Castview Remote?", IDCANCEL);
  EXPECT_EQ(m_pFrame->ConfirmExit(), 2);
  m_driver.AnswerBox("Castview Remote", "Are you sure you want to exit Castview Remote?", IDOK);
  EXPECT_EQ(m_pFrame->ConfirmExit(), 1);
  EXPECT_EQ(m_driver.Boxes().size(), 2u);
}

// The mode filters the list: 0 shows what is sent, 1 the temperature and 2 the salinity. The sent
// order is kept, which is why the first item is a temperature in modes 0 and 1.
TEST_F(RemoteFrameDisplays, TheVariableTreesListWhatCastviewTransmitsByMode) {
  ConnectToServer();
  Send(m_typical);  // temperature, pressure, salinity
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 3; }));
  struct SCase {
    int mode;
    std::vector<std::string> items;
  } cases[] = {
      {0, {"Temperature [ITS-90, deg C]", "Pressure, Quartz [db]", "Salinity [PSU]"}},
      {1, {"Temperature [ITS-90, deg C]"}},
      {2, {"Salinity [PSU]"}},
  };
  for (const SCase& c : cases) {
    std::vector<std::string> items;
    // The items are collected while the dialog is open and compared after it closes. Its first
    // item is then chosen, so the expected result follows from the mode.
    m_driver.OnDialog("Select a Variable From the List", [&](HWND dialog) {
      auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(TestDriver::Control(dialog, CV2004::IDC_SELCALC_TREE)));
      ASSERT_NE(tree, nullptr);
      for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item))
        items.push_back(std::string(tree->GetItemText(item)));
      tree->SelectItem(tree->GetRootItem());
      ASSERT_TRUE(m_driver.Click(dialog, IDOK));
    });
    // The caller owns the returned variable, so it goes into a unique_ptr; null would mean that
    // nothing was chosen.
    std::unique_ptr<CCalc> chosen(CV2004::RunSelectSingleVariableDialog(m_pFrame, nullptr, c.mode));
    EXPECT_EQ(items, c.items) << "mode " << c.mode;
    ASSERT_NE(chosen, nullptr);
    // The first item is variable 70 in mode 2 and 81 in the other two. The unit is compared for 81
    // alone, where 6 is the unit that was sent.
    const int calcID = c.mode == 2 ? 70 : 81;
    EXPECT_EQ(chosen->GetCalcID(), calcID);
    EXPECT_EQ(chosen->GetOrdinal(), 0);
    if (calcID == 81) {
      EXPECT_EQ(chosen->GetUnitID(), 6);
    }
  }
}

// Sends the hub the bottle message directly, without a bottle-fire link, to look at the step from
// the hub to the plot on its own. The plot has a line to draw because AddProfilePlot turns bottle
// lines on.
TEST_F(RemoteFrameDisplays, ABottleFiredDrawsALineOnEveryEnabledPlot) {
  ConnectToServer();
  Send(m_settingsAndFirstScan);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 1; }));
  EXPECT_DOUBLE_EQ(Provider().GetLatestPressure(), 10.125);
  CV2004::CXYPlot* plot = AddProfilePlot();
  ASSERT_NE(plot, nullptr);
  Send(m_secondScan);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 2; }));
  // Waits until the plot itself holds the second scan, told by its pressure 11.0 on axis 0,
  // because the hub may count a scan before the plot has taken it.
  ASSERT_TRUE(PumpUntil([&] { return plot->GetLastPoint().GetCount() > 0 && plot->GetLastPoint().GetValues()[0] == 11.0; }));
  // SendMessage returns after the hub has handled the message; the pump then deals with whatever
  // that handling posted.
  Hub().SendMessage(CV2004::WM_BOTTLE_FIRED, 0, 3);
  TestDriver::PumpPending();
  EXPECT_EQ(plot->Graphics().GetBottleLineCount(), 1);
}

// Label's argument picks the parts: 0 the bottle number, 1 the pressure, 2 both. The pressure
// 10.25 is exact in binary, so at one decimal it is a tie and goes to the even digit, 10.2.
// Without a pressure a star stands in its place.
TEST_F(RemoteFrameDisplays, ABottleLineCarriesTheLatestPressureOrAStarWithoutOne) {
  CV2004::CXYPlotLineAnnotation annotation{10.25f, 3};
  EXPECT_EQ(annotation.Label(2), "3, 10.2");
  annotation.m_bHasPressure = false;
  EXPECT_EQ(annotation.Label(0), "3");
  EXPECT_EQ(annotation.Label(1), "*");
  EXPECT_EQ(annotation.Label(2), "3, *");
}

// Saves two displays, opens the file in a second frame with a store of its own, saves again and
// compares, then connects to see that the restored windows take data. The first frame must be gone
// before the second is made, as the fixture holds one frame at a time.
TEST_F(RemoteFrameDisplays, ASetupWithTwoDisplaysRoundTripsWithItsClients) {
  ConnectToServer();
  Send(m_settingsAndFirstScan);
  // The list is enough for adding displays, so the scan that follows it is not waited for.
  ASSERT_TRUE(PumpUntil([&] { return Provider().HaveVariableList() != FALSE; }));
  AddFixedDisplayOfFirstVariable();
  AddDisplayOfVariable("Scrolled Display 1", CV2004::ID_ADD_SCROLLED_DISPLAY, 1);
  ASSERT_EQ(Hub().GetWindowCount(), 2);
  // With the prompt off, the displays close without a question when their frame is ended further
  // down.
  for (int i = 0; i < 2; ++i)
    if (auto* text = dynamic_cast<CV2004::CTextView*>(Hub().GetDisplayWindow(i))) text->m_bNoPrompt = 1;
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  EXPECT_FALSE(m_store.IsModified());
  const std::string saved = tw::testing::ReadFile(Psa());
  // The trailing space makes this match the opening tag with its attributes. The position also
  // serves later as the start of the part that is compared.
  const std::size_t clients = saved.find("<Clients ");
  ASSERT_NE(clients, std::string::npos) << saved;
  EXPECT_LT(saved.find("<Settings "), clients);
  EXPECT_NE(saved.find("<DisplaySettings Size=\"2\" >", clients), std::string::npos) << saved;
  EXPECT_NE(saved.find("<RemoteBottleFireDialogPosition", clients), std::string::npos);
  EXPECT_EQ(saved.find("TextexportSettings"), std::string::npos) << "CastviewRem has no outputs";
  Command(ID_REMOTE_DISCONNECT);
  ASSERT_TRUE(PumpUntil([&] { return Provider().IsStopped() != FALSE; }));

  // A second frame opens the file: the same two windows, and the file
  // written again is the same.
  m_pFrame->Cleanup();
  m_pFrame->DestroyWindow();
  // Cleared at once, so that if an assertion fails before the new frame is up, TearDown does not
  // touch the destroyed one.
  m_pFrame = nullptr;
  // The fixture's, so that it outlives the frame the tear-down ends.
  CRemoteSetupStore& again = m_secondStore.emplace(Ini(), "");
  auto* frame = new CRemoteMainFrame(again);
  ASSERT_TRUE(frame->LoadFrame(CV2004::IDR_MAINFRAME, 0xCF8000));
  m_pFrame = frame;
  // The store reads the file first; ApplyProgramSetup then makes the windows from what the store
  // holds.
  ASSERT_TRUE(again.OnStartup(Psa(), true));
  frame->ShowWindow(SW_SHOW);
  frame->ApplyProgramSetup();
  ASSERT_EQ(Hub().GetWindowCount(), 2);
  auto* fixed = dynamic_cast<CV2004::CFixedView*>(Hub().GetDisplayWindow(0));
  ASSERT_NE(fixed, nullptr);
  ASSERT_NE(dynamic_cast<CV2004::CTextView*>(Hub().GetDisplayWindow(1)), nullptr);
  for (int i = 0; i < 2; ++i)
    if (auto* text = dynamic_cast<CV2004::CTextView*>(Hub().GetDisplayWindow(i))) text->m_bNoPrompt = 1;
  CCalc* shown = fixed->GetCurrentSettings()->GetCalc(0);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetCalcID(), 81);
  EXPECT_FALSE(again.IsModified()) << "opening a setup changes nothing";
  const std::string copy = (SandboxDir() / "Copy.psa").string();
  ASSERT_TRUE(again.SaveAs(copy));
  std::string rewritten = tw::testing::ReadFile(copy);
  const std::string before = saved.substr(clients);
  // The comparison begins at the Clients element, so differences ahead of it are not looked at. If
  // the element were absent from the copy, substr would throw and the test would fail.
  EXPECT_EQ(rewritten.substr(rewritten.find("<Clients ")), before);

  // Connecting rebinds the windows to what is sent, in place: they stay
  // and show the values.
  closesocket(m_peer);
  closesocket(m_listener);
  m_peer = m_listener = INVALID_SOCKET;
  ConnectToServer(again);
  // Settings and both scans go out in a single send, so the receiver has to find the scan borders
  // itself. The new frame's hub starts its count at zero, hence 2.
  Send(m_settingsAndFirstScan + m_secondScan);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 2; }));
  TestDriver::PumpPending();
  ASSERT_EQ(Hub().GetWindowCount(), 2);
  // The same object at the same place shows that connecting did not rebuild the window; the handle
  // check below shows that its window still exists.
  EXPECT_EQ(Hub().GetDisplayWindow(0), fixed);
  ASSERT_TRUE(fixed->GetSafeHwnd());
  ASSERT_TRUE(PumpUntil([&] { return FirstFixedValue(fixed).find("-1.5000") != std::string::npos; }))
      << FirstFixedValue(fixed);
}

// Data > Data Source with a Castview setup chosen: its TCP output's list
// is the frame's variable list before any connection.
class RemoteFrameDataSource : public RemoteFrameDisplays {
 protected:
  // The file answer is queued inside the dialog's script, just before the Browse click that opens
  // the file dialog. Both run within Command, so `psa` may be captured by reference.
  void ChooseCastviewSetup(const std::string& psa) {
    m_driver.OnDialog("Select Data Source", [&](HWND d) {
      m_driver.AnswerFileDialog(psa);
      EXPECT_TRUE(m_driver.Click(d, IDC_BROWSE_PSA));
      EXPECT_TRUE(m_driver.Click(d, IDOK));
    });
    Command(ID_REMOTE_DATA_SOURCE);
  }
  // Writes a Castview setup whose socket output lists two variables. Their order here becomes the
  // order of the frame's variable list, so 81 is item 0 and 65 is item 1.
  std::string WriteCastviewSetup() {
    CCastviewSetupFile castview;
    castview.m_clients.m_outputs.m_WindowsSocketOutputData.m_variables.Add(CV2004::MakeVariable(81, 6, 0, 4));
    castview.m_clients.m_outputs.m_WindowsSocketOutputData.m_variables.Add(CV2004::MakeVariable(65, 3, 0, 3));
    const std::string psa = (SandboxDir() / "castview.psa").string();
    EXPECT_TRUE(castview.Write(psa));
    return psa;
  }
};

// First a proper Castview setup supplies the list without a connection, then two files that are
// not Castview setups are chosen and must leave it as it was, still two variables with 81 first.
TEST_F(RemoteFrameDataSource, AChosenCastviewSetupGivesTheListAndAnotherFileKeepsIt) {
  ChooseCastviewSetup(WriteCastviewSetup());
  ASSERT_TRUE(Provider().HaveVariableList());
  ASSERT_EQ(Provider().GetTable().GetCalcCount(), 2);
  EXPECT_EQ(Provider().GetTable().GetCalc(1)->GetCalcID(), 65);
  AddFixedDisplayOfFirstVariable();
  EXPECT_EQ(Hub().GetWindowCount(), 1) << "displays are set up before connecting";

  // CastviewRem's own setup, and a file that is no setup at all, are no
  // Castview setups: the list stays.
  CRemoteProgramSetupData own;
  const std::string remote = (SandboxDir() / "remote.psa").string();
  ASSERT_EQ(WriteRemoteProgramSetupFile(remote, own, "7.23.1"), 0);
  const std::string text = (SandboxDir() / "text.psa").string();
  tw::testing::WriteFile(text, "no setup\r\n");
  for (const std::string& chosen : {remote, text}) {
    ChooseCastviewSetup(chosen);
    ASSERT_EQ(Provider().GetTable().GetCalcCount(), 2) << chosen;
    EXPECT_EQ(Provider().GetTable().GetCalc(0)->GetCalcID(), 81) << chosen;
  }
}

// One display is in the file and a second is added after saving, so Restore has to close both and
// make the saved one again: the count goes from 2 back to 1. The prompts are turned off for both
// because closing would otherwise ask.
TEST_F(RemoteFrameDataSource, RestoreBringsBackTheDisplayWindowsAsLastSaved) {
  ChooseCastviewSetup(WriteCastviewSetup());
  AddFixedDisplayOfFirstVariable();
  ASSERT_EQ(Hub().GetWindowCount(), 1);
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  AddFixedDisplayOfFirstVariable("Fixed Display 2");
  ASSERT_EQ(Hub().GetWindowCount(), 2);
  EXPECT_TRUE(m_store.IsModified());
  for (int i = 0; i < 2; ++i)
    if (auto* text = dynamic_cast<CV2004::CTextView*>(Hub().GetDisplayWindow(i))) text->m_bNoPrompt = 1;
  Command(ID_REMOTE_RESTORE_SETUP);
  TestDriver::PumpPending();
  EXPECT_EQ(Hub().GetWindowCount(), 1);
  EXPECT_NE(dynamic_cast<CV2004::CFixedView*>(Hub().GetDisplayWindow(0)), nullptr);
  EXPECT_FALSE(m_store.IsModified());
}

// `place` is a reference to the hub's own record, so assigning to it stands for the dialog having
// moved. No dialog is opened for this.
TEST_F(RemoteFrameDataSource, RestoreBringsBackTheRemoteBottleFireDialogsPlaceAsLastSaved) {
  CV2004::CModelessDialogPosition& place = Hub().BottleFireDialogPosition();
  place.m_bEmpty = 0;
  place.m_rect = RECT{40, 50, 268, 200};
  place.m_bVisible = 0;
  // A copy, so that it keeps the saved values when `place` is changed below.
  const CV2004::CModelessDialogPosition saved = place;
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  // Moved since (the dialog keeps its record up to date as it goes).
  place.m_rect = RECT{300, 310, 528, 460};
  Command(ID_REMOTE_RESTORE_SETUP);
  TestDriver::PumpPending();
  EXPECT_TRUE(Hub().BottleFireDialogPosition() == saved);
  // The record was saved as not visible, so restoring it must not open the dialog.
  EXPECT_FALSE(CBottleFireDialog::IsOpen());
}

// The whole path of a bottle: the dialog connects to a server in this process, the user types a
// number and fires, the server answers, and the answer reaches the plot through the hub. The plot
// has both scans before the dialog opens, so the line has a place to go.
TEST_F(RemoteFrameDisplays, ABottleFiredFromTheRemoteBottleFireDialogDrawsALineOnThePlots) {
  ConnectToServer();
  Send(m_settingsAndFirstScan);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 1; }));
  CV2004::CXYPlot* plot = AddProfilePlot();
  ASSERT_NE(plot, nullptr);
  Send(m_secondScan);
  ASSERT_TRUE(PumpUntil([&] { return plot->GetLastPoint().GetCount() > 0 && plot->GetLastPoint().GetValues()[0] == 11.0; }));
  CBottleFireServerRun server;
  ASSERT_TRUE(server.Start());
  // The ports and the firing sequence are set before the dialog is opened, since it works from the
  // current setup. With kUserInput the bottle comes from the number typed in.
  m_store.Current().m_nRemoteBottleFireCommandPort = server.m_nCommandPort;
  m_store.Current().m_nRemoteBottleFireStatusPort = server.m_nStatusPort;
  m_store.Current().m_waterSampler.m_nFiringSequence = kUserInput;
  Command(ID_BOTTLE_FIRE_CONTROL);
  ASSERT_TRUE(CBottleFireDialog::IsOpen());
  HWND dialog = CBottleFireDialog::GetOpen()->GetSafeHwnd();
  ASSERT_TRUE(m_driver.Click(dialog, IDC_BOTTLE_FIRE_CONNECT));
  // Pumps through the server's own window, which counts the events. Both the request for the
  // status and the status client must have arrived before a status is sent, or there would be
  // nobody to receive it.
  ASSERT_TRUE(server.m_window.PumpUntil([&] {
    return server.Events(TWSockets::BFE_SEND_STATUS) == 1 && server.Events(TWSockets::BFE_STATUS_CLIENT_CONNECTED) == 1;
  }));
  TWSockets::CRemoteBottleFireServer::SendString(Status(5, 12, 1, 0, "").c_str());
  // The Fire button is enabled as a result of the status, so waiting for it also shows that the
  // status got through.
  ASSERT_TRUE(PumpUntil([&] { return TestDriver::IsEnabled(dialog, IDC_FIRE_BOTTLE); }));
  ASSERT_TRUE(m_driver.SetText(dialog, IDC_NEXT_BOTTLE, "3"));
  ASSERT_TRUE(m_driver.Click(dialog, IDC_FIRE_BOTTLE));
  ASSERT_TRUE(server.m_window.PumpUntil([&] { return server.Events(TWSockets::BFE_FIRE_BOTTLE, 3) == 1; }));
  // Castview's reply, then its status: one line, at bottle 3.
  TWSockets::CRemoteBottleFireServer::SendString("<BottleFired>3</BottleFired>\n");
  TWSockets::CRemoteBottleFireServer::SendString(Status(5, 12, 1, 1, "Real-time firing sequence: 3 ").c_str());
  ASSERT_TRUE(PumpUntil([&] { return TestDriver::Text(dialog, IDC_FIRED_COUNT) == "1"; }));
  ASSERT_TRUE(PumpUntil([&] { return plot->Graphics().GetBottleLineCount() == 1; }));
  // Firing bottle 3 moves the proposed number on to 4.
  EXPECT_EQ(TestDriver::Text(dialog, IDC_NEXT_BOTTLE), "4");
}

// Each case starts from a freshly saved, unmodified store, so the changed state found after it is
// due to that case alone.
TEST_F(RemoteFrameDisplays, TheDisplayWindowsOwnChangesMarkTheSetupChanged) {
  CV2004::CFixedView* view = ConnectWithAFixedDisplay();
  ASSERT_NE(view, nullptr);
  CV2004::CXYPlot* plot = AddProfilePlot();
  ASSERT_NE(plot, nullptr);
  struct SCase {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a text display moved", [&] { MoveBy(view, 15, 10); }},
      {"a plot moved and resized", [&] { MoveBy(plot, 5, 5, 40, 30); }},
      {"a plot's own setup applied", [&] {
         // Edits a copy and hands that over, so the plot's current settings stay untouched until
         // they are applied.
         CV2004::CXYPlotSetupData edited(*plot->GetSettings());
         edited.m_ShowBottleFireLines = 0;
         plot->ApplyFullSettingsChange(edited);
       }},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(m_store.SaveAs(Psa()));
    ASSERT_FALSE(m_store.IsModified());
    c.change();
    TestDriver::PumpPending();
    EXPECT_TRUE(m_store.IsModified()) << c.what;
    // A changed setup shows an asterisk between the path and the closing space; an unchanged one
    // ends with the space alone.
    EXPECT_EQ(Title(), "Castview Remote - " + Psa() + "* ") << c.what;
  }
}

// Applying a setup moves windows, and these moves must not count as the user's. The test moves
// three windows before the queue is pumped, expecting no change, and again after it, expecting one
// each time.
TEST_F(RemoteFrameDisplays, WhileTheWindowsMoveForANewSetupTheirMovesAreNoChange) {
  ASSERT_NE(ConnectWithAFixedDisplay(), nullptr);
  m_store.Current().m_mainWindowPosition = RECT{40, 30, 840, 630};
  // The Remote Bottle Fire dialog was showing when the setup was saved.
  CBottleFireDialog::SavedPosition().m_bVisible = 1;
  CBottleFireDialog::SavedPosition().m_bEmpty = 0;
  CBottleFireDialog::SavedPosition().m_rect = RECT{300, 200, 500, 400};
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  ASSERT_TRUE(m_store.OpenFile(Psa()));
  m_pFrame->ApplyProgramSetup();

  ASSERT_EQ(Hub().GetWindowCount(), 1);
  // Fetched again from the hub, because the display made before the file was opened may no longer
  // be the one on show.
  auto* view = dynamic_cast<CV2004::CTextView*>(Hub().GetDisplayWindow(0));
  ASSERT_NE(view, nullptr);
  view->m_bNoPrompt = 1;
  CBottleFireDialog* dialog = CBottleFireDialog::GetOpen();
  ASSERT_NE(dialog, nullptr);
  struct SCase {
    const char* what;
    CWnd* window;
  } cases[] = {{"the main window", m_pFrame}, {"a display window", view}, {"the Remote Bottle Fire dialog", dialog}};
  // Until message 1378 comes back, moving is part of applying the setup.
  for (const SCase& c : cases) MoveBy(c.window, 7, 3);
  EXPECT_FALSE(m_store.IsModified()) << "applying a setup changes nothing";
  EXPECT_EQ(Title(), "Castview Remote - " + Psa() + " ");
  // Handles the queued message, which ends the quiet phase. Its arrival must not mark the setup as
  // changed either.
  TestDriver::PumpPending();
  EXPECT_FALSE(m_store.IsModified());

  // From then on each move is a change.
  for (const SCase& c : cases) {
    // Saving before each move clears the mark left by the one before.
    ASSERT_TRUE(m_store.SaveAs(Psa()));
    MoveBy(c.window, 10, 20);
    TestDriver::PumpPending();
    EXPECT_TRUE(m_store.IsModified()) << c.what;
  }
}

// The person moves the main window (after a setup placed its windows): the
// display windows go with it, by the same offset, as in Castview.
TEST_F(RemoteFrameDisplays, TheDisplayWindowsFollowTheMainWindow) {
  CV2004::CFixedView* view = ConnectWithAFixedDisplay();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(m_store.SaveAs(Psa()));
  ASSERT_TRUE(m_store.OpenFile(Psa()));
  m_pFrame->ApplyProgramSetup();
  TestDriver::PumpPending();
  ASSERT_EQ(Hub().GetWindowCount(), 1);
  // Taken after the setup was applied and the queue emptied, and used from here on in place of
  // `view`.
  CWnd* display = Hub().GetDisplayWindow(0);
  display->ShowWindow(SW_SHOWNORMAL);
  const auto screenRect = [](CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
  };
  // The second offset goes left, so both signs are covered. `before` is read anew in each round,
  // so the offsets do not add up.
  for (const POINT by : {POINT{300, 40}, POINT{-120, 15}}) {
    const CRect before = screenRect(display);
    MoveBy(m_pFrame, by.x, by.y);
    TestDriver::PumpPending();
    const CRect after = screenRect(display);
    EXPECT_EQ(after.left - before.left, by.x);
    EXPECT_EQ(after.top - before.top, by.y);
    EXPECT_EQ(after.Size(), before.Size());
  }
  // Minimised and restored, the main window is where it was, and so are they.
  const CRect before = screenRect(display);
  // Copied by value, since the setup's own record could change while the window is minimised.
  const CRect kept = m_store.Current().m_mainWindowPosition;
  // Windows keeps a minimised window at a place far off the screen. If the displays followed it
  // there, or the setup recorded it, they would be lost from view.
  m_pFrame->ShowWindow(SW_MINIMIZE);
  TestDriver::PumpPending();
  EXPECT_EQ(screenRect(display), before) << "a display does not go where a minimised window is kept";
  EXPECT_EQ(CRect(m_store.Current().m_mainWindowPosition), kept) << "the setup keeps the window's own place";
  m_pFrame->ShowWindow(SW_RESTORE);
  TestDriver::PumpPending();
  EXPECT_EQ(screenRect(display), before);
}

// The plots tell the upcast from the pressure received: armed once it is
// deeper than 5, an upcast once it has risen more than 2 from its deepest.
TEST_F(RemoteFrameDisplays, APlotTellsTheUpcastFromThePressureReceived) {
  // Looks at the same provider the plot is fed from. The provider belongs to the frame, which
  // lives until TearDown, so the pointer stays good for the whole test.
  CTransmittedDataRules rules(&Provider());
  EXPECT_EQ(rules.ReceivedPressure(), kMissingValue) << "no pressure received yet";
  const std::vector<std::vector<double>>& scans = m_upcastScans;
  const std::vector<std::string>& pieces = m_upcastPieces;

  ConnectToServer();
  Send(pieces[0]);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 1; }));
  // Made after the scan at pressure 3, which is above the arming depth, so that scan cannot have
  // armed the detection.
  CV2004::CXYPlot* plot = AddProfilePlot([](CV2004::CXYPlotSetupData& settings) {
    settings.m_EnableUpcastLineColors = 1;
    settings.m_MinimumPressureToEnableUpcastColors = 5.0;
    settings.m_PressureDecreaseToEnableUpcastColors = 2.0;
  });
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(plot->IsUpcastDetectionOn());
  for (std::size_t k = 1; k < scans.size(); ++k) {
    Send(pieces[k]);
    const int count = static_cast<int>(k) + 1;
    ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == count; }));
    // Waits for the plot's own point before asking about the upcast, which the plot decides from
    // the scans it has taken. The exact comparison works because whole numbers such as 30 survive
    // the trip through text unchanged.
    ASSERT_TRUE(PumpUntil([&] {
      return plot->GetLastPoint().GetCount() > 0 && plot->GetLastPoint().GetValues()[0] == scans[k][1];
    })) << "scan " << k;
    EXPECT_DOUBLE_EQ(rules.ReceivedPressure(), scans[k][1]);
    // True for the last scan alone: at k = 2 the pressure 29 is just 1 less than the deepest, at k
    // = 3 the pressure 20 is 10 less.
    EXPECT_EQ(plot->IsUpcastDetected(), k == 3) << "scan " << k << " at " << scans[k][1];
  }
}

}  // namespace
}  // namespace CVRem

namespace CVRem {
namespace {

// Connected, the variable list known and no instrument configuration:
// Display > Add New Plot Display Window opens the plot setup sheet, whose
// axes choose among the variables sent, and the plot takes each scan.
class RemotePlotSetup : public RemoteFrameDisplays {
 protected:
  // The axis page of tab `tab`'s Select Variable..., which lists what is
  // sent; `index` picks.
  void ChooseVariable(HWND sheet, int tab, int index) {
    // The tab must be selected first, since the active page is then asked for its handle: the
    // button sits on the page and not on the sheet.
    ASSERT_TRUE(m_driver.SelectTab(sheet, tab));
    TestDriver::PumpPending();
    HWND page = dynamic_cast<CPropertySheet*>(CWnd::FromHandle(sheet))->GetActivePage()->m_hWnd;
    // Scripted before the click that opens the list; the same walk along the siblings as for the
    // displays finds the item.
    m_driver.OnDialog("Select a Variable From the List", [&](HWND dialog) {
      auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(TestDriver::Control(dialog, CV2004::IDC_SELCALC_TREE)));
      ASSERT_NE(tree, nullptr);
      HTREEITEM item = tree->GetRootItem();
      for (int i = 0; i < index && item; ++i) item = tree->GetNextSiblingItem(item);
      ASSERT_NE(item, nullptr);
      tree->SelectItem(item);
      ASSERT_TRUE(m_driver.Click(dialog, IDOK));
    });
    ASSERT_TRUE(m_driver.Click(page, 1027));
    TestDriver::PumpPending();
  }
  // The plot made by the sheet, once it is ready; null when none was made.
  CV2004::CXYPlot* ReadyPlot() {
    if (Hub().GetWindowCount() != 1) return nullptr;
    auto* plot = dynamic_cast<CV2004::CXYPlot*>(Hub().GetDisplayWindow(0));
    // Tests the pointer before waiting, so a window that is not a plot gives null without the 60
    // seconds being spent.
    return plot && PumpUntil([&] { return plot->m_bReady.load(); }) ? plot : nullptr;
  }
  // Whether the plot's latest point holds `values`, axis by axis.
  static bool LastPointIs(CV2004::CXYPlot* plot, const std::vector<double>& values) {
    // A point with fewer values than expected does not match, which covers a plot that has no
    // point yet; surplus values are ignored. The values are compared exactly.
    const CV2004::CProcessedData& point = plot->GetLastPoint();
    if (point.GetCount() < static_cast<int>(values.size())) return false;
    for (std::size_t i = 0; i < values.size(); ++i)
      if (point.GetValues()[i] != values[i]) return false;
    return true;
  }
};

// Tabs 1 and 2 of the sheet are axes 0 and 1. The list has temperature first and pressure second,
// so picking item 1 and then item 0 puts 65 on axis 0 and 81 on axis 1.
TEST_F(RemotePlotSetup, AProfilePlotIsSetUpOverTheVariablesSentAndTakesTheScansReceived) {
  ConnectToServer();
  Send(m_upcastPieces[0]);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 1; }));
  m_driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    ChooseVariable(sheet, 1, 1);  // pressure down the Y axis
    ChooseVariable(sheet, 2, 0);  // temperature across
    ASSERT_TRUE(m_driver.Click(sheet, CV2004::IDC_CONFIGURE_OK));
  });
  Command(CV2004::ID_ADD_PLOT_DISPLAY);
  TestDriver::PumpPending();
  CV2004::CXYPlot* plot = ReadyPlot();
  ASSERT_NE(plot, nullptr);
  ASSERT_NE(plot->GetSettings()->m_Axes[0].GetCalc(), nullptr);
  EXPECT_EQ(plot->GetSettings()->m_Axes[0].GetCalc()->GetCalcID(), 65);
  EXPECT_EQ(plot->GetSettings()->m_Axes[1].GetCalc()->GetCalcID(), 81);
  for (std::size_t k = 1; k < m_upcastScans.size(); ++k) {
    Send(m_upcastPieces[k]);
    // The order is swapped: a scan is {temperature, pressure} but the axes are pressure, then
    // temperature. Scan {11, 30} must therefore appear as the point {30, 11}.
    ASSERT_TRUE(PumpUntil([&] { return LastPointIs(plot, {m_upcastScans[k][1], m_upcastScans[k][0]}); })) << "scan " << k;
  }
}

TEST_F(RemotePlotSetup, ATSPlotIsSetUpOverTheTemperatureAndSalinitySent) {
  // The settings and the first scan, then the other two one by one.
  std::vector<std::string> pieces;
  // Cuts the last two lines off from the back. Searching from end - 3 skips the line's own ending.
  // With "S\r\nA\r\nB\r\n", 9 characters long, the search from 6 finds the break at 4, so "B\r\n"
  // starts at 6; the next round gives "A\r\n" starting at 3. Inserting at the front keeps the
  // sending order.
  for (std::size_t end = m_typical.size(); pieces.size() < 2;) {
    const std::size_t start = m_typical.rfind("\r\n", end - 3) + 2;
    pieces.insert(pieces.begin(), m_typical.substr(start, end - start));
    end = start;
  }
  // What is left in front holds the settings and the first scan; in the example above 9 - 3 - 3 =
  // 3 characters.
  const std::size_t firstPart = m_typical.size() - pieces[0].size() - pieces[1].size();
  pieces.insert(pieces.begin(), m_typical.substr(0, firstPart));
  ConnectToServer();
  Send(pieces[0]);
  ASSERT_TRUE(PumpUntil([&] { return Hub().GetTransmittedScanCount() == 1; }));
  m_driver.OnDialog("Plot Display 1", [&](HWND sheet) {
    // The plot type is chosen before the variables, because it decides what the axis pages offer.
    // That is why item 0 is right on both tabs although salinity is third in the stream.
    ASSERT_TRUE(m_driver.SelectCombo(sheet, 1000, "TS Plot"));
    TestDriver::PumpPending();
    ChooseVariable(sheet, 1, 0);  // the one temperature sent
    ChooseVariable(sheet, 2, 0);  // the one salinity sent
    ASSERT_TRUE(m_driver.Click(sheet, CV2004::IDC_CONFIGURE_OK));
  });
  Command(CV2004::ID_ADD_PLOT_DISPLAY);
  TestDriver::PumpPending();
  CV2004::CXYPlot* plot = ReadyPlot();
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->GetSettings()->m_PlotType, CV2004::kPlotTypeTS);
  const std::vector<ScanValues> scans = TypicalScans();
  for (std::size_t k = 1; k < scans.size(); ++k) {
    Send(pieces[k]);
    // The scans are temperature, pressure, salinity; the plot has no axis for pressure, so values
    // 0 and 2 are compared.
    ASSERT_TRUE(PumpUntil([&] { return LastPointIs(plot, {scans[k][0], scans[k][2]}); })) << "scan " << k;
  }
}

}  // namespace
}  // namespace CVRem

namespace CVRem {
namespace {

// A connect that Castview refuses, of the data stream (Data > Connect) and
// of the bottle-fire link (Bottle Fire > Connect): the person is told to
// what address and port, and why.
TEST_F(RemoteFrameDisplays, ARefusedConnectIsToldWithTheAddressAndPort) {
  struct SCase {
    const char* name;
    // A pointer to the port's member lets one loop set a different port of the setup for each kind
    // of connection.
    int CRemoteProgramSetupData::*port;
    UINT command;
  };
  const SCase cases[] = {
      {"data", &CRemoteProgramSetupData::m_nRemoteProcessedDataPort, ID_REMOTE_CONNECT},
      {"bottle fire", &CRemoteProgramSetupData::m_nRemoteBottleFireCommandPort, ID_BOTTLE_FIRE_CONNECT},
  };
  for (const SCase& c : cases) {
    const int port = tw::testing::FreePort();  // nobody listens there
    m_store.Current().*c.port = port;
    // The driver keeps the boxes of earlier cases, so each case waits for one more than it started
    // with.
    const std::size_t before = m_driver.Boxes().size();
    // Scripted before the command, because the refusal may be reported at once or later, while
    // messages are pumped. The expected text includes the port just picked, so a message about the
    // other connection would not match.
    m_driver.AnswerBox("Castview Remote",
                       "Castview Remote could not connect to Castview at 127.0.0.1 on port " + std::to_string(port) +
                           ".\n\n" + TWSockets::GetErrorText(WSAECONNREFUSED),
                       IDOK);
    Command(c.command);
    EXPECT_TRUE(PumpUntil([&] { return m_driver.Boxes().size() == before + 1; })) << c.name;
  }
  // After the refusal the data provider has to be back in its stopped state and not left trying.
  EXPECT_TRUE(PumpUntil([&] { return Provider().IsStopped() != FALSE; }));
}

}  // namespace
}  // namespace CVRem
