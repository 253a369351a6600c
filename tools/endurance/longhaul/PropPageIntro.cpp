/*
 * Picks the model and builds the route of pages that follows. On activation the sheet is cut back
 * to its first page, and Leave then adds the full route for model 0, a short one for model 8, or
 * the interface page, which adds the rest itself. Cutting back first keeps pages of an earlier
 * choice from piling up.
 */
#include "tools/endurance/longhaul/PropPageIntro.h"

#include <algorithm>

#include "tools/endurance/longhaul/LonghaulResource.h"
#include "tools/endurance/longhaul/LonghaulWizPropSheet.h"

using namespace Longhaul;

BEGIN_MESSAGE_MAP(CPropPageIntro, CLonghaulPropPage)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_MODEL_FIRST, IDC_MODEL_LAST, &CPropPageIntro::OnModel)
END_MESSAGE_MAP()

CPropPageIntro::CPropPageIntro() : CLonghaulPropPage(IDD_INTRO, IDS_INTRO_TITLE) {}

BOOL CPropPageIntro::OnSetActive() {
  CLonghaulWizPropSheet* sheet = Sheet();
  SetButtons(PSWIZB_NEXT);
  while (sheet->GetPageCount() > 1) sheet->RemovePage(sheet->GetPageCount() - 1);
  // The TWL 66plus is offered first.
  if (sheet->m_nSelectedModel == -1) sheet->m_nSelectedModel = 1;
  // Keeps the button id below inside the group; a stored 12 would become 8.
  sheet->m_nSelectedModel = std::clamp(sheet->m_nSelectedModel, 0, 8);
  CheckRadioButton(IDC_MODEL_FIRST, IDC_MODEL_LAST, IDC_MODEL_FIRST + sheet->m_nSelectedModel);
  return CPropertyPage::OnSetActive();
}

void CPropPageIntro::OnModel(UINT id) { Sheet()->m_nSelectedModel = static_cast<int>(id) - IDC_MODEL_FIRST; }

LRESULT CPropPageIntro::Leave(bool) {
  CLonghaulWizPropSheet* sheet = Sheet();
  const int model = sheet->m_nSelectedModel;
  if (model == 0) {
    sheet->m_nSelectedComm = -1;
    sheet->m_nSelectedFirmware = -1;
    sheet->EnsureInstrument();
    // The order of this list is the order in which the user meets the pages.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_pagePressure, &m_pagePump, &m_pageSampleRate,
                                                                     &m_pageSensorList, &m_pageBattery, &m_pageFinish})
      sheet->AddPage(page);
    return 0;
  }
  // A reference to the sheet's own pointer, so the deletion below also clears it there and no page
  // finds a freed instrument.
  CMooredInstrument*& instrument = sheet->m_pInstrument;
  // An instrument that still fits is kept, and its settings survive a trip back to this page.
  if (instrument &&
      (instrument->GetInstrumentNumber() != model || instrument->GetCommType() != sheet->m_nSelectedComm)) {
    delete instrument;
    instrument = nullptr;
  }
  if (model == 8) {
    sheet->AddPage(&m_page97SampleRate);
    sheet->AddPage(&m_pageFinish);
    if (!instrument) sheet->EnsureInstrument();
  } else {
    if (!instrument) {
      // With no instrument, -1 tells the interface page to start from its defaults.
      sheet->m_nSelectedComm = -1;
      sheet->m_nSelectedFirmware = -1;
    }
    sheet->AddPage(&m_pageMoorModel);
  }
  return 0;
}
