#pragma once
// The first-run dialog: shown when there is no setup to start with, it asks
// for the sampler and CTD configuration and the serial port. It cannot be
// cancelled: however it is closed, the choice it shows is taken.
#include <string>

#include "platform/mfc/Afx.h"

namespace ptaf {

class CSetupIniNotFound : public CDialog {
 public:
  enum {
    IDD = 194,
    IDC_CONFIGURATION = 1119,
    IDC_PORT = 1120,
    IDC_MESSAGE = 1121,
    IDC_CONFIGURATION_LABEL = 1122,
    IDC_PORT_LABEL = 1123,
  };
  static constexpr const char* kCaption = "PortalkAF2 Setup";
  static void RegisterTemplate();

  explicit CSetupIniNotFound(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // Zero-based.
  int m_nPort = 0;
  int m_nConfigurationType = 11;
  // The settings file whose "Serial Port Settings" "port" picks the port shown.
  std::string m_strIniFile;
  std::string m_strMessage =
      "The initialization file, PortalkAF.ini was not found, or did not contain essential information.  Please enter "
      "the following setup information.\n\n**IMPORTANT: To complete setup, review the configuration settings for your "
      "instrument type from the Configure Menu list.";

 private:
  void TakeChoice();
  HICON m_hIcon = nullptr;
  int m_nShownType = 11;
};

}  // namespace ptaf
