/*
 * Lets the user choose the firing sequence, the number of bottles and the table positions, and
 * puts accepted changes into the program setup. RunConfigureBottleFireDialog gathers the status
 * and setup, runs the dialog and alters the setup only after OK with a real difference. Until then
 * the edits stay in the dialog's own record, with the number of bottles held separately until
 * OnOK. When a status has been received, it fixes the number of bottles and limits the sequences
 * on offer. Other windows learn of the result through messages posted to the data provider.
 */
#include "castview/rem/ConfigureBottleFire.h"

#include <algorithm>
#include <cstdlib>

#include "castview/hub/ClientManager.h"
#include "castview/outputs/FiringTableChecks.h"
#include "castview/outputs/FiringTableDialogs.h"
#include "castview/outputs/WaterSamplerData.h"
#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/DataProviderPartitionBottleFire.h"
#include "platform/mfc/App.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/utility/EditHelpers.h"
#include "platform/utility/Help.h"

namespace CVRem {

namespace {

constexpr UINT kConfigureHelpTopic = 3;
// Posted to itself at the end of initialisation: a reconfiguration opens the
// positions dialog once the dialog is up.
constexpr UINT WM_OPEN_POSITIONS = WM_APP + 1;
constexpr int kFewestBottles = 1;
constexpr int kMostBottles = 36;

// The order matters: each entry's index equals its value, which the range test in FillSequences
// relies on, and Sequential is first so that a count of 1 offers it alone.
const TWUtility::SComboItem kAllSequences[] = {
    {"Sequential", kSequential}, {"User input", kUserInput}, {"Table driven", kTableDriven}};

// Kept apart from the program's resource table: Castview's own dialog of
// this number is another.
const DLGTEMPLATE& Template() {
  // Built on the first call and kept for the life of the process, so the address given to
  // InitModalIndirect stays valid while the dialog runs.
  static const DLGTEMPLATE t = [] {
    DLGTEMPLATE d;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    d.caption = "Configure Bottle Firing";
    d.cx = 236;
    d.cy = 112;
    using tw::mfc::AddDialogItem;
    AddDialogItem(d, "Static", -1, SS_LEFT, "Firing sequence:", 8, 10, 70, 8);
    AddDialogItem(d, "ComboBox", IDC_FIRING_SEQUENCE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 82, 8, 80, 60);
    AddDialogItem(d, "Button", IDC_TABLE_POSITIONS, BS_PUSHBUTTON | WS_TABSTOP, "Bottle Positions for Table Driven", 8,
                  26, 140, 14);
    AddDialogItem(d, "Static", -1, SS_LEFT, "Number of bottles:", 8, 50, 70, 8);
    AddDialogItem(d, "Edit", IDC_NUMBER_OF_BOTTLES, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, "", 82, 48, 30,
                  12);
    AddDialogItem(d, "Static", IDC_SAMPLER_ADVICE, SS_LEFT, "", 8, 66, 220, 18);
    AddDialogItem(d, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 30, 90, 50, 14);
    AddDialogItem(d, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 93, 90, 50, 14);
    AddDialogItem(d, "Button", IDC_CONFIGURE_BOTTLE_FIRE_HELP, BS_PUSHBUTTON | WS_TABSTOP, "Help", 156, 90, 50, 14);
    return d;
  }();
  return t;
}

int Tell(CWnd* owner, const char* text, const char* caption, UINT type) {
  // An owner without a window cannot show the message, so it then appears with no owner.
  if (owner && owner->GetSafeHwnd()) return owner->MessageBox(text, caption, type);
  return ::MessageBox(nullptr, text, caption, type);
}

}  // namespace

BOOL ValidateTableDrivenPositions(CWnd* dialog, const SWaterSamplerData& settings) {
  return CV2004::ValidateTableDrivenPositions(dialog, settings.m_nNumberOfWaterBottles, settings.m_positions,
                                              LargestBottlePosition(settings.m_nType), "Castview Remote")
             ? TRUE
             : FALSE;
}

// The status is kept as a pointer, so the caller's object must outlive the dialog; null means that
// no status has been received.
CConfigureBottleFire::CConfigureBottleFire(CWnd* parent, BOOL reconfigure, const CBottleFireStatus* status,
                                           const SWaterSamplerData& setup)
    : CDialog(IDD_CONFIGURE_BOTTLE_FIRE, parent),
      m_bReconfigure(reconfigure),
      m_pStatus(status),
      m_waterSampler(setup),
      m_nNumberOfBottles(setup.m_nNumberOfWaterBottles) {
  SetHelpID(kConfigureHelpTopic);
}

INT_PTR CConfigureBottleFire::DoModal() {
  // The template comes from memory and must be set before the base class runs the dialog.
  InitModalIndirect(&Template(), m_pParentWnd);
  return CDialog::DoModal();
}

BOOL CConfigureBottleFire::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pStatus) {
    // Castview knows its sampler: its number of bottles and type hold.
    m_nNumberOfBottles = m_pStatus->m_nNumberOfBottles;
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_NUMBER_OF_BOTTLES))) edit->SetReadOnly(TRUE);
    m_bSequentialOnly = FiresOnlyInSequence(m_pStatus->m_nWaterSamplerType) ? 1 : 0;
    m_strLabel = std::string("Water Sampler Type:   ") + CV2004::GetSamplerTypeName(m_pStatus->m_nWaterSamplerType);
  } else {
    m_nNumberOfBottles = m_waterSampler.m_nNumberOfWaterBottles;
    m_strLabel = "If using Hydro Bios, IOW, or GO 1015, you must select Sequential.";
  }
  // Writing the number makes the edit control send EN_CHANGE at once; the flag keeps
  // OnNumberOfBottlesChanged from taking that for typing.
  m_bSettingText = true;
  SetDlgItemInt(IDC_NUMBER_OF_BOTTLES, static_cast<UINT>(m_nNumberOfBottles), TRUE);
  m_bSettingText = false;
  SetDlgItemText(IDC_SAMPLER_ADVICE, m_strLabel.c_str());
  // ReconcileWaterSampler has already turned the setup to user input when it asks for a
  // reconfiguration, so the table is chosen again here, before the list is filled.
  if (m_bReconfigure) m_waterSampler.m_nFiringSequence = kTableDriven;
  FillSequences();
  UpdatePositionsButton();
  // Tested again because FillSequences falls back to sequential when the sampler allows nothing
  // else. Posting lets initialisation finish before the positions dialog opens.
  if (m_bReconfigure && m_waterSampler.m_nFiringSequence == kTableDriven) PostMessage(WM_OPEN_POSITIONS);
  return TRUE;
}

void CConfigureBottleFire::FillSequences() {
  const int count = m_bSequentialOnly ? 1 : static_cast<int>(std::size(kAllSequences));
  CWnd* combo = GetDlgItem(IDC_FIRING_SEQUENCE);
  // A sequence the list does not hold becomes the first entry's.
  const bool listed = m_waterSampler.m_nFiringSequence >= 0 && m_waterSampler.m_nFiringSequence < count;
  if (!listed) m_waterSampler.m_nFiringSequence = kSequential;
  TWUtility::FillCombo(combo, kAllSequences, count, m_waterSampler.m_nFiringSequence);
}

void CConfigureBottleFire::UpdatePositionsButton() {
  if (CWnd* button = GetDlgItem(IDC_TABLE_POSITIONS))
    button->EnableWindow(m_waterSampler.m_nFiringSequence == kTableDriven);
}

void CConfigureBottleFire::OnNumberOfBottlesChanged() {
  // With a status the number is Castview's, so changes to the field are ignored.
  if (m_bSettingText || m_pStatus) return;
  CString text;
  GetDlgItemText(IDC_NUMBER_OF_BOTTLES, text);
  // An emptied field is being typed into; it has no number yet.
  if (text.IsEmpty()) return;
  const int typed = std::atoi(static_cast<const char*>(text));
  // Typing 50 keeps 36 and typing 0 keeps 1, and the field is rewritten to match. An emptied field
  // leaves the last number in force.
  const int kept = std::clamp(typed, kFewestBottles, kMostBottles);
  m_nNumberOfBottles = kept;
  if (kept == typed) return;
  m_bSettingText = true;
  SetDlgItemInt(IDC_NUMBER_OF_BOTTLES, static_cast<UINT>(kept), TRUE);
  m_bSettingText = false;
}

void CConfigureBottleFire::RunPositionsDialog() {
  // Castview's dialog on Castview's form of the record.
  CV2004::SWaterSamplerData castview;
  castview.m_nType = m_waterSampler.m_nType;
  // Taken from the dialog's current number, since the record's own is not updated until OnOK.
  castview.m_nNumberOfBottles = m_nNumberOfBottles;
  std::copy(m_waterSampler.m_positions, m_waterSampler.m_positions + kTablePositions, castview.m_positions.begin());
  if (CV2004::RunTableDrivenPositionsDialog(castview, this, LargestBottlePosition(m_waterSampler.m_nType)) != IDOK)
    return;
  // Reached only after OK, so cancelling leaves the positions as they were. The copy runs to the
  // end of Castview's array, which must not hold more than kTablePositions entries.
  std::copy(castview.m_positions.begin(), castview.m_positions.end(), m_waterSampler.m_positions);
}

BOOL CConfigureBottleFire::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_NUMBER_OF_BOTTLES && code == EN_CHANGE) {
    OnNumberOfBottlesChanged();
    return TRUE;
  }
  if (id == IDC_FIRING_SEQUENCE && code == CBN_SELCHANGE) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_FIRING_SEQUENCE));
    // GetCurSel is negative when nothing is selected, and the sequence then stays as it is. The
    // value comes from the item's data, not its index.
    if (const int selected = combo->GetCurSel(); selected >= 0)
      m_waterSampler.m_nFiringSequence = static_cast<int>(combo->GetItemData(selected));
    UpdatePositionsButton();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_TABLE_POSITIONS) {
    RunPositionsDialog();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_CONFIGURE_BOTTLE_FIRE_HELP) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(kConfigureHelpTopic, TWUtility::CHelp::kContext);
    return TRUE;
  }
  // OK and Cancel are not handled above; the base class passes them on to OnOK and OnCancel.
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CConfigureBottleFire::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_OPEN_POSITIONS) {
    RunPositionsDialog();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CConfigureBottleFire::OnOK() {
  // Stored before the check, because ValidateTableDrivenPositions reads the number of bottles from
  // the record.
  m_waterSampler.m_nNumberOfWaterBottles = m_nNumberOfBottles;
  if (m_waterSampler.m_nFiringSequence == kTableDriven && !ValidateTableDrivenPositions(this, m_waterSampler)) {
    // A table that fails the check opens for correction and this dialog stays up; the user must
    // press OK again, which repeats the check.
    RunPositionsDialog();
    return;
  }
  CDialog::OnOK();
}

INT_PTR RunConfigureBottleFireDialog(BOOL reconfigure) {
  CBottleFireDialogHost* host = GetBottleFireDialogHost();
  if (!host) return IDCANCEL;
  CV2004::CHubModalScope modal;
  CWnd* parent = host->GetMainWindow();
  if (reconfigure)
    Tell(parent, "Please reconfigure bottle fire settings - number of bottles has changed.", "Error",
         MB_OK | MB_ICONINFORMATION);
  CBottleFireStatus status;
  const CBottleFireStatus* received = nullptr;
  if (CDataProviderPartitionBottleFire* bottleFire = host->GetBottleFire(); bottleFire && bottleFire->HasStatus()) {
    // Copied to a local that lives until the dialog has ended, as the dialog holds only a pointer
    // to it.
    status = bottleFire->GetStatus();
    received = &status;
  }
  SWaterSamplerData& setup = host->GetWaterSampler();
  CConfigureBottleFire dialog(parent, reconfigure, received, setup);
  const INT_PTR result = dialog.DoModal();
  HWND provider = host->GetDataProviderWindow();
  // OK without a change neither marks the setup modified nor makes an open fire dialog reopen.
  if (result == IDOK && dialog.GetWaterSampler() != setup) {
    host->SetModified();
    setup = dialog.GetWaterSampler();
    // The open dialog reopens in the form of the new sequence.
    if (CBottleFireDialog::IsOpen() && provider) ::PostMessage(provider, WM_BOTTLE_FIRE_CONFIGURATION_CHANGE, 0, 0);
  }
  // Posted after a reconfiguration whether the user chose OK or Cancel, and after any
  // configuration change posted above, so the provider receives that one first.
  if (reconfigure && provider) ::PostMessage(provider, WM_COMMAND, ID_BOTTLE_FIRE_CONTROL, 0);
  return result;
}

}  // namespace CVRem
