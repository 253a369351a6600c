#pragma once
// Modules whose calculations take the calculation library's settings (the
// data conversion and Derive): their window carries the Miscellaneous page,
// which shows the library's settings, and their setup keeps those settings.
// The page follows the setup as it is loaded, saved, copied for the save
// question and put back.
#include <initializer_list>
#include <utility>

#include "platform/calc/StaticDataPage.h"
#include "processing/framework/StepdeckPropSheet.h"

// The Miscellaneous page while the window is open (none otherwise), and the
// two ways its values go.
class CMiscellaneousPageLink {
 public:
  // The page shows the library's settings (after a setup put them there).
  void ShowLibrarySettings() const {
    if (m_pMiscPage != nullptr) m_pMiscPage->CalcObjects2PropertyPage();
  }
  // The library takes the page's values.
  void TakePageSettings() const {
    if (m_pMiscPage != nullptr) m_pMiscPage->PropertyPage2CalcObjects();
  }

  CalcCTD::CCalcStaticDataPropertyPage* m_pMiscPage = nullptr;
};

// A module (`Base`, a CStepdeck) with that page: a setup loaded shows its
// settings on the page, a setup saved takes the page's values first.
template <class Base>
class CMiscellaneousStepdeck : public Base, public CMiscellaneousPageLink {
 public:
  using Base::Base;

  void OnSetupLoaded() override { ShowLibrarySettings(); }
  void OnSetupSaving() override { TakePageSettings(); }
};

// The File Setup page (`Base`, a CFilePropPageOf<Psu>) of such a module, whose
// setup keeps the library's settings in its member `Settings`: the copy for
// the save question holds the page's values, and putting the copy back puts
// them back in the library and on the page.
template <class Base, auto Settings>
class CMiscellaneousFilePageOf : public Base {
 public:
  template <class Module, class... Args>
  explicit CMiscellaneousFilePageOf(Module* module, Args&&... args)
      : Base(module, std::forward<Args>(args)...), m_pMiscLink(module) {}

  void SavePsuCopy() override {
    TakeCalculationSettings();
    Base::SavePsuCopy();
  }
  void RestorePsuCopy() override {
    Base::RestorePsuCopy();
    (this->m_copy.*Settings).SetCalcLibraryStaticData();
    m_pMiscLink->ShowLibrarySettings();
  }
  bool PsuObjectsEqual() const override {
    TakeCalculationSettings();
    return Base::PsuObjectsEqual();
  }

 protected:
  // The Miscellaneous page's values, through the library, into the setup.
  void TakeCalculationSettings() const {
    m_pMiscLink->TakePageSettings();
    (this->Setup().*Settings).GetCalcLibraryStaticData();
  }

 private:
  const CMiscellaneousPageLink* m_pMiscLink;
};

// The window of such a module: the sheet of RunModuleSheet with the
// Miscellaneous page of `miscKind` (BuildMiscellaneousTabTemplate's) after the
// Data Setup page; the module's m_pMiscPage while the sheet is open. `link`,
// when given, joins the pages before the sheet opens.
template <class FilePage, class DataPage, class Module>
int RunMiscellaneousSheet(Module& module, int miscKind, int autoStart, int minimized, int fromBatch,
                          void (*link)(FilePage& filePage, DataPage& dataPage) = nullptr) {
  CBuildDlg dataTemplate;
  DataPage::BuildTemplate(dataTemplate);
  CBuildDlg miscTemplate;
  CalcCTD::BuildMiscellaneousTabTemplate(&miscTemplate, miscKind);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate, &miscTemplate});

  FilePage filePage(&module);
  DataPage dataPage(dataTemplate, &module.Setup(), &filePage);
  CalcCTD::CCalcStaticDataPropertyPage miscPage(miscTemplate);
  if (link != nullptr) link(filePage, dataPage);
  module.m_pMiscPage = &miscPage;
  const int completed = RunModuleSheet(module, filePage, {&dataPage, &miscPage}, autoStart, minimized, fromBatch);
  module.m_pMiscPage = nullptr;
  return completed;
}
