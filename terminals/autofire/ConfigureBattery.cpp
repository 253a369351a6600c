/*
 * Implements the two battery pages over one shared set of three radio buttons. AddBatteryRadios,
 * CheckBattery and CheckedBattery translate between the buttons and the stored battery number. The
 * plain page moves that number in and out on load and save. The Holdfast page also writes the
 * settings at each click or selection, because the firmware choice decides whether nickel metal
 * hydride may be picked.
 */
#include "terminals/autofire/ConfigureBattery.h"

namespace ptaf {

namespace {

// The index in this array is the stored battery number, so its order must match kBatteryTexts and
// the two constants below.
constexpr UINT kBatteryRadios[] = {IDC_ALKALINE, IDC_NIMH, IDC_NICAD};
constexpr const char* kBatteryTexts[] = {"Alkaline", "Nickel metal hydride (NiMH)", "Nickel-cadmium (Ni-Cad)"};
constexpr int kNickelMetalHydride = 1;
constexpr int kNickelCadmium = 2;

// WS_GROUP on the first button alone makes the three one group, in which checking one clears the
// others. The buttons stand 14 units apart: from y = 21 they land at 21, 35 and 49.
void AddBatteryRadios(DLGTEMPLATE& t, short x, short y) {
  for (int i = 0; i < 3; ++i)
    tw::mfc::AddDialogItem(t, "Button", static_cast<int>(kBatteryRadios[i]),
                           BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), kBatteryTexts[i], x,
                           static_cast<short>(y + 14 * i), 160, 10);
}

int CheckedBattery(CWnd& page) {
  for (int i = 0; i < 3; ++i)
    if (page.IsDlgButtonChecked(static_cast<int>(kBatteryRadios[i])) == BST_CHECKED) return i;
  // With no button checked the answer is nickel-cadmium, so a save still stores a valid number.
  return kNickelCadmium;
}

// A number outside 0 to 2 leaves all three buttons clear.
void CheckBattery(CWnd& page, int type) {
  for (int i = 0; i < 3; ++i)
    page.CheckDlgButton(static_cast<int>(kBatteryRadios[i]), i == type ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

// ---- the auto-fire module

CConfigureBattery::CConfigureBattery(int type, CSettings* settings)
    : CConfigurationPage(type, settings, IDS_TAB_AFM_BATTERY) {}

void CConfigureBattery::BuildTemplate(DLGTEMPLATE& t) {
  t.cx = 267;
  t.cy = 180;
  AddBatteryRadios(t, 14, 14);
}

void CConfigureBattery::OnPageCreated() {
  LoadFromSettings();
  SetWindowContextHelpId(1004);
}

int CConfigureBattery::LoadFromSettings() {
  CheckBattery(*this, m_pSettings->m_BatteryType);
  return 0;
}

int CConfigureBattery::SaveToSettings() {
  m_pSettings->m_BatteryType = CheckedBattery(*this);
  return 0;
}

// ---- the Holdfast

CConfigureHoldfast_BatteryFirmware::CConfigureHoldfast_BatteryFirmware(int type, CSettings* settings)
    : CConfigurationPage(type, settings, IDS_TAB_HOLDFAST_BATTERY) {}

void CConfigureHoldfast_BatteryFirmware::BuildTemplate(DLGTEMPLATE& t) {
  t.cx = 267;
  t.cy = 180;
  tw::mfc::AddDialogItem(t, "Button", IDC_BATTERY_GROUP, BS_GROUPBOX, "Battery", 7, 7, 253, 60);
  AddBatteryRadios(t, 16, 21);
  tw::mfc::AddDialogItem(t, "Static", IDC_FIRMWARE_LABEL, SS_LEFT, "Firmware Version ", 16, 82, 70, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_FIRMWARE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, "", 90, 80,
                         90, 40);
}

void CConfigureHoldfast_BatteryFirmware::OnPageCreated() {
  // The item order is the stored firmware number: 0 for the older generation, 1 for the newer. The
  // items must be in the list before LoadFromSettings selects one.
  Combo(IDC_FIRMWARE)->AddString("Less than 1.6");
  Combo(IDC_FIRMWARE)->AddString("1.6 or greater");
  LoadFromSettings();
  SetWindowContextHelpId(1004);
}

int CConfigureHoldfast_BatteryFirmware::LoadFromSettings() {
  CSettings& s = *m_pSettings;
  // Loading can change the settings: firmware 0 with battery 1 becomes battery 2 before the
  // buttons are set. Otherwise the page would show a checked button that is also disabled.
  if (s.m_FirmwareVersion == 0 && s.m_BatteryType == kNickelMetalHydride) s.m_BatteryType = kNickelCadmium;
  CheckBattery(*this, s.m_BatteryType);
  Combo(IDC_FIRMWARE)->SetCurSel(s.m_FirmwareVersion);
  Enable(IDC_NIMH, s.m_FirmwareVersion != 0);
  return 0;
}

void CConfigureHoldfast_BatteryFirmware::OnBatteryClick() { m_pSettings->m_BatteryType = CheckedBattery(*this); }

void CConfigureHoldfast_BatteryFirmware::OnSelchangeFirmware() {
  const int item = Combo(IDC_FIRMWARE)->GetCurSel();
  // GetCurSel gives a negative value when nothing is selected; the settings then keep their
  // firmware.
  if (item < 0) return;
  CSettings& s = *m_pSettings;
  s.m_FirmwareVersion = item;
  // Going back to the older firmware moves the battery off the choice that is about to be
  // disabled, in the settings and on the buttons alike. Alkaline and nickel-cadmium are left
  // alone.
  if (item == 0 && s.m_BatteryType == kNickelMetalHydride) {
    s.m_BatteryType = kNickelCadmium;
    CheckBattery(*this, kNickelCadmium);
  }
  Enable(IDC_NIMH, item != 0);
}

// Nothing on this page can be refused, so the result is 0 and the page can be left at any time.
int CConfigureHoldfast_BatteryFirmware::SaveToSettings() {
  m_pSettings->m_BatteryType = CheckedBattery(*this);
  const int item = Combo(IDC_FIRMWARE)->GetCurSel();
  if (item >= 0) m_pSettings->m_FirmwareVersion = item;
  return 0;
}

BOOL CConfigureHoldfast_BatteryFirmware::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // BN_CLICKED is 0, a code other commands may carry too, so the id has to be tested as well.
  if (HIWORD(wParam) == BN_CLICKED && (id == IDC_ALKALINE || id == IDC_NIMH || id == IDC_NICAD)) {
    OnBatteryClick();
    return TRUE;
  }
  if (id == IDC_FIRMWARE && HIWORD(wParam) == CBN_SELCHANGE) {
    OnSelchangeFirmware();
    return TRUE;
  }
  return CConfigurationPage::OnCommand(wParam, lParam);
}

}  // namespace ptaf
