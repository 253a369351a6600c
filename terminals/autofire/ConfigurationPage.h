#pragma once
// What every page of the configuration dialog shares: a child dialog made
// from its template in code, the configuration type and the settings being
// edited (not owned), its tab title and help topic, and the refusal of a
// value ("Input Error", the focus kept on the box). A page that refuses a
// value cannot be left: the tab stays and OK waits until it is mended.
#include <memory>
#include <string>

#include "platform/mfc/Afx.h"
#include "terminals/autofire/ConfigurationDialogPageInterface.h"
#include "terminals/autofire/ModelessDynamicDialog.h"
#include "terminals/autofire/Settings.h"

namespace ptaf {

// The tab titles in the string table.
enum EConfigurationTabTitle : UINT {
  IDS_TAB_SETUP_FILE = 14001,
  IDS_TAB_COMMUNICATIONS = 14002,
  IDS_TAB_LOGIC = 14003,
  IDS_TAB_PRESSURES = 14004,
  IDS_TAB_TIMES = 14005,
  IDS_TAB_PRESSURES_OR_TIMES = 14006,
  IDS_TAB_HEADER_OPTIONS = 14007,
  IDS_TAB_HOLDFAST_BATTERY = 14008,
  IDS_TAB_AFM_BATTERY = 14009,
};
void RegisterConfigurationTabTitles();

// The caption of every refusal.
inline constexpr const char* kInputErrorCaption = "Input Error";

class CConfigurationPage : public CModelessDynamicDialog, public CConfigurationDialogPageInterface {
 public:
  CConfigurationPage(int type, CSettings* settings, int tabLabelId);

  int CreatePage(CWnd* parent) override;
  int GetTabLabelId() override { return m_nTabLabelId; }
  void SetTabLabelId(int id) override { m_nTabLabelId = id; }
  CWnd* GetPageWindow() override { return this; }
  // Left only when every value was taken.
  int OnPageLeaving() override { return SaveToSettings() == 0 ? 1 : 0; }

  // Whether the page's values would all be taken, without storing any;
  // `quiet` refuses without a box.
  bool CheckValues(bool quiet);
  int Type() const { return m_nType; }
  CSettings* Settings() const { return m_pSettings; }

 protected:
  // The page's controls (a child dialog of 322 x 270 dialog units unless it
  // says otherwise); a page built on a template of its own leaves it empty.
  virtual void BuildTemplate(DLGTEMPLATE& t) = 0;
  // The page's window from its template; a page built elsewhere overrides it.
  virtual BOOL CreatePageWindow(CWnd* parent);
  // After the window stands: what the type hides, the help topic, the values.
  virtual void OnPageCreated() = 0;
  // Return and Escape belong to the configuration dialog.
  void OnOK() override;
  void OnCancel() override;

  void Show(UINT id, bool shown);
  void Enable(UINT id, bool enabled);
  bool IsEnabledControl(UINT id);
  void SetText(UINT id, const std::string& text);
  std::string Text(UINT id);
  void Check(UINT id, bool checked);
  bool IsChecked(UINT id);
  CComboBox* Combo(UINT id) { return static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))); }
  // The box refused with `message`: a box captioned "Input Error" (unless
  // quiet), the focus on the box with its text selected. Always false.
  bool Refuse(UINT id, const std::string& message);
  // The box's text as a finite decimal number; blank, not a number or
  // outside `low` to `high` (when `low` <= `high`) is refused with `range`.
  bool ReadDouble(UINT id, double& value, double low = 1, double high = 0, const std::string& range = "");

  const int m_nType;
  CSettings* m_pSettings;
  int m_nTabLabelId;
  bool m_bQuiet = false;
  DLGTEMPLATE m_pageTemplate;
};

}  // namespace ptaf
