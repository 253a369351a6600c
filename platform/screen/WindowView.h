#pragma once
// The Qt side of the screen renderer: one WindowView mirrors one window of
// the window layer (with all its children) as Qt widgets. Only the renderer
// and its tests include this header.
#include <QFontMetrics>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QMenu;
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/WindowModel.h"

namespace tw::screen {

class WindowView {
 public:
  // Mirrors `hwnd` and its children; for a top-level window the view is a
  // Qt window of its own (with the window's menu bar), else a plain widget.
  explicit WindowView(HWND hwnd);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  HWND Hwnd() const { return hwnd_; }
  // Brings the widgets up to the windows' state: new and gone children,
  // rectangles, texts, checks, items, selections, enabled and shown states.
  // On the window's thread. False when the window has gone.
  bool Sync();
  // The Qt window (menu bar and client area).
  QWidget* Frame() const { return frame_.get(); }
  // The widget of the window's client area, whose pixels are the window's client coordinates.
  QWidget* Client() const { return client_; }
  // The widget that shows a window of this view; nullptr for none.
  QWidget* WidgetOf(HWND hwnd) const;
  // The window a widget of this view shows; nullptr for none.
  HWND HwndOf(const QWidget* widget) const;
  // Called when the window manager (the person dragging the title bar) put
  // the frame somewhere else.
  std::function<void()> movedBySystem;

 private:
  struct Node;
  void SyncNode(HWND hwnd, QWidget* parent);
  QWidget* Make(const mfc::WindowData& w, QWidget* parent);
  void Update(Node& node, const mfc::WindowData& w);
  void SyncMenu(const mfc::WindowData& w);
  // The client area at the window's size (a sizable frame's by resizing the frame).
  void SizeClientArea(const mfc::WindowData& w);
  // The window at the size the window manager gave its frame.
  void TakeSizeFromFrame();
  void FillMenu(QMenu* into, HMENU menu, HWND owner);
  void AddMenuItems(QMenu* into, HMENU menu, HWND owner);
  void ConnectCommand(QAction* action, HWND owner, UINT id);

  HWND hwnd_;
  std::unique_ptr<QWidget> frame_;
  QWidget* client_ = nullptr;
  std::map<HWND, std::unique_ptr<Node>> nodes_;
  std::string menuText_;
  int generation_ = 0;
};

// The kind of widget a window's class becomes.
enum class ControlKind {
  Surface,  // dialogs, pages, frames and windows that paint themselves
  PushButton,
  CheckBox,
  RadioButton,
  GroupBox,
  Label,
  Picture,
  Frame,
  LineEdit,
  TextEdit,
  ComboBox,
  ListBox,
  Progress,
  Tabs,
  Tree,
  StatusBar,
  ToolBar,
  Spin,
  Address,
  Calendar,  // a month calendar
};
ControlKind KindOf(const mfc::WindowData& w);

// Where the parts of a list item's text between its tabs begin, as the list
// draws them: each part at the first tab stop beyond the end of the one
// before (`stops` from ListTabStops).
std::vector<int> TabbedTextPositions(const QFontMetrics& metrics, const QStringList& parts,
                                     const std::vector<int>& stops);

// Text of the window layer as Qt shows it ("&Open" keeps its mnemonic for
// buttons; labels drop it unless SS_NOPREFIX).
QString ModelText(const std::string& text);

}  // namespace tw::screen
