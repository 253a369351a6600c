/*
 * Sets the sample mode and interval, with the query controls following the mode and the
 * communication code. OnSetActive enables the modes the instrument's code allows, OnSampleMode
 * writes a click to the instrument at once together with the values that depend on it, and Leave
 * stores the interval and the query group.
 */
#include "tools/endurance/longhaul/PropPage83Sampling.h"

#include "tools/endurance/longhaul/LonghaulResource.h"

using namespace Longhaul;

BEGIN_MESSAGE_MAP(CPropPage83Sampling, CLonghaulPropPage)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_MODE_INTERVAL, IDC_MODE_POLLED_HIGH, &CPropPage83Sampling::OnSampleMode)
END_MESSAGE_MAP()

CPropPage83Sampling::CPropPage83Sampling() : CLonghaulPropPage(IDD_83_SAMPLING) {}

void CPropPage83Sampling::CheckMode(int mode) {
  // Modes 0 to 2 check their own button; any other value, such as 3 or -1, checks the fourth, so
  // the id stays inside the group.
  CheckRadioButton(IDC_MODE_INTERVAL, IDC_MODE_POLLED_HIGH, IDC_MODE_INTERVAL + (mode >= 0 && mode <= 2 ? mode : 3));
}

BOOL CPropPage83Sampling::OnSetActive() {
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  CMooredInstrument* instrument = Instrument();
  // The TWL 83 starts at five minutes, and keeps it even if the page is left at once.
  if (instrument->m_nSampleInterval == -1) instrument->m_nSampleInterval = 300;
  ShowSampleInterval("300");
  const int mode = instrument->m_nSampleMode;
  switch (instrument->GetRealTimeComms()) {
    case 0: ShowQueryGroup(false); break;
    case 1:
      ShowQueryGroup(false);
      Enable(IDC_MODE_INTERVAL, true);
      Enable(IDC_MODE_CONTINUOUS, true);
      Enable(IDC_MODE_POLLED_LOW, false);
      Enable(IDC_MODE_POLLED_HIGH, false);
      break;
    default:
      // Code 2 shows the query group in every mode, other codes here only in mode 0. Code 3 with
      // mode 2, for example, hides the communication rate.
      if (instrument->GetRealTimeComms() == 2 || mode == 0) {
        ShowQueryGroup(true);
      } else {
        Show(IDC_COMM_RATE_LABEL, false);
        Show(IDC_COMM_RATE, false);
      }
      Enable(IDC_MODE_INTERVAL, true);
      Enable(IDC_MODE_CONTINUOUS, false);
      Enable(IDC_MODE_POLLED_LOW, true);
      Enable(IDC_MODE_POLLED_HIGH, true);
      break;
  }
  CheckMode(mode);
  ShowQueryValues();
  ShowReport();
  return CPropertyPage::OnSetActive();
}

void CPropPage83Sampling::OnSampleMode(UINT id) {
  CMooredInstrument* instrument = Instrument();
  const int mode = static_cast<int>(id) - IDC_MODE_INTERVAL;
  instrument->m_nSampleMode = mode;
  if (mode == 0 && instrument->GetCommType() != 0) ShowQueryGroup(true);
  // Mode 1 has no interval, so the field and the entry are zeroed together and the screen agrees
  // with the instrument.
  if (mode == 1) {
    instrument->m_nSampleInterval = 0;
    SetText(IDC_INTERVAL, "0");
  }
  if (mode >= 2) {
    instrument->m_nCommunicationsPerHour = 0;
    Show(IDC_COMM_RATE_LABEL, false);
    Show(IDC_COMM_RATE, false);
  }
  CheckMode(mode);
}

LRESULT CPropPage83Sampling::Leave(bool next) {
  // A refused interval returns before the query group is stored.
  if (!StoreSampleInterval(next)) return -1;
  StoreQueryGroup();
  return 0;
}
