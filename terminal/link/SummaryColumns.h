#pragma once
// A memory summary is lines of a name, tabs and a value. Tab stops fall where
// the font puts them, so the values of short and long names land in different
// columns and a value pushed past the control's edge wraps under its name.
// Shown as two controls side by side, names and values each keep one column.
#include <string>

class CWnd;

namespace TWTerminal {

struct SSummaryColumns {
  std::string names;   // one name a line, without its tabs
  std::string values;  // the value of each name, line for line
};

SSummaryColumns SplitSummaryColumns(const std::string& summary);

// Shows `summary` in the dialog's two controls `namesId` and `valuesId`.
void ShowSummaryColumns(CWnd& dialog, int namesId, int valuesId, const std::string& summary);

}  // namespace TWTerminal
