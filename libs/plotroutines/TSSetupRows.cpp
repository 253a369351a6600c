/*
 * Lays out the TS setup dialog as a column of labels and controls driven by one table. Each label
 * is placed below the one before and its control then to its right, so the rows must be built in
 * table order.
 */
#include "libs/plotroutines/TSSetupRows.h"

#include <cstdio>

#include "platform/calc/VariableTable.h"
#include "platform/mfc/WinControls.h"

namespace TWPlot {

// A calculation without data leaves the name empty, and snprintf cuts an entry longer than 127
// characters.
std::string TSContourVariableEntry(int calcID, const char* unit) {
  const CalcCTD::SCalcData* data = GetCalcData(calcID);
  char text[128];
  std::snprintf(text, sizeof text, "%s [%s]", data ? data->name : "", unit);
  return text;
}

std::string TSDensityEntry() { return TSContourVariableEntry(15, "Kg/m^3"); }
std::string TSSpecificVolumeEntry() { return TSContourVariableEntry(83, "10^-8 * m^3/Kg"); }

void BuildTSSetupRows(CBuildDlg& b, const STSSetupRowsLook& look) {
  constexpr DWORD kNumberBox = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  // One width for all the labels makes the controls to their right line up in a column.
  const int labelWidth = b.FindExtent("Significant digits (0 - 10)") + 8;
  struct Row {
    UINT label;
    const char* text;
    UINT control;
  } rows[] = {{201, "Contour variable", 304},         {202, "Starting contour value", 311},
              {203, "Contour interval", 306},         {204, "Significant digits (0 - 10)", 310},
              {205, "Points per line (10 - 200)", 309}, {206, "Label position %", 307},
              {207, "Label size (1 - 10)", 308},      {208, "Contour line type", 303}};
  // 0 marks the first row, which gets a fixed position because it has no label above it; no label
  // in the table may therefore be numbered 0.
  UINT previous = 0;
  for (const Row& row : rows) {
    b.SetControl(row.label, WC_STATIC, WS_VISIBLE | SS_LEFT, row.text, labelWidth, look.labelHeight);
    if (previous == 0) b.SetX(8, row.label), b.SetY(8, row.label);
    else b.PosBelow(row.label, previous, look.rowGap, CBuildDlg::kAlignLeft);
    previous = row.label;
    // The two lists are sized from their measured texts, while the number boxes share one fixed
    // size.
    if (row.control == 304)
      b.SetComboBox(row.control, look.variableListStyle, b.FindExtent(TSSpecificVolumeEntry().c_str()) + 28,
                    look.variableListDropped);
    else if (row.control == 303)
      b.SetComboBox(row.control, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                    b.FindMaxExtent(look.lineTypes, look.lineTypeCount) + 20, look.lineListDropped);
    else
      b.SetControl(row.control, WC_EDIT, kNumberBox, "", 48, 12);
    b.PosRight(row.control, row.label, 4, CBuildDlg::kAlignTop);
  }
}

}  // namespace TWPlot
