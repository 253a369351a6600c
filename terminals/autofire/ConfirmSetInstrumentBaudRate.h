#pragma once
// The "Set Instrument Baud Rate" dialog: the new rate chosen from the rates
// of the configuration in use (those of the TWL 69plus V2's configuration
// without settings). It talks to no instrument; the controller starts the
// worker after OK.
#include "platform/mfc/Afx.h"

namespace ptaf {

class CConfirmSetInstrumentBaudRate : public CDialog {
 public:
  enum { IDD = 215, IDC_BAUD_RATE = 1250, IDC_BAUD_RATE_LABEL = 1251 };
  static constexpr const char* kCaption = "Set Instrument Baud Rate";
  static void RegisterTemplate();

  // `configurationType`: whose rates the list offers.
  CConfirmSetInstrumentBaudRate(int configurationType, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The rate proposed before the dialog opens; the rate chosen after OK.
  int m_nBaudRate = 0;

 private:
  int m_nConfigurationType;
};

}  // namespace ptaf
