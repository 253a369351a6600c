/*
 * Asks for the battery and, where the instrument needs them, the deployment temperature, pressure
 * and Tau20. OnSetActive hides those entries, then shows either the temperature alone or the whole
 * group, and Leave tests the same two conditions in the same order, so it checks only what was
 * shown. Values go to the instrument one by one as they pass, so a later failure does not undo
 * earlier ones.
 */
#include "tools/endurance/longhaul/PropPageBatterySelect.h"

#include "platform/os/NumberFormat.h"
#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/longhaul/LonghaulWizPropSheet.h"

using namespace Longhaul;

namespace {

constexpr int kPumpTimeEntries[] = {IDC_TEMP_LABEL, IDC_TEMP, IDC_PRESS_LABEL, IDC_PRESS,
                                    IDC_TAU_LABEL,  IDC_TAU,  IDC_TAU_NOTE};

// Tau20 as the calibration sheets give it: the membrane sensor's typical
// range, and a wider one for the optical sensor's factory value.
struct TauRange {
  double low, high;
};
// Model 5 has the narrow range: a Tau20 of 7 is refused there but accepted for model 6.
TauRange TauRangeOf(int model) { return model == 5 ? TauRange{4.0, 6.5} : TauRange{1.0, 10.0}; }

}  // namespace

CPropPageBatterySelect::CPropPageBatterySelect() : CLonghaulPropPage(IDD_BATTERY) {}

BOOL CPropPageBatterySelect::OnSetActive() {
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  CMooredInstrument* instrument = Instrument();
  const int model = instrument->GetInstrumentNumber();
  if (model == 5) {
    SetText(IDC_TAU_LABEL, "Tau20 From Oxygen Calibration Sheet");
    SetText(IDC_TAU_NOTE, "Note: Typical value for Tau20 = 5.5; range from 4 to 6.5.");
  } else if (model == 6) {
    SetText(IDC_TAU_LABEL, "Oxygen Tau20 (value programmed at factory):");
    SetText(IDC_TAU_NOTE, "Note: Tau20 = 5.5 except where noted.");
    SetText(IDC_TAU, tw::os::CrtFormat("%lf", instrument->GetDeploymentTau()));
  } else {
    SetText(IDC_TAU_LABEL, "");
    SetText(IDC_TAU_NOTE, "");
  }
  for (int id : kPumpTimeEntries) Show(id, false);
  std::string title = "Battery Type";
  CComboBox& list = List(IDC_BATTERY_TYPE);
  list.ResetContent();
  const int choices = instrument->GetBatterySelect();
  // With fewer than two choices the list still gets the name of battery 0, so there is an entry to
  // select although the user cannot change it.
  if (choices < 2) {
    list.AddString(instrument->m_batteries[0].strName.c_str());
    list.EnableWindow(FALSE);
  } else {
    // The second limit keeps the index inside m_batteries even if the instrument reports more
    // choices than the array holds.
    for (int i = 0; i < choices && i < CMooredInstrument::kBatteries; ++i)
      list.AddString(instrument->m_batteries[i].strName.c_str());
  }
  // Entry 0 is the fallback, because a deployed battery of -1 means none is set and passing -1 on
  // would clear the selection.
  list.SetCurSel(0);
  if (instrument->GetDeployedBattery() != -1) list.SetCurSel(instrument->GetDeployedBattery());
  // Tested before the oxygen case, so an instrument that meets both conditions shows only the
  // temperature.
  if (instrument->GetNeedsDeploymentTemp() == 1) {
    Show(IDC_TEMP_LABEL, true);
    Show(IDC_TEMP, true);
    SetText(IDC_TEMP, tw::os::CrtFormat("%4.1lf", instrument->GetDeploymentTemp()));
  } else if (instrument->GetHasIDO() == 1) {
    title = "Battery Type and Pump Time Parameters";
    for (int id : kPumpTimeEntries) Show(id, true);
  }
  ShowReport();
  Sheet()->SetTitle(title.c_str());
  return CPropertyPage::OnSetActive();
}

// The member pointer lets one check serve the three setters. Both limits are inclusive, so -5 and
// 40 pass as temperatures, and a failure leaves the instrument's old value in place.
bool CPropPageBatterySelect::StoreRange(int id, double low, double high, void (CMooredInstrument::*set)(double)) {
  double value = 0;
  if (!ScanDouble(id, value) || value < low || value > high) return false;
  (Instrument()->*set)(value);
  return true;
}

LRESULT CPropPageBatterySelect::Leave(bool next) {
  CMooredInstrument* instrument = Instrument();
  // Stored before the checks, so the choice stays even if the page is held, and the pump test at
  // the end can read it back from the instrument.
  instrument->SetDeployedBattery(List(IDC_BATTERY_TYPE).GetCurSel());
  const char* const temperatureRange = "Deployment temperature must be between -5 and 40 degrees C";
  if (instrument->GetNeedsDeploymentTemp() == 1) {
    double value = 0;
    if (!ScanDouble(IDC_TEMP, value)) {
      Tell("Please enter a number for 'Approximate Deployment Temperature (deg C)'.");
      SelectEntry(IDC_TEMP);
      return -1;
    }
    // The entry has already scanned as a number, so a failure here means it is out of range and
    // the message fits.
    if (!StoreRange(IDC_TEMP, -5, 40, &CMooredInstrument::SetDeploymentTemp)) {
      if (!next) return 0;
      Tell(temperatureRange);
      SelectEntry(IDC_TEMP);
      return -1;
    }
  } else if (instrument->GetHasIDO() == 1) {
    // On the way back a value that fails is skipped and the remaining entries still get their
    // chance to be stored.
    if (!StoreRange(IDC_TEMP, -5, 40, &CMooredInstrument::SetDeploymentTemp) && next) {
      Tell(temperatureRange);
      SelectEntry(IDC_TEMP);
      return -1;
    }
    if (!StoreRange(IDC_PRESS, 1, 7000, &CMooredInstrument::SetDeploymentPress) && next) {
      Tell("Deployment pressure must be between 1 and 7000 decibars");
      return -1;
    }
    const TauRange tau = TauRangeOf(instrument->GetInstrumentNumber());
    if (!StoreRange(IDC_TAU, tau.low, tau.high, &CMooredInstrument::SetDeploymentTau)) {
      if (!next) return 0;
      Tell(tw::os::CrtFormat("Tau20 must be between %g and %g seconds", tau.low, tau.high));
      return -1;
    }
  }
  if (!next) return 0;
  // The lithium packs cannot feed the larger pumps.
  const int battery = instrument->GetDeployedBattery(), pump = instrument->m_nDeployedPump;
  const int model = instrument->GetInstrumentNumber();
  // Battery 0 goes with any pump. With battery 1 and pump 1, model 1 passes because it refuses
  // only pumps above 1, while model 2 is refused because it allows only pump 0.
  const bool refused = ((model == 0 || model == 1) && battery > 0 && pump > 1) || (model == 2 && battery > 0 && pump > 0);
  if (refused) {
    Tell("TWL 8T or 8P pump not compatible with lithium battery packs.");
    return -1;
  }
  return 0;
}
