/*
 * Shows the PC alarm state as one icon in a small modeless dialog that hides instead of closing.
 * WM_ALARM_DISPLAY messages update the state flags, ChoosePicture works out the icon from all of
 * them together, and the picture control repaints if it differs. Separately, moves of the window
 * are copied into m_position and mark the program setup changed. RestoreWindowPosition goes the
 * other way, from m_position to the window, and relies on the size measured in OnInitDialog, so it
 * does nothing until the window exists.
 */
#include "castview/outputs/AlarmDisplay.h"

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Resources.h"

namespace CV2004 {

namespace {

// Ids that already have an icon are skipped, so calling this for every new display adds nothing
// twice.
void RegisterIcons() {
  const struct {
    UINT id;
    const char* name;
  } icons[] = {{IDI_ALARM_RED_1, "AlarmRed1"},
               {IDI_ALARM_RED_2, "AlarmRed2"},
               {IDI_ALARM_GREEN, "AlarmGreen"},
               {IDI_ALARM_GREY, "AlarmGrey"}};
  for (const auto& icon : icons)
    if (!tw::mfc::FindIconResource(icon.id)) tw::mfc::AddIconResource(icon.id, icon.name);
}

}  // namespace

// MoveWindow wants a width and a height, so the edges are subtracted: (10, 20, 300, 200) becomes
// 290 by 180 at (10, 20). A null window is ignored.
void MoveWindowToRect(CWnd* window, int left, int top, int right, int bottom, BOOL repaint) {
  if (window) window->MoveWindow(left, top, right - left, bottom - top, repaint);
}

void CAlarmPictureControl::SetPicture(UINT iconId) {
  if (iconId == m_nPicture) return;
  m_nPicture = iconId;
  // Without a window the id is just stored, and the first paint picks it up.
  if (GetSafeHwnd()) Invalidate();
}

void CAlarmPictureControl::OnPaint() {
  CPaintDC dc(this);
  CRect area;
  GetClientRect(&area);
  // The fill wipes the previous icon; if no icon is registered under the id, the plain background
  // remains.
  dc.FillSolidRect(&area, GetSysColor(COLOR_3DFACE));
  if (HICON icon = tw::mfc::FindIconResource(m_nPicture)) dc.DrawIcon(0, 0, icon);
}

BEGIN_MESSAGE_MAP(CAlarmDisplay, CDialog)
ON_MESSAGE(WM_ALARM_DISPLAY, &CAlarmDisplay::OnAlarmDisplay)
ON_MESSAGE(WM_ALARM_DISPLAY_RAISE, &CAlarmDisplay::OnRaise)
END_MESSAGE_MAP()

void CAlarmDisplay::RegisterTemplate() {
  RegisterIcons();
  if (tw::mfc::FindDialogResource(IDD_ALARM_DISPLAY)) return;
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.cx = 60;
  t.cy = 42;
  t.caption = "Alarms";
  tw::mfc::AddDialogItem(t, "Static", IDC_ALARM_PICTURE, SS_ICON, "", 14, 7, 32, 28);
  tw::mfc::AddDialogResource(IDD_ALARM_DISPLAY, t);
}

// The base constructor only receives the id, so registering the template in the body is early
// enough for Create.
CAlarmDisplay::CAlarmDisplay() : CDialog(IDD_ALARM_DISPLAY) { RegisterTemplate(); }

BOOL CAlarmDisplay::Create(CWnd* parent) { return CDialog::Create(IDD_ALARM_DISPLAY, parent); }

BOOL CAlarmDisplay::OnInitDialog() {
  CDialog::OnInitDialog();
  m_picture.SubclassDlgItem(IDC_ALARM_PICTURE, this);
  CRect window;
  GetWindowRect(&window);
  // Kept because a restored position supplies only the top left corner.
  m_nWidth = window.Width();
  m_nHeight = window.Height();
  // Posted rather than sent, so the raise is handled after initialisation has returned.
  PostMessage(WM_ALARM_DISPLAY_RAISE);
  return TRUE;
}

LRESULT CAlarmDisplay::OnAlarmDisplay(WPARAM what, LPARAM value) {
  const int on = static_cast<int>(value);
  switch (static_cast<int>(what)) {
    case kAlarmDisplayRunning: m_bRunning = on; break;
    case kAlarmDisplayPCAlarmsEnabled:
      m_bPCAlarmsEnabled = on;
      // Switching PC alarms either on or off ends a running test.
      m_bTest = 0;
      break;
    case kAlarmDisplayBlinkPhase: m_nBlinkPhase = on; break;
    case kAlarmDisplayPCAlarm: m_bPCAlarm = on; break;
    case kAlarmDisplayTest: m_bTest = on; break;
    default: return 0;
  }
  ChoosePicture();
  return 1;
}

// The test wins over everything: with m_bTest 1 and blink phase 1 the picture is IDI_ALARM_RED_2
// even when nothing runs. Without the test, a PC alarm shows red only while running with PC alarms
// enabled; otherwise it stays grey.
void CAlarmDisplay::ChoosePicture() {
  UINT picture = IDI_ALARM_GREY;
  if (m_bTest || (m_bPCAlarmsEnabled && m_bRunning)) {
    if (m_bPCAlarm || m_bTest)
      picture = m_nBlinkPhase ? IDI_ALARM_RED_2 : IDI_ALARM_RED_1;
    else
      picture = IDI_ALARM_GREEN;
  }
  m_picture.SetPicture(picture);
}

LRESULT CAlarmDisplay::OnRaise(WPARAM, LPARAM) {
  // The null handle means HWND_TOP, and it takes effect because SWP_NOZORDER is not among the
  // flags.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // on top, where it is
  return 0;
}

// The base handler is not called, so the window and its flags live on and messages keep updating
// the picture.
void CAlarmDisplay::OnCancel() { ShowWindow(SW_HIDE); }

void CAlarmDisplay::ToggleVisible() {
  ShowWindow(IsWindowVisible() ? SW_HIDE : SW_SHOWNOACTIVATE);
  if (CProgramSetupManager* manager = GetProgramSetupManager()) manager->SetModified();
}

void CAlarmDisplay::OnSetFocus(CWnd* oldWnd) {
  CDialog::OnSetFocus(oldWnd);
  // The keys belong to the hub's window, as with the status window.
  if (CClientManager* hub = GetClientManager(); hub && hub->GetSafeHwnd()) hub->SetFocus();
}

void CAlarmDisplay::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  CRect window;
  GetWindowRect(&window);
  const CModelessDialogPosition& current = m_position.m_current;
  // Compares the window's corner, not x and y, which refer to the client area. A move to the
  // stored place therefore doesn't mark the setup changed.
  if (window.left == current.m_rect.left && window.top == current.m_rect.top) return;
  StoreWindowRect();
  if (CProgramSetupManager* manager = GetProgramSetupManager()) manager->SetModified();
}

LONG CAlarmDisplay::ReadPosition(TWLXML::CInputNode* node) { return m_position.Read(node); }

LONG CAlarmDisplay::WritePosition(TWLXML::COutputNode* node) { return m_position.Write(node); }

void CAlarmDisplay::ApplyReadPosition() { m_position.ApplyRead(); }

void CAlarmDisplay::StoreWindowRect() {
  if (!GetSafeHwnd()) return;
  m_position.TakeWindowRect(GetSafeHwnd());
  m_position.m_current.m_bEmpty = 0;
  m_position.m_current.m_bVisible = IsWindowVisible() ? 1 : 0;
}

void CAlarmDisplay::RestoreWindowPosition() {
  if (!GetSafeHwnd()) return;
  RECT place = m_position.m_current.m_rect;
  // Four zeros stand for "never placed"; the window then takes the main window's corner, or (0, 0)
  // if there is none.
  const bool none = place.left == 0 && place.top == 0 && place.right == 0 && place.bottom == 0;
  if (none) {
    CWnd* main = AfxGetMainWnd();
    CRect mainRect(0, 0, 0, 0);
    if (main && main->GetSafeHwnd()) main->GetWindowRect(&mainRect);
    place.left = mainRect.left;
    place.top = mainRect.top;
  }
  // The stored right and bottom are not used. With a measured size of 150 by 90, a stored (10, 20,
  // 300, 200) gives (10, 20, 160, 110).
  MoveWindowToRect(this, place.left, place.top, place.left + m_nWidth, place.top + m_nHeight, TRUE);
  // StoreWindowRect writes the window's present visibility, so the wanted flag is held over that
  // call and put back before it decides on showing.
  const int visible = m_position.m_current.m_bVisible;
  StoreWindowRect();
  m_position.m_current.m_bVisible = visible;
  ShowWindow(visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

}  // namespace CV2004
