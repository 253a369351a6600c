/*
 * Implements what the configuration pages share: building the page window, reaching its controls
 * by id, and reading or refusing what was typed. CreatePage makes the window first and then calls
 * the derived page's OnPageCreated, so the controls exist before values are loaded into them. A
 * derived SaveToSettings can read a box through ReadDouble, which reports bad input through
 * Refuse. CheckValues runs that same save against a throwaway copy of the settings.
 */
#include "terminals/autofire/ConfigurationPage.h"

#include "platform/mfc/Resources.h"
#include "platform/utility/EditHelpers.h"

namespace ptaf {

// The doubled ampersand is the Windows escape for one literal &; a single one would mark the next
// character as a mnemonic.
void RegisterConfigurationTabTitles() {
  tw::mfc::AddStringResources({
      {IDS_TAB_SETUP_FILE, "Setup\r\nFile"},
      {IDS_TAB_COMMUNICATIONS, "Communication\r\nSetup"},
      {IDS_TAB_LOGIC, "Bottle Closure\r\nLogic"},
      {IDS_TAB_PRESSURES, "Bottle Closure\r\nPressures"},
      {IDS_TAB_TIMES, "Bottle Closure\r\nTimes"},
      {IDS_TAB_PRESSURES_OR_TIMES, "Bottle Closure\r\nPressures\r\nor Times"},
      {IDS_TAB_HEADER_OPTIONS, "Upload &&\r\nHeader\r\nOptions"},
      {IDS_TAB_HOLDFAST_BATTERY, "Holdfast\r\nBattery &&\r\nFirmware"},
      {IDS_TAB_AFM_BATTERY, "AFM\r\nBattery"},
  });
}

CConfigurationPage::CConfigurationPage(int type, CSettings* settings, int tabLabelId)
    : m_nType(type), m_pSettings(settings), m_nTabLabelId(tabLabelId) {}

BOOL CConfigurationPage::CreatePageWindow(CWnd* parent) {
  // Starts from an empty template, so that creating the page again does not append to the controls
  // of an earlier run. BuildTemplate may replace the size set here, as the battery pages do with
  // 267 x 180.
  m_pageTemplate = DLGTEMPLATE();
  m_pageTemplate.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
  m_pageTemplate.cx = 322;
  m_pageTemplate.cy = 270;
  BuildTemplate(m_pageTemplate);
  return CreateModelessDynDlg(&m_pageTemplate, parent);
}

int CConfigurationPage::CreatePage(CWnd* parent) {
  if (!CreatePageWindow(parent)) return 0;
  OnPageCreated();
  return 1;
}

void CConfigurationPage::OnOK() {
  if (CWnd* dialog = GetParent()) dialog->SendMessage(WM_COMMAND, IDOK, 0);
}

void CConfigurationPage::OnCancel() {
  if (CWnd* dialog = GetParent()) dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// SaveToSettings writes through m_pSettings, so pointing that at a clone runs the real save code
// while the edited settings stay untouched. A page that kept its own pointer to the settings would
// defeat this.
bool CConfigurationPage::CheckValues(bool quiet) {
  std::unique_ptr<CSettings> scratch(m_pSettings->Clone());
  CSettings* const edited = m_pSettings;
  m_pSettings = scratch.get();
  m_bQuiet = quiet;
  const int refused = SaveToSettings();
  m_bQuiet = false;
  m_pSettings = edited;
  return refused == 0;
}

void CConfigurationPage::Show(UINT id, bool shown) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CConfigurationPage::Enable(UINT id, bool enabled) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enabled ? TRUE : FALSE);
}

// A control that does not exist counts as disabled.
bool CConfigurationPage::IsEnabledControl(UINT id) {
  CWnd* control = GetDlgItem(static_cast<int>(id));
  return control && control->IsWindowEnabled();
}

void CConfigurationPage::SetText(UINT id, const std::string& text) { SetDlgItemText(static_cast<int>(id), text.c_str()); }

std::string CConfigurationPage::Text(UINT id) {
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  return text.str();
}

void CConfigurationPage::Check(UINT id, bool checked) {
  CheckDlgButton(static_cast<int>(id), checked ? BST_CHECKED : BST_UNCHECKED);
}

bool CConfigurationPage::IsChecked(UINT id) { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

// The fixed result lets a reader write "return Refuse(...)". In quiet mode the focus and the
// selection stay where they are.
bool CConfigurationPage::Refuse(UINT id, const std::string& message) {
  if (m_bQuiet) return false;
  if (CWnd* box = GetDlgItem(static_cast<int>(id))) {
    box->SetFocus();
    box->SendMessage(EM_SETSEL, 0, -1);
    box->SendMessage(EM_SCROLLCARET);
  }
  ::MessageBox(nullptr, message.c_str(), kInputErrorCaption, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The caller's number is written after the last test, so a refused box leaves it as it was. With
// the default limits 1 and 0 the range test is skipped; limits 0 and 10 accept both ends and
// refuse 10.5.
bool CConfigurationPage::ReadDouble(UINT id, double& value, double low, double high, const std::string& range) {
  const std::string text = Text(id);
  if (text.empty()) return Refuse(id, "Field must not be blank.");
  double read = 0;
  if (!TWUtility::StringToDouble(text.c_str(), read)) return Refuse(id, "Field requires a decimal value.");
  if (low <= high && (read < low || read > high)) return Refuse(id, range);
  value = read;
  return true;
}

}  // namespace ptaf
