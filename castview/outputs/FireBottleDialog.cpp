/*
 * Holds the bottle-fire window's layouts and behaviour: it builds the dialog templates in code,
 * picks a dialog class and layout to suit the control, and runs the result as a modeless window.
 * News from the control arrives as a posted update message; the handler copies the control's
 * fields into members, and MoveFieldsToControls writes them to the screen. In the other direction,
 * a press of the Fire button locks the button for a moment and passes a bottle number to the
 * control, whose next update shows the outcome. Each mode overrides InitMode, and where needed the
 * field, edit and fire steps. The window object frees itself when its window is destroyed, and
 * then releases the process-wide semaphore.
 */
#include "castview/outputs/FireBottleDialog.h"

#include <cstdlib>
#include <string>

#include "castview/outputs/FireBottleAutoFire.h"
#include "castview/outputs/FireBottleModes.h"
#include "castview/outputs/FireBottleRemote.h"
#include "castview/outputs/FiringSequence.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/WinControls.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

// One id serves LockFireButton, OnTimer and the update handler, so setting the timer again
// restarts it and never adds a second one.
constexpr UINT_PTR kFireTimer = 1;
constexpr DWORD kStatic = SS_LEFT;
constexpr DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// UDS_SETBUDDYINT makes the arrows write the number into the edit field, so a click reaches the
// same change handler as typing. UDS_NOTHOUSANDS keeps separators out of that text, which
// TypedNumber would refuse. UDS_AUTOBUDDY is not set, so OnInitDialog has to name the buddy
// itself.
constexpr DWORD kSpin = UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
constexpr DWORD kSequence = WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;

DLGTEMPLATE Template(const char* caption, short cx, short cy) {
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.caption = caption;
  t.cx = cx;
  t.cy = cy;
  return t;
}

void Item(DLGTEMPLATE& t, const char* cls, int id, DWORD style, const char* text, short x, short y, short cx, short cy) {
  tw::mfc::AddDialogItem(t, cls, id, style | WS_VISIBLE, text, x, y, cx, cy);
}
// Creates the control without WS_VISIBLE. A layout that has no use for a control still needs it,
// because OnInitDialog subclasses the Fire button, the sequence, the next-bottle edit and the spin
// by id in every layout.
void Hidden(DLGTEMPLATE& t, const char* cls, int id, DWORD style, const char* text, short x, short y, short cx,
            short cy) {
  tw::mfc::AddDialogItem(t, cls, id, style, text, x, y, cx, cy);
}

// Drops the characters and puts nothing in their place: "1,\r\n2" becomes "1,2". The multi-line
// sequence field then wraps the text to its own width.
std::string WithoutLineBreaks(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

// Built on the first call and shared by all modes, so a dialog of one mode opens where that of
// another was left.
CControlWindowPosition& FireBottleDialogPlace() {
  static CControlWindowPosition place("FireBottleDialogPosition");
  return place;
}

// Every dialog constructor calls this, so a repeated call must cost little: two of the six layouts
// stand for the whole set. The captions in the check are those given to the two templates below;
// change them together.
void RegisterFireBottleDialogTemplates() {
  // In a process that shows the windows of several programs (the suite's
  // tests), PortalkAF2's upload dialogs may hold 208 and 209: ours come back.
  if (tw::mfc::HoldsDialogResource(IDD_FIRE_BOTTLE_SEQUENTIAL, "Sequential Bottle Fire") &&
      tw::mfc::HoldsDialogResource(IDD_FIRE_BOTTLE_MIXED, "Auto Fire Mixed Mode"))
    return;
  {
    DLGTEMPLATE t = Template("Sequential Bottle Fire", 160, 42);
    Item(t, "Static", IDC_FIRED_TEXT, kStatic, "#Fired:", 7, 7, 80, 8);
    Item(t, "Static", IDC_NEXT_LABEL, kStatic, "Next bottle to be fired:", 7, 24, 84, 8);
    Item(t, "Edit", IDC_NEXT_BOTTLE, kEdit | ES_NUMBER, "", 94, 22, 26, 12);
    Hidden(t, UPDOWN_CLASS, IDC_NEXT_SPIN, kSpin, "", 120, 22, 10, 12);
    Item(t, "Button", IDC_FIRE_BUTTON, kButton | WS_DISABLED, "Fire Bottle", 94, 4, 59, 14);
    // Outside the window: the sequential dialog shows no sequence.
    Hidden(t, "Edit", IDC_SEQUENCE, kSequence, "", 7, 46, 146, 10);
    tw::mfc::AddDialogResource(IDD_FIRE_BOTTLE_SEQUENTIAL, t);
  }
  {
    DLGTEMPLATE t = Template("Sequential Bottle Fire", 252, 65);
    Item(t, "Static", IDC_FIRED_TEXT, kStatic, "#Fired:", 7, 7, 120, 8);
    Item(t, "Static", IDC_NEXT_LABEL, kStatic, "Next bottle to be fired:", 7, 24, 84, 8);
    Item(t, "Edit", IDC_NEXT_BOTTLE, kEdit | ES_NUMBER, "", 94, 22, 28, 12);
    Item(t, UPDOWN_CLASS, IDC_NEXT_SPIN, kSpin, "", 122, 22, 10, 12);
    Item(t, "Button", IDC_FIRE_BUTTON, kButton | WS_DISABLED, "Fire Bottle", 7, 44, 60, 14);
    Item(t, "Edit", IDC_SEQUENCE, kSequence, "", 147, 7, 98, 50);
    tw::mfc::AddDialogResource(IDD_FIRE_BOTTLE_WITH_SEQUENCE, t);
  }
  {
    DLGTEMPLATE t = Template("AF MM Seq", 267, 38);
    Item(t, "Button", -1, BS_GROUPBOX, "Total", 7, 3, 58, 30);
    Item(t, "Static", IDC_FIRED_TEXT, kStatic, "# Fired", 13, 17, 48, 8);
    Item(t, "Button", -1, BS_GROUPBOX, "Automatic Fire", 70, 3, 110, 30);
    Item(t, "Static", IDC_NEXT_LABEL, kStatic, "Next Bottle", 76, 17, 44, 8);
    Item(t, "Edit", IDC_NEXT_BOTTLE, kEdit | ES_READONLY, "", 124, 15, 28, 12);
    Hidden(t, UPDOWN_CLASS, IDC_NEXT_SPIN, kSpin, "", 152, 15, 10, 12);
    Item(t, "Button", -1, BS_GROUPBOX, "Manual Fire", 185, 3, 75, 30);
    Item(t, "Button", IDC_FIRE_BUTTON, kButton, "Fire Next Bottle", 191, 13, 63, 14);
    Hidden(t, "Edit", IDC_SEQUENCE, kSequence, "", 7, 40, 253, 10);
    tw::mfc::AddDialogResource(IDD_FIRE_BOTTLE_AUTO_MANUAL_NEXT, t);
  }
  {
    DLGTEMPLATE t = Template("AFs", 151, 31);
    Item(t, "Static", IDC_FIRED_TEXT, kStatic, "# Fired", 7, 10, 50, 8);
    Item(t, "Static", IDC_NEXT_LABEL, kStatic, "Next bottle", 62, 10, 44, 8);
    Item(t, "Edit", IDC_NEXT_BOTTLE, kEdit | ES_READONLY, "", 110, 8, 28, 12);
    Hidden(t, "Edit", IDC_SEQUENCE, kSequence, "", 7, 33, 137, 10);
    Hidden(t, UPDOWN_CLASS, IDC_NEXT_SPIN, kSpin, "", 138, 8, 10, 12);
    // The button lies at y 45 in a window 31 units high, so it stays out of sight even when the
    // update handler calls ShowWindow(SW_SHOW) on it.
    Hidden(t, "Button", IDC_FIRE_BUTTON, kButton, "fire", 7, 45, 50, 14);
    tw::mfc::AddDialogResource(IDD_FIRE_BOTTLE_AUTO, t);
  }
  {
    DLGTEMPLATE t = Template("Auto Fire Mixed Mode", 317, 61);
    Item(t, "Static", IDC_FIRED_TEXT, kStatic, "#Fired", 7, 7, 60, 8);
    Item(t, "Button", -1, BS_GROUPBOX, "Automatic fire", 7, 20, 90, 34);
    Item(t, "Static", -1, kStatic, "Next bottle ", 13, 35, 44, 8);
    // This layout has two numbers: the automatic one has its own id, while IDC_NEXT_BOTTLE, the
    // next bottle in the other layouts, is here the manual choice.
    Item(t, "Edit", IDC_AUTO_NEXT_BOTTLE, kEdit | ES_READONLY, "", 60, 33, 28, 12);
    Item(t, "Button", -1, BS_GROUPBOX, "Manual fire", 102, 20, 104, 34);
    Item(t, "Static", -1, kStatic, "Bottle #", 108, 35, 30, 8);
    Item(t, "Edit", IDC_NEXT_BOTTLE, kEdit | ES_NUMBER, "", 140, 33, 26, 12);
    Item(t, UPDOWN_CLASS, IDC_NEXT_SPIN, kSpin, "", 166, 33, 10, 12);
    Item(t, "Button", IDC_FIRE_BUTTON, kButton, "Fire Selected Bottle", 211, 4, 99, 14);
    Item(t, "Edit", IDC_SEQUENCE, kSequence, "", 211, 22, 99, 32);
    tw::mfc::AddDialogResource(IDD_FIRE_BOTTLE_MIXED, t);
  }
  {
    DLGTEMPLATE t = Template("Remote Fire Bottle Fire", 234, 77);
    Item(t, "Static", IDC_FIRED_TEXT, kStatic, "#Fired:", 7, 7, 100, 8);
    // In this layout the label carries the connection state, which OnConnectionChanged rewrites.
    Item(t, "Static", IDC_NEXT_LABEL, kStatic, "Client is not connected.", 7, 20, 220, 16);
    Item(t, "Button", IDC_DISCONNECT, kButton, "Disconnect", 170, 4, 57, 14);
    Item(t, "Edit", IDC_SEQUENCE, kSequence, "", 7, 40, 220, 30);
    Hidden(t, "Button", IDC_FIRE_BUTTON, kButton, "Fire Bottle", 110, 4, 55, 14);
    Hidden(t, "Edit", IDC_NEXT_BOTTLE, kEdit, "", 110, 20, 26, 12);
    Hidden(t, UPDOWN_CLASS, IDC_NEXT_SPIN, kSpin, "", 136, 20, 10, 12);
    tw::mfc::AddDialogResource(IDD_FIRE_BOTTLE_REMOTE, t);
  }
}

// Returns a new dialog object without a window, or null without a control. Once its window exists,
// the object must not be deleted by hand, as PostNcDestroy does that. A control that none of the
// casts matches gets the remote dialog.
CFireBottleDialog* MakeFireBottleDialog(CFireBottleControlImp* control) {
  if (!control) return nullptr;
  if (dynamic_cast<CFireBottleControlSequential*>(control)) return new CFireBottleDialogSequential(control);
  if (dynamic_cast<CFireBottleControlUserInput*>(control)) return new CFireBottleDialogUserInput(control);
  if (dynamic_cast<CFireBottleControlTableDriven*>(control)) return new CFireBottleDialogTableDriven(control);
  if (auto* autoFire = dynamic_cast<CFireBottleControlAutoFire*>(control)) {
    if (autoFire->IsMixedMode()) return new CFireBottleDialogMixedMode(control);
    const bool manual = autoFire->CanFireBottle() != 0;
    const bool positions = FiresChosenPosition(control->GetSettings().m_nType);
    // Manual firing outranks chosen positions: a control with both gets the layout with the Fire
    // Next Bottle button. The choice is made once, so a later change in CanFireBottle does not
    // change the layout.
    const UINT id = manual ? IDD_FIRE_BOTTLE_AUTO_MANUAL_NEXT : positions ? IDD_FIRE_BOTTLE_WITH_SEQUENCE : IDD_FIRE_BOTTLE_AUTO;
    return new CFireBottleDialogAutoFire(id, control);
  }
  return new CFireBottleDialogRemoteFire(control);
}

// ---- the common dialog

BEGIN_MESSAGE_MAP(CFireBottleDialog, CTabToDialog)
  ON_MESSAGE(WM_RAISE_BOTTLE_FIRE_DIALOG, &CFireBottleDialog::OnRaise)
  ON_MESSAGE(WM_UPDATE_BOTTLE_FIRE_DIALOG, &CFireBottleDialog::OnUpdateBottleFireDialog)
  ON_MESSAGE(WM_BOTTLE_FIRED_IN_ARCHIVE_PLAYBACK, &CFireBottleDialog::OnBottleFiredInArchivePlayback)
  ON_BN_CLICKED(IDC_FIRE_BUTTON, &CFireBottleDialog::OnFireButtonClicked)
  ON_EN_CHANGE(IDC_NEXT_BOTTLE, &CFireBottleDialog::OnNextBottleChanged)
  ON_MESSAGE(WM_BOTTLE_FIRE_CONNECTION, &CFireBottleDialog::OnConnectionMessage)
  ON_BN_CLICKED(IDC_DISCONNECT, &CFireBottleDialog::OnDisconnectClicked)
END_MESSAGE_MAP()

CFireBottleDialog::CFireBottleDialog(UINT templateId, CFireBottleControlImp* control)
    : CTabToDialog(templateId, GetMainFrameWindow()), m_pControl(control), m_nTemplate(templateId) {
  // Done here so that the template exists before CreateModeless asks for it by id.
  RegisterFireBottleDialogTemplates();
  if (!control)
    TWUtility::CDiagnostics::Log("Bad pointer in CFireBottleDialog::CFireBottleDialog().",
                                 TWUtility::CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  m_fireButton.m_nWindowID = m_sequenceEdit.m_nWindowID = m_nextEdit.m_nWindowID = m_spin.m_nWindowID = m_nWindowID;
}

BOOL CFireBottleDialog::CreateModeless() { return Create(m_nTemplate, GetMainFrameWindow()); }

BOOL CFireBottleDialog::OnInitDialog() {
  CTabToDialog::OnInitDialog();
  m_fireButton.SubclassDlgItem(IDC_FIRE_BUTTON, this);
  m_sequenceEdit.SubclassDlgItem(IDC_SEQUENCE, this);
  m_nextEdit.SubclassDlgItem(IDC_NEXT_BOTTLE, this);
  m_spin.SubclassDlgItem(IDC_NEXT_SPIN, this);
  // Both controls must be subclassed before this line, since it joins the two windows.
  m_spin.SetBuddy(&m_nextEdit);
  // The place is taken before m_bShown is set, so the moves this causes are not noted by OnMove as
  // if the user had made them.
  FireBottleDialogPlace().TakePlace(*this);
  m_bShown = true;
  LoadSequenceText();
  SetWindowText(Caption());
  InitMode();
  // Posted, not sent, so the first filling of the fields waits until this function is done and the
  // message loop runs.
  PostMessage(WM_UPDATE_BOTTLE_FIRE_DIALOG);
  PostMessage(WM_RAISE_BOTTLE_FIRE_DIALOG);
  return TRUE;
}

void CFireBottleDialog::LoadSequenceText() {
  m_strSequence = WithoutLineBreaks(GetBottleFiringSequenceText()).c_str();
}

LRESULT CFireBottleDialog::OnRaise(WPARAM, LPARAM) {
  // A null insert-after window means the top of the Z order. The dialog comes to the front without
  // being activated, and the flags make the zero position and size count for nothing.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 0;
}

// The tests run from left to right, so the control and the link are known to exist before they are
// used. The answer holds only for the moment; the update handler stores it in m_bFireEnabled for
// the timer.
bool CFireBottleDialog::FireEnabledNow() {
  return m_pControl && m_pControl->GetDialogFields().fired >= 0 && m_pControl->GetLink() &&
         m_pControl->GetLink()->GetFireBottleButtonEnableFlag() && m_pControl->CanFireBottle();
}

LRESULT CFireBottleDialog::OnUpdateBottleFireDialog(WPARAM, LPARAM) {
  // An update ends the one-second lock early: if it comes 300 ms after a press, the button gets
  // its state then, and the timer does not set it again at 1000 ms.
  KillTimer(kFireTimer);
  if (m_pControl) {
    // One copy is taken for all four values, so they belong to the same moment even while the
    // worker thread goes on counting. Without a control the values already held stay.
    const SFireBottleDialogFields fields = m_pControl->GetDialogFields();
    m_nFired = fields.fired;
    m_nNextBottle = fields.nextBottle;
    m_bFireHidden = fields.fireHidden;
    m_bNextReadOnly = fields.nextReadOnly;
  }
  LoadSequenceText();
  // Decided anew on each update, so it overrides what InitMode did with the spin.
  m_spin.ShowWindow(m_bNextReadOnly ? SW_HIDE : SW_SHOW);
  m_nextEdit.SetReadOnly(m_bNextReadOnly);
  if (m_bFireHidden) {
    m_fireButton.ShowWindow(SW_HIDE);
  } else {
    m_bFireEnabled = FireEnabledNow() ? 1 : 0;
    m_fireButton.ShowWindow(SW_SHOW);
    m_fireButton.EnableWindow(m_bFireEnabled);
    if (m_bFireEnabled)
      m_fireButton.SetFocus();
    else
      SetFocus();
  }
  MoveFieldsToControls();
  return 1;
}

void CFireBottleDialog::MoveFieldsToControls() {
  CString fired;
  fired.Format("#Fired: %d", m_nFired);
  SetDlgItemText(IDC_FIRED_TEXT, fired);
  // Setting the text raises EN_CHANGE before the call returns. The flag tells the edit handlers
  // that the program wrote the number, so they do not take it for typing.
  m_bSettingText = true;
  SetDlgItemInt(IDC_NEXT_BOTTLE, static_cast<UINT>(m_nNextBottle));
  m_bSettingText = false;
  SetDlgItemText(IDC_SEQUENCE, m_strSequence);
}

LRESULT CFireBottleDialog::OnBottleFiredInArchivePlayback(WPARAM, LPARAM) {
  LoadSequenceText();
  SetDlgItemText(IDC_SEQUENCE, m_strSequence);
  return 1;
}

// Leaves m_bFireEnabled alone, since OnTimer restores the button from it when no update arrives
// within the second.
void CFireBottleDialog::LockFireButton() {
  m_fireButton.EnableWindow(FALSE);
  SetTimer(kFireTimer, 1000, nullptr);
}

void CFireBottleDialog::OnTimer(UINT_PTR id) {
  if (id == kFireTimer) {
    // Windows timers repeat, so this one has to be stopped at its first tick.
    KillTimer(kFireTimer);
    m_fireButton.EnableWindow(m_bFireEnabled);
    if (m_bFireEnabled) m_fireButton.SetFocus();
    return;
  }
  CTabToDialog::OnTimer(id);
}

// Returns -1 for an empty field, any character that is not a digit, or more than nine characters;
// "12" gives 12 and "007" gives 7. Nine digits reach at most 999999999, which fits an int. Zero is
// returned as it is, so the caller must check the range.
int CFireBottleDialog::TypedNumber(int id) {
  CString text;
  GetDlgItemText(id, text);
  const std::string typed = static_cast<const char*>(text);
  if (typed.empty() || typed.find_first_not_of("0123456789") != std::string::npos || typed.size() > 9) return -1;
  return std::atoi(typed.c_str());
}

void CFireBottleDialog::OnMove(int x, int y) {
  CTabToDialog::OnMove(x, y);
  if (m_bShown) FireBottleDialogPlace().NoteMove(*this);
}

// The order matters: the place is read while the window still exists, and the process-wide handle
// is cleared before the window goes. DestroyWindow leads to PostNcDestroy, which deletes this
// object, so nothing may touch a member after it.
void CFireBottleDialog::Close(bool visible) {
  FireBottleDialogPlace().Leave(*this, visible);
  if (GetBottleFireDialogWindow() == GetSafeHwnd()) SetBottleFireDialogWindow(nullptr);
  DestroyWindow();
}

// The close box clears the saved visible flag; Enter keeps it, so the
// dialog reopens with the next control.
void CFireBottleDialog::OnCancel() { Close(false); }
// Like OnCancel, this does not call the base handler, whose EndDialog would only hide a modeless
// dialog and leave the window alive.
void CFireBottleDialog::OnOK() { Close(true); }

void CFireBottleDialog::PostNcDestroy() {
  if (GetBottleFireDialogWindow() == GetSafeHwnd()) SetBottleFireDialogWindow(nullptr);
  // The object must have come from new. The semaphore is released last, so whoever waits on it to
  // rebuild the control finds the dialog object already gone; the call is static and needs no
  // member.
  delete this;
  CFireBottleControl::ReleaseSemaphore();
}

// ---- the modes

void CFireBottleDialogSequential::InitMode() {
  m_nextEdit.ShowWindow(SW_SHOW);
  m_sequenceEdit.ShowWindow(SW_HIDE);
  m_spin.ShowWindow(SW_HIDE);
}

CFireBottleDialogUserInput::CFireBottleDialogUserInput(CFireBottleControlImp* c)
    : CFireBottleDialog(IDD_FIRE_BOTTLE_WITH_SEQUENCE, c) {
  if (c) m_nLargest = c->GetNumberOfBottles();
}

// Keeps the arrows within the numbers that OnNextBottleEdited accepts.
void CFireBottleDialogUserInput::InitMode() { m_spin.SetRange32(1, m_nLargest); }

// Runs at every change of the text, not when the field is left. With 24 bottles and 5 held, typing
// 30 or clearing the field puts 5 back at once.
void CFireBottleDialogUserInput::OnNextBottleEdited() {
  if (m_bSettingText) return;
  const int typed = TypedNumber(IDC_NEXT_BOTTLE);
  if (typed >= 1 && typed <= m_nLargest) {
    m_nNextBottle = typed;
    return;
  }
  // Anything else gives way to the number held.
  m_bSettingText = true;
  SetDlgItemInt(IDC_NEXT_BOTTLE, static_cast<UINT>(m_nNextBottle));
  m_bSettingText = false;
}

void CFireBottleDialogUserInput::MoveFieldsToControls() {
  // The bottle typed stays until a confirmation moves it on.
  CFireBottleDialog::MoveFieldsToControls();
}

void CFireBottleDialogUserInput::OnFireButton() {
  LockFireButton();
  // The number held may come from the control's update and not from typing, so the range is tested
  // again: a 25 with 24 bottles brings up the message and sends nothing.
  if (m_nNextBottle >= 1 && m_nNextBottle <= m_nLargest) {
    m_pControl->SendFireBottle(m_nNextBottle);
    return;
  }
  CString text;
  text.Format("Please select a number between 1 and %d.", m_nLargest);
  MessageBox(text, "Castview", MB_OK | MB_ICONINFORMATION);
}

CFireBottleDialogMixedMode::CFireBottleDialogMixedMode(CFireBottleControlImp* c) : CFireBottleDialog(IDD_FIRE_BOTTLE_MIXED, c) {
  // Taken from the sampler type, not from the control's bottle count as in the user-input dialog.
  // It serves only the spin range and the message text; the control itself judges a manual number.
  if (c) m_nLargest = GetMaxBottles(c->GetSettings().m_nType);
}

void CFireBottleDialogMixedMode::InitMode() {
  m_spin.SetRange32(1, m_nLargest);
  m_spin.ShowWindow(SW_SHOW);
  m_nextEdit.ShowWindow(SW_SHOW);
  m_nextEdit.EnableWindow(TRUE);
  m_nextEdit.SetReadOnly(FALSE);
  if (CWnd* automatic = GetDlgItem(IDC_AUTO_NEXT_BOTTLE)) static_cast<CEdit*>(automatic)->SetReadOnly(TRUE);
}

// Leaves out CanFireBottle, so the manual button here depends on the link's flag alone.
bool CFireBottleDialogMixedMode::FireEnabledNow() {
  return m_pControl && m_pControl->GetLink() && m_pControl->GetLink()->GetFireBottleButtonEnableFlag();
}

// Does not call the common version, which would write the automatic next bottle into
// IDC_NEXT_BOTTLE and so over the user's manual choice.
void CFireBottleDialogMixedMode::MoveFieldsToControls() {
  CString fired;
  fired.Format("#Fired: %d", m_nFired);
  SetDlgItemText(IDC_FIRED_TEXT, fired);
  SetDlgItemInt(IDC_AUTO_NEXT_BOTTLE, static_cast<UINT>(m_nNextBottle));
  // A hand-over of 0 means none, and the manual number already held stays.
  if (auto* autoFire = dynamic_cast<CFireBottleControlAutoFire*>(m_pControl))
    if (const int handed = autoFire->TakeManualBottleHandOver(); handed != 0) m_nManualBottle = handed;
  m_bSettingText = true;
  SetDlgItemInt(IDC_NEXT_BOTTLE, static_cast<UINT>(m_nManualBottle));
  m_bSettingText = false;
  SetDlgItemText(IDC_SEQUENCE, m_strSequence);
  // Comes after the update handler's own show or hide, so in this mode the button is visible even
  // when the control's fields ask for it to be hidden.
  m_fireButton.ShowWindow(SW_SHOW);
}

void CFireBottleDialogMixedMode::OnNextBottleEdited() {
  if (m_bSettingText) return;
  auto* autoFire = dynamic_cast<CFireBottleControlAutoFire*>(m_pControl);
  const int typed = TypedNumber(IDC_NEXT_BOTTLE);
  if (autoFire && autoFire->IsValidManualBottle(typed)) {
    m_nManualBottle = typed;
    return;
  }
  m_bSettingText = true;
  SetDlgItemInt(IDC_NEXT_BOTTLE, static_cast<UINT>(m_nManualBottle));
  m_bSettingText = false;
}

void CFireBottleDialogMixedMode::OnFireButton() {
  LockFireButton();
  auto* autoFire = dynamic_cast<CFireBottleControlAutoFire*>(m_pControl);
  // Asked again at the press, because the number may have been handed over by the control and the
  // control's answer may have changed since it was typed.
  if (autoFire && autoFire->IsValidManualBottle(m_nManualBottle)) {
    autoFire->FireManualBottle(m_nManualBottle);
    return;
  }
  CString text;
  text.Format("Please select a number between 1 and %d.", m_nLargest);
  MessageBox(text, "Castview", MB_OK | MB_ICONINFORMATION);
}

void CFireBottleDialogAutoFire::InitMode() {
  // The automatic layouts show the next bottle only.
  if (m_nTemplate == IDD_FIRE_BOTTLE_WITH_SEQUENCE) return;
  m_sequenceEdit.ShowWindow(SW_HIDE);
  m_spin.ShowWindow(SW_HIDE);
}

void CFireBottleDialogRemoteFire::InitMode() {
  m_nextEdit.ShowWindow(SW_HIDE);
  m_spin.ShowWindow(SW_HIDE);
  m_fireButton.ShowWindow(SW_HIDE);
  // A client may have connected before this window existed, so the state is read once here without
  // waiting for a connection message.
  OnConnectionChanged();
}

void CFireBottleDialogRemoteFire::OnConnectionChanged() {
  bool connected = false;
  // One call gives both the text and the flag, so the label and the Disconnect button agree. It
  // must come before the button is set, as it fills the flag.
  SetDlgItemText(IDC_NEXT_LABEL, CFireBottleControlRemoteFire::ConnectionText(&connected).c_str());
  if (CWnd* button = GetDlgItem(IDC_DISCONNECT)) button->EnableWindow(connected);
}

void CFireBottleDialogRemoteFire::OnDisconnect() {
  CWaitCursor wait;
  // Disconnecting means restarting the server, on this thread and under the wait cursor. The label
  // is not touched here; it changes when OnConnectionChanged next runs.
  if (auto* remote = dynamic_cast<CFireBottleControlRemoteFire*>(m_pControl)) remote->RestartServer();
}

}  // namespace CV2004
