/*
 * Keeps one set of program values and at most one splash object, held through a file-level pointer
 * that the static functions share. Showing goes from the stored values through the constructor,
 * which fixes the text and the icon, to Create with the stored template number; the bitmap number
 * is read later, at each paint. The object lives on the heap and ends with its window: destroying
 * the window leads to PostNcDestroy, which deletes it.
 */
#include "castview/hub/splash/CastviewSplashScreen.h"

#include <new>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Resources.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {
namespace {

SplashScreenValues& Values() {
  static SplashScreenValues values;
  return values;
}

CCastviewSplashScreen* g_pSplashScreen = nullptr;

// Every program's splash window has the same shape: a borderless popup
// without controls, 404 by 241 dialog units.
DLGTEMPLATE SplashTemplate() {
  DLGTEMPLATE t;
  t.style = WS_POPUP | DS_CENTER | DS_SETFONT;
  t.cx = 404;
  t.cy = 241;
  return t;
}

}  // namespace

void CCastviewSplashScreen::SetProgramValues(const SplashScreenValues& values) {
  Values() = values;
  // A template already found under this number is kept, so a program's own resource wins and a
  // second call adds no duplicate.
  if (!tw::mfc::FindDialogResource(values.dialogTemplate))
    tw::mfc::AddDialogResource(values.dialogTemplate, SplashTemplate());
}

const SplashScreenValues& CCastviewSplashScreen::ProgramValues() { return Values(); }

CCastviewSplashScreen::CCastviewSplashScreen() {
  const SplashScreenValues& v = Values();
  if (!v.text.empty()) m_strText = v.text.c_str();
  else m_strText.Format("%s Version %s - Copyright (c) %d Tarnwell", v.programName.c_str(), v.version.c_str(), v.year);
  m_hIcon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(v.icon));
}

void CCastviewSplashScreen::DisplaySplashScreen() {
  HideSplashScreen();
  g_pSplashScreen = new (std::nothrow) CCastviewSplashScreen;
  if (!g_pSplashScreen) {
    ::OutputDebugString("Failed to allocate memory for the splash screen!\n");
    return;
  }
  if (!g_pSplashScreen->Create(Values().dialogTemplate, nullptr)) {
    ::OutputDebugString("Create() failed in CCastviewSplashScreen::DisplaySplashScreen()\n");
    // Deletes through the global pointer: if the failed Create has already run PostNcDestroy, the
    // pointer is null by now and the object is not deleted twice.
    delete g_pSplashScreen;
    g_pSplashScreen = nullptr;
    return;
  }
  g_pSplashScreen->ShowWindow(SW_SHOW);
  g_pSplashScreen->UpdateWindow();
}

void CCastviewSplashScreen::HideSplashScreen() {
  if (!g_pSplashScreen) return;
  CCastviewSplashScreen* splash = g_pSplashScreen;
  // Cleared before the window goes, so Current() is null while the hide and destroy messages run.
  g_pSplashScreen = nullptr;
  splash->ShowWindow(SW_HIDE);
  splash->DestroyWindow();  // PostNcDestroy deletes it
}

CCastviewSplashScreen* CCastviewSplashScreen::Current() { return g_pSplashScreen; }

int CCastviewSplashScreen::MessageBoxOverSplash(const char* text, UINT type) {
  if (!g_pSplashScreen || !g_pSplashScreen->GetSafeHwnd()) return 0;
  return ::MessageBox(g_pSplashScreen->GetSafeHwnd(), text, "Castview", type);
}

BOOL CCastviewSplashScreen::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return TRUE;
}

void CCastviewSplashScreen::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (IsIconic()) {
    dc.DrawIcon((client.Width() - 32 + 1) / 2, (client.Height() - 32 + 1) / 2, m_hIcon);
    return;
  }
  CBitmap picture;
  if (picture.LoadBitmap(Values().bitmap)) dc.DrawBitmap(picture, 0, 0, client.Width(), client.Height());
  CFont font;
  font.CreatePointFont(120, "Arial", &dc);
  // The old font must be selected back before the end of the function, because font is destroyed
  // before dc and must not be in use then.
  CFont* previous = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.TextOut(client.Width() / 2, 12, m_strText);
  dc.SelectObject(previous);
}

void CCastviewSplashScreen::PostNcDestroy() {
  if (g_pSplashScreen == this) g_pSplashScreen = nullptr;
  delete this;
}

}  // namespace CV2004
