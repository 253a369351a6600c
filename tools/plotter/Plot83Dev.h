#pragma once
// The recorder plotter's application object: the plot settings and the
// run-time state, start-up, help, the about box and exit.
#include <memory>

#include "platform/mfc/Afx.h"
#include "platform/utility/MostRecentlyUsedMenu.h"
#include "tools/plotter/Plot83DevDoc.h"
#include "tools/plotter/PlotSettings.h"

class CMainFrame;

class CPlot83DevApp : public CWinApp, public PlotSettings, public PlotRunState {
 public:
  CPlot83DevApp();
  ~CPlot83DevApp() override;
  BOOL InitInstance() override;
  void WinHelp(DWORD_PTR data, UINT command = 0) override;

  CPlot83DevDoc* Document() const { return document_.get(); }
  CMainFrame* MainFrame() const;

  // The recent-file list of the File menu: four data files, the newest
  // first, kept in the program's profile.
  void AddToRecentFileList(const char* path);
  const TWUtility::CMostRecentlyUsedMenu& RecentFiles() const { return recentFiles_; }
  static constexpr int kRecentFiles = 4;

 private:
  void OnAppAbout();
  void OnAppExit();
  void OnHelpFinder() { WinHelp(0); }
  void OnOpenRecentFile(UINT id);
  void OnUpdateRecentFileMenu(CCmdUI* ui);
  // Puts the list's entries in the File menu where its placeholder stands.
  void UpdateRecentFileMenu();
  std::unique_ptr<CPlot83DevDoc> document_;
  TWUtility::CMostRecentlyUsedMenu recentFiles_;
  DECLARE_MESSAGE_MAP()
};

// The menus, tool bar, accelerators, strings and dialog templates of the program.
void RegisterPlot83Resources();
