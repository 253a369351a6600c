#pragma once
// The interface page: the interface and the firmware range of the model
// chosen on the first page. Leaving it builds the route of pages that the
// instrument's sampling form asks for.
#include "tools/endurance/longhaul/PropPage81Sampling.h"
#include "tools/endurance/longhaul/PropPage83Sampling.h"
#include "tools/endurance/longhaul/PropPageBatterySelect.h"
#include "tools/endurance/longhaul/PropPageFinish.h"
#include "tools/endurance/longhaul/PropPageMooredPumpSelect.h"
#include "tools/endurance/longhaul/PropPagePressureSelect.h"
#include "tools/endurance/longhaul/PropPageSampleRate.h"
#include "tools/endurance/longhaul/PropPageSensorList.h"

class CPropPageMoorModel : public CLonghaulPropPage {
 public:
  CPropPageMoorModel();
  BOOL OnSetActive() override;

  // The firmware range offered first for a model and interface when no
  // instrument of that interface exists.
  static int DefaultFirmware(int model, int comm);

  CPropPageBatterySelect m_pageBattery;
  CPropPagePressureSelect m_pagePressure;
  CPropPageSampleRate m_pageSampleRate;
  CPropPage81Sampling m_page81Sampling;
  CPropPage83Sampling m_page83Sampling;
  CPropPageMooredPumpSelect m_pagePump;
  CPropPageSensorList m_pageSensorList;
  CPropPageFinish m_pageFinish;

 protected:
  LRESULT Leave(bool next) override;

 private:
  void OnInterface(UINT id);
  void FillFirmwareList();
  void CheckInterface(int comm);
  DECLARE_MESSAGE_MAP()
};
