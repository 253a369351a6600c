/*
 * Runs the modal dialog that spreads wheel colours over one row or one column of the overlay
 * table. The dialog loads the angles and brightness from the stored record and works on its own
 * copies; both angles can be typed or picked on the drawn ring, and either way the degree box, the
 * angle and its swatch are brought into line. OnPaint and RingAngle share one geometry, a circle
 * 800 logical units across in the middle of the wheel area, so a click hits what is painted there.
 * Only OnOK writes to the setup, through SpreadWheelColors.
 */
#include "processing/chartix/ColorWheelDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "platform/gdi/WindowDC.h"
#include "platform/utility/EditHelpers.h"
#include "platform/utility/Help.h"
#include "processing/chartix/ColorWheel.h"
#include "processing/chartix/SelectLineDlg.h"
#include "processing/chartix/Swatch.h"

namespace {

enum : UINT {
  IDC_WHEEL_BRIGHTNESS_LABEL = 201, IDC_WHEEL_BRIGHTNESS = 301, IDC_WHEEL_CLOCKWISE = 302, IDC_WHEEL_END = 303,
  IDC_WHEEL_END_DEGREES = 304, IDC_WHEEL_END_SWATCH = 305, IDC_WHEEL_HELP = 306, IDC_WHEEL_START = 307,
  IDC_WHEEL_START_DEGREES = 308, IDC_WHEEL_START_SWATCH = 309, IDC_WHEEL_AREA = 310,
};
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The wheel in logical units: the ring between the inner and the outer radius.
constexpr int kWheelSpan = 800, kOuterRadius = 400, kInnerRadius = 200, kSlices = 96;

// A point of the wheel's circle, rounded half away from zero.
POINT WheelPoint(double angle) {
  // The sine is negated because y grows downward here: a quarter turn gives (0, -400), the top of
  // the wheel.
  return {static_cast<LONG>(std::lround(std::cos(angle) * kOuterRadius)),
          static_cast<LONG>(std::lround(-std::sin(angle) * kOuterRadius))};
}

class CColorWheelDlg : public CDynDlg {
 public:
  // The two angles are copied out of the record, so Cancel leaves the setup as it was.
  CColorWheelDlg(CChartixPsu& setup, int row, int column) : m_Setup(setup), m_nRow(row), m_nColumn(column) {
    const CColorWheelSetup& record = Record();
    m_Start = record.m_StartRadian;
    m_End = record.m_EndRadian;
    CBuildDlg b;
    b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
             OverlayDialogTitle("Color Wheel", setup, row, column).c_str());
    b.SetMargins(8, 6);
    b.SetControl(IDC_WHEEL_START, WC_BUTTON, kButton, "Select Starting Color", 84, 14);
    b.SetX(8, IDC_WHEEL_START);
    b.SetY(6, IDC_WHEEL_START);
    b.SetControl(IDC_WHEEL_START_DEGREES, WC_EDIT, WS_VISIBLE | WS_TABSTOP | WS_BORDER, "", 40, 12);
    b.PosRight(IDC_WHEEL_START_DEGREES, IDC_WHEEL_START, 4, CBuildDlg::kAlignMiddle);
    b.SetControl(IDC_WHEEL_START_SWATCH, WC_STATIC, WS_VISIBLE | SS_BLACKFRAME, "", 14, 14);
    b.PosRight(IDC_WHEEL_START_SWATCH, IDC_WHEEL_START_DEGREES, 4, CBuildDlg::kAlignMiddle);
    b.SetControl(IDC_WHEEL_END, WC_BUTTON, kButton, "Select Ending Color", 84, 14);
    b.PosBelow(IDC_WHEEL_END, IDC_WHEEL_START, 4, CBuildDlg::kAlignLeft);
    b.SetControl(IDC_WHEEL_END_DEGREES, WC_EDIT, WS_VISIBLE | WS_TABSTOP | WS_BORDER, "", 40, 12);
    b.PosRight(IDC_WHEEL_END_DEGREES, IDC_WHEEL_END, 4, CBuildDlg::kAlignMiddle);
    b.SetControl(IDC_WHEEL_END_SWATCH, WC_STATIC, WS_VISIBLE | SS_BLACKFRAME, "", 14, 14);
    b.PosRight(IDC_WHEEL_END_SWATCH, IDC_WHEEL_END_DEGREES, 4, CBuildDlg::kAlignMiddle);
    b.SetControl(IDC_WHEEL_BRIGHTNESS_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, "Brightness", 40, 10);
    b.PosBelow(IDC_WHEEL_BRIGHTNESS_LABEL, IDC_WHEEL_END, 6, CBuildDlg::kAlignLeft);
    b.SetComboBox(IDC_WHEEL_BRIGHTNESS, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 30, 100);
    b.PosRight(IDC_WHEEL_BRIGHTNESS, IDC_WHEEL_BRIGHTNESS_LABEL, 4, CBuildDlg::kAlignTop);
    b.SetControl(IDC_WHEEL_CLOCKWISE, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Advance clockwise", 80, 10);
    b.PosBelowCombo(IDC_WHEEL_CLOCKWISE, IDC_WHEEL_BRIGHTNESS_LABEL, 6, CBuildDlg::kAlignLeft);
    b.SetControl(IDC_WHEEL_AREA, WC_STATIC, WS_VISIBLE, "", 200, 160);
    b.PosBelow(IDC_WHEEL_AREA, IDC_WHEEL_CLOCKWISE, 6, CBuildDlg::kAlignLeft);
    b.SetControl(IDC_WHEEL_HELP, WC_BUTTON, kButton, "Help", 40, 14);
    b.PosBelow(IDC_WHEEL_HELP, IDC_WHEEL_AREA, 8, CBuildDlg::kAlignLeft);
    b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
    b.PosBelow(IDCANCEL, IDC_WHEEL_AREA, 8, CBuildDlg::kAlignRight);
    b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
    b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
    SetTemplate(b);
  }

 protected:
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    const CColorWheelSetup& record = Record();
    ShowDegrees(IDC_WHEEL_START_DEGREES, m_Start);
    ShowDegrees(IDC_WHEEL_END_DEGREES, m_End);
    auto* brightness = static_cast<CComboBox*>(GetDlgItem(IDC_WHEEL_BRIGHTNESS));
    // The list is not sorted, so the selection index 0 to 14 stands for the texts 1 to 15; the
    // record and the wheel use the index.
    for (int i = 1; i <= 15; ++i) brightness->AddString(std::to_string(i).c_str());
    brightness->SetCurSel(record.m_Brightness);
    m_Wheel.SetBrightness(record.m_Brightness);
    CheckDlgButton(IDC_WHEEL_CLOCKWISE, record.m_Clockwise ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }

  void OnOK() override {
    // Both boxes are read again, since Enter can press OK before a typed value has been taken. A
    // refused value keeps the dialog open and nothing is written. The text has two decimals, so a
    // picked angle of 1 radian is shown as 57.30 and stored as about 1.00007.
    if (!TakeDegrees(IDC_WHEEL_START_DEGREES, m_Start, "Start") || !TakeDegrees(IDC_WHEEL_END_DEGREES, m_End, "End")) return;
    const int brightness = static_cast<const CComboBox*>(GetDlgItem(IDC_WHEEL_BRIGHTNESS))->GetCurSel();
    // A row target passes column -1, a column target its negative row and its table column, which
    // is 4 for a TS plot. With nothing selected in the list, the stored brightness stays.
    SpreadWheelColors(m_Setup.m_OverlaySetup, m_nRow, m_nColumn < 0 ? -1 : Column(), m_Start, m_End,
                      brightness >= 0 ? brightness : Record().m_Brightness, IsDlgButtonChecked(IDC_WHEEL_CLOCKWISE) != 0);
    CDynDlg::OnOK();
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_WHEEL_HELP) {
      TWUtility::CHelp::LaunchHtmlHelp(1283, TWUtility::CHelp::kContext);
      return TRUE;
    }
    if (code == BN_CLICKED && (id == IDC_WHEEL_START || id == IDC_WHEEL_END)) {
      SetPickMode(id == IDC_WHEEL_START, !(id == IDC_WHEEL_START ? m_bPickStart : m_bPickEnd));
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == IDC_WHEEL_START_DEGREES || id == IDC_WHEEL_END_DEGREES)) {
      // Leaving for Cancel must not trap the user in a box they are abandoning.
      const CWnd* focus = GetFocus();
      if (focus && focus->GetDlgCtrlID() == IDCANCEL && focus->GetParent() == this) return TRUE;
      const bool start = id == IDC_WHEEL_START_DEGREES;
      if (TakeDegrees(id, start ? m_Start : m_End, start ? "Start" : "End")) InvalidateSwatch(start);
      return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_WHEEL_BRIGHTNESS) {
      const int brightness = static_cast<const CComboBox*>(GetDlgItem(IDC_WHEEL_BRIGHTNESS))->GetCurSel();
      if (brightness >= 0) m_Wheel.SetBrightness(brightness);
      // The wheel and both swatches depend on the brightness, so the whole client area is
      // repainted, without erasing it first.
      Invalidate(FALSE);
      return TRUE;
    }
    return CDynDlg::OnCommand(wParam, lParam);
  }

  void OnPaint() override {
    CPaintDC dc(this);
    // The swatches are painted first, while the device context still counts in pixels; the mapping
    // set below would shift and scale them.
    chartix::PaintSwatch(dc, *this, IDC_WHEEL_START_SWATCH, m_Wheel.WheelColorAtAngle(m_Start));
    chartix::PaintSwatch(dc, *this, IDC_WHEEL_END_SWATCH, m_Wheel.WheelColorAtAngle(m_End));
    const RECT area = ControlRect(IDC_WHEEL_AREA);
    const int side = std::min(area.right - area.left, area.bottom - area.top);
    // In this mode the window extent has to be set before the viewport extent. With a side of 200
    // pixels, 800 units shrink to a quarter and the outer radius covers 100 pixels; the origin
    // moves to the middle of the area.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(kWheelSpan, kWheelSpan);
    dc.SetViewportExt(side, side);
    dc.SetViewportOrg((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    CPen none;
    none.CreatePen(PS_NULL, 0, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&none);
    const double step = kFullTurn / kSlices;
    // Each slice overlaps the next a little so no seam shows; the last one
    // paints step 0 again over the overlap of the last slice on the first.
    for (int k = 0; k <= kSlices; ++k) {
      const bool closing = k == kSlices;
      CBrush brush;
      brush.CreateSolidBrush(m_Wheel.WheelColorAtStep(closing ? 0 : k));
      CBrush* oldBrush = dc.SelectObject(&brush);
      // Pie runs counterclockwise from the first point to the second. Slice 0 reaches from 0 to
      // 1.15 * 3.75 = 4.31 degrees, and slice 1 then paints over the excess; the closing slice
      // ends at 3.75, so it leaves slice 1 alone.
      const POINT from = WheelPoint(closing ? kFullTurn : k * step), to = WheelPoint(closing ? step : (k + 1.15) * step);
      dc.Pie(-kOuterRadius, -kOuterRadius, kOuterRadius, kOuterRadius, from.x, from.y, to.x, to.y);
      // The brush must be out of the device context before it is deleted at the end of the round.
      dc.SelectObject(oldBrush);
    }
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    CBrush faceBrush;
    faceBrush.CreateSolidBrush(face);
    CBrush* oldBrush = dc.SelectObject(&faceBrush);
    // The middle is covered in the dialog's face colour, leaving the ring between 200 and 400 that
    // RingAngle accepts.
    dc.Ellipse(-kInnerRadius, -kInnerRadius, kInnerRadius, kInnerRadius);
    dc.SelectObject(oldBrush);
    // The empty pen kept outlines off the slices; the zero line needs one that draws, so the old
    // pen returns first.
    dc.SelectObject(oldPen);
    dc.MoveTo(kInnerRadius / 2, 0);
    dc.LineTo(kInnerRadius, 0);
    dc.SetBkColor(face);
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    dc.TextOut(kInnerRadius * 3 / 4, 0, "0", 1);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(kInnerRadius * 3 / 4, 0, "360", 3);
  }

  void OnMouseMove(UINT flags, CPoint point) override {
    double angle = 0;
    // The ring is tested only in pick mode, so the cross cursor appears just where a click would
    // be taken.
    m_bOnRing = (m_bPickStart || m_bPickEnd) && RingAngle(point, angle);
    ::SetCursor(::LoadCursor(nullptr, m_bOnRing ? IDC_CROSS : IDC_ARROW));
    CDynDlg::OnMouseMove(flags, point);
  }

  void OnLButtonDown(UINT flags, CPoint point) override {
    double angle = 0;
    if ((m_bPickStart || m_bPickEnd) && RingAngle(point, angle)) {
      // Both pick modes can be on at once; the first click on the ring then sets the start, the
      // next one the end.
      const bool start = m_bPickStart;
      (start ? m_Start : m_End) = angle;
      SetPickMode(start, false);
      ShowDegrees(start ? IDC_WHEEL_START_DEGREES : IDC_WHEEL_END_DEGREES, angle);
      InvalidateSwatch(start);
      m_bOnRing = false;
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      return;
    }
    CDynDlg::OnLButtonDown(flags, point);
  }

 private:
  int Column() const { return m_Setup.IsTSPlot() ? 4 : m_nColumn; }
  // An index beyond its table is held to the nearest record, so the reference returned is valid.
  const CColorWheelSetup& Record() const {
    const COverlaySetup& o = m_Setup.m_OverlaySetup;
    return m_nRow >= 0 ? o.m_ColorWheelSetupRowArray[std::min(m_nRow, COverlaySetup::kRows - 1)]
                       : o.m_ColorWheelSetupColumnArray[std::clamp(Column(), 0, COverlaySetup::kColumns - 1)];
  }
  void ShowDegrees(UINT id, double radians) {
    char text[32];
    std::snprintf(text, sizeof text, "%3.2f", RadiansToDegrees(radians));
    SetDlgItemText(id, text);
  }
  // A text that is no number keeps the previous angle; one outside 0..360 is refused.
  bool TakeDegrees(UINT id, double& radians, const char* which) {
    CString text;
    GetDlgItemText(id, text);
    double degrees = 0;
    // True means here that the caller may go on, with the old angle shown again.
    if (!TWUtility::StringToDouble(text, degrees)) {
      ShowDegrees(id, radians);
      return true;
    }
    if (degrees < 0.0 || degrees >= 360.0) {
      MessageBox((std::string(which) + " degrees must be >= 0.0 and < 360.0.").c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
      GotoDlgCtrl(GetDlgItem(id));  // also selects its text
      return false;
    }
    radians = DegreesToRadians(degrees);
    ShowDegrees(id, radians);
    return true;
  }

  RECT ControlRect(UINT id) const { return chartix::ControlClientRect(*this, id); }
  void InvalidateSwatch(bool start) {
    chartix::InvalidateSwatch(*this, start ? IDC_WHEEL_START_SWATCH : IDC_WHEEL_END_SWATCH);
  }
  void SetPickMode(bool start, bool on) {
    (start ? m_bPickStart : m_bPickEnd) = on;
    const char* caption = start ? (on ? "Click On Starting Color" : "Select Starting Color")
                                : (on ? "Click On Ending Color" : "Select Ending Color");
    SetDlgItemText(start ? IDC_WHEEL_START : IDC_WHEEL_END, caption);
    // The box is locked while its angle is being picked and opens again when the pick ends or is
    // called off.
    GetDlgItem(start ? IDC_WHEEL_START_DEGREES : IDC_WHEEL_END_DEGREES)->EnableWindow(!on);
  }
  // The angle of a client point on the ring, growing counterclockwise on the
  // screen from the zero line (which itself is a full turn); false off the ring.
  bool RingAngle(CPoint point, double& angle) const {
    const RECT area = ControlRect(IDC_WHEEL_AREA);
    const int side = std::min(area.right - area.left, area.bottom - area.top);
    // An area without size would make the scaling below divide by zero.
    if (side <= 0) return false;
    // This undoes OnPaint's mapping: with a side of 200, a point 75 pixels right of the middle
    // becomes x = 300, which is on the ring.
    const double x = (point.x - (area.left + area.right) / 2) * static_cast<double>(kWheelSpan) / side;
    const double y = (point.y - (area.top + area.bottom) / 2) * static_cast<double>(kWheelSpan) / side;
    const double distance = std::hypot(x, y);
    if (distance <= kInnerRadius || distance >= kOuterRadius) return false;
    const double a = std::atan2(y, x);
    // Since y grows downward, atan2 is positive below the zero line: straight down gives 90
    // degrees and becomes 270, straight up gives -90 and becomes 90.
    angle = a >= 0 ? kFullTurn - a : -a;
    return true;
  }

  CChartixPsu& m_Setup;
  int m_nRow, m_nColumn;
  double m_Start = 0, m_End = 0;
  CColorWheel m_Wheel;
  bool m_bPickStart = false, m_bPickEnd = false, m_bOnRing = false;
};

}  // namespace

bool RunColorWheelDlg(CChartixPsu& setup, int row, int column) {
  // Exactly one index must be negative: (2, -1) means row 2 and (-1, 3) column 3, while (-1, -1)
  // and (2, 3) return false with no dialog shown.
  if ((row < 0) == (column < 0)) return false;
  CColorWheelDlg dialog(setup, row, column);
  return dialog.DoModal() == IDOK;
}
