#pragma once
// Configure Outputs' Diagnostics tab: whether Castview and CastviewAcq keep
// a diagnostics log, at which level and where. Its changes are written to
// Castview.ini at once (neither OK nor Cancel undoes them), and Castview's
// own log follows each change while the tab is open.
#include <string>

#include "platform/builddlg/DynDlg.h"

namespace CV2004 {

// The diagnostics settings of Castview.ini, block 0 Castview's, block 1 CastviewAcq's.
class CDiagnosticsSettingsAccess {
 public:
  virtual ~CDiagnosticsSettingsAccess() = default;
  virtual int GetLogEnabled(int block) const = 0;
  virtual int GetLogLevel(int block) const = 0;
  virtual std::string GetLogPath(int block) const = 0;
  virtual void SetLogEnabled(int block, int enabled) = 0;
  virtual void SetLogLevel(int block, int level) = 0;
  virtual void SetLogPath(int block, const std::string& path) = 0;
};

inline constexpr UINT kDiagnosticsTabHelpContext = 3081;

// The controls of block b are these plus 10 * b.
enum EDiagnosticsTabControl : UINT {
  IDC_DIAGNOSTICS_NOTE = 13120,
  IDC_DIAGNOSTICS_KEEP_LOG = 13121,
  IDC_DIAGNOSTICS_LEVEL_LABEL = 13122,
  IDC_DIAGNOSTICS_LEVEL = 13123,
  IDC_DIAGNOSTICS_PATH_LABEL = 13124,
  IDC_DIAGNOSTICS_PATH = 13125,
  IDC_DIAGNOSTICS_SELECT_PATH = 13126,
  IDC_DIAGNOSTICS_DISPLAY_LOG = 13127,
  IDC_DIAGNOSTICS_ERASE_LOG = 13128,
  IDC_DIAGNOSTICS_GROUP = 13129,
};
inline constexpr UINT DiagnosticsControl(UINT control, int block) { return control + 10 * static_cast<UINT>(block); }

void BuildDiagnosticsTabTemplate(CBuildDlg& builder);

// Empties the file at `path` when it names an existing file; false when it
// could not be emptied.
bool EmptyLogFile(const std::string& path);

class CConfigureOutputsDiagnostics : public CDynPropertyPage {
 public:
  CConfigureOutputsDiagnostics(BOOL running, CBuildDlg& builder, CDiagnosticsSettingsAccess& settings);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnKeepLog(int block);
  void OnLevelChange(int block);
  void OnSelectPath(int block);
  void OnEraseLog(int block);
  void OnDisplayLog(int block);
  void FollowBox(int block);
  // Castview's own log opened again with its stored path and level.
  void ReopenCastviewLog(int truncate);

  BOOL m_bRunning;
  CDiagnosticsSettingsAccess& m_settings;
};

}  // namespace CV2004
