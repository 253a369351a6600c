/*
 * Shows the modeless remote bottle-fire dialog and keeps its place on the screen for the program
 * setup. Open picks one of three forms by the sampler's firing sequence; the forms differ in how
 * they show the next bottle and what they post when the operator fires. Buttons do no work
 * themselves but post messages to the data provider's window, and the answers come back as
 * messages that WindowProc turns into refreshes. The open dialog, the host and the position record
 * sit in one shared state, so a host must be set before Open. The dialog object deletes itself
 * when its window goes.
 */
#include "castview/rem/BottleFireDialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "castview/hub/ControlWindowPosition.h"
#include "castview/rem/DataProviderPartitionBottleFire.h"
#include "castview/rem/UserInputBottleRules.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/mfc/App.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinControls.h"
#include "platform/utility/Help.h"

namespace CVRem {

namespace {

constexpr UINT kBottleFireHelpTopic = 4;

// The one open dialog, its place and the user-input dialog's choice: the
// user-interface thread's alone.
struct SDialogState {
  // Set before the window is created and cleared before or while it is destroyed. It does not own
  // the dialog, which deletes itself in PostNcDestroy.
  CBottleFireDialog* open = nullptr;
  CV2004::CModelessDialogPosition own;
  // Points to the place in use, either own or a record handed to SetPositionRecord. Such a record
  // is not copied, so it has to live as long as it is set here.
  CV2004::CModelessDialogPosition* record = &own;
  // Kept outside the dialog, so the operator's choice survives closing and opening it again.
  int chosenBottle = 1;
  CBottleFireDialogHost* host = nullptr;
};

// The state is built on the first call, so it does not depend on the order in which other static
// objects are set up.
SDialogState& State() {
  static SDialogState state;
  return state;
}

CV2004::CModelessDialogPosition& Saved() { return *State().record; }

// Built once and kept apart from the program's resource table: Castview's
// own bottle-fire dialogs use the same template number.
const DLGTEMPLATE& Template() {
  static const DLGTEMPLATE t = [] {
    DLGTEMPLATE d;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    d.caption = "Remote Bottle Fire";
    d.cx = 214;
    d.cy = 82;
    const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
    using tw::mfc::AddDialogItem;
    AddDialogItem(d, "Static", -1, SS_LEFT, "#Bottles:", 7, 8, 40, 8);
    AddDialogItem(d, "Static", IDC_BOTTLE_COUNT, SS_LEFT, "", 50, 8, 30, 8);
    AddDialogItem(d, "Static", -1, SS_LEFT, "#Fired:", 7, 20, 40, 8);
    AddDialogItem(d, "Static", IDC_FIRED_COUNT, SS_LEFT, "", 50, 20, 30, 8);
    AddDialogItem(d, "Static", -1, SS_LEFT, "Next bottle:", 7, 34, 42, 8);
    // ES_NUMBER keeps letters out while typing. The field starts at 50 and is 28 wide, so the spin
    // control placed at 78 touches its right edge; move the two together. These are dialog units,
    // not pixels.
    AddDialogItem(d, "Edit", IDC_NEXT_BOTTLE, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, "", 50, 32, 28, 12);
    AddDialogItem(d, UPDOWN_CLASS, IDC_NEXT_BOTTLE_SPIN, UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, "", 78, 32,
                  10, 12);
    AddDialogItem(d, "Button", IDC_FIRE_BOTTLE, button, "Fire Bottle", 148, 6, 58, 14);
    AddDialogItem(d, "Button", IDC_BOTTLE_FIRE_CONNECT, button, "Connect", 148, 24, 58, 14);
    AddDialogItem(d, "Button", IDC_BOTTLE_FIRE_DISCONNECT, button, "Disconnect", 148, 42, 58, 14);
    AddDialogItem(d, "Button", IDC_BOTTLE_FIRE_HELP, button, "Help", 148, 60, 58, 14);
    AddDialogItem(d, "Edit", IDC_FIRING_SEQUENCE_TEXT,
                  WS_BORDER | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, "", 7, 50, 134, 26);
    return d;
  }();
  return t;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Stores screen coordinates and clears m_bEmpty, which is what makes the next OnInitDialog use the
// place.
void TakeWindowRect(CWnd& window, CV2004::CModelessDialogPosition& position) {
  CRect rect;
  window.GetWindowRect(&rect);
  position.m_rect = rect;
  position.m_bEmpty = 0;
}

}  // namespace

// The host is not owned. It must stay set while a dialog is open, because WaterSampler() uses it
// without asking whether there is one.
void SetBottleFireDialogHost(CBottleFireDialogHost* host) { State().host = host; }
CBottleFireDialogHost* GetBottleFireDialogHost() { return State().host; }

// State 0 offers just Connect. State 3 offers Disconnect, and Fire as well when canFire is true.
// Any other state greys all three, so no second request can start during a change.
SBottleFireButtons BottleFireButtonsFor(int connectionState, bool canFire) {
  switch (connectionState) {
    case 0: return {true, false, false};
    case 3: return {false, true, canFire};
    // Half a connection: it is being made or coming down.
    default: return {false, false, false};
  }
}

// ---- the process-wide operations

bool CBottleFireDialog::IsOpen() { return State().open != nullptr; }
CBottleFireDialog* CBottleFireDialog::GetOpen() { return State().open; }
CV2004::CModelessDialogPosition& CBottleFireDialog::SavedPosition() { return Saved(); }
// A null record goes back to the built-in one. The place is not carried over from one record to
// the other.
void CBottleFireDialog::SetPositionRecord(CV2004::CModelessDialogPosition* record) {
  State().record = record ? record : &State().own;
}
int CBottleFireDialog::GetChosenBottle() { return State().chosenBottle; }

// Does nothing when a dialog is already open or no host is set, so callers need not ask first. A
// firing sequence without a form of its own opens nothing.
void CBottleFireDialog::Open(BOOL markChanged) {
  SDialogState& state = State();
  if (state.open || !state.host) return;
  CBottleFireDialog* dialog = nullptr;
  switch (state.host->GetWaterSampler().m_nFiringSequence) {
    case kSequential: dialog = new CBottleFireDialogSequential; break;
    case kUserInput: dialog = new CBottleFireDialogUserInput; break;
    case kTableDriven: dialog = new CBottleFireDialogTableDriven; break;
    default: return;
  }
  // Set before CreateIndirect because OnInitDialog runs inside that call, and code reached from
  // there should already find the dialog open.
  state.open = dialog;
  dialog->CreateIndirect(&Template(), state.host->GetMainWindow());
  if (!dialog->GetSafeHwnd()) {
    state.open = nullptr;
    delete dialog;
    return;
  }
  dialog->ShowWindow(SW_SHOW);
  // Opening by the operator's wish changes the setup; reopening from a setup just read passes
  // FALSE and leaves it unmarked.
  if (markChanged) state.host->SetModified();
}

void CBottleFireDialog::Close(BOOL markChanged) {
  if (CBottleFireDialog* open = State().open) open->Leave(markChanged);
}

void CBottleFireDialog::BringToTop() {
  // Posted and not called, so the raise happens after the message now being handled.
  if (CBottleFireDialog* open = State().open) open->PostMessage(WM_RAISE_BOTTLE_FIRE_DIALOG);
}

// The vertical shift comes first in the parameters. The saved place is moved before the window, so
// that OnMove finds the two equal and does not mark the setup as changed: with dx 20 a saved left
// of 100 becomes 120, and the window then arrives at 120 as well.
void CBottleFireDialog::FollowMainWindow(int dy, int dx) {
  SDialogState& state = State();
  if (CV2004::CModelessDialogPosition& saved = Saved(); !saved.m_bEmpty) {
    saved.m_rect.left += dx;
    saved.m_rect.right += dx;
    saved.m_rect.top += dy;
    saved.m_rect.bottom += dy;
  }
  if (CBottleFireDialog* open = state.open) {
    CRect rect;
    open->GetWindowRect(&rect);
    // The two zeros are no size: SWP_NOSIZE makes the call ignore them.
    open->SetWindowPos(nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Only fills the saved record. An open dialog stays where it is until RestoreFromProgramSetup
// applies what was read.
LONG CBottleFireDialog::ReadPosition(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  return node->ReadChildObject(kBottleFireDialogElement, &Saved());
}

LONG CBottleFireDialog::WritePosition(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  SDialogState& state = State();
  // An open dialog is asked for its present place just before writing. Whether it is visible needs
  // no update here, since OnInitDialog and Leave keep m_bVisible current.
  if (state.open) TakeWindowRect(*state.open, Saved());
  return node->WriteChildObject(kBottleFireDialogElement, &Saved());
}

void CBottleFireDialog::RestoreFromProgramSetup() {
  SDialogState& state = State();
  // Read first, because the flag is cleared below and set again by OnInitDialog if a dialog does
  // open.
  const bool visible = Saved().m_bVisible != 0;
  // The place just read stays: the dialog that goes is not asked for its own.
  if (CBottleFireDialog* open = state.open) {
    // Goes round Leave on purpose of order: Leave would store the old window's place over the one
    // just read. Clearing the pointer first also keeps the old dialog from counting as open while
    // it is destroyed.
    state.open = nullptr;
    open->DestroyWindow();
  }
  // If Open then shows nothing, for lack of a host or of a form for the sequence, the record
  // correctly says that no dialog is visible.
  Saved().m_bVisible = 0;
  if (visible) Open(FALSE);
}

// ---- the dialog

CBottleFireDialog::CBottleFireDialog()
    : CTabToDialog(IDD_REMOTE_BOTTLE_FIRE, State().host ? State().host->GetMainWindow() : nullptr) {
  m_fireButton.m_nWindowID = m_connectButton.m_nWindowID = m_disconnectButton.m_nWindowID = m_nWindowID;
  m_nextEdit.m_nWindowID = m_sequenceEdit.m_nWindowID = m_spin.m_nWindowID = m_nWindowID;
}

CBottleFireDialog::~CBottleFireDialog() {
  // The comparison keeps one dialog's end from clearing the entry of another.
  if (State().open == this) State().open = nullptr;
}

// Null without a host or when the host has none. The callers then show an empty status and treat
// the connection as state 0.
CDataProviderPartitionBottleFire* CBottleFireDialog::BottleFire() const {
  return State().host ? State().host->GetBottleFire() : nullptr;
}

SWaterSamplerData& CBottleFireDialog::WaterSampler() const { return State().host->GetWaterSampler(); }

// Posting does not wait for the provider. Without a host or a provider window the request is
// dropped silently.
void CBottleFireDialog::PostToDataProvider(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!State().host) return;
  if (HWND provider = State().host->GetDataProviderWindow()) ::PostMessage(provider, message, wParam, lParam);
}

// The controls must be subclassed before the member objects are used, and the saved place must be
// applied before it is read back. The forms' own look comes from Refresh through UpdateStatus.
BOOL CBottleFireDialog::OnInitDialog() {
  CTabToDialog::OnInitDialog();
  m_fireButton.SubclassDlgItem(IDC_FIRE_BOTTLE, this);
  m_connectButton.SubclassDlgItem(IDC_BOTTLE_FIRE_CONNECT, this);
  m_disconnectButton.SubclassDlgItem(IDC_BOTTLE_FIRE_DISCONNECT, this);
  m_nextEdit.SubclassDlgItem(IDC_NEXT_BOTTLE, this);
  m_sequenceEdit.SubclassDlgItem(IDC_FIRING_SEQUENCE_TEXT, this);
  m_spin.SubclassDlgItem(IDC_NEXT_BOTTLE_SPIN, this);
  m_spin.SetBuddy(&m_nextEdit);
  SetWindowText(Caption());
  m_nextEdit.EnableWindow(FALSE);
  SetConnectionButtons();
  // An empty record leaves the window where it was created. The real rectangle is taken afterwards
  // in either case, so OnMove has something true to compare with.
  if (!Saved().m_bEmpty) CV2004::MoveWindowKeepingSize(GetSafeHwnd(), Saved().m_rect.left, Saved().m_rect.top);
  // Where it now is: a move from here on is a change of the setup.
  TakeWindowRect(*this, Saved());
  Saved().m_bVisible = 1;
  Refresh();
  PostMessage(WM_RAISE_BOTTLE_FIRE_DIALOG);
  // Set last, so that the moves made while the dialog is being set up are ignored by OnMove.
  m_bInitialized = 1;
  return TRUE;
}

void CBottleFireDialog::SetConnectionButtons() {
  CDataProviderPartitionBottleFire* bottleFire = BottleFire();
  const int connection = bottleFire ? bottleFire->GetReceiver().GetConnectionState() : 0;
  const bool canFire = bottleFire && bottleFire->CanFireBottle(WaterSampler());
  const SBottleFireButtons buttons = BottleFireButtonsFor(connection, canFire);
  m_connectButton.EnableWindow(buttons.connect);
  m_disconnectButton.EnableWindow(buttons.disconnect);
  m_fireButton.EnableWindow(buttons.fire);
}

void CBottleFireDialog::Refresh() {
  CDataProviderPartitionBottleFire* bottleFire = BottleFire();
  const CBottleFireStatus status = bottleFire ? bottleFire->GetStatus() : CBottleFireStatus{};
  const bool haveStatus = bottleFire && bottleFire->HasStatus();
  // Each form decides here how to show the next bottle. The status is an empty one when there is
  // no partition, and haveStatus tells the form not to rely on its counts.
  UpdateStatus(status, haveStatus);
  SetDlgItemText(IDC_FIRING_SEQUENCE_TEXT, status.m_strSequence.c_str());
  // Until Castview tells its sampler, the bottles are those of the setup.
  const int bottles = haveStatus ? status.m_nNumberOfBottles : WaterSampler().m_nNumberOfWaterBottles;
  SetDlgItemInt(IDC_BOTTLE_COUNT, static_cast<UINT>(bottles), TRUE);
  SetDlgItemInt(IDC_FIRED_COUNT, static_cast<UINT>(status.m_nBottlesFired), TRUE);
  const bool connected = bottleFire && bottleFire->GetReceiver().GetConnectionState() != 0;
  // connected is false when bottleFire is null, so the second half never runs on a null pointer.
  m_fireButton.EnableWindow(connected && bottleFire->CanFireBottle(WaterSampler()));
}

// Zero or less empties the field. Setting the text raises EN_CHANGE at once, inside the call, and
// the flag tells OnCommand that this was not the operator typing; without it the shown number
// would come back as a choice.
void CBottleFireDialog::ShowNextBottle(int bottle) {
  m_bSettingText = true;
  if (bottle > 0)
    SetDlgItemInt(IDC_NEXT_BOTTLE, static_cast<UINT>(bottle), TRUE);
  else
    SetDlgItemText(IDC_NEXT_BOTTLE, "");
  m_bSettingText = false;
}

BOOL CBottleFireDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_NEXT_BOTTLE && code == EN_CHANGE) {
    if (!m_bSettingText) OnNextBottleTyped();
    return TRUE;
  }
  if (code != BN_CLICKED) return CTabToDialog::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_FIRE_BOTTLE: OnFireBottle(); return TRUE;
    case IDC_BOTTLE_FIRE_CONNECT:
      PostToDataProvider(WM_COMMAND, ID_BOTTLE_FIRE_CONNECT, 0);
      // Grey from the click on, so a second click cannot post the request again. The next
      // SetConnectionButtons sets the button by the real state.
      m_connectButton.EnableWindow(FALSE);
      return TRUE;
    case IDC_BOTTLE_FIRE_DISCONNECT:
      PostToDataProvider(WM_COMMAND, ID_BOTTLE_FIRE_DISCONNECT, 0);
      m_disconnectButton.EnableWindow(FALSE);
      return TRUE;
    case IDC_BOTTLE_FIRE_HELP:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(kBottleFireHelpTopic, TWUtility::CHelp::kContext);
      return TRUE;
    default: return CTabToDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CBottleFireDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Both parameters go on to the form. The user-input form reads the second as the bottle fired,
    // and the sequential one ignores both.
    case WM_REMOTE_BOTTLE_FIRED: OnBottleFired(static_cast<int>(wParam), static_cast<int>(lParam)); return 1;
    case WM_RAISE_BOTTLE_FIRE_DIALOG:
      // With a null window to insert after and no SWP_NOZORDER, this puts the dialog on top of the
      // order. SWP_NOACTIVATE leaves the focus where the operator has it.
      SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    case WM_REFRESH_BOTTLE_FIRE_DIALOG: Refresh(); return 1;
    case WM_BOTTLE_FIRE_CONNECTION: SetConnectionButtons(); return 1;
    case WM_FOCUS_BOTTLE_NUMBER: GotoDlgCtrl(&m_nextEdit); return 1;
    default: return CTabToDialog::WindowProc(message, wParam, lParam);
  }
}

void CBottleFireDialog::OnMove(int x, int y) {
  CTabToDialog::OnMove(x, y);
  if (!m_bInitialized || !State().host) return;
  CRect rect;
  GetWindowRect(&rect);
  CV2004::CModelessDialogPosition& saved = Saved();
  // Equal rectangles mean that the place was already recorded, as when FollowMainWindow moved the
  // record first, and the setup is not marked.
  if (SameRect(rect, saved.m_rect)) return;
  State().host->SetModified();
  // The setup, written at any time, has the dialog where it now is.
  saved.m_rect = rect;
  saved.m_bEmpty = 0;
}

// The place has to be taken while the window still exists. DestroyWindow comes last because it
// leads to PostNcDestroy, which deletes this object, so no member may be touched after it.
void CBottleFireDialog::Leave(BOOL markChanged) {
  SDialogState& state = State();
  TakeWindowRect(*this, Saved());
  if (state.open == this) state.open = nullptr;
  Saved().m_bVisible = 0;
  if (markChanged && state.host) state.host->SetModified();
  DestroyWindow();
}

// Closing by the operator counts as a change of the setup, hence TRUE.
void CBottleFireDialog::OnCancel() { Close(TRUE); }

// Enter does not close the dialog: the operator fires with the button.
void CBottleFireDialog::OnOK() {}

// The dialog is made with new and has no owner to free it. This is the last call the window makes
// on it, so it can be deleted here.
void CBottleFireDialog::PostNcDestroy() {
  if (State().open == this) State().open = nullptr;
  delete this;
}

// ---- the forms

void CBottleFireDialogSequential::UpdateStatus(const CBottleFireStatus& status, bool haveStatus) {
  // With 12 bottles and 5 fired the field shows 6. With all 12 fired the next would be 13, more
  // than there are, so 0 is passed and the field is emptied.
  const int next = status.m_nBottlesFired + 1;
  ShowNextBottle(haveStatus && next <= status.m_nNumberOfBottles ? next : 0);
  if (CWnd* edit = GetDlgItem(IDC_NEXT_BOTTLE)) edit->EnableWindow(FALSE);
  if (CWnd* spin = GetDlgItem(IDC_NEXT_BOTTLE_SPIN)) spin->ShowWindow(SW_HIDE);
}

// The first parameter tells the provider which firing sequence the request belongs to. The second
// is 0 because the operator chooses no bottle in this form.
void CBottleFireDialogSequential::OnFireBottle() { PostToDataProvider(WM_FIRE_BOTTLE_BUTTON_PRESSED, kSequential, 0); }

void CBottleFireDialogSequential::OnBottleFired(int, int) {
  CDataProviderPartitionBottleFire* bottleFire = BottleFire();
  // The number shown comes from the partition's status at this moment, not from the message, so
  // the status has to be up to date when the message arrives.
  UpdateStatus(bottleFire ? bottleFire->GetStatus() : CBottleFireStatus{}, bottleFire && bottleFire->HasStatus());
}

void CBottleFireDialogUserInput::UpdateStatus(const CBottleFireStatus& status, bool haveStatus) {
  const int largest = UserInputBottleMaximum(haveStatus, status.m_nNumberOfBottles);
  // A reference into the shared state: the limited number is kept for later and not just shown.
  int& chosen = State().chosenBottle;
  chosen = LimitChosenBottle(chosen, largest);
  ShowNextBottle(chosen);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_NEXT_BOTTLE))) {
    edit->EnableWindow(TRUE);
    edit->SetReadOnly(FALSE);
  }
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_NEXT_BOTTLE_SPIN))) {
    // The range is set before the position, since a position is held to the range in force.
    spin->SetRange32(1, largest);
    spin->SetPos32(chosen);
    spin->ShowWindow(SW_SHOW);
  }
}

// Keeps what is typed as it stands, with an empty field giving 0. LimitChosenBottle is applied at
// the next UpdateStatus, so a half-typed number is not changed under the operator's hands.
void CBottleFireDialogUserInput::OnNextBottleTyped() {
  CString text;
  GetDlgItemText(IDC_NEXT_BOTTLE, text);
  State().chosenBottle = std::atoi(static_cast<const char*>(text));
}

void CBottleFireDialogUserInput::OnFireBottle() {
  CString text;
  GetDlgItemText(IDC_NEXT_BOTTLE, text);
  // The bottle is read from the field at the click and travels as the second parameter, which the
  // other two forms leave at 0.
  PostToDataProvider(WM_FIRE_BOTTLE_BUTTON_PRESSED, kUserInput, std::atoi(static_cast<const char*>(text)));
}

void CBottleFireDialogUserInput::OnBottleFired(int, int bottle) {
  CDataProviderPartitionBottleFire* bottleFire = BottleFire();
  // Without a partition there is no count to go by, and kBottlesBeforeStatus stands in for it.
  const int bottles = bottleFire ? bottleFire->GetStatus().m_nNumberOfBottles : kBottlesBeforeStatus;
  int& chosen = State().chosenBottle;
  chosen = ChosenBottleAfterFire(chosen, bottle, bottles);
  ShowNextBottle(chosen);
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_NEXT_BOTTLE_SPIN))) spin->SetPos32(chosen);
}

void CBottleFireDialogTableDriven::UpdateStatus(const CBottleFireStatus& status, bool) {
  // The position is worked out from both sides: the status of the firing and the setup's table,
  // bounded by the largest position for the sampler type. The operator can read it but not change
  // it.
  const SWaterSamplerData& setup = WaterSampler();
  ShowNextBottle(TableDrivenPosition(status, setup, LargestBottlePosition(setup.m_nType)));
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_NEXT_BOTTLE))) {
    edit->SetReadOnly(TRUE);
    edit->EnableWindow(FALSE);
  }
  if (CWnd* spin = GetDlgItem(IDC_NEXT_BOTTLE_SPIN)) spin->ShowWindow(SW_HIDE);
}

void CBottleFireDialogTableDriven::OnFireBottle() { PostToDataProvider(WM_FIRE_BOTTLE_BUTTON_PRESSED, kTableDriven, 0); }

}  // namespace CVRem
