#pragma once
// The splash window: a modeless dialog without parent, held by one
// program-wide pointer while it is shown. It draws the program's splash
// bitmap stretched over its client area with one line of text (the program
// name, the version and the year) centred 12 pixels from the top, and the
// program icon when minimised.
//
// Castview and the seawater calculator show the same window, each with its
// own values, which the program gives once before the first display.
#include <string>

#include "platform/mfc/Afx.h"

namespace CV2004 {

struct SplashScreenValues {
  std::string programName = "Castview";
  std::string version = "7.23.1";
  int year = 2013;
  UINT dialogTemplate = 207;  // a borderless popup without controls
  UINT bitmap = 165;
  UINT icon = 128;
  // The line drawn; when empty "<name> Version <version> - Copyright (c) <year> Tarnwell".
  std::string text;
};

class CCastviewSplashScreen : public CDialog {
 public:
  // The values of the running program; the display made next uses them.
  static void SetProgramValues(const SplashScreenValues& values);
  static const SplashScreenValues& ProgramValues();

  // Hides a splash window that is up, then makes and shows a new one and
  // paints it at once. Failures go to the debugger output only.
  static void DisplaySplashScreen();
  // Hides and destroys the splash window if one is up.
  static void HideSplashScreen();
  // The window shown now, or null.
  static CCastviewSplashScreen* Current();
  // A message box owned by the splash window, captioned "Castview": the
  // answer, or 0 when no splash screen is up.
  static int MessageBoxOverSplash(const char* text, UINT type);

  // The line of text drawn on the picture.
  const CString& GetText() const { return m_strText; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  void PostNcDestroy() override;

 private:
  CCastviewSplashScreen();

  CString m_strText;
  HICON m_hIcon = nullptr;
};

}  // namespace CV2004
