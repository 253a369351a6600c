#pragma once
// What CastviewRem's display windows do differently from Castview's: their
// update rate follows the stream's seconds between updates, and nothing can
// be set up before the variable list is known.
#include "platform/os/Messages.h"
#include "platform/os/Win.h"

namespace CVRem {

inline constexpr const char* kProgramName = "Castview Remote";
inline constexpr const char* kNoVariableListMessage =
    "Castview Remote cannot configure displays until it has the list of variables that Castview will transmit. To "
    "obtain this list,\nconnect to Castview in the Data menu or browse for Castview's PSA file in the Data menu's "
    "Data Source dialog.";

// Scans per update of a text view, of an XY plot: the window's interval over
// the stream's seconds between updates (below 0.041666 taken as 0.041667 for
// a text view and as 1 for a plot), truncated, at least 1.
int TextViewScansPerUpdate(double intervalSeconds, double secondsBetweenUpdates);
int XYPlotScansPerUpdate(double intervalSeconds, double secondsBetweenUpdates);

// TRUE when the variable list is known; otherwise shows why displays cannot
// be set up yet (under the owner) and gives FALSE.
BOOL CheckVariableListForDisplays(BOOL haveVariableList, HWND owner);

}  // namespace CVRem
