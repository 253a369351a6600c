#pragma once
// Which program of the terminal suite this process is, and the small services
// that follow from it: the caption of its message boxes, error texts, and
// copying a text into a fixed buffer. The current row is chosen once at
// start-up, on the user-interface thread, before any other thread runs.
#include "platform/mfc/String.h"
#include "platform/os/Win.h"

namespace TWTerminal {

// One row of the application table.
struct SApplicationData {
  const char* m_szProgramName;  // caption of message boxes, stem of the default log name
  const char* m_szExeName;      // relative to the folder of the running program
  const char* m_szIniSection;   // section of the settings file
  const char* m_szBaseName;     // null for the rows that have none
};

inline constexpr unsigned kApplicationCount = 10;

// Makes `index` the current row. Rows 5 to 7 describe programs that others
// start, so they (and any index above 9) are ignored.
void SetApplication(unsigned index);
int GetApplication();
// The row, or null for an index above 9.
const SApplicationData* GetApplicationData(unsigned index);

// A message box captioned with the current program's name, owned by the
// calling thread's main window when it has one. Without anyone at the screen
// it goes to standard error and takes its default button.
int PortalkMessageBox(const char* text, unsigned type);

// The system's text for an error code (at most 260 characters, no line end;
// empty when the system has none), and "Error #%d: %s" with it.
CString GetErrorMessage(unsigned long code);
CString GetErrorMessageEx(unsigned long code);

// Fills `size` bytes of `buffer` with zeros, then copies at most size - 1
// characters of `text`. 0 when size is 0 or the text is empty, else 1.
int CopyCString2buffer(const CString& text, char* buffer, unsigned size);

}  // namespace TWTerminal
