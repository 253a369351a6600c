#include "classic/portalk/common/TerminalWindow.h"

#include <vector>

#include "platform/mfc/ShownLines.h"
#include "platform/os/Messages.h"
#include "platform/serial/SuperCom.h"

namespace classic {

CTerminalWindow::CTerminalWindow(const STerminalOptions& options) : surface_(options) {}

CTerminalWindow::~CTerminalWindow() {
  capture_.Close();
  diagnostics_.Close();
}

bool CTerminalWindow::Create(CMDIFrameWnd* parent, const char* title) {
  // Always maximised: it covers the frame's client area without a frame of
  // its own, and is made to cover it again whenever that changes.
  if (!CMDIChildWnd::Create(nullptr, title, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent))
    return false;
  // Courier New of 9.75 points, normal weight.
  font_.CreatePointFont(98, "Courier New");
  surface_.Attach(m_hWnd, &font_);
  created_ = true;
  FillClient();
  return true;
}

void CTerminalWindow::FillClient() {
  CWnd* client = GetParent();
  if (!m_hWnd || !client) return;
  CRect area;
  client->GetClientRect(&area);
  MoveWindow(0, 0, area.Width(), area.Height());
}

void CTerminalWindow::OnSize(UINT type, int cx, int cy) {
  CMDIChildWnd::OnSize(type, cx, cy);
  if (!created_) return;
  const RECT client{0, 0, cx, cy};
  surface_.Resize(client);
}

void CTerminalWindow::OnClose() {
  // The window's own close box does nothing: it lives as long as the program.
}

LRESULT CTerminalWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR) {
    KeyPressed(static_cast<unsigned char>(wParam));
    return 0;
  }
  // The rows painted, for the screen's description of what a person can read.
  static const UINT shownLines = ::RegisterWindowMessage(tw::mfc::kShownLinesMessage);
  if (message == shownLines && lParam) {
    *reinterpret_cast<std::vector<tw::mfc::ShownLine>*>(lParam) = surface_.ShownLines();
    return 1;
  }
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

void CTerminalWindow::StartPolling() {
  if (!MayPoll()) return;
  polling_ = true;
  if (m_hWnd) SetTimer(kTimer1, 2, nullptr);
}

void CTerminalWindow::StopPolling() {
  polling_ = false;
  if (m_hWnd) KillTimer(kTimer1);
}

void CTerminalWindow::OnTimer(UINT_PTR id) {
  if (id == kTimer1) return Timer1();
  OtherTimer(id);
}

void CTerminalWindow::Timer1() {
  // Stopped for the whole tick, so that the drain is never entered again.
  KillTimer(kTimer1);
  if (beforeEachTick) beforeEachTick();
  const int port = PolledPort();
  char c = 0;
  {
    // What arrives together is drawn together, at the end of the loop.
    CTerminalSurface::CBatch batch(surface_);
    while (PortOpen() && ComRead(port, &c)) {
      // Events go on between the characters: a command may run, or an upload
      // take the port, in the middle of this loop.
      tw::os::PumpUntilIdle();
      Received(static_cast<unsigned char>(c));
      if (StopDraining()) break;
    }
  }
  if (PortOpen()) Drained(port);
  if (polling_ && MayPoll() && m_hWnd) SetTimer(kTimer1, 2, nullptr);
}

bool CTerminalWindow::WriteReceived(TWUtility::CCastviewArchive& file, bool writing, unsigned char character) {
  if (!writing || !file.IsOpen()) return true;
  DWORD written = 0;
  if (file.Write(&character, 1, &written)) return true;
  file.Close();
  return false;
}

}  // namespace classic
