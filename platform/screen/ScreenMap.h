#pragma once
// What is on the screen, as text a test that drives the programs with real
// input events reads: every shown Qt window with its title and frame, and
// in it each control a person can work (buttons, edits, lists and their
// rows, tabs, menu bars and open pull-downs, tool buttons, grids) with its
// rectangle on the screen, its text, whether it is enabled and checked, and
// for windows of the window layer their identifiers and the model's state.
//
// A program run with TW_SCREEN_MAP=<file> keeps that file up to date as its
// windows change (written whole each time).
#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/mfc/WinDef.h"

namespace tw::screen {

// One line per window and per control:
//   window <TAB> title <TAB> x y w h <TAB> enabled
//   <kind> <TAB> id <TAB> x y w h <TAB> enabled <TAB> checked <TAB> text
// (a child frame that painted its title bar shows as a `caption` with the
// title as painted;
// a status bar that painted its panes shows a `pane` for each, its index as
// the id, checked when its text can be read whole, the text as painted;
// a multi-line edit is followed by a `line` for each of its lines wholly in
// sight, its line number as the id and the line as the text, and so is a
// window that paints its own rows of text (platform/mfc/ShownLines.h), each
// row it painted that lies wholly in sight;
// a tool tip in sight shows as a `tip`, its id -1, with the text it reads;
// a static text is a `label`, checked when its text is drawn whole; a
// message box's text a `label` too, its id -1)
// and, for a button clicked since it was made, two more: the clicks the
// screen handed to the model (kClicksProperty) and those whose handler has
// returned (kHandledProperty); the rectangle in screen pixels; `hwndOf` names the
// window of the window layer that a widget shows (nullptr for Qt's own
// widgets). A window of the window layer is enabled as the model's window
// is: a program disables its main window while it talks to an instrument,
// and the window layer an owner under a modal dialog or message box.
// The property of a button's widget that counts the clicks it handed on.
inline constexpr const char* kClicksProperty = "twClicks";
// The property that counts the clicks whose handler has returned.
inline constexpr const char* kHandledProperty = "twHandled";

// The properties of a child frame's widget that hold the caption it painted
// last and where (its title bar, in the widget's coordinates).
inline constexpr const char* kPaintedCaptionProperty = "twPaintedCaption";
inline constexpr const char* kPaintedCaptionRectProperty = "twPaintedCaptionRect";

// The properties of a status bar's widget that hold, pane by pane, the text
// it painted, the pane's rectangle and whether the text is there whole (not
// cut at the pane's end, no window of the bar's over it).
inline constexpr const char* kPaintedPanesProperty = "twPaintedPanes";
inline constexpr const char* kPaintedPaneRectsProperty = "twPaintedPaneRects";
inline constexpr const char* kPaintedPanesWholeProperty = "twPaintedPanesWhole";

// Whether a static text's whole text is drawn inside it (a long line in a
// one-line static is cut at its edge or below it): a `label` of the map is
// checked when it is, and one that is not shows its text as a tool tip.
bool ShownWhole(const QLabel& label);

std::string DescribeScreen(const std::function<HWND(const QWidget*)>& hwndOf);

// The file this process keeps its map in: the one TW_SCREEN_MAP names, or
// for a program another one started (a viewer a window opens) that name
// with ".<process id>" after it, so that the two do not overwrite each
// other's; empty without the variable.
const std::string& ScreenMapFile();

// Writes DescribeScreen to ScreenMapFile when it changed.
void UpdateScreenMap(const std::function<HWND(const QWidget*)>& hwndOf);

// Removes this process's map as its windows go for good.
void RemoveScreenMap();

}  // namespace tw::screen
