/*
 * Lets the user choose how the instrument samples, offering the controls that suit its
 * communication code from GetRealTimeComms. OnSetActive lays the page out from the instrument, the
 * click handlers write the sampling type and transmit flag to it at once, and Leave stores the
 * remaining entries. A click is therefore not undone by going back.
 */
#include "tools/endurance/longhaul/PropPage81Sampling.h"

#include "tools/endurance/longhaul/LonghaulResource.h"

using namespace Longhaul;

BEGIN_MESSAGE_MAP(CPropPage81Sampling, CLonghaulPropPage)
  ON_BN_CLICKED(IDC_TRANSMIT_RT, &CPropPage81Sampling::OnTransmitRealTime)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_AUTONOMOUS, IDC_SERIAL_SYNC, &CPropPage81Sampling::OnSamplingType)
END_MESSAGE_MAP()

CPropPage81Sampling::CPropPage81Sampling() : CLonghaulPropPage(IDD_81_SAMPLING) {}

// With code 1, the firmware ranges that can transmit in real time offer it
// for the sampling types they transmit with.
void CPropPage81Sampling::ShowTransmitForFirmware() {
  // Model 3 with firmware 4 shows the box for type 0 only, while model 4 with firmware 4 shows it
  // for types 0 and 2. A combination that matches neither branch leaves the box's visibility as it
  // was.
  const CMooredInstrument* instrument = Instrument();
  const int model = instrument->GetInstrumentNumber(), firmware = instrument->GetFirmwareRev();
  const int type = instrument->m_nSamplingType;
  if ((model == 3 && firmware > 3) || (model == 4 && firmware == 3)) Show(IDC_TRANSMIT_RT, type == 0);
  else if (model == 4 && firmware == 4) Show(IDC_TRANSMIT_RT, type == 0 || type == 2);
}

BOOL CPropPage81Sampling::OnSetActive() {
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  CMooredInstrument* instrument = Instrument();
  // Hidden for every code at first; during this layout only code 5 can bring it back, through
  // OnTransmitRealTime.
  Show(IDC_RECEIVE_LINE, false);
  const int type = instrument->m_nSamplingType;
  switch (instrument->GetRealTimeComms()) {
    case 0:
      ShowQueryGroup(false);
      Show(IDC_TRANSMIT_RT, false);
      break;
    case 1:
      ShowQueryGroup(false);
      Enable(IDC_SERIAL_SYNC, true);
      ShowTransmitForFirmware();
      SetCheck(IDC_TRANSMIT_RT, instrument->m_bTransmitRealTime == 1);
      break;
    case 2:
      ShowQueryGroup(true);
      Enable(IDC_SERIAL_SYNC, true);
      Show(IDC_TRANSMIT_RT, false);
      break;
    case 3:
      ShowQueryGroup(true);
      Enable(IDC_SERIAL_SYNC, false);
      Show(IDC_TRANSMIT_RT, false);
      break;
    case 4:
      ShowQueryGroup(true);
      Enable(IDC_SERIAL_SYNC, false);
      Show(IDC_TRANSMIT_RT, false);
      // Polled sampling needs firmware index 1 or higher, except on model 6, which has it at any
      // firmware.
      Enable(IDC_POLLED, instrument->GetFirmwareRev() > 0 || instrument->GetInstrumentNumber() == 6);
      break;
    case 5:
      ShowQueryGroup(false);
      Enable(IDC_SERIAL_SYNC, true);
      Show(IDC_TRANSMIT_RT, true);
      Enable(IDC_TRANSMIT_RT, type != 1);
      SetCheck(IDC_TRANSMIT_RT, instrument->m_bTransmitRealTime == 1);
      SetCheck(IDC_RECEIVE_LINE, instrument->m_bReceiveLineValid != 0);
      // Setting a check from code sends no click, so the handler is called directly to show or
      // hide the receive line. It runs after both boxes are set because it reads the transmit box
      // and, when that is clear, also clears the receive line.
      OnTransmitRealTime();
      break;
    case 6:
      ShowQueryGroup(false);
      Enable(IDC_SERIAL_SYNC, true);
      Show(IDC_TRANSMIT_RT, true);
      Enable(IDC_TRANSMIT_RT, type != 1);
      // The flag is forced before the next line reads it, so polled sampling shows a checked box
      // that the user cannot change.
      if (type == 1) instrument->m_bTransmitRealTime = 1;
      SetCheck(IDC_TRANSMIT_RT, instrument->m_bTransmitRealTime == 1);
      break;
    default: break;
  }
  // Either capability brings up the same entry, and Leave writes its number to both m_nNAvg and
  // m_nNCycles.
  const bool navg = instrument->GetHasNAvg() != 0 || instrument->GetHasNCyles() != 0;
  Show(IDC_NCYCLES_LABEL, navg);
  Show(IDC_NCYCLES, navg);
  if (navg) SetText(IDC_NCYCLES, std::to_string(instrument->m_nNAvg));
  // The radio ids must stay consecutive: type 1 checks the button at IDC_AUTONOMOUS + 1, and
  // OnSamplingType subtracts the same base to get the type back.
  CheckRadioButton(IDC_AUTONOMOUS, IDC_SERIAL_SYNC, IDC_AUTONOMOUS + type);
  ShowSampleInterval("600");
  ShowQueryValues();
  ShowReport();
  return CPropertyPage::OnSetActive();
}

// Takes the flag from the box as it stands, so callers must set the check first. Unchecking also
// drops the receive line, which keeps m_bReceiveLineValid from staying set without real-time
// transmission.
void CPropPage81Sampling::OnTransmitRealTime() {
  CMooredInstrument* instrument = Instrument();
  if (IsChecked(IDC_TRANSMIT_RT)) {
    instrument->m_bTransmitRealTime = 1;
    if (instrument->GetRealTimeComms() == 5) Show(IDC_RECEIVE_LINE, true);
  } else {
    instrument->m_bTransmitRealTime = 0;
    instrument->m_bReceiveLineValid = 0;
    SetCheck(IDC_RECEIVE_LINE, false);
    Show(IDC_RECEIVE_LINE, false);
  }
}

void CPropPage81Sampling::OnSamplingType(UINT id) {
  CMooredInstrument* instrument = Instrument();
  const int type = static_cast<int>(id) - IDC_AUTONOMOUS;
  instrument->m_nSamplingType = type;
  CheckRadioButton(IDC_AUTONOMOUS, IDC_SERIAL_SYNC, static_cast<int>(id));
  const int code = instrument->GetRealTimeComms();
  const bool polled = type == 1;
  // The box is checked for polled sampling, which always answers in real time.
  if (code == 1 && instrument->GetRealTimeTransmit() != 0) {
    SetCheck(IDC_TRANSMIT_RT, polled);
    Show(IDC_TRANSMIT_RT, type == 0);
    instrument->m_bTransmitRealTime = type == 0 ? 0 : 1;
  } else if (code == 5) {
    SetCheck(IDC_TRANSMIT_RT, polled);
    Enable(IDC_TRANSMIT_RT, !polled);
    instrument->m_bTransmitRealTime = polled ? 1 : 0;
    // Shows or hides the receive line to match the new check. With code 5, choosing polled gives a
    // checked, disabled box and flag 1; going back to type 0 gives a clear, enabled box, flag 0
    // and no receive line.
    OnTransmitRealTime();
  } else if (code == 6) {
    Enable(IDC_TRANSMIT_RT, !polled);
    SetCheck(IDC_TRANSMIT_RT, polled);
    Show(IDC_TRANSMIT_RT, true);
    instrument->m_bTransmitRealTime = polled ? 1 : 0;
  } else if (type != 0) {
    // For the remaining cases type 0 leaves the flag alone, and other types clear it.
    instrument->m_bTransmitRealTime = 0;
  }
}

// Returns 0 to let the user go and -1 to hold the page. A bad count holds it only on the way
// forward; on the way back the old count is kept.
LRESULT CPropPage81Sampling::Leave(bool next) {
  CMooredInstrument* instrument = Instrument();
  instrument->m_bReceiveLineValid = IsChecked(IDC_RECEIVE_LINE) ? 1 : 0;
  if (!StoreSampleInterval(next)) return -1;
  if (instrument->GetHasNAvg() != 0 || instrument->GetHasNCyles() != 0) {
    unsigned n = 0;
    // Both limits are inclusive, and text that does not scan as a number is treated like a number
    // out of range.
    if (ScanUnsigned(IDC_NCYCLES, n) && static_cast<unsigned>(instrument->GetMinNAvg()) <= n &&
        n <= static_cast<unsigned>(instrument->GetMaxNAvg())) {
      instrument->m_nNAvg = static_cast<int>(n);
      instrument->m_nNCycles = static_cast<int>(n);
    } else if (next) {
      Tell(instrument->GetNAvgWarn());
      return -1;
    }
  }
  StoreQueryGroup();
  return 0;
}
