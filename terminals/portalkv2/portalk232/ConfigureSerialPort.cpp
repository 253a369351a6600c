/*
 * Lets the user choose a serial port and baud rate, starting from m_nPort and m_nBaudRate and
 * storing the choice there on OK. The template must be registered before the dialog is shown,
 * which the constructor sees to. OnInitDialog fills both lists, and discovering ports again
 * refills only the port list. Each entry carries its port number or rate as item data, and OnOK
 * reads that instead of the text.
 */
#include "terminals/portalkv2/portalk232/ConfigureSerialPort.h"

#include <cstdio>

#include "platform/utility/Help.h"
#include "terminals/portalkv2/portalk232/SerialPorts.h"

namespace PT95 {

BEGIN_MESSAGE_MAP(CConfigureSerialPort, CDialog)
  ON_BN_CLICKED(IDC_DISCOVER_SERIAL_PORTS, &CConfigureSerialPort::OnDiscoverSerialPorts)
  ON_BN_CLICKED(IDC_HELP_BUTTON, &CConfigureSerialPort::OnHelpButton)
END_MESSAGE_MAP()

namespace {

// The ID choice's radio button, which only a sibling terminal's template has.
constexpr int kIdChoiceControl = 1006;

// Tells the sibling's template from this one, as both can be registered under the same number and
// caption.
bool HoldsIdChoice(const DLGTEMPLATE& t) {
  for (const DLGITEMTEMPLATE& item : t.items)
    if (item.id == kIdChoiceControl) return true;
  return false;
}

}  // namespace

void CConfigureSerialPort::RegisterTemplate() {
  // The number is shared with Portalk485's and PortalkIM's port dialogs (the suite's tests show them in one
  // process): PortalkIM's is this one with the ID choice added.
  if (tw::mfc::HoldsDialogResource(IDD_CONFIGURE_SERIAL_PORT, "Serial Port Configuration") &&
      !HoldsIdChoice(*tw::mfc::FindDialogResource(IDD_CONFIGURE_SERIAL_PORT)))
    return;
  // Reached when the number holds no such dialog or holds the one with the ID choice. The lookup
  // above is dereferenced only after HoldsDialogResource has found the resource.
  tw::mfc::AddDialogResource(IDD_CONFIGURE_SERIAL_PORT, BuildTemplate());
}

DLGTEMPLATE CConfigureSerialPort::BuildTemplate() {
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.caption = "Serial Port Configuration";
  t.cx = 186;
  t.cy = 82;
  tw::mfc::AddDialogItem(t, "Static", IDC_PORT_LABEL, SS_RIGHT, "Port:", 7, 10, 26, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_PORT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 36, 8, 64, 120);
  tw::mfc::AddDialogItem(t, "Static", IDC_BAUD_LABEL, SS_RIGHT, "Baud:", 7, 30, 26, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_BAUD, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 36, 28, 64, 120);
  tw::mfc::AddDialogItem(t, "Button", IDC_DISCOVER_SERIAL_PORTS, BS_PUSHBUTTON | WS_TABSTOP, "Discover Serial Ports",
                         7, 56, 93, 14);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 122, 8, 57, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 122, 28, 57, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_HELP_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, "Help", 122, 56, 57, 14);
  return t;
}

std::vector<SBaudRate> CConfigureSerialPort::BaudRates() const {
  return std::vector<SBaudRate>(kBaudRates, kBaudRates + kBaudRateCount);
}

CConfigureSerialPort::CConfigureSerialPort(CWnd* parent) : CDialog(IDD_CONFIGURE_SERIAL_PORT, parent) {
  // Done for every dialog made, not once per program, because a sibling's dialog may have taken
  // the number since the last one.
  RegisterTemplate();
}

void CConfigureSerialPort::FillPortList() {
  CComboBox* ports = Combo(IDC_PORT);
  ports->ResetContent();
  int selection = -1;
  for (int port = 0; port < kPortCount; ++port) {
    if (!IsSerialPortPresent(port)) continue;
    char name[16];
    std::snprintf(name, sizeof name, "COM%d", port + 1);
    const int index = ports->AddString(name);
    // Absent ports are skipped, so an entry's index is not its port. With ports 0 and 3 present,
    // COM4 has index 1 but item data 3.
    ports->SetItemData(index, static_cast<DWORD_PTR>(port));
    // The template does not ask for a sorted list, so entries are added at the end and an index
    // noted here stays right as more follow.
    if (port == m_nPort) selection = index;
  }
  // If m_nPort is not present, the first port found is selected, and OK will then store that one.
  // With no ports nothing is selected.
  if (ports->GetCount() > 0) ports->SetCurSel(selection >= 0 ? selection : 0);
}

BOOL CConfigureSerialPort::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox* bauds = Combo(IDC_BAUD);
  int selection = 0;
  // BaudRates is virtual, so a derived dialog can offer other rates through this same loop. A
  // current rate that is not offered leaves the first entry selected.
  for (const SBaudRate& rate : BaudRates()) {
    const int index = bauds->AddString(rate.text);
    bauds->SetItemData(index, static_cast<DWORD_PTR>(rate.value));
    if (rate.value == m_nBaudRate) selection = index;
  }
  bauds->SetCurSel(selection);
  FillPortList();
  m_bInitialized = 1;
  return TRUE;
}

void CConfigureSerialPort::OnDiscoverSerialPorts() {
  CWaitCursor wait;
  DiscoverSerialPorts();
  FillPortList();
}

void CConfigureSerialPort::OnOK() {
  if (m_bInitialized) {
    // GetCurSel is negative when nothing is selected, as with an empty port list, and m_nPort then
    // keeps its value.
    if (const int port = Combo(IDC_PORT)->GetCurSel(); port >= 0)
      m_nPort = static_cast<int>(Combo(IDC_PORT)->GetItemData(port));
    if (const int baud = Combo(IDC_BAUD)->GetCurSel(); baud >= 0)
      m_nBaudRate = static_cast<int>(Combo(IDC_BAUD)->GetItemData(baud));
  }
  CDialog::OnOK();
}

void CConfigureSerialPort::OnHelpButton() { TWUtility::CHelp::LaunchHtmlHelp(kHelpTopic, TWUtility::CHelp::kContext); }

}  // namespace PT95
