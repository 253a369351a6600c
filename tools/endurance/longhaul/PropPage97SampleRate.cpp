/*
 * Edits the fractional sample interval of a CTWL97, storing it only when it lies within the
 * logger's own limits. For another instrument OnSetActive returns FALSE and Leave stores nothing.
 */
#include "tools/endurance/longhaul/PropPage97SampleRate.h"

#include "platform/os/NumberFormat.h"
#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/qle/TWL83.h"

using namespace Longhaul;

CPropPage97SampleRate::CPropPage97SampleRate() : CLonghaulPropPage(IDD_97_SAMPLE_RATE) {}

BOOL CPropPage97SampleRate::OnSetActive() {
  auto* logger = dynamic_cast<CTWL97*>(Instrument());
  if (!logger) return FALSE;
  SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
  const double interval = logger->Get97SampleInterval();
  // Intervals below one second keep a decimal, so 0.5 shows as "0.5" and 30 as "30".
  SetText(IDC_INTERVAL, tw::os::CrtFormat(interval < 1 ? "%1.1lf" : "%1.0lf", interval));
  ShowReport();
  return CPropertyPage::OnSetActive();
}

LRESULT CPropPage97SampleRate::Leave(bool next) {
  auto* logger = dynamic_cast<CTWL97*>(Instrument());
  if (!logger) return 0;
  double value = 0;
  // Unreadable text counts as 0 and goes through the same range test; when going back, a failed
  // test just keeps the old interval.
  if (!ScanDouble(IDC_INTERVAL, value)) value = 0;
  if (logger->Get97MinSampleInterval() <= value && value <= logger->Get97MaxSampleInterval()) {
    logger->Set97SampleInterval(value);
    return 0;
  }
  if (!next) return 0;
  Tell("Sample interval must be between 0.5 and 32400 seconds.");
  return -1;
}
