/*
 * Lays out the split module's Data Setup page and moves its two settings between the controls and
 * the setup object the page points to. The list has to be filled before a setting is loaded,
 * because loading selects an entry by its index.
 */
#include "processing/modules/split/SplitPages.h"

#include "processing/framework/DataPageLayout.h"
#include "processing/modules/split/Split.h"

namespace {

using P = CSplitDataPage;

// The index of an entry is the stored setting, 0 for both casts and 1 for the downcast, so
// reordering these texts would change the meaning of saved setups.
const char* const kOutputFiles[] = {"Upcast and downcast", "Downcast"};
const Stepdeck::SLabelledRow kRows[] = {{P::IDC_OUTPUT_LABEL, "Output files", P::IDC_OUTPUT_FILES, true}};

}  // namespace

CSplitFilePropPage::CSplitFilePropPage(CSplit* module) : CCnvFilePropPageOf<CSplitPsu>(module) {}

int CSplitFilePropPage::CheckInputFile(const std::string& path) {
  CheckInputFileExists(path);
  return 1;
}

void CSplitDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  // The list is made 20 units wider than its longest entry, and the returned control identifier
  // places the check box after it.
  const UINT last = Stepdeck::AddLabelledEdits(b, kRows, 0, b.FindMaxExtent(kOutputFiles, 2) + 20);
  Stepdeck::AddCheckBox(b, IDC_EXCLUDE_BAD, "Exclude scans marked bad", last, 12);
}

CSplitDataPage::CSplitDataPage(CBuildDlg& builder, CSplitPsu* setup, CFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup) {}

std::vector<UINT> CSplitDataPage::ControlIds() const { return {IDC_OUTPUT_FILES, IDC_EXCLUDE_BAD}; }

void CSplitDataPage::InitControls() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT_FILES))) {
    // Clearing first keeps a repeated call from doubling the entries.
    list->ResetContent();
    for (const char* files : kOutputFiles) list->AddString(files);
  }
}

void CSplitDataPage::LoadControls() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT_FILES))) list->SetCurSel(m_pSetup->m_OutputFiles.GetValue());
  CheckDlgButton(IDC_EXCLUDE_BAD, m_pSetup->m_ExcludeMarkedBad ? BST_CHECKED : BST_UNCHECKED);
}

bool CSplitDataPage::ReadControls() {
  // With no entry selected the index is negative, and the setting keeps its old value.
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_OUTPUT_FILES)); list != nullptr && list->GetCurSel() >= 0)
    m_pSetup->m_OutputFiles.SetValue(list->GetCurSel());
  m_pSetup->m_ExcludeMarkedBad = IsDlgButtonChecked(IDC_EXCLUDE_BAD) == BST_CHECKED ? 1 : 0;
  // Neither control can hold an invalid entry, so leaving the page is not refused here.
  return true;
}
