#pragma once
// Whether every output variable can be calculated from an instrument
// configuration: unsupported variables are replaced by their substitutes,
// and those without one are reported and (when the user agrees) removed.
#include <string>

#include "platform/calc/Calc.h"

class CCTD;
class CWnd;

// True when, afterwards, none of `list` is missing. `longQuestion` picks the
// question that offers to keep the configuration or undo it; otherwise the
// short "Do you want to remove these variables?" form. With `warn` off the
// missing variables are removed without asking.
bool CheckVariablesSupported(CCalcArray& list, CCTD* configuration, const std::string& configurationPath, int warn,
                             bool longQuestion, CWnd* owner);
