#pragma once
// The "Communication Setup" page: the computer's serial port and the line
// settings of the links, by the kind's sampler and CTD: computer to firing
// controller (fixed at 4800 baud, 7 data bits, even parity for the AFM and
// the Sipper, a baud rate for the Holdfast), computer to CTD through the
// controller, and CTD to controller in real time. A list without a
// selection keeps the setting as it was.
#include "terminals/autofire/ConfigurationPage.h"

namespace ptaf {

class CConfigureComm : public CConfigurationPage {
 public:
  enum : UINT {
    IDC_CONTROLLER_GROUP = 1501,
    IDC_PORT_LABEL = 1502,
    IDC_PORT = 1503,
    IDC_CONTROLLER_BAUD_LABEL = 1504,
    IDC_CONTROLLER_BAUD = 1505,
    IDC_CONTROLLER_BITS_LABEL = 1506,
    IDC_CONTROLLER_BITS = 1507,
    IDC_CONTROLLER_PARITY_LABEL = 1508,
    IDC_CONTROLLER_PARITY = 1509,
    IDC_CTD_GROUP = 1511,
    IDC_CTD_BAUD_LABEL = 1512,
    IDC_CTD_BAUD = 1513,
    IDC_UPLOAD_BAUD_LABEL = 1514,
    IDC_UPLOAD_BAUD = 1515,
    IDC_CTD_BITS_LABEL = 1516,
    IDC_CTD_BITS = 1517,
    IDC_CTD_PARITY_LABEL = 1518,
    IDC_CTD_PARITY = 1519,
    IDC_UPLOAD_NOTE = 1520,
    IDC_REAL_TIME_GROUP = 1521,
    IDC_REAL_TIME_LABEL = 1522,
    IDC_REAL_TIME_BAUD = 1523,
    IDC_REAL_TIME_NOTE = 1524,
  };

  CConfigureComm(int type, CSettings* settings);

  int LoadFromSettings() override;
  int SaveToSettings() override;
  int OnDefault() override;
  int OnPageEntered() override;
  void EnableControls();
  void OnSelchangeCtdBaud();

 protected:
  void BuildTemplate(DLGTEMPLATE& t) override;
  void OnPageCreated() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The kinds whose upload rate follows the firmware flag (TWL 69, TWL 72).
  bool UploadFollowsFirmware() const;
  bool HasCtdGroups() const;
};

}  // namespace ptaf
