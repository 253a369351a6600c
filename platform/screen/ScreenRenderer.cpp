// The screen renderer: Qt's application, the views of a thread's windows,
// the pump that lets Qt run inside the window layer's message loops, and the
// questions (message boxes, files, folders, colours, fonts, printers, pop-up
// menus) asked of a person.
#include "platform/screen/ScreenRenderer.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QSpacerItem>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QSpinBox>
#include <QStyleFactory>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/gdi/Display.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/mfc/FileDialogSession.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Process.h"
#include "platform/screen/ScreenMap.h"
#include "platform/screen/WindowView.h"

namespace tw::screen {
namespace {

// Widgets need a QApplication, which must be the program's first Qt
// application object: it is made here whenever this library is part of the
// program, before anything draws. Fusion with the dialog face at its pixel
// size looks the same on every machine.
void MakeApplication() {
  static int argc = 3;
  static char arg0[] = "tw";
  static char arg1[] = "-platform";
  static char arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (gdi::CurrentDisplayMode() == gdi::DisplayMode::Screen || (platform && *platform)) argc = 1;
  auto* app = new QApplication(argc, argv);
  // The name a window manager shows for a window without a caption (a splash
  // screen): the program's own, not the argument above.
  if (const std::string program = tw::os::ModuleFileName(); !program.empty())
    app->setApplicationName(QString::fromStdString(std::filesystem::path(program).filename().string()));
  app->setStyle(QStyleFactory::create("Fusion"));
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  app->setFont(font);
  app->setQuitOnLastWindowClosed(false);
}

const bool kFactoryInstalled = [] {
  gdi::SetQtApplicationFactory(MakeApplication);
  return true;
}();

QString Text(const std::string& s) { return ModelText(s); }

// "Text files (*.txt)|*.txt|All files (*.*)|*.*||" as Qt's filter list.
// Qt lists a folder by the patterns in the last parentheses of each entry's
// name, blank-separated: the entry's own patterns go there (the pattern
// field's, as the platform's dialog takes them), in place of the
// description's list, which may be written otherwise ("(*.xmlcon, *.con)",
// "(*.hex;*.dat)").
QString QtFilter(const std::string& filter) {
  QStringList out;
  for (const mfc::FileFilterEntry& entry : mfc::ParseFileFilter(filter)) {
    QStringList patterns;
    for (const std::string& pattern : entry.patterns) {
      const QString p = pattern == "*.*" ? QString("*") : Text(pattern);
      if (!patterns.contains(p)) patterns << p;
    }
    QString name = Text(entry.description).trimmed();
    if (name.endsWith(')') && name.lastIndexOf('(') > 0) name = name.left(name.lastIndexOf('(')).trimmed();
    out << name + " (" + patterns.join(' ') + ")";
  }
  return out.join(";;");
}

class ScreenRenderer final : public mfc::Renderer {
 public:
  ScreenRenderer() : scope_(this) {}

  void ModalDialogShown(HWND dialog) override { Refresh(dialog); }
  bool HasUser() const override { return true; }

  bool ChooseFiles(const mfc::FileDialogRequest& r, std::vector<std::string>& paths) override {
    QString start = Text(r.initialFolder);
    if (!r.fileName.empty()) start = start.isEmpty() ? Text(r.fileName) : start + "/" + Text(r.fileName);
    QFileDialog dialog(nullptr, Text(r.title), start, QtFilter(r.filter));
    dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // An open dialog that names an output takes a new name; the window
    // layer's checks of OK (the prompts, the default extension) follow.
    dialog.setFileMode(r.multiple && r.open ? QFileDialog::ExistingFiles
                       : mfc::FileMustExist(r) ? QFileDialog::ExistingFile
                                              : QFileDialog::AnyFile);
    // Names are matched without regard to case, as the platform's dialog
    // matches them; the question of an existing file is the program's.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = dialog.nameFilters();
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
    paths.clear();
    if (dialog.exec() == QDialog::Accepted)
      for (const QString& f : dialog.selectedFiles()) paths.push_back(f.toStdString());
    return !paths.empty();
  }

  bool ChooseFolder(const mfc::FolderDialogRequest& r, std::string& path) override {
    const QString f = QFileDialog::getExistingDirectory(nullptr, Text(r.title), Text(r.initialFolder));
    if (f.isEmpty()) return false;
    path = f.toStdString();
    return true;
  }

  bool ChooseColor(HWND, COLORREF& color) override {
    const QColor c = QColorDialog::getColor(gdi::ToQColor(color));
    if (!c.isValid()) return false;
    color = RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
    return true;
  }

  bool ChooseFont(HWND, LOGFONT& font) override {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, gdi::DeviceQFont(font));
    if (!ok) return false;
    std::strncpy(font.lfFaceName, chosen.family().toStdString().c_str(), sizeof(font.lfFaceName) - 1);
    font.lfHeight = -(chosen.pixelSize() > 0 ? chosen.pixelSize() : static_cast<int>(chosen.pointSizeF() * 96 / 72 + 0.5));
    font.lfWeight = chosen.bold() ? FW_BOLD : FW_NORMAL;
    font.lfItalic = chosen.italic() ? 1 : 0;
    return true;
  }

  bool ChoosePrinter(mfc::PrintRequest& r) override {
    QDialog dialog;
    dialog.setWindowTitle("Print");
    auto* form = new QFormLayout(&dialog);
    auto* copies = new QSpinBox(&dialog);
    copies->setRange(1, 999);
    copies->setValue(std::max(1, r.copies));
    auto* collate = new QCheckBox(&dialog);
    collate->setChecked(r.collate);
    form->addRow("Printer:", new QLabel(Text(r.printerName.empty() ? "PDF printer" : r.printerName), &dialog));
    form->addRow("Copies:", copies);
    form->addRow("Collate:", collate);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    r.copies = copies->value();
    r.collate = collate->isChecked();
    return true;
  }

  UINT ChoosePopupCommand(HMENU menu, POINT at, HWND) override {
    QMenu popup;
    std::function<void(QMenu*, HMENU)> fill = [&](QMenu* into, HMENU m) {
      for (const mfc::MenuItemInfo& item : mfc::MenuItems(m)) {
        if (item.flags & MF_SEPARATOR) {
          into->addSeparator();
        } else if (item.popup) {
          fill(into->addMenu(Text(item.text)), item.popup);
        } else {
          QAction* a = into->addAction(Text(item.text));
          a->setData(static_cast<qulonglong>(item.id));
          a->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
          a->setCheckable((item.flags & MF_CHECKED) != 0);
          a->setChecked((item.flags & MF_CHECKED) != 0);
        }
      }
    };
    fill(&popup, menu);
    // A pop-up opened before the loop was next idle (at start-up) shows
    // over the windows as they are by then, its owner among them.
    Refresh();
    QAction* chosen = popup.exec(QPoint(at.x, at.y));
    return chosen ? static_cast<UINT>(chosen->data().toULongLong()) : 0;
  }

  // Views for the thread's shown top-level windows, kept in step with them.
  void Refresh(HWND also = nullptr) {
    std::vector<HWND> tops = mfc::TopLevelWindows();
    if (also && std::find(tops.begin(), tops.end(), also) == tops.end()) tops.push_back(also);
    // Owners before the windows they own, so that an owned window shown in
    // the same pass as its owner is kept above it at once.
    std::stable_partition(tops.begin(), tops.end(), [](HWND hwnd) {
      const mfc::WindowData* w = mfc::FindWindowData(hwnd);
      return !w || !w->owner;
    });
    for (HWND hwnd : tops) {
      mfc::WindowData* w = mfc::FindWindowData(hwnd);
      if (!w) continue;
      const bool shown = (w->style & WS_VISIBLE) != 0;
      auto& view = views_[hwnd];
      bool placed = false;
      if (!view && shown) {
        view = std::make_unique<WindowView>(hwnd);
        view->movedBySystem = [this, hwnd] { TakePlaceFromFrame(hwnd); };
        placed = true;
      }
      if (!view) continue;
      view->Sync();
      // Placed when new, and again whenever the program moves the window
      // (tiles, a restored position); a move by the person is taken by the
      // window itself, so it is not undone.
      const QPoint wanted(w->rect.left, w->rect.top);
      auto at = placedAt_.find(hwnd);
      if (!w->iconic && (placed || (at != placedAt_.end() && at->second != wanted))) {
        Place(*view, *w);
        placedAt_[hwnd] = wanted;
      }
      QWidget* frame = view->Frame();
      // A main window minimised or restored by the program is so on the
      // screen too (one the window manager minimised already is).
      if (shown && frame->isVisible() && !w->owner && w->iconic != frame->isMinimized()) {
        if (w->iconic) frame->showMinimized();
        else frame->showNormal();
      }
      if (shown && !frame->isVisible()) {
        // An owned window that went with its minimised owner comes back as
        // it was, not minimised as the window manager left it.
        if (!w->iconic && frame->isMinimized()) frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
        KeepAboveOwner(*view, *w);
        frame->show();
        // A window a modal dialog has disabled does not come to the front over it.
        if (!(w->style & WS_DISABLED)) {
          frame->raise();
          frame->activateWindow();
        }
        settling_[hwnd] = kSettlingSyncs;
      } else if (shown && KeepAboveOwner(*view, *w)) {
        // An owner that showed after its dialog: the dialog comes back on top.
        frame->raise();
        frame->activateWindow();
      } else if (!shown && frame->isVisible()) {
        frame->hide();
      }
      KeepFrameOnScreen(hwnd, *frame);
    }
    for (auto it = views_.begin(); it != views_.end();) {
      if (!mfc::FindWindowData(it->first) || !it->second) {
        placedAt_.erase(it->first);
        it = views_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The window of the window layer a widget shows, in any view.
  HWND HwndOf(const QWidget* widget) const {
    for (const auto& [hwnd, view] : views_)
      if (view && view->Frame() == widget->window())
        if (HWND shown = view->HwndOf(widget)) return shown;
    return nullptr;
  }

 private:
  // The view of the top-level window that owns `w` (an owner that is a
  // child stands for its top-level window); nullptr for none.
  WindowView* OwnerView(const mfc::WindowData& w) {
    HWND owner = w.owner;
    while (mfc::WindowData* o = mfc::FindWindowData(owner)) {
      if (!o->parent) break;
      owner = o->parent;
    }
    auto it = views_.find(owner);
    return it != views_.end() && it->second && owner != w.hwnd ? it->second.get() : nullptr;
  }

  // A window owned by another stays above it: the window manager keeps a
  // transient window over its parent. True when the owner was newly made its
  // transient parent (a dialog opened before its owner showed included).
  bool KeepAboveOwner(WindowView& view, const mfc::WindowData& w) {
    WindowView* owner = OwnerView(w);
    if (!owner || !owner->Frame()->isVisible()) return false;
    QWidget* frame = view.Frame();
    // The window manager keeps a window above its transient parent, and
    // minimises and restores it with it, only when it is a dialog's; it keeps
    // its title bar buttons.
    if (frame->windowType() != Qt::Dialog) {
      const bool visible = frame->isVisible();
      frame->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
      if (visible) frame->show();
    }
    frame->winId();
    QWindow* parent = owner->Frame()->windowHandle();
    if (!frame->windowHandle() || frame->windowHandle()->transientParent() == parent) return false;
    frame->windowHandle()->setTransientParent(parent);
    return true;
  }

  // Until the window manager has framed a new window its frame is unknown,
  // and a window placed at the top of the screen may get its title bar
  // above it: once framed, the whole frame is moved inside the work area.
  static constexpr int kSettlingSyncs = 40;
  void KeepFrameOnScreen(HWND hwnd, QWidget& frame) {
    auto it = settling_.find(hwnd);
    if (it == settling_.end()) return;
    QScreen* screen = frame.screen();
    const QRect outer = frame.frameGeometry(), inner = frame.geometry();
    if (!screen || !frame.isVisible() || --it->second <= 0) {
      settling_.erase(it);
      return;
    }
    if (outer == inner) return;  // not framed yet
    settling_.erase(it);
    const QRect area = screen->availableGeometry();
    const int x = std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height()));
    if (x != outer.left() || y != outer.top()) frame.move(x, y);
  }

  // A window the window manager moved (the person dragging its title bar)
  // is where it is, so that what the program places by it (its dialogs, its
  // displays, a saved position) goes by that place. Until the window is
  // framed its place is the one the window layer gave it.
  void TakePlaceFromFrame(HWND hwnd) {
    auto view = views_.find(hwnd);
    const mfc::WindowData* w = mfc::FindWindowData(hwnd);
    if (view == views_.end() || !view->second || !w || settling_.count(hwnd)) return;
    const QWidget* frame = view->second->Frame();
    if ((w->style & WS_CHILD) || w->iconic || w->destroying || !frame->isVisible() || frame->isMinimized()) return;
    const QPoint at = frame->frameGeometry().topLeft();
    if (at == QPoint(w->rect.left, w->rect.top)) return;
    ::SetWindowPos(hwnd, nullptr, at.x(), at.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Not placed again, unless the program, told of the move, put it elsewhere.
    placedAt_[hwnd] = at;
  }

  // A new window where the window layer put it, moved inside the screen's
  // work area so that the window manager can show its title bar and frame.
  static void Place(WindowView& view, const mfc::WindowData& w) {
    QWidget* frame = view.Frame();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
      frame->move(w.rect.left, w.rect.top);
      return;
    }
    const QRect area = screen->availableGeometry();
    const QSize size = frame->sizeHint().expandedTo(frame->minimumSizeHint());
    // Room for the frame the window manager adds (its size is known only once shown).
    const int titleRoom = 30, borderRoom = 8;
    const int x = std::clamp(static_cast<int>(w.rect.left), area.left(),
                             std::max(area.left(), area.right() + 1 - size.width() - borderRoom));
    const int y = std::clamp(static_cast<int>(w.rect.top), area.top(),
                             std::max(area.top(), area.bottom() + 1 - size.height() - titleRoom));
    frame->move(x, y);
  }


  mfc::RendererScope scope_;
  std::map<HWND, std::unique_ptr<WindowView>> views_;
  std::map<HWND, int> settling_;  // shown windows not yet framed, and the syncs left to wait
  std::map<HWND, QPoint> placedAt_;  // where the model had each window when its frame was last placed
};

struct ThreadState {
  std::unique_ptr<ScreenRenderer> renderer;
  // Keeps the screen map of TW_SCREEN_MAP current, in Qt's own dialogs' loops too.
  std::unique_ptr<QTimer> map;
  std::unique_ptr<os::MessageBoxAnswerer> boxes;
  UINT_PTR timer = 0;
};

thread_local ThreadState* running = nullptr;

// Every few milliseconds of the thread's message loop: Qt's events, then the views.
void CALLBACK_Pump(HWND, UINT, UINT_PTR, DWORD) {
  if (!running) return;
  QApplication::processEvents();
  running->renderer->Refresh();
}

// Pixels of a title bar beside its caption: the window's icon and its buttons.
constexpr int kTitleBarRoom = 110;

// A message box asked of the person; the thread's loop keeps serving its
// windows (and sent messages) while the box is up.
int AskOnScreen(const std::string& caption, const std::string& text, UINT type) {
  QMessageBox box;
  box.setWindowTitle(Text(caption));
  box.setText(Text(text));
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  static const std::map<int, const char*> names = {{IDOK, "OK"},         {IDCANCEL, "Cancel"}, {IDABORT, "&Abort"},
                                                   {IDRETRY, "&Retry"},  {IDIGNORE, "&Ignore"}, {IDYES, "&Yes"},
                                                   {IDNO, "&No"},        {IDTRYAGAIN, "&Try Again"},
                                                   {IDCONTINUE, "&Continue"}};
  std::map<QAbstractButton*, int> ids;
  const int defaultId = os::DefaultMessageBoxButton(type);
  for (int id : os::MessageBoxButtons(type)) {
    const auto role = id == IDCANCEL ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    QPushButton* b = box.addButton(names.count(id) ? names.at(id) : "OK", role);
    ids[b] = id;
    if (id == defaultId) box.setDefaultButton(b);
    if (id == IDCANCEL) box.setEscapeButton(b);
  }
  // Wide enough for its caption, which the window manager would cut off
  // (Qt sizes a box by its text alone): room for the title bar's icon and buttons beside it.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int captionWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle());
    grid->addItem(new QSpacerItem(captionWidth + kTitleBarRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  int answer = 0;
  QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&](QAbstractButton* b) {
    answer = ids.count(b) ? ids[b] : defaultId;
  });
  box.setModal(true);
  box.show();
  os::RunModalLoop([&answer] { return answer != 0; });
  return answer;
}

}  // namespace

bool StartOnScreen() {
  if (running) return true;
  if (gdi::CurrentDisplayMode() != gdi::DisplayMode::Screen) return false;
  gdi::EnsureQtApplication();
  auto* state = new ThreadState();
  state->renderer = std::make_unique<ScreenRenderer>();
  state->boxes = std::make_unique<os::MessageBoxAnswerer>(AskOnScreen);
  state->timer = SetTimer(nullptr, 0, 15, CALLBACK_Pump);
  running = state;
  state->renderer->Refresh();
  if (!ScreenMapFile().empty()) {
    state->map = std::make_unique<QTimer>();
    ScreenRenderer* renderer = state->renderer.get();
    QObject::connect(state->map.get(), &QTimer::timeout, state->map.get(),
                     [renderer] { UpdateScreenMap([renderer](const QWidget* w) { return renderer->HwndOf(w); }); });
    state->map->start(40);
  }
  return true;
}

bool IsRunning() { return running != nullptr; }

void Stop() {
  if (!running) return;
  KillTimer(nullptr, running->timer);
  if (running->map) RemoveScreenMap();
  delete running;
  running = nullptr;
}

bool RenderWindowToPng(HWND hwnd, const std::string& path) {
  if (!mfc::FindWindowData(hwnd)) return false;
  gdi::EnsureQtApplication();
  WindowView view(hwnd);
  view.Frame()->setAttribute(Qt::WA_DontShowOnScreen);
  view.Frame()->show();
  if (!view.Sync()) return false;
  QApplication::processEvents();
  view.Sync();
  // The window as a person sees it below its title: the menu bar and the client area.
  const QImage image = view.Frame()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  view.Frame()->hide();
  return gdi::SaveImage(gdi::BitmapData(image), path, gdi::ImageFormat::Png);
}

}  // namespace tw::screen
