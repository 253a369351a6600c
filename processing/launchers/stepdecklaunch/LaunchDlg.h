#pragma once
// The launcher window: a small dialog whose menu runs every processing
// module, the calculator and the instrument configurations, one module at a
// time with the switch text of its options dialog.
#include <memory>
#include <string>

#include "platform/config/ConfigCTD.h"
#include "platform/mfc/Afx.h"

namespace Stepdeck {

inline constexpr const char* kLaunchTitle = "TWL Data Processing";
inline constexpr UINT kLaunchDialogResource = 102;
inline constexpr UINT kLaunchIconResource = 128;
inline constexpr UINT kLaunchMenuResource = 137;
inline constexpr UINT kLaunchBitmapResource = 144;

// Messages the launcher posts to itself at start, and answers from anyone.
inline constexpr UINT WM_LAUNCH_POPUP_RUN_MENU = 1025;  // the Run menu at the client area's top left
inline constexpr UINT WM_LAUNCH_RUN_MODULE = 1026;      // wParam: the module kind
inline constexpr UINT WM_LAUNCH_SHOW_CONFIGURATION = 1027;  // the dialog of the loaded configuration

// Commands of the menu.
inline constexpr UINT ID_LAUNCH_RECKONA = 32802;
inline constexpr UINT ID_LAUNCH_OPTIONS = 32798;
inline constexpr UINT ID_LAUNCH_EXIT = 32789;
inline constexpr UINT ID_LAUNCH_CONFIRM_CHANGE = 32795;
inline constexpr UINT ID_LAUNCH_HELP_INDEX = 57671;
inline constexpr UINT ID_LAUNCH_HELP_TOPIC = 57670;
inline constexpr UINT ID_LAUNCH_ABOUT = 57664;
inline constexpr UINT IDM_LAUNCH_SYSTEM_ABOUT = 16;

// The seawater calculator that "Reckona III..." starts, from the launcher's own folder.
inline constexpr const char* kCalculatorProgram = "ReckonaII";

// The module kind a Run menu command runs, -1 for another command.
int LaunchCommandKind(UINT command);
// The kind named in the first 100 bytes of an older binary setup file, -1
// when the file cannot be read or names none.
int FindSetupFileKind(const std::string& path);

}  // namespace Stepdeck

class CStepdeckLaunchDlg : public CDialog {
 public:
  // Set m_nCommandLineKind and m_setupPath before DoModal to open that module
  // at once, or m_configurationPath to open that configuration.
  explicit CStepdeckLaunchDlg(CWnd* parent = nullptr);
  ~CStepdeckLaunchDlg() override;

  // Runs the module of the kind through the shared road, with the options.
  void RunModule(int kind);

  std::string m_options;
  BOOL m_bAutoStart = FALSE;
  BOOL m_bRunMinimized = FALSE;
  int m_nCommandLineKind = -1;
  std::string m_setupPath;
  std::string m_configurationPath;
  std::unique_ptr<CConfigCTD> m_pConfig;
  // Whether the dialog of the loaded configuration asks to save changes
  // that were not saved when it is closed with OK.
  BOOL m_bConfirmChange = TRUE;
  // Where the suite's programs are: the folder of the running program.
  std::string m_programFolder;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSysCommand(UINT id, LPARAM lParam) override;
  // The picture fills the client area (the icon in its middle when minimised).
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  LRESULT OnPopupRunMenu(WPARAM wParam, LPARAM lParam);
  LRESULT OnRunModuleMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowConfiguration(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void BuildMenus();
  void ShowOptions();
  void StartCalculator();
  void ShowAbout();
  void ShowHelp(DWORD_PTR data, UINT command);

  CMenu m_menu;
};
