#pragma once
// The recorder plotter's application object: the plot settings and the
// run-time state, start-up, help, the about box and exit.
#include <memory>

#include "platform/mfc/Afx.h"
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

 private:
  void OnAppAbout();
  void OnAppExit();
  void OnHelpFinder() { WinHelp(0); }
  std::unique_ptr<CPlot83DevDoc> document_;
  DECLARE_MESSAGE_MAP()
};

// The menus, tool bar, accelerators, strings and dialog templates of the program.
void RegisterPlot83Resources();
