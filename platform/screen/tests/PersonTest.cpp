// A person's hand on the screen renderer: a push button held down stays down
// through the renderer's syncs and clicks when it is let go (the screen map
// counting the clicks handed on and handled); a pull-down of
// the menu bar works whenever it opens, its items set by the command-update
// handlers as it opens, and the bar is not rebuilt under an open pull-down;
// the screen map tells a window the program disabled; a static text that the
// program paints itself is shown as it paints it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <algorithm>
#include <sstream>

#include "platform/gdi/QtBridge.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/ShownLines.h"
#include "platform/mfc/TestDriver.h"
#include "platform/screen/ScreenMap.h"
#include "platform/screen/WindowView.h"

namespace {

constexpr UINT kGo = 100;
constexpr UINT kShowCursor = 32801;

class Viewer : public CFrameWnd {
 public:
  int clicks = 0;
  bool cursorShown = false;
  void OnGo() { ++clicks; }
  void OnShowCursor() { cursorShown = !cursorShown; }
  void OnUpdateShowCursor(CCmdUI* ui) { ui->SetCheck(cursorShown ? 1 : 0); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Viewer, CFrameWnd)
  ON_BN_CLICKED(kGo, &Viewer::OnGo)
  ON_COMMAND(kShowCursor, &Viewer::OnShowCursor)
  ON_UPDATE_COMMAND_UI(kShowCursor, &Viewer::OnUpdateShowCursor)
END_MESSAGE_MAP()

class Person : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::gdi::EnsureQtApplication();
    frame = new Viewer;
    ASSERT_TRUE(frame->Create(nullptr, "Viewer"));
    HMENU bar = CreateMenu();
    HMENU view = CreatePopupMenu();
    AppendMenu(view, MF_STRING, kShowCursor, "Show &Cursor Position");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    ::SetMenu(frame->m_hWnd, bar);
    ASSERT_TRUE(go.Create("&Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34), frame, kGo));
    ASSERT_TRUE(name.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(100, 10, 200, 30), frame, 101));
    frame->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    ::DestroyWindow(frame->m_hWnd);
    tw::mfc::TestDriver::PumpPending();
  }
  Viewer* frame = nullptr;
  CButton go;
  CEdit name;
};

TEST_F(Person, AHeldButtonStaysDownThroughSyncsAndClicksWhenLetGo) {
  tw::screen::WindowView view(frame->m_hWnd);
  ASSERT_TRUE(view.Sync());
  view.Frame()->show();
  auto* button = qobject_cast<QPushButton*>(view.WidgetOf(go.m_hWnd));
  ASSERT_NE(button, nullptr);
  for (int round = 0; round < 3; ++round) {
    name.SetFocus();  // the focus is elsewhere when the hand comes down
    view.Sync();
    QTest::mousePress(button, Qt::LeftButton);
    // The renderer syncs every few milliseconds while the hand is down.
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(view.Sync());
      QApplication::processEvents();
    }
    EXPECT_TRUE(button->isDown()) << "a sync lets the person hold the button";
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(frame->clicks, round + 1);
    EXPECT_FALSE(button->isDown());
  }
  // The screen map tells a test driving the program that each click reached
  // the model and that its handler returned.
  const std::string map = tw::screen::DescribeScreen([](const QWidget*) -> HWND { return nullptr; });
  EXPECT_NE(map.find("\t&Go\t3\t3\n"), std::string::npos) << map;
  // The program's own BM_SETSTATE still moves it.
  go.SetState(TRUE);
  view.Sync();
  EXPECT_TRUE(button->isDown());
  go.SetState(FALSE);
  view.Sync();
  EXPECT_FALSE(button->isDown());
  view.Frame()->hide();
}

TEST_F(Person, APullDownWorksWhenItOpensAndKeepsItsBarWhileOpen) {
  tw::screen::WindowView view(frame->m_hWnd);
  ASSERT_TRUE(view.Sync());
  view.Frame()->show();
  auto* bar = view.Frame()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  for (int round = 0; round < 2; ++round) {
    QMenu* menu = bar->actions().at(0)->menu();
    ASSERT_NE(menu, nullptr);
    menu->popup(view.Frame()->mapToGlobal(QPoint(0, 0)));  // its handler runs long after the bar was built
    QApplication::processEvents();
    ASSERT_EQ(menu->actions().size(), 1);
    QPointer<QAction> item = menu->actions().at(0);
    EXPECT_EQ(item->isChecked(), round == 1) << "the check mark the update handler set";
    // The window layer's menu changed as it opened; the open pull-down stays.
    view.Sync();
    ASSERT_FALSE(item.isNull()) << "the bar was rebuilt under the open pull-down";
    item->trigger();
    menu->hide();
    QApplication::processEvents();
    EXPECT_EQ(frame->cursorShown, round == 0);
    view.Sync();
    QApplication::processEvents();
    bar = qobject_cast<QMenuBar*>(view.Frame()->layout()->menuBar());
    ASSERT_NE(bar, nullptr);
  }
  view.Frame()->hide();
}


// A program disables its main window while it talks to an instrument: the
// screen map says so, so that a test driving it waits for the exchange.
TEST_F(Person, TheScreenMapTellsAWindowThatTheProgramDisabled) {
  tw::screen::WindowView view(frame->m_hWnd);
  ASSERT_TRUE(view.Sync());
  view.Frame()->show();
  const auto windowLine = [&view] {
    const std::string map = tw::screen::DescribeScreen([&view](const QWidget* w) { return view.HwndOf(w); });
    const std::size_t at = map.find("window\tViewer\t");
    return at == std::string::npos ? std::string() : map.substr(at, map.find('\n', at) - at);
  };
  ASSERT_FALSE(windowLine().empty());
  EXPECT_EQ(windowLine().back(), '1') << windowLine();
  frame->EnableWindow(FALSE);
  EXPECT_EQ(windowLine().back(), '0') << windowLine();
  frame->EnableWindow(TRUE);
  EXPECT_EQ(windowLine().back(), '1') << windowLine();
  view.Frame()->hide();
}

// A log written at its end shows its newest line on the screen, the scroll
// bar at its end; a person who scrolls back reads on undisturbed while lines
// come, and at the end again sees each new one.
TEST_F(Person, ALogFollowsItsNewestLineOnTheScreenUnlessThePersonScrolledBack) {
  CEdit log;
  ASSERT_TRUE(log.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                         CRect(10, 40, 300, 160), frame, 102));
  tw::screen::WindowView view(frame->m_hWnd);
  ASSERT_TRUE(view.Sync());
  view.Frame()->show();
  const auto append = [&](const std::string& line) {
    log.SetSel(-1, -1);
    log.ReplaceSel((line + "\r\n").c_str());
    ASSERT_TRUE(view.Sync());
    QApplication::processEvents();
  };
  // The lines the screen shows whole, as the screen map reads them.
  const auto shownLines = [&view] {
    const std::string map = tw::screen::DescribeScreen([&view](const QWidget* w) { return view.HwndOf(w); });
    std::vector<std::string> lines;
    std::istringstream rows(map);
    for (std::string row; std::getline(rows, row);)
      if (row.starts_with("line\t")) lines.push_back(row.substr(row.rfind('\t') + 1));
    return lines;
  };
  const auto shows = [&](const std::string& text) {
    const auto lines = shownLines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  };
  auto* edit = qobject_cast<QPlainTextEdit*>(view.WidgetOf(log.m_hWnd));
  ASSERT_NE(edit, nullptr);
  QScrollBar* bar = edit->verticalScrollBar();
  for (int i = 0; i < 30; ++i) append("reply " + std::to_string(i));
  EXPECT_TRUE(shows("reply 29"));
  EXPECT_FALSE(shows("reply 0"));
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum()) << "the thumb at the end";

  bar->setValue(0);  // the person drags the thumb to the top
  EXPECT_EQ(log.SendMessage(EM_GETFIRSTVISIBLELINE), 0);
  append("armed");
  EXPECT_TRUE(shows("reply 0")) << "what the person reads stays";
  EXPECT_EQ(bar->value(), 0);

  bar->setValue(bar->maximum());
  append("newest");
  EXPECT_TRUE(shows("newest"));
  EXPECT_TRUE(shows("armed"));
  EXPECT_EQ(bar->value(), bar->maximum());
  view.Frame()->hide();
}

// A frame inside the main window shows its title bar with its title as the
// program keeps it current; the screen map reads the title as painted.
TEST_F(Person, AChildFramesCaptionIsPaintedAndKeptCurrent) {
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "Serial Port - COM1, Baud Rate 9600",
                             WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, 10, 40, 360, 120, frame->m_hWnd, nullptr));
  tw::screen::WindowView view(frame->m_hWnd);
  ASSERT_TRUE(view.Sync());
  view.Frame()->show();
  const auto paintedCaption = [&] {
    ASSERT_TRUE(view.Sync());
    view.WidgetOf(child.m_hWnd)->grab();  // painted as the screen paints it
  };
  const auto captionLine = [&view] {
    const std::string map = tw::screen::DescribeScreen([&view](const QWidget* w) { return view.HwndOf(w); });
    const std::size_t at = map.find("caption\t");
    return at == std::string::npos ? std::string() : map.substr(at, map.find('\n', at) - at);
  };
  paintedCaption();
  EXPECT_TRUE(captionLine().ends_with("\tSerial Port - COM1, Baud Rate 9600")) << captionLine();
  child.SetWindowText("Serial Port - Not Connected");
  paintedCaption();
  EXPECT_TRUE(captionLine().ends_with("\tSerial Port - Not Connected")) << captionLine();
  // The title bar lies above the client area, where the window's own children go.
  std::istringstream fields(captionLine());
  std::string kind, id;
  int x = 0, y = 0, w = 0, h = 0;
  fields >> kind >> id >> x >> y >> w >> h;
  EXPECT_EQ(h, GetSystemMetrics(SM_CYCAPTION));
  EXPECT_GT(w, 300);
  view.Frame()->hide();
}

// A status bar draws each pane between the edges the program set; the
// screen map tells which texts can be read whole: not one cut at its pane's
// end, nor one under a window of the bar's own (a progress bar).
TEST_F(Person, AStatusBarsPanesAreDrawnWhereTheProgramPutThemAndTellWhatIsLegible) {
  CStatusBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 300, 600, 322), frame, 103));
  int edges[] = {150, 300, 450, 560};
  ASSERT_TRUE(bar.SetParts(4, edges));
  bar.SetText("Upload completed.", 0, 0);
  bar.SetText("under the bar", 1, 0);
  bar.SetText("Uploading to up1.xml", 2, 0);
  bar.SetText("Upload failed - 100000 of 220000 bytes, the first missing at 0x186A0", 3, 0);
  CProgressCtrl progress;
  ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(152, 4, 300, 22), &bar, 104));
  tw::screen::WindowView view(frame->m_hWnd);
  ASSERT_TRUE(view.Sync());
  view.Frame()->show();
  view.WidgetOf(bar.m_hWnd)->grab();  // painted as the screen paints it
  const std::string map = tw::screen::DescribeScreen([&view](const QWidget* w) { return view.HwndOf(w); });
  std::vector<std::pair<std::string, bool>> panes;  // text as painted, legible whole
  int lastRight = -1;
  std::istringstream rows(map);
  for (std::string row; std::getline(rows, row);) {
    if (!row.starts_with("pane\t")) continue;
    std::istringstream fields(row);
    std::string kind, id, enabled, checked;
    int x = 0, y = 0, w = 0, h = 0;
    fields >> kind >> id >> x >> y >> w >> h >> enabled >> checked;
    EXPECT_GE(x, lastRight) << "panes side by side: " << row;
    lastRight = x + w;
    panes.emplace_back(row.substr(row.rfind('\t') + 1), checked == "1");
  }
  ASSERT_EQ(panes.size(), 4u) << map;
  EXPECT_EQ(panes[0], std::make_pair(std::string("Upload completed."), true));
  EXPECT_FALSE(panes[1].second) << "under the progress bar";
  EXPECT_EQ(panes[2], std::make_pair(std::string("Uploading to up1.xml"), true)) << "beside the progress bar";
  EXPECT_FALSE(panes[3].second) << "cut at the pane's end: " << panes[3].first;
  view.Frame()->hide();
}

// A label of the program's own painting (the device connected, marked in the
// highlight's colours) is shown as the program paints it; a plain static text
// as its class draws it.
class MarkedLabel : public CStatic {
 protected:
  void OnPaint() override {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_HIGHLIGHT));
  }
};

TEST_F(Person, AStaticTextThatTheProgramPaintsIsShownAsItPaintsIt) {
  MarkedLabel marked;
  CStatic plain;
  ASSERT_TRUE(marked.Create("AFM", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 60, 110, 78), frame));
  ASSERT_TRUE(plain.Create("COM 1", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(120, 60, 220, 78), frame));
  tw::screen::WindowView view(frame->m_hWnd);
  ASSERT_TRUE(view.Sync());
  view.Frame()->show();
  const QImage painted = view.WidgetOf(marked.m_hWnd)->grab().toImage();
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(painted.pixelColor(50, 9), QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)));
  EXPECT_EQ(qobject_cast<QLabel*>(view.WidgetOf(marked.m_hWnd)), nullptr);
  auto* label = qobject_cast<QLabel*>(view.WidgetOf(plain.m_hWnd));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "COM 1");
  view.Frame()->hide();
}

// A window that paints its own rows of text (a terminal) tells them to the
// screen map: each row it painted wholly in sight is a line, its number and
// its text; a row reaching past the window is none a person can read.
class RowsWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    static const UINT shown = ::RegisterWindowMessage(tw::mfc::kShownLinesMessage);
    if (message != shown || !lParam) return CWnd::WindowProc(message, wParam, lParam);
    *reinterpret_cast<std::vector<tw::mfc::ShownLine>*>(lParam) = {
        {7, RECT{0, 0, 200, 15}, "S>ds"}, {8, RECT{0, 15, 200, 30}, "mode = profile"}, {9, RECT{0, 30, 200, 45}, "cut"}};
    return 1;
  }
};

TEST_F(Person, AWindowThatPaintsItsRowsTellsTheLinesInSight) {
  RowsWindow rows;
  ASSERT_TRUE(rows.Create(nullptr, "rows", WS_CHILD | WS_VISIBLE, CRect(10, 40, 210, 80), frame, 105));
  tw::screen::WindowView view(frame->m_hWnd);
  ASSERT_TRUE(view.Sync());
  view.Frame()->show();
  const std::string map = tw::screen::DescribeScreen([&view](const QWidget* w) { return view.HwndOf(w); });
  std::vector<std::string> lines;
  std::istringstream rowsOfMap(map);
  for (std::string row; std::getline(rowsOfMap, row);)
    if (row.starts_with("line\t")) lines.push_back(row.substr(5, row.find('\t', 5) - 5) + " " + row.substr(row.rfind('\t') + 1));
  EXPECT_EQ(lines, (std::vector<std::string>{"7 S>ds", "8 mode = profile"})) << map;
  view.Frame()->hide();
}

}  // namespace
