// Dialogs driven as a user drives them: typing with the focus moving on,
// clicks, lists, check boxes and radio groups, data exchange with its
// standard messages, and the dialog keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"

namespace {

// Runs a settings dialog built from an in-memory template and checks it through a test driver that
// plays the user. Each scripted test hands the driver a callback before calling DoModal, because
// DoModal does not return until the dialog ends; the callback runs meanwhile and has to close the
// dialog by OK, Cancel or a key. The dialog's members carry values in and out through
// DoDataExchange, while its message handlers append to an event list that is compared afterwards.
// The last test needs no dialog and checks how dialog units turn into pixels.
constexpr int kName = 101, kCount = 102, kKind = 103, kLog = 104, kFast = 105, kSlow = 106, kApplyButton = 107;

// The order of the add calls is the tab order, so the name edit must stay directly before the
// count edit for the Tab test to hold. Positions and sizes are in dialog units, not pixels.
DLGTEMPLATE SettingsTemplate() {
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  t.caption = "Settings";
  t.cx = 200;
  t.cy = 120;
  auto add = [&](std::string cls, WORD id, DWORD style, std::string text, short x, short y, short cx, short cy) {
    DLGITEMTEMPLATE item;
    item.className = std::move(cls);
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.text = std::move(text);
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    t.items.push_back(item);
  };
  add(WC_EDIT, kName, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, "", 10, 10, 100, 12);
  add(WC_EDIT, kCount, WS_TABSTOP | WS_BORDER | ES_NUMBER, "", 10, 26, 40, 12);
  add(WC_COMBOBOX, kKind, WS_TABSTOP | CBS_DROPDOWNLIST, "", 10, 42, 80, 60);
  add(WC_BUTTON, kLog, WS_TABSTOP | BS_AUTOCHECKBOX, "Keep a log", 10, 58, 80, 10);
  // WS_GROUP starts the radio group here, and the next WS_GROUP, on the Apply button, ends it.
  // Without that second flag the group would run on into the push buttons.
  add(WC_BUTTON, kFast, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, "Fast", 10, 72, 40, 10);
  add(WC_BUTTON, kSlow, BS_AUTORADIOBUTTON, "Slow", 60, 72, 40, 10);
  add(WC_BUTTON, kApplyButton, WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, "Apply", 10, 90, 40, 14);
  add(WC_BUTTON, IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 100, 100, 40, 14);
  add(WC_BUTTON, IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 150, 100, 40, 14);
  return t;
}

class SettingsDialog : public CDialog {
 public:
  // The template is passed by pointer, and the tests declare it before the dialog so that it
  // outlives it.
  explicit SettingsDialog(const DLGTEMPLATE* t) { InitModalIndirect(t); }

  CString name = "first";
  int count = 5;
  int kind = 1;
  int log = 0;
  int speed = 0;
  std::vector<std::string> events;

  BOOL OnInitDialog() override {
    // The order matters: the combo box must be attached before strings can be added through
    // m_kind, and the base call comes last because it loads the members into the controls. With an
    // empty list, index 1 would have nothing to select.
    m_kind.SubclassDlgItem(kKind, this);
    // The item data is the first letter's character code, so "Lake" carries 76. The list style has
    // no sorting, which keeps the indexes in the order of adding: Sea 0, River 1, Lake 2.
    for (const char* k : {"Sea", "River", "Lake"}) m_kind.SetItemData(m_kind.AddString(k), static_cast<DWORD_PTR>(k[0]));
    return CDialog::OnInitDialog();
  }
  // Serves both directions: members to controls at the start, controls to members on OK. The range
  // check must directly follow the exchange of the count, since a failed check puts the focus on
  // the control exchanged last and abandons the remaining lines.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, kName, name);
    DDX_Text(dx, kCount, count);
    DDV_MinMaxInt(dx, count, 1, 100);
    DDX_CBIndex(dx, kKind, kind);
    DDX_Check(dx, kLog, log);
    // Takes the first button of the group and stores a zero-based position, so 0 is Fast and 1 is
    // Slow.
    DDX_Radio(dx, kFast, speed);
  }
  void OnNameKillFocus() {
    CWnd* focus = CWnd::GetFocus();
    // A null focus window is recorded as 0.
    events.push_back("name lost focus to " + std::to_string(focus ? focus->GetDlgCtrlID() : 0));
  }
  void OnKindChange() { events.push_back("kind " + std::to_string(m_kind.GetItemData(m_kind.GetCurSel()))); }
  void OnApply() { events.push_back("apply"); }

  CComboBox m_kind;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SettingsDialog, CDialog)
  ON_EN_KILLFOCUS(kName, &SettingsDialog::OnNameKillFocus)
  ON_CBN_SELCHANGE(kKind, &SettingsDialog::OnKindChange)
  ON_BN_CLICKED(kApplyButton, &SettingsDialog::OnApply)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Anything the driver did not expect fails the test; tests that provoke such a report put
    // their own handler in place first.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  tw::mfc::TestDriver driver;
};

TEST_F(DialogTest, ValuesGoInAndComeBackOnOkWithTheUsersNotices) {
  const DLGTEMPLATE t = SettingsTemplate();
  SettingsDialog dialog(&t);
  driver.OnDialog("Settings", [&](HWND d) {
    // Data exchange filled the controls before the user sees them.
    EXPECT_EQ(driver.Text(d, kName), "first");
    EXPECT_EQ(driver.Text(d, kCount), "5");
    EXPECT_EQ(driver.Text(d, kKind), "River");
    EXPECT_EQ(driver.CheckState(d, kFast), BST_CHECKED);
    // The last argument names the control that gets the focus after typing, which triggers the
    // kill-focus notice expected below.
    EXPECT_TRUE(driver.SetText(d, kName, "second", kCount));
    EXPECT_TRUE(driver.SetText(d, kCount, "42"));
    EXPECT_TRUE(driver.SelectCombo(d, kKind, "Lake"));
    EXPECT_TRUE(driver.Check(d, kLog));
    EXPECT_TRUE(driver.Click(d, kSlow));
    EXPECT_EQ(driver.CheckState(d, kFast), BST_UNCHECKED) << "a radio group has one choice";
    EXPECT_TRUE(driver.Click(d, kApplyButton));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "second");
  EXPECT_EQ(dialog.count, 42);
  EXPECT_EQ(dialog.kind, 2);
  EXPECT_EQ(dialog.log, 1);
  EXPECT_EQ(dialog.speed, 1);
  // The edit's kill-focus notice names the control the focus went to; the
  // combo's change notice sees the new selection's item data.
  const std::vector<std::string> expected = {"name lost focus to " + std::to_string(kCount), "kind 76", "apply"};
  EXPECT_EQ(dialog.events, expected);
  EXPECT_FALSE(IsWindow(dialog.m_kind.m_hWnd));
}

TEST_F(DialogTest, AnOutOfRangeValueKeepsTheDialogOpenWithTheStandardMessage) {
  const DLGTEMPLATE t = SettingsTemplate();
  SettingsDialog dialog(&t);
  // Queued before the dialog runs, because the box comes up inside the click on OK: 400 is above
  // the limit of 100.
  driver.AnswerBox("", "Please enter an integer between 1 and 100.", IDOK);
  driver.OnDialog("Settings", [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, kCount, "400"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(IsWindowVisible(d)) << "the dialog stays";
    EXPECT_EQ(GetFocus(), driver.Control(d, kCount)) << "the failing field has the focus";
    // The refused OK left the modal loop running, so the script must still end it.
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(driver.Boxes().size(), 1u);
  // The type also holds the button bits, hence the mask.
  EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(DialogTest, NumberEditsTakeDigitsOnlyAndKeysWorkAsInADialog) {
  const DLGTEMPLATE t = SettingsTemplate();
  SettingsDialog dialog(&t);
  driver.OnDialog("Settings", [&](HWND d) {
    // The edit's ES_NUMBER style drops the "x". The remaining 12 lies within 1 to 100, so the
    // Return key below can close the dialog with OK.
    EXPECT_TRUE(driver.SetText(d, kCount, "1x2"));
    EXPECT_EQ(driver.Text(d, kCount), "12");
    // Tab moves on to the next tab stop, Return presses the default button.
    SetFocus(driver.Control(d, kName));
    EXPECT_TRUE(driver.PressKey(VK_TAB));
    EXPECT_EQ(GetFocus(), driver.Control(d, kCount));
    EXPECT_TRUE(driver.PressKey(VK_TAB, /*shift=*/true));
    EXPECT_EQ(GetFocus(), driver.Control(d, kName));
    EXPECT_TRUE(driver.PressKey(VK_RETURN));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.count, 12);
}

TEST_F(DialogTest, EscapeCancelsAndAnUnansweredDialogIsReported) {
  const DLGTEMPLATE t = SettingsTemplate();
  {
    SettingsDialog dialog(&t);
    driver.OnDialog("Settings", [&](HWND) { EXPECT_TRUE(driver.PressKey(VK_ESCAPE)); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  std::vector<std::string> seen;
  driver.onUnexpected = [&](const std::string& what) { seen.push_back(what); };
  SettingsDialog dialog(&t);
  // No script is registered for this second dialog, so the driver reports it and it ends as
  // cancelled.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "dialog Settings");
}

TEST_F(DialogTest, DisabledAndHiddenControlsRefuseInput) {
  const DLGTEMPLATE t = SettingsTemplate();
  SettingsDialog dialog(&t);
  std::vector<std::string> seen;
  driver.OnDialog("Settings", [&](HWND d) {
    // Collects the two refusals below instead of failing on them; their order decides which text
    // is in seen[0] and which in seen[1].
    driver.onUnexpected = [&](const std::string& what) { seen.push_back(what); };
    ::EnableWindow(driver.Control(d, kApplyButton), FALSE);
    ::ShowWindow(driver.Control(d, kLog), SW_HIDE);
    EXPECT_FALSE(driver.Click(d, kApplyButton));
    EXPECT_FALSE(driver.Check(d, kLog));
    driver.onUnexpected = nullptr;
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  dialog.DoModal();
  // Counts just the "apply" entries, so other notices in the list do not affect the result.
  EXPECT_EQ(std::count(dialog.events.begin(), dialog.events.end(), "apply"), 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("is disabled"), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find("is hidden"), std::string::npos) << seen[1];
}

TEST(DialogUnits, FollowTheDialogFontAndStayTheSameEverywhere) {
  // The standard dialog font has base units 6 by 13: 4 horizontal units are
  // 6 pixels and 8 vertical units 13.
  const SIZE base = tw::mfc::DialogBaseUnits(tw::mfc::DialogFont());
  EXPECT_EQ(base.cx, 6);
  EXPECT_EQ(base.cy, 13);
  // Horizontally 1500 * 6 / 4 = 2250. Vertically 1500 * 13 / 8 = 2437.5, which must round up to
  // 2438 rather than be cut off.
  const RECT r = tw::mfc::DialogUnitsToPixels(RECT{0, 0, 1500, 1500}, base);
  EXPECT_EQ(r.right, 2250);
  EXPECT_EQ(r.bottom, 2438);
  // The sum lists the advance width of each character, W, i, d, t, h and the colon, 32 pixels in
  // all.
  EXPECT_EQ(tw::mfc::TextExtent(tw::mfc::DialogFont(), "Width:").cx, 11 + 3 + 6 + 3 + 6 + 3);
  // A larger font scales the same widths.
  CFont big;
  // The size is in tenths of a point, so 160 means 16 points.
  big.CreatePointFont(160, tw::mfc::kDialogFontFace);
  EXPECT_GT(tw::mfc::TextExtent(big, "Width:").cx, tw::mfc::TextExtent(tw::mfc::DialogFont(), "Width:").cx);
}

}  // namespace
