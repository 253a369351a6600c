#pragma once
// The rows of a TS plot setup dialog, which the plotting module and
// Castview's plots both build: labels 201 to 208, each with its control to
// its right (the contour variable list 304, the boxes 311, 306, 310, 309,
// 307, 308 and the line type list 303), one below the other.
#include <string>

#include "platform/builddlg/BuildDlg.h"

namespace TWPlot {

struct STSSetupRowsLook {
  int labelHeight;
  int rowGap;
  DWORD variableListStyle;
  int variableListDropped;
  const LPCSTR* lineTypes;
  int lineTypeCount;
  int lineListDropped;
};

// "%s [%s]": the variable table's name of the calculation and the unit.
std::string TSContourVariableEntry(int calcID, const char* unit);
// The two entries of the contour variable list: the density anomaly and the
// specific volume anomaly.
std::string TSDensityEntry();
std::string TSSpecificVolumeEntry();
void BuildTSSetupRows(CBuildDlg& b, const STSSetupRowsLook& look);

}  // namespace TWPlot
