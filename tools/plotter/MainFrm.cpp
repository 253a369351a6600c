/*
 * Builds the plotter's main window and connects the document to it. OnCreate makes the view, the
 * tool bar and the status bar, then gives the document the status bar as its progress display and
 * a callback that repaints the view at once. OnClose saves the settings if wanted and cuts both
 * connections before the window goes.
 */
#include "tools/plotter/MainFrm.h"

#include "tools/plotter/Plot83Dev.h"
#include "tools/plotter/Plot83DevView.h"
#include "tools/plotter/Resource.h"

// ---- status bar with progress

BOOL CProgressStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!CStatusBar::Create(parent, style, id)) return FALSE;
  const CRect none(0, 0, 0, 0);
  // Both children start hidden with an empty rectangle; LayoutProgress places them and
  // ShowProgress reveals them.
  m_Progress.Create(WS_CHILD, none, this, 1);
  m_Progress.SetRange(0, 100);
  m_Text.Create("", WS_CHILD, none, this, 2);
  m_Text.SetFont(GetFont());
  return TRUE;
}

// In a client area 400 wide with a progress width of 160, the text starts at 170 and is 225 wide.
// A bar too narrow for it gives width 0, not a negative one.
void CProgressStatusBar::LayoutProgress() {
  CRect client;
  GetClientRect(&client);
  const int height = client.Height() - 4;
  m_Progress.MoveWindow(client.left + 5, client.top + 2, m_nProgressWidth, height);
  const int textLeft = client.left + 5 + m_nProgressWidth + 5;
  m_Text.MoveWindow(textLeft, client.top + 2, std::max(client.right - 5 - textLeft, 0), height);
}

// UpdateWindow paints immediately, so progress shows even while a load keeps the message loop
// waiting.
void CProgressStatusBar::RepaintNow() {
  Invalidate();
  UpdateWindow();
}

void CProgressStatusBar::SetProgressText(const char* text) {
  m_Text.SetWindowText(text);
  if (m_bProgressShown) {
    LayoutProgress();
    RepaintNow();
  }
}

void CProgressStatusBar::ShowProgress(bool on) {
  m_bProgressShown = on;
  if (on) LayoutProgress();
  m_Progress.ShowWindow(on ? SW_SHOW : SW_HIDE);
  m_Text.ShowWindow(on ? SW_SHOW : SW_HIDE);
  RepaintNow();
}

void CProgressStatusBar::OnSize(UINT type, int cx, int cy) {
  CStatusBar::OnSize(type, cx, cy);
  if (m_bProgressShown) LayoutProgress();
}

// ---- frame

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_COMMAND(ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CMainFrame::OnUpdateViewToolbar)
END_MESSAGE_MAP()

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  auto& app = static_cast<CPlot83DevApp&>(*AfxGetApp());
  view_ = new CPlot83DevView(app);
  view_->SetDocument(document_);
  // The empty rectangle is enough, since RecalcLayout gives the pane with this ID the space the
  // bars leave.
  if (!view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
    return -1;
  SetActiveView(view_);
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                 CBRS_SIZE_DYNAMIC) ||
      !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
    return -1;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 4)) return -1;
  // The document holds a bare pointer into this frame and the callback captures it, which is why
  // OnClose resets both.
  document_->progress = &m_wndStatusBar;
  document_->repaint = [this] {
    if (view_ && view_->m_hWnd) {
      view_->Invalidate();
      view_->UpdateWindow();
    }
  };
  RecalcLayout();
  return 0;
}

void CMainFrame::OnClose() {
  auto& app = static_cast<CPlot83DevApp&>(*AfxGetApp());
  // A requested exit saves without asking; the question is then never shown.
  if (app.ExitRequested == 1 ||
      AfxMessageBox("Save plot settings to disk?", MB_YESNO | MB_ICONQUESTION) == IDYES)
    WriteSettings(app.SettingsPath, app);
  document_->progress = nullptr;
  document_->repaint = nullptr;
  CFrameWnd::OnClose();
}

void CMainFrame::OnViewToolbar() {
  m_wndToolBar.ShowWindow(m_wndToolBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
  RecalcLayout();
}

void CMainFrame::OnUpdateViewToolbar(CCmdUI* ui) { ui->SetCheck(m_wndToolBar.IsWindowVisible() ? 1 : 0); }
