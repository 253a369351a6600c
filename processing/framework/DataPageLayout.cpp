/*
 * Stacks labels, edits, lists and buttons down a dialog template, each placed under the one named
 * by `above`, or at the origin when that is 0. AddLabelledRows returns its last label's id, so a
 * caller can pass it on as `above` for the next rows or button.
 */
#include "processing/framework/DataPageLayout.h"

#include <algorithm>
#include <string>

namespace Stepdeck {

namespace {

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;

// The widest line of a text and its number of lines.
int WidestLine(const CBuildDlg& b, const std::string& text, int& lines) {
  int widest = 0;
  lines = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    // On the last line `end` is npos, and substr cuts the oversized length to the rest of the
    // text. An empty text counts as one line.
    widest = std::max(widest, b.FindExtent(text.substr(start, end - start).c_str()));
    ++lines;
    if (end == std::string::npos) return widest;
    start = end + 1;
  }
}

void Place(CBuildDlg& b, UINT id, UINT above, int gap, SOrigin origin = {}) {
  if (above == 0) {
    b.SetX(origin.x, id);
    b.SetY(origin.y, id);
  } else {
    b.PosBelow(id, above, gap, CBuildDlg::kAlignLeft);
  }
}

}  // namespace

// Two passes are needed, since the widest label of all rows must be known before the first control
// can be placed.
UINT AddLabelledRows(CBuildDlg& b, const SLabelledRow* rows, std::size_t count, UINT above, int listWidth,
                     SOrigin origin) {
  int labelWidth = 0;
  for (std::size_t i = 0; i < count; ++i) {
    int lines = 0;
    labelWidth = std::max(labelWidth, WidestLine(b, rows[i].text, lines));
  }
  labelWidth += 8;
  for (std::size_t i = 0; i < count; ++i) {
    const SLabelledRow& row = rows[i];
    int lines = 0;
    WidestLine(b, row.text, lines);
    b.SetControl(row.label, WC_STATIC, kLabel, row.text, labelWidth, 8 * lines);
    Place(b, row.label, above, 6, origin);
    if (row.list) {
      b.SetComboBox(row.control, kList, listWidth, 60);
    } else {
      b.SetControl(row.control, WC_EDIT, kEdit, "", 48, 12);
    }
    b.SetX(b.GetX(row.label) + labelWidth, row.control);
    // An edit 12 high beside a one-line label 8 high starts 2 higher, which centres them on each
    // other.
    b.SetY(b.GetY(row.label) - 2, row.control);
    // The next row hangs from the label, not the control, so the 2 unit shift does not add up from
    // row to row.
    above = row.label;
  }
  return above;
}

void AddCheckBox(CBuildDlg& b, UINT id, const char* text, UINT above, int gap) {
  b.SetControl(id, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, text, b.FindExtent(text) + 16, 10);
  Place(b, id, above, gap);
}

void AddPushButton(CBuildDlg& b, UINT id, const char* text, UINT above, int gap) {
  b.SetControl(id, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, text, b.FindExtent(text) + 12, 14);
  Place(b, id, above, gap);
}

}  // namespace Stepdeck
