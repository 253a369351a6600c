#pragma once
// The TCP/IP Ports dialog (template 208): the address of the computer that
// runs Castview and its three ports. A port must be 1 to 65535: an empty or
// out-of-range port is refused with a message and the dialog stays open.
#include <cstdint>

#include "platform/mfc/Afx.h"

namespace CVRem {

class CRemoteProgramSetupData;

inline constexpr UINT IDD_TCPIP_PORTS = 208;
inline constexpr UINT IDC_CASTVIEW_ADDRESS = 1136;
inline constexpr UINT IDC_DATA_PORT = 1137;
inline constexpr UINT IDC_COMMAND_PORT = 1133;
inline constexpr UINT IDC_STATUS_PORT = 1138;

class CConfigureServerAddress : public CDialog {
 public:
  CConfigureServerAddress(CWnd* parent, bool dataConnected, bool bottleFireConnected);

  int32_t m_nAddress = 0x7F000001;
  int m_nDataPort = 49161;
  int m_nCommandPort = 49167;
  int m_nStatusPort = 49168;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  bool m_bDataConnected;
  bool m_bBottleFireConnected;
};

// Runs the dialog on the setup's address and ports; on OK stores them and
// sets `changed` when any differs. The dialog's result.
INT_PTR RunTcpIpPortsDialog(CWnd* parent, CRemoteProgramSetupData& setup, bool dataConnected,
                            bool bottleFireConnected, bool* changed);

}  // namespace CVRem
