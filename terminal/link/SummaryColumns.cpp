/*
 * Splits each line of a summary at its first tab into two texts with the same number of rows, and
 * puts them into two dialog controls.
 */
#include "terminal/link/SummaryColumns.h"

#include "platform/mfc/Wnd.h"

namespace TWTerminal {

SSummaryColumns SplitSummaryColumns(const std::string& summary) {
  SSummaryColumns columns;
  std::size_t begin = 0;
  while (begin < summary.size()) {
    std::size_t end = summary.find('\n', begin);
    if (end == std::string::npos) end = summary.size();
    const std::string line = summary.substr(begin, end - begin);
    const std::size_t tab = line.find('\t');
    const std::size_t value = tab == std::string::npos ? std::string::npos : line.find_first_not_of('\t', tab);
    // Both texts get the break even where a value is missing, so the rows stay level: a line "A",
    // tab, "1" and then a line "B" give two names, and the values "1" and an empty row.
    if (begin > 0) {
      columns.names += '\n';
      columns.values += '\n';
    }
    columns.names += line.substr(0, tab);
    if (value != std::string::npos) columns.values += line.substr(value);
    begin = end + 1;
  }
  return columns;
}

void ShowSummaryColumns(CWnd& dialog, int namesId, int valuesId, const std::string& summary) {
  const SSummaryColumns columns = SplitSummaryColumns(summary);
  dialog.SetDlgItemText(namesId, columns.names.c_str());
  dialog.SetDlgItemText(valuesId, columns.values.c_str());
}

}  // namespace TWTerminal
