#pragma once
// HTML Help as the suite calls it (HtmlHelp with a help file, a command and
// its data). There is no compiled-help viewer here: every request is
// recorded, so tests read what a program asked for, and on a screen the help
// file (found beside the program when named without a folder, in any case of
// its letters) is opened with the desktop's opener. Headless nothing opens.
#include <string>
#include <vector>

#include "platform/os/Messages.h"

using DWORD_PTR = uintptr_t;

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_DISPLAY_TOC = 0x0001;
inline constexpr UINT HH_DISPLAY_INDEX = 0x0002;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;
inline constexpr UINT HH_CLOSE_ALL = 0x0012;

// Records the request and shows the file where it can; returns no window
// (there is no help window to give).
HWND HtmlHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
inline HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  return HtmlHelp(caller, file, command, data);
}

namespace tw::help {

struct HelpRequest {
  std::string file;  // as the program named it
  UINT command = 0;
  DWORD_PTR data = 0;
  std::string shownPath;  // the file opened; empty when none was
};

// Every request of the process, oldest first.
std::vector<HelpRequest> Requests();
void ClearRequests();

}  // namespace tw::help
