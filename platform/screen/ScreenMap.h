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
#include <QWidget>
#include <functional>
#include <string>

#include "platform/mfc/WinDef.h"

namespace tw::screen {

// One line per window and per control:
//   window <TAB> title <TAB> x y w h
//   <kind> <TAB> id <TAB> x y w h <TAB> enabled <TAB> checked <TAB> text
// with the rectangle in screen pixels; `hwndOf` names the window of the
// window layer that a widget shows (nullptr for Qt's own widgets).
std::string DescribeScreen(const std::function<HWND(const QWidget*)>& hwndOf);

// Writes DescribeScreen to the file TW_SCREEN_MAP names when it changed;
// nothing without the variable.
void UpdateScreenMap(const std::function<HWND(const QWidget*)>& hwndOf);

}  // namespace tw::screen
