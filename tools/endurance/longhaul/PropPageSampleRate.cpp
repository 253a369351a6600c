/*
 * Shows the interval, NCycles, delay and query fields that the instrument supports and stores them
 * when the page is left. Activation hides what does not apply, and Leave asks the same capability
 * getters again, so a hidden NCycles or delay field is not read. A refusal returns -1, which keeps
 * the page up.
 */
#include "tools/endurance/longhaul/PropPageSampleRate.h"

#include "platform/os/NumberFormat.h"
#include "tools/endurance/longhaul/LonghaulResource.h"

using namespace Longhaul;

CPropPageSampleRate::CPropPageSampleRate() : CLonghaulPropPage(IDD_SAMPLE_RATE) {}

BOOL CPropPageSampleRate::OnSetActive() {
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  CMooredInstrument* instrument = Instrument();
  const bool before = instrument->GetHasDelayBeforeSampling() != 0;
  const bool after = instrument->GetHasDelayAfterSampling() != 0;
  const bool ncycles = instrument->GetHasNCyles() != 0;
  Show(IDC_DELAY_BEFORE_LABEL, before);
  Show(IDC_DELAY_BEFORE, before);
  Show(IDC_DELAY_AFTER_LABEL, after);
  Show(IDC_DELAY_AFTER, after);
  Show(IDC_NCYCLES_LABEL, ncycles);
  Show(IDC_NCYCLES, ncycles);
  ShowQueryGroup(instrument->GetRealTimeComms() != 0);
  SetText(IDC_DELAY_BEFORE, tw::os::CrtFormat("%4.1lf", instrument->m_dDelayBeforeSampling));
  SetText(IDC_DELAY_AFTER, tw::os::CrtFormat("%4.1lf", instrument->m_dDelayAfterSampling));
  SetText(IDC_NCYCLES, std::to_string(instrument->m_nNCycles));
  ShowSampleInterval("600");
  ShowQueryValues();
  ShowReport();
  return CPropertyPage::OnSetActive();
}

LRESULT CPropPageSampleRate::Leave(bool next) {
  CMooredInstrument* instrument = Instrument();
  if (!StoreSampleInterval(next)) return -1;
  if (instrument->GetHasNCyles() != 0) {
    unsigned n = 0;
    const bool scanned = ScanUnsigned(IDC_NCYCLES, n);
    // With limits of 1 and 100, an entry of 101 brings the warning on Next; on Back it is skipped
    // and the earlier count stays.
    if (scanned && static_cast<unsigned>(instrument->GetMinNCycles()) <= n &&
        n <= static_cast<unsigned>(instrument->GetMaxNCycles())) {
      instrument->m_nNCycles = static_cast<int>(n);
    } else if (next) {
      Tell(instrument->GetNCycleWarn());
      return -1;
    }
    // An odd count that is in range has been stored by now; the page still stays.
    if (next && instrument->GetNeedsEvenNCyles() != 0 && n % 2 == 1) {
      Tell("NCycles must be an even number");
      return -1;
    }
  }
  // The delays come after the refusals, so a refused Next leaves them unchanged, while Back
  // reaches them even with an odd count.
  if (instrument->GetHasDelayBeforeSampling() != 0) ScanDouble(IDC_DELAY_BEFORE, instrument->m_dDelayBeforeSampling);
  if (instrument->GetHasDelayAfterSampling() != 0) ScanDouble(IDC_DELAY_AFTER, instrument->m_dDelayAfterSampling);
  StoreQueryGroup();
  return 0;
}
