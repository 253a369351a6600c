/*
 * Fills the drop-down lists of the serial link settings and carries their selections to and from
 * the settings. Each list item holds its setting value as item data, so loading looks a value up
 * by that data and saving reads it back without parsing the text shown. OnPageCreated fills the
 * lists for the kind before it calls LoadFromSettings, since a value can be selected once its item
 * exists. EnableControls follows the firmware flag and the closure option, which this page reads
 * but does not write, so it runs again on each entry.
 */
#include "terminals/autofire/ConfigureComm.h"

#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ProgramState.h"

namespace ptaf {

namespace {

// Offered where the real-time rate is a choice; the TWL 72plus kinds get a single 9600 item
// instead.
constexpr int kRealTimeBauds[] = {600, 1200, 4800, 9600};

// The data goes to the index AddString returned, so it lands on the new item wherever the list
// placed it.
void AddItem(CComboBox* list, const std::string& text, int data) {
  const int index = list->AddString(text.c_str());
  list->SetItemData(index, static_cast<DWORD_PTR>(data));
}

void AddBauds(CComboBox* list, const int* bauds, int count) {
  for (int i = 0; i < count; ++i) AddItem(list, tw::os::CrtFormat("%d", bauds[i]), bauds[i]);
}

// Clears the selection first, so a value that no item carries leaves the list at -1, and
// StoreSelection then keeps the setting. For example, 1200 looked up in a list holding just 9600
// ends with nothing selected. An empty list ends the same way.
void SelectByData(CComboBox* list, int data) {
  list->SetCurSel(-1);
  for (int i = 0; i < list->GetCount(); ++i)
    if (static_cast<int>(list->GetItemData(i)) == data) list->SetCurSel(i);
}

// The selected item's data into `value`; nothing selected keeps it.
void StoreSelection(CComboBox* list, int& value) {
  // GetCurSel gives -1 when nothing is selected, which also covers lists left empty for a kind.
  const int item = list->GetCurSel();
  if (item >= 0) value = static_cast<int>(list->GetItemData(item));
}

// The label sits 2 units lower than the list to line up with its text. The list's height of 110
// includes the part that drops down, so closed rows 14 units apart do not overlap.
void AddRow(DLGTEMPLATE& t, UINT label, const char* text, UINT list, short y) {
  tw::mfc::AddDialogItem(t, "Static", static_cast<int>(label), SS_LEFT, text, 16, static_cast<short>(y + 2), 110, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", static_cast<int>(list), CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 130, y,
                         80, 110);
}

bool IsSipper(int type) { return ConfigurationTypeOf(type).sampler == kSamplerSipper; }

}  // namespace

CConfigureComm::CConfigureComm(int type, CSettings* settings) : CConfigurationPage(type, settings, IDS_TAB_COMMUNICATIONS) {}

// For the remaining kinds the upload list is disabled or hidden, and OnSelchangeCtdBaud copies the
// CTD rate into the upload rate.
bool CConfigureComm::UploadFollowsFirmware() const {
  return m_nType == kAFM69 || m_nType == kAFM72 || m_nType == kSipper69 || m_nType == kSipper72;
}

// Where this is false the CTD and real-time controls are hidden and their lists stay empty, and
// loading and saving return before they reach them. The Holdfast then keeps m_BaudRate in the
// controller's list instead.
bool CConfigureComm::HasCtdGroups() const {
  return m_nType != kHoldfast2plus && m_nType != kAFMNoCTD && m_nType != kSipperNoCTD;
}

// Creates the controls of every kind with the AFM wording; OnPageCreated then hides, relabels and
// fills them for the kind at hand.
void CConfigureComm::BuildTemplate(DLGTEMPLATE& t) {
  tw::mfc::AddDialogItem(t, "Button", IDC_CONTROLLER_GROUP, BS_GROUPBOX, "Communications between computer and AFM", 7, 7,
                         308, 72);
  AddRow(t, IDC_PORT_LABEL, "Serial port", IDC_PORT, 20);
  AddRow(t, IDC_CONTROLLER_BAUD_LABEL, "Baud rate ", IDC_CONTROLLER_BAUD, 34);
  AddRow(t, IDC_CONTROLLER_BITS_LABEL, "Data bits", IDC_CONTROLLER_BITS, 48);
  AddRow(t, IDC_CONTROLLER_PARITY_LABEL, "Parity", IDC_CONTROLLER_PARITY, 62);
  tw::mfc::AddDialogItem(t, "Button", IDC_CTD_GROUP, BS_GROUPBOX, "Communications between computer and CTD through AFM", 7,
                         84, 308, 106);
  AddRow(t, IDC_CTD_BAUD_LABEL, "Baud rate", IDC_CTD_BAUD, 97);
  AddRow(t, IDC_UPLOAD_BAUD_LABEL, "Upload baud rate", IDC_UPLOAD_BAUD, 111);
  AddRow(t, IDC_CTD_BITS_LABEL, "Data bits", IDC_CTD_BITS, 125);
  AddRow(t, IDC_CTD_PARITY_LABEL, "Parity", IDC_CTD_PARITY, 139);
  tw::mfc::AddDialogItem(t, "Static", IDC_UPLOAD_NOTE, SS_LEFT, "", 16, 155, 292, 30);
  tw::mfc::AddDialogItem(t, "Button", IDC_REAL_TIME_GROUP, BS_GROUPBOX, "Communication of pressure data from CTD to AFM",
                         7, 195, 308, 68);
  AddRow(t, IDC_REAL_TIME_LABEL, "Real-time baud rate", IDC_REAL_TIME_BAUD, 208);
  tw::mfc::AddDialogItem(t, "Static", IDC_REAL_TIME_NOTE, SS_LEFT, "", 16, 224, 292, 30);
}

void CConfigureComm::OnPageCreated() {
  SetWindowContextHelpId(1002);
  if (!PortTable().scanned) ScanComPorts();
  CComboBox* ports = Combo(IDC_PORT);
  const SPortTable& table = PortTable();
  // The table and m_ComPort count from 0 while the text counts from 1: index 2 is shown as "COM 3"
  // and stored as 2.
  for (int port = 0; port < kPortMarks; ++port)
    if (table.present[static_cast<std::size_t>(port)]) AddItem(ports, tw::os::CrtFormat("COM %d", port + 1), port);
  // Keeps the list usable when no port was found. A stored port other than 0 then matches no item,
  // so saving without a new choice keeps it.
  if (ports->GetCount() == 0) AddItem(ports, tw::os::CrtFormat("COM %d", 1), 0);

  const SConfigurationType& row = ConfigurationTypeOf(m_nType);
  CComboBox* controllerBaud = Combo(IDC_CONTROLLER_BAUD);
  CComboBox* controllerBits = Combo(IDC_CONTROLLER_BITS);
  CComboBox* controllerParity = Combo(IDC_CONTROLLER_PARITY);
  if (m_nType == kHoldfast2plus) {
    SetText(IDC_CONTROLLER_GROUP, "Communications between computer and TWL 67plus V2");
    AddBauds(controllerBaud, row.bauds, row.baudCount);
    AddItem(controllerBits, "8", 8);
    AddItem(controllerParity, "None", 'N');
  } else {
    // These single items are for display: neither loading nor saving touches the three controller
    // lists for the AFM and Sipper kinds, so the selections made here stay.
    AddItem(controllerBaud, "4800", 4800);
    AddItem(controllerBits, "7", 7);
    AddItem(controllerParity, "Even", 'E');
    controllerBaud->SetCurSel(0);
    Enable(IDC_CONTROLLER_BAUD, false);
  }
  controllerBits->SetCurSel(0);
  controllerParity->SetCurSel(0);
  Enable(IDC_CONTROLLER_BITS, false);
  Enable(IDC_CONTROLLER_PARITY, false);

  if (!HasCtdGroups()) {
    // Relies on the IDs from IDC_CTD_GROUP to IDC_REAL_TIME_NOTE being consecutive; a control
    // given an ID in that range is hidden with them.
    for (UINT id = IDC_CTD_GROUP; id <= IDC_REAL_TIME_NOTE; ++id) Show(id, false);
  } else {
    AddBauds(Combo(IDC_CTD_BAUD), row.bauds, row.baudCount);
    const bool twl91 = m_nType == kAFM91 || m_nType == kSipper91;
    // The hidden upload list stays empty, so saving leaves m_UploadBaudRate as OnSelchangeCtdBaud
    // set it.
    if (twl91) {
      Show(IDC_UPLOAD_BAUD_LABEL, false);
      Show(IDC_UPLOAD_BAUD, false);
    } else {
      AddBauds(Combo(IDC_UPLOAD_BAUD), row.bauds, row.baudCount);
      Enable(IDC_UPLOAD_BAUD, UploadFollowsFirmware() && m_pSettings->m_FirmwareVersion >= 1);
    }
    CComboBox* bits = Combo(IDC_CTD_BITS);
    CComboBox* parity = Combo(IDC_CTD_PARITY);
    if (UploadFollowsFirmware()) {
      AddItem(bits, "7", 7);
      AddItem(bits, "8", 8);
      AddItem(parity, "Even", 'E');
      AddItem(parity, "Odd", 'O');
      AddItem(parity, "None", 'N');
    } else {
      AddItem(bits, "8", 8);
      AddItem(parity, "None", 'N');
      Enable(IDC_CTD_BITS, false);
      Enable(IDC_CTD_PARITY, false);
    }
    // A starting selection, which LoadFromSettings below replaces with the stored data bits and
    // parity.
    bits->SetCurSel(0);
    parity->SetCurSel(0);
    CComboBox* realTime = Combo(IDC_REAL_TIME_BAUD);
    if (IsTwl72plus(m_nType)) {
      AddItem(realTime, "9600", 9600);
      realTime->SetCurSel(0);
    } else {
      AddBauds(realTime, kRealTimeBauds, static_cast<int>(std::size(kRealTimeBauds)));
    }
    const char* device = IsSipper(m_nType) ? "TWL 96" : "AFM";
    if (IsSipper(m_nType)) SetText(IDC_CONTROLLER_GROUP, "Communications between computer and TWL 96");
    if (twl91) {
      SetText(IDC_CTD_GROUP, tw::os::CrtFormat("Communications between computer and TWL 91 through %s", device));
      SetText(IDC_REAL_TIME_GROUP, tw::os::CrtFormat("Communication of pressure data from TWL 91 to %s", device));
    } else if (IsSipper(m_nType)) {
      SetText(IDC_CTD_GROUP, "Communications between computer and CTD through TWL 96");
      SetText(IDC_REAL_TIME_GROUP, "Communication of pressure data from CTD to TWL 96");
    }
    if (m_nType == kAFM69 || m_nType == kSipper69)
      SetText(IDC_UPLOAD_NOTE, "Upload baud rate not applicable if 'Firmware version < 3.0' selected in .XMLCON or .CON "
                               "file on 'Setup File' tab.");
    if (m_nType == kAFM72 || m_nType == kSipper72)
      SetText(IDC_UPLOAD_NOTE,
              "Upload baud rate not applicable if 'TWL 72 firmware version less than 3.0' selected on 'Setup File' tab.");
    SetText(IDC_REAL_TIME_NOTE, tw::os::CrtFormat("Not applicable if 'Close on elapsed time, do not record CTD data' "
                                                  "selected on '%s Bottle Closure Logic' tab.",
                                                  device));
  }
  if (m_nType == kSipperNoCTD) SetText(IDC_CONTROLLER_GROUP, "Communications between computer and TWL 96");
  EnableControls();
  LoadFromSettings();
}

// Closure option 2 is the elapsed-time choice named in the real-time note, where no pressure comes
// from the CTD. Disabling a list keeps its selection, so saving still stores it.
void CConfigureComm::EnableControls() {
  if (!HasCtdGroups()) return;
  Enable(IDC_REAL_TIME_BAUD, m_pSettings->m_BottleClosureOption != 2 && !IsTwl72plus(m_nType));
  if (UploadFollowsFirmware()) Enable(IDC_UPLOAD_BAUD, m_pSettings->m_FirmwareVersion >= 1);
}

// The Setup File page can change the firmware flag and the upload rate, so the enabled state and
// the selections are both taken afresh from the settings.
int CConfigureComm::OnPageEntered() {
  EnableControls();
  LoadFromSettings();
  return 1;
}

// Shows what the settings hold, dropping selections not yet saved. A changed CTD rate stays,
// because OnSelchangeCtdBaud has already stored it.
int CConfigureComm::OnDefault() {
  EnableControls();
  LoadFromSettings();
  return 0;
}

int CConfigureComm::LoadFromSettings() {
  const CSettings& s = *m_pSettings;
  SelectByData(Combo(IDC_PORT), s.m_ComPort);
  // m_BaudRate is shown in the controller's list for the Holdfast and in the CTD's list for kinds
  // with CTD groups.
  if (m_nType == kHoldfast2plus) {
    SelectByData(Combo(IDC_CONTROLLER_BAUD), s.m_BaudRate);
    return 0;
  }
  if (!HasCtdGroups()) return 0;
  SelectByData(Combo(IDC_CTD_BAUD), s.m_BaudRate);
  SelectByData(Combo(IDC_UPLOAD_BAUD), s.m_UploadBaudRate);
  SelectByData(Combo(IDC_CTD_BITS), s.m_DataBits);
  SelectByData(Combo(IDC_CTD_PARITY), s.m_Parity);
  SelectByData(Combo(IDC_REAL_TIME_BAUD), s.m_RealTimeBaudRate);
  return 0;
}

// Returns 0 on each path: the lists offer fixed choices, so there is no typed input to refuse.
int CConfigureComm::SaveToSettings() {
  CSettings& s = *m_pSettings;
  StoreSelection(Combo(IDC_PORT), s.m_ComPort);
  if (m_nType == kHoldfast2plus) {
    StoreSelection(Combo(IDC_CONTROLLER_BAUD), s.m_BaudRate);
    return 0;
  }
  if (!HasCtdGroups()) return 0;
  StoreSelection(Combo(IDC_CTD_BAUD), s.m_BaudRate);
  StoreSelection(Combo(IDC_UPLOAD_BAUD), s.m_UploadBaudRate);
  StoreSelection(Combo(IDC_CTD_BITS), s.m_DataBits);
  StoreSelection(Combo(IDC_CTD_PARITY), s.m_Parity);
  StoreSelection(Combo(IDC_REAL_TIME_BAUD), s.m_RealTimeBaudRate);
  return 0;
}

// Stores the rate at once instead of waiting for SaveToSettings. On an AFM with a TWL 69 and
// firmware flag 0, picking 4800 sets both rates to 4800; with flag 1 the upload rate is left
// alone.
void CConfigureComm::OnSelchangeCtdBaud() {
  if (!HasCtdGroups()) return;
  CComboBox* list = Combo(IDC_CTD_BAUD);
  const int item = list->GetCurSel();
  if (item < 0) return;
  const int rate = static_cast<int>(list->GetItemData(item));
  m_pSettings->m_BaudRate = rate;
  // Where the upload runs at the communication rate, it follows.
  if (!UploadFollowsFirmware() || m_pSettings->m_FirmwareVersion == 0) {
    // The list has to move along with the setting, or SaveToSettings would later store the old
    // upload rate from it.
    SelectByData(Combo(IDC_UPLOAD_BAUD), rate);
    m_pSettings->m_UploadBaudRate = rate;
  }
}

BOOL CConfigureComm::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_CTD_BAUD && HIWORD(wParam) == CBN_SELCHANGE) {
    OnSelchangeCtdBaud();
    return TRUE;
  }
  return CConfigurationPage::OnCommand(wParam, lParam);
}

}  // namespace ptaf
