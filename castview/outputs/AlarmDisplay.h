#pragma once
// The small "Alarms" window: a grey check mark, a green one while a cast
// runs with PC alarms enabled, the red exclamation mark in two frames that
// alternate with the beeps while a PC alarm (or the test) sounds. Messages
// 1378 (AlarmDisplayLink.h) tell it what changed.
#include "castview/hub/ControlWindowPosition.h"
#include "castview/outputs/AlarmDisplayLink.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

inline constexpr UINT IDD_ALARM_DISPLAY = 219;
inline constexpr UINT IDC_ALARM_PICTURE = 1158;
inline constexpr UINT IDI_ALARM_RED_1 = 213;
inline constexpr UINT IDI_ALARM_RED_2 = 214;
inline constexpr UINT IDI_ALARM_GREEN = 216;
inline constexpr UINT IDI_ALARM_GREY = 218;
// Raises the window without activating it.
inline constexpr UINT WM_ALARM_DISPLAY_RAISE = 1341;

// Draws one icon at its top left corner on the dialog's face colour.
class CAlarmPictureControl : public CStatic {
 public:
  // Repaints only when the picture changes.
  void SetPicture(UINT iconId);
  UINT GetPicture() const { return m_nPicture; }

 protected:
  void OnPaint() override;

 private:
  UINT m_nPicture = IDI_ALARM_GREY;
};

class CAlarmDisplay : public CDialog {
 public:
  CAlarmDisplay();
  // The modeless window, hidden until its position says otherwise.
  BOOL Create(CWnd* parent);
  static void RegisterTemplate();

  // The menu's "&Alarms": shows or hides it and marks the program setup changed.
  void ToggleVisible();
  // The element "AlarmDisplayDialogPosition" of the node the program setup gives.
  LONG ReadPosition(TWLXML::CInputNode* node);
  LONG WritePosition(TWLXML::COutputNode* node);
  // The position read becomes the current and the saved one.
  void ApplyReadPosition();
  void RestoreWindowPosition();
  void StoreWindowRect();

  UINT GetPicture() const { return m_picture.GetPicture(); }
  const CModelessDialogPosition& GetCurrentPosition() const { return m_position.m_current; }
  // Its place in the program setup, as the real-time link's control windows keep it.
  CControlWindowPosition& Position() { return m_position; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnMove(int x, int y) override;
  void OnSetFocus(CWnd* oldWnd) override;
  LRESULT OnAlarmDisplay(WPARAM what, LPARAM value);
  LRESULT OnRaise(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ChoosePicture();

  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_bTest = 0;
  int m_bRunning = 0;
  int m_bPCAlarmsEnabled = 0;
  int m_nBlinkPhase = 0;
  int m_bPCAlarm = 0;
  CAlarmPictureControl m_picture;
  CControlWindowPosition m_position{"AlarmDisplayDialogPosition"};
};

// Moves the window to the rectangle (left, top, right, bottom).
void MoveWindowToRect(CWnd* window, int left, int top, int right, int bottom, BOOL repaint);

}  // namespace CV2004
