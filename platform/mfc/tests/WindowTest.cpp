// Windows as programs rely on them: the 44-byte placement record, show
// states with their WM_SIZE kinds, rectangles, creation refused by
// WM_CREATE, timers on the suite clock, modeless dialogs that delete
// themselves after they are destroyed, and calls from other threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Thread.h"

namespace {

// Exercises real window calls and records what the windows are told in return. Display notes its
// size kinds and timer ids and can refuse creation, so a test compares the recorded lists with the
// calls it made. Owned windows, the thread's caret, a dialog that deletes itself and calls from a
// worker thread follow, each in its own test. The windows here are mostly local objects, which the
// tests destroy explicitly before they go out of scope.
class Display : public CWnd {
 public:
  std::vector<UINT> sizes;
  std::vector<UINT_PTR> timers;
  bool refuse = false;
  int OnCreate(LPCREATESTRUCT) override { return refuse ? -1 : 0; }
  void OnSize(UINT type, int, int) override { sizes.push_back(type); }
  void OnTimer(UINT_PTR id) override { timers.push_back(id); }
};

TEST(Window, PlacementShowStatesAndRectangles) {
  Display display;
  ASSERT_TRUE(display.CreateEx(0, nullptr, "Fixed Display 1", 0x00CE0000, 100, 50, 300, 200, nullptr, nullptr));
  CRect window, client;
  display.GetWindowRect(&window);
  display.GetClientRect(&client);
  // Position plus size: 100 + 300 is 400 and 50 + 200 is 250. The client area below loses 8 in
  // width and 27 in height.
  EXPECT_EQ(window, CRect(100, 50, 400, 250));
  // A caption and a sizing frame: 4 pixels each side, 19 more on top.
  EXPECT_EQ(client, CRect(0, 0, 292, 173));
  display.ShowWindow(SW_SHOW);
  display.ShowWindow(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(display.IsZoomed());
  display.ShowWindow(SW_MINIMIZE);
  EXPECT_TRUE(display.IsIconic());
  WINDOWPLACEMENT placement;
  // Filled with junk first, so a field the call fails to write shows up; the length must come out
  // as 44 without being set beforehand.
  std::memset(&placement, 0xAB, sizeof placement);
  ASSERT_TRUE(display.GetWindowPlacement(&placement));
  EXPECT_EQ(placement.length, 44u);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(placement.flags, WPF_RESTORETOMAXIMIZED);
  // The normal rectangle survives both maximising and minimising, which is what lets the second
  // restore below bring it back.
  EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(100, 50, 400, 250));
  display.ShowWindow(SW_RESTORE);
  EXPECT_TRUE(display.IsZoomed()) << "a window minimised from maximised comes back maximised";
  display.ShowWindow(SW_RESTORE);
  display.GetWindowRect(&window);
  EXPECT_EQ(window, CRect(100, 50, 400, 250));
  // One entry for each of the five ShowWindow calls, in order; the first restore counts as
  // SIZE_MAXIMIZED.
  EXPECT_EQ(display.sizes, (std::vector<UINT>{SIZE_RESTORED, SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED}));

  // A stored placement puts the window back.
  placement.showCmd = SW_SHOWNORMAL;
  // Clears the flag that would send a later restore back to maximised.
  placement.flags = 0;
  placement.rcNormalPosition = CRect(10, 20, 210, 120);
  display.SetWindowPlacement(&placement);
  display.GetWindowRect(&window);
  EXPECT_EQ(window, CRect(10, 20, 210, 120));
  display.DestroyWindow();
}

// A display window owned by a main window (made with a child of it as its
// parent) goes while the main window is minimised and comes back with it;
// one the program hid stays hidden, and a window of no owner is left alone.
TEST(Window, OwnedWindowsAreHiddenWhileTheirOwnerIsMinimised) {
  // Records each show or hide notice with its status, which tells a change caused by the owner
  // from one the program asked for.
  class Shown : public CWnd {
   public:
    std::vector<std::pair<BOOL, UINT>> shows;
    void OnShowWindow(BOOL show, UINT status) override { shows.emplace_back(show, status); }
  };
  Display main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  CWnd hub;
  ASSERT_TRUE(hub.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 500, main.m_hWnd, nullptr));
  Shown plot, fixed, other;
  ASSERT_TRUE(plot.CreateEx(0, nullptr, "Plot", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, hub.m_hWnd, nullptr));
  ASSERT_TRUE(fixed.CreateEx(0, nullptr, "Fixed", WS_OVERLAPPEDWINDOW, 20, 20, 300, 200, main.m_hWnd, nullptr));
  ASSERT_TRUE(other.CreateEx(0, nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 300, 200, nullptr, nullptr));
  // The parent given was the child window hub, but a child cannot own a window, so ownership goes
  // to its top-level window.
  ASSERT_EQ(::GetWindow(plot.m_hWnd, GW_OWNER), main.m_hWnd);
  // Drops whatever creation recorded, so the lists below hold just the owner's changes.
  plot.shows.clear();

  main.ShowWindow(SW_MINIMIZE);
  EXPECT_FALSE(plot.IsWindowVisible());
  EXPECT_FALSE(fixed.IsWindowVisible());
  EXPECT_TRUE(other.IsWindowVisible());
  EXPECT_EQ(plot.shows, (std::vector<std::pair<BOOL, UINT>>{{FALSE, SW_PARENTCLOSING}}));
  EXPECT_TRUE(fixed.shows.empty()) << "a hidden window is not hidden again";
  // If this second minimise sent another notice, the exact list compared after the restore would
  // show it.
  main.ShowWindow(SW_MINIMIZE);  // (again: nothing more)
  main.ShowWindow(SW_RESTORE);
  EXPECT_TRUE(plot.IsWindowVisible());
  EXPECT_FALSE(fixed.IsWindowVisible()) << "the program had not shown it";
  EXPECT_EQ(plot.shows, (std::vector<std::pair<BOOL, UINT>>{{FALSE, SW_PARENTCLOSING}, {TRUE, SW_PARENTOPENING}}));

  // Hidden by the program while its owner is minimised: it stays hidden.
  main.ShowWindow(SW_MINIMIZE);
  // The window is already hidden by its owner, so this call has to cancel the return that the
  // owner's restore would bring.
  plot.ShowWindow(SW_HIDE);
  main.ShowWindow(SW_RESTORE);
  EXPECT_FALSE(plot.IsWindowVisible());
  // The owned windows go before main, whose destruction would otherwise take them with it.
  for (CWnd* w : {static_cast<CWnd*>(&other), static_cast<CWnd*>(&fixed), static_cast<CWnd*>(&plot)}) w->DestroyWindow();
  main.DestroyWindow();
}

// One caret a thread: made hidden, shown and hidden by count, replaced by
// the next window's, and gone with its window.
TEST(Window, TheCaretOfAThread) {
  Display first, second;
  ASSERT_TRUE(first.CreateEx(0, nullptr, "One", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(second.CreateEx(0, nullptr, "Two", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  tw::mfc::CaretState caret;
  EXPECT_FALSE(SetCaretPos(1, 1)) << "no caret yet";
  ASSERT_TRUE(CreateCaret(first.m_hWnd, nullptr, 1, 15));
  ASSERT_TRUE(tw::mfc::CaretOf(first.m_hWnd, &caret));
  EXPECT_FALSE(caret.shown) << "a new caret is hidden";
  // Takes no window because the caret belongs to the thread. With a caret of 1 by 15, the position
  // 16, 30 gives a rectangle ending at 17, 45.
  EXPECT_TRUE(SetCaretPos(16, 30));
  EXPECT_TRUE(ShowCaret(first.m_hWnd));
  EXPECT_FALSE(ShowCaret(second.m_hWnd)) << "not its caret";
  ASSERT_TRUE(tw::mfc::CaretOf(first.m_hWnd, &caret));
  EXPECT_TRUE(caret.shown);
  EXPECT_EQ(caret.rect.left, 16);
  EXPECT_EQ(caret.rect.top, 30);
  EXPECT_EQ(caret.rect.right, 17);
  EXPECT_EQ(caret.rect.bottom, 45);
  // Null stands for whichever window of this thread has the caret. Two hides need two shows, so
  // the single one that follows leaves it hidden.
  EXPECT_TRUE(HideCaret(nullptr));
  EXPECT_TRUE(HideCaret(nullptr));
  EXPECT_TRUE(ShowCaret(nullptr));
  ASSERT_TRUE(tw::mfc::CaretOf(first.m_hWnd, &caret));
  EXPECT_FALSE(caret.shown) << "hidden twice, shown once";
  // The second window's caret replaces it.
  ASSERT_TRUE(CreateCaret(second.m_hWnd, nullptr, 2, 10));
  // With a null result pointer the call just tells whether the window has the caret.
  EXPECT_FALSE(tw::mfc::CaretOf(first.m_hWnd, nullptr));
  POINT at{};
  ASSERT_TRUE(GetCaretPos(&at));
  // The new caret starts at 0 and does not take over the 16 of the one it replaced.
  EXPECT_EQ(at.x, 0);
  second.DestroyWindow();
  EXPECT_FALSE(tw::mfc::CaretOf(second.m_hWnd, nullptr));
  EXPECT_FALSE(GetCaretPos(&at)) << "gone with its window";
  first.DestroyWindow();
}

TEST(Window, CreationFailsWhenWmCreateRefuses) {
  Display display;
  display.refuse = true;
  EXPECT_FALSE(display.CreateEx(0, nullptr, "Plot", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  // After a refusal the object must not keep the handle of a window that no longer exists.
  EXPECT_EQ(display.m_hWnd, nullptr);
}

TEST(Window, TimersFireOnTheSuiteClock) {
  // Made before the timers are set, so they run on this clock and time moves by the amounts given
  // to PumpFor.
  tw::os::ManualClock clock;
  Display display;
  ASSERT_TRUE(display.CreateEx(0, nullptr, "Monitor", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  display.SetTimer(1, 2000);
  display.SetTimer(7, 125);
  tw::os::PumpFor(1999);
  EXPECT_EQ(std::count(display.timers.begin(), display.timers.end(), 1u), 0);
  // 1999 / 125 is 15.99, so the short timer has fired 15 times while the 2000 one is still a
  // millisecond away.
  EXPECT_EQ(std::count(display.timers.begin(), display.timers.end(), 7u), 15);
  tw::os::PumpFor(1);
  EXPECT_EQ(std::count(display.timers.begin(), display.timers.end(), 1u), 1);
  display.KillTimer(7);
  display.DestroyWindow();
}

// Deletes itself in PostNcDestroy, so it must be made with new and not be deleted by its maker.
// The count of live objects lets a test see the deletion without touching the freed dialog.
class ProgressDialog : public CDialog {
 public:
  static int alive;
  ProgressDialog() { ++alive; }
  ~ProgressDialog() override { --alive; }
  void PostNcDestroy() override { delete this; }
};
int ProgressDialog::alive = 0;

TEST(Window, AModelessDialogDeletesItselfAfterItsWindowIsGone) {
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  t.caption = "Uploading";
  t.cx = 100;
  t.cy = 40;
  auto* dialog = new ProgressDialog;
  ASSERT_TRUE(dialog->CreateIndirect(&t));
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(tw::mfc::TestDriver::FindTopLevel("Uploading"), dialog->m_hWnd);
  EXPECT_EQ(ProgressDialog::alive, 1);
  ::SendMessage(dialog->m_hWnd, WM_CLOSE, 0, 0);  // Cancel: EndDialog hides a modeless dialog
  // Closing has hidden the window but not destroyed it, so the object is still there.
  EXPECT_EQ(ProgressDialog::alive, 1);
  // The object is deleted during this call; the pointer must not be used afterwards.
  dialog->DestroyWindow();
  EXPECT_EQ(ProgressDialog::alive, 0);
}

TEST(Window, CallsFromAnotherThreadAreCarriedOutOnTheWindowsThread) {
  Display display;
  ASSERT_TRUE(display.CreateEx(0, nullptr, "Remote", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
  std::atomic<bool> done{false};
  std::string seen;
  tw::os::ScopedThread worker(tw::os::StartThread([&]() -> DWORD {
    ::SetWindowText(display.m_hWnd, "Remote - connected");
    ::MoveWindow(display.m_hWnd, 5, 6, 70, 80, TRUE);
    char buffer[64];
    ::GetWindowText(display.m_hWnd, buffer, sizeof buffer);
    // Written before done is set, so the test's thread reads a finished string.
    seen = buffer;
    done = true;
    KernelNotifyAll();
    return 0;
  }));
  // The window's thread has to run its loop here; without it the worker's calls would wait for an
  // answer and never finish.
  EXPECT_TRUE(tw::mfc::TestDriver::RunLoopUntil([&] { return done.load(); }));
  worker.StopAndJoin();
  EXPECT_EQ(seen, "Remote - connected");
  CRect r;
  display.GetWindowRect(&r);
  // Moved to 5, 6 with size 70 by 80, so the far corner is 75, 86.
  EXPECT_EQ(r, CRect(5, 6, 75, 86));
  display.DestroyWindow();
}

}  // namespace
