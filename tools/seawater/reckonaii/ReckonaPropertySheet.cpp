/*
 * Builds the main window from a standard property sheet, whose OK and Cancel buttons serve as
 * Calculate and Exit beside an added Report button. The constructor sets flags and pages before
 * any window exists, OnCreate adjusts the frame, and OnInitDialog finishes the buttons and menu
 * and posts the message that sets the font. Report goes to whichever page is active.
 */
#include "tools/seawater/reckonaii/ReckonaPropertySheet.h"

#include <cstdio>

#include "platform/gdi/WinGdi.h"
#include "platform/help/HtmlHelp.h"
#include "platform/utility/Help.h"
#include "tools/seawater/reckonaii/ReckonaIII_App.h"
#include "tools/seawater/reckonaii/ReckonaResource.h"

using namespace Reckona;

BEGIN_MESSAGE_MAP(CReckonaPropertySheet, CPropertySheet)
  ON_BN_CLICKED(IDC_REPORT, &CReckonaPropertySheet::OnReport)
  ON_MESSAGE(WM_RECKONA_SETFONT, &CReckonaPropertySheet::OnSetSheetFont)
END_MESSAGE_MAP()

CReckonaPropertySheet::CReckonaPropertySheet(CWnd* parent) : CPropertySheet(kProgramName, parent) {
  // Set before the window is created, when the flags are read: no Apply button, but a Help button.
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
  m_psh.hIcon = m_hIcon;
  // The order of these calls is the order of the tabs.
  AddPage(&m_Eos80);
  AddPage(&m_Teos10);
}

int CReckonaPropertySheet::OnCreate(LPCREATESTRUCT cs) {
  if (CPropertySheet::OnCreate(cs) == -1) return -1;
  // The style can only be changed once the base has created the window.
  ModifyStyle(0, WS_MINIMIZEBOX);
  return 0;
}

BOOL CReckonaPropertySheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  if (CMenu* menu = GetSystemMenu(FALSE)) {
    CString about;
    about.Format("About %s...", kProgramName);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  CWnd* calculate = GetDlgItem(IDOK);
  CWnd* exitButton = GetDlgItem(IDCANCEL);
  if (calculate && exitButton) {
    calculate->SetWindowText("Calculate");
    exitButton->SetWindowText("Exit");
    CRect calculateRect, exitRect;
    calculate->GetWindowRect(&calculateRect);
    exitButton->GetWindowRect(&exitRect);
    // GetWindowRect answers in screen coordinates, while a child window is placed in those of its
    // parent.
    ScreenToClient(&calculateRect);
    ScreenToClient(&exitRect);
    // Report goes one button step to the left of Calculate, at the same size. With Calculate at
    // 100 and Exit at 180 the shift is -80, which puts Report at 20.
    calculateRect.OffsetRect(-(exitRect.left - calculateRect.left), 0);
    m_btnReport.Create("Report", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, calculateRect, this, IDC_REPORT);
  }
  SetTitle(kProgramName);
  // Posted rather than sent, so that the font handler, which switches pages, runs after this
  // method has returned.
  PostMessage(WM_RECKONA_SETFONT, 0, 0);
  return result;
}

LRESULT CReckonaPropertySheet::OnSetSheetFont(WPARAM, LPARAM) {
  LOGFONT logFont{};
  // The sheet's font supplies the fields not set below; without one they stay zero.
  if (CFont* sheetFont = GetFont()) sheetFont->GetLogFont(&logFont);
  std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", "Microsoft Sans Serif");
  // A negative height asks for a character height of 13 pixels instead of a cell height.
  logFont.lfHeight = -13;
  logFont.lfWeight = FW_NORMAL;
  logFont.lfItalic = logFont.lfUnderline = logFont.lfStrikeOut = FALSE;
  logFont.lfCharSet = ANSI_CHARSET;
  logFont.lfOutPrecision = OUT_STROKE_PRECIS;
  logFont.lfClipPrecision = CLIP_STROKE_PRECIS;
  logFont.lfQuality = DRAFT_QUALITY;
  logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&logFont);
  // Windows keep only the handle and do not own the font, so m_font is a member and must last as
  // long as the controls use it.
  SetFont(&m_font);
  SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
  // Pages are made when first shown: show each so that its controls get the font too.
  const int active = GetActiveIndex();
  for (int i = 0; i < GetPageCount(); ++i) {
    SetActivePage(i);
    GetPage(i)->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
  }
  // Returns to the page that was active before the loop went through them all.
  SetActivePage(active);
  return 0;
}

void CReckonaPropertySheet::OnReport() {
  if (auto* page = dynamic_cast<CReckonaPropertyPage*>(GetActivePage())) page->OnReport();
}

void CReckonaPropertySheet::OnSheetHelp() {
  TWUtility::CHelp::LaunchHtmlHelp(HELP_TOPIC_SHEET, TWUtility::CHelp::kContext);
}

void CReckonaPropertySheet::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of a system command itself, so they are masked off.
  // IDM_ABOUTBOX is 16, which the mask leaves whole and which lies below the system's own
  // commands.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  CPropertySheet::OnSysCommand(id, lParam);
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString title;
  title.Format("About %s", kProgramName);
  SetWindowText(title);
  CString version;
  version.Format("%s, Version %s", kProgramName, kProgramVersion);
  SetDlgItemText(IDC_ABOUT_VERSION, version);
  // The template's icon control has no picture of its own; it gets the program's icon here.
  SendDlgItemMessage(IDC_ABOUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(AfxGetApp()->LoadIcon(IDR_MAINFRAME)), 0);
  return TRUE;
}
