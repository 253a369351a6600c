#include "processing/chartix/DisplayHelpers.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/NumberFormat.h"

namespace chartix {

void GetPixelsPerMillimetre(HWND window, double* horizontal, double* vertical) {
  HDC dc = GetDC(window);
  const double widthMm = GetDeviceCaps(dc, HORZSIZE);
  const double heightMm = GetDeviceCaps(dc, VERTSIZE);
  *horizontal = widthMm > 0 ? GetDeviceCaps(dc, HORZRES) / widthMm : 0.0;
  *vertical = heightMm > 0 ? GetDeviceCaps(dc, VERTRES) / heightMm : 0.0;
  ReleaseDC(window, dc);
}

void GetWindowSizeHiMetric(HWND window, double* cx, double* cy) {
  RECT client = {};
  GetClientRect(window, &client);
  double horizontal = 0.0, vertical = 0.0;
  GetPixelsPerMillimetre(window, &horizontal, &vertical);
  *cx = horizontal > 0 ? static_cast<double>(static_cast<long>((client.right - client.left) / horizontal * 100.0 + 0.5)) : 0.0;
  *cy = vertical > 0 ? static_cast<double>(static_cast<long>((client.bottom - client.top) / vertical * 100.0 + 0.5)) : 0.0;
}

std::string FormatWithoutTrailingBlanks(const std::string& format, double value) {
  std::string shown = tw::os::CrtFormat(format.c_str(), value);
  shown.erase(shown.find_last_not_of(' ') + 1);
  return shown;
}

}  // namespace chartix
