#include "terminals/autofire/ConfigureLogic.h"

#include "platform/os/DebugOutput.h"
#include "platform/utility/EditHelpers.h"

namespace ptaf {

namespace {

constexpr const char* kFieldLabels[CConfigureLogic::kFieldCount] = {
    CConfigureLogic::kUpcastLabel,
    "Pressure decrease to determine upcast [db]",
    "Stationary time on bottom, 1 - 12 minutes",
    "Bottom pressure window, 1 - 25 db",
    "Time to hold in pressure window [min]  ",
    "Pressure window size [db]",
    "Minimum change between bottles [db]",
    "Enable pressure for first bottle",
};
constexpr unsigned kFieldRanges[CConfigureLogic::kFieldCount] = {
    kPressureToEnableRange, kPressureDecreaseRange, kBottomTimeRange,   kBottomWindowRange,
    kHoldTimeRange,         kPressureWindowRange,   kMinimumChangeRange, kFirstBottlePressureRange,
};

struct SModeRadio {
  UINT id;
  int mode;
  const char* text;
};
constexpr SModeRadio kRadios[] = {
    {CConfigureLogic::IDC_UPCAST, 1, "Close on upcast"},
    {CConfigureLogic::IDC_DOWNCAST, 0, "Close on downcast"},
    {CConfigureLogic::IDC_STATIONARY, 3, "Close when stationary"},
    {CConfigureLogic::IDC_ELAPSED_RECORD, 4, "Close on elapsed time, record CTD data"},
    {CConfigureLogic::IDC_ELAPSED_NO_RECORD, 2, "Close on elapsed time, do not record CTD data"},
};

UINT Label(int field) { return CConfigureLogic::IDC_FIELD_LABEL_FIRST + static_cast<UINT>(field); }
UINT Box(int field) { return CConfigureLogic::IDC_FIELD_EDIT_FIRST + static_cast<UINT>(field); }

constexpr short kFieldRow = 14;

void AddField(DLGTEMPLATE& t, int field, short y) {
  tw::mfc::AddDialogItem(t, "Static", static_cast<int>(Label(field)), SS_LEFT, kFieldLabels[field], 16, y + 2, 200, 10);
  tw::mfc::AddDialogItem(t, "Edit", static_cast<int>(Box(field)), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 222,
                         y, 40, 12);
}

}  // namespace

CConfigureLogic::CConfigureLogic(int type, CSettings* settings) : CConfigurationPage(type, settings, IDS_TAB_LOGIC) {}

void CConfigureLogic::BuildTemplate(DLGTEMPLATE& t) {
  // The Holdfast's page puts the bottom bottle first; its other groups are hidden.
  const bool holdfast = m_nType == kHoldfast2plus;
  const short options = holdfast ? 96 : 7, upcast = holdfast ? 7 : 93, stationary = 177;
  tw::mfc::AddDialogItem(t, "Button", IDC_OPTIONS_GROUP, BS_GROUPBOX, "Bottle closure options", 7, options, 308, 80);
  for (std::size_t i = 0; i < std::size(kRadios); ++i)
    tw::mfc::AddDialogItem(t, "Button", static_cast<int>(kRadios[i].id),
                           BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), kRadios[i].text, 16,
                           static_cast<short>(options + 13 + 12 * static_cast<short>(i)), 280, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_UPCAST_GROUP, BS_GROUPBOX, "Upcast / downcast logic", 7, upcast, 308, 80);
  tw::mfc::AddDialogItem(t, "Button", IDC_BOTTOM_BOTTLE, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
                         "Bottom bottle closure enabled", 16, static_cast<short>(upcast + 12), 200, 10);
  for (int field = kFirstField; field <= kBottomPressureWindow; ++field)
    AddField(t, field, static_cast<short>(upcast + 24 + kFieldRow * field));
  tw::mfc::AddDialogItem(t, "Button", IDC_STATIONARY_GROUP, BS_GROUPBOX, "Stationary logic", 7, stationary, 308, 72);
  for (int field = kTimeToHold; field <= kFirstBottlePressure; ++field)
    AddField(t, field, static_cast<short>(stationary + 12 + kFieldRow * (field - kTimeToHold)));
}

void CConfigureLogic::OnPageCreated() {
  const int sampler = ConfigurationTypeOf(m_nType).sampler;
  SetWindowContextHelpId(sampler == kSamplerHoldfast ? 1006 : sampler == kSamplerSipper ? 1008 : 1007);
  if (m_nType == kHoldfast2plus) {
    m_pSettings->m_BottleClosureOption = 1;
    Show(IDC_OPTIONS_GROUP, false);
    for (const SModeRadio& radio : kRadios) Show(radio.id, false);
    Show(IDC_STATIONARY_GROUP, false);
    for (int field = kTimeToHold; field <= kFirstBottlePressure; ++field) {
      Show(Label(field), false);
      Show(Box(field), false);
    }
    Show(IDC_UPCAST_GROUP, false);
  }
  LoadFromSettings();
  EnableControls();
}

double& CConfigureLogic::FieldValue(CSettings& s, int field) const {
  switch (field) {
    case kFirstField: return s.m_PressureToEnableBottomBottle;
    case kPressureDecrease: return s.m_PressureDecreaseToDetermineUpcast;
    case kStationaryTimeOnBottom: return s.m_StationaryTimeOnBottom;
    case kBottomPressureWindow: return s.m_BottomPressureWindow;
    case kTimeToHold: return s.m_TimeToHoldInPressureWindow;
    case kPressureWindowSize: return s.m_PressureWindowSize;
    case kMinimumChange: return s.m_MinimumChangeBetweenBottles;
    default: return s.m_EnablePressureForFirstBottle;
  }
}

int CConfigureLogic::LoadFromSettings() {
  const int mode = m_pSettings->m_BottleClosureOption;
  UINT checked = IDC_UPCAST;
  for (const SModeRadio& radio : kRadios)
    if (radio.mode == mode) checked = radio.id;
  for (const SModeRadio& radio : kRadios) Check(radio.id, radio.id == checked);
  Check(IDC_BOTTOM_BOTTLE, m_pSettings->m_BottomBottleEnabled != 0);
  for (int field = 0; field < kFieldCount; ++field)
    TWUtility::DoubleToEdit(FieldValue(*m_pSettings, field), GetDlgItem(static_cast<int>(Box(field))));
  return 0;
}

int CConfigureLogic::OnPageEntered() {
  LoadFromSettings();
  EnableControls();
  return 1;
}

int CConfigureLogic::OnDefault() {
  LoadFromSettings();
  EnableControls();
  return 0;
}

int CConfigureLogic::CheckedMode() {
  for (const SModeRadio& radio : kRadios)
    if (IsChecked(radio.id)) return radio.mode;
  return 1;
}

void CConfigureLogic::EnableField(int field, bool enabled) {
  Enable(Label(field), enabled);
  Enable(Box(field), enabled);
}

void CConfigureLogic::SetFirstFieldLabel(bool bottomBottle) {
  SetText(Label(kFirstField), bottomBottle ? kBottomBottleLabel : kUpcastLabel);
}

void CConfigureLogic::EnableControls() {
  const int mode = m_pSettings->m_BottleClosureOption;
  const bool bottom = m_pSettings->m_BottomBottleEnabled != 0;
  if (mode < 0 || mode > 4) return;
  const bool cast = mode == 0 || mode == 1;
  Enable(IDC_UPCAST_GROUP, cast);
  Enable(IDC_BOTTOM_BOTTLE, cast);
  SetFirstFieldLabel(cast && bottom);
  EnableField(kFirstField, mode == 1 || (mode == 0 && bottom));
  EnableField(kPressureDecrease, mode == 1);
  EnableField(kStationaryTimeOnBottom, cast && bottom);
  EnableField(kBottomPressureWindow, cast && bottom);
  Enable(IDC_STATIONARY_GROUP, mode == 3);
  for (int field = kTimeToHold; field <= kFirstBottlePressure; ++field) EnableField(field, mode == 3);
}

void CConfigureLogic::OnRadioButtonClick() {
  OutputDebugString("CConfigureLogic::OnRadioButtonClick()\n");
  m_pSettings->m_BottleClosureOption = CheckedMode();
  EnableControls();
}

void CConfigureLogic::OnCheckBottomBottle() {
  OutputDebugString("CConfigureLogic::OnCheckBottomBottle()\n");
  m_pSettings->m_BottomBottleEnabled = IsChecked(IDC_BOTTOM_BOTTLE) ? 1 : 0;
  EnableControls();
}

BOOL CConfigureLogic::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (const SModeRadio& radio : kRadios)
      if (radio.id == id) {
        OnRadioButtonClick();
        return TRUE;
      }
    if (id == IDC_BOTTOM_BOTTLE) {
      OnCheckBottomBottle();
      return TRUE;
    }
  }
  return CConfigurationPage::OnCommand(wParam, lParam);
}

int CConfigureLogic::SaveToSettings() {
  if (m_nType != kHoldfast2plus) m_pSettings->m_BottleClosureOption = CheckedMode();
  m_pSettings->m_BottomBottleEnabled = IsChecked(IDC_BOTTOM_BOTTLE) ? 1 : 0;
  // Every enabled field is read before any is stored: a refusal leaves the
  // thresholds as they were.
  constexpr int kOrder[kFieldCount] = {kTimeToHold,      kPressureWindowSize, kMinimumChange,
                                       kFirstBottlePressure, kFirstField,   kPressureDecrease,
                                       kStationaryTimeOnBottom, kBottomPressureWindow};
  double values[kFieldCount];
  for (int field : kOrder) {
    values[field] = FieldValue(*m_pSettings, field);
    if (!IsEnabledControl(Box(field))) continue;
    const unsigned bit = kFieldRanges[field];
    const SThresholdRange range = ThresholdRange(bit);
    if (!ReadDouble(Box(field), values[field], range.low, range.high, m_pSettings->ConsistencyMessage(bit))) return 1;
  }
  for (int field = 0; field < kFieldCount; ++field) FieldValue(*m_pSettings, field) = values[field];
  return 0;
}

}  // namespace ptaf
