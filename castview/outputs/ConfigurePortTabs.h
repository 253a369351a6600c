#pragma once
// The Serial Ports and TCP/IP Ports tabs, shared by Configure Inputs and
// Configure Outputs. The serial tab edits the CTD's, the water sampler's,
// the serial data output's, the remote display's and the NMEA ports; the
// TCP/IP tab the two remote bottle-firing ports and the two data ports.
#include "castview/outputs/SerialPortSelection.h"
#include "platform/builddlg/DynDlg.h"

class CConfigCTD;

namespace CV2004 {

class CProgramSetupData;

// Serial Ports tab controls.
enum ESerialPortsTabControl : UINT {
  IDC_CTD_PORT_GROUP = 16001, IDC_CTD_PORT_LABEL = 16002, IDC_CTD_PORT = 16003, IDC_CTD_BAUD_LABEL = 16004,
  IDC_CTD_BAUD = 16005, IDC_CTD_DATA_BITS_LABEL = 16006, IDC_CTD_DATA_BITS = 16007, IDC_CTD_PARITY_LABEL = 16008,
  IDC_CTD_PARITY = 16009, IDC_CTD_PORT_NOTE = 16010, IDC_CTD_SET_DEFAULTS = 16011, IDC_DISCOVER_PORTS = 16012,
  IDC_SERIAL_OUT_GROUP = 16021, IDC_SERIAL_OUT_PORT_LABEL = 16022, IDC_SERIAL_OUT_PORT = 16023,
  IDC_SERIAL_OUT_BAUD_LABEL = 16024, IDC_SERIAL_OUT_BAUD = 16025, IDC_SERIAL_OUT_DATA_BITS_LABEL = 16026,
  IDC_SERIAL_OUT_DATA_BITS = 16027, IDC_SERIAL_OUT_PARITY_LABEL = 16028, IDC_SERIAL_OUT_PARITY = 16029,
  IDC_SERIAL_OUT_NOTE = 16030, IDC_SERIAL_OUT_STOP_BITS_LABEL = 16031, IDC_SERIAL_OUT_STOP_BITS = 16032,
  IDC_SAMPLER_PORT_GROUP = 16041, IDC_SAMPLER_PORT_LABEL = 16042, IDC_SAMPLER_PORT = 16043,
  IDC_SAMPLER_PORT_NOTE = 16044, IDC_REMOTE_DISPLAY_GROUP = 16061, IDC_REMOTE_DISPLAY_PORT_LABEL = 16062,
  IDC_REMOTE_DISPLAY_PORT = 16063, IDC_REMOTE_DISPLAY_NOTE = 16064, IDC_NMEA_PORT_GROUP = 16071,
  IDC_NMEA_PORT_LABEL = 16072, IDC_NMEA_PORT = 16073, IDC_NMEA_BAUD_LABEL = 16074, IDC_NMEA_BAUD = 16075,
  IDC_NMEA_PORT_NOTE = 16076,
};

// TCP/IP Ports tab controls (the notice is shared with the water sampler tab).
enum ETcpIpPortsTabControl : UINT {
  IDC_PORTS_NOTICE = 13097, IDC_BOTTLE_FIRE_HEADING = 13105, IDC_COMMAND_PORT_LABEL = 13106,
  IDC_COMMAND_PORT = 13107, IDC_STATUS_PORT_LABEL = 13108, IDC_STATUS_PORT = 13109,
  IDC_PUBLISHING_HEADING = 13110, IDC_CONVERTED_PORT_LABEL = 13111, IDC_CONVERTED_PORT = 13112,
  IDC_RAW_PORT_LABEL = 13113, IDC_RAW_PORT = 13114, IDC_PUBLISHING_NOTE = 13218, IDC_BOTTLE_FIRE_NOTE = 13219,
  IDC_BOTTLE_FIRE_BOX = 13222, IDC_PUBLISHING_BOX = 13223,
};

// The width, in dialog units, of the configuration tabs' port groups.
inline constexpr int kPortGroupWidth = 332;

void BuildSerialPortsTabTemplate(CBuildDlg& builder);
void BuildTcpIpPortsTabTemplate(CBuildDlg& builder);
// The height in dialog units a note of that text needs at that width.
int NoteHeight(const CBuildDlg& builder, const char* text, int width);

class CConfigureInputsTabSerialPorts : public CDynPropertyPage {
 public:
  // `mode` 0 in Configure Inputs; 2 in Configure Outputs, 3 there while it is read-only.
  CConfigureInputsTabSerialPorts(CBuildDlg& builder, CProgramSetupData& setup, SSerialPortConfig& serialOutput,
                                 int& remoteDisplayPort, CConfigCTD& holder, int mode);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Enables the CTD group by the loaded configuration and updates its note.
  void UpdateCtdPortState();
  void OnSetDefault();
  void OnDiscoverPorts();
  // Stores every group; 0 (nothing stored) when the tab was never shown.
  int SaveAndValidate();
  bool WasShown() const { return m_bShown; }

 private:
  bool IsCtdPortAvailable() const;

  CProgramSetupData& m_setup;
  CConfigCTD& m_holder;
  int m_nMode;
  bool m_bShown = false;
  CSerialPortCombos m_ctdPort;
  CSerialPortCombosEx m_serialOutputPort;
  CSerialPortSingle m_remoteDisplayPort;
  CSerialPortSingle m_waterSamplerPort;
  CSerialPortNMEA m_nmeaPort;
};

class CConfigureInputsTabWindowsSocketsAcq : public CDynPropertyPage {
 public:
  // `mode` 1 in Configure Inputs, 0 in Configure Outputs (help only).
  CConfigureInputsTabWindowsSocketsAcq(CBuildDlg& builder, CProgramSetupData& setup, int mode, int readOnly);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  // Stores the four ports; 0 when the tab was never shown or a port is
  // refused (outside 1 to 65535, or the same as another): the user is told
  // which, and the edit gets the focus.
  int SaveAndValidate();
  bool WasShown() const { return m_bShown; }

 private:
  // Reads the edits; false after telling the user about the first refused one.
  bool ReadPorts(int ports[4]);

  CProgramSetupData& m_setup;
  int m_nMode;
  int m_bReadOnly;
  bool m_bShown = false;
};

}  // namespace CV2004
