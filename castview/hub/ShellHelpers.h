#pragma once
// Helpers the shell's windows share: number checks of edit texts, quiet
// edit conversions, the plot line-type list, a date and time parser, the
// text viewer, a folder browser, a clamp, YES/NO text and the instrument
// types that fire bottles.
#include <ctime>
#include <string>

#include "platform/mfc/Afx.h"

class CCTD;

namespace CV2004 {

// Digits and at most one "." (a leading "-" when allowed), with at least
// one digit; an empty text counts as a number.
bool IsNumberText(const std::string& text, bool allowMinus);
// Reads the window's text; when it is no number the window and `text` get
// the previous text back.
bool ValidateNumberEdit(CWnd* window, CString& text);
// The utility library's readers with error exceptions off and messages on,
// the library's modes restored afterwards.
bool EditToDoubleQuiet(CWnd* edit, double& value, const char* fieldName);
bool EditToDoubleTestQuiet(CWnd* edit, double& value, const char* fieldName, int test, double limit);
// The ten plot line types, the given one selected.
void FillLineTypeCombo(CWnd* combo, int selected);
double Clamp(double value, double minimum, double maximum);
const char* YesNoText(int flag);
bool InstrumentSupportsWaterSampler(int instrumentType);
// A configuration holds a pressure sensor (types 44 to 49).
bool HasPressureSensor(const CCTD* configuration);
// "Mar 5 2013 14:07:59" or "03/05/13 14:07:59" into calendar fields.
bool ParseDateTimeText(const std::string& text, struct tm* out);
// Shows the file in the user's text viewer; the path is one argument, never
// a shell's command line. 1, also when the viewer could not start.
int OpenInNotepad(const std::string& path);
bool BrowseForFolderPath(std::string& path, CWnd* owner, const char* title);

}  // namespace CV2004
