#pragma once
// The first page: the model. It owns the interface page and the pages of the
// two routes that do not pass through it (the TWL 66 and the TWL 97).
#include "tools/endurance/longhaul/PropPage97SampleRate.h"
#include "tools/endurance/longhaul/PropPageMoorModel.h"

class CPropPageIntro : public CLonghaulPropPage {
 public:
  CPropPageIntro();
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override { return CPropertyPage::OnWizardBack(); }

  CPropPageMoorModel m_pageMoorModel;
  CPropPageBatterySelect m_pageBattery;
  CPropPagePressureSelect m_pagePressure;
  CPropPageSampleRate m_pageSampleRate;
  CPropPageMooredPumpSelect m_pagePump;
  CPropPageSensorList m_pageSensorList;
  CPropPageFinish m_pageFinish;
  CPropPage97SampleRate m_page97SampleRate;

 protected:
  LRESULT Leave(bool next) override;

 private:
  void OnModel(UINT id);
  DECLARE_MESSAGE_MAP()
};
