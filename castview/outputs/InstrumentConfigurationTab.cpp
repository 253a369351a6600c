/*
 * Lets the user open, create or modify an instrument configuration and shows the loaded one in a
 * grid that fits its type. The three buttons work on the configuration holder passed in by
 * reference, and a change then goes through OnInstrumentConfigurationChange, which updates the
 * page and tells the host. The grid is rebuilt each time, because another instrument type may need
 * another grid class. Messages from the grid and its two focus buttons are answered here by moving
 * the keyboard focus.
 */
#include "castview/outputs/InstrumentConfigurationTab.h"

#include <string>

#include "platform/config/ConfigCTD.h"
#include "platform/config/PickInstrumentDlg.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/os/Files.h"

namespace CV2004 {
namespace {

// The types whose configurations the library's dialogs create and modify.
bool HasConfigurationDialog(int type) {
  switch (type) {
    case CTD_66: case CTD_66PLUS: case CTD_69: case CTD_69PLUS: case CTD_71: case CTD_72: case CTD_87:
    case CTD_89: case CTD_264PLUS: case CTD_66PLUS_V2: case CTD_69PLUS_V2: case CTD_72PLUS:
      return true;
    default:
      return false;
  }
}

}  // namespace

void BuildInstrumentConfigurationTabTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_SETFONT, "Instrument Configuration");
  // The page's default command: Return on the tab ends the sheet as OK would.
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, "", 1, 1);
  b.SetX(2, IDOK);
  b.SetY(2, IDOK);
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  b.SetControl(IDC_OPEN_CON_FILE, WC_BUTTON, button, "Open", 48, 12);
  b.SetX(8, IDC_OPEN_CON_FILE);
  b.SetY(6, IDC_OPEN_CON_FILE);
  b.SetControl(IDC_CREATE_CON_FILE, WC_BUTTON, button, "Create", 48, 12);
  b.PosRight(IDC_CREATE_CON_FILE, IDC_OPEN_CON_FILE, 8);
  b.SetControl(IDC_MODIFY_CON_FILE, WC_BUTTON, button, "Modify", 48, 12);
  b.PosRight(IDC_MODIFY_CON_FILE, IDC_CREATE_CON_FILE, 8);
  // The focus buttons are too small to see; they only catch the focus.
  b.SetControl(IDC_GRID_FOCUS_BEFORE, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "", 1, 1);
  b.PosBelow(IDC_GRID_FOCUS_BEFORE, IDC_OPEN_CON_FILE, 2);
  // Only marks the place and size of the grid; ShowConfigGrid reads its rectangle when it creates
  // the real one.
  b.SetControl(IDC_CONFIG_GRID, WC_STATIC, WS_VISIBLE | SS_BLACKFRAME, "", 327, 235);
  b.PosBelow(IDC_CONFIG_GRID, IDC_GRID_FOCUS_BEFORE, 2);
  b.SetControl(IDC_GRID_FOCUS_AFTER, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "", 1, 1);
  b.PosBelow(IDC_GRID_FOCUS_AFTER, IDC_CONFIG_GRID, 2);
  b.SetMargins(8, 6);
}

CConfigureInputsTabInstrumentConfiguration::CConfigureInputsTabInstrumentConfiguration(
    CBuildDlg& builder, CConfigCTD& holder, CInstrumentConfigurationTabHost& host)
    : CDynPropertyPage(builder), m_holder(holder), m_host(host) {}

CConfigureInputsTabInstrumentConfiguration::~CConfigureInputsTabInstrumentConfiguration() = default;

// Without a configuration this gives CTD_NONE. Callers on this page treat a negative type as
// nothing loaded.
int CConfigureInputsTabInstrumentConfiguration::LoadedType() const {
  const CCTD* configuration = m_holder.GetCTD();
  return configuration ? configuration->GetCTD_ID() : CTD_NONE;
}

void CConfigureInputsTabInstrumentConfiguration::EnableModify() {
  if (CWnd* modify = GetDlgItem(IDC_MODIFY_CON_FILE)) modify->EnableWindow(LoadedType() >= 0);
}

BOOL CConfigureInputsTabInstrumentConfiguration::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  SetHelpID(2048);
  // The focus buttons can be subclassed only after the base class has initialized the dialog and
  // its controls exist.
  m_focusBefore.SubclassDlgItem(IDC_GRID_FOCUS_BEFORE, this);
  m_focusAfter.SubclassDlgItem(IDC_GRID_FOCUS_AFTER, this);
  // From here on, refreshes may touch the controls. Earlier calls skip the grid, and the lines
  // below show whatever is loaded by then.
  m_bShown = true;
  EnableModify();
  ShowConfigGrid(LoadedType());
  return TRUE;
}

// Replaces the current grid by one for `type` and returns what DisplayCTD gives. The result is 0
// when there is no grid for the type or no placeholder.
int CConfigureInputsTabInstrumentConfiguration::ShowConfigGrid(int type) {
  // The old window is destroyed while its C++ object is still alive; reset then deletes the
  // object.
  if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->DestroyWindow();
  m_pGrid.reset(CreateConfigGrid(type, this));
  int result = 0;
  if (m_pGrid) {
    if (CWnd* placeholder = GetDlgItem(IDC_CONFIG_GRID)) {
      CRect place;
      placeholder->GetWindowRect(&place);
      // GetWindowRect gives screen coordinates, but a child window is placed in its parent's
      // client coordinates.
      ScreenToClient(&place);
      m_pGrid->InitializeGridLayout(place, IDC_CONFIG_GRID);
      m_pGrid->SetNotifyWindow(m_pReturnWindow);
      result = m_pGrid->DisplayCTD(&m_holder);
    }
  }
  Invalidate(TRUE);
  return result;
}

void CConfigureInputsTabInstrumentConfiguration::RefreshConfigGrid() {
  if (m_bShown) ShowConfigGrid(LoadedType());
}

// The host is told even if the page has not been shown yet; only the work on controls depends on
// m_bShown.
void CConfigureInputsTabInstrumentConfiguration::OnInstrumentConfigurationChange() {
  if (m_bShown) {
    EnableModify();
    ShowConfigGrid(LoadedType());
  }
  m_host.OnInstrumentConfigurationChange();
}

BOOL CConfigureInputsTabInstrumentConfiguration::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_OPEN_CON_FILE: OnOpenConFile(); return TRUE;
    case IDC_CREATE_CON_FILE: OnCreateConFile(); return TRUE;
    case IDC_MODIFY_CON_FILE: OnModifyConFile(); return TRUE;
    default: return CDynPropertyPage::OnCommand(wParam, lParam);
  }
}

LRESULT CConfigureInputsTabInstrumentConfiguration::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GRID_FOCUS_BACKWARD:
      // Modify is disabled while nothing is loaded and could not take the focus, so Create takes
      // it instead.
      if (CWnd* target = GetDlgItem(LoadedType() < 0 ? IDC_CREATE_CON_FILE : IDC_MODIFY_CON_FILE)) target->SetFocus();
      return 1;
    case WM_GRID_FOCUS_FORWARD:
      // Past the grid, the focus goes to the sheet's row of tabs, which PSM_GETTABCONTROL returns
      // as a window handle.
      if (CWnd* sheet = GetParent())
        if (HWND tab = reinterpret_cast<HWND>(sheet->SendMessage(PSM_GETTABCONTROL, 0, 0))) ::SetFocus(tab);
      return 1;
    case WM_GRID_FOCUS_INTO:
      if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
      return 1;
    default: return CDynPropertyPage::WindowProc(message, wParam, lParam);
  }
}

void CConfigureInputsTabInstrumentConfiguration::OnOpenConFile() {
  if (m_holder.SelectConFile() == 1) OnInstrumentConfigurationChange();
}

void CConfigureInputsTabInstrumentConfiguration::OnCreateConFile() {
  CreateConfiguration(Config2004::CPickInstrumentDlg::DisplayPickInstrumentDialog(nullptr));
}

// Runs the dialog on a copy of the holder, so cancelling leaves the loaded configuration alone.
// The copy is taken over only when the dialog returns 1 and the file it names exists on disk.
void CConfigureInputsTabInstrumentConfiguration::CreateConfiguration(int type) {
  if (type == CTD_NONE) return;
  if (!HasConfigurationDialog(type)) {
    MessageBox("The instrument is not supported yet.  Thank you for your patience!", "Under Construction", MB_OK);
    return;
  }
  CConfigCTD copy(m_holder);
  // Emptied first, so a path found here after the dialog was put there by the dialog and is not
  // left from an earlier configuration.
  copy.SetTypeFilePath(type, "");
  copy.SetNewConfigurationFlag(type == CTD_87 || type == CTD_72PLUS ? 0 : 1);
  const int result = DispConDlg(&copy, type);
  const std::string saved = copy.GetTypeFilePath(type);
  if (result != 1 || saved.empty() || !tw::os::FileExists(saved)) return;
  m_holder = copy;
  m_holder.SelectConFile(saved.c_str());
  OnInstrumentConfigurationChange();
}

// Runs the type's dialog on the open file itself. The modify flag and the type's own file path are
// borrowed for the call and put back afterwards, so no return may be added between saving and
// restoring them. Gives 1 only when the dialog reports success and a path remains.
int CConfigureInputsTabInstrumentConfiguration::ModifyConfiguration() {
  const int modifyFlag = m_holder.GetModifyFlag();
  m_holder.SetModifyFlag(0);
  const int type = LoadedType();
  int result = 0;
  std::string saved;
  if (HasConfigurationDialog(type)) {
    const std::string kept = m_holder.GetTypeFilePath(type);
    m_holder.SetTypeFilePath(type, m_holder.GetConFilePath());
    result = m_holder.DispConDlg(type);
    // Has to be read before the next line restores the earlier path, or the name chosen in the
    // dialog would be lost.
    saved = m_holder.GetTypeFilePath(type);
    m_holder.SetTypeFilePath(type, kept.c_str());
  }
  m_holder.SetModifyFlag(modifyFlag);
  if (result && !saved.empty()) {
    m_holder.SelectConFile(saved.c_str());
    return 1;
  }
  return 0;
}

void CConfigureInputsTabInstrumentConfiguration::OnModifyConFile() {
  const std::string path = m_holder.GetConFilePath();
  // Without an existing file on disk nothing happens, and the host is not told either.
  if (path.empty() || !tw::os::FileExists(path)) return;
  if (ModifyConfiguration() == 1) {
    const std::string current = m_holder.GetConFilePath();
    m_holder.SelectConFile(current.c_str());
  }
  // Runs after a cancelled dialog as well, so the grid is rebuilt and the host told in either
  // case.
  OnInstrumentConfigurationChange();
}

}  // namespace CV2004
