// A frame's menu bar on the screen: commands that stand on the bar itself
// show beside the pop-ups, and clicking one runs the frame's command.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>

#include "platform/gdi/QtBridge.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/screen/WindowView.h"

namespace {

constexpr UINT kPrint = 32775;
constexpr UINT kOpen = 32800;

class CommandFrame : public CFrameWnd {
 public:
  int printed = 0;
  void OnPrint() { ++printed; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandFrame, CFrameWnd)
  ON_COMMAND(kPrint, &CommandFrame::OnPrint)
END_MESSAGE_MAP()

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
    EXPECT_EQ(frame->printed, 1);
  }
  ::DestroyWindow(hwnd);
  tw::mfc::TestDriver::PumpPending();
}

}  // namespace
