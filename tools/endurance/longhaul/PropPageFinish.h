#pragma once
// The last page: the full report with the endurance, the report in the
// user's text viewer, and (with the internal test switch) the settings saved
// as a test script.
#include "tools/endurance/longhaul/LonghaulPropPage.h"

class CPropPageFinish : public CLonghaulPropPage {
 public:
  CPropPageFinish();
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override { return CPropertyPage::OnWizardBack(); }

 private:
  void OnViewInTextEditor();
  void OnSaveTestScript();
  DECLARE_MESSAGE_MAP()
};
