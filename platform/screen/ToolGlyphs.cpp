// Tool bar pictures of the standard commands, drawn as small line pictures
// in the system's colours.
#include "platform/screen/ToolGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/gdi/QtBridge.h"
#include "platform/mfc/AfxRes.h"
#include "platform/mfc/Resources.h"

namespace tw::screen {
namespace {

// A page with a folded corner, its top-left at (x, y).
void Page(QPainter& p, int x, int y, int w, int h) {
  // The pen is the caller's, and the brush stays white afterwards. w and h are distances between
  // outline points, so Page(p, 3, 1, 10, 13) cuts its corner from (10, 1) to (13, 4) and ends on
  // row 14, the last of the 15.
  QPainterPath page;
  page.moveTo(x, y);
  page.lineTo(x + w - 3, y);
  page.lineTo(x + w, y + 3);
  page.lineTo(x + w, y + h);
  page.lineTo(x, y + h);
  page.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.drawLine(x + w - 3, y, x + w - 3, y + 3);
  p.drawLine(x + w - 3, y + 3, x + w, y + 3);
}

// Takes the same commands as HasGlyph. One listed only there would give a blank but non-null icon,
// and its tool button would then show no label either.
void Draw(QPainter& p, UINT command) {
  p.setPen(QPen(Qt::black, 1));
  switch (command) {
    case ID_FILE_NEW: Page(p, 3, 1, 10, 13); break;
    case ID_FILE_OPEN: {
      // An open folder.
      p.setBrush(QColor(0xE0, 0xC0, 0x40));
      p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(5, 3), QPoint(6, 4), QPoint(12, 4), QPoint(12, 13), QPoint(1, 13)}));
      p.setBrush(QColor(0xF8, 0xE0, 0x70));
      // The front flap comes after the back, whose lower part it covers.
      p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(12, 13), QPoint(1, 13)}));
      break;
    }
    case ID_FILE_SAVE: {
      // A diskette.
      p.setBrush(QColor(0x30, 0x30, 0x90));
      // The outline adds a pixel to each span: 13 from 1 reaches pixel 14.
      p.drawRect(1, 1, 13, 13);
      p.setBrush(Qt::white);
      p.drawRect(4, 1, 7, 5);
      p.setBrush(QColor(0xC0, 0xC0, 0xC0));
      p.drawRect(4, 9, 7, 5);
      break;
    }
    case ID_FILE_PRINT: {
      // A printer with a sheet in it.
      Page(p, 4, 1, 7, 6);
      p.setBrush(QColor(0xC0, 0xC0, 0xC0));
      p.drawRect(1, 7, 13, 5);
      p.setBrush(Qt::white);
      p.drawRect(4, 11, 7, 3);
      p.setPen(QColor(0x00, 0xA0, 0x00));
      p.drawPoint(12, 9);
      break;
    }
    case ID_EDIT_COPY:
      // Two sheets, one over the other.
      Page(p, 1, 1, 8, 9);
      // The white fill hides the part of the first sheet that lies beneath.
      Page(p, 6, 5, 8, 9);
      break;
    case ID_APP_ABOUT:
    case ID_HELP_FINDER:
    case ID_HELP: {
      // A question mark in a circle.
      p.setBrush(QColor(0xFF, 0xFF, 0xC0));
      p.drawEllipse(1, 0, 14, 14);
      QFont font("Liberation Sans");
      // Sized in pixels, so the mark fits the circle whatever the screen's resolution.
      font.setPixelSize(11);
      font.setBold(true);
      p.setFont(font);
      p.setPen(QColor(0x00, 0x00, 0xA0));
      p.drawText(QRect(1, 0, 15, 15), Qt::AlignCenter, "?");
      break;
    }
    default: break;
  }
}

bool HasGlyph(UINT command) {
  switch (command) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_PRINT:
    case ID_EDIT_COPY:
    case ID_APP_ABOUT:
    case ID_HELP_FINDER:
    case ID_HELP: return true;
    default: return false;
  }
}

}  // namespace

QIcon ToolGlyph(UINT command) {
  // The null icon makes the tool bar fall back to the text of ToolLabel.
  if (!HasGlyph(command)) return {};
  QPixmap pixmap(16, 15);
  // A new pixmap's contents are undefined until filled.
  pixmap.fill(Qt::transparent);
  {
    // The block ends the painter before the pixmap is handed to the icon.
    QPainter p(&pixmap);
    Draw(p, command);
  }
  return QIcon(pixmap);
}

QString ToolLabel(UINT command) {
  const std::string* prompt = mfc::FindStringResource(command);
  if (!prompt) return {};
  const size_t line = prompt->find('\n');
  // "Open a file\nOpen" gives "Open"; a prompt ending in its line break gives an empty label.
  const std::string name = line == std::string::npos ? *prompt : prompt->substr(line + 1);
  return gdi::DecodeText(name.data(), static_cast<int>(name.size()));
}

}  // namespace tw::screen
