/*
 * Formats one value for display and cuts the blanks at its end.
 */
#include "processing/chartix/DisplayHelpers.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/NumberFormat.h"

namespace chartix {

std::string FormatWithoutTrailingBlanks(const std::string& format, double value) {
  std::string shown = tw::os::CrtFormat(format.c_str(), value);
  // For an all-blank text npos + 1 wraps to 0, so everything is erased.
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

}  // namespace chartix
