/*
 * Builds a borderless-caption splash from a title, a version and free lines, and shows it for a
 * set time. The constructor only fills the template, which stays a member for Show to create the
 * window from. ShowSplashFor ties the steps together and takes the window down before its local
 * object goes.
 */
#include "classic/portalk/common/Splash.h"

#include <algorithm>

#include "platform/os/Messages.h"

namespace classic {

frmSplash::frmSplash(const SSplashText& text) {
  builder_.SetDlg(WS_POPUP | WS_VISIBLE | WS_BORDER, "");
  builder_.SetMargins(12, 10);
  const std::string version = "Version " + text.version.Text();
  int width = std::max(builder_.FindExtent(version.c_str()), builder_.FindExtent(text.title.c_str()));
  // All labels get the widest text's width, so their centred texts share one axis.
  for (const std::string& line : text.lines) width = std::max(width, builder_.FindExtent(line.c_str()));
  width += 8;
  const DWORD label = WS_VISIBLE | SS_CENTER | SS_NOPREFIX;
  builder_.SetControl(kProductName, WC_STATIC, label, text.title.c_str(), width, 10);
  builder_.SetX(12, kProductName);
  builder_.SetY(10, kProductName);
  builder_.SetControl(kVersion, WC_STATIC, label, version.c_str(), width, 8);
  builder_.PosBelow(kVersion, kProductName, 4, CBuildDlg::kAlignLeft);
  UINT previous = kVersion;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    // Ids run on from kFirstLine: 1010, 1011 and so forth.
    const UINT id = kFirstLine + static_cast<UINT>(i);
    builder_.SetControl(id, WC_STATIC, label, text.lines[i].c_str(), width, 8);
    builder_.PosBelow(id, previous, i == 0 ? 10 : 2, CBuildDlg::kAlignLeft);
    previous = id;
  }
}

bool frmSplash::Show(CWnd* parent) {
  if (!CreateModelessDynDlg(builder_, parent)) return false;
  CenterWindow();
  ShowWindow(SW_SHOW);
  UpdateWindow();
  return true;
}

void ShowSplashFor(const SSplashText& text, unsigned milliseconds, CWnd* parent) {
  frmSplash splash(text);
  const bool shown = splash.Show(parent);
  // The wait runs in full even when the window could not be made.
  tw::os::PumpFor(milliseconds);
  // Events handled during the wait may have destroyed the window already, hence the handle test.
  if (shown && splash.m_hWnd) splash.DestroyWindow();
}

}  // namespace classic
