// The renderer as it runs with a display (forced here, on the offscreen
// platform): it shows the thread's windows from inside their message loops,
// so a person can click a modal dialog through and answer a message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/screen/ScreenMap.h"
#include "platform/screen/ScreenRenderer.h"
#include "platform/testing/Sandbox.h"

namespace {

constexpr int kLog = 101;

DLGTEMPLATE LogTemplate() {
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  t.caption = "Logging";
  t.cx = 120;
  t.cy = 60;
  DLGITEMTEMPLATE check;
  check.className = WC_BUTTON;
  check.id = kLog;
  check.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  check.text = "Keep a log";
  check.x = 10;
  check.y = 10;
  check.cx = 80;
  check.cy = 10;
  t.items.push_back(check);
  DLGITEMTEMPLATE ok;
  ok.className = WC_BUTTON;
  ok.id = IDOK;
  ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  ok.text = "OK";
  ok.x = 60;
  ok.y = 36;
  ok.cx = 50;
  ok.cy = 14;
  t.items.push_back(ok);
  return t;
}

class LogDialog : public CDialog {
 public:
  explicit LogDialog(const DLGTEMPLATE* t) { InitModalIndirect(t); }
  int log = 0;
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, kLog, log); }
};

template <class W>
W* FindShown(const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (W* w : top->findChildren<W*>())
      if (w->text() == text && w->isVisible()) return w;
  }
  return nullptr;
}

// Runs `person` from Qt's event loop as soon as `text` is on the screen.
template <class W>
void WhenShown(const QString& text, std::function<void(W*)> person) {
  auto* poll = new QTimer();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, text, person] {
    if (W* w = FindShown<W>(text)) {
      poll->stop();
      poll->deleteLater();
      person(w);
    }
  });
  poll->start(0);
}

class OnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TW_DISPLAY", "screen", 1);
    ASSERT_TRUE(tw::screen::StartOnScreen());
    EXPECT_TRUE(tw::screen::IsRunning());
  }
  void TearDown() override {
    tw::screen::Stop();
    unsetenv("TW_DISPLAY");
    tw::mfc::DestroyThreadWindows();
  }
};

// Handles the thread's messages and lets the screen run until `ready`
// holds (true), or a generous limit passed (false).
bool PumpUntil(const std::function<bool()>& ready) {
  for (int i = 0; i < 500 && !ready(); ++i) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    QTest::qWait(10);
  }
  return ready();
}

// The Qt window that shows the top-level window `title`, once it shows; nullptr for none.
QWidget* ShownFrame(const QString& title) {
  QWidget* shown = nullptr;
  PumpUntil([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == title) shown = top;
    return shown != nullptr;
  });
  return shown;
}

}  // namespace

TEST_F(OnScreenTest, APersonClicksAModalDialogThrough) {
  const DLGTEMPLATE t = LogTemplate();
  LogDialog dialog(&t);
  WhenShown<QCheckBox>("Keep a log", [](QCheckBox* check) {
    QTest::mouseClick(check, Qt::LeftButton);
    WhenShown<QPushButton>("OK", [](QPushButton* ok) { QTest::mouseClick(ok, Qt::LeftButton); });
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.log, 1);
}

TEST_F(OnScreenTest, MessageBoxesAreAskedOfThePerson) {
  WhenShown<QPushButton>("&No", [](QPushButton* no) { QTest::mouseClick(no, Qt::LeftButton); });
  EXPECT_EQ(MessageBox(nullptr, "Save plot settings to disk?", "Plot83", MB_YESNO | MB_ICONQUESTION), IDNO);
  WhenShown<QPushButton>("OK", [](QPushButton* ok) {
    auto* box = qobject_cast<QMessageBox*>(ok->window());
    EXPECT_NE(box, nullptr);
    if (box) {
      EXPECT_EQ(box->text(), "Printing got cancelled.\n\nThe printer is gone.");
    }
    // The screen map tells a scenario what the box says, its line ends as blanks.
    const std::string map = tw::screen::DescribeScreen([](const QWidget*) -> HWND { return nullptr; });
    const std::size_t said = map.find("\tPrinting got cancelled.  The printer is gone.\n");
    EXPECT_NE(said, std::string::npos) << map;
    if (said != std::string::npos) {
      EXPECT_EQ(map.compare(map.rfind('\n', said) + 1, 9, "label\t-1\t"), 0) << map;
      EXPECT_LT(map.find("window\tCastview\t"), said) << map;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(MessageBox(nullptr, "Printing got cancelled.\n\nThe printer is gone.", "Castview", MB_OK), IDOK);
}

// A window with an owner (a modeless dialog, a display window) stays above
// it, as on Windows: its frame is a dialog's whose transient parent is the
// owner's, which the window manager keeps above and minimises with it.
TEST_F(OnScreenTest, AnOwnedWindowIsKeptAboveItsOwner) {
  const DLGTEMPLATE t = LogTemplate();
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr));
  CDialog owned;
  ASSERT_TRUE(owned.CreateIndirect(&t, &owner));
  QWidget* ownerFrame = nullptr;
  QWidget* ownedFrame = nullptr;
  for (int i = 0; i < 500 && !(ownerFrame && ownedFrame && ownedFrame->windowType() == Qt::Dialog); ++i) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    QTest::qWait(10);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      if (top->windowTitle() == "Owner") ownerFrame = top;
      if (top->windowTitle() == "Logging") ownedFrame = top;
    }
  }
  ASSERT_NE(ownerFrame, nullptr);
  ASSERT_NE(ownedFrame, nullptr);
  EXPECT_EQ(ownedFrame->windowType(), Qt::Dialog);
  ASSERT_NE(ownedFrame->windowHandle(), nullptr);
  EXPECT_EQ(ownedFrame->windowHandle()->transientParent(), ownerFrame->windowHandle());
  EXPECT_EQ(ownerFrame->windowType(), Qt::Window);
  owned.DestroyWindow();
  owner.DestroyWindow();
}

// A tree on the screen: the keys a person presses and a double click go to
// the window layer's tree, which the widget then shows; a key that opens an
// item while the dialog fills it in is no danger to the widget.
class TreeHost : public CWnd {
 public:
  std::vector<std::string> notices;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == NM_DBLCLK) notices.push_back("double click");
    if (header->code == TVN_ITEMEXPANDING) {
      // Filled in as it opens, as a lazy tree is.
      const auto* tv = reinterpret_cast<const NMTREEVIEW*>(lParam);
      CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(header->hwndFrom));
      if (!tree->GetChildItem(tv->itemNew.hItem) || tree->GetItemText(tree->GetChildItem(tv->itemNew.hItem)) == "?") {
        if (HTREEITEM placeholder = tree->GetChildItem(tv->itemNew.hItem)) tree->DeleteItem(placeholder);
        tree->InsertItem("Pressure", tv->itemNew.hItem);
        tree->InsertItem("Depth", tv->itemNew.hItem);
      }
    }
    return CWnd::OnNotify(wParam, lParam, result);
  }
};

TEST_F(OnScreenTest, ATreeIsWalkedByTheKeysOfAPersonAndTellsADoubleClick) {
  TreeHost host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Variables", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 300, nullptr, nullptr));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &host, 402));
  HTREEITEM ctd = tree.InsertItem("CTD");
  tree.InsertItem("?", ctd);
  tree.InsertItem("Derived");
  QTreeWidget* shown = nullptr;
  const auto pump = [](int ms) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    QTest::qWait(ms);
  };
  for (int i = 0; i < 200 && !shown; ++i) {
    pump(10);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == "Variables") shown = top->findChild<QTreeWidget*>();
  }
  ASSERT_NE(shown, nullptr);
  tree.SelectItem(ctd);
  pump(20);
  shown->setFocus();
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Right,
                      Qt::Key_End, Qt::Key_Home, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Asterisk, Qt::Key_Space}) {
    QTest::keyClick(shown, key, key == Qt::Key_Plus || key == Qt::Key_Asterisk ? Qt::NoModifier : Qt::NoModifier);
    pump(5);
  }
  // Right opened CTD (filled in as it opened), Down Down went to Depth,
  // Left Left to CTD and closed it, Right opened it, End went to Derived.
  EXPECT_EQ(tree.GetItemText(tree.GetChildItem(ctd)), "Pressure");
  EXPECT_EQ(tree.GetSelectedItem(), ctd);
  EXPECT_TRUE(tree.GetItemState(ctd, TVIS_EXPANDED) & TVIS_EXPANDED);  // * opened everything
  QTreeWidgetItem* depth = shown->topLevelItem(0)->child(1);
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->text(0), "Depth");
  QTest::mouseDClick(shown->viewport(), Qt::LeftButton, Qt::NoModifier, shown->visualItemRect(depth).center());
  pump(20);
  EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Depth");
  EXPECT_EQ(host.notices, std::vector<std::string>{"double click"});
  host.DestroyWindow();
}

// What a program does to a tree's items shows on the screen too: an item it
// opens (as an Expand button does) opens there, a tick it passes to the
// children is seen on them, and a double click opens and closes an item.
TEST_F(OnScreenTest, ATreeShowsTheItemsAProgramOpensAndTicks) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Files", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 300, nullptr, nullptr));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_CHECKBOXES, CRect(0, 0, 200, 200),
                          &host, 403));
  HTREEITEM files = tree.InsertItem("Files");
  HTREEITEM cast = tree.InsertItem("cast1.hex", files);
  tree.InsertItem("cast2.hex", files);
  QTreeWidget* shown = nullptr;
  const auto pump = [](int ms) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    QTest::qWait(ms);
  };
  const auto until = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) pump(10);
    return done();
  };
  ASSERT_TRUE(until([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == "Files") shown = top->findChild<QTreeWidget*>();
    return shown != nullptr && shown->topLevelItemCount() == 1;
  }));
  QTreeWidgetItem* parent = shown->topLevelItem(0);
  EXPECT_FALSE(parent->isExpanded());
  tree.Expand(files, TVE_EXPAND);
  EXPECT_TRUE(until([&] { return parent->isExpanded(); })) << "opened by the program";
  for (HTREEITEM item : {files, cast, tree.GetNextSiblingItem(cast)}) tree.SetCheck(item, TRUE);
  EXPECT_TRUE(until([&] { return parent->child(0)->checkState(0) == Qt::Checked && parent->child(1)->checkState(0) == Qt::Checked; }))
      << "ticked by the program";
  tree.SelectItem(files);
  pump(20);
  QTest::mouseDClick(shown->viewport(), Qt::LeftButton, Qt::NoModifier, shown->visualItemRect(parent).center());
  EXPECT_TRUE(until([&] { return !parent->isExpanded(); })) << "closed by a double click";
  EXPECT_FALSE(tree.GetItemState(files, TVIS_EXPANDED) & TVIS_EXPANDED);
  host.DestroyWindow();
}

// The file dialog on the screen lists a folder by the patterns of the
// filter's pattern field, whatever the description writes, without regard
// to case, as the platform's dialog does.
TEST_F(OnScreenTest, TheFileDialogListsEveryFileItsFilterNames) {
  const std::filesystem::path folder = tw::testing::SandboxDir();
  for (const char* name : {"cast.hex", "cast.dat", "cast.xml", "CAST2.HEX", "ship.xmlcon", "notes.txt"})
    tw::testing::WriteFile(folder / name, "x");
  struct SCase {
    const char* filter;
    QStringList listed;
  } cases[] = {
      {"Hex, Binary, or XML Data files (*.hex;*.dat;*.xml)|*.hex; *.dat; *.xml||",
       {"CAST2.HEX", "cast.dat", "cast.hex", "cast.xml"}},
      {"Instrument Configuration Files (*.xmlcon, *.con)|*.xmlcon;*.con||", {"ship.xmlcon"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.filter);
    QStringList listed;
    auto* poll = new QTimer();
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &listed, &c, tries] {
      QFileDialog* dialog = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) dialog = d;
      if (!dialog) return;
      auto* view = dialog->findChild<QListView*>("listView");
      listed.clear();
      if (view)
        for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i) {
          const QString name = view->model()->index(i, 0, view->rootIndex()).data().toString();
          if (!QFileInfo(dialog->directory().filePath(name)).isDir()) listed << name;  // folders are always shown
        }
      listed.sort();
      if (listed != c.listed && ++*tries < 300) return;  // the folder is read in the background
      poll->stop();
      poll->deleteLater();
      dialog->reject();
    });
    poll->start(10);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, c.filter);
    const std::string start = folder.string();
    dialog.m_ofn.lpstrInitialDir = start.c_str();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(listed, c.listed);
  }
}

// An open dialog that names an output (no OFN_FILEMUSTEXIST) takes a new
// name typed into it; one that must open a file offers only files that exist.
TEST_F(OnScreenTest, AnOpenDialogTakesANewNameUnlessTheFileMustExist) {
  const std::filesystem::path folder = tw::testing::SandboxDir();
  const std::string start = folder.string();
  struct SCase {
    DWORD flags;
    QFileDialog::FileMode mode;
    int result;
  } cases[] = {{OFN_HIDEREADONLY, QFileDialog::AnyFile, IDOK}, {OFN_FILEMUSTEXIST, QFileDialog::ExistingFile, IDCANCEL}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.flags);
    QFileDialog::FileMode shown = QFileDialog::Directory;
    // Pressed again until the dialog closes: it may still be reading its folder.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&shown, &c] {
      QFileDialog* dialog = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) dialog = d;
      if (!dialog) return;
      shown = dialog->fileMode();
      if (c.result != IDOK) return dialog->reject();
      if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText("up1.xml");
      static_cast<QDialog*>(dialog)->accept();  // OK, as the person presses it
    });
    poll.start(10);
    CFileDialog dialog(TRUE, "xml", nullptr, c.flags, "XML files (*.xml)|*.xml||");
    dialog.m_ofn.lpstrInitialDir = start.c_str();
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(shown, c.mode);
    if (c.result == IDOK) {
      EXPECT_EQ(std::string(dialog.GetPathName()), (folder / "up1.xml").string());
    }
  }
}

TEST_F(OnScreenTest, AWindowTheProgramMovesMovesOnTheScreen) {
  // As tiling moves a display window that already shows.
  const DLGTEMPLATE t = LogTemplate();
  LogDialog dialog(&t);
  bool moved = false;
  WhenShown<QPushButton>("OK", [&moved, &dialog](QPushButton* ok) {
    QWidget* frame = ok->window();
    HWND hwnd = dialog.GetSafeHwnd();
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    // Towards the screen's top left corner: the move stays inside the screen.
    const QPoint wanted(r.left / 2, r.top / 2);
    ::MoveWindow(hwnd, wanted.x(), wanted.y(), r.right - r.left, r.bottom - r.top, TRUE);
    auto* poll = new QTimer();
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, frame, ok, wanted, &moved, tries] {
      moved = frame->pos() == wanted;
      if (!moved && ++*tries < 500) return;
      poll->stop();
      poll->deleteLater();
      QTest::mouseClick(ok, Qt::LeftButton);
    });
    poll->start(10);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(moved);
}

// The window manager sizes a frame (the person's hand on its border, a
// maximise): the window takes the size and its frame lays out its view for
// it; a size the program gives the window goes to the frame.
TEST_F(OnScreenTest, AFrameTheWindowManagerSizesGivesItsSizeToTheWindowAndItsView) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Sized", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 410, 310)));
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame->GetSafeHwnd(),
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST))));
  frame->RecalcLayout();
  const HWND hwnd = frame->GetSafeHwnd();
  QWidget* shown = ShownFrame("Sized");
  ASSERT_NE(shown, nullptr);
  auto clientSize = [hwnd] {
    RECT r{};
    ::GetClientRect(hwnd, &r);
    return QSize(r.right - r.left, r.bottom - r.top);
  };
  auto viewSize = [&view] {
    RECT r{};
    view.GetClientRect(&r);
    return QSize(r.right - r.left, r.bottom - r.top);
  };
  const QSize before = clientSize();
  ASSERT_NE(shown->windowHandle(), nullptr);
  shown->windowHandle()->resize(shown->width() + 120, shown->height() + 80);
  EXPECT_TRUE(PumpUntil([&] { return clientSize() == before + QSize(120, 80); }))
      << clientSize().width() << "x" << clientSize().height();
  EXPECT_EQ(viewSize(), clientSize()) << "the view fills the frame's client area";
  // Smaller by the window manager too.
  shown->windowHandle()->resize(shown->width() - 200, shown->height() - 150);
  EXPECT_TRUE(PumpUntil([&] { return clientSize() == before + QSize(-80, -70); }))
      << clientSize().width() << "x" << clientSize().height();
  EXPECT_EQ(viewSize(), clientSize());
  // The program's own size reaches the frame on the screen.
  ::MoveWindow(hwnd, 10, 10, 500, 400, TRUE);
  QWidget* client = nullptr;
  for (QWidget* child : shown->findChildren<QWidget*>())
    if (child->parentWidget() == shown && child->size() != QSize() && !qobject_cast<QMenuBar*>(child)) client = child;
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return client->size() == clientSize(); }))
      << client->width() << "x" << client->height() << " for " << clientSize().width() << "x" << clientSize().height();
  frame->DestroyWindow();
}

// The person drags a main window elsewhere: the window is where its frame
// is (and told so), a dialog it opens then is centred on its new place, and
// the frame is not put back where the program had it.
TEST_F(OnScreenTest, AWindowThePersonMovesIsWhereItsFrameIsAndItsDialogsOpenThere) {
  class Moving : public CFrameWnd {
   public:
    std::vector<POINT> moves;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_MOVE) moves.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return CFrameWnd::WindowProc(message, wParam, lParam);
    }
  };
  auto* frame = new Moving;
  ASSERT_TRUE(frame->Create(nullptr, "Moved", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 410, 310)));
  const HWND hwnd = frame->GetSafeHwnd();
  QWidget* shown = ShownFrame("Moved");
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->windowHandle(), nullptr);
  auto place = [hwnd] {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  };
  const QSize size = place().size();
  // As a hand on the title bar does, once the window is on the screen.
  const QPoint there(640, 300);
  EXPECT_TRUE(PumpUntil([&] {
    if (shown->pos() != there) shown->windowHandle()->setFramePosition(there);
    return place().topLeft() == there;
  })) << place().left() << "," << place().top();
  EXPECT_EQ(place().size(), size);
  ASSERT_FALSE(frame->moves.empty());
  const RECT client = tw::mfc::ClientRectOf(*tw::mfc::FindWindowData(hwnd));
  POINT origin{client.left, client.top};
  ::ClientToScreen(hwnd, &origin);
  EXPECT_EQ(frame->moves.back().x, origin.x);
  EXPECT_EQ(frame->moves.back().y, origin.y);
  // A centred dialog opened by it lies on its new place.
  DLGTEMPLATE t = LogTemplate();
  t.style |= DS_CENTER;
  LogDialog dialog(&t);
  dialog.m_pParentWnd = frame;
  QRect opened;
  WhenShown<QPushButton>("OK", [&](QPushButton* ok) {
    RECT r{};
    ::GetWindowRect(dialog.GetSafeHwnd(), &r);
    opened = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_LE(std::abs(opened.center().x() - place().center().x()), 1) << opened.left();
  EXPECT_LE(std::abs(opened.center().y() - place().center().y()), 1) << opened.top();
  // The frame stays where the person put it.
  QTest::qWait(100);
  EXPECT_TRUE(PumpUntil([&] { return shown->pos() == there; }));
  EXPECT_EQ(place().topLeft(), there);
  frame->DestroyWindow();
}

// The window manager minimises the main window: the window is minimised, its
// display windows go with it, and all come back when it is restored.
TEST_F(OnScreenTest, TheWindowsOfAMainWindowTheWindowManagerMinimisesGoAndComeBackWithIt) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 610, 410)));
  CWnd display;
  ASSERT_TRUE(display.CreateEx(0, nullptr, "Fixed Display 1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 60, 300, 200,
                               frame->GetSafeHwnd(), nullptr));
  auto frameOf = [](const char* title) -> QWidget* {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowTitle() == title) return top;
    return nullptr;
  };
  ASSERT_TRUE(PumpUntil([&] {
    QWidget* main = frameOf("Main");
    QWidget* shown = frameOf("Fixed Display 1");
    return main && main->isVisible() && shown && shown->isVisible();
  }));
  QWidget* main = frameOf("Main");
  ASSERT_NE(main->windowHandle(), nullptr);
  main->windowHandle()->setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(PumpUntil([&] { return frame->IsIconic() && !frameOf("Fixed Display 1")->isVisible(); }));
  EXPECT_FALSE(display.IsWindowVisible());
  main->windowHandle()->setWindowState(Qt::WindowNoState);
  EXPECT_TRUE(PumpUntil([&] { return !frame->IsIconic() && frameOf("Fixed Display 1")->isVisible(); }));
  EXPECT_TRUE(display.IsWindowVisible());
  EXPECT_FALSE(frameOf("Fixed Display 1")->isMinimized());
  // Minimised by the program, it is minimised on the screen too.
  frame->ShowWindow(SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil([&] { return main->isMinimized(); }));
  frame->ShowWindow(SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return !main->isMinimized() && frameOf("Fixed Display 1")->isVisible(); }));
  display.DestroyWindow();
  frame->DestroyWindow();
}

// A status pane too narrow for its text shows it cut, and whole as a tool
// tip where the pointer rests on it; a pane read whole has no tip.
TEST_F(OnScreenTest, ACutStatusPaneShowsItsWholeTextAsATip) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Status", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 200, nullptr, nullptr));
  CStatusBarCtrl bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 150, 400, 170), &host, 59393));
  int edges[] = {100, -1};
  bar.SetParts(2, edges);
  const std::string failure = "Upload failed - see Diagnostics. '/data/up.xml.partial' cannot be created: Read-only file system";
  bar.SetText(failure.c_str(), 0, 0);
  bar.SetText("OK", 1, 0);
  QWidget* shown = nullptr;
  for (int i = 0; i < 300 && !(shown && shown->property(tw::screen::kPaintedPanesWholeProperty).toList().size() == 2); ++i) {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    QTest::qWait(10);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == "Status")
        for (QWidget* w : top->findChildren<QWidget*>())
          if (w->property(tw::screen::kPaintedPanesWholeProperty).isValid()) shown = w;
  }
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->property(tw::screen::kPaintedPanesWholeProperty).toList(), (QVariantList{false, true}));
  const auto tipAt = [&](QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, shown->mapToGlobal(at));
    QApplication::sendEvent(shown, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  // (A tip going away fades out first.)
  const auto tipGoneAt = [&](QPoint at) {
    QHelpEvent help(QEvent::ToolTip, at, shown->mapToGlobal(at));
    QApplication::sendEvent(shown, &help);
    for (int i = 0; i < 200 && QToolTip::isVisible(); ++i) QTest::qWait(10);
    return !QToolTip::isVisible();
  };
  // The screen map tells a scenario what the tip reads, while it is in sight.
  const auto mappedTips = [] {
    std::vector<std::string> tips;
    std::istringstream map(tw::screen::DescribeScreen([](const QWidget*) -> HWND { return nullptr; }));
    for (std::string line; std::getline(map, line);)
      if (line.rfind("tip\t", 0) == 0) tips.push_back(line.substr(line.rfind('\t') + 1));
    return tips;
  };
  EXPECT_EQ(tipAt(QPoint(50, 10)), QString::fromStdString(failure)) << "the cut pane";
  EXPECT_EQ(mappedTips(), std::vector<std::string>{failure});
  EXPECT_TRUE(tipGoneAt(QPoint(200, 10))) << "the pane read whole";
  EXPECT_EQ(mappedTips(), std::vector<std::string>{});
  host.DestroyWindow();
}

// A one-line static too narrow for its text shows it cut, tells the screen
// map so, and shows it whole as a tool tip where the pointer rests; a static
// read whole has no tip.
TEST_F(OnScreenTest, ACutStaticTextShowsItsWholeTextAsATip) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "Statics", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 200, nullptr, nullptr));
  const std::string failure =
      "Upload failed - TWL83plus - 31234: the file could not be created: '/data/up.xml.partial' cannot be created: "
      "Read-only file system. See error log.";
  // Statics of the window layer alone, as a dialog template makes them (no object of the program's).
  const auto make = [&](const std::string& text, int y, int id) {
    return ::CreateWindowEx(0, WC_STATIC, text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 10, y, 300, 20,
                            host.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  };
  const HWND cut = make(failure, 10, 1022);
  const HWND whole = make("Upload completed", 40, 1023);
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(whole, nullptr);
  QLabel* cutShown = nullptr;
  QLabel* wholeShown = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    cutShown = FindShown<QLabel>(QString::fromStdString(failure));
    wholeShown = FindShown<QLabel>("Upload completed");
    return cutShown && wholeShown;
  }));
  EXPECT_FALSE(tw::screen::ShownWhole(*cutShown));
  EXPECT_TRUE(tw::screen::ShownWhole(*wholeShown));
  // The screen map's label lines: checked when read whole.
  std::vector<std::string> labels;
  std::istringstream map(tw::screen::DescribeScreen([&](const QWidget* w) -> HWND {
    return w == cutShown ? cut : w == wholeShown ? whole : nullptr;
  }));
  for (std::string line; std::getline(map, line);)
    if (line.rfind("label\t", 0) == 0) labels.push_back(line.substr(line.find('\t', line.find('\t', 6) + 1) + 1));
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"1\t0\t" + failure, "1\t1\tUpload completed"}));
  const auto tipOver = [](QLabel* label) {
    QToolTip::hideText();
    const QPoint at(20, 5);
    QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
    QApplication::sendEvent(label, &help);
    for (int i = 0; i < 200 && QToolTip::isVisible() && QToolTip::text() != label->text(); ++i) QTest::qWait(10);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tipOver(cutShown), QString::fromStdString(failure)) << "the cut static";
  EXPECT_NE(tipOver(wholeShown), "Upload completed") << "the static read whole";
  host.DestroyWindow();
}
