#pragma once
// Chartix's module window: the framework's sheet with Chartix's options
// (program setup change confirmation, overwrite warning, sorted input
// files, diagnostics and the file dialog style), its help file and topic.
#include "processing/framework/StepdeckPropSheet.h"

// Chartix's Options menu.
enum : UINT {
  ID_CX_CONFIRM_PSU = 33024,
  ID_CX_OVERWRITE = 33025,
  ID_CX_SORT_INPUT = 33026,
  ID_CX_DIAGNOSTICS = 33028,
  ID_CX_VISTA = 33029,
};

class CChartixPropSheet : public CStepdeckPropSheet {
 public:
  CChartixPropSheet(LPCTSTR caption, CStepdeck* module) : CStepdeckPropSheet(caption, module) {}

  static constexpr const char* kHelpFile = "TWLZezuDozuessing.chm";
  static constexpr int kHelpTopic = 2064;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_bSortInputFiles = 1;

 private:
  void BuildOptionsMenu();
  void Toggle(int& option, UINT command);
};
