#pragma once
// What the Windows shell does for the suite: opening a document with the
// program the desktop associates with it (ShellExecute's "open"), and whether
// the program runs where a person can see what it opens.
#include <string>

#include "platform/os/Messages.h"
#include "platform/os/Process.h"

// ShellExecute's results of 32 and below.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_OOM = 8;
inline constexpr int SE_ERR_SHARE = 26;
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr int SE_ERR_DDETIMEOUT = 28;
inline constexpr int SE_ERR_DDEFAIL = 29;
inline constexpr int SE_ERR_DDEBUSY = 30;
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr int SE_ERR_DLLNOTFOUND = 32;

// Opens `file` ("open" verb, or none) with its associated program, started
// without waiting: a text file (.txt, .log, .ini) in the user's text viewer,
// anything else through the desktop's opener. The result is above 32 when the
// program was started; else 0 (out of resources), SE_ERR_FNF or SE_ERR_PNF
// (no such file or folder), SE_ERR_ACCESSDENIED, or SE_ERR_NOASSOC (no
// program to open it, or another verb). `parameters`, `directory` and `show`
// are taken for the Windows signature.
HINSTANCE ShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
inline HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  return ShellExecute(owner, verb, file, parameters, directory, show);
}

namespace tw::os {

// Whether the program runs on a screen: TW_DISPLAY=screen or =headless
// decides; else a display (DISPLAY, WAYLAND_DISPLAY) that Qt is not told to
// bypass (QT_QPA_PLATFORM offscreen or minimal). Tests run headless.
bool HasScreenSession();

// Starts the user's text viewer (what Notepad is on Windows) on a file:
// $VISUAL, else $EDITOR, else the desktop's opener, else, where the system
// has none, the suite's own viewer (TWLTempFileViewer beside this program);
// without waiting. False with a last error when it cannot be started.
bool StartTextViewer(const std::string& path);
// Starts the desktop's opener (xdg-open) on a file, without waiting.
bool StartDesktopOpener(const std::string& path);

}  // namespace tw::os
