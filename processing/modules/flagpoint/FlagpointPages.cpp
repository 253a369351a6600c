/*
 * Lays out the Data Setup page and moves offset and duration between its edit boxes and the setup
 * object. BuildTemplate must fill the template before a page is constructed from it. LoadControls
 * copies the setup into the boxes, and ReadControls copies them back once both have been accepted.
 */
#include "processing/modules/flagpoint/FlagpointPages.h"

#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/flagpoint/FlagpointData.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/modules/flagpoint/Flagpoint.h"

namespace {

using P = CFlagpointDataPage;
using FlagpointRules::kDuration;

const Stepdeck::SLabelledRow kRows[] = {
    {P::IDC_OFFSET_LABEL, "Offset [scans]", P::IDC_OFFSET},
    {P::IDC_DURATION_LABEL, kDuration.name, P::IDC_DURATION},
};

}  // namespace

CFlagpointFilePropPage::CFlagpointFilePropPage(CFlagpoint* module) : CFilePropPageOf<CFlagpointPsu>(module) {}

void CFlagpointDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  Stepdeck::AddLabelledEdits(b, kRows, 0);
}

CFlagpointDataPage::CFlagpointDataPage(CBuildDlg& builder, CFlagpointPsu* setup, CFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup) {}

void CFlagpointDataPage::LoadControls() {
  TWUtility::IntToEdit(m_pSetup->m_Offset, GetDlgItem(IDC_OFFSET));
  TWUtility::IntToEdit(m_pSetup->m_Duration, GetDlgItem(IDC_DURATION));
}

bool CFlagpointDataPage::ReadControls() {
  // Works on local copies so that a refusal changes nothing: offset 3 with duration 0 fails on the
  // duration, and the stored offset stays as it was.
  int offset = m_pSetup->m_Offset, duration = m_pSetup->m_Duration;
  if (!TWUtility::EditToInt(GetDlgItem(IDC_OFFSET), offset, "Offset [scans]") ||
      !TWUtility::EditToIntRule(GetDlgItem(IDC_DURATION), duration, kDuration))
    return false;
  m_pSetup->m_Offset = offset;
  m_pSetup->m_Duration = duration;
  return true;
}
