// A frame with a menu built in code: update handlers grey and check items
// before a pop-up shows, greyed commands do not run, the recent-files pop-up
// shows its entries, an accelerator reaches its command, commands go to the
// view before the frame, and the tool bar follows the same update handlers.
#include <gtest/gtest.h>

#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"

namespace {

// Builds a frame window from registered strings, menu and accelerators and checks how commands and
// item states travel through it. The fixture registers the resources before LoadFrame uses them,
// and the frame's OnCreate adds a view, a tool bar and a status bar. Most command handlers append
// a word to a log the fixture owns, so a test reads back which handler ran and in what order. The
// flags canSave and logging feed the update handlers; their effect appears when a pop-up opens or
// UpdateControlBars runs.
constexpr UINT kOpen = 57601, kSave = 57603, kExit = 57665, kLogging = 32810, kFire = 32771, kMruFirst = 61254;
constexpr UINT kZoom = 3001;

class PlotView : public CView {
 public:
  // Null until the frame sets it in OnCreate; OnZoom uses it unchecked, so a view made elsewhere
  // needs it set before a zoom command arrives.
  std::vector<std::string>* log = nullptr;
  void OnZoom() { log->push_back("view zoom"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlotView, CView)
  ON_COMMAND(kZoom, &PlotView::OnZoom)
END_MESSAGE_MAP()

class MainFrame : public CFrameWnd {
 public:
  explicit MainFrame(std::vector<std::string>& log) : log_(log) {}
  bool logging = false;
  bool canSave = false;

  // The base class goes first, and its -1 is passed on so that creation fails before any child is
  // made. RecalcLayout comes last because it places the view and both bars, which must exist by
  // then.
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    auto* view = new PlotView;
    view->log = &log_;
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, AFX_IDW_PANE_FIRST);
    toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS);
    // The kSave button has an update handler and the other two have none, so the tool bar test can
    // compare both kinds. ID_SEPARATOR makes a gap, not a button.
    const UINT buttons[] = {kOpen, kSave, ID_SEPARATOR, kFire};
    toolBar.SetButtons(buttons, 4);
    statusBar.Create(this);
    // The first pane stretches and takes the messages; the second gets its text from the string
    // resource of kLogging, "LOG".
    const UINT panes[] = {ID_SEPARATOR, kLogging};
    statusBar.SetIndicators(panes, 2);
    RecalcLayout();
    return 0;
  }
  void OnOpen() { log_.push_back("open"); }
  void OnSave() { log_.push_back("save"); }
  void OnFire() { log_.push_back("fire"); }
  void OnZoom() { log_.push_back("frame zoom"); }
  // Flips the flag and leaves the check mark alone; OnUpdateLogging sets the mark the next time
  // the Options pop-up opens.
  void OnLogging() { logging = !logging; }
  // One handler serves the whole id range and logs a position counted from 0, while the menu
  // labels count from 1: id 61255, labelled "&2", logs "recent 1".
  void OnRecent(UINT id) { log_.push_back("recent " + std::to_string(id - kMruFirst)); }
  void OnUpdateSave(CCmdUI* ui) { ui->Enable(canSave); }
  void OnUpdateLogging(CCmdUI* ui) { ui->SetCheck(logging ? 1 : 0); }

  CToolBar toolBar;
  CStatusBar statusBar;

 private:
  // Held by reference, so the log must outlive the frame; the fixture destroys the window in
  // TearDown, before its members go.
  std::vector<std::string>& log_;
  DECLARE_MESSAGE_MAP()
};

// kZoom is mapped here and in PlotView on purpose, so the log tells which of the two got it. The
// recent-files range covers ten ids, 61254 to 61263.
BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
  ON_COMMAND(kOpen, &MainFrame::OnOpen)
  ON_COMMAND(kSave, &MainFrame::OnSave)
  ON_COMMAND(kFire, &MainFrame::OnFire)
  ON_COMMAND(kZoom, &MainFrame::OnZoom)
  ON_COMMAND(kLogging, &MainFrame::OnLogging)
  ON_COMMAND_RANGE(kMruFirst, kMruFirst + 9, &MainFrame::OnRecent)
  ON_UPDATE_COMMAND_UI(kSave, &MainFrame::OnUpdateSave)
  ON_UPDATE_COMMAND_UI(kLogging, &MainFrame::OnUpdateLogging)
END_MESSAGE_MAP()

constexpr UINT kFrameResource = 128;

void RegisterResources(const std::vector<std::string>& recent) {
  // In a command's string the text before the line break is the long description and the text
  // after it the tool tip, so kFire's tip is "Fire bottle".
  tw::mfc::AddStringResources({{kFrameResource, "Castview\nCastview"},
                               {kOpen, "Open a setup file\nOpen"},
                               {kSave, "Save the setup file\nSave"},
                               {kFire, "Fire the next bottle\nFire bottle"},
                               {kLogging, "LOG"}});
  // The list is captured by value, so the builder can still run after RegisterResources has
  // returned and its argument is gone.
  tw::mfc::AddMenuResource(kFrameResource, [recent] {
    CMenu bar, file, options, mru;
    bar.CreateMenu();
    file.CreatePopupMenu();
    options.CreatePopupMenu();
    mru.CreatePopupMenu();
    // Entry i gets id kMruFirst + i and a label from 1, so i = 1 gives "&2 /data/casts/south.psa"
    // with id 61255. More than ten entries would leave the range the frame's message map handles.
    for (std::size_t i = 0; i < recent.size(); ++i)
      mru.AppendMenu(MF_STRING, kMruFirst + i, ("&" + std::to_string(i + 1) + " " + recent[i]).c_str());
    file.AppendMenu(MF_STRING, kOpen, "&Open...\tCtrl+O");
    file.AppendMenu(MF_STRING, kSave, "&Save");
    // Detach gives up the handle, so the local CMenu's destructor does not destroy a pop-up that
    // now belongs to its parent menu. The same holds for the pop-ups put on the bar and for the
    // bar returned.
    file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(mru.Detach()), "Recent &Setup Files");
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, kExit, "E&xit");
    options.AppendMenu(MF_STRING, kLogging, "&Logging");
    options.AppendMenu(MF_STRING, kFire, "&Fire Bottle\tCtrl+F3");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(options.Detach()), "&Options");
    return bar.Detach();
  });
  // The "\tCtrl+O" and "\tCtrl+F3" in the menu labels are display text; these entries are what
  // make the keys work, so the two must be kept in step.
  tw::mfc::AddAcceleratorResource(kFrameResource, {{FVIRTKEY | FCONTROL, static_cast<WORD>(VK_F3), static_cast<WORD>(kFire)},
                                                   {FVIRTKEY | FCONTROL, 'O', static_cast<WORD>(kOpen)}});
}

class FrameTest : public ::testing::Test {
 protected:
  // The failure hook is set first so that anything unexpected during creation fails the test too.
  // The window handle is kept apart from the frame pointer because the frame object may already be
  // gone when TearDown looks.
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    RegisterResources({"/data/casts/north.psa", "/data/casts/south.psa"});
    frame = new MainFrame(log);
    ASSERT_TRUE(frame->LoadFrame(kFrameResource));
    frame->ShowWindow(SW_SHOW);
    hwnd = frame->m_hWnd;
  }
  void TearDown() override {
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);  // the frame deletes itself
    // Messages still queued are handled here, while the driver and the log exist.
    tw::mfc::TestDriver::PumpPending();
  }
  tw::mfc::TestDriver driver;
  std::vector<std::string> log;
  MainFrame* frame = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(FrameTest, UpdateHandlersGreyAndCheckItemsBeforeAPopupShows) {
  EXPECT_EQ(tw::mfc::TestDriver::Render(hwnd).find("Save [greyed]"), std::string::npos) << "not updated before it opens";
  std::vector<std::string> refused;
  // The driver reports a greyed item through onUnexpected, which in SetUp fails the test; here the
  // refusal is wanted, so it is collected.
  driver.onUnexpected = [&](const std::string& what) { refused.push_back(what); };
  EXPECT_FALSE(driver.ChooseMenu(hwnd, "File|Save"));
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("\"&Save\" is greyed"), std::string::npos) << refused[0];
  driver.onUnexpected = nullptr;
  // The grey set on opening stays in the menu after the pop-up has closed.
  EXPECT_NE(tw::mfc::RenderMenu(::GetMenu(hwnd)).find("&Save [greyed] (57603)"), std::string::npos);

  frame->canSave = true;
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Save"));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Options|Logging"));
  EXPECT_TRUE(frame->logging);
  // A path names items by label without the & marks and without the shortcut text after the tab.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Open..."));
  // Opening Options again checks Logging.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Options|Fire Bottle"));
  EXPECT_NE(tw::mfc::RenderMenu(::GetMenu(hwnd)).find("&Logging [checked] (32810)"), std::string::npos);
  // OnLogging writes nothing to the log, and the refused Save left nothing either, so three
  // entries remain.
  EXPECT_EQ(log, (std::vector<std::string>{"save", "open", "fire"}));
}

TEST_F(FrameTest, TheRecentFilesListShowsItsEntriesAndRunsThem) {
  const std::string rendered = tw::mfc::TestDriver::Render(hwnd);
  EXPECT_NE(rendered.find("      Recent &Setup Files\n"
                          "        &1 /data/casts/north.psa (61254)\n"
                          "        &2 /data/casts/south.psa (61255)\n"),
            std::string::npos)
      << rendered;
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Recent Setup Files|2 /data/casts/south.psa"));
  EXPECT_EQ(log, (std::vector<std::string>{"recent 1"}));
}

TEST_F(FrameTest, AnAcceleratorReachesItsCommandFromAnyWindowOfTheFrame) {
  // With the focus in the view the key goes to a child window, so the accelerator has to be found
  // through the frame above it.
  frame->GetActiveView()->SetFocus();
  EXPECT_TRUE(driver.PressKey(VK_F3, false, /*control=*/true));
  EXPECT_TRUE(driver.PressKey('O', false, true));
  EXPECT_TRUE(driver.PressKey(VK_F3));  // without Ctrl it is no accelerator
  EXPECT_EQ(log, (std::vector<std::string>{"fire", "open"}));
}

TEST_F(FrameTest, CommandsReachTheViewBeforeTheFrame) {
  ::SendMessage(hwnd, WM_COMMAND, kZoom, 0);
  // A single entry also shows that a command handled by the view goes no further; the frame's own
  // handler would have added "frame zoom".
  EXPECT_EQ(log, (std::vector<std::string>{"view zoom"}));
}

TEST_F(FrameTest, TheToolBarFollowsTheUpdateHandlersAndShowsTips) {
  // Runs the update handlers at once; canSave is still false, so Save goes grey, while Open has a
  // command handler and no update handler and stays enabled.
  frame->UpdateControlBars();
  CToolBarCtrl& bar = frame->toolBar.GetToolBarCtrl();
  EXPECT_FALSE(bar.IsButtonEnabled(kSave));
  EXPECT_TRUE(bar.IsButtonEnabled(kOpen));
  EXPECT_EQ(tw::mfc::ToolTipOf(bar.m_hWnd, kFire), "Fire bottle");
  EXPECT_TRUE(driver.ClickToolButton(bar.m_hWnd, kFire));
  frame->canSave = true;
  // Changing canSave does not touch the button; the handlers must run again before it is enabled.
  frame->UpdateControlBars();
  EXPECT_TRUE(bar.IsButtonEnabled(kSave));
  EXPECT_EQ(log, (std::vector<std::string>{"fire"}));
  // Panes keep their texts; the stretching first pane shows the messages.
  frame->SetMessageText("Ready");
  EXPECT_EQ(frame->statusBar.GetPaneText(0), "Ready");
  EXPECT_EQ(frame->statusBar.GetPaneText(1), "LOG");
}

TEST_F(FrameTest, PopupMenusAtAPointTakeTheAnsweredCommand) {
  CMenu popup;
  popup.CreatePopupMenu();
  // The labels differ from the frame's own menu, but the id alone picks the handler, so
  // "&Modify..." logs "open".
  popup.AppendMenu(MF_STRING, kOpen, "&Modify...");
  popup.AppendMenu(MF_STRING | MF_GRAYED, kSave, "&Print...");
  // The answer is given beforehand because TrackPopupMenu does not return until the pop-up is done
  // with.
  driver.AnswerPopupMenu(kOpen);
  EXPECT_TRUE(popup.TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, 100, 100, frame));
  driver.AnswerPopupMenu(kSave);
  EXPECT_FALSE(popup.TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, 100, 100, frame)) << "greyed";
  tw::mfc::TestDriver::PumpPending();  // the chosen command is posted
  EXPECT_EQ(log, (std::vector<std::string>{"open"}));
  EXPECT_EQ(driver.PopupMenus().front(), "&Modify... (57601)\n&Print... [greyed] (57603)\n");
}

}  // namespace

// Fixed panes wider together than the bar: the room their texts do not need
// goes, so the last pane still ends inside the bar with room for its text;
// panes that fit keep the widths the program gave them.
TEST_F(FrameTest, FixedPanesThatDoNotFitGiveUpTheRoomTheirTextsDoNotNeed) {
  CStatusBar& bar = frame->statusBar;
  const UINT ids[4] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
  // Replaces the two panes made in OnCreate with four that have no text of their own yet.
  bar.SetIndicators(ids, 4);
  const auto rect = [&bar](int i) {
    CRect r;
    bar.GetItemRect(i, &r);
    return r;
  };
  // Measures in the bar's own font, or in the dialog font when the bar reports none, so the
  // expected widths match the text as drawn.
  const auto textWidth = [&bar](const char* text) {
    const HFONT font = reinterpret_cast<HFONT>(bar.SendMessage(WM_GETFONT));
    return tw::mfc::TextExtent(font ? font : tw::mfc::DialogFont(), text).cx;
  };
  CRect client;
  bar.GetClientRect(&client);
  // Four panes of 46 pixels come to 184, so a bar wider than 200 has room for the fitting case.
  ASSERT_GT(client.Width(), 200);
  for (int i = 0; i < 4; ++i) bar.SetPaneInfo(i, 0, SBPS_NORMAL, 40);
  // The 40 asked for plus 6 of surround; the same 6 is added to the text widths below.
  EXPECT_EQ(rect(1).Width(), 46) << "fitting panes keep their widths";
  const char* const texts[4] = {"TWL69", "COM 1", "600,7,1,E", "Capturing"};
  for (int i = 0; i < 4; ++i) {
    // Four halves ask for twice the bar's width, which forces the panes to shrink. The last one is
    // disabled, yet must keep room for its text.
    bar.SetPaneInfo(i, 0, i == 3 ? SBPS_DISABLED : SBPS_NORMAL, client.Width() / 2);
    bar.SetPaneText(i, texts[i]);
  }
  EXPECT_LE(rect(3).right, client.Width()) << "the last pane ends inside the bar";
  for (int i = 0; i < 4; ++i)
    EXPECT_GE(rect(i).Width(), textWidth(texts[i]) + 6) << texts[i] << ", a disabled pane's too";
  // No width is set again here, so a new text by itself has to lay the panes out afresh.
  bar.SetPaneText(1, "COM 1 of a much longer name than before");
  EXPECT_GE(rect(1).Width(), textWidth("COM 1 of a much longer name than before") + 6) << "a longer text takes its room";
  EXPECT_LE(rect(3).right, client.Width());
}
