#pragma once
// The Instrument Configuration tab: opens, creates or modifies the
// instrument configuration file of a run through the configuration library's
// dialogs, and shows the loaded configuration in its grid. Configure Inputs
// and the playback dialog host it and are told of every change.
#include <memory>

#include "castview/outputs/ConfigGrid.h"
#include "castview/outputs/GridOnPropertyPage.h"
#include "platform/builddlg/DynDlg.h"

class CConfigCTD;

namespace CV2004 {


enum EInstrumentConfigurationTabControl : UINT {
  IDC_OPEN_CON_FILE = 13011,
  IDC_CREATE_CON_FILE = 13012,
  // IDC_MODIFY_CON_FILE = 13013 (ConfigGrid.h): the grid's clicks ask for it.
  IDC_CONFIG_GRID = 10038,
  IDC_GRID_FOCUS_BEFORE = 10041,
  IDC_GRID_FOCUS_AFTER = 10042,
};

// A sheet that hosts the Instrument Configuration tab.
class CInstrumentConfigurationTabHost {
 public:
  virtual ~CInstrumentConfigurationTabHost() = default;
  virtual void OnInstrumentConfigurationChange() = 0;

  // The tab to show first: 0 none, 1 Serial Ports, 2 Water Sampler.
  int m_nFirstTab = 0;
  // Set once a configuration was opened, created or modified.
  bool m_bConfigurationChanged = false;
};

void BuildInstrumentConfigurationTabTemplate(CBuildDlg& builder);

class CConfigureInputsTabInstrumentConfiguration : public CDynPropertyPage {
 public:
  CConfigureInputsTabInstrumentConfiguration(CBuildDlg& builder, CConfigCTD& holder,
                                             CInstrumentConfigurationTabHost& host);
  ~CConfigureInputsTabInstrumentConfiguration() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The window the grid tells when Return is pressed in it (the sheet).
  void SetReturnNotifyWindow(CWnd* window) { m_pReturnWindow = window; }

  // Shows the grid of the type; its DisplayCTD result, 0 without a grid.
  int ShowConfigGrid(int type);
  // Shows the holder's configuration again (the playback dialog after it
  // synchronised its file).
  void RefreshConfigGrid();
  void OnInstrumentConfigurationChange();
  // 1 when the tab was shown: the holder's path is then the one to keep.
  int SaveAndValidate() const { return m_bShown ? 1 : 0; }

  void OnOpenConFile();
  void OnCreateConFile();
  void OnModifyConFile();
  void CreateConfiguration(int type);
  int ModifyConfiguration();

  CConfigGrid* GetGrid() const { return m_pGrid.get(); }
  bool WasShown() const { return m_bShown; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int LoadedType() const;
  void EnableModify();

  CConfigCTD& m_holder;
  CInstrumentConfigurationTabHost& m_host;
  bool m_bShown = false;
  CGridFocusButton m_focusBefore{IDC_CONFIG_GRID, 1};
  CGridFocusButton m_focusAfter{IDC_CONFIG_GRID, 0};
  std::unique_ptr<CConfigGrid> m_pGrid;
  CWnd* m_pReturnWindow = nullptr;
};

}  // namespace CV2004
