/*
 * Builds the about box as a dialog template in memory, sized to its texts, and answers the system
 * information button. The constructor measures the texts, places each control relative to one
 * placed before it, and hands the finished template to the base class, so the order of placement
 * matters.
 */
#include "classic/portalk/common/About.h"

#include <algorithm>
#include <cstdio>

#include "classic/portalk/common/SystemInformation.h"

namespace classic {

BEGIN_MESSAGE_MAP(frmAbout, CDynDlg)
  ON_BN_CLICKED(kSysInfo, &frmAbout::OnSysInfo)
END_MESSAGE_MAP()

frmAbout::frmAbout(const SAboutText& text, CWnd* parent) : caption_("About " + text.title) {
  CBuildDlg b(1024, 512);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, caption_.c_str());
  b.SetMargins(10, 8);
  const std::string version = "Version " + text.version.Text();
  int width = b.FindExtent(version.c_str());
  // All labels share the widest text's width, so OK, aligned to the right edge of the last label,
  // sits at the right of the whole block.
  for (const std::string& line : text.lines) width = std::max(width, b.FindExtent(line.c_str()));
  width += 8;
  // SS_NOPREFIX shows an ampersand in a title line as it is instead of underlining the next
  // letter.
  const DWORD label = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
  b.SetControl(kVersion, WC_STATIC, label, version.c_str(), width, 8);
  b.SetX(10, kVersion);
  b.SetY(8, kVersion);
  // Holds the control the next one hangs below; with no lines at all, OK hangs below the version.
  UINT previous = kVersion;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    const UINT id = kFirstLine + static_cast<UINT>(i);
    b.SetControl(id, WC_STATIC, label, text.lines[i].c_str(), width, 8);
    b.PosBelow(id, previous, i == 0 ? 8 : 1, CBuildDlg::kAlignLeft);
    previous = id;
  }
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelow(IDOK, previous, 10, CBuildDlg::kAlignRight);
  if (text.systemInfoButton) {
    b.SetControl(kSysInfo, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "&System Info...", 60, 14);
    b.PosLeft(kSysInfo, IDOK, 6, CBuildDlg::kAlignTop);
  }
  m_pParentWnd = parent;
  SetTemplate(b);
}

BOOL frmAbout::OnInitDialog() {
  CDynDlg::OnInitDialog();
  return TRUE;
}

std::string frmAbout::SystemText(unsigned platform, float version) {
  char number[32];
  // %g drops trailing zeros, so 4.0 is shown as "4" and 5.1 as "5.1".
  std::snprintf(number, sizeof number, "%g", static_cast<double>(version));
  if (platform == 2) return std::string("System: Windows NT, ver. ") + number;
  if (platform == 1) return std::string("System: Windows 95/98, ver. ") + number;
  return "System: Unidentified";
}

void frmAbout::OnSysInfo() {
  const SSystemInformation info = SystemInformation();
  AfxMessageBox(SystemText(info.platform, info.version).c_str(), MB_OK);
}

}  // namespace classic
