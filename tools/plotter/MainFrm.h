#pragma once
// The main window of the recorder plotter: tool bar, the status bar that
// shows load progress, the view, and the close handling that saves the
// plot settings.
#include "platform/mfc/Afx.h"
#include "tools/plotter/Plot83DevDoc.h"

class CPlot83DevView;

class CProgressStatusBar : public CStatusBar, public LoadProgress {
 public:
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR) override;
  void SetProgressText(const char* text) override;
  void ShowProgress(bool on) override;
  void SetProgressPos(int position) override { m_Progress.SetPos(position); }
  void OnSize(UINT type, int cx, int cy) override;

  CProgressCtrl m_Progress;
  CStatic m_Text;
  bool m_bProgressShown = false;
  int m_nProgressWidth = 160;

 private:
  void LayoutProgress();
  void RepaintNow();
};

class CMainFrame : public CFrameWnd {
 public:
  explicit CMainFrame(CPlot83DevDoc* document) : document_(document) {}
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  CPlot83DevView* View() const { return view_; }

  CToolBar m_wndToolBar;
  CProgressStatusBar m_wndStatusBar;

 private:
  void OnViewToolbar();
  void OnUpdateViewToolbar(CCmdUI* ui);
  CPlot83DevDoc* document_;
  CPlot83DevView* view_ = nullptr;
  DECLARE_MESSAGE_MAP()
};
