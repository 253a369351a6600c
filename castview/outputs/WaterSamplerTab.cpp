/*
 * Lays out and runs a property page that edits the SWaterSamplerData inside the caller's program
 * setup. Controls are loaded from that setup; the change handlers write them back with
 * StoreControls and then let UpdateControls enable, disable or hide controls from the stored
 * values, so the setup rather than the screen is what the methods share. A change of type also
 * rebuilds the firing sequence list. SaveAndValidate makes the final check, with or without a
 * window, and records a failure kind that a later WM_FOCUS_FAILED message uses to take the user to
 * the control or dialog concerned.
 */
#include "castview/outputs/WaterSamplerTab.h"

#include <string>

#include "castview/hub/ProgramSetupData.h"
#include "castview/hub/ShellHelpers.h"
#include "castview/outputs/ConfigurePortTabs.h"
#include "castview/outputs/FiringTableChecks.h"
#include "castview/outputs/FiringTableDialogs.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/MessageBoxes.h"

namespace CV2004 {
namespace {

// WindowProc hands this message to OnFocusFailedControl, so a sender must use the same number.
constexpr UINT WM_FOCUS_FAILED = 1357;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// ES_NUMBER keeps typed input to digits, but the box can still be left empty, which StoreControls
// turns down.
constexpr DWORD kNumber = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The type list's order.
const int kTypeOrder[] = {kSamplerNone, kSamplerCarousel, kSamplerGO1015, kSamplerGO1016,
                          kSamplerHydroBios, kSamplerIOW, kSamplerSipper};
// Indexed directly by the EFiringSequence value, so the order must stay that of the enum, 0 to 3.
const char* const kSequenceNames[] = {"Sequential", "User Input", "Table Driven", "Auto Fire"};

// Selects by item data because list positions differ from the stored values: the carousel is type
// 5 but sits at index 1. The selection is cleared first, so a value that is not in the list leaves
// nothing selected, which FillFiringSequenceCombo tests for.
void SelectByData(CComboBox* list, int value) {
  list->SetCurSel(-1);
  for (int i = 0; i < list->GetCount(); ++i)
    if (static_cast<int>(list->GetItemData(i)) == value) list->SetCurSel(i);
}

// `none` is the answer when nothing is selected, as in an empty list; each caller picks a value
// that suits its field.
int SelectedData(CComboBox* list, int none) {
  const int i = list->GetCurSel();
  return i >= 0 ? static_cast<int>(list->GetItemData(i)) : none;
}

}  // namespace

// Types 1, 3 and 4 offer only sequences 0 and 3, while types 2, 5 and 6 offer all four. No sampler
// and an unknown type offer none, which leaves the sequence list empty.
bool IsFiringSequenceAllowed(int type, int sequence) {
  switch (type) {
    case kSamplerGO1015: case kSamplerHydroBios: case kSamplerIOW:
      return sequence == kFireSequential || sequence == kFireAuto;
    case kSamplerGO1016: case kSamplerCarousel: case kSamplerSipper:
      return sequence >= kFireSequential && sequence <= kFireAuto;
    default:
      return false;
  }
}

// Controls are placed relative to ones already placed, so the order of the calls matters: an
// anchor needs its own position before anything is set below or beside it. Moving a control
// therefore shifts what hangs from it.
void BuildWaterSamplerTabTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_SETFONT, "Water Sampler");
  const int width = kPortGroupWidth;
  const char* samplerHint = "Select the serial port for water sampler operation on the Serial Ports tab.";
  const char* remoteHint = "Select the TCP/IP ports for remote bottle firing on the TCP/IP Ports tab.";
  const char* armHint = "Refer to GO 1016 manual for the correct value for your pylon.";
  auto label = [&](UINT id, const char* text, int cx) { b.SetControl(id, WC_STATIC, kLabel, text, cx, 10); };
  b.SetControl(IDC_SAMPLER_NOTICE, WC_STATIC, kLabel, "", width, 10);
  b.SetX(8, IDC_SAMPLER_NOTICE);
  b.SetY(6, IDC_SAMPLER_NOTICE);
  label(IDC_SAMPLER_TYPE_LABEL, "Water sampler type:", 120);
  b.PosBelow(IDC_SAMPLER_TYPE_LABEL, IDC_SAMPLER_NOTICE, 8);
  b.SetComboBox(IDC_SAMPLER_TYPE, kList, b.FindExtent("TWL Carousel") + 40, 100);
  b.PosRight(IDC_SAMPLER_TYPE, IDC_SAMPLER_TYPE_LABEL, 4, CBuildDlg::kAlignMiddle);
  label(IDC_SAMPLER_PORT_HINT, samplerHint, b.FindExtent(samplerHint) + 4);
  b.PosBelowCombo(IDC_SAMPLER_PORT_HINT, IDC_SAMPLER_TYPE_LABEL, 6);
  label(IDC_BOTTLES_LABEL, "Number of Water Bottles", 120);
  b.PosBelow(IDC_BOTTLES_LABEL, IDC_SAMPLER_PORT_HINT, 8);
  b.SetControl(IDC_BOTTLES, WC_EDIT, kNumber, "", b.FindExtent(" 36") + 10, 12);
  b.PosRight(IDC_BOTTLES, IDC_BOTTLES_LABEL, 4, CBuildDlg::kAlignMiddle);
  label(IDC_FIRING_SEQUENCE_LABEL, "Firing sequence:", 120);
  b.PosBelow(IDC_FIRING_SEQUENCE_LABEL, IDC_BOTTLES_LABEL, 8);
  b.SetComboBox(IDC_FIRING_SEQUENCE, kList, b.FindExtent("Table Driven") + 40, 80);
  b.PosRight(IDC_FIRING_SEQUENCE, IDC_FIRING_SEQUENCE_LABEL, 4, CBuildDlg::kAlignMiddle);

  // The group box starts with a nominal height of 10. DrawBox fits it around its first and last
  // control once those are placed, and only then can the table button below use the box as its
  // anchor.
  b.SetControl(IDC_REMOTE_FIRING_BOX, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", width, 10);
  b.SetControl(IDC_ENABLE_REMOTE_FIRING, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Enable remote firing",
               b.FindExtent("Enable remote firing") + 20, 10);
  b.PosBelowCombo(IDC_ENABLE_REMOTE_FIRING, IDC_FIRING_SEQUENCE_LABEL, 14);
  b.SetX(14, IDC_ENABLE_REMOTE_FIRING);
  label(IDC_REMOTE_FIRING_HINT, remoteHint, b.FindExtent(remoteHint) + 4);
  b.PosBelow(IDC_REMOTE_FIRING_HINT, IDC_ENABLE_REMOTE_FIRING, 4);
  b.DrawBox(IDC_REMOTE_FIRING_BOX, IDC_ENABLE_REMOTE_FIRING, IDC_REMOTE_FIRING_HINT, 6, 4, 6);

  b.SetControl(IDC_TABLE_POSITIONS, WC_BUTTON, kButton, "Bottle Positions for Table Driven", 120, 16);
  b.PosBelow(IDC_TABLE_POSITIONS, IDC_REMOTE_FIRING_BOX, 8);
  b.SetX(8, IDC_TABLE_POSITIONS);
  // The doubled ampersand shows as a single one; alone it would mark the next character as the
  // button's access key.
  b.SetControl(IDC_AUTO_FIRE_SETUP, WC_BUTTON, kButton, "Auto-Fire Pressures && Positions", 120, 16);
  b.PosRight(IDC_AUTO_FIRE_SETUP, IDC_TABLE_POSITIONS, 8);

  b.SetControl(IDC_TONE_BOX, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", width, 10);
  label(IDC_TONE_LABEL, "Tone for bottle fire confirmation:", b.FindExtent("Tone for bottle fire confirmation:") + 4);
  b.PosBelow(IDC_TONE_LABEL, IDC_TABLE_POSITIONS, 14);
  b.SetX(14, IDC_TONE_LABEL);
  b.SetControl(IDC_TEST_TONE, WC_BUTTON, kButton, "Test Tone", 60, 16);
  b.PosBelow(IDC_TEST_TONE, IDC_TONE_LABEL, 4);
  // WS_GROUP starts the radio group and the sound card button, which lacks it, joins that group,
  // so choosing one clears the other. LoadControls passes the two ids to CheckRadioButton as a
  // range, so they must stay adjacent.
  b.SetControl(IDC_TONE_INTERNAL_SPEAKER, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
               "PC internal speaker", b.FindExtent("PC internal speaker") + 20, 10);
  b.PosRight(IDC_TONE_INTERNAL_SPEAKER, IDC_TEST_TONE, 8, CBuildDlg::kAlignMiddle);
  b.SetControl(IDC_TONE_SOUND_CARD, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, "PC sound card",
               b.FindExtent("PC sound card") + 20, 10);
  b.PosRight(IDC_TONE_SOUND_CARD, IDC_TONE_INTERNAL_SPEAKER, 8, CBuildDlg::kAlignMiddle);
  b.DrawBox(IDC_TONE_BOX, IDC_TONE_LABEL, IDC_TONE_SOUND_CARD, 6, 4, 6);

  b.SetControl(IDC_ARM_OFFSET_BOX, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", width, 10);
  label(IDC_ARM_OFFSET_LABEL, "GO 1016 Arm offset (degrees):", b.FindExtent("GO 1016 Arm offset (degrees):") + 4);
  b.PosBelow(IDC_ARM_OFFSET_LABEL, IDC_TONE_BOX, 16);
  b.SetX(14, IDC_ARM_OFFSET_LABEL);
  b.SetControl(IDC_ARM_OFFSET, WC_EDIT, kNumber, "", b.FindExtent("0000") + 10, 12);
  b.PosRight(IDC_ARM_OFFSET, IDC_ARM_OFFSET_LABEL, 4, CBuildDlg::kAlignMiddle);
  label(IDC_ARM_OFFSET_HINT, armHint, b.FindExtent(armHint) + 4);
  b.PosBelow(IDC_ARM_OFFSET_HINT, IDC_ARM_OFFSET_LABEL, 6);
  b.DrawBox(IDC_ARM_OFFSET_BOX, IDC_ARM_OFFSET_LABEL, IDC_ARM_OFFSET_HINT, 6, 4, 6);
  b.SetMargins(8, 6);
}

// The setup and the holder are kept by reference and must outlive the page. The two numbers are
// copied here, not in OnInitDialog, because SaveAndValidate needs the bottle count even when the
// window was never created.
CConfigureInputsTabWaterSampler::CConfigureInputsTabWaterSampler(CBuildDlg& builder, CProgramSetupData& setup,
                                                                 CConfigCTD& holder)
    : CDynPropertyPage(builder),
      m_setup(setup),
      m_holder(holder),
      m_nBottles(setup.m_waterSampler.m_nNumberOfBottles),
      m_nArmOffset(setup.m_waterSampler.m_nGO1016ArmOffset) {}

SWaterSamplerData& CConfigureInputsTabWaterSampler::Sampler() { return m_setup.m_waterSampler; }

// With no CTD selected the answer is false, the same as for an instrument without sampler support;
// UpdateControls tells the two apart in its notice.
bool CConfigureInputsTabWaterSampler::Supported() const {
  const CCTD* configuration = m_holder.GetCTD();
  return configuration && InstrumentSupportsWaterSampler(configuration->GetCTD_ID());
}

BOOL CConfigureInputsTabWaterSampler::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  SetHelpID(2050);
  // Must be set before UpdateControls, which does nothing while it is false.
  m_bShown = true;
  auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_SAMPLER_TYPE));
  // The types have to be in the list before LoadControls runs, since that selects the stored type
  // by its item data.
  for (int type : kTypeOrder) types->SetItemData(types->AddString(GetSamplerTypeName(type)), static_cast<DWORD_PTR>(type));
  LoadControls();
  // Follows LoadControls because the sequence list has no entries until now; this call fills it
  // for the stored type and makes the selection.
  FillFiringSequenceCombo();
  UpdateControls();
  return TRUE;
}

void CConfigureInputsTabWaterSampler::LoadControls() {
  const SWaterSamplerData& sampler = Sampler();
  SelectByData(static_cast<CComboBox*>(GetDlgItem(IDC_FIRING_SEQUENCE)), sampler.m_nFiringSequence);
  SelectByData(static_cast<CComboBox*>(GetDlgItem(IDC_SAMPLER_TYPE)), sampler.m_nType);
  CheckDlgButton(IDC_ENABLE_REMOTE_FIRING, sampler.m_bEnableRemoteFiring ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(IDC_BOTTLES, static_cast<UINT>(m_nBottles), TRUE);
  SetDlgItemInt(IDC_ARM_OFFSET, static_cast<UINT>(m_nArmOffset), TRUE);
  CheckRadioButton(IDC_TONE_INTERNAL_SPEAKER, IDC_TONE_SOUND_CARD,
                   sampler.m_bBeepUsesInternalSpeakers ? IDC_TONE_INTERNAL_SPEAKER : IDC_TONE_SOUND_CARD);
}

// Copies the controls into the setup. A page that was never shown has no controls to read, so the
// setup stays as it is and the call succeeds. Both edits are parsed before the first sampler field
// is written, so a blank arm offset leaves the setup untouched, although m_nBottles already holds
// the new count.
bool CConfigureInputsTabWaterSampler::StoreControls() {
  if (!m_bShown) return true;
  SWaterSamplerData& sampler = Sampler();
  for (auto [id, field] : {std::pair{IDC_BOTTLES, &m_nBottles}, std::pair{IDC_ARM_OFFSET, &m_nArmOffset}}) {
    BOOL number = FALSE;
    // `number` comes back FALSE for empty text, text that is not a number and a value too large
    // for an int. The returned 0 alone could not be told from a typed 0.
    const int value = static_cast<int>(GetDlgItemInt(id, &number, TRUE));
    if (!number) {
      AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
      if (CWnd* edit = GetDlgItem(id)) edit->SetFocus();
      return false;
    }
    *field = value;
  }
  sampler.m_nNumberOfBottles = m_nBottles;
  sampler.m_nGO1016ArmOffset = m_nArmOffset;
  sampler.m_bEnableRemoteFiring = IsDlgButtonChecked(IDC_ENABLE_REMOTE_FIRING) == BST_CHECKED;
  // An empty list, as with no sampler attached, is stored as sequential.
  sampler.m_nFiringSequence = SelectedData(static_cast<CComboBox*>(GetDlgItem(IDC_FIRING_SEQUENCE)), kFireSequential);
  // Without a selection the type becomes -1, which is not kSamplerNone. SaveAndValidate then does
  // not take it for "no sampler": the largest bottle count of an unknown type is 0, so the count
  // check fails.
  sampler.m_nType = SelectedData(static_cast<CComboBox*>(GetDlgItem(IDC_SAMPLER_TYPE)), -1);
  sampler.m_bBeepUsesInternalSpeakers = IsDlgButtonChecked(IDC_TONE_INTERNAL_SPEAKER) == BST_CHECKED;
  return true;
}

// Rebuilds the list from the type in the setup, not from the type list on screen, so a new type
// must be stored first.
void CConfigureInputsTabWaterSampler::FillFiringSequenceCombo() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FIRING_SEQUENCE));
  list->ResetContent();
  for (int sequence = kFireSequential; sequence <= kFireAuto; ++sequence)
    if (IsFiringSequenceAllowed(Sampler().m_nType, sequence))
      list->SetItemData(list->AddString(kSequenceNames[sequence]), static_cast<DWORD_PTR>(sequence));
  SelectByData(list, Sampler().m_nFiringSequence);
  // The stored sequence may not exist for the new type, so the first entry is taken instead. This
  // changes only the list; the setup follows at the next StoreControls. Setting the selection from
  // code sends no CBN_SELCHANGE, so OnChangeFiringSequence does not run.
  if (list->GetCurSel() < 0 && list->GetCount() > 0) list->SetCurSel(0);
}

// Works from the stored values, so handlers call StoreControls first. An unsupported instrument
// outweighs everything else, then a missing sampler, then remote firing, and only after those does
// the firing sequence decide which table button is usable.
void CConfigureInputsTabWaterSampler::UpdateControls() {
  if (!m_bShown) return;
  const bool supported = Supported();
  auto enable = [this](UINT id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
  };
  auto show = [this](UINT id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(on ? SW_SHOW : SW_HIDE);
  };
  enable(IDC_SAMPLER_TYPE, supported);
  if (supported) {
    show(IDC_SAMPLER_NOTICE, false);
  } else {
    const CCTD* configuration = m_holder.GetCTD();
    std::string notice = "No CTD selected.";
    if (configuration) notice = std::string("The ") + configuration->GetCTD_Name() + " does not support water sampling.";
    SetDlgItemText(IDC_SAMPLER_NOTICE, notice.c_str());
    show(IDC_SAMPLER_NOTICE, true);
  }
  const SWaterSamplerData& sampler = Sampler();
  const bool active = supported && sampler.m_nType != kSamplerNone;
  const UINT armControls[] = {IDC_ARM_OFFSET_BOX, IDC_ARM_OFFSET_LABEL, IDC_ARM_OFFSET, IDC_ARM_OFFSET_HINT};
  for (UINT id : {IDC_TEST_TONE, IDC_TONE_INTERNAL_SPEAKER, IDC_TONE_SOUND_CARD, IDC_BOTTLES, IDC_ENABLE_REMOTE_FIRING})
    enable(id, active);
  // The arm offset controls are hidden, not just disabled, for every type but the GO 1016.
  for (UINT id : armControls) show(id, active && sampler.m_nType == kSamplerGO1016);
  // With remote firing on, the local sequence and both tables are locked. SaveAndValidate matches
  // this by skipping their checks.
  if (active && sampler.m_bEnableRemoteFiring) {
    for (UINT id : {IDC_FIRING_SEQUENCE, IDC_TABLE_POSITIONS, IDC_AUTO_FIRE_SETUP}) enable(id, false);
    show(IDC_REMOTE_FIRING_HINT, true);
  } else if (active) {
    enable(IDC_FIRING_SEQUENCE, true);
    enable(IDC_AUTO_FIRE_SETUP, sampler.m_nFiringSequence == kFireAuto);
    enable(IDC_TABLE_POSITIONS, sampler.m_nFiringSequence == kFireTableDriven);
    show(IDC_REMOTE_FIRING_HINT, false);
  } else {
    for (UINT id : {IDC_FIRING_SEQUENCE, IDC_TABLE_POSITIONS, IDC_AUTO_FIRE_SETUP}) enable(id, false);
    show(IDC_REMOTE_FIRING_HINT, false);
  }
}

// Handles the page's own controls and leaves every other command to the base class. The two edits
// have no handler here: their text is read at the next StoreControls.
BOOL CConfigureInputsTabWaterSampler::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_SAMPLER_TYPE && code == CBN_SELCHANGE) OnChangeWaterSamplerType();
  else if (id == IDC_FIRING_SEQUENCE && code == CBN_SELCHANGE) OnChangeFiringSequence();
  else if (id == IDC_ENABLE_REMOTE_FIRING && code == BN_CLICKED) OnEnableRemoteFiring();
  else if (id == IDC_TABLE_POSITIONS && code == BN_CLICKED) OnButtonTablePositions();
  else if (id == IDC_AUTO_FIRE_SETUP && code == BN_CLICKED) OnButtonAutoFireSetup();
  else if (id == IDC_TEST_TONE && code == BN_CLICKED) OnTestTone();
  else return CDynPropertyPage::OnCommand(wParam, lParam);
  return TRUE;
}

LRESULT CConfigureInputsTabWaterSampler::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_FOCUS_FAILED) {
    OnFocusFailedControl();
    return 0;
  }
  return CDynPropertyPage::WindowProc(message, wParam, lParam);
}

// Stores twice on purpose. The first call saves the new type, which FillFiringSequenceCombo reads;
// the second saves the sequence the rebuilt list ended up with. Going from a carousel on "Table
// Driven" (2) to a GO 1015, the new list holds only 0 and 3, so 2 is not found, "Sequential" is
// selected and the second store writes 0. Without it UpdateControls would still see 2 and enable
// the positions button.
void CConfigureInputsTabWaterSampler::OnChangeWaterSamplerType() {
  StoreControls();
  FillFiringSequenceCombo();
  StoreControls();
  UpdateControls();
  // Null until SetSerialPortsTab has been called.
  if (m_pSerialPortsTab) m_pSerialPortsTab->UpdateCtdPortState();
}

void CConfigureInputsTabWaterSampler::OnChangeFiringSequence() {
  StoreControls();
  UpdateControls();
}

void CConfigureInputsTabWaterSampler::OnEnableRemoteFiring() {
  StoreControls();
  UpdateControls();
}

// Stores first so that the tone follows the radio button as it stands now. Beep takes a frequency
// and a duration, here 400 Hz for 100 ms, while MessageBeep with -1 plays the simple default beep.
void CConfigureInputsTabWaterSampler::OnTestTone() {
  StoreControls();
  if (Sampler().m_bBeepUsesInternalSpeakers) Beep(400, 100);
  else MessageBeep(static_cast<UINT>(-1));
}

// The dialog is handed the setup's own sampler data and relies on a bottle count that fits the
// type, so an unreadable or out-of-range number stops here with its message.
void CConfigureInputsTabWaterSampler::OnButtonTablePositions() {
  if (!StoreControls() || !ValidateNumberOfBottles()) return;
  RunTableDrivenPositionsDialog(Sampler(), this);
}

void CConfigureInputsTabWaterSampler::OnButtonAutoFireSetup() {
  if (!StoreControls() || !ValidateNumberOfBottles()) return;
  RunAutoFireTableDialog(Sampler(), this);
}

// Leads the user to what the last SaveAndValidate turned down. For a table it posts the click of
// the matching button, so the dialog opens through OnCommand, with the same checks as a real click
// and only after this message has been handled. A sequence that is not offered has no target here.
void CConfigureInputsTabWaterSampler::OnFocusFailedControl() {
  switch (m_nFailure) {
    case kBottleCount:
      if (CWnd* edit = GetDlgItem(IDC_BOTTLES)) edit->SetFocus();
      break;
    case kAutoFireTable: PostMessage(WM_COMMAND, MAKEWPARAM(IDC_AUTO_FIRE_SETUP, BN_CLICKED), 0); break;
    case kPositionTable: PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TABLE_POSITIONS, BN_CLICKED), 0); break;
    default: break;
  }
}

// Checks m_nBottles, so callers store the edits first. For a type whose largest count is 0 no
// number passes.
int CConfigureInputsTabWaterSampler::ValidateNumberOfBottles() {
  const int largest = GetMaxBottles(Sampler().m_nType);
  if (m_nBottles >= 1 && m_nBottles <= largest) return 1;
  char text[96];
  std::snprintf(text, sizeof text, "Number of Bottles must be between 1 and %d.", largest);
  // Without a window, as when the tab was never shown, the message goes through the application
  // instead.
  if (m_hWnd) MessageBox(text, nullptr, MB_OK);
  else AfxMessageBox(text, MB_OK);
  m_nFailure = kBottleCount;
  return 0;
}

int CConfigureInputsTabWaterSampler::SaveAndValidate() {
  // Cleared on every run so that an old failure does not outlive a corrected setup.
  m_nFailure = kSamplerValid;
  if (m_bShown && !StoreControls()) return 0;
  SWaterSamplerData& sampler = Sampler();
  // Without a usable sampler the remaining settings do not matter, so they pass unchecked, even a
  // bottle count out of range.
  if (!Supported() || sampler.m_nType == kSamplerNone) return 1;
  // Comes before the table work because the sort and both table checks go by this count.
  if (!ValidateNumberOfBottles()) return 0;
  if (sampler.m_bEnableRemoteFiring || sampler.m_nType < 1 || sampler.m_nType > 6) return 1;
  const int largest = GetMaxBottles(sampler.m_nType);
  CWnd* owner = m_hWnd ? this : nullptr;
  // Types 2, 5 and 6 carry a position for each bottle, so their tables are checked against the
  // largest position. Sequential and user input firing need no table and pass.
  if (FiresChosenPosition(sampler.m_nType)) {
    if (sampler.m_nFiringSequence == kFireTableDriven &&
        !ValidateTableDrivenPositions(owner, m_nBottles, sampler.m_positions.data(), largest)) {
      m_nFailure = kPositionTable;
      return 0;
    }
    if (sampler.m_nFiringSequence == kFireAuto) {
      // Sorted before the check, so the order in which rows were entered does not matter; the
      // table stays sorted even if the check fails. On the upcast, rows (bottle 3 at 100) and
      // (bottle 1 at 500) become 1 at 500, then 3 at 100.
      SortAutoFireTable(sampler.m_autoFire.m_table, sampler.m_nType, m_nBottles);
      if (!ValidateAutoFireData(owner, 1, m_nBottles, sampler.m_autoFire, largest)) {
        m_nFailure = kAutoFireTable;
        return 0;
      }
    }
    return 1;
  }
  // These types fire only the next bottle, so neither sequence can work. The list never offers
  // them, but a setup checked before the tab was shown can still hold one.
  if (sampler.m_nFiringSequence == kFireUserInput || sampler.m_nFiringSequence == kFireTableDriven) {
    m_nFailure = kSequenceNotOffered;
    return 0;
  }
  if (sampler.m_nFiringSequence == kFireAuto) {
    // Here the sort also renumbers: targets 100 and 500 become bottle 1 at 500 and bottle 2 at 100
    // on the upcast. The 0 passed to the check marks a type without chosen positions, where the
    // branch above passes 1.
    SortAutoFireTable(sampler.m_autoFire.m_table, sampler.m_nType, m_nBottles);
    if (!ValidateAutoFireData(owner, 0, m_nBottles, sampler.m_autoFire, largest)) {
      m_nFailure = kAutoFireTable;
      return 0;
    }
  }
  return 1;
}

}  // namespace CV2004
