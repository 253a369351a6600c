#pragma once
// Resource, command and message numbers of the report viewer.

namespace TempFileViewer {

inline constexpr int IDR_MAINFRAME = 128;  // the menu bar
inline constexpr int IDD_PRINTING = 130;   // shown while printing
inline constexpr int IDC_PRINT_DOCUMENT = 1000;
inline constexpr int IDC_REPORT_TEXT = 1020;  // the view's read-only edit

inline constexpr int ID_SAVE_AND_EXIT = 32771;
inline constexpr int ID_EXIT_WITHOUT_SAVING = 32772;
inline constexpr int ID_PRINT_REPORT = 32775;

inline constexpr int WM_FINAL_CONSTRUCT = 1037;

inline constexpr const char* kDefaultTitle = "Tarnwell File Viewer";

// Registers the menu and the printing dialog (once per process).
void RegisterResources();

}  // namespace TempFileViewer
