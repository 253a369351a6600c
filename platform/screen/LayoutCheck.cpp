// The layout of a window checked on the widgets that show it: text is
// measured with the font and the style that draw it.
#include "platform/screen/LayoutCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/mfc/WindowModel.h"
#include "platform/screen/WindowView.h"

namespace tw::screen {
namespace {

using mfc::WindowData;

// The text as the control shows it: mnemonic marks gone ("&&" is one "&").
QString Shown(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return ModelText(out);
}

std::string Name(const WindowData& w) {
  return "control " + std::to_string(static_cast<int>(w.id)) + " \"" + w.text + "\"";
}

std::string Describe(const QRect& r) {
  return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at (" + std::to_string(r.x()) + ", " +
         std::to_string(r.y()) + ")";
}

bool Visible(const WindowData& w) { return (w.style & WS_VISIBLE) != 0; }

// The text of one control does not fit: a line for each way it does not.
void CheckText(const WindowData& w, ControlKind kind, const QWidget& widget, std::vector<std::string>& faults) {
  const QFontMetrics fm(widget.font());
  const int width = widget.width(), height = widget.height();
  auto tooNarrow = [&](int needed, const QString& what) {
    if (needed > width)
      faults.push_back(Name(w) + ": \"" + what.toStdString() + "\" needs " + std::to_string(needed) +
                       " pixels, the control is " + std::to_string(width) + " wide");
  };
  auto tooLow = [&](int needed) {
    if (needed > height)
      faults.push_back(Name(w) + ": its text needs " + std::to_string(needed) + " pixels of height, the control is " +
                       std::to_string(height) + " high");
  };
  const QString text = Shown(w.text);
  switch (kind) {
    case ControlKind::PushButton:
      if (text.isEmpty()) return;
      // The button's frame and a little air on either side of the text; a
      // multi-line button's text is shown line by line.
      for (const QString& line : text.split('\n')) tooNarrow(fm.horizontalAdvance(line) + 6, line);
      tooLow((fm.ascent() + fm.descent()) * static_cast<int>(text.count('\n') + 1) + 2);
      return;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      if (text.isEmpty()) return;
      const QStyle* style = widget.style();
      const bool check = kind == ControlKind::CheckBox;
      const int indicator = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth);
      const int spacing = style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing);
      tooNarrow(indicator + spacing + fm.horizontalAdvance(text), text);
      tooLow(fm.ascent() + fm.descent());
      return;
    }
    case ControlKind::GroupBox:
      if (text.isEmpty()) return;
      // The caption sits in the frame's top line, inset on both sides.
      tooNarrow(fm.horizontalAdvance(text) + 16, text);
      return;
    case ControlKind::Label: {
      if (text.isEmpty()) return;
      const DWORD type = w.style & SS_TYPEMASK;
      const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
      if (!wraps) {
        for (const QString& line : text.split('\n')) tooNarrow(fm.horizontalAdvance(line), line);
        tooLow(fm.height() * static_cast<int>(text.count('\n') + 1));
        return;
      }
      // Word wrapping breaks between words only (a tab parts words as a space
      // does): every word must fit a line, and the lines must fit the height.
      for (const QString& line : text.split('\n'))
        for (const QString& word : QString(line).replace('\t', ' ').split(' ', Qt::SkipEmptyParts))
          tooNarrow(fm.horizontalAdvance(word), word);
      const QRect wrapped = fm.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, text);
      tooLow(wrapped.height());
      return;
    }
    case ControlKind::LineEdit: tooLow(fm.ascent() + fm.descent() + 2); return;
    case ControlKind::ListBox: {
      if ((w.style & LBS_USETABSTOPS) == 0) return;
      // The parts of each item between tabs line up in columns at the stops.
      const std::vector<int> stops = mfc::ListTabStops(w, width);
      for (std::size_t i = 0; i < w.items.size(); ++i) {
        const QString item = ModelText(mfc::ItemText(w, static_cast<int>(i)));
        const QStringList parts = item.split('\t');
        const std::vector<int> at = TabbedTextPositions(fm, parts, stops);
        bool aligned = true;
        for (std::size_t p = 1; p < at.size() && aligned; ++p) {
          if (p - 1 < stops.size() && at[p] == stops[p - 1]) continue;
          faults.push_back(Name(w) + ": \"" + parts[static_cast<qsizetype>(p - 1)].toStdString() +
                           "\" runs past its column in item \"" + item.toStdString() + "\"");
          aligned = false;
        }
        // The last part within the list, beside its scroll bar.
        const int scrollBar = widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (aligned) tooNarrow(at.back() + fm.horizontalAdvance(parts.back()) + scrollBar + 4, item);
      }
      return;
    }
    case ControlKind::Tabs: {
      // All tabs in one row, each showing its whole text.
      const auto* tabs = static_cast<const QTabBar*>(&widget);
      const int space = widget.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &widget);
      int row = 0;
      for (int i = 0; i < tabs->count(); ++i) {
        row += tabs->tabRect(i).width();
        // A title of several lines is as wide as its widest line.
        int title = 0;
        for (const QString& line : Shown(tabs->tabText(i).toStdString()).split('\n'))
          title = std::max(title, fm.horizontalAdvance(line));
        if (tabs->tabRect(i).width() < title + space)
          faults.push_back(Name(w) + ": the tab \"" + tabs->tabText(i).toStdString() + "\" does not show its text");
      }
      tooNarrow(row, "the row of tabs");
      return;
    }
    case ControlKind::ComboBox: {
      tooLow(fm.ascent() + fm.descent() + 2);
      if ((w.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST) return;
      // Every choice shows in the closed box beside its arrow.
      const auto* combo = static_cast<const QComboBox*>(&widget);
      const int arrow = widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
      for (int i = 0; i < combo->count(); ++i) tooNarrow(fm.horizontalAdvance(combo->itemText(i)) + arrow, combo->itemText(i));
      return;
    }
    default: return;
  }
}

// Kinds whose rectangles may hold other controls.
bool Holds(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::Frame || kind == ControlKind::Tabs ||
         kind == ControlKind::Surface;
}

bool Inside(const QRect& inner, const QRect& outer) { return outer.contains(inner); }

void CheckChildren(const WindowView& view, const WindowData& parent, std::vector<std::string>& faults) {
  struct Placed {
    const WindowData* w;
    ControlKind kind;
    QRect rect;
    QRect caption;  // of a group box, in its frame's top line
  };
  std::vector<Placed> placed;
  const QWidget* parentWidget = view.WidgetOf(parent.hwnd);
  for (HWND child : parent.children) {
    const WindowData* w = mfc::FindWindowData(child);
    if (w == nullptr || !Visible(*w)) continue;
    const QWidget* widget = view.WidgetOf(child);
    if (widget == nullptr) continue;
    const ControlKind kind = KindOf(*w);
    const QRect rect = widget->geometry();
    if (parentWidget != nullptr && !Inside(rect, parentWidget->rect()))
      faults.push_back(Name(*w) + " at " + Describe(rect) + " lies outside its window of " +
                       Describe(parentWidget->rect()));
    CheckText(*w, kind, *widget, faults);
    QRect caption;
    if (kind == ControlKind::GroupBox && !w->text.empty()) {
      const QFontMetrics fm(widget->font());
      caption = QRect(rect.left() + 8, rect.top(), fm.horizontalAdvance(Shown(w->text)) + 4, fm.height());
    }
    placed.push_back({w, kind, rect, caption});
    CheckChildren(view, *w, faults);
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const Placed& a = placed[i];
      const Placed& b = placed[j];
      if (a.caption.intersects(b.rect) || b.caption.intersects(a.rect)) {
        const Placed& box = a.caption.isNull() ? b : a;
        faults.push_back(Name(box.w == a.w ? *b.w : *a.w) + " covers the caption of " + Name(*box.w));
        continue;
      }
      if (!a.rect.intersects(b.rect)) continue;
      // A frame, a group box or a page holds what lies wholly inside it.
      if (Holds(a.kind) && Inside(b.rect, a.rect)) continue;
      if (Holds(b.kind) && Inside(a.rect, b.rect)) continue;
      // A page fills its sheet's tab control.
      if ((a.kind == ControlKind::Surface && b.kind == ControlKind::Tabs) ||
          (b.kind == ControlKind::Surface && a.kind == ControlKind::Tabs))
        continue;
      faults.push_back(Name(*a.w) + " covers " + Name(*b.w));
    }
  }
}

}  // namespace

std::vector<std::string> FindLayoutFaults(HWND hwnd, const std::string& png) {
  std::vector<std::string> faults;
  const WindowData* w = mfc::FindWindowData(hwnd);
  if (w == nullptr) return {"no window"};
  gdi::EnsureQtApplication();
  WindowView view(hwnd);
  view.Frame()->setAttribute(Qt::WA_DontShowOnScreen);
  view.Frame()->show();
  view.Sync();
  QApplication::processEvents();
  view.Sync();
  CheckChildren(view, *w, faults);
  if (!png.empty()) {
    const QImage image = view.Frame()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!gdi::SaveImage(gdi::BitmapData(image), png, gdi::ImageFormat::Png)) faults.push_back("cannot write " + png);
  }
  view.Frame()->hide();
  return faults;
}

}  // namespace tw::screen
