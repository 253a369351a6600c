// The common controls as programs use them: a tree with item data and its
// notices, a spin with its buddy, progress and status bars fed from a worker
// thread, tab controls that may refuse a change, IP addresses, list boxes.
#include <gtest/gtest.h>

#include "platform/mfc/Afx.h"
#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/Input.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Handles.h"
#include "platform/os/Thread.h"
#include "platform/testing/Sandbox.h"

namespace {

constexpr int kTree = 402, kSpin = 501, kBuddy = 502, kProgress = 503, kStatus = 504, kTab = 505, kAddress = 506,
              kList = 507, kLog = 508;

// The parent of the controls under test. It writes the notices it receives into a list of strings,
// so a test can compare both their content and their order, and its two flags choose how it
// answers tab changes and custom drawing.
class Host : public CWnd {
 public:
  std::vector<std::string> notices;
  bool refuseTabChange = false;
  bool paintItems = false;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // Each notice structure begins with an NMHDR, so the code is read first and then tells which
    // larger structure the pointer may be cast to.
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TVN_SELCHANGED) {
      auto* tv = reinterpret_cast<NMTREEVIEW*>(lParam);
      // Items are named by their item data, not by their text. The suffix tells a selection by
      // mouse from one made by the program.
      notices.push_back("selected " + std::to_string(tv->itemNew.lParam) + (tv->action == TVC_BYMOUSE ? " by mouse" : ""));
    } else if (header->code == TVN_ITEMEXPANDED) {
      notices.push_back("expanded " + std::to_string(reinterpret_cast<NMTREEVIEW*>(lParam)->itemNew.lParam));
    } else if (header->code == NM_DBLCLK && header->idFrom == kTree) {
      notices.push_back("double click");
    } else if (header->code == NM_CUSTOMDRAW) {
      auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
      // The answer to the first drawing stage decides whether a notice follows for each item. With
      // paintItems off, a repaint therefore leaves a single "paint" in the list.
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = paintItems ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        notices.push_back("paint");
        // TRUE marks the notice as handled, so the value in result is the one that counts.
        return TRUE;
      }
      // No answer is set here: the item goes on to the base class.
      if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) notices.push_back("paint item " + std::to_string(cd->nmcd.lItemlParam));
    } else if (header->code == TCN_SELCHANGING) {
      *result = refuseTabChange;
      return TRUE;
    } else if (header->code == UDN_DELTAPOS) {
      // Only recorded. The base class still answers, so the step itself goes ahead.
      notices.push_back("delta " + std::to_string(reinterpret_cast<NMUPDOWN*>(lParam)->iDelta));
    }
    return CWnd::OnNotify(wParam, lParam, result);
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  }
  // The controls are locals of the test bodies, so they are destroyed before their parent window
  // is.
  void TearDown() override { host.DestroyWindow(); }
  tw::mfc::TestDriver driver;
  Host host;
};

TEST_F(ControlsTest, TreeItemsCarryDataAndTellOfSelectionExpansionAndPainting) {
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 200, 300), &host, kTree));
  HTREEITEM ctd = tree.InsertItem("CTD");
  // The data values 1, 64 and 17 identify the items in the expected notices. Conductivity gets
  // none and so appears there as 0.
  tree.SetItemData(ctd, 1);
  HTREEITEM pressure = tree.InsertItem("Pressure", ctd);
  tree.SetItemData(pressure, 64);
  HTREEITEM depth = tree.InsertItem("Depth", ctd);
  tree.SetItemData(depth, 17);
  // Only the new item is placed by its text. Pressure and Depth keep the order in which they were
  // added, which the painting order below shows.
  HTREEITEM sorted = tree.InsertItem("Conductivity", ctd, TVI_SORT);
  EXPECT_EQ(tree.GetChildItem(ctd), sorted) << "sorted in before Pressure";
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_TRUE(tree.ItemHasChildren(ctd));
  EXPECT_EQ(tree.GetParentItem(pressure), ctd);
  EXPECT_EQ(tree.GetItemText(depth), "Depth");

  tree.Expand(ctd, TVE_EXPAND);  // the first expansion by program is announced
  tree.Expand(ctd, TVE_COLLAPSE);
  tree.Expand(ctd, TVE_EXPAND);  // later ones are not
  // Selected as a person would, which gives "by mouse". The SelectItem call further down changes
  // the selection by program and leaves the suffix out.
  EXPECT_TRUE(tw::mfc::SelectTreeItem(tree.m_hWnd, depth));
  EXPECT_EQ(tree.GetSelectedItem(), depth);
  tree.SelectItem(pressure);
  EXPECT_TRUE(tw::mfc::DoubleClick(tree.m_hWnd));
  // Turned on only now, so that the repaint reports its items one by one.
  host.paintItems = true;
  tree.Invalidate();
  tree.UpdateWindow();
  const std::vector<std::string> expected = {"expanded 1", "selected 17 by mouse", "selected 64", "double click",
                                             "paint", "paint item 1", "paint item 0", "paint item 64", "paint item 17"};
  EXPECT_EQ(host.notices, expected);
  tree.DeleteItem(ctd);
  // The other three items lie below CTD and go with it.
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.GetItemData(pressure), 0u) << "a deleted item's handle is refused, not followed";
}

// The keys of a tree, as the system's tree control takes them, whether a
// person presses them on the screen or a test does.
TEST_F(ControlsTest, ATreeIsWalkedWithItsKeys) {
  // The tree is CTD with Pressure and Depth, Units below Depth, Metres below Units, and then
  // Derived with Salinity. Everything starts closed, so only CTD and Derived can be reached at
  // first.
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 300), &host, kTree));
  HTREEITEM ctd = tree.InsertItem("CTD");
  HTREEITEM pressure = tree.InsertItem("Pressure", ctd);
  HTREEITEM depth = tree.InsertItem("Depth", ctd);
  HTREEITEM units = tree.InsertItem("Units", depth);
  HTREEITEM metres = tree.InsertItem("Metres", units);
  HTREEITEM derived = tree.InsertItem("Derived");
  HTREEITEM salinity = tree.InsertItem("Salinity", derived);
  ASSERT_TRUE(tw::mfc::FocusControl(tree.m_hWnd));
  // Presses a key and returns the selection that results, so each line below checks one step of a
  // single continuous walk. The steps depend on those before them.
  const auto key = [&](UINT vk) { EXPECT_TRUE(tw::mfc::PressKey(vk)); return tree.GetSelectedItem(); };
  const auto expanded = [&](HTREEITEM item) { return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
  EXPECT_EQ(key(VK_DOWN), ctd);  // nothing selected: the first item
  EXPECT_EQ(key(VK_DOWN), derived);  // CTD is closed
  EXPECT_EQ(key(VK_UP), ctd);
  EXPECT_EQ(key(VK_RIGHT), ctd);  // opens it
  EXPECT_TRUE(expanded(ctd));
  EXPECT_EQ(key(VK_RIGHT), pressure);  // then its first child
  EXPECT_EQ(key(VK_RIGHT), pressure);  // a leaf: nothing
  EXPECT_EQ(key(VK_DOWN), depth);
  EXPECT_EQ(key(VK_LEFT), ctd);  // a closed item: its parent
  EXPECT_EQ(key(VK_LEFT), ctd);  // an open one closes
  EXPECT_FALSE(expanded(ctd));
  EXPECT_EQ(key(VK_END), derived);
  EXPECT_EQ(key(VK_HOME), ctd);
  // CTD is selected, so only its branch opens. Derived stays closed, which is why End stops there
  // and not at Salinity.
  EXPECT_TRUE(tw::mfc::TypeCharacters("*"));  // everything below opens
  EXPECT_TRUE(expanded(ctd) && expanded(depth) && expanded(units));
  EXPECT_EQ(key(VK_END), derived);
  EXPECT_EQ(key(VK_UP), metres);
  // The open rows are now CTD, Pressure, Depth, Units, Metres and Derived. Page Down from Metres
  // stops at the last of them, and Page Up from there reaches the first.
  EXPECT_EQ(key(VK_NEXT), derived);
  EXPECT_EQ(key(VK_PRIOR), ctd);
  EXPECT_TRUE(tw::mfc::TypeCharacters("-"));
  EXPECT_FALSE(expanded(ctd));
  EXPECT_TRUE(tw::mfc::TypeCharacters("+"));
  EXPECT_TRUE(expanded(ctd));
  // A double click opens and closes an item with children; on a leaf it is the parent's to take.
  tree.SelectItem(derived);
  EXPECT_TRUE(tw::mfc::DoubleClick(tree.m_hWnd));
  EXPECT_TRUE(expanded(derived));
  EXPECT_TRUE(tw::mfc::DoubleClick(tree.m_hWnd));
  EXPECT_FALSE(expanded(derived));
  // Keys on an empty tree do nothing, and nothing breaks.
  tree.DeleteAllItems();
  // With no items there is nothing to select, so each key must leave the selection null.
  for (UINT vk : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT})
    EXPECT_EQ(key(vk), nullptr);
  EXPECT_TRUE(tw::mfc::TypeCharacters("+-* "));
  (void)salinity;
}

TEST_F(ControlsTest, ASpinStepsItsBuddyWithinItsRange) {
  CEdit buddy;
  ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(0, 0, 40, 20), &host, kBuddy));
  CSpinButtonCtrl spin;
  // UDS_AUTOBUDDY takes the window that precedes the spin as its buddy, so the edit has to be
  // created first.
  ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, CRect(40, 0, 56, 20),
                          &host, kSpin));
  EXPECT_EQ(spin.GetBuddy(), &buddy);
  spin.SetRange32(1, 1500);
  spin.SetPos32(999);
  CString text;
  buddy.GetWindowText(text);
  EXPECT_EQ(text, "999");
  EXPECT_TRUE(tw::mfc::Spin(spin.m_hWnd, 1));
  buddy.GetWindowText(text);
  // A spin writes its number with a thousands separator unless its style turns that off.
  EXPECT_EQ(text, "1,000");
  // The text is changed behind the spin's back. The next step must start from the buddy's 1499 and
  // not from the spin's own 1000: the first step gives 1500 and the second has nowhere to go.
  buddy.SetWindowText("1499");
  EXPECT_TRUE(tw::mfc::Spin(spin.m_hWnd, 1));
  EXPECT_TRUE(tw::mfc::Spin(spin.m_hWnd, 1));
  EXPECT_EQ(spin.GetPos32(), 1500) << "held at the top of the range";
  // The step that was held at the limit is announced like the others.
  EXPECT_EQ(host.notices, (std::vector<std::string>{"delta 1", "delta 1", "delta 1"}));
}

TEST_F(ControlsTest, AWorkerFeedsProgressAndStatusBarsThroughTheWindowsThread) {
  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &host, kProgress));
  CStatusBarCtrl status;
  ASSERT_TRUE(status.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &host, kStatus));
  // Right edges of the parts in pixels. The -1 lets the last part run to the end of the bar.
  int edges[] = {100, 200, 300, -1};
  status.SetParts(4, edges);
  progress.SetRange(0, 100);
  progress.SetStep(5);
  std::atomic<bool> done{false};
  // SendMessage to a window of another thread waits until that thread handles the message. The
  // test thread must therefore run its message loop while the worker is busy; joining the worker
  // first would leave each waiting for the other.
  tw::os::ScopedThread worker(tw::os::StartThread([&]() -> DWORD {
    for (int i = 0; i < 3; ++i) ::SendMessage(progress.m_hWnd, PBM_STEPIT, 0, 0);
    ::SendMessage(status.m_hWnd, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("Scans: 1200"));
    done = true;
    KernelNotifyAll();
    return 0;
  }));
  EXPECT_TRUE(tw::mfc::TestDriver::RunLoopUntil([&] { return done.load(); }));
  worker.StopAndJoin();
  // Three steps of 5 from the start of the range.
  EXPECT_EQ(progress.GetPos(), 15);
  EXPECT_EQ(status.GetText(2), "Scans: 1200");
  EXPECT_NE(tw::mfc::TestDriver::Render(host.m_hWnd).find("panes=[\"\",\"\",\"Scans: 1200\",\"\"]"), std::string::npos);
  progress.SetPos(98);
  // 98 + 5 = 103 passes the end at 100, and the bar goes on from 3.
  progress.StepIt();
  EXPECT_EQ(progress.GetPos(), 3) << "past the end the bar starts again";
}

TEST_F(ControlsTest, TabsListBoxesAndAddresses) {
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, kTab));
  tabs.InsertItem(0, "Serial Ports");
  tabs.InsertItem(1, "Water Sampler");
  EXPECT_TRUE(tw::mfc::SelectTab(tabs.m_hWnd, 1));
  host.refuseTabChange = true;
  // The host's nonzero answer to TCN_SELCHANGING refuses the change, so the second tab stays
  // selected.
  EXPECT_FALSE(tw::mfc::SelectTab(tabs.m_hWnd, 0));
  EXPECT_EQ(tabs.GetCurSel(), 1);

  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL, CRect(0, 0, 100, 100), &host, kList));
  // AddString returns the index at which sorting placed the text, and the data goes to that index.
  // It is the last digit of the name, '2' for "TWL 72", and has to move along when a later name is
  // sorted in before it.
  for (const char* name : {"TWL 72", "TWL 66", "twl 69"}) list.SetItemData(list.AddString(name), name[5]);
  // A comparison by case would put "twl 69" after both upper-case names.
  EXPECT_EQ(tw::mfc::TestDriver::Items(host.m_hWnd, kList), (std::vector<std::string>{"TWL 66", "twl 69", "TWL 72"}));
  EXPECT_TRUE(tw::mfc::SelectListItems(list.m_hWnd, {0, 2}));
  int selected[4] = {};
  EXPECT_EQ(list.GetSelItems(4, selected), 2);
  // Items 0 and 2 were chosen, so selected[1] is 2, the index of "TWL 72".
  EXPECT_EQ(list.GetItemData(selected[1]), static_cast<DWORD_PTR>('2'));
  EXPECT_EQ(list.FindStringExact(-1, "TWL 69"), 1) << "found regardless of case";
  // Tab stops in dialog units (6 pixels to 4 units): none is every 32, one is
  // an interval, several are places followed by the last interval.
  const tw::mfc::WindowData& data = *tw::mfc::FindWindowData(list.m_hWnd);
  // 32 units are 32 * 6 / 4 = 48 pixels. The stops repeat until one lies beyond the requested
  // width of 100.
  EXPECT_EQ(tw::mfc::ListTabStops(data, 100), (std::vector<int>{48, 96, 144}));
  const int every = 20, places[] = {10, 50, 60};
  EXPECT_TRUE(list.SetTabStops(1, &every));
  // 20 units are 30 pixels, repeated past 70.
  EXPECT_EQ(tw::mfc::ListTabStops(data, 70), (std::vector<int>{30, 60, 90}));
  EXPECT_TRUE(list.SetTabStops(3, places));
  // 10, 50 and 60 units are 15, 75 and 90 pixels. The last interval, 10 units or 15 pixels, then
  // carries on to 105.
  EXPECT_EQ(tw::mfc::ListTabStops(data, 100), (std::vector<int>{15, 75, 90, 105}));

  CIPAddressCtrl address;
  ASSERT_TRUE(address.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 20), &host, kAddress));
  EXPECT_TRUE(address.IsBlank());
  EXPECT_TRUE(tw::mfc::SetIPAddress(address.m_hWnd, static_cast<DWORD>(MAKEIPADDRESS(192, 168, 1, 20))));
  BYTE a, b, c, d;
  // The result counts the fields that are filled in, here all four.
  EXPECT_EQ(address.GetAddress(a, b, c, d), 4);
  EXPECT_EQ(d, 20);
  // A field holds one byte, so 300 is refused.
  EXPECT_FALSE(tw::mfc::EnterText(address.m_hWnd, "300.1.1.1"));
}

// A log written at its end is followed as it grows, the person may scroll
// back to read (the view then stays put) and scrolling to the end follows
// again; a plain edit's top still goes back to the start with new text.
TEST_F(ControlsTest, AMultiLineEditFollowsItsNewestTextUnlessScrolledBack) {
  CEdit log;
  ASSERT_TRUE(log.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                         CRect(0, 0, 300, 100), &host, kLog));
  // Adds a line the way a program logs: the selection is dropped and the text goes in at the
  // caret, which then stands behind it for the next line.
  const auto append = [&](const std::string& line) {
    log.SetSel(-1, -1);
    log.ReplaceSel((line + "\r\n").c_str());
  };
  const auto firstVisible = [&] { return static_cast<int>(log.SendMessage(EM_GETFIRSTVISIBLELINE)); };
  const auto lastVisible = [&] {
    const tw::mfc::WindowData& w = *tw::mfc::FindWindowData(log.m_hWnd);
    return firstVisible() + tw::mfc::VisibleLineCount(w) - 1;
  };
  append("first");
  EXPECT_EQ(firstVisible(), 0) << "a short text is shown from its top";
  for (int i = 1; i < 40; ++i) append("reply " + std::to_string(i));
  // Each of the 40 entries ends in a line break, so the edit counts 41 lines and the last index is
  // 40.
  const int lastLine = static_cast<int>(log.SendMessage(EM_GETLINECOUNT)) - 1;  // the empty line after the newest
  EXPECT_GT(firstVisible(), 0);
  EXPECT_EQ(lastVisible(), lastLine) << "the newest reply is in view";

  // The person scrolls back three lines: new text leaves the view there.
  const int before = firstVisible();
  for (int i = 0; i < 3; ++i) log.SendMessage(WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(firstVisible(), before - 3);
  append("armed");
  EXPECT_EQ(firstVisible(), before - 3) << "what the person reads stays";
  ASSERT_TRUE(tw::mfc::ScrollEdit(log.m_hWnd, 2));
  append("more");
  EXPECT_EQ(firstVisible(), 2);

  // Back at the end, the view follows again.
  ASSERT_TRUE(tw::mfc::ScrollEdit(log.m_hWnd, -1));
  append("newest");
  EXPECT_EQ(lastVisible(), static_cast<int>(log.SendMessage(EM_GETLINECOUNT)) - 1);
  // A page back and then more lines down than that page held, so the view arrives at the end
  // through scroll messages alone.
  log.SendMessage(WM_VSCROLL, SB_PAGEUP);
  for (int i = 0; i < 20; ++i) log.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  append("after the person's own scroll to the end");
  EXPECT_EQ(lastVisible(), static_cast<int>(log.SendMessage(EM_GETLINECOUNT)) - 1) << "a scroll that reaches the end follows";

  // A caret at the top keeps the top in view; the caret is scrolled to on request.
  log.SetWindowText("one\r\ntwo");
  EXPECT_EQ(firstVisible(), 0);
  // A multiline edit answers TRUE even when the text is too short to move, so the result says
  // nothing about whether it scrolled.
  EXPECT_EQ(log.SendMessage(EM_LINESCROLL, 0, 5), TRUE);
  EXPECT_EQ(firstVisible(), 0) << "nothing to scroll in two lines";
}

// A renderer shows a control as its class draws it unless the program's
// object paints it itself: a coloured label is a static that paints itself.
class PaintedLabel : public CStatic {
 public:
  // Shows how often the object was really asked to paint, which is how the test sees that an
  // answer was remembered.
  int paints = 0;

 protected:
  void OnPaint() override {
    // Clears the update region. A paint handler that leaves it invalid is sent WM_PAINT again and
    // again.
    ValidateRect(nullptr);
    ++paints;
  }
};

TEST_F(ControlsTest, AStaticWhoseObjectPaintsItIsToldFromOneThatLeavesItToItsClass) {
  PaintedLabel painted;
  CStatic plain, attached;
  ASSERT_TRUE(painted.Create("AFM", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(0, 0, 100, 20), &host, 1));
  ASSERT_TRUE(plain.Create("COM 1", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(0, 20, 100, 40), &host, 2));
  // Made through the plain window call, so no CWnd object belongs to it.
  const HWND bare = ::CreateWindowEx(0, "Static", "4800", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 40, 100, 20, host.m_hWnd,
                                     reinterpret_cast<HMENU>(3), nullptr, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(tw::mfc::PaintsItself(painted.m_hWnd));
  EXPECT_EQ(painted.paints, 1) << "one paint tells";
  EXPECT_TRUE(tw::mfc::PaintsItself(painted.m_hWnd));
  EXPECT_EQ(painted.paints, 1) << "and is remembered";
  EXPECT_FALSE(tw::mfc::PaintsItself(plain.m_hWnd));
  EXPECT_FALSE(tw::mfc::PaintsItself(bare)) << "no object";
  // An object attached without taking the window's messages paints nothing.
  ASSERT_TRUE(attached.Attach(bare));
  EXPECT_FALSE(tw::mfc::PaintsItself(bare));
  // Gives the window back before the object goes out of scope, because the destructor of a CWnd
  // destroys the window it still holds.
  attached.Detach();
  EXPECT_FALSE(tw::mfc::PaintsItself(nullptr));
}

TEST(CommonDialogs, FilesAreCheckedPromptedAndTakeTheDefaultExtension) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  const auto folder = tw::testing::SandboxDir();
  tw::testing::WriteFile(folder / "cast.psa", "<Setup/>");
  // Save: an existing file is only overwritten after a Yes.
  driver.AnswerFileDialog((folder / "cast").string());
  driver.AnswerBox("Save As", "cast.psa already exists.\nDo you want to replace it?", IDNO);
  driver.AnswerFileDialog((folder / "other").string());
  CFileDialog save(FALSE, "psa", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Program setup (*.psa)|*.psa||");
  EXPECT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), (folder / "other.psa").string().c_str());
  EXPECT_EQ(save.GetFileExt(), "psa");
  EXPECT_EQ(driver.FileRequests()[0].filter, "Program setup (*.psa)|*.psa||");
  // Open several files; a missing one is refused with the file-not-found box.
  tw::testing::WriteFile(folder / "b.cnv", "x");
  // The first answer names a file that does not exist. After its box the dialog asks again and
  // receives the two existing files.
  driver.AnswerFileDialog(std::vector<std::string>{(folder / "missing.cnv").string()});
  driver.AnswerBox("Open", (folder / "missing.cnv").string() + "\nFile not found.\nCheck the file name and try again.", IDOK);
  driver.AnswerFileDialog(std::vector<std::string>{(folder / "cast.psa").string(), (folder / "b.cnv").string()});
  CFileDialog open(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, "All files (*.*)|*.*||");
  EXPECT_EQ(open.DoModal(), IDOK);
  std::vector<std::string> chosen;
  // GetNextPathName moves the position on and sets it to null after the last name, which ends the
  // loop.
  for (void* pos = open.GetStartPosition(); pos;) chosen.push_back(open.GetNextPathName(pos).str());
  EXPECT_EQ(chosen, (std::vector<std::string>{(folder / "cast.psa").string(), (folder / "b.cnv").string()}));
  // Headless without an answer a dialog is cancelled.
  tw::mfc::RendererScope headless(nullptr);
  CFileDialog nobody(TRUE);
  EXPECT_EQ(nobody.DoModal(), IDCANCEL);
}

// The folder browser's callback. Once the dialog is ready it selects the folder handed over in the
// browse structure's lParam; TRUE says that the data is a path and not an item list.
int Preselect(HWND browser, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED) ::SendMessage(browser, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

TEST(CommonDialogs, TheFolderBrowserOffersThePreselectionAndGivesTheChoice) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.AnswerFolderDialog("/data/output");
  // The browser writes the chosen folder's bare name here, so the buffer needs room for MAX_PATH
  // characters.
  char name[MAX_PATH] = {};
  BROWSEINFO info;
  info.lpszTitle = "Select Output Directory";
  info.pszDisplayName = name;
  info.lpfn = &Preselect;
  info.lParam = reinterpret_cast<LPARAM>("/data/previous");
  LPITEMIDLIST list = SHBrowseForFolder(&info);
  ASSERT_NE(list, nullptr);
  char path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDList(list, path));
  // The caller owns the returned item list and has to free it.
  ILFree(list);
  EXPECT_STREQ(path, "/data/output");
  EXPECT_STREQ(name, "output");
  // The request holds the preselected folder, which shows that the callback's selection reached
  // the dialog.
  EXPECT_EQ(driver.FolderRequests()[0].initialFolder, "/data/previous");
  EXPECT_EQ(driver.FolderRequests()[0].title, "Select Output Directory");
}

}  // namespace
