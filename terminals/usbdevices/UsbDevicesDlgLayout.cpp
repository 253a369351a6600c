// The main window's layout: the template's controls follow a larger or
// smaller client area, the status row along the bottom, the three panes
// taller, the middle and right ones sharing the extra width.
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "terminals/usbdevices/UsbDevicesDlg.h"
#include "terminals/usbdevices/UsbResources.h"

namespace usbDevices {

void CUsbDevicesDlg::AdjustControlPositions(UINT type, int cx, int cy) {
  OutputDebugString(
      tw::os::CrtFormat("CUsbDevicesDlg::AdjustControlPositions(nType = %d, cx = %d, cy = %d)", static_cast<int>(type), cx, cy)
          .c_str());
  if (m_design.empty()) return;
  const int designWidth = m_designClient.Width();
  const int designHeight = m_designClient.Height();
  const int height = std::max(cy, designHeight / 2);
  const int dy = height - designHeight;
  const int dx = cx > designWidth ? cx - designWidth : 0;
  for (const SDesign& design : m_design) {
    CRect r = design.rect;
    switch (design.id) {
      case IDC_STATUS_GROUP:
        r.OffsetRect(0, dy);
        r.right += dx;
        break;
      case IDC_STATUS:
        r.OffsetRect(0, dy);
        r.right += dx / 3;
        break;
      case IDC_PROGRESS:
        r.OffsetRect(dx / 3, dy);
        r.right += dx / 3;
        break;
      case IDC_CAPTURE_LABEL:
        r.OffsetRect(2 * dx / 3, dy);
        r.right += dx / 3;
        break;
      case IDC_LEFT_GROUP:
      case IDC_DEVICE_LIST: r.bottom += dy; break;
      case IDC_MIDDLE_GROUP:
      case IDC_MIDDLE_AREA:
        r.bottom += dy;
        r.right += dx / 2;
        break;
      case IDC_RIGHT_GROUP:
      case IDC_RIGHT_AREA:
        r.OffsetRect(dx / 2, 0);
        r.right += dx / 2;
        r.bottom += dy;
        break;
      default: continue;
    }
    if (CWnd* control = GetDlgItem(design.id)) control->MoveWindow(r, FALSE);
  }
  MovePanels();
  Invalidate();
}

}  // namespace usbDevices
