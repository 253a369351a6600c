#pragma once
// The modeless bottle-fire dialog of each firing mode: how many bottles
// were fired, the next bottle, the firing sequence on one line, and a Fire
// button (or, in remote firing, the connection and a Disconnect button).
// One dialog exists at a time; the control opens it and tells it of changes
// by posted messages (1342), on which it reads the control's fields. Its
// place and whether it shows are kept in the program setup
// ("FireBottleDialogPosition").
#include "castview/hub/ControlWindowPosition.h"
#include "castview/hub/ShellControls.h"
#include "castview/outputs/FireBottleControl.h"

namespace CV2004 {

// Templates.
inline constexpr UINT IDD_FIRE_BOTTLE_SEQUENTIAL = 209;
inline constexpr UINT IDD_FIRE_BOTTLE_WITH_SEQUENCE = 137;
inline constexpr UINT IDD_FIRE_BOTTLE_AUTO_MANUAL_NEXT = 210;
inline constexpr UINT IDD_FIRE_BOTTLE_AUTO = 211;
inline constexpr UINT IDD_FIRE_BOTTLE_MIXED = 208;
inline constexpr UINT IDD_FIRE_BOTTLE_REMOTE = 206;
// Controls.
inline constexpr int IDC_FIRED_TEXT = 1027;
inline constexpr int IDC_NEXT_LABEL = 1029;  // the connection text in remote firing
inline constexpr int IDC_NEXT_BOTTLE = 1030;
inline constexpr int IDC_NEXT_SPIN = 1031;
inline constexpr int IDC_FIRE_BUTTON = 1032;
inline constexpr int IDC_SEQUENCE = 1033;
inline constexpr int IDC_DISCONNECT = 1131;
inline constexpr int IDC_AUTO_NEXT_BOTTLE = 1136;
inline constexpr UINT WM_BOTTLE_FIRED_IN_ARCHIVE_PLAYBACK = 1363;

// The dialog's place in the program setup, process-wide.
CControlWindowPosition& FireBottleDialogPlace();
void RegisterFireBottleDialogTemplates();

class CFireBottleDialog : public CTabToDialog {
 public:
  CFireBottleDialog(UINT templateId, CFireBottleControlImp* control);
  // The hidden window from the template, the main frame its parent.
  BOOL CreateModeless();

  int m_nFired = 0;
  int m_bFireEnabled = 0;
  int m_bFireHidden = 0;
  int m_bNextReadOnly = 1;
  int m_nNextBottle = 1;
  CString m_strSequence;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnMove(int x, int y) override;
  void OnTimer(UINT_PTR id) override;
  void PostNcDestroy() override;
  LRESULT OnRaise(WPARAM, LPARAM);
  LRESULT OnUpdateBottleFireDialog(WPARAM, LPARAM);
  LRESULT OnBottleFiredInArchivePlayback(WPARAM, LPARAM);
  void OnFireButtonClicked() { OnFireButton(); }
  LRESULT OnConnectionMessage(WPARAM, LPARAM) {
    OnConnectionChanged();
    return 1;
  }
  void OnDisconnectClicked() { OnDisconnect(); }
  virtual void OnConnectionChanged() {}
  virtual void OnDisconnect() {}
  void OnNextBottleChanged() { OnNextBottleEdited(); }
  DECLARE_MESSAGE_MAP()

  // The mode's parts.
  virtual const char* Caption() const = 0;
  virtual void InitMode() {}
  virtual void OnFireButton() {}
  virtual void OnNextBottleEdited() {}
  // Fire enabled at a refresh: ready to fire and the control can fire.
  virtual bool FireEnabledNow();
  virtual void MoveFieldsToControls();
  void LoadSequenceText();
  // Fire off for a second (timer 1), as after a press.
  void LockFireButton();
  // The typed number, or -1 when the text is none.
  int TypedNumber(int id);

  CFireBottleControlImp* m_pControl;
  CAcceleratorButton m_fireButton;
  CAcceleratorEdit m_sequenceEdit;
  CAcceleratorEdit m_nextEdit;
  CAcceleratorSpinButton m_spin;
  bool m_bShown = false;
  bool m_bSettingText = false;

  UINT m_nTemplate;

 private:
  void Close(bool visible);
};

class CFireBottleDialogSequential : public CFireBottleDialog {
 public:
  explicit CFireBottleDialogSequential(CFireBottleControlImp* c) : CFireBottleDialog(IDD_FIRE_BOTTLE_SEQUENTIAL, c) {}

 protected:
  const char* Caption() const override { return "Sequential Bottle Fire"; }
  void InitMode() override;
  void OnFireButton() override { m_pControl->FireBottle(); }
};

class CFireBottleDialogUserInput : public CFireBottleDialog {
 public:
  explicit CFireBottleDialogUserInput(CFireBottleControlImp* c);
  int m_nLargest = 36;

 protected:
  const char* Caption() const override { return "User Input Bottle Fire"; }
  void InitMode() override;
  void OnFireButton() override;
  void OnNextBottleEdited() override;
  void MoveFieldsToControls() override;
};

class CFireBottleDialogTableDriven : public CFireBottleDialog {
 public:
  explicit CFireBottleDialogTableDriven(CFireBottleControlImp* c) : CFireBottleDialog(IDD_FIRE_BOTTLE_WITH_SEQUENCE, c) {}

 protected:
  const char* Caption() const override { return "Table Driven Bottle Fire"; }
  void OnFireButton() override { m_pControl->FireBottle(); }
};

class CFireBottleDialogAutoFire : public CFireBottleDialog {
 public:
  CFireBottleDialogAutoFire(UINT templateId, CFireBottleControlImp* c) : CFireBottleDialog(templateId, c) {}

 protected:
  const char* Caption() const override { return "Auto Fire Bottle Fire"; }
  void InitMode() override;
  void OnFireButton() override { m_pControl->SendFireNextBottle(); }
};

class CFireBottleDialogMixedMode : public CFireBottleDialog {
 public:
  explicit CFireBottleDialogMixedMode(CFireBottleControlImp* c);
  int m_nLargest = 36;
  int m_nManualBottle = 1;

 protected:
  const char* Caption() const override { return "Auto Fire Bottle Fire"; }
  void InitMode() override;
  void OnFireButton() override;
  void OnNextBottleEdited() override;
  bool FireEnabledNow() override;
  void MoveFieldsToControls() override;
};

class CFireBottleDialogRemoteFire : public CFireBottleDialog {
 public:
  explicit CFireBottleDialogRemoteFire(CFireBottleControlImp* c) : CFireBottleDialog(IDD_FIRE_BOTTLE_REMOTE, c) {}

 protected:
  const char* Caption() const override { return "Remote Fire Bottle Fire"; }
  void InitMode() override;
  void OnConnectionChanged() override;
  void OnDisconnect() override;
};

// The mode's dialog for a control (its class and template by the mode).
CFireBottleDialog* MakeFireBottleDialog(CFireBottleControlImp* control);

}  // namespace CV2004
