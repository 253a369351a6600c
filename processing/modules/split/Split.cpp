#include "processing/modules/split/Split.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/split/SplitPages.h"

int CSplit::DispSplitDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CSplitDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CSplitFilePropPage filePage(this);
  CSplitDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}

int CSplit::ProcessFile(SStepdeckData* base, int index) {
  auto* record = static_cast<SSplitData*>(base);
  const std::string output = Setup().GetOutputFilePath(index) + ".cnv";
  // The library names the casts' files itself, so a file that the user
  // declines keeps both casts of this input as they are (a new name given
  // for one cast has nowhere to go).
  for (char cast : {'d', 'u'}) {
    if (cast == 'u' && record->m_nOutputFiles == 1) break;
    const std::string path = SplitOutputPath(output, cast);
    std::string asked = path;
    if (!CheckOutputOverwrite(asked) || asked != path) return 1;
  }
  record->m_strOutputPath = output;
  record->m_strInputPath = Setup().GetInputFilePath(index);
  return DoSplit(record);
}
