// A frame's menu bar on the screen: commands that stand on the bar itself
// show beside the pop-ups, and clicking one runs the frame's command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <functional>

#include "platform/gdi/QtBridge.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/screen/WindowView.h"

namespace {

constexpr UINT kPrint = 32775;
constexpr UINT kOpen = 32800;

constexpr UINT kWait = 32801;

class CommandFrame : public CFrameWnd {
 public:
  int printed = 0;
  std::function<void()> waiting;  // what a long command does in its wait
  void OnPrint() { ++printed; }
  void OnWait() {
    if (waiting) waiting();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandFrame, CFrameWnd)
  ON_COMMAND(kPrint, &CommandFrame::OnPrint)
  ON_COMMAND(kWait, &CommandFrame::OnWait)
END_MESSAGE_MAP()

QAction* ActionNamed(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

TEST(MenuBar, ACommandOnTheBarItselfShowsAndRuns) {
  tw::gdi::EnsureQtApplication();
  auto* frame = new CommandFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Viewer"));
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kOpen, "&Open...");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenu(bar, MF_STRING, kPrint, "&Print");
  ::SetMenu(frame->m_hWnd, bar);
  frame->ShowWindow(SW_SHOW);  // a hidden window takes no input
  const HWND hwnd = frame->m_hWnd;
  {
    tw::screen::WindowView view(hwnd);
    ASSERT_TRUE(view.Sync());
    auto* menuBar = view.Frame()->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    const QList<QAction*> actions = menuBar->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "&File");
    EXPECT_NE(actions[0]->menu(), nullptr);
    EXPECT_EQ(actions[1]->text(), "&Print");
    actions[1]->trigger();
    QApplication::processEvents();  // the command runs once the click's handling is over
    EXPECT_EQ(frame->printed, 1);
  }
  ::DestroyWindow(hwnd);
  tw::mfc::TestDriver::PumpPending();
}

// A command chosen from a pull-down runs once the pull-down's own handling of
// the click is over, as a posted command does: a long one whose wait changes
// the menu (the bar made anew, the old one deleted) leaves no pull-down in use
// deleted under the click.
TEST(MenuBar, APullDownsCommandRunsAfterItsClickSoItsWaitMayRemakeTheBar) {
  tw::gdi::EnsureQtApplication();
  auto* frame = new CommandFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Viewer"));
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kWait, "&Wait");
  AppendMenu(file, MF_STRING, kOpen, "&Open...");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  ::SetMenu(frame->m_hWnd, bar);
  frame->ShowWindow(SW_SHOW);
  const HWND hwnd = frame->m_hWnd;
  {
    tw::screen::WindowView view(hwnd);
    ASSERT_TRUE(view.Sync());
    view.Frame()->show();
    auto* menuBar = view.Frame()->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QPointer<QMenu> pullDown = menuBar->actions().at(0)->menu();
    ASSERT_FALSE(pullDown.isNull());
    bool ran = false, clickOver = false;
    frame->waiting = [&] {
      ran = true;
      // In the wait another item is checked: the bar is made anew and the old
      // one deleted as the wait's events go on.
      ::CheckMenuItem(bar, kOpen, MF_BYCOMMAND | MF_CHECKED);
      view.Sync();
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(clickOver) << "the command ran inside the pull-down's click";
    };
    pullDown->popup(QPoint(0, 0));
    QApplication::processEvents();
    QAction* chosen = ActionNamed(pullDown, "&Wait");
    ASSERT_NE(chosen, nullptr);
    QTest::mouseClick(pullDown, Qt::LeftButton, {}, pullDown->actionGeometry(chosen).center());
    clickOver = true;
    tw::mfc::TestDriver::PumpPending();
    QApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_NE(view.Frame()->findChild<QMenuBar*>(), nullptr);
  }
  ::DestroyWindow(hwnd);
  tw::mfc::TestDriver::PumpPending();
}

}  // namespace
