// Windows of the window layer mirrored as Qt widgets, and a person's input
// sent back to them as the messages their controls handle.
#include "platform/screen/WindowView.h"

#include <QApplication>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/gdi/DC.h"
#include "platform/gdi/QtBridge.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/ExtendedControls.h"
#include "platform/mfc/Input.h"
#include "platform/mfc/Menu.h"
#include "platform/screen/ScreenMap.h"
#include "platform/screen/ToolGlyphs.h"

namespace tw::screen {
namespace {

using mfc::WindowData;

constexpr WPARAM kLeftButton = 0x0001;   // MK_LBUTTON
constexpr WPARAM kRightButton = 0x0002;  // MK_RBUTTON
constexpr WPARAM kShift = 0x0004;        // MK_SHIFT
constexpr WPARAM kControl = 0x0008;      // MK_CONTROL

std::string ClassName(const WindowData& w) { return w.windowClass ? w.windowClass->name : std::string(); }

bool SameClass(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

QColor SysColor(int index) { return gdi::ToQColor(GetSysColor(index)); }

// The colour a window's class erases its background with.
QColor Background(const WindowData& w) {
  if (w.isDialog || SameClass(ClassName(w), WC_DIALOG)) return SysColor(COLOR_BTNFACE);
  const HBRUSH brush = w.windowClass ? w.windowClass->background : nullptr;
  const auto number = reinterpret_cast<uintptr_t>(brush);
  if (number >= 1 && number <= static_cast<uintptr_t>(COLOR_HOTLIGHT) + 1) return SysColor(static_cast<int>(number) - 1);
  if (CBrush* b = CBrush::FromHandle(brush)) return gdi::ToQColor(b->Description().lbColor);
  return SysColor(COLOR_WINDOW);
}

WPARAM MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= kLeftButton;
  if (buttons & Qt::RightButton) flags |= kRightButton;
  if (modifiers & Qt::ShiftModifier) flags |= kShift;
  if (modifiers & Qt::ControlModifier) flags |= kControl;
  return flags;
}

LPARAM Point(const QPoint& p) { return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())); }

// The virtual key of a Qt key; 0 for keys the suite's windows never see.
UINT VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

// A key press as a person makes it on the focused window: keys that move,
// erase or confirm as key presses, everything else as the characters typed
// (the window layer turns a key press into its character itself).
void SendKey(HWND hwnd, const QKeyEvent& e) {
  if (GetFocus() != hwnd && !mfc::FocusControl(hwnd)) SetFocus(hwnd);
  const std::string typed = gdi::EncodeWindows1252(e.text());
  const bool printable = !typed.empty() && static_cast<unsigned char>(typed[0]) >= 0x20 &&
                         !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (printable) {
    mfc::TypeCharacters(typed);
    return;
  }
  if (const UINT vk = VirtualKey(e.key())) {
    const Qt::KeyboardModifiers m = e.modifiers();
    mfc::PressKey(vk, (m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0);
  }
}

void Focus(HWND hwnd) {
  if (GetFocus() != hwnd && !mfc::FocusControl(hwnd)) SetFocus(hwnd);
}

// A window that paints itself (or a dialog, a page, a frame's client area):
// its drawing surface, else its background; mouse and keys go to the window.
// A child window with a title bar (a frame inside the main window's client
// area): the window layer leaves its caption to the renderer.
bool HasChildCaption(const WindowData& w) { return (w.style & WS_CHILD) && (w.style & WS_CAPTION) == WS_CAPTION; }

class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(HWND hwnd, QWidget* parent, std::function<void()> after = {})
      : QWidget(parent), hwnd_(hwnd), after_(std::move(after)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
  }
  QColor background;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), background);
    const WindowData* w = mfc::FindWindowData(hwnd_);
    const bool captioned = w && HasChildCaption(*w);
    // A child frame paints its client area below its caption.
    const POINT client = captioned ? mfc::ClientOffsetOf(*w) : POINT{0, 0};
    if (gdi::Surface* surface = gdi::ExistingWindowSurface(hwnd_)) p.drawImage(client.x, client.y, surface->Data()->image);
    if (captioned) PaintCaption(p, *w);
    // The window's caret, inverting what lies under it.
    mfc::CaretState caret;
    if (mfc::CaretOf(hwnd_, &caret) && caret.shown) {
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(QRect(caret.rect.left, caret.rect.top, caret.rect.right - caret.rect.left,
                       caret.rect.bottom - caret.rect.top),
                 Qt::white);
    }
  }
  void mousePressEvent(QMouseEvent* e) override { Mouse(e, e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP); }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    Mouse(e, e->button() == Qt::RightButton ? 0x0206 /* WM_RBUTTONDBLCLK */ : WM_LBUTTONDBLCLK);
  }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, WM_MOUSEMOVE); }
  void keyPressEvent(QKeyEvent* e) override {
    SendKey(hwnd_, *e);
    if (after_) after_();
  }
  void focusInEvent(QFocusEvent*) override { Focus(hwnd_); }

 private:
  void Mouse(QMouseEvent* e, UINT message) {
    if (!message) return;
    MSG msg{hwnd_, message, MouseFlags(e->buttons() | e->button(), e->modifiers()), Point(e->position().toPoint()), 0,
            POINT{0, 0}};
    mfc::DeliverInput(msg);
    if (after_) after_();
  }
  // The title bar and border of a child frame, as Windows draws them, with
  // its title (shortened with an ellipsis only when the bar is too narrow).
  void PaintCaption(QPainter& p, const WindowData& w) {
    const POINT client = mfc::ClientOffsetOf(w);
    const int edge = client.x;
    const QRect bar(edge, edge, width() - 2 * edge, client.y - edge);
    if (edge > 0) {
      p.setPen(SysColor(COLOR_BTNSHADOW));
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.fillRect(bar, SysColor(COLOR_ACTIVECAPTION));
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(SysColor(COLOR_CAPTIONTEXT));
    const QRect text = bar.adjusted(4, 0, -4, 0);
    const QString title = p.fontMetrics().elidedText(gdi::DecodeText(w.text.data(), static_cast<int>(w.text.size())),
                                                     Qt::ElideRight, text.width());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    setProperty(kPaintedCaptionProperty, title);
    setProperty(kPaintedCaptionRectProperty, bar);
  }

  HWND hwnd_;
  std::function<void()> after_;
};

// A status bar as Windows draws one: each pane in its own sunken frame
// between the edges the program set, its text clipped at the pane's end.
// What each pane painted, and whether it can be read there whole (not cut,
// no window of the bar's own over it), is kept for the screen map. A pane
// whose text is cut shows it whole as a tool tip when the pointer rests on
// it, as a status bar with tips does, so a long failure can still be read.
class StatusBarWidget : public QFrame {
 public:
  using QFrame::QFrame;
  struct Pane {
    QRect rect;
    QString text;
  };
  void SetPanes(std::vector<Pane> panes) {
    panes_ = std::move(panes);
    update();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::ToolTip) return QFrame::event(e);
    const auto* help = static_cast<QHelpEvent*>(e);
    const QVariantList whole = property(kPaintedPanesWholeProperty).toList();
    for (std::size_t i = 0; i < panes_.size(); ++i) {
      const bool cut = static_cast<int>(i) < whole.size() && !whole[static_cast<int>(i)].toBool();
      if (panes_[i].rect.contains(help->pos()) && cut) {
        QToolTip::showText(help->globalPos(), panes_[i].text, this, panes_[i].rect);
        return true;
      }
    }
    QToolTip::hideText();
    e->ignore();
    return true;
  }

  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    QPainter p(this);
    QStringList painted;
    QVariantList rects, whole;
    for (const Pane& pane : panes_) {
      p.setPen(SysColor(COLOR_BTNSHADOW));
      p.drawRect(pane.rect.adjusted(0, 0, -1, -1));
      const QRect text = pane.rect.adjusted(3, 1, -3, -1);
      const QString shown = p.fontMetrics().elidedText(pane.text, Qt::ElideRight, text.width());
      p.setPen(SysColor(COLOR_BTNTEXT));
      p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
      const QRect inked = p.fontMetrics().boundingRect(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
      bool covered = false;
      for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->geometry().intersects(inked)) covered = true;
      painted << shown;
      rects << pane.rect;
      whole << (shown == pane.text && !covered);
    }
    setProperty(kPaintedPanesProperty, painted);
    setProperty(kPaintedPaneRectsProperty, rects);
    setProperty(kPaintedPanesWholeProperty, whole);
  }

 private:
  std::vector<Pane> panes_;
};

// A check box or radio button takes a click anywhere in its rectangle, as on
// Windows (Qt's own take it only on the box and the text).
template <class Base>
class WholeRectButton : public Base {
 public:
  using Base::Base;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A static text. One whose text is cut (a long status line in a one-line
// static) shows it whole as a tool tip where the pointer rests, as a cut
// pane does, unless the program gave the control a tip of its own.
class StaticTextWidget : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::ToolTip || !toolTip().isEmpty() || ShownWhole(*this)) return QLabel::event(e);
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this, rect());
    return true;
  }
};

// A group box as Windows draws one: an etched frame whose top line runs
// through the middle of the caption, so that the controls it frames may
// start right below the caption; clicks go to the controls it frames.
class GroupBoxWidget : public QGroupBox {
 public:
  explicit GroupBoxWidget(QWidget* parent) : QGroupBox(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int line = fm.height() / 2;
    const QRect box(0, line, width() - 2, height() - line - 2);
    const QString text = title();
    const int captionLeft = 8, captionWidth = text.isEmpty() ? 0 : fm.horizontalAdvance(text) + 4;
    // The etched frame: a shadow line with a highlight line below and right of it.
    for (const auto& [offset, colour] : {std::pair{1, SysColor(COLOR_BTNHIGHLIGHT)}, std::pair{0, SysColor(COLOR_BTNSHADOW)}}) {
      p.setPen(colour);
      const QRect r = box.translated(offset, offset);
      p.drawLine(r.left(), r.top(), r.left(), r.bottom());
      p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      p.drawLine(r.right(), r.top(), r.right(), r.bottom());
      p.drawLine(r.left(), r.top(), std::min(r.right(), captionLeft - 1), r.top());
      if (captionLeft + captionWidth < r.right()) p.drawLine(captionLeft + captionWidth, r.top(), r.right(), r.top());
    }
    if (text.isEmpty()) return;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(font());
    p.drawText(QRect(captionLeft + 2, 0, captionWidth, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
  }
};

// A tab control's tabs as Windows sizes them: each as wide as its text and
// a little air, so that the tabs a sheet's width was laid out for fit in it.
class WindowsTabStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 12;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

class TabsWidget : public QTabBar {
 public:
  explicit TabsWidget(QWidget* parent) : QTabBar(parent), style_(new WindowsTabStyle) {
    style_->setParent(this);
    setStyle(style_);
    setDrawBase(true);
    // Each tab keeps its own width: a tab added later (a sheet's page that
    // appears) does not move the others from under the pointer.
    setExpanding(false);
  }

 protected:
  // A title of several lines gets a tab as high as its lines.
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    const qsizetype lines = tabText(index).count('\n') + 1;
    if (lines > 1) size.setHeight(std::max(size.height(), static_cast<int>(lines) * fontMetrics().lineSpacing() + 8));
    return size;
  }

 private:
  WindowsTabStyle* style_;
};

// The items of a list box with tab stops: the parts of each item's text
// between its tabs at the stops, as Windows draws them.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  std::vector<int> stops;

 protected:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const QStringList parts = text.split('\t');
    const std::vector<int> at = TabbedTextPositions(QFontMetrics(item.font), parts, stops);
    painter->save();
    painter->setFont(item.font);
    const QPalette::ColorGroup group = (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    painter->setPen(item.palette.color(group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
    painter->setClipRect(area);
    for (qsizetype i = 0; i < parts.size(); ++i)
      painter->drawText(area.adjusted(at[static_cast<size_t>(i)], 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
    painter->restore();
  }
};

// The Qt window of a top-level window: its close box is the window's.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(HWND hwnd) : hwnd_(hwnd) {}
  // Called when the window manager (the person's hand on the frame, a
  // maximise) gave the frame another size, once its client area has it.
  std::function<void()> resizedBySystem;
  // Called when the window manager (the person dragging the title bar) put
  // the frame somewhere else.
  std::function<void()> movedBySystem;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    mfc::CloseWindow(hwnd_);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (e->spontaneous() && resizedBySystem) resizedBySystem();
  }
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    if (e->spontaneous() && movedBySystem) movedBySystem();
  }
  // The window manager minimised or restored the main window (its title
  // bar's button, a restore from a task list): the window follows, and with
  // it the windows it owns. An owned window's frame is left to the window
  // manager, which minimises it with its owner.
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    const mfc::WindowData* w = mfc::FindWindowData(hwnd_);
    if (!w || w->owner || w->destroying) return;
    const bool minimised = isMinimized();
    if (minimised != w->iconic) ::SendMessage(hwnd_, WM_SYSCOMMAND, minimised ? SC_MINIMIZE : SC_RESTORE, 0);
  }

 private:
  HWND hwnd_;
};

// An edit shows the model's text and selection; the keys go to the model,
// which decides what they do (limits, number-only edits, subclassed
// procedures). Tab, Return and Escape too go to the window layer, whose
// dialogs move the focus and take their default and cancel buttons.
template <class Base>
class ModelEdit : public Base {
 public:
  ModelEdit(HWND hwnd, QWidget* parent, std::function<void()> after)
      : Base(parent), hwnd_(hwnd), after_(std::move(after)) {}

 protected:
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent* e) override {
    SendKey(hwnd_, *e);
    after_();
  }
  void focusInEvent(QFocusEvent* e) override {
    Base::focusInEvent(e);
    Focus(hwnd_);
  }

 private:
  HWND hwnd_;
  std::function<void()> after_;
};
using ModelLineEdit = ModelEdit<QLineEdit>;
using ModelTextEdit = ModelEdit<QPlainTextEdit>;

// What a tree's items were built from: their texts, order and identity
// (not whether they are expanded, which is applied to the items in place).
std::string TreeKey(const mfc::TreeNode& node) {
  std::string key = node.text + "\x1f" + std::to_string(reinterpret_cast<uintptr_t>(&node)) + "\x1f" +
                    std::to_string(node.state & TVIS_BOLD) + "{";
  for (const auto& child : node.children) key += TreeKey(*child);
  return key + "}";
}

// What the items show of their nodes' states: open or closed, ticked or not.
// A change of either alone must reach the screen (a program's Expand, a
// parent's tick passed on to its children), so the control's state key has it.
std::string TreeStatesKey(const mfc::TreeNode& node) {
  std::string key = std::to_string(node.state & (TVIS_EXPANDED | TVIS_STATEIMAGEMASK)) + "{";
  for (const auto& child : node.children) key += TreeStatesKey(*child);
  return key + "}";
}

bool IsTicked(const mfc::TreeNode& node) { return (node.state & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2); }

// The items opened and closed, and ticked, as the model's nodes are.
void ApplyTreeStates(QTreeWidget* tree) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    const auto* node = reinterpret_cast<const mfc::TreeNode*>(static_cast<uintptr_t>((*it)->data(0, Qt::UserRole).toULongLong()));
    const bool expanded = (node->state & TVIS_EXPANDED) != 0;
    if ((*it)->isExpanded() != expanded) (*it)->setExpanded(expanded);
    if ((*it)->flags() & Qt::ItemIsUserCheckable) {
      const Qt::CheckState check = IsTicked(*node) ? Qt::Checked : Qt::Unchecked;
      if ((*it)->checkState(0) != check) (*it)->setCheckState(0, check);
    }
  }
}

// A tree whose keys and double clicks are the window layer's, as a
// person's are on the system's tree control: the model moves the selection,
// opens and closes the items and tells its dialog (a double click on a
// variable's leaf ends the selection dialog with it). The widget only shows.
class ModelTree : public QTreeWidget {
 public:
  ModelTree(HWND hwnd, QWidget* parent, std::function<void()> after)
      : QTreeWidget(parent), hwnd_(hwnd), after_(std::move(after)) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    SendKey(hwnd_, *e);
    after_();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (QTreeWidgetItem* item = itemAt(e->pos())) {
      mfc::SelectTreeItem(hwnd_, reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(item->data(0, Qt::UserRole).toULongLong())));
      mfc::DoubleClick(hwnd_);
    }
    after_();
  }

 private:
  HWND hwnd_;
  std::function<void()> after_;
};

// `checkBoxes`: each item shows its check box (state image 1 clear, 2 checked).
void FillTree(QTreeWidgetItem* parent, QTreeWidget* tree, const mfc::TreeNode& node, bool checkBoxes) {
  for (const auto& child : node.children) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, gdi::DecodeText(child->text.data(), static_cast<int>(child->text.size())));
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(reinterpret_cast<uintptr_t>(child.get())));
    if (checkBoxes) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, IsTicked(*child) ? Qt::Checked : Qt::Unchecked);
    }
    if (child->state & TVIS_BOLD) {
      QFont f = item->font(0);
      f.setBold(true);
      item->setFont(0, f);
    }
    FillTree(item, tree, *child, checkBoxes);
    item->setExpanded((child->state & TVIS_EXPANDED) != 0);
  }
}

QTreeWidgetItem* FindTreeItem(QTreeWidget* tree, const mfc::TreeNode* node) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toULongLong() == reinterpret_cast<uintptr_t>(node)) return *it;
  return nullptr;
}

QString Decoded(const std::string& s) { return gdi::DecodeText(s.data(), static_cast<int>(s.size())); }

// A label's text without its mnemonic marks.
QString WithoutPrefix(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return Decoded(out);
}

QImage ImageOf(HICON image) {
  if (auto pixels = gdi::ResourcePixels(image)) return pixels->image;
  if (auto pixels = gdi::ResourcePixels(reinterpret_cast<HBITMAP>(image))) return pixels->image;
  return {};
}

// Everything of a window's model that its widget shows, as one text: the
// widget is written to only when this changes.
// A multi-line edit shows the model's first visible line; one whose view
// reaches the end of its text shows the end, whatever the screen's font
// makes of the lines' height.
void ShowFirstVisibleLine(QPlainTextEdit* e, const WindowData& w) {
  QScrollBar* bar = e->verticalScrollBar();
  const int lines = 1 + static_cast<int>(std::count(w.text.begin(), w.text.end(), '\n'));
  if (!w.scrolledBack && w.topIndex + mfc::VisibleLineCount(w) >= lines) {
    // The end, but never past the top of the last line: an edit lower than
    // a line would otherwise scroll its only line out of sight.
    const QTextBlock last = e->document()->lastBlock();
    bar->setValue(std::min(bar->maximum(), last.firstLineNumber() + std::max(last.lineCount(), 1) - 1));
    return;
  }
  if (const QTextBlock block = e->document()->findBlockByNumber(w.topIndex); block.isValid())
    bar->setValue(block.firstLineNumber());
}

std::string StateKey(const WindowData& w) {
  std::string key = w.text;
  auto add = [&key](auto... values) { ((key += '\x1f', key += std::to_string(values)), ...); };
  add(w.style, w.check, w.pushed, w.curSel, w.selStart, w.selEnd, w.low, w.high, w.pos, w.simple,
      reinterpret_cast<uintptr_t>(w.font), reinterpret_cast<uintptr_t>(w.image),
      reinterpret_cast<uintptr_t>(w.treeSelected), w.address, w.addressBlank, w.rect.right - w.rect.left,
      w.rect.bottom - w.rect.top, w.topIndex, w.scrolledBack);
  for (const auto& item : w.items) key += '\x1e' + item.text + (item.selected ? "+" : "-");
  for (int stop : w.tabStops) add(stop);
  for (const auto& tab : w.tabs) key += '\x1e' + tab.text;
  for (const auto& part : w.partTexts) key += '\x1e' + part;
  key += '\x1e' + w.simpleText;
  for (const auto& b : w.buttons) {
    add(b.button.idCommand, b.button.fsState, b.button.iBitmap);
    key += b.text;
  }
  if (w.treeRoot) key += TreeKey(*w.treeRoot) + TreeStatesKey(*w.treeRoot);
  key += '\x1e' + w.toolTip;
  add(w.browseButton, w.calendarYear, w.calendarMonth, w.calendarDay);
  return key;
}

}  // namespace

QString ModelText(const std::string& text) { return Decoded(text); }

std::vector<int> TabbedTextPositions(const QFontMetrics& metrics, const QStringList& parts,
                                     const std::vector<int>& stops) {
  std::vector<int> at;
  int x = 0;
  for (const QString& part : parts) {
    if (!at.empty()) {
      auto next = std::upper_bound(stops.begin(), stops.end(), x);
      x = next != stops.end() ? *next : x + metrics.horizontalAdvance(' ');
    }
    at.push_back(x);
    x += metrics.horizontalAdvance(part);
  }
  return at;
}

ControlKind KindOf(const WindowData& w) {
  const std::string c = ClassName(w);
  if (SameClass(c, WC_BUTTON)) {
    switch (w.style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE: return ControlKind::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return ControlKind::RadioButton;
      case BS_GROUPBOX: return ControlKind::GroupBox;
      default: return ControlKind::PushButton;
    }
  }
  if (SameClass(c, WC_EDIT)) return (w.style & ES_MULTILINE) ? ControlKind::TextEdit : ControlKind::LineEdit;
  if (SameClass(c, WC_STATIC)) {
    switch (w.style & SS_TYPEMASK) {
      case SS_ICON:
      case SS_BITMAP: return ControlKind::Picture;
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT:
      case SS_LEFTNOWORDWRAP:
      case 0x0B:  // SS_SIMPLE
        // A static text the program paints itself (a coloured label) is shown as it paints it.
        return mfc::PaintsItself(w.hwnd) ? ControlKind::Surface : ControlKind::Label;
      default: return ControlKind::Frame;
    }
  }
  if (SameClass(c, WC_COMBOBOX)) return ControlKind::ComboBox;
  if (SameClass(c, WC_LISTBOX)) return ControlKind::ListBox;
  if (SameClass(c, PROGRESS_CLASS)) return ControlKind::Progress;
  if (SameClass(c, WC_TABCONTROL)) return ControlKind::Tabs;
  if (SameClass(c, WC_TREEVIEW)) return ControlKind::Tree;
  if (SameClass(c, STATUSCLASSNAME)) return ControlKind::StatusBar;
  if (SameClass(c, TOOLBARCLASSNAME)) return ControlKind::ToolBar;
  if (SameClass(c, UPDOWN_CLASS)) return ControlKind::Spin;
  if (SameClass(c, WC_IPADDRESS)) return ControlKind::Address;
  if (SameClass(c, MONTHCAL_CLASS)) return ControlKind::Calendar;
  return ControlKind::Surface;
}

struct WindowView::Node {
  HWND hwnd = nullptr;
  ControlKind kind = ControlKind::Surface;
  QPointer<QWidget> widget;
  int seen = 0;
  std::string itemsKey;  // what the widget's item list was built from
  std::string stateKey;  // the model's state the widget last showed
  bool pushed = false;   // the pushed state last shown
  bool syncing = false;  // true while the model's state is written into the widget
};

WindowView::WindowView(HWND hwnd) : hwnd_(hwnd) {
  gdi::EnsureQtApplication();
  frame_ = std::make_unique<FrameWidget>(hwnd);
  auto* layout = new QVBoxLayout(frame_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* client = new SurfaceWidget(hwnd, frame_.get(), [this, alive = QPointer<QWidget>(frame_.get())] {
    if (alive) Sync();
  });
  layout->addWidget(client);
  client_ = client;
  frame_->setAttribute(Qt::WA_DeleteOnClose, false);
  static_cast<FrameWidget*>(frame_.get())->resizedBySystem = [this] { TakeSizeFromFrame(); };
  static_cast<FrameWidget*>(frame_.get())->movedBySystem = [this] {
    if (movedBySystem) movedBySystem();
  };
}

namespace {
// A window the person may size: a frame with a sizing border, not minimised.
bool Sizable(const WindowData& w) { return (w.style & WS_THICKFRAME) && !(w.style & WS_CHILD) && !w.iconic; }
}  // namespace

void WindowView::TakeSizeFromFrame() {
  WindowData* w = mfc::FindWindowData(hwnd_);
  if (!w || !Sizable(*w) || !frame_->isVisible()) return;
  const RECT client = mfc::ClientRectOf(*w);
  const int dx = client_->width() - (client.right - client.left), dy = client_->height() - (client.bottom - client.top);
  if (!dx && !dy) return;
  // The window takes the size (its frame lays out its bars and views for it);
  // a size it refuses is put back on the frame by the next pass.
  ::SetWindowPos(hwnd_, nullptr, 0, 0, (w->rect.right - w->rect.left) + dx, (w->rect.bottom - w->rect.top) + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Sync();
}

void WindowView::SizeClientArea(const WindowData& w) {
  const RECT client = mfc::ClientRectOf(w);
  const QSize size(client.right - client.left, client.bottom - client.top);
  if (!Sizable(w)) {
    client_->setFixedSize(size);
    return;
  }
  // The frame follows the window's size, and the window manager may size the
  // frame (the window then takes its size): the client area is not fixed.
  client_->setMinimumSize(0, 0);
  client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (!frame_->isVisible()) {
    client_->resize(size);
    frame_->layout()->activate();
    frame_->resize(frame_->size() + (size - client_->size()));
    return;
  }
  if (client_->size() != size) frame_->resize(frame_->size() + (size - client_->size()));
}

WindowView::~WindowView() = default;

QWidget* WindowView::WidgetOf(HWND hwnd) const {
  if (hwnd == hwnd_) return client_;
  auto it = nodes_.find(hwnd);
  return it == nodes_.end() ? nullptr : it->second->widget.data();
}

HWND WindowView::HwndOf(const QWidget* widget) const {
  if (widget == client_ || widget == frame_.get()) return hwnd_;
  for (const auto& [h, node] : nodes_)
    if (node->widget == widget) return h;
  return nullptr;
}

bool WindowView::Sync() {
  WindowData* w = mfc::FindWindowData(hwnd_);
  if (!w) return false;
  ++generation_;
  static_cast<SurfaceWidget*>(client_)->background = Background(*w);
  // (A minimised window keeps its frame's size for when it comes back.)
  if (!w->iconic) SizeClientArea(*w);
  frame_->setWindowTitle(Decoded(w->text));
  SyncMenu(*w);
  if (w->needsPaint && w->object) SendMessage(hwnd_, WM_PAINT, 0, 0);
  const std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) SyncNode(*it, client_);
  // Windows that have gone take their widgets with them.
  for (auto it = nodes_.begin(); it != nodes_.end();) {
    if (it->second->seen != generation_) {
      if (it->second->widget) it->second->widget->deleteLater();
      it = nodes_.erase(it);
    } else {
      ++it;
    }
  }
  // The focus follows the window layer's (moved by dialog keys, or by the program).
  // Never while a mouse button is down: the widget under the hand keeps it.
  if (frame_->isVisible() && QApplication::mouseButtons() == Qt::NoButton) {
    QWidget* focus = WidgetOf(GetFocus());
    if (focus && !focus->hasFocus() && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
  }
  client_->update();
  return true;
}

void WindowView::SyncNode(HWND hwnd, QWidget* parent) {
  WindowData* w = mfc::FindWindowData(hwnd);
  if (!w) return;
  auto& slot = nodes_[hwnd];
  const ControlKind kind = KindOf(*w);
  if (slot && (slot->kind != kind || !slot->widget || slot->widget->parentWidget() != parent)) {
    if (slot->widget) slot->widget->deleteLater();
    slot.reset();
  }
  if (!slot) {
    slot = std::make_unique<Node>();
    slot->hwnd = hwnd;
    slot->kind = kind;
    slot->widget = Make(*w, parent);
  }
  slot->seen = generation_;
  Node& node = *slot;
  QWidget* widget = node.widget;
  // The rectangle is in the parent's client area; a parent with a frame has
  // its client area inside its own rectangle.
  POINT offset{0, 0};
  if (WindowData* p = mfc::FindWindowData(w->parent); p && p->hwnd != hwnd_) offset = mfc::ClientOffsetOf(*p);
  int height = w->rect.bottom - w->rect.top;
  // A combo box's rectangle includes its dropped list; the closed box is one line high.
  if (kind == ControlKind::ComboBox && (w->style & CBS_TYPEMASK) != CBS_SIMPLE) height = std::min(height, 21);
  widget->setGeometry(w->rect.left + offset.x, w->rect.top + offset.y, w->rect.right - w->rect.left, height);
  widget->setEnabled((w->style & WS_DISABLED) == 0);
  // A sync shows only what the model changed: a button the person holds down,
  // a list being scrolled or an edit being dragged over keeps its state until
  // the window layer says otherwise. Windows that paint themselves are asked
  // every time.
  const std::string state = StateKey(*w);
  if (state != node.stateKey || kind == ControlKind::Surface || kind == ControlKind::Spin) {
    node.stateKey = state;
    node.syncing = true;
    Update(node, *w);
    node.syncing = false;
  }
  widget->setVisible((w->style & WS_VISIBLE) != 0);
  widget->raise();
  const std::vector<HWND> children = w->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) SyncNode(*it, widget);
}

QWidget* WindowView::Make(const WindowData& w, QWidget* parent) {
  const HWND hwnd = w.hwnd;
  auto syncing = [this, hwnd] {
    auto it = nodes_.find(hwnd);
    return it == nodes_.end() || it->second->syncing;
  };
  // After a person's input the control shows the model's verdict (a sheet
  // may refuse a tab, a list a choice); the view may have gone with its
  // window meanwhile.
  auto after = [this, hwnd, alive = QPointer<QWidget>(frame_.get())] {
    if (!alive) return;
    if (auto it = nodes_.find(hwnd); it != nodes_.end()) it->second->stateKey.clear();
    Sync();
  };
  QWidget* made = nullptr;
  switch (KindOf(w)) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      QAbstractButton* b = nullptr;
      if (KindOf(w) == ControlKind::PushButton) b = new QPushButton(parent);
      else if (KindOf(w) == ControlKind::CheckBox) b = new WholeRectButton<QCheckBox>(parent);
      else {
        auto* r = new WholeRectButton<QRadioButton>(parent);
        r->setAutoExclusive(false);  // the window layer keeps radio groups
        b = r;
      }
      // A press takes the focus, as on Windows: the window layer's focus
      // follows, so that the next sync does not take the focus away again
      // (which would let the button up under the hand).
      QObject::connect(b, &QAbstractButton::pressed, b, [hwnd, syncing] {
        if (!syncing()) Focus(hwnd);
      });
      QObject::connect(b, &QAbstractButton::clicked, b, [b, hwnd, syncing, after] {
        if (syncing()) return;
        // The clicks handed to the control, counted before its handler runs
        // (which may hold a dialog open) and again once it returned: the
        // screen map shows both, so a test can tell a click taken from one
        // the screen lost, and a handler at work from one that is done.
        b->setProperty(kClicksProperty, b->property(kClicksProperty).toInt() + 1);
        const QPointer<QAbstractButton> still(b);
        mfc::Click(hwnd);
        if (still) still->setProperty(kHandledProperty, still->property(kHandledProperty).toInt() + 1);
        after();
      });
      made = b;
      break;
    }
    case ControlKind::GroupBox: made = new GroupBoxWidget(parent); break;
    case ControlKind::Label: made = new StaticTextWidget(parent); break;
    case ControlKind::Picture: made = new QLabel(parent); break;
    case ControlKind::Frame: {
      auto* f = new QFrame(parent);
      const DWORD type = w.style & SS_TYPEMASK;
      f->setFrameShape(type == SS_ETCHEDFRAME || type == SS_BLACKFRAME ? QFrame::Box : QFrame::NoFrame);
      if (type == SS_ETCHEDFRAME) f->setFrameShadow(QFrame::Sunken);
      if (type == SS_GRAYRECT) {
        f->setAutoFillBackground(true);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window, SysColor(COLOR_BTNSHADOW));
        f->setPalette(pal);
      }
      made = f;
      break;
    }
    case ControlKind::LineEdit:
    case ControlKind::Address: {
      auto* e = new ModelLineEdit(hwnd, parent, after);
      QObject::connect(e, &QLineEdit::cursorPositionChanged, e, [hwnd, syncing, e](int, int now) {
        if (syncing()) return;
        const int start = e->hasSelectedText() ? e->selectionStart() : now;
        const int end = e->hasSelectedText() ? e->selectionStart() + static_cast<int>(e->selectedText().size()) : now;
        SendMessage(hwnd, EM_SETSEL, static_cast<WPARAM>(start), end);
      });
      made = e;
      break;
    }
    case ControlKind::TextEdit: {
      auto* e = new ModelTextEdit(hwnd, parent, after);
      QScrollBar* bar = e->verticalScrollBar();
      // The person's scroll (wheel, bar, keys) moves the model's view; at the
      // end the model follows new text again.
      QObject::connect(bar, &QScrollBar::valueChanged, e, [hwnd, syncing, e, bar, after](int value) {
        if (syncing()) return;
        mfc::ScrollEdit(hwnd, value >= bar->maximum() ? -1 : e->cursorForPosition(QPoint(0, 0)).blockNumber());
        after();
      });
      // The text's height is known once it is laid out: a view that follows
      // the text goes to its end then. Queued: the range changes while the
      // document is still being edited, and moving the view from inside that
      // lays out a document in the middle of its change (Qt crashes there).
      QObject::connect(
          bar, &QScrollBar::rangeChanged, e,
          [this, hwnd, e] {
            auto it = nodes_.find(hwnd);
            const WindowData* w = mfc::FindWindowData(hwnd);
            if (it == nodes_.end() || !w) return;
            it->second->syncing = true;
            ShowFirstVisibleLine(e, *w);
            it->second->syncing = false;
          },
          Qt::QueuedConnection);
      made = e;
      break;
    }
    case ControlKind::ComboBox: {
      auto* c = new QComboBox(parent);
      QObject::connect(c, &QComboBox::activated, c, [hwnd, syncing, after](int index) {
        if (syncing()) return;
        mfc::SelectComboItem(hwnd, index);
        after();
      });
      made = c;
      break;
    }
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      if (w.style & LBS_USETABSTOPS) l->setItemDelegate(new TabStopDelegate(l));
      QObject::connect(l, &QListWidget::currentRowChanged, l, [hwnd, syncing, after](int row) {
        if (syncing() || row < 0) return;
        mfc::SelectListItems(hwnd, {row});
        after();
      });
      QObject::connect(l, &QListWidget::itemDoubleClicked, l, [hwnd, after](QListWidgetItem*) {
        mfc::DoubleClick(hwnd);
        after();
      });
      made = l;
      break;
    }
    case ControlKind::Progress: made = new QProgressBar(parent); break;
    case ControlKind::Tabs: {
      auto* t = new TabsWidget(parent);
      QObject::connect(t, &QTabBar::currentChanged, t, [hwnd, syncing, after](int index) {
        if (syncing() || index < 0) return;
        // The window layer asks the sheet, which may refuse to leave its page.
        mfc::SelectTab(hwnd, index);
        after();
      });
      made = t;
      break;
    }
    case ControlKind::Tree: {
      auto* t = new ModelTree(hwnd, parent, after);
      t->setHeaderHidden(true);
      QObject::connect(t, &QTreeWidget::currentItemChanged, t, [hwnd, syncing, after](QTreeWidgetItem* item) {
        if (syncing() || !item) return;
        const auto node = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(item->data(0, Qt::UserRole).toULongLong()));
        mfc::SelectTreeItem(hwnd, node);
        after();
      });
      // A click on a check box is the tree's own: the model's box follows.
      QObject::connect(t, &QTreeWidget::itemChanged, t, [hwnd, syncing, after](QTreeWidgetItem* item, int) {
        if (syncing() || !item || !(item->flags() & Qt::ItemIsUserCheckable)) return;
        const auto node = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(item->data(0, Qt::UserRole).toULongLong()));
        mfc::CheckTreeItem(hwnd, node, item->checkState(0) == Qt::Checked);
        after();
      });
      for (auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed}) {
        const bool expand = signal == &QTreeWidget::itemExpanded;
        QObject::connect(t, signal, t, [t, hwnd, syncing, after, expand](QTreeWidgetItem* item) {
          if (syncing() || !item) return;
          const auto node = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(item->data(0, Qt::UserRole).toULongLong()));
          mfc::ExpandTreeItem(hwnd, node, expand);
          // The items may be made anew: not inside the tree's own handling of the click.
          QTimer::singleShot(0, t, after);
        });
      }
      made = t;
      break;
    }
    case ControlKind::StatusBar: made = new StatusBarWidget(parent); break;
    case ControlKind::ToolBar: {
      auto* bar = new QWidget(parent);
      auto* layout = new QHBoxLayout(bar);
      layout->setContentsMargins(2, 2, 2, 2);
      layout->setSpacing(1);
      layout->addStretch();
      made = bar;
      break;
    }
    case ControlKind::Spin: {
      auto* box = new QWidget(parent);
      auto* layout = new QVBoxLayout(box);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      for (int delta : {1, -1}) {
        auto* b = new QToolButton(box);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
        QObject::connect(b, &QToolButton::clicked, b, [hwnd, after, delta] {
          mfc::Spin(hwnd, delta);
          after();
        });
      }
      made = box;
      break;
    }
    case ControlKind::Surface: {
      auto* s = new SurfaceWidget(hwnd, parent, after);
      s->background = Background(w);
      made = s;
      break;
    }
    case ControlKind::Calendar: {
      auto* c = new QCalendarWidget(parent);
      c->setGridVisible(true);
      c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
      QObject::connect(c, &QCalendarWidget::clicked, c, [hwnd, syncing, after](QDate date) {
        if (syncing()) return;
        mfc::SelectCalendarDate(hwnd, date.year(), date.month(), date.day());
        after();
      });
      made = c;
      break;
    }
  }
  return made;
}

void WindowView::Update(Node& node, const WindowData& w) {
  QWidget* widget = node.widget;
  // A tip of the control's own or of a tool tip control that has it as a tool.
  if (const QString tip = Decoded(w.toolTip); widget->toolTip() != tip) widget->setToolTip(tip);
  if (w.font) {
    LOGFONT lf{};
    if (gdi::FontDescription(w.font, &lf)) widget->setFont(gdi::DeviceQFont(lf));
  }
  switch (node.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      auto* b = static_cast<QAbstractButton*>(widget);
      b->setText(Decoded(w.text));
      if (auto* push = qobject_cast<QPushButton*>(b)) {
        push->setDefault((w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        // Only a change of the model's pushed state (BM_SETSTATE) moves the
        // button: a person's press stays down until its release.
        if (w.pushed != node.pushed) push->setDown(w.pushed);
        node.pushed = w.pushed;
      } else if (auto* check = qobject_cast<QCheckBox*>(b)) {
        check->setTristate((w.style & BS_TYPEMASK) == BS_3STATE || (w.style & BS_TYPEMASK) == BS_AUTO3STATE);
        check->setCheckState(w.check == BST_CHECKED ? Qt::Checked
                             : w.check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
      } else {
        b->setChecked(w.check == BST_CHECKED);
      }
      break;
    }
    case ControlKind::GroupBox: static_cast<QGroupBox*>(widget)->setTitle(Decoded(w.text)); break;
    case ControlKind::Label: {
      auto* l = static_cast<QLabel*>(widget);
      l->setText((w.style & SS_NOPREFIX) ? Decoded(w.text) : WithoutPrefix(w.text));
      const DWORD type = w.style & SS_TYPEMASK;
      l->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                      Qt::AlignTop);
      l->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
      break;
    }
    case ControlKind::Picture: {
      auto* l = static_cast<QLabel*>(widget);
      const QImage image = ImageOf(w.image);
      l->setPixmap(QPixmap::fromImage(image));
      l->setAlignment((w.style & SS_CENTERIMAGE) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
      break;
    }
    case ControlKind::Frame: break;
    case ControlKind::LineEdit: {
      auto* e = static_cast<QLineEdit*>(widget);
      e->setReadOnly((w.style & ES_READONLY) != 0);
      e->setEchoMode((w.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
      e->setAlignment((w.style & ES_RIGHT) ? Qt::AlignRight : (w.style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft);
      // An edit with a browse button (CMFCEditBrowseCtrl) shows it at its right end.
      if (w.browseButton && !e->property("browse").toBool()) {
        e->setProperty("browse", true);
        QAction* browse = e->addAction(QIcon(), QLineEdit::TrailingPosition);
        browse->setText("...");
        browse->setToolTip("Browse");
        const HWND hwnd = w.hwnd;
        QObject::connect(browse, &QAction::triggered, e, [this, hwnd, alive = QPointer<QWidget>(frame_.get())] {
          mfc::PressBrowseButton(hwnd);
          if (alive) Sync();
        });
      }
      const QString text = Decoded(w.text);
      if (e->text() != text) e->setText(text);
      const int start = std::min(w.selStart, w.selEnd), end = std::max(w.selStart, w.selEnd);
      // A selection the person is dragging already is what the model holds; left alone, it keeps its anchor.
      const int shownStart = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
      const int shownEnd = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
      if (shownStart == start && shownEnd == end) break;
      if (end > start) e->setSelection(start, end - start);
      else e->setCursorPosition(w.selEnd);
      break;
    }
    case ControlKind::Address: {
      auto* e = static_cast<QLineEdit*>(widget);
      e->setReadOnly(true);
      const QString text = w.addressBlank ? QString()
                                          : QString("%1.%2.%3.%4")
                                                .arg((w.address >> 24) & 0xFF)
                                                .arg((w.address >> 16) & 0xFF)
                                                .arg((w.address >> 8) & 0xFF)
                                                .arg(w.address & 0xFF);
      if (e->text() != text) e->setText(text);
      break;
    }
    case ControlKind::TextEdit: {
      auto* e = static_cast<QPlainTextEdit*>(widget);
      e->setReadOnly((w.style & ES_READONLY) != 0);
      // A multi-line edit has scroll bars only when its style asks for them.
      e->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      e->setHorizontalScrollBarPolicy((w.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      // Windows writes line ends as CR LF; Qt shows LF.
      std::string text = w.text;
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
      const QString shown = Decoded(text);
      if (e->toPlainText() != shown) e->setPlainText(shown);
      ShowFirstVisibleLine(e, w);
      break;
    }
    case ControlKind::ComboBox: {
      auto* c = static_cast<QComboBox*>(widget);
      std::string key;
      for (size_t i = 0; i < w.items.size(); ++i) key += mfc::ItemText(w, static_cast<int>(i)) + '\x1f';
      if (key != node.itemsKey) {
        c->clear();
        for (size_t i = 0; i < w.items.size(); ++i) c->addItem(Decoded(mfc::ItemText(w, static_cast<int>(i))));
        node.itemsKey = key;
      }
      const bool editable = (w.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
      c->setEditable(editable);
      c->setCurrentIndex(w.curSel);
      if (editable && c->lineEdit() && c->lineEdit()->text() != Decoded(w.text)) c->lineEdit()->setText(Decoded(w.text));
      break;
    }
    case ControlKind::ListBox: {
      auto* l = static_cast<QListWidget*>(widget);
      if (auto* tabs = dynamic_cast<TabStopDelegate*>(l->itemDelegate()))
        tabs->stops = mfc::ListTabStops(w, std::max(l->viewport()->width(), w.rect.right - w.rect.left));
      std::string key;
      for (size_t i = 0; i < w.items.size(); ++i) key += mfc::ItemText(w, static_cast<int>(i)) + '\x1f';
      if (key != node.itemsKey) {
        l->clear();
        for (size_t i = 0; i < w.items.size(); ++i) l->addItem(Decoded(mfc::ItemText(w, static_cast<int>(i))));
        node.itemsKey = key;
      }
      const bool multiple = (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
      l->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
      if (multiple) {
        for (int i = 0; i < l->count() && i < static_cast<int>(w.items.size()); ++i)
          l->item(i)->setSelected(w.items[static_cast<size_t>(i)].selected);
      } else {
        l->setCurrentRow(w.curSel);
      }
      break;
    }
    case ControlKind::Progress: {
      auto* p = static_cast<QProgressBar*>(widget);
      p->setRange(w.low, std::max(w.low, w.high));
      p->setValue(std::clamp(w.pos, w.low, std::max(w.low, w.high)));
      p->setTextVisible(false);
      break;
    }
    case ControlKind::Tabs: {
      auto* t = static_cast<QTabBar*>(widget);
      std::string key;
      for (const auto& tab : w.tabs) key += tab.text + '\x1f';
      if (key != node.itemsKey) {
        while (t->count()) t->removeTab(0);
        for (const auto& tab : w.tabs) t->addTab(Decoded(tab.text));
        node.itemsKey = key;
      }
      if (w.curSel >= 0 && w.curSel < t->count()) t->setCurrentIndex(w.curSel);
      // The tab control's rectangle holds its pages; the bar sits at its top.
      t->setFixedHeight(std::min(t->sizeHint().height(), std::max(1, w.rect.bottom - w.rect.top)));
      break;
    }
    case ControlKind::Tree: {
      auto* t = static_cast<QTreeWidget*>(widget);
      const std::string key = w.treeRoot ? TreeKey(*w.treeRoot) : std::string();
      if (key != node.itemsKey) {
        t->clear();
        if (w.treeRoot) FillTree(nullptr, t, *w.treeRoot, (w.style & TVS_CHECKBOXES) != 0);
        node.itemsKey = key;
      } else {
        ApplyTreeStates(t);
      }
      if (QTreeWidgetItem* item = FindTreeItem(t, w.treeSelected)) t->setCurrentItem(item);
      break;
    }
    case ControlKind::StatusBar: {
      // Each pane from the end of the one before to its right edge (-1: the bar's end).
      const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
      std::vector<StatusBarWidget::Pane> panes;
      if (w.simple) {
        panes.push_back({QRect(0, 0, width, height), Decoded(w.simpleText)});
      } else {
        int left = 0;
        for (std::size_t i = 0; i < w.parts.size() && i < w.partTexts.size(); ++i) {
          const int right = w.parts[i] < 0 ? width : std::min(w.parts[i], width);
          if (right > left) panes.push_back({QRect(left, 0, right - left, height), Decoded(w.partTexts[i])});
          left = std::max(left, right);
        }
      }
      static_cast<StatusBarWidget*>(widget)->SetPanes(std::move(panes));
      break;
    }
    case ControlKind::ToolBar: {
      std::string key;
      for (const auto& b : w.buttons)
        key += std::to_string(b.button.idCommand) + ":" + std::to_string(b.button.fsState) + ":" + b.text + '\x1f';
      if (key == node.itemsKey) break;
      node.itemsKey = key;
      auto* layout = static_cast<QHBoxLayout*>(widget->layout());
      while (layout->count() > 1) {
        QLayoutItem* item = layout->takeAt(0);
        delete item->widget();
        delete item;
      }
      int at = 0;
      const HWND bar = w.hwnd;
      for (const auto& b : w.buttons) {
        if (b.button.fsStyle & TBSTYLE_SEP) {
          layout->insertSpacing(at++, 6);
          continue;
        }
        auto* tool = new QToolButton(widget);
        // A button shows its own text, else the command's picture, else its short name.
        const auto command = static_cast<UINT>(b.button.idCommand);
        const QIcon glyph = b.text.empty() ? ToolGlyph(command) : QIcon();
        const QString label = b.text.empty() ? ToolLabel(command) : Decoded(b.text);
        if (!glyph.isNull()) {
          tool->setIcon(glyph);
          tool->setIconSize(QSize(16, 15));
          tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
          tool->setText(label);
        }
        tool->setToolTip(label);
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setEnabled((b.button.fsState & TBSTATE_ENABLED) != 0);
        // Only a check button (or one the program checks) stays in after a click.
        tool->setCheckable((b.button.fsStyle & TBSTYLE_CHECK) || (b.button.fsState & TBSTATE_CHECKED));
        tool->setChecked((b.button.fsState & TBSTATE_CHECKED) != 0);
        tool->setVisible((b.button.fsState & TBSTATE_HIDDEN) == 0);
        const int id = b.button.idCommand;
        QObject::connect(tool, &QToolButton::clicked, tool, [this, bar, id, alive = QPointer<QWidget>(frame_.get())] {
          mfc::ClickToolButton(bar, id);
          if (alive) Sync();
        });
        layout->insertWidget(at++, tool);
      }
      break;
    }
    case ControlKind::Calendar: {
      auto* c = static_cast<QCalendarWidget*>(widget);
      const QDate date(w.calendarYear, w.calendarMonth, w.calendarDay);
      if (date.isValid() && c->selectedDate() != date) c->setSelectedDate(date);
      break;
    }
    case ControlKind::Spin:
    case ControlKind::Surface: {
      if (auto* s = dynamic_cast<SurfaceWidget*>(widget)) s->background = Background(w);
      // A window that still has to paint is asked now, so its surface is current.
      if (node.kind == ControlKind::Surface && w.needsPaint && w.object) SendMessage(w.hwnd, WM_PAINT, 0, 0);
      widget->update();
      break;
    }
  }
}

void WindowView::SyncMenu(const WindowData& w) {
  auto* layout = static_cast<QVBoxLayout*>(frame_->layout());
  const std::string text = w.menu ? mfc::RenderMenu(w.menu) : std::string();
  if (text == menuText_) return;
  // A pull-down that is open keeps its bar (the command-update handlers change
  // the items as it opens); the bar is rebuilt once it has closed.
  if (QApplication::activePopupWidget() != nullptr) return;
  menuText_ = text;
  if (QWidget* old = layout->menuBar()) {
    layout->setMenuBar(nullptr);
    old->hide();
    // Later: the bar may be the sender of the command that led here.
    old->deleteLater();
  }
  if (!w.menu) return;
  auto* bar = new QMenuBar(frame_.get());
  const HWND owner = w.hwnd;
  for (const mfc::MenuItemInfo& item : mfc::MenuItems(w.menu)) {
    if (item.flags & MF_SEPARATOR) continue;
    if (!item.popup) {
      // A command standing on the bar itself runs when it is clicked.
      QAction* action = bar->addAction(Decoded(item.text));
      action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      ConnectCommand(action, owner, static_cast<UINT>(item.id));
      continue;
    }
    FillMenu(bar->addMenu(Decoded(item.text)), item.popup, owner);
  }
  layout->setMenuBar(bar);
  // A bar made after its window showed is not shown with it.
  if (frame_->isVisible()) bar->show();
}

void WindowView::FillMenu(QMenu* into, HMENU menu, HWND owner) {
  // Everything the handlers below use is held by value: they run whenever the
  // pull-down opens, long after this call.
  into->setProperty("twFilled", true);
  QObject::connect(into, &QMenu::aboutToShow, into, [this, into, menu, owner] {
    // The command-update handlers set the items before the pop-up shows.
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    if (!mfc::FindWindowData(owner)) return;
    for (QMenu* sub : into->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) sub->deleteLater();
    into->clear();
    AddMenuItems(into, menu, owner);
  });
  AddMenuItems(into, menu, owner);
}

void WindowView::AddMenuItems(QMenu* into, HMENU menu, HWND owner) {
  for (const mfc::MenuItemInfo& item : mfc::MenuItems(menu)) {
    if (item.flags & MF_SEPARATOR) {
      into->addSeparator();
      continue;
    }
    const QString label = Decoded(item.text);
    if (item.popup) {
      FillMenu(into->addMenu(label), item.popup, owner);
      continue;
    }
    QAction* action = into->addAction(label);
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    action->setCheckable((item.flags & MF_CHECKED) != 0);
    action->setChecked((item.flags & MF_CHECKED) != 0);
    ConnectCommand(action, owner, static_cast<UINT>(item.id));
  }
}

void WindowView::ConnectCommand(QAction* action, HWND owner, UINT id) {
  QObject::connect(action, &QAction::triggered, action, [this, owner, id, alive = QPointer<QWidget>(frame_.get())] {
    // The command runs once Qt is done with the click that chose it, as a
    // menu's command is posted on Windows: a command that waits serves the
    // windows meanwhile, and a menu changed in its wait makes the bar anew,
    // deleting the pull-down whose click would otherwise still be running.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, owner, id, alive] {
          mfc::ChooseMenuCommand(owner, id);
          // The command may have closed the window, and a loop inside it removed its view.
          if (alive) Sync();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tw::screen
