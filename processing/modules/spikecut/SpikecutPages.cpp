/*
 * Lets the user set the wild edit limits and choose the variables to clean. CheckInputFile, the
 * selection button and CanStartProcessing share two arrays in the setup: the file's variables and
 * one flag for each. The numeric settings go to the controls in LoadControls and come back in
 * ReadControls, while the selection dialog is given the setup's arrays directly.
 */
#include "processing/modules/spikecut/SpikecutPages.h"

#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/spikecut/SpikecutData.h"
#include "processing/framework/CalcListSelectDlg.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/modules/spikecut/Spikecut.h"

namespace {

using P = CSpikecutDataPage;
namespace R = SpikecutRules;

// Labels are taken from the rules that ReadControls applies, so a field and its rule carry the
// same name.
const Stepdeck::SLabelledRow kRows[] = {
    {P::IDC_PASS_ONE_LABEL, R::kStdDevPassOne.name, P::IDC_PASS_ONE},
    {P::IDC_PASS_TWO_LABEL, R::kStdDevPassTwo.name, P::IDC_PASS_TWO},
    {P::IDC_BLOCK_LABEL, R::kScansPerBlock.name, P::IDC_SCANS_PER_BLOCK},
    {P::IDC_DELTA_LABEL, R::kMinDelta.name, P::IDC_MIN_DELTA},
};

}  // namespace

CSpikecutFilePropPage::CSpikecutFilePropPage(CSpikecut* module) : CCnvFilePropPageOf<CSpikecutPsu>(module) {}

int CSpikecutFilePropPage::CheckInputFile(const std::string& path) {
  return TakeFileVariables(path, kUnfilterableVariables, Setup().m_CalcArray, Setup().m_SelectArray, 1);
}

// One nonzero flag is enough: {0, 0, 1} may start, while {0, 0} or an empty array is refused. The
// button's id goes along with the message.
int CSpikecutFilePropPage::CanStartProcessing() {
  for (int flag : Setup().m_SelectArray)
    if (flag != 0) return 1;
  return RefuseNothingToDo("Wild edit variables have not been selected.", P::IDC_SELECT_VARIABLES);
}

void CSpikecutDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  // The id returned for the last edit anchors the check box, which in turn anchors the button.
  const UINT last = Stepdeck::AddLabelledEdits(b, kRows, 0);
  Stepdeck::AddCheckBox(b, IDC_EXCLUDE_BAD, "Exclude scans marked bad", last, 8);
  Stepdeck::AddPushButton(b, IDC_SELECT_VARIABLES, "Select Wild Edit Variables...", IDC_EXCLUDE_BAD, 8);
}

CSpikecutDataPage::CSpikecutDataPage(CBuildDlg& builder, CSpikecutPsu* setup, CFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup) {}

std::vector<UINT> CSpikecutDataPage::ControlIds() const {
  return {IDC_PASS_ONE, IDC_PASS_TWO, IDC_SCANS_PER_BLOCK, IDC_MIN_DELTA, IDC_EXCLUDE_BAD, IDC_SELECT_VARIABLES};
}

void CSpikecutDataPage::LoadControls() {
  const CSpikecutPsu& s = *m_pSetup;
  TWUtility::DoubleToEdit(s.m_StdDevPassOne, GetDlgItem(IDC_PASS_ONE));
  TWUtility::DoubleToEdit(s.m_StdDevPassTwo, GetDlgItem(IDC_PASS_TWO));
  TWUtility::IntToEdit(s.m_ScansPerBlock, GetDlgItem(IDC_SCANS_PER_BLOCK));
  TWUtility::DoubleToEdit(s.m_MinDelta, GetDlgItem(IDC_MIN_DELTA));
  CheckDlgButton(IDC_EXCLUDE_BAD, s.m_ExcludeMarkedBad ? BST_CHECKED : BST_UNCHECKED);
  // Without an input file there are no variables to choose from, so the button is disabled.
  if (CWnd* w = GetDlgItem(IDC_SELECT_VARIABLES)) w->EnableWindow(s.GetInputFileCount() > 0 ? TRUE : FALSE);
}

bool CSpikecutDataPage::ReadControls() {
  CSpikecutPsu& s = *m_pSetup;
  // Parsed into locals, so a single refused edit leaves all settings as they were and returns
  // false.
  double passOne = s.m_StdDevPassOne, passTwo = s.m_StdDevPassTwo, delta = s.m_MinDelta;
  int scans = s.m_ScansPerBlock;
  if (!TWUtility::EditToDoubleRule(GetDlgItem(IDC_PASS_ONE), passOne, R::kStdDevPassOne) ||
      !TWUtility::EditToDoubleRule(GetDlgItem(IDC_PASS_TWO), passTwo, R::kStdDevPassTwo) ||
      !TWUtility::EditToIntRule(GetDlgItem(IDC_SCANS_PER_BLOCK), scans, R::kScansPerBlock) ||
      !TWUtility::EditToDoubleRule(GetDlgItem(IDC_MIN_DELTA), delta, R::kMinDelta))
    return false;
  s.m_StdDevPassOne = passOne;
  s.m_StdDevPassTwo = passTwo;
  s.m_ScansPerBlock = scans;
  s.m_MinDelta = delta;
  s.m_ExcludeMarkedBad = IsDlgButtonChecked(IDC_EXCLUDE_BAD) == BST_CHECKED ? 1 : 0;
  return true;
}

BOOL CSpikecutDataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SELECT_VARIABLES && HIWORD(wParam) == BN_CLICKED) {
    // Keeps one flag for each variable before the dialog walks both arrays. Flags already set
    // stay, and added ones start selected: with three variables, {0} becomes {0, 1, 1}, and five
    // flags are cut to three.
    m_pSetup->m_SelectArray.resize(static_cast<std::size_t>(m_pSetup->m_CalcArray.GetSize()), 1);
    CCalcListSelectDlg::DisplayCalcListSelectDlg(m_pSetup->m_CalcArray, m_pSetup->m_SelectArray,
                                                 "Select Wild Edit Variables", "Wild Edit", this);
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
