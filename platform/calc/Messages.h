#pragma once
// Where the library's error messages go: a box owned by the window the
// caller assigned, so it shows in that window's program.
#include "platform/os/Messages.h"

// The window that owns the library's message boxes (null: none).
void AssignMsgWnd(HWND window);
HWND GetAssignedMsgWnd();

// Shows the text followed by the subject (a file name, or any text; may be
// null or empty) in a message box of the assigned window.
void DisplayErrorText(const char* text, const char* subject);

// The same as a warning: the run goes on.
void DisplayWarningText(const char* text, const char* subject);
