// The screen described for tests that drive the programs with real input.
#include "platform/screen/ScreenMap.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/QtBridge.h"
#include "platform/mfc/ShownLines.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"

namespace tw::screen {
namespace {

std::string Clean(const QString& text) {
  std::string s = text.toStdString();
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

std::string Rect(const QWidget* widget, const QRect& local) {
  const QPoint at = widget->mapToGlobal(local.topLeft());
  return std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(local.width()) + " " +
         std::to_string(local.height());
}

void Line(std::string& out, const char* kind, int id, const QWidget* widget, const QRect& local, bool enabled,
          bool checked, const QString& text) {
  out += std::string(kind) + "\t" + std::to_string(id) + "\t" + Rect(widget, local) + "\t" + (enabled ? "1" : "0") +
         "\t" + (checked ? "1" : "0") + "\t" + Clean(text);
  if (const QVariant clicks = widget->property(kClicksProperty); clicks.isValid())
    out += "\t" + std::to_string(clicks.toInt()) + "\t" + std::to_string(widget->property(kHandledProperty).toInt());
  out += "\n";
}

const char* KindOf(const QWidget* w) {
  if (qobject_cast<const QCheckBox*>(w)) return "check";
  if (qobject_cast<const QRadioButton*>(w)) return "radio";
  if (qobject_cast<const QToolButton*>(w)) return "tool";
  if (qobject_cast<const QAbstractButton*>(w)) return "button";
  if (qobject_cast<const QLineEdit*>(w)) return "edit";
  if (qobject_cast<const QPlainTextEdit*>(w)) return "text";
  if (qobject_cast<const QComboBox*>(w)) return "combo";
  if (qobject_cast<const QListWidget*>(w)) return "list";
  if (qobject_cast<const QTreeWidget*>(w)) return "tree";
  if (qobject_cast<const QTabBar*>(w)) return "tabs";
  return nullptr;
}

// What a window that paints itself says it shows (a grid: its cells as
// drawn), else `otherwise`.
QString ShownText(HWND hwnd, const QString& otherwise) {
  static const UINT message = ::RegisterWindowMessage("TwShownText");
  std::string shown;
  if (!::SendMessage(hwnd, message, 0, reinterpret_cast<LPARAM>(&shown))) return otherwise;
  return gdi::DecodeText(shown.data(), static_cast<int>(shown.size()));
}

}  // namespace

bool ShownWhole(const QLabel& label) {
  if (label.text().isEmpty() || !label.pixmap().isNull()) return true;
  // As the label lays its text out: wrapped, the height it needs at its width; else the width and height.
  if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height();
  const QSize needed = label.sizeHint();
  return needed.width() <= label.width() && needed.height() <= label.height();
}

namespace {

// The rows of text that a window painting its own (a terminal) says it
// painted, each wholly in the part of the widget in sight: what a person can
// read there.
void ShownLines(std::string& out, HWND hwnd, const QWidget* w) {
  static const UINT message = ::RegisterWindowMessage(mfc::kShownLinesMessage);
  std::vector<mfc::ShownLine> lines;
  if (!::SendMessage(hwnd, message, 0, reinterpret_cast<LPARAM>(&lines))) return;
  const QRect seen = w->visibleRegion().boundingRect();
  for (const mfc::ShownLine& line : lines) {
    const QRect at(QPoint(line.rect.left, line.rect.top), QPoint(line.rect.right - 1, line.rect.bottom - 1));
    if (!seen.contains(at)) continue;
    Line(out, "line", static_cast<int>(line.number), w, at, true, false,
         gdi::DecodeText(line.text.data(), static_cast<int>(line.text.size())));
  }
}

void Describe(std::string& out, QWidget* top, const std::function<HWND(const QWidget*)>& hwndOf) {
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != top) continue;
    const HWND hwnd = hwndOf(w);
    const mfc::WindowData* model = hwnd ? mfc::FindWindowData(hwnd) : nullptr;
    const int id = model ? static_cast<int>(model->id) : -1;
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions())
        if (a->isVisible()) Line(out, "menubar", -1, bar, bar->actionGeometry(a), a->isEnabled(), false, a->text());
      continue;
    }
    if (const QVariant caption = w->property(kPaintedCaptionProperty); caption.isValid() && model) {
      Line(out, "caption", id, w, w->property(kPaintedCaptionRectProperty).toRect(), w->isEnabled(), false,
           caption.toString());
    }
    if (const QVariant panes = w->property(kPaintedPanesProperty); panes.isValid() && model) {
      const QStringList texts = panes.toStringList();
      const QVariantList rects = w->property(kPaintedPaneRectsProperty).toList();
      const QVariantList whole = w->property(kPaintedPanesWholeProperty).toList();
      for (int i = 0; i < texts.size() && i < rects.size() && i < whole.size(); ++i)
        Line(out, "pane", i, w, rects[i].toRect(), true, whole[i].toBool(), texts[i]);
      continue;
    }
    const char* kind = KindOf(w);
    if (!kind && model && model->windowClass) {
      // A window that paints itself (a grid, a plot): its class names it.
      const std::string& name = model->windowClass->name;
      if (name == "TwGrid") kind = "grid";
      else if (model->object && (model->style & WS_CHILD)) kind = "surface";
    }
    // A static text of the program's own, and the text a message box asks or tells.
    if (!kind && model && qobject_cast<const QLabel*>(w)) kind = "label";
    if (!kind && !model && qobject_cast<const QMessageBox*>(top))
      if (auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) kind = "label";
    // A list of Qt's own (a file dialog's): its rows in sight.
    if (!kind && !model) {
      if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        Line(out, "view", -1, w, w->rect(), w->isEnabled(), false, QString());
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r) {
          const QModelIndex index = view->model()->index(r, 0, root);
          const QRect at = view->visualRect(index);
          if (at.isEmpty() || !view->viewport()->rect().intersects(at)) continue;
          const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
          Line(out, "row", r, view->viewport(), at, true, selected, index.data().toString());
        }
        continue;
      }
    }
    if (!kind) continue;
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    QString text = button ? button->text() : model ? gdi::DecodeText(model->text.data(), int(model->text.size())) : "";
    // A tool button that shows a picture is named by its tip.
    if (button && text.isEmpty()) text = button->toolTip();
    if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
    if (auto* l = qobject_cast<QLabel*>(w); l && !model) text = l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) text = c->currentText();
    if (!std::strcmp(kind, "grid")) text = ShownText(hwnd, text);
    const auto* label = qobject_cast<const QLabel*>(w);
    const bool checked = button ? button->isChecked() : label && !std::strcmp(kind, "label") ? ShownWhole(*label) : false;
    Line(out, kind, id, w, w->rect(), w->isEnabled(), checked, text);
    if (!std::strcmp(kind, "surface")) ShownLines(out, hwnd, w);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
      for (int i = 0; i < list->count(); ++i) {
        const QRect r = list->visualItemRect(list->item(i));
        if (r.isEmpty() || !list->viewport()->rect().intersects(r)) continue;
        Line(out, "row", i, list->viewport(), r, true, list->item(i)->isSelected(), list->item(i)->text());
      }
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
      // Each line wholly in sight, by its line number: what the person can read.
      const int height = edit->viewport()->height();
      for (QTextBlock block = edit->cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
        const QRect at = edit->cursorRect(QTextCursor(block));
        if (at.top() >= height) break;
        if (at.top() < 0 || at.bottom() >= height) continue;
        Line(out, "line", block.blockNumber(), edit->viewport(), QRect(0, at.top(), edit->viewport()->width(), at.height()),
             true, false, block.text());
      }
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      // Each item in sight: its depth as the identifier, the current one
      // checked; and the check box of each that has one ("checkbox": the
      // square at the item's left), checked as the box is.
      for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect r = tree->visualItemRect(*it);
        if (r.isEmpty() || !tree->viewport()->rect().intersects(r)) continue;
        int depth = 0;
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        Line(out, "node", depth, tree->viewport(), r, true, *it == tree->currentItem(), (*it)->text(0));
        if ((*it)->flags() & Qt::ItemIsUserCheckable)
          Line(out, "checkbox", depth, tree->viewport(), QRect(r.left(), r.top(), r.height(), r.height()), true,
               (*it)->checkState(0) == Qt::Checked, (*it)->text(0));
      }
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        Line(out, "tab", i, tabs, tabs->tabRect(i), tabs->isTabEnabled(i), i == tabs->currentIndex(), tabs->tabText(i));
    }
  }
}

}  // namespace

std::string DescribeScreen(const std::function<HWND(const QWidget*)>& hwndOf) {
  std::string out;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || top->testAttribute(Qt::WA_DontShowOnScreen)) continue;
    const QRect frame = top->frameGeometry();
    if (auto* menu = qobject_cast<QMenu*>(top)) {
      out += "popup\t" + Clean(menu->title()) + "\t" + Rect(menu, menu->rect()) + "\n";
      for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
          Line(out, "item", -1, menu, menu->actionGeometry(a), a->isEnabled(), a->isChecked(), a->text());
      continue;
    }
    // A tool tip is no window a person works: what it reads, where.
    if (top->inherits("QTipLabel")) {
      if (auto* tip = qobject_cast<QLabel*>(top)) Line(out, "tip", -1, tip, tip->rect(), true, false, tip->text());
      continue;
    }
    // A window the program disabled (while it talks to an instrument, or
    // under its own modal dialog) takes no input: a test waits for it.
    const HWND hwnd = hwndOf(top);
    const bool enabled = hwnd ? ::IsWindowEnabled(hwnd) != FALSE : top->isEnabled();
    out += "window\t" + Clean(top->windowTitle()) + "\t" + std::to_string(frame.x()) + " " + std::to_string(frame.y()) +
           " " + std::to_string(frame.width()) + " " + std::to_string(frame.height()) + "\t" + (enabled ? "1" : "0") +
           "\n";
    Describe(out, top, hwndOf);
  }
  return out;
}

const std::string& ScreenMapFile() {
  static const std::string file = [] {
    const char* path = std::getenv("TW_SCREEN_MAP");
    if (!path || !*path) return std::string();
    // The programs this one starts inherit the variable: they know by this one that they were started.
    const bool started = std::getenv("TW_SCREEN_MAP_PARENT") != nullptr;
    ::setenv("TW_SCREEN_MAP_PARENT", std::to_string(GetCurrentProcessId()).c_str(), 1);
    return started ? std::string(path) + "." + std::to_string(GetCurrentProcessId()) : std::string(path);
  }();
  return file;
}

void UpdateScreenMap(const std::function<HWND(const QWidget*)>& hwndOf) {
  const std::string& path = ScreenMapFile();
  if (path.empty()) return;
  static std::string last;
  std::string now = DescribeScreen(hwndOf);
  if (now == last) return;
  // Whole or not at all: the test reads it while the program runs. Never
  // synced: the map is of this moment only, and a sync behind another
  // program's writing would hold the window up and the map behind the screen.
  os::StagedFile file;
  if (!file.Open(path)) return;
  file.SkipSync();
  if (std::fwrite(now.data(), 1, now.size(), file.Get()) == now.size() && file.Commit()) last = std::move(now);
}

void RemoveScreenMap() {
  if (!ScreenMapFile().empty()) std::remove(ScreenMapFile().c_str());
}

}  // namespace tw::screen
