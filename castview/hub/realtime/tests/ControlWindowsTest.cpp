// The real-time control windows' places: a mark dialog (here a stand-in of
// the test's own) toggled from its menu command, its place written into the
// program setup, read back and applied, and restored with the setup.
#include "castview/hub/ControlWindowPosition.h"
#include "castview/hub/realtime/tests/RealTimeFixture.h"

namespace CV2004 {
namespace {

constexpr UINT kTestMarkDialog = 9135;

// A modeless dialog in the mark dialog's place; Cancel keeps its rectangle
// and clears the shown mark, as the mark dialog's does.
class CTestMarkDialog : public CDialog {
 public:
  explicit CTestMarkDialog(CControlWindowPosition* position) : m_pPosition(position) {
    if (!tw::mfc::FindDialogResource(kTestMarkDialog)) {
      DLGTEMPLATE t;
      t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
      t.caption = "Mark Scan";
      t.cx = 120;
      t.cy = 40;
      tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON, "Close", 35, 13, 50, 14);
      tw::mfc::AddDialogResource(kTestMarkDialog, t);
    }
  }
  void OnCancel() override {
    m_pPosition->TakeWindowRect(GetSafeHwnd());
    m_pPosition->m_current.m_bVisible = 0;
    DestroyWindow();
  }
  CControlWindowPosition* m_pPosition;
};

class CMarkDialogCompanions : public CRecordingCompanions {
 public:
  bool OpenMarkDialog() override {
    dialog = std::make_unique<CTestMarkDialog>(&position);
    if (!dialog->Create(kTestMarkDialog, nullptr)) return false;
    position.m_current.m_bVisible = 1;
    position.PlaceWindow(dialog->GetSafeHwnd());
    dialog->ShowWindow(SW_SHOW);
    return true;
  }
  HWND GetMarkDialog() override { return dialog && ::IsWindow(dialog->GetSafeHwnd()) ? dialog->GetSafeHwnd() : nullptr; }

  CControlWindowPosition position{"FlagpointDialogPosition"};
  std::unique_ptr<CTestMarkDialog> dialog;
};

class ControlWindows : public RealTimeFixture {
 protected:
  void SetUp() override {
    RealTimeFixture::SetUp();
    LoadConfiguration();
    Provider()->GetRealTimeHost()->SetCompanions(&m_marks);
    RealTime()->SetControlWindow(kMarkDialog, {&m_marks.position, [this] { return m_marks.GetMarkDialog(); }});
  }
  void TearDown() override {
    RealTime()->SetControlWindow(kMarkDialog, {});
    if (m_marks.dialog && ::IsWindow(m_marks.dialog->GetSafeHwnd())) m_marks.dialog->DestroyWindow();
    RealTimeFixture::TearDown();
  }
  static void Command(UINT id) { Provider()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
  static int Checked(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    Provider()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.m_nCheck;
  }
  RECT DialogRect() {
    RECT rect{};
    ::GetWindowRect(m_marks.GetMarkDialog(), &rect);
    return rect;
  }

  CMarkDialogCompanions m_marks;
};

TEST_F(ControlWindows, TheMarkDialogsPlaceGoesIntoTheSetupAndComesBack) {
  Command(ID_MARK_SCAN_CONTROL);
  ASSERT_NE(m_marks.GetMarkDialog(), nullptr);
  MoveWindowKeepingSize(m_marks.GetMarkDialog(), 123, 45);
  const RECT placed = DialogRect();
  const std::string path = Path("places.psa");
  ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs(path));
  const std::string text = tw::testing::ReadFile(path);
  const std::size_t element = text.find("<FlagpointDialogPosition");
  ASSERT_NE(element, std::string::npos) << text;
  EXPECT_NE(text.find("<Visible value=\"1\" />", element), std::string::npos) << text;
  EXPECT_NE(text.find("123", element), std::string::npos) << text;

  // Moved away, then the setup read again: the dialog goes back to its place.
  MoveWindowKeepingSize(m_marks.GetMarkDialog(), 300, 300);
  // The move is a change of the setup: it is offered for saving first, and dropped.
  m_driver.AnswerBox("Castview", "Save changes to program setup file?", IDNO);
  GetProgramSetupManager()->OpenRecentPSA(path);
  tw::mfc::TestDriver::PumpPending();
  RECT read = DialogRect();
  EXPECT_EQ(read.left, placed.left);
  EXPECT_EQ(read.top, placed.top);
  EXPECT_EQ(read.right - read.left, placed.right - placed.left);

  // Moved and remembered, then the setup restored: the saved place again.
  MoveWindowKeepingSize(m_marks.GetMarkDialog(), 400, 10);
  RealTime()->RememberControlPositions();
  EXPECT_EQ(m_marks.position.m_current.m_rect.left, 400);
  GetProgramSetupManager()->RestoreSetup();
  read = DialogRect();
  EXPECT_EQ(read.left, placed.left);
  EXPECT_EQ(read.top, placed.top);

  // The menu item is checked while the dialog exists; choosing it again closes it.
  EXPECT_EQ(Checked(ID_MARK_SCAN_CONTROL), 1);
  Command(ID_MARK_SCAN_CONTROL);
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(m_marks.GetMarkDialog(), nullptr);
  EXPECT_EQ(Checked(ID_MARK_SCAN_CONTROL), 0);
}

TEST_F(ControlWindows, ResetControlPositionsPutsTheMarkDialogAtTheHubsTopLeft) {
  Command(ID_RESET_CONTROL_POSITIONS);
  ASSERT_NE(m_marks.GetMarkDialog(), nullptr);
  RECT hub{};
  GetClientManager()->GetWindowRect(&hub);
  const RECT rect = DialogRect();
  EXPECT_EQ(rect.left, hub.left);
  EXPECT_EQ(rect.top, hub.top);
}

TEST_F(ControlWindows, NewInputSettingsReopenAShownMarkDialogInItsPlace) {
  Command(ID_MARK_SCAN_CONTROL);
  MoveWindowKeepingSize(m_marks.GetMarkDialog(), 77, 66);
  RealTime()->OnInputSettingsChange();
  tw::mfc::TestDriver::PumpPending();
  ASSERT_NE(m_marks.GetMarkDialog(), nullptr);
  EXPECT_EQ(DialogRect().left, 77);
  EXPECT_EQ(DialogRect().top, 66);
}

TEST_F(ControlWindows, NewInputSettingsAskForNmeaOnEveryScanExactlyWhenTheConfigurationAddsIt) {
  LoadConfiguration();
  CCTD* configuration = CCastviewCalculator::GetCTD();
  ASSERT_NE(configuration, nullptr);
  for (const int added : {1, 0}) {
    configuration->SetbNMEA_Added(added);
    CurrentSetup().m_bNmeaAppendToEveryScan = 1 - added;
    CurrentSetup().m_bNmeaAddToNavFileOnCtrlF7 = 1 - added;
    RealTime()->OnInputSettingsChange();
    EXPECT_EQ(CurrentSetup().m_bNmeaAppendToEveryScan, added);
    EXPECT_EQ(CurrentSetup().m_bNmeaAddToNavFileOnCtrlF7, added);
  }
}

}  // namespace
}  // namespace CV2004
