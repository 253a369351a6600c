#pragma once
// Small pieces of Castview's shell that many windows share: controls and
// dialogs that pass the main frame's keyboard accelerators on wherever the
// focus is and tell the hub which window is active, and the modeless message
// box.
#include <string>

#include "platform/mfc/Afx.h"

namespace CV2004 {

// The program's accelerator table.
inline constexpr UINT IDR_CASTVIEW_ACCELERATORS = 128;
// The modeless message box: its template, its text and the message that
// centres it over the hub once it is up.
inline constexpr UINT IDD_CASTVIEW_MESSAGE_BOX = 160;
inline constexpr UINT IDC_MESSAGE_TEXT = 1034;
inline constexpr UINT WM_CENTER_OVER_HUB = 1341;
// No hub window identifier.
inline constexpr UINT kNoWindowID = static_cast<UINT>(-1);

// Lets the main frame's accelerators act on a key pressed in a control or
// dialog; TRUE when the key was one of them.
BOOL TranslateForMainFrame();
// The main frame: the application's main window, else the hub host's.
CWnd* GetMainFrameWindow();

class CAcceleratorButton : public CButton {
 public:
  explicit CAcceleratorButton(UINT windowID = kNoWindowID) : m_nWindowID(windowID) {}
  UINT m_nWindowID;

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnSetFocus(CWnd* oldWnd) override;
};

class CAcceleratorEdit : public CEdit {
 public:
  explicit CAcceleratorEdit(UINT windowID = kNoWindowID) : m_nWindowID(windowID) {}
  UINT m_nWindowID;

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnSetFocus(CWnd* oldWnd) override;
};

class CAcceleratorSpinButton : public CSpinButtonCtrl {
 public:
  explicit CAcceleratorSpinButton(UINT windowID = kNoWindowID) : m_nWindowID(windowID) {}
  UINT m_nWindowID;

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnSetFocus(CWnd* oldWnd) override;
};

class CAcceleratorDialog : public CDialog {
 public:
  CAcceleratorDialog(UINT templateID, CWnd* parent) : CDialog(templateID, parent) {}
  CAcceleratorDialog() = default;

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
};

// A dialog that the hub's next-window and previous-window commands reach:
// it takes its window identifier from the hub.
class CTabToDialog : public CAcceleratorDialog {
 public:
  CTabToDialog(UINT templateID, CWnd* parent);
  UINT m_nWindowID;

 protected:
  void OnSetFocus(CWnd* oldWnd) override;
};

// The modeless message box (dialog 160): a caption, a text and OK. While it
// is up the hub is in a modal state; it deletes itself once closed.
class CCastviewMessageBox : public CAcceleratorDialog {
 public:
  CCastviewMessageBox();
  CString m_strCaption;
  CAcceleratorButton m_okButton{kNoWindowID};
  CString m_strText;

  // The dialog's template, registered once.
  static void RegisterTemplate();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  LRESULT OnCenterOverHub(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  friend int ShowModelessMessage(const char* text, const char* caption, CWnd* owner);
  bool m_bModal = false;
};

// Shows a modeless message over the owner; 1, or 0 when it cannot be made.
int ShowModelessMessage(const char* text, const char* caption, CWnd* owner);

}  // namespace CV2004
