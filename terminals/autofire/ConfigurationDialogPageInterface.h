#pragma once
// What the configuration dialog and its tab control ask of every page: each
// page reads the settings being edited when it is shown and writes them back
// when it is left, so that the pages that depend on one another agree.
class CWnd;

namespace ptaf {

class CConfigurationDialogPageInterface {
 public:
  virtual ~CConfigurationDialogPageInterface() = default;
  // The settings were reset to their defaults while this page shows.
  virtual int OnDefault() { return LoadFromSettings(); }
  virtual int LoadFromSettings() = 0;
  // 0 when every value was taken; otherwise a value was refused.
  virtual int SaveToSettings() = 0;
  virtual int IsLeaveBlocked() { return 0; }
  // The page window, a child of `parent`; non-zero on success.
  virtual int CreatePage(CWnd* parent) = 0;
  virtual void OnDialogEnding() {}
  virtual int GetTabLabelId() = 0;
  virtual void SetTabLabelId(int id) = 0;
  virtual int OnPageEntered() {
    LoadFromSettings();
    return 1;
  }
  virtual int OnPageLeaving() {
    if (IsLeaveBlocked()) return 0;
    SaveToSettings();
    return 1;
  }
  // The page's window (null before CreatePage).
  virtual CWnd* GetPageWindow() = 0;
};

}  // namespace ptaf
