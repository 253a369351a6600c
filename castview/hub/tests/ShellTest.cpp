// The shell's small pieces: saved dialog positions, the date and number
// parsers, accelerators from a control, the modeless message box and the
// text viewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ModelessDialogPosition.h"
#include "castview/hub/ShellControls.h"
#include "castview/hub/ShellHelpers.h"
#include "libs/xml/TWLXML.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

using tw::testing::SandboxDir;

// Root object for the position tests: it reads and writes one position under a fixed element name.
// The child's result is returned unchanged, so a position that fails to read makes the whole root
// read fail.
class CPositionRoot : public TWLXML::IDocObj {
 public:
  LONG ReadXML(TWLXML::CInputNode* node) override { return node->ReadChildObject("FlagpointDialogPosition", &position); }
  LONG WriteXML(TWLXML::COutputNode* node) override {
    return node->WriteChildObject("FlagpointDialogPosition", &position);
  }
  CModelessDialogPosition position;
};

// Gives -1 when the file can't be opened and otherwise the result of reading the root, so a caller
// that expects 0 catches both kinds of failure.
LONG ReadRoot(const std::string& path, CPositionRoot* root) {
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  if (doc->Open(path.c_str()) != 0) return -1;
  return doc->GetRootNode("Root", root);
}

LONG WriteRoot(const std::string& path, CPositionRoot* root) {
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  if (doc->Open(path.c_str()) != 0) return -1;
  const LONG result = doc->AppendRootNode("Root", root);
  // Closed before returning because the callers read the same file back at once; the result of the
  // append is kept over the call.
  doc->Close();
  return result;
}

TEST(ModelessDialogPosition, WrittenAndReadBack) {
  CPositionRoot empty;
  ASSERT_EQ(WriteRoot("empty.xml", &empty), 0);
  CPositionRoot readEmpty;
  // Moved away from its initial 1, so the 1 expected below can only come from reading the file.
  readEmpty.position.m_bEmpty = 0;
  ASSERT_EQ(ReadRoot("empty.xml", &readEmpty), 0);
  EXPECT_EQ(readEmpty.position.m_bEmpty, 1);

  CPositionRoot placed;
  placed.position.m_rect = RECT{10, 20, 300, 200};
  placed.position.m_bEmpty = 0;
  placed.position.m_bVisible = 1;
  ASSERT_EQ(WriteRoot("placed.xml", &placed), 0);
  // Pins the text itself and not just the round trip: attribute order, the blank before the
  // closing slash, CR LF line ends and four blanks of indentation.
  EXPECT_NE(tw::testing::ReadFile("placed.xml")
                .find("<Rectangle left=\"10\" top=\"20\" right=\"300\" bottom=\"200\" />\r\n"
                      "    <Visible value=\"1\" />"),
            std::string::npos);
  CPositionRoot readPlaced;
  ASSERT_EQ(ReadRoot("placed.xml", &readPlaced), 0);
  EXPECT_TRUE(readPlaced.position == placed.position);
}

// A rectangle counts only with all four sides. Here left="1" is in the file, yet m_rect.left stays
// 0, the read still succeeds, and the Visible element after it is still applied.
TEST(ModelessDialogPosition, ARectangleWithoutBottomStaysEmptyButVisibleIsTaken) {
  tw::testing::WriteFile("partial.xml",
                         "<Root><FlagpointDialogPosition><Rectangle left=\"1\" top=\"2\" right=\"3\"/>"
                         "<Visible value=\"1\"/></FlagpointDialogPosition></Root>");
  CPositionRoot root;
  ASSERT_EQ(ReadRoot("partial.xml", &root), 0);
  EXPECT_EQ(root.position.m_bEmpty, 1);
  EXPECT_EQ(root.position.m_rect.left, 0);
  EXPECT_EQ(root.position.m_bVisible, 1);
  tw::testing::WriteFile("novisible.xml",
                         "<Root><FlagpointDialogPosition><Rectangle left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/>"
                         "</FlagpointDialogPosition></Root>");
  CPositionRoot noVisible;
  // The opposite case: the rectangle is complete, but a missing Visible fails the read and
  // m_bEmpty keeps its 1.
  EXPECT_EQ(ReadRoot("novisible.xml", &noVisible), TWLXML::XML_E_FAIL);
  EXPECT_EQ(noVisible.position.m_bEmpty, 1) << "the initial values";
}

TEST(ShellHelpers, DateAndTimeTexts) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // The refused texts each break one rule: month 13, day 32, an unknown month name, hour 24,
  // minute 60, no seconds. 1950 is refused as a four-digit year, while the two-digit 79 is taken
  // further down.
  const Case cases[] = {
      {"Mar 5 2013 14:07:59", true},      {"march 05 2013 14:07:59", true}, {"03/05/13 14:07:59", true},
      {"03/05/1950 14:07:59", false},     {"13/05/2013 10:00:00", false},   {"Mar 32 2013 14:07:59", false},
      {"Xyz 5 2013 14:07:59", false},     {"03/05/13 24:00:00", false},     {"03/05/79 10:60:00", false},
      {"03/05/2013 14:07", false},
  };
  for (const Case& c : cases) {
    struct tm out {};
    ASSERT_EQ(ParseDateTimeText(c.text, &out), c.accepted) << c.text;
    // The lower-case "march" text is checked for acceptance only; the other accepted texts all
    // stand for the same moment and share the values below.
    if (!c.accepted || c.text[0] == 'm') continue;
    EXPECT_EQ(out.tm_mday, 5) << c.text;
    // struct tm counts months from 0 and years from 1900, so March is 2 and 2013 is 113. The text
    // with the year 13 must give 113 too.
    EXPECT_EQ(out.tm_mon, 2) << c.text;
    EXPECT_EQ(out.tm_year, 113) << c.text;
    EXPECT_EQ(out.tm_hour, 14) << c.text;
    EXPECT_EQ(out.tm_min, 7) << c.text;
    EXPECT_EQ(out.tm_sec, 59) << c.text;
  }
  // A two-digit 79 stays in the 1900s while 13 above goes to the 2000s, so the change of century
  // lies somewhere between the two.
  struct tm y79 {};
  ASSERT_TRUE(ParseDateTimeText("03/05/79 10:00:00", &y79));
  EXPECT_EQ(y79.tm_year, 79);
}

TEST(ShellHelpers, NumberTexts) {
  struct Case {
    const char* text;
    bool allowMinus;
    bool number;
  };
  // An empty text passes as a number but a lone point does not. A minus needs allowMinus and has
  // to come first, one point at most is allowed, exponents are refused and leading zeros are fine.
  const Case cases[] = {{"", false, true},    {"12.5", false, true}, {"1.2.3", false, false}, {".", false, false},
                        {"-5", false, false}, {"-5", true, true},    {"5-", true, false},     {"1e5", false, false},
                        {"007", false, true}};
  for (const Case& c : cases) EXPECT_EQ(IsNumberText(c.text, c.allowMinus), c.number) << c.text;
  // 2 is used to show that YES is not tied to the value 1.
  EXPECT_STREQ(YesNoText(2), "YES");
  EXPECT_STREQ(YesNoText(0), "NO");
  EXPECT_EQ(Clamp(5, 1, 3), 3);
  EXPECT_EQ(Clamp(-5, 1, 3), 1);
  // Runs through 0 to 15 so that the types outside the list are checked to give false, not only
  // the listed ones to give true.
  for (int type = 0; type < 16; ++type)
    EXPECT_EQ(InstrumentSupportsWaterSampler(type),
              type == 2 || type == 3 || type == 5 || type == 7 || type == 8 || type == 11 || type == 15);
}

// OpenInNotepad finds its program through VISUAL, which points here at a recorder. The recorded
// arguments must equal the path plus one newline, so a name split at its blanks or cut at the
// semicolon would fail.
TEST(ShellHelpers, TheViewerGetsAPathWithBlanksAsOneArgument) {
  const auto viewer = tw::testing::WriteRecordingProgram("viewer");
  ::setenv("VISUAL", viewer.c_str(), 1);
  const std::string path = (SandboxDir() / "cast report; rm -rf x.txt").string();
  tw::testing::WriteFile(path, "report");
  EXPECT_EQ(OpenInNotepad(path), 1);
  EXPECT_EQ(tw::testing::RecordedArguments("viewer"), path + "\n");
  ::unsetenv("VISUAL");
}

// A main frame with the pump-on command.
constexpr UINT kPumpOn = 61330;
// Counts the commands instead of setting a flag, so a test can tell one delivery from two.
class CMainFrameStandIn : public CWnd {
 public:
  int pumpOn = 0;

 protected:
  void OnPumpOn() { ++pumpOn; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMainFrameStandIn, CWnd)
  ON_COMMAND(kPumpOn, &CMainFrameStandIn::OnPumpOn)
END_MESSAGE_MAP()

class CFrameHost : public CClientManagerHost {
 public:
  // The frame is only borrowed; the fixture owns it and declares it ahead of the host.
  explicit CFrameHost(CWnd* frame) : m_pFrame(frame) {}
  CWnd* GetMainWindow() override { return m_pFrame; }

 private:
  CWnd* m_pFrame;
};

// Members are destroyed in reverse order, so the hub goes before the host it points to, and the
// host before the frame.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns whatever the driver reports as unexpected into a test failure instead of letting it
    // pass unnoticed.
    m_driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // Ctrl+F2 is the only entry, which leaves other keys free to serve as the negative case.
    tw::mfc::AddAcceleratorResource(IDR_CASTVIEW_ACCELERATORS, {{FVIRTKEY | FCONTROL, VK_F2, kPumpOn}});
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Castview", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr));
    m_hub.SetHost(&m_host);
    SetClientManager(&m_hub);
  }
  void TearDown() override {
    // The global pointer is cleared first, so nothing that runs while the windows are destroyed
    // reaches the hub through it, and it never outlives m_hub.
    SetClientManager(nullptr);
    tw::mfc::DestroyThreadWindows();
  }
  tw::mfc::TestDriver m_driver;
  CMainFrameStandIn m_frame;
  CFrameHost m_host{&m_frame};
  CClientManagerImp m_hub;
};

TEST_F(Shell, CtrlF2OnAButtonOfAModelessDialogReachesTheMainFrame) {
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.caption = "Marks";
  t.cx = 120;
  t.cy = 40;
  tw::mfc::AddDialogItem(t, "Button", 1001, BS_PUSHBUTTON | WS_TABSTOP, "Mark", 10, 10, 50, 14);
  tw::mfc::AddDialogResource(30001, t);
  class CMarksDialog : public CTabToDialog {
   public:
    // The base part is constructed before button, so m_nWindowID is there to be handed on.
    CMarksDialog() : CTabToDialog(30001, nullptr), button(m_nWindowID) {}
    BOOL OnInitDialog() override {
      CTabToDialog::OnInitDialog();
      // Attaches the accelerator button class to the template's plain button; without this the key
      // press would never pass through CAcceleratorButton.
      button.SubclassDlgItem(1001, this);
      return TRUE;
    }
    CAcceleratorButton button;
  } dialog;
  ASSERT_TRUE(dialog.Create(30001, nullptr));
  dialog.ShowWindow(SW_SHOW);
  dialog.button.SetFocus();
  EXPECT_EQ(m_hub.GetActiveWindowID(), static_cast<int>(dialog.m_nWindowID)) << "the hub knows the active window";
  ASSERT_TRUE(m_driver.PressKey(VK_F2, false, true));
  EXPECT_EQ(m_frame.pumpOn, 1);
  // Ctrl+F3 has no accelerator entry, so the count must stay at 1.
  ASSERT_TRUE(m_driver.PressKey(VK_F3, false, true));
  EXPECT_EQ(m_frame.pumpOn, 1) << "another key is the button's own";
  // The dialog object is local, so its window is destroyed here rather than in TearDown, when the
  // object would already be gone.
  dialog.DestroyWindow();
}

TEST_F(Shell, TheModelessMessageBoxHoldsTheHubModalUntilClosed) {
  ASSERT_EQ(ShowModelessMessage("The connection to the acquisition program was lost.", "Castview", &m_frame), 1);
  // Lets messages already posted be handled before the box is looked up.
  tw::mfc::TestDriver::PumpPending();
  HWND box = tw::mfc::TestDriver::FindTopLevel("Castview");
  ASSERT_NE(box, nullptr);
  // The frame is the top-level of that caption too: take the one with the text.
  if (tw::mfc::TestDriver::Text(box, IDC_MESSAGE_TEXT).empty()) box = ::GetWindow(box, GW_HWNDNEXT);
  EXPECT_EQ(tw::mfc::TestDriver::Text(box, IDC_MESSAGE_TEXT), "The connection to the acquisition program was lost.");
  EXPECT_EQ(m_hub.GetModalStateCount(), 1);
  ASSERT_TRUE(m_driver.Click(box, IDOK));
  // The count is checked only after pumping, so work that the click left in the queue is finished
  // by then.
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(m_hub.GetModalStateCount(), 0);
}

}  // namespace
}  // namespace CV2004
