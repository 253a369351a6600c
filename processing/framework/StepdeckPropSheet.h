#pragma once
// The window of every processing module: a modal property sheet whose page 0
// is the File Setup page. The sheet owns the menus and the options the
// settings file keeps; every command goes to page 0 by a window message.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

class CStepdeck;
class CFilePropPage;
class CPropertyPage;

// Menu commands and the sheet's own button.
enum : UINT {
  ID_SD_START = 32768, ID_SD_OPEN, ID_SD_SAVE, ID_SD_SAVE_AS, ID_SD_RESTORE, ID_SD_DEFAULT_FILE, ID_SD_DEFAULT_DATA,
  ID_SD_EXIT,
  ID_SD_CONFIRM_PSU = 33024, ID_SD_CONFIRM_CON, ID_SD_OVERWRITE, ID_SD_INCONSISTENT, ID_SD_DIAGNOSTICS, ID_SD_VISTA,
  ID_SD_RECENT_FIRST = 33280, ID_SD_RECENT_LAST = 33289,
  ID_SD_HELP_CONTENTS = 57671, ID_SD_HELP_TOPIC = 57670, ID_SD_ABOUT = 57664,
  IDC_SD_START_BUTTON = 301,
};

class CStepdeckPropSheet : public CPropertySheet {
 public:
  CStepdeckPropSheet(LPCTSTR caption, CStepdeck* module);
  ~CStepdeckPropSheet() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The File menu and the buttons while a run is under way, and after it.
  void SetProcessingState(bool running);
  // The recent setup files, newest first.
  void AddRecentFile(const std::string& path);
  const std::vector<std::string>& RecentFiles() const { return m_RecentFiles; }
  void PressCancel() { OnSheetCancel(); }

  CFilePropPage* FilePage() const;
  bool HasVistaOption() const { return m_nOsMajorVersion >= 6; }

  int m_nOsMajorVersion = 6;
  int m_bShutdown = 0;
  std::string m_strShutdownText;
  int m_bConfirmPsuChanges = 1;
  int m_bConfirmConChanges = 1;
  int m_bOverwriteWarning = 1;
  int m_bInconsistentWarning = 1;
  int m_nVistaStyle = 0;
  UINT m_nIconResource = 0;
  int m_nHelpTopic = 0;

 protected:
  void OnSheetOK() override;
  void OnSheetCancel() override;

 private:
  void BuildMenus();
  void RebuildRecentMenu();
  void ToggleOption(int& option, UINT command);
  void UpdateExitTexts();
  // Lets the active page take its controls before a save, an opening or
  // an exit; false when it refuses.
  bool LeaveDataPage();
  std::string RecentSection() const;

  CStepdeck* m_pModule;
  HMENU m_hMenuBar = nullptr;
  HMENU m_hFileMenu = nullptr;
  HMENU m_hOptionsMenu = nullptr;
  HMENU m_hHelpMenu = nullptr;
  HMENU m_hRecentMenu = nullptr;
  CButton m_StartButton;
  std::vector<std::string> m_RecentFiles;
  std::string m_strIniPath;
};

// The window of a module: the sheet titled with the module's display name,
// with the File Setup page, the module's Data Setup page and the Header View
// page, run modally; the File Setup page's completed flag.
// A module whose inputs have no header (text files) has no Header View.
int RunModuleSheet(CStepdeck& module, CFilePropPage& filePage, CPropertyPage& dataPage, int autoStart, int minimized,
                   int fromBatch, bool headerView = true);
// The same with the module's own pages (`setupPages`, the Data Setup page
// first) between the File Setup page and the Header View page.
int RunModuleSheet(CStepdeck& module, CFilePropPage& filePage, std::initializer_list<CPropertyPage*> setupPages,
                   int autoStart, int minimized, int fromBatch, bool headerView = true);
