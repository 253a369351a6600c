#pragma once
// The "Set Instrument Time" dialog: UTC or local time, with the computer's
// time in the chosen form shown four times a second. It talks to no
// instrument; the controller starts the worker after OK.
#include <string>

#include "platform/mfc/Afx.h"

namespace ptaf {

class CConfirmSetInstrumentTime : public CDialog {
 public:
  enum { IDD = 211, IDC_RADIO_UTC = 1252, IDC_RADIO_LOCALTIME = 1253, IDC_TIME = 1254 };
  static constexpr const char* kCaption = "Set Instrument Time";
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerMs = 250;
  static void RegisterTemplate();

  explicit CConfirmSetInstrumentTime(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnRadioUTC();
  void OnRadioLocaltime();
  void OnButtonOK();
  void OnCancel() override;

  // 1 UTC, 0 local time.
  int m_bUTC = 1;
  // The time line, as shown.
  std::string m_strTime;

 private:
  void ShowTime();
  DECLARE_MESSAGE_MAP()
};

}  // namespace ptaf
