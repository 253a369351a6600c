/*
 * Builds the templates of two property pages in code and moves port settings between their
 * controls and the program's setup data. The layout works downwards: a running y is advanced by
 * the height of each group, which depends on how many lines its note needs at the given width.
 * Each page sets m_bShown at the end of its control setup, and the save methods return 0 without
 * touching the settings while it is false. The serial page leaves loading and storing to combo
 * helpers bound to the settings, while the TCP/IP page is driven by one table that gives label,
 * default, edit and setting for each port. A port number reaches the setup data only after the
 * whole set has passed the checks.
 */
#include "castview/outputs/ConfigurePortTabs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "castview/hub/ProgramSetupData.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/MessageBoxes.h"

namespace CV2004 {
namespace {

// The caption style gives the template its title, which a property sheet shows as the text of the
// tab.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kNote = WS_VISIBLE | SS_LEFT;
// CBS_DROPDOWNLIST lets the user pick from the list but not type, so a combo yields only values
// that were put into it.
constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
constexpr int kLabelWidth = 56;
constexpr int kComboWidth = 80;
constexpr int kRowStep = 14;

// A label with its drop-down list right of it, at (x, y).
void PortRow(CBuildDlg& b, UINT label, const char* text, UINT combo, int x, int y) {
  // The label sits 2 units lower than the combo so that its text lines up with the text in the
  // combo's frame. With x = 12 the combo starts at 12 + 56 + 4 = 72 and ends at 152.
  b.SetControl(label, WC_STATIC, kLabel, text, kLabelWidth, 10);
  b.SetX(x, label);
  b.SetY(y + 2, label);
  // The height of 100 includes the dropped-down list; the closed combo takes only about one row,
  // which is why rows can follow every 14 units.
  b.SetComboBox(combo, kCombo, kComboWidth, 100);
  b.SetX(x + kLabelWidth + 4, combo);
  b.SetY(y, combo);
}

// Takes its height from NoteHeight with the same text and width that the callers use to size the
// group around it, so the two agree.
void Note(CBuildDlg& b, UINT id, const char* text, int x, int y, int width) {
  b.SetControl(id, WC_STATIC, kNote, text, width, NoteHeight(b, text, width));
  b.SetX(x, id);
  b.SetY(y, id);
}

// The left edge is fixed at 6, so a group spans 6 to 338 and the controls in it have to stay
// within that.
void Group(CBuildDlg& b, UINT id, const char* text, int y, int height) {
  b.SetControl(id, WC_BUTTON, kGroup, text, kPortGroupWidth, height);
  b.SetX(6, id);
  b.SetY(y, id);
}

// The length of these notes drives the layout: a longer text can need another line, which makes
// its group taller and moves the groups below it down.
const char* const kSamplerNote =
    "Not applicable unless a water sampler is selected on Water Sampler tab in Configure Inputs and/or 'Enable Pump "
    "On / Pump Off commands' is selected on Pump Control tab in Configure Inputs.";
const char* const kSerialOutNote =
    "Not applicable unless 'Output data to serial port' is selected on 'Serial Data Out' tab in Configure Outputs.";
const char* const kRemoteDisplayNote =
    "Not applicable unless 'Send data to TWL 65 remote display' is selected on TWL 65 Remote Display tab in "
    "Configure Outputs.";
const char* const kNmeaNote =
    "Not applicable unless 'NMEA device connected to PC' is selected in the instrument configuration file.";

// One row of the TCP/IP tab. The member pointer names the setting without an object, so the same
// table serves to load (m_setup.*setting), check and store.
struct SPortEdit {
  UINT label;
  const char* name;
  int defaultPort;
  UINT edit;
  int CProgramSetupData::*setting;
};
// The order matters: the template takes rows 0 and 1 for the bottle firing box and rows 2 and 3
// for the publishing box. The tabs at the end of a name bring the defaults to a common tab stop,
// shorter names needing more of them.
const SPortEdit kPortEdits[4] = {
    {IDC_COMMAND_PORT_LABEL, "Receive commands\t", 49167, IDC_COMMAND_PORT,
     &CProgramSetupData::m_nRemoteBottleFireCommandPort},
    {IDC_STATUS_PORT_LABEL, "Send status\t\t", 49168, IDC_STATUS_PORT, &CProgramSetupData::m_nRemoteBottleFireStatusPort},
    {IDC_CONVERTED_PORT_LABEL, "Send converted data\t", 49161, IDC_CONVERTED_PORT,
     &CProgramSetupData::m_nRemoteProcessedDataPort},
    {IDC_RAW_PORT_LABEL, "Send raw data\t\t", 49160, IDC_RAW_PORT, &CProgramSetupData::m_nRemoteRawDataPort},
};

// Adds one more tab to those in the name: "Send status" with its two tabs becomes "Send status",
// three tabs and "(default 49168)". The longest label has fewer than 40 characters, and snprintf
// would cut a longer one at 95.
std::string PortLabel(const SPortEdit& port) {
  char text[96];
  std::snprintf(text, sizeof text, "%s\t(default %d)", port.name, port.defaultPort);
  return text;
}

// The name of a port as the user reads it: the label without its tabs.
std::string PortName(const SPortEdit& port) {
  // Only tabs at the end are removed, so the blanks inside a name such as "Send raw data" stay in
  // the messages.
  std::string name = port.name;
  while (!name.empty() && name.back() == '\t') name.pop_back();
  return name;
}

}  // namespace

// Estimates the height from the text's extent on a single line, at 8 units a line plus 2. For a
// width of 320, an extent of 320 gives one line and 10 units, 321 gives 640 / 296 = 2 lines and 18
// units, and 600 gives 919 / 296 = 3 lines and 26 units. The width has to be greater than 24, or
// the divisor is no longer positive.
int NoteHeight(const CBuildDlg& builder, const char* text, int width) {
  // Words wrap before the width is full: allow for a part of a line more.
  const int extent = builder.FindExtent(text);
  const int lines = extent <= width ? 1 : (extent + width - 1) / (width - 24) ;
  return lines * 8 + 2;
}

// Stacks five groups from top to bottom. The y passed to a group is its top edge, its controls are
// placed relative to that, and y then moves on by the group's height plus a gap of 4.
void BuildSerialPortsTabTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Serial Ports");
  const int x = 12;
  // The right edge of the first column, 12 + 56 + 4 + 80 = 152. The second column starts 12 units
  // further on, at 164, and its combos end at 304, inside the group's right edge of 338.
  const int comboRight = x + kLabelWidth + 4 + kComboWidth;
  int y = 6;
  // CTD Serial Port.
  Group(b, IDC_CTD_PORT_GROUP, "CTD Serial Port", y, 69);
  PortRow(b, IDC_CTD_PORT_LABEL, "COM port", IDC_CTD_PORT, x, y + 12);
  PortRow(b, IDC_CTD_BAUD_LABEL, "Baud rate", IDC_CTD_BAUD, x, y + 12 + kRowStep);
  PortRow(b, IDC_CTD_DATA_BITS_LABEL, "Data bits", IDC_CTD_DATA_BITS, x, y + 12 + 2 * kRowStep);
  PortRow(b, IDC_CTD_PARITY_LABEL, "Parity", IDC_CTD_PARITY, x, y + 12 + 3 * kRowStep);
  // Created empty, because the text depends on the instrument and is set by UpdateCtdPortState.
  // There is room for 40 units: the note ends at y + 52 and the buttons below it start at y + 53.
  b.SetControl(IDC_CTD_PORT_NOTE, WC_STATIC, kNote, "", 140, 40);
  b.SetX(comboRight + 8, IDC_CTD_PORT_NOTE);
  b.SetY(y + 12, IDC_CTD_PORT_NOTE);
  b.SetControl(IDC_CTD_SET_DEFAULTS, WC_BUTTON, kButton, "Set to Defaults", 62, 14);
  b.SetX(comboRight + 8, IDC_CTD_SET_DEFAULTS);
  b.SetY(y + 11 + 3 * kRowStep, IDC_CTD_SET_DEFAULTS);
  b.SetControl(IDC_DISCOVER_PORTS, WC_BUTTON, kButton, "Discover Ports", 62, 14);
  b.PosRight(IDC_DISCOVER_PORTS, IDC_CTD_SET_DEFAULTS, 4);
  y += 69 + 4;

  // Water Sampling and 264 Pump Control Serial Port.
  const int noteWidth = kPortGroupWidth - 12;
  int note = NoteHeight(b, kSamplerNote, noteWidth);
  // The 32 covers the 13 units above the combo row and 19 for the combo and the lower edge. A
  // one-line note (10) gives 42 and so the minimum of 48; a two-line note (18) gives 50. The
  // advance of y below repeats this expression and has to change with it, or the next group
  // overlaps this one.
  Group(b, IDC_SAMPLER_PORT_GROUP, "Water Sampling and 264 Pump Control Serial Port", y, std::max(48, note + 32));
  Note(b, IDC_SAMPLER_PORT_NOTE, kSamplerNote, x, y + 11, noteWidth);
  PortRow(b, IDC_SAMPLER_PORT_LABEL, "COM port", IDC_SAMPLER_PORT, x, y + 13 + note);
  y += std::max(48, note + 32) + 4;

  // Serial Data Output Serial Port: the line settings in two columns.
  note = NoteHeight(b, kSerialOutNote, noteWidth);
  // Three rows of 14 below the heading's 12, then the note and 4 units of space: a one-line note
  // needs 68 and gets the minimum of 69, a two-line note gets 76.
  const int outHeight = std::max(69, 12 + 3 * kRowStep + note + 4);
  Group(b, IDC_SERIAL_OUT_GROUP, "Serial Data Output Serial Port", y, outHeight);
  PortRow(b, IDC_SERIAL_OUT_PORT_LABEL, "COM port", IDC_SERIAL_OUT_PORT, x, y + 12);
  PortRow(b, IDC_SERIAL_OUT_BAUD_LABEL, "Baud rate", IDC_SERIAL_OUT_BAUD, x, y + 12 + kRowStep);
  PortRow(b, IDC_SERIAL_OUT_DATA_BITS_LABEL, "Data bits", IDC_SERIAL_OUT_DATA_BITS, x, y + 12 + 2 * kRowStep);
  PortRow(b, IDC_SERIAL_OUT_STOP_BITS_LABEL, "Stop bits", IDC_SERIAL_OUT_STOP_BITS, comboRight + 12, y + 12);
  PortRow(b, IDC_SERIAL_OUT_PARITY_LABEL, "Parity", IDC_SERIAL_OUT_PARITY, comboRight + 12, y + 12 + kRowStep);
  Note(b, IDC_SERIAL_OUT_NOTE, kSerialOutNote, x, y + 12 + 3 * kRowStep, noteWidth);
  y += outHeight + 4;

  // TWL 65 Remote Display Serial Port.
  note = NoteHeight(b, kRemoteDisplayNote, noteWidth);
  Group(b, IDC_REMOTE_DISPLAY_GROUP, "TWL 65 Remote Display Serial Port", y, std::max(48, note + 32));
  Note(b, IDC_REMOTE_DISPLAY_NOTE, kRemoteDisplayNote, x, y + 11, noteWidth);
  PortRow(b, IDC_REMOTE_DISPLAY_PORT_LABEL, "COM port", IDC_REMOTE_DISPLAY_PORT, x, y + 13 + note);
  y += std::max(48, note + 32) + 4;

  // NMEA Serial Port.
  note = NoteHeight(b, kNmeaNote, noteWidth);
  Group(b, IDC_NMEA_PORT_GROUP, "NMEA Serial Port", y, std::max(42, 12 + kRowStep + note + 4));
  PortRow(b, IDC_NMEA_PORT_LABEL, "COM port", IDC_NMEA_PORT, x, y + 12);
  PortRow(b, IDC_NMEA_BAUD_LABEL, "Baud rate", IDC_NMEA_BAUD, comboRight + 12, y + 12);
  Note(b, IDC_NMEA_PORT_NOTE, kNmeaNote, x, y + 12 + kRowStep, noteWidth);
  b.SetMargins(6, 6);
}

// Lays out the notice, then two boxes of the same shape with a heading, a note and two port rows
// each.
void BuildTcpIpPortsTabTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "TCP/IP Ports");
  const int width = kPortGroupWidth;
  const int x = 6;
  const int noteWidth = width - 6;
  // Stays empty unless the page is read-only, when OnInitDialog puts the reason here. Its 30 units
  // are kept free in both cases, so the boxes do not move.
  b.SetControl(IDC_PORTS_NOTICE, WC_STATIC, kNote, "", width, 30);
  b.SetX(x, IDC_PORTS_NOTICE);
  b.SetY(6, IDC_PORTS_NOTICE);
  // The labels line their defaults up at tab stops: room for three of them.
  const int labelWidth = b.FindExtent("Send converted data (default 49161)") + 80;
  // Room for six digits, one more than the largest port number, 65535, has.
  const int editWidth = b.FindExtent("000000") + 4;
  constexpr DWORD kNumber = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
  int y = 6 + 30 + 4;
  // Captures y by reference and leaves it below the finished box, so the calls have to follow the
  // order on the screen. With y = 40 and a one-line note, the rows are at 82 and 98, rowY ends at
  // 114, the box is 76 high and the next one starts at 122.
  auto block = [&](UINT box, UINT heading, const char* headingText, UINT noteId, const char* noteText,
                   const SPortEdit* rows) {
    const int top = y;
    b.SetControl(heading, WC_STATIC, kLabel, headingText, noteWidth - 12, 10);
    b.SetX(x + 6, heading);
    b.SetY(top + 10, heading);
    const int note = NoteHeight(b, noteText, noteWidth - 12) + 10;
    Note(b, noteId, noteText, x + 6, top + 22, noteWidth - 12);
    int rowY = top + 22 + note;
    for (int i = 0; i < 2; ++i) {
      const std::string label = PortLabel(rows[i]);
      b.SetControl(rows[i].label, WC_STATIC, kLabel, label.c_str(), labelWidth, 10);
      b.SetX(x + 6, rows[i].label);
      b.SetY(rowY + 2, rows[i].label);
      b.SetControl(rows[i].edit, WC_EDIT, kNumber, "", editWidth, 12);
      b.SetX(x + 6 + labelWidth + 4, rows[i].edit);
      b.SetY(rowY, rows[i].edit);
      rowY += 16;
    }
    // The box comes last because its height is known only once the rows have moved rowY to their
    // end.
    b.SetControl(box, WC_BUTTON, kGroup, "", width, rowY - top + 2);
    b.SetX(x, box);
    b.SetY(top, box);
    y = rowY + 8;
  };
  block(IDC_BOTTLE_FIRE_BOX, IDC_BOTTLE_FIRE_HEADING, "Ports for communication with remote bottle firing client.",
        IDC_BOTTLE_FIRE_NOTE,
        "Not applicable unless 'Enable remote firing' is selected on Water Sampler tab in Configure Inputs.",
        &kPortEdits[0]);
  block(IDC_PUBLISHING_BOX, IDC_PUBLISHING_HEADING, "Ports for publishing data to remote clients.",
        IDC_PUBLISHING_NOTE,
        "Not applicable unless 'Output raw (or converted) data to socket using TCP/IP' is selected on TCP/IP Out tab "
        "in Configure Outputs.",
        &kPortEdits[2]);
  b.SetMargins(6, 6);
}

// ---- Serial Ports

CConfigureInputsTabSerialPorts::CConfigureInputsTabSerialPorts(CBuildDlg& builder, CProgramSetupData& setup,
                                                               SSerialPortConfig& serialOutput, int& remoteDisplayPort,
                                                               CConfigCTD& holder, int mode)
    : CDynPropertyPage(builder),
      m_setup(setup),
      m_holder(holder),
      m_nMode(mode),
      m_ctdPort(&setup.m_instrumentPort, IDC_CTD_PORT, IDC_CTD_BAUD, IDC_CTD_PARITY, IDC_CTD_DATA_BITS),
      m_serialOutputPort(&serialOutput, IDC_SERIAL_OUT_PORT, IDC_SERIAL_OUT_BAUD, IDC_SERIAL_OUT_PARITY,
                         IDC_SERIAL_OUT_DATA_BITS, IDC_SERIAL_OUT_STOP_BITS),
      m_remoteDisplayPort(&remoteDisplayPort, IDC_REMOTE_DISPLAY_PORT),
      m_waterSamplerPort(&setup.m_waterSampler.m_nPort, IDC_SAMPLER_PORT),
      m_nmeaPort(&setup.m_nNmeaPcSerialPort, IDC_NMEA_PORT, &setup.m_nNmeaPcBaudRate, IDC_NMEA_BAUD) {}

BOOL CConfigureInputsTabSerialPorts::OnInitDialog() {
  // The base class goes first: the controls that the helpers attach to have to exist.
  CDynPropertyPage::OnInitDialog();
  // Mode 0 takes topic 2049; modes 2 and 3, both in Configure Outputs, take 3082.
  SetHelpID(m_nMode ? 3082 : 2049);
  m_ctdPort.Attach(this);
  m_remoteDisplayPort.Attach(this);
  m_serialOutputPort.Attach(this);
  m_waterSamplerPort.Attach(this);
  m_nmeaPort.Attach(this);
  // Has to be set before the next call, as UpdateCtdPortState leaves the controls alone while the
  // page counts as not shown.
  m_bShown = true;
  UpdateCtdPortState();
  // Bit 0 of the mode means read-only: it is set in 3 and clear in 0 and 2. UpdateCtdPortState has
  // already greyed the CTD group by the same bit; this adds the sampler port and the Discover
  // Ports button.
  if (m_nMode & 1) {
    m_ctdPort.Enable(FALSE);
    m_waterSamplerPort.Enable(FALSE);
    for (UINT id : {IDC_CTD_SET_DEFAULTS, IDC_DISCOVER_PORTS})
      if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
  }
  return TRUE;
}

BOOL CConfigureInputsTabSerialPorts::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDC_CTD_SET_DEFAULTS) {
      OnSetDefault();
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_DISCOVER_PORTS) {
      OnDiscoverPorts();
      return TRUE;
    }
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

// The port is unavailable in one case only: a CTD_264PLUS whose computer interface is 1, which the
// note describes as IEEE-488 (GPIB). Without a loaded configuration the port counts as available.
bool CConfigureInputsTabSerialPorts::IsCtdPortAvailable() const {
  const CCTD* configuration = m_holder.GetCTD();
  return !(configuration && configuration->GetCTD_ID() == CTD_264PLUS && configuration->GetComputerInterface() == 1);
}

// May be called at any time after the configuration changes. Before the page is shown it does
// nothing, and OnInitDialog catches up by calling it.
void CConfigureInputsTabSerialPorts::UpdateCtdPortState() {
  const bool available = IsCtdPortAvailable();
  if (!m_bShown) return;
  // A read-only tab keeps its CTD group greyed whatever the instrument.
  const bool editable = available && !(m_nMode & 1);
  m_ctdPort.Enable(editable);
  if (CWnd* button = GetDlgItem(IDC_CTD_SET_DEFAULTS)) button->EnableWindow(editable);
  std::string note;
  if (available) {
    // Only the note is wanted here. The defaults go into a local copy, so that updating the text
    // does not overwrite the port settings in the setup data.
    SSerialPortConfig scratch = m_setup.m_instrumentPort;
    SetInstrumentSerialDefaults(m_holder.GetCTD(), &scratch, &note, m_setup.m_waterSampler.m_nType != 0);
  } else {
    // In Configure Outputs the Instrument Configuration tab belongs to another dialog, so any mode
    // but 0 also names that dialog.
    note = std::string("CTD Serial Port selection is not available because IEEE-488 (GPIB) computer interface was "
                       "selected on Instrument Configuration tab") +
           (m_nMode ? " of Configure Inputs." : ".");
  }
  SetDlgItemText(IDC_CTD_PORT_NOTE, note.c_str());
}

// Writes the defaults straight into the setup data, not just into the controls, so they are there
// before SaveAndValidate runs. The combos are reset afterwards to match; otherwise the next Store
// would work from the old selections.
void CConfigureInputsTabSerialPorts::OnSetDefault() {
  SetInstrumentSerialDefaults(m_holder.GetCTD(), &m_setup.m_instrumentPort, nullptr,
                              m_setup.m_waterSampler.m_nType != 0);
  m_ctdPort.ResetComboValues();
}

// The probe has to come before the refills, which rebuild the lists of all five groups. The wait
// cursor lasts until the function returns.
void CConfigureInputsTabSerialPorts::OnDiscoverPorts() {
  CWaitCursor wait;
  ProbeSerialPorts();
  m_ctdPort.Refill();
  m_remoteDisplayPort.Refill();
  m_serialOutputPort.Refill();
  m_waterSamplerPort.Refill();
  m_nmeaPort.Refill();
}

// Makes no checks of its own: once the page has been shown the result is 1. A 0 means that the
// settings were left as they were because there were no controls to read.
int CConfigureInputsTabSerialPorts::SaveAndValidate() {
  if (!m_bShown) return 0;
  m_ctdPort.Store();
  m_remoteDisplayPort.Store();
  m_serialOutputPort.Store();
  m_waterSamplerPort.Store();
  m_nmeaPort.Store();
  return 1;
}

// ---- TCP/IP Ports

CConfigureInputsTabWindowsSocketsAcq::CConfigureInputsTabWindowsSocketsAcq(CBuildDlg& builder,
                                                                           CProgramSetupData& setup, int mode,
                                                                           int readOnly)
    : CDynPropertyPage(builder), m_setup(setup), m_nMode(mode), m_bReadOnly(readOnly) {}

BOOL CConfigureInputsTabWindowsSocketsAcq::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  for (const SPortEdit& port : kPortEdits) {
    // TRUE shows the value as signed, so a stored -1 appears as "-1" and not as a huge number.
    SetDlgItemInt(port.edit, static_cast<UINT>(m_setup.*port.setting), TRUE);
    if (CWnd* edit = GetDlgItem(port.edit)) edit->EnableWindow(!m_bReadOnly);
  }
  if (m_bReadOnly)
    SetDlgItemText(IDC_PORTS_NOTICE, "Port numbers cannot be changed during data acquisition or playback of archived data.");
  m_bShown = true;
  SetHelpID(m_nMode == 1 ? 2051 : 3076);
  return TRUE;
}

// Checks the edits in table order and stops at the first that fails, after a message and with the
// focus on that edit. On false, `ports` is filled only in part and must not be used.
bool CConfigureInputsTabWindowsSocketsAcq::ReadPorts(int ports[4]) {
  for (int i = 0; i < 4; ++i) {
    const SPortEdit& port = kPortEdits[i];
    CString text;
    GetDlgItemText(port.edit, text);
    char* end = nullptr;
    const long value = std::strtol(text.GetString(), &end, 10);
    // The whole text has to be a number: an empty edit leaves `end` at the start, and "80a" leaves
    // it at the "a". A number too large for a long comes back as the largest or smallest long and
    // is then refused by the range check.
    const bool number = end != text.GetString() && *end == '\0';
    if (!number || value < 1 || value > 65535) {
      const std::string message = "The port for \"" + PortName(port) + "\" must be a number from 1 to 65535.";
      AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
      if (CWnd* edit = GetDlgItem(port.edit)) edit->SetFocus();
      return false;
    }
    ports[i] = static_cast<int>(value);
    // Comparing with the earlier rows is enough to cover every pair. If rows 0 and 2 both hold
    // 49167, the clash is found at row 2, whose edit gets the focus, and the message names both
    // ports.
    for (int j = 0; j < i; ++j)
      if (ports[j] == ports[i]) {
        const std::string message = "The ports for \"" + PortName(kPortEdits[j]) + "\" and \"" + PortName(port) +
                                    "\" must be different.";
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* edit = GetDlgItem(port.edit)) edit->SetFocus();
        return false;
      }
  }
  return true;
}

// Returning FALSE keeps the user on this tab until the ports are valid. A read-only page is not
// checked, so stored values that would fail cannot trap the user here.
BOOL CConfigureInputsTabWindowsSocketsAcq::OnKillActive() {
  int ports[4];
  if (m_bShown && !m_bReadOnly && !ReadPorts(ports)) return FALSE;
  return CDynPropertyPage::OnKillActive();
}

// Checks again, since it does not rely on the tab having been left through OnKillActive. As 0
// stands for both a refused port and a page never shown, a caller that must tell them apart can
// ask WasShown.
int CConfigureInputsTabWindowsSocketsAcq::SaveAndValidate() {
  if (!m_bShown) return 0;
  // A read-only tab shows the stored ports and writes back nothing else.
  if (m_bReadOnly) return 1;
  int ports[4];
  if (!ReadPorts(ports)) return 0;
  // Runs only after all four ports have passed, so a refusal leaves the setup data entirely
  // unchanged.
  for (int i = 0; i < 4; ++i) m_setup.*kPortEdits[i].setting = ports[i];
  return 1;
}

}  // namespace CV2004
