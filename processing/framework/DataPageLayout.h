#pragma once
// The common rows of the modules' Data Setup templates, laid out with the
// dialog builder: labelled edits and lists below each other, check boxes
// and push buttons as wide as their texts.
#include <cstddef>

#include "platform/builddlg/BuildDlg.h"

namespace Stepdeck {

struct SLabelledRow {
  UINT label;
  const char* text;  // may hold "\n" for a label of two lines
  UINT control;
  bool list = false;  // a drop-down list, else an edit of 48 by 12
};

// Where the first row of a template stands: its top left corner.
struct SOrigin {
  int x = 8;
  int y = 8;
};

// The rows at `origin` (`above` 0) or below the control `above`, gaps of 6;
// the labels as wide as the widest line plus 8, each control right of its
// label. The last row's label.
UINT AddLabelledRows(CBuildDlg& b, const SLabelledRow* rows, std::size_t count, UINT above, int listWidth = 80,
                     SOrigin origin = {});
template <std::size_t N>
UINT AddLabelledEdits(CBuildDlg& b, const SLabelledRow (&rows)[N], UINT above, int listWidth = 80, SOrigin origin = {}) {
  return AddLabelledRows(b, rows, N, above, listWidth, origin);
}

// A check box or push button below `above` (the top margin for 0) by `gap`.
void AddCheckBox(CBuildDlg& b, UINT id, const char* text, UINT above, int gap);
void AddPushButton(CBuildDlg& b, UINT id, const char* text, UINT above, int gap);

}  // namespace Stepdeck
