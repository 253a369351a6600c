/*
 * Paints the launcher's picture stretched to the client area and, above it, a centred line about
 * the running program. SetRunningApplication stores a row number and asks for a repaint; OnPaint
 * then gets the line from RunningText. RegisterLaunchPicture supplies the bitmap that OnPaint
 * loads by number.
 */
#include "terminals/portalkv2/portalklaunch/ChildView.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Resources.h"
#include "terminal/link/Application.h"

namespace portalkLaunch {

void RegisterLaunchPicture() {
  if (tw::mfc::FindBitmapResource(IDB_PORTALK_LAUNCH) == nullptr)
    tw::mfc::AddBitmapResource(IDB_PORTALK_LAUNCH, "PortalkV2", 400, 300);
}

BOOL CChildView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  cs.style &= ~WS_BORDER;
  return TRUE;
}

void CChildView::SetRunningApplication(unsigned application) {
  m_nRunningApplication = application;
  if (m_hWnd != nullptr) Invalidate();
}

CString CChildView::RunningText() const {
  const TWTerminal::SApplicationData* row = TWTerminal::GetApplicationData(m_nRunningApplication);
  CString text;
  if (m_nRunningApplication != 0 && row != nullptr) text.Format("%s Running...", row->m_szProgramName);
  return text;
}

void CChildView::OnPaint() {
  // Built before the iconic test because its BeginPaint validates the window; without that
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (GetParent() != nullptr && GetParent()->IsIconic()) return;
  CRect client;
  GetClientRect(&client);
  CBitmap picture;
  if (picture.LoadBitmap(IDB_PORTALK_LAUNCH)) dc.DrawBitmap(picture, 0, 0, client.Width(), client.Height());
  const CString running = RunningText();
  if (running.IsEmpty()) return;
  CFont font;
  if (!font.CreatePointFont(120, "Arial", &dc)) return;
  CFont* previous = dc.SelectObject(&font);
  const CSize size = dc.GetTextExtent(running);
  dc.SetBkMode(TRANSPARENT);
  // Centred: a 100 pixel text in a 400 pixel client starts at 150.
  dc.TextOut((client.Width() - size.cx) / 2, 12, running);
  // The font must leave the DC before its destructor deletes it.
  dc.SelectObject(previous);
}

}  // namespace portalkLaunch
