#pragma once
// The Data Setup page of a module, built at run time from the module's
// template: it shows the module's settings when it opens and whenever the
// File Setup page reports a change, keeps the user on the page while a value
// is refused, tells the File Setup page whether its values were accepted,
// and takes no changes while a run is under way.
#include <vector>

#include "platform/builddlg/DynDlg.h"

class CFilePropPage;

class CModuleDataPage : public CDynPropertyPage {
 public:
  CModuleDataPage(CBuildDlg& builder, CFilePropPage* filePage);

  // The controls from the setup again, once the page has been shown.
  void Reload();
  // Greys every control while a run is under way; afterwards they are
  // enabled and loaded from the setup again.
  void EnableForRun(bool enable);
  bool IsLoaded() const { return m_bLoaded; }
  // The page's values into the setup, as leaving the page takes them; false
  // (after the refusal was told) when one is refused. True before the page was shown.
  bool TakeControls();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;

  // Fills lists and other fixed contents, once.
  virtual void InitControls() {}
  // Shows the settings and sets the controls' enabled states.
  virtual void LoadControls() = 0;
  // Reads the controls back; false when a value was refused (the reader told it).
  virtual bool ReadControls() = 0;
  // Every control of the page that a run greys.
  virtual std::vector<UINT> ControlIds() const = 0;

  CFilePropPage* m_pFilePage;
  bool m_bLoaded = false;
};
